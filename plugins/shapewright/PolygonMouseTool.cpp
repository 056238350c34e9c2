/*
 * Draws and edits a line or polygon with the mouse: a release on an empty spot appends a vertex, a
 * grabbed handle moves its vertex, and a click on an end vertex finishes. handles_ holds one
 * handle per vertex in the shape's order, so an index means the same vertex in both; resetPoints
 * rebuilds them from the shape. currentIndex_ names the vertex being worked on, or equals the
 * handle count when the next one would be new. activate and deactivate bracket a drawing, and
 * presses and releases count only in the DRAWING state between them.
 */
#include "plugins/shapewright/PolygonMouseTool.h"

#include <sstream>

#include "core/AngleString.h"
#include "core/Calculations.h"
#include "framework/gui/PIRegistry.h"
#include "plugins/shapewright/PolygonShape.h"
#include "plugins/shapewright/Preferences.h"
#include "pluginutils/PUDrawLine.h"
#include "pluginutils/PUDrawPoint.h"
#include "pluginutils/PUDrawPoints.h"
#include "utils/TextFormatter.h"
#include "utils/UnitConvenienceFunctions.h"

namespace OverlayEditor
{
PolygonMouseTool::PolygonMouseTool(const Preferences& prefs, PolygonShape& shape)
  : BaseMouseTool(prefs), shape_(shape)
{
}

PolygonMouseTool::~PolygonMouseTool()
{
  // Ends a drawing still in progress, which frees both objects and nulls their pointers; deleting
  // null afterwards does nothing.
  deactivate();
  delete rubberBand_;
  delete handles_;
}

int PolygonMouseTool::handleCount_() const { return handles_ != nullptr ? handles_->getNumPoints() : 0; }

void PolygonMouseTool::activate()
{
  if (cursorPt_ == nullptr)
    cursorPt_ = createEditPoint(korvCore::Vec3(), shape_.lineColor());
  // The state is set before resetPoints, which returns at once while the tool is IDLE.
  state_ = DRAWING;
  firstPointPlaced_ = false;
  shape_.setShown(true);
  resetPoints();
  // Points past the last handle, so drawing goes on with a new vertex even if the shape already
  // has some.
  currentIndex_ = handleCount_();
  if (rubberBand_ == nullptr)
  {
    // A separate shape of the same subtype holds the preview, so the edited shape gets no
    // provisional vertices.
    rubberBand_ = new PolygonShape(*prefs_, shape_.subtype());
    rubberBand_->setLineColor(255, 115, 0, 255);
  }
  rubberBand_->setActive(true);
  PIGUI::grabMouse();
}

void PolygonMouseTool::deactivate()
{
  // cursorPt_ doubles as the mark of an active tool: a second call, or one made from within
  // notifyDrawDone_ below, stops here.
  if (cursorPt_ == nullptr)
    return;
  delete rubberBand_;
  rubberBand_ = nullptr;
  delete handles_;
  handles_ = nullptr;
  currentIndex_ = -1;
  delete cursorPt_;
  cursorPt_ = nullptr;
  // Only cleared, not deleted: a hovered handle belongs to handles_, which is already gone.
  hoverPt_ = nullptr;
  pressed_ = false;
  PIGUI::ungrabMouse();
  state_ = IDLE;
  notifyDrawDone_();
}

void PolygonMouseTool::resetPoints()
{
  if (state_ == IDLE)
    return;
  // The handles go: a handle the base hovers or holds goes with them.
  if (hoverPt_ != nullptr)
    dropHoverPoint_();
  delete handles_;
  handles_ = new PluginUtils::PUDrawPoints;
  const int count = static_cast<int>(shape_.getNumPoints());
  // If vertices were removed, the index falls back to the last one: index 4 with 3 vertices left
  // becomes 2, and with none left -1.
  if (currentIndex_ >= count)
    currentIndex_ = count - 1;
  for (int index = 0; index < count; ++index)
  {
    PluginUtils::PUDrawPoint* handle =
        createEditPoint(shape_.pointAtIndex(static_cast<unsigned long>(index)), shape_.lineColor());
    if (showPoints_)
      handle->show();
    handles_->appendPoint(handle);
  }
  if (showPoints_)
    handles_->show();
}

void PolygonMouseTool::handleStartDrag_(const korvCore::Vec3& position)
{
  if (state_ != DRAWING)
    return;
  // Remembers the handle under the press, or -1, so that the release can tell a click on a handle
  // from a drag that merely ends on one.
  pressedHandle_ = -1;
  for (int index = 0; index < handleCount_() && pressedHandle_ < 0; ++index)
  {
    if (handles_->getPoint(index)->canGrab(position))
      pressedHandle_ = index;
  }
  // The first vertex is placed on the press rather than the release. A drag from A to B on an
  // empty shape thus gives two vertices: A here and B in handleFinishDrag_. The flag lets
  // handleAbortDrag_ take A back.
  if (shape_.getNumPoints() == 0)
  {
    shape_.setPointAtIndex(0, position);
    firstPointPlaced_ = true;
  }
  currentIndex_ = handleCount_();
}

void PolygonMouseTool::drawTempGraphics_(const korvCore::Vec3& position)
{
  const int count = handleCount_();
  if (rubberBand_ == nullptr || count < 1)
    return;
  // With handles A, B, C and the mouse at M, a line previews C-M, and a polygon C, M, A, which
  // shows the closing edge as well.
  rubberBand_->mouseSetPointAtIndex(0, handles_->getPoint(count - 1)->getPosition());
  rubberBand_->mouseSetPointAtIndex(1, position);
  if (shape_.subtype() == PolygonShape::POLYGON)
    rubberBand_->mouseSetPointAtIndex(2, handles_->getPoint(0)->getPosition());
  rubberBand_->setShown(true);
}

bool PolygonMouseTool::followsTheMouse_() const { return handleCount_() >= 1; }

bool PolygonMouseTool::endsTheDrawing_(int index) const
{
  const int count = handleCount_();
  // With 4 handles, index 3 ends a line or a polygon, and index 0 a polygon only. A single vertex
  // never ends the drawing.
  return count >= 2 && (index == count - 1 || (index == 0 && shape_.subtype() == PolygonShape::POLYGON));
}

void PolygonMouseTool::handleClicked_()
{
  if (hoverPt_ != nullptr && endsTheDrawing_(currentIndex_))
    deactivate();
}

void PolygonMouseTool::removeTempGraphics_()
{
  if (rubberBand_ != nullptr)
    rubberBand_->setShown(false);
}

void PolygonMouseTool::handleFinishDrag_(const korvCore::Vec3& position)
{
  if (state_ != DRAWING)
    return;
  // Besides finding a handle, this call sets currentIndex_ to its index, which is read as the
  // released handle below.
  if (pointNearMouse_(position) != nullptr)
  {
    const int count = handleCount_();
    const int released = currentIndex_;
    if (firstPointPlaced_ && count == 1)
    {
      // A click placed the first corner: it stays, and the outline follows the mouse from it.
      firstPointPlaced_ = false;
      currentIndex_ = count;
      return;
    }
    // A click on the last corner (a double click) or, for a polygon, on the first one
    // (closing it) ends the drawing.
    if (pressedHandle_ == released && endsTheDrawing_(released))
    {
      deactivate();
      return;
    }
    handleAbortDrag_();
    return;
  }
  // An index equal to the count appends: with 2 vertices the position goes in at index 2, and
  // currentIndex_ then becomes 3, ready for the next one.
  shape_.setPointAtIndex(shape_.getNumPoints(), position);
  currentIndex_ = static_cast<int>(shape_.getNumPoints());
  // The drag that placed the first point is over: a later abort keeps it.
  firstPointPlaced_ = false;
  removeTempGraphics_();
}

void PolygonMouseTool::handleAbortDrag_()
{
  // Takes back only a first vertex placed by the drag being aborted; a shape with more vertices,
  // or one whose first click is finished, stays as it is.
  if (state_ != DRAWING || shape_.getNumPoints() != 1 || !firstPointPlaced_)
    return;
  shape_.clear();
  if (handles_ != nullptr)
    handles_->clear();
  currentIndex_ = 0;
  firstPointPlaced_ = false;
}

PluginUtils::PUDrawPoint* PolygonMouseTool::pointNearMouse_(const korvCore::Vec3& position)
{
  const int count = handleCount_();
  for (int index = 0; index < count; ++index)
  {
    PluginUtils::PUDrawPoint* handle = handles_->getPoint(index);
    if (handle->canGrab(position))
    {
      // Where handles overlap, the lowest index wins. Callers rely on currentIndex_ being set here
      // as well as on the returned handle.
      currentIndex_ = index;
      return handle;
    }
  }
  currentIndex_ = count;
  return nullptr;
}

void PolygonMouseTool::handleMovePoint_(const korvCore::Vec3& position)
{
  if (hoverPt_ == nullptr || currentIndex_ < 0)
    return;
  // Handle and vertex move together, without a rebuild that would delete the handle being held.
  hoverPt_->setPosition(position);
  shape_.mouseSetPointAtIndex(static_cast<unsigned long>(currentIndex_), position);
}

void PolygonMouseTool::handleAltitudeChange_()
{
  // The upper bound matters because currentIndex_ may equal the vertex count, where there is no
  // vertex to read.
  if (hoverPt_ == nullptr || currentIndex_ < 0 || currentIndex_ >= static_cast<int>(shape_.getNumPoints()))
    return;
  const korvCore::Vec3 point = shape_.pointAtIndex(static_cast<unsigned long>(currentIndex_));
  handleMovePoint_(korvCore::Vec3(point.lat(), point.lon(), getCurrentAltitude_()));
}

// Without a handle under the mouse the state must return to DRAWING, or later presses and releases
// would be ignored.
void PolygonMouseTool::finishEditing_() { state_ = hoverPt_ != nullptr ? HOVERING : DRAWING; }

void PolygonMouseTool::redrawPointsForViewChange_()
{
  if (handles_ == nullptr)
    return;
  handles_->hide();
  if (showPoints_)
    handles_->show();
}

std::string PolygonMouseTool::getPointText_(const korvCore::Vec3& position) const
{
  std::ostringstream text;
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  // The vertex before the current one: the last placed when currentIndex_ is the handle count,
  // none when it is 0.
  const PluginUtils::PUDrawPoint* previous =
      currentIndex_ >= 1 && handles_ != nullptr ? handles_->getPoint(currentIndex_ - 1) : nullptr;
  if (showPoints_)
  {
    appendLLAText_(text, position);
    // The bearing runs to the hovered handle if there is one, otherwise to the cursor point.
    const PluginUtils::PUDrawPoint* target = hoverPt_ != nullptr ? hoverPt_ : cursorPt_;
    if (shape_.subtype() == PolygonShape::LINE && previous != nullptr && target != nullptr)
    {
      text << " T: "
           << formatter.formatAngle(PluginUtils::PUDrawLine::getBearing(*previous, *target), UTILS::ANGLE_NO_WRAP,
                                    korvCore::DEG_SYM_NONE);
    }
    return text.str();
  }
  if (previous != nullptr)
  {
    // Reached only while the points are hidden, since the branch above returns; the distance runs
    // from the previous vertex to the mouse position.
    const double distance = korvCore::sodanoInverse(previous->getLatitude(), previous->getLongitude(), position.alt(),
                                                    position.lat(), position.lon());
    text << "Dist: " << formatter.formatDistance(distance) << " "
         << UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->rangeUnits());
  }
  return text.str();
}
}
