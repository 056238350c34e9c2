// The tab configuration file and the dialog it builds: the pages made, the
// messages for bad lines and files, and the dialog's own buttons and pages.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/NotAFile.h"
#include "core/String.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITabWidget.h"
#include "pluginutils/Manager.h"
#include "plugins/rulesmith/DisplayFieldsTab.h"
#include "plugins/rulesmith/HookManager.h"
#include "plugins/rulesmith/PlatformConfigurationDialog.h"
#include "plugins/rulesmith/PlatformNameTab.h"
#include "plugins/rulesmith/PrefRuleManager.h"
#include "plugins/rulesmith/PrefRuleValueTab.h"
#include "plugins/rulesmith/SearchTab.h"
#include "plugins/rulesmith/tests/RulesmithTest.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/view/SceneSnapshot.h"

namespace
{
using namespace PlatformConfigPlugin;
using korvStandin::WidgetKind;

const char* const kSearch = "Search Tracks";
const char* const kHookPage = "Configure Hook Tracks";

// Tokens end at blanks, and a closing quote ends one as well, so "it''s" in single quotes splits
// in two. Quotes stay part of the token, for the tabs to strip later.
TEST(TabFileLines, Tokens)
{
  struct Case
  {
    std::string line;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"a b  c", {"a", "b", "c"}},
      {"  \ta\tb ", {"a", "b"}},
      {"\"a b\"c", {"\"a b\"", "c"}},
      {"'it''s'", {"'it'", "'s'"}},
      {"\"say \\\"hi\\\"\" x", {"\"say \\\"hi\\\"\"", "x"}},
      {"\"\"\"a \"b\" c\"\"\" d", {"\"\"\"a \"b\" c\"\"\"", "d"}},
      {"a#b c", {"a"}},
      {"a//b c", {"a"}},
      {"#x y", {}},
      {"// x", {}},
      {"\"#q\" b#c d", {"\"#q\"", "b"}},
      {"'//' x", {"'//'", "x"}},
      {"http://host/x", {"http:"}},
      {"\"open quote", {"\"open quote"}},
      {"'open", {"'open"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(splitTabFileLine(c.line), c.tokens) << c.line;
}

// Counts how often the filter manager reports a sync with the scenario, which is how a test sees
// that a refresh took place.
struct SyncCounter : PUCategoryFilter::Manager::Listener
{
  void syncedToScenario() override { ++count; }
  int count = 0;
};

class TabFileTest : public rulesTest::RulesmithTest
{
protected:
  void SetUp() override
  {
    // The base goes first: it brings up the host and the scenario that the hook manager and the
    // driver are then built on.
    RulesmithTest::SetUp();
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's
    // in place.
    char pattern[] = "/tmp/korv-rulesmith-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    hooks_ = std::make_unique<HookManager>();
    driver_ = std::make_unique<korvStandin::WidgetDriver>(gui().widgets());
  }
  void TearDown() override
  {
    // The dialog goes before the hook manager, which it was given by reference and changes from
    // its hook page.
    dialog_.reset();
    hooks_.reset();
    // With an error code passed in, remove_all reports a failure there instead of throwing out of
    // the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    RulesmithTest::TearDown();
  }

  PlatformConfigurationDialog& dialog()
  {
    // Made on the first call, and again after a test has reset dialog_, so each build starts with
    // no pages left from the one before. Every helper that goes through here also creates the
    // dialog when there is none.
    if (dialog_ == nullptr)
    {
      dialog_ = std::make_unique<PlatformConfigurationDialog>(*hooks_, rules_, killIcon_);
      dialog_->show();
    }
    return *dialog_;
  }
  std::string file(const std::string& name, const std::string& bytes)
  {
    const std::string path = dir_ + "/" + name;
    // Binary, so that carriage returns, NUL bytes and UTF-16 text reach the file unchanged. The
    // stream is a temporary that closes at the end of this statement, so the file is complete when
    // its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::vector<std::string> pages()
  {
    std::vector<std::string> titles;
    // Titles come from the host's widgets in page order, so they show what a user would see, not
    // what the dialog believes it made.
    const korvStandin::Widget* tabs = driver_->widget(dialog().tabWidget()->hostObject);
    for (void* page : tabs->children)
      titles.push_back(driver_->widget(page)->text);
    return titles;
  }
  // An index past the last page throws from at() instead of reading beyond the list.
  void* page(int index) { return driver_->widget(dialog().tabWidget()->hostObject)->children.at(index); }
  std::vector<std::string> checkBoxes(int index)
  {
    std::vector<std::string> out;
    for (void* w : driver_->findAll(page(index), WidgetKind::CheckButton))
      out.push_back(driver_->widget(w)->text);
    return out;
  }
  // A failed assertion here leaves only this helper; the calling test goes on with the failure
  // recorded.
  void showPage(int index) { ASSERT_TRUE(driver_->selectTab(dialog().tabWidget()->hostObject, index)); }
  bool click(const std::string& text)
  {
    // Searched from no particular parent, since these buttons belong to the dialog and not to a
    // page. A missing button gives false, so callers have to check the result.
    void* button = driver_->find(nullptr, WidgetKind::PushButton, text);
    return button != nullptr && driver_->click(button);
  }

  std::string dir_;
  std::unique_ptr<HookManager> hooks_;
  PrefRuleManager rules_;
  // The dialog gets this string by reference and writes a newly chosen icon straight into it.
  std::string killIcon_ = "jolly_roger";
  // Declared after the hook manager, the rule manager and the icon name it refers to, so it is
  // also destroyed before them.
  std::unique_ptr<PlatformConfigurationDialog> dialog_;
  std::unique_ptr<korvStandin::WidgetDriver> driver_;
};

TEST_F(TabFileTest, TheBuiltInConfiguration)
{
  // An empty path selects the built-in configuration and counts as success, unlike a path that
  // cannot be opened.
  EXPECT_EQ(dialog().buildDisplay(""), 0);
  EXPECT_EQ(pages(), (std::vector<std::string>{"Hook Items", kSearch, kHookPage}));
  EXPECT_EQ(checkBoxes(0), (std::vector<std::string>{"X", "Y", "Z", "Yaw", "Speed"}));
  EXPECT_TRUE(debugLines().empty());
  ASSERT_EQ(dialog().tabs().size(), 3u);
  // The tabs are keyed by page index, so 0 is the file's page and the fixed pages follow at 1 and
  // 2.
  auto hookItems = std::dynamic_pointer_cast<DisplayFieldsTab>(dialog().tabs().at(0));
  ASSERT_NE(hookItems, nullptr);
  EXPECT_EQ(hookItems->prefix(), "Hk");
  EXPECT_EQ(hookItems->name(), "Hook Items");
  EXPECT_NE(std::dynamic_pointer_cast<SearchTab>(dialog().tabs().at(1)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<HookConfigTab>(dialog().tabs().at(2)), nullptr);
}

// examples/rulesmith, the file docs/rulesmith.md starts the plug-in with: a page per
// tab, and not one line reported.
TEST_F(TabFileTest, TheExampleFileBuildsItsFourPagesWithoutAMessage)
{
  // The test run has to set this variable to the examples directory; without it the test fails and
  // is not skipped.
  const char* examples = std::getenv("KORV_EXAMPLES");
  ASSERT_NE(examples, nullptr);
  EXPECT_EQ(dialog().buildDisplay(std::string(examples) + "/rulesmith/tabs.cfg"), 0);
  // Compared with an empty list, so that a failure prints the unexpected messages.
  EXPECT_EQ(debugLines(), std::vector<std::string>{});
  EXPECT_EQ(pages(), (std::vector<std::string>{"Colors", "Names", "Labels", "Hook Items", kSearch, kHookPage}));
  ASSERT_EQ(dialog().tabs().size(), 6u);
  // A check button's text holds its label and, after a tab, its tooltip; buttons without a tooltip
  // have the label alone.
  EXPECT_EQ(checkBoxes(0),
            (std::vector<std::string>{
                "All Data\tApply the value to all entities, ignores category data filters if checked", "Friendly",
                "Opposing", "Neutral", "Other"}));
  EXPECT_EQ(checkBoxes(2), (std::vector<std::string>{"Speed", "Altitude", "Force", "Domain"}));
  EXPECT_EQ(checkBoxes(3), (std::vector<std::string>{"X", "Y", "Z", "Yaw", "Speed"}));
}

// docs/rulesmith.md's steps with the examples: kestrix gives each DIS platform its
// category data ("Force", "Kind", "Domain", "Country", ...); the example's Colors
// page with Friendly checked and Red chosen turns the friendly trails red in the
// stand-in's view, and leaves the others as they were.
TEST_F(TabFileTest, TheExampleFileTurnsTheFriendlyTrailsOfKestrixPlatformsRed)
{
  // As kestrix makes them of examples/kestrix/send_entity_state.py's F-16 and
  // destroyer (both of force 1, Friendly), and an opposing one.
  struct DisPlatform
  {
    const char* name;
    const char* force;
    const char* domain;
  };
  // Force alone decides the outcome: the two friendly platforms differ in domain, and the opposing
  // one shares its domain with the first.
  const DisPlatform dis[] = {{"VIPER 1", "Friendly", "Air"}, {"DDG 51", "Friendly", "Surface"},
                             {"FLANKER 1", "Opposing", "Air"}};
  std::vector<unsigned long> ids;
  for (const DisPlatform& d : dis)
  {
    const unsigned long id = platform(d.name);
    // Entity ID runs from 1 to 3, because the platform's own id joins the list only at the end of
    // the loop.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"Data Format", "DIS"}, {"Site ID", "1"}, {"Application ID", "1"},
             {"Entity ID", std::to_string(ids.size() + 1)}, {"Exercise ID", "1"}, {"Force", d.force},
             {"TimeStamp Type", "Absolute"}, {"Kind", "Platform"}, {"Domain", d.domain},
             {"Country", "United States"}, {"Damage", "No damage"}, {"Event Type", "U"}})
      category(id, -1.0, name, value);
    PIData::PIPlatformPoint point;
    point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    // Each platform sits a little further north than the one before, so no two share a position.
    point.position.x = 0.643 + 0.001 * static_cast<double>(ids.size());  // 36.85 N, in radians
    point.position.y = -1.326;
    point.position.z = 3000.0;
    point.time = 0.0;
    EXPECT_EQ(PIData::addDataPoint(id, &point), 0);
    ids.push_back(id);
  }
  // Reads a new snapshot on each call and gives the colours in the order of ids. A platform
  // missing from the scene yields 0, which matches none of the expected colours.
  auto trails = [&] {
    korvStandinView::SceneSnapshot scene;
    korvStandinView::readScene(host(), scene);
    std::vector<std::uint32_t> colours;
    for (unsigned long id : ids)
    {
      std::uint32_t colour = 0;
      for (const auto& mark : scene.platforms)
        if (mark.id == id)
          colour = mark.trailColour;
      colours.push_back(colour);
    }
    return colours;
  };
  const std::uint32_t plain = korvStandinView::kPlatformColour;
  // Checked before the dialog exists, so that any later change of colour must come from the page.
  ASSERT_EQ(trails(), (std::vector<std::uint32_t>{plain, plain, plain}));

  const char* examples = std::getenv("KORV_EXAMPLES");
  ASSERT_NE(examples, nullptr);
  ASSERT_EQ(dialog().buildDisplay(std::string(examples) + "/rulesmith/tabs.cfg"), 0);
  EXPECT_EQ(debugLines(), std::vector<std::string>{});
  // Apply works on the selected tab, so the Colors page has to be in front before the click.
  showPage(0);
  ASSERT_TRUE(driver_->toggle(driver_->find(page(0), WidgetKind::CheckButton, "Friendly")));
  ASSERT_TRUE(driver_->toggle(driver_->find(page(0), WidgetKind::RadioButton, "Red")));
  EXPECT_TRUE(click("Apply\tApply the selected tab's function"));
  // The view keeps red in the highest byte and the opacity in the lowest. The tabs' colour wells
  // use the reverse order, where the same red is 0x800000FF.
  const std::uint32_t red = 0xFF000080u;  // the example's "red", half transparent
  EXPECT_EQ(trails(), (std::vector<std::uint32_t>{red, red, plain}));

  // Reset gives the trails back their own colour (the page's default, white, once).
  EXPECT_TRUE(click("Reset\tReset the selected tab's function"));
  // The friendly trail is compared with the opposing one and not with the first snapshot, because
  // the reset may leave a colour other than the starting one, as long as it is the same for both.
  const std::vector<std::uint32_t> after = trails();
  EXPECT_EQ(after[0], after[2]);
  EXPECT_NE(after[0], red);
}

TEST_F(TabFileTest, AFileThatCannotBeOpenedStillGetsTheFixedPages)
{
  // The result 1 tells the caller that the file was not read, but the dialog is usable all the
  // same.
  EXPECT_EQ(dialog().buildDisplay(dir_ + "/missing.cfg"), 1);
  EXPECT_EQ(pages(), (std::vector<std::string>{kSearch, kHookPage}));
  // Without a new dialog the next check would count the pages of both builds.
  dialog_.reset();
  EXPECT_EQ(dialog().buildDisplay(dir_), 1);  // a directory
  EXPECT_EQ(pages(), (std::vector<std::string>{kSearch, kHookPage}));
  EXPECT_TRUE(debugLines().empty());
  // Nor is anything else that is no file read or waited on (a pipe no one writes to, a
  // device that never ends, a socket): each tried in a child that must answer in a second.
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir_))
  {
    // The child sends its answer back as text, the return value followed by the number of pages. A
    // build that blocks cannot give that answer, so it fails this one case and does not hang the
    // whole run.
    const std::string said = korvTest::withinASecond([&] {
      dialog_.reset();
      return std::to_string(dialog().buildDisplay(thing.path)) + " " + std::to_string(pages().size());
    });
    // Result 1 and the two fixed pages, the same as for a missing file.
    EXPECT_EQ(said, "1 2") << thing.kind;
  }
}

TEST_F(TabFileTest, EveryBadLineCostsOnlyThatLine)
{
  // 1 << 20 is 1,048,576 characters on a single line.
  const std::string huge(1 << 20, 'A');
  // Two lines, with the byte-order mark or (big-endian) without it.
  std::string utf16 = "\xFF\xFE";
  std::string unmarked;
  for (char c : std::string("TAB_NAME T HOOK_TAB\nDISPLAY_FIELD_OPTIONS o \"X, Y\"\n"))
  {
    // The character and then a zero byte, which is little-endian order and fits the mark in front.
    // The zero is added as a char because a string literal would end at it.
    utf16 += std::string(1, c) + '\0';
    // The zero byte comes first here, so this text is big-endian, and with no mark the reader has
    // only the bytes themselves to go by.
    unmarked += std::string(1, '\0') + c;
  }
  struct Row
  {
    const char* name;
    std::string text;
    // Only the pages the file asks for; the loop adds the two fixed ones.
    std::vector<std::string> pages;
    // Line numbers start at 1 and count every line of the file.
    std::vector<std::string> messages;  // "<line>: <message>" without the file name
  };
  // A tab line of two tokens is reported twice: first as a bad tab line, then as an option, which
  // the open tab refuses or, with no tab open, nobody takes. A tab line that names a type but
  // fails later still gets its page, though no tab, so the options below it are invalid up to the
  // next good tab line. The tab keyword may be in any case, the type may not. One bad entry in a
  // colour list is reported alone and does not cost the line.
  const std::vector<Row> rows = {
      {"an option line before any tab",
       "COLOR_VALUE c \"a=red\"\nTAB_NAME T HOOK_TAB\n",
       {"T"},
       {"1: Found invalid line : COLOR_VALUE c \"a=red\""}},
      {"a tab line of two tokens",
       "TAB_NAME \"Fields\" HOVER_TAB\nTAB_NAME Other\nDISPLAY_FIELD_OPTIONS o \"X, Y\"\n",
       {"Fields"},
       {"2: Failed to parse line : TAB_NAME Other",
        "2: Failed to parse line for tab type HOVER_TAB : TAB_NAME Other"}},
      {"a tab line of two tokens and no tab",
       "TAB_NAME Other\n",
       {},
       {"1: Failed to parse line : TAB_NAME Other", "1: Found invalid line : TAB_NAME Other"}},
      {"a rule tab of four tokens",
       "TAB_NAME A HOOK_TAB\nDISPLAY_FIELD_OPTIONS o \"X, Y\"\nTAB_NAME B PREF_RULE_TAB Rule\n"
       "COLOR_VALUE c \"a=red\"\n",
       {"A", "B"},
       {"3: Failed to parse line : TAB_NAME B PREF_RULE_TAB Rule", "4: Found invalid line : COLOR_VALUE c \"a=red\""}},
      {"a tab type in lower case",
       "tab_name T hook_tab\nDISPLAY_FIELD_OPTIONS o \"X, Y\"\n",
       {"T"},
       {"1: Invalid tab type found : hook_tab", "2: Found invalid line : DISPLAY_FIELD_OPTIONS o \"X, Y\""}},
      {"a colour option in a legend tab",
       "TAB_NAME L LEGEND_TAB\nCOLOR_VALUE c \"a=red\"\n",
       {"L"},
       {"2: Failed to parse line for tab type LEGEND_TAB : COLOR_VALUE c \"a=red\""}},
      {"a control rule with two arguments",
       "TAB_NAME C PREF_RULE_TAB Rule P\nCONTROL_BOOL_PREF_RULE A B\n",
       {"C"},
       {"2: Failed to parse line for tab type PREF_RULE_TAB : CONTROL_BOOL_PREF_RULE A B"}},
      {"a quoted title holding comment marks",
       "TAB_NAME \"A # B // C\" HOOK_TAB # comment\n",
       {"A # B // C"},
       {}},
      {"two layers of quotes in a title", "TAB_NAME \"'Q'\" HOOK_TAB\n", {"Q"}, {}},
      {"an unterminated quote",
       "TAB_NAME \"Open title HOOK_TAB\n",
       {},
       {"1: Failed to parse line : TAB_NAME \"Open title HOOK_TAB",
        "1: Found invalid line : TAB_NAME \"Open title HOOK_TAB"}},
      {"a value list of one letter",
       "TAB_NAME N PLATFORM_NAME_TAB\nCATEGORY_DATA_FILTER Side B\nCATEGORY_DATA_FILTER Side \"B, C\"\n",
       {"N"},
       {"2: Failed to parse line for tab type PLATFORM_NAME_TAB : CATEGORY_DATA_FILTER Side B"}},
      {"a bad colour entry", "TAB_NAME C PREF_RULE_TAB Rule P\nCOLOR_VALUE c \"a=red, purple\"\n", {"C"},
       {"2: Failed to parse color token purple : (purple) Incorrect Token Format (pattern format: name=value)"}},
      {"an empty file", "", {}, {}},
      {"only comments and blanks", "# a\n// b\n   \n\t# c\n\n", {}, {}},
      {"CRLF line ends", "TAB_NAME \"T\" HOOK_TAB\r\nDISPLAY_FIELD_OPTIONS o \"X, Y\"\r\n", {"T"}, {}},
      {"a UTF-16 file", utf16, {}, {"1: it is UTF-16 text; save it as UTF-8"}},
      {"a UTF-16 file without a mark", unmarked, {}, {"1: it is UTF-16 text; save it as UTF-8"}},
      {"a 1 MB line",
       "TAB_NAME T HOOK_TAB\n" + huge + "\nDISPLAY_FIELD_OPTIONS o \"X, Y\"\n",
       {"T"},
       // The line quoted cut short.
       {"2: Failed to parse line for tab type HOOK_TAB : " + huge.substr(0, 120) + "..."}},
      {"NUL bytes",
       std::string("TAB_NAME T HOOK_TAB\nDISPLAY") + '\0' + "_FIELD_OPTIONS o \"Z\"\nDISPLAY_FIELD_OPTIONS o \"X, Y\"\n",
       {"T"},
       {"2: Failed to parse line for tab type HOOK_TAB : DISPLAY\\x00_FIELD_OPTIONS o \"Z\""}},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.name);
    // The messages are compared as a whole list, so those of the row before must go first.
    clearDebug();
    dialog_.reset();
    // The same name each time, so each row overwrites the file of the last.
    const std::string path = file("tabs.cfg", row.text);
    // Bad lines do not make the build fail; only a file that cannot be read returns 1.
    EXPECT_EQ(dialog().buildDisplay(path), 0);
    std::vector<std::string> expectedPages = row.pages;
    expectedPages.push_back(kSearch);
    expectedPages.push_back(kHookPage);
    EXPECT_EQ(pages(), expectedPages);
    std::vector<std::string> expected;
    // A full message reads like a compiler's, for example the path, then ":2: Failed to parse line
    // : TAB_NAME Other" and a line end.
    for (const std::string& m : row.messages)
      expected.push_back(path + ":" + m + "\n");
    EXPECT_EQ(debugLines(), expected);
  }
}

