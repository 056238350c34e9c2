/*
 * Builds a centre-and-radius shape from one drag, then edits it through its two handles. The base
 * tool calls the hooks: the press sets the centre, each pre-draw during the drag puts a preview
 * copy at the mouse, and the release sets the radius point and moves the tool to EDITING.
 * pointNearMouse_ records in handle_ which handle it found, and handleMovePoint_ relies on that
 * later. The cursor handle and the preview are made by activate and deleted by deactivate.
 */
#include "plugins/shapewright/CircleMouseTool.h"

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
enum Handle : int
{
  NONE = 0,
  CENTRE = 1,
  RADIUS = 2
};
constexpr double kSmallestRadius = 1e-6;
}

CircleMouseTool::CircleMouseTool(const Preferences& prefs, CylinderShape& shape) : RoundMouseTool(prefs, shape)
{
}

CircleMouseTool::~CircleMouseTool()
{
  deactivate();
  delete preview_;
}

void CircleMouseTool::activate()
{
  if (cursorPt_ == nullptr)
    cursorPt_ = createEditPoint(korvCore::Vec3(), shape_.lineColor());
  shape_.setShown(true);
  if (shape_.centerPt() == nullptr || shape_.majorAxisPt() == nullptr)
  {
    state_ = DRAWING;
  }
  else
  {
    state_ = EDITING;
    shape_.setEditPointsShown(true, true);
  }
  if (preview_ == nullptr)
  {
    preview_ = new CylinderShape(shape_);
    // Drawn only while dragging.
    preview_->setShown(false);
    preview_->setLineColor(255, 115, 0, 255);
  }
  PIGUI::grabMouse();
}

void CircleMouseTool::deactivate()
{
  // The cursor handle doubles as the sign of an active tool: a second call, such as the
  // destructor's after a right press, ends here and does not call the draw-done callback again.
  if (cursorPt_ == nullptr)
    return;
  finishEditing_();
  removeTempGraphics_();
  delete preview_;
  preview_ = nullptr;
  delete cursorPt_;
  cursorPt_ = nullptr;
  shape_.setEditPointsShown(false, true);
  hoverPt_ = nullptr;
  pressed_ = false;
  PIGUI::ungrabMouse();
  // Set after finishEditing_, which would put back EDITING or DRAWING; the callback comes last and
  // finds the tool idle with the mouse released.
  state_ = IDLE;
  notifyDrawDone_();
}

void CircleMouseTool::finishEditing_()
{
  handle_ = NONE;
  state_ = shape_.centerPt() != nullptr && shape_.majorAxisPt() != nullptr ? EDITING : DRAWING;
}

void CircleMouseTool::redrawPointsForViewChange_() { shape_.setEditPointsShown(true, true); }

PluginUtils::PUDrawPoint* CircleMouseTool::pointNearMouse_(const korvCore::Vec3& position)
{
  PluginUtils::PUDrawPoint* centre = shape_.centerPt();
  PluginUtils::PUDrawPoint* radius = shape_.majorAxisPt();
  // The centre is tried first, so it wins where both handles are within reach, as on a small
  // circle.
  if (centre != nullptr && centre->canGrab(position))
  {
    handle_ = CENTRE;
    return centre;
  }
  if (radius != nullptr && radius->canGrab(position))
  {
    handle_ = RADIUS;
    return radius;
  }
  handle_ = NONE;
  return nullptr;
}

void CircleMouseTool::handleStartDrag_(const korvCore::Vec3& position)
{
  if (state_ != DRAWING || shape_.centerPt() != nullptr)
    return;
  shape_.setCenter(position);
  shape_.fillGui();
  shape_.setEditPointsShown(true, true);
}

void CircleMouseTool::drawTempGraphics_(const korvCore::Vec3& position)
{
  if (state_ != DRAWING || shape_.centerPt() == nullptr || preview_ == nullptr)
    return;
  preview_->setCenter(shape_.centerPt()->getPosition());
  preview_->setMajorRadius(position);
  preview_->setShown(true);
}

void CircleMouseTool::removeTempGraphics_()
{
  if (preview_ != nullptr)
    preview_->setShown(false);
}

void CircleMouseTool::handleFinishDrag_(const korvCore::Vec3& position)
{
  if (state_ != DRAWING || shape_.centerPt() == nullptr)
    return;
  // A release still within reach of the centre counts as a click, not a radius: the started shape
  // is cleared and the tool stays in DRAWING for a new press.
  if (pointNearMouse_(position) != nullptr)
  {
    handleAbortDrag_();
    return;
  }
  if (shape_.majorAxisPt() != nullptr)
    return;
  shape_.setMajorRadius(position);
  shape_.fillGui();
  shape_.setEditPointsShown(true, true);
  state_ = EDITING;
}

void CircleMouseTool::handleAbortDrag_()
{
  if (state_ == DRAWING && shape_.centerPt() != nullptr && shape_.majorAxisPt() == nullptr)
    shape_.clear();
}

void CircleMouseTool::handleMovePoint_(const korvCore::Vec3& position)
{
  if (handle_ == CENTRE)
  {
    shape_.setCenter(position);
    // Both handles keep one altitude: dragging the centre at 500 m rewrites the radius point with
    // its own latitude and longitude at 500 m.
    if (const PluginUtils::PUDrawPoint* radius = shape_.majorAxisPt())
      shape_.setMajorRadius(korvCore::Vec3(radius->getLatitude(), radius->getLongitude(), position.alt()));
  }
  else if (handle_ == RADIUS)
  {
    shape_.setMajorRadius(position);
    const PluginUtils::PUDrawPoint* centre = shape_.centerPt();
    if (centre != nullptr && position.alt() != centre->getAltitude())
      shape_.setCenter(korvCore::Vec3(centre->getLatitude(), centre->getLongitude(), position.alt()));
  }
  else
  {
    return;
  }
  shape_.fillGui();
}

void CircleMouseTool::handleAltitudeChange_()
{
  if (hoverPt_ == nullptr)
    return;
  const korvCore::Vec3 moved(hoverPt_->getLatitude(), hoverPt_->getLongitude(), getCurrentAltitude_());
  hoverPt_->setPosition(moved);
  hoverPt_->setDescription(getPointText_(moved));
  // Takes the same path as a drag, so the other handle gets the new altitude and the panel is
  // filled again.
  handleMovePoint_(moved);
}

std::string CircleMouseTool::getPointText_(const korvCore::Vec3& position) const
{
  std::ostringstream text;
  if (showPoints_)
    appendLLAText_(text, position);
  double radius = shape_.majorAxis();
  // While a handle moves, the shape's own radius is shown. Otherwise it is the distance from the
  // centre, which over the centre handle is 0, under the 1e-6 limit, so no radius text appears.
  if (state_ != MOVING && shape_.centerPt() != nullptr)
    radius = CylinderShape::distance(shape_.centerPt()->getPosition(), position);
  if (radius >= kSmallestRadius)
  {
    const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
    text << " Rad: " << formatter.formatDistance(radius) << " "
         << UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->rangeUnits());
  }
  return text.str();
}
}
