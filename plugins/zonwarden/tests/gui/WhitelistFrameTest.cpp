// The Whitelist page: entries built for the selected zones from platform names or a
// category filter, updated and removed; the platform pick through the host's mouse.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fox-1.6/fxkeys.h>

#include "core/String.h"
#include "foxwidgets/FUListBox.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/CategoryFilterWhitelist.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/WhitelistFrame.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "plugins/zonwarden/tests/gui/ZonwardenGuiSupport.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/FilterFrame.h"
#include "pluginutils/Manager.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/gui/GuiFamily.h"

// Last: Xlib's macros clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
using GeoAlerts::WhitelistFrame;
using Rows = std::vector<std::string>;

class WhitelistFrameTest : public zwGui::GuiTest
{
protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    seven_ = platform("Seven", 10, 20);
    harbor_ = zone("Harbor", 10, 20);
    reef_ = zone("Reef", 11, 20);
    bay_ = zone("Bay", 12, 20);
    start();
    page_ = new WhitelistFrame(*facade().filterManager(), *facade().whitelist(), *facade().categoryManager(), parent(),
                               FX::LAYOUT_FILL);
    show();
  }
  void typeName(const char* name)
  {
    page_->nameField()->setText(name);
    page_->handle(nullptr, FXSEL(FX::SEL_COMMAND, WhitelistFrame::ID_ADD_PLATFORM), nullptr);
  }
  // Is the page's button with that id enabled after FOX's update pass?
  bool enabled(FX::FXuint id)
  {
    foxtest::app()->forceRefresh();
    FX::FXButton* button = zwGui::child<FX::FXButton>(page_, id);
    EXPECT_NE(button, nullptr) << id;
    return button != nullptr && button->isEnabled();
  }
  void command(FX::FXuint id) { page_->handle(zwGui::child<FX::FXButton>(page_, id), FXSEL(FX::SEL_COMMAND, id), nullptr); }
  void selectEntries(std::vector<FX::FXint> rows)
  {
    FX::FXIconList* list = page_->entryList();
    list->killSelection(FALSE);
    for (FX::FXint r : rows)
      list->selectItem(r, FALSE);
    list->setCurrentItem(rows.empty() ? -1 : rows.front(), FALSE);
    page_->handle(list, FXSEL(FX::SEL_SELECTED, WhitelistFrame::ID_WHITELIST), nullptr);
  }
  korvStandin::WidgetModel& widgets() { return host().family<korvStandin::GuiFamily>()->widgets(); }

  unsigned long seven_ = 0;
  UTILS::GeoFilter* harbor_ = nullptr;
  UTILS::GeoFilter* reef_ = nullptr;
  UTILS::GeoFilter* bay_ = nullptr;
  WhitelistFrame* page_ = nullptr;
};

TEST_F(WhitelistFrameTest, AddMakesOneEntryPerSelectedZone)
{
  EXPECT_FALSE(enabled(WhitelistFrame::ID_ADD)) << "no zone selected";
  for (FX::FXint i = 0; i < 3; ++i)
    page_->zoneList()->selectItem(i, FALSE);
  EXPECT_FALSE(enabled(WhitelistFrame::ID_ADD)) << "no names";
  typeName("Alpha");
  typeName("Bravo");
  typeName("Alpha");  // listed already
  EXPECT_EQ(page_->nameList()->getNumItems(), 2);
  page_->nameField()->setText("Bravo");
  EXPECT_FALSE(enabled(WhitelistFrame::ID_ADD_PLATFORM));
  page_->nameField()->setText("");
  EXPECT_TRUE(enabled(WhitelistFrame::ID_ADD));
  command(WhitelistFrame::ID_ADD);
  EXPECT_EQ(whitelists(), (Rows{"Harbor\tAlpha, Bravo", "Reef\tAlpha, Bravo", "Bay\tAlpha, Bravo"}));
  EXPECT_EQ(page_->entryList()->getNumItems(), 3);
}

