// The settings model: the reference and its listeners, the style setters, and the
// settings file read and written through FOX's own FXSettings.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include "core/tests/NotAFile.h"
#include "framework/common/PIActions.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/CategoryData.h"
#include "plugins/proximap/SRTSettings.h"
#include "plugins/proximap/SRTSettingsFile.h"
#include "plugins/proximap/tests/ProximapTestSupport.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/testing/HostFixture.h"
#include "core/tests/FileSizeLimit.h"

namespace
{
using proximapTest::ProximapTest;

// Counts the two notifications apart, so a test can state how many times each one came, zero
// included. The fixture adds one of these to its settings before the test body runs, so the counts
// cover whatever the test itself does.
class Recording : public SRTSettings::Listener
{
public:
  void referenceChanged() override { ++references; }
  void foxWindowStyleChanged() override { ++styles; }
  int references = 0;
  int styles = 0;
};

// Counts the changes one id list reports. The reference test hangs it on the preset list to tell a
// reference change that polls the presets from one that does not.
class PollCounter : public SRTAbstractIdList::Listener
{
public:
  void idListChanged(const SRTAbstractIdList&) override { ++count; }
  int count = 0;
};

// Reads the bytes as they are, since stream buffer iterators skip no white space. A file that
// cannot be opened gives an empty string rather than an error, so a test that looks for a text in
// it fails on the search.
std::string slurp(const std::string& path)
{
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test a settings object of its own with a counting listener, a category manager and a
// temporary folder. The settings are made after the base set-up and dropped before the base
// tear-down, so they live wholly inside what the base class provides.
class SettingsTest : public ProximapTest
{
protected:
  void SetUp() override
  {
    ProximapTest::SetUp();
    settings = std::make_unique<SRTSettings>(foxtest::app(), manager);
    settings->addListener(recording);
  }
  void TearDown() override
  {
    // Done by hand, because the fixture's members would otherwise be destroyed after the base
    // tear-down has run.
    settings.reset();
    ProximapTest::TearDown();
  }
  std::string file(const std::string& name) { return dir.file(name); }

  // Declared before the settings that are built on it: members are destroyed in reverse order, so
  // the manager outlasts them.
  CategoryManager manager;
  std::unique_ptr<SRTSettings> settings;
  // Shared with the settings, while the fixture keeps its own hold so that a test can read the
  // counters at any point.
  std::shared_ptr<Recording> recording = std::make_shared<Recording>();
  foxtest::TempDir dir;
};

// Every stored field of one settings object, as text, in key order.
std::vector<std::string> storedFields(const SRTSettings& s)
{
  // Tests rely on the positions: range is entry 0, font is entry 8 and the hot key comes last. A
  // new field has to keep these places or the tests that overwrite them must follow. There are 16
  // entries here, then 7 + 7 column widths, 3 numbers, 3 dialog style values, 3 list texts and the
  // hot key, 40 in all. Numbers become text with six decimals, so 250.5 is "250.500000" in the C
  // locale, and ranges that differ by less than that look equal. The reference itself is left out.
  std::vector<std::string> f = {std::to_string(s.range),
                                std::to_string(s.drawLines),
                                std::to_string(s.autoEnableGraphics),
                                std::to_string(s.includeAltitude),
                                std::to_string(s.includeVerticalDatum),
                                std::to_string(s.stipple1Color),
                                std::to_string(s.stipple2Color),
                                std::to_string(s.textColor),
                                s.font,
                                std::to_string(s.distanceUnits),
                                std::to_string(s.altitudeUnits),
                                std::to_string(s.precision),
                                std::to_string(s.useToRefHeading),
                                std::to_string(s.useMagVar),
                                std::to_string(s.useMslAlt),
                                std::to_string(s.windowOnTop())};
  for (int w : s.presetColumnWidths)
    f.push_back(std::to_string(w));
  for (int w : s.autoColumnWidths)
    f.push_back(std::to_string(w));
  for (int v : {s.listSplit, s.referenceTrackFilter, s.presetTrackFilter})
    f.push_back(std::to_string(v));
  f.push_back(s.dialogFont());
  f.push_back(std::to_string(s.dialogTextColor()));
  f.push_back(std::to_string(s.dialogBackgroundColor()));
  f.push_back(s.referenceList.saveToString());
  f.push_back(s.presetList.saveToString());
  f.push_back(s.autoPopulateFilter->saveToString());
  // Last on purpose: the save and load tests replace this entry through back(), as the hot key
  // follows other rules than the rest.
  f.push_back(s.hotKey);
  return f;
}

// examples/proximap, the file docs/proximap.md starts the plug-in with: each key it
// names is taken, the others keep their values.
TEST_F(SettingsTest, TheExampleFileSetsWhatItNames)
{
  // tests/data of this plug-in lies four folders below the repository's top folder.
  const std::string path = proximapTest::dataDir() + "/../../../../examples/proximap/SmartRangeTool.prefs";
  // Taken before the load, so the last check compares with what the object held and not with a
  // fixed colour.
  const std::uint32_t stipple = settings->stipple1Color;
  ASSERT_EQ(0, settings->loadFromFile(path));
  // Ranges are held in metres whatever the display unit: 10 nautical miles of 1852 m are 18520.
  EXPECT_EQ(18520.0, settings->range);
  EXPECT_EQ(26, settings->distanceUnits);  // nautical miles
  EXPECT_EQ(24, settings->altitudeUnits);  // feet
  EXPECT_EQ(1, settings->precision);
  EXPECT_TRUE(settings->drawLines && settings->autoEnableGraphics && settings->includeAltitude);
  EXPECT_FALSE(settings->includeVerticalDatum || settings->useMagVar || settings->windowOnTop());
  EXPECT_EQ("Ctrl-F7", settings->hotKey);
  EXPECT_EQ(stipple, settings->stipple1Color) << "a key the file leaves out keeps its value";
}

TEST_F(SettingsTest, DefaultsAreTheDocumentedOnes)
{
  EXPECT_EQ(4000.0, settings->range);
  EXPECT_TRUE(settings->drawLines && settings->autoEnableGraphics && settings->includeAltitude &&
              settings->includeVerticalDatum && settings->windowOnTop());
  // Colours are held as red, green, blue, alpha from the highest byte down, so 0xFF0000FF is
  // opaque red. The two below are opaque yellow and cyan.
  EXPECT_EQ(0xFF0000FFu, settings->stipple1Color);
  EXPECT_EQ(0xFFFF00FFu, settings->stipple2Color);
  EXPECT_EQ(0x00FFFFFFu, settings->textColor);
  EXPECT_EQ("arialbd.ttf 10", settings->font);
  EXPECT_EQ(29, settings->distanceUnits);
  EXPECT_EQ(24, settings->altitudeUnits);
  EXPECT_EQ(3, settings->precision);
  // Seven widths, and the automatic table starts with the same ones as the preset table.
  EXPECT_EQ((SRTSettings::ColumnWidths{{90, 40, 45, 40, 60, 80, 50}}), settings->presetColumnWidths);
  EXPECT_EQ(settings->presetColumnWidths, settings->autoColumnWidths);
  EXPECT_EQ(50, settings->listSplit);
  // The default follows the application's normal font, which depends on the machine, so it is
  // asked for here rather than written out.
  EXPECT_EQ(std::string(foxtest::app()->getNormalFont()->getFont().text()), settings->dialogFont());
  EXPECT_EQ(0xFFFFFFFFu, settings->dialogTextColor());
  EXPECT_EQ(0x000000FFu, settings->dialogBackgroundColor());
  EXPECT_EQ(0u, settings->reference());
  EXPECT_EQ("0 ;;False", settings->presetList.saveToString());
}

TEST_F(SettingsTest, ColoursTurnIntoFoxColoursByReversingTheirBytes)
{
  // Four different bytes show the full reversal. The red of the next line reads the same in both
  // directions and could not show it alone; yellow can, as 0xFFFF00FF is 0xFF00FFFF to FOX.
  EXPECT_EQ(0x44332211u, SRTSettings::toFoxColor(0x11223344u));
  EXPECT_EQ(FXRGBA(0xFF, 0x00, 0x00, 0xFF), SRTSettings::toFoxColor(0xFF0000FFu));
  EXPECT_EQ(0xFFFF00FFu, SRTSettings::fromFoxColor(FXRGBA(0xFF, 0xFF, 0x00, 0xFF)));
}

TEST_F(SettingsTest, ANewReferenceTellsTheListenersBecomesTheIgnoredPresetAndPollsThePresets)
{
  const auto a = platform("Alpha", 0, 0);
  const auto b = platform("Bravo", 0, 0);
  // With filtering on, the preset list takes its ids from polls of the scenario, which is what
  // makes the ignored platform visible as a gap in the list.
  settings->presetList.setFiltering(true);
  auto polls = std::make_shared<PollCounter>();
  // Added after filtering is switched on, so a change made by that switch is not counted.
  settings->presetList.addListener(polls);

  // One call has three effects: the listener hears of it, Alpha becomes the id the preset list
  // ignores, and the list is polled, which leaves Bravo alone in it.
  settings->setReference(a);
  EXPECT_EQ(1, recording->references);
  EXPECT_EQ(a, settings->reference());
  EXPECT_EQ((std::vector<std::uint64_t>{b}), std::vector<std::uint64_t>(settings->presetList.begin(),
                                                                         settings->presetList.end()));
  EXPECT_EQ(1, polls->count);

  // Setting the id that is already the reference is no change, so the count stays at 1.
  settings->setReference(a);
  EXPECT_EQ(1, recording->references);

  settings->setReference(0);  // no poll: the set keeps b, and a may come back only at the next poll
  EXPECT_EQ(2, recording->references);
  EXPECT_EQ(1, polls->count);
  // The poll is made by hand with both ids. With the reference at 0 nothing is ignored any more,
  // so Alpha gets in again.
  settings->presetList.pollScenario({a, b});
  EXPECT_TRUE(settings->presetList.contains(a));
}

TEST_F(SettingsTest, AReferenceListThatEmptiesClearsTheReference)
{
  const auto a = platform("Alpha", 0, 0);
  const auto b = platform("Bravo", 0, 0);
  settings->referenceList.insert(a);
  settings->referenceList.insert(b);
  settings->setReference(a);
  settings->referenceList.erase(a);  // others stay: so does the reference
  EXPECT_EQ(a, settings->reference());
  EXPECT_EQ(1, recording->references);
  // The last id goes and the list is empty, which sets the reference to 0 and tells the listeners
  // a second time. What counts is the empty list, not whether the reference was in it: Alpha was
  // erased above and stayed the reference.
  settings->referenceList.erase(b);
  EXPECT_EQ(0u, settings->reference());
  EXPECT_EQ(2, recording->references);
}

TEST_F(SettingsTest, StyleSettersTellTheListenersOfRealChangesOnly)
{
  // These four calls pass the values the object already has, the defaults checked further up. If a
  // default changes, its line here has to change with it, or the count of 0 no longer holds.
  settings->setWindowOnTop(true);
  settings->setDialogFont(settings->dialogFont());
  settings->setDialogTextColor(0xFFFFFFFF);
  settings->setDialogBackgroundColor(0x000000FF);
  EXPECT_EQ(0, recording->styles);
  settings->setWindowOnTop(false);
  settings->setDialogFont("helvetica,120");
  settings->setDialogTextColor(0x11223344);
  settings->setDialogBackgroundColor(0x55667788);
  // Four setters with four new values give four calls: changes are not gathered into one, and none
  // of them counts as a change of reference.
  EXPECT_EQ(4, recording->styles);
  EXPECT_EQ(0, recording->references);
}

TEST_F(SettingsTest, SavingAndLoadingRestoresEveryKeyButNotTheReferenceOrTheHandPickedIds)
{
  // Saving takes the hot key from the host's binding for this action, so the action has to exist
  // and be bound before the file is written.
  ASSERT_EQ(0, PICommon::createAction("TAVEN", SRTSettings::ACTION_NAME, nullptr));
  ASSERT_EQ(0, PICommon::setHotKey(SRTSettings::ACTION_NAME, PICommon::parseAccelerator("Ctrl-F7"), 0));

  SRTSettings& s = *settings;
  // The values below differ from the defaults, so a key that is lost in writing or in reading
  // shows up as a default in the comparison.
  s.range = 1234.5678;
  s.drawLines = false;
  s.autoEnableGraphics = false;
  s.includeAltitude = false;
  s.includeVerticalDatum = false;
  s.stipple1Color = 0x11223344;
  s.stipple2Color = 0xA0B0C0FF;
  s.textColor = 0x01020304;
  s.font = "times.ttf 12";
  s.distanceUnits = 26;
  s.altitudeUnits = 20;
  s.precision = 8;
  s.useToRefHeading = true;
  s.useMagVar = true;
  s.useMslAlt = true;
  s.setWindowOnTop(false);
  s.presetColumnWidths = {{1, 2, 3, 4, 5, 6, 7}};
  // The closing 0 is the smallest width a file may hold, so it has to survive the round trip like
  // the others.
  s.autoColumnWidths = {{11, 12, 13, 14, 15, 16, 0}};
  s.listSplit = 321;
  s.referenceTrackFilter = 1;
  s.presetTrackFilter = 2;
  s.setDialogFont("courier,100,bold");
  s.setDialogTextColor(0x80808080);
  s.setDialogBackgroundColor(0x10203040);
  s.referenceList.filter()->setRegex("^Ref");
  s.referenceList.setFiltering(true);
  s.presetList.filter()->setRegex("a;b");  // the expression may hold the separator
  s.presetList.filter()->setCaseSensitive(true);
  s.autoPopulateFilter->setRegex("[0-9]+");
  // An id put in by hand. It must stay out of the file, as must the reference set a few lines
  // below.
  s.referenceList.insert(77);
  s.hotKey = "ignored: the host's key is saved";
  const auto a = platform("Alpha", 0, 0);
  s.setReference(a);

  ASSERT_EQ(0, s.saveToFile(file("all.srt")));
  // One section of forty keys.
  FX::FXSettings parsed;
  // Read with FOX's own parser and not the plug-in's reader, so a mistake shared by the plug-in's
  // writer and reader cannot hide here.
  ASSERT_TRUE(parsed.parseFile(file("all.srt").c_str(), true));
  ASSERT_NE(nullptr, parsed.find("SETTINGS"));
  // The same 40 that storedFields lists, one key for one entry. A new setting changes this number
  // and that function together.
  EXPECT_EQ(40, parsed.find("SETTINGS")->no());
  EXPECT_EQ(1, parsed.no());

  // A second manager and a second settings object, so the loaded values cannot be left over from
  // the ones that were saved.
  CategoryManager otherManager;
  SRTSettings loaded(foxtest::app(), otherManager);
  // Put in before the load to show that loading leaves the hand-picked ids of the receiving object
  // alone.
  loaded.referenceList.insert(5);
  ASSERT_EQ(0, loaded.loadFromFile(file("all.srt")));
  std::vector<std::string> expected = storedFields(s);
  // The text in s.hotKey is passed over; the file holds the key the host has bound.
  expected.back() = "Ctrl-F7";
  // The two reference lists hold different ids, 77 and 5, and still have to save to the same text,
  // so hand-picked ids are no part of that text.
  EXPECT_EQ(expected, storedFields(loaded));
  EXPECT_EQ(0u, loaded.reference());
  EXPECT_TRUE(loaded.referenceList.idList()->contains(5));
  EXPECT_FALSE(loaded.referenceList.idList()->contains(77));
}

TEST_F(SettingsTest, TheSavedHotKeyIsTheOneTheHostHasBoundAndEmptyWithoutOne)
{
  settings->hotKey = "Ctrl-Q";
  ASSERT_EQ(0, settings->saveToFile(file("none.srt")));
  // The line breaks on both sides make the search match a whole line, so a key with some value
  // after the equals sign is not taken for an empty one. No action exists yet, and the member's
  // "Ctrl-Q" must not be written in its place.
  EXPECT_NE(std::string::npos, slurp(file("none.srt")).find("\nHotKey=\n")) << slurp(file("none.srt"));

  ASSERT_EQ(0, PICommon::createAction("TAVEN", SRTSettings::ACTION_NAME, nullptr));
  ASSERT_EQ(0, PICommon::setHotKey(SRTSettings::ACTION_NAME, PICommon::parseAccelerator("Alt-S"), 0));
  ASSERT_EQ(0, settings->saveToFile(file("bound.srt")));
  SRTSettings loaded(foxtest::app(), manager);
  ASSERT_EQ(0, loaded.loadFromFile(file("bound.srt")));
  // Compared with the host's own spelling of the key, which need not be the "Alt-S" typed here.
  EXPECT_EQ(PICommon::unparseAccelerator(PICommon::parseAccelerator("Alt-S")), loaded.hotKey);
  // Without this, two empty strings would satisfy the comparison above if the key could not be
  // parsed.
  EXPECT_FALSE(loaded.hotKey.empty());
}

TEST_F(SettingsTest, AFileWithOnlyTheRangeChangesTheRangeEmptiesTheHotKeyAndPollsBothLists)
{
  const auto a = platform("Alpha", 0, 0);
  settings->referenceList.setFiltering(true);
  settings->presetList.setFiltering(true);
  settings->hotKey = "Ctrl-A";
  settings->autoPopulateFilter->setRegex("kept");
  // Taken after filtering, regex and hot key are set, so the later comparison shows that the load
  // left these alone, save for the hot key.
  const std::vector<std::string> before = storedFields(*settings);
  // The list is still empty although the platform exists and filtering is on, so finding Alpha in
  // it afterwards proves that the load polled.
  ASSERT_TRUE(settings->referenceList.empty());
  const std::string path = dir.write("range.srt", "[SETTINGS]\nRange=250.5\n");

  ASSERT_EQ(0, settings->loadFromFile(path));
  EXPECT_EQ(250.5, settings->range);
  EXPECT_EQ("", settings->hotKey);
  EXPECT_TRUE(settings->referenceList.isFiltering());
  EXPECT_TRUE(settings->referenceList.contains(a));
  EXPECT_TRUE(settings->presetList.contains(a));
  std::vector<std::string> after = storedFields(*settings);
  std::vector<std::string> expected = before;
  expected[0] = std::to_string(250.5);
  // The hot key is the exception among missing keys: it becomes empty where the others keep their
  // value.
  expected.back() = "";
  EXPECT_EQ(expected, after);
  EXPECT_EQ(0, recording->styles);
}

// A host's Qt application sets the user's numeric locale (a decimal comma under de_DE),
// which FOX's own real entries would follow: the file still holds the range with a
// decimal point, and reads it so.
TEST_F(SettingsTest, TheRangeKeepsItsDecimalPointUnderADecimalCommaLocale)
{
  // Copied into a string, because the pointer setlocale returns may be overwritten by the next
  // call. If the locale below is not installed, setlocale changes nothing, so the test can stop
  // there with nothing to restore.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) << "no de_DE.UTF-8 locale: run scripts/install-deps.sh";
  settings->range = 1234.5678;
  // The results are kept and checked further down, after the locale is back, so that a failed
  // check does not carry the decimal comma into the tests that follow.
  const int saved = settings->saveToFile(file("range.srt"));
  std::ifstream in(file("range.srt"));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A reader that follows the locale would stop at the point and take 250 from "250.5"; the half
  // shows the difference.
  const int loaded = settings->loadFromFile(dir.write("read.srt", "[SETTINGS]\nRange=250.5\n"));
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(0, saved);
  EXPECT_NE(std::string::npos, text.find("Range=1234.5678\n")) << text;
  EXPECT_EQ(0, loaded);
  EXPECT_EQ(250.5, settings->range);
}

TEST_F(SettingsTest, ExactlyTheStoredBooleansComeBack)
{
  // Both flags start as true. The first has to become false, which a reader that took any text for
  // true would miss, and the second has to stay.
  ASSERT_EQ(0, settings->loadFromFile(
                   dir.write("b.srt", "[SETTINGS]\nIncludeAltitude=false\nIncludeVerticalDatum=true\n")));
  EXPECT_FALSE(settings->includeAltitude);
  EXPECT_TRUE(settings->includeVerticalDatum);
}

TEST_F(SettingsTest, LoadingTheSameWindowStyleTellsNobodyAndAnotherTellsOnce)
{
  // The file spells the key "WindowOntop", with a small t, unlike the setter. The value equals the
  // default, so loading it is no change.
  ASSERT_EQ(0, settings->loadFromFile(dir.write("same.srt", "[SETTINGS]\nWindowOntop=true\n")));
  EXPECT_EQ(0, recording->styles);
  ASSERT_EQ(0, settings->loadFromFile(dir.write("other.srt", "[SETTINGS]\nWindowOntop=false\n")));
  // The count covers both loads: none from the first and one from the second.
  EXPECT_EQ(1, recording->styles);
  EXPECT_FALSE(settings->windowOnTop());
}

TEST_F(SettingsTest, FilesThatCannotBeReadAnswerOneSayWhyAndChangeNothing)
{
  const std::vector<std::string> before = storedFields(*settings);
  const std::string unreadable = dir.write("unreadable.srt", "[SETTINGS]\nRange=1\n");
  ::chmod(unreadable.c_str(), 0);
  std::string noise;
  // A fixed seed gives the same 2048 bytes on each run, so a failure can be repeated. The byte
  // comes from bits 23 to 30, as the low bits of such a generator repeat after a few steps.
  for (unsigned int i = 0, x = 12345; i < 2048; ++i, x = x * 1103515245u + 12345u)
    noise += static_cast<char>(x >> 23);
  const char* const noSection = "it holds no [SETTINGS] section: no Smart Range Tool settings file";
  const char* const notText = "it holds binary data (NUL bytes), not text: no Smart Range Tool settings file";
  // As Notepad's "Unicode" saves a file: a byte-order mark, then two bytes a character.
  const auto utf16 = [](const std::string& mark, const std::string& ascii, bool bigEndian) {
    // Good for ASCII only: each character gets a zero byte, after it in little-endian order and
    // before it in big-endian, so S is 53 00 or 00 53. The braces matter, as they build a string
    // of exactly these two characters.
    std::string out = mark;
    for (const char c : ascii)
      out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  const char* const utf16Text = "it is UTF-16 text; save it as UTF-8";
  struct Row
  {
    std::string path;
    const char* problem;
  };
  // The files have different names because they all exist before the loop starts. The binary one
  // needs its length given, 11 + 8 + 2 = 21 bytes, since a string made from a plain literal would
  // end at the NUL and leave a good file.
  std::vector<Row> rows = {{"", "no file named"},
                           {dir.file("missing.srt"), "no such file"},
                           {dir.path(), "it is a folder, not a file"},
                           {"/dev/null", "it is a device, not a file"},
                           {dir.write("empty.srt", ""), noSection},
                           {dir.write("other.srt", "[OTHER]\nRange=5\n"), noSection},
                           {dir.write("noise.srt", noise), noSection},
                           {dir.write("binary.srt", std::string("[SETTINGS]\nRange=5\n\0\x01", 21)), notText},
                           {dir.write("utf16le.srt", utf16("\xff\xfe", "[SETTINGS]\nRange=5\n", false)), utf16Text},
                           {dir.write("utf16be.srt", utf16("\xfe\xff", "[SETTINGS]\nRange=5\n", true)), utf16Text},
                           {dir.write("utf16le-nomark.srt", utf16("", "[SETTINGS]\nRange=5\n", false)), utf16Text},
                           {dir.write("utf16be-nomark.srt", utf16("", "[SETTINGS]\nRange=5\n", true)), utf16Text}};
  // Root reads a file whatever its permission bits say, so this row would load there instead of
  // being refused.
  if (!foxtest::runningAsRoot())
    rows.push_back({unreadable, "it cannot be read (permission denied)"});
  // What is no file is refused by name at once (a pipe no one writes to is not waited on).
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir.path()))
  {
    // The answer and the sentence come back as one text, such as "1 it ...", so one comparison
    // covers both. The starting "(not set)" shows up if no reason was given.
    const std::string said = korvTest::withinASecond([&] {
      std::string problem = "(not set)";
      return std::to_string(settings->loadFromFile(thing.path, &problem)) + " " + problem;
    });
    EXPECT_EQ("1 it " + thing.refusal, said) << thing.kind;
  }
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.path);
    std::string problem = "(not set)";
    EXPECT_EQ(1, settings->loadFromFile(row.path, &problem));
    EXPECT_EQ(row.problem, problem);
    // The reason is optional: the same refusal has to work when the caller passes nowhere to put
    // it.
    EXPECT_EQ(1, settings->loadFromFile(row.path));
    EXPECT_EQ(before, storedFields(*settings));
  }
  EXPECT_EQ(0, recording->styles + recording->references);
  EXPECT_EQ(1, settings->saveToFile(dir.file("no/such/folder.srt")));

  // A file that loads clears the problem.
  std::string problem = "(not set)";
  EXPECT_EQ(0, settings->loadFromFile(dir.write("good.srt", "[SETTINGS]\nRange=5\n"), &problem));
  EXPECT_EQ("", problem);
  EXPECT_EQ(5.0, settings->range);
}

