#include "standin/host/data/FrameConversion.h"

#include <cmath>
#include <optional>

#include "core/CoordinateConverter.h"
#include "core/GeoConstants.h"
#include "core/MagneticVariance.h"
#include "core/TimeStamp.h"
#include "standin/host/data/PointRetrieval.h"

namespace korvStandin
{
using namespace PIData;
using korvCore::Coordinate;
using korvCore::CoordinateConverter;
using korvCore::CoordinateSystem;
using korvCore::Vec3;

namespace
{
bool known(double v) { return v != PI_INVALID_DOUBLE && std::isfinite(v); }

bool isFlat(CoordinateSystem s)
{
  return s == korvCore::COORD_SYS_NED || s == korvCore::COORD_SYS_NWU || s == korvCore::COORD_SYS_ENU;
}

// Systems placed by an origin.
bool needsOrigin(CoordinateSystem s)
{
  return isFlat(s) || s == korvCore::COORD_SYS_XEAST || s == korvCore::COORD_SYS_GTP;
}

// Systems whose values are geodetic latitudes and longitudes, or are made from them.
bool isGeodetic(CoordinateSystem s) { return isFlat(s) || s == korvCore::COORD_SYS_LLA; }

// Systems with an altitude, and so a vertical datum.
bool hasDatum(CoordinateSystem s) { return s != korvCore::COORD_SYS_ECEF && s != korvCore::COORD_SYS_ECI; }

// "coordinate system 4 (ECEF)"
std::string systemName(int piSystem)
{
  const char* name = nullptr;
  switch (coordinateSystemOf(piSystem))
  {
  case korvCore::COORD_SYS_NED: name = "NED"; break;
  case korvCore::COORD_SYS_NWU: name = "NWU"; break;
  case korvCore::COORD_SYS_ENU: name = "ENU"; break;
  case korvCore::COORD_SYS_LLA: name = "LLA"; break;
  case korvCore::COORD_SYS_ECEF: name = "ECEF"; break;
  case korvCore::COORD_SYS_ECI: name = "ECI"; break;
  case korvCore::COORD_SYS_XEAST: name = "X-East"; break;
  case korvCore::COORD_SYS_GTP: name = "generic tangent plane"; break;
  default: break;
  }
  const std::string number = "coordinate system " + std::to_string(piSystem);
  return name == nullptr ? number : number + " (" + name + ")";
}

// The surface a frame's altitudes are measured from: its datum code and, for a
// user datum, the offset (metres above the ellipsoid). ECEF and ECI positions are
// geometric: they count as WGS-84.
struct Datum
{
  int code = PI_VERTDATUM_WGS84;
  double offset = 0.0;

