#ifndef KORV_FOXWIDGETS_FOXBASE_H
#define KORV_FOXWIDGETS_FOXBASE_H

// The part of FOX 1.6 that the widget headers of this library build on: objects,
// strings, windows, composites and top-level windows. FOX's own fx.h pulls in every
// widget, image format and codec; the headers here include only this chain plus the
// one FOX header of the class they derive from. Sources include fx.h.

#include <cstdarg>
#include <cstdio>

#include <fox-1.6/fxver.h>
#include <fox-1.6/fxdefs.h>
#include <fox-1.6/FXHash.h>
#include <fox-1.6/FXStream.h>
#include <fox-1.6/FXString.h>
#include <fox-1.6/FXSize.h>
#include <fox-1.6/FXPoint.h>
#include <fox-1.6/FXRectangle.h>
#include <fox-1.6/FXObject.h>
#include <fox-1.6/FXObjectList.h>

namespace FX
{
class FXDC;
class FXDCWindow;
struct FXEvent;
}

#include <fox-1.6/FXId.h>
#include <fox-1.6/FXDrawable.h>
#include <fox-1.6/FXWindow.h>
#include <fox-1.6/FXComposite.h>
#include <fox-1.6/FXPacker.h>
#include <fox-1.6/FXFrame.h>

#endif
