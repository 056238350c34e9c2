/*
 * Drives a colour selector through its message handlers and text fields, then checks the colour it
 * holds, the controls that show it and the messages its target gets. The fixture builds a selector
 * on a shown stage for each test and empties the registry's SETTINGS section before and after,
 * since custom wells are stored there. Handler calls act at once, but tests that look at text
 * fields, sliders or visibility call refresh() first so that the GUI update has run.
 */
#include <fox-1.6/fxkeys.h>

#include "foxwidgets/FUColorSelector.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace FX
{
// Repeats the layout of FOX's own colour table so that its length can be read below. The linker
// doesn't compare struct layouts, so the fields must match the library's in type and order.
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
using foxtest::app;
using foxtest::Recorder;
using foxtest::Stage;

// 78 - 54 gives 24 wells, with indexes 0 to 23; the last id is one past them, as a test below
// relies on.
static_assert(FUColorSelector::ID_CUSTOM_FIRST == 54 && FUColorSelector::ID_CUSTOM_LAST == 78, "custom well ids");
static_assert(FUColorSelector::ID_RGB_RED_SLIDER == 79 && FUColorSelector::ID_COLORPICK == 106 &&
                  FUColorSelector::ID_LAST == 107,
              "selector ids");

// Reaches the selector's controls as a user's clicks and keys do.
struct Selector : public FUColorSelector
{
  using FUColorSelector::FUColorSelector;
  FX::FXTextField* rgbText(int i) const { return rgbatext[i]; }
  FX::FXSlider* rgbSlider(int i) const { return rgbaslider[i]; }
  FX::FXTextField* hex() const { return hexText; }
  FX::FXColorWell* custom(int i) const { return colorwells[i]; }
  FX::FXList* names() const { return list; }
  // pane picks RGB, HSV or CMY and column picks label, text field or slider, each from 0 to 2.
  FX::FXWindow* alphaControls(int pane, int column) const
  {
    FX::FXWindow* controls[3][3] = {{nullptr, rgbatext[3], rgbaslider[3]},
                                    {nullptr, hsvatext[3], hsvaslider[3]},
                                    {nullptr, cmytext[3], cmyslider[3]}};
    // The label has no member of its own and is found as the sibling just before the RGB alpha
    // field, so this depends on the order in which the selector creates them. The same label is
    // returned for every pane, and the null entries of the table are never reached.
    if (column == 0)
      return rgbatext[3]->getPrev();
    return controls[pane][column];
  }
  // Components run from 0 to 1, not 0 to 255, with alpha at index 3 here and in hsv().
  FX::FXfloat component(int i) const { return rgba[i]; }
  FX::FXfloat hsv(int i) const { return hsva[i]; }
};

// setText alone doesn't notify the field's target; the Return key press makes the field send its
// command, as when a user finishes typing.
void type(FX::FXTextField* field, const char* text)
{
  field->setText(text);
  FX::FXEvent enter = foxtest::keyEvent(FX::SEL_KEYPRESS, FX::KEY_Return, 0, "\r");
  field->handle(field, FXSEL(FX::SEL_KEYPRESS, 0), &enter);
}

class ColorSelector : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Has to come before the selector is created, because create() reads the wells back from this
    // section and would pick up colours left by another test.
    app()->reg().deleteSection("SETTINGS");
    // The parent window owns the selector, so the fixture never deletes it. The 17 is the message
    // id the target should see.
    selector_ = new Selector(stage_.window(), &target_, 17, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    stage_.show();
  }
  void TearDown() override { app()->reg().deleteSection("SETTINGS"); }
  // Makes the widgets ask for their current values, then lets the pending events run.
  void refresh()
  {
    app()->forceRefresh();
    foxtest::pump();
  }

  Stage stage_{600, 400};
  Recorder target_;
  Selector* selector_ = nullptr;
};