// Keywords in any letter case, colour names too, read the same under a Turkish
// locale; a UTF-8 byte-order mark in front of the first tab line is skipped, so the
// first tab is read.
TEST_F(TabFileTest, KeywordsInAnyCaseUnderATurkishLocaleBehindAByteOrderMark)
{
  // The mark stands directly before the first keyword. If it were taken as part of that word, the
  // Colors page would be missing and its options reported as invalid.
  const std::string path = file("tabs.cfg", std::string(korvCore::UTF8_BYTE_ORDER_MARK) +
                                                "tab_name \"Colors\" PREF_RULE_TAB TracksOverrideColor P\n"
                                                "category_data_filter \"Force\" \"Friendly, Opposing\"\n"
                                                "Category_Data_RegExp_Filter \"Domain\"\n"
                                                "color_value \"Colors\" \"Red=RED, Lime=LightGreen, White=WHITE\"\n"
                                                "COLOR_DEFAULT_VALUE WHITE\n"
                                                "Control_Bool_Pref_Rule TracksUseOverrideColor\n"
                                                "Tab_Name \"Names\" PLATFORM_NAME_TAB\n"
                                                "CATEGORY_DATA_filter \"Force\" \"Friendly, Opposing\"\n"
                                                "platform_name_VALUE \"Name\" \"Domain, Country\"\n"
                                                "TAB_NAME \"Labels\" LABEL_TAB\n"
                                                "display_field_options \"Label Options\" \"Speed, Force\"\n");
  // Set once the file is written and kept until the test ends, so building the pages and reading
  // them back both run under it.
  rulesTest::ScopedLocale turkish(rulesTest::kTurkish);
  ASSERT_TRUE(turkish.ok()) << "the locale " << rulesTest::kTurkish
                            << " is not installed (scripts/install-deps.sh generates it)";
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(dialog().buildDisplay(path), 0);
  // The debug lines are one way to complain and standard error is another; both must stay silent.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(debugLines(), std::vector<std::string>{});
  EXPECT_EQ(pages(), (std::vector<std::string>{"Colors", "Names", "Labels", kSearch, kHookPage}));
  auto colors = std::dynamic_pointer_cast<PrefRuleValueTab>(dialog().tabs().at(0));
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(colors->defaultColor(), 0x80FFFFFFu);  // white, half transparent
  EXPECT_EQ(checkBoxes(0), (std::vector<std::string>{
                               "All Data\tApply the value to all entities, ignores category data filters if checked",
                               "Friendly", "Opposing"}));
  // The wells hold a signed int, and with 0x80 in the top byte these colours would be negative,
  // hence the cast.
  std::vector<unsigned int> wells;
  for (void* w : driver_->findAll(page(0), WidgetKind::ColorWell))
    wells.push_back(static_cast<unsigned int>(driver_->widget(w)->valueInt));
  // From the highest byte down: opacity, blue, green, red. Red is 0x800000FF, and LightGreen
  // 0x8080FF80, in the order of the entries on the color_value line.
  EXPECT_EQ(wells, (std::vector<unsigned int>{0x800000FFu, 0x8080FF80u, 0x80FFFFFFu}));
  EXPECT_EQ(checkBoxes(2), (std::vector<std::string>{"Speed", "Force"}));
}

