#include "core/FileWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace korvCore {

namespace {

const char* const TEMPORARY_MARK = ".tmp-";
constexpr int MAX_NAME_ATTEMPTS = 100;

std::atomic<unsigned> nextTemporary{0};

std::string errnoText(int code) { return std::strerror(code); }

std::string failure(const std::string& path, const std::string& reason) {
  return "cannot write \"" + path + "\": " + reason;
}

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

std::string inFolder(const Target& t, const std::string& name) {
  if (t.folder.empty()) {
    return name;
  }
  return t.folder == "/" ? "/" + name : t.folder + "/" + name;
}

// "<name>.tmp-<pid>" or "<name>.tmp-<pid>-<n>": the pid, else -1.
long temporaryOwner(const std::string& entry, const std::string& name) {
  const std::string prefix = name + TEMPORARY_MARK;
  if (entry.compare(0, prefix.size(), prefix) != 0) {
    return -1;
  }
  std::size_t at = prefix.size();
  long pid = 0;
  std::size_t digits = 0;
  while (at < entry.size() && entry[at] >= '0' && entry[at] <= '9' && digits < 10) {
    pid = pid * 10 + (entry[at] - '0');
    ++at;
    ++digits;
  }
  if (digits == 0 || pid <= 0) {
    return -1;
  }
  if (at < entry.size()) {
    if (entry[at] != '-' || at + 1 == entry.size()) {
      return -1;
    }
    for (++at; at < entry.size(); ++at) {
      if (entry[at] < '0' || entry[at] > '9') {
        return -1;
      }
    }
  }
  return pid;
}

// Removes the temporaries of this file left by processes that no longer run.
void removeStaleTemporaries(const Target& t) {
  DIR* dir = ::opendir(t.folder.empty() ? "." : t.folder.c_str());
  if (dir == nullptr) {
    return;
  }
  const long self = static_cast<long>(::getpid());
  while (const dirent* entry = ::readdir(dir)) {
    const long pid = temporaryOwner(entry->d_name, t.name);
    if (pid <= 0 || pid == self) {
      continue;
    }
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      const std::string stale = inFolder(t, entry->d_name);
      struct stat info;
      if (::lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::unlink(stale.c_str());
      }
    }
  }
  ::closedir(dir);
}

std::string openReason(const Target& t, int code) {
  if (code == ENOENT) {
    return "the folder \"" + (t.folder.empty() ? std::string(".") : t.folder) + "\" does not exist";
  }
  if (code == ENOTDIR) {
    return "\"" + t.folder + "\" is not a folder";
  }
  return errnoText(code);
}

// A new temporary beside the target, open for writing; -1 with reason set on failure.
int createTemporary(const Target& t, std::string& temporary, std::string& reason) {
  const std::string stem = t.name + TEMPORARY_MARK + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt) {
    temporary = inFolder(t, stem + std::to_string(nextTemporary.fetch_add(1)));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      return fd;
    }
    if (errno != EEXIST) {
      reason = openReason(t, errno);
      return -1;
    }
  }
  reason = "no temporary file name is free beside it";
  return -1;
}

bool writeAll(int fd, const char* data, std::size_t size, std::string& reason) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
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

// Gives the temporary the old file's permission bits, syncs and closes it, renames it
// over the target. The temporary is gone afterwards whatever happens.
bool finish(const Target& t, const std::string& temporary, int fd, std::string& reason) {
  bool ok = true;
  struct stat old;
  if (::stat(t.path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd, old.st_mode & 07777);
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    reason = errnoText(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    reason = errnoText(errno);
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), t.path.c_str()) != 0) {
    reason = errnoText(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The new name itself is made lasting with its folder.
  const int folder = ::open(t.folder.empty() ? "." : t.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

bool writeWith(const std::string& path, const std::function<bool(int fd, const std::string& temporary, std::string& reason)>& fill,
               std::string& error) {
  if (path.empty()) {
    error = "cannot write a file without a name";
    return false;
  }
  const std::string refusal = replaceRefusal(path);
  if (!refusal.empty()) {
    error = failure(path, refusal);
    return false;
  }
  const Target target = resolveTarget(path);
  if (target.name.empty()) {
    error = failure(path, "it names a folder, not a file");
    return false;
  }
  removeStaleTemporaries(target);
  std::string temporary;
  std::string reason;
  const int fd = createTemporary(target, temporary, reason);
  if (fd < 0) {
    error = failure(path, reason);
    return false;
  }
  if (!fill(fd, temporary, reason)) {
    ::close(fd);
    ::unlink(temporary.c_str());
    error = failure(path, reason);
    return false;
  }
  if (!finish(target, temporary, fd, reason)) {
    error = failure(path, reason);
    return false;
  }
  error.clear();
  return true;
}

}  // namespace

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

bool writeFileWhole(const std::string& path, const std::string& contents, std::string& error) {
  return writeWith(
      path,
      [&contents](int fd, const std::string&, std::string& reason) {
        return writeAll(fd, contents.data(), contents.size(), reason);
      },
      error);
}

bool writeFileWhole(const std::string& path, const std::function<void(std::ostream&)>& write, std::string& error) {
  std::ostringstream text;
  write(text);
  if (!text) {
    error = failure(path, "its contents could not be made");
    return false;
  }
  return writeFileWhole(path, text.str(), error);
}

bool writeFileWholeVia(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                       std::string& error) {
  return writeWith(
      path,
      [&write](int fd, const std::string& temporary, std::string& reason) {
        if (!write(temporary)) {
          reason = "the writer failed";
          return false;
        }
        // The writer wrote through a file of its own: the bytes are flushed through this
        // descriptor of the same file (it was not removed or replaced by anything else).
        struct stat byName;
        struct stat byDescriptor;
        if (::stat(temporary.c_str(), &byName) != 0 || ::fstat(fd, &byDescriptor) != 0 ||
            byName.st_ino != byDescriptor.st_ino || byName.st_dev != byDescriptor.st_dev) {
          reason = "the writer did not leave the file it was given";
          return false;
        }
        return true;
      },
      error);
}

}  // namespace korvCore
