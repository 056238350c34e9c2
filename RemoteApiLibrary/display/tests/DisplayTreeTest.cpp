// The display-host tree: which application each part serves, what the others
// answer, and which class claims which field.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "RemoteApiLibrary/display/tests/HostCaptureSupport.h"

namespace {

using commandTest::CommandTest;
using korvStandin::Application;

enum class Outcome {
  SERVED,        // a command class ran: neither 202 nor the untaken 100
  INVALID_HOST,  // 202 "Command only valid with a KORVID host", no host call
  UNTAKEN,       // nobody took it: the message processor's 100
};
// One-letter names keep the gate table below readable as a grid, one column per host state.
constexpr Outcome S = Outcome::SERVED;
constexpr Outcome H = Outcome::INVALID_HOST;
constexpr Outcome U = Outcome::UNTAKEN;

// The five outcomes stand in the order in which EachPartServesItsApplications visits the hosts.
// That test pairs them with its applications by position, so reordering the members means
// reordering its arrays too.
struct GateRow {
  const char* command;
  // On application ids 1, 5, 2, 6 and with no host.
  Outcome on1, on5, on2, on6, none;
};

// One command per part of the tree, in the tree's order. A command that answers
// an error of its own (an unknown beam, say) counts as served.
const std::vector<GateRow>& gateRows()
{
  // The rows fall into four patterns. The first four parts are served on applications 1 and 5, the
  // two host questions everywhere, even without a host, and the other parts on 5 alone. The last
  // two rows carry no command: on 5 they pass the host gate and end untaken, while elsewhere the
  // gate refuses them before anyone notices that they are empty.
  static const std::vector<GateRow> rows = {
      {"prefRules { forceApplyAllPrefRules: true }", S, S, H, H, H},
      {"texture { removeTexture { } }", S, S, H, H, H},
      {"draw { unloadGogFile: 1 }", S, S, H, H, H},
      {"file { getFileMetadata: FILE_FORMAT_VIEW }", S, S, H, H, H},
      {"runningInKorvid: false", S, S, S, S, S},
      {"runningInKorvid10: true", S, S, S, S, S},
      {"doesSettingExist: \"x\"", H, S, H, H, H},
      {"hudWindow { getAllHudWindows: true }", H, S, H, H, H},
      {"rfprop { valid: 1 }", H, S, H, H, H},
      {"rangeCalculations { getConfiguration: true }", H, S, H, H, H},
      {"terrain { getTerrainLayers: true }", H, S, H, H, H},
      {"antenna { getAntennaName: 1 }", H, S, H, H, H},
      {"view { getCurrentViewport: true }", H, S, H, H, H},
      {"bookmark { getAllBookmarkEvents: true }", H, S, H, H, H},
      {"landmark { getKorv3dLandmark: 1 }", H, S, H, H, H},
      // An empty display part, and a part with no command field in it.
      {"", H, U, H, H, H},
      {"draw { }", H, U, H, H, H},
  };
  return rows;
}

// A reply in text format as textOf prints it.
std::string text(const std::string& reply) { return commandTest::textOf(commandTest::responseOf(reply)); }

// Adds to the common command fixture one check that sends a gate row's command and compares the
// kind of answer, not its content, for served commands.
class DisplayTreeTest : public CommandTest {
protected:
  // The caller sets up the application or unbinds the host first; this function only sends and
  // judges. The where text goes into the failure trace, because the same row is checked five
  // times.
  void check(const GateRow& row, Outcome expected, const char* where)
  {
    SCOPED_TRACE(std::string(where) + ": " + row.command);
    // The journal is emptied first so that requests() below holds only what this command caused.
    // Without it, calls left from an earlier served row would fail the INVALID_HOST case.
    journal().clear();
    const RemoteApi::Response reply = send(std::string("piKorvid { ") + row.command + " }");
    // The two flags tell the gate's refusal and the message processor's refusal apart from a reply
    // that a command class made itself.
    const bool invalidHost = reply.response().returncode() == RemoteApi::RETURN_INVALID_HOST;
    const bool untaken = reply.response().returncode() == RemoteApi::RETURN_INVALID_MESSAGE;
    switch (expected) {
    case Outcome::SERVED:
      // A failure reported by the command itself passes, since it proves that the command ran.
      // These rows can therefore use ids that do not exist on the host.
      EXPECT_FALSE(invalidHost || untaken) << commandTest::textOf(reply);
      break;
    case Outcome::INVALID_HOST:
      // Both sides are printed by textOf from a parsed reply, so spacing in the expected literal
      // does not matter, but the code and description must match exactly.
      EXPECT_EQ(text(R"(response { returnCode: RETURN_INVALID_HOST description: "Command only valid with a KORVID host" })"),
                commandTest::textOf(reply));
      // The refusal has to come before the host is touched. A gate that answered correctly but
      // only after a host call would fail here.
      EXPECT_EQ(std::vector<std::string>{}, requests());
      break;
    case Outcome::UNTAKEN:
      // Here the reply alone is checked; the journal is not, unlike in the case above.
      EXPECT_EQ(text(R"(response { returnCode: RETURN_INVALID_MESSAGE description: "The requested message format has not been implemented." })"),
                commandTest::textOf(reply));
      break;
    }
  }
};

// Runs 17 rows against four applications and the state without a host, 85 checks in all. The check
// uses EXPECT, so one wrong cell does not hide the others and the loop still reaches bind().
TEST_F(DisplayTreeTest, EachPartServesItsApplications)
{
  const std::pair<Application, const char*> apps[] = {{Application::Korvid, "1"},
                                                       {Application::Korvid10, "5"},
                                                       {Application::Tavlix, "2"},
                                                       {Application::Tavlix10, "6"}};
  for (const GateRow& row : gateRows()) {
    // Index a joins this array with apps: 0 is application 1, 1 is 5, 2 is 2 and 3 is 6. Both
    // arrays have to keep that order.
    const Outcome expected[] = {row.on1, row.on5, row.on2, row.on6};
    for (int a = 0; a < 4; ++a) {
      host().setApplication(apps[a].first);
      check(row, expected[a], apps[a].second);
    }
    // The host is taken away only for the last column and bound again at once, because the next
    // row starts by setting an application on it.
    unbind();
    check(row, row.none, "no host");
    bind();
  }
}

// Each application is asked both questions, each with true and with false as the field's value. On
// Korvid10, runningInKorvid answers false and runningInKorvid10 answers true whichever value was
// sent; both Tavlix applications answer false to both.
TEST_F(DisplayTreeTest, HostQuestionsAnswerEverywhere)
{
  // Only the field's presence counts.
  const std::pair<Application, std::pair<bool, bool>> answers[] = {
      {Application::Korvid, {true, false}},
      {Application::Korvid10, {false, true}},
      {Application::Tavlix, {false, false}},
      {Application::Tavlix10, {false, false}},
  };
  for (const auto& answer : answers) {
    host().setApplication(answer.first);
    for (const char* value : {"true", "false"}) {
      SCOPED_TRACE(std::string(korvStandin::applicationName(answer.first)) + " " + value);
      EXPECT_EQ(text("piKorvid { state: " + std::string(answer.second.first ? "true" : "false") + " }"),
                commandTest::textOf(send(std::string("piKorvid { runningInKorvid: ") + value + " }")));
      EXPECT_EQ(text("piKorvid { state: " + std::string(answer.second.second ? "true" : "false") + " }"),
                commandTest::textOf(send(std::string("piKorvid { runningInKorvid10: ") + value + " }")));
    }
  }
  // Without a host the answer is still a plain false, not the invalid-host refusal that other
  // display commands get.
  unbind();
  EXPECT_EQ(text("piKorvid { state: false }"), commandTest::textOf(send("piKorvid { runningInKorvid: true }")));
  bind();
}

// Each command fills two fields and lists a single expected host request, so running the second
// field as well would show up. In the second row the winning command fails, and its error is the
// reply: the later field is not tried as a fallback.
TEST_F(DisplayTreeTest, FirstClaimedFieldWins)
{
  // Application 5 is the one that serves all the parts used here; with application 1 the hudWindow
  // row would be refused at the gate.
  host().setApplication(Application::Korvid10);
  // A file command beside a miscellaneous one: the file part comes first.
  runRows({{R"(piKorvid { file { loadMediaFile { } } loadDataFile: "x.asi" })", {"417.2"},
            R"(response { returnCode: RETURN_OK })", Application::Korvid10},
           // Two hud-window commands: the first in the table runs.
           {R"(piKorvid { hudWindow { removeHudWindow: "a" getAllHudWindows: true } })", {"446.1"},
            R"(response { returnCode: RETURN_COMMAND_FAILED description: "Command failed, check console for error messages." })",
            Application::Korvid10}});
}

// The tables of the display tree: every field of their Command claimed once, in
// the registration order.
TEST(DisplayTreeTables, EveryFieldIsClaimedOnceInOrder)
{
  using Claims = std::vector<std::pair<std::string, std::string>>;
  // The table is held by reference, not copied, because the loop below recognises two special
  // tables by their address.
  struct Expected {
    const RemoteApiLibrary::CommandTable& table;
    Claims claims;
  };
  // Each pair is a row's class name and the field it claims. The two cannot be derived from each
  // other: SetRadarParms claims setRadarParams, AddTexture claims add and SetViewportFov claims
  // setFov. Write both out as the table and the message spell them, at the position the row has in
  // its table.
  const Expected expected[] = {
      {RemoteApiLibrary::prefRuleCommands(),
       {{"LoadPrefRuleFile", "loadPrefRuleFile"},
        {"AddPrefRules", "addPrefRules"},
        {"RemovePrefRules", "removePrefRules"},
        {"ForceApplyAllPrefRules", "forceApplyAllPrefRules"},
        {"RemoveAllPrefRules", "removeAllPrefRules"}}},
      {RemoteApiLibrary::rfPropCommands(),
       {{"SetModelType", "setModelType"},       {"GetPOD", "getPOD"},
        {"GetLoss", "getLoss"},                 {"GetPPF", "getPPF"},
        {"GetSNR", "getSNR"},                   {"GetCNR", "getCNR"},
        {"GetOneWayPower", "getOneWayPower"},   {"GetReceivedPower", "getReceivedPower"},
        {"SetRadarParms", "setRadarParams"},    {"SetSlotData", "setSlotData"},
        {"GetSlotData", "getSlotData"},         {"SetPODLossThreshold", "setPODLossThreshold"},
        {"SetColorMap", "setColorMap"},         {"SetInputFiles", "setInputFiles"},
        {"GetInputFiles", "getInputFiles"},     {"ClearCache", "clearCache"},
        {"SlotExists", "slotExists"},           {"Valid", "valid"},
        {"SetRF", "setRF"}}},
      {RemoteApiLibrary::antennaCommands(),
       {{"SetAntennaInfo", "setAntennaInfo"},           {"ClearAntennaInfo", "clearAntennaInfo"},
        {"SetAntennaGain", "setAntennaGain"},           {"SetAntennaPower", "setAntennaPower"},
        {"SetAntennaFrequency", "setAntennaFrequency"}, {"SetAntennaPolarity", "setAntennaPolarity"},
        {"GetAntennaName", "getAntennaName"},           {"GetAntennaAlgorithm", "getAntennaAlgorithm"},
        {"GetAntennaFilename", "getAntennaFilename"},   {"GetAntennaGain", "getAntennaGain"},
        {"GetAntennaPatternGain", "getAntennaPatternGain"}, {"GetAntennaPower", "getAntennaPower"},
        {"GetAntennaFrequency", "getAntennaFrequency"}, {"GetAntennaPolarity", "getAntennaPolarity"}}},
      {RemoteApiLibrary::bookmarkCommands(),
       {{"AddBookmarkEvent", "addBookmarkEvent"},
        {"RemoveBookmarkEvent", "removeBookmarkEvent"},
        {"GetAllBookmarkEvents", "getAllBookmarkEvents"},
        {"GetBookmarkEventData", "getBookmarkEventData"},
        {"GetBookmarkEvent", "getBookmarkEvent"}}},
      {RemoteApiLibrary::landmarkCommands(),
       {{"CreateKorv3dLandmark", "createKorv3dLandmark"},
        {"RemoveKorv3dLandmark", "removeKorv3dLandmark"},
        {"UpdateKorv3dLandmark", "updateKorv3dLandmark"},
        {"GetKorv3dLandmark", "getKorv3dLandmark"},
        {"SetKorv3dLandmarkColor", "setKorv3dLandmarkColor"},
        {"GetKorv3dLandmarkOverrideColor", "getKorv3dLandmarkOverrideColor"},
        {"SetLandmarkPreference", "setLandmarkPreference"},
        {"GetLandmarkPreference", "getLandmarkPreference"}}},
      {RemoteApiLibrary::textureCommands(),
       {{"AddTexture", "add"},
        {"UpdateTexture", "updateTexture"},
        {"AddTextureStream", "addTextureStream"},
        {"UpdateTextureStream", "updateTextureStream"},
        {"SetPlatformTextureIcon", "setPlatformTextureIcon"},
        {"RemoveTexture", "removeTexture"}}},
      {RemoteApiLibrary::drawCommands(),
       {{"CreateAnimatedLine", "createAnimatedLine"}, {"CreateCircle", "createCircle"},
        {"RemoveAnimatedLine", "removeAnimatedLine"}, {"LoadGogFile", "loadGogFile"},
        {"UnloadGogFile", "unloadGogFile"},           {"ShowGogFile", "showGogFile"},
        {"SetGogFillColor", "setGogFillColor"},       {"SetGogLineColor", "setGogLineColor"},
        {"GetGogObject", "getGogObject"},             {"GetGogFilename", "getGogFilename"},
        {"GetGogFiles", "getGogFiles"},               {"GetAllGogObjects", "getAllGogObjects"},
        {"LoadGogStream", "loadGogStream"},           {"SerializeGogToStream", "serializeGogToStream"},
        {"SetEntityAcceptsProjector", "setEntityAcceptsProjector"}, {"GetGOGHost", "getGogHost"}}},
      {RemoteApiLibrary::rangeCalculationCommands(),
       {{"CalculateEntityValue", "calculate"},
        {"RemoveAll", "removeAll"},
        {"LoadConfiguration", "loadConfiguration"},
        {"GetConfiguration", "getConfiguration"}}},
      {RemoteApiLibrary::terrainCommands(),
       {{"SetTextureLayerActive", "setTextureLayerActive"},
        {"SetTextureLayerTransparency", "setTextureLayerTransparency"},
        {"SetTextureLayerCloudTransparency", "setTextureLayerCloudTransparency"},
        {"SetTextureLayerAltitude", "setTextureLayerAltitude"},
        {"AddProjectedTextureRasterSet", "addSet"},
        {"AddTextureLayer", "addLayer"},
        {"RemoveTextureLayer", "removeLayer"},
        {"FindSphere", "findSphere"},
        {"AddSqliteDbFileRasterSet", "addSqliteDbFileRasterSet"},
        {"AddGeoreferencedFileRasterSet", "addGeoreferencedFileRasterSet"},
        {"AddInMemoryGeographicRasterSet", "addInMemoryGeographicRasterSet"},
        {"SetRasterSetExtents", "setRasterSetExtents"},
        {"RemoveRasterSet", "removeRasterSet"},
        {"GetTerrainLayers", "getTerrainLayers"},
        {"GetLayerName", "getLayerName"},
        {"GetTextureLayerActive", "getTextureLayerActive"},
        {"GetTextureLayerTransparency", "getTextureLayerTransparency"},
        {"GetTextureLayerAltitude", "getTextureLayerAltitude"},
        {"GetTextureLayerFilenameOrUrl", "getTextureLayerFilenameOrUrl"},
        {"AddAltitudeLayer", "addAltitudeLayer"},
        {"RemoveAltitudeLayer", "removeAltitudeLayer"},
        {"SetAltitudeLayerActive", "setAltitudeLayerActive"}}},
      {RemoteApiLibrary::viewCommands(),
       {{"CycleEyeView", "cycleEyeView"},     {"CreateView", "createView"},
        {"ChangeView", "changeView"},         {"GetCurrentViewport", "getCurrentViewport"},
        {"GetViewString", "getViewString"},   {"DeleteView", "deleteView"},
        {"LoadViewFile", "loadViewFile"},     {"SaveViewFile", "saveViewFile"},
        {"SetCameraInfo", "setCameraInfo"},   {"GetCameraInfo", "getCameraInfo"},
        {"GetEyePosition", "getEyePosition"}, {"ViewMotion", "viewMotion"},
        {"MotionStop", "motionStop"},         {"SetViewportFov", "setFov"},
        {"GetOverheadMode", "getOverheadMode"}}},
      {RemoteApiLibrary::fileCommands(),
       {{"SerializeToStream", "serializeToStream"},
        {"DeserializeStream", "deserializeStream"},
        {"GetFileMetaData", "getFileMetadata"},
        {"LoadMediaFile", "loadMediaFile"}}},
      {RemoteApiLibrary::hostQuestionCommands(),
       {{"RunningInKorvid", "runningInKorvid"}, {"RunningInKorvid10", "runningInKorvid10"}}},
      {RemoteApiLibrary::miscellaneousCommands(),
       {{"LoadDataFile", "loadDataFile"},
        {"SaveDataFile", "saveDataFile"},
        {"SetPreferences", "setPreferences"},
        {"GetPreferences", "getPreferences"},
        {"GetRCSdB", "getRCSdB"},
        {"LoadDISCNFile", "loadDISCNFile"},
        {"LoadTerrainConfiguration", "loadTerrainConfiguration"},
        {"SetSettings", "setSettingsValues"},
        {"GetSettings", "getSettingsValues"},
        {"DoesSettingExist", "doesSettingExist"},
        {"GeodeticToScreenXY", "geodeticToScreenXY"},
        {"GetAltitudeForLL", "getAltitudeForLL"},
        {"SavePreferencesStream", "savePreferencesStream"},
        {"LoadPreferencesStream", "loadPreferencesStream"},
        {"SaveEntityPreferencesStream", "saveEntityPreferencesStream"},
        {"LoadEntityPreferencesStream", "loadEntityPreferencesStream"},
        {"GetRCSData", "getRCSData"},
        {"SetRCSData", "setRCSData"},
        {"GetEntityHooks", "getEntityHooks"},
        {"SetEntityHooked", "setEntityHooked"},
        {"IsEntityHooked", "isEntityHooked"},
        {"UnhookAllEntities", "unhookAllEntities"}}},
      {RemoteApiLibrary::hudWindowCommands(),
       {{"RegisterHudWindow", "registerHudWindow"},
        {"RemoveHudWindow", "removeHudWindow"},
        {"GetAllHudWindows", "getAllHudWindows"},
        {"GetHudWindowPosition", "getHudWindowPosition"},
        {"SetHudWindowPosition", "setHudWindowPosition"},
        {"ResetHudWindowPosition", "resetHudWindowPosition"},
        {"ResetAllHudWindowPositions", "resetAllHudWindowPositions"},
        {"GetHudWindowSize", "getHudWindowSize"},
        {"SetHudWindowSize", "setHudWindowSize"}}},
  };
  // Collects the fields claimed by the host-question and miscellaneous tables together. These two
  // share the display Command itself, so only their union can be complete.
  std::set<std::string> displayFields;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.table.processorName());
    Claims claims;
    for (std::size_t r = 0; r < e.table.size(); ++r)
      claims.emplace_back(e.table.row(r).className, e.table.claimedField(r));
    // Compares whole vectors, so a missing, extra, repeated or moved row fails, and the trace
    // names the table. Order is part of the contract because it decides which of several filled
    // fields runs.
    EXPECT_EQ(e.claims, claims);
    // A part's table claims every field of its Command.
    if (&e.table != &RemoteApiLibrary::hostQuestionCommands() && &e.table != &RemoteApiLibrary::miscellaneousCommands()) {
      // Stays 0 if no field of the display Command leads to this table, and the comparison below
      // then fails, since no expected list is empty.
      std::size_t fields = 0;
      for (int f = 0; f < RemoteApi::PIKorvid::Command::descriptor()->field_count(); ++f) {
        // A fresh command for each field, so that exactly one field is set when the table is
        // asked.
        RemoteApi::Command one;
        const auto* field = RemoteApi::PIKorvid::Command::descriptor()->field(f);
        // Scalar fields have no message type, and MutableMessage may only be called on message
        // fields.
        if (field->message_type() == nullptr)
          continue;
        one.mutable_pikorvid()->GetReflection()->MutableMessage(one.mutable_pikorvid(), field);
        // The table itself tells which part it belongs to: commandOf gives a message only when
        // that part is present. For the view table this happens at the view field, whose Command
        // must then have 15 fields to match the 15 rows.
        if (e.table.commandOf(one) != nullptr)
          fields = static_cast<std::size_t>(field->message_type()->field_count());
      }
      // The names were already compared with a list free of duplicates, so an equal count means
      // that no field is left over. A field added to a part's message without a row in its table
      // fails here.
      EXPECT_EQ(fields, claims.size());
    }
    if (&e.table == &RemoteApiLibrary::hostQuestionCommands() || &e.table == &RemoteApiLibrary::miscellaneousCommands())
    {
      // insert() reports false for a name already in the set, which catches a field claimed twice,
      // be it within one table or by both.
      for (const auto& claim : claims)
        EXPECT_TRUE(displayFields.insert(claim.second).second) << claim.second;
    }
  }
  // Every scalar or argument field of the display Command (those that are no
  // sub-package) has its class.
  const google::protobuf::Descriptor* display = RemoteApi::PIKorvid::Command::descriptor();
  // Field numbers from 20 up are taken to be the display Command's own commands, and lower ones
  // its parts. A new command numbered 20 or more without a row in either table fails with its
  // name; one numbered below 20 would slip past this loop, so the numbering has to be kept.
  for (int f = 0; f < display->field_count(); ++f)
    if (display->field(f)->number() >= 20)
    {
      EXPECT_EQ(1u, displayFields.count(display->field(f)->name())) << display->field(f)->name();
    }
}

}  // namespace
