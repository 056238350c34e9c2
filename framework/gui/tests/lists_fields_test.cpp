// Lists, labels, text fields, spinners and colour wells: the requests they send, what
// the stand-in keeps, clearing a list, and the presets.

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIIcon.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"
#include "framework/gui/tests/GuiCases.h"
#include "framework/gui/tests/GuiTestWidgets.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace listsFieldsTestFile
{

namespace
{
using guitest::Ptr;
using guitest::Refs;
using guitest::Sent;
using korvStandin::RecordKind;
using korvStandin::WidgetKind;
using namespace PIGUI;

// Adds nothing to GuiFixture; the subclass gives these tests a suite name of their own. The
// fixture supplies the host and its views: widgets() is the host's model, journal() the requests
// it received, host() the place to replace an answer, driver() the user's clicks. Tests act
// through the PIGUI classes and then compare both sides, what was sent and what the model holds.
class ListsFieldsTest : public guitest::GuiFixture
{
};

// The context handed to the lambdas of a wire case: one parent dialog, one functor, one address to
// use as row data, and the objects that constructor cases create. It must be built while the host
// is bound, because the dialog member is created with it.
struct Fields
{
  // The functor is built from the address of this object's own handlers member, so it is of use
  // only as long as this Fields lives.
  explicit Fields(korvStandin::WidgetModel& m) : model(m)
  {
    functor = makeCallbackFunctor(&handlers, &guitest::Handlers::onCmdPress);
  }
  // Takes ownership of a fresh object and returns the pointers its requests are compared with.
  // Pass it the result of new; for an object on the stack call refsOf, since the vector would
  // delete it a second time.
  template <class T>
  Refs make(T* object)
  {
    made.emplace_back(object);
    return refsOf(object);
  }
  // Collects the addresses that the Ptr names in an expected record stand for, here with the
  // shared dialog as parent. It takes no ownership, which lets the later tests use it for widgets
  // on their own stack.
  Refs refsOf(PIObject* object)
  {
    Refs r = guitest::refsIn(object, &dialog);
    // Lets a case write Ptr::Data for the row data, provided its call passes the address of this
    // same rowData, as appendItem and setItemData do below.
    r.data = &rowData;
    return r;
  }
  // Looks up the host's side of the object made last. At least one make() must have come before,
  // as back() on an empty vector is undefined.
  const korvStandin::Widget& newest() { return guitest::widgetOf(model, made.back()->hostObject); }

  korvStandin::WidgetModel& model;
  guitest::Handlers handlers;
  FunctorTwoParams__* functor = nullptr;
  PIDialogBox dialog{"Fields", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2};
  // Declared after dialog and so destroyed before it: the child widgets go while their parent
  // still exists.
  std::vector<std::unique_ptr<PIObject>> made;
  // Only the address is used, as a recognisable row data pointer; the value is not read.
  int rowData = 0;
};

// A case reads in this order: name, call returning the Refs, ids expected in the journal, expected
// record, and a check of the outcome, which may be null.
typedef guitest::WireCase<Fields> Case;
using guitest::record;

// The id list covers the whole constructor, while the record describes its first request, the
// creation. Request 100 follows for the kinds that hand the host a proxy, so the label sends 120
// alone, and the spinner adds 140 for its range.
TEST_F(ListsFieldsTest, EachConstructorAsksForItsWidget)
{
  Fields c(widgets());
  FunctorTwoParams__* f = c.functor;
  // The options block as it travels, in another order than the arguments. The constructors get
  // 0x20, 0, 100, 1, 2, 3, 4; the record holds 0, 100, 1, 2, 3, 4, then 2, 2, which the caller did
  // not pass, and the 0x20 last.
  const std::vector<int> seven = {0, 100, 1, 2, 3, 4, 2, 2, 0x20};
  const std::vector<Case> cases = {
      {"PIList with a null header", [](Fields& x) { return x.make(new PIList(&x.dialog, nullptr, 80, 0xC03, 0, 0)); },
       {126, 100},
       record(RecordKind::PointerIntAndString, {Ptr::Parent}, {80}, {""}, {0, 0, 2, 2, 2, 2, 2, 2, 0xC03}),
       [](Fields& x) {
         // The null header went out as an empty string, and the host still makes a column of the
         // width given.
         EXPECT_EQ(x.newest().kind, WidgetKind::List);
         // Fatal on failure, because the next line indexes the first column.
         ASSERT_EQ(x.newest().columns.size(), 1u);
         EXPECT_EQ(x.newest().columns[0].width, 80);
         // The proxy is the plug-in's own object, as opposed to hostObject, which is the host's
         // widget.
         EXPECT_EQ(x.newest().proxy, x.made.back().get());
       }},
      {"PIList with a header", [](Fields& x) { return x.make(new PIList(&x.dialog, "Name", 120, 0, 300, 200)); },
       {126, 100}, record(RecordKind::PointerIntAndString, {Ptr::Parent}, {120}, {"Name"}, {300, 200, 2, 2, 2, 2, 2, 2, 0}),
       [](Fields& x) { EXPECT_EQ(x.newest().columns.at(0).header, "Name"); }},
      {"PILabel", [](Fields& x) { return x.make(new PILabel(&x.dialog, "Name:\tThe platform's name", 0x20, 0, 100, 1, 2, 3, 4)); },
       {120}, record(RecordKind::PointerAndString, {Ptr::Parent}, {}, {"Name:\tThe platform's name"}, {0, 100, 1, 2, 3, 4, 2, 2, 0x20}),
       [](Fields& x) {
         EXPECT_EQ(x.newest().kind, WidgetKind::Label);
         EXPECT_EQ(x.newest().proxy, nullptr) << "a label hands the host no proxy";
       }},
      {"PITextField", [](Fields& x) { return x.make(new PITextField(&x.dialog, 20, x.functor, 0x20, 0, 100, 1, 2, 3, 4)); },
       {119, 100}, record(RecordKind::PointerIntAndFunction, {Ptr::Parent}, {20}, {}, {0, 100, 1, 2, 3, 4, 2, 2, 0x20}, f),
       [](Fields& x) {
         EXPECT_EQ(x.newest().kind, WidgetKind::TextField);
         EXPECT_EQ(x.newest().number, 20);
       }},
      {"PISpinner", [](Fields& x) { return x.make(new PISpinner(&x.dialog, 5, 0, 255, x.functor, 0x20, 0, 100, 1, 2, 3, 4)); },
       {125, 100, 140}, record(RecordKind::PointerIntAndFunction, {Ptr::Parent}, {5}, {}, seven, f),
       [](Fields& x) {
         EXPECT_EQ(x.newest().kind, WidgetKind::Spinner);
         // The range is not part of the creation record, which carries just the 5; it arrives with
         // the third request, 140.
         EXPECT_EQ(x.newest().minimum, 0);
         EXPECT_EQ(x.newest().maximum, 255);
       }},
      {"PIColorWell",
       [](Fields& x) { return x.make(new PIColorWell(&x.dialog, 0xff0000ffu, x.functor, 0x20, 0, 100, 1, 2, 3, 4)); },
       {123, 100},
       record(RecordKind::PointerIntAndFunction, {Ptr::Parent}, {static_cast<int>(0xff0000ffu)}, {}, seven, f),
       [](Fields& x) {
         EXPECT_EQ(x.newest().kind, WidgetKind::ColorWell);
         // The colour travels as an int, and 0xff0000ff does not fit a positive one: it becomes
         // -16776961. Casting back to unsigned compares the same 32 bits.
         EXPECT_EQ(static_cast<unsigned>(static_cast<PIColorWell&>(*x.made.back()).getValueInt()), 0xff0000ffu);
       }},
  };
  guitest::runWireCases(journal(), c, cases);
}

// The cases form one story on a single list, and each starts from what the earlier calls and
// checks left behind. Adding, dropping or moving a case changes the row numbers, texts and
// selection that later ones expect.
TEST_F(ListsFieldsTest, ListRequestsAndWhatTheHostKeeps)
{
  Fields c(widgets());
  PIList list(&c.dialog, "Name", 80, 0, 0, 0);
  // A second address besides rowData, so that the data of row 2 can be told from the data of row
  // 0.
  int other = 0;
  // Ignores its argument and gives the pointers of the one list on the stack, which stays owned by
  // this test.
  auto on = [&c, &list](Fields&) { return c.refsOf(&list); };
  // Builds an expected record with an explicit flag. It is -1 for the kinds used here without a
  // bool; setSelectedItem sends a PointerIntAndBool and expects 1.
  auto fixed = [](RecordKind kind, std::vector<Ptr> pointers, std::vector<int> ints,
                  std::vector<std::string> strings = {}, int flag = -1) {
    Sent s = record(kind, std::move(pointers), std::move(ints), std::move(strings));
    s.flag = flag;
    return s;
  };
  const std::vector<Case> cases = {
      {"appendItem", [&](Fields& x) { list.appendItem("Alpha\t1", &c.rowData); return on(x); }, {127},
       record(RecordKind::CatchAll, {Ptr::Handle, Ptr::Data}, {-1}, {"Alpha\t1"}),
       [&](Fields&) {
         // The case's own call appended row 0, so these two return 1 and 2. They also set the
         // scene for the cases that follow: three rows, with null data in row 1 and the address of
         // other in row 2.
         EXPECT_EQ(list.appendItem("Bravo\t2", nullptr), 1);
         EXPECT_EQ(list.appendItem("Charlie\t3", &other), 2);
       }},
      {"getNumItems", [&](Fields& x) { list.getNumItems(); return on(x); }, {129},
       fixed(RecordKind::PointerAndInt, {Ptr::Handle}, {-1}), [&](Fields&) { EXPECT_EQ(list.getNumItems(), 3); }},
      {"getItemText", [&](Fields& x) { list.getItemText(2); return on(x); }, {133},
       fixed(RecordKind::PointerIntAndString, {Ptr::Handle}, {2}, {""}),
       [&](Fields&) {
         EXPECT_EQ(list.getItemText(2), "Charlie\t3");
         EXPECT_EQ(list.getItemText(3), "") << "no row 3";
       }},
      {"setItemText", [&](Fields& x) { list.setItemText(1, "Bravo\t20"); return on(x); }, {134},
       fixed(RecordKind::PointerIntAndString, {Ptr::Handle}, {1}, {"Bravo\t20"}),
       [&](Fields&) { EXPECT_EQ(list.getItemText(1), "Bravo\t20"); }},
      {"getItemData", [&](Fields& x) { list.getItemData(0); return on(x); }, {135},
       fixed(RecordKind::PointerAndInt, {Ptr::Handle}, {0}),
       [&](Fields&) {
         EXPECT_EQ(list.getItemData(0), &c.rowData);
         EXPECT_EQ(list.getItemData(2), &other);
         // A row past the end answers null, the same answer a row appended with null data would
         // give.
         EXPECT_EQ(list.getItemData(9), nullptr);
       }},
      {"setItemData", [&](Fields& x) { list.setItemData(2, &c.rowData); return on(x); }, {136},
       fixed(RecordKind::PointerPointerAndInt, {Ptr::Handle, Ptr::Data}, {2}),
       [&](Fields&) { EXPECT_EQ(list.getItemData(2), &c.rowData); }},
      {"setSelectionMode", [&](Fields& x) { list.setSelectionMode(PIList::SingleSelection); return on(x); }, {167},
       record(RecordKind::CatchAll, {Ptr::Handle}, {0, 1}), nullptr},
      {"getSelectionMode", [&](Fields& x) { list.getSelectionMode(); return on(x); }, {167},
       record(RecordKind::CatchAll, {Ptr::Handle}, {1, 0}),
       [&](Fields&) { EXPECT_EQ(list.getSelectionMode(), PIList::SingleSelection); }},
      {"setSelectedItem", [&](Fields& x) { list.setSelectedItem(2); return on(x); }, {131},
       fixed(RecordKind::PointerIntAndBool, {Ptr::Handle}, {2}, {}, 1),
       [&](Fields&) {
         // The case's call selected row 2, and selecting row 1 now has to drop it. That rests on
         // the setSelectionMode case above, since the default mode would keep both rows. Row 1
         // stays selected for the next case.
         list.setSelectedItem(1);
         EXPECT_EQ(widget(list.hostObject).rows[2].selected, false) << "single selection keeps one row";
       }},
      {"getSelectedItem", [&](Fields& x) { list.getSelectedItem(0); return on(x); }, {130},
       fixed(RecordKind::PointerAndInt, {Ptr::Handle}, {0}),
       [&](Fields&) {
         // The argument is the row at which the search starts, not the number of a selection. With
         // row 1 selected, a search from 0 finds 1 and a search from 2 finds nothing.
         EXPECT_EQ(list.getSelectedItem(0), 1);
         EXPECT_EQ(list.getSelectedItem(2), -1) << "no second selected row";
         // The value of a list is its selection: the row number as int, the row's text as text.
         // The text is the one setItemText wrote earlier, not the one appended.
         EXPECT_EQ(list.getValueInt(), 1);
         EXPECT_EQ(list.getValueText(), "Bravo\t20");
       }},
      {"deselectAll", [&](Fields& x) { list.deselectAll(); return on(x); }, {132},
       fixed(RecordKind::Bare, {Ptr::Handle}, {}), [&](Fields&) { EXPECT_EQ(list.getSelectedItem(0), -1); }},
      {"appendHeader", [&](Fields& x) { list.appendHeader("Value", 60); return on(x); }, {137},
       fixed(RecordKind::PointerIntAndString, {Ptr::Handle}, {60}, {"Value"}),
       [&](Fields&) {
         ASSERT_EQ(widget(list.hostObject).columns.size(), 2u);
         EXPECT_EQ(widget(list.hostObject).columns[1].header, "Value");
         EXPECT_EQ(widget(list.hostObject).columns[1].width, 60);
       }},
      {"removeHeader", [&](Fields& x) { list.removeHeader(0); return on(x); }, {138},
       fixed(RecordKind::PointerAndInt, {Ptr::Handle}, {0}),
       [&](Fields&) { EXPECT_EQ(widget(list.hostObject).columns.at(0).header, "Value"); }},
      {"removeItem", [&](Fields& x) { list.removeItem(0); return on(x); }, {128},
       fixed(RecordKind::PointerAndInt, {Ptr::Handle}, {0}),
       [&](Fields&) {
         // Rows close up after a removal: of three rows two remain, and the former row 1 is now
         // row 0.
         EXPECT_EQ(list.getNumItems(), 2);
         EXPECT_EQ(list.getItemText(0), "Bravo\t20");
       }},
  };
  guitest::runWireCases(journal(), c, cases);
}

// The wire cases come first and the value calls after them, and the second part depends on the
// first: the spinner is created with 0 to 100, but its values are judged against the 1 to 10 that
// the setRange case leaves.
TEST_F(ListsFieldsTest, LabelFieldAndSpinnerRequestsAndWhatTheHostKeeps)
{
  Fields c(widgets());
  PIIcon icon;
  // Loaded before the cases run, because the setIcon case compares the label's icon with this
  // object's hostObject.
  icon.loadPNGByArray(guitest::pngHeader(), false);
  PILabel label(&c.dialog, "Name:", 0, 0, 0, 2, 2, 2, 2);
  PITextField field(&c.dialog, 20, nullptr, 0, 0, 0, 2, 2, 2, 2);
  PISpinner spinner(&c.dialog, 4, 0, 100, nullptr, 0, 0, 0, 2, 2, 2, 2);
  // Takes the object as argument, since the cases here act on a label, a field and a spinner in
  // turn.
  auto on = [&c](PIObject& o) {
    Refs r = c.refsOf(&o);
    return r;
  };
  const std::vector<Case> cases = {
      {"PILabel::setIcon with no icon", [&](Fields&) { label.setIcon(nullptr); return on(label); }, {158},
       record(RecordKind::CatchAll, {Ptr::Handle, Ptr::Null}, {1}), nullptr},
      {"PILabel::setIcon",
       [&](Fields&) {
         label.setIcon(&icon);
         Refs r = on(label);
         // The general Refs know nothing of an icon, so the case adds the address that Ptr::Icon
         // has to match.
         r.icon = icon.hostObject;
         return r;
       },
       {158}, record(RecordKind::CatchAll, {Ptr::Handle, Ptr::Icon}, {1}),
       [&](Fields&) { EXPECT_EQ(widget(label.hostObject).icon, icon.hostObject); }},
      {"setPlaceholderText", [&](Fields&) { field.setPlaceholderText("latitude"); return on(field); }, {164},
       record(RecordKind::CatchAll, {Ptr::Handle}, {0}, {"latitude"}),
       [&](Fields&) { EXPECT_EQ(widget(field.hostObject).placeholder, "latitude"); }},
      {"setRange", [&](Fields&) { spinner.setRange(1, 10); return on(spinner); }, {140},
       record(RecordKind::PointerPointerAndInt, {Ptr::Handle, Ptr::Any}, {10}),
       [&](Fields&) {
         // The minimum travels by address: the host read a 1 there.
         EXPECT_EQ(widget(spinner.hostObject).minimum, 1);
         // The maximum is the record's plain int, the 10 in the expected record.
         EXPECT_EQ(widget(spinner.hostObject).maximum, 10);
       }},
  };
  guitest::runWireCases(journal(), c, cases);

  // What the plug-ins read and write through the value requests.
  label.setValue(std::string("Range:"));
  EXPECT_EQ(label.getValueText(), "Range:");
  field.setValue(std::string("12.5"));
  EXPECT_EQ(field.getValueText(), "12.5");
  // The field keeps text; the double is read out of the string "12.5" set just above.
  EXPECT_EQ(field.getValueDouble(), 12.5);
  spinner.setValue(7);
  EXPECT_EQ(spinner.getValueInt(), 7);
  // Values outside the range move to the nearer end: with 1 to 10 in force, 50 becomes 10 and,
  // further down, -3 becomes 1.
  spinner.setValue(50);
  EXPECT_EQ(spinner.getValueInt(), 10) << "a spinner keeps its value inside its range";
  spinner.setValue(-3);
  EXPECT_EQ(spinner.getValueInt(), 1);
  // The value stands at 1 here, below the new minimum, so the host lifts it to 20 without another
  // setValue.
  spinner.setRange(20, 30);
  EXPECT_EQ(spinner.getValueInt(), 20) << "a new range takes the value along";
  // The minimum 9 lies above the maximum 2, so the range 20 to 30 stays in force.
  spinner.setRange(9, 2);
  EXPECT_EQ(widget(spinner.hostObject).minimum, 20) << "a range upside down is refused";
}

// clearItems takes its count from the host afresh instead of counting down by itself. For three
// rows that makes counts of 3, 2, 1 and 0 with a removal after each of the first three: seven
// requests.
TEST_F(ListsFieldsTest, ClearItemsAsksTheCountBeforeEachRemovalAndOnceMoreAtTheEnd)
{
  Fields c(widgets());
  PIList list(&c.dialog, "Name", 80, 0, 0, 0);
  for (const char* row : {"a", "b", "c"})
    list.appendItem(row, nullptr);
  // Drops the requests of the constructor and the appends, so the journal holds those of
  // clearItems alone.
  journal().clear();
  list.clearItems();
  EXPECT_EQ(guitest::guiIds(journal()), (std::vector<int>{129, 128, 129, 128, 129, 128, 129}));
  // Row 0 is right each time because the remaining rows move up after a removal; a rising index
  // would skip rows.
  for (const korvStandin::JournalEntry& e : journal().withId(128))
    EXPECT_EQ(e.sent.intValue, 0) << "always the first row";
  EXPECT_EQ(list.getNumItems(), 0);

  journal().clear();
  list.clearItems();
  EXPECT_EQ(guitest::guiIds(journal()), std::vector<int>{129}) << "an empty list";
}

// Guards against an endless or enormous loop. INT_MAX stands beside 3 because a loop bounded by
// the reported count alone would end after three rounds in one case, but run through some two
// thousand million in the other.
TEST_F(ListsFieldsTest, ClearItemsStopsWhenTheHostKeepsReportingRows)
{
  // Hosts that report rows and never remove one: after the first count, one removal
  // and one more count show the row count did not move, and clearing stops.
  for (int reported : {3, INT_MAX})
  {
    SCOPED_TRACE(reported);
    Fields c(widgets());
    PIList list(&c.dialog, "Name", 80, 0, 0, 0);
    // Replaces the host's own answer to a removal: the request is still journalled, but no row
    // goes.
    host().serve(PI_GUI_LIST_REMOVE_ITEM, RecordKind::PointerAndInt,
                 [](korvStandin::ServiceRequest&) -> void* { return nullptr; }, "test");
    // Writes the same number into the record at each count, so clearItems sees no progress after
    // its first removal.
    host().serve(PI_GUI_LIST_NUM_ITEMS, RecordKind::PointerAndInt,
                 [reported](korvStandin::ServiceRequest& r) -> void* {
                   r.as<PI_DATA_POINTER_AND_INT>().intValue = reported;
                   return r.record;
                 },
                 "test");
    journal().clear();
    list.clearItems();
    EXPECT_EQ(guitest::guiIds(journal()), (std::vector<int>{129, 128, 129}));
  }
}

// A reading call sends a record and takes the result from that same record, so the outcome depends
// on two things: whether the answer is null, and what the host wrote.
TEST_F(ListsFieldsTest, SelectedRowAndRowTextDependOnWhatHandleAnswers)
{
  Fields c(widgets());
  PIList list(&c.dialog, "Name", 80, 0, 0, 0);
  // A host that answers non-null and leaves the record as it was.
  auto untouched = [](korvStandin::ServiceRequest& r) -> void* { return r.record; };
  host().serve(PI_GUI_LIST_GET_SELECTED, RecordKind::PointerAndInt, untouched, "test");
  host().serve(PI_GUI_LIST_GET_ITEM_TEXT, RecordKind::PointerIntAndString, untouched, "test");
  // The 5 is the start row that was sent; as the host did not overwrite it, it comes back as the
  // result. The text went out empty and comes back empty for the same reason.
  EXPECT_EQ(list.getSelectedItem(5), 5);
  EXPECT_EQ(list.getItemText(0), "");
  // And one that answers null.
  auto nothing = [](korvStandin::ServiceRequest& r) -> void* {
    r.as<PI_DATA_POINTER_AND_INT>().intValue = 4;
    return nullptr;
  };
  host().serve(PI_GUI_LIST_GET_SELECTED, RecordKind::PointerAndInt, nothing, "test");
  EXPECT_EQ(list.getSelectedItem(0), -1) << "the int counts only with a non-null answer";
}

// Walks one list of four rows through the modes without resetting it, so each expectation builds
// on the selection left by the step before. setSelectedItem is the plug-in's way in, and selectRow
// the user's, whose last argument asks to extend the selection.
TEST_F(ListsFieldsTest, ListSelectionFollowsItsMode)
{
  Fields c(widgets());
  c.dialog.show();
  PIList list(&c.dialog, "Name", 80, 0, 0, 0);
  for (const char* row : {"a", "b", "c", "d"})
    list.appendItem(row, nullptr);
  EXPECT_EQ(list.getSelectionMode(), PIList::ExtendedSelection) << "the host's default";
  list.setSelectedItem(1);
  list.setSelectedItem(3);
  EXPECT_EQ(list.getSelectedItem(0), 1);
  EXPECT_EQ(list.getSelectedItem(2), 3);
  // Rows 1 and 3 are selected at this point; the change of mode itself trims the selection to row
  // 1.
  list.setSelectionMode(PIList::SingleSelection);
  EXPECT_EQ(list.getSelectedItem(2), -1) << "single selection keeps the first";
  EXPECT_TRUE(driver().selectRow(list.hostObject, 2, true));
  EXPECT_EQ(list.getSelectedItem(0), 2) << "no extending a single selection";
  // Changing to a wider mode keeps row 2 selected, so extending with row 0 gives rows 0 and 2.
  list.setSelectionMode(PIList::MultiSelection);
  EXPECT_TRUE(driver().selectRow(list.hostObject, 0, true));
  EXPECT_EQ(list.getSelectedItem(0), 0);
  EXPECT_EQ(list.getSelectedItem(1), 2);
  EXPECT_TRUE(driver().selectRow(list.hostObject, 3));
  EXPECT_EQ(list.getSelectedItem(0), 3) << "a plain click selects the row alone";
  // Clears the selection of row 3 at once, and from here a click is turned down.
  list.setSelectionMode(PIList::NoSelection);
  EXPECT_EQ(list.getSelectedItem(0), -1);
  EXPECT_FALSE(driver().selectRow(list.hostObject, 1));
  // 77 matches none of the modes used above; it is cast in to show that the number is stored and
  // returned as it is.
  list.setSelectionMode(static_cast<PIList::SelectionMode>(77));
  EXPECT_EQ(static_cast<int>(list.getSelectionMode()), 77) << "any int passes";
  EXPECT_FALSE(driver().selectRow(list.hostObject, 9)) << "no row 9";
}

// The accessors hand out the host's widget under its FOX type, as long as the host grants direct
// access. The comparisons go through void* because the pointer types differ.
TEST_F(ListsFieldsTest, TheFoxAccessorsOfTheFieldKinds)
{
  int direct = 1;
  // The variable stays connected to the host's answer: setting it to 0 near the end turns the
  // accessors to null without serving anything again.
  serveDirectAccess(direct);
  Fields c(widgets());
  PIList list(&c.dialog, "Name", 80, 0, 0, 0);
  PILabel label(&c.dialog, "L", 0, 0, 0, 2, 2, 2, 2);
  PITextField field(&c.dialog, 10, nullptr, 0, 0, 0, 2, 2, 2, 2);
  PISpinner spinner(&c.dialog, 4, 0, 9, nullptr, 0, 0, 0, 2, 2, 2, 2);
  PIColorWell well(&c.dialog, 0, nullptr, 0, 0, 0, 2, 2, 2, 2);
  EXPECT_EQ(static_cast<void*>(list.getFoxList()), list.hostObject);
  EXPECT_EQ(static_cast<void*>(label.getFoxLabel()), label.hostObject);
  EXPECT_EQ(static_cast<void*>(field.getFoxTextField()), field.hostObject);
  EXPECT_EQ(static_cast<void*>(spinner.getFoxSpinner()), spinner.hostObject);
  // The same object gives null here and its widget on the next line, where it is seen as a
  // PITextField. The static type picks the function, so a change to PISpinner's accessor does not
  // reach callers holding the base type.
  EXPECT_EQ(spinner.getFoxTextField(), nullptr);
  EXPECT_EQ(static_cast<void*>(static_cast<PITextField&>(spinner).getFoxTextField()), spinner.hostObject);
  EXPECT_EQ(static_cast<void*>(well.getFoxColorWell()), well.hostObject);
  direct = 0;
  EXPECT_EQ(list.getFoxList(), nullptr);
  EXPECT_EQ(well.getFoxColorWell(), nullptr);
}

TEST_F(ListsFieldsTest, WithoutAHostTheFieldsStayUnboundAndAnswerTheirPresets)
{
  // A pointer, because the dialog has to be constructed after the host is unbound, and is deleted
  // once the host is back.
  PIDialogBox* dialog = nullptr;
  unbindCapturing();
  dialog = new PIDialogBox("Unbound", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIList list(dialog, "Name", 80, 0, 0, 0);
  PILabel label(dialog, "L", 0, 0, 0, 2, 2, 2, 2);
  PISpinner spinner(dialog, 4, 0, 9, nullptr, 0, 0, 0, 2, 2, 2, 2);
  EXPECT_EQ(list.hostObject, nullptr);
  EXPECT_EQ(label.hostObject, nullptr);
  EXPECT_EQ(spinner.hostObject, nullptr);
  // With no host to answer, the calls return fixed presets: -1 for numbers of rows, an empty text,
  // null data, and 0 for the mode.
  EXPECT_EQ(list.appendItem("a", nullptr), -1);
  EXPECT_EQ(list.getNumItems(), -1);
  EXPECT_EQ(list.getSelectedItem(0), -1) << "not the 0 it sent";
  EXPECT_EQ(list.getItemText(0), "");
  EXPECT_EQ(list.getItemData(0), nullptr);
  EXPECT_EQ(list.getSelectionMode(), 0);
  // Nothing to compare here; the call has to return although the count it gets is -1.
  list.clearItems();
  bindAgain();
  delete dialog;
}

TEST_F(ListsFieldsTest, AWidgetWithoutAHostIsMadeWithTheRequestsTheKindAlwaysSends)
{
  // Unbound, the requests reach no journal; a bound host and an unbound parent show
  // what the constructors send regardless: the label its creation only, the spinner
  // its creation, its proxy and its range.
  PIDialogBox unboundParent;
  journal().clear();
  // Captures stderr around the two constructors; the text is read and dropped, as the test judges
  // just the journal and the handles.
  korvStandin::StderrCapture err;
  PILabel label(&unboundParent, "L", 0, 0, 0, 2, 2, 2, 2);
  PISpinner spinner(&unboundParent, 4, 0, 255, nullptr, 0, 0, 0, 2, 2, 2, 2);
  err.text();
  // The first id is the label's, the other three the spinner's. Its proxy and range requests go
  // out although the creation gave no widget, so the host has to cope with them.
  EXPECT_EQ(guitest::guiIds(journal()), (std::vector<int>{120, 125, 100, 140}));
  EXPECT_EQ(label.hostObject, nullptr) << "the host refused a widget without a parent";
  EXPECT_EQ(spinner.hostObject, nullptr);
}
}

}  // namespace listsFieldsTestFile
