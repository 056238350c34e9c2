// Application identity, the plug-in interface version and the FOX agreement.

#include "framework/binding/PIRecords.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/tests/core_services_table.h"

namespace
{
using coreServicesTest::CoreServicesTest;
using coreServicesTest::text;
using coreServicesTest::WrapperCase;

// The three variables start at -1, which no row expects, so the zeros in the no-host answer "1
// 0.0.0" can only come from the wrapper clearing its outputs. The text is the status, a space and
// the dotted version: status 0 with 1, 28 and 0 gives "0 1.28.0".
std::string triple()
{
  int major = -1, minor = -1, revision = -1;
  const int status = PICommon::getApplicationPluginVersion(major, minor, revision);
  return text(status) + " " + text(major) + "." + text(minor) + "." + text(revision);
}

// The same rows serve the run with a host and the run without one. The two texts near the end of a
// row are the expected answers in that order, for example "Korvid" with the host and "Unknown"
// without it.
std::vector<WrapperCase> identityRows()
{
  // The order of the rows matters at the end: verifyFoxVersion answers "true" only because the row
  // before it has agreed on FOX 1.6. The plug-in version is expected as 1.9 + 0.0001 * 28 = 1.9028
  // and goes through the same text() as the answer, so both are formatted alike. The build number
  // is major * 10000 + minor * 100 + revision, here 10000 + 2800 + 0 = 12800.
  return {
      {"getApplicationName", [] { return PICommon::getApplicationName(); }, 300, false, {}, {}, {}, 0, "Korvid",
       "Unknown"},
      {"getApplicationId", [] { return text(PICommon::getApplicationId()); }, 301, false, {}, {}, {}, 0, "1", "0"},
      {"getApplicationVersion", [] { return text(PICommon::getApplicationVersion()); }, 302, false, {}, {}, {}, 0,
       "9", "0"},
      {"getApplicationPluginVersion", [] { return text(PICommon::getApplicationPluginVersion()); }, 303, false, {},
       {}, {}, 0, text(1.9 + 0.0001 * 28), "0"},
      {"unloadSelf", [] { PICommon::unloadSelf(); return std::string(); }, 304, false, {}, {}, {}, 0, "", "",
       nullptr, true},
      // The outputs are cleared before the call; with no host the answer is a failure.
      {"getApplicationPluginVersion(triple)", triple, 326, true, {0, 1}, {}, {}, 3, "0 1.28.0", "1 0.0.0"},
      {"getApplicationPluginVersionBuildNumber",
       [] { return text(PICommon::getApplicationPluginVersionBuildNumber()); }, 326, true, {0, 1}, {}, {}, 3,
       "12800", "0"},
      {"registerFoxVersion(1, 6)", [] { return text(PICommon::registerFoxVersion(1, 6)); }, 15, true, {0, 1, 6, 1},
       {}, {}, 0, "0", "1"},
      {"verifyFoxVersion", [] { return text(PICommon::verifyFoxVersion()); }, 15, true, {1, 0}, {}, {}, 0, "true",
       "false"},
      {"verifyFoxVersionDirectAccess", [] { return text(PICommon::verifyFoxVersionDirectAccess()); }, 15, true,
       {2, 0}, {}, {}, 0, "false", "false"},
  };
}

TEST_F(CoreServicesTest, IdentityWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(identityRows());
  // The unloadSelf row returns no text to compare, so its effect is checked here: exactly one
  // request reached the host, and it carried the handle of the calling plug-in.
  EXPECT_EQ(core().identity().unloadRequests(), std::vector<void*>{pluginHandle()});
}

TEST_F(CoreServicesTest, IdentityWrappersAnswerTheirPresetsWithNoHost) { expectPresets(identityRows()); }

TEST_F(CoreServicesTest, TheTripleIsSentAsTheAddressesOfTheThreeOutputs)
{
  int major = 0, minor = 0, revision = 0;
  PICommon::getApplicationPluginVersion(major, minor, revision);
  const auto calls = journal().withId(326);
  ASSERT_EQ(calls.size(), 1u);
  // The host writes its answer straight into the caller's variables through these addresses. The
  // handlers in the tests below depend on this order when they fill pointers[0], [1] and [2] as
  // major, minor and revision.
  EXPECT_EQ(calls[0].sent.pointers, (std::vector<void*>{&major, &minor, &revision}));
}

TEST_F(CoreServicesTest, EachApplicationHasItsIdNameAndVersion)
{
  struct Row
  {
    korvStandin::Application app;
    int id;
    const char* name;
    double version;
  };
  // The ids of the version-10 applications are the older ids plus 4. Clearing that bit gives 6 &
  // ~4 = 2 for Tavlix 10 but 5 & ~4 = 1 for Korvid 10, so only the two Tavlix rows pass the
  // comparison with 2.
  const Row rows[] = {
      {korvStandin::Application::Korvid, 1, "Korvid", 9.0},
      {korvStandin::Application::Tavlix, 2, "Tavlix", 9.0},
      {korvStandin::Application::Korvid10, 5, "Korvid 10", 10.0},
      {korvStandin::Application::Tavlix10, 6, "Tavlix 10", 10.0},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.name);
    // The application changes while the host keeps running, so a wrapper that remembered its first
    // answer would fail from the second row on.
    host().setApplication(row.app);
    EXPECT_EQ(PICommon::getApplicationId(), row.id);
    EXPECT_EQ(PICommon::getApplicationName(), row.name);
    EXPECT_EQ(PICommon::getApplicationVersion(), row.version);
    // The plotting-only rule: the id with the version-10 bit cleared is Tavlix.
    EXPECT_EQ((PICommon::getApplicationId() & ~4) == 2, row.app == korvStandin::Application::Tavlix ||
                                                             row.app == korvStandin::Application::Tavlix10);
  }
}

