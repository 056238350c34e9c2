// Buttons, menus and option menus: the requests they send, what the stand-in keeps,
// the FOX accessors and the presets.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIIcon.h"
#include "framework/gui/tests/GuiCases.h"
#include "framework/gui/tests/GuiTestWidgets.h"

namespace
{
using guitest::Ptr;
using guitest::Refs;
using guitest::Sent;
using korvStandin::RecordKind;
using korvStandin::WidgetKind;
using namespace PIGUI;

class ButtonsTest : public guitest::GuiFixture
{
};

// The shared setting of the rows: a dialog, a menu and an icon to build with, and the proxies the
// rows make. The member order matters, because members are destroyed in reverse: the proxies in
// made go first, then the menu, icon and dialog they refer to, and handlers outlives the widgets
// whose callbacks reach it.
struct Buttons
{
  // The dialog and the menu are member initialisers, so their creation requests go out before this
  // body runs. The host must therefore be bound before a Buttons is constructed.
  explicit Buttons(korvStandin::WidgetModel& m) : model(m)
  {
    icon.loadPNGByArray(guitest::pngHeader(), false);
    // The functor is given the address of the handlers member, so a Buttons has to stay where it
    // was built for as long as a callback can run.
    functor = makeCallbackFunctor(&handlers, &guitest::Handlers::onCmdPress);
  }

  // The refs of a new proxy made in the dialog (or, with `in`, in that menu).
  template <class T>
  Refs make(T* object, PIObject* in = nullptr)
  {
    // Takes ownership before anything else happens and makes the object made.back(), which is
    // where expectMade and the row checks look for it.
    made.emplace_back(object);
    return refsOf(object, in);
  }
  // Gathers the real addresses behind the symbolic pointers of an expected record, such as
  // Ptr::Parent and Ptr::Icon. The parent is the dialog unless another is passed, so a row that
  // builds inside the menu has to pass the menu here as well as to the constructor.
  Refs refsOf(PIObject* object, PIObject* in = nullptr)
  {
    Refs r = guitest::refsIn(object, in != nullptr ? in : &dialog);
    // The icon is filled in for each row, whether or not its record names Ptr::Icon.
    r.icon = icon.hostObject;
    return r;
  }
  // The newest proxy's widget: its kind, parent, caption, callback and sender.
  void expectMade(WidgetKind kind, void* parent, const std::string& text, bool withCallback = true)
  {
    // A failed ASSERT leaves just this helper, not the calling test. It still keeps the lines
    // below from using a null widget.
    ASSERT_NE(made.back()->hostObject, nullptr);
    const korvStandin::Widget* w = model.find(made.back()->hostObject);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind, kind);
    EXPECT_EQ(w->parent, parent);
    EXPECT_EQ(w->text, text);
    EXPECT_EQ(w->proxy, made.back().get());
    // With a callback the widget must hold exactly one functor, the shared one; without one the
    // list must be empty. A functor registered twice would fail here too.
    EXPECT_EQ(w->functors, withCallback ? std::vector<FunctorTwoParams__*>{functor} : std::vector<FunctorTwoParams__*>{});
  }

  korvStandin::WidgetModel& model;
  guitest::Handlers handlers;
  FunctorTwoParams__* functor = nullptr;
  PIDialogBox dialog{"Buttons", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2};
  PIIcon icon;
  PIMenu menu{"File", nullptr};
  // Owns the proxies made by the rows, newest last. It is declared last so that it is emptied
  // while the dialog, menu and icon still exist.
  std::vector<std::unique_ptr<PIObject>> made;
};

// A row holds its name, the action that returns the refs, the ids expected in order, the record
// expected, and a check to run afterwards.
typedef guitest::WireCase<Buttons> Case;
using guitest::catchAll;
using guitest::record;

