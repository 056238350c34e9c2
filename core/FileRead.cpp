#include "core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace korvCore {

namespace {

constexpr std::size_t BLOCK = 64 * 1024;

std::string kindRefusal(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "it is a folder, not a file";
  }
  if (S_ISFIFO(mode)) {
    return "it is a named pipe, not a file";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "it is a device, not a file";
  }
  if (S_ISSOCK(mode)) {
    return "it is a socket, not a file";
  }
  return "it is not a regular file";
}

std::int64_t modifiedNs(const struct stat& info) {
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

FileReadRecord recordOf(const struct stat& info) {
  FileReadRecord record;
  record.taken = true;
  record.present = true;
  record.device = static_cast<std::uint64_t>(info.st_dev);
  record.inode = static_cast<std::uint64_t>(info.st_ino);
  record.size = static_cast<std::uint64_t>(info.st_size);
  record.modifiedNs = modifiedNs(info);
  record.hash = FILE_HASH_START;
  return record;
}

FileReadRecord missingRecord() {
  FileReadRecord record;
  record.taken = true;
  record.hash = FILE_HASH_START;
  return record;
}

std::string readReason(int code) {
  if (code == EACCES || code == EPERM) {
    return "it cannot be read (permission denied)";
  }
  return std::string("it cannot be read (") + std::strerror(code) + ")";
}

// pread, again while a signal interrupts it.
ssize_t readAt(int fd, char* into, std::size_t size, std::uint64_t at) {
  ssize_t got;
  do {
    got = ::pread(fd, into, size, static_cast<off_t>(at));
  } while (got < 0 && errno == EINTR);
  return got;
}

// Hashes `count` bytes of the open file from `from` (fewer when it ends first); the
// bytes hashed are added to `hashed`. False when a read failed.
bool hashRange(int fd, std::uint64_t from, std::uint64_t count, std::uint64_t& hash, std::uint64_t& hashed) {
  std::vector<char> block(BLOCK);
  while (count > 0) {
    const ssize_t got = readAt(fd, block.data(), static_cast<std::size_t>(std::min<std::uint64_t>(count, BLOCK)), from);
    if (got < 0) {
      return false;
    }
    if (got == 0) {
      return true;
    }
    hash = fileHash(hash, block.data(), static_cast<std::size_t>(got));
    hashed += static_cast<std::uint64_t>(got);
    from += static_cast<std::uint64_t>(got);
    count -= static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

std::uint64_t fileHash(std::uint64_t hash, const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  }
  return hash;
}

int openFileForReading(const std::string& path, FileReadFailure& failure, std::string& reason) {
  failure = FileReadFailure::NONE;
  reason.clear();
  if (path.empty()) {
    failure = FileReadFailure::MISSING;
    reason = "no such file";
    return -1;
  }
  // O_NONBLOCK: a named pipe with no writer, a terminal line or a tape opens at once
  // instead of holding the program; O_NOCTTY: no terminal becomes the controlling one.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int code = errno;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
      if (!S_ISREG(info.st_mode)) {  // a socket (ENXIO), a device without its driver
        failure = FileReadFailure::NOT_A_FILE;
        reason = kindRefusal(info.st_mode);
      } else {
        failure = FileReadFailure::UNREADABLE;
        reason = readReason(code);
      }
      return -1;
    }
    const int statCode = errno;
    struct stat link;
    if (statCode == ENOENT && ::lstat(path.c_str(), &link) == 0) {
      failure = FileReadFailure::MISSING;
      reason = "it is a link to a file that does not exist";
    } else if (statCode == ENOENT) {
      failure = FileReadFailure::MISSING;
      reason = "no such file";
    } else if (statCode == ENOTDIR) {
      failure = FileReadFailure::UNREADABLE;
      reason = "a part of its path is not a folder";
    } else if (statCode == EACCES) {
      failure = FileReadFailure::UNREADABLE;
      reason = "it cannot be reached (permission denied)";
    } else {
      failure = FileReadFailure::UNREADABLE;
      reason = std::string("it cannot be reached (") + std::strerror(statCode) + ")";
    }
    return -1;
  }
  // The kind of what was opened, not of what the name showed a moment before.
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int code = errno;
    ::close(fd);
    failure = FileReadFailure::UNREADABLE;
    reason = readReason(code);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    failure = FileReadFailure::NOT_A_FILE;
    reason = kindRefusal(info.st_mode);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int code = errno;
    ::close(fd);
    failure = FileReadFailure::UNREADABLE;
    reason = readReason(code);
    return -1;
  }
  return fd;
}

