#include "geofilter/GeoFilterClasses.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "core/Calculations.h"
#include "core/Coordinate.h"
#include "core/CoordinateConverter.h"
#include "core/GeoConstants.h"

namespace UTILS
{
namespace
{
// A surface point lies this far below the tangent plane (1.5 equatorial radii)
// only when it is more than about 120 degrees of arc from the origin.
constexpr double FAR_SIDE_DEPTH = 9567205.5;

// Pre-checks decide only positions farther than this from every decision
// boundary (m): the fast and the converter's tangent-plane positions differ by
// rounding alone, some nanometres.
constexpr double FAST_MARGIN = 1e-5;

// Faces of a volume count as inside; a micrometre (m) absorbs the rounding of
// the conversion and of the projection, so that a vertex on a face is inside.
constexpr double FACE_TOLERANCE = 1e-6;

// The circle's pre-check: circles up to this radius (m) ...
constexpr double CHORD_CHECK_MAX_RADIUS = 1.0e6;
// ... leave to the geodesic every position whose distance may lie within this
// band (m) of the radius: far more than the geodesic's error against the exact
// geodesic (5e-8 of the distance plus 1 mm).
double chordCheckBand(double radius) { return 0.5 + 1e-5 * radius; }
// A geodesic of the WGS-84 ellipsoid bends at most as a circle of the smallest
// radius of curvature, a(1 - e^2) = 6335439 m; a smaller radius is safer.
constexpr double MIN_CURVATURE_RADIUS = 6.3e6;

constexpr double MAX_PLAIN_LONGITUDE = 4.0 * korvCore::PI;

// A polygon is strictly convex for its pre-checks when every vertex lies this
// far inside every edge line it is not on: 1e-6 of its size, at least 1e-6 m.
// Its corners then bend by 1e-6 rad at least, so that a point 1 m beyond its
// circumscribed circle lies at least a micrometre off every edge line the
// bisection can test, far beyond rounding.
constexpr double STRICTLY_CONVEX_RELATIVE_DEPTH = 1e-6;
constexpr double STRICTLY_CONVEX_MIN_DEPTH = 1e-6;
constexpr double OUTER_CIRCLE_MARGIN = 1.0;
// Polygons of up to this many vertices are also pre-checked against all their
// edge lines (cheaper than the bisection for so few).
constexpr std::size_t EDGE_LINE_CHECK_MAX_VERTICES = 32;

const char* const POLYGON_PREFIX = "\nInvalid geo-filter polygon:  \n\t\t";
const char* const VOLUME_PREFIX = "\nInvalid geo-filter volume:  \n\t\t";

void reportPolygon(const char* reason) { std::cerr << POLYGON_PREFIX << reason << "\n" << std::endl; }
void reportVolume(const char* reason) { std::cerr << VOLUME_PREFIX << reason << "\n" << std::endl; }

bool plainGeodetic(double lat, double lon, double alt)
{
  return std::fabs(lat) <= korvCore::HALF_PI && std::fabs(lon) <= MAX_PLAIN_LONGITUDE && std::isfinite(alt);
}

// Name, colour and reference origin.
bool sameAttributes(const GeoFilter& a, const GeoFilter& b)
{
  return a.getName() == b.getName() && a.getColor() == b.getColor() &&
         std::fabs(a.getRefLat() - b.getRefLat()) < 1e-10 && std::fabs(a.getRefLon() - b.getRefLon()) < 1e-10 &&
         std::fabs(a.getRefAlt() - b.getRefAlt()) < 0.01;
}

// Twice the signed area of the turn P0 -> P1 -> P2 is k = e0 x e1 with
// e0 = P2 - P1, e1 = P0 - P1; -1 clockwise, 1 counter-clockwise, 0 when the
// points are collinear within a relative tolerance.
int turnDirection(const Wml::Vector2<double>& p0, const Wml::Vector2<double>& p1, const Wml::Vector2<double>& p2)
{
  const double e0x = p2.x - p1.x;
  const double e0y = p2.y - p1.y;
  const double e1x = p0.x - p1.x;
  const double e1y = p0.y - p1.y;
  const double k = e0x * e1y - e0y * e1x;
  if (k * k - 1e-6 * (e0x * e0x + e0y * e0y) * (e1x * e1x + e1y * e1y) > 0.0)
    return k > 0.0 ? 1 : -1;
  return 0;
}
}

// ---------------------------------------------------------------------------
// Attributes

GeoFilterAdapter::GeoFilterAdapter()
  : type_(GEO_FILTER_CIRCLE),
    inRegion_(false),
    origin_(new korvCore::CoordinateConverter),
    visible_(true),
    color_(0xFFFFFFFFu),
    width_(2.0)
{
}

GeoFilterAdapter::GeoFilterAdapter(GeoFilterType_t type, const std::string& name)
  : type_(type),
    inRegion_(true),
    origin_(new korvCore::CoordinateConverter),
    name_(name),
    visible_(true),
    color_(0xFFFFFFFFu),
    width_(2.0)
{
}

GeoFilterAdapter::GeoFilterAdapter(const GeoFilterAdapter& other)
  : GeoFilter(other), type_(other.type_), inRegion_(other.inRegion_), origin_(new korvCore::CoordinateConverter)
{
  copyHelper_(other);
}

GeoFilterAdapter::~GeoFilterAdapter() = default;

void GeoFilterAdapter::copyHelper_(const GeoFilterAdapter& other)
{
  changed_();
  type_ = other.type_;
  name_ = other.name_;
  color_ = other.color_;
  visible_ = other.visible_;
  inRegion_ = other.inRegion_;
  width_ = other.width_;
  *origin_ = *other.origin_;
  frameSet_ = other.frameSet_;
  std::copy(other.frameOrigin_, other.frameOrigin_ + 3, frameOrigin_);
  for (int i = 0; i < 3; ++i)
    std::copy(other.frameRows_[i], other.frameRows_[i] + 3, frameRows_[i]);
}

double GeoFilterAdapter::getRefLat() const { return origin_->referenceLat(); }
double GeoFilterAdapter::getRefLon() const { return origin_->referenceLon(); }
double GeoFilterAdapter::getRefAlt() const { return origin_->referenceAlt(); }

void GeoFilterAdapter::setReferenceOrigin_(double lat, double lon, double alt)
{
  changed_();
  origin_->setReferenceOrigin(lat, lon, alt);
  refreshFrame_();
}

bool GeoFilterAdapter::hasOrigin_() const { return origin_->referenceOriginState() != 0; }

bool GeoFilterAdapter::toTangentPlane_(double lat, double lon, double alt, korvCore::Vec3& xyz) const
{
  const korvCore::Coordinate in(korvCore::COORD_SYS_LLA, korvCore::Vec3(lat, lon, alt));
  korvCore::Coordinate out;
  const bool ok = origin_->convert(in, out, korvCore::COORD_SYS_XEAST) == 0;
  xyz = out.position();
  return ok;
}

bool GeoFilterAdapter::toTangentPlaneFast_(double lat, double lon, double alt, double xyz[3]) const
{
  if (!frameSet_ || !plainGeodetic(lat, lon, alt))
    return false;
  korvCore::Vec3 ecef;
  korvCore::CoordinateConverter::convertGeodeticPosToEcef(korvCore::Vec3(lat, lon, alt), ecef);
  const double d[3] = {ecef[0] - frameOrigin_[0], ecef[1] - frameOrigin_[1], ecef[2] - frameOrigin_[2]};
  for (int i = 0; i < 3; ++i)
    xyz[i] = frameRows_[i][0] * d[0] + frameRows_[i][1] * d[1] + frameRows_[i][2] * d[2];
  return true;
}

void GeoFilterAdapter::refreshFrame_()
{
  frameSet_ = hasOrigin_();
  if (!frameSet_)
    return;
  const korvCore::Vec3& o = origin_->referenceOrigin();
  const double sinLat = std::sin(o.lat());
  const double cosLat = std::cos(o.lat());
  const double sinLon = std::sin(o.lon());
  const double cosLon = std::cos(o.lon());
  const double rows[3][3] = {{-sinLon, cosLon, 0.0},
                             {-sinLat * cosLon, -sinLat * sinLon, cosLat},
                             {cosLat * cosLon, cosLat * sinLon, sinLat}};
  for (int i = 0; i < 3; ++i)
    std::copy(rows[i], rows[i] + 3, frameRows_[i]);
  korvCore::Vec3 ecef;
  korvCore::CoordinateConverter::convertGeodeticPosToEcef(o, ecef);
  for (int i = 0; i < 3; ++i)
    frameOrigin_[i] = ecef[i];
}

// ---------------------------------------------------------------------------
// Circle

GeoFilterCircleImpl::GeoFilterCircleImpl(const std::string& name) : GeoFilterCircle(name) {}

GeoFilter* GeoFilterCircleImpl::clone() const { return new GeoFilterCircleImpl(*this); }

bool GeoFilterCircleImpl::areEqual(const GeoFilter* other) const
{
  const auto* circle = dynamic_cast<const GeoFilterCircle*>(other);
  return circle && sameAttributes(*this, *circle) && std::fabs(radius_ - circle->getRadius()) < 0.01;
}

void GeoFilterCircleImpl::setOrigin(double lat, double lon, double)
{
  setReferenceOrigin_(lat, lon, 0.0);
  refreshChordLimits_();
}

void GeoFilterCircleImpl::setRadius(double metres)
{
  changed_();
  radius_ = metres;
  refreshChordLimits_();
}

void GeoFilterCircleImpl::refreshChordLimits_()
{
  // The straight chord c between two surface points bounds their geodesic
  // distance s: c <= s <= 2 R asin(c / 2R), R the smallest radius of curvature.
  chordCheck_ = hasOrigin_() && radius_ > 0.0 && radius_ <= CHORD_CHECK_MAX_RADIUS;
  if (!chordCheck_)
    return;
  const double band = chordCheckBand(radius_);
  const double inner = radius_ - band;
  const double innerChord = inner > 0.0 ? 2.0 * MIN_CURVATURE_RADIUS * std::sin(inner / (2.0 * MIN_CURVATURE_RADIUS)) : -1.0;
  insideChord2_ = innerChord > 0.0 ? innerChord * innerChord : -1.0;
  outsideChord2_ = (radius_ + band) * (radius_ + band);
}

bool GeoFilterCircleImpl::inRegion(double lat, double lon, double) const
{
  if (radius_ <= 0.0)
    return true;
  if (chordCheck_ && plainGeodetic(lat, lon, 0.0))
  {
    korvCore::Vec3 ecef;
    korvCore::CoordinateConverter::convertGeodeticPosToEcef(korvCore::Vec3(lat, lon, 0.0), ecef);
    const double* o = originEcef_();
    const double dx = ecef[0] - o[0];
    const double dy = ecef[1] - o[1];
    const double dz = ecef[2] - o[2];
    const double chord2 = dx * dx + dy * dy + dz * dz;
    if (chord2 <= insideChord2_)
      return true;
    if (chord2 > outsideChord2_)
      return false;
  }
  return korvCore::sodanoInverse(getRefLat(), getRefLon(), 0.0, lat, lon) <= radius_;
}

bool GeoFilterCircleImpl::passesFilter(double lat, double lon, double alt) const
{
  return inRegion(lat, lon, alt) == getInsideRegion();
}

// ---------------------------------------------------------------------------
// Polygon

GeoFilter2DPolygonImpl::GeoFilter2DPolygonImpl(const std::string& name) : GeoFilter2DPolygon(name) {}

GeoFilter* GeoFilter2DPolygonImpl::clone() const { return new GeoFilter2DPolygonImpl(*this); }

bool GeoFilter2DPolygonImpl::areEqual(const GeoFilter* other) const
{
  const auto* polygon = dynamic_cast<const GeoFilter2DPolygon*>(other);
  return polygon && sameAttributes(*this, *polygon) && vertices_ == polygon->getVertices();
}

void GeoFilter2DPolygonImpl::setOrigin(double lat, double lon, double) { setReferenceOrigin_(lat, lon, 0.0); }

void GeoFilter2DPolygonImpl::addVertex(double lat, double lon)
{
  changed_();
  if (!hasOrigin_())
  {
    valid_ = false;
    reportPolygon("Reference origin must be specified before adding vertices");
    return;
  }
  // A validation that found the vertices clockwise reversed the tangent-plane
  // points; they return to the order added before the new one joins them.
  if (reversed_)
  {
    std::reverse(tangentPoints_.begin(), tangentPoints_.end());
    reversed_ = false;
  }
  // The frame's direct evaluation does the converter's arithmetic in its order (the same
  // numbers) without building its coordinates; a position it does not take goes through the
  // converter.
  double fast[3];
  double x = 0.0;
  double y = 0.0;
  if (toTangentPlaneFast_(lat, lon, 0.0, fast))
  {
    x = fast[0];
    y = fast[1];
  }
  else
  {
    korvCore::Vec3 xyz;
    toTangentPlane_(lat, lon, 0.0, xyz);
    x = xyz.x();
    y = xyz.y();
  }
  vertices_.emplace_back(lat, lon, 0.0);
  tangentPoints_.emplace_back(x, y);
  valid_ = false;
  convex_ = ConvexChecks();
}

void GeoFilter2DPolygonImpl::clearVertices()
{
  changed_();
  vertices_.clear();
  tangentPoints_.clear();
  valid_ = false;
  clockwise_ = false;
  reversed_ = false;
  convex_ = ConvexChecks();
}

int GeoFilter2DPolygonImpl::validatePolygon(float tolerance)
{
  changed_();
  convex_ = ConvexChecks();
  if (tangentPoints_.size() < 3)
  {
    valid_ = false;
    reportPolygon("Polygon must contain at least 3 vertices");
    return 1;
  }
  valid_ = Wml::ConvexPolygon2<double>(tangentPoints_).ValidateHalfSpaceProperty(static_cast<double>(tolerance));
  if (!valid_)
  {
    reportPolygon("Polygon failed convex test");
    return 2;
  }
  // The orientation of the first turn that is not a straight line: a convex
  // polygon turns the same way at every vertex.
  const std::size_t n = tangentPoints_.size();
  int turn = 0;
  for (std::size_t i = 0; i < n && turn == 0; ++i)
    turn = turnDirection(tangentPoints_[i], tangentPoints_[(i + 1) % n], tangentPoints_[(i + 2) % n]);
  if (turn > 0)
    clockwise_ = false;
  else
  {
    if (turn < 0)
      clockwise_ = true;
    if (clockwise_)
    {
      std::reverse(tangentPoints_.begin(), tangentPoints_.end());
      reversed_ = !reversed_;
    }
  }
  prepareFastChecks_();
  return 0;
}

void GeoFilter2DPolygonImpl::prepareFastChecks_()
{
  convex_ = ConvexChecks();
  const std::size_t n = tangentPoints_.size();
  ConvexChecks checks;
  for (const Wml::Vector2<double>& p : tangentPoints_)
  {
    checks.cx += p.x;
    checks.cy += p.y;
  }
  checks.cx /= static_cast<double>(n);
  checks.cy /= static_cast<double>(n);
  double outer = 0.0;
  for (const Wml::Vector2<double>& p : tangentPoints_)
    outer = std::max(outer, std::hypot(p.x - checks.cx, p.y - checks.cy));
  const double depth = std::max(STRICTLY_CONVEX_MIN_DEPTH, STRICTLY_CONVEX_RELATIVE_DEPTH * outer);

  double inner = std::numeric_limits<double>::infinity();
  std::vector<EdgeLine> lines;
  lines.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
  {
    const Wml::Vector2<double>& a = tangentPoints_[i];
    const Wml::Vector2<double>& b = tangentPoints_[(i + 1) % n];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0.0))
      return;
    EdgeLine line{-(b.y - a.y) / length, (b.x - a.x) / length, 0.0};
    line.c = line.nx * a.x + line.ny * a.y;
    for (std::size_t k = 0; k < n; ++k)
    {
      if (k != i && k != (i + 1) % n &&
          !(line.nx * tangentPoints_[k].x + line.ny * tangentPoints_[k].y - line.c > depth))
        return;
    }
    inner = std::min(inner, line.nx * checks.cx + line.ny * checks.cy - line.c);
    lines.push_back(line);
  }
  inner -= FAST_MARGIN;
  checks.inner2 = inner > 0.0 ? inner * inner : -1.0;
  checks.outer2 = (outer + OUTER_CIRCLE_MARGIN) * (outer + OUTER_CIRCLE_MARGIN);
  if (n <= EDGE_LINE_CHECK_MAX_VERTICES)
    checks.lines = std::move(lines);
  checks.set = true;
  convex_ = std::move(checks);
}

