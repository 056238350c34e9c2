// The alerts configuration file: the exact text written, round trips, the load
// results, malformed entries, and the zones' keyword text.

#include <functional>
#include <limits>

#include "core/tests/NotAFile.h"
#include "core/NumberText.h"
#include "core/RepeatLimiter.h"
#include "core/String.h"
#include "geofilter/GeoFilterSerializer.h"
#include "plugins/zonwarden/AlertsFacade.h"
#include "plugins/zonwarden/CategoryFilterWhitelist.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/Serializer.h"
#include "plugins/zonwarden/tests/ZonwardenTestSupport.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/Manager.h"
#include "standin/notify/korvNotify.h"

namespace
{
using GeoAlerts::CategoryFilterWhitelist;
using GeoAlerts::PlatformNamesWhitelist;

// Gives a test a facade, a temporary folder and zones to work on. The usual path is configure() to
// set things up, saved() to write them as XML, a change or a clearing, then loadSettings() on the
// facade, with alerts() and whitelists() turning the state into plain strings for comparison. The
// zones belong to the zone service and not to the facade: replacing facade_ drops alerts,
// whitelists and switches, while the zones stay until zoneService().clearFilters() is called. A
// test that plays "the next run" has to do both.
class SerializerTest : public zwTest::EngineTest
{
protected:
  void SetUp() override
  {
    // The base goes first because the facade is built against the zone service that the base
    // provides; the tests add zones through one and look them up through the other.
    EngineTest::SetUp();
    facade_ = std::make_unique<GeoAlerts::AlertsFacade>();
  }
  void TearDown() override
  {
    // Released here by hand: a member would otherwise live until the fixture's destructor, which
    // runs after TearDown, so the facade would outlast what EngineTest::TearDown takes down.
    facade_.reset();
    EngineTest::TearDown();
  }

  // Harbor and Reef; Reef switched off; whitelists of both; three alerts of Harbor
  // (hot zones are listed in address order: one hot zone keeps the text fixed).
  void configure()
  {
    // Both pointers are borrowed from the zone service. After zoneService().clearFilters() they
    // must not be used any more, which is why tests that clear the zones look them up again by
    // name.
    harbor_ = addZone(zwTest::circle("Harbor", 10, 20, 500));
    reef_ = addZone(zwTest::circle("Reef", 11, 20, 500, true));
    // Reef is the one zone with a switch that differs from the default, so the saved text gets a
    // <Filters> entry for it. Switching Reef on again makes that whole block disappear from the
    // file.
    facade_->geoFilterEnableState()->setEnableState(reef_, false);
    // The names carry what a writer can get wrong: markup characters, a tab and a line break. The
    // tab comes back as a tab, but "Line1\nLine2" comes back as "Line1\rLine2", so a comparison
    // after a load has to expect the carriage return.
    auto names = std::make_shared<PlatformNamesWhitelist>(
        std::vector<std::string>{"Alpha", "B<&>\tx", "Line1\nLine2"}, harbor_);
    // Set away from what the other platform list here has, so that a load which lost the flag
    // would be noticed.
    names->setCaseSensitive(true);
    facade_->whitelist()->addEntry(names);
    CategoryManager& categories = *facade_->categoryManager()->categoryManager();
    auto category = std::make_shared<CategoryFilterWhitelist>(categories, reef_);
    PUCategoryFilter::CategoryAndNameFilter filter(categories);
    // A category filter with a name pattern and no category chosen; its list text is "
    // ;^Z.*;False", with the part before the first semicolon holding just a blank.
    filter.setRegex("^Z.*");
    category->setFilter(filter);
    facade_->whitelist()->addEntry(category);
    // A whitelist without a zone counts in the list but does not survive a save. whitelists()
    // therefore has 3 entries after configure() and 2 after loading the file it was saved to, and
    // the tests use that difference to tell "untouched" from "loaded".
    facade_->whitelist()->addEntry(std::make_shared<PlatformNamesWhitelist>("Orphan", nullptr));
    // The order of these three calls is the order in which the effects are later listed and saved:
    // Alarm Sound, History Log, Flashing Zone.
    facade_->alertManager()->addAlert(*harbor_, effect("Alarm Sound"));
    facade_->alertManager()->addAlert(*harbor_, effect("History Log"));
    facade_->alertManager()->addAlert(*harbor_, effect("Flashing Zone"));
  }
  std::shared_ptr<GeoAlerts::Effect> effect(const std::string& name)
  {
    // Effects are looked up by the same names that the <EffectsList> element holds, so a name used
    // here must match the registry's spelling.
    return facade_->effectRegistry()->effect(name);
  }
  std::string saved()
  {
    // The path is the same at each call, so a later call overwrites the earlier file. Several
    // tests call saved() for this side effect and then load "saved.alert" themselves.
    const std::string path = dir_.file("saved.alert");
    // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and cannot stand
    // in a function that returns a string. After a failed save the text read below says nothing
    // about the writer.
    EXPECT_EQ(facade_->saveXmlSettings(path), 0);
    return zwTest::readFile(path);
  }
  // "Zone: effect, effect" per hot zone, in name order.
  std::vector<std::string> alerts()
  {
    std::vector<std::string> out;
    // The lines follow the order in which the manager hands out its zones, which is the order they
    // were added: Harbor, Reef, Bay, Stack in the test that holds four. A zone without an alert
    // still gives a line, such as "Reef:".
    for (UTILS::GeoFilter* zone : facade_->filterManager()->getGeoFilters())
    {
      // A new vector for each zone, so that the effects of one zone cannot show up in the line of
      // the next.
      std::vector<std::shared_ptr<GeoAlerts::Effect>> effects;
      facade_->alertManager()->effectsForZone(*zone, effects);
      std::string line = zone->getName() + ":";
      for (const auto& e : effects)
        line += " " + e->description();
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> whitelists()
  {
    // Gives one text per entry in list order: the zone's name, a tab, then either the platform
    // names joined by ", " or the category filter's text. Examples are "Harbor\tAlpha" and "Reef\t
    // ;^Z.*;False".
    std::vector<std::shared_ptr<GeoAlerts::Whitelist>> entries;
    facade_->whitelist()->entries(entries);
    std::vector<std::string> out;
    for (const auto& e : entries)
      out.push_back(e->listText());
    return out;
  }

  // Declared before the facade, so that it is destroyed after it and the folder is still there
  // while the facade goes away.
  zwTest::TempDir dir_;
  // Replaced by a new one in tests that need a run with nothing configured. Effects, entries and
  // switch states fetched from the old one belong to the old one.
  std::unique_ptr<GeoAlerts::AlertsFacade> facade_;
  // Null until configure() or a test sets it; a borrowed pointer, as reef_ is.
  UTILS::GeoFilter* harbor_ = nullptr;
  UTILS::GeoFilter* reef_ = nullptr;
};

// What is no file (a pipe no one writes to, a device, a socket, a folder) given to Load
// is refused by name at once and changes nothing.
TEST_F(SerializerTest, WhatIsNoFileIsRefusedByNameAtOnce)
{
  // Three whitelists are configured, and that number is what shows below that the refused load
  // cleared nothing.
  configure();
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir_.path()))
  {
    // The load runs under a time limit because opening a pipe that no one writes to can block for
    // good. The lambda returns everything to be checked as one string, since the load's result,
    // its error text and the remaining state have to come out of the timed call together.
    const std::string said = korvTest::withinASecond([&] {
      korvStandin::StderrCapture errors;
      const int result = facade_->loadSettings(thing.path);
      return std::to_string(result) + " " + errors.text() + std::to_string(whitelists().size());
    });
    // The text reads as result, message, count: "1 Cannot open <path>: it <refusal>", a line break
    // and "3". The 3 includes the whitelist without a zone; a count of 2 or 0 would mean that the
    // list had been replaced.
    EXPECT_EQ("1 Cannot open " + thing.path + ": it " + thing.refusal + "\n3", said) << thing.kind;
  }
}

// Compares with a stored file byte for byte, so a change of indentation, element order or escaping
// in the writer fails here even if the file still loads. Such a change needs the stored file
// renewed, and so does a change to configure().
TEST_F(SerializerTest, TheConfigurationIsWrittenExactly)
{
  configure();
  // The fixture is accepted by xmllint --noout (see data/check_fixtures.sh).
  EXPECT_EQ(saved(), zwTest::readFile(zwTest::testData("configuration.alert")));
}

// Covers what a load restores on top of zones that are still held: alerts, whitelists and
// switches. The zones are not cleared, so harbor_ and reef_ stay valid, and the file's equal zones
// add no second copies.
TEST_F(SerializerTest, SaveLoadSaveGivesTheSameBytes)
{
  configure();
  const std::string first = saved();
  // The state is moved away from what the file says before the load. Reef in particular has to be
  // switched on here: left off, the check for "off" further down would pass even if the load
  // ignored the switches.
  facade_->alertManager()->clearAll();
  facade_->whitelist()->clearAll();
  facade_->geoFilterEnableState()->setEnableState(reef_, true);

  ASSERT_EQ(facade_->loadSettings(dir_.file("saved.alert")), 0);
  // A line break comes back as the carriage return its reference stands for.
  EXPECT_EQ(whitelists(), (std::vector<std::string>{"Harbor\tAlpha, B<&>\tx, Line1\rLine2", "Reef\t ;^Z.*;False"}));
  // The list text does not show the case flag, so the entries are fetched again and the first one
  // is cast to its own type. at(0) throws on an empty list and does not read past its end.
  std::vector<std::shared_ptr<GeoAlerts::Whitelist>> entries;
  facade_->whitelist()->entries(entries);
  EXPECT_TRUE(std::dynamic_pointer_cast<PlatformNamesWhitelist>(entries.at(0))->isCaseSensitive());
  EXPECT_EQ(alerts(), (std::vector<std::string>{"Harbor: Alarm Sound History Log Flashing Zone", "Reef:"}));
  EXPECT_FALSE(facade_->geoFilterEnableState()->enableState(reef_));
  // The first save wrote a name with a line feed, this one writes the same name with a carriage
  // return in it. That both files are equal shows that the writer gives the two characters the
  // same text, so a configuration stops changing after its first round.
  const std::string second = saved();
  EXPECT_EQ(second, first);
}

// Pins the result codes of a load and the rule that goes with them: 1 to 4 leave alerts and
// whitelists as they were, 0 replaces them with what the file holds, even if that is nothing.
TEST_F(SerializerTest, LoadResults)
{
  configure();
  const std::string good = saved();
  // The remainder of a valid file with empty blocks. With head and a version line in front it
  // loads, so the cases differ in the version alone.
  const std::string body = "<Whitelists />\n<Alerts />\n</GeoAlertPluginConfiguration>\n";
  const std::string head = "<?xml version=\"1.0\"?>\n<GeoAlertPluginConfiguration>\n";
  const struct
  {
    const char* name;
    std::string text;  // none: the file is missing
    bool missing;
    // 0 is loaded, 1 cannot be opened, 2 not well-formed, 3 another root element, 4 a version that
    // is not 1.0. The version is compared as a number: "1", "1.0" and "+1.0" are the same, while "
    // 1" with a blank, "one" and a missing element give 4.
    int result;
    bool cleared;  // alerts and whitelists replaced by the file's (none)
  } cases[] = {
      {"missing file", "", true, 1, false},
      {"not well-formed", head + "<Version>1.0</Version>\n<Alerts>\n</GeoAlertPluginConfiguration>\n", false, 2,
       false},
      {"wrong root", "<?xml version=\"1.0\"?>\n<Other><Version>1.0</Version></Other>\n", false, 3, false},
      {"version 1.1", head + "<Version>1.1</Version>\n" + body, false, 4, false},
      {"version with a blank", head + "<Version> 1</Version>\n" + body, false, 4, false},
      {"no version", head + body, false, 4, false},
      {"version not a number", head + "<Version>one</Version>\n" + body, false, 4, false},
      {"version +1.0", head + "<Version>+1.0</Version>\n" + body, false, 0, true},
      {"version 1", head + "<Version>1</Version>\n" + body, false, 0, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Brings back the known state before each case, since a case that ends with "cleared" leaves
    // no alerts and no whitelists for the next one to keep.
    ASSERT_EQ(facade_->loadSettings(dir_.file("saved.alert")), 0);
    // All cases share this path. The file of the case before is removed first, or the "missing
    // file" case could find one there.
    const std::string path = dir_.file("case.alert");
    ::unlink(path.c_str());
    if (!c.missing)
      zwTest::writeFile(path, c.text);
    korvStandin::StderrCapture errors;
    EXPECT_EQ(facade_->loadSettings(path), c.result);
    const std::string said = errors.text();
    if (c.result == 2)
    {
      EXPECT_NE(said.find("at line 5"), std::string::npos) << said;
    }
    if (c.cleared)
    {
      EXPECT_TRUE(whitelists().empty());
      EXPECT_FALSE(facade_->alertManager()->zoneHasAlert(*harbor_));
    }
    else
    {
      // Two and not three: the state kept is the one loaded from "saved.alert" at the top of the
      // loop, which never held the whitelist without a zone.
      EXPECT_EQ(whitelists().size(), 2u);
      EXPECT_TRUE(facade_->alertManager()->zoneHasAlert(*harbor_));
    }
  }
}

// XML is known by its first character: behind a byte-order mark, without its
// declaration, after blank lines. Anything else is keyword text, which may carry a
// byte-order mark too.
TEST_F(SerializerTest, XmlIsKnownWithAByteOrderMarkOrWithoutItsDeclaration)
{
  configure();
  // The keyword text is saved from the same configuration, so both kinds of file hold Harbor and
  // the switched-off Reef and can go through the same checks below.
  ASSERT_EQ(facade_->saveTavenSettings(dir_.file("zones.prefs")), 0);
  const std::string zones = zwTest::readFile(dir_.file("zones.prefs"));
  ASSERT_NE(zones.find("Harbor"), std::string::npos);
  const std::string configuration = saved();
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  // The declaration is cut off by its length in the next step, which gives the intended text only
  // if the file really begins with these bytes.
  ASSERT_EQ(configuration.compare(0, declaration.size(), declaration), 0);
  const std::string undeclared = configuration.substr(declaration.size());
  const struct
  {
    const char* name;
    std::string text;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + configuration},
      {"no declaration", undeclared},
      {"byte-order mark, no declaration, blank lines", "\xEF\xBB\xBF\r\n\n  " + undeclared},
      {"keyword text", zones},
      {"keyword text behind a byte-order mark", "\xEF\xBB\xBF" + zones},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Alerts, whitelists and zones are all dropped, so whatever is found after the load came from
    // the file. This also ends the life of harbor_ and reef_; the zones are looked up by name from
    // here on.
    facade_->alertManager()->clearAll();
    facade_->whitelist()->clearAll();
    zoneService().clearFilters();
    const std::string path = dir_.file("case.alert");
    zwTest::writeFile(path, c.text);
    korvStandin::StderrCapture errors;
    ASSERT_EQ(facade_->loadSettings(path), 0);
    EXPECT_EQ(facade_->loadDiagnostics(), "");
    const UTILS::GeoFilter* reef = facade_->filterManager()->geoFilter("Reef");
    ASSERT_NE(reef, nullptr);
    // Both kinds of file carry the switch: <State> in the XML, GeoFilterEnabled in the keyword
    // text. The check therefore holds for all five cases.
    EXPECT_FALSE(facade_->geoFilterEnableState()->enableState(reef));
    ASSERT_NE(facade_->filterManager()->geoFilter("Harbor"), nullptr);
    // The configuration brings its alerts and whitelists; keyword text only zones.
    const bool xml = c.text.find("GeoAlertPluginConfiguration") != std::string::npos;
    EXPECT_EQ(whitelists().size(), xml ? 2u : 0u);
    // front() relies on Harbor being the first zone in either kind of file. After keyword text it
    // has a line without effects, "Harbor:".
    EXPECT_EQ(alerts().front(), xml ? "Harbor: Alarm Sound History Log Flashing Zone" : "Harbor:");
  }

  // An empty file is neither, and says so.
  zwTest::writeFile(dir_.file("empty"), "");
  // The result is 0 although nothing was read: the result alone does not tell a caller that the
  // file was empty, the diagnostics do.
  EXPECT_EQ(facade_->loadSettings(dir_.file("empty")), 0);
  EXPECT_NE(facade_->loadDiagnostics().find("No zones or alerts in"), std::string::npos);
}

// What the keyword export writes of no zones is zone text of no zones, read whole
// (also as an editor saves it again, with CR LF line ends behind a byte-order mark);
// a text of comments alone is not.
TEST_F(SerializerTest, AKeywordExportOfNoZonesReadsBackWhole)
{
  // No zone has been added in this test, so what is saved is just what the keyword writer puts out
  // around its zones.
  const std::string path = dir_.file("none.prefs");
  ASSERT_EQ(facade_->saveTavenSettings(path), 0);
  const std::string written = zwTest::readFile(path);
  std::string edited = "\xEF\xBB\xBF";
  // Turns "a\nb" into "a\r\nb", byte by byte, behind the three bytes of the UTF-8 byte-order mark.
  for (const char c : written)
    edited += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& text : {written, edited})
  {
    zwTest::writeFile(path, text);
    korvStandin::StderrCapture errors;
    EXPECT_EQ(facade_->loadSettings(path), 0);
    EXPECT_EQ(facade_->loadDiagnostics(), "");
    EXPECT_TRUE(zoneService().getGeoFilters().empty());
  }
  // Comment lines by themselves load with result 0, like the writer's own text, so the diagnostics
  // are again what tells the two apart.
  zwTest::writeFile(path, "# Geo-Filters\n# none yet\n");
  korvStandin::StderrCapture errors;
  EXPECT_EQ(facade_->loadSettings(path), 0);
  EXPECT_NE(facade_->loadDiagnostics().find("it is neither a Geo Alerts configuration (XML) nor zone keyword text"),
            std::string::npos)
      << facade_->loadDiagnostics();
}

