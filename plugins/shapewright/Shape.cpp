/*
 * Keeps the host's overlay in step with a shape's state. Setters of drawn values store the value
 * and call dirty_, which unloads the old overlay and, for a shown and active shape, serializes it
 * to GOG text and loads that. The serialize methods here write style and held values, chaining
 * from filled to line shape; geometry is left to the concrete class. hostOverlay_ and concealed_
 * carry the state between calls: a handle, and whether its overlay is merely hidden. Several
 * setters called on an active shape cost one reload each.
 */
#include "plugins/shapewright/Shape.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <sstream>

#include "framework/display/PIKorvidGOG.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/MouseManager.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/SerializeToGog.h"
#include "plugins/shapewright/StyleGui.h"

namespace OverlayEditor
{
namespace
{
unsigned int packColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
  // The casts come before the shifts because an unsigned char promotes to int, where 255 << 24
  // does not fit. 0, 255, 0, 160 packs to 0x00FF00A0.
  return static_cast<unsigned int>(red) << 24 | static_cast<unsigned int>(green) << 16 |
         static_cast<unsigned int>(blue) << 8 | static_cast<unsigned int>(alpha);
}
}

// ---------------------------------------------------------------------------
// Shape

Shape::Shape(const Preferences& prefs) : prefs_(&prefs) {}

// The overlay handle is not copied, or two destructors would unload the same overlay. The active
// flag is, so a clone of a drawn shape shows nothing until its next dirty_ or setActive(true).
Shape::Shape(const Shape& other)
  : prefs_(other.prefs_),
    shown_(other.shown_),
    active_(other.active_),
    showPoints_(other.showPoints_),
    anchorCenter_(other.anchorCenter_),
    attachedPlatformId_(other.attachedPlatformId_),
    hostOverlay_(nullptr),
    mouseTool_(nullptr),
    pointConverter_(other.pointConverter_),
    name_(other.name_),
    kept_(other.kept_)
{
}

// Virtual dispatch no longer reaches derived classes in this destructor; an override of hide_ does
// not run here.
Shape::~Shape() { Shape::hide_(); }

void Shape::hide_()
{
  if (hostOverlay_ == nullptr)
    return;
  // The handle goes whatever the host answers.
  PIKorvid::unloadGOGFile(hostOverlay_);
  hostOverlay_ = nullptr;
  // The flag describes the overlay just dropped. Left true, it would make conceal_ skip the next
  // overlay and setActive(true) take it for a hidden one.
  concealed_ = false;
}

void Shape::conceal_()
{
  if (hostOverlay_ == nullptr || concealed_)
    return;
  PIKorvid::showGOGFile(hostOverlay_, false);
  concealed_ = true;
}

void Shape::dirty_()
{
  // Unloading comes before the tests: this is how setShown(false) removes the overlay, and how a
  // change made while concealed forces a fresh load on activation.
  hide_();
  if (!shown_ || !active_)
    return;
  SerializeToGog serializer;
  serializer.setPointConverter(pointConverter_);
  // Non-zero means nothing to draw; the old overlay is already unloaded, so the host shows none.
  if (serialize(serializer) != 0)
    return;
  std::stringstream text;
  serializer.writeTo(text, static_cast<unsigned int>(prefs_->precision()));
  hostOverlay_ = PIKorvid::loadGOGStream(text, pointConverter_ != nullptr ? pointConverter_->refPlatformId() : 0);
}

void Shape::setShown(bool shown)
{
  shown_ = shown;
  if (!shown && mouseTool() != nullptr)
    mouseTool()->deactivate();
  dirty_();
}

void Shape::setActive(bool active)
{
  // Stored before dirty_ is reached, which loads nothing while active_ is false.
  active_ = active;
  if (active)
  {
    // Drawn before and unchanged since: shown again as it was.
    if (concealed_ && hostOverlay_ != nullptr && shown_)
    {
      // concealed_ is still true only if no dirty_ ran since conceal_, because dirty_ starts with
      // hide_, which clears it. The text is therefore neither written nor loaded again.
      PIKorvid::showGOGFile(hostOverlay_, true);
      concealed_ = false;
      return;
    }
    dirty_();
    return;
  }
  if (mouseTool() != nullptr)
    mouseTool()->deactivate();
  conceal_();
}

void Shape::serializeHeld_(Serializer& serializer) const
{
  // Needs an open shape in the serializer: SerializeToShape, for one, ignores both calls outside
  // beginShape and endShape.
  serializer.setVisible(shown_);
  serializer.setKept(kept_);
}

korvCore::Vec3 Shape::centerPoint() const
{
  const Bounds bounds = boundingBox();
  // Latitudes 0.2 to 0.6 give 0.4. The bounds must hold at least one point: on the start values of
  // initBounds_ the subtraction overflows to minus infinity.
  return bounds.first + (bounds.second - bounds.first) * 0.5;
}

void Shape::setShowPoints(bool showPoints)
{
  if (showPoints == showPoints_)
    return;
  showPoints_ = showPoints;
  if (mouseTool() != nullptr)
    mouseTool()->setShowPoints(showPoints);
  dirty_();
}

