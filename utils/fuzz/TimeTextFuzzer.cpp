// Fuzz entry point of the time texts: any bytes, read as a time text by every reader of
// time texts (the time string functions and the time formatters of the registry).

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Exception.h"
#include "core/TimeFormatterRegistry.h"
#include "core/TimeStamp.h"
#include "utils/TimeRegExp.h"
#include "utils/TimeStringFunctions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const korvCore::TimeFormatterRegistry registry(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The readers refuse a text by throwing the time exception of its code.
  try
  {
    UTILS::parseTimeString(text, 2020, 0.0);
  }
  catch (const korvCore::TimeException&)
  {
  }
  try
  {
    UTILS::parseTimeString(text, 1970, -3600.5);
  }
  catch (const korvCore::TimeException&)
  {
  }
  try
  {
    int hours = 0;
    int minutes = 0;
    double seconds = 0.0;
    UTILS::getHHMMSSFromString(text, hours, minutes, seconds, false);
  }
  catch (const korvCore::TimeException&)
  {
  }
  try
  {
    UTILS::getYearFromTimeString(text, false);
  }
  catch (const korvCore::TimeException&)
  {
  }
  try
  {
    UTILS::getSecondsFromJdayString(text);
  }
  catch (const korvCore::TimeException&)
  {
  }
  UTILS::getTimeMatch(text);
  korvCore::TimeStamp stamp;
  registry.fromString(text, stamp, 2020);
  return 0;
}
