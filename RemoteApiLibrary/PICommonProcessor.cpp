/*
 * Gates the common command table behind the piCommon part: a command without it is answered 1
 * before any child sees it, otherwise the inherited walk over the single child decides.
 */
#include "RemoteApiLibrary/PICommonProcessor.h"

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/common/CommonCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

PICommonProcessor::PICommonProcessor() { addChild_(std::make_unique<CommandTableProcessor>(commonCommands())); }
PICommonProcessor::~PICommonProcessor() = default;

int PICommonProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps)
{
  if (!command.has_picommon())
    return 1;
  return CompositeProcessor::execute(command, response, idMaps);
}

}  // namespace RemoteApiLibrary
