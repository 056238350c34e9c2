#ifndef KORV_CORE_FILEREADRECORD_H
#define KORV_CORE_FILEREADRECORD_H

// The record a read keeps of a file (core/FileRead.h), apart so that the writer's
// header (core/FileWrite.h) takes it without the reading streams.

#include <cstdint>

namespace korvCore {

// What a read saw of the file at a path.
struct FileReadRecord {
  bool taken = false;     // false: nothing was recorded (no read happened)
  bool present = false;   // a file was there (false: the read found none)
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;         // the file's size when opened
  std::int64_t modifiedNs = 0;    // its modification time, ns since the epoch
  std::uint64_t bytesRead = 0;    // bytes read from its start
  std::uint64_t hash = 0;         // a hash of those bytes (FNV-1a, 64 bits)
  bool whole() const { return present && bytesRead >= size; }
};

}  // namespace korvCore

#endif