  bool operator==(const Datum& o) const { return code == o.code && offset == o.offset; }
};

Datum datumOf(const PICoordReferenceFrame& f)
{
  if (!hasDatum(coordinateSystemOf(f.coordSystem)))
    return Datum{};
  return Datum{f.verticalDatum, f.verticalDatum == PI_VERTDATUM_USER ? f.userVertOffsetValue : 0.0};
}

// "2 (mean sea level)"
std::string datumName(int code)
{
  const char* name = code == PI_VERTDATUM_WGS84 ? "WGS-84" : code == PI_VERTDATUM_MSL ? "mean sea level" : "user";
  return std::to_string(code) + " (" + name + ")";
}

korvCore::VerticalDatum coreDatum(int code)
{
  return code == PI_VERTDATUM_USER ? korvCore::VERTDATUM_USER
                                   : code == PI_VERTDATUM_MSL ? korvCore::VERTDATUM_MSL : korvCore::VERTDATUM_WGS84;
}

// Moves altitudes between a frame's datum and the ellipsoid (WGS-84 or a user datum only).
class DatumShift
{
public:
  // The altitude `alt` against `d`, against the ellipsoid.
  double toEllipsoid(double alt, const Datum& d)
  {
    return convert_.convertVerticalDatum(Vec3(0.0, 0.0, alt), stamp_, korvCore::COORD_SYS_LLA, coreDatum(d.code),
                                         korvCore::VERTDATUM_WGS84, d.offset);
  }
  // The altitude `alt` against the ellipsoid, against `d`.
  double fromEllipsoid(double alt, const Datum& d)
  {
    return convert_.convertVerticalDatum(Vec3(0.0, 0.0, alt), stamp_, korvCore::COORD_SYS_LLA,
                                         korvCore::VERTDATUM_WGS84, coreDatum(d.code), d.offset);
  }

private:
  korvCore::MagneticDatumConvert convert_;
  korvCore::TimeStamp stamp_;  // altitudes do not depend on time
};

// Whether `f` can be used, as the frame named `role`; the reason when not.
bool checkFrame(const PICoordReferenceFrame& f, const char* role, std::string& why)
{
  const CoordinateSystem s = coordinateSystemOf(f.coordSystem);
  std::string problem;
  if (s == korvCore::COORD_SYS_NONE)
    problem = "names no coordinate system the converter knows";
  else if (needsOrigin(s) && (!known(f.originLla.x) || !known(f.originLla.y) || !known(f.originLla.z)))
    problem = "has no known origin";
  else if (needsOrigin(s) && std::fabs(f.originLla.x) > korvCore::HALF_PI)
    problem = "has its origin at latitude " + std::to_string(f.originLla.x) + " rad, not in [-pi/2, pi/2]";
  else if (s == korvCore::COORD_SYS_GTP && (!std::isfinite(f.tpXOffset) || !std::isfinite(f.tpYOffset) ||
                                            !std::isfinite(f.tpAngle)))
    problem = "has tangent-plane offsets or rotation that are not finite";
  else if (s == korvCore::COORD_SYS_ECI && !std::isfinite(f.referenceTimeEci))
    problem = "has an ECI reference time that is not finite";
  else if (hasDatum(s) && f.verticalDatum != PI_VERTDATUM_WGS84 && f.verticalDatum != PI_VERTDATUM_MSL &&
           f.verticalDatum != PI_VERTDATUM_USER)
    problem = "has vertical datum " + std::to_string(f.verticalDatum) + ", not one of 1, 2, 13";
  else if (hasDatum(s) && f.verticalDatum == PI_VERTDATUM_USER && !std::isfinite(f.userVertOffsetValue))
    problem = "has a user datum offset that is not finite";
  if (problem.empty())
    return true;
  why = std::string("the ") + role + " frame in " + systemName(f.coordSystem) + " " + problem;
  return false;
}

// A converter placed by `f`: its origin, its altitude raised by `originRaise`
// (metres), and its tangent plane.
CoordinateConverter converterFor(const PICoordReferenceFrame& f, double originRaise)
{
  CoordinateConverter c;
  if (needsOrigin(coordinateSystemOf(f.coordSystem)))
    c.setReferenceOrigin(f.originLla.x, f.originLla.y, f.originLla.z + originRaise);
  if (coordinateSystemOf(f.coordSystem) == korvCore::COORD_SYS_GTP)
    c.setTangentPlaneOffsets(f.tpXOffset, f.tpYOffset, f.tpAngle);
  return c;
}

// Whether a converter placed by `f` can serve a flat-earth system.
bool usable(const CoordinateConverter& c, const PICoordReferenceFrame& f, const char* role, std::string& why)
{
  if (isFlat(coordinateSystemOf(f.coordSystem)) && c.referenceOriginState() == 2)
  {
    why = std::string("the ") + role + " frame in " + systemName(f.coordSystem) +
          " is flat earth about an origin at a pole";
    return false;
  }
  return true;
}

// Inside the evolute of the WGS-84 ellipsoid (an astroid reaching a*e^2 along the
// equator and b*e'^2 along the axis) more than one normal of the ellipsoid passes
// through a point: its geodetic latitude and altitude are not unique.
bool insideEvolute(const Vec3& ecef)
{
  const double c2 = korvCore::WGS_A * korvCore::WGS_A - korvCore::WGS_B * korvCore::WGS_B;
  const double p = std::hypot(ecef[0], ecef[1]);
  return std::cbrt(std::pow(p * korvCore::WGS_A / c2, 2.0)) +
             std::cbrt(std::pow(std::fabs(ecef[2]) * korvCore::WGS_B / c2, 2.0)) <
         1.0;
}

const char* const kInsideEvolute =
    "the point lies within about 43 km of the earth's centre, where it has no unique latitude and altitude";

// Whether the local parts of `a` and `b` agree, so one converter serves both.
bool sharePlacement(const PICoordReferenceFrame& a, const PICoordReferenceFrame& b)
{
  const CoordinateSystem sa = coordinateSystemOf(a.coordSystem);
  const CoordinateSystem sb = coordinateSystemOf(b.coordSystem);
  const bool origins = !needsOrigin(sa) || !needsOrigin(sb) ||
                       (a.originLla.x == b.originLla.x && a.originLla.y == b.originLla.y &&
                        a.originLla.z == b.originLla.z);
  const bool planes = sa != korvCore::COORD_SYS_GTP || sb != korvCore::COORD_SYS_GTP ||
                      (a.tpXOffset == b.tpXOffset && a.tpYOffset == b.tpYOffset && a.tpAngle == b.tpAngle);
  const bool eci = sa != korvCore::COORD_SYS_ECI || sb != korvCore::COORD_SYS_ECI ||
                   a.referenceTimeEci == b.referenceTimeEci;
  return origins && planes && eci;
}

// Seconds into the earth's rotation of a point of frame `f` at scenario time `time`.
double elapsedEci(const PICoordReferenceFrame& f, double time)
{
  return coordinateSystemOf(f.coordSystem) == korvCore::COORD_SYS_ECI ? time - f.referenceTimeEci : 0.0;
}

std::string cannot(const PICoordReferenceFrame& from, const PICoordReferenceFrame& to)
{
  return "korvCore's converter could not convert the point from " + systemName(from.coordSystem) + " to " +
         systemName(to.coordSystem);
}

// The converter on its own, when `from` and `to` are placed alike and share their datum.
bool convertDirectly(const Coordinate& in, const PICoordReferenceFrame& from, const PICoordReferenceFrame& to,
                     double time, Coordinate& out, std::string& why)
{
  const CoordinateSystem sa = coordinateSystemOf(from.coordSystem);
  const CoordinateSystem sb = coordinateSystemOf(to.coordSystem);
  // The placement of whichever frame needs one (both alike when both do).
  CoordinateConverter c;
  if (needsOrigin(sa))
    c.setReferenceOrigin(from.originLla.x, from.originLla.y, from.originLla.z);
  else if (needsOrigin(sb))
    c.setReferenceOrigin(to.originLla.x, to.originLla.y, to.originLla.z);
  if (sa == korvCore::COORD_SYS_GTP || sb == korvCore::COORD_SYS_GTP)
  {
    const PICoordReferenceFrame& plane = sa == korvCore::COORD_SYS_GTP ? from : to;
    c.setTangentPlaneOffsets(plane.tpXOffset, plane.tpYOffset, plane.tpAngle);
  }
  if (!usable(c, from, "stored", why) || !usable(c, to, "requested", why))
    return false;

  Coordinate state(in);
  state.setCoordinateSystem(sa);
  state.setElapsedEciTime(sa == korvCore::COORD_SYS_ECI ? elapsedEci(from, time) : elapsedEci(to, time));
  if (isGeodetic(sb) && !isGeodetic(sa))
  {
    Coordinate ecef;
    if (c.convert(Coordinate(sa, state.position(), state.elapsedEciTime()), ecef, korvCore::COORD_SYS_ECEF) != 0)
    {
      why = cannot(from, to);
      return false;
    }
    if (insideEvolute(ecef.position()))
    {
      why = kInsideEvolute;
      return false;
    }
  }
  Coordinate result;
  if (c.convert(state, result, sb) != 0)
  {
    why = cannot(from, to);
    return false;
  }
  out = result;
  return true;
}

// Through ECEF: `from`'s converter to ECEF, `to`'s from there, altitudes moved
// between the datums on the way when they differ.
bool convertThroughEcef(const Coordinate& in, const PICoordReferenceFrame& from, const PICoordReferenceFrame& to,
                        double time, Coordinate& out, std::string& why)
{
  const CoordinateSystem sa = coordinateSystemOf(from.coordSystem);
  const CoordinateSystem sb = coordinateSystemOf(to.coordSystem);
  const Datum da = datumOf(from);
  const Datum db = datumOf(to);
  const bool datumChange = !(da == db);
  if (datumChange && (da.code == PI_VERTDATUM_MSL || db.code == PI_VERTDATUM_MSL))
  {
    why = "the vertical datum changes from " + datumName(da.code) + " to " + datumName(db.code) +
          "; mean sea level needs a geoid model, which the stand-in does not have";
    return false;
  }
  std::optional<DatumShift> shift;
  if (datumChange)
    shift.emplace();
  // A local frame's origin altitude is against its datum: raising the origin to
  // the ellipsoid carries the whole frame with it.
  const double raiseA = shift ? shift->toEllipsoid(0.0, da) : 0.0;
  const double raiseB = shift ? shift->toEllipsoid(0.0, db) : 0.0;

  const CoordinateConverter ca = converterFor(from, raiseA);
  const CoordinateConverter cb = converterFor(to, raiseB);
  if (!usable(ca, from, "stored", why) || !usable(cb, to, "requested", why))
    return false;

  Coordinate state(in);
  state.setCoordinateSystem(sa);
  state.setElapsedEciTime(elapsedEci(from, time));
  if (shift && sa == korvCore::COORD_SYS_LLA)
  {
    const Vec3& p = state.position();
    state.setPosition(p[0], p[1], shift->toEllipsoid(p[2], da));
  }
  Coordinate ecef;
  if (ca.convert(state, ecef, korvCore::COORD_SYS_ECEF) != 0)
  {
    why = cannot(from, to);
    return false;
  }
  if (isGeodetic(sb) && insideEvolute(ecef.position()))
  {
    why = kInsideEvolute;
    return false;
  }
  ecef.setElapsedEciTime(elapsedEci(to, time));
  Coordinate result;
  if (cb.convert(ecef, result, sb) != 0)
  {
    why = cannot(from, to);
    return false;
  }
  if (shift && sb == korvCore::COORD_SYS_LLA)
  {
    const Vec3& p = result.position();
    result.setPosition(p[0], p[1], shift->fromEllipsoid(p[2], db));
  }
  out = result;
  return true;
}

// Whether the three components are all known, all unknown, or mixed.
enum class Presence
{
  Known,
  Unknown,
  Partial
};

Presence presenceOf(const PIPoint& p)
{
  const int n = int(known(p.x)) + int(known(p.y)) + int(known(p.z));
  return n == 3 ? Presence::Known : (n == 0 && p.x == PI_INVALID_DOUBLE && p.y == PI_INVALID_DOUBLE &&
                                     p.z == PI_INVALID_DOUBLE)
                                        ? Presence::Unknown
                                        : Presence::Partial;
}

Vec3 vec(const PIPoint& p) { return Vec3(p.x, p.y, p.z); }
PIPoint point(const Vec3& v) { return PIPoint{v[0], v[1], v[2]}; }
}

korvCore::CoordinateSystem coordinateSystemOf(int piSystem)
{
  switch (piSystem)
  {
  case PI_COORDSYS_NED: return korvCore::COORD_SYS_NED;
  case PI_COORDSYS_NWU: return korvCore::COORD_SYS_NWU;
  case PI_COORDSYS_ENU: return korvCore::COORD_SYS_ENU;
  case PI_COORDSYS_LLA: return korvCore::COORD_SYS_LLA;
  case PI_COORDSYS_ECEF: return korvCore::COORD_SYS_ECEF;
  case PI_COORDSYS_XEAST: return korvCore::COORD_SYS_XEAST;
  case PI_COORDSYS_GTP: return korvCore::COORD_SYS_GTP;
  case PI_COORDSYS_ECI: return korvCore::COORD_SYS_ECI;
  default: return korvCore::COORD_SYS_NONE;
  }
}

bool convertBetweenFrames(const Coordinate& in, const PICoordReferenceFrame& from, const PICoordReferenceFrame& to,
                          double time, Coordinate& out, std::string& why)
{
  if (!checkFrame(from, "stored", why) || !checkFrame(to, "requested", why))
    return false;
  const bool eci = coordinateSystemOf(from.coordSystem) == korvCore::COORD_SYS_ECI ||
                   coordinateSystemOf(to.coordSystem) == korvCore::COORD_SYS_ECI;
  if (eci && !std::isfinite(time))
  {
    why = "an ECI conversion needs a finite time";
    return false;
  }
  const Vec3& p = in.position();
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
  {
    why = "the point has no finite position";
    return false;
  }
  if (datumOf(from) == datumOf(to) && sharePlacement(from, to))
    return convertDirectly(in, from, to, time, out, why);
  return convertThroughEcef(in, from, to, time, out, why);
}

bool convertPoint(const PIPlatformPoint& p, const PICoordReferenceFrame& to, PIPlatformPoint& out, std::string& why)
{
  if (presenceOf(p.position) != Presence::Known)
  {
    why = "the point has no known position";
    return false;
  }
  const Presence orientation = presenceOf(p.orientation);
  const Presence velocity = presenceOf(p.velocity);
  if (orientation == Presence::Partial || velocity == Presence::Partial)
  {
    why = std::string("the point's ") + (orientation == Presence::Partial ? "orientation" : "velocity") +
          " is only partly known";
    return false;
  }
  Coordinate state(coordinateSystemOf(p.frame.coordSystem), vec(p.position));
  if (orientation == Presence::Known)
    state.setOrientation(vec(p.orientation));
  if (velocity == Presence::Known)
    state.setVelocity(vec(p.velocity));
  Coordinate converted;
  if (!convertBetweenFrames(state, p.frame, to, p.time, converted, why))
    return false;
  PIPlatformPoint result = p;
  result.position = point(converted.position());
  result.orientation = converted.hasOrientation() ? point(converted.orientation()) : PI_INVALID_POINT;
  result.velocity = converted.hasVelocity() ? point(converted.velocity()) : PI_INVALID_POINT;
  result.frame = to;
  out = result;
  return true;
}

bool pointInFrame(const PIPlatformPoint& p, const PICoordReferenceFrame& to, PIPlatformPoint& out, std::string& why)
{
  if (sameFrame(p.frame, to))
  {
    out = p;
    return true;
  }
  return convertPoint(p, to, out, why);
}
}
