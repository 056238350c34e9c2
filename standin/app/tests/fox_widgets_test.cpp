// The host-drawn widgets as real FOX widgets, in process on the X server the tests
// run under: what a plug-in builds appears, follows the plug-in's changes, and what
// the person does there (FOX's own messages to the widgets' target, as FOX sends
// them) reaches the model and the plug-in's handlers.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include <gtest/gtest.h>

#include "framework/common/PIActions.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITabWidget.h"
#include "framework/gui/PITextField.h"
#include "core/String.h"
#include "standin/app/FoxWidgetView.h"
#include "standin/app/HostMainWindow.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/testing/HostFixture.h"

// Last: Xlib's macros (None, Status, ...) clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
using korvStandin::WidgetKind;

// The plug-in: a dialog of every kind of widget, and the handlers' calls.
class Panel : public PIGUI::PIDialogBox::CloseObserver
{
public:
  Panel()
  {
    dialog = new PIGUI::PIDialogBox("Probe", nullptr, 0, 400, 300, 4, 4, 4, 4, 2, 2);
    auto* frame = new PIGUI::PIVerticalFrame(dialog, FX::LAYOUT_FILL, 0, 0, 2, 2, 2, 2, 2, 2);
    auto* grid = new PIGUI::PIHorizontalMatrix(frame, 2, FX::LAYOUT_FILL_X, 0, 0, 2, 2, 2, 2, 2, 2);
    label = new PIGUI::PILabel(grid, "Name:\tThe shape's name", 0, 0, 0, 2, 2, 2, 2);
    field = new PIGUI::PITextField(grid, 12, functor(&Panel::onText), 0, 0, 0, 2, 2, 2, 2);
    check = new PIGUI::PICheckButton(grid, "Shown", functor(&Panel::onCheck), 0, 0, 0, 2, 2, 2, 2);
    spinner = new PIGUI::PISpinner(grid, 4, 0, 10, functor(&Panel::onSpin), 0, 0, 0, 2, 2, 2, 2);
    choice = new PIGUI::PIOptionMenu(grid, functor(&Panel::onChoice), 0, 0, 0, 2, 2, 2, 2);
    choice->appendOption("Circle");
    choice->appendOption("Line");
    list = new PIGUI::PIList(frame, "Name", 80, FX::LAYOUT_FILL_X | FX::LAYOUT_FIX_HEIGHT, 0, 80);
    list->appendHeader("Kind", 60);
    list->appendItem("VIPER11\tplatform", nullptr);
    list->appendItem("BANDIT1\tplatform", nullptr);
    list->setSelectionMode(PIGUI::PIList::SelectionMode(1));
    list->mapFunction(functor(&Panel::onRow));
    tabs = new PIGUI::PITabWidget(frame, FX::LAYOUT_FILL_X, 0, 0, 2, 2, 2, 2);
    PIGUI::PIVerticalFrame* first = tabs->addTab("Zones");
    new PIGUI::PILabel(first, "zones here", 0, 0, 0, 2, 2, 2, 2);
    PIGUI::PIVerticalFrame* second = tabs->addTab("Alerts");
    new PIGUI::PILabel(second, "alerts here", 0, 0, 0, 2, 2, 2, 2);
    apply = new PIGUI::PIButton(frame, "Apply\tApply the changes", functor(&Panel::onApply), 0, 0, 0, 2, 2, 2, 2);
    dialog->registerCloseObserver(this);
  }
  ~Panel() override
  {
    dialog->unregisterCloseObserver(this);
    delete dialog;
  }

