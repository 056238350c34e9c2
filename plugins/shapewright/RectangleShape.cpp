/*
 * Keeps a box as two opposite corners and keeps the mouse tool's handles and the panel in step
 * with it. Changes from the panel go through setFirstCorner and setLastCorner, which pass the
 * point on to the tool; changes from the tool go through the mouseSet pair, which pass it on to
 * the panel, so neither side is sent its own edit back. serialize works out the other points from
 * the two corners on each call, the triangle's by solving for equal sides on the ellipsoid.
 * Latitudes and longitudes are in radians, altitudes in metres.
 */
#include "plugins/shapewright/RectangleShape.h"

#include <cmath>
#include <sstream>

#include "core/Calculations.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/RectangleGui.h"
#include "plugins/shapewright/RectangleMouseTool.h"
#include "plugins/shapewright/Serializer.h"
#include "plugins/shapewright/StyleGui.h"
#include "utils/TextFormatter.h"
#include "utils/UnitConvenienceFunctions.h"

namespace OverlayEditor
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTan30 = 0.577350269189626;

// azimuth is in radians from north, positive to the east, so -pi/2 is west. The result keeps the
// start's altitude.
korvCore::Vec3 stepFrom(const korvCore::Vec3& from, double metres, double azimuth)
{
  double lat = from.lat();
  double lon = from.lon();
  korvCore::sodanoDirect(from.lat(), from.lon(), from.alt(), metres, azimuth, &lat, &lon);
  return korvCore::Vec3(lat, lon, from.alt());
}

// Measured at a's altitude; b's altitude plays no part.
double metresBetween(const korvCore::Vec3& a, const korvCore::Vec3& b)
{
  return korvCore::sodanoInverse(a.lat(), a.lon(), a.alt(), b.lat(), b.lon());
}

// The x near x0 and x1 where f is 0, by the secant method. The f here are a side's
// length less another's as one point slides: smooth and nearly linear, so a few
// steps reach far below a millimetre.
template <class F>
double secantRoot(F f, double x0, double x1)
{
  double f0 = f(x0);
  double f1 = f(x1);
  // Stopping when f1 equals f0 keeps the step below from dividing by zero, and 20 rounds bound the
  // work. For f(x) = 2x - 3 from 1 and 2 the values are -1 and 1, so x2 = 2 - 1 * 1 / 2 = 1.5,
  // where f is 0 and the loop ends.
  for (int i = 0; i < 20 && f1 != f0 && std::fabs(f1) > 1e-6; ++i)
  {
    const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
    x0 = x1;
    f0 = f1;
    x1 = x2;
    f1 = f(x1);
  }
  return x1;
}
}

RectangleShape::RectangleShape(const Preferences& prefs, Subtype subtype)
  : BaseFilledShape(prefs), subtype_(subtype), change_(new GuiChange(*this))
{
  if (subtype_ == RECTANGLE)
    setName("Rectangle");
  else if (subtype_ == TRIANGLE)
    setName("Triangle");
  mouseTool_ = new RectangleMouseTool(prefs, *this);
}

// The copy makes its own callback and mouse tool, since both are tied to one shape: through a
// shared callback the copy's panel would edit the original. gui_ is not copied and starts null.
RectangleShape::RectangleShape(const RectangleShape& other)
  : BaseFilledShape(other), corners_(other.corners_), subtype_(other.subtype_), change_(new GuiChange(*this))
{
  mouseTool_ = new RectangleMouseTool(*prefs_, *this);
}

RectangleShape::~RectangleShape()
{
  delete mouseTool_;
  mouseTool_ = nullptr;
  delete change_;
  delete gui_;
}

RectangleMouseTool& RectangleShape::rectangleTool() const { return *static_cast<RectangleMouseTool*>(mouseTool_); }

Shape* RectangleShape::clone() const { return new RectangleShape(*this); }

Shape* RectangleShape::cloneAndMove(const korvCore::Vec3&) { return clone(); }

korvCore::Vec3 RectangleShape::firstCorner() const { return hasFirstCorner() ? corners_[0] : korvCore::Vec3(); }

korvCore::Vec3 RectangleShape::lastCorner() const { return hasLastCorner() ? corners_[1] : korvCore::Vec3(); }

void RectangleShape::setFirstCorner_(const korvCore::Vec3& corner)
{
  if (corners_.empty())
    corners_.push_back(corner);
  else
    corners_[0] = corner;
}

void RectangleShape::setLastCorner_(const korvCore::Vec3& corner)
{
  // The first corner sits at index 0 and the last at 1, and hasLastCorner tests for a size of 2,
  // so an empty shape needs a first corner before the last is pushed.
  if (corners_.empty())
    corners_.push_back(corner);
  if (corners_.size() == 2)
    corners_[1] = corner;
  else
    corners_.push_back(corner);
}

void RectangleShape::setFirstCorner(const korvCore::Vec3& corner)
{
  setFirstCorner_(corner);
  if (mouseTool_ != nullptr)
    rectangleTool().setFirstCorner(corner);
  dirty_();
}

