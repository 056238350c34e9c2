// The host's real FOX application and main window. Runs only where the stand-in was
// built with FOX and a display is at hand (the test command starts Xvfb for it).

#include <cstdlib>
#include <cstdint>

#include "framework/common/PIHostWindows.h"
#include "framework/common/tests/host_services_table.h"

#ifdef KORV_WITH_FOX
#include <fox-1.6/fx.h>
#endif

namespace
{
using hostServicesTest::HostServicesTest;

bool haveDisplay()
{
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

TEST_F(HostServicesTest, UnderADisplayTheHostServesALiveApplicationAndAShownMainWindow)
{
  if (!korvStandin::foxToolkitBuiltIn())
    GTEST_SKIP() << "the stand-in was built without FOX";
  if (!haveDisplay())
    GTEST_SKIP() << "no display";
  std::string error;
  ASSERT_TRUE(view().openHostWindows("", error)) << error;
  FX::FXApp* app = PICommon::getApplication();
  FX::FXWindow* main = PICommon::getMainWindow();
  ASSERT_NE(app, nullptr);
  ASSERT_NE(main, nullptr);
  EXPECT_NE(PICommon::getPluginToolbar(), nullptr);
  EXPECT_NE(PICommon::getPluginMenuPane(), nullptr);
#ifdef KORV_WITH_FOX
  EXPECT_EQ(app, FX::FXApp::instance());
  EXPECT_NE(app->getDisplay(), nullptr);
  EXPECT_EQ(main->getApp(), app);
  EXPECT_TRUE(main->shown());
  EXPECT_EQ(PICommon::getMainWindowHandle(), reinterpret_cast<void*>(static_cast<std::uintptr_t>(main->id())));

  // What a plug-in does with them: a dialog owned by the main window, an icon on the
  // application, both shown while the host pumps its events.
  auto* dialog = new FX::FXDialogBox(main, "Plug-in dialog", FX::DECOR_TITLE | FX::DECOR_BORDER, 0, 0, 200, 100);
  new FX::FXLabel(dialog, "Hello from a plug-in");
  dialog->create();
  dialog->show(FX::PLACEMENT_OWNER);
  view().pumpEvents();
  EXPECT_TRUE(dialog->shown());
  EXPECT_EQ(dialog->getOwner(), main);
  delete dialog;
  view().pumpEvents();
#endif
  // Asking again answers the same objects.
  EXPECT_EQ(PICommon::getApplication(), app);
  EXPECT_EQ(PICommon::getMainWindow(), main);
  view().windows().close();
  EXPECT_EQ(PICommon::getApplication(), nullptr);
}

TEST_F(HostServicesTest, OneToolkitAtATimeAndTheSameApplicationAfterwards)
{
  if (!korvStandin::foxToolkitBuiltIn() || !haveDisplay())
    GTEST_SKIP() << "needs FOX and a display";
  std::string error;
  auto first = korvStandin::openFoxToolkit("", error);
  ASSERT_NE(first, nullptr) << error;
  void* app = first->application();
  EXPECT_EQ(korvStandin::openFoxToolkit("", error), nullptr);
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  first.reset();
  auto second = korvStandin::openFoxToolkit("", error);
  ASSERT_NE(second, nullptr) << error;
  EXPECT_EQ(second->application(), app);
#ifdef KORV_WITH_FOX
  EXPECT_TRUE(static_cast<FX::FXWindow*>(second->mainWindow())->shown());
#endif
}
}
