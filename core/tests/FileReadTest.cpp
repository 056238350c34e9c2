#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/FileWriteCalls.h"
#include "core/tests/NotAFile.h"
#include "core/tests/WriterTemporaries.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Named: the tests of a program are compiled together in batches.
namespace fileReadTest {
namespace {

using korvCore::FileReadFailure;
using korvCore::FileReadRecord;
using korvCore::FileWriteFailure;
using korvCore::FileWriteOptions;

class FileRead : public testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/korv-fileread-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    const std::string command = "chmod -R u+rwx '" + dir_ + "'; rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  static void put(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string dir_;
};

// Each way of reading refuses what is no regular file by name, at once: a pipe
// without a writer does not hold the open, the device is not read without end.
TEST_F(FileRead, WhatIsNoFileIsRefusedByNameAtOnce) {
  const std::vector<korvTest::NotAFile> things = korvTest::notFiles(dir_);
  ASSERT_EQ(things.size(), 4u);
  struct Way {
    const char* name;
    std::function<std::string(const std::string&)> read;
  };
  const Way ways[] = {
      {"openFileForReading",
       [](const std::string& p) {
         FileReadFailure failure;
         std::string reason;
         const int fd = korvCore::openFileForReading(p, failure, reason);
         if (fd >= 0) {
           ::close(fd);
           return std::string("opened");
         }
         return (failure == FileReadFailure::NOT_A_FILE ? "NOT_A_FILE " : "other ") + reason;
       }},
      {"readFileWhole",
       [](const std::string& p) {
         std::string text, reason;
         FileReadRecord record;
         const FileReadFailure failure = korvCore::readFileWhole(p, text, reason, &record);
         return (failure == FileReadFailure::NOT_A_FILE && !record.taken ? "NOT_A_FILE " : "other ") + reason;
       }},
      {"InputFile",
       [](const std::string& p) {
         korvCore::InputFile in(p);
         std::string line;
         const bool read = static_cast<bool>(std::getline(in, line));
         return (!in.isOpen() && !read && in.failure() == FileReadFailure::NOT_A_FILE ? "NOT_A_FILE " : "other ") +
                in.reason();
       }},
  };
  for (const Way& way : ways) {
    for (const korvTest::NotAFile& thing : things) {
      const std::string said = korvTest::withinASecond([&] { return way.read(thing.path); });
      EXPECT_EQ(said, "NOT_A_FILE it " + thing.refusal) << way.name << ", " << thing.kind;
    }
  }
  // A pipe that has a writer is refused as well (and not read).
  const int writer = ::open(path("pipe").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "x\n", 2), 2);
  std::string text, reason;
  EXPECT_EQ(korvCore::readFileWhole(path("pipe"), text, reason), FileReadFailure::NOT_A_FILE);
  EXPECT_EQ(text, "");
  ::close(writer);
}

TEST_F(FileRead, WhatCannotBeOpenedIsNamed) {
  put(path("file"), "x");
  ASSERT_EQ(::symlink("nowhere", path("dangling").c_str()), 0);
  struct Case {
    std::string path;
    FileReadFailure failure;
    std::string reason;
  };
  const Case cases[] = {
      {path("none"), FileReadFailure::MISSING, "no such file"},
      {"", FileReadFailure::MISSING, "no such file"},
      {path("dangling"), FileReadFailure::MISSING, "it is a link to a file that does not exist"},
      {path("file/inside"), FileReadFailure::UNREADABLE, "a part of its path is not a folder"},
  };
  for (const Case& c : cases) {
    std::string text = "stale", reason;
    FileReadRecord record;
    EXPECT_EQ(korvCore::readFileWhole(c.path, text, reason, &record), c.failure) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    EXPECT_EQ(text, "");
    // A read that found no file records so: a file made later is another run's.
    EXPECT_EQ(record.taken, c.failure == FileReadFailure::MISSING) << c.path;
    EXPECT_FALSE(record.present);
  }
}

