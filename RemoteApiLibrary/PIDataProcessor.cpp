/*
 * Routes a data-store command to the tables whose parts it carries. The constructor walks
 * dataStoreTables() once and fills the children and tables_ in step; execute then calls tables_
 * directly, using the bits of presentParts as indices into it.
 */
#include "RemoteApiLibrary/PIDataProcessor.h"

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

PIDataProcessor::PIDataProcessor()
{
  for (const CommandTable* table : dataStoreTables()) {
    addChild_(std::make_unique<CommandTableProcessor>(*table));
    tables_.push_back(table);
  }
}

PIDataProcessor::~PIDataProcessor() = default;

unsigned int PIDataProcessor::presentParts(const RemoteApi::Command& command)
{
  // In the order of dataStoreTables().
  const RemoteApi::PIData::Command& data = command.pidata();
  // The bit positions are indices into tables_, so reordering or inserting a table in
  // dataStoreTables() needs the same change here.
  return (data.has_platform() ? 1u << 0 : 0u) | (data.has_beam() ? 1u << 1 : 0u) | (data.has_gate() ? 1u << 2 : 0u) |
         (data.has_lob() ? 1u << 3 : 0u) | (data.has_laser() ? 1u << 4 : 0u) | (data.has_table() ? 1u << 5 : 0u) |
         (data.has_projector() ? 1u << 6 : 0u) | (data.has_scenario() ? 1u << 7 : 0u) |
         (data.has_customrendering() ? 1u << 8 : 0u);
}

int PIDataProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps)
{
  if (!command.has_pidata())
    return 1;
  // What CompositeProcessor::execute does with the children (each runs its
  // table), passing over those whose part is absent.
  for (unsigned int parts = presentParts(command); parts != 0; parts &= parts - 1) {
    // Beam and table parts together give 34 (bits 1 and 5): index 1 is tried first, parts & (parts
    // - 1) leaves 32, then index 5 follows.
    const auto i = static_cast<std::size_t>(__builtin_ctz(parts));
    if (i < tables_.size() && tables_[i]->execute(command, response, idMaps) == 0)
      return 0;
  }
  return 1;
}

}  // namespace RemoteApiLibrary