  template <class F>
  FunctorTwoParams__* functor(F handler)
  {
    return makeCallbackFunctor(this, handler);
  }
  int onText(PIObject*, void* data)
  {
    calls.push_back(std::string("text ") + static_cast<const char*>(data));
    return 1;
  }
  int onCheck(PIObject*, void* data)
  {
    calls.push_back("check " + std::to_string(reinterpret_cast<std::intptr_t>(data)));
    return 1;
  }
  int onSpin(PIObject*, void* data)
  {
    calls.push_back("spin " + std::to_string(reinterpret_cast<std::intptr_t>(data)));
    return 1;
  }
  int onChoice(PIObject*, void* data)
  {
    calls.push_back("choice " + std::to_string(reinterpret_cast<std::intptr_t>(data)));
    return 1;
  }
  int onRow(PIObject*, void* data)
  {
    calls.push_back("row " + std::to_string(reinterpret_cast<std::intptr_t>(data)));
    return 1;
  }
  int onApply(PIObject*, void*)
  {
    calls.push_back("apply " + field->getValueText());
    return 1;
  }
  void onClose(PIGUI::PIDialogBox*) override { calls.push_back("closed"); }

  PIGUI::PIDialogBox* dialog;
  PIGUI::PILabel* label;
  PIGUI::PITextField* field;
  PIGUI::PICheckButton* check;
  PIGUI::PISpinner* spinner;
  PIGUI::PIOptionMenu* choice;
  PIGUI::PIList* list;
  PIGUI::PITabWidget* tabs;
  PIGUI::PIButton* apply;
  std::vector<std::string> calls;
};

class FoxWidgets : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X display";
    std::string error;
    ASSERT_TRUE(view().openHostWindows("", error)) << error;
    window = std::make_unique<korvStandin::HostMainWindow>(host());
    panel = std::make_unique<Panel>();
  }
  void TearDown() override
  {
    panel.reset();
    window.reset();
    view().windows().close();
    HostFixture::TearDown();
  }

  korvStandin::CommonViewFamily& view() { return *host().family<korvStandin::CommonViewFamily>(); }
  korvStandin::FoxWidgetView& widgets() { return window->widgets(); }
  FX::FXApp* app() { return static_cast<FX::FXApp*>(view().windows().application()); }
  // Syncs the screen with the model and lets FOX draw it.
  void sync()
  {
    window->update();
    app()->runWhileEvents();
  }
  template <class T>
  T* fox(PIObject* proxy)
  {
    return dynamic_cast<T*>(static_cast<FX::FXWindow*>(widgets().windowOf(proxy->hostObject)));
  }
  // What FOX does when the person acts on a widget: its message to its target.
  static void act(FX::FXWindow* w, void* data = nullptr, FX::FXuint type = FX::SEL_COMMAND)
  {
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getTarget(), nullptr);
    w->getTarget()->handle(w, FXSEL(type, w->getSelector()), data);
  }

  std::unique_ptr<korvStandin::HostMainWindow> window;
  std::unique_ptr<Panel> panel;
};

TEST_F(FoxWidgets, ADialogAppearsAsItsPluginBuiltIt)
{
  sync();
  auto* dialog = fox<FX::FXDialogBox>(panel->dialog);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->shown()) << "a dialog appears when its plug-in shows it";
  panel->dialog->show();
  sync();
  EXPECT_TRUE(dialog->shown());
  EXPECT_EQ(std::string(dialog->getTitle().text()), "Probe");
  auto* label = fox<FX::FXLabel>(panel->label);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(std::string(label->getText().text()), "Name:");
  EXPECT_EQ(std::string(label->getTipText().text()), "The shape's name");
  ASSERT_NE(fox<FX::FXTextField>(panel->field), nullptr);
  EXPECT_EQ(fox<FX::FXTextField>(panel->field)->getNumColumns(), 12);
  ASSERT_NE(fox<FX::FXSpinner>(panel->spinner), nullptr);
  auto* choice = fox<FX::FXListBox>(panel->choice);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->getNumItems(), 2);
  EXPECT_EQ(std::string(choice->getItemText(1).text()), "Line");
  auto* list = fox<FX::FXIconList>(panel->list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getNumHeaders(), 2);
  EXPECT_EQ(std::string(list->getHeaderText(1).text()), "Kind");
  EXPECT_EQ(list->getNumItems(), 2);
  EXPECT_EQ(std::string(list->getItemText(0).text()), "VIPER11\tplatform");
  auto* tabs = fox<FX::FXTabBook>(panel->tabs);
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->numChildren(), 4) << "a tab and a frame per page";
  // Every widget of the dialog is inside the FOX dialog.
  EXPECT_TRUE(dialog->containsChild(fox<FX::FXButton>(panel->apply)));
}