// Follows one typed value through the selector: 128 becomes the component 128/255, the packed
// colour, the hex text and, after a refresh, the field and slider.
TEST_F(ColorSelector, TypingRedUpdatesTheWellTheFieldAndTheHexDisplay)
{
  EXPECT_STREQ(selector_->hex()->getText().text(), "0xFF000000") << "opaque black at first";
  type(selector_->rgbText(0), "128");
  EXPECT_FLOAT_EQ(selector_->component(0), 128.0f / 255.0f);
  EXPECT_EQ(selector_->getRGBA(), FXRGBA(128, 0, 0, 255));
  EXPECT_STREQ(selector_->hex()->getText().text(), "0xFF000080");
  refresh();
  EXPECT_STREQ(selector_->rgbText(0)->getText().text(), "128.0");
  EXPECT_EQ(selector_->rgbSlider(0)->getValue(), 128);
  std::vector<foxtest::Recorder::Message> commands;
  for (const auto& m : target_.messages)
    if (m.type == FX::SEL_COMMAND)
      commands.push_back(m);
  // Exactly one command may reach the target, so updating the other controls must not send further
  // ones. The colour itself travels packed in the data pointer.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, 17u);
  EXPECT_EQ(reinterpret_cast<FX::FXuval>(commands[0].data), FXRGBA(128, 0, 0, 255));

  // 0.999 of a component is stored as 254 (truncation).
  type(selector_->rgbText(1), "254.745");
  // 254.745 / 255 is 0.999, and 0.999 * 255 cut to a whole number is 254, where rounding would
  // give 255.
  EXPECT_EQ(FXGREENVAL(selector_->getRGBA()), 254);
}

TEST_F(ColorSelector, HexDisplayReadsAlphaBlueGreenRed)
{
  selector_->setRGBA(FXRGBA(0, 0, 255, 128));
  EXPECT_STREQ(selector_->hex()->getText().text(), "0x80FF0000");
  selector_->setRGBA(FXRGBA(255, 0, 0, 255));
  EXPECT_STREQ(selector_->hex()->getText().text(), "0xFF0000FF");
  // Four different bytes show the place of each component, and 0x0c and 0x0d show that leading
  // zeros are kept.
  selector_->setRGBA(FXRGBA(0x12, 0xab, 0x0c, 0x0d));
  EXPECT_STREQ(selector_->hex()->getText().text(), "0x0D0CAB12");
  // Setting the colour already held must send nothing; clearing first drops whatever the calls
  // above may have sent.
  target_.clear();
  const FX::FXColor before = selector_->getRGBA();
  selector_->setRGBA(before);
  EXPECT_TRUE(target_.messages.empty());
  EXPECT_EQ(selector_->getRGBA(), before);
}

TEST_F(ColorSelector, CustomWellsAreRememberedAndTheOnePastTheLastNamesNone)
{
  const FX::FXColor chosen = FXRGBA(10, 20, 30, 255);
  // Acts as if well 5 had sent its command, with the colour packed in the data pointer.
  selector_->handle(selector_->custom(5), FXSEL(FX::SEL_COMMAND, FUColorSelector::ID_CUSTOM_FIRST + 5),
                    reinterpret_cast<void*>(static_cast<FX::FXuval>(chosen)));
  // The key ends in a letter counted from the well's index: 0 is a, so 5 is f.
  EXPECT_EQ(app()->reg().readColorEntry("SETTINGS", "wellf", 0), chosen);
  EXPECT_EQ(selector_->getRGBA(), chosen);

  // A second selector shares only the registry with the first, so the colour it shows in well 5
  // must have come from there.
  Stage other;
  auto* again = new Selector(other.window());
  other.show();
  EXPECT_EQ(again->custom(5)->getRGBA(), chosen) << "read back at create()";
  EXPECT_EQ(again->custom(0)->getRGBA(), 0xffffffffu) << "the built-in colour of the others";

  // ID_CUSTOM_LAST (78) lies one past the wells: nothing happens, nothing is written.
  const FX::FXColor current = selector_->getRGBA();
  target_.clear();
  // The number of entries is compared afterwards, so a stray write under a new key would show up
  // whatever the key is called.
  const FX::FXint entries = app()->reg().find("SETTINGS") != nullptr ? app()->reg().find("SETTINGS")->no() : 0;
  selector_->handle(nullptr, FXSEL(FX::SEL_COMMAND, FUColorSelector::ID_CUSTOM_LAST),
                    reinterpret_cast<void*>(static_cast<FX::FXuval>(FXRGBA(1, 2, 3, 4))));
  selector_->handle(nullptr, FXSEL(FX::SEL_CHANGED, FUColorSelector::ID_CUSTOM_LAST),
                    reinterpret_cast<void*>(static_cast<FX::FXuval>(FXRGBA(1, 2, 3, 4))));
  EXPECT_EQ(selector_->getRGBA(), current);
  EXPECT_TRUE(target_.messages.empty());
  EXPECT_EQ(app()->reg().find("SETTINGS")->no(), entries);
}

