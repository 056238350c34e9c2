// Scenario files of the stand-in host: its own JSON dump loaded through the data
// services (417), the host events of a loaded and of a deleted scenario (2 and 3) and
// of removed entities (4), and the files it refuses.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "geofilter/GeoFilterClasses.h"
#include "core/String.h"
#include "standin/host/Host.h"
#include "standin/host/RequestJournal.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/ScenarioLoad.h"
#include "standin/host/data/ScenarioReport.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/geofilter/GeoFilterFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using korvStandin::EntityKind;
using korvStandin::Scenario;

// Gives each test a directory of its own and a listener that records what a plug-in would hear
// from the host. The tests build a scenario, turn it into text, load that text back and compare
// the recorded events with the model. The entries of events and platformsWhenHeard with the same
// index belong to one event, so a test that clears one has to clear the other when it compares
// both.
class ScenarioFiles : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    // mkdtemp replaces the six X in the buffer it is given, so the template has to be a writable
    // string, and dir is copied from it only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-scenario-load-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // The lambda holds the fixture's this pointer, so the host must not raise an event once the
    // fixture is gone.
    host().addEventListener([this](int event, void* data) {
      events.push_back(event);
      // For event 4 the data is a pointer to the 64-bit id of the removed entity. The id is copied
      // out during the call and the pointer is not kept. A null pointer leaves the event recorded
      // without an id.
      if (event == 4 && data != nullptr)
        removedIds.push_back(*static_cast<const std::uint64_t*>(data));
      // Counting while the event is being told shows on which side of the change it came: 2 on
      // event 3 means the platforms were still there, and 2 on event 2 means the new ones had
      // already arrived.
      platformsWhenHeard.push_back(scenario().count(EntityKind::Platform));
    });
  }
  void TearDown() override
  {
    // With the error_code overload, a directory that cannot be removed does not throw out of
    // TearDown, so the base class is still torn down.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    HostFixture::TearDown();
  }
  // The model is fetched through the host on each call, so a test sees the host's own scenario and
  // not one of the separate Scenario objects that some tests make.
  Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  std::string write(const std::string& name, const std::string& text)
  {
    const std::string path = dir + "/" + name;
    // The stream is a temporary that is closed at the end of this statement, so the text is on
    // disk before the path is returned. Binary mode keeps the bytes as given, and an existing file
    // of that name is replaced. A failed write is not reported here and shows only when the file
    // is loaded.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // A scenario of two platforms, a beam on the second and generic data, dumped.
  std::string dumpOfAScenario()
  {
    // The scenario is built in the host through the plug-in calls and stays there after the
    // return. A test that wants only the text has to delete it, while others use it as the
    // scenario that a load replaces or must leave alone.
    PIData::initializeScenario("first", 0, PIData::PI_UNICAST, false);
    PIData::setReferenceYear(2020);
    PIData::setClassification("SECRET");
    scenario().clock().setBegin(0.0);
    scenario().clock().setEnd(7200.0);
    PIData::PIPlatformHeader header;
    header.name = "SHIP1";
    const unsigned long ship = PIData::createPlatform(&header, nullptr);
    // The same header serves both platforms with only its name changed. The colon and the space in
    // this name have to survive the file, which the load test checks.
    header.name = "BANDIT1: fighter";
    const unsigned long bandit = PIData::createPlatform(&header, nullptr);
    for (double t : {0.0, 7200.0})
    {
      PIData::PIPlatformPoint p;
      p.frame.coordSystem = PIData::PI_COORDSYS_LLA;
      // The second coordinate runs from 0 at time 0 to 7200 / 720000 = 0.01 at time 7200. Halfway,
      // at 3600, interpolation must give 0.005, the value the load test expects.
      p.position = {0.01, t / 720000.0, 5.0};
      p.time = t;
      PIData::addDataPoint(ship, &p);
      PIData::addDataPoint(bandit, &p);
    }
    PIData::PIBeamHeader beam;
    beam.name = "BANDIT1_RDR-A-12";
    PIData::PIBeamPoint point;
    point.azimuth = point.elevation = 0.0;
    point.length = 92600.0;
    point.time = 3000.0;
    const unsigned long beamId = PIData::createBeam(bandit, &beam, &point, true);
    PIData::PIGenericDataPoint gd;
    gd.time = 3000.0;
    gd.expireTime = -1.0;
    gd.tag = "RDR-A-12";
    gd.data = "On";
    PIData::createGenericData(bandit, &gd);
    // This is EXPECT and not ASSERT because a fatal gtest assertion returns without a value, which
    // does not compile in a function returning a string.
    EXPECT_NE(beamId, 0u);
    // What the plug-ins heard while it was built is not what the tests look at.
    events.clear();
    platformsWhenHeard.clear();
    return korvStandin::dumpScenarioJson(scenario());
  }

  // A scenario holding something of every part the file has, built on the model:
  // every kind of entity with the details of its kind, links between them (hosts,
  // a beam's target, target attributes), category and generic data, a data table
  // with cells of several types, the clock and the properties. It is as a file read
  // into a fresh scenario leaves it: initialised from `file`, not live, its clock
  // stopped in step mode.
  static void fillEveryPart(Scenario& s, const std::string& file)
  {
    using namespace korvStandin;
    // The path must be the one the dump is later read from. Loading sets the source and the file
    // name to that path, so another path here would make the second dump differ from the first.
    s.initialize(korvStandin::ScenarioSource{file, 0, 0, false});
    s.setFileName(file);
    s.setReferenceYear(2020);
    s.setDescription("every part");
    s.setClassification("UNCLASSIFIED");
    s.setClassificationColor(0xff00ff00u);
    s.setOrigin({0.1, -0.2, 15.5});
    s.setWindSpeed(7.25);
    s.setWindDirection(1.5);
    s.setTangentPlane({10.0, -20.0, 0.5});
    s.addLoadedDataFile("/data/tracks.asi");
    ScenarioClock& c = s.clock();
    c.setBegin(0.0);
    c.setEnd(7200.0);
    c.setTime(3600.5);
    c.setStep(0.5);
    c.setTalo(12.0);
    c.setUserControlsDisabled(true);
    c.setTimeFormat(3);

    PlatformData ship;
    ship.header.name = "SHIP1";
    ship.header.iconName = "ship.png";
    ship.header.originalId = 101;
    for (double t : {0.0, 60.0, 120.0})
    {
      PIData::PIPlatformPoint p;
      p.time = t;
      p.frame.coordSystem = PIData::PI_COORDSYS_LLA;
      // The first coordinate takes the values 0, 0.01 and 0.02 at times 0, 60 and 120. Decimals
      // such as 0.01 have no exact binary form, so equal dumps also require numbers to be written
      // with enough digits to read back unchanged.
      p.position = {0.01 * t / 60.0, 0.02, 5.0};
      p.orientation = {0.25, 0.0, -0.125};
      p.velocity = {3.0, 4.0, 0.0};
      ship.points.add(p);
    }
    const EntityId shipId = s.create(0, ship);
    PlatformData bandit;
    bandit.header.name = "BANDIT1";
    // Created before the beam, whose header needs this id as its target. It gets no points, so an
    // entity with an empty point list goes through the file too.
    const EntityId banditId = s.create(0, bandit);
    BeamData beam;
    beam.header.name = "RADAR";
    beam.header.azimuthOffset = 0.1;
    beam.header.elevationOffset = 0.2;
    beam.header.horizontalBeamWidth = 0.05;
    beam.header.verticalBeamWidth = 0.06;
    beam.header.targetPlatform = banditId;
    beam.header.type = 1;
    beam.header.missileOffset = true;
    beam.header.originalId = 7;
    beam.points.add(PIData::PIBeamPoint{30.0, 1.0, 0.5, 9000.0});
    // A host is created before what stands on it, here ship, then beam, then gate. The loader asks
    // for the same order: it refuses a beam whose host is not an entity before it in the file.
    const EntityId beamId = s.create(shipId, beam);
    GateData gate;
    gate.header.name = "GATE";
    gate.header.type = 2;
    gate.points.add(PIData::PIGatePoint{40.0, 0.1, 0.2, 0.3, 0.4, 100.0, 900.0, 500.0});
    s.create(beamId, gate);
    LaserData laser;
    laser.header.name = "LASER";
    laser.header.type = true;
    laser.originalId = 55;
    laser.points.add(PIData::PILaserPoint{0.5, 0.25, 0.0, 50.0});
    laser.widths.add({50.0, 3});
    laser.maxRanges.add({50.0, 2500.0});
    laser.offsets.add(PIData::PILaserOffset{1.0, 2.0, 3.0, 50.0});
    s.create(shipId, laser);
    LobData lob;
    lob.header.name = "LOB";
    lob.header.type = 3;
    lob.points.add(PIData::PILobPoint{70.0, 1.25, 0.0, 4000.0});
    lob.drawStyles.add(PIData::PILobDrawStyle{70.0, 0xff0000ffu, 0x00ff00ffu, 0xf0f0, 0x0f0f, 2});
    s.create(banditId, lob);
    ProjectorData projector;
    projector.header.name = "PROJECTOR";
    projector.points.add(PIData::PIProjectorPoint{80.0, 0.7});
    projector.onOff.add({80.0, true});
    projector.rasterFileName = "/data/image.png";
    projector.rasterId = 4;
    s.create(banditId, projector);
    CustomRenderingData custom;
    custom.header.name = "CUSTOM";
    custom.header.renderer = "lines";
    s.create(beamId, custom);

    // The reference is taken after the last create() call, so no entity is added while it is held.
    Entity& e = *s.entity(shipId);
    e.setAlias("flagship");
    e.setOffset({1.0, 2.0, 3.0});
    e.setCommitted();
    e.attributes().statuses.add({0.0, 1});
    e.attributes().colors.add({10.0, 0xffff00ffu});
    // The value is an entity id and not a plain number. When the file is loaded into a host that
    // has already given out ids, it has to be translated to the platform's new id, as the
    // round-trip test checks.
    e.attributes().targets.add({20.0, banditId});
    e.attributes().interpolate = false;
    e.attributes().orientationOffset = {0.1, 0.2, 0.3};
    e.attributes().scale = {2.0, 2.0, 1.0};
    e.attributes().historyPoints = 50;
    e.attributes().historySeconds = 60.0;
    e.setAzimuthOffset(0.05);
    s.entity(beamId)->setInitialStatus(1);
    // One category gets two values at different times. The later one, "Neutral", must be found
    // after loading too, so the index of values has to cover the whole history and not just its
    // first entry.
    s.addCategoryData(shipId, {0.0, "Side", "Blue"});
    s.addCategoryData(shipId, {60.0, "Side", "Neutral"});
    // Holder 0 is no entity's id, so this item belongs to none of them, while the next one belongs
    // to a platform. The file has to carry both kinds.
    s.addGenericData(0, {0.0, -1.0, "exercise", "EX1"});
    s.addGenericData(banditId, {30.0, 600.0, "RDR-A", "On"});

    std::string error;
    // Each column is a name, a storage type and a unit. The types differ so that the cells below
    // cover small and large integers, a floating-point number and text.
    const TableId table = s.tables().addTable(
        shipId, "Readings",
        {{"count", 6, 0}, {"ratio", 10, 3}, {"note", 11, 0}, {"flag", 1, 0}, {"big", 7, 0}, {"offset", 8, 0}}, error);
    ASSERT_NE(table, 0) << error;
    // A row need not fill every column: this one has cells for columns 0 to 2 and the next for 3
    // to 5, so cells must be stored with their column index. The quotes inside the text must come
    // through JSON escaping unchanged.
    ASSERT_TRUE(s.tables().addRow(
        table, {5.0, {{0, TableValue(-3)}, {1, TableValue(0.125)}, {2, TableValue(std::string("a \"b\""))}}}, error))
        << error;
    // These cells sit at the edges of their types. 255 is the largest unsigned char, and
    // 18446744073709551615 is 2^64 - 1, which neither a signed 64-bit integer nor a double holds
    // exactly. The negative one is -(2^63 - 1), one above the lowest long, since the lowest cannot
    // be written as a single literal.
    ASSERT_TRUE(s.tables().addRow(table,
                                  {6.0,
                                   {{3, TableValue(static_cast<unsigned char>(255))},
                                    {4, TableValue(18446744073709551615ul)},
                                    {5, TableValue(-9223372036854775807l)}}},
                                  error))
        << error;
  }

  // Set from mkdtemp's result and without a trailing slash, so a "/" has to be put before a file
  // name.
  std::string dir;
  std::vector<int> events;
  std::vector<std::size_t> platformsWhenHeard;
  // Grows only on event 4. dumpOfAScenario() does not clear it, unlike the other two lists.
  std::vector<std::uint64_t> removedIds;
};
}

