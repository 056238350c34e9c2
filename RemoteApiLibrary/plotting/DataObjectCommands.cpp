// The data-object and column commands: make and describe data objects (named
// sources of plotted data), add columns of timed samples, write samples, read
// single values and time ranges back, force the host to collect data now, and
// find the column that shows a data-table cell. The client knows a data object
// by an id of the entity map; an unknown one never reaches the host (the row's
// id step refuses it). Column numbers are the host's own indices; one its int
// cannot hold is refused rather than cut to another column.

#include <utility>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/plotting/PITavlixData.h"

namespace RemoteApiLibrary {

namespace {
using PT = RemoteApi::PITavlix::Command;
using PR = RemoteApi::PITavlix::Response;

// Field number of Column.type, for a host unit that the schema may not declare.
constexpr int COLUMN_TYPE_FIELD = 2;
// What the time of a found value holds when the host found none.
constexpr double NO_TIME = -999999999.0;
}  // namespace

// Only a name the client sent counts (the schema's default "None" does not);
// colour and icon follow the creation, and the object is paired only once made.
void createDataObject(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::DataObject>();
  if (!a.has_name() || a.name().empty()) {
    call.failed("Failed to execute CreateDataObject; must specify a name");
    return;
  }
  const unsigned long object = PITavlix::createDataObject(a.name());
  if (object == 0) {
    call.failed("Failed to execute CreateDataObject; check console and/or Plug-in console for error messages");
    return;
  }
  if (a.has_color())
    PITavlix::setDataObjectColor(object, a.color());
  if (a.has_icon())
    PITavlix::setDataObjectIcon(object, a.icon());
  call.reply<PR>().add_ids(call.ids().entityCreateId(a.has_suppliedid(), a.suppliedid(), object));
}

// The host's name of the object tells whether it still has it; nothing is
// applied when it has not.
void setDataObject(Call& call)
{
  const auto& object = call.argument<RemoteApi::PITavlix::SetDataObject>().object();
  const unsigned long host = call.host();
  if (PITavlix::getDataObjectName(host).empty()) {
    call.failed("Failed to execute SetDataObject; must provide a valid ID");
    return;
  }
  if (object.has_name() && !object.name().empty())
    PITavlix::setDataObjectName(host, object.name());
  if (object.has_color())
    PITavlix::setDataObjectColor(host, object.color());
  if (object.has_icon())
    PITavlix::setDataObjectIcon(host, object.icon());
}

void getDataObject(Call& call)
{
  const std::uint64_t clientId = call.command<PT>().getdataobject();
  if (clientId == 0) {
    call.failed("Failed to execute GetDataObject; must provide a valid ID");
    return;
  }
  std::uint64_t host = 0;
  if (!call.entity(clientId, host, TEXT_INVALID_DATA_OBJECT_ID))
    return;
  const std::string name = PITavlix::getDataObjectName(host);
  if (name.empty()) {
    call.failed("Failed to execute GetDataObject; invalid ID");
    return;
  }
  RemoteApi::PITavlix::DataObject& reply = *call.reply<PR>().mutable_dataobject();
  reply.set_name(name);
  reply.set_color(PITavlix::getDataObjectColor(host));
  reply.set_icon(PITavlix::getDataObjectIcon(host));
}

void getDataObjectList(Call& call)
{
  std::vector<unsigned long> objects;
  PITavlix::getDataObjectList(&objects);
  auto& reply = call.reply<PR>();  // present even without an object
  for (const unsigned long object : objects)
    reply.add_ids(call.ids().entityPlugin(object));
}

void createColumn(Call& call)
{
  const auto& column = call.argument<RemoteApi::PITavlix::CreateColumn>().column();
  const int index =
      PITavlix::createColumn(call.host(), column.name(), static_cast<UTILS::UnitType_t>(column.type()));
  if (index < 0) {
    call.failed("Failed to execute CreateColumn; check console and/or Plug-in console for error messages");
    return;
  }
  call.reply<PR>().add_ids(static_cast<std::uint64_t>(index));
}

void getColumn(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::GetColumn>();
  int column = 0;
  if (!call.narrow(a.columnnum(), "columnNum", column))
    return;
  const std::string name = PITavlix::getColumnName(call.host(), column);
  UTILS::UnitType_t unit{};
  if (PITavlix::getColumnUnitType(call.host(), column, &unit) != 0) {
    call.failed("Failed to execute GetColumn; check console and/or Plug-in console for error messages");
    return;
  }
  RemoteApi::PITavlix::Column& reply = *call.reply<PR>().mutable_column();
  reply.set_name(name);
  Call::setEnum(reply, COLUMN_TYPE_FIELD, static_cast<int>(unit));
}

// Every sample in order; the host's storing is not reported.
void addDataToColumn(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::AddDataToColumn>();
  int column = 0;
  if (!call.narrow(a.columnnum(), "columnNum", column))
    return;
  const unsigned long host = call.host();
  const auto unit = static_cast<UTILS::UnitType_t>(a.type());
  for (const RemoteApi::PITavlix::ColumnPoint& point : a.points())
    PITavlix::addDataToColumn(host, column, point.time(), point.value(), unit);
}

bool addDataToColumnIsClean(const google::protobuf::Message& argument)
{
  const auto& a = static_cast<const RemoteApi::PITavlix::AddDataToColumn&>(argument);
  return flatListIsClean(a, a.points());
}

// One point: the value the host found and its time (both -999999999.0 when it
// found none).
void getDataFromColumn(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::GetDataFromColumn>();
  int column = 0;
  if (!call.narrow(a.columnnum(), "columnNum", column))
    return;
  double timeFound = NO_TIME;
  const double value = PITavlix::getDataFromColumn(call.host(), column, a.time(),
                                                   static_cast<PIData::PIDataRetrievalMethod_t>(a.method()),
                                                   static_cast<UTILS::UnitType_t>(a.type()), &timeFound);
  RemoteApi::PITavlix::ColumnPoint& point = *call.reply<PR>().add_points();
  point.set_time(timeFound);
  point.set_value(value);
}

// An empty range answers no plotting part at all.
void getDataRangeFromColumn(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::GetDataRangeFromColumn>();
  int column = 0;
  if (!call.narrow(a.columnnum(), "columnNum", column))
    return;
  std::vector<std::pair<double, double>> samples;
  if (PITavlix::getDataRangeFromColumn(call.host(), column, a.starttime(), a.endtime(), &samples) != 0) {
    call.failed("Failed to execute GetDataFromColumn; check console and/or Plug-in console for error messages");
    return;
  }
  if (samples.empty())
    return;
  auto& points = *call.reply<PR>().mutable_points();
  points.Reserve(static_cast<int>(samples.size()));
  for (const auto& sample : samples) {
    RemoteApi::PITavlix::ColumnPoint& point = *points.Add();
    point.set_time(sample.first);
    point.set_value(sample.second);
  }
}

void forceDataCollection(Call& call)
{
  int column = 0;
  if (!call.narrow(call.argument<RemoteApi::PITavlix::ForceDataCollection>().column(), "column", column))
    return;
  if (PITavlix::forceDataCollection(call.host(), column) != 0)
    call.failed("Failed to execute ForceDataCollection; check console and/or Plug-in console for error messages");
}

// Column 0 is a column like any other: only a negative answer fails.
void getColumnForDataTableCell(Call& call)
{
  long tableColumn = 0;
  if (!call.narrow(call.argument<RemoteApi::PITavlix::GetColumnForDataTableCell>().datacolumnid(), "dataColumnId",
                   tableColumn))
    return;
  const int column = PITavlix::getColumnForDataTableCell(call.hostTable(), tableColumn);
  if (column < 0) {
    call.failed(
        "Failed to execute GetColumnForDataTableCell; check console and/or Plug-in console for error messages");
    return;
  }
  call.reply<PR>().add_ids(static_cast<std::uint64_t>(column));
}

}  // namespace RemoteApiLibrary
