#ifndef KORV_FRAMEWORK_DATA_TESTS_DATASERVICESTEST_H
#define KORV_FRAMEWORK_DATA_TESTS_DATASERVICESTEST_H

// Shared by the data-service tests: the stand-in host with its data family, the
// last request of a service as it was sent, and answers shown as text so one table
// can hold answers of every type.

#include <cstdio>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/NumberText.h"
#include "framework/binding/PIBase.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/testing/HostFixture.h"
#include "standin/host/testing/UnboundCalls.h"

namespace dataTest
{
using korvStandin::kUnboundCall;
using korvStandin::StderrCapture;

inline std::string show(double v) { return korvCore::realText(v, 'g', 17); }
inline std::string show(int v) { return std::to_string(v); }
inline std::string show(unsigned int v) { return std::to_string(v); }
inline std::string show(unsigned long v) { return std::to_string(v); }
inline std::string show(bool v) { return v ? "true" : "false"; }
inline std::string show(const std::string& v) { return "\"" + v + "\""; }

// What a wrapper with no result answers.
const std::string kNothing = "-";

// A catch-all record as a wrapper sent it.
struct CatchAllSent
{
  std::vector<int> ints;
  std::vector<double> doubles;
  std::vector<std::string> strings;
  std::size_t pointers = 0;
};

// A pointer the wrapper made itself (the address of its own parameter or copy):
// sent non-null, its value not checked.
inline const void* const kOwn = reinterpret_cast<const void*>(0x1);

// What a table row expects of a PI_DATA_STRUCT request.
struct StructRecordSent
{
  int objectType = 0;
  unsigned long id = 0;
  unsigned long secondId = 0;
  int status = 0;
  double time = 0.0;
  unsigned int color = 0;
  const void* firstPointer = nullptr;
  const void* secondPointer = nullptr;
  double x = PIData::PI_INVALID_DOUBLE;
  double y = PIData::PI_INVALID_DOUBLE;
  double z = PIData::PI_INVALID_DOUBLE;
};

// What a table row expects of a catch-all request; pointers exactly (kOwn: the
// wrapper's own address).
struct CatchAllRecordSent
{
  std::vector<int> ints;
  std::vector<double> doubles;
  std::vector<std::string> strings;
  std::vector<const void*> pointers;
};

typedef std::variant<StructRecordSent, CatchAllRecordSent> RecordSent;

// Builds a StructRecordSent: Sends(PI_OBJECT_BEAM, id).status(2).second(&point).
class Sends
{
public:
  Sends(int objectType, unsigned long id)
  {
    r_.objectType = objectType;
    r_.id = id;
  }
  Sends& secondId(unsigned long v) { r_.secondId = v; return *this; }
  Sends& status(int v) { r_.status = v; return *this; }
  Sends& time(double v) { r_.time = v; return *this; }
  Sends& color(unsigned int v) { r_.color = v; return *this; }
  Sends& first(const void* p) { r_.firstPointer = p; return *this; }
  Sends& second(const void* p) { r_.secondPointer = p; return *this; }
  Sends& offset(double x, double y, double z)
  {
    r_.x = x;
    r_.y = y;
    r_.z = z;
    return *this;
  }
  operator RecordSent() const { return r_; }

private:
  StructRecordSent r_;
};

// Addresses a row's call passed, for the expectations to name.
struct Passed
{
  const void* first = nullptr;
  const void* second = nullptr;
  const void* third = nullptr;
};

inline void expectPointer(const void* sent, const void* expected, const std::string& what)
{
  if (expected == kOwn)
    EXPECT_NE(sent, nullptr) << what;
  else
    EXPECT_EQ(sent, expected) << what;
}

inline void expectRecord(const korvStandin::JournalEntry& e, const RecordSent& expected)
{
  EXPECT_TRUE(e.served);
  const korvStandin::RecordSnapshot& r = e.sent;
  if (const auto* s = std::get_if<StructRecordSent>(&expected))
  {
    ASSERT_EQ(r.kind, korvStandin::RecordKind::DataStruct);
    EXPECT_EQ(r.objectType, s->objectType);
    EXPECT_EQ(r.id, s->id);
    EXPECT_EQ(r.secondId, s->secondId);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.status, s->status);
    EXPECT_EQ(show(r.time), show(s->time));
    EXPECT_EQ(r.color, s->color);
    expectPointer(r.pointer, s->firstPointer, "firstPointer");
    expectPointer(r.secondPointer, s->secondPointer, "secondPointer");
    EXPECT_EQ(show(r.x) + " " + show(r.y) + " " + show(r.z), show(s->x) + " " + show(s->y) + " " + show(s->z));
    EXPECT_EQ(r.options, (std::vector<int>{0, 0, 2, 2, 2, 2, 2, 2, 0}));
    return;
  }
  const auto& c = std::get<CatchAllRecordSent>(expected);
  ASSERT_EQ(r.kind, korvStandin::RecordKind::CatchAll);
  EXPECT_EQ(r.ints, c.ints);
  EXPECT_EQ(r.doubles, c.doubles);
  EXPECT_EQ(r.strings, c.strings);
  ASSERT_EQ(r.pointers.size(), c.pointers.size());
  for (std::size_t i = 0; i < c.pointers.size(); ++i)
    expectPointer(r.pointers[i], c.pointers[i], "pointers[" + std::to_string(i) + "]");
}

