// The entity list and find commands: every host id they answer becomes a client
// id of the session (a new one for a host object the client has not seen yet),
// so these are how a client learns the entities it did not create.

#include <algorithm>
#include <climits>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/data/ScenarioCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataTable.h"

namespace RemoteApiLibrary {
namespace scenario {

namespace {

namespace Scenario = RemoteApi::PIData::Scenario;
using SC = Scenario::Command;
using SR = Scenario::Response;

// The present, empty list of the reply, sized for `count` ids.
google::protobuf::RepeatedField<google::protobuf::uint64>& listOf(Call& call, std::size_t count)
{
  auto& list = *call.reply<SR>().mutable_getlist()->mutable_uniqueid();
  // Reserve takes an int, so a larger count is capped at INT_MAX instead of turning negative in
  // the cast. The callers fill the list with AddAlreadyReserved, which does not grow the array:
  // they must add no more ids than the count they passed here.
  list.Reserve(static_cast<int>(std::min<std::size_t>(count, INT_MAX)));
  return list;
}

// A found entity: 0 stays 0 (nothing found, nothing recorded).
void answerFound(Call& call, unsigned long hostId)
{
  // A miss leaves the session's maps as they were, and the client reads id 0 without an error
  // being set here.
  call.reply<SR>().set_uniqueid(hostId == 0 ? 0 : call.ids().entityPlugin(hostId));
}

// The host function is a template argument, so each list command is one line. Its pointer type
// also picks the overload: getProjectorList exists with and without an owner, and this template
// takes the one without.
template <int (*Wrapper)(std::vector<unsigned long>*)>
void listAll(Call& call)
{
  std::vector<unsigned long> ids;
  Wrapper(&ids);
  answerEntityList(call, ids);
}

// The counterpart of listAll for lists that belong to one entity: call.host() is the owner's host
// id and goes first to the host function.
template <int (*Wrapper)(unsigned long, std::vector<unsigned long>*)>
void listOwned(Call& call)
{
  std::vector<unsigned long> ids;
  Wrapper(call.host(), &ids);
  answerEntityList(call, ids);
}

}  // namespace

// The common end of the entity lists and of the finds that can match several entities. Ids are
// answered in the host's order, one for one, with no sorting and no removal of duplicates. An
// empty vector still gives a present, empty list.
void answerEntityList(Call& call, const std::vector<unsigned long>& hostIds)
{
  // The size passed here must be that of the vector walked below, because the reservation is what
  // AddAlreadyReserved relies on.
  auto& list = listOf(call, hostIds.size());
  IdMaps& maps = call.ids();
  for (const unsigned long id : hostIds)
    list.AddAlreadyReserved(maps.entityPlugin(id));
}

void getPlatformList(Call& call) { listAll<::PIData::getPlatformList>(call); }
void getBeamList(Call& call) { listOwned<::PIData::getBeamList>(call); }
void getGateList(Call& call) { listOwned<::PIData::getGateList>(call); }
void getLaserList(Call& call) { listOwned<::PIData::getLaserList>(call); }
void getLobList(Call& call) { listOwned<::PIData::getLobList>(call); }
void getObjectList(Call& call) { listAll<::PIData::getObjectList>(call); }
void getGenericDataList(Call& call) { listAll<::PIData::getGenericDataList>(call); }

// Host id 0 is a valid input here, not an error: 0 takes the overload without an owner, while an
// owner such as 42 takes the overload that lists what belongs to it.
void getProjectorList(Call& call)
{
  // Owner 0 is the whole scenario: the list of every projector.
  if (call.host() == 0)
    listAll<::PIData::getProjectorList>(call);
  else
    listOwned<::PIData::getProjectorList>(call);
}

// Tables have ids of their own: they come as long and are translated by tablePlugin, not by
// entityPlugin. Passing a table through answerEntityList would record it as an entity.
void getTableList(Call& call)
{
  std::vector<long> tables;
  // The test comes before listOf, so a failed read leaves the reply without a list, which differs
  // from the present, empty list of an owner that has no tables.
  if (::PIData::getAllDataTableIDs(call.host(), &tables) != 0) {
    call.failed("Failed to get list for data tables; check console and/or Plug-in console for error messages");
    return;
  }
  auto& list = listOf(call, tables.size());
  IdMaps& maps = call.ids();
  for (const long id : tables)
    list.AddAlreadyReserved(maps.tablePlugin(id));
}

// The single finds pass their text or number straight from the command field to the host and
// answer one id. A result of 0 from the host means no match and goes to the client as 0.
void findPlatform(Call& call) { answerFound(call, ::PIData::findPlatform(call.command<SC>().findplatform())); }
void findBeam(Call& call) { answerFound(call, ::PIData::findBeam(call.command<SC>().findbeam())); }
void findGate(Call& call) { answerFound(call, ::PIData::findGate(call.command<SC>().findgate())); }
void findEntity(Call& call)
{
  answerFound(call, ::PIData::findPlatformBeamOrGate(call.command<SC>().findentity()));
}

// Several objects can match, so the answer is a list. With no match the vector stays empty and the
// client gets an empty list, not an error.
void findObjectsByOriginalID(Call& call)
{
  std::vector<unsigned long> ids;
  ::PIData::findObjectsByOriginalID(call.command<SC>().findobjectsbyoriginalid(), &ids);
  answerEntityList(call, ids);
}

void findDataTable(Call& call)
{
  long table = 0;
  // Here 0 is the result for "not found", the reverse of the list calls above, where anything but
  // 0 is a failure. A miss is refused and leaves uniqueid unset, unlike answerFound, which answers
  // 0.
  if (::PIData::findDataTable(call.host(), call.argument<Scenario::FindDataTable>().name(), &table) == 0) {
    call.refuse("No Table with the given host and name found");
    return;
  }
  call.reply<SR>().set_uniqueid(call.ids().tablePlugin(table));
}

void getEntitiesByCategoryString(Call& call)
{
  std::vector<unsigned long> ids;
  // A failed call and an empty result are told apart: the first sets an error and no list, the
  // second answers a present list without ids.
  if (::PIData::getEntitiesByCategoryString(call.command<SC>().getentitiesbycategorystring(), &ids) != 0) {
    call.failed(
        "Failed to get entities by category string; check console and/or Plug-in console for error messages");
    return;
  }
  answerEntityList(call, ids);
}

void getEntitiesByCategoryAndValue(Call& call)
{
  const Scenario::EntitiesByCategoryAndValue& query = call.argument<Scenario::EntitiesByCategoryAndValue>();
  std::vector<unsigned long> ids;
  // The category and the value travel as separate arguments, and the type number of the client is
  // only converted to the host's enum type, its value unchanged.
  if (::PIData::getEntitiesByCategoryAndValue(query.category(), query.value(),
                                              static_cast<::PIData::PIScenarioObjectType_t>(query.types()), &ids) != 0) {
    call.failed(
        "Failed to get entities by category and value; check console and/or Plug-in console for error messages");
    return;
  }
  answerEntityList(call, ids);
}

void findObject(Call& call)
{
  const Scenario::FindObject& find = call.argument<Scenario::FindObject>();
  std::vector<unsigned long> ids;
  // The name is looked up within the given object type, and every match the host returns is
  // answered, so a name shared by two objects gives two ids.
  if (::PIData::findObject(static_cast<::PIData::PIScenarioObjectType_t>(find.objtype()), find.name(), &ids) != 0) {
    call.failed("Failed to find object; check console and/or Plug-in console for error");
    return;
  }
  answerEntityList(call, ids);
}

}  // namespace scenario
}  // namespace RemoteApiLibrary