// Follows one scenario from the host to a file and back, then loads the file again over itself.
// Events accumulate in the list through the whole test, so each check spells out the full sequence
// so far.
TEST_F(ScenarioFiles, ADumpLoadsBackAndThePlugInsHearOfIt)
{
  const std::string path = write("scenario.json", dumpOfAScenario());
  PIData::deleteScenario();
  EXPECT_EQ(events, std::vector<int>{3});
  EXPECT_EQ(platformsWhenHeard, std::vector<std::size_t>{2});  // heard before the deletion
  EXPECT_FALSE(PIData::isScenarioInitialized());
  EXPECT_EQ(scenario().count(), 0u);

  EXPECT_EQ(PIData::loadDataFile(path), 0);
  EXPECT_EQ(events, (std::vector<int>{3, 2}));
  EXPECT_EQ(platformsWhenHeard.back(), 2u);
  EXPECT_TRUE(PIData::isScenarioInitialized());
  EXPECT_EQ(PIData::getScenarioFileName(), path);
  EXPECT_EQ(PIData::getReferenceYear(), 2020);
  EXPECT_EQ(PIData::getClassification(), "SECRET");
  EXPECT_EQ(scenario().clock().end(), 7200.0);
  std::vector<unsigned long> platforms;
  PIData::getPlatformList(&platforms);
  ASSERT_EQ(platforms.size(), 2u);
  PIData::PIPlatformHeader header;
  // These calls return zero on success, hence ASSERT_FALSE on the result. The index relies on the
  // list keeping the order of creation through the file: the ship first, then the bandit.
  ASSERT_FALSE(PIData::getHeader(platforms[1], &header));
  EXPECT_EQ(header.name, "BANDIT1: fighter");
  EXPECT_EQ(PIData::getEarliestTime(platforms[1]), 0.0);
  EXPECT_EQ(PIData::getLatestTime(platforms[1]), 7200.0);
  PIData::PIPlatformPoint p;
  PIData::PICoordReferenceFrame lla;
  lla.coordSystem = PIData::PI_COORDSYS_LLA;
  ASSERT_FALSE(PIData::getDataPoint(platforms[0], 3600.0, &p, PIData::PI_RETRIEVE_INTERPOLATE, lla));
  EXPECT_NEAR(p.position.y, 0.005, 1e-12);
  const unsigned long beam = PIData::findBeam("BANDIT1_RDR-A-12");
  ASSERT_NE(beam, 0u);
  // The host is compared with the id from the list read after loading, not with the id from when
  // the dump was made, because a load may number entities anew.
  EXPECT_EQ(PIData::getObjectHost(beam), platforms[1]);
  ASSERT_EQ(scenario().genericData(platforms[1]).size(), 1u);
  EXPECT_EQ(scenario().genericData(platforms[1])[0].data, "On");

  // Loading again replaces it: the plug-ins hear the old one go, then the new one.
  EXPECT_EQ(PIData::loadDataFile(path), 0);
  EXPECT_EQ(scenario().count(EntityKind::Platform), 2u);
  EXPECT_EQ(events, (std::vector<int>{3, 2, 3, 2}));
  // Every event is heard with two platforms present. Event 3 comes while the old scenario is still
  // whole and event 2 once the new one is complete, so a listener may read the model in both.
  EXPECT_EQ(platformsWhenHeard, (std::vector<std::size_t>{2, 2, 2, 2}));
}