// One wrapper call of a Part's table: what it answers with the stand-in host and
// with no host, and the record it sent. `World` is the scenario every row starts from.
template <class World>
struct WrapperRow
{
  const char* name;
  int service;
  std::function<std::string(const World&, Passed&)> call;  // the answer, as text
  std::function<std::string(const World&)> answer;         // with the stand-in host
  std::string preset;                                      // with no host
  std::function<RecordSent(const World&, const Passed&)> sent;
  std::function<void(const World&)> effect;  // what the host keeps (may be empty)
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

  // Each row from a fresh scenario built by `arrange`: its answer, its one
  // request, and what the host kept.
  template <class World, class Arrange>
  void runRows(const std::vector<WrapperRow<World>>& rows, Arrange arrange)
  {
    for (const WrapperRow<World>& row : rows)
    {
      SCOPED_TRACE(row.name);
      scenario().clear();
      const World w = arrange(scenario());
      journal().clear();
      Passed passed;
      EXPECT_EQ(row.call(w, passed), row.answer(w));
      std::vector<int> services;  // apart from the binding's override query
      for (int id : journal().ids())
      {
        if (id != PI_SERVICE_OVERRIDE_THIS)
          services.push_back(id);
      }
      ASSERT_EQ(services, std::vector<int>{row.service}) << "one request";
      expectRecord(journal().back(), row.sent(w, passed));
      if (row.effect)
        row.effect(w);
    }
  }

  // Each row from a cleared scenario that the row's `arrange` (may be empty) sets
  // up: its answer, what `checkSent(row)` finds of the request it made, and what
  // the host keeps (`effect`, may be empty).
  template <class Rows, class CheckSent>
  void runArrangedRows(const Rows& rows, CheckSent checkSent)
  {
    for (const auto& row : rows)
    {
      SCOPED_TRACE(row.name);
      scenario().clear();
      if (row.arrange)
        row.arrange(scenario());
      journal().clear();
      EXPECT_EQ(row.call(), row.answer);
      checkSent(row);
      if (row.effect)
        row.effect(scenario());
    }
  }

  // Each row with no host bound: its preset, and the error lines of one call.
  // `call(row)` makes the row's call and answers its result as text.
  template <class Rows, class Call>
  void expectPresets(const Rows& rows, Call call)
  {
    unbind();
    korvStandin::expectUnboundPresets(rows, call);
    bind();
  }

  template <class World, class Arrange>
  void runRowsUnbound(const std::vector<WrapperRow<World>>& rows, Arrange arrange)
  {
    const World w = arrange(scenario());
    expectPresets(rows, [&w](const WrapperRow<World>& row) {
      Passed passed;
      return row.call(w, passed);
    });
  }
};
}

#endif
