/*
 * Writes angles, positions, lengths, speeds, times and colours as text in the units and precision
 * a TspiUnitsProvider currently reports. Most numeric values follow one path: convert from the
 * internal unit, then print through the member formatDouble. Angles are wrapped in radians before
 * that, while latitudes and longitudes go to the geodetic writers with a precision of their own.
 * Azimuths and positional altitudes first pass through the provider's datum converter, when there
 * is one. Settings are fetched from the provider during each call, so a change there shows in the
 * next text without rebuilding the formatter.
 */
#include "utils/TextFormatter.h"

#include <cmath>

#include "core/AngleString.h"
#include "core/Coordinate.h"
#include "core/MagneticVariance.h"
#include "core/Seconds.h"
#include "core/String.h"
#include "core/TimeFormatterRegistry.h"
#include "core/TimeStamp.h"
#include "core/Vec3.h"
#include "utils/StringAngleFunctions.h"
#include "utils/TspiUnitsProvider.h"

namespace UTILS
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// The angle reduced into [0, 2pi) when it lies outside; remainders below 1e-10
// become 0.
double reduceToCircle(double angle)
{
  // An angle already inside the circle skips the arithmetic and keeps its exact value.
  if (angle < 0 || angle >= kTwoPi)
  {
    // fmod keeps the sign of its first argument, so a negative angle leaves a negative remainder
    // that needs one more turn: -pi/2 stays -pi/2 here and then becomes 3pi/2. The near-zero test
    // comes first, because adding a turn to a remainder such as -1e-12 would give almost 2pi
    // instead of 0.
    angle = std::fmod(angle, kTwoPi);
    if (std::fabs(angle) < 1e-10)
      angle = 0.0;
    else if (angle < 0)
      angle += kTwoPi;
  }
  return angle;
}

// Works in radians, so it must run before any unit conversion. Format values not listed return the
// angle as it came.
double normalizeAngle(double angle, AngleFormat_t format)
{
  switch (format)
  {
  case ANGLE_WRAP_0_360:
    angle = reduceToCircle(angle);
    // An angle just short of a full turn counts as 0, so that it is not shown as 360 degrees:
    // 6.283185 is about 3e-7 below 2pi and gives 0.
    return std::fabs(angle - kTwoPi) < 1e-6 ? 0.0 : angle;
  case ANGLE_WRAP_PLUS_MINUS_180:
  case ANGLE_WRAP_PLUS_MINUS_90:
    // Angles within half a turn are left alone. Beyond that, 4.0 becomes 4.0 - 2pi, about -2.283,
    // while -4.0 is first reduced to about 2.283 and needs no further step.
    if (std::fabs(angle) > kPi)
    {
      angle = reduceToCircle(angle);
      if (angle > kPi)
        angle -= kTwoPi;
    }
    // The clamp must follow the wrap: 200 degrees wraps to -160 and then clamps to -90, whereas
    // clamping first would give +90. Angles past a right angle are cut off, not mirrored.
    if (format == ANGLE_WRAP_PLUS_MINUS_90)
      angle = angle > kHalfPi ? kHalfPi : (angle < -kHalfPi ? -kHalfPi : angle);
    return angle;
  default:
    return angle;
  }
}

korvCore::TimeStamp stampOf(int referenceYear, double seconds)
{
  return korvCore::TimeStamp(referenceYear, korvCore::Seconds(seconds));
}
}

std::string TextFormatter::formatRGBA(unsigned int rgba) const
{
  // Red is in the highest byte: 0x11223344 gives red 0x11, green 0x22, blue 0x33 and alpha 0x44.
  // The text itself comes from the derived class's four-component override.
  return formatRGBA(static_cast<unsigned short>((rgba >> 24) & 0xff), static_cast<unsigned short>((rgba >> 16) & 0xff),
                    static_cast<unsigned short>((rgba >> 8) & 0xff), static_cast<unsigned short>(rgba & 0xff));
}