TEST_F(FileRead, AFileMayNotBeReadUnprivileged) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root reads every file";
  }
  put(path("private"), "secret");
  ASSERT_EQ(::chmod(path("private").c_str(), 0), 0);
  std::string text, reason;
  EXPECT_EQ(korvCore::readFileWhole(path("private"), text, reason), FileReadFailure::UNREADABLE);
  EXPECT_EQ(reason, "it cannot be read (permission denied)");
}

TEST_F(FileRead, ARegularFileIsReadWholeWithItsRecord) {
  const std::string contents = std::string("first\r\nsecond\n") + std::string(200000, 'x') + '\0' + "end";
  put(path("big"), contents);
  std::string text, reason;
  FileReadRecord record;
  ASSERT_EQ(korvCore::readFileWhole(path("big"), text, reason, &record), FileReadFailure::NONE) << reason;
  EXPECT_EQ(text, contents);
  EXPECT_EQ(reason, "");
  struct stat info;
  ASSERT_EQ(::stat(path("big").c_str(), &info), 0);
  EXPECT_TRUE(record.taken);
  EXPECT_TRUE(record.present);
  EXPECT_TRUE(record.whole());
  EXPECT_EQ(record.inode, info.st_ino);
  EXPECT_EQ(record.device, info.st_dev);
  EXPECT_EQ(record.size, contents.size());
  EXPECT_EQ(record.modifiedNs, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec);
  EXPECT_EQ(record.hash, korvCore::fileHash(korvCore::FILE_HASH_START, contents.data(), contents.size()));
  EXPECT_EQ(korvCore::recordFile(path("big")).hash, record.hash);
  // The descriptor blocks again once opened: a read returns data, not EAGAIN.
  FileReadFailure failure;
  const int fd = korvCore::openFileForReading(path("big"), failure, reason);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ::close(fd);
}

// The stream reads as far as its reader wants, may measure the file by seeking, and
// records the bytes it fetched: whole only once it came to the end.
TEST_F(FileRead, TheStreamReadsLinesSeeksAndRecordsWhatItRead) {
  std::string contents;
  for (int i = 0; i < 30000; ++i) {
    contents += "line " + std::to_string(i) + "\n";
  }
  put(path("lines"), contents);
  korvCore::InputFile in(path("lines"));
  ASSERT_TRUE(in.isOpen()) << in.reason();
  EXPECT_EQ(in.fileSize(), contents.size());
  // Measured the way some readers do.
  in.seekg(0, std::ios::end);
  EXPECT_EQ(static_cast<std::size_t>(in.tellg()), contents.size());
  in.seekg(0, std::ios::beg);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "line 0");
  EXPECT_FALSE(in.record().whole());
  // Back to the start within the block, then on to a far line past the next block.
  in.seekg(5);
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "0");
  in.seekg(static_cast<std::streamoff>(contents.find("line 29999")));
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "line 29999");
  EXPECT_FALSE(std::getline(in, line));
  const FileReadRecord record = in.record();
  EXPECT_TRUE(record.whole());
  EXPECT_EQ(record.bytesRead, contents.size());
  // The part passed over by the seek was hashed all the same, in order.
  EXPECT_EQ(record.hash, korvCore::fileHash(korvCore::FILE_HASH_START, contents.data(), contents.size()));
  EXPECT_EQ(korvCore::fileChangedSinceRead(path("lines"), record), "");
  // Read again from the start after the end: the stream is cleared, and the record keeps.
  in.clear();
  in.seekg(0);
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "line 0");
  EXPECT_EQ(in.record().hash, record.hash);
  in.close();
  EXPECT_FALSE(in.isOpen());
  EXPECT_EQ(in.record().hash, record.hash);
  EXPECT_FALSE(std::getline(in, line));
  // Opened again on another file: a stream of its own.
  put(path("other"), "other\n");
  ASSERT_TRUE(in.open(path("other")));
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "other");
  EXPECT_FALSE(in.open(path("none")));
  EXPECT_EQ(in.failure(), FileReadFailure::MISSING);
  EXPECT_EQ(in.reason(), "no such file");
  EXPECT_FALSE(std::getline(in, line));
}