TEST_F(FoxWidgets, ThePluginsChangesReachTheScreen)
{
  panel->dialog->show();
  sync();
  panel->field->setValue(std::string("Harbour"));
  panel->check->setCheck(true);
  panel->spinner->setValue(7);
  panel->choice->setValue(1);
  panel->list->setSelectedItem(1);
  panel->list->setItemText(0, "VIPER12\tplatform");
  panel->tabs->setCurrent(1);
  panel->apply->disable();
  panel->label->hide();
  sync();
  EXPECT_EQ(std::string(fox<FX::FXTextField>(panel->field)->getText().text()), "Harbour");
  EXPECT_TRUE(fox<FX::FXCheckButton>(panel->check)->getCheck());
  EXPECT_EQ(fox<FX::FXSpinner>(panel->spinner)->getValue(), 7);
  EXPECT_EQ(fox<FX::FXListBox>(panel->choice)->getCurrentItem(), 1);
  auto* list = fox<FX::FXIconList>(panel->list);
  EXPECT_TRUE(list->isItemSelected(1));
  EXPECT_FALSE(list->isItemSelected(0));
  EXPECT_EQ(std::string(list->getItemText(0).text()), "VIPER12\tplatform");
  EXPECT_EQ(fox<FX::FXTabBook>(panel->tabs)->getCurrent(), 1);
  EXPECT_FALSE(fox<FX::FXButton>(panel->apply)->isEnabled());
  EXPECT_FALSE(fox<FX::FXLabel>(panel->label)->shown());
  // A widget the plug-in deletes leaves the screen.
  void* gone = panel->apply->hostObject;
  ASSERT_NE(widgets().windowOf(gone), nullptr);
  delete panel->apply;
  sync();
  EXPECT_EQ(widgets().windowOf(gone), nullptr);
}

TEST_F(FoxWidgets, WhatThePersonDoesReachesTheModelAndThePlugin)
{
  panel->dialog->show();
  sync();
  auto* field = fox<FX::FXTextField>(panel->field);
  field->setText("Port");
  act(field, const_cast<char*>("Port"));
  act(fox<FX::FXCheckButton>(panel->check));
  auto* spinner = fox<FX::FXSpinner>(panel->spinner);
  spinner->setValue(4);
  act(spinner);
  act(fox<FX::FXListBox>(panel->choice), reinterpret_cast<void*>(1));
  auto* list = fox<FX::FXIconList>(panel->list);
  list->selectItem(1);
  act(list, reinterpret_cast<void*>(1));
  act(fox<FX::FXTabBook>(panel->tabs), reinterpret_cast<void*>(1));
  act(fox<FX::FXButton>(panel->apply));
  EXPECT_EQ(panel->calls,
            (std::vector<std::string>{"text Port", "check 1", "spin 4", "choice 1", "row 1", "apply Port"}));
  EXPECT_EQ(panel->field->getValueText(), "Port");
  EXPECT_TRUE(panel->check->isChecked());
  EXPECT_EQ(panel->spinner->getValueInt(), 4);
  EXPECT_EQ(panel->choice->getValueInt(), 1);
  EXPECT_EQ(panel->list->getSelectedItem(0), 1);
  EXPECT_EQ(panel->tabs->current(), 1);
  // Closing the dialog's window closes the dialog: hidden, its observers told.
  act(fox<FX::FXDialogBox>(panel->dialog), nullptr, FX::SEL_CLOSE);
  EXPECT_EQ(panel->calls.back(), "closed");
  EXPECT_FALSE(panel->dialog->shown());
  sync();
  EXPECT_FALSE(fox<FX::FXDialogBox>(panel->dialog)->shown());
}

