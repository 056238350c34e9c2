/*
 * Keeps a round shape as up to six point handles and measures its radii, angles and height from
 * them on each request, so none of these is stored as a number. The setters go the other way and
 * turn a distance and a bearing into a handle position around the centre, which is why the numeric
 * ones do nothing until a centre exists. The panel and the shape exchange values through
 * fillGui(), which writes the measured values out, and GuiChange, which reads them back in a fixed
 * order. The shape owns its handles, mouse tool, panel and callback through raw pointers, and a
 * copy gets its own handles, tool and callback.
 */
#include "plugins/shapewright/CylinderShape.h"

#include <algorithm>
#include <cmath>

#include "core/Calculations.h"
#include "plugins/shapewright/ArcMouseTool.h"
#include "plugins/shapewright/CircleMouseTool.h"
#include "plugins/shapewright/CylinderGui.h"
#include "plugins/shapewright/Geodesy.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Serializer.h"
#include "plugins/shapewright/ThreePointMouse.h"
#include "pluginutils/PUDrawPoint.h"

namespace OverlayEditor
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDefaultHeight = 500.0;

const char* nameOf(CylinderShape::Subtype subtype)
{
  // Without a default label a compiler can warn when a new subtype is left out; the return after
  // the switch covers values outside the enum.
  switch (subtype)
  {
  case CylinderShape::CIRCLE: return "Circle";
  case CylinderShape::ELLIPSE: return "Ellipse";
  case CylinderShape::ARC: return "Arc";
  case CylinderShape::CYLINDER: return "Cylinder";
  case CylinderShape::WEDGE: return "Wedge";
  case CylinderShape::SPHERE: return "Sphere";
  case CylinderShape::HEMISPHERE: return "Hemisphere";
  case CylinderShape::ELLIPSOID: return "Ellipsoid";
  case CylinderShape::CONE: return "Cone";
  }
  return "";
}

// Several subtypes share a stored type: an ellipse is written as a circle and a wedge as a
// cylinder. What sets them apart in the output is the minor radius and the angles that serialize()
// adds.
Serializer::ShapeType shapeTypeOf(CylinderShape::Subtype subtype)
{
  switch (subtype)
  {
  case CylinderShape::CIRCLE:
  case CylinderShape::ELLIPSE: return Serializer::SHAPE_CIRCLE;
  case CylinderShape::ARC: return Serializer::SHAPE_ARC;
  case CylinderShape::CYLINDER:
  case CylinderShape::WEDGE: return Serializer::SHAPE_CYLINDER;
  case CylinderShape::SPHERE: return Serializer::SHAPE_SPHERE;
  case CylinderShape::HEMISPHERE: return Serializer::SHAPE_HEMISPHERE;
  case CylinderShape::ELLIPSOID: return Serializer::SHAPE_ELLIPSOID;
  case CylinderShape::CONE: return Serializer::SHAPE_CONE;
  }
  return Serializer::SHAPE_NONE;
}

// The caller owns the tool, which is bound to this one shape, so a copied shape needs its own. The
// subtype must already be set, because it selects the tool.
MouseTool* toolFor(const Preferences& prefs, CylinderShape& shape)
{
  switch (shape.subtype())
  {
  case CylinderShape::ELLIPSE:
  case CylinderShape::CYLINDER:
  case CylinderShape::ELLIPSOID: return new ThreePointMouse(prefs, shape);
  case CylinderShape::ARC:
  case CylinderShape::WEDGE: return new ArcMouseTool(prefs, shape);
  default: return new CircleMouseTool(prefs, shape);
  }
}

// [0, 2 pi); remainders closer to 0 than 1e-10 are 0.
double wrapBearing(double angle)
{
  // An angle already in range is returned untouched, without rounding from fmod.
  if (angle >= 0.0 && angle < kTwoPi)
    return angle;
  double r = std::fmod(angle, kTwoPi);
  // Without this, a bearing of -1e-12 would become almost a full turn instead of due north.
  if (std::fabs(r) < 1e-10)
    return 0.0;
  // fmod keeps the sign of its first argument, so -90 degrees is still -90 here and becomes 270.
  if (r < 0.0)
    r += kTwoPi;
  return r;
}

// Each shape deletes its own handles, so a copy must get new ones; a missing handle stays missing.
PluginUtils::PUDrawPoint* copyOf(const PluginUtils::PUDrawPoint* handle)
{
  return handle != nullptr ? new PluginUtils::PUDrawPoint(*handle) : nullptr;
}
}

