#ifndef KORV_PLUGINUTILS_FILTERDIALOG_H
#define KORV_PLUGINUTILS_FILTERDIALOG_H

// A FOX dialog box holding one filter frame and a "Close" button. The frame's
// changes reach `target` as SEL_COMMAND with `message` (see FilterFrame).

#include <memory>

#include "foxwidgets/FoxBase.h"
#include "pluginutils/FilterFrame.h"

#include <fox-1.6/FXShell.h>
#include <fox-1.6/FXTopWindow.h>

namespace FX
{
class FXApp;
class FXDialogBox;
}

namespace PUCategoryFilter
{
class FilterDialog
{
public:
  // The dialog box is owned by `owner` (a window) or by the application; title,
  // options, geometry, padding and spacing are the dialog box's.
  FilterDialog(Manager& filterManager, FX::FXWindow* owner, const FX::FXString& title, FX::FXObject* target = nullptr,
               FX::FXSelector message = 0, FX::FXuint options = FX::DECOR_TITLE | FX::DECOR_BORDER, FX::FXint x = 0,
               FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0, FX::FXint padLeft = 10, FX::FXint padRight = 10,
               FX::FXint padTop = 10, FX::FXint padBottom = 10, FX::FXint hSpacing = 4, FX::FXint vSpacing = 4);
  FilterDialog(Manager& filterManager, FX::FXApp* app, const FX::FXString& title, FX::FXObject* target = nullptr,
               FX::FXSelector message = 0, FX::FXuint options = FX::DECOR_TITLE | FX::DECOR_BORDER, FX::FXint x = 0,
               FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0, FX::FXint padLeft = 10, FX::FXint padRight = 10,
               FX::FXint padTop = 10, FX::FXint padBottom = 10, FX::FXint hSpacing = 4, FX::FXint vSpacing = 4);
  FilterDialog(const FilterDialog&) = delete;
  FilterDialog& operator=(const FilterDialog&) = delete;
  // Deletes the frame, then the dialog box.
  virtual ~FilterDialog();

  void create();
  void show(FX::FXuint placement);
  void hide();

  std::shared_ptr<CategoryAndNameFilter> filter() const;
  void setFilter(std::shared_ptr<CategoryAndNameFilter> filter);
  FilterFrame::FilterState entityStateFilter() const;
  void setEntityStateFilter(FilterFrame::FilterState state);
  bool doesPlatformMatch(unsigned long id) const;
  void listenToPIAppEvents(PIApplicationEvents_t event, void* data);

  FilterFrame* frame() const { return frame_; }
  FX::FXDialogBox* dialogBox() const { return dialog_; }

private:
  void build_(Manager& filterManager, FX::FXObject* target, FX::FXSelector message);

  FilterFrame* frame_ = nullptr;
  FX::FXDialogBox* dialog_ = nullptr;
};
}

#endif
