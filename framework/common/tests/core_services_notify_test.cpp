// The host's notification log, its level, and debug output.

#include <sstream>

#include "framework/binding/PIBase.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PICommonNotify.h"
#include "framework/common/tests/core_services_table.h"

namespace
{
using coreServicesTest::CoreServicesTest;
using coreServicesTest::text;
using coreServicesTest::WrapperCase;

std::vector<WrapperCase> notifyRows()
{
  // getNotifyLevel expects "6" from the host because the row before it has set that level; with no
  // host it answers the 5 it sent along. The Notify temporary is destroyed at the end of its
  // statement, so its message goes out before the lambda returns and its pieces arrive joined as
  // one text.
  return {
      // The severity goes to ints between the text and the channel; the texts stay in order.
      {"notify", [] { PICommon::notify("link up\n", PICommon::NOTIFY_WARN, "DIS Plug-in"); return std::string(); },
       325, true, {2, 3}, {}, {"link up\n", "DIS Plug-in"}, 0, "", ""},
      {"setNotifyLevel", [] { PICommon::setNotifyLevel(PICommon::NOTIFY_DEBUG_INFO); return std::string(); }, 325,
       true, {0, 6}, {}, {}, 0, "", ""},
      {"getNotifyLevel", [] { return text(PICommon::getNotifyLevel()); }, 325, true, {1, 5}, {}, {}, 0, "6", "5"},
      {"Notify", [] { PICommon::Notify(PICommon::NOTIFY_ERROR) << "Removed " << 3 << " emissions"; return std::string(); },
       325, true, {2, 2}, {}, {"Removed 3 emissions", ""}, 0, "", ""},
      {"debugPrint", [] { PICommon::debugPrint("poll\n"); return std::string(); }, 305, false, {}, {}, {}, 0, "",
       ""},
  };
}

TEST_F(CoreServicesTest, NotificationWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(notifyRows());
  const auto& log = core().notifications().notifications();
  // Only the notify and Notify rows leave a message. Reading or setting the level adds none, and
  // debug output is kept in a list of its own.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "link up\n");
  EXPECT_EQ(log[0].severity, PICommon::NOTIFY_WARN);
  EXPECT_EQ(log[0].channel, "DIS Plug-in");
  EXPECT_EQ(log[0].plugin, pluginHandle());
  ASSERT_EQ(core().notifications().debugLines().size(), 1u);
  EXPECT_EQ(core().notifications().debugLines()[0].text, "poll\n");
}

TEST_F(CoreServicesTest, NotificationWrappersAnswerTheirPresetsWithNoHost) { expectPresets(notifyRows()); }

TEST_F(CoreServicesTest, NotifyPiecesReachTheHostAsOneMessageWithSeverityAndEmptyChannel)
{
  {
    // The inner scope is what triggers the sending: the pieces are collected in the object and its
    // destructor passes them on as one message. Code that needs the message to arrive earlier has
    // to end the object's life earlier.
    PICommon::Notify message(PICommon::NOTIFY_INFO);
    message << "Removed " << 3 << " emissions due to host entity expiration\n";
    EXPECT_TRUE(core().notifications().notifications().empty()) << "nothing is sent before the end of scope";
  }
  {
    PICommon::Notify silent(PICommon::NOTIFY_DEBUG_INFO);
  }
  const auto& log = core().notifications().notifications();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "Removed 3 emissions due to host entity expiration\n");
  EXPECT_EQ(log[0].severity, PICommon::NOTIFY_INFO);
  EXPECT_EQ(log[0].channel, "");
  EXPECT_EQ(log[1].text, "") << "a message never written to is still sent";
  EXPECT_EQ(log[1].severity, PICommon::NOTIFY_DEBUG_INFO);
}

TEST_F(CoreServicesTest, DebugPrintOfAnEmptyTextSendsAnEmptyCString)
{
  PICommon::debugPrint("");
  const auto calls = journal().withId(305);
  ASSERT_EQ(calls.size(), 1u);
  // An empty text still has to arrive as a pointer to a terminating zero and not as null. The
  // ASSERT lines also guard the indexing that follows.
  ASSERT_NE(calls[0].record, nullptr);
  ASSERT_EQ(core().notifications().debugLines().size(), 1u);
  EXPECT_EQ(core().notifications().debugLines()[0].text, "");
}

