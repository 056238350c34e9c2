#include "core/RepeatLimiter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using korvCore::RepeatLimiter;

// The silence that ends a run of a live stream in these tests.
constexpr double QUIET = 5.0;


TEST(RepeatLimiter, TheFirstFewOfEachKindThenACount) {
  RepeatLimiter limiter(3, 60.0);
  int shown = 0;
  for (int i = 0; i < 1000; ++i) {
    shown += limiter.admit("out of sequence/client 7", 0.0) ? 1 : 0;
  }
  // Another source of the same sort has its own few.
  EXPECT_TRUE(limiter.admit("out of sequence/client 8", 0.0));
  EXPECT_EQ(shown, 3);
  const auto all = limiter.takeAll();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].kind, "out of sequence/client 7");
  EXPECT_EQ(all[0].suppressed, 997u);
  EXPECT_EQ(RepeatLimiter::moreText(all[0].suppressed), "... and 997 more");
  EXPECT_EQ(RepeatLimiter::moreText(199997), "... and 199,997 more");
  // Told once: nothing is left to tell, and the runs have ended: the next message of
  // the kind (the next file's) is shown in full again.
  EXPECT_TRUE(limiter.takeAll().empty());
  EXPECT_TRUE(limiter.admit("out of sequence/client 7", 1.0));
}

TEST(RepeatLimiter, ALiveStreamIsCountedAtMostOncePerInterval) {
  RepeatLimiter limiter(1, 60.0);
  EXPECT_TRUE(limiter.admit("draw flag refused", 0.0));
  for (int second = 1; second <= 59; ++second) {
    EXPECT_FALSE(limiter.admit("draw flag refused", second));
    EXPECT_TRUE(limiter.due(second).empty()) << second;
  }
  const auto first = limiter.due(61.0);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].suppressed, 59u);
  EXPECT_TRUE(limiter.due(200.0).empty());  // nothing new since
  limiter.admit("draw flag refused", 201.0);
  EXPECT_TRUE(limiter.due(202.0).empty());
  EXPECT_EQ(limiter.due(261.0).at(0).suppressed, 1u);
}

// A peer that makes up a new kind for every message cannot grow the limiter.
TEST(RepeatLimiter, KindsBeyondTheCapShareOneCount) {
  RepeatLimiter limiter(1, 60.0, 8);
  int shown = 0;
  for (int i = 0; i < 100000; ++i) {
    shown += limiter.admit("client " + std::to_string(i)) ? 1 : 0;
  }
  // The eight runs the bound holds, and the shared one's first message.
  EXPECT_LE(shown, 9);
  EXPECT_EQ(limiter.runs(), 9u);
  std::uint64_t counted = 0;
  for (const auto& s : limiter.takeAll()) {
    counted += s.suppressed;
  }
  EXPECT_EQ(counted + static_cast<std::uint64_t>(shown), 100000u);
}

// Runs per kind and source, ended by silence: the remote-control server's use.

std::uint64_t sum(const std::vector<RepeatLimiter::Summary>& counts)
{
  std::uint64_t total = 0;
  for (const auto& count : counts)
    total += count.suppressed;
  return total;
}

TEST(RepeatLimiter, AThousandLinesAreThreeAndOneCount)
{
  RepeatLimiter limiter(3, 60.0, 256, QUIET);
  int printed = 0;
  for (int i = 0; i < 1000; ++i)
    printed += limiter.admit("sequence", "client 7", 100.0 + i * 0.001);
  EXPECT_EQ(3, printed);
  EXPECT_TRUE(limiter.due(101.0 + QUIET - 0.1).empty());  // not yet quiet
  const auto counts = limiter.due(101.0 + QUIET);
  ASSERT_EQ(1u, counts.size());
  EXPECT_EQ("sequence", counts[0].kind);
  EXPECT_EQ("client 7", counts[0].source);
  EXPECT_EQ(997u, counts[0].suppressed);
  EXPECT_EQ(0u, limiter.runs());  // the run ended: nothing left, the next is printed
  EXPECT_TRUE(limiter.admit("sequence", "client 7", 200.0));
  EXPECT_TRUE(limiter.due(300.0).empty());
}

TEST(RepeatLimiter, EachKindAndSourceHasItsOwnRun)
{
  RepeatLimiter limiter(3, 60.0, 256, QUIET);
  int printed = 0;
  for (int i = 0; i < 100; ++i)
    for (const char* kind : {"sequence", "refused"})
      for (const char* source : {"client 1", "client 2"})
        printed += limiter.admit(kind, source, 10.0);
  EXPECT_EQ(12, printed);
  // A source that goes away gives its counts at once; the others wait.
  const auto gone = limiter.take("client 1");
  ASSERT_EQ(2u, gone.size());
  for (const auto& count : gone) {
    EXPECT_EQ("client 1", count.source);
    EXPECT_EQ(97u, count.suppressed);
  }
  EXPECT_TRUE(limiter.due(11.0).empty());
  const auto rest = limiter.takeAll();
  ASSERT_EQ(2u, rest.size());
  EXPECT_EQ(194u, sum(rest));
  EXPECT_EQ(0u, limiter.runs());
}

