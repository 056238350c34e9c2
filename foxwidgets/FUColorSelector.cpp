/*
 * A colour picker panel that keeps one colour in three forms: floats in rgba, floats in hsva, and
 * the packed 8-bit colour inside the large well. An edit in a pane writes one float array,
 * converts to the other, calls updateWell to repack the well and the hex text, and then sends
 * ID_COLOR to the panel itself, which passes the colour on to the target. In the other direction,
 * FOX's SEL_UPDATE messages let the controls pull their values from the floats, so a pane never
 * has to refresh another one. The custom wells and the active tab are kept in the application
 * registry and read back in create().
 */
#include "foxwidgets/FUColorSelector.h"

#include <fox-1.6/fx.h>

#include "foxwidgets/FUFoxUtils.h"

#include "foxwidgets/FUColorSelectorIcons.h"

// FOX's table of named colours; its headers do not declare it.
namespace FX
{
// The linker matches the table by name only, so field order and types here must agree with the
// ones the FOX library was built with; a difference would show up as garbage at run time, not as a
// build error.
struct FXNamedColor
{
  const FXchar* name;
  FXColor color;
};
extern const FXNamedColor fxcolornames[];
extern const FXuint fxnumcolornames;
}

namespace
{
// Turns a 0 to 255 channel into the 0 to 1 floats used here: 128 becomes about 0.502, and
// multiplying by 255 and cutting the fraction gives 128 again.
constexpr FX::FXfloat ONE_255 = 0.003921569f;  // 1/255
// The registry section for both the custom wells and the active tab. Writers and create() must use
// the same section and keys, or stored settings are no longer found.
const char* const SETTINGS = "SETTINGS";
const char* const ACTIVE_PANE = "activecolorpane";
const FX::FXColor ICON_CLEAR = FXRGB(192, 192, 192);

// Built-in colours of the 24 custom wells.
const FX::FXColor CUSTOM_COLORS[24] = {
    0xffffffff, 0xff000000, 0xff0000ff, 0xff00ff00, 0xffff0000, 0xffff0000, 0xff00ffff, 0xffffff00,
    0xffff00ff, 0xff000080, 0xff008000, 0xff800000, 0xff008080, 0xff800080, 0xff808000, 0xff808000,
    0xffff00ff, 0xff000080, 0xff008000, 0xff800000, 0xff008080, 0xff800080, 0xff808000, 0xff808000,
};

const char* const TIP_ABGR =
    "Currently selected color in ABGR (Alpha-Blue-Green-Red) hexidecimal format, usable in ASI file format.\n"
    "Highlight and use Ctl-C or Ctl-Insert to copy to system clipboard.";
const char* const HELP_ABGR =
    "Currently selected color in ABGR (Alpha-Blue-Green-Red) hexidecimal format, usable in ASI file format.  "
    "Highlight and use Ctl-C or Ctl-Insert to copy to system clipboard.";

// FOX messages carry a colour by value in the data pointer. The pointer is never followed; it goes
// through a pointer-sized integer first so that the narrowing to 32 bits is explicit.
FX::FXColor colorOf(void* ptr) { return static_cast<FX::FXColor>(reinterpret_cast<FX::FXuval>(ptr)); }
}

// Registry keys of the custom wells, by the same index as colorwells and CUSTOM_COLORS. Changing
// or reordering a key detaches users' stored colours from their wells.
const FX::FXchar* FUColorSelector::wellname[24] = {"wella", "wellb", "wellc", "welld", "welle", "wellf",
                                                   "wellg", "wellh", "welli", "wellj", "wellk", "welll",
                                                   "wellm", "welln", "wello", "wellp", "wellq", "wellr",
                                                   "wells", "wellt", "wellu", "wellv", "wellw", "wellx"};

