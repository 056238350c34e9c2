/*
 * Holds a text annotation and the mouse tool that places and moves it. The tool writes each new
 * position through mouseSetPosition, which stores it, passes it to the panel if one exists and
 * asks for a redraw. Edits in the panel come back the other way, through the GuiChange callback
 * into refreshFromGui_. Whether the shape has a point decides if the tool draws or edits, if its
 * handle can be grabbed and if anything is serialized.
 */
#include "plugins/shapewright/AnnotationShape.h"

#include <sstream>

#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIRegistry.h"
#include "plugins/shapewright/AnnotationGui.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Serializer.h"
#include "pluginutils/PUDrawPoint.h"

namespace OverlayEditor
{
// ---------------------------------------------------------------------------
// AnnotationMouseTool

AnnotationMouseTool::AnnotationMouseTool(const Preferences& prefs, AnnotationShape& shape)
  : BaseMouseTool(prefs), shape_(shape)
{
}

AnnotationMouseTool::~AnnotationMouseTool()
{
  deactivate();
  delete positionPt_;
}

void AnnotationMouseTool::activate()
{
  state_ = shape_.hasPoint() ? EDITING : DRAWING;
  // A repeated activation keeps the handles it finds, so neither is created twice. A non-null
  // cursorPt_ also tells deactivate that there is something to undo.
  if (cursorPt_ == nullptr)
    cursorPt_ = createEditPoint(korvCore::Vec3(), shape_.color());
  if (positionPt_ == nullptr)
  {
    positionPt_ = new PluginUtils::PUDrawPoint(korvCore::Vec3());
    positionPt_->hide();
    positionPt_->setEnableDepthBuffer(false);
    positionPt_->setDrawAltimeter(true);
    positionPt_->setColor(shape_.color());
  }
  // The handle starts hidden at a default position; only a placed annotation has a real one to
  // give it.
  if (shape_.hasPoint())
  {
    positionPt_->setPosition(shape_.position());
    positionPt_->show();
  }
  PICommon::forceOpenGLRedraw();
  PIGUI::grabMouse();
}

void AnnotationMouseTool::deactivate()
{
  // Makes a second call harmless: the mouse is released and the end of drawing reported once per
  // activation.
  if (cursorPt_ == nullptr)
    return;
  delete positionPt_;
  positionPt_ = nullptr;
  delete cursorPt_;
  cursorPt_ = nullptr;
  // May point at the handle just deleted, since pointNearMouse_ hands out positionPt_.
  hoverPt_ = nullptr;
  pressed_ = false;
  PIGUI::ungrabMouse();
  state_ = IDLE;
  // Comes last, so whoever is told finds the tool idle with its handles gone.
  notifyDrawDone_();
}

void AnnotationMouseTool::handleFinishDrag_(const korvCore::Vec3& position)
{
  // A release in EDITING ends a handle move, which handleMovePoint_ has already stored.
  if (state_ != DRAWING)
    return;
  shape_.mouseSetPosition(position);
  if (positionPt_ != nullptr)
  {
    positionPt_->setPosition(position);
    if (showPoints_)
      positionPt_->show();
  }
  if (cursorPt_ != nullptr)
    cursorPt_->hide();
  state_ = EDITING;
}

void AnnotationMouseTool::handleMovePoint_(const korvCore::Vec3& position)
{
  shape_.mouseSetPosition(position);
  if (positionPt_ != nullptr)
    positionPt_->setPosition(position);
}

void AnnotationMouseTool::handleAltitudeChange_()
{
  // Here the handle holds the new altitude, so the shape copies from it; in a move both take the
  // position passed in.
  if (hoverPt_ != nullptr && hoverPt_ == positionPt_)
    shape_.mouseSetPosition(positionPt_->getPosition());
}

PluginUtils::PUDrawPoint* AnnotationMouseTool::pointNearMouse_(const korvCore::Vec3& position)
{
  // Without the hasPoint test, the hidden handle of an unplaced annotation could be grabbed at its
  // default position.
  if (shape_.hasPoint() && positionPt_ != nullptr && positionPt_->canGrab(position))
    return positionPt_;
  return nullptr;
}

void AnnotationMouseTool::finishEditing_() { state_ = shape_.hasPoint() ? EDITING : DRAWING; }

void AnnotationMouseTool::redrawPointsForViewChange_()
{
  if (positionPt_ != nullptr && shape_.hasPoint())
    positionPt_->show();
}

std::string AnnotationMouseTool::getPointText_(const korvCore::Vec3& position) const
{
  std::ostringstream text;
  appendLLAText_(text, position);
  return text.str();
}

// ---------------------------------------------------------------------------
// AnnotationShape

AnnotationShape::AnnotationShape(const Preferences& prefs) : Shape(prefs), change_(new GuiChange(*this))
{
  setName("Text");
  mouseTool_ = new AnnotationMouseTool(prefs, *this);
}

// The copy gets its own callback and mouse tool, because both refer back to their shape and each
// shape deletes its own.
AnnotationShape::AnnotationShape(const AnnotationShape& other)
  : Shape(other),
    change_(new GuiChange(*this)),
    hasPoint_(other.hasPoint_),
    position_(other.position_),
    color_(other.color_),
    fontSize_(other.fontSize_),
    fontName_(other.fontName_)
{
  mouseTool_ = new AnnotationMouseTool(*prefs_, *this);
}

AnnotationShape::~AnnotationShape()
{
  // The panel was given *change_, so it goes before that is deleted. The tool goes while the
  // shape's members still exist, as its destructor runs deactivate.
  AnnotationGui::destroy(&gui_);
  delete mouseTool_;
  mouseTool_ = nullptr;
  delete change_;
}

Shape* AnnotationShape::clone() const { return new AnnotationShape(*this); }

Shape* AnnotationShape::cloneAndMove(const korvCore::Vec3&) { return clone(); }

void AnnotationShape::setPosition(const korvCore::Vec3& position)
{
  position_ = position;
  hasPoint_ = true;
}

void AnnotationShape::mouseSetPosition(const korvCore::Vec3& position)
{
  setPosition(position);
  if (gui_ != nullptr)
    gui_->setPosition(position);
  dirty_();
}

void AnnotationShape::setName(const std::string& name)
{
  Shape::setName(name);
  dirty_();
}

AnnotationShape::Bounds AnnotationShape::boundingBox() const { return Bounds(position_, position_); }

int AnnotationShape::serialize(Serializer& serializer)
{
  // Checked before beginShape, so an unplaced annotation leaves no half-written entry.
  if (!hasPoint_)
    return 1;
  serializer.beginShape(Serializer::SHAPE_ANNOTATION, attachedPlatformId_);
  serializer.setItemName(name());
  serializer.addPoint(position_);
  serializer.setLineColor(colorRed(color_), colorGreen(color_), colorBlue(color_), colorAlpha(color_));
  // Font and size share one string: the defaults give "arialbd.ttf 8".
  serializer.setFontName(fontName_ + " " + std::to_string(fontSize_));
  serializeHeld_(serializer);
  serializer.endShape();
  return 0;
}

BaseShapeGui* AnnotationShape::createGui(Preferences* prefs, PIGUI::PICanvas* canvas)
{
  // One panel per shape: while it exists, later calls return it and ignore their arguments.
  if (gui_ == nullptr)
    gui_ = new AnnotationGui(prefs, canvas, *change_);
  return gui_;
}

void AnnotationShape::deleteGui() { AnnotationGui::destroy(&gui_); }

void AnnotationShape::fillGui()
{
  if (gui_ == nullptr)
    return;
  gui_->setPointConverter(attachedPlatformId_ != 0 ? pointConverter_ : nullptr);
  gui_->setDraw(shown());
  gui_->setPosition(position_);
  gui_->setColor(color_);
  gui_->setFontSize(fontSize_);
  gui_->setFontName(fontName_);
}

void AnnotationShape::notifyPrefsUpdate()
{
  if (gui_ != nullptr)
    gui_->notifyPrefsUpdate();
  if (mouseTool_ != nullptr)
    mouseTool_->preDrawOnRefresh(0, 0);
}

void AnnotationShape::setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool centerOnHost)
{
  if (!attach_(platformId, converter))
    return;
  // The attachment itself stays. Going on would mark the annotation as placed, since setPosition
  // sets hasPoint_.
  if (!hasPoint_)
    return;
  korvCore::Vec3 position = position_;
  // If this is skipped, the old position is stored again unchanged and only the redraw matters.
  if (centerOnHost && converter != nullptr)
    converter->getReferenceLla(position);
  setPosition(position);
  dirty_();
}

void AnnotationShape::refreshFromGui_()
{
  if (gui_ == nullptr)
    return;
  shown_ = gui_->isDrawn();
  // Assigned directly rather than through setPosition, so a panel edit does not turn an unplaced
  // annotation into a placed one.
  position_ = gui_->position();
  color_ = gui_->color();
  fontSize_ = gui_->fontSize();
  fontName_ = gui_->fontName();
  dirty_();
}

void AnnotationShape::GuiChange::operator()() { shape_.refreshFromGui_(); }
}