// What tells another run's change from none: the bytes, not the time or the inode.
TEST_F(FileRead, AChangeIsToldByTheBytes) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> change;
    std::string said;
  };
  const std::string changed = "it changed on disk since it was read";
  const Case cases[] = {
      {"untouched", [](const std::string&) {}, ""},
      {"touched",
       [](const std::string& p) {
         const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
         ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), later, 0), 0);
       },
       ""},
      {"the same bytes written anew by rename",
       [this](const std::string& p) {
         put(path("fresh"), "alpha=1\nbeta=2\n");
         ASSERT_EQ(::rename(path("fresh").c_str(), p.c_str()), 0);
       },
       ""},
      {"rewritten in place, same size, same time",
       [](const std::string& p) {
         struct stat before;
         ASSERT_EQ(::stat(p.c_str(), &before), 0);
         put(p, "alpha=1\nbeta=3\n");
         const timespec same[2] = {{0, UTIME_OMIT}, before.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), same, 0), 0);
       },
       changed},
      {"grown", [](const std::string& p) { put(p, "alpha=1\nbeta=2\ngamma=3\n"); }, changed},
      {"cut", [](const std::string& p) { put(p, "alpha=1\n"); }, changed},
      {"removed", [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); }, ""},
  };
  for (const Case& c : cases) {
    const std::string file = path("settings");
    put(file, "alpha=1\nbeta=2\n");
    std::string text, reason;
    FileReadRecord record;
    ASSERT_EQ(korvCore::readFileWhole(file, text, reason, &record), FileReadFailure::NONE);
    c.change(file);
    EXPECT_EQ(korvCore::fileChangedSinceRead(file, record), c.said) << c.name;
  }
  // No file when read, one now: another run made it.
  std::string text, reason;
  FileReadRecord none;
  ASSERT_EQ(korvCore::readFileWhole(path("later"), text, reason, &none), FileReadFailure::MISSING);
  EXPECT_EQ(korvCore::fileChangedSinceRead(path("later"), none), "");
  put(path("later"), "");
  EXPECT_EQ(korvCore::fileChangedSinceRead(path("later"), none), "it was made since it was read");
  // A record never taken asks nothing.
  EXPECT_EQ(korvCore::fileChangedSinceRead(path("later"), FileReadRecord()), "");
  // A read that stopped early: the rest, unread, is the same only in the same file untouched.
  put(path("long"), std::string(300000, 'a'));
  korvCore::InputFile in(path("long"));
  ASSERT_EQ(in.get(), 'a');
  const FileReadRecord part = in.record();
  in.close();
  EXPECT_FALSE(part.whole());
  EXPECT_EQ(korvCore::fileChangedSinceRead(path("long"), part), "");
  std::fstream rewrite(path("long"), std::ios::in | std::ios::out | std::ios::binary);
  rewrite.seekp(299999);
  rewrite << 'b';
  rewrite.close();
  EXPECT_EQ(korvCore::fileChangedSinceRead(path("long"), part), changed);
}

