// Validation rows and their counters.
#include <memory>

#include <gtest/gtest.h>

#include "plugins/emitcheck/Validation.h"

// Checks the texts that present validation counts, the state of a fresh row, and the totals that
// CalculateMetrics derives from the flags of the rows in entries.
TEST(PercentageFormat, Texts)
{
  // The number is padded to five characters before the percent sign. A zero total gives a fixed
  // text that drops the count, here 5, and a count above its total is not capped: 3 of 2 gives
  // 150.0%.
  const struct
  {
    int count, total;
    const char* text;
  } cases[] = {{1, 3, " 33.3% (1 of 3)"}, {3, 3, "100.0% (3 of 3)"}, {0, 4, "  0.0% (0 of 4)"},
               {5, 0, "00.0% (0 of 0)"},  {3, 2, "150.0% (3 of 2)"}, {2, 3, " 66.7% (2 of 3)"}};
  for (const auto& c : cases)
    EXPECT_EQ(PercentageFormat(c.count, c.total), c.text) << c.count << " of " << c.total;
}

TEST(ValidationEntry, Defaults)
{
  const ValidationEntry row;
  EXPECT_TRUE(row.automatic);
  // Negative means no bearing time was calculated.
  EXPECT_EQ(row.calculatedBearingTime, -1.0);
  EXPECT_EQ(row.racket, nullptr);
  EXPECT_EQ(row.emitter, nullptr);
  EXPECT_FALSE(row.validOverall);
}

TEST(Validation, CalculateMetricsCountsEveryRow)
{
  Validation v;
  // A stale count with no rows shows that the counters are reset, not added to.
  v.racketCount = 9;
  v.CalculateMetrics();
  EXPECT_EQ(v.racketCount, 0);
  EXPECT_EQ(v.withBothCount, 0);

  auto row = [](bool racketTrack, bool emitterTrack, bool radar, bool bearing) {
    auto r = std::make_unique<ValidationEntry>();
    r->racketTrackPoint = racketTrack;
    r->emitterTrackPoint = emitterTrack;
    r->validRadar = radar;
    r->validBearing = bearing;
    r->validOverall = radar && bearing;
    return r;
  };
  v.entries.push_back(row(true, false, false, false));
  v.entries.push_back(row(true, true, true, true));
  v.entries.push_back(row(false, true, true, false));
  v.entries.push_back(row(false, false, true, true));  // valid without track data still counts
  v.CalculateMetrics();
  EXPECT_EQ(v.racketCount, 4);
  EXPECT_EQ(v.withTrackDataCount, 2);
  EXPECT_EQ(v.withEmitterDataCount, 2);
  EXPECT_EQ(v.withBothCount, 1);
  EXPECT_EQ(v.overallValidCount, 2);
  // Follows validRadar alone: rows two, three and four.
  EXPECT_EQ(v.validEmitterCount, 3);
  EXPECT_EQ(v.validBearingCount, 2);
  // Two valid rows over the single row with both tracks, hence above 100%.
  EXPECT_EQ(PercentageFormat(v.overallValidCount, v.withBothCount), "200.0% (2 of 1)");
}
