#include "RemoteApiLibrary/PITavlixProcessor.h"

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

PITavlixProcessor::PITavlixProcessor()
{
  // RunningInTavlix and RunningInTavlix10 answer in any host; the others only
  // in the plotting application.
  addChild_(std::make_unique<CommandTableProcessor>(tavlixQueryCommands()));
  addChild_(makeTavlixOnlyProcessor());
}
PITavlixProcessor::~PITavlixProcessor() = default;

int PITavlixProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps)
{
  if (!command.has_pitavlix())
    return 1;
  return CompositeProcessor::execute(command, response, idMaps);
}

}  // namespace RemoteApiLibrary