// A zone whose name the keyword text cannot carry is left out of the export, which
// then reports failure; the other zones are written.
TEST_F(SerializerTest, AnExportThatLeavesAZoneOutFails)
{
  // A name stands between double quotes in the keyword text, as in GeoFilter 0 "Harbor" Circle, so
  // a name that contains a double quote would end too early for a reader.
  addZone(zwTest::circle("Say \"hi\"", 10, 20, 500));
  addZone(zwTest::circle("Harbor", 11, 20, 500));
  // Collects the notifications while it is in scope; it has to exist before the save for the
  // message to be counted.
  korvNotify::CaptureSink sink;
  // Result 1 here still means that a file was written, just not with all zones. This differs from
  // a zone with an unusable number, where 1 means that the old file was left alone.
  EXPECT_EQ(facade_->saveTavenSettings(dir_.file("zones.prefs")), 1);
  ASSERT_EQ(sink.messages().size(), 1u);
  const std::string zones = zwTest::readFile(dir_.file("zones.prefs"));
  EXPECT_EQ(zones.find("Say"), std::string::npos);
  EXPECT_NE(zones.find("\"Harbor\" Circle"), std::string::npos);
}

// A zone holding a number its reader refuses (a circle never given a centre, a
// radius below 0, a corner at no finite altitude) is not saved: the configuration and
// the keyword export are refused naming the zone, and the file that was there is
// kept byte for byte. The zones as they are written otherwise read back whole. The
// reference origin of a polygon or volume is written only in the configuration: one
// its reader refuses refuses that save alone.
TEST_F(SerializerTest, ASaveOfAZoneItsReaderWouldRefuseIsRefusedNamingIt)
{
  // The two kinds of value that are not finite numbers. Both can be held by a zone in memory and
  // would be refused when read from a file.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A polygon or volume of good corners around the origin given.
  const auto polygon = [](double lat, double lon) {
    // Made with new and handed on to addZone by the loop; nothing in the test deletes it.
    auto* zone = new UTILS::GeoFilter2DPolygonImpl("Lost");
    zone->setOrigin(lat, lon, 0.0);
    // Three good corners in radians, so the only thing wrong with the zone is the origin passed
    // in.
    zone->addVertex(0.1, 0.1);
    zone->addVertex(0.1, 0.2);
    zone->addVertex(0.2, 0.2);
    return zone;
  };
  const auto volume = [](double lat, double lon, double alt) {
    auto* zone = new UTILS::GeoFilter3DVolumeImpl("Lost");
    zone->setOrigin(lat, lon, alt);
    // Two rings of the same three corners, at heights 0 and 100, six corners in all: the bottom
    // and the top of the volume.
    for (const double height : {0.0, 100.0})
    {
      zone->addVertex(0.1, 0.1, height);
      zone->addVertex(0.1, 0.2, height);
      zone->addVertex(0.2, 0.2, height);
    }
    return zone;
  };
  const struct
  {
    const char* name;
    // A std::function because several of the makers capture inf, nan or the two lambdas above,
    // which a plain function pointer cannot do. The zone is made afresh inside the loop, after the
    // zones of the case before were cleared.
    std::function<UTILS::GeoFilter*()> make;
    // The middle part of the expected message: it goes between "cannot be saved: " and " (a file
    // of it would not load).", so it has no full stop of its own.
    const char* said;
    // True for a fault in a value that both formats write, such as a centre, a radius or a corner.
    // False for a reference origin, which the keyword text does not hold.
    bool keywordsToo;  // the keyword export refuses it as well
  } cases[] = {
      {"a circle without a centre", [] { return new UTILS::GeoFilterCircleImpl("Lost"); }, "its centre is not set",
       true},
      {"a radius below 0", [] { return zwTest::circle("Lost", 10, 20, -5); }, "its radius -5 is not above 0", true},
      {"an infinite radius", [&] { return zwTest::circle("Lost", 10, 20, inf); },
       "its radius inf is not a finite number", true},
      {"a volume corner at no finite altitude",
       [&] {
         // The second addVertex call has the infinite altitude, and the message calls it "corner
         // 2": corners are counted from 1.
         auto* zone = new UTILS::GeoFilter3DVolumeImpl("Lost");
         zone->setOrigin(0.1, 0.1, 0.0);
         zone->addVertex(0.1, 0.1, 0.0);
         zone->addVertex(0.1, 0.2, inf);
         return zone;
       },
       "its corner 2: altitude inf is not a finite number", true},
      // (A zone brings a finite origin into its ranges: only one of no number is held.)
      {"a polygon's origin at no latitude", [&] { return polygon(nan, 0.1); },
       "its latitude nan is not a finite number", false},
      {"a polygon's origin at no longitude", [&] { return polygon(0.1, nan); },
       "its longitude nan is not a finite number", false},
      {"a volume's origin at no longitude", [&] { return volume(0.1, nan, 0.0); },
       "its longitude nan is not a finite number", false},
      {"a volume's origin at no finite altitude", [&] { return volume(0.1, 0.1, -inf); },
       "its altitude -inf is not a finite number", false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    zoneService().clearFilters();
    // A good zone stands beside the bad one, so the refusal covers a save in which one zone alone
    // is at fault.
    addZone(zwTest::circle("Harbor", 10, 20, 500));
    const std::string xml = dir_.file("kept.alert");
    const std::string keywords = dir_.file("kept.prefs");
    // Both target files get known content beforehand. If a refused save had opened or emptied its
    // target first, the comparison after it would show that.
    zwTest::writeFile(xml, "what was there\n");
    zwTest::writeFile(keywords, "what was there\n");
    // What is saved without the zone reads back whole.
    EXPECT_EQ(facade_->saveXmlSettings(dir_.file("good.alert")), 0);
    EXPECT_EQ(facade_->saveTavenSettings(dir_.file("good.prefs")), 0);
    for (const char* file : {"good.alert", "good.prefs"})
    {
      // Cleared before each of the two files, so that Harbor is found because this file brought it
      // and not because the one before did.
      zoneService().clearFilters();
      EXPECT_EQ(facade_->loadSettings(dir_.file(file)), 0) << file;
      EXPECT_EQ(facade_->loadDiagnostics(), "") << file;
      EXPECT_NE(zoneService().geoFilter("Harbor"), nullptr) << file;
    }

    addZone(c.make());
    korvStandin::StderrCapture errors;
    std::string error;
    // The second argument receives the reason as text; the save leaves it to the caller to show
    // it.
    EXPECT_EQ(facade_->saveXmlSettings(xml, &error), 1);
    EXPECT_EQ(error, xml + " was not written: the zone \"Lost\" cannot be saved: " + c.said +
                         " (a file of it would not load).");
    EXPECT_EQ(zwTest::readFile(xml), "what was there\n");
    // Emptied so that the text checked next comes from the keyword save and is not left over from
    // the XML save.
    error.clear();
    if (!c.keywordsToo)
    {
      // The keyword text holds its corners alone, and they read back.
      EXPECT_EQ(facade_->saveTavenSettings(keywords, &error), 0) << error;
      zoneService().clearFilters();
      EXPECT_EQ(facade_->loadSettings(keywords), 0);
      EXPECT_EQ(facade_->loadDiagnostics(), "");
      EXPECT_NE(zoneService().geoFilter("Lost"), nullptr);
      // The origin cases are done at this point: the keyword save succeeded and replaced its file,
      // so the two checks below, for a refusal and a kept file, do not apply to them.
      continue;
    }
    EXPECT_EQ(facade_->saveTavenSettings(keywords, &error), 1);
    EXPECT_EQ(error, keywords + " was not written: the zone \"Lost\" cannot be saved: " + c.said +
                         " (a file of it would not load).");
    EXPECT_EQ(zwTest::readFile(keywords), "what was there\n");
  }
}

// Zone keyword text that is not UTF-8 (an older editor's Windows-1252): the zone keeps
// the bytes as read, so that the keyword text is written back as it was; the XML
// configuration, which is UTF-8, writes its letters by the suite's one rule (quotes,
// the euro sign and dashes, not C1 control characters).
TEST_F(SerializerTest, AZoneNameInWindows1252IsKeptAsReadAndWrittenAsItsLettersInXml)
{
  // In Windows-1252 the byte 0x92 is the right single quote, 0x80 the euro sign and 0x96 the en
  // dash. None of them is valid UTF-8 in these places, which is what makes the name readable as
  // Windows-1252 alone.
  const std::string name = "Pier\x92s \x80 5 \x96 Ost";
  const std::string keywords = "GeoFilter 0 \"" + name + "\" Circle\nGeoFilterBounds 0 0.5 -1.2 750\n";
  zwTest::writeFile(dir_.file("zones.prefs"), keywords);
  ASSERT_EQ(facade_->loadSettings(dir_.file("zones.prefs")), 0);
  EXPECT_EQ(facade_->loadDiagnostics(), "");
  ASSERT_NE(zoneService().geoFilter(name), nullptr) << "the model keeps the bytes as read";

  const std::string xml = saved();
  // The three letters appear as their UTF-8 bytes: U+2019 as E2 80 99, U+20AC as E2 82 AC and
  // U+2013 as E2 80 93.
  EXPECT_NE(xml.find("<Name>Pier\xE2\x80\x99s \xE2\x82\xAC 5 \xE2\x80\x93 Ost</Name>"), std::string::npos) << xml;
  // C2 92 would be the result of taking the byte 0x92 for the character U+0092, as Latin-1 does.
  EXPECT_EQ(xml.find("\xC2\x92"), std::string::npos) << "no C1 control character";

  // Saving as XML converts the name in the text written and not in the zone, so the keyword save
  // that follows still finds the old bytes.
  ASSERT_EQ(facade_->saveTavenSettings(dir_.file("again.prefs")), 0);
  EXPECT_NE(zwTest::readFile(dir_.file("again.prefs")).find("GeoFilter 0 \"" + name + "\" Circle"), std::string::npos)
      << "the keyword text is written back with the bytes it held";
}

// Two zones whose names the configuration writes alike ("Caf\xE9" in Windows-1252 and
// "Café" in UTF-8 are both written "Café") would be one zone to it: the second is not
// taken, told and counted, from the keyword text and from a configuration read while
// the first is held. What is taken is saved and read back whole, all of it.
TEST_F(SerializerTest, ZonesWhoseNamesAreWrittenAlikeAreNotBothTaken)
{
  const auto zone = [](int index, const std::string& name, double lat) {
    const std::string i = std::to_string(index);
    return "GeoFilter " + i + " \"" + name + "\" Circle\nGeoFilterEnabled " + i + " false\nGeoFilterBounds " + i + " " +
           korvCore::realText(lat) + " -1.2 750\n";
  };
  const struct
  {
    const char* name;
    std::string first;
    std::string second;
    // The name as it appears in the XML, the same for first and second. In the first two cases it
    // equals one of them, whichever is already UTF-8; in the last one the control byte 0x01 is
    // left out, which makes "Harbour\x01" and "Harbour" one name.
    const char* written;
  } cases[] = {
      {"Windows-1252, then UTF-8", "Caf\xE9", "Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"UTF-8, then Windows-1252", "Caf\xC3\xA9", "Caf\xE9", "Caf\xC3\xA9"},
      {"a quote mark of each", "Pier\x92s", "Pier\xE2\x80\x99s", "Pier\xE2\x80\x99s"},
      {"a control byte the writer drops", "Harbour\x01", "Harbour", "Harbour"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    zoneService().clearFilters();
    // Switch states outlast the zones unless forgotten. The case before switched off a zone whose
    // name is written alike, and that state must not pass for one read from this case's file.
    facade_->geoFilterEnableState()->forgetAll();
    const std::string keywords = dir_.file("zones.prefs");
    zwTest::writeFile(keywords, zone(0, c.first, 0.5) + zone(1, c.second, 0.6));
    korvStandin::StderrCapture errors;
    facade_->loadSettings(keywords);
    EXPECT_EQ(facade_->loadDiagnostics(),
              "Line 4: Geo-filter 1 \"" + korvCore::quotedForMessage(c.second) + "\" is not taken: the zone \"" +
                  korvCore::quotedForMessage(c.first) + "\" is there already, a different name written the same (\"" +
                  c.written + "\").\n");
    // The first of the two is the one kept, under its own bytes and with its switch off as its
    // lines say.
    ASSERT_EQ(zoneService().getGeoFilters().size(), 1u);
    const UTILS::GeoFilter* first = zoneService().geoFilter(c.first);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(facade_->geoFilterEnableState()->enableState(first));

    // The configuration of the zone taken reads back whole in the next run.
    const std::string configuration = saved();
    // The zone is looked up by its written name after this load: the XML held UTF-8, so a zone
    // that was "Caf\xE9" before the save is "Caf\xC3\xA9" after it.
    zoneService().clearFilters();
    ASSERT_EQ(facade_->loadSettings(dir_.file("saved.alert")), 0);
    EXPECT_EQ(facade_->loadDiagnostics(), "");
    ASSERT_EQ(zoneService().getGeoFilters().size(), 1u);
    EXPECT_NE(zoneService().geoFilter(c.written), nullptr);

    // A configuration read while a zone of a name written the same is held.
    zoneService().clearFilters();
    // Held at another place than the zone in the file, which makes it a different zone with a
    // clashing name; an equal one would be kept without a word.
    addZone(zwTest::circle(c.second, 10, 20, 500));
    ASSERT_EQ(facade_->loadSettings(dir_.file("saved.alert")), 0);
    if (std::string(c.second) == c.written)
    {
      EXPECT_NE(facade_->loadDiagnostics().find("A zone named \"" + korvCore::quotedForMessage(c.second) +
                                                "\" is already there: the different one at line 5 is ignored"),
                std::string::npos)
          << facade_->loadDiagnostics();
    }
    else
    {
      EXPECT_NE(facade_->loadDiagnostics().find("A zone named \"" + korvCore::quotedForMessage(c.second) +
                                                "\" is already there, a different name written the same (\"" +
                                                c.written + "\"): the zone \"" + c.written + "\" at line 5 is ignored"),
                std::string::npos)
          << facade_->loadDiagnostics();
    }
    EXPECT_EQ(zoneService().getGeoFilters().size(), 1u);
  }
}

// A whitelist of names that are not UTF-8 (a platform's name in Windows-1252, picked in
// the view) is written as their letters, and read back it approves the same platforms:
// the whitelist compares names as they are written. Two names written alike are one.
TEST_F(SerializerTest, AWhitelistReadBackApprovesThePlatformsItApproved)
{
  harbor_ = addZone(zwTest::circle("Harbor", 10, 20, 500));
  // The list holds Café twice, once in each encoding, and "Pier’s" in Windows-1252 alone.
  facade_->whitelist()->addEntry(std::make_shared<PlatformNamesWhitelist>(
      std::vector<std::string>{"Caf\xE9", "Caf\xC3\xA9", "Pier\x92s"}, harbor_));
  // Chosen so that each rule shows: both spellings of Café, both spellings of the quote mark
  // although the list holds one of them, and "Cafe" without the accent, which has to stay
  // unapproved.
  const std::vector<std::string> platforms = {"Caf\xE9", "Caf\xC3\xA9", "Pier\x92s", "Pier\xE2\x80\x99s", "Cafe"};
  // Asks the whitelist about all five platforms and gives the answers as a list, so that before
  // and after the load can be compared at once. Unless there is exactly one entry, the answers are
  // false, so a lost or doubled entry fails the comparison.
  const auto approved = [&] {
    std::vector<std::shared_ptr<GeoAlerts::Whitelist>> entries;
    facade_->whitelist()->entries(entries);
    std::vector<bool> out;
    for (const std::string& name : platforms)
      out.push_back(entries.size() == 1 && entries[0]->isApproved(zwTest::FakePlatform(3, name), *harbor_));
    return out;
  };
  const std::vector<bool> before = approved();
  EXPECT_EQ(before, (std::vector<bool>{true, true, true, true, false}));
  // Called for the file it writes; the text is not needed. The zones are not cleared, so harbor_
  // is still held when the entry is read back and asked about it.
  saved();
  facade_->whitelist()->clearAll();
  ASSERT_EQ(facade_->loadSettings(dir_.file("saved.alert")), 0);
  EXPECT_EQ(facade_->loadDiagnostics(), "");
  EXPECT_EQ(approved(), before);
}

// A zone of the keyword text not taken because a different zone of its name is held
// brings nothing to the zone held: not its switch either.
TEST_F(SerializerTest, AZoneNotTakenDoesNotSwitchTheZoneHeld)
{
  // Differs from the file's Harbour in centre and radius, so the two cannot be taken for the same
  // zone.
  UTILS::GeoFilter* held = addZone(zwTest::circle("Harbour", 10, 20, 500));
  zwTest::writeFile(dir_.file("zones.prefs"),
                    "GeoFilter 0 \"Harbour\" Circle\nGeoFilterEnabled 0 false\nGeoFilterBounds 0 0.5 -1.2 750\n");
  korvStandin::StderrCapture errors;
  facade_->loadSettings(dir_.file("zones.prefs"));
  EXPECT_NE(facade_->loadDiagnostics().find("a different zone of that name is there already"), std::string::npos);
  // The file says "GeoFilterEnabled 0 false" for its own Harbour. That line is dropped with the
  // zone it belongs to, and the held zone keeps its default, on.
  EXPECT_TRUE(facade_->geoFilterEnableState()->enableState(held));
}

// The load succeeds with result 0 however many entries are malformed; what was passed over shows
// in the error output, which is compared whole with a stored text. The two data files belong
// together: adding a line to one moves the line numbers in the other.
TEST_F(SerializerTest, MalformedEntriesArePassedOverOneByOne)
{
  addZone(zwTest::circle("Harbor", 10, 20, 500));
  korvStandin::StderrCapture errors;
  EXPECT_EQ(facade_->loadSettings(zwTest::testData("malformed.alert")), 0);
  EXPECT_EQ(errors.text(), zwTest::readFile(zwTest::testData("malformed.expected")));
  // Harbor was added above, Bay comes from the file, so whitelists and alerts attach to held and
  // newly read zones alike.
  EXPECT_EQ(whitelists(), (std::vector<std::string>{"Harbor\tAlpha", "Bay\tBravo"}));
  // Cove, a circle without its centre, is no zone: its alert names nothing.
  EXPECT_EQ(alerts(), (std::vector<std::string>{"Harbor: Alarm Sound", "Bay: Alarm Sound History Log"}));
  // The circle type is needed for the checks that follow, and the cast gives null if Bay is
  // missing or was read as another kind of zone.
  const auto* bay = dynamic_cast<const UTILS::GeoFilterCircle*>(facade_->filterManager()->geoFilter("Bay"));
  ASSERT_NE(bay, nullptr);
  EXPECT_FALSE(bay->getInsideRegion());
  EXPECT_EQ(bay->getColor(), 0x00FF00FFu);
}
}

namespace
{
// Every kind of zone, its sense, colour and visibility, as the next run reads them.
TEST_F(SerializerTest, ZonesAreSavedAndReadBackWhole)
{
  configure();
  auto* bay = new UTILS::GeoFilter2DPolygonImpl("Bay");
  // The origin is the polygon's first corner, in radians as the zone classes take them; rad()
  // converts from the degrees written here.
  bay->setOrigin(zwTest::rad(12), zwTest::rad(21), 0.0);
  bay->addVertex(zwTest::rad(12), zwTest::rad(21));
  bay->addVertex(zwTest::rad(12.1), zwTest::rad(21));
  bay->addVertex(zwTest::rad(12.1), zwTest::rad(21.1));
  // The corners are not a finished polygon until this has returned 0, so it comes after the last
  // addVertex and before the zone is handed over.
  ASSERT_EQ(bay->validatePolygon(-0.01f), 0);
  // Colour and sense are set to values that a reader would not arrive at by chance, and each is
  // compared after the load.
  bay->setColor(0x12345678u);
  bay->setInsideRegion(true);
  addZone(bay);
  auto* stack = new UTILS::GeoFilter3DVolumeImpl("Stack");
  stack->setOrigin(zwTest::rad(13), zwTest::rad(22), 100.0);
  // Four corners at height 0 and the same four at 5000 make the floor and the ceiling of the
  // volume; createVolume() then builds it from the eight.
  for (double alt : {0.0, 5000.0})
  {
    stack->addVertex(zwTest::rad(13), zwTest::rad(22), alt);
    stack->addVertex(zwTest::rad(13.1), zwTest::rad(22), alt);
    stack->addVertex(zwTest::rad(13.1), zwTest::rad(22.1), alt);
    stack->addVertex(zwTest::rad(13), zwTest::rad(22.1), alt);
  }
  ASSERT_EQ(stack->createVolume(), 0);
  addZone(stack);
  // Visibility is changed through the service after the zone was added, and is the one property of
  // Stack that differs from the default on purpose.
  ASSERT_EQ(zoneService().setVisible(stack, false), 0);
  const std::string path = dir_.file("saved.alert");
  ASSERT_EQ(facade_->saveXmlSettings(path), 0);

  // The next run: no zone held, nothing configured.
  std::vector<std::unique_ptr<UTILS::GeoFilter>> before;
  // Copies are taken because clearFilters() below takes the zones themselves away, and the
  // comparison needs the old values.
  for (const UTILS::GeoFilter* zone : zoneService().getGeoFilters())
    before.emplace_back(zone->clone());
  // The facade goes before the zones, so no alert or whitelist is left that refers to a zone
  // already gone. The new facade is then made with no zone held.
  facade_.reset();
  zoneService().clearFilters();
  facade_ = std::make_unique<GeoAlerts::AlertsFacade>();

  korvStandin::StderrCapture errors;
  ASSERT_EQ(facade_->loadSettings(path), 0);
  // Neither the error output nor the diagnostics may hold a line: a load that reads everything is
  // silent.
  EXPECT_EQ(errors.text(), "");
  EXPECT_EQ(facade_->loadDiagnostics(), "");
  ASSERT_EQ(zoneService().getGeoFilters().size(), before.size());
  for (const auto& zone : before)
  {
    SCOPED_TRACE(zone->getName());
    const UTILS::GeoFilter* read = zoneService().geoFilter(zone->getName());
    ASSERT_NE(read, nullptr);
    // Sense and visibility are compared in their own lines as well, so that a failure names the
    // property.
    EXPECT_TRUE(read->areEqual(zone.get()));
    EXPECT_EQ(read->getInsideRegion(), zone->getInsideRegion());
    EXPECT_EQ(read->isVisible(), zone->isVisible());
  }
  const UTILS::GeoFilter* reef = zoneService().geoFilter("Reef");
  EXPECT_FALSE(facade_->geoFilterEnableState()->enableState(reef));
  EXPECT_EQ(whitelists(), (std::vector<std::string>{"Harbor\tAlpha, B<&>\tx, Line1\rLine2", "Reef\t ;^Z.*;False"}));
  EXPECT_EQ(alerts(), (std::vector<std::string>{"Harbor: Alarm Sound History Log Flashing Zone", "Reef:", "Bay:",
                                                "Stack:"}));
  EXPECT_EQ(zwTest::readFile(dir_.file("saved.alert")), saved()) << "saved again, the same text";

  // Read again while the zones are there: they are kept, quietly.
  ASSERT_EQ(facade_->loadSettings(path), 0);
  EXPECT_EQ(facade_->loadDiagnostics(), "");
  // The count is the same as before the second load, four zones.
  EXPECT_EQ(zoneService().getGeoFilters().size(), before.size());
}

// A name clash is settled in favour of the zone already held. The file's alerts and whitelists go
// by name, so they attach to the held zone even though its shape is not the one they were saved
// with.
TEST_F(SerializerTest, AZoneOfTheSameNameAlreadyThereIsKept)
{
  configure();
  const std::string path = dir_.file("saved.alert");
  ASSERT_EQ(facade_->saveXmlSettings(path), 0);
  facade_.reset();
  zoneService().clearFilters();
  facade_ = std::make_unique<GeoAlerts::AlertsFacade>();
  // Latitude 40 and radius 900 against 10 and 500 in the file: same name, different zone.
  UTILS::GeoFilter* harbor = addZone(zwTest::circle("Harbor", 40, 20, 900));

  ASSERT_EQ(facade_->loadSettings(path), 0);
  EXPECT_NE(facade_->loadDiagnostics().find("A zone named \"Harbor\" is already there: the different one at line 5 "
                                            "is ignored"),
            std::string::npos)
      << facade_->loadDiagnostics();
  // Compares addresses, so a replacement with an equal copy would fail too.
  EXPECT_EQ(zoneService().geoFilter("Harbor"), harbor);
  EXPECT_TRUE(facade_->alertManager()->zoneHasAlert(*harbor)) << "the alerts use the zone kept";
}

// Each failed or partial load says what and where, also to the window that asked.
TEST_F(SerializerTest, EveryLoadThatReadsNothingSaysWhy)
{
  const std::string head = "<?xml version=\"1.0\"?>\n<GeoAlertPluginConfiguration>\n";
  const struct
  {
    const char* name;
    std::string text;
    // Bytes that are no configuration at all give 0, a wrong root 3, a missing version 4 and
    // broken XML 2. In the first and the last case the text alone says why nothing came of it.
    int result;
    const char* said;
  } cases[] = {
      {"empty", "", 0, "No zones or alerts in "},
      {"random bytes", std::string("\x01\x9c\xff\x00zq\n\x7f#!", 10), 0, "No zones or alerts in "},
      {"another XML document", "<?xml version=\"1.0\"?>\n<Other/>\n", 3,
       "Not a Geo Alerts configuration: the root element is not GeoAlertPluginConfiguration"},
      {"no version", head + "</GeoAlertPluginConfiguration>\n", 4, "without Version 1.0"},
      {"cut short", head + "<Version>1.0</Version>\n<Alerts>\n", 2, "not well-formed XML at line 5"},
      {"undefined zone", head + "<Version>1.0</Version>\n<Alerts>\n<AlertEntry>\n<ZoneName>Nowhere</ZoneName>\n"
                                "<EffectsList>Alarm Sound</EffectsList>\n</AlertEntry>\n</Alerts>\n"
                                "</GeoAlertPluginConfiguration>\n",
       0, "Alert entry at line 6 references an undefined zone \"Nowhere\""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.file("case.alert");
    // The content is passed as a std::string with its length, since the random bytes include a
    // zero byte; a C string would stop after three of the ten.
    zwTest::writeFile(path, c.text);
    korvStandin::StderrCapture errors;
    EXPECT_EQ(facade_->loadSettings(path), c.result);
    EXPECT_NE(facade_->loadDiagnostics().find(c.said), std::string::npos) << facade_->loadDiagnostics();
    // Every diagnostic goes to the error output and to the window that asked, in the same words.
    EXPECT_EQ(errors.text(), facade_->loadDiagnostics());
    EXPECT_EQ(facade_->loadDiagnostics().find('\x01'), std::string::npos) << "no byte of the file is echoed";
  }
  // Missing file and folder both give 1; the words after the path say which it was.
  EXPECT_EQ(facade_->loadSettings(dir_.file("missing.alert")), 1);
  EXPECT_EQ(facade_->loadDiagnostics(), "Cannot open " + dir_.file("missing.alert") + ": no such file\n");
  EXPECT_EQ(facade_->loadSettings(dir_.path()), 1);
  EXPECT_EQ(facade_->loadDiagnostics(), "Cannot open " + dir_.path() + ": it is a folder, not a file\n");
}
}

namespace
{
// examples/zonwarden, as docs/zonwarden.md loads them: every zone, whitelist and
// alert they hold, without a diagnostic.
std::string example(const std::string& name)
{
  // tests/data of this plug-in lies four folders below the repository's top folder.
  return zwTest::testData("../../../../examples/zonwarden/" + name);
}

TEST_F(SerializerTest, TheExampleZonesAndConfigurationLoadWhole)
{
  ASSERT_EQ(facade_->loadSettings(example("zones.prefs")), 0);
  EXPECT_EQ(facade_->loadDiagnostics(), "");
  const auto* harbour = dynamic_cast<const UTILS::GeoFilterCircle*>(zoneService().geoFilter("Harbour"));
  ASSERT_NE(harbour, nullptr);
  // 9260 m is 5 nautical miles of 1852 m.
  EXPECT_DOUBLE_EQ(harbour->getRadius(), 9260.0);
  EXPECT_FALSE(harbour->getInsideRegion());
  const UTILS::GeoFilter* anchorage = zoneService().geoFilter("Anchorage");
  ASSERT_NE(anchorage, nullptr);
  EXPECT_EQ(anchorage->getType(), UTILS::GeoFilter::GEO_FILTER_2D_POLYGON);
  EXPECT_TRUE(anchorage->getInsideRegion());
  // Anchorage covers 36.8 to 36.9 N and 75.9 to 76.05 W. The first point, 36.85 N 76.0 W, lies
  // inside; the second, at 36.95 N, lies north of it.
  EXPECT_TRUE(anchorage->inRegion(zwTest::rad(36.85), zwTest::rad(-76.0), 0.0));
  EXPECT_FALSE(anchorage->inRegion(zwTest::rad(36.95), zwTest::rad(-76.0), 0.0));

  // The configuration in a run without zones brings its own.
  zoneService().clearFilters();
  korvStandin::StderrCapture errors;
  ASSERT_EQ(facade_->loadSettings(example("harbour.alert")), 0);
  EXPECT_EQ(facade_->loadDiagnostics(), "");
  EXPECT_EQ(errors.text(), "");
  EXPECT_EQ(zoneService().getGeoFilters().size(), 2u);
  EXPECT_EQ(whitelists(), (std::vector<std::string>{"Harbour\tPilot Boat, Tug 1"}));
  EXPECT_EQ(alerts(), (std::vector<std::string>{"Harbour: Screen Text Blinking Platform History Log",
                                                "Anchorage: Flashing Zone History Log"}));
  EXPECT_TRUE(zoneService().geoFilter("Anchorage")->inRegion(zwTest::rad(36.85), zwTest::rad(-76.0), 0.0));
}
}

namespace
{
// A zone whose value is not what its element takes is not read, and the message
// names the zone, the element, the value and its line; the zones around it are read.
TEST_F(SerializerTest, AZoneWithAnImpossibleValueIsRefusedByName)
{
  const std::string head = "<?xml version=\"1.0\"?>\n<GeoAlertPluginConfiguration>\n<Version>1.0</Version>\n<Zones>\n";
  // A good zone placed after the faulty one: it is read only if the reader goes on after refusing
  // an entry.
  const std::string reef = "<ZoneEntry Type=\"Circle\"><Name>Reef</Name><ZoneBounds><Latitude>0.2</Latitude>"
                           "<Longitude>0.3</Longitude><Radius>500</Radius></ZoneBounds></ZoneEntry>\n";
  // The alert names Harbour, the zone under test. If the zone is refused, the alert has nothing to
  // refer to and is reported as well.
  const std::string tail = "</Zones>\n<Alerts><AlertEntry><ZoneName>Harbour</ZoneName><EffectsList>Alarm Sound"
                           "</EffectsList></AlertEntry></Alerts>\n</GeoAlertPluginConfiguration>\n";
  // The Harbour circle (line 5) with its bounds on line 6.
  const auto circle = [](const std::string& bounds, const std::string& color = "0xFF0000FF") {
    return "<ZoneEntry Type=\"Circle\"><Name>Harbour</Name><Color>" + color + "</Color>\n<ZoneBounds>" + bounds +
           "</ZoneBounds></ZoneEntry>\n";
  };
  const auto polygon = [](const std::string& corner) {
    // Two good corners and then the one given, so the fault is met in the last corner and not at
    // the start.
    return "<ZoneEntry Type=\"Polygon\"><Name>Harbour</Name>\n<ZoneBounds><Latitude>0.1</Latitude>"
           "<Longitude>0.1</Longitude><Point2D><Latitude>0.1</Latitude><Longitude>0.1</Longitude></Point2D>"
           "<Point2D><Latitude>0.1</Latitude><Longitude>0.2</Longitude></Point2D>" +
           corner + "</ZoneBounds></ZoneEntry>\n";
  };
  const std::string volume = "<ZoneEntry Type=\"Volume\"><Name>Harbour</Name>\n<ZoneBounds><Latitude>0.1</Latitude>"
                             "<Longitude>0.1</Longitude><Altitude>ten</Altitude></ZoneBounds></ZoneEntry>\n";
  const struct
  {
    const char* name;
    std::string entry;
    // Whole messages for some cases, parts for others. The limits are those of radians: latitude
    // 1.6 is beyond pi/2 (about 1.5708), longitude -7 is beyond -2 pi (about -6.2832), and 4.0 is
    // within 2 pi and accepted. Of two faults in one zone the first in the file is told.
    const char* said;  // empty: the zone is read
  } cases[] = {
      {"latitude not a number", circle("<Latitude>abc</Latitude><Longitude>0.1</Longitude><Radius>100</Radius>"),
       "Zone \"Harbour\": <Latitude> \"abc\" is not a number (line 6); the zone is ignored\n"},
      {"radius below 0", circle("<Latitude>0.1</Latitude><Longitude>0.1</Longitude><Radius>-5</Radius>"),
       "Zone \"Harbour\": <Radius> -5 is not above 0 (line 6); the zone is ignored\n"},
      {"both: the first is told", circle("<Latitude>abc</Latitude><Radius>-5</Radius>"),
       "Zone \"Harbour\": <Latitude> \"abc\" is not a number (line 6); the zone is ignored\n"},
      {"radius 0", circle("<Radius>0</Radius>"), "<Radius> 0 is not above 0"},
      {"radius with trailing text", circle("<Radius>100 m</Radius>"), "<Radius> \"100 m\" is not a number"},
      {"radius empty", circle("<Radius/>"), "<Radius> \"\" is not a number"},
      {"radius infinite", circle("<Radius>inf</Radius>"), "<Radius> \"inf\" is not a number"},
      {"latitude beyond the pole", circle("<Latitude>1.6</Latitude>"),
       "<Latitude> 1.6 is not between -pi/2 and pi/2 (radians)"},
      {"longitude of 400 degrees as radians", circle("<Longitude>-7</Longitude>"),
       "<Longitude> -7 is not between -2 pi and 2 pi (radians)"},
      {"colour", circle("<Radius>100</Radius>", "red"), "<Color> \"red\" is not a colour 0xRRGGBBAA (line 5)"},
      {"colour of nine digits", circle("<Radius>100</Radius>", "0x1FF0000FF"), "is not a colour"},
      {"a polygon corner", polygon("<Point2D><Latitude>0.2</Latitude><Longitude>x</Longitude></Point2D>"),
       "Zone \"Harbour\": <Longitude> \"x\" is not a number (line 6)"},
      {"a volume's altitude", volume, "Zone \"Harbour\": <Altitude> \"ten\" is not a number (line 6)"},
      {"a tab is quoted", circle("<Latitude>1\t2</Latitude>"), "<Latitude> \"1\\x092\" is not a number"},
      // What is read as before: blanks around a number, a plus sign, an exponent, a
      // colour without its "0x", the pole itself, the default radius.
      {"blanks, plus sign, exponent", circle("<Latitude> +1e-1\n</Latitude><Longitude>-3.14</Longitude>"
                                             "<Radius>1.5E3</Radius>"),
       ""},
      {"a longitude of the convention 0 .. 2 pi", circle("<Longitude>4.0</Longitude><Radius>100</Radius>"), ""},
      {"colour without 0x, the pole", circle("<Latitude>-1.5707963267948966</Latitude>", "ff0000ff"), ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Without this, a Harbour read in an earlier case would still be there when this case's
    // Harbour is refused.
    zoneService().clearFilters();
    const std::string path = dir_.file("case.alert");
    zwTest::writeFile(path, head + c.entry + reef + tail);
    korvStandin::StderrCapture errors;
    ASSERT_EQ(facade_->loadSettings(path), 0);
    EXPECT_NE(zoneService().geoFilter("Reef"), nullptr) << "the other zones are read";
    const UTILS::GeoFilter* harbour = zoneService().geoFilter("Harbour");
    if (std::string(c.said).empty())
    {
      EXPECT_EQ(facade_->loadDiagnostics(), "");
      ASSERT_NE(harbour, nullptr);
      EXPECT_TRUE(facade_->alertManager()->zoneHasAlert(*harbour));
      continue;
    }
    EXPECT_EQ(harbour, nullptr);
    EXPECT_NE(facade_->loadDiagnostics().find(c.said), std::string::npos) << facade_->loadDiagnostics();
    // Two lines are expected for a refused zone: one for the zone, one for the alert left without
    // it.
    EXPECT_NE(facade_->loadDiagnostics().find("Alert entry at line"), std::string::npos)
        << "the alert of the zone refused names its line too";
    EXPECT_EQ(errors.text(), facade_->loadDiagnostics());
  }
  // Looks at the zone left by the last case in the table, so that case has to stay last. Its
  // colour "ff0000ff" is read without the "0x", its latitude is the south pole exactly, and since
  // its bounds give no radius the default of 10000 applies.
  const auto* read = dynamic_cast<const UTILS::GeoFilterCircle*>(zoneService().geoFilter("Harbour"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getColor(), 0xFF0000FFu);
  EXPECT_DOUBLE_EQ(read->getRefLat(), -1.5707963267948966);
  EXPECT_DOUBLE_EQ(read->getRadius(), 10000.0);
}

// The alerts are saved in the order the zones got them: a configuration read in and
// saved again keeps its file's order, and saving twice gives the same bytes, whatever
// the zones' addresses.
TEST_F(SerializerTest, AlertsAreSavedInTheOrderOfTheFile)
{
  // The file names the zones in another order than the one they were made in (and
  // so, most likely, than their addresses).
  std::vector<std::string> names;
  // Twelve zones are added in the order 0 to 11; the file below lists them in another.
  for (int i = 0; i < 12; ++i)
  {
    names.push_back("Zone " + std::to_string(i));
    addZone(zwTest::circle(names.back(), 10, 20, 500));
  }
  // A fixed shuffle, the same in each run: 0 is swapped with 5, 1 with 0, 2 with 7 and so on. The
  // names end up as 1, 8, 3, 10, 0, 9, 2, 11, 4, 5, 6, 7.
  for (std::size_t i = 0; i < names.size(); ++i)
    std::swap(names[i], names[(i * 7 + 5) % names.size()]);
  std::string alerts;
  for (const std::string& name : names)
  {
    alerts += "  <AlertEntry>\n   <ZoneName>" + name + "</ZoneName>\n   <EffectsList>History Log</EffectsList>\n"
              "  </AlertEntry>\n";
  }
  // The file has no <Zones> block; its alerts refer to the twelve zones already held.
  const std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<GeoAlertPluginConfiguration>\n <Version>1.0</Version>\n <Whitelists />\n <Alerts>\n" +
                           alerts + " </Alerts>\n</GeoAlertPluginConfiguration>\n";
  zwTest::writeFile(dir_.file("in.alert"), file);
  ASSERT_EQ(facade_->loadSettings(dir_.file("in.alert")), 0);
  const std::string first = saved();
  EXPECT_EQ(saved(), first);
  std::vector<std::string> order;
  // Collects the zone names in the order of the text. "<ZoneName>" has 10 characters, so a name
  // begins at at + 10 and runs to the next '<'. The whitelists are empty, so the elements found
  // are those of the alerts.
  for (std::size_t at = first.find("<ZoneName>"); at != std::string::npos; at = first.find("<ZoneName>", at + 1))
    order.push_back(first.substr(at + 10, first.find('<', at + 10) - at - 10));
  EXPECT_EQ(order, names);

  // An alert removed and given again puts its zone last; a zone replaced keeps its place.
  const UTILS::GeoFilter* third = zoneService().geoFilter(names[2]);
  ASSERT_EQ(facade_->alertManager()->removeAlert(*third), 0);
  ASSERT_EQ(facade_->alertManager()->addAlert(*third, effect("Alarm Sound")), 0);
  // The same name with another centre and radius. The zone's address changes with the replacement,
  // so an order kept by address alone could not hold its place.
  auto* replacement = zwTest::circle(names[5], 11, 21, 600);
  ASSERT_EQ(zoneService().replaceFilter(zoneService().geoFilter(names[5]), replacement), 0);
  const std::string second = saved();
  order.clear();
  for (std::size_t at = second.find("<ZoneName>"); at != std::string::npos; at = second.find("<ZoneName>", at + 1))
    order.push_back(second.substr(at + 10, second.find('<', at + 10) - at - 10));
  // The expected order: the entry at index 2 is taken out and put at the end, the others move up,
  // and "Zone 9" keeps its place among them although it was replaced.
  std::vector<std::string> expected = names;
  expected.erase(expected.begin() + 2);
  expected.push_back(names[2]);
  EXPECT_EQ(order, expected);
}

// A polygon with a corner within centimetres of the line of its neighbours: written
// with the digits that read back as the same doubles, it is read back whole, from the
// configuration and from the zones' keyword text.
TEST_F(SerializerTest, ANearlyStraightPolygonReadsBack)
{
  // In radians. The step from the second corner to the third is about (-8.1218e-5, 8.5009e-5),
  // from the third to the fourth (-8.1227e-5, 8.5001e-5): nearly the same direction. A few digits
  // lost in writing could move the third corner to the other side of the line.
  const double corners[][2] = {{0.328863274785, -2.23997083236},
                               {0.329029502449, -2.23997461488},
                               {0.328948284478, -2.2398896054},
                               {0.328867057305, -2.2398046047}};
  auto* q = new UTILS::GeoFilter2DPolygonImpl("q");
  q->setOrigin(corners[0][0], corners[0][1], 0.0);
  std::string keywords = "GeoFilter 0 \"q\" Polygon\nGeoFilterEnabled 0 true\n";
  for (const auto& corner : corners)
  {
    q->addVertex(corner[0], corner[1]);
    // The keyword text is put together here from the same doubles, with realText() for the digits,
    // so the reader is checked apart from the keyword writer.
    keywords += "GeoFilterBounds 0 " + korvCore::realText(corner[0]) + " " + korvCore::realText(corner[1]) + " 0\n";
  }
  // The polygon has to be valid as made; otherwise a failure after the load would say nothing
  // about the digits.
  ASSERT_EQ(q->validatePolygon(-0.01f), 0);
  // The copy is taken before q is handed to the service, since the loop clears the zones before
  // each load.
  std::unique_ptr<UTILS::GeoFilter> original(q->clone());
  addZone(q);
  const std::string configuration = dir_.file("q.alert");
  ASSERT_EQ(facade_->saveXmlSettings(configuration), 0);
  zwTest::writeFile(dir_.file("q.prefs"), keywords);

  for (const std::string& path : {configuration, dir_.file("q.prefs")})
  {
    SCOPED_TRACE(path);
    zoneService().clearFilters();
    // Watches for notifications during the load: a polygon rejected or repaired on the way in is
    // not to pass as read whole.
    korvNotify::CaptureSink sink;
    ASSERT_EQ(facade_->loadSettings(path), 0);
    EXPECT_EQ(facade_->loadDiagnostics(), "");
    EXPECT_TRUE(sink.messages().empty());
    const UTILS::GeoFilter* read = zoneService().geoFilter("q");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->areEqual(original.get()));
  }
}
}

namespace
{
// Zone numbers are written in the shortest text that reads back as the same double
// ("0.1", not "0.10000000000000001"), with all seventeen digits where they are needed,
// and read back exactly, as XML and as keyword text.
TEST_F(SerializerTest, ZoneNumbersAreWrittenInTheirShortestExactText)
{
  // A circle whose numbers have short texts: 0.1, -0.2 and 1500.5.
  auto* tenth = new UTILS::GeoFilterCircleImpl("Tenth");
  tenth->setOrigin(0.1, -0.2, 0.0);
  tenth->setRadius(1500.5);
  addZone(tenth);
  auto* seventeen = new UTILS::GeoFilter2DPolygonImpl("Seventeen");
  // In doubles 0.1 + 0.2 is not 0.3 but the value written 0.30000000000000004, which needs all
  // seventeen digits. The origin equals the first corner, so that it can be compared after the
  // keyword text too, which holds the corners and no origin.
  seventeen->setOrigin(0.1 + 0.2, 0.1, 0.0);
  for (const auto& corner : {std::make_pair(0.1 + 0.2, 0.1), std::make_pair(0.3 + 0.001, 0.1),
                             std::make_pair(0.3 + 0.001, 0.1 + 0.001)})
    seventeen->addVertex(corner.first, corner.second);
  ASSERT_EQ(seventeen->validatePolygon(-0.01f), 0);
  addZone(seventeen);
  // The copies are in the order the zones were added: index 0 is Tenth and index 1 is Seventeen,
  // and the vertex comparison at the end relies on that.
  std::vector<std::unique_ptr<UTILS::GeoFilter>> before;
  for (const UTILS::GeoFilter* zone : zoneService().getGeoFilters())
    before.emplace_back(zone->clone());

  const std::string xml = saved();
  for (const char* element : {"<Latitude>0.1</Latitude>", "<Longitude>-0.2</Longitude>", "<Radius>1500.5</Radius>",
                              "<Latitude>0.30000000000000004</Latitude>", "<Latitude>0.301</Latitude>"})
    EXPECT_NE(xml.find(element), std::string::npos) << element << "\n" << xml;
  // The ending that 0.1 has when written with seventeen digits, 0.10000000000000001.
  EXPECT_EQ(xml.find("0000000000000001<"), std::string::npos) << xml;
  ASSERT_EQ(facade_->saveTavenSettings(dir_.file("zones.prefs")), 0);

  for (const std::string& path : {dir_.file("saved.alert"), dir_.file("zones.prefs")})
  {
    SCOPED_TRACE(path);
    zoneService().clearFilters();
    ASSERT_EQ(facade_->loadSettings(path), 0);
    EXPECT_EQ(facade_->loadDiagnostics(), "");
    for (const auto& zone : before)
    {
      SCOPED_TRACE(zone->getName());
      const UTILS::GeoFilter* read = zoneService().geoFilter(zone->getName());
      ASSERT_NE(read, nullptr);
      // EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ lets values differ by a few units in the last
      // place, and here the same double is required.
      EXPECT_EQ(read->getRefLat(), zone->getRefLat());
      EXPECT_EQ(read->getRefLon(), zone->getRefLon());
    }
    const auto* polygon = dynamic_cast<const UTILS::GeoFilter2DPolygon*>(zoneService().geoFilter("Seventeen"));
    ASSERT_NE(polygon, nullptr);
    // The reference cast throws if the copy at index 1 is no polygon, so a change in the order of
    // the zones shows at once.
    EXPECT_EQ(polygon->getVertices(), dynamic_cast<const UTILS::GeoFilter2DPolygon&>(*before[1]).getVertices());
    const auto* circle = dynamic_cast<const UTILS::GeoFilterCircle*>(zoneService().geoFilter("Tenth"));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getRadius(), 1500.5);
  }
}
}

namespace
{
// Everything of a configuration the reader does not keep is told with its line, and
// the load is one that did not read the whole file; the rest is read. The file
// without them loads whole.
TEST_F(SerializerTest, WhatTheReaderPassesOverIsTold)
{
  // The sample loads without a diagnostic as it stands, and the numbers at the right are the line
  // numbers in the text. A change to it moves the numbers in the messages below.
  const std::string file = "<?xml version=\"1.0\"?>\n"                                                     // 1
                           "<GeoAlertPluginConfiguration>\n"                                               // 2
                           " <Version>1.0</Version>\n"                                                     // 3
                           " <Zones>\n"                                                                    // 4
                           "  <ZoneEntry Type=\"Circle\">\n"                                               // 5
                           "   <Name>Harbour</Name>\n"                                                     // 6
                           "   <InRegion>false</InRegion>\n"                                               // 7
                           "   <ZoneBounds><Latitude>0.2</Latitude><Longitude>0.3</Longitude>"
                           "<Radius>500</Radius></ZoneBounds>\n"                                           // 8
                           "  </ZoneEntry>\n"                                                              // 9
                           "  <ZoneEntry Type=\"Volume\"><Name>Bay</Name>\n"                               // 10
                           "   <ZoneBounds><Latitude>0.1</Latitude><Longitude>0.1</Longitude>"
                           "<Altitude>0</Altitude>\n"                                                      // 11
                           "    <Point3D><Latitude>0.1</Latitude><Longitude>0.1</Longitude>"
                           "<Altitude>0</Altitude></Point3D>\n"                                            // 12
                           "    <Point3D><Latitude>0.1</Latitude><Longitude>0.2</Longitude>"
                           "<Altitude>0</Altitude></Point3D>\n"                                            // 13
                           "    <Point3D><Latitude>0.2</Latitude><Longitude>0.2</Longitude>"
                           "<Altitude>0</Altitude></Point3D>\n"                                            // 14
                           "    <Point3D><Latitude>0.1</Latitude><Longitude>0.1</Longitude>"
                           "<Altitude>90</Altitude></Point3D>\n"                                           // 15
                           "    <Point3D><Latitude>0.1</Latitude><Longitude>0.2</Longitude>"
                           "<Altitude>90</Altitude></Point3D>\n"                                           // 16
                           "    <Point3D><Latitude>0.2</Latitude><Longitude>0.2</Longitude>"
                           "<Altitude>90</Altitude></Point3D>\n"                                           // 17
                           "   </ZoneBounds></ZoneEntry>\n"                                                // 18
                           " </Zones>\n"                                                                   // 19
                           " <Filters><Filter><Name>Harbour</Name><State>false</State></Filter></Filters>\n"  // 20
                           " <Whitelists>\n"                                                               // 21
                           "  <WhitelistEntry Type=\"PlatformList\"><ZoneName>Harbour</ZoneName>"
                           "<IsCaseSensitive>false</IsCaseSensitive>\n"                                    // 22
                           "   <PlatformName>Pilot</PlatformName>\n"                                       // 23
                           "  </WhitelistEntry>\n"                                                         // 24
                           "  <WhitelistEntry Type=\"CategoryList\"><ZoneName>Bay</ZoneName>"
                           "<CategoryText> ;^Z.*;False</CategoryText></WhitelistEntry>\n"                  // 25
                           " </Whitelists>\n"                                                              // 26
                           " <Alerts>\n"                                                                   // 27
                           "  <AlertEntry><ZoneName>Harbour</ZoneName><EffectsList>Alarm Sound</EffectsList>"
                           "</AlertEntry>\n"                                                               // 28
                           " </Alerts>\n"                                                                  // 29
                           "</GeoAlertPluginConfiguration>\n";                                             // 30
  const auto with = [&](const std::string& what, const std::string& replacement) {
    std::string text = file;
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), replacement);
  };
  std::string declaredEntity = with("Pilot</PlatformName>", "Pilot&boat;</PlatformName>");
  declaredEntity.insert(declaredEntity.find("<GeoAlertPluginConfiguration>"),
                        "<!DOCTYPE GeoAlertPluginConfiguration [<!ENTITY boat \" boat\">]>");
  const struct
  {
    const char* name;
    std::string text;
    const char* said;
  } cases[] = {
      {"a person's note in a zone", with("<Name>Harbour</Name>", "<Name>Harbour</Name><Description>person note</Description>"),
       "Ignoring unknown element <Description> in <ZoneEntry> at line 6\n"},
      {"an attribute of a zone", with("<ZoneEntry Type=\"Circle\">", "<ZoneEntry Type=\"Circle\" Note=\"mine\">"),
       "Ignoring unknown attribute Note of <ZoneEntry> at line 5\n"},
      {"text in a zone", with("<InRegion>", "inside only<InRegion>"), "Ignoring text in <ZoneEntry> at line 5\n"},
      {"two names of a zone", with("<Name>Harbour</Name>", "<Name>Old</Name><Name>Harbour</Name>"),
       "Ignoring <Name> at line 6: a later one in <ZoneEntry> is read\n"},
      {"an element in a value", with("<Name>Harbour</Name>", "<Name>Harbour<b>!</b></Name>"),
       "Ignoring unknown element <b> in <Name> at line 6\n"},
      {"an attribute of a value", with("<InRegion>", "<InRegion unit=\"flag\">"),
       "Ignoring unknown attribute unit of <InRegion> at line 7\n"},
      {"a flag that is neither true nor false", with("<InRegion>false", "<InRegion>no"),
       "<InRegion> \"no\" in <ZoneEntry> at line 7 is neither true nor false: read as false\n"},
      {"an altitude of a circle", with("<Radius>500", "<Altitude>9</Altitude><Radius>500"),
       "Ignoring unknown element <Altitude> in <ZoneBounds> at line 8\n"},
      {"a corner of a circle", with("<Radius>500", "<Point2D/><Radius>500"),
       "Ignoring unknown block for circle: Point2D at line 8\n"},
      {"a note in a corner", with("<Altitude>90</Altitude></Point3D>", "<Altitude>90</Altitude><Note>top</Note></Point3D>"),
       "Ignoring unknown element <Note> in <Point3D> at line 15\n"},
      {"an attribute of a corner", with("<Point3D>", "<Point3D id=\"1\">"),
       "Ignoring unknown attribute id of <Point3D> at line 12\n"},
      {"two latitudes of a corner", with("<Point3D>", "<Point3D><Latitude>0.3</Latitude>"),
       "Ignoring <Latitude> at line 12: a later one in <Point3D> is read\n"},
      {"two altitudes of a volume", with("<Altitude>0</Altitude>\n", "<Altitude>5</Altitude><Altitude>0</Altitude>\n"),
       "Ignoring <Altitude> at line 11: a later one in <ZoneBounds> is read\n"},
      {"text in bounds", with("<Altitude>0</Altitude>\n", "<Altitude>0</Altitude>metres\n"),
       "Ignoring text in <ZoneBounds> at line 11\n"},
      {"another kind of zone entry", with(" </Zones>", "<Zone/>\n </Zones>"),
       "Ignoring unknown zone entry: Zone at line 19\n"},
      {"a switch of no zone", with("</Filters>", "<Filter><Name>Nowhere</Name><State>false</State></Filter></Filters>"),
       "Filter entry at line 20 references an undefined zone \"Nowhere\"\n"},
      {"a switch of nothing", with("</Filters>", "<Filter/></Filters>"),
       "Filter entry at line 20 is missing a zone definition\n"},
      {"another kind of switch", with("</Filters>", "<Switch/></Filters>"),
       "Ignoring unknown filter entry: Switch at line 20\n"},
      {"a note in a switch", with("<State>false</State>", "<State>false</State><Why>x</Why>"),
       "Ignoring unknown element <Why> in <Filter> at line 20\n"},
      {"a note in a whitelist", with("<IsCaseSensitive>false</IsCaseSensitive>", "<Owner>me</Owner>"),
       "Ignoring unknown element <Owner> in <WhitelistEntry> at line 22\n"},
      {"an attribute of a whitelist", with("\"PlatformList\">", "\"PlatformList\" Since=\"2024\">"),
       "Ignoring unknown attribute Since of <WhitelistEntry> at line 22\n"},
      {"an attribute of a platform name", with("<PlatformName>Pilot", "<PlatformName Alias=\"P\">Pilot"),
       "Ignoring unknown attribute Alias of <PlatformName> at line 23\n"},
      {"an element in a platform name", with("Pilot</PlatformName>", "Pilot<Boat/></PlatformName>"),
       "Ignoring unknown element <Boat> in <PlatformName> at line 23\n"},
      {"platform names in a category list", with("</CategoryText>", "</CategoryText><PlatformName>Tug</PlatformName>"),
       "Ignoring <PlatformName> in a category list at line 25\n"},
      {"a note in an alert", with("</EffectsList>", "</EffectsList><Sound>loud</Sound>"),
       "Ignoring unknown element <Sound> in <AlertEntry> at line 28\n"},
      {"an unknown effect", with("Alarm Sound</EffectsList>", "Alarm Sound,Siren</EffectsList>"),
       "Alert entry at line 28 names an unknown effect \"Siren\"\n"},
      {"an attribute of the root", with("<GeoAlertPluginConfiguration>", "<GeoAlertPluginConfiguration by=\"me\">"),
       "Ignoring unknown attribute by of <GeoAlertPluginConfiguration> at line 2\n"},
      {"an element in the version", with("<Version>1.0</Version>", "<Version>1.0<Minor/></Version>"),
       "Ignoring unknown element <Minor> in <Version> at line 3\n"},
      {"text in a block", with(" </Alerts>", "  more alerts later\n </Alerts>"), "Ignoring text in <Alerts> at line 27\n"},
      // A comment in a block has no place a save keeps for it.
      {"a comment in a zone", with("<Name>Harbour</Name>", "<Name>Harbour</Name><!-- the old pier -->"),
       "Ignoring a comment in <ZoneEntry> at line 6: a save keeps the comments outside the blocks alone\n"},
      {"a comment between zones", with("  <ZoneEntry Type=\"Volume\">", "  <!-- next -->\n  <ZoneEntry Type=\"Volume\">"),
       "Ignoring a comment in <Zones> at line 10: a save keeps the comments outside the blocks alone\n"},
      {"a zone commented out", with(" </Zones>", "  <!--<ZoneEntry Type=\"Circle\"><Name>Old</Name></ZoneEntry>-->\n </Zones>"),
       "Ignoring a comment in <Zones> at line 19: a save keeps the comments outside the blocks alone\n"},
      {"a comment in a value", with("<Name>Harbour</Name>", "<Name>Harb<!-- sic -->our</Name>"),
       "Ignoring a comment in <Name> at line 6: a save keeps the comments outside the blocks alone\n"},
      {"a comment in a corner", with("<Altitude>90</Altitude></Point3D>", "<Altitude>90</Altitude><!--top--></Point3D>"),
       "Ignoring a comment in <Point3D> at line 15: a save keeps the comments outside the blocks alone\n"},
      {"a comment among platform names", with("   <PlatformName>Pilot", "   <!-- pilots -->\n   <PlatformName>Pilot"),
       "Ignoring a comment in <WhitelistEntry> at line 23: a save keeps the comments outside the blocks alone\n"},
      {"a comment in a switch", with("<State>false</State>", "<State>false</State><!-- for now -->"),
       "Ignoring a comment in <Filter> at line 20: a save keeps the comments outside the blocks alone\n"},
      {"a comment in an alert", with("</EffectsList>", "</EffectsList><!-- loud -->"),
       "Ignoring a comment in <AlertEntry> at line 28: a save keeps the comments outside the blocks alone\n"},
      // Nor other markup, wherever it stands.
      {"a processing instruction in a zone", with("<Name>Harbour</Name>", "<Name>Harbour</Name><?editor fold?>"),
       "Ignoring the processing instruction <?editor?> in <ZoneEntry> at line 6: a save does not keep it\n"},
      {"a processing instruction before the root",
       with("<GeoAlertPluginConfiguration>", "<?xml-stylesheet href=\"zones.xsl\"?><GeoAlertPluginConfiguration>"),
       "Ignoring the processing instruction <?xml-stylesheet?> at line 2: a save does not keep it\n"},
      {"a document type", with("<GeoAlertPluginConfiguration>", "<!DOCTYPE GeoAlertPluginConfiguration><GeoAlertPluginConfiguration>"),
       "Ignoring the document type declaration at line 2: a save does not keep it\n"},
      {"an entity the document type declares, which is not read",
       declaredEntity,
       "Ignoring the document type declaration at line 2: a save does not keep it\n"
       "Ignoring the entity reference &boat; in <PlatformName> at line 23: a save does not keep it\n"},
  };
  const std::string path = dir_.file("case.alert");
  // The unchanged sample comes first: the silence checked here is what makes each message below
  // the result of the one change made.
  zwTest::writeFile(path, file);
  ASSERT_EQ(facade_->loadSettings(path), 0);
  ASSERT_EQ(facade_->loadDiagnostics(), "");
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A zone left from the case before could clash with a changed one of its name and add a line
    // to diagnostics that are compared whole.
    zoneService().clearFilters();
    zwTest::writeFile(path, c.text);
    korvStandin::StderrCapture errors;
    ASSERT_EQ(facade_->loadSettings(path), 0);
    EXPECT_EQ(facade_->loadDiagnostics(), c.said);
    EXPECT_NE(zoneService().geoFilter("Harbour"), nullptr) << "the rest is read";
    EXPECT_NE(zoneService().geoFilter("Bay"), nullptr) << "the rest is read";
    // Even the cases that alter a whitelist entry lose just the part passed over, never the entry.
    EXPECT_EQ(whitelists().size(), 2u);
  }

  // Of many platform names, each with something passed over, the first hundred are
  // told and the others counted.
  std::string names;
  // Each of the 150 names has an attribute that is not known, so 150 messages of one kind are due.
  for (int i = 0; i < 150; ++i)
    names += "<PlatformName Alias=\"x\">Boat " + std::to_string(i) + "</PlatformName>";
  zoneService().clearFilters();
  zwTest::writeFile(path, with("<PlatformName>Pilot</PlatformName>", names));
  korvStandin::StderrCapture errors;
  ASSERT_EQ(facade_->loadSettings(path), 0);
  const std::string said = facade_->loadDiagnostics();
  // A hundred messages and one line for the other 50 make 101 line ends.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 101) << said;
  EXPECT_NE(said.find(korvCore::RepeatLimiter::moreText(50)), std::string::npos) << said;

  // Of many comments in the blocks, likewise.
  std::string comments;
  // 130 comments give a hundred messages and one line for the other 30, again 101.
  for (int i = 0; i < 130; ++i)
    comments += "<!-- " + std::to_string(i) + " -->";
  zoneService().clearFilters();
  zwTest::writeFile(path, with("<Name>Harbour</Name>", "<Name>Harbour</Name>" + comments));
  ASSERT_EQ(facade_->loadSettings(path), 0);
  const std::string toldOfComments = facade_->loadDiagnostics();
  EXPECT_EQ(std::count(toldOfComments.begin(), toldOfComments.end(), '\n'), 101) << toldOfComments;
  EXPECT_NE(toldOfComments.find(korvCore::RepeatLimiter::moreText(30)), std::string::npos) << toldOfComments;
}

// A person's comments outside the blocks (before and after the root, between its
// blocks, at its end) are saved as they were written, each before the block it stood
// before (a block not written leaves them before the next one); the text saved loads
// whole and is saved again as the same text.
TEST_F(SerializerTest, CommentsOutsideTheBlocksAreSavedWhereTheyStood)
{
  configure();
  const std::string plain = saved();
  // With Reef on no zone is switched off, and the writer leaves out the <Filters> block. This text
  // serves as the expected result for a comment that stood before that block.
  facade_->geoFilterEnableState()->setEnableState(reef_, true);
  const std::string noSwitches = saved();
  // Puts a text in front of the first occurrence of another, in a copy. It builds the files to
  // load and the results expected, so a case reads as "inserted here, saved there".
  const auto inserted = [](std::string text, const std::string& before, const std::string& what) {
    const std::size_t at = text.find(before);
    EXPECT_NE(at, std::string::npos) << before;
    return at == std::string::npos ? text : text.insert(at, what);
  };
  // The switches block read with Reef on: none is written.
  std::string switchedOn = plain;
  // Spans the line break and the three blanks of the writer's indentation. If the writer's layout
  // changes, find() gives npos and replace() throws, which ends the test here.
  const std::string reefOff = "<Name>Reef</Name>\n   <State>false</State>";
  switchedOn.replace(switchedOn.find(reefOff), reefOff.size(), "<Name>Reef</Name>\n   <State>true</State>");
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  const std::string example = "<!-- A Geo Alerts configuration: the zones (angles in radians, lengths in\n"
                              "     metres), the switched-off zones. -->\n";
  const struct
  {
    const char* name;
    std::string text;
    // What the save has to give. Comments come out on lines of their own, indented by one blank
    // inside the root and not at all outside it. A CR LF within a comment becomes LF, and the byte
    // E9 of a Latin-1 file becomes C3 A9, under the UTF-8 declaration that the writer puts on top.
    std::string saved;
  } cases[] = {
      {"before the root, of lines as the example's", inserted(plain, "<GeoAlert", example),
       inserted(plain, "<GeoAlert", example)},
      {"before the root, two and on the declaration's line",
       inserted(plain, "\n<GeoAlert", "<!--one--><!---->"), inserted(plain, "<GeoAlert", "<!--one-->\n<!---->\n")},
      {"before the version", inserted(plain, " <Version>", "<!-- written by hand -->"),
       inserted(plain, " <Version>", " <!-- written by hand -->\n")},
      {"between the blocks", inserted(inserted(plain, " <Zones>", " <!-- the zones -->\n"), " <Alerts>", "<!--x-->\n"),
       inserted(inserted(plain, " <Zones>", " <!-- the zones -->\n"), " <Alerts>", " <!--x-->\n")},
      {"at the root's end and after the root",
       inserted(plain, "</GeoAlertPluginConfiguration>", "  <!-- end -->\n") + "<!-- after -->\n",
       inserted(plain, "</GeoAlertPluginConfiguration>", " <!-- end -->\n") + "<!-- after -->\n"},
      {"before a block not written", inserted(switchedOn, " <Filters>", " <!-- switches -->\n"),
       inserted(noSwitches, " <Whitelists>", " <!-- switches -->\n")},
      {"markup, dashes and lines in a comment", inserted(plain, " <Zones>", " <!-- <Zones> - a - b\r\n  & c -->\n"),
       inserted(plain, " <Zones>", " <!-- <Zones> - a - b\n  & c -->\n")},
      {"a comment of a file in Latin-1", latin1 + inserted(plain.substr(declaration.size()), "<GeoAlert", "<!-- caf\xE9 -->\n"),
       inserted(plain, "<GeoAlert", "<!-- caf\xC3\xA9 -->\n")},
  };
  const std::string path = dir_.file("comments.alert");
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    zwTest::writeFile(path, c.text);
    // The zones are held from configure() on and equal those in the files, so loading again and
    // again brings no diagnostics. The file's own switch for Reef is applied each time, so the
    // case with Reef on does not affect those after it.
    ASSERT_EQ(facade_->loadSettings(path), 0);
    EXPECT_EQ(facade_->loadDiagnostics(), "");
    const std::string first = saved();
    EXPECT_EQ(first, c.saved);
    // Loads what was just written, not the case's own file: by now the comments are where the
    // writer puts them, so this second save has to repeat the first.
    ASSERT_EQ(facade_->loadSettings(dir_.file("saved.alert")), 0);
    EXPECT_EQ(facade_->loadDiagnostics(), "");
    EXPECT_EQ(saved(), first) << "saved again, the same text";
  }
  // A configuration loaded brings its own comments: those of the one before are not
  // written with it.
  ASSERT_EQ(facade_->loadSettings(dir_.file("saved.alert")), 0);
  // The file loaded just before has a comment in it. This one has none, so a comment in the text
  // saved next would be a leftover.
  zwTest::writeFile(path, plain);
  ASSERT_EQ(facade_->loadSettings(path), 0);
  EXPECT_EQ(saved(), plain);
}

