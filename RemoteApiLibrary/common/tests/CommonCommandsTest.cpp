// The common-API commands end to end: actions, hot keys, range values, the
// eclipse test, recording, overlay texts and viewports.

#include <gtest/gtest.h>

#include <cstdint>

#include "RemoteApiLibrary/display/tests/HostCaptureSupport.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/PIHostWindows.h"
#include "framework/common/PIOverlayText.h"
#include "framework/common/PIViewports.h"

namespace {

using commandTest::CaptureTest;

// The whole reply expected when a command names an entity id that was never created. The rows that
// use it list no host calls, because the refusal comes before the host is asked.
const char* const INVALID_ID = R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })";

// Gives each test two platforms with the supplied ids 1 and 2. Tests rely on those being the only
// ones: 3 and 9 below stand for unknown entities, so a further platform added here could turn
// their refusals into answers.
class CommonCommandTest : public CaptureTest {
protected:
  void SetUp() override
  {
    CaptureTest::SetUp();
    // The replies are not checked here. If a platform failed to be created, it would show up later
    // as an "Invalid Unique ID." reply in tests that use ids 1 and 2.
    send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1 } } })");
    send(R"(piData { platform { create { header { name: "p2" } suppliedId: 2 } } })");
  }
};

// Each row gives a command, the host calls expected for it in order, and the expected reply. An
// existing action costs four calls, one for each value in the reply, while a missing one stops
// after the first.
TEST_F(CommonCommandTest, ActionState)
{
  ASSERT_EQ(0, PICommon::createAction("Test", "Tool", nullptr));
  runRows({
      // A missing action: one question, four values all present.
      {R"(piCommon { actionState: "Nope" })", {"319.4"},
       R"(piCommon { actionState { exist: false enabled: false checked: false shown: false } })"},
      {R"(piCommon { actionState: "Tool" })", {"319.4", "319.8", "319.9", "319.10"},
       R"(piCommon { actionState { exist: true enabled: true checked: false shown: true } })"},
      {R"(piCommon { executeAction: "Nope" })", {"319.3"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
            description: "Failed to execute action; check console and/or Plug-in console for error messages" })"},
  });
}

// The rows build on each other and cannot be reordered. Key 65 lands in slot 0 of Tool in the
// second row, which is why Tool then refuses 66 after two questions, and why Other, whose own slot
// is still empty, gets one question further before 65 is found to be taken. In the last row
// 4294967363 is 4294967296 + 67, so a cut to 32 bits would look like the valid key set just
// before.
TEST_F(CommonCommandTest, HotKeys)
{
  ASSERT_EQ(0, PICommon::createAction("Test", "Tool", nullptr));
  ASSERT_EQ(0, PICommon::createAction("Test", "Other", nullptr));
  const char* const failed =
      R"(response { returnCode: RETURN_COMMAND_FAILED
           description: "Failed to set hot key; check console and/or Plug-in console for error messages" })";
  runRows({
      // An empty slot answers 0 without a code.
      {R"(piCommon { getHotKey { actionName: "Tool" hotKeyNum: 1 } })", {"319.5"}, R"(piCommon { id: 0 })"},
      // Without force the key goes through initializeHotKey: the action, its first
      // slot and the key's owner are asked before the key is set in slot 0;
      // hotKeyNum plays no part.
      {R"(piCommon { setHotKey { actionName: "Tool" hotKey: 65 hotKeyNum: 2 force: false } })",
       {"319.4", "319.5", "319.7", "319.6"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piCommon { getHotKey { actionName: "Tool" hotKeyNum: 0 } })", {"319.5"}, R"(piCommon { id: 65 })"},
      // Refused: the action already has a first key / the key has an owner.
      {R"(piCommon { setHotKey { actionName: "Tool" hotKey: 66 force: false } })", {"319.4", "319.5"}, failed},
      {R"(piCommon { setHotKey { actionName: "Other" hotKey: 65 force: false } })", {"319.4", "319.5", "319.7"},
       failed},
      // With force (the default) the slot is set directly.
      {R"(piCommon { setHotKey { actionName: "Other" hotKey: 67 hotKeyNum: 1 } })", {"319.6"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piCommon { getHotKey { actionName: "Other" hotKeyNum: 1 } })", {"319.5"}, R"(piCommon { id: 67 })"},
      // A key code that is no 32-bit code is refused, not cut to 67.
      {R"(piCommon { setHotKey { actionName: "Other" hotKey: 4294967363 hotKeyNum: 2 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS
            description: "Command failed, invalid value for argument: hotKey" })"},
  });
}

