/*
 * Turns mouse strokes into lists of points and shows them as host animated lines, one for each
 * pair of neighbouring points. The tool waits in EDITING after activate(), records in DRAWING
 * between press and release, and feeds the shape through startNewLine() and addPoint(). The points
 * in lines_ are the lasting data, while animatedLines_ holds just the host ids of what was drawn,
 * so dirty_() can drop and rebuild them. Panel changes arrive through GuiChange, which copies the
 * panel's values into the shape.
 */
#include "plugins/shapewright/FreeDrawShape.h"

#include "framework/gui/PIRegistry.h"
#include "framework/display/PIKorvidGraphics.h"
#include "framework/gui/PIMouseEvent.h"
#include "plugins/shapewright/FreeDrawGui.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Serializer.h"

namespace OverlayEditor
{
namespace
{
constexpr unsigned int kSolidStipple = 0xFFFFu;
constexpr int kArcSegments = 50;
}

// ---------------------------------------------------------------------------
// FreeDrawMouseTool

FreeDrawMouseTool::FreeDrawMouseTool(const Preferences& prefs, FreeDrawShape& shape)
  : BaseMouseTool(prefs), shape_(shape)
{
}

FreeDrawMouseTool::~FreeDrawMouseTool()
{
  // Only a working tool holds the mouse; nobody waits for a tool being deleted.
  if (state_ != IDLE)
    PIGUI::ungrabMouse();
}

void FreeDrawMouseTool::activate()
{
  state_ = EDITING;
  PIGUI::grabMouse();
}

void FreeDrawMouseTool::deactivate()
{
  PIGUI::ungrabMouse();
  state_ = IDLE;
  lastRecordedX_ = 0.0;
  lastRecordedY_ = 0.0;
  // Told last, when the mouse is free and the state is already IDLE.
  notifyDrawDone_();
}

int FreeDrawMouseTool::leftPress_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent& event)
{
  if (state_ != EDITING)
    return 0;
  // The position is tested before anything changes, so a press without one starts no line and
  // leaves the tool waiting.
  korvCore::Vec3 position;
  if (!positionAt_(event.x, event.y, position))
    return 0;
  state_ = DRAWING;
  lastRecordedX_ = event.x;
  lastRecordedY_ = event.y;
  shape_.startNewLine();
  shape_.addPoint(korvCore::Vec3(position.lat(), position.lon(), 0.0));
  return 1;
}

int FreeDrawMouseTool::leftRelease_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&)
{
  state_ = EDITING;
  return 1;
}

int FreeDrawMouseTool::rightPress_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&)
{
  deactivate();
  return 1;
}

int FreeDrawMouseTool::mouseWheel_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&) { return 0; }

int FreeDrawMouseTool::mouseMotion_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent& event)
{
  if (state_ != DRAWING)
    return 0;
  if (shape_.getNumPoints() == 0)
    return 1;
  const double dx = lastRecordedX_ - event.x;
  const double dy = lastRecordedY_ - event.y;
  // Distances are compared squared, in pixels. With precision 5, a move of (3, 3) gives 18 < 25
  // and is skipped, while (3, 4) gives 25 and is recorded. The long long keeps the square of a
  // large int from overflowing.
  const long long precision = shape_.pixelPrecision();
  if (dx * dx + dy * dy < static_cast<double>(precision * precision))
    return 1;
  korvCore::Vec3 position;
  if (!positionAt_(event.x, event.y, position))
  {
    // Losing the position ends drawing altogether, not just this line; points recorded so far stay
    // in the shape.
    deactivate();
    return 1;
  }
  shape_.addPoint(korvCore::Vec3(position.lat(), position.lon(), 0.0));
  lastRecordedX_ = event.x;
  lastRecordedY_ = event.y;
  return 1;
}

// ---------------------------------------------------------------------------
// FreeDrawShape

