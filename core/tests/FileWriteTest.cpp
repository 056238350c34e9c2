#include "core/FileWrite.h"
#include "core/FileWriteCalls.h"
#include "core/String.h"
#include "core/tests/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>

#include "standin/notify/korvNotify.h"

// Named: the tests of a program are compiled together in batches.
namespace fileWriteTest {
namespace {

using korvCore::FileWriteFailure;
using korvCore::FileWriteOptions;

// The writer's system calls with some replaced for one test: put back at its end.
class ReplacedCalls {
public:
  ReplacedCalls() : saved_(korvCore::fileWriteCalls()) {}
  ~ReplacedCalls() { korvCore::fileWriteCalls() = saved_; }
  ReplacedCalls(const ReplacedCalls&) = delete;
  ReplacedCalls& operator=(const ReplacedCalls&) = delete;
  korvCore::FileWriteCalls* operator->() { return &korvCore::fileWriteCalls(); }

private:
  korvCore::FileWriteCalls saved_;
};

const korvCore::FileWriteCalls& real() { return korvCore::systemFileWriteCalls(); }

// What the replaced calls saw and are to do; reset by the fixture.
struct Seen {
  std::vector<std::string> created;  // paths opened with O_CREAT
  int createdFd = -1;                // the last of them's descriptor
  int writes = 0;
  mode_t modeAtCreation = 0;
  mode_t modeAtFirstWrite = 0;
  bool lockedAtFirstWrite = false;
  uid_t ownerAtFirstWrite = 0;
  gid_t groupAtFirstWrite = 0;
  int failWith = 0;  // errno of the failing call
  int interruptions = 0;  // the calls that were given EINTR, one bit each
  int interruptedTimes[8] = {};  // how often each was
  std::vector<std::string> opened;  // every path opened
};
Seen seen;

int recordingOpen(const char* path, int flags, mode_t mode) {
  seen.opened.push_back(path);
  const int fd = real().open(path, flags, mode);
  if (fd >= 0 && (flags & O_CREAT) != 0) {
    seen.created.push_back(path);
    seen.createdFd = fd;
    struct stat info;
    if (::fstat(fd, &info) == 0) {
      seen.modeAtCreation = info.st_mode & 07777;
    }
  }
  return fd;
}

// Whether another open of the file finds it locked.
bool heldLocked(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

class FileWrite : public testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/korv-filewrite-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    seen = Seen();
  }
  void TearDown() override {
    const std::string command = "chmod -R u+rwx '" + dir_ + "'; rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void put(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir_.c_str());
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") {
        names.push_back(name);
      }
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  // The number n of the temporary that the next write of this process takes at the
  // earliest: one more than the last one a write took.
  long nextTemporaryNumber() {
    ReplacedCalls calls;
    calls->open = recordingOpen;
    std::string error;
    EXPECT_TRUE(korvCore::writeFileWhole(path("probe"), "probe", error)) << error;
    ::unlink(path("probe").c_str());
    if (seen.created.empty()) {
      ADD_FAILURE() << "no temporary was created";
      return 0;
    }
    const std::string& name = seen.created.back();
    return std::stol(name.substr(name.rfind('-') + 1)) + 1;
  }
  std::string temporaryName(const std::string& file, long n) const {
    return "." + file + ".korv-tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
  }

  std::string dir_;
};

TEST_F(FileWrite, ReplacesTheFileAndKeepsItsPermissions) {
  const std::string file = path("zones.xml");
  put(file, "old contents that are longer than the new ones");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  std::string error = "stale";
  ASSERT_TRUE(korvCore::writeFileWhole(file, "new", error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(read(file), "new");
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), std::vector<std::string>{"zones.xml"});  // no temporary left

  // Through a stream, and a new file.
  ASSERT_TRUE(korvCore::writeFileWhole(path("new.gog"), [](std::ostream& out) { out << "start\nend\n"; }, error));
  EXPECT_EQ(read(path("new.gog")), "start\nend\n");
  // An empty file is a file too.
  ASSERT_TRUE(korvCore::writeFileWhole(file, "", error));
  EXPECT_EQ(read(file), "");
  // The form that tells the kind.
  const korvCore::FileWriteResult result = korvCore::writeFileWhole(file, "again", FileWriteOptions());
  EXPECT_TRUE(result.written());
  EXPECT_EQ(result.failure, FileWriteFailure::NONE);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.notice, "");
  EXPECT_EQ(read(file), "again");
}

