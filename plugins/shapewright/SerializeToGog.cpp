/*
 * Builds GOG objects from a shape's calls and writes them out as text. Between beginShape and
 * endShape, point lists and annotations put their points straight into the open object, while
 * round shapes collect centre, sizes and angles in scratch_. endShape then rounds or restores the
 * numbers, passes a round shape's record to its object, applies what was kept and moves the object
 * to finished_, in that order. writeTo goes through the finished objects and leaves out one still
 * open.
 */
#include "plugins/shapewright/SerializeToGog.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "plugins/shapewright/KeptGog.h"
#include "plugins/shapewright/PointConverter.h"

namespace OverlayEditor
{
namespace
{
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kTwoPi = 6.283185307179586;
// Sizes and angles closer than this are equal.
constexpr double kTolerance = 1e-6;

// endShape takes a minor axis still at 0 as not given, so a new record must start from zeros.
std::unique_ptr<CPGOGCylData> zeroedRecord() { return std::unique_ptr<CPGOGCylData>(new CPGOGCylData{}); }

bool isPointList(int kind) { return kind >= GOG::KIND_POINTS && kind <= GOG::KIND_POLYGON; }

// A position or size to ten significant digits, as the editor's GOG text carries a value
// of its own (one the person placed or changed). The GOG writer writes every value it is
// given so that it reads back as the same double; the editor's own shapes hold theirs no
// closer than this (they pass through geodesic conversions), so that a shape saved, loaded
// and saved again writes the same text. A value read and not changed is written as read.
double asSaved(double value)
{
  char text[32];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 10);
  // At ten digits 38.123456789012 becomes 38.12345679. saved starts as the value itself because
  // from_chars leaves it alone on failure.
  double saved = value;
  std::from_chars(text, written.ptr, saved);
  return saved;
}
}

SerializeToGog::SerializeToGog() : scratch_(zeroedRecord()) {}

SerializeToGog::~SerializeToGog() { clear(); }

// The caller owns the result. Spheres, hemispheres and ellipsoids are made by one call, so
// endShape has to tell them apart by their sizes. A type not listed gives null, and no object is
// added for it.
CPGOGObject* SerializeToGog::gogFactory_(ShapeType type) const
{
  GOGBaseFactory factory;
  switch (type)
  {
  case SHAPE_POINTS: return factory.makePoints(GOG::POINT_TYPE_POINTS, nullptr);
  case SHAPE_LINE: return factory.makePoints(GOG::POINT_TYPE_LINE, nullptr);
  case SHAPE_LINE_SEGMENTS: return factory.makePoints(GOG::POINT_TYPE_LINESEGS, nullptr);
  case SHAPE_POLYGON:
  case SHAPE_RECTANGLE: return factory.makePoints(GOG::POINT_TYPE_POLYGON, nullptr);
  case SHAPE_CIRCLE:
  case SHAPE_ELLIPSE: return factory.makeCircle(nullptr);
  case SHAPE_ARC: return factory.makeArc(nullptr);
  case SHAPE_CYLINDER: return factory.makeCylinder(nullptr);
  case SHAPE_SPHERE:
  case SHAPE_HEMISPHERE:
  case SHAPE_ELLIPSOID: return factory.makeEllipsoid(nullptr);
  case SHAPE_ANNOTATION: return factory.makeText(std::string(), nullptr);
  case SHAPE_CONE: return factory.makeCone(nullptr);
  default: return nullptr;
  }
}

void SerializeToGog::beginShape(ShapeType type, unsigned long platformId)
{
  platformId_ = platformId;
  // A shape begun but not closed is dropped here. given_ and kept_ are cleared so that they
  // describe the new shape, which is why setKept must follow beginShape.
  current_.reset(gogFactory_(type));
  given_ = 0;
  kept_.reset();
}

