// The range-calculation commands (the `rangeCalculations` part of the display
// Command): a value computed for one entity, the range tool's associations
// removed, and its configuration loaded and read.

#include <vector>

#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorvidGraphics.h"

namespace RemoteApiLibrary {
namespace {

namespace Range = RemoteApi::PIKorvid::RangeCalculations;
using GC = Range::Command;
using GR = Range::Response;

void calculateEntityValue(Call& call)
{
  const Range::CalculateEntityValue& calculate = call.argument<Range::CalculateEntityValue>();
  std::vector<double> values;
  if (PIKorvid::calculateEntityValue(static_cast<PIKorvid::PIEntityCalculation>(calculate.type()), call.host(),
                                     calculate.time(), values) != 0) {
    call.failed("Failed to execute calculateEntityValue; check console and/or Plug-in console for error messages.");
    return;
  }
  auto& out = *call.reply<GR>().mutable_values();
  out.Reserve(static_cast<int>(values.size()));
  for (const double value : values)
    out.Add(value);
}

void loadConfiguration(Call& call)
{
  const Range::LoadConfiguration& load = call.argument<Range::LoadConfiguration>();
  if (PIKorvid::loadRangeConfiguration(load.configuration(), load.append(), load.filename()) != 0)
    call.failed("Failed to execute LoadRangeConfiguration; check console and/or Plug-in console for error messages");
}

constexpr CommandRow RANGE_CALCULATION_ROWS[] = {
    // No id (or 0) asks about host entity 0, which the sun and moon values need;
    // any other id must be known.
    {"CalculateEntityValue", claim<&GC::has_calculate>, {{Arg::ENTITY_OR_SCENARIO, "id", TEXT_INVALID_UNIQUE_ID}},
     calculateEntityValue},
    {"RemoveAll", claim<&GC::has_removeall>, {}, trigger<PIKorvid::rangeRemoveAll>},
    {"LoadConfiguration", claim<&GC::has_loadconfiguration>, {}, loadConfiguration},
    {"GetConfiguration", claim<&GC::has_getconfiguration>, {},
     answer<PIKorvid::getRangeConfiguration, &GR::mutable_configuration>},
};

}  // namespace

const CommandTable& rangeCalculationCommands()
{
  static const CommandTable table(
      "PIKorvidRangeCalculations",
      korvidPart<&RemoteApi::PIKorvid::Command::has_rangecalculations, &RemoteApi::PIKorvid::Command::rangecalculations>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_rangecalculations>, GC::default_instance(),
      RANGE_CALCULATION_ROWS, firstClaimed<RANGE_CALCULATION_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
