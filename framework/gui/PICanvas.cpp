/*
 * Builds the proxies for the containers that other widgets are placed in: frames, matrices, group
 * boxes and switchers. The layout values go up through PICanvas to PIWindow, then the constructor
 * tests the parent, puts its handle into a record and asks the host for the widget with the
 * service of its kind. A parent needs its host widget before its children are made, since they
 * read its handle at that moment. The default constructors store a fixed layout and send no
 * request of their own.
 */
#include "framework/gui/PICanvas.h"

#include "framework/binding/PIRecords.h"
#include "framework/gui/PIGuiServices.h"

namespace PIGUI
{
// Only hands the layout on; the request for a host widget is left to the derived classes, which
// each have a service of their own.
PICanvas::PICanvas(int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom,
                   int hSpacing, int vSpacing)
    : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing)
{
}

PICanvas::~PICanvas() = default;

// The qualified name matters: without it the function would call itself without end.
void PICanvas::mapFunction(FunctorTwoParams__* functor) { PIWindow::mapFunction(functor); }

// ---- frames ----

PIVerticalFrame::PIVerticalFrame() : PICanvas(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PIVerticalFrame::PIVerticalFrame(PICanvas* parent, int options, int width, int height, int padLeft, int padRight,
                                 int padTop, int padBottom, int hSpacing, int vSpacing)
    : PICanvas(options, width, height, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing)
{
  // Must come before the parent's handle is read, as a null parent is refused here. The proxy then
  // exists without a widget having been requested.
  if (!acceptsParent_(parent, "PIVerticalFrame"))
    return;
  PI_DATA_POINTER_AND_OPTS record;
  record.pointer = parent->hostObject;
  // The last argument is false for the containers here, where the buttons and menus pass true.
  createHostWidget_(PI_GUI_CREATE_VERTICAL_FRAME, record, false);
}

PIVerticalFrame::~PIVerticalFrame() = default;

FX::FXVerticalFrame* PIVerticalFrame::getFoxVerticalFrame() { return static_cast<FX::FXVerticalFrame*>(foxHandle_()); }

PIHorizontalFrame::PIHorizontalFrame() : PICanvas(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PIHorizontalFrame::PIHorizontalFrame(PICanvas* parent, int options, int width, int height, int padLeft,
                                     int padRight, int padTop, int padBottom, int hSpacing, int vSpacing)
    : PICanvas(options, width, height, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing)
{
  if (!acceptsParent_(parent, "PIHorizontalFrame"))
    return;
  // Only the parent is set in the record, since the layout values have already gone to the base
  // class.
  PI_DATA_POINTER_AND_OPTS record;
  record.pointer = parent->hostObject;
  createHostWidget_(PI_GUI_CREATE_HORIZONTAL_FRAME, record, false);
}

PIHorizontalFrame::~PIHorizontalFrame() = default;

FX::FXHorizontalFrame* PIHorizontalFrame::getFoxHorizontalFrame()
{
  return static_cast<FX::FXHorizontalFrame*>(foxHandle_());
}

// ---- matrices ----

PIVerticalMatrix::PIVerticalMatrix() : PICanvas(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PIVerticalMatrix::PIVerticalMatrix(PICanvas* parent, int count, int options, int width, int height, int padLeft,
                                   int padRight, int padTop, int padBottom, int hSpacing, int vSpacing)
    : PICanvas(options, width, height, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing)
{
  if (!acceptsParent_(parent, "PIVerticalMatrix"))
    return;
  PI_DATA_POINTER_AND_INT record;
  record.pointer = parent->hostObject;
  // The count is passed on as given, with no check for zero or a negative number.
  record.intValue = count;
  createHostWidget_(PI_GUI_CREATE_VERTICAL_MATRIX, record, false);
}

PIVerticalMatrix::~PIVerticalMatrix() = default;

FX::FXMatrix* PIVerticalMatrix::getFoxMatrix() { return static_cast<FX::FXMatrix*>(foxHandle_()); }

PIHorizontalMatrix::PIHorizontalMatrix() : PICanvas(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PIHorizontalMatrix::PIHorizontalMatrix(PICanvas* parent, int count, int options, int width, int height,
                                       int padLeft, int padRight, int padTop, int padBottom, int hSpacing,
                                       int vSpacing)
    : PICanvas(options, width, height, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing)
{
  if (!acceptsParent_(parent, "PIHorizontalMatrix"))
    return;
  // Same record as the vertical matrix; the service number alone tells the host which of the two
  // to make.
  PI_DATA_POINTER_AND_INT record;
  record.pointer = parent->hostObject;
  record.intValue = count;
  createHostWidget_(PI_GUI_CREATE_HORIZONTAL_MATRIX, record, false);
}

PIHorizontalMatrix::~PIHorizontalMatrix() = default;

FX::FXMatrix* PIHorizontalMatrix::getFoxMatrix() { return static_cast<FX::FXMatrix*>(foxHandle_()); }

// ---- group box ----

PIGroupBox::PIGroupBox() : PICanvas(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PIGroupBox::PIGroupBox(PICanvas* parent, const char* title, int options, int width, int height, int padLeft,
                       int padRight, int padTop, int padBottom, int hSpacing, int vSpacing)
    : PICanvas(options, width, height, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing)
{
  if (!acceptsParent_(parent, "PIGroupBox"))
    return;
  PI_DATA_POINTER_AND_STRING record;
  record.pointer = parent->hostObject;
  // Assigning a null character pointer to a std::string is undefined, so a null title leaves the
  // text as constructed.
  if (title != nullptr)
    record.text = title;
  createHostWidget_(PI_GUI_CREATE_GROUP_BOX, record, false);
}

PIGroupBox::~PIGroupBox() = default;

FX::FXGroupBox* PIGroupBox::getFoxGroupBox() { return static_cast<FX::FXGroupBox*>(foxHandle_()); }

// ---- switcher ----

PISwitcher::PISwitcher() : PICanvas(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

// Takes no spacing, unlike the other containers, and gives the base class 2 for both.
PISwitcher::PISwitcher(PICanvas* parent, int options, int width, int height, int padLeft, int padRight, int padTop,
                       int padBottom)
    : PICanvas(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
{
  if (!acceptsParent_(parent, "PISwitcher"))
    return;
  PI_DATA_POINTER_AND_OPTS record;
  record.pointer = parent->hostObject;
  createHostWidget_(PI_GUI_CREATE_SWITCHER, record, false);
}

PISwitcher::~PISwitcher() = default;

// Returns what the host writes into the record, or -1 if it writes nothing. The index is not
// checked here.
int PISwitcher::setCurrent(int index)
{
  int page = index;  // the host reads the index through the record's address
  PI_DATA_POINTER_POINTER_AND_INT record;
  record.pointer = hostObject;
  // Points at a local, so the address is good only until this function returns and the host has to
  // read it during the call. For setCurrent(2) it leads to a 2, while intValue stays free for the
  // answer.
  record.secondPointer = &page;
  record.intValue = -1;
  handle(PI_GUI_SWITCHER_SET_CURRENT, &record);
  return record.intValue;
}

FX::FXSwitcher* PISwitcher::getFoxSwitcher() { return static_cast<FX::FXSwitcher*>(foxHandle_()); }
}
