// A dialog built as a plug-in builds one — a tab widget with a group box holding a
// matrix of label and field pairs, an option menu, a two-column list, a check button,
// a spinner, a colour well and a button — seen in the stand-in as its widget tree,
// and driven as a user would: each action runs the bound handler with the right
// sender, and the getters read back what the user did.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITabWidget.h"
#include "framework/gui/PITextField.h"
#include "framework/gui/tests/GuiTestWidgets.h"
#include "standin/host/gui/WidgetTreeDump.h"

namespace
{
using namespace PIGUI;

// Layout hints as FOX spells them.
const int kFillX = 0x400;
const int kFillY = 0x800;
const int kFixedWidth = 0x100;
const int kGroovedFrame = 0x4000;

// The rows carry the addresses of these ints, and a test compares getItemData(3) with
// &g_platforms[3]. The values are not read, so what the ints hold does not matter.
int g_platforms[4];  // the rows' user data

// The constructor builds the whole tree, and each handler passes what it saw to record(), so calls
// holds the events in the order they arrived. Observing its own closing puts that event into the
// same log. The widget proxies are public so that the tests can compare senders and reach the
// handles.
class TrackSettingsDialog : public PIDialogBox, public PIDialogBox::CloseObserver
{
public:
  // One event as the plug-in saw it. readBack is taken while the handler runs, so an expected
  // "Kestrel" or "60" also shows that the widget held its new value before the handler was called.
  struct Call
  {
    std::string handler;
    PIObject* sender;
    void* data;
    std::string readBack;  // what the handler read from its widget
  };

  // Parents are made before their children, and siblings appear in the tree in the order they are
  // made here. A changed argument, text or order must be matched in kBuiltTree.
  TrackSettingsDialog() : PIDialogBox("Track Settings", nullptr, 0, 400, 300, 8, 8, 8, 8, 4, 4)
  {
    // The flags combine to 0x400 | 0x800 = 0xc00, which is the last number in the braces of the
    // tab widget's line in kBuiltTree.
    tabs_.reset(new PITabWidget(this, kFillX | kFillY, 0, 0, 2, 2, 2, 2));
    // The page comes back as a raw pointer and is held here like the widgets made with new.
    // General is added first and is the current tab without being selected, so Display starts out
    // of the user's reach.
    general_.reset(tabs_->addTab("General"));
    display_.reset(tabs_->addTab("Display"));

    group_.reset(new PIGroupBox(general_.get(), "Platform", kGroovedFrame | kFillX, 0, 0, 4, 4, 4, 4, 2, 2));
    // With two cells per row, the order of creation pairs the widgets: name label and text field,
    // then units label and option menu. A widget added in between would shift the pairs after it.
    matrix_.reset(new PIHorizontalMatrix(group_.get(), 2, kFillX, 0, 0, 0, 0, 0, 0, 2, 2));
    // The tab and the words after it stay part of the label's text, and the dump writes the tab as
    // an escaped \t.
    nameLabel_.reset(new PILabel(matrix_.get(), "Name:\tThe platform to follow", 0, 0, 0, 2, 2, 2, 2));
    name_.reset(new PITextField(matrix_.get(), 20, functor(&TrackSettingsDialog::onCmdName), kFixedWidth, 200, 0, 2,
                                2, 2, 2));
    name_->setPlaceholderText("platform name");
    unitsLabel_.reset(new PILabel(matrix_.get(), "Units:", 0, 0, 0, 2, 2, 2, 2));
    // No option is chosen here. Once options have been appended the first of them is current,
    // which the expected tree shows as current 0.
    units_.reset(new PIOptionMenu(matrix_.get(), functor(&TrackSettingsDialog::onCmdUnits), 0, 0, 0, 2, 2, 2, 2));
    for (const char* option : {"Metres", "Feet", "Nautical miles"})
      units_->appendOption(option);

    // The constructor makes the first column, "Platform" at 120, and appendHeader adds the second.
    // The rows below give their cells in one string parted by a tab: "Alpha\t1200" becomes "Alpha"
    // | "1200".
    list_.reset(new PIList(general_.get(), "Platform", 120, kFillX | kFillY, 0, 100));
    list_->appendHeader("Range", 80);
    // A new list starts with extended selection, so this call is what puts selection mode 1 into
    // the expected tree.
    list_->setSelectionMode(PIList::SingleSelection);
    // The list's constructor is given no functor, unlike those of the other input widgets, so its
    // handler is bound in a separate step.
    list_->mapFunction(functor(&TrackSettingsDialog::onCmdList));
    const char* rows[] = {"Alpha\t1200", "Bravo\t850", "Charlie\t430", "Delta\t95"};
    for (int i = 0; i < 4; ++i)
      list_->appendItem(rows[i], &g_platforms[i]);

    labels_.reset(new PICheckButton(display_.get(), "Show labels", functor(&TrackSettingsDialog::onCmdLabels), 0, 0,
                                    0, 2, 2, 2, 2));
    rate_.reset(new PISpinner(display_.get(), 4, 1, 60, functor(&TrackSettingsDialog::onCmdRate), 0, 0, 0, 2, 2, 2, 2));
    rate_->setValue(10);
    colour_.reset(new PIColorWell(display_.get(), 0xff00ff00u, functor(&TrackSettingsDialog::onCmdColour), 0, 0, 0,
                                  2, 2, 2, 2));

    // The parent is the dialog and not a tab page, so the button can be clicked whichever tab is
    // current. The test clicks it while Display is shown.
    apply_.reset(new PIButton(this, "Apply", functor(&TrackSettingsDialog::onCmdApply), kFillX, 0, 0, 2, 2, 2, 2));
    registerCloseObserver(this);
  }