// An option's text "label\ttip" shows its label only, as a button's does (FOX's own
// convention); the plug-in's choice is the same entry.
TEST_F(FoxWidgets, AnOptionShowsItsLabelNotTheTipAfterATab)
{
  panel->choice->appendOption("Center\tCenter of the rectangle");
  panel->dialog->show();
  sync();
  auto* choice = fox<FX::FXListBox>(panel->choice);
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->getNumItems(), 3);
  EXPECT_EQ(std::string(choice->getItemText(2).text()), "Center");
  act(choice, reinterpret_cast<void*>(2));
  EXPECT_EQ(panel->choice->getValueInt(), 2);
  EXPECT_EQ(panel->calls, std::vector<std::string>{"choice 2"});
}

TEST_F(FoxWidgets, ADialogClosedInFoxsOwnWayIsClosedInTheModel)
{
  panel->dialog->show();
  sync();
  // Escape: FOX's dialog box hides itself.
  fox<FX::FXDialogBox>(panel->dialog)->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXDialogBox::ID_CANCEL), nullptr);
  sync();
  EXPECT_FALSE(panel->dialog->shown());
  EXPECT_EQ(panel->calls, std::vector<std::string>{"closed"});
}

TEST_F(FoxWidgets, AWidgetThePersonCannotReachIgnoresTheAction)
{
  panel->dialog->show();
  panel->apply->disable();
  sync();
  act(fox<FX::FXButton>(panel->apply));
  EXPECT_TRUE(panel->calls.empty());
}

TEST_F(FoxWidgets, MenuItemsGoIntoThePluginsMenuAndRunTheirHandler)
{
  int runs = 0;
  struct Owner
  {
    int* runs;
    int onShow(PIObject*, void*)
    {
      ++*runs;
      return 1;
    }
  } owner{&runs};
  FunctorTwoParams__* show = makeCallbackFunctor(&owner, &Owner::onShow);
  auto* item = new PIGUI::PIMenuItem(nullptr, "Probe...\t[", show);
  PICommon::createAction("Probe", "Show Probe", show);
  ASSERT_EQ(PICommon::initializeHotKey("Show Probe", PICommon::parseAccelerator("[")), 0);
  sync();
  auto* command = dynamic_cast<FX::FXMenuCommand*>(static_cast<FX::FXWindow*>(widgets().windowOf(item->hostObject)));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(static_cast<void*>(command->getParent()), view().windows().pluginMenuPane());
  EXPECT_EQ(std::string(command->getText().text()), "Probe...");
  EXPECT_EQ(std::string(command->getAccelText().text()), "[");
  act(command);
  EXPECT_EQ(runs, 1);
  delete item;
  sync();
}

// Two plug-ins' entries naming one key ("DIS...\t[", "TLE...\t["): the key is shown
// only on the entry whose action it runs, and follows the key when it is bound to the
// other action; an entry naming a key that runs no action shows none.
TEST_F(FoxWidgets, AMenuEntryShowsItsHotKeyOnlyWhereTheKeyOpensIt)
{
  struct Owner
  {
    int onShow(PIObject*, void*) { return 1; }
  } dis, tle, other;
  FunctorTwoParams__* showDis = makeCallbackFunctor(&dis, &Owner::onShow);
  FunctorTwoParams__* showTle = makeCallbackFunctor(&tle, &Owner::onShow);
  auto* disItem = new PIGUI::PIMenuItem(nullptr, "DIS...\t[", showDis);
  auto* tleItem = new PIGUI::PIMenuItem(nullptr, "TLE...\t[", showTle);
  auto* loneItem = new PIGUI::PIMenuItem(nullptr, "Lone...\tCtrl-F9", makeCallbackFunctor(&other, &Owner::onShow));
  PICommon::createAction("DIS", "Show DIS", showDis);
  EXPECT_EQ(PICommon::initializeHotKey("Show DIS", PICommon::parseAccelerator("[")), 0);
  PICommon::createAction("TLE", "Show TLE", showTle);
  EXPECT_EQ(PICommon::initializeHotKey("Show TLE", PICommon::parseAccelerator("[")), 3) << "the key is taken";
  sync();
  const auto keyOf = [&](PIGUI::PIMenuItem* item) {
    auto* command =
        dynamic_cast<FX::FXMenuCommand*>(static_cast<FX::FXWindow*>(widgets().windowOf(item->hostObject)));
    return command != nullptr ? std::string(command->getAccelText().text()) : std::string("(none)");
  };
  EXPECT_EQ(keyOf(disItem), "[");
  EXPECT_EQ(keyOf(tleItem), "");
  EXPECT_EQ(keyOf(loneItem), "");
  // The key given to the other action.
  ASSERT_EQ(PICommon::setHotKey("Show TLE", PICommon::parseAccelerator("["), 0), 0);
  sync();
  EXPECT_EQ(keyOf(disItem), "");
  EXPECT_EQ(keyOf(tleItem), "[");
  delete disItem;
  delete tleItem;
  delete loneItem;
  sync();
}
}