// clang-format off
FXDEFMAP(FUColorSelector) FUColorSelectorMap[] = {
    FXMAPFUNC(FX::SEL_CHANGED, FUColorSelector::ID_COLOR, FUColorSelector::onChgColor),
    FXMAPFUNC(FX::SEL_COMMAND, FUColorSelector::ID_COLOR, FUColorSelector::onCmdColor),
    FXMAPFUNC(FX::SEL_UPDATE, FUColorSelector::ID_ALPHA_SLIDER, FUColorSelector::onUpdAlphaSlider),
    FXMAPFUNC(FX::SEL_UPDATE, FUColorSelector::ID_ALPHA_TEXT, FUColorSelector::onUpdAlphaText),
    FXMAPFUNC(FX::SEL_UPDATE, FUColorSelector::ID_ALPHA_LABEL, FUColorSelector::onUpdAlphaLabel),
    FXMAPFUNC(FX::SEL_CHANGED, FUColorSelector::ID_ALPHA_SLIDER, FUColorSelector::onCmdAlphaSlider),
    FXMAPFUNC(FX::SEL_COMMAND, FUColorSelector::ID_ALPHA_SLIDER, FUColorSelector::onCmdAlphaSlider),
    FXMAPFUNC(FX::SEL_COMMAND, FUColorSelector::ID_ALPHA_TEXT, FUColorSelector::onCmdAlphaText),
    FXMAPFUNCS(FX::SEL_UPDATE, FUColorSelector::ID_RGB_RED_TEXT, FUColorSelector::ID_RGB_BLUE_TEXT, FUColorSelector::onUpdRGBText),
    FXMAPFUNCS(FX::SEL_UPDATE, FUColorSelector::ID_HSV_HUE_TEXT, FUColorSelector::ID_HSV_VALUE_TEXT, FUColorSelector::onUpdHSVText),
    FXMAPFUNCS(FX::SEL_UPDATE, FUColorSelector::ID_CMY_CYAN_TEXT, FUColorSelector::ID_CMY_YELLOW_TEXT, FUColorSelector::onUpdCMYText),
    FXMAPFUNCS(FX::SEL_COMMAND, FUColorSelector::ID_RGB_RED_TEXT, FUColorSelector::ID_RGB_BLUE_TEXT, FUColorSelector::onCmdRGBText),
    FXMAPFUNCS(FX::SEL_COMMAND, FUColorSelector::ID_HSV_HUE_TEXT, FUColorSelector::ID_HSV_VALUE_TEXT, FUColorSelector::onCmdHSVText),
    FXMAPFUNCS(FX::SEL_COMMAND, FUColorSelector::ID_CMY_CYAN_TEXT, FUColorSelector::ID_CMY_YELLOW_TEXT, FUColorSelector::onCmdCMYText),
    FXMAPFUNCS(FX::SEL_UPDATE, FUColorSelector::ID_RGB_RED_SLIDER, FUColorSelector::ID_RGB_BLUE_SLIDER, FUColorSelector::onUpdRGBSlider),
    FXMAPFUNCS(FX::SEL_UPDATE, FUColorSelector::ID_HSV_HUE_SLIDER, FUColorSelector::ID_HSV_VALUE_SLIDER, FUColorSelector::onUpdHSVSlider),
    FXMAPFUNCS(FX::SEL_UPDATE, FUColorSelector::ID_CMY_CYAN_SLIDER, FUColorSelector::ID_CMY_YELLOW_SLIDER, FUColorSelector::onUpdCMYSlider),
    FXMAPFUNCS(FX::SEL_CHANGED, FUColorSelector::ID_RGB_RED_SLIDER, FUColorSelector::ID_RGB_BLUE_SLIDER, FUColorSelector::onCmdRGBSlider),
    FXMAPFUNCS(FX::SEL_COMMAND, FUColorSelector::ID_RGB_RED_SLIDER, FUColorSelector::ID_RGB_BLUE_SLIDER, FUColorSelector::onCmdRGBSlider),
    FXMAPFUNCS(FX::SEL_CHANGED, FUColorSelector::ID_HSV_HUE_SLIDER, FUColorSelector::ID_HSV_VALUE_SLIDER, FUColorSelector::onCmdHSVSlider),
    FXMAPFUNCS(FX::SEL_COMMAND, FUColorSelector::ID_HSV_HUE_SLIDER, FUColorSelector::ID_HSV_VALUE_SLIDER, FUColorSelector::onCmdHSVSlider),
    FXMAPFUNCS(FX::SEL_CHANGED, FUColorSelector::ID_CMY_CYAN_SLIDER, FUColorSelector::ID_CMY_YELLOW_SLIDER, FUColorSelector::onCmdCMYSlider),
    FXMAPFUNCS(FX::SEL_COMMAND, FUColorSelector::ID_CMY_CYAN_SLIDER, FUColorSelector::ID_CMY_YELLOW_SLIDER, FUColorSelector::onCmdCMYSlider),
    FXMAPFUNC(FX::SEL_COMMAND, FUColorSelector::ID_WELL_CHANGED, FUColorSelector::onCmdWell),
    FXMAPFUNC(FX::SEL_CHANGED, FUColorSelector::ID_WELL_CHANGED, FUColorSelector::onChgWell),
    FXMAPFUNCS(FX::SEL_COMMAND, FUColorSelector::ID_CUSTOM_FIRST, FUColorSelector::ID_CUSTOM_LAST, FUColorSelector::onCmdCustomWell),
    FXMAPFUNCS(FX::SEL_CHANGED, FUColorSelector::ID_CUSTOM_FIRST, FUColorSelector::ID_CUSTOM_LAST, FUColorSelector::onChgCustomWell),
    FXMAPFUNC(FX::SEL_COMMAND, FUColorSelector::ID_COLOR_LIST, FUColorSelector::onCmdList),
    FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETVALUE, FUColorSelector::onCmdSetValue),
    FXMAPFUNC(FX::SEL_COMMAND, FUColorSelector::ID_ACTIVEPANE, FUColorSelector::onCmdActivePane),
    FXMAPFUNC(FX::SEL_COMMAND, FUColorSelector::ID_DIAL_WHEEL, FUColorSelector::onCmdWheel),
    FXMAPFUNC(FX::SEL_CHANGED, FUColorSelector::ID_DIAL_WHEEL, FUColorSelector::onCmdWheel),
    FXMAPFUNC(FX::SEL_UPDATE, FUColorSelector::ID_DIAL_WHEEL, FUColorSelector::onUpdWheel),
    FXMAPFUNC(FX::SEL_COMMAND, FUColorSelector::ID_COLOR_BAR, FUColorSelector::onCmdBar),
    FXMAPFUNC(FX::SEL_CHANGED, FUColorSelector::ID_COLOR_BAR, FUColorSelector::onCmdBar),
    FXMAPFUNC(FX::SEL_UPDATE, FUColorSelector::ID_COLOR_BAR, FUColorSelector::onUpdBar),
    FXMAPFUNC(FX::SEL_COMMAND, FUColorSelector::ID_COLORPICK, FUColorSelector::onCmdColorPick),
};
// clang-format on

FXIMPLEMENT(FUColorSelector, FX::FXPacker, FUColorSelectorMap, ARRAYNUMBER(FUColorSelectorMap))

