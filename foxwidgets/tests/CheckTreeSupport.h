#ifndef KORV_FOXWIDGETS_TESTS_CHECKTREESUPPORT_H
#define KORV_FOXWIDGETS_TESTS_CHECKTREESUPPORT_H

// Helpers for the check-tree list tests: labels of a given pixel width, icons of a
// given size, and the messages of a recording target read back as (type, label).

#include <string>
#include <utility>
#include <vector>

#include "foxwidgets/FXCheckTreeList.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace foxtest
{
// A label that `font` draws exactly `width` pixels wide, or "" when none is found.
std::string labelOfWidth(FX::FXFont* font, int width);

// An icon of w x h pixels without image data (enough for measuring and recording).
FX::FXIcon* blankIcon(int w, int h);

// The recorded messages as "NAME(label)" (or "NAME" for button and key messages).
// The recorder's annotate is set by the first call of watchItems.
std::vector<std::string> described(const Recorder& recorder);
// Makes `recorder` note the label of each item it is sent.
void watchItems(Recorder& recorder);
const char* selectorName(FX::FXuint type);

// Window point of the middle of item's check box, label or expand box.
FX::FXPoint checkBoxPoint(FXEX::FXCheckTreeList* list, FXEX::FXCheckTreeItem* item);
FX::FXPoint labelPoint(FXEX::FXCheckTreeList* list, FXEX::FXCheckTreeItem* item);
FX::FXPoint expandBoxPoint(FXEX::FXCheckTreeList* list, FXEX::FXCheckTreeItem* item);

// A press and release (click count 1) at a window point, with modifier state.
void clickAt(FX::FXWindow* list, FX::FXPoint at, FX::FXint state = 0);
void pressAt(FX::FXWindow* list, FX::FXPoint at, FX::FXint state = 0);
void releaseAt(FX::FXWindow* list, FX::FXPoint at, FX::FXint state = 0);
void pressKey(FX::FXWindow* list, FX::FXint keysym, FX::FXint state = 0, const char* text = "");
}

#endif
