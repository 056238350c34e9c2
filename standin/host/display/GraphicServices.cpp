// Animated lines (419) and circles (420) with their removal (411), the range
// tool (407, 408, 442) and entity calculations (443).
//
// Entity calculations, from the platform's point at the time asked (velocity
// east, north, up; orientation yaw, pitch, roll against north-east-down; no wind):
//   Mach number       speed over the speed of sound of the 1976 US Standard
//                     Atmosphere at the platform's altitude (up to 84 852 m)
//   angle of attack   atan2(w, u), sideslip asin(v / speed), total angle of attack
//                     acos(u / speed), with (u, v, w) the velocity in body axes
//   flight path angle atan2(up, horizontal speed); course atan2(east, north) in [0, 2 pi)
// Sun and moon values are not computed by the stand-in: it answers a failure.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "framework/data/PIDataRecords.h"
#include "framework/display/PIDisplayServices.h"
#include "framework/display/PIKorvidGraphics.h"
#include "standin/host/data/PointRetrieval.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
constexpr double kTwoPi = 6.283185307179586;

bool validLatLon(double lat, double lon)
{
  return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 1.5707963267948966;
}

bool allFinite(std::initializer_list<double> values)
{
  for (double v : values)
  {
    if (!std::isfinite(v))
      return false;
  }
  return true;
}

bool known(const PIData::PIPoint& p)
{
  return allFinite({p.x, p.y, p.z}) && p.x != PIData::PI_INVALID_DOUBLE && p.y != PIData::PI_INVALID_DOUBLE &&
         p.z != PIData::PI_INVALID_DOUBLE;
}

// The speed of sound (m/s) of the 1976 US Standard Atmosphere at a geometric
// altitude (m); false above 84 852 m geopotential, where the model's lower
// atmosphere ends, or below -5 km.
bool speedOfSound(double altitude, double& out)
{
  const double r0 = 6356766.0;
  const double h = r0 * altitude / (r0 + altitude);  // geopotential
  struct Layer
  {
    double base, temperature, lapse;  // m, K, K/m
  };
  static const Layer layers[] = {{0.0, 288.15, -0.0065},     {11000.0, 216.65, 0.0},   {20000.0, 216.65, 0.001},
                                 {32000.0, 228.65, 0.0028},  {47000.0, 270.65, 0.0},   {51000.0, 270.65, -0.0028},
                                 {71000.0, 214.65, -0.002}};
  if (!(h >= -5000.0 && h <= 84852.0))
    return false;
  const Layer* layer = &layers[0];
  for (const Layer& l : layers)
  {
    if (h >= l.base)
      layer = &l;
  }
  const double temperature = layer->temperature + layer->lapse * (h - layer->base);
  out = std::sqrt(1.4 * 287.05287 * temperature);
  return true;
}
}