std::string TextFormatter::formatABGR(unsigned int abgr) const
{
  // The bytes are taken in the opposite order, with red lowest: 0x11223344 gives red 0x44, green
  // 0x33, blue 0x22 and alpha 0x11.
  return formatRGBA(static_cast<unsigned short>(abgr & 0xff), static_cast<unsigned short>((abgr >> 8) & 0xff),
                    static_cast<unsigned short>((abgr >> 16) & 0xff), static_cast<unsigned short>((abgr >> 24) & 0xff));
}

// Only the pointer is stored; no setting is read yet. The methods dereference it without a check,
// so it must not be null.
TspiUnitsFormatter::TspiUnitsFormatter(const TspiUnitsProvider* provider)
  : provider_(provider), registry_(std::make_unique<korvCore::TimeFormatterRegistry>(false))
{
}

// Defined here because the header only forward-declares TimeFormatterRegistry, and unique_ptr
// needs the complete type to delete it.
TspiUnitsFormatter::~TspiUnitsFormatter() = default;

// Minutes and seconds fields take the place of decimals, two for each field. A setting of 5 leaves
// 3 decimals for Degrees Minutes and 1 for Degrees Minutes Seconds.
unsigned int TspiUnitsFormatter::geodeticPrecision_(unsigned int precision, UnitType_t units) const
{
  // Signed arithmetic lets the subtraction fall below zero, so a setting of 3 with Degrees Minutes
  // Seconds ends at 0 instead of wrapping to a huge count.
  long long p = static_cast<int>(precision);
  if (units == UNITS_DEGREES_MINUTES)
    p -= 2;
  else if (units == UNITS_DEGREES_MINUTES_SECONDS)
    p -= 4;
  return p < 0 ? 0u : static_cast<unsigned int>(p);
}

std::string TspiUnitsFormatter::formatLatitude(double latitude, korvCore::DegreeSymbolFormat symbol,
                                               bool allNumerics) const
{
  // The unit is fetched once, so the layout and the reduced precision are based on the same
  // setting.
  const UnitType_t units = provider_->geodeticUnits();
  return getStringFromLatitude(latitude, units, allNumerics, geodeticPrecision_(provider_->geodeticPrecision(), units),
                               symbol);
}

std::string TspiUnitsFormatter::formatLongitude(double longitude, korvCore::DegreeSymbolFormat symbol,
                                                bool allNumerics) const
{
  const UnitType_t units = provider_->geodeticUnits();
  return getStringFromLongitude(longitude, units, allNumerics,
                                geodeticPrecision_(provider_->geodeticPrecision(), units), symbol);
}

std::string TspiUnitsFormatter::formatAngle(double angle, AngleFormat_t format,
                                            korvCore::DegreeSymbolFormat symbol) const
{
  const UnitType_t units = provider_->angleUnits();
  const bool degrees =
      units == UNITS_DEGREES || units == UNITS_DEGREES_MINUTES || units == UNITS_DEGREES_MINUTES_SECONDS;
  // The mark belongs to the three degree units only; radians, mils and the like are written as a
  // bare number.
  const std::string mark = degrees ? korvCore::getDegreeSymbol(symbol) : std::string();
  // Wrapping comes first because normalizeAngle expects radians. With degrees and
  // ANGLE_WRAP_0_360, -pi/2 becomes 3pi/2, then 270, and the mark is appended last.
  return formatDouble(unitsConvertValue(UNITS_RADIANS, units, normalizeAngle(angle, format))) + mark;
}

std::string TspiUnitsFormatter::formatAzimuth(double x, double y, double z, double seconds, int referenceYear,
                                              double azimuth, korvCore::CoordinateSystem system, double userVariance,
                                              korvCore::DegreeSymbolFormat symbol) const
{
  // The datum conversion comes before the wrap, so a result pushed below 0 or past a full turn is
  // brought back into the circle.
  return formatAngle(rawAzimuth(x, y, z, seconds, referenceYear, azimuth, system, userVariance), ANGLE_WRAP_0_360,
                     symbol);
}