// A text a plug-in hands the host need not be UTF-8 (a DIS marking, a zone read from
// an older file in Windows-1252), and JSON must be: every part of the dump writes such
// a text valid, each byte that starts no UTF-8 sequence read as Windows-1252, so that
// nothing is lost of the dump nor of the letters, while the model keeps the bytes.
TEST_F(ScenarioFiles, EveryPartOfTheDumpWritesATextThatIsNotUtf8AsWindows1252)
{
  // The literal is split because a hex escape takes all the hex digits that follow: "\xDC1" would
  // be read as one oversized character. The "d" and "e" in the next two texts are split off for
  // the same reason.
  const std::string marking = "CAF\xC9 \xDC" "1";          // CAFÉ Ü1
  const std::string zone = "Hafen S\xFC" "d";               // Hafen Süd
  const std::string shape = "Gr\xFC\xDF" "e caf\xE9";       // Größe café
  // Bytes 0x92, 0x80 and 0x96 lie in the range where Windows-1252 has printable signs and Latin-1
  // has control codes. 0x80 must become the euro sign, E2 82 AC in UTF-8, so a plain Latin-1
  // conversion would fail here.
  const std::string pier = "Pier\x92s \x80 5 \x96 Ost";    // Pier’s € 5 – Ost
  const std::string first = "\xE9t\xE9";                    // a name starting with such a byte
  const std::string markingUtf8 = "CAF\xC3\x89 \xC3\x9C" "1", zoneUtf8 = "Hafen S\xC3\xBC" "d",
                    shapeUtf8 = "Gr\xC3\xBC\xC3\x9F" "e caf\xC3\xA9",
                    pierUtf8 = "Pier\xE2\x80\x99s \xE2\x82\xAC 5 \xE2\x80\x93 Ost", firstUtf8 = "\xC3\xA9t\xC3\xA9";

  PIData::initializeScenario(shape, 0, PIData::PI_UNICAST, false);
  PIData::setClassification(pier);
  PIData::PIPlatformHeader header;
  header.name = marking;
  header.iconName = first;
  const unsigned long ship = PIData::createPlatform(&header, nullptr);
  ASSERT_NE(ship, 0u);
  // The journal of requests writes the texts by the same rule.
  std::string requests;
  // The scenario's name was handed over as raw bytes in initializeScenario, so finding its UTF-8
  // form among the entries shows that formatting converts the text.
  for (const korvStandin::JournalEntry& entry : journal().entries())
    requests += korvStandin::formatJournalEntry(entry) + "\n";
  EXPECT_NE(requests.find(shapeUtf8), std::string::npos) << requests;
  EXPECT_TRUE(korvCore::isValidUtf8(requests)) << requests;
  PIData::PIBeamHeader beam;
  beam.name = zone;
  PIData::PIBeamPoint point;
  point.time = 1.0;
  ASSERT_NE(PIData::createBeam(ship, &beam, &point, true), 0u);
  PIData::PIGenericDataPoint generic;
  generic.time = 1.0;
  generic.expireTime = -1.0;
  generic.tag = pier;
  generic.data = shape;
  PIData::createGenericData(ship, &generic);
  std::string error;
  korvStandin::TableStore& tables = scenario().tables();
  const korvStandin::TableId table = tables.addTable(ship, zone, {{shape, 11, 0}}, error);
  ASSERT_NE(table, 0) << error;
  korvStandin::TableRow row;
  row.cells.push_back({0, korvStandin::TableValue(marking)});
  ASSERT_TRUE(tables.addRow(table, row, error)) << error;

  auto& zones = host().family<korvStandin::GeoFilterFamily>()->service();
  UTILS::GeoFilter* circle = zones.createFilter(UTILS::GeoFilter::GEO_FILTER_CIRCLE);
  circle->setName(zone);
  ASSERT_EQ(zones.addFilter(circle), 0);
  UTILS::GeoFilter* other = zones.createFilter(UTILS::GeoFilter::GEO_FILTER_CIRCLE);
  other->setName(first);
  ASSERT_EQ(zones.addFilter(other), 0);

  korvStandin::DisplayFamily& display = *host().family<korvStandin::DisplayFamily>();
  display.screenTexts().add(pier);
  display.views().camera(zone);
  // Two views whose names read the same once made valid: both are written.
  ASSERT_TRUE(display.views().save("Caf\xE9", korvStandin::Camera()));
  ASSERT_TRUE(display.views().save("Caf\xC3\xA9", korvStandin::Camera()));
  // Indexing is enough to create the window's entry, so the name ends up as a key in the dump and
  // not only as a value.
  display.ui().hudWindows()[shape];
  display.files().media.push_back(first);

  const std::string path = dir + "/s.json";
  // The report covers the host's families, so it has the "geofilter" and "display" parts checked
  // below. dumpScenarioJson() is given only the scenario.
  ASSERT_TRUE(korvStandin::reportScenario(host(), path, error)) << error;
  // Read strictly: a byte that is not UTF-8 would be a parse error.
  std::ifstream in(path, std::ios::binary);
  // The raw text is kept beside the parsed form because the search for the replacement character
  // looks for its escaped spelling, which parsing would turn into a character.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  nlohmann::json dump;
  ASSERT_NO_THROW(dump = nlohmann::json::parse(text));
  EXPECT_EQ(text.find("\\ufffd"), std::string::npos) << "no letter is lost";
  EXPECT_EQ(dump["scenario"]["source"]["filenameOrServer"], shapeUtf8);
  EXPECT_EQ(dump["scenario"]["classification"], pierUtf8);
  ASSERT_EQ(dump["entities"].size(), 2u);
  EXPECT_EQ(dump["entities"][0]["name"], markingUtf8);
  EXPECT_EQ(dump["entities"][0]["header"]["name"], markingUtf8);
  EXPECT_EQ(dump["entities"][0]["header"]["iconName"], firstUtf8);
  EXPECT_EQ(dump["entities"][1]["name"], zoneUtf8);
  EXPECT_EQ(dump["genericData"][0]["items"][0]["tag"], pierUtf8);
  EXPECT_EQ(dump["genericData"][0]["items"][0]["data"], shapeUtf8);
  const nlohmann::json& t = dump["dataTables"]["tables"][0];
  EXPECT_EQ(t["name"], zoneUtf8);
  EXPECT_EQ(t["columns"][0]["name"], shapeUtf8);
  EXPECT_EQ(t["rows"][0]["cells"]["0"], markingUtf8);
  ASSERT_EQ(dump["geofilter"]["zones"].size(), 2u);
  EXPECT_EQ(dump["geofilter"]["zones"][0]["name"], zoneUtf8);
  EXPECT_EQ(dump["geofilter"]["zones"][1]["name"], firstUtf8);
  const nlohmann::json& d = dump["display"];
  EXPECT_EQ(d["screenTexts"][0]["text"], pierUtf8);
  EXPECT_TRUE(d["cameras"].contains(zoneUtf8)) << d["cameras"].dump();
  EXPECT_TRUE(d["views"].contains("Caf\xC3\xA9")) << d["views"].dump();
  // Byte E9 would normally be written as C3 A9, but that is already the key of the other view, and
  // two equal keys in a JSON object would lose one. The view whose name was not valid is therefore
  // written with the byte spelled out, as a backslash followed by xE9.
  EXPECT_TRUE(d["views"].contains("Caf\\xE9")) << d["views"].dump();
  EXPECT_TRUE(d["hudWindows"].contains(shapeUtf8)) << d["hudWindows"].dump();
  EXPECT_EQ(d["files"]["media"][0], firstUtf8);

  // The model keeps the bytes as they came; the dump read back names the platform
  // with its letters.
  EXPECT_EQ(scenario().entity(ship)->name(), marking);
  EXPECT_EQ(circle->getName(), zone);
  EXPECT_EQ(korvStandin::dumpScenarioJson(scenario()).find("\\ufffd"), std::string::npos);
  // Reading goes into a separate scenario, which leaves the host's model and its raw bytes alone.
  // The conversion goes one way: the platform is found by its UTF-8 name, and the original bytes
  // are not restored.
  Scenario read(clock());
  ASSERT_TRUE(korvStandin::loadScenarioFile(read, path, error)) << error;
  EXPECT_NE(read.findByName(EntityKind::Platform, markingUtf8), 0u);
}

