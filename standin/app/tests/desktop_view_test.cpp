// korvid-standin's plan view as a person sees it on the tests' X server: what a
// preference rule applied from rulesmith's Platform Configuration window does to
// the platforms of a live DIS feed (one colour of a group picked, then another), the
// labels its Names page gives, and rulesmith's kill and rebirth from its hot key and
// from the platform's right-click menu, read from the screen's pixels.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/NumberText.h"
#include "plugins/kestrix/tests/DisPduBuilder.h"
#include "plugins/kestrix/tests/ReceptionTest.h"
#include "standin/app/tests/AppTest.h"
// Last: Xlib's macros.
#include "standin/app/tests/Desktop.h"
#include <X11/Xutil.h>

namespace
{
using desktop::Program;

const char* const kMainTitle = "Korvid (stand-in)";

// What the screen shows of a window, as a person sees it: its box on the screen and
// its pixels (0xRRGGBB, the top row first); false when the window is not there.
struct Shot
{
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t at(int column, int row) const { return rgb[static_cast<std::size_t>(row * width + column)]; }
};

bool shoot(const std::string& title, Shot& shot)
{
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return false;
  const Window w = desktop::x::named(display, DefaultRootWindow(display), title);
  XWindowAttributes a;
  bool ok = w != 0 && XGetWindowAttributes(display, w, &a) != 0 && a.map_state == IsViewable;
  if (ok)
  {
    Window child = 0;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &shot.x, &shot.y, &child);
    shot.width = a.width;
    shot.height = a.height;
    // From the screen, not from the window.
    XImage* image = XGetImage(display, DefaultRootWindow(display), shot.x, shot.y, static_cast<unsigned>(shot.width),
                              static_cast<unsigned>(shot.height), AllPlanes, ZPixmap);
    ok = image != nullptr;
    shot.rgb.clear();
    for (int row = 0; ok && row < shot.height; ++row)
    {
      for (int column = 0; column < shot.width; ++column)
        shot.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xFFFFFFu));
    }
    if (image != nullptr)
      XDestroyImage(image);
  }
  XCloseDisplay(display);
  return ok;
}

// The window's box on the screen, and how many of its pixels `pick` takes.
template <class Pick>
bool countPixels(const std::string& title, Pick pick, int& x, int& y, int& width, int& height, long& picked)
{
  Shot shot;
  if (!shoot(title, shot))
    return false;
  x = shot.x;
  y = shot.y;
  width = shot.width;
  height = shot.height;
  picked = 0;
  for (const std::uint32_t p : shot.rgb)
    picked += pick(static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)) ? 1 : 0;
  return true;
}

// A red trail (rulesmith's "red" is 0xff000080) drawn at the view's trail alpha over
// the dark map.
bool reddish(int r, int g, int b) { return r > 120 && g < 70 && b < 70; }
// A blue trail ("blue" is 0x0000ff80) the same way: bluer than the map's navy and its
// grid, far from the platforms' light blue.
bool bluish(int r, int g, int b) { return r < 60 && g < 60 && b > 120; }

// An Entity State PDU of entity `n`, flying east over the Gulf of Guinea at 3 km/s
// (some 0.027 degree a second), `t` seconds after it set off.
disTest::Bytes flyer(std::uint16_t n, double t)
{
  disTest::EntityStateFields f;
  f.header.exercise = 1;
  f.entity = {1, 9, n};
  f.force = 1;  // friendly
  f.type = {1, 2, 225, 1, 1, 3, 0};
  const double a = 6378137.0, e2 = 6.69437999014e-3, kRad = 3.14159265358979323846 / 180.0;
  const double lat = (0.3 * n - 0.6) * kRad, lon = (-0.8 + 0.027 * t) * kRad;
  const double radius = a / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
  f.location[0] = radius * std::cos(lat) * std::cos(lon);
  f.location[1] = radius * std::cos(lat) * std::sin(lon);
  f.location[2] = radius * (1.0 - e2) * std::sin(lat);
  f.velocity[1] = 3000.0f;
  f.deadReckoning = 4;
  f.marking = "FLYER" + std::to_string(n);
  return disTest::entityState(f);
}

class DesktopView : public desktop::DesktopTest
{
};