TEST_F(WhitelistFrameTest, UpdateNeedsOneRowOfTheShownKindAndKeepsTheZone)
{
  page_->zoneList()->selectItem(1, FALSE);
  typeName("Alpha");
  command(WhitelistFrame::ID_ADD);
  page_->typeBox()->setCurrentItem(WhitelistFrame::KIND_CATEGORIES);
  page_->handle(page_->typeBox(), FXSEL(FX::SEL_COMMAND, WhitelistFrame::ID_TYPE), nullptr);
  command(WhitelistFrame::ID_ADD);
  ASSERT_EQ(page_->entryList()->getNumItems(), 2);

  selectEntries({0, 1});
  EXPECT_FALSE(enabled(WhitelistFrame::ID_UPDATE)) << "two rows";
  EXPECT_TRUE(enabled(WhitelistFrame::ID_REMOVE));
  selectEntries({0});
  EXPECT_FALSE(enabled(WhitelistFrame::ID_UPDATE)) << "names entry, category page";

  // Double click: the names entry fills the platform page.
  page_->handle(page_->entryList(), FXSEL(FX::SEL_DOUBLECLICKED, WhitelistFrame::ID_WHITELIST),
                reinterpret_cast<void*>(0));
  EXPECT_EQ(page_->editors()->getCurrent(), WhitelistFrame::KIND_PLATFORMS);
  EXPECT_EQ(page_->typeBox()->getCurrentItem(), WhitelistFrame::KIND_PLATFORMS);
  EXPECT_EQ(page_->nameList()->getNumItems(), 1);
  EXPECT_EQ(page_->zoneList()->getCurrentItem(), 1);
  EXPECT_TRUE(enabled(WhitelistFrame::ID_UPDATE));

  // Update with another zone current keeps the entry's own zone.
  page_->zoneList()->setCurrentItem(2, FALSE);
  typeName("Charlie");
  command(WhitelistFrame::ID_UPDATE);
  EXPECT_EQ(whitelists()[0], "Reef\tAlpha, Charlie");

  // Double click on the category entry shows its filter.
  page_->handle(page_->entryList(), FXSEL(FX::SEL_DOUBLECLICKED, WhitelistFrame::ID_WHITELIST),
                reinterpret_cast<void*>(1));
  EXPECT_EQ(page_->editors()->getCurrent(), WhitelistFrame::KIND_CATEGORIES);
  ASSERT_NE(page_->filterFrame()->filter(), nullptr);

  selectEntries({0, 1});
  command(WhitelistFrame::ID_REMOVE);
  EXPECT_TRUE(whitelists().empty());
  EXPECT_EQ(page_->entryList()->getNumItems(), 0);
}

TEST_F(WhitelistFrameTest, APickAddsThePlatformUnderTheCursor)
{
  alignas(8) unsigned char eventBytes[64] = {};
  const auto& event = *reinterpret_cast<const PIGUI::PIMouseEvent*>(eventBytes);
  const auto press = static_cast<PIGUI::PIMouseEventType_t>(0);
  EXPECT_EQ(page_->handleMouseEvent(press, event), 0) << "no pick armed";
  EXPECT_TRUE(enabled(WhitelistFrame::ID_PICK_PLATFORM));
  command(WhitelistFrame::ID_PICK_PLATFORM);
  EXPECT_TRUE(page_->picking());
  EXPECT_EQ(widgets().mouseGrabs(), 1);

  auto& user = host().family<korvStandin::DisplayFamily>()->user();
  user.entityUnderCursor = seven_;
  EXPECT_EQ(page_->handleMouseEvent(press, event), 1);
  EXPECT_EQ(page_->nameList()->getNumItems(), 1);
  EXPECT_EQ(std::string(page_->nameList()->getItemText(0).text()), "Seven");
  user.entityUnderCursor = 0;
  EXPECT_EQ(page_->handleMouseEvent(press, event), 1) << "empty ground: consumed, nothing added";
  EXPECT_EQ(page_->nameList()->getNumItems(), 1);

  command(WhitelistFrame::ID_PICK_PLATFORM);
  EXPECT_FALSE(page_->picking());
  EXPECT_EQ(widgets().mouseGrabs(), 0);
  command(WhitelistFrame::ID_PICK_PLATFORM);
  page_->releaseMouse();
  EXPECT_FALSE(page_->picking());
  EXPECT_EQ(widgets().mouseGrabs(), 0);
}

