// The History page: rows of the violation monitor's events, newest first, at most
// 500, and its Clear button.

#include "core/SystemTimeSource.h"
#include "plugins/zonwarden/AlertManager.h"
#include "plugins/zonwarden/Effect.h"
#include "plugins/zonwarden/HistoryFrame.h"
#include "plugins/zonwarden/tests/gui/ZonwardenGuiSupport.h"

namespace
{
using Rows = std::vector<std::string>;

class HistoryFrameTest : public zwGui::GuiTest
{
protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    alpha_ = platform("Alpha", 10.1, 20);
    start();
    harbor_ = zone("Harbor", 10, 20);
    facade().alertManager()->addAlert(*harbor_, std::make_shared<GeoAlerts::LogOnlyEffect>());
    page_ = new GeoAlerts::HistoryFrame(*facade().monitor(), *facade().dataCollector(), parent(), FX::LAYOUT_FILL);
    show();
  }

  double now_ = 1781740800.5;
  korvCore::ScopedSystemTimeSource clock_{[this] { return korvCore::SystemClockReading::fromSeconds(now_); }};
  unsigned long alpha_ = 0;
  UTILS::GeoFilter* harbor_ = nullptr;
  GeoAlerts::HistoryFrame* page_ = nullptr;
};

TEST_F(HistoryFrameTest, AStartAndAnEndGiveTwoRowsNewestOnTop)
{
  FX::FXHeader* header = page_->list()->getHeader();
  ASSERT_EQ(header->getNumItems(), 7);
  const char* titles[] = {"System Time", "Fault", "Platform", "Zone", "Type", "Reason", "Data Time"};
  const int widths[] = {120, 50, 100, 100, 60, 110, 120};
  for (int i = 0; i < 7; ++i)
  {
    EXPECT_EQ(std::string(header->getItemText(i).text()), titles[i]);
    EXPECT_EQ(header->getItemSize(i), widths[i]);
  }
  move(alpha_, 10, 20);
  now_ += 1.0;
  move(alpha_, 10.1, 20);
  // The times as the disk log writes them (its ordinal times agree with GNU date).
  EXPECT_EQ(rows(page_->list()),
            (Rows{"169 2026 00:00:01.5\tOK\tAlpha\tHarbor\tKeep Out\tPlatform Moved\t001 1970 00:00:00.0",
                  "169 2026 00:00:00.5\tFault\tAlpha\tHarbor\tKeep Out\tPlatform Moved\t001 1970 00:00:00.0"}));
}

TEST_F(HistoryFrameTest, TheOldestRowsDropOffBeyondFiveHundred)
{
  for (int i = 0; i < 501; ++i)
  {
    now_ = 1000.0 + i;
    move(alpha_, i % 2 == 0 ? 10 : 10.1, 20);
  }
  ASSERT_EQ(page_->list()->getNumItems(), GeoAlerts::HistoryFrame::MAX_ROWS);
  // Newest (the 501st event, a start) on top; the first event is gone.
  EXPECT_EQ(std::string(page_->list()->getItemText(0).text()).substr(0, 26), "001 1970 00:25:00.0\tFault\t");
  EXPECT_EQ(std::string(page_->list()->getItemText(499).text()).substr(0, 23), "001 1970 00:16:41.0\tOK\t");
}

TEST_F(HistoryFrameTest, ClearEmptiesTheListAndRowsComeAgain)
{
  page_->handle(nullptr, FXSEL(FX::SEL_COMMAND, GeoAlerts::HistoryFrame::ID_CLEAR_HISTORY), nullptr);
  EXPECT_EQ(page_->list()->getNumItems(), 0);
  move(alpha_, 10, 20);
  ASSERT_EQ(page_->list()->getNumItems(), 1);
  auto* clear = zwGui::child<FX::FXButton>(page_, GeoAlerts::HistoryFrame::ID_CLEAR_HISTORY);
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(std::string(clear->getText().text()), "Clear");
  EXPECT_EQ(std::string(clear->getTipText().text()), "Clears the history");
  foxtest::press(clear);
  EXPECT_EQ(page_->list()->getNumItems(), 0);
  move(alpha_, 10.1, 20);
  EXPECT_EQ(page_->list()->getNumItems(), 1);
}

// The window is often opened after the first alerts: its page still shows every alert
// of the run (as the disk log has them), and Clear empties what a later page would show.
TEST_F(HistoryFrameTest, APageBuiltLaterShowsTheRunsEarlierAlerts)
{
  move(alpha_, 10, 20);
  now_ += 1.0;
  move(alpha_, 10.1, 20);
  now_ += 1.0;
  move(alpha_, 10, 20);
  const Rows earlier = rows(page_->list());
  ASSERT_EQ(earlier.size(), 3u);

  auto* later = new GeoAlerts::HistoryFrame(*facade().monitor(), *facade().dataCollector(), parent(), FX::LAYOUT_FILL,
                                            facade().runHistory());
  later->create();
  EXPECT_EQ(rows(later->list()), earlier);
  // From then on both pages show the same rows.
  now_ += 1.0;
  move(alpha_, 10.1, 20);
  EXPECT_EQ(rows(later->list()), rows(page_->list()));
  EXPECT_EQ(later->list()->getNumItems(), 4);

  // The run's history keeps the newest 500, as a page does.
  for (int i = 0; i < 600; ++i)
  {
    now_ += 1.0;
    move(alpha_, i % 2 == 0 ? 10 : 10.1, 20);
  }
  EXPECT_EQ(facade().runHistory()->rows().size(), GeoAlerts::RunHistory::MAX_ROWS);
  EXPECT_EQ(rows(later->list()), Rows(facade().runHistory()->rows().begin(), facade().runHistory()->rows().end()));

  later->handle(nullptr, FXSEL(FX::SEL_COMMAND, GeoAlerts::HistoryFrame::ID_CLEAR_HISTORY), nullptr);
  EXPECT_EQ(later->list()->getNumItems(), 0);
  auto* third = new GeoAlerts::HistoryFrame(*facade().monitor(), *facade().dataCollector(), parent(), FX::LAYOUT_FILL,
                                            facade().runHistory());
  EXPECT_EQ(third->list()->getNumItems(), 0);
  delete third;
  delete later;
}
}