TEST_F(CommonCommandTest, RangeCalculateValue)
{
  // Starts at 1 because the first expectation is 0: a handler that never ran would leave 1 behind
  // and fail the test.
  std::uint64_t mask = 1;
  std::uint64_t begin = 0;
  capture(PICommon::SERVICE_RANGE_CALCULATION, -1, [&](PI_DATA_CATCHALL& r) {
    // The handler reads the request through the pointer slots: 0 holds the begin entity, 2 the
    // mask of wanted values, and 3 the place where the result is written. The values are copied
    // out so that they can be checked after the command has returned.
    begin = *static_cast<unsigned long*>(r.pointers[0]);
    mask = *static_cast<unsigned long*>(r.pointers[2]);
    *static_cast<double*>(r.pointers[3]) = 1234.5;
  });
  runRows({
      {R"(piCommon { rangeCalculateValue { beginId: 1 endId: 2 calcType: RANGECALC_NONE } })", {"436.0"},
       R"(piCommon { rangeCalculation: 1234.5 })"},
  });
  EXPECT_EQ(0u, mask);
  // The command said beginId 1, but the host must receive its own id for p1, so this checks the
  // translation from supplied to host ids.
  EXPECT_EQ(hostNamed("p1"), begin);
  runRows({{R"(piCommon { rangeCalculateValue { beginId: 1 endId: 2 calcType: RANGECALC_ALL } })", {"436.0"},
            R"(piCommon { rangeCalculation: 1234.5 })"}});
  // All 64 bits must be set. The handler reads the mask as unsigned long, so this expectation
  // holds only where that type is 64 bits wide.
  EXPECT_EQ(~std::uint64_t{0}, mask);
  // Sent without a row since only the request matters here. The two checks that follow read the
  // earth model from the second integer, and the mask, which the handler captured again, must be
  // the single bit 2.
  send(R"(piCommon { rangeCalculateValue { beginId: 1 endId: 2 calcType: RANGECALC_SLANT
                                          earthModel: EARTHMODEL_FLATEARTH } })");
  EXPECT_EQ(PICommon::EARTHMODEL_FLATEARTH, lastSent().ints[1]);
  EXPECT_EQ(2u, mask);

  // Replaces the handler above with one that writes -999999999.0, the value the command must
  // report as a failed calculation instead of passing on as a range. The call itself still takes
  // place, so the first row below lists 436.0.
  capture(PICommon::SERVICE_RANGE_CALCULATION, -1,
          [](PI_DATA_CATCHALL& r) { *static_cast<double*>(r.pointers[3]) = -999999999.0; });
  // The last two rows put the unknown id 9 first at the end and then at the beginning, so both ids
  // are shown to be checked before any host call.
  runRows({
      {R"(piCommon { rangeCalculateValue { beginId: 1 endId: 2 calcType: RANGECALC_ALL } })", {"436.0"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
            description: "Calculation unable to currently be performed on specified entities" })"},
      {R"(piCommon { rangeCalculateValue { beginId: 1 endId: 9 calcType: RANGECALC_ALL } })", {}, INVALID_ID},
      {R"(piCommon { rangeCalculateValue { beginId: 9 endId: 2 calcType: RANGECALC_ALL } })", {}, INVALID_ID},
  });
}

