#ifndef KORV_FRAMEWORK_COMMON_TESTS_CORE_SERVICES_TABLE_H
#define KORV_FRAMEWORK_COMMON_TESTS_CORE_SERVICES_TABLE_H

// Table-driven checks of the core common wrappers against the stand-in host: each
// row calls one wrapper and names what the host must receive and what the wrapper
// answers, with the host and with no host bound.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/common/tests/wrapper_table.h"
#include "standin/host/common_core/CommonCoreFamily.h"

namespace coreServicesTest
{
using commonTest::text;

// What one wrapper call must look like on the wire. Catch-all rows give the four
// lists (pointers by count; `checkPointers` may look closer); bare rows say whether
// the record is null.
struct WrapperCase
{
  std::string name;
  std::function<std::string()> call;  // calls the wrapper, answers its result as text
  int id;
  bool catchAll;
  std::vector<int> ints;
  std::vector<double> doubles;
  std::vector<std::string> strings;
  std::size_t pointers;
  std::string answer;  // with the stand-in host
  std::string preset;  // with no host bound
  std::function<void(const korvStandin::RecordSnapshot&)> checkPointers = nullptr;
  bool nullRecord = false;  // bare rows: the record itself is null
};

class CoreServicesTest : public commonTest::WrapperTableTest
{
protected:
  korvStandin::CommonCoreFamily& core() { return *host().family<korvStandin::CommonCoreFamily>(); }

  // Calls each row's wrapper once against the host and checks the one request of
  // its id and the answer.
  void expectRequests(const std::vector<WrapperCase>& rows)
  {
    WrapperTableTest::expectRequests(rows, [](const WrapperCase& row, const korvStandin::RecordSnapshot& sent) {
      if (row.catchAll)
      {
        EXPECT_EQ(sent.kind, korvStandin::RecordKind::CatchAll);
        EXPECT_EQ(sent.ints, row.ints);
        EXPECT_EQ(sent.doubles, row.doubles);
        EXPECT_EQ(sent.strings, row.strings);
        EXPECT_EQ(sent.pointers.size(), row.pointers);
        if (row.checkPointers)
          row.checkPointers(sent);
      }
      else
      {
        EXPECT_EQ(sent.kind, korvStandin::RecordKind::Bare);
        EXPECT_EQ(sent.pointer == nullptr, row.nullRecord);
      }
    });
  }
};
}

#endif
