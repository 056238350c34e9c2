// The window's commands on reports, every dialog answered by the responder: opening
// files, the debrief-to-band mapping, validating, the table's popups, the camera and
// the bearing lines, saving and opening sessions.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "core/tests/FileSizeLimit.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/MainWindow.h"
#include "plugins/emitcheck/MainWindowDialogs.h"
#include "plugins/emitcheck/MappingDialog.h"
#include "plugins/emitcheck/TableItems.h"
#include "plugins/emitcheck/tests/fox/WindowTestSupport.h"
#include "standin/host/RequestJournal.h"
#include "standin/host/data/ScenarioReport.h"

using namespace FX;
using namespace emitcheckTest;

namespace
{
const std::vector<std::string> kRunFiles = {"band.csv", "bandit1.csv", "bandit2.csv", "racket.csv"};

class Commands : public WindowTest
{
protected:
  void SetUp() override
  {
    WindowTest::SetUp();
    app()->reg().deleteSection("RACKET_SETTINGS");
    app()->reg().deleteSection("SETTINGS");
    window = new MainWindow(hostMainWindow());
    window->create();
    window->show(PLACEMENT_DEFAULT);
    foxtest::pump();
  }
  void TearDown() override
  {
    delete window;
    window = nullptr;
    WindowTest::TearDown();
  }

