#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDANTENNAS_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDANTENNAS_H

// A beam's antenna pattern and an entity's radar cross-section (RCS) settings.
// Units: antenna frequency in MHz, transmit power in watts, gains in dB, pattern
// azimuth and elevation in radians; cross-section frequency in MHz, relative
// azimuth and elevation in radians, cross section in dB. Statuses: 0 success,
// non-zero failure (1 without a host). The enums' underlying type is fixed, so a
// number the host answers outside them is carried as it came.

#include <string>

namespace PIKorvid
{
// The pattern kind.
enum PIAntennaName_t : int
{
  ANTNAME_NONE = 0,
  ANTNAME_ALGORITHM = 1,
  ANTNAME_MONOPULSE = 2,
  ANTNAME_CRUISE = 3,
  ANTNAME_RELATIVE = 4,
  ANTNAME_TABLE = 5,
  ANTNAME_BILINEAR = 6,
  ANTNAME_NSMA = 7,
  ANTNAME_EZNEC = 8,
  ANTNAME_XFDTD = 9
};

// The analytic pattern of ANTNAME_ALGORITHM.
enum PIAntennaAlgorithm_t : int
{
  ANTALGO_NONE = 0,
  ANTALGO_PEDESTAL = 1,
  ANTALGO_GAUSS = 2,
  ANTALGO_CSC_SQUARED = 3,
  ANTALGO_SINXX = 4,
  ANTALGO_OMNI = 5
};

// Antenna and cross-section polarity.
enum PIAntennaPolarity_t : int
{
  POLARITY_UNKNOWN = 0,
  POLARITY_HORIZONTAL = 1,
  POLARITY_VERTICAL = 2,
  POLARITY_CIRCULAR = 3,
  POLARITY_HORZVERT = 4,
  POLARITY_VERTHORZ = 5,
  POLARITY_LEFTCIRC = 6,
  POLARITY_RIGHTCIRC = 7,
  POLARITY_LINEAR = 8
};

int setAntennaInfo(unsigned long beamId, PIAntennaName_t name, PIAntennaAlgorithm_t algo,
                   PIAntennaPolarity_t polarity, const std::string& filename, double gain, double power, double freq);
void clearAntennaInfo(unsigned long beamId);
int setAntennaGain(unsigned long beamId, double gain);
int setAntennaPower(unsigned long beamId, double power);
int setAntennaFrequency(unsigned long beamId, double freq);
// Member 0 without a host.
PIAntennaName_t getAntennaName(unsigned long beamId);
PIAntennaAlgorithm_t getAntennaAlgorithm(unsigned long beamId);
// Empty without a host.
std::string getAntennaFilename(unsigned long beamId);
// 0.0 without a host.
double getAntennaGain(unsigned long beamId);
double getAntennaPower(unsigned long beamId);
double getAntennaFrequency(unsigned long beamId);
// The pattern's gain (dB) in a direction (radians); NaN without a host or an answer
// (a host that does not answer leaves the azimuth where the gain would be, so a gain
// equal to a non-zero azimuth, bit for bit, is read as no answer).
double getAntennaPatternGain(unsigned long beamId, double azimuth, double elevation);
int setAntennaPolarity(unsigned long beamId, PIAntennaPolarity_t polarity);
PIAntennaPolarity_t getAntennaPolarity(unsigned long beamId);

// POLARITY_UNKNOWN / 0.0 without a host.
PIAntennaPolarity_t getRCSPolarization(unsigned long entityId);
void setRCSPolarization(unsigned long entityId, PIAntennaPolarity_t polarity);
float getRCSFrequency(unsigned long entityId);
void setRCSFrequency(unsigned long entityId, float freqMhz);
// The cross section in dB; NaN when the host gives none (or without a host).
double getRCSdB(unsigned long entityId, double freqMhz, double relAzimuthRad, double relElevationRad,
                PIAntennaPolarity_t polarity);
}

#endif
