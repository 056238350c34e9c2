#ifndef KORV_STANDIN_HOST_DATA_SCENARIOLOAD_H
#define KORV_STANDIN_HOST_DATA_SCENARIOLOAD_H

// Scenario files of the stand-in host: the JSON that the program writes with
// --scenario-json (dumpScenarioJson), read back. What is read is the scenario itself:
// its properties (reference year, description, classification and its colour,
// origin, wind, tangent plane, the data files loaded into it), the clock (begin,
// end, time, step, time of last ownership, the user-control flag and the time
// format), every entity of every kind with its header, data points, alias, offset,
// attributes, category data and the series of its kind, the data tables and the
// generic data of the entities and of the scenario. What the dump tells of the run
// rather than of the scenario is left out: the callbacks the plug-ins registered,
// open table iterators, the display state.
//
// A file read is a recording, not a live feed: the scenario is initialised from the
// file (not live), and the clock stands still in step mode at the file's time.
// Entities get new ids in the file's order (ids are never given out twice); the
// links between them (hosts, beam targets, target attributes, table and generic-data
// holders) follow them. Writing the scenario read gives the file again, up to those
// ids and the file name.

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
// (not JSON, a part missing or of the wrong type, a value out of its range, an
// entity hanging on one that is not before it in the file or cannot carry it, data
// held by an entity the file does not have, a table the host would refuse).
// `beforeReplace`, when given, runs once the text was read and just before the
// scenario is replaced.
bool loadScenarioJson(Scenario& scenario, const std::string& text, const std::string& fileName, std::string& error,
                      const std::function<void()>& beforeReplace = nullptr);

// Reads the file at `path` (at most kMaxScenarioFileBytes) and loads it as above.
// False, with the reason in `error` (naming the file) and the scenario unchanged,
// when it cannot be read or is no scenario file.
bool loadScenarioFile(Scenario& scenario, const std::string& path, std::string& error,
                      const std::function<void()>& beforeReplace = nullptr);
}

#endif
