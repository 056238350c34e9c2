#ifndef KORV_PLUGINS_SHAPEWRIGHT_KEPTGOG_H
#define KORV_PLUGINS_SHAPEWRIGHT_KEPTGOG_H

// What a shape read from GOG text keeps of its object beyond what the editor edits: the
// GOG attributes of the block as read (line style, depth buffer, altitude mode, extrusion,
// offsets, comments, ...), written back with the shape so that a save says what the file
// said. A shape the editor made has none, and is written with the editor's own defaults.
//
// The colours, widths and flags a shape gives the serializer itself (an annotation's
// colour, a line's width, a polygon's fill) are the shape's; the kept values of those
// stand only where the shape gives none (an annotation's fill colour and line width).

#include <cstddef>
#include <string>
#include <vector>

#include "gog/OpenGLColor.h"

class CPGOGObject;

namespace OverlayEditor
{
struct KeptGog
{
  // The object's attributes as read.
  explicit KeptGog(const CPGOGObject& object);

  // What the shape gave no value of (the Serializer's Given bits), then everything no
  // shape edits, onto the object written.
  void applyTo(CPGOGObject& object, unsigned int given) const;

  OpenGLColor lineColor;
  OpenGLColor fillColor;
  int lineWidth;
  int pointSize;
  int lineStyle;
  bool filled;
  bool depthBuffer;
  bool relativeToGround;
  bool tessellate;
  bool greatCircle;
  bool extrude;
  bool extrudeHeightSet;
  double extrudeHeight;  // metres
  bool outline;
  int followFlags;
  bool billboard;
  double offsetCourse;  // degrees
  double offsetPitch;
  double offsetRoll;
  double offsetAlt;  // metres
  std::string priority;
  std::vector<std::string> comments;  // the block's comment lines, verbatim
  // The units the block's lengths and altitudes were read in (UTILS::UnitType_t codes).
  int rangeUnits;
  int altitudeUnits;

  // The numbers as read, for a value the person did not change to be written as it was
  // read (to the last bit, which the editor's own conversions do not keep): the points of
  // a point list or the position of an annotation (three coordinates each, as the object
  // holds them), and the centre and sizes of a round shape (radii, semi-axes, whole axes
  // and heights).
  std::vector<double> points;
  std::vector<double> sizes;
  // True, and `value` made the value as read, when `value` (a coordinate of point
  // `index`, or a size or centre coordinate) is that value to the editor's precision.
  bool point(std::size_t index, int coordinate, double& value) const;
  bool size(double& value) const;
};
}

#endif
