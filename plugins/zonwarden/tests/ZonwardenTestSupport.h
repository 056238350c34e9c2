#ifndef KORV_PLUGINS_ZONWARDEN_TESTS_ZONWARDENTESTSUPPORT_H
#define KORV_PLUGINS_ZONWARDEN_TESTS_ZONWARDENTESTSUPPORT_H

// Test support of the alert engine: the stand-in host (its scenario, display
// settings, timeouts and shared zone service) bound to the framework of the test;
// observers that write what they hear as text; zone and platform makers.

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataRecords.h"
#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterClient.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/AlertManager.h"
#include "plugins/zonwarden/DataCollector.h"
#include "plugins/zonwarden/Effect.h"
#include "plugins/zonwarden/EffectRegistry.h"
#include "plugins/zonwarden/Monitor.h"
#include "plugins/zonwarden/Platform.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/geofilter/GeoFilterFamily.h"
#include "standin/host/testing/HostFixture.h"
#include "core/tests/ScopedEnv.h"

namespace zwTest
{
inline double rad(double degrees) { return degrees * 0.017453292519943295; }

// A fixed test folder of the source tree.
inline std::string testData(const std::string& name)
{
  const char* dir = std::getenv("KORV_ZONWARDEN_TESTDATA");
  return std::string(dir != nullptr ? dir : ".") + "/" + name;
}

// The whole content of a file; empty when it cannot be read.
inline std::string readFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const std::string& path, const std::string& text)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir
{
public:
  TempDir()
  {
    char pattern[] = "/tmp/zonwarden_test_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    path_ = made != nullptr ? made : "";
  }
  ~TempDir()
  {
    if (!path_.empty())
      std::system(("chmod -R u+rwx '" + path_ + "' && rm -rf '" + path_ + "'").c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

using korvTest::ScopedEnv;

inline std::string nameOf(const UTILS::GeoFilter* zone) { return zone != nullptr ? zone->getName() : "(null)"; }

// A circle zone (keep-out unless `keepIn`) of `radius` metres about (latDeg, lonDeg).
inline UTILS::GeoFilter* circle(const std::string& name, double latDeg, double lonDeg, double radius,
                                bool keepIn = false, unsigned int color = 0xFFFFFFFFu)
{
  auto* zone = new UTILS::GeoFilterCircleImpl(name);
  zone->setOrigin(rad(latDeg), rad(lonDeg), 0.0);
  zone->setRadius(radius);
  zone->setInsideRegion(keepIn);
  zone->setColor(color);
  return zone;
}

// A geodetic point at `time` (scenario seconds), degrees and metres.
inline PIData::PIPlatformPoint llaPoint(double latDeg, double lonDeg, double alt, double time)
{
  PIData::PIPlatformPoint point = GeoAlerts::invalidPoint(GeoAlerts::llaFrame());
  point.position = PIData::PIPoint{rad(latDeg), rad(lonDeg), alt};
  point.time = time;
  return point;
}

// What a data collector's observer hears, one line per notification: "added A#1",
// "removed A#1", "flushed A#1", "moved A#1", "predelete", "deleted". The number
// tells platform objects apart (a new object of the same name gets a new one).
class CollectorLog : public GeoAlerts::DataCollector::DataPointObserver
{
public:
  void platformAdded(const GeoAlerts::Platform& p) override
  {
    serial_[&p] = ++next_;
    lines.push_back("added " + label(p));
  }
  void platformRemoved(const GeoAlerts::Platform& p) override { lines.push_back("removed " + label(p)); }
  void platformFlushed(const GeoAlerts::Platform& p) override { lines.push_back("flushed " + label(p)); }
  void positionUpdated(const GeoAlerts::Platform& p) override
  {
    lines.push_back("moved " + label(p));
    points.push_back(p.lastPoint());
  }
  void scenarioPredelete() override { lines.push_back("predelete"); }
  void scenarioDeleted() override { lines.push_back("deleted"); }

  std::string label(const GeoAlerts::Platform& p) const
  {
    auto it = serial_.find(&p);
    return p.name() + "#" + (it != serial_.end() ? std::to_string(it->second) : "?");
  }

  std::vector<std::string> lines;
  std::vector<PIData::PIPlatformPoint> points;

private:
  std::map<const GeoAlerts::Platform*, int> serial_;
  int next_ = 0;
};

// What a zone-alert observer hears: "hot Z", "added Z Alarm Sound", "removed Z Alarm
// Sound", "pointer A->B", "updated Z", "cold Z" (names read when the call arrives).
class AlertLog : public GeoAlerts::AlertManager::ZoneAlertObserver
{
public:
  void zoneEffectAdded(const UTILS::GeoFilter* z, std::shared_ptr<GeoAlerts::Effect> e) override
  {
    lines.push_back("added " + nameOf(z) + " " + e->description());
  }
  void zoneEffectRemoved(const UTILS::GeoFilter* z, std::shared_ptr<GeoAlerts::Effect> e) override
  {
    lines.push_back("removed " + nameOf(z) + " " + e->description());
  }
  void zonePointerChanged(const UTILS::GeoFilter* o, const UTILS::GeoFilter* n) override
  {
    lines.push_back("pointer " + nameOf(o) + "->" + nameOf(n));
  }
  void zoneWentHot(const UTILS::GeoFilter* z) override { lines.push_back("hot " + nameOf(z)); }
  void hotZoneUpdated(const UTILS::GeoFilter* z) override { lines.push_back("updated " + nameOf(z)); }
  void zoneWentCold(const UTILS::GeoFilter* z) override { lines.push_back("cold " + nameOf(z)); }

  std::vector<std::string> lines;
};

// An effect that writes its calls: "start P Z", "end P Z".
class RecordingEffect : public GeoAlerts::Effect
{
public:
  explicit RecordingEffect(std::string name, std::vector<std::string>* lines) : name_(std::move(name)), lines_(lines) {}
  std::string description() const override { return name_; }
  void start(const GeoAlerts::Platform& p, const UTILS::GeoFilter* z) override
  {
    lines_->push_back(name_ + " start " + p.name() + " " + nameOf(z));
  }
  void end(const GeoAlerts::Platform& p, const UTILS::GeoFilter* z) override
  {
    lines_->push_back(name_ + " end " + p.name() + " " + nameOf(z));
  }

private:
  std::string name_;
  std::vector<std::string>* lines_;
};

// A platform that is not backed by the host.
class FakePlatform : public GeoAlerts::Platform
{
public:
  FakePlatform(unsigned long id, std::string name)
      : id_(id), name_(std::move(name)), point_(GeoAlerts::invalidPoint(GeoAlerts::llaFrame()))
  {
  }
  std::string name() const override { return name_; }
  unsigned long id() const override { return id_; }
  PIData::PIPlatformPoint lastPoint() const override { return point_; }
  void setLastPoint(const PIData::PIPlatformPoint& p) override { point_ = p; }
  void registerDataCallback(DataCallback, void*) override {}

private:
  unsigned long id_;
  std::string name_;
  PIData::PIPlatformPoint point_;
};

// The alert engine as the plug-in wires it: built in the same order, the scenario's
// platforms taken in, torn down in the same order.
struct Engine
{
  Engine()
      : zones(new PluginUtils::GeoFilterManagerService()), enableState(new GeoFilterEnableState()),
        whitelist(new GeoAlerts::WhitelistGroup(*zones, *enableState)), effects(new GeoAlerts::EffectRegistry()),
        alerts(new GeoAlerts::AlertManager(*zones, *enableState)), factory(new GeoAlerts::PIPlatformFactory()),
        collector(new GeoAlerts::LiveModeDataCollector(*factory)), monitor(new GeoAlerts::Monitor())
  {
    collector->addScenarioPlatforms();
    whitelist->setDataCollector(collector.get());
    monitor->setAlertManager(alerts.get());
    monitor->setDataCollector(collector.get());
    monitor->setWhitelist(whitelist.get());
    monitor->setGeoFilterEnableState(enableState.get());
  }
  ~Engine()
  {
    monitor.reset();
    effects.reset();
    alerts.reset();
    whitelist.reset();
    collector.reset();
    zones.reset();
    factory.reset();
    enableState.reset();
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The platform of that name, null when the collector does not know it.
  GeoAlerts::Platform* platform(const std::string& name) const
  {
    for (GeoAlerts::Platform* p : collector->platforms())
    {
      if (p->name() == name)
        return p;
    }
    return nullptr;
  }

  std::unique_ptr<PluginUtils::GeoFilterManagerService> zones;
  std::unique_ptr<GeoFilterEnableState> enableState;
  std::unique_ptr<GeoAlerts::WhitelistGroup> whitelist;
  std::unique_ptr<GeoAlerts::EffectRegistry> effects;
  std::unique_ptr<GeoAlerts::AlertManager> alerts;
  std::unique_ptr<GeoAlerts::PIPlatformFactory> factory;
  std::unique_ptr<GeoAlerts::LiveModeDataCollector> collector;
  std::unique_ptr<GeoAlerts::Monitor> monitor;
};

// What the monitor's alert observers hear: "started Alpha Harbor Platform Moved",
// "ended ...", "zone Alpha Harbor->Harbor".
class ViolationLog : public GeoAlerts::Monitor::AlertObserver
{
public:
  explicit ViolationLog(std::vector<std::string>* lines) : lines_(lines) {}
  void alertStarted(const GeoAlerts::Platform& p, const UTILS::GeoFilter& z,
                    GeoAlerts::Monitor::ChangeIndicator why) override
  {
    lines_->push_back("started " + p.name() + " " + z.getName() + " " + GeoAlerts::Monitor::indicatorToText(why));
  }
  void alertEnded(const GeoAlerts::Platform& p, const UTILS::GeoFilter& z,
                  GeoAlerts::Monitor::ChangeIndicator why) override
  {
    lines_->push_back("ended " + p.name() + " " + z.getName() + " " + GeoAlerts::Monitor::indicatorToText(why));
  }
  void alertZoneChanged(const GeoAlerts::Platform& p, const UTILS::GeoFilter& o, const UTILS::GeoFilter& n) override
  {
    lines_->push_back("zone " + p.name() + " " + o.getName() + "->" + n.getName());
  }

private:
  std::vector<std::string>* lines_;
};

// The stand-in host with an initialised scenario and its zone service.
class EngineTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    scenario().initialize(korvStandin::ScenarioSource{});
  }

  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  korvStandin::GeoFilterFamily& zoneFamily() { return *host().family<korvStandin::GeoFilterFamily>(); }
  korvStandin::GeoFilterService& zoneService() { return zoneFamily().service(); }
  korvStandin::TimeoutSchedule& timeouts() { return host().family<korvStandin::CommonCoreFamily>()->timeouts(); }
  korvStandin::OverlayTexts& overlayTexts() { return host().family<korvStandin::CommonViewFamily>()->overlayTexts(); }
  korvStandin::EntityDisplays& displays() { return host().family<korvStandin::DisplayFamily>()->entities(); }

  void mode(korvStandin::ClockMode m) { scenario().clock().setMode(m, korvStandin::ScenarioClock::kNoStartTime); }
  // Advances the host's clock and fires the timeouts that fall due.
  void advance(double seconds)
  {
    clock().advance(seconds);
    host().family<korvStandin::CommonCoreFamily>()->runDueTimeouts();
  }

  // A platform of the scenario, without points.
  unsigned long platform(const std::string& name)
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    return scenario().create(0, korvStandin::PlatformData{header, {}});
  }
  // Offers a point to the platform (its pre-authorisation callbacks see it).
  korvStandin::PointResult point(unsigned long id, const PIData::PIPlatformPoint& p)
  {
    return scenario().addPlatformPoint(id, p);
  }
  // A zone added to the shared service; the service owns it.
  UTILS::GeoFilter* addZone(UTILS::GeoFilter* zone)
  {
    EXPECT_EQ(zoneService().addFilter(zone), 0) << zone->getName();
    return zone;
  }
};
}

#endif
