// The data-table commands end to end: tables, columns and rows as the host
// holds them, and rows read back through the row callback.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/PIDataTable.h"

namespace {

using commandTest::CommandTest;

// The reply for a table id the client does not know, such as 77 or 0. An addColumns with an
// unknown id also carries an empty table message, so its row spells the reply out.
const char* const INVALID_TABLE = R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Data Table ID." })";

// Gives the tests a platform to own tables, and two helpers that look into the host directly.
// Commands name a table by the client's id, usually 5, while the helpers work with host ids;
// hostTable() leads from a table's name to the host id that cellsAt() needs.
class TableCommandTest : public CommandTest {
protected:
  // The platform must exist before a test creates its tables, since they name it as hostId 1.
  void SetUp() override
  {
    CommandTest::SetUp();
    send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1 } } })");
    p1_ = hostNamed("p1");
  }
  // The host id of the table of that name on p1.
  long hostTable(const std::string& name)
  {
    // Starts at 0, the value that the check of the table "spare" reads as not found.
    long id = 0;
    PIData::findDataTable(p1_, name, &id);
    return id;
  }
  // The host's row at `time`, column by column, as text.
  std::string cellsAt(long table, double time)
  {
    // Visits the rows of the window and gathers the cells of the wanted one. The text stays empty
    // both for a missing row and for a row without cells.
    struct Collect : PerDataTableRowFunctor {
      // The wanted time. A local struct cannot use the parameters of the function around it, so
      // the time has to be copied in before the walk.
      double time = 0;
      std::string text;
      int operator()(const DataTableRow& row) override
      {
        // An exact comparison is enough here: the times used are small whole numbers, which a
        // double holds exactly.
        if (row.time != time)
          return 1;
        // Cells are written in the order the row holds them, so the expected texts also check that
        // order.
        for (const auto& cell : row.cells) {
          std::string value;
          // Asks for the value as text whatever the column's type; a double of 0.5 arrives as
          // "0.500000".
          cell.second->getValue(value);
          text += std::to_string(cell.first) + "=" + value + ";";
        }
        return 1;
      }
    } collect;
    collect.time = time;
    // The window starts and ends at the same time, so it covers just the wanted moment.
    PIData::forEachDataTableRow(table, time, time, &collect);
    return collect.text;
  }

  // The host's id of p1, needed to find its tables by name.
  unsigned long p1_ = 0;
};

