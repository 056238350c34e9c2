// The plug-in as the host loads it: libemitcheck.so in the stand-in host, with the
// host's FOX application and main window open.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "foxwidgets/tests/FoxTestHarness.h"
#include "framework/binding/PIFunctionParams.h"
#include "framework/binding/PIRecords.h"
#include "standin/host/PluginLoader.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/host/testing/HostFixture.h"

using namespace FX;
using korvStandin::LoadedPlugin;

namespace
{
// Drives the loaded plug-in with the messages a host sends and checks what it leaves in the host's
// action and widget models and among the FOX top windows. The helpers send, event and preDraw pack
// a parameter record and dispatch it to the one plug-in that SetUp opened. Start-up goes first in
// a test, since it registers the action and the menu item through which the window is later
// opened. TearDown closes and unloads the plug-in while the host's windows are still open.
class PluginTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    std::string error;
    ASSERT_TRUE(host().family<korvStandin::CommonViewFamily>()->openHostWindows("", error)) << error;
    const char* dir = std::getenv("KORV_PLUGIN_DIR");
    // Asserted before use, because building a std::string from a null pointer is undefined.
    ASSERT_NE(dir, nullptr);
    plugin = LoadedPlugin::open(std::string(dir) + "/libemitcheck.so", error);
    ASSERT_TRUE(plugin) << error;
    plugin->initialize(host());
  }
  void TearDown() override
  {
    // Null when SetUp stopped at a failed assertion: googletest then skips the test body but still
    // runs TearDown.
    if (plugin)
    {
      plugin->close();
      plugin->cleanUp();
      plugin.reset();
    }
    foxtest::pump();
    host().family<korvStandin::CommonViewFamily>()->windows().close();
    HostFixture::TearDown();
  }

  // The record is passed by value, so the plug-in writes its result into a local copy. A missing
  // result gives -1, so a test that expects 0 also proves that the plug-in answered.
  long send(int message, PIFunctionParams_t params = PIFunctionParams_t())
  {
    plugin->dispatch(message, &params);
    auto it = params.numbers.find(PI_PARAM_RESULT);
    return it == params.numbers.end() ? -1 : static_cast<long>(it->second);
  }
  // The data entry is made even for null, so event(4) delivers a present key with a null pointer,
  // not a record without the key.
  void event(int kind, void* data = nullptr)
  {
    PIFunctionParams_t params;
    params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(kind);
    params.pointers[PI_PARAM_EVENT_DATA] = data;
    plugin->dispatch(PI_CLIENT_LISTEN_TO_EVENTS, &params);
  }
  void preDraw()
  {
    PIFunctionParams_t params;
    params.numbers[PI_PARAM_DRAW_FIRST] = 0;
    params.numbers[PI_PARAM_DRAW_SECOND] = 0;
    plugin->dispatch(PI_CLIENT_PRE_DRAW_ON_REFRESH, &params);
  }
  korvStandin::Actions& actions() { return host().family<korvStandin::CommonViewFamily>()->actions(); }
  korvStandin::WidgetModel& widgets() { return host().family<korvStandin::GuiFamily>()->widgets(); }
  // The plug-in's windows titled so among the FOX application's top windows.
  int windows(const char* title, bool shownOnly = false)
  {
    int n = 0;
    // FOX keeps top-level windows as direct children of the root window, so one pass over the
    // siblings is enough. The class test comes before the cast, and a hidden window counts unless
    // shownOnly is set.
    for (FXWindow* w = foxtest::app()->getRootWindow()->getFirst(); w != nullptr; w = w->getNext())
      if (w->isMemberOf(FXMETACLASS(FXTopWindow)) && static_cast<FXTopWindow*>(w)->getTitle() == title &&
          (!shownOnly || w->shown()))
        ++n;
    return n;
  }

  std::unique_ptr<LoadedPlugin> plugin;
};
}

