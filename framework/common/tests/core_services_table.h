#ifndef KORV_FRAMEWORK_COMMON_TESTS_CORE_SERVICES_TABLE_H
#define KORV_FRAMEWORK_COMMON_TESTS_CORE_SERVICES_TABLE_H

// Table-driven checks of the core common wrappers against the stand-in host: each
// row calls one wrapper and names what the host must receive and what the wrapper
// answers, with the host and with no host bound.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace coreServicesTest
{
const std::string kUnboundPair =
    "Invalid Plug-in API Support Function Map.  Plug-in API calls are being made outside of the context of a "
    "loaded plug-in.\nAPI service request has not been processed.\n";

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

template <class T>
std::string text(const T& value)
{
  std::ostringstream out;
  out.precision(17);
  out << std::boolalpha << value;
  return out.str();
}

class CoreServicesTest : public korvStandin::HostFixture
{
protected:
  korvStandin::CommonCoreFamily& core() { return *host().family<korvStandin::CommonCoreFamily>(); }

  // Calls each row's wrapper once against the host and checks the one request of
  // its id and the answer.
  void expectRequests(const std::vector<WrapperCase>& rows)
  {
    for (const WrapperCase& row : rows)
    {
      SCOPED_TRACE(row.name);
      journal().clear();
      const std::string answer = row.call();
      const auto calls = journal().withId(row.id);
      ASSERT_EQ(calls.size(), 1u) << "one request of service " << row.id;
      const korvStandin::RecordSnapshot& sent = calls[0].sent;
      EXPECT_TRUE(calls[0].served);
      EXPECT_EQ(calls[0].plugin, pluginHandle());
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
      EXPECT_EQ(answer, row.answer);
    }
  }

  // Calls each row's wrapper with no host bound: the two standard-error lines come
  // twice (the override query, then the request) and the wrapper answers its preset.
  void expectPresets(const std::vector<WrapperCase>& rows)
  {
    unbind();
    for (const WrapperCase& row : rows)
    {
      SCOPED_TRACE(row.name);
      korvStandin::StderrCapture err;
      const std::string answer = row.call();
      EXPECT_EQ(err.text(), kUnboundPair + kUnboundPair);
      EXPECT_EQ(answer, row.preset);
    }
    bind();
  }
};
}

#endif
