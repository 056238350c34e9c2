#include "framework/display/PIKorvidAntennas.h"

#include <cstring>
#include <limits>

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
namespace
{
constexpr PIServerFunctions_t kRcs = PIData::PI_SERVICE_RCS_PATTERN;

int antennaStatus(int operation, unsigned long beamId, std::initializer_list<int> extra,
                  std::initializer_list<double> doubles)
{
  PICatchAllCall call(PI_SERVICE_ANTENNA);
  return call.ints({operation, 1}).ints(extra).pointers({&beamId}).doubles(doubles).send().intAt(1, 1);
}

int antennaValue(int operation, unsigned long beamId)
{
  return PICatchAllCall(PI_SERVICE_ANTENNA).ints({operation, 0}).pointers({&beamId}).send().intAt(1, 0);
}

double antennaDouble(int operation, unsigned long beamId)
{
  return PICatchAllCall(PI_SERVICE_ANTENNA).ints({operation}).pointers({&beamId}).doubles({0.0}).send().doubleAt(0, 0.0);
}
}

int setAntennaInfo(unsigned long beamId, PIAntennaName_t name, PIAntennaAlgorithm_t algo,
                   PIAntennaPolarity_t polarity, const std::string& filename, double gain, double power, double freq)
{
  PICatchAllCall call(PI_SERVICE_ANTENNA);
  return call.ints({PI_ANTENNA_SET_INFO, 1, name, algo, polarity})
      .pointers({&beamId})
      .strings({filename})
      .doubles({gain, power, freq})
      .send()
      .intAt(1, 1);
}

void clearAntennaInfo(unsigned long beamId)
{
  PICatchAllCall(PI_SERVICE_ANTENNA).ints({PI_ANTENNA_CLEAR}).pointers({&beamId}).send();
}

int setAntennaGain(unsigned long beamId, double gain) { return antennaStatus(PI_ANTENNA_SET_GAIN, beamId, {}, {gain}); }
int setAntennaPower(unsigned long beamId, double power) { return antennaStatus(PI_ANTENNA_SET_POWER, beamId, {}, {power}); }

int setAntennaFrequency(unsigned long beamId, double freq)
{
  return antennaStatus(PI_ANTENNA_SET_FREQUENCY, beamId, {}, {freq});
}

PIAntennaName_t getAntennaName(unsigned long beamId)
{
  return static_cast<PIAntennaName_t>(antennaValue(PI_ANTENNA_GET_NAME, beamId));
}

PIAntennaAlgorithm_t getAntennaAlgorithm(unsigned long beamId)
{
  return static_cast<PIAntennaAlgorithm_t>(antennaValue(PI_ANTENNA_GET_ALGORITHM, beamId));
}

std::string getAntennaFilename(unsigned long beamId)
{
  return PICatchAllCall(PI_SERVICE_ANTENNA)
      .ints({PI_ANTENNA_GET_FILENAME})
      .pointers({&beamId})
      .strings({std::string()})
      .send()
      .stringAt(0);
}

double getAntennaGain(unsigned long beamId) { return antennaDouble(PI_ANTENNA_GET_GAIN, beamId); }
double getAntennaPower(unsigned long beamId) { return antennaDouble(PI_ANTENNA_GET_POWER, beamId); }
double getAntennaFrequency(unsigned long beamId) { return antennaDouble(PI_ANTENNA_GET_FREQUENCY, beamId); }

double getAntennaPatternGain(unsigned long beamId, double azimuth, double elevation)
{
  // The host replaces doubles[0] (the azimuth) with the gain; a host that gives no
  // answer leaves the azimuth there. No other slot tells an answer from none, so the
  // azimuth coming back as it was sent, bit for bit (or no host bound), is no answer:
  // NaN, not the azimuth as a gain. An azimuth of 0 goes as -0 (the same direction), so
  // that a gain of 0 dB on the axis, +0, is still told from it.
  const double sent = azimuth == 0.0 ? -0.0 : azimuth;
  PICatchAllCall call(PI_SERVICE_ANTENNA);
  call.ints({PI_ANTENNA_GET_PATTERN_GAIN}).pointers({&beamId}).doubles({sent, elevation}).send();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (!detail::hostBound())
    return nan;
  const double answer = call.doubleAt(0, nan);
  return std::memcmp(&answer, &sent, sizeof answer) == 0 ? nan : answer;
}

int setAntennaPolarity(unsigned long beamId, PIAntennaPolarity_t polarity)
{
  return antennaStatus(PI_ANTENNA_SET_POLARITY, beamId, {polarity}, {});
}

PIAntennaPolarity_t getAntennaPolarity(unsigned long beamId)
{
  return static_cast<PIAntennaPolarity_t>(antennaValue(PI_ANTENNA_GET_POLARITY, beamId));
}

PIAntennaPolarity_t getRCSPolarization(unsigned long entityId)
{
  return static_cast<PIAntennaPolarity_t>(
      PICatchAllCall(kRcs).ints({PI_RCS_GET_POLARIZATION, 0}).pointers({&entityId}).send().intAt(1, 0));
}

void setRCSPolarization(unsigned long entityId, PIAntennaPolarity_t polarity)
{
  PICatchAllCall(kRcs).ints({PI_RCS_SET_POLARIZATION, polarity}).pointers({&entityId}).send();
}

float getRCSFrequency(unsigned long entityId)
{
  return detail::toFloat(
      PICatchAllCall(kRcs).ints({PI_RCS_GET_FREQUENCY}).pointers({&entityId}).doubles({0.0}).send().doubleAt(0, 0.0));
}

void setRCSFrequency(unsigned long entityId, float freqMhz)
{
  PICatchAllCall(kRcs).ints({PI_RCS_SET_FREQUENCY}).pointers({&entityId}).doubles({static_cast<double>(freqMhz)}).send();
}

double getRCSdB(unsigned long entityId, double freqMhz, double relAzimuthRad, double relElevationRad,
                PIAntennaPolarity_t polarity)
{
  // The host overwrites doubles[0]; left as it was it is no answer, so it starts as
  // NaN (0 there would pass for a cross section of 0 dB).
  const double none = std::numeric_limits<double>::quiet_NaN();
  return PICatchAllCall(kRcs)
      .ints({PI_RCS_GET_DB, polarity})
      .pointers({&entityId})
      .doubles({none, freqMhz, relAzimuthRad, relElevationRad})
      .send()
      .doubleAt(0, none);
}
}