namespace
{
// When the plug-in answers what the person did by putting the model back (a menu that
// returns to its first entry, a check it refuses, a text it rewrites), the screen shows
// the model's value again, not what the person left there.
TEST_F(FoxWidgets, APluginsAnswerToThePersonReachesTheScreen)
{
  panel->dialog->show();
  sync();
  const struct
  {
    const char* what;
    std::function<void()> person;  // FOX's widget changed and its message sent
    std::function<void()> plugin;  // the plug-in's answer
    std::function<bool()> shows;   // the screen shows the answer
  } cases[] = {
      {"option menu back to its first entry",
       [&] {
         fox<FX::FXListBox>(panel->choice)->setCurrentItem(1);
         act(fox<FX::FXListBox>(panel->choice), reinterpret_cast<void*>(1));
       },
       [&] { panel->choice->setValue(0); }, [&] { return fox<FX::FXListBox>(panel->choice)->getCurrentItem() == 0; }},
      {"check refused",
       [&] {
         fox<FX::FXCheckButton>(panel->check)->setCheck(TRUE);
         act(fox<FX::FXCheckButton>(panel->check));
       },
       [&] { panel->check->setCheck(false); }, [&] { return fox<FX::FXCheckButton>(panel->check)->getCheck() == FALSE; }},
      {"text rewritten",
       [&] {
         fox<FX::FXTextField>(panel->field)->setText("port");
         act(fox<FX::FXTextField>(panel->field), const_cast<char*>("port"));
       },
       [&] { panel->field->setValue(std::string("PORT")); },
       [&] { return std::string(fox<FX::FXTextField>(panel->field)->getText().text()) == "PORT"; }},
      {"number put back",
       [&] {
         fox<FX::FXSpinner>(panel->spinner)->setValue(9);
         act(fox<FX::FXSpinner>(panel->spinner));
       },
       [&] { panel->spinner->setValue(0); }, [&] { return fox<FX::FXSpinner>(panel->spinner)->getValue() == 0; }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    c.person();
    c.plugin();
    sync();
    EXPECT_TRUE(c.shows());
  }
}

// The pixels of a FOX window as the X server has them (the window shown, nothing over it).
std::vector<unsigned long> windowPixels(FX::FXWindow* w)
{
  auto* display = static_cast<Display*>(w->getApp()->getDisplay());
  XSync(display, False);
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, w->id(), 0, 0, static_cast<unsigned>(w->getWidth()),
                            static_cast<unsigned>(w->getHeight()), AllPlanes, ZPixmap);
  if (image == nullptr)
    return pixels;
  for (int y = 0; y < w->getHeight(); ++y)
    for (int x = 0; x < w->getWidth(); ++x)
      pixels.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return pixels;
}

// Two widgets measure and draw alike: the same default width, and the same pixels in
// windows of the same size, where something is drawn.
::testing::AssertionResult sameDrawing(FX::FXWindow* a, FX::FXWindow* b)
{
  if (a->getDefaultWidth() != b->getDefaultWidth() || a->getWidth() != b->getWidth() ||
      a->getHeight() != b->getHeight())
    return ::testing::AssertionFailure() << "default widths " << a->getDefaultWidth() << " and "
                                         << b->getDefaultWidth() << ", sizes " << a->getWidth() << "x"
                                         << a->getHeight() << " and " << b->getWidth() << "x" << b->getHeight();
  a->repaint();
  b->repaint();
  const std::vector<unsigned long> pixels = windowPixels(a);
  if (std::set<unsigned long>(pixels.begin(), pixels.end()).size() < 2)
    return ::testing::AssertionFailure() << "nothing drawn";
  if (pixels != windowPixels(b))
    return ::testing::AssertionFailure() << "drawn apart";
  return ::testing::AssertionSuccess();
}

// The pixels FOX's normal font draws for a text, black on white, into an image.
std::vector<FX::FXColor> fontPixels(FX::FXApp* app, const std::string& text)
{
  constexpr int kWidth = 240, kHeight = 32;
  FX::FXImage image(app, nullptr, FX::IMAGE_KEEP | FX::IMAGE_OWNED, kWidth, kHeight);
  image.create();
  {
    FX::FXDCWindow dc(&image);
    dc.setForeground(FXRGB(255, 255, 255));
    dc.fillRectangle(0, 0, kWidth, kHeight);
    dc.setForeground(FXRGB(0, 0, 0));
    dc.setFont(app->getNormalFont());
    dc.drawText(2, app->getNormalFont()->getFontAscent() + 2, text.c_str(), static_cast<FX::FXuint>(text.size()));
  }
  image.restore();
  return std::vector<FX::FXColor>(image.getData(), image.getData() + kWidth * kHeight);
}

// Names from older files in Windows-1252 (and one that starts with such a byte), with
// the UTF-8 that the one rule of outside text reads them as, and what FOX's Xft would
// show of them on its own (the text cut at its first byte that is not UTF-8).
struct OutsideName
{
  std::string bytes, utf8, cut;
};
const OutsideName kOutsideNames[] = {
    {"Hafen S\xFC" "d", "Hafen S\xC3\xBC" "d", "Hafen S"},
    {"Gr\xFC\xDF" "e caf\xE9", "Gr\xC3\xBC\xC3\x9F" "e caf\xC3\xA9", "Gr"},
    {"Farben \xFC" "ber", "Farben \xC3\xBC" "ber", "Farben "},
    {"R\xF6t", "R\xC3\xB6t", "R"},
    {"\xC9t\xE9 \x80 5", "\xC3\x89t\xC3\xA9 \xE2\x82\xAC 5", ""},
};

// A text that is not UTF-8 is drawn and measured by FOX's font, in every widget and in
// a plug-in's own FOX windows, as Windows-1252 reads it, not cut at its first stray
// byte: each widget shows the name as its UTF-8 twin shows it.
TEST_F(FoxWidgets, ATextThatIsNotUtf8IsShownInEveryWidgetAsWindows1252ReadsIt)
{
  FX::FXFont* font = app()->getNormalFont();
  for (const OutsideName& name : kOutsideNames)
  {
    SCOPED_TRACE(name.utf8);
    EXPECT_EQ(font->getTextWidth(name.bytes.c_str(), static_cast<FX::FXuint>(name.bytes.size())),
              font->getTextWidth(name.utf8.c_str(), static_cast<FX::FXuint>(name.utf8.size())));
    EXPECT_GT(font->getTextWidth(name.bytes.c_str(), static_cast<FX::FXuint>(name.bytes.size())),
              font->getTextWidth(name.cut.c_str(), static_cast<FX::FXuint>(name.cut.size())));
    EXPECT_EQ(fontPixels(app(), name.bytes), fontPixels(app(), name.utf8));
    EXPECT_NE(fontPixels(app(), name.bytes), fontPixels(app(), name.cut));
  }

  // A plug-in's dialog: each name in a label, a button, a radio button, a tab and a
  // list row, beside its UTF-8 twin.
  auto* dialog = new PIGUI::PIDialogBox("Names", nullptr, 0, 600, 500, 4, 4, 4, 4, 2, 2);
  auto* column = new PIGUI::PIVerticalFrame(dialog, FX::LAYOUT_FILL, 0, 0, 2, 2, 2, 2, 2, 2);
  struct Twins
  {
    PIObject* bytes;
    PIObject* utf8;
  };
  std::vector<Twins> twins;
  auto* list = new PIGUI::PIList(column, "Zone", 200, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 220, 240);
  auto* tabs = new PIGUI::PITabWidget(column, 0, 0, 0, 2, 2, 2, 2);
  // The current tab is drawn raised, over its neighbours: the names' tabs are the others.
  new PIGUI::PILabel(tabs->addTab("Zones"), "page", 0, 0, 0, 2, 2, 2, 2);
  new PIGUI::PILabel(tabs->addTab("Alerts"), "page", 0, 0, 0, 2, 2, 2, 2);
  for (const OutsideName& name : kOutsideNames)
  {
    for (const std::string* text : {&name.bytes, &name.utf8})
    {
      list->appendItem(*text, nullptr);
      new PIGUI::PILabel(tabs->addTab(*text), "page", 0, 0, 0, 2, 2, 2, 2);
    }
    twins.push_back({new PIGUI::PILabel(column, name.bytes, 0, 0, 0, 2, 2, 2, 2),
                     new PIGUI::PILabel(column, name.utf8, 0, 0, 0, 2, 2, 2, 2)});
    twins.push_back({new PIGUI::PIButton(column, name.bytes, nullptr, 0, 0, 0, 2, 2, 2, 2),
                     new PIGUI::PIButton(column, name.utf8, nullptr, 0, 0, 0, 2, 2, 2, 2)});
    twins.push_back({new PIGUI::PIRadioButton(column, name.bytes, nullptr, 0, 0, 0, 2, 2, 2, 2),
                     new PIGUI::PIRadioButton(column, name.utf8, nullptr, 0, 0, 0, 2, 2, 2, 2)});
  }
  dialog->show();
  sync();
  for (std::size_t i = 0; i < twins.size(); ++i)
  {
    SCOPED_TRACE("widget " + std::to_string(i));
    auto* a = static_cast<FX::FXWindow*>(widgets().windowOf(twins[i].bytes->hostObject));
    auto* b = static_cast<FX::FXWindow*>(widgets().windowOf(twins[i].utf8->hostObject));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(sameDrawing(a, b));
  }
  auto* book = fox<FX::FXTabBook>(tabs);
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->numChildren(), 24);
  for (int k = 4; k + 2 < book->numChildren(); k += 4)
  {
    auto* a = book->childAtIndex(k);
    auto* b = book->childAtIndex(k + 2);
    EXPECT_TRUE(sameDrawing(a, b)) << "tab " << k / 4;
  }
  // The list's rows: each row of a name drawn as the row of its twin below it.
  auto* rows = fox<FX::FXIconList>(list);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->getNumItems(), 10);
  const int top = rows->getHeader()->getHeight();
  const int height = rows->getItem(0)->getHeight(rows);
  ASSERT_GT(height, 0);
  ASSERT_LE(top + 10 * height, rows->getHeight());
  rows->repaint();  // drawn now, not at the next expose
  const std::vector<unsigned long> pixels = windowPixels(rows);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(rows->getWidth() * rows->getHeight()));
  const int width = rows->getWidth() - 20;  // clear of a scroll bar
  for (int item = 0; item < 10; item += 2)
  {
    bool same = true;
    for (int y = 0; y < height && same; ++y)
      for (int x = 0; x < width && same; ++x)
        same = pixels[static_cast<std::size_t>((top + item * height + y) * rows->getWidth() + x)] ==
               pixels[static_cast<std::size_t>((top + (item + 1) * height + y) * rows->getWidth() + x)];
    EXPECT_TRUE(same) << "row " << item;
  }
  // The widgets keep the bytes they were given.
  EXPECT_EQ(std::string(rows->getItemText(0).text()), kOutsideNames[0].bytes);
  EXPECT_EQ(std::string(static_cast<FX::FXLabel*>(widgets().windowOf(twins[0].bytes->hostObject))->getText().text()),
            kOutsideNames[0].bytes);
  delete dialog;
  sync();
}