TEST_F(TabFileTest, EachTabSitsUnderItsPageAndAFailedTabLeavesAnEmptyPage)
{
  // B names its type but has four tokens, one too few for a rule tab. C has single quotes inside
  // the double ones.
  const std::string path = file("tabs.cfg",
                                "TAB_NAME A HOOK_TAB\nDISPLAY_FIELD_OPTIONS o \"X, Y\"\n"
                                "TAB_NAME B PREF_RULE_TAB Rule\n"
                                "TAB_NAME \"'C'\" PLATFORM_NAME_TAB\n");
  ASSERT_EQ(dialog().buildDisplay(path), 0);
  EXPECT_EQ(pages(), (std::vector<std::string>{"A", "B", "C", kSearch, kHookPage}));
  ASSERT_EQ(dialog().tabs().size(), 4u);  // A, C and the two fixed pages
  // The failed tab leaves a gap at its page index and the later ones do not move up, so C is still
  // found at 2. Apply and Reset rely on that match between page and key.
  EXPECT_EQ(dialog().tabs().count(1), 0u);
  auto c = std::dynamic_pointer_cast<PlatformNameTab>(dialog().tabs().at(2));
  ASSERT_NE(c, nullptr);
  // The page title loses both layers of quotes, while the tab's name loses only the outer one.
  EXPECT_EQ(c->name(), "'C'");  // the tab keeps the inner quotes

  // Apply and Reset on the failed page do nothing; on A they act.
  showPage(1);
  EXPECT_TRUE(click("Apply\tApply the selected tab's function"));
  // No tab is stored for this page, so Apply sends nothing to the host.
  EXPECT_TRUE(ruleRequests().empty());
  showPage(0);
  driver_->toggle(driver_->find(page(0), WidgetKind::CheckButton, "X"));
  EXPECT_TRUE(click("Apply\tApply the selected tab's function"));
  // The manager files a tab's rules under the tab's name, and one checked field makes one rule.
  EXPECT_EQ(rules_.ruleIds("A").size(), 1u);
  EXPECT_TRUE(click("Reset\tReset the selected tab's function"));
  // Reset removes the whole group, not just the rule in it.
  EXPECT_EQ(rules_.groupCount(), 0u);
}

