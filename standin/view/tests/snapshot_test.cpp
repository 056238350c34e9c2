// What the plan view reads from the host's models for a frame: platforms at the
// clock's time with their display preferences and trails, beams and gates, lines
// and circles of the display services, zones, GOG overlays and texts.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/common/PIOverlayText.h"
#include "framework/display/PIKorvidGOG.h"
#include "framework/display/PIKorvidGraphics.h"
#include "framework/display/PIKorvidPreferences.h"
#include "framework/display/PIKorvidPrefRules.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataScenario.h"
#include "standin/host/data/PointRetrieval.h"
#include "standin/view/DisplayRules.h"
#include "geofilter/GeoFilterClasses.h"
#include "standin/host/geofilter/GeoFilterFamily.h"
#include "standin/view/LevelOfDetail.h"
#include "standin/view/SceneSnapshot.h"
#include "standin/view/tests/ViewTestSupport.h"

namespace
{
using korvStandinView::GeoPoint;
using korvStandinView::SceneSnapshot;

// The tests read through this fixture in two ways. read() starts from an empty snapshot each time,
// so it shows what the models give and nothing kept from before. Tests about what is kept between
// frames hold their own SceneReader, and often their own snapshot, instead.
class SnapshotTest : public viewTest::ViewTest
{
protected:
  SceneSnapshot read()
  {
    SceneSnapshot scene;
    korvStandinView::readScene(host(), scene);
    return scene;
  }
  // The pointer leads into the snapshot's own vector, so it holds while that snapshot lives and is
  // not read into again. A null result means the platform has no mark in this frame, which several
  // tests expect.
  const korvStandinView::PlatformMark* mark(const SceneSnapshot& s, unsigned long id)
  {
    for (const auto& m : s.platforms)
    {
      if (m.id == id)
        return &m;
    }
    return nullptr;
  }
};

TEST_F(SnapshotTest, PlatformsStandWhereTheClockSaysWithTheirTrails)
{
  const unsigned long a = platform("Alpha", 10.0, 20.0, 0.0, 90.0);
  move(a, 10.0, 21.0, 10.0, 90.0);
  move(a, 10.0, 22.0, 20.0, 90.0);
  // The first point of this platform comes at 50 s and the clock is set to 15 s, so it exists in
  // the host but has no position to show yet.
  const unsigned long later = platform("Later", 0.0, 0.0, 50.0);
  setTime(15.0);
  SceneSnapshot s = read();
  const auto* m = mark(s, a);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->label, "Alpha");
  EXPECT_NEAR(m->at.lat, 10.0, 1e-9);
  EXPECT_NEAR(m->at.lon, 21.5, 1e-6);  // between the points of 10 s and 20 s
  EXPECT_TRUE(m->hasHeading);
  EXPECT_NEAR(m->headingDeg, 90.0, 1e-9);
  // The trail: the points up to now, ending where the platform is.
  ASSERT_EQ(m->trail.size(), 3u);
  // The three points are those of 0 s (20.0) and 10 s (21.0), then the position now, 21.0 + (15 -
  // 10) / (20 - 10) * 1.0 = 21.5. The stored point of 20 s lies ahead of the clock and stays out.
  EXPECT_NEAR(m->trail[0].lon, 20.0, 1e-9);
  EXPECT_NEAR(m->trail[2].lon, 21.5, 1e-6);
  EXPECT_EQ(mark(s, later), nullptr) << "no point yet";
  EXPECT_EQ(m->colour, korvStandinView::kPlatformColour);
}

TEST_F(SnapshotTest, TrailsKeepTheirHistoryLimits)
{
  // With the point made here at 0 s and one for each second to 400, the platform has 401 points,
  // more than any row below lets its trail show.
  const unsigned long a = platform("Alpha", 0.0, 0.0, 0.0);
  for (int t = 1; t <= 400; ++t)
    move(a, 0.0, t * 0.001, t);
  setTime(400.0);
  // A zero leaves that limit at its default. Each expected size is the stored points plus one for
  // the position now, even though the clock stands right on the last point: 30 s back from 400
  // takes 370 to 400, which is 31 points, and so 32.
  const struct
  {
    int points;
    double seconds;
    std::size_t expected;
  } cases[] = {
      {0, 0.0, 62},  // the defaults: the last 60 s (61 points) and where it is now
      {10, 0.0, 11},
      {0, 30.0, 32},
  };
  for (const auto& c : cases)
  {
    // Both limits are written for every row, so no row inherits a limit from the one before.
    scenario().entity(a)->attributes().historyPoints = c.points;
    scenario().entity(a)->attributes().historySeconds = c.seconds;
    const SceneSnapshot s = read();
    ASSERT_EQ(s.platforms.size(), 1u);
    EXPECT_EQ(s.platforms[0].trail.size(), c.expected) << c.points << " " << c.seconds;
  }
}

TEST_F(SnapshotTest, DisplayPreferencesColourAndHidePlatforms)
{
  const unsigned long a = platform("Alpha", 1.0, 1.0);
  const unsigned long b = platform("Bravo", 2.0, 2.0);
  const unsigned long c = platform("Charlie", 3.0, 3.0);
  // Three ways to change a platform's look are set side by side: a colour from a time on, an
  // override colour with its switch, and the display's draw flag. Each goes to another platform,
  // so an effect that spread to its neighbours would show.
  PIData::setColor(a, 0xFF0000FFu, 0.0);
  PIKorvid::setOverrideColor(b, 0x00FF00FFu, true);
  display().entities().of(c).draw = false;
  scenario().entity(a)->setAlias("A1");
  // The alias takes the place of the name only with this switch on. Hiding the label is a separate
  // flag: the mark still carries the text "A1", with showLabel false.
  display().entities().of(a).useAlias = true;
  display().entities().of(a).labelVisible = false;
  const SceneSnapshot s = read();
  ASSERT_NE(mark(s, a), nullptr);
  EXPECT_EQ(mark(s, a)->colour, 0xFF0000FFu);
  EXPECT_EQ(mark(s, a)->label, "A1");
  EXPECT_FALSE(mark(s, a)->showLabel);
  ASSERT_NE(mark(s, b), nullptr);
  EXPECT_EQ(mark(s, b)->colour, 0x00FF00FFu);
  EXPECT_EQ(mark(s, c), nullptr);
}

TEST_F(SnapshotTest, ReadingIntoTheSameSnapshotLeavesNothingOfTheLastFrame)
{
  // A view reads every frame into one snapshot, whose marks are reused: a mark in a
  // slot another platform had must carry none of that platform's things.
  const unsigned long a = platform("Alpha-with-a-long-name", 1.0, 1.0, 0.0, 45.0);
  move(a, 1.0, 1.5, 10.0, 45.0);
  const unsigned long b = platform("B", 2.0, 2.0);
  PIKorvid::setOverrideColor(a, 0x00FF00FFu, true);
  display().entities().of(a).circleHighlight = true;
  setTime(10.0);
  SceneSnapshot s;
  korvStandinView::readScene(host(), s);
  ASSERT_EQ(s.platforms.size(), 2u);
  ASSERT_NE(mark(s, a), nullptr);
  EXPECT_FALSE(mark(s, a)->trail.empty());
  display().entities().of(a).draw = false;
  // This second read goes into the same snapshot, now with one platform fewer. The vector must
  // shrink to one mark, and B's mark must be filled completely, including the fields where B has
  // just the defaults.
  korvStandinView::readScene(host(), s);
  ASSERT_EQ(s.platforms.size(), 1u);
  const auto* m = mark(s, b);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->label, "B");
  EXPECT_EQ(m->colour, korvStandinView::kPlatformColour);
  EXPECT_FALSE(m->highlight);
  EXPECT_NEAR(m->headingDeg, 0.0, 1e-9);
  // B never moved, so both trail positions are the same place. Without a proper reset the trail
  // would still hold Alpha's points.
  ASSERT_EQ(m->trail.size(), 2u) << "its own point of time 0 and where it is now";
  EXPECT_NEAR(m->trail[0].lon, 2.0, 1e-9);
  // And back: both again, each with its own.
  display().entities().of(a).draw = true;
  korvStandinView::readScene(host(), s);
  ASSERT_EQ(s.platforms.size(), 2u);
  EXPECT_EQ(mark(s, a)->label, "Alpha-with-a-long-name");
  EXPECT_EQ(mark(s, b)->label, "B");
  EXPECT_EQ(mark(s, a)->colour, 0x00FF00FFu);
}

// A rule text as the host takes it (rulesmith writes them so).
std::string rule(const std::string& name, const std::string& value, const std::string& filters = "",
                 const std::string& nameExpression = ".*", const std::string& types = "P")
{
  // The value, name expression and filters stand in quotes, so a value with a blank such as
  // "Texaco 1" stays in one piece. The arguments go in unescaped, so none of them may contain a
  // quote itself. Empty filters put no condition on category data.
  return "ruleName=" + name + "  ruleValue=\"" + value + "\"nameExpression=\"" + nameExpression +
         "\"  entityType=" + types + "  categoryFilters=\"" + filters + "\"";
}

