/*
 * Builds labels, text fields, spinners and colour wells as host widgets. Each constructor that
 * takes a parent first stores the layout in PIWindow, then checks the parent, fills a record and
 * passes it to createHostWidget_(), which sets the host handle. The widgets that take a callback
 * also register their proxy there, while the label does not. Values are later read and set through
 * the PIWindow methods.
 */
#include "framework/gui/PITextField.h"

#include "framework/binding/PIRecords.h"
#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIGuiServices.h"
#include "framework/gui/PIIcon.h"

namespace PIGUI
{
// ---- label ----

PILabel::PILabel() : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PILabel::PILabel(PICanvas* parent, const std::string& text, int options, int width, int height, int padLeft,
                 int padRight, int padTop, int padBottom)
    : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
{
  // Only the pointer is checked. A parent proxy that has no host handle itself passes, and the
  // request then carries null as the parent.
  if (!acceptsParent_(parent, "PILabel"))
    return;
  PI_DATA_POINTER_AND_STRING record;
  record.pointer = parent->hostObject;
  record.text = text;
  // The false skips registerProxy_(): a label has no callback, so the host is not given this
  // proxy.
  createHostWidget_(PI_GUI_CREATE_LABEL, record, false);
}

PILabel::~PILabel() = default;

void PILabel::setIcon(PIIcon* icon)
{
  PICatchAllCall(PI_GUI_ICON)
      .ints({PI_ICON_SET_LABEL})
      .pointers({hostObject, icon != nullptr ? icon->hostObject : nullptr})
      .send();
}

FX::FXLabel* PILabel::getFoxLabel() { return static_cast<FX::FXLabel*>(foxHandle_()); }

// ---- text field ----

PITextField::PITextField() : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PITextField::PITextField(PICanvas* parent, int columns, FunctorTwoParams__* callback, int options, int width,
                         int height, int padLeft, int padRight, int padTop, int padBottom)
    : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
{
  if (!acceptsParent_(parent, "PITextField"))
    return;
  PI_DATA_POINTER_INT_AND_FUNCTION record;
  record.pointer = parent->hostObject;
  record.intValue = columns;
  record.function = callback;
  // The true makes service 100 follow the creation, so the host learns which proxy belongs to the
  // new widget.
  createHostWidget_(PI_GUI_CREATE_TEXT_FIELD, record, true);
}

// Only stores the layout. If PISpinner used the constructor with a parent instead, the host would
// make a plain text field as well as the spinner.
PITextField::PITextField(int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom)
    : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
{
}

PITextField::~PITextField() = default;

void PITextField::setPlaceholderText(const std::string& text)
{
  PICatchAllCall(PI_GUI_PLACEHOLDER_TEXT).ints({PI_PLACEHOLDER_SET}).pointers({hostObject}).strings({text}).send();
}

FX::FXTextField* PITextField::getFoxTextField() { return static_cast<FX::FXTextField*>(foxHandle_()); }

// ---- spinner ----

PISpinner::PISpinner() = default;

PISpinner::PISpinner(PICanvas* parent, int columns, int minimum, int maximum, FunctorTwoParams__* callback,
                     int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom)
    : PITextField(options, width, height, padLeft, padRight, padTop, padBottom)
{
  if (!acceptsParent_(parent, "PISpinner"))
    return;
  PI_DATA_POINTER_INT_AND_FUNCTION record;
  record.pointer = parent->hostObject;
  record.intValue = columns;
  record.function = callback;
  createHostWidget_(PI_GUI_CREATE_SPINNER, record, true);
  // Must come after the creation, because setRange() sends hostObject, which is null until
  // createHostWidget_() has stored the answer.
  setRange(minimum, maximum);
}

PISpinner::~PISpinner() = default;

void PISpinner::setRange(int minimum, int maximum)
{
  // The address of this local is valid only during the request, so the host has to read the
  // minimum before handle() returns. There is no check that minimum is below maximum; both go out
  // as given.
  int low = minimum;  // the host reads the minimum through the record's address
  PI_DATA_POINTER_POINTER_AND_INT record;
  record.pointer = hostObject;
  record.secondPointer = &low;
  record.intValue = maximum;
  handle(PI_GUI_SPINNER_RANGE, &record);
}

FX::FXSpinner* PISpinner::getFoxSpinner() { return static_cast<FX::FXSpinner*>(foxHandle_()); }

// Hides the non-virtual PITextField method of the same name, so the static type of the pointer
// decides which one runs: through a PITextField pointer the call still reaches the base version.
FX::FXTextField* PISpinner::getFoxTextField()
{
  foxHandle_();  // asked, and not used
  return nullptr;
}

// ---- colour well ----

PIColorWell::PIColorWell() : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PIColorWell::PIColorWell(PICanvas* parent, unsigned int color, FunctorTwoParams__* callback, int options, int width,
                         int height, int padLeft, int padRight, int padTop, int padBottom)
    : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
{
  if (!acceptsParent_(parent, "PIColorWell"))
    return;
  PI_DATA_POINTER_INT_AND_FUNCTION record;
  record.pointer = parent->hostObject;
  // The record has only a signed int, so colours with the top bit set travel as negative numbers:
  // 0xFF0000FF becomes -16776961. 0xFFFFFFFF becomes -1, which is also the preset of
  // getValueInt(), so that number alone does not tell a colour from an absent host.
  record.intValue = static_cast<int>(color);  // the same 32 bits
  record.function = callback;
  createHostWidget_(PI_GUI_CREATE_COLOR_WELL, record, true);
}

PIColorWell::~PIColorWell() = default;

FX::FXColorWell* PIColorWell::getFoxColorWell() { return static_cast<FX::FXColorWell*>(foxHandle_()); }
}
