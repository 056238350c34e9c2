// The plot-pair commands: create a pair from two column descriptions or from the
// names of data objects and their columns, remove it, read back either column and
// list a plot's pairs. The client knows a pair by the id of the plot-pair Map, the
// host by its handle; the data objects and entities a column names cross through
// the entity Map both ways.

#include <climits>
#include <string>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/plotting/PITavlixPairs.h"

namespace RemoteApiLibrary {

namespace {
using PT = RemoteApi::PITavlix::Command;
using PR = RemoteApi::PITavlix::Response;
using WireColumn = RemoteApi::PITavlix::PlotDataColumn;

constexpr char TEXT_INVALID_PAIR_ID[] = "Invalid Plot Pair ID.";
// Field number of PlotDataColumn.columnType, for a host value that the schema may
// not declare.
constexpr int COLUMN_TYPE_FIELD = 1;

// "Failed to execute <Command>; check console and/or Plug-in console for error messages"
#define KORV_FAILED_TEXT(command) \
  "Failed to execute " command "; check console and/or Plug-in console for error messages"

// A column or array number for the host's int: the host's own numbers travel
// widened with their sign, so a value that is an int read as a signed 64-bit
// number is taken; any other is refused rather than cut to another column.
bool hostInt(Call& call, std::uint64_t value, const char* field, int& out)
{
  const auto signedValue = static_cast<std::int64_t>(value);
  if (signedValue < INT_MIN || signedValue > INT_MAX) {
    call.refuseInvalidValue(field);
    return false;
  }
  out = static_cast<int>(signedValue);
  return true;
}

// A column description for the host: every field is copied whatever the column
// type, absent ones as their schema defaults. The data object of any column but
// time must be known; a range destination other than 0 must be a known entity.
// False after refusing.
bool hostColumn(Call& call, const WireColumn& column, PITavlix::PlotDataColumn_t& out)
{
  IdMaps& ids = call.ids();
  out.columnType = column.columntype();
  out.id = ids.entityInterface(column.id());
  if (column.columntype() != RemoteApi::PITavlix::PLOTCOL_TIME && out.id == 0) {
    call.refuse(TEXT_INVALID_DATA_OBJECT_ID);
    return false;
  }
  if (!hostInt(call, column.columnnum(), "columnNum", out.columnNum) ||
      !hostInt(call, column.arraycolumn(), "arrayColumn", out.arrayColumn))
    return false;
  out.rangeDestination = 0;
  if (column.rangedestination() != 0) {
    out.rangeDestination = ids.entityInterface(column.rangedestination());
    if (out.rangeDestination == 0) {
      call.refuse(TEXT_INVALID_UNIQUE_ID);
      return false;
    }
  }
  out.calcType = ConvertTypes::toPiCalculationType(column.calctype());
  out.displayText = column.displaytext();
  return true;
}

// The client id of a data object or entity the host names; 0 names none.
std::uint64_t clientObject(IdMaps& ids, unsigned long hostId) { return hostId == 0 ? 0 : ids.entityPlugin(hostId); }

// The host's description of a column for the client: the column type always, the
// other fields as the type asks.
void wireColumn(IdMaps& ids, const PITavlix::PlotDataColumn_t& column, WireColumn& out)
{
  Call::setEnum(out, COLUMN_TYPE_FIELD, column.columnType);
  if (column.columnType == PITavlix::PLOTCOL_TIME)
    return;
  out.set_id(clientObject(ids, column.id));
  switch (column.columnType) {
  case PITavlix::PLOTCOL_COLUMN: out.set_columnnum(static_cast<std::uint64_t>(std::int64_t{column.columnNum})); break;
  case PITavlix::PI_PLOTCOL_RANGE:
    out.set_rangedestination(clientObject(ids, column.rangeDestination));
    out.set_calctype(ConvertTypes::fromPiCalculationType(column.calcType));
    break;
  case PITavlix::PI_PLOTCOL_ARRAYDATA:
    out.set_arraycolumn(static_cast<std::uint64_t>(std::int64_t{column.arrayColumn}));
    break;
  case PITavlix::PI_PLOTCOL_TEXT: out.set_displaytext(column.displayText); break;
  default: break;
  }
}

using ColumnCall = int (*)(void*, PITavlix::PlotDataColumn_t*);

void getPlotColumn(Call& call, std::uint64_t clientId, ColumnCall host, const char* failure)
{
  void* pair = nullptr;
  if (!pairOf(call, clientId, pair))
    return;
  PITavlix::PlotDataColumn_t column{};
  if (host(pair, &column) != 0) {
    call.failed(failure);
    return;
  }
  wireColumn(call.ids(), column, *call.reply<PR>().mutable_plotdatacolumn());
}
}  // namespace

bool pairOf(Call& call, std::uint64_t clientId, void*& handle)
{
  handle = call.ids().plotPairInterface(clientId);
  if (handle == nullptr) {
    call.refuse(TEXT_INVALID_PAIR_ID);
    return false;
  }
  return true;
}

// Nothing reaches the host unless the plot and every id in the columns are known.
void createPlotPair(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::CreatePlotPair>();
  int plot = 0;
  if (!plotOf(call, a.plotid(), plot))
    return;
  PITavlix::PlotDataColumn_t x{};
  PITavlix::PlotDataColumn_t y{};
  if (!hostColumn(call, a.xcolumn(), x) || (a.has_ycolumn() && !hostColumn(call, a.ycolumn(), y)))
    return;
  void* pair = PITavlix::createPlotPair(plot, &x, a.has_ycolumn() ? &y : nullptr);
  if (pair == nullptr) {
    call.failed(KORV_FAILED_TEXT("CreatePlotPair"));
    return;
  }
  call.reply<PR>().add_ids(call.ids().plotPairCreateId(a.has_suppliedid(), a.suppliedid(), pair));
}

// Absent y names travel as empty texts.
void createPlotPairString(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::CreatePlotPairString>();
  int plot = 0;
  if (!plotOf(call, a.plotid(), plot))
    return;
  void* pair = PITavlix::createPlotPair(plot, a.xobject(), a.xcolumn(), a.yobject(), a.ycolumn());
  if (pair == nullptr) {
    call.failed(KORV_FAILED_TEXT("CreatePlotPairString"));
    return;
  }
  call.reply<PR>().add_ids(call.ids().plotPairCreateId(a.has_suppliedid(), a.suppliedid(), pair));
}

// A failed removal leaves the pair paired.
void removePlotPair(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::RemovePlotPair>();
  int plot = 0;
  void* pair = nullptr;
  if (!plotOf(call, a.plotid(), plot) || !pairOf(call, a.plotpair(), pair))
    return;
  if (PITavlix::removePlotPair(plot, pair) != 0) {
    call.failed(KORV_FAILED_TEXT("RemovePlotPair"));
    return;
  }
  if (call.ids().plotPairRemoveByPluginId(a.plotpair()) != 0)
    call.failed("Failed to remove Plot Pair ID from internal mappings; check console and/or Plug-in console for "
                "error messages");
}

void getPlotColumnX(Call& call)
{
  getPlotColumn(call, call.command<PT>().getplotcolumnx(), PITavlix::getPlotColumnX,
                KORV_FAILED_TEXT("GetPlotColumnX"));
}

void getPlotColumnY(Call& call)
{
  getPlotColumn(call, call.command<PT>().getplotcolumny(), PITavlix::getPlotColumnY,
                KORV_FAILED_TEXT("GetPlotColumnY"));
}

// Pairs the user made get automatic ids, the same on every listing.
void retrievePlotPairList(Call& call)
{
  int plot = 0;
  if (!plotOf(call, call.command<PT>().retrieveplotpairlist(), plot))
    return;
  std::vector<void*> pairs;
  PITavlix::retrievePlotPairList(plot, &pairs);
  auto& reply = call.reply<PR>();  // present even without a pair
  for (void* pair : pairs)
    reply.add_ids(call.ids().plotPairPlugin(pair));
}

}  // namespace RemoteApiLibrary