TEST_F(ColorSelector, AWheelPickMakesATransparentColourVisible)
{
  // The colour starts with alpha 0 and a value of 120/255, about 0.47; the pick must raise both to
  // 1.
  selector_->setRGBA(FXRGBA(40, 80, 120, 0));
  selector_->handle(nullptr, FXSEL(FX::SEL_COMMAND, FUColorSelector::ID_DIAL_WHEEL), nullptr);
  EXPECT_FLOAT_EQ(selector_->hsv(2), 1.0f);
  EXPECT_FLOAT_EQ(selector_->hsv(3), 1.0f);
  EXPECT_EQ(FXALPHAVAL(selector_->getRGBA()), 255);

  // An opaque colour keeps its value.
  selector_->setRGBA(FXRGBA(0, 0, 100, 255));
  // The value is 100/255, about 0.39. Comparing with the number read before the pick shows that an
  // opaque colour isn't brightened.
  const FX::FXfloat value = selector_->hsv(2);
  selector_->handle(nullptr, FXSEL(FX::SEL_COMMAND, FUColorSelector::ID_DIAL_WHEEL), nullptr);
  EXPECT_FLOAT_EQ(selector_->hsv(2), value);
}

TEST_F(ColorSelector, OpaqueOnlyHidesEveryAlphaControlAndMakesTheColourOpaque)
{
  selector_->setRGBA(FXRGBA(1, 2, 3, 100));
  refresh();
  // shown() reports a widget's own flag, so controls on panes that aren't in front can be checked
  // too. Column 0, the label, is left out here.
  for (int pane = 0; pane < 3; ++pane)
    for (int column = 1; column < 3; ++column)
      EXPECT_TRUE(selector_->alphaControls(pane, column)->shown()) << pane << "," << column;
  selector_->setOpaqueOnly(true);
  EXPECT_EQ(FXALPHAVAL(selector_->getRGBA()), 255);
  refresh();
  for (int pane = 0; pane < 3; ++pane)
    for (int column = 0; column < 3; ++column)
    {
      FX::FXWindow* control = selector_->alphaControls(pane, column);
      if (control != nullptr)
      {
        EXPECT_FALSE(control->shown()) << pane << "," << column;
      }
    }
  EXPECT_FALSE(selector_->alphaControls(0, 0)->shown()) << "the alpha label";
}

// Selects each list entry by sending its index as data. The expected colour is looked up by the
// entry's text, not its position, so the list may be in another order than FOX's table.
TEST_F(ColorSelector, TheByNameListHoldsFoxsNamedColours)
{
  ASSERT_EQ(selector_->names()->getNumItems(), static_cast<FX::FXint>(FX::fxnumcolornames));
  for (FX::FXint i = 0; i < selector_->names()->getNumItems(); ++i)
  {
    const FX::FXString name = selector_->names()->getItemText(i);
    selector_->handle(selector_->names(), FXSEL(FX::SEL_COMMAND, FUColorSelector::ID_COLOR_LIST),
                      reinterpret_cast<void*>(static_cast<FX::FXival>(i)));
    EXPECT_EQ(selector_->getRGBA(), FX::fxcolorfromname(name.text())) << name.text();
  }
}

TEST_F(ColorSelector, TheIconsDecodeAtTheirSizes)
{
  // This stage is never shown, so the icons must have their sizes as soon as the selector is
  // constructed.
  Stage other;
  auto* fresh = new Selector(other.window());
  (void)fresh;
  // The eye-dropper sits on the picker; the pane icons on the tab items.
  FX::FXWindow* picker = foxtest::findChild(other.window(), FXMETACLASS(FX::FXPicker));
  ASSERT_NE(picker, nullptr);
  // FXPicker and FXTabItem both derive from FXLabel, which makes this cast and the one in the loop
  // valid.
  FX::FXIcon* eye = static_cast<FX::FXLabel*>(picker)->getIcon();
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(eye->getWidth(), 32);
  EXPECT_EQ(eye->getHeight(), 32);
  int tabs = 0;
  for (FX::FXWindow* w = foxtest::findChild(other.window(), FXMETACLASS(FX::FXTabItem)); w != nullptr; w = w->getNext())
  {
    // In a tab book the tab items and their panes are siblings, so the walk has to step over the
    // panes.
    if (!w->isMemberOf(FXMETACLASS(FX::FXTabItem)))
      continue;
    FX::FXIcon* icon = static_cast<FX::FXLabel*>(w)->getIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getWidth(), 40);
    EXPECT_EQ(icon->getHeight(), 20);
    ++tabs;
  }
  // Without this count the loop would pass even if no tab item were found.
  EXPECT_EQ(tabs, 5);
}
}