// The ids show the protocol: a creation request of the widget's own kind, then 100, which hands
// over the proxy. The separator rows are the exceptions, with 104 alone or no request at all.
TEST_F(ButtonsTest, EachConstructorAsksForItsWidgetAndHandsTheHostItsProxy)
{
  Buttons c(widgets());
  FunctorTwoParams__* f = c.functor;
  // The layout in the order it is sent: width, height, four paddings, two spacings, then the
  // options. The constructors take the options first, so the arguments 0x20, 0, 0, 1, 1, 1, 1
  // become 0, 0, 1, 1, 1, 1, 2, 2, 0x20. The two spacings of 2 are not among the arguments.
  const std::vector<int> sevenValues = {0, 0, 1, 1, 1, 1, 2, 2, 0x20};
  const std::vector<Case> cases = {
      {"PIButton",
       [](Buttons& b) { return b.make(new PIButton(&b.dialog, "Apply", b.functor, 0x20, 0, 0, 1, 1, 1, 1)); },
       {118, 100}, record(RecordKind::PointerStringAndFunction, {Ptr::Parent}, {}, {"Apply"}, sevenValues, f),
       [](Buttons& b) { b.expectMade(WidgetKind::PushButton, b.dialog.hostObject, "Apply"); }},
      {"PIRadioButton",
       [](Buttons& b) { return b.make(new PIRadioButton(&b.dialog, "Metres", b.functor, 0x20, 0, 0, 1, 1, 1, 1)); },
       {121, 100}, record(RecordKind::PointerStringAndFunction, {Ptr::Parent}, {}, {"Metres"}, sevenValues, f),
       [](Buttons& b) { b.expectMade(WidgetKind::RadioButton, b.dialog.hostObject, "Metres"); }},
      {"PICheckButton",
       [](Buttons& b) { return b.make(new PICheckButton(&b.dialog, "Verbose", b.functor, 0x20, 0, 0, 1, 1, 1, 1)); },
       {122, 100}, record(RecordKind::PointerStringAndFunction, {Ptr::Parent}, {}, {"Verbose"}, sevenValues, f),
       [](Buttons& b) { b.expectMade(WidgetKind::CheckButton, b.dialog.hostObject, "Verbose"); }},
      {"PIOptionMenu",
       [](Buttons& b) { return b.make(new PIOptionMenu(&b.dialog, b.functor, 0x10, 80, 0, 2, 3, 4, 5)); },
       {124, 100},
       record(RecordKind::PointerStringAndFunction, {Ptr::Parent}, {}, {""}, {80, 0, 2, 3, 4, 5, 2, 2, 0x10}, f),
       [](Buttons& b) { b.expectMade(WidgetKind::OptionMenu, b.dialog.hostObject, ""); }},
      {"PIToolbarButton with an icon",
       [](Buttons& b) { return b.make(new PIToolbarButton("Tool", &b.icon, b.functor)); }, {106, 100},
       record(RecordKind::PointerStringAndFunction, {Ptr::Icon}, {}, {"Tool"}, {}, f),
       [](Buttons& b) {
         // A toolbar button takes no parent: the pointer of its record carries the icon instead,
         // and the host keeps a null parent.
         b.expectMade(WidgetKind::ToolbarButton, nullptr, "Tool");
         EXPECT_EQ(b.model.find(b.made.back()->hostObject)->icon, b.icon.hostObject);
       }},
      {"PIToolbarButton without an icon", [](Buttons& b) { return b.make(new PIToolbarButton("Bare", nullptr, nullptr)); },
       {106, 100}, record(RecordKind::PointerStringAndFunction, {Ptr::Null}, {}, {"Bare"}),
       [](Buttons& b) { b.expectMade(WidgetKind::ToolbarButton, nullptr, "Bare", false); }},
      {"PIMenuItem without a menu",
       [](Buttons& b) { return b.make(new PIMenuItem(nullptr, "Remote API...\tx\tConfiguration", b.functor)); },
       {105, 100},
       record(RecordKind::PointerStringAndFunction, {Ptr::Null}, {}, {"Remote API...\tx\tConfiguration"}, {}, f),
       [](Buttons& b) { b.expectMade(WidgetKind::MenuItem, nullptr, "Remote API...\tx\tConfiguration"); }},
      {"PIMenuItem in a menu", [](Buttons& b) { return b.make(new PIMenuItem(&b.menu, "Open", b.functor), &b.menu); },
       {105, 100}, record(RecordKind::PointerStringAndFunction, {Ptr::Parent}, {}, {"Open"}, {}, f),
       [](Buttons& b) { b.expectMade(WidgetKind::MenuItem, b.menu.hostObject, "Open"); }},
      {"PIMenu at the top", [](Buttons& b) { return b.make(new PIMenu("View", nullptr)); }, {103, 100},
       record(RecordKind::PointerAndString, {Ptr::Null}, {}, {"View"}),
       [](Buttons& b) { b.expectMade(WidgetKind::Menu, nullptr, "View", false); }},
      {"PIMenu in a menu", [](Buttons& b) { return b.make(new PIMenu("Recent", &b.menu), &b.menu); }, {103, 100},
       record(RecordKind::PointerAndString, {Ptr::Parent}, {}, {"Recent"}),
       [](Buttons& b) { b.expectMade(WidgetKind::Menu, b.menu.hostObject, "Recent", false); }},
      {"PIMenuSeparator in a menu", [](Buttons& b) { return b.make(new PIMenuSeparator(&b.menu), &b.menu); }, {104},
       record(RecordKind::Bare, {Ptr::Parent}, {}),
       [](Buttons& b) {
         // expectMade does not fit here, because it requires the widget's proxy to be the object
         // just made. A separator sends no 100, so the host has no proxy for it.
         const korvStandin::Widget* w = b.model.find(b.made.back()->hostObject);
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->kind, WidgetKind::MenuSeparator);
         EXPECT_EQ(w->parent, b.menu.hostObject);
         EXPECT_EQ(w->proxy, nullptr) << "a separator hands the host no proxy";
       }},
      {"PIMenuSeparator without a menu", [](Buttons& b) { return b.make(new PIMenuSeparator(nullptr)); }, {}, {},
       [](Buttons& b) { EXPECT_EQ(b.made.back()->hostObject, nullptr); }},
  };
  guitest::runWireCases(journal(), c, cases);
}

