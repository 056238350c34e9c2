// The data-table builder: what it sends, the step each failure names, and that a
// table whose units were refused does not stay behind.

#include <exception>
#include <string>
#include <vector>

#include "framework/data/PIDataTableCreateHelper.h"
#include "framework/data/tests/DataTableTest.h"

namespace
{
using namespace dataTest;
using Helper = PIData::PIDataTableCreateHelper;
using Step = Helper::CreateException::Step;

// Runs the table builder's create() against a test host and checks what each run leaves behind:
// the step carried by the exception, the operations that reached the table service and the id held
// by the builder. failedStep() folds success and failure into one int that a test compares
// directly with a Step. serveAnswers() forces a refusal at a chosen step, and has to be called
// before create().
const UTILS::UnitType_t kNoUnit = UTILS::UnitType_t(0);

class DataTableBuilderTest : public DataTableTest
{
protected:
  // Runs create() and answers the step it failed at, or -1 when it succeeded.
  int failedStep(Helper& helper, unsigned long hostId, std::string* text = nullptr)
  {
    try
    {
      helper.create(hostId);
    }
    catch (const Helper::CreateException& e)
    {
      if (text != nullptr)
        *text = e.what();
      // A Step converts to int here, so -1 can stand for success only while no Step has that
      // value. Another exception type is not caught and fails the test.
      return e.step();
    }
    return -1;
  }

  // Serves the table service with fixed answers per sub-operation, as a host that
  // refuses some steps would.
  void serveAnswers(int addTable, int setUnits, int removeTable)
  {
    // The answers are captured by value because the handler runs later, inside create(), when the
    // parameters of this function are gone.
    host().serve(
        PIData::PI_SERVICE_DATA_TABLE, korvStandin::RecordKind::CatchAll,
        [=](korvStandin::ServiceRequest& r) -> void* {
          auto& record = r.as<PI_DATA_CATCHALL>();
          const int op = record.ints.at(0);
          // The record carries the operation in ints[0], takes the answer in ints[1] and the new
          // table's id through pointers[3]. The id 77 is written whatever addTable says, so a
          // refusal can still leave an id behind.
          if (op == PIData::PI_TABLE_ADD)
          {
            *static_cast<long*>(record.pointers.at(3)) = 77;
            record.ints.at(1) = addTable;
          }
          else if (op == PIData::PI_TABLE_SET_COLUMN_UNITS)
            record.ints.at(1) = setUnits;
          else if (op == PIData::PI_TABLE_REMOVE)
            record.ints.at(1) = removeTable;
          return nullptr;
        },
        "test");
  }
};

TEST_F(DataTableBuilderTest, CreateWithoutColumnsThrowsBeforeAnyHostCall)
{
  Helper helper("Empty");
  // Clearing the journal just before create() means that the calls checked below can only come
  // from create().
  journal().clear();
  std::string text;
  EXPECT_EQ(failedStep(helper, 0, &text), Step::NO_COLUMNS);
  EXPECT_EQ(text, "Must addColumn() before create()");
  EXPECT_TRUE(tableCalls().empty());
  EXPECT_EQ(helper.tableId(), -1);
}

TEST_F(DataTableBuilderTest, ASuccessfulCreateLeavesTheHostsIdAndACompleteTable)
{
  Helper helper("Ranges");
  helper.addColumn("range", UTILS::VT_DOUBLE, UTILS::UnitType_t(20));
  helper.addColumn("label", UTILS::VT_STRING, kNoUnit);
  journal().clear();
  EXPECT_EQ(failedStep(helper, 0), -1);
  EXPECT_EQ(tableOps(), (std::vector<int>{PIData::PI_TABLE_ADD, PIData::PI_TABLE_SET_COLUMN_UNITS}));
  // The lookup uses the builder's own id, so a wrong id would show up here as a null table.
  const korvStandin::Table* t = tables().table(helper.tableId());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name(), "Ranges");
  ASSERT_EQ(t->columns().size(), 2u);
  EXPECT_EQ(t->columns()[0].storageType, UTILS::VT_DOUBLE);
  EXPECT_EQ(t->columns()[0].unit, 20);
  EXPECT_EQ(t->columns()[1].name, "label");
}

