// Long loads of the real plug-ins in the program's runner: the end of the run asked
// for (the runner's stop flag, as a signal sets it) while shapewright or lagwatch
// reads a large generated file stops the reading part of the way; nothing of the file
// is kept, the person is told where it stopped, and the run ends cleanly.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/app/QtEventLoop.h"
#include "standin/app/tests/AppTest.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"

namespace
{
using korvStandin::StandinRunner;
using korvStandin::WidgetKind;

// The times the runner let a progress dialog run the pending events before the end of
// the run is asked for: the reading is well under way then.
constexpr std::size_t kEventRunsBeforeTheEnd = 3;

class LongLoads : public ::testing::Test
{
protected:
  void SetUp() override
  {
    korvStandin::chooseQtPlatform(true, "");
    qt_ = std::make_unique<korvStandin::QtHostWindow>(false);
    char dir[] = "/tmp/korv-long-loadsXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override
  {
    if (runner_)
      runner_->shutDown();
    runner_.reset();
    qt_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void start(const std::string& plugin, const std::vector<std::string>& pluginOptions,
             const std::vector<korvStandin::ScheduledAction>& actions = {})
  {
    korvStandin::RunOptions options;
    options.plugins = {appTest::pluginPath(plugin)};
    options.pluginOptions = pluginOptions;
    options.actions = actions;
    runner_ = std::make_unique<StandinRunner>(options, out_, err_);
    runner_->host().setReportGaps(false);
    runner_->watchStop(stop_);
    // Where the program would bring the dialog on the screen: the end is asked for
    // there, as a signal arriving while the plug-in reads.
    runner_->setProgressView([this](void* dialog) {
      dialogs_.push_back(dialog);
      if (dialogs_.size() == kEventRunsBeforeTheEnd)
        stop_.store(true);
      return nullptr;
    });
    ASSERT_TRUE(runner_->load()) << err_.str();
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  korvStandin::GuiFamily& gui() { return *runner_->host().family<korvStandin::GuiFamily>(); }
  korvStandin::CommonViewFamily& view() { return *runner_->host().family<korvStandin::CommonViewFamily>(); }
  std::size_t progressDialogs()
  {
    korvStandin::WidgetDriver driver(gui().widgets());
    return driver.findAll(nullptr, WidgetKind::ProgressDialog).size();
  }

  // From "... cancelled after 1.3 of 24.9 MB ...": the two numbers (megabytes).
  static void readAndTotal(const std::string& text, const std::string& before, double& read, double& total)
  {
    read = total = -1.0;
    const std::size_t at = text.find(before);
    ASSERT_NE(at, std::string::npos) << text;
    std::istringstream numbers(text.substr(at + before.size()));
    numbers.imbue(std::locale::classic());
    std::string of;
    numbers >> read >> of >> total;
    EXPECT_EQ(of, "of") << text;
  }

  std::unique_ptr<korvStandin::QtHostWindow> qt_;
  std::unique_ptr<StandinRunner> runner_;
  std::ostringstream out_, err_;
  std::atomic<bool> stop_{false};
  std::vector<void*> dialogs_;
  std::string dir_;
};

TEST_F(LongLoads, TheOverlayEditorsLoadOfALargeGogStopsWhenTheRunEnds)
{
  // About 14 MB: 300,000 circles.
  const std::string gog = path("large.gog");
  {
    std::ofstream out(gog);
    for (int i = 0; i < 300000; ++i)
      out << "start\ncircle\ncenterll 34.1 -117.2\nradius 100\nend\n";
  }
  start("shapewright", {}, {{"Overlay Editor Dialog", 0.0}});
  ASSERT_TRUE(runner_->turn());
  korvStandin::WidgetDriver driver(gui().widgets());
  void* load = driver.find(nullptr, WidgetKind::PushButton, "...\tLoad a GOG file from file system to edit");
  ASSERT_NE(load, nullptr) << "the Overlay Editor's load button";
  view().fileDialogs().scriptAnswer(gog);
  ASSERT_TRUE(driver.click(load)) << driver.lastError();

  EXPECT_EQ(dialogs_.size(), kEventRunsBeforeTheEnd) << "the reading stopped at once";
  EXPECT_EQ(progressDialogs(), 0u) << "the dialog went with the reading";
  const auto& boxes = view().feedback().messageBoxes();
  ASSERT_FALSE(boxes.empty());
  const std::string& told = boxes.back().message;
  double read = 0.0, total = 0.0;
  readAndTotal(told, gog + ": loading was cancelled after ", read, total);
  EXPECT_GT(total, 10.0);
  EXPECT_LT(read, total / 2) << told;
  EXPECT_NE(told.find("Nothing of the file was loaded; the overlay being edited is kept."), std::string::npos) << told;
  // The editor holds no shape.
  const std::vector<void*> lists = driver.findAll(nullptr, WidgetKind::List);
  for (void* list : lists)
    EXPECT_TRUE(driver.widget(list)->rows.empty());

  runner_->run(stop_);
  EXPECT_TRUE(runner_->shutDown()) << err_.str();
}

TEST_F(LongLoads, LagwatchsReadingOfALargeFileAtItsStartStopsWhenTheRunEnds)
{
  // About 24 MB: one light box of a million platforms.
  const std::string tlml = path("large.tlml");
  {
    std::ofstream out(tlml);
    out << "<TimeLateGui><Column><LightBox><Title>All</Title><EntityList>\n";
    for (int i = 0; i < 1000000; ++i)
      out << "<Entity>Platform " << i << "</Entity>\n";
    out << "</EntityList></LightBox></Column></TimeLateGui>\n";
  }
  start("lagwatch", {"lagwatch:configfile=" + tlml});

  EXPECT_EQ(dialogs_.size(), kEventRunsBeforeTheEnd) << "the reading stopped at once";
  EXPECT_EQ(progressDialogs(), 0u) << "the dialog went with the reading";
  std::string told;
  for (const auto& n : runner_->host().family<korvStandin::CommonCoreFamily>()->notifications().notifications())
    told += n.text;
  double read = 0.0, total = 0.0;
  readAndTotal(told, "Loading of " + tlml + " was cancelled after ", read, total);
  EXPECT_GT(total, 20.0);
  EXPECT_LT(read, total / 2) << told;
  EXPECT_NE(told.find("nothing of the file is used."), std::string::npos) << told;

  runner_->run(stop_);
  EXPECT_TRUE(runner_->shutDown()) << err_.str();
}
}