TEST_F(DesktopView, ARuleAppliedInPlatformConfigurationShowsInTheViewAtOnce)
{
  const std::uint16_t port = receptionTest::freePort();
  ASSERT_NE(port, 0);
  const std::string dis = file("dis.cfg", "DIS_Ip 127.0.0.1\nDIS_Port " + std::to_string(port) +
                                              "\nDIS_UseTimeOfArrival TRUE\nDIS_ReferenceLatitude 0\n"
                                              "DIS_ReferenceLongitude 0\n");
  // rulesmith's colour page for trails, as in its example tab file.
  const std::string tabs = file("tabs.cfg", "TAB_NAME \"Colors\" PREF_RULE_TAB TracksOverrideColor P\n"
                                            "CATEGORY_DATA_FILTER \"Force\" \"Friendly, Opposing\"\n"
                                            "COLOR_VALUE \"Colors\" \"Friend=red, Foe=blue\"\n"
                                            "CONTROL_BOOL_PREF_RULE TracksUseOverrideColor\n");
  const std::string scenario = dir_ + "/scenario.json";
  std::vector<std::string> args;
  for (const char* plugin : {"kestrix", "rulesmith"})
  {
    args.push_back("--plugin");
    args.push_back(appTest::pluginPath(plugin));
  }
  args.insert(args.end(), {"--scenario-json", scenario, "--", "kestrix:configFile=" + dis, "kestrix:autoStart",
                           "rulesmith:configFile=" + tabs});
  Program p(args, true);
  ASSERT_TRUE(desktop::waitFor([&] { return p.said("korvid-standin: loaded") && desktop::shown(kMainTitle); }))
      << p.out() << p.err();

  // Five platforms flying east, a PDU of each every 0.2 s from now on.
  receptionTest::Sender sender;
  double flown = 0.0;
  const auto fly = [&](double seconds) {
    for (double end = flown + seconds; flown < end; flown += 0.2)
    {
      for (std::uint16_t n = 1; n <= 5; ++n)
        sender.send(flyer(n, flown), port);
      desktop::pause(200);
    }
  };
  fly(3.0);
  // Zoomed in on them with the wheel over the middle of the view (the view shows
  // 0 N 0 E there at first).
  int x = 0, y = 0, width = 0, height = 0;
  long red = 0;
  ASSERT_TRUE(countPixels(kMainTitle, reddish, x, y, width, height, red));
  desktop::moveTo(x + width / 2, y + height / 2);
  for (int notch = 0; notch < 12; ++notch)
  {
    desktop::call({"xdotool", "click", "4"});
    desktop::pause(50);
  }
  fly(6.0);
  ASSERT_TRUE(countPixels(kMainTitle, reddish, x, y, width, height, red));
  EXPECT_LT(red, 20) << "no red before the rule";

  // The rule: friendly trails red. Platform Configuration is the second entry of the
  // Plug-ins menu (kestrix's DIS... comes first).
  p.menu("p", 2);
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Platform Configuration"); }));
  ASSERT_TRUE(p.clickOn("check button", "Friendly", "Platform Configuration"));
  ASSERT_TRUE(p.clickOn("radio button", "Friend", "Platform Configuration"));
  ASSERT_TRUE(p.clickOn("push button", "Apply", "Platform Configuration"));
  // Closed, out of the way of the view (its colour wells are red too).
  desktop::focus("Platform Configuration");
  desktop::key("Escape");
  ASSERT_TRUE(desktop::waitFor([] { return !desktop::shown("Platform Configuration"); }, 10.0));
  fly(1.0);
  EXPECT_TRUE(desktop::waitFor(
      [&] {
        fly(0.4);
        // Five trails of some 40 pixels each.
        return countPixels(kMainTitle, reddish, x, y, width, height, red) && red > 100;
      },
      20.0))
      << red << " red pixels\n"
      << p.out() << p.err();
  if (!desktop::env("KORV_SCREENSHOT_DIR").empty())
    fly(10.0);  // longer trails for the picture
  desktop::screenshot("rulesmith-rule-applied.png", {kMainTitle});

  // The other colour of the group: it takes the place of the first (one choice ticked),
  // and Apply turns the trails blue.
  p.menu("p", 2);
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Platform Configuration"); }));
  ASSERT_TRUE(p.clickOn("radio button", "Foe", "Platform Configuration"));
  desktop::Place place;
  std::string friendState, foeState;
  EXPECT_TRUE(desktop::waitFor([&] {
    return p.find("radio button", "Friend", "Platform Configuration", place, friendState, 1.0) &&
           p.find("radio button", "Foe", "Platform Configuration", place, foeState, 1.0) &&
           friendState.find("checked") == std::string::npos && foeState.find("checked") != std::string::npos;
  }, 10.0)) << "Friend: " << friendState << ", Foe: " << foeState;
  ASSERT_TRUE(p.clickOn("push button", "Apply", "Platform Configuration"));
  desktop::focus("Platform Configuration");
  desktop::key("Escape");
  ASSERT_TRUE(desktop::waitFor([] { return !desktop::shown("Platform Configuration"); }, 10.0));
  long blue = 0;
  EXPECT_TRUE(desktop::waitFor(
      [&] {
        fly(0.4);
        return countPixels(kMainTitle, reddish, x, y, width, height, red) &&
               countPixels(kMainTitle, bluish, x, y, width, height, blue) && red < 20 && blue > 100;
      },
      20.0))
      << red << " red pixels, " << blue << " blue pixels\n"
      << p.out() << p.err();
  EXPECT_EQ(p.stop(), 0) << p.err();
  const std::string json = desktop::slurp(scenario);
  EXPECT_NE(json.find("ruleName=TracksOverrideColor  ruleValue=\\\"0xff000080\\\""), std::string::npos) << json;
  EXPECT_NE(json.find("ruleName=TracksOverrideColor  ruleValue=\\\"0x0000ff80\\\""), std::string::npos) << json;
  EXPECT_NE(json.find("Force(1)~Friendly(1)"), std::string::npos);
}

