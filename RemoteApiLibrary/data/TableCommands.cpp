// The data-table commands: create tables with typed columns, add columns and
// rows, read rows back through the host's row callback, read the columns and
// the table's name. Listing, finding and removing tables are scenario commands.

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/data/DataCommandSupport.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "framework/data/PIDataTable.h"

namespace RemoteApiLibrary {
namespace {

namespace Table = RemoteApi::PIData::Table;
using TC = Table::Command;
using TR = Table::Response;

constexpr char TEXT_AT_LEAST_ONE_ROW[] = "Must specify at least one row.";

// Turns each row the host hands over into a protocol row of the reply, each cell
// read as the storage type of its column.
class TableRowFunctor : public PerDataTableRowFunctor {
public:
  TableRowFunctor(google::protobuf::RepeatedPtrField<Table::Row>& rows,
                  std::map<long, UTILS::VariableType_t> storageTypes)
      : rows_(rows), storageTypes_(std::move(storageTypes))
  {
  }

  // A row is added with its time even if none of its cells can be read. The answer is 1 in either
  // case, so a skipped cell does not look like a failure to the host.
  int operator()(const DataTableRow& row) override
  {
    Table::Row& out = *rows_.Add();
    out.set_time(row.time);
    for (const auto& pair : row.cells) {
      // Row cells are keyed by unsigned long and the type map by long, hence the cast. A cell
      // whose column has no entry, or whose pointer is null, is left out, so a reply row may hold
      // fewer cells than the table has columns. That is why each cell carries its column index.
      const auto type = storageTypes_.find(static_cast<long>(pair.first));
      if (type == storageTypes_.end() || pair.second == nullptr)
        continue;
      addCell_(out, pair.first, *pair.second, type->second);
    }
    return 1;
  }

private:
  // Folds the storage widths into the four value fields of a protocol cell: an 8-bit 9 goes out as
  // uint64value 9. The cell is added after getValue has succeeded, so a failed read leaves no cell
  // with an index and no value.
  static void addCell_(Table::Row& out, unsigned long column, const DataTableCell& cell, UTILS::VariableType_t type)
  {
    switch (type) {
    case UTILS::VT_UINT8:
    case UTILS::VT_UINT16:
    case UTILS::VT_UINT32:
    case UTILS::VT_UINT64: {
      unsigned long value = 0;
      if (cell.getValue(value) == 0) {
        Table::Cell& c = *out.add_cells();
        c.set_index(column);
        c.set_uint64value(value);
      }
      break;
    }
    case UTILS::VT_INT8:
    case UTILS::VT_INT16:
    case UTILS::VT_INT32:
    case UTILS::VT_INT64: {
      // Signed types have their own branch so that a negative value stays negative in the reply.
      long value = 0;
      if (cell.getValue(value) == 0) {
        Table::Cell& c = *out.add_cells();
        c.set_index(column);
        c.set_int64value(value);
      }
      break;
    }
    case UTILS::VT_FLOAT:
    case UTILS::VT_DOUBLE: {
      double value = 0.0;
      if (cell.getValue(value) == 0) {
        Table::Cell& c = *out.add_cells();
        c.set_index(column);
        c.set_doublevalue(value);
      }
      break;
    }
    case UTILS::VT_STRING: {
      std::string value;
      if (cell.getValue(value) == 0) {
        Table::Cell& c = *out.add_cells();
        c.set_index(column);
        c.set_stringvalue(value);
      }
      break;
    }
    default:  // no storage type, or one this system does not know: left out
      break;
    }
  }

