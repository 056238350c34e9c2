#ifndef KORVCORE_GEOMAG_H
#define KORVCORE_GEOMAG_H

#include <atomic>
#include <cstdint>
#include "core/MagneticVariance.h"

namespace korvCore
{
  struct WmmEpoch;

  /**
   * The calculator of WorldMagneticModel: the spherical-harmonic synthesis of NOAA's reference
   * software for degree and order 12 (geodetic to spherical conversion on the WGS-84 ellipsoid,
   * Schmidt-normalised associated Legendre recursion, the pole special case, rotation back to
   * geodetic axes), in double precision.
   *
   * Only the declination is returned: atan2(east, north) in radians, positive east.
   *
   * Caches: the last result with its keys (decimal year, altitude km, latitude and longitude in
   * degrees, epoch). A call with the same keys returns the stored result without any arithmetic; a
   * call that changes some keys recomputes only the stages that depend on them (geodetic
   * conversion and Legendre functions on altitude or latitude, the multiples of the longitude on
   * longitude, the time-adjusted coefficients on time or epoch). The result is the same as that of
   * a full evaluation. One calculator serves one thread at a time.
   */
  class WorldMagneticModel::GeoMag
  {
  public:
    GeoMag();
    virtual ~GeoMag();

    /**
     * Declination at a geodetic position and date.
     * @param position latitude (rad), longitude (rad), altitude (m above the ellipsoid)
     * @param dayOfYear day of the year counted from 0
     * @param year calendar year; with the day it gives the decimal year year + day / 365.25
     * @param declination receives radians, positive east
     * @return 0 computed; 1 for a position that is not finite or a result that is not finite
     *   (nothing written)
     *
     * Epoch: the newest carried epoch not after `year`, or the oldest carried epoch (1985) for
     * earlier years. Dates from 2 January 2025 on (year 2026 or later, or 2025 with day >= 1) are
     * evaluated as exactly 2025.0, five years after the newest epoch; the first such date in the
     * process sends a severity-2 warning.
     */
    int calculateVariance(const Vec3& position, int dayOfYear, int year, double& declination);

    /**
     * As above for a decimal year (for example 2022.5), with the epoch chosen by the whole year
     * floor(decimalYear). Years after 2025.0 are clamped to 2025.0 with the same one-time warning,
     * which then names the decimal year. A year that is not finite answers 1.
     */
    int calculateVariance(const Vec3& position, double decimalYear, double& declination);

    /// Epoch year of the coefficients of the last call (the oldest carried epoch after construction)
    int epoch() const { return epoch_; }
    /// Result of the last computation (radians); 0 after construction
    double declination() const { return declination_; }
    /// Number of calls that ran the synthesis, that is, were not answered from the cache
    std::uint64_t syntheses() const { return syntheses_; }

    /// True once any calculator of the process has clamped a late date (never cleared)
    static bool tooLateWarned() { return tooLateWarned_.load(); }

  private:
    /// Evaluates at decimal year t with the coefficients of the epoch
    int evaluate_(const Vec3& position, double t, const WmmEpoch& epoch, double& declination);

    int epoch_;
    double declination_ = 0.0;
    double tc_[13][13] = {};  ///< time-adjusted coefficients, layout of the coefficient tables
    double p_[13][13] = {};   ///< associated Legendre functions at [m][n]; [0][0] = 1 seeds the recursion
    double dp_[13][13] = {};  ///< their derivatives with respect to the colatitude
    double sp_[13] = {};      ///< sin(m * longitude)
    double cp_[13] = {};      ///< cos(m * longitude)
    double pp_[13] = {};      ///< Legendre products of m = 1 at the geographic poles
    // geodetic to spherical conversion
    double ct_ = 0.0;  ///< cosine of the geocentric colatitude
    double st_ = 0.0;  ///< sine of the geocentric colatitude
    double r_ = 0.0;   ///< geocentric radius (km)
    double ca_ = 0.0;  ///< cosine of the angle between the geodetic and geocentric verticals
    double sa_ = 0.0;  ///< its sine
    // cache keys; NaN until the first evaluation, so that no input can match them by accident
    double keyTime_;
    double keyAltKm_;
    double keyLatDeg_;
    double keyLonDeg_;
    int keyEpoch_ = 0;
    std::uint64_t syntheses_ = 0;

    static std::atomic<bool> tooLateWarned_;
  };
}

#endif