TEST_F(SettingsTest, ValuesTheDialogsCouldNeverSetKeepTheCurrentValue)
{
  struct Row
  {
    const char* line;
  };
  // Most rows lie just outside a limit, such as 9 for a precision of 0 to 8, or 19 and 33 for unit
  // codes of 20 to 32. NaN needs a row because it compares false with everything, so a plain "less
  // than 0" check would let it through. The last row has to stay last, as the notification text
  // checked below is the one for it.
  const Row rows[] = {
      {"Precision=9"},       {"Precision=-1"},     {"DistanceUnits=11"},   {"DistanceUnits=0"},
      {"DistanceUnits=33"},  {"AltitudeUnits=42"}, {"AltitudeUnits=19"},   {"Range=-5"},
      {"Range=nan"},         {"Range=inf"},        {"Range=-inf"},         {"ColWidthPreTrack=-1"},
      {"ColWidthAutoRng=-20"}, {"ListSplit=-3"},   {"Range=abc"},          {"Precision=x"},
      {"ReferenceTrackFilter=3"}, {"PresetTrackFilter=-1"}, {"ReferenceTrackFilter=99"},
  };
  const std::vector<std::string> before = storedFields(*settings);
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.line);
    // A refused value does not fail the load: the answer is still 0, and only the value is left as
    // it was.
    ASSERT_EQ(0, settings->loadFromFile(dir.write("bad.srt", std::string("[SETTINGS]\n") + row.line + "\n")));
    EXPECT_EQ(before, storedFields(*settings));
  }
  // Each is named in a warning, with its key and value.
  const auto& notes = host().family<korvStandin::CommonCoreFamily>()->notifications().notifications();
  // Nineteen rows give nineteen notifications, so a refused value is told once and nothing else is
  // told.
  ASSERT_EQ(std::size(rows), notes.size());
  EXPECT_EQ("Smart Range Tool: " + dir.file("bad.srt") +
                ": ReferenceTrackFilter=99 is not an entity-state choice (0, 1 or 2); ReferenceTrackFilter stays 0.\n",
            notes.back().text);
  EXPECT_EQ(3, notes.back().severity);
  // The bounds themselves are accepted.
  ASSERT_EQ(0, settings->loadFromFile(dir.write(
                   "edges.srt", "[SETTINGS]\nPrecision=0\nDistanceUnits=20\nAltitudeUnits=32\nRange=0\nListSplit=0\n"
                                "ReferenceTrackFilter=2\nPresetTrackFilter=1\n")));
  EXPECT_EQ(2, settings->referenceTrackFilter);
  EXPECT_EQ(1, settings->presetTrackFilter);
  EXPECT_EQ(0, settings->precision);
  EXPECT_EQ(20, settings->distanceUnits);
  EXPECT_EQ(32, settings->altitudeUnits);
  EXPECT_EQ(0.0, settings->range);
  EXPECT_EQ(0, settings->listSplit);
}

