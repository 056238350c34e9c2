// The widget proxy base: layout block, creation protocol, the requests of every
// widget and their guards, destruction and the unbound presets.

#include <functional>
#include <string>
#include <vector>

#include "framework/binding/PIObject.h"
#include "framework/gui/PIServerGarbage.h"
#include "framework/gui/tests/GuiTestWidgets.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace windowTestFile
{

namespace
{
using guitest::Button;
using guitest::Dialog;
using guitest::GuiFixture;
using korvStandin::RecordKind;
using korvStandin::RecordSnapshot;
using PIGUI::PIWindow;

// Besides being what a default-built PIWindow holds, this block is what ordinary requests carry. A
// button created with its own layout still registers itself and sends its later requests with
// these nine values.
const std::vector<int> kDefaultBlock = {0, 0, 2, 2, 2, 2, 2, 2, 0};

// Copies the raw block into a vector so that a mismatch prints both lists. The expected lists have
// nine entries, so each comparison also ties PI_OPT_COUNT to nine.
std::vector<int> blockOf(const PIWindow& w)
{
  return std::vector<int>(w.layoutBlock(), w.layoutBlock() + PI_OPT_COUNT);
}

// Adds filters over the fixture's journal. The journal keeps growing from the first request on, so
// a test clears it right before the calls it wants to measure.
class WindowTest : public GuiFixture
{
protected:
  // The requests with `id` made since the journal was last cleared.
  std::vector<korvStandin::JournalEntry> sent(int id) { return journal().withId(id); }
  // The GUI requests (ids 100 to 167) made since the journal was last cleared.
  std::vector<int> guiIds()
  {
    std::vector<int> ids;
    for (int id : journal().ids())
    {
      // 142, the request that destroys a widget, lies in the range but is dropped here. A test
      // that expects it has to use sent(142) or walk the journal itself, as the deletion test
      // does.
      if (id >= 100 && id <= 167 && id != 142)
        ids.push_back(id);
    }
    return ids;
  }
};

TEST_F(WindowTest, TheConstructorStoresTheLayoutInBlockOrder)
{
  // The first constructor argument lands in the last slot: 0x401 is passed first and read back at
  // index 8, while the other eight keep their order from index 0.
  PIWindow w(0x401, 60, 20, 3, 4, 5, 6, 7, 8);
  EXPECT_EQ(blockOf(w), (std::vector<int>{60, 20, 3, 4, 5, 6, 7, 8, 0x401}));
  PIWindow d;
  EXPECT_EQ(blockOf(d), kDefaultBlock);
  EXPECT_EQ(w.hostObject, nullptr) << "the base asks the host for no widget";
  EXPECT_TRUE(w.ownsHostObject);
}

TEST_F(WindowTest, CreationSendsTheLayoutBlockThenHandsTheHostTheProxy)
{
  Dialog dialog("Settings");
  journal().clear();
  // Only seven layout arguments are given, so the last two places before the option word keep
  // their default of 2. The block becomes 0, 0, 1, 1, 1, 1, 2, 2 and then 0x20.
  Button button(&dialog, "Apply", nullptr, PI_GUI_CREATE_PUSH_BUTTON, 0x20, 0, 0, 1, 1, 1, 1);

  // The order matters: 118 creates the widget and yields its handle, and 100 then passes that
  // handle together with the proxy's address, so it cannot go first.
  EXPECT_EQ(guiIds(), (std::vector<int>{118, 100}));
  const RecordSnapshot create = sent(118).at(0).sent;
  EXPECT_EQ(create.options, (std::vector<int>{0, 0, 1, 1, 1, 1, 2, 2, 0x20}));
  EXPECT_EQ(create.pointer, dialog.hostObject);
  EXPECT_EQ(create.text, "Apply");
  const RecordSnapshot reg = sent(100).at(0).sent;
  EXPECT_EQ(reg.pointer, button.hostObject);
  EXPECT_EQ(reg.secondPointer, static_cast<void*>(&button));
  EXPECT_EQ(reg.options, kDefaultBlock);

  ASSERT_NE(button.hostObject, nullptr);
  const korvStandin::Widget& w = widget(button.hostObject);
  EXPECT_EQ(w.kind, korvStandin::WidgetKind::PushButton);
  EXPECT_EQ(w.parent, dialog.hostObject);
  // The host's widget has to lead back to this very object, seen through its PIObject base.
  EXPECT_EQ(w.proxy, static_cast<PIObject*>(&button));
  EXPECT_EQ(std::vector<int>(w.options.begin(), w.options.end()), (std::vector<int>{0, 0, 1, 1, 1, 1, 2, 2, 0x20}));
}

TEST_F(WindowTest, AProxyWithoutAHostHandleSendsNoGuardedRequest)
{
  // The host refuses a button without a parent, so the proxy stays without a handle.
  korvStandin::StderrCapture err;
  Button orphan(nullptr, "Orphan");
  err.text();
  // Everything below rests on the null handle, so the test stops here if the host did create a
  // widget after all.
  ASSERT_EQ(orphan.hostObject, nullptr);
  ASSERT_EQ(gui().refusals().size(), 1u);
  FunctorTwoParams__* f = reinterpret_cast<FunctorTwoParams__*>(0x1);  // never called
  // Clearing after the construction keeps the refused creation out of the check for an empty
  // journal below.
  journal().clear();

  orphan.show();
  orphan.hide();
  orphan.enable();
  orphan.disable();
  orphan.setEnabled(true);
  orphan.check();
  orphan.uncheck();
  orphan.setCheck(true);
  orphan.setFocus();
  orphan.setValue(5);
  orphan.setValue(2.5);
  orphan.setValue(std::string("text"));
  orphan.updateValue(5);
  orphan.updateValue(2.5);
  orphan.updateValue(std::string("text"));
  orphan.mapFunction(f);
  // Both queries answer false on their own when there is no handle, without asking the host.
  EXPECT_FALSE(orphan.hasFocus());
  EXPECT_FALSE(orphan.shown());
  EXPECT_TRUE(journal().entries().empty()) << "not even the override query of a host call";

  // The value getters are sent anyway, with a null pointer, and answer their presets.
  EXPECT_EQ(orphan.getValueInt(), -1);
  EXPECT_EQ(orphan.getValueDouble(), -1.0);
  EXPECT_EQ(orphan.getValueText(), "");
  // The ids follow the order of the three calls above: int, double, text.
  EXPECT_EQ(guiIds(), (std::vector<int>{149, 150, 151}));
  EXPECT_EQ(sent(149).at(0).sent.pointer, nullptr);
  EXPECT_EQ(sent(149).at(0).sent.intValue, -1);
  EXPECT_EQ(sent(150).at(0).sent.doubleValue, -1.0);
}

// One row per request of a bound widget: what the call sends.
struct Case
{
  const char* name;
  std::function<void(PIWindow&)> call;
  int id;
  // Selects which expectations the wire test applies. For the pointer-and-value kinds it compares
  // flag, number, real and text together, so the fields a row does not use must hold false, 0, 0.0
  // and an empty string.
  RecordKind kind;
  bool flag;                         // PointerAndBool
  int number;                        // PointerAndInt
  double real;                       // PointerAndDouble
  std::string text;                  // PointerAndString
  std::vector<int> ints;             // catch-all
  std::vector<std::string> strings;  // catch-all
};

// The builders below fill the fields of one record kind and leave the rest neutral. They
// initialise Case by position, so a field added to or moved within Case has to be followed in each
// builder and in the mapFunction row.
typedef std::function<void(PIWindow&)> Call;
Case bare(const char* name, Call call, int id) { return {name, call, id, RecordKind::Bare, false, 0, 0.0, "", {}, {}}; }
Case flag(const char* name, Call call, int id, bool value)
{
  return {name, call, id, RecordKind::PointerAndBool, value, 0, 0.0, "", {}, {}};
}
Case withInt(const char* name, Call call, int id, int value)
{
  return {name, call, id, RecordKind::PointerAndInt, false, value, 0.0, "", {}, {}};
}
Case withDouble(const char* name, Call call, int id, double value)
{
  return {name, call, id, RecordKind::PointerAndDouble, false, 0, value, "", {}, {}};
}
Case withText(const char* name, Call call, int id, const std::string& value)
{
  return {name, call, id, RecordKind::PointerAndString, false, 0, 0.0, value, {}, {}};
}
// The ints include the sub-operation as their first entry. Leaving out the strings is an
// expectation too: the record must then carry none.
Case catchAll(const char* name, Call call, int id, std::vector<int> ints, std::vector<std::string> strings = {})
{
  return {name, call, id, RecordKind::CatchAll, false, 0, 0.0, "", std::move(ints), std::move(strings)};
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Case>& wireCases()
{
  // Request 143 carries a hidden flag, so show sends false and hide sends true, while 144 and 145
  // carry the state itself. Getters send their preset as the value: -1, -1.0 or an empty string.
  // In 166 the first int picks the operation: 0 and 1 set and get the minimum size, 2 and 3 the
  // maximum, 4 and 5 the style sheet. In 155, 2 begins a cursor override and 3 ends it.
  static const std::vector<Case> cases = {
      flag("show", [](PIWindow& w) { w.show(); }, 143, false),
      flag("hide", [](PIWindow& w) { w.hide(); }, 143, true),
      flag("enable", [](PIWindow& w) { w.enable(); }, 144, true),
      flag("disable", [](PIWindow& w) { w.disable(); }, 144, false),
      flag("setEnabled(false)", [](PIWindow& w) { w.setEnabled(false); }, 144, false),
      flag("setEnabled(true)", [](PIWindow& w) { w.setEnabled(true); }, 144, true),
      flag("check", [](PIWindow& w) { w.check(); }, 145, true),
      flag("uncheck", [](PIWindow& w) { w.uncheck(); }, 145, false),
      flag("setCheck(true)", [](PIWindow& w) { w.setCheck(true); }, 145, true),
      flag("setCheck(false)", [](PIWindow& w) { w.setCheck(false); }, 145, false),
      bare("hasFocus", [](PIWindow& w) { w.hasFocus(); }, 147),
      bare("setFocus", [](PIWindow& w) { w.setFocus(); }, 156),
      bare("shown", [](PIWindow& w) { w.shown(); }, 148),
      {"mapFunction", [](PIWindow& w) { w.mapFunction(nullptr); }, 146, RecordKind::PointerAndFunction, false, 0,
       0.0, "", {}, {}},
      withText("setValue(text)", [](PIWindow& w) { w.setValue(std::string("abc")); }, 154, "abc"),
      withInt("setValue(int)", [](PIWindow& w) { w.setValue(42); }, 152, 42),
      withDouble("setValue(double)", [](PIWindow& w) { w.setValue(2.5); }, 153, 2.5),
      withText("getValueText", [](PIWindow& w) { w.getValueText(); }, 151, ""),
      withInt("getValueInt", [](PIWindow& w) { w.getValueInt(); }, 149, -1),
      withDouble("getValueDouble", [](PIWindow& w) { w.getValueDouble(); }, 150, -1.0),
      catchAll("setMinimumSize", [](PIWindow& w) { w.setMinimumSize(30, 40); }, 166, {0, 30, 40}),
      catchAll("getMinimumSize",
               [](PIWindow& w) {
                 // The 9s must not show up in the record: the getter sends 1, 0, 0, so what the
                 // caller's variables held before does not reach the host.
                 int a = 9, b = 9;
                 w.getMinimumSize(a, b);
               },
               166, {1, 0, 0}),
      catchAll("setMaximumSize", [](PIWindow& w) { w.setMaximumSize(300, 400); }, 166, {2, 300, 400}),
      catchAll("getMaximumSize",
               [](PIWindow& w) {
                 // As with the minimum size, the record holds zeros after the operation number,
                 // not these 9s.
                 int a = 9, b = 9;
                 w.getMaximumSize(a, b);
               },
               166, {3, 0, 0}),
      catchAll("setStyleSheet", [](PIWindow& w) { w.setStyleSheet("color: red"); }, 166, {4}, {"color: red"}),
      catchAll("getStyleSheet", [](PIWindow& w) { w.getStyleSheet(); }, 166, {5}, {""}),
      catchAll("beginCursorOverride",
               [](PIWindow& w) { w.beginCursorOverride(static_cast<PICommon::PICursorShape_t>(6)); }, 155, {2, 6}),
      catchAll("endCursorOverride", [](PIWindow& w) { w.endCursorOverride(); }, 155, {3}),
  };
  return cases;
}

TEST_F(WindowTest, EachRequestOfABoundWidgetSendsItsRecord)
{
  Dialog dialog("Wire");
  Button button(&dialog, "Target");
  // The handle is read once, as each record of the loop must name this same widget.
  void* h = button.hostObject;
  ASSERT_NE(h, nullptr);
  for (const Case& c : wireCases())
  {
    SCOPED_TRACE(c.name);
    // Several rows share an id, so the journal is emptied for each one. Without this, hide would
    // find two entries for 143, its own and the one from show, and fail the count.
    journal().clear();
    c.call(button);
    const auto entries = sent(c.id);
    // Stops the test before entries[0] is read from an empty list. Only requests with the row's
    // own id are counted, so a helper request sent along with the call does not fail the row.
    ASSERT_EQ(entries.size(), 1u);
    const RecordSnapshot& s = entries[0].sent;
    EXPECT_EQ(s.kind, c.kind);
    switch (c.kind)
    {
    case RecordKind::Bare: EXPECT_EQ(s.pointer, h); break;
    case RecordKind::CatchAll:
      EXPECT_EQ(s.ints, c.ints);
      // The whole list is compared, so the widget's handle must be the only pointer in a catch-all
      // record.
      EXPECT_EQ(s.pointers, std::vector<void*>{h});
      EXPECT_EQ(s.strings, c.strings);
      EXPECT_TRUE(s.doubles.empty());
      EXPECT_EQ(s.options, kDefaultBlock);
      break;
    // Covers the kinds that pair the handle with one value. Comparing the unused fields as well
    // shows that a request leaves them neutral. The functor is not compared here; the next test
    // does that.
    default:
      EXPECT_EQ(s.pointer, h);
      EXPECT_EQ(s.boolValue, c.flag);
      EXPECT_EQ(s.intValue, c.number);
      EXPECT_EQ(s.doubleValue, c.real);
      EXPECT_EQ(s.text, c.text);
      EXPECT_EQ(s.options, kDefaultBlock);
    }
  }
}

TEST_F(WindowTest, MapFunctionSendsTheFunctorUnchanged)
{
  // The number serves only as a recognisable address that is compared and never followed.
  FunctorTwoParams__* const kFunctor = reinterpret_cast<FunctorTwoParams__*>(0x7e57);  // never called
  Dialog dialog("Map");
  journal().clear();
  dialog.mapFunction(kFunctor);
  const auto entries = sent(146);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].sent.pointer, dialog.hostObject);
  EXPECT_EQ(entries[0].sent.function, kFunctor);
  // The host must hold the functor once, so a second registration in the list would fail here as
  // well.
  EXPECT_EQ(widget(dialog.hostObject).functors, std::vector<FunctorTwoParams__*>{kFunctor});
}

TEST_F(WindowTest, TheHostKeepsWhatTheRequestsSetAndTheGettersReadItBack)
{
  Dialog dialog("State");
  guitest::TextField field(&dialog, 20);
  Button check(&dialog, "Option", nullptr, PI_GUI_CREATE_CHECK_BUTTON);
  // A reference into the host's own state, so the checks on it see each later change without
  // asking through the proxy.
  const korvStandin::Widget& w = widget(field.hostObject);

  EXPECT_TRUE(field.shown());
  field.hide();
  EXPECT_TRUE(w.hidden);
  EXPECT_FALSE(field.shown());
  field.show();
  EXPECT_TRUE(field.shown());
  EXPECT_FALSE(dialog.shown()) << "a dialog appears only when shown";

  field.setEnabled(false);
  EXPECT_FALSE(w.enabled);
  field.enable();
  EXPECT_TRUE(w.enabled);

  EXPECT_FALSE(field.hasFocus());
  field.setFocus();
  EXPECT_TRUE(field.hasFocus());
  check.setFocus();
  EXPECT_FALSE(field.hasFocus()) << "one widget has the focus";
  EXPECT_TRUE(check.hasFocus());

  // The field keeps one value that can be read in several forms: the text 12.5 also reads as the
  // double 12.5, and the int 7 set next reads back as the text "7".
  field.setValue(std::string("12.5"));
  EXPECT_EQ(field.getValueText(), "12.5");
  EXPECT_EQ(field.getValueDouble(), 12.5);
  field.setValue(7);
  EXPECT_EQ(field.getValueInt(), 7);
  EXPECT_EQ(field.getValueText(), "7");
  field.setValue(0.25);
  EXPECT_EQ(field.getValueDouble(), 0.25);
  EXPECT_EQ(field.getValueText(), "0.25");

  EXPECT_FALSE(check.isChecked());
  check.setCheck(true);
  EXPECT_TRUE(check.isChecked());
  // For a check button the int value is the check state, 1 when checked, whereas the text value
  // further down stays the caption.
  EXPECT_EQ(check.getValueInt(), 1);
  check.uncheck();
  EXPECT_FALSE(check.isChecked());
  EXPECT_EQ(check.getValueText(), "Option") << "a button's text value is its caption";

  // Starting from -5 shows that the getter writes both variables, even when no minimum has been
  // set and the answer is 0 by 0.
  int width = -5, height = -5;
  field.getMinimumSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(0, 0));
  field.setMinimumSize(30, 40);
  field.setMaximumSize(300, 400);
  field.getMinimumSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(30, 40));
  field.getMaximumSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(300, 400));
  // One negative part rejects the pair as a whole: the 10 is not taken over either, and the
  // minimum stays 30 by 40.
  field.setMinimumSize(-1, 10);
  field.getMinimumSize(width, height);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(30, 40)) << "a negative size is not a size";

  EXPECT_EQ(field.getStyleSheet(), "");
  field.setStyleSheet("QLineEdit { color: red }");
  EXPECT_EQ(field.getStyleSheet(), "QLineEdit { color: red }");

  // The host keeps overrides in a list: beginning one adds its shape, and ending it leaves the
  // list empty again.
  field.beginCursorOverride(static_cast<PICommon::PICursorShape_t>(3));
  EXPECT_EQ(w.cursorOverrides, std::vector<int>{3});
  field.endCursorOverride();
  EXPECT_TRUE(w.cursorOverrides.empty());
}