TEST_F(FileWrite, ALinkStaysALink) {
  const std::string real = path("real.cfg");
  put(real, "old");
  ASSERT_EQ(::symlink("real.cfg", path("link.cfg").c_str()), 0);
  std::string error;
  ASSERT_TRUE(korvCore::writeFileWhole(path("link.cfg"), "new", error)) << error;
  struct stat info;
  ASSERT_EQ(::lstat(path("link.cfg").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(read(real), "new");
}

// What may not be replaced, and folders that cannot take the file: each fails with the
// file named, the reason and its kind, and leaves what was there.
TEST_F(FileWrite, RefusalsNameTheFileAndTheReason) {
  ASSERT_EQ(::mkdir(path("folder").c_str(), 0755), 0);
  put(path("folder/inside"), "kept");
  put(path("plain"), "kept");
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
  struct Case {
    std::string target;
    const char* reason;
    FileWriteFailure kind;
  };
  const Case cases[] = {
      {path("folder"), "it is a folder, not a file", FileWriteFailure::NOT_REPLACEABLE},
      {path("pipe"), "it is not a regular file", FileWriteFailure::NOT_REPLACEABLE},
      {path("missing/file.xml"), "does not exist", FileWriteFailure::FAILED},
      {path("plain/file.xml"), "is not a folder", FileWriteFailure::FAILED},
      {path("folder/"), "folder", FileWriteFailure::NOT_REPLACEABLE},
      {path("missing/"), "it names a folder, not a file", FileWriteFailure::FAILED},
      {"", "without a name", FileWriteFailure::FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::string error;
    EXPECT_FALSE(korvCore::writeFileWhole(c.target, "new", error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    if (!c.target.empty()) {
      EXPECT_NE(error.find("\"" + c.target + "\""), std::string::npos) << error;
    }
    const korvCore::FileWriteResult result = korvCore::writeFileWhole(c.target, "new", FileWriteOptions());
    EXPECT_EQ(result.failure, c.kind);
    EXPECT_EQ(result.error, error);
  }
  EXPECT_EQ(read(path("folder/inside")), "kept");
  EXPECT_EQ(read(path("plain")), "kept");
  struct stat info;
  ASSERT_EQ(::lstat(path("pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is still a pipe";
  EXPECT_EQ(sorted(entries()), sorted({"folder", "pipe", "plain"}));
  EXPECT_EQ(korvCore::replaceRefusal(path("plain")), "");
  EXPECT_EQ(korvCore::replaceRefusal(path("nothing")), "");
  EXPECT_EQ(korvCore::replaceRefusal(path("folder")), "it is a folder, not a file");
  EXPECT_EQ(korvCore::replaceRefusal(path("pipe")), "it is not a regular file");
}

// A write that fails half way (a file-size limit: the disk is full for this process)
// leaves the old file whole and no temporary behind. Run in a child: the limit and the
// ignored SIGXFSZ are its own.
TEST_F(FileWrite, AFailedWriteKeepsTheOldFile) {
  const std::string file = path("overlay.gog");
  const std::string old(3000, 'o');
  put(file, old);
  const int status = korvTest::exitStatusUnderFileSizeLimit(4096, [&] {
    std::string error;
    const bool written = korvCore::writeFileWhole(file, std::string(10000, 'n'), error);
    const bool named = error.find("\"" + file + "\": ") != std::string::npos &&
                       error.find(std::strerror(EFBIG)) != std::string::npos;
    return written ? 1 : named ? 0 : 2;
  });
  EXPECT_EQ(status, 0) << korvTest::describeExit(status)
                       << " 1: the write was reported done; 2: the error did not name the file and reason";
  EXPECT_EQ(read(file), old);
  EXPECT_EQ(entries(), std::vector<std::string>{"overlay.gog"});
}

TEST_F(FileWrite, AReadOnlyFolderKeepsTheOldFileUnprivileged) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not hold for root";
  }
  const std::string file = path("settings.prefs");
  put(file, "old");
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  std::string error;
  EXPECT_FALSE(korvCore::writeFileWhole(file, "new", error));
  ::chmod(dir_.c_str(), 0755);
  EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
  EXPECT_EQ(read(file), "old");
}

// The sync, the close, the rename, a write of the temporary or the giving of its bits
// fails: the write fails with the reason, the old file stays and no temporary is left.
int failingFsync(int fd) {
  if (fd == seen.createdFd) {
    errno = seen.failWith;
    return -1;
  }
  return real().fsync(fd);
}
int failingClose(int fd) {
  const int result = real().close(fd);
  if (fd == seen.createdFd) {
    seen.createdFd = -1;  // closed all the same, as Linux does
    errno = seen.failWith;
    return -1;
  }
  return result;
}
int failingRename(const char*, const char*) {
  errno = seen.failWith;
  return -1;
}
ssize_t failingWrite(int, const void*, std::size_t) {
  errno = seen.failWith;
  return -1;
}
int failingFchmod(int, mode_t) {
  errno = seen.failWith;
  return -1;
}

TEST_F(FileWrite, AFailedSyncCloseOrRenameKeepsTheOldFile) {
  const std::string file = path("session.csv");
  struct Case {
    const char* call;
    void (*replace)(korvCore::FileWriteCalls&);
    int code;
  };
  const Case cases[] = {
      {"fsync", [](korvCore::FileWriteCalls& c) { c.fsync = failingFsync; }, EIO},
      {"close", [](korvCore::FileWriteCalls& c) { c.close = failingClose; }, EIO},
      {"close", [](korvCore::FileWriteCalls& c) { c.close = failingClose; }, ENOSPC},
      {"rename", [](korvCore::FileWriteCalls& c) { c.rename = failingRename; }, EIO},
      {"write", [](korvCore::FileWriteCalls& c) { c.write = failingWrite; }, EIO},
      // The new file would have other bits than the old one (0600 for 0644).
      {"fchmod", [](korvCore::FileWriteCalls& c) { c.fchmod = failingFchmod; }, EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + ": " + std::strerror(c.code));
    put(file, "old");
    seen = Seen();
    seen.failWith = c.code;
    std::string error;
    {
      ReplacedCalls calls;
      calls->open = recordingOpen;
      c.replace(korvCore::fileWriteCalls());
      EXPECT_FALSE(korvCore::writeFileWhole(file, "new contents", error));
    }
    EXPECT_EQ(error, "cannot write \"" + file + "\": " + std::strerror(c.code));
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"session.csv"}) << "no temporary is left";
    // The same through a writer of its own.
    {
      ReplacedCalls calls;
      calls->open = recordingOpen;
      c.replace(korvCore::fileWriteCalls());
      const bool written = korvCore::writeFileWholeVia(
          file, [](const std::string& temporary) { return static_cast<bool>(std::ofstream(temporary) << "new"); },
          error);
      if (std::string(c.call) != "write") {  // this writer does not write through the writer's calls
        EXPECT_FALSE(written);
        EXPECT_EQ(error, "cannot write \"" + file + "\": " + std::strerror(c.code));
      }
    }
    EXPECT_EQ(read(file), std::string(c.call) == "write" ? "new" : "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"session.csv"}) << "no temporary is left";
  }

  // A file system without permissions refuses fchmod: its files have no bits to keep,
  // and the file is written.
  for (const int code : {EPERM, ENOTSUP}) {
    SCOPED_TRACE(std::string("fchmod: ") + std::strerror(code));
    put(file, "old");
    seen = Seen();
    seen.failWith = code;
    ReplacedCalls calls;
    calls->fchmod = failingFchmod;
    std::string error;
    EXPECT_TRUE(korvCore::writeFileWhole(file, "new contents", error)) << error;
    EXPECT_EQ(read(file), "new contents");
    EXPECT_EQ(entries(), std::vector<std::string>{"session.csv"});
  }
}

// Writes of 1 to 3 bytes at a time, and a signal that interrupts each call three times
// in a row: the file holds exactly the contents.
constexpr int INTERRUPTIONS_IN_A_ROW = 3;
ssize_t shortWrite(int fd, const void* data, std::size_t size) {
  if (++seen.writes == 1 && !seen.created.empty()) {
    seen.lockedAtFirstWrite = heldLocked(seen.created.back());
  }
  if (seen.writes >= 2 && seen.writes < 2 + INTERRUPTIONS_IN_A_ROW) {
    errno = EINTR;
    return -1;
  }
  const std::size_t most = 1 + static_cast<std::size_t>(seen.writes % 3);
  return real().write(fd, data, std::min(size, most));
}
// The call numbered `which` (a bit of Seen::interruptions) interrupted the first times.
template <class Call, class... Args>
auto interruptedFirst(int which, Call call, Args... args) {
  int& times = seen.interruptedTimes[which];
  if (times < INTERRUPTIONS_IN_A_ROW) {
    ++times;
    seen.interruptions |= 1 << which;
    errno = EINTR;
    return static_cast<decltype(call(args...))>(-1);
  }
  return call(args...);
}
int interruptedOpen(const char* path, int flags, mode_t mode) {
  return interruptedFirst(0, recordingOpen, path, flags, mode);
}
int interruptedFsync(int fd) { return interruptedFirst(1, real().fsync, fd); }
int interruptedFlock(int fd, int operation) { return interruptedFirst(2, real().flock, fd, operation); }
int interruptedFchown(int fd, uid_t owner, gid_t group) { return interruptedFirst(3, real().fchown, fd, owner, group); }
int interruptedFchmod(int fd, mode_t mode) { return interruptedFirst(4, real().fchmod, fd, mode); }
int interruptedRename(const char* from, const char* to) { return interruptedFirst(6, real().rename, from, to); }
// A rename done before the signal came, which says EINTR all the same.
int renamedThenInterrupted(const char* from, const char* to) {
  const int result = real().rename(from, to);
  if (seen.interruptedTimes[6]++ == 0 && result == 0) {
    errno = EINTR;
    return -1;
  }
  return result;
}
// A close interrupted after it closed the descriptor (what Linux does).
int interruptedClose(int fd) {
  const int result = real().close(fd);
  if ((seen.interruptions & 32) == 0 && result == 0) {
    seen.interruptions |= 32;
    ++seen.interruptedTimes[5];
    errno = EINTR;
    return -1;
  }
  return result;
}

TEST_F(FileWrite, ShortWritesAndInterruptedCallsWriteEverything) {
  const std::string file = path("track.txt");
  put(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  std::string contents;
  for (int i = 0; i < 500; ++i) {
    contents += "line " + std::to_string(i) + "\n";
  }
  std::string error;
  {
    ReplacedCalls calls;
    calls->write = shortWrite;
    calls->open = interruptedOpen;
    calls->fsync = interruptedFsync;
    calls->close = interruptedClose;
    calls->flock = interruptedFlock;
    calls->fchown = interruptedFchown;
    calls->fchmod = interruptedFchmod;
    calls->rename = interruptedRename;
    ASSERT_TRUE(korvCore::writeFileWhole(file, contents, error)) << error;
  }
  EXPECT_EQ(read(file), contents);
  EXPECT_GT(seen.writes, 300) << "short writes were asked for";
  EXPECT_EQ(seen.interruptions, 1 | 2 | 4 | 16 | 32 | 64) << "each call was interrupted";
  EXPECT_TRUE(seen.lockedAtFirstWrite) << "the temporary is locked while it is written";
  EXPECT_EQ(entries(), std::vector<std::string>{"track.txt"});
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // A rename that was done, though the call says it was interrupted: its second try
  // finds no temporary, and the file is the new one.
  seen = Seen();
  {
    ReplacedCalls calls;
    calls->rename = renamedThenInterrupted;
    ASSERT_TRUE(korvCore::writeFileWhole(file, "renamed", error)) << error;
  }
  EXPECT_EQ(seen.interruptedTimes[6], 2);
  EXPECT_EQ(read(file), "renamed");
  EXPECT_EQ(entries(), std::vector<std::string>{"track.txt"});
}

// Links planted at the names of the next temporaries (a process's id is no secret)
// are never followed: not to a file that is there, not to one that is not there yet.
// Files planted at those names are not taken either: the writer goes on to a free
// name, and the write succeeds.
TEST_F(FileWrite, NamesTakenByLinksOrFilesArePassedOver) {
  const std::string file = path("overlay.gog");
  put(file, "old");
  put(path("victim"), "the victim's");
  const long next = nextTemporaryNumber();
  std::vector<std::string> planted;
  for (long n = next; n < next + 30; ++n) {
    const std::string name = temporaryName("overlay.gog", n);
    switch (n % 3) {
      case 0:
        ASSERT_EQ(::symlink("victim", path(name).c_str()), 0);
        break;
      case 1:
        ASSERT_EQ(::symlink("made-through-a-link", path(name).c_str()), 0);
        break;
      default:
        put(path(name), "planted");
        break;
    }
    planted.push_back(name);
  }
  // The planted files are held locked by this test, as running writers hold theirs:
  // no clean-up takes them for left temporaries.
  std::vector<int> locks;
  for (const std::string& name : planted) {
    const int fd = ::open(path(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
      locks.push_back(fd);
    }
  }
  std::string error;
  EXPECT_TRUE(korvCore::writeFileWhole(file, "new", error)) << error;
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(read(path("victim")), "the victim's");
  EXPECT_NE(::access(path("made-through-a-link").c_str(), F_OK), 0) << "a link's target was made";
  for (const std::string& name : planted) {
    SCOPED_TRACE(name);
    struct stat info;
    ASSERT_EQ(::lstat(path(name).c_str(), &info), 0) << "a planted name is gone";
    if (S_ISREG(info.st_mode)) {
      EXPECT_EQ(read(path(name)), "planted");
    }
  }
  std::vector<std::string> expected = planted;
  expected.insert(expected.end(), {"overlay.gog", "victim"});
  EXPECT_EQ(entries(), sorted(expected));
  for (const int fd : locks) {
    ::close(fd);
  }
}

// A temporary left by a killed writer (no process holds its lock) is removed by the next
// write of that file. One that a running writer holds locked, here a child process,
// stays; so does every file that only looks like a temporary: a person's dated copy,
// another program's temporary, the old form of the name, a link, a folder, a pipe. What
// is not a regular file is not even opened (a pipe or a device may do something when
// opened).
TEST_F(FileWrite, OnlyLeftTemporariesOfTheFileAreRemoved) {
  const std::string file = path("scenario.json");
  put(path("victim"), "the victim's");
  const std::vector<std::string> left = {".scenario.json.korv-tmp-4194304-3", ".scenario.json.korv-tmp-1-0"};
  const std::string held = ".scenario.json.korv-tmp-1-1";
  const std::vector<std::string> alike = {
      "scenario.json.tmp-20261228",       "scenario.json.tmp-99999-3",    "scenario.json.tmp-4194304",
      "scenario.json.tmp-1-0",
      ".scenario.json.korv-tmp-12",       ".scenario.json.korv-tmp-5-",   ".scenario.json.korv-tmp-5-1x",
      ".scenario.json.korv-tmp--5-1",     ".scenario.json.korv-tmp-5-1-2", ".other.json.korv-tmp-5-0",
      "scenario.json.korv-tmp-5-0",       ".scenario.json.korv-tmp-5-0.bak"};
  for (const std::string& name : left) {
    put(path(name), "cut");
  }
  for (const std::string& name : alike) {
    put(path(name), "a person's");
  }
  ASSERT_EQ(::symlink("victim", path(".scenario.json.korv-tmp-7-7").c_str()), 0);
  ASSERT_EQ(::mkdir(path(".scenario.json.korv-tmp-8-8").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(path(".scenario.json.korv-tmp-9-9").c_str(), 0644), 0);
  put(path(held), "being written");

  // A writer that runs: a child holding the temporary's lock until told to end.
  int ready[2];
  int end[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(end), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::close(end[1]);
    const int fd = ::open(path(held).c_str(), O_RDWR | O_CLOEXEC);
    const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) {
      std::_Exit(1);
    }
    char done;
    const ssize_t got = ::read(end[0], &done, 1);
    std::_Exit(got >= 0 ? 0 : 1);
  }
  ::close(ready[1]);
  ::close(end[0]);
  char ok = 'n';
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y') << "the child holds the temporary";

  std::string error;
  {
    ReplacedCalls calls;
    calls->open = recordingOpen;
    ASSERT_TRUE(korvCore::writeFileWhole(file, "{}", error)) << error;
  }
  for (const char* notAFile : {".scenario.json.korv-tmp-7-7", ".scenario.json.korv-tmp-8-8",
                               ".scenario.json.korv-tmp-9-9"}) {
    EXPECT_EQ(std::count(seen.opened.begin(), seen.opened.end(), path(notAFile)), 0) << notAFile << " was opened";
  }
  std::vector<std::string> expected = alike;
  expected.insert(expected.end(), {"scenario.json", "victim", ".scenario.json.korv-tmp-7-7",
                                   ".scenario.json.korv-tmp-8-8", ".scenario.json.korv-tmp-9-9", held});
  EXPECT_EQ(entries(), sorted(expected));
  EXPECT_EQ(read(path(held)), "being written");
  EXPECT_EQ(read(path("victim")), "the victim's");
  for (const std::string& name : alike) {
    EXPECT_EQ(read(path(name)), "a person's") << name;
  }

  // The writer ends (killed: its lock goes with it): its temporary is left now, and
  // the next write takes it away.
  ::close(end[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  ASSERT_TRUE(korvCore::writeFileWhole(file, "{ }", error)) << error;
  expected.pop_back();
  EXPECT_EQ(entries(), sorted(expected));
}

// Another writer's clean-up may open a temporary between its creation and its lock, and
// take its lock first: that writer removes it as a left one. The writer that made it
// does not write into it, but goes on to the next name.
int cleanUpHolds = -1;  // the descriptor through which the "clean-up" holds the first temporary
std::string heldByCleanUp;
int createdAndTakenByACleanUp(const char* path, int flags, mode_t mode) {
  const int fd = recordingOpen(path, flags, mode);
  if (fd >= 0 && (flags & O_CREAT) != 0 && heldByCleanUp.empty()) {
    heldByCleanUp = path;
    cleanUpHolds = real().open(path, O_RDONLY | O_CLOEXEC, 0);
    if (cleanUpHolds < 0 || real().flock(cleanUpHolds, LOCK_EX | LOCK_NB) != 0) {
      ADD_FAILURE() << "the clean-up could not take the temporary";
    }
  }
  return fd;
}
// The clean-up, holding the lock, sees the same file at the name and removes it.
ssize_t writeWhileTheCleanUpRemoves(int fd, const void* data, std::size_t size) {
  if (cleanUpHolds >= 0) {
    real().unlink(heldByCleanUp.c_str());
    real().close(cleanUpHolds);
    cleanUpHolds = -1;
  }
  return real().write(fd, data, size);
}

TEST_F(FileWrite, ATemporaryAnotherCleanUpTookIsPassedOver) {
  const std::string file = path("zones.alert");
  put(file, "old");
  heldByCleanUp.clear();
  cleanUpHolds = -1;
  std::string error;
  {
    ReplacedCalls calls;
    calls->open = createdAndTakenByACleanUp;
    calls->write = writeWhileTheCleanUpRemoves;
    EXPECT_TRUE(korvCore::writeFileWhole(file, "new", error)) << error;
  }
  ASSERT_EQ(seen.created.size(), 2u) << "the taken temporary is passed over";
  EXPECT_EQ(seen.created[0], heldByCleanUp);
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(entries(), std::vector<std::string>{"zones.alert"});
}

// A left temporary that, between the clean-up's open and its lock, was removed and
// made anew by another writer (of the same name, in another PID namespace): the lock
// the clean-up took is of the old file, and the new one at the name is not removed.
std::string swappedName;
ino_t swappedInode = 0;
int swappedHolder = -1;  // the other writer's lock of the new file
int flockAfterTheNameIsTakenAgain(int fd, int operation) {
  struct stat info;
  if (!swappedName.empty() && swappedHolder < 0 && ::fstat(fd, &info) == 0 && info.st_ino == swappedInode) {
    real().unlink(swappedName.c_str());
    std::ofstream(swappedName) << "another writer's";
    swappedHolder = real().open(swappedName.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (swappedHolder < 0 || real().flock(swappedHolder, LOCK_EX | LOCK_NB) != 0) {
      ADD_FAILURE() << "the other writer could not take its temporary";
    }
  }
  return real().flock(fd, operation);
}

TEST_F(FileWrite, TheCleanUpRemovesOnlyTheFileItLocked) {
  const std::string file = path("zones.alert");
  swappedName = path(".zones.alert.korv-tmp-1-0");
  put(swappedName, "cut");
  struct stat info;
  ASSERT_EQ(::stat(swappedName.c_str(), &info), 0);
  swappedInode = info.st_ino;
  swappedHolder = -1;
  std::string error;
  {
    ReplacedCalls calls;
    calls->flock = flockAfterTheNameIsTakenAgain;
    EXPECT_TRUE(korvCore::writeFileWhole(file, "new", error)) << error;
  }
  EXPECT_GE(swappedHolder, 0) << "the clean-up did not lock the left temporary";
  EXPECT_EQ(read(swappedName), "another writer's");
  EXPECT_EQ(read(file), "new");
  ::close(swappedHolder);
  swappedName.clear();
}

// A left temporary this process may not read (0200, left by a writer whose bits came
// from an old write-only file) is opened for writing to be locked, and removed. As root
// permissions are modelled: an open to read is refused where the owner may not read.
int openAsPermissionsSay(const char* path, int flags, mode_t mode) {
  struct stat info;
  if ((flags & O_CREAT) == 0 && (flags & O_ACCMODE) == O_RDONLY && ::stat(path, &info) == 0 &&
      S_ISREG(info.st_mode) && (info.st_mode & S_IRUSR) == 0) {
    errno = EACCES;
    return -1;
  }
  return real().open(path, flags, mode);
}

TEST_F(FileWrite, AnUnreadableLeftTemporaryIsRemovedUnprivileged) {
  const std::string file = path("keys.vfm");
  put(file, "old");
  const std::string left = ".keys.vfm.korv-tmp-1-0";
  put(path(left), "cut");
  ASSERT_EQ(::chmod(path(left).c_str(), 0200), 0);
  std::string error;
  {
    ReplacedCalls calls;
    if (::geteuid() == 0) {
      calls->open = openAsPermissionsSay;
    }
    EXPECT_TRUE(korvCore::writeFileWhole(file, "new", error)) << error;
  }
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(entries(), std::vector<std::string>{"keys.vfm"});
}

// A temporary in writing is held from its creation until it is renamed: another write
// of the same file meanwhile (another thread, another run) does not take it for a left
// one, while the contents are written nor between the close and the rename.
std::string nestedFile;
bool nestedWritten = false;
int renameAfterAnotherWrite(const char* from, const char* to) {
  if (!nestedWritten) {
    nestedWritten = true;
    korvCore::FileWriteCalls& calls = korvCore::fileWriteCalls();
    const auto rename = calls.rename;
    calls.rename = real().rename;
    std::string error;
    nestedWritten = korvCore::writeFileWhole(nestedFile, "another writer's", error);
    calls.rename = rename;
  }
  return real().rename(from, to);
}

TEST_F(FileWrite, ATemporaryInWritingIsNotTakenForALeftOne) {
  const std::string file = path("registry");
  put(file, "old");
  std::string error;
  bool inner = false;
  ASSERT_TRUE(korvCore::writeFileWholeVia(
      file,
      [&](const std::string& temporary) {
        std::ofstream(temporary) << "outer";
        inner = korvCore::writeFileWhole(file, "inner", error);
        return true;
      },
      error))
      << error;
  EXPECT_TRUE(inner);
  EXPECT_EQ(read(file), "outer");
  EXPECT_EQ(entries(), std::vector<std::string>{"registry"});

  nestedFile = file;
  nestedWritten = false;
  {
    ReplacedCalls calls;
    calls->rename = renameAfterAnotherWrite;
    ASSERT_TRUE(korvCore::writeFileWhole(file, "last", error)) << error;
  }
  EXPECT_TRUE(nestedWritten);
  EXPECT_EQ(read(file), "last");
  EXPECT_EQ(entries(), std::vector<std::string>{"registry"});
}

// The temporary has the old file's bits, owner and group from its creation on: the
// first byte written is no more readable than the old file was. (The owner and group
// are given where this process may give them: root here.)
ssize_t observingWrite(int fd, const void* data, std::size_t size) {
  if (seen.writes++ == 0) {
    struct stat info;
    if (::fstat(fd, &info) == 0) {
      seen.modeAtFirstWrite = info.st_mode & 07777;
      seen.ownerAtFirstWrite = info.st_uid;
      seen.groupAtFirstWrite = info.st_gid;
    }
  }
  return real().write(fd, data, size);
}

TEST_F(FileWrite, TheTemporaryHasTheOldFilesModeOwnerAndGroupBeforeItsFirstByte) {
  const bool root = ::geteuid() == 0;
  struct Case {
    mode_t mode;
    uid_t owner;
    gid_t group;
  };
  // 65534: nobody and nogroup.
  const Case cases[] = {
      {0600, ::geteuid(), ::getegid()},
      {0640, ::geteuid(), root ? 65534u : ::getegid()},
      {0604, root ? 65534u : ::geteuid(), root ? 65534u : ::getegid()},
      {0664, ::geteuid(), ::getegid()},
  };
  // The widest umask: the temporary's bits come from the writer alone.
  struct Umask {
    mode_t was = ::umask(0);
    ~Umask() { ::umask(was); }
  } umask;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode << std::dec << " " << c.owner << ":" << c.group);
    const std::string file = path("private.prefs");
    ::unlink(file.c_str());
    put(file, "secret");
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    if (c.owner != ::geteuid() || c.group != ::getegid()) {
      ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
    }
    seen = Seen();
    std::string error;
    {
      ReplacedCalls calls;
      calls->open = recordingOpen;
      calls->write = observingWrite;
      ASSERT_TRUE(korvCore::writeFileWhole(file, "new secret", error)) << error;
    }
    EXPECT_EQ(seen.modeAtCreation & ~c.mode, 0u) << "created with bits the old file does not have: " << std::oct
                                                 << seen.modeAtCreation;
    EXPECT_EQ(seen.writes, 1);
    EXPECT_EQ(seen.modeAtFirstWrite, c.mode);
    EXPECT_EQ(seen.ownerAtFirstWrite, c.owner);
    EXPECT_EQ(seen.groupAtFirstWrite, c.group);
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(read(file), "new secret");

    // A writer of its own finds the temporary so, too.
    struct stat given = {};
    ASSERT_TRUE(korvCore::writeFileWholeVia(
        file,
        [&given](const std::string& temporary) {
          ::stat(temporary.c_str(), &given);
          return static_cast<bool>(std::ofstream(temporary) << "via");
        },
        error))
        << error;
    EXPECT_EQ(given.st_mode & 077, c.mode & 077) << "no more open to others than the old file";
    EXPECT_EQ(given.st_uid, c.owner);
    EXPECT_EQ(given.st_gid, c.group);
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(read(file), "via");
  }
}

// Where the owner cannot be given (an unprivileged user replacing another owner's file,
// modelled here as root by an fchown that may not give files away), the group is kept
// where the writer is in it, and a set-user-id or set-group-id bit only goes with the
// owner or group it was set for.
bool groupRefused = false;  // the writer is not in the old file's group either
int fchownOfAnUnprivilegedUser(int fd, uid_t owner, gid_t group) {
  if ((owner != static_cast<uid_t>(-1) && owner != ::geteuid()) || (groupRefused && group != ::getegid())) {
    errno = EPERM;
    return -1;
  }
  return real().fchown(fd, owner, group);
}

TEST_F(FileWrite, WhereTheOwnerCannotBeGivenTheGroupIsKeptAndTheSetIdBitsGoWithThem) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root may make a file of another owner to be replaced";
  }
  const uid_t me = ::geteuid();
  const gid_t myGroup = ::getegid();
  const struct {
    mode_t mode;
    uid_t owner;
    gid_t group;
    bool groupRefused;
    mode_t newMode;
    gid_t newGroup;
  } cases[] = {
      {0664, 65534, 65534, false, 0664, 65534},
      {06755, 65534, myGroup, false, 02755, myGroup},
      {06775, 65534, 65534, false, 02775, 65534},
      {02664, 65534, 65534, true, 0664, myGroup},
      {04755, me, 65534, true, 04755, myGroup},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode << std::dec << " " << c.owner << ":" << c.group);
    const std::string file = path("run.sh");
    ::unlink(file.c_str());
    put(file, "old");
    ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    groupRefused = c.groupRefused;
    std::string error;
    {
      ReplacedCalls calls;
      calls->fchown = fchownOfAnUnprivilegedUser;
      ASSERT_TRUE(korvCore::writeFileWhole(file, "new", error)) << error;
    }
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, me);
    EXPECT_EQ(info.st_gid, c.newGroup);
    EXPECT_EQ(info.st_mode & 07777, c.newMode);
    EXPECT_EQ(read(file), "new");
  }
  groupRefused = false;
}

// A new file gets the bits the umask leaves of 0666, as any program's new file.
TEST_F(FileWrite, ANewFileGetsTheBitsOfTheUmask) {
  struct Umask {
    mode_t was = ::umask(022);
    ~Umask() { ::umask(was); }
  } umask;
  const struct {
    mode_t umask;
    mode_t mode;
  } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}, {002, 0664}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.umask);
    ::umask(c.umask);
    const std::string file = path("new.gog");
    const std::string via = path("new.prefs");
    ::unlink(file.c_str());
    ::unlink(via.c_str());
    std::string error;
    ASSERT_TRUE(korvCore::writeFileWhole(file, "start\nend\n", error)) << error;
    ASSERT_TRUE(korvCore::writeFileWholeVia(
        via, [](const std::string& temporary) { return static_cast<bool>(std::ofstream(temporary) << "[s]\n"); },
        error))
        << error;
    for (const std::string& made : {file, via}) {
      struct stat info;
      ASSERT_EQ(::stat(made.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, c.mode) << made;
    }
  }
}

// A file this process may not write is not replaced (though the folder would let the
// writer rename over it): the person is told, and a caller may tell this refusal from
// the others and, after asking, replace it all the same. Here the file system's answer
// is replaced (root may write anything); the Unprivileged test below asks the real one.
int refusingAccess(const char* path, int mode) {
  if ((mode & W_OK) != 0 && std::string(path).find("protected") != std::string::npos) {
    errno = seen.failWith != 0 ? seen.failWith : EACCES;
    return -1;
  }
  return real().access(path, mode);
}

TEST_F(FileWrite, AWriteProtectedFileIsNotReplacedUnlessAsked) {
  ReplacedCalls calls;
  calls->access = refusingAccess;
  const std::string file = path("protected.gog");
  put(file, "version 2\nstart\nline\nend\n");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_TRUE(korvCore::isWriteProtected(file));
  EXPECT_FALSE(korvCore::isWriteProtected(path("other.gog")));
  EXPECT_FALSE(korvCore::isWriteProtected(path("nothing.gog")));

  std::string error;
  EXPECT_FALSE(korvCore::writeFileWhole(file, "version 2\n", error));
  EXPECT_EQ(error, "cannot write \"" + file + "\": it is write-protected");
  korvCore::FileWriteResult result = korvCore::writeFileWhole(file, "version 2\n", FileWriteOptions());
  EXPECT_EQ(result.failure, FileWriteFailure::WRITE_PROTECTED);
  EXPECT_EQ(result.error, error);
  result = korvCore::writeFileWholeVia(
      file, [](const std::string& temporary) { return static_cast<bool>(std::ofstream(temporary) << "x"); },
      FileWriteOptions());
  EXPECT_EQ(result.failure, FileWriteFailure::WRITE_PROTECTED);
  // Through a link too.
  ASSERT_EQ(::symlink("protected.gog", path("link.gog").c_str()), 0);
  EXPECT_EQ(korvCore::writeFileWhole(path("link.gog"), "x", FileWriteOptions()).failure,
            FileWriteFailure::WRITE_PROTECTED);
  EXPECT_EQ(read(file), "version 2\nstart\nline\nend\n");
  EXPECT_EQ(sorted(entries()), sorted({"link.gog", "protected.gog"}));

  // Asked: replaced, and still read-only.
  FileWriteOptions asked;
  asked.replaceWriteProtected = true;
  result = korvCore::writeFileWhole(file, "version 2\n", asked);
  EXPECT_TRUE(result.written()) << result.error;
  EXPECT_EQ(read(file), "version 2\n");
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  // A new file or a writable one is no concern of this.
  EXPECT_TRUE(korvCore::writeFileWhole(path("other.gog"), "x", error)) << error;

  // Bits that cannot be given back at the end (EIO): not replaced by a writable file.
  {
    ReplacedCalls failing;
    failing->access = refusingAccess;
    failing->fchmod = [](int fd, mode_t mode) {
      if ((mode & S_IWUSR) == 0) {
        errno = EIO;
        return -1;
      }
      return real().fchmod(fd, mode);
    };
    result = korvCore::writeFileWhole(file, "version 3\n", asked);
  }
  EXPECT_EQ(result.failure, FileWriteFailure::FAILED);
  EXPECT_EQ(result.error, "cannot write \"" + file + "\": " + std::strerror(EIO));
  EXPECT_EQ(read(file), "version 2\n");
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);

  // Files with their write bits whose writing access(2) refuses: another owner's
  // (EACCES), an immutable one (chattr +i: EPERM).
  for (const int code : {EACCES, EPERM}) {
    SCOPED_TRACE(std::strerror(code));
    seen.failWith = code;
    const std::string other = path("protected-" + std::to_string(code) + ".cfg");
    put(other, "kept");
    ASSERT_EQ(::chmod(other.c_str(), 0644), 0);
    EXPECT_TRUE(korvCore::isWriteProtected(other));
    result = korvCore::writeFileWhole(other, "new", FileWriteOptions());
    EXPECT_EQ(result.failure, FileWriteFailure::WRITE_PROTECTED);
    EXPECT_EQ(result.error, "cannot write \"" + other + "\": it is write-protected");
    EXPECT_EQ(read(other), "kept");
  }
  EXPECT_EQ(sorted(entries()), sorted({"link.gog", "other.gog", "protected.gog", "protected-" + std::to_string(EACCES) +
                                       ".cfg", "protected-" + std::to_string(EPERM) + ".cfg"}));
}

// A file with no write bit is write-protected for a process that may write anything
// (root, whom access(2) lets write it) too, as editors treat it: it is not replaced
// unless asked. A write bit of its own is enough for its owner and root.
TEST_F(FileWrite, AFileWithNoWriteBitIsWriteProtectedForRootToo) {
  const struct {
    mode_t mode;
    bool isProtected;
  } cases[] = {{0444, true}, {0400, true}, {0000, true}, {0644, false}, {0200, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode);
    const std::string file = path("harbour.gog");
    ::unlink(file.c_str());
    put(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    EXPECT_EQ(korvCore::isWriteProtected(file), c.isProtected);
    korvCore::FileWriteResult result = korvCore::writeFileWhole(file, "new", FileWriteOptions());
    EXPECT_EQ(result.failure, c.isProtected ? FileWriteFailure::WRITE_PROTECTED : FileWriteFailure::NONE);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(read(file), c.isProtected ? "old" : "new");
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    FileWriteOptions asked;
    asked.replaceWriteProtected = true;
    result = korvCore::writeFileWhole(file, "asked", asked);
    EXPECT_TRUE(result.written()) << result.error;
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode) << "the bits are kept";
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"harbour.gog"});
}

