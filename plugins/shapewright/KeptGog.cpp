#include "plugins/shapewright/KeptGog.h"

#include "gog/CPGOGObject.h"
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
    comments(object.comments)
{
}

void KeptGog::applyTo(CPGOGObject& object, unsigned int given) const
{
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
}
}
