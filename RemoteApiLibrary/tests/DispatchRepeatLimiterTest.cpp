// The limiter of repeated report lines, on explicit times: what is printed and
// what is counted, per kind and source, and when the counts come out.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "RemoteApiLibrary/RepeatLimiter.h"

namespace {

using RemoteApiLibrary::RepeatLimiter;

// Feeds a limiter lines at chosen times and checks that printed lines and withheld counts add up
// to what was sent. A test calls admit for the lines, which tells whether to print one, and then
// collects the counts through due, take or takeAll. Times are plain arguments, so no test waits.
std::uint64_t sum(const std::vector<RepeatLimiter::Count>& counts)
{
  std::uint64_t total = 0;
  for (const auto& count : counts)
    total += count.more;
  return total;
}

TEST(RepeatLimiterTest, AThousandLinesAreThreeAndOneCount)
{
  RepeatLimiter limiter;
  int printed = 0;
  for (int i = 0; i < 1000; ++i)
    printed += limiter.admit("sequence", "client 7", 100.0 + i * 0.001);
  EXPECT_EQ(3, printed);
  // The last line came at 100.999. This check is 0.099 s short of the quiet time after it, the
  // next one 0.001 s past it.
  EXPECT_TRUE(limiter.due(101.0 + RepeatLimiter::DEFAULT_QUIET_SECONDS - 0.1).empty());  // not yet quiet
  const auto counts = limiter.due(101.0 + RepeatLimiter::DEFAULT_QUIET_SECONDS);
  ASSERT_EQ(1u, counts.size());
  EXPECT_EQ("sequence", counts[0].kind);
  EXPECT_EQ("client 7", counts[0].source);
  EXPECT_EQ(997u, counts[0].more);
  EXPECT_EQ(0u, limiter.runs());  // the run ended: nothing left, the next is printed
  EXPECT_TRUE(limiter.admit("sequence", "client 7", 200.0));
  // The one line since then was printed, so its run ends without a count: "0 more" is not
  // reported.
  EXPECT_TRUE(limiter.due(300.0).empty());
}

TEST(RepeatLimiterTest, EachKindAndSourceHasItsOwnRun)
{
  RepeatLimiter limiter;
  int printed = 0;
  for (int i = 0; i < 100; ++i)
    for (const char* kind : {"sequence", "refused"})
      for (const char* source : {"client 1", "client 2"})
        printed += limiter.admit(kind, source, 10.0);
  // Two kinds times two sources make four runs with 3 lines printed in each; the other 97 of each
  // 100 are withheld.
  EXPECT_EQ(12, printed);
  // A source that goes away gives its counts at once; the others wait.
  const auto gone = limiter.take("client 1");
  ASSERT_EQ(2u, gone.size());
  for (const auto& count : gone) {
    EXPECT_EQ("client 1", count.source);
    EXPECT_EQ(97u, count.more);
  }
  // Only one second after the last line, so the two runs left are not yet quiet. takeAll then
  // gives their 2 * 97 = 194 without waiting.
  EXPECT_TRUE(limiter.due(11.0).empty());
  const auto rest = limiter.takeAll();
  ASSERT_EQ(2u, rest.size());
  EXPECT_EQ(194u, sum(rest));
  EXPECT_EQ(0u, limiter.runs());
}

TEST(RepeatLimiterTest, ARunThatGoesOnIsCountedOncePerInterval)
{
  RepeatLimiter limiter;
  int printed = 0;
  std::vector<RepeatLimiter::Count> counts;
  int countLines = 0;
  for (int second = 0; second < 200; ++second) {  // one line a second, checked every second
    printed += limiter.admit("invalid request", "127.0.0.1", second);
    const auto due = limiter.due(second + 0.5);
    countLines += static_cast<int>(due.size());
    counts.insert(counts.end(), due.begin(), due.end());
  }
  EXPECT_EQ(3, printed);
  EXPECT_EQ(3, countLines);  // after 60, 120 and 180 s of counting
  const auto last = limiter.due(200.0 + RepeatLimiter::DEFAULT_QUIET_SECONDS);
  EXPECT_EQ(1u, last.size());
  EXPECT_EQ(197u, sum(counts) + sum(last));
}

TEST(RepeatLimiterTest, ManySourcesShareOneRunPastTheBound)
{
  // Three lines a run and at most eight sources with a run of their own; the others share a ninth.
  RepeatLimiter limiter(3, 5.0, 60.0, 8);
  int printed = 0;
  for (int source = 0; source < 1000; ++source)
    printed += limiter.admit("invalid request", "10.0.0." + std::to_string(source), 1.0);
  EXPECT_EQ(8u + 1u, limiter.runs());
  EXPECT_EQ(8 + 3, printed);
  const auto counts = limiter.takeAll();
  // The eight single lines were printed and withheld nothing, so only the shared run has a count:
  // 1000 - 8 - 3 = 989.
  ASSERT_EQ(1u, counts.size());
  EXPECT_EQ(RepeatLimiter::OTHER_SOURCES, counts[0].source);
  EXPECT_EQ(1000u - 8u - 3u, counts[0].more);
}

TEST(RepeatLimiterTest, ACountsTextGroupsItsDigits)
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
    EXPECT_EQ(c.text, RemoteApiLibrary::andMoreText(c.more));
}

}  // namespace
