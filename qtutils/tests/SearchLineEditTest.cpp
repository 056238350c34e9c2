/*
 * Drives the two search fields with simulated keys and clicks and records their searchRequested
 * signals with QSignalSpy. Tests that depend on the delay shorten it to 150 ms, attach the spy and
 * only then change the text. To show that no further request follows, they let the event loop run
 * for 400 ms, well past the delay, and compare the whole list of requested texts. The
 * SearchLineEditQt4 tests also reach into its child widgets, the inner line edit and the clear
 * button.
 */
#include "qtutils/SearchLineEdit.h"
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

namespace
{
using korvQt::SearchLineEdit;
using korvQt::SearchLineEditQt4;

// Lets the event loop run for ms milliseconds.
void waitFor(int ms)
{
  // Events are handled during the wait, so a pending delay timer can fire; a plain sleep would
  // hold it back.
  QTest::qWait(ms);
}

// Reads the first argument of each recorded signal in the order of emission, so the spied signal
// must have at least one argument. No emission gives an empty list.
QStringList texts(const QSignalSpy& spy)
{
  QStringList result;
  for (const QList<QVariant>& call : spy)
    result << call[0].toString();
  return result;
}

TEST(SearchLineEdit, TypingGivesOneRequestAfterTheDelay)
{
  SearchLineEdit edit;
  EXPECT_EQ(edit.searchDelayInterval(), 500);
  edit.setSearchDelayInterval(150);
  QSignalSpy requested(&edit, &SearchLineEdit::searchRequested);
  QTest::keyClicks(&edit, "abc");
  EXPECT_EQ(requested.size(), 0);
  // Returns at the first request; the wait after it would reveal a second one, such as one request
  // per key.
  EXPECT_TRUE(requested.wait(2000));
  waitFor(400);
  EXPECT_EQ(texts(requested), QStringList{"abc"});
}

TEST(SearchLineEdit, ReturnRequestsAtOnceAndCancelsTheDelay)
{
  SearchLineEdit edit;
  edit.setSearchDelayInterval(150);
  QSignalSpy requested(&edit, &SearchLineEdit::searchRequested);
  QTest::keyClicks(&edit, "ab");
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(texts(requested), QStringList{"ab"});
  waitFor(400);
  // A delay still running from the typing would have added a second "ab" by now.
  EXPECT_EQ(texts(requested), QStringList{"ab"});
}

TEST(SearchLineEdit, WithoutADelayEveryKeyRequests)
{
  SearchLineEdit edit;
  edit.setSearchDelayInterval(0);
  QSignalSpy requested(&edit, &SearchLineEdit::searchRequested);
  for (const char* key : {"a", "b", "c"})
  {
    QTest::keyClicks(&edit, key);
    // Lets a request that goes through the event loop arrive before the next letter is typed.
    QApplication::processEvents();
  }
  EXPECT_EQ(texts(requested), (QStringList{"a", "ab", "abc"}));
}

TEST(SearchLineEdit, TheIconActionComesAndGoes)
{
  SearchLineEdit edit;
  EXPECT_TRUE(edit.searchIconEnabled());
  EXPECT_TRUE(edit.isClearButtonEnabled());
  EXPECT_EQ(edit.placeholderText(), "Search");
  QWidgetAction* icon = nullptr;
  for (QAction* action : edit.actions())
  {
    // The icon is recognised by its action's type; with several such actions the last would be
    // taken.
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
      icon = widgetAction;
  }
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(edit.searchPixmap(), nullptr);
  EXPECT_EQ(edit.searchPixmap()->size(), korvQt::ICON_SIZE);  // the image was found

  edit.setSearchIconEnabled(false);
  EXPECT_FALSE(edit.searchIconEnabled());
  // The same pointer is looked for after hiding and after showing, so the action object has to be
  // put back, not replaced by a new one.
  EXPECT_FALSE(edit.actions().contains(icon));
  edit.setSearchIconEnabled(true);
  EXPECT_TRUE(edit.actions().contains(icon));

  QPixmap other(4, 4);
  other.fill(Qt::red);
  edit.setSearchPixmap(other);
  EXPECT_EQ(edit.searchPixmap()->size(), QSize(4, 4));
}

TEST(SearchLineEditQt4, TypingAndReturnRequestLikeTheLineEdit)
{
  SearchLineEditQt4 field;
  field.setSearchDelayInterval(150);
  QSignalSpy requested(&field, &SearchLineEditQt4::searchRequested);
  QSignalSpy changed(&field, &SearchLineEditQt4::textChanged);
  QTest::keyClicks(field.lineEdit(), "xy");
  EXPECT_EQ(changed.size(), 2);
  // "xy" must be requested before "z" is typed, or the new key would restart the delay and only
  // "xyz" would come.
  EXPECT_TRUE(requested.wait(2000));
  QTest::keyClicks(field.lineEdit(), "z");
  QTest::keyClick(field.lineEdit(), Qt::Key_Return);
  waitFor(400);
  EXPECT_EQ(texts(requested), (QStringList{"xy", "xyz"}));
  EXPECT_EQ(field.text(), "xyz");
  EXPECT_EQ(field.placeholderText(), "Search");
}

TEST(SearchLineEditQt4, ClearRequestsTheEmptyTextAtOnce)
{
  SearchLineEditQt4 field;
  field.setSearchDelayInterval(150);
  QSignalSpy requested(&field, &SearchLineEditQt4::searchRequested);
  field.clear();
  EXPECT_EQ(requested.size(), 0);
  field.setText("abc");
  field.clear();
  // A list holding one empty text, which is not the same as an empty list: clearing a filled field
  // requests once, clearing an empty one not at all.
  EXPECT_EQ(texts(requested), QStringList{""});
  waitFor(400);
  EXPECT_EQ(texts(requested), QStringList{""});
  EXPECT_TRUE(field.text().isEmpty());
}

TEST(SearchLineEditQt4, TheClearButtonFollowsTheTextWhileEnabled)
{
  SearchLineEditQt4 field;
  auto* clear = field.findChild<QToolButton*>("searchLineEditQt4Clear");
  ASSERT_NE(clear, nullptr);
  // The field is never shown here, so isVisible would be false in any case; isHidden tells whether
  // the button itself was hidden.
  EXPECT_TRUE(clear->isHidden());
  QTest::keyClicks(field.lineEdit(), "a");
  EXPECT_FALSE(clear->isHidden());
  field.setText("");
  EXPECT_TRUE(clear->isHidden());

  field.setClearButtonEnabled(false);
  field.setText("abc");
  EXPECT_TRUE(clear->isHidden());
  field.setClearButtonEnabled(true);
  EXPECT_FALSE(clear->isHidden());

  QSignalSpy requested(&field, &SearchLineEditQt4::searchRequested);
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_EQ(texts(requested), QStringList{""});
  EXPECT_TRUE(clear->isHidden());
}

TEST(SearchLineEditQt4, ResizingKeepsTheClearButtonSquareAtTheRightEdge)
{
  SearchLineEditQt4 field;
  field.resize(200, 30);
  field.show();
  // Delivers the pending show, resize and layout events before the geometry is read.
  QApplication::processEvents();
  auto* clear = field.findChild<QToolButton*>("searchLineEditQt4Clear");
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->size(), QSize(27, 27));
  EXPECT_EQ(clear->x(), field.lineEdit()->width() - 27);

  const QSize before = clear->size();
  // Sent straight to the handler with a height of 3, while the field itself keeps its size; the
  // button must stay 27 by 27.
  QResizeEvent tiny(QSize(200, 3), field.size());
  QApplication::sendEvent(&field, &tiny);
  EXPECT_EQ(clear->size(), before);
}

TEST(SearchLineEditQt4, TheIconCanBeHidden)
{
  SearchLineEditQt4 field;
  EXPECT_TRUE(field.searchIconEnabled());
  ASSERT_NE(field.searchPixmap(), nullptr);
  EXPECT_FALSE(field.searchPixmap()->isNull());
  field.setSearchIconEnabled(false);
  EXPECT_FALSE(field.searchIconEnabled());
  // Read by name through the property system, where an undeclared property would give 0.
  EXPECT_EQ(field.property("searchDelayInterval").toInt(), 500);
}
}