  std::vector<std::string> messages()
  {
    std::vector<std::string> out;
    for (int i = 0; i < window->messageList->getNumItems(); ++i)
      out.push_back(text(window->messageList->getItemText(i)));
    return out;
  }
  // A command of the window, and the validation it starts let run to its end.
  void command(FXSelector id)
  {
    window->handle(window, FXSEL(SEL_COMMAND, id), nullptr);
    validated();
  }
  void validated() { EXPECT_TRUE(foxtest::pumpUntil([this] { return !window->validating(); })); }
  std::string cell(int row, int column) { return text(window->table->getItemText(row, column)); }
  // The mapping dialog's rows, then OK.
  foxtest::Responder::Answer readMapping(std::vector<std::string>& rows)
  {
    return [&rows](FXWindow* modal) {
      auto* dialog = dynamic_cast<MappingDialog*>(modal);
      ASSERT_NE(dialog, nullptr) << modal->getClassName();
      rows.clear();
      for (int i = 0; i < dialog->getList()->getNumItems(); ++i)
        rows.push_back(text(dialog->getList()->getItemText(i)));
      dialog->handle(dialog, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
    };
  }
  // Opens the named files of the run's directory and answers the mapping dialog.
  void openRun(const std::vector<std::string>& names)
  {
    responder.then(foxtest::chooseFiles(dir.path(), names));
    responder.then(readMapping(mapping));
    command(MainWindow::ID_OPEN_FILE);
  }
  // The run's files opened and the session saved as `path` through Save Session;
  // answers what was written.
  std::string openRunAndSaveSession(const std::string& path)
  {
    run.build(host(), dir);
    openRun(kRunFiles);
    responder.then(foxtest::chooseFile(path));
    command(MainWindow::ID_SAVE_SESSION);
    return slurp(path);
  }
  // The host's events reach the window as the plug-in passes them on.
  void passHostEvents()
  {
    host().addEventListener([this](int event, void*) {
      if (event == 2)
        window->newScenario();
      else if (event == 3)
        window->clearEverything();
    });
  }
  // A right click on a cell, then the popup entry with that text (none: the popup is
  // closed); answers the texts of the popup's entries.
  std::vector<std::string> popup(int row, int column, const std::string& choose)
  {
    std::vector<std::string> entries;
    responder.then([&](FXWindow* modal) {
      FXMenuCommand* chosen = nullptr;
      for (FXWindow* w = modal->getFirst(); w != nullptr; w = w->getNext())
      {
        if (!w->isMemberOf(FXMETACLASS(FXMenuCommand)))
          continue;
        auto* item = static_cast<FXMenuCommand*>(w);
        entries.push_back(text(item->getText()));
        if (text(item->getText()) == choose)
          chosen = item;
      }
      static_cast<FXPopup*>(modal)->popdown();
      if (chosen != nullptr)
        chosen->getTarget()->handle(chosen, FXSEL(SEL_COMMAND, chosen->getSelector()), nullptr);
    });
    rightClick(row, column);
    return entries;
  }
  // A right click where no popup is expected.
  void rightClick(int row, int column)
  {
    FXEvent event = pointerOver(row, column);
    window->handle(window->table, FXSEL(SEL_RIGHTBUTTONPRESS, MainWindow::ID_TABLE), &event);
    foxtest::pump();
  }
  // An event with the pointer over the middle of a cell (a row past the last: below it).
  FXEvent pointerOver(int row, int column)
  {
    FXEvent event = foxtest::buttonEvent(SEL_RIGHTBUTTONPRESS, 0, 0, RIGHTBUTTON);
    FXTable* t = window->table;
    for (int y = 0; y < t->getHeight(); ++y)
    {
      if (t->rowAtY(y) != row)
        continue;
      for (int x = 0; x < t->getWidth(); ++x)
      {
        if (t->colAtX(x) != column)
          continue;
        event.win_x = event.root_x = x + 3;
        event.win_y = event.root_y = y + 3;
        return event;
      }
    }
    ADD_FAILURE() << "no pointer position over row " << row << " column " << column;
    return event;
  }

  MainWindow* window = nullptr;
  ValidationRun run;
  foxtest::Responder responder;
  std::vector<std::string> mapping;
};
}

TEST_F(Commands, OpenFileWithoutAScenario)
{
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  command(MainWindow::ID_OPEN_FILE);
  ASSERT_EQ(responder.seen().size(), 1u);
  EXPECT_EQ(responder.seen()[0].title, "Setup Error");
  EXPECT_EQ(responder.seen()[0].text, "Must load scenario before loading files.");
  EXPECT_TRUE(window->engine->rackets.empty());
}

TEST_F(Commands, OpenFileSortsTheFilesIntoTheirLists)
{
  run.build(host(), dir);
  // A racket of a unit the scenario lacks, with a time outside the clock; a file of no kind.
  dir.write("nobody.csv", lines({"Racket", "# VERSION: 1", "# EVENT: e",
                                 "# COMEX: 001 2020 00:00:00, FINEX: 001 2020 02:00:00", "# UNIT: NOBODY",
                                 "001 03:00:00,,RDR-A,,,,10,"}));
  dir.write("other.csv", "a,b,c\n");
  dir.write("late.csv", lines({"DEBRIEF, x, y", "SIGNAL, x", "I-1, 0050z, 0110z"}));
  dir.write("emitters.csv", lines({"# COMEX: 001 2020 00:00:00, FINEX: 001 2020 02:00:00", "# Unit: BANDIT1",
                                   "RDR-A, 001 00:10:00, 001 00:50:00"}));
  window->viewUnit = "SHIP1";
  openRun({"band.csv", "bandit1.csv", "bandit2.csv", "emitters.csv", "late.csv", "nobody.csv", "other.csv",
           "racket.csv"});
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_EQ(window->engine->bands.size(), 1u);
  EXPECT_EQ(window->engine->debriefs.size(), 2u);
  EXPECT_EQ(window->engine->rackets.size(), 2u);
  EXPECT_TRUE(window->viewUnit.empty());
  EXPECT_EQ(window->lastBearingTime, -1.0);
  EXPECT_EQ(window->yearOfData, "2020");
  // Errors in file order, then the readers' warnings, then the run's messages.
  const std::vector<std::string> expected = {
      "Error with file " + dir.file("emitters.csv") +
          ": an emitter report. This window reads racket, debrief and band reports; its emitters come from the "
          "debrief reports and their band reports.",
      "Error with file " + dir.file("late.csv") + ": Header lacks Call Sign",
      "Error with file " + dir.file("other.csv") + ": File format not recognized; verify first line of the file.",
      "Could not process data in File = " + dir.file("late.csv") + " at Line =  3",
      "The assessment time of 001 03:00:00 2020 is outside the scenario time.  File = " + dir.file("nobody.csv") +
          " Line =  6",
      "Error: The racket platform NOBODY does not exist."};
  EXPECT_EQ(messages(), expected);
  EXPECT_EQ(mapping, (std::vector<std::string>{"bandit1.csv   is mapped with   band.csv",
                                                "bandit2.csv   is mapped with   band.csv"}));
  ASSERT_EQ(window->table->getNumRows(), 3);
  EXPECT_EQ(text(window->overallValidValue->getText()), " 66.7% (2 of 3)");
  EXPECT_EQ(window->bookmarkDialog->getTable()->getNumRows(), 6);

  // A file already held is skipped; with nothing new nothing runs again.
  window->messageList->clearItems();
  responder.then(foxtest::chooseFiles(dir.path(), {"racket.csv"}));
  command(MainWindow::ID_OPEN_FILE);
  EXPECT_EQ(messages(), std::vector<std::string>{"File " + dir.file("racket.csv") + " already loaded. Skipping."});
  EXPECT_EQ(responder.unexpected(), 0);

  // Cancelling the file dialog changes nothing but the year of the data.
  window->viewUnit = "SHIP1";
  responder.then(foxtest::cancel());
  command(MainWindow::ID_OPEN_FILE);
  EXPECT_EQ(window->viewUnit, "SHIP1");
}

TEST_F(Commands, MappingDebriefsToBands)
{
  run.build(host(), dir);
  dir.write("band2.csv", lines({"x, I band list", "12, OTHER-A, x", "7, OTHER-B, x"}));
  dir.write("jdebrief.csv", lines({"DEBRIEF (BANDIT1), x, y", "DATE, 01-JAN", "SIGNAL, ON, OFF", "J-3, 0050z, 0110z"}));
  dir.write("notaband.csv", "a,b\n");
  responder.then(foxtest::chooseFiles(dir.path(), {"band.csv", "band2.csv", "bandit1.csv", "bandit2.csv",
                                                   "jdebrief.csv", "racket.csv"}));
  // In the dialog: the J-band debrief has no band report; bandit2 gets band2.csv by hand.
  responder.then([&](FXWindow* modal) {
    auto* dialog = dynamic_cast<MappingDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < dialog->getList()->getNumItems(); ++i)
      mapping.push_back(text(dialog->getList()->getItemText(i)));
    {
      // The band file dialog runs while this answer does: a responder of its own.
      foxtest::Responder nested;
      nested.then(foxtest::chooseFile(dir.file("band2.csv"), [](FXFileDialog* d) {
        EXPECT_EQ(text(d->getTitle()), "Select Band File for bandit2.csv");
      }));
      dialog->handle(dialog->getList(), FXSEL(SEL_DOUBLECLICKED, MappingDialog::ID_LIST),
                     reinterpret_cast<void*>(static_cast<FXival>(1)));
      EXPECT_EQ(nested.unexpected(), 0);
    }
    mapping.push_back(text(dialog->getList()->getItemText(1)));
    // Below the last row: nothing.
    dialog->handle(dialog->getList(), FXSEL(SEL_DOUBLECLICKED, MappingDialog::ID_LIST),
                   reinterpret_cast<void*>(static_cast<FXival>(9)));
    dialog->handle(dialog, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  });
  command(MainWindow::ID_OPEN_FILE);
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_EQ(mapping, (std::vector<std::string>{"bandit1.csv   is mapped with   band.csv",
                                                "bandit2.csv   is mapped with   band.csv",
                                                "jdebrief.csv   is mapped with   Nothing",
                                                "bandit2.csv   is mapped with   band2.csv"}));
  Engine& engine = *window->engine;
  EXPECT_EQ(engine.debriefs[1]->band->fileName, dir.file("band2.csv"));
  EXPECT_NE(engine.debriefs[1]->band, engine.bands[1].get());  // read again, kept apart
  EXPECT_EQ(engine.FindBand(PLUGIN_UTILS::I_BAND), engine.bands[0].get());
  // BANDIT2's signal 7 is OTHER-B in band2.csv: the report's RDR-B matches it by
  // bearing, not by name.
  EXPECT_EQ(cell(1, MainWindow::COL_EMITTER), "OTHER-B");
  EXPECT_EQ(cell(1, MainWindow::COL_VALID_EMITTER), "[ ]");

  // A later open keeps the choice made by hand; a file that is no band unmaps.
  dir.write("racket2.csv", lines({"Racket", "# VERSION: 1", "# EVENT: e",
                                  "# COMEX: 001 2020 00:00:00, FINEX: 001 2020 02:00:00", "# UNIT: SHIP1",
                                  "001 01:30:00,,RDR-A,,,,90,"}));
  mapping.clear();
  responder.then(foxtest::chooseFiles(dir.path(), {"racket2.csv"}));
  responder.then([&](FXWindow* modal) {
    auto* dialog = dynamic_cast<MappingDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    mapping.push_back(text(dialog->getList()->getItemText(1)));
    foxtest::Responder nested;
    nested.then(foxtest::chooseFile(dir.file("notaband.csv")));
    nested.then(foxtest::cancel());
    dialog->handle(dialog->getList(), FXSEL(SEL_DOUBLECLICKED, MappingDialog::ID_LIST),
                   reinterpret_cast<void*>(static_cast<FXival>(0)));
    mapping.push_back(text(dialog->getList()->getItemText(0)));
    dialog->handle(dialog->getList(), FXSEL(SEL_DOUBLECLICKED, MappingDialog::ID_LIST),
                   reinterpret_cast<void*>(static_cast<FXival>(2)));
    mapping.push_back(text(dialog->getList()->getItemText(2)));
    EXPECT_EQ(nested.unexpected(), 0);
    dialog->handle(dialog, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  });
  command(MainWindow::ID_OPEN_FILE);
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_EQ(mapping, (std::vector<std::string>{"bandit2.csv   is mapped with   band2.csv",
                                                "bandit1.csv   is mapped with   Nothing",
                                                "jdebrief.csv   is mapped with   Nothing"}));
  EXPECT_EQ(messages().front(),
            "Error with file " + dir.file("notaband.csv") + ": File format not recognized; verify first line of the file.");
  EXPECT_EQ(engine.debriefs[0]->band, nullptr);

  // The mapping command without debrief reports.
  window->engine = std::make_unique<Engine>();
  window->messageList->clearItems();
  command(MainWindow::ID_MAPPING);
  EXPECT_EQ(messages(), std::vector<std::string>{"Error: Must select at least one Debrief Report"});
}

TEST_F(Commands, Validate)
{
  run.build(host(), dir);
  openRun(kRunFiles);
  ASSERT_EQ(window->table->getNumRows(), 3);
  // A bearing change re-checks the cells alone, with the strict test.
  window->table->setItemText(2, MainWindow::COL_CALCULATED_BEARING, "175");
  window->handle(window->bearingDifferenceSpinner, FXSEL(SEL_COMMAND, MainWindow::ID_BEARING_DIFFERENCE),
                 reinterpret_cast<void*>(static_cast<FXival>(5)));
  EXPECT_TRUE(window->validateButton->isEnabled());
  command(MainWindow::ID_VALIDATE);
  EXPECT_EQ(cell(2, MainWindow::COL_VALID_BEARING), "[ ]");  // exactly the limit: not valid
  EXPECT_FALSE(window->validateButton->isEnabled());
  window->handle(window->bearingDifferenceSpinner, FXSEL(SEL_COMMAND, MainWindow::ID_BEARING_DIFFERENCE),
                 reinterpret_cast<void*>(static_cast<FXival>(6)));
  command(MainWindow::ID_VALIDATE);
  EXPECT_EQ(cell(2, MainWindow::COL_VALID_BEARING), "[x]");
  EXPECT_EQ(cell(2, MainWindow::COL_VALID), "[x]");
  EXPECT_EQ(cell(2, MainWindow::COL_CALCULATED_BEARING), "175");  // the cells only
  EXPECT_TRUE(window->engine->validation.entries[2]->validOverall);
  EXPECT_EQ(window->engine->validation.entries[2]->calculatedBearing, 94.7);
  EXPECT_EQ(text(window->overallValidValue->getText()), "100.0% (3 of 3)");

  // User input and a changed limit: "Over-write user input?" answered No keeps them.
  FXTablePos position{0, MainWindow::COL_VALID};
  ASSERT_EQ(window->handle(window->table, FXSEL(SEL_DOUBLECLICKED, MainWindow::ID_TABLE), &position), 0);
  window->table->setCurrentItem(0, MainWindow::COL_VALID);
  window->table->handle(window->table, FXSEL(SEL_COMMAND, FXTable::ID_START_INPUT), nullptr);
  EXPECT_TRUE(window->entriesEdited);
  window->handle(window->timeDifferenceSpinner, FXSEL(SEL_COMMAND, MainWindow::ID_TIME_DIFFERENCE),
                 reinterpret_cast<void*>(static_cast<FXival>(0)));
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));
  command(MainWindow::ID_VALIDATE);
  EXPECT_EQ(responder.seen().back().text, "Over-write user input?");
  EXPECT_EQ(cell(0, MainWindow::COL_VALID), "[ ]");
  EXPECT_TRUE(window->validateButton->isEnabled());
  EXPECT_TRUE(window->entriesEdited);

