#ifndef KORVCORE_MAGNETICVARIANCE_H
#define KORVCORE_MAGNETICVARIANCE_H

#include <memory>
#include "core/Coordinate.h"

/**
 * Bearings between true north, magnetic north and a user variance, and altitudes between
 * vertical datums.
 *
 * Units at this boundary: positions are geodetic (latitude rad, longitude rad, altitude m above
 * the WGS-84 ellipsoid) unless a coordinate system argument says otherwise; bearings, azimuths and
 * variances are radians clockwise from north, variance positive east; altitudes and offsets are
 * metres; times are korvCore::TimeStamp (UTC).
 */
namespace korvCore
{
  class TimeStamp;

  /// Reference direction of a bearing
  enum MagneticVariance : int
  {
    MAGVAR_TRUE = 1,  ///< true north, no magnetic correction
    MAGVAR_WMM = 2,   ///< magnetic north from the world magnetic model
    MAGVAR_USER = 3   ///< a user-supplied variance added to true north
  };

  /// Reference surface of an altitude
  enum VerticalDatum : int
  {
    VERTDATUM_WGS84 = 0,  ///< height above the WGS-84 ellipsoid
    VERTDATUM_MSL = 1,    ///< mean sea level (treated as the ellipsoid: no geoid model is applied)
    VERTDATUM_USER = 2    ///< a user-supplied offset from the ellipsoid
  };

  /// Converts bearings between magnetic references and altitudes between vertical datums
  class DatumConvert
  {
  public:
    virtual ~DatumConvert();

    /**
     * Bearing (rad) given against reference `in`, re-expressed against reference `out`.
     * @param position position of the bearing in `system`
     * @param time time of the bearing (selects the magnetic model's date)
     * @param bearing bearing in radians
     * @param system coordinate system of the position
     * @param in reference of the given bearing
     * @param out reference wanted
     * @param userVariance variance (rad, positive east) of MAGVAR_USER
     */
    virtual double convertMagneticDatum(const Vec3& position, const TimeStamp& time, double bearing,
      CoordinateSystem system, MagneticVariance in, MagneticVariance out, double userVariance) const = 0;

    /**
     * Altitude (m) of the position, the third component, given against datum `in`, re-expressed
     * against datum `out`.
     * @param userOffset height (m) of the VERTDATUM_USER surface above the ellipsoid
     */
    virtual double convertVerticalDatum(const Vec3& position, const TimeStamp& time, CoordinateSystem system,
      VerticalDatum in, VerticalDatum out, double userOffset) = 0;
  };

  /**
   * NOAA's World Magnetic Model (degree and order 12), evaluated with the spherical-harmonic
   * synthesis of the model's reference software. Agrees with NOAA's published WMM2020 test values
   * and the WMM2015 test values to their printed 0.01 degree. Against GeographicLib's
   * MagneticField on the same coefficients (see core/tests/data/wmm_README.md), where the
   * declination is ill-conditioned the difference grows:
   * - within 1 degree of a magnetic dip pole, where the horizontal field vanishes: at most
   *   1e-7 degree divided by the distance d (degrees) from the dip pole (measured 5.1e-8 / d
   *   near the south dip pole, 1.7e-8 / d near the north one; 5e-5 degree at d = 0.001);
   * - within 0.001 degree (110 m) of a geographic pole: 5e-6 degree (measured 1.6e-6);
   * - everywhere else: 1e-8 degree (measured 4e-9).
   *
   * Epochs carried: 1985, 1990, 1995, 2000, 2005, 2010, 2015 (original release) and 2020. A date
   * is evaluated with the newest epoch not after its year; dates before 1985 use the 1985 model
   * (extrapolated back with its secular variation); dates after 1 January 2025 are clamped to
   * 2025.0 with a one-time warning (severity 2) for the whole process. The 1985 to 1995
   * coefficients are provisional (one transcription of the published tables, see
   * core/data/wmm/README.md).
   *
   * Keeps caches between calls: one instance serves one thread at a time.
   */
  class WorldMagneticModel
  {
  public:
    class GeoMag;

    WorldMagneticModel();
    virtual ~WorldMagneticModel();
    /// The moved-from model has no calculator and answers status 1
    WorldMagneticModel(WorldMagneticModel&& other) noexcept;
    WorldMagneticModel& operator=(WorldMagneticModel&& other) noexcept;
    WorldMagneticModel(const WorldMagneticModel&) = delete;
    WorldMagneticModel& operator=(const WorldMagneticModel&) = delete;

    /**
     * Magnetic variance (declination) at a geodetic position.
     * @param position latitude (rad), longitude (rad), altitude (m above the ellipsoid)
     * @param dayOfYear day of the year counted from 0
     * @param year calendar year
     * @param variance receives the variance in radians, positive east
     * @return 0 computed; 1 not computed (no calculator, or a position that is not finite),
     *   variance untouched
     */
    int calculateMagneticVariance(const Vec3& position, int dayOfYear, int year, double& variance);

    /// As above with the stamp's reference year and its whole days (the time of day is dropped)
    int calculateMagneticVariance(const Vec3& position, const TimeStamp& time, double& variance);

    /**
     * bearing := bearing + variance, brought into [0, 2pi) as angFix with ANGLEEXTENTS_TWOPI.
     * @return 0 converted; 1 variance not found, bearing untouched
     */
    int calculateTrueBearing(const Vec3& position, const TimeStamp& time, double& bearing);

    /// As calculateTrueBearing with bearing - variance
    int calculateMagneticBearing(const Vec3& position, const TimeStamp& time, double& bearing);

    /// The calculator, or null in a moved-from model
    GeoMag* geoMag() { return geoMag_.get(); }
    const GeoMag* geoMag() const { return geoMag_.get(); }

  private:
    std::unique_ptr<GeoMag> geoMag_;
  };

  /// DatumConvert with magnetic north from its own WorldMagneticModel
  class MagneticDatumConvert : public DatumConvert
  {
  public:
    MagneticDatumConvert();
    ~MagneticDatumConvert() override;
    MagneticDatumConvert(const MagneticDatumConvert&) = delete;
    MagneticDatumConvert& operator=(const MagneticDatumConvert&) = delete;

    /**
     * 1. ECEF or ECI, or in == out: the bearing unchanged (not normalised).
     * 2. To true north: MAGVAR_USER subtracts the user variance, MAGVAR_WMM adds the model's
     *    variance (when the model cannot give one the value is kept), MAGVAR_TRUE keeps it.
     * 3. From true north: MAGVAR_USER adds the user variance, MAGVAR_WMM subtracts the model's.
     * 4. The result brought into [0, 2pi).
     * Values other than 1, 2 and 3 act as MAGVAR_TRUE.
     */
    double convertMagneticDatum(const Vec3& position, const TimeStamp& time, double bearing,
      CoordinateSystem system, MagneticVariance in, MagneticVariance out, double userVariance) const override;

    /**
     * 1. in == out, or ECEF or ECI: unchanged.
     * 2. Tangent-plane systems (NED, NWU, ENU, X-East, generic tangent plane) when either datum is
     *    mean sea level: unchanged.
     * 3. Otherwise an input of VERTDATUM_USER adds the user offset, then an output of VERTDATUM_USER
     *    subtracts it. Mean sea level is the ellipsoid here.
     */
    double convertVerticalDatum(const Vec3& position, const TimeStamp& time, CoordinateSystem system,
      VerticalDatum in, VerticalDatum out, double userOffset) override;

  private:
    std::unique_ptr<WorldMagneticModel> model_;
  };
}

#endif
