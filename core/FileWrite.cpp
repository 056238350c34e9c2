#include "core/FileWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <sstream>

#include "core/FileRead.h"
#include "core/FileWriteCalls.h"
#include "standin/notify/korvNotify.h"

namespace korvCore {

namespace {

int systemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t systemWrite(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int systemFsync(int fd) { return ::fsync(fd); }
int systemClose(int fd) { return ::close(fd); }
int systemRename(const char* from, const char* to) { return ::rename(from, to); }
int systemUnlink(const char* path) { return ::unlink(path); }
int systemFchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int systemFchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int systemFlock(int fd, int operation) { return ::flock(fd, operation); }
int systemAccess(const char* path, int mode) { return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS); }

constexpr FileWriteCalls SYSTEM_CALLS = {systemOpen,   systemWrite,  systemFsync, systemClose, systemRename,
                                         systemUnlink, systemFchown, systemFchmod, systemFlock, systemAccess};
FileWriteCalls currentCalls = SYSTEM_CALLS;

// The temporary's mark: ".<name>.korv-tmp-<pid>-<n>".
const char* const TEMPORARY_MARK = ".korv-tmp-";
// "<pid>-<n>" at its longest: two numbers of up to 10 digits.
constexpr std::size_t LONGEST_NUMBERS = 21;
// "~" and a 64-bit hash in hexadecimal, in place of a long name's end.
constexpr std::size_t HASH_TEXT = 17;
constexpr int MAX_NAME_ATTEMPTS = 100;

std::atomic<unsigned> nextTemporary{0};

std::string errnoText(int code) { return std::strerror(code); }

std::string failure(const std::string& path, const std::string& reason) {
  return "cannot write \"" + path + "\": " + reason;
}

FileWriteResult failed(FileWriteFailure kind, const std::string& path, const std::string& reason) {
  FileWriteResult result;
  result.failure = kind;
  result.error = failure(path, reason);
  return result;
}

// A call retried while a signal interrupts it.
template <class Call>
auto uninterrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) {
    result = call();
  }
  return result;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Folder and name of the file that is really replaced (a link's target).
struct Target {
  std::string folder;  // "" for the working directory
  std::string name;
  std::string path;
};

Target splitPath(const std::string& path) {
  Target t;
  t.path = path;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    t.name = path;
  } else {
    t.folder = path.substr(0, slash == 0 ? 1 : slash);
    t.name = path.substr(slash + 1);
  }
  return t;
}

Target resolveTarget(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) {
      return splitPath(resolved);
    }
    // A link to nothing yet: its text names the file to make, relative to the link's folder.
    char text[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), text, sizeof(text) - 1);
    if (length > 0) {
      const std::string linked(text, static_cast<std::size_t>(length));
      const Target link = splitPath(path);
      if (linked[0] == '/' || link.folder.empty()) {
        return splitPath(linked);
      }
      return splitPath(link.folder + "/" + linked);
    }
  }
  return splitPath(path);
}

const char* folderOf(const Target& t) { return t.folder.empty() ? "." : t.folder.c_str(); }

std::string inFolder(const Target& t, const std::string& name) {
  if (t.folder.empty()) {
    return name;
  }
  return t.folder == "/" ? "/" + name : t.folder + "/" + name;
}

std::string hashText(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  static const char digits[] = "0123456789abcdef";
  std::string out = "~";
  for (int shift = 60; shift >= 0; shift -= 4) {
    out += digits[(hash >> shift) & 0x0F];
  }
  return out;
}

// What every temporary of the file is named with, before "<pid>-<n>". It depends on
// the name alone (and the folder's longest name), so that a later run finds what an
// earlier one left.
std::string temporaryStem(const Target& t) {
  long longest = ::pathconf(folderOf(t), _PC_NAME_MAX);
  if (longest <= 0) {
    longest = NAME_MAX;
  }
  const std::size_t limit = static_cast<std::size_t>(longest);
  const std::size_t mark = std::strlen(TEMPORARY_MARK);
  if (1 + t.name.size() + mark + LONGEST_NUMBERS <= limit) {
    return "." + t.name + TEMPORARY_MARK;
  }
  const std::size_t fixed = 1 + HASH_TEXT + mark + LONGEST_NUMBERS;
  std::size_t keep = limit > fixed ? limit - fixed : 0;
  keep = std::min(keep, t.name.size());
  // Not inside a UTF-8 character: back to the start of the one cut.
  while (keep > 0 && (static_cast<unsigned char>(t.name[keep]) & 0xC0) == 0x80) {
    --keep;
  }
  return "." + t.name.substr(0, keep) + hashText(t.name) + TEMPORARY_MARK;
}

