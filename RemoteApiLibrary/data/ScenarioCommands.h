#ifndef KORV_REMOTEAPILIBRARY_DATA_SCENARIOCOMMANDS_H
#define KORV_REMOTEAPILIBRARY_DATA_SCENARIOCOMMANDS_H

// The bodies of the scenario commands that need more than a row of the scenario
// table (ScenarioCommands.cpp holds the table): the checked setters, the
// conversions, the lists and the finds, and the side-data and object commands.
// Included by the scenario sources only.

#include <cstdint>
#include <vector>

namespace RemoteApiLibrary {

class Call;

namespace scenario {

// Appends one client entity id per host id, in the host's order, to the present
// (possibly empty) `getList` of the scenario reply.
void answerEntityList(Call& call, const std::vector<unsigned long>& hostIds);

// Clock and time.
void setReferenceYear(Call& call);
void clockSetMode(Call& call);
void getClockMode(Call& call);
void setTime(Call& call);
void clockSetBegin(Call& call);
void clockSetEnd(Call& call);
void convertTime(Call& call);
void convertToScenarioTime(Call& call);

// Scenario properties.
void initialize(Call& call);
void setOriginLLA(Call& call);
void setClassification(Call& call);
void getClassification(Call& call);
void getOriginLLA(Call& call);
void setWind(Call& call);
void getWind(Call& call);
void setTangentPlaneOffsets(Call& call);
void getTangentPlaneOffsets(Call& call);
void loadDataFile(Call& call);

// Entity lists and finds.
void getPlatformList(Call& call);
void getBeamList(Call& call);
void getGateList(Call& call);
void getLaserList(Call& call);
void getLobList(Call& call);
void getTableList(Call& call);
void getProjectorList(Call& call);
void findPlatform(Call& call);
void findBeam(Call& call);
void findGate(Call& call);
void findEntity(Call& call);
void findObjectsByOriginalID(Call& call);
void findDataTable(Call& call);
void getObjectList(Call& call);
void getGenericDataList(Call& call);
void getEntitiesByCategoryString(Call& call);
void getEntitiesByCategoryAndValue(Call& call);
void findObject(Call& call);

// Generic, category, colour and status data.
void addGenericData(Call& call);
void addCategoryData(Call& call);
void addColor(Call& call);
void addStatus(Call& call);
void getGenericData(Call& call);
void getCategoryData(Call& call);
void getColor(Call& call);
void getStatus(Call& call);
void deleteGenericData(Call& call);
void retrieveCurrentCategoryData(Call& call);
void getCurrentGenericData(Call& call);

// Object properties and removal.
void removeEntity(Call& call);
void setObjectAlias(Call& call);
void setObjectOffsets(Call& call);
void getObjectOffsets(Call& call);
void removeDataTable(Call& call);
void getObjectType(Call& call);
void getObjectHost(Call& call);
void flushEntityData(Call& call);
void setHistoryLengths(Call& call);
void getHistoryLengths(Call& call);
void setTargets(Call& call);
void getTargets(Call& call);

}  // namespace scenario
}  // namespace RemoteApiLibrary

#endif
