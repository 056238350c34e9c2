#ifndef KORV_REMOTEAPILIBRARY_PLOTTING_PLOTTINGCOMMANDS_H
#define KORV_REMOTEAPILIBRARY_PLOTTING_PLOTTINGCOMMANDS_H

// The plotting-host commands: the two host queries every host answers, and the
// commands the plotting application alone serves, each a row of one table in
// registration order; the bodies live with their families.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace google {
namespace protobuf {
class Message;
}  // namespace protobuf
}  // namespace google

namespace RemoteApiLibrary {

class Call;
class CommandTable;
class MessageProcessorInterface;

// The kind of value a plot or plot-pair setting takes; selects one value field of
// the option and one typed host call.
enum class SettingType : int { TEXT = 0, BOOLEAN = 1, COLOR = 2, REAL = 3, INTEGER = 4 };

// Plain decimal digits of an unsigned 64-bit value ("0", "12", twenty digits for
// 2^64 - 1): the position of a list element in error texts.
std::string convertToString(std::uint64_t value);

// RunningInTavlix, RunningInTavlix10.
const CommandTable& tavlixQueryCommands();
// The commands the plotting application alone serves, in registration order.
const CommandTable& tavlixOnlyCommands();
// The sub-processor of those commands; its guard (the server runs in the plotting
// application, either line) is fixed here, when the client's tree is built.
std::unique_ptr<MessageProcessorInterface> makeTavlixOnlyProcessor();

// Plot commands. `plotOf` translates a client plot id (refused 200 "Invalid Plot
// ID." when unknown, false then).
bool plotOf(Call& call, std::uint64_t clientId, int& hostId);
void setColumnWidth(Call& call);
void getColumnWidth(Call& call);
void findPlot(Call& call);
void createPlot(Call& call);
void getPlot(Call& call);
void deletePlot(Call& call);
void retrievePlotList(Call& call);

// Plot and plot-pair settings. A kind table holds one row per setting that has a
// kind, keyed by the setting's wire number (which the host takes unchanged); a
// setting without a row is refused as unknown.
struct SettingKind {
  int setting;
  SettingType type;
};
struct SettingKinds {
  const SettingKind* rows;
  std::size_t size;
  const short* index;  // row per wire number below `span`, -1 for none
  std::size_t span;
  // The row of a setting; null when it has none.
  const SettingKind* find(int setting) const;
};
const SettingKinds& plotSettingKinds();
const SettingKinds& pairSettingKinds();
void setPlotOption(Call& call);
void getPlotOption(Call& call);
void getPairOption(Call& call);
void setPairOption(Call& call);

// Plot-pair commands. `pairOf` translates a client pair id (refused 200 "Invalid
// Plot Pair ID." when unknown, false then).
bool pairOf(Call& call, std::uint64_t clientId, void*& handle);
void createPlotPair(Call& call);
void createPlotPairString(Call& call);
void removePlotPair(Call& call);
void getPlotColumnX(Call& call);
void getPlotColumnY(Call& call);
void retrievePlotPairList(Call& call);

// Time-series event commands.
void createTSEvent(Call& call);
void removeTSEvent(Call& call);
void setTSEvent(Call& call);
void getTSEvent(Call& call);
void retrieveTSEvents(Call& call);
void clearTSEvents(Call& call);

// Tab and script-file commands.
void loadVQMLScript(Call& call);
void loadVQMLScriptStream(Call& call);
void saveVQMLScript(Call& call);
void getTabNames(Call& call);
void setCurrentTab(Call& call);
void getCurrentTab(Call& call);
void createTab(Call& call);
void removeTab(Call& call);
void renameTab(Call& call);

// Data objects and their columns. A data object's client id is an entity id; an
// unknown one is refused with this text before any host call.
inline constexpr char TEXT_INVALID_DATA_OBJECT_ID[] = "Invalid Data Object ID.";
void createDataObject(Call& call);
void setDataObject(Call& call);
void getDataObject(Call& call);
void getDataObjectList(Call& call);
void createColumn(Call& call);
void getColumn(Call& call);
void addDataToColumn(Call& call);
// The typed look for unknown fields in the samples of addColumnData.
bool addDataToColumnIsClean(const google::protobuf::Message& argument);
void getDataFromColumn(Call& call);
void getDataRangeFromColumn(Call& call);
void forceDataCollection(Call& call);
void getColumnForDataTableCell(Call& call);

// Arrays of data objects.
void createArray(Call& call);
void getArray(Call& call);
void create3dArray(Call& call);
void get3dArray(Call& call);
void addArrayData(Call& call);
void add3dArrayData(Call& call);
void getArrayData(Call& call);
void get3dAdditionalInfo(Call& call);
void addArrayGate(Call& call);
void add3dArrayGate(Call& call);
void get3dArrayGate(Call& call);

// GOG overlay files on plots, and graphics drawn by the plotting host.
void loadGogFile(Call& call);
void unloadGogFile(Call& call);
void showGogFile(Call& call);
void isGogShown(Call& call);
void getGogFileName(Call& call);
void retrieveGogList(Call& call);
void getGOGOverrideColor(Call& call);
void setGOGOverrideColor(Call& call);
void createCircle(Call& call);
void createGeoCircle(Call& call);
void createAnimatedLine(Call& call);
void removeGraphic(Call& call);

}  // namespace RemoteApiLibrary

#endif