TEST_F(DataTableBuilderTest, WithNoHostCreateFailsAtTheTableStep)
{
  Helper helper("Unbound");
  helper.addColumn("a", UTILS::VT_STRING, kNoUnit);
  unbind();
  std::string text;
  {
    // The capture ends with this block, before the host is bound again. EXPECT lets the test go on
    // after a mismatch, so bind() is still reached.
    StderrCapture err;
    EXPECT_EQ(failedStep(helper, 0, &text), Step::TABLE_REFUSED);
  }
  bind();
  EXPECT_EQ(text, "Data table not created: the host refused addDataTable()");
  EXPECT_EQ(helper.tableId(), -1);
}

// Refused units: the table the host made in the first step is removed again.
TEST_F(DataTableBuilderTest, ATableWhoseUnitsWereRefusedIsRemovedAgain)
{
  Helper helper("Half");
  helper.addColumn("a", UTILS::VT_DOUBLE, kNoUnit);
  // One bad unit among two columns is enough: a single units call covers both, and its refusal
  // undoes the whole table.
  helper.addColumn("b", UTILS::VT_DOUBLE, UTILS::UnitType_t(-1));  // the host refuses negative units
  journal().clear();
  std::string text;
  EXPECT_EQ(failedStep(helper, 0, &text), Step::UNITS_REFUSED);
  EXPECT_EQ(text, "Data table not created: the host refused setDataTableColumnUnits(); the table was removed");
  EXPECT_EQ(tableOps(), (std::vector<int>{PIData::PI_TABLE_ADD, PIData::PI_TABLE_SET_COLUMN_UNITS,
                                          PIData::PI_TABLE_REMOVE}));
  EXPECT_TRUE(tables().tables().empty()) << "nothing left half made";
  // After a successful removal the id is back at -1, so it cannot be used for a table that is
  // gone.
  EXPECT_EQ(helper.tableId(), -1);
}

TEST_F(DataTableBuilderTest, WhenTheRemovalIsRefusedTooTheLeftoverTableKeepsItsId)
{
  // The add succeeds with id 77, then the units and the removal are both answered with 0. The
  // table still exists on the host, and the id is the caller's means of reaching it.
  serveAnswers(1, 0, 0);
  Helper helper("Stuck");
  helper.addColumn("a", UTILS::VT_DOUBLE, kNoUnit);
  std::string text;
  EXPECT_EQ(failedStep(helper, 0, &text), Step::UNITS_AND_REMOVAL_REFUSED);
  EXPECT_NE(text.find("removeDataTable()"), std::string::npos) << text;
  EXPECT_EQ(helper.tableId(), 77);
}

TEST_F(DataTableBuilderTest, AHostThatFailsAfterWritingAnIdLeavesItInTheBuilder)
{
  // The add is answered with 0 although 77 was already written, so create() stops at the first
  // step and the builder still shows 77.
  serveAnswers(0, 1, 1);
  Helper helper("Odd");
  helper.addColumn("a", UTILS::VT_DOUBLE, kNoUnit);
  EXPECT_EQ(failedStep(helper, 0), Step::TABLE_REFUSED);
  EXPECT_EQ(helper.tableId(), 77);
}

TEST_F(DataTableBuilderTest, EveryFailureIsAStandardExceptionNamingItsStep)
{
  const std::vector<Helper::CreateException> all = {
      Helper::CreateException(Step::NO_COLUMNS), Helper::CreateException(Step::TABLE_REFUSED),
      Helper::CreateException(Step::UNITS_REFUSED), Helper::CreateException(Step::UNITS_AND_REMOVAL_REFUSED)};
  std::vector<std::string> texts;
  for (const Helper::CreateException& e : all)
  {
    try
    {
      // Catching by the standard base class proves the inheritance; an unrelated type would escape
      // the loop.
      throw e;
    }
    catch (const std::exception& caught)
    {
      texts.push_back(caught.what());
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i)
  {
    EXPECT_FALSE(texts[i].empty());
    // Starting at i + 1 compares each pair of texts once and never a text with itself.
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_NE(texts[i], texts[j]) << "each step says which it was";
  }
}
}
