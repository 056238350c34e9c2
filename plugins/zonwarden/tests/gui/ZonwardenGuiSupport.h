#ifndef KORV_PLUGINS_ZONWARDEN_TESTS_GUI_ZONWARDENGUISUPPORT_H
#define KORV_PLUGINS_ZONWARDEN_TESTS_GUI_ZONWARDENGUISUPPORT_H

// Test support of the alerts window's pages: the stand-in host with the test main's
// FOX application as its toolkit, an initialised scenario, the alert engine built
// by its facade, and a stage window for the pages.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "foxwidgets/tests/FoxTestHarness.h"
#include "framework/data/PIDataRecords.h"
#include "plugins/zonwarden/AlertsFacade.h"
#include "standin/host/testing/HostFixture.h"

namespace UTILS
{
class GeoFilter;
}

namespace zwGui
{
constexpr double DEG = 0.017453292519943295;

// The first child (depth first) of `root` of class T with that message id.
template <class T>
T* child(FX::FXWindow* root, FX::FXuint id)
{
  for (FX::FXWindow* w = root->getFirst(); w != nullptr; w = w->getNext())
  {
    if (auto* t = dynamic_cast<T*>(w))
    {
      if (t->getSelector() == id)
        return t;
    }
    if (T* found = child<T>(w, id))
      return found;
  }
  return nullptr;
}

class GuiTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the engine (after the test placed its platforms and zones).
  void start();
  GeoAlerts::AlertsFacade& facade() { return *facade_; }
  FX::FXComposite* parent() { return stage_->window(); }
  void show() { stage_->show(); }

  // A platform, with one point (degrees) at time 0 unless `placed` is false.
  unsigned long platform(const std::string& name, double latDeg, double lonDeg, bool placed = true);
  // Moves a platform; its pre-authorisation callbacks see the point.
  void move(unsigned long id, double latDeg, double lonDeg);
  // A keep-out (or keep-in) circle of 500 m added to the shared zone service.
  UTILS::GeoFilter* zone(const std::string& name, double latDeg, double lonDeg, bool keepIn = false);
  std::vector<std::string> rows(FX::FXIconList* list) const;
  std::vector<std::string> whitelists();

private:
  std::unique_ptr<foxtest::Stage> stage_;
  std::unique_ptr<GeoAlerts::AlertsFacade> facade_;
  double time_ = 0.001;
};
}

#endif