// A text field shows a name that is not UTF-8 as Windows-1252 reads it and keeps its
// bytes: left as it was, it hands the plug-in the same bytes back (a save writes what
// the file held); edited, it hands back the person's text, which reads as what the
// person saw and typed.
TEST_F(FoxWidgets, ATextFieldKeepsTheBytesItShowsAndHandsBackThePersonsText)
{
  const OutsideName& name = kOutsideNames[1];
  panel->field->setValue(name.bytes);
  panel->dialog->show();
  sync();
  auto* field = fox<FX::FXTextField>(panel->field);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(std::string(field->getText().text()), name.bytes);
  // Return without an edit.
  act(field, const_cast<char*>(field->getText().text()));
  EXPECT_EQ(panel->field->getValueText(), name.bytes);
  // The person types at the end, and after the third character "\xFC" (FOX steps over
  // a byte that is not UTF-8 as one character): what FOX does with a key's text.
  const auto type = [field](int at, const char* text) {
    field->setCursorPos(at);
    return field->handle(field, FXSEL(FX::SEL_COMMAND, FX::FXTextField::ID_INSERT_STRING), const_cast<char*>(text));
  };
  ASSERT_TRUE(type(field->getText().length(), "x"));
  ASSERT_EQ(field->getText().inc(2), 3) << "one step over the stray byte";
  ASSERT_TRUE(type(3, "\xC3\xB6"));
  act(field, const_cast<char*>(field->getText().text()));
  EXPECT_EQ(korvCore::drawableUtf8(panel->field->getValueText()), "Gr\xC3\xBC\xC3\xB6\xC3\x9F" "e caf\xC3\xA9x");
}

