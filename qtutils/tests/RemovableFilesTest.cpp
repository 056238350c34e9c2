/*
 * Tests the policy that picks old files for removal and the helpers that create and probe folders
 * under the user's home. The policy takes a folder, applies its age, total size and count rules
 * and appends the chosen names, oldest first within a rule; it deletes nothing itself. Files get
 * exact sizes and modification times relative to a fixed NOW, so the limits can be tested to the
 * second. The folder helpers run with a temporary or deliberately unusable HOME.
 */
#include "qtutils/FileUtilities.h"
#include "qtutils/RemovableFiles.h"
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace
{
using korvQt::FileUtilities;
using korvQt::RemovableFiles;
using korvQt::testing::ScopedEnv;

const QDateTime NOW(QDate(2024, 6, 1), QTime(12, 0, 0), Qt::UTC);

struct TestFile
{
  const char* name;
  int bytes;
  // A negative age puts the file in the future.
  qint64 ageSeconds;  // last modified this long before NOW
};

struct PolicyCase
{
  const char* what;
  RemovableFiles policy;
  std::vector<TestFile> files;
  QStringList expected;  // in the order chosen
};

void makeFile(const QDir& dir, const TestFile& file)
{
  QFile out(dir.filePath(file.name));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QByteArray(file.bytes, 'x'));
  ASSERT_TRUE(out.flush());  // a later flush would date the file again
  // Set last, after all bytes are written, because writing would change the modification time
  // again.
  ASSERT_TRUE(out.setFileTime(NOW.addSecs(-file.ageSeconds), QFileDevice::FileModificationTime));
}

TEST(RemovableFiles, ChoosesByAgeSizeAndCount)
{
  // The policy's arguments are three pairs of switch and limit: age in seconds, total bytes,
  // number of files. In the size case 60 + 50 + 40 = 150 exceeds 100; without a.log 90 remain, so
  // b.log stays. In the aged-out case a.log and d.log go by age, which leaves three files for a
  // limit of two, so b.log follows. That is why the expected order is a, d, b and not purely by
  // age.
  const std::vector<PolicyCase> cases = {
    {"the age bound is included",
     RemovableFiles(true, 1209600, false, 1048576, false, 10),
     {{"a.log", 1, 1209600}, {"b.log", 1, 1209599}},
     {"a.log"}},
    {"the oldest go until the rest fits under the size limit",
     RemovableFiles(false, 0, true, 100, false, 0),
     {{"a.log", 60, 300}, {"b.log", 50, 200}, {"c.log", 40, 100}},
     {"a.log"}},
    {"the oldest go until the count fits",
     RemovableFiles(false, 0, false, 0, true, 2),
     {{"e.log", 1, 100}, {"d.log", 1, 200}, {"c.log", 1, 300}, {"b.log", 1, 400}, {"a.log", 1, 500}},
     {"a.log", "b.log", "c.log"}},
    {"aged-out files count as removed for the count rule",
     RemovableFiles(true, 1000, false, 0, true, 2),
     {{"a.log", 1, 5000}, {"b.log", 1, 400}, {"c.log", 1, 300}, {"d.log", 1, 2000}, {"e.log", 1, 100}},
     {"a.log", "d.log", "b.log"}},
    {"a file chosen for size counts in the count test of the next ones",
     RemovableFiles(false, 0, true, 100, true, 2),
     {{"a.log", 60, 400}, {"b.log", 50, 300}, {"c.log", 40, 200}, {"d.log", 10, 100}},
     {"a.log", "b.log"}},
    {"equal times are taken in name order",
     RemovableFiles(false, 0, false, 0, true, 1),
     {{"c.log", 1, 100}, {"a.log", 1, 100}, {"b.log", 1, 100}},
     {"a.log", "b.log"}},
    {"limits compare strictly",
     RemovableFiles(false, 0, true, 100, true, 2),
     {{"a.log", 60, 200}, {"b.log", 40, 100}},
     {}},
    {"a file dated in the future is never too old",
     RemovableFiles(true, 0, false, 0, false, 0),
     {{"a.log", 1, -3600}, {"b.log", 1, 0}},
     {"b.log"}},
    {"every rule off",
     RemovableFiles(false, 0, false, 0, false, 0),
     {{"a.log", 1000, 99999999}, {"b.log", 1000, 99999999}},
     {}},
  };
  for (const PolicyCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    for (const TestFile& file : c.files)
      makeFile(dir, file);
    QStringList chosen;
    // Passing NOW makes the result independent of when the test runs.
    c.policy.calculateAt(dir, chosen, NOW);
    EXPECT_EQ(chosen, c.expected);
  }
}