TEST_F(WhitelistFrameTest, ThePickNeedsAScenario)
{
  host().family<korvStandin::DataFamily>()->scenario().clear();
  EXPECT_FALSE(enabled(WhitelistFrame::ID_PICK_PLATFORM));
}

TEST_F(WhitelistFrameTest, TheListsFollowTheZonesAndTheGroup)
{
  facade().whitelist()->addEntry(std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Alpha", reef_));
  auto* renamed = new UTILS::GeoFilterCircleImpl("Atoll");
  renamed->setOrigin(11 * zwGui::DEG, 20 * zwGui::DEG, 0);
  renamed->setRadius(500);
  ASSERT_EQ(facade().filterManager()->replaceFilter(reef_, renamed), 0);
  EXPECT_EQ(std::string(page_->zoneList()->getItemText(1).text()), "Atoll");
  EXPECT_EQ(std::string(page_->entryList()->getItemText(0).text()), "Atoll\tAlpha");
  facade().filterManager()->removeFilter(renamed);
  EXPECT_EQ(page_->zoneList()->getNumItems(), 2);
  EXPECT_EQ(page_->entryList()->getNumItems(), 0);
  for (int i = 0; i < 12; ++i)
    zone("Z" + std::to_string(i), 20 + i, 20);
  EXPECT_EQ(page_->zoneList()->getNumVisible(), WhitelistFrame::MAX_ZONE_ROWS);
}
}

