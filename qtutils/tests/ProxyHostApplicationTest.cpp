// The application proxy in a process whose host made the application; and the
// style that leaves disabled icons alone.

#include "qtutils/QtApplicationProxy.h"
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

namespace
{
using PluginUtils::QtApplicationProxy;

// The proxy must use an application that already exists and leave it alone when it is destroyed
// itself.
TEST(QtApplicationProxy, LeavesTheHostsApplicationRunning)
{
  QCoreApplication* host = QCoreApplication::instance();
  ASSERT_NE(host, nullptr);
  {
    QtApplicationProxy proxy;
    EXPECT_EQ(QCoreApplication::instance(), host);
  }
  ASSERT_EQ(QCoreApplication::instance(), host);
  bool fired = false;
  // A timer of zero length fires only if events are still dispatched, which shows more than an
  // unchanged pointer.
  QTimer::singleShot(0, [&fired] { fired = true; });
  QCoreApplication::processEvents();
  EXPECT_TRUE(fired);
}

TEST(QtApplicationProxy, FindsTheFirstMainWindow)
{
  {
    // Made and destroyed before any window exists, so its search finds nothing.
    QtApplicationProxy none;
    EXPECT_EQ(none.mainWindow(), nullptr);
  }
  QWidget plain;
  QMainWindow first;
  QMainWindow second;
  QMainWindow* expected = nullptr;
  // Qt does not promise an order for its top-level widgets, so the expected window is found by the
  // same walk instead of assuming `first`.
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    expected = qobject_cast<QMainWindow*>(widget);
    if (expected != nullptr)
      break;
  }
  ASSERT_NE(expected, nullptr);
  QtApplicationProxy proxy;
  EXPECT_EQ(proxy.mainWindow(), expected);

  QMainWindow later;  // not searched again
  EXPECT_EQ(proxy.mainWindow(), expected);
}

QPixmap redSquare()
{
  QPixmap pixmap(16, 16);
  pixmap.fill(QColor(255, 0, 0));
  return pixmap;
}

TEST(NoDisabledStyle, ADisabledLabelShowsItsPixmapUnchanged)
{
  // Declared before the label because QWidget::setStyle() does not take ownership: the style has
  // to outlive the widget.
  korvQt::NoDisabledStyle style;
  QLabel label;
  label.setPixmap(redSquare());
  label.resize(16, 16);
  label.setStyle(&style);
  label.setEnabled(false);
  // The middle of the 16 by 16 square, away from its edges.
  EXPECT_EQ(label.grab().toImage().pixelColor(8, 8), QColor(255, 0, 0));

  QLabel plain;  // the application's style greys it
  plain.setPixmap(redSquare());
  plain.resize(16, 16);
  plain.setEnabled(false);
  EXPECT_NE(plain.grab().toImage().pixelColor(8, 8), QColor(255, 0, 0));

  // Only the disabled mode may differ: for the other three the result must equal that of the
  // application's style.
  QStyleOption option;
  option.palette = QApplication::palette();
  for (QIcon::Mode mode : {QIcon::Active, QIcon::Selected, QIcon::Normal})
  {
    const QImage expected = QApplication::style()->generatedIconPixmap(mode, redSquare(), &option).toImage();
    EXPECT_EQ(style.generatedIconPixmap(mode, redSquare(), &option).toImage(), expected) << mode;
  }
}
}
