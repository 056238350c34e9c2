/*
 * Checks a logger that writes each text straight to a file in a logs folder below the user's home.
 * Every test gets a temporary HOME and a sink that captures notifications, so it can compare
 * return codes, files on disk and warnings. A log is opened once with open(), filled with
 * addText() and kept apart from older logs, which clean() removes by a given policy. The failure
 * tests take away HOME, permissions or file space and check both the result and how many warnings
 * appear.
 */
#include "qtutils/PersistentFileLogger.h"
#include "core/tests/FileSizeLimit.h"
#include "qtutils/RemovableFiles.h"
#include "qtutils/testing/QtTestSupport.h"

#include "standin/notify/korvNotify.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace
{
using korvQt::PersistentFileLogger;
using korvQt::RemovableFiles;
using korvQt::testing::ScopedEnv;

// Chooses every file it is shown.
const RemovableFiles REMOVE_ALL(false, 0, false, 0, true, 0);

// A file that cannot be opened yields a marker text and not an empty string, so a missing file is
// never mistaken for an empty one.
QString readFile(const QString& path)
{
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly))
    return QStringLiteral("<cannot read>");
  return QString::fromUtf8(in.readAll());
}

// Opening for writing truncates an existing file. A failed ASSERT here ends only this helper; the
// calling test is marked as failed but goes on.
void touch(const QString& path)
{
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Keeps only messages of warning severity, in the order in which the sink holds them, so that
// tests can index them by sequence.
std::vector<std::string> warnings(const korvNotify::CaptureSink& sink)
{
  std::vector<std::string> texts;
  for (const korvNotify::Message& m : sink.messages())
  {
    if (m.severity == korvNotify::NOTIFY_WARN)
      texts.push_back(m.text);
  }
  return texts;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
  // With start position 0, rfind() can match only at the very beginning, so it does not search the
  // rest of the text.
  return text.rfind(prefix, 0) == 0;
}

// Each test has a home folder of its own.
class PersistentFileLoggerTest : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(home_.isValid()); }
  // Tests take write permissions away; the folder must stay removable.
  void TearDown() override
  {
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // The home folder comes first, because a folder inside it can be changed only if its parent
    // can be entered.
    QFile::setPermissions(home_.path(), all);
    if (QFileInfo(logsPath()).isDir())
      QFile::setPermissions(logsPath(), all);
  }

  QString logsPath() const { return home_.path() + "/.config/KORVID SDK/logs"; }

  // Must stay declared before `homeEnv_`, whose initialiser uses its path. Members are destroyed
  // in reverse order, so the folder also outlives the changed environment.
  QTemporaryDir home_;
  ScopedEnv homeEnv_{"HOME", home_.path().toLocal8Bit().constData()};
  korvNotify::CaptureSink sink_;
};

TEST_F(PersistentFileLoggerTest, NamesTheFileAfterLoggerTimeAndProcess)
{
  // The system's date program gives a UTC time that does not depend on Qt's clock functions. A log
  // stamped in local time would miss the reference in any zone with an offset.
  QProcess date;
  date.start("date", {"-u", "+%Y-%m-%d_%H-%M-%S"});
  ASSERT_TRUE(date.waitForFinished());
  // Neither string carries a zone, so Qt reads this one and the stamp below in the same way, and
  // their difference in seconds is meaningful.
  const QDateTime reference =
    QDateTime::fromString(QString::fromLatin1(date.readAll()).trimmed(), "yyyy-MM-dd_hh-mm-ss");
  ASSERT_TRUE(reference.isValid());

  // The characters "<", ">" and "|" are expected to be left out of the file name, which makes
  // "xyz".
  PersistentFileLogger logger("x<y>|z");
  EXPECT_TRUE(logger.filename().isEmpty());
  EXPECT_TRUE(logger.filePath().isEmpty());
  ASSERT_EQ(logger.open(), 0);
  EXPECT_TRUE(logger.isOpen());

  EXPECT_EQ(logger.filePath(), logsPath());
  const QFileInfo file(logger.filename());
  EXPECT_EQ(file.absolutePath(), logsPath());
  EXPECT_EQ(logger.filename(), logger.filePath() + "/" + file.fileName());
  const QString pid = QString::number(QCoreApplication::applicationPid());
  ASSERT_TRUE(file.fileName().startsWith("xyz_"));
  ASSERT_TRUE(file.fileName().endsWith("_" + pid + ".log"));
  // "xyz_" takes the first 4 characters, and a stamp such as 2024-06-01_12-00-00 is 19 long.
  const QString stamp = file.fileName().mid(4, 19);
  const QDateTime written = QDateTime::fromString(stamp, "yyyy-MM-dd_hh-mm-ss");
  ASSERT_TRUE(written.isValid()) << stamp.toStdString();
  // Allows one second, since the clock may tick between running date and opening the log.
  EXPECT_LE(std::abs(reference.secsTo(written)), 1);
  EXPECT_TRUE(file.exists());
  EXPECT_TRUE(warnings(sink_).empty());
}

