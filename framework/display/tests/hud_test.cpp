// Heads-up windows.

#include "framework/display/PIKorvidHud.h"
#include "framework/display/tests/DisplayServicesTest.h"

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// The rows list these addresses as the ones the request must carry, so the variables have to exist
// before the table is built.
double gA = 0.0, gB = 0.0, gC = 0.0, gD = 0.0;
std::vector<std::string> gNames;

class HudTest : public DisplayServicesTest
{
protected:
  // The rows follow the life of one window, "clock": registered, refused a second time, moved,
  // sized, removed and then asked for once more. Taken out of order they would get other answers.
  std::vector<WrapperCase> rows()
  {
    return {
        {"registerHudWindow", [] { return text(registerHudWindow("clock", 10.0, 90.0)); }, 446, RecordKind::CatchAll,
         {0, 1}, {10.0, 90.0}, {"clock"}, {}, "0", "1"},
        {"registerHudWindow twice", [] { return text(registerHudWindow("clock", 1.0, 1.0)); }, 446,
         RecordKind::CatchAll, {0, 1}, {1.0, 1.0}, {"clock"}, {}, "1", "1"},
        {"setHudWindowPosition", [] { return text(setHudWindowPosition("clock", 50.0, 150.0)); }, 446,
         RecordKind::CatchAll, {4, 1}, {50.0, 150.0}, {"clock"}, {}, "0", "1"},
        {"getHudWindowPosition",
         [] {
           // Positions are not kept below 0, so a -1 that remains shows that nothing was written.
           // The row before asked for 50, 150 and the answer is 50 100: the second coordinate is
           // held to 100.
           gA = gB = -1.0;
           const int status = getHudWindowPosition("clock", &gA, &gB);
           return texts(status, gA, gB);
         },
         446, RecordKind::CatchAll, {3, 1}, {}, {"clock"}, {&gA, &gB}, "0 50 100", "1 -1 -1"},
        {"resetHudWindowPosition", [] { return text(resetHudWindowPosition("clock")); }, 446, RecordKind::CatchAll,
         {5, 1}, {}, {"clock"}, {}, "0", "1"},
        {"setHudWindowSize", [] { return text(setHudWindowSize("clock", 1, 2, 3, 4)); }, 446, RecordKind::CatchAll,
         {8, 1}, {1, 2, 3, 4}, {"clock"}, {}, "0", "1"},
        {"setHudWindowSize inside out", [] { return text(setHudWindowSize("clock", 3, 2, 1, 4)); }, 446,
         RecordKind::CatchAll, {8, 1}, {3, 2, 1, 4}, {"clock"}, {}, "1", "1"},
        {"getHudWindowSize",
         [] {
           // The size inside out (3, 2, 1, 4) was refused just before, so 1 2 3 4 shows that a
           // refused size changes nothing.
           gA = gB = gC = gD = -1.0;
           const int status = getHudWindowSize("clock", &gA, &gB, &gC, &gD);
           return texts(status, gA, gB, gC, gD);
         },
         446, RecordKind::CatchAll, {7, 1}, {}, {"clock"}, {&gA, &gB, &gC, &gD}, "0 1 2 3 4", "1 -1 -1 -1 -1"},
        {"resetAllHudWindowPositions", [] { return text(resetAllHudWindowPositions()); }, 446, RecordKind::CatchAll,
         {6, 1}, {}, {}, {}, "0", "1"},
        {"getAllHudWindows",
         [] {
           // One name is already in the list and one window is registered; the size of 2 shows
           // that names are appended.
           gNames = {"kept"};
           const int status = getAllHudWindows(&gNames);
           return texts(status, gNames.size());
         },
         446, RecordKind::CatchAll, {2, 1}, {}, {}, {&gNames}, "0 2", "1 1"},
        {"removeHudWindow", [] { return text(removeHudWindow("clock")); }, 446, RecordKind::CatchAll, {1, 1}, {},
         {"clock"}, {}, "0", "1"},
        {"getHudWindowPosition of a removed window",
         [] {
           // Just gA is reset and compared; it stays at -1 since a removed window answers 1 and
           // writes no position.
           gA = -1.0;
           const int status = getHudWindowPosition("clock", &gA, &gB);
           return texts(status, gA);
         },
         446, RecordKind::CatchAll, {3, 1}, {}, {"clock"}, {&gA, &gB}, "1 -1", "1 -1"},
    };
  }
};

TEST_F(HudTest, WrappersSendTheirRecordsAndReadTheHostsAnswers) { expectRequests(rows()); }
TEST_F(HudTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

TEST_F(HudTest, ResetsReturnWindowsToWhereTheyWereRegistered)
{
  ASSERT_EQ(registerHudWindow("a", 10.0, 20.0), 0);
  // -5 is held to 0 at registration, so 0 and not -5 is the place a reset returns to.
  ASSERT_EQ(registerHudWindow("b", -5.0, 30.0), 0);
  // Both windows are moved away first, since otherwise a reset that did nothing would pass.
  ASSERT_EQ(setHudWindowPosition("a", 60.0, 70.0), 0);
  ASSERT_EQ(setHudWindowPosition("b", 80.0, 90.0), 0);
  // A coordinate that is not a number is refused, where one out of range is accepted and held to
  // the view.
  EXPECT_EQ(setHudWindowPosition("a", std::nan(""), 1.0), 1);
  ASSERT_EQ(resetAllHudWindowPositions(), 0);
  double x = 0.0, y = 0.0;
  ASSERT_EQ(getHudWindowPosition("a", &x, &y), 0);
  EXPECT_EQ(texts(x, y), "10 20");
  ASSERT_EQ(getHudWindowPosition("b", &x, &y), 0);
  EXPECT_EQ(texts(x, y), "0 30") << "positions are kept within the view";
  EXPECT_EQ(registerHudWindow("", 1.0, 1.0), 1);
}
}