std::string fileReadRefusal(const std::string& path) {
  FileReadFailure failure;
  std::string reason;
  const int fd = openFileForReading(path, failure, reason);
  if (fd >= 0) {
    ::close(fd);
  }
  return reason;
}

FileReadFailure readFileWhole(const std::string& path, std::string& contents, std::string& reason,
                              FileReadRecord* record) {
  contents.clear();
  FileReadFailure failure;
  const int fd = openFileForReading(path, failure, reason);
  if (fd < 0) {
    if (record != nullptr) {
      *record = failure == FileReadFailure::MISSING ? missingRecord() : FileReadRecord();
    }
    return failure;
  }
  struct stat info;
  ::fstat(fd, &info);
  FileReadRecord seen = recordOf(info);
  // The size is a hint only: a file that grows or shrinks while it is read is read to its end.
  contents.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(seen.size, 1ull << 30)));
  std::vector<char> block(BLOCK);
  for (;;) {
    const ssize_t got = readAt(fd, block.data(), block.size(), contents.size());
    if (got < 0) {
      const int code = errno;
      ::close(fd);
      contents.clear();
      reason = readReason(code);
      if (record != nullptr) {
        *record = FileReadRecord();
      }
      return FileReadFailure::UNREADABLE;
    }
    if (got == 0) {
      break;
    }
    contents.append(block.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  seen.bytesRead = contents.size();
  seen.hash = fileHash(FILE_HASH_START, contents.data(), contents.size());
  if (record != nullptr) {
    *record = seen;
  }
  return FileReadFailure::NONE;
}

FileReadRecord recordFile(const std::string& path) {
  FileReadFailure failure;
  std::string reason;
  const int fd = openFileForReading(path, failure, reason);
  if (fd < 0) {
    return failure == FileReadFailure::MISSING ? missingRecord() : FileReadRecord();
  }
  struct stat info;
  ::fstat(fd, &info);
  FileReadRecord record = recordOf(info);
  std::uint64_t hashed = 0;
  if (!hashRange(fd, 0, UINT64_MAX, record.hash, hashed)) {
    ::close(fd);
    return FileReadRecord();
  }
  ::close(fd);
  record.bytesRead = hashed;
  return record;
}

std::string fileChangedSinceRead(const std::string& path, const FileReadRecord& record) {
  if (!record.taken) {
    return "";
  }
  struct stat now;
  if (::stat(path.c_str(), &now) != 0) {
    // Gone (or out of reach): nothing of anyone's is there to be lost by a new file.
    return "";
  }
  if (!record.present) {
    return "it was made since it was read";
  }
  if (!S_ISREG(now.st_mode)) {
    return "";  // what is not a regular file is not replaced anyway, and says so
  }
  const std::uint64_t size = static_cast<std::uint64_t>(now.st_size);
  const char* const changed = "it changed on disk since it was read";
  if (record.whole() ? size != record.bytesRead : size != record.size) {
    return changed;
  }
  // A read that stopped early saw only a part: the rest is the same file only if the
  // file is the very one, untouched.
  if (!record.whole() && (static_cast<std::uint64_t>(now.st_ino) != record.inode ||
                          static_cast<std::uint64_t>(now.st_dev) != record.device ||
                          modifiedNs(now) != record.modifiedNs)) {
    return changed;
  }
  FileReadFailure failure;
  std::string reason;
  const int fd = openFileForReading(path, failure, reason);
  if (fd < 0) {
    return "it cannot be read to see whether it changed since it was read (" + reason + ")";
  }
  std::uint64_t hash = FILE_HASH_START;
  std::uint64_t hashed = 0;
  const bool read = hashRange(fd, 0, record.bytesRead, hash, hashed);
  ::close(fd);
  if (!read || hashed != record.bytesRead || hash != record.hash) {
    return changed;
  }
  return "";
}

// The stream's buffer: reads the descriptor a block at a time at the position the
// reader is at, and hashes each byte of the file once, in order, as it is first
// fetched (a part passed over by a seek forward is hashed when a later part is read).
class InputFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd_(fd), data_(BLOCK) { setg(data_.data(), data_.data(), data_.data()); }
  ~Buffer() override { ::close(fd_); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  int fd() const { return fd_; }
  std::uint64_t hashedUpTo() const { return hashedUpTo_; }
  std::uint64_t hash() const { return hash_; }
  bool failed() const { return failed_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) {
      return traits_type::to_int_type(*gptr());
    }
    const std::uint64_t at = blockAt_ + static_cast<std::uint64_t>(egptr() - eback());
    const ssize_t got = readAt(fd_, data_.data(), data_.size(), at);
    blockAt_ = at;
    if (got <= 0) {
      failed_ = failed_ || got < 0;
      setg(data_.data(), data_.data(), data_.data());
      return traits_type::eof();
    }
    setg(data_.data(), data_.data(), data_.data() + got);
    hashThrough(at, static_cast<std::uint64_t>(got));
    return traits_type::to_int_type(*gptr());
  }

  pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode) override {
    const std::uint64_t current = blockAt_ + static_cast<std::uint64_t>(gptr() - eback());
    std::int64_t base = 0;
    if (direction == std::ios_base::cur) {
      base = static_cast<std::int64_t>(current);
    } else if (direction == std::ios_base::end) {
      struct stat info;
      if (::fstat(fd_, &info) != 0) {
        return pos_type(off_type(-1));
      }
      base = static_cast<std::int64_t>(info.st_size);
    }
    const std::int64_t target = base + static_cast<std::int64_t>(offset);
    if (target < 0) {
      return pos_type(off_type(-1));
    }
    const std::uint64_t to = static_cast<std::uint64_t>(target);
    const std::uint64_t held = static_cast<std::uint64_t>(egptr() - eback());
    if (to >= blockAt_ && to <= blockAt_ + held) {
      setg(eback(), eback() + (to - blockAt_), egptr());
    } else {
      blockAt_ = to;
      setg(data_.data(), data_.data(), data_.data());
    }
    return pos_type(off_type(target));
  }

  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }

 private:
  void hashThrough(std::uint64_t at, std::uint64_t got) {
    if (at > hashedUpTo_ && !hashRange(fd_, hashedUpTo_, at - hashedUpTo_, hash_, hashedUpTo_)) {
      failed_ = true;
      return;
    }
    if (at > hashedUpTo_) {
      return;  // the file ended before: it was cut while read
    }
    const std::uint64_t end = at + got;
    if (end > hashedUpTo_) {
      const std::uint64_t skip = hashedUpTo_ - at;
      hash_ = fileHash(hash_, data_.data() + skip, static_cast<std::size_t>(end - hashedUpTo_));
      hashedUpTo_ = end;
    }
  }

  int fd_;
  std::vector<char> data_;
  std::uint64_t blockAt_ = 0;  // where in the file the block held starts
  std::uint64_t hashedUpTo_ = 0;
  std::uint64_t hash_ = FILE_HASH_START;
  bool failed_ = false;
};