CylinderShape::CylinderShape(const Preferences& prefs, Subtype subtype)
  : BaseFilledShape(prefs), subtype_(subtype), guiChange_(new GuiChange(*this))
{
  setName(nameOf(subtype_));
  mouseTool_ = toolFor(prefs, *this);
}

// The panel is not copied: gui_ starts null and the copy builds its own when createGui() is
// called. The new callback points at the copy, so edits in its panel do not reach the source
// shape.
CylinderShape::CylinderShape(const CylinderShape& other)
  : BaseFilledShape(other),
    centerPt_(copyOf(other.centerPt_)),
    startAnglePt_(copyOf(other.startAnglePt_)),
    endAnglePt_(copyOf(other.endAnglePt_)),
    majorAxisPt_(copyOf(other.majorAxisPt_)),
    minorAxisPt_(copyOf(other.minorAxisPt_)),
    heightPt_(copyOf(other.heightPt_)),
    subtype_(other.subtype_),
    requiresAllPoints_(other.requiresAllPoints_),
    guiChange_(new GuiChange(*this))
{
  mouseTool_ = toolFor(*prefs_, *this);
  dirty_();
}

CylinderShape::~CylinderShape()
{
  hide_();
  // The tool ends its work first: it still reaches this shape.
  delete mouseTool_;
  mouseTool_ = nullptr;
  delete heightPt_;
  delete minorAxisPt_;
  delete majorAxisPt_;
  delete endAnglePt_;
  delete startAnglePt_;
  delete centerPt_;
  // The panel holds a reference to the callback, so the panel is deleted first.
  delete gui_;
  delete guiChange_;
}

Shape* CylinderShape::clone() const { return new CylinderShape(*this); }

Shape* CylinderShape::cloneAndMove(const korvCore::Vec3&) { return clone(); }

// ---------------------------------------------------------------------------
// Geometry

double CylinderShape::distance(const korvCore::Vec3& a, const korvCore::Vec3& b)
{
  // Only the altitude of a counts, so the argument order matters once the two altitudes differ:
  // axisOf_() passes the handle first, setMinorRadius() the centre.
  return korvCore::sodanoInverse(a.lat(), a.lon(), a.alt(), b.lat(), b.lon());
}

double CylinderShape::bearing(const korvCore::Vec3& from, const korvCore::Vec3& to)
{
  double azimuth = 0.0;
  korvCore::sodanoInverse(from.lat(), from.lon(), from.alt(), to.lat(), to.lon(), &azimuth);
  // Both angles end up in the same [0, 2 pi) range, which lets serialize() compare start with end
  // directly.
  return wrapBearing(azimuth);
}

korvCore::Vec3 CylinderShape::pointAt(const korvCore::Vec3& centre, double metres, double bearingAsked)
{
  return Utils::pointAtDistance(centre, metres, bearingAsked);
}

// 0 also stands for a missing handle, and isComplete(), serialize() and the angle setters all
// treat a radius of 0 as none.
double CylinderShape::axisOf_(const PluginUtils::PUDrawPoint* handle) const
{
  if (handle == nullptr || centerPt_ == nullptr)
    return 0.0;
  return distance(handle->getPosition(), centerPt_->getPosition());
}

double CylinderShape::angleOf_(const PluginUtils::PUDrawPoint* handle) const
{
  if (handle == nullptr || centerPt_ == nullptr)
    return 0.0;
  // The centre goes first here, unlike in axisOf_(): a bearing has a direction, and swapping the
  // points would give roughly the opposite one.
  return bearing(centerPt_->getPosition(), handle->getPosition());
}

double CylinderShape::majorAxis() const { return axisOf_(majorAxisPt_); }
double CylinderShape::minorAxis() const { return axisOf_(minorAxisPt_); }
double CylinderShape::startAngle() const { return angleOf_(startAnglePt_); }
double CylinderShape::endAngle() const { return angleOf_(endAnglePt_); }

double CylinderShape::height() const
{
  // A sphere's height is its radius even if it has a height handle, which it can get because the
  // panel callback sets a height for every subtype.
  if (subtype_ == SPHERE)
    return majorAxis();
  if (heightPt_ == nullptr || centerPt_ == nullptr)
    return 0.0;
  return heightPt_->getAltitude() - centerPt_->getAltitude();
}

