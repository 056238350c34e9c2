#ifndef KORV_GEOFILTER_GEOFILTERCLASSES_H
#define KORV_GEOFILTER_GEOFILTERCLASSES_H

// Zones (geo-filters): circle, convex polygon and volume regions on the WGS-84
// earth, each with a sense (keep-in or keep-out), a name and drawing attributes;
// the factory that makes a zone by type; and the interfaces through which zones
// are held and shared (a manager, the host's shared geo-filter service, and
// their listeners).
//
// Units: latitude and longitude in radians, altitude, distances and lengths in
// metres. Tangent-plane positions are X-East (x east, y north, z up) at the
// zone's reference origin. A zone is used on one thread at a time.
//
// Geometry checks answer with result codes (0 success) and write their reason
// to standard error; zones never throw for bad geometry.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "geofilter/WmlGeometry.h"

namespace korvCore
{
class CoordinateConverter;
}

namespace UTILS
{
// The abstract zone. The virtual functions keep this order: zones cross between
// plug-ins through the host's shared geo-filter service.
class GeoFilter
{
public:
  enum GeoFilterType_t : int
  {
    GEO_FILTER_CIRCLE = 0,
    GEO_FILTER_2D_POLYGON = 1,
    GEO_FILTER_3D_VOLUME = 2
  };

  virtual ~GeoFilter() = default;
  // A new zone of the same class and data, owned by the caller.
  virtual GeoFilter* clone() const = 0;
  // Same kind, name, colour, reference origin (1e-10 rad, 0.01 m) and shape;
  // visibility, width and sense are not compared.
  virtual bool areEqual(const GeoFilter* other) const = 0;
  virtual GeoFilterType_t getType() const = 0;
  virtual void setVisible(bool visible) = 0;
  virtual bool isVisible() const = 0;
  virtual void setName(const std::string& name) = 0;
  virtual std::string getName() const = 0;
  // 0xRRGGBBAA
  virtual void setColor(unsigned int color) = 0;
  virtual unsigned int getColor() const = 0;
  virtual void setWidth(double width) = 0;
  virtual double getWidth() const = 0;
  // True: the filter applies inside the region (keep-in); false: outside.
  virtual void setInsideRegion(bool inside) = 0;
  virtual bool getInsideRegion() const = 0;
  // The reference origin (rad, rad, m); with none set the converter warns and
  // answers its unset values.
  virtual double getRefLat() const = 0;
  virtual double getRefLon() const = 0;
  virtual double getRefAlt() const = 0;
  virtual void setOrigin(double lat, double lon, double alt) = 0;
  // Whether the position lies in the region.
  virtual bool inRegion(double lat, double lon, double alt) const = 0;
  // inRegion compared with the sense: inside a keep-in zone, or outside a
  // keep-out zone.
  virtual bool passesFilter(double lat, double lon, double alt) const = 0;

  // A number that grows at every change of the zone through any of its members
  // (name, colour, width, visibility, sense, origin, radius, vertices, validation),
  // so that whoever drew it knows whether to draw it again. It is kept in the zone:
  // a zone made by one plug-in's code is changed by that code, whichever library
  // looks at it.
  std::uint64_t revision() const { return revision_; }

protected:
  void changed_() { ++revision_; }

private:
  std::uint64_t revision_ = 0;
};

// The attributes every zone has.
class GeoFilterAdapter : public GeoFilter
{
public:
  // Type 0, no name, keep-out, visible, white, width 2.
  GeoFilterAdapter();
  GeoFilterAdapter(GeoFilterType_t type, const std::string& name);
  GeoFilterAdapter(const GeoFilterAdapter& other);
  GeoFilterAdapter& operator=(const GeoFilterAdapter&) = delete;
  ~GeoFilterAdapter() override;

