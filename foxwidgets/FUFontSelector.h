#ifndef KORV_FOXWIDGETS_FUFONTSELECTOR_H
#define KORV_FOXWIDGETS_FUFONTSELECTOR_H

// Choosing a TrueType font file and a point size: a read-only combo box of the fonts
// found in the font directories (UTILS::fontGetFontPath, several separated by ':'),
// each shown by the name inside the file, and an editable combo box of sizes. The
// value is a font string: the file's base name, a blank and the size ("arial.ttf 12").
// The scale variant lists scale values 5 to 10000 and exchanges the file name alone
// through FOX's string-value messages.

#include <string>

#include "foxwidgets/FoxBase.h"

#include <fox-1.6/FXHorizontalFrame.h>

namespace FX
{
class FXComboBox;
}

class FUFontSelector : public FX::FXHorizontalFrame
{
  FXDECLARE(FUFontSelector)

protected:
  FX::FXComboBox* fontSizeCombo_;
  FX::FXComboBox* fontNameCombo_;
  FX::FXint minFontSize_;
  FX::FXint maxFontSize_;

  FUFontSelector();
  FX::FXint clamp_(FX::FXint size) const;
  // The first font item, size "10": the answer to a malformed font string.
  void fallBack_();

public:
  enum
  {
    ID_FONTNAME = FX::FXHorizontalFrame::ID_LAST,
    ID_FONTSIZE,
    ID_LAST
  };

  long onCmdSetStringValue(FX::FXObject*, FX::FXSelector, void*);
  long onCmdGetStringValue(FX::FXObject*, FX::FXSelector, void*);
  long onCmdChangedCombo(FX::FXObject*, FX::FXSelector, void*);

  FUFontSelector(FX::FXComposite* p, FX::FXObject* target = nullptr, FX::FXSelector sel = 0, FX::FXuint opts = 0,
                 FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
                 FX::FXint pl = FX::DEFAULT_SPACING, FX::FXint pr = FX::DEFAULT_SPACING,
                 FX::FXint pt = FX::DEFAULT_SPACING, FX::FXint pb = FX::DEFAULT_SPACING,
                 FX::FXint hs = FX::DEFAULT_SPACING, FX::FXint vs = FX::DEFAULT_SPACING);

  std::string getFontString() const;
  // False (nothing changed) for an empty string, else as setDefaultFont.
  bool setFontString(const std::string& font, bool notify = false);
  // Selects the font string's file (matched without regard to case) and size
  // (clamped). True when a font was selected; a null or malformed string selects the
  // first font and size 10 and answers false; an unknown file changes nothing.
  bool setDefaultFont(const char* font, bool notify = false);
  FX::FXString getSelected() const;
  FX::FXString getFontName() const;
  FX::FXint getFontSize() const;

  // True when a combo box has the focus or shows its list.
  bool hasFocus();
  bool isEnabled();
  void enable() override;
  void disable() override;
  void killFocus() override;

  FX::FXComboBox* getFontNameCombo() const { return fontNameCombo_; }
  FX::FXComboBox* getFontSizeCombo() const { return fontSizeCombo_; }

  ~FUFontSelector() override;
};

class FUScaleFontSelector : public FUFontSelector
{
  FXDECLARE(FUScaleFontSelector)

protected:
  FUScaleFontSelector() {}

public:
  long onCmdSetStringValue(FX::FXObject*, FX::FXSelector, void*);
  long onCmdGetStringValue(FX::FXObject*, FX::FXSelector, void*);

  FUScaleFontSelector(FX::FXComposite* p, FX::FXObject* target = nullptr, FX::FXSelector sel = 0,
                      FX::FXuint opts = 0, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
                      FX::FXint pl = FX::DEFAULT_SPACING, FX::FXint pr = FX::DEFAULT_SPACING,
                      FX::FXint pt = FX::DEFAULT_SPACING, FX::FXint pb = FX::DEFAULT_SPACING,
                      FX::FXint hs = FX::DEFAULT_SPACING, FX::FXint vs = FX::DEFAULT_SPACING);

  // A null file name: the first font and scale 10, false. Else setDefaultFont of
  // "file size".
  bool setFont(const char* file, int size, bool notify = false);

  ~FUScaleFontSelector() override;
};

#endif
