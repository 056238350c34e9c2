#ifndef KORV_REMOTEAPILIBRARY_PITAVLIXPROCESSOR_H
#define KORV_REMOTEAPILIBRARY_PITAVLIXPROCESSOR_H

#include "RemoteApiLibrary/MessageProcessorInterface.h"

namespace RemoteApiLibrary {

// The plotting-host package processor (data objects, columns, arrays, plots, plot
// pairs, graphics and time-series events): takes only commands whose `piTavlix`
// part is set and offers them to its command classes in order; the classes are
// added by the constructor as they are built.
class PITavlixProcessor : public CompositeProcessor {
public:
  PITavlixProcessor();
  ~PITavlixProcessor() override;
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override;
};

}  // namespace RemoteApiLibrary

#endif