// The ASSERT ends only this helper when it fails; the calling test is marked as failed but carries
// on. With the default time the value is already in force at the clock of 10 s that the rules test
// uses.
void category(unsigned long id, const std::string& name, const std::string& value, double time = -1.0)
{
  PIData::PICategoryDataPoint p;
  p.time = time;
  p.category = name;
  p.value = value;
  ASSERT_EQ(PIData::addCategoryData(id, &p), 0);
}

TEST_F(SnapshotTest, TheHostsPreferenceRulesApplyOverThePluginsPreferences)
{
  const unsigned long viper = platform("Viper", 1.0, 1.0);
  const unsigned long bandit = platform("Bandit", 2.0, 2.0);
  const unsigned long tanker = platform("Tanker", 3.0, 3.0);
  move(viper, 1.0, 1.1, 10.0);
  category(viper, "Force", "Friendly");
  category(bandit, "Force", "Opposing");
  // Tanker gets its colour from a plug-in's preference, not from a rule. It is the platform that
  // shows whether a rule leaves such a preference alone or overrides it.
  PIKorvid::setOverrideColor(tanker, 0x0000FFFFu, true);
  setTime(10.0);
  constexpr std::uint32_t kCyan = korvStandinView::kPlatformColour;

  // What each platform looks like under the rules of a row: drawn, symbol colour,
  // trail colour, label, label shown.
  struct Look
  {
    // Where drawn is false the other fields are not compared, as there is no mark to compare them
    // with.
    bool drawn;
    std::uint32_t colour = 0, trail = 0;
    std::string label;
    bool labelShown = true;
  };
  // The rules of a row are added in the order written, and that order counts: where two set the
  // same preference on the same platform, the later one is expected to win.
  struct Row
  {
    const char* what;
    std::vector<std::string> rules;
    Look viper, bandit, tanker;
  };
  // Without a trail colour of its own, a trail is expected in the symbol's colour, as Tanker's is
  // throughout. In the row with three colour rules, the decimal 4278190335 is 0xFF0000FF (255 *
  // 16777216 + 255), so it replaces the earlier 0x00FF00FF and shows that both notations are read.
  const Row rows[] = {
      {"no rules", {}, {true, kCyan, kCyan, "Viper"}, {true, kCyan, kCyan, "Bandit"},
       {true, 0x0000FFFFu, 0x0000FFFFu, "Tanker"}},
      {"a trail colour for one force (rulesmith's colour page)",
       {rule("TracksOverrideColor", "0xff000080", "Force(1)~Friendly(1)"),
        rule("TracksUseOverrideColor", "yes", "Force(1)~Friendly(1)")},
       {true, kCyan, 0xFF000080u, "Viper"}, {true, kCyan, kCyan, "Bandit"},
       {true, 0x0000FFFFu, 0x0000FFFFu, "Tanker"}},
      {"a colour without its switch changes nothing", {rule("TracksOverrideColor", "0xff000080")},
       {true, kCyan, kCyan, "Viper"}, {true, kCyan, kCyan, "Bandit"}, {true, 0x0000FFFFu, 0x0000FFFFu, "Tanker"}},
      {"the symbol's colour for all, over a plug-in's; a later rule over an earlier one",
       {rule("UseOverrideColor", "TRUE"), rule("OverrideColor", "0x00FF00FF"), rule("OverrideColor", "4278190335")},
       {true, 0xFF0000FFu, 0xFF0000FFu, "Viper"}, {true, 0xFF0000FFu, 0xFF0000FFu, "Bandit"},
       {true, 0xFF0000FFu, 0xFF0000FFu, "Tanker"}},
      {"hidden by name", {rule("Draw", "no", "", "^Ban")}, {true, kCyan, kCyan, "Viper"}, {false, 0, 0, "", true},
       {true, 0x0000FFFFu, 0x0000FFFFu, "Tanker"}},
      {"a label hidden by a category expression, another renamed",
       {rule("LabelDraw", "0", "Force(1)^^Opp"), rule("LabelUseAlias", "yes", "", "Tanker"),
        rule("LabelAlias", "Texaco 1", "", "Tanker")},
       {true, kCyan, kCyan, "Viper"}, {true, kCyan, kCyan, "Bandit", false},
       {true, 0x0000FFFFu, 0x0000FFFFu, "Texaco 1"}},
      {"rules the view draws nothing of: other entity types, values that do not read, texts that do not parse",
       {rule("Draw", "no", "", ".*", "BG"), rule("Draw", "maybe"), rule("OverrideColor", "red"),
        rule("UseOverrideColor", "sometimes"), "Draw no", rule("Draw", "no", "", "(unclosed")},
       {true, kCyan, kCyan, "Viper"}, {true, kCyan, kCyan, "Bandit"}, {true, 0x0000FFFFu, 0x0000FFFFu, "Tanker"}},
  };
  // One reader for every row, as the view keeps one: a change of the rules shows in
  // the next frame.
  korvStandinView::SceneReader reader;
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    // The rules live in the host, not in the reader, so each row must clear them first or it would
    // be tested on top of the previous rows' rules.
    ASSERT_EQ(PIKorvid::removeAllPrefRules(), 0);
    for (const std::string& text : row.rules)
    {
      unsigned int id = 0;
      // The host is expected to accept every text here, even "Draw no" and the unclosed expression
      // of the last row. It is the reading of the scene that has to pass over what it cannot use.
      ASSERT_EQ(PIKorvid::addPrefRule(text, &id, 4), 0) << text;
    }
    SceneSnapshot s;
    reader.read(host(), s);
    const std::pair<unsigned long, const Look*> expected[] = {{viper, &row.viper}, {bandit, &row.bandit},
                                                               {tanker, &row.tanker}};
    for (const auto& [id, look] : expected)
    {
      const auto* m = mark(s, id);
      // Whether a mark exists is checked before its fields, so a hidden platform needs no further
      // comparison and a missing one is never dereferenced.
      ASSERT_EQ(m != nullptr, look->drawn) << id;
      if (m == nullptr)
        continue;
      EXPECT_EQ(m->colour, look->colour) << m->label;
      EXPECT_EQ(m->trailColour, look->trail) << m->label;
      EXPECT_EQ(m->label, look->label);
      EXPECT_EQ(m->showLabel, look->labelShown) << m->label;
    }
  }
}

TEST_F(SnapshotTest, ARuleFollowsThePlatformsCategoryDataInForceAndItsName)
{
  const unsigned long viper = platform("Viper", 1.0, 1.0);
  category(viper, "Force", "Friendly", 0.0);
  category(viper, "Force", "Opposing", 20.0);
  unsigned int id = 0;
  // The rule hides the platform when two conditions hold together: the name is exactly Viper and
  // the Force value in force is Opposing. The steps below switch one or the other off in turn.
  ASSERT_EQ(PIKorvid::addPrefRule(rule("Draw", "no", "Force(1)~Opposing(1)", "^Viper$"), &id, 4), 0);
  korvStandinView::SceneReader reader;
  // One reader serves all calls, while each gets an empty snapshot. If the reader keeps any result
  // of matching the rules, it has to notice a change of the clock, the category data, the name or
  // the rules themselves.
  const auto drawn = [&](double time) {
    setTime(time);
    SceneSnapshot s;
    reader.read(host(), s);
    return mark(s, viper) != nullptr;
  };
  EXPECT_TRUE(drawn(10.0));
  EXPECT_FALSE(drawn(25.0)) << "the category's value in force changed with the clock";
  // Back at 15 s the value of 20 s is no longer in force, so Friendly applies again. A reader that
  // followed the data only forwards would keep the platform hidden.
  EXPECT_TRUE(drawn(15.0));
  // This value falls between those of 0 s and 20 s. The clock is at 15 s before and after, so the
  // change of data alone has to bring the rule into effect.
  category(viper, "Force", "Opposing", 12.0);
  EXPECT_FALSE(drawn(15.0)) << "a new value came";
  PIData::PIPlatformHeader header;
  header.originalId = 0;
  // getHeader gives zero on success, hence ASSERT_FALSE. The header is read first so that the
  // update below sends back its other fields as they were and changes only the name.
  ASSERT_FALSE(PIData::getHeader(viper, &header));
  header.name = "Viper 2";
  PIData::updateHeader(viper, &header);
  EXPECT_TRUE(drawn(15.0)) << "renamed, the name expression no longer takes it";
  // The rule goes before the name is put back. At 25 s the name and the category value would both
  // match again, so the platform being drawn there can only come from the rule's absence.
  ASSERT_EQ(PIKorvid::removePrefRule(id), 0);
  header.name = "Viper";
  PIData::updateHeader(viper, &header);
  EXPECT_TRUE(drawn(25.0)) << "the rule removed";
}

