// Data-table wrappers (host service 261): one table of every wrapper against the
// stand-in host's journal, the same table with no host, and the column iterator.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/data/PIDataTable.h"
#include "framework/data/tests/DataTableTest.h"

namespace
{
using namespace dataTest;
using korvStandin::TableColumn;
using korvStandin::TableRow;

// What is expected of one wrapper call. The same list serves the test with the host and the one
// without, so a new wrapper needs just one entry in rows().
struct Row
{
  std::string name;
  // Runs the wrapper when called and puts its result and its outputs into one string, so that a
  // single comparison covers both.
  std::function<std::string()> call;
  std::string answer;  // with the stand-in host
  std::string preset;  // with no host
  // Holds the ints, doubles and strings sent, then the number of pointers. The row walk, for
  // example, expects ints 7 and 0, doubles 10 and 20, no strings and 2 pointers.
  CatchAllSent sent;   // the first data-table request the call made
};

template <class T>
std::string text(const T& v)
{
  // The floating-point test must come before the signed one, as is_signed also holds for float and
  // double. Widening the integers makes an unsigned char 99 print as "99" and not as a character.
  if constexpr (std::is_same<T, std::string>::value)
    return show(v);
  else if constexpr (std::is_floating_point<T>::value)
    return show(static_cast<double>(v));
  else if constexpr (std::is_signed<T>::value)
    return std::to_string(static_cast<long long>(v));
  else
    return std::to_string(static_cast<unsigned long long>(v));
}

std::string list(const std::vector<long>& ids)
{
  // A comma goes before each id but the first: 0, 1 and 2 give "[0,1,2]", and no ids give "[]".
  std::string out = "[";
  for (std::size_t i = 0; i < ids.size(); ++i)
    out += (i ? "," : "") + std::to_string(ids[i]);
  return out + "]";
}

// Writes a handle into an iterator where the host writes it (after the
// virtual-table pointer).
void placeHandle(PIData::TableColumnIterator& it, void* handle)
{
  *reinterpret_cast<void**>(reinterpret_cast<char*>(&it) + sizeof(void*)) = handle;
}

// Counts the rows the host hands over.
struct CountingFunctor : PerDataTableRowFunctor
{
  int operator()(const DataTableRow&) override
  {
    ++rows;
    // A nonzero answer lets the walk go on, so rows ends up as the number of rows in the window.
    return 1;
  }
  int rows = 0;
};

class DataTableServicesTest : public DataTableTest
{
protected:
  // Every row starts from one table "track" on the scenario: columns name (text),
  // speed (double, unit 40), count (int32), rows at 10 and 20.
  void arrange()
  {
    // Starts from an empty scenario, so what an earlier call added or removed does not reach the
    // next one. The table is built through the store and not through the wrappers, which are what
    // is being tested.
    scenario().clear();
    std::string error;
    track_ = tables().addTable(0, "track", {{"name", 11, 0}, {"speed", 10, 0}, {"count", 6, 0}}, error);
    // An id of 0 means the store refused the table; the reason is in error.
    ASSERT_NE(track_, 0) << error;
    ASSERT_TRUE(tables().setUnits(track_, {0, 40, 0}, error)) << error;
    ASSERT_TRUE(tables().addRow(track_, TableRow{10.0, {{0, std::string("a")}, {1, 1.5}, {2, 3}}}, error)) << error;
    ASSERT_TRUE(tables().addRow(track_, TableRow{20.0, {{0, std::string("b")}, {1, 2.5}, {2, 4}}}, error)) << error;
  }

  // An iterator the host placed on column 1 at time 10, released through the store
  // (not through its destructor) so that the journal shows only the call under test.
  struct PlacedIterator
  {
    explicit PlacedIterator(DataTableServicesTest& t) : store(t.tables())
    {
      // Opened directly in the store, so it needs no bound host and a call under test can have its
      // iterator even after unbind().
      placeHandle(it, store.openIterator(t.track_, 1, 10.0));
    }
    ~PlacedIterator()
    {
      // The handle is released first and then set to null. The iterator's own destructor runs
      // after this body and, finding no handle, sends no request of its own.
      store.releaseIterator(it.handle());
      placeHandle(it, nullptr);
    }
    korvStandin::TableStore& store;
    PIData::TableColumnIterator it;
  };

  // The request for one element type. T and op must belong together, as each element type has its
  // own sub-operation number, from 8 for unsigned char to 17 for double.
  template <class T>
  Row nullLessRow(int op)
  {
    return {"addDataTableRowArrayToNullLessTable " + std::to_string(op),
            [this] {
              // Exactly one value for each of the three columns, since the host reads as many as
              // the table has.
              const T values[3] = {1, 2, 3};
              return show(PIData::addDataTableRowArrayToNullLessTable(track_, 30.0, values));
            },
            "1", "0", {{op, 0}, {30.0}, {}, 2}};
  }

