// Dialog boxes and progress dialogs: the requests they send, the shown flag, close
// observers, docking, cancelling, the progress dialog's clean-up and the presets.

#include <memory>
#include <string>
#include <vector>

#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIIcon.h"
#include "framework/gui/tests/GuiCases.h"
#include "framework/gui/tests/GuiTestWidgets.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace dialogsTestFile
{

namespace
{
using guitest::Ptr;
using guitest::Refs;
using guitest::Sent;
using korvStandin::RecordKind;
using korvStandin::WidgetKind;
using namespace PIGUI;

class DialogsTest : public guitest::GuiFixture
{
};

// Records each onClose with the dialog it was given.
class Observer : public PIDialogBox::CloseObserver
{
public:
  // Only the address is stored and it is never followed, so the tests compare entries by identity:
  // the proxy itself must arrive, not the host's handle.
  void onClose(PIDialogBox* dialog) override { closed.push_back(dialog); }
  std::vector<PIDialogBox*> closed;
};

// The objects one table of cases works on. Members are destroyed in reverse order, so the progress
// dialog and the dialog go before the observer, owner and icon they were given.
struct Dialogs
{
  // The icon is loaded before any case runs, because refsOf() copies icon.hostObject and the cases
  // naming Ptr::Icon are compared with that value.
  Dialogs() { icon.loadPNGByArray(guitest::pngHeader(), false); }
  // Collects the real pointers that the symbolic Ptr names in a case stand for. It has to run
  // after the case's action: in a constructor case the object does not exist before that.
  Refs refsOf(PIObject* object)
  {
    Refs r = guitest::refsIn(object, &owner);
    r.icon = icon.hostObject;
    // The address is taken as that of the CloseObserver base, the form in which
    // registerCloseObserver() receives it. The language does not promise that the derived object
    // has the same address.
    r.observer = static_cast<PIDialogBox::CloseObserver*>(&observer);
    return r;
  }

  PIIcon icon;
  PIDialogBox owner{"Owner", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2};
  Observer observer;
  // Both pointers are empty until the first case of a table fills one of them; the later cases
  // dereference it without a check.
  std::unique_ptr<PIDialogBox> dialog;
  std::unique_ptr<PIProgressDialog> progress;
};

// A case reads as name, action, expected request ids, expected record and a check of the resulting
// state, which may be nullptr. The action returns the pointers for that case.
typedef guitest::WireCase<Dialogs> Case;
using guitest::record;

// Order matters in this table. The dockable getters expect false before their setters have run,
// and the last case still relies on the setCanBeDockable(true) made two cases earlier.
TEST_F(DialogsTest, DialogBoxRequestsAndWhatTheHostKeeps)
{
  Dialogs c;
  // Used by the cases after the first, once their call has been made, to look up the pointers of
  // the dialog that the first case built.
  auto on = [](Dialogs& d) { return d.refsOf(d.dialog.get()); };
  const std::vector<Case> cases = {
      {"PIDialogBox",
       [](Dialogs& d) {
         // The sizes and spacings are all different, so two swapped arguments would show. The
         // third argument, 0x10, moves to the end of the record: 400, 300, 8, 7, 6, 5, 4, 3, 0x10.
         d.dialog.reset(new PIDialogBox("Settings", &d.icon, 0x10, 400, 300, 8, 7, 6, 5, 4, 3));
         return d.refsOf(d.dialog.get());
       },
       {114, 100}, record(RecordKind::PointerAndString, {Ptr::Icon}, {}, {"Settings"}, {400, 300, 8, 7, 6, 5, 4, 3, 0x10}),
       [this](Dialogs& d) {
         const korvStandin::Widget& w = widget(d.dialog->hostObject);
         EXPECT_EQ(w.kind, WidgetKind::DialogBox);
         EXPECT_EQ(w.text, "Settings");
         EXPECT_EQ(w.icon, d.icon.hostObject);
         EXPECT_EQ(w.proxy, d.dialog.get());
         EXPECT_TRUE(w.hidden) << "a dialog appears when shown";
         EXPECT_FALSE(d.dialog->isShown());
         // The case's record describes request 114, so request 100 is checked by hand. It ties the
         // host's dialog to its proxy: handle first, proxy second.
         const auto reg = journal().withId(100).at(0).sent;
         EXPECT_EQ(reg.pointer, d.dialog->hostObject);
         EXPECT_EQ(reg.secondPointer, static_cast<void*>(d.dialog.get()));
       }},
      {"show", [on](Dialogs& d) { d.dialog->show(); return on(d); }, {115},
       record(RecordKind::Bare, {Ptr::Handle}, {}),
       [this](Dialogs& d) {
         EXPECT_TRUE(d.dialog->isShown());
         EXPECT_TRUE(d.dialog->shown());
         EXPECT_FALSE(widget(d.dialog->hostObject).hidden);
       }},
      {"hide", [on](Dialogs& d) { d.dialog->hide(); return on(d); }, {143},
       [] {
         // The expected flag is set on the finished record, so a small lambda is called on the
         // spot to build it. Hiding must send 1 along with the handle.
         Sent s = record(RecordKind::PointerAndBool, {Ptr::Handle}, {});
         s.flag = 1;
         return s;
       }(),
       [](Dialogs& d) {
         EXPECT_FALSE(d.dialog->isShown());
         EXPECT_FALSE(d.dialog->shown());
       }},
      {"setIcon", [on](Dialogs& d) { d.dialog->setIcon(&d.icon); return on(d); }, {158},
       record(RecordKind::CatchAll, {Ptr::Handle, Ptr::Icon}, {6}), nullptr},
      {"setIcon with no icon", [on](Dialogs& d) { d.dialog->setIcon(nullptr); return on(d); }, {158},
       record(RecordKind::CatchAll, {Ptr::Handle, Ptr::Null}, {6}),
       [this](Dialogs& d) { EXPECT_EQ(widget(d.dialog->hostObject).icon, nullptr); }},
      {"registerCloseObserver", [on](Dialogs& d) { d.dialog->registerCloseObserver(&d.observer); return on(d); },
       {160}, record(RecordKind::CatchAll, {Ptr::Handle, Ptr::Observer, Ptr::Proxy}, {0}),
       [this](Dialogs& d) { EXPECT_EQ(widget(d.dialog->hostObject).closeObservers.size(), 1u); }},
      {"unregisterCloseObserver", [on](Dialogs& d) { d.dialog->unregisterCloseObserver(&d.observer); return on(d); },
       {160}, record(RecordKind::CatchAll, {Ptr::Handle, Ptr::Observer}, {1}),
       [this](Dialogs& d) { EXPECT_TRUE(widget(d.dialog->hostObject).closeObservers.empty()); }},
      {"canBeDockable", [on](Dialogs& d) { d.dialog->canBeDockable(); return on(d); }, {161},
       record(RecordKind::CatchAll, {Ptr::Handle}, {0, 0}), [](Dialogs& d) { EXPECT_FALSE(d.dialog->canBeDockable()); }},
      {"setCanBeDockable", [on](Dialogs& d) { d.dialog->setCanBeDockable(true); return on(d); }, {161},
       record(RecordKind::CatchAll, {Ptr::Handle}, {3, 1}), [](Dialogs& d) { EXPECT_TRUE(d.dialog->canBeDockable()); }},
      {"isDockable", [on](Dialogs& d) { d.dialog->isDockable(); return on(d); }, {161},
       record(RecordKind::CatchAll, {Ptr::Handle}, {1, 0}), [](Dialogs& d) { EXPECT_FALSE(d.dialog->isDockable()); }},
      {"setDockable", [on](Dialogs& d) { d.dialog->setDockable(true); return on(d); }, {161},
       record(RecordKind::CatchAll, {Ptr::Handle}, {2, 1}),
       [](Dialogs& d) {
         // In the 161 records the first int picks the operation and the second carries the value:
         // 0 reads and 3 sets canBeDockable, 1 reads and 2 sets dockable. Clearing dockable here
         // must leave the other flag true.
         EXPECT_TRUE(d.dialog->isDockable());
         d.dialog->setDockable(false);
         EXPECT_FALSE(d.dialog->isDockable());
         EXPECT_TRUE(d.dialog->canBeDockable()) << "the two flags are apart";
       }},
  };
  // The cases get the same c, which is what lets one case build on another. The table must run
  // from top to bottom.
  guitest::runWireCases(journal(), c, cases);
}

// The calls in this table share request 162 and differ in the first int: 0 creates, 1 shows, 2
// hides, 3 runs events, 4 asks about cancelling, 5 and 6 read maximum and value, 7 and 8 set them,
// 9 sets the label.
TEST_F(DialogsTest, ProgressDialogRequestsAndWhatTheHostKeeps)
{
  Dialogs c;
  auto on = [](Dialogs& d) { return d.refsOf(d.progress.get()); };
  const std::vector<Case> cases = {
      {"PIProgressDialog",
       [](Dialogs& d) {
         // Creation sends {0, 1, 7}: operation 0, true as 1, then the last argument. The pointers
         // are the owner's handle and a null.
         d.progress.reset(new PIProgressDialog(&d.owner, "Loading", "Reading files", true, 7));
         return d.refsOf(d.progress.get());
       },
       {162, 100}, record(RecordKind::CatchAll, {Ptr::Parent, Ptr::Null}, {0, 1, 7}, {"Loading", "Reading files"}),
       [this](Dialogs& d) {
         // A failed ASSERT returns from this lambda only, not from the test. It still keeps the
         // lines below from looking up a widget with a null handle.
         ASSERT_NE(d.progress->hostObject, nullptr);
         const korvStandin::Widget& w = widget(d.progress->hostObject);
         EXPECT_EQ(w.kind, WidgetKind::ProgressDialog);
         EXPECT_EQ(w.text, "Loading");
         EXPECT_EQ(w.label, "Reading files");
         EXPECT_TRUE(w.flag);
         EXPECT_EQ(w.number, 7);
         EXPECT_EQ(w.owner, d.owner.hostObject);
         EXPECT_EQ(w.proxy, d.progress.get());
         EXPECT_TRUE(w.hidden);
       }},
      {"show", [on](Dialogs& d) { d.progress->show(); return on(d); }, {162},
       record(RecordKind::CatchAll, {Ptr::Handle}, {1}),
       [this](Dialogs& d) { EXPECT_FALSE(widget(d.progress->hostObject).hidden); }},
      {"runWhileEvents", [on](Dialogs& d) { d.progress->runWhileEvents(); return on(d); }, {162},
       record(RecordKind::CatchAll, {Ptr::Handle}, {3}),
       [this](Dialogs& d) { EXPECT_EQ(widget(d.progress->hostObject).eventRuns, 1); }},
      {"setMaximum", [on](Dialogs& d) { d.progress->setMaximum(10); return on(d); }, {162},
       record(RecordKind::CatchAll, {Ptr::Handle}, {7, 10}), nullptr},
      {"maximum", [on](Dialogs& d) { d.progress->maximum(); return on(d); }, {162},
       record(RecordKind::CatchAll, {Ptr::Handle}, {5, 0}), [](Dialogs& d) { EXPECT_EQ(d.progress->maximum(), 10); }},
      {"setValue", [on](Dialogs& d) { d.progress->setValue(3); return on(d); }, {162},
       record(RecordKind::CatchAll, {Ptr::Handle}, {8, 3}), nullptr},
      {"value", [on](Dialogs& d) { d.progress->value(); return on(d); }, {162},
       record(RecordKind::CatchAll, {Ptr::Handle}, {6, 0}), [](Dialogs& d) { EXPECT_EQ(d.progress->value(), 3); }},
      {"setLabelText", [on](Dialogs& d) { d.progress->setLabelText("Almost done"); return on(d); }, {162},
       record(RecordKind::CatchAll, {Ptr::Handle}, {9}, {"Almost done"}),
       [this](Dialogs& d) { EXPECT_EQ(widget(d.progress->hostObject).label, "Almost done"); }},
      {"isCanceled", [on](Dialogs& d) { d.progress->isCanceled(); return on(d); }, {162},
       record(RecordKind::CatchAll, {Ptr::Handle}, {4, 0}),
       [this](Dialogs& d) {
         // The action has already sent the request that is compared; these calls ask again around
         // a cancel made on the host's side. The dialog must still be shown for that, so this case
         // stands before hide.
         EXPECT_FALSE(d.progress->isCanceled());
         ASSERT_TRUE(driver().cancelProgress(d.progress->hostObject)) << driver().lastError();
         EXPECT_TRUE(d.progress->isCanceled());
       }},
      {"hide", [on](Dialogs& d) { d.progress->hide(); return on(d); }, {162},
       record(RecordKind::CatchAll, {Ptr::Handle}, {2}),
       [this](Dialogs& d) {
         EXPECT_TRUE(widget(d.progress->hostObject).hidden);
         EXPECT_FALSE(driver().cancelProgress(d.progress->hostObject)) << "nobody cancels a hidden window";
       }},
  };
  guitest::runWireCases(journal(), c, cases);

  // Without a parent: a null first pointer.
  journal().clear();
  PIProgressDialog alone(nullptr, "Alone", "", false, 0);
  // Without a parent the dialog is still created and then tied to its proxy, by the same two
  // requests in the same order.
  EXPECT_EQ(guitest::guiIds(journal()), (std::vector<int>{162, 100}));
  const korvStandin::RecordSnapshot sent = journal().withId(162).at(0).sent;
  EXPECT_EQ(sent.ints, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(sent.pointers, (std::vector<void*>{nullptr, nullptr}));
  EXPECT_EQ(sent.strings, (std::vector<std::string>{"Alone", ""}));
  ASSERT_NE(alone.hostObject, nullptr);
  EXPECT_EQ(widget(alone.hostObject).owner, nullptr);
}

// The destructor sends the hide operation even for a dialog that was never shown, and only then
// request 142 for the host object, followed by 168.
TEST_F(DialogsTest, TheProgressDialogHidesItselfBeforeItIsDestroyed)
{
  PIProgressDialog* progress = new PIProgressDialog(nullptr, "Never shown", "", false, 0);
  // The handle is copied because the proxy is gone when the checks below need it.
  void* h = progress->hostObject;
  journal().clear();
  delete progress;
  std::vector<int> ids;
  for (int id : journal().ids())
  {
    // Other requests are left out, but the order of these three is kept, and that order is what
    // the test is about.
    if (id == 162 || id == 142 || id == 168)
      ids.push_back(id);
  }
  EXPECT_EQ(ids, (std::vector<int>{162, 142, 168}));
  EXPECT_EQ(journal().withId(162).at(0).sent.ints, std::vector<int>{2});
  EXPECT_EQ(journal().withId(162).at(0).sent.pointers, std::vector<void*>{h});
  EXPECT_EQ(journal().withId(142).at(0).record, h);
  EXPECT_EQ(widgets().find(h), nullptr);
}

// Clean-up must take a leftover progress dialog off the screen without destroying it: one 162
// request, no 142, and the host still knows the handle.
TEST_F(DialogsTest, AProgressDialogLeftAtCleanUpIsHiddenButNotDestroyed)
{
  PIProgressDialog* progress = new PIProgressDialog(nullptr, "Left over", "", false, 0);
  void* h = progress->hostObject;
  // The dialog is shown first, so the hidden flag at the end can only come from the clean-up.
  progress->show();
  journal().clear();
  PI_CleanUpPlugin();
  EXPECT_EQ(journal().withId(162).size(), 1u);
  EXPECT_TRUE(journal().withId(142).empty());
  ASSERT_NE(widgets().find(h), nullptr);
  EXPECT_TRUE(widgets().find(h)->hidden);
}

TEST_F(DialogsTest, ClosingADialogTellsItsObserversWithTheDialogProxy)
{
  PIDialogBox dialog("Closable", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  Observer first, second, gone;
  dialog.registerCloseObserver(&first);
  // This observer is registered between the other two, so removing it must leave both its
  // neighbours in place.
  dialog.registerCloseObserver(&gone);
  dialog.registerCloseObserver(&second);
  dialog.unregisterCloseObserver(&gone);

  EXPECT_FALSE(driver().closeDialog(dialog.hostObject)) << "a hidden dialog cannot be closed";
  dialog.show();
  ASSERT_TRUE(driver().closeDialog(dialog.hostObject)) << driver().lastError();
  // The exact vector checks two things at once: the observer was told once, and it was given the
  // proxy.
  EXPECT_EQ(first.closed, std::vector<PIDialogBox*>{&dialog});
  EXPECT_EQ(second.closed, std::vector<PIDialogBox*>{&dialog});
  EXPECT_TRUE(gone.closed.empty());
  // shown() reports the host's state and isShown() the proxy's own flag. A close made by the host
  // changes the first and not the second, so the two answers differ from here on.
  EXPECT_FALSE(dialog.shown()) << "the host hid it";
  EXPECT_TRUE(dialog.isShown()) << "the proxy's flag follows only its own show and hide";
}

// The dialog is deleted while the host is still in the middle of telling its observers, so the
// host must not go on to the next observer with that pointer.
TEST_F(DialogsTest, AnObserverMayDeleteTheDialogItIsToldAbout)
{
  struct Deleter : PIDialogBox::CloseObserver
  {
    void onClose(PIDialogBox* dialog) override
    {
      ++calls;
      delete dialog;
    }
    int calls = 0;
  } deleter, other;
  PIDialogBox* dialog = new PIDialogBox("Deleted on close", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  void* h = dialog->hostObject;
  dialog->registerCloseObserver(&deleter);
  // This observer is of the same deleting kind. If it were told as well, it would delete the same
  // dialog a second time.
  dialog->registerCloseObserver(&other);
  dialog->show();
  ASSERT_TRUE(driver().closeDialog(h));
  EXPECT_EQ(deleter.calls, 1);
  EXPECT_EQ(other.calls, 0) << "the dialog is gone: nobody else is told about it";
  EXPECT_EQ(widgets().find(h), nullptr);
}

TEST_F(DialogsTest, ADialogProxyLeftAtCleanUpIsNoLongerGivenToObservers)
{
  Observer observer;
  PIDialogBox* dialog = new PIDialogBox("Kept by the host", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  void* h = dialog->hostObject;
  dialog->registerCloseObserver(&observer);
  dialog->show();
  // With the flag false, deleting the proxy leaves the host's dialog alive, as the next check
  // shows.
  dialog->ownsHostObject = false;  // as the collector does at clean-up
  delete dialog;
  ASSERT_NE(widgets().find(h), nullptr);
  // The proxy's destructor must have withdrawn the observers even though the dialog lives on;
  // otherwise a later close would hand them a deleted proxy.
  EXPECT_TRUE(widgets().find(h)->closeObservers.empty());
  EXPECT_TRUE(driver().closeDialog(h));
  EXPECT_TRUE(observer.closed.empty());
}

// A default-constructed dialog has no host object. show() then does nothing at all, while the
// setters and observer calls still send their requests, with null as the first pointer.
TEST_F(DialogsTest, ADialogWithoutAHostDialogShowsNothingAndSendsTheRestWithANullHandle)
{
  PIDialogBox dialog;
  Observer observer;
  journal().clear();
  dialog.show();
  EXPECT_TRUE(guitest::guiIds(journal()).empty()) << "show() needs a host dialog";
  EXPECT_FALSE(dialog.isShown());
  dialog.setIcon(nullptr);
  dialog.setDockable(true);
  dialog.setCanBeDockable(true);
  dialog.registerCloseObserver(&observer);
  dialog.unregisterCloseObserver(&observer);
  // The ids follow the calls above one for one: setIcon, setDockable, setCanBeDockable, register,
  // unregister.
  EXPECT_EQ(guitest::guiIds(journal()), (std::vector<int>{158, 161, 161, 160, 160}));
  for (const korvStandin::JournalEntry& e : journal().entries())
  {
    // The range covers the ids listed above. Entries of other requests are skipped, as at(0) would
    // throw on one without pointers.
    if (e.serviceId >= 158 && e.serviceId <= 161)
    {
      EXPECT_EQ(e.sent.pointers.at(0), nullptr);
    }
  }
  // Both setters were given true, but no host dialog was there to keep it, so the answers stay
  // false.
  EXPECT_FALSE(dialog.canBeDockable());
  EXPECT_FALSE(dialog.isDockable());
}

TEST_F(DialogsTest, TheDefaultDialogAsksForNothingAndItsDestructorOnlyLeavesTheGarbageList)
{
  // Cleared before construction, so the journal holds the requests of both the constructor and the
  // destructor.
  journal().clear();
  PIDialogBox* dialog = new PIDialogBox();
  EXPECT_TRUE(journal().withId(114).empty());
  EXPECT_TRUE(journal().withId(100).empty());
  delete dialog;
  EXPECT_TRUE(journal().withId(142).empty());
  // One 168 comes from the constructor and one from the destructor; the second, at index 1,
  // carries {1, 1}. No 142 is sent because there is no host object to destroy.
  ASSERT_EQ(journal().withId(168).size(), 2u);
  EXPECT_EQ(journal().withId(168).at(1).sent.ints, (std::vector<int>{1, 1}));
}

TEST_F(DialogsTest, TheFoxDialogBoxIsHandedOutOnlyWithDirectAccess)
{
  int direct = 0;
  serveDirectAccess(direct);
  PIDialogBox dialog("Fox", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  EXPECT_EQ(dialog.getFoxDialogBox(), nullptr);
  // The same dialog answers differently once the value changes, so access is asked for at each
  // call and not fixed at construction.
  direct = 1;
  EXPECT_EQ(static_cast<void*>(dialog.getFoxDialogBox()), dialog.hostObject);
}

TEST_F(DialogsTest, WithoutAHostDialogsStayUnboundAndAnswerTheirPresets)
{
  // The host is taken away before the dialogs are built, so both constructors come back with a
  // null hostObject.
  unbindCapturing();
  PIDialogBox dialog("Unbound", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  PIProgressDialog progress(&dialog, "Unbound", "", true, 1);
  EXPECT_EQ(dialog.hostObject, nullptr);
  EXPECT_EQ(progress.hostObject, nullptr);
  dialog.show();
  EXPECT_FALSE(dialog.isShown());
  EXPECT_FALSE(dialog.canBeDockable());
  EXPECT_FALSE(dialog.isDockable());
  // The values set here go nowhere: value() and maximum() answer their preset 0 rather than 5 and
  // 9.
  progress.setValue(5);
  progress.setMaximum(9);
  EXPECT_FALSE(progress.isCanceled());
  EXPECT_EQ(progress.value(), 0) << "the proxy remembers nothing";
  EXPECT_EQ(progress.maximum(), 0);
  // The two dialogs are destroyed after this line, so their destructors run with the host bound
  // again but with null host objects.
  bindAgain();
}
}

}  // namespace dialogsTestFile
