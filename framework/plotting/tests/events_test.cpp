// Time-series events: the wrappers' requests and the stand-in's answers, and the
// presets with no host; and the check that every request of the plotting table has
// its case in one of the tables.

#include <set>
#include <vector>

#include "framework/plotting/PITavlixEvents.h"
#include "framework/plotting/tests/PlottingTest.h"

namespace plottingTest
{
using namespace PITavlix;

namespace
{
// These handles are written by `keep` as the rows run, so a later row can't hold their value when
// the table is built. It names the variable instead, as `held(&gLaunch)`, and the variable has to
// outlive the table.
void* gLaunch = nullptr;
void* gMark = nullptr;
void* gNone = nullptr;
std::vector<void*> gEvents;
}

// Builds the rows in an order that matters, since each works on what the earlier ones left. Launch
// is made first at 20 and then moved to 25, while the mark sits at 10, so the list in time order
// is `[mark,launch]` and not the order of creation. The mark is then removed by its handle and the
// launch by clearing the plot, after which its stale handle still goes out but reads an empty
// text.
std::vector<RequestCase> eventCases()
{
  return {
      {"createTSEvent", Request::createTSEvent, [] { return keep(gLaunch, createTSEvent(1, 20.0, "Launch")); }, 513,
       {5, 1}, {20.0}, {"Launch"}, {null}, "handle", "null"},
      {"createTSEvent with no text", Request::createTSEvent, [] { return keep(gMark, createTSEvent(1, 10.0, "")); },
       513, {5, 1}, {10.0}, {""}, {null}, "handle", "null"},
      {"createTSEvent on an unknown plot", Request::createTSEvent,
       [] { return keep(gNone, createTSEvent(9, 1.0, "x")); }, 513, {5, 9}, {1.0}, {"x"}, {null}, "null", "null"},
      {"getTSEventTime", Request::getTSEventTime, [] { return text(getTSEventTime(gLaunch)); }, 513, {0}, {0.0}, {},
       {held(&gLaunch)}, "20", "0"},
      {"setTSEventTime", Request::setTSEventTime, none([] { setTSEventTime(gLaunch, 25.0); }), 513, {1}, {25.0}, {},
       {held(&gLaunch)}, "", ""},
      {"getTSEventText", Request::getTSEventText, [] { return getTSEventText(gLaunch); }, 513, {2}, {}, {""},
       {held(&gLaunch)}, "Launch", ""},
      {"setTSEventText", Request::setTSEventText, none([] { setTSEventText(gLaunch, "Impact"); }), 513, {3}, {},
       {"Impact"}, {held(&gLaunch)}, "", ""},
      {"retrieveTSEvents in time order", Request::retrieveTSEvents,
       [] {
         // Emptied first, so entries from an earlier run can't show up in the `1 []` expected with
         // no host.
         gEvents.clear();
         // The return value is a status, 0 for success, and not a count as in `retrieveGOGList`.
         const int status = retrieveTSEvents(1, &gEvents);
         return text(status) + " " + handles(gEvents, {{"launch", gLaunch}, {"mark", gMark}});
       },
       513, {4, 1, 1}, {}, {}, {is(&gEvents)}, "0 [mark,launch]", "1 []"},
      {"removeTSEvent", Request::removeTSEvent, [] { return text(removeTSEvent(1, gMark)); }, 513, {6, 1, 1}, {}, {},
       {held(&gMark)}, "0", "1"},
      {"removeTSEvent from another plot", Request::removeTSEvent, [] { return text(removeTSEvent(2, gLaunch)); }, 513,
       {6, 1, 2}, {}, {}, {held(&gLaunch)}, "1", "1"},
      {"clearTSEvents", Request::clearTSEvents, [] { return text(clearTSEvents(1)); }, 513, {7, 1, 1}, {}, {}, {}, "0",
       "1"},
      {"getTSEventText of a cleared event", Request::getTSEventText, [] { return getTSEventText(gLaunch); }, 513, {2},
       {}, {""}, {held(&gLaunch)}, "", ""},
      {"clearTSEvents of an unknown plot", Request::clearTSEvents, [] { return text(clearTSEvents(9)); }, 513,
       {7, 1, 9}, {}, {}, {}, "1", "1"},
  };
}

TEST_F(PlottingTest, EventWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // The order fixes the ids the rows send: Range is plot 1 and Gauge plot 2. Without Gauge, the
  // removal from another plot would be tried on a plot that doesn't exist.
  model().createPlot("Range", PITavlix::PLOTTYPE_SCATTER);
  model().createPlot("Gauge", PITavlix::PLOTTYPE_DIAL);
  expectRequests(eventCases());
  EXPECT_EQ(model().events().size(), 0u);
}

TEST_F(PlottingTest, EventWrappersAnswerTheirPresetsWithNoHost) { expectPresets(eventCases()); }

TEST(PlottingRequestTable, EveryRequestHasItsCaseAndItsHandler)
{
  // Keyed by the form's name, not the case's, so several cases of one request count once.
  std::set<std::string> covered;
  // A new table of cases has to be added here, or its requests are reported as having no case.
  for (auto cases : {dataObjectCases, arrayCases, plotCases, pairCases, overlayCases, tabCases, eventCases})
  {
    // Only builds the rows; their calls are not run, so no host is needed.
    for (const RequestCase& c : cases())
    {
      const RequestForm& form = requestForm(c.request);
      covered.insert(form.name);
      EXPECT_EQ(c.id, form.service) << c.name;
      // Fatal, because the next check reads the first int.
      ASSERT_FALSE(c.ints.empty()) << c.name;
      EXPECT_EQ(c.ints[0], form.subOperation) << c.name;
    }
  }
  // Sub-operations are unique only within a service: 0 is `getTSEventTime` under 513 and
  // `loadGOGFile` under 508.
  std::set<std::pair<int, int>> seen;
  for (const RequestForm& form : kRequestForms)
  {
    EXPECT_TRUE(covered.count(form.name)) << form.name << " has no case";
    EXPECT_TRUE(seen.insert({form.service, form.subOperation}).second) << form.name << " repeats its sub-operation";
    // Compares addresses, so the loop must run by reference and the lookup must return the table's
    // own entry.
    EXPECT_EQ(findRequest(form.service, form.subOperation), &form);
  }
  EXPECT_EQ(findRequest(507, 16), nullptr);

  korvStandin::Host host;
  // The host takes ownership below; this plain pointer stays usable only while the host lives.
  korvStandin::PlottingFamily* family = new korvStandin::PlottingFamily;
  host.addFamily(std::unique_ptr<korvStandin::ServiceFamily>(family));
  EXPECT_EQ(family->unhandled(), std::vector<std::string>());
}
}
