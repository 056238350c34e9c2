// GOG overlays and graphics on plots: the wrappers' requests and the stand-in's
// answers, and the presets with no host.

#include <memory>
#include <vector>

#include "framework/plotting/PITavlixOverlays.h"
#include "framework/plotting/tests/PlottingTest.h"

namespace plottingTest
{
using namespace PITavlix;

namespace
{
// Made by the first call of `overlayCases` and kept for the rest of the run, so each later call of
// it sends the same path.
std::unique_ptr<TempFile> gFile;
const std::string kMissing = "/nonexistent/korv-plotting/missing.gog";
void* gGog = nullptr;
void* gGraphic = nullptr;
void* gOther = nullptr;
std::vector<void*> gList;

// Dereferences `gFile`, so it may be called only once `overlayCases` has made the file.
const std::string& file() { return gFile->path(); }
}

// Builds two chains of rows. The overlay is loaded, hidden, shown, coloured, listed and unloaded
// through `gGog`; the circle is made and removed through `gGraphic`. Handles that no later row
// needs go to `gOther`, which each such row overwrites. Moving an unload or a removal up would
// turn the answers after it into failures.
std::vector<RequestCase> overlayCases()
{
  // Must come before the table, whose first row already reads the path.
  if (!gFile)
    gFile = std::make_unique<TempFile>("start\nline\n0 0\n10 10\nend\n");
  // The first int is the sub-operation, and a status goes out preset to 1, which is what remains
  // with no host: hiding sends `{2, 0, 1}`, for sub-operation 2, not shown, status 1. Colours
  // travel as signed ints, so 0x80000001 is sent as a negative number and must come back as
  // 2147483649. The geographic circle at 2.0 is refused because that exceeds a quarter turn, about
  // 1.571 radians, while the one at 0.5 is made.
  return {
      {"loadGOGFile", Request::loadGOGFile, [] { return keep(gGog, loadGOGFile(1, file(), false)); }, 508, {0, 1, 0},
       {}, {file()}, {null}, "handle", "null"},
      {"loadGOGFile of a missing file", Request::loadGOGFile,
       [] { return keep(gOther, loadGOGFile(1, kMissing, true)); }, 508, {0, 1, 1}, {}, {kMissing}, {null}, "null",
       "null"},
      {"isGOGShown", Request::isGOGShown, [] { return text(isGOGShown(gGog)); }, 508, {3, 0}, {}, {}, {held(&gGog)},
       "true", "false"},
      {"showGOGFile hides", Request::showGOGFile, [] { return text(showGOGFile(gGog, false)); }, 508, {2, 0, 1}, {},
       {}, {held(&gGog)}, "0", "1"},
      {"isGOGShown once hidden", Request::isGOGShown, [] { return text(isGOGShown(gGog)); }, 508, {3, 0}, {}, {},
       {held(&gGog)}, "false", "false"},
      {"showGOGFile shows", Request::showGOGFile, [] { return text(showGOGFile(gGog, true)); }, 508, {2, 1, 1}, {},
       {}, {held(&gGog)}, "0", "1"},
      {"getGOGFilename", Request::getGOGFilename, [] { return getGOGFilename(gGog) == file() ? "the file" : "?"; },
       508, {4}, {}, {""}, {held(&gGog)}, "the file", "?"},
      {"setGOGOverrideColor with the top bit set", Request::setGOGOverrideColor,
       [] { return text(setGOGOverrideColor(gGog, 0x80000001u)); }, 508, {7, static_cast<int>(0x80000001u), 1}, {},
       {}, {held(&gGog)}, "0", "1"},
      {"getGOGOverrideColor", Request::getGOGOverrideColor, [] { return text(getGOGOverrideColor(gGog)); }, 508,
       {6, 0}, {}, {}, {held(&gGog)}, "2147483649", "0"},
      {"retrieveGOGList counts what the host lists", Request::retrieveGOGList,
       [] {
         // Seeded with a pointer that is no overlay, so the row also shows that the wrapper
         // replaces the old contents, with a host or without.
         gList = {&gList};
         // Here the return value is the number of entries, so the preset is 0 and not the failing
         // status 1.
         const int n = retrieveGOGList(1, &gList);
         return text(n) + " " + handles(gList, {{"gog", gGog}});
       },
       508, {5, 1}, {}, {}, {is(&gList)}, "1 [gog]", "0 []"},
      {"unloadGOGFile", Request::unloadGOGFile, [] { return text(unloadGOGFile(1, gGog)); }, 508, {1, 1, 1}, {}, {},
       {held(&gGog)}, "0", "1"},
      {"unloadGOGFile of an unloaded overlay", Request::unloadGOGFile, [] { return text(unloadGOGFile(1, gGog)); },
       508, {1, 1, 1}, {}, {}, {held(&gGog)}, "1", "1"},

      {"createCircle", Request::createCircle,
       [] {
         // The units leave their place among the doubles and go into the ints, between plot and
         // colour: `{0, 1, 20, 20, colour, 1}`. The seven doubles keep the order of the arguments.
         return keep(gGraphic,
                     createCircle(1, 1.0, 2.0, 3.0, 4.0, kMetres, kMetres, 0xFF0000FFu, 1.5, 0.0, 60.0, true));
       },
       512, {0, 1, 20, 20, static_cast<int>(0xFF0000FFu), 1}, {1.0, 2.0, 3.0, 4.0, 1.5, 0.0, 60.0}, {}, {null},
       "handle", "null"},
      {"createGeoCircle", Request::createGeoCircle,
       [] { return keep(gOther, createGeoCircle(1, 0.5, -1.2, 5000.0, 0x00FF00FFu, 2.0, 0.0, 30.0, false)); }, 512,
       {1, 1, 0x00FF00FF, 0}, {0.5, -1.2, 5000.0, 2.0, 0.0, 30.0}, {}, {null}, "handle", "null"},
      {"createGeoCircle beyond the pole", Request::createGeoCircle,
       [] { return keep(gOther, createGeoCircle(1, 2.0, 0.0, 5000.0, 0u, 1.0, 0.0, 30.0, false)); }, 512,
       {1, 1, 0, 0}, {2.0, 0.0, 5000.0, 1.0, 0.0, 30.0}, {}, {null}, "null", "null"},
      {"createAnimatedLine", Request::createAnimatedLine,
       [] {
         // The last two unsigned arguments become -1 and the int with the bits of 0xFF000000, in
         // that order; the test below checks that the second is stored last.
         return keep(gOther, createAnimatedLine(1, 0.0, 0.0, 10.0, 10.0, kMetres, kMetres, 0xF0F0u, 0x0F0Fu,
                                                0xFFFFFFFFu, 0xFF000000u, 1.0, 4.0, 0.0, 10.0));
       },
       512, {2, 1, 20, 20, 0xF0F0, 0x0F0F, -1, static_cast<int>(0xFF000000u)},
       {0.0, 0.0, 10.0, 10.0, 1.0, 4.0, 0.0, 10.0}, {}, {null}, "handle", "null"},
      {"createCircle on an unknown plot", Request::createCircle,
       [] { return keep(gOther, createCircle(9, 0.0, 0.0, 1.0, 1.0, kMetres, kMetres, 0u, 1.0, 0.0, 1.0, false)); },
       512, {0, 9, 20, 20, 0, 0}, {0.0, 0.0, 1.0, 1.0, 1.0, 0.0, 1.0}, {}, {null}, "null", "null"},
      {"removeGraphic", Request::removeGraphic, [] { return text(removeGraphic(1, gGraphic)); }, 512, {3, 1, 1}, {},
       {}, {held(&gGraphic)}, "0", "1"},
      {"removeGraphic of a removed graphic", Request::removeGraphic, [] { return text(removeGraphic(1, gGraphic)); },
       512, {3, 1, 1}, {}, {}, {held(&gGraphic)}, "1", "1"},
  };
}

TEST_F(PlottingTest, OverlayAndGraphicWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  model().createPlot("Range", PLOTTYPE_SCATTER);
  expectRequests(overlayCases());
  // Five creations were tried: two were refused and the first circle was removed again, which
  // leaves the geographic circle and the line. Fatal, since `left[1]` is read next.
  ASSERT_EQ(model().graphics().size(), 2u);
  // The filter accepts every graphic, and the handles are expected in order of creation, so the
  // line comes second.
  const std::vector<void*> left = model().graphics().handles([](const korvStandin::PlotGraphic&) { return true; });
  const korvStandin::PlotGraphic* line = model().graphics().find(left[1]);
  EXPECT_EQ(line->kind, korvStandin::PlotGraphic::Kind::AnimatedLine);
  EXPECT_EQ(line->ints.back(), static_cast<int>(0xFF000000u)) << "the second colour is the last int";
}

TEST_F(PlottingTest, OverlayAndGraphicWrappersAnswerTheirPresetsWithNoHost)
{
  // The plot exists here too, so the presets come from the lack of a host and not from a missing
  // plot.
  model().createPlot("Range", PLOTTYPE_SCATTER);
  expectPresets(overlayCases());
  // A failed creation is therefore the null handle that the rows print as `null`.
  EXPECT_EQ(BAD_GRAPHIC, nullptr);
}
}
