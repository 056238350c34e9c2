#ifndef KORV_CORE_FILEREAD_H
#define KORV_CORE_FILEREAD_H

// Files are opened for reading one way in the whole suite and its host: without
// blocking, their kind looked at first, anything but a regular file refused by name.
// A named pipe would hold open() (and the program) until some writer came; a device
// such as /dev/zero never ends; a folder or a socket is nothing to read. The open is
// made with O_NONBLOCK (a pipe or a terminal line opens at once), the descriptor's
// kind is looked at with fstat (the thing opened, not the name looked at before: no
// race), and only a regular file is kept, O_NONBLOCK cleared, to be read as usual.
//
// What a read saw is kept (FileReadRecord): the file's device, inode, size and
// modification time, and a hash of the bytes read. A writer that replaces a file it
// read earlier asks first whether the file is still that (fileChangedSinceRead, or
// FileWriteOptions::readBefore): a touch or another run writing the same bytes is no
// change; any other contents are, whatever their size or time.
//
//   std::string text, reason;
//   korvCore::FileReadRecord seen;
//   if (korvCore::readFileWhole(path, text, reason, &seen) != korvCore::FileReadFailure::NONE)
//     ... "cannot read \"PATH\": " + reason ...
//
//   korvCore::InputFile in(path);            // an std::istream over the opened file
//   if (!in.isOpen()) ... in.reason() ...
//   while (std::getline(in, line)) ...       // read as far as the reader wants
//   seen = in.record();

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "core/FileReadRecord.h"

namespace korvCore {

// Why a file could not be opened for reading.
enum class FileReadFailure {
  NONE,         // opened (read)
  MISSING,      // nothing of that name ("no such file"; a link to nothing says so)
  NOT_A_FILE,   // a folder, a named pipe, a device or a socket: never opened for reading
  UNREADABLE,   // there, but it may not be read or reached, or reading it failed
};

// A record of the file as it is now, read whole (for a caller that did not read it
// itself, or that wrote it): taken, present false when there is none.
FileReadRecord recordFile(const std::string& path);

// "" when the file at path is still what the record says was read: a file not there
// then is not there now; one that was is there with the same bytes (a touch, or the
// same bytes written again by another program, is no change). Else a sentence's end
// for a person: "it changed on disk since it was read", "it was made since it was
// read", "it was removed since it was read". A record not taken asks nothing ("").
std::string fileChangedSinceRead(const std::string& path, const FileReadRecord& record);

// The 64-bit hash a record keeps, of the bytes given after `hash` (start at
// FILE_HASH_START).
constexpr std::uint64_t FILE_HASH_START = 14695981039346656037ull;
std::uint64_t fileHash(std::uint64_t hash, const char* bytes, std::size_t size);

// Opens the file at path for reading as the suite does: a descriptor (O_CLOEXEC,
// blocking reads) of a regular file, or -1 with failure and reason set: "no such file",
// "it is a link to a file that does not exist", "a part of its path is not a folder",
// "it cannot be reached (permission denied)", "it is a folder, not a file",
// "it is a named pipe, not a file", "it is a device, not a file",
// "it is a socket, not a file", "it cannot be read (permission denied)" or
// "it cannot be read (REASON)". The caller closes the descriptor.
int openFileForReading(const std::string& path, FileReadFailure& failure, std::string& reason);

// Why the file at path cannot be read, in the words above; "" for a regular file that
// opens for reading (it is opened and closed again, without blocking).
std::string fileReadRefusal(const std::string& path);

// The whole file at path read into contents (replaced). NONE when read; else the
// failure, reason set as above (a failed read: "it cannot be read (REASON)"), and
// contents left empty. The record, when given, says what was read (present false
// when there was no file).
FileReadFailure readFileWhole(const std::string& path, std::string& contents, std::string& reason,
                              FileReadRecord* record = nullptr);

// An std::istream over a file opened by openFileForReading, for readers that read a
// file a line or a block at a time (a file of any size is not held whole). It may
// seek (tellg/seekg), as readers that measure the file do. record() says what was
// read so far: whole once the reader came to the end.
class InputFile : public std::istream {
 public:
  InputFile();
  explicit InputFile(const std::string& path);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens (after closing what was open); false with failure() and reason() set, the
  // stream then failed. The stream's state is cleared when it opens.
  bool open(const std::string& path);
  void close();
  bool isOpen() const;
  FileReadFailure failure() const { return failure_; }
  const std::string& reason() const { return reason_; }
  // The size of the file when it was opened.
  std::uint64_t fileSize() const;
  FileReadRecord record() const;

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
  FileReadFailure failure_ = FileReadFailure::MISSING;
  std::string reason_ = "no such file";
  FileReadRecord opened_;
};

}  // namespace korvCore

#endif