TEST_F(PluginTest, StartUpRegistersTheMenuItemAndTheAction)
{
  EXPECT_EQ(send(PI_CLIENT_STARTUP), 0);
  const auto items = korvStandin::WidgetDriver(widgets()).findAll(nullptr, korvStandin::WidgetKind::MenuItem,
                                                                  "Racket Validation...");
  // Fatal, since items[0] is read next.
  ASSERT_EQ(items.size(), 1u);
  const korvStandin::Widget* item = widgets().find(items[0]);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->parent, nullptr);
  ASSERT_NE(item->icon, nullptr);
  const korvStandin::Icon* icon = widgets().icon(item->icon);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->format, "gif");
  EXPECT_EQ(icon->width, 16);
  EXPECT_EQ(icon->height, 16);
  const auto* action = actions().find("Racket Validation");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->group, "TAVEN");
  // Start-up alone makes no window; that waits for the action or the menu item.
  EXPECT_EQ(windows("Racket Validation Tool"), 0);
}

TEST_F(PluginTest, ARefusedFoxVersionRegistersNothing)
{
  // Answers the catch-all request by writing 1 into its fourth integer, which turns the start-up
  // result from 0 into 1. The size test keeps shorter records from being written past their end.
  host().serve(15, korvStandin::RecordKind::CatchAll,
               [](korvStandin::ServiceRequest& request) -> void* {
                 auto& record = request.as<PI_DATA_CATCHALL>();
                 if (record.ints.size() >= 4)
                   record.ints[3] = 1;
                 return nullptr;
               },
               "test");
  EXPECT_EQ(send(PI_CLIENT_STARTUP), 1);
  EXPECT_TRUE(korvStandin::WidgetDriver(widgets()).findAll(nullptr, korvStandin::WidgetKind::MenuItem).empty());
  EXPECT_EQ(actions().find("Racket Validation"), nullptr);
  // A host may go on sending messages after a refused start-up; they have to pass without effect,
  // and close still answers 0.
  event(2);
  event(3);
  preDraw();
  EXPECT_EQ(send(PI_CLIENT_CLOSE), 0);
}

TEST_F(PluginTest, TheActionTwiceMakesOneWindow)
{
  ASSERT_EQ(send(PI_CLIENT_STARTUP), 0);
  // Before the window exists the host's events and drawing passes find nothing.
  event(2);
  event(3);
  preDraw();
  EXPECT_EQ(windows("Racket Validation Tool"), 0);

  EXPECT_EQ(actions().execute("Racket Validation"), 0);
  foxtest::pump();
  EXPECT_EQ(windows("Racket Validation Tool", true), 1);
  // Hidden by its Close entry, shown again by the menu item.
  for (FXWindow* w = foxtest::app()->getRootWindow()->getFirst(); w != nullptr; w = w->getNext())
    if (w->isMemberOf(FXMETACLASS(FXTopWindow)) && static_cast<FXTopWindow*>(w)->getTitle() == "Racket Validation Tool")
      w->handle(w, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
  foxtest::pump();
  // Counts shown windows only. The later count without that filter is again 1, so the menu item
  // brought back the same window and did not add a second beside a hidden one.
  EXPECT_EQ(windows("Racket Validation Tool", true), 0);
  korvStandin::WidgetDriver driver(widgets());
  ASSERT_TRUE(driver.click(driver.find(nullptr, korvStandin::WidgetKind::MenuItem, "Racket Validation...")))
      << driver.lastError();
  foxtest::pump();
  EXPECT_EQ(windows("Racket Validation Tool", true), 1);
  EXPECT_EQ(windows("Racket Validation Tool"), 1);

  // With the window: the events and the pre-draw reach it without a scenario; an
  // entity removed that no report used, or without its id, changes nothing.
  event(2);
  preDraw();
  // Event 4 carries a pointer to a 64-bit id; the first call passes 7, the second passes null.
  std::uint64_t removed = 7;
  event(4, &removed);
  event(4);
  event(3);

  // Close deletes the window, which stores its settings.
  foxtest::app()->reg().deleteSection("RACKET_SETTINGS");
  EXPECT_EQ(send(PI_CLIENT_CLOSE), 0);
  foxtest::pump();
  EXPECT_EQ(windows("Racket Validation Tool"), 0);
  EXPECT_EQ(foxtest::app()->reg().readIntEntry("RACKET_SETTINGS", "TimeDifference", -1), 5);
}

TEST_F(PluginTest, CloseWithoutAWindow)
{
  ASSERT_EQ(send(PI_CLIENT_STARTUP), 0);
  EXPECT_EQ(send(PI_CLIENT_CLOSE), 0);
  EXPECT_EQ(windows("Racket Validation Tool"), 0);
}