  // Points into the reply, which has to outlive the functor. getRows keeps to this by using the
  // functor just within its own call.
  google::protobuf::RepeatedPtrField<Table::Row>& rows_;
  // Keyed by the column ids from getDataTableColumns and complete before the walk starts, so the
  // host is not asked for a type again for each cell.
  std::map<long, UTILS::VariableType_t> storageTypes_;
};

void addRows(Call& call)
{
  for (const Table::Row& in : call.argument<Table::AddRow>().rows()) {
    // A row without cells is skipped without an error, so a command with nothing but such rows
    // succeeds and adds nothing.
    if (in.cells_size() == 0)
      continue;
    // Built anew for each protocol row, so no cell of one row can carry over into the next.
    DataTableRow row;
    row.time = in.time();
    row.cells.reserve(static_cast<std::size_t>(in.cells_size()));
    // One cell per column, in column order; a later cell of a column replaces it.
    for (const Table::Cell& cell : in.cells()) {
      const unsigned long column = cell.index();
      // The first value present in this order is used, and its type picks the setValue overload. A
      // cell with an index but no value sets nothing.
      if (cell.has_doublevalue())
        row.setValue(column, cell.doublevalue());
      else if (cell.has_stringvalue())
        row.setValue(column, cell.stringvalue());
      else if (cell.has_int64value())
        row.setValue(column, static_cast<long>(cell.int64value()));
      else if (cell.has_uint64value())
        row.setValue(column, static_cast<unsigned long>(cell.uint64value()));
    }
    // The host's table calls do not agree on their results: 0 means failure from addDataTableRow,
    // forEachDataTableRow, addDataTable and setDataTableColumnUnits, but success from
    // getDataTableColumns and addDataTableColumn. Check which kind a call is before copying a test
    // from a neighbour.
    if (::PIData::addDataTableRow(call.hostTable(), &row) == 0) {
      call.failed("Failed to add row to table; check console and/or Plug-in console for error messages.");
      return;  // the rows before it stay
    }
  }
}

void getRows(Call& call)
{
  const Table::GetRows& get = call.argument<Table::GetRows>();
  const long table = call.hostTable();
  TR& reply = call.reply<TR>();
  std::vector<long> columns;
  if (::PIData::getDataTableColumns(table, &columns) != 0) {
    call.failed("Failed to get column information from table; check console and/or Plug-in console for error messages.");
    return;
  }
  std::map<long, UTILS::VariableType_t> types;
  for (const long column : columns) {
    // Starts at 0 because the host's result is not looked at: if the type is not filled in, the
    // map still gets a defined value.
    UTILS::VariableType_t type = static_cast<UTILS::VariableType_t>(0);
    ::PIData::getDataTableColumnStorageType(table, column, &type);
    types[column] = type;
  }
  // The functor writes straight into the reply while the host walks the time window, so no second
  // list of rows is held. The types are moved in and must not be used here afterwards.
  TableRowFunctor functor(*reply.mutable_rows(), std::move(types));
  if (::PIData::forEachDataTableRow(table, get.starttime(), get.endtime(), &functor) == 0)
    call.failed("Failed to get row data from table; check console and/or Plug-in console for error messages.");
}

void addColumns(Call& call)
{
  const Table::AddColumn& add = call.argument<Table::AddColumn>();
  TR& reply = call.reply<TR>();  // present also when the id is refused
  // The id is resolved here and not by a check in TABLE_ROWS, because the reply has to be present
  // before the refusal.
  const long table = call.ids().tableInterface(add.id());
  if (table == 0) {
    call.refuse(TEXT_INVALID_DATA_TABLE_ID);
    return;
  }
  // AddAlreadyReserved below does not grow the list, so room for one id per requested column must
  // be reserved first.
  auto& ids = *reply.mutable_columnid();
  ids.Reserve(add.columns_size());
  for (const Table::Column& column : add.columns()) {
    long id = 0;
    const int result =
        ::PIData::addDataTableColumn(table, &id, column.name(), static_cast<UTILS::VariableType_t>(column.type()),
                                     static_cast<UTILS::UnitType_t>(column.unit()));
    // A failed column does not end the command. It answers all ones, 18446744073709551615, so that
    // ids stay aligned with the request: if the second of three columns fails, the reply holds an
    // id, that number and an id.
    ids.AddAlreadyReserved(result == 0 ? static_cast<std::uint64_t>(id) : ~std::uint64_t{0});
  }
}

void createTable(Call& call)
{
  const Table::Create& create = call.argument<Table::Create>();
  // Three parallel lists: the same index in each describes one column, so they have to be filled
  // together and in the client's order.
  std::vector<std::string> names;
  std::vector<UTILS::VariableType_t> types;
  std::vector<UTILS::UnitType_t> units;
  names.reserve(static_cast<std::size_t>(create.columns_size()));
  types.reserve(names.capacity());
  units.reserve(names.capacity());
  for (const Table::Column& column : create.columns()) {
    names.push_back(column.name());
    types.push_back(static_cast<UTILS::VariableType_t>(column.type()));
    units.push_back(static_cast<UTILS::UnitType_t>(column.unit()));
  }
  long table = 0;
  if (::PIData::addDataTable(call.host(), create.name(), &names, &types, &table) == 0) {
    call.failed("Failed to create table; check console and/or Plug-in console for error messages.");
    return;
  }
  // Units need the table's host id, so they follow in a second call once the table exists.
  if (::PIData::setDataTableColumnUnits(table, &units) == 0) {
    call.failed("Failed to add units to table; check console and/or Plug-in console for error messages.");
    return;  // the table stays, without a client id
  }
  // The client's id is made last, after both host calls have worked. A supplied id is passed with
  // its presence flag, so the id map can tell a supplied 0 from none.
  call.reply<TR>().set_uniqueid(call.ids().tableCreateId(create.has_suppliedid(), create.suppliedid(), table));
}

void getColumns(Call& call)
{
  const long table = call.hostTable();
  std::vector<long> columns;
  if (::PIData::getDataTableColumns(table, &columns) != 0) {
    call.failed("Failed to get column header from table; check console and/or Plug-in console for error messages.");
    return;
  }
  TR& reply = call.reply<TR>();
  reply.mutable_columns()->Reserve(static_cast<int>(std::min<std::size_t>(columns.size(), INT_MAX)));
  for (const long column : columns) {
    // Preset values, because the results of the three host calls are not looked at: a column that
    // cannot be described is still listed, with an empty name and zeros.
    std::string name;
    UTILS::VariableType_t type = static_cast<UTILS::VariableType_t>(0);
    UTILS::UnitType_t unit = static_cast<UTILS::UnitType_t>(0);
    ::PIData::getDataTableColumnName(table, column, &name);
    ::PIData::getDataTableColumnStorageType(table, column, &type);
    ::PIData::getDataTableColumnUnits(table, column, &unit);
    Table::Column& out = *reply.add_columns();
    // The host's column id, the same number that identifies a cell in addRows and getRows, not the
    // position in this list.
    out.set_index(static_cast<std::uint64_t>(column));
    out.set_name(name);
    Call::setEnum(out, Table::Column::kTypeFieldNumber, type);
    Call::setEnum(out, Table::Column::kUnitFieldNumber, static_cast<int>(unit));
  }
}

void getTableInfo(Call& call)
{
  const std::string name = ::PIData::getDataTableName(call.hostTable());
  // The host hands back the name without a result code, so an empty name is the sign of failure.
  if (name.empty()) {
    call.failed("Failed to get name for table; check console and/or Plug-in console for error messages.");
    return;
  }
  call.reply<TR>().mutable_tableinfo()->set_name(name);
}

// The typed look for unknown fields in the rows (see CommandRow::clean).
bool addRowsIsClean(const google::protobuf::Message& argument)
{
  // The cast is unchecked and relies on the table below, where this function is attached to the
  // AddRow command alone.
  const auto& add = static_cast<const Table::AddRow&>(argument);
  if (!add.unknown_fields().empty())
    return false;
  for (const Table::Row& row : add.rows())
    if (!flatListIsClean(row, row.cells()))
      return false;
  return true;
}

// The bodies lean on the checks listed here: those that use hostTable have an Arg::TABLE check,
// and createTable uses the host object checked from hostId. A new body that calls hostTable needs
// that check in its row as well.
constexpr CommandRow TABLE_ROWS[] = {
    {"AddRow", claim<&TC::has_addrows>,
     {{Arg::NOT_EMPTY, "rows", TEXT_AT_LEAST_ONE_ROW}, {Arg::TABLE, "id", TEXT_INVALID_DATA_TABLE_ID}}, addRows,
     addRowsIsClean},
    {"GetRow", claim<&TC::has_getrows>,
     {{Arg::REQUIRE, "id", "Must specify a Data Table ID."},
      {Arg::TABLE, "id", TEXT_INVALID_DATA_TABLE_ID},
      {Arg::REQUIRE, "startTime", TEXT_MUST_SPECIFY_START_TIME},
      {Arg::REQUIRE, "endTime", TEXT_MUST_SPECIFY_END_TIME}},
     getRows},
    {"AddColumn", claim<&TC::has_addcolumns>, {{Arg::NOT_EMPTY, "columns", "Must specify at least one column."}},
     addColumns},
    {"CreateTable", claim<&TC::has_create>, {{Arg::ENTITY_OR_SCENARIO, "hostId", "Invalid Unique Host ID."}},
     createTable},
    {"GetTableHeader", claim<&TC::has_getcolumns>, {{Arg::TABLE, CLAIMED, TEXT_INVALID_DATA_TABLE_ID}}, getColumns},
    {"GetTableInfo", claim<&TC::has_gettableinfo>, {{Arg::TABLE, CLAIMED, TEXT_INVALID_DATA_TABLE_ID}}, getTableInfo},
};

}  // namespace

const CommandTable& tableCommands()
{
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. C++ makes this initialisation happen once even if several threads call at the same
  // time.
  static const CommandTable table("PIDataTableProcessor",
                                  dataCommand<&RemoteApi::PIData::Command::has_table, &RemoteApi::PIData::Command::table>,
                                  dataReply<&RemoteApi::PIData::Response::mutable_table>, TC::default_instance(),
                                  TABLE_ROWS, firstClaimed<TABLE_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
