/*
 * Keeps a line's or polygon's point list in step with the host drawing, the panel and the mouse
 * handles. A point changed during a drag goes through mouseSetPointAtIndex, which redraws and
 * refreshes the panel but leaves the handles alone; setPointAtIndex adds a handle rebuild, and
 * inserting and deleting rebuild them too. Panel edits come back through GuiChange, while fillGui
 * carries the shape's state the other way. The shape owns tool, panel and callback, and its
 * destructor depends on their order.
 */
#include "plugins/shapewright/PolygonShape.h"

#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/PolygonGui.h"
#include "plugins/shapewright/PolygonMouseTool.h"
#include "plugins/shapewright/Serializer.h"

namespace OverlayEditor
{
PolygonShape::PolygonShape(const Preferences& prefs, Subtype subtype)
  : BaseFilledShape(prefs), subtype_(subtype), prefs_(&prefs), change_(new GuiChange(*this))
{
  setName(subtype_ == LINE ? "Line" : "Polygon");
  mouseTool_ = new PolygonMouseTool(prefs, *this);
}

// The copy gets its own tool and callback, both bound to the new object, since sharing them would
// make edits of the copy reach the original. The panel is not copied: gui_ starts null until
// createGui.
PolygonShape::PolygonShape(const PolygonShape& other)
  : PointsContainer(other),
    BaseFilledShape(other),
    subtype_(other.subtype_),
    points_(other.points_),
    prefs_(other.prefs_),
    change_(new GuiChange(*this))
{
  mouseTool_ = new PolygonMouseTool(*prefs_, *this);
  dirty_();
}

PolygonShape::~PolygonShape()
{
  // The panel was built with a reference to change_, so it goes before the callback does. With
  // gui_ null, a point set while the tool shuts down skips the panel refresh.
  delete gui_;
  gui_ = nullptr;
  // The tool ends its work first: it still reaches this shape.
  delete mouseTool_;
  mouseTool_ = nullptr;
  delete change_;
}

// The cast holds because both constructors store a PolygonMouseTool in mouseTool_; it must not be
// called once the destructor has cleared that pointer.
PolygonMouseTool& PolygonShape::polygonTool() const { return *static_cast<PolygonMouseTool*>(mouseTool_); }

korvCore::Vec3 PolygonShape::pointAtIndex(unsigned long index) const
{
  if (index < points_.size())
    return points_[index];
  korvCore::Vec3 reference;
  if (pointConverter_ != nullptr)
    pointConverter_->getReferenceLla(reference);
  return reference;
}

void PolygonShape::mouseSetPointAtIndex(unsigned long index, const korvCore::Vec3& point)
{
  if (index < points_.size())
    points_[index] = point;
  else
    points_.push_back(point);
  dirty_();
  if (gui_ != nullptr)
    gui_->refreshPoint(index);
}

void PolygonShape::resetToolPoints_()
{
  if (mouseTool_ != nullptr)
    polygonTool().resetPoints();
}

void PolygonShape::setPointAtIndex(unsigned long index, const korvCore::Vec3& point)
{
  mouseSetPointAtIndex(index, point);
  resetToolPoints_();
}

void PolygonShape::insertPointAtIndex(unsigned long index, const korvCore::Vec3& point)
{
  // With three points, inserting at 1 moves the old points 1 and 2 to 2 and 3; inserting at 3 or
  // beyond appends.
  if (index < points_.size())
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(index), point);
  else
    points_.push_back(point);
  dirty_();
  resetToolPoints_();
}

void PolygonShape::deletePointAtIndex(unsigned long index)
{
  if (index < points_.size())
    points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
  dirty_();
  resetToolPoints_();
}

Shape* PolygonShape::clone() const { return new PolygonShape(*this); }

Shape* PolygonShape::cloneAndMove(const korvCore::Vec3&) { return clone(); }

int PolygonShape::serialize(Serializer& serializer)
{
  const std::size_t needed = subtype_ == LINE ? 2 : 3;
  // Checked before beginShape, so a shape that is too short leaves nothing half written in the
  // serializer.
  if (points_.size() < needed)
    return 1;
  serializer.beginShape(subtype_ == LINE ? Serializer::SHAPE_LINE : Serializer::SHAPE_POLYGON, attachedPlatformId_);
  serializer.setVisible(shown_);
  for (const korvCore::Vec3& point : points_)
    serializer.addPoint(point);
  BaseFilledShape::serialize(serializer);
  serializer.endShape();
  return 0;
}

BaseShapeGui* PolygonShape::createGui(Preferences* prefs, PIGUI::PICanvas* canvas)
{
  // A second call returns the existing panel and ignores its arguments until deleteGui.
  if (gui_ == nullptr)
    gui_ = new PolygonGui(prefs, subtype_, canvas, *change_);
  return gui_;
}

void PolygonShape::notifyPrefsUpdate()
{
  if (gui_ != nullptr)
    gui_->notifyPrefsUpdate();
  // Handle texts in the new units.
  mouseTool_->preDrawOnRefresh(0, 0);
}

void PolygonShape::fillGui()
{
  if (gui_ == nullptr)
    return;
  gui_->setPointConverter(attachedPlatformId_ != 0 ? pointConverter_ : nullptr);
  gui_->setShape(this);
  gui_->setDrawCheck(shown());
  gui_->setLineStyle(lineWidth(), lineColor());
  if (subtype_ == POLYGON)
    gui_->setFillStyle(filled(), fillColor());
}

void PolygonShape::deleteGui() { PolygonGui::destroy(&gui_); }

void PolygonShape::setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool centerOnHost)
{
  if (!attach_(platformId, converter))
    return;
  // A null converter means detaching, which keeps the points where they are.
  if (points_.empty() || converter == nullptr)
    return;
  convertAbsolutePoints_(*converter, centerOnHost);
  dirty_();
}

void PolygonShape::convertAbsolutePoints_(const PointConverter& converter, bool centerOnHost)
{
  if (points_.empty())
    return;
  korvCore::Vec3 reference;
  // The centre is taken once, before the loop moves any point; reading it inside would let it
  // drift as points change.
  if (centerOnHost)
    reference = centerPoint();
  else
    converter.getReferenceLla(reference);
  PointConverter fromReference;
  fromReference.setReferenceLla(reference, 0);
  for (unsigned long index = 0; index < points_.size(); ++index)
  {
    // Each point becomes an offset from the old reference and is then laid out from the
    // converter's reference. A point 100 m from the centre thus ends up 100 m from the platform
    // when centring.
    korvCore::Vec3 offset;
    fromReference.convertLlaToXyz(pointAtIndex(index), offset);
    korvCore::Vec3 moved;
    converter.convertXyzToLla(offset, moved);
    setPointAtIndex(index, moved);
  }
}

PolygonShape::Bounds PolygonShape::boundingBox() const
{
  Bounds bounds;
  initBounds_(bounds);
  for (const korvCore::Vec3& point : points_)
    updateBounds_(point, bounds);
  return bounds;
}

void PolygonShape::clear()
{
  points_.clear();
  hide_();
}

void PolygonShape::GuiChange::operator()()
{
  // Line and fill are changed while the shape is hidden; the last call then shows it or not, as
  // the panel's draw check says.
  shape_.setShown(false);
  PolygonGui* gui = shape_.gui();
  if (gui == nullptr)
    return;
  shape_.setLineFromGui(*gui->lineStyle());
  if (shape_.subtype() == POLYGON && gui->fillStyle() != nullptr)
    shape_.setFillFromGui(*gui->fillStyle());
  shape_.setShown(gui->drawCheck());
}
}