  // Yes: a time change runs the engine again with the new window.
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_YES));
  command(MainWindow::ID_VALIDATE);
  EXPECT_EQ(cell(0, MainWindow::COL_VALID), "[x]");
  EXPECT_EQ(window->maxTimeDifference, 0);
  EXPECT_EQ(cell(2, MainWindow::COL_CALCULATED_BEARING), "92.3");  // one sample at 01:05
  EXPECT_FALSE(window->entriesEdited);
  EXPECT_FALSE(window->validateButton->isEnabled());
  EXPECT_EQ(responder.unexpected(), 0);

  // Without rows a time change is kept but does not enable Validate.
  window->engine = std::make_unique<Engine>();
  window->handle(window->timeDifferenceSpinner, FXSEL(SEL_COMMAND, MainWindow::ID_TIME_DIFFERENCE),
                 reinterpret_cast<void*>(static_cast<FXival>(9)));
  EXPECT_EQ(window->maxTimeDifference, 9);
  EXPECT_FALSE(window->validateButton->isEnabled());
}

// A limit typed into a spinner's field counts at each key: Validate is there to press
// before the field is left, and validates with what was typed.
TEST_F(Commands, ALimitTypedEnablesValidateAtOnce)
{
  run.build(host(), dir);
  openRun(kRunFiles);
  ASSERT_EQ(window->table->getNumRows(), 3);
  ASSERT_FALSE(window->validateButton->isEnabled());
  const auto typeInto = [](FXSpinner* spinner, const std::string& typed) {
    FXTextField* field = nullptr;
    for (FXWindow* w = spinner->getFirst(); w != nullptr && field == nullptr; w = w->getNext())
      field = dynamic_cast<FXTextField*>(w);
    ASSERT_NE(field, nullptr);
    field->setText("");
    for (char c : typed)
    {
      const char key[2] = {c, '\0'};
      FXEvent press = foxtest::keyEvent(SEL_KEYPRESS, static_cast<unsigned char>(c), 0, key);
      field->handle(field, FXSEL(SEL_KEYPRESS, 0), &press);
    }
  };
  window->table->setItemText(2, MainWindow::COL_CALCULATED_BEARING, "175");
  typeInto(window->bearingDifferenceSpinner, "6");
  EXPECT_TRUE(window->validateButton->isEnabled()) << "a key typed is enough";
  EXPECT_EQ(window->maxBearingDifference, 6);
  command(MainWindow::ID_VALIDATE);
  EXPECT_EQ(cell(2, MainWindow::COL_VALID_BEARING), "[x]");
  EXPECT_FALSE(window->validateButton->isEnabled());

  typeInto(window->timeDifferenceSpinner, "0");
  EXPECT_TRUE(window->validateButton->isEnabled());
  EXPECT_EQ(window->maxTimeDifference, 0);
  command(MainWindow::ID_VALIDATE);
  EXPECT_EQ(cell(2, MainWindow::COL_CALCULATED_BEARING), "92.3");  // validated again with 0 minutes
  EXPECT_EQ(responder.unexpected(), 0);
}

TEST_F(Commands, PopupsOnARow)
{
  run.build(host(), dir);
  openRun(kRunFiles);
  Engine& engine = *window->engine;
  window->sortColumn = MainWindow::COL_TIME;

  // Unit column: clock entries stay within the racket platform's track.
  engine.rackets[0]->trackBegin = 3000.0;
  engine.rackets[0]->trackEnd = 4000.0;
  window->maxTimeDifference = 20;
  EXPECT_EQ(popup(0, MainWindow::COL_UNIT, "Start of Assessed Time"),
            (std::vector<std::string>{"Reset to Original Entry", "Start of Assessed Time", "At Assessed Time",
                                      "At Calculated Bearing Time", "End of Assessed Time", "Details"}));
  EXPECT_EQ(PIData::clockGetTime(), 3000.0);
  popup(0, MainWindow::COL_UNIT, "End of Assessed Time");
  EXPECT_EQ(PIData::clockGetTime(), 4000.0);
  popup(2, MainWindow::COL_UNIT, "At Assessed Time");
  EXPECT_EQ(PIData::clockGetTime(), 3900.0);
  popup(0, MainWindow::COL_UNIT, "At Calculated Bearing Time");
  EXPECT_EQ(PIData::clockGetTime(), 3600.0);
  engine.validation.entries[1]->calculatedBearingTime = -1.0;
  popup(1, MainWindow::COL_UNIT, "At Calculated Bearing Time");
  EXPECT_EQ(messages().back(), "No calculated time avaiable.");
  EXPECT_EQ(PIData::clockGetTime(), 3600.0);

  // Emitter column: the engine's emitters; one chosen makes the row manual.
  window->maxTimeDifference = 5;
  EXPECT_EQ(popup(2, MainWindow::COL_EMITTER, "RDR-B, BANDIT2"),
            (std::vector<std::string>{"[Auto]", "RDR-A, BANDIT1", "RDR-B, BANDIT2"}));
  const ValidationEntry& third = *engine.validation.entries[2];
  EXPECT_FALSE(third.automatic);
  EXPECT_EQ(cell(2, MainWindow::COL_EMITTER), "RDR-B");
  EXPECT_EQ(cell(2, MainWindow::COL_CALL_SIGN), "BANDIT2");
  EXPECT_EQ(cell(2, MainWindow::COL_CALCULATED_BEARING), "0");
  EXPECT_TRUE(window->entriesEdited);
  popup(2, MainWindow::COL_CALL_SIGN, "[Auto]");
  EXPECT_TRUE(third.automatic);
  EXPECT_EQ(cell(2, MainWindow::COL_EMITTER), "RDR-A");

  // "Reset to Original Entry" puts back the report's values and the engine's choice.
  window->engine->validation.entries[2]->assessedBearing = 10.0;
  window->engine->validation.entries[2]->comment = "changed";
  popup(2, MainWindow::COL_UNIT, "Reset to Original Entry");
  EXPECT_EQ(cell(2, MainWindow::COL_ASSESSED_BEARING), "180");
  EXPECT_EQ(cell(2, MainWindow::COL_COMMENTS), "third");

  // At most ten emitters are offered.
  for (int i = 0; i < 11; ++i)
  {
    auto emitter = std::make_unique<Emitter>();
    emitter->valid = true;
    emitter->unit = "EXTRA";
    auto period = std::make_unique<EmitterEntry>();
    period->name = "E" + std::to_string(i);
    emitter->entries.push_back(std::move(period));
    engine.emitters.push_back(std::move(emitter));
  }
  EXPECT_EQ(popup(0, MainWindow::COL_EMITTER, "").size(), 11u);

  // Other columns and rows below the last show nothing but move the current cell.
  rightClick(1, MainWindow::COL_VALID);
  EXPECT_EQ(window->editRow, 1);
  EXPECT_EQ(window->editColumn, MainWindow::COL_VALID);
  rightClick(3, MainWindow::COL_UNIT);
  EXPECT_EQ(window->editRow, 3);
  EXPECT_EQ(responder.pending(), 0u);
  EXPECT_EQ(responder.unexpected(), 0);
}