FreeDrawShape::FreeDrawShape(const Preferences& prefs)
  : BaseLineShape(prefs), prefs_(&prefs), change_(new GuiChange(*this))
{
  setName("Free Draw");
  mouseTool_ = new FreeDrawMouseTool(prefs, *this);
}

FreeDrawShape::FreeDrawShape(const FreeDrawShape& other)
  : BaseLineShape(other),
    pixelPrecision_(other.pixelPrecision_),
    altitude_(other.altitude_),
    lines_(other.lines_),
    prefs_(other.prefs_),
    change_(new GuiChange(*this))
{
  // The tool and the callback refer to one shape, so a copy needs its own. The panel and the host
  // line ids are not copied: two shapes holding the same ids would remove each other's lines.
  mouseTool_ = new FreeDrawMouseTool(*prefs_, *this);
}

FreeDrawShape::~FreeDrawShape()
{
  // The panel keeps a reference to *change_, so it has to go before the callback is deleted.
  delete gui_;
  gui_ = nullptr;
  delete mouseTool_;
  mouseTool_ = nullptr;
  delete change_;
  clearAnimatedLines_();
}

Shape* FreeDrawShape::clone() const { return new FreeDrawShape(*this); }

Shape* FreeDrawShape::cloneAndMove(const korvCore::Vec3&) { return clone(); }

BaseShapeGui* FreeDrawShape::createGui(Preferences* prefs, PIGUI::PICanvas* canvas)
{
  if (gui_ == nullptr)
    gui_ = new FreeDrawGui(prefs, canvas, *change_);
  return gui_;
}

void FreeDrawShape::notifyPrefsUpdate()
{
  if (gui_ != nullptr)
    gui_->notifyPrefsUpdate();
  mouseTool_->preDrawOnRefresh(0, 0);
}

void FreeDrawShape::fillGui()
{
  if (gui_ == nullptr)
    return;
  gui_->setPointConverter(nullptr);
  gui_->setShape(this);
  gui_->setDrawCheck(shown());
  gui_->setLineStyle(lineWidth(), lineColor());
  gui_->setPixelPrecision(pixelPrecision());
}

void FreeDrawShape::deleteGui() { FreeDrawGui::destroy(&gui_); }

unsigned long FreeDrawShape::getNumPoints() const
{
  unsigned long count = 0;
  for (const std::vector<korvCore::Vec3>& line : lines_)
    count += static_cast<unsigned long>(line.size());
  return count;
}

korvCore::Vec3 FreeDrawShape::pointAtIndex(unsigned long index) const
{
  for (const std::vector<korvCore::Vec3>& line : lines_)
  {
    if (index < line.size())
      return line[index];
    // The index becomes relative to the next line. With lines of 3 and 2 points, index 4 becomes 1
    // and finds the second point of the second line.
    index -= static_cast<unsigned long>(line.size());
  }
  korvCore::Vec3 reference;
  if (pointConverter_ != nullptr)
    pointConverter_->getReferenceLla(reference);
  return reference;
}

void FreeDrawShape::setAltitude(double metres)
{
  altitude_ = metres;
  dirty_();
}

void FreeDrawShape::startNewLine()
{
  // A click without movement leaves a single point, which is dropped here so that such clicks do
  // not pile up as extra lines.
  if (!lines_.empty() && lines_.back().size() <= 1)
    lines_.back().clear();
  else
    lines_.emplace_back();
}

int FreeDrawShape::addPoint(const korvCore::Vec3& point)
{
  if (lines_.empty())
    return 1;
  std::vector<korvCore::Vec3>& line = lines_.back();
  // The first point of a line has nothing to join and draws nothing. Later segments are drawn
  // before the point is stored, so a refusal leaves the line as it was.
  if (!line.empty() && createAnimatedLine_(line.back(), point) != 0)
    return 1;
  line.push_back(point);
  return 0;
}

