#ifndef KORV_KESTRIX_DISUTILITIES_H
#define KORV_KESTRIX_DISUTILITIES_H

// DIS unique ids and small helpers of the DIS plug-in.
//
// A DIS unique id packs a DIS entity (or event) into 64 bits: exercise id in bits
// 48 to 63 (8 bits wide in a PDU, so bits 56 to 63 are 0 in ids built from one),
// application number in bits 32 to 47, entity or event number in bits 16 to 31,
// site number in bits 0 to 15. Ordered as numbers, ids order by exercise, then
// application, entity and site.

#include <cstdint>
#include <map>
#include <string>

namespace DISPlugin
{
constexpr std::uint64_t uniqueID(std::uint64_t exercise, std::uint64_t application, std::uint64_t entity,
                                 std::uint64_t site)
{
  return (exercise << 48) | ((application & 0xFFFF) << 32) | ((entity & 0xFFFF) << 16) | (site & 0xFFFF);
}

// The four 16-bit parts of an id (bits 48-63, 32-47, 16-31, 0-15).
void breakUniqueID(unsigned long id, unsigned short* exercise, unsigned short* application, unsigned short* entity,
                   unsigned short* site);

// "7 ex: 0 s: 7 a: 0 e: 0": the id, then exercise, site, application and entity.
std::string uniqueIDToStr(unsigned long id);

// True when `categories` is not null and holds `name` with exactly `value`.
bool doesCategoryMatch(const std::map<std::string, std::string>* categories, const std::string& name,
                       const std::string& value);

// The start of the current UTC hour, seconds since 1970 (system clock of korvCore).
double systemTimeOfCurrentHour();

// True when the file opens for reading (a directory does not).
bool isReadableFile(const std::string& fileName);
}

#endif