// A family whose part of the dump cannot be made (it throws, or its text is no JSON)
// is named in its place and told; the other parts and the file are written.
// The journal is a line an entry: a text holding a line end, a tab or a quote is
// escaped in its quotes, so that it neither splits the entry nor ends its quotes.
TEST_F(ScenarioFiles, TheJournalKeepsEachEntryOnOneLineWhateverItsTexts)
{
  // Drops the entries made so far, so that the loop sees what the next call writes.
  journal().clear();
  PIData::initializeScenario("two\nlines\tand \"quotes\" \\ \x01 S\xFC" "d", 0, PIData::PI_UNICAST, false);
  std::string all;
  for (const korvStandin::JournalEntry& entry : journal().entries())
  {
    const std::string line = korvStandin::formatJournalEntry(entry);
    EXPECT_EQ(line.find_first_of("\n\t"), std::string::npos) << line;
    EXPECT_TRUE(korvCore::isValidUtf8(line)) << line;
    all += line + "\n";
  }
  // The line end and the tab become two characters each, the control byte is spelled \x01, and FC
  // becomes the UTF-8 letter. The backslash is doubled, since otherwise a text holding a backslash
  // and an "n" would look the same as an escaped line end.
  EXPECT_NE(all.find("\"two\\nlines\\tand \\\"quotes\\\" \\\\ \\x01 S\xC3\xBC" "d\""), std::string::npos)
      << "the name, escaped, in its quotes: " << all;
}