// Each action sends the request once for the comparison, and the check then calls the proxy again
// to see the answer. What one row changes, the next ones find.
TEST_F(ButtonsTest, ButtonAndOptionMenuRequestsAndWhatTheHostKeeps)
{
  Buttons c(widgets());
  PIButton button(&c.dialog, "Apply", nullptr, 0, 0, 0, 2, 2, 2, 2);
  PICheckButton check(&c.dialog, "Verbose", nullptr, 0, 0, 0, 2, 2, 2, 2);
  PIMenuItem item(&c.menu, "Open", nullptr);
  PIOptionMenu units(&c.dialog, nullptr, 0, 0, 0, 2, 2, 2, 2);
  // Passes the dialog as parent even for the menu item, which sits in the menu. That does no harm
  // here, since the records in this table name the handle, the icon or null, and not the parent.
  auto on = [&c](PIObject& o) { return c.refsOf(&o); };
  // Builds a record whose single pointer is the widget's own handle, as the requests with a fixed
  // layout send it.
  auto fixed = [](RecordKind kind, std::vector<int> ints, std::vector<std::string> strings = {}) {
    return record(kind, {Ptr::Handle}, std::move(ints), std::move(strings));
  };
  const std::vector<Case> cases = {
      {"PIButton::isChecked", [&](Buttons&) { button.isChecked(); return on(button); }, {149},
       fixed(RecordKind::PointerAndInt, {-1}), [&](Buttons&) { EXPECT_FALSE(button.isChecked()); }},
      {"PICheckButton::isChecked", [&](Buttons&) { check.isChecked(); return on(check); }, {149},
       fixed(RecordKind::PointerAndInt, {-1}),
       [&](Buttons&) {
         // The -1 in the expected record is the value sent out before the host answers. After
         // check() the state must read the same through the PIButton base as through the check
         // button itself.
         EXPECT_FALSE(check.isChecked());
         check.check();
         EXPECT_TRUE(check.isChecked());
         EXPECT_TRUE(static_cast<PIButton&>(check).isChecked());
       }},
      {"PIButton::setIcon", [&](Buttons&) { button.setIcon(&c.icon); return on(button); }, {158},
       catchAll({Ptr::Handle, Ptr::Icon}, {7}),
       [&](Buttons&) { EXPECT_EQ(widget(button.hostObject).icon, c.icon.hostObject); }},
      {"PIButton::setIcon with no icon", [&](Buttons&) { button.setIcon(nullptr); return on(button); }, {158},
       catchAll({Ptr::Handle, Ptr::Null}, {7}), [&](Buttons&) { EXPECT_EQ(widget(button.hostObject).icon, nullptr); }},
      {"PIMenuItem::setIcon", [&](Buttons&) { item.setIcon(&c.icon); return on(item); }, {158},
       catchAll({Ptr::Handle, Ptr::Icon}, {0}),
       [&](Buttons&) { EXPECT_EQ(widget(item.hostObject).icon, c.icon.hostObject); }},
      {"appendOption", [&](Buttons&) { units.appendOption("Metres"); return on(units); }, {139},
       fixed(RecordKind::PointerIntAndString, {-1}, {"Metres"}),
       [&](Buttons&) {
         // The action has already appended "Metres" as option 0, so these two become 1 and 2. The
         // rows below count on the three options left here.
         EXPECT_EQ(units.appendOption("Feet"), 1);
         EXPECT_EQ(units.appendOption("Miles"), 2);
         EXPECT_EQ(units.getValueInt(), 0) << "the first option is the current one";
         EXPECT_EQ(units.getValueText(), "Metres");
       }},
      {"getNumOptions", [&](Buttons&) { units.getNumOptions(); return on(units); }, {159},
       catchAll({Ptr::Handle}, {0, 0}), [&](Buttons&) { EXPECT_EQ(units.getNumOptions(), 3); }},
      {"getOptionText", [&](Buttons&) { units.getOptionText(1); return on(units); }, {159},
       catchAll({Ptr::Handle}, {1, 1}, {""}), [&](Buttons&) { EXPECT_EQ(units.getOptionText(1), "Feet"); }},
      {"setOptionText", [&](Buttons&) { units.setOptionText(2, "Yards"); return on(units); }, {159},
       catchAll({Ptr::Handle}, {2, 2, 1}, {"Yards"}),
       [&](Buttons&) {
         // The last int of the request, 1, is the answer that stands if the host does not change
         // it: 0 means the text was replaced, 1 that it was not. Option 2 ends up as "Nautical
         // miles", which the next row reads.
         EXPECT_EQ(units.getOptionText(2), "Yards");
         EXPECT_EQ(units.setOptionText(2, "Nautical miles"), 0);
         EXPECT_EQ(units.setOptionText(7, "None"), 1) << "no option 7";
       }},
      {"removeOption", [&](Buttons&) { units.removeOption(0); return on(units); }, {159},
       catchAll({Ptr::Handle}, {3, 0, 1}),
       [&](Buttons&) {
         // Removing option 0 moves the others down: Metres, Feet, Nautical miles becomes Feet,
         // Nautical miles. That is why value 1 now reads "Nautical miles".
         EXPECT_EQ(units.getNumOptions(), 2);
         EXPECT_EQ(units.getOptionText(0), "Feet");
         EXPECT_EQ(units.removeOption(5), 1) << "no option 5";
         units.setValue(1);
         EXPECT_EQ(units.getValueText(), "Nautical miles");
         // The explicit std::string makes this a choice by text rather than by number.
         units.setValue(std::string("Feet"));
         EXPECT_EQ(units.getValueInt(), 0) << "a text value chooses the option with that text";
       }},
  };
  guitest::runWireCases(journal(), c, cases);
}

