// How much the plan view draws at a scale: polylines thinned and simplified within
// their tolerance, an overlay's lists made ready for a frame (their ends kept, line
// segments thinned only where they join, the vertices bounded), labels placed only
// where they overlap no other, and the texts' glyphs measured and queued from the
// atlas; and the trails' segments painted into a layer of pixels as GL rasterizes and
// blends lines.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/NumberText.h"
#include "gog/CPGOGFile.h"
#include "standin/view/GogPointLists.h"
#include "standin/view/LevelOfDetail.h"
#include "standin/view/PixelLayer.h"
#include "standin/view/TextAtlas.h"

namespace
{
using korvStandinView::GeoPoint;
using korvStandinView::LabelPlacer;
using korvStandinView::PolylineSimplifier;

std::vector<GeoPoint> line(std::initializer_list<std::pair<double, double>> lonLat)
{
  std::vector<GeoPoint> out;
  for (const auto& p : lonLat)
    out.push_back(GeoPoint{p.second, p.first});
  return out;
}

// The distance from p to the polyline (degrees, as the map draws them).
double distanceToPolyline(const GeoPoint& p, const std::vector<GeoPoint>& poly)
{
  double best = 1e300;
  for (std::size_t i = 0; i + 1 < poly.size(); ++i)
  {
    const GeoPoint& a = poly[i];
    const GeoPoint& b = poly[i + 1];
    const double dx = b.lon - a.lon, dy = b.lat - a.lat, l2 = dx * dx + dy * dy;
    double t = l2 > 0.0 ? ((p.lon - a.lon) * dx + (p.lat - a.lat) * dy) / l2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    best = std::min(best, std::hypot(a.lon + t * dx - p.lon, a.lat + t * dy - p.lat));
  }
  if (poly.size() == 1)
    best = std::hypot(poly[0].lon - p.lon, poly[0].lat - p.lat);
  return best;
}

TEST(ThinPolylineTest, KeepsTheEndsAndPointsAStepApart)
{
  struct Case
  {
    const char* what;
    std::vector<GeoPoint> in;
    double step;
    std::vector<double> keptLons;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, 1.0, {}},
      {"one point", line({{5, 0}}), 1.0, {5}},
      {"two close points stay", line({{0, 0}, {0.1, 0}}), 1.0, {0, 0.1}},
      {"close points go, the last stays", line({{0, 0}, {0.3, 0}, {0.6, 0}, {1.2, 0}, {1.4, 0}, {1.5, 0}}), 1.0,
       {0, 1.2, 1.5}},
      {"a step of zero keeps all", line({{0, 0}, {0.1, 0}, {0.2, 0}}), 0.0, {0, 0.1, 0.2}},
      {"a negative step keeps all", line({{0, 0}, {0.1, 0}, {0.2, 0}}), -1.0, {0, 0.1, 0.2}},
      {"distance counts both ways", line({{0, 0}, {0.8, 0.8}, {0.9, 0}, {1.0, 1.0}}), 1.0, {0, 0.8, 1.0}},
  };
  for (const Case& c : cases)
  {
    std::vector<GeoPoint> out{GeoPoint{99, 99}};  // appended to, not replaced
    const std::size_t n = korvStandinView::thinPolyline(c.in.data(), c.in.size(), c.step, out);
    ASSERT_EQ(n, c.keptLons.size()) << c.what;
    ASSERT_EQ(out.size(), n + 1) << c.what;
    for (std::size_t i = 0; i < n; ++i)
      EXPECT_DOUBLE_EQ(out[i + 1].lon, c.keptLons[i]) << c.what << " #" << i;
  }
}

TEST(PolylineSimplifierTest, AStraightRunBecomesOneSegment)
{
  std::vector<GeoPoint> run;
  for (int i = 0; i <= 100; ++i)
    run.push_back(GeoPoint{10.0 + 0.01 * i, 20.0 + 0.02 * i});
  PolylineSimplifier s;
  std::vector<GeoPoint> out;
  ASSERT_EQ(s.simplify(run.data(), run.size(), 0.001, out), 2u);
  EXPECT_DOUBLE_EQ(out[0].lon, 20.0);
  EXPECT_DOUBLE_EQ(out[1].lon, 22.0);
}

TEST(PolylineSimplifierTest, CornersWiderThanTheToleranceStay)
{
  // A zigzag of amplitude 1 (corners well apart): every corner is kept at 0.5, none
  // at 2.
  std::vector<GeoPoint> zigzag;
  for (int i = 0; i <= 10; ++i)
    zigzag.push_back(GeoPoint{(i % 2) * 1.0, i * 3.0});
  PolylineSimplifier s;
  std::vector<GeoPoint> fine, coarse;
  EXPECT_EQ(s.simplify(zigzag.data(), zigzag.size(), 0.5, fine), zigzag.size());
  EXPECT_EQ(s.simplify(zigzag.data(), zigzag.size(), 2.0, coarse), 2u);
}

// A zigzag of thin teeth, whose farthest point from a stretch's chord lies next to one
// of its ends every time: the simplification still measures about n log n distances
// (not one per point kept for every point), and every point lies within the tolerance of
// the line drawn.
TEST(PolylineSimplifierTest, AZigzagWhoseFarthestPointsLieAtTheEndsCostsAboutNLogN)
{
  constexpr std::size_t kPoints = 20000;
  std::vector<GeoPoint> zigzag;
  for (std::size_t i = 0; i < kPoints; ++i)
    zigzag.push_back(GeoPoint{i % 2 == 0 ? -10.0 : 10.0, -50.0 + 1e-4 * static_cast<double>(i)});
  PolylineSimplifier s;
  std::vector<GeoPoint> out;
  s.simplify(zigzag.data(), zigzag.size(), 1e-4, out);
  EXPECT_LE(s.looks(), 30 * kPoints);
  EXPECT_DOUBLE_EQ(out.front().lon, zigzag.front().lon);
  EXPECT_DOUBLE_EQ(out.back().lon, zigzag.back().lon);
  for (std::size_t i = 0; i < kPoints; i += 101)
    ASSERT_LE(distanceToPolyline(zigzag[i], out), 1e-4 + 1e-12) << i;
}

