#ifndef KORVCORE_TEXTFORMATTER_H
#define KORVCORE_TEXTFORMATTER_H

#include <cstdint>
#include <string>
#include "core/Angle.h"
#include "core/AngleString.h"
#include "core/Coordinate.h"
#include "core/MagneticVariance.h"
#include "core/TimeStamp.h"

namespace korvCore
{
  /**
   * Formatting of internal values as display text. Inputs are in the library's internal units:
   * radians, metres, metres per second, seconds or time stamps. No operation throws or logs.
   */
  class TextFormatter
  {
  public:
    virtual ~TextFormatter();

    /// Latitude (rad) with its hemisphere; numeralsOnly drops marks and letters
    virtual std::string formatLatitude(double radians, DegreeSymbolFormat symbol, bool numeralsOnly) const = 0;
    /// Longitude (rad) with its hemisphere; numeralsOnly drops marks and letters
    virtual std::string formatLongitude(double radians, DegreeSymbolFormat symbol, bool numeralsOnly) const = 0;
    /// Angle (rad) brought into the extents
    virtual std::string formatAngle(double radians, AngleExtents extents, DegreeSymbolFormat symbol) const = 0;
    /**
     * Azimuth (rad, from true north) at a position and time, re-expressed against the display's
     * magnetic reference and written as an angle in [0, 2pi).
     * @param userOffset user variance (rad) of the user-defined reference
     */
    virtual std::string formatAzimuth(const Vec3& position, const TimeStamp& time, double azimuth,
      CoordinateSystem system, double userOffset, DegreeSymbolFormat symbol) const = 0;
    /// Distance (m)
    virtual std::string formatDistance(double meters) const = 0;
    /// Altitude (m)
    virtual std::string formatAltitude(double meters) const = 0;
    /**
     * Altitude of the position (third component, m above the ellipsoid) against the output datum.
     * @param userOffset height (m) of the user-defined datum above the ellipsoid
     */
    virtual std::string formatAltitude(const Vec3& position, const TimeStamp& time, CoordinateSystem system,
      double userOffset, VerticalDatum outputDatum) const = 0;
    /// Speed (m/s)
    virtual std::string formatSpeed(double metersPerSecond) const = 0;
    /// Seconds since the start of the reference year; negative values are "Static"
    virtual std::string formatTime(double seconds) const = 0;
    virtual std::string formatTime(const TimeStamp& time) const = 0;
    /// Plain number
    virtual std::string formatDouble(double value) const = 0;
    /// "0xRRGGBBAA" in lower-case hexadecimal; parts above 255 are written as ff
    virtual std::string formatRGBA(std::uint16_t red, std::uint16_t green, std::uint16_t blue,
      std::uint16_t alpha) const = 0;
    /// Colour packed 0xRRGGBBAA, written through the four-part formatRGBA
    virtual std::string formatRGBA(std::uint32_t rgba) const;
    /// Colour packed 0xAABBGGRR, written through the four-part formatRGBA
    virtual std::string formatABGR(std::uint32_t abgr) const;
    /// The azimuth (rad) that formatAzimuth writes
    virtual double rawAzimuth(const Vec3& position, const TimeStamp& time, double azimuth, CoordinateSystem system,
      double userOffset) const = 0;
    /// The altitude (m) that the positional formatAltitude writes
    virtual double rawAltitude(const Vec3& position, const TimeStamp& time, CoordinateSystem system,
      double userOffset, VerticalDatum outputDatum) const = 0;
  };
}

#endif
