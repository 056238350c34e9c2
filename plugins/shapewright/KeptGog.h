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
};
}

#endif
