#ifndef KORV_PLUGINS_SHAPEWRIGHT_SELECTEXISTINGGOGDIALOG_H
#define KORV_PLUGINS_SHAPEWRIGHT_SELECTEXISTINGGOGDIALOG_H

// Lists every GOG overlay the host has loaded, with the platform it is attached to
// or "Absolute", for the user to bring one into the editor. The list follows the
// host: it is rebuilt when the dialog is shown, on Refresh, and whenever the host
// loads or removes an overlay (also while the dialog is hidden).

#include <string>
#include <vector>

#include "framework/display/PIKorvidGOG.h"
#include "framework/gui/PIDialogBox.h"

class FunctorTwoParams__;
class PIObject;

namespace PIGUI
{
class PIList;
}

namespace OverlayEditor
{
class SelectExistingGOGDialog : public PIGUI::PIDialogBox
{
public:
  // Rebuilds the dialog's list on every load and removal in the host.
  class GOGEventObserver : public PIKorvid::GOGEventObserver
  {
  public:
    explicit GOGEventObserver(SelectExistingGOGDialog& dialog) : dialog_(dialog) {}
    void newGOG(void*) override;
    void preRemoveGOG(void*) override {}
    void removedGOG(void*) override;

  private:
    SelectExistingGOGDialog& dialog_;
  };

  // `ok` is the OK button's functor; the dialog registers its observer.
  explicit SelectExistingGOGDialog(FunctorTwoParams__* ok);
  // Unregisters the observer.
  ~SelectExistingGOGDialog() override;
  SelectExistingGOGDialog(const SelectExistingGOGDialog&) = delete;
  SelectExistingGOGDialog& operator=(const SelectExistingGOGDialog&) = delete;

  // Refreshes the list, then shows the dialog.
  void show() override;
  void refreshGOGList();
  int onCmdRefresh(PIObject* sender, void* data);
  // The file name and platform id (0: absolute) of the selected row; both left
  // unchanged without a selection.
  void getSelection(std::string& name, unsigned long& hostId);

  PIGUI::PIList* list() const { return list_; }

private:
  void cleanUp_();

  std::vector<unsigned long*> rowIds_;
  GOGEventObserver* observer_;
  PIGUI::PIList* list_;
};
}

#endif