TEST_F(PersistentFileLoggerTest, EachTextIsOnDiskWhenAddTextReturns)
{
  PersistentFileLogger logger("history");
  ASSERT_EQ(logger.open(), 0);
  EXPECT_EQ(logger.addText("first,line\n"), 0);
  // Read while the logger still has the file open, so the text must have left its buffers already.
  EXPECT_EQ(readFile(logger.filename()), "first,line\n");
  // The two escaped bytes are one letter in UTF-8, which checks the encoding. No line break is
  // added after the text, as the next comparison shows.
  EXPECT_EQ(logger.addText(QString::fromUtf8("zweite Zeile \xC3\xA4")), 0);
  EXPECT_EQ(readFile(logger.filename()), QString::fromUtf8("first,line\nzweite Zeile \xC3\xA4"));
}

TEST_F(PersistentFileLoggerTest, OpensOnceAndNeverRetries)
{
  PersistentFileLogger logger("once");
  ASSERT_EQ(logger.open(), 0);
  const QString first = logger.filename();
  // A second open() reports success again but keeps the same file; the folder count below proves
  // that no other was created.
  EXPECT_EQ(logger.open(), 0);
  EXPECT_EQ(logger.filename(), first);
  EXPECT_EQ(QDir(logsPath()).entryList(QDir::Files).size(), 1);
}

TEST_F(PersistentFileLoggerTest, AddTextBeforeOpenWritesNothing)
{
  PersistentFileLogger logger("early");
  EXPECT_EQ(logger.addText("lost"), 1);
  EXPECT_EQ(logger.addText("lost again"), 1);
  // addText() neither opens the log nor creates its folder, and of the two failures only the first
  // gives a warning.
  EXPECT_FALSE(QFileInfo::exists(logsPath()));
  const auto texts = warnings(sink_);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(startsWith(texts[0], "Unable to open: ")) << texts[0];
}

// Two loggers of one name made in the same second share the expected name; the
// second takes the next free suffix, and numbering goes on past 9.
TEST_F(PersistentFileLoggerTest, NeverReusesAnExistingName)
{
  bool sameSecond = false;
  // The expected name clash needs both files to be opened within one second. If the clock ticks in
  // between, the attempt is repeated with new loggers, up to five times.
  for (int attempt = 0; attempt < 5 && !sameSecond; ++attempt)
  {
    auto first = std::make_unique<PersistentFileLogger>("twin");
    auto second = std::make_unique<PersistentFileLogger>("twin");
    auto third = std::make_unique<PersistentFileLogger>("twin");
    ASSERT_EQ(first->open(), 0);
    const QString base = first->filename();
    ASSERT_EQ(second->open(), 0);
    // A stamp from a later second gives the second logger a different base name and no suffix, so
    // this test could not show anything.
    if (second->filename() != base + ".1")
    {
      QDir(logsPath()).removeRecursively();  // the clock passed a second: again
      continue;
    }
    sameSecond = true;
    // QFile::exists() follows links and would report this name as free, although it is taken in
    // the folder.
    QFile::link(base + ".missing", base + ".2");  // a dangling link takes its name too
    // With the base name, .1 and .2 already in use, filling .3 to .9 leaves .10 as the next free
    // name.
    for (int suffix = 3; suffix <= 9; ++suffix)
      touch(base + "." + QString::number(suffix));
    ASSERT_EQ(third->open(), 0);
    EXPECT_EQ(third->filename(), base + ".10");
    EXPECT_EQ(second->addText("second"), 0);
    EXPECT_EQ(third->addText("third"), 0);
    // The files that were already there must be left as they were: the first log and the touched
    // ones are still empty.
    EXPECT_EQ(readFile(base), "");
    EXPECT_EQ(readFile(base + ".1"), "second");
    EXPECT_EQ(readFile(base + ".3"), "");
  }
  EXPECT_TRUE(sameSecond);
}