TEST_F(FileWrite, AWriteProtectedFileIsNotReplacedUnlessAskedUnprivileged) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not hold for root";
  }
  const std::string file = path("harbour.gog");
  put(file, "version 2\n4 shapes\n");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_TRUE(korvCore::isWriteProtected(file));
  const korvCore::FileWriteResult result = korvCore::writeFileWhole(file, "version 2\n", FileWriteOptions());
  EXPECT_EQ(result.failure, FileWriteFailure::WRITE_PROTECTED);
  EXPECT_EQ(result.error, "cannot write \"" + file + "\": it is write-protected");
  EXPECT_EQ(read(file), "version 2\n4 shapes\n");
  FileWriteOptions asked;
  asked.replaceWriteProtected = true;
  EXPECT_TRUE(korvCore::writeFileWhole(file, "version 2\n", asked).written());
  EXPECT_EQ(read(file), "version 2\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"harbour.gog"});
}

// A file with two names: this name gets the new contents, the other keeps the old
// ones, which is said once.
TEST_F(FileWrite, AHardLinkKeepsTheOldContentsAndThatIsSaidOnce) {
  const std::string file = path("zones.alert");
  put(file, "old");
  ASSERT_EQ(::link(file.c_str(), path("copy.alert").c_str()), 0);
  korvNotify::CaptureSink sink;
  korvCore::FileWriteResult result = korvCore::writeFileWhole(file, "new", FileWriteOptions());
  ASSERT_TRUE(result.written()) << result.error;
  EXPECT_EQ(read(file), "new");
  EXPECT_EQ(read(path("copy.alert")), "old");
  EXPECT_EQ(result.notice, "\"" + file + "\" has other names (hard links): they keep the old contents");
  // The name now has a file of its own: nothing more to say.
  result = korvCore::writeFileWhole(file, "newer", FileWriteOptions());
  EXPECT_EQ(result.notice, "");
  ASSERT_EQ(::unlink(file.c_str()), 0);
  ASSERT_EQ(::link(path("copy.alert").c_str(), file.c_str()), 0);
  result = korvCore::writeFileWhole(file, "newest", FileWriteOptions());
  EXPECT_NE(result.notice, "");
  const std::vector<korvNotify::Message> told = sink.messages();
  ASSERT_EQ(told.size(), 1u) << "said once a run";
  EXPECT_EQ(told[0].severity, korvNotify::NOTIFY_WARN);
  EXPECT_EQ(told[0].text, "\"" + file + "\" has other names (hard links): they keep the old contents");
}

