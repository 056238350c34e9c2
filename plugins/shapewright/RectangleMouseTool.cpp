/*
 * Turns mouse drags into the two corners of a shape and keeps a handle on each corner. While
 * drawing, the press writes the first corner to the shape, movement changes only a preview copy,
 * and the release writes the last corner and moves the state from DRAWING to EDITING. Whether the
 * shape has a last corner decides which state applies, so it stays unset until the release. The
 * handles, preview and cursor point exist from activate() to deactivate(), and a non-null
 * cursorPt_ marks the tool as active.
 */
#include "plugins/shapewright/RectangleMouseTool.h"

#include <sstream>

#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIRegistry.h"
#include "plugins/shapewright/RectangleShape.h"
#include "pluginutils/PUDrawPoint.h"

namespace OverlayEditor
{
namespace
{
// Starts hidden because it has no real position until a corner is placed. With the depth buffer
// off, terrain in front does not cover it. The caller owns the result.
PluginUtils::PUDrawPoint* cornerHandle(unsigned int color)
{
  auto* handle = new PluginUtils::PUDrawPoint(korvCore::Vec3());
  handle->hide();
  handle->setEnableDepthBuffer(false);
  handle->setDrawAltimeter(true);
  handle->setColor(color);
  return handle;
}
}

RectangleMouseTool::RectangleMouseTool(const Preferences& prefs, RectangleShape& shape)
  : BaseMouseTool(prefs), shape_(shape)
{
}

RectangleMouseTool::~RectangleMouseTool()
{
  // Destroying an active tool thus also releases the mouse and reports the end of drawing.
  deactivate();
  delete preview_;
  delete lastPt_;
  delete firstPt_;
}

void RectangleMouseTool::activate()
{
  state_ = shape_.hasLastCorner() ? EDITING : DRAWING;
  // Existing objects are kept, so activating twice in a row creates no duplicates.
  if (cursorPt_ == nullptr)
    cursorPt_ = createEditPoint(korvCore::Vec3(), shape_.lineColor());
  if (firstPt_ == nullptr)
    firstPt_ = cornerHandle(shape_.lineColor());
  if (lastPt_ == nullptr)
    lastPt_ = cornerHandle(shape_.lineColor());
  if (shape_.hasFirstCorner())
  {
    firstPt_->setPosition(shape_.firstCorner());
    if (showPoints_)
      firstPt_->show();
  }
  if (shape_.hasLastCorner())
  {
    lastPt_->setPosition(shape_.lastCorner());
    if (showPoints_)
      lastPt_->show();
  }
  if (preview_ == nullptr)
  {
    preview_ = new RectangleShape(shape_);
    // Drawn only while dragging.
    preview_->setShown(false);
    // The copy brings the shape's own line colour with it, so the preview colour is set
    // afterwards.
    preview_->setLineColor(255, 115, 0, 255);
  }
  PICommon::forceOpenGLRedraw();
  PIGUI::grabMouse();
}

void RectangleMouseTool::deactivate()
{
  if (cursorPt_ == nullptr)
    return;
  // Runs while the preview and cursor point still exist, as it hides both.
  removeTempGraphics_();
  state_ = IDLE;
  delete preview_;
  preview_ = nullptr;
  delete firstPt_;
  firstPt_ = nullptr;
  delete lastPt_;
  lastPt_ = nullptr;
  delete cursorPt_;
  cursorPt_ = nullptr;
  // It may point to one of the handles just deleted.
  hoverPt_ = nullptr;
  pressed_ = false;
  PIGUI::ungrabMouse();
  // Comes last, so whoever is notified finds the tool idle, and a nested deactivate() returns at
  // once.
  notifyDrawDone_();
}

void RectangleMouseTool::setFirstCorner(const korvCore::Vec3& corner)
{
  if (state_ != IDLE && firstPt_ != nullptr)
    firstPt_->setPosition(corner);
}

void RectangleMouseTool::setLastCorner(const korvCore::Vec3& corner)
{
  if (state_ != IDLE && lastPt_ != nullptr)
    lastPt_->setPosition(corner);
}

void RectangleMouseTool::handleStartDrag_(const korvCore::Vec3& position)
{
  if (state_ != DRAWING || shape_.hasLastCorner())
    return;
  shape_.mouseSetFirstCorner(position);
  firstPt_->setPosition(position);
  if (showPoints_)
    firstPt_->show();
}

void RectangleMouseTool::drawTempGraphics_(const korvCore::Vec3& position)
{
  if (!shape_.hasFirstCorner() || preview_ == nullptr)
    return;
  preview_->setShown(true);
  // The preview was copied at activation, perhaps before there was a first corner, so it is given
  // the current one each time.
  preview_->mouseSetFirstCorner(shape_.firstCorner());
  preview_->mouseSetLastCorner(position);
}

void RectangleMouseTool::removeTempGraphics_()
{
  if (preview_ != nullptr)
    preview_->setShown(false);
  if (cursorPt_ != nullptr)
    cursorPt_->hide();
}

void RectangleMouseTool::handleFinishDrag_(const korvCore::Vec3& position)
{
  if (state_ != DRAWING)
    return;
  // A release within grabbing range of the first handle, such as a plain click, counts as no drag.
  // The shape is cleared and the state stays DRAWING, so the next press starts again.
  if (pointNearMouse_(position) != nullptr)
  {
    handleAbortDrag_();
    return;
  }
  shape_.mouseSetLastCorner(position);
  lastPt_->setPosition(position);
  state_ = EDITING;
}

void RectangleMouseTool::handleAbortDrag_()
{
  if (state_ != DRAWING)
    return;
  shape_.clear();
  if (firstPt_ != nullptr)
    firstPt_->hide();
  if (lastPt_ != nullptr)
    lastPt_->hide();
}

PluginUtils::PUDrawPoint* RectangleMouseTool::pointNearMouse_(const korvCore::Vec3& position)
{
  // Handles exist even for corners not yet placed, hence the check on the shape. Where both are in
  // reach, the first corner wins.
  if (shape_.hasFirstCorner() && firstPt_ != nullptr && firstPt_->canGrab(position))
    return firstPt_;
  if (shape_.hasLastCorner() && lastPt_ != nullptr && lastPt_->canGrab(position))
    return lastPt_;
  return nullptr;
}

void RectangleMouseTool::handleMovePoint_(const korvCore::Vec3& position)
{
  if (hoverPt_ == nullptr)
    return;
  if (hoverPt_ == firstPt_)
  {
    shape_.mouseSetFirstCorner(position);
    // Read back from the shape, so the handle sits on the corner the shape holds.
    firstPt_->setPosition(shape_.firstCorner());
  }
  else if (hoverPt_ == lastPt_)
  {
    shape_.mouseSetLastCorner(position);
    lastPt_->setPosition(shape_.lastCorner());
  }
}

void RectangleMouseTool::handleAltitudeChange_()
{
  if (hoverPt_ == nullptr)
    return;
  // Here the handle leads and the shape follows, the reverse of handleMovePoint_.
  if (hoverPt_ == firstPt_)
    shape_.mouseSetFirstCorner(firstPt_->getPosition());
  else if (hoverPt_ == lastPt_)
    shape_.mouseSetLastCorner(lastPt_->getPosition());
}

void RectangleMouseTool::finishEditing_() { state_ = shape_.hasLastCorner() ? EDITING : DRAWING; }

void RectangleMouseTool::redrawPointsForViewChange_()
{
  if (!showPoints_)
    return;
  if (shape_.hasFirstCorner() && firstPt_ != nullptr)
    firstPt_->show();
  if (shape_.hasLastCorner() && lastPt_ != nullptr)
    lastPt_->show();
}

std::string RectangleMouseTool::getPointText_(const korvCore::Vec3& position) const
{
  if (!showPoints_)
    return shape_.getShortPointText(position);
  std::ostringstream text;
  appendLLAText_(text, position);
  return text.str();
}
}