// A dialog whose content is taller than the screen opens no taller than the screen,
// wholly on it, as wide as its content: the content scrolls in it.
TEST_F(FoxWidgets, ADialogTallerThanTheScreenScrollsWithinIt)
{
  auto* tall = new PIGUI::PIDialogBox("Tall", nullptr, 0, 200, 100, 4, 4, 4, 4, 2, 2);
  auto* column = new PIGUI::PIVerticalFrame(tall, FX::LAYOUT_FILL, 0, 0, 2, 2, 2, 2, 2, 2);
  PIGUI::PILabel* last = nullptr;
  for (int i = 0; i < 200; ++i)
    last = new PIGUI::PILabel(column, "Row " + std::to_string(i), 0, 0, 0, 2, 2, 2, 2);
  tall->show();
  sync();
  auto* dialog = fox<FX::FXDialogBox>(tall);
  ASSERT_NE(dialog, nullptr);
  FX::FXWindow* root = app()->getRootWindow();
  int x = 0, y = 0;
  dialog->translateCoordinatesTo(x, y, root, 0, 0);
  EXPECT_GE(y, 0);
  EXPECT_LE(y + dialog->getHeight(), root->getHeight()) << "no taller than the screen";
  EXPECT_GE(x, 0);
  EXPECT_LE(x + dialog->getWidth(), root->getWidth());
  auto* scroller = dynamic_cast<FX::FXScrollWindow*>(dialog->getFirst());
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(scroller->verticalScrollBar()->shown()) << "the content scrolls";
  EXPECT_FALSE(scroller->horizontalScrollBar()->shown()) << "as wide as its content";
  // The last row is reached by scrolling to the end.
  auto* row = fox<FX::FXLabel>(last);
  ASSERT_NE(row, nullptr);
  scroller->setPosition(0, -scroller->getContentHeight());
  app()->runWhileEvents();
  int rowY = 0;
  row->translateCoordinatesTo(x, rowY, dialog, 0, 0);
  EXPECT_GE(rowY, 0);
  EXPECT_LE(rowY + row->getHeight(), dialog->getHeight());
  delete tall;
  sync();
}
}