// A file name of up to 255 bytes can be saved: the temporary's name is cut to fit, with
// a hash of the whole name, so that two long names of one beginning do not meet.
int keptTemporaryUnlink(const char* path) {
  if (std::string(path).find(".korv-tmp-") != std::string::npos) {
    return 0;  // the temporary stays, as after a killed writer
  }
  return real().unlink(path);
}

TEST_F(FileWrite, LongNamesAreSaved) {
  // "é" is two bytes: a cut never splits it.
  const std::string accented = "\xC3\xA9";
  std::vector<std::string> names;
  for (const std::size_t length : {200u, 223u, 224u, 244u, 250u, 255u}) {
    names.push_back(std::string(length - 4, 'n') + ".gog");
  }
  std::string odd = "a";
  while (odd.size() + 2 <= 249) {
    odd += accented;
  }
  names.push_back(odd + ".gog");  // 253 bytes, a character across each even byte count
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    std::string error;
    seen = Seen();
    {
      ReplacedCalls calls;
      calls->open = recordingOpen;
      ASSERT_TRUE(korvCore::writeFileWhole(path(name), "one", error)) << error;
    }
    ASSERT_EQ(seen.created.size(), 1u);
    const std::string temporary = seen.created[0].substr(dir_.size() + 1);
    EXPECT_LE(temporary.size(), 255u);
    EXPECT_TRUE(korvCore::isValidUtf8(temporary)) << "a name cut inside a character";
    EXPECT_TRUE(korvCore::writeFileWhole(path(name), "two", error)) << error;
    EXPECT_EQ(read(path(name)), "two");
    EXPECT_EQ(entries(), std::vector<std::string>{name});
    ::unlink(path(name).c_str());
  }

  // Two names alike in their first 240 bytes: a temporary left by one is the other's
  // no concern, and is removed by its own file's next write.
  const std::string first = std::string(240, 'x') + "-first.gog";
  const std::string second = std::string(240, 'x') + "-second.gog";
  std::string error;
  seen = Seen();
  {
    ReplacedCalls calls;
    calls->open = recordingOpen;
    calls->unlink = keptTemporaryUnlink;
    calls->rename = failingRename;
    seen.failWith = EIO;
    EXPECT_FALSE(korvCore::writeFileWhole(path(first), "cut", error));
  }
  ASSERT_EQ(seen.created.size(), 1u);
  const std::string left = seen.created[0].substr(dir_.size() + 1);
  EXPECT_LE(left.size(), 255u);
  EXPECT_EQ(left[0], '.');
  EXPECT_EQ(entries(), std::vector<std::string>{left});
  ASSERT_TRUE(korvCore::writeFileWhole(path(second), "second", error)) << error;
  EXPECT_EQ(sorted(entries()), sorted({left, second}));
  ASSERT_TRUE(korvCore::writeFileWhole(path(first), "first", error)) << error;
  EXPECT_EQ(sorted(entries()), sorted({first, second}));
}

