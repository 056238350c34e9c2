#ifndef KORV_PLUGINS_PAIRMETER_TESTS_PAIRMETERTESTSUPPORT_H
#define KORV_PLUGINS_PAIRMETER_TESTS_PAIRMETERTESTSUPPORT_H

// Test support of the range data tool: the stand-in host bound to the framework
// linked into the test, with the test main's FOX application as the host's toolkit,
// an initialised scenario, helpers that make entities, and widget helpers.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "foxwidgets/tests/FoxTestHarness.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace pairmeterTest
{
constexpr double DEG = 0.017453292519943295;  // radians per degree

// A CSV fixture of the test data folder: its rows ("#" lines and the header
// skipped), each split at commas.
std::vector<std::vector<std::string>> readCsv(const std::string& name);

class PairmeterTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override;
  void TearDown() override;

  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }

  // A platform with one point at time 0 (degrees, metres above the ellipsoid,
  // east-north-up m/s, yaw in degrees).
  std::uint64_t platform(const std::string& name, double latDeg, double lonDeg, double alt = 0.0, double east = 0.0,
                         double north = 0.0, double yawDeg = 0.0);
  std::uint64_t beam(std::uint64_t host, const std::string& name);
  std::uint64_t gate(std::uint64_t beam, const std::string& name);
  std::uint64_t laser(std::uint64_t host, const std::string& name);
  std::uint64_t lob(std::uint64_t host, const std::string& name);
  void category(std::uint64_t id, const std::string& name, const std::string& value);

  // The items of a list, as texts.
  static std::vector<std::string> items(FX::FXList* list);
  static std::vector<std::string> rows(FX::FXIconList* list);
  // One row split at its tabs.
  static std::vector<std::string> cells(const std::string& row);
  // The first widget below `window` whose label or text is `text`.
  static FX::FXWindow* findLabelled(FX::FXWindow* window, const std::string& text);
  // Sends `widget` an update as FOX's idle pass does.
  static void update(FX::FXWindow* widget) { widget->handle(widget, FXSEL(FX::SEL_UPDATE, 0), nullptr); }
};
}

#endif