void SerializeToGog::endShape()
{
  if (!current_)
    return;
  CPGOGObject& object = *current_;
  const KeptGog* kept = kept_.get();
  // A value the shape kept as read is written as read; any other to ten digits.
  const auto held = [kept](double value) { return kept != nullptr && kept->size(value) ? value : asSaved(value); };
  const auto heldPoint = [kept](std::size_t index, int coordinate, double& value) {
    if (kept == nullptr || !kept->point(index, coordinate, value))
      value = asSaved(value);
  };
  if (auto* list = dynamic_cast<CPGOGPoints*>(&object))
  {
    // points holds three values in a row for each point: with 6 values, i = 1 handles slots 3 to 5
    // and i = 2 fails the test, as 8 is not below 6.
    for (std::size_t i = 0; 3 * i + 2 < list->points.size(); ++i)
      for (int c = 0; c < 3; ++c)
        heldPoint(i, c, list->points[3 * i + static_cast<std::size_t>(c)]);
  }
  else if (auto* text = dynamic_cast<CPGOGText*>(&object))
  {
    double at[3] = {text->position[0], text->position[1], text->position[2]};
    for (int c = 0; c < 3; ++c)
      heldPoint(0, c, at[c]);
    text->setPosition(at[0], at[1], at[2]);
  }
  object.finishProcessing(platformId_ != 0, 0.0, 0.0, 0.0);
  CPGOGCylData& r = *scratch_;
  r.first = held(r.first);
  r.second = held(r.second);
  r.third = held(r.third);
  // Looked up and rounded as the whole height, the number setHeight was given: 25 is stored as
  // 12.5 and goes to held as 25.
  r.halfHeight = held(2.0 * r.halfHeight) * 0.5;
  // A shape that gives one radius comes out round: a major of 50 alone makes both 50.
  if (r.semiMinor == 0.0)
    r.semiMinor = r.semiMajor;
  if (object.kind != GOG::KIND_ELLIPSOID)  // an ellipsoid's axes are rounded as they are written
  {
    r.semiMajor = held(r.semiMajor);
    r.semiMinor = held(r.semiMinor);
  }

  switch (object.kind)
  {
  case GOG::KIND_CIRCLE:
    static_cast<CPGOGCircle&>(object).addEllipseAbsolute(r.semiMajor, r.semiMinor, r.first, r.second, r.third);
    object.depthBuffer = false;
    break;
  case GOG::KIND_ARC:
    // Arc angles are turned into degrees here; the cylinder case passes its record on in radians.
    static_cast<CPGOGArc&>(object).addArcAbsolute(r.startAngle * kRadToDeg, r.endAngle * kRadToDeg, r.semiMajor,
                                                  r.semiMinor, r.first, r.second, r.third, r.innerRadius);
    object.depthBuffer = false;
    break;
  case GOG::KIND_ELLIPSOID:
  {
    const double major = r.semiMajor;
    const double height = 2.0 * r.halfHeight;
    const double half = r.halfHeight;
    bool sphere = false;
    bool whole = false;
    double c = major;
    // The form follows from the major radius and the height, and this first test compares the
    // whole height, not its half. For a radius of 100, a height of 100 gives a sphere of radius
    // 100; 60 gives a whole ellipsoid with c = 30; 0 gives a sphere that is not whole, of radius
    // 100; -60 gives an ellipsoid that is not whole, with c = 100.
    if (half > 0.0 && std::fabs(major - height) < kTolerance)
    {
      sphere = true, whole = true, c = height;
    }
    else if (half > 0.0 && half < kTolerance)
    {
      sphere = true, whole = true, c = height;
    }
    else if (half >= kTolerance)
    {
      sphere = false, whole = true, c = half;
    }
    else if (std::fabs(major) < kTolerance || std::fabs(half) < kTolerance)
    {
      sphere = true, whole = false, c = major;
    }
    else
    {
      sphere = false, whole = false, c = major;
    }
    // A sphere is one radius, c, every way (the GOG writer writes what a record holds); the
    // others are written as whole axes, each to ten significant digits.
    if (sphere)
    {
      c = held(c);
      static_cast<CPGOGEllipsoid&>(object).addEllipsoidAbsolute(true, whole, c, c, c, r.first, r.second, r.third);
    }
    else
    {
      const auto axis = [&held](double semiAxis) { return held(2.0 * semiAxis) * 0.5; };
      static_cast<CPGOGEllipsoid&>(object).addEllipsoidAbsolute(false, whole, axis(major), axis(r.semiMinor),
                                                                axis(c), r.first, r.second, r.third);
    }
    object.depthBuffer = true;
    break;
  }
  case GOG::KIND_CYLINDER:
  case GOG::KIND_CONE:
    // Equal angles, including the 0 and 0 of a shape that set none, mean all the way round.
    if (std::fabs(r.startAngle - r.endAngle) < kTolerance)
    {
      r.startAngle = 0.0;
      r.endAngle = kTwoPi;
    }
    static_cast<CPGOGCylinder&>(object).addCylinderAbsolute(r);
    object.depthBuffer = true;
    break;
  default:
    // Point lists and annotations.
    object.depthBuffer = false;
    break;
  }
  // Comes after the object is complete; given_ tells it which attributes the shape set itself.
  if (kept_)
    kept_->applyTo(object, given_);
  kept_.reset();
  given_ = 0;
  finished_.push_back(std::move(current_));
  // A fresh record keeps this shape's radii, height and angles out of the next one.
  scratch_ = zeroedRecord();
}

