/*
 * Draws an arc or wedge in two drags and then lets its handles be moved. How far drawing has got
 * is read from the handles the shape already has: centre, then start, then end, and an end handle
 * means it is complete. While dragging, a separate preview copy follows the mouse and the real
 * shape stays hidden. pointNearMouse_ records the handle found in handle_, which handleMovePoint_
 * and getPointText_ then use to choose what to change or show.
 */
#include "plugins/shapewright/ArcMouseTool.h"

#include <sstream>

#include "core/AngleString.h"
#include "core/Calculations.h"
#include "core/CoordinateConverter.h"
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
// Each value is the handle's index in pointNearMouse_'s array plus one, so the two orders must
// change together: startAnglePt at index 3 gives START, 4.
enum Handle : int
{
  NONE = 0,
  CENTRE = 1,
  MAJOR = 2,
  MINOR = 3,
  START = 4,
  END = 5
};
// Half pi radians, a bearing of 90 degrees: where the preview ends until a start is fixed.
constexpr double kEast = 1.5707963267948966;
}

ArcMouseTool::ArcMouseTool(const Preferences& prefs, CylinderShape& shape) : RoundMouseTool(prefs, shape) {}

ArcMouseTool::~ArcMouseTool()
{
  deactivate();
  delete preview_;
}

void ArcMouseTool::activate()
{
  if (shape_.endAnglePt() != nullptr)
  {
    state_ = EDITING;
  }
  else
  {
    state_ = DRAWING;
    shape_.setShown(false);
  }
  // A centre that was there before this activation is not the tool's to remove, so an abort leaves
  // it.
  centerPlaced_ = false;
  if (cursorPt_ == nullptr)
    cursorPt_ = createEditPoint(korvCore::Vec3(), shape_.lineColor());
  // Copied afresh on each activation, so the preview begins with the shape's present attributes.
  delete preview_;
  preview_ = new CylinderShape(shape_);
  // Drawn only while dragging.
  preview_->setShown(false);
  preview_->setLineColor(255, 115, 0, 255);
  shape_.setEditPointsShown(true, false);
  PIGUI::grabMouse();
}

void ArcMouseTool::deactivate()
{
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
  notifyDrawDone_();
}

void ArcMouseTool::finishEditing_() { state_ = shape_.endAnglePt() != nullptr ? EDITING : DRAWING; }

void ArcMouseTool::redrawPointsForViewChange_() { shape_.setEditPointsShown(true, false); }

PluginUtils::PUDrawPoint* ArcMouseTool::pointNearMouse_(const korvCore::Vec3& position)
{
  PluginUtils::PUDrawPoint* const handles[] = {shape_.centerPt(), shape_.majorAxisPt(), shape_.minorAxisPt(),
                                               shape_.startAnglePt(), shape_.endAnglePt()};
  // The first match wins where handles overlap, so the centre comes before the others. Handles not
  // yet made are null and skipped.
  for (int i = 0; i < 5; ++i)
  {
    if (handles[i] != nullptr && handles[i]->canGrab(position))
    {
      handle_ = i + 1;
      return handles[i];
    }
  }
  handle_ = NONE;
  return nullptr;
}

void ArcMouseTool::handleStartDrag_(const korvCore::Vec3& position)
{
  // The press that begins the second drag finds a centre and leaves it alone.
  if (state_ != DRAWING || shape_.centerPt() != nullptr)
    return;
  shape_.setCenter(position);
  shape_.fillGui();
  centerPlaced_ = true;
}

void ArcMouseTool::drawTempGraphics_(const korvCore::Vec3& position)
{
  if (preview_ == nullptr)
    return;
  // Hidden first, so that the early return below leaves no outdated preview on screen.
  preview_->setShown(false);
  if (shape_.centerPt() == nullptr || shape_.endAnglePt() != nullptr)
    return;
  preview_->setCenter(shape_.centerPt()->getPosition());
  preview_->setMajorRadius(position);
  preview_->setMinorRadius(position);
  // With the start fixed, the preview runs from it to the mouse. Before that the mouse is the
  // start: due north of the centre, it previews bearings 0 to 90 degrees.
  if (shape_.startAnglePt() != nullptr)
  {
    preview_->setStartAnglePt(shape_.startAnglePt()->getPosition());
    preview_->setEndAnglePt(position);
  }
  else
  {
    preview_->setStartAnglePt(position);
    preview_->setEndAngle(kEast);
  }
  preview_->setShown(true);
}