TEST(PolylineSimplifierTest, EveryPointLiesWithinTwiceTheToleranceOfTheLineDrawn)
{
  std::mt19937 random(7);
  std::normal_distribution<double> stepOf(0.0, 0.05);
  PolylineSimplifier s;
  for (double tolerance : {0.01, 0.05, 0.2})
  {
    std::vector<GeoPoint> walk{GeoPoint{0.0, 0.0}};
    for (int i = 0; i < 2000; ++i)
      walk.push_back(GeoPoint{walk.back().lat + stepOf(random), walk.back().lon + stepOf(random)});
    std::vector<GeoPoint> out;
    const std::size_t n = s.simplify(walk.data(), walk.size(), tolerance, out);
    EXPECT_LT(n, walk.size()) << tolerance;
    EXPECT_DOUBLE_EQ(out.front().lon, walk.front().lon);
    EXPECT_DOUBLE_EQ(out.back().lon, walk.back().lon);
    for (const GeoPoint& p : walk)
      ASSERT_LE(distanceToPolyline(p, out), 2.0 * tolerance + 1e-12) << tolerance;
  }
}

TEST(PolylineSimplifierTest, AClosedRingKeepsItsShape)
{
  // A ring of 360 points, the last repeating the first: its ends meet, so the
  // simplification measures from that one point and must keep the far side.
  std::vector<GeoPoint> ring;
  for (int i = 0; i <= 360; ++i)
    ring.push_back(GeoPoint{std::sin(i * M_PI / 180.0), std::cos(i * M_PI / 180.0)});
  PolylineSimplifier s;
  std::vector<GeoPoint> out;
  const std::size_t n = s.simplify(ring.data(), ring.size(), 0.01, out);
  EXPECT_GE(n, 8u);
  EXPECT_LT(n, 60u);
  for (const GeoPoint& p : ring)
    ASSERT_LE(distanceToPolyline(p, out), 0.02 + 1e-12);
}