// The expiry is a span counted from the data's own time, not a clock time: time 20 with expiry 15
// ends at 35. With the default of -1 the call sign stays until a later one replaces it or it is
// deleted.
void callSign(unsigned long id, const std::string& name, double time, double expires = -1.0)
{
  PIData::PIGenericDataPoint p;
  p.time = time;
  p.expireTime = expires;
  p.tag = "KORVID_Callsign";
  p.data = name;
  ASSERT_EQ(PIData::createGenericData(id, &p), 0);
}

// A platform goes by the call sign in force at the clock's time where it has one (the
// generic data rulesmith's Names page writes): its label is the call sign from its time
// on, the later one from its own, and its name again when the call signs go (Reset)
// or expire; an alias shown where the preferences say so comes first.
TEST_F(SnapshotTest, APlatformIsLabelledWithItsCallSignInForce)
{
  const unsigned long viper = platform("Viper", 1.0, 1.0);
  const unsigned long other = platform("Other", 2.0, 2.0);
  // Platforms with no generic data and with call signs of their own beside them, and
  // generic data of the scenario itself: each platform gets its own.
  const unsigned long plain = platform("Plain", 3.0, 3.0);
  const unsigned long third = platform("Third", 4.0, 4.0);
  callSign(viper, "ALPHA", 10.0);
  callSign(viper, "BRAVO", 50.0);
  // This one is in force from 20 s up to but not at 35 s. The rows at 30 and 35 s stand on either
  // side of its end.
  callSign(other, "LATE", 20.0, 15.0);
  callSign(third, "CHARLIE", 0.0);
  // The same data under another tag goes to one platform and to the scenario, id 0. Neither may
  // turn into a label, though both are in force at every time the rows use.
  PIData::PIGenericDataPoint unrelated;
  unrelated.time = 0.0;
  unrelated.tag = "KORVID_InfoText";
  unrelated.data = "not a name";
  ASSERT_EQ(PIData::createGenericData(other, &unrelated), 0);
  ASSERT_EQ(PIData::createGenericData(0, &unrelated), 0);
  struct Row
  {
    double time;
    const char* viper;
    const char* other;
  };
  // A call sign counts from its own time on, inclusive: at exactly 10 s Viper is already ALPHA.
  // Plain and Third are checked at every row too, to catch a call sign assigned to the wrong
  // platform.
  for (const Row& row : {Row{5.0, "Viper", "Other"}, Row{10.0, "ALPHA", "Other"}, Row{30.0, "ALPHA", "LATE"},
                         Row{35.0, "ALPHA", "Other"}, Row{60.0, "BRAVO", "Other"}})
  {
    setTime(row.time);
    const SceneSnapshot s = read();
    ASSERT_NE(mark(s, viper), nullptr);
    ASSERT_NE(mark(s, other), nullptr);
    ASSERT_NE(mark(s, plain), nullptr);
    ASSERT_NE(mark(s, third), nullptr);
    EXPECT_EQ(mark(s, viper)->label, row.viper) << "at " << row.time;
    EXPECT_EQ(mark(s, other)->label, row.other) << "at " << row.time;
    EXPECT_EQ(mark(s, plain)->label, "Plain") << "at " << row.time;
    EXPECT_EQ(mark(s, third)->label, "CHARLIE") << "at " << row.time;
  }
  // The clock is still at 60 s from the last row, so BRAVO is in force through all the steps
  // below. The alias hides it, then gives way to it, and the name returns once the call signs are
  // deleted.
  ASSERT_EQ(PIData::setObjectAlias(viper, "Snake"), 0);
  PIKorvid::setUseAlias(viper, true);
  // The snapshot here is a temporary that lives to the end of this statement, so the mark's label
  // must be used within the same expression.
  EXPECT_EQ(mark(read(), viper)->label, "Snake");
  PIKorvid::setUseAlias(viper, false);
  EXPECT_EQ(mark(read(), viper)->label, "BRAVO");
  ASSERT_EQ(PIData::deleteGenericData(viper, "KORVID_Callsign"), 0);
  EXPECT_EQ(mark(read(), viper)->label, "Viper");
}

TEST(DisplayRuleValues, FlagsAndColoursReadAsTheHostsRuleTextsWriteThem)
{
  // Each text goes to both readers, and "1" is valid for both. Blanks around a text are allowed,
  // blanks inside it are not. A colour must fit 32 bits, so 0x1FFFFFFFF is refused and not cut
  // short. The long long type keeps the largest colour, 0xFFFFFFFF, apart from the marker -1.
  const struct
  {
    const char* text;
    int flag;          // -1: not a flag
    long long colour;  // -1: not a colour
  } cases[] = {
      {"yes", 1, -1},  {"No", 0, -1},        {" TRUE ", 1, -1},   {"false", 0, -1}, {"1", 1, 1},
      {"0xff000080", -1, 0xff000080LL},     {"0XFFFFFFFF", -1, 0xFFFFFFFFLL}, {"4278190335", -1, 4278190335LL},
      {"0x1FFFFFFFF", -1, -1},              {"-1", -1, -1},      {"red", -1, -1},  {"0x", -1, -1},
      {"", -1, -1},    {"12 34", -1, -1},   {"yes please", -1, -1},
  };
  for (const auto& c : cases)
  {
    bool flag = false;
    EXPECT_EQ(korvStandinView::readRuleFlag(c.text, flag), c.flag >= 0) << "'" << c.text << "'";
    // The value is compared only where the text was accepted, so the test lays down nothing about
    // the output after a refusal.
    if (c.flag >= 0)
    {
      EXPECT_EQ(flag, c.flag == 1) << c.text;
    }
    std::uint32_t colour = 0;
    EXPECT_EQ(korvStandinView::readRuleColour(c.text, colour), c.colour >= 0) << "'" << c.text << "'";
    if (c.colour >= 0)
    {
      EXPECT_EQ(colour, static_cast<std::uint32_t>(c.colour)) << c.text;
    }
  }
}

