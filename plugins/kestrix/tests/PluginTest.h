#ifndef KORV_KESTRIX_TESTS_PLUGINTEST_H
#define KORV_KESTRIX_TESTS_PLUGINTEST_H

// Test support for the DIS plug-in class in the stand-in host, in process: the entry
// object made and closed as the binding layer does, its host timeouts fired on the
// virtual clock, datagrams sent to its port on the loop-back interface, and its dialog
// reached through the widget driver. The system clock is fixed (the engine reads it).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/common/PICommonCoreServices.h"
#include "plugins/kestrix/DISLoader.h"
#include "plugins/kestrix/DISPluginEngine.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/tests/EngineTest.h"
#include "plugins/kestrix/tests/KestrixTest.h"
#include "plugins/kestrix/tests/LiveTest.h"
#include "plugins/kestrix/tests/ReceptionTest.h"
#include "standin/host/CommandLine.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/host/testing/HostFixture.h"

namespace kestrixTest
{
using korvStandin::WidgetKind;

constexpr const char* kDialogTitle = "DIS Plug-in";

class PluginFixture : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    driver_ = std::make_unique<korvStandin::WidgetDriver>(gui().widgets());
    port_ = receptionTest::freePort();
    registry(host()).setValue("DIS_Port", std::to_string(port_));
  }

  void TearDown() override
  {
    stop();
    HostFixture::TearDown();
  }

  // Makes the entry object and starts it with these options ("" for a switch).
  int start(const std::map<std::string, std::string>& options = {})
  {
    loader_ = new DISPlugin::DISLoader;
    loader_->ConfigureCommandLine(commandLine_);
    return loader_->StartUp(korvStandin::ParsedArguments(options));
  }

  // The close message: Close, then the entry object goes.
  void stop()
  {
    if (loader_ == nullptr)
      return;
    loader_->Close();
    delete loader_;
    loader_ = nullptr;
  }

  DISPlugin::DISPrefs& prefs() { return *loader_->prefs(); }
  DISPlugin::DISPluginEngine* engine() { return loader_->prefs() ? loader_->prefs()->engine : nullptr; }

  // Intervals (ms) of the timeouts the plug-in asked for, in order.
  std::vector<int> timeoutCreations()
  {
    std::vector<int> intervals;
    for (const auto& entry : host().journal().withId(PICommon::SERVICE_TIMEOUTS))
      if (entry.sent.ints.size() >= 2 && entry.sent.ints[0] == 0)
        intervals.push_back(entry.sent.ints[1]);
    return intervals;
  }
  std::size_t pendingTimeouts() { return core().timeouts().pendingCount(); }

  // The pending timeout fires: the virtual clock moves on by its interval.
  void tick()
  {
    ASSERT_EQ(1u, pendingTimeouts());
    const std::vector<int> intervals = timeoutCreations();
    clock().advance(intervals.back() / 1000.0);
    ASSERT_EQ(1u, core().runDueTimeouts());
  }

  // Sends the datagrams, waits until the engine's reception side decoded them, ticks.
  void sendAndTick(const std::vector<disTest::Bytes>& datagrams)
  {
    ASSERT_NE(nullptr, engine());
    const std::uint64_t before = engine()->parser().counts().records;
    for (const disTest::Bytes& d : datagrams)
      ASSERT_TRUE(sender_.send(d, port_));
    ASSERT_TRUE(liveTest::waitFor([&] { return engine()->parser().counts().records >= before + datagrams.size(); }));
    tick();
  }

  std::vector<std::pair<std::string, std::string>> messageBoxes()
  {
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const auto& box : view().feedback().messageBoxes())
      boxes.emplace_back(box.title, box.message);
    return boxes;
  }

  korvStandin::GuiFamily& gui() { return *host().family<korvStandin::GuiFamily>(); }
  korvStandin::CommonViewFamily& view() { return *host().family<korvStandin::CommonViewFamily>(); }
  korvStandin::CommonCoreFamily& core() { return *host().family<korvStandin::CommonCoreFamily>(); }
  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  unsigned long platformNamed(const std::string& name)
  {
    return scenario().findByName(korvStandin::EntityKind::Platform, name);
  }

  void* dialog() { return driver_->find(nullptr, WidgetKind::DialogBox, kDialogTitle); }
  const korvStandin::Widget& widget(void* handle) { return *driver_->widget(handle); }

  // 10:00:02 UTC on 5 April 2024.
  FixedClock systemClock_{1712311202.0};
  std::unique_ptr<korvStandin::WidgetDriver> driver_;
  korvStandin::CommandLineRegistry commandLine_;
  receptionTest::Sender sender_;
  std::uint16_t port_ = 0;
  DISPlugin::DISLoader* loader_ = nullptr;
};
}

#endif