int FreeDrawShape::createAnimatedLine_(const korvCore::Vec3& from, const korvCore::Vec3& to)
{
  const int id = PIKorvid::createAnimatedLine(from.lat(), from.lon(), altitude_, to.lat(), to.lon(), altitude_,
                                              kSolidStipple, 0, lineColor(), 0, lineWidth(), kArcSegments, 0.0,
                                              0.0, -1.0, false);
  if (id == PIKorvid::PI_NO_GRAPHIC)
    return 1;
  animatedLines_.push_back(id);
  return 0;
}

void FreeDrawShape::clearAnimatedLines_()
{
  for (int id : animatedLines_)
    PIKorvid::removeAnimatedLine(id);
  animatedLines_.clear();
}

void FreeDrawShape::dirty_()
{
  // Removal comes before the shown_ test, so a hidden shape also loses its old segments.
  clearAnimatedLines_();
  if (!shown_)
    return;
  for (const std::vector<korvCore::Vec3>& line : lines_)
  {
    // Starting at 1 gives n - 1 segments for n points, and none for an empty or single-point line.
    for (std::size_t i = 1; i < line.size(); ++i)
      createAnimatedLine_(line[i - 1], line[i]);
  }
}

void FreeDrawShape::hide_() { clearAnimatedLines_(); }

void FreeDrawShape::clear()
{
  clearAnimatedLines_();
  lines_.clear();
}

FreeDrawShape::Bounds FreeDrawShape::boundingBox() const
{
  Bounds bounds;
  initBounds_(bounds);
  for (const std::vector<korvCore::Vec3>& line : lines_)
  {
    for (const korvCore::Vec3& point : line)
      updateBounds_(point, bounds);
  }
  return bounds;
}

int FreeDrawShape::serialize(Serializer& serializer)
{
  int result = 1;
  for (const std::vector<korvCore::Vec3>& line : lines_)
  {
    if (line.size() < 2)
      continue;
    // Each line becomes a shape of its own: lines of 5, 1 and 3 points give two shapes and a
    // result of 0.
    serializer.beginShape(Serializer::SHAPE_LINE, attachedPlatformId_);
    serializer.setVisible(shown_);
    for (const korvCore::Vec3& point : line)
      serializer.addPoint(point);
    BaseLineShape::serialize(serializer);
    serializer.endShape();
    result = 0;
  }
  return result;
}

void FreeDrawShape::setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool centerOnHost)
{
  // Stored even when the id is unchanged, because pointAtIndex() takes its fallback position from
  // it.
  pointConverter_ = converter;
  if (platformId == attachedPlatformId_)
    return;
  if (platformId == 0)
  {
    attachedPlatformId_ = 0;
    dirty_();
    return;
  }
  // A shape attached to one platform cannot go straight to another; it must first be detached with
  // id 0.
  if (attachedPlatformId_ != 0 || converter == nullptr)
    return;
  attachedPlatformId_ = platformId;
  if (lines_.empty())
    return;
  // The points become offsets from this reference and are then laid out again through the
  // converter. Measured from the shape's centre, they move onto the host; measured from the
  // converter's own reference, they stay about where they were.
  korvCore::Vec3 reference;
  if (centerOnHost)
    reference = centerPoint();
  else
    converter->getReferenceLla(reference);
  PointConverter fromReference;
  fromReference.setReferenceLla(reference, 0);
  for (std::vector<korvCore::Vec3>& line : lines_)
  {
    for (korvCore::Vec3& point : line)
    {
      korvCore::Vec3 offset;
      fromReference.convertLlaToXyz(point, offset);
      converter->convertXyzToLla(offset, point);
    }
  }
  dirty_();
}

void FreeDrawShape::GuiChange::operator()()
{
  // Any change first ends drawing: a new precision applies to the next line.
  shape_.setShown(false);
  FreeDrawGui* gui = shape_.gui();
  if (gui == nullptr)
    return;
  shape_.setLineFromGui(*gui->lineStyle());
  shape_.setPixelPrecision(gui->pixelPrecision());
  // Comes last so that the new style and precision are in place before the shape is shown.
  shape_.setShown(gui->drawCheck());
}
}