TEST(RemovableFiles, ListsOnlyPlainFilesMatchingTheFolderFilters)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QDir dir(folder.path());
  makeFile(dir, {"old.log", 1, 100000});
  makeFile(dir, {"old.txt", 1, 100000});
  // Both the hidden file and the folder below match "*.log" and must still be left out.
  makeFile(dir, {".hidden.log", 1, 100000});
  ASSERT_TRUE(dir.mkdir("folder.log"));
  dir.setNameFilters({"*.log"});

  QStringList chosen;
  RemovableFiles(true, 10, false, 0, false, 0).calculateAt(dir, chosen, NOW);
  EXPECT_EQ(chosen, QStringList{"old.log"});
}

TEST(RemovableFiles, UsesTheCurrentTimeByDefault)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QDir dir(folder.path());
  QFile fresh(dir.filePath("fresh.log"));
  ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
  fresh.close();
  QFile old(dir.filePath("old.log"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
  old.close();

  QStringList chosen;
  // The old file is 7200 seconds old against a limit of 3600, and the fresh one about 0, so a slow
  // run cannot change the outcome.
  RemovableFiles(true, 3600, false, 0, false, 0).calculate(dir, chosen);
  EXPECT_EQ(chosen, QStringList{"old.log"});
}

TEST(FileUtilities, CreatesTheFolderUnderTheConfigurationFolder)
{
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ScopedEnv homeEnv("HOME", home.path().toLocal8Bit().constData());

  QString path = "unchanged";
  EXPECT_EQ(FileUtilities::createHomePath("logs/sub", false, path), 0);
  EXPECT_EQ(path, home.path() + "/.config/KORVID SDK/logs/sub");
  EXPECT_TRUE(QFileInfo(path).isDir());
  // The check for write access must not leave its file behind.
  EXPECT_FALSE(QFileInfo::exists(path + "/testWritable"));
}

TEST(FileUtilities, RefusesAbsolutePathsAndUnknownHomes)
{
  QString path = "unchanged";
  // An absolute path is refused with 3 before the output is touched, whereas an unusable home
  // gives 2 and clears it.
  EXPECT_EQ(FileUtilities::createHomePath("/tmp/logs", false, path), 3);
  EXPECT_EQ(path, "unchanged");

  struct HomeCase
  {
    const char* what;
    const char* home;  // null: unset
  };
  // A relative HOME counts as unknown too, since its meaning would change with the current folder.
  for (const HomeCase& c : {HomeCase{"unset", nullptr}, HomeCase{"empty", ""}, HomeCase{"relative", "home"}})
  {
    SCOPED_TRACE(c.what);
    ScopedEnv homeEnv("HOME", c.home);
    path = "unchanged";
    EXPECT_EQ(FileUtilities::createHomePath("logs", false, path), 2);
    EXPECT_TRUE(path.isEmpty());
  }
}

TEST(FileUtilities, PathWritableCreatesMissingFolders)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Two levels are missing, so the parent has to be created as well.
  const QString path = folder.path() + "/a/b";
  EXPECT_TRUE(FileUtilities::isPathWritable(path));
  EXPECT_TRUE(QFileInfo(path).isDir());
  EXPECT_FALSE(QFileInfo::exists(path + "/testWritable"));

  QFile plain(folder.path() + "/plain");
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // A plain file cannot contain a folder, so creating the path fails.
  EXPECT_FALSE(FileUtilities::isPathWritable(folder.path() + "/plain/sub"));
}

TEST(FileUtilities, ReadOnlyHomeIsNotWritable)
{
  if (korvQt::testing::rerunUnprivileged())
    return;
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ASSERT_TRUE(QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  ScopedEnv homeEnv("HOME", home.path().toLocal8Bit().constData());

  QString path = "unchanged";
  // Here the home is known but cannot be written to, which has its own code, 1, and also clears
  // the path.
  EXPECT_EQ(FileUtilities::createHomePath("logs", false, path), 1);
  EXPECT_TRUE(path.isEmpty());
  EXPECT_FALSE(FileUtilities::isPathWritable(home.path()));
  // Gives write permission back before the temporary folder is cleaned up.
  ASSERT_TRUE(QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner));
}
}