bool GeoFilter2DPolygonImpl::fastAnswer_(double x, double y, bool* inside) const
{
  if (convex_.set)
  {
    const double dx = x - convex_.cx;
    const double dy = y - convex_.cy;
    const double r2 = dx * dx + dy * dy;
    if (r2 < convex_.inner2 || r2 > convex_.outer2)
    {
      *inside = r2 < convex_.inner2;
      return true;
    }
    if (!convex_.lines.empty())
    {
      unsigned clear = 1;  // every edge line farther than the margin
      unsigned all = 1;    // on the inner side of every edge line
      for (const EdgeLine& line : convex_.lines)
      {
        const double d = line.nx * x + line.ny * y - line.c;
        clear &= std::fabs(d) > FAST_MARGIN;
        all &= d > 0.0;
      }
      if (clear)
      {
        *inside = all != 0;
        return true;
      }
      return false;
    }
  }
  bool robust = false;
  *inside = Wml::PointInConvexOrderLogN(static_cast<int>(tangentPoints_.size()), tangentPoints_.data(),
                                        Wml::Vector2<double>(x, y), FAST_MARGIN, &robust);
  return robust;
}

bool GeoFilter2DPolygonImpl::insideTangentPoint_(double x, double y, double z) const
{
  if (std::fabs(z) > FAR_SIDE_DEPTH)
    return false;
  return Wml::PointInConvexOrderLogN(static_cast<int>(tangentPoints_.size()), tangentPoints_.data(),
                                     Wml::Vector2<double>(x, y));
}