  void onClose(PIDialogBox* dialog) override { calls.push_back({"close", dialog, nullptr, ""}); }

  int onCmdName(PIObject* sender, void* data) { return record("name", sender, data, name_->getValueText()); }
  // Index and text are read together to show that they agree: choosing option 2 gives "2 Nautical
  // miles".
  int onCmdUnits(PIObject* sender, void* data)
  {
    return record("units", sender, data, std::to_string(units_->getValueInt()) + " " + units_->getValueText());
  }
  // The 0 asks for the first selected row, which is enough with single selection. The row's text
  // comes back with its tab, so row 3 gives "3 Delta\t95".
  int onCmdList(PIObject* sender, void* data)
  {
    const int row = list_->getSelectedItem(0);
    return record("list", sender, data, std::to_string(row) + " " + list_->getItemText(row));
  }
  int onCmdLabels(PIObject* sender, void* data)
  {
    return record("labels", sender, data, labels_->isChecked() ? "checked" : "unchecked");
  }
  int onCmdRate(PIObject* sender, void* data) { return record("rate", sender, data, std::to_string(rate_->getValueInt())); }
  // A colour with a high alpha byte does not fit a positive int: 0xff0000ff is read back as a
  // negative number. The cast to unsigned makes it 4278190335, the same text that
  // std::to_string(0xff0000ffu) gives in the expected rows.
  int onCmdColour(PIObject* sender, void* data)
  {
    return record("colour", sender, data, std::to_string(static_cast<unsigned>(colour_->getValueInt())));
  }
  int onCmdApply(PIObject* sender, void* data) { return record("apply", sender, data, ""); }