TEST_F(WindowTest, UpdateValueLeavesAFieldAloneWhileItHasTheFocus)
{
  Dialog dialog("Typing");
  guitest::TextField field(&dialog, 20);
  field.setValue(std::string("typed"));
  field.setFocus();
  journal().clear();
  field.updateValue(std::string("pushed"));
  field.updateValue(3);
  field.updateValue(3.5);
  // Each updateValue first asks for the focus with 147 and ends there when the field has it. No
  // set request follows, so the typed text survives.
  EXPECT_EQ(guiIds(), (std::vector<int>{147, 147, 147}));
  EXPECT_EQ(field.getValueText(), "typed");

  // Giving the focus to the dialog takes it from the field, so the same push now gets through: 147
  // asks, then 154 sets the text.
  dialog.setFocus();
  journal().clear();
  field.updateValue(std::string("pushed"));
  EXPECT_EQ(guiIds(), (std::vector<int>{147, 154}));
  EXPECT_EQ(field.getValueText(), "pushed");
}

TEST_F(WindowTest, CoordinatesFromTheMainWindowAreWrittenThroughThePointers)
{
  widgets().setMainWindowOrigin(100, 50);
  int x = -1, y = -1;
  journal().clear();
  PIGUI::translateCoordsFromMainWindow(&x, &y, 10, 20);
  const auto entries = sent(157);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].sent.ints, (std::vector<int>{0, 10, 20}));
  // The caller's own addresses travel in the record, and the host writes its answer through them.
  // With the origin at 100, 50 the point 10, 20 becomes 110, 70.
  EXPECT_EQ(entries[0].sent.pointers, (std::vector<void*>{&x, &y}));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(110, 70));
}

