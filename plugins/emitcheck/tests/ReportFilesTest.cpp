// The report files as people bring them: keywords in other letter cases (where the
// report's format folds them), read the same under a Turkish locale, and a UTF-8
// byte-order mark in front of the first line, which an editor may have written.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/String.h"
#include "plugins/emitcheck/Band.h"
#include "plugins/emitcheck/Debrief.h"
#include "plugins/emitcheck/Emitter.h"
#include "plugins/emitcheck/Racket.h"
#include "plugins/emitcheck/tests/EmitcheckTestSupport.h"

namespace reportFilesTest
{
using namespace PLUGIN_UTILS;
using emitcheckTest::lines;

namespace
{
class ReportFiles : public emitcheckTest::ReportTest
{
};

// One report of each kind: what it reads to, as text, and what that should be.
struct Kind
{
  const char* name;
  std::string text;
  std::function<FileIOCodes(const std::string& path, std::vector<std::string>* messages, std::string& read)> open;
  std::string expected;
};
}

TEST_F(ReportFiles, KeywordsInAnyCaseUnderATurkishLocaleAndAByteOrderMark)
{
  const double begin = 0.0;
  const double end = emitcheckTest::kYearEnd;
  const std::vector<Kind> kinds = {
      {"racket report, keywords in lower case",
       lines({"racket report,,", "# version: 2.1", "# event: ex1", "# comex: 001 2020 00:00:00, FINEX: 001 2020 02:00:00",
              "# unit: ship1", "001 01:00:00,FL01,RDR-A,,,,090,first", "001 01:05:00,FL01,RDR-B,,,,180,"}),
       [&](const std::string& path, std::vector<std::string>* messages, std::string& read) {
         Racket r;
         const FileIOCodes code = r.Open(path, begin, end, messages);
         read = r.version + " " + r.event + " " + r.unit + " " + std::to_string(r.entries.size());
         return code;
       },
       "2.1 EX1 SHIP1 2"},
      {"debrief report headed in mixed case",
       lines({"Debrief (Bandit1), x, y", "Date, 01-jan", "Signal, on, off", "i-12, 0050z, 0110z", "I-7, 0000z, 2359z"}),
       [&](const std::string& path, std::vector<std::string>* messages, std::string& read) {
         Debrief d;
         const FileIOCodes code = d.Open(path, begin, end, "2020", messages);
         read = d.callSign + " " + d.date + " " + std::to_string(d.entries.size()) +
                (d.bandType == I_BAND ? " I" : " ?");
         return code;
       },
       "BANDIT1 01jan2020 2 I"},
      {"band report titled in lower case",
       lines({"Signals, i-band emitters", "Signal, Radar, x", "12, RDR-A, x", "7, RDR-B, x"}),
       [&](const std::string& path, std::vector<std::string>* messages, std::string& read) {
         Band b;
         const FileIOCodes code = b.Open(path, begin, end, messages);
         read = std::string(b.bandType == I_BAND ? "I " : "? ") + std::to_string(b.entries.size());
         return code;
       },
       "I 2"},
      {"emitter report (its keys as written)",
       lines({"# COMEX: 001 2020 00:00:00, FINEX: 002 2020 00:00:00", "# Unit: BANDIT1", "RDR-A, 001 00:10:00, 001 00:50:00"}),
       [&](const std::string& path, std::vector<std::string>* messages, std::string& read) {
         Emitter e;
         const FileIOCodes code = e.Open(path, begin, end, messages);
         read = e.unit + " " + std::to_string(e.entries.size());
         return code;
       },
       "BANDIT1 1"},
  };
  for (const char* locale : {"C", emitcheckTest::kTurkish})
  {
    emitcheckTest::ScopedLocale scoped(locale);
    ASSERT_TRUE(scoped.ok()) << "the locale " << locale << " is not installed (scripts/install-deps.sh generates it)";
    for (const Kind& kind : kinds)
    {
      for (const bool mark : {false, true})
      {
        SCOPED_TRACE(std::string(locale) + ", " + kind.name + (mark ? ", behind a byte-order mark" : ""));
        const std::string path =
            write("report.csv", (mark ? std::string(korvCore::UTF8_BYTE_ORDER_MARK) : std::string()) + kind.text);
        std::vector<std::string> messages;
        std::string read;
        EXPECT_EQ(kind.open(path, &messages, read), FIO_NO_ERROR);
        EXPECT_EQ(read, kind.expected);
        EXPECT_TRUE(messages.empty()) << messages.front();
      }
    }
  }
}

// A line of a report quoted in a message has its control bytes escaped, so that no
// byte of a file reaches the terminal or the window's list raw.
TEST_F(ReportFiles, TextsOfTheFileInMessagesAreQuotedSafely)
{
  const std::string path = write("emitter.csv", lines({"# COMEX: 001 2020 00:00:00, FINEX: 002 2020 00:00:00",
                                                        "# Unit: BANDIT1", "RDR-A, 400 00:10\x1b[2J:00, 001 00:50:00"}));
  Emitter e;
  std::vector<std::string> messages;
  e.Open(path, 0.0, emitcheckTest::kYearEnd, &messages);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().find('\x1b'), std::string::npos) << messages.back();
  EXPECT_NE(messages.back().find("400 00:10\\x1B[2J:00 2020"), std::string::npos) << messages.back();
}
}
