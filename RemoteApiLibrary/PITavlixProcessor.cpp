#include "RemoteApiLibrary/PITavlixProcessor.h"

#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

PITavlixProcessor::PITavlixProcessor() = default;
PITavlixProcessor::~PITavlixProcessor() = default;

int PITavlixProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps)
{
  if (!command.has_pitavlix())
    return 1;
  return CompositeProcessor::execute(command, response, idMaps);
}

}  // namespace RemoteApiLibrary
