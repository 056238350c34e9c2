// Widgets refused for want of a parent, and the stand-in's keeping of the widget
// kinds: what follows a removal, malformed requests, unknown handles.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITabWidget.h"
#include "framework/gui/PITextField.h"
#include "framework/gui/tests/GuiCases.h"
#include "framework/gui/tests/GuiTestWidgets.h"

namespace
{
using korvStandin::RecordKind;
using korvStandin::WidgetKind;
using namespace PIGUI;

class StandinKindsTest : public guitest::GuiFixture
{
};

// The refusal happens in the plug-in's own classes: the journal stays free of GUI requests, the
// host records no refusal, and the one trace is the message on stderr that names the class.
TEST_F(StandinKindsTest, AWidgetWithoutAParentCanvasIsRefusedBeforeAnyRequest)
{
  struct Row
  {
    const char* what;
    // Creation is deferred to a call so that the loop can first empty the journal and start
    // capturing stderr. The lambdas return different classes, which convert to PIWindow*.
    std::function<PIWindow*()> make;
  };
  const Row rows[] = {
      {"PIVerticalFrame", [] { return new PIVerticalFrame(nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2); }},
      {"PIHorizontalFrame", [] { return new PIHorizontalFrame(nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2); }},
      {"PIVerticalMatrix", [] { return new PIVerticalMatrix(nullptr, 2, 0, 0, 0, 2, 2, 2, 2, 2, 2); }},
      {"PIHorizontalMatrix", [] { return new PIHorizontalMatrix(nullptr, 2, 0, 0, 0, 2, 2, 2, 2, 2, 2); }},
      {"PIGroupBox", [] { return new PIGroupBox(nullptr, "G", 0, 0, 0, 2, 2, 2, 2, 2, 2); }},
      {"PISwitcher", [] { return new PISwitcher(nullptr, 0, 0, 0, 2, 2, 2, 2); }},
      {"PITabWidget", [] { return new PITabWidget(nullptr, 0, 0, 0, 2, 2, 2, 2); }},
      {"PIButton", [] { return new PIButton(nullptr, "B", nullptr, 0, 0, 0, 2, 2, 2, 2); }},
      {"PIRadioButton", [] { return new PIRadioButton(nullptr, "R", nullptr, 0, 0, 0, 2, 2, 2, 2); }},
      {"PICheckButton", [] { return new PICheckButton(nullptr, "C", nullptr, 0, 0, 0, 2, 2, 2, 2); }},
      {"PIOptionMenu", [] { return new PIOptionMenu(nullptr, nullptr, 0, 0, 0, 2, 2, 2, 2); }},
      {"PIList", [] { return new PIList(nullptr, "L", 80, 0, 0, 0); }},
      {"PILabel", [] { return new PILabel(nullptr, "L", 0, 0, 0, 2, 2, 2, 2); }},
      {"PITextField", [] { return new PITextField(nullptr, 10, nullptr, 0, 0, 0, 2, 2, 2, 2); }},
      {"PISpinner", [] { return new PISpinner(nullptr, 4, 0, 9, nullptr, 0, 0, 0, 2, 2, 2, 2); }},
      {"PIColorWell", [] { return new PIColorWell(nullptr, 0, nullptr, 0, 0, 0, 2, 2, 2, 2); }},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    journal().clear();
    korvStandin::StderrCapture err;
    std::unique_ptr<PIWindow> w(row.make());
    // Taken before the later calls on the proxy, so that the text holds what the construction
    // wrote.
    const std::string said = err.text();
    EXPECT_EQ(w->hostObject, nullptr);
    EXPECT_TRUE(guitest::guiIds(journal()).empty()) << "not even the proxy or the range";
    EXPECT_NE(said.find(std::string("PIGUI::") + row.what + ": refused to create a widget without a parent canvas"),
              std::string::npos)
        << said;
    // The refused proxy is usable: its guarded requests do nothing.
    w->show();
    w->setValue(3);
  }
  EXPECT_TRUE(gui().refusals().empty()) << "nothing reached the host";
}

// Each row is a request with one thing wrong: a missing text, value or result slot, a widget of
// the wrong kind, or an unknown sub-operation. They are sent as bare records because the proxies
// would fill in the missing parts.
TEST_F(StandinKindsTest, MalformedRequestsChangeNothingAndAnswerNothing)
{
  PIDialogBox dialog("Malformed", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIList list(&dialog, "Name", 80, 0, 0, 0);
  PIOptionMenu menu(&dialog, nullptr, 0, 0, 0, 2, 2, 2, 2);
  PITabWidget tabs(&dialog, 0, 0, 0, 2, 2, 2, 2);
  PIProgressDialog progress(&dialog, "P", "", false, 0);
  // Counted once the dialog and its widgets exist. Several rows below ask for a new tab widget,
  // tab or progress dialog, and accepting one of them would raise the count.
  const std::size_t widgetsBefore = widgets().widgetCount();
  struct Row
  {
    const char* name;
    int id;
    std::vector<int> ints;
    std::vector<std::string> strings;
    std::vector<void*> pointers;
  };
  // The ints serve both as arguments and as result slots. In the first row, -1 is the slot for the
  // new row's index, and it must still be -1 after the call.
  const Row rows[] = {
      {"append a row without its text", PI_GUI_LIST_APPEND_ITEM, {-1}, {}, {list.hostObject, nullptr}},
      {"append a row without a result slot", PI_GUI_LIST_APPEND_ITEM, {}, {"x"}, {list.hostObject, nullptr}},
      {"a selection mode without its value", PI_GUI_LIST_SELECTION_MODE, {0}, {}, {list.hostObject}},
      {"an option-menu count without its slot", PI_GUI_OPTION_MENU, {0}, {}, {menu.hostObject}},
      {"an option text without its index", PI_GUI_OPTION_MENU, {2}, {"x"}, {menu.hostObject}},
      {"a tab widget without its layout", PI_GUI_TAB_WIDGET, {0}, {}, {nullptr, dialog.hostObject}},
      {"a tab without its title", PI_GUI_TAB_WIDGET, {7}, {}, {tabs.hostObject, nullptr, nullptr}},
      {"a progress dialog without its texts", PI_GUI_PROGRESS_DIALOG, {0, 0, 0}, {}, {nullptr, nullptr}},
      {"a progress value without its value", PI_GUI_PROGRESS_DIALOG, {8}, {}, {progress.hostObject}},
      {"a list request on an option menu", PI_GUI_LIST_APPEND_ITEM, {-1}, {"x"}, {menu.hostObject, nullptr}},
      {"an option-menu request on a list", PI_GUI_OPTION_MENU, {0, 0}, {}, {list.hostObject}},
      {"an unknown sub-operation", PI_GUI_TAB_WIDGET, {42, 0}, {}, {tabs.hostObject}},
      {"docking of a widget that is no dialog", PI_GUI_DIALOG_DOCKING, {2, 1}, {}, {list.hostObject}},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.name);
    // The record is filled by hand, in the same way the service receives it, so nothing on the
    // plug-in's side corrects it before it is sent.
    PICatchAllCall call(row.id);
    call.record.ints = row.ints;
    call.record.strings = row.strings;
    call.record.pointers = row.pointers;
    call.send();
    EXPECT_EQ(call.result(), nullptr);
    // Comparing the whole record with the row shows that no slot was written, not even in part.
    EXPECT_EQ(call.record.ints, row.ints);
    EXPECT_EQ(call.record.strings, row.strings);
    EXPECT_EQ(call.record.pointers, row.pointers);
  }
  EXPECT_EQ(widgets().widgetCount(), widgetsBefore);
  EXPECT_EQ(list.getNumItems(), 0);
  EXPECT_EQ(menu.getNumOptions(), 0);
  // The mode a list starts with. The row that lacks its value must not have replaced it with
  // something else.
  EXPECT_EQ(widget(list.hostObject).selectionMode, korvStandin::kExtendedSelection);
  EXPECT_EQ(progress.value(), 0);
  EXPECT_FALSE(dialog.isDockable());
}

// The proxies keep their handles after the host's widgets are gone. Their questions must then end
// in a fixed answer, and the host counts each request on a handle it no longer knows.
TEST_F(StandinKindsTest, RequestsOnADestroyedWidgetAnswerAsNoHostWould)
{
  PIDialogBox dialog("Gone", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIList* list = new PIList(&dialog, "Name", 80, 0, 0, 0);
  PIOptionMenu* menu = new PIOptionMenu(&dialog, nullptr, 0, 0, 0, 2, 2, 2, 2);
  list->appendItem("a", nullptr);
  menu->appendOption("a");
  void* lh = list->hostObject;
  void* mh = menu->hostObject;
  // This destroys the widgets on the host's side alone. The proxies are not told and go on using
  // the old handles.
  handle(142, lh);
  handle(142, mh);
  const std::size_t unknownBefore = widgets().unknownHandleRequests();
  // The fallback answers differ by getter: a dead list reports -1 rows, while a dead option menu
  // reports 0 options.
  EXPECT_EQ(list->getNumItems(), -1);
  EXPECT_EQ(list->getSelectedItem(0), -1);
  EXPECT_EQ(list->appendItem("b", nullptr), -1);
  EXPECT_EQ(menu->getNumOptions(), 0);
  EXPECT_EQ(menu->appendOption("b"), -1);
  // The five calls above make at least five such requests. The test asks for no exact number, so a
  // call may send more than one.
  EXPECT_GE(widgets().unknownHandleRequests(), unknownBefore + 5);
  // Deleting a proxy whose widget is already gone must work too. It comes after the count has been
  // checked, so it cannot add to it.
  delete list;
  delete menu;
}

// With A, B, C, D and index 2 current, the steps are: without A, C moves to index 1; without C, D
// takes index 1; without D, the current index falls back to 0, which is B; without B, the menu is
// empty and the index is -1.
TEST_F(StandinKindsTest, TheCurrentOptionStaysWithItsOptionAcrossRemovals)
{
  PIDialogBox dialog("Options", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIOptionMenu menu(&dialog, nullptr, 0, 0, 0, 2, 2, 2, 2);
  EXPECT_EQ(menu.getValueInt(), -1) << "no option, none current";
  for (const char* option : {"A", "B", "C", "D"})
    menu.appendOption(option);
  menu.setValue(2);
  menu.removeOption(0);
  EXPECT_EQ(menu.getValueText(), "C") << "an option before it went";
  menu.removeOption(1);
  EXPECT_EQ(menu.getValueText(), "D") << "it went: the one after it";
  menu.removeOption(1);
  EXPECT_EQ(menu.getValueText(), "B") << "the last went: the new last";
  menu.removeOption(0);
  EXPECT_EQ(menu.getValueInt(), -1);
  EXPECT_EQ(menu.getValueText(), "");
  // Choosing an index that does not exist is ignored and leaves the menu without a current option.
  menu.setValue(0);
  EXPECT_EQ(menu.getValueInt(), -1) << "no option 0 to choose";
}

// The switcher's children are its pages, numbered in the order they were made, and page 0 is shown
// first. The dialog is shown at the start because a widget in a hidden dialog could not be reached
// on any page.
TEST_F(StandinKindsTest, ASwitcherShowsOnePageAndAUserReachesOnlyThatOne)
{
  PIDialogBox dialog("Pages", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  dialog.show();
  PISwitcher switcher(&dialog, 0, 0, 0, 0, 0, 0, 0);
  // On the heap, unlike the second page, so that it can be deleted in the middle of the test. The
  // button proxy inside it then outlives its widget.
  PIVerticalFrame* first = new PIVerticalFrame(&switcher, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIVerticalFrame second(&switcher, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIButton a(first, "On the first", nullptr, 0, 0, 0, 2, 2, 2, 2);
  PIButton b(&second, "On the second", nullptr, 0, 0, 0, 2, 2, 2, 2);
  EXPECT_TRUE(driver().reachable(a.hostObject));
  EXPECT_FALSE(driver().reachable(b.hostObject));
  EXPECT_EQ(switcher.setCurrent(1), 1);
  EXPECT_FALSE(driver().reachable(a.hostObject));
  EXPECT_TRUE(driver().reachable(b.hostObject));
  EXPECT_EQ(switcher.getValueInt(), 1);
  // The current index drops from 1 to 0 because the pages after the deleted one move down. Keeping
  // the index at 1 would point past the one page that is left.
  delete first;  // the page before the current one goes
  EXPECT_EQ(widget(switcher.hostObject).current, 0) << "the same page stays current";
  EXPECT_TRUE(driver().reachable(b.hostObject));
}

// A handle that is not null gets past the plug-in's own check for a missing parent, so here it is
// the host that refuses, on stderr and in its list of refusals.
TEST_F(StandinKindsTest, AProgressDialogForAWindowThatIsGoneIsRefused)
{
  PIDialogBox gone;
  gone.hostObject = reinterpret_cast<void*>(0xdead0);  // never a live handle
  korvStandin::StderrCapture err;
  PIProgressDialog progress(&gone, "Orphan", "", false, 0);
  // The made-up handle is taken out before gone is destroyed, or its destructor would work with a
  // handle that the host never gave out.
  gone.hostObject = nullptr;
  EXPECT_NE(err.text().find("korvid-standin: service 162 refused"), std::string::npos);
  EXPECT_EQ(progress.hostObject, nullptr);
  ASSERT_EQ(gui().refusals().size(), 1u);
}

// An owner is not a parent: deleting it does not take the progress dialog along, as it would a
// child widget. The link to the owner is cleared, so no dead handle stays behind.
TEST_F(StandinKindsTest, AnOwnerThatGoesLeavesItsProgressDialog)
{
  PIDialogBox* owner = new PIDialogBox("Owner", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIProgressDialog progress(owner, "Working", "", true, 3);
  delete owner;
  // Stops the test if the dialog went with its owner, since the next line looks up the widget and
  // reads from it.
  ASSERT_NE(widgets().find(progress.hostObject), nullptr);
  EXPECT_EQ(widget(progress.hostObject).owner, nullptr);
}
}