void RectangleShape::setLastCorner(const korvCore::Vec3& corner)
{
  setLastCorner_(corner);
  if (mouseTool_ != nullptr)
    rectangleTool().setLastCorner(corner);
  dirty_();
}

void RectangleShape::mouseSetFirstCorner(const korvCore::Vec3& corner)
{
  setFirstCorner_(corner);
  if (gui_ != nullptr)
    gui_->setAnchor(corner);
  dirty_();
}

void RectangleShape::mouseSetLastCorner(const korvCore::Vec3& corner)
{
  setLastCorner_(corner);
  if (gui_ != nullptr)
    gui_->setLastCorner(corners_[0], corner);
  dirty_();
}

void RectangleShape::getAdjacentCorners(const korvCore::Vec3& c1, const korvCore::Vec3& c2, korvCore::Vec3& a,
                                        korvCore::Vec3& b)
{
  const double altitude = (c1.alt() + c2.alt()) / 2.0;
  a = korvCore::Vec3(c1.lat(), c2.lon(), altitude);
  b = korvCore::Vec3(c2.lat(), c1.lon(), altitude);
}

int RectangleShape::serialize(Serializer& serializer)
{
  if (!hasLastCorner())
    return 1;
  const korvCore::Vec3 c1 = firstCorner();
  const korvCore::Vec3 c2 = lastCorner();
  serializer.beginShape(Serializer::SHAPE_POLYGON, attachedPlatformId_);
  if (subtype_ == RECTANGLE)
  {
    korvCore::Vec3 a;
    korvCore::Vec3 b;
    getAdjacentCorners(c1, c2, a, b);
    // Neighbours in this order share a latitude or a longitude. With c1 and c2 next to each other
    // the outline would cross itself.
    serializer.addPoint(c1);
    serializer.addPoint(a);
    serializer.addPoint(c2);
    serializer.addPoint(b);
  }
  else if (subtype_ == TRIANGLE)
  {
    double width = 0.0;
    double height = 0.0;
    RectangleGui::calcWidthHeight(c1, c2, width, height);
    const korvCore::Vec3 middle = centerPoint();
    // width and height are signed, east and north from c1, and so choose the directions: for a c2
    // to the south-west, p0 lies on the east side and the apex points south.
    const double firstBase = width > 0.0 ? -kPi / 2.0 : -3.0 * kPi / 2.0;
    const double apex = height > 0.0 ? 0.0 : kPi;
    korvCore::Vec3 p0;
    korvCore::Vec3 p1;
    korvCore::Vec3 p2;
    // Steps east or west leave a parallel and do not add up along it, so the points
    // the plane construction gives are then moved along their parallel (base) or
    // meridian (apex) until the three sides are equal on the ellipsoid.
    if (std::fabs(width) > std::fabs(height))
    {
      // In a wide box the height decides the size, with the base on c1's parallel and the apex on
      // c2's. A height of 100 m gives a half-width of 100 * tan 30 = 57.7 m and sides of about
      // 115.5 m.
      const double s = std::fabs(height) * kTan30;
      p0 = stepFrom(korvCore::Vec3(c1.lat(), middle.lon(), c1.alt()), s, firstBase);
      p2 = korvCore::Vec3(c2.lat(), middle.lon(), c1.alt());
      // The base is symmetric about the apex's meridian: only its half-width varies.
      const double towardsP0 = width > 0.0 ? -1.0 : 1.0;  // west of the apex, or east
      const auto baseCorner = [&](double halfWidth, double side) {
        return korvCore::Vec3(c1.lat(), middle.lon() + side * halfWidth, c1.alt());
      };
      const double guess = std::fabs(p0.lon() - middle.lon());
      if (guess > 0.0)
      {
        // The function is the base less one slanting side; the other side mirrors it and needs no
        // test. The second start, 0.1 % further out, gives the secant its first slope.
        const double halfWidth = secantRoot(
            [&](double h) {
              return metresBetween(baseCorner(h, towardsP0), baseCorner(h, -towardsP0)) -
                     metresBetween(baseCorner(h, towardsP0), p2);
            },
            guess, guess * 1.001);
        p0 = baseCorner(halfWidth, towardsP0);
      }
      p1 = korvCore::Vec3(p0.lat(), 2.0 * middle.lon() - p0.lon(), c1.alt());
    }
    else
    {
      // In a tall or square box the width is the side and t the triangle's height, 0.866 of it.
      // The spare height is split evenly: a box 100 m wide and 200 m high has t = 86.6 m, so the
      // base lies 56.7 m in from c1's parallel.
      const double t = std::sqrt(width * width - (width / 2.0) * (width / 2.0));
      const korvCore::Vec3 q = stepFrom(c1, (std::fabs(height) - t) / 2.0, apex);
      p0 = q;
      p1 = korvCore::Vec3(q.lat(), c2.lon(), c1.alt());
      // The apex slides along the middle meridian until it is a base's length away.
      const korvCore::Vec3 foot(q.lat(), middle.lon(), c1.alt());
      const double base = metresBetween(p0, p1);
      const double rise =
          t > 0.0 ? secantRoot([&](double d) { return metresBetween(p0, stepFrom(foot, d, apex)) - base; }, t, t * 1.001)
                  : t;
      p2 = stepFrom(foot, rise, apex);
    }
    serializer.addPoint(p0);
    serializer.addPoint(p1);
    serializer.addPoint(p2);
  }
  // Must come before endShape: setters such as SerializeToGog's setLineColor do nothing once the
  // shape is closed.
  BaseFilledShape::serialize(serializer);
  serializer.endShape();
  return 0;
}