// Creates tables and columns, reads their descriptions back, and then lets single steps of the
// host fail to see what remains of a command done by half.
TEST_F(TableCommandTest, CreatingTablesAndColumns)
{
  // The rows build on each other: "temp" gets column id 2 because table 5 already has columns 0
  // and 1. A table without a suppliedId gets a client id from 4294967296 on, which is 2 to the
  // power 32. A column without type and unit is read back as vtFLOAT64 and CU_UNKNOWN. Reading
  // three columns takes ten calls, one for the list and three per column.
  runRows({
      {R"(piData { table { create { hostId: 1 name: "fuel" suppliedId: 5
             columns { name: "level" } columns { name: "tank" type: vtSTRING unit: CU_UNKNOWN } } } })",
       {"261.1", "261.4"}, R"(piData { table { uniqueId: 5 } })"},
      // Owned by no entity.
      {R"(piData { table { create { hostId: 0 name: "global" } } })", {"261.1", "261.4"},
       R"(piData { table { uniqueId: 4294967296 } })"},
      {R"(piData { table { create { hostId: 9 name: "x" } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique Host ID." })"},
      {R"(piData { table { addColumns { id: 5 columns { name: "temp" type: vtINT32 } } } })", {"261.34"},
       R"(piData { table { columnId: 2 } })"},
      // Empty list before the id; an unknown id leaves an empty table reply.
      {R"(piData { table { addColumns { id: 99 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify at least one column." })"},
      {R"(piData { table { addColumns { id: 99 columns { name: "x" } } } })", {},
       R"(piData { table { } } response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Data Table ID." })"},
      {R"(piData { table { getColumns: 5 } })", {"261.37", "261.18", "261.20", "261.19", "261.18", "261.20", "261.19", "261.18", "261.20", "261.19"},
       R"(piData { table { columns { index: 0 name: "level" type: vtFLOAT64 unit: CU_UNKNOWN }
                           columns { index: 1 name: "tank" type: vtSTRING unit: CU_UNKNOWN }
                           columns { index: 2 name: "temp" type: vtINT32 unit: CU_UNKNOWN } } })"},
      {R"(piData { table { getTableInfo: 5 } })", {"261.36"}, R"(piData { table { tableInfo { name: "fuel" } } })"},
      {R"(piData { table { getTableInfo: 77 } })", {}, INVALID_TABLE},
      {R"(piData { table { getColumns: 0 } })", {}, INVALID_TABLE},
  });

  // The host refuses the second of three columns: -1 in its place.
  int calls = 0;
  // The lambda holds a reference to the local counter, so the answer has to be cleared before the
  // counter goes out of scope.
  host().setTestAnswer(PIData::PI_SERVICE_DATA_TABLE, PIData::PI_TABLE_ADD_COLUMN,
                       [&calls](korvStandin::ServiceRequest& request) -> void* {
                         auto& record = request.as<PI_DATA_CATCHALL>();
                         // Counted before use, so the three calls hand out the ids 41, 42 and 43.
                         ++calls;
                         *static_cast<long*>(record.pointers.at(1)) = 40 + calls;
                         // For this call 0 is success and another value a refusal. The second call
                         // is refused although it also wrote 42; the reply must not show that id.
                         record.ints[1] = calls == 2 ? 1 : 0;
                         return nullptr;
                       });
  // The third column is still sent after the refused second. The reply's ids are unsigned, so -1
  // appears as 18446744073709551615, and the ids keep the places of their columns.
  runRows({{R"(piData { table { addColumns { id: 5 columns { name: "a" } columns { name: "b" } columns { name: "c" } } } })",
            {"261.34", "261.34", "261.34"}, R"(piData { table { columnId: [41, 18446744073709551615, 43] } })"}});
  // Back to the host's own behaviour; the next command has to create a real table before its
  // second step fails.
  host().clearTestAnswers();

  // The units call fails: the table stays, without a client id; the list names it.
  answerNothing(PIData::PI_SERVICE_DATA_TABLE, PIData::PI_TABLE_SET_COLUMN_UNITS);
  runRows({{R"(piData { table { create { hostId: 1 name: "spare" suppliedId: 6 } } })", {"261.1", "261.4"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to add units to table; check console and/or Plug-in console for error messages." })"}});
  // The host holds the table even though the command reported a failure.
  EXPECT_NE(0, hostTable("spare"));
  host().clearTestAnswers();
  // The supplied id 6 was not taken into use by the failed command. When the list meets the table
  // it assigns the next free id, 4294967297, one after that of "global". "global" itself is
  // missing, as p1 does not own it.
  runRows({{R"(piData { scenario { getTableList: 1 } })", {"261.35"},
            R"(piData { scenario { getList { uniqueId: [5, 4294967297] } } })"}});
  // Now the first step fails, so the units call does not follow and one call is expected.
  answerNothing(PIData::PI_SERVICE_DATA_TABLE, PIData::PI_TABLE_ADD);
  runRows({{R"(piData { table { create { hostId: 1 name: "never" } } })", {"261.1"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to create table; check console and/or Plug-in console for error messages." })"}});
}

// Checks how the cells of a row are put in order before they reach the host, and that a failing
// row ends the command.
TEST_F(TableCommandTest, AddingRows)
{
  // Six columns, so that the cells can arrive out of order and in different types; c0, c1 and c5
  // take the default type.
  send(R"(piData { table { create { hostId: 1 name: "t" suppliedId: 5
         columns { name: "c0" } columns { name: "c1" } columns { name: "c2" type: vtSTRING }
         columns { name: "c3" type: vtINT64 } columns { name: "c4" type: vtUINT64 } columns { name: "c5" } } } })");
  // The host's id, for cellsAt(); the commands go on using 5.
  const long table = hostTable("t");
  // The cells of the second row come as 5, 2, 5, 0, 3, 4, 1: unsorted, with column 5 given twice
  // and column 1 without a value. An empty row is skipped without failing the command, so the
  // reply is still RETURN_OK.
  runRows({
      {R"(piData { table { addRows { id: 5 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify at least one row." })"},
      {R"(piData { table { addRows { id: 77 rows { time: 1 cells { index: 0 doubleValue: 1 } } } } })", {}, INVALID_TABLE},
      // The first row has no cells: only the second reaches the host.
      {R"(piData { table { addRows { id: 5 rows { time: 1 } rows { time: 2
             cells { index: 5 doubleValue: 1 } cells { index: 2 stringValue: "two" } cells { index: 5 doubleValue: 9 }
             cells { index: 0 doubleValue: 0.5 stringValue: "ignored" } cells { index: 3 int64Value: -7 }
             cells { index: 4 uint64Value: 18446744073709551615 } cells { index: 1 } } } } })",
       {"261.6"}, R"(response { returnCode: RETURN_OK })"},
  });
  // Column 2 then 5 with the last value; the double wins over the text; the empty cell is left out.
  EXPECT_EQ("0=0.500000;2=two;3=-7;4=18446744073709551615;5=9.000000;", cellsAt(table, 2));
  // The row without cells at time 1 left nothing behind in the host.
  EXPECT_EQ("", cellsAt(table, 1));

  // A text that replaces an earlier one of its column goes as given, as a first
  // text does: its escapes are not removed (two backslashes stay two).
  runRows({{R"(piData { table { addRows { id: 5 rows { time: 3
                 cells { index: 2 stringValue: "a\\\\b" } cells { index: 2 stringValue: "c\\\\d" } } } } })",
            {"261.6"}, R"(response { returnCode: RETURN_OK })"}});
  // The command is a raw string with four backslashes, which the text format reads as two. The
  // literal here is not raw, so its four also stand for two.
  EXPECT_EQ("2=c\\\\d;", cellsAt(table, 3));

  // Two good rows are sent but one call is expected: the failure of the first ends the command
  // before the row at time 4.
  answerNothing(PIData::PI_SERVICE_DATA_TABLE, PIData::PI_TABLE_ADD_ROW);
  runRows({{R"(piData { table { addRows { id: 5 rows { time: 3 cells { index: 0 doubleValue: 1 } }
                                                 rows { time: 4 cells { index: 0 doubleValue: 1 } } } } })",
            {"261.6"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to add row to table; check console and/or Plug-in console for error messages." })"}});
}

