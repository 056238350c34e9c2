// Path texts and file-system helpers, in temporary directories.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/ScopedLocale.h"
#include "utils/FileBase.h"
#include "utils/NewFile.h"
#include "utils/tests/UtilsTestSupport.h"
#include "core/tests/FileSizeLimit.h"
#include "core/tests/NotAFile.h"

namespace
{
using utilsTest::ScopedEnv;
using utilsTest::TempDir;
using utilsTest::writeFile;

TEST(FileBase, PathTexts)
{
  struct Case
  {
    const char* path;
    bool relative;
    bool absolute;
  };
  // The two checks are not opposites. A plain "data/x.txt", a lone dot and an empty path are
  // neither: relative means a leading ./ or ../ with either kind of slash, absolute a leading
  // slash of either kind or a drive letter.
  const Case cases[] = {{"./a", true, false},  {"../a", true, false},  {".\\a", true, false},
                        {"..\\a", true, false}, {"data/x.txt", false, false}, {"/etc", false, true},
                        {"\\share", false, true}, {"C:\\x", false, true}, {"", false, false},
                        {".", false, false}};
  for (const Case& c : cases)
  {
    EXPECT_EQ(UTILS::fileIsRelative(c.path), c.relative) << c.path;
    EXPECT_EQ(UTILS::fileIsAbsolute(c.path), c.absolute) << c.path;
  }

  // Trailing slashes go, but a path made only of slashes keeps one, so the root does not turn into
  // an empty path. A trailing backslash stays.
  const std::pair<const char*, const char*> normalized[] = {{"a/b//", "a/b"}, {"/", "/"}, {"//", "/"},
                                                             {"a\\", "a\\"}, {"", ""}};
  for (const auto& c : normalized)
    EXPECT_EQ(UTILS::fileNormalize(c.first), c.second) << c.first;

  struct Split
  {
    const char* path;
    const char* base;
    const char* dir;
  };
  // A path without a separator is returned whole by both functions. A file directly under the root
  // has an empty folder part, while the root itself gives "/". Backslashes split too and come out
  // as slashes in the folder part.
  const Split splits[] = {{"a/b/c", "c", "a/b"}, {"/c", "c", ""},    {"a/b/", "", "a/b"},
                          {"c", "c", "c"},       {"/", "", "/"},     {"a\\b\\c.txt", "c.txt", "a/b"},
                          {"", "", ""}};
  for (const Split& s : splits)
  {
    EXPECT_EQ(UTILS::fileBaseName(s.path), s.base) << s.path;
    EXPECT_EQ(UTILS::filePath(s.path), s.dir) << s.path;
  }

  // Blanks at the ends are trimmed, an inner space becomes an underscore and a slash a hyphen; the
  // question mark is dropped.
  EXPECT_EQ(UTILS::validBaseName("  my run/1?.csv \n"), "my_run-1.csv");
  EXPECT_EQ(UTILS::validBaseName("a\\b:c*d?e<f>g|h(i)j&k;l#m\"n"), "abcdefghijklmn");
  EXPECT_EQ(UTILS::validBaseName(" \t\r\n"), "");
}

TEST(FileBase, TempDirFollowsTheEnvironment)
{
  struct Case
  {
    const char* tmpdir;
    const char* tmp;
    const char* temp;
    const char* expected;
  };
  // TMPDIR comes before TMP, TMP before TEMP, and /tmp is the last resort. A variable that is set
  // but empty still wins: the row with an empty TMP gives an empty result instead of going on to
  // /c.
  const Case cases[] = {
      {"/var/tmp/", nullptr, nullptr, "/var/tmp//"},  // a second '/' is appended
      {"/a", "/b", "/c", "/a/"},
      {nullptr, "/b", "/c", "/b/"},
      {nullptr, nullptr, "/c", "/c/"},
      {nullptr, "", "/c", ""},
      {nullptr, nullptr, nullptr, "/tmp/"},
  };
  for (const Case& c : cases)
  {
    // All three are set for each row, a null meaning unset, so that the variables of the calling
    // shell cannot decide the result.
    ScopedEnv a("TMPDIR", c.tmpdir), b("TMP", c.tmp), d("TEMP", c.temp);
    EXPECT_EQ(UTILS::fileTempDir(), c.expected);
  }
}

TEST(FileBase, ExistenceRemovalAndBuffers)
{
  TempDir dir;
  const std::string file = dir / "f.bin";
  writeFile(file, "0123456789");
  EXPECT_TRUE(UTILS::fileIsFile(file));
  EXPECT_FALSE(UTILS::fileIsDirectory(file));
  EXPECT_TRUE(UTILS::fileIsDirectory(dir.path()));
  EXPECT_FALSE(UTILS::fileIsFile(dir.path()));
  EXPECT_FALSE(UTILS::fileIsFile(""));
  EXPECT_FALSE(UTILS::fileIsDirectory(""));
  ASSERT_EQ(symlink(file.c_str(), (dir / "link").c_str()), 0);
  EXPECT_TRUE(UTILS::fileIsFile(dir / "link"));  // links are followed

  // Zeroed so that the ten bytes read are followed by a terminator and can be compared as a
  // string.
  char buffer[100] = {};
  // The count is the room in the buffer, not the length of the file: 100 succeeds on a file of ten
  // bytes.
  EXPECT_TRUE(UTILS::readFileIntoBuffer(file, 100, buffer));
  EXPECT_EQ(std::string(buffer), "0123456789");
  EXPECT_FALSE(UTILS::readFileIntoBuffer(file, 0, buffer));
  EXPECT_FALSE(UTILS::readFileIntoBuffer(file, 10, nullptr));
  EXPECT_FALSE(UTILS::readFileIntoBuffer("", 10, buffer));
  EXPECT_FALSE(UTILS::readFileIntoBuffer(dir / "missing", 10, buffer));

  // Three bytes replace ten, and the check below finds no remainder of the old contents.
  EXPECT_TRUE(UTILS::writeBufferToFile(file, 3, "abc"));
  EXPECT_EQ(utilsTest::readFile(file), "abc");
  EXPECT_FALSE(UTILS::writeBufferToFile(file, 0, "abc"));
  EXPECT_FALSE(UTILS::writeBufferToFile(file, 3, nullptr));
  EXPECT_FALSE(UTILS::writeBufferToFile(dir / "no/such/dir", 3, "abc"));
  std::string error;
  EXPECT_FALSE(UTILS::writeBufferToFile(dir / "no/such/dir", 3, "abc", error));
  EXPECT_EQ(error, "cannot write \"" + (dir / "no/such/dir") + "\": the folder \"" + (dir / "no/such") + "\" does not exist");
  // The error still holds the text of the failed call above; success must clear it.
  EXPECT_TRUE(UTILS::writeBufferToFile(file, 3, "xyz", error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(utilsTest::readFile(file), "xyz");
  writeFile(file, "abc");

  EXPECT_EQ(UTILS::fileRemove(file), 0);
  EXPECT_FALSE(UTILS::fileIsFile(file));
  // Removing what is already gone is reported as a failure, and fileRecycle below does the same.
  EXPECT_EQ(UTILS::fileRemove(file), -1);
  writeFile(file, "x");
  EXPECT_EQ(UTILS::fileRecycle(file), 0);
  EXPECT_EQ(UTILS::fileRecycle(file), -1);
}

// A buffer written to a file that cannot take it all leaves the old file as it was
// (a child process with a file-size limit, SIGXFSZ ignored as the host does).
TEST(FileBase, AFailedBufferWriteKeepsTheOldFile)
{
  TempDir dir;
  const std::string file = dir / "kept.bin";
  writeFile(file, "the old contents");
  // The limit is set in a child process, so it does not bind the test program. 10000 bytes exceed
  // 4096, so the data cannot all be written. The lambda's result becomes the exit status, with 0
  // for the expected failure.
  const int status = korvTest::exitStatusUnderFileSizeLimit(4096, [&] {
    const std::string big(10000, 'n');
    std::string error;
    const bool written = UTILS::writeBufferToFile(file, big.size(), big.data(), error);
    const bool named = error == "cannot write \"" + file + "\": " + std::strerror(EFBIG);
    return written ? 1 : named ? 0 : 2;
  });
  EXPECT_EQ(status, 0) << korvTest::describeExit(status)
                       << " 1: the write was reported done; 2: the error did not name the file and reason";
  EXPECT_EQ(utilsTest::readFile(file), "the old contents");
  // Lists the whole folder, because a leftover temporary file could have any name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"kept.bin"});  // no temporary left
}

// "no such file" only where there is none: a path that exists but cannot be followed
// or read says why.
TEST(FileBase, UnreadableReasons)
{
  TempDir dir;
  const std::string file = dir / "f.txt";
  writeFile(file, "x");
  ASSERT_EQ(symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);
  // A link that points to itself, which the system gives up on with ELOOP.
  ASSERT_EQ(symlink((dir / "loop").c_str(), (dir / "loop").c_str()), 0);
  // An empty reason means the file can be read. A missing folder on the way counts as "no such
  // file", but a plain file used as a folder has a reason of its own. The name of 5000 letters is
  // longer than the system allows.
  const struct
  {
    std::string path;
    std::string reason;
  } rows[] = {
      {file, ""},
      {"", "no such file"},
      {dir / "missing", "no such file"},
      {dir / "missing/f.txt", "no such file"},
      {dir.path(), "it is a folder, not a file"},
      {"/dev/null", "it is a device, not a file"},
      {dir / "dangling", "it is a link to a file that does not exist"},
      {dir / "f.txt/inside", "a part of its path is not a folder"},
      {dir / "loop", std::string("it cannot be reached (") + std::strerror(ELOOP) + ")"},
      {std::string(5000, 'x'), std::string("it cannot be reached (") + std::strerror(ENAMETOOLONG) + ")"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(UTILS::fileUnreadableReason(row.path), row.reason) << row.path.substr(0, 100);
}

// What is no file is named, and no reader of these blocks on it or reads it without end.
TEST(FileBase, WhatIsNoFileIsNamedAndNotRead)
{
  TempDir dir;
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir.path()))
  {
    // The answers of five calls are joined with bars, so one comparison covers them all. The
    // expected text ends in four bars because the four calls after the first must come back empty
    // or false. The time limit catches a reader that blocks, for example on a pipe without a
    // writer.
    const std::string said = korvTest::withinASecond([&] {
      char buffer[16] = {};
      return UTILS::fileUnreadableReason(thing.path) + "|" + UTILS::fileGetLine(thing.path, 1) + "|" +
             UTILS::fileGetLastNonEmptyLine(thing.path, 8) + "|" +
             (UTILS::readFileIntoBuffer(thing.path, sizeof buffer, buffer) ? "read" : "") + "|" +
             (UTILS::hasWindowsLineEndings(thing.path) ? "CR" : "");
    });
    EXPECT_EQ(said, "it " + thing.refusal + "||||") << thing.kind;
  }
}

// Permissions bind only a user who is not root: utils_tests_unprivileged runs this as
// another user.
TEST(FileBase, UnreadableReasonsUnprivileged)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not hold for root (utils_tests_unprivileged runs this)";
  TempDir dir;
  const std::string file = dir / "locked.txt";
  writeFile(file, "x");
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  ASSERT_EQ(UTILS::makePath(dir / "closed"), 0);
  writeFile(dir / "closed/inside.txt", "x");
  // Without search permission on the folder nothing inside can be looked up, so a file that is
  // there and one that is missing get the same reason below.
  ASSERT_EQ(chmod((dir / "closed").c_str(), 0), 0);
  EXPECT_EQ(UTILS::fileUnreadableReason(file), "it cannot be read (permission denied)");
  EXPECT_EQ(UTILS::fileUnreadableReason(dir / "closed/inside.txt"), "it cannot be reached (permission denied)");
  EXPECT_EQ(UTILS::fileUnreadableReason(dir / "closed/missing.txt"), "it cannot be reached (permission denied)");
  // Opened again so that the next part can use the folder.
  chmod((dir / "closed").c_str(), 0755);

  // A folder that cannot be written keeps the old file, and the error says why.
  const std::string kept = dir / "closed/inside.txt";
  // The folder can be entered and listed but takes no new entries. The write fails although the
  // mode of the file itself was not changed, so replacing a file needs write permission on its
  // folder.
  ASSERT_EQ(chmod((dir / "closed").c_str(), 0555), 0);
  std::string error;
  EXPECT_FALSE(UTILS::writeBufferToFile(kept, 3, "new", error));
  // Restored before the checks, as reading the file back and removing the temporary folder come
  // later.
  chmod((dir / "closed").c_str(), 0755);
  EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
  EXPECT_EQ(utilsTest::readFile(kept), "x");
}

TEST(FileBase, Lines)
{
  TempDir dir;
  const std::string file = dir / "lines.txt";
  writeFile(file, "first  \t\r\nsecond\n");
  EXPECT_EQ(UTILS::fileGetLine(file, 1), "first");
  EXPECT_EQ(UTILS::fileGetLine(file, 2), "second");
  EXPECT_EQ(UTILS::fileGetLine(file, 3), "");
  EXPECT_EQ(UTILS::fileGetLine(file, 0), "");
  EXPECT_EQ(UTILS::fileGetLine(dir / "missing", 1), "");
  EXPECT_EQ(UTILS::fileGetLine("", 1), "");
  EXPECT_TRUE(UTILS::hasWindowsLineEndings(file));

  // The second line ends in CR LF and the answer is still no: the first line decides.
  writeFile(file, "unix\nwindows\r\n");
  EXPECT_FALSE(UTILS::hasWindowsLineEndings(file));
  writeFile(file, "");
  EXPECT_FALSE(UTILS::hasWindowsLineEndings(file));
  EXPECT_FALSE(UTILS::hasWindowsLineEndings(dir / "missing"));
}

TEST(FileBase, LastNonEmptyLine)
{
  TempDir dir;
  const std::string file = dir / "log.txt";
  struct Case
  {
    std::string content;
    int blockSize;
    std::string expected;
  };
  // 8004 bytes of blank lines, far more than the small block sizes below, so the search has to go
  // back over many blocks before it meets text.
  const std::string trailing = std::string(5000, '\n') + std::string(3000, ' ') + "\r\n\t\n";
  // Only the end of the line is trimmed; leading spaces stay. A file of nothing but blanks gives
  // the same empty text as an empty file.
  const Case cases[] = {
      {"a\nb\nlast line  \n", 4, "last line"},
      // Far before the trailing empty lines, with every block size.
      {"head\n  the last one\t\r\n" + trailing, 1, "  the last one"},
      {"head\n  the last one\t\r\n" + trailing, 7, "  the last one"},
      {"head\n  the last one\t\r\n" + trailing, 100000, "  the last one"},
      // A line longer than a block comes back whole.
      {"x\n" + std::string(500, 'y') + "\n\n", 16, std::string(500, 'y')},
      {"only line", 3, "only line"},
      {"\n\n \t\r\n", 2, ""},
      {"", 10, ""},
  };
  for (const Case& c : cases)
  {
    writeFile(file, c.content);
    EXPECT_EQ(UTILS::fileGetLastNonEmptyLine(file, c.blockSize), c.expected)
        << c.content.substr(0, 30) << " / " << c.blockSize;
  }
  writeFile(file, "a\n");
  // A block size of 0 could make no progress backwards; it gives empty text even though the file
  // has a line.
  EXPECT_EQ(UTILS::fileGetLastNonEmptyLine(file, 0), "");
  EXPECT_EQ(UTILS::fileGetLastNonEmptyLine(dir / "missing", 10), "");
  EXPECT_EQ(UTILS::fileGetLastNonEmptyLine("", 10), "");
}

TEST(FileBase, MakePath)
{
  TempDir dir;
  // A doubled slash, a backslash and a trailing slash all count as plain separators, so this makes
  // a/b/c/d.
  EXPECT_EQ(UTILS::makePath(dir / "a/b//c\\d/"), 0);
  EXPECT_TRUE(UTILS::fileIsDirectory(dir / "a/b/c/d"));
  struct stat info;
  ASSERT_EQ(stat((dir / "a/b").c_str(), &info), 0);
  // Looks at a folder made on the way, which must be open to its owner for the deeper ones to be
  // created in it.
  EXPECT_EQ(info.st_mode & 0700, 0700);
  EXPECT_EQ(UTILS::makePath(dir / "a/b"), 0);  // already there
  EXPECT_EQ(UTILS::makePath(""), -1);

  writeFile(dir / "plain", "x");
  // A plain file in the middle of the path cannot hold folders, so the call fails.
  EXPECT_EQ(UTILS::makePath(dir / "plain/sub/deeper"), -1);
  EXPECT_FALSE(UTILS::fileIsDirectory(dir / "plain/sub"));

  // A relative path is made below the working directory.
  const std::string before = UTILS::getCurrentDirectory();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_EQ(UTILS::makePath("rel/one"), 0);
  EXPECT_EQ(UTILS::getCurrentDirectory(), dir.path());
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_TRUE(UTILS::fileIsDirectory(dir / "rel/one"));
}

TEST(FileBase, NewNamesAndProbes)
{
  TempDir dir;
  const std::string base = dir / "temp.txt";
  // Numbers are tried from 1, and a folder takes a name just as a file does: with 1 a file and 2 a
  // folder, the answer is 3. The second argument goes between name and number.
  EXPECT_EQ(UTILS::fileFindNewFileName(base, ""), base + "1");
  writeFile(base + "1", "x");
  ASSERT_EQ(mkdir((base + "2").c_str(), 0755), 0);
  EXPECT_EQ(UTILS::fileFindNewFileName(base, ""), base + "3");
  EXPECT_EQ(UTILS::fileFindNewFileName(dir / "run", "_"), dir / "run_1");

  EXPECT_TRUE(UTILS::fileIsDirectoryWriteable(dir.path()));
  EXPECT_TRUE(UTILS::fileIsDirectoryWriteable(dir.path() + "/"));
  // The probe is gone again, and the existing names were left alone.
  EXPECT_FALSE(UTILS::fileIsFile(base + "3"));
  EXPECT_EQ(utilsTest::readFile(base + "1"), "x");
  EXPECT_FALSE(UTILS::fileIsDirectoryWriteable(dir / "missing"));
  EXPECT_FALSE(UTILS::fileIsDirectoryWriteable(""));

  ScopedEnv tmp("TMPDIR", dir.path().c_str());
  const std::string name = UTILS::getTempFileName("", ".csv");
  // One slash, the seven letters of tmpfile, a word of eight characters and the four of the
  // extension. The offset 8 used below is the slash plus tmpfile.
  ASSERT_EQ(name.size(), dir.path().size() + 1 + 7 + 8 + 4) << name;
  EXPECT_EQ(name.substr(0, dir.path().size() + 8), dir.path() + "/tmpfile");
  EXPECT_EQ(name.substr(name.size() - 4), ".csv");
  const std::string word = name.substr(dir.path().size() + 8, 8);
  EXPECT_EQ(word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
            std::string::npos);
  // Only a name is returned and no file is made, so the caller does not hold the name yet.
  EXPECT_FALSE(UTILS::fileIsFile(name));
  EXPECT_EQ(UTILS::getTempFileName("trk", "").substr(0, dir.path().size() + 4), dir.path() + "/trk");
}

// A file of the writer's own name is made only where nothing is: a file, a folder or a
// link planted at the name (one that points nowhere too) is left as it was and the next
// name is tried.
TEST(FileBase, NewFilesReplaceNothing)
{
  TempDir dir;
  std::string reason;
  EXPECT_EQ(UTILS::createNewFile(dir / "a.txt", "new", reason), UTILS::Created::OK);
  EXPECT_EQ(utilsTest::readFile(dir / "a.txt"), "new");
  EXPECT_EQ(UTILS::createNewFile(dir / "a.txt", "other", reason), UTILS::Created::EXISTS);
  EXPECT_EQ(utilsTest::readFile(dir / "a.txt"), "new");
  ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "link.txt").c_str()), 0);
  EXPECT_EQ(UTILS::createNewFile(dir / "link.txt", "x", reason), UTILS::Created::EXISTS);
  // Opening the name in the usual way would follow the link and create its target. That the target
  // is still absent shows this did not happen.
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  // A missing folder is FAILED with the system's reason, not EXISTS, because trying another name
  // would not help.
  EXPECT_EQ(UTILS::createNewFile(dir / "missing/a.txt", "x", reason), UTILS::Created::FAILED);
  EXPECT_EQ(reason, std::strerror(ENOENT));

  // 1700000000 is 2023-11-14 22:13:20 UTC (python3's datetime).
  std::optional<ScopedEnv> zone;
  zone.emplace("TZ", "UTC");
  // The name is written in local time, and tzset makes the C library take up the changed TZ.
  tzset();
  const std::time_t when = 1700000000;
  const std::string first = dir / "kept-20231114-221320.rul";
  std::string path;
  // The first name carries no number. The second file of the same second gets -2, and a slash at
  // the end of the folder is not doubled.
  EXPECT_EQ(UTILS::createTimeStampedFile(dir.path(), "kept-", ".rul", "one", path, reason, when), UTILS::Created::OK);
  EXPECT_EQ(path, first);
  EXPECT_EQ(UTILS::createTimeStampedFile(dir.path() + "/", "kept-", ".rul", "two", path, reason, when),
            UTILS::Created::OK);
  EXPECT_EQ(path, dir / "kept-20231114-221320-2.rul");
  // A folder and a link take up -3 and -4, so the next free name is -5. The link points to the
  // first file, whose contents are checked below to show that nothing was written through it.
  ASSERT_EQ(mkdir((dir / "kept-20231114-221320-3.rul").c_str(), 0755), 0);
  ASSERT_EQ(symlink(first.c_str(), (dir / "kept-20231114-221320-4.rul").c_str()), 0);
  EXPECT_EQ(UTILS::createTimeStampedFile(dir.path(), "kept-", ".rul", "five", path, reason, when), UTILS::Created::OK);
  EXPECT_EQ(path, dir / "kept-20231114-221320-5.rul");
  EXPECT_EQ(utilsTest::readFile(first), "one");
  EXPECT_EQ(utilsTest::readFile(path), "five");
  // Every name taken: the last one tried, nothing written.
  for (int n = 6; n <= UTILS::TIME_STAMPED_NAME_TRIES; ++n)
    writeFile(dir / ("kept-20231114-221320-" + std::to_string(n) + ".rul"), "");
  EXPECT_EQ(UTILS::createTimeStampedFile(dir.path(), "kept-", ".rul", "late", path, reason, when),
            UTILS::Created::EXISTS);
  EXPECT_EQ(path, dir / ("kept-20231114-221320-" + std::to_string(UTILS::TIME_STAMPED_NAME_TRIES) + ".rul"));
  EXPECT_EQ(utilsTest::readFile(path), "");
  // The path stays at the first, unnumbered name: a failure other than a taken name ends the tries
  // at once.
  EXPECT_EQ(UTILS::createTimeStampedFile(dir / "missing", "kept-", ".rul", "x", path, reason, when),
            UTILS::Created::FAILED);
  EXPECT_EQ(path, dir / "missing/kept-20231114-221320.rul");
  EXPECT_EQ(reason, std::strerror(ENOENT));
  zone.reset();
  // Run after the variable has been put back, so the C library does not stay on UTC for later
  // tests.
  tzset();
}

