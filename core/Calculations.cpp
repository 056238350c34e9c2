#include <cmath>
#include <ctime>
#include <ostream>
#include <GeographicLib/Geodesic.hpp>
#include "standin/notify/korvNotify.h"
#include "core/Angle.h"
#include "core/Math.h"
#include "core/CoordinateConverter.h"
#include "core/CalculationsDetail.h"
#include "core/Calculations.h"

namespace korvCore
{

namespace
{
  /// b / a of the ellipsoid in Sodano's solutions: 1 - 1/298.257223563
  constexpr double SODANO_BA = 0.9966471893352525;
  /// Flattening of the WGS-84 ellipsoid
  constexpr double WGS_FLATTENING = 1.0 / 298.257223563;
  /// Radius (m) of the spherical model
  constexpr double SPHERE_RADIUS = WGS_A;
  /// a^2 and b^2 (m^2) of the earth radius formula
  constexpr double WGS_A2 = 40680631590769.0;
  constexpr double WGS_B2 = 40408299984661.445;
  /// Distance (m) from the ellipsoid within which clampEcefPointToGeodeticSurface keeps a point
  constexpr double SURFACE_CLAMP_THRESHOLD = 0.005;
  /// Latitude or longitude difference (rad) below which the geodesic down-range treats two points as one
  constexpr double SAME_POINT_RAD = 1e-10;
  /// Results beyond this (m) end a failed geodesic down-range search without a report
  constexpr double DRCR_SILENT_LIMIT = 10000000.0;
  /// Bound (m) of the rounding in a relative position built from earth-centred coordinates
  /// (their last bit is about 1e-9 m)
  constexpr double RELATIVE_POSITION_ROUNDING = 1e-8;

  /// Position of a geodetic point in system to, through the converter; false when the conversion failed
  bool toFrame(const CoordinateConverter& cc, const Vec3& lla, CoordinateSystem to, Vec3& out)
  {
    const Coordinate in(COORD_SYS_LLA, lla);
    Coordinate result;
    if (cc.convert(in, result, to) != 0)
      return false;
    out = result.position();
    return true;
  }

  bool hasOrigin(const CoordinateConverter* cc)
  {
    return cc != nullptr && cc->referenceOriginState() != 0;
  }

  /// Reports a failed down-range search with the current local time in the layout of ctime
  void reportSearchFailure(const char* text)
  {
    if (!korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      return;
    const std::time_t now = std::time(nullptr);
    char buffer[32] = { 0 };
    if (!ctime_r(&now, buffer))
      buffer[0] = '\0';
    korvNotify::notify(korvNotify::NOTIFY_ERROR) << text << buffer << std::endl;
  }
}

namespace calcDetail
{
  const CoordinateConverter* initConverter(const CoordinateConverter* converter, const Vec3& lla)
  {
    if (hasOrigin(converter) && (&converter->referenceOrigin() == &lla || converter->referenceOrigin() == lla))
      return converter;
    // One converter per thread: callers on different threads never measure against each other's origin
    static thread_local CoordinateConverter shared;
    shared.setReferenceOrigin(lla);
    return &shared;
  }

  void reportError(const char* text, int line)
  {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      korvNotify::notify(korvNotify::NOTIFY_ERROR) << text << line << std::endl;
  }

  void reportWarning(const char* text, int line)
  {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN))
      korvNotify::notify(korvNotify::NOTIFY_WARN) << text << line << std::endl;
  }
}

using calcDetail::initConverter;
using calcDetail::reportError;
using calcDetail::reportWarning;

