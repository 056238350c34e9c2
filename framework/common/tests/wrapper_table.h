#ifndef KORV_FRAMEWORK_COMMON_TESTS_WRAPPER_TABLE_H
#define KORV_FRAMEWORK_COMMON_TESTS_WRAPPER_TABLE_H

// What the core and view wrapper tables share: answers shown as text, and the
// runners of a table with the stand-in host and with no host bound. A row has a
// `name`, a `call` that calls one wrapper and answers its result as text, the
// service `id` it must ask, and its `answer` and `preset`.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/host/testing/HostFixture.h"
#include "standin/host/testing/UnboundCalls.h"

namespace commonTest
{
template <class T>
std::string text(const T& value)
{
  std::ostringstream out;
  out.precision(17);
  out << std::boolalpha << value;
  return out.str();
}

class WrapperTableTest : public korvStandin::HostFixture
{
protected:
  // Calls each row's wrapper once against the host, in order: exactly one request
  // of its id, served and presented as this plug-in, whose record `checkSent(row,
  // sent)` looks at; then the answer.
  template <class Row, class CheckSent>
  void expectRequests(const std::vector<Row>& rows, CheckSent checkSent)
  {
    for (const Row& row : rows)
    {
      SCOPED_TRACE(row.name);
      journal().clear();
      const std::string answer = row.call();
      const korvStandin::JournalEntry* call = onlyRequest(row.id);
      if (call == nullptr)
        continue;
      EXPECT_TRUE(call->served);
      EXPECT_EQ(call->plugin, pluginHandle());
      checkSent(row, call->sent);
      EXPECT_EQ(answer, row.answer);
    }
  }

  // The one request of `id` since the journal was last cleared.
  const korvStandin::JournalEntry* onlyRequest(int id)
  {
    calls_ = journal().withId(id);
    EXPECT_EQ(calls_.size(), 1u) << "one request of service " << id;
    return calls_.size() == 1 ? &calls_[0] : nullptr;
  }

  // With no host bound each wrapper answers its preset, and standard error shows
  // the lines of one wrapper call (the override query, then the request).
  template <class Row>
  void expectPresets(const std::vector<Row>& rows)
  {
    unbind();
    korvStandin::expectUnboundPresets(rows, [](const Row& row) { return row.call(); });
    bind();
  }

private:
  std::vector<korvStandin::JournalEntry> calls_;
};
}

#endif