bool GeoFilter2DPolygonImpl::inRegion(double lat, double lon, double) const
{
  if (!valid_)
    return true;
  double fast[3];
  if (toTangentPlaneFast_(lat, lon, 0.0, fast))
  {
    const double depth = std::fabs(fast[2]);
    if (depth > FAR_SIDE_DEPTH + FAST_MARGIN)
      return false;
    bool inside = false;
    if (depth < FAR_SIDE_DEPTH - FAST_MARGIN && fastAnswer_(fast[0], fast[1], &inside))
      return inside;
  }
  korvCore::Vec3 xyz;
  toTangentPlane_(lat, lon, 0.0, xyz);
  return insideTangentPoint_(xyz.x(), xyz.y(), xyz.z());
}

bool GeoFilter2DPolygonImpl::passesFilter(double lat, double lon, double alt) const
{
  return inRegion(lat, lon, alt) == getInsideRegion();
}

// ---------------------------------------------------------------------------
// Volume

GeoFilter3DVolumeImpl::GeoFilter3DVolumeImpl(const std::string& name) : GeoFilter3DVolume(name) {}

GeoFilter* GeoFilter3DVolumeImpl::clone() const { return new GeoFilter3DVolumeImpl(*this); }

bool GeoFilter3DVolumeImpl::areEqual(const GeoFilter* other) const
{
  const auto* volume = dynamic_cast<const GeoFilter3DVolume*>(other);
  return volume && sameAttributes(*this, *volume) && vertices_ == volume->getVertices();
}

