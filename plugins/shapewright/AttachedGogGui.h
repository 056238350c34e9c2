#ifndef KORV_PLUGINS_SHAPEWRIGHT_ATTACHEDGOGGUI_H
#define KORV_PLUGINS_SHAPEWRIGHT_ATTACHEDGOGGUI_H

// The platform attachment row of the editor: an attach check box with the name of
// the attached platform ("--" when none), and the dialog that lists the scenario's
// platforms by name for the user to select one in the list or pick it in the view.
// The row only reports the choice to its owner through the attach functor (data: a
// pointer to the platform id, or null for "detached").

#include <memory>
#include <vector>

#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "plugins/shapewright/PlatformMouseTool.h"

class FunctorTwoParams__;
class PIObject;

namespace PIGUI
{
class PIButton;
class PICheckButton;
class PILabel;
class PIList;
}

namespace OverlayEditor
{
class MouseManager;

extern const char* const EMPTY_PLATFORM_NAME;  // "--"

class SelectPlatformDialog : public PIGUI::PIDialogBox
{
public:
  // Hears the platform tool's picks.
  class PlatformSelectListener : public PlatformMouseListener
  {
  public:
    explicit PlatformSelectListener(SelectPlatformDialog& dialog) : dialog_(dialog) {}
    void platformSelected(unsigned long id) override;
    void deactivated() override;

  private:
    SelectPlatformDialog& dialog_;
  };

  SelectPlatformDialog(MouseManager& manager, FunctorTwoParams__* ok, FunctorTwoParams__* pickEnded);
  ~SelectPlatformDialog() override;
  SelectPlatformDialog(const SelectPlatformDialog&) = delete;
  SelectPlatformDialog& operator=(const SelectPlatformDialog&) = delete;

  // Refreshes the list, shows the dialog and turns picking in the view on.
  void show() override;
  // The id of the selected row; 0 when none.
  unsigned long selectedPlatform();
  bool centerOnHost() const;
  // One row per platform, by name in byte order (equal names in the host's order): reads
  // every platform of the host. No row is selected after it.
  void refreshPlatformList();
  // The host's events about platforms: a platform made, an entity removed (their ids), a
  // scenario reset. A shown dialog follows them in passes, a moment after the first event
  // of a burst: a pass reads the new platforms only (a platform made and removed within
  // the burst not at all), changes the rows that moved and nothing else, and keeps the
  // selected platform selected; after a reset it reads every platform again. A hidden
  // dialog forgets them: it reads every platform when it is shown.
  void platformAdded(unsigned long id);
  void entityRemoved(unsigned long id);
  void scenarioReset();

  int onCmdPlatformList(PIObject* sender, void* data);
  int onTimeoutRefresh(PIObject* sender, void* data);
  int onCmdPick(PIObject* sender, void* data);
  int onCmdRefresh(PIObject* sender, void* data);

  PIGUI::PIList* list() const { return list_; }
  PIGUI::PIButton* pickButton() const { return pick_; }
  PIGUI::PICheckButton* centerButton() const { return center_; }
  PlatformMouseTool& platformTool() const { return *tool_; }

private:
  struct Rows;
  struct Row;

  // Selects the platform's row; a platform missing from the list is looked for once
  // more after a refresh, then given up with no row selected.
  void selectPlatform_(unsigned long id);
  // The row of the platform; -1 when none.
  int rowOf_(unsigned long id) const;
  void cleanUp_();
  // Handles the events that came since the last pass.
  void pass_();
  // Gives the list the rows `next` (in order): the rows that differ take their new texts
  // and ids, the missing ones are appended and the extra ones go from the end; when rows
  // only went, and few, they go one by one instead. With `keepSelection` the selected
  // platform stays selected (when it is still listed), else no row is.
  void showRows_(std::vector<Row> next, bool keepSelection);
  void armPass_();

  PIGUI::PIList* list_;
  PIGUI::PIButton* pick_;
  PIGUI::PICheckButton* center_;
  MouseManager& manager_;
  PlatformMouseTool* tool_;
  FunctorTwoParams__* pickEnded_;
  std::shared_ptr<PlatformSelectListener> listener_;
  // The rows' data, in the list's order: each row keeps its id's place for as long as
  // the row exists (a row that takes another platform's text takes its id there too).
  std::vector<unsigned long*> rowIds_;
  // The rows as the list shows them, and the events waiting for a pass.
  std::unique_ptr<Rows> rows_;
  FunctorTwoParams__* refreshFunctor_ = nullptr;
  void* refreshTimeout_ = nullptr;
};

class AttachedGogGui : public PIGUI::PIHorizontalFrame
{
public:
  // The widgets go into `parent`; `attach` hears attachment changes, `pickEnded`
  // the end of picking in the view.
  AttachedGogGui(PIGUI::PICanvas* parent, MouseManager& manager, FunctorTwoParams__* attach,
                 FunctorTwoParams__* pickEnded);
  ~AttachedGogGui() override;
  AttachedGogGui(const AttachedGogGui&) = delete;
  AttachedGogGui& operator=(const AttachedGogGui&) = delete;

  // Shows an attachment made elsewhere (0: none); the attach functor is not called.
  void setAttachPlatform(unsigned long id);
  unsigned long attachedPlatform() const { return attached_; }
  bool centerOnHost() const;
  void setControlsEnabled(bool enabled);
  // Unchecks the box and shows "--"; the attached id stays.
  void reset();
  void refreshPlatformList();
  // The host's events about platforms, for the dialog's list.
  void platformAdded(unsigned long id);
  void entityRemoved(unsigned long id);
  void scenarioReset();

  int onCmdSelect(PIObject* sender, void* data);
  int onCmdSelected(PIObject* sender, void* data);

  PIGUI::PICheckButton* attachButton() const { return check_; }
  PIGUI::PILabel* nameLabel() const { return name_; }
  SelectPlatformDialog& dialog() const { return *dialog_; }

private:
  MouseManager& manager_;
  unsigned long attached_ = 0;
  PIGUI::PILabel* label_;
  PIGUI::PICheckButton* check_;
  PIGUI::PILabel* name_;
  SelectPlatformDialog* dialog_;
  FunctorTwoParams__* attach_;
};
}

#endif
