// The stand-in's widget model and its driving interface: the tree a dialog builds,
// refused creations, destruction, and events delivered as the host delivers them.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/binding/PIObject.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/tests/GuiTestWidgets.h"

namespace
{
using guitest::Button;
using guitest::Dialog;
using guitest::Frame;
using guitest::GuiFixture;
using guitest::Handlers;
using guitest::IntWidget;
using korvStandin::WidgetKind;

// For toggles, spinners and lists the event's data pointer carries a number and not an address.
// This turns it back without following it.
std::intptr_t asInt(void* data) { return reinterpret_cast<std::intptr_t>(data); }

class StandinWidgetsTest : public GuiFixture
{
};

// Two dialogs hold a button of the same text, so that the searches have to tell them apart by root
// and by kind.
TEST_F(StandinWidgetsTest, ADialogsWidgetsFormATreeFoundByKindAndText)
{
  Dialog dialog("Settings");
  Frame frame(&dialog);
  Button apply(&frame, "Apply");
  Button cancel(&frame, "Cancel");
  Button option(&frame, "Verbose", nullptr, PI_GUI_CREATE_CHECK_BUTTON);
  guitest::TextField field(&dialog, 20);
  Dialog other("Other");
  Button otherApply(&other, "Apply");

  const korvStandin::Widget& d = widget(dialog.hostObject);
  EXPECT_EQ(d.kind, WidgetKind::DialogBox);
  EXPECT_EQ(d.text, "Settings");
  // Children are listed in the order they were made. The field comes after the frame because it is
  // a child of the dialog, and the three buttons belong to the frame.
  EXPECT_EQ(d.children, (std::vector<void*>{frame.hostObject, field.hostObject}));
  EXPECT_EQ(widget(frame.hostObject).children,
            (std::vector<void*>{apply.hostObject, cancel.hostObject, option.hostObject}));
  EXPECT_EQ(widget(frame.hostObject).options[PI_OPT_LAYOUT_FLAGS], 0x400);
  EXPECT_EQ(widget(frame.hostObject).proxy, nullptr) << "a frame registers no proxy";
  EXPECT_EQ(widget(field.hostObject).number, 20);
  EXPECT_EQ(widgets().topLevels(), (std::vector<void*>{dialog.hostObject, other.hostObject}));
  // The subtree starts with its root and goes depth first: the frame is followed by its three
  // buttons before the dialog's next child, the field.
  EXPECT_EQ(widgets().subtree(dialog.hostObject),
            (std::vector<void*>{dialog.hostObject, frame.hostObject, apply.hostObject, cancel.hostObject,
                                option.hostObject, field.hostObject}));

  EXPECT_EQ(driver().find(dialog.hostObject, WidgetKind::PushButton, "Apply"), apply.hostObject);
  EXPECT_EQ(driver().find(other.hostObject, WidgetKind::PushButton, "Apply"), otherApply.hostObject);
  // find() wants exactly one match. From a null root both dialogs are searched, the two Apply
  // buttons match and the answer is null, while findAll() returns both.
  EXPECT_EQ(driver().find(nullptr, WidgetKind::PushButton, "Apply"), nullptr) << "two under no one dialog";
  EXPECT_EQ(driver().findAll(nullptr, WidgetKind::PushButton, "Apply").size(), 2u);
  EXPECT_EQ(driver().find(dialog.hostObject, WidgetKind::CheckButton, "Apply"), nullptr) << "kind matters";
  EXPECT_EQ(driver().findAll(dialog.hostObject, WidgetKind::PushButton).size(), 2u);
  EXPECT_EQ(driver().find(nullptr, WidgetKind::DialogBox, "Other"), other.hostObject);
}

// Three kinds of bad parent are tried: none, a widget that cannot hold others, and a handle that
// is not live. The test widgets send the request even without a parent, so all three refusals come
// from the host.
TEST_F(StandinWidgetsTest, CreationsWithoutASuitableParentAreRefused)
{
  Dialog dialog("Parent");
  Button button(&dialog, "Not a container");
  const std::size_t before = widgets().widgetCount();
  korvStandin::StderrCapture err;
  Button noParent(nullptr, "No parent");
  Button inButton(&button, "In a button");
  // A bare proxy with a made-up handle plays the dead parent. The handle is reset after use so
  // that the proxy's destructor does not act on it.
  PIGUI::PIWindow gone;
  gone.hostObject = reinterpret_cast<void*>(0xdead0);
  Button inUnknown(&gone, "In a dead parent");
  gone.hostObject = nullptr;
  const std::string said = err.text();

  EXPECT_EQ(noParent.hostObject, nullptr);
  EXPECT_EQ(inButton.hostObject, nullptr);
  EXPECT_EQ(inUnknown.hostObject, nullptr);
  // The refused creations leave nothing half made: the count is the same as before them, and the
  // three proxies hold a null handle.
  EXPECT_EQ(widgets().widgetCount(), before);
  // The refusals are kept in the order of the attempts. The size is asserted first because the
  // lines below index the list.
  ASSERT_EQ(gui().refusals().size(), 3u);
  EXPECT_NE(gui().refusals()[0].find("a push button needs a parent"), std::string::npos);
  EXPECT_NE(gui().refusals()[1].find("a push button cannot hold a push button"), std::string::npos);
  EXPECT_NE(gui().refusals()[2].find("is not a live widget"), std::string::npos);
  EXPECT_NE(said.find("korvid-standin: service 118 refused"), std::string::npos);
}

// Only the dialog's proxy is deleted, and the host takes the frame and the button inside it along.
// The handles are saved beforehand so that they can be looked up afterwards.
TEST_F(StandinWidgetsTest, DestroyingAContainerTakesItsWidgetsWithIt)
{
  Dialog* dialog = new Dialog("Going");
  Frame* frame = new Frame(dialog);
  Button* button = new Button(frame, "Inside");
  void* fh = frame->hostObject;
  void* bh = button->hostObject;
  // Gives the focus to a widget that is about to go, to show that the host does not keep a dead
  // handle as the focused one.
  button->setFocus();
  delete dialog;
  EXPECT_EQ(widgets().find(fh), nullptr);
  EXPECT_EQ(widgets().find(bh), nullptr);
  EXPECT_EQ(widgets().focused(), nullptr);
  EXPECT_TRUE(widgets().topLevels().empty());
  // The button must leave the host's register of live objects as well as the tree of widgets.
  EXPECT_FALSE(host().objects().isLive(bh));
  // The child proxies still hold their handles; asking about them or deleting them is harmless.
  EXPECT_FALSE(button->shown());
  EXPECT_EQ(button->getValueInt(), -1);
  EXPECT_GT(widgets().unknownHandleRequests(), 0u);
  delete button;
  delete frame;
}

// One functor serves all the widgets, so the handler can tell them apart by the sender alone. The
// calls are checked by position, in the order of the actions below.
TEST_F(StandinWidgetsTest, UserActionsDeliverTheSenderAndTheDataOfTheirKind)
{
  Handlers target;
  FunctorTwoParams__* f = makeCallbackFunctor(&target, &Handlers::onCmdPress);
  Dialog dialog("Events");
  dialog.show();
  Button push(&dialog, "Push", f);
  Button check(&dialog, "Check", f, PI_GUI_CREATE_CHECK_BUTTON);
  Button radio(&dialog, "Radio", f, PI_GUI_CREATE_RADIO_BUTTON);
  guitest::TextField field(&dialog, 20, f);
  IntWidget spinner(&dialog, PI_GUI_CREATE_SPINNER, 4, f);
  IntWidget well(&dialog, PI_GUI_CREATE_COLOR_WELL, 0x11223344, f);
  guitest::List list(&dialog, "Name", 80);
  list.mapFunction(f);
  // The rows go straight into the host's model, without a request from the plug-in. Four are
  // needed because the user chooses row 3.
  for (const char* row : {"a", "b", "c", "d"})
    widgets().appendRow(*widgets().find(list.hostObject), row, nullptr);

  EXPECT_TRUE(driver().click(push.hostObject));
  EXPECT_TRUE(driver().toggle(check.hostObject));
  // The second toggle unchecks the button, which is why the data of the first is 1 and that of the
  // second is 0.
  EXPECT_TRUE(driver().toggle(check.hostObject));
  EXPECT_TRUE(driver().toggle(radio.hostObject));
  EXPECT_TRUE(driver().typeText(field.hostObject, "hello"));
  EXPECT_TRUE(driver().setNumber(spinner.hostObject, 12));
  // The driver takes an int, so the colour goes in as a negative number.
  EXPECT_TRUE(driver().setNumber(well.hostObject, static_cast<int>(0xff00ff00u)));
  EXPECT_TRUE(driver().choose(list.hostObject, 3));

  ASSERT_EQ(target.calls.size(), 8u);
  const std::vector<PIObject*> senders = {&push, &check, &check, &radio, &field, &spinner, &well, &list};
  for (std::size_t i = 0; i < senders.size(); ++i)
    EXPECT_EQ(target.calls[i].sender, senders[i]) << i;
  EXPECT_EQ(target.calls[0].data, nullptr);
  EXPECT_EQ(asInt(target.calls[1].data), 1);
  EXPECT_EQ(asInt(target.calls[2].data), 0);
  EXPECT_EQ(asInt(target.calls[3].data), 1);
  // Compared as unsigned: the colour must arrive as 0xff00ff00, without the sign being carried
  // into the upper half of a 64-bit pointer.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(target.calls[6].data), 0xff00ff00u);
  EXPECT_EQ(asInt(target.calls[7].data), 3);
  EXPECT_EQ(asInt(target.calls[5].data), 12);

  // What the user did is what the plug-in reads back.
  EXPECT_FALSE(check.isChecked());
  EXPECT_TRUE(radio.isChecked());
  EXPECT_EQ(field.getValueText(), "hello");
  EXPECT_EQ(spinner.getValueInt(), 12);
  EXPECT_EQ(list.getValueInt(), 3);
  EXPECT_EQ(static_cast<unsigned>(well.getValueInt()), 0xff00ff00u);
}

// For a text field the data points to the characters themselves. The handler copies them into a
// std::string during the call, so the check afterwards does not depend on how long the pointer
// stays valid.
TEST_F(StandinWidgetsTest, TheTextFieldsHandlerReadsTheTextItWasGiven)
{
  struct Reader
  {
    int onCmdText(PIObject*, void* data)
    {
      text = static_cast<const char*>(data);
      return 1;
    }
    std::string text;
  } reader;
  Dialog dialog("Text");
  dialog.show();
  guitest::TextField field(&dialog, 20, makeCallbackFunctor(&reader, &Reader::onCmdText));
  ASSERT_TRUE(driver().typeText(field.hostObject, "typed by a user"));
  EXPECT_EQ(reader.text, "typed by a user");
}

// Each obstacle is set up and lifted in turn, so that one reason at a time stops the click: a
// hidden dialog, a disabled button, a hidden frame, a disabled frame. The state of a container
// counts for what is inside it.
TEST_F(StandinWidgetsTest, AUserReachesOnlyEnabledShownWidgetsOfTheRightKind)
{
  Handlers target;
  FunctorTwoParams__* f = makeCallbackFunctor(&target, &Handlers::onCmdPress);
  Dialog dialog("Reach");
  Frame frame(&dialog);
  Button button(&frame, "Go", f);

  EXPECT_FALSE(driver().click(button.hostObject)) << "the dialog is not shown yet";
  EXPECT_NE(driver().lastError().find("hidden or disabled"), std::string::npos);
  dialog.show();
  EXPECT_TRUE(driver().click(button.hostObject)) << driver().lastError();
  button.disable();
  EXPECT_FALSE(driver().click(button.hostObject));
  button.enable();
  frame.hide();
  EXPECT_FALSE(driver().click(button.hostObject));
  frame.show();
  frame.disable();
  EXPECT_FALSE(driver().click(button.hostObject));
  frame.enable();
  // The button can be reached again by now, so this is refused for its kind alone, and the error
  // says so.
  EXPECT_FALSE(driver().toggle(button.hostObject));
  EXPECT_NE(driver().lastError().find("cannot toggle a push button"), std::string::npos);
  EXPECT_FALSE(driver().click(nullptr));
  // One click went through, the one just after the dialog was shown. The refused actions must not
  // have run the handler.
  EXPECT_EQ(target.calls.size(), 1u);
}

// mapFunction() adds a functor to the one given at construction and does not replace it, so one
// click on the first button logs "later" twice.
TEST_F(StandinWidgetsTest, AllBoundFunctorsRunInOrderAndAHandlerMayDeleteItsWidget)
{
  struct Closer
  {
    int onCmdClose(PIObject* sender, void*)
    {
      order.push_back("close");
      // The widget goes away while its event is still being delivered. The delivery must notice
      // this before it turns to the next functor.
      delete sender;
      return 1;
    }
    int onCmdLater(PIObject*, void*)
    {
      order.push_back("later");
      return 1;
    }
    std::vector<std::string> order;
  } closer;
  Dialog dialog("Close");
  dialog.show();
  Button* other = new Button(&dialog, "Other", makeCallbackFunctor(&closer, &Closer::onCmdLater));
  other->mapFunction(makeCallbackFunctor(&closer, &Closer::onCmdLater));
  ASSERT_TRUE(driver().click(other->hostObject));
  EXPECT_EQ(closer.order, (std::vector<std::string>{"later", "later"}));

  Button* closing = new Button(&dialog, "Close", makeCallbackFunctor(&closer, &Closer::onCmdClose));
  closing->mapFunction(makeCallbackFunctor(&closer, &Closer::onCmdLater));
  // The handler deletes the proxy, so closing must not be used after the click. The saved handle
  // is what the later checks go by.
  void* h = closing->hostObject;
  closer.order.clear();
  // The click counts as done although the widget did not survive it.
  ASSERT_TRUE(driver().click(h));
  EXPECT_EQ(closer.order, std::vector<std::string>{"close"}) << "the widget is gone after the first";
  EXPECT_EQ(widgets().find(h), nullptr);
  // Delivering to a handle that is gone runs nothing and returns 0.
  EXPECT_EQ(driver().deliver(h, nullptr), 0);
  // The other button was deleted by its handler, so this is the one left to free.
  delete other;
}

TEST_F(StandinWidgetsTest, AWidgetWhoseProxyIsGoneSendsItsEventsWithoutASender)
{
  Handlers target;
  Dialog dialog("Kept");
  dialog.show();
  Button* button = new Button(&dialog, "Kept", makeCallbackFunctor(&target, &Handlers::onCmdPress));
  void* h = button->hostObject;
  // With this set to false the destructor leaves the host's widget in place. The widget keeps its
  // functors but loses its link to the proxy.
  button->ownsHostObject = false;  // the proxy lets go of its widget
  delete button;
  ASSERT_NE(widgets().find(h), nullptr);
  EXPECT_EQ(widget(h).proxy, nullptr);
  ASSERT_TRUE(driver().click(h));
  ASSERT_EQ(target.calls.size(), 1u);
  // The sender would be the deleted proxy, so the handler gets null instead. A handler bound to
  // such a widget has to allow for that.
  EXPECT_EQ(target.calls[0].sender, nullptr);
}

TEST_F(StandinWidgetsTest, TheCheckStateAndTheIntValueOfAToggleAreOne)
{
  Dialog dialog("Toggles");
  Button check(&dialog, "Check", nullptr, PI_GUI_CREATE_CHECK_BUTTON);
  // Any number other than zero checks the button, and the stored state is a plain yes or no: 5 is
  // read back as 1. The floating-point 0.0 below unchecks it in the same way.
  check.setValue(5);
  EXPECT_TRUE(widget(check.hostObject).checked);
  EXPECT_EQ(check.getValueInt(), 1);
  check.setValue(0.0);
  EXPECT_FALSE(widget(check.hostObject).checked);
  check.setCheck(true);
  EXPECT_EQ(check.getValueInt(), 1);
  // A string sets the button's label and leaves its state alone, so the check set just before is
  // still there.
  check.setValue(std::string("Renamed"));
  EXPECT_EQ(widget(check.hostObject).text, "Renamed");
  EXPECT_TRUE(check.isChecked());
}
}