void ArcMouseTool::removeTempGraphics_()
{
  if (preview_ != nullptr)
    preview_->setShown(false);
}

void ArcMouseTool::handleFinishDrag_(const korvCore::Vec3& position)
{
  if (state_ != DRAWING)
    return;
  // A release on an existing handle fixes nothing. A plain click, released on the centre it just
  // placed, is undone by the abort; in the second drag, the abort leaves centre and start as they
  // are.
  if (pointNearMouse_(position) != nullptr)
  {
    handleAbortDrag_();
    return;
  }
  if (shape_.centerPt() == nullptr)
    return;
  if (shape_.startAnglePt() == nullptr)
  {
    shape_.setMajorRadius(position);
    shape_.setMinorRadius(position);
    shape_.setStartAnglePt(position);
    shape_.fillGui();
  }
  else if (shape_.endAnglePt() == nullptr)
  {
    // Both radii are set again, so the last release decides: 1000 at the first and 1500 at the
    // second make an arc of radius 1500 throughout.
    shape_.setMajorRadius(position);
    shape_.setMinorRadius(position);
    shape_.setEndAnglePt(position);
    shape_.updatePoints();
    if (shape_.subtype() == CylinderShape::WEDGE)
      shape_.setHeight(500.0);
    // Hidden since activate; now that the end is set, the real shape takes over from the preview.
    shape_.setShown(true);
    shape_.fillGui();
    state_ = EDITING;
  }
}

void ArcMouseTool::handleAbortDrag_()
{
  // Clears only a centre placed by this tool with no start yet. Once the start is fixed, an
  // aborted drag keeps what is drawn.
  if (state_ != DRAWING || shape_.startAnglePt() != nullptr || !centerPlaced_)
    return;
  shape_.clear();
  centerPlaced_ = false;
}

void ArcMouseTool::handleMovePoint_(const korvCore::Vec3& position)
{
  switch (handle_)
  {
  case CENTRE: shape_.setCenter(position); break;
  // These handles can be grabbed, but dragging them leaves the shape as it is.
  case MAJOR:
  case MINOR: break;
  case START:
    shape_.setMinorRadius(position);
    shape_.setMajorRadius(position);
    shape_.setStartAnglePt(position);
    shape_.updatePoints();
    break;
  case END:
  {
    // Saved before the end and radii change and put back afterwards, so dragging the end keeps the
    // start bearing.
    const double start = shape_.startAngle();
    shape_.setEndAnglePt(position);
    shape_.setMinorRadius(position);
    shape_.setMajorRadius(position);
    shape_.setStartAngle(start);
    shape_.updatePoints();
    break;
  }
  default: return;
  }
  shape_.fillGui();
}

std::string ArcMouseTool::getPointText_(const korvCore::Vec3& position) const
{
  std::ostringstream text;
  appendLLAText_(text, position);
  const PluginUtils::PUDrawPoint* centre = shape_.centerPt();
  if (centre == nullptr)
    return text.str();
  const UTILS::TspiUnitsFormatter formatter(prefs_->unitsProvider());
  const std::string units = UTILS::unitsGetTypeAbbrevStringNoNull(prefs_->rangeUnits());
  // Bearing from the centre to the mouse; the null arguments skip elevation and range.
  auto bearingText = [&]() {
    korvCore::CoordinateConverter converter;
    converter.setReferenceOrigin(centre->getPosition());
    double azimuth = 0.0;
    korvCore::calculateAbsAzEl(centre->getPosition(), position, &azimuth, nullptr, nullptr, korvCore::WGS_84,
                               &converter);
    return formatter.formatAngle(azimuth, UTILS::ANGLE_NO_WRAP, korvCore::DEG_SYM_NONE);
  };
  // The missing handles tell the stage: the first drag shows the radius, the second the bearing.
  // On a finished arc, the handle last found decides.
  if (shape_.minorAxisPt() == nullptr)
    text << " Rad: " << formatter.formatDistance(CylinderShape::distance(centre->getPosition(), position)) << " "
         << units;
  else if (shape_.endAnglePt() == nullptr)
    text << " T: " << bearingText();
  else if (handle_ == MAJOR)
    text << " XRad: " << formatter.formatDistance(shape_.majorAxis()) << " " << units;
  else if (handle_ == MINOR)
    text << " YRad: " << formatter.formatDistance(shape_.minorAxis()) << " " << units;
  else
    text << " T: " << bearingText();
  return text.str();
}
}