TEST_F(Commands, CameraAndBearingLines)
{
  run.build(host(), dir);
  openRun(kRunFiles);
  // A double click in a Unit cell points the camera at the row.
  FXTablePos position{1, MainWindow::COL_UNIT};
  window->handle(window->table, FXSEL(SEL_DOUBLECLICKED, MainWindow::ID_TABLE), &position);
  EXPECT_EQ(window->viewUnit, "SHIP1");
  EXPECT_EQ(window->viewCallSign, "BANDIT2");
  EXPECT_EQ(window->viewTime, 3600.0);
  bool centred = false;
  for (const auto& [viewport, camera] : displayOf(host()).views().cameras())
    centred = centred || std::fabs(camera.latitude - 0.5 * kDeg) < 1e-9;
  EXPECT_TRUE(centred);

  // The pre-draw redraws the bearing lines only when the clock moved.
  auto& scene = displayOf(host()).scene();
  PIData::clockSetTime(3600.0, 0.0);
  window->updateBearing();
  ASSERT_EQ(scene.lines().size(), 10u);
  const std::vector<int> drawn = window->engine->animatedLines;
  for (int id : drawn)
    scene.removeGraphic(id);
  window->updateBearing();
  EXPECT_TRUE(scene.lines().empty());
  PIData::clockSetTime(3601.0, 0.0);
  window->updateBearing();
  EXPECT_EQ(scene.lines().size(), 10u);
  // A double click in a Unit cell redraws at the next pass even on the same time.
  window->handle(window->table, FXSEL(SEL_DOUBLECLICKED, MainWindow::ID_TABLE), &position);
  for (int id : window->engine->animatedLines)
    scene.removeGraphic(id);
  window->updateBearing();
  EXPECT_EQ(scene.lines().size(), 10u);

  // A row whose racket platform has no track points.
  window->engine->validation.entries[0]->racketTrackPoint = false;
  window->fillTable();
  position.row = 0;
  window->handle(window->table, FXSEL(SEL_DOUBLECLICKED, MainWindow::ID_TABLE), &position);
  EXPECT_EQ(messages().back(), "Error: View not changed since racket platform lacks track points.");
}

TEST_F(Commands, SavingSessions)
{
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  command(MainWindow::ID_SAVE_SESSION);
  ASSERT_EQ(responder.seen().size(), 1u);
  EXPECT_EQ(responder.seen()[0].title, "File Save Error");
  EXPECT_EQ(responder.seen()[0].text, "No validation report to save");

  run.build(host(), dir);
  openRun(kRunFiles);
  const struct
  {
    const char* chosen;
    const char* written;
  } names[] = {{"x", "x.csv"}, {"x.txt", "x.txt.csv"}, {"y.CSV", "y.CSV"}};
  for (const auto& n : names)
  {
    responder.then(foxtest::chooseFile(dir.file(n.chosen)));
    command(MainWindow::ID_SAVE_SESSION);
    EXPECT_TRUE(std::filesystem::exists(dir.file(n.written))) << n.chosen;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.txt")));
  // An existing file: the overwrite question; No brings the dialog back.
  responder.then(foxtest::chooseFile(dir.file("x.csv")));
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));
  responder.then(foxtest::cancel());
  command(MainWindow::ID_SAVE_SESSION);
  EXPECT_EQ(responder.unexpected(), 0);
  // The question is about the file written: "x" is saved as the existing x.csv.
  responder.then(foxtest::chooseFile(dir.file("x")));
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));
  responder.then(foxtest::cancel());
  command(MainWindow::ID_SAVE_SESSION);
  EXPECT_EQ(responder.pending(), 0u);
  EXPECT_EQ(responder.unexpected(), 0);
  ASSERT_GE(responder.seen().size(), 2u);  // ... the question, then the dialog again
  EXPECT_EQ(responder.seen()[responder.seen().size() - 2].text,
            "Overwrite existing file: " + dir.file("x.csv") + "\nAre you sure?");
  // A whole path typed in a dialog that opened in the remembered folder: after No the
  // dialog comes back with it as chosen ("x", its ending added again), and OK, then Yes,
  // saves there, not in the remembered folder.
  std::filesystem::create_directory(dir.file("remembered"));
  foxtest::app()->reg().writeStringEntry("RACKET_SETTINGS", "FileSave", dir.file("remembered").c_str());
  std::filesystem::remove(dir.file("x.csv"));
  std::ofstream(dir.file("x.csv")) << "old\n";
  std::string shownAgain;
  responder.then(foxtest::typeName(dir.file("x"), true));
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));
  responder.then([&](FXWindow* modal) {
    shownAgain = static_cast<FXFileDialog*>(modal)->getFilename().text();
    foxtest::accept()(modal);
  });
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_YES));
  command(MainWindow::ID_SAVE_SESSION);
  EXPECT_EQ(responder.pending(), 0u);
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_EQ(shownAgain, dir.file("x"));
  EXPECT_GT(std::filesystem::file_size(dir.file("x.csv")), 4u) << "the session replaced the old file";
  EXPECT_FALSE(std::filesystem::exists(dir.file("remembered/x.csv")));
}

TEST_F(Commands, OpeningASession)
{
  run.build(host(), dir);
  std::ofstream(dir.file("scenario.json"), std::ios::binary) << korvStandin::dumpScenarioJson(scenarioOf(host()));
  PIData::setScenarioFileName(dir.file("scenario.json"));
  openRun(kRunFiles);
  window->maxTimeDifference = 7;
  window->maxBearingDifference = 12;
  responder.then(foxtest::chooseFile(dir.file("session.csv")));
  command(MainWindow::ID_SAVE_SESSION);
  ASSERT_TRUE(std::filesystem::exists(dir.file("session.csv")));

  // The host's events reach the window as the plug-in passes them on; while the
  // session is read they change nothing (no question about saving).
  passHostEvents();
  window->timeDifferenceSpinner->setValue(3);
  window->bearingDifferenceSpinner->setValue(4);
  window->maxTimeDifference = 3;
  window->maxBearingDifference = 4;
  window->classification = "OTHER";
  responder.then(foxtest::chooseFile(dir.file("session.csv")));
  command(MainWindow::ID_OPEN_SESSION);
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_EQ(window->timeDifferenceSpinner->getValue(), 7);
  EXPECT_EQ(window->bearingDifferenceSpinner->getValue(), 12);
  EXPECT_FALSE(window->validateButton->isEnabled());
  EXPECT_FALSE(window->loadingSession);
  EXPECT_EQ(window->classification, "UNCLASSIFIED");
  EXPECT_EQ(scenarioOf(host()).classification(), "UNCLASSIFIED");
  ASSERT_EQ(window->table->getNumRows(), 3);
  EXPECT_EQ(text(window->overallValidValue->getText()), " 66.7% (2 of 3)");
  EXPECT_EQ(window->bookmarkDialog->getTable()->getNumRows(), 5);
  EXPECT_TRUE(messages().empty()) << messages().front();
}

// A session refused as it is read (here text of another encoding) changes nothing in
// the window: the metrics stay blank in a fresh window and stay as they were over
// work at hand; only the message is added.
TEST_F(Commands, ARefusedSessionChangesNothing)
{
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("UNCLASSIFIED\n\nFiles:\nClassification: ,\"X\", 0x0\n"))
    utf16 += std::string(1, c) + '\0';
  const std::string path = dir.write("utf16.csv", utf16);
  const std::string refused = "Could not open session " + path + ": it is UTF-16 text; save it as UTF-8";
  const auto metrics = [this] {
    return std::vector<std::string>{text(window->racketsValue->getText()), text(window->overallValidValue->getText()),
                                    text(window->validEmitterValue->getText()), text(window->withBothValue->getText())};
  };
  const std::vector<std::string> blank = metrics();
  EXPECT_EQ(blank, std::vector<std::string>(4, " "));
  window->classification = "OTHER";  // not sent: a refused session sends nothing
  responder.then(foxtest::chooseFile(path));
  command(MainWindow::ID_OPEN_SESSION);
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_EQ(metrics(), blank);
  EXPECT_EQ(messages(), std::vector<std::string>{refused});
  EXPECT_EQ(scenarioOf(host()).classification(), "UNCLASSIFIED");

  window->classification = "UNCLASSIFIED";
  run.build(host(), dir);
  openRun(kRunFiles);
  window->messageList->clearItems();
  const std::vector<std::string> before = metrics();
  window->sortColumn = MainWindow::COL_ASSESSED_BEARING;
  window->sortTableByColumn();
  const std::string firstRow = cell(0, MainWindow::COL_ASSESSED_BEARING);
  window->timeDifferenceSpinner->setValue(9);
  responder.then(foxtest::chooseFile(path));
  command(MainWindow::ID_OPEN_SESSION);
  EXPECT_EQ(metrics(), before);
  EXPECT_EQ(messages(), std::vector<std::string>{refused});
  ASSERT_EQ(window->table->getNumRows(), 3);
  EXPECT_EQ(cell(0, MainWindow::COL_ASSESSED_BEARING), firstRow);
  EXPECT_EQ(window->timeDifferenceSpinner->getValue(), 9);
  EXPECT_EQ(window->bookmarkDialog->getTable()->getNumRows(), 5);
}

