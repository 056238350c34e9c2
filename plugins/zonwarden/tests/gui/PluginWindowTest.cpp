// The plug-in's entry with its window: created once on the first "Geo Alerts..."
// and shown on each, mouse events routed to it, destroyed at close.

#include "plugins/zonwarden/GeoAlertsPlugin.h"
#include "plugins/zonwarden/MainWindow.h"
#include "plugins/zonwarden/tests/gui/ZonwardenGuiSupport.h"
#include "standin/host/CommandLine.h"
#include "standin/host/common_view/Actions.h"
#include "standin/host/common_view/CommonViewFamily.h"

namespace
{
class PluginWindowTest : public zwGui::GuiTest
{
protected:
  void TearDown() override
  {
    plugin_->Close();
    GuiTest::TearDown();
  }
  // The framework's clean-up deletes the entry, as it does a loaded plug-in's.
  GeoAlerts::GeoAlertsPlugin* plugin_ = new GeoAlerts::GeoAlertsPlugin();
};

TEST_F(PluginWindowTest, TheMenuItemMakesOneWindowAndShowsItEachTime)
{
  korvStandin::ParsedArguments arguments(std::map<std::string, std::string>{});
  ASSERT_EQ(plugin_->StartUp(arguments), 0);
  alignas(8) unsigned char eventBytes[64] = {};
  const auto& event = *reinterpret_cast<const PIGUI::PIMouseEvent*>(eventBytes);
  EXPECT_EQ(plugin_->handleMouseEvent(static_cast<PIGUI::PIMouseEventType_t>(0), event), 0);
  EXPECT_EQ(plugin_->window(), nullptr);

  korvStandin::Actions& actions = host().family<korvStandin::CommonViewFamily>()->actions();
  ASSERT_EQ(actions.execute("Show Geo Alerts Plug-in"), 0);
  GeoAlerts::MainWindow* window = plugin_->window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->shown());
  window->hide();
  ASSERT_EQ(actions.execute("Show Geo Alerts Plug-in"), 0);
  EXPECT_EQ(plugin_->window(), window);
  EXPECT_TRUE(window->shown());
  EXPECT_EQ(std::string(window->getTitle().text()), "Geo Alerts");

  // Close takes the window down after the enable state let go of its zone page.
  EXPECT_EQ(plugin_->Close(), 0);
  EXPECT_EQ(plugin_->window(), nullptr);
  EXPECT_EQ(plugin_->facade(), nullptr);
}
}
