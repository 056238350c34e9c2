#ifndef KORV_STANDIN_HOST_DATA_SCENARIOREPORT_H
#define KORV_STANDIN_HOST_DATA_SCENARIOREPORT_H

// What the stand-in tells about its scenario: a short summary for the console and
// a JSON dump that end-to-end tests read to see what plug-ins created.

#include <functional>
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
// A few lines for a person: state and source, the reference year (with
// `yearOrigin`, where it came from, when given), entity counts per kind, the clock
// with its times as UTC dates and times (the dump keeps the seconds).
std::vector<std::string> summarizeScenario(const Scenario& scenario, const std::string& yearOrigin = std::string());
// Where the reference year of `host`'s scenario came from, as the summary says it
// ("set by kestrix", "from the scenario file x.json", "the host's default: ...");
// `pluginName` names a plug-in by its handle (null or an empty answer: "a plug-in").
std::string referenceYearOriginText(const Host& host, const std::function<std::string(void*)>& pluginName);
// Says the summary on `host`'s console and, when `jsonPath` is not empty, writes
// the dump there (whole or not at all: a file beside it, then renamed). False, with
// `error` set, when the host has no data services or the file cannot be written.
bool reportScenario(Host& host, const std::string& jsonPath, std::string& error,
                    const std::function<std::string(void*)>& pluginName = nullptr);
}

#endif