// Adds two families that fail in different ways and checks that the report still succeeds, parses
// as one JSON document and holds the parts of the other families.
TEST_F(ScenarioFiles, APartThatCannotBeMadeLeavesTheRestOfTheDumpWritten)
{
  // name() gives the key of the family's part in the report. The name is kept as a pointer and not
  // copied, so it has to outlive the host's use of the family, as the string literals passed below
  // do.
  class Failing : public korvStandin::ServiceFamily
  {
  public:
    Failing(const char* name, bool throws) : name_(name), throws_(throws) {}
    const char* name() const override { return name_; }
    void install(korvStandin::Host&) override {}
    std::string reportJson() const override
    {
      if (throws_)
        throw std::runtime_error("no part today");
      // An object cut off after its key. Placed in the file unchecked, it would make the whole
      // document unreadable, so the report has to test each part's text before using it.
      return "{\"cut\": ";
    }

  private:
    const char* name_;
    bool throws_;
  };
  host().addFamily(std::make_unique<Failing>("throwing", true));
  host().addFamily(std::make_unique<Failing>("cut", false));
  PIData::PIPlatformHeader header;
  header.name = "SHIP1";
  ASSERT_NE(PIData::createPlatform(&header, nullptr), 0u);
  const std::string path = dir + "/s.json";
  std::string error;
  ASSERT_TRUE(korvStandin::reportScenario(host(), path, error)) << error;
  std::ifstream in(path, std::ios::binary);
  nlohmann::json dump;
  ASSERT_NO_THROW(dump = nlohmann::json::parse(in));
  EXPECT_EQ(dump["entities"][0]["name"], "SHIP1");
  EXPECT_TRUE(dump.contains("display"));
  EXPECT_TRUE(dump.contains("geofilter"));
  // The failed part stays under its own key as an object with an "error" member: the exception's
  // message when the family threw, a fixed text when what it returned does not parse.
  EXPECT_EQ(dump["throwing"]["error"], "no part today");
  EXPECT_EQ(dump["cut"]["error"], "its text is not JSON");
}