FUColorSelector::FUColorSelector()
    : panels(nullptr), well(nullptr), list(nullptr), bar(nullptr), wheel(nullptr), rgbaslider(), rgbatext(),
      hsvaslider(), hsvatext(), cmyslider(), cmytext(), colorwells(), eyedropicon(nullptr), dialmodeicon(nullptr),
      rgbmodeicon(nullptr), hsvmodeicon(nullptr), cmymodeicon(nullptr), txtmodeicon(nullptr), accept(nullptr),
      cancel(nullptr), rgba{0, 0, 0, 1}, hsva{360, 0, 0, 1}, hexText(nullptr)
{
}

// FXPacker hands out space in child order, so creation order is layout: the button row takes the
// bottom edge first, the separator and the custom wells stack above it, and the main area, created
// last, fills what is left.
FUColorSelector::FUColorSelector(FX::FXComposite* p, FX::FXObject* tgt, FX::FXSelector sel, FX::FXuint opts,
                                 FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h)
    : FX::FXPacker(p, opts, x, y, w, h, 4, 4, 4, 4, 4, 4), rgba{0, 0, 0, 1}, hsva{360, 0, 0, 1}
{
  using namespace FX;
  // The packer's constructor takes no target or selector, so they are stored here; onChgColor and
  // onCmdColor read them when they report a colour.
  target = tgt;
  message = sel;

  auto* buttons = new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0,
                                        4, 4, 4, 4, 4, 4);
  // Accept and Cancel get no target here, so pressing them tells nobody until the owner of the
  // panel connects them. With LAYOUT_RIGHT the first one created sits furthest right.
  accept = new FXButton(buttons, "&Accept", nullptr, nullptr, 0,
                        BUTTON_INITIAL | BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT, 0, 0, 0, 0, 20,
                        20, 2, 2);
  cancel = new FXButton(buttons, "&Cancel", nullptr, nullptr, 0, BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT,
                        0, 0, 0, 0, 20, 20, 2, 2);
  auto* hexLabel = new FXLabel(buttons, "Current ABGR: ", nullptr, LAYOUT_CENTER_Y, 0, 0, 0, 0, 2, 2, 2, 2);
  hexLabel->setTipText(TIP_ABGR);
  hexText = new FXTextField(buttons, 10, nullptr, 0, FRAME_SUNKEN | FRAME_THICK | LAYOUT_CENTER_Y, 0, 0, 0, 0, 2, 2,
                            2, 2);
  // Opaque black, matching the initial rgba of 0, 0, 0, 1.
  hexText->setText("0xFF000000");
  // A read-only field still allows selecting and copying, which the tip text promises.
  hexText->setEditable(false);
  hexText->setBackColor(getApp()->getBaseColor());
  hexText->setTipText(TIP_ABGR);
  hexText->setHelpText(HELP_ABGR);

  new FXHorizontalSeparator(this, SEPARATOR_RIDGE | LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);

  using namespace colorSelectorIcons;
  // The icons belong to this object: the buttons and tabs only refer to them, so the destructor
  // has to delete them.
  eyedropicon = new FXGIFIcon(getApp(), EYEDROP_ICON, ICON_CLEAR);
  dialmodeicon = new FXGIFIcon(getApp(), DIALMODE_ICON, ICON_CLEAR);
  rgbmodeicon = new FXGIFIcon(getApp(), RGBMODE_ICON, ICON_CLEAR);
  hsvmodeicon = new FXGIFIcon(getApp(), HSVMODE_ICON, ICON_CLEAR);
  cmymodeicon = new FXGIFIcon(getApp(), CMYMODE_ICON, ICON_CLEAR);
  txtmodeicon = new FXGIFIcon(getApp(), TXTMODE_ICON, ICON_CLEAR);

  auto* custom = new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // Each well's message ID is ID_CUSTOM_FIRST plus its index, and the handlers subtract it again
  // to find the registry key, so these IDs must stay consecutive.
  for (int i = 0; i < 24; ++i)
    colorwells[i] = new FXColorWell(custom, CUSTOM_COLORS[i], this, ID_CUSTOM_FIRST + i,
                                    COLORWELL_SOURCEONLY | LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0, 0, 0, 0, 0, 0, 0);

  auto* main = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  auto* wellColumn = new FXVerticalFrame(main, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 10, 0, 0, 2);
  new FXPicker(wellColumn, "\tPick color", eyedropicon, this, ID_COLORPICK,
               FRAME_RAISED | FRAME_THICK | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_X, 0, 0, 56, 32, 0, 0,
               0, 0);
  // This well is more than a display: getRGBA, the hex text and the messages to the target all
  // read the colour from it. The white given here lasts only until updateWell runs at the end of
  // the constructor.
  well = new FXColorWell(wellColumn, FXRGBA(255, 255, 255, 255), this, ID_WELL_CHANGED,
                         COLORWELL_SOURCEONLY | LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y, 0, 0, 64, 0, 0, 0, 0, 0);

  // A tab book takes its children in pairs, a tab item followed by its pane. The stored pane
  // number counts these pairs, so inserting or moving a tab changes which pane an existing setting
  // opens.
  panels = new FXTabBook(main, this, ID_ACTIVEPANE, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);

  // Hue wheel and bar.
  new FXTabItem(panels, "\tHue, Saturation, Value", dialmodeicon, TAB_TOP_NORMAL, 0, 0, 0, 0, 6, 6, 0, 0);
  auto* dial = new FXHorizontalFrame(panels, FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                                     10, 10, 10, 10, 5, 8);
  wheel = new FXColorWheel(dial, this, ID_DIAL_WHEEL, LAYOUT_CENTER_Y | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0,
                           104, 104, 1, 1, 1, 1);
  bar = new FXColorBar(dial, this, ID_COLOR_BAR,
                       COLORBAR_VERTICAL | LAYOUT_CENTER_Y | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 30, 104, 1, 1,
                       1, 1);

  // The three slider panes: label, text field and slider per row; the fourth row alpha.
  struct Pane
  {
    const char* tip;
    FXIcon* icon;
    const char* labels[4];
    // IDs of the first row; rows 1 and 2 use the next two numbers, so the red, green, blue style
    // ID groups must be consecutive in the class's enum.
    int firstSlider, firstText;
    // These point at the class's own member arrays, so the loop below fills the members directly.
    // Each array needs four slots, the last for alpha.
    FXSlider** sliders;
    FXTextField** texts;
    // Slider maxima of the three colour rows. Hue runs in whole degrees, saturation and value in
    // thousandths, since an integer slider could not show a 0 to 1 float; onUpdHSVSlider and
    // onCmdHSVSlider scale by the same 1000.
    int ranges[3];
  } panes[] = {
      {"\tRed, Green, Blue", rgbmodeicon, {"&Red:", "&Green:", "&Blue:", "&Alpha:"}, ID_RGB_RED_SLIDER,
       ID_RGB_RED_TEXT, rgbaslider, rgbatext, {255, 255, 255}},
      {"\tHue, Saturation, Value", hsvmodeicon, {"Hue:", "Saturation:", "Value:", "Alpha:"}, ID_HSV_HUE_SLIDER,
       ID_HSV_HUE_TEXT, hsvaslider, hsvatext, {360, 1000, 1000}},
      {"\tCyan, Magenta, Yellow", cmymodeicon, {"Cyan:", "Magenta:", "Yellow:", "Alpha:"}, ID_CMY_CYAN_SLIDER,
       ID_CMY_CYAN_TEXT, cmyslider, cmytext, {255, 255, 255}},
  };
  for (Pane& pane : panes)
  {
    new FXTabItem(panels, pane.tip, pane.icon, TAB_TOP_NORMAL, 0, 0, 0, 0, 6, 6, 0, 0);
    auto* matrix = new FXMatrix(panels, 3, MATRIX_BY_COLUMNS | FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                0, 0, 0, 0, 10, 10, 10, 10, 5, 8);
    for (int row = 0; row < 4; ++row)
    {
      // The alpha rows of the three panes share the same IDs, so a message does not say which pane
      // it came from. That is why the alpha handlers talk to the sender instead of indexing an
      // array.
      const bool alpha = row == 3;
      auto* label = new FXLabel(matrix, pane.labels[row], nullptr, LAYOUT_CENTER_Y | LAYOUT_RIGHT | LAYOUT_FILL_ROW, 0,
                                0, 0, 0, 2, 2, 2, 2);
      if (alpha)
      {
        // A label normally needs no target; this one gets it so that its SEL_UPDATE reaches
        // onUpdAlphaLabel, which hides it along with the field and slider in opaque-only mode.
        label->setTarget(this);
        label->setSelector(ID_ALPHA_LABEL);
      }
      pane.texts[row] = new FXTextField(matrix, 5, this, alpha ? ID_ALPHA_TEXT : pane.firstText + row,
                                        JUSTIFY_RIGHT | FRAME_SUNKEN | FRAME_THICK | LAYOUT_CENTER_Y | LAYOUT_FILL_ROW,
                                        0, 0, 0, 0, 2, 2, 0, 0);
      pane.sliders[row] =
          new FXSlider(matrix, this, alpha ? ID_ALPHA_SLIDER : pane.firstSlider + row,
                       SLIDER_INSIDE_BAR | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_Y | LAYOUT_FILL_ROW |
                           LAYOUT_FILL_COLUMN,
                       0, 0, 0, 15);
      pane.sliders[row]->setRange(0, alpha ? 255 : pane.ranges[row]);
    }
  }

  // Colours by name.
  new FXTabItem(panels, "\tBy Name", txtmodeicon, TAB_TOP_NORMAL, 0, 0, 0, 0, 6, 6, 0, 0);
  auto* named = new FXHorizontalFrame(panels, FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                                      4, 4, 4, 4, 4, 4);
  auto* sunken = new FXHorizontalFrame(named, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                                       0, 0, 0, 0, 4, 4);
  list = new FXList(sunken, this, ID_COLOR_LIST, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // Rows are appended in table order, because onCmdList uses the row number directly as index into
  // fxcolornames. Sorting the list would break that link.
  for (FXuint i = 0; i < fxnumcolornames; ++i)
    list->appendItem(fxcolornames[i].name);

  // Brings the well and hex text in line with the initial rgba; it needs both widgets to exist, so
  // it comes after they are built.
  updateWell();
  accept->setFocus();
}

