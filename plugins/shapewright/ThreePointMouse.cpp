/*
 * Turns mouse events into the centre and two radii of a CylinderShape and later moves those
 * handles. The handles the shape already has tell how far drawing has got, so a half-drawn shape
 * can be taken up again: DRAWING lasts until the minor handle exists, then EDITING begins. While
 * drawing, a second CylinderShape, the preview, shows the outline under the cursor and leaves the
 * shape itself untouched. activate() makes the preview and grabs the mouse, and deactivate()
 * undoes both.
 */
#include "plugins/shapewright/ThreePointMouse.h"

#include <sstream>

#include "framework/gui/PIRegistry.h"
#include "plugins/shapewright/CylinderShape.h"
#include "plugins/shapewright/Preferences.h"
#include "pluginutils/PUDrawPoint.h"
#include "utils/TextFormatter.h"
#include "utils/UnitConvenienceFunctions.h"

namespace OverlayEditor
{
namespace
{
// The values follow the order of the array in pointNearMouse_(), which stores index + 1 in
// handle_.
enum Handle : int
{
  NONE = 0,
  CENTRE = 1,
  MAJOR = 2,
  MINOR = 3
};
constexpr double kDefaultHeight = 500.0;

bool hasHeight(const CylinderShape& shape)
{
  return shape.subtype() == CylinderShape::CYLINDER || shape.subtype() == CylinderShape::ELLIPSOID;
}
}

ThreePointMouse::ThreePointMouse(const Preferences& prefs, CylinderShape& shape) : RoundMouseTool(prefs, shape)
{
}

ThreePointMouse::~ThreePointMouse()
{
  // If the tool is still active this hides the shape's handles, so shape_ must outlive the tool.
  deactivate();
  delete preview_;
}

void ThreePointMouse::activate()
{
  if (cursorPt_ == nullptr)
    cursorPt_ = createEditPoint(korvCore::Vec3(), shape_.lineColor());
  delete preview_;
  preview_ = new CylinderShape(shape_);
  // Drawn only while dragging.
  preview_->setShown(false);
  // During the first drag the preview is shown with a centre and one radius only.
  preview_->setRequiresAllPoints(false);
  preview_->setLineColor(255, 115, 0, 255);
  shape_.setEditPointsShown(true, false);
  // A centre that was there before this activation must survive an abort; only one placed from
  // here on may be cleared.
  centerPlaced_ = false;
  state_ = shape_.minorAxisPt() != nullptr ? EDITING : DRAWING;
  PIGUI::grabMouse();
}

void ThreePointMouse::deactivate()
{
  // cursorPt_ is made in activate() and freed here, so it marks the tool as active and a second
  // call does nothing.
  if (cursorPt_ == nullptr)
    return;
  delete preview_;
  preview_ = nullptr;
  shape_.setEditPointsShown(false, false);
  state_ = IDLE;
  delete cursorPt_;
  cursorPt_ = nullptr;
  hoverPt_ = nullptr;
  pressed_ = false;
  PIGUI::ungrabMouse();
}

void ThreePointMouse::finishEditing_() { state_ = shape_.minorAxisPt() != nullptr ? EDITING : DRAWING; }

void ThreePointMouse::redrawPointsForViewChange_() { shape_.setEditPointsShown(true, false); }

PluginUtils::PUDrawPoint* ThreePointMouse::pointNearMouse_(const korvCore::Vec3& position)
{
  PluginUtils::PUDrawPoint* const handles[] = {shape_.centerPt(), shape_.majorAxisPt(), shape_.minorAxisPt()};
  for (int i = 0; i < 3; ++i)
  {
    // The first match wins, so the centre is taken where handles overlap.
    if (handles[i] != nullptr && handles[i]->canGrab(position))
    {
      handle_ = i + 1;
      return handles[i];
    }
  }
  return nullptr;
}

void ThreePointMouse::handleStartDrag_(const korvCore::Vec3& position)
{
  if (state_ != DRAWING || shape_.centerPt() != nullptr)
    return;
  shape_.setCenter(position);
  shape_.fillGui();
  centerPlaced_ = true;
}

void ThreePointMouse::drawTempGraphics_(const korvCore::Vec3& position)
{
  if (preview_ == nullptr)
    return;
  // Hidden first, so that the early return below leaves no stale outline in the view.
  preview_->setShown(false);
  if (shape_.centerPt() == nullptr || shape_.minorAxisPt() != nullptr)
    return;
  preview_->setCenter(shape_.centerPt()->getPosition());
  if (shape_.majorAxisPt() != nullptr)
  {
    preview_->setMajorRadius(shape_.majorAxisPt()->getPosition());
    preview_->setMinorRadius(position);
  }
  else
  {
    preview_->setMajorRadius(position);
  }
  preview_->setStartAngle(shape_.startAngle());
  preview_->setEndAngle(shape_.endAngle());
  if (hasHeight(shape_))
    preview_->setHeight(kDefaultHeight);
  preview_->setShown(true);
}

// While the shape is incomplete the last preview stays in the view between frames.
void ThreePointMouse::removeTempGraphics_()
{
  if (preview_ != nullptr && shape_.isComplete())
    preview_->setShown(false);
}

void ThreePointMouse::handleFinishDrag_(const korvCore::Vec3& position)
{
  if (state_ != DRAWING)
    return;
  // A release on an existing handle places nothing. A click without a drag ends on the new centre,
  // and the abort clears it; once the major radius is set the abort changes nothing, and the next
  // release can place the minor one.
  if (pointNearMouse_(position) != nullptr)
  {
    handleAbortDrag_();
    return;
  }
  if (shape_.centerPt() == nullptr)
    return;
  // A radius of zero means that it has not been placed yet.
  if (shape_.majorAxis() == 0.0)
  {
    shape_.setMajorRadius(position);
    shape_.fillGui();
  }
  else if (shape_.minorAxis() == 0.0)
  {
    shape_.setMinorRadius(position);
    if (hasHeight(shape_))
      shape_.setHeight(kDefaultHeight);
    shape_.fillGui();
    state_ = EDITING;
    // The preview goes once the shape is complete.
    removeTempGraphics_();
  }
}

void ThreePointMouse::handleAbortDrag_()
{
  if (state_ != DRAWING || shape_.majorAxis() != 0.0 || !centerPlaced_)
    return;
  shape_.clear();
  centerPlaced_ = false;
}

void ThreePointMouse::handleMovePoint_(const korvCore::Vec3& position)
{
  switch (handle_)
  {
  case CENTRE: shape_.setCenter(position); break;
  case MAJOR: shape_.setMajorRadius(position); break;
  case MINOR: shape_.setMinorRadius(position); break;
  default: return;
  }
  shape_.fillGui();
}

std::string ThreePointMouse::getPointText_(const korvCore::Vec3& position) const
{
  std::ostringstream text;
  appendLLAText_(text, position);
  const PluginUtils::PUDrawPoint* centre = shape_.centerPt();
  if (centre == nullptr)
    return text.str();
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  const std::string units = UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->rangeUnits());
  // While drawing, the distance from centre to cursor is the radius a release would set. When
  // editing, the shape's own radius is shown, and the centre handle adds nothing to the position.
  if (state_ == DRAWING)
    text << " Rad: " << formatter.formatDistance(CylinderShape::distance(centre->getPosition(), position)) << " "
         << units;
  else if (handle_ == MAJOR)
    text << " XRad: " << formatter.formatDistance(shape_.majorAxis()) << " " << units;
  else if (handle_ == MINOR)
    text << " YRad: " << formatter.formatDistance(shape_.minorAxis()) << " " << units;
  return text.str();
}
}
