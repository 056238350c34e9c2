#ifndef KORV_REMOTEAPILIBRARY_PIKORVIDPROCESSOR_H
#define KORV_REMOTEAPILIBRARY_PIKORVIDPROCESSOR_H

#include "RemoteApiLibrary/MessageProcessorInterface.h"

namespace RemoteApiLibrary {

// The display-host package processor (views, drawing and GOG overlays, files,
// terrain, textures, antennas, RF propagation, range calculations and preference
// rules): takes only commands whose `piKorvid` part is set and offers them to its
// fourteen children in order: one sub-processor per part (each checking the
// application before its commands), the two host questions, and the miscellaneous
// commands, which serve only the version-10 line and answer every other
// application themselves (display/DisplayCommands.h holds the tables).
class PIKorvidProcessor : public CompositeProcessor {
public:
  PIKorvidProcessor();
  ~PIKorvidProcessor() override;
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override;
};

}  // namespace RemoteApiLibrary

#endif
