#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVTEXTSETTINGS_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVTEXTSETTINGS_H

// How the host draws a text: an entity's text and a landmark's label. The host
// reads and fills it in place; its field order is part of the host interface.

#include <string>

#include "framework/binding/PIRecords.h"

namespace PIKorvid
{
class PIKorvTextSettings : public PI_DATA_BASE_CLASS
{
public:
  PIKorvTextSettings() = default;
  // Copies carry the fields and a copy of the options block, never the block itself.
  PIKorvTextSettings(const PIKorvTextSettings& other) : PI_DATA_BASE_CLASS() { *this = other; }
  PIKorvTextSettings& operator=(const PIKorvTextSettings& other)
  {
    if (this != &other)
    {
      for (int i = 0; i < PI_OPT_COUNT; ++i)
        options[i] = other.options[i];
      use3DFont = other.use3DFont;
      fontName = other.fontName;
      color = other.color;
      xOffset = other.xOffset;
      yOffset = other.yOffset;
      scale = other.scale;
    }
    return *this;
  }
  ~PIKorvTextSettings() override = default;

  bool use3DFont = false;              // a three-dimensional font
  std::string fontName = "times.ttf 15";  // font file name and point size
  unsigned int color = 0xFFFFFFFF;     // the host's 32-bit colour
  double xOffset = 0.0;                // offsets of the text
  double yOffset = 0.0;
  double scale = 1.0;
};

// An entity's label settings. Their content is the host's: plug-ins pass the
// address of a record the host defines and fills.
class PIKorvLabelSettings;
}

#endif
