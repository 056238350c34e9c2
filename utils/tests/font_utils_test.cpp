// Font descriptions, the font directory, locating font files and reading their
// names with FreeType (against fontconfig's names, font_names.csv).

#include <sys/stat.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "utils/FontUtils.h"
#include "utils/tests/UtilsTestSupport.h"

namespace
{
using utilsTest::ScopedEnv;

// Prefixed to each file name in font_names.csv, so the fonts listed there must be installed in
// this directory.
const char* const kDejaVuDir = "/usr/share/fonts/truetype/dejavu";

TEST(FontUtils, Descriptions)
{
  EXPECT_EQ(UTILS::CF_DEFAULT_FONT, "arial.ttf");
  EXPECT_EQ(UTILS::CF_DEFAULT_FONT_AND_SIZE, "arial.ttf 12");
  // A description is kept, spacing included, only when it has both a .ttf name and a size.
  // "times.ttf" lacks the size and "courier 10" the ending, so both give way to the default font
  // and size.
  const std::pair<const char*, const char*> names[] = {
      {"Times.TTF 14", "Times.TTF 14"}, {"times.ttf", "arial.ttf 12"}, {"", "arial.ttf 12"},
      {"courier 10", "arial.ttf 12"},   {"a.ttf  9", "a.ttf  9"}};
  for (const auto& c : names)
    EXPECT_EQ(UTILS::getTrueTypeFontName(c.first), c.second) << c.first;

  // Here the size may be missing: "times.ttf" is a valid face by itself. With a size present, the
  // blanks before the name and everything after it are dropped; without .ttf the default face is
  // returned.
  const std::pair<const char*, const char*> faces[] = {
      {"  Times.TTF    14 \n", "Times.TTF"}, {"times.ttf", "times.ttf"}, {"courier 10", "arial.ttf"},
      {"", "arial.ttf"},                     {"x.ttf 12 extra", "x.ttf"}, {"My.Ttf\t", "My.Ttf\t"}};
  for (const auto& c : faces)
    EXPECT_EQ(UTILS::getTrueTypeFontFace(c.first), c.second) << c.first;

  // The last field is the size times ten, so 12 gives 120. A size of -1 gives -10, whose sign
  // follows the separator and makes the double hyphen below.
  EXPECT_EQ(UTILS::fontFormShortPostScriptName("arial", UTILS::FONT_WEIGHT_BOLD, UTILS::FONT_SLANT_ROMAN, 12),
            "arial-bold-roman-120");
  // The cast weights 0 and 7 both print as medium, and the cast slant 5 prints as roman, so
  // unexpected values still form a complete name.
  EXPECT_EQ(UTILS::fontFormShortPostScriptName("f", static_cast<UTILS::EWeight>(0), UTILS::FONT_SLANT_ITALIC, 9),
            "f-medium-italic-90");
  EXPECT_EQ(UTILS::fontFormShortPostScriptName("f", static_cast<UTILS::EWeight>(7), UTILS::FONT_SLANT_OBLIQUE, -1),
            "f-medium-oblique--10");
  EXPECT_EQ(UTILS::fontFormShortPostScriptName("f", UTILS::FONT_WEIGHT_BOLD, static_cast<UTILS::ESlant>(5), 0),
            "f-bold-roman-0");
}

TEST(FontUtils, FontPathFromTheEnvironment)
{
  utilsTest::TempDir dir;
  struct Case
  {
    const char* fontPath;
    const char* korvidDir;
    const char* windir;
    const char* expected;
  };
  // The rows run down the order of precedence: KORVID_FONTPATH is returned as it is, then
  // KORVID_DIR and WINDIR each get their own subdirectory, then comes the current directory. An
  // empty KORVID_DIR still counts as set, which gives "/data/fonts".
  const Case cases[] = {
      {"a:b", "/opt/app", "C:", "a:b"},
      {nullptr, "/opt/app", "C:", "/opt/app/data/fonts"},
      {nullptr, "", nullptr, "/data/fonts"},
      {nullptr, nullptr, "C:\\Windows", "C:\\Windows\\Fonts"},
      {nullptr, nullptr, nullptr, "./"},
  };
  const std::string before = std::filesystem::current_path().string();
  // The last fallback looks at the working directory, so the test moves into a fresh one without a
  // Fonts entry. The old directory is restored at the end, because the setting is shared by the
  // whole process.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  for (const Case& c : cases)
  {
    ScopedEnv a("KORVID_FONTPATH", c.fontPath), b("KORVID_DIR", c.korvidDir), d("WINDIR", c.windir);
    EXPECT_EQ(UTILS::fontGetFontPath(), c.expected);
  }
  // Once this directory exists, the same fallback with no variable set must answer "./Fonts"
  // instead of "./".
  ASSERT_EQ(mkdir("Fonts", 0755), 0);
  {
    ScopedEnv a("KORVID_FONTPATH", nullptr), b("KORVID_DIR", nullptr), d("WINDIR", nullptr);
    EXPECT_EQ(UTILS::fontGetFontPath(), "./Fonts");
  }
  ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(FontUtils, LocatesAFontInTheSecondDirectory)
{
  utilsTest::TempDir dir;
  ASSERT_EQ(mkdir((dir / "a").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir / "b").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir / "a/font.ttf").c_str(), 0755), 0);  // a directory of that name does not count
  utilsTest::writeFile(dir / "b/font.ttf", "x");

