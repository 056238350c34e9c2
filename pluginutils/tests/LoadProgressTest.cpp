// The progress dialog over the reading of a large file: none for a small file; for a
// large one the dialog shown at once, its value in kibibytes brought up to date at most
// once a quarter megabyte, with the host's events run and the cancel state asked then;
// once cancelled, the reading stays stopped; the dialog goes with the reading.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/gui/PIGuiServices.h"
#include "pluginutils/LoadProgress.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using PluginUtils::LoadProgress;

class LoadProgressTest : public korvStandin::HostFixture
{
protected:
  korvStandin::GuiFamily& gui() { return *host().family<korvStandin::GuiFamily>(); }
  std::vector<void*> dialogs()
  {
    return korvStandin::WidgetDriver(gui().widgets()).findAll(nullptr, korvStandin::WidgetKind::ProgressDialog);
  }
  std::size_t requests() { return journal().countWithId(PI_GUI_PROGRESS_DIALOG); }
};

TEST_F(LoadProgressTest, ASmallFileIsReadWithoutADialog)
{
  LoadProgress progress("Time Late Plug-in", "/data/small.tlml", LoadProgress::LARGE_FILE_BYTES - 1);
  EXPECT_FALSE(progress.shown());
  EXPECT_TRUE(progress.keepReading(0));
  EXPECT_TRUE(progress.keepReading(LoadProgress::LARGE_FILE_BYTES - 1));
  EXPECT_EQ(requests(), 0u);
  EXPECT_TRUE(dialogs().empty());
}

TEST_F(LoadProgressTest, ALargeFileIsReadUnderADialogUntilItIsCancelled)
{
  const std::uint64_t size = 5 * 1000 * 1000;  // 4,883 KiB (4,882.8 rounded up)
  int eventRuns = 0;
  gui().setProgressEvents([&eventRuns](void*) { ++eventRuns; });
  {
    LoadProgress progress("Overlay Editor", "/data/big.gog", size);
    ASSERT_TRUE(progress.shown());
    ASSERT_EQ(dialogs().size(), 1u);
    const korvStandin::Widget& w = *korvStandin::WidgetDriver(gui().widgets()).widget(dialogs()[0]);
    EXPECT_EQ(w.text, "Overlay Editor");
    EXPECT_EQ(w.label, "Reading big.gog (5.0 MB)...");
    EXPECT_FALSE(w.hidden);
    EXPECT_EQ(w.progressMaximum, 4883);
    EXPECT_EQ(w.progress, 0);
    EXPECT_EQ(eventRuns, 1) << "on the screen before the first piece is read";

    // Less than a quarter megabyte on: nothing asked.
    EXPECT_TRUE(progress.keepReading(LoadProgress::UPDATE_BYTES - 1));
    EXPECT_EQ(eventRuns, 1);
    EXPECT_EQ(w.progress, 0);
    EXPECT_TRUE(progress.keepReading(LoadProgress::UPDATE_BYTES));
    EXPECT_EQ(eventRuns, 2);
    EXPECT_EQ(w.progress, 256);
    EXPECT_TRUE(progress.keepReading(LoadProgress::UPDATE_BYTES + 1000));
    EXPECT_EQ(eventRuns, 2);

    korvStandin::WidgetDriver driver(gui().widgets());
    ASSERT_TRUE(driver.cancelProgress(dialogs()[0])) << driver.lastError();
    // Seen at the next update; from then on the reading stays stopped.
    EXPECT_TRUE(progress.keepReading(LoadProgress::UPDATE_BYTES + 2000));
    EXPECT_FALSE(progress.keepReading(2 * LoadProgress::UPDATE_BYTES));
    EXPECT_TRUE(progress.cancelled());
    const std::size_t asked = requests();
    EXPECT_FALSE(progress.keepReading(3 * LoadProgress::UPDATE_BYTES));
    EXPECT_EQ(requests(), asked) << "a stopped reading asks nothing more";
    EXPECT_EQ(progress.stoppedText(), "after 0.5 of 5.0 MB (10%)");
  }
  EXPECT_TRUE(dialogs().empty()) << "the dialog goes with the reading";
  gui().setProgressEvents(nullptr);
}

TEST_F(LoadProgressTest, TheEndOfTheRunBeforeTheFirstPieceStopsTheReadingAtOnce)
{
  host().setRunEndingQuery([] { return true; });
  LoadProgress progress("Time Late Plug-in", "big.tlml", LoadProgress::LARGE_FILE_BYTES);
  EXPECT_TRUE(progress.cancelled());
  EXPECT_FALSE(progress.keepReading(0));
  EXPECT_EQ(progress.stoppedText(), "after 0.0 of 4.2 MB (0%)");
  host().setRunEndingQuery(nullptr);
}
}
