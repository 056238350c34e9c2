// A plug-in's long work in korvid-standin's real windows, driven with X input: its
// progress dialog is on the screen while the work waits in it, its Cancel ends the
// work (the run goes on), and File > Quit ends the work and the run. During a burst
// (slices of work that keep the host's loop busy turn after turn) the File menu opens
// and File > Quit, chosen at a person's pace, ends the run.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Last: Xlib's macros.
#include "standin/app/tests/Desktop.h"

namespace
{
using desktop::Place;
using desktop::Program;

class DesktopLongWork : public desktop::DesktopTest
{
protected:
  // The pointer is left where no window of the next test opens (over a menu a test
  // opens later with the keyboard, it would choose the entry under it).
  void TearDown() override
  {
    if (!dir_.empty())
      desktop::moveTo(0, 0);
    DesktopTest::TearDown();
  }
  // Where the lowest window inside the top-level window of that title is (in a
  // progress dialog: its Cancel button, under the label and the bar).
  static bool lowestChild(const std::string& title, Place& place)
  {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
      return false;
    const Window top = desktop::x::named(display, DefaultRootWindow(display), title);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    bool found = false;
    if (top != 0 && XQueryTree(display, top, &root, &parent, &children, &count) != 0)
    {
      for (unsigned int i = 0; i < count; ++i)
      {
        const Place p = desktop::x::placeOf(display, children[i]);
        if (!found || p.y > place.y)
          place = p;
        found = true;
      }
    }
    if (children != nullptr)
      XFree(children);
    XCloseDisplay(display);
    return found;
  }
  // The probe's work starts a second into the run, once the windows are there.
  static std::vector<std::string> args()
  {
    return {"--plugin", desktop::env("KORV_LONG_WORK_PLUGIN"), "--action", "Run Long Work@1"};
  }
  static void working(const Program& p)
  {
    ASSERT_TRUE(desktop::waitFor([&] { return p.said("long work probe: long work running"); })) << p.out() << p.err();
    ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Long Work Probe"); })) << "the progress dialog";
    desktop::pause(500);
  }
};

TEST_F(DesktopLongWork, TheProgressDialogsCancelEndsTheWork)
{
  Program p(args());
  working(p);
  Place cancel;
  ASSERT_TRUE(lowestChild("Long Work Probe", cancel)) << "the Cancel button";
  desktop::click(cancel.centerX(), cancel.centerY());
  EXPECT_TRUE(desktop::waitFor([&] { return p.said("long work probe: long work stopped after"); }, 60.0)) << p.out();
  EXPECT_TRUE(p.running()) << "the run goes on";
  EXPECT_TRUE(desktop::waitFor([] { return !desktop::shown("Long Work Probe"); })) << "the dialog went";
  EXPECT_EQ(p.stop(), 0) << p.err();
  EXPECT_EQ(p.out().find("entered again"), std::string::npos) << p.out();
}

TEST_F(DesktopLongWork, FileQuitEndsTheRunWhileTheWorkWaits)
{
  Program p(args());
  working(p);
  // Where the File menu's title is, as the last turn before the work laid it out.
  Place quit;
  ASSERT_TRUE(p.find("menu title", "File", "Korvid (stand-in)", quit));
  ASSERT_GT(quit.width, 10) << "the menu bar laid out";
  desktop::click(quit.centerX(), quit.centerY());
  Place menu;
  ASSERT_TRUE(desktop::popupBy(quit, menu, 10.0, 1)) << "the File menu opens while the work waits";
  // Quit, its last entry.
  const auto given = desktop::chooseLastEntry(menu);
  const int status = p.waitForEnd(60.0);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - given).count();
  std::printf("end of the run by File > Quit during a plug-in's long work: %.2f s after it was given\n", took);
  std::fflush(stdout);
  EXPECT_EQ(status, 0) << p.out() << p.err();
  EXPECT_NE(p.out().find("long work probe: long work stopped after"), std::string::npos) << p.out();
  EXPECT_EQ(p.out().find("entered again"), std::string::npos) << p.out();
  EXPECT_NE(p.out().find("ran 1 plug-in(s)"), std::string::npos) << p.out();
}

// The burst probe keeps the host's loop busy in slices of some 200 ms, three a turn,
// from a second into the run on: the click on File is answered within a slice or two,
// and Quit, chosen as a person chooses it (the pointer on it a third of a second
// before the press), ends the run within a second.
TEST_F(DesktopLongWork, FileQuitEndsTheRunDuringABurst)
{
  Program p({"--plugin", desktop::env("KORV_BURST_PLUGIN"), "--action", "Start Burst@1"});
  ASSERT_TRUE(desktop::waitFor([&] { return p.said("burst probe: bursting"); })) << p.out() << p.err();
  desktop::pause(500);
  Place file;
  ASSERT_TRUE(p.find("menu title", "File", "Korvid (stand-in)", file));
  ASSERT_GT(file.width, 10) << "the menu bar laid out";
  desktop::moveTo(file.centerX(), file.centerY());
  const auto clicked = std::chrono::steady_clock::now();
  desktop::call({"xdotool", "click", "1"});
  Place menu;
  ASSERT_TRUE(desktop::popupBy(file, menu, 10.0, 1)) << "the File menu opens during the burst";
  const double opened = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
  const auto given = desktop::chooseLastEntry(menu);
  ASSERT_TRUE(desktop::waitFor([&] { return p.said("korvid-standin: scenario:") || !p.running(); }, 30.0))
      << "File > Quit was not obeyed" << p.out();
  const double began = std::chrono::duration<double>(std::chrono::steady_clock::now() - given).count();
  const int status = p.waitForEnd(60.0);
  std::printf("during a burst: the File menu on the screen %.2f s after the click, the run's end begun %.2f s after "
              "Quit was given\n",
              opened, began);
  std::fflush(stdout);
  EXPECT_EQ(status, 0) << p.out() << p.err();
  EXPECT_LT(began, 3.0) << "the end of the run waited";
  EXPECT_NE(p.out().find(" slices"), std::string::npos) << p.out();
  EXPECT_NE(p.out().find("ran 1 plug-in(s)"), std::string::npos) << p.out();
}
}
