// The host's recorder, its live-server status and its networking switch.

#include "framework/binding/PIServiceCall.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/tests/core_services_table.h"

namespace
{
using coreServicesTest::CoreServicesTest;
using coreServicesTest::text;
using coreServicesTest::WrapperCase;

std::vector<WrapperCase> recordingRows()
{
  // The rows share one recorder and one server status, so they only fit in this order. The first
  // start answers 0, the second 1 because a recording is running, the first stop 0 and the next 2
  // because nothing is left to stop. With no host these four answer 3, the value sent in the
  // second int. The status 2 and the colour are read back from the rows that set them.
  return {
      {"startRecording(all false)",
       [] { return text(PICommon::startRecording("live.asi", false, false, 1800.0, false, -1.0, -1.0)); }, 323, true,
       {1, 3, 0, 0, 0}, {1800.0, -1.0, -1.0}, {"live.asi"}, 0, "0", "3"},
      {"startRecording(all true) while recording",
       [] { return text(PICommon::startRecording("b.asi", true, true, 60.0, true, 10.0, 20.0)); }, 323, true,
       {1, 3, 1, 1, 1}, {60.0, 10.0, 20.0}, {"b.asi"}, 0, "1", "3"},
      {"stopRecording", [] { return text(PICommon::stopRecording()); }, 323, true, {2, 3}, {}, {}, 0, "0", "3"},
      {"stopRecording when stopped", [] { return text(PICommon::stopRecording()); }, 323, true, {2, 3}, {}, {}, 0,
       "2", "3"},
      {"setServerStatus", [] { PICommon::setServerStatus(2); return std::string(); }, 309, true, {0}, {}, {}, 1, "",
       ""},
      {"getServerStatus", [] { return text(PICommon::getServerStatus()); }, 309, true, {1}, {}, {}, 1, "2", "3"},
      {"setServerStatusColor", [] { PICommon::setServerStatusColor(0xff00ffu); return std::string(); }, 309, true,
       {2}, {}, {}, 1, "", ""},
      {"getServerStatusColor", [] { return text(PICommon::getServerStatusColor()); }, 309, true, {3}, {}, {}, 1,
       text(0xff00ffu), "0"},
      {"isNetworkEnabled", [] { return text(PICommon::isNetworkEnabled()); }, 309, true, {4, 1}, {}, {}, 0, "true",
       "true"},
  };
}

TEST_F(CoreServicesTest, RecordingAndStatusWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(recordingRows());
  const korvStandin::RecordingRequest& r = core().recorder().lastRequest();
  // The second start asked for "b.asi" with a length of 60 but was refused, so the last request is
  // still the first one. A refused start must not overwrite it.
  EXPECT_EQ(r.fileName, "live.asi");
  EXPECT_EQ(r.length, 1800.0);
  EXPECT_FALSE(core().recorder().active());
  EXPECT_EQ(core().server().status(), 2);
  EXPECT_EQ(core().server().color(), 0xff00ffu);
}

TEST_F(CoreServicesTest, RecordingAndStatusWrappersAnswerTheirPresetsWithNoHost) { expectPresets(recordingRows()); }

TEST_F(CoreServicesTest, TheRecorderRefusesAnEmptyFileNameAndKeepsItsState)
{
  // The refusal must leave nothing behind: the recorder stays inactive, and the valid start that
  // follows is accepted at once.
  EXPECT_EQ(PICommon::startRecording("", false, false, 1800.0, false, -1.0, -1.0), PICommon::RECORDING_INVALID_FILENAME);
  EXPECT_FALSE(core().recorder().active());
  EXPECT_EQ(PICommon::startRecording("x.asi", false, false, 1800.0, false, -1.0, -1.0), PICommon::RECORDING_OK);
  EXPECT_TRUE(core().recorder().active());
}

TEST_F(CoreServicesTest, NetworkingIsOffOnlyWhenTheHostSaysSo)
{
  // The wrapper answers true even without a host, so a false can only have come from the host
  // itself.
  core().server().setNetworkEnabled(false);
  EXPECT_FALSE(PICommon::isNetworkEnabled());
  core().server().setNetworkEnabled(true);
  EXPECT_TRUE(PICommon::isNetworkEnabled());
}

TEST_F(CoreServicesTest, OtherSubOperationsOfTheRecordingServiceGoToTheFileRegistrations)
{
  // Starting at -1 tells a handler that was never called apart from one that received
  // sub-operation 0.
  int forwarded = -1;
  core().setFileRegistrationHandler([&forwarded](korvStandin::ServiceRequest& r) -> void* {
    forwarded = r.as<PI_DATA_CATCHALL>().ints[0];
    return nullptr;
  });
  // Starting and stopping use the codes 1 and 2 of this service. Code 4 is neither, so the request
  // is passed on to the handler set above.
  PICatchAllCall(323).ints({4, 1}).send();
  EXPECT_EQ(forwarded, 4);
  // With the handler still in place, stop is answered by the recorder, which reports that nothing
  // was started in this test.
  EXPECT_EQ(PICommon::stopRecording(), PICommon::RECORDING_NOT_ACTIVE) << "recording stays with the recorder";
}
}
