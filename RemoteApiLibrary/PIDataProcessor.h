#ifndef KORV_REMOTEAPILIBRARY_PIDATAPROCESSOR_H
#define KORV_REMOTEAPILIBRARY_PIDATAPROCESSOR_H

#include "RemoteApiLibrary/MessageProcessorInterface.h"

namespace RemoteApiLibrary {

// The data-store package processor (scenario, platforms, beams, gates, lines of
// bearing, lasers, projectors, data tables and custom renderings): takes only
// commands whose `piData` part is set and offers them to its sub-processors in
// order (data/DataCommands.h), each the processor of one command table.
class PIDataProcessor : public CompositeProcessor {
public:
  PIDataProcessor();
  ~PIDataProcessor() override;
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override;
};

}  // namespace RemoteApiLibrary

#endif