namespace
{
// A click at (x, y) of the window, as FOX hands it on.
void clickAt(FX::FXWindow* window, FX::FXint x, FX::FXint y)
{
  FX::FXEvent press = foxtest::buttonEvent(FX::SEL_LEFTBUTTONPRESS, x, y);
  window->handle(window, FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &press);
  FX::FXEvent release = foxtest::buttonEvent(FX::SEL_LEFTBUTTONRELEASE, x, y);
  window->handle(window, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release);
}

void typeInto(FX::FXTextField* field, const std::string& text)
{
  for (char c : text)
  {
    const char key[2] = {c, '\0'};
    FX::FXEvent press = foxtest::keyEvent(FX::SEL_KEYPRESS, static_cast<unsigned char>(c), 0, key);
    field->handle(field, FXSEL(FX::SEL_KEYPRESS, 0), &press);
  }
}

// The buttons follow each click and each key at once, not at the toolkit's next
// update pass (which a host may run late): a person who picked a zone and typed a
// name can press Add.
// The names' Add and Remove buttons follow the names listed and the rows selected
// however they change: the list counts them as they change rather than going over
// every row at each of FOX's update passes (an entry may hold every platform's name).
TEST_F(WhitelistFrameTest, TheNameButtonsFollowTheNamesAndTheirSelection)
{
  FX::FXList* list = page_->nameList();
  const auto typed = [this](const char* name) {
    page_->nameField()->setText(name);
    return enabled(WhitelistFrame::ID_ADD_PLATFORM);
  };
  struct Step
  {
    const char* what;
    std::function<void()> act;
    bool removable;                      // Remove enabled
    std::vector<std::string> listed;     // typed, Add is grey
    std::vector<std::string> notListed;  // typed, Add is enabled
  };
  const std::vector<Step> steps = {
      {"two names", [&] { typeName("Alpha"); typeName("Bravo"); }, false, {"Alpha", "Bravo"}, {"Charlie", "alpha"}},
      {"a name listed twice stays once", [&] { typeName("Bravo"); }, false, {"Bravo"}, {}},
      {"a row selected", [&] { list->selectItem(1); }, true, {"Bravo"}, {}},
      {"Remove", [&] { command(WhitelistFrame::ID_REMOVE_PLATFORM); }, false, {"Alpha"}, {"Bravo"}},
      {"every row selected, then none",
       [&] {
         typeName("Bravo");
         list->selectItem(0);
         list->selectItem(1);
         list->killSelection();
       },
       false, {"Alpha", "Bravo"}, {}},
      {"a row toggled on", [&] { list->toggleItem(0); }, true, {}, {}},
      {"a row's text changed", [&] { list->setItemText(0, "Delta"); }, true, {"Delta", "Bravo"}, {"Alpha"}},
      {"a selected row removed by FOX", [&] { list->removeItem(0); }, false, {"Bravo"}, {"Delta"}},
      {"a row handed over, selected",
       [&] {
         list->appendItem(new FX::FXListItem("Zulu"));
         list->selectItem(list->getNumItems() - 1);
       },
       true, {"Zulu", "Bravo"}, {"Delta"}},
      {"every row cleared", [&] { list->clearItems(); }, false, {}, {"Zulu", "Bravo"}},
  };
  for (const Step& step : steps)
  {
    SCOPED_TRACE(step.what);
    page_->nameField()->setText("");
    step.act();
    EXPECT_EQ(step.removable, enabled(WhitelistFrame::ID_REMOVE_PLATFORM));
    for (const std::string& name : step.listed)
      EXPECT_FALSE(typed(name.c_str())) << name;
    for (const std::string& name : step.notListed)
      EXPECT_TRUE(typed(name.c_str())) << name;
  }
}

TEST_F(WhitelistFrameTest, TheButtonsFollowEachChangeAtOnce)
{
  foxtest::app()->forceRefresh();
  FX::FXButton* addName = zwGui::child<FX::FXButton>(page_, WhitelistFrame::ID_ADD_PLATFORM);
  FX::FXButton* add = zwGui::child<FX::FXButton>(page_, WhitelistFrame::ID_ADD);
  ASSERT_NE(addName, nullptr);
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(addName->isEnabled());
  EXPECT_FALSE(add->isEnabled());

  // A click on the first zone's row.
  FX::FXList* zones = page_->zoneList();
  FX::FXint y = 0;
  while (y < zones->getHeight() && zones->getItemAt(4, y) != 0)
    ++y;
  ASSERT_LT(y, zones->getHeight());
  clickAt(zones, 4, y);
  ASSERT_TRUE(zones->isItemSelected(0));
  EXPECT_FALSE(add->isEnabled()) << "no name yet";

  typeInto(page_->nameField(), "Al");
  EXPECT_TRUE(addName->isEnabled());
  EXPECT_TRUE(add->isEnabled()) << "the name typed is enough";
  // Return lists the name.
  FX::FXEvent enter = foxtest::keyEvent(FX::SEL_KEYPRESS, FX::KEY_Return, 0, "\r");
  page_->nameField()->handle(page_->nameField(), FXSEL(FX::SEL_KEYPRESS, 0), &enter);
  ASSERT_EQ(page_->nameList()->getNumItems(), 1);
  EXPECT_EQ(std::string(page_->nameList()->getItemText(0).text()), "Al");
  EXPECT_EQ(std::string(page_->nameField()->getText().text()), "");
  EXPECT_FALSE(addName->isEnabled());
  typeInto(page_->nameField(), "Al");
  EXPECT_FALSE(addName->isEnabled()) << "listed already";

  // Add takes the name typed along.
  page_->nameField()->setText("");
  typeInto(page_->nameField(), " Bravo ");
  foxtest::press(add);
  EXPECT_EQ(whitelists(), (Rows{"Harbor\tAl, Bravo"}));
  EXPECT_FALSE(addName->isEnabled());

  // Unselected again: Add goes grey at once.
  clickAt(zones, 4, y);
  ASSERT_FALSE(zones->isItemSelected(0));
  EXPECT_FALSE(add->isEnabled());
}
}

