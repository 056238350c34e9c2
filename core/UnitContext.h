#ifndef KORVCORE_UNITCONTEXT_H
#define KORVCORE_UNITCONTEXT_H

#include <cstdint>
#include <memory>
#include "core/AngleString.h"
#include "core/Coordinate.h"
#include "core/MagneticVariance.h"
#include "core/TimeFormatter.h"
#include "core/Units.h"

namespace korvCore
{
  /**
   * The display settings that turn internal values (metres, radians, metres per second, time
   * stamps) into text: units and decimal places per kind of value, time and geodetic formats, the
   * coordinate system, the magnetic and vertical references, the reference year of elapsed times
   * and the datum converter. Precisions are numbers of decimal places (at most 16 take effect).
   */
  class UnitContext
  {
  public:
    virtual ~UnitContext();

    virtual TimeFormat timeFormat() const = 0;
    virtual std::uint32_t timePrecision() const = 0;
    virtual GeodeticFormat geodeticFormat() const = 0;
    /// Decimal places of latitudes and longitudes written in decimal degrees
    virtual std::uint32_t geodeticPrecision() const = 0;
    virtual const Units& distanceUnits() const = 0;
    virtual std::uint32_t distancePrecision() const = 0;
    virtual const Units& altitudeUnits() const = 0;
    virtual std::uint32_t altitudePrecision() const = 0;
    virtual const Units& angleUnits() const = 0;
    virtual std::uint32_t anglePrecision() const = 0;
    virtual const Units& speedUnits() const = 0;
    virtual std::uint32_t speedPrecision() const = 0;
    /// Decimal places of plain numbers
    virtual std::uint32_t genericPrecision() const = 0;
    virtual CoordinateSystem coordinateSystem() const = 0;
    virtual MagneticVariance magneticVariance() const = 0;
    virtual VerticalDatum verticalDatum() const = 0;
    /// Year from whose start elapsed times are counted
    virtual int referenceYear() const = 0;
    /// The datum converter (a shared co-owner); may be empty
    virtual std::shared_ptr<DatumConvert> datumConvert() const = 0;
  };

  /**
   * A unit context that stores every setting. Setters store their argument as given, without
   * checks: a unit of another family is kept (the formatter then writes values unconverted).
   * The datum converter is never empty.
   */
  class UnitContextAdapter : public UnitContext
  {
  public:
    /// Ordinal times with 3 decimals; degrees and decimal minutes with 6 decimals of degrees;
    /// metres, degrees and metres per second with 3 decimals; 3 decimals for plain numbers; LLA;
    /// true north; the WGS-84 ellipsoid; reference year 1970; a new MagneticDatumConvert.
    UnitContextAdapter();
    ~UnitContextAdapter() override;
    UnitContextAdapter(const UnitContextAdapter&) = delete;
    UnitContextAdapter& operator=(const UnitContextAdapter&) = delete;

    TimeFormat timeFormat() const override { return timeFormat_; }
    std::uint32_t timePrecision() const override { return timePrecision_; }
    GeodeticFormat geodeticFormat() const override { return geodeticFormat_; }
    std::uint32_t geodeticPrecision() const override { return geodeticPrecision_; }
    const Units& distanceUnits() const override { return distanceUnits_; }
    std::uint32_t distancePrecision() const override { return distancePrecision_; }
    const Units& altitudeUnits() const override { return altitudeUnits_; }
    std::uint32_t altitudePrecision() const override { return altitudePrecision_; }
    const Units& angleUnits() const override { return angleUnits_; }
    std::uint32_t anglePrecision() const override { return anglePrecision_; }
    const Units& speedUnits() const override { return speedUnits_; }
    std::uint32_t speedPrecision() const override { return speedPrecision_; }
    std::uint32_t genericPrecision() const override { return genericPrecision_; }
    CoordinateSystem coordinateSystem() const override { return coordinateSystem_; }
    MagneticVariance magneticVariance() const override { return magneticVariance_; }
    VerticalDatum verticalDatum() const override { return verticalDatum_; }
    int referenceYear() const override { return referenceYear_; }
    std::shared_ptr<DatumConvert> datumConvert() const override { return datumConvert_; }

    virtual void setTimeFormat(TimeFormat format) { timeFormat_ = format; }
    virtual void setTimePrecision(std::uint32_t precision) { timePrecision_ = precision; }
    virtual void setGeodeticFormat(GeodeticFormat format) { geodeticFormat_ = format; }
    virtual void setGeodeticPrecision(std::uint32_t precision) { geodeticPrecision_ = precision; }
    virtual void setDistanceUnits(const Units& units) { distanceUnits_ = units; }
    virtual void setDistancePrecision(std::uint32_t precision) { distancePrecision_ = precision; }
    virtual void setAltitudeUnits(const Units& units) { altitudeUnits_ = units; }
    virtual void setAltitudePrecision(std::uint32_t precision) { altitudePrecision_ = precision; }
    virtual void setAngleUnits(const Units& units) { angleUnits_ = units; }
    virtual void setAnglePrecision(std::uint32_t precision) { anglePrecision_ = precision; }
    virtual void setSpeedUnits(const Units& units) { speedUnits_ = units; }
    virtual void setSpeedPrecision(std::uint32_t precision) { speedPrecision_ = precision; }
    virtual void setGenericPrecision(std::uint32_t precision) { genericPrecision_ = precision; }
    virtual void setCoordinateSystem(CoordinateSystem system) { coordinateSystem_ = system; }
    virtual void setMagneticVariance(MagneticVariance variance) { magneticVariance_ = variance; }
    virtual void setVerticalDatum(VerticalDatum datum) { verticalDatum_ = datum; }
    virtual void setReferenceYear(int year) { referenceYear_ = year; }
    /// A non-empty converter replaces the stored one; an empty one makes the adapter create a new
    /// MagneticDatumConvert
    virtual void setDatumConvert(std::shared_ptr<DatumConvert> convert);

  private:
    TimeFormat timeFormat_ = FMT_ORDINAL;
    std::uint32_t timePrecision_ = 3;
    GeodeticFormat geodeticFormat_ = FMT_DEGREES_MINUTES;
    std::uint32_t geodeticPrecision_ = 6;
    Units distanceUnits_;
    std::uint32_t distancePrecision_ = 3;
    Units altitudeUnits_;
    std::uint32_t altitudePrecision_ = 3;
    Units angleUnits_;
    std::uint32_t anglePrecision_ = 3;
    Units speedUnits_;
    std::uint32_t speedPrecision_ = 3;
    std::uint32_t genericPrecision_ = 3;
    CoordinateSystem coordinateSystem_ = COORD_SYS_LLA;
    MagneticVariance magneticVariance_ = MAGVAR_TRUE;
    VerticalDatum verticalDatum_ = VERTDATUM_WGS84;
    int referenceYear_ = 1970;
    std::shared_ptr<DatumConvert> datumConvert_;
  };
}

#endif