TEST_F(CoreServicesTest, AHostThatLeavesTheTripleAloneGivesFailureAndNoStaleValues)
{
  // A host that does not serve 326 leaves ints[0] at 0: still not a success.
  host().serve(326, korvStandin::RecordKind::CatchAll, [](korvStandin::ServiceRequest&) -> void* { return nullptr; },
               "test");
  // Starting at 7 makes a value left over from the caller visible. Status 0 also means success, so
  // the outputs still being zero after the call are all that sets this case apart from a real
  // answer.
  int major = 7, minor = 7, revision = 7;
  EXPECT_NE(PICommon::getApplicationPluginVersion(major, minor, revision), 0);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(minor, 0);
  EXPECT_EQ(revision, 0);
  EXPECT_EQ(PICommon::getApplicationPluginVersionBuildNumber(), 0);
}

TEST_F(CoreServicesTest, ANonZeroStatusGivesBuildNumberZeroEvenWithFilledOutputs)
{
  // The outputs written here would make build number 12800 if they were used. The status of 2 has
  // to win over them.
  host().serve(326, korvStandin::RecordKind::CatchAll,
               [](korvStandin::ServiceRequest& r) -> void* {
                 auto& record = r.as<PI_DATA_CATCHALL>();
                 *static_cast<int*>(record.pointers[0]) = 1;
                 *static_cast<int*>(record.pointers[1]) = 28;
                 record.ints[0] = 2;
                 return nullptr;
               },
               "test");
  EXPECT_EQ(PICommon::getApplicationPluginVersionBuildNumber(), 0);
}

// Two limits are checked separately: a negative part makes the triple itself fail, while a build
// number too large for an int gives 0 although the triple still succeeds.
TEST_F(CoreServicesTest, ImpossibleVersionsAreFailures)
{
  struct Row
  {
    int major, minor, revision;
    bool tripleSucceeds;
    int buildNumber;
  };
  // 214748 * 10000 + 36 * 100 + 47 is 2147483647, the top of a 32-bit int, and revision 48 goes
  // one past it. The sign has to be checked part by part, because 1.-28.0 would add up to 10000 -
  // 2800 = 7200 and look like a usable number.
  const Row rows[] = {
      {1, 28, 3, true, 12803},
      {214748, 36, 47, true, 2147483647},  // the largest number that fits
      {214748, 36, 48, true, 0},
      {300000, 0, 0, true, 0},
      {2147483647, 99, 99, true, 0},
      {-1, 28, 0, false, 0},
      {1, -28, 0, false, 0},
      {1, 0, -1, false, 0},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(testing::Message() << row.major << "." << row.minor << "." << row.revision);
    // Serving 326 again replaces the handler of the previous pass. The row is captured by value,
    // so the handler does not depend on the loop variable after the pass ends.
    host().serve(326, korvStandin::RecordKind::CatchAll,
                 [row](korvStandin::ServiceRequest& r) -> void* {
                   auto& record = r.as<PI_DATA_CATCHALL>();
                   *static_cast<int*>(record.pointers[0]) = row.major;
                   *static_cast<int*>(record.pointers[1]) = row.minor;
                   *static_cast<int*>(record.pointers[2]) = row.revision;
                   record.ints[0] = 0;
                   return nullptr;
                 },
                 "test");
    int major = 0, minor = 0, revision = 0;
    EXPECT_EQ(PICommon::getApplicationPluginVersion(major, minor, revision) == 0, row.tripleSucceeds);
    EXPECT_EQ(PICommon::getApplicationPluginVersionBuildNumber(), row.buildNumber);
  }
}

TEST_F(CoreServicesTest, TheHostAcceptsFox16AndRefusesOtherReleases)
{
  EXPECT_FALSE(PICommon::verifyFoxVersion()) << "nothing agreed yet";
  // A refused release must not count as an agreement, which is why verifyFoxVersion is asked again
  // before 1.6 is offered. Here 1 means refused and 0 accepted.
  EXPECT_EQ(PICommon::registerFoxVersion(1, 7), 1);
  EXPECT_FALSE(PICommon::verifyFoxVersion());
  EXPECT_EQ(PICommon::registerFoxVersion(1, 6), 0);
  EXPECT_TRUE(PICommon::verifyFoxVersion());
  EXPECT_FALSE(PICommon::verifyFoxVersionDirectAccess()) << "the stand-in's widgets are not FOX widgets";
  // Direct access is a separate condition: agreeing on the release was not enough for it two lines
  // above, and only this switch turns the answer to true.
  core().identity().setDirectAccess(true);
  EXPECT_TRUE(PICommon::verifyFoxVersionDirectAccess());
}
}