InputFile::InputFile() : std::istream(nullptr) { setstate(std::ios_base::failbit); }

InputFile::InputFile(const std::string& path) : InputFile() { open(path); }

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& path) {
  close();
  const int fd = openFileForReading(path, failure_, reason_);
  if (fd < 0) {
    opened_ = failure_ == FileReadFailure::MISSING ? missingRecord() : FileReadRecord();
    setstate(std::ios_base::failbit);
    return false;
  }
  struct stat info;
  ::fstat(fd, &info);
  opened_ = recordOf(info);
  buffer_ = std::make_unique<Buffer>(fd);
  rdbuf(buffer_.get());  // clears the state
  return true;
}

void InputFile::close() {
  if (buffer_) {
    opened_ = record();
    rdbuf(nullptr);
    buffer_.reset();
  }
  setstate(std::ios_base::failbit);
}

bool InputFile::isOpen() const { return buffer_ != nullptr; }

std::uint64_t InputFile::fileSize() const { return opened_.size; }

FileReadRecord InputFile::record() const {
  FileReadRecord record = opened_;
  if (!buffer_) {
    return record;
  }
  if (!buffer_->failed()) {
    record.bytesRead = buffer_->hashedUpTo();
    record.hash = buffer_->hash();
  } else {
    record = FileReadRecord();  // a failed read saw nothing that can be relied on
  }
  return record;
}

}  // namespace korvCore
