#ifndef KORV_QTUTILS_TESTS_DOCKTESTSUPPORT_H
#define KORV_QTUTILS_TESTS_DOCKTESTSUPPORT_H

// Shared by the dock widget tests: a shown main window with a central widget, an
// in-memory store, and access to the title bar's parts.

#include "qtutils/DockWidget.h"
#include "qtutils/testing/MemorySettings.h"
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMetaObject>
#include <QScreen>
#include <QSettings>
#include <QToolButton>

namespace korvQt
{
namespace testing
{
class DockTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    QSettings().clear();
    main_.setCentralWidget(new QLineEdit);
    main_.setGeometry(50, 50, 600, 400);
    main_.show();
    QApplication::setActiveWindow(&main_);
    QApplication::processEvents();
  }

public:
  // A protected or private slot of the window, by name.
  static void call(DockWidget& dock, const char* slot)
  {
    ASSERT_TRUE(QMetaObject::invokeMethod(&dock, slot)) << slot;
  }

  // The title-bar button of the action with this text ("Maximize", "Dock" ...).
  static QToolButton* button(const DockWidget& dock, const QString& text)
  {
    for (QToolButton* b : dock.titleBarWidget()->findChildren<QToolButton*>())
    {
      if (b->defaultAction() != nullptr && b->defaultAction()->text() == text)
        return b;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
  }

  static bool shown(const DockWidget& dock, const QString& text)
  {
    QToolButton* b = button(dock, text);
    return b != nullptr && !b->isHidden();
  }

  static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  // Docks a window into the main window as a user drops it there (a window that
  // floats keeps floating in QMainWindow::addDockWidget until it is unfloated).
  void dockInto(DockWidget& dock, Qt::DockWidgetArea area = Qt::RightDockWidgetArea)
  {
    main_.addDockWidget(area, &dock);
    dock.setFloating(false);
    dock.show();
    QApplication::processEvents();
    ASSERT_FALSE(dock.isFloating());
  }

protected:
  QMainWindow main_;
  MemorySettings store_;
};
}
}

#endif
