#ifndef KORV_REMOTEAPILIBRARY_PIKORVIDPROCESSOR_H
#define KORV_REMOTEAPILIBRARY_PIKORVIDPROCESSOR_H

#include "RemoteApiLibrary/MessageProcessorInterface.h"

namespace RemoteApiLibrary {

// The display-host package processor (views, drawing and GOG overlays, files,
// terrain, textures, antennas, RF propagation, range calculations and preference
// rules): takes only commands whose `piKorvid` part is set and offers them to its
// command classes in order; the classes are added by the constructor as they are
// built.
class PIKorvidProcessor : public CompositeProcessor {
public:
  PIKorvidProcessor();
  ~PIKorvidProcessor() override;
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override;
};

}  // namespace RemoteApiLibrary

#endif
