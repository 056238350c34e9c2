/*
 * Totals the flags of the validation rows and formats such counts as percentages.
 */
#include "plugins/emitcheck/Validation.h"

#include <string>

#include "core/NumberText.h"

void Validation::CalculateMetrics()
{
  // Cleared first, so that a repeated call starts from zero.
  racketCount = withTrackDataCount = withEmitterDataCount = withBothCount = 0;
  overallValidCount = validEmitterCount = validBearingCount = 0;
  for (const auto& row : entries)
  {
    // The flags are added as numbers, a true one as 1.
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
  // Answered apart, since the share below divides by total.
  if (total == 0)
    return "00.0% (0 of 0)";
  const double share = 100.0 * static_cast<double>(static_cast<float>(count)) /
                       static_cast<double>(static_cast<float>(total));
  // Written into session files too: a decimal point whatever the process locale.
  std::string text = korvCore::realText(share, 'f', 1);
  // Pads to the width of "100.0", so that shares line up: 1 of 3 gives " 33.3% (1 of 3)".
  if (text.size() < 5)
    text.insert(0, 5 - text.size(), ' ');
  return text + "% (" + std::to_string(count) + " of " + std::to_string(total) + ")";
}
