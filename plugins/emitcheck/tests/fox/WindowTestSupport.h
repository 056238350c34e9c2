#ifndef KORV_PLUGINS_EMITCHECK_TESTS_FOX_WINDOWTESTSUPPORT_H
#define KORV_PLUGINS_EMITCHECK_TESTS_FOX_WINDOWTESTSUPPORT_H

// Test support of the validation window: a stand-in host with its FOX application
// and main window open, the framework bound to it, the run of the engine tests.

#include <string>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "foxwidgets/tests/FoxTestHarness.h"
#include "framework/common/PIHostWindows.h"
#include "plugins/emitcheck/MainWindow.h"
#include "plugins/emitcheck/tests/EngineScenario.h"
#include "standin/host/common_view/CommonViewFamily.h"

namespace emitcheckTest
{
class WindowTest : public ReportTest
{
protected:
  void SetUp() override
  {
    ReportTest::SetUp();
    std::string error;
    ASSERT_TRUE(host().family<korvStandin::CommonViewFamily>()->openHostWindows("", error)) << error;
    foxtest::pump();
  }
  void TearDown() override
  {
    foxtest::pump();
    host().family<korvStandin::CommonViewFamily>()->windows().close();
    ReportTest::TearDown();
  }

  FX::FXApp* app() { return foxtest::app(); }
  FX::FXWindow* hostMainWindow() { return static_cast<FX::FXWindow*>(PICommon::getMainWindow()); }
};

inline std::string text(const FX::FXString& s) { return std::string(s.text(), static_cast<std::size_t>(s.length())); }
}

#endif
