#ifndef KORV_REMOTEAPILIBRARY_PIDATAPROCESSOR_H
#define KORV_REMOTEAPILIBRARY_PIDATAPROCESSOR_H

#include <vector>

#include "RemoteApiLibrary/MessageProcessorInterface.h"

namespace RemoteApiLibrary {

class CommandTable;

// The data-store package processor (scenario, platforms, beams, gates, lines of
// bearing, lasers, projectors, data tables and custom renderings): takes only
// commands whose `piData` part is set and offers them to its sub-processors in
// order (data/DataCommands.h), each the processor of one command table.
class PIDataProcessor : public CompositeProcessor {
public:
  PIDataProcessor();
  ~PIDataProcessor() override;
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override;

  // Bit i: the `piData` part that dataStoreTables()[i] serves is present in the
  // command. Only those tables are offered the command: finding the part costs
  // one test of the command's presence bits, not a call per table.
  static unsigned int presentParts(const RemoteApi::Command& command);

private:
  std::vector<const CommandTable*> tables_;  // of the sub-processors, in their order
};

}  // namespace RemoteApiLibrary

#endif
