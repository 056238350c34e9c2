// The disk log of violations: its file under HOME/.config/Brenhold/logs, its lines,
// the clean-up of old logs and what happens when the folder cannot be written.

#include <dirent.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <regex>

#include "core/OrdinalTimeFormatter.h"
#include "core/SystemTimeSource.h"
#include "plugins/zonwarden/DiskLog.h"
#include "plugins/zonwarden/tests/ZonwardenTestSupport.h"
#include "standin/notify/korvNotify.h"
#include "core/NumberText.h"

namespace
{
using Lines = std::vector<std::string>;
// Stands as the first line of a log, so a file with n violation lines gives n + 1 entries in
// lines().
const char* const HEADER = "#System Time,Fault,Platform,Zone,Type,Reason,Data Time";

// Cuts at every separator without regard to quotes. A trailing separator adds no empty piece:
// "a\nb\n" gives two pieces, and an empty text gives none, so line counts need no correction for
// the last line break.
std::vector<std::string> split(const std::string& text, char separator)
{
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, separator))
    out.push_back(piece);
  return out;
}

// The names in a folder that match the expression.
std::vector<std::string> filesIn(const std::string& dir, const std::regex& pattern)
{
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list, the same as a folder without matches. The
  // first test relies on this, since the log folder need not exist yet.
  if (DIR* d = ::opendir(dir.c_str()))
  {
    while (dirent* e = ::readdir(d))
    {
      if (std::regex_match(e->d_name, pattern))
        names.push_back(e->d_name);
    }
    ::closedir(d);
  }
  // readdir returns names in no defined order, so they are sorted to make results comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// The fixture joins an engine and a DiskLog under a temporary HOME. A point moved into or out of
// Harbor makes the monitor start or end a violation, the log writes a line for it, and the tests
// read the file back. Two times feed a line: now_ gives the system time, and the point's time, in
// seconds from the start of the reference year, gives the data time.
class DiskLogTest : public zwTest::EngineTest
{
protected:
  // The order matters: HOME points into the temporary folder before the log exists, and Alpha is
  // created before the engine, so no event has to announce it. The log-only alert makes Harbor a
  // watched zone; without an alert no violation would start.
  void SetUp() override
  {
    EngineTest::SetUp();
    home_ = std::make_unique<zwTest::ScopedEnv>("HOME", dir_.path().c_str());
    scenario().setReferenceYear(2024);
    alphaId_ = platform("Alpha");
    engine_ = std::make_unique<zwTest::Engine>();
    log_ = std::make_unique<GeoAlerts::DiskLog>(*engine_->monitor, *engine_->collector);
    zone_ = addZone(zwTest::circle("Harbor", 10, 20, 500));
    engine_->alerts->addAlert(*zone_, std::make_shared<GeoAlerts::LogOnlyEffect>());
  }
  // Takes things down in reverse order: the log was built on the engine's monitor and collector,
  // so it goes first, and HOME is restored only when both are gone.
  void TearDown() override
  {
    log_.reset();
    engine_.reset();
    home_.reset();
    EngineTest::TearDown();
  }

  std::string logDir() const { return dir_.path() + "/.config/Brenhold/logs"; }
  // Latitude 10 is Harbor's centre. 10.1 is about 11 km further north, far beyond the radius of
  // 500 m.
  void move(bool inside, double time) { point(alphaId_, zwTest::llaPoint(inside ? 10 : 10.1, 20, 0, time)); }
  Lines lines() { return split(zwTest::readFile(log_->fileName()), '\n'); }

  zwTest::TempDir dir_;
  Lines calls_;  // of recording effects, which end with the engine
  std::unique_ptr<zwTest::ScopedEnv> home_;
  unsigned long alphaId_ = 0;
  std::unique_ptr<zwTest::Engine> engine_;
  std::unique_ptr<GeoAlerts::DiskLog> log_;
  UTILS::GeoFilter* zone_ = nullptr;
  // This is day 169 of 2026, 00:00:00.5 UTC, which the expected lines show as "169 2026
  // 00:00:00.5".
  double now_ = 1781740800.5;
  // The lambda reads now_ at each call, so a test moves the system clock by just assigning now_.
  korvCore::ScopedSystemTimeSource clock_{[this] { return korvCore::SystemClockReading::fromSeconds(now_); }};
};

TEST_F(DiskLogTest, TheFirstViolationCreatesTheFileAndEachStartOrEndAddsALine)
{
  move(false, 10.0);
  EXPECT_TRUE(log_->fileName().empty());
  EXPECT_TRUE(filesIn(logDir(), std::regex("geoalerts_.*")).empty());

  // 2721600.5 s are 31 days (2678400 s) plus 12 hours and half a second, hence "032 2024
  // 12:00:00.5" below.
  move(true, 2721600.5);
  const std::string name = log_->fileName();
  // Must be an ASSERT: with a name shorter than the folder, the substr below would throw instead
  // of failing the check.
  ASSERT_EQ(name.substr(0, logDir().size() + 1), logDir() + "/");
  EXPECT_TRUE(std::regex_match(name.substr(logDir().size() + 1),
                               std::regex("geoalerts_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_" +
                                          std::to_string(::getpid()) + "\\.log")))
      << name;
  now_ += 1.0;
  move(false, 2721601.5);
  // A keep-in zone, and a change that is not a move: the host's scenario time.
  UTILS::GeoFilter* reef = addZone(zwTest::circle("Reef", 11, 20, 500, true));
  // One day and half a second into 2024 is "002 2024 00:00:00.5". It differs from the time of
  // Alpha's last point, so the Reef line shows which of the two was used.
  scenario().clock().setTime(86400.5);
  engine_->alerts->addAlert(*reef, std::make_shared<GeoAlerts::LogOnlyEffect>());
  EXPECT_EQ(lines(), (Lines{HEADER,
                            "169 2026 00:00:00.5,Fault,Alpha,Harbor,Keep Out,Platform Moved,032 2024 12:00:00.5",
                            "169 2026 00:00:01.5,OK,Alpha,Harbor,Keep Out,Platform Moved,032 2024 12:00:01.5",
                            "169 2026 00:00:01.5,Fault,Alpha,Reef,Keep In,Alert Added,002 2024 00:00:00.5"}));
}

TEST_F(DiskLogTest, OrdinalTimesAgreeWithGnuDate)
{
  // Rows of reference year 1970 are system times, the others data times.
  const Lines rows = split(zwTest::readFile(zwTest::testData("ordinal_times.csv")), '\n');
  // With an empty data file the loops below would run zero times and the test would check almost
  // nothing.
  ASSERT_FALSE(rows.empty());
  Lines expected{HEADER};
  std::vector<std::string> wanted;
  double time = 0;
  bool inside = false;
  for (const std::string& row : rows)
  {
    const Lines cells = split(row, ',');
    ASSERT_EQ(cells.size(), 3u) << row;
    const int year = std::stoi(cells[0]);
    // The added half second has an exact binary value and must come out as the ".5" appended to
    // the wanted text.
    const double seconds = korvCore::cLocaleStrtod(cells[1]) + 0.5;
    if (year == 1970)
    {
      // A system-time row sets the clock, while the point's time only steps on by a second to give
      // the move a new time.
      now_ = seconds;
      time += 1.0;
    }
    else
    {
      ASSERT_TRUE(scenario().setReferenceYear(year));
      time = seconds;
    }
    // Flipping the side on every row makes each move start or end a violation, so each row yields
    // exactly one line. Two moves on the same side would write only one and shift all later
    // comparisons.
    inside = !inside;
    move(inside, time);
    wanted.push_back(cells[2] + ".5");
  }
  const Lines written = lines();
  ASSERT_EQ(written.size(), rows.size() + 1);
  for (std::size_t i = 0; i < rows.size(); ++i)
  {
    const Lines cells = split(written[i + 1], ',');
    ASSERT_EQ(cells.size(), 7u) << written[i + 1];
    // The system time is the first of the seven fields and the data time the last. The other one
    // is not compared, as the row says nothing about it.
    const bool system = split(rows[i], ',')[0] == "1970";
    EXPECT_EQ(system ? cells[0] : cells[6], wanted[i]) << rows[i];
  }
}

TEST_F(DiskLogTest, RowsInARowWriteEachTimeAsTheFormatterDoes)
{
  // The texts of the last times are kept while the time stays within its tenth: a
  // row after row of times in, across and back out of tenths, years apart, near the
  // half-way point that rounds up.
  const struct
  {
    int year;
    std::int64_t seconds;
    // Rounded to a tenth, 449999999 ns gives .4 and 450000000 ns gives .5. At 86399 s, 950000000
    // ns even carries over midnight into day 002, while 949999999 ns stays in day 001.
    std::int32_t nanoseconds;
  } times[] = {{1970, 1781740800, 410000000}, {1970, 1781740800, 440000000}, {1970, 1781740800, 449999999},
               {1970, 1781740800, 450000000}, {1970, 1781740800, 499999999}, {1970, 1781740800, 410000000},
               {2024, 1781740800, 410000000}, {2024, 86399, 950000000},     {2024, 86399, 949999999},
               {2025, 86399, 949999999},      {1970, 0, 0},                {1970, 0, 49999999}};
  const korvCore::OrdinalTimeFormatter formatter;
  for (const auto& system : times)
  {
    // Every pairing of the 12 times gives 144 rows in a row. The system time stays put for 12 rows
    // while the data time changes, so a text kept too long for either one would show up.
    for (const auto& data : times)
    {
      const korvCore::TimeStamp s(system.year, korvCore::Seconds(system.seconds, system.nanoseconds));
      const korvCore::TimeStamp d(data.year, korvCore::Seconds(data.seconds, data.nanoseconds));
      const std::string want = formatter.toString(s, system.year, 1) + "\tFault\tAlpha\tHarbor\tKeep Out\tPlatform Removed\t" +
                               formatter.toString(d, data.year, 1);
      EXPECT_EQ(GeoAlerts::RunHistory::rowText(s, "Fault", "Alpha", "Harbor", false, "Platform Removed", d), want);
    }
  }
}

TEST_F(DiskLogTest, OldLogsAreRemovedAtTheFirstViolation)
{
  ASSERT_EQ(std::system(("mkdir -p '" + logDir() + "'").c_str()), 0);
  const std::time_t now = std::time(nullptr);
  const struct
  {
    const char* name;
    // The limit lies between 13 and 15 days and goes by modification time: the first two names
    // both carry dates from 2020, yet one file stays. The 30-day-old file stays because its name
    // does not begin with geoalerts_.
    int days;
    bool kept;
  } files[] = {
      {"geoalerts_2020-01-01_00-00-00_11.log", 15, false},
      {"geoalerts_2020-01-02_00-00-00_12.log", 13, true},
      {"otherlog_2020-01-01_00-00-00_13.log", 30, true},
  };
  for (const auto& f : files)
  {
    const std::string path = logDir() + "/" + f.name;
    zwTest::writeFile(path, "old\n");
    utimbuf times{now - f.days * 86400, now - f.days * 86400};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
  }
  move(true, 5.0);
  for (const auto& f : files)
  {
    struct stat info;
    EXPECT_EQ(::stat((logDir() + "/" + f.name).c_str(), &info) == 0, f.kept) << f.name;
  }
  EXPECT_EQ(lines().size(), 2u);
}

TEST_F(DiskLogTest, NothingIsLoggedWhileTheScenarioIsDeleted)
{
  move(true, 5.0);
  ASSERT_EQ(lines().size(), 2u);
  // Ends Alpha's violation, as the empty list shows, but the file must not get an "OK" line for
  // it.
  engine_->collector->listenToEvents(static_cast<PIApplicationEvents_t>(3), nullptr);
  EXPECT_TRUE(engine_->monitor->violations().empty());
  EXPECT_EQ(lines().size(), 2u);
  // Logging goes on afterwards: Alpha, set up again, is still inside.
  engine_->collector->addScenarioPlatforms();
  EXPECT_EQ(lines().size(), 3u);
}

TEST_F(DiskLogTest, FieldsWithCommasQuotesOrLineBreaksAreQuoted)
{
  // The same lines as Python's csv module writes them.
  const struct
  {
    std::vector<std::string> fields;
  } rows[] = {{{"Fault", "A,B", "Harbor"}}, {{"OK", "Say \"hi\"", "Reef"}}, {{"Fault", "Line1\nLine2", "Cove"}},
              {{"OK", "Plain", "Bay"}}};
  std::string text;
  for (const auto& r : rows)
  {
    for (std::size_t i = 0; i < r.fields.size(); ++i)
      text += (i != 0 ? "," : "") + GeoAlerts::DiskLog::csvField(r.fields[i]);
    text += "\n";
  }
  EXPECT_EQ(text, zwTest::readFile(zwTest::testData("csv_lines.txt")));
  EXPECT_EQ(GeoAlerts::DiskLog::csvField("Cove\r"), "\"Cove\r\"");

  // In the file: a platform named "A,B" stays one field.
  const unsigned long id = platform("A,B");
  // The platform was created after the engine, so event 5 has to hand its id to the collector, and
  // the pending platform must be processed before its point can count.
  unsigned long event = id;
  engine_->collector->listenToEvents(static_cast<PIApplicationEvents_t>(5), &event);
  engine_->collector->processPendingPlatforms();
  point(id, zwTest::llaPoint(10, 20, 0, 3.0));
  const Lines written = lines();
  ASSERT_EQ(written.size(), 2u);
  // Searches the raw line, because split() would cut the quoted name at its comma.
  EXPECT_NE(written[1].find(",Fault,\"A,B\",Harbor,Keep Out,"), std::string::npos) << written[1];
}

// Names that are not UTF-8 (a zone file's or a feed's Windows-1252) are written as
// their letters, by the suite's one rule: not as replacement characters, not cut.
TEST_F(DiskLogTest, NamesThatAreNotUtf8AreWrittenAsTheirWindows1252Letters)
{
  zone_->setName("Pier\x92s \x80 5 \x96 Ost");
  // The literal is split before the 1 because a hex escape takes in all hex digits that follow:
  // "\xDC1" would be read as one oversized character.
  const unsigned long id = platform("CAF\xC9 \xDC" "1");
  unsigned long event = id;
  engine_->collector->listenToEvents(static_cast<PIApplicationEvents_t>(5), &event);
  engine_->collector->processPendingPlatforms();
  point(id, zwTest::llaPoint(10, 20, 0, 3.0));
  const Lines written = lines();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_NE(written[1].find(",Fault,CAF\xC3\x89 \xC3\x9C" "1,Pier\xE2\x80\x99s \xE2\x82\xAC 5 \xE2\x80\x93 Ost,Keep Out,"),
            std::string::npos)
      << written[1];
}

TEST_F(DiskLogTest, AnUnwritableHomeIsReportedOnceAndTheAlertsGoOn)
{
  const std::string file = dir_.file("plainfile");
  zwTest::writeFile(file, "not a folder\n");
  // HOME changes after the log was built but before its first line. It now names a plain file,
  // below which no folder can be made, and the message naming that file shows that HOME is read
  // late.
  zwTest::ScopedEnv home("HOME", file.c_str());
  korvNotify::CaptureSink messages;
  auto effect = std::make_shared<zwTest::RecordingEffect>("Siren", &calls_);
  engine_->alerts->addAlert(*zone_, effect);
  move(true, 5.0);
  const std::vector<korvNotify::Message> first = messages.messages();
  const bool named = std::any_of(first.begin(), first.end(),
                                 [&](const korvNotify::Message& m) { return m.text.find(file) != std::string::npos; });
  EXPECT_TRUE(named);
  // Reported once: later lines add no message.
  move(false, 6.0);
  move(true, 7.0);
  EXPECT_EQ(messages.messages().size(), first.size());
  EXPECT_EQ(engine_->monitor->getViolations(*zone_).size(), 1u);
  // One entry although Harbor has two effects: the running effects are grouped by (platform, zone)
  // pair.
  EXPECT_EQ(engine_->monitor->effectTrigger().running().size(), 1u);
}
}
