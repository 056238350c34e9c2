// GL fonts: the font cache (headless) and outlined texture text (pixels, under the
// suite's Xvfb).

#include <GL/gl.h>

#include <FTGL/ftgl.h>

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gog/FTGLTextureOutlineFont.h"
#include "gog/FontGLFonts.h"
#include "gog/ScaleGLFont.h"
#include "gog/tests/GLTestContext.h"
#include "gog/tests/GogTestSupport.h"

namespace
{
using gogTest::FallbackFontFolders;
using gogTest::FontDir;
using gogTest::stderrOf;

// The cache is checked by pointer identity: the joined description and the separate face and size
// must reach one entry. Two bitmap fonts from four requests, and two scale fonts from three, show
// that repeats add nothing.
TEST(FontGLFontList, SameFaceAndSizeGiveTheSameFont)
{
  FontDir fonts;
  FontGLFontList list;
  BitmapGLFont* first = list.getGLBitmapFont("arialbd.ttf 8");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(list.getGLBitmapFont("arialbd.ttf 8"), first);
  EXPECT_EQ(list.getGLBitmapFont("arialbd.ttf", 8), first);
  BitmapGLFont* other = list.getGLBitmapFont("arialbd.ttf 9");
  EXPECT_NE(other, first);
  EXPECT_EQ(list.bitmapFonts().size(), 2u);

  ScaleGLFont* scale = list.getGLScaleFont("arial.ttf 14");
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(list.getGLScaleFont("arial.ttf", 14), scale);
  EXPECT_NE(list.getGLScaleFont("arial.ttf", 15), scale);
  EXPECT_EQ(list.scaleFonts().size(), 2u);
}

TEST(FontGLFontList, DescriptionsAndSizes)
{
  FontDir fonts;
  FontGLFontList list;
  // Sizes of 0 or less are 12.
  for (int size : {0, -3})
  {
    // Equal pointers show that the size is put right before the cache is searched: a font kept
    // under 0 or -3 would be a second object.
    EXPECT_EQ(list.getGLBitmapFont("arial.ttf", size), list.getGLBitmapFont("arial.ttf", 12)) << size;
    EXPECT_EQ(list.getGLScaleFont("arial.ttf", size), list.getGLScaleFont("arial.ttf", 12)) << size;
  }
  // A description without ".ttf " (no size, or no TrueType file) is "arial.ttf 12".
  BitmapGLFont* standard = list.getGLBitmapFont("arial.ttf 12");
  // The name alone falls through because the space after .ttf is part of the match. The size is
  // lost with the face: courier 10 gives size 12, not 10.
  EXPECT_EQ(list.getGLBitmapFont("arial.ttf"), standard);
  EXPECT_EQ(list.getGLBitmapFont("courier 10"), standard);
  EXPECT_EQ(list.getGLBitmapFont(""), standard);

  // Any case of ".ttf " is recognised; the face keeps its case (looked up as named).
  FallbackFontFolders none;
  // The test needs a file system that tells upper from lower case, since the font folder does hold
  // arial.ttf.
  std::string errors = stderrOf([&] {
    BitmapGLFont* upper = list.getGLBitmapFont("ARIAL.TTF 10");
    EXPECT_EQ(upper->faceName(), "ARIAL.TTF");
    EXPECT_EQ(upper->size(), 10);
  });
  EXPECT_EQ(errors, "BitmapGLFont(): Unable to locate ttf file: <ARIAL.TTF>\n");
}

TEST(FontGLFontList, FaceSizeIsTheSizeTimes1333AtTheDefaultResolution)
{
  // The product is cut, not rounded: 12 x 1.333 = 15.996 gives 15, 8 x 1.333 = 10.664 gives 10 and
  // 3 x 1.333 = 3.999 gives 3. Rounding would give 16, 11 and 4.
  EXPECT_EQ(glFontFaceSize(12), 15u);
  EXPECT_EQ(glFontFaceSize(8), 10u);
  EXPECT_EQ(glFontFaceSize(3), 3u);

  FontDir fonts;
  FontGLFontList list;
  BitmapGLFont* bitmap = list.getGLBitmapFont("arial.ttf 12");
  ASSERT_NE(bitmap->ftglFont(), nullptr);
  EXPECT_EQ(bitmap->ftglFont()->FaceSize(), 15u);

  ScaleGLFont* scale = list.getGLScaleFont("arialbd.ttf 12");
  ASSERT_NE(scale->textureFont(), nullptr);
  EXPECT_EQ(scale->textureFont()->FaceSize(), 15u);
  ASSERT_NE(scale->currentOutlineFont(), nullptr);
  EXPECT_EQ(scale->currentOutlineFont()->FaceSize(), 15u);
  EXPECT_EQ(scale->currentOutlineFont()->outlineSize(), 1u);
  EXPECT_EQ(scale->outlineWidth(), 1);
  EXPECT_EQ(scale->outlineColor().word(), 0xff000000u);
}

// The list keeps the failed font too. The caller gets an object that is not null but has no FTGL
// font inside, and the next request finds it in the cache without a second report.
TEST(FontGLFontList, MissingFontFileIsReportedOnce)
{
  FontDir fonts;
  FallbackFontFolders none;
  FontGLFontList list;
  BitmapGLFont* font = nullptr;
  const std::string first = stderrOf([&] { font = list.getGLBitmapFont("x.ttf 10"); });
  EXPECT_EQ(first, "BitmapGLFont(): Unable to locate ttf file: <x.ttf>\n");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->ftglFont(), nullptr);
  BitmapGLFont* again = nullptr;
  EXPECT_EQ(stderrOf([&] { again = list.getGLBitmapFont("x.ttf 10"); }), "");
  EXPECT_EQ(again, font);

