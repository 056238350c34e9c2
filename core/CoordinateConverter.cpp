/*
 * Converts positions, orientations, velocities and accelerations between geodetic, earth-centred,
 * flat-earth and tangent-plane systems. convert() is the entry: it strips or adds the generic
 * tangent-plane offset and leaves the rest to convertLocal_(), which picks a direct conversion or
 * chains two through ECEF. Flat-earth and X-East work needs a reference origin first, because
 * calculateReferenceRadius_() derives the radii, matrices and ECEF origin that those conversions
 * share. The geodetic, ECEF and ECI conversions use none of that state. Conversions return 0 on
 * success and 1 on failure, and carry the elapsed ECI time along unchanged.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include "standin/notify/korvNotify.h"
#include "core/Angle.h"
#include "core/Math.h"
#include "core/CoordinateConverter.h"

namespace korvCore
{

namespace
{
  /// Latitude within this many radians of a pole makes the flat-earth frames degenerate
  constexpr double POLE_THRESHOLD = 1e-5;

  /// Reports a failed conversion: the text, the reporting line, end of line (severity 2)
  void reportFailure(const char* text, int line)
  {
    // The line number arrives as an argument because __LINE__ expands where it is written; used in
    // here it would name this helper instead of the check that failed.
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      korvNotify::notify(korvNotify::NOTIFY_ERROR) << text << line << std::endl;
  }

  /// Reports a read of an unset reference value (severity 3)
  void reportUnset(const char* text)
  {
    // A warning alone: the accessors that call this go on to return whatever value is stored.
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN))
      korvNotify::notify(korvNotify::NOTIFY_WARN) << text << std::endl;
  }

  bool isFlat(CoordinateSystem s)
  {
    // These three systems share one linear mapping from latitude and longitude and differ just in
    // the order and signs of their axes.
    return s == COORD_SYS_NED || s == COORD_SYS_NWU || s == COORD_SYS_ENU;
  }

  /// Brings a vector given on the axes of frame to east, north, up
  void frameToEnu(LocalLevelFrame frame, Vec3& v)
  {
    // Passing v as both source and target works because the swaps read all three components before
    // writing. A frame that is neither NED nor NWU is taken as east, north, up and left alone.
    if (frame == LOCAL_LEVEL_FRAME_NED)
      CoordinateConverter::swapNedEnu(v, v);
    else if (frame == LOCAL_LEVEL_FRAME_NWU)
      CoordinateConverter::convertNwuToEnu(v, v);
  }

  /// Brings an east, north, up vector to the axes of frame
  void enuToFrame(LocalLevelFrame frame, Vec3& v)
  {
    // Exact reverse of frameToEnu(): the NED swap undoes itself, while NWU needs the opposite
    // function of the pair.
    if (frame == LOCAL_LEVEL_FRAME_NED)
      CoordinateConverter::swapNedEnu(v, v);
    else if (frame == LOCAL_LEVEL_FRAME_NWU)
      CoordinateConverter::convertEnuToNwu(v, v);
  }

  /// Euler angles of DCM(euler) * m
  Vec3 rotateOrientation(const Vec3& euler, const double m[][3])
  {
    // Works on matrices because yaw, pitch and roll cannot simply be added when the reference axes
    // turn. The rows of m are the axes of the present reference frame written in the new one, so
    // the product refers the same attitude to the new frame.
    double dcm[3][3];
    double product[3][3];
    d3EulertoDCM(euler, dcm);
    d3MMmult(dcm, m, product);
    Vec3 result;
    d3DCMtoEuler(product, result);
    return result;
  }

  /// Euler angles of DCM(euler) * transpose(m)
  Vec3 rotateOrientationT(const Vec3& euler, const double m[][3])
  {
    // For a rotation matrix the transpose is the inverse, so this undoes rotateOrientation() with
    // the same m. The angles may come back in another equivalent form, since they are extracted
    // afresh from the product.
    double dcm[3][3];
    double product[3][3];
    d3EulertoDCM(euler, dcm);
    d3MMTmult(dcm, m, product);
    Vec3 result;
    d3DCMtoEuler(product, result);
    return result;
  }

  /// m * v as a value
  Vec3 mult(const double m[][3], const Vec3& v)
  {
    Vec3 out;
    d3Mv3Mult(m, v, out);
    return out;
  }

  /// transpose(m) * v as a value
  Vec3 multT(const double m[][3], const Vec3& v)
  {
    // Turns a vector back from the row axes of m to the axes those rows are written in, without
    // having to store a second matrix.
    Vec3 out;
    d3MTv3Mult(m, v, out);
    return out;
  }

  /// in without its orientation
  Coordinate withoutOrientation(const Coordinate& in)
  {
    // Rebuilt from a cleared state instead of copied, because no setter can lower the orientation
    // flag once it is up.
    Coordinate c;
    c.clear(in.coordinateSystem(), in.elapsedEciTime());
    c.setPosition(in.position());
    if (in.hasVelocity())
      c.setVelocity(in.velocity());
    if (in.hasAcceleration())
      c.setAcceleration(in.acceleration());
    return c;
  }

  /// out = the parts of src, tagged with system
  void copyStep(const Coordinate& src, Coordinate& out, CoordinateSystem system)
  {
    // Clears out before reading the rest of src, so the two must be different objects; with one
    // object the vectors and flags would be gone before they are copied.
    out.clear(system, src.elapsedEciTime());
    out.setPosition(src.position());
    if (src.hasVelocity())
      out.setVelocity(src.velocity());
    if (src.hasAcceleration())
      out.setAcceleration(src.acceleration());
    if (src.hasOrientation())
      out.setOrientation(src.orientation());
  }
}

// ---------------------------------------------------------------------------------------------
// Object and reference origin

CoordinateConverter::CoordinateConverter()
  : referenceOrigin_(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0.0)
{
  // Not read before an origin is set; kept defined all the same
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      localToEarth_[i][j] = earthToTangentPlane_[i][j] = (i == j) ? 1.0 : 0.0;
}

// Memberwise copying takes the origin together with the radii and matrices derived from it, so a
// copy can convert at once.
CoordinateConverter::CoordinateConverter(const CoordinateConverter& other) = default;
CoordinateConverter& CoordinateConverter::operator=(const CoordinateConverter& other) = default;
CoordinateConverter::~CoordinateConverter() = default;

void CoordinateConverter::setReferenceOrigin(double lat, double lon, double alt)
{
  calculateReferenceRadius_(lat, lon, alt);
}

void CoordinateConverter::setReferenceOrigin(const Vec3& lla)
{
  calculateReferenceRadius_(lla[0], lla[1], lla[2]);
}

void CoordinateConverter::setReferenceOriginDegrees(double latDeg, double lonDeg, double alt)
{
  // Only latitude and longitude are scaled; the altitude is in metres already.
  calculateReferenceRadius_(latDeg * DEG2RAD, lonDeg * DEG2RAD, alt);
}

void CoordinateConverter::setReferenceOriginDegrees(const Vec3& llaDeg)
{
  calculateReferenceRadius_(llaDeg[0] * DEG2RAD, llaDeg[1] * DEG2RAD, llaDeg[2]);
}

void CoordinateConverter::calculateReferenceRadius_(double lat, double lon, double alt)
{
  // Normalising comes before the comparison below, so equal places given with different angles can
  // still be recognised as the same origin.
  const double phi = angFix(lat, ANGLEEXTENTS_HALFPI);
  const double lambda = angFix(lon, ANGLEEXTENTS_PI);
  // An unchanged origin keeps the derived values and costs no trigonometry, so setting it
  // repeatedly is cheap. The state test makes sure that the first call does the work.
  if (originState_ != 0 && phi == referenceOrigin_[0] && lambda == referenceOrigin_[1] && alt == referenceOrigin_[2])
    return;

  referenceOrigin_.set(phi, lambda, alt);

  const double sinPhi = std::sin(phi);
  // latRadius_ and lonRadius_ are metres per radian of latitude and longitude on the ellipsoid
  // surface; the origin's altitude does not enter. At the equator sinPhi is 0 and c is 1, so
  // lonRadius_ equals WGS_A; towards a pole cos(phi) takes it to 0.
  const double c = 1.0 - WGS_E2 * sinPhi * sinPhi;
  const double n = WGS_A / std::sqrt(c);
  latRadius_ = WGS_ESQC * n / c;
  lonRadius_ = n * std::cos(phi);

  // State 0 means no origin, 1 a usable one, 2 one too close to a pole for flat-earth work.
  // Latitude 89.9999 degrees is about 1.7e-6 rad from the pole and gives 2; 89.999 degrees is
  // about 1.7e-5 rad away and gives 1. X-East conversions test for state 0 alone and accept 2.
  originState_ = (std::fabs(std::fabs(phi) - HALF_PI) < POLE_THRESHOLD) ? 2 : 1;

  // Here the threshold is compared with a length in metres. It prevents a division by zero at the
  // pole, where lonRadius_ all but vanishes.
  invLatRadius_ = (std::fabs(latRadius_) < POLE_THRESHOLD) ? LARGE_INVERSE_RADIUS : 1.0 / latRadius_;
  invLonRadius_ = (std::fabs(lonRadius_) < POLE_THRESHOLD) ? LARGE_INVERSE_RADIUS : 1.0 / lonRadius_;

  // The frames and the ECEF origin are built from the normalised origin, so that they sit at
  // the position the converter reports as its origin also when the latitude given lay beyond a pole
  setLocalToEarthMatrix(phi, lambda, LOCAL_LEVEL_FRAME_NED, localToEarth_);

  const double cosPhi = std::cos(phi);
  const double sinLambda = std::sin(lambda);
  const double cosLambda = std::cos(lambda);
  // The rows are the east, north and up axes at the origin in ECEF coordinates. localToEarth_
  // holds north, east, down rows for the same place: positions, velocities and accelerations use
  // this matrix, orientations use that one, because Euler angles refer to north-east-down.
  earthToTangentPlane_[0][0] = -sinLambda;
  earthToTangentPlane_[0][1] = cosLambda;
  earthToTangentPlane_[0][2] = 0.0;
  earthToTangentPlane_[1][0] = -sinPhi * cosLambda;
  earthToTangentPlane_[1][1] = -sinPhi * sinLambda;
  earthToTangentPlane_[1][2] = cosPhi;
  earthToTangentPlane_[2][0] = cosPhi * cosLambda;
  earthToTangentPlane_[2][1] = cosPhi * sinLambda;
  earthToTangentPlane_[2][2] = sinPhi;

  // Includes the origin's altitude, so the X-East plane passes through the origin itself and not
  // through the ellipsoid below it. It reads referenceOrigin_, which therefore has to be set
  // beforehand.
  convertGeodeticPosToEcef(referenceOrigin_, originEcef_, WGS_A, WGS_E2);
}

double CoordinateConverter::referenceLat() const
{
  // Without an origin this returns the infinity stored by the constructor, after the warning.
  if (originState_ == 0)
    reportUnset("CoordinateConverter reference latitude has not been set");
  return referenceOrigin_[0];
}

double CoordinateConverter::referenceLon() const
{
  if (originState_ == 0)
    reportUnset("CoordinateConverter reference longitude has not been set");
  return referenceOrigin_[1];
}

double CoordinateConverter::referenceAlt() const
{
  // Unlike latitude and longitude, the altitude starts as 0.0, so an unset one looks like a real
  // value and just the warning tells the difference.
  if (originState_ == 0)
    reportUnset("CoordinateConverter reference altitude has not been set");
  return referenceOrigin_[2];
}

const Vec3& CoordinateConverter::referenceOrigin() const
{
  if (originState_ == 0)
    reportUnset("CoordinateConverter reference origin has not been set");
  // Returns a reference to the member: a later setReferenceOrigin() changes what the caller sees
  // through it. Copy the value to keep it.
  return referenceOrigin_;
}

double CoordinateConverter::latRadius() const
{
  if (originState_ == 0)
    reportUnset("CoordinateConverter latitude radius has not been set");
  return latRadius_;
}

double CoordinateConverter::lonRadius() const
{
  if (originState_ == 0)
    reportUnset("CoordinateConverter longitude radius has not been set");
  return lonRadius_;
}

void CoordinateConverter::setTangentPlaneOffsets(double xOffset, double yOffset, double rotation)
{
  // Offsets are metres along the X-East axes, taken before the rotation. They do not depend on the
  // origin and stay as they are when it changes.
  tangentPlaneOffsetX_ = xOffset;
  tangentPlaneOffsetY_ = yOffset;
  setTangentPlaneRotation(rotation);
}

void CoordinateConverter::setTangentPlaneRotation(double rotation)
{
  // The angle and its cached sine and cosine must change together: positions and velocities use
  // the cached pair, while yaw uses the angle.
  tangentPlaneRotation_ = rotation;
  cosTangentPlaneRotation_ = std::cos(rotation);
  sinTangentPlaneRotation_ = std::sin(rotation);
}

// ---------------------------------------------------------------------------------------------
// Geodetic, ECEF and ECI

void CoordinateConverter::setLocalToEarthMatrix(double lat, double lon, LocalLevelFrame frame, double m[][3])
{
  // Each row of m is one local axis in ECEF coordinates, so m * v takes an ECEF vector to the
  // local axes and the transpose takes it back. At latitude 0, longitude 0, north is (0,0,1), east
  // (0,1,0) and up (1,0,0), so the NED rows are (0,0,1), (0,1,0), (-1,0,0).
  const double sLat = std::sin(lat), cLat = std::cos(lat);
  const double sLon = std::sin(lon), cLon = std::cos(lon);
  const double north[3] = { -sLat * cLon, -sLat * sLon, cLat };
  const double east[3] = { -sLon, cLon, 0.0 };
  const double up[3] = { cLat * cLon, cLat * sLon, sLat };
  for (int i = 0; i < 3; ++i)
  {
    switch (frame)
    {
    case LOCAL_LEVEL_FRAME_NED:
      m[0][i] = north[i];
      m[1][i] = east[i];
      m[2][i] = -up[i];
      break;
    case LOCAL_LEVEL_FRAME_NWU:
      m[0][i] = north[i];
      m[1][i] = -east[i];
      m[2][i] = up[i];
      break;
    // East, north, up; any frame value other than the two above ends here as well.
    default:
      m[0][i] = east[i];
      m[1][i] = north[i];
      m[2][i] = up[i];
      break;
    }
  }
}

void CoordinateConverter::convertGeodeticPosToEcef(const Vec3& lla, Vec3& ecef, double semiMajorAxis, double eccentricitySquared)
{
  const double sLat = std::sin(lla[0]), cLat = std::cos(lla[0]);
  const double sLon = std::sin(lla[1]), cLon = std::cos(lla[1]);
  const double h = lla[2];
  // n is the distance from the surface to the polar axis along the ellipsoid's normal. The factor
  // on n in the z term accounts for the flattening. At latitude, longitude and altitude 0, n
  // equals semiMajorAxis and the result is (semiMajorAxis, 0, 0).
  const double n = semiMajorAxis / std::sqrt(1.0 - eccentricitySquared * sLat * sLat);
  ecef.set((n + h) * cLat * cLon, (n + h) * cLat * sLon, (n * (1.0 - eccentricitySquared) + h) * sLat);
}

int CoordinateConverter::convertEcefToGeodeticPos(const Vec3& ecef, Vec3& lla)
{
  // One object for input and output is refused and left unchanged.
  if (&ecef == &lla)
    return 1;

  const double x = ecef[0], y = ecef[1], z = ecef[2];
  // Longitude first; x != 0 also holds for NaN
  if (x != 0.0)
    lla[1] = std::atan2(y, x);
  else if (y > 0.0)
    lla[1] = HALF_PI;
  else if (y < 0.0)
    lla[1] = -HALF_PI;
  else
  {
    // On the polar axis
    lla[1] = 0.0;
    // The closed form below cannot serve here: with x and y both 0, P, G and F are 0, so D is 0
    // and it would report failure. On the axis the altitude is simply |z| - WGS_B. The earth's
    // centre has no defined latitude and is given the north pole's, with altitude -WGS_B.
    if (z > 0.0)
    {
      lla[0] = HALF_PI;
      lla[2] = z - WGS_B;
    }
    else if (z < 0.0)
    {
      lla[0] = -HALF_PI;
      lla[2] = -z - WGS_B;
    }
    else
    {
      lla[0] = HALF_PI;
      lla[2] = -WGS_B;
    }
    return 0;
  }

  // Closed form: a starting estimate of the latitude improved by one correction step
  const double absZ = std::fabs(z);
  // p is the distance from the polar axis. The solution uses |z|, as the ellipsoid is symmetric
  // about the equator, and puts the sign back on the latitude at the end. With z = 0, the terms Z,
  // B and S are 0, so the latitude is 0 and the altitude reduces to p - WGS_B / WGS_BA.
  const double p = std::sqrt(x * x + y * y);
  const double P = p / WGS_A;
  const double Z = absZ * WGS_BA / WGS_A;
  const double G = WGS_ESQC * P;
  const double A = std::sqrt(Z * Z + G * G);
  const double A3 = A * A * A;
  const double F = P * A3 - WGS_E2 * G * G * G;
  const double B = WGS_EP2 * Z * G * G * ((Z * P - G * Z) * A - WGS_E2 * Z * G);
  const double D = F * F - G * B;
  // D becomes the divisor K below. The longitude has been written by now, so on this return lla is
  // partly changed; convertEcefToGeodetic() passes a local vector and keeps its own output
  // untouched.
  if (D == 0.0)
    return 1;
  const double S = (Z * A3 + WGS_E2 * Z * Z * Z) * F - B * Z;
  const double K = WGS_BA * D;
  const double signZ = (z > 0.0) ? 1.0 : ((z < 0.0) ? -1.0 : 0.0);
  // S / K is the tangent of the latitude. Using S and K directly in the altitude saves computing
  // its sine and cosine.
  lla[0] = std::atan(S / K) * signZ;
  lla[2] = (p * K + absZ * S - WGS_B * std::sqrt(D * D + S * S)) / std::sqrt(S * S + K * K);
  return 0;
}

int CoordinateConverter::convertEcefToGeodetic(const Coordinate& in, Coordinate& out, LocalLevelFrame frame)
{
  // Passing one object twice returns 1 silently, whereas the failures below also write a message.
  if (&in == &out)
    return 1;
  if (in.coordinateSystem() != COORD_SYS_ECEF)
  {
    reportFailure("convertEcefToGeodetic, invalid coordinate system: ", __LINE__);
    return 1;
  }

  Vec3 lla;
  if (convertEcefToGeodeticPos(in.position(), lla) != 0)
  {
    reportFailure("convertEcefToGeodetic, no geodetic position for the ECEF position: ", __LINE__);
    return 1;
  }

  // The answer is assembled in a local and assigned at the end, so a failed call leaves out as it
  // was and a successful one replaces all its parts and flags.
  Coordinate result;
  result.clear(COORD_SYS_LLA, in.elapsedEciTime());
  result.setPosition(lla);
  // A state with just a position skips the matrix and its trigonometry.
  if (in.hasOrientation() || in.hasVelocity() || in.hasAcceleration())
  {
    double l[3][3];
    // Local axes are those at the converted point, not at the reference origin, so this conversion
    // needs no origin.
    setLocalToEarthMatrix(lla[0], lla[1], frame, l);
    if (in.hasOrientation())
      result.setOrientation(rotateOrientationT(in.orientation(), l));
    if (in.hasVelocity())
    {
      // Geodetic velocities are stored east, north, up whatever frame is asked for, so the turn to
      // the frame's axes is followed by one to ENU. The choice of frame therefore shows in the
      // orientation and not in velocity or acceleration.
      Vec3 v = mult(l, in.velocity());
      frameToEnu(frame, v);
      result.setVelocity(v);
    }
    if (in.hasAcceleration())
    {
      Vec3 a = mult(l, in.acceleration());
      frameToEnu(frame, a);
      result.setAcceleration(a);
    }
  }
  out = result;
  return 0;
}

int CoordinateConverter::convertGeodeticToEcef(const Coordinate& in, Coordinate& out, LocalLevelFrame frame)
{
  if (&in == &out)
    return 1;
  if (in.coordinateSystem() != COORD_SYS_LLA)
  {
    reportFailure("convertGeodeticToEcef, invalid coordinate system: ", __LINE__);
    return 1;
  }

  Coordinate result;
  result.clear(COORD_SYS_ECEF, in.elapsedEciTime());
  Vec3 ecef;
  convertGeodeticPosToEcef(in.position(), ecef, WGS_A, WGS_E2);
  result.setPosition(ecef);
  if (in.hasOrientation() || in.hasVelocity() || in.hasAcceleration())
  {
    double l[3][3];
    // The local axes come from the input's own latitude and longitude.
    setLocalToEarthMatrix(in.lat(), in.lon(), frame, l);
    if (in.hasOrientation())
      result.setOrientation(rotateOrientation(in.orientation(), l));
    if (in.hasVelocity())
    {
      // Goes from ENU to the frame's axes, which the rows of l expect, then to ECEF. At latitude
      // and longitude 0 with the NED frame, 1 m/s east is (1,0,0), becomes (0,1,0) in NED and
      // selects the east row, giving (0,1,0) in ECEF.
      Vec3 v = in.velocity();
      enuToFrame(frame, v);
      result.setVelocity(multT(l, v));
    }
    if (in.hasAcceleration())
    {
      Vec3 a = in.acceleration();
      enuToFrame(frame, a);
      result.setAcceleration(multT(l, a));
    }
  }
  out = result;
  return 0;
}

void CoordinateConverter::convertEcefToGeodeticVel(const Vec3& lla, const Vec3& ecefVel, Vec3& velOut, LocalLevelFrame frame)
{
  double l[3][3];
  setLocalToEarthMatrix(lla[0], lla[1], frame, l);
  // The result is held in a local until the end, so ecefVel and velOut may be the same vector.
  Vec3 v = mult(l, ecefVel);
  frameToEnu(frame, v);
  velOut = v;
}

void CoordinateConverter::convertEcefToGeodeticAccel(const Vec3& lla, const Vec3& ecefAcc, Vec3& accOut, LocalLevelFrame frame)
{
  // Acceleration is turned like a velocity; no terms are added for the local axes moving with the
  // point.
  convertEcefToGeodeticVel(lla, ecefAcc, accOut, frame);
}

void CoordinateConverter::convertEcefToGeodeticOri(const Vec3& lla, const Vec3& ecefOri, Vec3& oriOut, LocalLevelFrame frame)
{
  double l[3][3];
  setLocalToEarthMatrix(lla[0], lla[1], frame, l);
  // No ENU step follows here, because the angles are relative to the axes of frame themselves.
  oriOut = rotateOrientationT(ecefOri, l);
}

void CoordinateConverter::convertGeodeticOriToEcef(const Vec3& lla, const Vec3& localOri, Vec3& oriOut, LocalLevelFrame frame)
{
  double l[3][3];
  setLocalToEarthMatrix(lla[0], lla[1], frame, l);
  oriOut = rotateOrientation(localOri, l);
}

int CoordinateConverter::convertEciToEcef(const Coordinate& in, Coordinate& out)
{
  if (&in == &out)
    return 1;
  if (in.coordinateSystem() != COORD_SYS_ECI)
  {
    reportFailure("convertEciToEcef, invalid coordinate system: ", __LINE__);
    return 1;
  }
  // Both directions share one routine, and the target system decides which way the earth turns in
  // it.
  return convertEciEcef_(in, out, COORD_SYS_ECEF);
}

int CoordinateConverter::convertEcefToEci(const Coordinate& in, Coordinate& out)
{
  if (&in == &out)
    return 1;
  if (in.coordinateSystem() != COORD_SYS_ECEF)
  {
    reportFailure("convertEcefToEci, invalid coordinate system: ", __LINE__);
    return 1;
  }
  return convertEciEcef_(in, out, COORD_SYS_ECI);
}

int CoordinateConverter::convertEciEcef_(const Coordinate& in, Coordinate& out, CoordinateSystem target)
{
  const double t = in.elapsedEciTime();
  // The sign of w carries the direction through all formulas below: positive to ECI, negative to
  // ECEF. For a quarter turn to ECI, c is 0 and s is 1, so (1,0) becomes (0,1); on the way back s
  // is -1 and (0,1) becomes (1,0).
  const double w = (target == COORD_SYS_ECEF) ? -EARTH_ROTATION_RATE : EARTH_ROTATION_RATE;
  const double theta = angFix(w * t, ANGLEEXTENTS_TWOPI);
  // Angle 0 gets an exact identity, so positions pass through unaltered at elapsed time 0.
  const double c = (theta == 0.0) ? 1.0 : std::cos(theta);
  const double s = (theta == 0.0) ? 0.0 : std::sin(theta);

  const Vec3& p = in.position();
  Coordinate result;
  result.clear(target, t);
  result.setPosition(p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2]);

  if (in.hasOrientation())
  {
    // The transpose of the rotation applied to the position: it leads from the target axes to the
    // source axes, which is the order rotateOrientation() needs.
    const double r[3][3] = { { c, s, 0.0 }, { -s, c, 0.0 }, { 0.0, 0.0, 1.0 } };
    result.setOrientation(rotateOrientation(in.orientation(), r));
  }
  if (in.hasVelocity())
  {
    // Add (to ECI) or remove (to ECEF) the velocity of the turning frame, then rotate
    const Vec3& v = in.velocity();
    // Uses the position on the source axes, so it has to happen before the rotation. A point at
    // rest on the equator at (WGS_A, 0, 0) gets k = w * WGS_A at time 0, about 465 m/s eastward in
    // ECI.
    const double g = v[0] - w * p[1];
    const double k = v[1] + w * p[0];
    result.setVelocity(g * c - k * s, g * s + k * c, v[2]);

    // Coriolis and centripetal terms; they need the velocity
    if (in.hasAcceleration())
    {
      const Vec3& a = in.acceleration();
      // The term with w * w keeps its sign in both directions, while the one with 2.0 * w follows
      // the direction. A state that has an acceleration but no velocity comes out without the
      // acceleration.
      const double o = a[0] - 2.0 * w * v[1] - w * w * p[0];
      const double m = a[1] + 2.0 * w * v[0] - w * w * p[1];
      result.setAcceleration(o * c - m * s, o * s + m * c, a[2]);
    }
  }
  out = result;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Axis swaps among the flat-earth systems

void CoordinateConverter::swapNedEnu(const Vec3& in, Vec3& out)
{
  // Components are read before out is written, so in and out may be one vector, as frameToEnu()
  // and the flat-earth conversions require. The swap is its own inverse: (1,2,3) gives (2,1,-3)
  // and then (1,2,3) again.
  const double a = in[0], b = in[1], c = in[2];
  out.set(b, a, -c);
}

void CoordinateConverter::swapNedNwu(const Vec3& in, Vec3& out)
{
  // Also its own inverse: (1,2,3) gives (1,-2,-3) and back.
  const double a = in[0], b = in[1], c = in[2];
  out.set(a, -b, -c);
}

void CoordinateConverter::convertEnuToNwu(const Vec3& in, Vec3& out)
{
  // Not its own inverse: (1,2,3) becomes (2,-1,3), and convertNwuToEnu() is needed to return.
  const double a = in[0], b = in[1], c = in[2];
  out.set(b, -a, c);
}

void CoordinateConverter::convertNwuToEnu(const Vec3& in, Vec3& out)
{
  const double a = in[0], b = in[1], c = in[2];
  out.set(-b, a, c);
}

namespace
{
  /// Maps position, velocity and acceleration of in by swap into out (system target); orientation copied
  void swapState(const Coordinate& in, Coordinate& out, CoordinateSystem target, void (*swap)(const Vec3&, Vec3&))
  {
    // Orientation is copied unchanged because the flat-earth systems all state it against
    // north-east-down axes, whatever the axes of their positions.
    Coordinate result;
    result.clear(target, in.elapsedEciTime());
    Vec3 v;
    swap(in.position(), v);
    result.setPosition(v);
    if (in.hasVelocity())
    {
      swap(in.velocity(), v);
      result.setVelocity(v);
    }
    if (in.hasAcceleration())
    {
      swap(in.acceleration(), v);
      result.setAcceleration(v);
    }
    if (in.hasOrientation())
      result.setOrientation(in.orientation());
    out = result;
  }
}

int CoordinateConverter::swapNedEnu(const Coordinate& in, Coordinate& out)
{
  if (&in == &out)
    return 1;
  // The input's tag decides the direction, so one function serves both; any system outside the
  // pair is refused.
  CoordinateSystem target;
  if (in.coordinateSystem() == COORD_SYS_NED)
    target = COORD_SYS_ENU;
  else if (in.coordinateSystem() == COORD_SYS_ENU)
    target = COORD_SYS_NED;
  else
  {
    reportFailure("swapNedEnu, invalid coordinate system: ", __LINE__);
    return 1;
  }
  // The parameter type of swapState() selects the overload that takes vectors, not this function.
  swapState(in, out, target, &CoordinateConverter::swapNedEnu);
  return 0;
}

int CoordinateConverter::swapNedNwu(const Coordinate& in, Coordinate& out)
{
  if (&in == &out)
    return 1;
  CoordinateSystem target;
  if (in.coordinateSystem() == COORD_SYS_NED)
    target = COORD_SYS_NWU;
  else if (in.coordinateSystem() == COORD_SYS_NWU)
    target = COORD_SYS_NED;
  else
  {
    reportFailure("swapNedNwu, invalid coordinate system: ", __LINE__);
    return 1;
  }
  swapState(in, out, target, &CoordinateConverter::swapNedNwu);
  return 0;
}

int CoordinateConverter::convertEnuToNwu(const Coordinate& in, Coordinate& out)
{
  if (&in == &out)
    return 1;
  // This conversion runs one way, so unlike the swaps above it accepts a single input system.
  if (in.coordinateSystem() != COORD_SYS_ENU)
  {
    reportFailure("convertEnuToNwu, invalid coordinate system: ", __LINE__);
    return 1;
  }
  swapState(in, out, COORD_SYS_NWU, &CoordinateConverter::convertEnuToNwu);
  return 0;
}

int CoordinateConverter::convertNwuToEnu(const Coordinate& in, Coordinate& out)
{
  if (&in == &out)
    return 1;
  if (in.coordinateSystem() != COORD_SYS_NWU)
  {
    reportFailure("convertNwuToEnu, invalid coordinate system: ", __LINE__);
    return 1;
  }
  swapState(in, out, COORD_SYS_ENU, &CoordinateConverter::convertNwuToEnu);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Tangent plane (X-East) and generic tangent plane

void CoordinateConverter::applyTPOffsetRotate_(Coordinate& coord) const
{
  // Shifts first, then turns. With offset (10, 0) and a rotation of a quarter turn, the point (12,
  // 0) becomes (2, 0) and then (0, 2). The system tag is left to the caller.
  const double c = cosTangentPlaneRotation_;
  const double s = sinTangentPlaneRotation_;
  // p refers into coord, so it must not be read for the old position once setPosition() has run.
  const Vec3& p = coord.position();
  const double x = p[0] - tangentPlaneOffsetX_;
  const double y = p[1] - tangentPlaneOffsetY_;
  coord.setPosition(c * x - s * y, s * x + c * y, p[2]);
  if (coord.hasOrientation())
  {
    const Vec3& o = coord.orientation();
    // Yaw grows clockwise from north while the rotation turns vectors counter-clockwise, hence the
    // subtraction. Pitch and roll stay, as the turn is about the vertical axis.
    coord.setOrientation(angFix(o[0] - tangentPlaneRotation_, ANGLEEXTENTS_TWOPI), o[1], o[2]);
  }
  if (coord.hasVelocity())
  {
    const Vec3& v = coord.velocity();
    coord.setVelocity(c * v[0] - s * v[1], s * v[0] + c * v[1], v[2]);
  }
  if (coord.hasAcceleration())
  {
    const Vec3& a = coord.acceleration();
    coord.setAcceleration(c * a[0] - s * a[1], s * a[0] + c * a[1], a[2]);
  }
}

void CoordinateConverter::reverseTPOffsetRotate_(Coordinate& coord) const
{
  const double c = cosTangentPlaneRotation_;
  const double s = sinTangentPlaneRotation_;
  const Vec3& p = coord.position();
  // Undoes applyTPOffsetRotate_() in reverse order, turning back before adding the offset: (0, 2)
  // from the example there becomes (2, 0) and then (12, 0). Exchanging the two steps would rotate
  // the offset as well.
  coord.setPosition(c * p[0] + s * p[1] + tangentPlaneOffsetX_, -s * p[0] + c * p[1] + tangentPlaneOffsetY_, p[2]);
  if (coord.hasOrientation())
  {
    const Vec3& o = coord.orientation();
    coord.setOrientation(angFix(o[0] + tangentPlaneRotation_, ANGLEEXTENTS_TWOPI), o[1], o[2]);
  }
  if (coord.hasVelocity())
  {
    const Vec3& v = coord.velocity();
    coord.setVelocity(c * v[0] + s * v[1], -s * v[0] + c * v[1], v[2]);
  }
  if (coord.hasAcceleration())
  {
    const Vec3& a = coord.acceleration();
    coord.setAcceleration(c * a[0] + s * a[1], -s * a[0] + c * a[1], a[2]);
  }
}

int CoordinateConverter::convertXEastToEcef_(const Coordinate& in, Coordinate& out) const
{
  if (&in == &out)
    return 1;
  if (originState_ == 0)
  {
    reportFailure("convertXEastToEcef, reference origin not set: ", __LINE__);
    return 1;
  }
  if (in.coordinateSystem() != COORD_SYS_XEAST)
  {
    reportFailure("convertXEastToEcef, input system is not XEAST: ", __LINE__);
    return 1;
  }
  Coordinate result;
  result.clear(COORD_SYS_ECEF, in.elapsedEciTime());
  // Turns to ECEF axes, then moves from the origin to the earth's centre. Velocity and
  // acceleration below are free vectors and are turned only.
  result.setPosition(multT(earthToTangentPlane_, in.position()) + originEcef_);
  if (in.hasVelocity())
    result.setVelocity(multT(earthToTangentPlane_, in.velocity()));
  if (in.hasAcceleration())
    result.setAcceleration(multT(earthToTangentPlane_, in.acceleration()));
  // The angles are relative to north-east-down at the origin, so localToEarth_ is used here and
  // not the east-north-up matrix.
  if (in.hasOrientation())
    result.setOrientation(rotateOrientation(in.orientation(), localToEarth_));
  out = result;
  return 0;
}

int CoordinateConverter::convertEcefToXEast_(const Coordinate& in, Coordinate& out) const
{
  if (&in == &out)
    return 1;
  if (originState_ == 0)
  {
    reportFailure("convertEcefToXEast, reference origin not set: ", __LINE__);
    return 1;
  }
  if (in.coordinateSystem() != COORD_SYS_ECEF)
  {
    reportFailure("convertEcefToXEast, input system is not ECEF: ", __LINE__);
    return 1;
  }
  Coordinate result;
  result.clear(COORD_SYS_XEAST, in.elapsedEciTime());
  // The origin is subtracted before turning, as originEcef_ is given on ECEF axes.
  result.setPosition(mult(earthToTangentPlane_, in.position() - originEcef_));
  if (in.hasVelocity())
    result.setVelocity(mult(earthToTangentPlane_, in.velocity()));
  if (in.hasAcceleration())
    result.setAcceleration(mult(earthToTangentPlane_, in.acceleration()));
  if (in.hasOrientation())
    result.setOrientation(rotateOrientationT(in.orientation(), localToEarth_));
  out = result;
  return 0;
}

int CoordinateConverter::convertXEastToGeodetic_(const Coordinate& in, Coordinate& out) const
{
  if (&in == &out)
    return 1;
  if (originState_ == 0)
  {
    reportFailure("convertXEastToGeodetic, reference origin not set: ", __LINE__);
    return 1;
  }
  if (in.coordinateSystem() != COORD_SYS_XEAST)
  {
    reportFailure("convertXEastToGeodetic, input system is not XEAST: ", __LINE__);
    return 1;
  }
  // The orientation means the same Euler angles in X-East and LLA: it bypasses the ECEF leg
  Coordinate ecef;
  // The second call runs only when the first has filled ecef. withoutOrientation() yields a
  // separate object, so the stages cannot collide with in or out.
  if (convertXEastToEcef_(withoutOrientation(in), ecef) != 0 || convertEcefToGeodetic(ecef, out, LOCAL_LEVEL_FRAME_NED) != 0)
    return 1;
  // Has to come last, because the conversion above replaced out as a whole, flags included.
  if (in.hasOrientation())
    out.setOrientation(in.orientation());
  return 0;
}

int CoordinateConverter::convertGeodeticToXEast_(const Coordinate& in, Coordinate& out) const
{
  if (&in == &out)
    return 1;
  if (originState_ == 0)
  {
    reportFailure("convertGeodeticToXEast, reference origin not set: ", __LINE__);
    return 1;
  }
  if (in.coordinateSystem() != COORD_SYS_LLA)
  {
    reportFailure("convertGeodeticToXEast, input system is not LLA: ", __LINE__);
    return 1;
  }
  Coordinate ecef;
  if (convertGeodeticToEcef(withoutOrientation(in), ecef, LOCAL_LEVEL_FRAME_NED) != 0 || convertEcefToXEast_(ecef, out) != 0)
    return 1;
  // Added after the conversion for the same reason: until here out carries no orientation.
  if (in.hasOrientation())
    out.setOrientation(in.orientation());
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Flat earth

int CoordinateConverter::convertGeodeticToFlat_(const Coordinate& in, Coordinate& out, CoordinateSystem target) const
{
  if (&in == &out)
    return 1;
  if (originState_ == 0)
  {
    reportFailure("convertGeodeticToFlat, reference origin not set: ", __LINE__);
    return 1;
  }
  if (in.coordinateSystem() != COORD_SYS_LLA)
  {
    reportFailure("convertGeodeticToFlat, input system is not LLA: ", __LINE__);
    return 1;
  }
  if (!isFlat(target))
  {
    reportFailure("convertGeodeticToFlat, invalid local coordinate system: ", __LINE__);
    return 1;
  }
  // Near a pole the metres per radian of longitude approach 0, and east offsets lose their
  // meaning.
  if (originState_ == 2)
  {
    reportFailure("convertGeodeticToFlat, degenerate reference origin at/near pole: ", __LINE__);
    return 1;
  }

  Coordinate result;
  result.clear(target, in.elapsedEciTime());
  if (in.hasOrientation())
    result.setOrientation(in.orientation());

  // Differences are normalised as angles. Without that, an origin at 179.9 degrees and a point at
  // -179.9 degrees would differ by -359.8 degrees, nearly a full circle, instead of 0.2.
  const double dLat = angFix(in.lat() - referenceOrigin_[0], ANGLEEXTENTS_HALFPI);
  const double dLon = angFix(in.lon() - referenceOrigin_[1], ANGLEEXTENTS_PI);
  const double dAlt = in.alt() - referenceOrigin_[2];
  // Metres are radius times radians, with the scale fixed at the origin: 0.001 rad of latitude is
  // roughly 6.3 to 6.4 km. The mapping is linear, so its error grows with the distance from the
  // origin.
  const double north = latRadius_ * dLat;
  const double east = lonRadius_ * dLon;

  // Stays null for an ENU target, since geodetic velocity and acceleration are east, north, up
  // already.
  void (*fromEnu)(const Vec3&, Vec3&) = nullptr;
  switch (target)
  {
  case COORD_SYS_NED:
    result.setPosition(north, east, -dAlt);
    fromEnu = &CoordinateConverter::swapNedEnu;
    break;
  case COORD_SYS_NWU:
    result.setPosition(north, -east, dAlt);
    fromEnu = &CoordinateConverter::convertEnuToNwu;
    break;
  default:
    result.setPosition(east, north, dAlt);
    break;
  }
  Vec3 v;
  if (in.hasVelocity())
  {
    v = in.velocity();
    if (fromEnu)
      fromEnu(v, v);
    result.setVelocity(v);
  }
  if (in.hasAcceleration())
  {
    v = in.acceleration();
    if (fromEnu)
      fromEnu(v, v);
    result.setAcceleration(v);
  }
  out = result;
  return 0;
}

int CoordinateConverter::convertFlatToGeodetic_(const Coordinate& in, Coordinate& out) const
{
  if (&in == &out)
    return 1;
  if (originState_ == 0)
  {
    reportFailure("convertFlatToGeodetic, reference origin not set: ", __LINE__);
    return 1;
  }
  if (!isFlat(in.coordinateSystem()))
  {
    reportFailure("convertFlatToGeodetic, invalid local coordinate system: ", __LINE__);
    return 1;
  }
  if (originState_ == 2)
  {
    reportFailure("convertFlatToGeodetic, degenerate reference origin at/near pole: ", __LINE__);
    return 1;
  }

  Coordinate result;
  result.clear(COORD_SYS_LLA, in.elapsedEciTime());
  if (in.hasOrientation())
    result.setOrientation(in.orientation());

  // Inverse of convertGeodeticToFlat_(): the stored inverse radii turn metres into radians, which
  // are added to the origin.
  const Vec3& p = in.position();
  const Vec3& o = referenceOrigin_;
  void (*toEnu)(const Vec3&, Vec3&) = nullptr;
  switch (in.coordinateSystem())
  {
  case COORD_SYS_NED:
    result.setPosition(o[0] + invLatRadius_ * p[0], o[1] + invLonRadius_ * p[1], o[2] - p[2]);
    // The same swap serves both directions here because it is its own inverse; NWU below needs the
    // opposite function to the one used on the way in.
    toEnu = &CoordinateConverter::swapNedEnu;
    break;
  case COORD_SYS_NWU:
    result.setPosition(o[0] + invLatRadius_ * p[0], o[1] - invLonRadius_ * p[1], o[2] + p[2]);
    toEnu = &CoordinateConverter::convertNwuToEnu;
    break;
  default:
    // North is the second ENU component, so p[1] feeds the latitude: (100, 200, 5) moves 200 m in
    // latitude and 100 m in longitude.
    result.setPosition(o[0] + invLatRadius_ * p[1], o[1] + invLonRadius_ * p[0], o[2] + p[2]);
    break;
  }
  Vec3 v;
  if (in.hasVelocity())
  {
    v = in.velocity();
    if (toEnu)
      toEnu(v, v);
    result.setVelocity(v);
  }
  if (in.hasAcceleration())
  {
    v = in.acceleration();
    if (toEnu)
      toEnu(v, v);
    result.setAcceleration(v);
  }
  out = result;
  return 0;
}

int CoordinateConverter::convertEcefToFlat_(const Coordinate& in, Coordinate& out, CoordinateSystem target) const
{
  if (originState_ == 0)
  {
    reportFailure("convertEcefToFlat, reference origin not set: ", __LINE__);
    return 1;
  }
  if (in.coordinateSystem() != COORD_SYS_ECEF)
  {
    reportFailure("convertEcefToFlat, input system is not ECEF: ", __LINE__);
    return 1;
  }
  if (!isFlat(target))
  {
    reportFailure("convertEcefToFlat, invalid local coordinate system: ", __LINE__);
    return 1;
  }
  // Checked before the geodetic step, so a polar origin is reported under this function's name and
  // no work is wasted.
  if (originState_ == 2)
  {
    reportFailure("convertEcefToFlat, degenerate reference origin at/near pole: ", __LINE__);
    return 1;
  }
  Coordinate lla;
  // NED is the frame to ask for, as the flat-earth step copies the angles unchanged and flat-earth
  // states hold them against north-east-down.
  if (convertEcefToGeodetic(in, lla, LOCAL_LEVEL_FRAME_NED) != 0)
    return 1;
  return convertGeodeticToFlat_(lla, out, target);
}

int CoordinateConverter::convertFlatToEcef_(const Coordinate& in, Coordinate& out) const
{
  if (originState_ == 0)
  {
    reportFailure("convertFlatToEcef, reference origin not set: ", __LINE__);
    return 1;
  }
  if (!isFlat(in.coordinateSystem()))
  {
    reportFailure("convertFlatToEcef, invalid local coordinate system: ", __LINE__);
    return 1;
  }
  if (originState_ == 2)
  {
    reportFailure("convertFlatToEcef, degenerate reference origin at/near pole: ", __LINE__);
    return 1;
  }
  Coordinate lla;
  // The intermediate state lives in a local, so out is written by the last step alone.
  if (convertFlatToGeodetic_(in, lla) != 0)
    return 1;
  return convertGeodeticToEcef(lla, out, LOCAL_LEVEL_FRAME_NED);
}

// ---------------------------------------------------------------------------------------------
// Dispatcher

int CoordinateConverter::convert(const Coordinate& in, Coordinate& out, CoordinateSystem to) const
{
  if (&in == &out)
    return 1;
  const CoordinateSystem from = in.coordinateSystem();
  // Equal systems give a plain copy that needs no origin, also for COORD_SYS_NONE.
  if (from == to)
  {
    out = in;
    return 0;
  }

  if (from == COORD_SYS_GTP)
  {
    // Relies on the enum order: NED is the lowest convertible system and X-East the last one
    // before the generic plane. COORD_SYS_NONE falls outside and is refused.
    if (to < COORD_SYS_NED || to > COORD_SYS_XEAST)
      return 1;
    // The undoing works in place and in is const, so it runs on a copy. Changing the tag alters no
    // numbers; the call after it does.
    Coordinate xEast(in);
    xEast.setCoordinateSystem(COORD_SYS_XEAST);
    reverseTPOffsetRotate_(xEast);
    if (to == COORD_SYS_XEAST)
    {
      copyStep(xEast, out, COORD_SYS_XEAST);
      return 0;
    }
    return convertLocal_(xEast, out, to);
  }

  if (to == COORD_SYS_GTP)
  {
    if (from < COORD_SYS_NED || from > COORD_SYS_XEAST)
      return 1;
    // Between X-East and the generic plane only offsets and rotation matter, so this branch works
    // without a reference origin.
    if (from == COORD_SYS_XEAST)
      copyStep(in, out, COORD_SYS_XEAST);
    else if (convertLocal_(in, out, COORD_SYS_XEAST) != 0)
      return 1;
    // out holds an X-East state at this point and is finished in place.
    out.setCoordinateSystem(COORD_SYS_GTP);
    applyTPOffsetRotate_(out);
    return 0;
  }

  return convertLocal_(in, out, to);
}

int CoordinateConverter::convertLocal_(const Coordinate& in, Coordinate& out, CoordinateSystem to) const
{
  const CoordinateSystem from = in.coordinateSystem();
  // Holds the ECEF state of the two-step routes and is read only after the first step has returned
  // 0.
  Coordinate tmp;

  if (isFlat(from))
  {
    if (isFlat(to))
    {
      // The order of these tests matters. The two ENU/NWU cases must go first; otherwise the NWU
      // test would send them to swapNedNwu(), which refuses ENU. After them, a pair containing NWU
      // can only be NED with NWU, and the rest is NED with ENU. None of these needs an origin.
      if (from == COORD_SYS_ENU && to == COORD_SYS_NWU)
        return convertEnuToNwu(in, out);
      if (from == COORD_SYS_NWU && to == COORD_SYS_ENU)
        return convertNwuToEnu(in, out);
      if (from == COORD_SYS_NWU || to == COORD_SYS_NWU)
        return swapNedNwu(in, out);
      return swapNedEnu(in, out);
    }
    switch (to)
    {
    case COORD_SYS_LLA:
      return convertFlatToGeodetic_(in, out);
    case COORD_SYS_ECEF:
      return convertFlatToEcef_(in, out);
    case COORD_SYS_ECI:
      return (convertFlatToEcef_(in, tmp) != 0) ? 1 : convertEcefToEci(tmp, out);
    case COORD_SYS_XEAST:
      // Through ECEF the angles are restated against the axes at the origin, whereas the LLA to
      // X-East route copies them. Swapping one route for the other would change the orientation.
      return (convertFlatToEcef_(in, tmp) != 0) ? 1 : convertEcefToXEast_(tmp, out);
    default:
      return 1;
    }
  }

  switch (from)
  {
  case COORD_SYS_LLA:
    if (isFlat(to))
      return convertGeodeticToFlat_(in, out, to);
    switch (to)
    {
    case COORD_SYS_ECEF:
      return convertGeodeticToEcef(in, out, LOCAL_LEVEL_FRAME_NED);
    case COORD_SYS_ECI:
      // The elapsed time that the ECI step depends on comes from in, since the first step copies
      // it into tmp.
      return (convertGeodeticToEcef(in, tmp, LOCAL_LEVEL_FRAME_NED) != 0) ? 1 : convertEcefToEci(tmp, out);
    case COORD_SYS_XEAST:
      return convertGeodeticToXEast_(in, out);
    default:
      return 1;
    }

  case COORD_SYS_ECEF:
    if (isFlat(to))
      return convertEcefToFlat_(in, out, to);
    switch (to)
    {
    case COORD_SYS_LLA:
      return convertEcefToGeodetic(in, out, LOCAL_LEVEL_FRAME_NED);
    case COORD_SYS_ECI:
      return convertEcefToEci(in, out);
    case COORD_SYS_XEAST:
      return convertEcefToXEast_(in, out);
    default:
      return 1;
    }

  case COORD_SYS_ECI:
    if (to == COORD_SYS_ECEF)
      return convertEciToEcef(in, out);
    // Unsupported targets are turned away before any conversion is done.
    if (!isFlat(to) && to != COORD_SYS_LLA && to != COORD_SYS_XEAST)
      return 1;
    if (convertEciToEcef(in, tmp) != 0)
      return 1;
    // From here tmp is in ECEF, and the remaining targets are the ones let through by the check
    // above.
    if (isFlat(to))
      return convertEcefToFlat_(tmp, out, to);
    if (to == COORD_SYS_LLA)
      return convertEcefToGeodetic(tmp, out, LOCAL_LEVEL_FRAME_NED);
    return convertEcefToXEast_(tmp, out);

  case COORD_SYS_XEAST:
    // X-East has no direct way to the flat systems: the state goes to ECEF and from there through
    // geodetic coordinates.
    if (isFlat(to))
      return (convertXEastToEcef_(in, tmp) != 0) ? 1 : convertEcefToFlat_(tmp, out, to);
    switch (to)
    {
    case COORD_SYS_LLA:
      return convertXEastToGeodetic_(in, out);
    case COORD_SYS_ECEF:
      return convertXEastToEcef_(in, out);
    case COORD_SYS_ECI:
      return (convertXEastToEcef_(in, tmp) != 0) ? 1 : convertEcefToEci(tmp, out);
    default:
      return 1;
    }

  // Reached for COORD_SYS_NONE and values outside the enum; the result is 1 without a message.
  default:
    return 1;
  }
}

}
