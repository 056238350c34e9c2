#ifndef KORV_REMOTEAPILIBRARY_PICOMMONPROCESSOR_H
#define KORV_REMOTEAPILIBRARY_PICOMMONPROCESSOR_H

#include "RemoteApiLibrary/MessageProcessorInterface.h"

namespace RemoteApiLibrary {

// The common-API package processor (host actions, range values, notifications, hot
// keys, overlay texts, viewports, preference files, toasts and recording): takes
// only commands whose `piCommon` part is set and offers them to its command classes
// in order (the rows of common/CommonCommands.h).
class PICommonProcessor : public CompositeProcessor {
public:
  PICommonProcessor();
  ~PICommonProcessor() override;
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override;
};

}  // namespace RemoteApiLibrary

#endif