void DisplayFamily::serveGraphics_(Host& host)
{
  // 419: doubles {6 positions, width, shifts, begin, end}, ints {2 stipples, 2 colours,
  // segments, depth}, pointers {&id}.
  serveCatchAll(host, PI_SERVICE_ANIMATED_LINE, [this](CatchAllArgs& a) {
    auto* id = static_cast<int*>(a.pointerAt(0));
    if (std::exchange(refuseNextLine_, false))
      return refuse_("createAnimatedLine", "refused for the test");
    if (id == nullptr || !a.hasDoubles(10) || !a.hasInts(6))
      return refuse_("createAnimatedLine", "needs ten values, six settings and the id slot");
    AnimatedLine l;
    l.latBegin = a.doubleAt(0), l.lonBegin = a.doubleAt(1), l.altBegin = a.doubleAt(2);
    l.latEnd = a.doubleAt(3), l.lonEnd = a.doubleAt(4), l.altEnd = a.doubleAt(5);
    l.lineWidth = a.doubleAt(6), l.shiftsPerSecond = a.doubleAt(7);
    l.beginTime = a.doubleAt(8), l.endTime = a.doubleAt(9);
    l.stipple1 = static_cast<unsigned int>(a.intAt(0)), l.stipple2 = static_cast<unsigned int>(a.intAt(1));
    l.color1 = static_cast<unsigned int>(a.intAt(2)), l.color2 = static_cast<unsigned int>(a.intAt(3));
    l.arcSegments = a.intAt(4), l.disableDepth = a.intAt(5) != 0;
    if (!validLatLon(l.latBegin, l.lonBegin) || !validLatLon(l.latEnd, l.lonEnd) ||
        !allFinite({l.altBegin, l.altEnd, l.shiftsPerSecond, l.beginTime, l.endTime}))
      return refuse_("createAnimatedLine", "needs finite ends with latitudes in [-pi/2, pi/2] and finite times");
    if (!(l.lineWidth > 0.0 && std::isfinite(l.lineWidth)) || l.arcSegments < 0)
      return refuse_("createAnimatedLine", "needs a positive width and a segment count not negative");
    *id = scene_.addLine(l);
  });

  // 420: doubles {lat, lon, alt, radius, width, begin, end}, ints {colour, depth}, pointers {&id}.
  serveCatchAll(host, PI_SERVICE_CIRCLE, [this](CatchAllArgs& a) {
    auto* id = static_cast<int*>(a.pointerAt(0));
    if (std::exchange(refuseNextCircle_, false))
      return refuse_("createCircle", "refused for the test");
    if (id == nullptr || !a.hasDoubles(7) || !a.hasInts(2))
      return refuse_("createCircle", "needs seven values, two settings and the id slot");
    Circle c;
    c.lat = a.doubleAt(0), c.lon = a.doubleAt(1), c.alt = a.doubleAt(2), c.radius = a.doubleAt(3);
    c.lineWidth = a.doubleAt(4), c.beginTime = a.doubleAt(5), c.endTime = a.doubleAt(6);
    c.color = static_cast<unsigned int>(a.intAt(0)), c.disableDepth = a.intAt(1) != 0;
    if (!validLatLon(c.lat, c.lon) || !allFinite({c.alt, c.beginTime, c.endTime}))
      return refuse_("createCircle", "needs a finite centre with latitude in [-pi/2, pi/2] and finite times");
    if (!(c.radius > 0.0 && std::isfinite(c.radius)) || !(c.lineWidth > 0.0 && std::isfinite(c.lineWidth)))
      return refuse_("createCircle", "needs a positive radius and width");
    *id = scene_.addCircle(c);
  });

  // 411: the address of the id is the record.
  host.serve(PI_SERVICE_REMOVE_ANIMATED_LINE, RecordKind::Bare,
             [this](ServiceRequest& r) -> void* {
               const auto* id = static_cast<const int*>(r.record);
               if (id == nullptr || !scene_.removeGraphic(*id))
                 refuse_("removeAnimatedLine", "unknown line or circle " + (id ? std::to_string(*id) : "(none)"));
               return nullptr;
             },
             kFamily);

  host.serve(PI_SERVICE_RANGE_REMOVE_ALL, RecordKind::Bare,
             [this](ServiceRequest&) -> void* {
               scene_.removeAllAssociations();
               return nullptr;
             },
             kFamily);

  // 408: pointers {&id1, &id2}, ints {flag, earthModel}.
  serveCatchAll(host, PI_SERVICE_RANGE_ASSOCIATION, [this](CatchAllArgs& a) {
    const EntityId first = idAt(a, 0), second = idAt(a, 1);
    if (!a.hasInts(2) || !entityExists_(first) || !entityExists_(second) || first == second)
      return refuse_("rangeAssociationOptions", "needs two different known entities, a flag and an earth model");
    scene_.setAssociation(RangeAssociation{first, second, a.intAt(0) != 0, a.intAt(1)});
  });

  serveCatchAll(host, PI_SERVICE_RANGE_CONFIGURATION, [this](CatchAllArgs& a) {
    switch (a.subOperation())
    {
    case PI_RANGE_CONFIG_LOAD:
    {
      // ints {0, answer, append}, strings {configuration, fileName}: the text when
      // there is one, else the file's.
      a.setInt(1, 1);
      if (!a.hasInts(3) || !a.hasStrings(2))
        return refuse_("loadRangeConfiguration", "needs the append flag, a text and a file name");
      std::string text = a.stringAt(0);
      std::string why;
      if (text.empty() && !readTextFile(a.stringAt(1), text, why))
        return refuse_("loadRangeConfiguration", a.stringAt(1).empty() ? "needs a text or a file" : why);
      files_.rangeConfiguration = a.intAt(2) != 0 ? files_.rangeConfiguration + text : text;
      a.setInt(1, 0);
      break;
    }
    case PI_RANGE_CONFIG_GET: writeAt(a, 0, files_.rangeConfiguration); break;
    default: refuse_("range configuration service", operationText(a));
    }
  });

  // 443: ints {0, answer, type}, doubles {time}, pointers {&id, &values}.
  serveCatchAll(host, PI_SERVICE_ENTITY_CALCULATION, [this](CatchAllArgs& a) {
    a.setInt(1, 1);
    auto* values = static_cast<std::vector<double>*>(a.pointerAt(1));
    if (a.subOperation() != PI_ENTITY_CALCULATE || !a.hasInts(3) || !a.hasDoubles(1) || values == nullptr)
      return refuse_("calculateEntityValue", "needs a kind, a time, an entity and a list");
    const int type = a.intAt(2);
    if (type < CALC_SUN_POSITION || type > CALC_COURSE)
      return refuse_("calculateEntityValue", "kind " + std::to_string(type) + " not in [0, 9]");
    if (type <= CALC_MOON_ILLUMINANCE)
      return refuse_("calculateEntityValue", "the stand-in does not compute sun and moon values");
    PIData::PIPlatformPoint p;
    if (!platformPointAt_(idAt(a, 0), a.doubleAt(0), p))
      return refuse_("calculateEntityValue", "entity " + std::to_string(idAt(a, 0)) + " has no point at that time");
    if (!known(p.velocity))
      return refuse_("calculateEntityValue", "the point has no velocity");
    const double vE = p.velocity.x, vN = p.velocity.y, vD = -p.velocity.z;
    const double speed = std::sqrt(vE * vE + vN * vN + vD * vD);
    double value = 0.0;
    switch (type)
    {
    case CALC_MACH_NUMBER:
    {
      double sound = 0.0;
      if (!speedOfSound(p.position.z, sound))
        return refuse_("calculateEntityValue", "altitude outside the standard atmosphere");
      value = speed / sound;
      break;
    }
    case CALC_FLIGHT_PATH_ANGLE: value = std::atan2(-vD, std::hypot(vE, vN)); break;
    case CALC_COURSE:
      value = std::atan2(vE, vN);
      if (value < 0.0)
        value += kTwoPi;
      break;
    default:
    {
      // Body axes: the velocity turned by yaw, pitch and roll from north-east-down.
      if (!known(p.orientation) || speed == 0.0)
        return refuse_("calculateEntityValue", "the point has no orientation or no speed");
      const double cy = std::cos(p.orientation.x), sy = std::sin(p.orientation.x);
      const double cp = std::cos(p.orientation.y), sp = std::sin(p.orientation.y);
      const double cr = std::cos(p.orientation.z), sr = std::sin(p.orientation.z);
      const double u = cp * cy * vN + cp * sy * vE - sp * vD;
      const double v = (sr * sp * cy - cr * sy) * vN + (sr * sp * sy + cr * cy) * vE + sr * cp * vD;
      const double w = (cr * sp * cy + sr * sy) * vN + (cr * sp * sy - sr * cy) * vE + cr * cp * vD;
      if (type == CALC_ANGLE_OF_ATTACK)
        value = std::atan2(w, u);
      else if (type == CALC_SIDESLIP)
        value = std::asin(std::max(-1.0, std::min(1.0, v / speed)));
      else
        value = std::acos(std::max(-1.0, std::min(1.0, u / speed)));
    }
    }
    values->assign(1, value);
    a.setInt(1, 0);
  });
}

bool DisplayFamily::platformPointAt_(EntityId id, double time, PIData::PIPlatformPoint& out) const
{
  const Scenario* s = scenario_();
  const Entity* e = s != nullptr ? s->entity(id) : nullptr;
  while (e != nullptr && e->kind() != EntityKind::Platform)
    e = s->entity(e->hostId());
  if (e == nullptr || !std::isfinite(time))
    return false;
  PIData::PICoordReferenceFrame lla;
  lla.coordSystem = PIData::PI_COORDSYS_LLA;
  const double at = time == -1.0 ? s->now() : time;
  std::string why;
  return retrievePointInFrame(e->as<PlatformData>()->points, PIData::PI_RETRIEVE_INTERPOLATE, at, s->now(),
                              e->attributes().interpolate, &lla, out, why) == FrameAnswer::Found;
}
}