TEST_F(TabFileTest, TheFixedPagesHaveHelpButNoApplyOrReset)
{
  platform("Ship");
  ASSERT_EQ(dialog().buildDisplay(""), 0);
  // Page 0 is the built-in Hook Items page, so 1 is the search page and 2 the hook configuration.
  for (int index : {1, 2})
  {
    showPage(index);
    // True says only that the button was found and clicked; the empty request list below shows
    // that it had no effect.
    EXPECT_TRUE(click("Apply\tApply the selected tab's function"));
    EXPECT_TRUE(click("Reset\tReset the selected tab's function"));
    EXPECT_TRUE(click("Help\tShow help information for the current tab"));
  }
  EXPECT_TRUE(ruleRequests().empty());
  // A reference, so the box opened further down for page 0 can be read through it as well.
  const auto& boxes = view().feedback().messageBoxes();
  // One box for each Help click, which also shows that Apply and Reset opened none.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Search Help");
  EXPECT_EQ(boxes[1].title, "Hook Configuration Help");
  EXPECT_EQ(boxes[1].message,
            "Configure the hook track options. Can change the primary and secondary hook track color. Can also "
            "enable or disable the hook track functionality. Disabling will automatically unhook all tracks");
  showPage(0);
  EXPECT_TRUE(click("Help\tShow help information for the current tab"));
  EXPECT_EQ(boxes.back().title, "Hook Items Help");
}

