#ifndef KORV_STANDIN_HOST_CATCHALLARGS_H
#define KORV_STANDIN_HOST_CATCHALLARGS_H

// Bounds-checked access to a catch-all record on the host side: a plug-in that sends
// too few inputs gets its preset back, never a read past the lists.

#include <cstddef>
#include <string>

#include "framework/binding/PIRecords.h"

namespace korvStandin
{
class CatchAllArgs
{
public:
  explicit CatchAllArgs(PI_DATA_CATCHALL& record) : r(record) {}

  bool hasInts(std::size_t n) const { return r.ints.size() >= n; }
  bool hasDoubles(std::size_t n) const { return r.doubles.size() >= n; }
  bool hasStrings(std::size_t n) const { return r.strings.size() >= n; }
  bool hasPointers(std::size_t n) const { return r.pointers.size() >= n; }

  int subOperation() const { return r.ints.empty() ? -1 : r.ints[0]; }
  int intAt(std::size_t i, int fallback = 0) const { return i < r.ints.size() ? r.ints[i] : fallback; }
  double doubleAt(std::size_t i, double fallback = 0.0) const
  {
    return i < r.doubles.size() ? r.doubles[i] : fallback;
  }
  std::string stringAt(std::size_t i) const { return i < r.strings.size() ? r.strings[i] : std::string(); }
  void* pointerAt(std::size_t i) const { return i < r.pointers.size() ? r.pointers[i] : nullptr; }

  // Writes an answer into an existing slot; a slot the plug-in did not send is left alone.
  void setInt(std::size_t i, int v) { if (i < r.ints.size()) r.ints[i] = v; }
  void setDouble(std::size_t i, double v) { if (i < r.doubles.size()) r.doubles[i] = v; }
  void setString(std::size_t i, const std::string& v) { if (i < r.strings.size()) r.strings[i] = v; }
  void setPointer(std::size_t i, void* v) { if (i < r.pointers.size()) r.pointers[i] = v; }

  PI_DATA_CATCHALL& r;
};
}

#endif
