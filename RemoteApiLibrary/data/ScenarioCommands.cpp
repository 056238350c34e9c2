// The scenario table: side data, clock and time, scenario properties, entity
// lists and finds, object properties and removal, in the order the scenario
// sub-processor offers a command to them. Plain getters, setters and triggers
// are rows alone; the others have their bodies in SideDataCommands.cpp,
// ScenarioClockCommands.cpp, ScenarioPropertyCommands.cpp,
// EntityListCommands.cpp and ObjectCommands.cpp.

#include "RemoteApiLibrary/data/ScenarioCommands.h"

#include "RemoteApiLibrary/data/DataCommandSupport.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"

namespace RemoteApiLibrary {
namespace {

namespace Scenario = RemoteApi::PIData::Scenario;
using SC = Scenario::Command;
using SR = Scenario::Response;
using namespace scenario;

// An owner (or entity) id where 0 is the whole scenario.
#define KORV_OWNER_OR_SCENARIO                                                                        \
  {                                                                                                   \
    {Arg::ENTITY_OR_SCENARIO, CLAIMED, TEXT_INVALID_UNIQUE_ID}                                        \
  }

// The entity of the argument's `id`; of the claimed id.
#define KORV_ENTITY_ARGUMENT                                                                          \
  {                                                                                                   \
    {Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}                                                       \
  }
// For getters whose command field is itself the id, such as GetObjectType or GetHistoryLengths, so
// there is no inner field to name. The outer braces are the list of steps and the inner ones its
// single step; a row that needs a second step has to spell out its own list. Use
// KORV_OWNER_OR_SCENARIO instead where 0 may stand for the whole scenario, as GetEarliestTime
// does, and KORV_ENTITY_ARGUMENT where the id sits inside a message, as for SetObjectAlias. Like
// its neighbours, the macro lives only until the #undef lines after the table.
#define KORV_ENTITY_CLAIMED                                                                           \
  {                                                                                                   \
    {Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}                                                    \
  }
// A present, known `id`.
#define KORV_ID_STEPS                                                                                 \
  {                                                                                                   \
    {Arg::REQUIRE, "id", TEXT_MUST_SPECIFY_UNIQUE_ID}, {Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}    \
  }
// The windowed reads: a present, known `id`, then the window.
#define KORV_WINDOW_STEPS KORV_POINT_READ_STEPS

// Rows with a template as their body bind a host function to a protobuf accessor: GetTime pairs
// clockGetTime with set_time, and GetEarliestTime uses answerOf because its host call also needs
// the id its step resolved. Text answers name mutable_text where numbers name a setter. Empty
// steps do not mean an unchecked command: SetTime has none, yet its body refuses a negative time.
// GetGenericData lists its steps in full because it accepts the scenario as owner. Argument names
// are plain strings, so renaming a schema field must be repeated here by hand, while a renamed
// has_ accessor stops the build.
constexpr CommandRow SCENARIO_ROWS[] = {
    {"AddGenericData", claim<&SC::has_addgeneric>,
     {{Arg::ENTITY_OR_SCENARIO, "hostObjectOrScenario", TEXT_INVALID_UNIQUE_ID}}, addGenericData},
    {"AddCategoryData", claim<&SC::has_addcategory>, KORV_ID_STEPS, addCategoryData},
    {"AddColor", claim<&SC::has_addcolor>, {{Arg::ENTITY, "id", "Invalid Unique ID for Add Color command"}}, addColor},
    {"AddStatus", claim<&SC::has_addstatus>, {{Arg::ENTITY, "id", "Invalid Unique ID for Add State command"}}, addStatus},
    {"GetGenericData", claim<&SC::has_getgenericdata>,
     {{Arg::ENTITY_OR_SCENARIO, "id", TEXT_INVALID_UNIQUE_ID},
      {Arg::REQUIRE, "startTime", TEXT_MUST_SPECIFY_START_TIME},
      {Arg::REQUIRE, "endTime", TEXT_MUST_SPECIFY_END_TIME}},
     getGenericData},
    {"GetCategoryData", claim<&SC::has_getcategorydata>, KORV_WINDOW_STEPS, getCategoryData},
    {"GetColor", claim<&SC::has_getcolor>, KORV_WINDOW_STEPS, getColor},
    {"GetStatus", claim<&SC::has_getstatus>, KORV_WINDOW_STEPS, getStatus},
    {"RemoveEntity", claim<&SC::has_removeentity>, KORV_ENTITY_ARGUMENT, removeEntity},
    {"Initialize", claim<&SC::has_initialize>, {}, initialize},
    {"IsScenarioInitialized", claim<&SC::has_isscenarioinitialized>, {},
     answer<::PIData::isScenarioInitialized, &SR::set_isscenarioinitialized>},
    {"DeleteScenario", claim<&SC::has_deletescenario>, {}, trigger<::PIData::deleteScenario>},
    {"SetReferenceYear", claim<&SC::has_setreferenceyear>, {}, setReferenceYear},
    {"GetReferenceYear", claim<&SC::has_getreferenceyear>, {},
     answer<::PIData::getReferenceYear, &SR::set_referenceyear>},
    {"SetOriginLLA", claim<&SC::has_setorigin>, {}, setOriginLLA},
    {"ClockSetMode", claim<&SC::has_setclockmode>, {}, clockSetMode},
    {"ClockAutoConfigureBeginEnd", claim<&SC::has_clockautoconfigurebeginend>, {},
     trigger<::PIData::clockAutoConfigureBeginEnd>},
    {"GetClockMode", claim<&SC::has_getclockmode>, {}, getClockMode},
    {"GetTime", claim<&SC::has_gettime>, {}, answer<::PIData::clockGetTime, &SR::set_time>},
    {"SetTime", claim<&SC::has_settime>, {}, setTime},
    {"GetPlatformList", claim<&SC::has_getplatformlist>, {}, getPlatformList},
    {"GetBeamList", claim<&SC::has_getbeamlist>, KORV_OWNER_OR_SCENARIO, getBeamList},
    {"GetGateList", claim<&SC::has_getgatelist>, KORV_OWNER_OR_SCENARIO, getGateList},
    {"GetLaserList", claim<&SC::has_getlaserlist>, KORV_OWNER_OR_SCENARIO, getLaserList},
    {"GetLobList", claim<&SC::has_getloblist>, KORV_OWNER_OR_SCENARIO, getLobList},
    {"GetTableList", claim<&SC::has_gettablelist>, KORV_OWNER_OR_SCENARIO, getTableList},
    {"GetProjectorList", claim<&SC::has_getprojectorlist>, KORV_OWNER_OR_SCENARIO, getProjectorList},
    {"FindPlatform", claim<&SC::has_findplatform>, {}, findPlatform},
    {"FindBeam", claim<&SC::has_findbeam>, {}, findBeam},
    {"FindGate", claim<&SC::has_findgate>, {}, findGate},
    {"FindEntity", claim<&SC::has_findentity>, {}, findEntity},
    {"FindObjectsByOriginalID", claim<&SC::has_findobjectsbyoriginalid>, {}, findObjectsByOriginalID},
    {"FindDataTable", claim<&SC::has_finddatatable>, {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}}, findDataTable},
    {"SetObjectAlias", claim<&SC::has_setobjectalias>, KORV_ENTITY_ARGUMENT, setObjectAlias},
    {"GetObjectAlias", claim<&SC::has_getobjectalias>, KORV_ENTITY_CLAIMED,
     answerOf<::PIData::getObjectAlias, &SR::mutable_text>},
    {"SetDescription", claim<&SC::has_setdescription>, {}, pass<::PIData::setDescription, &SC::setdescription>},
    {"GetDescription", claim<&SC::has_getdescription>, {}, answer<::PIData::getDescription, &SR::mutable_text>},
    {"SetScenarioFileName", claim<&SC::has_setscenariofilename>, {},
     pass<::PIData::setScenarioFileName, &SC::setscenariofilename>},
    {"GetScenarioFileName", claim<&SC::has_getscenariofilename>, {},
     answer<::PIData::getScenarioFileName, &SR::mutable_text>},
    {"SetClassification", claim<&SC::has_setclassification>, {}, setClassification},
    {"GetClassification", claim<&SC::has_getclassification>, {}, getClassification},
    {"GetOriginLLA", claim<&SC::has_getoriginlla>, {}, getOriginLLA},
    {"SetWind", claim<&SC::has_setwind>, {}, setWind},
    {"GetWind", claim<&SC::has_getwind>, {}, getWind},
    {"GetOriginalId", claim<&SC::has_getoriginalid>, KORV_ENTITY_CLAIMED,
     answerOf<::PIData::getOriginalId, &SR::set_uniqueid>},
    {"GetEarliestTime", claim<&SC::has_getearliesttime>, KORV_OWNER_OR_SCENARIO,
     answerOf<::PIData::getEarliestTime, &SR::set_time>},
    {"GetLatestTime", claim<&SC::has_getlatesttime>, KORV_OWNER_OR_SCENARIO,
     answerOf<::PIData::getLatestTime, &SR::set_time>},
    {"SetTangentPlaneOffsets", claim<&SC::has_settangentplaneoffsets>, {}, setTangentPlaneOffsets},
    {"GetTangentPlaneOffsets", claim<&SC::has_gettangentplaneoffsets>, {}, getTangentPlaneOffsets},
    {"ClockGetBegin", claim<&SC::has_clockgetbegin>, {}, answer<::PIData::clockGetBegin, &SR::set_time>},
    {"ClockGetEnd", claim<&SC::has_clockgetend>, {}, answer<::PIData::clockGetEnd, &SR::set_time>},
    {"ClockSetBegin", claim<&SC::has_clocksetbegin>, {}, clockSetBegin},
    {"ClockSetEnd", claim<&SC::has_clocksetend>, {}, clockSetEnd},
    {"SetObjectOffsets", claim<&SC::has_setobjectoffsets>, {}, setObjectOffsets},
    {"GetObjectPositionOffset", claim<&SC::has_getobjectoffsets>, KORV_ENTITY_CLAIMED, getObjectOffsets},
    {"RemoveDataTable", claim<&SC::has_removedatatable>, {{Arg::TABLE, CLAIMED, TEXT_INVALID_DATA_TABLE_ID}},
     removeDataTable},
    {"GetObjectType", claim<&SC::has_getobjecttype>, KORV_ENTITY_CLAIMED, getObjectType},
    {"GetObjectHost", claim<&SC::has_getobjecthost>, KORV_ENTITY_CLAIMED, getObjectHost},
    {"GetObjectList", claim<&SC::has_getobjectlist>, {}, getObjectList},
    {"FlushEntityData", claim<&SC::has_flushentitydata>, KORV_ENTITY_ARGUMENT, flushEntityData},
    {"SetHistoryLengths", claim<&SC::has_sethistorylengths>, KORV_ENTITY_ARGUMENT, setHistoryLengths},
    {"GetHistoryLengths", claim<&SC::has_gethistorylengths>, KORV_ENTITY_CLAIMED, getHistoryLengths},
    {"GetGenericDataList", claim<&SC::has_getgenericdatalist>, {}, getGenericDataList},
    {"DeleteGenericData", claim<&SC::has_deletegenericdata>, KORV_ENTITY_ARGUMENT, deleteGenericData},
    {"RetrieveCurrentCategoryData", claim<&SC::has_retrievecurrentcategorydata>, KORV_ENTITY_CLAIMED,
     retrieveCurrentCategoryData},
    {"ClockIsPlaying", claim<&SC::has_clockisplaying>, {}, answer<::PIData::clockIsPlaying, &SR::set_state>},
    {"ClockStop", claim<&SC::has_clockstop>, {}, trigger<::PIData::clockStop>},
    {"ClockPlay", claim<&SC::has_clockplay>, {}, trigger<::PIData::clockPlay>},
    {"ClockSetStep", claim<&SC::has_clocksetstep>, {}, pass<::PIData::clockSetStep, &SC::clocksetstep>},
    {"ClockGetStep", claim<&SC::has_clockgetstep>, {}, answer<::PIData::clockGetStep, &SR::set_doublevalue>},
    {"LoadDataFile", claim<&SC::has_loaddatafile>, {}, loadDataFile},
    {"GetEntitiesByCategoryString", claim<&SC::has_getentitiesbycategorystring>, {}, getEntitiesByCategoryString},
    {"GetEntitiesByCategoryAndValue", claim<&SC::has_getentitiesbycategoryandvalue>, {},
     getEntitiesByCategoryAndValue},
    {"GetCurrentGenericData", claim<&SC::has_getcurrentgenericdata>, KORV_OWNER_OR_SCENARIO, getCurrentGenericData},
    {"FindObject", claim<&SC::has_findobject>,
     {{Arg::REQUIRE, "objType", "Must specify an object type"}, {Arg::REQUIRE, "name", "Must specify a name"}},
     findObject},
    {"SetTargets", claim<&SC::has_settargets>, {{Arg::ENTITY, "id", "Invalid Unique ID for host."}}, setTargets},
    {"GetTargets", claim<&SC::has_gettargets>, {{Arg::ENTITY, "id", "Invalid Unique ID for host."}}, getTargets},
    {"ConvertTime", claim<&SC::has_converttime>, {}, convertTime},
    {"ConvertToScenarioTime", claim<&SC::has_converttoscenariotime>, {}, convertToScenarioTime},
};

#undef KORV_OWNER_OR_SCENARIO
#undef KORV_ENTITY_ARGUMENT
#undef KORV_ENTITY_CLAIMED
#undef KORV_ID_STEPS
#undef KORV_WINDOW_STEPS

}  // namespace