  // The colons at both ends and the doubled one in the middle make empty entries, which must not
  // stop the search before it reaches the second directory.
  const std::string list = ":" + (dir / "a") + "::" + (dir / "b") + ":";
  ScopedEnv path("KORVID_FONTPATH", list.c_str());
  std::string full = "unchanged";
  EXPECT_EQ(UTILS::fontLocateFontInPath("font.ttf", &full), dir / "b/font.ttf");
  EXPECT_EQ(full, dir / "b/font.ttf");
  EXPECT_EQ(UTILS::fontLocateFontInPath("font.ttf", nullptr), dir / "b/font.ttf");

  // A failed search returns an empty text and leaves the output alone, so callers must test the
  // returned value and not the output.
  full = "unchanged";
  EXPECT_EQ(UTILS::fontLocateFontInPath("missing.ttf", &full), "");
  EXPECT_EQ(full, "unchanged");

  // Backslashes in the font path read as '/'.
  std::string windowsStyle = dir / "b";
  for (char& ch : windowsStyle)
    if (ch == '/')
      ch = '\\';
  ScopedEnv path2("KORVID_FONTPATH", windowsStyle.c_str());
  EXPECT_EQ(UTILS::fontLocateFontInPath("font.ttf", nullptr), dir / "b/font.ttf");
}

TEST(FontUtils, FontNamesMatchFontconfig)
{
  std::ifstream in(utilsTest::testDataDir() + "/font_names.csv");
  ASSERT_TRUE(in) << "font_names.csv";
  std::string line;
  int rows = 0;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    const std::size_t comma = line.find(',');
    // The row is split at its first comma only, so a font name may itself contain commas.
    const std::string file = std::string(kDejaVuDir) + "/" + line.substr(0, comma);
    EXPECT_EQ(UTILS::fontGetFontName(file.c_str()), line.substr(comma + 1)) << file;
    ++rows;
  }
  // Without this count, a table holding only comments would pass with nothing compared.
  EXPECT_GE(rows, 2);

  utilsTest::TempDir dir;
  // Text that is no font, a missing file and a null name all give an empty name instead of an
  // error.
  utilsTest::writeFile(dir / "not-a-font.ttf", "this is text, not a font");
  EXPECT_EQ(UTILS::fontGetFontName((dir / "not-a-font.ttf").c_str()), "");
  EXPECT_EQ(UTILS::fontGetFontName((dir / "missing.ttf").c_str()), "");
  EXPECT_EQ(UTILS::fontGetFontName(nullptr), "");
}
}
