#include "core/FileWrite.h"
#include "core/tests/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <signal.h>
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

namespace {

class FileWrite : public testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/korv-filewrite-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + dir_ + "'";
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
// file named and the reason, and leaves what was there.
TEST_F(FileWrite, RefusalsNameTheFileAndTheReason) {
  ASSERT_EQ(::mkdir(path("folder").c_str(), 0755), 0);
  put(path("folder/inside"), "kept");
  put(path("plain"), "kept");
  struct Case {
    std::string target;
    const char* reason;
  };
  const Case cases[] = {
      {path("folder"), "it is a folder, not a file"},
      {"/dev/null", "it is not a regular file"},
      {path("missing/file.xml"), "does not exist"},
      {path("plain/file.xml"), "is not a folder"},
      {path("folder/"), "folder"},
      {"", "without a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::string error;
    EXPECT_FALSE(korvCore::writeFileWhole(c.target, "new", error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    if (!c.target.empty()) {
      EXPECT_NE(error.find("\"" + c.target + "\""), std::string::npos) << error;
    }
  }
  EXPECT_EQ(read(path("folder/inside")), "kept");
  EXPECT_EQ(read(path("plain")), "kept");
  EXPECT_EQ(korvCore::replaceRefusal(path("plain")), "");
  EXPECT_EQ(korvCore::replaceRefusal(path("nothing")), "");
  EXPECT_EQ(korvCore::replaceRefusal(path("folder")), "it is a folder, not a file");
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

TEST_F(FileWrite, AReadOnlyFolderKeepsTheOldFile) {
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

// A process killed while writing leaves its temporary; the next write of that file takes
// it away. Temporaries of running processes, and files that only look alike, stay.
TEST_F(FileWrite, StaleTemporariesOfTheFileAreRemoved) {
  const std::string file = path("scenario.json");
  // A process id that no longer runs: a child that has ended and been reaped.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) {
    ::_exit(0);
  }
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string goneId = std::to_string(gone);
  const std::string runningId = std::to_string(::getppid());
  put(path("scenario.json.tmp-" + goneId), "cut");
  put(path("scenario.json.tmp-" + goneId + "-3"), "cut");
  put(path("scenario.json.tmp-" + runningId + "-0"), "another writer's");
  put(path("scenario.json.tmp-" + goneId + "x"), "not a temporary of this suite");
  put(path("other.json.tmp-" + goneId), "another file's");
  std::string error;
  ASSERT_TRUE(korvCore::writeFileWhole(file, "{}", error)) << error;
  const std::vector<std::string> expected = {"other.json.tmp-" + goneId, "scenario.json",
                                             "scenario.json.tmp-" + goneId + "x",
                                             "scenario.json.tmp-" + runningId + "-0"};
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(entries(), sorted);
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
  EXPECT_NE(error.find("\"" + file + "\""), std::string::npos);
  EXPECT_EQ(read(file), "[section]\nkey=value\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"registry"});
}

}  // namespace