// Goes the other way round from the tables: the driver acts as the user, and the handler and the
// getters must both learn of it.
TEST_F(ButtonsTest, AChoiceAndAToggleRunTheHandlerWithTheirSenderAndAreReadBack)
{
  Buttons c(widgets());
  c.dialog.show();
  // Both widgets share one functor, so the sender is what tells their calls apart.
  PICheckButton check(&c.dialog, "Verbose", c.functor, 0, 0, 0, 2, 2, 2, 2);
  PIOptionMenu units(&c.dialog, c.functor, 0, 0, 0, 2, 2, 2, 2);
  for (const char* option : {"Metres", "Feet", "Miles"})
    units.appendOption(option);

  ASSERT_TRUE(driver().toggle(check.hostObject)) << driver().lastError();
  ASSERT_TRUE(driver().choose(units.hostObject, 2)) << driver().lastError();
  // The options are numbered 0 to 2. The refused choice must not reach the handler either, which
  // the count of two calls below confirms.
  EXPECT_FALSE(driver().choose(units.hostObject, 3)) << "there is no option 3";

  ASSERT_EQ(c.handlers.calls.size(), 2u);
  EXPECT_EQ(c.handlers.calls[0].sender, &check);
  EXPECT_EQ(c.handlers.calls[1].sender, &units);
  // The chosen index travels in the data pointer itself, not behind it, so it is converted back to
  // a number and never dereferenced.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(c.handlers.calls[1].data), 2);
  EXPECT_TRUE(check.isChecked());
  EXPECT_EQ(units.getValueInt(), 2);
  EXPECT_EQ(units.getValueText(), "Miles");
}

