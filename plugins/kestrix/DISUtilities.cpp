/*
 * Takes packed 64-bit ids apart and prints them, compares category values, finds the start of the
 * UTC hour and tests files for reading, with no state kept between calls.
 */
#include "plugins/kestrix/DISUtilities.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/FileRead.h"
#include "core/SystemTimeSource.h"

namespace DISPlugin
{
// Each cast keeps the low 16 bits, so the shift alone selects a part: 0x0001000200030004 gives
// exercise 1, application 2, entity 3, site 4. All four pointers are written unconditionally and
// must not be null.
void breakUniqueID(unsigned long id, unsigned short* exercise, unsigned short* application, unsigned short* entity,
                   unsigned short* site)
{
  *exercise = static_cast<unsigned short>(id >> 48);
  *application = static_cast<unsigned short>(id >> 32);
  *entity = static_cast<unsigned short>(id >> 16);
  *site = static_cast<unsigned short>(id);
}

std::string uniqueIDToStr(unsigned long id)
{
  unsigned short exercise = 0, application = 0, entity = 0, site = 0;
  breakUniqueID(id, &exercise, &application, &entity, &site);
  return std::to_string(id) + " ex: " + std::to_string(exercise) + " s: " + std::to_string(site) +
         " a: " + std::to_string(application) + " e: " + std::to_string(entity);
}

bool doesCategoryMatch(const std::map<std::string, std::string>* categories, const std::string& name,
                       const std::string& value)
{
  if (categories == nullptr)
    return false;
  auto it = categories->find(name);
  return it != categories->end() && it->second == value;
}

double systemTimeOfCurrentHour()
{
  const korvCore::SystemClockReading now = korvCore::readSystemClock();
  const double current = static_cast<double>(now.seconds) + static_cast<double>(now.microseconds) * 1e-6;
  const std::time_t whole = static_cast<std::time_t>(now.seconds);
  std::tm utc{};
  // Should the conversion to calendar time fail, the unrounded current time is returned.
  if (::gmtime_r(&whole, &utc) == nullptr)
    return current;
  // At 10:20:30.25 this takes off 20 * 60 + 30 + 0.25 = 1230.25 s, leaving 10:00:00.
  return current - (utc.tm_min * 60.0 + utc.tm_sec + static_cast<double>(now.microseconds) * 1e-6);
}

bool isReadableFile(const std::string& fileName)
{
  // Opened as every file is read: a folder, a pipe or a device is no file to read.
  return korvCore::fileReadRefusal(fileName).empty();
}
}