TEST_F(ScenarioFiles, EveryPartReadBackWritesTheSameFile)
{
  // Written, read into a fresh scenario, written again: the same file, byte for byte.
  const std::string path = dir + "/every.json";
  Scenario original(clock());
  // A fatal assertion inside the helper returns only from the helper, so this test would go on
  // with a partly filled scenario and still be marked as failed.
  fillEveryPart(original, path);
  const std::string first = korvStandin::dumpScenarioJson(original);
  write("every.json", first);
  Scenario read(clock());
  std::string error;
  ASSERT_TRUE(korvStandin::loadScenarioFile(read, path, error)) << error;
  EXPECT_EQ(korvStandin::dumpScenarioJson(read), first);
  // The category names and values read are known as those added one by one are.
  EXPECT_EQ(read.categoryNamesAndValues(), original.categoryNamesAndValues());
  EXPECT_EQ(read.findByCategoryValue(EntityKind::Platform, "Side", "Neutral").size(), 1u);

  // Through the host: the plug-ins hear the file's scenario arrive, and the links
  // between its entities follow their new ids.
  dumpOfAScenario();
  // The dumpOfAScenario() call before this is made for its effect and not its text: it puts a
  // scenario in the host for the load to replace, and uses up ids so that the file's entities
  // cannot keep low ones by chance.
  ASSERT_TRUE(host().family<korvStandin::DataFamily>()->openScenarioFile(path, error)) << error;
  EXPECT_EQ(events, (std::vector<int>{3, 2}));
  EXPECT_EQ(platformsWhenHeard, (std::vector<std::size_t>{2, 2}));
  const korvStandin::EntityId ship = scenario().findByName(EntityKind::Platform, "SHIP1");
  const korvStandin::EntityId bandit = scenario().findByName(EntityKind::Platform, "BANDIT1");
  const korvStandin::EntityId beam = scenario().findByName(EntityKind::Beam, "RADAR");
  ASSERT_GT(ship, 2u) << "ids are never given out twice";
  // The file links entities by the ids they had when it was written. The expected values here are
  // the ids found by name after loading, so a loader that copied the stored ids would leave the
  // beam, its target and the gate pointing at the wrong entities.
  EXPECT_EQ(scenario().entity(beam)->hostId(), ship);
  EXPECT_EQ(scenario().entity(beam)->as<korvStandin::BeamData>()->header.targetPlatform, bandit);
  EXPECT_EQ(scenario().entity(ship)->attributes().targets.points().at(0).value, bandit);
  EXPECT_EQ(scenario().entity(scenario().findByName(EntityKind::Gate, "GATE"))->hostId(), beam);
  EXPECT_EQ(scenario().tables().table(scenario().tables().find(ship, "Readings"))->rows().size(), 2u);
  EXPECT_EQ(scenario().genericData(bandit).at(0).data, "On");
  EXPECT_EQ(PIData::getScenarioFileName(), path);
  EXPECT_FALSE(scenario().clock().playing());
  EXPECT_EQ(scenario().clock().time(), 3600.5);
}

