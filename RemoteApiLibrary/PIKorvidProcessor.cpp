#include "RemoteApiLibrary/PIKorvidProcessor.h"

#include <initializer_list>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/display/PIKorvidApplication.h"

namespace RemoteApiLibrary {

namespace {

namespace PK = RemoteApi::PIKorvid;

const char* const TEXT_INVALID_HOST = "Command only valid with a KORVID host";

// The application tests, asked again for every command.
bool inKorvid() { return PIKorvid::runningInKORVID() || PIKorvid::runningInKORVID10(); }
bool inKorvid10() { return PIKorvid::runningInKORVID10(); }

// A sub-processor of the display tree: it takes the commands whose part it owns
// (every command, when it owns none), answers 202 outside the applications it
// serves, and otherwise offers the command to its tables in order.
class KorvidPartProcessor : public MessageProcessorInterface {
public:
  using Part = bool (PK::Command::*)() const;
  using Serves = bool (*)();
  KorvidPartProcessor(Part part, Serves serves, std::initializer_list<const CommandTable*> tables)
      : part_(part), serves_(serves), tables_(tables)
  {
  }

  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override
  {
    if (part_ != nullptr && !(command.pikorvid().*part_)())
      return 1;
    if (!serves_()) {
      setErrorCode(response, RemoteApi::RETURN_INVALID_HOST, TEXT_INVALID_HOST);
      return 0;
    }
    for (const CommandTable* table : tables_)
      if (table->execute(command, response, idMaps) == 0)
        return 0;
    return 1;
  }

private:
  Part part_;
  Serves serves_;
  std::vector<const CommandTable*> tables_;
};

}  // namespace

PIKorvidProcessor::PIKorvidProcessor()
{
  auto part = [this](KorvidPartProcessor::Part field, KorvidPartProcessor::Serves serves,
                     std::initializer_list<const CommandTable*> tables) {
    addChild_(std::make_unique<KorvidPartProcessor>(field, serves, tables));
  };
  part(&PK::Command::has_prefrules, inKorvid, {&prefRuleCommands()});
  part(&PK::Command::has_texture, inKorvid, {&textureCommands()});
  part(&PK::Command::has_draw, inKorvid, {&drawCommands()});
  part(&PK::Command::has_file, inKorvid, {&fileCommands()});
  // The two host questions answer in any application.
  addChild_(std::make_unique<CommandTableProcessor>(hostQuestionCommands()));
  // Outside the version-10 line this answers every command that reaches it, so
  // the parts after it are only ever offered commands there.
  part(nullptr, inKorvid10, {&miscellaneousCommands(), &hudWindowCommands()});
  part(&PK::Command::has_rfprop, inKorvid, {&rfPropCommands()});
  part(&PK::Command::has_rangecalculations, inKorvid10, {&rangeCalculationCommands()});
  part(&PK::Command::has_terrain, inKorvid, {&terrainCommands()});
  part(&PK::Command::has_antenna, inKorvid, {&antennaCommands()});
  part(&PK::Command::has_view, inKorvid, {&viewCommands()});
  part(&PK::Command::has_bookmark, inKorvid, {&bookmarkCommands()});
  part(&PK::Command::has_landmark, inKorvid10, {&landmarkCommands()});
}

PIKorvidProcessor::~PIKorvidProcessor() = default;

int PIKorvidProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps)
{
  if (!command.has_pikorvid())
    return 1;
  return CompositeProcessor::execute(command, response, idMaps);
}

}  // namespace RemoteApiLibrary
