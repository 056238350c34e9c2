/*
 * Checks the console logger against real files in a temporary home folder. The fixture points HOME
 * there before a test makes its logger, because the log's path is derived from the home folder.
 * Lines travel from addEntry through the model's filters and repeat check to the bound logger, and
 * the tests read them back from the file. What the logger reports about opening that file is read
 * from the fixture's sink. The last test runs the text filter alone, without a model or a file.
 */
#include "qtutils/ConsoleLogger.h"
#include "qtutils/RemovableFiles.h"
#include "qtutils/testing/QtTestSupport.h"

#include "core/SystemTimeSource.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace consoleLoggerTestFile
{

namespace
{
using korvCore::ScopedSystemTimeSource;
using korvCore::SystemClockReading;
using korvQt::ConsoleDataModel;
using korvQt::ConsoleLogger;
using korvQt::SimpleConsoleTextFilter;
using korvQt::testing::ScopedEnv;

// Worked out on each call and not stored, because QDir::homePath() follows HOME, which differs
// from test to test.
QString logsPath()
{
  return QDir::homePath() + "/.config/KORVID SDK/logs";
}

// The one console log of this name in the logs folder.
QString logFile(const QString& name)
{
  // The rest of the file name varies, so a wildcard finds it. No match or several give an empty
  // path, so a second log in the folder counts as a failure and is not picked by chance.
  const QStringList found = QDir(logsPath()).entryList({name + "_*.log"}, QDir::Files);
  return found.size() == 1 ? logsPath() + "/" + found.first() : QString();
}

// A failed open gives a marker text, so a comparison fails with a readable reason and is not
// mistaken for an empty log.
QString readFile(const QString& path)
{
  QFile in(path);
  return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QStringLiteral("<cannot read>");
}

class ConsoleLoggerTest : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(home_.isValid()); }
  void TearDown() override
  {
    // One test takes away the write permission. The owner needs it back before home_ is destroyed,
    // or files left in the folder could not be deleted.
    QFile::setPermissions(home_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  // Must stay ahead of homeEnv_, which reads its path, and so is also destroyed after HOME has
  // been put back.
  QTemporaryDir home_;
  ScopedEnv homeEnv_{"HOME", home_.path().toLocal8Bit().constData()};
  korvNotify::CaptureSink sink_;
};

TEST_F(ConsoleLoggerTest, WritesEveryAnnouncedLine)
{
  double now = 1.0;
  ScopedSystemTimeSource clock([&now] { return SystemClockReading::fromSeconds(now); });
  ConsoleDataModel model;
  auto filter = std::make_shared<SimpleConsoleTextFilter>();
  filter->addFilter("secret");
  model.addEntryFilter(filter);

  ConsoleLogger logger("console");
  logger.bindTo(&model);
  const QString file = logFile("console");
  ASSERT_FALSE(file.isEmpty());
  const auto messages = sink_.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].severity, korvNotify::NOTIFY_INFO);
  EXPECT_EQ(messages[0].text, "Opened console log file: " + file.toStdString());

  model.addEntry(korvNotify::NOTIFY_ERROR, "net", "one\ntwo\r\nthree");
  model.addEntry(korvNotify::NOTIFY_ERROR, "net", "one");            // a repeat
  model.addEntry(korvNotify::NOTIFY_WARN, "net", "the secret word");  // filtered
  now = 2.5;
  model.addEntry(korvNotify::NOTIFY_DEBUG_INFO, "disk", "not shown, still logged");

  // The logger is still open, so each line has to reach the file as it is written. The model was
  // never flushed either: the log follows the announcements, not the rows. One entry of three
  // lines gives three records with the same time, while the repeat and the filtered line leave
  // none.
  EXPECT_EQ(readFile(file), "[1/1/70 0:00:01.000 UTC]\t[ERROR]\t[net]\tone\n"
                            "[1/1/70 0:00:01.000 UTC]\t[ERROR]\t[net]\ttwo\n"
                            "[1/1/70 0:00:01.000 UTC]\t[ERROR]\t[net]\tthree\n"
                            "[1/1/70 0:00:02.500 UTC]\t[DEBUG_INFO]\t[disk]\tnot shown, still logged\n");
}