// The platforms' light blue (kPlatformColour).
bool cyan(std::uint32_t p) { return (p >> 16) < 120 && ((p >> 8) & 0xFF) > 170 && (p & 0xFF) > 220; }

// The screen pixel (x, y) of the middle of the symbol of the platform furthest left
// in the window, from its leftmost pixel of the platform's colour (the diamond's
// left corner, five pixels from its middle); false when there is none.
bool leftmostSymbol(const std::string& title, int& x, int& y)
{
  Shot shot;
  if (!shoot(title, shot))
    return false;
  for (int column = 0; column < shot.width; ++column)
  {
    for (int row = 0; row < shot.height; ++row)
    {
      if (cyan(shot.at(column, row)))
      {
        x = shot.x + column + 5;
        y = shot.y + row;
        return true;
      }
    }
  }
  return false;
}

// Pixels of the platforms' colour within 8 pixels of (x, y) on the screen.
long cyanAround(const std::string& title, int x, int y)
{
  Shot shot;
  if (!shoot(title, shot))
    return -1;
  long n = 0;
  for (int row = y - shot.y - 8; row <= y - shot.y + 8; ++row)
    for (int column = x - shot.x - 8; column <= x - shot.x + 8; ++column)
      n += row >= 0 && column >= 0 && row < shot.height && column < shot.width && cyan(shot.at(column, row));
  return n;
}

void rightClick(int x, int y)
{
  desktop::moveTo(x, y);
  desktop::call({"xdotool", "click", "3"});
  desktop::pause(250);
}

