// The time-late models and their manager on an in-process stand-in host: time
// late, status classes, unread tracks, host events, sorting, and Qt's model
// tester watching every model.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

#include "plugins/lagwatch/TimeLateModel.h"
#include "plugins/lagwatch/tests/TimeLateTestSupport.h"
#include "pluginutils/XmlTree.h"

namespace
{
using lagwatchTesting::kNow;
using Rows = std::vector<std::string>;
using TimeLate::TimeLateModel;

// Passing zero as the platform id makes createTrack add a row with nothing bound to it, which
// reads No Data and counts as inactive.
const std::uint64_t kNoId = 0;

// Fixture that owns the models, their testers and the parsed XML for one test. Members of this
// class are destroyed before the base class part, so no model outlives the fixture base it was
// built on.
class TimeLateModelTest : public lagwatchTesting::TimeLateTest
{
protected:
  // A model with the thresholds, watched by Qt's model tester.
  TimeLateModel& model(double warn = 180, double late = 300, double inactive = 86400)
  {
    // Each model sits behind its own pointer, so a reference returned earlier stays valid when the
    // vector grows. Tests that hold two models at once rely on that.
    models_.push_back(std::make_unique<TimeLateModel>(thresholds(warn, late, inactive)));
    // Warning mode logs a broken model contract as a Qt warning; the alternatives abort the
    // process or report through Qt Test, which is not the framework here.
    testers_.push_back(std::make_unique<QAbstractItemModelTester>(
        models_.back().get(), QAbstractItemModelTester::FailureReportingMode::Warning));
    return *models_.back();
  }
  // The id goes in as the address of this by-value parameter, so the pointer is good only for the
  // duration of the call. In these tests kind 4 takes a platform away and kind 5 adds one.
  void event(TimeLateModel& m, int kind, std::uint64_t id) { m.listenToEvents(PIApplicationEvents_t(kind), &id); }

  // An entity list element of these names.
  const XML::XmlTree* entityList(const std::string& entities)
  {
    parsers_.push_back(std::make_unique<XML::XmlTreeParser>());
    EXPECT_EQ(parsers_.back()->parseString("<EntityList>\n" + entities + "</EntityList>"), 0);
    return parsers_.back()->root();
  }

