#ifndef KORV_FOXWIDGETS_FUCOLORWELL_H
#define KORV_FOXWIDGETS_FUCOLORWELL_H

// A colour well whose double click opens the colour dialog below (with its
// hexadecimal ABGR display), and which shows no colour while disabled; and the
// colour dialog itself, a dialog around one FUColorSelector.

#include "foxwidgets/FoxBase.h"

#include <fox-1.6/FXColorWell.h>
#include <fox-1.6/FXShell.h>
#include <fox-1.6/FXTopWindow.h>
#include <fox-1.6/FXDialogBox.h>

class FUColorSelector;

class FUColorWell : public FX::FXColorWell
{
  FXDECLARE(FUColorWell)

protected:
  FUColorWell() {}

public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
  long onDoubleClicked(FX::FXObject*, FX::FXSelector, void*);
  long onLeftBtnRelease(FX::FXObject*, FX::FXSelector, void*);

  FUColorWell(FX::FXComposite* p, FX::FXColor clr = 0, FX::FXObject* target = nullptr, FX::FXSelector sel = 0,
              FX::FXuint opts = FX::COLORWELL_NORMAL, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
              FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
              FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);
};

// Accept ends execute() with 1, Cancel with 0; the selector's colour messages reach
// the dialog's target as they come.
class FUColorDialog : public FX::FXDialogBox
{
  FXDECLARE(FUColorDialog)

protected:
  FUColorSelector* colorbox;
  FUColorDialog() : colorbox(nullptr) {}

public:
  long onChgColor(FX::FXObject*, FX::FXSelector, void*);
  long onCmdColor(FX::FXObject*, FX::FXSelector, void*);

  enum
  {
    ID_COLORSELECTOR = FX::FXDialogBox::ID_LAST,
    ID_LAST
  };

  FUColorDialog(FX::FXWindow* owner, const FX::FXString& name, FX::FXuint opts = 0, FX::FXObject* target = nullptr,
                FX::FXSelector sel = 0, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0);

  void setRGBA(FX::FXColor clr);
  FX::FXColor getRGBA() const;
  void setOpaqueOnly(FX::FXbool forceopaque);
  FX::FXbool isOpaqueOnly() const;
  FUColorSelector* getColorSelector() const { return colorbox; }

  void save(FX::FXStream& store) const override;
  void load(FX::FXStream& store) override;
  ~FUColorDialog() override;
};

#endif