TEST(FileBase, TheKeptWorkFolder)
{
  struct Case
  {
    const char* korvidHome;
    const char* home;
    const char* folder;
  };
  // KORVID_HOME goes before HOME, but an empty value counts as unset here, unlike in fileTempDir.
  // Trailing slashes are cut, except that the root stays "/". With neither set the result is
  // empty.
  const Case cases[] = {{"/k", "/h", "/k"},     {"/k//", nullptr, "/k"}, {"", "/h/", "/h"},
                        {nullptr, "/h", "/h"}, {"/", nullptr, "/"},     {nullptr, nullptr, ""}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.korvidHome ? c.korvidHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    ScopedEnv korvidHome("KORVID_HOME", c.korvidHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(UTILS::keptWorkFolder(), c.folder);
  }
}

// Folder entries come in no fixed order, so results are sorted before they are compared.
std::vector<std::string> sorted(std::vector<std::string> v)
{
  std::sort(v.begin(), v.end());
  return v;
}

TEST(FileBase, FindByExtension)
{
  TempDir dir;
  ASSERT_EQ(UTILS::makePath(dir / "sub/deep"), 0);
  ASSERT_EQ(UTILS::makePath(dir / ".hidden"), 0);
  ASSERT_EQ(UTILS::makePath(dir / "dir.ttf"), 0);  // a directory never matches
  // The file named ttf lacks the dot and must not match. B.TTF and g.GIF match only when letter
  // case is ignored.
  for (const char* f : {"a.ttf", "B.TTF", "c.txt", "sub/d.ttf", "sub/deep/e.ttf", ".hidden/f.ttf", "ttf", "g.GIF"})
    writeFile(dir / f, "x");
  // A link loop back to the top and a link to a sibling directory.
  ASSERT_EQ(symlink(dir.path().c_str(), (dir / "sub/deep/up").c_str()), 0);
  ASSERT_EQ(symlink((dir / "sub/deep").c_str(), (dir / "sub/deeplink").c_str()), 0);

  // The entry put in beforehand must survive: the function appends and does not clear. The three
  // flags ask, in order, for full paths, for matching without regard to case and for a search of
  // the folders below.
  std::vector<std::string> found{"kept"};
  UTILS::findByExtension(dir.path().c_str(), ".ttf", &found, false, false, false);
  EXPECT_EQ(sorted(found), (std::vector<std::string>{"a.ttf", "kept"}));

  found.clear();
  UTILS::findByExtension(dir.path().c_str(), ".ttf", &found, true, true, false);
  EXPECT_EQ(sorted(found), (std::vector<std::string>{dir / "B.TTF", dir / "a.ttf"}));

  // Letter case folded as ASCII under every locale.
  korvTest::underCAndTurkish([&] {
    // Cleared inside the lambda because it runs once per locale and the results would otherwise
    // add up.
    found.clear();
    UTILS::findByExtension(dir.path().c_str(), ".gif", &found, false, true, false);
    EXPECT_EQ(found, (std::vector<std::string>{"g.GIF"}));
  });

  found.clear();
  UTILS::findByExtension(dir.path().c_str(), ".ttf", &found, true, false, true);
  // Dot-directories are skipped; the link back to the top is not entered (the
  // top is open on the path); the linked sibling is searched under both names.
  EXPECT_EQ(sorted(found), (std::vector<std::string>{dir / "a.ttf", dir / "sub/d.ttf", dir / "sub/deep/e.ttf",
                                                     dir / "sub/deeplink/e.ttf"}));

  found.clear();
  // A missing folder adds nothing. The next call asks for an extension longer than the file names,
  // where there are not enough characters to compare; it must find nothing as well.
  UTILS::findByExtension((dir / "missing").c_str(), ".ttf", &found, true, false, true);
  UTILS::findByExtension(dir.path().c_str(), "a-much-longer-extension-than-any-name.ttf", &found, true, false, true);
  EXPECT_TRUE(found.empty());
}
}
