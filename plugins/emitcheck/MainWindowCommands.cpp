// The validation window's commands on reports: opening files, validating, the
// popups of the table, sessions and the debrief-to-band mapping.
#include <fox-1.6/fx.h>

#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/MainWindow.h"

using namespace FX;

long MainWindow::onCmdOpenSession(FXObject*, FXSelector, void*) { return 1; }
long MainWindow::onCmdSave(FXObject*, FXSelector, void*) { return 1; }
long MainWindow::onCmdOpen(FXObject*, FXSelector, void*) { return 1; }
long MainWindow::onCmdMapping(FXObject*, FXSelector, void*) { return 1; }
long MainWindow::onCmdTimeDifference(FXObject*, FXSelector, void* data)
{
  maxTimeDifference = static_cast<int>(reinterpret_cast<FXival>(data));
  return 1;
}
long MainWindow::onCmdBearingDifference(FXObject*, FXSelector, void* data)
{
  maxBearingDifference = static_cast<int>(reinterpret_cast<FXival>(data));
  return 1;
}
long MainWindow::onCmdValidate(FXObject*, FXSelector, void*) { return 1; }
long MainWindow::onTableRightMouseClick(FXObject*, FXSelector, void*) { return 1; }
long MainWindow::onSelectedAuto(FXObject*, FXSelector, void*) { return SelectedEmitter(-1); }
long MainWindow::onSelectedEmitter(FXObject*, FXSelector selector, void*)
{
  return SelectedEmitter(FXSELID(selector) - ID_SELECTED_EMITTER1 + 1);
}
long MainWindow::SelectedEmitter(int) { return 1; }
bool MainWindow::RepeatFile(const std::string&) { return false; }
bool MainWindow::CrossReferenceDebriefAndBand() { return false; }
Band* MainWindow::GetNewBandFile(const std::string&) { return nullptr; }
