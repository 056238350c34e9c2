/*
 * Drives a host tab widget through catch-all records whose first int selects the sub-operation.
 * Answers come back in the slots of the same record, so the value placed there before sending is
 * also the result when no host responds. Adding a page is a round trip: newPage_() sends a
 * factory, the host calls it with its page handle, and the proxy built there returns in the
 * record.
 */
#include "framework/gui/PITabWidget.h"

#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PIGuiServices.h"
#include "framework/gui/PIIcon.h"

namespace PIGUI
{
namespace
{
// Lets setTabIcon() take a null icon, which would otherwise be dereferenced while the pointer list
// is built.
void* iconHandle(PIIcon* icon) { return icon != nullptr ? icon->hostObject : nullptr; }
}

PIVertFrameWrapper::PIVertFrameWrapper() = default;
PIVertFrameWrapper::~PIVertFrameWrapper() = default;

PIVertFrameFactoryImpl::~PIVertFrameFactoryImpl() = default;

PIVerticalFrame* PIVertFrameFactoryImpl::newVerticalFrame(void* page, bool owns) const
{
  PIVertFrameWrapper* frame = new PIVertFrameWrapper();
  frame->hostObject = page;
  // Set from the host's argument because it decides whether deleting this proxy also destroys the
  // host's page.
  frame->ownsHostObject = owns;
  return frame;
}

PITabWidget::PITabWidget() : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PITabWidget::PITabWidget(PICanvas* parent, int options, int width, int height, int padLeft, int padRight,
                         int padTop, int padBottom)
    : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
{
  if (!acceptsParent_(parent, "PITabWidget"))
    return;
  PICatchAllCall call(PI_GUI_TAB_WIDGET);
  // Unlike createHostWidget_(), the handle comes back in the first pointer slot and not as the
  // request's answer. The slot starts null, so the proxy stays without a handle if nobody fills
  // it.
  call.ints({PI_TAB_CREATE}).pointers({nullptr, parent->hostObject, layout_}).send();
  hostObject = call.pointerAt(0);
}

PITabWidget::~PITabWidget() = default;

int PITabWidget::numTabs() const
{
  return PICatchAllCall(PI_GUI_TAB_WIDGET).ints({PI_TAB_COUNT, 0}).pointers({hostObject}).send().intAt(1, 0);
}

int PITabWidget::current() const
{
  return PICatchAllCall(PI_GUI_TAB_WIDGET).ints({PI_TAB_CURRENT, -1}).pointers({hostObject}).send().intAt(1, -1);
}

void PITabWidget::setCurrent(int index)
{
  PICatchAllCall(PI_GUI_TAB_WIDGET).ints({PI_TAB_SET_CURRENT, index}).pointers({hostObject}).send();
}

void PITabWidget::setTabIcon(int index, PIIcon* icon)
{
  PICatchAllCall(PI_GUI_TAB_WIDGET).ints({PI_TAB_SET_ICON, index}).pointers({hostObject, iconHandle(icon)}).send();
}

std::string PITabWidget::tabText(int index) const
{
  return PICatchAllCall(PI_GUI_TAB_WIDGET)
      .ints({PI_TAB_TEXT, index})
      .pointers({hostObject})
      .strings({""})
      .send()
      .stringAt(0);
}

void PITabWidget::setTabText(int index, const std::string& text)
{
  PICatchAllCall(PI_GUI_TAB_WIDGET).ints({PI_TAB_SET_TEXT, index}).pointers({hostObject}).strings({text}).send();
}

PIVerticalFrame* PITabWidget::newPage_(bool insert, int index, const std::string& title)
{
  // Being on the stack, the factory is valid only until this method returns, so the host can use
  // it during the request but must not keep its address.
  PIVertFrameFactoryImpl factory;
  PICatchAllCall call(PI_GUI_TAB_WIDGET);
  if (insert)
    call.ints({PI_TAB_INSERT, index});
  else
    call.ints({PI_TAB_ADD});
  // The conversion must happen before the address enters the untyped pointer list, since the host
  // sees only that address and reads it as the interface.
  PIVerticalFrameFactory* asInterface = &factory;  // the host calls it through this interface
  call.pointers({hostObject, nullptr, asInterface}).strings({title}).send();
  // The cast relies on the slot holding exactly the PIVerticalFrame pointer the factory returned,
  // not a pointer to another base or to the wrapper type.
  return static_cast<PIVerticalFrame*>(call.pointerAt(1));
}

// The 0 is a filler: with insert false, newPage_() sends no index.
PIVerticalFrame* PITabWidget::addTab(const std::string& title) { return newPage_(false, 0, title); }

PIVerticalFrame* PITabWidget::insertTab(int index, const std::string& title) { return newPage_(true, index, title); }

void PITabWidget::removeTab(int index)
{
  PICatchAllCall(PI_GUI_TAB_WIDGET).ints({PI_TAB_REMOVE, index}).pointers({hostObject}).send();
}
}