  // Members are destroyed in reverse order, so the testers go before the models they watch. Keep
  // this vector above the testers.
  std::vector<std::unique_ptr<TimeLateModel>> models_;
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers_;
  std::vector<std::unique_ptr<XML::XmlTreeParser>> parsers_;
};

// An expected row is the display text, which ends in four blanks, then the status colour and the
// light, each after a bar. A platform without points starts at 0:00:00 and good, while a track
// without a platform starts inactive.
TEST_F(TimeLateModelTest, NewTracksStartGoodOrWithoutData)
{
  TimeLateModel& m = model();
  m.createTrack("Ship 1", platform("Ship 1"));
  m.createTrack("Nobody", kNoId);
  EXPECT_EQ(rows(m), (Rows{"Ship 1\t0:00:00     | good | good", "Nobody\tNo Data     | inactive | late"}));
  EXPECT_EQ(m.data(m.index(0), TimeLate::ROW_ROLE).toInt(), 0);
  EXPECT_EQ(m.data(m.index(1), TimeLate::ROW_ROLE).toInt(), 1);
  EXPECT_EQ(m.data(m.index(0), TimeLate::TIME_LATE_ROLE).toDouble(), 0.0);
  // The largest double stands in for a missing time, which puts such tracks after all real times
  // when sorting by time late.
  EXPECT_EQ(m.data(m.index(1), TimeLate::TIME_LATE_ROLE).toDouble(), std::numeric_limits<double>::max());
  EXPECT_FALSE(m.data(m.index(0), Qt::EditRole).isValid());
  EXPECT_FALSE(m.data(m.index(2), Qt::DisplayRole).isValid());
  EXPECT_FALSE(m.data(QModelIndex(), Qt::DisplayRole).isValid());
  // A flat list must report no children under an item, or views would treat its rows as a tree.
  EXPECT_EQ(m.rowCount(m.index(0)), 0);
  EXPECT_EQ(notices(), std::vector<std::string>{});
}

TEST_F(TimeLateModelTest, TheStatusFollowsTheThresholds)
{
  // A threshold belongs to the class it opens: 299.75 is still warn, 300 is late. With 300, 200,
  // 100 and a time of 150, only the inactive limit is reached, yet inactive wins over the two
  // limits that were not.
  const struct
  {
    double warn, late, inactive;
    double timeLate;
    const char* status;
  } cases[] = {
      {180, 300, 86400, 179.9, "good"},    {180, 300, 86400, 180, "warn"},      {180, 300, 86400, 299.75, "warn"},
      {180, 300, 86400, 300, "late"},      {180, 300, 86400, 86399.5, "late"},  {180, 300, 86400, 86400, "inactive"},
      {180, 300, 86400, 0, "good"},
      // Late equal to inactive: at or above it is inactive, never late.
      {60, 120, 120, 119, "warn"},         {60, 120, 120, 120, "inactive"},
      // Out of order: the highest class reached wins.
      {300, 200, 100, 150, "inactive"},    {300, 200, 100, 50, "good"},         {300, 100, 400, 150, "late"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.timeLate);
    // A fresh model for each case keeps the status reached in one case from affecting the next.
    TimeLateModel& m = model(c.warn, c.late, c.inactive);
    m.createTrack("P", platformLate("P", c.timeLate));
    update(m);
    const std::string r = row(m, 0);
    // Skipping the three characters of the first separator leaves only the colour and the light,
    // so the time text plays no part here.
    const std::string colour = r.substr(r.find(" | ") + 3);
    // Inactive has no light of its own; it shares the late one.
    const std::string expectedLight = std::string(c.status) == "inactive" ? "late" : c.status;
    EXPECT_EQ(colour, std::string(c.status) + " | " + expectedLight);
    // The subtraction is repeated instead of comparing with c.timeLate, because a value such as
    // 179.9 may come back slightly rounded after being taken from a large clock time.
    EXPECT_EQ(m.data(m.index(0), TimeLate::TIME_LATE_ROLE).toDouble(), kNow - (kNow - c.timeLate));
  }
}

TEST_F(TimeLateModelTest, ATrackShowsItsTimeLateAndTheWarnLight)
{
  TimeLateModel& m = model(180, 300, 86400);
  m.createTrack("Ship 1", platformLate("Ship 1", 187));
  update(m);
  EXPECT_EQ(rows(m), Rows{"Ship 1\t0:03:07     | warn | warn"});

  // The light: a darker rim, the colour inside.
  const QImage light = m.data(m.index(0), Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
  EXPECT_EQ(light.size(), QSize(16, 16));
  EXPECT_EQ(light.pixelColor(8, 8).rgb(), TimeLate::WARN_COLOR.rgb());
  // Pixel (8, 1) lies in the rim at the top edge and must be under three quarters of the
  // brightness of the fill. It is opaque, while the corner is fully transparent, so the light is
  // round.
  EXPECT_LT(light.pixelColor(8, 1).value(), TimeLate::WARN_COLOR.value() * 3 / 4);
  EXPECT_EQ(light.pixelColor(8, 1).alpha(), 255);
  EXPECT_EQ(light.pixelColor(0, 0).alpha(), 0);
}

// The texts against Python's timedelta (tests/data/make_time_texts.py).
TEST_F(TimeLateModelTest, TimeTextsMatchTheReference)
{
  const char* dir = std::getenv("KORV_LAGWATCH_TESTDATA");
  ASSERT_NE(dir, nullptr);
  std::ifstream in(std::string(dir) + "/time_late_texts.txt");
  ASSERT_TRUE(in.is_open());
  // Limits this high keep ordinary times in the good class, so the reference rows differ only in
  // their text.
  TimeLateModel& m = model(1e12, 1e12, 1e12);
  std::string line;
  int count = 0;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    double late = 0.0;
    std::string text;
    // Extraction stops at white space, so the expected text in the data file must be a single
    // word.
    ASSERT_TRUE(fields >> late >> text) << line;
    // Names have to be unique: a repeated one would be dropped as a duplicate, and count would no
    // longer match the row.
    const std::string name = "P" + std::to_string(count);
    m.createTrack(QString::fromStdString(name), platformLate(name, late));
    update(m);
    EXPECT_EQ(m.data(m.index(count), Qt::DisplayRole).toString().toStdString(), name + "\t" + text + "    ") << late;
    ++count;
  }
  // A floor on the number of lines read, so that an empty or cut-off data file cannot pass
  // unnoticed.
  EXPECT_GE(count, 15);
}

TEST_F(TimeLateModelTest, ARemovedPlatformFreezesItsTrackUntilOneOfItsNameIsAdded)
{
  TimeLateModel& m = model(180, 300, 86400);
  const std::uint64_t first = platformLate("Ship 1", 187);
  m.createTrack("Ship 1", first);
  update(m);

  // Removal changes the status at once but leaves the last text, 187 seconds as 0:03:07, standing.
  event(m, 4, first);
  EXPECT_EQ(rows(m), Rows{"Ship 1\t0:03:07     | inactive | late"});
  // The passes leave it alone now.
  setNow(kNow + 1000);
  update(m);
  EXPECT_EQ(rows(m), Rows{"Ship 1\t0:03:07     | inactive | late"});

  const std::uint64_t second = platform("Ship 1");
  // The clock now stands at kNow + 1000, so this point is 10 seconds old.
  point(second, kNow + 990);
  event(m, 5, second);
  // Bound again: good and unread; the text follows on the next pass.
  EXPECT_EQ(rows(m), Rows{"Ship 1\t0:03:07     | good+ | good bold"});
  update(m);
  EXPECT_EQ(rows(m), Rows{"Ship 1\t0:00:10     | good+ | good bold"});
  m.markTracksAsRead();
  EXPECT_EQ(rows(m), Rows{"Ship 1\t0:00:10     | good | good"});

  // The first platform's id no longer leads to the track.
  event(m, 4, first);
  update(m);
  EXPECT_EQ(rows(m), Rows{"Ship 1\t0:00:10     | good | good"});
  EXPECT_EQ(notices(), std::vector<std::string>{});
}

// A platform the host removed is not asked about again: each such request would be
// refused as "unknown entity" on the host's console.
TEST_F(TimeLateModelTest, ARemovedPlatformIsNeverAskedAboutAgain)
{
  std::ostringstream console;
  host().setConsole(&console);
  TimeLateModel& m = model(180, 300, 86400);
  const std::uint64_t gone = platformLate("Ship 1", 50);
  const std::uint64_t kept = platformLate("Ship 2", 10);
  m.createTrack("Ship 1", gone);
  m.createTrack("Ship 2", kept);
  update(m);
  // The platform leaves the scenario before the model hears of it, so any later request for its id
  // would reach the host as an unknown one.
  ASSERT_EQ(1u, scenario().remove(gone));
  event(m, 4, gone);
  for (int pass = 0; pass < 3; ++pass)
  {
    setNow(kNow + pass);
    update(m);
  }
  // The last pass runs at kNow + 2, so Ship 2 reads 10 + 2 seconds while Ship 1 stays at its
  // frozen 50.
  EXPECT_EQ(rows(m), (Rows{"Ship 1\t0:00:50     | inactive | late", "Ship 2\t0:00:12     | good | good"}));
  EXPECT_EQ("", console.str());
  // The stream is local to this test, so the host must let go of it before it goes out of scope.
  host().setConsole(nullptr);
}

TEST_F(TimeLateModelTest, AnAddedPlatformOfALiveTrackIsRefused)
{
  TimeLateModel& m = model();
  m.createTrack("Ship 1", platformLate("Ship 1", 10));
  const std::uint64_t other = platformLate("Ship 1", 500);
  // The track is still good, so a second platform of its name is turned away and the track keeps
  // reading the first, at 10 seconds rather than 500.
  event(m, 5, other);
  update(m);
  EXPECT_EQ(rows(m), Rows{"Ship 1\t0:00:10     | good | good"});
  EXPECT_EQ(notices(), std::vector<std::string>{"3 Ignoring duplicate entity \"Ship 1\".\n"});
  // Other names, other events and null data change nothing.
  event(m, 5, platform("Stranger"));
  event(m, 6, other);
  m.listenToEvents(PIApplicationEvents_t(5), nullptr);
  m.listenToEvents(PIApplicationEvents_t(4), nullptr);
  EXPECT_EQ(rows(m), Rows{"Ship 1\t0:00:10     | good | good"});
}

TEST_F(TimeLateModelTest, APlatformTakingOverAQuietTrackKeepsItWhenTheOldOneGoes)
{
  TimeLateModel& m = model(180, 300, 86400);
  // 90000 seconds is past the inactive limit of 86400. Hours are not carried into days, hence
  // 25:00:00.
  const std::uint64_t quiet = platformLate("Buoy", 90000);
  m.createTrack("Buoy", quiet);
  update(m);
  EXPECT_EQ(rows(m), Rows{"Buoy\t25:00:00     | inactive | late"});

  const std::uint64_t fresh = platformLate("Buoy", 5);
  // No removal came first: being inactive is enough for a track to accept a new platform of its
  // name, where a live track would refuse it.
  event(m, 5, fresh);
  update(m);
  EXPECT_EQ(rows(m), Rows{"Buoy\t0:00:05     | good+ | good bold"});
  // Removing the quiet platform leaves the track with the fresh one.
  event(m, 4, quiet);
  update(m);
  EXPECT_EQ(rows(m), Rows{"Buoy\t0:00:05     | good+ | good bold"});
  event(m, 4, fresh);
  // The unread mark outlives the removal. The font stays bold, though the inactive colour has no
  // unread variant.
  EXPECT_EQ(rows(m), Rows{"Buoy\t0:00:05     | inactive | late bold"});
}

TEST_F(TimeLateModelTest, DataResumingAfterTheInactiveThresholdMakesATrackUnread)
{
  TimeLateModel& m = model(10, 20, 30);
  const std::uint64_t a = platformLate("A", 40);
  const std::uint64_t b = platformLate("B", 40);
  m.createTrack("A", a);
  m.createTrack("B", b);
  update(m);
  EXPECT_EQ(rows(m), (Rows{"A\t0:00:40     | inactive | late", "B\t0:00:40     | inactive | late"}));

  point(a, kNow - 1);   // back below the warn threshold
  point(b, kNow - 15);  // back into warn only
  update(m);
  // Only a step straight from inactive to good marks a track unread. A, at 1 second, makes it; B,
  // at 15, lands in warn and does not.
  EXPECT_EQ(rows(m), (Rows{"A\t0:00:01     | good+ | good bold", "B\t0:00:15     | warn | warn"}));
  // From warn to good is no coming back to life.
  point(b, kNow);
  update(m);
  EXPECT_EQ(rows(m), (Rows{"A\t0:00:01     | good+ | good bold", "B\t0:00:00     | good | good"}));
}

TEST_F(TimeLateModelTest, APlatformWithoutAPointNowDoesNotStopTheOthers)
{
  TimeLateModel& m = model();
  const std::uint64_t empty = platform("Empty");
  const std::uint64_t future = platform("Future");
  // The only point lies 50 seconds ahead of the clock, so there is nothing to measure from yet,
  // just as for the platform with no points.
  point(future, kNow + 50);
  m.createTrack("Empty", empty);
  m.createTrack("Future", future);
  m.createTrack("Ship", platformLate("Ship", 187));
  QSignalSpy changes(&m, &QAbstractItemModel::dataChanged);
  update(m);
  EXPECT_EQ(rows(m), (Rows{"Empty\t0:00:00     | good | good", "Future\t0:00:00     | good | good",
                           "Ship\t0:03:07     | warn | warn"}));
  // A pass sends one signal spanning first to last row, even though only the third row's text
  // changed.
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);
  EXPECT_EQ(changes[0][1].toModelIndex().row(), 2);
}

