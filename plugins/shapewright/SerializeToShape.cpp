/*
 * Turns a run of serializer calls into editor shapes. beginShape allocates a shape and aims
 * current_ and one pointer of its family at it; the setters that follow test these pointers, so a
 * value the open kind cannot take is dropped. endShape moves the shape into finished_, out of the
 * setters' reach. The shapes stay owned here, so pointers from shapes() are dead after clearShapes
 * or the destructor. A point converter has to be set before beginShape, which hands it to the
 * shape, and before the points, which are converted as they arrive.
 */
#include "plugins/shapewright/SerializeToShape.h"

#include <climits>
#include <cmath>
#include <sstream>

#include "plugins/shapewright/AnnotationShape.h"
#include "plugins/shapewright/CylinderShape.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/PolygonShape.h"
#include "plugins/shapewright/RectangleShape.h"

namespace OverlayEditor
{
namespace
{
constexpr int kDefaultFontSize = 10;

// The font size of a number: truncated toward zero, held to the int range.
int fontSizeOf(double size)
{
  // NaN compares false with both limits below and would otherwise reach the cast.
  if (std::isnan(size))
    return kDefaultFontSize;
  // Casting a double outside the int range is undefined, so the limits are tested first: 3e9 gives
  // INT_MAX, 12.9 gives 12.
  if (size >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (size <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(size);
}
}

SerializeToShape::SerializeToShape(const Preferences& prefs) : prefs_(&prefs) {}

SerializeToShape::~SerializeToShape() { clearShapes(); }

void SerializeToShape::clearShapes()
{
  for (Shape* shape : finished_)
    delete shape;
  finished_.clear();
  unnamed_.clear();
  discardOpen_();
}

// The address leaves unnamed_ before the delete; a later shape allocated at the same address would
// otherwise count as unnamed.
void SerializeToShape::discardOpen_()
{
  // The open shape is the one of its family's member.
  unnamed_.erase(current_);
  // Deleting null does nothing, so this may run with no shape open. The family pointers alias
  // current_ and are just reset.
  delete current_;
  current_ = nullptr;
  annotation_ = nullptr;
  round_ = nullptr;
  rectangle_ = nullptr;
  polygon_ = nullptr;
}

void SerializeToShape::beginShape(ShapeType type, unsigned long platformId)
{
  // Returns before the discard: a shape already open stays open and goes on taking values.
  if (type == SHAPE_NONE)
    return;
  platformId_ = platformId;
  discardOpen_();
  switch (type)
  {
  // Three kinds share one polygon mode, so the shape's mode does not tell them apart afterwards.
  case SHAPE_POINTS:
  case SHAPE_LINE:
  case SHAPE_LINE_SEGMENTS: current_ = polygon_ = new PolygonShape(*prefs_, PolygonShape::LINE); break;
  case SHAPE_POLYGON: current_ = polygon_ = new PolygonShape(*prefs_, PolygonShape::POLYGON); break;
  case SHAPE_RECTANGLE: current_ = rectangle_ = new RectangleShape(*prefs_, RectangleShape::RECTANGLE); break;
  case SHAPE_CIRCLE: current_ = round_ = new CylinderShape(*prefs_, CylinderShape::CIRCLE); break;
  case SHAPE_ELLIPSE: current_ = round_ = new CylinderShape(*prefs_, CylinderShape::ELLIPSE); break;
  case SHAPE_ARC: current_ = round_ = new CylinderShape(*prefs_, CylinderShape::ARC); break;
  case SHAPE_CYLINDER: current_ = round_ = new CylinderShape(*prefs_, CylinderShape::CYLINDER); break;
  case SHAPE_SPHERE: current_ = round_ = new CylinderShape(*prefs_, CylinderShape::SPHERE); break;
  case SHAPE_HEMISPHERE: current_ = round_ = new CylinderShape(*prefs_, CylinderShape::HEMISPHERE); break;
  case SHAPE_ELLIPSOID: current_ = round_ = new CylinderShape(*prefs_, CylinderShape::ELLIPSOID); break;
  case SHAPE_CONE: current_ = round_ = new CylinderShape(*prefs_, CylinderShape::CONE); break;
  case SHAPE_ANNOTATION: current_ = annotation_ = new AnnotationShape(*prefs_); break;
  // The earlier shape is already gone here and none is open, so the setters and endShape that
  // follow do nothing. Going on would call through a null current_.
  default: return;
  }
  // False for centerOnHost, because the positions come from the calls that follow.
  current_->setAttachedPlatformId(platformId, pointConverter_, false);
}

void SerializeToShape::endShape()
{
  // The entry in unnamed_ is left alone, so named() still answers for the closed shape. A second
  // endShape in a row adds nothing.
  if (current_ != nullptr)
    finished_.push_back(current_);
  current_ = nullptr;
  annotation_ = nullptr;
  round_ = nullptr;
  rectangle_ = nullptr;
  polygon_ = nullptr;
}

korvCore::Vec3 SerializeToShape::converted_(const korvCore::Vec3& point) const
{
  // Id 0 means the point is geodetic already; without a converter it also passes unchanged.
  if (platformId_ == 0 || pointConverter_ == nullptr)
    return point;
  korvCore::Vec3 lla;
  pointConverter_->convertXyzToLla(point, lla);
  return lla;
}

void SerializeToShape::setItemName(const std::string& name)
{
  if (current_ == nullptr)
    return;
  // The last call decides: an empty name followed by "A" leaves the shape named.
  if (name.empty())
    unnamed_.insert(current_);
  else
    unnamed_.erase(current_);
  current_->setName(name.empty() ? current_->name() : name);
}

bool SerializeToShape::named(const Shape* shape) const
{
  // Compares addresses, so ask with a pointer from shapes(), not with a clone. A shape that never
  // got a setItemName call counts as named.
  return unnamed_.count(shape) == 0;
}

void SerializeToShape::addPoint(const korvCore::Vec3& point)
{
  // A polygon gets each point appended, so call order is vertex order. A rectangle matches no
  // branch; its corners come through addCorner.
  const korvCore::Vec3 q = converted_(point);
  if (polygon_ != nullptr)
    polygon_->insertPointAtIndex(polygon_->getNumPoints(), q);
  else if (round_ != nullptr)
    round_->setCenter(q);
  else if (annotation_ != nullptr)
    annotation_->setPosition(q);
}

void SerializeToShape::addCorner(const korvCore::Vec3& corner)
{
  if (rectangle_ == nullptr)
    return;
  const korvCore::Vec3 q = converted_(corner);
  // The rectangle itself tells which corner is due. Once it has a first corner, further calls all
  // go to the last one.
  if (!rectangle_->hasFirstCorner())
    rectangle_->setFirstCorner(q);
  else
    rectangle_->setLastCorner(q);
}

void SerializeToShape::setMajorRadius(double metres)
{
  if (round_ != nullptr)
    round_->setMajorRadius(metres);
}

void SerializeToShape::setMinorRadius(double metres)
{
  if (round_ != nullptr)
    round_->setMinorRadius(metres);
}

void SerializeToShape::setHeight(double metres)
{
  if (round_ != nullptr)
    round_->setHeight(metres);
}

void SerializeToShape::setStartEndAngles(double start, double end)
{
  if (round_ == nullptr)
    return;
  round_->setStartAngle(start);
  round_->setEndAngle(end);
}

void SerializeToShape::setLineColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
  // A dynamic_cast of null yields null, so this also covers the case of no open shape.
  if (auto* line = dynamic_cast<BaseLineShape*>(current_))
    line->setLineColor(red, green, blue, alpha);
  // Red lands in the top byte: 255, 128, 0, 160 packs to 0xFF8000A0.
  if (annotation_ != nullptr)
    annotation_->setColor(static_cast<unsigned int>(red) << 24 | static_cast<unsigned int>(green) << 16 |
                          static_cast<unsigned int>(blue) << 8 | alpha);
}

void SerializeToShape::setFillColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
  if (auto* filled = dynamic_cast<BaseFilledShape*>(current_))
    filled->setFillColor(red, green, blue, alpha);
}

void SerializeToShape::setFilled(bool filled)
{
  if (auto* shape = dynamic_cast<BaseFilledShape*>(current_))
    shape->setFilled(filled);
}

void SerializeToShape::setVisible(bool visible)
{
  // The shape is not active yet: nothing is drawn.
  if (current_ != nullptr)
    current_->setShown(visible);
}

void SerializeToShape::setKept(std::shared_ptr<const KeptGog> kept)
{
  if (current_ != nullptr)
    current_->setKept(std::move(kept));
}

void SerializeToShape::setLineWidth(int width)
{
  if (auto* line = dynamic_cast<BaseLineShape*>(current_))
    line->setLineWidth(static_cast<double>(width));
}

// Point size and line style are accepted and dropped; the base declares both pure virtual, so the
// class needs them to be instantiable.
void SerializeToShape::setPointSize(int) {}

void SerializeToShape::setLineStyle(LineStyle) {}

void SerializeToShape::setFontName(const std::string& font)
{
  if (annotation_ == nullptr)
    return;
  std::istringstream words(font);
  std::string name;
  words >> name;
  double size = 0.0;
  // The success of the read is kept apart, since a failed one leaves 0 in size. "arial.ttf 12.7"
  // gives size 12; "Times New Roman 12" gives the name "Times" and size 10, because "New" is no
  // number.
  const bool hasSize = static_cast<bool>(words >> size);
  annotation_->setFontName(name);
  annotation_->setFontSize(hasSize ? fontSizeOf(size) : kDefaultFontSize);
}
}
