#ifndef KORV_STANDIN_HOST_DATA_SCENARIOLOAD_H
#define KORV_STANDIN_HOST_DATA_SCENARIOLOAD_H

// Scenario files of the stand-in host: the JSON that the program writes with
// --scenario-json (dumpScenarioJson), read back. What is read: the reference year,
// description, classification and its colour, origin, wind and tangent plane; the
// clock's begin, end and time; platforms and beams (beams on their platforms) with
// their headers and data points and their category data; the generic data of the
// entities and of the scenario. Everything else of a dump is left out.

#include <cstddef>
#include <functional>
#include <string>

namespace korvStandin
{
class Scenario;

// Largest scenario file the host reads.
constexpr std::size_t kMaxScenarioFileBytes = 256u * 1024u * 1024u;

// Replaces what `scenario` holds by the dump in `text`, started from `fileName`:
// afterwards the scenario is initialised, its file name is `fileName`. False, with
// the reason in `error` and the scenario unchanged, when the text is no such dump
// (not JSON, a part missing or of the wrong type, a value out of its range, a beam on
// an entity that is not one of the dump's platforms). `beforeReplace`, when given, runs
// once the text was read and just before the scenario is replaced.
bool loadScenarioJson(Scenario& scenario, const std::string& text, const std::string& fileName, std::string& error,
                      const std::function<void()>& beforeReplace = nullptr);
}

#endif