// stem + "<digits>-<digits>".
bool isTemporaryName(const std::string& entry, const std::string& stem) {
  if (entry.size() <= stem.size() || entry.compare(0, stem.size(), stem) != 0) {
    return false;
  }
  int parts = 1;
  bool digit = false;
  for (std::size_t at = stem.size(); at < entry.size(); ++at) {
    const char c = entry[at];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '-' && digit && parts == 1) {
      ++parts;
      digit = false;
    } else {
      return false;
    }
  }
  return parts == 2 && digit;
}

// Takes the lock of a temporary at once, if nobody holds it.
bool lockNow(int fd) {
  const FileWriteCalls& calls = fileWriteCalls();
  return uninterrupted([&] { return calls.flock(fd, LOCK_EX | LOCK_NB); }) == 0;
}

// Removes the temporaries of this file that a writer left and nobody holds: those
// whose lock can be taken. A temporary in writing is locked by its writer.
void removeStaleTemporaries(const Target& t, const std::string& stem) {
  DIR* dir = ::opendir(folderOf(t));
  if (dir == nullptr) {
    return;
  }
  const FileWriteCalls& calls = fileWriteCalls();
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryName(entry->d_name, stem)) {
      continue;
    }
    const std::string candidate = inFolder(t, entry->d_name);
    struct stat named;
    if (::lstat(candidate.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) {
      continue;  // a link, a folder, a device of that name: not opened at all
    }
    // Never through a link, never blocking on a pipe (should one be put there now); a
    // file this process may not read may still be opened for writing, which a lock
    // needs as much.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = uninterrupted([&] { return calls.open(candidate.c_str(), O_RDONLY | flags, 0); });
    if (fd < 0 && errno == EACCES) {
      fd = uninterrupted([&] { return calls.open(candidate.c_str(), O_WRONLY | flags, 0); });
    }
    if (fd < 0) {
      continue;
    }
    struct stat held;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lockNow(fd) &&
        ::lstat(candidate.c_str(), &named) == 0 && sameFile(held, named)) {
      calls.unlink(candidate.c_str());
    }
    calls.close(fd);
  }
  ::closedir(dir);
}

std::string openReason(const Target& t, int code) {
  if (code == ENOENT) {
    return "the folder \"" + std::string(folderOf(t)) + "\" does not exist";
  }
  if (code == ENOTDIR) {
    return "\"" + t.folder + "\" is not a folder";
  }
  return errnoText(code);
}

// A temporary in writing: `fd` to write through, `lock` holding its lock until it is
// renamed (a descriptor of its own, as the other is closed, and checked, before).
struct Temporary {
  std::string path;
  int fd = -1;
  int lock = -1;
};

// Closes what is open of the temporary and removes it, when it was not put in place.
void discard(Temporary& temporary, bool remove) {
  const FileWriteCalls& calls = fileWriteCalls();
  if (temporary.fd >= 0) {
    calls.close(temporary.fd);
    temporary.fd = -1;
  }
  if (remove) {
    calls.unlink(temporary.path.c_str());
  }
  if (temporary.lock >= 0) {
    calls.close(temporary.lock);
    temporary.lock = -1;
  }
}

// A new temporary beside the target, open for writing and locked; false with reason
// set on failure.
bool createTemporary(const Target& t, const std::string& stem, mode_t mode, Temporary& temporary,
                     std::string& reason) {
  const FileWriteCalls& calls = fileWriteCalls();
  const std::string prefix = stem + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt) {
    temporary.path = inFolder(t, prefix + std::to_string(nextTemporary.fetch_add(1)));
    const char* name = temporary.path.c_str();
    const int fd = uninterrupted([&] { return calls.open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode); });
    if (fd < 0) {
      if (errno == EEXIST) {
        continue;  // taken (a file, a link: never followed): the next name
      }
      reason = openReason(t, errno);
      return false;
    }
    // Another writer's clean-up may have opened it as a left temporary before it was
    // locked here: then that one holds it, or has removed it. A file system without
    // locks (flock fails otherwise) keeps it unlocked, and there no clean-up takes it.
    const bool locked = lockNow(fd);
    const bool heldElsewhere = !locked && errno == EWOULDBLOCK;
    struct stat byDescriptor;
    struct stat byName;
    if (heldElsewhere || ::fstat(fd, &byDescriptor) != 0 || ::lstat(name, &byName) != 0 ||
        !sameFile(byDescriptor, byName)) {
      calls.close(fd);
      continue;
    }
    temporary.fd = fd;
    temporary.lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (temporary.lock < 0) {
      reason = errnoText(errno);
      discard(temporary, true);
      return false;
    }
    return true;
  }
  reason = "no temporary file name is free beside it";
  return false;
}

