/*
 * Turns raw mouse events into the drawing and editing of a shape, leaving what each step means to
 * the concrete tool's hooks. An event enters through handleMouseEvent, which picks the handler by
 * kind; the handlers move state_ and remember the last pixel, the hovered handle and the drawing
 * altitude. Pre-draw then works from that memory, placing the cursor handle and any temporary
 * graphics at the last pixel. A release counts only after its press: pressed_ links the two while
 * drawing, and the MOVING state does so while a handle is held.
 */
#include "plugins/shapewright/BaseMouseTool.h"

#include <cmath>

#include "core/AngleString.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataRecords.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIMouseEvent.h"
#include "pluginutils/PUDrawPoint.h"
#include "plugins/shapewright/Preferences.h"
#include "utils/MgrsConvert.h"
#include "utils/TextFormatter.h"

namespace OverlayEditor
{
namespace
{
enum EventKind : int
{
  LEFT_PRESS = 0,
  LEFT_RELEASE = 1,
  RIGHT_PRESS = 4,
  MOTION = 6,
  WHEEL = 9
};

constexpr int WHEEL_NOTCH = 120;
constexpr double WHEEL_FACTOR = 1.25;
constexpr double LOWEST_ALTITUDE = 0.01;
// The cursor text goes above the handle in the top 5 % of the view.
constexpr double TOP_BAND = 0.05;

// A unit's label, or nothing for a unit without one.
void appendUnitLabel(std::ostringstream& text, UTILS::UnitType_t units)
{
  if (const char* label = UTILS::unitsGetTypeAbbrevString(units))
    text << label;
}
}

BaseMouseTool::BaseMouseTool(const Preferences& prefs) : prefs_(&prefs) {}

BaseMouseTool::~BaseMouseTool() { delete cursorPt_; }

PluginUtils::PUDrawPoint* BaseMouseTool::createEditPoint(const korvCore::Vec3& position, unsigned int color)
{
  auto* point = new PluginUtils::PUDrawPoint(position);
  point->hide();
  point->setEnableDepthBuffer(false);
  point->setDrawAltimeter(true);
  point->setColor(color);
  point->setDescription(std::string());
  return point;
}

int BaseMouseTool::handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event)
{
  if (!isActive())
    return 0;
  switch (static_cast<int>(type))
  {
  case LEFT_PRESS: return leftPress_(type, event);
  case LEFT_RELEASE: return leftRelease_(type, event);
  case RIGHT_PRESS: return rightPress_(type, event);
  case MOTION: return mouseMotion_(type, event);
  case WHEEL: return mouseWheel_(type, event);
  default: return 0;
  }
}

bool BaseMouseTool::positionAt_(int x, int y, korvCore::Vec3& position) const
{
  double lat = 0.0;
  double lon = 0.0;
  // Any result but 0 means no position at this pixel; the caller's position then keeps its old
  // value.
  if (PIKorvid::getMouseCursorLLA(x, y, &lat, &lon, nullptr, PIData::PI_VERTDATUM_WGS84) != 0)
    return false;
  position = korvCore::Vec3(lat, lon, currentAltitude_);
  return true;
}

int BaseMouseTool::leftPress_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent& event)
{
  if (state_ == HOVERING && hoverPt_ != nullptr)
  {
    state_ = MOVING;
    movedSincePress_ = false;
    // Moves use currentAltitude_, so taking the handle's own keeps a sideways drag from changing
    // its height.
    currentAltitude_ = hoverPt_->getAltitude();
    removeTempGraphics_();
    return 1;
  }
  if (state_ == DRAWING)
  {
    korvCore::Vec3 position;
    // Without a position the press is consumed but pressed_ is not set, so the release that
    // follows is not taken as the end of a drag.
    if (!positionAt_(event.x, event.y, position))
      return 1;
    handleStartDrag_(position);
    pressed_ = true;
    return 1;
  }
  return state_ == MOVING ? 1 : 0;
}

int BaseMouseTool::leftRelease_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent& event)
{
  if (state_ == DRAWING)
  {
    if (!pressed_)
      return 0;
    korvCore::Vec3 position;
    if (!positionAt_(event.x, event.y, position))
    {
      handleAbortDrag_();
      pressed_ = false;
      return 0;
    }
    handleFinishDrag_(position);
    pressed_ = false;
    return 1;
  }
  if (state_ == MOVING)
  {
    finishEditing_();
    if (!movedSincePress_)
      handleClicked_();
    return 1;
  }
  return 0;
}

int BaseMouseTool::rightPress_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&)
{
  deactivate();
  // Until the next motion, pre-draw after a new activation works from pixel 0, 0 and not from
  // where the last use ended.
  lastX_ = 0;
  lastY_ = 0;
  return 0;
}