TEST_F(TabFileTest, TheHookPageDrivesTheHookManager)
{
  const unsigned long a = platform("A");
  const unsigned long b = platform("B");
  ASSERT_EQ(dialog().buildDisplay(""), 0);
  // Two tracks are hooked up front so that disabling the function has something to unhook.
  hooks_->hookTrack(a, false);
  hooks_->hookTrack(b, false);
  showPage(2);
  void* enable = driver_->find(
      page(2), WidgetKind::CheckButton,
      "Enable Hook Tracks\tIf checked then clicking a track will hook it, unchecking unhooks all tracks");
  ASSERT_NE(enable, nullptr);
  EXPECT_TRUE(driver_->widget(enable)->checked);
  // The first well is the primary colour and the second the secondary, as the picks below confirm.
  // Their starting values come from the hook manager's defaults.
  const std::vector<void*> wells = driver_->findAll(page(2), WidgetKind::ColorWell);
  ASSERT_EQ(wells.size(), 2u);
  EXPECT_EQ(static_cast<unsigned int>(driver_->widget(wells[0])->valueInt), 0x0200FFFFu);
  EXPECT_EQ(static_cast<unsigned int>(driver_->widget(wells[1])->valueInt), 0xFFFF00FFu);

  // A pick reaches the hook manager at once; this page has no Apply step.
  ASSERT_TRUE(driver_->pickColor(wells[1], 0x12345678));
  EXPECT_EQ(hooks_->secondaryColor(), 0x12345678u);
  ASSERT_TRUE(driver_->pickColor(wells[0], 0x01020304));
  EXPECT_EQ(hooks_->primaryColor(), 0x01020304u);

  ASSERT_TRUE(driver_->toggle(enable));
  EXPECT_FALSE(hooks_->enabled());
  // Unchecking the box both disables the manager and releases the two tracks hooked above.
  EXPECT_TRUE(display().ui().hooked().empty());
  ASSERT_TRUE(driver_->toggle(enable));
  EXPECT_TRUE(hooks_->enabled());

  // A sender of another kind changes nothing.
  dialog().setPrimaryColor(nullptr, nullptr);
  dialog().toggleHookTrack(nullptr, nullptr);
  // Still the colour picked before, and hooking still enabled: the handlers check the sender
  // before they read a value from it.
  EXPECT_EQ(hooks_->primaryColor(), 0x01020304u);
  EXPECT_TRUE(hooks_->enabled());
}