// As docs/rulesmith.md has it: "k" over a platform, on its symbol or its name, kills
// it (it shows a skull and crossbones) or gives it its icon back; so does the
// platform's right-click menu ("Kill", "Rebirth").
TEST_F(DesktopView, APlatformIsKilledAndRebornByItsHotKeyAndItsRightClickMenu)
{
  const std::string scenario = dir_ + "/scenario.json";
  Program p({"--plugin", appTest::pluginPath("rulesmith"), "--scenario",
             desktop::env("KORV_EXAMPLES_DIR") + "/emitcheck/scenario.json", "--scenario-json", scenario},
            true);
  ASSERT_TRUE(desktop::waitFor([&] { return p.said("korvid-standin: loaded") && desktop::shown(kMainTitle); }))
      << p.out() << p.err();
  // SHIP1 at 0 N 0 E in the middle of the view, BANDIT1 a degree east of it: zoomed
  // in with the wheel over SHIP1 until they lie apart.
  int x = 0, y = 0;
  ASSERT_TRUE(desktop::waitFor([&] { return leftmostSymbol(kMainTitle, x, y); }));
  desktop::moveTo(x, y);
  for (int notch = 0; notch < 12; ++notch)
  {
    desktop::call({"xdotool", "click", "4"});
    desktop::pause(50);
  }
  desktop::pause(500);
  ASSERT_TRUE(leftmostSymbol(kMainTitle, x, y));
  const long live = cyanAround(kMainTitle, x, y);
  ASSERT_GT(live, 60) << "SHIP1's diamond at " << x << ", " << y;
  const std::function<bool()> killed = [&] {
    return desktop::waitFor([&] { return cyanAround(kMainTitle, x, y) * 4 < live; }, 10.0);
  };
  const std::function<bool()> reborn = [&] {
    return desktop::waitFor([&] { return cyanAround(kMainTitle, x, y) == live; }, 10.0);
  };
  const auto press = [&](int atX, int atY) {
    desktop::moveTo(atX, atY);
    desktop::focus("Korvid \\(stand-in\\)");
    desktop::key("k");
  };

  press(x + 30, y - 3);  // on its name
  EXPECT_TRUE(killed()) << "k on the platform's name\n" << p.out();
  desktop::screenshot("rulesmith-killed.png", {kMainTitle});
  press(x - 8, y + 1);  // a few pixels left of its symbol
  EXPECT_TRUE(reborn()) << "k beside its symbol\n" << p.out();
  press(x, y + 40);  // nowhere near a platform
  const std::string missed = "Toggle Hover Kill Platform failed to select a platform";
  EXPECT_TRUE(desktop::waitFor([&] { return p.said(missed); })) << p.out();
  EXPECT_EQ(cyanAround(kMainTitle, x, y), live);
  // Said where the person looks: the main window's status text, under the view.
  desktop::Place status, view;
  ASSERT_TRUE(p.find("status text", missed, "Korvid (stand-in)", status, 10.0)) << "not in the main window";
  ASSERT_TRUE(desktop::windowPlace(kMainTitle, view));
  EXPECT_GT(status.y, y + 40) << "below the view";
  EXPECT_LE(status.y + status.height, view.y + view.height) << "inside the main window";
  desktop::screenshot("rulesmith-missed.png", {kMainTitle});

  // The right-click menu: its one entry, Kill (then Rebirth), clicked.
  for (const auto& done : {killed, reborn})
  {
    rightClick(x, y);
    desktop::Place menu;
    ASSERT_TRUE(desktop::popupBy(desktop::Place{x, y, 1, 1}, menu, 10.0, 10)) << p.out();
    desktop::click(menu.centerX(), menu.centerY());
    EXPECT_TRUE(done()) << p.out();
  }
  // A press that finds its platform takes the status text away.
  press(x, y);
  EXPECT_TRUE(killed()) << p.out();
  EXPECT_TRUE(desktop::waitFor([&] {
    const std::vector<desktop::Line> lines = p.lines();
    return std::none_of(lines.begin(), lines.end(), [](const desktop::Line& l) { return l.kind == "status text"; });
  }, 10.0)) << "the status text stays";
  press(x, y);
  EXPECT_TRUE(reborn()) << p.out();
  EXPECT_EQ(p.stop(), 0) << p.err();
  const std::string json = desktop::slurp(scenario);
  EXPECT_NE(json.find("\"iconName\": \"ship.png\""), std::string::npos) << "SHIP1's icon back";
  EXPECT_EQ(json.find("jolly_roger"), std::string::npos);
}

// A platform of a scenario file, at `lat` N `lon` E (degrees), with category data at
// time 0 ("Force", "Country", ...: as kestrix gives them).
std::string scenarioPlatform(int id, const std::string& name, double lat, double lon,
                             const std::vector<std::pair<std::string, std::string>>& categories)
{
  const double kRad = 3.14159265358979323846 / 180.0;
  std::string data;
  for (const auto& c : categories)
    data += std::string(data.empty() ? "" : ", ") + R"({"time": 0, "category": ")" + c.first + R"(", "value": ")" +
            c.second + R"("})";
  return R"({"id": )" + std::to_string(id) + R"(, "kind": "platform", "hostId": 0, "header": {"name": ")" + name +
         R"(", "iconName": "", "originalId": )" + std::to_string(id) + R"(}, "categoryData": [)" + data +
         R"(], "points": [{"time": 0, "position": [)" + korvCore::realText(lat * kRad) + ", " +
         korvCore::realText(lon * kRad) +
         R"(, 0], "orientation": [0, 0, 0], "velocity": [0, 0, 0], "frame": {"coordSystem": 3, "originLla": [0, 0, 0],
         "verticalDatum": 1, "userVertOffsetValue": 0, "magneticVariance": 1, "userMagVarValue": 0, "tpXOffset": 0,
         "tpYOffset": 0, "tpAngle": 0, "referenceTimeEci": 0}}]})";
}

