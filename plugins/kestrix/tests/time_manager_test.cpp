// DIS time stamps on the scenario's time line: the hour anchor against Python's
// datetime, and the per-publisher hour roll-over as one table of stamps.

#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DISUtilities.h"
#include "plugins/kestrix/DataTimeManager.h"
#include "plugins/kestrix/tests/KestrixTest.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using DISPlugin::DataTimeManager;
using DISPlugin::DISPrefs;

// One clock reading and the stamp expected from it, given twice: from 1970 and from the start of a
// reference year, so an error in the year arithmetic shows even where the other count is right.
struct AnchorRow
{
  double clock;
  double secondsPastHour;
  double expected;  // s since 1970
  int referenceYear;
  double sinceReferenceYear;
  const char* text;
};

const AnchorRow kAnchors[] = {
#include "plugins/kestrix/tests/data/time/dis_time_fixtures.inc"
};

// GoogleTest finds this overload through the row's type and names a failing row by its text
// instead of dumping its bytes.
void PrintTo(const AnchorRow& row, std::ostream* out) { *out << row.text; }

class TimeAnchor : public korvStandin::HostFixture, public ::testing::WithParamInterface<AnchorRow>
{
};

// The clock has microsecond resolution.
constexpr double kTolerance = 1e-6;

TEST_P(TimeAnchor, IsTheHourOfTheLocalClock)
{
  const AnchorRow& row = GetParam();
  kestrixTest::FixedClock clock(row.clock);
  DISPrefs prefs;
  DataTimeManager manager(prefs);
  // The lowest double marks that no hour is anchored yet; constructing the manager alone does not
  // take one.
  EXPECT_EQ(-DBL_MAX, manager.hourStart());
  const korvCore::TimeStamp stamp = manager.getPduTime(row.secondsPastHour, 7, true);
  EXPECT_NEAR(row.expected, stamp.secondsSinceRefYear(1970).convert_(), kTolerance);
  EXPECT_NEAR(row.sinceReferenceYear, stamp.secondsSinceRefYear(row.referenceYear).convert_(), kTolerance);
  // The anchor stays where it was taken.
  clock.advance(7200.0);
  // Same publisher and same seconds, so no roll-over is due. An anchor read again from the clock
  // would put this stamp 7200 s later.
  const korvCore::TimeStamp later = manager.getPduTime(row.secondsPastHour, 7, true);
  EXPECT_NEAR(row.expected, later.secondsSinceRefYear(1970).convert_(), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Python, TimeAnchor, ::testing::ValuesIn(kAnchors));

// One stamp of a sequence: publisher, seconds past the hour, absolute, and the
// expected time in seconds after the anchor hour.
struct Step
{
  char publisher;
  double secondsPastHour;
  bool absolute;
  double expected;
};

// A history of stamps fed to one manager in order. Each expected value depends on the steps before
// it, so reordering steps changes the case.
struct SequenceRow
{
  const char* name;
  std::vector<Step> steps;
  // Publishers whose roll-over record is dropped before the last step.
  std::string removedBeforeLast;
  // Publishers with no record at the end.
  std::string unrecorded;
};

void PrintTo(const SequenceRow& row, std::ostream* out) { *out << row.name; }

// Relative stamps count from offsetTime, set this far after the anchor hour.
constexpr double kOffset = 100000.0;

// A publisher's step back of more than 900 s adds 3600 s: 1000 to 99.5 is 900.5 back and gives
// 3699.5, while 1000 to 100 stays at 100. A newcomer is placed against the latest stamp: with A at
// 3606, C's 3595 would be 7195 in the current hour, so it goes to the previous one. That needs an
// earlier roll-over; B's 3500 after A's 100 stays at 3500. Once absolute stamps exist, a relative
// one gets the latest time, not the last: after 100 and 90 it is 100.
const SequenceRow kSequences[] = {
    {"3599 then 1 is 2 s later", {{'A', 3599, true, 3599}, {'A', 1, true, 3601}}, "", ""},
    {"a step back of 10 s is jitter", {{'A', 100, true, 100}, {'A', 90, true, 90}}, "", ""},
    {"exactly 900 s back does not roll over", {{'A', 1000, true, 1000}, {'A', 100, true, 100}}, "", ""},
    {"900.5 s back rolls over", {{'A', 1000, true, 1000}, {'A', 99.5, true, 3699.5}}, "", ""},
    {"two roll-overs", {{'A', 3000, true, 3000}, {'A', 10, true, 3610}, {'A', 3000, true, 6600},
                        {'A', 20, true, 7220}}, "", ""},
    {"newcomer B goes to the next hour", {{'A', 3590, true, 3590}, {'B', 5, true, 3605}, {'B', 6, true, 3606}},
     "", ""},
    {"newcomer in the same hour", {{'A', 100, true, 100}, {'B', 1000, true, 1000}}, "", ""},
    {"newcomer C goes to the previous hour and is not recorded",
     {{'A', 3590, true, 3590}, {'A', 5, true, 3605}, {'A', 6, true, 3606}, {'C', 3595, true, 3595},
      {'C', 3596, true, 3596}},
     "", "C"},
    {"without a roll-over there is no previous hour",
     {{'A', 100, true, 100}, {'B', 3500, true, 3500}}, "", ""},
    {"a forgotten publisher is a newcomer again",
     {{'A', 3599, true, 3599}, {'A', 1, true, 3601}, {'A', 2, true, 3602}}, "A", ""},
    {"relative stamps count from the offset",
     {{'A', 10, false, kOffset + 10}, {'A', 5, false, kOffset + 5}, {'A', 3599, false, kOffset + 3599},
      {'A', 1, false, kOffset + 3601}},
     "", ""},
    {"a relative stamp after an absolute one takes the latest time",
     {{'A', 100, true, 100}, {'B', 50, false, 100}, {'A', 90, true, 90}, {'B', 3000, false, 100},
      {'A', 200, true, 200}, {'B', 1, false, 200}},
     "", "B"},
};

class TimeSequence : public korvStandin::HostFixture, public ::testing::WithParamInterface<SequenceRow>
{
};

// Only the letter varies between the ids, so different letters are different publishers.
std::uint64_t idOf(char publisher) { return DISPlugin::uniqueID(1, 2, static_cast<unsigned char>(publisher), 4); }

TEST_P(TimeSequence, PlacesEveryStamp)
{
  const SequenceRow& row = GetParam();
  // 10:00:02 UTC on 5 April 2024.
  const double hour = 1712311200.0;
  // Two seconds past the hour, so a stamp counted from the clock instead of its hour is off by 2
  // s.
  kestrixTest::FixedClock clock(hour + 2.0);
  DISPrefs prefs;
  prefs.offsetTime = hour + kOffset;
  DataTimeManager manager(prefs);
  for (std::size_t i = 0; i < row.steps.size(); ++i)
  {
    const Step& step = row.steps[i];
    // Records are dropped only now, so the earlier steps have already built up the roll-over that
    // the last stamp is placed against.
    if (i + 1 == row.steps.size())
    {
      for (char removed : row.removedBeforeLast)
        manager.removeRollover(idOf(removed));
    }
    const korvCore::TimeStamp stamp = manager.getPduTime(step.secondsPastHour, idOf(step.publisher), step.absolute);
    EXPECT_NEAR(hour + step.expected, stamp.secondsSinceRefYear(1970).convert_(), kTolerance)
        << "stamp " << i << ": " << step.publisher << " " << step.secondsPastHour;
    // The expected values leave this second out: placement follows the stamps and the anchor, not
    // the clock's progress.
    clock.advance(1.0);
  }
  for (char publisher : row.unrecorded)
    EXPECT_EQ(0u, manager.rollovers().count(idOf(publisher))) << publisher;
  // Without debug output, nothing is said.
  EXPECT_TRUE(kestrixTest::allNotices(host()).empty());
}

INSTANTIATE_TEST_SUITE_P(Table, TimeSequence, ::testing::ValuesIn(kSequences));

class TimeNotices : public korvStandin::HostFixture
{
};

// Each manager stands for one connection. The wording depends on whether an absolute stamp came
// before the first relative one.
TEST_F(TimeNotices, RelativeStampsWarnOncePerConnection)
{
  kestrixTest::FixedClock clock(1712311202.0);
  DISPrefs prefs;
  prefs.debugOutput = true;
  {
    DataTimeManager manager(prefs);
    manager.getPduTime(10, 1, false);
    manager.getPduTime(11, 1, false);
    manager.getPduTime(12, 1, true);
    // Relative again, now with an absolute stamp to lean on, yet the warning already given keeps
    // the second wording from appearing.
    manager.getPduTime(13, 2, false);
    EXPECT_EQ(std::vector<std::string>{"Use of an unsupported relative timestamp detected.\n"},
              kestrixTest::notices(host(), 3));
  }
  // Drops the first manager's notice, so the next check sees only what the second one says.
  kestrixTest::notifications(host()).clear();
  DataTimeManager next(prefs);
  next.getPduTime(12, 1, true);
  next.getPduTime(13, 2, false);
  next.getPduTime(14, 2, false);
  EXPECT_EQ(std::vector<std::string>{"Use of an unsupported relative timestamp detected; using current time from "
                                     "received data with absolute timestamps.\n"},
            kestrixTest::notices(host(), 3));
}

TEST_F(TimeNotices, ARollOverIsReportedWithDebugOutput)
{
  kestrixTest::FixedClock clock(1712311202.0);
  DISPrefs prefs;
  prefs.debugOutput = true;
  DataTimeManager manager(prefs);
  const std::uint64_t id = DISPlugin::uniqueID(1, 3, 45, 12);
  // The notice gives the previous stamp, the new one and the step back: 3599 - 1 = 3598, above the
  // 900 s limit.
  manager.getPduTime(3599, id, true);
  manager.getPduTime(1, id, true);
  EXPECT_EQ(std::vector<std::string>{DISPlugin::uniqueIDToStr(id) + "  Hour rollover: 3599 : 1 : 3598\n"},
            kestrixTest::notices(host(), 4));
}

TEST_F(TimeNotices, RemovingAnUnknownPublisherDoesNothing)
{
  kestrixTest::FixedClock clock(1712311202.0);
  DISPrefs prefs;
  DataTimeManager manager(prefs);
  manager.getPduTime(100, 1, true);
  manager.removeRollover(2);
  EXPECT_EQ(1u, manager.rollovers().size());
  manager.removeRollover(1);
  EXPECT_TRUE(manager.rollovers().empty());
  // Removing the last record leaves the latest stamp in place, so later newcomers still have a
  // time to be placed against.
  EXPECT_DOUBLE_EQ(100.0, manager.latestStamp().timeStamp);
}

// The second argument is the roll-over in seconds. It outweighs the time: 3599 without one
// precedes 1 after one hour (3601 in all). Equal stamps are not less than each other, which keeps
// the order strict.
TEST(TimeStampAndRollover, OrdersByRollOverThenTime)
{
  using DISPlugin::TimeStampAndRollover;
  EXPECT_TRUE(TimeStampAndRollover(3599, 0) < TimeStampAndRollover(1, 3600));
  EXPECT_TRUE(TimeStampAndRollover(1, 3600) < TimeStampAndRollover(2, 3600));
  EXPECT_FALSE(TimeStampAndRollover(2, 3600) < TimeStampAndRollover(2, 3600));
  EXPECT_FALSE(TimeStampAndRollover(1, 7200) < TimeStampAndRollover(3599, 3600));
}
}
