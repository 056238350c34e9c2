// Actions, hot keys and accelerators: the wrappers' requests, initializeHotKey's
// questions, the host running callbacks, and the host's accelerator text.

#include "framework/binding/PIBase.h"
#include "framework/common/PIActions.h"
#include "framework/common/tests/host_services_table.h"
#include "framework/gui/PIFunctor.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace hostServicesActionsTestFile
{

namespace
{
using hostServicesTest::HostServicesTest;
using hostServicesTest::text;
using hostServicesTest::WrapperCase;
using korvStandin::RecordKind;

// A plug-in object whose handler counts how often the host ran it.
class Counter
{
public:
  // The 1 returned here is not reported as a failure: executeAction still answers 0 after running
  // this handler.
  int onCmdRun(PIObject*, void*)
  {
    ++runs;
    return 1;
  }
  int runs = 0;
};

// A key code holds the modifier bits from bit 16 up and the key in the low 16 bits, so 0x4 << 16
// plus 0x78 makes 0x40078.
const unsigned int kCtrlX = 0x40078u;    // Ctrl (0x4 << 16) + 'x'
const unsigned int kBracket = 0x5Bu;     // '['
// F1 is 0xFFBE, so F3 is 0xFFC0, and Shift adds 0x10000.
const unsigned int kShiftF3 = 0x1FFC0u;  // Shift (0x1 << 16) + F3

// The counter, the callback and the name list are globals because the rows' lambdas capture
// nothing. They outlive a test, so SetUp resets the counter and makes a new callback.
Counter g_counter;
FunctorTwoParams__* g_callback = nullptr;
// The getActionNames row expects the address of this very vector in the request, so the call must
// fill it and not a local copy.
std::vector<std::string> g_names;

std::string joined(const std::vector<std::string>& names)
{
  std::string out;
  for (const std::string& n : names)
    out += (out.empty() ? "" : "|") + n;
  return out;
}

// The rows form one story and must keep their order: "Show DIS" is created once, refused the
// second time, given keys, checked, hidden and disabled, and later rows read what earlier ones
// left. Call this after SetUp, since `g_callback` is copied into the expected pointers while the
// table is built. In the requests ints[0] selects the operation. Where a status comes back,
// ints[1] is sent as 1, which is also the answer with no host; setActionChecked(true), for
// instance, sends {14, 1, 1}, the last 1 being the new state.
std::vector<WrapperCase> actionRows()
{
  const std::string name = "Show DIS";
  return {
      {"parseAccelerator", [] { return text(PICommon::parseAccelerator("Ctrl-x")); }, 319, RecordKind::CatchAll,
       {0, 0}, {}, {"Ctrl-x"}, {}, text(kCtrlX), "0"},
      {"unparseAccelerator: the code is an input, the text comes back in strings[0]",
       [] { return PICommon::unparseAccelerator(kCtrlX); }, 319, RecordKind::CatchAll,
       {1, static_cast<int>(kCtrlX)}, {}, {""}, {}, "Ctrl-x", ""},
      {"createAction", [] { return text(PICommon::createAction("DIS", "Show DIS", g_callback)); }, 319,
       RecordKind::CatchAll, {2, 1}, {}, {"DIS", name}, {g_callback}, "0", "1"},
      {"createAction of a taken name", [] { return text(PICommon::createAction("DIS", "Show DIS", g_callback)); },
       319, RecordKind::CatchAll, {2, 1}, {}, {"DIS", name}, {g_callback}, "1", "1"},
      {"doesActionExist", [] { return text(PICommon::doesActionExist("Show DIS")); }, 319, RecordKind::CatchAll,
       {4, 0}, {}, {name}, {}, "true", "false"},
      {"doesActionExist of an unknown action", [] { return text(PICommon::doesActionExist("Nothing")); }, 319,
       RecordKind::CatchAll, {4, 0}, {}, {"Nothing"}, {}, "false", "false"},
      {"executeAction", [] { return text(PICommon::executeAction("Show DIS")); }, 319, RecordKind::CatchAll, {3, 1},
       {}, {name}, {}, "0", "1"},
      {"getHotKey of a position without a key", [] { return text(PICommon::getHotKey("Show DIS", 0)); }, 319,
       RecordKind::CatchAll, {5, 0, 0}, {}, {name}, {}, "0", "0"},
      {"setHotKey", [] { return text(PICommon::setHotKey("Show DIS", kBracket, 0)); }, 319, RecordKind::CatchAll,
       {6, 1, static_cast<int>(kBracket), 0}, {}, {name}, {}, "0", "1"},
      {"setHotKey at position 1", [] { return text(PICommon::setHotKey("Show DIS", kShiftF3, 1)); }, 319,
       RecordKind::CatchAll, {6, 1, static_cast<int>(kShiftF3), 1}, {}, {name}, {}, "0", "1"},
      {"getHotKey", [] { return text(PICommon::getHotKey("Show DIS", 1)); }, 319, RecordKind::CatchAll, {5, 0, 1}, {},
       {name}, {}, text(kShiftF3), "0"},
      {"getActionForHotKey", [] { return PICommon::getActionForHotKey(kBracket); }, 319, RecordKind::CatchAll,
       {7, static_cast<int>(kBracket)}, {}, {""}, {}, name, ""},
      {"getActionForHotKey of a free key", [] { return PICommon::getActionForHotKey(kCtrlX); }, 319,
       RecordKind::CatchAll, {7, static_cast<int>(kCtrlX)}, {}, {""}, {}, "", ""},
      {"isActionEnabled", [] { return text(PICommon::isActionEnabled("Show DIS")); }, 319, RecordKind::CatchAll,
       {8, 0}, {}, {name}, {}, "true", "false"},
      {"isActionChecked", [] { return text(PICommon::isActionChecked("Show DIS")); }, 319, RecordKind::CatchAll,
       {9, 0}, {}, {name}, {}, "false", "false"},
      {"isActionShown", [] { return text(PICommon::isActionShown("Show DIS")); }, 319, RecordKind::CatchAll, {10, 0},
       {}, {name}, {}, "true", "false"},
      {"setActionChecked(true) sends 1", [] { return text(PICommon::setActionChecked("Show DIS", true)); }, 319,
       RecordKind::CatchAll, {14, 1, 1}, {}, {name}, {}, "0", "1"},
      {"isActionChecked after", [] { return text(PICommon::isActionChecked("Show DIS")); }, 319,
       RecordKind::CatchAll, {9, 0}, {}, {name}, {}, "true", "false"},
      {"setActionChecked(false) sends 0", [] { return text(PICommon::setActionChecked("Show DIS", false)); }, 319,
       RecordKind::CatchAll, {14, 1, 0}, {}, {name}, {}, "0", "1"},
      {"setActionVisible(false)", [] { return text(PICommon::setActionVisible("Show DIS", false)); }, 319,
       RecordKind::CatchAll, {15, 1, 0}, {}, {name}, {}, "0", "1"},
      {"setActionVisible(true)", [] { return text(PICommon::setActionVisible("Show DIS", true)); }, 319,
       RecordKind::CatchAll, {15, 1, 1}, {}, {name}, {}, "0", "1"},
      {"setActionEnabled(false)", [] { return text(PICommon::setActionEnabled("Show DIS", false)); }, 319,
       RecordKind::CatchAll, {13, 1, 0}, {}, {name}, {}, "0", "1"},
      {"executeAction of a disabled action", [] { return text(PICommon::executeAction("Show DIS")); }, 319,
       RecordKind::CatchAll, {3, 1}, {}, {name}, {}, "1", "1"},
      {"setActionEnabled(true)", [] { return text(PICommon::setActionEnabled("Show DIS", true)); }, 319,
       RecordKind::CatchAll, {13, 1, 1}, {}, {name}, {}, "0", "1"},
      {"setActionEnabled of an unknown action", [] { return text(PICommon::setActionEnabled("Nothing", true)); },
       319, RecordKind::CatchAll, {13, 1, 1}, {}, {"Nothing"}, {}, "1", "1"},
      {"getActionNames appends without clearing",
       [] {
         // Refilled on each call, so the result does not depend on an earlier run. With no host
         // "kept" remains alone, which shows that the wrapper does not clear the caller's list.
         g_names = {"kept"};
         PICommon::getActionNames(g_names);
         return joined(g_names);
       },
       319, RecordKind::CatchAll, {16}, {}, {}, {&g_names}, "kept|Show DIS", "kept"},
  };
}

class ActionsTest : public HostServicesTest
{
protected:
  void SetUp() override
  {
    HostServicesTest::SetUp();
    // The counter is shared by the tests of this file; without the reset a run in one test would
    // count in the next.
    g_counter.runs = 0;
    // Must be set before a test calls actionRows or passes `g_callback` to createAction.
    g_callback = makeCallbackFunctor(&g_counter, &Counter::onCmdRun);
  }
  // The sub-operations of the action requests since the journal was cleared.
  std::vector<int> actionOperations()
  {
    // Lists ints[0] of the requests with id 319 in the order they were sent, with -1 for one that
    // carried no ints. Clear the journal right before the call under test, or the requests of the
    // preparation appear as well.
    std::vector<int> ops;
    for (const korvStandin::JournalEntry& e : journal().withId(319))
      ops.push_back(e.sent.ints.empty() ? -1 : e.sent.ints[0]);
    return ops;
  }
};

TEST_F(ActionsTest, ActionWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(actionRows());
  // The table executes "Show DIS" twice, once enabled and once disabled; the disabled call answers
  // 1 and must not reach the callback.
  EXPECT_EQ(g_counter.runs, 1) << "only the enabled action ran";
}

TEST_F(ActionsTest, ActionWrappersAnswerTheirPresetsWithNoHost)
{
  expectPresets(actionRows());
  // With no host there is nobody to run the callback, even though the rows ask for it.
  EXPECT_EQ(g_counter.runs, 0);
}

TEST_F(ActionsTest, ExecutingAnActionRunsItsCallbackAndAHotKeyDoesTheSame)
{
  ASSERT_EQ(PICommon::createAction("Viewport HotKeys", "Viewport Action 1", g_callback), 0);
  EXPECT_EQ(PICommon::executeAction("Viewport Action 1"), 0);
  EXPECT_EQ(g_counter.runs, 1);
  // Stores the parsed code 0x40078 at position 0, the same value the key press below looks up.
  ASSERT_EQ(PICommon::setHotKey("Viewport Action 1", PICommon::parseAccelerator("Ctrl-x"), 0), 0);
  // The host's side of a key press.
  EXPECT_EQ(view().actions().pressKey(kCtrlX), 0);
  EXPECT_EQ(g_counter.runs, 2);
  EXPECT_EQ(view().actions().pressKey(kBracket), 1) << "no action owns the key";
  EXPECT_EQ(PICommon::executeAction("Nothing"), 1);
  EXPECT_EQ(g_counter.runs, 2);
}

TEST_F(ActionsTest, AHostActionCountsItsRunsAndKeepsItsName)
{
  ASSERT_EQ(view().actions().createHostAction("Overlay", "Load Overlay Messages"), 0);
  EXPECT_TRUE(PICommon::doesActionExist("Load Overlay Messages"));
  // Host actions and plug-in actions share one set of names, so a plug-in cannot take over a name
  // the host already uses.
  EXPECT_NE(PICommon::createAction("Tools", "Load Overlay Messages", g_callback), 0) << "the name is the host's";
  EXPECT_EQ(PICommon::executeAction("Load Overlay Messages"), 0);
  EXPECT_EQ(PICommon::executeAction("Load Overlay Messages"), 0);
  EXPECT_EQ(view().actions().hostActionRuns("Load Overlay Messages"), 2);
  EXPECT_EQ(view().actions().hostActionRuns("Show DIS"), 0);
  EXPECT_EQ(g_counter.runs, 0);
  // A host action has no plug-in, so forgetting a null handle must not be taken as a match for it.
  view().forgetPlugin(nullptr);
  EXPECT_EQ(PICommon::executeAction("Load Overlay Messages"), 0) << "no plug-in's, so it stays";
}

TEST_F(ActionsTest, ARefusedActionLeavesTheCallbackWithThePlugin)
{
  Counter other;
  // A second functor with a counter of its own, so that the test can tell which of the two
  // callbacks was run.
  FunctorTwoParams__* second = makeCallbackFunctor(&other, &Counter::onCmdRun);
  ASSERT_EQ(PICommon::createAction("DIS", "Show DIS", g_callback), 0);
  EXPECT_NE(PICommon::createAction("DIS", "Show DIS", second), 0);
  EXPECT_NE(PICommon::createAction("DIS", "", second), 0) << "an action needs a name";
  // Calls the functor directly. After the two refusals it must be neither released nor bound by
  // the host, because the plug-in still holds it.
  EXPECT_EQ((*second)(nullptr, nullptr), 1) << "still callable";
  EXPECT_EQ(other.runs, 1);
  EXPECT_EQ(PICommon::executeAction("Show DIS"), 0);
  EXPECT_EQ(g_counter.runs, 1) << "the first callback stays bound";
}

TEST_F(ActionsTest, ACallbackMayUseTheActionServicesWhileItRuns)
{
  // The handler adds an action while the host is still executing another. The host must therefore
  // not depend, across the callback, on anything that a change to its set of actions would
  // invalidate.
  struct Reentrant
  {
    int onCmdRun(PIObject*, void*)
    {
      // A null callback is accepted at creation; the action then exists, but executing it answers
      // 1.
      created = PICommon::createAction("G", "Made by a callback", nullptr);
      return 1;
    }
    // Stays -1 if the handler never ran, which neither of createAction's answers 0 and 1 would
    // show.
    int created = -1;
  } target;
  ASSERT_EQ(PICommon::createAction("G", "Maker", makeCallbackFunctor(&target, &Reentrant::onCmdRun)), 0);
  EXPECT_EQ(PICommon::executeAction("Maker"), 0);
  EXPECT_EQ(target.created, 0);
  EXPECT_TRUE(PICommon::doesActionExist("Made by a callback"));
  EXPECT_EQ(PICommon::executeAction("Made by a callback"), 1) << "no callback to run";
}

TEST_F(ActionsTest, InitializeHotKeyOnAMissingActionAsksOnlyWhetherItExists)
{
  journal().clear();
  EXPECT_EQ(PICommon::initializeHotKey("Nothing", kBracket), 1);
  // initializeHotKey asks its questions in a fixed order and stops at the first that settles the
  // matter: 4, does the action exist (if not, 1); 5, has it a key at position 0 (if so, 2); 7,
  // does an action own the offered key (if so, 3). A key that passes all three is stored and the
  // answer is 0.
  EXPECT_EQ(actionOperations(), (std::vector<int>{4}));
  EXPECT_EQ(PICommon::getActionForHotKey(kBracket), "");
}

TEST_F(ActionsTest, InitializeHotKeyKeepsAnActionsFirstKeyEvenWhenTheOfferedKeyIsFree)
{
  ASSERT_EQ(PICommon::createAction("Remote API", "Remote API Status", g_callback), 0);
  ASSERT_EQ(PICommon::setHotKey("Remote API Status", kShiftF3, 0), 0);
  // Clears the requests of the preparation, so that the list below shows only what
  // initializeHotKey itself asked.
  journal().clear();
  EXPECT_EQ(PICommon::initializeHotKey("Remote API Status", kCtrlX), 2);
  // There is no 7 here: with a first key in place the owner of the offered key is not even looked
  // up.
  EXPECT_EQ(actionOperations(), (std::vector<int>{4, 5}));
  EXPECT_EQ(PICommon::getHotKey("Remote API Status", 0), kShiftF3);
  EXPECT_EQ(PICommon::getActionForHotKey(kCtrlX), "");
}

TEST_F(ActionsTest, InitializeHotKeyRefusesAKeyHeldAtAnotherPositionOfTheSameAction)
{
  ASSERT_EQ(PICommon::createAction("Remote API", "Remote API Status", g_callback), 0);
  ASSERT_EQ(PICommon::setHotKey("Remote API Status", kCtrlX, 1), 0);
  journal().clear();
  EXPECT_EQ(PICommon::initializeHotKey("Remote API Status", kCtrlX), 3);
  // Position 0 is empty, so the check goes on to the owner of the key. That owner is the action
  // itself, through position 1, and it counts as taken all the same; position 0 stays 0.
  EXPECT_EQ(actionOperations(), (std::vector<int>{4, 5, 7}));
  EXPECT_EQ(PICommon::getHotKey("Remote API Status", 0), 0u);
  EXPECT_EQ(PICommon::getHotKey("Remote API Status", 1), kCtrlX);
}

TEST_F(ActionsTest, OfTwoPluginsOfferingTheSameKeyTheFirstGetsItAndTheSecondIsRefused)
{
  Counter tle;
  // Its address, not its value, serves as the second plug-in's handle, so it must stay in scope
  // while the host may compare against it.
  int secondPlugin = 0;
  // The DIS plug-in starts first.
  ASSERT_EQ(PICommon::createAction("DIS", "Show DIS", g_callback), 0);
  EXPECT_EQ(PICommon::initializeHotKey("Show DIS", PICommon::parseAccelerator("[")), 0);
  // Then the TLE plug-in, presenting its own handle.
  ASSERT_EQ(PIBase::pushOverrideThisPointer(&secondPlugin), 0);
  // Created while the override is in force, so the host records `&secondPlugin` as the owner. The
  // override has to be popped again, or later calls would still go out under that handle.
  ASSERT_EQ(PICommon::createAction("TLE", "Show TLE", makeCallbackFunctor(&tle, &Counter::onCmdRun)), 0);
  EXPECT_EQ(PICommon::initializeHotKey("Show TLE", PICommon::parseAccelerator("[")), 3);
  ASSERT_EQ(PIBase::popOverrideThisPointer(), 0);

  EXPECT_EQ(PICommon::getActionForHotKey(kBracket), "Show DIS");
  // A refusal by initializeHotKey leaves the action without a key; it does not fall back to
  // another position.
  EXPECT_EQ(PICommon::getHotKey("Show TLE", 0), 0u) << "the second action keeps no hot key";
  EXPECT_EQ(view().actions().find("Show TLE")->plugin, &secondPlugin);
  // The handler of the action that got the key runs, and only that one: its counter goes to 1 and
  // the second plug-in's stays 0.
  view().actions().pressKey(kBracket);
  EXPECT_EQ(g_counter.runs, 1);
  EXPECT_EQ(tle.runs, 0);
}

TEST_F(ActionsTest, InitializeHotKeyWithNoHostAnswersOneAfterTheFirstQuestion)
{
  // Unbinds for this call only; `bind` at the end puts the fixture back as it was.
  unbind();
  korvStandin::StderrCapture err;
  EXPECT_EQ(PICommon::initializeHotKey("Show DIS", kBracket), 1);
  // The text equals a single notice, and a second request would have added another. The preset
  // answer to the first question is "does not exist", so the wrapper stops there with 1.
  EXPECT_EQ(err.text(), korvStandin::kUnboundCall) << "one request only";
  bind();
}

TEST_F(ActionsTest, SettingAKeyTakesItFromItsFormerOwnerAndZeroClearsAPosition)
{
  ASSERT_EQ(PICommon::createAction("G", "A", g_callback), 0);
  ASSERT_EQ(PICommon::createAction("G", "B", g_callback), 0);
  ASSERT_EQ(PICommon::setHotKey("A", kCtrlX, 0), 0);
  // A key has one owner at a time: giving Ctrl-x to B at position 2 empties position 0 of A,
  // although the positions differ.
  ASSERT_EQ(PICommon::setHotKey("B", kCtrlX, 2), 0);
  EXPECT_EQ(PICommon::getActionForHotKey(kCtrlX), "B");
  EXPECT_EQ(PICommon::getHotKey("A", 0), 0u);
  // Key code 0 means no key; it frees the position and with it the key.
  EXPECT_EQ(PICommon::setHotKey("B", 0, 2), 0);
  EXPECT_EQ(PICommon::getActionForHotKey(kCtrlX), "");
  EXPECT_EQ(PICommon::setHotKey("Nothing", kCtrlX, 0), 1) << "no such action";
  EXPECT_EQ(PICommon::setHotKey("A", kCtrlX, -1), 1) << "no such position";
  // The two refused calls before this left no trace: the key still has no owner.
  EXPECT_EQ(PICommon::getActionForHotKey(kCtrlX), "");
}

TEST_F(ActionsTest, ForgettingAPluginDropsItsActionsButKeepsTheirKeys)
{
  ASSERT_EQ(PICommon::createAction("G", "A", g_callback), 0);
  ASSERT_EQ(PICommon::setHotKey("A", kCtrlX, 0), 0);
  // Keys are kept by action name and outlive the action. The lookup still answers "A", while
  // pressing the key finds nothing to run and answers 1.
  view().forgetPlugin(pluginHandle());
  EXPECT_FALSE(PICommon::doesActionExist("A"));
  EXPECT_EQ(PICommon::getActionForHotKey(kCtrlX), "A");
  EXPECT_EQ(view().actions().pressKey(kCtrlX), 1);
  EXPECT_EQ(g_counter.runs, 0);
}

// Accelerator text through the host: text, key code, and the text the host writes back.
TEST_F(HostServicesTest, AcceleratorTextsParseToKeyCodesAndBack)
{
  // `back` is the host's own spelling, which may differ from `text`: aliases, letter case and
  // modifier order are brought to one form.
  struct Row
  {
    const char* text;
    unsigned int code;
    const char* back;
  };
  // Modifier bits add up: Shift 0x1 and Alt 0x8 give the 9 in 0x9FF09, Ctrl 0x4 and Alt 0x8 the C
  // in 0xCFFFF. Modifiers may be given in another order than the one written back, as
  // Shift-Alt-Tab shows. Function keys count on from F1 at 0xFFBE, so F35 is 0xFFBE + 34 = 0xFFE0.
  // In "Ctrl--" the first hyphen separates and the second is the key.
  const Row rows[] = {
      {"Ctrl-x", 0x40078, "Ctrl-x"},
      {"x", 0x78, "x"},
      {"k", 0x6B, "k"},
      {"[", 0x5B, "["},
      {"Shift-F3", 0x1FFC0, "Shift-F3"},
      {"Ctrl-X", 0x40078, "Ctrl-x"},
      {"ctl-x", 0x40078, "Ctrl-x"},
      {"Control-x", 0x40078, "Ctrl-x"},
      {"Shift-Alt-Tab", 0x9FF09, "Alt-Shift-Tab"},
      {"Ctrl-Alt-Del", 0xCFFFF, "Ctrl-Alt-Delete"},
      {"Meta-Space", 0x400020, "Meta-Space"},
      {"Enter", 0xFF0D, "Return"},
      {"PgDn", 0xFF56, "PageDown"},
      {"F1", 0xFFBE, "F1"},
      {"F35", 0xFFE0, "F35"},
      {"-", 0x2D, "-"},
      {"Ctrl--", 0x4002D, "Ctrl--"},
  };
  for (const Row& r : rows)
  {
    EXPECT_EQ(PICommon::parseAccelerator(r.text), r.code) << r.text;
    EXPECT_EQ(PICommon::unparseAccelerator(r.code), r.back) << r.text;
    // The host's own spelling must be stable: parsed and written again it gives the same text.
    EXPECT_EQ(PICommon::unparseAccelerator(PICommon::parseAccelerator(r.back)), r.back) << r.back;
  }
}

TEST_F(HostServicesTest, TextThatNamesNoKeyParsesToZero)
{
  // Covers a modifier without a key, a repeated and an unknown modifier, function keys outside F1
  // to F35 or with a leading zero, more than one letter, stray blanks or hyphens, a control
  // character and a letter outside ASCII. 0 is the "no key" code, so it can report the failure.
  const char* const bad[] = {"",      "Ctrl-",  "Ctrl-Ctrl-x", "Hyper-x", "F0",  "F01", "F36",
                             "xy",    "Ctrl-xy", " x",         "x-",      "Tab-", "\t", "\xC3\xA9"};
  for (const char* text : bad)
    EXPECT_EQ(PICommon::parseAccelerator(text), 0u) << "\"" << text << "\"";
}

TEST_F(HostServicesTest, KeyCodesWithoutTextUnparseToNothing)
{
  // An upper-case letter has no text even though "Ctrl-X" can be parsed: parsing turns the letter
  // to lower case, so 0x58 never comes out of it.
  const unsigned int bad[] = {0u, 0x58u /* 'X': letters are lower case */, 0x800078u /* unknown modifier */,
                              0xFF00u, 0x1Fu, 0x40000u /* modifier alone */};
  for (unsigned int code : bad)
    EXPECT_EQ(PICommon::unparseAccelerator(code), "") << std::hex << code;
}
}

}  // namespace hostServicesActionsTestFile
