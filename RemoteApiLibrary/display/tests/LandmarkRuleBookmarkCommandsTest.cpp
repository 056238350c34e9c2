// The landmark, preference-rule and bookmark commands end to end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemoteApiLibrary/display/tests/HostCaptureSupport.h"
#include "framework/display/PIDisplayServices.h"
#include "framework/display/PIKorv3dLandmark.h"

namespace {

using namespace PIKorvid;
using commandTest::CaptureTest;
using commandTest::Row;

const char* const OK = R"(response { returnCode: RETURN_OK })";

// Sets the host to Korvid10 and has a runRows of its own, which an unqualified call in the tests
// finds before the base one. It takes the rows by value so that it can put the same application on
// each before passing them on; a row sent past it would keep its own app value.
class DisplayObjectTest : public CaptureTest {
protected:
  void SetUp() override
  {
    CaptureTest::SetUp();
    host().setApplication(korvStandin::Application::Korvid10);
  }
  void runRows(std::vector<Row> rows)
  {
    for (Row& row : rows)
      row.app = korvStandin::Application::Korvid10;
    CaptureTest::runRows(rows);
  }
  // The ids of the first `prefRuleIds` answer to the command.
  std::vector<std::uint64_t> ruleIds(const std::string& command, int client = 0)
  {
    // The reply stays in a named local because ids refers into it; the returned vector is a copy
    // that outlives both. A reply without rule ids gives an empty vector, since an unset message
    // part reads as its default.
    const RemoteApi::Response reply = send(command, client);
    const auto& ids = reply.pikorvid().prefrules().prefruleids().ids();
    return std::vector<std::uint64_t>(ids.begin(), ids.end());
  }
};

TEST_F(DisplayObjectTest, EmptyLandmarkReachesTheHostWithTheMessageDefaults)
{
  PIKorvid::PIKorv3dLandmark seen;
  // A value that is not the expected "x", so the check below passes only if the capture ran and
  // copied the landmark.
  seen.iconName = "?";
  capture(PI_SERVICE_LANDMARKS, PI_LANDMARK_CREATE, [&](PI_DATA_CATCHALL& r) {
    seen = *static_cast<PIKorvid::PIKorv3dLandmark*>(r.pointers[0]);
    // The new landmark's id goes back in ints[1]; 7 here is the id in the reply.
    r.ints[1] = 7;
  });
  runRows({{R"(piKorvid { landmark { createKorv3dLandmark { } } })", {"425.1"}, R"(piKorvid { landmark { id: 7 } })"}});
  EXPECT_EQ("x", seen.iconName);
  EXPECT_EQ("Landmark", seen.labelString);
  EXPECT_EQ(-1.0, seen.beginTime);
  EXPECT_EQ(-1.0, seen.endTime);
  // With no position in the message x arrives as 0.0, whereas the origin of the reference frame,
  // also not sent, arrives as the invalid value.
  EXPECT_EQ(0.0, seen.position.x);
  EXPECT_EQ(1.0, seen.scaleVolume.z);
  EXPECT_EQ(PIData::PI_COORDSYS_ECEF, seen.referenceFrame.coordSystem);
  EXPECT_EQ(PIData::PI_INVALID_DOUBLE, seen.referenceFrame.originLla.x);
  EXPECT_EQ(PIData::PI_VERTDATUM_WGS84, seen.referenceFrame.verticalDatum);
  EXPECT_EQ("times.ttf 15", seen.textSettings.fontName);
  EXPECT_EQ(0xFFFFFFFFu, seen.textSettings.color);
  EXPECT_EQ(1.0, seen.textSettings.scale);

  // A point with one coordinate sends the others as the invalid value.
  runRows({{R"(piKorvid { landmark { createKorv3dLandmark { position { x: 0.5 } } } })", {"425.1"},
            R"(piKorvid { landmark { id: 7 } })"}});
  // The first capture is still in force and writes into the same local, so seen now holds the
  // second landmark.
  EXPECT_EQ(0.5, seen.position.x);
  EXPECT_EQ(PIData::PI_INVALID_DOUBLE, seen.position.y);

  // The host's failure mark is answered together with the failure.
  capture(PI_SERVICE_LANDMARKS, PI_LANDMARK_CREATE, [](PI_DATA_CATCHALL& r) { r.ints[1] = 2147483647; });
  // The mark is the largest int. The reply carries it as the landmark id and adds the failure
  // response, so a client has to look at the return code before it uses the id.
  runRows({{R"(piKorvid { landmark { createKorv3dLandmark { } } })", {"425.1"},
            R"(piKorvid { landmark { id: 2147483647 } }
               response { returnCode: RETURN_COMMAND_FAILED description:
                 "Failed to execute createKorv3dLandmark; check console and/or Plug-in console for error messages." })"}});
}

TEST_F(DisplayObjectTest, LandmarkRoundTripAndIds)
{
  const RemoteApi::Response created = send(R"(piKorvid { landmark { createKorv3dLandmark {
      position { x: 0.1 y: 0.2 z: 30 } iconName: "tower" labelString: "T1"
      referenceFrame { system: COORDSYS_LLA } textSettings { fontName: "arial.ttf 9" } } } })");
  // Stops the test here, because the id is built into the commands that follow and an unset one
  // would read as 0.
  ASSERT_TRUE(created.pikorvid().landmark().has_id()) << commandTest::textOf(created);
  const std::string id = std::to_string(created.pikorvid().landmark().id());
  const RemoteApi::Response read = send("piKorvid { landmark { getKorv3dLandmark: " + id + " } }");
  const auto& landmark = read.pikorvid().landmark().landmark();
  EXPECT_EQ("tower", landmark.iconname());
  EXPECT_EQ("T1", landmark.labelstring());
  EXPECT_EQ(30.0, landmark.position().z());
  EXPECT_EQ("arial.ttf 9", landmark.textsettings().fontname());
  // Neither the ECI reference time nor the scale volume was sent, yet both are present when the
  // landmark is read back.
  EXPECT_TRUE(landmark.referenceframe().has_referencetimeeci());
  EXPECT_TRUE(landmark.scalevolume().has_z());

