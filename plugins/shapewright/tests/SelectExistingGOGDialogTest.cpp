// The existing-overlay chooser against the stand-in's overlays and platforms.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIList.h"
#include "plugins/shapewright/SelectExistingGOGDialog.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"

namespace
{
using OverlayEditor::SelectExistingGOGDialog;

// Checks the dialog that lists the host's overlays, where a row is the file name, a tab and the
// platform name, or Absolute for an overlay without a platform. load() registers an overlay with
// the test host, rows() reads the list widget, and select() picks a row and asks the dialog for
// its file and platform id. A test calls dialog() first, since rows() and select() go through
// dialog_.
class SelectExistingGOGDialogTest : public swTest::EditorTest
{
protected:
  void TearDown() override
  {
    // The dialog goes before the base class's teardown, while the host it lists from is still set
    // up.
    dialog_.reset();
    EditorTest::TearDown();
  }
  SelectExistingGOGDialog& dialog()
  {
    dialog_.reset(new SelectExistingGOGDialog(nullptr));
    return *dialog_;
  }
  // An overlay in the host under a handle of the test's own.
  void load(int slot, const std::string& file, unsigned long host = 0)
  {
    korvStandin::GogOverlay overlay;
    overlay.fileName = file;
    overlay.host = host;
    // The slot's address is the key under which the host knows the overlay; remove() is later
    // given the same address.
    display().gogs().add(&handles_[slot], overlay);
  }
  std::vector<std::string> rows()
  {
    std::vector<std::string> out;
    const korvStandin::Widget* list = driver().widget(dialog_->list()->hostObject);
    for (const auto& row : list->rows)
      out.push_back(row.text);
    return out;
  }
  std::pair<std::string, unsigned long> select(int row)
  {
    // EXPECT rather than ASSERT, because ASSERT macros need a function that returns void.
    EXPECT_TRUE(driver().selectRow(dialog_->list()->hostObject, row));
    // Marker values that no test expects, so a getSelection() that writes nothing shows up in the
    // comparison.
    std::pair<std::string, unsigned long> choice("(none)", 99);
    dialog_->getSelection(choice.first, choice.second);
    return choice;
  }

  std::unique_ptr<SelectExistingGOGDialog> dialog_;
  char handles_[8] = {};
};

TEST_F(SelectExistingGOGDialogTest, NothingLoadedGivesAnEmptyListAndNoSelection)
{
  dialog().show();
  EXPECT_TRUE(rows().empty());
  std::string name = "kept";
  unsigned long id = 7;
  // With nothing selected, both arguments keep the caller's values.
  dialog_->getSelection(name, id);
  EXPECT_EQ("kept", name);
  EXPECT_EQ(7u, id);
}

TEST_F(SelectExistingGOGDialogTest, AttachedAndAbsoluteRowsCarryTheirPlatform)
{
  const unsigned long ship = platform("Ship");
  load(0, "a.gog", ship);
  load(1, "b.gog", ship);
  load(2, "zones.gog");
  dialog().show();
  const std::vector<std::string> shown = rows();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ("a.gog\tShip", shown[0]);
  EXPECT_EQ("b.gog\tShip", shown[1]);
  EXPECT_EQ((std::pair<std::string, unsigned long>("a.gog", ship)), select(0));
  EXPECT_EQ((std::pair<std::string, unsigned long>("b.gog", ship)), select(1));
  // The absolute row is searched for instead of assumed to be third; its offset in the copied rows
  // is the row number to select.
  const auto zones = std::find(shown.begin(), shown.end(), "zones.gog\tAbsolute");
  ASSERT_NE(shown.end(), zones);
  EXPECT_EQ((std::pair<std::string, unsigned long>("zones.gog", 0)),
            select(static_cast<int>(zones - shown.begin())));
}

TEST_F(SelectExistingGOGDialogTest, TheHostsLoadsAndRemovalsRefreshTheHiddenList)
{
  dialog().show();
  dialog_->hide();
  load(0, "zones.gog");
  // No refresh is called here: the load alone has updated the list, although the dialog is hidden.
  EXPECT_EQ((std::vector<std::string>{"zones.gog\tAbsolute"}), rows());
  load(1, "more.gog");
  EXPECT_EQ(2u, rows().size());
  ASSERT_TRUE(display().gogs().remove(&handles_[0]));
  EXPECT_EQ((std::vector<std::string>{"more.gog\tAbsolute"}), rows());
  // Refreshing again neither duplicates rows nor leaks the ids (LeakSanitizer).
  const unsigned long ship = platform("Ship");
  load(2, "a.gog", ship);
  dialog_->refreshGOGList();
  dialog_->refreshGOGList();
  const std::vector<std::string> shown = rows();
  EXPECT_EQ(1, std::count(shown.begin(), shown.end(), std::string("a.gog\tShip")));
  EXPECT_EQ(1, std::count(shown.begin(), shown.end(), std::string("more.gog\tAbsolute")));
}
}