  ScaleGLFont* scale = nullptr;
  // Scale fonts have a cache of their own, so the same missing file is reported once more, under
  // the other class name.
  EXPECT_EQ(stderrOf([&] { scale = list.getGLScaleFont("x.ttf 10"); }),
            "ScaleGLFont(): Unable to locate ttf file: <x.ttf>\n");
  EXPECT_EQ(stderrOf([&] { EXPECT_EQ(list.getGLScaleFont("x.ttf 10"), scale); }), "");
}

TEST(FontGLFontList, AFileThatIsNoFontGivesAnEmptyFont)
{
  FontDir fonts;
  // The file lies on the font path, so the lookup succeeds and the failure comes later, when the
  // font is made. Hence the messages say create and not locate.
  utilsTest::writeFile(fonts.path() + "/junk.ttf", "not a font at all");
  FontGLFontList list;
  BitmapGLFont* bitmap = nullptr;
  EXPECT_EQ(stderrOf([&] { bitmap = list.getGLBitmapFont("junk.ttf 10"); }),
            "BitmapGLFont(): Unable to create font: <junk.ttf>\n");
  EXPECT_EQ(bitmap->ftglFont(), nullptr);
  ScaleGLFont* scale = nullptr;
  EXPECT_EQ(stderrOf([&] { scale = list.getGLScaleFont("junk.ttf 10"); }),
            "ScaleGLFont(): Unable to create font: <junk.ttf>\n");
  EXPECT_EQ(scale->textureFont(), nullptr);
  EXPECT_EQ(scale->currentOutlineFont(), nullptr);
}

TEST(FontGLFontList, AFaceMissingFromTheFontPathIsDrawnQuietlyInTheSystemFontOfItsWeight)
{
  gogTest::TempDir empty;
  gogTest::ScopedEnv path("KORVID_FONTPATH", empty.path().c_str());
  // The first folder does not exist and must be passed over. The environment variable names an
  // empty folder, which keeps the font path from answering first.
  FallbackFontFolders system({empty.path() + "/none", gogTest::dejaVuDir()});
  const struct
  {
    const char* face;
    const char* file;
  } cases[] = {
      {"arial.ttf", "DejaVuSans.ttf"},       {"arialbd.ttf", "DejaVuSans-Bold.ttf"},
      {"ARIALBD.TTF", "DejaVuSans-Bold.ttf"}, {"VerdanaBold.ttf", "DejaVuSans-Bold.ttf"},
      {"courier.ttf", "DejaVuSans.ttf"},     {"x.ttf", "DejaVuSans.ttf"},
  };
  // The weight is read from the name, whatever its case: bd in arialbd.ttf and ARIALBD.TTF and
  // Bold in VerdanaBold.ttf give the bold file. The face does not count, so courier.ttf and x.ttf
  // both end at the regular one.
  for (const auto& c : cases)
    EXPECT_EQ(locateGlFontFile(c.face), gogTest::dejaVuDir() + "/" + c.file) << c.face;

  FontGLFontList list;
  BitmapGLFont* bitmap = nullptr;
  ScaleGLFont* scale = nullptr;
  EXPECT_EQ(stderrOf([&] {
              bitmap = list.getGLBitmapFont("arialbd.ttf 8");
              scale = list.getGLScaleFont("arialbd.ttf 8");
            }),
            "");
  EXPECT_NE(bitmap->ftglFont(), nullptr);
  EXPECT_NE(scale->textureFont(), nullptr);
  EXPECT_NE(scale->currentOutlineFont(), nullptr);

  // A face on the font path is that file, whatever the system has.
  FontDir fonts;
  // The new FontDir puts its folder on the font path in place of the empty one. The same name gave
  // the system's bold file above, so a lookup must not remember its earlier answer.
  EXPECT_EQ(locateGlFontFile("arialbd.ttf"), fonts.path() + "/arialbd.ttf");
  // Nothing to stand in: nothing found.
  FallbackFontFolders none;
  EXPECT_EQ(locateGlFontFile("x.ttf"), "");
}

