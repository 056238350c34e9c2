#ifndef KORV_FRAMEWORK_DATA_TESTS_DATATABLETEST_H
#define KORV_FRAMEWORK_DATA_TESTS_DATATABLETEST_H

// Shared by the data-table tests: the stand-in host with its data-table family,
// the scenario's table store, and the data-table requests in the journal.

#include <memory>
#include <vector>

#include "framework/data/PIDataServices.h"
#include "framework/data/tests/DataServicesTest.h"
#include "standin/host/data/DataTableFamily.h"
#include "standin/host/data/TableStore.h"

namespace dataTest
{
class DataTableTest : public DataServicesTest
{
protected:
  void SetUp() override
  {
    DataServicesTest::SetUp();
    ASSERT_NE(host().family<korvStandin::DataTableFamily>(), nullptr);
  }

  korvStandin::TableStore& tables() { return scenario().tables(); }

  // The data-table requests since the journal was last cleared, in order.
  std::vector<korvStandin::JournalEntry> tableCalls() { return journal().withId(PIData::PI_SERVICE_DATA_TABLE); }
  // Their sub-operations.
  std::vector<int> tableOps()
  {
    std::vector<int> ops;
    for (const korvStandin::JournalEntry& e : tableCalls())
      ops.push_back(e.sent.ints.empty() ? -1 : e.sent.ints[0]);
    return ops;
  }
};
}

#endif