TEST_F(PersistentFileLoggerTest, CleanRemovesOnlyThisLoggersFilesButNotTheCurrentOne)
{
  ASSERT_TRUE(QDir().mkpath(logsPath()));
  // These have the logger's name, a stamp, a process number and ".log", with or without a numeric
  // suffix, which may have more than one digit.
  const QStringList own = {"a_2020-01-01_00-00-00_1.log", "a_2020-01-01_00-00-00_1.log.3",
                           "a_2019-12-31_23-59-59_4194304.log.12"};
  // Each of these misses the pattern in one way: a longer logger name, a capital letter, a suffix
  // or process part that is not a number, another extension, or a different name that also starts
  // with "a".
  const QStringList others = {"a_b_2020-01-01_00-00-00_1.log", "A_2020-01-01_00-00-00_1.log",
                              "a_2020-01-01_00-00-00_1.log.bak", "a_2020-01-01_00-00-00_x.log",
                              "a_2020-01-01_00-00-00_1.txt", "a1_2020-01-01_00-00-00_1.log"};
  for (const QString& name : own + others)
    touch(logsPath() + "/" + name);

  PersistentFileLogger logger("a");
  // Opened before cleaning, so that the current log also fits the pattern and must be spared by
  // name.
  ASSERT_EQ(logger.open(), 0);
  EXPECT_EQ(logger.clean(REMOVE_ALL), 0);

  QStringList expected = others;
  expected << QFileInfo(logger.filename()).fileName();
  expected.sort();
  EXPECT_EQ(QDir(logsPath()).entryList(QDir::Files, QDir::Name), expected);
}

TEST_F(PersistentFileLoggerTest, CleanTakesBracketsInNamesLiterally)
{
  ASSERT_TRUE(QDir().mkpath(logsPath()));
  touch(logsPath() + "/a[1]_2020-01-01_00-00-00_1.log");
  touch(logsPath() + "/a1_2020-01-01_00-00-00_1.log");
  // Read as a wildcard, "[1]" would match the single character 1. Cleaning would then remove the
  // a1 file and keep the logger's own.
  PersistentFileLogger logger("a[1]");
  EXPECT_EQ(logger.clean(REMOVE_ALL), 0);
  EXPECT_EQ(QDir(logsPath()).entryList(QDir::Files), QStringList{"a1_2020-01-01_00-00-00_1.log"});
}

TEST_F(PersistentFileLoggerTest, CleanBeforeOpenCreatesTheFolderAndRemovesOldLogs)
{
  PersistentFileLogger logger("history");
  // An absent folder is not an error: it is created and there is nothing to remove.
  EXPECT_EQ(logger.clean(REMOVE_ALL), 0);
  EXPECT_TRUE(QFileInfo(logsPath()).isDir());

  touch(logsPath() + "/history_2020-01-01_00-00-00_1.log");
  EXPECT_EQ(logger.clean(REMOVE_ALL), 0);
  EXPECT_TRUE(QDir(logsPath()).isEmpty());
  // Cleaning must not open a log as a side effect.
  EXPECT_TRUE(logger.filename().isEmpty());
}

TEST_F(PersistentFileLoggerTest, LogsFolderTakenByAFileFallsBackToHome)
{
  ASSERT_TRUE(QDir().mkpath(home_.path() + "/.config/KORVID SDK"));
  // A plain file in the place of the logs folder makes it impossible to create that folder.
  touch(logsPath());

  PersistentFileLogger logger("history");
  ASSERT_EQ(logger.open(), 0);
  EXPECT_EQ(logger.filePath(), home_.path());
  EXPECT_EQ(QFileInfo(logger.filename()).absolutePath(), home_.path());
  EXPECT_EQ(logger.addText("kept"), 0);
  EXPECT_EQ(readFile(logger.filename()), "kept");

  const auto texts = warnings(sink_);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(startsWith(texts[0], "Unable to open: " + logsPath().toStdString())) << texts[0];
  // One warning covers the whole fallback: it starts with the path that failed and also names the
  // folder used instead.
  EXPECT_NE(texts[0].find(home_.path().toStdString()), std::string::npos) << texts[0];
}