TEST_F(WindowTest, DeletingABoundProxySends142Then168AndAnUnboundOneOnly168)
{
  Dialog dialog("Owner");
  Button* bound = new Button(&dialog, "Bound");
  // Saved before the delete, because the proxy can no longer be asked for its handle afterwards.
  void* h = bound->hostObject;
  journal().clear();
  delete bound;
  std::vector<int> ids;
  // Filters the journal by hand because guiIds leaves out 142 and ends at 167.
  for (int id : journal().ids())
  {
    if (id == 142 || id == 168)
      ids.push_back(id);
  }
  EXPECT_EQ(ids, (std::vector<int>{142, 168}));
  // For 142 the handle itself is passed in place of a record, hence the comparison with the raw
  // record pointer.
  EXPECT_EQ(sent(142).at(0).record, h);
  EXPECT_EQ(sent(168).at(0).sent.ints, (std::vector<int>{1, 1}));
  EXPECT_EQ(widgets().find(h), nullptr) << "the host destroyed the widget";
  EXPECT_TRUE(widget(dialog.hostObject).children.empty());

  korvStandin::StderrCapture err;
  Button* unbound = new Button(nullptr, "Unbound");
  err.text();
  journal().clear();
  delete unbound;
  // With no handle there is no widget to destroy, so 142 is skipped, yet 168 is still sent once
  // for the proxy.
  EXPECT_TRUE(sent(142).empty());
  EXPECT_EQ(sent(168).size(), 1u);
}