TEST_F(FileWrite, AWriterOfItsOwnWritesTheTemporary) {
  const std::string file = path("registry");
  put(file, "old");
  std::string error;
  ASSERT_TRUE(korvCore::writeFileWholeVia(
      file,
      [](const std::string& temporary) {
        std::ofstream out(temporary, std::ios::binary);
        out << "[section]\nkey=value\n";
        return static_cast<bool>(out);
      },
      error))
      << error;
  EXPECT_EQ(read(file), "[section]\nkey=value\n");
  // A writer that fails leaves the old file and no temporary.
  EXPECT_FALSE(korvCore::writeFileWholeVia(file, [](const std::string&) { return false; }, error));
  EXPECT_EQ(error, "cannot write \"" + file + "\": the writer failed");
  EXPECT_EQ(read(file), "[section]\nkey=value\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"registry"});
}

// A writer that writes a file of its own and renames it over the temporary it was
// given (as some toolkits save): that file is not the one the writer synced, so it is
// not put in place.
TEST_F(FileWrite, AWriterThatLeavesAnotherFileFails) {
  const std::string file = path("registry");
  put(file, "old");
  const std::string own = path("own-copy");
  std::string error;
  EXPECT_FALSE(korvCore::writeFileWholeVia(
      file,
      [&own](const std::string& temporary) {
        std::ofstream(own) << "[section]\nkey=value\n";
        return ::rename(own.c_str(), temporary.c_str()) == 0;
      },
      error));
  EXPECT_EQ(error, "cannot write \"" + file + "\": the writer did not leave the file it was given");
  EXPECT_EQ(read(file), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"registry"});
  // Nor one that removed it.
  EXPECT_FALSE(korvCore::writeFileWholeVia(
      file, [](const std::string& temporary) { return ::unlink(temporary.c_str()) == 0; }, error));
  EXPECT_EQ(error, "cannot write \"" + file + "\": the writer did not leave the file it was given");
  EXPECT_EQ(read(file), "old");
}

}  // namespace
}  // namespace fileWriteTest
