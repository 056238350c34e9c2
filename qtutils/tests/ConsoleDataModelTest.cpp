/*
 * Drives a console model through its public calls and checks what views and listeners get from it.
 * addEntry announces accepted lines at once through the textAdded signals, while rows appear only
 * when the pending batch is processed, by the model's timer or by flush(). Most tests therefore
 * add lines, look at the announcements, flush, and then read the rows. The model stamps lines and
 * measures repeats by the fixture's now_, so a test steps over the repeat window without sleeping.
 */
#include "qtutils/ConsoleDataModel.h"
#include "qtutils/testing/QtTestSupport.h"

#include "core/SystemTimeSource.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
using korvCore::ScopedSystemTimeSource;
using korvCore::SystemClockReading;
using korvNotify::NotifySeverity;
using korvQt::ConsoleDataModel;

// Asked for this role, the channel column answers with the severity as a number, 1 for a FATAL
// line, while its display text stays the channel name.
const int SEVERITY_ROLE = Qt::UserRole + 1;

// A model under QAbstractItemModelTester, on a clock the test moves.
class ConsoleDataModelTest : public ::testing::Test
{
protected:
  // The pending batch, without waiting for the timer.
  void flush() { ASSERT_TRUE(QMetaObject::invokeMethod(&model_, "processPendingAdds_")); }

  // Reads column 3 from the top row down, so a comparison with the result also checks the display
  // order, which newestOnTop turns round.
  QStringList texts() const
  {
    QStringList shown;
    for (int row = 0; row < model_.rowCount(); ++row)
      shown << model_.data(model_.index(row, 3)).toString();
    return shown;
  }

  // A repeat of one text on the default channel is dropped inside the repeat window, so tests that
  // need many rows have to vary the text.
  void add(const QString& text, NotifySeverity severity = korvNotify::NOTIFY_WARN, const QString& channel = "c")
  {
    model_.addEntry(severity, channel, text);
  }

  // Seconds since the epoch. It stands before clock_, whose lambda reads it, and clock_ stands
  // before model_, so the model is built, used and destroyed on the test's time.
  double now_ = 1000.0;
  ScopedSystemTimeSource clock_{[this] { return SystemClockReading::fromSeconds(now_); }};
  ConsoleDataModel model_;
  // Watches the model's change signals during every test. In Fatal mode a broken rule, such as a
  // row count that does not fit the announced insertion, ends the run at once.
  QAbstractItemModelTester tester_{&model_, QAbstractItemModelTester::FailureReportingMode::Fatal};
  // textAdded has two overloads, so each spy has to name the one it records. An accepted line is
  // expected once in both.
  QSignalSpy added_{&model_, QOverload<NotifySeverity>::of(&ConsoleDataModel::textAdded)};
  QSignalSpy addedInFull_{&model_, QOverload<double, NotifySeverity, const QString&, const QString&>::of(
                                     &ConsoleDataModel::textAdded)};
  // The recorded arguments are parent, first row and last row, hence the indexes 1 and 2 in the
  // tests.
  QSignalSpy inserted_{&model_, &QAbstractItemModel::rowsInserted};
  QSignalSpy removed_{&model_, &QAbstractItemModel::rowsAboutToBeRemoved};
};

TEST_F(ConsoleDataModelTest, SplitsTextIntoLinesInsertedAsOneBatch)
{
  // The empty line between the two breaks gives neither a row nor an announcement, so only "a" and
  // "b" remain.
  add("a\r\n\r\nb");
  EXPECT_EQ(model_.rowCount(), 0);
  flush();
  EXPECT_EQ(texts(), (QStringList{"a", "b"}));
  // One signal covers rows 0 to 1: a view is told once for the batch, not once for each line.
  ASSERT_EQ(inserted_.size(), 1);
  EXPECT_EQ(inserted_[0][1].toInt(), 0);
  EXPECT_EQ(inserted_[0][2].toInt(), 1);
  EXPECT_EQ(added_.size(), 2);

  // Text made only of line breaks holds no line, so both counts stay at 2 even after a flush.
  add("\n\n");
  add("\r");
  flush();
  EXPECT_EQ(added_.size(), 2);
  EXPECT_EQ(model_.rowCount(), 2);
}

