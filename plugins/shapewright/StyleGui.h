#ifndef KORV_PLUGINS_SHAPEWRIGHT_STYLEGUI_H
#define KORV_PLUGINS_SHAPEWRIGHT_STYLEGUI_H

// The line style (width 1 to 10 pixels, colour) and fill style (filled or wireframe,
// colour) control groups of the shape panels. Each group fills one row of the
// owner's four-column matrix: a label and a value widget, twice. A change of a value
// widget calls the owner's functor; the shape then reads the group back. Colours
// are packed red << 24 | green << 16 | blue << 8 | alpha, as the colour wells hold
// them.
//
// The value widgets are public: the owner shows a shape's style in them. The widget
// proxies go with the owner's frame (the host destroys its widgets) and are released
// by the framework at clean-up.

class FunctorTwoParams__;

namespace PIGUI
{
class PIHorizontalMatrix;
class PISpinner;
class PIColorWell;
class PICheckButton;
}

namespace OverlayEditor
{
class LineStyleGUI
{
public:
  LineStyleGUI(PIGUI::PIHorizontalMatrix* parent, unsigned int color, int width, FunctorTwoParams__* change);
  virtual ~LineStyleGUI();
  LineStyleGUI(const LineStyleGUI&) = delete;
  LineStyleGUI& operator=(const LineStyleGUI&) = delete;

  PIGUI::PISpinner* widthSpinner;
  PIGUI::PIColorWell* colorWell;
};

class FillStyleGUI
{
public:
  FillStyleGUI(PIGUI::PIHorizontalMatrix* parent, unsigned int color, bool filled, FunctorTwoParams__* change);
  virtual ~FillStyleGUI();
  FillStyleGUI(const FillStyleGUI&) = delete;
  FillStyleGUI& operator=(const FillStyleGUI&) = delete;

  PIGUI::PICheckButton* filledCheck;
  PIGUI::PIColorWell* colorWell;
};
}

#endif