std::string RectangleShape::getShortPointText(const korvCore::Vec3& position) const
{
  if (!hasFirstCorner())
    return std::string();
  double width = 0.0;
  double height = 0.0;
  RectangleGui::calcWidthHeight(firstCorner(), position, width, height);
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  const std::string units = UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->rangeUnits());
  std::ostringstream text;
  if (subtype_ == RECTANGLE)
    text << "W: " << formatter.formatDistance(width) << " " << units << " H: " << formatter.formatDistance(height) << " "
         << units;
  else if (subtype_ == TRIANGLE)
    text << "Dist: " << formatter.formatDistance(width) << " " << units;
  return text.str();
}

RectangleShape::Bounds RectangleShape::boundingBox() const
{
  Bounds bounds;
  initBounds_(bounds);
  updateBounds_(firstCorner(), bounds);
  updateBounds_(lastCorner(), bounds);
  return bounds;
}

void RectangleShape::clear()
{
  hide_();
  corners_.clear();
}

BaseShapeGui* RectangleShape::createGui(Preferences* prefs, PIGUI::PICanvas* canvas)
{
  if (gui_ == nullptr)
    gui_ = new RectangleGui(prefs, canvas, *change_);
  return gui_;
}

void RectangleShape::deleteGui() { RectangleGui::destroy(&gui_); }

void RectangleShape::notifyPrefsUpdate()
{
  if (gui_ != nullptr)
    gui_->notifyPrefsUpdate();
  if (mouseTool_ != nullptr)
    mouseTool_->preDrawOnRefresh(0, 0);
}

void RectangleShape::fillGui()
{
  if (gui_ == nullptr)
    return;
  gui_->setPointConverter(attachedPlatformId_ != 0 ? pointConverter_ : nullptr);
  // A missing corner is shown at the default position but not stored, so filling the panel does
  // not give the shape a corner.
  korvCore::Vec3 c1;
  korvCore::Vec3 c2;
  if (hasFirstCorner())
    c1 = corners_[0];
  else
    Utils::getDefaultLla(c1);
  if (hasLastCorner())
    c2 = corners_[1];
  else
    Utils::getDefaultLla(c2);
  gui_->setAnchorCenter(anchorCenter_);
  gui_->setAnchor(c1);
  gui_->setLastCorner(c1, c2);
  gui_->setDrawCheck(shown());
  gui_->lineStyle()->colorWell->updateValue(static_cast<int>(lineColor()));
  gui_->lineStyle()->widthSpinner->updateValue(lineWidth());
  gui_->fillStyle()->colorWell->updateValue(static_cast<int>(fillColor()));
  gui_->fillStyle()->filledCheck->setCheck(filled());
}

void RectangleShape::setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool moveToPlatform)
{
  if (!attach_(platformId, converter))
    return;
  if (!hasLastCorner())
    return;
  // The size is taken before either corner changes, because setFirstCorner overwrites corners_[0].
  // It is in metres, not degrees, so the box keeps its size at another latitude.
  double width = 0.0;
  double height = 0.0;
  RectangleGui::calcWidthHeight(corners_[0], corners_[1], width, height);
  korvCore::Vec3 reference;
  if (moveToPlatform && converter != nullptr)
    converter->getReferenceLla(reference);
  else if (anchorCenter_)
    reference = centerPoint();
  else
    reference = corners_[0];
  // A box of zero width or height moves whole, like any other.
  if (anchorCenter_)
  {
    // A width of 200 m and a height of 100 m put the corners 100 m west and 50 m south, then 100 m
    // east and 50 m north, of the reference.
    setFirstCorner(RectangleGui::calcCornerPoint(reference, -width / 2.0, -height / 2.0));
    setLastCorner(RectangleGui::calcCornerPoint(reference, width / 2.0, height / 2.0));
  }
  else
  {
    setFirstCorner(reference);
    setLastCorner(RectangleGui::calcCornerPoint(reference, width, height));
  }
}

void RectangleShape::GuiChange::operator()()
{
  RectangleShape& shape = *shape_;
  // Hidden first and given its shown state last, so the values change while the shape is off. The
  // two corner setters do not write to the panel, so its last corner is still the user's when it
  // is read.
  shape.setShown(false);
  RectangleGui* gui = shape.gui();
  if (gui == nullptr)
    return;
  shape.setLineFromGui(*gui->lineStyle());
  shape.setFillFromGui(*gui->fillStyle());
  shape.setFirstCorner(gui->getFirstCorner());
  shape.setLastCorner(gui->getLastCorner());
  shape.setAnchorCenter(gui->isAnchorCenter());
  shape.setShown(gui->drawCheck());
}
}
