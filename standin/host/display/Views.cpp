/*
 * Turns cameras into eye positions and screen projections, and keeps named views with their text
 * form. A camera is a centre seen from a range along an azimuth and elevation; frameOf makes an
 * eye and three axes in ECEF of it. Projection to the screen and back share that frame and the
 * same half-field tangents, so a change to either must keep the two in step. Views are written one
 * per line and read back under range checks, and a load takes effect as a whole or not at all.
 */
#include "standin/host/display/Views.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "core/CoordinateConverter.h"
#include "core/GeoConstants.h"
#include "core/NumberText.h"
#include "core/Vec3.h"
#include "standin/host/common_view/TextFiles.h"

namespace korvStandin
{
using korvCore::Vec3;

namespace
{
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
// Starts with '#', so load passes over it as a comment and does not check it.
const char* const kViewHeader = "# korvid-standin views 1";
// How many numbers follow the keyword and the name; it must agree with the list in line and with
// the indices read in load.
constexpr std::size_t kViewNumbers = 9;

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 cross(const Vec3& a, const Vec3& b)
{
  return Vec3(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}

Vec3 toEcef(const GeoPosition& p)
{
  Vec3 ecef;
  korvCore::CoordinateConverter::convertGeodeticPosToEcef(Vec3(p.latitude, p.longitude, p.altitude), ecef);
  return ecef;
}

GeoPosition toGeodetic(const Vec3& ecef)
{
  Vec3 lla;
  korvCore::CoordinateConverter::convertEcefToGeodeticPos(ecef, lla);
  return GeoPosition{lla[0], lla[1], lla[2]};
}

// East, north and up at a position, in ECEF.
struct LocalAxes
{
  Vec3 east, north, up;
};

// Angles are in radians. At latitude 0 and longitude 0, east is (0, 1, 0), north (0, 0, 1) and up
// (1, 0, 0).
LocalAxes axesAt(const GeoPosition& p)
{
  const double sLat = std::sin(p.latitude), cLat = std::cos(p.latitude);
  const double sLon = std::sin(p.longitude), cLon = std::cos(p.longitude);
  return LocalAxes{Vec3(-sLon, cLon, 0.0), Vec3(-sLat * cLon, -sLat * sLon, cLat),
                   Vec3(cLat * cLon, cLat * sLon, sLat)};
}

Vec3 fromLocal(const LocalAxes& a, double e, double n, double u) { return a.east * e + a.north * n + a.up * u; }

// The camera's frame in ECEF: where the eye is, where it looks, right and up on
// the screen.
struct CameraFrame
{
  Vec3 eye, forward, right, up;
};

// Azimuth turns from north towards east, and elevation is that of the line of sight: 0 looks
// level, -pi/2 straight down. Right has no upward part and does not depend on elevation, so the
// frame still holds when looking straight down; with azimuth 0, north is then up on the screen.
CameraFrame frameOf(const Camera& c, const GeoPosition& centre)
{
  const LocalAxes axes = axesAt(centre);
  const double cEl = std::cos(c.elevation), sEl = std::sin(c.elevation);
  const double cAz = std::cos(c.azimuth), sAz = std::sin(c.azimuth);
  CameraFrame f;
  f.forward = fromLocal(axes, cEl * sAz, cEl * cAz, sEl);
  f.right = fromLocal(axes, cAz, -sAz, 0.0);
  f.up = cross(f.right, f.forward);
  // The eye stands back from the centre by the range, so the centre falls in the middle of the
  // screen.
  f.eye = toEcef(centre) - f.forward * c.range;
  return f;
}

// Tangents of the half fields of view across and up the viewport.
void halfFov(const Camera& c, const ScreenSize& size, double& tanX, double& tanY)
{
  // Dividing by 360 rather than 180 halves the angle: 90 degrees gives tan(pi/4) = 1. Without its
  // own horizontal field, the width follows the viewport's shape, so 800 by 400 then gives tanX =
  // 2.
  tanY = std::tan(c.fovDeg * kPi / 360.0);
  tanX = c.useFovX ? std::tan(c.fovXDeg * kPi / 360.0) : tanY * size.width / size.height;
}

// Where the ray eye + t * ray first meets the ellipsoid (t >= 0); false when it
// does not.
bool hitEarth(const Vec3& eye, const Vec3& ray, double& t)
{
  // In coordinates that make the ellipsoid a unit sphere.
  const double a = korvCore::WGS_A, b = korvCore::WGS_B;
  // Scaling eye and ray alike leaves t unchanged, so the result holds for the unscaled ray too.
  const Vec3 o(eye[0] / a, eye[1] / a, eye[2] / b);
  const Vec3 r(ray[0] / a, ray[1] / a, ray[2] / b);
  const double qa = dot(r, r), qb = 2.0 * dot(o, r), qc = dot(o, o) - 1.0;
  const double disc = qb * qb - 4.0 * qa * qc;
  // Written as negations so that NaN is refused as well. A ray of zero length has qa = 0 and must
  // not reach the division.
  if (!(disc >= 0.0) || !(qa > 0.0))
    return false;
  const double sq = std::sqrt(disc);
  // The smaller root is the near side. When it lies behind the eye the larger is tried, which is
  // ahead only if the eye is inside the ellipsoid; if both are negative, the earth is behind.
  t = (-qb - sq) / (2.0 * qa);
  if (t < 0.0)
    t = (-qb + sq) / (2.0 * qa);
  return t >= 0.0;
}

bool usableSize(const ScreenSize& size) { return size.width > 0.0 && size.height > 0.0; }

std::string number(double v)
{
  // Seventeen significant digits are enough for a double to be read back unchanged.
  return korvCore::realText(v, 'g', 17);
}

bool parseNumber(const std::string& text, double& out)
{
  if (text.empty())
    return false;
  char* end = nullptr;
  out = korvCore::cLocaleStrtod(text.c_str(), &end);
  // The number must use up the whole text, so "1.5x" is refused, and so are infinities and NaN.
  return end == text.c_str() + text.size() && std::isfinite(out);
}

bool usableName(const std::string& name) { return !name.empty(); }
}

bool validCentre(double lat, double lon, double alt, std::string& why)
{
  // Finiteness is tested first because NaN would pass the comparison below. Longitude has no range
  // limit, and `why` is written only on failure.
  if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(alt))
    why = "the centre must be finite";
  else if (std::fabs(lat) > kHalfPi)
    why = "latitude " + number(lat) + " not in [-pi/2, pi/2]";
  else
    return true;
  return false;
}

bool validRae(double range, double azimuth, double elevation, std::string& why)
{
  if (!std::isfinite(range) || !std::isfinite(azimuth) || !std::isfinite(elevation))
    why = "range, azimuth and elevation must be finite";
  else if (range <= 0.0)
    why = "range " + number(range) + " is not positive";
  else if (std::fabs(elevation) > kHalfPi)
    why = "elevation " + number(elevation) + " not in [-pi/2, pi/2]";
  else
    return true;
  return false;
}

// The ends are excluded: 0 would make the tangent that projectToScreen divides by zero, and at 180
// the tangent has no finite value.
bool validFov(double degrees) { return std::isfinite(degrees) && degrees > 0.0 && degrees < 180.0; }

GeoPosition eyePosition(const Camera& camera, const GeoPosition& centre)
{
  return toGeodetic(frameOf(camera, centre).eye);
}

bool projectToScreen(const Camera& camera, const GeoPosition& centre, const ScreenSize& size, const GeoPosition& point,
                     double& x, double& y)
{
  if (!usableSize(size))
    return false;
  const CameraFrame f = frameOf(camera, centre);
  const Vec3 d = toEcef(point) - f.eye;
  // Distance along the viewing axis, not to the point itself. Points level with or behind the eye
  // are refused, since dividing by a negative depth would mirror them onto the screen.
  const double depth = dot(d, f.forward);
  if (!(depth > 0.0))
    return false;
  double tanX = 0.0, tanY = 0.0;
  halfFov(camera, size, tanX, tanY);
  // Scaled so that -1 and 1 are the viewport's edges and 0 its middle.
  const double ndcX = dot(d, f.right) / (depth * tanX);
  const double ndcY = dot(d, f.up) / (depth * tanY);
  if (!(std::fabs(ndcX) <= 1.0 && std::fabs(ndcY) <= 1.0))
    return false;
  // Hidden when the line of sight meets the earth well before the point.
  double t = 0.0;
  // The ray is the whole step from eye to point, so t = 1 is the point itself. The margin keeps a
  // point on the surface from being hidden by the ground it stands on through rounding.
  if (hitEarth(f.eye, d, t) && t < 1.0 - 1e-6)
    return false;
  // Screen y grows downwards, hence the flipped sign: on 800 by 600, (0.5, 0.5) becomes x = 600, y
  // = 150.
  x = (ndcX + 1.0) * 0.5 * size.width;
  y = (1.0 - ndcY) * 0.5 * size.height;
  return true;
}

bool screenToEarth(const Camera& camera, const GeoPosition& centre, const ScreenSize& size, double x, double y,
                   GeoPosition& out)
{
  if (!usableSize(size) || !(x >= 0.0 && x <= size.width && y >= 0.0 && y <= size.height))
    return false;
  const CameraFrame f = frameOf(camera, centre);
  double tanX = 0.0, tanY = 0.0;
  halfFov(camera, size, tanX, tanY);
  // The inverse of the mapping in projectToScreen: x = 600 of 800 gives 0.5.
  const double ndcX = 2.0 * x / size.width - 1.0;
  const double ndcY = 1.0 - 2.0 * y / size.height;
  // Not of unit length, which is fine because hitEarth gives t in lengths of this same ray.
  const Vec3 ray = f.forward + f.right * (ndcX * tanX) + f.up * (ndcY * tanY);
  double t = 0.0;
  if (!hitEarth(f.eye, ray, t))
    return false;
  out = toGeodetic(f.eye + ray * t);
  out.altitude = 0.0;  // on the surface
  return true;
}

const Camera* Views::findCamera(const std::string& viewport) const
{
  auto it = cameras_.find(viewport);
  return it == cameras_.end() ? nullptr : &it->second;
}

bool Views::save(const std::string& name, const Camera& camera)
{
  if (!usableName(name))
    return false;
  Camera saved = camera;
  saved.tether.clear();  // a view is a place to look from, not a tether
  views_[name] = saved;
  return true;
}

bool Views::remove(const std::string& name) { return views_.erase(name) != 0; }

const Camera* Views::find(const std::string& name) const
{
  auto it = views_.find(name);
  return it == views_.end() ? nullptr : &it->second;
}

// Wraps in name order: among a, b and c, forward from c gives a, and back from a gives c. The
// starting name need not exist: with b deleted, forward from b gives c and back gives a. An empty
// result means there are no views.
std::string Views::neighbour(const std::string& from, bool forward) const
{
  if (views_.empty())
    return std::string();
  if (forward)
  {
    auto it = views_.upper_bound(from);
    return it == views_.end() ? views_.begin()->first : it->first;
  }
  auto it = views_.lower_bound(from);
  if (it == views_.begin())
    return views_.rbegin()->first;
  return std::prev(it)->first;
}

std::string Views::line(const std::string& name, const Camera& c)
{
  std::vector<std::string> fields{"view", name};
  // The order must match the indices in load. The frustum is not written, so it is lost when views
  // go through a file.
  for (double v : {c.latitude, c.longitude, c.altitude, c.range, c.azimuth, c.elevation, c.fovDeg,
                   c.useFovX ? 1.0 : 0.0, c.fovXDeg})
    fields.push_back(number(v));
  return joinFields(fields);
}

std::string Views::text() const
{
  std::string out = std::string(kViewHeader) + "\n";
  for (const auto& v : views_)
    out += line(v.first, v.second) + "\n";
  return out;
}

bool Views::load(const std::string& text, std::string& why)
{
  // Gathered apart from the stored views, so a bad line further down leaves them untouched.
  std::map<std::string, Camera> loaded;
  int lineNumber = 0;
  for (const std::string& line : splitLines(text))
  {
    // Counted before blank and comment lines are skipped, so that messages give the line's place
    // in the text.
    ++lineNumber;
    if (line.empty() || line[0] == '#')
      continue;
    std::vector<std::string> parts;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // The count is tested before parts[0] is read, and it guarantees the indices used below.
    if (!splitFields(line, parts) || parts.size() != 2 + kViewNumbers || parts[0] != "view")
    {
      why = where + "expected \"view\", a name and " + std::to_string(kViewNumbers) + " numbers separated by tabs";
      return false;
    }
    if (!usableName(parts[1]))
    {
      why = where + "a view needs a name";
      return false;
    }
    double v[kViewNumbers];
    for (std::size_t i = 0; i < kViewNumbers; ++i)
    {
      if (!parseNumber(parts[2 + i], v[i]))
      {
        why = where + "\"" + parts[2 + i] + "\" is not a finite number";
        return false;
      }
    }
    Camera c;
    c.latitude = v[0];
    c.longitude = v[1];
    c.altitude = v[2];
    c.range = v[3];
    c.azimuth = v[4];
    c.elevation = v[5];
    c.fovDeg = v[6];
    c.useFovX = v[7] != 0.0;
    c.fovXDeg = v[8];
    std::string bad;
    if (!validCentre(c.latitude, c.longitude, c.altitude, bad) || !validRae(c.range, c.azimuth, c.elevation, bad))
    {
      why = where + bad;
      return false;
    }
    // As when a field of view is set, the horizontal one is checked only if the view uses it.
    if (!validFov(c.fovDeg) || (c.useFovX && !validFov(c.fovXDeg)))
    {
      why = where + "a field of view must lie in (0, 180) degrees";
      return false;
    }
    // When a name occurs twice in the text, the later line wins.
    loaded[parts[1]] = c;
  }
  // Merges: views of the same name are replaced, and stored views that the text does not mention
  // stay.
  for (auto& v : loaded)
    views_[v.first] = v.second;
  return true;
}
}