TEST_F(WindowTest, CleanUpDeletesLeftoverProxiesWithoutDestroyingTheirWidgets)
{
  // The proxies are made with new and left to PI_CleanUpPlugin, which deletes them. The test must
  // neither delete them nor touch them after that call, so both handles are copied out first.
  Dialog* dialog = new Dialog("Left over");
  Button* button = new Button(dialog, "Left over too");
  void* dh = dialog->hostObject;
  void* bh = button->hostObject;
  journal().clear();
  PI_CleanUpPlugin();
  EXPECT_TRUE(sent(142).empty());
  // One 168 for each of the two proxies, and no 142, which is why both widgets can still be found
  // below.
  EXPECT_EQ(sent(168).size(), 2u);
  EXPECT_NE(widgets().find(dh), nullptr);
  EXPECT_NE(widgets().find(bh), nullptr);
}

TEST_F(WindowTest, IsCheckedReadsTheHostsStateAndIsFalseWithoutAHost)
{
  Dialog dialog("Check");
  Button check(&dialog, "Box", nullptr, PI_GUI_CREATE_CHECK_BUTTON);
  check.check();
  EXPECT_TRUE(check.isChecked());
  unbindCapturing();
  EXPECT_FALSE(check.isChecked()) << "the unanswered preset -1 is not a check";
  // The host is bound again before the check button and the dialog go out of scope, so their
  // destructors run with a host present.
  bindAgain();
}