// The trail a fresh reader gives, and where the host puts each of its points
// (latitude and longitude in degrees) when asked for them in latitude and longitude.
TEST_F(SnapshotTest, AReaderKeptFromFrameToFrameReadsWhatAFreshReaderReads)
{
  PIData::initializeScenario("live", 3000, PIData::PI_MULTICAST, true);
  // One platform given in latitude and longitude, one in ECEF as DIS gives them, one
  // crossing the date line.
  const unsigned long lla = platform("LLA", 10.0, 20.0, 0.0, 90.0);
  PIData::PIPlatformHeader header;
  header.name = "ECEF";
  // Turns geodetic degrees at height zero into ECEF metres on the WGS 84 ellipsoid, so the
  // expected latitude and longitude of every point are known. Here n is the radius of curvature in
  // the prime vertical: at 30 degrees south it is 6378137 / sqrt(1 - e2 * 0.25), about 6383481 m.
  // The factor 1 - e2 on the z part accounts for the flattening.
  const auto ecef = [](double latDeg, double lonDeg, double time) {
    PIData::PIPlatformPoint p;
    const double a = 6378137.0, e2 = 6.69437999014e-3;
    const double lat = latDeg * viewTest::kRad, lon = lonDeg * viewTest::kRad;
    const double n = a / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
    p.position = PIData::PIPoint{n * std::cos(lat) * std::cos(lon), n * std::cos(lat) * std::sin(lon),
                                 n * (1.0 - e2) * std::sin(lat)};
    p.time = time;
    // The position is just three numbers without this. The frame tells the host to take them as
    // ECEF metres and not as angles.
    p.frame.coordSystem = PIData::PI_COORDSYS_ECEF;
    return p;
  };
  const PIData::PIPlatformPoint first = ecef(-30.0, 150.0, 0.0);
  const unsigned long dis = PIData::createPlatform(&header, &first);
  const unsigned long dateLine = platform("DateLine", 0.0, 179.9, 0.0, 90.0);
  ASSERT_NE(dis, 0u);
  // This reader lives through all the steps of the test, so each comparison depends on everything
  // that went before. The order of the steps is part of what is tested.
  korvStandinView::SceneReader kept;
  double now = 0.0;
  int step = 0;
  // Three checks in one: the kept reader against a fresh one, the date line trail for jumps, and
  // the ECEF trail against the host's own conversion. The first compares doubles exactly, so
  // keeping points from frame to frame may not change even the last bit of a coordinate.
  const auto compare = [&](const char* after) {
    SCOPED_TRACE(after);
    SceneSnapshot incremental, fresh;
    // The snapshot is new at each comparison and only the reader is kept, so whatever carries over
    // from earlier steps comes from the reader.
    kept.read(host(), incremental);
    korvStandinView::readScene(host(), fresh);
    ASSERT_EQ(incremental.platforms.size(), fresh.platforms.size());
    for (const auto& m : fresh.platforms)
    {
      const auto* k = mark(incremental, m.id);
      ASSERT_NE(k, nullptr);
      ASSERT_EQ(k->trail.size(), m.trail.size()) << m.label;
      for (std::size_t i = 0; i < m.trail.size(); ++i)
      {
        EXPECT_EQ(k->trail[i].lat, m.trail[i].lat) << m.label << " " << i;
        EXPECT_EQ(k->trail[i].lon, m.trail[i].lon) << m.label << " " << i;
      }
    }
    // Across the date line the trail goes on east of 180 degrees.
    const auto* east = mark(fresh, dateLine);
    ASSERT_NE(east, nullptr);
    for (std::size_t i = 1; i < east->trail.size(); ++i)
      EXPECT_LT(std::fabs(east->trail[i].lon - east->trail[i - 1].lon), 1.0) << i;
    // The ECEF trail where the host's conversion puts it.
    const auto* d = mark(fresh, dis);
    const auto& series = scenario().entity(dis)->as<korvStandin::PlatformData>()->points;
    // Having no mark is accepted for this platform only when its series is empty, as after the
    // flush. The rest of the comparison needs a trail, so it stops here.
    if (d == nullptr)
    {
      EXPECT_TRUE(series.empty());
      return;
    }
    std::vector<PIData::PIPlatformPoint> host;
    std::string why;
    PIData::PICoordReferenceFrame frame;
    frame.coordSystem = PIData::PI_COORDSYS_LLA;
    // From here the expected trail is built independently: the host converts the points of the
    // last 60 s to latitude and longitude, and the count limit is applied afterwards.
    const double t = scenario().now();
    ASSERT_TRUE(korvStandin::pointsInFrameBetween(series, t - 60.0, t, &frame, host, why)) << why;
    // The platform's own limit counts where it is set, otherwise the view's default. The limit
    // keeps the newest points, so the surplus is erased from the front.
    const std::size_t most = scenario().entity(dis)->attributes().historyPoints > 0
                                 ? static_cast<std::size_t>(scenario().entity(dis)->attributes().historyPoints)
                                 : korvStandinView::kTrailPoints;
    if (host.size() > most)
      host.erase(host.begin(), host.end() - static_cast<std::ptrdiff_t>(most));
    // The extra entry is the position at the clock's time, which ends the trail and is not a
    // stored point.
    ASSERT_EQ(d->trail.size(), host.size() + 1);
    for (std::size_t i = 0; i < host.size(); ++i)
    {
      EXPECT_NEAR(d->trail[i].lat, host[i].position.x / viewTest::kRad, 1e-9);
      EXPECT_NEAR(d->trail[i].lon, host[i].position.y / viewTest::kRad, 1e-9);
    }
  };
  // Adds one point a second to all three platforms. It is `now` that holds the time of the newest
  // point, not the clock: the steps below move the clock with setTime alone and later return it to
  // `now`. The clock moves only after the loop, so the reader meets all the points of one call in
  // a single frame.
  const auto advance = [&](int seconds) {
    for (int k = 0; k < seconds; ++k)
    {
      now += 1.0;
      ++step;
      move(lla, 10.0, 20.0 + 0.01 * step, now, 90.0);
      const PIData::PIPlatformPoint p = ecef(-30.0, 150.0 + 0.02 * step, now);
      ASSERT_EQ(PIData::addDataPoint(dis, &p), 0);
      double lon = 179.9 + 0.01 * step;
      // The host is given longitudes below 180 while the trail is expected to run on. At step 11,
      // 180.01 is handed over as -179.99, and the trail must still go up by 0.01 instead of
      // jumping back by 360.
      if (lon >= 180.0)
        lon -= 360.0;
      move(dateLine, 0.0, lon, now, 90.0);
    }
    setTime(now);
  };
  compare("the first points");
  advance(5);
  compare("points added");
  // This brings the time to 105 s, where the 60 s window begins at 45 s. The kept reader has to
  // drop points at the front of its trails as well as add new ones at the end.
  advance(100);
  compare("more than the trail shows");
  // The clock goes to 74.5 s, so the trail must lose its newer points again and end at a position
  // between those of 74 and 75 s.
  setTime(now - 30.5);
  compare("the clock back between two points");
  setTime(now);
  compare("the clock forward again");
  // The limit is lowered after the reader has already taken in more points than it allows, so the
  // kept trail has to become shorter.
  PIData::setHistoryLengthPoints(dis, 20);
  advance(3);
  compare("the history cut to 20 points");
  // Among the points, then the history of one platform cut to points after the
  // clock: no point yet.
  setTime(now - 15.5);
  compare("the clock back among the points");
  // The newest point is at 108 s and the clock at 92.5 s. The five points left, 104 to 108 s, all
  // lie ahead of the clock, so the platform disappears from the scene although it still has data.
  PIData::setHistoryLengthPoints(lla, 5);
  compare("the history cut to points after the clock");
  setTime(now);
  // Its time of 97.5 s puts it between the stored points of 97 and 98 s. The series changes in the
  // middle, not at its end, so looking for new points at the end would miss it.
  const PIData::PIPlatformPoint late = ecef(-31.0, 151.0, now - 10.5);
  ASSERT_EQ(PIData::addDataPoint(dis, &late), 0);
  compare("a late point put in its place");
  ASSERT_EQ(PIData::flushEntityData(dis, PIData::PI_FLUSH_TSPI), 0);
  compare("its points flushed");
  // The series starts again from nothing. Any point the reader still held from before the flush
  // would show up in front of these two.
  advance(2);
  compare("points after the flush");
  // Between the last two points, then a point off the track put in before the one
  // the platforms stand on: they stand where the new points put them.
  setTime(now - 0.5);
  compare("the clock between the last two points");
  move(lla, 10.5, 20.0, now - 1.3, 90.0);
  // The clock is at 109.5 s, between the points of 109 and 110 s. This point of 108.7 s goes in
  // before both, so in this short series their places move up by one while the pair around the
  // clock stays the same. A remembered place would then lead to the wrong points.
  const PIData::PIPlatformPoint offTrack = ecef(-31.0, 151.0, now - 1.3);
  ASSERT_EQ(PIData::addDataPoint(dis, &offTrack), 0);
  compare("a late point before the one they stand on");
}