// The old file's owner and group, as far as this process may give them, and the bits
// that go with them: a set-user-id or set-group-id bit only with the owner or group
// it was set for. Done before the first byte is written.
mode_t keepOwner(int fd, const struct stat& old) {
  const FileWriteCalls& calls = fileWriteCalls();
  struct stat now;
  if (::fstat(fd, &now) != 0) {
    return old.st_mode & 0777;
  }
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    if (uninterrupted([&] { return calls.fchown(fd, old.st_uid, old.st_gid); }) != 0) {
      // Not the owner (only root gives files away); the group, where this process is in it.
      uninterrupted([&] { return calls.fchown(fd, static_cast<uid_t>(-1), old.st_gid); });
    }
    if (::fstat(fd, &now) != 0) {
      return old.st_mode & 0777;
    }
  }
  mode_t mode = old.st_mode & 07777;
  if (now.st_uid != old.st_uid) {
    mode &= ~static_cast<mode_t>(S_ISUID);
  }
  if (now.st_gid != old.st_gid) {
    mode &= ~static_cast<mode_t>(S_ISGID);
  }
  return mode;
}

bool writeAll(int fd, const char* data, std::size_t size, std::string& reason) {
  const FileWriteCalls& calls = fileWriteCalls();
  while (size > 0) {
    const ssize_t written = calls.write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      reason = errnoText(errno);
      return false;
    }
    if (written == 0) {
      reason = errnoText(ENOSPC);
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Renames the temporary over the target, again while a signal interrupts the call. A
// rename that was done before the signal came (a network file system may answer so)
// finds its temporary gone when it is tried again: the target holds the temporary then,
// and it is done.
bool renameOver(const Target& t, const Temporary& temporary, std::string& reason) {
  const FileWriteCalls& calls = fileWriteCalls();
  bool interrupted = false;
  while (calls.rename(temporary.path.c_str(), t.path.c_str()) != 0) {
    const int code = errno;
    if (code == EINTR) {
      interrupted = true;
      continue;
    }
    struct stat held;
    struct stat named;
    if (interrupted && code == ENOENT && ::fstat(temporary.lock, &held) == 0 &&
        ::lstat(t.path.c_str(), &named) == 0 && sameFile(held, named)) {
      return true;
    }
    reason = errnoText(code);
    return false;
  }
  return true;
}

// Syncs and closes the temporary, renames it over the target. The temporary is gone
// afterwards whatever happens.
bool finish(const Target& t, Temporary& temporary, const std::function<bool(std::string&)>& stillSo,
            std::string& reason) {
  const FileWriteCalls& calls = fileWriteCalls();
  bool ok = true;
  // A file system that cannot sync (EINVAL, EROFS: a pipe-like or special one) has
  // nothing more to flush.
  if (uninterrupted([&] { return calls.fsync(temporary.fd); }) != 0 && errno != EINVAL && errno != EROFS) {
    reason = errnoText(errno);
    ok = false;
  }
  // A close interrupted by a signal has closed the descriptor all the same (Linux), and
  // the contents were synced: not a failure, and never closed twice.
  const int closed = calls.close(temporary.fd);
  temporary.fd = -1;
  if (closed != 0 && errno != EINTR && ok) {
    reason = errnoText(errno);
    ok = false;
  }
  if (ok && !stillSo(reason)) {
    ok = false;
  }
  if (ok && !renameOver(t, temporary, reason)) {
    ok = false;
  }
  discard(temporary, !ok);
  if (!ok) {
    return false;
  }
  // The new name itself is made lasting with its folder.
  const int folder = ::open(folderOf(t), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

// Said once per file and run: a file with other names keeps them on the old contents.
std::string hardLinkNotice(const std::string& path, const struct stat& old) {
  if (old.st_nlink <= 1) {
    return "";
  }
  const std::string notice = "\"" + path + "\" has other names (hard links): they keep the old contents";
  static std::mutex toldMutex;
  static std::set<std::string> told;
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(toldMutex);
    first = told.insert(path).second;
  }
  if (first && korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN)) {
    korvNotify::notify(korvNotify::NOTIFY_WARN) << notice << std::endl;
  }
  return notice;
}

// Whether the file at path, of the status given, may not be written by this process:
// access(2) says so (its bits, its owner, an immutable file's EPERM), or it has no write
// bit at all. The last holds for a process that may write anything (root) too, as
// editors treat such a file: it was made read-only on purpose.
bool writeProtected(const std::string& path, const struct stat& info) {
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return true;
  }
  return fileWriteCalls().access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM);
}

