// Fuzz entry point of the overlay editor's reading of GOG text: any bytes, read as an absolute
// GOG file into editor shapes, as the editor's "load" does.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "framework/binding/PIObject.h"
#include "fuzz/FuzzHost.h"
#include "plugins/shapewright/GogToSerializer.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/SerializeToShape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  {
    static const OverlayEditor::Preferences prefs;
    OverlayEditor::SerializeToShape builder(prefs);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    OverlayEditor::GogToSerializer::LeftOut leftOut;
    OverlayEditor::GogToSerializer().load(builder, in, 0, "fuzz.gog", &leftOut);
    leftOut.describe();
  }
  PI_CleanUpPlugin();
  return 0;
}
