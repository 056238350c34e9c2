// Progress dialogs of the host: the cancel state answers true once the person
// cancelled or the run is ending, also without any window (a headless run); the
// pending events are handed to the program; the dialog is said once as it opens.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIDialogBox.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
class ProgressDialogs : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    progress = std::make_unique<PIGUI::PIProgressDialog>(nullptr, "Time Late Plug-in", "Reading big.tlml", false, 0);
  }
  void TearDown() override
  {
    progress.reset();
    HostFixture::TearDown();
  }

  korvStandin::GuiFamily& gui() { return *host().family<korvStandin::GuiFamily>(); }
  const korvStandin::Widget& widget() { return *gui().widgets().find(progress->hostObject); }

  std::unique_ptr<PIGUI::PIProgressDialog> progress;
};

// The ways a dialog comes to answer as cancelled; the host here has no windows at all,
// as a headless run has none.
TEST_F(ProgressDialogs, TheRunEndingOrThePersonsCancelAnswersAsCancelled)
{
  bool ending = false;
  ASSERT_FALSE(progress->isCanceled()) << "no run-ending query yet";
  host().setRunEndingQuery([&ending] { return ending; });
  EXPECT_FALSE(progress->isCanceled());
  EXPECT_FALSE(widget().cancelled);
  ending = true;
  EXPECT_TRUE(progress->isCanceled());
  EXPECT_TRUE(widget().cancelled) << "the dialog keeps the state it answered";

  // Another dialog of the same run answers so too; one the person cancelled also
  // while the run goes on.
  ending = false;
  PIGUI::PIProgressDialog other(nullptr, "Overlay Editor", "Reading big.gog", false, 0);
  other.show();
  EXPECT_FALSE(other.isCanceled());
  korvStandin::WidgetDriver driver(gui().widgets());
  ASSERT_TRUE(driver.cancelProgress(other.hostObject)) << driver.lastError();
  EXPECT_TRUE(other.isCanceled());
  PIGUI::PIProgressDialog third(nullptr, "Overlay Editor", "Reading other.gog", false, 0);
  ending = true;
  EXPECT_TRUE(third.isCanceled());
}

// runWhileEvents hands the dialog to the program, which runs its windows' events
// there; what ends the run meanwhile (a signal noticed there) is answered by the
// next isCanceled.
TEST_F(ProgressDialogs, RunningThePendingEventsIsTheProgramsAndTheEndSeenThereIsAnswered)
{
  progress->runWhileEvents();
  EXPECT_EQ(widget().eventRuns, 1) << "counted without a program";

  std::vector<void*> handed;
  bool ending = false;
  host().setRunEndingQuery([&ending] { return ending; });
  gui().setProgressEvents([&](void* dialog) {
    handed.push_back(dialog);
    ending = handed.size() == 2;
  });
  progress->runWhileEvents();
  EXPECT_FALSE(progress->isCanceled());
  progress->runWhileEvents();
  EXPECT_TRUE(progress->isCanceled());
  EXPECT_EQ(handed, (std::vector<void*>{progress->hostObject, progress->hostObject}));
  EXPECT_EQ(widget().eventRuns, 3);
  gui().setProgressEvents(nullptr);
}

TEST_F(ProgressDialogs, ADialogIsSaidOnceAsItOpens)
{
  std::ostringstream console;
  host().setConsole(&console);
  progress->show();
  progress->setValue(10);
  progress->show();
  EXPECT_EQ(console.str(), "korvid-standin: progress dialog \"Time Late Plug-in\": Reading big.tlml\n");
  progress->hide();
  progress->setLabelText("");
  progress->show();
  EXPECT_EQ(console.str(), "korvid-standin: progress dialog \"Time Late Plug-in\": Reading big.tlml\n"
                           "korvid-standin: progress dialog \"Time Late Plug-in\"\n");
  host().setConsole(nullptr);
}
}