TEST_F(ConsoleLoggerTest, FeedsFromSeveralModels)
{
  ConsoleDataModel first;
  ConsoleDataModel second;
  ConsoleLogger logger("console");
  logger.bindTo(&first);
  // A second binding adds a source and leaves the first one connected.
  logger.bindTo(&second);
  first.addEntry(korvNotify::NOTIFY_WARN, "a", "from the first");
  second.addEntry(korvNotify::NOTIFY_WARN, "b", "from the second");
  const QString text = readFile(logFile("console"));
  // These models run on the real clock, so only the end of each record is compared.
  EXPECT_TRUE(text.contains("[a]\tfrom the first\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("[b]\tfrom the second\n")) << text.toStdString();
}

TEST_F(ConsoleLoggerTest, WithoutAHomeSaysWhereItCouldNotOpen)
{
  ScopedEnv noHome("HOME", nullptr);
  ConsoleDataModel model;
  ConsoleLogger logger("console");
  // A logger that has no file can still be bound and fed; the line is simply not kept.
  logger.bindTo(&model);
  model.addEntry(korvNotify::NOTIFY_WARN, "a", "lost");

  std::vector<std::string> texts;
  for (const korvNotify::Message& m : sink_.messages())
    texts.push_back(m.text);
  ASSERT_FALSE(texts.empty());
  // The brackets hold the folder that was tried, empty here. The list is searched because other
  // messages may stand beside this one.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Unable to open console log file in []"), texts.end());
}

TEST_F(ConsoleLoggerTest, AFileThatCannotBeCreatedIsNamed)
{
  // Folder permissions do not stop the superuser, for whom the file would be created after all.
  // When the helper returns true, this process has nothing left to check.
  if (korvQt::testing::rerunUnprivileged())
    return;
  ASSERT_TRUE(QFile::setPermissions(home_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  ConsoleLogger logger("console");

  // The logs folder cannot be made either, so the path reported lies directly in the home folder.
  // It is compared only up to "console_", as the rest of the name varies.
  const std::string prefix = "Unable to open console log file " + home_.path().toStdString() + "/console_";
  bool reported = false;
  for (const korvNotify::Message& m : sink_.messages())
  {
    if (m.text.rfind(prefix, 0) == 0)
    {
      reported = true;
      EXPECT_EQ(m.severity, korvNotify::NOTIFY_WARN);
    }
  }
  EXPECT_TRUE(reported);
  EXPECT_TRUE(QDir(home_.path()).isEmpty());
}

TEST_F(ConsoleLoggerTest, CleanKeepsTheCurrentLog)
{
  ASSERT_TRUE(QDir().mkpath(logsPath()));
  QFile old(logsPath() + "/console_2020-01-01_00-00-00_1.log");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.close();
  const ConsoleLogger logger("console");
  EXPECT_EQ(logger.clean(korvQt::RemovableFiles(false, 0, false, 0, true, 0)), 0);
  EXPECT_FALSE(QFileInfo::exists(old.fileName()));
  // Both logs match the same name pattern, and logFile wants exactly one match, so this also shows
  // that the current file survived.
  EXPECT_FALSE(logFile("console").isEmpty());
}

TEST(SimpleConsoleTextFilter, DropsLinesContainingAFilterText)
{
  SimpleConsoleTextFilter filter;
  filter.addCommonQtPngFilters();
  filter.addCommonOsgEarthFilters();
  struct Case
  {
    const char* text;
    bool accepted;
  };
  // Matching is a plain substring search. Text around the filter text does not matter, but a
  // shortened text, other capitals or one space in place of two let the line through.
  const Case cases[] = {
    {"x libpng warning: iCCP: known incorrect sRGB profile y", false},
    {"libpng warning: iCCP: known incorrect", true},
    {"LIBPNG WARNING: ICCP: KNOWN INCORRECT SRGB PROFILE", true},
    {"[osgEarth]  SQID100kmCell SW=12", false},
    {"[osgEarth] SQID100kmCell SW=12", true},
    {"QXcbConnection: XCB error: 8 (BadMatch), sequence", false},
    {"an ordinary line", true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    ConsoleDataModel::ConsoleEntry entry{0.0, korvNotify::NOTIFY_WARN, "chan", c.text};
    EXPECT_EQ(filter.acceptEntry(entry), c.accepted);
    // This filter only accepts or refuses; unlike a rewriting one it must leave the text alone.
    EXPECT_EQ(entry.text, c.text);
  }

  SimpleConsoleTextFilter empty;
  ConsoleDataModel::ConsoleEntry entry{0.0, korvNotify::NOTIFY_WARN, "chan", "anything"};
  EXPECT_TRUE(empty.acceptEntry(entry));
  empty.addFilter("");
  EXPECT_FALSE(empty.acceptEntry(entry));
}
}

}  // namespace consoleLoggerTestFile