// An accessor hands out the widget's handle when the host grants direct access, and null
// otherwise. Which accessor runs depends on the static type of the call, hence the casts to
// PIButton.
TEST_F(ButtonsTest, TheFoxAccessorsOfTheButtonKinds)
{
  // The served handler keeps a reference to this variable and reads it at each question, so
  // assigning to it later changes the answer without serving again.
  int direct = 1;
  serveDirectAccess(direct);
  Buttons c(widgets());
  PIButton button(&c.dialog, "B", nullptr, 0, 0, 0, 2, 2, 2, 2);
  PICheckButton check(&c.dialog, "C", nullptr, 0, 0, 0, 2, 2, 2, 2);
  PIRadioButton radio(&c.dialog, "R", nullptr, 0, 0, 0, 2, 2, 2, 2);
  PIMenuItem item(&c.menu, "I", nullptr);
  PIMenuSeparator separator(&c.menu);

  EXPECT_EQ(static_cast<void*>(button.getFoxButton()), button.hostObject);
  // The check button and menu item hide it with one that answers null; called as a
  // PIButton, the same objects answer their handles.
  EXPECT_EQ(check.getFoxButton(), nullptr);
  // The same object as in the line before, and a different answer: the function is chosen by the
  // type of the expression, not by that of the object.
  EXPECT_EQ(static_cast<void*>(static_cast<PIButton&>(check).getFoxButton()), check.hostObject);
  EXPECT_EQ(item.getFoxButton(), nullptr);
  EXPECT_EQ(static_cast<void*>(static_cast<PIButton&>(item).getFoxButton()), item.hostObject);
  EXPECT_EQ(radio.getFoxButton(), nullptr);
  EXPECT_EQ(static_cast<void*>(radio.getFoxRadioButton()), radio.hostObject);
  EXPECT_EQ(static_cast<void*>(check.getFoxCheckButton()), check.hostObject);
  EXPECT_EQ(static_cast<void*>(item.getFoxMenuItem()), item.hostObject);
  EXPECT_EQ(static_cast<void*>(c.menu.getFoxMenuCascade()), c.menu.hostObject);
  EXPECT_EQ(static_cast<void*>(separator.getFoxMenuSeparator()), separator.hostObject);

  // Even those that answer null ask first.
  journal().clear();
  // The journal was cleared just before, so the one request with id 15 found next can come from
  // this call alone.
  check.getFoxButton();
  EXPECT_EQ(journal().withId(15).size(), 1u);

  // From here on the host refuses, and accessors that gave out a handle above must now answer
  // null.
  direct = 0;
  EXPECT_EQ(button.getFoxButton(), nullptr);
  EXPECT_EQ(check.getFoxCheckButton(), nullptr);
  EXPECT_EQ(c.menu.getFoxMenuCascade(), nullptr);
}

