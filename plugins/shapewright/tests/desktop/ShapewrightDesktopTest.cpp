// The Overlay Editor driven in korvid-standin's real windows as a person drives it (X
// input through xdotool on the test's own X server): a polygon drawn a corner per click
// in the view, saved, and a Save that cannot be written told in a message box; a line
// ended by a double click on its last corner, which leaves the view where it was; the
// Rectangle panel showing the fields of its ticked choice; the line under a point
// editor's fields saying what a typed latitude was read as, or why it was refused; Help
// without its document saying so in a box; a new scenario keeping a renamed shape in a
// file of its own and saying where.

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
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
const char* const kEditor = "Overlay Editor";

class ShapewrightDesktop : public desktop::DesktopTest
{
protected:
  // The program with the plug-in, the editor opened by its action, the map drawn.
  static std::vector<std::string> arguments()
  {
    return {"--plugin", appTest::pluginPath("shapewright"), "--action", "Overlay Editor Dialog@0.5"};
  }
  // Waits until the editor holds shapes (its Delete All button enabled).
  static bool shapesLoaded(const Program& p)
  {
    return desktop::waitFor([&] {
      for (const desktop::Line& line : p.lines())
      {
        if (line.kind == "push button" && line.text == "Delete All" && line.state == "enabled")
          return true;
      }
      return false;
    });
  }
  static int count(const std::string& text, const std::string& line)
  {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
      ++n;
    return n;
  }
  // Chooses entry `index` (0 "Add", 1 "Free Draw", 2 "Text", 3 "Line", 4 "Polygon",
  // 5 "Rectangle", ...: fifteen in all) of the editor's Add menu.
  static bool add(Program& p, int index)
  {
    Place menu;
    if (!p.find("option menu", "Add", kEditor, menu))
      return false;
    desktop::click(menu.centerX(), menu.centerY());
    Place popup;
    if (!desktop::popupBy(menu, popup))
      return false;
    const int row = popup.height / 15;
    desktop::moveTo(popup.centerX(), popup.y + row * index + row / 2 - 1);
    desktop::click(popup.centerX(), popup.y + row * index + row / 2);
    return true;
  }
  // The widgets of a kind and text the editor shows now.
  static int shown(const Program& p, const std::string& kind, const std::string& text)
  {
    int n = 0;
    for (const desktop::Line& line : p.lines())
      n += line.kind == kind && line.text == text && line.title == kEditor ? 1 : 0;
    return n;
  }
  // The number written from `at` on (blanks before it skipped), whatever the locale.
  static double number(const std::string& text, std::size_t at)
  {
    at = text.find_first_not_of(' ', at);
    double value = std::nan("");
    if (at != std::string::npos)
      std::from_chars(text.data() + at, text.data() + text.size(), value);
    return value;
  }
  // The program has loaded the plug-in and shows the main window and the editor.
  static testing::AssertionResult started(Program& p)
  {
    if (!desktop::waitFor([&] { return p.said("korvid-standin: loaded") && desktop::shown(kMain); }))
      return testing::AssertionFailure() << "no main window\n" << p.out() << p.err();
    if (!desktop::waitFor([] { return desktop::shown(kEditor); }))
      return testing::AssertionFailure() << "no editor\n" << p.out();
    return testing::AssertionSuccess();
  }
  // Clicks each corner in the view, the mouse moved onto it first.
  static void clickCorners(const std::vector<std::pair<int, int>>& corners)
  {
    for (const auto& corner : corners)
    {
      desktop::moveTo(corner.first + 1, corner.second + 1);
      desktop::click(corner.first, corner.second);
    }
  }
  // The editor's Stop button shows checked: the drawing has ended.
  static testing::AssertionResult drawingEnded(const Program& p)
  {
    Place stop;
    std::string state;
    if (desktop::waitFor([&] {
          return p.find("push button", "Stop", kEditor, stop, state, 1.0) && state.find("checked") != std::string::npos;
        }))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "Stop is not checked: " << state;
  }
  // Saves the overlay as `path` through Save As and waits for the whole file. The first
  // click after the view let the mouse go can be lost in the host: a person clicks
  // again, up to three times; `clicks` is how many it took.
  static testing::AssertionResult savedAs(Program& p, const std::string& path, int& clicks)
  {
    clicks = 0;
    while (clicks < 3 && !desktop::shown("Save Overlay File"))
    {
      if (!p.clickOn("push button", "Save As...", kEditor))
        return testing::AssertionFailure() << "no Save As button\n" << p.out();
      ++clicks;
      desktop::waitFor([] { return desktop::shown("Save Overlay File"); }, 5.0);
    }
    if (!desktop::shown("Save Overlay File"))
      return testing::AssertionFailure() << "no save dialog\n" << p.out();
    desktop::focus("Save Overlay File");
    desktop::type(path);
    desktop::key("Return");
    if (!desktop::waitFor([&] { return desktop::slurp(path).find("end") != std::string::npos; }))
      return testing::AssertionFailure() << "not written whole: " << desktop::slurp(path) << p.out();
    return testing::AssertionSuccess();
  }
  // Where the view is to click in: left of the editor, below the menu bar.
  static bool viewBesideTheEditor(const Program& p, int& left, int& right, int& top)
  {
    Place dialog, file;
    if (!p.find("dialog box", kEditor, kEditor, dialog) || !p.find("menu title", "File", kMain, file))
      return false;
    left = file.x + 10;
    right = dialog.x - 10;
    top = file.y + file.height + 40;
    return right - left >= 60;
  }
};

