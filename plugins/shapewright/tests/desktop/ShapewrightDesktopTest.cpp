// The Overlay Editor driven in korvid-standin's real windows as a person drives it (X
// input through xdotool on the test's own X server): a polygon drawn a corner per click
// in the view, saved, and a Save that cannot be written told in a message box.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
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
  static int count(const std::string& text, const std::string& line)
  {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
      ++n;
    return n;
  }
};

TEST_F(ShapewrightDesktop, APolygonIsDrawnACornerPerClickAndASaveThatCannotBeWrittenIsTold)
{
  Program p(arguments(), true);
  ASSERT_TRUE(desktop::waitFor([&] { return p.said("korvid-standin: loaded") && desktop::shown(kMain); }))
      << p.out() << p.err();
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown(kEditor); })) << p.out();

  // "Polygon" from the Add menu: the fifth entry of its drop-down (Add, Free Draw, Text,
  // Line, Polygon, ...: fifteen in all).
  Place menu;
  ASSERT_TRUE(p.find("option menu", "Add", kEditor, menu)) << p.out();
  desktop::click(menu.centerX(), menu.centerY());
  Place popup;
  ASSERT_TRUE(desktop::popupBy(menu, popup));
  const int row = popup.height / 15;
  desktop::moveTo(popup.centerX(), popup.y + row * 4 + row / 2 - 1);
  desktop::click(popup.centerX(), popup.y + row * 4 + row / 2);
  Place list;
  ASSERT_TRUE(p.find("list", "Polygon 1", kEditor, list)) << p.out();

  // The view shows left of the editor: four corners clicked there, then the last one
  // clicked again (the mouse where it was) ends the drawing.
  Place dialog, file;
  ASSERT_TRUE(p.find("dialog box", kEditor, kEditor, dialog));
  ASSERT_TRUE(p.find("menu title", "File", kMain, file));
  const int left = file.x + 10;
  const int right = dialog.x - 10;
  ASSERT_GE(right - left, 60) << "no view to click in beside the editor";
  const int top = file.y + file.height + 40;
  const std::vector<std::pair<int, int>> corners = {
      {left, top}, {right, top + 20}, {right - 10, top + 300}, {left + 5, top + 260}};
  for (const auto& corner : corners)
  {
    desktop::moveTo(corner.first + 1, corner.second + 1);
    desktop::click(corner.first, corner.second);
  }
  desktop::click(corners.back().first, corners.back().second);
  Place stop;
  std::string state;
  ASSERT_TRUE(desktop::waitFor([&] {
    return p.find("push button", "Stop", kEditor, stop, state, 1.0) && state.find("checked") != std::string::npos;
  })) << state;
  desktop::screenshot("overlay-editor-polygon.png", {kMain});

  // Save As writes the polygon of four corners.
  const std::string path = dir_ + "/polygon.gog";
  // The first click after the view let the mouse go can be lost in the host: a person
  // clicks again.
  int clicks = 0;
  while (clicks < 3 && !desktop::shown("Save Overlay File"))
  {
    ASSERT_TRUE(p.clickOn("push button", "Save As...", kEditor));
    ++clicks;
    desktop::waitFor([] { return desktop::shown("Save Overlay File"); }, 5.0);
  }
  ASSERT_TRUE(desktop::shown("Save Overlay File")) << p.out();
  std::printf("Save As opened its dialog after %d click(s)\n", clicks);
  desktop::focus("Save Overlay File");
  desktop::type(path);
  desktop::key("Return");
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::slurp(path).find("end") != std::string::npos; }))
      << desktop::slurp(path) << p.out();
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
}
