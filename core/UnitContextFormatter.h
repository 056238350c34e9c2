#ifndef KORVCORE_UNITCONTEXTFORMATTER_H
#define KORVCORE_UNITCONTEXTFORMATTER_H

#include <cstddef>
#include "core/TextFormatter.h"
#include "core/TimeFormatterRegistry.h"

namespace korvCore
{
  class UnitContext;

  /**
   * TextFormatter that reads a UnitContext afresh on every call, so changes of the context show in
   * the next text. Numbers are written in fixed notation with the context's decimals, or in
   * scientific notation beyond +-1e15 and below the smallest normal double; a result that would
   * read as a negative zero ("-0.000") loses its sign. No unit abbreviations are appended.
   *
   * The context is not owned and must outlive the formatter. The formatter's own time formatter
   * registry remembers nothing when writing, but the formatter as a whole follows the context's
   * thread rules: one thread at a time while the context may change.
   */
  class UnitContextFormatter : public TextFormatter
  {
  public:
    /// @param context the settings to read; must outlive the formatter
    explicit UnitContextFormatter(const UnitContext& context);
    /// @param context as above; a null context throws std::invalid_argument
    explicit UnitContextFormatter(const UnitContext* context);
    ~UnitContextFormatter() override;
    UnitContextFormatter(const UnitContextFormatter&) = delete;
    UnitContextFormatter& operator=(const UnitContextFormatter&) = delete;

    using TextFormatter::formatRGBA;

    /// printLatitude with the context's geodetic format; the precision is the geodetic precision
    /// less 2 for degrees-minutes and less 4 for degrees-minutes-seconds, at least 0
    std::string formatLatitude(double radians, DegreeSymbolFormat symbol, bool numeralsOnly) const override;
    /// As formatLatitude with printLongitude
    std::string formatLongitude(double radians, DegreeSymbolFormat symbol, bool numeralsOnly) const override;
    /// angFix, then a value within 1e-6 of 2 pi with ANGLEEXTENTS_TWOPI is 0; converted into the
    /// angle units; the degree symbol only when those units are DEGREES
    std::string formatAngle(double radians, AngleExtents extents, DegreeSymbolFormat symbol) const override;
    std::string formatAzimuth(const Vec3& position, const TimeStamp& time, double azimuth, CoordinateSystem system,
      double userOffset, DegreeSymbolFormat symbol) const override;
    std::string formatDistance(double meters) const override;
    std::string formatAltitude(double meters) const override;
    std::string formatAltitude(const Vec3& position, const TimeStamp& time, CoordinateSystem system,
      double userOffset, VerticalDatum outputDatum) const override;
    std::string formatSpeed(double metersPerSecond) const override;
    /// "Static" for negative seconds (NaN is not negative); otherwise the stamp `seconds` after the
    /// start of the reference year
    std::string formatTime(double seconds) const override;
    /// The context's time format, reference year and time precision (its low 16 bits)
    std::string formatTime(const TimeStamp& time) const override;
    std::string formatDouble(double value) const override;
    std::string formatRGBA(std::uint16_t red, std::uint16_t green, std::uint16_t blue,
      std::uint16_t alpha) const override;
    /// The context's converter from true north to its magnetic reference; unchanged without one
    double rawAzimuth(const Vec3& position, const TimeStamp& time, double azimuth, CoordinateSystem system,
      double userOffset) const override;
    /// The context's converter from the ellipsoid to outputDatum (the context's own vertical
    /// datum is not consulted); the position's altitude unchanged without a converter
    double rawAltitude(const Vec3& position, const TimeStamp& time, CoordinateSystem system, double userOffset,
      VerticalDatum outputDatum) const override;

  private:
    /// Number text with `precision` decimals (at most 16), without a negative zero
    std::string formatDouble_(double value, std::size_t precision) const;

    const UnitContext* context_;
    TimeFormatterRegistry registry_;
  };
}

#endif
