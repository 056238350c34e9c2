#ifndef KORV_UTILS_TEXTFORMATTER_H
#define KORV_UTILS_TEXTFORMATTER_H

// Values as display text: latitudes, longitudes, angles and azimuths (radians),
// distances and altitudes (metres), speeds (metres per second), times (seconds
// since the start of a reference year, or time stamps), numbers and colours.
// TspiUnitsFormatter writes them in the settings of a TspiUnitsProvider.
//
// Positional arguments (x, y, z) are a position in the given coordinate system
// (LLA: latitude and longitude in radians, altitude in metres), and (seconds,
// referenceYear) a time. Nothing throws.

#include <memory>
#include <string>

#include "utils/TextFormatCodes.h"
#include "utils/UnitConvenienceFunctions.h"

namespace korvCore
{
class TimeFormatterRegistry;
class TimeStamp;
enum CoordinateSystem : int;
enum DegreeSymbolFormat : int;
enum VerticalDatum : int;
}

namespace UTILS
{
class TspiUnitsProvider;

class TextFormatter
{
public:
  virtual ~TextFormatter() = default;

  // `allNumerics` drops the marks and the hemisphere letter.
  virtual std::string formatLatitude(double latitude, korvCore::DegreeSymbolFormat symbol,
                                     bool allNumerics) const = 0;
  virtual std::string formatLongitude(double longitude, korvCore::DegreeSymbolFormat symbol,
                                      bool allNumerics) const = 0;
  virtual std::string formatAngle(double angle, AngleFormat_t format, korvCore::DegreeSymbolFormat symbol) const = 0;
  // The azimuth (rad from true north) at a position and time, referred to the
  // display's magnetic reference and written in [0, 2pi).
  virtual std::string formatAzimuth(double x, double y, double z, double seconds, int referenceYear, double azimuth,
                                    korvCore::CoordinateSystem system, double userVariance,
                                    korvCore::DegreeSymbolFormat symbol) const = 0;
  virtual std::string formatDistance(double meters) const = 0;
  virtual std::string formatAltitude(double meters) const = 0;
  // The altitude of the position (z, above the ellipsoid) referred to `datum`.
  virtual std::string formatAltitude(double x, double y, double z, double seconds, int referenceYear,
                                     korvCore::CoordinateSystem system, double userOffset,
                                     korvCore::VerticalDatum datum) const = 0;
  virtual std::string formatSpeed(double metersPerSecond) const = 0;
  virtual std::string formatTime(double seconds) const = 0;
  virtual std::string formatTime(const korvCore::TimeStamp& time) const = 0;
  virtual std::string formatDouble(double value) const = 0;
  // "0xrrggbbaa"; a component above 255 is written as ff.
  virtual std::string formatRGBA(unsigned short red, unsigned short green, unsigned short blue,
                                 unsigned short alpha) const = 0;
  // A colour packed 0xRRGGBBAA, through the four-component form.
  virtual std::string formatRGBA(unsigned int rgba) const;
  // A colour packed 0xAABBGGRR, through the four-component form.
  virtual std::string formatABGR(unsigned int abgr) const;
  // The azimuth formatAzimuth writes (rad).
  virtual double rawAzimuth(double x, double y, double z, double seconds, int referenceYear, double azimuth,
                            korvCore::CoordinateSystem system, double userVariance) const = 0;
  // The altitude the positional formatAltitude writes (m).
  virtual double rawAltitude(double x, double y, double z, double seconds, int referenceYear,
                             korvCore::CoordinateSystem system, double userOffset,
                             korvCore::VerticalDatum datum) const = 0;
};

// Writes values in the current settings of a provider, read at every call. The
// provider is not owned and must outlive the formatter. Operations that build on
// others (numbers, angles, altitudes, times, raw values) call them through the
// virtual interface.
class TspiUnitsFormatter : public TextFormatter
{
public:
  explicit TspiUnitsFormatter(const TspiUnitsProvider* provider);
  ~TspiUnitsFormatter() override;
  TspiUnitsFormatter(const TspiUnitsFormatter&) = delete;
  TspiUnitsFormatter& operator=(const TspiUnitsFormatter&) = delete;

  using TextFormatter::formatRGBA;

  // UTILS::getStringFromLatitude in the geodetic units, with the geodetic
  // precision less 2 for Degrees Minutes and less 4 for Degrees Minutes Seconds.
  std::string formatLatitude(double latitude, korvCore::DegreeSymbolFormat symbol, bool allNumerics) const override;
  std::string formatLongitude(double longitude, korvCore::DegreeSymbolFormat symbol, bool allNumerics) const override;
  // The angle wrapped by `format` (0 [0, 2pi), 1 (-pi, pi], 2 clamped to
  // [-pi/2, pi/2]), in the angle units (degree forms as decimal degrees, with the
  // degree mark).
  std::string formatAngle(double angle, AngleFormat_t format, korvCore::DegreeSymbolFormat symbol) const override;
  std::string formatAzimuth(double x, double y, double z, double seconds, int referenceYear, double azimuth,
                            korvCore::CoordinateSystem system, double userVariance,
                            korvCore::DegreeSymbolFormat symbol) const override;
  std::string formatDistance(double meters) const override;
  std::string formatAltitude(double meters) const override;
  std::string formatAltitude(double x, double y, double z, double seconds, int referenceYear,
                             korvCore::CoordinateSystem system, double userOffset,
                             korvCore::VerticalDatum datum) const override;
  std::string formatSpeed(double metersPerSecond) const override;
  // "Static" for a negative time.
  std::string formatTime(double seconds) const override;
  std::string formatTime(const korvCore::TimeStamp& time) const override;
  // With the provider's precision (fixed; scientific beyond 1e15 or below the
  // smallest normal double); a value that prints as zero has no minus sign.
  std::string formatDouble(double value) const override;
  std::string formatRGBA(unsigned short red, unsigned short green, unsigned short blue,
                         unsigned short alpha) const override;
  // Without a datum converter the azimuth / z unchanged.
  double rawAzimuth(double x, double y, double z, double seconds, int referenceYear, double azimuth,
                    korvCore::CoordinateSystem system, double userVariance) const override;
  double rawAltitude(double x, double y, double z, double seconds, int referenceYear,
                     korvCore::CoordinateSystem system, double userOffset,
                     korvCore::VerticalDatum datum) const override;

private:
  unsigned int geodeticPrecision_(unsigned int precision, UnitType_t units) const;

  const TspiUnitsProvider* provider_;
  std::unique_ptr<korvCore::TimeFormatterRegistry> registry_;
};
}

#endif