// One column per storage type 1 to 11: each cell comes back in its typed field.
TEST_F(TableCommandTest, RowsAreReadInTheirColumnsTypes)
{
  // The columns are created in the order of the cell indexes used below, u8 as 0 up to s as 10.
  send(R"(piData { table { create { hostId: 1 name: "t" suppliedId: 5
         columns { name: "u8" type: vtUINT8 } columns { name: "i8" type: vtINT8 } columns { name: "u16" type: vtUINT16 }
         columns { name: "i16" type: vtINT16 } columns { name: "u32" type: vtUINT32 } columns { name: "i32" type: vtINT32 }
         columns { name: "u64" type: vtUINT64 } columns { name: "i64" type: vtINT64 } columns { name: "f32" type: vtFLOAT32 }
         columns { name: "f64" type: vtFLOAT64 } columns { name: "s" type: vtSTRING } } } })");
  // The values show a wrong width or sign: 200 does not fit a signed byte, 60000 no signed 16
  // bits, 4000000000 no signed 32 bits, and the 64-bit cells sit at the ends of their ranges. 0.5
  // is exact in a 32-bit float, so it returns unchanged. A read asks for the column list, then
  // once per column, eleven times, and then for the rows, even when the window turns out empty.
  runRows({
      {R"(piData { table { addRows { id: 5 rows { time: 1
             cells { index: 0 uint64Value: 200 } cells { index: 1 int64Value: -100 } cells { index: 2 uint64Value: 60000 }
             cells { index: 3 int64Value: -30000 } cells { index: 4 uint64Value: 4000000000 } cells { index: 5 int64Value: -2000000000 }
             cells { index: 6 uint64Value: 18446744073709551615 } cells { index: 7 int64Value: -9223372036854775808 }
             cells { index: 8 doubleValue: 0.5 } cells { index: 9 doubleValue: 2.25 } cells { index: 10 stringValue: "text" } } } } })",
       {"261.6"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { table { getRows { id: 5 startTime: 0 endTime: 10 } } })",
       {"261.37", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.7"},
       R"(piData { table { rows { time: 1
             cells { index: 0 uint64Value: 200 } cells { index: 1 int64Value: -100 } cells { index: 2 uint64Value: 60000 }
             cells { index: 3 int64Value: -30000 } cells { index: 4 uint64Value: 4000000000 } cells { index: 5 int64Value: -2000000000 }
             cells { index: 6 uint64Value: 18446744073709551615 } cells { index: 7 int64Value: -9223372036854775808 }
             cells { index: 8 doubleValue: 0.5 } cells { index: 9 doubleValue: 2.25 } cells { index: 10 stringValue: "text" } } } })"},
      // A window without rows: an empty table reply and no return code.
      {R"(piData { table { getRows { id: 5 startTime: 20 endTime: 30 } } })",
       {"261.37", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.20", "261.7"},
       R"(piData { table { } })"},
      {R"(piData { table { getRows { id: 77 startTime: 0 endTime: 1 } } })", {}, INVALID_TABLE},
      {R"(piData { table { getRows { id: 5 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a start time." })"},
      {R"(piData { table { getRows { startTime: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a Data Table ID." })"},
  });
}