std::string TspiUnitsFormatter::formatDistance(double meters) const
{
  // Inside the class this name finds the member formatDouble, which uses the provider's precision,
  // and not the free UTILS::formatDouble with its fixed 8 decimals.
  return formatDouble(unitsConvertValue(UNITS_METERS, provider_->distanceUnits(), meters));
}

std::string TspiUnitsFormatter::formatAltitude(double meters) const
{
  return formatDouble(unitsConvertValue(UNITS_METERS, provider_->altitudeUnits(), meters));
}

std::string TspiUnitsFormatter::formatAltitude(double x, double y, double z, double seconds, int referenceYear,
                                               korvCore::CoordinateSystem system, double userOffset,
                                               korvCore::VerticalDatum datum) const
{
  // rawAltitude returns metres, which the one-argument overload then converts to the altitude
  // unit; converting here as well would apply the unit twice.
  return formatAltitude(rawAltitude(x, y, z, seconds, referenceYear, system, userOffset, datum));
}

std::string TspiUnitsFormatter::formatSpeed(double metersPerSecond) const
{
  return formatDouble(unitsConvertValue(UNITS_METERS_PER_SECOND, provider_->speedUnits(), metersPerSecond));
}

std::string TspiUnitsFormatter::formatTime(double seconds) const
{
  // A time of exactly 0 is not static; it is written as the start of the reference year.
  if (seconds < 0)
    return "Static";
  return formatTime(stampOf(provider_->referenceYear(), seconds));
}

std::string TspiUnitsFormatter::formatTime(const korvCore::TimeStamp& time) const
{
  // Fractions of a second use the general precision setting, the same one as plain numbers, not
  // the geodetic one.
  return registry_->toString(provider_->timeFormat(), time, provider_->referenceYear(),
                             static_cast<std::uint16_t>(provider_->precision()));
}

std::string TspiUnitsFormatter::formatDouble(double value) const
{
  // The minus sign is removed from the finished text, because rounding can create a zero: -0.001
  // with 2 decimals prints as "-0.00" and becomes "0.00".
  return korvCore::withoutNegativeZero(
      korvCore::buildString("", value, 0, provider_->precision(), "", false, 1e15, 2.2250738585072014e-308));
}

std::string TspiUnitsFormatter::formatRGBA(unsigned short red, unsigned short green, unsigned short blue,
                                           unsigned short alpha) const
{
  return korvCore::rgbaHexText(red, green, blue, alpha);
}

double TspiUnitsFormatter::rawAzimuth(double x, double y, double z, double seconds, int referenceYear, double azimuth,
                                      korvCore::CoordinateSystem system, double userVariance) const
{
  // The local shared_ptr keeps the converter alive until the call returns, even if the provider
  // lets go of it meanwhile.
  const std::shared_ptr<DatumConvertInterface> converter = provider_->datumConvert();
  if (!converter)
    return azimuth;
  // The input is declared as referred to true north, and the provider's setting chooses the target
  // reference. This step, and with it userVariance, applies only when a converter exists.
  return converter->convertMagneticDatum(korvCore::Vec3(x, y, z), stampOf(referenceYear, seconds), azimuth, system,
                                         korvCore::MAGVAR_TRUE, provider_->magneticVariance(), userVariance);
}

double TspiUnitsFormatter::rawAltitude(double x, double y, double z, double seconds, int referenceYear,
                                       korvCore::CoordinateSystem system, double userOffset,
                                       korvCore::VerticalDatum datum) const
{
  const std::shared_ptr<DatumConvertInterface> converter = provider_->datumConvert();
  // Without a converter z is returned for any coordinate system, and datum and userOffset have no
  // effect.
  if (!converter)
    return z;
  return converter->convertVerticalDatum(korvCore::Vec3(x, y, z), stampOf(referenceYear, seconds), system,
                                         korvCore::VERTDATUM_WGS84, datum, userOffset);
}
}
