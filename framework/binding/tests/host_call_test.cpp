// The host service call, the override stack, the framework version and the
// behaviour with no host bound.

#include <cmath>
#include <string>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIRecords.h"
#include "standin/host/testing/HostFixture.h"
#include "standin/host/testing/UnboundCalls.h"

namespace
{
using korvStandin::HostFixture;
using korvStandin::RecordKind;
using korvStandin::StderrCapture;

using korvStandin::kUnboundRequest;

class HostCallTest : public HostFixture
{
};

TEST_F(HostCallTest, UnboundHandleWritesTheTwoLinesTwiceAndLeavesTheRecord)
{
  // With no host bound, each request answers from its presets and writes kUnboundRequest to
  // standard error.
  unbind();
  PI_DATA_CATCHALL record;
  record.ints = {3, 1};
  StderrCapture err;
  EXPECT_EQ(handle(300, &record), nullptr);
  // One handle() makes two requests, the override query and then 300 itself, so the text appears
  // twice.
  EXPECT_EQ(err.text(), kUnboundRequest + kUnboundRequest);
  EXPECT_EQ(record.ints, (std::vector<int>{3, 1}));
}

TEST_F(HostCallTest, UnboundOverrideOperationsAnswerTheirPresets)
{
  unbind();
  StderrCapture err;
  EXPECT_EQ(PIBase::getOverriddenThisPointer(), nullptr);
  // The address is only a number that goes into the request. The answer 1 is the preset for
  // failure; a bound host answers 0 to the same push.
  EXPECT_EQ(PIBase::pushOverrideThisPointer(reinterpret_cast<void*>(0x42)), 1);
  EXPECT_EQ(PIBase::popOverrideThisPointer(), 1);
  // These three operations send their own request directly, without the extra override query that
  // handle() makes, so three calls write three texts.
  EXPECT_EQ(err.text(), kUnboundRequest + kUnboundRequest + kUnboundRequest);
}

TEST_F(HostCallTest, BoundHandlePresentsThisPluginAndPassesIdAndRecordUnchanged)
{
  int value = 5;
  // The service answers with the record's own address, so the comparison below shows that the
  // pointer makes the whole round trip unchanged.
  host().serve(999, RecordKind::Bare, [](korvStandin::ServiceRequest& r) -> void* { return r.record; }, "test");
  EXPECT_EQ(handle(999, &value), &value);
  const auto calls = journal().withId(999);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].plugin, pluginHandle());
  EXPECT_EQ(calls[0].record, &value);
  // Every handle() first asks for the override, with a null plug-in handle.
  const auto queries = journal().withId(16);
  ASSERT_FALSE(queries.empty());
  EXPECT_EQ(queries[0].plugin, nullptr);
  // The query sends operation 0 and one null pointer slot for the answer. No override has been
  // pushed, so handle() goes on to use pluginHandle().
  EXPECT_EQ(queries[0].sent.ints, std::vector<int>{0});
  EXPECT_EQ(queries[0].sent.pointers, std::vector<void*>{nullptr});
}

TEST_F(HostCallTest, APushedHandleOverridesThePluginUntilPopped)
{
  int other = 0;
  host().serve(999, RecordKind::Bare, [](korvStandin::ServiceRequest&) -> void* { return nullptr; }, "test");
  EXPECT_EQ(PIBase::pushOverrideThisPointer(&other), 0);
  EXPECT_EQ(PIBase::getOverriddenThisPointer(), &other);
  handle(999, nullptr);
  // handle() queries the override before it sends the real request, so the last journal entry is
  // 999 and not service 16.
  EXPECT_EQ(journal().back().plugin, &other);
  const auto pushes = journal().withId(16);
  // The first service 16 entry is the push: operation 1, then the result preset 1. The journal
  // keeps the values as sent, so the second int still reads 1 although the push answered 0.
  EXPECT_EQ(pushes[0].sent.ints, (std::vector<int>{1, 1}));
  EXPECT_EQ(pushes[0].sent.pointers, std::vector<void*>{&other});
  EXPECT_EQ(PIBase::popOverrideThisPointer(), 0);
  handle(999, nullptr);
  EXPECT_EQ(journal().back().plugin, pluginHandle());
  // An empty stack answers 1, the same value as a pop with no host bound.
  EXPECT_EQ(PIBase::popOverrideThisPointer(), 1) << "nothing left to pop";
}

TEST_F(HostCallTest, AnUnservedIdLeavesTheRecordAndAnswersNull)
{
  PI_DATA_CATCHALL record;
  record.ints = {0, 1};
  EXPECT_EQ(handle(12345, &record), nullptr);
  EXPECT_EQ(record.ints, (std::vector<int>{0, 1}));
  // Null is also what a served call may answer, so the host's count is what shows that the id had
  // no service.
  EXPECT_EQ(host().unservedCalls().at(12345), 1u);
}

TEST_F(HostCallTest, TheHostRefusesARecordOfTheWrongKind)
{
  // Requests to service 168 carry lists of ints and pointers, which this record type does not
  // match. The refusal counter tells this null from that of an unserved id.
  PI_DATA_POINTER_AND_INT wrong;
  EXPECT_EQ(handle(168, &wrong), nullptr);
  EXPECT_EQ(host().refusedRecords(), 1u);
}