TEST(ScaleGLFont, EveryMeasureIsZeroWithoutATextureFont)
{
  FontDir fonts;
  FallbackFontFolders none;
  testing::internal::CaptureStderr();
  ScaleGLFont font("missing.ttf", 12);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(font.textureFont(), nullptr);
  EXPECT_EQ(font.getBaseHeight(), 0);
  EXPECT_EQ(font.getDescent(), 0);
  EXPECT_EQ(font.getHeight(), 0);
  EXPECT_EQ(font.getStringWidth("Hello"), 0);
  // Without a texture font no outline font can be made either.
  font.setOutlineWidth(3);
  EXPECT_EQ(font.outlineWidth(), 3);
  EXPECT_EQ(font.currentOutlineFont(), nullptr);
  // Drawing does nothing at all (no GL context is needed).
  font.print(OpenGLColor(0xffffffffu), "Hello", 0, 0, true);
}

TEST(ScaleGLFont, OutlineWidthsMakeOneFontEach)
{
  FontDir fonts;
  ScaleGLFont font("arial.ttf 12", 12);
  FTGLTextureOutlineFont* one = font.currentOutlineFont();
  ASSERT_NE(one, nullptr);
  // The font of a width is kept when the width changes. Width 0 only selects none, so going back
  // to 1 finds the first object again.
  font.setOutlineWidth(2);
  FTGLTextureOutlineFont* two = font.currentOutlineFont();
  ASSERT_NE(two, nullptr);
  EXPECT_NE(two, one);
  EXPECT_EQ(two->outlineSize(), 2u);
  font.setOutlineWidth(0);
  EXPECT_EQ(font.currentOutlineFont(), nullptr);
  font.setOutlineWidth(1);
  EXPECT_EQ(font.currentOutlineFont(), one);
}

// ---------------------------------------------------------------------------
// Pixels

struct PixelCounts
{
  int white = 0;  // every channel above 200
  int red = 0;    // red above 150, green and blue below 80
};

PixelCounts countPixels(const std::vector<std::uint8_t>& rgba)
{
  PixelCounts counts;
  // Four bytes make a pixel. The bound i + 3 stops before an incomplete last pixel and is false at
  // once for an empty buffer, where size() - 3 would wrap round.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
  {
    const int r = rgba[i];
    const int g = rgba[i + 1];
    const int b = rgba[i + 2];
    // The limits leave a gap for smoothed edges: a grey of 180, 180, 180 or a pink of 255, 150,
    // 150 counts as neither.
    if (r > 200 && g > 200 && b > 200)
      ++counts.white;
    else if (r > 150 && g < 80 && b < 80)
      ++counts.red;
  }
  return counts;
}

// Clears to black and prints the text at (x, y) with the font's outline settings;
// answers the pixels.
std::vector<std::uint8_t> printed(gogTest::GLTestContext& context, ScaleGLFont& font, OpenGLColor color,
                                  const std::string& text, int x, int y)
{
  // The tests print several times into one context, so without the clear the glyphs of the call
  // before would be counted again.
  glClear(GL_COLOR_BUFFER_BIT);
  font.print(color, text, x, y, true);
  return context.readPixels();
}

// "W" printed at (10, 10).
PixelCounts printW(gogTest::GLTestContext& context, ScaleGLFont& font, OpenGLColor color)
{
  return countPixels(printed(context, font, color, "W", 10, 10));
}