namespace
{
// The pixels inside a button's frame (its icon's place) that are not its background,
// read back from the X server: what a person sees of its glyph.
int glyphPixels(FX::FXButton* button)
{
  auto* display = static_cast<Display*>(foxtest::app()->getDisplay());
  const int w = button->getWidth();
  const int h = button->getHeight();
  XImage* image = XGetImage(display, static_cast<Window>(button->id()), 0, 0, w, h, AllPlanes, ZPixmap);
  if (image == nullptr)
    return -1;
  const FX::FXColor back = button->getBackColor();
  const unsigned long background = (FXREDVAL(back) << 16) | (FXGREENVAL(back) << 8) | FXBLUEVAL(back);
  int glyph = 0;
  for (int y = 3; y < h - 3; ++y)
    for (int x = 3; x < w - 3; ++x)
      glyph += (XGetPixel(image, x, y) & 0xFFFFFF) != background ? 1 : 0;
  XDestroyImage(image);
  return glyph;
}

// The buttons that add and remove a platform name show their glyphs, greyed while they
// cannot be pressed: FOX etches a disabled icon from its pixels darker than the icon's
// average, and icons whose transparent pixels were black drew blank squares.
TEST_F(WhitelistFrameTest, TheAddAndRemoveButtonsShowTheirGlyphsGreyedOrNot)
{
  FX::FXButton* add = zwGui::child<FX::FXButton>(page_, WhitelistFrame::ID_ADD_PLATFORM);
  FX::FXButton* remove = zwGui::child<FX::FXButton>(page_, WhitelistFrame::ID_REMOVE_PLATFORM);
  ASSERT_NE(add, nullptr);
  ASSERT_NE(remove, nullptr);
  ASSERT_FALSE(enabled(WhitelistFrame::ID_ADD_PLATFORM));
  ASSERT_FALSE(enabled(WhitelistFrame::ID_REMOVE_PLATFORM));
  // The add icon's cross and the remove icon's bar, greyed: a dozen pixels and more.
  const auto drawn = [&](FX::FXButton* button) {
    return foxtest::pumpUntil([&] {
      button->update();
      foxtest::pump();
      return glyphPixels(button) >= 12;
    }, 10000);
  };
  EXPECT_TRUE(drawn(add)) << glyphPixels(add);
  EXPECT_TRUE(drawn(remove)) << glyphPixels(remove);
  page_->nameField()->setText("Alpha");
  page_->handle(page_->nameField(), FXSEL(FX::SEL_CHANGED, WhitelistFrame::ID_NAME_FIELD), nullptr);
  foxtest::app()->forceRefresh();
  if (add->isEnabled())
    EXPECT_TRUE(drawn(add)) << "enabled: " << glyphPixels(add);
}

// A whitelist of thousands of names is one row of bounded text: the count of its names
// first, where the List column shows it, then its first names and a count of the
// others (a row is painted in one piece).
TEST_F(WhitelistFrameTest, AnEntryOfManyNamesShowsTheFirstAndACount)
{
  std::vector<std::string> names;
  for (int i = 0; i < 20000; ++i)
    names.push_back("Boat " + std::to_string(i));
  facade().whitelist()->addEntry(std::make_shared<GeoAlerts::PlatformNamesWhitelist>(names, harbor_));
  facade().whitelist()->addEntry(std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Alpha", reef_));
  const Rows shown = rows(page_->entryList());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "Reef\tAlpha");
  const std::string& row = shown[0];
  EXPECT_LE(row.size(), 460u);
  const std::string head = "Harbor\t20,000 names: Boat 0, Boat 1,";
  ASSERT_EQ(row.compare(0, head.size(), head), 0) << row;
  // The count is seen: its text is narrower than the List column.
  FXIconList* list = page_->entryList();
  EXPECT_LT(list->getFont()->getTextWidth(FXString("20,000 names:")) + 8, list->getHeaderSize(1));
  const std::size_t count = row.rfind(", ... and ");
  ASSERT_NE(count, std::string::npos) << row;
  // The names listed: one more than the separators ", " before the count.
  std::size_t listed = 1;
  for (std::size_t at = row.find(", "); at < count; at = row.find(", ", at + 2))
    ++listed;
  EXPECT_EQ(row.substr(count), ", ... and " + korvCore::groupedCount(20000 - listed) + " more");
  const std::string last = "Boat " + std::to_string(listed - 1);
  EXPECT_EQ(row.substr(count - last.size(), last.size()), last) << row;
}
}
