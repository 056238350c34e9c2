/*
 * Checks the font selector widgets against real font files laid out in temporary folders, which
 * reach the widgets through an environment variable. The fixture fills two folders and sets the
 * search path before a test body builds its selector inside a Stage window. The tests drive the
 * selector by direct calls, key events and FOX messages, then compare its lists and strings, while
 * a Recorder set as its target collects what it sends. The last test stands outside the fixture
 * and brings its own empty search path, so it runs without the DejaVu files.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <fox-1.6/fxkeys.h>

#include "foxwidgets/FUFontSelector.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
using foxtest::Recorder;
using foxtest::Stage;
namespace fs = std::filesystem;

const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu";

// "file|name" lines of the committed fixture (fc-scan's reading of the DejaVu files).
std::map<std::string, std::string> fixtureNames()
{
  std::map<std::string, std::string> names;
  // Without the variable the path is relative to the working directory. A file that cannot be
  // opened gives an empty map, which the caller has to check for.
  const char* dir = std::getenv("KORV_SOURCE_DIR");
  std::ifstream in(std::string(dir != nullptr ? dir : ".") + "/foxwidgets/tests/data/dejavu_names.txt");
  for (std::string line; std::getline(in, line);)
  {
    if (line.empty() || line[0] == '#')
      continue;
    // Splits at the first bar, so "x.ttf|Some Name" gives the key "x.ttf" and the value "Some
    // Name". A later line with the same file replaces the earlier one.
    const auto bar = line.find('|');
    names[line.substr(0, bar)] = line.substr(bar + 1);
  }
  return names;
}

// Two font folders: real DejaVu files under their own and other names, and files the
// selector must not list.
class FontSelector : public ::testing::Test
{
protected:
  // The search path set at the end has the form "a::b", so the tests also run across an empty
  // entry between the two folders.
  void SetUp() override
  {
    // The skip returns from here before anything is copied, and the test body does not run.
    // TearDown still does, which is harmless because removing an unset variable succeeds.
    if (!fs::exists(fs::path(DEJAVU) / "DejaVuSans.ttf"))
      GTEST_SKIP() << "fonts-dejavu is not installed (scripts/install-deps.sh)";
    a_ = fs::path(dir_.path()) / "a";
    b_ = fs::path(dir_.path()) / "b";
    fs::create_directories(a_ / "sub");
    fs::create_directories(b_);
    copy("DejaVuSans.ttf", a_ / "DejaVuSans.ttf");
    copy("DejaVuSans-Bold.ttf", a_ / "DejaVuSans-Bold.ttf");
    copy("DejaVuMathTeXGyre.ttf", a_ / "DejaVuMathTeXGyre.ttf");
    copy("DejaVuSerif.ttf", a_ / "DejaVuSerif.ttf");
    // The new name differs from the real one in base name and in the case of its extension, so a
    // listed "DejaVu" name for it must come from the font data.
    copy("DejaVuSansMono.ttf", a_ / "MONO.TTF");
    // This file, the .ttc and the one in the subfolder hold real font data. Their absence from the
    // expected list therefore rests on extension and place, not on content.
    copy("DejaVuSerif-Italic.ttf", a_ / "italic.otf");
    copy("DejaVuSerif-Bold.ttf", a_ / "bold.ttc");
    copy("DejaVuSerif-BoldItalic.ttf", a_ / "sub" / "DejaVuSerif-BoldItalic.ttf");
    // The opposite case: the right extension on content that is no font.
    std::ofstream(a_ / "broken.ttf") << "not a font";
    // The same font now lies in both folders, yet its name may appear just once in the list.
    copy("DejaVuSans.ttf", b_ / "DejaVuSans.ttf");
    copy("DejaVuSans-Oblique.ttf", b_ / "DejaVuSans-Oblique.ttf");
    ::setenv("KORVID_FONTPATH", (a_.string() + "::" + b_.string()).c_str(), 1);
  }
  void TearDown() override { ::unsetenv("KORVID_FONTPATH"); }
  // copy_file throws if the source is missing or the target exists, so a wrong setup fails the
  // test instead of passing unnoticed.
  static void copy(const char* font, const fs::path& to) { fs::copy_file(fs::path(DEJAVU) / font, to); }

  // Keeps the order of the combo box, so a comparison with this result checks the sorting too.
  std::vector<std::string> items(FUFontSelector* selector) const
  {
    std::vector<std::string> out;
    for (FX::FXint i = 0; i < selector->getFontNameCombo()->getNumItems(); ++i)
      out.push_back(selector->getFontNameCombo()->getItemText(i).text());
    return out;
  }
  // The text as it stands in the field, which can differ from the number getFontSize() returns for
  // it.
  std::string sizeText(FUFontSelector* selector) const { return selector->getFontSizeCombo()->getText().text(); }

  // Members are destroyed in reverse order, so the stage and its widgets are gone before the font
  // folders are removed.
  foxtest::TempDir dir_;
  fs::path a_, b_;
  Stage stage_;
  Recorder target_;
};

TEST_F(FontSelector, ListsTheTrueTypeFilesByTheirNamesOnce)
{
  const auto names = fixtureNames();
  ASSERT_FALSE(names.empty()) << "fixture missing";
  // The parent window owns the selector and deletes it along with itself, so the tests must not
  // delete it.
  auto* selector = new FUFontSelector(stage_.window(), &target_, 7);
  // The set sorts the names and drops duplicates, which makes the comparison below cover order and
  // uniqueness at once.
  std::set<std::string> expected;
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuMathTeXGyre.ttf", "DejaVuSerif.ttf",
                           "DejaVuSansMono.ttf", "DejaVuSans-Oblique.ttf"})
    expected.insert(names.at(file));
  EXPECT_EQ(items(selector), std::vector<std::string>(expected.begin(), expected.end()));
  EXPECT_TRUE(expected.count("DejaVu Sans Book"));
  EXPECT_TRUE(expected.count("DejaVu Math TeX Gyre"));
  EXPECT_EQ(selector->getFontSizeCombo()->getNumItems(), 18);

  // The upper-case file is listed by its base name.
  EXPECT_TRUE(selector->setFontString("mono.ttf 9"));
  EXPECT_EQ(selector->getFontString(), "MONO.TTF 9");
}

TEST_F(FontSelector, ReadsFontStringsAndClampsTheSize)
{
  auto* selector = new FUFontSelector(stage_.window(), &target_, 7);
  // A null file marks text that is not one file name followed by one size: "Times New Roman.ttf
  // 12" has four words and "onlyone" has one. Those cases expect the first font and size 10. The
  // other sizes are held between 4 and 100, so 200 gives 100, while 2 and "abc" both give 4.
  struct Case
  {
    const char* text;
    bool result;
    const char* file;
    const char* size;
  } cases[] = {
      {"DEJAVUSANS.TTF 12", true, "DejaVuSans.ttf", "12"},
      {"DejaVuSerif.ttf 200", true, "DejaVuSerif.ttf", "100"},
      {"DejaVuSerif.ttf 2", true, "DejaVuSerif.ttf", "4"},
      {"DejaVuSerif.ttf abc", true, "DejaVuSerif.ttf", "4"},
      {"DejaVuSerif.ttf 99999999999", true, "DejaVuSerif.ttf", "100"},
      {" \t\nDejaVuSans-Bold.ttf \r\n\t 14\n ", true, "DejaVuSans-Bold.ttf", "14"},
      {"Times New Roman.ttf 12", false, nullptr, "10"},
      {"onlyone", false, nullptr, "10"},
  };
  // One selector goes through the cases in order, so each result must also hold whatever the case
  // before it left behind.
  for (const Case& c : cases)
  {
    EXPECT_EQ(selector->setDefaultFont(c.text), c.result) << c.text;
    if (c.file == nullptr)
    {
      // Malformed: the first font item.
      EXPECT_EQ(selector->getFontNameCombo()->getCurrentItem(), 0) << c.text;
    }
    else
    {
      EXPECT_STREQ(selector->getFontName().text(), c.file) << c.text;
    }
    EXPECT_EQ(sizeText(selector), c.size) << c.text;
  }

  // Puts a known font and size in place, so that the failing call after it can be seen to change
  // neither. An unknown file in well-formed text is thus treated differently from malformed text,
  // which resets the selector.
  EXPECT_TRUE(selector->setDefaultFont("DejaVuSerif.ttf 16"));
  EXPECT_FALSE(selector->setDefaultFont("unknown.ttf 12")) << "an unknown file";
  EXPECT_STREQ(selector->getSelected().text(), "DejaVuSerif.ttf 16") << "nothing changed";
  EXPECT_FALSE(selector->setFontString(""));
  EXPECT_FALSE(selector->setDefaultFont(nullptr));
  EXPECT_EQ(sizeText(selector), "10");
  EXPECT_TRUE(target_.messages.empty()) << "nothing without notify";

  // Text put straight into the combo box is not rewritten, but reading it as a size cuts off the
  // fraction, so 12.7 counts as 12 in the number and in the combined string.
  selector->getFontSizeCombo()->setText("12.7");
  EXPECT_EQ(selector->getFontSize(), 12);
  EXPECT_STREQ(selector->getSelected().text(),
               (std::string(selector->getFontName().text()) + " 12").c_str());

  // The second argument asks for a notification. It carries the file name with the spelling on
  // disk, not the lower-case spelling passed in.
  EXPECT_TRUE(selector->setDefaultFont("dejavusans.ttf 20", true));
  ASSERT_EQ(target_.messages.size(), 1u);
  EXPECT_EQ(target_.messages[0].id, 7u);
  EXPECT_STREQ(static_cast<const char*>(target_.messages[0].data), "DejaVuSans.ttf");
}

TEST_F(FontSelector, EnterInTheSizeFieldClampsAndCommands)
{
  auto* selector = new FUFontSelector(stage_.window(), &target_, 7);
  stage_.show();
  selector->setDefaultFont("DejaVuSans.ttf 12");
  // The first child of the combo box is its text field. The cast relies on that, so the class is
  // checked before the field is used.
  auto* field = static_cast<FX::FXTextField*>(selector->getFontSizeCombo()->getFirst());
  ASSERT_TRUE(field->isMemberOf(FXMETACLASS(FX::FXTextField)));
  field->setText("250");
  FX::FXEvent enter = foxtest::keyEvent(FX::SEL_KEYPRESS, FX::KEY_Return, 0, "\r");
  // Handing the event directly to the field avoids depending on keyboard focus or the window
  // system.
  field->handle(field, FXSEL(FX::SEL_KEYPRESS, 0), &enter);
  EXPECT_EQ(sizeText(selector), "100");
  ASSERT_FALSE(target_.messages.empty());
  // Looks at the last message because committing the text may send others first. Unlike the
  // notification from setDefaultFont(), this one carries no data.
  EXPECT_EQ(target_.messages.back().type, static_cast<FX::FXuint>(FX::SEL_COMMAND));
  EXPECT_EQ(target_.messages.back().data, nullptr);
  EXPECT_EQ(selector->getFontString(), "DejaVuSans.ttf 100");
}

TEST_F(FontSelector, StringValueMessagesAreIgnoredWhileTheUserIsChoosing)
{
  auto* selector = new FUFontSelector(stage_.window(), &target_, 7);
  stage_.show();
  selector->setDefaultFont("DejaVuSans.ttf 12");
  FX::FXString value = "DejaVuSerif.ttf 18";
  stage_.window()->setFocus();
  selector->getFontSizeCombo()->setFocus();
  // Focus changes arrive as events, so the test has to let them run before it sends the message.
  ASSERT_TRUE(foxtest::pumpUntil([&] { return selector->hasFocus(); }));
  selector->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &value);
  EXPECT_EQ(selector->getFontString(), "DejaVuSans.ttf 12");
  selector->killFocus();
  ASSERT_TRUE(foxtest::pumpUntil([&] { return !selector->hasFocus(); }));
  // The same message with the same value now takes effect, which shows that the focus alone held
  // it back.
  selector->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &value);
  EXPECT_EQ(selector->getFontString(), "DejaVuSerif.ttf 18");
  FX::FXString read;
  selector->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_GETSTRINGVALUE), &read);
  EXPECT_STREQ(read.text(), "DejaVuSerif.ttf 18");

  selector->disable();
  EXPECT_FALSE(selector->isEnabled());
  selector->enable();
  EXPECT_TRUE(selector->isEnabled());
}

TEST_F(FontSelector, ScaleVariantExchangesTheFileNameAlone)
{
  auto* scale = new FUScaleFontSelector(stage_.window(), &target_, 8);
  EXPECT_STREQ(scale->getClassName(), "FUScaleFontSelector");
  EXPECT_EQ(scale->getFontSizeCombo()->getNumItems(), 18);
  EXPECT_STREQ(scale->getFontSizeCombo()->getItemText(8).text(), "175");
  // A size that differs from the default, so the check after the message can tell that the size
  // was kept.
  scale->getFontSizeCombo()->setText("175");
  FX::FXString value = "DejaVuSans.ttf";
  scale->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &value);
  EXPECT_EQ(scale->getFontString(), "DejaVuSans.ttf 175");
  FX::FXString read;
  scale->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_GETSTRINGVALUE), &read);
  EXPECT_STREQ(read.text(), "DejaVuSans.ttf");
  // The scale variant has a far higher upper limit: 2000000 is read as 999999, and 7500 below
  // passes unchanged where FUFontSelector would stop at 100.
  scale->getFontSizeCombo()->setText("2000000");
  EXPECT_EQ(scale->getFontSize(), 999999);
  // A null name is refused, and the size passed with it is dropped in favour of 10.
  EXPECT_FALSE(scale->setFont(nullptr, 50));
  EXPECT_EQ(sizeText(scale), "10");
  EXPECT_TRUE(scale->setFont("DejaVuSerif.ttf", 7500));
  EXPECT_EQ(scale->getFontString(), "DejaVuSerif.ttf 7500");
}

// Uses no fixture, so it also runs where the DejaVu fonts are not installed. One folder exists but
// is empty and the other does not exist.
TEST(FontSelectorEmpty, NoFontsGiveAnEmptyListAndEmptyStrings)
{
  foxtest::TempDir empty;
  ::setenv("KORVID_FONTPATH", (empty.path() + ":/nonexistent-fonts").c_str(), 1);
  Stage stage;
  auto* selector = new FUFontSelector(stage.window());
  EXPECT_EQ(selector->getFontNameCombo()->getNumItems(), 0);
  // Well-formed text still fails when there is no font to match it, and the getters give empty
  // strings instead of a bare size.
  EXPECT_FALSE(selector->setDefaultFont("DejaVuSans.ttf 12"));
  EXPECT_EQ(selector->getFontString(), "");
  EXPECT_STREQ(selector->getFontName().text(), "");
  ::unsetenv("KORVID_FONTPATH");
}
}
