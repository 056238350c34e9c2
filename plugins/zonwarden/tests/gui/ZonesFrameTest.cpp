// The Zones page: the zone editing frame with "Auto-Whitelist on Draw", and the gate
// that lets mouse events through only inside the display host.

#include "foxwidgets/FUCheckIconList.h"
#include "framework/display/PIKorvidApplication.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "plugins/zonwarden/ZonesFrame.h"
#include "plugins/zonwarden/tests/gui/ZonwardenGuiSupport.h"
#include "standin/host/Host.h"

namespace
{
using Rows = std::vector<std::string>;
using GeoAlerts::ZonesFrame;

// Fixture for the Zones page over four platforms, whose places decide which of them a circle
// catches. The page isn't built in SetUp: a test calls build() itself, so it can place zones first
// or use the page's static functions without one. page_ stays null until then.
class ZonesFrameTest : public zwGui::GuiTest
{
protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    platform("A", 10, 20);
    // 0.001 degree of latitude is about 111 m, so B lies inside a 500 m circle centred on A but
    // outside one of 100 m. C, a whole degree away, is about 111 km off and in neither.
    platform("B", 10.001, 20);
    platform("C", 11, 20);
    platform("D", 0, 0, false);  // no point yet
  }
  void build()
  {
    // The engine comes first: facade() dereferences a pointer that is null until start() has run.
    start();
    page_ = new ZonesFrame(facade().whitelist(), facade().filterManager(), parent(), 0);
    show();
  }
  // Fills a field as a user would. setText alone notifies nobody, so the page is sent the two
  // messages of a real edit: SEL_CHANGED for the typing and SEL_COMMAND for the Return. A failed
  // ASSERT here leaves only this helper, and the calling test runs on.
  void type(FX::FXuint id, const char* text)
  {
    auto* field = zwGui::child<FX::FXTextField>(page_, id);
    ASSERT_NE(field, nullptr) << id;
    field->setText(text);
    page_->handle(field, FXSEL(FX::SEL_CHANGED, id), const_cast<char*>(text));
    page_->handle(field, FXSEL(FX::SEL_COMMAND, id), const_cast<char*>(text));
  }
  void press(FX::FXuint id)
  {
    auto* button = zwGui::child<FX::FXButton>(page_, id);
    ASSERT_NE(button, nullptr) << id;
    // The message goes straight to the page, so a disabled button would not stop it; these tests
    // check what the command does, not whether the button is grey.
    page_->handle(button, FXSEL(FX::SEL_COMMAND, id), nullptr);
  }
  // A circle through the inputs (degrees, metres) and Add.
  void addCircle(const char* name, const char* lat, const char* radius)
  {
    type(FUGeoFilterFrame::ID_NAME, name);
    type(FUGeoFilterFrame::ID_CIRCLE_LAT, lat);
    // The longitude is the one shared by A, B and C, so a test picks its platforms by latitude
    // alone.
    type(FUGeoFilterFrame::ID_CIRCLE_LON, "20");
    type(FUGeoFilterFrame::ID_CIRCLE_RADIUS, radius);
    press(FUGeoFilterFrame::ID_FILTER_ADD);
  }
  void autoWhitelist(bool on) { page_->autoWhitelistButton()->setCheck(on ? TRUE : FALSE); }
  // The zone object behind each entry, for comparing by address where names would look alike. Each
  // entry must be a PlatformNamesWhitelist, as the cast's result is used at once.
  std::vector<const UTILS::GeoFilter*> zonesOfEntries()
  {
    std::vector<std::shared_ptr<GeoAlerts::Whitelist>> entries;
    facade().whitelist()->entries(entries);
    std::vector<const UTILS::GeoFilter*> out;
    for (const auto& e : entries)
      out.push_back(std::dynamic_pointer_cast<GeoAlerts::PlatformNamesWhitelist>(e)->zone());
    return out;
  }

  ZonesFrame* page_ = nullptr;
};

TEST_F(ZonesFrameTest, TheOptionStartsOffBelowTheSettings)
{
  build();
  FX::FXCheckButton* option = page_->autoWhitelistButton();
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(std::string(option->getText().text()), "Auto-Whitelist on Draw");
  EXPECT_EQ(std::string(option->getTipText().text()), "Whitelist any platforms inside the zone at the time it's drawn");
  EXPECT_FALSE(option->getCheck());
  EXPECT_FALSE(page_->inRegion());
}

