// The table cells: check cells flip on start-input, disabled cells stay as they are.
#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "foxwidgets/tests/FoxTestHarness.h"
#include "plugins/emitcheck/TableItems.h"
#include "plugins/emitcheck/tests/fox/WindowTestSupport.h"

using namespace FX;

namespace
{
// Checks how check, time and text cells behave, alone and inside a real FOX table. The fixture
// puts a 2 by 2 table on a stage window; a test fills cells, shows the stage and starts input,
// then looks at the cell's value, the messages caught by the recorder and the number of open
// editors.
enum
{
  ID_CELL = 77
};

class CellTest : public emitcheckTest::WindowTest
{
protected:
  void SetUp() override
  {
    WindowTest::SetUp();
    stage = std::make_unique<foxtest::Stage>(500, 200);
    // The parent window owns the table, as FOX deletes children with their parent, so the plain
    // pointer is dead once the stage is reset.
    table = new FXEditSelectableTable(stage->window(), nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    table->setTableSize(2, 2);
    // FOX sends update messages repeatedly while idle; recorded, they would upset the exact
    // message counts.
    recorder.ignored = {SEL_UPDATE};
  }

  // Starts input on a cell as the table's start-input command does.
  void startInput(int row, int column)
  {
    // The command names no cell and acts on the current one, so this has to come first.
    table->setCurrentItem(row, column);
    table->handle(table, FXSEL(SEL_COMMAND, FXTable::ID_START_INPUT), nullptr);
    foxtest::pump();
  }
  // An open cell editor is a text field that is a child of the table; isMemberOf adds 1 for each.
  int editors() const
  {
    int n = 0;
    for (FXWindow* w = table->getFirst(); w != nullptr; w = w->getNext())
      n += w->isMemberOf(FXMETACLASS(FXTextField));
    return n;
  }

  void TearDown() override
  {
    stage.reset();
    WindowTest::TearDown();
  }

  std::unique_ptr<foxtest::Stage> stage;
  FXEditSelectableTable* table = nullptr;
  foxtest::Recorder recorder;
};
}

TEST(CheckCell, ShowsItsTextAtOnce)
{
  FXCheckTableItem on(true, "[x]", "[ ]", nullptr, 0, nullptr);
  EXPECT_EQ(std::string(on.getText().text()), "[x]");
  FXCheckTableItem off(false, "Yes", "No", nullptr, 0, nullptr);
  EXPECT_EQ(std::string(off.getText().text()), "No");
  off.setValue(true);
  EXPECT_EQ(std::string(off.getText().text()), "Yes");
  EXPECT_TRUE(off.getValue());
  // The time cell keeps its number apart from the text it shows.
  FXTimeTableItem time("001 2020 01:00:00", 3600.0, nullptr);
  EXPECT_EQ(time.getValue(), 3600.0);
  EXPECT_EQ(std::string(time.getText().text()), "001 2020 01:00:00");
}

TEST_F(CellTest, StartInputFlipsAnEnabledCheckCellOnce)
{
  auto* cell = new FXCheckTableItem(false, "[x]", "[ ]", &recorder, ID_CELL, nullptr);
  table->setItem(0, 0, cell);
  stage->show();
  startInput(0, 0);
  EXPECT_TRUE(cell->getValue());
  EXPECT_EQ(std::string(cell->getText().text()), "[x]");
  // One start-input gives one message, and its sender is the table, not the cell.
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].type, static_cast<FXuint>(SEL_REPLACED));
  EXPECT_EQ(recorder.messages[0].id, static_cast<FXuint>(ID_CELL));
  EXPECT_EQ(recorder.messages[0].sender, table);
  EXPECT_EQ(recorder.messages[0].data, nullptr);
  EXPECT_EQ(editors(), 0);

  // Disabled: nothing flips, nothing is sent.
  table->disableItem(0, 0);
  // Cleared so that an empty list below speaks for the disabled attempt alone.
  recorder.clear();
  startInput(0, 0);
  EXPECT_TRUE(cell->getValue());
  EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(CellTest, OnlyEnabledTextCellsOpenAnEditor)
{
  table->setItemText(0, 1, "fixed");
  table->disableItem(0, 1);
  table->setItemText(1, 1, "free");
  stage->show();
  startInput(0, 1);
  EXPECT_EQ(editors(), 0);

  FXButton* probe = new FXButton(stage->window(), "probe", nullptr, table, FXTable::ID_START_INPUT);
  // The stage is already shown, so a widget added now needs its own create call.
  probe->create();
  table->setCurrentItem(0, 1);
  // Sends the update by hand with the button as sender, so the table's answer shows as the
  // button's enabled state.
  table->handle(probe, FXSEL(SEL_UPDATE, FXTable::ID_START_INPUT), nullptr);
  EXPECT_FALSE(probe->isEnabled());
  table->setCurrentItem(1, 1);
  table->handle(probe, FXSEL(SEL_UPDATE, FXTable::ID_START_INPUT), nullptr);
  EXPECT_TRUE(probe->isEnabled());

  startInput(1, 1);
  EXPECT_EQ(editors(), 1);
  table->cancelInput();
}