// Unbinding comes before the first constructor, so the creation requests go unanswered and each
// handle stays null. The getters then return the values their requests were sent out with.
TEST_F(ButtonsTest, WithoutAHostTheButtonsStayUnboundAndAnswerTheirPresets)
{
  unbindCapturing();
  PIDialogBox dialog("Unbound", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIButton button(&dialog, "B", nullptr, 0, 0, 0, 2, 2, 2, 2);
  PICheckButton check(&dialog, "C", nullptr, 0, 0, 0, 2, 2, 2, 2);
  PIOptionMenu units(&dialog, nullptr, 0, 0, 0, 2, 2, 2, 2);
  PIMenuItem item(nullptr, "I", nullptr);
  EXPECT_EQ(button.hostObject, nullptr);
  EXPECT_EQ(item.hostObject, nullptr);
  // Not set: the unanswered -1 is not a check state.
  EXPECT_FALSE(button.isChecked());
  EXPECT_FALSE(check.isChecked());
  // The same presets that the operations table lists in its records: -1 for an appended option, 0
  // for the count, an empty text, and 1 for a change that did not happen.
  EXPECT_EQ(units.appendOption("Metres"), -1);
  EXPECT_EQ(units.getNumOptions(), 0);
  EXPECT_EQ(units.getOptionText(0), "");
  EXPECT_EQ(units.setOptionText(0, "Feet"), 1);
  EXPECT_EQ(units.removeOption(0), 1);
  // Checks the captured message and binds the host again while the proxies are still in scope, so
  // their destructors run with the framework bound.
  bindAgain();
}

TEST_F(ButtonsTest, TheConstructorsWithoutAWidgetAskForNothing)
{
  // Drops what the fixture may have sent so far, so that an empty list of gui ids speaks for these
  // constructors alone.
  journal().clear();
  // Even without a widget the layout values are kept in the proxy. The first argument, 0x20, is
  // found again as the last of the nine values compared below.
  PIButton button(0x20, 0, 0, 1, 1, 1, 1);
  PIOptionMenu units(0x10, 0, 0, 1, 1, 1, 1);
  PIToolbarButton toolbar;
  PIRadioButton radio;
  PICheckButton check;
  PIMenuItem item;
  PIMenu menu;
  PIMenuSeparator separator;
  EXPECT_TRUE(guitest::guiIds(journal()).empty());
  EXPECT_EQ(std::vector<int>(button.layoutBlock(), button.layoutBlock() + 9),
            (std::vector<int>{0, 0, 1, 1, 1, 1, 2, 2, 0x20}));
  // The button and the option menu were given values of their own, so they are left out of this
  // comparison with the default block.
  for (PIWindow* w : std::initializer_list<PIWindow*>{&toolbar, &radio, &check, &item, &menu, &separator})
  {
    EXPECT_EQ(w->hostObject, nullptr);
    EXPECT_EQ(std::vector<int>(w->layoutBlock(), w->layoutBlock() + 9), guitest::defaultBlock());
  }
}
}