  const char* const invalidRemove = R"(response { returnCode: RETURN_INVALID_ARGUMENTS
      description: "Command failed, invalid value for argument: removeKorv3dLandmark" })";
  // Adding 2^32 leaves the low 32 bits as they were: for id 5 the sum is 4294967301, which cut to
  // 32 bits is 5 again. The empty call list shows that the host is not asked, and the last row,
  // which removes the real id, shows that the landmark was still there.
  runRows({
      // Cut to int it would be another landmark: refused.
      {"piKorvid { landmark { removeKorv3dLandmark: " + std::to_string((1LL << 32) + std::stoll(id)) + " } }", {},
       invalidRemove},
      {R"(piKorvid { landmark { updateKorv3dLandmark { whichMarker: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS
            description: "Command updateKorv3dLandmark failed, missing argument landmark." })"},
      {"piKorvid { landmark { removeKorv3dLandmark: " + id + " } }", {"425.4"}, OK},
  });
}

TEST_F(DisplayObjectTest, LandmarkPreferenceBatches)
{
  std::vector<std::string> set;
  capture(PI_SERVICE_LANDMARKS, PI_LANDMARK_SET_PREFERENCE, [&](PI_DATA_CATCHALL& r) {
    const bool bad = r.strings[0] == "bad";
    if (!bad)
      set.push_back(r.strings[0]);
    // A value other than 0 in ints[1] marks the pair as failed.
    r.ints[1] = bad ? 1 : 0;
  });
  // One call goes out per pair and the batch ends at the first failure: "a" is set, "bad" at index
  // 1 fails, and "c" is not sent, hence two calls for three pairs.
  runRows({
      {R"(piKorvid { landmark { setLandmarkPreference { whichMarker: 3 fieldValPairs { fieldPath: "a" value: "1" }
             fieldValPairs { fieldPath: "bad" value: "2" } fieldValPairs { fieldPath: "c" value: "3" } } } })",
       {"425.8", "425.8"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
            description: "Failed to complete SetLandmarkPreference; error at index 1" })"},
      {R"(piKorvid { landmark { setLandmarkPreference { whichMarker: 3 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS
            description: "Command setLandmarkPreference must have a field-value pair" })"},
  });
  EXPECT_EQ(std::vector<std::string>{"a"}, set);
}

