/*
 * Works out angles, speeds and rates between a host and a target, and turns pairs of positions
 * into velocity and orientation. The angle functions lead to calculateRelAng, which takes an
 * east-north-up vector, changes it into a north-east-down unit vector and rotates that into the
 * host's body axes. Functions given geodetic positions first bring them into a local or
 * earth-fixed frame through a coordinate converter. Nothing is kept between calls, and most
 * failures show up as a reported message with zero results, while calculateVelOriFromPos answers
 * false.
 */
#include <cmath>
#include "core/Angle.h"
#include "core/Math.h"
#include "core/CoordinateConverter.h"
#include "core/CalculationsDetail.h"
#include "core/Calculations.h"

namespace korvCore
{

using calcDetail::initConverter;
using calcDetail::reportError;
using calcDetail::reportWarning;

namespace
{
  /// Components of a unit vector below this become 0 in the aspect angle's line of sight
  constexpr double LOS_COMPONENT_FLOOR = 1e-9;
  /// Ground distance (m) below which host and target share one ground point. Well above the
  /// rounding of the frames' conversions (about 1e-9 m), far below any distance that matters.
  constexpr double SAME_GROUND_POINT = 1e-6;

  /// Host and target as geodetic coordinates with their velocities, in the model's frame. When they
  /// do not convert, reports the failure text with the caller's line (reportError) and answers false.
  bool convertHostTarget(const Vec3& hostLla, const Vec3& targetLla, EarthModelCalculations model,
    const CoordinateConverter* cc, const Vec3& hostVel, const Vec3& targetVel, Coordinate& hostOut, Coordinate& targetOut,
    const char* failure, int line)
  {
    // Orientation is passed as an empty vector because the callers read only positions and
    // velocities from the converted pair.
    const Coordinate host(COORD_SYS_LLA, hostLla, Vec3(), hostVel);
    const Coordinate target(COORD_SYS_LLA, targetLla, Vec3(), targetVel);
    if (convertLocations(host, target, model, cc, hostOut, targetOut))
      return true;
    reportError(failure, line);
    return false;
  }
}

// Gives the nose direction in north-east-down axes. Down is positive, so a raised nose has a
// negative z: yaw 0 with pitch 30 degrees gives (0.866, 0, -0.5). Roll is no parameter because
// turning about the nose leaves the nose where it is.
void calculateBodyUnitX(double yaw, double pitch, Vec3& vecX)
{
  const double cp = std::cos(pitch);
  vecX.set(cp * std::cos(yaw), cp * std::sin(yaw), -std::sin(pitch));
}

// Second body axis, out of the right side, in north-east-down axes for rotations in the order yaw,
// pitch, roll. With all angles 0 it is (0, 1, 0); a roll of 90 degrees alone turns it to (0, 0,
// 1), straight down.
void calculateBodyUnitY(double yaw, double pitch, double roll, Vec3& vecY)
{
  const double sy = std::sin(yaw), cy = std::cos(yaw);
  const double sp = std::sin(pitch), cp = std::cos(pitch);
  const double sr = std::sin(roll), cr = std::cos(roll);
  vecY.set(sp * sr * cy - sy * cr, sy * sp * sr + cy * cr, cp * sr);
}

// Third body axis, out of the underside. With all angles 0 it is (0, 0, 1); a roll of 90 degrees
// alone gives (0, -1, 0), which stays perpendicular to the result of calculateBodyUnitY for the
// same angles.
void calculateBodyUnitZ(double yaw, double pitch, double roll, Vec3& vecZ)
{
  const double sy = std::sin(yaw), cy = std::cos(yaw);
  const double sp = std::sin(pitch), cp = std::cos(pitch);
  const double sr = std::sin(roll), cr = std::cos(roll);
  vecZ.set(sp * cr * cy + sy * sr, sy * sp * cr - cy * sr, cp * cr);
}

// Inverse of calculateBodyUnitX; vecX must have unit length, since its z is taken directly as
// minus the sine of the pitch.
void calculateYawPitchFromBodyUnitX(const Vec3& vecX, double& yaw, double& pitch)
{
  // Near vertical, x and y are almost 0 and atan2 would turn their rounding noise into a yaw, so
  // yaw is fixed at 0. The tolerance of 1e-6 on z covers directions within about 0.0014 rad of
  // vertical, and their pitch snaps to exactly a quarter turn.
  if (std::fabs(vecX.z() - 1.0) < 1e-6)
  {
    yaw = 0.0;
    pitch = -HALF_PI;
  }
  else if (std::fabs(vecX.z() + 1.0) < 1e-6)
  {
    yaw = 0.0;
    pitch = HALF_PI;
  }
  else
  {
    yaw = std::atan2(vecX.y(), vecX.x());
    pitch = inverseSine(-vecX.z());
  }
}

// Any of the three outputs may be null, but not all of them. Only the direction of enuRel matters,
// not its length. A zero vector yields true angles of 0 and is therefore treated as a target due
// north on the horizon, which is why calculateAoaSideslipTotalAoa handles zero velocity before
// calling.
void calculateRelAng(const Vec3& enuRel, const Vec3& hostOri, double* azim, double* elev, double* cmp)
{
  if (!azim && !elev && !cmp)
  {
    reportError("calculateRelAng, invalid output params: ", __LINE__);
    return;
  }

  // Arguments are east, then north, so the azimuth runs clockwise from north: (1, 0, 0) gives 90
  // degrees.
  const double trueAz = std::atan2(enuRel.x(), enuRel.y());
  const double trueEl = std::atan2(enuRel.z(), std::hypot(enuRel.x(), enuRel.y()));
  Vec3 los; // north-east-down unit vector towards the target
  calculateBodyUnitX(trueAz, trueEl, los);

  if (azim || elev)
  {
    double dcm[3][3];
    // Azimuth and elevation depend on the full host attitude, roll included. For a level host
    // heading 90 degrees and a target due north, the line of sight becomes (0, -1, 0) in body
    // axes, so the azimuth is -90 degrees: targets to the left are negative.
    d3EulertoDCM(hostOri, dcm);
    Vec3 body;
    d3Mv3Mult(dcm, los, body);
    double yaw = 0.0;
    double pitch = 0.0;
    calculateYawPitchFromBodyUnitX(body, yaw, pitch);
    if (azim)
      *azim = yaw;
    if (elev)
      *elev = pitch;
  }

  if (cmp)
  {
    // The angle off the nose needs no rotation matrix: nose and line of sight are both in
    // north-east-down axes, and roll cannot change the angle between them.
    Vec3 nose;
    calculateBodyUnitX(hostOri.yaw(), hostOri.pitch(), nose);
    *cmp = v3Angle(nose, los);
  }
}

void calculateRelAngToTrueAzEl(double trueAz, double trueEl, const Vec3& hostOri, double* azim, double* elev, double* cmp)
{
  Vec3 ned;
  calculateBodyUnitX(trueAz, trueEl, ned);
  // calculateRelAng expects east-north-up, so x and y trade places and z changes sign. A true
  // azimuth of 90 degrees on the horizon is (0, 1, 0) here and is passed on as (1, 0, 0).
  calculateRelAng(Vec3(ned.y(), ned.x(), -ned.z()), hostOri, azim, elev, cmp);
}

void calculateRelAzEl(const Vec3& hostLla, const Vec3& hostOri, const Vec3& targetLla,
  double* azim, double* elev, double* cmp, EarthModelCalculations model, const CoordinateConverter* converter)
{
  if (!azim && !elev && !cmp)
  {
    reportError("calculateRelAzEl, invalid angles: ", __LINE__);
    return;
  }

  bool ok = false;
  Vec3 r;
  if (model == WGS_84 || model == TANGENT_PLANE_WGS_84)
  {
    // The converted target position is used as the host-to-target vector without subtracting the
    // host, so this branch depends on the converter's origin being at the host.
    const CoordinateConverter* cc = initConverter(converter, hostLla);
    Coordinate out;
    if (cc->convert(Coordinate(COORD_SYS_LLA, targetLla), out, COORD_SYS_XEAST) == 0)
    {
      r = out.position();
      ok = true;
    }
  }
  else if (model == FLAT_EARTH && converter && converter->referenceOriginState() != 0)
  {
    // A flat earth origin can lie anywhere, so both points are converted and subtracted. This
    // model needs the caller's own converter with its origin set; without one the function falls
    // through to the failure path.
    Coordinate host;
    Coordinate target;
    if (converter->convert(Coordinate(COORD_SYS_LLA, hostLla), host, COORD_SYS_ENU) == 0 &&
      converter->convert(Coordinate(COORD_SYS_LLA, targetLla), target, COORD_SYS_ENU) == 0)
    {
      r = target.position() - host.position();
      ok = true;
    }
  }

  if (ok)
  {
    calculateRelAng(r, hostOri, azim, elev, cmp);
    return;
  }
  // On failure the requested outputs become 0, the same values as a target dead ahead; only the
  // warning tells the two apart.
  reportWarning("Could not calculate relative angles: ", __LINE__);
  if (azim)
    *azim = 0.0;
  if (elev)
    *elev = 0.0;
  if (cmp)
    *cmp = 0.0;
}

// Angle at the target between its nose and the direction to the observer: 0 when it points
// straight at the observer, pi when it points straight away. Target roll has no influence.
double calculateAspectAngle(const Vec3& observerLla, const Vec3& targetLla, const Vec3& targetOri)
{
  double localToEarth[3][3];
  CoordinateConverter::setLocalToEarthMatrix(targetLla.lat(), targetLla.lon(), LOCAL_LEVEL_FRAME_NED, localToEarth);
  Vec3 noseNed;
  calculateBodyUnitX(targetOri.yaw(), targetOri.pitch(), noseNed);
  Vec3 nose;
  // The nose is known in the target's local axes while the line of sight below is earth-fixed. The
  // transposed product brings the nose into the earth-fixed axes, without which the dot product
  // would mix frames.
  d3MTv3Mult(localToEarth, noseNed, nose);

  Vec3 observer;
  Vec3 target;
  CoordinateConverter::convertGeodeticPosToEcef(observerLla, observer, WGS_A, WGS_E2);
  CoordinateConverter::convertGeodeticPosToEcef(targetLla, target, WGS_A, WGS_E2);
  Vec3 los = target - observer;
  const double length = los.length();
  if (length > 0.0)
  {
    los = los / length;
    for (size_t i = 0; i < 3; ++i)
    {
      if (std::fabs(los[i]) < LOS_COMPONENT_FLOOR)
        los[i] = 0.0;
    }
  }
  else
  {
    // With both positions equal there is no line of sight; the zero vector makes the dot product 0
    // and the result a right angle.
    los.zero();
  }
  // los runs from observer to target, so the minus sign turns it round to look back at the
  // observer. A target flying at the observer has a dot product of -1, giving the arc cosine of 1,
  // which is 0.
  return inverseCosine(-nose.dot(los));
}

void calculateGeodeticOriFromRelOri(const Vec3& hostOri, const Vec3& relOri, Vec3& ori)
{
  double rel[3][3];
  double host[3][3];
  double combined[3][3];
  d3EulertoDCM(relOri, rel);
  d3EulertoDCM(hostOri, host);
  // The host rotation applies first and the relative one second, about the host's already turned
  // axes. Swapping the factors would change the result whenever the two rotations do not commute.
  d3MMmult(rel, host, combined);
  d3DCMtoEuler(combined, ori);
}

// Treats the velocity as a target seen from the body: its relative azimuth becomes sideslip and
// its elevation angle of attack, both with the sign reversed. Level flight north with the nose
// pitched up 10 degrees sees the velocity at elevation -10, so the angle of attack is +10.
void calculateAoaSideslipTotalAoa(const Vec3& enuVel, const Vec3& ori, bool useRoll, double* aoa, double* ss, double* totalAoa)
{
  if (enuVel.length() == 0.0)
  {
    if (aoa)
      *aoa = 0.0;
    if (ss)
      *ss = 0.0;
    if (totalAoa)
      *totalAoa = 0.0;
    return;
  }
  // Dropping roll measures the two angles in wings-level axes. The total angle is the same either
  // way.
  const Vec3 o(ori.yaw(), ori.pitch(), useRoll ? ori.roll() : 0.0);
  calculateRelAng(enuVel, o, ss, aoa, totalAoa);
  if (aoa)
    *aoa = -*aoa;
  if (ss)
    *ss = -*ss;
}

// Positive while the two approach. A host going north at 100 towards a target ahead that comes
// south at 50 gives 100 - (-50) = 150. A failed conversion and coinciding positions both return 0,
// but only the failure is reported.
double calculateClosingVelocity(const Vec3& hostLla, const Vec3& targetLla, EarthModelCalculations model,
  const CoordinateConverter* converter, const Vec3& hostVel, const Vec3& targetVel)
{
  Coordinate host;
  Coordinate target;
  if (!convertHostTarget(hostLla, targetLla, model, initConverter(converter, hostLla), hostVel, targetVel, host, target,
      "calculateClosingVelocity, unable to perform calculation: ", __LINE__))
    return 0.0;
  Vec3 los = target.position() - host.position();
  const double length = los.length();
  if (length > 0.0)
    los = los / length;
  else
    los.zero();
  return (host.velocity() - target.velocity()).dot(los);
}

// Length of the velocity difference, so it is never negative and says nothing about whether the
// two approach or separate.
double calculateVelocityDelta(const Vec3& hostLla, const Vec3& targetLla, EarthModelCalculations model,
  const CoordinateConverter* converter, const Vec3& hostVel, const Vec3& targetVel)
{
  Coordinate host;
  Coordinate target;
  if (!convertHostTarget(hostLla, targetLla, model, initConverter(converter, hostLla), hostVel, targetVel, host, target,
      "calculateVelocityDelta, unable to perform calculation: ", __LINE__))
    return 0.0;
  return (host.velocity() - target.velocity()).length();
}

double calculateRangeRate(const Vec3& hostLla, const Vec3& hostOri, const Vec3& targetLla, const Vec3& targetOri,
  EarthModelCalculations model, const CoordinateConverter* converter, const Vec3& hostVel, const Vec3& targetVel)
{
  // The same converter serves the conversion check and the bearing, so both use one origin.
  const CoordinateConverter* cc = initConverter(converter, hostLla);
  Coordinate host;
  Coordinate target;
  if (!convertHostTarget(hostLla, targetLla, model, cc, hostVel, targetVel, host, target,
      "calculateRangeRate, unable to perform calculation: ", __LINE__))
    return 0.0;
  // Each speed along its own yaw, projected on the true bearing from host to target
  double bearing = 0.0;
  calculateAbsAzEl(hostLla, targetLla, &bearing, nullptr, nullptr, model, cc);
  // Positive while the distance shrinks, the same sense as calculateClosingVelocity. Direction
  // comes from the yaw angles and only the speeds from the velocity vectors, so orientation and
  // velocity should describe the same motion.
  return hostVel.length() * std::cos(hostOri.yaw() - bearing) - targetVel.length() * std::cos(targetOri.yaw() - bearing);
}

double calculateBearingRate(const Vec3& hostLla, const Vec3& hostOri, const Vec3& targetLla, const Vec3& targetOri,
  EarthModelCalculations model, const CoordinateConverter* converter, const Vec3& hostVel, const Vec3& targetVel)
{
  const CoordinateConverter* cc = initConverter(converter, hostLla);
  Coordinate host;
  Coordinate target;
  if (!convertHostTarget(hostLla, targetLla, model, cc, hostVel, targetVel, host, target,
      "calculateBearingRate, unable to perform calculation: ", __LINE__))
    return 0.0;
  double bearing = 0.0;
  calculateAbsAzEl(hostLla, targetLla, &bearing, nullptr, nullptr, model, cc);
  const double ground = calculateGroundDist(hostLla, targetLla, model, cc);
  // On one ground point the bearing is undefined: no rate rather than an infinite one
  if (!(ground >= SAME_GROUND_POINT))
  {
    reportError("calculateBearingRate, unable to perform calculation: ", __LINE__);
    return 0.0;
  }
  const double hostSpeed = hostVel.length();
  const double targetSpeed = targetVel.length();
  const double dEast = targetSpeed * std::sin(targetOri.yaw()) - hostSpeed * std::sin(hostOri.yaw());
  const double dNorth = targetSpeed * std::cos(targetOri.yaw()) - hostSpeed * std::cos(hostOri.yaw());
  // Takes the part of the relative velocity across the line of sight and divides it by the
  // distance. With the host at rest and a target 1000 m due north moving east at 100 m/s, dEast is
  // 100 and the result 0.1 rad/s, positive for a clockwise turn of the bearing.
  const double rate = (dEast * std::cos(bearing) - dNorth * std::sin(bearing)) / ground;
  if (!std::isfinite(rate))
  {
    reportError("calculateBearingRate, unable to perform calculation: ", __LINE__);
    return 0.0;
  }
  return rate;
}

// Velocity comes out as east, north, up in the tangent frame at the current position. A time step
// under 1e-6 s in size, equal positions or a failed conversion all give zero velocity without a
// message.
void calculateVelFromGeodeticPos(const Vec3& currPos, const Vec3& prevPos, double deltaTime, Vec3& velVec)
{
  if (std::fabs(deltaTime) < 1e-6 || v3AreEqual(currPos, prevPos, 1e-9))
  {
    velVec.zero();
    return;
  }
  CoordinateConverter cc;
  cc.setReferenceOrigin(currPos);
  Coordinate curr;
  Coordinate prev;
  if (cc.convert(Coordinate(COORD_SYS_LLA, currPos), curr, COORD_SYS_XEAST) != 0 ||
    cc.convert(Coordinate(COORD_SYS_LLA, prevPos), prev, COORD_SYS_XEAST) != 0)
  {
    velVec.zero();
    return;
  }
  velVec = (curr.position() - prev.position()) * (1.0 / deltaTime);
}

// The outputs are heading, pitch and a roll of 0. The two arguments must be different objects;
// given the same one, the function returns and leaves it unchanged.
void calculateFlightPathAngles(const Vec3& velVec, Vec3& fpa)
{
  if (&velVec == &fpa)
    return;
  if (std::fabs(velVec.x()) < 1e-6 && std::fabs(velVec.y()) < 1e-6 && std::fabs(velVec.z()) < 1e-6)
  {
    fpa.zero();
    return;
  }
  // Arctangent alone gives headings down to -180 degrees; the fix brings them into one full turn
  // from 0, so due west becomes 270 instead of -90.
  const double heading = angFix(std::atan2(velVec.x(), velVec.y()), ANGLEEXTENTS_TWOPI);
  const double pitch = std::atan2(velVec.z(), std::hypot(velVec.x(), velVec.y()));
  fpa.set(heading, pitch, 0.0);
}

// Inverse of calculateFlightPathAngles, with the result in east-north-up order.
void calculateVelocity(double speed, double heading, double pitch, Vec3& velVec)
{
  const double cp = std::cos(pitch);
  velVec.set(speed * std::sin(heading) * cp, speed * std::cos(heading) * cp, speed * std::sin(pitch));
}

// Runs in three stages: the positions become an east-north-up velocity, that gives the flight path
// angles, and both are put into sysOut. Both outputs are written only when the answer is true.
bool calculateVelOriFromPos(const Vec3& currPos, const Vec3& prevPos, double deltaTime,
  CoordinateSystem sysIn, Vec3& velOut, Vec3& oriOut, const Vec3& refLla, CoordinateSystem sysOut)
{
  // Two positions with no time between them give no velocity
  if (deltaTime == 0.0 || !std::isfinite(deltaTime))
    return false;

  Vec3 vel;
  Coordinate prevGeo; // the previous position as geodetic, once known
  switch (sysIn)
  {
  case COORD_SYS_NED:
  {
    Vec3 curr;
    Vec3 prev;
    CoordinateConverter::swapNedEnu(currPos, curr);
    CoordinateConverter::swapNedEnu(prevPos, prev);
    vel = (curr - prev) * (1.0 / deltaTime);
    break;
  }
  case COORD_SYS_NWU:
  {
    Vec3 curr;
    Vec3 prev;
    CoordinateConverter::convertNwuToEnu(currPos, curr);
    CoordinateConverter::convertNwuToEnu(prevPos, prev);
    vel = (curr - prev) * (1.0 / deltaTime);
    break;
  }
  case COORD_SYS_ENU:
  case COORD_SYS_XEAST:
    vel = (currPos - prevPos) * (1.0 / deltaTime);
    break;
  case COORD_SYS_LLA:
    // Kept for earth-fixed output, which needs a geodetic point to attach the local velocity to.
    // Inputs in local frames leave prevGeo empty, and the output stage then derives it from
    // refLla.
    prevGeo = Coordinate(COORD_SYS_LLA, prevPos);
    calculateVelFromGeodeticPos(currPos, prevPos, deltaTime, vel);
    break;
  case COORD_SYS_ECEF:
  {
    Vec3 currGeo;
    if (CoordinateConverter::convertEcefToGeodetic(Coordinate(COORD_SYS_ECEF, prevPos), prevGeo) != 0 ||
      CoordinateConverter::convertEcefToGeodeticPos(currPos, currGeo) != 0)
      return false;
    calculateVelFromGeodeticPos(currGeo, prevGeo.position(), deltaTime, vel);
    break;
  }
  case COORD_SYS_ECI:
  case COORD_SYS_GTP:
    return false;
  default:
    break;
  }

  Vec3 fpa;
  calculateFlightPathAngles(vel, fpa);

  switch (sysOut)
  {
  case COORD_SYS_NED:
    CoordinateConverter::swapNedEnu(vel, velOut);
    // Axis order changes for the velocity alone; the angles are heading and pitch against north
    // and the horizon, whatever local frame the velocity is given in.
    oriOut = fpa;
    return true;
  case COORD_SYS_NWU:
    CoordinateConverter::convertEnuToNwu(vel, velOut);
    oriOut = fpa;
    return true;
  case COORD_SYS_ENU:
  case COORD_SYS_LLA:
  case COORD_SYS_XEAST:
    velOut = vel;
    oriOut = fpa;
    return true;
  case COORD_SYS_ECEF:
  {
    // An unset coordinate system marks that the input stage stored no geodetic position.
    if (prevGeo.coordinateSystem() == COORD_SYS_NONE)
    {
      CoordinateConverter cc;
      cc.setReferenceOrigin(refLla);
      if (cc.convert(Coordinate(sysIn, prevPos), prevGeo, COORD_SYS_LLA) != 0)
        return false;
    }
    // Orientation and velocity must be on the coordinate before the conversion, because it turns
    // them into earth-fixed axes together with the position.
    prevGeo.setOrientation(fpa);
    prevGeo.setVelocity(vel);
    Coordinate ecef;
    if (CoordinateConverter::convertGeodeticToEcef(prevGeo, ecef, LOCAL_LEVEL_FRAME_NED) != 0)
      return false;
    velOut = ecef.velocity();
    oriOut = ecef.orientation();
    return true;
  }
  default:
    return false;
  }
}

}