  GeoFilterType_t getType() const override { return type_; }
  void setVisible(bool visible) override
  {
    visible_ = visible;
    changed_();
  }
  bool isVisible() const override { return visible_; }
  void setName(const std::string& name) override
  {
    name_ = name;
    changed_();
  }
  std::string getName() const override { return name_; }
  void setColor(unsigned int color) override
  {
    color_ = color;
    changed_();
  }
  unsigned int getColor() const override { return color_; }
  void setWidth(double width) override
  {
    width_ = width;
    changed_();
  }
  double getWidth() const override { return width_; }
  void setInsideRegion(bool inside) override
  {
    inRegion_ = inside;
    changed_();
  }
  bool getInsideRegion() const override { return inRegion_; }
  double getRefLat() const override;
  double getRefLon() const override;
  double getRefAlt() const override;
  // Whether a reference origin was set (without one the getters above warn).
  bool hasOrigin() const { return hasOrigin_(); }

protected:
  // Copies the attributes and the reference origin of another zone.
  void copyHelper_(const GeoFilterAdapter& other);
  // Sets the reference origin of the tangent plane.
  void setReferenceOrigin_(double lat, double lon, double alt);
  bool hasOrigin_() const;
  // (lat, lon, alt) in the X-East tangent plane of the origin, by the
  // coordinate converter. False when it cannot convert (no origin).
  bool toTangentPlane_(double lat, double lon, double alt, korvCore::Vec3& xyz) const;
  // The same position by a direct evaluation of the same formulas in the same
  // order, without the converter's general machinery (a polygon's vertices are
  // converted so). The containment pre-checks still treat it as differing by
  // rounding and fall back to toTangentPlane_ near a decision. False when no
  // origin is set or the position is not a plain geodetic one.
  bool toTangentPlaneFast_(double lat, double lon, double alt, double xyz[3]) const;
  // The ECEF position of the origin (m); valid when an origin is set.
  const double* originEcef_() const { return frameOrigin_; }

private:
  void refreshFrame_();

