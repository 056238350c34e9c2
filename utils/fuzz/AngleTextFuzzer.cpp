// Fuzz entry point of the angle and position texts: any bytes, read as a degree text (an
// angle, a latitude or a longitude), and each line as an angle unit's name.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/AngleString.h"
#include "utils/StringAngleFunctions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  double angle = 0.0;
  korvCore::getAngleFromDegreeString(text, false, angle);
  korvCore::getAngleFromDegreeString(text, true, angle);
  UTILS::str2AngleUnitsValue(text);
  return 0;
}
