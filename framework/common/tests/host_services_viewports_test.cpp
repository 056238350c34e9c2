// Viewports: the wrappers' requests and the host's list of viewports.

#include <cmath>

#include "framework/common/PIViewports.h"
#include "framework/common/tests/host_services_table.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace hostServicesViewportsTestFile
{

namespace
{
using hostServicesTest::HostServicesTest;
using hostServicesTest::none;
using hostServicesTest::kAnyAddress;
using hostServicesTest::text;
using hostServicesTest::WrapperCase;
using korvStandin::RecordKind;

// Names passed by address: the host must receive these very objects.
const std::string kInset = "Inset";
// No row creates a viewport of this name. The delete row that uses it checks that the wrapper
// still passes the address on when the host has nothing to delete.
const std::string kMissing = "Missing";

// Builds the table afresh on each call, so the bound and the unbound test run the same calls. The
// order matters: the count is "1" at the start and "2" only because createViewport ran in between,
// and getViewport(1) answers "Inset" for the same reason.
std::vector<WrapperCase> viewportRows()
{
  // The last two strings of a row are the answer with the host and the preset without it. The
  // count and name queries send the address of a local of the wrapper, so their rows accept any
  // non-null pointer, while the select and delete rows demand the address of the very string
  // passed in. The toggle rows differ only in their second int, 0 to hide and 1 to show.
  return {
      {"getNumViewports at start", [] { return text(PICommon::getNumViewports()); }, 312, RecordKind::Bare, {}, {},
       {}, {kAnyAddress}, "1", "0"},
      {"getViewport(0)", [] { return PICommon::getViewport(0); }, 311, RecordKind::Bare, {}, {}, {}, {kAnyAddress},
       "MainView", ""},
      {"createViewport", none([] { PICommon::createViewport(1, "Inset", 10.0, 30.0, 5.0, 25.0); }), 315,
       RecordKind::CatchAll, {1}, {10.0, 30.0, 5.0, 25.0}, {"Inset"}, {}, "", ""},
      {"getNumViewports", [] { return text(PICommon::getNumViewports()); }, 312, RecordKind::Bare, {}, {}, {},
       {kAnyAddress}, "2", "0"},
      {"getViewport(1)", [] { return PICommon::getViewport(1); }, 311, RecordKind::Bare, {}, {}, {}, {kAnyAddress},
       "Inset", ""},
      {"getViewport out of range: null answer", [] { return PICommon::getViewport(7); }, 311, RecordKind::Bare, {},
       {}, {}, {kAnyAddress}, "", ""},
      {"setViewport", none([] { PICommon::setViewport(kInset); }), 310, RecordKind::Bare, {}, {}, {}, {&kInset}, "",
       ""},
      {"toggleViewport hide", none([] { PICommon::toggleViewport("Inset", false); }), 320, RecordKind::CatchAll,
       {0, 0}, {}, {"Inset"}, {}, "", ""},
      {"toggleViewport show", none([] { PICommon::toggleViewport("Inset", true); }), 320, RecordKind::CatchAll,
       {0, 1}, {}, {"Inset"}, {}, "", ""},
      {"nextViewport", none([] { PICommon::nextViewport(); }), 313, RecordKind::Bare, {}, {}, {}, {nullptr}, "", ""},
      {"deleteViewport unknown", none([] { PICommon::deleteViewport(kMissing); }), 314, RecordKind::Bare, {}, {}, {},
       {&kMissing}, "", ""},
      {"deleteViewport", none([] { PICommon::deleteViewport(kInset); }), 314, RecordKind::Bare, {}, {}, {}, {&kInset},
       "", ""},
      {"deleteAllViewports", none([] { PICommon::deleteAllViewports(); }), 314, RecordKind::Bare, {}, {}, {},
       {nullptr}, "", ""},
  };
}

// Runs the table against the host and then looks at the host's own state, which the answers alone
// would not show.
TEST_F(HostServicesTest, ViewportWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(viewportRows());
  // The rows create, select, hide, show and delete Inset and then delete everything, so one
  // viewport must be left and it must be the current one.
  EXPECT_EQ(view().viewports().count(), 1u);
  EXPECT_EQ(view().viewports().current(), "MainView");
}

// The same calls with the host unbound: the count falls back to 0 and the names to empty text,
// whatever the rows before would have created.
TEST_F(HostServicesTest, ViewportWrappersAnswerTheirPresetsWithNoHost) { expectPresets(viewportRows()); }

// Reads the viewport back from the host's list rather than from the request, so it covers what the
// host does with the record.
TEST_F(HostServicesTest, TheHostKeepsTheExtentsAndModeOfANewViewport)
{
  // The four extents all differ, so two of them stored in each other's place would fail the checks
  // below.
  PICommon::createViewport(1, "Inset", 10.0, 30.0, 5.0, 25.0);
  const korvStandin::Viewports::Viewport* v = view().viewports().find("Inset");
  // A fatal check, because the lines after it read through the pointer.
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->percentMode, 1);
  EXPECT_EQ(v->leftX, 10.0);
  EXPECT_EQ(v->width, 30.0);
  EXPECT_EQ(v->bottomY, 5.0);
  EXPECT_EQ(v->height, 25.0);
  EXPECT_TRUE(v->shown);
}

// Walks one host through a chain of steps and checks the current viewport after each. A step
// starts from the state the last one left, so moving or removing one changes what the later ones
// should expect.
TEST_F(HostServicesTest, TogglingAndSelectingViewportsGiveTheExpectedCurrentViewport)
{
  PICommon::createViewport(1, "North", 0.0, 50.0, 50.0, 50.0);
  PICommon::createViewport(1, "South", 0.0, 50.0, 0.0, 50.0);
  // Held by reference, so each check in the loop reads the host's present state.
  const korvStandin::Viewports& viewports = view().viewports();

  struct Step
  {
    const char* what;
    std::function<void()> act;
    // The name that must be current once `act` has run.
    const char* current;
  };
  // The list order is MainView, North, South. After the toggles South is current and last, so
  // nextViewport wraps to MainView, the next call moves on to North, and deleting North brings
  // MainView back.
  const Step steps[] = {
      {"a new viewport does not become current", [] {}, "MainView"},
      {"setViewport", [] { PICommon::setViewport("North"); }, "North"},
      {"setViewport of an unknown name changes nothing", [] { PICommon::setViewport("East"); }, "North"},
      {"hiding another viewport keeps the current one", [] { PICommon::toggleViewport("South", false); }, "North"},
      {"hiding the current viewport falls back to MainView", [] { PICommon::toggleViewport("North", false); },
       "MainView"},
      // The hot-key plug-in's pattern: a list of toggles, then one setViewport.
      {"toggles then setViewport",
       [] {
         // Both were hidden by earlier steps and are shown again here before one is selected.
         PICommon::toggleViewport("North", true);
         PICommon::toggleViewport("South", true);
         PICommon::setViewport("South");
       },
       "South"},
      {"nextViewport wraps round to the first", [] { PICommon::nextViewport(); }, "MainView"},
      {"nextViewport follows the list order", [] { PICommon::nextViewport(); }, "North"},
      {"deleting the current viewport falls back to MainView", [] { PICommon::deleteViewport("North"); },
       "MainView"},
  };
  // The checks are not fatal, so one wrong step still lets the rest run; failures after the first
  // may merely follow from it.
  for (const Step& step : steps)
  {
    step.act();
    EXPECT_EQ(viewports.current(), step.current) << step.what;
  }
  // South was hidden in the fourth step and shown again in the sixth. Deleting North must leave it
  // in the list and still shown.
  EXPECT_FALSE(viewports.find("South") == nullptr);
  EXPECT_TRUE(viewports.find("South")->shown);
}

// Covers both ways of deleting, by name and all at once, neither of which may remove the main
// view.
TEST_F(HostServicesTest, TheMainViewStaysWhenEveryViewportIsDeleted)
{
  PICommon::createViewport(0, "A", 0.0, 10.0, 0.0, 10.0);
  // With A selected the main view is not the current one, so its deletion must be refused for what
  // it is and not for being in use.
  PICommon::setViewport("A");
  PICommon::deleteViewport("MainView");
  EXPECT_EQ(PICommon::getNumViewports(), 2) << "the main view cannot be deleted";
  // This removes A while it is current, so the host must also fall back to MainView as the
  // selection.
  PICommon::deleteAllViewports();
  EXPECT_EQ(PICommon::getNumViewports(), 1);
  EXPECT_EQ(PICommon::getViewport(0), "MainView");
  EXPECT_EQ(view().viewports().current(), "MainView");
}

// Each case goes through the ordinary wrapper, which returns nothing, so the refusal shows only in
// the unchanged count.
TEST_F(HostServicesTest, TheHostRefusesANewViewportItCannotPlace)
{
  struct Case
  {
    const char* name;
    // In the order createViewport takes them: left, width, bottom, height.
    double x, w, y, h;
  };
  // Each row spoils one thing and keeps the rest usable: an empty name, a name already taken, a
  // width of 0, a height of -1, a left edge that is not a number, an infinite width.
  const Case refused[] = {
      {"", 0, 10, 0, 10},         {"MainView", 0, 10, 0, 10}, {"Zero width", 0, 0, 0, 10},
      {"Negative height", 0, 10, 0, -1}, {"Not a number", std::nan(""), 10, 0, 10},
      {"Infinite", 0, HUGE_VAL, 0, 10},
  };
  for (const Case& c : refused)
  {
    PICommon::createViewport(1, c.name, c.x, c.w, c.y, c.h);
    // The count stays 1 throughout. If one case were accepted, the cases after it would fail as
    // well, so the first failure is the one to look at.
    EXPECT_EQ(PICommon::getNumViewports(), 1) << "\"" << c.name << "\"";
  }
}
}

}  // namespace hostServicesViewportsTestFile
