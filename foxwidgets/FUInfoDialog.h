#ifndef KORV_FOXWIDGETS_FUINFODIALOG_H
#define KORV_FOXWIDGETS_FUINFODIALOG_H

#include <string>

#include "foxwidgets/FUDialogBox.h"

namespace FX
{
class FXText;
class FXFont;
}

// A read-only text window with a Close button. Text is added piece by piece and
// shown all at once by FinishText(). Its geometry is remembered like every
// FUDialogBox's.
class FUInfoDialog : public FUDialogBox
{
  FXDECLARE(FUInfoDialog)

protected:
  FUInfoDialog();

  FX::FXText* textWidget_;
  FX::FXFont* font_;  // owned
  std::string buffer_;

public:
  FUInfoDialog(FX::FXWindow* owner, const FX::FXString& name, FX::FXuint opts = FX::DECOR_TITLE | FX::DECOR_BORDER,
               FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = 10,
               FX::FXint pr = 10, FX::FXint pt = 10, FX::FXint pb = 10, FX::FXint hs = 4, FX::FXint vs = 4);

  // Appends `text` (a null text appends nothing), then a line feed when `newline`.
  // The window does not change until FinishText().
  void AddText(const char* text, bool newline);
  // Shows everything added so far.
  void FinishText();

  FX::FXText* getTextWidget() const { return textWidget_; }

  ~FUInfoDialog() override;
};

namespace UTILS
{
// A new help window on regular-expression name filters, titled `title`, owned by
// the caller, who creates and shows it. Every such window shares the key
// "Message_Block" and so one remembered geometry.
FUInfoDialog* newRegExpHelpDialog(FX::FXWindow* owner, const FX::FXString& title);
}

#endif