TEST_F(SettingsTest, MalformedFilesChangeNothingTheyDoNotName)
{
  struct Row
  {
    const char* name;
    std::string text;
  };
  // The binary row passes its length of 11 because it holds a NUL, where a plain literal would be
  // cut short. The last row has texts that are no valid id-list settings, and the lists must keep
  // the ones they had.
  const Row rows[] = {
      {"empty", ""},
      {"no section", "Range=5\n"},
      {"other section", "[OTHER]\nRange=5\n"},
      {"binary", std::string("\x01\x02[\xff\x00]=\n=\n[", 11)},
      {"unterminated section", "[SETTINGS\nRange=5\n"},
      {"long line", "[SETTINGS]\nFont=" + std::string(100000, 'x') + "\n"},
      {"no value", "[SETTINGS]\nRange\nPrecision=\n"},
      {"bad id-list texts", "[SETTINGS]\nReferenceFilter=9;;\nPresetFilter=-\n"},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.name);
    // New for each row, so the font the long line may leave behind cannot reach the next
    // comparison.
    SRTSettings fresh(foxtest::app(), manager);
    std::vector<std::string> before = storedFields(fresh);
    // The answer is not checked, because some rows have the section and others do not; what
    // matters here is that the fields stay as they were.
    fresh.loadFromFile(dir.write("m.srt", row.text));
    std::vector<std::string> after = storedFields(fresh);
    // The font of the long line is the one value that may change; it must not crash.
    after[8] = before[8];
    EXPECT_EQ(before, after);
  }
}
}

