// Scenario files and streams: data files, loaded-file lists, stream transfers.

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "framework/display/PIKorvidFiles.h"
#include "framework/display/PIKorvidPrefRules.h"
#include "framework/display/PIKorvidViews.h"
#include "framework/display/tests/DisplayServicesTest.h"

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// The variables that receive results have static storage because the expected records hold their
// addresses and the rows run after rows() has returned.
std::string gName;
double gValue1 = 0.0, gValue2 = 0.0;
std::vector<std::string> gFiles;
std::map<std::string, std::string> gOptions;
std::map<std::string, std::string> gMetadata;
std::ostringstream gOut;
std::istringstream gIn;

// Renders a status and its files as one text, such as "0 [a,b]"; an empty list gives "0 []". The
// comma goes before every name but the first.
std::string list(int status, const std::vector<std::string>& files)
{
  std::string out = text(status) + " [";
  for (std::size_t i = 0; i < files.size(); ++i)
    out += (i ? "," : "") + files[i];
  return out + "]";
}

class FilesTest : public DisplayServicesTest
{
protected:
  // The base fixture is set up first. Each temporary stream closes at the end of its statement, so
  // the contents are on disk before a test runs. Calling this again simply rewrites the same
  // files.
  void SetUp() override
  {
    DisplayServicesTest::SetUp();
    std::ofstream(dir_.file("data.asi")) << "data\n";
    std::ofstream(dir_.file("clip.mpg")) << "media\n";
    std::ofstream(dir_.file("alarm.wav")) << "sound\n";
    std::ofstream(dir_.file("start.discn")) << "discn\n";
  }