// Child widgets are destroyed by the FOX base class; the icons are not children and must be
// deleted here.
FUColorSelector::~FUColorSelector()
{
  delete eyedropicon;
  delete dialmodeicon;
  delete rgbmodeicon;
  delete hsvmodeicon;
  delete cmymodeicon;
  delete txtmodeicon;
}

// Restores the stored settings once the base class has created the windows. Each well passes its
// present colour as the default, so a missing registry entry leaves the built-in colour in place.
void FUColorSelector::create()
{
  FX::FXPacker::create();
  FX::FXSettings& reg = getApp()->reg();
  for (int i = 0; i < 24; ++i)
    colorwells[i]->setRGBA(reg.readColorEntry(SETTINGS, wellname[i], colorwells[i]->getRGBA()));
  panels->setCurrent(reg.readIntEntry(SETTINGS, ACTIVE_PANE, 0));
}

// Called after an edit in RGB or CMY terms. Grey and black do not determine a hue, so this step
// can lose the hue held before; the HSV handlers therefore convert only the other way and keep
// what the user set.
void FUColorSelector::hsvFromRgb_()
{
  FX::fxrgb_to_hsv(hsva[0], hsva[1], hsva[2], rgba[0], rgba[1], rgba[2]);
  hsva[3] = rgba[3];
}