TEST_F(TabFileTest, TheKillIconIsChosenFromAFile)
{
  ASSERT_EQ(dialog().buildDisplay(""), 0);
  // The dialog's own field is the last one found because it lies below the pages, so a text field
  // added after it would break this lookup.
  void* field = driver_->findAll(nullptr, WidgetKind::TextField).back();  // below the pages
  EXPECT_EQ(driver_->widget(field)->valueText, "jolly_roger");
  // Disabled, so the path can change only through the file dialog.
  EXPECT_FALSE(driver_->widget(field)->enabled);

  // The answers are queued before the clicks and used in order: the first request gets the path,
  // the second is cancelled.
  view().fileDialogs().scriptAnswer("/icons/skull.png");
  view().fileDialogs().scriptCancel();
  EXPECT_TRUE(click("...\tSelect the kill icon file"));
  // The caller's own string has changed, with no Apply needed.
  EXPECT_EQ(killIcon_, "/icons/skull.png");
  EXPECT_EQ(driver_->widget(field)->valueText, "/icons/skull.png");
  EXPECT_TRUE(click("...\tSelect the kill icon file"));  // cancelled
  // Cancelling must leave both the string and the field as they were, not empty them.
  EXPECT_EQ(killIcon_, "/icons/skull.png");
  EXPECT_EQ(driver_->widget(field)->valueText, "/icons/skull.png");
  const auto& request = view().fileDialogs().requests().at(0);
  EXPECT_EQ(request.caption, "Kill Icon");
  EXPECT_EQ(request.key, "PlatformConfigurationDialog/KillIcon");
  EXPECT_EQ(request.filter, "All Files (*)");
  EXPECT_EQ(request.group, "SETTINGS");

  EXPECT_TRUE(click("?\tShow Help for platform kill capability"));
  ASSERT_EQ(view().feedback().messageBoxes().size(), 1u);
  EXPECT_EQ(view().feedback().messageBoxes()[0].title, "Platform Kill Help");
}