// A source that goes away with one message more than are shown: that one is told.
// With no more than are shown, nothing is; either way its runs end.
TEST(RepeatLimiter, ASourceThatGoesAwayTellsEvenOneMessageCounted)
{
  for (const std::size_t shown : {std::size_t(1), std::size_t(3)}) {
    SCOPED_TRACE(shown);
    RepeatLimiter limiter(shown, 60.0, 256, QUIET);
    for (std::size_t i = 0; i < shown + 1; ++i)
      limiter.admit("sequence", "client 7", 1.0);
    for (std::size_t i = 0; i < shown; ++i)
      limiter.admit("sequence", "client 8", 1.0);
    const auto gone = limiter.take("client 7");
    ASSERT_EQ(1u, gone.size());
    EXPECT_EQ("sequence", gone[0].kind);
    EXPECT_EQ("client 7", gone[0].source);
    EXPECT_EQ(1u, gone[0].suppressed);
    EXPECT_TRUE(limiter.take("client 8").empty());
    EXPECT_EQ(0u, limiter.runs());
    EXPECT_TRUE(limiter.admit("sequence", "client 7", 2.0));
  }
}

// Past the bound, new sources of each kind share that kind's run, whatever their
// names: the runs held stay at the bound plus one per kind, and each kind's shared
// run shows no more than its first few.
TEST(RepeatLimiter, PastTheBoundEachKindSharesOneRunWhateverTheSources)
{
  const std::size_t bound = 8;
  const std::size_t shown = 3;
  RepeatLimiter limiter(shown, 60.0, bound, QUIET);
  for (std::size_t i = 0; i < bound; ++i)
    limiter.admit("first", "held " + std::to_string(i), 1.0);
  ASSERT_EQ(bound, limiter.runs());
  const std::vector<std::string> kinds = {"sequence", "refused", "Invalid request", "another"};
  const std::string letters = "aZbY0~9zA_ m.-\xC3\xA9\x01";
  std::size_t printed = 0;
  std::size_t messages = 0;
  for (int round = 0; round < 50; ++round)
    for (const char first : letters)
      for (const std::string& kind : kinds) {
        printed += limiter.admit(kind, std::string(1, first) + "source " + std::to_string(round), 2.0) ? 1 : 0;
        ++messages;
        ASSERT_LE(limiter.runs(), bound + kinds.size()) << "round " << round << ", '" << first << "'";
      }
  EXPECT_LE(printed, shown * kinds.size());
  std::uint64_t counted = 0;
  for (const auto& count : limiter.takeAll()) {
    if (count.kind != "first") {
      EXPECT_EQ(RepeatLimiter::OTHER_SOURCES, count.source) << count.kind;
    }
    counted += count.suppressed;
  }
  EXPECT_EQ(messages, counted + printed);
}

TEST(RepeatLimiter, ARunThatGoesOnIsCountedOncePerInterval)
{
  RepeatLimiter limiter(3, 60.0, 256, QUIET);
  int printed = 0;
  std::vector<RepeatLimiter::Summary> counts;
  int countLines = 0;
  for (int second = 0; second < 200; ++second) {  // one line a second, checked every second
    printed += limiter.admit("invalid request", "127.0.0.1", second);
    const auto due = limiter.due(second + 0.5);
    countLines += static_cast<int>(due.size());
    counts.insert(counts.end(), due.begin(), due.end());
  }
  EXPECT_EQ(3, printed);
  EXPECT_EQ(3, countLines);  // after 60, 120 and 180 s of counting
  const auto last = limiter.due(200.0 + QUIET);
  EXPECT_EQ(1u, last.size());
  EXPECT_EQ(197u, sum(counts) + sum(last));
}

TEST(RepeatLimiter, ManySourcesShareOneRunPastTheBound)
{
  RepeatLimiter limiter(3, 60.0, 8, QUIET);
  int printed = 0;
  for (int source = 0; source < 1000; ++source)
    printed += limiter.admit("invalid request", "10.0.0." + std::to_string(source), 1.0);
  EXPECT_EQ(8u + 1u, limiter.runs());
  EXPECT_EQ(8 + 3, printed);
  const auto counts = limiter.takeAll();
  ASSERT_EQ(1u, counts.size());
  EXPECT_EQ(RepeatLimiter::OTHER_SOURCES, counts[0].source);
  EXPECT_EQ(1000u - 8u - 3u, counts[0].suppressed);
}

TEST(RepeatLimiter, ACountsTextGroupsItsDigits)
{
  const struct {
    std::uint64_t more;
    const char* text;
  } cases[] = {
      {1, "... and 1 more"},
      {997, "... and 997 more"},
      {1000, "... and 1,000 more"},
      {199997, "... and 199,997 more"},
      {4500000, "... and 4,500,000 more"},
      {std::numeric_limits<std::uint64_t>::max(), "... and 18,446,744,073,709,551,615 more"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, RepeatLimiter::moreText(c.more));
}

}  // namespace
