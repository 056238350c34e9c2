// Cursors, redraw, draw priority, toasts, the message box and the host's windows.

#include <sstream>

#include "framework/common/PIHostWindows.h"
#include "framework/common/tests/host_services_table.h"
#include "framework/gui/PIWindow.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace hostServicesWindowsTestFile
{

namespace
{
using hostServicesTest::HostServicesTest;
using hostServicesTest::none;
using hostServicesTest::kAnyAddress;
using hostServicesTest::ParentWindow;
using hostServicesTest::pointerText;
using hostServicesTest::text;
using hostServicesTest::WrapperCase;
using korvStandin::RecordKind;
using korvStandin::RecordSnapshot;

// The window that the message box row passes as parent. It is a global because the rows are built
// by a plain function; SetUp sets it before each test, so a row must not be run outside
// WindowsTest.
PIGUI::PIWindow* g_parent = nullptr;

// Makes the extra check for a message box row. The table runner compares lists only for catch-all
// and bare records, so for this fixed record the pointer and the two texts are looked at here
// alone.
std::function<void(const RecordSnapshot&)> messageBox(const std::string& title, const std::string& message,
                                                      const void* parent)
{
  // Captures by value: the strings given to messageBox are temporaries that are gone by the time
  // the row is checked.
  return [=](const RecordSnapshot& sent) {
    EXPECT_EQ(sent.pointer, parent);
    EXPECT_EQ(sent.text, title);
    EXPECT_EQ(sent.secondText, message);
  };
}

// Builds the rows for both the bound and the unbound test. They run in order, and the test with
// the host counts the redraws, toasts and message boxes they leave behind.
std::vector<WrapperCase> windowRows()
{
  // The cursor calls share service 318 and are told apart by the first int, 0 to 3, with the shape
  // as a second int where an override begins. The toast with duration 9 is passed on unchanged and
  // the host answers 1, which equals the preset, so there the recorded request is what shows that
  // the host was asked. The window getters answer "null" even with the host, since no toolkit is
  // open during the table.
  return {
      {"beginWaitCursor", none([] { PICommon::beginWaitCursor(); }), 318, RecordKind::CatchAll, {0}, {}, {}, {}, "",
       ""},
      {"endWaitCursor", none([] { PICommon::endWaitCursor(); }), 318, RecordKind::CatchAll, {1}, {}, {}, {}, "", ""},
      {"beginCursorOverride", none([] { PICommon::beginCursorOverride(PICommon::PICursorShape_t(7)); }), 318,
       RecordKind::CatchAll, {2, 7}, {}, {}, {}, "", ""},
      {"endCursorOverride", none([] { PICommon::endCursorOverride(); }), 318, RecordKind::CatchAll, {3}, {}, {}, {},
       "", ""},
      {"forceOpenGLRedraw", none([] { PICommon::forceOpenGLRedraw(); }), 316, RecordKind::Bare, {}, {}, {},
       {nullptr}, "", ""},
      {"registerDrawOnRefreshPriority", [] { return text(PICommon::registerDrawOnRefreshPriority(5)); }, 327,
       RecordKind::CatchAll, {0, 1, 5}, {}, {}, {}, "0", "1"},
      {"showToastNotification long",
       [] { return text(PICommon::showToastNotification("Replay finished", PICommon::TOASTDURATION_LONG)); }, 324,
       RecordKind::CatchAll, {0, 1, 1}, {}, {"Replay finished"}, {}, "0", "1"},
      {"showToastNotification short",
       [] { return text(PICommon::showToastNotification("Saved", PICommon::TOASTDURATION_SHORT)); }, 324,
       RecordKind::CatchAll, {0, 1, 0}, {}, {"Saved"}, {}, "0", "1"},
      {"showToastNotification of an unknown duration",
       [] { return text(PICommon::showToastNotification("?", PICommon::ToastDuration(9))); }, 324,
       RecordKind::CatchAll, {0, 1, 9}, {}, {"?"}, {}, "1", "1"},
      {"debugMsgBox without a parent", none([] { PICommon::debugMsgBox("Error", "Invalid IP address", nullptr); }),
       306, RecordKind::PointerStringAndString, {}, {}, {}, {}, "", "",
       messageBox("Error", "Invalid IP address", nullptr)},
      {"debugMsgBox with a parent: its host handle",
       none([] { PICommon::debugMsgBox("Platform Kill Help", "Select a platform.", g_parent); }), 306,
       RecordKind::PointerStringAndString, {}, {}, {}, {}, "", "",
       [](const RecordSnapshot& sent) {
         // The record must carry the host's own handle, not the address of the plug-in's proxy.
         // The handle is read when the check runs, through the global.
         messageBox("Platform Kill Help", "Select a platform.", g_parent->hostObject)(sent);
       }},
      {"getApplication", [] { return pointerText(PICommon::getApplication()); }, 12, RecordKind::Bare, {}, {}, {},
       {nullptr}, "null", "null"},
      {"getMainWindow", [] { return pointerText(PICommon::getMainWindow()); }, 14, RecordKind::Bare, {}, {}, {},
       {nullptr}, "null", "null"},
      {"getPluginToolbar", [] { return pointerText(PICommon::getPluginToolbar()); }, 10, RecordKind::Bare, {}, {}, {},
       {nullptr}, "null", "null"},
      {"getPluginMenuPane", [] { return pointerText(PICommon::getPluginMenuPane()); }, 11, RecordKind::Bare, {}, {},
       {}, {nullptr}, "null", "null"},
      {"getMainWindowHandle: the address of a slot", [] { return pointerText(PICommon::getMainWindowHandle()); }, 13,
       RecordKind::Bare, {}, {}, {}, {kAnyAddress}, "null", "null"},
  };
}

// Adds a parent window to the common fixture for the message box row.
class WindowsTest : public HostServicesTest
{
protected:
  // Runs before each test, so each gets a new parent made by its own host.
  void SetUp() override
  {
    // Must come first, because the parent's handle is allocated by the host that the base fixture
    // provides.
    HostServicesTest::SetUp();
    // Owned by the plug-in's collector, which the fixture empties at the end.
    g_parent = new ParentWindow(host().objects().allocate("dialog"));
  }
};

// After the table, checks what the host kept, which shows that it acted on the requests and did
// not merely answer them.
TEST_F(WindowsTest, WindowWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(windowRows());
  const korvStandin::UserFeedback& f = view().feedback();
  EXPECT_EQ(f.redraws(), 1);
  // The priority 5 sent by the table's row is filed under this plug-in's handle.
  EXPECT_EQ(f.drawPriority(pluginHandle(), -1), 5);
  // Three rows show a toast but only two are kept, because the host turns down the one with the
  // unknown duration. The size check is fatal since the next line indexes the list.
  ASSERT_EQ(f.toasts().size(), 2u);
  EXPECT_EQ(f.toasts()[0].duration, 1);
  ASSERT_EQ(f.messageBoxes().size(), 2u);
  // The second box is the one with a parent, so it must hold the same handle that SetUp allocated.
  EXPECT_EQ(f.messageBoxes()[1].parent, g_parent->hostObject);
}

// The parent is allocated in SetUp while the host is still bound; only the row calls run without
// one.
TEST_F(WindowsTest, WindowWrappersAnswerTheirPresetsWithNoHost) { expectPresets(windowRows()); }

// Checks the text the host prints for the user, in the order of the calls.
TEST_F(WindowsTest, ToastsAndMessageBoxesAreShownOnTheHostsConsole)
{
  std::ostringstream console;
  // Sends the host's console output to a local stream, so the text can be compared exactly.
  host().setConsole(&console);
  PICommon::showToastNotification("Replay finished", PICommon::TOASTDURATION_LONG);
  PICommon::showToastNotification("Saved", PICommon::TOASTDURATION_SHORT);
  PICommon::debugMsgBox("Error", "Invalid IP address", nullptr);
  // The host was given only a pointer to the local stream, so it is detached before the stream
  // goes out of scope.
  host().setConsole(nullptr);
  // A long toast is marked as such while a short one has no mark, and a box puts its title in
  // quotes.
  EXPECT_EQ(console.str(),
            "korvid-standin: toast (long): Replay finished\n"
            "korvid-standin: toast: Saved\n"
            "korvid-standin: message box \"Error\": Invalid IP address\n");
}

// Covers nested begins and surplus ends for the wait cursor and for the override shapes, which the
// host tracks separately.
TEST_F(WindowsTest, TheHostCountsCursorRequestsAndKeepsTheShapesInForce)
{
  PICommon::beginWaitCursor();
  PICommon::beginWaitCursor();
  PICommon::endWaitCursor();
  PICommon::beginCursorOverride(PICommon::PICursorShape_t(3));
  PICommon::beginCursorOverride(PICommon::PICursorShape_t(11));
  PICommon::endCursorOverride();
  // A reference, so the checks after the second group of calls see the updated counts.
  const korvStandin::UserFeedback::Cursor& c = view().feedback().cursor();
  EXPECT_EQ(c.waitBegins, 2);
  EXPECT_EQ(c.waitEnds, 1);
  // Two begins less one end leave a depth of 1.
  EXPECT_EQ(c.waitDepth, 1);
  // Shapes 3 and 11 were begun and one was ended. The latest goes first, so 3 is in force again.
  EXPECT_EQ(c.overrideShapes, std::vector<int>{3});
  EXPECT_EQ(c.unmatchedEnds, 0);
  // For each kind the first end closes what is still open and the second finds nothing, which
  // makes one unmatched end each, 2 in all.
  PICommon::endWaitCursor();
  PICommon::endWaitCursor();
  PICommon::endCursorOverride();
  PICommon::endCursorOverride();
  EXPECT_EQ(c.waitDepth, 0);
  EXPECT_TRUE(c.overrideShapes.empty());
  EXPECT_EQ(c.unmatchedEnds, 2) << "an end without a begin is noted, never below zero";
}

// A toolkit that stands for the host's windows without a display.
class FakeToolkit : public korvStandin::HostToolkit
{
public:
  // The counter belongs to the test, so it can still be read after the host has closed the
  // toolkit.
  explicit FakeToolkit(int* pumps) : pumps_(pumps) {}
  // Only the address matters here and in the getters below; nothing may use it as a real window
  // object.
  void* application() override { return &objects_[0]; }
  void* mainWindow() override { return &objects_[1]; }
  void* pluginToolbar() override { return &objects_[2]; }
  void* pluginMenuPane() override { return &objects_[3]; }
  void* mainWindowHandle() override { return &objects_[4]; }
  void pumpEvents() override { ++*pumps_; }
  // Five separate elements give five different addresses, so a getter wired to the wrong object is
  // noticed.
  int objects_[5] = {};

private:
  int* pumps_;
};

// Opens the fake toolkit, compares each wrapper's answer with the toolkit's own, then closes it
// and expects null again.
TEST_F(WindowsTest, WithWindowsOpenTheHostServesItsToolkitObjects)
{
  int pumps = 0;
  auto toolkit = std::make_unique<FakeToolkit>(&pumps);
  // Taken before the move, since ownership passes to the host's windows. It must not be used after
  // close().
  FakeToolkit* fake = toolkit.get();
  view().windows().open(std::move(toolkit));
  EXPECT_EQ(static_cast<void*>(PICommon::getApplication()), fake->application());
  EXPECT_EQ(static_cast<void*>(PICommon::getMainWindow()), fake->mainWindow());
  EXPECT_EQ(PICommon::getPluginToolbar(), fake->pluginToolbar());
  EXPECT_EQ(PICommon::getPluginMenuPane(), fake->pluginMenuPane());
  EXPECT_EQ(PICommon::getMainWindowHandle(), fake->mainWindowHandle());
  // Pumping reaches the toolkit only while it is open: the count goes to 1 here and stays there
  // after close().
  view().pumpEvents();
  EXPECT_EQ(pumps, 1);
  view().windows().close();
  EXPECT_EQ(PICommon::getApplication(), nullptr);
  view().pumpEvents();
  EXPECT_EQ(pumps, 1);
}

// Failing to open windows must be an ordinary outcome with an error text, after which the host
// goes on serving requests.
TEST_F(WindowsTest, WithoutADisplayTheWindowsStayNullAndEverythingElseWorks)
{
  std::string error;
  // A display on which no server is expected to answer.
  EXPECT_FALSE(view().openHostWindows(":97531", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(view().windows().isOpen());
  EXPECT_EQ(PICommon::getApplication(), nullptr);
  EXPECT_EQ(PICommon::getMainWindow(), nullptr);
  EXPECT_EQ(PICommon::getMainWindowHandle(), nullptr);
  // With nothing open this must simply return.
  view().pumpEvents();
  // The host answers 0 where the unbound preset is 1, so this shows that the request was really
  // served.
  EXPECT_EQ(PICommon::showToastNotification("still here", PICommon::TOASTDURATION_SHORT), 0);
}
}

}  // namespace hostServicesWindowsTestFile
