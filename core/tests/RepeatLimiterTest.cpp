#include "core/RepeatLimiter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using korvCore::RepeatLimiter;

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
  // Told once: nothing is left to tell, and the kind stays counted rather than shown.
  EXPECT_TRUE(limiter.takeAll().empty());
  EXPECT_FALSE(limiter.admit("out of sequence/client 7", 1.0));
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
  EXPECT_LE(shown, 8);
  std::uint64_t counted = 0;
  for (const auto& s : limiter.takeAll()) {
    counted += s.suppressed;
  }
  EXPECT_EQ(counted + static_cast<std::uint64_t>(shown), 100000u);
}

}  // namespace
