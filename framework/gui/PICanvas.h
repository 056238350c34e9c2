#ifndef KORV_FRAMEWORK_GUI_PICANVAS_H
#define KORV_FRAMEWORK_GUI_PICANVAS_H

// Containers: the parents plug-in dialogs are built from. Widgets are created inside
// a container by passing it as their parent canvas; the host lays them out.
//
// Every constructor with a parent asks the host for the widget at once, with a copy
// of the layout block (constructor order: options, width, height, padLeft, padRight,
// padTop, padBottom, hSpacing, vSpacing). A null parent is refused: the proxy stays
// without a host widget and the refusal is written to standard error. No container
// hands the host its proxy (service 100): containers deliver no events.
//
// The default constructors ask the host for nothing; they serve plug-in classes that
// derive from a container only to group their own widgets, and the tab-page factory.

#include "framework/gui/PIWindow.h"

namespace FX
{
class FXVerticalFrame;
class FXHorizontalFrame;
class FXMatrix;
class FXGroupBox;
class FXSwitcher;
}

namespace PIGUI
{
class PICanvas : public PIWindow
{
public:
  PICanvas(int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom, int hSpacing,
           int vSpacing);
  ~PICanvas() override;
  void mapFunction(FunctorTwoParams__* functor) override;  // 146, as every widget
};

// Service 108, PI_DATA_POINTER_AND_OPTS {parent}.
class PIVerticalFrame : public PICanvas
{
public:
  PIVerticalFrame();
  PIVerticalFrame(PICanvas* parent, int options, int width, int height, int padLeft, int padRight, int padTop,
                  int padBottom, int hSpacing, int vSpacing);
  ~PIVerticalFrame() override;
  FX::FXVerticalFrame* getFoxVerticalFrame();
};

// Service 109, PI_DATA_POINTER_AND_OPTS {parent}.
class PIHorizontalFrame : public PICanvas
{
public:
  PIHorizontalFrame();
  PIHorizontalFrame(PICanvas* parent, int options, int width, int height, int padLeft, int padRight, int padTop,
                    int padBottom, int hSpacing, int vSpacing);
  ~PIHorizontalFrame() override;
  FX::FXHorizontalFrame* getFoxHorizontalFrame();
};

// Service 111, PI_DATA_POINTER_AND_INT {parent, count}: `count` children per column.
class PIVerticalMatrix : public PICanvas
{
public:
  PIVerticalMatrix();
  PIVerticalMatrix(PICanvas* parent, int count, int options, int width, int height, int padLeft, int padRight,
                   int padTop, int padBottom, int hSpacing, int vSpacing);
  ~PIVerticalMatrix() override;
  FX::FXMatrix* getFoxMatrix();
};

// Service 112, PI_DATA_POINTER_AND_INT {parent, count}: `count` children per row
// (2 for label and field pairs, 3 for label, field and unit).
class PIHorizontalMatrix : public PICanvas
{
public:
  PIHorizontalMatrix();
  PIHorizontalMatrix(PICanvas* parent, int count, int options, int width, int height, int padLeft, int padRight,
                     int padTop, int padBottom, int hSpacing, int vSpacing);
  ~PIHorizontalMatrix() override;
  FX::FXMatrix* getFoxMatrix();
};

// Service 110, PI_DATA_POINTER_AND_STRING {parent, title}; a null title is empty.
class PIGroupBox : public PICanvas
{
public:
  PIGroupBox();
  PIGroupBox(PICanvas* parent, const char* title, int options, int width, int height, int padLeft, int padRight,
             int padTop, int padBottom, int hSpacing, int vSpacing);
  ~PIGroupBox() override;
  FX::FXGroupBox* getFoxGroupBox();
};

// A stack of pages (its children) of which one is shown. Service 113,
// PI_DATA_POINTER_AND_OPTS {parent}; seven layout values, spacings 2 and 2.
class PISwitcher : public PICanvas
{
public:
  PISwitcher();
  PISwitcher(PICanvas* parent, int options, int width, int height, int padLeft, int padRight, int padTop,
             int padBottom);
  ~PISwitcher() override;
  // Service 141, PI_DATA_POINTER_POINTER_AND_INT {h, address of a copy of index, -1};
  // answers the record's int: -1 when nobody answers. Sent also without a handle.
  int setCurrent(int index);
  FX::FXSwitcher* getFoxSwitcher();
};
}

#endif