TEST(ScaleGLFontPixels, TextAndOutline)
{
  // The context is declared first so that it is destroyed last: the font below holds GL textures,
  // which can only be freed while the context is there.
  gogTest::GLTestContext context(64, 64);
  GOG_REQUIRE_GL(context);
  FontDir fonts;
  ScaleGLFont font("arialbd.ttf", 24);
  ASSERT_NE(font.textureFont(), nullptr);
  const OpenGLColor white(0xffffffffu);
  // The word holds alpha, blue, green and red from the highest byte down, so 0xff0000ff is opaque
  // red and 0x00ffffff, used below, is white with alpha 0.
  const OpenGLColor red(0xff0000ffu);

  // White text, no outline.
  font.setOutlineWidth(0);
  PixelCounts plain = printW(context, font, white);
  EXPECT_GT(plain.white, 20);
  EXPECT_EQ(plain.red, 0);

  // A red outline of width 2 rings the glyph.
  font.setOutlineWidth(2);
  font.setOutlineColor(red);
  PixelCounts ringed = printW(context, font, white);
  EXPECT_GT(ringed.white, 20);
  EXPECT_GT(ringed.red, 20);

  // A transparent outline draws none.
  font.setOutlineColor(OpenGLColor(0x000000ffu));
  PixelCounts clear = printW(context, font, white);
  EXPECT_GT(clear.white, 20);
  EXPECT_EQ(clear.red, 0);

  // A transparent text leaves only the outline.
  font.setOutlineColor(red);
  PixelCounts outlineOnly = printW(context, font, OpenGLColor(0x00ffffffu));
  EXPECT_EQ(outlineOnly.white, 0);
  EXPECT_GT(outlineOnly.red, 20);
}

// A text in Latin-1 (an older file's) is measured and drawn, outline and all, as its
// characters in UTF-8 are.
TEST(ScaleGLFontPixels, ATextThatIsNotUtf8IsDrawnAsItsCharacters)
{
  gogTest::GLTestContext context(160, 48);
  GOG_REQUIRE_GL(context);
  FontDir fonts;
  ScaleGLFont font("arialbd.ttf", 18);
  ASSERT_NE(font.textureFont(), nullptr);
  font.setOutlineWidth(1);
  font.setOutlineColor(OpenGLColor(0xff0000ffu));
  // The literals are split before the d because a hex escape takes every hex digit that follows,
  // so \xFCd would be one number. In UTF-8 the byte E9 needs continuation bytes after it; the
  // space here is none, so the text cannot be valid UTF-8.
  const std::string latin1 = "Caf\xE9 S\xFC" "d";
  const std::string utf8 = "Caf\xC3\xA9 S\xC3\xBC" "d";
  EXPECT_EQ(font.getStringWidth(latin1), font.getStringWidth(utf8));
  // Without this check, and the pixel count below, two empty results would pass as equal.
  EXPECT_GT(font.getStringWidth(latin1), 0);
  const auto drawn = [&](const std::string& text) {
    return printed(context, font, OpenGLColor(0xffffffffu), text, 4, 12);
  };
  const std::vector<std::uint8_t> fromLatin1 = drawn(latin1);
  EXPECT_GT(countPixels(fromLatin1).white, 20);
  EXPECT_TRUE(fromLatin1 == drawn(utf8)) << "the Latin-1 text draws other pixels than its UTF-8 form";
}

// The texture names that are textures now (FTGL's glyph textures among them).
std::set<GLuint> liveTextures()
{
  std::set<GLuint> names;
  // Name 0 is never a texture. Names from 256 up are not seen, so the comparisons below rely on GL
  // giving out small ones.
  for (GLuint name = 1; name < 256; ++name)
  {
    if (glIsTexture(name))
      names.insert(name);
  }
  return names;
}

TEST(ScaleGLFontPixels, TheSameOutlineSizeKeepsTheGlyphTextures)
{
  gogTest::GLTestContext context(64, 64);
  GOG_REQUIRE_GL(context);
  FontDir fonts;
  FTGLTextureOutlineFont font((fonts.path() + "/arial.ttf").c_str());
  ASSERT_TRUE(font.FaceSize(20));
  ASSERT_TRUE(font.OutlineSize(2));
  font.Render("AB");
  const std::set<GLuint> before = liveTextures();
  // With no texture before, the comparison after the second render could hold for two empty sets.
  ASSERT_FALSE(before.empty());

  EXPECT_TRUE(font.OutlineSize(2));
  font.Render("AB");
  EXPECT_EQ(liveTextures(), before);

  // Another size throws the textures away; the next render makes new ones.
  EXPECT_TRUE(font.OutlineSize(3));
  // The old names are checked before the next render, because GL may give freed names to the new
  // textures.
  for (GLuint name : before)
    EXPECT_FALSE(glIsTexture(name)) << name;
  font.Render("AB");
  EXPECT_FALSE(liveTextures().empty());
}
}
