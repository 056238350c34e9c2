/*
 * Builds a panel with a line style, a Draw check and a pixel precision spinner, and passes their
 * values in and out. All controls report to onCmdChange(), which calls the owner's callback
 * without saying what changed, so the owner reads the values back through the getters. The panel
 * is taken down through destroy(), since the destructor does not delete the frame.
 */
#include "plugins/shapewright/FreeDrawGui.h"

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/StyleGui.h"

namespace OverlayEditor
{
namespace
{
constexpr int FRAME_OPTIONS = 1025;    // FOX: fill horizontally and the matrix column
constexpr int SPINNER_OPTIONS = 23555;  // FOX: a framed spinner that fills its column
constexpr int MIN_PRECISION = 1;
constexpr int MAX_PRECISION = 20;
}

FreeDrawGui::FreeDrawGui(Preferences*, PIGUI::PICanvas* canvas, BaseShapeGui::ChangeCallback& callback)
  : callback_(callback)
{
  frame_ = new PIGUI::PIVerticalFrame(canvas, FRAME_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 0);
  // The matrix places its children in the order they are built, so the order of the statements
  // below is the layout.
  auto* matrix = new PIGUI::PIHorizontalMatrix(frame_, 4, FRAME_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  lineStyle_ = new LineStyleGUI(matrix, 0xFFFFFFFFu, 1, makeCallbackFunctor(this, &FreeDrawGui::onCmdChange));
  new PIGUI::PILabel(matrix, "Draw:\tDraw or hide this shape", 0, 0, 0, 2, 2, 2, 2);
  drawCheck_ = new PIGUI::PICheckButton(matrix, "\tDraw or hide this shape",
                                        makeCallbackFunctor(this, &FreeDrawGui::onCmdChange), 0, 0, 0, 2, 2, 2, 2);
  new PIGUI::PILabel(matrix,
                     "Pixel Precision:\tNumber of pixels mouse moves before defining a new point in the line. "
                     "Only takes effect when starting new line.",
                     0, 0, 0, 2, 2, 2, 2);
  precision_ = new PIGUI::PISpinner(matrix, 2, MIN_PRECISION, MAX_PRECISION,
                                    makeCallbackFunctor(this, &FreeDrawGui::onCmdChange), SPINNER_OPTIONS, 0, 0, 2,
                                    2, 2, 2);
}

FreeDrawGui::~FreeDrawGui() { delete lineStyle_; }

void FreeDrawGui::destroy(FreeDrawGui** holder)
{
  // The holder is nulled at the end, so a second call does nothing.
  if (holder == nullptr || *holder == nullptr)
    return;
  // The frame takes its child widgets with it; the panel's destructor then frees lineStyle_.
  delete (*holder)->frame_;
  (*holder)->frame_ = nullptr;
  delete *holder;
  *holder = nullptr;
}

int FreeDrawGui::onCmdChange(PIObject*, void*)
{
  callback_();
  return 1;
}

void FreeDrawGui::setDrawCheck(bool draw) { drawCheck_->setCheck(draw); }

bool FreeDrawGui::drawCheck() const { return drawCheck_->isChecked(); }

void FreeDrawGui::setPixelPrecision(int pixels) { precision_->setValue(pixels); }

int FreeDrawGui::pixelPrecision() const { return precision_->getValueInt(); }

void FreeDrawGui::setLineStyle(int width, unsigned int color)
{
  // The colour well works with a signed int: 0xFFFFFFFF goes in as -1, and the cast in
  // getLineStyle() restores the same bits.
  lineStyle_->colorWell->updateValue(static_cast<int>(color));
  lineStyle_->widthSpinner->updateValue(width);
}

void FreeDrawGui::getLineStyle(int& width, unsigned int& color) const
{
  width = lineStyle_->widthSpinner->getValueInt();
  color = static_cast<unsigned int>(lineStyle_->colorWell->getValueInt());
}
}