TEST_F(CommonCommandTest, EarthEclipseAndRecording)
{
  // With no answer from the host for this service, the command has to fall back on its failure
  // value, which the first row then sees as -1. Id 3 belongs to no platform and never gets as far
  // as the host.
  answerNothing(PICommon::SERVICE_EARTH_ECLIPSE);
  runRows({
      // The host's failure (-1) is the answer, without a code.
      {R"(piCommon { checkEarthEclipse: 1 })", {"438.0"}, R"(piCommon { intValue: -1 })"},
      {R"(piCommon { checkEarthEclipse: 3 })", {}, INVALID_ID},
  });

  capture(PICommon::SERVICE_RECORDING, 1);
  // Only the file name is given, so the numbers checked below are the defaults that the command
  // fills in. The reply shows RECORDING_NO_SERVICE although the call was made, since the capture
  // has no handler that writes a state.
  runRows({{R"(piCommon { startRecording { filename: "r.asi" } })", {"323.1"},
            R"(piCommon { recordingState: RECORDING_NO_SERVICE })"}});
  const commandTest::Sent& start = lastSent();
  EXPECT_EQ((std::vector<double>{1800.0, -1.0, -1.0}), start.doubles);
  EXPECT_EQ((std::vector<int>{1, 3, 0, 0, 0}), start.ints);
  EXPECT_EQ(std::vector<std::string>{"r.asi"}, start.strings);
}

TEST_F(CommonCommandTest, OverlayTextReachesTheHostWithTheDefaults)
{
  PICommon::PIOverlayText seen;
  // A marker no default would produce. The handler overwrites the whole struct at once, so when
  // the font check passes, the other fields also come from the request and not from the local
  // object's construction.
  seen.fontName = "?";
  capture(PI_SERVICE_OVERLAY_TEXT, PI_OVERLAY_TEXT_CREATE, [&](PI_DATA_CATCHALL& r) {
    seen = *static_cast<PICommon::PIOverlayText*>(r.pointers[1]);
    *static_cast<int*>(r.pointers[0]) = -1;
  });
  // The host's -1 travels sign-widened.
  runRows({{R"(piCommon { createOverlayText { } })", {"308.0"}, R"(piCommon { id: 18446744073709551615 })"}});
  EXPECT_EQ("arial.ttf 10", seen.fontName);
  // The same value as the 4294967295 that the round-trip test reads back as the default color.
  EXPECT_EQ(0xFFFFFFFFu, seen.color);
  EXPECT_EQ(0, seen.alignment);
  EXPECT_EQ("", seen.text);
  EXPECT_EQ(0, seen.x);
  EXPECT_EQ(0, seen.y);
  EXPECT_TRUE(seen.xyInPercent);

  // -1 comes back as the host's -1; 4294967297 is refused rather than cut to 1.
  int removed = 0;
  // The handler stores the id the host was given and puts 0 in the second integer, the result that
  // leads to RETURN_OK. The variable starts at 0 so that the -1 checked at the end can only come
  // from the request.
  capture(PI_SERVICE_OVERLAY_TEXT, PI_OVERLAY_TEXT_REMOVE,
          [&](PI_DATA_CATCHALL& r) { removed = *static_cast<int*>(r.pointers[0]); r.ints[1] = 0; });
  const char* const invalidId =
      R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, invalid value for argument: id" })";
  // An id passes only if it is the 64-bit form of a 32-bit signed number. 18446744073709551615 is
  // -1 widened and goes through; 2147483648 is one above the largest such number and is refused,
  // as is 4294967297. The refused rows list no host calls.
  runRows({
      {R"(piCommon { removeOverlayText: 18446744073709551615 })", {"308.2"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piCommon { removeOverlayText: 4294967297 })", {}, invalidId},
      {R"(piCommon { getOverlayText: 4294967297 })", {}, invalidId},
      {R"(piCommon { updateOverlayText { id: 2147483648 } })", {}, invalidId},
  });
  EXPECT_EQ(-1, removed);
}

// Runs against the host's own overlay service, with no handler in between, so what one command
// stores the next one reads. The rows follow the life of one overlay and depend on their order:
// read, reset, read, remove, then two failures on the removed id.
TEST_F(CommonCommandTest, OverlayTextRoundTrip)
{
  const RemoteApi::Response created = send(R"(piCommon { createOverlayText { text: "hello" x: 5 y: 7
                                               alignment: TEXTALIGN_TOP color: 255 xyInPercent: false } })");
  // Stops the test here when creation failed, as each later row needs a real id.
  ASSERT_TRUE(created.picommon().has_id());
  // The host picks the id, so it is spliced into the command texts instead of being written out in
  // them.
  const std::string id = std::to_string(created.picommon().id());
  runRows({
      {"piCommon { getOverlayText: " + id + " }", {"308.3"},
       R"(piCommon { overlayText { alignment: TEXTALIGN_TOP color: 255 fontName: "arial.ttf 10" text: "hello"
            x: 5 y: 7 xyInPercent: false } })"},
      // Without a text part the overlay returns to the defaults.
      {"piCommon { updateOverlayText { id: " + id + " } }", {"308.1"}, R"(response { returnCode: RETURN_OK })"},
      {"piCommon { getOverlayText: " + id + " }", {"308.3"},
       R"(piCommon { overlayText { alignment: TEXTALIGN_LEFT color: 4294967295 fontName: "arial.ttf 10" text: ""
            x: 0 y: 0 xyInPercent: true } })"},
      {"piCommon { removeOverlayText: " + id + " }", {"308.2"}, R"(response { returnCode: RETURN_OK })"},
      {"piCommon { getOverlayText: " + id + " }", {"308.3"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
            description: "Failed to get Overlay Text; check console and/or Plug-in console for error messages" })"},
      {"piCommon { removeOverlayText: " + id + " }", {"308.2"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
            description: "Failed to remove Overlay Text; check console and/or Plug-in console for error messages" })"},
  });
}