TEST_F(ZonesFrameTest, AZoneDrawnWithTheOptionWhitelistsItsViolators)
{
  const struct
  {
    const char* name;
    bool option;
    const char* lat;
    // Rows as listText() gives them: zone name, tab, platform names. With the option on, a zone
    // that catches nobody still gets an entry, with nothing after the tab; with it off there is no
    // entry at all.
    Rows expected;
  } cases[] = {
      {"over A and B", true, "10", {"Harbor\tA, B"}},
      {"option off", false, "10", {}},
      {"no violator", true, "30", {"Harbor\t"}},
  };
  build();
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // One page serves all cases, so each starts by emptying the whitelist and removing the last
    // Harbor; a second zone of that name would be refused.
    facade().whitelist()->clearAll();
    if (const UTILS::GeoFilter* old = facade().filterManager()->geoFilter("Harbor"))
      facade().filterManager()->removeFilter(old);
    autoWhitelist(c.option);
    addCircle("Harbor", c.lat, "500");
    const UTILS::GeoFilter* harbor = facade().filterManager()->geoFilter("Harbor");
    ASSERT_NE(harbor, nullptr);
    EXPECT_EQ(whitelists(), c.expected);
    for (const UTILS::GeoFilter* z : zonesOfEntries())
      EXPECT_EQ(z, harbor);
  }
}

// An update replaces the zone object. The entry made by Add must move to the new object and keep
// its names, while the update adds an entry of its own from the new shape.
TEST_F(ZonesFrameTest, EachUpdateAddsAWhitelistOfTheNewZoneObject)
{
  build();
  autoWhitelist(true);
  addCircle("Harbor", "10", "500");
  const UTILS::GeoFilter* first = facade().filterManager()->geoFilter("Harbor");
  FUCheckIconList* list = page_->filterList();
  ASSERT_EQ(list->getNumItems(), 1);
  list->setCurrentItem(0, FALSE);
  list->selectItem(0, FALSE);
  // The list's command carries the row index as its data, here 0; it loads that zone into the
  // inputs, so only the radius needs typing before Update.
  page_->handle(list, FXSEL(FX::SEL_COMMAND, FUGeoFilterFrame::ID_GEOFILTER_LIST), reinterpret_cast<void*>(0));
  type(FUGeoFilterFrame::ID_CIRCLE_RADIUS, "100");
  press(FUGeoFilterFrame::ID_FILTER_UPDATE);
  const UTILS::GeoFilter* second = facade().filterManager()->geoFilter("Harbor");
  ASSERT_NE(second, nullptr);
  // Only the addresses are compared; the replaced zone is not to be read through first.
  EXPECT_NE(second, first);
  // At 100 m only A is left inside, B being some 111 m from the centre. The first entry still
  // names both, since its names were taken when the circle was 500 m wide.
  EXPECT_EQ(whitelists(), (Rows{"Harbor\tA, B", "Harbor\tA"}));
  EXPECT_EQ(zonesOfEntries(), (std::vector<const UTILS::GeoFilter*>{second, second}));
}

TEST_F(ZonesFrameTest, ARefusedZoneLeavesNoWhitelist)
{
  build();
  autoWhitelist(true);
  addCircle("Harbor", "10", "500");
  ASSERT_EQ(whitelists().size(), 1u);
  foxtest::Responder responder;
  // The answer is queued before the add, because the message box is modal and would otherwise hold
  // the test inside addCircle.
  responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  addCircle("Harbor", "11", "500");
  // Nothing pending means the box did appear and was answered, so the zone was refused aloud.
  EXPECT_EQ(responder.pending(), 0u);
  EXPECT_EQ(whitelists(), (Rows{"Harbor\tA, B"}));
  // A zone added afterwards by someone else takes no whitelist that was pending.
  zone("Reef", 11, 20);
  // Reef surrounds C, so a whitelist left pending by the refused Harbor would show here as a
  // second entry.
  EXPECT_EQ(whitelists().size(), 1u);
}