TEST_F(ConsoleDataModelTest, TheTimerInsertsTheBatch)
{
  add("late");
  EXPECT_EQ(model_.rowCount(), 0);
  // wait() runs the event loop, without which the model's timer could not fire. The 2000 ms are an
  // upper bound; it returns as soon as the signal comes.
  EXPECT_TRUE(inserted_.wait(2000));
  EXPECT_EQ(texts(), QStringList{"late"});
}

TEST_F(ConsoleDataModelTest, DropsRepeatsOnOneChannelWithinTheWindow)
{
  add("same", korvNotify::NOTIFY_WARN, "one");
  now_ += 4.9;
  add("same", korvNotify::NOTIFY_ERROR, "one");  // severity does not matter
  EXPECT_EQ(added_.size(), 1);
  EXPECT_EQ(addedInFull_.size(), 1);
  // The channel is part of the match, so the same text on another channel passes.
  add("same", korvNotify::NOTIFY_WARN, "two");
  EXPECT_EQ(added_.size(), 2);
  // Showing the batch does not end the repeat window: the line at 1005.0 is still dropped
  // afterwards.
  flush();
  now_ += 0.1;
  add("same", korvNotify::NOTIFY_WARN, "one");  // 5 s after the first: still inside
  EXPECT_EQ(added_.size(), 2);
  // At 1005.001 the line is more than 5 s after the accepted one at 1000. If dropped repeats
  // restarted the window it would be refused here, because the last of them came only 0.001 s ago.
  now_ += 0.001;
  add("same", korvNotify::NOTIFY_WARN, "one");
  EXPECT_EQ(added_.size(), 3);
  // The comparison is case-sensitive, so this counts as a new text.
  add("Same", korvNotify::NOTIFY_WARN, "one");
  EXPECT_EQ(added_.size(), 4);
  flush();
  EXPECT_EQ(texts(), (QStringList{"same", "same", "same", "Same"}));

  // Zero and negative values both end up as 0, which switches the repeat filter off: "Same" is
  // accepted twice more although the time stands still, taking the count from 4 to 6.
  for (double timeout : {0.0, -1.0})
  {
    model_.setSpamFilterTimeout(timeout);
    EXPECT_EQ(model_.spamFilterTimeout(), 0.0);
    add("Same", korvNotify::NOTIFY_WARN, "one");
  }
  EXPECT_EQ(added_.size(), 6);
}

TEST_F(ConsoleDataModelTest, LinesAboveTheMinimumAreAnnouncedButNotShown)
{
  // Severity numbers grow as lines matter less, and this one lies beyond the initial minimum. Both
  // signals still fire, so a listener can record lines that the rows leave out.
  add("debug", korvNotify::NOTIFY_DEBUG_INFO, "chan");
  EXPECT_EQ(added_.size(), 1);
  ASSERT_EQ(addedInFull_.size(), 1);
  EXPECT_EQ(addedInFull_[0][0].toDouble(), 1000.0);
  EXPECT_EQ(addedInFull_[0][1].value<NotifySeverity>(), korvNotify::NOTIFY_DEBUG_INFO);
  EXPECT_EQ(addedInFull_[0][2].toString(), "chan");
  EXPECT_EQ(addedInFull_[0][3].toString(), "debug");
  flush();
  EXPECT_EQ(model_.rowCount(), 0);
  // A batch with nothing left to show must not announce an insertion, since there is no valid row
  // range to report.
  EXPECT_EQ(inserted_.size(), 0);
}

