/*
 * Builds the style rows and the points list inside one frame and carries values between their
 * widgets and the caller. Style and Draw changes all run through onCmdChange to the callback,
 * which is held by reference and so must outlive the panel. Point edits take another way: setShape
 * hands the shape to the points list, which writes to it. Teardown goes through destroy, since the
 * destructor leaves the frame alone.
 */
#include "plugins/shapewright/PolygonGui.h"

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/PointsGui.h"
#include "plugins/shapewright/StyleGui.h"

namespace OverlayEditor
{
namespace
{
constexpr int FRAME_OPTIONS = 1025;  // FOX: fill horizontally and the matrix column
}

PolygonGui::PolygonGui(Preferences* prefs, PolygonShape::Subtype subtype, PIGUI::PICanvas* canvas,
                       BaseShapeGui::ChangeCallback& callback)
  : callback_(callback)
{
  frame_ = new PIGUI::PIVerticalFrame(canvas, FRAME_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* matrix = new PIGUI::PIHorizontalMatrix(frame_, 4, FRAME_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  lineStyle_ = new LineStyleGUI(matrix, 0xFFFFFFFFu, 1, makeCallbackFunctor(this, &PolygonGui::onCmdChange));
  // fillStyle_ stays null for a line; setFillStyle and getFillStyle test for that.
  if (subtype == PolygonShape::POLYGON)
    fillStyle_ = new FillStyleGUI(matrix, 0xFFFFFFFFu, false, makeCallbackFunctor(this, &PolygonGui::onCmdChange));
  new PIGUI::PILabel(matrix, "Draw:\tDraw or hide this shape", 0, 0, 0, 2, 2, 2, 2);
  drawCheck_ = new PIGUI::PICheckButton(matrix, "\tDraw or hide this shape",
                                        makeCallbackFunctor(this, &PolygonGui::onCmdChange), 0, 0, 0, 2, 2, 2, 2);
  // The list starts without a container, so edits in it change nothing until setShape supplies
  // one.
  points_ = new PointsGui(prefs, frame_, nullptr);
}

PolygonGui::~PolygonGui()
{
  delete points_;
  delete fillStyle_;
  delete lineStyle_;
}

void PolygonGui::destroy(PolygonGui** holder)
{
  if (holder == nullptr || *holder == nullptr)
    return;
  // The frame goes first: it is reached through the panel, and its widgets carry functors that
  // point at the panel.
  delete (*holder)->frame_;
  (*holder)->frame_ = nullptr;
  delete *holder;
  *holder = nullptr;
}

int PolygonGui::onCmdChange(PIObject*, void*)
{
  callback_();
  return 1;
}

// A null shape or one of another class casts to null, which leaves the list without a container.
void PolygonGui::setShape(Shape* shape) { points_->setPoints(dynamic_cast<PolygonShape*>(shape)); }

void PolygonGui::setPointConverter(PointConverter* converter) { points_->setPointConverter(converter); }

void PolygonGui::notifyPrefsUpdate() { points_->notifyPrefsUpdate(); }

void PolygonGui::setDrawCheck(bool draw) { drawCheck_->setCheck(draw); }

bool PolygonGui::drawCheck() const { return drawCheck_->isChecked(); }

void PolygonGui::setLineStyle(int width, unsigned int color)
{
  // The colour is passed as a signed int: 0xFFFFFFFF goes in as -1, and the cast in getLineStyle
  // turns -1 back into 0xFFFFFFFF.
  lineStyle_->colorWell->updateValue(static_cast<int>(color));
  lineStyle_->widthSpinner->updateValue(width);
}

void PolygonGui::getLineStyle(int& width, unsigned int& color) const
{
  width = lineStyle_->widthSpinner->getValueInt();
  color = static_cast<unsigned int>(lineStyle_->colorWell->getValueInt());
}

void PolygonGui::setFillStyle(bool filled, unsigned int color)
{
  if (fillStyle_ == nullptr)
    return;
  fillStyle_->filledCheck->setCheck(filled);
  fillStyle_->colorWell->updateValue(static_cast<int>(color));
}

void PolygonGui::getFillStyle(bool& filled, unsigned int& color) const
{
  // For a line both arguments keep what the caller put in them, so they need a value before the
  // call.
  if (fillStyle_ == nullptr)
    return;
  filled = fillStyle_->filledCheck->isChecked();
  color = static_cast<unsigned int>(fillStyle_->colorWell->getValueInt());
}

void PolygonGui::refreshPoint(unsigned long index) { points_->refresh(index); }
}
