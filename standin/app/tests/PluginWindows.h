#ifndef KORV_STANDIN_APP_TESTS_PLUGINWINDOWS_H
#define KORV_STANDIN_APP_TESTS_PLUGINWINDOWS_H

// Test support: real plug-ins run in process by the program's runner, with the host's
// windows on the test's X server as the program shows them (the main window, the
// plug-ins' host-drawn dialogs as FOX windows), driven through the widget driver as a
// person's clicks and keys reach them. HOME and KORVID_HOME are folders of the test's
// own.

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include <gtest/gtest.h>

#include "standin/app/FoxWidgetView.h"
#include "standin/app/HostMainWindow.h"
#include "standin/app/QtEventLoop.h"
#include "standin/app/StandinRunner.h"
#include "standin/app/tests/AppTest.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"

namespace appTest
{
class PluginWindows : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X display";
    char pattern[] = "/tmp/korv-plugin-windows-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home_ = pattern;
    for (const char* name : {"HOME", "KORVID_HOME"})
    {
      const char* was = std::getenv(name);
      saved_.push_back({name, was != nullptr ? std::string(was) : std::string(), was != nullptr});
      ::setenv(name, home_.c_str(), 1);
    }
    korvStandin::chooseQtPlatform(true, "");
    qt_ = std::make_unique<korvStandin::QtHostWindow>(false);
  }
  void TearDown() override
  {
    if (runner_)
    {
      runner_->shutDown();
      runner_->setTurnHook(nullptr);
      window_.reset();
      view().windows().close();
      runner_.reset();
    }
    qt_.reset();
    for (const Saved& s : saved_)
    {
      if (s.set)
        ::setenv(s.name, s.value.c_str(), 1);
      else
        ::unsetenv(s.name);
    }
    if (!home_.empty())
    {
      std::error_code ignored;
      std::filesystem::remove_all(home_, ignored);
    }
  }

  // Loads the plug-ins (by library stem) with the host's windows open, runs the
  // actions at once and turns until the windows are still.
  void start(const std::vector<std::string>& plugins, const std::vector<std::string>& actions = {})
  {
    korvStandin::RunOptions options;
    for (const std::string& p : plugins)
      options.plugins.push_back(pluginPath(p));
    for (const std::string& a : actions)
      options.actions.push_back({a, 0.0});
    runner_ = std::make_unique<korvStandin::StandinRunner>(options, out_, err_);
    runner_->host().setReportGaps(false);
    std::string error;
    ASSERT_TRUE(view().openHostWindows("", error)) << error;
    window_ = std::make_unique<korvStandin::HostMainWindow>(runner_->host());
    runner_->setTurnHook([this] { window_->update(); });
    ASSERT_TRUE(runner_->load()) << err_.str();
    settle();
  }
  // Turns the loop until FOX has nothing left to do.
  void settle()
  {
    for (int turn = 0; turn < 20; ++turn)
    {
      runner_->turn();
      app()->runWhileEvents();
    }
  }

  korvStandin::CommonViewFamily& view() { return *runner_->host().family<korvStandin::CommonViewFamily>(); }
  korvStandin::GuiFamily& gui() { return *runner_->host().family<korvStandin::GuiFamily>(); }
  korvStandin::WidgetDriver driver() { return korvStandin::WidgetDriver(gui().widgets()); }
  FX::FXApp* app() { return static_cast<FX::FXApp*>(view().windows().application()); }
  // The model's dialog of that title; null when there is not exactly one.
  void* dialog(const std::string& title) { return driver().find(nullptr, korvStandin::WidgetKind::DialogBox, title); }
  // The FOX window the host shows for a model widget.
  FX::FXWindow* fox(void* handle) { return static_cast<FX::FXWindow*>(window_->widgets().windowOf(handle)); }

  std::unique_ptr<korvStandin::QtHostWindow> qt_;
  std::unique_ptr<korvStandin::StandinRunner> runner_;
  std::unique_ptr<korvStandin::HostMainWindow> window_;
  std::ostringstream out_, err_;
  std::string home_;

private:
  struct Saved
  {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved_;
};
}

#endif