// Called after an edit in HSV terms; hsva stays as entered, so a hue chosen at saturation 0 is
// still there when the saturation is raised again.
void FUColorSelector::rgbFromHsv_()
{
  FX::fxhsv_to_rgb(rgba[0], rgba[1], rgba[2], hsva[0], hsva[1], hsva[2]);
  rgba[3] = hsva[3];
}

// Packs the floats into the well by cutting off fractions, so 0.5 becomes 127 (from 127.5). The
// false keeps the well from sending its own messages; callers report the change themselves. The
// hex text must follow, since it reads the well.
void FUColorSelector::updateWell()
{
  well->setRGBA(FXRGBA(static_cast<int>(rgba[0] * 255.0), static_cast<int>(rgba[1] * 255.0),
                       static_cast<int>(rgba[2] * 255.0), static_cast<int>(rgba[3] * 255.0)),
                false);
  _UpdateRGBAHexDisplay();
}

// Gives X for anything above 15. The masks in _UpdateRGBAHexDisplay keep each byte within 255, so
// neither half can get there from that caller.
FX::FXchar FUColorSelector::_GetHexSingleValue(FX::FXuint value)
{
  static const char digits[] = "0123456789ABCDEF";
  return value <= 15 ? digits[value] : 'X';
}

// Expects a value up to 255 and puts the high half first: 200 gives 12 and 8, hence C8.
FX::FXString FUColorSelector::_GetHexRGBAValue(FX::FXuint value)
{
  const FX::FXchar text[3] = {_GetHexSingleValue(value >> 4), _GetHexSingleValue(value & 15), '\0'};
  return FX::FXString(text);
}

// Prints from the highest byte down. On a little-endian build FOX keeps red in the lowest byte, so
// opaque red 255, green 128, blue 0 reads 0xFF0080FF.
void FUColorSelector::_UpdateRGBAHexDisplay()
{
  const FX::FXColor c = getRGBA();
  hexText->setText("0x" + _GetHexRGBAValue((c >> 24) & 0xff) + _GetHexRGBAValue((c >> 16) & 0xff) +
                       _GetHexRGBAValue((c >> 8) & 0xff) + _GetHexRGBAValue(c & 0xff),
                   false);
}

// Sets the colour from outside without telling the target; handlers that need a report send
// ID_COLOR afterwards. A colour equal to the well's returns early, which also keeps the finer
// floats and the current hue instead of replacing them with values rebuilt from 8 bits.
void FUColorSelector::setRGBA(FX::FXColor clr)
{
  if (clr == well->getRGBA())
    return;
  rgba[0] = FXREDVAL(clr) * ONE_255;
  rgba[1] = FXGREENVAL(clr) * ONE_255;
  rgba[2] = FXBLUEVAL(clr) * ONE_255;
  rgba[3] = FXALPHAVAL(clr) * ONE_255;
  hsvFromRgb_();
  well->setRGBA(clr, false);
  _UpdateRGBAHexDisplay();
}

// The result comes from the well, so it has 8 bits per channel even where the floats hold
// fractions.
FX::FXColor FUColorSelector::getRGBA() const { return well->getRGBA(); }

// The mode itself is kept in the well, not in a member here. The alpha controls ask for it through
// isOpaqueOnly at each update, so they appear or vanish without being told.
void FUColorSelector::setOpaqueOnly(FX::FXbool forceopaque)
{
  if (forceopaque)
  {
    well->setOpaqueOnly(true);
    // The OR fills only the alpha byte: alpha 0x80 becomes 0xFF while the three colour bytes stay
    // as they are.
    setRGBA(getRGBA() | FXRGBA(0, 0, 0, 255));
  }
  else
  {
    well->setOpaqueOnly(false);
  }
}

FX::FXbool FUColorSelector::isOpaqueOnly() const { return well->isOpaqueOnly(); }

// ---- Handlers ------------------------------------------------------------------

long FUColorSelector::onChgColor(FX::FXObject*, FX::FXSelector, void*)
{
  // Reports a change still in progress, such as a slider drag. The colour is taken from the well,
  // so a handler must call updateWell or setRGBA before it sends ID_COLOR.
  if (target != nullptr)
    target->tryHandle(this, FXSEL(FX::SEL_CHANGED, message), UTILS::colorAsData(well->getRGBA()));
  return 1;
}

long FUColorSelector::onCmdColor(FX::FXObject*, FX::FXSelector, void*)
{
  // The counterpart for a finished change; the data that came with the incoming message is ignored
  // in favour of the well's colour.
  if (target != nullptr)
    target->tryHandle(this, FXSEL(FX::SEL_COMMAND, message), UTILS::colorAsData(well->getRGBA()));
  return 1;
}

long FUColorSelector::onUpdAlphaSlider(FX::FXObject* sender, FX::FXSelector, void*)
{
  if (isOpaqueOnly())
  {
    sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_HIDE), nullptr);
  }
  else
  {
    // Each of the three alpha sliders asks for itself here, so the value goes to the sender. The
    // fraction is cut off: an alpha of 0.5 shows as 127.
    FX::FXint value = static_cast<FX::FXint>(255 * rgba[3]);
    sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_SETINTVALUE), &value);
    sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_SHOW), nullptr);
  }
  return 1;
}