TEST_F(ScenarioFiles, ARecordedLiveScenarioReadsBackAsARecording)
{
  // Recorded while live (free-wheel clock, a live source): read back it is the file's
  // scenario, its clock stopped at the recorded time in step mode, and not live.
  PIData::initializeScenario("239.1.2.3", 3000, PIData::PI_MULTICAST, true);
  // The free-wheeling clock starts at 500 and the host then advances by 2 seconds, so the dump is
  // taken at 502. That is the time the loaded scenario must show.
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, 500.0);
  clock().advance(2.0);
  const std::string path = write("live.json", korvStandin::dumpScenarioJson(scenario()));
  events.clear();
  std::string error;
  ASSERT_TRUE(host().family<korvStandin::DataFamily>()->openScenarioFile(path, error)) << error;
  EXPECT_EQ(events, (std::vector<int>{3, 2})) << "the live scenario went; the file's is not live";
  EXPECT_EQ(scenario().clock().mode(), korvStandin::ClockMode::Step);
  EXPECT_FALSE(scenario().clock().playing());
  EXPECT_DOUBLE_EQ(scenario().clock().time(), 502.0);
  EXPECT_FALSE(scenario().source().live);
  EXPECT_EQ(scenario().source().filenameOrServer, path);
  // Advancing the host by another 5 seconds must leave 502 unchanged. A clock that had come back
  // running would read 507.
  clock().advance(5.0);
  EXPECT_DOUBLE_EQ(scenario().clock().time(), 502.0);
}