TEST_F(CommonCommandTest, Viewports)
{
  // The first row asks with false and still gets the count: the presence of the field selects the
  // command, not its value. One viewport exists from the start, so "Side" becomes the second and
  // is found under number 1, and deleting it brings the count back to 1.
  runRows({
      {R"(piCommon { getNumViewports: false })", {"312"}, R"(piCommon { intValue: 1 })"},
      {R"(piCommon { createViewport { percentWay: 1 viewport: "Side" leftX: 50 width: 50 bottomY: 0 height: 100 } })",
       {"315.1"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piCommon { getNumViewports: true })", {"312"}, R"(piCommon { intValue: 2 })"},
      {R"(piCommon { getViewport: 1 })", {"311"}, R"(piCommon { stringValue: "Side" })"},
      // A number with no viewport answers an empty name.
      {R"(piCommon { getViewport: 7 })", {"311"}, R"(piCommon { stringValue: "" })"},
      {R"(piCommon { deleteViewport: "Side" })", {"314"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piCommon { getNumViewports: true })", {"312"}, R"(piCommon { intValue: 1 })"},
  });
}

TEST_F(CommonCommandTest, NotificationLevelAndToasts)
{
  // The level set by the first row is what the second must read back, so the order matters.
  runRows({
      {R"(piCommon { setNotifyLevel: NOTIFY_DEBUG_INFO })", {"325.0"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piCommon { getNotifyLevel: false })", {"325.1"}, R"(piCommon { notifySeverity: NOTIFY_DEBUG_INFO })"},
  });
  // Leaves the toast request without an answer; the command must turn that silence into a failure
  // reply instead of reporting success.
  answerNothing(PI_SERVICE_TOAST);
  runRows({{R"(piCommon { showToastNotification { toastText: "hi" } })", {"324.0"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                 description: "Failed to showToastNotification; check console and/or Plug-in console for error messages" })"}});
}

}  // namespace
