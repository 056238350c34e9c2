#ifndef KORV_STANDIN_HOST_DATA_SCENARIOREPORT_H
#define KORV_STANDIN_HOST_DATA_SCENARIOREPORT_H

// What the stand-in tells about its scenario: a short summary for the console and
// a JSON dump that end-to-end tests read to see what plug-ins created.

#include <string>
#include <vector>

namespace korvStandin
{
class Host;
class Scenario;

// The whole scenario as JSON text: properties, clock, entities (kinds, names,
// links, headers, points) and generic data. Texts that are not UTF-8 are written
// with replacement characters.
std::string dumpScenarioJson(const Scenario& scenario);
// A few lines: state and source, entity counts per kind, the clock.
std::vector<std::string> summarizeScenario(const Scenario& scenario);
// Says the summary on `host`'s console and, when `jsonPath` is not empty, writes
// the dump there. False, with `error` set, when the host has no data services or
// the file cannot be written.
bool reportScenario(Host& host, const std::string& jsonPath, std::string& error);
}

#endif