// A cell that cannot give its column's type, a cell of a column the table does
// not list and a null cell are left out of the row.
TEST_F(TableCommandTest, CellsThatCannotGiveTheirTypeAreLeftOut)
{
  // Column 0 holds doubles and column 1 text; indexes above 1 are not in the table.
  send(R"(piData { table { create { hostId: 1 name: "t" suppliedId: 5 columns { name: "n" } columns { name: "s" type: vtSTRING } } } })");
  // A cell of the right type for column 0 whose read reports failure. The type matches on purpose,
  // so that the result of getValue is the one reason to leave it out.
  struct FailingCell : DataTableCellTyped<double> {
    FailingCell() : DataTableCellTyped<double>(1.0) {}
    int getValue(double&) const override { return 1; }
  };
  // Replaces just the walk over the rows. The column list still comes from the host's real table,
  // which is why the calls for two columns are expected below.
  host().setTestAnswer(PIData::PI_SERVICE_DATA_TABLE, PIData::PI_TABLE_FOR_EACH_ROW,
                       [](korvStandin::ServiceRequest& request) -> void* {
                         auto& record = request.as<PI_DATA_CATCHALL>();
                         DataTableRow row;
                         // Inside the window 0 to 10 of the command.
                         row.time = 1;
                         row.cells.emplace_back(0, new FailingCell);
                         row.cells.emplace_back(1, new DataTableCellTyped<std::string>("kept"));
                         row.cells.emplace_back(2, nullptr);
                         // A readable double, but column 42 is not in the table's list, so there
                         // is no column type to read it in.
                         row.cells.emplace_back(42, new DataTableCellTyped<double>(4.0));
                         (*static_cast<PerDataTableRowFunctor*>(record.pointers.at(1)))(row);
                         // For this call 1 means success, the reverse of the column calls, where 0
                         // does.
                         record.ints[1] = 1;
                         return nullptr;
                       });
  // One good cell is enough to keep the row, and the cells left out cause no error.
  runRows({{R"(piData { table { getRows { id: 5 startTime: 0 endTime: 10 } } })", {"261.37", "261.20", "261.20", "261.7"},
            R"(piData { table { rows { time: 1 cells { index: 1 stringValue: "kept" } } } })"}});
}

// Lets one host call fail per case and compares the whole reply. A failed getRows has already
// begun its table message, so an empty one stands beside the error; getColumns and getTableInfo
// answer with the error alone.
TEST_F(TableCommandTest, HostFailuresOfTheReads)
{
  send(R"(piData { table { create { hostId: 1 name: "t" suppliedId: 5 columns { name: "c" } } } })");
  const struct {
    // The table operation that is made to fail.
    int operation;
    const char* command;
    const char* reply;
  } cases[] = {
      {PIData::PI_TABLE_GET_COLUMNS, R"(piData { table { getRows { id: 5 startTime: 0 endTime: 1 } } })",
       R"(piData { table { } } response { returnCode: RETURN_COMMAND_FAILED
          description: "Failed to get column information from table; check console and/or Plug-in console for error messages." })"},
      {PIData::PI_TABLE_FOR_EACH_ROW, R"(piData { table { getRows { id: 5 startTime: 0 endTime: 1 } } })",
       R"(piData { table { } } response { returnCode: RETURN_COMMAND_FAILED
          description: "Failed to get row data from table; check console and/or Plug-in console for error messages." })"},
      {PIData::PI_TABLE_GET_COLUMNS, R"(piData { table { getColumns: 5 } })",
       R"(response { returnCode: RETURN_COMMAND_FAILED
          description: "Failed to get column header from table; check console and/or Plug-in console for error messages." })"},
      {PIData::PI_TABLE_GET_NAME, R"(piData { table { getTableInfo: 5 } })",
       R"(response { returnCode: RETURN_COMMAND_FAILED
          description: "Failed to get name for table; check console and/or Plug-in console for error messages." })"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Without this the failing column call of the first case would stay in force, and the second
    // would stop there before it reached the rows.
    host().clearTestAnswers();
    // The two kinds of call report failure differently: the column list through an answered 1, the
    // others by the host answering nothing.
    if (c.operation == PIData::PI_TABLE_GET_COLUMNS)
      answerInt(PIData::PI_SERVICE_DATA_TABLE, c.operation, 1, 1);
    else
      answerNothing(PIData::PI_SERVICE_DATA_TABLE, c.operation);
    journal().clear();
    const RemoteApi::Response reply = send(c.command);
    const RemoteApi::Response expected = commandTest::responseOf(c.reply);
    // Compares which fields are set as well as their values, so an empty table message and a
    // missing one count as different. The actual reply is printed when they differ.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(expected, reply)) << commandTest::textOf(reply);
  }
}

}  // namespace