int BaseMouseTool::mouseMotion_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent& event)
{
  lastX_ = event.x;
  lastY_ = event.y;
  if (state_ == IDLE)
    return 0;
  korvCore::Vec3 position;
  if (!positionAt_(event.x, event.y, position))
    return state_ == MOVING ? 1 : 0;
  if (state_ == MOVING)
  {
    if (hoverPt_ != nullptr)
      hoverPt_->setDescription(getPointText_(position));
    handleMovePoint_(position);
    movedSincePress_ = true;
    return 1;
  }
  // With the button held a drag is under way, so no handle is picked and the state stays DRAWING.
  if (!showPoints_ || pressed_)
    return state_ == DRAWING ? 1 : 0;

  PluginUtils::PUDrawPoint* picked = pointNearMouse_(position);
  // Also true when both are null: the code below runs only when the handle under the mouse
  // changes.
  if (picked == hoverPt_)
    return state_ == DRAWING ? 1 : 0;
  if (hoverPt_ != nullptr)
  {
    hoverPt_->setHighlighted(false);
    hoverPt_->setDescription(std::string());
  }
  hoverPt_ = picked;
  if (hoverPt_ == nullptr)
  {
    // Leaving the last handle ends HOVERING; the hook decides whether the shape is complete or
    // still being drawn.
    finishEditing_();
    return state_ == DRAWING ? 1 : 0;
  }
  hoverPt_->setHighlighted(true);
  currentAltitude_ = hoverPt_->getAltitude();
  hoverPt_->setDescription(getPointText_(hoverPt_->getPosition()));
  state_ = HOVERING;
  return 0;
}

int BaseMouseTool::mouseWheel_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent& event)
{
  // Turns without the lowest bit of event.state set are left unconsumed and the altitude
  // untouched.
  if ((event.state & 1u) == 0)
    return 0;
  currentAltitude_ = adjustAltitude_(event.delta, currentAltitude_);
  if (hoverPt_ != nullptr)
  {
    const korvCore::Vec3 moved(hoverPt_->getLatitude(), hoverPt_->getLongitude(), currentAltitude_);
    hoverPt_->setPosition(moved);
    hoverPt_->setDescription(getPointText_(moved));
  }
  handleAltitudeChange_();
  PICommon::forceOpenGLRedraw();
  return event.delta != 0 ? 1 : 0;
}

double BaseMouseTool::adjustAltitude_(int delta, double altitude) const
{
  // Written as a negation so that NaN takes this branch too; multiplying could never lift an
  // altitude off 0.
  if (!(altitude > 0.0))
    return LOWEST_ALTITUDE;
  // The division is between integers, so a part notch counts as none: from 100 m, a delta of 120
  // gives 125 m, 240 gives 156.25 m, -120 gives 80 m and 60 leaves 100 m.
  const double adjusted = altitude * std::pow(WHEEL_FACTOR, delta / WHEEL_NOTCH);
  // Turns beyond what a double holds keep the altitude where it is.
  return std::isfinite(adjusted) && adjusted > 0.0 ? adjusted : altitude;
}

void BaseMouseTool::preDrawOnRefresh(int, int second)
{
  if (!isActive())
    return;
  // Old graphics go first, and are drawn again below only if the tool is still drawing and has a
  // position under the mouse.
  removeTempGraphics_();
  redrawPointsForViewChange_();
  if (state_ != DRAWING)
  {
    if (cursorPt_ != nullptr)
      cursorPt_->hide();
    return;
  }
  korvCore::Vec3 position;
  if (!positionAt_(lastX_, lastY_, position) || cursorPt_ == nullptr)
    return;
  cursorPt_->setPosition(position);
  cursorPt_->setDescription(getPointText_(position));
  cursorPt_->show();
  if (pressed_ || followsTheMouse_())
    drawTempGraphics_(position);
  // With a `second` of 800 the band is 40 pixels: rows 0 to 39 put the text above.
  cursorPt_->setDrawTextAbove(TOP_BAND * second > lastY_);
}

void BaseMouseTool::setShowPoints(bool showPoints)
{
  if (showPoints == showPoints_)
    return;
  showPoints_ = showPoints;
  redrawPointsForViewChange_();
}

void BaseMouseTool::notifyDrawDone_()
{
  if (drawDone_ != nullptr)
    drawDone_->Call(nullptr, nullptr);
}

void BaseMouseTool::dropHoverPoint_()
{
  // The pointer is only cleared: the handle it named is gone, so its highlight and text must not
  // be touched.
  hoverPt_ = nullptr;
  if (state_ == HOVERING || state_ == MOVING)
    state_ = DRAWING;
}

void BaseMouseTool::appendLLAText_(std::ostringstream& text, const korvCore::Vec3& position) const
{
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  switch (prefs_->coordinateSystem())
  {
  case Preferences::LLA:
    text << "LLA: " << formatter.formatLatitude(position.lat(), korvCore::DEG_SYM_NONE, false) << " "
         << formatter.formatLongitude(position.lon(), korvCore::DEG_SYM_NONE, false) << " "
         << formatter.formatAltitude(position.alt()) << " ";
    appendUnitLabel(text, prefs_->altitudeUnits());
    break;
  case Preferences::MGRS:
  {
    std::string mgrs;
    std::string zoneAndSquare;
    std::string easting;
    std::string northing;
    // If either conversion fails, nothing is appended and the caller's text goes on without a
    // position.
    if (UTILS::MgrsConvert::geodeticToMgrs(position.lat(), position.lon(), mgrs, nullptr) != 0 ||
        UTILS::MgrsConvert::divideMgrs(mgrs, zoneAndSquare, easting, northing, nullptr) != 0)
      return;
    text << "MGRS: " << zoneAndSquare << " " << easting << northing << " " << formatter.formatAltitude(position.alt())
         << " ";
    break;
  }
  default: break;
  }
}
}
