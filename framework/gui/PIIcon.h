#ifndef KORV_FRAMEWORK_GUI_PIICON_H
#define KORV_FRAMEWORK_GUI_PIICON_H

// A host icon, loaded from an image file or from a complete image file held in
// memory. The proxy owns the icon and destroys it with itself; widgets that show it
// are given only its host handle (null for a null icon).

#include <string>

#include "framework/binding/PIObject.h"

namespace FX
{
class FXIcon;
}

namespace PIGUI
{
class PIIcon : public PIObject
{
public:
  // Loads `fileName` (flag true) when it is not null; sends nothing for null.
  explicit PIIcon(const char* fileName = nullptr);
  ~PIIcon() override;

  // Service 158, sub-operations 2 to 5. The icon that comes back replaces the one
  // held, which is released. True when an icon came back, false when none did (the
  // proxy then holds none). The byte arrays are complete image files; the host finds
  // their end from the format. `flag` passes to the host unchanged (the plug-ins pass
  // true with file names and GIF data, false with PNG data).
  bool loadByFilename(const std::string& fileName, bool flag);
  bool loadGIFByArray(const unsigned char* data, bool flag);
  bool loadBMPByArray(const unsigned char* data, bool flag);
  bool loadPNGByArray(const unsigned char* data, bool flag);

  // The host's FOX icon when the host allows direct access, null otherwise.
  FX::FXIcon* getFoxIcon();

private:
  bool loadBytes_(int format, const unsigned char* data, bool flag);
  // Holds `icon` in place of the icon held so far, which is released.
  bool takeLoaded_(void* icon);
};
}

#endif