// Two pixels a person cannot tell apart: each colour within two levels (the view's
// blending rounds a level either way from one frame to the next).
bool alike(std::uint32_t a, std::uint32_t b)
{
  for (int shift : {0, 8, 16})
  {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
      return false;
  }
  return true;
}

// What the map shows right of each platform's symbol (its label on its plate), the
// platform furthest north first: the pixels that differ from the map around them, cut
// to their box. Symbols are patches of the platforms' light blue (platforms of one
// point: no trail); the map beside them one colour (no grid line, no coast within
// `reach` pixels east of a symbol).
std::vector<Shot> labelsRightOfSymbols(const std::string& title, int reach = 100)
{
  constexpr int kSymbolPixels = 6;  // a symbol's half size
  Shot shot;
  std::vector<Shot> labels;
  if (!shoot(title, shot))
    return labels;
  struct Box
  {
    int left, top, right, bottom;
  };
  std::vector<Box> symbols;
  for (int row = 0; row < shot.height; ++row)
  {
    for (int column = 0; column < shot.width; ++column)
    {
      if (!cyan(shot.at(column, row)))
        continue;
      const auto near = std::find_if(symbols.begin(), symbols.end(), [&](const Box& b) {
        return column >= b.left - 2 * kSymbolPixels && column <= b.right + 2 * kSymbolPixels && row <= b.bottom + 2;
      });
      if (near == symbols.end())
        symbols.push_back(Box{column, row, column, row});
      else
        *near = Box{std::min(near->left, column), near->top, std::max(near->right, column), row};
    }
  }
  for (const Box& s : symbols)
  {
    // East of the symbol, from 14 rows above its middle to 12 below it (its heading
    // tick reaches above the diamond: the middle is counted from the bottom).
    const int middle = s.bottom - kSymbolPixels;
    const int fromColumn = s.right + 1, toColumn = std::min(shot.width, s.right + 1 + reach);
    const int fromRow = std::max(0, middle - 14), toRow = std::min(shot.height, middle + 12);
    if (fromColumn >= toColumn || fromRow >= toRow)
      continue;
    const std::uint32_t map = shot.at(toColumn - 1, fromRow);
    Box drawn{toColumn, toRow, fromColumn - 1, fromRow - 1};
    for (int row = fromRow; row < toRow; ++row)
    {
      for (int column = fromColumn; column < toColumn; ++column)
      {
        if (!alike(shot.at(column, row), map) && !cyan(shot.at(column, row)))
          drawn = Box{std::min(drawn.left, column), std::min(drawn.top, row), std::max(drawn.right, column),
                      std::max(drawn.bottom, row)};
      }
    }
    Shot label;
    label.x = shot.x + drawn.left;
    label.y = shot.y + drawn.top;
    label.width = std::max(0, drawn.right - drawn.left + 1);
    label.height = std::max(0, drawn.bottom - drawn.top + 1);
    for (int row = drawn.top; row <= drawn.bottom; ++row)
      for (int column = drawn.left; column <= drawn.right; ++column)
        label.rgb.push_back(shot.at(column, row));
    labels.push_back(label);
  }
  return labels;
}

// The same picture: the same size, and each pixel alike.
bool samePicture(const Shot& a, const Shot& b)
{
  return a.width == b.width && a.height == b.height &&
         std::equal(a.rgb.begin(), a.rgb.end(), b.rgb.begin(), b.rgb.end(), alike);
}

