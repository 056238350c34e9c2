// Colour texts, the blue-to-red ramp and the unique colour generator.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "core/tests/ScopedLocale.h"
#include "utils/ColorBase.h"
#include "utils/tests/UtilsTestSupport.h"

namespace
{
// The line for a missing text, and also for some texts that are present but are not quoted, such
// as "light-blue" and "-1".
const std::string kNoText = "ERROR:  Input color value not valid, using default\n";

// The text must be passed as the message shows it, which is in lower case: "Light Blue" is
// reported as "light blue".
std::string unknownLine(const std::string& text)
{
  return "ERROR:  Input color value <" + text + "> not valid, using default\n";
}

TEST(Color, NamedAndNumericTexts)
{
  struct Case
  {
    const char* text;
    bool halfAlpha;
    // Packed with alpha in the top byte, then blue, green and red in the lowest, so blue is
    // 0xFFFF0000 and red is 0xFF0000FF.
    std::uint32_t expected;
  };
  // The flag turns the alpha of a named colour from FF into 80. A number is taken as it stands, so
  // 255 is red with alpha 0. Spaces around a number and a leading plus sign are accepted.
  const Case cases[] = {
      {"blue", false, 0xFFFF0000},     {"BLUE", false, 0xFFFF0000},     {"BLUE", true, 0x80FF0000},
      {"lightblue", false, 0xFFFF8080}, {"red", false, 0xFF0000FF},     {"lightred", false, 0xFF8080FF},
      {"green", false, 0xFF00FF00},    {"lightgreen", false, 0xFF80FF80}, {"white", false, 0xFFFFFFFF},
      {"yellow", false, 0xFF00FFFF},   {"lightyellow", false, 0xFF80FFFF}, {"purple", false, 0xFFFF00FF},
      {"magenta", false, 0xFF8500FF},  {"cyan", false, 0xFFFFFF00},     {"black", true, 0x80000000},
      {"brown", false, 0xFF105050},    {"lightbrown", false, 0xFF20A0A0}, {"orange", false, 0xFF0080FF},
      {"lightorange", false, 0xFF80C0FF}, {"Gray", false, 0xFF808080},  {"WHITE", false, 0xFFFFFFFF},
      {"LIGHTBLUE", false, 0xFFFF8080},
      // Hexadecimal and decimal numbers give all four bytes, whatever the flag.
      {"0xff0000ff", false, 0xFF0000FF}, {"0xFF0000FF", true, 0xFF0000FF}, {"0XFF0000FF", true, 0xFF0000FF},
      {"255", true, 255u},              {" 255 ", false, 255u},           {"+16", false, 16u},
  };
  // Names such as WHITE and LIGHTBLUE contain an I, which Turkish rules would lower to a different
  // letter.
  korvTest::underCAndTurkish([&] {
    for (const Case& c : cases)
    {
      const auto [value, err] = utilsTest::withStderr([&] { return UTILS::colorGetColorInt(c.text, c.halfAlpha); });
      EXPECT_EQ(value, c.expected) << c.text << " " << c.halfAlpha;
      EXPECT_EQ(err, "") << c.text;
    }
  });
}

TEST(Color, UnknownTextsGiveOrangeAndOneErrorLine)
{
  struct Case
  {
    const char* text;
    bool halfAlpha;
    std::string line;
  };
  const Case cases[] = {
      {"grey", false, unknownLine("grey")},
      {"Light Blue", true, unknownLine("light blue")},
      {nullptr, false, kNoText},
      {"", true, kNoText},
      {"light-blue", false, kNoText},
      {"-1", false, kNoText},
  };
  for (const Case& c : cases)
  {
    const auto [value, err] = utilsTest::withStderr([&] { return UTILS::colorGetColorInt(c.text, c.halfAlpha); });
    // The default is the value of the name orange, and the flag still decides its alpha.
    EXPECT_EQ(value, c.halfAlpha ? 0x800080FFu : 0xFF0080FFu) << (c.text ? c.text : "(null)");
    EXPECT_EQ(err, c.line) << (c.text ? c.text : "(null)");
  }
}

std::array<int, 4> rampColor(double fraction)
{
  // Starts with four distinct values so that a component left unwritten shows up in the
  // comparison.
  unsigned char rgba[4] = {1, 2, 3, 4};
  UTILS::colorGetPercentColor(fraction, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

TEST(Color, PercentRamp)
{
  struct Case
  {
    double fraction;
    std::array<int, 4> expected;
  };
  // Each quarter of the ramp moves one component: blue, cyan, green, yellow, red. 0.3 is a fifth
  // of the way through the second quarter, so blue has fallen to 255 * 0.8 = 204. Half way is
  // 127.5, which gives 128 for a rising component and 127 for a falling one. NaN counts as 0.
  const Case cases[] = {
      {0.0, {0, 0, 255, 128}},     {0.125, {0, 128, 255, 128}}, {0.25, {0, 255, 255, 128}},
      {0.3, {0, 255, 204, 128}},   {0.5, {0, 255, 0, 128}},     {0.75, {255, 255, 0, 128}},
      {0.875, {255, 127, 0, 128}}, {1.0, {255, 0, 0, 128}},
      // Outside [0, 1] the fraction is clamped.
      {-0.5, {0, 0, 255, 128}},    {7.0, {255, 0, 0, 128}},     {std::nan(""), {0, 0, 255, 128}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rampColor(c.fraction), c.expected) << c.fraction;
  // A null target must simply be accepted; there is no result to check.
  UTILS::colorGetPercentColor(0.5, nullptr);
}

TEST(Color, PositionsSpreadOverTheRamp)
{
  // After both ends and the middle come the odd fractions of 4, 8, 16 and 32, taken in turn from
  // the low and the high end, which keeps neighbouring positions apart in colour. Their
  // denominators are powers of two, so exact comparison holds.
  const double expected[] = {0,        1,         1.0 / 2,   1.0 / 4,   3.0 / 4,  1.0 / 8,   7.0 / 8,
                             3.0 / 8,  5.0 / 8,   1.0 / 16,  15.0 / 16, 3.0 / 16, 13.0 / 16, 5.0 / 16,
                             11.0 / 16, 7.0 / 16, 9.0 / 16,  1.0 / 32,  31.0 / 32, 3.0 / 32};
  for (std::uint32_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
    EXPECT_EQ(UTILS::getPctColorForArrayPos(i), expected[i]) << i;
  // Large positions stay within (0, 1).
  for (std::uint32_t i : {1025u, 1026u, 4294967295u})
  {
    // By the pattern above, 1025 is the first position with denominator 2048, and 4294967295 would
    // need 2 to the power 32, which no longer fits in 32 bits.
    const double f = UTILS::getPctColorForArrayPos(i);
    EXPECT_GT(f, 0.0) << i;
    EXPECT_LT(f, 1.0) << i;
  }
  unsigned char rgba[4];
  UTILS::getColorForArrayPos(2, rgba);
  EXPECT_EQ((std::array<int, 4>{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::array<int, 4>{0, 255, 0, 128}));
}

TEST(Color, UniqueColorGenerator)
{
  // The colours follow the ramp positions from 1 on, fully opaque: red, green, cyan, yellow, then
  // 1/8 and 7/8. The integers hold red in the top byte and alpha in the lowest, the reverse of
  // colorGetColorInt. The generator keeps its place, so the order of these calls matters.
  UTILS::UniqueColorGenerator generator;
  EXPECT_EQ(generator.getNewColorAsRgba(), 0xFF0000FFu);
  EXPECT_EQ(generator.getNewColorAsRgba(), 0x00FF00FFu);
  generator.getNewColor(nullptr);  // takes no colour
  unsigned char rgba[4];
  // Gives the third colour, cyan, which shows that the null call before it did not use one up.
  generator.getNewColor(rgba);
  EXPECT_EQ((std::array<int, 4>{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::array<int, 4>{0, 255, 255, 255}));
  EXPECT_EQ(generator.getNewColorAsRgba(), 0xFFFF00FFu);
  EXPECT_EQ(generator.getNewColorAsRgba(), 0x0080FFFFu);
  EXPECT_EQ(generator.getNewColorAsRgba(), 0xFF7F00FFu);
  EXPECT_TRUE(UTILS::hasValidDesktopColorDepth());
}
}