// Angle handles are not asked for: an arc or wedge with both radii counts as complete without
// them.
bool CylinderShape::isComplete() const
{
  const bool centreAndMajor = centerPt_ != nullptr && majorAxis() != 0.0;
  switch (subtype_)
  {
  case CIRCLE:
  case SPHERE:
  case HEMISPHERE:
  case CONE: return centreAndMajor;
  case ELLIPSE:
  case ARC:
  case CYLINDER:
  case WEDGE:
  case ELLIPSOID: return centreAndMajor && minorAxis() != 0.0;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Setters

void CylinderShape::place_(PluginUtils::PUDrawPoint*& handle, const korvCore::Vec3& position)
{
  // The handle is passed by reference so that a new one lands in the member itself. The line
  // colour is given only on creation, and marking the shape dirty is left to the caller.
  if (handle == nullptr)
    handle = BaseMouseTool::createEditPoint(position, lineColor_);
  else
    handle->setPosition(position);
}

void CylinderShape::setCenter(const korvCore::Vec3& position)
{
  // Moving the centre handle alone would change every radius and angle measured from it, so the
  // other handles are placed again around the new position.
  if (centerPt_ != nullptr)
  {
    updatePoints_(position);
    return;
  }
  place_(centerPt_, position);
  // This must follow place_(), since setHeight() returns at once without a centre.
  if ((subtype_ == CYLINDER || subtype_ == ELLIPSOID || subtype_ == CONE) && heightPt_ == nullptr)
    setHeight(kDefaultHeight);
}

void CylinderShape::setMajorRadius(const korvCore::Vec3& position)
{
  place_(majorAxisPt_, position);
  dirty_();
}

void CylinderShape::setMajorRadius(double metres)
{
  if (centerPt_ == nullptr)
    return;
  setMajorRadius(pointAt(centerPt_->getPosition(), metres, kHalfPi));
}

void CylinderShape::setMinorRadius(double metres)
{
  if (centerPt_ == nullptr)
    return;
  place_(minorAxisPt_, pointAt(centerPt_->getPosition(), metres, 0.0));
  dirty_();
}

void CylinderShape::setMinorRadius(const korvCore::Vec3& position)
{
  if (centerPt_ == nullptr)
    return;
  // The numeric overload makes sure the handle exists but leaves it due north; the next line then
  // moves it to the position asked for, keeping that bearing.
  setMinorRadius(distance(centerPt_->getPosition(), position));
  minorAxisPt_->setPosition(position);
  dirty_();
}

void CylinderShape::setStartAnglePt(const korvCore::Vec3& position)
{
  place_(startAnglePt_, position);
  dirty_();
}

void CylinderShape::setEndAnglePt(const korvCore::Vec3& position)
{
  place_(endAnglePt_, position);
  dirty_();
}

// Only the bearing of the handle is read back, but it must stand away from the centre to have one.
// With radii of 800 and 500 m it goes 800 m out. An angle of 400 degrees reads back as 40.
void CylinderShape::setStartAngle(double radians)
{
  const double radius = std::max(majorAxis(), minorAxis());
  if (radius == 0.0 || centerPt_ == nullptr)
    return;
  setStartAnglePt(pointAt(centerPt_->getPosition(), radius, radians));
}

void CylinderShape::setEndAngle(double radians)
{
  const double radius = std::max(majorAxis(), minorAxis());
  if (radius == 0.0 || centerPt_ == nullptr)
    return;
  setEndAnglePt(pointAt(centerPt_->getPosition(), radius, radians));
}

void CylinderShape::setHeight(double metres)
{
  if (centerPt_ == nullptr)
    return;
  // Written as a negated comparison so that NaN is caught along with 0 and negative heights. The
  // panel is corrected too, so it shows the height the shape took.
  if (subtype_ == ELLIPSOID && !(metres > 0.0))
  {
    metres = 1.0;
    if (gui_ != nullptr)
      gui_->setHeight(metres);
  }
  // With the centre at 200 m, a height of 500 puts the handle at 700, and height() gets 500 back
  // by subtraction.
  const korvCore::Vec3 position(centerPt_->getLatitude(), centerPt_->getLongitude(), centerPt_->getAltitude() + metres);
  if (heightPt_ == nullptr)
  {
    // Built here rather than in place_() because this handle is hidden from the start;
    // setEditPointsShown() leaves it alone.
    heightPt_ = new PluginUtils::PUDrawPoint(position);
    heightPt_->setEnableDepthBuffer(false);
    heightPt_->hide();
  }
  else
  {
    heightPt_->setPosition(position);
  }
  dirty_();
}

// The empty position is only a filler, as updatePoints_() returns before using it when there is no
// centre.
void CylinderShape::updatePoints() { updatePoints_(centerPt_ != nullptr ? centerPt_->getPosition() : korvCore::Vec3()); }

void CylinderShape::updatePoints_(const korvCore::Vec3& position)
{
  if (centerPt_ == nullptr)
    return;
  // All sizes are measured before the centre moves; afterwards the old handles would give
  // different values.
  const double start = startAngle();
  const double end = endAngle();
  const double major = majorAxis();
  const double minor = minorAxis();
  const double savedHeight = height();
  centerPt_->setPosition(position);
  const double altitude = centerPt_->getAltitude();
  // Changes the altitude alone and keeps the latitude and longitude the setter chose.
  auto toCentreAltitude = [altitude](PluginUtils::PUDrawPoint* handle) {
    handle->setPosition(korvCore::Vec3(handle->getLatitude(), handle->getLongitude(), altitude));
  };
  if (startAnglePt_ != nullptr)
  {
    setStartAngle(start);
    toCentreAltitude(startAnglePt_);
  }
  if (endAnglePt_ != nullptr)
  {
    setEndAngle(end);
    toCentreAltitude(endAnglePt_);
  }
  if (majorAxisPt_ != nullptr)
  {
    setMajorRadius(major);
    toCentreAltitude(majorAxisPt_);
  }
  if (minorAxisPt_ != nullptr)
  {
    setMinorRadius(minor);
    toCentreAltitude(minorAxisPt_);
  }
  // Measured from the new centre altitude: a height of 500 moved to a centre at 1000 m puts the
  // handle at 1500.
  if (heightPt_ != nullptr)
    setHeight(savedHeight);
  dirty_();
}

void CylinderShape::setEditPointsShown(bool shown, bool keepMinor)
{
  // This flag governs the centre and angle handles; the axis handles follow the argument and the
  // subtype instead.
  const bool points = showPoints_;
  if (centerPt_ != nullptr)
  {
    const bool show = shown && points;
    centerPt_->setShown(show);
    if (show)
      centerPt_->setColor(lineColor_);
  }
  if (startAnglePt_ != nullptr)
    startAnglePt_->setShown(shown && points);
  if (endAnglePt_ != nullptr)
    endAnglePt_->setShown(shown && points);
  if (majorAxisPt_ != nullptr)
  {
    // The other subtypes keep this handle hidden, though their X radius is still measured from it.
    const bool drawn = subtype_ == ELLIPSE || subtype_ == ELLIPSOID || subtype_ == SPHERE || subtype_ == HEMISPHERE;
    majorAxisPt_->setShown(drawn && shown);
    if (drawn && shown)
      majorAxisPt_->setColor(lineColor_);
  }
  // With keepMinor the handle stays as visible or hidden as it was.
  if (minorAxisPt_ != nullptr && !keepMinor)
    minorAxisPt_->setShown(shown && (subtype_ == ELLIPSE || subtype_ == ELLIPSOID));
}

// ---------------------------------------------------------------------------
// Shape operations

int CylinderShape::serialize(Serializer& serializer)
{
  if (centerPt_ == nullptr || (requiresAllPoints_ && !isComplete()))
    return 1;
  serializer.beginShape(shapeTypeOf(subtype_), attachedPlatformId_);
  serializer.addPoint(centerPt_->getPosition());
  const double major = majorAxis();
  // A zero radius gets here only when not all points are required, and is then left out.
  if (major != 0.0)
    serializer.setMajorRadius(major);
  const double minor = minorAxis();
  if (minor != 0.0)
    serializer.setMinorRadius(minor);
  if (startAnglePt_ != nullptr)
  {
    const double start = startAngle();
    const double end = endAngle();
    // An arc across north has a start above its end. From 350 to 10 degrees it is written as -10
    // to 10, so the start stays below the end. Equal angles are not written at all.
    if (start > end)
      serializer.setStartEndAngles(start - kTwoPi, end);
    else if (start < end)
      serializer.setStartEndAngles(start, end);
  }
  serializer.setHeight(height());
  // The line and fill go in before endShape(), so they belong to this shape.
  BaseFilledShape::serialize(serializer);
  serializer.endShape();
  return 0;
}

BaseShapeGui* CylinderShape::createGui(Preferences* prefs, PIGUI::PICanvas* canvas)
{
  // Built once: later calls return the same panel and ignore their arguments.
  if (gui_ == nullptr)
    gui_ = new CylinderGui(prefs, subtype_, canvas, *guiChange_);
  return gui_;
}

void CylinderShape::notifyPrefsUpdate()
{
  if (gui_ != nullptr)
    gui_->notifyPrefsUpdate();
  mouseTool_->preDrawOnRefresh(0, 0);
}

void CylinderShape::fillGui()
{
  if (gui_ == nullptr)
    return;
  gui_->setDrawCheck(shown());
  gui_->setLineStyle(lineWidth(), lineColor());
  gui_->setFillStyle(filled(), fillColor());
  gui_->setPointConverter(attachedPlatformId_ != 0 ? pointConverter_ : nullptr);
  korvCore::Vec3 centre;
  // A shape without a centre shows the default position, and the first edit in the panel then
  // creates the centre from what is shown there.
  if (centerPt_ != nullptr)
    centre = centerPt_->getPosition();
  else
    Utils::getDefaultLla(centre);
  gui_->setCenterLla(centre);
  gui_->setXradius(majorAxis());
  // The Y radius is shown as the X radius is, also while it is 0 (then drawn as the X
  // radius): a blank field beside "0.00" read as a fault.
  if (subtype_ != CIRCLE && subtype_ != SPHERE && subtype_ != HEMISPHERE)
    gui_->setYradius(minorAxis());
  gui_->setStartEndAngles(startAngle(), endAngle());
  gui_->setHeight(height());
}

// Passing the address lets destroy() null gui_, so the destructor has nothing left to delete and
// createGui() can build a new panel.
void CylinderShape::deleteGui() { CylinderGui::destroy(&gui_); }

void CylinderShape::setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool moveToPlatform)
{
  if (!attach_(platformId, converter))
    return;
  if (moveToPlatform && converter != nullptr)
  {
    korvCore::Vec3 reference;
    converter->getReferenceLla(reference);
    // Creates the centre if there is none, otherwise moves the whole shape with its sizes.
    setCenter(reference);
  }
}

CylinderShape::Bounds CylinderShape::boundingBox() const
{
  Bounds bounds;
  if (centerPt_ == nullptr || (majorAxisPt_ == nullptr && minorAxisPt_ == nullptr))
    return bounds;
  // Latitude and longitude differences are treated as plane coordinates, and the farther axis
  // handle sets the half-width. A handle 0.003 rad north and 0.004 rad east gives 0.005, so the
  // box reaches 0.005 rad from the centre each way.
  double largest = 0.0;
  for (const PluginUtils::PUDrawPoint* handle : {majorAxisPt_, minorAxisPt_})
  {
    if (handle == nullptr)
      continue;
    const double dLat = handle->getLatitude() - centerPt_->getLatitude();
    const double dLon = handle->getLongitude() - centerPt_->getLongitude();
    largest = std::max(largest, dLat * dLat + dLon * dLon);
  }
  const double r = std::sqrt(largest);
  initBounds_(bounds);
  updateBounds_(korvCore::Vec3(centerPt_->getLatitude() - r, centerPt_->getLongitude() - r, 0.0), bounds);
  updateBounds_(korvCore::Vec3(centerPt_->getLatitude() + r, centerPt_->getLongitude() + r, 0.0), bounds);
  return bounds;
}

void CylinderShape::clear()
{
  // Only the overlay and handles go; the tool, panel and callback stay, so the shape can be drawn
  // again. The nulled pointers make the setters create new handles.
  hide_();
  for (PluginUtils::PUDrawPoint** handle :
       {&heightPt_, &minorAxisPt_, &majorAxisPt_, &endAnglePt_, &startAnglePt_, &centerPt_})
  {
    delete *handle;
    *handle = nullptr;
  }
}

// Radii and height go before the angles, which are placed at the new radius.
void CylinderShape::GuiChange::operator()()
{
  CylinderShape& shape = *shape_;
  // Hidden while the values go in one by one; the last line shows the shape again if the Draw
  // check is set.
  shape.setShown(false);
  CylinderGui* gui = shape.gui();
  if (gui == nullptr)
    return;
  shape.setLineFromGui(*gui->lineStyle());
  shape.setFillFromGui(*gui->fillStyle());
  // The centre goes first, because the radius, height and angle setters below need it.
  shape.setCenter(gui->centerLla());
  shape.setMajorRadius(gui->xRadius());
  // The panel gives 0 for a subtype without a Y radius, so a circle gets no minor handle. A typed
  // 0 leaves an existing one in place.
  if (gui->yRadius() > 0.0)
    shape.setMinorRadius(gui->yRadius());
  shape.setHeight(gui->height());
  // Runs for every subtype. Without angle entries both angles are 0, the two handles coincide, and
  // serialize() writes no angles.
  shape.setStartAngle(gui->startAngle());
  shape.setEndAngle(gui->endAngle());
  shape.setShown(gui->drawCheck());
}
}
