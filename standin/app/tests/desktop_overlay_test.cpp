// korvid-standin with the map shown and large or self-crossing overlays on it, driven
// with X input as a person does: a ring of a million points and outlines that cross
// themselves tens of millions of times, loaded in the Overlay Editor, are drawn by
// the plan view while the run stays responsive, and SIGTERM, SIGINT, SIGHUP or
// File > Quit ends the run within seconds, its exit writes done.

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/app/tests/AppTest.h"
#include "standin/view/tests/LargeOverlays.h"
// Last: Xlib's macros.
#include "standin/app/tests/Desktop.h"

namespace
{
using desktop::Place;
using desktop::Program;

class DesktopOverlay : public desktop::DesktopTest
{
protected:
  // The pointer is left where no window of the next test opens (over a menu that a
  // later test opens with the keyboard, it would choose the entry under it).
  void TearDown() override
  {
    if (!dir_.empty())
      desktop::moveTo(0, 0);
    DesktopTest::TearDown();
  }
  // A ring of a million points, 24 MB of GOG text.
  std::string ring() { return file("ring.gog", largeOverlays::ring()); }
  // A star of 20,001 points whose every edge crosses nearly all the others.
  std::string star(const std::string& name, bool filled)
  {
    return file(name, largeOverlays::star(36.5, -75.5, "3d name S\n", filled ? "filled\nlinecolor green\n" : "linecolor green\n"));
  }
  // The host's process: the test's only child.
  static pid_t hostPid()
  {
    std::ifstream children("/proc/self/task/" + std::to_string(::getpid()) + "/children");
    pid_t pid = 0;
    children >> pid;
    return pid;
  }
};

// Each way of ending the run, with an overlay on the map that the editor loaded.
TEST_F(DesktopOverlay, SignalsAndQuitEndARunPromptlyWithLargeOrSelfCrossingOverlaysOnTheMap)
{
  struct Way
  {
    const char* how;
    int signal;  // 0: File > Quit
    std::string overlay;
  };
  const std::vector<Way> ways = {{"SIGTERM", SIGTERM, ring()},
                                 {"SIGINT", SIGINT, star("outline.gog", false)},
                                 {"SIGHUP", SIGHUP, star("filled.gog", true)},
                                 {"File > Quit", 0, dir_ + "/ring.gog"}};
  for (const Way& way : ways)
  {
    SCOPED_TRACE(way.how);
    const std::string scenario = dir_ + "/scenario-" + std::to_string(way.signal) + ".json";
    Program p({"--plugin", appTest::pluginPath("shapewright"), "--action", "Overlay Editor Dialog@0.5",
               "--scenario-json", scenario},
              true);
    ASSERT_TRUE(desktop::waitFor([&] { return p.said("korvid-standin: loaded") && desktop::shown("Korvid (stand-in)"); }))
        << p.out() << p.err();
    ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Overlay Editor"); }));
    ASSERT_TRUE(p.clickOn("push button", "...", "Overlay Editor"));
    ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Load Overlay File"); })) << p.out();
    desktop::focus("Load Overlay File");
    desktop::type(way.overlay);
    desktop::key("Return");
    // Loaded: the editor's Save is enabled, and the host shows the shape on the map.
    Place save;
    ASSERT_TRUE(desktop::waitFor(
        [&] {
          std::string state;
          return p.find("push button", "Save", "Overlay Editor", save, state, 1.0) && state.rfind("enabled", 0) == 0;
        },
        300.0))
        << p.out() << p.err();
    desktop::pause(2000);
    ASSERT_TRUE(p.running());
    Place file;
    ASSERT_TRUE(p.find("menu title", "File", "Korvid (stand-in)", file));
    const pid_t pid = hostPid();
    ASSERT_GT(pid, 0);
    auto given = std::chrono::steady_clock::now();
    if (way.signal != 0)
    {
      given = std::chrono::steady_clock::now();
      ASSERT_EQ(::kill(pid, way.signal), 0);
    }
    else
    {
      desktop::click(file.centerX(), file.centerY());
      Place menu;
      ASSERT_TRUE(desktop::popupBy(file, menu, 30.0, 1)) << "the File menu opens";
      given = desktop::chooseLastEntry(menu);
    }
    const int status = p.waitForEnd(120.0);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - given).count();
    // A run that did not end is ended, so that the test goes on.
    if (status == -1)
      ::kill(pid, SIGKILL);
    std::printf("end of the run by %s with %s on the map: %.2f s after it was given\n", way.how,
                way.overlay.substr(way.overlay.rfind('/') + 1).c_str(), took);
    std::fflush(stdout);
    EXPECT_EQ(status, 0) << p.out() << p.err();
    // Within a second on a desktop; the sanitizers' build is given more.
    EXPECT_LT(took, 10.0);
    // The run ended as it should: the plug-in closed and the exit writes were done.
    EXPECT_NE(p.out().find("ran 1 plug-in(s)"), std::string::npos) << p.out();
    EXPECT_NE(desktop::slurp(scenario).find('{'), std::string::npos) << "the scenario written at the end";
  }
}
}
