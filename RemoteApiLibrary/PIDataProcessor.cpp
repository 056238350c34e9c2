#include "RemoteApiLibrary/PIDataProcessor.h"

#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

PIDataProcessor::PIDataProcessor() = default;
PIDataProcessor::~PIDataProcessor() = default;

int PIDataProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps)
{
  if (!command.has_pidata())
    return 1;
  return CompositeProcessor::execute(command, response, idMaps);
}

}  // namespace RemoteApiLibrary
