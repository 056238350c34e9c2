// Containers: frames, matrices, group boxes, switchers and tab widgets with their
// page factory; the requests they send, what the stand-in keeps, and the presets.

#include <memory>
#include <string>
#include <vector>

#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIIcon.h"
#include "framework/gui/PITabWidget.h"
#include "framework/gui/tests/GuiCases.h"
#include "framework/gui/tests/GuiTestWidgets.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace containersTestFile
{

namespace
{
using guitest::Ptr;
using guitest::Refs;
using guitest::Sent;
using korvStandin::RecordKind;
using korvStandin::WidgetKind;
using namespace PIGUI;

class ContainersTest : public guitest::GuiFixture
{
};

// A dialog to build in, and the proxies the rows make.
struct Containers
{
  // The journal is kept beside the model because the tab widget row has to look at a raw pointer
  // that was sent, which the symbolic record cannot express.
  explicit Containers(korvStandin::WidgetModel& m, korvStandin::RequestJournal& j) : model(m), journal(j) {}

  template <class T>
  Refs make(T* object)
  {
    // Ownership passes to made at once, and the newest proxy is always its last element, which
    // expectMade relies on.
    made.emplace_back(object);
    return refsOf(object);
  }
  Refs refsOf(PIObject* object) { return guitest::refsIn(object, &dialog); }
  const korvStandin::Widget& widget(void* h) { return guitest::widgetOf(model, h); }
  // The options are the nine layout values in the order sent, with the option bits last. The
  // number is the count given to a matrix, and stays 0 for the other kinds.
  void expectMade(WidgetKind kind, const std::vector<int>& options, const std::string& text = "", int number = 0)
  {
    ASSERT_NE(made.back()->hostObject, nullptr);
    const korvStandin::Widget& w = widget(made.back()->hostObject);
    EXPECT_EQ(w.kind, kind);
    EXPECT_EQ(w.parent, dialog.hostObject);
    // Copied into a vector so that the kept values can be compared, and printed on failure, as one
    // list.
    EXPECT_EQ(std::vector<int>(w.options.begin(), w.options.end()), options);
    EXPECT_EQ(w.text, text);
    EXPECT_EQ(w.number, number);
    // Containers send their creation request without the 100 that follows it for buttons, so the
    // host never learns of a proxy.
    EXPECT_EQ(w.proxy, nullptr) << "containers hand the host no proxy";
  }

  korvStandin::WidgetModel& model;
  korvStandin::RequestJournal& journal;
  PIDialogBox dialog{"Containers", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2};
  // Declared after the dialog, so the containers are destroyed before the dialog they were built
  // in.
  std::vector<std::unique_ptr<PIObject>> made;
  // These pointers own nothing: the tab widget and the switcher belong to made. They let later
  // rows and checks reach the object by its own type.
  PITabWidget* tabs = nullptr;
  PISwitcher* switcher = nullptr;
  // The page returned by the latest addTab or insertTab row; the second of them replaces the
  // first.
  PIVerticalFrame* page = nullptr;
};

typedef guitest::WireCase<Containers> Case;
using guitest::catchAll;
using guitest::record;

// Most rows use differing numbers so that a swapped pair would show. The vertical frame is given
// 0x400, 10, 20, 1, 2, 3, 4, 5, 6 and must send 10, 20, 1, 2, 3, 4, 5, 6, 0x400. A matrix sends
// its count apart from the layout, in the int of its record, and a null group box title goes out
// as an empty text.
const std::vector<Case>& constructorCases()
{
  static const std::vector<Case> cases = {
      {"PIVerticalFrame", [](Containers& c) { return c.make(new PIVerticalFrame(&c.dialog, 0x400, 10, 20, 1, 2, 3, 4, 5, 6)); },
       {108}, record(RecordKind::PointerAndOpts, {Ptr::Parent}, {}, {}, {10, 20, 1, 2, 3, 4, 5, 6, 0x400}),
       [](Containers& c) { c.expectMade(WidgetKind::VerticalFrame, {10, 20, 1, 2, 3, 4, 5, 6, 0x400}); }},
      {"PIHorizontalFrame",
       [](Containers& c) { return c.make(new PIHorizontalFrame(&c.dialog, 0x800, 0, 0, 0, 0, 0, 0, 4, 4)); }, {109},
       record(RecordKind::PointerAndOpts, {Ptr::Parent}, {}, {}, {0, 0, 0, 0, 0, 0, 4, 4, 0x800}),
       [](Containers& c) { c.expectMade(WidgetKind::HorizontalFrame, {0, 0, 0, 0, 0, 0, 4, 4, 0x800}); }},
      {"PIGroupBox with a null title",
       [](Containers& c) { return c.make(new PIGroupBox(&c.dialog, nullptr, 0x4401, 0, 0, 2, 2, 2, 2, 2, 2)); }, {110},
       record(RecordKind::PointerAndString, {Ptr::Parent}, {}, {""}, {0, 0, 2, 2, 2, 2, 2, 2, 0x4401}),
       [](Containers& c) { c.expectMade(WidgetKind::GroupBox, {0, 0, 2, 2, 2, 2, 2, 2, 0x4401}); }},
      {"PIGroupBox with a title",
       [](Containers& c) { return c.make(new PIGroupBox(&c.dialog, "Position", 0x4000, 0, 0, 4, 4, 4, 4, 2, 2)); }, {110},
       record(RecordKind::PointerAndString, {Ptr::Parent}, {}, {"Position"}, {0, 0, 4, 4, 4, 4, 2, 2, 0x4000}),
       [](Containers& c) { c.expectMade(WidgetKind::GroupBox, {0, 0, 4, 4, 4, 4, 2, 2, 0x4000}, "Position"); }},
      {"PIVerticalMatrix",
       [](Containers& c) { return c.make(new PIVerticalMatrix(&c.dialog, 3, 0x1, 0, 0, 1, 1, 1, 1, 3, 3)); }, {111},
       record(RecordKind::PointerAndInt, {Ptr::Parent}, {3}, {}, {0, 0, 1, 1, 1, 1, 3, 3, 0x1}),
       [](Containers& c) { c.expectMade(WidgetKind::VerticalMatrix, {0, 0, 1, 1, 1, 1, 3, 3, 0x1}, "", 3); }},
      {"PIHorizontalMatrix",
       [](Containers& c) { return c.make(new PIHorizontalMatrix(&c.dialog, 2, 0xc03, 0, 0, 0, 0, 0, 0, 2, 2)); },
       {112}, record(RecordKind::PointerAndInt, {Ptr::Parent}, {2}, {}, {0, 0, 0, 0, 0, 0, 2, 2, 0xc03}),
       [](Containers& c) { c.expectMade(WidgetKind::HorizontalMatrix, {0, 0, 0, 0, 0, 0, 2, 2, 0xc03}, "", 2); }},
      {"PISwitcher",
       [](Containers& c) {
         // A switcher takes no spacing arguments, yet its layout has the two values all the same:
         // they appear as 2, 2 before the options.
         c.switcher = new PISwitcher(&c.dialog, 0x401, 0, 0, 0, 0, 0, 0);
         return c.make(c.switcher);
       },
       {113}, record(RecordKind::PointerAndOpts, {Ptr::Parent}, {}, {}, {0, 0, 0, 0, 0, 0, 2, 2, 0x401}),
       [](Containers& c) { c.expectMade(WidgetKind::Switcher, {0, 0, 0, 0, 0, 0, 2, 2, 0x401}); }},
      {"PITabWidget",
       [](Containers& c) {
         // Kept by its own type because the check compares the third pointer sent with the address
         // of this object's layout block. The record can say no more than Ptr::Any there.
         c.tabs = new PITabWidget(&c.dialog, 0xc00, 100, 50, 1, 2, 3, 4);
         return c.make(c.tabs);
       },
       {165}, catchAll({Ptr::Null, Ptr::Parent, Ptr::Any}, {0}),
       [](Containers& c) {
         // The layout travels as the address of the proxy's own block, not a copy.
         EXPECT_EQ(guitest::firstGui(c.journal)->sent.pointers.at(2), static_cast<const void*>(c.tabs->layoutBlock()));
         // The host reads the nine values through that address, so the widget it keeps must show
         // them as any other container's would.
         c.expectMade(WidgetKind::TabWidget, {100, 50, 1, 2, 3, 4, 2, 2, 0xc00});
       }},
  };
  return cases;
}

TEST_F(ContainersTest, EachConstructorAsksForItsWidgetWithItsLayout)
{
  Containers c(widgets(), journal());
  guitest::runWireCases(journal(), c, constructorCases());
}

// Operations on a switcher with two pages and a tab widget with two tabs, in order.
const std::vector<Case>& operationCases()
{
  // Captures nothing and is copied into each row. The rows are static and outlive this function,
  // so capturing it by reference would leave them with a dangling one.
  auto tabRefs = [](Containers& c) { return c.refsOf(c.tabs); };
  // In the tab requests the first int selects the operation; a tab index or a preset answer may
  // follow, such as 0 for the count and -1 for the current tab. The rows start from the tabs First
  // and Second with First current, and each leaves its result to the next.
  static const std::vector<Case> cases = {
      {"numTabs", [tabRefs](Containers& c) { c.tabs->numTabs(); return tabRefs(c); }, {165},
       catchAll({Ptr::Handle}, {1, 0}), [](Containers& c) { EXPECT_EQ(c.tabs->numTabs(), 2); }},
      {"current", [tabRefs](Containers& c) { c.tabs->current(); return tabRefs(c); }, {165},
       catchAll({Ptr::Handle}, {2, -1}), [](Containers& c) { EXPECT_EQ(c.tabs->current(), 0); }},
      {"setCurrent", [tabRefs](Containers& c) { c.tabs->setCurrent(1); return tabRefs(c); }, {165},
       catchAll({Ptr::Handle}, {3, 1}), [](Containers& c) { EXPECT_EQ(c.tabs->current(), 1); }},
      {"setTabIcon with no icon", [tabRefs](Containers& c) { c.tabs->setTabIcon(0, nullptr); return tabRefs(c); },
       {165}, catchAll({Ptr::Handle, Ptr::Null}, {4, 0}), nullptr},
      {"tabText", [tabRefs](Containers& c) { c.tabs->tabText(1); return tabRefs(c); }, {165},
       catchAll({Ptr::Handle}, {5, 1}, {""}), [](Containers& c) { EXPECT_EQ(c.tabs->tabText(1), "Second"); }},
      {"setTabText", [tabRefs](Containers& c) { c.tabs->setTabText(1, "Renamed"); return tabRefs(c); }, {165},
       catchAll({Ptr::Handle}, {6, 1}, {"Renamed"}), [](Containers& c) { EXPECT_EQ(c.tabs->tabText(1), "Renamed"); }},
      {"addTab",
       [tabRefs](Containers& c) {
         // The request carries the tab widget, a null that the host replaces with the new page,
         // and the page factory. The factory is what lets the host's answer arrive as a proxy.
         c.page = c.tabs->addTab("Third");
         return tabRefs(c);
       },
       {165}, catchAll({Ptr::Handle, Ptr::Null, Ptr::Any}, {7}, {"Third"}),
       [](Containers& c) {
         ASSERT_NE(c.page, nullptr);
         EXPECT_EQ(c.tabs->numTabs(), 3);
         EXPECT_EQ(c.tabs->tabText(2), "Third");
         const korvStandin::Widget& page = c.widget(c.page->hostObject);
         EXPECT_EQ(page.kind, WidgetKind::TabPage);
         EXPECT_EQ(page.parent, c.tabs->hostObject);
         // The cast to PIObject compares the same base address that the host was given. Unlike the
         // containers built directly, a page does have a proxy at the host.
         EXPECT_EQ(page.proxy, static_cast<PIObject*>(c.page)) << "the page's proxy is its sender";
         EXPECT_TRUE(c.page->ownsHostObject);
         EXPECT_NE(dynamic_cast<PIVertFrameWrapper*>(c.page), nullptr);
       }},
      {"insertTab",
       [tabRefs](Containers& c) {
         // The tabs were First, Renamed, Third with index 1 current. Inserting at 0 gives Zero,
         // First, Renamed, Third, and the current index moves to 2 so that it still means Renamed.
         c.page = c.tabs->insertTab(0, "Zero");
         return tabRefs(c);
       },
       {165}, catchAll({Ptr::Handle, Ptr::Null, Ptr::Any}, {8, 0}, {"Zero"}),
       [](Containers& c) {
         ASSERT_NE(c.page, nullptr);
         EXPECT_EQ(c.tabs->tabText(0), "Zero");
         EXPECT_EQ(c.tabs->tabText(1), "First");
         EXPECT_EQ(c.tabs->current(), 2) << "the current tab stays the same tab";
       }},
      {"removeTab", [tabRefs](Containers& c) { c.tabs->removeTab(0); return tabRefs(c); }, {165},
       catchAll({Ptr::Handle}, {9, 0}),
       [](Containers& c) {
         // Taking Zero away again leaves three tabs and brings the current index back from 2 to 1,
         // which is still Renamed.
         EXPECT_EQ(c.tabs->numTabs(), 3);
         EXPECT_EQ(c.tabs->tabText(0), "First");
         EXPECT_EQ(c.tabs->current(), 1);
       }},
      {"PISwitcher::setCurrent",
       [](Containers& c) {
         // The int goes out as -1, and -1 is also what setCurrent answers for a page that does not
         // exist.
         c.switcher->setCurrent(1);
         return c.refsOf(c.switcher);
       },
       {141}, record(RecordKind::PointerPointerAndInt, {Ptr::Handle, Ptr::Any}, {-1}, {}, {}),
       [](Containers& c) {
         EXPECT_EQ(c.widget(c.switcher->hostObject).current, 1);
         EXPECT_EQ(c.switcher->setCurrent(0), 0) << "the host answers the page now shown";
         // A refused page must leave the shown one alone: the switcher is still on page 0
         // afterwards.
         EXPECT_EQ(c.switcher->setCurrent(5), -1) << "no page 5";
         EXPECT_EQ(c.widget(c.switcher->hostObject).current, 0);
       }},
  };
  return cases;
}

// Sets up what the operation rows take for granted: two tabs and a switcher with two pages. With
// other tabs or another order, the indices expected in the rows would no longer hold.
TEST_F(ContainersTest, SwitcherAndTabWidgetRequestsAndWhatTheHostKeeps)
{
  Containers c(widgets(), journal());
  c.tabs = new PITabWidget(&c.dialog, 0, 0, 0, 2, 2, 2, 2);
  // The refs returned are of no use here; the call is made to hand the object over to made.
  c.make(c.tabs);
  ASSERT_NE(c.tabs->addTab("First"), nullptr);
  ASSERT_NE(c.tabs->addTab("Second"), nullptr);
  c.switcher = new PISwitcher(&c.dialog, 0, 0, 0, 0, 0, 0, 0);
  c.make(c.switcher);
  // The switcher numbers its children in the order they are made, so these are pages 0 and 1.
  // Being declared after the Containers object, they are destroyed before their switcher.
  PIVerticalFrame pageA(c.switcher, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  PIVerticalFrame pageB(c.switcher, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  guitest::runWireCases(journal(), c, operationCases());
}

TEST_F(ContainersTest, APageMadeWithoutOwnershipIsDeletedWithoutADestroyRequest)
{
  PIVertFrameFactoryImpl factory;
  // The factory wraps a handle that already exists and asks the host for no widget, so made-up
  // addresses will do as long as nothing dereferences them.
  PIVerticalFrame* owned = factory.newVerticalFrame(reinterpret_cast<void*>(0x5000), true);
  PIVerticalFrame* borrowed = factory.newVerticalFrame(reinterpret_cast<void*>(0x6000), false);
  EXPECT_EQ(owned->hostObject, reinterpret_cast<void*>(0x5000));
  EXPECT_TRUE(owned->ownsHostObject);
  EXPECT_FALSE(borrowed->ownsHostObject);
  // Cleared so that the counts below belong to the deletion alone. The borrowed page must send no
  // 142, the destroy request, while 168 is still sent once.
  journal().clear();
  delete borrowed;
  EXPECT_TRUE(journal().withId(142).empty());
  EXPECT_EQ(journal().withId(168).size(), 1u);
  owned->hostObject = nullptr;  // not a handle the host gave out
  delete owned;
}

TEST_F(ContainersTest, DeletingAPageTakesItsTabAwayAndRemovingATabLeavesItsProxyHarmless)
{
  PIDialogBox dialog("Tabs", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PITabWidget tabs(&dialog, 0, 0, 0, 2, 2, 2, 2);
  // The test holds both pages itself and deletes each of them exactly once.
  PIVerticalFrame* first = tabs.addTab("First");
  PIVerticalFrame* second = tabs.addTab("Second");
  ASSERT_NE(second, nullptr);
  // This proxy owns its widget, so deleting it makes the host drop the tab as well. Second moves
  // down to index 0 and is the current tab.
  delete first;
  EXPECT_EQ(tabs.numTabs(), 1);
  EXPECT_EQ(tabs.tabText(0), "Second");
  EXPECT_EQ(tabs.current(), 0);
  // Works from the other side: the host drops the page while its proxy lives on with a handle that
  // no longer names a widget. With no tabs left, the current index is -1.
  tabs.removeTab(0);
  EXPECT_EQ(tabs.numTabs(), 0);
  EXPECT_EQ(tabs.current(), -1);
  EXPECT_EQ(widgets().find(second->hostObject), nullptr);
  delete second;  // its page is gone already: the destroy request changes nothing
}

TEST_F(ContainersTest, AnAddTabRequestWithoutAFactoryMakesNoPage)
{
  PIDialogBox dialog("Tabs", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PITabWidget tabs(&dialog, 0, 0, 0, 2, 2, 2, 2);
  // Sends the request by hand, since addTab would supply a factory itself. The third pointer,
  // where the factory belongs, is null.
  PICatchAllCall call(PI_GUI_TAB_WIDGET);
  call.ints({PI_TAB_ADD}).pointers({tabs.hostObject, nullptr, nullptr}).strings({"No factory"}).send();
  // The second pointer is where the new page would be answered. It stays null, and the tab count
  // shows that no empty tab was added either.
  EXPECT_EQ(call.pointerAt(1), nullptr);
  EXPECT_EQ(tabs.numTabs(), 0);
}

TEST_F(ContainersTest, TheFoxAccessorsHandOutTheHandleOnlyWithDirectAccess)
{
  int direct = 0;
  serveDirectAccess(direct);
  PIDialogBox dialog("Fox", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIVerticalFrame v(&dialog, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIHorizontalFrame h(&dialog, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIVerticalMatrix vm(&dialog, 2, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIHorizontalMatrix hm(&dialog, 2, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIGroupBox g(&dialog, "G", 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PISwitcher s(&dialog, 0, 0, 0, 2, 2, 2, 2);
  // The same proxies are asked under both settings, so a handle remembered from an earlier answer
  // would be noticed. The order, refused and then allowed, also shows that a refusal is not final.
  for (int allowed : {0, 1})
  {
    direct = allowed;
    // Made anew in each round with that round's setting: the handle itself when access is allowed,
    // otherwise null.
    auto expected = [allowed](void* h) { return allowed ? h : nullptr; };
    EXPECT_EQ(static_cast<void*>(v.getFoxVerticalFrame()), expected(v.hostObject));
    EXPECT_EQ(static_cast<void*>(h.getFoxHorizontalFrame()), expected(h.hostObject));
    EXPECT_EQ(static_cast<void*>(vm.getFoxMatrix()), expected(vm.hostObject));
    EXPECT_EQ(static_cast<void*>(hm.getFoxMatrix()), expected(hm.hostObject));
    EXPECT_EQ(static_cast<void*>(g.getFoxGroupBox()), expected(g.hostObject));
    EXPECT_EQ(static_cast<void*>(s.getFoxSwitcher()), expected(s.hostObject));
  }
}

TEST_F(ContainersTest, DefaultContainersAskForNothingAndShowNothing)
{
  journal().clear();
  PIVerticalFrame v;
  PIHorizontalFrame h;
  PIVerticalMatrix vm;
  PIHorizontalMatrix hm;
  PIGroupBox g;
  PISwitcher s;
  PITabWidget t;
  for (PIWindow* w : std::initializer_list<PIWindow*>{&v, &h, &vm, &hm, &g, &s, &t})
  {
    EXPECT_EQ(w->hostObject, nullptr);
    EXPECT_EQ(std::vector<int>(w->layoutBlock(), w->layoutBlock() + 9), guitest::defaultBlock());
    // Showing a container that has no widget must do nothing. The journal is checked after the
    // loop, so it covers these calls along with the constructors.
    w->show();
  }
  EXPECT_TRUE(guitest::guiIds(journal()).empty());
}

TEST_F(ContainersTest, WithoutAHostContainersStayUnboundAndGettersAnswerTheirPresets)
{
  // Has to come before the dialog is built, or the containers would be made in a dialog that the
  // host knows.
  unbindCapturing();
  PIDialogBox dialog("Unbound", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PITabWidget tabs(&dialog, 0, 0, 0, 2, 2, 2, 2);
  PISwitcher switcher(&dialog, 0, 0, 0, 2, 2, 2, 2);
  PIGroupBox group(&dialog, "G", 0, 0, 0, 2, 2, 2, 2, 2, 2);
  EXPECT_EQ(dialog.hostObject, nullptr);
  EXPECT_EQ(tabs.hostObject, nullptr);
  EXPECT_EQ(switcher.hostObject, nullptr);
  EXPECT_EQ(group.hostObject, nullptr);
  // The answers are those the requests start out with: no tabs, no current tab, an empty text, no
  // page. A caller of addTab must therefore be ready for null.
  EXPECT_EQ(tabs.numTabs(), 0);
  EXPECT_EQ(tabs.current(), -1);
  EXPECT_EQ(tabs.tabText(0), "");
  EXPECT_EQ(tabs.addTab("Nobody"), nullptr);
  EXPECT_EQ(tabs.insertTab(0, "Nobody"), nullptr);
  EXPECT_EQ(switcher.setCurrent(1), -1);
  bindAgain();
}
}

}  // namespace containersTestFile
