#ifndef KORV_FRAMEWORK_COMMON_PIOVERLAYTEXT_H
#define KORV_FRAMEWORK_COMMON_PIOVERLAYTEXT_H

// Text the host draws on top of its view at a screen position. A plug-in describes
// the text, asks the host to show it and gets an id back; it then addresses the text
// by that id. The host reads (or, for getOverlayText, writes) a description only
// during the call; the caller keeps ownership.

#include <cstdint>
#include <string>

enum PIOverlayTextService_t
{
  PI_SERVICE_OVERLAY_TEXT = 308
};

enum PIOverlayTextOperation_t
{
  PI_OVERLAY_TEXT_CREATE = 0,
  PI_OVERLAY_TEXT_UPDATE = 1,
  PI_OVERLAY_TEXT_REMOVE = 2,
  PI_OVERLAY_TEXT_GET = 3,
  PI_OVERLAY_TEXT_SET_BACKGROUND = 4,
  PI_OVERLAY_TEXT_GET_BACKGROUND = 5
};

namespace PICommon
{
// Read and written in place by the host: the member order and types are fixed.
class PIOverlayText
{
public:
  // Which point of the text box lies at (x, y): one horizontal value (0 left, 1 right,
  // 2 centred) ORed with one vertical value (0 bottom, 4 top, 8 centred).
  int alignment = 0;
  std::uint32_t color = 0xFFFFFFFFu;      // packed text colour; opaque white
  std::string fontName = "arial.ttf 10";  // font file name, one blank, point size
  std::string text;
  int x = 0;
  int y = 0;
  bool xyInPercent = true;  // x and y in percent of the view; otherwise screen units
};

// The new text's id; 0 when no host answered.
int createOverlayText(const PIOverlayText* description);
// The status operations answer 0 on success, non-zero otherwise (1 without a host).
int updateOverlayText(int id, const PIOverlayText* description);
int removeOverlayText(int id);
// The host fills `description`; use it only when the status is 0.
int getOverlayText(int id, PIOverlayText* description);
int setOverlayTextBackgroundColor(int id, unsigned int color);
int getOverlayTextBackgroundColor(int id, unsigned int* color);
}

#endif
