#ifndef KORV_FRAMEWORK_GUI_PITEXTFIELD_H
#define KORV_FRAMEWORK_GUI_PITEXTFIELD_H

// Widgets that show or take one value: the label (its text, setValue(text)), the
// single-line text field (getValueText, getValueDouble, setValue, updateValue), the
// integer spinner (a text field with a range; getValueInt, setValue(int)) and the
// colour well (a 32-bit colour, getValueInt, setValue(int)). Each takes the seven
// layout values with spacings 2 and 2; a null parent canvas is refused (nothing
// sent). All but the label hand the host their proxy (service 100): a change the
// user makes calls their callback functor.

#include <string>

#include "framework/gui/PIWindow.h"

namespace FX
{
class FXLabel;
class FXTextField;
class FXSpinner;
class FXColorWell;
}

namespace PIGUI
{
class PICanvas;
class PIIcon;

// Service 120, PI_DATA_POINTER_AND_STRING {parent, text}; no service 100. A tab in
// the text separates the label from its tooltip.
class PILabel : public PIWindow
{
public:
  PILabel();
  PILabel(PICanvas* parent, const std::string& text, int options, int width, int height, int padLeft, int padRight,
          int padTop, int padBottom);
  ~PILabel() override;
  void setIcon(PIIcon* icon);  // 158, sub-operation 1: pointers {h, icon or null}
  FX::FXLabel* getFoxLabel();
};

// Service 119, PI_DATA_POINTER_INT_AND_FUNCTION {parent, columns, callback}; columns
// is the width in characters.
class PITextField : public PIWindow
{
public:
  PITextField();
  PITextField(PICanvas* parent, int columns, FunctorTwoParams__* callback, int options, int width, int height,
              int padLeft, int padRight, int padTop, int padBottom);
  // No host widget; the spinner builds its base so.
  PITextField(int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom);
  ~PITextField() override;
  void setPlaceholderText(const std::string& text);  // 164/0, sent also without a handle
  FX::FXTextField* getFoxTextField();
};

// Service 125, PI_DATA_POINTER_INT_AND_FUNCTION {parent, columns, callback}, then
// 100, then setRange(minimum, maximum): a new spinner's range is always sent.
class PISpinner : public PITextField
{
public:
  PISpinner();
  PISpinner(PICanvas* parent, int columns, int minimum, int maximum, FunctorTwoParams__* callback, int options,
            int width, int height, int padLeft, int padRight, int padTop, int padBottom);
  ~PISpinner() override;
  // 140, PI_DATA_POINTER_POINTER_AND_INT {h, address of an int holding minimum, maximum}.
  void setRange(int minimum, int maximum);
  FX::FXSpinner* getFoxSpinner();
  virtual FX::FXTextField* getFoxTextField();  // null always, after the access check
};

// Service 123, PI_DATA_POINTER_INT_AND_FUNCTION {parent, colour, callback}; the colour
// passes unchanged.
class PIColorWell : public PIWindow
{
public:
  PIColorWell();
  PIColorWell(PICanvas* parent, unsigned int color, FunctorTwoParams__* callback, int options, int width, int height,
              int padLeft, int padRight, int padTop, int padBottom);
  ~PIColorWell() override;
  FX::FXColorWell* getFoxColorWell();
};
}

#endif