TEST_F(WindowTest, WithoutAHostEveryGetterAnswersItsPreset)
{
  Dialog dialog("Presets");
  Button button(&dialog, "Bound before");
  unbindCapturing();
  PIWindow fresh;
  // Covers a proxy that still has a handle from before and one that never had any. The cast gives
  // both list elements the same type, which the braced list needs.
  for (PIWindow* w : {static_cast<PIWindow*>(&button), &fresh})
  {
    EXPECT_EQ(w->getValueText(), "");
    EXPECT_EQ(w->getValueInt(), -1);
    EXPECT_EQ(w->getValueDouble(), -1.0);
    int width = 9, height = 9;
    w->getMinimumSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(0, 0));
    // Set back to 9 so that the zeros left by the previous getter cannot pass for an answer of
    // this one.
    width = height = 9;
    w->getMaximumSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(0, 0));
    EXPECT_EQ(w->getStyleSheet(), "");
  }
  EXPECT_FALSE(button.hasFocus());
  EXPECT_FALSE(button.shown());
  EXPECT_FALSE(fresh.hasFocus());
  EXPECT_FALSE(fresh.shown());
  // Both calls report 1 when no host answers.
  EXPECT_EQ(PIGUI::AddObjectToServerGarbage(&fresh), 1);
  EXPECT_EQ(PIGUI::RemoveObjectFromServerGarbage(&fresh), 1);
  // Unlike the size getters, which write zeros, the translation leaves the caller's variables as
  // they were when there is no host.
  int x = 10, y = 20;
  PIGUI::translateCoordsFromMainWindow(&x, &y, 1, 2);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 20));
  bindAgain();
}
}

}  // namespace windowTestFile
