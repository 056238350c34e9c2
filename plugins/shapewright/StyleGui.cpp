/*
 * Builds the two control groups with which a shape panel edits its line and fill style. Each
 * constructor adds four children to the owner's matrix from left to right, so the order of the new
 * expressions is the layout. Both value widgets of a group get the same functor, which leaves the
 * owner to read both values after a change.
 */
#include "plugins/shapewright/StyleGui.h"

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PITextField.h"

namespace OverlayEditor
{
namespace
{
// FOX layout flags of the spinner: frame sunken and thick.
constexpr int SPINNER_OPTIONS = 20480;
constexpr int PAD = 2;
constexpr int MIN_WIDTH = 1;
constexpr int MAX_WIDTH = 10;
}

LineStyleGUI::LineStyleGUI(PIGUI::PIHorizontalMatrix* parent, unsigned int color, int width,
                           FunctorTwoParams__* change)
{
  // FOX shows the text after the tab as a tip when the mouse rests on the widget.
  new PIGUI::PILabel(parent, "Line Width: \tWidth in pixels to use for drawing the line", 0, 0, 0, PAD, PAD, PAD, PAD);
  widthSpinner = new PIGUI::PISpinner(parent, 3, MIN_WIDTH, MAX_WIDTH, change, SPINNER_OPTIONS, 0, 0, PAD, PAD, PAD,
                                      PAD);
  widthSpinner->setValue(width);
  new PIGUI::PILabel(parent, "Line Color:\tColor to use for drawing the line", 0, 0, 0, PAD, PAD, PAD, PAD);
  colorWell = new PIGUI::PIColorWell(parent, color, change, 0, 0, 0, 0, 0, 0, 0);
}

LineStyleGUI::~LineStyleGUI() = default;

FillStyleGUI::FillStyleGUI(PIGUI::PIHorizontalMatrix* parent, unsigned int color, bool filled,
                           FunctorTwoParams__* change)
{
  new PIGUI::PILabel(parent, "Filled:\tColor in shape using the fill color, otherwise draw as wireframe", 0, 0, 0,
                     PAD, PAD, PAD, PAD);
  // Nothing stands before the tab: the box has a tip but no caption, since the label beside it
  // names it.
  filledCheck = new PIGUI::PICheckButton(parent, "\tColor in shape using the fill color, otherwise draw as wireframe",
                                         change, 0, 0, 0, PAD, PAD, PAD, PAD);
  filledCheck->setCheck(filled);
  new PIGUI::PILabel(parent, "Fill Color:\tColor to use for filling in the shape", 0, 0, 0, PAD, PAD, PAD, PAD);
  colorWell = new PIGUI::PIColorWell(parent, color, change, 0, 0, 0, 0, 0, 0, 0);
}

FillStyleGUI::~FillStyleGUI() = default;
}
