#ifndef KORV_STANDIN_HOST_TESTING_UNBOUNDCALLS_H
#define KORV_STANDIN_HOST_TESTING_UNBOUNDCALLS_H

// Test support: what the framework writes to standard error for requests made with
// no host bound, and the check of a table's presets against it.

#include <string>

#include <gtest/gtest.h>

#include "standin/host/testing/HostFixture.h"

namespace korvStandin
{
// The two lines written for each request made with no host bound.
inline const std::string kUnboundRequest =
    "Invalid Plug-in API Support Function Map.  Plug-in API calls are being made outside of the context of a "
    "loaded plug-in.\nAPI service request has not been processed.\n";

// What one wrapper call writes with no host bound: the binding's override query and
// the call's own request each report.
inline const std::string kUnboundCall = kUnboundRequest + kUnboundRequest;

// For each row of a table, with no host bound (the caller unbinds): `call(row)`
// answers the row's `preset`, as text, and standard error shows one wrapper call.
template <class Rows, class Call>
void expectUnboundPresets(const Rows& rows, Call call)
{
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.name);
    StderrCapture err;
    const std::string answer = call(row);
    EXPECT_EQ(err.text(), kUnboundCall);
    EXPECT_EQ(answer, row.preset);
  }
}
}

#endif