namespace
{
// Every line a load told on standard error.
std::vector<std::string> linesOf(const std::string& text)
{
  // A line break ends a line and does not start another: "a\nb\n" gives two entries, with no empty
  // third. An empty line in the middle is kept, and text after the last break counts as a line
  // too.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size())
  {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}
}

// An editor's UTF-8 byte-order mark in front of the file, and CR LF line ends.
TEST_F(SettingsTest, AByteOrderMarkInFrontIsSkipped)
{
  korvStandin::StderrCapture capture;
  ASSERT_EQ(0, settings->loadFromFile(dir.write("bom.srt", "\xef\xbb\xbf[SETTINGS]\r\nRange=18520\r\nPrecision=1\r\n")));
  // Silence shows that neither the mark nor the carriage returns were taken for part of a line:
  // the section was found, and both values were read as numbers.
  EXPECT_EQ("", capture.text());
  EXPECT_EQ(18520.0, settings->range);
  EXPECT_EQ(1, settings->precision);
}

// Each value that is not taken is one line naming its key and value; the others are
// taken. A file of another kind is one sentence and changes nothing.
TEST_F(SettingsTest, EachRefusedValueIsOneLineNamingKeyAndValue)
{
  const std::string path = dir.write("values.srt",
                                     "[SETTINGS]\nRange=abc\nDistanceUnits=999\nDrawLines=maybe\nStipple1=blurple\n"
                                     "Precision=2\nColWidthPreCrs=wide\nnot a setting\nRnage=5\n");
  std::string err;
  {
    // Kept in a block of its own so that standard error is back to normal before the checks run;
    // the text is copied out first.
    korvStandin::StderrCapture capture;
    ASSERT_EQ(0, settings->loadFromFile(path));
    err = capture.text();
  }
  const std::string at = "Smart Range Tool: " + path;
  const std::vector<std::string> expected = {
      at + ":8: \"not a setting\": it is no KEY=VALUE line; the line is left out.",
      at + ": \"Rnage\" is no Smart Range Tool setting of this version; it is kept and written back as it is.",
      at + ": Range=abc is not a range in metres (a number of 0 or more); Range stays 4000.",
      at + ": DrawLines=maybe is not true or false; DrawLines stays true.",
      at + ": Stipple1=blurple is not a colour (a name such as Red, or #RRGGBB); Stipple1 stays Red.",
      at + ": DistanceUnits=999 is not a length unit code (20 to 32); DistanceUnits stays 29.",
      at + ": ColWidthPreCrs=wide is not a width in pixels (a whole number of 0 or more); ColWidthPreCrs stays 40.",
  };
  EXPECT_EQ(expected, linesOf(err));
  const auto& notes = host().family<korvStandin::CommonCoreFamily>()->notifications().notifications();
  // The same sentences also go to the host, one notification for one line, with the line break
  // included in the text.
  ASSERT_EQ(expected.size(), notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i)
  {
    EXPECT_EQ(expected[i] + "\n", notes[i].text);
    EXPECT_EQ(3, notes[i].severity);
  }
  EXPECT_EQ(2, settings->precision);
  EXPECT_EQ(4000.0, settings->range);

  // A program, a picture: one sentence from whoever loads it, none from the reader.
  std::string binary = "\x7f" "ELF\x02\x01\x01";
  // As 7 and 256 share no factor, 256 steps in a row give each byte value once, NUL and line break
  // among them.
  for (int i = 0; i < 4000; ++i)
    binary += static_cast<char>(i * 7 % 256);
  // A proper section at the end must not save the file: it is refused as a whole, so the range
  // stays 4000.
  binary += "\n[SETTINGS]\nRange=1\n";
  for (const std::string& other : {binary, std::string("# notes\nRange is 5 km\nmore text\n")})
  {
    korvStandin::StderrCapture capture;
    std::string problem;
    EXPECT_EQ(1, settings->loadFromFile(dir.write("other.srt", other), &problem));
    EXPECT_EQ("", capture.text());
    EXPECT_NE(std::string::npos, problem.find("no Smart Range Tool settings file")) << problem;
  }
  EXPECT_EQ(4000.0, settings->range);
  // The reference follows the host's live list, so an unchanged size means the two refused files
  // added no notification.
  EXPECT_EQ(expected.size(), notes.size());
}

// What a later version may write (a key this one does not know, a section of its own)
// goes back into the file as it was read, whatever this run changed; a second load
// adds its own such keys, and its value of a key both hold wins.
TEST_F(SettingsTest, KeysOfALaterVersionAndOtherSectionsAreWrittenBackAsTheyWere)
{
  // The quotes guard the two leading spaces, and the tab is written as an escape; both have to
  // come back exactly, so the value tests quoting on reading and on writing.
  const std::string path =
      dir.write("later.srt", "[SETTINGS]\nRange=2500\nFutureKey=1\nFutureText=\"  two words\\t\"\n"
                             "[LATER]\nLayout=grid\n");
  korvStandin::StderrCapture capture;
  bool whole = false;
  // Unknown keys do not make a load incomplete, since they are kept.
  ASSERT_EQ(0, settings->loadFromFile(path, nullptr, nullptr, &whole));
  EXPECT_TRUE(whole);
  settings->range = 9000.0;
  // Written over the file it was read from, where keys that were not carried along would be lost.
  ASSERT_EQ(0, settings->saveToFile(path));
  // This file has neither FutureText nor the LATER section, so finding them in the next save shows
  // that a second load adds to what the first one kept and does not replace it.
  ASSERT_EQ(0, settings->loadFromFile(dir.write("second.srt", "[SETTINGS]\nFutureKey=2\nOtherKey=x\n")));
  const std::string out = file("out.srt");
  ASSERT_EQ(0, settings->saveToFile(out));

  srtSettingsFile::Sections saved;
  std::vector<srtSettingsFile::BadLine> bad;
  srtSettingsFile::parse(slurp(path), saved, bad);
  EXPECT_TRUE(bad.empty());
  EXPECT_EQ("9000", saved["SETTINGS"]["Range"]);
  EXPECT_EQ("1", saved["SETTINGS"]["FutureKey"]);
  EXPECT_EQ("  two words\t", saved["SETTINGS"]["FutureText"]);
  EXPECT_EQ("grid", saved["LATER"]["Layout"]);
  srtSettingsFile::Sections second;
  srtSettingsFile::parse(slurp(out), second, bad);
  // Both files hold this key; the value 2 of the later load replaces the 1.
  EXPECT_EQ("2", second["SETTINGS"]["FutureKey"]);
  EXPECT_EQ("x", second["SETTINGS"]["OtherKey"]);
  EXPECT_EQ("  two words\t", second["SETTINGS"]["FutureText"]);
  EXPECT_EQ("grid", second["LATER"]["Layout"]);
  // Each unknown key is told once, as kept.
  EXPECT_NE(std::string::npos,
            capture.text().find(path + ": \"FutureKey\" is no Smart Range Tool setting of this version; it is kept "
                                       "and written back as it is.")) << capture.text();
}

// Whether a load took every line: a key of a later version is taken (it is kept); a
// refused value, a line that is no setting, or a setting FOX's writer could not write
// back (no key or no section name) is not.
TEST_F(SettingsTest, ALoadSaysWhetherItTookEveryLine)
{
  const struct
  {
    const char* what;
    const char* text;
    bool whole;
  } rows[] = {
      {"known keys", "[SETTINGS]\nRange=4000\nPrecision=2\n", true},
      {"comments and blank lines", "# mine\n\n[SETTINGS]\n; too\nRange=4000\n", true},
      {"a later key", "[SETTINGS]\nFutureKey=1\n", true},
      {"another section", "[SETTINGS]\nRange=1\n[LATER]\nA=1\n", true},
      {"a refused value", "[SETTINGS]\nRange=4000abc\n", false},
      {"a value out of range", "[SETTINGS]\nPrecision=9\n", false},
      {"no KEY=VALUE", "[SETTINGS]\nRange 4000\n", false},
      {"before any section", "Range=1\n[SETTINGS]\nPrecision=2\n", false},
      {"no key", "[SETTINGS]\n=5\n", false},
      {"no section name", "[SETTINGS]\nRange=1\n[]\nA=1\n", false},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.what);
    // New for each row, because unknown keys stay with the object and would turn up in the file
    // that the next row saves.
    SRTSettings fresh(foxtest::app(), manager);
    korvStandin::StderrCapture capture;
    // Starts as the opposite of the expected answer, so a load that does not set it fails the row.
    bool whole = !row.whole;
    EXPECT_EQ(0, fresh.loadFromFile(dir.write("w.srt", row.text), nullptr, nullptr, &whole));
    EXPECT_EQ(row.whole, whole);
    // A setting without a name is named, not kept: FOX's writer would refuse it.
    const std::string out = file("w-out.srt");
    ASSERT_EQ(0, fresh.saveToFile(out));
    // A line that begins with the equals sign would be a setting without a name.
    EXPECT_EQ(std::string::npos, slurp(out).find("\n=")) << slurp(out);
  }
}