  // Later rows read back what earlier ones loaded, so their order matters: the audio, media and
  // data file queries depend on the load rows, and the metadata row depends on the stream given
  // just before it.
  std::vector<WrapperCase> rows()
  {
    const std::string data = dir_.file("data.asi");
    const std::string media = dir_.file("clip.mpg");
    const std::string sound = dir_.file("alarm.wav");
    const std::string discn = dir_.file("start.discn");
    const std::string saved = dir_.file("saved.json");
    const std::string marks = dir_.file("marks.txt");
    // This file is never created. A path below it, as in the row with flags, cannot be opened for
    // writing either, so that save answers 1.
    const std::string missing = dir_.file("missing.asi");
    const unsigned long p = platform;
    // Leaves one known entry in the list, so a row shows whether the host appended to it or left
    // it alone.
    auto fresh = [] { gFiles = {"kept"}; };
    // The integers begin with the operation and include the answer that stands when no host fills
    // it in. In the first saveDataFile row, 1, 3, 2, 0, 0, 1, 0 are the operation, coordinate
    // system, the argument 2, two false flags, the preset status 1 and the last false flag. The
    // row with flags sets all three flags, giving 1, 1, 1, 1 at the end.
    return {
        {"loadDataFile", [data] { return text(loadDataFile(data)); }, 417, RecordKind::CatchAll, {0, -100}, {}, {data},
         {}, "0", "-100"},
        {"saveDataFile", [saved] { return text(saveDataFile(saved, "text", PIData::PI_COORDSYS_LLA, 2, false, false, false)); },
         417, RecordKind::CatchAll, {1, 3, 2, 0, 0, 1, 0}, {}, {saved, "text"}, {}, "0", "1"},
        {"saveDataFile with flags", [missing] { return text(saveDataFile(missing + "/x", "", PIData::PI_COORDSYS_ECEF, 0, true, true, true)); },
         417, RecordKind::CatchAll, {1, 4, 0, 1, 1, 1, 1}, {}, {missing + "/x", ""}, {}, "1", "1"},
        {"saveDataFile with options",
         [saved] {
           // The record carries the address of the map, so the options must be in the global and
           // not in a temporary.
           gOptions = {{"k", "v"}};
           return text(saveDataFile(saved, gOptions));
         },
         417, RecordKind::CatchAll, {6, -1}, {}, {saved}, {&gOptions}, "0", "-1"},
        {"loadMediaFile", none([media] { loadMediaFile(media); }), 417, RecordKind::CatchAll, {2}, {}, {media}, {}, "",
         ""},
        {"loadMediaFile of a missing file", none([missing] { loadMediaFile(missing); }), 417, RecordKind::CatchAll, {2},
         {}, {missing}, {}, "", ""},
        {"loadAudioFile", none([sound] { loadAudioFile(sound, 1.5, 2.5); }), 417, RecordKind::CatchAll, {3}, {1.5, 2.5},
         {sound}, {}, "", ""},
        {"exportAsi",
         [saved] {
           // Differing numbers and mixed flags make swapped arguments visible. After operation 4
           // and preset 1 come 3, 5, 1, 0, 9, 0, 1, 0, 1 in argument order, while the three
           // doubles travel in their own list.
           return text(exportAsi(saved, 1.0, 2.0, PIData::PI_COORDSYS_LLA, 5, true, false, 3.0,
                                 static_cast<PIFilenameType_t>(9), false, true, false, true));
         },
         417, RecordKind::CatchAll, {4, 1, 3, 5, 1, 0, 9, 0, 1, 0, 1}, {1.0, 2.0, 3.0}, {saved}, {}, "0", "1"},
        {"saveBookmarksFile", [marks] { return text(saveBookmarksFile(marks)); }, 417, RecordKind::CatchAll, {5, -1}, {},
         {marks}, {}, "0", "-1"},
        {"loadDISCNFile", [discn] { return text(loadDISCNFile(discn)); }, 434, RecordKind::CatchAll, {0, 1}, {}, {discn},
         {}, "0", "1"},
        {"loadDISCNFile of a missing file", [missing] { return text(loadDISCNFile(missing)); }, 434,
         RecordKind::CatchAll, {0, 1}, {}, {missing}, {}, "1", "1"},
        {"getSoundFile",
         [] {
           // The name is cut to its last part because the temporary directory differs between
           // runs. The expected 1.5 and 2.5 are the times passed by the loadAudioFile row.
           gName = "none";
           gValue1 = gValue2 = 0.0;
           const int status = getSoundFile(&gName, &gValue1, &gValue2);
           return texts(status, gName == "none" ? gName : gName.substr(gName.rfind('/') + 1), gValue1, gValue2);
         },
         439, RecordKind::CatchAll, {0, 1}, {}, {}, {&gName, &gValue1, &gValue2}, "0 alarm.wav 1.5 2.5", "1 none 0 0"},
        {"getDEDFiles",
         [fresh] {
           // The size 3 is the kept entry plus two loads of data.asi, one made by the test before
           // the rows and one by the first row. The last entry differs from "kept" because new
           // names go after it.
           fresh();
           const int status = getDEDFiles(&gFiles);
           return texts(status, gFiles.size(), gFiles.back() != "kept");
         },
         439, RecordKind::CatchAll, {1, 1}, {}, {}, {&gFiles}, "0 3 true", "1 1 false"},
        {"getWVSFiles", [fresh] { fresh(); const int status = getWVSFiles(&gFiles); return list(status, gFiles); }, 439,
         RecordKind::CatchAll, {2, 1}, {}, {}, {&gFiles}, "0 [kept]", "1 [kept]"},
        {"getGOGFiles", [fresh] { fresh(); const int status = getGOGFiles(&gFiles); return list(status, gFiles); }, 439,
         RecordKind::CatchAll, {3, 1}, {}, {}, {&gFiles}, "0 [kept]", "1 [kept]"},
        {"getMediaFiles",
         [fresh] {
           // The size 2 is the kept entry plus clip.mpg; the attempt to load a missing media file
           // adds nothing.
           fresh();
           const int status = getMediaFiles(&gFiles);
           return texts(status, gFiles.size());
         },
         439, RecordKind::CatchAll, {9, 1}, {}, {}, {&gFiles}, "0 2", "1 1"},
        {"getAttachedGOGFiles", [fresh, p] { fresh(); const int status = getAttachedGOGFiles(p, &gFiles); return list(status, gFiles); },
         439, RecordKind::CatchAll, {8, 1}, {}, {}, {kAnyAddress, &gFiles}, "0 [kept]", "1 [kept]"},
        {"getAttachedGOGFiles of an unknown entity", [fresh] { fresh(); const int status = getAttachedGOGFiles(999, &gFiles); return list(status, gFiles); },
         439, RecordKind::CatchAll, {8, 1}, {}, {}, {kAnyAddress, &gFiles}, "1 [kept]", "1 [kept]"},
        {"getMediaFile", [media] { return text(getMediaFile() == media); }, 439, RecordKind::CatchAll, {5}, {}, {},
         {kAnyAddress}, "true", "false"},
        {"getViewFile", [] { return getViewFile(); }, 439, RecordKind::CatchAll, {4}, {}, {}, {kAnyAddress}, "", ""},
        {"getITConfigFile", [] { return getITConfigFile(); }, 439, RecordKind::CatchAll, {6}, {}, {}, {kAnyAddress},
         "", ""},
        {"getRuleFile", [] { return getRuleFile(); }, 439, RecordKind::CatchAll, {7}, {}, {}, {kAnyAddress}, "", ""},
        {"serializeToStream", [] { return text(serializeToStream(FILE_FORMAT_VIEW, gOut)); }, 439, RecordKind::CatchAll,
         {11, 1, 1}, {}, {}, {&gOut, kAnyAddress}, "0", "1"},
        {"serializeToStream with options",
         [] {
           gOptions = {{"k", "v"}};
           return text(serializeToStream(FILE_FORMAT_RANGE_TOOL_CONFIG, gOut, gOptions));
         },
         439, RecordKind::CatchAll, {11, 3, 1}, {}, {}, {&gOut, &gOptions}, "0", "1"},
        {"deserializeStream",
         [] {
           // Setting a new text does not reset the state flags, so clear() is needed in case an
           // earlier read left the stream at its end. The text has 10 characters, the byte count
           // that the metadata row expects.
           gIn.clear();
           gIn.str("earth text");
           return text(deserializeStream(FILE_FORMAT_EARTH, gIn));
         },
         439, RecordKind::CatchAll, {10, 2, 1}, {}, {}, {&gIn, kAnyAddress}, "0", "1"},
        {"serializeToStream of an unknown format", [] { return text(serializeToStream(static_cast<FileFormat>(4), gOut)); },
         439, RecordKind::CatchAll, {11, 4, 1}, {}, {}, {&gOut, kAnyAddress}, "1", "1"},
        {"getFileMetadata",
         [] {
           gMetadata.clear();
           const int status = getFileMetadata(FILE_FORMAT_EARTH, &gMetadata);
           // The size is taken before the lookups because operator[] inserts missing keys. Without
           // a host the map is empty, and reading it first would turn the expected 0 into 2.
           const std::size_t size = gMetadata.size();
           return texts(status, size, gMetadata["format"], gMetadata["bytes"]);
         },
         439, RecordKind::CatchAll, {12, 2, 1}, {}, {}, {&gMetadata}, "0 2 earth 10", "1 0  "},
    };
  }