// A view reads every frame into one snapshot with one reader: what changed since the
// last frame shows in the next, exactly as a fresh reader reads it, and what did not
// change is not made again.
TEST_F(SnapshotTest, AFrameRemakesOnlyWhatChangedSinceTheLast)
{
  const unsigned long a = platform("Alpha", 10.0, 20.0, 0.0, 90.0);
  const unsigned long b = platform("Bravo", 11.0, 20.0, 0.0, 90.0);
  const unsigned long c = platform("Charlie", 12.0, 20.0, 0.0, 90.0);
  // The sine keeps the points off a straight line, so that thinning has a shape to preserve and a
  // changed point alters the trail.
  const auto weave = [&](unsigned long id, double lat, double t) {
    move(id, lat + 0.01 * std::sin(t), 20.0 + 0.01 * t, t, 90.0);
  };
  for (int t = 1; t <= 29; ++t)
  {
    weave(a, 10.0, t);
    weave(b, 11.0, t);
    weave(c, 12.0, t);
  }
  setTime(29.25);
  korvStandinView::SceneReader reader;
  SceneSnapshot s;
  double tolerance = 0.001;
  reader.read(host(), s, tolerance);
  EXPECT_EQ(reader.lastWork().trails, 3u);
  // Three platforms with 30 points each, since both 0 s and 29 s count.
  EXPECT_EQ(reader.lastWork().points, 90u);  // from 0 to 29 s
  // Filled in by the row that creates Delta and used after the loop, so that row has to run.
  unsigned long d = 0;
  // The rows build on one another: each changes the state the previous one left, and the counts
  // say how much of the work that change calls for. Hiding a platform and showing it again remakes
  // its trail and label but converts no points, so converted points outlive the time a platform is
  // not drawn. Zooming likewise thins all three trails again without converting anything.
  const struct
  {
    const char* what;
    std::function<void()> change;
    std::size_t trails, points, labels;  // made again, converted, copied
  } rows[] = {
      {"the clock moved between the same points", [&] { setTime(29.5); }, 0, 0, 0},
      {"a point came for one platform",
       [&] {
         // The point is at 29.6 s and the clock goes to 29.75 s, past it. One new point is
         // converted and the 30 already held are not.
         weave(a, 10.0, 29.6);
         setTime(29.75);
       },
       1, 1, 0},
      {"a platform came", [&] { d = platform("Delta", 13.0, 20.3, 29.7, 90.0); }, 1, 1, 1},
      {"a platform before the others went", [&] { scenario().remove(a); }, 0, 0, 0},
      {"a platform's colour and label changed",
       [&] {
         PIKorvid::setOverrideColor(c, 0x00FF00FFu, true);
         scenario().entity(c)->setAlias("C1");
         display().entities().of(c).useAlias = true;
       },
       0, 0, 1},
      {"a platform hidden", [&] { display().entities().of(b).draw = false; }, 0, 0, 0},
      {"shown again", [&] { display().entities().of(b).draw = true; }, 1, 0, 1},
      {"its trail's length changed", [&] { scenario().entity(b)->attributes().historySeconds = 10.0; }, 1, 0, 0},
      {"a point of a trail taken out and a late one put in",
       [&] {
         // One point is taken out and one put in, so the series has 30 points before and after.
         // The number of points alone does not show this change, and the expected 30 conversions
         // mean the whole series is read again.
         scenario().entity(c)->as<korvStandin::PlatformData>()->points.removeIf(
             [](const PIData::PIPlatformPoint& p) { return p.time == 20.0; });
         weave(c, 12.0, 20.5);
       },
       1, 30, 0},
      {"the view zoomed: trails thinned afresh", [&] { tolerance = 0.004; }, 3, 0, 0},
      {"a burst of 300 platforms came and went, and its room was given back",
       [&] {
         std::vector<unsigned long> burst;
         for (int k = 0; k < 300; ++k)
           burst.push_back(platform("Burst" + std::to_string(k), 14.0, 20.0 + 0.001 * k, 29.0, 90.0));
         // The reads inside this row make reader and snapshot grow to 303 platforms and then empty
         // them again. The counts checked afterwards belong to the read in the loop below, which
         // finds nothing changed.
         reader.read(host(), s, tolerance);
         korvStandinView::HeldRoom high, low;
         reader.heldRoom(s, high);
         for (unsigned long id : burst)
           scenario().remove(id);
         reader.read(host(), s, tolerance);
         // Giving back room must not lose what is still in use: the next read is expected to do no
         // work and still match a fresh reader.
         reader.giveBackRoom(s);
         reader.heldRoom(s, low);
         // The two lists are compared entry by entry under the same names, so they must have the
         // same length. Every entry has to fall below a quarter of what it was during the burst.
         ASSERT_EQ(low.size(), high.size());
         for (std::size_t i = 0; i < low.size(); ++i)
           EXPECT_LT(low[i].second * 4, high[i].second) << low[i].first << ": its room given back";
       },
       0, 0, 0},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.what);
    row.change();
    // Reader and snapshot are both the ones of the previous frame. The small counts depend on that
    // pairing, as the read into another snapshot at the end shows.
    reader.read(host(), s, tolerance);
    EXPECT_EQ(reader.lastWork().trails, row.trails);
    EXPECT_EQ(reader.lastWork().points, row.points);
    EXPECT_EQ(reader.lastWork().labels, row.labels);
    // Low counts would also come from a reader that missed a change. The exact comparison with a
    // fresh reader, platform by platform and in the same order, rules that out.
    korvStandinView::SceneReader freshReader;
    SceneSnapshot fresh;
    freshReader.read(host(), fresh, tolerance);
    ASSERT_EQ(s.platforms.size(), fresh.platforms.size());
    for (std::size_t i = 0; i < fresh.platforms.size(); ++i)
    {
      const auto& k = s.platforms[i];
      const auto& f = fresh.platforms[i];
      ASSERT_EQ(k.id, f.id) << i;
      EXPECT_EQ(k.at.lat, f.at.lat) << f.label;
      EXPECT_EQ(k.at.lon, f.at.lon) << f.label;
      EXPECT_EQ(k.headingDeg, f.headingDeg) << f.label;
      EXPECT_EQ(k.colour, f.colour) << f.label;
      EXPECT_EQ(k.trailColour, f.trailColour) << f.label;
      EXPECT_EQ(k.label, f.label);
      EXPECT_EQ(k.showLabel, f.showLabel) << f.label;
      ASSERT_EQ(k.trail.size(), f.trail.size()) << f.label;
      for (std::size_t j = 0; j < f.trail.size(); ++j)
      {
        EXPECT_EQ(k.trail[j].lat, f.trail[j].lat) << f.label << " " << j;
        EXPECT_EQ(k.trail[j].lon, f.trail[j].lon) << f.label << " " << j;
      }
    }
  }
  // Bravo, Charlie and Delta are left. Alpha was removed in the fourth row, and the burst came and
  // went completely.
  ASSERT_EQ(s.platforms.size(), 3u);
  EXPECT_EQ(mark(s, a), nullptr);
  ASSERT_NE(mark(s, d), nullptr);
  EXPECT_EQ(mark(s, c)->label, "C1");
  EXPECT_EQ(mark(s, c)->colour, 0x00FF00FFu);
  // Another snapshot holds none of the last frame's marks: read whole.
  SceneSnapshot other;
  // The reader still knows the points, but the marks to keep are missing here, so all three trails
  // have to be made.
  reader.read(host(), other, tolerance);
  EXPECT_EQ(reader.lastWork().trails, 3u);
}

// The view lays the trails out in pixels frame after frame: a trail whose points did
// not change keeps its simplification (only where its platform is moves), and what
// is drawn ends where the platform is and lies as close to the trail as a fresh
// simplification of it, after pans and zooms too.
TEST_F(SnapshotTest, ATrailLaidOutIsSimplifiedAgainOnlyWhenItsPointsOrTheScaleChange)
{
  const unsigned long a = platform("Alpha", 10.05, 20.0, 0.0, 90.0);
  const unsigned long b = platform("Bravo", 10.12, 20.0, 0.0, 90.0);
  for (unsigned long id : {a, b})
    scenario().entity(id)->attributes().historySeconds = 300.0;
  const auto weave = [&](unsigned long id, double lat, double t) {
    // The weave swings by 0.01 degree, 25 pixels at the first scale, so simplification has real
    // bends to keep and cannot reduce the trail to a straight line.
    move(id, lat + 0.01 * std::sin(t / 5.0), 20.0 + 0.001 * t, t, 90.0);
  };
  for (int t = 1; t <= 100; ++t)
  {
    weave(a, 10.05, t);
    weave(b, 10.12, t);
  }
  setTime(100.25);
  // The scale is in degrees per pixel. 800 by 600 pixels at 0.0004 cover 0.32 by 0.24 degrees
  // around the centre, which takes in both trails at the start.
  korvStandinView::PlanProjection p;
  p.setSize(800, 600);
  p.setScale(0.0004);
  p.setCentre(GeoPoint{10.085, 20.05});
  korvStandinView::SceneReader reader;
  korvStandinView::TrailLayout layout;
  SceneSnapshot s;
  int parts = 1;
  // The distance (pixels) from a pixel to a polyline of pixels.
  typedef std::pair<double, double> Pixel;
  // Takes the nearest point of each segment, with t held between 0 and 1 so that it stays on the
  // segment. The last point is paired with itself, which gives length zero and t = 0, so a line of
  // one point works too. An empty line gives 1e300 and fails any bound.
  const auto distance = [](const Pixel& q, const std::vector<Pixel>& line) {
    double best = 1e300;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
      const Pixel& u = line[i];
      const Pixel& v = i + 1 < line.size() ? line[i + 1] : u;
      const double dx = v.first - u.first, dy = v.second - u.second, length2 = dx * dx + dy * dy;
      const double t = length2 > 0.0
                           ? std::clamp(((q.first - u.first) * dx + (q.second - u.second) * dy) / length2, 0.0, 1.0)
                           : 0.0;
      best = std::min(best, std::hypot(u.first + t * dx - q.first, u.second + t * dy - q.second));
    }
    return best;
  };
  // The rows run in order on one layout, and the count is the number of trails simplified in that
  // frame. Panning, laying out in parts and a clock moving between points are expected to cost
  // nothing; a new point costs its own trail, and a change of scale costs both.
  const struct
  {
    const char* what;
    std::function<void()> change;
    std::size_t simplified;
  } rows[] = {
      {"the first frame", [] {}, 2},
      {"the clock moved between the same points", [&] { setTime(100.6); }, 0},
      {"the view panned", [&] { p.panPixels(37.0, -12.0); }, 0},
      {"the view panned across the trails", [&] { p.panPixels(-60.0, 20.0); }, 0},
      {"a point came for one platform",
       [&] {
         weave(a, 10.05, 101.0);
         setTime(101.3);
       },
       1},
      {"laid out in parts", [&] { parts = 2; }, 0},
      {"the view zoomed in",
       [&] {
         // The zoom is about the pixel where this place lies after the pans, so it stays where it
         // is on the screen. A factor below 1 zooms in.
         const auto middle = p.toPixel(GeoPoint{10.085, 20.05});
         p.zoomAbout(middle.first, middle.second, 0.5);
       },
       2},
      {"the view zoomed out", [&] { p.zoomAbout(100.0, 500.0, 4.0); }, 2},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.what);
    row.change();
    // Half a pixel, expressed in degrees. The bound of twice the tolerance used below is therefore
    // exactly one pixel at any scale.
    const double tolerance = p.scale() / 2.0;
    reader.read(host(), s, tolerance);
    layout.place(p, s, parts, 0.0);
    EXPECT_EQ(layout.simplified(), row.simplified);
    ASSERT_EQ(s.platforms.size(), 2u);
    const auto toPixel = [&p](const GeoPoint& g) {
      return Pixel((g.lon - p.west()) / p.scale(), (g.lat - p.south()) / p.scale());
    };
    for (std::size_t i = 0; i < s.platforms.size(); ++i)
    {
      const auto& m = s.platforms[i];
      ASSERT_GE(m.trail.size(), 3u) << m.label;
      std::vector<Pixel> drawn;
      // Puts the drawn line together as a painter would: the points of a run are pairs in xy, to
      // be shifted by dx and dy, followed by the separate end where the platform is. That split
      // lets a pan or a moving platform change a few numbers and leave the points alone. The
      // platform field is a place in s.platforms, not an id.
      for (int k = 0; k < layout.parts(); ++k)
      {
        for (const auto& run : layout.runs(k))
        {
          if (run.platform != i)
            continue;
          ASSERT_TRUE(drawn.empty()) << m.label << ": one copy of the earth";
          for (std::size_t j = 0; j < run.count; ++j)
            drawn.emplace_back(run.xy[2 * j] + run.dx, run.xy[2 * j + 1] + run.dy);
          drawn.emplace_back(run.endX, run.endY);
        }
      }
      ASSERT_GE(drawn.size(), 2u) << m.label;
      // It starts where the trail starts and ends where the platform is now.
      const Pixel start = toPixel(m.trail.front()), now = toPixel(m.at);
      EXPECT_NEAR(drawn.front().first, start.first, 1e-6) << m.label;
      EXPECT_NEAR(drawn.front().second, start.second, 1e-6) << m.label;
      EXPECT_NEAR(drawn.back().first, now.first, 1e-6) << m.label;
      EXPECT_NEAR(drawn.back().second, now.second, 1e-6) << m.label;
      // No point of the trail lies further from it than a fresh simplification's
      // bound (twice the tolerance: a pixel), and it keeps to the fresh one as close.
      std::vector<GeoPoint> fresh;
      korvStandinView::PolylineSimplifier().simplify(m.trail.data(), m.trail.size(), tolerance, fresh);
      std::vector<Pixel> freshPixels;
      for (const GeoPoint& g : fresh)
        freshPixels.push_back(toPixel(g));
      for (const GeoPoint& g : m.trail)
        EXPECT_LE(distance(toPixel(g), drawn), 1.0 + 1e-6) << m.label << " " << g.lat << ", " << g.lon;
      for (const Pixel& q : drawn)
        EXPECT_LE(distance(q, freshPixels), 1.0 + 1e-6) << m.label;
      for (const Pixel& q : freshPixels)
        EXPECT_LE(distance(q, drawn), 1.0 + 1e-6) << m.label;
      // Reusing an older simplification may cost a point or two compared with a fresh one, but no
      // more. Without this bound a layout that drew every point would pass the distance checks.
      EXPECT_LE(drawn.size(), fresh.size() + 2) << m.label << ": about as few points";
    }
    // Each run counts its own points plus one for its separate end.
    EXPECT_EQ(layout.points(), [&] {
      std::size_t n = 0;
      for (int k = 0; k < layout.parts(); ++k)
        for (const auto& run : layout.runs(k))
          n += run.count + 1;
      return n;
    }());
  }
  // A snapshot made without a reader tells nothing of its trails: laid out afresh.
  SceneSnapshot made = s;
  for (auto& m : made.platforms)
    m.trailRevision = 0;
  layout.place(p, made, 1, 0.0);
  EXPECT_EQ(layout.simplified(), 2u);
  layout.place(p, made, 1, 0.0);
  EXPECT_EQ(layout.simplified(), 2u);
}