// A data file that is no scenario is accepted without its content being understood: its path is
// added to the list, the model stays as it is and no event is raised. A path with no file behind
// it gives a non-zero result.
TEST_F(ScenarioFiles, OtherDataFilesAreOnlyNamed)
{
  const std::string path = write("tracks.asi", "anything");
  EXPECT_EQ(PIData::loadDataFile(path), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(scenario().loadedDataFiles(), std::vector<std::string>{path});
  EXPECT_NE(PIData::loadDataFile(dir + "/missing.json"), 0);
}

// Each faulty text is tried twice: directly on a separate scenario, to see the message, and
// through the plug-in call, to see that the host's scenario survives.
TEST_F(ScenarioFiles, FilesThatAreNoScenarioChangeNothing)
{
  const std::string good = dumpOfAScenario();
  const std::size_t before = scenario().count();
  // Ends right after the "entities" key, so each case adds the array and closes the outer object
  // itself, with other parts in between if it needs them.
  const std::string head =
      R"({"scenario": {"referenceYear": 2020, "description": "", "classification": "", "classificationColor": 0,
          "origin": {"latRad": 0, "lonRad": 0, "altMeters": 0}}, "clock": {"begin": 0, "end": 1}, "entities": )";
  auto platform = [](int id, int host = 0) {
    return R"({"id": )" + std::to_string(id) + R"(, "kind": "platform", "hostId": )" + std::to_string(host) +
           R"(, "header": {"name": "p", "iconName": "", "originalId": 0}, "points": []})";
  };
  // The table cases sit just outside what loads: 256 in a column of storage type 1, where
  // fillEveryPart() stores 255, and 200 in a signed-char column, which ends at 127.
  const struct
  {
    const char* what;
    std::string text;
    std::string reason = "";  // when given, the whole refusal after "not a scenario file: "
  } cases[] = {
      {"not JSON", "{ not json"},
      {"empty", ""},
      {"no scenario part", R"({"clock": {"begin": 0, "end": 1}, "entities": []})"},
      {"a year out of range",
       R"({"scenario": {"referenceYear": 0, "description": "", "classification": "", "classificationColor": 0,
           "origin": {"latRad": 0, "lonRad": 0, "altMeters": 0}}, "clock": {"begin": 0, "end": 1}, "entities": []})",
       "scenario: \"referenceYear\" 0 not in [1, 9999]"},
      {"a name that is no text",
       R"({"scenario": {"referenceYear": 2020, "description": "", "classification": "", "classificationColor": 0,
           "origin": {"latRad": 0, "lonRad": 0, "altMeters": 0}}, "clock": {"begin": 0, "end": 1},
           "entities": [{"id": 1, "kind": "platform", "hostId": 0, "header": {"name": 5}}]})"},
      {"a beam on nothing",
       R"({"scenario": {"referenceYear": 2020, "description": "", "classification": "", "classificationColor": 0,
           "origin": {"latRad": 0, "lonRad": 0, "altMeters": 0}}, "clock": {"begin": 0, "end": 1},
           "entities": [{"id": 2, "kind": "beam", "hostId": 9, "header": {"name": "b", "azimuthOffset": 0,
           "elevationOffset": 0, "horizontalBeamWidth": 0, "verticalBeamWidth": 0, "type": 0}, "points": []}]})",
       "entity 2: a beam on 9, which is not an entity before it in the file"},
      {"a dump cut short", good.substr(0, good.size() / 2)},
      {"an unknown kind", head + R"([{"id": 1, "kind": "ship", "hostId": 0, "header": {}, "points": []}]})"},
      {"an entity twice", head + "[" + platform(1) + ", " + platform(1) + "]}"},
      {"a platform on a platform", head + "[" + platform(1) + ", " + platform(2, 1) + "]}"},
      {"a gate on a platform",
       head + "[" + platform(1) +
           R"(, {"id": 2, "kind": "gate", "hostId": 1, "header": {"name": "g", "type": 0, "originalId": 0},
           "points": []}]})"},
      {"a beam on an entity after it",
       head + R"([{"id": 1, "kind": "beam", "hostId": 2, "header": {"name": "b", "azimuthOffset": 0,
           "elevationOffset": 0, "horizontalBeamWidth": 0, "verticalBeamWidth": 0, "type": 0}, "points": []}, )" +
           platform(2) + "]}"},
      {"a point without a time",
       head + R"([{"id": 1, "kind": "platform", "hostId": 0, "header": {"name": "p", "iconName": "", "originalId": 0},
           "points": [{"time": null, "position": [0, 0, 0], "orientation": [0, 0, 0], "velocity": [0, 0, 0],
           "frame": {"coordSystem": 0, "originLla": [0, 0, 0], "verticalDatum": 0, "userVertOffsetValue": 0,
           "magneticVariance": 0, "userMagVarValue": 0, "tpXOffset": 0, "tpYOffset": 0, "tpAngle": 0,
           "referenceTimeEci": 0}}]}]})"},
      {"generic data of an entity not in the file",
       head + "[" + platform(1) + R"(], "genericData": [{"holder": 4, "items": []}]})"},
      {"a table of an entity not in the file",
       head + "[" + platform(1) +
           R"(], "dataTables": {"tables": [{"id": 1, "holder": 3, "name": "t", "columns": [], "rows": []}]}})"},
      {"a table cell beyond its column's type",
       head + "[" + platform(1) +
           R"(], "dataTables": {"tables": [{"id": 1, "holder": 1, "name": "t", "columns": [{"name": "c",
           "storageType": 1, "unit": 0}], "rows": [{"time": 0, "cells": {"0": 256}}]}]}})"},
      {"a table cell of a column it does not have",
       head + "[" + platform(1) +
           R"(], "dataTables": {"tables": [{"id": 1, "holder": 1, "name": "t", "columns": [{"name": "c",
           "storageType": 10, "unit": 0}], "rows": [{"time": 0, "cells": {"1": 2.5}}]}]}})",
       "data table 1: a cell of column \"1\", which the table does not have"},
      {"a signed-char cell beyond its range",
       head + "[" + platform(1) +
           R"(], "dataTables": {"tables": [{"id": 1, "holder": 1, "name": "t", "columns": [{"name": "c",
           "storageType": 2, "unit": 0}], "rows": [{"time": 0, "cells": {"0": 200}}]}]}})"},
      {"two tables of one name",
       head + "[" + platform(1) +
           R"(], "dataTables": {"tables": [{"id": 1, "holder": 1, "name": "t", "columns": [], "rows": []},
           {"id": 2, "holder": 1, "name": "t", "columns": [], "rows": []}]}})"},
  };
  // Said as a person reads it: where the text stops being JSON.
  Scenario probe(clock());
  std::string error;
  EXPECT_FALSE(korvStandin::loadScenarioJson(probe, "{\n  \"scenario\": oops\n}", "x.json", error));
  EXPECT_EQ(error.rfind("not a scenario file: parse error at line 2, column ", 0), 0u) << error;
  // A file that is good in all but the row's fault reads.
  EXPECT_TRUE(korvStandin::loadScenarioJson(probe, head + "[" + platform(1) + "]}", "ok.json", error)) << error;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // The same scenario and error string serve all the cases, so every refusal has to write its
    // own message over the previous one.
    EXPECT_FALSE(korvStandin::loadScenarioJson(probe, c.text, "bad.json", error));
    EXPECT_EQ(error.rfind("not a scenario file: ", 0), 0u) << error;
    if (!c.reason.empty())
    {
      EXPECT_EQ(error, "not a scenario file: " + c.reason);
    }
    EXPECT_NE(PIData::loadDataFile(write("bad.json", c.text)), 0);
    EXPECT_EQ(scenario().count(), before);
    EXPECT_TRUE(PIData::isScenarioInitialized());
    // Not even event 3 may be heard, so a file has to be found good before the host lets go of the
    // scenario it has.
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(ScenarioFiles, RemovingAnEntityTellsThePlugInsOfEveryEntityRemoved)
{
  EXPECT_EQ(PIData::loadDataFile(write("scenario.json", dumpOfAScenario())), 0);
  // The load has just raised its own event, which would otherwise stand before the removals.
  events.clear();
  std::vector<unsigned long> platforms;
  PIData::getPlatformList(&platforms);
  ASSERT_EQ(platforms.size(), 2u);
  const unsigned long beam = PIData::findBeam("BANDIT1_RDR-A-12");
  ASSERT_NE(beam, 0u);
  // The beam first, then its platform; an unknown id tells nobody.
  PIData::removePlatformBeamOrGate(platforms[1], false);
  EXPECT_EQ(events, (std::vector<int>{4, 4}));
  EXPECT_EQ(removedIds, (std::vector<std::uint64_t>{beam, platforms[1]}));
  // The platform is already gone, so its id is now unknown and the count of events stays at two.
  PIData::removePlatformBeamOrGate(platforms[1], false);
  EXPECT_EQ(events.size(), 2u);
  // The other value of the flag, on a platform that carries nothing: its own id is the last one
  // told, and the scenario is then empty.
  PIData::removePlatformBeamOrGate(platforms[0], true);
  EXPECT_EQ(removedIds.back(), platforms[0]);
  EXPECT_EQ(scenario().count(), 0u);
}