void Shape::setAnchorCenter(bool anchorCenter)
{
  if (anchorCenter == anchorCenter_)
    return;
  anchorCenter_ = anchorCenter;
  // Without a platform the flag is just stored and needs no redraw.
  if (attachedPlatformId_ != 0)
    dirty_();
}

void Shape::initBounds_(Bounds& bounds) const
{
  // The bounds start inverted so that the first point replaces both ends: 0.5 becomes minimum and
  // maximum alike. Bounds still inverted mean no point was added.
  bounds.first = korvCore::Vec3(DBL_MAX, DBL_MAX, DBL_MAX);
  bounds.second = korvCore::Vec3(-DBL_MAX, -DBL_MAX, -DBL_MAX);
}

void Shape::updateBounds_(const korvCore::Vec3& point, Bounds& bounds) const
{
  for (std::size_t axis = 0; axis < 3; ++axis)
  {
    // The present bound is the first argument, so a NaN coordinate, which compares false, leaves
    // it as it is.
    bounds.first[axis] = std::min(bounds.first[axis], point[axis]);
    bounds.second[axis] = std::max(bounds.second[axis], point[axis]);
  }
}

// ---------------------------------------------------------------------------
// BaseLineShape

BaseLineShape::BaseLineShape(const Preferences& prefs) : Shape(prefs) {}

BaseLineShape::BaseLineShape(const BaseLineShape& other)
  : Shape(other), lineColor_(other.lineColor_), lineWidth_(other.lineWidth_)
{
}

void BaseLineShape::setLineWidth(double width)
{
  // Truncated toward zero; kept within int (a width that is no number changes nothing).
  if (std::isnan(width))
    return;
  // The limits are tested before the cast, which is undefined outside the int range: 3e9 is held
  // at INT_MAX, 2.9 becomes 2.
  if (width >= static_cast<double>(INT_MAX))
    lineWidth_ = INT_MAX;
  else if (width <= static_cast<double>(INT_MIN))
    lineWidth_ = INT_MIN;
  else
    lineWidth_ = static_cast<int>(width);
  dirty_();
}

void BaseLineShape::setLineColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
  lineColor_ = packColor(red, green, blue, alpha);
  dirty_();
}

void BaseLineShape::setLineFromGui(const LineStyleGUI& gui)
{
  // The colour well's value is a signed int; the cast keeps the bit pattern, so a colour with red
  // of 128 or more, negative as an int, still splits into its four bytes.
  const unsigned int color = static_cast<unsigned int>(gui.colorWell->getValueInt());
  setLineColor(colorRed(color), colorGreen(color), colorBlue(color), colorAlpha(color));
  setLineWidth(gui.widthSpinner->getValueInt());
}

int BaseLineShape::serialize(Serializer& serializer)
{
  serializeHeld_(serializer);
  serializer.setItemName(name_);
  serializer.setLineWidth(lineWidth_);
  serializer.setLineColor(colorRed(lineColor_), colorGreen(lineColor_), colorBlue(lineColor_),
                          colorAlpha(lineColor_));
  // This 0 says nothing about geometry: a concrete shape with nothing to draw has to return
  // non-zero itself for dirty_ to stop.
  return 0;
}

// ---------------------------------------------------------------------------
// BaseFilledShape

BaseFilledShape::BaseFilledShape(const Preferences& prefs) : BaseLineShape(prefs) {}

// The outlined flag is not copied.
BaseFilledShape::BaseFilledShape(const BaseFilledShape& other)
  : BaseLineShape(other), fillColor_(other.fillColor_), filled_(other.filled_)
{
}

void BaseFilledShape::setFilled(bool filled)
{
  filled_ = filled;
  dirty_();
}

void BaseFilledShape::setFillColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
  fillColor_ = packColor(red, green, blue, alpha);
  dirty_();
}

void BaseFilledShape::setOutlined(bool outlined)
{
  outlined_ = outlined;
  dirty_();
}

void BaseFilledShape::setFillFromGui(const FillStyleGUI& gui)
{
  setFilled(gui.filledCheck->isChecked());
  const unsigned int color = static_cast<unsigned int>(gui.colorWell->getValueInt());
  setFillColor(colorRed(color), colorGreen(color), colorBlue(color), colorAlpha(color));
}

int BaseFilledShape::serialize(Serializer& serializer)
{
  BaseLineShape::serialize(serializer);
  serializer.setFillColor(colorRed(fillColor_), colorGreen(fillColor_), colorBlue(fillColor_),
                          colorAlpha(fillColor_));
  serializer.setFilled(filled_);
  return 0;
}

bool Shape::attach_(unsigned long platformId, PointConverter* converter)
{
  // Stored ahead of the tests, so the same platform can get a new converter and the redraw of a
  // detach already uses it.
  pointConverter_ = converter;
  if (platformId == attachedPlatformId_)
    return false;
  if (platformId == 0)
  {
    // Cleared before the redraw, so the shape is written as unattached. The result is false
    // because the caller has no points to place.
    attachedPlatformId_ = 0;
    dirty_();
    return false;
  }
  // Moving between platforms takes a detach first: a shape on 7 asked for 9 stays on 7, while 0
  // and then 9 attaches it.
  if (attachedPlatformId_ != 0)
    return false;
  // No redraw here; that is left to the caller, whose points are not placed yet.
  attachedPlatformId_ = platformId;
  return true;
}
}