TEST_F(TimeLateModelTest, DuplicateNamesAreDroppedWithinOneModelOnly)
{
  TimeLateModel& a = model();
  TimeLateModel& b = model();
  const std::uint64_t ship = platformLate("Ship 1", 200);
  a.createTrack("Ship 1", ship);
  a.createTrack("Ship 1", ship);
  b.createTrack("Ship 1", ship);
  EXPECT_EQ(a.rowCount(), 1);
  EXPECT_EQ(b.rowCount(), 1);
  EXPECT_EQ(notices(), std::vector<std::string>{"2 Ignoring duplicate entity \"Ship 1\".\n"});
  // The removal goes to one model only. It arrives before that model's first pass, so its text is
  // still 0:00:00, while the other goes on to show 200 seconds as 0:03:20.
  event(a, 4, ship);
  update(a);
  update(b);
  EXPECT_EQ(row(a, 0), "Ship 1\t0:00:00     | inactive | late");
  EXPECT_EQ(row(b, 0), "Ship 1\t0:03:20     | warn | warn");
}

TEST_F(TimeLateModelTest, AModelWithoutTracksNeverSignals)
{
  TimeLateModel& m = model();
  QSignalSpy changes(&m, &QAbstractItemModel::dataChanged);
  update(m);
  m.markTracksAsRead();
  event(m, 5, platform("X"));
  EXPECT_EQ(changes.size(), 0);
}