  GeoFilterType_t type_;
  bool inRegion_;
  std::unique_ptr<korvCore::CoordinateConverter> origin_;
  std::string name_;
  bool visible_;
  unsigned int color_;
  double width_;
  // The tangent-plane frame of the origin for toTangentPlaneFast_.
  bool frameSet_ = false;
  double frameOrigin_[3] = {0, 0, 0};
  double frameRows_[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

class GeoFilterCircle : public GeoFilterAdapter
{
public:
  virtual void setRadius(double metres) = 0;
  virtual double getRadius() const = 0;

protected:
  explicit GeoFilterCircle(const std::string& name) : GeoFilterAdapter(GEO_FILTER_CIRCLE, name) {}
  GeoFilterCircle(const GeoFilterCircle&) = default;
};

class GeoFilter2DPolygon : public GeoFilterAdapter
{
public:
  // Requires the origin; invalidates the zone.
  virtual void addVertex(double lat, double lon) = 0;
  // In the order added, altitude 0.
  virtual std::vector<korvCore::Vec3> getVertices() const = 0;
  virtual void clearVertices() = 0;
  // 0 valid; 1 fewer than 3 vertices; 2 not convex within the tolerance (m,
  // negative: how far a vertex may lie outside an edge line).
  virtual int validatePolygon(float tolerance) = 0;
  // The orientation found by the last validation.
  virtual bool areVerticesClockwise() = 0;

protected:
  explicit GeoFilter2DPolygon(const std::string& name) : GeoFilterAdapter(GEO_FILTER_2D_POLYGON, name) {}
  GeoFilter2DPolygon(const GeoFilter2DPolygon&) = default;
};

class GeoFilter3DVolume : public GeoFilterAdapter
{
public:
  // Invalidates the zone.
  virtual void addVertex(double lat, double lon, double alt) = 0;
  // In the order added.
  virtual std::vector<korvCore::Vec3> getVertices() const = 0;
  virtual void clearVertices() = 0;
  // 0 valid; 1 fewer than 6 vertices; 2 odd count; 3 or 4 the first or last
  // half of the vertices is not a convex face; 6 no origin.
  virtual int createVolume() = 0;

protected:
  explicit GeoFilter3DVolume(const std::string& name) : GeoFilterAdapter(GEO_FILTER_3D_VOLUME, name) {}
  GeoFilter3DVolume(const GeoFilter3DVolume&) = default;
};

// All positions within the radius (geodesic distance at altitude 0 from the
// origin); a radius of 0 or less holds everything. Altitude is not used.
class GeoFilterCircleImpl : public GeoFilterCircle
{
public:
  // Radius 10000 m, no origin.
  explicit GeoFilterCircleImpl(const std::string& name);

  GeoFilter* clone() const override;
  bool areEqual(const GeoFilter* other) const override;
  // The altitude is not used: the origin lies at altitude 0.
  void setOrigin(double lat, double lon, double alt) override;
  bool inRegion(double lat, double lon, double alt) const override;
  bool passesFilter(double lat, double lon, double alt) const override;
  void setRadius(double metres) override;
  double getRadius() const override { return radius_; }

private:
  GeoFilterCircleImpl(const GeoFilterCircleImpl& other) = default;
  // Chord limits of the pre-check that decides positions clearly inside or
  // outside before the geodesic is computed.
  void refreshChordLimits_();

  double radius_ = 10000.0;
  bool chordCheck_ = false;
  double insideChord2_ = 0.0;   // chord^2 (m^2) at or below which the position is inside
  double outsideChord2_ = 0.0;  // chord^2 (m^2) above which it is outside
};

// A convex polygon on the surface, tested in the tangent plane of its origin
// (which must be set before the first vertex). Unvalidated, it holds every
// position. Altitude is not used.
class GeoFilter2DPolygonImpl : public GeoFilter2DPolygon
{
public:
  explicit GeoFilter2DPolygonImpl(const std::string& name);

  GeoFilter* clone() const override;
  bool areEqual(const GeoFilter* other) const override;
  // The altitude is not used: the origin lies at altitude 0. Points already
  // added keep their tangent-plane positions.
  void setOrigin(double lat, double lon, double alt) override;
  bool inRegion(double lat, double lon, double alt) const override;
  bool passesFilter(double lat, double lon, double alt) const override;
  void addVertex(double lat, double lon) override;
  std::vector<korvCore::Vec3> getVertices() const override { return vertices_; }
  void clearVertices() override;
  int validatePolygon(float tolerance) override;
  bool areVerticesClockwise() override { return clockwise_; }

private:
  GeoFilter2DPolygonImpl(const GeoFilter2DPolygonImpl& other) = default;
  bool insideTangentPoint_(double x, double y, double z) const;
  // Prepares the pre-checks of a validated polygon.
  void prepareFastChecks_();
  // The answer for a fast tangent-plane point, when the pre-checks can give it.
  bool fastAnswer_(double x, double y, bool* inside) const;

  // An edge line: unit normal pointing inside and n . p at the line (m).
  struct EdgeLine
  {
    double nx;
    double ny;
    double c;
  };
  // Of a validated polygon that is strictly convex (counter-clockwise, every
  // vertex clearly inside every edge line it is not on): for such a polygon
  // the bisection's answer for a point clearly off every edge line is whether
  // it lies inside all of them.
  struct ConvexChecks
  {
    bool set = false;
    double cx = 0.0;  // the mean of the points (m)
    double cy = 0.0;
    double inner2 = -1.0;  // squared distance (m^2) from the mean below which a point is inside
    double outer2 = 0.0;   // squared distance above which it is outside
    std::vector<EdgeLine> lines;  // when the polygon has few vertices
  };

  std::vector<korvCore::Vec3> vertices_;
  // Tangent-plane points (m), counter-clockwise after a validation.
  std::vector<Wml::Vector2<double>> tangentPoints_;
  bool valid_ = false;
  bool clockwise_ = false;
  // The tangent-plane points run opposite to the vertices.
  bool reversed_ = false;
  ConvexChecks convex_;
};

// The oriented box fitted to the vertices (two faces: the first and the last
// half of them), in the tangent plane of its origin. Unvalidated, it holds
// every position.
class GeoFilter3DVolumeImpl : public GeoFilter3DVolume
{
public:
  explicit GeoFilter3DVolumeImpl(const std::string& name);

  GeoFilter* clone() const override;
  bool areEqual(const GeoFilter* other) const override;
  void setOrigin(double lat, double lon, double alt) override;
  bool inRegion(double lat, double lon, double alt) const override;
  bool passesFilter(double lat, double lon, double alt) const override;
  void addVertex(double lat, double lon, double alt) override;
  std::vector<korvCore::Vec3> getVertices() const override { return vertices_; }
  void clearVertices() override;
  int createVolume() override;

  // The fitted box (m, tangent plane); meaningful after createVolume answered 0.
  const Wml::Box3<double>& box() const { return box_; }

private:
  GeoFilter3DVolumeImpl(const GeoFilter3DVolumeImpl& other) = default;

  std::vector<korvCore::Vec3> vertices_;
  Wml::Box3<double> box_;
  bool valid_ = false;
};

class GeoFilterFactory
{
public:
  // A new zone with an empty name: 0 circle (radius 10000 m), 1 polygon,
  // 2 volume; null for any other type. The caller owns it.
  static GeoFilter* createFilter(GeoFilter::GeoFilterType_t type);
};

class GeoFilterManagerListener;
class GeoFilterServerListener;

// Holds zones. addFilter and replaceFilter answer 0 when the manager took the
// zone over; otherwise the caller still owns (and deletes) it.
class GeoFilterManager
{
public:
  virtual ~GeoFilterManager() = default;
  virtual int addFilter(GeoFilter* zone) = 0;
  virtual void removeFilter(const GeoFilter* zone) = 0;
  virtual int replaceFilter(const GeoFilter* old, GeoFilter* replacement) = 0;
  virtual int setVisible(const GeoFilter* zone, bool visible) = 0;
  virtual void addListener(GeoFilterManagerListener* listener) = 0;
  virtual void removeListener(GeoFilterManagerListener* listener) = 0;
  virtual void clearFilters() = 0;
  // In the manager's order.
  virtual std::vector<GeoFilter*> getGeoFilters() const = 0;
  // The zone of that name, or null.
  virtual GeoFilter* geoFilter(const std::string& name) const = 0;
};

// The host's shared geo-filter service, as plug-ins see it.
class GeoFilterInterface
{
public:
  virtual ~GeoFilterInterface() = default;
  // A new zone of that type, owned by the caller (null for an unknown type).
  virtual GeoFilter* createFilter(GeoFilter::GeoFilterType_t type) = 0;
  virtual int addFilter(GeoFilter* zone) = 0;
  virtual void removeFilter(const GeoFilter* zone) = 0;
  virtual int replaceFilter(const GeoFilter* old, GeoFilter* replacement) = 0;
  virtual int setVisible(const GeoFilter* zone, bool visible) = 0;
  virtual void clearFilters() = 0;
  virtual std::vector<GeoFilter*> getGeoFilters() const = 0;
  virtual GeoFilter* geoFilter(const std::string& name) const = 0;
  virtual void addListener(GeoFilterServerListener* listener) = 0;
  virtual void removeListener(GeoFilterServerListener* listener) = 0;
};

// Observer of a manager (the destructor comes last in its table).
class GeoFilterManagerListener
{
public:
  virtual void filterAdded(const GeoFilter* zone) = 0;
  virtual void filterRemoved(const GeoFilter* zone) = 0;
  virtual void clearedAll() = 0;
  virtual void filterPointerChange(const GeoFilter* old, const GeoFilter* replacement) = 0;
  virtual void filterUpdated(const GeoFilter* zone) = 0;
  virtual ~GeoFilterManagerListener() = default;
};

// Observer of the shared service.
class GeoFilterServerListener
{
public:
  virtual ~GeoFilterServerListener() = default;
  virtual void filterAdded(const GeoFilter* zone) = 0;
  virtual void filterRemoved(const GeoFilter* zone) = 0;
  virtual void clearedAll() = 0;
  virtual void filterPointerChange(const GeoFilter* old, const GeoFilter* replacement) = 0;
  virtual void filterUpdated(const GeoFilter* zone) = 0;
};
}

#endif
