// The stand-in host keeps FOX's application registry between runs: what the dialogs
// remembered is written below $HOME/.foxrc when the host shuts down.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foxwidgets/FUDialogBox.h"
#include "foxwidgets/tests/FoxTestHarness.h"
#include "core/tests/FileSizeLimit.h"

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
// FOX's own writer answers true whatever its writes did: a settings file cut short (here
// by a file-size limit, as a full disk would) is not put in place of the one there.
TEST(HostRegistry, ASettingsFileThatCannotBeWrittenWholeLeavesTheOldOne)
{
  const std::string path = foxtest::home() + "/.foxrc/Korvid/korvid-standin";
  foxtest::app()->reg().writeStringEntry("KeptBetweenRuns", "first", "1");
  std::string error;
  ASSERT_TRUE(foxtest::toolkit()->saveSettings(error)) << error;
  std::stringstream before;
  before << std::ifstream(path).rdbuf();

  for (int i = 0; i < 200; ++i)
    foxtest::app()->reg().writeStringEntry("KeptBetweenRuns", ("key" + std::to_string(i)).c_str(),
                                           "a value long enough to pass the limit");
  const int status = korvTest::exitStatusUnderFileSizeLimit(2048, [] {
    std::string why;
    return foxtest::toolkit()->saveSettings(why) ? 1 : 0;
  });
  EXPECT_EQ(status, 0) << korvTest::describeExit(status) << " 1: a cut settings file was reported written";
  std::stringstream after;
  after << std::ifstream(path).rdbuf();
  EXPECT_EQ(after.str(), before.str());
  foxtest::app()->reg().deleteSection("KeptBetweenRuns");
}
}
