// Entity display preferences: the wrappers' records, the stand-in's settings per
// entity, preferences by field path and preference streams.

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidPreferences.h"
#include "framework/display/tests/DisplayServicesTest.h"
#include "standin/host/display/LabelSettings.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace preferencesTestFile
{

namespace
{
using namespace displayTest;
using namespace PIKorvid;

PIKorvTextSettings gText;
PIKorvLabelSettings gLabel;
std::string gValue;
std::ostringstream gOut;
std::istringstream gIn;

// Holds the call table in one place, so that the run with a host and the run without one cannot
// drift apart.
class PreferencesTest : public DisplayServicesTest
{
protected:
  // Row order is part of the expectations: getAlphaVolume answers "false" before setAlphaVolume
  // and "true" after it, and the stream rows at the end reuse text an earlier row saved. A row
  // inserted in the middle can therefore change the answers below it.
  std::vector<WrapperCase> rows()
  {
    // The ids are copied into locals so that the lambdas can capture them by value. Only the row
    // that needs the beam captures this, and that one must not outlive the fixture.
    const unsigned long p = platform;
    const unsigned long j = projector;
    // Address list shared by the rows whose record carries a single address that the test cannot
    // name beforehand. Rows that pass a buffer of their own, such as &gText, spell the list out so
    // that the exact pointer is checked.
    const std::vector<const void*> id = {kAnyAddress};
    // A row gives the call, the request number, the integers, doubles, texts and addresses of its
    // record, then the answer with a host and the answer without. Colours stand among the integers
    // as signed 32-bit values: 0xFF00FF00 is sent as -16711936, yet the getter answers it unsigned
    // as 4278255360.
    return {
        {"getAlphaVolume", [p] { return text(getAlphaVolume(p)); }, 404, RecordKind::CatchAll, {}, {}, {},
         {kAnyAddress, kAnyAddress}, "false", "false"},
        {"setAlphaVolume", none([p] { setAlphaVolume(p, true); }), 405, RecordKind::CatchAll, {1}, {}, {}, id, "", ""},
        {"getAlphaVolume after setting", [p] { return text(getAlphaVolume(p)); }, 404, RecordKind::CatchAll, {}, {},
         {}, {kAnyAddress, kAnyAddress}, "true", "false"},
        {"setTextSettings",
         [p] {
           // The three values differ from the defaults (times.ttf 15, 4294967295 and 1), so the
           // next row can tell settings that were stored from a record that was merely left alone.
           gText.fontName = "arial.ttf 20";
           gText.color = 0x11223344;
           gText.scale = 2.0;
           return text(setTextSettings(p, &gText, true));
         },
         413, RecordKind::CatchAll, {1, 1, 1}, {}, {}, {kAnyAddress, &gText}, "0", "1"},
        {"getTextSettings",
         [p] {
           // Back to the defaults before reading; otherwise the values written by the previous row
           // would still be here and the read would seem to work even if nothing was filled in.
           // With no host these defaults are what the row reports.
           gText = PIKorvTextSettings();
           // The status is taken in a statement of its own because C++ leaves the evaluation order
           // of function arguments open; inside texts() the fields could be copied before the call
           // had filled them.
           const int status = getTextSettings(p, &gText);
           // The colour 0x11223344 comes out in decimal as 287454020, and the scale 2.0 as a plain
           // 2.
           return texts(status, gText.fontName, gText.color, gText.scale);
         },
         413, RecordKind::CatchAll, {0, 1}, {}, {}, {kAnyAddress, &gText}, "0 arial.ttf 20 287454020 2",
         "1 times.ttf 15 4294967295 1"},
        {"getTextSettings of an unknown entity", [] { return text(getTextSettings(999, &gText)); }, 413,
         RecordKind::CatchAll, {0, 1}, {}, {}, {kAnyAddress, &gText}, "1", "1"},
        {"getLabelVisibility", [p] { return text(getLabelVisibility(p)); }, 415, RecordKind::CatchAll, {0, 0}, {}, {}, id,
         "true", "false"},
        {"setLabelVisibility", none([p] { setLabelVisibility(p, false, true); }), 415, RecordKind::CatchAll, {1, 0, 1},
         {}, {}, id, "", ""},
        {"getLabelVisibility after hiding", [p] { return text(getLabelVisibility(p)); }, 415, RecordKind::CatchAll,
         {0, 0}, {}, {}, id, "false", "false"},
        {"setPrefDrawFlag", none([p] { setPrefDrawFlag(p, false, false); }), 416, RecordKind::CatchAll, {0, 0, 0}, {},
         {}, id, "", ""},
        {"getPrefDrawFlag", [p] { return text(getPrefDrawFlag(p)); }, 416, RecordKind::CatchAll, {1, 0}, {}, {}, id,
         "false", "false"},
        {"setEntityAcceptsProjector", [p, j] { return text(setEntityAcceptsProjector(p, j, true)); }, 416,
         RecordKind::CatchAll, {2, 1, 1}, {}, {}, {kAnyAddress, kAnyAddress}, "0", "1"},
        {"setPlatformAcceptsProjector of a platform that is no projector",
         [p] { return text(setPlatformAcceptsProjector(p, p, false)); }, 416, RecordKind::CatchAll, {2, 1, 0}, {}, {},
         {kAnyAddress, kAnyAddress}, "1", "1"},
        {"setCircleHighlight", [p] { return text(setCircleHighlight(p, true, 0xFFFFFFFF, true)); }, 422,
         RecordKind::CatchAll, {0, 1, -1, 1, 1}, {}, {}, id, "0", "1"},
        {"getCircleHighlightEnabled", [p] { return text(getCircleHighlightEnabled(p)); }, 422, RecordKind::CatchAll,
         {1, 0}, {}, {}, id, "true", "false"},
        {"getCircleHighlightColor", [p] { return text(getCircleHighlightColor(p)); }, 422, RecordKind::CatchAll, {2, 0},
         {}, {}, id, "4294967295", "0"},
        {"setCircleHighlight of an unknown entity", [] { return text(setCircleHighlight(999, false, 0, true)); }, 422,
         RecordKind::CatchAll, {0, 0, 0, 1, 1}, {}, {}, id, "1", "1"},
        {"setUseAlias", [p] { return text(setUseAlias(p, true)); }, 275, RecordKind::CatchAll, {1, 1, 1}, {}, {}, id,
         "0", "1"},
        {"getUseAlias", [p] { return text(getUseAlias(p)); }, 275, RecordKind::CatchAll, {0, 0}, {}, {}, id, "true",
         "false"},
        {"setUseAlias of an unknown entity", [] { return text(setUseAlias(999, false)); }, 275, RecordKind::CatchAll,
         {1, 0, 1}, {}, {}, id, "1", "1"},
        {"setTrackHistory", none([p] { setTrackHistory(p, 25); }), 426, RecordKind::CatchAll, {0, 25}, {}, {}, id, "",
         ""},
        {"getTrackHistory", [p] { return text(getTrackHistory(p)); }, 426, RecordKind::CatchAll, {1, 0}, {}, {}, id,
         "25", "0"},
        {"setTrackOverrideColor", none([p] { setTrackOverrideColor(p, 0xFF00FF00, true); }), 426, RecordKind::CatchAll,
         {2, -16711936, 1}, {}, {}, id, "", ""},
        {"getTrackOverrideColor", [p] { return text(getTrackOverrideColor(p)); }, 426, RecordKind::CatchAll, {3, 0}, {},
         {}, id, "4278255360", "0"},
        {"getUseTrackOverrideColor", [p] { return text(getUseTrackOverrideColor(p)); }, 426, RecordKind::CatchAll,
         {4, 0}, {}, {}, id, "true", "false"},
        {"setOverrideColor", none([p] { setOverrideColor(p, 0x12345678, false); }), 427, RecordKind::CatchAll,
         {0, 0x12345678, 0}, {}, {}, id, "", ""},
        {"getOverrideColor", [p] { return text(getOverrideColor(p)); }, 427, RecordKind::CatchAll, {1, 0}, {}, {}, id,
         "305419896", "0"},
        {"getUseOverrideColor", [p] { return text(getUseOverrideColor(p)); }, 427, RecordKind::CatchAll, {2, 0}, {}, {},
         id, "false", "false"},
        {"setLabelSettings",
         [p] {
           // Both values differ from the defaults that the next row shows without a host, which
           // are arial.ttf 12 and 0.
           gLabel.fontName = "courier.ttf 9";
           gLabel.fields = 5;
           return text(setLabelSettings(p, &gLabel, false));
         },
         437, RecordKind::CatchAll, {1, 1, 0}, {}, {}, {kAnyAddress, &gLabel}, "0", "1"},
        {"getLabelSettings",
         [p] {
           // Reset for the same reason as the text settings: only an answer from the host can
           // bring back courier.ttf 9 and 5.
           gLabel = PIKorvLabelSettings();
           const int status = getLabelSettings(p, &gLabel);
           return texts(status, gLabel.fontName, gLabel.fields);
         },
         437, RecordKind::CatchAll, {0, 1}, {}, {}, {kAnyAddress, &gLabel}, "0 courier.ttf 9 5", "1 arial.ttf 12 0"},
        {"setPlatformTrackDrawMode", [p] { return text(setPlatformTrackDrawMode(p, 2)); }, 441, RecordKind::CatchAll,
         {0, 2, 1}, {}, {}, id, "0", "1"},
        {"setPlatformTrackDrawMode of a beam", [this] { return text(setPlatformTrackDrawMode(beam, 2)); }, 441,
         RecordKind::CatchAll, {0, 2, 1}, {}, {}, id, "1", "1"},
        {"setPreference", [p] { return text(setPreference(p, "circleHilightColor", "0xFF0000FF")); }, 280,
         RecordKind::CatchAll, {1, 1}, {}, {"circleHilightColor", "0xFF0000FF"}, id, "0", "1"},
        {"getPreference",
         [p] {
           // A marker that no preference holds. It shows whether the call wrote to the text at
           // all: without a host the status is 1 and the marker is still there.
           gValue = "unchanged";
           // The colour comes back in the spelling it was set with, 0xFF0000FF, not as a decimal
           // number.
           const int status = getPreference(p, "circleHilightColor", &gValue);
           return texts(status, gValue);
         },
         280, RecordKind::CatchAll, {0, 1}, {}, {"circleHilightColor"}, {kAnyAddress, &gValue}, "0 0xFF0000FF",
         "1 unchanged"},
        {"setPreference of a path the stand-in does not model",
         [p] { return text(setPreference(p, "platform.model.scale", "3")); }, 280, RecordKind::CatchAll, {1, 1}, {},
         {"platform.model.scale", "3"}, id, "0", "1"},
        {"setPreference with a value that does not fit", [p] { return text(setPreference(p, "drawCircleHilight", "maybe")); },
         280, RecordKind::CatchAll, {1, 1}, {}, {"drawCircleHilight", "maybe"}, id, "1", "1"},
        {"getPreference of a path never set",
         [p] {
           // Here the marker must survive with a host too: a path that is neither modelled nor set
           // answers 1 and leaves the caller's text untouched.
           gValue = "unchanged";
           const int status = getPreference(p, "nothing.here", &gValue);
           return texts(status, gValue);
         },
         280, RecordKind::CatchAll, {0, 1}, {}, {"nothing.here"}, {kAnyAddress, &gValue}, "1 unchanged", "1 unchanged"},
        {"savePreferencesStream",
         [] {
           // The stream is shared between rows, so it is emptied first; text left by an earlier
           // call would otherwise satisfy the search below.
           gOut.str("");
           const int status = savePreferencesStream(gOut);
           // Looks only for an entity line, since the full text depends on all the settings made
           // by the rows above. Without a host nothing is written and the search gives false.
           return texts(status, gOut.str().find("entity ") != std::string::npos);
         },
         280, RecordKind::CatchAll, {2, 1}, {}, {}, {&gOut}, "0 true", "1 false"},
        {"saveEntityPreferencesStream",
         [p] {
           // What this row leaves in gOut is the input of both load rows below, so no row that
           // writes to gOut may come between them.
           gOut.str("");
           const int status = saveEntityPreferencesStream(p, gOut);
           return texts(status, gOut.str().find("platform.model.scale=3\n") != std::string::npos);
         },
         280, RecordKind::CatchAll, {4, 1}, {}, {}, {kAnyAddress, &gOut}, "0 true", "1 false"},
        {"loadPreferencesStream",
         [] {
           // Replacing the text with str() does not reset the stream's state flags. An end-of-file
           // flag left by an earlier read would make the next read fail at once.
           gIn.clear();
           // gOut now holds the set of one entity, which has no entity lines. The loader for all
           // entities must refuse it, hence the 1 even with a host.
           gIn.str(gOut.str());
           return text(loadPreferencesStream(gIn));
         },
         280, RecordKind::CatchAll, {3, 1}, {}, {}, {&gIn}, "1", "1"},
        {"loadEntityPreferencesStream",
         [p] {
           // The flags are reset again because the previous row may have read this stream to its
           // end.
           gIn.clear();
           gIn.str(gOut.str());
           // The same text that the previous row saw refused is accepted here, because the entity
           // is given by the argument instead of by a line in the stream.
           return text(loadEntityPreferencesStream(p, gIn));
         },
         280, RecordKind::CatchAll, {5, 1}, {}, {}, {kAnyAddress, &gIn}, "0", "1"},
    };
  }
};

TEST_F(PreferencesTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(rows());
  const korvStandin::EntityDisplay* d = display().entities().find(platform);
  // Stops the test here, since the checks below dereference the pointer.
  ASSERT_NE(d, nullptr);
  // Also shows that the refused setPlatformAcceptsProjector(p, p, false) did not replace the
  // projector accepted one row earlier.
  EXPECT_EQ(d->acceptsProjector, projector);
  EXPECT_TRUE(d->projectorOnTop);
  // setCircleHighlight first stored 0xFFFFFFFF; the later setPreference on circleHilightColor must
  // have replaced that same value, not one kept beside it.
  EXPECT_EQ(d->circleHighlightColor, 0xFF0000FFu) << "set by field path";
  // The length is read from the scenario's attributes, not from the display record, although
  // setTrackHistory is a display call.
  EXPECT_EQ(scenario().entity(platform)->attributes().historyPoints, 25) << "one history length for every service";
}

// Uses the last column of the table. The globals may still hold what another test left in them,
// which is why the reading rows reset their buffers before the call.
TEST_F(PreferencesTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

TEST_F(PreferencesTest, ADefaultTextSettingsRecordHoldsTheDefaults)
{
  const PIKorvTextSettings s;
  EXPECT_EQ(texts(s.use3DFont, s.fontName, s.color, s.xOffset, s.yOffset, s.scale), "false times.ttf 15 4294967295 0 0 1");
  // Copies the block into a vector so that a mismatch prints the values; the literal also fixes
  // PI_OPT_COUNT at nine entries.
  EXPECT_EQ(std::vector<int>(s.options, s.options + PI_OPT_COUNT), (std::vector<int>{0, 0, 2, 2, 2, 2, 2, 2, 0}));
  // A copy has its own options block.
  PIKorvTextSettings copy(s);
  // Compares where the blocks are, not what they hold: two records pointing at one block would
  // change each other's options.
  EXPECT_NE(copy.options, s.options);
  // The default here is 0, so writing 9 through the copy would be visible in s if the block were
  // shared.
  copy.options[0] = 9;
  EXPECT_EQ(s.options[0], 0);
}

TEST_F(PreferencesTest, FieldPathsAndTheTypedServicesShowTheSameSettings)
{
  // The geographic alerts' blink and the configuration rules' preferences meet.
  ASSERT_EQ(setCircleHighlight(platform, true, 0xFFFFFFFF, true), 0);
  // Reused for the reads below; each of them is asserted to succeed before the text is looked at,
  // so a stale value cannot pass.
  std::string value;
  ASSERT_EQ(getPreference(platform, "drawCircleHilight", &value), 0);
  EXPECT_EQ(value, "true");
  // Now the other direction: written as text by path, read through the typed getter.
  ASSERT_EQ(setPreference(platform, "drawCircleHilight", "false"), 0);
  EXPECT_FALSE(getCircleHighlightEnabled(platform));
  // Colours are accepted in decimal as well as in hexadecimal; 65280 is 0xFF00.
  ASSERT_EQ(setPreference(platform, "circleHilightColor", "65280"), 0);
  EXPECT_EQ(getCircleHighlightColor(platform), 65280u);
  // A blank is allowed in a value, though the table below shows that it is refused in a path.
  ASSERT_EQ(setPreference(platform, "textSettings.fontName", "a b.ttf 10"), 0);
  PIKorvTextSettings text;
  ASSERT_EQ(getTextSettings(platform, &text), 0);
  EXPECT_EQ(text.fontName, "a b.ttf 10");
  // Numbers are texts with a decimal point under every locale.
  ASSERT_EQ(setPreference(platform, "textSettings.scale", "1.5"), 0);
  ASSERT_EQ(getPreference(platform, "textSettings.scale", &value), 0);
  EXPECT_EQ(value, "1.5");

  // Inputs that must be refused: paths that are empty or contain a blank or an equals sign, and
  // values that do not fit the setting's type. For a colour, 0x100000000 is one more than 32 bits
  // can hold, and "12 34" begins like a number but does not end as one.
  const struct
  {
    const char* path;
    const char* value;
  } refused[] = {
      {"", "x"},          {"has blank", "x"},  {"a=b", "x"},
      {"circleHilightColor", "-1"},            {"circleHilightColor", "0x100000000"},
      {"circleHilightColor", "12 34"},         {"useAlias", "yes"},
      {"textSettings.scale", "nan"},           {"trackDrawMode", "99999999999"},
  };
  for (const auto& r : refused)
  {
    EXPECT_EQ(setPreference(platform, r.path, r.value), 1) << r.path << "=" << r.value;
  }
  // Three of the refused values were meant for this colour, so it must still be the 65280 set
  // before the loop.
  EXPECT_EQ(getCircleHighlightColor(platform), 65280u);
  // The path and value are valid here, which leaves the id as the only reason to refuse.
  EXPECT_EQ(setPreference(999, "draw", "true"), 1) << "unknown entity";
}

TEST_F(PreferencesTest, PreferenceStreamsRoundTripAndABadStreamChangesNothing)
{
  // Three settings on two entities: a switch, a free text and a colour. The text contains a line
  // break and a backslash, which a format with one preference per line can only carry by escaping
  // them.
  ASSERT_EQ(setPreference(platform, "useAlias", "true"), 0);
  ASSERT_EQ(setPreference(platform, "note", "two\nlines \\ and a backslash"), 0);
  ASSERT_EQ(setPreference(beam, "overrideColor", "0x00FF00FF"), 0);
  std::ostringstream all;
  ASSERT_EQ(savePreferencesStream(all), 0);

  // All three are changed after saving; otherwise a load that did nothing would pass.
  ASSERT_EQ(setPreference(platform, "useAlias", "false"), 0);
  ASSERT_EQ(setPreference(platform, "note", "changed"), 0);
  ASSERT_EQ(setPreference(beam, "overrideColor", "0"), 0);
  std::istringstream in(all.str());
  ASSERT_EQ(loadPreferencesStream(in), 0);
  EXPECT_TRUE(getUseAlias(platform));
  EXPECT_EQ(getOverrideColor(beam), 0x00FF00FFu);
  std::string note;
  ASSERT_EQ(getPreference(platform, "note", &note), 0);
  // The line break and the backslash come back as they were, so escaping on save and unescaping on
  // load match.
  EXPECT_EQ(note, "two\nlines \\ and a backslash");

  // A valid beginning that would switch useAlias to false. Put in front of the bad lines, it
  // reveals a loader that applies lines as it reads them, because useAlias is true at this point.
  const std::string good = "# korvid-standin preferences 1\nentity " + std::to_string(platform) + "\nuseAlias=false\n";
  // One defect per entry, named beside it. The fourth entry leaves out the valid beginning,
  // because its defect is a field that comes before any entity line.
  const std::string bad[] = {
      good + "entity 999\ndraw=true\n",                                       // unknown entity
      good + "draw=perhaps\n",                                                // value that does not fit
      good + "no equals sign\n",                                              // malformed line
      "useAlias=false\n",                                                     // field before any entity
      good + "note=bad \\q escape\n",                                         // bad escape
      good + "entity x\n",                                                    // not an id
  };
  for (const std::string& text : bad)
  {
    std::istringstream badIn(text);
    EXPECT_EQ(loadPreferencesStream(badIn), 1) << text;
    // Checked after each stream, so that the message names the one that was partly applied.
    EXPECT_TRUE(getUseAlias(platform)) << "nothing of a bad stream is taken: " << text;
  }
  // The text is a valid start for the loader of all entities; handed to the loader for one entity
  // it is refused because of its entity line, even though that line names the same platform.
  std::istringstream entityLines(good);
  EXPECT_EQ(loadEntityPreferencesStream(platform, entityLines), 1) << "an entity's set has no entity lines";
  EXPECT_TRUE(getUseAlias(platform));
  // This text has no entity line, so the refusal must come from the unknown id.
  std::istringstream unknown("draw=false\n");
  EXPECT_EQ(loadEntityPreferencesStream(999, unknown), 1);
}

// A read makes no display record: an entity nothing was set for is drawn with the
// defaults, and a live feed's platforms that are only asked about leave nothing behind.
// What was kept for an entity (its record, its texture icon, its range associations,
// its radio settings) goes when the entity goes, with what hung on it, and all of it
// when the scenario goes; the dump holds the records of the entities there are.
TEST_F(PreferencesTest, WhatIsKeptForAnEntityGoesWithItAndAReadKeepsNothing)
{
  std::string value;
  PIKorvTextSettings textRead;
  PIKorvLabelSettings labelRead;
  std::ostringstream saved;
  // The reading services are listed with their names so that one loop can check after each call
  // and report which of them created a record.
  const std::vector<std::pair<const char*, std::function<void()>>> reads = {
      {"getUseAlias", [&] { EXPECT_FALSE(getUseAlias(platform)); }},
      {"getTextSettings", [&] { EXPECT_EQ(getTextSettings(platform, &textRead), 0); }},
      {"getLabelSettings", [&] { EXPECT_EQ(getLabelSettings(platform, &labelRead), 0); }},
      {"getLabelVisibility", [&] { EXPECT_TRUE(getLabelVisibility(platform)); }},
      {"getPrefDrawFlag", [&] { EXPECT_TRUE(getPrefDrawFlag(platform)); }},
      {"getCircleHighlightEnabled", [&] { EXPECT_FALSE(getCircleHighlightEnabled(platform)); }},
      {"getCircleHighlightColor", [&] { getCircleHighlightColor(platform); }},
      {"getTrackHistory", [&] { getTrackHistory(platform); }},
      {"getTrackOverrideColor", [&] { getTrackOverrideColor(platform); }},
      {"getUseTrackOverrideColor", [&] { EXPECT_FALSE(getUseTrackOverrideColor(platform)); }},
      {"getOverrideColor", [&] { getOverrideColor(platform); }},
      {"getUseOverrideColor", [&] { EXPECT_FALSE(getUseOverrideColor(platform)); }},
      {"getAlphaVolume", [&] { EXPECT_FALSE(getAlphaVolume(platform)); }},
      {"getPreference", [&] { EXPECT_EQ(getPreference(platform, "useAlias", &value), 0); }},
      {"saveEntityPreferencesStream", [&] { EXPECT_EQ(saveEntityPreferencesStream(platform, saved), 0); }},
      {"savePreferencesStream", [&] { EXPECT_EQ(savePreferencesStream(saved), 0); }},
  };
  for (const auto& [what, read] : reads)
  {
    read();
    // The fixture starts without display records, so a single entry here was made by the read just
    // done.
    EXPECT_TRUE(display().entities().all().empty()) << what << " made a record";
  }
  // A modelled path that was never set answers status 0 and its default as text, unlike an unknown
  // path, which answers 1.
  EXPECT_EQ(value, "false");

  // A second platform that is not removed, so that the test also notices a clean-up that takes too
  // much.
  korvStandin::PlatformData other;
  other.header.name = "bravo";
  const unsigned long stays = scenario().create(0, other);
  ASSERT_EQ(setUseAlias(platform, true), 0);
  ASSERT_EQ(setPreference(beam, "overrideColor", "0x00FF00FF"), 0);
  ASSERT_EQ(setPlatformAcceptsProjector(platform, projector, true), 0);
  ASSERT_EQ(setUseAlias(stays, true), 0);
  korvStandin::SceneObjects& scene = display().scene();
  // The maps are filled directly, without going through a service, since only their clean-up is
  // tested here.
  scene.textureIcons()[platform] = 1;
  scene.textureIcons()[stays] = 2;
  // The two associations have the removed side at opposite ends: the first starts at the platform,
  // the second ends at its beam. Both must go, although their other end stays.
  scene.setAssociation(korvStandin::RangeAssociation{platform, stays, true, 0});
  scene.setAssociation(korvStandin::RangeAssociation{stays, beam, true, 0});
  korvStandin::RadioSettings& radio = display().radio();
  // Antenna and propagation settings hang on the beam, so they vanish only if removing the
  // platform also cleans up after its beam.
  radio.antennas[beam].gain = 3.0;
  radio.crossSections[platform].frequency = 9.0f;
  radio.crossSections[stays].frequency = 8.0f;
  radio.propagation[beam].model = 1;
  // Three records: platform, beam and the second platform. Accepting the projector is stored with
  // the platform and adds none.
  ASSERT_EQ(display().entities().all().size(), 3u);

  PIData::removePlatformBeamOrGate(platform, true);
  std::vector<unsigned long> kept;
  for (const auto& d : display().entities().all())
    kept.push_back(d.first);
  // The braces build a list with one element; parentheses would build a vector of that many zeros.
  EXPECT_EQ(kept, std::vector<unsigned long>{stays}) << "the platform's, its beam's and its projector's went";
  EXPECT_EQ(scene.textureIcons().size(), 1u);
  EXPECT_EQ(scene.textureIcons().count(stays), 1u);
  EXPECT_TRUE(scene.associations().empty());
  EXPECT_TRUE(radio.antennas.empty());
  EXPECT_TRUE(radio.propagation.empty());
  EXPECT_EQ(radio.crossSections.size(), 1u);
  const nlohmann::json dump = nlohmann::json::parse(display().reportJson());
  // Must stop the test when the key is missing, because operator[] on a const json object requires
  // the key to exist.
  ASSERT_TRUE(dump.contains("entities")) << dump.dump();
  EXPECT_EQ(dump["entities"].size(), 1u) << dump["entities"].dump();
  // The dump uses the ids as object keys, so they are looked up as decimal text.
  EXPECT_TRUE(dump["entities"].contains(std::to_string(stays))) << dump["entities"].dump();

  // Removes the second platform's leftovers as well. The references scene and radio are read again
  // afterwards, so deleting a scenario has to empty these containers and keep the objects that own
  // them.
  PIData::deleteScenario();
  EXPECT_TRUE(display().entities().all().empty());
  EXPECT_TRUE(scene.textureIcons().empty());
  EXPECT_TRUE(radio.crossSections.empty());
}
}

}  // namespace preferencesTestFile
