// The plotting-host tree: the two host queries, then the commands only the
// plotting application serves, behind a guard fixed when the client's tree is
// built.

#include <sstream>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/common/PICommonCore.h"
#include "framework/plotting/PITavlixData.h"

namespace RemoteApiLibrary {

// Writes the number in plain decimal through a string stream, adding no sign, space or padding.
// The time-series event commands append the result straight to "error at location", so a failure
// at index 2 reads "location2". Indexes there count from 0, and they are cast to unsigned before
// they widen to 64 bits.
std::string convertToString(std::uint64_t value)
{
  std::ostringstream text;
  text << value;
  return text.str();
}

namespace {

using PT = RemoteApi::PITavlix::Command;
using PR = RemoteApi::PITavlix::Response;

// Hands a table the part of the command its rows look at, or null when the command has no piTavlix
// part. The has_ test is needed because protobuf's getter never gives null: for an absent part it
// returns a default instance, which would look like a real but empty command.
const google::protobuf::Message* tavlixCommand(const RemoteApi::Command& command)
{
  return command.has_pitavlix() ? &command.pitavlix() : nullptr;
}

// Asking for the reply part creates it: a mutable_ getter adds the sub-message when it is absent.
// The response then carries a piTavlix part even if nothing is written into it, which is how an
// empty list differs from no answer.
google::protobuf::Message* tavlixReply(RemoteApi::Response& response) { return response.mutable_pitavlix(); }

// The value sent with a query is not read.
constexpr CommandRow QUERY_ROWS[] = {
    {"RunningInTavlix", claim<&PT::has_runningintavlix>, {}, answer<&PITavlix::runningInTavlix, &PR::set_state>},
    {"RunningInTavlix10", claim<&PT::has_runningintavlix10>, {},
     answer<&PITavlix::runningInTavlix10, &PR::set_state>},
};

// The id step of a data object: an entity id, unknown ones refused before any
// host call.
constexpr ArgStep DATA_OBJECT(const char* field) { return {Arg::ENTITY, field, TEXT_INVALID_DATA_OBJECT_ID}; }

// The commands of the plotting application alone, in registration order; the
// families not listed yet are not served (the command falls through).
constexpr CommandRow TAVLIX_ONLY_ROWS[] = {
    {"LoadGogFile", claim<&PT::has_loadgogfile>, {}, loadGogFile},
    {"UnloadGogFile", claim<&PT::has_unloadgogfile>, {}, unloadGogFile},
    {"ShowGogFile", claim<&PT::has_showgogfile>, {}, showGogFile},
    {"IsGogShown", claim<&PT::has_isgogshown>, {}, isGogShown},
    {"GetGogFileName", claim<&PT::has_getgogfilename>, {}, getGogFileName},
    {"RetrieveGogList", claim<&PT::has_retrievegoglist>, {}, retrieveGogList},
    {"GetGOGOverrideColor", claim<&PT::has_getgogoverridecolor>, {}, getGOGOverrideColor},
    {"SetGOGOverrideColor", claim<&PT::has_setgogoverridecolor>, {}, setGOGOverrideColor},
    {"SetColumnWidth", claim<&PT::has_setcolumnwidth>, {}, setColumnWidth},
    {"GetColumnWidth", claim<&PT::has_getcolumnwidth>, {}, getColumnWidth},
    {"CreateTSEvent", claim<&PT::has_createtsevent>, {}, createTSEvent},
    {"RemoveTSEvent", claim<&PT::has_removetsevent>, {}, removeTSEvent},
    {"SetTSEvent", claim<&PT::has_settsevent>, {}, setTSEvent},
    {"GetTSEvent", claim<&PT::has_gettsevent>, {}, getTSEvent},
    {"RetrieveTSEvents", claim<&PT::has_retrievetsevents>, {}, retrieveTSEvents},
    {"ClearTSEvents", claim<&PT::has_cleartsevents>, {}, clearTSEvents},
    {"CreateCircle", claim<&PT::has_createcircle>, {}, createCircle},
    {"CreateGeoCircle", claim<&PT::has_creategeocircle>, {}, createGeoCircle},
    {"CreateAnimatedLine", claim<&PT::has_createanimatedline>, {}, createAnimatedLine},
    {"RemoveGraphic", claim<&PT::has_removegraphic>, {}, removeGraphic},
    {"FindPlot", claim<&PT::has_findplot>, {}, findPlot},
    {"CreatePlot", claim<&PT::has_createplot>, {}, createPlot},
    {"GetPlot", claim<&PT::has_getplot>, {}, getPlot},
    {"DeletePlot", claim<&PT::has_deleteplot>, {}, deletePlot},
    {"RetrievePlotList", claim<&PT::has_retrieveplotlist>, {}, retrievePlotList},
    {"SetPlotOption", claim<&PT::has_setplotoption>, {}, setPlotOption},
    {"GetPlotOption", claim<&PT::has_getplotoption>, {}, getPlotOption},
    {"CreatePlotPair", claim<&PT::has_createplotpair>, {}, createPlotPair},
    {"CreatePlotPairString", claim<&PT::has_createplotpairstring>, {}, createPlotPairString},
    {"RemovePlotPair", claim<&PT::has_removeplotpair>, {}, removePlotPair},
    {"GetPairOption", claim<&PT::has_getpairoption>, {}, getPairOption},
    {"SetPairOption", claim<&PT::has_setpairoption>, {}, setPairOption},
    {"GetPlotColumnX", claim<&PT::has_getplotcolumnx>, {}, getPlotColumnX},
    {"GetPlotColumnY", claim<&PT::has_getplotcolumny>, {}, getPlotColumnY},
    {"RetrievePlotPairList", claim<&PT::has_retrieveplotpairlist>, {}, retrievePlotPairList},
    {"LoadVQMLScript", claim<&PT::has_loadvqmlscript>, {}, loadVQMLScript},
    {"LoadVQMLScriptStream", claim<&PT::has_loadvqmlscriptstream>, {}, loadVQMLScriptStream},
    {"SaveVQMLScript", claim<&PT::has_savevqmlscript>, {}, saveVQMLScript},
    {"GetTabNames", claim<&PT::has_gettabnames>, {}, getTabNames},
    {"SetCurrentTab", claim<&PT::has_setcurrenttab>, {}, setCurrentTab},
    {"GetCurrentTab", claim<&PT::has_getcurrenttab>, {}, getCurrentTab},
    {"CreateTab", claim<&PT::has_createtab>, {}, createTab},
    {"RemoveTab", claim<&PT::has_removetab>, {}, removeTab},
    {"RenameTab", claim<&PT::has_renametab>, {}, renameTab},
    {"CreateDataObject", claim<&PT::has_createdataobject>, {}, createDataObject},
    {"SetDataObject", claim<&PT::has_setdataobject>, {DATA_OBJECT("id")}, setDataObject},
    {"GetDataObject", claim<&PT::has_getdataobject>, {}, getDataObject},
    {"GetDataObjectList", claim<&PT::has_getdataobjectlist>, {}, getDataObjectList},
    {"CreateColumn", claim<&PT::has_createcolumn>, {DATA_OBJECT("id")}, createColumn},
    {"GetColumn", claim<&PT::has_getcolumn>, {DATA_OBJECT("dataObject")}, getColumn},
    {"AddDataToColumn", claim<&PT::has_addcolumndata>, {DATA_OBJECT("dataObject")}, addDataToColumn,
     addDataToColumnIsClean},
    {"GetDataFromColumn", claim<&PT::has_getcolumndata>, {DATA_OBJECT("dataObject")}, getDataFromColumn},
    {"GetDataRangeFromColumn", claim<&PT::has_getrange>, {DATA_OBJECT("dataObject")}, getDataRangeFromColumn},
    {"GetNumColumns", claim<&PT::has_getnumcolumns>, {DATA_OBJECT(CLAIMED)},
     answerOf<&PITavlix::getNumColumns, &PR::set_number>},
    {"CreateArray", claim<&PT::has_createarray>, {DATA_OBJECT("dataObject")}, createArray},
    {"GetArray", claim<&PT::has_getarray>, {DATA_OBJECT("dataObject")}, getArray},
    {"GetNumArrays", claim<&PT::has_getnumarrays>, {DATA_OBJECT(CLAIMED)},
     answerOf<&PITavlix::getNumArrays, &PR::set_number>},
    {"Create3dArray", claim<&PT::has_create3darray>, {DATA_OBJECT("dataObject")}, create3dArray},
    {"Get3dArray", claim<&PT::has_get3darray>, {DATA_OBJECT("dataObject")}, get3dArray},
    {"ForceDataCollection", claim<&PT::has_force>, {DATA_OBJECT("id")}, forceDataCollection},
    {"AddArrayData", claim<&PT::has_addarraydata>, {DATA_OBJECT("dataObject")}, addArrayData},
    {"Add3dArrayData", claim<&PT::has_add3darraydata>, {DATA_OBJECT("dataObject")}, add3dArrayData},
    {"GetArrayData", claim<&PT::has_getarraydata>, {DATA_OBJECT("dataObject")}, getArrayData},
    {"Get3dAdditionalInfo", claim<&PT::has_get3dinfo>, {DATA_OBJECT("dataObject")}, get3dAdditionalInfo},
    {"AddArrayGate", claim<&PT::has_addarraygate>, {DATA_OBJECT("dataObject")}, addArrayGate},
    {"Add3dArrayGate", claim<&PT::has_add3darraygate>, {DATA_OBJECT("dataObject")}, add3dArrayGate},
    {"Get3dArrayGate", claim<&PT::has_get3darraygate>, {DATA_OBJECT("dataObject")}, get3dArrayGate},
    {"GetColumnForDataTableCell", claim<&PT::has_getcolumnfordatatablecell>,
     {{Arg::TABLE, "dataTableId", TEXT_INVALID_DATA_TABLE_ID}}, getColumnForDataTableCell},
};

// Goes out together with RETURN_INVALID_HOST, for whichever command reaches the guard outside the
// plotting application.
constexpr char TEXT_TAVLIX_ONLY[] = "Command only valid with a Tavlix host";
// Application ids of the plotting application's two lines (2 and 6): with the bit
// of value 4 cleared, exactly these give 2.
constexpr int TAVLIX_ID = 2;
// Masking works on the whole id, not just on its low bits: 2 & ~4 and 6 & ~4 both give 2, while 3
// & ~4 stays 3 and 10 & ~4 stays 10, so those two are not taken for the plotting application.
constexpr int LINE_10_BIT = 4;

// Puts the host test in front of the command table. The constructor asks for the application id
// and adds the table as a child only in the plotting application; execute then either refuses on
// its own or lets the composite pass the command to that child. The two RunningInTavlix queries
// are kept in a separate table, since the guard would refuse them in just the hosts where a client
// needs to ask.
class TavlixOnlyProcessor : public CompositeProcessor {
public:
  // The id is read here and not per command, so one processor gives the same verdict for its whole
  // life. The flag is set in the initializer list because it is const, and the body below already
  // depends on it.
  TavlixOnlyProcessor() : inTavlix_((PICommon::getApplicationId() & ~LINE_10_BIT) == TAVLIX_ID)
  {
    // In another host no child is added, and this processor does not cause the table of plotting
    // commands to be built.
    if (inTavlix_)
      addChild_(std::make_unique<CommandTableProcessor>(tavlixOnlyCommands()));
  }
  // Replaces the composite's own execute so that the host is checked before a child sees the
  // command.
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override
  {
    // The guard does not look at the command: outside the plotting application a command with no
    // piTavlix part is refused just like one with it. Whatever must still be served there has to
    // be handled before this processor is asked.
    if (!inTavlix_) {
      setErrorCode(response, RemoteApi::RETURN_INVALID_HOST, TEXT_TAVLIX_ONLY);
      // The refusal travels in the response's return code and text; the returned 0 does not tell
      // the caller about it.
      return 0;
    }
    // The explicit qualification is needed: an unqualified call would come back to this override
    // and recurse without end.
    return CompositeProcessor::execute(command, response, idMaps);
  }

private:
  // Const, so it cannot drift from the child list, which the constructor filled according to the
  // same value.
  const bool inTavlix_;
};

}  // namespace

// The two queries any host can answer. Their table is not behind the guard, so RunningInTavlix can
// be answered where the plotting commands are refused.
const CommandTable& tavlixQueryCommands()
{
  // A function-local static is built on the first call, once even if several threads arrive
  // together, and later callers share it. The rows are passed twice, as an argument and as the
  // template argument of firstClaimed; both must name the same array, or the lookup would be made
  // for other rows than the table holds.
  static const CommandTable table("PITavlixProcessor", tavlixCommand, tavlixReply, PT::default_instance(), QUERY_ROWS,
                                  firstClaimed<QUERY_ROWS>);
  return table;
}

// Shares the command and reply accessors with the query table, so both read and write the same
// piTavlix part; only the name and the rows differ. Called from the processor's constructor when
// the host is the plotting application.
const CommandTable& tavlixOnlyCommands()
{
  // Built once and then shared by the processors made later. A new command needs only a row in
  // TAVLIX_ONLY_ROWS, as the lookup is instantiated from that array.
  static const CommandTable table("TavlixOnlyProcessor", tavlixCommand, tavlixReply, PT::default_instance(),
                                  TAVLIX_ONLY_ROWS, firstClaimed<TAVLIX_ONLY_ROWS>);
  return table;
}

// Gives the caller sole ownership of a new processor. Each one asks for the application id itself,
// while the table behind it is shared. The class stays private to this file, so callers see only
// the interface.
std::unique_ptr<MessageProcessorInterface> makeTavlixOnlyProcessor()
{
  return std::make_unique<TavlixOnlyProcessor>();
}

}  // namespace RemoteApiLibrary