  // Reads the 1.5 at time 10 as a T: integer types give 1, floating types 1.5 and text "1.500000".
  // With no host the answer is 0 and the preset is untouched, so the preset must differ from the
  // value expected.
  template <class T>
  Row cellValueRow(int op, const std::string& answer, T preset)
  {
    return {"getDataTableCellValue " + std::to_string(op),
            [this, preset] {
              // preset is captured by value because the call runs long after cellValueRow has
              // returned. The iterator is made inside the call, since arrange() builds a new table
              // for each row.
              PlacedIterator placed(*this);
              T value = preset;
              const int r = PIData::getDataTableCellValue(track_, 1, &placed.it, &value);
              return show(r) + " " + text(value);
            },
            answer, "0 " + text(preset), {{op, 0}, {}, {}, 4}};
  }

  // Builds the list without calling any wrapper. The calls capture this and read track_ when they
  // run, so they see the table of the latest arrange().
  std::vector<Row> rows()
  {
    using namespace PIData;
    std::vector<Row> out = {
        {"addDataTable",
         [this] {
           const std::vector<std::string> names{"x", "y"};
           const std::vector<UTILS::VariableType_t> types{UTILS::VT_DOUBLE, UTILS::VT_STRING};
           long id = -1;
           const int r = addDataTable(0, "new", &names, &types, &id);
           // The new id is turned into the table's name, as the number itself is not fixed. With
           // no host the id stays -1 and is not looked up.
           return show(r) + (id == -1 ? " unset" : " " + tables().table(id)->name());
         },
         "1 new", "0 unset", {{1, 0}, {}, {"new"}, 4}},
        {"findDataTable",
         [this] {
           long id = -1;
           const int r = findDataTable(0, "track", &id);
           return show(r) + (id == track_ ? " track" : " " + std::to_string(id));
         },
         "1 track", "0 -1", {{2, 0}, {}, {"track"}, 2}},
        {"removeDataTable", [this] { return show(removeDataTable(track_)); }, "1", "0", {{3, 0}, {}, {}, 1}},
        {"setDataTableColumnUnits",
         [this] {
           const std::vector<UTILS::UnitType_t> units{UTILS::UnitType_t(1), UTILS::UnitType_t(2), UTILS::UnitType_t(3)};
           return show(setDataTableColumnUnits(track_, &units));
         },
         "1", "0", {{4, 0}, {}, {}, 2}},
        {"findDataTableColumn",
         [this] {
           long column = -1;
           const int r = findDataTableColumn(track_, "speed", &column);
           return show(r) + " " + std::to_string(column);
         },
         "1 1", "0 -1", {{5, 0}, {}, {"speed"}, 2}},
        {"addDataTableRow",
         [this] {
           // The count cell is left out; a row need not fill all columns.
           DataTableRow row;
           row.time = 30.0;
           row.setValue(0, std::string("c"));
           row.setValue(1, 3.5);
           return show(addDataTableRow(track_, &row));
         },
         "1", "0", {{6, 0}, {}, {}, 2}},
        {"forEachDataTableRow",
         [this] {
           CountingFunctor counter;
           const int r = forEachDataTableRow(track_, 10.0, 20.0, &counter);
           return show(r) + " rows=" + std::to_string(counter.rows);
         },
         "1 rows=2", "0 rows=0", {{7, 0}, {10.0, 20.0}, {}, 2}},
        nullLessRow<unsigned char>(8),
        nullLessRow<signed char>(9),
        nullLessRow<unsigned short>(10),
        nullLessRow<short>(11),
        nullLessRow<unsigned int>(12),
        nullLessRow<int>(13),
        nullLessRow<unsigned long>(14),
        nullLessRow<long>(15),
        nullLessRow<float>(16),
        nullLessRow<double>(17),
        {"getDataTableColumnName",
         [this] {
           std::string name;
           const int r = getDataTableColumnName(track_, 1, &name);
           return show(r) + " " + show(name);
         },
         "1 \"speed\"", "0 \"\"", {{18, 0}, {}, {}, 3}},
        {"getDataTableColumnUnits",
         [this] {
           // 7 is neither the stored unit 40 nor 0, so it shows whether the output was written.
           UTILS::UnitType_t unit = UTILS::UnitType_t(7);
           const int r = getDataTableColumnUnits(track_, 1, &unit);
           return show(r) + " " + std::to_string(unit);
         },
         "1 40", "0 7", {{19, 0}, {}, {}, 3}},
        {"getDataTableColumnStorageType",
         [this] {
           UTILS::VariableType_t type = UTILS::VT_UINT8;
           const int r = getDataTableColumnStorageType(track_, 1, &type);
           return show(r) + " " + std::to_string(type);
         },
         "1 10", "0 1", {{20, 0}, {}, {}, 3}},
        {"getDataTableNumColumns",
         [this] {
           long count = -1;
           const int r = getDataTableNumColumns(track_, &count);
           return show(r) + " " + std::to_string(count);
         },
         "1 3", "0 -1", {{21, 0}, {}, {}, 2}},
        {"addDataTableColumn",
         [this] {
           // Here 0 is success and 1 is the answer with no host; that 1 is also the second int
           // sent. The storage type 11 and the unit 0 follow it.
           long column = -1;
           const int r = addDataTableColumn(track_, &column, "extra", UTILS::VT_STRING, UTILS::UnitType_t(0));
           return show(r) + " " + std::to_string(column);
         },
         "0 3", "1 -1", {{34, 1, 11, 0}, {}, {"extra"}, 2}},
        {"getAllDataTableIDs",
         [this] {
           // The result is 0 with and without a host, so only the list of ids tells the two apart.
           std::vector<long> ids;
           const int r = getAllDataTableIDs(0, &ids);
           return show(r) + " " + (ids == std::vector<long>{track_} ? "[track]" : list(ids));
         },
         "0 [track]", "0 []", {{35, 0}, {}, {}, 2}},
        {"getDataTableName", [this] { return show(getDataTableName(track_)); }, "\"track\"", "\"\"",
         {{36}, {}, {}, 2}},
        {"getDataTableColumns",
         [this] {
           std::vector<long> ids;
           const int r = getDataTableColumns(track_, &ids);
           return show(r) + " " + list(ids);
         },
         "0 [0,1,2]", "0 []", {{37, 0}, {}, {}, 2}},
        {"getDataTableCellTime",
         [this] {
           PlacedIterator placed(*this);
           double time = -1.0;
           const int r = getDataTableCellTime(&placed.it, &time);
           return show(r) + " " + show(time);
         },
         "1 10", "0 -1", {{38, 0}, {}, {}, 2}},
        {"getDataTableColumnValueIterator",
         [this] {
           // Nothing stands at 15, so the row at 10 is found. With the host, the destructor then
           // sends a release as a second request; with no host the handle stays null and there is
           // just the one.
           TableColumnIterator it;
           const int r = getDataTableColumnValueIterator(track_, 1, 15.0, &it);
           return show(r) + (it.handle() != nullptr ? " set" : " unset");
         },
         "1 set", "0 unset", {{39, 0}, {15.0}, {}, 3}},
        cellValueRow<unsigned char>(40, "1 1", 99),
        cellValueRow<signed char>(41, "1 1", -9),
        cellValueRow<unsigned short>(42, "1 1", 99),
        cellValueRow<short>(43, "1 1", -9),
        cellValueRow<unsigned int>(44, "1 1", 99),
        cellValueRow<int>(45, "1 1", -9),
        cellValueRow<unsigned long>(46, "1 1", 99),
        cellValueRow<long>(47, "1 1", -9),
        cellValueRow<float>(48, "1 1.5", 0.25f),
        cellValueRow<double>(49, "1 1.5", 0.25),
        cellValueRow<std::string>(50, "1 \"1.500000\"", std::string("pre")),
        {"deleteDataTableIterator",
         [this] { return show(deleteDataTableIterator(tables().openIterator(track_, 0, 10.0))); }, "1", "0",
         {{51, 0}, {}, {}, 1}},
    };
    return out;
  }