TEST_F(ConsoleDataModelTest, TrimsTheOldestLinesAfterEachBatch)
{
  for (bool newestOnTop : {false, true})
  {
    SCOPED_TRACE(newestOnTop ? "newest on top" : "oldest on top");
    model_.clear();
    model_.setNewestOnTop(newestOnTop);
    // Exactly the initial limit of 1000 lines, so the model is full but nothing has been trimmed
    // yet.
    for (int i = 0; i < 1000; ++i)
      add(QString::number(i));
    flush();
    ASSERT_EQ(model_.rowCount(), 1000);
    // The spies forget the filling batch, so the counts below belong to the next ten lines alone.
    inserted_.clear();
    removed_.clear();
    for (int i = 1000; i < 1010; ++i)
      add(QString::number(i));
    flush();
    // The batch goes in first and the surplus leaves in one removal. With 1010 rows present, the
    // ten oldest are rows 0 to 9, or rows 1000 to 1009 when the newest are on top.
    ASSERT_EQ(inserted_.size(), 1);
    ASSERT_EQ(removed_.size(), 1);
    EXPECT_EQ(removed_[0][1].toInt(), newestOnTop ? 1000 : 0);
    EXPECT_EQ(removed_[0][2].toInt(), newestOnTop ? 1009 : 9);
    EXPECT_EQ(model_.rowCount(), 1000);
    const QStringList shown = texts();
    EXPECT_EQ(shown.first(), newestOnTop ? "1009" : "10");
    EXPECT_EQ(shown.last(), newestOnTop ? "10" : "1009");
    now_ += 10;  // out of the repeat window for the next round
  }
}

TEST_F(ConsoleDataModelTest, LineLimitChanges)
{
  for (int i = 0; i < 6; ++i)
    add(QString::number(i));
  flush();
  // Limits below 1 are ignored: the old limit of 1000 and all six rows stay.
  model_.setNumLines(0);
  model_.setNumLines(-1);
  EXPECT_EQ(model_.numLines(), 1000);
  EXPECT_EQ(model_.rowCount(), 6);
  // A lower limit takes effect at once, without a flush, and cuts from the oldest end: six lines
  // with a limit of 4 lose "0" and "1".
  model_.setNumLines(4);
  EXPECT_EQ(model_.numLines(), 4);
  EXPECT_EQ(texts(), (QStringList{"2", "3", "4", "5"}));
}

TEST_F(ConsoleDataModelTest, LoweringTheMinimumRemovesShownAndPendingLines)
{
  for (bool newestOnTop : {false, true})
  {
    SCOPED_TRACE(newestOnTop ? "newest on top" : "oldest on top");
    model_.clear();
    model_.setMinimumSeverity(5);
    model_.setNewestOnTop(newestOnTop);
    // Lines to remove lie on both sides of lines to keep, so the removal has to cope with several
    // separate row ranges. With a minimum of 2, only the lines with severities 1 and 2 stay.
    const int severities[] = {3, 1, 4, 5, 2, 5};
    for (int i = 0; i < 6; ++i)
      add(QString::number(severities[i]) + "/" + QString::number(i), static_cast<NotifySeverity>(severities[i]));
    flush();
    // These two are still waiting when the minimum falls, so the pending batch has to be filtered
    // as well as the rows.
    add("pending 4", korvNotify::NOTIFY_NOTICE);
    add("pending 1", korvNotify::NOTIFY_FATAL);

    // The pending lines must be sorted out during this call. If that waited for the flush, the
    // minimum would be 5 again and "pending 4" would appear.
    model_.setMinimumSeverity(2);
    model_.setMinimumSeverity(5);  // raising brings nothing back
    flush();
    QStringList expected{"1/1", "2/4", "pending 1"};
    if (newestOnTop)
      std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(texts(), expected);
    now_ += 10;
  }
}

TEST_F(ConsoleDataModelTest, ClearKeepsThePendingBatch)
{
  add("shown");
  flush();
  add("pending");
  // Only the rows go. A line already announced but not yet shown still turns up with the next
  // batch.
  model_.clear();
  EXPECT_EQ(model_.rowCount(), 0);
  flush();
  EXPECT_EQ(texts(), QStringList{"pending"});
}

