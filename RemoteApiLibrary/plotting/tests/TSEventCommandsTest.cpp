// The time-series event commands against the stand-in plotting host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemoteApiLibrary/plotting/tests/PlottingTestSupport.h"

namespace {

using namespace plottingTest;

// Expected when an event id is unknown. The set and get rows below pair it with no host call at
// all, so the id is refused before the host is asked.
constexpr char INVALID_EVENT[] =
    "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Invalid TS Event ID.\" }";

// Plots 1 and 2 exist before each test, which lets the tests use 77 as the unknown plot and check
// that events of one plot stay apart from those of the other.
class TSEventCommandsTest : public PlottingCommandTest {
protected:
  void SetUp() override
  {
    PlottingCommandTest::SetUp();
    send("piTavlix { createPlot { name: \"A\" suppliedId: 1 } }");
    send("piTavlix { createPlot { name: \"B\" suppliedId: 2 } }");
  }
};

TEST_F(TSEventCommandsTest, CreateChangeReadListAndRemove)
{
  // The rows run in order and build on each other. Supplied id 10 numbers the first event and the
  // next two count on from it, 11 and 12. Setting time and text takes two host calls, while an
  // empty event sets nothing, calls nothing and still answers OK. Event 11 moves from time 6 to
  // time 8, which is why the later listing puts it after 12, whose time is 7. Creating with no
  // events also succeeds without a host call.
  runRows(inTavlix({
      {"piTavlix { createTSEvent { plotId: 1 suppliedId: 10 event { time: 5 text: \"a\" } event { time: 6 text: "
       "\"b\" } event { time: 7 text: \"c\" } } }",
       {"513.5", "513.5", "513.5"}, "piTavlix { ids: 10 ids: 11 ids: 12 }"},
      {"piTavlix { getTSEvent: 11 }", {"513.0", "513.2"}, "piTavlix { tsEvent { time: 6 text: \"b\" } }"},
      {"piTavlix { setTSEvent { tsEvent: 11 event { time: 8 text: \"B\" } } }", {"513.3", "513.1"}, OK},
      {"piTavlix { getTSEvent: 11 }", {"513.0", "513.2"}, "piTavlix { tsEvent { time: 8 text: \"B\" } }"},
      {"piTavlix { setTSEvent { tsEvent: 11 event { } } }", {}, OK},
      {"piTavlix { setTSEvent { tsEvent: 99 event { text: \"x\" } } }", {}, INVALID_EVENT},
      {"piTavlix { getTSEvent: 99 }", {}, INVALID_EVENT},
      {"piTavlix { createTSEvent { plotId: 77 event { time: 1 } } }", {}, INVALID_PLOT},
      {"piTavlix { createTSEvent { plotId: 1 } }", {}, "piTavlix { }"},
      // The host lists by time.
      {"piTavlix { retrieveTSEvents: 1 }", {"513.4"}, "piTavlix { ids: 10 ids: 12 ids: 11 }"},
      {"piTavlix { retrieveTSEvents: 2 }", {"513.4"}, "piTavlix { }"},
      {"piTavlix { retrieveTSEvents: 77 }", {}, INVALID_PLOT},
      // Stops at the unknown id: the first is removed, the last stays.
      {"piTavlix { removeTSEvent { plotId: 1 tsEvent: 10 tsEvent: 99 tsEvent: 12 } }", {"513.6"}, INVALID_EVENT},
      {"piTavlix { getTSEvent: 10 }", {}, INVALID_EVENT},
      {"piTavlix { getTSEvent: 12 }", {"513.0", "513.2"}, "piTavlix { tsEvent { time: 7 text: \"c\" } }"},
      // The host refuses an event of another plot.
      {"piTavlix { removeTSEvent { plotId: 2 tsEvent: 11 } }", {"513.6"},
       failed("Failed to complete RemoveTSEvent; error at location0")},
      {"piTavlix { removeTSEvent { plotId: 77 tsEvent: 11 } }", {}, INVALID_PLOT},
      {"piTavlix { retrieveTSEvents: 1 }", {"513.4"}, "piTavlix { ids: 12 ids: 11 }"},
  }));
}

TEST_F(TSEventCommandsTest, SuppliedIdsAndAutomaticIds)
{
  // Takes id 11 on purpose, so that the batch below runs into it.
  EXPECT_EQ(std::vector<std::uint64_t>{11}, ids("piTavlix { createTSEvent { plotId: 1 suppliedId: 11 event { } } }"));
  // The batch would like 10, 11 and 12, but 11 is already in use.
  const auto batch = ids("piTavlix { createTSEvent { plotId: 1 suppliedId: 10 event { } event { } event { } } }");
  ASSERT_EQ(3u, batch.size());
  EXPECT_EQ(10u, batch[0]);
  // A wanted id that is taken is no error: this event gets one from the automatic range instead.
  EXPECT_GE(batch[1], AUTOMATIC);
  // The collision does not shift the rest, as the third event still counts from the supplied id:
  // 10 + 2 = 12.
  EXPECT_EQ(12u, batch[2]);
  const auto automatic = ids("piTavlix { createTSEvent { plotId: 1 event { } event { } } }");
  ASSERT_EQ(2u, automatic.size());
  EXPECT_EQ(automatic[0] + 1, automatic[1]);
  // The automatic counter moves on across commands, so this batch starts above the id handed out
  // for the collision.
  EXPECT_GT(automatic[0], batch[1]);
  // A supplied id of 0 gives the first event an automatic id, yet the second still counts from it:
  // 0 + 1 = 1. Plot 1 does not stand in the way, so plots and events may share a number.
  const auto fromZero = ids("piTavlix { createTSEvent { plotId: 1 suppliedId: 0 event { } event { } } }");
  ASSERT_EQ(2u, fromZero.size());
  EXPECT_GE(fromZero[0], AUTOMATIC);
  EXPECT_EQ(1u, fromZero[1]);
}

// The events made before the refused one are answered and recorded.
TEST_F(TSEventCommandsTest, ARefusedEventKeepsTheIdsOfThoseBefore)
{
  // The host refuses the third event, so there are three host calls and the fourth event is never
  // sent. The location in the error is the event's index from zero, here 2, and the reply carries
  // the error as well as ids 20 and 21. When the very first event is refused, the plotting part is
  // still there but empty.
  runRows(inTavlix({
      {"piTavlix { createTSEvent { plotId: 1 suppliedId: 20 event { time: 1 } event { time: 2 } event { time: inf } "
       "event { time: 4 } } }",
       {"513.5", "513.5", "513.5"},
       failed("Failed to complete CreateTSEvent; error at location2") + " piTavlix { ids: 20 ids: 21 }"},
      {"piTavlix { getTSEvent: 21 }", {"513.0", "513.2"}, "piTavlix { tsEvent { time: 2 text: \"\" } }"},
      {"piTavlix { retrieveTSEvents: 1 }", {"513.4"}, "piTavlix { ids: 20 ids: 21 }"},
      {"piTavlix { createTSEvent { plotId: 1 event { time: nan } } }", {"513.5"},
       failed("Failed to complete CreateTSEvent; error at location0") + " piTavlix { }"},
  }));
}

// Clearing a plot forgets the ids of its own events only, and reuses none.
TEST_F(TSEventCommandsTest, ClearingOnePlotKeepsTheIdsOfAnother)
{
  // Gets ids 30 and 31, both on plot 1.
  const auto onA = ids("piTavlix { createTSEvent { plotId: 1 suppliedId: 30 event { time: 1 } event { } } }");
  const auto onB = ids("piTavlix { createTSEvent { plotId: 2 event { time: 3 text: \"b\" } } }");
  ASSERT_EQ(2u, onA.size());
  ASSERT_EQ(1u, onB.size());
  // The event on plot 2 has an automatic id, so the request has to be built from the id that came
  // back.
  const std::string getB = "piTavlix { getTSEvent: " + std::to_string(onB[0]) + " }";
  // Clearing first lists the plot's events (513.4) and then clears them (513.7). Event 30 is then
  // refused without a host call, while the event on plot 2 can still be read. An unknown plot is
  // refused before either call.
  runRows(inTavlix({
      {"piTavlix { clearTSEvents: 1 }", {"513.4", "513.7"}, OK},
      {"piTavlix { getTSEvent: 30 }", {}, INVALID_EVENT},
      {getB, {"513.0", "513.2"}, "piTavlix { tsEvent { time: 3 text: \"b\" } }"},
      {"piTavlix { retrieveTSEvents: 1 }", {"513.4"}, "piTavlix { }"},
      {"piTavlix { retrieveTSEvents: 2 }", {"513.4"}, "piTavlix { ids: " + std::to_string(onB[0]) + " }"},
      {"piTavlix { clearTSEvents: 77 }", {}, INVALID_PLOT},
  }));
  // The freed supplied id is free again; the automatic counter goes on.
  EXPECT_EQ(std::vector<std::uint64_t>{30}, ids("piTavlix { createTSEvent { plotId: 1 suppliedId: 30 event { } } }"));
  const auto next = ids("piTavlix { createTSEvent { plotId: 1 event { } } }");
  ASSERT_EQ(1u, next.size());
  // Clearing must not set the automatic counter back, or a client holding an old id could reach a
  // new event.
  EXPECT_GT(next[0], onB[0]);
  // A refused clearing forgets nothing.
  answerNothing(513, 7);
  // The listing succeeds and only the clearing itself gets no answer, so ids must be forgotten
  // after the host has cleared, not after the listing.
  runRows(inTavlix({
      {"piTavlix { clearTSEvents: 2 }", {"513.4", "513.7"},
       failed("Failed to execute ClearTSEvents; check console and/or Plug-in console for error messages")},
      {getB, {"513.0", "513.2"}, "piTavlix { tsEvent { time: 3 text: \"b\" } }"},
  }));
  // Now the listing gets no answer either. Retrieving reports an error rather than an empty list,
  // and clearing stops there without sending 513.7.
  answerNothing(513, 4);
  runRows(inTavlix({
      {"piTavlix { retrieveTSEvents: 2 }", {"513.4"},
       failed("Failed to execute RetrieveTSEvents; check console and/or Plug-in console for error messages")},
      {"piTavlix { clearTSEvents: 2 }", {"513.4"},
       failed("Failed to execute ClearTSEvents; check console and/or Plug-in console for error messages")},
      {getB, {"513.0", "513.2"}, "piTavlix { tsEvent { time: 3 text: \"b\" } }"},
  }));
}

}  // namespace
