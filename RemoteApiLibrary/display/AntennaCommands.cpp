// The antenna commands (the `antenna` part of the display Command): a beam's
// antenna pattern set as a whole or field by field, read back field by field,
// and the pattern's gain in one direction.

#include <cmath>
#include <cstdint>

#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorvidAntennas.h"

namespace RemoteApiLibrary {
namespace {

namespace Antenna = RemoteApi::PIKorvid::Antenna;
using AC = Antenna::Command;
using AR = Antenna::Response;

const char TEXT_INVALID_BEAM_ID[] = "Invalid Beam ID.";
// One text serves all eight fields, so the reply does not tell which of them was missing.
const char MISSING_INFO[] =
    "Command failed, missing argument. One of: beamId, name, algo, polarity, filename, gain, power, freq";
const char MISSING_GAIN[] = "Command failed, missing argument. One of: beamId, gain";
const char MISSING_POWER[] = "Command failed, missing argument. One of: beamId, power";
const char MISSING_FREQ[] = "Command failed, missing argument. One of: beamId, freq";
const char MISSING_POLARITY[] = "Command failed, missing argument. One of: beamId, polarity";
const char MISSING_PATTERN[] = "Command failed, missing arguments. One of: beamId, azRad, elRad";

// Shared end of the setters: a status of 0 leaves the reply as it stands, and any other value
// makes the command a failed one.
void setterResult(Call& call, int status)
{
  if (status != 0)
    call.failed(TEXT_CHECK_CONSOLE_PERIOD);
}

// Every one of the eight fields is needed before the beam is looked at.
void setAntennaInfo(Call& call)
{
  const Antenna::SetAntennaInfo& info = call.argument<Antenna::SetAntennaInfo>();
  // This tests presence, not value: a gain of 0 that was sent passes, one left out is refused. The
  // command's row has no argument steps, so the handler does the field checks and the beam lookup
  // itself.
  if (!info.has_beamid() || !info.has_name() || !info.has_algo() || !info.has_polarity() || !info.has_filename() ||
      !info.has_gain() || !info.has_power() || !info.has_freq()) {
    call.refuse(MISSING_INFO);
    return;
  }
  std::uint64_t beam = 0;
  // Translates the client's beam id into the host's. On false there is nothing more to do here, as
  // the reply text was handed over with the call.
  if (!call.entity(info.beamid(), beam, TEXT_INVALID_BEAM_ID))
    return;
  // The casts carry the protocol's numbers over unchanged, so the protocol enums and the host's
  // enums must keep the same numbering.
  setterResult(call, PIKorvid::setAntennaInfo(beam, static_cast<PIKorvid::PIAntennaName_t>(info.name()),
                                               static_cast<PIKorvid::PIAntennaAlgorithm_t>(info.algo()),
                                               static_cast<PIKorvid::PIAntennaPolarity_t>(info.polarity()),
                                               info.filename(), info.gain(), info.power(), info.freq()));
}

// The host is given the beam that the BEAM step of the row resolved, and no status is read back.
void clearAntennaInfo(Call& call) { PIKorvid::clearAntennaInfo(call.host()); }

// Runs after the row's steps, which have already required beamId and gain and resolved the beam,
// so it needs no checks of its own. The next three setters rely on their rows in the same way.
void setAntennaGain(Call& call)
{
  setterResult(call, PIKorvid::setAntennaGain(call.host(), call.argument<Antenna::SetAntennaGain>().gain()));
}

void setAntennaPower(Call& call)
{
  setterResult(call, PIKorvid::setAntennaPower(call.host(), call.argument<Antenna::SetAntennaPower>().power()));
}

void setAntennaFrequency(Call& call)
{
  setterResult(call, PIKorvid::setAntennaFrequency(call.host(), call.argument<Antenna::SetAntennaFrequency>().freq()));
}

void setAntennaPolarity(Call& call)
{
  // The number is passed through unchanged, as in setAntennaInfo, so both enums must agree.
  const auto polarity = static_cast<PIKorvid::PIAntennaPolarity_t>(call.argument<Antenna::SetAntennaPolarity>().polarity());
  setterResult(call, PIKorvid::setAntennaPolarity(call.host(), polarity));
}

void getAntennaName(Call& call)
{
  // The three enum getters name their reply field by number and hand the host's value to setEnum,
  // where the getters of plain values are bound through answerOf in the table.
  Call::setEnum(call.reply<AR>(), AR::kAntennaNameFieldNumber, PIKorvid::getAntennaName(call.host()));
}

void getAntennaAlgorithm(Call& call)
{
  Call::setEnum(call.reply<AR>(), AR::kAlgorithmFieldNumber, PIKorvid::getAntennaAlgorithm(call.host()));
}

void getAntennaPolarity(Call& call)
{
  Call::setEnum(call.reply<AR>(), AR::kPolarityFieldNumber, PIKorvid::getAntennaPolarity(call.host()));
}

void getAntennaPatternGain(Call& call)
{
  const Antenna::GetAntennaPatternGain& get = call.argument<Antenna::GetAntennaPatternGain>();
  const double gain = PIKorvid::getAntennaPatternGain(call.host(), get.azrad(), get.elrad());
  // NaN compares unequal to everything, itself included, so only isnan can detect it. A gain of 0
  // or below is an ordinary answer and goes into the reply.
  if (std::isnan(gain)) {  // the host gave none
    call.failed(TEXT_CHECK_CONSOLE);
    return;
  }
  call.reply<AR>().set_doublevalue(gain);
}

// The steps of a setter: its fields, then the beam.
#define KORV_ANTENNA_SETTER_STEPS(field, text)                                                              \
  {                                                                                                         \
    {Arg::REQUIRE, "beamId", text}, {Arg::REQUIRE, field, text}, {Arg::ENTITY, "beamId", TEXT_INVALID_BEAM_ID} \
  }

// CLAIMED stands where the setters' steps name "beamId": in these commands the claimed field is
// itself the beam id, not a message that contains one.
constexpr ArgStep BEAM = {Arg::ENTITY, CLAIMED, TEXT_INVALID_BEAM_ID};

// Steps are listed in the order in which their failures should be reported. A SetAntennaGain with
// an unknown beam and no gain is meant to answer MISSING_GAIN, because the REQUIRE steps come
// before the ENTITY step. Keep that order when adding a row, and resolve the beam in a step if the
// handler uses call.host().
constexpr CommandRow ANTENNA_ROWS[] = {
    {"SetAntennaInfo", claim<&AC::has_setantennainfo>, {}, setAntennaInfo},
    {"ClearAntennaInfo", claim<&AC::has_clearantennainfo>, {BEAM}, clearAntennaInfo},
    {"SetAntennaGain", claim<&AC::has_setantennagain>, KORV_ANTENNA_SETTER_STEPS("gain", MISSING_GAIN), setAntennaGain},
    {"SetAntennaPower", claim<&AC::has_setantennapower>, KORV_ANTENNA_SETTER_STEPS("power", MISSING_POWER),
     setAntennaPower},
    {"SetAntennaFrequency", claim<&AC::has_setantennafrequency>, KORV_ANTENNA_SETTER_STEPS("freq", MISSING_FREQ),
     setAntennaFrequency},
    {"SetAntennaPolarity", claim<&AC::has_setantennapolarity>, KORV_ANTENNA_SETTER_STEPS("polarity", MISSING_POLARITY),
     setAntennaPolarity},
    {"GetAntennaName", claim<&AC::has_getantennaname>, {BEAM}, getAntennaName},
    {"GetAntennaAlgorithm", claim<&AC::has_getantennaalgorithm>, {BEAM}, getAntennaAlgorithm},
    {"GetAntennaFilename", claim<&AC::has_getantennafilename>, {BEAM},
     answerOf<PIKorvid::getAntennaFilename, &AR::mutable_filename>},
    {"GetAntennaGain", claim<&AC::has_getantennagain>, {BEAM}, answerOf<PIKorvid::getAntennaGain, &AR::set_doublevalue>},
    {"GetAntennaPatternGain", claim<&AC::has_getantennapatterngain>,
     {{Arg::REQUIRE, "beamId", MISSING_PATTERN},
      {Arg::REQUIRE, "azRad", MISSING_PATTERN},
      {Arg::REQUIRE, "elRad", MISSING_PATTERN},
      {Arg::ENTITY, "beamId", TEXT_INVALID_BEAM_ID}},
     getAntennaPatternGain},
    {"GetAntennaPower", claim<&AC::has_getantennapower>, {BEAM},
     answerOf<PIKorvid::getAntennaPower, &AR::set_doublevalue>},
    {"GetAntennaFrequency", claim<&AC::has_getantennafrequency>, {BEAM},
     answerOf<PIKorvid::getAntennaFrequency, &AR::set_doublevalue>},
    {"GetAntennaPolarity", claim<&AC::has_getantennapolarity>, {BEAM}, getAntennaPolarity},
};

}  // namespace

const CommandTable& antennaCommands()
{
  // Built on the first call and shared from then on; C++ makes this initialisation happen once
  // even with several threads. The first function finds the antenna part of a command, or null
  // when the display package or the part is absent, and the second creates both in the reply.
  static const CommandTable table(
      "PIKorvidAntenna", korvidPart<&RemoteApi::PIKorvid::Command::has_antenna, &RemoteApi::PIKorvid::Command::antenna>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_antenna>, AC::default_instance(), ANTENNA_ROWS,
      firstClaimed<ANTENNA_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
