// The scenario clock and time commands that check or convert: the reference
// year, the clock mode, the current time, begin and end, and the conversions
// between reference years. The plain getters and triggers are rows of the
// scenario table.

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/data/ScenarioCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataRecords.h"
#include "framework/data/PIDataScenario.h"

namespace RemoteApiLibrary {
namespace scenario {

namespace {

namespace Scenario = RemoteApi::PIData::Scenario;
using SC = Scenario::Command;
using SR = Scenario::Response;

const char* const TEXT_TIME_NON_NEGATIVE = "Time must be non-negative.";

// A time the clock can take: zero or later. A NaN is none.
bool nonNegative(double time) { return time >= 0.0; }

// The host's mark of a time it could not compute.
bool conversionFailed(double time) { return time == ::PIData::PI_INVALID_DOUBLE; }

}  // namespace

void setReferenceYear(Call& call)
{
  const std::uint32_t year = call.command<SC>().setreferenceyear();
  if (year - 1970u >= 69u) {  // 1970 to 2038; the subtraction wraps below 1970
    call.refuse("Reference year must be between 1970 and 2038");
    return;
  }
  ::PIData::setReferenceYear(static_cast<int>(year));
}

void clockSetMode(Call& call)
{
  const Scenario::ClockSetMode& mode = call.argument<Scenario::ClockSetMode>();
  ::PIData::clockSetMode(static_cast<::PIData::PIClockMode_t>(mode.newmode()), mode.starttime());
}

void getClockMode(Call& call)
{
  Call::setEnum(call.reply<SR>(), SR::kClockModeFieldNumber, ::PIData::clockGetMode());
}

void setTime(Call& call)
{
  const Scenario::ClockSetTime& set = call.argument<Scenario::ClockSetTime>();
  if (!nonNegative(set.time())) {
    call.refuse(TEXT_TIME_NON_NEGATIVE);
    return;
  }
  if (!nonNegative(set.threshold())) {
    call.refuse("Threshold must be non-negative.");
    return;
  }
  ::PIData::clockSetTime(set.time(), set.threshold());
}

void clockSetBegin(Call& call)
{
  const double begin = call.command<SC>().clocksetbegin();
  if (!nonNegative(begin)) {
    call.refuse(TEXT_TIME_NON_NEGATIVE);
    return;
  }
  ::PIData::clockSetBegin(begin);
}

void clockSetEnd(Call& call)
{
  const double end = call.command<SC>().clocksetend();
  if (!nonNegative(end)) {
    call.refuse(TEXT_TIME_NON_NEGATIVE);
    return;
  }
  ::PIData::clockSetEnd(end);
}

void convertTime(Call& call)
{
  const Scenario::ConvertTime& convert = call.argument<Scenario::ConvertTime>();
  const double time = ::PIData::convertTime(convert.refyear(), convert.seconds(), convert.toyear());
  call.reply<SR>().set_time(time);
  if (conversionFailed(time))
    call.failed("Failed to convert time; check console and/or Plug-in console for error messages");
}

void convertToScenarioTime(Call& call)
{
  const Scenario::ConvertTime& convert = call.argument<Scenario::ConvertTime>();
  const double time = ::PIData::convertToScenarioTime(convert.refyear(), convert.seconds());
  call.reply<SR>().set_time(time);
  if (conversionFailed(time))
    call.failed("Failed to convert to scenario time; check console and/or Plug-in console for error messages");
}

}  // namespace scenario
}  // namespace RemoteApiLibrary
