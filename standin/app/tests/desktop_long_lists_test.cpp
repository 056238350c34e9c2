// Lists of any length on the desktop: zonwarden's window with a whitelist of 25,000
// names, and FOX lists and a table of 100,000 rows with a row of 25,000 names in one
// text (some 325 KB: past the 256 KB that one X Render request of text can say), in a
// host-drawn dialog and in a plug-in's own FOX window, shown, scrolled to their ends
// and back. The host stays up (no X request too long for the X server, no lost
// sequence number), and the run ends as it should, writing what it keeps.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/app/tests/AppTest.h"
// Last: Xlib's macros.
#include "standin/app/tests/Desktop.h"

namespace
{
using desktop::Program;

class LongLists : public desktop::DesktopTest
{
};

std::size_t count(const std::string& text, const std::string& part)
{
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++n;
  return n;
}

TEST_F(LongLists, ZonwardensWhitelistOfTwentyFiveThousandNamesIsShownAndTheRunEndsWhole)
{
  // The example's alerts with 25,000 more names in Harbour's whitelist, as its auto-save.
  std::ifstream example(desktop::env("KORV_EXAMPLES_DIR") + "/zonwarden/harbour.alert");
  std::string text((std::istreambuf_iterator<char>(example)), std::istreambuf_iterator<char>());
  const std::string tug = "   <PlatformName>Tug 1</PlatformName>\n";
  const std::size_t at = text.find(tug);
  ASSERT_NE(at, std::string::npos);
  std::string names;
  char name[64];
  for (int i = 0; i < 25000; ++i)
  {
    std::snprintf(name, sizeof name, "   <PlatformName>Boat %06d</PlatformName>\n", i);
    names += name;
  }
  text.insert(at + tug.size(), names);
  const std::string saved = file("geoalertsplugin.prefs", text);
  Program p({"--plugin", appTest::pluginPath("zonwarden"), "--action", "Show Geo Alerts Plug-in@0.3"}, false, dir_);
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown("Geo Alerts"); }, 120.0)) << p.out() << p.err();
  // Drawn, and drawn again.
  desktop::pause(2000);
  desktop::raise("Geo Alerts");
  desktop::pause(1000);
  EXPECT_TRUE(p.running()) << p.err();
  EXPECT_EQ(p.stop(), 0) << p.err();
  // The auto-save written at the end holds every name.
  EXPECT_EQ(count(desktop::slurp(saved), "<PlatformName>"), 25002u);
}

TEST_F(LongLists, FoxListsOfAHundredThousandRowsWithAVeryLongRowAreShownAndScrolled)
{
  Program p({"--plugin", desktop::env("KORV_LONG_LIST_PLUGIN"), "--action", "Show Long Lists"});
  ASSERT_TRUE(desktop::waitFor([&] { return p.said("long lists: shown") || !p.running(); }, 180.0))
      << p.out() << p.err();
  EXPECT_TRUE(p.said("long lists: shown")) << p.err();
  EXPECT_TRUE(desktop::shown("Long host list"));
  EXPECT_TRUE(desktop::shown("Long FOX lists"));
  EXPECT_TRUE(p.running()) << p.err();
  EXPECT_EQ(p.stop(), 0) << p.err();
  EXPECT_NE(p.out().find("ran 1 plug-in(s)"), std::string::npos) << p.out();
}
}