TEST_F(CoreServicesTest, TheConsoleShowsMessagesUpToTheLevelAsTheyArrive)
{
  std::ostringstream console;
  host().setConsole(&console);
  PICommon::notify("Connected to 239.1.2.3\n", PICommon::NOTIFY_NOTICE, "");
  // The text already ends in a line break and no second one is added. An empty channel is left out
  // together with its brackets.
  EXPECT_EQ(console.str(), "korvid-standin: notify NOTICE: Connected to 239.1.2.3\n") << "shown on arrival";
  PICommon::notify("started", PICommon::NOTIFY_INFO, "DIS Plug-in");
  // The level is still at its starting value INFO, which is 5. DEBUG_INFO is 6 and so lies above
  // it, and this message must not appear on the console.
  PICommon::notify("detail", PICommon::NOTIFY_DEBUG_INFO, "");
  PICommon::debugPrint("polling\n");
  // "started" came without a line break and the console supplies one. Debug output is shown at
  // this level too.
  EXPECT_EQ(console.str(),
            "korvid-standin: notify NOTICE: Connected to 239.1.2.3\n"
            "korvid-standin: notify INFO [DIS Plug-in]: started\n"
            "korvid-standin: debug: polling\n");
  EXPECT_EQ(core().notifications().notifications().size(), 3u) << "messages below the level are kept";

  // A new level counts only for messages that come after it, so the same text is sent again. The
  // exact comparison above has shown that the console did not hold it before.
  PICommon::setNotifyLevel(PICommon::NOTIFY_DEBUG_FP);
  PICommon::notify("detail", PICommon::NOTIFY_DEBUG_INFO, "");
  EXPECT_NE(console.str().find("notify DEBUG_INFO: detail"), std::string::npos);
  // The stream is local to this test, so the host is told to let go of it before it is destroyed.
  host().setConsole(nullptr);
}

TEST_F(CoreServicesTest, TheLevelIsTheHostsAndOutOfRangeLevelsAreIgnored)
{
  EXPECT_EQ(PICommon::getNotifyLevel(), PICommon::NOTIFY_INFO);
  PICommon::setNotifyLevel(PICommon::NOTIFY_ERROR);
  EXPECT_EQ(PICommon::getNotifyLevel(), PICommon::NOTIFY_ERROR);
  // 9 is outside the known severities. The level stays at ERROR and is not moved to the nearest
  // valid value.
  PICommon::setNotifyLevel(static_cast<PICommon::NotifySeverity>(9));
  EXPECT_EQ(PICommon::getNotifyLevel(), PICommon::NOTIFY_ERROR);
}

TEST_F(CoreServicesTest, GetNotifyLevelKeepsThePresetWhenTheHostLeavesTheSlot)
{
  // The handler returns without touching the record. The wrapper then reads back the preset it
  // sent, 5, which is NOTIFY_INFO.
  host().serve(325, korvStandin::RecordKind::CatchAll, [](korvStandin::ServiceRequest&) -> void* { return nullptr; },
               "test");
  EXPECT_EQ(PICommon::getNotifyLevel(), PICommon::NOTIFY_INFO);
}
}

namespace
{
// Service 307 has no wrapper: the record is a plain C string.
TEST_F(CoreServicesTest, StatusTextsAreKeptInOrderAndShownOnTheConsole)
{
  std::ostringstream console;
  host().setConsole(&console);
  // The record is passed as a non-const pointer, hence the cast. The texts are literals, so
  // whoever receives them may only read them.
  handle(static_cast<PIServerFunctions_t>(307), const_cast<char*>("Connecting to DIS Feed..."));
  handle(static_cast<PIServerFunctions_t>(307), nullptr);
  handle(static_cast<PIServerFunctions_t>(307), const_cast<char*>(""));
  // The history tells null from empty: the null record leaves no entry, while the empty text is
  // recorded like any other.
  EXPECT_EQ(core().statusLine().history(), (std::vector<std::string>{"Connecting to DIS Feed...", ""}))
      << "a null record is ignored; the last text is current";
  // The empty text clears the line and is not said: one line on the console.
  EXPECT_EQ(console.str(), "korvid-standin: status: Connecting to DIS Feed...\n");
}
}