TEST_F(ConsoleDataModelTest, ShowsTimeSeverityChannelAndColour)
{
  // The fraction .125 is exact in binary, so the milliseconds do not depend on how the model
  // rounds.
  now_ = 1614693789.125;
  model_.addEntry(korvNotify::NOTIFY_FATAL, "net", "down");
  model_.addEntry(korvNotify::NOTIFY_NOTICE, "net", "up");
  flush();
  const QModelIndex first = model_.index(0, 0);
  EXPECT_EQ(model_.data(first).toString(), "3/2/21 14:03:09.125");
  EXPECT_EQ(model_.data(model_.index(0, 1)).toString(), "FATAL");
  EXPECT_EQ(model_.data(model_.index(0, 2)).toString(), "net");
  EXPECT_EQ(model_.data(model_.index(0, 3)).toString(), "down");
  EXPECT_EQ(model_.data(model_.index(0, 2), SEVERITY_ROLE).toInt(), 1);
  EXPECT_EQ(model_.data(model_.index(0, 3), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  // An invalid value leaves the colour to the view, which then uses its own palette.
  EXPECT_FALSE(model_.data(model_.index(1, 3), Qt::ForegroundRole).isValid());
  EXPECT_EQ(model_.flags(first), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  EXPECT_FALSE(model_.data(first, Qt::EditRole).isValid());

  QSignalSpy colorize(&model_, &ConsoleDataModel::colorizeTextChanged);
  model_.setColorizeText(false);
  // Setting the value it already has must not signal a second time.
  model_.setColorizeText(false);
  EXPECT_EQ(colorize.size(), 1);
  EXPECT_FALSE(model_.data(model_.index(0, 3), Qt::ForegroundRole).isValid());

  QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
  model_.setTimeFormatString("hh:mm");
  EXPECT_EQ(model_.data(first).toString(), "14:03");
  // This call brings the initial format back. Both format changes have to report dataChanged, or
  // views would go on showing the old time texts.
  model_.setTimeFormatString("");
  EXPECT_EQ(model_.data(first).toString(), "3/2/21 14:03:09.125");
  EXPECT_EQ(changed.size(), 2);
}

TEST_F(ConsoleDataModelTest, SeverityColours)
{
  struct Row
  {
    NotifySeverity severity;
    QColor colour;  // invalid: none
  };
  const Row rows[] = {{korvNotify::NOTIFY_ALWAYS, QColor()},        {korvNotify::NOTIFY_FATAL, QColor(255, 0, 0)},
                      {korvNotify::NOTIFY_ERROR, QColor(128, 0, 0)}, {korvNotify::NOTIFY_WARN, QColor(64, 64, 0)},
                      {korvNotify::NOTIFY_NOTICE, QColor()},        {korvNotify::NOTIFY_INFO, QColor()},
                      {korvNotify::NOTIFY_DEBUG_INFO, QColor()},    {korvNotify::NOTIFY_DEBUG_FP, QColor(128, 128, 128)}};
  // The initial minimum would hold back debug lines. At 7 all eight become rows in the order they
  // were added, so row i of the model belongs to rows[i].
  model_.setMinimumSeverity(7);
  for (const Row& row : rows)
    add(QString::number(row.severity), row.severity);
  flush();
  for (int i = 0; i < 8; ++i)
  {
    SCOPED_TRACE(i);
    const QVariant colour = model_.data(model_.index(i, 0), Qt::ForegroundRole);
    EXPECT_EQ(colour.isValid(), rows[i].colour.isValid());
    if (rows[i].colour.isValid())
    {
      EXPECT_EQ(colour.value<QColor>(), rows[i].colour);
    }
  }
}

TEST_F(ConsoleDataModelTest, HeadersAndTooltips)
{
  EXPECT_EQ(model_.headerData(1, Qt::Horizontal).toString(), "Severity");
  EXPECT_EQ(model_.headerData(2, Qt::Horizontal).toString(), "Category");
  EXPECT_EQ(model_.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
            "<strong>Time<hotkey /></strong><div style=\"margin-left: 1em; margin-right: 1em;\">"
            "<p>Time column is in Coordinated Universal Time (UTC).</p></div>");
  // Other sections: the item model's own numbering.
  EXPECT_EQ(model_.headerData(4, Qt::Horizontal).toInt(), 5);
  EXPECT_EQ(model_.headerData(2, Qt::Vertical).toInt(), 3);
  // A "%1" in the title or the text has to come out unchanged, so neither may be taken for a
  // placeholder when the pieces are put together.
  EXPECT_EQ(korvQt::formatTooltip("50%1", ""), "<strong>50%1<hotkey /></strong>");
  EXPECT_EQ(korvQt::formatTooltip("A", "%1 %2"),
            "<strong>A<hotkey /></strong><div style=\"margin-left: 1em; margin-right: 1em;\"><p>%1 %2</p></div>");
}

TEST_F(ConsoleDataModelTest, TimeStrings)
{
  EXPECT_EQ(ConsoleDataModel::dateTimeString(0), "1/1/70 0:00:00.000 UTC");
  // Milliseconds are cut off, not rounded: .1239 gives 123, where rounding would give 124.
  EXPECT_EQ(ConsoleDataModel::dateTimeString(1614693789.1239), "3/2/21 14:03:09.123 UTC");
  // Neither value can be turned into a calendar date. The call still has to return some text,
  // whose wording is left open here.
  EXPECT_FALSE(ConsoleDataModel::dateTimeString(std::nan("")).isEmpty());
  EXPECT_FALSE(ConsoleDataModel::dateTimeString(1e300).isEmpty());
}

TEST_F(ConsoleDataModelTest, ReorderingResetsTheModel)
{
  add("old");
  now_ += 1;
  add("new");
  flush();
  QSignalSpy reset(&model_, &QAbstractItemModel::modelReset);
  QSignalSpy order(&model_, &ConsoleDataModel::newestOnTopChanged);
  // Turning the order round moves rows already shown, so views get a full reset. The second call
  // changes nothing and must not reset them again.
  model_.setNewestOnTop(true);
  model_.setNewestOnTop(true);
  EXPECT_EQ(reset.size(), 1);
  ASSERT_EQ(order.size(), 1);
  EXPECT_TRUE(order[0][0].toBool());
  EXPECT_EQ(texts(), (QStringList{"new", "old"}));
}

TEST_F(ConsoleDataModelTest, ChannelsAreRegisteredOnceByName)
{
  auto net = model_.registerChannel("net");
  EXPECT_EQ(model_.registerChannel("net"), net);
  EXPECT_NE(model_.registerChannel("disk"), net);
  EXPECT_EQ(net->name(), "net");
  // The line takes its channel name from the object it is sent through and then waits for the
  // batch like a line from addEntry.
  net->addText(korvNotify::NOTIFY_ERROR, "from the channel");
  flush();
  EXPECT_EQ(model_.data(model_.index(0, 2)).toString(), "net");
  EXPECT_EQ(model_.data(model_.index(0, 3)).toString(), "from the channel");
}

// Refuses lines holding "drop" and rewrites the others.
class RewritingFilter : public ConsoleDataModel::EntryFilter
{
public:
  // The entry comes by reference before it is announced, so changes made here reach the signals as
  // well as the row.
  bool acceptEntry(ConsoleDataModel::ConsoleEntry& entry) const override
  {
    ++calls;
    if (entry.text.contains("drop"))
      return false;
    entry.text = "<" + entry.text + ">";
    entry.channel = "filtered";
    entry.severity = korvNotify::NOTIFY_DEBUG_FP;
    return true;
  }
  // Mutable because acceptEntry is const.
  mutable int calls = 0;
};

TEST_F(ConsoleDataModelTest, EntryFiltersVetoAndRewriteLines)
{
  auto filter = std::make_shared<RewritingFilter>();
  model_.addEntryFilter(filter);
  add("keep");
  add("drop me");
  EXPECT_EQ(added_.size(), 1);
  ASSERT_EQ(addedInFull_.size(), 1);
  EXPECT_EQ(addedInFull_[0][1].value<NotifySeverity>(), korvNotify::NOTIFY_DEBUG_FP);
  flush();
  // Kept by the severity the line arrived with; shown as the filter left it.
  EXPECT_EQ(texts(), QStringList{"<keep>"});
  EXPECT_EQ(model_.data(model_.index(0, 2)).toString(), "filtered");

  model_.removeEntryFilter(std::make_shared<RewritingFilter>());  // another object: nothing
  model_.removeEntryFilter(filter);
  model_.removeEntryFilter(filter);
  // A count that stands still shows that a removed filter is no longer asked at all, not merely
  // that its answer is ignored.
  const int calls = filter->calls;
  add("drop now kept");
  EXPECT_EQ(filter->calls, calls);
  EXPECT_EQ(added_.size(), 2);
}
}