  TempDir dir_;
};

TEST_F(FilesTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // A data file loaded before, besides the one the rows load.
  PIKorvid::loadDataFile(dir_.file("data.asi"));
  // The extra load must not be among the records that the rows are compared with.
  journal().clear();
  expectRequests(rows());
  const korvStandin::LoadedFiles& f = display().files();
  EXPECT_EQ(f.media, std::vector<std::string>{dir_.file("clip.mpg")}) << "a missing file is not taken";
  EXPECT_EQ(f.discn, std::vector<std::string>{dir_.file("start.discn")});
  EXPECT_EQ(f.earthConfiguration, "earth text");
  // The four writes are two successful saveDataFile calls, exportAsi and saveBookmarksFile. The
  // first three share one path and still count separately, while the failed save does not count.
  EXPECT_EQ(f.written.size(), 4u);
}

// The input files exist here too, so the preset answers are due to the absent host and not to
// missing paths.
TEST_F(FilesTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

TEST_F(FilesTest, ASavedDataFileHoldsTheScenarioDump)
{
  ASSERT_EQ(saveDataFile(dir_.file("out.json"), "", PIData::PI_COORDSYS_LLA, 0, false, false, false), 0);
  std::ifstream in(dir_.file("out.json"));
  // With exceptions turned off, text that does not parse gives a discarded value, so the next line
  // fails the test cleanly instead of throwing.
  const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["entities"].size(), 3u);
}

TEST_F(FilesTest, StreamsCarryViewsAndRulesToAnotherHost)
{
  setCameraCenterPos(0.5, 0.25, 10.0);
  createView("home");
  // The second addPrefRule overwrites this id, which is never checked.
  unsigned int id = 0;
  ASSERT_EQ(addPrefRule("rule one", &id, 2), 0);
  ASSERT_EQ(addPrefRule("rule two", &id, 2), 0);
  std::ostringstream views, rules;
  ASSERT_EQ(serializeToStream(FILE_FORMAT_VIEW, views), 0);
  ASSERT_EQ(serializeToStream(FILE_FORMAT_RULES, rules), 0);

  // The entry already in the map must survive: the call adds the format and the number of rules
  // beside it and does not clear the map.
  std::map<std::string, std::string> metadata{{"mine", "kept"}};
  ASSERT_EQ(getFileMetadata(FILE_FORMAT_RULES, &metadata), 0);
  EXPECT_EQ(metadata, (std::map<std::string, std::string>{{"format", "rules"}, {"mine", "kept"}, {"rules", "2"}}));

  // A fresh host takes them back.
  TearDown();
  // Calling the fixture by hand swaps the host in the middle of the test. The two calls must stay
  // paired, because the framework runs TearDown once more at the end. The saved text survives in
  // the local streams.
  SetUp();
  std::istringstream viewsIn(views.str()), rulesIn(rules.str());
  ASSERT_EQ(deserializeStream(FILE_FORMAT_VIEW, viewsIn), 0);
  ASSERT_EQ(deserializeStream(FILE_FORMAT_RULES, rulesIn), 0);
  // Stops the test here if the view is absent, since the next line dereferences the pointer.
  ASSERT_NE(display().views().find("home"), nullptr);
  EXPECT_EQ(display().views().find("home")->latitude, 0.5);
  // Only the texts and their order are compared, not the rule ids. Inside this test the variable
  // hides the texts() helper that the rows use.
  std::vector<std::string> texts;
  for (const auto& r : display().rules().rules().all())
    texts.push_back(r.second.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"rule one", "rule two"}));

  // A view stream that does not parse changes nothing.
  std::istringstream bad("view\tbroken\n");
  EXPECT_NE(deserializeStream(FILE_FORMAT_VIEW, bad), 0);
  // The single view is still "home", so the rejected stream neither added a view nor removed the
  // existing one.
  EXPECT_EQ(display().views().all().size(), 1u);
}
}
