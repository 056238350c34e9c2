#ifndef KORV_FOXWIDGETS_FUTOGGLEBUTTON_H
#define KORV_FOXWIDGETS_FUTOGGLEBUTTON_H

#include "foxwidgets/FoxBase.h"

#include <fox-1.6/FXLabel.h>
#include <fox-1.6/FXButton.h>

// A push button with an optional fixed default size whose release sends SEL_COMMAND
// (data 1) whenever the pointer is still over it, also while it is shown engaged; an
// engaged button stays engaged.
class FUToggleButton : public FX::FXButton
{
  FXDECLARE(FUToggleButton)

protected:
  FUToggleButton();
  FX::FXint defaultWidth_;   // 0: the label's own width
  FX::FXint defaultHeight_;  // 0: the label's own height

public:
  long onLeftBtnRelease(FX::FXObject* sender, FX::FXSelector sel, void* ptr);

  FUToggleButton(FX::FXComposite* p, const FX::FXString& text, FX::FXIcon* icon = nullptr,
                 FX::FXObject* target = nullptr, FX::FXSelector sel = 0, FX::FXuint opts = FX::BUTTON_NORMAL,
                 FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
                 FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD, FX::FXint pt = FX::DEFAULT_PAD,
                 FX::FXint pb = FX::DEFAULT_PAD);

  FX::FXint getDefaultWidth() override;
  FX::FXint getDefaultHeight() override;
};

#endif
