// The TLE window in korvid-standin's real windows, read from the screen as a person sees
// it: every category of its list readable in full, and the satellite the camera follows
// (Center Satellite) not hidden under the window, which the host opens over the middle
// of its main window where that satellite is drawn.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "standin/app/tests/AppTest.h"
#include "standin/app/tests/Desktop.h"

namespace
{
using desktop::Place;
using desktop::Program;

const char* const kMain = "Korvid (stand-in)";
const char* const kTle = "REAL TIME TLE";

// The screen's pixels in a box (0xRRGGBB, the top row first); empty when the display fails.
std::vector<std::uint32_t> pixels(const Place& box)
{
  std::vector<std::uint32_t> rgb;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return rgb;
  XImage* image = XGetImage(display, DefaultRootWindow(display), box.x, box.y, static_cast<unsigned>(box.width),
                            static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
  for (int row = 0; image != nullptr && row < box.height; ++row)
  {
    for (int column = 0; column < box.width; ++column)
      rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xFFFFFFu));
  }
  if (image != nullptr)
    XDestroyImage(image);
  XCloseDisplay(display);
  return rgb;
}

// The plan view's canvas in the main window, as korvid-screenshot finds it.
bool canvas(Place& place)
{
  const std::string program = desktop::env("KORV_CANVAS_PROGRAM");
  FILE* out = popen(("'" + program + "' --canvas '" + kMain + "'").c_str(), "r");
  if (out == nullptr)
    return false;
  char line[128] = {};
  const bool read = std::fgets(line, sizeof line, out) != nullptr;
  pclose(out);
  std::istringstream in(line);
  return read && (in >> place.x >> place.y >> place.width >> place.height) && place.width > 0;
}

// Platform markers of the plan view: its light blue (77, 210, 255).
bool marker(std::uint32_t p) { return (p >> 16) < 150 && ((p >> 8) & 0xFF) > 160 && (p & 0xFF) > 200; }
// The dark text of a list row on its white ground.
bool ink(std::uint32_t p) { return (p >> 16) < 110 && ((p >> 8) & 0xFF) < 110 && (p & 0xFF) < 110; }

class OrbitarDesktop : public desktop::DesktopTest
{
protected:
  // The example's satellites from a configuration of the test's own (the example names
  // its element-set file relative to the repository's top folder).
  std::vector<std::string> arguments()
  {
    const std::string sets = desktop::env("KORV_EXAMPLES") + "/orbitar/satellites.tle";
    const std::string config = file("orbitar.cfg", "TLE_TLEFile " + sets +
                                                       "\nTLE_CenterSatellite TRUE\nTLE_Append FALSE\n"
                                                       "TLE_ThreadTimer 2\n");
    return {"--plugin", appTest::pluginPath("orbitar"), "--action", "Show TLE@0.5", "--",
            "--configFile", config, "--autoStart"};
  }
};

TEST_F(OrbitarDesktop, TheFollowedSatelliteIsNotHiddenAndEveryCategoryReadsInFull)
{
  Program p(arguments(), true);
  ASSERT_TRUE(desktop::waitFor([&] { return p.said("korvid-standin: loaded") && desktop::shown(kMain); }))
      << p.out() << p.err();
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown(kTle); })) << p.out();
  Place view;
  ASSERT_TRUE(canvas(view));

  // The first satellite at the view's centre: its marker shows on the screen, the window
  // having moved off it.
  Place centre{view.centerX() - 12, view.centerY() - 12, 24, 24};
  long seen = 0;
  ASSERT_TRUE(desktop::waitFor([&] {
    seen = 0;
    for (const std::uint32_t px : pixels(centre))
      seen += marker(px) ? 1 : 0;
    return seen >= 6;
  })) << "no satellite marker at the view's centre " << view.centerX() << "," << view.centerY();
  // Where the window is now, as the X server has it (the layout file gives where the
  // host placed it, before it moved); the move may reach the X server after the frame
  // that shows the marker.
  Place dialog;
  const auto coversTheCentre = [&] {
    return dialog.x < centre.x + centre.width && centre.x < dialog.x + dialog.width &&
           dialog.y < centre.y + centre.height && centre.y < dialog.y + dialog.height;
  };
  EXPECT_TRUE(desktop::waitFor([&] { return desktop::windowPlace(kTle, dialog) && !coversTheCentre(); }))
      << "the window covers the view's centre";
  ASSERT_TRUE(desktop::windowPlace(kTle, dialog));

  // "Configuration", the widest category: its last glyph is the "n" (ink over the letters'
  // height), not the dots of a cut text ("Configur..."). The list's text bands from the
  // top: the header "Category", the chosen row (dark ground), then "Configuration".
  Place list, placed;
  ASSERT_TRUE(p.find("list", "Connection", kTle, list));
  ASSERT_TRUE(p.find("dialog box", kTle, kTle, placed));
  list.x += dialog.x - placed.x;
  list.y += dialog.y - placed.y;
  const std::vector<std::uint32_t> rgb = pixels(list);
  ASSERT_EQ(static_cast<std::size_t>(list.width * list.height), rgb.size());
  const auto inkAt = [&](int column, int row) { return ink(rgb[static_cast<std::size_t>(row * list.width + column)]); };
  const auto rowHasInk = [&](int row) {
    for (int column = 4; column < list.width - 6; ++column)
      if (inkAt(column, row))
        return true;
    return false;
  };
  std::vector<std::pair<int, int>> bands;  // first row, rows
  for (int row = 0; row < list.height;)
  {
    int end = row;
    while (end < list.height && rowHasInk(end))
      ++end;
    if (end - row >= 4)
      bands.emplace_back(row, end - row);
    row = end + 1;
  }
  ASSERT_GE(bands.size(), 3u) << "no third text band in the category list";
  const int top = bands[2].first, rows = bands[2].second;
  int right = -1;
  for (int row = top; row < top + rows; ++row)
    for (int column = list.width - 6; column > right; --column)
      if (inkAt(column, row))
      {
        right = column;
        break;
      }
  ASSERT_GT(right, 0);
  int tallest = 0;
  for (int column = right - 1; column <= right; ++column)
  {
    int run = 0;
    for (int row = top; row < top + rows; ++row)
    {
      run = inkAt(column, row) ? run + 1 : 0;
      tallest = std::max(tallest, run);
    }
  }
  EXPECT_GE(tallest, 5) << "the second category ends in dots: cut";
  EXPECT_EQ(0, p.stop()) << p.err();
}
}