TEST_F(SnapshotTest, ThinnedTrailsKeepTheirEndsAndLieCloseToTheWholeTrail)
{
  const unsigned long id = platform("Weave", 0.0, 0.0);
  // With 300 s and 300 points allowed, the trail only grows for most of the test. At t = 333 the
  // clock is at 332.5 s and the window starts at 32.5 s, so the last two checks also cover a trail
  // that loses points at its front.
  scenario().entity(id)->attributes().historySeconds = 300.0;
  scenario().entity(id)->attributes().historyPoints = 300;
  korvStandinView::SceneReader reader;
  const double tolerance = 0.002;
  for (int t = 1; t <= 400; ++t)
  {
    // A weave: north and south of the equator as it goes east.
    move(id, 0.003 * std::sin(t / 7.0), 0.001 * t, t);
    // Checks at 37, 74 and so on up to 370, with one reader throughout. Between two checks it has
    // 37 new points to take in at once.
    if (t % 37 != 0)
      continue;
    // Half a second before the newest point, so the trail ends at a position between two stored
    // points. That end must survive the thinning.
    setTime(t - 0.5);
    SceneSnapshot whole, thinned;
    korvStandinView::readScene(host(), whole);
    reader.read(host(), thinned, tolerance);
    ASSERT_EQ(whole.platforms.size(), 1u);
    ASSERT_EQ(thinned.platforms.size(), 1u);
    const auto& all = whole.platforms[0].trail;
    const auto& some = thinned.platforms[0].trail;
    ASSERT_GE(all.size(), 2u);
    EXPECT_LT(some.size(), all.size()) << t;
    EXPECT_EQ(some.front().lon, all.front().lon) << t;
    EXPECT_EQ(some.back().lon, all.back().lon) << t;
    // Every point kept is a point of the trail, in order; every point left out lies
    // within twice the tolerance of the trail drawn between the points kept around it.
    const auto fromSegment = [](const GeoPoint& p, const GeoPoint& a, const GeoPoint& b) {
      const double dx = b.lon - a.lon, dy = b.lat - a.lat, length2 = dx * dx + dy * dy;
      const double u =
          length2 > 0.0 ? std::clamp(((p.lon - a.lon) * dx + (p.lat - a.lat) * dy) / length2, 0.0, 1.0) : 0.0;
      return std::hypot(a.lon + u * dx - p.lon, a.lat + u * dy - p.lat);
    };
    // The place of the last kept point passed so far. Each point of the whole trail is either the
    // next kept one, which moves k on, or must lie close to the segment from k to k + 1. The very
    // first point equals some[0] and passes with distance 0.
    std::size_t k = 0;
    for (const GeoPoint& p : all)
    {
      if (k + 1 < some.size() && p.lat == some[k + 1].lat && p.lon == some[k + 1].lon)
      {
        ++k;
        continue;
      }
      // A point left out after the last kept one would have no segment to be measured against, so
      // it counts as a failure and stops an access past the end.
      ASSERT_LT(k + 1, some.size()) << t;
      EXPECT_LE(fromSegment(p, some[k], some[k + 1]), 2.0 * tolerance) << t;
    }
    EXPECT_EQ(k + 1, some.size()) << "every point kept found in order, at " << t;
  }
}

TEST_F(SnapshotTest, BeamsPointFromTheirPlatformAlongItsHeading)
{
  const unsigned long a = platform("Alpha", 0.0, 0.0, 0.0, 90.0);
  PIData::PIBeamHeader header;
  header.name = "radar";
  header.azimuthOffset = 0.0;
  header.elevationOffset = 0.0;
  // Angles in the header are radians, while the platform's heading above is given in degrees.
  header.horizontalBeamWidth = 10.0 * viewTest::kRad;
  header.verticalBeamWidth = 10.0 * viewTest::kRad;
  header.type = 10;  // body axis
  PIData::PIBeamPoint p;
  p.azimuth = 0.0;
  p.elevation = 0.0;
  p.length = 100000.0;
  p.time = 0.0;
  const unsigned long beam = PIData::createBeam(a, &header, &p, true);
  ASSERT_NE(beam, 0u);
  const SceneSnapshot s = read();
  ASSERT_EQ(s.fans.size(), 1u);
  // The first point of a fan is the apex and the rest run along the arc, so the arc has size - 1
  // points starting at place 1. The middle one, taken below, lies along the beam's axis.
  const auto& fan = s.fans[0].points;
  EXPECT_NEAR(fan.front().lon, 0.0, 1e-12);  // the apex
  // The middle of the arc lies 100 km east of the platform (heading 90).
  const GeoPoint middle = fan[1 + (fan.size() - 1) / 2];
  EXPECT_NEAR(middle.lat, 0.0, 0.01);
  // One degree on the equator is about 111319.49 m, so 100 km is about 0.898 degrees of longitude.
  // With azimuth 0 the beam follows the heading of 90, due east.
  EXPECT_NEAR(middle.lon, 100000.0 / 111319.49, 0.01);
  // Switched off, it goes.
  PIData::setStatus(beam, PIData::PI_STATUS_OFF, 0.0);
  EXPECT_TRUE(read().fans.empty());
}

