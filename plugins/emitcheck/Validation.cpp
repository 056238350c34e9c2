#include "plugins/emitcheck/Validation.h"

#include <cstdio>

void Validation::CalculateMetrics()
{
  racketCount = withTrackDataCount = withEmitterDataCount = withBothCount = 0;
  overallValidCount = validEmitterCount = validBearingCount = 0;
  for (const auto& row : entries)
  {
    withTrackDataCount += row->racketTrackPoint;
    withEmitterDataCount += row->emitterTrackPoint;
    withBothCount += row->racketTrackPoint && row->emitterTrackPoint;
    overallValidCount += row->validOverall;
    validEmitterCount += row->validRadar;
    validBearingCount += row->validBearing;
  }
  racketCount = static_cast<int>(entries.size());
}

std::string PercentageFormat(int count, int total)
{
  if (total == 0)
    return "00.0% (0 of 0)";
  const double share = 100.0 * static_cast<double>(static_cast<float>(count)) /
                       static_cast<double>(static_cast<float>(total));
  char text[64];
  std::snprintf(text, sizeof(text), "%5.1f%% (%d of %d)", share, count, total);
  return text;
}
