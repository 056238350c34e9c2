#ifndef KORV_FRAMEWORK_DATA_TESTS_DATASERVICESTEST_H
#define KORV_FRAMEWORK_DATA_TESTS_DATASERVICESTEST_H

// Shared by the data-service tests: the stand-in host with its data family, the
// last request of a service as it was sent, and answers shown as text so one table
// can hold answers of every type.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/host/data/DataFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace dataTest
{
using korvStandin::StderrCapture;

inline std::string show(double v)
{
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}
inline std::string show(int v) { return std::to_string(v); }
inline std::string show(unsigned int v) { return std::to_string(v); }
inline std::string show(unsigned long v) { return std::to_string(v); }
inline std::string show(bool v) { return v ? "true" : "false"; }
inline std::string show(const std::string& v) { return "\"" + v + "\""; }

// What a wrapper with no result answers.
const std::string kNothing = "-";

// Everything standard error shows for one unbound host call (the override query
// and the call itself each report).
const std::string kUnboundCall =
    "Invalid Plug-in API Support Function Map.  Plug-in API calls are being made outside of the context of a "
    "loaded plug-in.\nAPI service request has not been processed.\n"
    "Invalid Plug-in API Support Function Map.  Plug-in API calls are being made outside of the context of a "
    "loaded plug-in.\nAPI service request has not been processed.\n";

// A catch-all record as a wrapper sent it.
struct CatchAllSent
{
  std::vector<int> ints;
  std::vector<double> doubles;
  std::vector<std::string> strings;
  std::size_t pointers = 0;
};

class DataServicesTest : public korvStandin::HostFixture
{
protected:
  korvStandin::DataFamily& data() { return *host().family<korvStandin::DataFamily>(); }
  korvStandin::Scenario& scenario() { return data().scenario(); }

  // The last call of `serviceId` in the journal; fails the test when there is none.
  const korvStandin::JournalEntry* last(int serviceId)
  {
    for (auto it = journal().entries().rbegin(); it != journal().entries().rend(); ++it)
    {
      if (it->serviceId == serviceId)
        return &*it;
    }
    ADD_FAILURE() << "no call of service " << serviceId;
    return nullptr;
  }

  void expectSent(int serviceId, const CatchAllSent& expected, const std::string& what)
  {
    const korvStandin::JournalEntry* e = last(serviceId);
    if (e == nullptr)
      return;
    EXPECT_TRUE(e->served) << what;
    EXPECT_EQ(e->sent.ints, expected.ints) << what;
    EXPECT_EQ(e->sent.doubles, expected.doubles) << what;
    EXPECT_EQ(e->sent.strings, expected.strings) << what;
    EXPECT_EQ(e->sent.pointers.size(), expected.pointers) << what;
  }
};
}

#endif