  long track_ = 0;
};

TEST_F(DataTableServicesTest, EveryWrapperSendsItsRecordAndReadsTheHostsAnswer)
{
  for (const Row& row : rows())
  {
    SCOPED_TRACE(row.name);
    arrange();
    // Cleared after arrange(), so the first entry is the request of the call under test.
    journal().clear();
    EXPECT_EQ(row.call(), row.answer);
    const std::vector<korvStandin::JournalEntry> calls = tableCalls();
    ASSERT_FALSE(calls.empty());
    // Only the first request is compared, because a call may send more, such as the release of an
    // iterator it opened.
    const korvStandin::JournalEntry& first = calls.front();
    EXPECT_TRUE(first.served);
    EXPECT_EQ(first.sent.ints, row.sent.ints);
    EXPECT_EQ(first.sent.doubles, row.sent.doubles);
    EXPECT_EQ(first.sent.strings, row.sent.strings);
    EXPECT_EQ(first.sent.pointers.size(), row.sent.pointers);
  }
}

TEST_F(DataTableServicesTest, WithNoHostEveryWrapperReturnsItsPreset)
{
  const std::vector<Row> table = rows();
  for (const Row& row : table)
  {
    // The table is built while the host is bound; unbind() comes after it, so that just the
    // wrapper call meets no host.
    arrange();
    unbind();
    {
      StderrCapture err;
      EXPECT_EQ(row.call(), row.preset) << row.name;
      // The whole captured text must equal one message, so a second unanswered request would fail
      // here too.
      EXPECT_EQ(err.text(), kUnboundCall) << row.name << ": one request";
    }
    // Bound again for the next row. The checks above are EXPECTs, so a failed one does not skip
    // this.
    bind();
  }
}

TEST_F(DataTableServicesTest, AFreshIteratorIsInvalidAndGoesWithoutAHostCall)
{
  journal().clear();
  {
    PIData::TableColumnIterator it;
    EXPECT_FALSE(it.isValid());
    EXPECT_EQ(it.handle(), nullptr);
  }
  // The iterator has been destroyed by now, so this covers its construction, both queries and its
  // destructor.
  EXPECT_TRUE(tableCalls().empty());
}

TEST_F(DataTableServicesTest, ADestroyedIteratorReleasesTheHostsHandleExactlyOnce)
{
  arrange();
  void* handle = nullptr;
  const void* address = nullptr;
  {
    PIData::TableColumnIterator it;
    // Kept to show below that the release sends the handle and not the address of the iterator
    // that held it.
    address = &it;
    ASSERT_EQ(PIData::getDataTableColumnValueIterator(track_, 1, 20.0, &it), 1);
    handle = it.handle();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(it.isValid());
    EXPECT_EQ(it.getTime(), 20.0);
    EXPECT_EQ(tables().openIterators(), 1u);
    // Cleared as the last step before the iterator goes out of scope, so that its release is the
    // one entry left to find.
    journal().clear();
  }
  const std::vector<korvStandin::JournalEntry> calls = tableCalls();
  ASSERT_EQ(calls.size(), 1u) << "sub-operation 51 exactly once";
  EXPECT_EQ(calls[0].sent.ints, (std::vector<int>{51, 0}));
  ASSERT_EQ(calls[0].sent.pointers.size(), 1u);
  EXPECT_EQ(calls[0].sent.pointers[0], handle) << "the handle itself";
  EXPECT_NE(calls[0].sent.pointers[0], address) << "not the iterator's address";
  EXPECT_EQ(tables().openIterators(), 0u);
  EXPECT_EQ(tables().releasedIterators(), 1u);
}

TEST_F(DataTableServicesTest, AnUnansweredIteratorHasNoTime)
{
  arrange();
  PIData::TableColumnIterator it;
  ASSERT_EQ(PIData::getDataTableColumnValueIterator(track_, 0, 10.0, &it), 1);
  EXPECT_TRUE(it.isValid());
  unbind();
  {
    StderrCapture err;
    // The largest finite double stands for "no time", so a caller can tell it from a real one.
    EXPECT_EQ(it.getTime(), 1.7976931348623157e308);
    EXPECT_FALSE(it.isValid()) << "no answer reads as not valid";
  }
  bind();
  // The host forgets the position when its table goes.
  PIData::removeDataTable(track_);
  // The host is bound again and does answer, but the position is gone. The result is the same as
  // with no host: not valid, and the largest double as time.
  EXPECT_FALSE(it.isValid());
  EXPECT_EQ(it.getTime(), 1.7976931348623157e308);
}

TEST_F(DataTableServicesTest, TheRowWalkSendsTheWindowInOrderAndTheCallbacksAddress)
{
  arrange();
  CountingFunctor counter;
  journal().clear();
  PIData::forEachDataTableRow(track_, 10.0, 20.0, &counter);
  const std::vector<korvStandin::JournalEntry> calls = tableCalls();
  ASSERT_EQ(calls.size(), 1u);
  const korvStandin::RecordSnapshot& sent = calls[0].sent;
  EXPECT_EQ(sent.doubles, (std::vector<double>{10.0, 20.0}));
  ASSERT_EQ(sent.pointers.size(), 2u);
  // The functor's own address is sent, so the host calls the caller's object and its row count is
  // there to read after the walk.
  EXPECT_EQ(sent.pointers[1], static_cast<void*>(&counter));
}
}