namespace
{
  /// Both positions in the local frame of a flat model: East-North-Up about the converter's origin
  /// for FLAT_EARTH (false without an origin), X-East about the first position for
  /// TANGENT_PLANE_WGS_84 (initConverter). False for the other models and when a conversion failed.
  bool toLocalFrame(EarthModelCalculations model, const CoordinateConverter* converter, const Vec3& fromLla,
    const Vec3& toLla, Vec3& p1, Vec3& p2)
  {
    if (model == FLAT_EARTH)
      return hasOrigin(converter) && toFrame(*converter, fromLla, COORD_SYS_ENU, p1) && toFrame(*converter, toLla, COORD_SYS_ENU, p2);
    if (model == TANGENT_PLANE_WGS_84)
    {
      const CoordinateConverter* cc = initConverter(converter, fromLla);
      return toFrame(*cc, fromLla, COORD_SYS_XEAST, p1) && toFrame(*cc, toLla, COORD_SYS_XEAST, p2);
    }
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Sodano's solutions. E. M. Sodano, "General non-iterative solution of the inverse and direct
// geodetic problems", Bulletin Geodesique 75 (1965). The ellipsoid is WGS-84 scaled by (a + alt) / a.

double calcDetail::sodanoInverseClosedForm(double lat1, double lon1, double alt, double lat2, double lon2,
  double* azFwd, double* azBack, double* arc)
{
  if (arc)
    *arc = 0.0;
  if (lat1 == lat2 && lon1 == lon2)
  {
    if (azFwd)
      *azFwd = 0.0;
    if (azBack)
      *azBack = 0.0;
    return 0.0;
  }

  const double a = WGS_A + alt;
  const double b = SODANO_BA * a;
  const double f = 1.0 - b / a;
  const double f2 = f * f;
  const double ff = f + f2;
  const double L = lon2 - lon1;

  const double beta1 = std::atan2(b * std::sin(lat1), a * std::cos(lat1));
  const double beta2 = std::atan2(b * std::sin(lat2), a * std::cos(lat2));
  const double sinBeta1 = std::sin(beta1);
  const double cosBeta1 = std::cos(beta1);
  const double sinBeta2 = std::sin(beta2);
  const double cosBeta2 = std::cos(beta2);
  const double A = sinBeta1 * sinBeta2;
  const double B = cosBeta1 * cosBeta2;
  const double n = (a - b) / (a + b);
  const double n2 = n * n;
  const double n3 = n2 * n;

  const double dBeta = (lat2 - lat1) + 2.0 * (A * (n + n2 + n3) - B * (n - n2 + n3)) * std::sin(lat2 - lat1);
  const double sinDBeta = std::sin(dBeta);

  const double sinHalfL = std::sin(0.5 * L);
  const double t1 = std::sin(L) * cosBeta2;
  const double t2 = sinDBeta + 2.0 * sinBeta1 * cosBeta2 * sinHalfL * sinHalfL;
  const double sinPhi = std::sqrt(t1 * t1 + t2 * t2);
  const double cosPhi = A + B * std::cos(L);
  const double phi = std::atan2(sinPhi, cosPhi);
  if (arc)
    *arc = phi;
  const double phi2 = phi * phi;
  const double phi2OverTan = phi2 * cosPhi / sinPhi; // phi^2 / tan(phi), finite at phi = pi/2

  const double c = B * std::sin(L) / sinPhi;
  const double m = 1.0 - c * c;
  const double sc = sinPhi * cosPhi;

  const double dist = b * ((1.0 + ff) * phi
    + A * (ff * sinPhi - f2 * phi2 / (2.0 * sinPhi))
    - 0.5 * m * (ff * (phi + sc) - f2 * phi2OverTan)
    - 0.5 * A * A * f2 * sc
    + (f2 * m * m / 16.0) * (phi + sc - 2.0 * sc * cosPhi * cosPhi - 8.0 * phi2OverTan)
    + 0.5 * A * m * f2 * (sc * cosPhi + phi2 / sinPhi));

  if (azFwd || azBack)
  {
    const double lambda = L + c * (ff * phi
      - 0.5 * A * f2 * (sinPhi + 2.0 * phi2 / sinPhi)
      + 0.25 * m * f2 * (sc - 5.0 * phi + 4.0 * phi2OverTan));
    const double sinHalfLambda = std::sin(0.5 * lambda);
    const double sinLambda = std::sin(lambda);
    if (azFwd)
      *azFwd = std::atan2(cosBeta2 * sinLambda, sinDBeta + 2.0 * sinBeta1 * cosBeta2 * sinHalfLambda * sinHalfLambda);
    if (azBack)
      *azBack = std::atan2(-cosBeta1 * sinLambda, 2.0 * sinBeta2 * cosBeta1 * sinHalfLambda * sinHalfLambda - sinDBeta);
  }
  return dist;
}

double sodanoInverse(double lat1, double lon1, double alt, double lat2, double lon2, double* azFwd, double* azBack)
{
  double arc = 0.0;
  const double dist = calcDetail::sodanoInverseClosedForm(lat1, lon1, alt, lat2, lon2, azFwd, azBack, &arc);
  const double a = WGS_A + alt;
  // Near the antipode the closed form breaks down: the exact geodesic on the same ellipsoid.
  // An ellipsoid that the altitude shrinks to nothing has no geodesic; the closed form answers.
  if (!(arc > PI - calcDetail::SODANO_ANTIPODE_RADIUS) || !(a > 0.0) || !std::isfinite(a))
    return dist;
  const GeographicLib::Geodesic geodesic(a, WGS_FLATTENING);
  double s12 = 0.0;
  double azi1 = 0.0;
  double azi2 = 0.0;
  geodesic.Inverse(lat1 * RAD2DEG, lon1 * RAD2DEG, lat2 * RAD2DEG, lon2 * RAD2DEG, s12, azi1, azi2);
  // azi2 is the direction of travel at point 2; the back azimuth points the other way
  const double back = azi2 > 0.0 ? azi2 - 180.0 : azi2 + 180.0;
  if (azFwd)
    *azFwd = azi1 == -180.0 ? PI : azi1 * DEG2RAD;
  if (azBack)
    *azBack = back == -180.0 ? PI : back * DEG2RAD;
  return s12;
}

void sodanoDirect(double lat1, double lon1, double alt, double dist, double azimuth,
  double* lat2, double* lon2, double* azBack)
{
  if (!lat2 && !lon2 && !azBack)
  {
    reportError("sodanoDirect, invalid output params: ", __LINE__);
    return;
  }

  const double a = WGS_A + alt;
  const double b = SODANO_BA * a;
  const double ep2 = (a * a - b * b) / (b * b);
  const double f = 1.0 - b / a;
  const double f2 = f * f;
  const double phis = dist / b;

  const double beta1 = std::atan2(b * std::sin(lat1), a * std::cos(lat1));
  const double sinBeta1 = std::sin(beta1);
  const double cosBeta1 = std::cos(beta1);
  const double sinAz = std::sin(azimuth);
  const double cosAz = std::cos(azimuth);
  const double g = cosAz * cosBeta1;
  const double cosBeta0 = cosBeta1 * sinAz;

  const double sinPhis = std::sin(phis);
  const double cosPhis = std::cos(phis);
  const double sc = sinPhis * cosPhis;

  const double k = 1.0 + 0.5 * ep2 * sinBeta1 * sinBeta1;
  const double M = (1.0 - cosBeta0 * cosBeta0) * k;
  const double N = k * (sinBeta1 * sinBeta1 * cosPhis + g * sinBeta1 * sinPhis);
  const double m = 0.5 * ep2 * M;
  const double n = 0.5 * ep2 * N;

  const double phi = phis - n * sinPhis + 0.5 * m * (sc - phis) + 2.5 * n * n * sc
    + (m * m / 16.0) * (11.0 * phis - 13.0 * sc - 8.0 * phis * cosPhis * cosPhis + 10.0 * sc * cosPhis * cosPhis)
    + 0.5 * m * n * (3.0 * sinPhis + 2.0 * phis * cosPhis - 5.0 * sinPhis * cosPhis * cosPhis);
  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);

  if (lon2)
  {
    const double Lambda = std::atan2(sinAz * sinPhi, cosBeta1 * cosPhi - sinBeta1 * sinPhi * cosAz);
    *lon2 = lon1 + Lambda + cosBeta0 * (-f * phis + 3.0 * f2 * 0.5 * N * sinPhis + 0.75 * f2 * M * (phis - sc));
  }
  if (lat2)
  {
    const double q = g * cosPhi - sinBeta1 * sinPhi;
    *lat2 = std::atan2(a * (sinBeta1 * cosPhi + g * sinPhi), b * std::sqrt(cosBeta0 * cosBeta0 + q * q));
  }
  if (azBack)
    *azBack = std::atan2(-cosBeta0, sinBeta1 * sinPhi - g * cosPhi);
}

// ---------------------------------------------------------------------------------------------
// Earth-model measurements

double calculateGroundDist(const Vec3& fromLla, const Vec3& toLla, EarthModelCalculations model,
  const CoordinateConverter* converter)
{
  if (model == WGS_84)
    return sodanoInverse(fromLla.lat(), fromLla.lon(), 0.0, toLla.lat(), toLla.lon());
  Vec3 p1;
  Vec3 p2;
  if (toLocalFrame(model, converter, fromLla, toLla, p1, p2))
    return std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
  reportWarning("Could not calculate \"ground\" distance: ", __LINE__);
  return 0.0;
}

double calculateSlant(const Vec3& fromLla, const Vec3& toLla, EarthModelCalculations model,
  const CoordinateConverter* converter)
{
  Vec3 p1;
  Vec3 p2;
  switch (model)
  {
  case WGS_84:
    CoordinateConverter::convertGeodeticPosToEcef(fromLla, p1);
    CoordinateConverter::convertGeodeticPosToEcef(toLla, p2);
    return (p2 - p1).length();
  case FLAT_EARTH:
  case TANGENT_PLANE_WGS_84:
    if (toLocalFrame(model, converter, fromLla, toLla, p1, p2))
      return (p2 - p1).length();
    // X-East takes any origin; a failed conversion there has reported itself
    if (model == FLAT_EARTH)
      reportWarning("Could not calculate \"slant range\", CoordinateConverter not set for FLAT_EARTH: ", __LINE__);
    return 0.0;
  case PERFECT_SPHERE:
    geodeticToSpherical(fromLla.lat(), fromLla.lon(), fromLla.alt(), p1);
    geodeticToSpherical(toLla.lat(), toLla.lon(), toLla.alt(), p2);
    return (p2 - p1).length();
  }
  reportWarning("Could not calculate \"slant range\", Unknown coord system: ", __LINE__);
  return 0.0;
}

double calculateAltitude(const Vec3& fromLla, const Vec3& toLla, EarthModelCalculations model,
  const CoordinateConverter* converter)
{
  if (model == WGS_84)
    return toLla.alt() - fromLla.alt();
  Vec3 p1;
  Vec3 p2;
  if (toLocalFrame(model, converter, fromLla, toLla, p1, p2))
    return p2.z() - p1.z();
  reportWarning("Could not calculate altitude: ", __LINE__);
  return 0.0;
}

void calculateAbsAzEl(const Vec3& fromLla, const Vec3& toLla, double* azim, double* elev, double* cmp,
  EarthModelCalculations model, const CoordinateConverter* converter)
{
  if (!azim && !elev && !cmp)
  {
    reportError("calculateAbsAzEl, invalid angles: ", __LINE__);
    return;
  }

  // r: (east, north, up) of the target seen from the first position
  Vec3 r;
  bool ok = false;
  switch (model)
  {
  case WGS_84:
  case TANGENT_PLANE_WGS_84:
    ok = toFrame(*initConverter(converter, fromLla), toLla, COORD_SYS_XEAST, r);
    break;
  case FLAT_EARTH:
  {
    Vec3 p1;
    Vec3 p2;
    ok = toLocalFrame(model, converter, fromLla, toLla, p1, p2);
    if (ok)
      r = p2 - p1;
    break;
  }
  case PERFECT_SPHERE:
  {
    Vec3 s;
    geodeticToSpherical(toLla.lat(), toLla.lon(), toLla.alt(), s);
    sphere2TangentPlane(fromLla, s, r);
    ok = true;
    break;
  }
  }

  if (!ok)
  {
    reportWarning("Could not calculate true angles: ", __LINE__);
    if (azim)
      *azim = 0.0;
    if (elev)
      *elev = 0.0;
    if (cmp)
      *cmp = 0.0;
    return;
  }

  if (azim)
  {
    double az = angFix(std::atan2(r.x(), r.y()), ANGLEEXTENTS_TWOPI);
    // A target north of a nearby position may come out a rounding west of north; that is north,
    // not a full turn
    if (TWO_PI - az < RELATIVE_POSITION_ROUNDING / std::hypot(r.x(), r.y()))
      az = 0.0;
    *azim = az;
  }
  if (elev)
    *elev = std::atan2(r.z(), std::hypot(r.x(), r.y()));
  if (cmp)
    *cmp = v3Angle(Vec3(0.0, 1.0, 0.0), r);
}

bool convertLocations(const Coordinate& fromLla, const Coordinate& toLla, EarthModelCalculations model,
  const CoordinateConverter* converter, Coordinate& fromOut, Coordinate& toOut)
{
  // Converting the first coordinate would overwrite the second
  if (&toLla == &fromOut)
    return false;

  switch (model)
  {
  case WGS_84:
    if (!converter)
    {
      reportWarning("Could not convert location, CoordinateConverter not set for WGS_84: ", __LINE__);
      return false;
    }
    return converter->convert(fromLla, fromOut, COORD_SYS_ECEF) == 0 && converter->convert(toLla, toOut, COORD_SYS_ECEF) == 0;
  case FLAT_EARTH:
    if (!hasOrigin(converter))
    {
      reportWarning("Could not convert location, CoordinateConverter not set for FLAT_EARTH: ", __LINE__);
      return false;
    }
    return converter->convert(fromLla, fromOut, COORD_SYS_ENU) == 0 && converter->convert(toLla, toOut, COORD_SYS_ENU) == 0;
  case TANGENT_PLANE_WGS_84:
  {
    CoordinateConverter cc;
    cc.setReferenceOrigin(fromLla.position());
    return cc.convert(fromLla, fromOut, COORD_SYS_XEAST) == 0 && cc.convert(toLla, toOut, COORD_SYS_XEAST) == 0;
  }
  default:
    break;
  }
  reportWarning("Could not convert location, Unknown coord system: ", __LINE__);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Down-range and cross-range

namespace
{
  /// Residual of the geodesic down-range search: zero where the geodesic from the point of the
  /// heading line at down-range x to the target meets the heading line at right angles.
  struct DrcrResidual
  {
    const Vec3& from;
    const Vec3& to;
    double yaw;
    double minDist;
    bool distinct;  ///< start and target differ
    double c = 0.0; ///< geodesic distance (m) from the heading-line point to the target
    double u = 0.0; ///< angle (rad, [-pi, pi]) between the heading line and that geodesic

    double operator()(double x)
    {
      const double h = from.alt();
      double lat = from.lat();
      double lon = from.lon();
      double beta = 0.0; // azimuth at the heading-line point pointing back towards the start
      if (x > 0.01 * minDist)
        sodanoDirect(from.lat(), from.lon(), h, x, yaw, &lat, &lon, &beta);
      else if (x < -0.01 * minDist)
        sodanoDirect(from.lat(), from.lon(), h, -x, yaw + PI, &lat, &lon, &beta);
      else // the start itself: behind it the heading line leads along the yaw, ahead of it back along yaw + pi
        beta = (x < 0.0) ? yaw : yaw + PI;

      double gamma = 0.0;
      c = 0.0;
      if (distinct)
        c = sodanoInverse(lat, lon, h, to.lat(), to.lon(), &gamma);
      u = angFix(gamma - beta, ANGLEEXTENTS_PI);
      return HALF_PI - std::fabs(u);
    }
  };
}

NumericalSearchType calculateGeodesicDRCR(const Vec3& fromLla, const double& yaw, const Vec3& toLla,
  double* downRng, double* crossRng, double minDist, double minCross)
{
  if (!downRng && !crossRng)
  {
    reportError("calculateGeodesicDRCR, invalid output params: ", __LINE__);
    return SEARCH_FAILED;
  }
  double scratchDown = 0.0;
  double scratchCross = 0.0;
  double& dr = downRng ? *downRng : scratchDown;
  double& cr = crossRng ? *crossRng : scratchCross;
  dr = 0.0;
  cr = 0.0;

  const bool distinct = std::fabs(fromLla.lon() - toLla.lon()) > SAME_POINT_RAD || std::fabs(fromLla.lat() - toLla.lat()) > SAME_POINT_RAD;
  double range = 0.0;
  double azimuth = 0.0;
  if (distinct)
    range = sodanoInverse(fromLla.lat(), fromLla.lon(), fromLla.alt(), toLla.lat(), toLla.lon(), &azimuth);

  if (minDist > range)
    return SEARCH_CONVERGED;

  // Angle between the heading and the direction to the target, in [0, pi]
  double delta = std::fabs(angFix(azimuth, ANGLEEXTENTS_TWOPI) - angFix(yaw, ANGLEEXTENTS_TWOPI));
  if (std::fabs(delta - TWO_PI) <= delta)
    delta = std::fabs(delta - TWO_PI);
  const bool ahead = delta <= HALF_PI;

  if (minCross > std::sin(delta) * range)
  {
    dr = ahead ? range : -range;
    return SEARCH_CONVERGED;
  }

  double lower = ahead ? minDist : -1.2 * range;
  double upper = ahead ? 1.2 * range : -minDist;
  DrcrResidual residual{ fromLla, toLla, yaw, minDist, distinct };

  BisectionSearch bisection(25, 0.33);
  LinearSearch linear(50, 1e-6);
  double x = 0.0;
  double fx = 2e30;
  NumericalSearchType status = bisection.searchX(x, fx, lower, upper, SEARCH_INIT);
  bool bisecting = true;
  while (true)
  {
    if (status > 5)
    {
      if (!bisecting)
        break;
      // The bisection hands its last estimate to the secant search, whatever its outcome
      bisecting = false;
      status = linear.searchX(x, fx, lower, upper, 1e-7, SEARCH_INIT);
      if (status > 5)
        break;
    }
    fx = residual(x);
    status = bisecting ? bisection.searchX(x, fx, lower, upper, status) : linear.searchX(x, fx, lower, upper, 1e-7, status);
  }

  cr = (residual.u > 0.0) ? -residual.c : residual.c;
  if (x < 0.0)
    cr = -cr;
  dr = x;

  if (status == SEARCH_FAILED)
  {
    if (std::fmax(std::fabs(cr), std::fabs(dr)) > DRCR_SILENT_LIMIT)
      return SEARCH_FAILED;
    reportSearchFailure("calculateGeodesicDRCR linear search failed to converge to an answer @ ");
    return SEARCH_FAILED;
  }
  if (status == SEARCH_MAX_ITER_EXCEEDED)
  {
    reportSearchFailure("calculateGeodesicDRCR linear search did not converge to an answer within allowed number of iterations @ ");
    return SEARCH_MAX_ITER_EXCEEDED;
  }
  return status;
}

void calculateDRCRDownValue(const Vec3& fromLla, const double& yaw, const Vec3& toLla,
  EarthModelCalculations model, const CoordinateConverter* converter,
  double* downRng, double* crossRng, double* downValue)
{
  if (!downRng && !crossRng && !downValue)
  {
    reportError("calculateDRCRDownValue, invalid ranges: ", __LINE__);
    return;
  }
  const CoordinateConverter* cc = initConverter(converter, fromLla);
  const double slant = calculateSlant(fromLla, toLla, model, cc);
  double az = 0.0;
  double el = 0.0;
  calculateAbsAzEl(fromLla, toLla, &az, &el, nullptr, model, cc);

  if (downValue)
    *downValue = std::sin(el) * slant;
  const double horizontal = std::cos(el) * slant;
  if (downRng)
    *downRng = std::cos(az - yaw) * horizontal;
  if (crossRng)
    *crossRng = std::sin(az - yaw) * horizontal;
}

// ---------------------------------------------------------------------------------------------
// Earth radius, horizon and surface

double calculateEarthRadius(double lat)
{
  const double c = std::cos(lat);
  const double s = std::sin(lat);
  const double num = WGS_A2 * c * WGS_A2 * c + WGS_B2 * s * WGS_B2 * s;
  const double den = WGS_A * c * WGS_A * c + WGS_B * s * WGS_B * s;
  return std::sqrt(num / den);
}

Vec3 clampEcefPointToGeodeticSurface(const Vec3& ecef)
{
  Vec3 lla;
  if (CoordinateConverter::convertEcefToGeodeticPos(ecef, lla) != 0)
    return ecef;
  if (std::fabs(lla.alt()) < SURFACE_CLAMP_THRESHOLD)
    return ecef;
  Vec3 surface;
  CoordinateConverter::convertGeodeticPosToEcef(Vec3(lla.lat(), lla.lon(), 0.0), surface, WGS_A, WGS_E2);
  return surface;
}

double calculateHorizonDist(const Vec3& lla, HorizonCalculations type, double opticalFactor, double radarFactor)
{
  const double h = lla.alt();
  if (h <= 0.0)
    return 0.0;
  double k = 1.0;
  if (type == OPTICAL_HORIZON)
    k = opticalFactor;
  else if (type == RADAR_HORIZON)
    k = radarFactor;
  const double r = calculateEarthRadius(lla.lat());
  return std::sqrt(2.0 * r * h * k + h * h);
}

// ---------------------------------------------------------------------------------------------
// Spherical model

void geodeticToSpherical(double lat, double lon, double alt, Vec3& point)
{
  const double r = SPHERE_RADIUS + alt;
  const double cosLat = std::cos(lat);
  point.set(-cosLat * std::cos(lon) * r, -cosLat * std::sin(lon) * r, std::sin(lat) * r);
}

namespace
{
  /// The caller's sphere origin, or else the spherical position of the reference point
  Vec3 sphereOriginOf(const Vec3& refLla, const Vec3* sphereOrigin)
  {
    if (sphereOrigin)
      return *sphereOrigin;
    Vec3 origin;
    geodeticToSpherical(refLla.lat(), refLla.lon(), refLla.alt(), origin);
    return origin;
  }
}

void sphere2TangentPlane(const Vec3& refLla, const Vec3& spherePoint, Vec3& tangentPoint, const Vec3* sphereOrigin)
{
  if (&refLla == &tangentPoint)
    return;
  const Vec3 origin = sphereOriginOf(refLla, sphereOrigin);
  const Vec3 d = spherePoint - origin;
  Vec3 t(-d.y(), d.z(), -d.x());
  v3RotY(t, -refLla.lon(), t);
  v3RotX(t, refLla.lat(), t);
  tangentPoint = t;
}

void tangentPlane2Sphere(const Vec3& refLla, const Vec3& tangentPoint, Vec3& spherePoint, const Vec3* sphereOrigin)
{
  if (&refLla == &spherePoint)
    return;
  const Vec3 origin = sphereOriginOf(refLla, sphereOrigin);
  Vec3 v;
  v3RotX(tangentPoint, -refLla.lat(), v);
  v3RotY(v, refLla.lon(), v);
  spherePoint = Vec3(-v.z(), -v.x(), v.y()) + origin;
}

}
