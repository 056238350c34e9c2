/*
 * Computes magnetic declination by summing a degree-12 spherical harmonic series for a position
 * and date, and uses it to move bearings between north references. WorldMagneticModel splits a
 * TimeStamp into year and day for GeoMag, whose calculateVariance overloads limit the date, choose
 * an epoch and call evaluate_. GeoMag keeps the place, longitude and date parts of its last
 * synthesis, so a call redoes only the parts whose inputs changed. MagneticDatumConvert goes
 * through true north when two bearing references differ; altitudes need just an offset.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include "standin/notify/korvNotify.h"
#include "core/Angle.h"
#include "core/GeoConstants.h"
#include "core/GeoMag.h"
#include "core/MagneticVariance.h"
#include "core/TimeStamp.h"
#include "core/WmmCoefficients.h"

namespace korvCore
{

namespace
{
  // Earth constants of the synthesis (km), as the reference software writes them
  constexpr double MEAN_RADIUS = 6371.2;
  constexpr double A2 = 40680631.59076899;            // a^2, a = 6378.137
  constexpr double B2 = 40408299.98408706;            // b^2, b = 6356.7523142
  constexpr double C2 = 272331.6066819355;            // a^2 - b^2
  constexpr double A4 = 1654913786623872.2;           // a^4
  constexpr double C4 = 22083079019902.25;            // a^4 - b^4
  constexpr int MAXORD = 12;

  /// Years the model may be used past its newest epoch before dates are clamped
  constexpr int MODEL_LIFE_YEARS = 5;

  const WmmEpoch& newestEpoch() { return WMM_EPOCHS[WMM_EPOCH_COUNT - 1]; }

  /// The newest carried epoch not after the (decimal) year, or the oldest one for earlier years
  const WmmEpoch& epochFor(double year)
  {
    // Relies on WMM_EPOCHS being in ascending order: scanning down, the first match is the newest
    // epoch already begun, so 2017 gets 2015. Stopping before index 0 makes the oldest epoch the
    // fallback.
    for (int i = WMM_EPOCH_COUNT - 1; i > 0; --i)
    {
      if (year >= WMM_EPOCHS[i].year)
        return WMM_EPOCHS[i];
    }
    return WMM_EPOCHS[0];
  }

  bool isFinite(const Vec3& v)
  {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
  }

  bool isTangentPlane(CoordinateSystem system)
  {
    return system == COORD_SYS_NED || system == COORD_SYS_NWU || system == COORD_SYS_ENU ||
      system == COORD_SYS_XEAST || system == COORD_SYS_GTP;
  }
}

// ---------------------------------------------------------------------------------------------
// GeoMag

std::atomic<bool> WorldMagneticModel::GeoMag::tooLateWarned_{ false };

// NaN equals nothing, itself included, so the first evaluate_ finds the place, longitude and time
// changed and fills all the caches. The values seeded below start the recurrences, which read them
// but never overwrite them.
WorldMagneticModel::GeoMag::GeoMag()
  : epoch_(WMM_EPOCHS[0].year),
    keyTime_(std::numeric_limits<double>::quiet_NaN()),
    keyAltKm_(std::numeric_limits<double>::quiet_NaN()),
    keyLatDeg_(std::numeric_limits<double>::quiet_NaN()),
    keyLonDeg_(std::numeric_limits<double>::quiet_NaN())
{
  p_[0][0] = SNORM_COEFF[0];
  cp_[0] = 1.0;
  pp_[0] = 1.0;
}

WorldMagneticModel::GeoMag::~GeoMag() = default;

int WorldMagneticModel::GeoMag::calculateVariance(const Vec3& position, int dayOfYear, int year, double& declination)
{
  if (!isFinite(position))
    return 1;

  const int lastYear = newestEpoch().year + MODEL_LIFE_YEARS;
  double t;
  // Day 0 of the last year is exactly the limit and passes unclamped; day 1 is the first day past
  // it.
  if (year > lastYear || (year == lastYear && dayOfYear >= 1))
  {
    t = lastYear;
    // exchange returns the old value, so a single caller in the process sees false, whichever
    // overload or thread gets there first.
    if (!tooLateWarned_.exchange(true) && korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN))
    {
      // The day as a person counts it: 1 January is day 1.
      korvNotify::notify(korvNotify::NOTIFY_WARN) << "World magnetic model: day " << dayOfYear + 1 << " of " << year
        << " is past the model's range (" << WMM_EPOCHS[0].year << " to the start of " << lastYear
        << "); magnetic north for later dates is computed as at the start of " << lastYear << std::endl;
    }
  }
  else
  {
    t = year + dayOfYear / 365.25;
  }
  // The calendar year picks the epoch, not t: year 2016 with day 1461 gives t = 2020.0 but keeps
  // the 2015 epoch.
  return evaluate_(position, t, epochFor(year), declination);
}

int WorldMagneticModel::GeoMag::calculateVariance(const Vec3& position, double decimalYear, double& declination)
{
  if (!isFinite(position) || !std::isfinite(decimalYear))
    return 1;

  const int lastYear = newestEpoch().year + MODEL_LIFE_YEARS;
  double t = decimalYear;
  if (t > lastYear)
  {
    if (!tooLateWarned_.exchange(true) && korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN))
    {
      korvNotify::notify(korvNotify::NOTIFY_WARN) << "World magnetic model: the year " << decimalYear
        << " is past the model's range (" << WMM_EPOCHS[0].year << " to the start of " << lastYear
        << "); magnetic north for later dates is computed as at the start of " << lastYear << std::endl;
    }
    t = lastYear;
  }
  return evaluate_(position, t, epochFor(t), declination);
}

int WorldMagneticModel::GeoMag::evaluate_(const Vec3& position, double t, const WmmEpoch& epoch, double& declination)
{
  epoch_ = epoch.year;
  const double alt = position[2] / 1000.0;
  const double glat = position[0] * RAD2DEG;
  const double glon = position[1] * RAD2DEG;

  // The epoch belongs to the key because t alone does not determine it; the two overloads can pair
  // the same t with different epochs.
  if (t == keyTime_ && alt == keyAltKm_ && glat == keyLatDeg_ && glon == keyLonDeg_ && epoch.year == keyEpoch_)
  {
    // A failed synthesis is cached too, so repeating it returns 1 again and leaves the output
    // untouched.
    if (!std::isfinite(declination_))
      return 1;
    declination = declination_;
    return 0;
  }
  ++syntheses_;

  // Longitude has its own flag: moving along a parallel at constant altitude keeps the Legendre
  // tables and redoes just the sines and cosines.
  const bool newPlace = !(alt == keyAltKm_ && glat == keyLatDeg_);
  const bool newLongitude = !(glon == keyLonDeg_);
  const bool newTime = !(t == keyTime_ && epoch.year == keyEpoch_);
  // Negative before the oldest epoch: 1980 against 1985 gives -5, which runs the yearly change
  // backwards.
  const double dt = t - epoch.year;
  const double (*const c)[13] = epoch.mainField;
  const double (*const cd)[13] = epoch.secularVariation;

  // Geodetic to spherical coordinates
  if (newPlace)
  {
    const double srlat = std::sin(position[0]);
    const double crlat = std::cos(position[0]);
    const double srlat2 = srlat * srlat;
    const double crlat2 = crlat * crlat;
    const double q = std::sqrt(A2 - C2 * srlat2);
    const double q1 = alt * q;
    const double q2 = ((q1 + A2) / (q1 + B2)) * ((q1 + A2) / (q1 + B2));
    // ct_ and st_ are the cosine and sine of the geocentric colatitude. At the equator they are 0
    // and 1, q equals a, and r_ comes to alt + 6378.137.
    ct_ = srlat / std::sqrt(q2 * crlat2 + srlat2);
    st_ = std::sqrt(1.0 - (ct_ * ct_));
    const double r2 = (alt * alt) + 2.0 * q1 + (A4 - C4 * srlat2) / (q * q);
    r_ = std::sqrt(r2);
    const double d = std::sqrt(A2 * crlat2 + B2 * srlat2);
    // ca_ and sa_ describe the angle between the geocentric and geodetic verticals, needed at the
    // end to turn the field to geodetic north. At the equator the two coincide and sa_ is 0.
    ca_ = (alt + d) / r_;
    sa_ = C2 * crlat * srlat / (r_ * d);
  }

  // Sines and cosines of the multiples of the longitude
  if (newLongitude)
  {
    sp_[1] = std::sin(position[1]);
    cp_[1] = std::cos(position[1]);
    for (int m = 2; m <= MAXORD; ++m)
    {
      // The angle-addition formulas build each multiple from the one before, so the library sine
      // and cosine are called just once each.
      sp_[m] = sp_[1] * cp_[m - 1] + cp_[1] * sp_[m - 1];
      cp_[m] = cp_[1] * cp_[m - 1] - sp_[1] * sp_[m - 1];
    }
  }

  const double aor = MEAN_RADIUS / r_;
  double ar = aor * aor;
  double br = 0.0;
  double bt = 0.0;
  double bp = 0.0;
  double bpp = 0.0;
  for (int n = 1; n <= MAXORD; ++n)
  {
    // ar starts as the square of the ratio and is multiplied before use, so degree n works with
    // power n + 2, the cube for n = 1.
    ar = ar * aor;
    for (int m = 0; m <= n; ++m)
    {
      // Schmidt-normalised associated Legendre functions and their derivatives
      if (newPlace)
      {
        if (n == m)
        {
          // The first index is the order and the second the degree. A diagonal entry needs only
          // the previous diagonal one, so degrees must be filled in rising order.
          p_[m][n] = st_ * p_[m - 1][n - 1];
          dp_[m][n] = st_ * dp_[m - 1][n - 1] + ct_ * p_[m - 1][n - 1];
        }
        else if (n == 1 && m == 0)
        {
          p_[m][n] = ct_ * p_[m][n - 1];
          dp_[m][n] = ct_ * dp_[m][n - 1] - st_ * p_[m][n - 1];
        }
        else
        {
          if (m > n - 2)
          {
            // For m = n - 1 this entry has a degree below its order, where no function exists;
            // zero removes the second term of the recurrence.
            p_[m][n - 2] = 0.0;
            dp_[m][n - 2] = 0.0;
          }
          p_[m][n] = ct_ * p_[m][n - 1] - K_COEFF[m][n] * p_[m][n - 2];
          dp_[m][n] = ct_ * dp_[m][n - 1] - st_ * p_[m][n - 1] - K_COEFF[m][n] * dp_[m][n - 2];
        }
      }

      // Gauss coefficients at the date
      if (newTime)
      {
        // Cosine and sine coefficients share one array, at [m][n] and [n][m - 1]: degree 3, order
        // 2 uses [2][3] and [3][1].
        tc_[m][n] = c[m][n] + dt * cd[m][n];
        if (m != 0)
          tc_[n][m - 1] = c[n][m - 1] + dt * cd[n][m - 1];
      }

      // Terms of the spherical harmonic expansions
      const double par = ar * p_[m][n];
      double temp1;
      double temp2;
      if (m == 0)
      {
        // Order 0 has no sine coefficient, and [n][m - 1] would index column -1.
        temp1 = tc_[m][n] * cp_[m];
        temp2 = tc_[m][n] * sp_[m];
      }
      else
      {
        temp1 = tc_[m][n] * cp_[m] + tc_[n][m - 1] * sp_[m];
        temp2 = tc_[m][n] * sp_[m] - tc_[n][m - 1] * cp_[m];
      }
      bt = bt - ar * temp1 * dp_[m][n];
      bp += FM_COEFF[m] * temp2 * par;
      br += FN_COEFF[n] * temp1 * par;

      // Geographic poles: the phi sum from the products of m = 1
      if (st_ == 0.0 && m == 1)
      {
        // At a pole the p_ terms of order 1 and up carry the factor st_ = 0, so bp / st_ would be
        // 0 / 0. pp_ follows the order 1 recurrence with that factor taken out; higher orders
        // still vanish. Degree 1 is separate because pp_[n - 2] would be index -1.
        if (n == 1)
          pp_[n] = pp_[n - 1];
        else
          pp_[n] = ct_ * pp_[n - 1] - K_COEFF[m][n] * pp_[n - 2];
        const double parp = ar * pp_[n];
        bpp += FM_COEFF[m] * temp2 * parp;
      }
    }
  }
  if (st_ == 0.0)
    bp = bpp;
  else
    bp /= st_;

  // Spherical to geodetic axes: north, east (down is not needed)
  const double bx = -bt * ca_ - br * sa_;
  const double by = bp;

  // atan2 uses the signs of both parts, so the angle covers the full circle, positive to the east:
  // equal positive north and east parts give pi/4.
  declination_ = std::atan2(by, bx);
  // The caches already belong to this input, so the keys are stored even when the result is not
  // finite; old keys would let a later call reuse the wrong tables.
  keyTime_ = t;
  keyAltKm_ = alt;
  keyLatDeg_ = glat;
  keyLonDeg_ = glon;
  keyEpoch_ = epoch.year;
  if (!std::isfinite(declination_))
    return 1;
  declination = declination_;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// WorldMagneticModel

WorldMagneticModel::WorldMagneticModel()
  : geoMag_(new GeoMag())
{
}

// Defined here, where GeoMag is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
WorldMagneticModel::~WorldMagneticModel() = default;

WorldMagneticModel::WorldMagneticModel(WorldMagneticModel&& other) noexcept = default;

WorldMagneticModel& WorldMagneticModel::operator=(WorldMagneticModel&& other) noexcept = default;

int WorldMagneticModel::calculateMagneticVariance(const Vec3& position, int dayOfYear, int year, double& variance)
{
  if (!geoMag_)
    return 1;
  return geoMag_->calculateVariance(position, dayOfYear, year, variance);
}

int WorldMagneticModel::calculateMagneticVariance(const Vec3& position, const TimeStamp& time, double& variance)
{
  // A normalised stamp holds less than a year of seconds, so the day fits an int
  const int day = static_cast<int>(time.secondsSinceRefYear().convert_() / 86400.0);
  // 129600 s is 1.5 days and is passed as day 1, 2 January, so the date used stays the same
  // throughout a UTC day.
  return calculateMagneticVariance(position, day, time.referenceYear(), variance);
}

int WorldMagneticModel::calculateTrueBearing(const Vec3& position, const TimeStamp& time, double& bearing)
{
  double variance = 0.0;
  if (calculateMagneticVariance(position, time, variance) != 0)
    return 1;
  // In degrees, 350 magnetic with a variance of 15 east makes 365, brought back to 5 true.
  bearing = angFix(bearing + variance, ANGLEEXTENTS_TWOPI);
  return 0;
}

int WorldMagneticModel::calculateMagneticBearing(const Vec3& position, const TimeStamp& time, double& bearing)
{
  double variance = 0.0;
  if (calculateMagneticVariance(position, time, variance) != 0)
    return 1;
  bearing = angFix(bearing - variance, ANGLEEXTENTS_TWOPI);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// DatumConvert

DatumConvert::~DatumConvert() = default;

MagneticDatumConvert::MagneticDatumConvert()
  : model_(new WorldMagneticModel())
{
}

MagneticDatumConvert::~MagneticDatumConvert() = default;

double MagneticDatumConvert::convertMagneticDatum(const Vec3& position, const TimeStamp& time, double bearing,
  CoordinateSystem system, MagneticVariance in, MagneticVariance out, double userVariance) const
{
  if (system == COORD_SYS_ECEF || system == COORD_SYS_ECI || in == out)
    return bearing;

  // To true north; a model failure keeps the value
  if (in == MAGVAR_USER)
    bearing -= userVariance;
  else if (in == MAGVAR_WMM)
    model_->calculateTrueBearing(position, time, bearing);

  // From true north
  if (out == MAGVAR_USER)
    bearing += userVariance;
  else if (out == MAGVAR_WMM)
    model_->calculateMagneticBearing(position, time, bearing);

  return angFix(bearing, ANGLEEXTENTS_TWOPI);
}

double MagneticDatumConvert::convertVerticalDatum(const Vec3& position, const TimeStamp& /*time*/,
  CoordinateSystem system, VerticalDatum in, VerticalDatum out, double userOffset)
{
  double altitude = position[2];
  if (in == out || system == COORD_SYS_ECEF || system == COORD_SYS_ECI)
    return altitude;
  // This test comes before the offsets, so 100 m from VERTDATUM_USER to VERTDATUM_MSL stays 100 in
  // NED, while a geodetic position with a 30 m offset gives 130.
  if (isTangentPlane(system) && (in == VERTDATUM_MSL || out == VERTDATUM_MSL))
    return altitude;
  if (in == VERTDATUM_USER)
    altitude += userOffset;
  if (out == VERTDATUM_USER)
    altitude -= userOffset;
  return altitude;
}

}
