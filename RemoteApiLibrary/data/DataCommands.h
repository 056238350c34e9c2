#ifndef KORV_REMOTEAPILIBRARY_DATA_DATACOMMANDS_H
#define KORV_REMOTEAPILIBRARY_DATA_DATACOMMANDS_H

// The command tables of the data-store tree: one per sub-processor of
// PIDataProcessor, in the tree's order (platforms, beams, gates, lines of
// bearing, lasers, data tables, projectors, the scenario, custom renderings).

#include <vector>

namespace RemoteApiLibrary {

class CommandTable;

const CommandTable& platformCommands();         // PIDataPlatformProcessor
const CommandTable& beamCommands();             // PIDataBeamProcessor
const CommandTable& gateCommands();             // PIDataGateProcessor
const CommandTable& lobCommands();              // PIDataLobProcessor
const CommandTable& laserCommands();            // PIDataLaserProcessor
const CommandTable& tableCommands();            // PIDataTableProcessor
const CommandTable& projectorCommands();        // PIDataProjectorProcessor
const CommandTable& scenarioCommands();         // PIDataScenarioProcessor
const CommandTable& customRenderingCommands();  // PIDataCustomRenderingProcessor

// Every table of the tree, in the order PIDataProcessor offers a command to them.
const std::vector<const CommandTable*>& dataStoreTables();

}  // namespace RemoteApiLibrary

#endif
