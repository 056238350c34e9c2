// The application proxy in a process that has no Qt application of its own.

#include "qtutils/QtApplicationProxy.h"
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

namespace
{
TEST(QtApplicationProxy, MakesAnApplicationNamedKorvid9AndDeletesIt)
{
  // Holds only if nothing in the process has made an application earlier, so this test needs a
  // main function that creates none.
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  {
    PluginUtils::QtApplicationProxy proxy;
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    // The proxy supplies its own argument list, not the command line of the process.
    EXPECT_EQ(QCoreApplication::arguments(), QStringList{"korvid9"});
    EXPECT_EQ(proxy.mainWindow(), nullptr);

    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
  }
  // The proxy owned the application and took it down at the end of the block.
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}
}