// Keywords and values in another letter case read the same under a Turkish locale,
// where the C library's tolower('I') is 'I'.
TEST_F(SettingsTest, ValuesInAnyLetterCaseReadTheSameUnderATurkishLocale)
{
  // Asked for all categories at once, so the text can restore a mixed locale too. It is copied
  // because a later setlocale call may overwrite it.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(nullptr, std::setlocale(LC_ALL, "tr_TR.UTF-8")) << "no tr_TR.UTF-8 locale: run scripts/install-deps.sh";
  korvStandin::StderrCapture capture;
  // WHITE and LIGHTPINK carry the letter that matters: lowered by the Turkish rule, WHITE becomes
  // "whIte" and matches no colour name.
  const int loaded = settings->loadFromFile(
      dir.write("case.srt", "[SETTINGS]\nDrawLines=FALSE\nIncludeAltitude=No\nUseMagVar=YES\nUseMslAlt=On\n"
                            "Stipple1=WHITE\nStipple2=silver\nTextColor=LIGHTPINK\n"));
  const std::string err = capture.text();
  // Restored before the first check, so that a failure cannot leave the Turkish locale to the
  // tests that follow.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(0, loaded);
  EXPECT_EQ("", err);
  EXPECT_FALSE(settings->drawLines);
  EXPECT_FALSE(settings->includeAltitude);
  EXPECT_TRUE(settings->useMagVar);
  EXPECT_TRUE(settings->useMslAlt);
  // A named colour comes out fully opaque: light pink is FFB6C1 with FF behind it for alpha.
  EXPECT_EQ(0xFFFFFFFFu, settings->stipple1Color);
  EXPECT_EQ(0xC0C0C0FFu, settings->stipple2Color);
  EXPECT_EQ(0xFFB6C1FFu, settings->textColor);
}