// Gives the temporary the bits it is to have. A file system without permissions refuses
// fchmod (EPERM, ENOTSUP): its files have no bits to keep, and the file is written all
// the same. Any other failure (EIO) would leave the new file with bits the old one did
// not have (a private file open to others, a read-only one writable): the write fails.
bool giveBits(int fd, mode_t mode, std::string& reason) {
  const FileWriteCalls& calls = fileWriteCalls();
  if (uninterrupted([&] { return calls.fchmod(fd, mode); }) == 0 || errno == EPERM || errno == ENOTSUP) {
    return true;
  }
  reason = errnoText(errno);
  return false;
}

using Fill = std::function<bool(int fd, const std::string& temporary, std::string& reason)>;

// A record of the temporary as filled, to stand for the file once it is renamed.
FileReadRecord recordWritten(int fd) {
  FileReadRecord record;
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    return record;
  }
  std::uint64_t hash = FILE_HASH_START;
  std::uint64_t size = 0;
  char block[16384];
  for (;;) {
    const ssize_t got = ::pread(fd, block, sizeof block, static_cast<off_t>(size));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return record;  // not read back: no record, the next write asks nothing of it
    }
    if (got == 0) {
      break;
    }
    hash = fileHash(hash, block, static_cast<std::size_t>(got));
    size += static_cast<std::uint64_t>(got);
  }
  record.taken = true;
  record.present = true;
  record.device = static_cast<std::uint64_t>(info.st_dev);
  record.inode = static_cast<std::uint64_t>(info.st_ino);
  record.size = size;
  record.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  record.bytesRead = size;
  record.hash = hash;
  return record;
}

FileWriteResult writeWith(const std::string& path, const FileWriteOptions& options, const Fill& fill) {
  if (path.empty()) {
    FileWriteResult result;
    result.failure = FileWriteFailure::FAILED;
    result.error = "cannot write a file without a name";
    return result;
  }
  const std::string refusal = replaceRefusal(path);
  if (!refusal.empty()) {
    return failed(FileWriteFailure::NOT_REPLACEABLE, path, refusal);
  }
  const Target target = resolveTarget(path);
  if (target.name.empty()) {
    return failed(FileWriteFailure::FAILED, path, "it names a folder, not a file");
  }
  // Another run's file is not written over: asked first, and again right before the
  // rename, when the new contents are ready.
  const auto stillAsRead = [&](std::string& why) {
    why = options.readBefore != nullptr ? fileChangedSinceRead(target.path, *options.readBefore) : "";
    return why.empty();
  };
  std::string changed;
  if (!stillAsRead(changed)) {
    return failed(FileWriteFailure::CHANGED_ON_DISK, path, changed);
  }
  struct stat old;
  const bool exists = ::stat(target.path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (exists && !options.replaceWriteProtected && writeProtected(target.path, old)) {
    return failed(FileWriteFailure::WRITE_PROTECTED, path, "it is write-protected");
  }
  const std::string stem = temporaryStem(target);
  removeStaleTemporaries(target, stem);
  Temporary temporary;
  std::string reason;
  // A new file's bits are the umask's; an old file's are given before anything is
  // written, the temporary private until then.
  if (!createTemporary(target, stem, exists ? 0600 : 0666, temporary, reason)) {
    return failed(FileWriteFailure::FAILED, path, reason);
  }
  mode_t mode = 0;
  // Written by this process first, also where the old file is read-only (replaced after
  // the person was asked): the owner's write bit comes off at the end.
  if (exists) {
    mode = keepOwner(temporary.fd, old);
    if (!giveBits(temporary.fd, mode | S_IWUSR, reason)) {
      discard(temporary, true);
      return failed(FileWriteFailure::FAILED, path, reason);
    }
  }
  if (!fill(temporary.fd, temporary.path, reason) ||
      (exists && (mode & S_IWUSR) == 0 && !giveBits(temporary.fd, mode, reason))) {
    discard(temporary, true);
    return failed(FileWriteFailure::FAILED, path, reason);
  }
  const FileReadRecord written = recordWritten(temporary.fd);
  bool changedMeanwhile = false;
  const auto stillSo = [&](std::string& why) {
    changedMeanwhile = !stillAsRead(why);
    return !changedMeanwhile;
  };
  if (!finish(target, temporary, stillSo, reason)) {
    return failed(changedMeanwhile ? FileWriteFailure::CHANGED_ON_DISK : FileWriteFailure::FAILED, path, reason);
  }
  FileWriteResult result;
  result.record = written;
  if (exists) {
    result.notice = hardLinkNotice(path, old);
  }
  return result;
}

bool asBool(const FileWriteResult& result, std::string& error) {
  error = result.error;
  return result.written();
}

}  // namespace