// A save that cannot complete keeps the session saved before and tells the person
// which file and why.
TEST_F(Commands, ASaveThatCannotCompleteKeepsTheOldSessionAndSaysWhy)
{
  const std::string path = dir.file("session.csv");
  const std::string saved = openRunAndSaveSession(path);
  ASSERT_GT(saved.size(), 512u);
  const std::size_t before = responder.seen().size();

  window->classification = "SECRET";
  responder.then(foxtest::chooseFile(path));
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_YES));  // overwrite the session
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  {
    korvTest::FileSizeLimit full(256);
    ASSERT_TRUE(full.ok());
    command(MainWindow::ID_SAVE_SESSION);
  }
  EXPECT_EQ(responder.unexpected(), 0);
  ASSERT_EQ(responder.seen().size(), before + 3);
  EXPECT_EQ(responder.seen()[before + 2].title, "File Save Error");
  EXPECT_EQ(responder.seen()[before + 2].text,
            "The session was not saved: cannot write \"" + path + "\": " + std::strerror(EFBIG) + ".");
  EXPECT_EQ(slurp(path), saved);
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    entries.push_back(entry.path().filename().string());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"band.csv", "bandit1.csv", "bandit2.csv", "racket.csv", "session.csv"}));
}

// A session file the person may not write (read-only bits): the save dialog names it and
// the reason and comes back, so that another name may be chosen; cancelled, the session
// is as it was. One that becomes write-protected after the dialog took it (the overwrite
// question answered) is refused by the writer all the same, and "File Save Error" names
// the file and the reason. Permissions bind no root: emitcheck_window_tests_unprivileged
// runs this as another user.
TEST_F(Commands, AWriteProtectedSessionIsNotReplacedUnprivileged)
{
  if (foxtest::runningAsRoot())
    GTEST_SKIP() << "permissions do not hold for root (emitcheck_window_tests_unprivileged runs this)";
  const std::string path = dir.file("session.csv");
  const std::string saved = openRunAndSaveSession(path);
  ASSERT_GT(saved.size(), 512u);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  window->classification = "SECRET";

  std::size_t before = responder.seen().size();
  responder.then(foxtest::chooseFile(path));
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  responder.then(foxtest::cancel());
  command(MainWindow::ID_SAVE_SESSION);
  EXPECT_EQ(responder.unexpected(), 0);
  ASSERT_EQ(responder.seen().size(), before + 3);
  EXPECT_EQ(responder.seen()[before + 1].title, "File Write Error");
  EXPECT_EQ(responder.seen()[before + 1].text, "Unable to overwrite file due to insufficient access privileges: " + path);
  EXPECT_EQ(slurp(path), saved);

  // Writable when the dialog took it, write-protected by the time it is written.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  before = responder.seen().size();
  responder.then(foxtest::chooseFile(path));
  const foxtest::Responder::Answer yes = foxtest::click(FXMessageBox::ID_CLICKED_YES);
  responder.then([&path, yes](FXWindow* modal) {  // overwrite the session?
    chmod(path.c_str(), 0444);
    yes(modal);
  });
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  command(MainWindow::ID_SAVE_SESSION);
  EXPECT_EQ(responder.unexpected(), 0);
  ASSERT_EQ(responder.seen().size(), before + 3);
  EXPECT_EQ(responder.seen()[before + 2].title, "File Save Error");
  EXPECT_EQ(responder.seen()[before + 2].text,
            "The session was not saved: cannot write \"" + path + "\": it is write-protected.");
  EXPECT_EQ(slurp(path), saved);
}

namespace
{
// The answers a person may give a Yes/No box.
struct BoxAnswer
{
  const char* what;
  foxtest::Responder::Answer answer;
  bool yes;
};
const BoxAnswer kBoxAnswers[] = {
    {"no", foxtest::click(FXMessageBox::ID_CLICKED_NO), false},
    {"escape",
     [](FXWindow* box) {
       FXEvent key = foxtest::keyEvent(SEL_KEYPRESS, KEY_Escape);
       box->handle(box, FXSEL(SEL_KEYPRESS, 0), &key);
     },
     false},
    {"the close button", [](FXWindow* box) { box->handle(box, FXSEL(SEL_CLOSE, 0), nullptr); }, false},
    {"yes", foxtest::click(FXMessageBox::ID_CLICKED_YES), true},
};

// Another run's save of the file: other bytes, put in place by a rename as its writer does.
void savedByAnotherRun(const std::string& path, const std::string& text)
{
  std::ofstream(path + ".other", std::ios::binary) << text;
  std::filesystem::rename(path + ".other", path);
}

// The question of a save over a session another run changed.
std::string changedQuestion(const std::string& path)
{
  return path + " changed on disk since it was loaded. Replace it?";
}
}

// Save Session over the session this window last saved, which another run or a person's
// editor changed since, asks after the overwrite question whether to replace it: No,
// Escape or the box's close button keep the other run's file byte for byte, Yes replaces
// it. A touch is no change; a change in place (its size and time kept) is one, asked
// about under the name chosen (a link to the file); a file this run never read is saved
// after the overwrite question alone.
TEST_F(Commands, SaveSessionAsksBeforeReplacingASessionAnotherRunChanged)
{
  const std::string path = dir.file("session.csv");
  ASSERT_GT(openRunAndSaveSession(path).size(), 512u);
  const std::string other = "UNCLASSIFIED\n\nanother run's session\n";
  // The name chosen, then the overwrite question answered Yes, then `answers`.
  const auto save = [this](const std::string& name, const std::vector<foxtest::Responder::Answer>& answers) {
    const std::size_t before = responder.seen().size();
    responder.then(foxtest::chooseFile(name));
    responder.then(foxtest::click(FXMessageBox::ID_CLICKED_YES));
    for (const auto& answer : answers)
      responder.then(answer);
    command(MainWindow::ID_SAVE_SESSION);
    EXPECT_EQ(responder.pending(), 0u);
    EXPECT_EQ(responder.unexpected(), 0);
    EXPECT_EQ(responder.seen().size(), before + 2 + answers.size());
    std::vector<std::string> asked;
    for (std::size_t i = before + 1; i < responder.seen().size(); ++i)
      asked.push_back(responder.seen()[i].title + ": " + responder.seen()[i].text);
    return asked;
  };
  const std::string overwrite = "File Save: Overwrite existing file: " + path + "\nAre you sure?";

  window->classification = "SECRET";
  for (const BoxAnswer& a : kBoxAnswers)
  {
    SCOPED_TRACE(a.what);
    savedByAnotherRun(path, other);
    EXPECT_EQ(save(path, {a.answer}), (std::vector<std::string>{overwrite, "File Save: " + changedQuestion(path)}));
    if (!a.yes)
    {
      EXPECT_EQ(slurp(path), other);
    }
  }
  EXPECT_EQ(slurp(path).rfind("SECRET\n", 0), 0u) << slurp(path);

  // What this run wrote, touched since (a later time, the same bytes), is no change.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(1));
  window->classification = "TOPSECRET";
  EXPECT_EQ(save(path, {}), std::vector<std::string>{overwrite});
  EXPECT_EQ(slurp(path).rfind("TOPSECRET\n", 0), 0u);

  // An editor's change of a byte in place, its size and time kept, is a change; under
  // another name of the file (a link) too.
  const std::string link = dir.file("link.csv");
  std::filesystem::create_symlink(path, link);
  const auto modified = std::filesystem::last_write_time(path);
  {
    std::fstream edit(path, std::ios::binary | std::ios::in | std::ios::out);
    edit << "T0PSECRET";
  }
  std::filesystem::last_write_time(path, modified);
  const std::string edited = slurp(path);
  EXPECT_EQ(save(link, {foxtest::click(FXMessageBox::ID_CLICKED_NO)}),
            (std::vector<std::string>{"File Save: Overwrite existing file: " + link + "\nAre you sure?",
                                      "File Save: " + changedQuestion(link)}));
  EXPECT_EQ(slurp(path), edited);

  // A file this run never read is replaced after the overwrite question alone.
  const std::string elsewhere = dir.write("elsewhere.csv", other);
  EXPECT_EQ(save(elsewhere, {}),
            std::vector<std::string>{"File Save: Overwrite existing file: " + elsewhere + "\nAre you sure?"});
  EXPECT_EQ(slurp(elsewhere).rfind("TOPSECRET\n", 0), 0u);
}