// As docs/rulesmith.md has it, with its example tab file: on the "Names" page, Friendly
// ticked, Country (then Entity ID) chosen, Apply: the map labels each friendly
// platform with its country (its entity id), the call sign the page gives it; a
// platform of another force keeps its name; Reset gives the name back. A label is read
// from the screen: the picture right of the platform's symbol, alike pixel for pixel
// to that of a platform named as the label should read.
TEST_F(DesktopView, TheNamesPageLabelsThePlatformsOnTheMapWithTheirCategoryData)
{
  // Over the open South Atlantic, between the view's grid lines (30 degrees apart at
  // its first scale, some 0.25 degree a pixel), top to bottom: VIPER 1 (Friendly, of
  // Canada, entity 12), BANDIT 1 (Opposing, of Cuba, entity 7), and two platforms
  // without category data named "Canada" and "12".
  const std::string scenario = file(
      "names.json",
      R"({"scenario": {"referenceYear": 2020, "description": "", "classification": "", "classificationColor": 0,
          "origin": {"latRad": 0, "lonRad": 0, "altMeters": 0}}, "clock": {"begin": 0, "end": 600},
          "entities": [)" +
          scenarioPlatform(1, "VIPER 1", -5.0, -28.0,
                           {{"Force", "Friendly"}, {"Domain", "Air"}, {"Country", "Canada"}, {"Entity ID", "12"}}) +
          ", " +
          scenarioPlatform(2, "BANDIT 1", -12.0, -28.0,
                           {{"Force", "Opposing"}, {"Domain", "Air"}, {"Country", "Cuba"}, {"Entity ID", "7"}}) +
          ", " + scenarioPlatform(3, "Canada", -19.0, -28.0, {}) + ", " +
          scenarioPlatform(4, "12", -26.0, -28.0, {}) + "]}");
  const std::string dump = dir_ + "/dump.json";
  Program p({"--plugin", appTest::pluginPath("rulesmith"), "--scenario", scenario, "--scenario-json", dump, "--",
             "--configFile", desktop::env("KORV_EXAMPLES_DIR") + "/rulesmith/tabs.cfg"},
            true);
  ASSERT_TRUE(desktop::waitFor([&] { return p.said("korvid-standin: loaded") && desktop::shown(kMainTitle); }))
      << p.out() << p.err();
  enum
  {
    kViper,
    kBandit,
    kCanada,
    kTwelve,
    kPlatforms
  };
  // The labels as drawn at the start: the same in two looks at the screen in a row.
  std::vector<Shot> before;
  ASSERT_TRUE(desktop::waitFor([&] {
    const std::vector<Shot> last = before;
    before = labelsRightOfSymbols(kMainTitle);
    return before.size() == kPlatforms && last.size() == kPlatforms &&
           std::all_of(before.begin(), before.end(), [](const Shot& s) { return s.width > 10 && s.height > 10; }) &&
           std::equal(before.begin(), before.end(), last.begin(), samePicture);
  })) << before.size() << " labels\n" << p.out() << p.err();
  ASSERT_FALSE(samePicture(before[kViper], before[kCanada])) << "VIPER 1 and Canada read alike";
  ASSERT_FALSE(samePicture(before[kViper], before[kTwelve])) << "VIPER 1 and 12 read alike";

  const std::string window = "Platform Configuration";
  const auto namesPage = [&] {
    p.menu("p", 1);
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::shown(window); }));
    EXPECT_TRUE(p.clickOn("tab page", "Names", window));
  };
  const auto close = [&] {
    desktop::focus(window);
    desktop::key("Escape");
    EXPECT_TRUE(desktop::waitFor([&] { return !desktop::shown(window); }, 10.0));
  };
  const auto labels = [&](const std::vector<int>& expected) {
    std::vector<Shot> now;
    return desktop::waitFor(
        [&] {
          now = labelsRightOfSymbols(kMainTitle);
          if (now.size() != kPlatforms)
            return false;
          for (int i = 0; i < kPlatforms; ++i)
          {
            if (!samePicture(now[i], before[expected[i]]))
              return false;
          }
          return true;
        },
        20.0);
  };
  const struct
  {
    const char* choice;
    int reads;  // the platform named as VIPER 1's label then reads
  } choices[] = {{"Country", kCanada}, {"Entity ID", kTwelve}};
  for (const auto& c : choices)
  {
    SCOPED_TRACE(c.choice);
    namesPage();
    desktop::Place place;
    std::string state;
    ASSERT_TRUE(p.find("check button", "Friendly", window, place, state));
    if (state.find("checked") == std::string::npos)
      ASSERT_TRUE(p.clickOn("check button", "Friendly", window));
    ASSERT_TRUE(p.clickOn("radio button", c.choice, window));
    ASSERT_TRUE(p.clickOn("push button", "Apply", window));
    close();
    EXPECT_TRUE(labels({c.reads, kBandit, kCanada, kTwelve}))
        << "VIPER 1's label does not read as the platform below it (BANDIT 1 keeps its name)\n"
        << p.out() << p.err();

    namesPage();
    ASSERT_TRUE(p.clickOn("push button", "Reset", window));
    close();
    EXPECT_TRUE(labels({kViper, kBandit, kCanada, kTwelve})) << "VIPER 1's name does not come back\n"
                                                              << p.out() << p.err();
  }
  EXPECT_EQ(p.stop(), 0) << p.err();
  EXPECT_EQ(desktop::slurp(dump).find("KORVID_Callsign"), std::string::npos) << "the call signs stay";
}
}
