#ifndef KORV_GOG_TESTS_GOGSAMESHAPE_H
#define KORV_GOG_TESTS_GOGSAMESHAPE_H

// Whether an object read back from a saved GOG text is the object that was saved, as far
// as the text keeps it: the writer's tests and the reader's fuzz program compare what a
// read -> write -> read gives with what the first read gave.
//
// Compared: kind, name, relative flag, comments, every attribute the writer writes, and
// every geometric field of every record. Positions, sizes, heights, points and box bounds
// read back as the same double. Two rules of the writer are allowed for: a pair of axes
// within a thousandth of each other is written as one radius (the second axis comes back
// as the first), and angles are written with the object's decimals (degrees; each comes
// back within one step of them). Arcs, cylinders and cones come back drawn the same: an
// arc as the line (or sector) from its start to its end, a cylinder's or cone's base as
// the sector between its angles, so the same sweep from the same direction, either way
// round and a whole number of turns apart; an arc of no sweep as one, on the same
// direction; a cylinder drawn whole (its angles the same direction) as one.
// Not compared: the font of shapes other than annotations, and the extents.
//
// Header only, without GoogleTest: the fuzz program includes it too.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/Angle.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "gog/Hemisphere.h"

namespace gogTest
{
namespace sameShape
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 180.0 / kPi;
// No sweep at all: the reader's and the drawing's threshold (radians).
constexpr double kNoSweep = 1e-6;

// Collects the first difference found.
class Differences
{
public:
  bool any() const { return !text_.empty(); }
  const std::string& text() const { return text_; }
  template <class T>
  void expect(bool same, const char* what, const T& before, const T& after)
  {
    if (same || any())
      return;
    std::ostringstream out;
    out.precision(17);
    out << what << ": " << before << " became " << after;
    text_ = out.str();
  }
  void exact(const char* what, double before, double after)
  {
    // Two NaN are the same value as the text keeps it; a position is never one.
    expect(before == after || (std::isnan(before) && std::isnan(after)), what, before, after);
  }
  // A pair of semi-axes: the second comes back as the first when the writer wrote one
  // radius for them (they differ by less than a thousandth).
  void axes(const char* what, double major, double minor, double majorAfter, double minorAfter)
  {
    exact(what, major, majorAfter);
    const double larger = std::fmax(std::fabs(major), std::fabs(minor));
    const bool circular = larger > 0.0 && std::fabs(major - minor) / larger < 0.001;
    if (circular)
      expect(minorAfter == major || minorAfter == minor, what, minor, minorAfter);
    else
      exact(what, minor, minorAfter);
  }

private:
  std::string text_;
};

// Degrees apart, the smaller way round.
inline double turnApart(double a, double b)
{
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::fmin(d, 360.0 - d);
}

// Within the step of the decimals written (each angle read back from its text, a sweep
// from two), and the rounding of the degree value itself.
inline double angleTolerance(unsigned int decimals, double degrees)
{
  return std::pow(10.0, -static_cast<double>(decimals)) * 1.000001 + 1e-12 * std::fmax(1.0, std::fabs(degrees));
}

// An arc is drawn as the line (or sector) from its start to its end, a cylinder's or
// cone's base as the sector between its angles: either way round draws the same.
inline void sectorAngles(Differences& d, unsigned int decimals, double start, double end, double startAfter,
                         double endAfter, bool cylinder)
{
  const char* const what = cylinder ? "cylinder drawn whole" : "arc without sweep";
  const auto none = [cylinder](double a, double b) {
    return cylinder ? korvCore::areAnglesEqual(a, b, kNoSweep) : std::fabs(b - a) <= kNoSweep;
  };
  const bool nothing = none(start, end);
  const bool nothingAfter = none(startAfter, endAfter);
  d.expect(nothing == nothingAfter, what, nothing, nothingAfter);
  const double s = start * kRadToDeg, e = end * kRadToDeg, sa = startAfter * kRadToDeg, ea = endAfter * kRadToDeg;
  if (nothing)
  {
    if (!cylinder)
      d.expect(turnApart(s, sa) <= angleTolerance(decimals, s), "arc angle (degrees)", s, sa);
    return;
  }
  const double sweep = std::fabs(e - s);
  const double sweepAfter = std::fabs(ea - sa);
  d.expect(std::fabs(sweep - sweepAfter) <= angleTolerance(decimals, sweep), "sweep (degrees)", sweep, sweepAfter);
  const double low = std::fmin(s, e), lowAfter = std::fmin(sa, ea);
  d.expect(turnApart(low, lowAfter) <= angleTolerance(decimals, low), "sweep from (degrees)", low, lowAfter);
}

template <class Kind>
const Kind* as(const CPGOGObject& object)
{
  return dynamic_cast<const Kind*>(&object);
}

inline void attributes(Differences& d, const CPGOGObject& a, const CPGOGObject& b)
{
  d.expect(a.kind == b.kind, "kind", a.kind, b.kind);
  d.expect(a.name == b.name, "name", a.name, b.name);
  d.expect(a.relative == b.relative, "relative", a.relative, b.relative);
  d.expect(a.comments == b.comments, "comment lines", a.comments.size(), b.comments.size());
  d.expect(a.drawFlag == b.drawFlag, "draw flag", a.drawFlag, b.drawFlag);
  d.expect(a.lineColor == b.lineColor, "line colour", a.lineColor.toString(), b.lineColor.toString());
  d.expect(a.fillColor == b.fillColor, "fill colour", a.fillColor.toString(), b.fillColor.toString());
  d.expect(a.lineWidth == b.lineWidth, "line width", a.lineWidth, b.lineWidth);
  d.expect(a.pointSize == b.pointSize, "point size", a.pointSize, b.pointSize);
  d.expect(a.lineStyle == b.lineStyle, "line style", a.lineStyle, b.lineStyle);
  d.expect(a.filled == b.filled, "filled", a.filled, b.filled);
  d.expect(a.outline == b.outline, "outline", a.outline, b.outline);
  d.expect(a.followFlags == b.followFlags, "follow flags", a.followFlags, b.followFlags);
  d.exact("course offset", a.offsetCourse, b.offsetCourse);
  d.exact("pitch offset", a.offsetPitch, b.offsetPitch);
  d.exact("roll offset", a.offsetRoll, b.offsetRoll);
  d.exact("altitude offset", a.offsetAlt, b.offsetAlt);
  d.expect(a.depthBuffer == b.depthBuffer, "depth buffer", a.depthBuffer, b.depthBuffer);
  d.expect(a.relativeToGround == b.relativeToGround, "relative to ground", a.relativeToGround, b.relativeToGround);
  d.expect(a.tessellate == b.tessellate, "tessellate", a.tessellate, b.tessellate);
  d.expect(a.greatCircle == b.greatCircle, "great circle", a.greatCircle, b.greatCircle);
  d.expect(a.billboard == b.billboard, "billboard", a.billboard, b.billboard);
  d.expect(a.extrude == b.extrude, "extruded", a.extrude, b.extrude);
  d.expect(a.extrudeHeightSet == b.extrudeHeightSet, "extrusion height given", a.extrudeHeightSet,
           b.extrudeHeightSet);
  d.exact("extrusion height", a.extrudeHeight, b.extrudeHeight);
  d.expect(a.priority == b.priority, "priority", a.priority, b.priority);
}

inline void centre(Differences& d, double a1, double a2, double a3, double b1, double b2, double b3)
{
  d.exact("first coordinate", a1, b1);
  d.exact("second coordinate", a2, b2);
  d.exact("third coordinate", a3, b3);
}

inline void geometry(Differences& d, const CPGOGObject& a, const CPGOGObject& b)
{
  const unsigned int decimals = a.anglePrecision;
  if (const auto* x = as<CPGOGCircle>(a))
  {
    const auto* y = as<CPGOGCircle>(b);
    d.expect(y && y->records.size() == x->records.size(), "circle records", x->records.size(),
             y ? y->records.size() : 0);
    for (std::size_t i = 0; !d.any() && i < x->records.size(); ++i)
    {
      const CPGOGCircleData& r = x->records[i];
      const CPGOGCircleData& s = y->records[i];
      centre(d, r.first, r.second, r.third, s.first, s.second, s.third);
      d.axes("circle axes", r.semiMajor, r.semiMinor, s.semiMajor, s.semiMinor);
      d.exact("circle inner radius", r.innerRadius, s.innerRadius);
    }
  }
  else if (const auto* x = as<CPGOGArc>(a))
  {
    const auto* y = as<CPGOGArc>(b);
    d.expect(y && y->records.size() == x->records.size(), "arc records", x->records.size(), y ? y->records.size() : 0);
    for (std::size_t i = 0; !d.any() && i < x->records.size(); ++i)
    {
      const CPGOGArcData& r = x->records[i];
      const CPGOGArcData& s = y->records[i];
      centre(d, r.first, r.second, r.third, s.first, s.second, s.third);
      d.axes("arc axes", r.semiMajor, r.semiMinor, s.semiMajor, s.semiMinor);
      d.exact("arc inner radius", r.innerRadius, s.innerRadius);
      sectorAngles(d, decimals, r.startAngle, r.endAngle, s.startAngle, s.endAngle, false);
    }
  }
  else if (const auto* x = as<CPGOGEllipsoid>(a))
  {
    const auto* y = as<CPGOGEllipsoid>(b);
    d.expect(y && y->records.size() == x->records.size(), "ellipsoid records", x->records.size(),
             y ? y->records.size() : 0);
    for (std::size_t i = 0; !d.any() && i < x->records.size(); ++i)
    {
      const CPGOG3DData& r = x->records[i];
      const CPGOG3DData& s = y->records[i];
      centre(d, r.first, r.second, r.third, s.first, s.second, s.third);
      d.expect(r.sphere == s.sphere, "sphere flag", r.sphere, s.sphere);
      d.expect(r.wholeBody == s.wholeBody, "whole body", r.wholeBody, s.wholeBody);
      if (r.sphere)
        d.axes("sphere axes", r.axis1, r.axis2, s.axis1, s.axis2);
      else
      {
        d.exact("first axis", r.axis1, s.axis1);
        d.exact("second axis", r.axis2, s.axis2);
      }
      d.exact("vertical axis", r.axis3, s.axis3);
      // What is drawn: the mesh made of the record.
      const Hemisphere& m = *y->spheres[i]->hemisphere;
      d.expect(m.axis1() == s.axis1 && m.axis2() == s.axis2 && m.axis3() == s.axis3, "mesh of the record",
               s.axis3, m.axis3());
    }
  }
  else if (const auto* x = as<CPGOGCylinder>(a))
  {
    const auto* y = as<CPGOGCylinder>(b);
    d.expect(y && y->records.size() == x->records.size(), "cylinder records", x->records.size(),
             y ? y->records.size() : 0);
    for (std::size_t i = 0; !d.any() && i < x->records.size(); ++i)
    {
      const CPGOGCylData& r = x->records[i];
      const CPGOGCylData& s = y->records[i];
      centre(d, r.first, r.second, r.third, s.first, s.second, s.third);
      d.axes("cylinder axes", r.semiMajor, r.semiMinor, s.semiMajor, s.semiMinor);
      d.exact("cylinder inner radius", r.innerRadius, s.innerRadius);
      d.exact("cylinder half height", r.halfHeight, s.halfHeight);
      sectorAngles(d, decimals, r.startAngle, r.endAngle, s.startAngle, s.endAngle, true);
    }
  }
  else if (const auto* x = as<CPGOGPoints>(a))
  {
    const auto* y = as<CPGOGPoints>(b);
    d.expect(y && y->pointCount == x->pointCount, "point count", x->pointCount, y ? y->pointCount : 0);
    for (unsigned int i = 0; !d.any() && i < x->pointCount; ++i)
    {
      const double* p = x->getPoint_(i);
      const double* q = y->getPoint_(i);
      centre(d, p[0], p[1], p[2], q[0], q[1], q[2]);
    }
  }
  else if (const auto* x = as<CPGOGText>(a))
  {
    const auto* y = as<CPGOGText>(b);
    d.expect(y != nullptr, "annotation", true, false);
    if (y)
    {
      centre(d, x->position[0], x->position[1], x->position[2], y->position[0], y->position[1], y->position[2]);
      d.expect(x->fontName == y->fontName, "font", x->fontName, y->fontName);
    }
  }
  else if (const auto* x = as<LatLonAltBox>(a))
  {
    const auto* y = as<LatLonAltBox>(b);
    d.expect(y && y->boxes.size() == x->boxes.size(), "boxes", x->boxes.size(), y ? y->boxes.size() : 0);
    for (std::size_t i = 0; !d.any() && i < x->boxes.size(); ++i)
    {
      const LatLonAltBox::Values& r = x->boxes[i];
      const LatLonAltBox::Values& s = y->boxes[i];
      d.exact("north", r.north, s.north);
      d.exact("south", r.south, s.south);
      d.exact("east", r.east, s.east);
      d.exact("west", r.west, s.west);
      d.exact("lower altitude", r.lower, s.lower);
      d.exact("upper altitude", r.upper, s.upper);
    }
  }
}
}

// "" when `after` is `before` as far as a saved text keeps it; otherwise the first
// difference, as "what: value became value".
inline std::string shapeDifference(const CPGOGObject& before, const CPGOGObject& after)
{
  sameShape::Differences d;
  sameShape::attributes(d, before, after);
  if (!d.any())
    sameShape::geometry(d, before, after);
  return d.text();
}

// The same for the objects of two files, in order: "" or the object and its difference.
inline std::string objectsDifference(const std::vector<CPGOGObject*>& before, const std::vector<CPGOGObject*>& after)
{
  if (before.size() != after.size())
    return "objects: " + std::to_string(before.size()) + " became " + std::to_string(after.size());
  for (std::size_t i = 0; i < before.size(); ++i)
  {
    const std::string difference = shapeDifference(*before[i], *after[i]);
    if (!difference.empty())
      return "object " + std::to_string(i) + ", " + difference;
  }
  return "";
}
}

#endif