// The zones' keyword text keeps its comment lines through its own save: each before its
// zone, the writer's header once; the same text loaded again adds none. A configuration
// would not hold them: that is told apart (a load that writes the zones as XML at close
// keeps the file).
TEST_F(SerializerTest, TheKeywordTextKeepsItsCommentLinesThroughItsOwnSave)
{
  // A closing comment is added behind the last zone, where no zone follows that it could be kept
  // with.
  const std::string text = zwTest::readFile(example("zones.prefs")) + "\n# end of the zones\n";
  const std::string path = dir_.file("zones.prefs");
  zwTest::writeFile(path, text);
  // The second load finds equal zones held and the comments already known; the counts below show
  // that neither is doubled.
  for (int load = 0; load < 2; ++load)
  {
    ASSERT_EQ(facade_->loadSettings(path), 0);
    EXPECT_EQ(facade_->loadDiagnostics(), "");
  }
  // Asked for separately, because the load itself reports nothing: the comments are lost only if
  // the zones are later written as XML.
  const std::string told = facade_->keptOnlyByKeywordText();
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 10) << told;
  EXPECT_EQ(told.substr(told.find("Line 9:")), "Line 9: Ignoring the comment \"# A keep-out circle of 9260 m (5 nm) about "
                                               "36.85 N 75.98 W\": a configuration (XML) holds no comment of zone keyword "
                                               "text\nLine 17: Ignoring the comment \"# A keep-in polygon: 36.8-36.9 N, "
                                               "75.9-76.05 W (corners in order)\": a configuration (XML) holds no comment "
                                               "of zone keyword text\nLine 28: Ignoring the comment \"# end of the "
                                               "zones\": a configuration (XML) holds no comment of zone keyword text\n");
  const std::string saved = dir_.file("saved.prefs");
  // The text by which the writer's own header is recognised; it is used below to find the header
  // and to count it.
  const std::string mark = UTILS::GeoFilterSerializer::headerMark();
  ASSERT_EQ(facade_->saveTavenSettings(saved), 0);
  const std::string first = zwTest::readFile(saved);
  // The comment lines up to the first blank line, with the line break of the last of them.
  const std::string introduction = text.substr(0, text.find("\n\n") + 1);
  const std::string harbour = "# A keep-out circle of 9260 m (5 nm) about 36.85 N 75.98 W\nGeoFilter 0 \"Harbour\"";
  const std::string anchorage = "# A keep-in polygon: 36.8-36.9 N, 75.9-76.05 W (corners in order)\nGeoFilter 1 "
                                "\"Anchorage\"";
  // First and last occurrence at the same place means that the header stands there once. A header
  // taken for a person's comment would be written again behind a new one.
  EXPECT_EQ(first.find(mark), first.rfind(mark)) << "the header once";
  // Finds the "# " line that closes the header and steps over its three characters, to the first
  // byte after it.
  const std::size_t after = first.find("# \n", first.find(mark)) + 3;
  // The introduction and the comment of Harbour follow each other directly, and the zone comes
  // right after: a comment is kept with the zone it stood before.
  EXPECT_EQ(first.substr(after, introduction.size() + harbour.size()), introduction + harbour) << first;
  EXPECT_NE(first.find("\n\n" + anchorage), std::string::npos) << first;
  // Everything from the last bounds line to the end of the text: the added comment stays last,
  // with a blank line on either side.
  EXPECT_EQ(first.substr(first.rfind("GeoFilterBounds")), "GeoFilterBounds 1 0.64228116 -1.3273229 0\n\n"
                                                          "# end of the zones\n\n");
  // Read back, the same text.
  zoneService().clearFilters();
  // Now the file is one that the writer made, header included. Saving it over itself must change
  // nothing, so the text does not grow from one save to the next.
  ASSERT_EQ(facade_->loadSettings(saved), 0);
  EXPECT_EQ(facade_->loadDiagnostics(), "");
  ASSERT_EQ(facade_->saveTavenSettings(saved), 0);
  EXPECT_EQ(zwTest::readFile(saved), first);
  // An XML load tells nothing of the kind.
  ASSERT_EQ(facade_->loadSettings(example("harbour.alert")), 0);
  // The keyword load had left ten lines here. After an XML load the answer is empty, so it speaks
  // of the last file loaded.
  EXPECT_EQ(facade_->keptOnlyByKeywordText(), "");
}