  std::vector<Call> calls;
  // Members are destroyed in reverse order of declaration, so the button and the inner widgets go
  // before the matrix, the group box, the pages and at last the tab widget. The base dialog goes
  // after them. Keep parents declared above their children.
  std::unique_ptr<PITabWidget> tabs_;
  std::unique_ptr<PIVerticalFrame> general_, display_;
  std::unique_ptr<PIGroupBox> group_;
  std::unique_ptr<PIHorizontalMatrix> matrix_;
  std::unique_ptr<PILabel> nameLabel_, unitsLabel_;
  std::unique_ptr<PITextField> name_;
  std::unique_ptr<PIOptionMenu> units_;
  std::unique_ptr<PIList> list_;
  std::unique_ptr<PICheckButton> labels_;
  std::unique_ptr<PISpinner> rate_;
  std::unique_ptr<PIColorWell> colour_;
  std::unique_ptr<PIButton> apply_;

private:
  // The functor is bound to this dialog, so it must not be run after the dialog is gone. The
  // widgets that hold such functors are members and end with it.
  FunctorTwoParams__* functor(int (TrackSettingsDialog::*handler)(PIObject*, void*))
  {
    return makeCallbackFunctor(this, handler);
  }
  int record(const char* handler, PIObject* sender, void* data, const std::string& readBack)
  {
    calls.push_back({handler, sender, data, readBack});
    return 1;
  }
};

class SettingsDialogTest : public guitest::GuiFixture
{
};

// The braces hold the two size numbers, six further layout numbers and the flags in hex, although
// the constructors take the flags before the size. The text field's kFixedWidth, 200, 0 is
// therefore printed as {200, 0, ..., 0x100}. Widgets given only four of the six, such as the
// labels, show 2, 2 for the rest. Each level of nesting adds two spaces.
const char* const kBuiltTree =
    "dialog box \"Track Settings\" {400, 300, 8, 8, 8, 8, 4, 4, 0x0} shown close observers 1\n"
    "  tab widget {0, 0, 2, 2, 2, 2, 2, 2, 0xc00} current tab 0\n"
    "    tab page \"General\" {0, 0, 2, 2, 2, 2, 2, 2, 0x0}\n"
    "      group box \"Platform\" {0, 0, 4, 4, 4, 4, 2, 2, 0x4400}\n"
    "        horizontal matrix {0, 0, 0, 0, 0, 0, 2, 2, 0x400} 2 per row\n"
    "          label \"Name:\\tThe platform to follow\" {0, 0, 2, 2, 2, 2, 2, 2, 0x0}\n"
    "          text field {200, 0, 2, 2, 2, 2, 2, 2, 0x100} text \"\" columns 20 placeholder \"platform name\"\n"
    "          label \"Units:\" {0, 0, 2, 2, 2, 2, 2, 2, 0x0}\n"
    "          option menu {0, 0, 2, 2, 2, 2, 2, 2, 0x0} options [\"Metres\", \"Feet\", \"Nautical miles\"] current 0\n"
    "      list {0, 100, 2, 2, 2, 2, 2, 2, 0xc00} columns [\"Platform\" 120, \"Range\" 80] rows 4 selection mode 1\n"
    "        row 0 \"Alpha\" | \"1200\"\n"
    "        row 1 \"Bravo\" | \"850\"\n"
    "        row 2 \"Charlie\" | \"430\"\n"
    "        row 3 \"Delta\" | \"95\"\n"
    "    tab page \"Display\" {0, 0, 2, 2, 2, 2, 2, 2, 0x0}\n"
    "      check button \"Show labels\" {0, 0, 2, 2, 2, 2, 2, 2, 0x0} unchecked\n"
    "      spinner {0, 0, 2, 2, 2, 2, 2, 2, 0x0} value 10 range 1..60 columns 4\n"
    "      colour well {0, 0, 2, 2, 2, 2, 2, 2, 0x0} colour 0xff00ff00\n"
    "  push button \"Apply\" {0, 0, 2, 2, 2, 2, 2, 2, 0x400}\n";

// Dumping by handle gives one window, while a null root gives the top-level windows. The two texts
// agree because no other window exists. The handle 0x1 belongs to no widget and gives an empty
// text.
TEST_F(SettingsDialogTest, TheDialogAppearsInTheStandInAsItsTree)
{
  TrackSettingsDialog dialog;
  dialog.show();
  EXPECT_EQ(korvStandin::dumpWidgetTree(widgets(), dialog.hostObject), kBuiltTree);
  EXPECT_EQ(korvStandin::dumpWidgetTree(widgets(), nullptr), kBuiltTree) << "the only top-level window";
  EXPECT_EQ(korvStandin::dumpWidgetTree(widgets(), reinterpret_cast<void*>(0x1)), "");
}

TEST_F(SettingsDialogTest, UserActionsRunTheBoundHandlersWithTheirSendersAndTheGettersReadBack)
{
  TrackSettingsDialog dialog;
  // The driver refuses widgets that are not on show, so the dialog must be shown before the first
  // action.
  dialog.show();
  auto& d = driver();
  void* root = dialog.hostObject;
  using korvStandin::WidgetKind;

  // The dialog holds one widget of this kind, so index 0 is unambiguous. at() throws if the search
  // found nothing, instead of reading past the end.
  ASSERT_TRUE(d.typeText(d.findAll(root, WidgetKind::TextField).at(0), "Kestrel")) << d.lastError();
  ASSERT_TRUE(d.choose(d.findAll(root, WidgetKind::OptionMenu).at(0), 2)) << d.lastError();
  ASSERT_TRUE(d.selectRow(d.findAll(root, WidgetKind::List).at(0), 3)) << d.lastError();
  // find() also returns widgets on a page that is not current, and it is the action that is
  // refused. The failed toggle must leave no entry in calls, or the count of eight below would not
  // hold.
  void* labels = d.find(root, WidgetKind::CheckButton, "Show labels");
  EXPECT_FALSE(d.toggle(labels)) << "the Display tab is not shown yet";
  // Display has to be current before its check button, spinner and colour well can be driven. No
  // handler is bound to the tab widget, so the switch adds nothing to calls.
  ASSERT_TRUE(d.selectTab(d.findAll(root, WidgetKind::TabWidget).at(0), 1)) << d.lastError();
  ASSERT_TRUE(d.toggle(labels)) << d.lastError();
  // A number outside the range is accepted and clamped, not refused: 75 becomes 60, and the
  // handler already reads 60.
  ASSERT_TRUE(d.setNumber(d.findAll(root, WidgetKind::Spinner).at(0), 75)) << d.lastError();
  ASSERT_TRUE(d.pickColor(d.findAll(root, WidgetKind::ColorWell).at(0), 0xff0000ffu)) << d.lastError();
  ASSERT_TRUE(d.click(d.find(root, WidgetKind::PushButton, "Apply"))) << d.lastError();
  ASSERT_TRUE(d.closeDialog(root)) << d.lastError();

  const std::vector<TrackSettingsDialog::Call>& calls = dialog.calls;
  // This has to stop the test on a mismatch, because the loop below indexes expected, which has
  // eight entries, by the size of calls.
  ASSERT_EQ(calls.size(), 8u);
  struct Expected
  {
    const char* handler;
    PIObject* sender;
    std::string readBack;
  };
  const Expected expected[] = {
      {"name", dialog.name_.get(), "Kestrel"},
      {"units", dialog.units_.get(), "2 Nautical miles"},
      {"list", dialog.list_.get(), "3 Delta\t95"},
      {"labels", dialog.labels_.get(), "checked"},
      {"rate", dialog.rate_.get(), "60"},  // kept inside the range 1..60
      {"colour", dialog.colour_.get(), std::to_string(0xff0000ffu)},
      {"apply", dialog.apply_.get(), ""},
      {"close", &dialog, ""},
  };
  for (std::size_t i = 0; i < calls.size(); ++i)
  {
    SCOPED_TRACE(expected[i].handler);
    EXPECT_EQ(calls[i].handler, expected[i].handler);
    EXPECT_EQ(calls[i].sender, expected[i].sender);
    EXPECT_EQ(calls[i].readBack, expected[i].readBack);
  }
}

// Here the handles come from the proxies and the results of the actions are not checked. A refused
// action would show up as a wrong value in the getters below.
TEST_F(SettingsDialogTest, WhatTheUserDidIsWhatThePlugInReadsAndWhatTheTreeShows)
{
  TrackSettingsDialog dialog;
  dialog.show();
  auto& d = driver();
  d.typeText(dialog.name_->hostObject, "Kestrel");
  d.choose(dialog.units_->hostObject, 2);
  d.selectRow(dialog.list_->hostObject, 3);
  d.selectTab(dialog.tabs_->hostObject, 1);
  d.toggle(dialog.labels_->hostObject);
  // This tries the lower end of the range: 0 is raised to 1.
  d.setNumber(dialog.rate_->hostObject, 0);

  EXPECT_EQ(dialog.name_->getValueText(), "Kestrel");
  EXPECT_EQ(dialog.units_->getValueInt(), 2);
  EXPECT_EQ(dialog.units_->getValueText(), "Nautical miles");
  EXPECT_EQ(dialog.list_->getSelectedItem(0), 3);
  EXPECT_EQ(dialog.list_->getItemData(3), &g_platforms[3]);
  EXPECT_TRUE(dialog.labels_->isChecked());
  EXPECT_EQ(dialog.rate_->getValueInt(), 1) << "kept inside the range 1..60";
  EXPECT_EQ(dialog.tabs_->current(), 1);

  const std::string tree = korvStandin::dumpWidgetTree(widgets(), dialog.hostObject);
  // Each fragment holds enough of its line to belong to one widget. The bracket before "current
  // 2", for instance, ties it to the option menu and not to the tab widget.
  for (const char* line : {"  tab widget {0, 0, 2, 2, 2, 2, 2, 2, 0xc00} current tab 1\n",
                           " text field {200, 0, 2, 2, 2, 2, 2, 2, 0x100} text \"Kestrel\" columns 20",
                           "\"Nautical miles\"] current 2\n", "        row 3 \"Delta\" | \"95\" selected\n",
                           "check button \"Show labels\" {0, 0, 2, 2, 2, 2, 2, 2, 0x0} checked\n",
                           "spinner {0, 0, 2, 2, 2, 2, 2, 2, 0x0} value 1 range 1..60"})
    EXPECT_NE(tree.find(line), std::string::npos) << line << "\nin\n" << tree;
}

TEST_F(SettingsDialogTest, ClearingTheListEmptiesItsRowsAndKeepsItsColumns)
{
  TrackSettingsDialog dialog;
  // Building the dialog has already filled the journal, so it is emptied to count just what
  // clearItems() sends.
  journal().clear();
  dialog.list_->clearItems();
  EXPECT_EQ(dialog.list_->getNumItems(), 0);
  // Four requests with this id, as many as the rows that the list held.
  EXPECT_EQ(journal().withId(128).size(), 4u);
  // The fragment runs on into the next line. "rows 0" followed directly by the Display page shows
  // that no row line is left and that both columns remain.
  EXPECT_NE(korvStandin::dumpWidgetTree(widgets(), dialog.hostObject)
                .find("columns [\"Platform\" 120, \"Range\" 80] rows 0 selection mode 1\n    tab page"),
            std::string::npos);
}

TEST_F(SettingsDialogTest, TheStandInCanPrintEachDialogAsItIsShown)
{
  std::ostringstream console;
  // The host is given a pointer to a local stream, so it must be taken back before the test ends,
  // as the last line does.
  host().setConsole(&console);
  gui().setPrintShownDialogs(true);
  TrackSettingsDialog dialog;
  EXPECT_EQ(console.str(), "");
  dialog.show();
  // Printed when the host's loop next asks, once the plug-in had its turn to fill it.
  EXPECT_EQ(console.str(), "");
  gui().printShownDialogs();
  EXPECT_EQ(console.str(), std::string("korvid-standin: dialog shown:\n") + kBuiltTree);
  // A second call adds nothing: one showing of a dialog is printed once.
  gui().printShownDialogs();
  EXPECT_EQ(console.str(), std::string("korvid-standin: dialog shown:\n") + kBuiltTree);
  host().setConsole(nullptr);
}

TEST_F(SettingsDialogTest, TextsThatCouldBreakALineAreEscaped)
{
  // The text has one case of each escape: a quote, a backslash, a line break and a control byte,
  // which comes out as \x01. The dialog is not shown, hence "hidden" at the end of its line.
  PIDialogBox dialog("Quote \" back\\slash\nnew line \x01", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  EXPECT_EQ(korvStandin::dumpWidgetTree(widgets(), dialog.hostObject),
            "dialog box \"Quote \\\" back\\\\slash\\nnew line \\x01\" {0, 0, 2, 2, 2, 2, 2, 2, 0x0} hidden\n");
  // A text that is not UTF-8 is written as it is shown: its stray bytes as Windows-1252.
  PIDialogBox older("Hafen S\xFC" "d", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  // The byte FC is ü in Windows-1252 and comes out as its UTF-8 form, C3 BC. The literals are
  // split before the "d" because a hex escape would otherwise take that letter as another digit.
  EXPECT_EQ(korvStandin::dumpWidgetTree(widgets(), older.hostObject),
            "dialog box \"Hafen S\xC3\xBC" "d\" {0, 0, 2, 2, 2, 2, 2, 2, 0x0} hidden\n");
}
}