TEST_F(DisplayObjectTest, PreferenceRuleIds)
{
  // A "file" makes three rules; added rules get host ids from 500; "bad" fails.
  capture(PI_SERVICE_PREF_RULES, PI_RULE_LOAD_FILE, [](PI_DATA_CATCHALL& r) {
    *static_cast<std::vector<unsigned int>*>(r.pointers[0]) = {100, 101, 102};
    // The rule service gives its result in ints[0], not in ints[1] as the landmark preferences
    // above do.
    r.ints[0] = 0;
  });
  std::vector<int> versions;
  unsigned int next = 500;
  capture(PI_SERVICE_PREF_RULES, PI_RULE_ADD, [&](PI_DATA_CATCHALL& r) {
    // Noted before the outcome is decided, so a failing rule's version counts too.
    versions.push_back(r.ints[1]);
    const bool bad = r.strings[0] == "bad";
    if (!bad)
      *static_cast<unsigned int*>(r.pointers[0]) = next++;
    r.ints[0] = bad ? 1 : 0;
  });
  // The supplied id is the first of a run: three rules from 10 give 10, 11 and 12. The host's own
  // 100 to 102 do not show.
  EXPECT_EQ((std::vector<std::uint64_t>{10, 11, 12}),
            ruleIds(R"(piKorvid { prefRules { loadPrefRuleFile { fileName: "r" suppliedId: 10 } } })"));
  // Another client, with 11 taken: the second rule gets an automatic id, the third still asks for 12.
  send(R"(piKorvid { prefRules { addPrefRules { rules: "x" suppliedId: 11 } } })", 1);
  // Client 1 can take 10 although client 0 has it, so ids are kept per client. Each rule asks for
  // 10 plus its index: index 1 finds 11 taken and gets 4294967296, which is 2^32, and index 2
  // still gets 12.
  EXPECT_EQ((std::vector<std::uint64_t>{10, 4294967296, 12}),
            ruleIds(R"(piKorvid { prefRules { loadPrefRuleFile { fileName: "r" suppliedId: 10 } } })", 1));

  // A failing rule keeps the ids of the rules made before it in the answer.
  versions.clear();
  // Clearing the versions first drops the one noted for rule "x". This batch then calls for "a"
  // and "bad" and not for "c", which leaves two versions to check. An empty rule list makes no
  // call and answers with an empty id part.
  runRows({{R"(piKorvid { prefRules { addPrefRules { rules: "a" rules: "bad" rules: "c" suppliedId: 30 } } })",
            {"431.3", "431.3"},
            R"(piKorvid { prefRules { prefRuleIds { ids: 30 } } }
               response { returnCode: RETURN_COMMAND_FAILED
                 description: "Failed to execute AddPrefRule; check console and/or Plug-in console for error messages" })"},
           {R"(piKorvid { prefRules { addPrefRules { } } })", {}, R"(piKorvid { prefRules { prefRuleIds { } } })"}});
  // fileVersion 2 unless given.
  EXPECT_EQ((std::vector<int>{2, 2}), versions);

  // After removing them all, the automatic ids start again.
  capture(PI_SERVICE_PREF_RULES, PI_RULE_REMOVE_ALL, [](PI_DATA_CATCHALL& r) { r.ints[0] = 0; });
  // The command removes the rules even with the value false. Id 30 is then unknown and is refused
  // without a call.
  runRows({{R"(piKorvid { prefRules { removeAllPrefRules: false } })", {"431.4"}, OK},
           {R"(piKorvid { prefRules { removePrefRules { ids: 30 } } })", {},
            R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Preference Rule ID." })"}});
  EXPECT_EQ((std::vector<std::uint64_t>{4294967296, 4294967297, 4294967298}),
            ruleIds(R"(piKorvid { prefRules { loadPrefRuleFile { fileName: "r" } } })"));
}

TEST_F(DisplayObjectTest, Bookmarks)
{
  // Presence decides, not content: an empty text is accepted, a missing one is refused. A supplied
  // id of 0 is refused, as removeBookmarkEvent uses 0 for all bookmarks. The rows depend on their
  // order, since the bookmark made with id 7 is the one read back later.
  runRows({
      {R"(piKorvid { bookmark { addBookmarkEvent { time: 1 category: "c" text: "t" suppliedId: 0 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Failed to add bookmark event; supplied ID is 0" })"},
      {R"(piKorvid { bookmark { addBookmarkEvent { time: 1 category: "c" } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS
            description: "Command failed, missing argument. One of: time, category, text" })"},
      {R"(piKorvid { bookmark { addBookmarkEvent { time: 1 category: "c" text: "" suppliedId: 7 } } })", {"444.0"},
       R"(piKorvid { bookmark { id: 7 } })"},
      {R"(piKorvid { bookmark { addBookmarkEvent { time: 2 category: "c" text: "u" } } })", {"444.0"},
       R"(piKorvid { bookmark { id: 4294967296 } })"},
      {R"(piKorvid { bookmark { getBookmarkEvent: 7 } })", {"444.4"},
       R"(piKorvid { bookmark { bookmarkData { time: 1 category: "c" text: "" } } })"},
      // An unknown id fails without a call.
      {R"(piKorvid { bookmark { removeBookmarkEvent: 8 } })", {},
       R"(response { returnCode: RETURN_COMMAND_FAILED description:
            "Failed to remove bookmark event, invalid ID; check console and/or Plug-in console for error messages" })"},
      {R"(piKorvid { bookmark { getBookmarkEventData: 0 } })", {},
       R"(response { returnCode: RETURN_COMMAND_FAILED description:
            "Failed to get bookmark event data, invalid ID; check console and/or Plug-in console for error messages" })"},
  });
  // Listing twice answers the same ids.
  const std::string first = commandTest::textOf(send(R"(piKorvid { bookmark { getAllBookmarkEvents: true } })"));
  EXPECT_EQ(first, commandTest::textOf(send(R"(piKorvid { bookmark { getAllBookmarkEvents: true } })")));
  // The list holds the supplied 7 and then the automatic 4294967296, in the order they were added.
  // The expected reply is parsed and printed by the same helpers as the real one, so only a
  // difference in content can fail the check.
  EXPECT_EQ(commandTest::textOf(commandTest::responseOf(R"(piKorvid { bookmark { idList: 7 idList: 4294967296 } })")),
            first);
  // 0 removes them all, and the automatic ids start again.
  runRows({{R"(piKorvid { bookmark { removeBookmarkEvent: 0 } })", {"444.1"}, OK},
           {R"(piKorvid { bookmark { getAllBookmarkEvents: true } })", {"444.2"}, R"(piKorvid { bookmark { } })"},
           {R"(piKorvid { bookmark { addBookmarkEvent { time: 3 category: "c" text: "v" } } })", {"444.0"},
            R"(piKorvid { bookmark { id: 4294967296 } })"}});
}

}  // namespace