// A zone named as the configuration writes a different zone's name ("Café" typed while a
// zone "Caf\xE9" from keyword text in Windows-1252 is there) is refused by Add, and by
// Update but of that zone itself, which may be renamed so.
TEST_F(ZonesFrameTest, ANameWrittenAsAnotherZonesIsRefused)
{
  zone("Caf\xE9", 10, 20);
  build();
  foxtest::Responder responder;
  responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  addCircle("Caf\xC3\xA9", "11", "500");
  EXPECT_EQ(responder.pending(), 0u);
  ASSERT_EQ(responder.seen().size(), 1u);
  // The message gives the existing zone's name converted to UTF-8, which is why both names read
  // the same in it.
  EXPECT_EQ(responder.seen()[0].text,
            "The name \"Caf\xC3\xA9\" is written as that of the zone \"Caf\xC3\xA9\" there already (\"Caf\xC3\xA9\"): a "
            "file would hold two zones of one name.");
  EXPECT_EQ(facade().filterManager()->getGeoFilters().size(), 1u);
  addCircle("Reef", "11", "500");
  EXPECT_EQ(facade().filterManager()->getGeoFilters().size(), 2u) << "another name is taken";

  // The zone itself renamed to the name written as its own.
  page_->filterList()->selectItem(0, true);
  page_->filterList()->setCurrentItem(0, true);
  page_->handle(page_->filterList(), FXSEL(FX::SEL_COMMAND, FUGeoFilterFrame::ID_GEOFILTER_LIST),
                reinterpret_cast<void*>(static_cast<FX::FXival>(0)));
  type(FUGeoFilterFrame::ID_NAME, "Caf\xC3\xA9");
  press(FUGeoFilterFrame::ID_FILTER_UPDATE);
  // Lookup tells the two byte forms apart: the new name is found and the old one is gone, so the
  // zone was renamed rather than joined by a second.
  EXPECT_NE(facade().filterManager()->geoFilter("Caf\xC3\xA9"), nullptr);
  EXPECT_EQ(facade().filterManager()->geoFilter("Caf\xE9"), nullptr);
}

TEST_F(ZonesFrameTest, MouseEventsPassOnlyInsideTheDisplayHost)
{
  build();
  // The record is the host's; nothing reads it when drawing is off.
  alignas(8) unsigned char eventBytes[64] = {};
  const auto& event = *reinterpret_cast<const PIGUI::PIMouseEvent*>(eventBytes);
  const struct
  {
    korvStandin::Application app;
    bool display;
  } cases[] = {{korvStandin::Application::Korvid, true},
               {korvStandin::Application::Korvid10, true},
               {korvStandin::Application::Tavlix, false}};
  for (const auto& c : cases)
  {
    // The application changes under a page that is already built, so the gate can't settle its
    // answer at construction.
    host().setApplication(c.app);
    EXPECT_EQ(PIKorvid::runningInKORVID() || PIKorvid::runningInKORVID10(), c.display);
    // A left press while drawing: the zone frame uses it inside the display host.
    page_->setDrawing(true);
    // 1 means the page used the event, 0 that it is left to others. Drawing is on in every case,
    // so the 0 under Tavlix comes from the gate and not from an idle page.
    EXPECT_EQ(page_->handleMouseEvent(static_cast<PIGUI::PIMouseEventType_t>(0), event), c.display ? 1 : 0);
    page_->setDrawing(false);
  }
}
}

namespace
{
// A radius or an altitude, typed or drawn, shows in the field's fixed form.
TEST_F(ZonesFrameTest, LengthsShowInFixedForm)
{
  // At most two decimals, rounded (0.126 gives 0.13), without trailing zeros or an exponent
  // however large the value. Whatever rounds to nothing shows as a plain 0, so -0.001 does not
  // become "-0".
  const struct
  {
    double metres;
    const char* shown;
  } cases[] = {{2688400.0, "2688400"}, {2688400.5, "2688400.5"}, {9260.0, "9260"}, {0.126, "0.13"},
               {12345678901.0, "12345678901"}, {-0.001, "0"}, {0.0, "0"}, {1e-7, "0"}};
  for (const auto& c : cases)
    EXPECT_EQ(ZonesFrame::lengthText(c.metres), c.shown) << c.metres;

  build();
  type(FUGeoFilterFrame::ID_CIRCLE_RADIUS, "2.6884005e6");
  // The update pass lets the field rewrite what was typed.
  foxtest::app()->forceRefresh();
  auto* radius = zwGui::child<FX::FXTextField>(page_, FUGeoFilterFrame::ID_CIRCLE_RADIUS);
  ASSERT_NE(radius, nullptr);
  EXPECT_EQ(std::string(radius->getText().text()), "2688400.5");
  // A zone chosen in the list shows its own radius so.
  auto* wide = new UTILS::GeoFilterCircleImpl("Wide");
  wide->setOrigin(10 * zwGui::DEG, 20 * zwGui::DEG, 0);
  wide->setRadius(2688400.0);
  ASSERT_EQ(facade().filterManager()->addFilter(wide), 0);
  page_->filterList()->setCurrentItem(0, TRUE);
  page_->filterList()->selectItem(0, TRUE);
  page_->handle(page_->filterList(), FXSEL(FX::SEL_COMMAND, FUGeoFilterFrame::ID_GEOFILTER_LIST),
                reinterpret_cast<void*>(0));
  foxtest::app()->forceRefresh();
  // The field held 2688400.5 before, so both the value and the text must now come from the chosen
  // zone.
  EXPECT_DOUBLE_EQ(page_->radius(), 2688400.0);
  EXPECT_EQ(std::string(radius->getText().text()), "2688400");
}
}