TEST_F(SnapshotTest, LinesAndCirclesShowInTheirTimeWithBothPatterns)
{
  setTime(5.0);
  // A line carries two stipple patterns, each with its own colour, and each pattern becomes a line
  // of its own in the snapshot. The end time of -1 sets no end. Coordinates go in as radians and
  // come out as degrees.
  const int line = PIKorvid::createAnimatedLine(0.0, 0.0, 0.0, 0.0, 10 * viewTest::kRad, 0.0, 0xF0F0, 0x0F0F,
                                                0xFF0000FFu, 0x0000FFFFu, 2.0, 4, 2.0, 0.0, -1.0, false);
  // Its time ran from 0 to 4 s and the clock is at 5 s, so it is still a valid graphic in the host
  // but no longer part of the scene.
  const int gone = PIKorvid::createAnimatedLine(0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0xFFFF, 0, 0xFFFFFFFFu, 0, 1.0, 1,
                                                0.0, 0.0, 4.0, false);
  const int ring = PIKorvid::createCircle(0.1, 0.2, 0.0, 5000.0, 0x00FF00FFu, 3.0, 0.0, -1.0, false);
  ASSERT_NE(line, PIKorvid::PI_NO_GRAPHIC);
  ASSERT_NE(gone, PIKorvid::PI_NO_GRAPHIC);
  ASSERT_NE(ring, PIKorvid::PI_NO_GRAPHIC);
  const SceneSnapshot s = read();
  ASSERT_EQ(s.lines.size(), 3u) << "two passes of the line, the circle; the ended line not";
  EXPECT_EQ(s.lines[0].stipple, 0xF0F0);
  EXPECT_EQ(s.lines[0].colour, 0xFF0000FFu);
  // The shift follows from the time since the line began, so reading the same clock time again
  // gives the same pattern position.
  EXPECT_EQ(s.lines[0].stippleShift, 10);  // 2 shifts per second for 5 s
  EXPECT_EQ(s.lines[0].points.size(), 5u);   // 4 arc segments
  EXPECT_NEAR(s.lines[0].points.back().lon, 10.0, 1e-9);
  EXPECT_EQ(s.lines[1].stipple, 0x0F0F);
  EXPECT_EQ(s.lines[1].colour, 0x0000FFFFu);
  EXPECT_TRUE(s.lines[2].closed);
  EXPECT_EQ(s.lines[2].colour, 0x00FF00FFu);
  EXPECT_FLOAT_EQ(s.lines[2].width, 3.0f);
}

TEST_F(SnapshotTest, VisibleZonesOfTheSharedServiceAreOutlinedAndFilled)
{
  auto& service = host().family<korvStandin::GeoFilterFamily>()->service();
  auto* circle = new UTILS::GeoFilterCircleImpl("Harbor");
  circle->setOrigin(10 * viewTest::kRad, 20 * viewTest::kRad, 0.0);
  circle->setRadius(1000.0);
  circle->setColor(0xFF000080u);
  // Makes this a keep-out zone, which the check on the fill colour at the end relies on.
  circle->setInsideRegion(false);
  ASSERT_EQ(service.addFilter(circle), 0);
  auto* polygon = new UTILS::GeoFilter2DPolygonImpl("Reef");
  polygon->setOrigin(0.0, 0.0, 0.0);
  polygon->addVertex(0.0, 0.0);
  polygon->addVertex(0.0, 0.01);
  polygon->addVertex(0.01, 0.0);
  ASSERT_EQ(service.addFilter(polygon), 0);
  auto* hidden = new UTILS::GeoFilterCircleImpl("Hidden");
  hidden->setOrigin(0.0, 0.0, 0.0);
  // This zone is in the service like the others but must add neither an outline nor a fill; the
  // two counts of 2 below would otherwise be 3.
  hidden->setVisible(false);
  ASSERT_EQ(service.addFilter(hidden), 0);
  const SceneSnapshot s = read();
  ASSERT_EQ(s.lines.size(), 2u);
  ASSERT_EQ(s.fans.size(), 2u);
  EXPECT_EQ(s.lines[0].colour, 0xFF000080u);
  EXPECT_TRUE(s.lines[0].closed);
  // Every point of the circle lies 1 km from its centre (1/111.3 degree of latitude north).
  EXPECT_NEAR(s.lines[0].points[0].lat, 10.0 + 1000.0 / 110600.0, 2e-4);
  EXPECT_EQ(s.lines[1].points.size(), 3u);
  // Vertices are given in radians with latitude first: the second one, (0.0, 0.01), lies 0.01 /
  // kRad, about 0.573 degrees, to the east.
  EXPECT_NEAR(s.lines[1].points[1].lon, 0.01 / viewTest::kRad, 1e-9);
  // The fill keeps the red of the outline and differs in the lowest byte alone, 0x38 instead of
  // 0x80, so it is fainter than its outline.
  EXPECT_EQ(s.fans[0].colour, 0xFF000038u) << "a keep-out zone's fill";
}

TEST_F(SnapshotTest, OverlaysAndTextsAreListed)
{
  std::istringstream gog("start\nline\nll 1 1\nll 2 2\nend\n");
  void* overlay = PIKorvid::loadGOGStream(gog, 0);
  ASSERT_NE(overlay, nullptr);
  PICommon::PIOverlayText text;
  text.text = "Alert!";
  text.x = 50;
  text.y = 90;
  ASSERT_NE(PICommon::createOverlayText(&text), 0);
  // Added after the overlay text but expected before it: the display's own screen texts are listed
  // first, whatever the order of creation.
  display().screenTexts().add("Screen text");
  const SceneSnapshot s = read();
  ASSERT_EQ(s.gogs.size(), 1u);
  EXPECT_EQ(s.gogs[0].handle, overlay);
  EXPECT_NE(s.gogs[0].overlay->text.find("ll 2 2"), std::string::npos);
  ASSERT_EQ(s.screenTexts.size(), 2u);
  EXPECT_EQ(s.screenTexts[0].text, "Screen text");
  EXPECT_EQ(s.screenTexts[1].text, "Alert!");
  // The position of 50 and 90 is to be taken as percent of the view, not as pixels, and the
  // snapshot has to say so for whoever draws it.
  EXPECT_TRUE(s.screenTexts[1].percent);
  PIKorvid::unloadGOGFile(overlay);
  EXPECT_TRUE(read().gogs.empty());
}

// How long what a read found stays so as the clock moves on, the models as they are:
// each row builds a scene (the clock stopped at `now`) and says the time before which
// a read at `now` holds (`now` itself: only at that time).
class SnapshotHoldsTest;

struct HoldsCase
{
  const char* what;
  double now;
  std::function<void(SnapshotHoldsTest&)> build;
  // Infinity means that time alone never changes the scene. A value equal to `now` means it
  // changes with any movement of the clock, and then there is no stretch of time to test.
  double until;
};

// A case is named by what it holds in failure messages.
void PrintTo(const HoldsCase& c, std::ostream* out) { *out << c.what; }

// The using declarations make the fixture's protected helpers public. The build functions are free
// lambdas, not members, and could not call them otherwise.
class SnapshotHoldsTest : public SnapshotTest, public ::testing::WithParamInterface<HoldsCase>
{
public:
  using SnapshotTest::move;
  using SnapshotTest::platform;
};

TEST_P(SnapshotHoldsTest, AReadSaysUntilWhenItHolds)
{
  const HoldsCase& c = GetParam();
  SCOPED_TRACE(c.what);
  // The scene is built before the clock is set, so a case cannot shift the time of the read by
  // what it does.
  c.build(*this);
  setTime(c.now);
  korvStandinView::SceneReader reader;
  SceneSnapshot s;
  reader.read(host(), s);
  if (std::isinf(c.until))
    EXPECT_TRUE(std::isinf(reader.holdsUntil()) && reader.holdsUntil() > 0.0) << reader.holdsUntil();
  else
  {
    // Exactly, or a hair earlier where the time is a sum.
    EXPECT_LE(reader.holdsUntil(), c.until);
    // An answer that is too early merely costs an extra read, but one too late would leave an
    // outdated scene showing. That is why the check above allows nothing later, while this one
    // allows a little earlier.
    EXPECT_NEAR(reader.holdsUntil(), c.until, 1e-6);
  }
  // A read at any time before then reads the same; at the time itself, another scene.
  if (!std::isinf(c.until) && c.until > c.now)
  {
    // Writes out what can change with time in these cases. With 17 digits, two different doubles
    // give different texts, so equal texts mean equal positions.
    const auto text = [](const SceneSnapshot& scene) {
      std::ostringstream out;
      out.precision(17);
      for (const auto& m : scene.platforms)
      {
        out << m.id << " " << m.at.lat << " " << m.at.lon << " " << m.colour << " " << m.label << " [";
        for (const GeoPoint& p : m.trail)
          out << p.lat << " " << p.lon << ",";
        out << "]";
      }
      for (const auto& f : scene.fans)
        out << " fan " << f.colour << " " << f.points.size() << " " << f.points.back().lon;
      for (const auto& l : scene.lines)
        out << " line " << l.colour << " " << l.stippleShift;
      return out.str();
    };
    const std::string first = text(s);
    // Almost at the end of the span: for a read at 10 s that holds until 60 s, this is 59.95 s.
    // Just after the end the text must differ, which shows that the answer was not earlier than
    // necessary either.
    setTime(c.now + (c.until - c.now) * 0.999);
    reader.read(host(), s);
    EXPECT_EQ(text(s), first) << "just before " << c.until;
    setTime(c.until + 1e-6);
    reader.read(host(), s);
    EXPECT_NE(text(s), first) << "after " << c.until;
  }
}

