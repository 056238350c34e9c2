/*
 * Shows a modal message box with an error or warning icon that is at least wide enough for its
 * caption. showRefusal measures the caption through titleBarWidth and hands the result to the box
 * as its least width.
 */
#include "geofilter/RefusalBox.h"

#include <algorithm>

#include <fox-1.6/fx.h>

#include "core/String.h"

// FOX's own images of the error and warning boxes (in the library FXMessageBox uses).
namespace FX
{
extern const unsigned char erroricon[];
extern const unsigned char warningicon[];
}

namespace
{
using namespace FX;

class WideTitleBox : public FXMessageBox
{
public:
  WideTitleBox(FXWindow* owner, const FXString& caption, const FXString& text, FXIcon* icon, FXint least)
      : FXMessageBox(owner, caption, text, icon, MBOX_OK | DECOR_TITLE | DECOR_BORDER), least_(least)
  {
  }
  // The width the box is placed and sized with.
  FXint getDefaultWidth() override { return std::max(FXMessageBox::getDefaultWidth(), least_); }

private:
  FXint least_;
};
}

namespace UTILS
{
int titleBarWidth(FXApp* app, const std::string& caption)
{
  FXFont* normal = app->getNormalFont();
  FXFontDesc desc;
  normal->getFontDesc(desc);
  desc.weight = FXFont::Bold;
  FXFont bold(app, desc);
  // The font must exist before its text can be measured.
  bold.create();
  const FXString title(korvCore::drawableUtf8(caption).c_str());
  // Nine font heights are added to the text: 200 pixels of text at height 16 give 344.
  return bold.getTextWidth(title) + 9 * bold.getFontHeight();
}

unsigned int showRefusal(FXWindow* owner, const std::string& caption, const std::string& text, bool warning)
{
  // Icon and box live on the stack, as execute returns only after the box is closed.
  FXGIFIcon icon(owner->getApp(), warning ? warningicon : erroricon);
  WideTitleBox box(owner, caption.c_str(), text.c_str(), &icon, titleBarWidth(owner->getApp(), caption));
  return box.execute(PLACEMENT_OWNER);
}
}
