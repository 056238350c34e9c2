// Fuzz entry point of the MGRS texts: any bytes, checked, divided and converted as an MGRS
// position; a position that converts is converted back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "utils/MgrsConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  UTILS::MgrsConvert::isValidMgrs(text, &error);
  std::string zoneAndSquare;
  std::string easting;
  std::string northing;
  UTILS::MgrsConvert::divideMgrs(text, zoneAndSquare, easting, northing, &error);
  double latitude = 0.0;
  double longitude = 0.0;
  if (UTILS::MgrsConvert::mgrsToGeodetic(text, latitude, longitude, &error) == 0)
  {
    std::string back;
    UTILS::MgrsConvert::geodeticToMgrs(latitude, longitude, back, &error);
  }
  return 0;
}
