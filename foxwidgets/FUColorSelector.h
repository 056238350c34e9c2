#ifndef KORV_FOXWIDGETS_FUCOLORSELECTOR_H
#define KORV_FOXWIDGETS_FUCOLORSELECTOR_H

// The colour-choosing panel of the colour dialog: a main well with an eye-dropper,
// panes for the hue wheel and bar, red/green/blue, hue/saturation/value,
// cyan/magenta/yellow (each with alpha) and colours by name, 24 custom wells kept in
// the FOX registry (section "SETTINGS", "wella" to "wellx"; the shown pane under
// "activecolorpane"), Accept and Cancel buttons, and a read-only field that shows the
// colour as eight hexadecimal digits in alpha-blue-green-red order. It reports every
// change to its target (SEL_CHANGED / SEL_COMMAND with the colour as data).

#include "foxwidgets/FoxBase.h"

namespace FX
{
class FXTabBook;
class FXColorWell;
class FXList;
class FXColorBar;
class FXColorWheel;
class FXSlider;
class FXTextField;
class FXIcon;
class FXButton;
}

class FUColorSelector : public FX::FXPacker
{
  FXDECLARE(FUColorSelector)

protected:
  FX::FXTabBook* panels;
  FX::FXColorWell* well;
  FX::FXList* list;
  FX::FXColorBar* bar;
  FX::FXColorWheel* wheel;
  FX::FXSlider* rgbaslider[4];
  FX::FXTextField* rgbatext[4];
  FX::FXSlider* hsvaslider[4];
  FX::FXTextField* hsvatext[4];
  FX::FXSlider* cmyslider[4];
  FX::FXTextField* cmytext[4];
  FX::FXColorWell* colorwells[24];
  FX::FXIcon* eyedropicon;
  FX::FXIcon* dialmodeicon;
  FX::FXIcon* rgbmodeicon;
  FX::FXIcon* hsvmodeicon;
  FX::FXIcon* cmymodeicon;
  FX::FXIcon* txtmodeicon;
  FX::FXButton* accept;
  FX::FXButton* cancel;
  FX::FXfloat rgba[4];  // 0..1
  FX::FXfloat hsva[4];  // hue in degrees 0..360, the rest 0..1
  FX::FXTextField* hexText;

  static const FX::FXchar* wellname[24];

  FUColorSelector();
  void updateWell();

private:
  void _UpdateRGBAHexDisplay();
  FX::FXString _GetHexRGBAValue(FX::FXuint value);
  FX::FXchar _GetHexSingleValue(FX::FXuint value);
  void hsvFromRgb_();
  void rgbFromHsv_();

public:
  long onCmdWell(FX::FXObject*, FX::FXSelector, void*);
  long onChgWell(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRGBSlider(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRGBSlider(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRGBText(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRGBText(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHSVSlider(FX::FXObject*, FX::FXSelector, void*);
  long onUpdHSVSlider(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHSVText(FX::FXObject*, FX::FXSelector, void*);
  long onUpdHSVText(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCMYSlider(FX::FXObject*, FX::FXSelector, void*);
  long onUpdCMYSlider(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCMYText(FX::FXObject*, FX::FXSelector, void*);
  long onUpdCMYText(FX::FXObject*, FX::FXSelector, void*);
  long onCmdList(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCustomWell(FX::FXObject*, FX::FXSelector, void*);
  long onChgCustomWell(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSetValue(FX::FXObject*, FX::FXSelector, void*);
  long onCmdActivePane(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAlphaSlider(FX::FXObject*, FX::FXSelector, void*);
  long onUpdAlphaSlider(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAlphaText(FX::FXObject*, FX::FXSelector, void*);
  long onUpdAlphaText(FX::FXObject*, FX::FXSelector, void*);
  long onUpdAlphaLabel(FX::FXObject*, FX::FXSelector, void*);
  long onCmdWheel(FX::FXObject*, FX::FXSelector, void*);
  long onUpdWheel(FX::FXObject*, FX::FXSelector, void*);
  long onCmdBar(FX::FXObject*, FX::FXSelector, void*);
  long onUpdBar(FX::FXObject*, FX::FXSelector, void*);
  long onCmdColorPick(FX::FXObject*, FX::FXSelector, void*);
  long onChgColor(FX::FXObject*, FX::FXSelector, void*);
  long onCmdColor(FX::FXObject*, FX::FXSelector, void*);

  enum
  {
    ID_CUSTOM_FIRST = FX::FXPacker::ID_LAST,
    ID_CUSTOM_LAST = ID_CUSTOM_FIRST + 24,
    ID_RGB_RED_SLIDER,
    ID_RGB_GREEN_SLIDER,
    ID_RGB_BLUE_SLIDER,
    ID_RGB_RED_TEXT,
    ID_RGB_GREEN_TEXT,
    ID_RGB_BLUE_TEXT,
    ID_HSV_HUE_SLIDER,
    ID_HSV_SATURATION_SLIDER,
    ID_HSV_VALUE_SLIDER,
    ID_HSV_HUE_TEXT,
    ID_HSV_SATURATION_TEXT,
    ID_HSV_VALUE_TEXT,
    ID_CMY_CYAN_SLIDER,
    ID_CMY_MAGENTA_SLIDER,
    ID_CMY_YELLOW_SLIDER,
    ID_CMY_CYAN_TEXT,
    ID_CMY_MAGENTA_TEXT,
    ID_CMY_YELLOW_TEXT,
    ID_DIAL_WHEEL,
    ID_COLOR_BAR,
    ID_COLOR_LIST,
    ID_WELL_CHANGED,
    ID_COLOR,
    ID_ACTIVEPANE,
    ID_ALPHA_SLIDER,
    ID_ALPHA_TEXT,
    ID_ALPHA_LABEL,
    ID_COLORPICK,
    ID_LAST
  };

  FUColorSelector(FX::FXComposite* p, FX::FXObject* target = nullptr, FX::FXSelector sel = 0, FX::FXuint opts = 0,
                  FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0);

  // Creates the windows, then reads the custom wells and the shown pane back.
  void create() override;

  FX::FXButton* acceptButton() const { return accept; }
  FX::FXButton* cancelButton() const { return cancel; }
  // The colour as FOX's 0xAABBGGRR word; setting the present colour does nothing.
  void setRGBA(FX::FXColor clr);
  FX::FXColor getRGBA() const;
  void setOpaqueOnly(FX::FXbool forceopaque);
  FX::FXbool isOpaqueOnly() const;

  void save(FX::FXStream& store) const override;
  void load(FX::FXStream& store) override;
  ~FUColorSelector() override;
};

#endif