void SerializeToGog::setItemName(const std::string& name)
{
  if (current_)
    current_->setName(name);
}

void SerializeToGog::addPoint(const korvCore::Vec3& point)
{
  if (!current_)
    return;
  korvCore::Vec3 written;
  // An attached point becomes metres from the reference; otherwise a latitude of 0.5 radians
  // becomes 28.6479 degrees.
  if (platformId_ != 0 && pointConverter_ != nullptr)
    pointConverter_->convertLlaToXyz(point, written);
  else
    written = korvCore::Vec3(point.lat() * kRadToDeg, point.lon() * kRadToDeg, point.alt());
  // Rounded (or taken as read) when the shape is closed.

  if (isPointList(current_->kind) || current_->kind == GOG::KIND_ANNOTATION)
  {
    current_->addPoint(written.x(), written.y(), written.z(), false);
    return;
  }
  // A round shape has one centre, so a later point replaces an earlier one.
  scratch_->first = written.x();
  scratch_->second = written.y();
  scratch_->third = written.z();
}

void SerializeToGog::addCorner(const korvCore::Vec3&) {}

void SerializeToGog::setMajorRadius(double metres) { scratch_->semiMajor = metres; }

void SerializeToGog::setMinorRadius(double metres) { scratch_->semiMinor = metres; }

void SerializeToGog::setHeight(double metres) { scratch_->halfHeight = metres * 0.5; }

void SerializeToGog::setStartEndAngles(double start, double end)
{
  scratch_->startAngle = start;
  scratch_->endAngle = end;
}

void SerializeToGog::setLineColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
  if (current_)
  {
    current_->lineColor = OpenGLColor(red, green, blue, alpha);
    // The bit reaches applyTo at endShape and marks the colour as the shape's own; the other
    // setters that touch given_ work the same way.
    given_ |= GIVEN_LINE_COLOR;
  }
}

void SerializeToGog::setFillColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
  if (current_)
  {
    current_->fillColor = OpenGLColor(red, green, blue, alpha);
    given_ |= GIVEN_FILL_COLOR;
  }
}

void SerializeToGog::setFilled(bool filled)
{
  if (current_)
  {
    current_->filled = filled;
    given_ |= GIVEN_FILLED;
  }
}

// Like the name and the font, visibility sets no bit in given_.
void SerializeToGog::setVisible(bool visible)
{
  if (current_)
    current_->setDraw(visible);
}

void SerializeToGog::setLineWidth(int width)
{
  if (current_)
  {
    current_->lineWidth = width;
    given_ |= GIVEN_LINE_WIDTH;
  }
}

void SerializeToGog::setPointSize(int size)
{
  if (current_)
  {
    current_->pointSize = size;
    given_ |= GIVEN_POINT_SIZE;
  }
}

void SerializeToGog::setLineStyle(LineStyle style)
{
  if (current_)
  {
    current_->lineStyle = style;
    given_ |= GIVEN_LINE_STYLE;
  }
}

void SerializeToGog::setKept(std::shared_ptr<const KeptGog> kept)
{
  if (current_)
    kept_ = std::move(kept);
}

void SerializeToGog::setFontName(const std::string& font)
{
  if (current_)
    current_->setFontName(font);
}

std::ostream& SerializeToGog::writeTo(std::ostream& out, unsigned int precision)
{
  for (const std::string& line : fileComments_)
    out << line << std::endl;
  out << "version 2" << std::endl;
  for (const std::unique_ptr<CPGOGObject>& object : finished_)
  {
    object->setAngleUnitsPrecision(precision);
    object->writeTo(out);
  }
  return out;
}

void SerializeToGog::clear()
{
  // fileComments_ stay, so a later writeTo still puts them first.
  current_.reset();
  kept_.reset();
  given_ = 0;
  finished_.clear();
}
}
