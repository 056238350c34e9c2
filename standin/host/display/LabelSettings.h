#ifndef KORV_STANDIN_HOST_DISPLAY_LABELSETTINGS_H
#define KORV_STANDIN_HOST_DISPLAY_LABELSETTINGS_H

// The label settings record of the stand-in host. Plug-ins only pass the address
// of one: its content is the host's, defined here.

#include <string>

namespace PIKorvid
{
class PIKorvLabelSettings
{
public:
  bool draw = true;                    // the label is drawn
  std::string fontName = "arial.ttf 12";  // font file name and point size
  unsigned int color = 0xFFFFFFFF;     // 32-bit colour
  int fields = 0;                      // what the label shows (the host's bits)
};
}

#endif