void GeoFilter3DVolumeImpl::setOrigin(double lat, double lon, double alt) { setReferenceOrigin_(lat, lon, alt); }

void GeoFilter3DVolumeImpl::addVertex(double lat, double lon, double alt)
{
  changed_();
  vertices_.emplace_back(lat, lon, alt);
  valid_ = false;
}

void GeoFilter3DVolumeImpl::clearVertices()
{
  changed_();
  vertices_.clear();
  valid_ = false;
}

int GeoFilter3DVolumeImpl::createVolume()
{
  changed_();
  valid_ = false;
  const std::size_t n = vertices_.size();
  if (n < 6)
  {
    reportVolume("Volume must contain at least 6 vertices");
    return 1;
  }
  if (n % 2 != 0)
  {
    reportVolume("Volume must have an even # of points");
    return 2;
  }
  if (!hasOrigin_())
  {
    reportVolume("No reference origin specified");
    return 6;
  }
  // Each face must be a convex polygon on its own.
  for (int face = 0; face < 2; ++face)
  {
    GeoFilter2DPolygonImpl polygon("");
    polygon.setOrigin(getRefLat(), getRefLon(), 0.0);
    for (std::size_t i = face * n / 2; i < (face + 1) * n / 2; ++i)
      polygon.addVertex(vertices_[i].lat(), vertices_[i].lon());
    if (polygon.validatePolygon(-0.01f) != 0)
    {
      reportVolume(face == 0 ? "Volume face defined by first half of vertices failed convex test"
                             : "Volume face defined by last half of vertices failed convex test");
      return face == 0 ? 3 : 4;
    }
  }
  std::vector<Wml::Vector3<double>> points;
  points.reserve(n);
  for (const korvCore::Vec3& v : vertices_)
  {
    korvCore::Vec3 xyz;
    toTangentPlane_(v.lat(), v.lon(), v.alt(), xyz);
    points.emplace_back(xyz.x(), xyz.y(), xyz.z());
  }
  box_ = Wml::ContOrientedBox(static_cast<int>(n), points.data());
  valid_ = true;
  return 0;
}

bool GeoFilter3DVolumeImpl::inRegion(double lat, double lon, double alt) const
{
  if (!valid_)
    return true;
  korvCore::Vec3 xyz;
  toTangentPlane_(lat, lon, alt, xyz);
  return Wml::InBox(Wml::Vector3<double>(xyz.x(), xyz.y(), xyz.z()), box_, FACE_TOLERANCE);
}

bool GeoFilter3DVolumeImpl::passesFilter(double lat, double lon, double alt) const
{
  return inRegion(lat, lon, alt) == getInsideRegion();
}

// ---------------------------------------------------------------------------

GeoFilter* GeoFilterFactory::createFilter(GeoFilter::GeoFilterType_t type)
{
  switch (type)
  {
  case GeoFilter::GEO_FILTER_CIRCLE: return new GeoFilterCircleImpl("");
  case GeoFilter::GEO_FILTER_2D_POLYGON: return new GeoFilter2DPolygonImpl("");
  case GeoFilter::GEO_FILTER_3D_VOLUME: return new GeoFilter3DVolumeImpl("");
  }
  return nullptr;
}
}