// Each case has one thing that decides the time, and anything else in its scene must change later
// or not at all. A circle is still shown at its end time itself, so the case ending at 70 holds
// until the next double above 70.
const HoldsCase kHoldsCases[] = {
    {"nothing that changes with time", 10.0, [](SnapshotHoldsTest&) {}, std::numeric_limits<double>::infinity()},
    {"a platform at its last point: until that point leaves its trail", 10.0,
     [](SnapshotHoldsTest& t) {
       // The trail reaches 60 s back and includes the point exactly that old. The point of 0 s
       // therefore goes once the clock passes 60 s, before the one of 5 s does.
       const unsigned long a = t.platform("A", 0.0, 0.0, 0.0);
       t.move(a, 0.0, 1.0, 5.0);
     },
     60.0},
    {"a platform between two points moves at once", 50.0,
     [](SnapshotHoldsTest& t) {
       // At 50 s the platform is halfway between its two points, so any movement of the clock
       // moves it and the read holds for that moment alone.
       const unsigned long a = t.platform("A", 0.0, 0.0, 0.0);
       t.move(a, 0.0, 1.0, 100.0);
     },
     50.0},
    {"a platform that does not blend its points: until the next", 20.0,
     [](SnapshotHoldsTest& t) {
       const unsigned long a = t.platform("A", 0.0, 0.0, 0.0);
       t.move(a, 0.0, 1.0, 30.0);
       // Without interpolation the platform stays on its point of 0 s until the clock reaches 30 s
       // and then jumps, so nothing changes in between.
       PIData::setPlatformInterpolate(a, false);
     },
     30.0},
    {"a platform whose first point is to come", 10.0, [](SnapshotHoldsTest& t) { t.platform("A", 0.0, 0.0, 40.0); }, 40.0},
    {"a platform switched off later", 10.0,
     [](SnapshotHoldsTest& t) {
       // The trail's own limit would be 60 s here, from the point of 0 s. The status change at 20
       // s comes sooner and has to win.
       const unsigned long a = t.platform("A", 0.0, 0.0, 0.0);
       PIData::setStatus(a, PIData::PI_STATUS_OFF, 20.0);
     },
     20.0},
    {"a platform whose colour changes later", 10.0,
     [](SnapshotHoldsTest& t) {
       const unsigned long a = t.platform("A", 0.0, 0.0, 0.0);
       PIData::setColor(a, 0xFF0000FFu, 25.0);
     },
     25.0},
    {"a rule on category data that changes later", 10.0,
     [](SnapshotHoldsTest& t) {
       const unsigned long a = t.platform("Viper", 0.0, 0.0, 0.0);
       // At 10 s the rule does not match, so the platform is drawn. The time must come from
       // category data a rule looks at, though the rule has no effect yet.
       category(a, "Force", "Friendly", 0.0);
       category(a, "Force", "Opposing", 30.0);
       unsigned int id = 0;
       ASSERT_EQ(PIKorvid::addPrefRule(rule("Draw", "no", "Force(1)~Opposing(1)", "^Viper$"), &id, 4), 0);
     },
     30.0},
    {"a call sign to come", 10.0,
     [](SnapshotHoldsTest& t) {
       const unsigned long a = t.platform("A", 0.0, 0.0, 0.0);
       callSign(a, "ALPHA", 35.0);
     },
     35.0},
    {"a call sign that expires", 10.0,
     [](SnapshotHoldsTest& t) {
       const unsigned long a = t.platform("A", 0.0, 0.0, 0.0);
       // In force from 5 s for a span of 40 s, so the label falls back to the name at 45 s, ahead
       // of the trail's 60 s.
       callSign(a, "ALPHA", 5.0, 40.0);
     },
     45.0},
    {"a beam between two of its points", 10.0,
     [](SnapshotHoldsTest& t) {
       // The platform's only point is 110 s old at the time of the read, beyond the 60 s of the
       // trail, so no trail point is left to run out and the beam decides.
       const unsigned long a = t.platform("A", 0.0, 0.0, -100.0);
       PIData::PIBeamHeader header;
       header.horizontalBeamWidth = 10.0 * viewTest::kRad;
       header.type = 10;
       PIData::PIBeamPoint p;
       p.azimuth = 0.0;
       p.elevation = 0.0;
       p.length = 1000.0;
       p.time = 0.0;
       const unsigned long beam = PIData::createBeam(a, &header, &p, true);
       ASSERT_NE(beam, 0u);
       // The same point is reused with a longer length at a later time. At 10 s the beam is
       // between the two lengths and grows with every moment.
       p.length = 100000.0;
       p.time = 100.0;
       ASSERT_EQ(PIData::addDataPoint(beam, &p), 0);
     },
     10.0},
    {"a line that begins later", 10.0,
     [](SnapshotHoldsTest&) {
       // The start time of 40 s is still to come at 10 s. A scene without any line in it must
       // nevertheless say when one will appear.
       PIKorvid::createAnimatedLine(0.0, 0.0, 0.0, 0.0, 0.1, 0.0, 0xFFFF, 0, 0xFFFFFFFFu, 0, 1.0, 1, 0.0, 40.0, -1.0,
                                    false);
     },
     40.0},
    {"a circle that ends later", 50.0,
     [](SnapshotHoldsTest&) { PIKorvid::createCircle(0.0, 0.0, 0.0, 1000.0, 0xFFFFFFFFu, 1.0, 0.0, 70.0, false); },
     std::nextafter(70.0, 100.0)},
    {"a marching stipple: until its next step", 10.2,
     [](SnapshotHoldsTest&) {
       // At two steps a second from time 0, 10.2 s gives 20.4, so 20 steps are done. The 21st
       // comes at 21 / 2 = 10.5 s.
       PIKorvid::createAnimatedLine(0.0, 0.0, 0.0, 0.0, 0.1, 0.0, 0xF0F0, 0, 0xFFFFFFFFu, 0, 1.0, 1, 2.0, 0.0, -1.0,
                                    false);
     },
     10.5},
    // 5/3 rounds up: at the double just below it three steps a second have made five.
    {"a marching stipple whose next step is a sum that rounds up", 1.5,
     [](SnapshotHoldsTest&) {
       // At 1.5 s the count is 4.5, so four steps are done and the fifth falls due at 5/3 s. Since
       // the answer may not be later than expected, returning the rounded quotient itself would
       // fail.
       PIKorvid::createAnimatedLine(0.0, 0.0, 0.0, 0.0, 0.1, 0.0, 0xF0F0, 0, 0xFFFFFFFFu, 0, 1.0, 1, 3.0, 0.0, -1.0,
                                    false);
     },
     std::nextafter(5.0 / 3.0, 0.0)},
};

INSTANTIATE_TEST_SUITE_P(Cases, SnapshotHoldsTest, ::testing::ValuesIn(kHoldsCases),
                         [](const ::testing::TestParamInfo<HoldsCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // descriptions cannot serve and the place in the table is used.
                           // Inserting a case renumbers those after it.
                           return "Case" + std::to_string(info.index);
                         });

TEST(SceneGeometry, GreatCirclesAndCirclesStayContinuousAcrossTheDateLine)
{
  // The short way from 179 to -179 is 2 degrees, so four segments take 0.5 degrees each. The path
  // must end at 181 and not at -179, or one step would span the whole map.
  const auto path = korvStandinView::greatCircle(GeoPoint{0.0, 179.0}, GeoPoint{0.0, -179.0}, 4);
  ASSERT_EQ(path.size(), 5u);
  for (std::size_t i = 1; i < path.size(); ++i)
    EXPECT_NEAR(path[i].lon - path[i - 1].lon, 0.5, 1e-9);
  // On the equator 50 km is about 0.45 degrees, so every point has to lie within 0.5 of 180. A
  // point written as -179.6 instead of 180.4 would fail.
  const auto ring = korvStandinView::circle(GeoPoint{0.0, 180.0}, 50000.0, 8);
  for (const GeoPoint& p : ring)
    EXPECT_NEAR(p.lon, 180.0, 0.5);
}
}