TEST(PIBaseVersion, FrameworkVersionAndLegacyNumber)
{
  EXPECT_EQ(PIBase::majorVersion(), 1);
  EXPECT_EQ(PIBase::minorVersion(), 28);
  EXPECT_EQ(PIBase::revisionVersion(), 0);
  // 1 * 10000 + 28 * 100 + 0 = 12800.
  EXPECT_EQ(PIBase::buildNumber(), 12800);
  EXPECT_EQ(PIBase::versionString(), "1.28.0");
  // From 1.10 on, the minor number moves to the fourth decimal after 1.9: 1.9 + 28 / 10000 =
  // 1.9028.
  EXPECT_DOUBLE_EQ(PIBase::legacyApiVersion(), 1.9028);
  struct Row
  {
    int major, minor, revision;
    double expected;
  };
  // Each row pins one branch of the numbering. 0.5.7 gives 0.05, without the revision; 1.7.2 gives
  // 1 + 7/10 + 2/1000 = 1.702; 1.21.0 gives 1.9 + 21/10000 = 1.9021; 2.3.4 gives 2 + 3/100 +
  // 4/10000 = 2.0304.
  const Row rows[] = {{0, 5, 7, 0.05}, {1, 7, 2, 1.702}, {1, 9, 0, 1.9},  {1, 10, 0, 1.901},
                      {1, 20, 0, 1.902}, {1, 21, 0, 1.9021}, {1, 22, 0, 1.9022}, {2, 3, 4, 2.0304}};
  for (const Row& r : rows)
    EXPECT_NEAR(PIBase::legacyApiVersion(r.major, r.minor, r.revision), r.expected, 1e-12)
        << r.major << "." << r.minor << "." << r.revision;
}

TEST(PIRecords, EveryRecordStartsWithTheDefaultOptions)
{
  // Comparing whole vectors also fixes PI_OPT_COUNT at nine entries, so adding an option means
  // extending this list.
  const std::vector<int> defaults{0, 0, 2, 2, 2, 2, 2, 2, 0};
  PI_DATA_CATCHALL a;
  PI_DATA_POINTER_AND_STRING b;
  PI_REGISTER_HANDLER_DATA c;
  PI_DATA_POINTER_INT_AND_BOOL d;
  for (const PI_DATA_BASE_CLASS* r : std::initializer_list<const PI_DATA_BASE_CLASS*>{&a, &b, &c, &d})
    EXPECT_EQ(std::vector<int>(r->options, r->options + PI_OPT_COUNT), defaults);
  EXPECT_EQ(std::vector<int>(g_DefaultOpts, g_DefaultOpts + PI_OPT_COUNT), defaults);
  EXPECT_EQ(b.text, "");
  EXPECT_EQ(d.pointer, nullptr);
  EXPECT_EQ(d.intValue, 0);
  EXPECT_FALSE(d.boolValue);
}
}

namespace
{
// A function map as a host compiled apart from the plug-in lays it out: an object
// whose first word points at its table of operations, callService in slot 1.
struct ForeignMap;
struct ForeignCall
{
  // Holds the arguments of the latest callService only; each call overwrites the one before.
  ForeignMap* self = nullptr;
  void* plugin = nullptr;
  int id = 0;
  void* record = nullptr;
  int firstSlotCalls = 0;
};
ForeignCall g_foreign;

void foreignFirst(ForeignMap*) { ++g_foreign.firstSlotCalls; }
// The explicit self parameter takes the place of the hidden this argument of a virtual call.
void* foreignCallService(ForeignMap* self, void* plugin, int id, void* record)
{
  g_foreign.self = self;
  g_foreign.plugin = plugin;
  g_foreign.id = id;
  g_foreign.record = record;
  return record;
}

// The order is the contract under test: swapping the entries would send service calls to
// foreignFirst.
void* const g_foreignSlots[] = {reinterpret_cast<void*>(&foreignFirst), reinterpret_cast<void*>(&foreignCallService)};
struct ForeignMap
{
  // Must stay the first member, since the caller reads the table's address from the object's first
  // word.
  void* const* slots = g_foreignSlots;
};
}  // namespace

TEST_F(HostCallTest, TheServiceCallGoesThroughTheSecondSlotOfTheHostsMap)
{
  ForeignMap map;
  g_foreign = ForeignCall();
  g_FunctionMap = reinterpret_cast<PIServerFunctionMap*>(&map);
  int value = 5;
  // The override query passes through the same slot first and its record is left untouched, so no
  // override is found. The call for 999 comes last and is the one g_foreign keeps.
  void* answer = handle(999, &value);
  // The map is a local, so g_FunctionMap must stop pointing at it before the test returns.
  bind();
  EXPECT_EQ(answer, &value);
  EXPECT_EQ(g_foreign.self, &map);
  EXPECT_EQ(g_foreign.plugin, pluginHandle());
  EXPECT_EQ(g_foreign.id, 999);
  EXPECT_EQ(g_foreign.record, &value);
  EXPECT_EQ(g_foreign.firstSlotCalls, 0) << "plug-ins never call the first operation";
}