// The session Open Session read is guarded as the one Save Session wrote, and so it stays
// after New Session and after the host's scenario is cleared (the window's work
// discarded): Save Session over it, changed by another run since, asks first.
TEST_F(Commands, ASessionOpenedStaysGuardedAfterNewSessionAndANewScenario)
{
  run.build(host(), dir);
  std::ofstream(dir.file("scenario.json"), std::ios::binary) << korvStandin::dumpScenarioJson(scenarioOf(host()));
  PIData::setScenarioFileName(dir.file("scenario.json"));
  openRun(kRunFiles);
  const std::string path = dir.file("session.csv");
  responder.then(foxtest::chooseFile(path));
  command(MainWindow::ID_SAVE_SESSION);
  ASSERT_TRUE(std::filesystem::exists(path));
  // Opened by a window that never saved it.
  delete window;
  window = new MainWindow(hostMainWindow());
  window->create();
  window->show(PLACEMENT_DEFAULT);
  passHostEvents();
  responder.then(foxtest::chooseFile(path));
  command(MainWindow::ID_OPEN_SESSION);
  ASSERT_EQ(window->table->getNumRows(), 3);
  const std::string other = "UNCLASSIFIED\n\nanother run's session\n";
  const auto keptAfterNo = [&] {
    savedByAnotherRun(path, other);
    const std::size_t before = responder.seen().size();
    responder.then(foxtest::chooseFile(path));
    responder.then(foxtest::click(FXMessageBox::ID_CLICKED_YES));  // overwrite
    responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));
    command(MainWindow::ID_SAVE_SESSION);
    EXPECT_EQ(responder.pending(), 0u);
    EXPECT_EQ(responder.unexpected(), 0);
    ASSERT_EQ(responder.seen().size(), before + 3);
    EXPECT_EQ(responder.seen()[before + 2].text, changedQuestion(path));
    EXPECT_EQ(slurp(path), other);
  };
  {
    SCOPED_TRACE("opened");
    keptAfterNo();
  }
  {
    SCOPED_TRACE("after New Session");
    responder.then(foxtest::click(FXMessageBox::ID_CLICKED_YES));  // "Discard all data?"
    command(MainWindow::ID_NEW_SESSION);
    ASSERT_EQ(window->table->getNumRows(), 0);
    openRun(kRunFiles);
    keptAfterNo();
  }
  {
    SCOPED_TRACE("after a new scenario");
    responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));  // "Save Racket Report before discarding?"
    PIData::deleteScenario();
    ASSERT_EQ(PIData::loadDataFile(dir.file("scenario.json")), 0);
    EXPECT_EQ(responder.pending(), 0u);
    ASSERT_EQ(window->table->getNumRows(), 0);
    openRun(kRunFiles);
    keptAfterNo();
  }
}

// With no window to ask in (the window not on the display), a session another run
// changed since it was saved is kept, and a box of the host says why.
TEST_F(Commands, WithoutAWindowToAskInAChangedSessionIsKept)
{
  run.build(host(), dir);
  auto* unshown = new MainWindow(hostMainWindow());
  std::vector<std::string> said;
  ASSERT_TRUE(generate(*unshown->engine, run, &said));
  const std::string path = dir.file("session.csv");
  ASSERT_EQ(unshown->engine->SaveSession(path, 5, 10, "UNCLASSIFIED", 0), PLUGIN_UTILS::FIO_NO_ERROR);
  const std::string other = "UNCLASSIFIED\n\nanother run's session\n";
  savedByAnotherRun(path, other);
  EXPECT_FALSE(unshown->saveSession(path));
  EXPECT_EQ(slurp(path), other);
  const auto& boxes = host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "File Save Error");
  std::string text = boxes[0].message;
  std::replace(text.begin(), text.end(), '\n', ' ');
  EXPECT_EQ(text, path + " changed on disk since it was loaded. It is kept as it is; open it again, or save the "
                         "session under another name.");
  unshown->engine->ClearEmitterBeams();
  delete unshown;
}

// A report the person may not read is named for what it is, not as a file not found.
TEST_F(Commands, AnUnreadableReportIsNamedForWhatItIsUnprivileged)
{
  if (foxtest::runningAsRoot())
    GTEST_SKIP() << "permissions do not hold for root (emitcheck_window_tests_unprivileged runs this)";
  run.build(host(), dir);
  ASSERT_EQ(chmod(run.racket.c_str(), 0), 0);
  openRun(kRunFiles);
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_TRUE(window->engine->rackets.empty());
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().front(), "Error with file " + run.racket + ": it cannot be read (permission denied)");
  chmod(run.racket.c_str(), 0644);
}

// Saved in one folder with its reports and scenario in another, opened from a third:
// the window shows the session's table, metrics and no complaint; the same while
// the session's scenario is open from yet another folder.
TEST_F(Commands, ASessionSavedInAnotherFolderReopens)
{
  run.build(host(), dir);
  std::ofstream(dir.file("scenario.json"), std::ios::binary) << korvStandin::dumpScenarioJson(scenarioOf(host()));
  PIData::setScenarioFileName(dir.file("scenario.json"));
  openRun(kRunFiles);
  TempDir saved;
  TempDir opened;
  responder.then(foxtest::chooseFile(saved.file("session.csv")));
  command(MainWindow::ID_SAVE_SESSION);
  ASSERT_TRUE(std::filesystem::exists(saved.file("session.csv")));
  std::filesystem::copy_file(saved.file("session.csv"), opened.file("session.csv"));
  passHostEvents();

  TempDir elsewhere;
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round == 0 ? "the scenario where it was" : "the scenario open from another folder");
    if (round == 1)
    {
      std::filesystem::rename(dir.file("scenario.json"), elsewhere.file("scenario.json"));
      responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));  // "Save Racket Report before discarding?"
      PIData::deleteScenario();
      ASSERT_EQ(PIData::loadDataFile(elsewhere.file("scenario.json")), 0);
    }
    window->messageList->clearItems();
    window->engine = std::make_unique<Engine>();
    window->fillTable();
    responder.then(foxtest::chooseFile(opened.file("session.csv")));
    command(MainWindow::ID_OPEN_SESSION);
    EXPECT_EQ(responder.unexpected(), 0);
    EXPECT_TRUE(messages().empty()) << messages().front();
    ASSERT_EQ(window->table->getNumRows(), 3);
    EXPECT_EQ(text(window->overallValidValue->getText()), " 66.7% (2 of 3)");
    EXPECT_EQ(PIData::getScenarioFileName(), round == 0 ? dir.file("scenario.json") : elsewhere.file("scenario.json"));
  }

  // Nowhere to be found: named by the full paths looked at.
  std::filesystem::remove(run.racket);
  window->messageList->clearItems();
  responder.then(foxtest::chooseFile(opened.file("session.csv")));
  command(MainWindow::ID_OPEN_SESSION);
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().front(), "Error with file " + opened.file("racket.csv") +
                                    ": File not found or permission denied (also looked for " + run.racket + ")");
}

// The host removes the platforms of the reports (a DIS platform timed out): the
// window says so, and nothing the window does afterwards asks the host about them —
// drawing passes, the table's popups, the camera, a new emitter by hand, closing.
TEST_F(Commands, ARemovedPlatformIsNeverAskedAboutAgain)
{
  run.build(host(), dir);
  openRun(kRunFiles);
  ASSERT_EQ(window->table->getNumRows(), 3);
  // As the plug-in passes the host's events on.
  host().addEventListener([this](int event, void* data) {
    if (event == 4 && data != nullptr)
      window->entityRemoved(static_cast<unsigned long>(*static_cast<const std::uint64_t*>(data)));
  });
  PIData::clockSetTime(3600.0, 0.0);
  window->updateBearing();
  ASSERT_FALSE(window->engine->animatedLines.empty());
  ASSERT_NE(window->engine->emitters.at(0)->beamId, 0u);

  std::ostringstream console;
  host().setConsole(&console);
  window->messageList->clearItems();
  PIData::removePlatformBeamOrGate(run.ship1, true);    // the racket's unit
  PIData::removePlatformBeamOrGate(run.bandit1, true);  // an emitter's unit, with its beam
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "Platform SHIP1 was removed from the scenario: its reports are no longer validated or "
                            "drawn.",
                            "Platform BANDIT1 was removed from the scenario: its reports are no longer validated "
                            "or drawn."}));
  const std::size_t requestsBefore = journal().size();

  for (double t : {3600.0, 3601.0, 3700.0})
  {
    PIData::clockSetTime(t, 0.0);
    window->updateBearing();
  }
  EXPECT_TRUE(window->engine->animatedLines.empty());
  popup(0, MainWindow::COL_UNIT, "At Assessed Time");
  popup(2, MainWindow::COL_EMITTER, "RDR-B, BANDIT2");
  popup(1, MainWindow::COL_UNIT, "Reset to Original Entry");
  FXTablePos position{0, MainWindow::COL_UNIT};
  window->handle(window->table, FXSEL(SEL_DOUBLECLICKED, MainWindow::ID_TABLE), &position);
  window->engine->ClearEmitterBeams();
  window->engine->DrawAllEmitterBeams(50.0);
  window->engine->UpdateEmitterLabels();
  window->engine->UpdateRacketLabels();
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_GT(journal().size(), requestsBefore);  // the window did ask the host things
  EXPECT_EQ(console.str().find("refused"), std::string::npos) << console.str();
  for (std::size_t i = requestsBefore; i < journal().size(); ++i)
  {
    const std::string request = korvStandin::formatJournalEntry(journal().entries()[i]);
    EXPECT_EQ(request.find("unknown entity"), std::string::npos) << request;
  }
  host().setConsole(nullptr);
}

