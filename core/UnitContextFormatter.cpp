/*
 * Turns internal metres, radians and metres per second into display text, reading a unit context
 * through a pointer at the time of each call. Lengths, speeds and angles are converted by Units
 * and end in formatDouble_, while latitudes, longitudes and times go to their own printing
 * functions with the context's formats. Azimuths and position-based altitudes pass through the
 * context's datum converter first and then join the same path.
 */
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include "core/Seconds.h"
#include "core/String.h"
#include "core/UnitContext.h"
#include "core/UnitContextFormatter.h"

namespace korvCore
{

namespace
{
  /// Values beyond this magnitude are written in scientific notation
  constexpr double SCIENTIFIC_ABOVE = 1e15;
  /// Non-zero values below this magnitude (the smallest normal double) too
  constexpr double SCIENTIFIC_BELOW = 2.2250738585072014e-308;

  /// The geodetic precision adjusted for the minutes and seconds fields of the format, at least 0
  std::size_t geodeticDecimals(const UnitContext& context)
  {
    // Held in a signed type because subtracting from the unsigned setting could wrap round. A
    // precision of 6 leaves 4 decimals for degrees-minutes and 2 for degrees-minutes-seconds; a
    // precision of 1 reaches -3 in the latter and ends as 0.
    long long precision = context.geodeticPrecision();
    if (context.geodeticFormat() == FMT_DEGREES_MINUTES)
      precision -= 2;
    else if (context.geodeticFormat() == FMT_DEGREES_MINUTES_SECONDS)
      precision -= 4;
    return precision < 0 ? 0 : static_cast<std::size_t>(precision);
  }
}

UnitContextFormatter::UnitContextFormatter(const UnitContext& context)
  : context_(&context),
    registry_(false)
{
}

UnitContextFormatter::UnitContextFormatter(const UnitContext* context)
  : context_(context),
    registry_(false)
{
  // The other methods use the pointer without a test, so null has to be stopped here.
  if (!context_)
    throw std::invalid_argument("UnitContextFormatter needs a unit context, got a null pointer");
}

UnitContextFormatter::~UnitContextFormatter() = default;

// The sign is handled on the finished text because -0.0004 is not zero as a number and reads as
// zero only once it is rounded to 3 decimals.
std::string UnitContextFormatter::formatDouble_(double value, std::size_t precision) const
{
  // A value that rounds to zero is written without its minus sign: -0.000 and -0 become 0.000 and 0
  return withoutNegativeZero(buildString("", value, 0, precision, "", false, SCIENTIFIC_ABOVE, SCIENTIFIC_BELOW));
}

std::string UnitContextFormatter::formatDouble(double value) const
{
  return formatDouble_(value, context_->genericPrecision());
}

std::string UnitContextFormatter::formatDistance(double meters) const
{
  // 1852 m shown in nautical miles with 3 decimals gives 1.000. With a unit outside the length
  // family convertTo hands the metres back, and they are printed as they are.
  return formatDouble_(Units::METERS.convertTo(context_->distanceUnits(), meters), context_->distancePrecision());
}

std::string UnitContextFormatter::formatAltitude(double meters) const
{
  return formatDouble_(Units::METERS.convertTo(context_->altitudeUnits(), meters), context_->altitudePrecision());
}

std::string UnitContextFormatter::formatSpeed(double metersPerSecond) const
{
  return formatDouble_(Units::METERS_PER_SECOND.convertTo(context_->speedUnits(), metersPerSecond),
    context_->speedPrecision());
}

std::string UnitContextFormatter::formatAngle(double radians, AngleExtents extents, DegreeSymbolFormat symbol) const
{
  // Folding and the full-turn test both work in radians, so they must come before the conversion;
  // the 1e-6 tolerance is about 0.00006 degrees.
  double angle = angFix(radians, extents);
  // An angle a hair below a full turn prints as 0, not as 360.000
  if (extents == ANGLEEXTENTS_TWOPI && std::fabs(angle - TWO_PI) < 1e-6)
    angle = 0.0;
  const Units& units = context_->angleUnits();
  // Units compare by scalar, offset and family, so a unit with the numbers of DEGREES under
  // another name gets the symbol too.
  const std::string suffix = (units == Units::DEGREES) ? getDegreeSymbol(symbol) : std::string();
  return formatDouble_(Units::RADIANS.convertTo(units, angle), context_->anglePrecision()) + suffix;
}

double UnitContextFormatter::rawAzimuth(const Vec3& position, const TimeStamp& time, double azimuth,
  CoordinateSystem system, double userOffset) const
{
  // The local shared pointer keeps the converter alive for this call even if the context is given
  // another one meanwhile.
  const std::shared_ptr<DatumConvert> convert = context_->datumConvert();
  if (!convert)
    return azimuth;
  return convert->convertMagneticDatum(position, time, azimuth, system, MAGVAR_TRUE, context_->magneticVariance(),
    userOffset);
}

std::string UnitContextFormatter::formatAzimuth(const Vec3& position, const TimeStamp& time, double azimuth,
  CoordinateSystem system, double userOffset, DegreeSymbolFormat symbol) const
{
  // The correction can carry an azimuth past either end of the circle, so folding into one turn
  // comes after it.
  return formatAngle(rawAzimuth(position, time, azimuth, system, userOffset), ANGLEEXTENTS_TWOPI, symbol);
}

double UnitContextFormatter::rawAltitude(const Vec3& position, const TimeStamp& time, CoordinateSystem system,
  double userOffset, VerticalDatum outputDatum) const
{
  const std::shared_ptr<DatumConvert> convert = context_->datumConvert();
  if (!convert)
    return position[2];
  return convert->convertVerticalDatum(position, time, system, VERTDATUM_WGS84, outputDatum, userOffset);
}

std::string UnitContextFormatter::formatAltitude(const Vec3& position, const TimeStamp& time,
  CoordinateSystem system, double userOffset, VerticalDatum outputDatum) const
{
  // The one-argument overload applies the altitude units, so the raw altitude must still be in
  // metres here.
  return formatAltitude(rawAltitude(position, time, system, userOffset, outputDatum));
}

std::string UnitContextFormatter::formatLatitude(double radians, DegreeSymbolFormat symbol, bool numeralsOnly) const
{
  // The angle units and angle precision of the context play no part here; only its geodetic
  // settings do.
  return printLatitude(radians, context_->geodeticFormat(), numeralsOnly, geodeticDecimals(*context_), symbol);
}

std::string UnitContextFormatter::formatLongitude(double radians, DegreeSymbolFormat symbol, bool numeralsOnly) const
{
  return printLongitude(radians, context_->geodeticFormat(), numeralsOnly, geodeticDecimals(*context_), symbol);
}

std::string UnitContextFormatter::formatTime(const TimeStamp& time) const
{
  // The mask keeps the low 16 bits, so a precision of 65539 acts as 3.
  return registry_.toString(context_->timeFormat(), time, context_->referenceYear(),
    static_cast<std::uint16_t>(context_->timePrecision() & 0xffffu));
}

std::string UnitContextFormatter::formatTime(double seconds) const
{
  // Minus zero is not below zero and is therefore written as the start of the reference year.
  if (seconds < 0.0)
    return "Static";
  return formatTime(TimeStamp(context_->referenceYear(), Seconds(seconds)));
}

std::string UnitContextFormatter::formatRGBA(std::uint16_t red, std::uint16_t green, std::uint16_t blue,
  std::uint16_t alpha) const
{
  return rgbaHexText(red, green, blue, alpha);
}

}
