// The TSPI units provider and formatter.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/AngleString.h"
#include "core/Coordinate.h"
#include "core/MagneticVariance.h"
#include "core/Seconds.h"
#include "core/TimeFormatter.h"
#include "core/TimeFormatterRegistry.h"
#include "core/TimeStamp.h"
#include "core/Vec3.h"
#include "utils/StringAngleFunctions.h"
#include "utils/TextFormatter.h"
#include "utils/TspiUnitsProvider.h"

namespace
{
// The degree sign as the single byte 0xB0, which is what DEG_SYM_ASCII yields. The UTF-8 form
// takes two bytes, C2 B0.
const std::string kAsciiDegree = "\xB0";

// The formatter holds a pointer to settings_ and reads it on each call, so a setter takes effect
// on the next format call. settings_ must stay declared first: members are built in order and
// destroyed in reverse, so it outlives the formatter.
class TspiFormatter : public ::testing::Test
{
protected:
  UTILS::TspiUnitsProviderAdapter settings_;
  UTILS::TspiUnitsFormatter formatter_{&settings_};
};

// The other tests start from these defaults, such as three decimals and metres, so changing one
// changes their expected texts too.
TEST_F(TspiFormatter, DefaultSettings)
{
  EXPECT_EQ(settings_.timeFormat(), korvCore::FMT_ORDINAL);
  EXPECT_EQ(settings_.geodeticPrecision(), 6u);
  EXPECT_EQ(settings_.geodeticUnits(), UTILS::UNITS_DEGREES_MINUTES);
  EXPECT_EQ(settings_.angleUnits(), UTILS::UNITS_DEGREES);
  EXPECT_EQ(settings_.altitudeUnits(), UTILS::UNITS_METERS);
  EXPECT_EQ(settings_.distanceUnits(), UTILS::UNITS_METERS);
  EXPECT_EQ(settings_.speedUnits(), UTILS::UNITS_METERS_PER_SECOND);
  EXPECT_EQ(settings_.coordinateSystem(), korvCore::COORD_SYS_ECEF);
  EXPECT_EQ(settings_.verticalDatum(), korvCore::VERTDATUM_WGS84);
  EXPECT_EQ(settings_.magneticVariance(), korvCore::MAGVAR_TRUE);
  EXPECT_EQ(settings_.precision(), 3u);
  EXPECT_EQ(settings_.referenceYear(), 1970);
  EXPECT_EQ(settings_.datumConvert(), nullptr);
}

TEST_F(TspiFormatter, NumbersDistancesAltitudesSpeeds)
{
  EXPECT_EQ(formatter_.formatDistance(1852), "1852.000");
  // A negative value that rounds to zero loses its sign. With four decimals, below, the digit
  // survives and so does the minus.
  EXPECT_EQ(formatter_.formatDouble(-0.0001), "0.000");
  // Very large values switch to exponent form instead of a long row of digits.
  EXPECT_EQ(formatter_.formatDouble(1e16), "1.000e+16");
  EXPECT_EQ(formatter_.formatDouble(std::nan("")), "NaN");
  settings_.setPrecision(4);
  EXPECT_EQ(formatter_.formatDouble(-0.0001), "-0.0001");
  settings_.setPrecision(0);
  EXPECT_EQ(formatter_.formatDouble(-0.4), "0");
  // Back to the default, because the unit checks below expect three decimals.
  settings_.setPrecision(3);

  // Input is in metres and metres per second, whatever the output unit: 1852 m is one nautical
  // mile, 1000 m is 3280.840 ft, and 1 m/s is 3600 / 1852 = 1.944 knots.
  settings_.setDistanceUnits(UTILS::UNITS_NAUTICAL_MILES);
  EXPECT_EQ(formatter_.formatDistance(1852), "1.000");
  settings_.setDistanceUnits(UTILS::UNITS_DEGREES);  // another class: not converted
  EXPECT_EQ(formatter_.formatDistance(1852), "1852.000");
  settings_.setAltitudeUnits(UTILS::UNITS_FEET);
  EXPECT_EQ(formatter_.formatAltitude(1000), "3280.840");
  settings_.setSpeedUnits(UTILS::UNITS_KNOTS);
  EXPECT_EQ(formatter_.formatSpeed(1), "1.944");
}

TEST_F(TspiFormatter, Angles)
{
  struct Case
  {
    double angle;
    int format;
    const char* text;
  };
  // Input is in radians. Format 0 wraps to 0 up to 360, format 1 to above -180 up to 180, format 2
  // clamps at 90 either way, and format 3 leaves the angle alone. The limits hold after rounding:
  // 2 pi - 5e-7 is 359.99997 degrees, which would print as 360.000 but gives 0.000. -3 pi lands on
  // 180, not -180.
  const Case cases[] = {
      {-M_PI / 2, 0, "270.000"}, {2 * M_PI - 5e-7, 0, "0.000"}, {3 * M_PI / 2, 1, "-90.000"},
      {2.0, 2, "90.000"},        {-2.0, 2, "-90.000"},        {7.0, 3, "401.070"},
      {-1e-12, 0, "0.000"},      {M_PI, 1, "180.000"},        {-3 * M_PI, 1, "180.000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatter_.formatAngle(c.angle, static_cast<UTILS::AngleFormat_t>(c.format), korvCore::DEG_SYM_ASCII),
              c.text + kAsciiDegree)
        << c.angle << " " << c.format;
  // Wrapping still applies in radians, -pi/2 becoming 3 pi/2 = 4.712, but no degree sign is added.
  settings_.setAngleUnits(UTILS::UNITS_RADIANS);
  EXPECT_EQ(formatter_.formatAngle(-M_PI / 2, UTILS::ANGLE_WRAP_0_360, korvCore::DEG_SYM_ASCII), "4.712");
  settings_.setAngleUnits(UTILS::UNITS_DEGREES_MINUTES);  // decimal degrees here
  EXPECT_EQ(formatter_.formatAngle(M_PI / 4, UTILS::ANGLE_WRAP_0_360, korvCore::DEG_SYM_UTF8), "45.000\xC2\xB0");
  // A full circle is 6400 mils, so a quarter is 1600, again without a symbol.
  settings_.setAngleUnits(UTILS::UNITS_MIL);
  EXPECT_EQ(formatter_.formatAngle(M_PI / 2, UTILS::ANGLE_WRAP_0_360, korvCore::DEG_SYM_ASCII), "1600.000");
}

// Records what it is asked and answers a fixed value.
class RecordingDatum : public UTILS::DatumConvertInterface
{
public:
  // The method is const, so the fields it records into have to be mutable. The answer 0.25 matches
  // none of the inputs used, so it can only have come from here.
  double convertMagneticDatum(const korvCore::Vec3& position, const korvCore::TimeStamp& time, double bearing,
                              korvCore::CoordinateSystem system, korvCore::MagneticVariance from,
                              korvCore::MagneticVariance to, double userVariance) const override
  {
    position_ = position;
    year_ = time.referenceYear();
    bearing_ = bearing;
    system_ = system;
    magneticFrom_ = from;
    magneticTo_ = to;
    user_ = userVariance;
    return 0.25;
  }
  // Position, year, system and user value share their fields with the magnetic conversion, so a
  // later call of either kind overwrites them.
  double convertVerticalDatum(const korvCore::Vec3& position, const korvCore::TimeStamp& time,
                              korvCore::CoordinateSystem system, korvCore::VerticalDatum from,
                              korvCore::VerticalDatum to, double userOffset) override
  {
    position_ = position;
    year_ = time.referenceYear();
    system_ = system;
    verticalFrom_ = from;
    verticalTo_ = to;
    user_ = userOffset;
    return 123.5;
  }
  mutable korvCore::Vec3 position_;
  mutable int year_ = 0;
  mutable double bearing_ = 0, user_ = 0;
  mutable korvCore::CoordinateSystem system_ = korvCore::COORD_SYS_NONE;
  // The datum values are kept as int, and the vertical pair stays at -1 until a vertical
  // conversion is recorded.
  mutable int magneticFrom_ = 0, magneticTo_ = 0, verticalFrom_ = -1, verticalTo_ = -1;
};

TEST_F(TspiFormatter, AzimuthsAndAltitudesThroughTheDatumConverter)
{
  // No converter: the azimuth and z unchanged.
  EXPECT_EQ(formatter_.rawAzimuth(0.1, 0.2, 3, 10, 2020, -0.5, korvCore::COORD_SYS_LLA, 0), -0.5);
  // formatAzimuth wraps to 0 up to 360, so -90 degrees prints as 270, while rawAzimuth above keeps
  // the sign.
  EXPECT_EQ(formatter_.formatAzimuth(0.1, 0.2, 3, 10, 2020, -M_PI / 2, korvCore::COORD_SYS_LLA, 0,
                                     korvCore::DEG_SYM_NONE),
            "270.000");
  // Without a converter z comes back as it is, even though another vertical datum is asked for.
  EXPECT_EQ(formatter_.rawAltitude(0.1, 0.2, 30, 10, 2020, korvCore::COORD_SYS_LLA, 0, korvCore::VERTDATUM_MSL), 30);

  // The test keeps its own shared pointer, so it can read the recorded arguments after handing the
  // converter to the settings.
  auto recorder = std::make_shared<RecordingDatum>();
  settings_.setDatumConvert(recorder);
  settings_.setMagneticVariance(korvCore::MAGVAR_WMM);
  settings_.setVerticalDatum(korvCore::VERTDATUM_USER);  // not consulted
  // An azimuth is converted from true north to the variance held in the settings; the caller
  // passes only the user value.
  EXPECT_EQ(formatter_.rawAzimuth(0.1, 0.2, 3, 10, 2020, -0.5, korvCore::COORD_SYS_LLA, 0.05), 0.25);
  EXPECT_EQ(recorder->position_, korvCore::Vec3(0.1, 0.2, 3));
  EXPECT_EQ(recorder->year_, 2020);
  EXPECT_EQ(recorder->bearing_, -0.5);
  EXPECT_EQ(recorder->system_, korvCore::COORD_SYS_LLA);
  EXPECT_EQ(recorder->magneticFrom_, korvCore::MAGVAR_TRUE);
  EXPECT_EQ(recorder->magneticTo_, korvCore::MAGVAR_WMM);
  EXPECT_EQ(recorder->user_, 0.05);

  // An altitude is converted from WGS84 to the datum in the argument, which is why the setting
  // made above has no effect.
  EXPECT_EQ(formatter_.formatAltitude(1, 2, 3, 10, 2021, korvCore::COORD_SYS_ECEF, 7.5, korvCore::VERTDATUM_MSL),
            "123.500");
  EXPECT_EQ(recorder->verticalFrom_, korvCore::VERTDATUM_WGS84);
  EXPECT_EQ(recorder->verticalTo_, korvCore::VERTDATUM_MSL);
  EXPECT_EQ(recorder->user_, 7.5);
  EXPECT_EQ(recorder->year_, 2021);

  // A NullDatumConvert is not the same as no converter: it answers 0 for everything, where a null
  // pointer passes the input through.
  settings_.setDatumConvert(std::make_shared<UTILS::NullDatumConvert>());
  EXPECT_EQ(formatter_.rawAltitude(0.1, 0.2, 30, 10, 2020, korvCore::COORD_SYS_LLA, 0, korvCore::VERTDATUM_MSL), 0.0);
  EXPECT_EQ(formatter_.rawAzimuth(0.1, 0.2, 3, 10, 2020, 1.0, korvCore::COORD_SYS_LLA, 0), 0.0);
}

TEST_F(TspiFormatter, TimesAndColours)
{
  // A time of -1 marks data without a time and is not formatted as a number.
  EXPECT_EQ(formatter_.formatTime(-1), "Static");
  // The expected texts come from a registry used directly, so these checks cover the format, year
  // and precision the formatter passes on, not the wording itself.
  const korvCore::TimeFormatterRegistry registry(false);
  EXPECT_EQ(formatter_.formatTime(0.0),
            registry.toString(korvCore::FMT_ORDINAL, korvCore::TimeStamp(1970, korvCore::Seconds(0.0)), 1970, 3));
  settings_.setTimeFormat(korvCore::FMT_SECONDS);
  settings_.setReferenceYear(2020);
  const korvCore::TimeStamp stamp(2020, korvCore::Seconds(75.25));
  // A plain number counts seconds from the reference year in the settings, so 75.25 must give the
  // same text as the 2020 stamp.
  EXPECT_EQ(formatter_.formatTime(75.25), registry.toString(korvCore::FMT_SECONDS, stamp, 2020, 3));
  EXPECT_EQ(formatter_.formatTime(stamp), registry.toString(korvCore::FMT_SECONDS, stamp, 2020, 3));

  // Components above 255 are clamped: 300 becomes ff, and 16 becomes 10.
  EXPECT_EQ(formatter_.formatRGBA(300, 0, 16, 255), "0xff0010ff");
  EXPECT_EQ(formatter_.formatRGBA(0x11223344u), "0x11223344");
  // The bytes are reversed, so the lowest one is written first.
  EXPECT_EQ(formatter_.formatABGR(0x11223344u), "0x44332211");
}

TEST_F(TspiFormatter, GeodeticPrecisionFollowsTheUnits)
{
  const double lat = 0.5, lon = -1.25;
  struct Case
  {
    UTILS::UnitType_t units;
    unsigned int precision;
    unsigned long asked;
  };
  // The precision set is meant for decimal degrees. Minutes take two decimals less (6 gives 4) and
  // seconds four less (6 gives 2), stopping at 0, so 3 with seconds gives 0 and does not wrap
  // below zero. Degrees and radians use it unchanged.
  const Case cases[] = {{UTILS::UNITS_DEGREES_MINUTES, 6, 4},
                        {UTILS::UNITS_DEGREES_MINUTES_SECONDS, 3, 0},
                        {UTILS::UNITS_DEGREES_MINUTES_SECONDS, 6, 2},
                        {UTILS::UNITS_DEGREES, 6, 6},
                        {UTILS::UNITS_RADIANS, 2, 2}};
  for (const Case& c : cases)
  {
    settings_.setGeodeticUnits(c.units);
    settings_.setGeodeticPrecision(c.precision);
    // The expected text comes from the free function called with the reduced precision. The
    // longitude check uses the other flag value and no symbol, so both arguments are seen to pass
    // through.
    EXPECT_EQ(formatter_.formatLatitude(lat, korvCore::DEG_SYM_ASCII, false),
              UTILS::getStringFromLatitude(lat, c.units, false, c.asked, korvCore::DEG_SYM_ASCII));
    EXPECT_EQ(formatter_.formatLongitude(lon, korvCore::DEG_SYM_NONE, true),
              UTILS::getStringFromLongitude(lon, c.units, true, c.asked, korvCore::DEG_SYM_NONE));
  }
}

// A provider that is not an adapter: the copy reads it through its getters.
class FixedProvider : public UTILS::TspiUnitsProviderAdapter
{
public:
  // These answers differ from what the base class stores, such as precision 9 against 3, so a copy
  // that read the stored members would be noticed.
  korvCore::TimeFormat timeFormat() const override { return korvCore::FMT_DTG; }
  unsigned int precision() const override { return 9; }
  UTILS::UnitType_t distanceUnits() const override { return UTILS::UNITS_MILES; }
  int referenceYear() const override { return 2001; }
};

TEST_F(TspiFormatter, CopyReadsAnotherProviderThroughItsGetters)
{
  FixedProvider fixed;
  auto converter = std::make_shared<UTILS::NullDatumConvert>();
  fixed.setDatumConvert(converter);
  fixed.setAngleUnits(UTILS::UNITS_MIL);
  // The cast selects the constructor that takes the provider interface. Without it the ordinary
  // copy constructor would be chosen and would see only the adapter part of the object.
  const UTILS::TspiUnitsProviderAdapter copy(static_cast<const UTILS::TspiUnitsProvider&>(fixed));
  EXPECT_EQ(copy.timeFormat(), korvCore::FMT_DTG);
  EXPECT_EQ(copy.precision(), 9u);
  EXPECT_EQ(copy.distanceUnits(), UTILS::UNITS_MILES);
  EXPECT_EQ(copy.referenceYear(), 2001);
  // This getter is not overridden, so the value set through the setter must arrive as well.
  EXPECT_EQ(copy.angleUnits(), UTILS::UNITS_MIL);
  EXPECT_EQ(copy.datumConvert(), converter);  // shared, not copied
  // Copying the copy shows that the values read from the getters are now stored in the adapter
  // itself.
  const UTILS::TspiUnitsProviderAdapter second(copy);
  EXPECT_EQ(second.precision(), 9u);
}
}