TEST_F(PersistentFileLoggerTest, UnknownHomeWritesNothingAnywhere)
{
  // With no home, a path built from an empty string would end up in the root or the current
  // folder. Both are listed before and after to show that nothing was added.
  const QStringList rootBefore = QDir::root().entryList();
  const QStringList currentBefore = QDir::current().entryList();
  ScopedEnv noHome("HOME", nullptr);

  PersistentFileLogger logger("nohome");
  EXPECT_EQ(logger.open(), 1);
  EXPECT_FALSE(logger.isOpen());
  // A repeated open() fails again without another warning, and so does clean(); only two warnings
  // are expected in all.
  EXPECT_EQ(logger.open(), 1);
  EXPECT_EQ(logger.addText("lost"), 1);
  EXPECT_EQ(logger.clean(REMOVE_ALL), 1);

  EXPECT_EQ(QDir::root().entryList(), rootBefore);
  EXPECT_EQ(QDir::current().entryList(), currentBefore);
  const auto texts = warnings(sink_);
  ASSERT_EQ(texts.size(), 2u);  // the open, then the first failed text
  EXPECT_TRUE(startsWith(texts[0], "Unable to open: ")) << texts[0];
  EXPECT_NE(texts[0].find("HOME"), std::string::npos) << texts[0];
  EXPECT_TRUE(startsWith(texts[1], "Unable to open: ")) << texts[1];
}

TEST_F(PersistentFileLoggerTest, ReadOnlyHomeWritesNothingAndSaysWhy)
{
  // Permission bits do not stop the root user, so the test means something only without
  // privileges. When the helper returns true, nothing remains to be done in this run.
  if (korvQt::testing::rerunUnprivileged())
    return;
  // The folder can still be listed and entered, but nothing can be created in it. That blocks the
  // logs folder and the fallback file alike.
  ASSERT_TRUE(QFile::setPermissions(home_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

  PersistentFileLogger logger("history");
  EXPECT_EQ(logger.open(), 1);
  EXPECT_EQ(logger.addText("lost"), 1);
  EXPECT_TRUE(QDir(home_.path()).isEmpty());

  const auto texts = warnings(sink_);
  ASSERT_EQ(texts.size(), 3u);  // the fallback, the file, the first failed text
  for (const std::string& text : texts)
    EXPECT_TRUE(startsWith(text, "Unable to open: ")) << text;
  // The system's reason in the words of the run's locale, and Qt's own for the file.
  EXPECT_NE(texts[0].find(std::strerror(EACCES)), std::string::npos) << texts[0];
  // The logger has its file name even though opening failed, so the warning can say which file it
  // was.
  EXPECT_NE(texts[1].find(logger.filename().toStdString()), std::string::npos) << texts[1];
  EXPECT_NE(texts[1].find(qt_error_string(EACCES).toStdString()), std::string::npos) << texts[1];
}

TEST_F(PersistentFileLoggerTest, CleanReportsFilesItCannotRemove)
{
  if (korvQt::testing::rerunUnprivileged())
    return;
  PersistentFileLogger logger("history");
  ASSERT_EQ(logger.open(), 0);
  // The old log has to be created before the next line takes write permission away from the
  // folder.
  touch(logsPath() + "/history_2020-01-01_00-00-00_1.log");
  // Removing a file needs write permission on its folder, not on the file itself.
  ASSERT_TRUE(QFile::setPermissions(logsPath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

  EXPECT_EQ(logger.clean(REMOVE_ALL), 1);
  const auto texts = warnings(sink_);
  // Only the old log is reported. The current one is passed over and not counted as a failure.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Unable to remove history_2020-01-01_00-00-00_1.log");
}

// A file size limit makes the write fail: the first failure is reported, the
// later ones are only results.
TEST_F(PersistentFileLoggerTest, AFailedWriteIsReportedOnce)
{
  PersistentFileLogger logger("full");
  ASSERT_EQ(logger.open(), 0);

  // The results are kept and checked after the block, so that no failure output has to be written
  // while the file size limit is in force.
  int first = 0;
  int second = 0;
  {
    korvTest::FileSizeLimit full(16);
    ASSERT_TRUE(full.ok());
    // 64 bytes cannot fit under a limit of 16, so this write fails.
    first = logger.addText(QString(64, 'x'));
    // These 4 bytes fail too, because the logger has closed its file after the first error, as
    // isOpen() shows below.
    second = logger.addText("more");
  }

  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(logger.isOpen());
  const auto texts = warnings(sink_);
  ASSERT_EQ(texts.size(), 1u);
  // A failed write uses the same wording as a failed open, followed by the name of the log.
  EXPECT_TRUE(startsWith(texts[0], "Unable to open: " + logger.filename().toStdString())) << texts[0];
}
}