// The one way out of this file for the rows, which are local to it. A command passes through in
// stages: the data command must have its scenario part, a row's claim test picks the command, the
// row's steps check its arguments, and its body calls the host and fills the reply. For
// ClockGetStep that means has_scenario, then has_clockgetstep, no steps, then clockGetStep with
// its result in set_doublevalue. A new scenario command therefore needs a row above, and a body
// declared in ScenarioCommands.h unless one of the templates fits; this function stays as it is.
const CommandTable& scenarioCommands()
{
  // A function-local static, so construction waits for the first call and does not depend on the
  // order in which other files' globals are set up. The arguments have to agree with one another:
  // has_scenario guards scenario(), mutable_scenario is the matching part of the reply, and SC is
  // the message whose has_ accessors the rows test. SCENARIO_ROWS appears both as data and as the
  // template argument of firstClaimed, which works because it is a constexpr array with static
  // storage; naming another table's rows in one of the two places would set the choice of row
  // against the wrong list.
  static const CommandTable table("PIDataScenarioProcessor",
                                  dataCommand<&RemoteApi::PIData::Command::has_scenario, &RemoteApi::PIData::Command::scenario>,
                                  dataReply<&RemoteApi::PIData::Response::mutable_scenario>, SC::default_instance(),
                                  SCENARIO_ROWS, firstClaimed<SCENARIO_ROWS>);
  // Callers get the same object on each call and do not own it. It is const and lasts until the
  // program's statics are destroyed, so a reference to it may be kept while the program runs,
  // though not used from the destructor of a static that outlives it.
  return table;
}

}  // namespace RemoteApiLibrary