TEST_F(TabFileTest, ANewScenarioFileRefreshesEveryPage)
{
  const unsigned long a = platform("A");
  category(a, 0, "Side", "Blue");
  const std::string path = file("tabs.cfg", "TAB_NAME N PLATFORM_NAME_TAB\n");
  ASSERT_EQ(dialog().buildDisplay(path), 0);
  SyncCounter syncs;
  // Added after the build, so that syncs made while the pages were set up are not counted.
  dialog().categoryFilterManager().addListener(&syncs);
  auto names = std::dynamic_pointer_cast<PlatformNameTab>(dialog().tabs().at(0));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->originalNames().size(), 1u);
  // B arrives after the pages were built, so only a refresh can bring it into the tab's stored
  // names.
  category(platform("B"), 0, "Kind", "Jet");

  // An event that the dialog does not act on: no sync, and the names stay at one.
  dialog().listenToEvents(static_cast<PIApplicationEvents_t>(3), nullptr);
  EXPECT_EQ(syncs.count, 0);
  EXPECT_EQ(names->originalNames().size(), 1u);

  dialog().listenToEvents(static_cast<PIApplicationEvents_t>(2), nullptr);
  // More than zero, not an exact number, since the test needs only to know that a sync took place.
  EXPECT_GT(syncs.count, 0);
  // The names tab was refreshed too, and now knows both A and B.
  EXPECT_EQ(names->originalNames().size(), 2u);
  auto search = std::dynamic_pointer_cast<SearchTab>(dialog().tabs().at(1));
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(driver_->widget(search->categoryList()->hostObject)->rows.size(), 2u);  // Kind, Side

  // A platform the host removed: its stored name is forgotten (event 4, its id).
  std::uint64_t gone = a;
  dialog().listenToEvents(static_cast<PIApplicationEvents_t>(4), &gone);
  // Without an id there is nothing to forget; the event must pass without a crash and leave B's
  // name alone.
  dialog().listenToEvents(static_cast<PIApplicationEvents_t>(4), nullptr);
  EXPECT_EQ(names->originalNames().size(), 1u);
  EXPECT_EQ(names->originalNames().count(a), 0u);
  // The counter is a local that ends with this test, while the dialog lives on until the teardown.
  // Left registered, it would be a dangling pointer in the manager.
  dialog().categoryFilterManager().removeListener(&syncs);
}
}
