#include "RemoteApiLibrary/PIKorvidProcessor.h"

#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

PIKorvidProcessor::PIKorvidProcessor() = default;
PIKorvidProcessor::~PIKorvidProcessor() = default;

int PIKorvidProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps)
{
  if (!command.has_pikorvid())
    return 1;
  return CompositeProcessor::execute(command, response, idMaps);
}

}  // namespace RemoteApiLibrary
