/*
 * Takes a copy of a GOG object's attributes and raw numbers, and puts them back on the object
 * written later. The constructor fills the attribute fields and, by the object's kind, at most one
 * of two number lists. On writing, applyTo hands the attributes over, while point and size swap a
 * recomputed number for the one read when the two agree closely. Those three methods are const, so
 * one kept record can serve repeated saves.
 */
#include "plugins/shapewright/KeptGog.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "plugins/shapewright/Serializer.h"

namespace OverlayEditor
{
KeptGog::KeptGog(const CPGOGObject& object)
  : lineColor(object.lineColor),
    fillColor(object.fillColor),
    lineWidth(object.lineWidth),
    pointSize(object.pointSize),
    lineStyle(object.lineStyle),
    filled(object.filled),
    depthBuffer(object.depthBuffer),
    relativeToGround(object.relativeToGround),
    tessellate(object.tessellate),
    greatCircle(object.greatCircle),
    extrude(object.extrude),
    extrudeHeightSet(object.extrudeHeightSet),
    extrudeHeight(object.extrudeHeight),
    outline(object.outline),
    followFlags(object.followFlags),
    billboard(object.billboard),
    offsetCourse(object.offsetCourse),
    offsetPitch(object.offsetPitch),
    offsetRoll(object.offsetRoll),
    offsetAlt(object.offsetAlt),
    priority(object.priority),
    comments(object.comments),
    rangeUnits(object.rangeUnits),
    altitudeUnits(object.altitudeUnits)
{
  // An object that matches none of the kinds tested from here on leaves both lists empty, and
  // point() and size() then answer false for it.
  if (const auto* list = dynamic_cast<const CPGOGPoints*>(&object))
  {
    points = list->points;
    return;
  }
  if (const auto* text = dynamic_cast<const CPGOGText*>(&object))
  {
    points.assign(text->position, text->position + 3);
    return;
  }
  // Centres and sizes go into one flat list without a note of which is which, because size() looks
  // them up by value alone. Lengths stored as halves are doubled to match the whole ones: a half
  // height of 50 is kept as 100, and an ellipsoid keeps its axes both ways.
  const auto add = [this](std::initializer_list<double> values) { sizes.insert(sizes.end(), values); };
  if (const auto* circle = dynamic_cast<const CPGOGCircle*>(&object))
    for (const CPGOGCircleData& r : circle->records)
      add({r.first, r.second, r.third, r.semiMajor, r.semiMinor});
  else if (const auto* arc = dynamic_cast<const CPGOGArc*>(&object))
    for (const CPGOGArcData& r : arc->records)
      add({r.first, r.second, r.third, r.semiMajor, r.semiMinor});
  else if (const auto* cylinder = dynamic_cast<const CPGOGCylinder*>(&object))
    for (const CPGOGCylData& r : cylinder->records)
      add({r.first, r.second, r.third, r.semiMajor, r.semiMinor, 2.0 * r.halfHeight});
  else if (const auto* ellipsoid = dynamic_cast<const CPGOGEllipsoid*>(&object))
    for (const CPGOG3DData& r : ellipsoid->records)
      add({r.first, r.second, r.third, r.axis1, r.axis2, r.axis3, 2.0 * r.axis1, 2.0 * r.axis2, 2.0 * r.axis3});
}

namespace
{
// Whether a value the editor computed is the one read: its conversions (degrees to
// radians and back, geodesic handles, a platform's frame) keep ten digits and more.
bool near(double value, double read)
{
  // The tolerance is relative above 1 and absolute below: 5e-6 for a read value of 5000, 1e-9 for
  // 0.5. A NaN never matches.
  return std::fabs(value - read) <= 1e-9 * std::max(1.0, std::fabs(read));
}
}

bool KeptGog::point(std::size_t index, int coordinate, double& value) const
{
  // Three numbers per point in one list: coordinate 1 of point 2 is at 7. The coordinate must be 0
  // to 2, or it would land in another point.
  const std::size_t at = 3 * index + static_cast<std::size_t>(coordinate);
  if (at >= points.size() || !near(value, points[at]))
    return false;
  value = points[at];
  return true;
}

bool KeptGog::size(double& value) const
{
  // The first close value wins, in the order the constructor added them; with no match the
  // caller's value stays as it was.
  for (double read : sizes)
  {
    if (near(value, read))
    {
      value = read;
      return true;
    }
  }
  return false;
}

void KeptGog::applyTo(CPGOGObject& object, unsigned int given) const
{
  // A set bit means the shape supplied that attribute, so the object's value is left alone; a
  // clear bit lets the kept one overwrite it.
  if ((given & Serializer::GIVEN_LINE_COLOR) == 0)
    object.lineColor = lineColor;
  if ((given & Serializer::GIVEN_FILL_COLOR) == 0)
    object.fillColor = fillColor;
  if ((given & Serializer::GIVEN_LINE_WIDTH) == 0)
    object.lineWidth = lineWidth;
  if ((given & Serializer::GIVEN_POINT_SIZE) == 0)
    object.pointSize = pointSize;
  if ((given & Serializer::GIVEN_LINE_STYLE) == 0)
    object.lineStyle = lineStyle;
  if ((given & Serializer::GIVEN_FILLED) == 0)
    object.filled = filled;
  // From here on no bit is consulted: whatever the object held in these fields is replaced.
  object.depthBuffer = depthBuffer;
  object.relativeToGround = relativeToGround;
  object.tessellate = tessellate;
  object.greatCircle = greatCircle;
  object.extrude = extrude;
  object.extrudeHeightSet = extrudeHeightSet;
  object.extrudeHeight = extrudeHeight;
  object.outline = outline;
  object.followFlags = followFlags;
  object.billboard = billboard;
  object.offsetCourse = offsetCourse;
  object.offsetPitch = offsetPitch;
  object.offsetRoll = offsetRoll;
  object.offsetAlt = offsetAlt;
  object.priority = priority;
  object.comments = comments;
  object.rangeUnits = rangeUnits;
  object.altitudeUnits = altitudeUnits;
}
}