namespace
{
// What a row of the window holds of the person's, by its racket report's file name and
// the place of its entry there.
using Held = std::map<std::pair<std::string, std::size_t>, std::string>;
Held heldBy(const Engine& engine)
{
  Held out;
  for (const auto& row : engine.validation.entries)
  {
    const std::string file = row->racket->fileName.substr(row->racket->fileName.rfind('/') + 1);
    out[{file, row->entryIndex}] = std::string(row->validRadar ? "R" : "r") + (row->validBearing ? "B" : "b") +
                                   (row->validOverall ? "V" : "v") + " " + text(row->emitterName) + "/" +
                                   text(row->opforCallSign) + (row->automatic ? "" : " by hand") + " \"" +
                                   text(row->comment) + "\"";
  }
  return out;
}

class CommandsOnAWindow : public Commands
{
protected:
  // A check cell toggled, or a comment typed, as a person does it in the table.
  void toggle(int row, int column)
  {
    FXTablePos position{row, column};
    ASSERT_EQ(window->handle(window->table, FXSEL(SEL_DOUBLECLICKED, MainWindow::ID_TABLE), &position), 0);
    window->table->setCurrentItem(row, column);
    window->table->handle(window->table, FXSEL(SEL_COMMAND, FXTable::ID_START_INPUT), nullptr);
  }
  void typeComment(int row, const std::string& comment)
  {
    FXTablePos position{row, MainWindow::COL_COMMENTS};
    ASSERT_EQ(window->handle(window->table, FXSEL(SEL_DOUBLECLICKED, MainWindow::ID_TABLE), &position), 0);
    window->table->setCurrentItem(row, MainWindow::COL_COMMENTS);
    window->table->handle(window->table, FXSEL(SEL_COMMAND, FXTable::ID_START_INPUT), nullptr);
    FXTextField* editor = nullptr;
    for (FXWindow* w = window->table->getFirst(); w != nullptr; w = w->getNext())
      if (w->isMemberOf(FXMETACLASS(FXTextField)))
        editor = static_cast<FXTextField*>(w);
    ASSERT_NE(editor, nullptr);
    editor->setText(comment.c_str());
    window->table->acceptInput(TRUE);
  }
  // The run's scenario in a file the session names, and a second racket report of SHIP1.
  void buildRunWithTwoRackets()
  {
    run.build(host(), dir);
    std::ofstream(dir.file("scenario.json"), std::ios::binary) << korvStandin::dumpScenarioJson(scenarioOf(host()));
    PIData::setScenarioFileName(dir.file("scenario.json"));
    dir.write("racket2.csv", lines({"Racket Report,,", "# VERSION: 2.1", "# EVENT: EX1",
                                    "# COMEX: 001 2020 00:00:00, FINEX: 001 2020 02:00:00", "# UNIT: SHIP1",
                                    "001 01:00:00,FL01,RDR-A,,,,045,second report",
                                    "001 01:05:00,FL01,RDR-A,,,,180,"}));
  }
  // A command whose validation is left to the slices that follow.
  void start(FXSelector id) { window->handle(window, FXSEL(SEL_COMMAND, id), nullptr); }
  // Whether the File menu's entry of that label (without its "&") is enabled.
  bool entryEnabled(const std::string& label)
  {
    for (FXWindow* w = window->fileMenu->getFirst(); w != nullptr; w = w->getNext())
      if (w->isMemberOf(FXMETACLASS(FXMenuCommand)) && text(static_cast<FXMenuCommand*>(w)->getText()) == label)
        return w->isEnabled();
    ADD_FAILURE() << "no entry " << label;
    return false;
  }
};
}

// A session of two racket reports with values given by hand on every row (Valid
// flags, an emitter named by hand, comments), opened while the second is away: once
// it is read again with Open File, its rows take their values back and every other
// row keeps its own; the Mapping command after it too, and so does the session saved
// then.
TEST_F(CommandsOnAWindow, OpenFileAfterASessionWithAReportAwayKeepsEveryRowsValues)
{
  buildRunWithTwoRackets();
  openRun({"band.csv", "bandit1.csv", "bandit2.csv", "racket.csv", "racket2.csv"});
  ASSERT_EQ(window->table->getNumRows(), 5);
  for (int row = 0; row < 5; ++row)
  {
    toggle(row, row % 2 == 0 ? MainWindow::COL_VALID : MainWindow::COL_VALID_EMITTER);
    typeComment(row, "by hand, row " + std::to_string(row));
  }
  popup(4, MainWindow::COL_EMITTER, "RDR-B, BANDIT2");
  ASSERT_FALSE(window->engine->validation.entries[4]->automatic);
  const Held given = heldBy(*window->engine);
  responder.then(foxtest::chooseFile(dir.file("session.csv")));
  command(MainWindow::ID_SAVE_SESSION);
  ASSERT_TRUE(std::filesystem::exists(dir.file("session.csv")));

  TempDir aside;
  std::filesystem::rename(dir.file("racket2.csv"), aside.file("racket2.csv"));
  passHostEvents();
  window->messageList->clearItems();
  responder.then(foxtest::chooseFile(dir.file("session.csv")));
  command(MainWindow::ID_OPEN_SESSION);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages().front().rfind("Error with file " + dir.file("racket2.csv") + ": ", 0), 0u);
  Held present = given;
  for (auto it = present.begin(); it != present.end();)
    it = it->first.first == "racket2.csv" ? present.erase(it) : std::next(it);
  EXPECT_EQ(heldBy(*window->engine), present);

  std::filesystem::rename(aside.file("racket2.csv"), dir.file("racket2.csv"));
  openRun({"racket2.csv"});
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_EQ(heldBy(*window->engine), given);
  ASSERT_EQ(window->table->getNumRows(), 5);
  responder.then(readMapping(mapping));
  command(MainWindow::ID_MAPPING);
  EXPECT_EQ(heldBy(*window->engine), given);
  // As the table shows them.
  for (int row = 0; row < window->table->getNumRows(); ++row)
    EXPECT_EQ(cell(row, MainWindow::COL_COMMENTS), text(window->engine->validation.entries[row]->comment));

  responder.then(foxtest::chooseFile(dir.file("again.csv")));
  command(MainWindow::ID_SAVE_SESSION);
  window->engine = std::make_unique<Engine>();
  responder.then(foxtest::chooseFile(dir.file("again.csv")));
  command(MainWindow::ID_OPEN_SESSION);
  EXPECT_EQ(heldBy(*window->engine), given);
  EXPECT_EQ(responder.unexpected(), 0);
}

