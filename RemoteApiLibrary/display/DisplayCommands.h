#ifndef KORV_REMOTEAPILIBRARY_DISPLAY_DISPLAYCOMMANDS_H
#define KORV_REMOTEAPILIBRARY_DISPLAY_DISPLAYCOMMANDS_H

// The command tables of the display-host tree (PIKorvidProcessor). A table serves
// the rows of one sub-processor (or of one part of the miscellaneous commands);
// the tree, its order and its host checks are in PIKorvidProcessor.cpp.

namespace RemoteApiLibrary {

class CommandTable;

const CommandTable& prefRuleCommands();       // PIKorvidPrefRules: the `prefRules` part
const CommandTable& textureCommands();        // PIKorvidTexture: the `texture` part
const CommandTable& drawCommands();           // PIKorvidDraw: the `draw` part
const CommandTable& fileCommands();           // PIKorvidFile: the `file` part
const CommandTable& hostQuestionCommands();   // RunningInKorvid, RunningInKorvid10
const CommandTable& miscellaneousCommands();  // Miscellaneous: fields of the display Command itself
const CommandTable& hudWindowCommands();      // Miscellaneous: the `hudWindow` part
const CommandTable& rfPropCommands();         // PIKorvidRfProp: the `rfprop` part
const CommandTable& rangeCalculationCommands();  // PIKorvidRangeCalculations: the `rangeCalculations` part
const CommandTable& terrainCommands();        // PIKorvidTerrain: the `terrain` part
const CommandTable& antennaCommands();        // PIKorvidAntenna: the `antenna` part
const CommandTable& viewCommands();           // PIKorvidView: the `view` part
const CommandTable& bookmarkCommands();       // PIKorvidBookmark: the `bookmark` part
const CommandTable& landmarkCommands();       // PIKorvidLandmark: the `landmark` part

}  // namespace RemoteApiLibrary

#endif
