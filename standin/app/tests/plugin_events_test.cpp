// Host events between real plug-ins: a platform that kestrix creates from live DIS
// traffic reaches the plug-ins that follow platforms through the host's events.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <QAbstractItemView>
#include <QApplication>
#include <gtest/gtest.h>

#include "framework/data/PIDataServices.h"
#include "plugins/kestrix/tests/LiveTest.h"
#include "plugins/kestrix/tests/ReceptionTest.h"
#include "standin/app/QtEventLoop.h"
#include "standin/app/tests/AppTest.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/gui/GuiFamily.h"

namespace
{
using korvStandin::StandinRunner;

class PluginEvents : public ::testing::Test
{
protected:
  void SetUp() override
  {
    korvStandin::chooseQtPlatform(true, "");
    qt_ = std::make_unique<korvStandin::QtHostWindow>(false);
    port_ = receptionTest::freePort();
    ASSERT_NE(port_, 0);
  }

  void TearDown() override
  {
    if (runner_)
      runner_->shutDown();
    runner_.reset();
    qt_.reset();
  }

  void start(const std::vector<std::string>& plugins, const std::vector<std::string>& pluginOptions,
             const std::vector<korvStandin::ScheduledAction>& actions = {})
  {
    korvStandin::RunOptions options;
    options.actions = actions;
    for (const std::string& p : plugins)
      options.plugins.push_back(appTest::pluginPath(p));
    options.pluginOptions = pluginOptions;
    runner_ = std::make_unique<StandinRunner>(options, out_, err_);
    runner_->host().journal().setEnabled(true);
    runner_->host().setReportGaps(false);
    // kestrix listens on the port its settings name.
    runner_->host().family<korvStandin::GuiFamily>()->registry().setValue("DIS_Port", std::to_string(port_));
    ASSERT_TRUE(runner_->load()) << err_.str();
  }

  // The rows of every Qt item view shown, as displayed.
  static std::vector<std::string> shownRows()
  {
    std::vector<std::string> rows;
    for (QWidget* w : QApplication::allWidgets())
    {
      auto* view = qobject_cast<QAbstractItemView*>(w);
      if (view == nullptr || view->model() == nullptr || !view->isVisible())
        continue;
      for (int r = 0; r < view->model()->rowCount(); ++r)
        rows.push_back(view->model()->index(r, 0).data().toString().toStdString());
    }
    return rows;
  }

  korvStandin::Scenario& scenario() { return runner_->host().family<korvStandin::DataFamily>()->scenario(); }

  // Whether the plug-in made a request of `serviceId` from journal entry `from` on
  // whose entity record names `id` (0: any).
  bool requested(const std::string& plugin, int serviceId, std::size_t from, std::uint64_t id = 0)
  {
    void* handle = runner_->pluginHandle(plugin);
    const auto& entries = runner_->host().journal().entries();
    for (std::size_t i = from; i < entries.size(); ++i)
    {
      if (entries[i].plugin == handle && entries[i].serviceId == serviceId && (id == 0 || entries[i].sent.id == id))
        return true;
    }
    return false;
  }

  std::unique_ptr<korvStandin::QtHostWindow> qt_;
  std::unique_ptr<StandinRunner> runner_;
  std::ostringstream out_, err_;
  std::uint16_t port_ = 0;
};

TEST_F(PluginEvents, APlatformFromDisReachesThePluginsThatFollowPlatforms)
{
  // lagwatch's window watches a track named VIPER11.
  char path[] = "/tmp/korv-lagwatchXXXXXX.tlml";
  const int fd = mkstemps(path, 5);
  ASSERT_GE(fd, 0);
  close(fd);
  std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TimeLateGui><WarnTime>60</WarnTime>"
                         "<LateTime>120</LateTime><Column><LightBox><Title>Air</Title><EntityList>"
                         "<Entity>VIPER11</Entity></EntityList></LightBox></Column></TimeLateGui>\n";
  start({"kestrix", "lagwatch", "kindtagger", "zonwarden", "proximap"}, {"kestrix:autoStart", "lagwatch:configfile", path},
        {{"Show Time Late Dialog", 0.0}});
  const auto watched = [] {
    for (const std::string& row : shownRows())
    {
      if (row.rfind("VIPER11\t", 0) == 0)
        return row;
    }
    return std::string();
  };
  ASSERT_TRUE(appTest::turnUntil(*runner_, [&] { return !watched().empty(); }));
  EXPECT_NE(watched().find("No Data"), std::string::npos) << watched();
  const std::size_t before = runner_->host().journal().size();

  receptionTest::Sender sender;
  unsigned long viper = 0;
  double secondsPastHour = 2.0;
  ASSERT_TRUE(appTest::turnUntil(*runner_, [&] {
    const disTest::Bytes pdu = liveTest::viper(secondsPastHour += 0.05);
    sender.send(pdu.data(), pdu.size(), port_);
    viper = scenario().findByName(korvStandin::EntityKind::Platform, "VIPER11");
    return viper != 0;
  })) << out_.str() << err_.str();

  // kestrix started a live scenario of its own for it.
  EXPECT_TRUE(scenario().initialized() && scenario().source().live);
  // lagwatch binds it to its track of that name: the window shows its time late.
  EXPECT_TRUE(
      appTest::turnUntil(*runner_, [&] { return requested("Time_Late_Plugin", PIData::PI_SERVICE_GET_HEADER, before, viper); }));
  EXPECT_TRUE(appTest::turnUntil(*runner_, [&] { return watched().find("No Data") == std::string::npos; })) << watched();
  // kindtagger (the scenario is live) tags it with its model name.
  EXPECT_TRUE(appTest::turnUntil(*runner_, [&] {
    for (const PIData::PICategoryDataPoint& p : scenario().entity(viper)->categoryData().points())
    {
      if (p.category == "Model Name")
        return true;
    }
    return false;
  }));
  std::remove(path);
  // zonwarden follows its points, from the view's next redraw on.
  EXPECT_TRUE(appTest::turnUntil(*runner_, [&] { return scenario().callbacks().hasPreAuthorize(viper); }));
  // proximap reads the platform list again for its reference and preset choices.
  EXPECT_TRUE(appTest::turnUntil(*runner_, [&] { return requested("SmartRangeTool", PIData::PI_SERVICE_OBJECT_LIST, before); }));
}
}