TEST(LabelPlacerTest, BoxesOverlappingOneTakenBeforeAreRefused)
{
  LabelPlacer placer;
  placer.reset(400, 300);
  struct Case
  {
    const char* what;
    double left, top, right, bottom;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"the first", 100, 100, 160, 116, true},
      {"the same place", 100, 100, 160, 116, false},
      {"overlapping by a pixel", 159, 115, 220, 131, false},
      {"touching its right edge", 160, 100, 220, 116, true},
      {"touching its bottom edge", 100, 116, 160, 132, true},
      {"inside it", 110, 104, 120, 110, false},
      {"around everything so far", 90, 90, 240, 140, false},
      {"wide, across many cells, clear of all", 0, 200, 400, 216, true},
      {"crossing the wide one", 300, 190, 310, 260, false},
      {"partly off the view's left", -30, 10, 20, 26, true},
      {"wholly off the view's right", 400, 10, 450, 26, false},
      {"wholly above the view", 200, -40, 260, -20, false},
      {"empty", 50, 50, 50, 60, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(placer.place(c.left, c.top, c.right, c.bottom), c.taken) << c.what;
  placer.reset(400, 300);
  EXPECT_TRUE(placer.place(100, 100, 160, 116)) << "reset forgets the boxes";
}

TEST(LabelPlacerTest, ACrowdKeepsOnlyLabelsThatDoNotOverlap)
{
  // A 20 x 20 grid of 60 x 16 boxes every 10 pixels: the ones placed form a layout
  // where no two overlap, and no box left out is free of all of them.
  LabelPlacer placer;
  placer.reset(300, 300);
  struct Box
  {
    double l, t, r, b;
  };
  std::vector<Box> taken, refused;
  for (int y = 0; y < 20; ++y)
  {
    for (int x = 0; x < 20; ++x)
    {
      const Box b{x * 10.0, y * 10.0, x * 10.0 + 60.0, y * 10.0 + 16.0};
      (placer.place(b.l, b.t, b.r, b.b) ? taken : refused).push_back(b);
    }
  }
  const auto overlap = [](const Box& a, const Box& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; };
  ASSERT_FALSE(taken.empty());
  for (std::size_t i = 0; i < taken.size(); ++i)
  {
    for (std::size_t j = i + 1; j < taken.size(); ++j)
      ASSERT_FALSE(overlap(taken[i], taken[j])) << i << " " << j;
  }
  for (const Box& b : refused)
  {
    bool hit = false;
    for (const Box& t : taken)
      hit = hit || overlap(b, t);
    EXPECT_TRUE(hit);
  }
}

TEST(TextAtlasTest, Utf8IsDecodedAndBytesThatAreNotReadAsWindows1252)
{
  struct Case
  {
    const char* what;
    std::string in;
    std::u32string out;
  };
  const std::vector<Case> cases = {
      {"ASCII", "Ab1", U"Ab1"},
      {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
      {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
      {"four bytes", "\xF0\x9F\x9B\xA9", U"\U0001F6E9"},
      // An older file's name, in Latin-1 or Windows-1252.
      {"Latin-1", "Caf\xE9 S\xFC" "d", U"Caf\u00E9 S\u00FCd"},
      {"Windows-1252's euro and quotes", "\x80 \x93x\x94", U"\u20AC \u201Cx\u201D"},
      {"a byte Windows-1252 leaves undefined", "a\x81" "b", U"a\uFFFDb"},
      {"cut short at the end", "a\xE2\x82", U"a\u00E2\u201A"},
      {"an overlong slash", "\xC0\xAF", U"\u00C0\u00AF"},
      {"a surrogate", "\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\u00F4\uFFFD\u20AC\u20AC"},
      {"a valid sequence beside stray bytes", "\xE9\xC3\xA9", U"\u00E9\u00E9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(korvStandinView::decodeUtf8(c.in), c.out) << c.what;
}

class TextAtlasFontTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const char* font = std::getenv("KORV_VIEW_FONT");
    if (font == nullptr || !atlas_.load(font, 14))
      GTEST_SKIP() << "no font for the view's texts";
  }
  korvStandinView::TextAtlas atlas_;
};

// A name from an older file (Latin-1) is measured and drawn as its characters are.
TEST_F(TextAtlasFontTest, ANameThatIsNotUtf8IsDrawnAsItsWindows1252Characters)
{
  const std::string latin1 = "Caf\xE9 S\xFC" "d";
  const std::string utf8 = "Caf\xC3\xA9 S\xC3\xBC" "d";
  EXPECT_GT(atlas_.advance(latin1), 0.0);
  EXPECT_EQ(atlas_.advance(latin1), atlas_.advance(utf8));
  atlas_.add(latin1, 10.0, 20.0, 0xFFFFFFFFu);
  const std::size_t queued = atlas_.queuedCharacters();
  atlas_.clearQueue();
  atlas_.add(utf8, 10.0, 20.0, 0xFFFFFFFFu);
  EXPECT_EQ(atlas_.queuedCharacters(), queued);
  atlas_.clearQueue();
}

TEST_F(TextAtlasFontTest, WidthsAddUpAndOnlyInkedGlyphsAreQueued)
{
  EXPECT_DOUBLE_EQ(atlas_.advance(""), 0.0);
  EXPECT_GT(atlas_.advance("WW"), atlas_.advance("ii"));
  EXPECT_NEAR(atlas_.advance("Alpha 7"), atlas_.advance("Alpha") + atlas_.advance(" 7"), 1e-9);
  atlas_.add("a b", 10.0, 20.0, 0xFFFFFFFFu);
  EXPECT_EQ(atlas_.queuedCharacters(), 2u) << "a space takes its width, no quad";
  atlas_.add("\xC3\xA9t\xC3\xA9", 10.0, 40.0, 0xFF0000FFu);
  EXPECT_EQ(atlas_.queuedCharacters(), 5u);
  atlas_.clearQueue();
  EXPECT_EQ(atlas_.queuedCharacters(), 0u);
}

TEST_F(TextAtlasFontTest, AFullAtlasStillMeasuresWhatItCannotDraw)
{
  // Far more different characters than the atlas holds: the later ones are measured
  // but not queued, and nothing breaks.
  const double alpha = atlas_.advance("Alpha");
  std::string many;
  int count = 0;
  for (char32_t c = 0x100; c < 0x2000; ++c, ++count)
  {
    // Two-byte and three-byte UTF-8.
    if (c < 0x800)
    {
      many += static_cast<char>(0xC0 | (c >> 6));
      many += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
      many += static_cast<char>(0xE0 | (c >> 12));
      many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      many += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  const double width = atlas_.advance(many);
  EXPECT_GT(width, 0.0);
  atlas_.add(many, 0.0, 20.0, 0xFFFFFFFFu);
  EXPECT_GT(atlas_.queuedCharacters(), 100u);
  EXPECT_LT(atlas_.queuedCharacters(), static_cast<std::size_t>(count));
  EXPECT_DOUBLE_EQ(atlas_.advance(many), width);
  // Characters met before the atlas filled are still drawn.
  atlas_.clearQueue();
  atlas_.add("Alpha", 0.0, 20.0, 0xFFFFFFFFu);
  EXPECT_EQ(atlas_.queuedCharacters(), 5u);
  EXPECT_DOUBLE_EQ(atlas_.advance("Alpha"), alpha);
}

TEST_F(TextAtlasFontTest, LabelPicturesAreMadeOnceAndMadeAgainAfterTheirTextureFills)
{
  atlas_.beginFrame();
  ASSERT_TRUE(atlas_.addLabel("Alpha", 10.0, 20.0, 0xFFFFFFFFu, 0x04081090u, 2, 12, 2, 4));
  ASSERT_TRUE(atlas_.addLabel("Alpha", 300.0, 90.0, 0xFFFFFFFFu, 0x04081090u, 2, 12, 2, 4));
  EXPECT_EQ(atlas_.labelPictures(), 1u) << "one picture for one text, colour and plate";
  ASSERT_TRUE(atlas_.addLabel("Alpha", 10.0, 20.0, 0xFF0000FFu, 0x04081090u, 2, 12, 2, 4));
  EXPECT_EQ(atlas_.labelPictures(), 2u) << "another colour, another picture";
  EXPECT_EQ(atlas_.queuedLabels(), 3u);
  // Long names until the pictures' texture is full: then the caller draws plate and
  // text itself, and at the next frame the pictures start again.
  int made = 0;
  while (atlas_.addLabel("A platform with a rather long name, number " + std::to_string(made), 0.0, 20.0,
                         0xFFFFFFFFu, 0x04081090u, 2, 12, 2, 4))
  {
    ASSERT_LT(++made, 100000);
  }
  EXPECT_GT(made, 100);
  EXPECT_FALSE(atlas_.addLabel("Bravo", 0.0, 20.0, 0xFFFFFFFFu, 0x04081090u, 2, 12, 2, 4));
  atlas_.clearQueue();
  atlas_.beginFrame();
  EXPECT_EQ(atlas_.labelPictures(), 0u);
  EXPECT_TRUE(atlas_.addLabel("Bravo", 0.0, 20.0, 0xFFFFFFFFu, 0x04081090u, 2, 12, 2, 4));
  // A label wider than the texture is never a picture.
  EXPECT_FALSE(atlas_.addLabel(std::string(400, 'W'), 0.0, 20.0, 0xFFFFFFFFu, 0x04081090u, 2, 12, 2, 4));
}

TEST(TextAtlasTest, AMissingFontDrawsNothing)
{
  korvStandinView::TextAtlas atlas;
  EXPECT_FALSE(atlas.load("/nonexistent/font.ttf", 14));
  EXPECT_FALSE(atlas.loaded());
  EXPECT_DOUBLE_EQ(atlas.advance("Alpha"), 0.0);
  atlas.add("Alpha", 0.0, 20.0, 0xFFFFFFFFu);
  EXPECT_EQ(atlas.queuedCharacters(), 0u);
}

// The pixels a segment paints: those whose centres lie in [start, end) along its
// major axis, in the row (column) it crosses there; what lies off the layer is left
// out, the rest stays.
TEST(PixelLayerTest, SegmentsPaintThePixelsGlRasterizesForALine)
{
  struct Case
  {
    const char* what;
    double x0, y0, x1, y1;
    std::vector<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {"east: the start pixel, not the end one", 0.5, 0.5, 4.5, 0.5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"west: the same rule going back", 4.5, 0.5, 0.5, 0.5, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"diagonal", 0.5, 0.5, 3.5, 3.5, {{0, 0}, {1, 1}, {2, 2}}},
      {"steep: one pixel a row", 1.5, 0.2, 2.0, 3.9, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
      {"from far off the layer", -1e9, 1.5, 3.5, 1.5, {{0, 1}, {1, 1}, {2, 1}}},
      {"past the top right corner", 6.5, 2.5, 9.5, 5.5, {{6, 2}, {7, 3}}},
      {"between two centres: nothing", 1.2, 1.2, 1.4, 1.3, {}},
      {"along the top edge: in no row", 0.5, 4.0, 4.5, 4.0, {}},
      {"along the bottom edge: the bottom row", 0.5, 0.0, 3.5, 0.0, {{0, 0}, {1, 0}, {2, 0}}},
      {"wholly off the layer", 20.0, 1.0, 30.0, 2.0, {}},
      {"not a number", std::nan(""), 1.0, 3.0, 2.0, {}},
  };
  korvStandinView::PixelLayer layer;
  layer.resize(8, 4);
  for (const Case& c : cases)
  {
    layer.clear();
    EXPECT_EQ(layer.segment(c.x0, c.y0, c.x1, c.y1, 0xFF0000FFu), c.pixels.size()) << c.what;
    std::vector<std::pair<int, int>> painted;
    for (int y = 0; y < layer.height(); ++y)
      for (int x = 0; x < layer.width(); ++x)
        if (layer.pixel(x, y)[3] != 0)
          painted.emplace_back(x, y);
    EXPECT_EQ(painted, c.pixels) << c.what;
    if (c.pixels.empty())
    {
      EXPECT_TRUE(layer.empty()) << c.what;
      continue;
    }
    // The painted box holds every pixel painted, and no more.
    int left = 8, right = 0, bottom = 4, top = 0;
    for (const auto& p : c.pixels)
    {
      left = std::min(left, p.first);
      right = std::max(right, p.first + 1);
      bottom = std::min(bottom, p.second);
      top = std::max(top, p.second + 1);
    }
    EXPECT_EQ(std::vector<int>({layer.left(), layer.right(), layer.bottom(), layer.top()}),
              std::vector<int>({left, right, bottom, top}))
        << c.what;
  }
}

// Painting blends premultiplied as GL blends a colour over the frame (source alpha,
// one minus source alpha); clear() leaves the layer empty and clear.
TEST(PixelLayerTest, PaintsBlendOverEachOtherAndClearLeavesNothing)
{
  korvStandinView::PixelLayer layer;
  layer.resize(6, 6);
  layer.segment(0.5, 2.5, 5.5, 2.5, 0xFF0000A0u);  // red, alpha 160
  const std::uint8_t* p = layer.pixel(2, 2);
  EXPECT_EQ(std::vector<int>({p[0], p[1], p[2], p[3]}), std::vector<int>({160, 0, 0, 160}));
  // Blue over it where they cross: 0.627 blue over 0.627 red.
  layer.segment(2.5, 0.5, 2.5, 5.5, 0x0000FFA0u);
  p = layer.pixel(2, 2);
  EXPECT_EQ(std::vector<int>({p[0], p[1], p[2], p[3]}), std::vector<int>({60, 0, 160, 220}));
  p = layer.pixel(2, 4);
  EXPECT_EQ(std::vector<int>({p[0], p[1], p[2], p[3]}), std::vector<int>({0, 0, 160, 160}));
  layer.clear();
  EXPECT_TRUE(layer.empty());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(layer.pixel(x, y)[3], 0) << x << "," << y;
  // A clear colour paints nothing.
  EXPECT_EQ(layer.segment(0.5, 0.5, 5.5, 0.5, 0xFFFFFF00u), 0u);
  EXPECT_TRUE(layer.empty());
}

// A fill paints by the odd-even rule exactly the pixels whose centres lie inside
// (a ray from the centre crosses the outline an odd number of times), each once
// however often the outline crosses itself, in bands as whole.
TEST(PixelLayerTest, AFillPaintsThePixelsInsideByTheOddEvenRuleEachOnce)
{
  struct Case
  {
    const char* what;
    std::vector<double> xy;
  };
  std::vector<double> star, twice;
  for (int k = 0; k < 5; ++k)
  {
    const double a = 2.0 * 3.14159265358979323846 * (2 * k) / 5.0;
    star.insert(star.end(), {20.0 + 17.0 * std::sin(a), 20.0 + 17.0 * std::cos(a)});
  }
  const std::vector<double> square = {3.2, 4.7, 15.6, 4.7, 15.6, 12.1, 3.2, 12.1};
  twice = square;
  twice.insert(twice.end(), square.begin(), square.end());
  const std::vector<Case> cases = {
      {"a square off the pixel grid", square},
      {"a bow tie crossing itself", {2.0, 2.0, 30.0, 30.0, 30.0, 2.0, 2.0, 30.0}},
      {"a five-pointed star, its middle outside", star},
      {"an outline gone round twice: nothing inside", twice},
      {"partly off the layer", {-10.0, -5.0, 25.3, 8.1, 50.0, 60.0}},
      {"a sliver", {5.0, 5.0, 35.0, 5.4, 5.0, 5.8}},
  };
  const auto inside = [](const std::vector<double>& xy, double x, double y) {
    bool odd = false;
    const std::size_t n = xy.size() / 2;
    for (std::size_t k = 0; k < n; ++k)
    {
      const double x0 = xy[2 * k], y0 = xy[2 * k + 1];
      const double x1 = xy[2 * ((k + 1) % n)], y1 = xy[2 * ((k + 1) % n) + 1];
      if ((y0 <= y) != (y1 <= y) && x < x0 + (y - y0) / (y1 - y0) * (x1 - x0))
        odd = !odd;
    }
    return odd;
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    korvStandinView::PixelLayer whole, banded;
    whole.resize(40, 40);
    banded.resize(40, 40);
    const std::size_t painted = whole.fillOddEven(c.xy.data(), c.xy.size() / 2, 0xFF000080u);
    banded.paint(4, [&](korvStandinView::PixelLayer::Painter& p) { p.fillOddEven(c.xy.data(), c.xy.size() / 2, 0xFF000080u); });
    std::size_t expected = 0;
    for (int y = 0; y < 40; ++y)
    {
      for (int x = 0; x < 40; ++x)
      {
        const bool in = inside(c.xy, x + 0.5, y + 0.5);
        expected += in ? 1 : 0;
        const std::uint8_t* p = whole.pixel(x, y);
        EXPECT_EQ(int(p[3]), in ? 128 : 0) << x << "," << y;
        EXPECT_EQ(int(p[0]), in ? 128 : 0) << x << "," << y;
        EXPECT_EQ(std::memcmp(p, banded.pixel(x, y), 4), 0) << x << "," << y;
      }
    }
    EXPECT_EQ(painted, expected);
    EXPECT_EQ(whole.empty(), expected == 0);
  }
}

// A picture stamped in white lays each opaque texel on its pixel as it is, blends the
// half clear ones over what is there and leaves the pixels under clear texels alone,
// its top row on the top row of its square, cut where it leaves the layer.
TEST(PixelLayerTest, AStampedPictureLaysItsTexelsOnThePixelsUnderIt)
{
  // 5 x 5 texels: rows clear at either end or in the middle, some half clear.
  std::vector<std::uint8_t> picture(5 * 5 * 4, 0);
  const auto alphaOf = [](int row, int column) -> int {
    if ((row == 0 && (column == 0 || column == 4)) || (row == 2 && column == 2) || (row == 4 && column < 3))
      return 0;
    return (row + column) % 3 == 0 ? 127 : 255;
  };
  for (int row = 0; row < 5; ++row)
  {
    for (int column = 0; column < 5; ++column)
    {
      std::uint8_t* t = &picture[static_cast<std::size_t>((row * 5 + column) * 4)];
      t[0] = static_cast<std::uint8_t>(40 * row + 10);
      t[1] = static_cast<std::uint8_t>(30 * column + 5);
      t[2] = 200;
      t[3] = static_cast<std::uint8_t>(alphaOf(row, column));
    }
  }
  for (const double left : {3.5, 1.5})  // the middle of the picture's square; 1.5: a column off the layer
  {
    SCOPED_TRACE(left);
    korvStandinView::PixelLayer layer;
    layer.resize(8, 8);
    // Under it, a grey row across the picture's middle.
    layer.segment(0.0, 3.5, 8.0, 3.5, 0x808080FFu);
    std::vector<std::uint8_t> before(layer.data(), layer.data() + 8 * 8 * 4);
    layer.stamp(left, 3.5, picture.data(), 5, 0xFFFFFFFFu);
    const int x0 = static_cast<int>(left - 2.5), y0 = 1;  // the square's bottom-left pixel
    for (int y = 0; y < 8; ++y)
    {
      for (int x = 0; x < 8; ++x)
      {
        const std::uint8_t* was = &before[static_cast<std::size_t>((y * 8 + x) * 4)];
        const std::uint8_t* p = layer.pixel(x, y);
        std::vector<int> expected(was, was + 4);
        const int column = x - x0, row = 4 - (y - y0);
        if (column >= 0 && column < 5 && row >= 0 && row < 5 && alphaOf(row, column) != 0)
        {
          const std::uint8_t* t = &picture[static_cast<std::size_t>((row * 5 + column) * 4)];
          const int a = alphaOf(row, column);
          for (int k = 0; k < 4; ++k)
          {
            const int premultiplied = (k < 3 ? t[k] : 255) * a;
            expected[static_cast<std::size_t>(k)] = (premultiplied + (255 - a) * was[k] + 127) / 255;
          }
        }
        EXPECT_EQ(std::vector<int>(p, p + 4), expected) << x << "," << y;
      }
    }
  }
}

// A picture laid over the layer (a label's) writes its opaque texels as they are,
// blends the others by their alpha over what is there, top row first, cut at the
// layer's edges.
TEST(PixelLayerTest, APictureLaidOverTheLayerBlendsByItsAlpha)
{
  // 3 x 2 texels, rows 4 texels apart: opaque, half, clear; then clear, opaque, half.
  const std::uint8_t texels[] = {200, 100, 50, 255, 100, 200, 0, 128, 9, 9, 9, 0, 7, 7, 7, 7,
                                 9,   9,   9,  0,   10,  20,  30, 255, 250, 0, 100, 64, 7, 7, 7, 7};
  korvStandinView::PixelLayer layer;
  layer.resize(4, 4);
  layer.segment(0.0, 2.5, 4.0, 2.5, 0x204060FFu);  // row 2 grey-blue, opaque
  layer.paint(1, [&](korvStandinView::PixelLayer::Painter& painter) { painter.picture(-1, 2, 3, 2, texels, 4); });
  const auto px = [&](int x, int y) {
    const std::uint8_t* p = layer.pixel(x, y);
    return std::vector<int>(p, p + 4);
  };
  // Row 2 holds the picture's top row from its second texel on: half over the row's
  // colour, then clear.
  const int a = 128;
  EXPECT_EQ(px(0, 2), std::vector<int>({(100 * a + (255 - a) * 0x20 + 127) / 255, (200 * a + (255 - a) * 0x40 + 127) / 255,
                                         (0 * a + (255 - a) * 0x60 + 127) / 255, 255}));
  EXPECT_EQ(px(1, 2), std::vector<int>({0x20, 0x40, 0x60, 255}));
  // Row 1, the bottom row: opaque as it is, then a quarter over nothing.
  EXPECT_EQ(px(0, 1), std::vector<int>({10, 20, 30, 255}));
  EXPECT_EQ(px(1, 1), std::vector<int>({(250 * 64 + 127) / 255, 0, (100 * 64 + 127) / 255, (255 * 64 + 127) / 255}));
  EXPECT_EQ(px(2, 1)[3], 0);
  EXPECT_EQ(px(0, 3)[3], 0);
  EXPECT_EQ(std::vector<int>({layer.left(), layer.right(), layer.bottom(), layer.top()}),
            std::vector<int>({0, 4, 1, 3}));
}

// Painting split in bands of rows, each on a thread of its own, gives the picture
// painted whole, pixel for pixel: segments and pictures across the bands' edges, off
// the layer, overlapping each other.
TEST(PixelLayerTest, PaintingInBandsPaintsWhatPaintingWholeDoes)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(-20.0, 120.0), y(-20.0, 100.0), step(-30.0, 30.0);
  struct Paint
  {
    double x0, y0, x1, y1;
    std::uint32_t rgba;
    int width;
    bool picture;
  };
  std::vector<Paint> paints;
  for (int k = 0; k < 600; ++k)
  {
    const double x0 = x(random), y0 = y(random);
    paints.push_back(Paint{x0, y0, x0 + step(random), y0 + step(random),
                           static_cast<std::uint32_t>(random()) | 0x20u, 1 + k % 2, k % 5 == 0});
  }
  // Lines along the edges of the three bands of 80 rows (rows 26 and 53 begin the
  // second and the third) and of the layer, half clear: each pixel is painted once.
  for (const double edge : {0.0, 26.0, 53.0, 80.0})
  {
    paints.push_back(Paint{-5.0, edge, 105.0, edge, 0x40C0FF80u, 1, false});
    paints.push_back(Paint{10.0, edge, 90.0, edge + 0.4, 0xFF804080u, 1, false});
  }
  // A picture with clear, half clear and opaque texels.
  std::vector<std::uint8_t> picture(5 * 5 * 4);
  for (std::size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<std::uint8_t>(i % 4 == 3 ? (i / 4) % 3 * 127 : 40 * i);
  const auto paintAll = [&](korvStandinView::PixelLayer::Painter& painter) {
    for (const Paint& p : paints)
    {
      if (p.picture)
        painter.stamp(p.x0, p.y0, picture.data(), 5, p.rgba);
      else if (p.width == 2 && static_cast<int>(p.x0) % 3 == 0)
        painter.picture(static_cast<int>(p.x0), static_cast<int>(p.y0), 5, 5, picture.data(), 5);
      else
        painter.segment(p.x0, p.y0, p.x1, p.y1, p.rgba, p.width);
    }
  };
  korvStandinView::PixelLayer whole, banded;
  whole.resize(100, 80);
  banded.resize(100, 80);
  whole.paint(1, paintAll);
  banded.paint(3, paintAll);
  ASSERT_FALSE(whole.empty());
  EXPECT_EQ(std::vector<int>({banded.left(), banded.right(), banded.bottom(), banded.top()}),
            std::vector<int>({whole.left(), whole.right(), whole.bottom(), whole.top()}));
  EXPECT_TRUE(std::equal(whole.data(), whole.data() + 100 * 80 * 4, banded.data()));
  // More bands than rows: one a row.
  korvStandinView::PixelLayer thin;
  thin.resize(100, 2);
  thin.paint(8, [](korvStandinView::PixelLayer::Painter& painter) {
    painter.segment(0.5, 0.5, 90.5, 1.5, 0xFFFFFFFFu, 2);
  });
  EXPECT_EQ(std::vector<int>({thin.left(), thin.right(), thin.bottom(), thin.top()}),
            std::vector<int>({0, 90, 0, 2}));
}

// Where the system refuses to start a thread, the work it would have done is done
// all the same, on the caller's thread: every band is painted, once.
TEST(PixelLayerTest, WorkWhoseThreadCannotBeStartedRunsAllTheSame)
{
  const struct
  {
    const char* what;
    int firstRefused;  // the first thread refused (0: none)
  } cases[] = {{"every thread started", 0}, {"the third refused", 2}, {"every thread refused", 1}};
  for (const auto& c : cases)
  {
    std::vector<std::atomic<int>> runs(4);
    korvStandinView::PixelLayer::inParallel(
        4, [&runs](int k) { runs[static_cast<std::size_t>(k)].fetch_add(1); },
        [&c](int k) { return c.firstRefused != 0 && k >= c.firstRefused; });
    for (std::size_t k = 0; k < runs.size(); ++k)
      EXPECT_EQ(runs[k].load(), 1) << c.what << ": part " << k;
  }
}

// A snapshot's trails placed in the view's pixels (TrailLayout) from hand-made
// marks: one platform at 0 N 0 E (the view's middle), its trail given in pixels
// from it (x east, y north) at 0.01 degree a pixel, simplified at half a pixel.
class TrailLayoutTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    view.setSize(400, 300);
    view.setCentre(GeoPoint{0.0, 0.0});
    view.setScale(0.01);
  }
  // A scene of the one platform with that trail (its last point where it is).
  korvStandinView::SceneSnapshot scene(const std::vector<std::pair<double, double>>& trail, std::uint64_t revision = 1)
  {
    korvStandinView::SceneSnapshot s;
    korvStandinView::PlatformMark m;
    m.id = 7;
    for (const auto& p : trail)
      m.trail.push_back(GeoPoint{p.second * 0.01, p.first * 0.01});
    m.at = m.trail.back();
    m.trailRevision = revision;
    s.platforms.push_back(m);
    return s;
  }
  // The line laid out, in the view's pixels measured from the platform (x east, y
  // north), at the view's scale now.
  std::vector<std::pair<double, double>> drawn(const korvStandinView::TrailLayout& layout) const
  {
    // The layer's pixels: from the view's west and south edges.
    const double x0 = -view.west() / view.scale(), y0 = -view.south() / view.scale();
    std::vector<std::pair<double, double>> out;
    for (int k = 0; k < layout.parts(); ++k)
    {
      for (const auto& run : layout.runs(k))
      {
        for (std::size_t j = 0; j < run.count; ++j)
          out.emplace_back(run.xy[2 * j] + run.dx - x0, run.xy[2 * j + 1] + run.dy - y0);
        out.emplace_back(run.endX - x0, run.endY - y0);
      }
    }
    return out;
  }
  static double distance(const std::pair<double, double>& p, const std::vector<std::pair<double, double>>& line)
  {
    std::vector<GeoPoint> poly;
    for (const auto& q : line)
      poly.push_back(GeoPoint{q.second, q.first});
    return distanceToPolyline(GeoPoint{p.second, p.first}, poly);
  }

  korvStandinView::PlanProjection view;
  korvStandinView::TrailLayout layout;
};

// The same trail (the same revision) placed again at another scale is laid out at
// that scale.
TEST_F(TrailLayoutTest, TheSameTrailAtAnotherScaleIsLaidOutAtThatScale)
{
  const auto s = scene({{-100.0, -20.0}, {-60.0, 10.0}, {-30.0, -5.0}, {0.0, 0.0}});
  layout.place(view, s, 1, 0.0);
  view.setScale(0.02);
  layout.place(view, s, 1, 0.0);
  EXPECT_EQ(layout.simplified(), 1u);
  const auto line = drawn(layout);
  ASSERT_EQ(line.size(), 4u);
  EXPECT_NEAR(line[0].first, -50.0, 1e-6);
  EXPECT_NEAR(line[0].second, -10.0, 1e-6);
  EXPECT_NEAR(line[1].first, -30.0, 1e-6);
  EXPECT_NEAR(line[2].second, -2.5, 1e-6);
}

// The last point kept before the platform goes where it lies within the tolerance
// (half a pixel) of the way from the point before it to the platform, and only
// there: drawn, every point of the trail lies within twice the tolerance of the
// line, as with the trail simplified whole.
TEST_F(TrailLayoutTest, TheLastPointKeptGoesOnlyWhereLeavingItOutKeepsTheLineCloseToTheTrail)
{
  const struct
  {
    const char* what;
    std::vector<std::pair<double, double>> trail;
    std::size_t points;  // drawn
  } cases[] = {
      // (80, 0) lies 0.9 pixel off the way from (0, 0) to the platform, (70, 0.45)
      // within half a pixel of the way from (0, 0) to (80, 0): it goes out with the
      // simplification, and would lie 1.24 pixels off the way left without (80, 0).
      {"kept: 0.9 pixel off the way", {{-160.0, 1.8}, {-90.0, 2.25}, {-80.0, 1.8}, {0.0, 0.0}}, 3},
      {"left out: 0.3 pixel off the way", {{-160.0, 0.6}, {-80.0, 0.6}, {0.0, 0.0}}, 2},
  };
  for (const auto& c : cases)
  {
    layout.place(view, scene(c.trail), 1, 0.0);
    const auto line = drawn(layout);
    EXPECT_EQ(line.size(), c.points) << c.what;
    for (const auto& p : c.trail)
      EXPECT_LE(distance(p, line), 1.0) << c.what << ": " << p.first << ", " << p.second;
  }
}

// A trail is left out as hidden when all its points lie within the symbol's diamond
// (taxicab distance `hidden`), not merely within the square round it.
TEST_F(TrailLayoutTest, ATrailIsHiddenOnlyWhenItLiesWithinTheSymbolsDiamond)
{
  const struct
  {
    const char* what;
    std::vector<std::pair<double, double>> trail;
    bool drawn;
  } cases[] = {
      {"within the diamond", {{-2.0, 2.0}, {2.0, 2.0}, {0.0, 0.0}}, false},
      {"an L round the platform, in the square, out of the diamond", {{-4.0, -4.0}, {4.0, -4.0}, {4.0, 4.0}, {0.0, 0.0}},
       true},
      {"out of the square", {{-9.0, 0.0}, {0.0, 0.0}}, true},
  };
  for (const auto& c : cases)
  {
    layout.place(view, scene(c.trail), 1, 4.5);
    EXPECT_EQ(layout.runs(0).empty(), !c.drawn) << c.what;
  }
}

// An overlay's lists made ready at a tolerance (degrees), read from absolute GOG text.
struct PreparedLists
{
  CPGOGFile file{"arialbd.ttf 8"};
  korvStandinView::GogPointLists lists;
  PreparedLists(const std::string& text, double tolerance)
  {
    std::istringstream in(text);
    file.loadAbsoluteGOGFile(in, "lists.gog");
    lists.take(file);
    EXPECT_TRUE(lists.prepare(tolerance));
  }
};

std::string ll(double lat, double lon)
{
  return "ll " + korvCore::realText(lat, 'f', 7) + " " + korvCore::realText(lon, 'f', 7) + "\n";
}

bool same(const GeoPoint& a, double lat, double lon)
{
  // The lists hold floats.
  return std::fabs(a.lat - lat) < 1e-5 && std::fabs(a.lon - lon) < 1e-5;
}

// What a list keeps of its points at a tolerance of 0.01 degrees: the ends of a line
// and of each piece of it the date line cuts, and of line segments those that do not
// join the one before whole, however short, while segments end to end are thinned
// as a line is.
TEST(GogPointListsTest, ListsKeepTheirEndsAndSegmentsThinOnlyWhereTheyJoin)
{
  constexpr double kTolerance = 0.01;
  {
    SCOPED_TRACE("a line whose last point lies within the tolerance of the one before");
    PreparedLists p("start\nline\n" + ll(0, 0) + ll(0, 1) + ll(0, 1.004) + "end\n", kTolerance);
    const auto runs = p.lists.runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_GE(runs[0].size(), 2u);
    EXPECT_TRUE(same(runs[0].back(), 0.0, 1.004)) << runs[0].back().lon;
  }
  {
    SCOPED_TRACE("a line across the date line, its point before the crossing within the tolerance");
    PreparedLists p("start\nline\n" + ll(0, 178) + ll(0, 179) + ll(0, 179.004) + ll(0, -179.5) + ll(0, -178) + "end\n",
                    kTolerance);
    const auto runs = p.lists.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(same(runs[0].front(), 0.0, 178.0));
    EXPECT_TRUE(same(runs[0].back(), 0.0, 179.004)) << runs[0].back().lon;
    EXPECT_TRUE(same(runs[1].front(), 0.0, -179.5));
    EXPECT_TRUE(same(runs[1].back(), 0.0, -178.0));
  }
  {
    SCOPED_TRACE("1,000 segments of a tenth of the tolerance end to end");
    std::string text = "start\nlinesegs\n";
    for (int i = 0; i < 1000; ++i)
      text += ll(1.0, 0.001 * i) + ll(1.0, 0.001 * (i + 1));
    PreparedLists p(text + "end\n", kTolerance);
    const auto runs = p.lists.runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<GeoPoint>& v = runs[0];
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v.size() % 2, 0u);
    // Thinned: a segment about every tolerance, no more than a line keeps.
    EXPECT_LE(v.size(), 2u * 110u);
    EXPECT_GE(v.size(), 2u * 90u);
    // Whole: from the first point to the last, each segment going on from the last.
    EXPECT_TRUE(same(v.front(), 1.0, 0.0));
    EXPECT_TRUE(same(v.back(), 1.0, 1.0)) << v.back().lon;
    for (std::size_t k = 2; k < v.size(); k += 2)
      ASSERT_TRUE(same(v[k], v[k - 1].lat, v[k - 1].lon)) << k;
  }
  {
    // Each segment is longer than the tolerance, but every end lies within it of the
    // first point: at this scale the whole track is one pixel, one segment.
    SCOPED_TRACE("a track shaking about its last point kept, each segment longer than the tolerance");
    std::string text = "start\nlinesegs\n";
    double lon = 5.0;
    for (int i = 0; i < 20; ++i)
    {
      const double next = 5.0 + (i % 2 == 0 ? 0.7 : -0.7) * kTolerance;
      text += ll(1.0, lon) + ll(1.0, next);
      lon = next;
    }
    PreparedLists p(text + "end\n", kTolerance);
    const auto runs = p.lists.runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 2u);
    EXPECT_TRUE(same(runs[0][0], 1.0, 5.0));
    EXPECT_TRUE(same(runs[0][1], 1.0, lon)) << runs[0][1].lon;
  }
  {
    SCOPED_TRACE("short segments that join none, and a long one");
    PreparedLists p("start\nlinesegs\n" + ll(0, 0) + ll(0, 0.001) + ll(2, 2) + ll(2, 2.002) + ll(3, 3) + ll(3, 4) +
                        ll(4, 4) + ll(4, 4) + "end\n",
                    kTolerance);
    const auto runs = p.lists.runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<GeoPoint>& v = runs[0];
    ASSERT_EQ(v.size(), 8u);
    EXPECT_TRUE(same(v[0], 0, 0) && same(v[1], 0, 0.001));
    EXPECT_TRUE(same(v[2], 2, 2) && same(v[3], 2, 2.002));
    EXPECT_TRUE(same(v[4], 3, 3) && same(v[5], 3, 4));
    EXPECT_TRUE(same(v[6], 4, 4) && same(v[7], 4, 4)) << "a segment of no length is a dot";
  }
}

// A scribble of 250,002 points scattered over 80 by 120 degrees, each a corner at any
// tolerance: what a frame draws of it is bounded all the same, by the doubled tolerance
// and then every k-th point, and the line still ends at its last point.
TEST(GogPointListsTest, AListPastTheVertexBoundIsDrawnFromEveryKthPointWithItsEnds)
{
  constexpr int kPoints = 250002;
  std::string text = "start\nline\n";
  text.reserve(static_cast<std::size_t>(kPoints) * 30);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> lat(-40.0, 40.0), lon(-60.0, 60.0);
  GeoPoint first{}, last{};
  for (int i = 0; i < kPoints; ++i)
  {
    last = GeoPoint{std::round(lat(random) * 1e5) / 1e5, std::round(lon(random) * 1e5) / 1e5};
    if (i == 0)
      first = last;
    text += ll(last.lat, last.lon);
  }
  PreparedLists p(text + "end\n", 1e-5);
  EXPECT_LE(p.lists.vertices(), korvStandinView::GogPointLists::kMaxVertices);
  EXPECT_GE(p.lists.vertices(), korvStandinView::GogPointLists::kMaxVertices / 2);
  const auto runs = p.lists.runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(same(runs[0].front(), first.lat, first.lon));
  EXPECT_TRUE(same(runs[0].back(), last.lat, last.lon)) << runs[0].back().lat << " " << runs[0].back().lon;
}

// Dashes scattered over 80 by 120 degrees, each joining no other, so that no tolerance
// thins them: past the vertex bound a frame draws every k-th dash whole, never the gap
// from one dash to the next, and no more than the bound.
TEST(GogPointListsTest, DashesPastTheVertexBoundAreDrawnFromEveryKthDashWhole)
{
  constexpr double kDash = 0.001;  // degrees of longitude
  for (const int dashes : {110000, 210000})
  {
    SCOPED_TRACE(std::to_string(dashes) + " dashes");
    std::string text = "start\nlinesegs\n";
    text.reserve(static_cast<std::size_t>(dashes) * 60);
    std::mt19937 random(static_cast<unsigned>(dashes));
    std::uniform_real_distribution<double> lat(-40.0, 40.0), lon(-60.0, 60.0);
    GeoPoint first{};
    for (int i = 0; i < dashes; ++i)
    {
      const GeoPoint a{std::round(lat(random) * 1e5) / 1e5, std::round(lon(random) * 1e5) / 1e5};
      if (i == 0)
        first = a;
      text += ll(a.lat, a.lon) + ll(a.lat, a.lon + kDash);
    }
    PreparedLists p(text + "end\n", 1e-5);
    EXPECT_LE(p.lists.vertices(), korvStandinView::GogPointLists::kMaxVertices);
    EXPECT_GE(p.lists.vertices(), korvStandinView::GogPointLists::kMaxVertices / 2);
    const auto runs = p.lists.runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<GeoPoint>& v = runs[0];
    ASSERT_EQ(v.size() % 2, 0u);
    ASSERT_GE(v.size(), 2u);
    EXPECT_TRUE(same(v[0], first.lat, first.lon));
    std::size_t gaps = 0;
    for (std::size_t k = 0; k + 1 < v.size(); k += 2)
      gaps += !(v[k].lat == v[k + 1].lat && std::fabs(v[k + 1].lon - v[k].lon - kDash) < 2e-5);
    EXPECT_EQ(gaps, 0u) << "of " << v.size() / 2 << " segments drawn";
  }
}
}