FileWriteCalls& fileWriteCalls() { return currentCalls; }

const FileWriteCalls& systemFileWriteCalls() { return SYSTEM_CALLS; }

std::string replaceRefusal(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    return "";
  }
  if (S_ISDIR(info.st_mode)) {
    return "it is a folder, not a file";
  }
  if (!S_ISREG(info.st_mode)) {
    return "it is not a regular file";
  }
  return "";
}

bool isWriteProtected(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && writeProtected(path, info);
}

FileWriteResult writeFileWhole(const std::string& path, const std::string& contents, const FileWriteOptions& options) {
  return writeWith(path, options, [&contents](int fd, const std::string&, std::string& reason) {
    return writeAll(fd, contents.data(), contents.size(), reason);
  });
}

bool writeFileWhole(const std::string& path, const std::string& contents, std::string& error) {
  return asBool(writeFileWhole(path, contents, FileWriteOptions()), error);
}

FileWriteResult writeFileWhole(const std::string& path, const std::function<void(std::ostream&)>& write,
                               const FileWriteOptions& options) {
  std::ostringstream text;
  write(text);
  if (!text) {
    return failed(FileWriteFailure::FAILED, path, "its contents could not be made");
  }
  return writeFileWhole(path, text.str(), options);
}

bool writeFileWhole(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& error) {
  return asBool(writeFileWhole(path, write, FileWriteOptions()), error);
}

FileWriteResult writeFileWholeVia(const std::string& path,
                                  const std::function<bool(const std::string& temporary)>& write,
                                  const FileWriteOptions& options) {
  return writeWith(path, options, [&write](int fd, const std::string& temporary, std::string& reason) {
    if (!write(temporary)) {
      reason = "the writer failed";
      return false;
    }
    // The writer wrote through a file of its own: the bytes are flushed through this
    // descriptor of the same file (it was not removed or replaced by anything else).
    struct stat byName;
    struct stat byDescriptor;
    if (::lstat(temporary.c_str(), &byName) != 0 || ::fstat(fd, &byDescriptor) != 0 ||
        !sameFile(byName, byDescriptor)) {
      reason = "the writer did not leave the file it was given";
      return false;
    }
    return true;
  });
}

bool writeFileWholeVia(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                       std::string& error) {
  return asBool(writeFileWholeVia(path, write, FileWriteOptions()), error);
}

KeptOrBeside writeFileWholeOrBeside(const std::string& path, const std::string& contents,
                                    const FileReadRecord& readBefore) {
  KeptOrBeside done;
  FileWriteOptions options;
  options.readBefore = &readBefore;
  done.result = writeFileWhole(path, contents, options);
  if (done.result.failure != FileWriteFailure::CHANGED_ON_DISK) {
    return done;
  }
  done.beside = path + ".this-run-" + std::to_string(::getpid());
  done.result = writeFileWhole(done.beside, contents, FileWriteOptions());
  if (done.result.written()) {
    done.result.notice = "\"" + path + "\" was changed by another run since this one read it: it is kept, and this "
                         "run's contents are written beside it, to \"" + done.beside + "\"";
  }
  return done;
}

bool lockIfFree(int fd) { return lockNow(fd); }

}  // namespace korvCore