// The writer given what was read replaces the file only while it is still that.
TEST_F(FileRead, TheWriterKeepsAFileAnotherRunChanged) {
  const std::string file = path("registry");
  put(file, "mine=1\n");
  std::string text, reason;
  FileReadRecord seen;
  ASSERT_EQ(korvCore::readFileWhole(file, text, reason, &seen), FileReadFailure::NONE);
  FileWriteOptions options;
  options.readBefore = &seen;
  korvCore::FileWriteResult result = korvCore::writeFileWhole(file, "mine=2\n", options);
  ASSERT_TRUE(result.written()) << result.error;
  EXPECT_EQ(read(file), "mine=2\n");
  // The run's own write is what the next write is asked against.
  ASSERT_TRUE(result.record.whole());
  EXPECT_EQ(korvCore::fileChangedSinceRead(file, result.record), "");
  seen = result.record;
  result = korvCore::writeFileWhole(file, "mine=3\n", options);
  ASSERT_TRUE(result.written()) << result.error;
  seen = result.record;
  // Another run writes: this one's next write is refused, that one's file kept.
  put(file, "theirs=1\n");
  result = korvCore::writeFileWhole(file, "mine=4\n", options);
  EXPECT_EQ(result.failure, FileWriteFailure::CHANGED_ON_DISK);
  EXPECT_EQ(result.error, "cannot write \"" + file + "\": it changed on disk since it was read");
  EXPECT_EQ(read(file), "theirs=1\n");
  EXPECT_EQ(korvTest::writerTemporaries(dir_), std::vector<std::string>{});
  // Likewise a file another run made where none was read.
  FileReadRecord none;
  ASSERT_EQ(korvCore::readFileWhole(path("new"), text, reason, &none), FileReadFailure::MISSING);
  put(path("new"), "theirs\n");
  options.readBefore = &none;
  result = korvCore::writeFileWholeVia(
      path("new"), [](const std::string& t) { return static_cast<bool>(std::ofstream(t) << "mine\n"); }, options);
  EXPECT_EQ(result.failure, FileWriteFailure::CHANGED_ON_DISK);
  EXPECT_EQ(result.error, "cannot write \"" + path("new") + "\": it was made since it was read");
  EXPECT_EQ(read(path("new")), "theirs\n");
}

// An end-of-run save that cannot merge keeps another run's file and writes beside it.
TEST_F(FileRead, AnEndOfRunSaveKeepsAnotherRunsFileAndWritesBesideIt) {
  const std::string file = path("settings.ini");
  put(file, "mine\n");
  const FileReadRecord seen = korvCore::recordFile(file);
  korvCore::KeptOrBeside done = korvCore::writeFileWholeOrBeside(file, "mine, changed\n", seen);
  ASSERT_TRUE(done.result.written()) << done.result.error;
  EXPECT_EQ(done.beside, "");
  EXPECT_EQ(read(file), "mine, changed\n");
  put(file, "theirs\n");
  done = korvCore::writeFileWholeOrBeside(file, "mine, changed again\n", done.result.record);
  ASSERT_TRUE(done.result.written()) << done.result.error;
  EXPECT_EQ(done.beside, file + ".this-run-" + std::to_string(::getpid()));
  EXPECT_EQ(read(file), "theirs\n");
  EXPECT_EQ(read(done.beside), "mine, changed again\n");
  EXPECT_EQ(done.result.notice, "\"" + file + "\" was changed by another run since this one read it: it is kept, "
                                "and this run's contents are written beside it, to \"" + done.beside + "\"");
}

// A change made while the new contents were being written is seen before the rename.
std::string changeDuringWrite;
int changingFsync(int fd) {
  std::ofstream(changeDuringWrite, std::ios::binary) << "theirs, written meanwhile\n";
  return korvCore::systemFileWriteCalls().fsync(fd);
}

TEST_F(FileRead, AChangeWhileWritingIsSeenBeforeTheRename) {
  const std::string file = path("zones.xml");
  put(file, "<zones/>\n");
  FileReadRecord seen = korvCore::recordFile(file);
  ASSERT_TRUE(seen.whole());
  changeDuringWrite = file;
  korvCore::FileWriteCalls& calls = korvCore::fileWriteCalls();
  const korvCore::FileWriteCalls saved = calls;
  calls.fsync = changingFsync;
  FileWriteOptions options;
  options.readBefore = &seen;
  const korvCore::FileWriteResult result = korvCore::writeFileWhole(file, "<zones><zone/></zones>\n", options);
  calls = saved;
  EXPECT_EQ(result.failure, FileWriteFailure::CHANGED_ON_DISK);
  EXPECT_EQ(read(file), "theirs, written meanwhile\n");
  EXPECT_EQ(korvTest::writerTemporaries(dir_), std::vector<std::string>{});
}

}  // namespace
}  // namespace fileReadTest