// A save that cannot complete (here a file-size limit in a child process, as a full
// disk) leaves the old file whole and says which file and why.
TEST_F(SettingsTest, ASaveThatCannotCompleteKeepsTheOldFileAndSaysWhy)
{
  const std::string path = file("kept.srt");
  settings->range = 1000.0;
  ASSERT_EQ(0, settings->saveToFile(path));
  const std::string old = slurp(path);
  settings->range = 2000.0;
  settings->font = std::string(4000, 'f');  // a new file larger than the limit below
  // The limit holds for a whole process, so the save runs in a child where it cannot hinder the
  // test program's own output. Failed checks in a child would not reach the parent, so the outcome
  // travels as an exit status. The 4000 characters of the font alone exceed the 1024 bytes
  // allowed.
  const int status = korvTest::exitStatusUnderFileSizeLimit(1024, [&] {
    std::string error;
    const int failed = settings->saveToFile(path, &error);
    // The reason has to be the system's own text for a file that is too large, next to the quoted
    // path, so the user learns both what failed and where.
    const bool named = error.find("\"" + path + "\": ") != std::string::npos &&
                       error.find(std::strerror(EFBIG)) != std::string::npos;
    return failed == 0 ? 1 : named ? 0 : 2;
  });
  EXPECT_EQ(0, status) << korvTest::describeExit(status)
                       << " 1: the save was reported done; 2: the error did not name the file and reason";
  // Compared byte for byte with the first save, the one with range 1000, so a file that was cut
  // short or half replaced would be noticed.
  EXPECT_EQ(old, slurp(path));

  std::string error;
  // Another way to fail, here in the test's own process: the folder does not exist, so there is
  // nowhere to write the file at all.
  EXPECT_EQ(1, settings->saveToFile(dir.file("no/such/folder.srt"), &error));
  EXPECT_NE(std::string::npos, error.find("cannot write \"" + dir.file("no/such/folder.srt") + "\"")) << error;
}
