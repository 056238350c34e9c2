/*
 * Checks the texts an exception carries and the report it sends to the notify system when it is
 * destroyed. The fixture's sink collects those reports, and the tests end an exception's life in
 * an inner block or a catch handler before counting them. A plain exception's what() is its bare
 * description, while a class that names itself puts its name and " : " in front. The enabled state
 * of a severity outlives a single test, so the fixture restores it.
 */
#include "core/Exception.h"
#include "core/SystemTimeSource.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "standin/notify/korvNotify.h"

namespace {

using korvNotify::CaptureSink;
using korvNotify::Message;
using korvNotify::NOTIFY_ERROR;
using testing::MatchesRegex;

// Captures messages and makes sure severity 2 is switched back on afterwards.
class ExceptionTest : public testing::Test {
protected:
  // Runs even when an expectation failed, so a test that disabled the severity cannot silence the
  // reports that later tests count.
  ~ExceptionTest() override { korvNotify::setNotifyEnabled(NOTIFY_ERROR, true); }

  std::vector<std::string> errorTexts() const {
    std::vector<std::string> texts;
    for (const Message& m : sink_.messages()) {
      if (m.severity == NOTIFY_ERROR) texts.push_back(m.text);
    }
    return texts;
  }

  CaptureSink sink_;
};

// A derived exception naming itself, as classes outside the library do.
class ParseError : public korvCore::Exception {
public:
  ParseError(const std::string& file, const std::string& description, int line)
      : Exception(file, description, line) {
    // Called from the derived constructor's body because the object's dynamic type is still
    // Exception while the base constructor runs.
    addName_();
  }
};

TEST_F(ExceptionTest, TimeExceptionWhatCodeAndRawDescription) {
  const std::string description = "korvCore::isLeapYear, The given year is not valid.";
  korvCore::TimeException e(7, description);
  // Named as the source names the class, and without a line it does not have.
  EXPECT_EQ(std::string(e.what()), "korvCore::TimeException : " + description);
  EXPECT_EQ(e.code(), 7);
  EXPECT_EQ(e.rawDescription(), description);
  EXPECT_EQ(e.description(), description);
  EXPECT_EQ(e.locatedText(), description);
  EXPECT_EQ(e.line(), 0);
}

TEST_F(ExceptionTest, DestroyedExceptionReportsOnceAtSeverityTwo) {
  // Declared outside the block: the text has to be copied while the exception lives, yet compared
  // after its destructor has reported.
  std::string what;
  {
    korvCore::TimeException e(7, "korvCore::isLeapYear, The given year is not valid.");
    what = e.what();
    EXPECT_TRUE(errorTexts().empty());
  }
  EXPECT_EQ(errorTexts(), std::vector<std::string>{what});
  EXPECT_EQ(sink_.messages().size(), 1u);
}

TEST_F(ExceptionTest, DestroyedExceptionWithSeverityTwoDisabledReportsNothing) {
  korvNotify::setNotifyEnabled(NOTIFY_ERROR, false);
  { korvCore::TimeException e(7, "korvCore::isLeapYear, The given year is not valid."); }
  // Looks at the messages of every severity, so a report diverted to another one would fail here
  // too.
  EXPECT_TRUE(sink_.messages().empty());
}

TEST_F(ExceptionTest, ThrownAndCaughtByReferenceReportsOnce) {
  std::string what;
  try {
    throw korvCore::TimeException(11, "seconds out of range");
  } catch (const korvCore::Exception& e) {
    // The handler's end destroys the exception, so its text is saved here and the report is
    // checked only afterwards.
    what = e.what();
  }
  EXPECT_EQ(errorTexts(), std::vector<std::string>{what});
}

TEST_F(ExceptionTest, EveryDestroyedCopyReports) {
  {
    korvCore::TimeException original(4, "bad month");
    korvCore::TimeException copy(original);
    EXPECT_EQ(copy.code(), 4);
    EXPECT_STREQ(copy.what(), original.what());
  }
  // Original and copy each report from their own destructor, so one error copied once gives two
  // messages.
  EXPECT_EQ(errorTexts().size(), 2u);
}

TEST_F(ExceptionTest, BaseKeepsDescriptionAsWhatAndLocatesIt) {
  korvCore::Exception e("src/file.cpp", "something failed", 42);
  EXPECT_STREQ(e.what(), "something failed");
  // File and description are joined with no separator; only the line number brings its own words.
  EXPECT_EQ(e.locatedText(), "src/file.cppsomething failed at line 42");
  EXPECT_EQ(e.line(), 42);
}

TEST_F(ExceptionTest, TheLocatedTextNamesEveryLineButZero) {
  const struct {
    const char* file;
    const char* description;
    int line;
    const char* located;
  } cases[] = {
      {"f", "d", -3, "fd at line -3"},
      {"f", "d", 1, "fd at line 1"},
      {"f", "d", 0, "fd"},
      {"", "no line", 0, "no line"},
  };
  for (const auto& c : cases) {
    korvCore::Exception e(c.file, c.description, c.line);
    EXPECT_EQ(e.locatedText(), c.located) << c.line;
    EXPECT_STREQ(e.what(), c.description);
  }
}

TEST_F(ExceptionTest, SourceLineIsWrittenInDecimal) {
  // The line number of this statement is not part of the expectation.
  korvCore::Exception e(__FILE__, "raised here", __LINE__);
  // The leading ".*" admits whatever directory the compiler puts into __FILE__.
  EXPECT_THAT(e.locatedText(), MatchesRegex(".*ExceptionTest\\.cppraised here at line [0-9]+"));
}

TEST_F(ExceptionTest, DerivedClassNamesItself) {
  ParseError e("reader.cpp", "unexpected token", __LINE__);
  EXPECT_EQ(std::string(e.what()), "(anonymous namespace)::ParseError : " + e.locatedText());
  EXPECT_THAT(e.what(), MatchesRegex(".* : reader\\.cppunexpected token at line [0-9]+"));
}

TEST_F(ExceptionTest, CreationTimeComesFromTheSystemClock) {
  // Must be in place before the exception is constructed. The reading's second part is in
  // microseconds: 250000 adds 0.25 s to 1700000000.
  korvCore::ScopedSystemTimeSource clock(
      [] { return korvCore::SystemClockReading{1700000000, 250000}; });
  korvCore::TimeException e(13, "day of year");
  EXPECT_DOUBLE_EQ(e.creationTime(), 1700000000.25);
}

}  // namespace