long FUColorSelector::onUpdAlphaText(FX::FXObject* sender, FX::FXSelector, void*)
{
  if (isOpaqueOnly())
  {
    sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_HIDE), nullptr);
  }
  else
  {
    // The text keeps one decimal and no exponent, so the same alpha of 0.5 reads 127.5 here while
    // the slider stands at 127.
    FX::FXString value = FX::FXStringVal(255 * rgba[3], 1, false);
    sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_SETSTRINGVALUE), &value);
    sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_SHOW), nullptr);
  }
  return 1;
}

long FUColorSelector::onUpdAlphaLabel(FX::FXObject* sender, FX::FXSelector, void*)
{
  sender->handle(this, FXSEL(FX::SEL_COMMAND, isOpaqueOnly() ? ID_HIDE : ID_SHOW), nullptr);
  return 1;
}

long FUColorSelector::onCmdAlphaSlider(FX::FXObject* sender, FX::FXSelector sel, void*)
{
  FX::FXint value = 0;
  sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_GETINTVALUE), &value);
  // Alpha has no conversion between the two models; both arrays must hold the same value, or the
  // next rgbFromHsv_ or hsvFromRgb_ would bring back the old one.
  rgba[3] = hsva[3] = value * ONE_255;
  updateWell();
  // Reusing the incoming message type lets the target tell a drag (SEL_CHANGED) from the final
  // value (SEL_COMMAND).
  handle(this, FXSEL(FXSELTYPE(sel), ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onCmdAlphaText(FX::FXObject* sender, FX::FXSelector, void*)
{
  FX::FXdouble value = 0.0;
  sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_GETREALVALUE), &value);
  // The field is on the 0 to 255 scale, like the slider, but may carry a fraction.
  rgba[3] = hsva[3] = static_cast<FX::FXfloat>(value) * ONE_255;
  updateWell();
  handle(this, FXSEL(FX::SEL_COMMAND, ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onUpdRGBText(FX::FXObject*, FX::FXSelector sel, void*)
{
  const int which = FXSELID(sel) - ID_RGB_RED_TEXT;
  // The ID offset picks both the field and the channel. Passing false keeps this refresh from
  // being reported as user input.
  rgbatext[which]->setText(FX::FXStringVal(255 * rgba[which], 1, false), false);
  return 1;
}

long FUColorSelector::onUpdHSVText(FX::FXObject*, FX::FXSelector sel, void*)
{
  // The text fields show hue in degrees and the other two in percent, unlike the sliders'
  // thousandths: a saturation of 0.25 reads 25.0 here and stands at 250 on the slider.
  static const FX::FXfloat factor[3] = {1.0f, 100.0f, 100.0f};
  const int which = FXSELID(sel) - ID_HSV_HUE_TEXT;
  hsvatext[which]->setText(FX::FXStringVal(hsva[which] * factor[which], 1, false), false);
  return 1;
}

long FUColorSelector::onUpdCMYText(FX::FXObject*, FX::FXSelector sel, void*)
{
  const int which = FXSELID(sel) - ID_CMY_CYAN_TEXT;
  // Cyan, magenta and yellow are not stored; they are the complements of red, green and blue at
  // the same index. Red 204 is shown as cyan 51.
  cmytext[which]->setText(FX::FXStringVal(255 - 255 * rgba[which], 1, false), false);
  return 1;
}

long FUColorSelector::onCmdRGBText(FX::FXObject*, FX::FXSelector sel, void*)
{
  const int which = FXSELID(sel) - ID_RGB_RED_TEXT;
  // The order of these steps matters: store the channel, derive hsva, repack the well, and only
  // then report, because the report reads the well.
  rgba[which] = FX::FXFloatVal(rgbatext[which]->getText()) * ONE_255;
  hsvFromRgb_();
  updateWell();
  handle(this, FXSEL(FX::SEL_COMMAND, ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onCmdHSVText(FX::FXObject*, FX::FXSelector sel, void*)
{
  // The inverse of the factors in onUpdHSVText; the two tables must be changed together. An entry
  // of 25 for saturation is stored as 0.25.
  static const FX::FXfloat factor[3] = {1.0f, 0.01f, 0.01f};
  const int which = FXSELID(sel) - ID_HSV_HUE_TEXT;
  hsva[which] = FX::FXFloatVal(hsvatext[which]->getText()) * factor[which];
  rgbFromHsv_();
  updateWell();
  handle(this, FXSEL(FX::SEL_COMMAND, ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onCmdCMYText(FX::FXObject*, FX::FXSelector sel, void*)
{
  const int which = FXSELID(sel) - ID_CMY_CYAN_TEXT;
  // Undoes the complement: cyan 51 is 0.2, so red becomes 0.8. From there the edit is treated as
  // an RGB one.
  rgba[which] = 1.0f - FX::FXFloatVal(cmytext[which]->getText()) * ONE_255;
  hsvFromRgb_();
  updateWell();
  handle(this, FXSEL(FX::SEL_COMMAND, ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onUpdRGBSlider(FX::FXObject*, FX::FXSelector sel, void*)
{
  const int which = FXSELID(sel) - ID_RGB_RED_SLIDER;
  rgbaslider[which]->setValue(static_cast<FX::FXint>(255 * rgba[which]));
  return 1;
}

long FUColorSelector::onUpdHSVSlider(FX::FXObject*, FX::FXSelector sel, void*)
{
  // Scales to the slider ranges set in the constructor, so a value of 0.75 puts the slider at 750.
  static const FX::FXfloat factor[3] = {1.0f, 1000.0f, 1000.0f};
  const int which = FXSELID(sel) - ID_HSV_HUE_SLIDER;
  hsvaslider[which]->setValue(static_cast<FX::FXint>(hsva[which] * factor[which]));
  return 1;
}

long FUColorSelector::onUpdCMYSlider(FX::FXObject*, FX::FXSelector sel, void*)
{
  const int which = FXSELID(sel) - ID_CMY_CYAN_SLIDER;
  // The subtraction is done before the cast, so the fraction is cut from the complement and not
  // from the channel: red 0.5 gives 127.
  cmyslider[which]->setValue(static_cast<FX::FXint>(255 - 255 * rgba[which]));
  return 1;
}

long FUColorSelector::onCmdRGBSlider(FX::FXObject*, FX::FXSelector sel, void*)
{
  const int which = FXSELID(sel) - ID_RGB_RED_SLIDER;
  rgba[which] = rgbaslider[which]->getValue() * ONE_255;
  hsvFromRgb_();
  updateWell();
  handle(this, FXSEL(FXSELTYPE(sel), ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onCmdHSVSlider(FX::FXObject*, FX::FXSelector sel, void*)
{
  static const FX::FXfloat factor[3] = {1.0f, 0.001f, 0.001f};
  const int which = FXSELID(sel) - ID_HSV_HUE_SLIDER;
  // Only the moved component is read from its slider. The other two keep their float precision
  // instead of being rounded to slider steps.
  hsva[which] = hsvaslider[which]->getValue() * factor[which];
  rgbFromHsv_();
  updateWell();
  handle(this, FXSEL(FXSELTYPE(sel), ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onCmdCMYSlider(FX::FXObject*, FX::FXSelector sel, void*)
{
  const int which = FXSELID(sel) - ID_CMY_CYAN_SLIDER;
  rgba[which] = 1.0f - cmyslider[which]->getValue() * ONE_255;
  hsvFromRgb_();
  updateWell();
  handle(this, FXSEL(FXSELTYPE(sel), ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onCmdWell(FX::FXObject*, FX::FXSelector, void*)
{
  // The well already holds the colour, so there is nothing to convert here.
  handle(this, FXSEL(FX::SEL_COMMAND, ID_COLOR), UTILS::colorAsData(well->getRGBA()));
  return 1;
}

long FUColorSelector::onChgWell(FX::FXObject*, FX::FXSelector, void* ptr)
{
  // The colour arrives as message data. Only the floats are brought up to date here; the target
  // hears of the colour through onCmdWell.
  FX::FXColor color = colorOf(ptr);
  if (isOpaqueOnly())
    color |= FXRGBA(0, 0, 0, 255);
  rgba[0] = FXREDVAL(color) * ONE_255;
  rgba[1] = FXGREENVAL(color) * ONE_255;
  rgba[2] = FXBLUEVAL(color) * ONE_255;
  rgba[3] = FXALPHAVAL(color) * ONE_255;
  hsvFromRgb_();
  return 1;
}

long FUColorSelector::onCmdCustomWell(FX::FXObject*, FX::FXSelector sel, void* ptr)
{
  // ID_CUSTOM_LAST lies one past the 24 wells: it names no well.
  const int which = FXSELID(sel) - ID_CUSTOM_FIRST;
  // The message map sends the whole ID range here, so the index is checked before it is used on
  // wellname.
  if (which < 0 || which >= 24)
    return 1;
  FX::FXColor color = colorOf(ptr);
  // Saved before alpha is forced to 255, so opaque-only mode does not overwrite the transparency
  // of the stored custom colour.
  getApp()->reg().writeColorEntry(SETTINGS, wellname[which], color);
  if (isOpaqueOnly())
    color |= FXRGBA(0, 0, 0, 255);
  setRGBA(color);
  // Sent even if setRGBA found the colour unchanged, so choosing the same custom well again still
  // reaches the target.
  handle(this, FXSEL(FX::SEL_COMMAND, ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onChgCustomWell(FX::FXObject*, FX::FXSelector sel, void* ptr)
{
  const int which = FXSELID(sel) - ID_CUSTOM_FIRST;
  if (which < 0 || which >= 24)
    return 1;
  // Editing a custom well only stores its new colour; the panel's current colour stays until the
  // well is chosen through onCmdCustomWell.
  getApp()->reg().writeColorEntry(SETTINGS, wellname[which], colorOf(ptr));
  return 1;
}

long FUColorSelector::onCmdList(FX::FXObject*, FX::FXSelector, void* ptr)
{
  // The row number travels by value in the data pointer. It is read as signed so that a negative
  // row is rejected along with one past the end of the table.
  const FX::FXival index = reinterpret_cast<FX::FXival>(ptr);
  if (index < 0 || index >= static_cast<FX::FXival>(FX::fxnumcolornames))
    return 1;
  const FX::FXColor color = FX::fxcolornames[index].color;
  rgba[0] = FXREDVAL(color) * ONE_255;
  rgba[1] = FXGREENVAL(color) * ONE_255;
  rgba[2] = FXBLUEVAL(color) * ONE_255;
  rgba[3] = isOpaqueOnly() ? 1.0f : FXALPHAVAL(color) * ONE_255;
  hsvFromRgb_();
  updateWell();
  handle(this, FXSEL(FX::SEL_COMMAND, ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onCmdSetValue(FX::FXObject*, FX::FXSelector, void* ptr)
{
  // Makes the panel usable with FOX's generic ID_SETVALUE message. No ID_COLOR follows, so a
  // target that sets the value does not get it echoed back.
  setRGBA(colorOf(ptr));
  return 1;
}

long FUColorSelector::onCmdActivePane(FX::FXObject*, FX::FXSelector, void* ptr)
{
  // Stored at each tab change, for create() to reopen the same pane next time.
  getApp()->reg().writeIntEntry(SETTINGS, ACTIVE_PANE, static_cast<FX::FXint>(reinterpret_cast<FX::FXival>(ptr)));
  return 1;
}

long FUColorSelector::onCmdWheel(FX::FXObject*, FX::FXSelector sel, void*)
{
  // The wheel supplies only hue and saturation; the value stays what the bar or another pane last
  // set, unless the colour was fully transparent.
  hsva[0] = wheel->getHue();
  hsva[1] = wheel->getSat();
  // A transparent colour picked on the wheel becomes visible.
  if (rgba[3] == 0.0f || hsva[3] == 0.0f)
  {
    hsva[2] = 1.0f;
    hsva[3] = 1.0f;
    rgba[3] = 1.0f;
  }
  // Converts the colour channels alone, as alpha is already in step in both arrays.
  FX::fxhsv_to_rgb(rgba[0], rgba[1], rgba[2], hsva[0], hsva[1], hsva[2]);
  updateWell();
  handle(this, FXSEL(FXSELTYPE(sel), ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onUpdWheel(FX::FXObject*, FX::FXSelector, void*)
{
  // Pulls from hsva, so an edit made in another pane moves the wheel too.
  wheel->setHue(hsva[0]);
  wheel->setSat(hsva[1]);
  return 1;
}

long FUColorSelector::onCmdBar(FX::FXObject*, FX::FXSelector sel, void*)
{
  // All three components come from the bar; its hue and saturation were put there by onUpdBar, so
  // in effect a bar move changes the value.
  hsva[0] = bar->getHue();
  hsva[1] = bar->getSat();
  hsva[2] = bar->getVal();
  FX::fxhsv_to_rgb(rgba[0], rgba[1], rgba[2], hsva[0], hsva[1], hsva[2]);
  // A fully transparent colour is made opaque as on the wheel, but the value is left as chosen on
  // the bar and not raised to 1.
  if (rgba[3] == 0.0f || hsva[3] == 0.0f)
    rgba[3] = hsva[3] = 1.0f;
  updateWell();
  handle(this, FXSEL(FXSELTYPE(sel), ID_COLOR), nullptr);
  return 1;
}

long FUColorSelector::onUpdBar(FX::FXObject*, FX::FXSelector, void*)
{
  // The bar needs hue and saturation as well as its own value, because its shading is drawn for
  // the current hue and saturation.
  bar->setHue(hsva[0]);
  bar->setSat(hsva[1]);
  bar->setVal(hsva[2]);
  return 1;
}

long FUColorSelector::onCmdColorPick(FX::FXObject*, FX::FXSelector, void* ptr)
{
  const auto* point = static_cast<const FX::FXPoint*>(ptr);
  if (point == nullptr)
    return 1;
  // The picked point is in root window coordinates, so the pixel is read from the root window and
  // can lie anywhere on the screen, outside this application too. The device context is released
  // when the handler returns.
  FX::FXDCWindow dc(getRoot());
  setRGBA(dc.readPixel(point->x, point->y));
  handle(this, FXSEL(FX::SEL_COMMAND, ID_COLOR), nullptr);
  return 1;
}

// ---- Stream --------------------------------------------------------------------

void FUColorSelector::save(FX::FXStream& store) const
{
  // The stream holds no field names: load must read the same items in the same order and number,
  // so a change here needs the same change there and makes older streams unreadable.
  FX::FXPacker::save(store);
  store << panels << well << list << accept << cancel;
  store << dialmodeicon << rgbmodeicon << hsvmodeicon << cmymodeicon << txtmodeicon;
  store << wheel;
  for (auto* s : rgbaslider)
    store << s;
  for (auto* s : hsvaslider)
    store << s;
  for (auto* s : cmyslider)
    store << s;
  for (auto* t : rgbatext)
    store << t;
  for (auto* t : hsvatext)
    store << t;
  for (auto* t : cmytext)
    store << t;
  for (auto* w : colorwells)
    store << w;
  // The floats are written as they are, in addition to the well, so fractions and a hue that 8-bit
  // RGB cannot express survive.
  store.save(rgba, 4);
  store.save(hsva, 4);
}

void FUColorSelector::load(FX::FXStream& store)
{
  // Mirrors save step by step, starting with the base class.
  FX::FXPacker::load(store);
  store >> panels >> well >> list >> accept >> cancel;
  store >> dialmodeicon >> rgbmodeicon >> hsvmodeicon >> cmymodeicon >> txtmodeicon;
  store >> wheel;
  // The loop variable is a reference to the pointer, so the loaded widget lands in the member
  // array and not in a copy.
  for (auto*& s : rgbaslider)
    store >> s;
  for (auto*& s : hsvaslider)
    store >> s;
  for (auto*& s : cmyslider)
    store >> s;
  for (auto*& t : rgbatext)
    store >> t;
  for (auto*& t : hsvatext)
    store >> t;
  for (auto*& t : cmytext)
    store >> t;
  for (auto*& w : colorwells)
    store >> w;
  store.load(rgba, 4);
  store.load(hsva, 4);
}
