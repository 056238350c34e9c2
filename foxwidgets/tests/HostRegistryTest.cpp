// The stand-in host keeps FOX's application registry between runs: what the dialogs
// remembered is written below $HOME/.foxrc when the host shuts down.

#include <fstream>
#include <sstream>
#include <string>

#include "foxwidgets/FUDialogBox.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
TEST(HostRegistry, SavingWritesTheRememberedGeometryToTheUsersFoxRegistry)
{
  auto* dialog = new FUDialogBox(foxtest::mainWindow(), "Saved Between Runs", FX::DECOR_TITLE, 30, 40, 210, 120);
  dialog->create();
  delete dialog;
  std::string error;
  ASSERT_TRUE(foxtest::toolkit()->saveSettings(error)) << error;

  const std::string path = foxtest::home() + "/.foxrc/Korvid/korvid-standin";
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << path;
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[WindowDimensions]"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Saved_Between_Runs_w=210"), std::string::npos) << text.str();
  foxtest::app()->reg().deleteSection("WindowDimensions");
}
}
