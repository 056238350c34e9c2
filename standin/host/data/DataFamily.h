#ifndef KORV_STANDIN_HOST_DATA_DATAFAMILY_H
#define KORV_STANDIN_HOST_DATA_DATAFAMILY_H

// The data services of the stand-in host: scenario properties, the clock and time
// conversion, entity creation, lookup, lists and removal, data points, headers
// and history, category and generic data with their callbacks, attributes and
// display settings. The family decodes the plug-ins' records and acts on its
// Scenario model; answers go where the wrappers read them. A request it cannot
// use (wrong record, missing inputs, values out of range, unknown entities)
// changes nothing, answers a failure where the service has a status (else leaves
// the answer slot as the plug-in preset it), and is reported on the host's console.

#include <memory>
#include <string>
#include <vector>

#include "standin/host/Host.h"
#include "standin/host/data/Scenario.h"

namespace PIData
{
class PI_DATA_STRUCT;
}

namespace korvStandin
{
class DataFamily : public ServiceFamily
{
public:
  const char* name() const override { return "data"; }
  void install(Host& host) override;

  Scenario& scenario() { return *scenario_; }
  const Scenario& scenario() const { return *scenario_; }

  // Replaces the scenario by the scenario file at `path` (ScenarioLoad.h), as a host
  // opens a file: the plug-ins hear that the scenario there goes (event 3, when there
  // is one), then that a new one exists (event 2), and that live mode ended when it
  // had started. False, with the reason in `error` and nothing changed or sent, when
  // the file cannot be read or is no scenario file.
  bool openScenarioFile(const std::string& path, std::string& error);

  // Where the scenario's reference year came from: the host's default (nothing set
  // one since the scenario began), the plug-in that set it last, or the scenario
  // file it was read from.
  struct ReferenceYearOrigin
  {
    enum class Kind
    {
      Default,
      Plugin,
      File
    };
    Kind kind = Kind::Default;
    void* plugin = nullptr;  // Plugin: its handle
    std::string file;        // File: its path
  };
  const ReferenceYearOrigin& referenceYearOrigin() const { return yearOrigin_; }

  // Tests: refuse the next platform creation (248, object type 1), which then
  // answers id 0.
  void refuseNextPlatform() { refuseNextPlatform_ = true; }

private:
  void serveScenario_(Host& host);
  void serveClock_(Host& host);
  void serveEntities_(Host& host);
  // Data points, headers, history, laser, line-of-bearing and projector data (DataPointServices.cpp).
  void servePoints_(Host& host);
  // Category data, generic data reads and the data callbacks (CategoryServices.cpp).
  void serveCategories_(Host& host);
  // Generic-data reads on service 256; true when the host failed.
  bool readGenericData_(PIData::PI_DATA_STRUCT& r);
  // Attributes and display settings (AttributeServices.cpp).
  void serveAttributes_(Host& host);
  void refuse_(const char* what, const std::string& reason);
  // Tells the plug-ins of a new entity (the event of its kind, when it has one).
  void entityAdded_(EntityKind kind, EntityId id);
  // Tells the plug-ins that live mode started or ended, when it did since last asked.
  void noteLive_();
  // A new scenario replaces the current one: the plug-ins hear that the old one goes.
  void scenarioGoing_();

  Host* host_ = nullptr;
  std::unique_ptr<Scenario> scenario_;
  bool refuseNextPlatform_ = false;
  bool live_ = false;  // what the plug-ins were last told
  ReferenceYearOrigin yearOrigin_;
};

// The scenario of `host`'s data family; null when the family is not installed.
const Scenario* scenarioOf(const Host& host);
}

#endif