// A zone's bounds are told in the file's order: blocks the zone does not take, then the
// first value that is not one its element takes, each with its line.
TEST_F(SerializerTest, BoundsAreToldInTheFilesOrder)
{
  const std::string file =
      "<?xml version=\"1.0\"?>\n<GeoAlertPluginConfiguration>\n<Version>1.0</Version>\n<Zones>\n"
      "<ZoneEntry Type=\"Polygon\"><Name>Bay</Name><ZoneBounds>\n"
      "<Point2D><Latitude>0.1</Latitude><Longitude>0.1</Longitude></Point2D>\n"
      "<Point3D><Latitude>0.1</Latitude><Longitude>0.1</Longitude><Altitude>5</Altitude></Point3D>\n"
      "<Extra/>\n"
      "<Point2D><Altitude>x</Altitude><Longitude>0.2</Longitude><Latitude>0.1</Latitude></Point2D>\n"
      "<Point2D><Latitude>0.2</Latitude><Longitude>7</Longitude></Point2D>\n"
      "<Other/>\n"
      "</ZoneBounds></ZoneEntry>\n"
      "<ZoneEntry Type=\"Volume\"><Name>Stack</Name><ZoneBounds>\n"
      "<Point2D><Latitude>0.1</Latitude></Point2D>\n"
      "<Point3D><Latitude>0.1</Latitude><Longitude>0.1</Longitude><Altitude>ten</Altitude></Point3D>\n"
      "</ZoneBounds></ZoneEntry>\n"
      "</Zones>\n</GeoAlertPluginConfiguration>\n";
  zwTest::writeFile(dir_.file("bounds.alert"), file);
  korvStandin::StderrCapture errors;
  ASSERT_EQ(facade_->loadSettings(dir_.file("bounds.alert")), 0);
  EXPECT_EQ(facade_->loadDiagnostics(),
            "Ignoring unknown block for polygon: Point3D at line 7\n"
            "Ignoring unknown block for polygon: Extra at line 8\n"
            "Ignoring unknown element <Altitude> in <Point2D> at line 9\n"
            "Zone \"Bay\": <Longitude> 7 is not between -2 pi and 2 pi (radians) (line 10); the zone is ignored\n"
            "Ignoring unknown block for polygon: Other at line 11\n"
            "Ignoring unknown block for volume: Point2D at line 14\n"
            "Zone \"Stack\": <Altitude> \"ten\" is not a number (line 15); the zone is ignored\n");
  // One impossible value is enough to lose the zone, whereas the unknown blocks by themselves
  // would just have been passed over.
  EXPECT_EQ(zoneService().geoFilter("Bay"), nullptr);
  EXPECT_EQ(zoneService().geoFilter("Stack"), nullptr);
}
}
