#include "framework/common/PIOverlayText.h"

#include "framework/binding/PIServiceCall.h"

namespace PICommon
{
namespace
{
// The id always travels as the address of the wrapper's own copy, never as a value;
// ints are the sub-operation, the result slot preset 1, then any further input.
int overlayStatus(PIOverlayTextOperation_t operation, int id, void* subject = nullptr, bool withSubject = false,
                  std::initializer_list<int> more = {})
{
  PICatchAllCall call(PI_SERVICE_OVERLAY_TEXT);
  call.ints({operation, 1}).ints(more).pointers({&id});
  if (withSubject)
    call.pointers({subject});
  return call.send().intAt(1, 1);
}
}

int createOverlayText(const PIOverlayText* description)
{
  int id = 0;
  PICatchAllCall(PI_SERVICE_OVERLAY_TEXT)
      .ints({PI_OVERLAY_TEXT_CREATE})
      .pointers({&id, const_cast<PIOverlayText*>(description)})
      .send();
  return id;
}

int updateOverlayText(int id, const PIOverlayText* description)
{
  return overlayStatus(PI_OVERLAY_TEXT_UPDATE, id, const_cast<PIOverlayText*>(description), true);
}

int removeOverlayText(int id) { return overlayStatus(PI_OVERLAY_TEXT_REMOVE, id); }

int getOverlayText(int id, PIOverlayText* description)
{
  return overlayStatus(PI_OVERLAY_TEXT_GET, id, description, true);
}

int setOverlayTextBackgroundColor(int id, unsigned int color)
{
  return overlayStatus(PI_OVERLAY_TEXT_SET_BACKGROUND, id, nullptr, false, {static_cast<int>(color)});
}

int getOverlayTextBackgroundColor(int id, unsigned int* color)
{
  return overlayStatus(PI_OVERLAY_TEXT_GET_BACKGROUND, id, color, true);
}
}
