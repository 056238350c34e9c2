#include "RemoteApiLibrary/PIDataProcessor.h"

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

PIDataProcessor::PIDataProcessor()
{
  for (const CommandTable* table : dataStoreTables())
    addChild_(std::make_unique<CommandTableProcessor>(*table));
}

PIDataProcessor::~PIDataProcessor() = default;

int PIDataProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps)
{
  if (!command.has_pidata())
    return 1;
  return CompositeProcessor::execute(command, response, idMaps);
}

}  // namespace RemoteApiLibrary