TEST_F(ShapewrightDesktop, APolygonIsDrawnACornerPerClickAndASaveThatCannotBeWrittenIsTold)
{
  Program p(arguments(), true);
  ASSERT_TRUE(started(p));

  // "Polygon" from the Add menu.
  ASSERT_TRUE(add(p, 4)) << p.out();
  Place list;
  ASSERT_TRUE(p.find("list", "Polygon 1", kEditor, list)) << p.out();

  // The view shows left of the editor: four corners clicked there, then the last one
  // clicked again (the mouse where it was) ends the drawing.
  int left = 0, right = 0, top = 0;
  ASSERT_TRUE(viewBesideTheEditor(p, left, right, top)) << "no view to click in beside the editor";
  const std::vector<std::pair<int, int>> corners = {
      {left, top}, {right, top + 20}, {right - 10, top + 300}, {left + 5, top + 260}};
  clickCorners(corners);
  desktop::click(corners.back().first, corners.back().second);
  ASSERT_TRUE(drawingEnded(p));
  desktop::screenshot("overlay-editor-polygon.png", {kMain});

  // Save As writes the polygon of four corners.
  const std::string path = dir_ + "/polygon.gog";
  int clicks = 0;
  ASSERT_TRUE(savedAs(p, path, clicks));
  std::printf("Save As opened its dialog after %d click(s)\n", clicks);
  const std::string saved = desktop::slurp(path);
  EXPECT_NE(saved.find("\npolygon\n"), std::string::npos) << saved;
  EXPECT_EQ(4, count(saved, "\nll ")) << saved;

  // A folder where the file was: Save names the file and the reason in a message box,
  // and the folder stays.
  ASSERT_EQ(0, std::remove(path.c_str()));
  ASSERT_EQ(0, mkdir(path.c_str(), 0755));
  ASSERT_TRUE(p.clickOn("push button", "Save", kEditor));
  Place box;
  EXPECT_TRUE(p.find("message box",
                     "cannot write \"" + path +
                         "\": it is a folder, not a file. The overlay was not saved; the file is as it was.",
                     kEditor, box))
      << p.out();
  desktop::screenshot("overlay-editor-save-refused.png");
  struct stat info;
  EXPECT_TRUE(stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
  desktop::key("Return");
  EXPECT_EQ(p.stop(), 0) << p.err();
}

// A double click on the last corner of a line ends the line, and the view stays where it
// was: the host centres the view on a double click that no plug-in took.
TEST_F(ShapewrightDesktop, ADoubleClickOnALinesLastCornerEndsItAndLeavesTheView)
{
  const std::string scenario = dir_ + "/scenario.json";
  std::vector<std::string> args = arguments();
  args.insert(args.end(), {"--scenario-json", scenario});
  Program p(args, true);
  ASSERT_TRUE(started(p));
  ASSERT_TRUE(add(p, 3));
  Place list;
  ASSERT_TRUE(p.find("list", "Line 1", kEditor, list)) << p.out();
  int left = 0, right = 0, top = 0;
  ASSERT_TRUE(viewBesideTheEditor(p, left, right, top)) << "no view to click in beside the editor";

  // Three corners clicked; the mouse leaves the last and comes back to rest on it, then
  // double clicks there.
  const std::vector<std::pair<int, int>> corners = {{left, top}, {right, top + 40}, {left + 20, top + 250}};
  clickCorners(corners);
  const std::pair<int, int> last = corners.back();
  desktop::moveTo(last.first + 40, last.second - 40);
  desktop::moveTo(last.first, last.second);
  desktop::call({"xdotool", "click", "--repeat", "2", "--delay", "90", "1"});
  ASSERT_TRUE(drawingEnded(p));

  // The line of three corners, saved: where its corners are on the earth.
  const std::string path = dir_ + "/line.gog";
  int clicks = 0;
  ASSERT_TRUE(savedAs(p, path, clicks));
  const std::string saved = desktop::slurp(path);
  EXPECT_NE(saved.find("\nline\n"), std::string::npos) << saved;
  ASSERT_EQ(3, count(saved, "\nll ")) << saved;
  std::vector<std::pair<double, double>> points;
  std::istringstream lines(saved);
  for (std::string line; std::getline(lines, line);)
  {
    if (line.compare(0, 3, "ll ") != 0)
      continue;
    const std::size_t second = line.find(' ', 3);
    points.emplace_back(number(line, 3), number(line, second + 1));
  }
  ASSERT_EQ(3u, points.size());
  EXPECT_EQ(p.stop(), 0) << p.err();

  // The view's centre at the end: not the last corner, where a double click the host took
  // would have put it (a few corner spacings away, as the corners lie in the view).
  const std::string dump = desktop::slurp(scenario);
  const std::size_t cameras = dump.find("\"cameras\"");
  ASSERT_NE(cameras, std::string::npos) << dump.substr(0, 400);
  const std::size_t lat = dump.find("\"latRad\":", cameras);
  const std::size_t lon = dump.find("\"lonRad\":", cameras);
  ASSERT_TRUE(lat != std::string::npos && lon != std::string::npos);
  const double latRad = number(dump, lat + 9), lonRad = number(dump, lon + 9);
  const double degrees = 180.0 / 3.14159265358979323846;
  const double spacing = std::hypot(points[1].first - points[0].first, points[1].second - points[0].second);
  const double fromLast = std::hypot(latRad * degrees - points[2].first, lonRad * degrees - points[2].second);
  EXPECT_GT(fromLast, 0.2 * spacing) << "the view was centred on the double click: camera " << latRad * degrees
                                     << " " << lonRad * degrees << ", last corner " << points[2].first << " "
                                     << points[2].second;
}

// The Rectangle panel opens with "Corner 2" ticked and shows the second corner's fields,
// not Width and Height; each choice ticked shows its own fields.
TEST_F(ShapewrightDesktop, TheRectanglePanelShowsTheFieldsOfItsTickedChoice)
{
  Program p(arguments());
  ASSERT_TRUE(started(p));
  ASSERT_TRUE(add(p, 5));
  Place list, corner;
  ASSERT_TRUE(p.find("list", "Rectangle 1", kEditor, list)) << p.out();
  std::string state;
  ASSERT_TRUE(p.find("radio button", "Corner 2", kEditor, corner, state)) << p.out();
  EXPECT_NE(state.find("checked"), std::string::npos) << state;
  // The anchor's latitude and the second corner's: two; no width field.
  ASSERT_TRUE(desktop::waitFor([&] { return shown(p, "label", "Lat:") == 2; }, 10.0))
      << shown(p, "label", "Lat:") << " latitude rows";
  EXPECT_EQ(0, shown(p, "label", "Width:"));

  ASSERT_TRUE(p.clickOn("radio button", "Width/Height", kEditor));
  EXPECT_TRUE(desktop::waitFor([&] { return shown(p, "label", "Width:") == 1 && shown(p, "label", "Lat:") == 1; }))
      << shown(p, "label", "Width:") << " width rows";
  ASSERT_TRUE(p.find("radio button", "Corner 2", kEditor, corner, state));
  EXPECT_EQ(state.find("checked"), std::string::npos) << state;

  ASSERT_TRUE(p.clickOn("radio button", "Corner 2", kEditor));
  EXPECT_TRUE(desktop::waitFor([&] { return shown(p, "label", "Width:") == 0 && shown(p, "label", "Lat:") == 2; }));
  EXPECT_EQ(p.stop(), 0) << p.err();
}

// The example overlay loaded and its circle selected: a latitude typed with a decimal
// comma and Return is refused, and the line under the fields says why and what the
// field keeps; "48,5" is read as degrees and minutes, and the line says so.
TEST_F(ShapewrightDesktop, ThePointEditorsLineSaysWhatATypedLatitudeWasReadAsOrWhyItWasRefused)
{
  std::vector<std::string> args = arguments();
  args.insert(args.end(), {"--file-dialog-answer", desktop::env("KORV_SOURCE_DIR") + "/examples/gog/harbour.gog"});
  Program p(args);
  ASSERT_TRUE(started(p));
  ASSERT_TRUE(p.clickOn("push button", "...", kEditor));
  // The shapes listed (none selected yet: the list shows no row's text), the first row
  // clicked, under the list's header.
  Place list;
  ASSERT_TRUE(p.find("list", "", kEditor, list)) << p.out();
  ASSERT_TRUE(shapesLoaded(p)) << "nothing loaded\n" << p.out();
  desktop::click(list.x + 40, list.y + 28);
  ASSERT_TRUE(p.find("list", "Harbour Watch", kEditor, list)) << p.out();
  Place field;
  ASSERT_TRUE(p.find("text field", "36 51' 00.00\" N", kEditor, field)) << "no latitude field\n" << p.out();

  const auto typeInto = [&](const Place& at, const std::string& text) {
    desktop::click(at.centerX(), at.centerY());
    desktop::key("ctrl+a");
    desktop::type(text);
    desktop::key("Return");
  };
  typeInto(field, "36,85");
  const std::string refused =
      "Latitude \"36,85\" is not an angle: minutes 85 are not below 60 (a comma separates degrees, minutes and "
      "seconds; a decimal is written with a point): it stays 36 51' 00.00\" N";
  Place note;
  EXPECT_TRUE(p.find("label", refused, kEditor, note)) << p.out();
  // Shown whole: in lines that end inside the editor, not cut at its edge.
  Place dialog;
  ASSERT_TRUE(p.find("dialog box", kEditor, kEditor, dialog));
  EXPECT_LT(note.x + note.width + 10, dialog.x + dialog.width);
  desktop::screenshot("overlay-editor-latitude-refused.png", {kEditor});

  typeInto(field, "48,5");
  EXPECT_TRUE(p.find("label", "Lat 48,5 is 48\u00b0 05' 00.00\" N", kEditor, note)) << p.out();
  EXPECT_TRUE(p.find("text field", "48 05' 00.00\" N", kEditor, field)) << p.out();
  EXPECT_EQ(p.stop(), 0) << p.err();
}

// Help... in a run without KORVID_DIR: a box over the editor says where the document is
// looked for (not only a line on stderr, which a person at the screen does not see).
TEST_F(ShapewrightDesktop, HelpWithoutTheInstallationFolderSaysWhereHelpIsLookedFor)
{
  const std::string saved = desktop::env("KORVID_DIR");
  unsetenv("KORVID_DIR");
  Program p(arguments());
  if (!saved.empty())
    setenv("KORVID_DIR", saved.c_str(), 1);
  ASSERT_TRUE(started(p));
  ASSERT_TRUE(p.clickOn("push button", "Help...", kEditor));
  Place box;
  EXPECT_TRUE(p.find("message box",
                     "Could not find Overlay Editor Documentation: KORVID_DIR is not set. Help is looked for in "
                     "$KORVID_DIR/doc/KORVID/Overlay_Editor_Plugin.pdf.",
                     kEditor, box))
      << p.out();
  desktop::key("Return");
  EXPECT_NE(p.err().find("Could not find Overlay Editor Documentation."), std::string::npos) << p.err();
  EXPECT_EQ(p.stop(), 0) << p.err();
}

// The example overlay loaded through the file dialog, a shape renamed in the Name field,
// then File > Open Scenario: the editor empties, and a box says where the unsaved shapes
// went (KORVID_HOME), the file holding the new name.
TEST_F(ShapewrightDesktop, ANewScenarioKeepsTheRenamedShapeInAFileAndSaysWhere)
{
  const std::string home = dir_ + "/home";
  ASSERT_EQ(0, mkdir(home.c_str(), 0755));
  const std::string source = desktop::env("KORV_SOURCE_DIR");
  Program p(arguments(), false, home);
  ASSERT_TRUE(started(p));
  ASSERT_TRUE(p.clickOn("push button", "...", kEditor));
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Load Overlay File"); })) << p.out();
  desktop::focus("Load Overlay File");
  desktop::type(source + "/examples/gog/harbour.gog");
  desktop::key("Return");
  Place list, name;
  ASSERT_TRUE(p.find("list", "", kEditor, list)) << p.out();
  ASSERT_TRUE(shapesLoaded(p)) << "nothing loaded\n" << p.out();
  // The file dialog gone, the editor takes the keys again.
  desktop::focus(kEditor);
  desktop::click(list.x + 40, list.y + 28);
  ASSERT_TRUE(p.find("text field", "Harbour Watch", kEditor, name)) << p.out();
  desktop::click(name.centerX(), name.centerY());
  desktop::key("ctrl+a");
  desktop::type("Outer Watch");
  desktop::key("Return");
  ASSERT_TRUE(p.find("text field", "Outer Watch", kEditor, name)) << p.out();
  desktop::pause(500);

  p.menu("f", 1);  // File > Open Scenario...
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Open Scenario"); })) << p.out() << p.err();
  desktop::focus("Open Scenario");
  desktop::type(source + "/examples/emitcheck/scenario.json");
  desktop::key("Return");
  const std::string lead =
      "The new scenario cleared the Overlay Editor; its 1 unsaved shape is in " + home + "/overlay-editor-unsaved-";
  std::string said;
  ASSERT_TRUE(desktop::waitFor([&] {
    for (const desktop::Line& line : p.lines())
    {
      if (line.kind == "message box" && line.text.rfind(lead, 0) == 0)
        said = line.text;
    }
    return !said.empty();
  })) << p.out() << p.err();
  desktop::screenshot("overlay-editor-unsaved-kept.png");
  const std::string tail = ".gog, with the 3 unchanged ones.";
  ASSERT_GT(said.size(), lead.size() + tail.size()) << said;
  EXPECT_EQ(tail, said.substr(said.size() - tail.size())) << said;
  const std::size_t from = said.find(home + "/");
  const std::string path = said.substr(from, said.size() - tail.size() + 4 - from);
  EXPECT_NE(desktop::slurp(path).find("3d name Outer Watch"), std::string::npos) << path;
  desktop::key("Return");
  EXPECT_TRUE(p.find("list", "", kEditor, list)) << p.out();
  EXPECT_NE(p.err().find("WARN: " + said), std::string::npos) << p.err();
  EXPECT_EQ(p.stop(), 0) << p.err();
}
}
