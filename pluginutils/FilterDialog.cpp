/*
 * Puts a filter frame into a dialog box of its own and passes calls on to these two widgets. The
 * constructors differ in whether the box is parented to a window or to the application, and then
 * share build_ to fill it. The filter, the entity state and the matching live in the frame, so
 * application events have to be handed in through listenToPIAppEvents for it to forget removed
 * platforms. As with other FOX windows, create comes before show.
 */
#include "pluginutils/FilterDialog.h"

#include <fox-1.6/fx.h>

namespace PUCategoryFilter
{
FilterDialog::FilterDialog(Manager& filterManager, FX::FXWindow* owner, const FX::FXString& title,
                           FX::FXObject* target, FX::FXSelector message, FX::FXuint options, FX::FXint x, FX::FXint y,
                           FX::FXint w, FX::FXint h, FX::FXint padLeft, FX::FXint padRight, FX::FXint padTop,
                           FX::FXint padBottom, FX::FXint hSpacing, FX::FXint vSpacing)
    : dialog_(new FX::FXDialogBox(owner, title, options, x, y, w, h, padLeft, padRight, padTop, padBottom, hSpacing,
                                  vSpacing))
{
  build_(filterManager, target, message);
}

FilterDialog::FilterDialog(Manager& filterManager, FX::FXApp* app, const FX::FXString& title, FX::FXObject* target,
                           FX::FXSelector message, FX::FXuint options, FX::FXint x, FX::FXint y, FX::FXint w,
                           FX::FXint h, FX::FXint padLeft, FX::FXint padRight, FX::FXint padTop, FX::FXint padBottom,
                           FX::FXint hSpacing, FX::FXint vSpacing)
    : dialog_(new FX::FXDialogBox(app, title, options, x, y, w, h, padLeft, padRight, padTop, padBottom, hSpacing,
                                  vSpacing))
{
  build_(filterManager, target, message);
}

void FilterDialog::build_(Manager& filterManager, FX::FXObject* target, FX::FXSelector message)
{
  using namespace FX;
  // The column and the button are not kept, since FOX deletes child windows with their parent.
  // Only the frame is remembered, for the calls passed on to it.
  auto* column = new FXVerticalFrame(dialog_, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  frame_ = new FilterFrame(&filterManager, column, target, message, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2,
                           2, 2, 2, 2);
  // ID_CANCEL goes to the dialog box, which hides itself and is not destroyed, so the filter stays
  // in force and show can bring the box back.
  new FXButton(column, "Close", nullptr, dialog_, FXDialogBox::ID_CANCEL, BUTTON_NORMAL | LAYOUT_FILL_X | LAYOUT_BOTTOM,
               0, 0, 0, 0, 2, 2, 2, 2);
}

FilterDialog::~FilterDialog()
{
  // The frame is a descendant of the dialog box and must go first: deleting the box deletes its
  // children, and frame_ would then point at a dead window. The frame also signs off from the
  // manager here, so the manager must still exist.
  delete frame_;
  delete dialog_;
}

void FilterDialog::create() { dialog_->create(); }
void FilterDialog::show(FX::FXuint placement) { dialog_->show(placement); }
void FilterDialog::hide() { dialog_->hide(); }

std::shared_ptr<CategoryAndNameFilter> FilterDialog::filter() const { return frame_->filter(); }
void FilterDialog::setFilter(std::shared_ptr<CategoryAndNameFilter> filter) { frame_->setFilter(std::move(filter)); }
FilterFrame::FilterState FilterDialog::entityStateFilter() const { return frame_->entityStateFilter(); }
void FilterDialog::setEntityStateFilter(FilterFrame::FilterState state) { frame_->setEntityStateFilter(state); }
bool FilterDialog::doesPlatformMatch(unsigned long id) const { return frame_->doesPlatformMatch(id); }
void FilterDialog::listenToPIAppEvents(PIApplicationEvents_t event, void* data)
{
  frame_->listenToPIAppEvents(event, data);
}
}
