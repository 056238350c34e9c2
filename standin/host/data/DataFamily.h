#ifndef KORV_STANDIN_HOST_DATA_DATAFAMILY_H
#define KORV_STANDIN_HOST_DATA_DATAFAMILY_H

// The data services of the stand-in host: scenario properties, the clock and time
// conversion, entity creation, lookup, lists and removal. The family decodes the
// plug-ins' records and acts on its Scenario model; answers go where the wrappers
// read them. A request it cannot use (wrong record, missing inputs, values out of
// range, unknown entities) changes nothing, leaves the answer slot as the plug-in
// preset it, and is reported on the host's console.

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
// An entity request as it arrived, before the service ran (kept while the host's
// journal is on; the journal itself holds only the record's address).
struct EntityRequestSnapshot
{
  int serviceId = 0;
  unsigned long id = 0;
  unsigned long secondId = 0;
  std::string name;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  void* firstPointer = nullptr;
  void* secondPointer = nullptr;
  int status = 0;
  unsigned int color = 0;
  double time = 0.0;
  int objectType = 0;
  std::vector<int> options;
};

class DataFamily : public ServiceFamily
{
public:
  const char* name() const override { return "data"; }
  void install(Host& host) override;

  Scenario& scenario() { return *scenario_; }
  const Scenario& scenario() const { return *scenario_; }
  const std::vector<EntityRequestSnapshot>& entityRequests() const { return entityRequests_; }

private:
  void serveScenario_(Host& host);
  void serveClock_(Host& host);
  void serveEntities_(Host& host);
  // The request's PI_DATA_STRUCT (logged), or null (reported) when it is not one.
  PIData::PI_DATA_STRUCT* entityRecord_(ServiceRequest& request, const char* what);
  void refuse_(const char* what, const std::string& reason);

  Host* host_ = nullptr;
  std::unique_ptr<Scenario> scenario_;
  std::vector<EntityRequestSnapshot> entityRequests_;
};

// The scenario of `host`'s data family; null when the family is not installed.
const Scenario* scenarioOf(const Host& host);
}

#endif
