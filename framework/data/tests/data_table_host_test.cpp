// What the stand-in host does with data tables: rows kept by time and handed back
// by window, rows of the null-less array form read exactly one value per column,
// cells converted into each column's storage type, column iterators released once,
// refusals that change nothing, and the tables in the scenario dump.

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/PIDataTable.h"
#include "framework/data/PIDataTableCreateHelper.h"
#include "framework/data/tests/DataTableTest.h"
#include "standin/host/data/ScenarioReport.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace dataTableHostTestFile
{

namespace
{
using namespace dataTest;
using korvStandin::Table;
using korvStandin::TableValue;
using nlohmann::json;

// The unit for columns whose unit does not matter to a test. It is 0, which is also the unit a
// column is expected to have when none was ever set.
const UTILS::UnitType_t kNoUnit = UTILS::UnitType_t(0);

// What a row callback saw of each row: its time and the text of one column.
struct Seen
{
  double time;
  std::string text;
  // Exact comparison of the times is enough: they are literals such as 20.0 that the host stores
  // and hands back without arithmetic.
  bool operator==(const Seen& o) const { return time == o.time && text == o.text; }
};

// Records the time and one column's text of each row it is given, in the order of the calls, and
// returns the same answer each time. The default 1 lets the walk go on; 0 ends it after the row
// just seen.
struct CollectingFunctor : PerDataTableRowFunctor
{
  explicit CollectingFunctor(unsigned long column, int answer = 1) : column(column), answer(answer) {}
  int operator()(const DataTableRow& row) override
  {
    // getValue leaves its target alone when the row has no cell in that column, so this preset
    // tells a missing cell from an empty text.
    std::string text = "<none>";
    row.getValue(column, text);
    seen.push_back({row.time, text});
    return answer;
  }
  unsigned long column;
  int answer;
  std::vector<Seen> seen;
};

// Adds to the shared fixture short ways to make and fill tables through the wrappers, a direct
// view of what the host stored, and a capture of the host's console. Tests act through PIData and
// check through stored(), so a wrapper's answer is not the only evidence.
class DataTableHostTest : public DataTableTest
{
protected:
  // A table made through the wrappers; fails the test when the host refuses it.
  long makeTable(unsigned long holder, const std::string& name, const std::vector<std::string>& names,
                 const std::vector<UTILS::VariableType_t>& types)
  {
    // Stays -1 if the host refuses. The check below is an EXPECT because gtest's ASSERT macros
    // return without a value and so cannot stand in a function that returns one.
    long id = -1;
    EXPECT_EQ(PIData::addDataTable(holder, name, &names, &types, &id), 1) << name;
    return id;
  }

  // Text i goes to column i, so fewer texts than columns leave the last cells out. The host's
  // answer is passed on for the caller to check.
  int addTextRow(long table, double time, const std::vector<std::string>& texts)
  {
    DataTableRow row;
    row.time = time;
    for (std::size_t i = 0; i < texts.size(); ++i)
      row.setValue(i, texts[i]);
    return PIData::addDataTableRow(table, &row);
  }

  // Looks the table up in the host's own store, not through a wrapper. The reference shows later
  // changes to the table too, but must not be used once the table is removed.
  const Table& stored(long id)
  {
    const Table* t = tables().table(id);
    if (t == nullptr)
    {
      ADD_FAILURE() << "no table " << id;
      static const Table none(0, 0, "", {});
      return none;
    }
    return *t;
  }

  std::string console() { return console_.str(); }

  void SetUp() override
  {
    // The base fixture is set up first; after that the host's messages go into console_, where
    // tests search for the reason of a refusal.
    DataTableTest::SetUp();
    host().setConsole(&console_);
  }

private:
  // Gathers the host's messages over one whole test. gtest builds a new fixture object for each
  // test, so no text carries over into the next.
  std::ostringstream console_;
};

TEST_F(DataTableHostTest, TheBuilderMakesThreeTextColumnsAndTheWalkReturnsExactlyTheWindow)
{
  PIData::PIDataTableCreateHelper helper("Messages");
  helper.addColumn("Source", UTILS::VT_STRING, kNoUnit);
  helper.addColumn("Severity", UTILS::VT_STRING, kNoUnit);
  helper.addColumn("Text", UTILS::VT_STRING, kNoUnit);
  // Cleared after the columns are added and before create, so that the entries read below come
  // from create alone.
  journal().clear();
  helper.create(0);

  // What the builder sent, read while its lists still live.
  const std::vector<korvStandin::JournalEntry> calls = tableCalls();
  // One request makes the table and a second sets the units. The order matters, since units can be
  // set only on a table that exists.
  ASSERT_EQ(tableOps(), (std::vector<int>{PIData::PI_TABLE_ADD, PIData::PI_TABLE_SET_COLUMN_UNITS}));
  EXPECT_EQ(calls[0].sent.strings, (std::vector<std::string>{"Messages"}));
  // The journal holds the raw pointers that were sent, so each cast must name exactly the vector
  // type the builder passed.
  EXPECT_EQ(*static_cast<const std::vector<std::string>*>(calls[0].sent.pointers[1]),
            (std::vector<std::string>{"Source", "Severity", "Text"}));
  EXPECT_EQ(*static_cast<const std::vector<UTILS::VariableType_t>*>(calls[0].sent.pointers[2]),
            (std::vector<UTILS::VariableType_t>{UTILS::VT_STRING, UTILS::VT_STRING, UTILS::VT_STRING}));
  EXPECT_EQ(*static_cast<const std::vector<UTILS::UnitType_t>*>(calls[1].sent.pointers[1]),
            (std::vector<UTILS::UnitType_t>{kNoUnit, kNoUnit, kNoUnit}));

  const long table = helper.tableId();
  // An ASSERT, because everything below looks the table up by this id.
  ASSERT_GT(table, 0);
  EXPECT_EQ(stored(table).name(), "Messages");
  // Holder 0 stands for the scenario itself, matching the 0 given to create.
  EXPECT_EQ(stored(table).holder(), 0u);
  ASSERT_EQ(stored(table).columns().size(), 3u);
  EXPECT_EQ(stored(table).columns()[2].name, "Text");

  // Out of time order on purpose; the host keeps them by time.
  for (double t : {25.0, 5.0, 15.0, 20.0, 10.0})
    ASSERT_EQ(addTextRow(table, t, {"dis", "info", "row " + std::to_string(static_cast<int>(t))}), 1);
  // Column 2 holds "row N" with N taken from the time, so a cell that came back with the wrong row
  // would show.
  CollectingFunctor walk(2);
  EXPECT_EQ(PIData::forEachDataTableRow(table, 10.0, 20.0, &walk), 1);
  // Both ends of the window count: of 5, 10, 15, 20 and 25, the rows at 10 and 20 are handed over
  // and those at 5 and 25 are not.
  EXPECT_EQ(walk.seen, (std::vector<Seen>{{10.0, "row 10"}, {15.0, "row 15"}, {20.0, "row 20"}}));

  CollectingFunctor none(2);
  // A window without rows is no failure: the walk answers 1 and simply does not call the functor.
  EXPECT_EQ(PIData::forEachDataTableRow(table, 30.0, 40.0, &none), 1);
  EXPECT_TRUE(none.seen.empty());
}

TEST_F(DataTableHostTest, RowsWithEqualTimesKeepTheirOrderAndCellsCanBeMissing)
{
  const long table = makeTable(0, "t", {"a", "b"}, {UTILS::VT_STRING, UTILS::VT_STRING});
  ASSERT_EQ(addTextRow(table, 1.0, {"first"}), 1);
  ASSERT_EQ(addTextRow(table, 1.0, {"second"}), 1);
  DataTableRow empty;
  empty.time = 1.0;
  ASSERT_EQ(PIData::addDataTableRow(table, &empty), 1) << "a row without cells";
  CollectingFunctor walk(0);
  // A window whose two ends are equal picks the rows at exactly that time. All three match, so
  // their order can come only from the order in which they were added.
  PIData::forEachDataTableRow(table, 1.0, 1.0, &walk);
  EXPECT_EQ(walk.seen, (std::vector<Seen>{{1.0, "first"}, {1.0, "second"}, {1.0, "<none>"}}));
}

// Each cell is set with a type other than its column's, so every stored value below is the result
// of a conversion.
TEST_F(DataTableHostTest, CellsAreStoredInTheirColumnsStorageType)
{
  const long table = makeTable(0, "mixed", {"byte", "count", "ratio", "label", "big"},
                               {UTILS::VT_UINT8, UTILS::VT_INT32, UTILS::VT_FLOAT, UTILS::VT_STRING, UTILS::VT_UINT64});
  DataTableRow row;
  row.time = 3.0;
  row.setValue(0, std::string("300"));  // strtol, low 8 bits
  // Reading a number from text stops at the first character that does not fit, which leaves 12.
  row.setValue(1, std::string("12abc"));
  row.setValue(2, 5L);
  row.setValue(3, 2.5);
  // -1 put into an unsigned 64-bit column wraps round to the largest value, 18446744073709551615.
  row.setValue(4, -1L);
  ASSERT_EQ(PIData::addDataTableRow(table, &row), 1);
  const std::vector<korvStandin::TableCell>& cells = stored(table).rows().at(0).cells;
  ASSERT_EQ(cells.size(), 5u);
  // 300 is 256 + 44, so the low 8 bits give 44. The expected values here are written in the
  // columns' own types: unsigned char, int, float, string and unsigned long.
  EXPECT_EQ(cells[0].value, TableValue(static_cast<unsigned char>(44)));
  EXPECT_EQ(cells[1].value, TableValue(12));
  EXPECT_EQ(cells[2].value, TableValue(5.0f));
  // A double turned into text gets six decimals, hence "2.500000" and not "2.5".
  EXPECT_EQ(cells[3].value, TableValue(std::string("2.500000")));
  EXPECT_EQ(cells[4].value, TableValue(18446744073709551615UL));

  // The callback gets cells of the plug-ins' own classes.
  struct Kinds : PerDataTableRowFunctor
  {
    int operator()(const DataTableRow& r) override
    {
      // Adds one letter per cell, in the order in which the row lists its cells. A '?' would mean
      // a cell of a class that the plug-in side does not know.
      for (const auto& pair : r.cells)
        kinds += dynamic_cast<DataTableCellTyped<unsigned long>*>(pair.second) ? 'U'
                 : dynamic_cast<DataTableCellTyped<long>*>(pair.second)        ? 'L'
                 : dynamic_cast<DataTableCellTyped<double>*>(pair.second)      ? 'D'
                 : dynamic_cast<DataTableCellTyped<std::string>*>(pair.second) ? 'T'
                                                                               : '?';
      return 1;
    }
    std::string kinds;
  } kinds;
  PIData::forEachDataTableRow(table, 0.0, 10.0, &kinds);
  // Five storage types come back as four cell classes: both unsigned columns as unsigned long,
  // int32 as long, float as double and text as string. The letters follow the column order.
  EXPECT_EQ(kinds.kinds, "ULDTU");
}

TEST_F(DataTableHostTest, TheNullLessFormReadsExactlyOneValuePerColumn)
{
  const long table = makeTable(0, "samples", {"byte", "value", "text"},
                               {UTILS::VT_UINT8, UTILS::VT_DOUBLE, UTILS::VT_STRING});
  // Heap arrays of exactly the column count: a read past them is an ASan error.
  const std::vector<double> doubles = {7.9, -0.5, 2.5};
  ASSERT_EQ(PIData::addDataTableRowArrayToNullLessTable(table, 1.0, doubles.data()), 1);
  // The same table read from another element type: -1 becomes 255 in the uint8 column, and 300
  // becomes 300.0 in the double column.
  const std::vector<short> shorts = {-1, 300, 42};
  ASSERT_EQ(PIData::addDataTableRowArrayToNullLessTable(table, 2.0, shorts.data()), 1);

  // Taken after both rows are in, because adding a row to a vector can move its elements.
  const std::vector<korvStandin::TableRow>& rows = stored(table).rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells[0].value, TableValue(static_cast<unsigned char>(7)));
  EXPECT_EQ(rows[0].cells[1].value, TableValue(-0.5));
  EXPECT_EQ(rows[0].cells[2].value, TableValue(std::string("2.500000")));
  EXPECT_EQ(rows[1].cells[0].value, TableValue(static_cast<unsigned char>(255)));
  EXPECT_EQ(rows[1].cells[1].value, TableValue(300.0));
  // An integer source gives text without decimals, unlike the "2.500000" that came from a double.
  EXPECT_EQ(rows[1].cells[2].value, TableValue(std::string("42")));

  // A table of two columns shows that the length read follows the column count: the byte array
  // below has just two elements.
  const long two = makeTable(0, "pairs", {"a", "b"}, {UTILS::VT_INT64, UTILS::VT_INT64});
  const std::vector<unsigned char> bytes = {1, 2};
  ASSERT_EQ(PIData::addDataTableRowArrayToNullLessTable(two, 5.0, bytes.data()), 1);
  EXPECT_EQ(stored(two).rows().at(0).cells[1].value, TableValue(2L));
}

TEST_F(DataTableHostTest, AnIteratorReadsTheColumnAtOrBeforeItsTimeConverted)
{
  const long table = makeTable(0, "t", {"text", "other"}, {UTILS::VT_STRING, UTILS::VT_DOUBLE});
  ASSERT_EQ(addTextRow(table, 10.0, {"300", "1.5"}), 1);
  // The row at 20 has a cell in column 1 only. A search on column 0 must pass over it, while a
  // search on column 1 must find it.
  DataTableRow onlyOther;
  onlyOther.time = 20.0;
  onlyOther.setValue(1, 9.0);
  ASSERT_EQ(PIData::addDataTableRow(table, &onlyOther), 1);

  PIData::TableColumnIterator it;
  ASSERT_EQ(PIData::getDataTableColumnValueIterator(table, 0, 25.0, &it), 1);
  EXPECT_EQ(it.getTime(), 10.0) << "the last row at or before 25 with a text";
  unsigned char byte = 0;
  unsigned short word = 0;
  std::string text;
  // The stored text "300" is converted to the type of the target: an unsigned char keeps the low 8
  // bits, 44, while an unsigned short holds the full 300.
  EXPECT_EQ(PIData::getDataTableCellValue(table, 0, &it, &byte), 1);
  EXPECT_EQ(PIData::getDataTableCellValue(table, 0, &it, &word), 1);
  // The iterator stands on a row, not on one cell, so any column of that row can be read. Here
  // "1.5" was stored as a double and comes back as "1.500000".
  EXPECT_EQ(PIData::getDataTableCellValue(table, 1, &it, &text), 1) << "another column of the same row";
  EXPECT_EQ(byte, 44);
  EXPECT_EQ(word, 300);
  EXPECT_EQ(text, "1.500000");

  PIData::TableColumnIterator early;
  EXPECT_EQ(PIData::getDataTableColumnValueIterator(table, 0, 5.0, &early), 0) << "no row at or before 5";
  // A search that finds nothing leaves the iterator as it was, with no handle to release.
  EXPECT_FALSE(early.isValid());

  PIData::TableColumnIterator second;
  // Found through column 1, so this iterator stands on the row at 20 itself; a row at exactly the
  // asked time counts.
  ASSERT_EQ(PIData::getDataTableColumnValueIterator(table, 1, 20.0, &second), 1);
  // A preset that shows a failed read does not touch its target.
  text = "kept";
  EXPECT_EQ(PIData::getDataTableCellValue(table, 0, &second, &text), 0) << "row 20 has no text";
  EXPECT_EQ(text, "kept");
}

TEST_F(DataTableHostTest, IteratorsAreReleasedExactlyOnce)
{
  const long table = makeTable(0, "t", {"a"}, {UTILS::VT_DOUBLE});
  DataTableRow row;
  row.time = 1.0;
  row.setValue(0, 1.0);
  ASSERT_EQ(PIData::addDataTableRow(table, &row), 1);
  // Declared outside the block so that the handle value is still known after its iterator has
  // released it.
  void* handle = nullptr;
  {
    PIData::TableColumnIterator first;
    PIData::TableColumnIterator second;
    ASSERT_EQ(PIData::getDataTableColumnValueIterator(table, 0, 1.0, &first), 1);
    ASSERT_EQ(PIData::getDataTableColumnValueIterator(table, 0, 1.0, &second), 1);
    EXPECT_NE(first.handle(), second.handle());
    // An iterator that already holds a handle is refused. Filling it again would overwrite the
    // first handle, which then could not be released.
    EXPECT_EQ(PIData::getDataTableColumnValueIterator(table, 0, 1.0, &first), 0) << "an iterator in use";
    handle = first.handle();
    // Still two: the refused request opened nothing.
    EXPECT_EQ(tables().openIterators(), 2u);
  }
  EXPECT_EQ(tables().openIterators(), 0u);
  EXPECT_EQ(tables().releasedIterators(), 2u);
  // Releasing the same handle again is answered with 0 and a message, and the count of released
  // iterators below stays at 2.
  EXPECT_EQ(PIData::deleteDataTableIterator(handle), 0) << "released before";
  EXPECT_NE(console().find("deleteDataTableIterator refused: no open iterator with that handle"), std::string::npos)
      << console();
  EXPECT_EQ(tables().releasedIterators(), 2u);

  // An iterator outlives its table: it stands on nothing but is still released.
  {
    PIData::TableColumnIterator it;
    ASSERT_EQ(PIData::getDataTableColumnValueIterator(table, 0, 1.0, &it), 1);
    // Deletes the scenario while the iterator is open. Its position is gone, so it reads as not
    // valid, yet the host keeps the handle until the destructor gives it back.
    PIData::deleteScenario();
    EXPECT_FALSE(it.isValid());
  }
  EXPECT_EQ(tables().openIterators(), 0u);
  // Two from the first block and one from the second; the refused release does not count.
  EXPECT_EQ(tables().releasedIterators(), 3u);
}

TEST_F(DataTableHostTest, TheWalkStopsWhenTheCallbackSaysSoAndMayChangeTheTable)
{
  const long table = makeTable(0, "t", {"a"}, {UTILS::VT_STRING});
  for (double t : {1.0, 2.0, 3.0})
    addTextRow(table, t, {"r"});
  CollectingFunctor stop(0, 0);
  // Stopping early is not a failure: the walk still answers 1, having handed over one row of
  // three.
  EXPECT_EQ(PIData::forEachDataTableRow(table, 0.0, 10.0, &stop), 1);
  EXPECT_EQ(stop.seen.size(), 1u);

  // Adds a row to the very table that is being walked, at a time that falls inside the window.
  struct Adding : PerDataTableRowFunctor
  {
    int operator()(const DataTableRow& row) override
    {
      DataTableRow more;
      more.time = row.time + 0.5;
      more.setValue(0, std::string("added"));
      PIData::addDataTableRow(table, &more);
      ++calls;
      return 1;
    }
    // A local struct cannot use the test's local variables, so the table's id is handed in through
    // this member.
    long table = 0;
    int calls = 0;
  } adding;
  adding.table = table;
  EXPECT_EQ(PIData::forEachDataTableRow(table, 0.0, 10.0, &adding), 1);
  // The rows at 1, 2 and 3 add others at 1.5, 2.5 and 3.5. Were those visited too, each would add
  // one more until the times passed 10.
  EXPECT_EQ(adding.calls, 3) << "the rows of the window when the walk began";
  // Three original rows plus the three added during the walk.
  EXPECT_EQ(stored(table).rows().size(), 6u);
}

TEST_F(DataTableHostTest, TablesHangOnEntitiesAndGoWithThem)
{
  PIData::PIPlatformHeader header;
  header.name = "Viper";
  const unsigned long platform = PIData::createPlatform(&header, nullptr);
  ASSERT_NE(platform, 0u);
  const long own = makeTable(platform, "fuel", {"kg"}, {UTILS::VT_DOUBLE});
  // The same name and columns as the table above but with the scenario as holder; names need to
  // differ only within one holder.
  const long scenarioTable = makeTable(0, "fuel", {"kg"}, {UTILS::VT_DOUBLE});
  EXPECT_NE(own, scenarioTable) << "one name per holder";

  long found = -1;
  EXPECT_EQ(PIData::findDataTable(platform, "fuel", &found), 1);
  EXPECT_EQ(found, own);
  std::vector<long> ids;
  // This call answers 0 for success and 1 for failure, the reverse of findDataTable above.
  EXPECT_EQ(PIData::getAllDataTableIDs(platform, &ids), 0);
  EXPECT_EQ(ids, std::vector<long>{own});
  EXPECT_EQ(PIData::getAllDataTableIDs(9999, &ids), 1) << "an unknown entity";

  PIData::removePlatformBeamOrGate(platform, true);
  // Asks the store directly, since stored() would count the missing table as a failure. The
  // scenario's own table stays.
  EXPECT_EQ(tables().table(own), nullptr);
  EXPECT_NE(tables().table(scenarioTable), nullptr);
  PIData::deleteScenario();
  EXPECT_TRUE(tables().tables().empty());
}

TEST_F(DataTableHostTest, ColumnsAddedLaterAndDescribed)
{
  const long table = makeTable(0, "t", {"a"}, {UTILS::VT_DOUBLE});
  long column = -1;
  // Success is 0 here. Column numbers start at 0 and follow the order of adding, so the second
  // column gets number 1.
  EXPECT_EQ(PIData::addDataTableColumn(table, &column, "b", UTILS::VT_INT16, UTILS::UnitType_t(20)), 0);
  EXPECT_EQ(column, 1);
  long count = 0;
  PIData::getDataTableNumColumns(table, &count);
  EXPECT_EQ(count, 2);
  std::vector<long> columns;
  EXPECT_EQ(PIData::getDataTableColumns(table, &columns), 0);
  EXPECT_EQ(columns, (std::vector<long>{0, 1}));
  // The presets for unit, type and name differ from the values expected below, so an output left
  // unwritten would fail the test.
  UTILS::UnitType_t unit = kNoUnit;
  UTILS::VariableType_t type = UTILS::VT_UINT8;
  std::string name;
  EXPECT_EQ(PIData::getDataTableColumnUnits(table, 1, &unit), 1);
  EXPECT_EQ(PIData::getDataTableColumnStorageType(table, 1, &type), 1);
  EXPECT_EQ(PIData::getDataTableColumnName(table, 1, &name), 1);
  EXPECT_EQ(unit, 20);
  EXPECT_EQ(type, UTILS::VT_INT16);
  EXPECT_EQ(name, "b");
  EXPECT_EQ(PIData::getDataTableName(table), "t");
  // An id well past the one table made here, so no table has it. The answer is an empty name, not
  // a failure code.
  EXPECT_EQ(PIData::getDataTableName(table + 100), "") << "an unknown table";
}

// Each refused request answers its failure, leaves the tables as they were and
// says why on the host's console.
TEST_F(DataTableHostTest, RequestsTheHostCannotUseChangeNothing)
{
  PIData::PIPlatformHeader header;
  const unsigned long platform = PIData::createPlatform(&header, nullptr);
  const long table = makeTable(platform, "t", {"a", "b"}, {UTILS::VT_DOUBLE, UTILS::VT_STRING});
  ASSERT_GT(table, 0);

  const std::vector<std::string> one{"x"};
  const std::vector<std::string> two{"x", "y"};
  const std::vector<std::string> twice{"x", "x"};
  const std::vector<UTILS::VariableType_t> oneDouble{UTILS::VT_DOUBLE};
  const std::vector<UTILS::VariableType_t> none{UTILS::VariableType_t(0)};
  const std::vector<UTILS::VariableType_t> twelve{UTILS::VariableType_t(12)};
  const std::vector<UTILS::VariableType_t> twoDoubles{UTILS::VT_DOUBLE, UTILS::VT_DOUBLE};
  const std::vector<UTILS::UnitType_t> oneUnit{kNoUnit};
  const std::vector<UTILS::UnitType_t> negative{kNoUnit, UTILS::UnitType_t(-1)};
  // Shared by the addDataTable cases as the place for the new id; its value is not checked.
  long id = -1;

  // One refused request, with the answer that means failure for that call and a piece of the
  // message the host must print.
  struct Case
  {
    const char* what;
    std::function<int()> call;
    // 0 for most calls, but 1 for addDataTableColumn and getDataTableColumns, whose success is 0.
    int failure;
    std::string says;
  };
  // The calls capture the lists and the table id by reference and run later in the loop, so those
  // locals must stay declared above and alive until it ends.
  const std::vector<Case> cases = {
      {"table on an unknown entity", [&] { return PIData::addDataTable(9999, "n", &one, &oneDouble, &id); }, 0,
       "addDataTable refused: unknown entity 9999"},
      {"a name the entity uses", [&] { return PIData::addDataTable(platform, "t", &one, &oneDouble, &id); }, 0,
       "has a table \"t\" already"},
      {"an empty name", [&] { return PIData::addDataTable(0, "", &one, &oneDouble, &id); }, 0,
       "a table needs a name"},
      {"names and types differ in number", [&] { return PIData::addDataTable(0, "n", &two, &oneDouble, &id); }, 0,
       "2 column names but 1 storage types"},
      {"storage type 0", [&] { return PIData::addDataTable(0, "n", &one, &none, &id); }, 0,
       "storage type 0 not in [1, 11]"},
      {"storage type 12", [&] { return PIData::addDataTable(0, "n", &one, &twelve, &id); }, 0,
       "storage type 12 not in [1, 11]"},
      {"a repeated column name", [&] { return PIData::addDataTable(0, "n", &twice, &twoDoubles, &id); }, 0,
       "column \"x\" exists already"},
      {"no column lists", [&] { return PIData::addDataTable(0, "n", nullptr, nullptr, &id); }, 0,
       "addDataTable refused: needs"},
      {"units for too few columns", [&] { return PIData::setDataTableColumnUnits(table, &oneUnit); }, 0,
       "1 units for 2 columns"},
      {"a negative unit", [&] { return PIData::setDataTableColumnUnits(table, &negative); }, 0,
       "unit -1 of column 1 is negative"},
      {"an unknown table", [&] { return PIData::removeDataTable(table + 100); }, 0, "removeDataTable refused: no table"},
      {"a row with a column the table lacks",
       [&] {
         // Column 0 exists and column 2 does not. The row must be refused as a whole: storing the
         // good cell alone would change the row count checked below.
         DataTableRow row;
         row.setValue(0, 1.0);
         row.setValue(2, 1.0);
         return PIData::addDataTableRow(table, &row);
       },
       0, "has no column 2"},
      {"a row at a time that is not finite",
       [&] {
         DataTableRow row;
         // NaN compares as neither before nor after any time, so such a row could have no place
         // among rows kept by time.
         row.time = std::numeric_limits<double>::quiet_NaN();
         return PIData::addDataTableRow(table, &row);
       },
       0, "the row time is not finite"},
      {"a row walk without a callback", [&] { return PIData::forEachDataTableRow(table, 0.0, 1.0, nullptr); }, 0,
       "forEachDataTableRow refused"},
      {"a column name in use",
       [&] {
         long column = -1;
         return PIData::addDataTableColumn(table, &column, "a", UTILS::VT_DOUBLE, kNoUnit);
       },
       1, "column \"a\" exists already"},
      {"a column of no storage type",
       [&] {
         long column = -1;
         return PIData::addDataTableColumn(table, &column, "c", UTILS::VariableType_t(0), kNoUnit);
       },
       1, "storage type 0"},
      {"columns of an unknown table",
       [&] {
         std::vector<long> ids;
         return PIData::getDataTableColumns(table + 100, &ids);
       },
       1, "getDataTableColumns refused"},
      {"a null-less row for a table without columns",
       [&] {
         // This case makes its own table without columns and removes it again before returning, so
         // the table count is the same before and after.
         long empty = -1;
         const std::vector<std::string> noNames;
         const std::vector<UTILS::VariableType_t> noTypes;
         PIData::addDataTable(0, "empty", &noNames, &noTypes, &empty);
         const double v = 1.0;
         const int r = PIData::addDataTableRowArrayToNullLessTable(empty, 1.0, &v);
         PIData::removeDataTable(empty);
         return r;
       },
       0, "has no columns"},
  };
  for (const Case& c : cases)
  {
    // Counted afresh for each case, so that a change is reported with the case that caused it.
    const std::size_t tablesBefore = tables().tables().size();
    const std::size_t rowsBefore = tables().rowCount();
    const std::size_t columnsBefore = stored(table).columns().size();
    EXPECT_EQ(c.call(), c.failure) << c.what;
    EXPECT_NE(console().find(c.says), std::string::npos) << c.what << ": " << console();
    EXPECT_EQ(tables().tables().size(), tablesBefore) << c.what;
    EXPECT_EQ(tables().rowCount(), rowsBefore) << c.what;
    EXPECT_EQ(stored(table).columns().size(), columnsBefore) << c.what;
  }
  // The loop compares counts, which would not show a changed unit, so the unit itself is checked
  // here.
  EXPECT_EQ(stored(table).columns()[1].unit, 0) << "refused units leave the old ones";
}

TEST_F(DataTableHostTest, TheScenarioDumpShowsTheTables)
{
  PIData::PIPlatformHeader header;
  const unsigned long platform = PIData::createPlatform(&header, nullptr);
  PIData::PIDataTableCreateHelper helper("Fuel");
  helper.addColumn("kg", UTILS::VT_DOUBLE, UTILS::UnitType_t(60));
  helper.addColumn("tank", UTILS::VT_STRING, kNoUnit);
  helper.create(platform);
  DataTableRow row;
  row.time = 12.5;
  row.setValue(0, 850.25);
  row.setValue(1, std::string("main"));
  ASSERT_EQ(PIData::addDataTableRow(helper.tableId(), &row), 1);
  // Left open while the dump is made, which is why the dump must report one open iterator; the
  // destructor releases it at the end of the test.
  PIData::TableColumnIterator open;
  // The row at 12.5 is the last one at or before 20, so the host opens an iterator on it.
  PIData::getDataTableColumnValueIterator(helper.tableId(), 0, 20.0, &open);

  const json dump = json::parse(korvStandin::dumpScenarioJson(scenario()));
  const json& tablesJson = dump["dataTables"]["tables"];
  ASSERT_EQ(tablesJson.size(), 1u);
  const json& t = tablesJson[0];
  EXPECT_EQ(t["id"], helper.tableId());
  EXPECT_EQ(t["holder"], platform);
  EXPECT_EQ(t["name"], "Fuel");
  EXPECT_EQ(t["columns"][0]["name"], "kg");
  // The dump gives the storage type both as its number and as a readable name.
  EXPECT_EQ(t["columns"][0]["storageType"], 10);
  EXPECT_EQ(t["columns"][0]["storageTypeName"], "double");
  EXPECT_EQ(t["columns"][0]["unit"], 60);
  EXPECT_EQ(t["columns"][1]["storageTypeName"], "string");
  ASSERT_EQ(t["rows"].size(), 1u);
  EXPECT_EQ(t["rows"][0]["time"], 12.5);
  // Cells are keyed by the column number written as text, and each keeps its own kind of JSON
  // value: a number for "kg", a string for "tank".
  EXPECT_EQ(t["rows"][0]["cells"]["0"], 850.25);
  EXPECT_EQ(t["rows"][0]["cells"]["1"], "main");
  EXPECT_EQ(dump["dataTables"]["iterators"]["open"], 1);
}
}

}  // namespace dataTableHostTestFile