// A validation runs in slices: the command returns with the rows not all matched and
// the mapping dialog gone, the window shows how far it is, and what would change the
// rows does nothing meanwhile; Cancel keeps the rows matched so far (what a session
// gave the others is held and saved) and Validate then matches every row, keeping
// what each was given.
TEST_F(CommandsOnAWindow, ALongValidationRunsInSlicesAndCancelKeepsWhatIsDone)
{
  buildRunWithTwoRackets();
  window->sliceSeconds = 0.0;  // one row a slice
  responder.then(foxtest::chooseFiles(dir.path(), {"band.csv", "bandit1.csv", "bandit2.csv", "racket.csv", "racket2.csv"}));
  responder.then(readMapping(mapping));
  start(MainWindow::ID_OPEN_FILE);
  EXPECT_EQ(responder.pending(), 0u);
  ASSERT_TRUE(window->validating());
  for (FXWindow* w = app()->getRootWindow()->getFirst(); w != nullptr; w = w->getNext())
    EXPECT_EQ(dynamic_cast<MappingDialog*>(w), nullptr) << "the mapping dialog is gone";
  EXPECT_TRUE(window->progressFrame->shown());
  EXPECT_EQ(text(window->progressLabel->getText()), "Validating: 1 of 5 rows");
  EXPECT_EQ(window->progressBar->getProgress(), 1u);
  EXPECT_EQ(window->progressBar->getTotal(), 5u);
  for (const char* entry : {"Open Session...", "Save Session...", "New Session...", "Open File...", "Mapping..."})
    EXPECT_FALSE(entryEnabled(entry)) << entry;
  EXPECT_TRUE(entryEnabled("Bookmarks..."));
  EXPECT_FALSE(window->timeDifferenceSpinner->isEnabled());
  EXPECT_FALSE(window->validateButton->isEnabled());
  EXPECT_FALSE(window->table->isEnabled());
  // Their commands (a key still reaching one) change nothing.
  for (FXSelector id : {MainWindow::ID_OPEN_SESSION, MainWindow::ID_SAVE_SESSION, MainWindow::ID_NEW_SESSION,
                        MainWindow::ID_OPEN_FILE, MainWindow::ID_MAPPING, MainWindow::ID_VALIDATE})
    start(id);
  window->handle(window->table->getColumnHeader(), FXSEL(SEL_COMMAND, MainWindow::ID_HEADER),
                 reinterpret_cast<void*>(static_cast<FXival>(MainWindow::COL_COMMENTS)));
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_EQ(window->sortColumn, MainWindow::COL_TIME);
  // Two more slices, as the host's loop runs them.
  for (int slice = 0; slice < 2; ++slice)
    window->handle(window, FXSEL(SEL_CHORE, MainWindow::ID_VALIDATION_SLICE), nullptr);
  ASSERT_TRUE(window->validating());
  EXPECT_EQ(text(window->progressLabel->getText()), "Validating: 3 of 5 rows");
  const std::size_t done = window->engine->RowsMatched();
  ASSERT_EQ(done, 3u);
  foxtest::press(window->cancelButton);
  // The rows done are shown in the table, a slice at a time too.
  EXPECT_EQ(text(window->progressLabel->getText()), "Filling the table: 0 of 3 rows");
  EXPECT_FALSE(window->cancelButton->isEnabled());
  validated();
  EXPECT_FALSE(window->progressFrame->shown());
  EXPECT_EQ(window->table->getNumRows(), static_cast<int>(done));
  EXPECT_EQ(messages().back(), "Validation cancelled after " + std::to_string(done) +
                                   " of 5 rows: the table holds those; Validate validates every row.");
  EXPECT_TRUE(window->validateButton->isEnabled());
  EXPECT_TRUE(entryEnabled("Open File..."));
  EXPECT_TRUE(window->table->isEnabled());
  // The bookmarks listed and sorted in pieces as they are at once.
  const auto bookmarks = [this] {
    std::vector<std::string> texts;
    FXTable* t = window->bookmarkDialog->getTable();
    for (int r = 0; r < t->getNumRows(); ++r)
      for (int c = 0; c < t->getNumColumns(); ++c)
        texts.push_back(text(t->getItemText(r, c)));
    return texts;
  };
  const std::vector<std::string> sliced = bookmarks();
  EXPECT_EQ(sliced.size(), 4u * 7);  // the five rackets' entries and the two emitters' periods
  window->UpdateBookmarkDialog();
  EXPECT_EQ(bookmarks(), sliced);
  command(MainWindow::ID_VALIDATE);
  EXPECT_EQ(window->table->getNumRows(), 5);
  EXPECT_FALSE(window->validateButton->isEnabled());

  // A session cancelled as it opens: the rows not matched keep their values in the save.
  window->sliceSeconds = 0.04;
  toggle(0, MainWindow::COL_VALID);
  typeComment(3, "by hand");
  const Held given = heldBy(*window->engine);
  responder.then(foxtest::chooseFile(dir.file("session.csv")));
  command(MainWindow::ID_SAVE_SESSION);
  window->sliceSeconds = 0.0;
  responder.then(foxtest::chooseFile(dir.file("session.csv")));
  start(MainWindow::ID_OPEN_SESSION);
  ASSERT_TRUE(window->validating());
  foxtest::press(window->cancelButton);
  validated();
  EXPECT_EQ(window->table->getNumRows(), 1);
  responder.then(foxtest::chooseFile(dir.file("cut.csv")));
  command(MainWindow::ID_SAVE_SESSION);
  // Validate matches the others again with what they were given.
  command(MainWindow::ID_VALIDATE);
  EXPECT_EQ(heldBy(*window->engine), given);
  window->sliceSeconds = 0.04;
  window->engine = std::make_unique<Engine>();
  responder.then(foxtest::chooseFile(dir.file("cut.csv")));
  command(MainWindow::ID_OPEN_SESSION);
  EXPECT_EQ(heldBy(*window->engine), given);
  EXPECT_EQ(responder.unexpected(), 0);
}

// Between the slices of a validation the window is laid out and painted: the progress
// shows while the rows are still being matched (the window's repaints and layout go
// before the next slice, not after the last).
TEST_F(CommandsOnAWindow, TheProgressShowsBetweenTheSlices)
{
  run.build(host(), dir);
  std::vector<std::string> entries;
  // Before BANDIT1's radar is on: each row is matched at once.
  for (int n = 0; n < 300; ++n)
    entries.push_back("001 00:1" + std::to_string(n % 10) + ":00,FL01,RDR-A,,,,0" + std::to_string(10 + n % 80) + ",");
  std::vector<std::string> report = {"Racket Report,,", "# VERSION: 2.1", "# EVENT: EX1",
                                     "# COMEX: 001 2020 00:00:00, FINEX: 001 2020 02:00:00", "# UNIT: SHIP1"};
  report.insert(report.end(), entries.begin(), entries.end());
  dir.write("racket.csv", lines(report));
  window->sliceSeconds = 0.0;
  EXPECT_LE(window->progressFrame->getHeight(), 1) << "not laid out while hidden";
  responder.then(foxtest::chooseFiles(dir.path(), {"band.csv", "bandit1.csv", "racket.csv"}));
  responder.then(readMapping(mapping));
  start(MainWindow::ID_OPEN_FILE);
  ASSERT_TRUE(window->validating());
  for (int turn = 0; turn < 20 && window->progressFrame->getHeight() <= 1; ++turn)
    foxtest::pump();
  EXPECT_GT(window->progressFrame->getHeight(), 10);
  EXPECT_GT(window->progressBar->getWidth(), 100);
  EXPECT_TRUE(window->engine->ReportRunning()) << "laid out while the rows are matched";
  validated();
  EXPECT_EQ(window->table->getNumRows(), 300);
}

// The window goes (the plug-in closes: File > Quit, a signal) or the host's scenario
// goes while a validation runs: the run ends with it, nothing of it is left to run.
TEST_F(CommandsOnAWindow, AValidationEndsWithTheWindowOrTheScenario)
{
  run.build(host(), dir);
  window->sliceSeconds = 0.0;
  responder.then(foxtest::chooseFiles(dir.path(), kRunFiles));
  responder.then(readMapping(mapping));
  start(MainWindow::ID_OPEN_FILE);
  ASSERT_TRUE(window->validating());
  passHostEvents();
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));  // "Save Racket Report before discarding?"
  PIData::deleteScenario();
  EXPECT_FALSE(window->validating());
  EXPECT_FALSE(window->progressFrame->shown());
  EXPECT_TRUE(entryEnabled("Open File..."));
  EXPECT_EQ(responder.unexpected(), 0);

  run.build(host(), dir);
  responder.then(foxtest::chooseFiles(dir.path(), kRunFiles));
  responder.then(readMapping(mapping));
  start(MainWindow::ID_OPEN_FILE);
  ASSERT_TRUE(window->validating());
  delete window;
  window = nullptr;
  foxtest::pump();  // no slice is left to run on a window that is gone
  window = new MainWindow(hostMainWindow());
  window->create();
}
