/*
 * Projects body offsets and straight lines out to geodetic positions, finds mid points and closest
 * points, and tests positions and lasers against gates. Lines and offsets share one path: a body
 * vector is rotated to north-east-down, then to earth axes, added to the ECEF start and converted
 * back to geodetic. The laser test samples its beam through that path and hands each sample to the
 * position test, which takes angles and slant range from the earth-model functions. No state is
 * kept between calls.
 */
#include <algorithm>
#include <cmath>
#include "core/Angle.h"
#include "core/Math.h"
#include "core/CoordinateConverter.h"
#include "core/Calculations.h"

namespace korvCore
{

void calculateGeodeticOffsetPos(const Vec3& startLla, const Vec3& bodyOri, const Vec3& bodyOffset, Vec3& offsetLla)
{
  double dcm[3][3];
  // Two rotations follow: this matrix takes the offset from body to local axes, the next from
  // local to earth axes, where it can be added to an ECEF position.
  d3EulertoDCM(bodyOri, dcm);
  // The offset is forward, left, up; the body frame is forward, right, down
  const Vec3 body(bodyOffset.x(), -bodyOffset.y(), -bodyOffset.z());
  Vec3 ned;
  d3MTv3Mult(dcm, body, ned);

  double localToEarth[3][3];
  CoordinateConverter::setLocalToEarthMatrix(startLla.lat(), startLla.lon(), LOCAL_LEVEL_FRAME_NED, localToEarth);
  Vec3 earth;
  d3MTv3Mult(localToEarth, ned, earth);

  Vec3 start;
  CoordinateConverter::convertGeodeticPosToEcef(startLla, start, WGS_A, WGS_E2);
  // A local result keeps offsetLla unchanged when the conversion back fails.
  Vec3 result;
  if (CoordinateConverter::convertEcefToGeodeticPos(start + earth, result) == 0)
    offsetLla = result;
}

void calculateGeodeticEndPoint(const Vec3& startLla, double azimuth, double elevation, double range, Vec3& endLla)
{
  // A negligible range returns the start exactly, without a round trip through ECEF.
  if (std::fabs(range) < 1e-6)
  {
    endLla = startLla;
    return;
  }
  // With roll 0 the body's forward axis is the line itself, so the range is a purely forward
  // offset.
  calculateGeodeticOffsetPos(startLla, Vec3(azimuth, elevation, 0.0), Vec3(range, 0.0, 0.0), endLla);
}

void calculateGeodeticMidPoint(const Vec3& beginLla, const Vec3& endLla, bool highResolution, Vec3& midLla, bool* wrapped)
{
  const double beginLon = angFix(beginLla.lon(), ANGLEEXTENTS_PI);
  const double endLon = angFix(endLla.lon(), ANGLEEXTENTS_PI);
  const double alt = 0.5 * (beginLla.alt() + endLla.alt());
  double lat = 0.0;
  double lon = 0.0;
  bool crosses = false;

  if (highResolution)
  {
    double azimuth = 0.0;
    // The geodesic is solved at altitude 0; the mid altitude is the plain mean taken above.
    const double dist = sodanoInverse(beginLla.lat(), beginLla.lon(), 0.0, endLla.lat(), endLla.lon(), &azimuth);
    sodanoDirect(beginLla.lat(), beginLla.lon(), 0.0, 0.5 * dist, azimuth, &lat, &lon);
    crosses = beginLon > endLon;
  }
  else
  {
    lat = angFix(0.5 * (beginLla.lat() + endLla.lat()), ANGLEEXTENTS_HALFPI);
    const double mean = 0.5 * (beginLon + endLon);
    if (endLon >= beginLon)
    {
      lon = angFix(mean, ANGLEEXTENTS_PI);
    }
    else
    {
      // The eastward path crosses the 180 degree meridian, so the plain mean lies on the opposite
      // side of the earth. From 170 to -160 degrees the mean is 5; adding 180 gives 185, wrapped
      // to -175.
      lon = angFix(mean + PI, ANGLEEXTENTS_PI);
      crosses = true;
    }
  }

  midLla.set(lat, lon, alt);
  if (wrapped)
    *wrapped = crosses;
}

double getClosestPoint(const Vec3& startLla, const Vec3& endLla, const Vec3& positionLla, Vec3& closestLla)
{
  CoordinateConverter cc;
  // Centring on the start puts it at the origin, so the end's coordinates are the segment vector.
  cc.setReferenceOrigin(startLla);
  Coordinate end;
  Coordinate position;
  if (cc.convert(Coordinate(COORD_SYS_LLA, endLla), end, COORD_SYS_XEAST) != 0 ||
    cc.convert(Coordinate(COORD_SYS_LLA, positionLla), position, COORD_SYS_XEAST) != 0)
    return 0.0;

  const Vec3& b = end.position();
  const Vec3& p = position.position();
  const double length = b.length();
  if (length < 1e-6)
    return 0.0;

  // Distance of the foot point along the segment, held to [0, length]
  const double theta = v3Angle(b, p);
  // An angle above 90 degrees means the position is behind the start. For a 100 m segment and a
  // position 50 m away at 60 degrees, t is 25; at 300 m it would be 150, held to 100.
  const double t = (theta > HALF_PI) ? 0.0 : std::min(std::cos(theta) * p.length(), length);
  const Vec3 q = b * (t / length);

  Coordinate closest;
  if (cc.convert(Coordinate(COORD_SYS_XEAST, q), closest, COORD_SYS_LLA) == 0)
    closestLla = closest.position();
  return (p - q).length();
}

bool positionInGate(const Vec3& gateHostLla, const Vec3& positionLla, double azimuth, double elevation,
  double width, double height, double minRange, double maxRange,
  EarthModelCalculations model, const CoordinateConverter& converter)
{
  double az = 0.0;
  double el = 0.0;
  calculateAbsAzEl(gateHostLla, positionLla, &az, &el, nullptr, model, &converter);
  const double range = calculateSlant(gateHostLla, positionLla, model, &converter);

  if (range < minRange || range > maxRange)
    return false;
  // The azimuth test wraps, so that a gate spanning north holds targets on both sides of it
  if (std::fabs(angFix(az - azimuth, ANGLEEXTENTS_PI)) > 0.5 * width)
    return false;
  // Elevation needs no wrap, since el stays within a quarter turn of the horizontal.
  return elevation - 0.5 * height <= el && el <= elevation + 0.5 * height;
}

bool laserInGate(const Vec3& gateHostLla, const Vec3& laserHostLla, double azimuth, double elevation,
  double width, double height, double minRange, double maxRange,
  double laserAzimuth, double laserElevation, double laserRange,
  EarthModelCalculations model, const CoordinateConverter& converter, int numPoints)
{
  if (!positionInGate(gateHostLla, laserHostLla, azimuth, elevation, width, height, minRange, maxRange, model, converter))
    return false;
  if (numPoints <= 0)
    return true;
  // The start is tested above; the samples run up to and including the far end
  const double step = laserRange / numPoints;
  // Each sample is measured from the laser's start, so rounding does not build up. A 1000 m laser
  // with 4 points is tested at 250, 500, 750 and 1000 m; stretches between samples are not
  // examined.
  for (int i = 1; i <= numPoints; ++i)
  {
    Vec3 point;
    calculateGeodeticEndPoint(laserHostLla, laserAzimuth, laserElevation, step * i, point);
    if (!positionInGate(gateHostLla, point, azimuth, elevation, width, height, minRange, maxRange, model, converter))
      return false;
  }
  return true;
}

}