TEST_F(TimeLateModelTest, TheTimerUpdatesTheTracksEveryHalfSecond)
{
  TimeLateModel& m = model();
  m.createTrack("Ship 1", platformLate("Ship 1", 187));
  // No update is called here; the text can only come from the model's own timer, and 700 ms is
  // long enough for one half-second tick.
  lagwatchTesting::pump(700);
  EXPECT_EQ(rows(m), Rows{"Ship 1\t0:03:07     | warn | warn"});
}

TEST_F(TimeLateModelTest, TheManagerBuildsSortsAndForwards)
{
  TimeLate::ModelManager manager;
  platformLate("B", 400);
  const std::uint64_t c = platformLate("C", 10);
  platformLate("D", 200);
  // Tags are matched with case, so both Platform and entity are skipped with a notice and the
  // entities after them still load. Missing has no platform yet but gets a row.
  QSortFilterProxyModel* proxy = manager.createModel(
      entityList("<Entity>Missing</Entity>\n<Entity>B</Entity>\n<Platform>X</Platform>\n<Entity>C</Entity>\n"
                 "<entity>y</entity>\n<Entity>D</Entity>\n"),
      thresholds(180, 300, 86400));
  QAbstractItemModelTester proxyTester(proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
  QAbstractItemModelTester sourceTester(proxy->sourceModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
  EXPECT_EQ(notices(), (std::vector<std::string>{"3 Ignoring unknown tag <Platform> inside entity list. (Line #4)\n",
                                                 "3 Ignoring unknown tag <entity> inside entity list. (Line #6)\n"}));
  ASSERT_EQ(manager.models().size(), 1u);
  update(*proxy);
  const Rows fileOrder = {"Missing\tNo Data     | inactive | late", "B\t0:06:40     | late | late",
                          "C\t0:00:10     | good | good", "D\t0:03:20     | warn | warn"};
  EXPECT_EQ(rows(*proxy), fileOrder);

  manager.setSortByTimeLate(true);
  EXPECT_EQ(rows(*proxy), (Rows{"C\t0:00:10     | good | good", "D\t0:03:20     | warn | warn",
                                "B\t0:06:40     | late | late", "Missing\tNo Data     | inactive | late"}));
  // The sort follows the data.
  point(c, kNow - 0.0);
  // C's new point is at kNow, so it reads 250 seconds. D and B have no new points and grow from
  // 200 to 450 and from 400 to 650.
  setNow(kNow + 250);
  update(*proxy);
  EXPECT_EQ(rows(*proxy), (Rows{"C\t0:04:10     | warn | warn", "D\t0:07:30     | late | late",
                                "B\t0:10:50     | late | late", "Missing\tNo Data     | inactive | late"}));
  manager.setSortByTimeLate(false);
  EXPECT_EQ(rows(*proxy)[0], "Missing\tNo Data     | inactive | late");

  // Events reach every model; marking as read too.
  std::uint64_t missing = platformLate("Missing", 1);
  // The track without data is inactive, so it accepts the platform. It turns good and unread at
  // once, but the text waits for the next pass.
  manager.listenToEvents(PIApplicationEvents_t(5), &missing);
  EXPECT_EQ(rows(*proxy)[0], "Missing\tNo Data     | good+ | good bold");
  update(*proxy);
  // The point is 1 + 250 seconds old, which is warn. The unread mark set by the event survives
  // that change of class.
  EXPECT_EQ(rows(*proxy)[0], "Missing\t0:04:11     | warn+ | warn bold");
  manager.markTracksAsRead();
  EXPECT_EQ(rows(*proxy)[0], "Missing\t0:04:11     | warn | warn");

  manager.clearModels();
  EXPECT_TRUE(manager.models().empty());
}

TEST_F(TimeLateModelTest, AnEmptyEntityListGivesAnEmptyModel)
{
  TimeLate::ModelManager manager;
  QSortFilterProxyModel* proxy = manager.createModel(entityList(""), thresholds(1, 2, 3));
  EXPECT_EQ(proxy->rowCount(), 0);
  EXPECT_EQ(proxy->sortRole(), TimeLate::ROW_ROLE);
  // Switching the sort also reaches proxies that were created earlier, empty ones included.
  manager.setSortByTimeLate(true);
  EXPECT_EQ(proxy->sortRole(), TimeLate::TIME_LATE_ROLE);
}
}
