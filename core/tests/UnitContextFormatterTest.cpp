/*
 * Checks how numbers, angles, positions, times and colours become text under a set of user
 * preferences. The preferences live in a context object, and the formatter looks them up on each
 * call, so the tests build one formatter and change the context between calls. Azimuths and
 * altitudes first pass through the context's datum converter and are then written like other
 * angles and lengths. A recording converter and a context without one show what the formatter
 * hands over and what it does when no conversion is possible. Expected texts are literals where
 * short, and otherwise come from the lower-level printing functions.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <gtest/gtest.h>
#include "core/AngleString.h"
#include "core/String.h"
#include "core/GeoConstants.h"
#include "core/MagneticVariance.h"
#include "core/Seconds.h"
#include "core/TimeFormatterRegistry.h"
#include "core/TimeStamp.h"
#include "core/UnitContext.h"
#include "core/UnitContextFormatter.h"

using namespace korvCore;

namespace
{

/// A converter that records its last call and answers fixed values
class RecordingConvert : public DatumConvert
{
public:
  // The interface declares this method const, so the fields it writes have to be mutable.
  double convertMagneticDatum(const Vec3& position, const TimeStamp& time, double bearing, CoordinateSystem system,
    MagneticVariance in, MagneticVariance out, double userVariance) const override
  {
    lastPosition = position;
    lastTime = time;
    lastBearing = bearing;
    lastSystem = system;
    magIn = in;
    magOut = out;
    lastUser = userVariance;
    // An angle in radians that no test passes in, so finding it in a result proves the converter's
    // answer was used. In degrees it prints as 71.620.
    return 1.25;
  }

  // Shares the position, time, system and user fields with the magnetic method, so the later of
  // two calls overwrites what the earlier one left there.
  double convertVerticalDatum(const Vec3& position, const TimeStamp& time, CoordinateSystem system,
    VerticalDatum in, VerticalDatum out, double userOffset) override
  {
    lastPosition = position;
    lastTime = time;
    lastSystem = system;
    vertIn = in;
    vertOut = out;
    lastUser = userOffset;
    return 4321.5;
  }

  mutable Vec3 lastPosition;
  // Given explicitly because a default TimeStamp would read the system clock. It also differs from
  // the time the tests pass in.
  mutable TimeStamp lastTime{ 1970, Seconds() };
  mutable double lastBearing = 0.0;
  mutable CoordinateSystem lastSystem = COORD_SYS_NONE;
  mutable MagneticVariance magIn = static_cast<MagneticVariance>(0);
  mutable MagneticVariance magOut = static_cast<MagneticVariance>(0);
  // Not mutable, unlike the fields around them, because only the non-const vertical method writes
  // these two.
  VerticalDatum vertIn = static_cast<VerticalDatum>(-1);
  VerticalDatum vertOut = static_cast<VerticalDatum>(-1);
  mutable double lastUser = 0.0;
};

/// A context whose datum converter is empty
class NoConverterContext : public UnitContextAdapter
{
public:
  // The plain adapter replaces an empty pointer with a new converter, so overriding the getter is
  // how a test gets a context that really returns none.
  std::shared_ptr<DatumConvert> datumConvert() const override { return nullptr; }
};

/// A formatter whose four-part colour writer is replaced
class MarkedColours : public UnitContextFormatter
{
public:
  using UnitContextFormatter::UnitContextFormatter;
  using UnitContextFormatter::formatRGBA;
  // Declaring one overload here hides the base's others of the same name; the using-declaration
  // above brings the packed form back into view.
  std::string formatRGBA(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t a) const override
  {
    // Decimal numbers in a form the real writer never produces, so the output shows which writer
    // ran.
    return "rgba(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," +
      std::to_string(a) + ")";
  }
};

// Forty days into 2021, midnight on 10 February. The year is fixed, so results that depend on the
// date don't change with the clock.
const TimeStamp SOME_TIME(2021, Seconds(86400.0 * 40));

}

TEST(UnitContextAdapter, Defaults)
{
  UnitContextAdapter context;
  EXPECT_EQ(FMT_ORDINAL, context.timeFormat());
  EXPECT_EQ(3u, context.timePrecision());
  EXPECT_EQ(FMT_DEGREES_MINUTES, context.geodeticFormat());
  EXPECT_EQ(6u, context.geodeticPrecision());
  EXPECT_EQ(Units::METERS, context.distanceUnits());
  EXPECT_EQ(Units::METERS.name(), context.distanceUnits().name());
  EXPECT_EQ(3u, context.distancePrecision());
  EXPECT_EQ(Units::METERS, context.altitudeUnits());
  EXPECT_EQ(3u, context.altitudePrecision());
  EXPECT_EQ(Units::DEGREES, context.angleUnits());
  EXPECT_EQ(3u, context.anglePrecision());
  EXPECT_EQ(Units::METERS_PER_SECOND, context.speedUnits());
  EXPECT_EQ(3u, context.speedPrecision());
  EXPECT_EQ(3u, context.genericPrecision());
  EXPECT_EQ(COORD_SYS_LLA, context.coordinateSystem());
  EXPECT_EQ(MAGVAR_TRUE, context.magneticVariance());
  EXPECT_EQ(VERTDATUM_WGS84, context.verticalDatum());
  EXPECT_EQ(1970, context.referenceYear());
  // Holding a copy of the pointer keeps the converter alive while its type is examined.
  const std::shared_ptr<DatumConvert> convert = context.datumConvert();
  ASSERT_NE(nullptr, convert);
  EXPECT_NE(nullptr, dynamic_cast<MagneticDatumConvert*>(convert.get()));
}

TEST(UnitContextAdapter, SettersStoreWhatTheyAreGiven)
{
  // The adapter only stores. Out-of-range precisions, unit families that don't fit and a reference
  // year before 1970 come back unchanged; limits such as the 16 decimals are applied when a value
  // is formatted.
  UnitContextAdapter context;
  context.setTimeFormat(static_cast<TimeFormat>(42));
  context.setTimePrecision(99);
  context.setGeodeticFormat(FMT_RADIANS);
  context.setGeodeticPrecision(0);
  context.setDistanceUnits(Units::SECONDS);  // another family is kept as given
  context.setDistancePrecision(7);
  context.setAltitudeUnits(Units::FEET);
  context.setAltitudePrecision(1);
  context.setAngleUnits(Units::MIL);
  context.setAnglePrecision(2);
  context.setSpeedUnits(Units::KNOTS);
  context.setSpeedPrecision(5);
  context.setGenericPrecision(16);
  context.setCoordinateSystem(COORD_SYS_ECEF);
  context.setMagneticVariance(MAGVAR_USER);
  context.setVerticalDatum(VERTDATUM_MSL);
  context.setReferenceYear(1850);
  EXPECT_EQ(42, context.timeFormat());
  EXPECT_EQ(99u, context.timePrecision());
  EXPECT_EQ(FMT_RADIANS, context.geodeticFormat());
  EXPECT_EQ(0u, context.geodeticPrecision());
  EXPECT_EQ(Units::SECONDS, context.distanceUnits());
  EXPECT_EQ(Units::SECONDS.abbreviation(), context.distanceUnits().abbreviation());
  EXPECT_EQ(7u, context.distancePrecision());
  EXPECT_EQ(Units::FEET, context.altitudeUnits());
  EXPECT_EQ(1u, context.altitudePrecision());
  EXPECT_EQ(Units::MIL, context.angleUnits());
  EXPECT_EQ(2u, context.anglePrecision());
  EXPECT_EQ(Units::KNOTS, context.speedUnits());
  EXPECT_EQ(5u, context.speedPrecision());
  EXPECT_EQ(16u, context.genericPrecision());
  EXPECT_EQ(COORD_SYS_ECEF, context.coordinateSystem());
  EXPECT_EQ(MAGVAR_USER, context.magneticVariance());
  EXPECT_EQ(VERTDATUM_MSL, context.verticalDatum());
  EXPECT_EQ(1850, context.referenceYear());
}

TEST(UnitContextAdapter, DatumConverterIsSharedAndNeverEmpty)
{
  UnitContextAdapter context;
  const std::shared_ptr<DatumConvert> first = context.datumConvert();
  EXPECT_EQ(first, context.datumConvert());  // a copy of the same pointer: the caller co-owns it
  // The temporary copy made in the comparison above is gone by now, so it doesn't add to the
  // count.
  EXPECT_EQ(2, first.use_count());  // this test and the adapter

  auto mine = std::make_shared<RecordingConvert>();
  context.setDatumConvert(mine);
  EXPECT_EQ(mine, context.datumConvert());
  EXPECT_EQ(1, first.use_count());  // the adapter released the old one

  // An empty pointer is not stored: it asks for a new default converter.
  context.setDatumConvert(nullptr);
  const std::shared_ptr<DatumConvert> fresh = context.datumConvert();
  ASSERT_NE(nullptr, fresh);
  EXPECT_NE(mine, fresh);
  // Both old converters are still held by this test, so their addresses can't have been reused and
  // different pointers do mean a new object.
  EXPECT_NE(first, fresh);
  EXPECT_NE(nullptr, dynamic_cast<MagneticDatumConvert*>(fresh.get()));
  EXPECT_EQ(1, mine.use_count());
}

TEST(UnitContextFormatter, NumbersAndUnits)
{
  UnitContextAdapter context;
  const UnitContextFormatter formatter(context);
  EXPECT_EQ("1234.568", formatter.formatDistance(1234.5678));
  EXPECT_EQ("1234.568", formatter.formatAltitude(1234.5678));
  EXPECT_EQ("10.000", formatter.formatSpeed(10.0));

  context.setDistanceUnits(Units::KILOMETERS);
  context.setDistancePrecision(1);
  context.setAltitudeUnits(Units::FEET);
  context.setSpeedUnits(Units::KNOTS);
  context.setSpeedPrecision(2);
  EXPECT_EQ("1.2", formatter.formatDistance(1234.5678));  // the formatter reads the context on every call
  // 1000 m is about 3280.84 ft. The expected text is built from the unit conversion and the string
  // builder, so this checks the value and precision passed on rather than a typed-in literal.
  EXPECT_EQ(buildString("", Units::METERS.convertTo(Units::FEET, 1000.0), 0, 3, "", false, 1e15, 1e-300),
    formatter.formatAltitude(1000.0));
  // 10 m/s is 19.438 knots, rounded to two decimals.
  EXPECT_EQ("19.44", formatter.formatSpeed(10.0));

  // units of another family: the internal value is written unconverted
  context.setDistanceUnits(Units::SECONDS);
  context.setDistancePrecision(3);
  EXPECT_EQ("5.000", formatter.formatDistance(5.0));
  context.setSpeedUnits(Units::METERS);
  EXPECT_EQ("5.00", formatter.formatSpeed(5.0));
}

TEST(UnitContextFormatter, FormatDouble)
{
  struct Case { unsigned precision; double value; const char* text; };
  const double inf = std::numeric_limits<double>::infinity();
  // The exponent form starts above 1e15, not at it: 1e15 is written out in full and 2e15 becomes
  // 2.000e+15. At the small end 1e-320 gets an exponent, while the smallest normal double just
  // rounds to 0.000. The sign is dropped according to the rounded text, so with no decimals -0.4
  // gives 0 but -0.6 gives -1.
  const Case cases[] = {
    { 3, -0.0001, "0.000" },  // a negative value that rounds to zero loses its sign
    { 3, -0.0, "0.000" },
    { 3, 0.0, "0.000" },
    { 3, -0.01, "-0.010" },
    { 3, -0.5, "-0.500" },
    { 3, 2e15, "2.000e+15" },
    { 3, -2e15, "-2.000e+15" },
    { 3, 1e15, "1000000000000000.000" },
    { 3, 1e-320, "1.000e-320" },  // below the smallest normal double
    { 3, 2.2250738585072014e-308, "0.000" },
    { 3, -10.0004, "-10.000" },
    { 3, std::numeric_limits<double>::quiet_NaN(), "NaN" },
    { 3, inf, "inf" },
    { 3, -inf, "-inf" },
    { 0, -0.4, "0" },
    { 0, -0.6, "-1" },
    { 0, 7.0, "7" },
    { 1, -0.04, "0.0" },
    { 20, -1.0 / 3.0, "-0.3333333333333333" },  // at most 16 decimals
    { 0xffffffffu, 0.25, "0.2500000000000000" },
  };
  UnitContextAdapter context;
  const UnitContextFormatter formatter(context);
  for (const Case& c : cases)
  {
    context.setGenericPrecision(c.precision);
    EXPECT_EQ(c.text, formatter.formatDouble(c.value)) << c.value << " at " << c.precision;
  }
}

TEST(UnitContextFormatter, Angles)
{
  struct Case { double radians; AngleExtents extents; DegreeSymbolFormat symbol; const char* text; };
  // 1e-7 rad below a full turn is 359.999994 degrees, which would round to 360.000, so it is set
  // to 0 first. At 2e-6 rad below, that no longer applies and 360.000 does appear. The half-pi
  // range limits instead of wrapping: 2 rad is about 114.6 degrees and comes out as 90. The ASCII
  // symbol is the single byte B0; the other two symbol formats both write the two-byte UTF-8 form.
  const Case cases[] = {
    { PI, ANGLEEXTENTS_TWOPI, DEG_SYM_NONE, "180.000" },
    { PI, ANGLEEXTENTS_TWOPI, DEG_SYM_ASCII, "180.000\xB0" },
    { TWO_PI - 1e-7, ANGLEEXTENTS_TWOPI, DEG_SYM_NONE, "0.000" },  // a hair below a full turn prints as 0
    { TWO_PI - 1e-7, ANGLEEXTENTS_TWOPI, DEG_SYM_ASCII, "0.000\xB0" },
    { TWO_PI - 1e-7, ANGLEEXTENTS_TWOPI, DEG_SYM_UNICODE, "0.000\xC2\xB0" },
    { TWO_PI - 1e-7, ANGLEEXTENTS_TWOPI, DEG_SYM_UTF8, "0.000\xC2\xB0" },
    { TWO_PI - 2e-6, ANGLEEXTENTS_TWOPI, DEG_SYM_NONE, "360.000" },  // outside the 1e-6 snap
    { TWO_PI - 1e-7, ANGLEEXTENTS_PI, DEG_SYM_NONE, "0.000" },      // -0.000 loses its sign
    { -HALF_PI, ANGLEEXTENTS_TWOPI, DEG_SYM_NONE, "270.000" },
    { -HALF_PI, ANGLEEXTENTS_PI, DEG_SYM_NONE, "-90.000" },
    { 3 * PI, ANGLEEXTENTS_ALL, DEG_SYM_NONE, "540.000" },
    { 2.0, ANGLEEXTENTS_HALFPI, DEG_SYM_NONE, "90.000" },
  };
  UnitContextAdapter context;
  const UnitContextFormatter formatter(context);
  for (const Case& c : cases)
  {
    EXPECT_EQ(c.text, formatter.formatAngle(c.radians, c.extents, c.symbol))
      << c.radians << " " << c.extents << " " << c.symbol;
  }

  // other angle units: converted, and no degree symbol whatever the symbol format
  context.setAngleUnits(Units::RADIANS);
  for (DegreeSymbolFormat symbol : { DEG_SYM_NONE, DEG_SYM_ASCII, DEG_SYM_UNICODE, DEG_SYM_UTF8 })
    EXPECT_EQ("3.142", formatter.formatAngle(PI, ANGLEEXTENTS_TWOPI, symbol));
  context.setAngleUnits(Units::MILLIRADIANS);
  context.setAnglePrecision(1);
  // One radian is 1000 milliradians. The requested degree symbol is left out, since the number is
  // not in degrees.
  EXPECT_EQ("1000.0", formatter.formatAngle(1.0, ANGLEEXTENTS_TWOPI, DEG_SYM_ASCII));
  context.setAngleUnits(Units::METERS);  // another family: radians unconverted
  EXPECT_EQ("1.0", formatter.formatAngle(1.0, ANGLEEXTENTS_TWOPI, DEG_SYM_ASCII));
}

TEST(UnitContextFormatter, LatitudesAndLongitudes)
{
  struct Case { GeodeticFormat format; unsigned precision; size_t passed; };
  // The last column is the number of decimals that should reach the printing function. Degrees and
  // minutes take 2 off the context's precision and degrees, minutes and seconds take 4, so 6
  // becomes 4 and 7 becomes 3. The result stops at 0: the counts are unsigned, and 3 - 4 would
  // wrap round to a huge number.
  const Case cases[] = {
    { FMT_DEGREES_MINUTES, 6, 4 },
    { FMT_DEGREES_MINUTES_SECONDS, 3, 0 },
    { FMT_DEGREES_MINUTES_SECONDS, 7, 3 },
    { FMT_DEGREES_MINUTES, 1, 0 },
    { FMT_DEGREES, 6, 6 },
    { FMT_RADIANS, 2, 2 },
    { FMT_MILS, 0, 0 },
  };
  UnitContextAdapter context;
  const UnitContextFormatter formatter(context);
  const double lat = 0.5;
  const double lon = -2.5;
  for (const Case& c : cases)
  {
    context.setGeodeticFormat(c.format);
    context.setGeodeticPrecision(c.precision);
    for (bool numerals : { false, true })
    {
      // Comparing with the printing functions checks that format, numerals flag, decimals and
      // symbol all arrive. The latitude and longitude calls use different symbols, so mixing them
      // up would show.
      EXPECT_EQ(printLatitude(lat, c.format, numerals, c.passed, DEG_SYM_UTF8),
        formatter.formatLatitude(lat, DEG_SYM_UTF8, numerals)) << c.format << " " << c.precision;
      EXPECT_EQ(printLongitude(lon, c.format, numerals, c.passed, DEG_SYM_ASCII),
        formatter.formatLongitude(lon, DEG_SYM_ASCII, numerals)) << c.format << " " << c.precision;
    }
  }
  context.setGeodeticFormat(FMT_DEGREES_MINUTES);
  context.setGeodeticPrecision(6);
  // A literal as an anchor, since the loop would not notice a change in the printing functions
  // themselves. 0.5 rad is 28.64789 degrees, and 0.64789 * 60 gives 38.8734 minutes. Turning the
  // degree symbol off leaves the minute mark in place.
  EXPECT_EQ("28 38.8734' N", formatter.formatLatitude(lat, DEG_SYM_NONE, false));
}

TEST(UnitContextFormatter, Times)
{
  UnitContextAdapter context;
  const UnitContextFormatter formatter(context);
  EXPECT_EQ("Static", formatter.formatTime(-1.0));
  // However small, a negative time counts as static, so the sign is tested before any rounding.
  // NaN is not negative and is written like time zero.
  EXPECT_EQ("Static", formatter.formatTime(-1e-300));
  EXPECT_EQ("001 1970 00:00:00.000", formatter.formatTime(0.0));
  EXPECT_EQ("001 1970 00:00:00.000", formatter.formatTime(std::numeric_limits<double>::quiet_NaN()));
  // The day number starts at 1, so 31 full days give day 032, and the remaining 3723.5 s are 1 h 2
  // min 3.5 s.
  EXPECT_EQ("032 1970 01:02:03.500", formatter.formatTime(31 * 86400.0 + 3723.5));

  // format, reference year and precision come from the context; the precision's low 16 bits count
  const TimeFormatterRegistry registry(false);
  context.setReferenceYear(2020);
  context.setTimeFormat(FMT_SECONDS);
  // Its low 16 bits are 2, the precision the registry calls below are given.
  context.setTimePrecision(0x10002u);
  const TimeStamp stamp(2020, Seconds(3725.55));
  EXPECT_EQ(registry.toString(FMT_SECONDS, stamp, 2020, 2), formatter.formatTime(stamp));
  // A plain number counts seconds from the context's reference year, so it has to match the stamp
  // built on 2020.
  EXPECT_EQ(formatter.formatTime(stamp), formatter.formatTime(3725.55));
  context.setTimeFormat(FMT_MINUTES);  // not the wrapped minutes: the registry is built without wrapping
  // 7300 s is about 121.7 minutes. Being more than an hour, it reads differently with wrapping,
  // where about 1.7 would remain.
  const TimeStamp later(2020, Seconds(7300.0));
  EXPECT_EQ(registry.toString(FMT_MINUTES, later, 2020, 2), formatter.formatTime(later));
  context.setTimeFormat(FMT_MONTHDAY);
  EXPECT_EQ(registry.toString(FMT_MONTHDAY, later, 2020, 2), formatter.formatTime(7300.0));
  context.setTimeFormat(static_cast<TimeFormat>(99));  // the fallback formatter
  EXPECT_EQ(registry.toString(static_cast<TimeFormat>(99), later, 2020, 2), formatter.formatTime(later));
}

TEST(UnitContextFormatter, Colours)
{
  struct Case { std::uint16_t r, g, b, a; const char* text; };
  // Components above 255 are limited, not cut to their low byte: 300 gives ff, where keeping eight
  // bits would give 2c, and 256 gives ff instead of 00.
  const Case cases[] = {
    { 255, 128, 0, 255, "0xff8000ff" },
    { 300, 0, 0, 0, "0xff000000" },
    { 0, 0, 0, 0, "0x00000000" },
    { 1, 2, 3, 65535, "0x010203ff" },
    { 256, 255, 16, 15, "0xffff100f" },
  };
  UnitContextAdapter context;
  const UnitContextFormatter formatter(context);
  for (const Case& c : cases)
    EXPECT_EQ(c.text, formatter.formatRGBA(c.r, c.g, c.b, c.a));
  EXPECT_EQ("0x11223344", formatter.formatRGBA(0x11223344u));
  // In this packing alpha is the top byte and red the lowest, so red is 44 and alpha 11. The text
  // is still written in red, green, blue, alpha order.
  EXPECT_EQ("0x44332211", formatter.formatABGR(0x11223344u));

  // the packed forms go through the four-part writer of the actual formatter
  const MarkedColours marked(context);
  // Calling through the base type picks its packed overloads, and only a virtual call from there
  // can reach the replaced writer. The bytes 11, 22, 33 and 44 are 17, 34, 51 and 68 in decimal.
  const TextFormatter& base = marked;
  EXPECT_EQ("rgba(17,34,51,68)", base.formatRGBA(0x11223344u));
  EXPECT_EQ("rgba(68,51,34,17)", base.formatABGR(0x11223344u));
}

TEST(UnitContextFormatter, AzimuthsThroughTheContextsConverter)
{
  UnitContextAdapter context;
  const UnitContextFormatter formatter(context);
  const Vec3 position(0.7, -1.9, 120.0);

  // true north in and out: unchanged, even outside [0, 2 pi)
  EXPECT_EQ(7.0, formatter.rawAzimuth(position, SOME_TIME, 7.0, COORD_SYS_LLA, 0.3));
  EXPECT_EQ("0.000", formatter.formatDouble(formatter.rawAzimuth(position, SOME_TIME, 0.0, COORD_SYS_LLA, 0.3)));

  context.setMagneticVariance(MAGVAR_USER);
  // The user variance is added to the true bearing: 0.2 + 0.3. The sum is subject to rounding,
  // hence the comparison with a tolerance.
  EXPECT_DOUBLE_EQ(0.5, formatter.rawAzimuth(position, SOME_TIME, 0.2, COORD_SYS_LLA, 0.3));
  EXPECT_EQ("28.648\xB0", formatter.formatAzimuth(position, SOME_TIME, 0.2, COORD_SYS_LLA, 0.3, DEG_SYM_ASCII));
  // Adding the variance brings this to 1e-7 rad below a full turn, so it prints as 0.000. The snap
  // to zero therefore comes after the datum conversion.
  EXPECT_EQ("0.000", formatter.formatAzimuth(position, SOME_TIME, TWO_PI - 0.3 - 1e-7, COORD_SYS_LLA, 0.3,
    DEG_SYM_NONE));

  context.setMagneticVariance(MAGVAR_WMM);
  MagneticDatumConvert reference;
  // Calling a separate converter with the same arguments gives the expected bearing, so no model
  // value has to be written here. The check that it differs from 0.2 makes sure a conversion
  // really took place.
  const double expected =
    reference.convertMagneticDatum(position, SOME_TIME, 0.2, COORD_SYS_LLA, MAGVAR_TRUE, MAGVAR_WMM, 0.3);
  EXPECT_EQ(expected, formatter.rawAzimuth(position, SOME_TIME, 0.2, COORD_SYS_LLA, 0.3));
  EXPECT_NE(0.2, expected);

  // a converter of the caller's: the formatter passes true north in and the context's reference out
  auto recording = std::make_shared<RecordingConvert>();
  // Set after the formatter was built and used, so this also shows that the converter is fetched
  // again and not kept from earlier calls.
  context.setDatumConvert(recording);
  context.setMagneticVariance(MAGVAR_USER);
  EXPECT_EQ(1.25, formatter.rawAzimuth(position, SOME_TIME, 0.2, COORD_SYS_ENU, 0.3));
  EXPECT_EQ(position, recording->lastPosition);
  EXPECT_EQ(SOME_TIME, recording->lastTime);
  EXPECT_EQ(0.2, recording->lastBearing);
  EXPECT_EQ(COORD_SYS_ENU, recording->lastSystem);
  EXPECT_EQ(MAGVAR_TRUE, recording->magIn);
  EXPECT_EQ(MAGVAR_USER, recording->magOut);
  EXPECT_EQ(0.3, recording->lastUser);
  // The formatted text comes from the converter's 1.25 rad, not from the bearing passed in.
  EXPECT_EQ("71.620", formatter.formatAzimuth(position, SOME_TIME, 0.2, COORD_SYS_ENU, 0.3, DEG_SYM_NONE));
}

TEST(UnitContextFormatter, AltitudesThroughTheContextsConverter)
{
  UnitContextAdapter context;
  const UnitContextFormatter formatter(context);
  const Vec3 position(0.7, -1.9, 100.0);
  // The user offset is subtracted, 100 - 10 = 90, whereas the user variance of an azimuth is
  // added.
  EXPECT_EQ(90.0, formatter.rawAltitude(position, SOME_TIME, COORD_SYS_LLA, 10.0, VERTDATUM_USER));
  EXPECT_EQ("90.000", formatter.formatAltitude(position, SOME_TIME, COORD_SYS_LLA, 10.0, VERTDATUM_USER));
  // For this datum the default converter returns the height unchanged and ignores the offset.
  EXPECT_EQ(100.0, formatter.rawAltitude(position, SOME_TIME, COORD_SYS_LLA, 10.0, VERTDATUM_MSL));
  // the context's own vertical datum is not consulted
  context.setVerticalDatum(VERTDATUM_USER);
  EXPECT_EQ(100.0, formatter.rawAltitude(position, SOME_TIME, COORD_SYS_LLA, 10.0, VERTDATUM_WGS84));
  context.setAltitudeUnits(Units::KILOMETERS);
  // The datum is applied in metres and the units afterwards: 100 - 10 = 90 m, which is 0.090 km.
  EXPECT_EQ("0.090", formatter.formatAltitude(position, SOME_TIME, COORD_SYS_LLA, 10.0, VERTDATUM_USER));

  auto recording = std::make_shared<RecordingConvert>();
  context.setDatumConvert(recording);
  EXPECT_EQ(4321.5, formatter.rawAltitude(position, SOME_TIME, COORD_SYS_NED, 12.0, VERTDATUM_MSL));
  // The input side is fixed at WGS84. The output side comes from the call's argument, while for
  // azimuths it comes from the context.
  EXPECT_EQ(VERTDATUM_WGS84, recording->vertIn);
  EXPECT_EQ(VERTDATUM_MSL, recording->vertOut);
  EXPECT_EQ(COORD_SYS_NED, recording->lastSystem);
  EXPECT_EQ(12.0, recording->lastUser);
}

TEST(UnitContextFormatter, ContextWithoutConverterLeavesValuesUnconverted)
{
  NoConverterContext context;
  // Asks for a conversion that would be visible, 7.3 instead of 7.0, so getting 7.0 shows it was
  // skipped and not merely without effect. The altitude checks do the same with an offset of 10.
  context.setMagneticVariance(MAGVAR_USER);
  const UnitContextFormatter formatter(&context);
  const Vec3 position(0.7, -1.9, 100.0);
  EXPECT_EQ(7.0, formatter.rawAzimuth(position, SOME_TIME, 7.0, COORD_SYS_LLA, 0.3));
  EXPECT_EQ("45.000", formatter.formatAzimuth(position, SOME_TIME, PI / 4, COORD_SYS_LLA, 0.3, DEG_SYM_NONE));
  EXPECT_EQ(100.0, formatter.rawAltitude(position, SOME_TIME, COORD_SYS_LLA, 10.0, VERTDATUM_USER));
  EXPECT_EQ("100.000", formatter.formatAltitude(position, SOME_TIME, COORD_SYS_LLA, 10.0, VERTDATUM_USER));
}

TEST(UnitContextFormatter, NullContextIsRefused)
{
  // A typed null pointer selects the constructor that takes a pointer. It throws straight away, so
  // a formatter without a context never comes into being.
  const UnitContext* none = nullptr;
  EXPECT_THROW(UnitContextFormatter{ none }, std::invalid_argument);
}
