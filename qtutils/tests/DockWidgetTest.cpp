/*
 * Drives a dock widget through loading, docking, floating, maximising, closing and reopening,
 * against the fixture's main window `main_` and settings store `store_`. The usual path is to
 * store a value, build the dock, then call setWidget(): that call applies the stored state, so
 * anything meant to influence loading has to come before it. Slots such as maximize_ and dock_ are
 * invoked by name through call(). The checks then look at the Qt state, the emitted signals and
 * the store's counters.
 */
#include "DockTestSupport.h"

#include "qtutils/SearchLineEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace
{
using korvQt::DockWidget;
using korvQt::testing::DockTest;

TEST_F(DockTest, AStoredNotDockableWindowFloats)
{
  // The title appears twice in the key, as the leading group and again as the window's own name.
  // The value has to be stored before setWidget() runs.
  store_.setValue("T/WindowsSettings/T/DockWidgetDockable", false);
  DockWidget dock("T", &store_, &main_);
  EXPECT_EQ(dock.objectName(), "T");
  // Attached before setWidget(), because the one signal expected below is sent while the stored
  // state is applied.
  QSignalSpy dockable(&dock, &DockWidget::isDockableChanged);
  dock.setWidget(new QLabel("content"));
  EXPECT_TRUE(dock.isFloating());
  EXPECT_EQ(dock.allowedAreas(), Qt::NoDockWidgetArea);
  EXPECT_EQ(main_.dockWidgetArea(&dock), Qt::NoDockWidgetArea);
  EXPECT_FALSE(dock.isDockableAction()->isChecked());
  EXPECT_FALSE(dock.isDockable());
  // ASSERT instead of EXPECT: the next check has already indexed nothing yet, and reading the
  // first signal of an empty spy would be out of range.
  ASSERT_EQ(dockable.size(), 1);
  EXPECT_FALSE(dockable[0][0].toBool());
  EXPECT_EQ(store_.loadedWidgets(), 1);
}

TEST_F(DockTest, TheGlobalSwitchFloatsEveryWindowAndGivesThemBack)
{
  DockWidget first("First", &store_, &main_);
  DockWidget second("Second", &store_, &main_);
  for (DockWidget* dock : {&first, &second})
  {
    dock->setWidget(new QLabel);
    dockInto(*dock, Qt::LeftDockWidgetArea);
  }
  // Existing windows react to the stored value itself: no call on either dock and no event loop
  // comes between this line and the checks.
  store_.setValue(DockWidget::DISABLE_DOCKING_SETTING, true);
  for (DockWidget* dock : {&first, &second})
  {
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->allDockingDisabled());
    EXPECT_FALSE(dock->isDockable());
    EXPECT_FALSE(dock->isDockableAction()->isEnabled());
    EXPECT_EQ(dock->allowedAreas(), Qt::NoDockWidgetArea);
  }
  store_.setValue(DockWidget::DISABLE_DOCKING_SETTING, false);
  for (DockWidget* dock : {&first, &second})
  {
    EXPECT_TRUE(dock->isDockable());  // its own state stayed
    EXPECT_TRUE(dock->isDockableAction()->isEnabled());
    EXPECT_TRUE(dock->isDockableAction()->isChecked());
    EXPECT_EQ(dock->allowedAreas(), Qt::AllDockWidgetAreas);
  }
  // The border is 3 pixels wide until a thickness is stored. The change to 5 is checked on the
  // other window, so between them the two checks touch both docks.
  EXPECT_EQ(first.styleSheet(), "QDockWidget { border: 3px solid; }");
  store_.setValue("Windows/Undocked Border Thickness", 5);
  EXPECT_EQ(second.styleSheet(), "QDockWidget { border: 5px solid; }");
}

TEST_F(DockTest, MaximiseFloatsAndFillsTheScreenAndRestoreGoesBack)
{
  DockWidget dock("T", &store_, &main_);
  dock.setWidget(new QLabel);
  dockInto(dock);
  call(dock, "maximize_");
  EXPECT_TRUE(dock.isFloating());
  EXPECT_EQ(dock.geometry(), available());
  // The window was docked before it was maximised, yet restoring leaves it floating. Only its size
  // and position change back, not its docking.
  call(dock, "restore_");
  EXPECT_TRUE(dock.isFloating());
  EXPECT_NE(dock.geometry(), available());

  // A floating window has a geometry of its own, so here the exact rectangle must return. In the
  // first half it is only known to differ from the full screen.
  const QRect place(100, 80, 320, 240);
  dock.setGeometry(place);
  call(dock, "maximize_");
  EXPECT_EQ(dock.geometry(), available());
  call(dock, "maximize_");  // already maximised: the place to return to stays
  call(dock, "restore_");
  EXPECT_EQ(dock.geometry(), place);
}

TEST_F(DockTest, WithoutTheFloatableFeatureNothingMaximises)
{
  DockWidget dock("T", &store_, &main_);
  dock.setWidget(new QLabel);
  dockInto(dock);
  // Leaves out DockWidgetFloatable. Maximising and undocking both need a floating window, so all
  // three calls below must leave the dock where it is.
  dock.setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  const QRect before = dock.geometry();
  call(dock, "maximize_");
  call(dock, "restore_");
  call(dock, "undock_");
  EXPECT_FALSE(dock.isFloating());
  EXPECT_EQ(dock.geometry(), before);
}

TEST_F(DockTest, DockingANeverDockedWindowPutsItOnTheRight)
{
  DockWidget dock("T", &store_, &main_);
  dock.setWidget(new QLabel);
  ASSERT_TRUE(dock.isFloating());  // floatable: it starts floating
  // This window has never had a dock area to go back to, which is why the right-hand area is
  // expected.
  call(dock, "dock_");
  EXPECT_FALSE(dock.isFloating());
  EXPECT_EQ(main_.dockWidgetArea(&dock), Qt::RightDockWidgetArea);
  call(dock, "undock_");
  EXPECT_TRUE(dock.isFloating());
}

// Notes the keys (not the modifiers) pressed in a widget.
class KeyCounter : public QObject
{
public:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::KeyPress)
    {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // QTest::keyClick() with ShiftModifier sends a press of Shift itself before the real key.
      // Without this test Shift+Escape would count as two.
      if (key != Qt::Key_Shift)
        ++presses;
    }
    // Returning false lets the event continue to its receiver, so the filter observes keys without
    // changing the behaviour under test.
    return false;
  }
  int presses = 0;
};

TEST_F(DockTest, EscapeClosesAndOtherKeysGoToTheParent)
{
  DockWidget dock("T", &store_, &main_);
  dock.setWidget(new QLabel);
  dockInto(dock);
  KeyCounter parent;
  // The filter sits on the main window, the dock's parent, so it sees just those key presses that
  // the dock passed on.
  main_.installEventFilter(&parent);
  EXPECT_TRUE(dock.escapeClosesWidget());

  // Escape with a modifier is not the closing key: the window stays visible and the press travels
  // to the parent like that of any other key.
  QTest::keyClick(&dock, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_TRUE(dock.isVisible());
  EXPECT_EQ(parent.presses, 1);
  QTest::keyClick(&dock, Qt::Key_A);
  EXPECT_EQ(parent.presses, 2);

  QSignalSpy closed(&dock, &DockWidget::closedGui);
  QTest::keyClick(&dock, Qt::Key_Escape);
  EXPECT_FALSE(dock.isVisible());
  EXPECT_EQ(closed.size(), 1);
  // Still 2: the Escape that closed the window was used up by the dock and did not reach the
  // parent.
  EXPECT_EQ(parent.presses, 2);

  dock.show();
  dock.setEscapeClosesWidget(false);
  EXPECT_FALSE(dock.escapeClosesWidget());
  QTest::keyClick(&dock, Qt::Key_Escape);
  EXPECT_TRUE(dock.isVisible());
}

TEST_F(DockTest, AClosedFloatingWindowReopensWhereItWas)
{
  const QRect place(120, 90, 300, 200);
  // Runs the same scenario with both constructors, since the one without a store keeps its values
  // in QSettings instead.
  for (bool withStore : {true, false})
  {
    SCOPED_TRACE(withStore ? "in a settings store" : "in the application's settings");
    {
      auto dock = withStore ? std::make_unique<DockWidget>("Lag", &store_, &main_)
                            : std::make_unique<DockWidget>("Lag", &main_);
      dock->setWidget(new QLabel);
      ASSERT_TRUE(dock->isFloating());
      dock->show();
      dock->setGeometry(place);
      // Delivers the pending show, move and resize events, so that close() works with the final
      // geometry.
      QApplication::processEvents();
      dock->close();
    }
    // The first dock was destroyed at the end of the inner block, so this new one can know the
    // place only from the settings.
    auto dock = withStore ? std::make_unique<DockWidget>("Lag", &store_, &main_)
                          : std::make_unique<DockWidget>("Lag", &main_);
    dock->setWidget(new QLabel);
    EXPECT_TRUE(dock->isFloating());
    EXPECT_EQ(dock->geometry(), place);
  }
  EXPECT_TRUE(store_.contains("Lag/WindowsSettings/Lag/DockWidgetGeometry"));
  EXPECT_EQ(store_.value("Lag/WindowsSettings/Lag/DockWidgetDockable"), QVariant(true));
  // Without a store the same key is found in QSettings with "Private/" in front.
  EXPECT_TRUE(QSettings().contains("Private/Lag/WindowsSettings/Lag/DockWidgetGeometry"));
  EXPECT_GE(store_.savedWidgets(), 1);
}

TEST_F(DockTest, IgnoringSettingsReadsOnlyTheDockableState)
{
  store_.setValue("T/WindowsSettings/T/DockWidgetDockable", false);
  DockWidget dock("T", &store_, &main_);
  // The flag must be added before setWidget(), the call that would otherwise load the settings.
  dock.setExtraFeatures(dock.extraFeatures() | DockWidget::DockWidgetIgnoreSettings);
  dock.setWidget(new QLabel);
  EXPECT_FALSE(dock.isDockableAction()->isChecked());
  EXPECT_EQ(store_.loadedWidgets(), 0);
  EXPECT_EQ(store_.observerCount(DockWidget::DISABLE_DOCKING_SETTING), 0);  // no global settings
  // Taken just before closing, so that the comparison isolates what close() writes, which must be
  // nothing.
  const int writes = store_.writeCount();
  dock.close();
  EXPECT_EQ(store_.writeCount(), writes);
}

TEST_F(DockTest, NullContentAndNoTitle)
{
  store_.setValue("T/WindowsSettings/T/DockWidgetDockable", false);
  DockWidget dock("T", &store_, &main_);
  // Even without content the dockable state is read, while the widget's other settings are not
  // loaded.
  dock.setWidget(nullptr);
  EXPECT_FALSE(dock.isDockableAction()->isChecked());
  EXPECT_EQ(store_.loadedWidgets(), 0);

  // An empty title gives an empty object name, so there is no name to build a settings key from.
  // The dockable state then keeps its default, true.
  DockWidget untitled(QString(), &store_, &main_);
  EXPECT_TRUE(untitled.objectName().isEmpty());
  untitled.setWidget(new QLabel);
  korvQt::Settings::MetaData declared;
  EXPECT_EQ(store_.metaData("WindowsSettings//DockWidgetDockable", declared), 1);  // never read
  EXPECT_TRUE(untitled.isDockableAction()->isChecked());
}

TEST_F(DockTest, DockableStateSwitchesAreasAndAnnouncesChanges)
{
  DockWidget dock("T", &main_);
  dock.setWidget(new QLabel);
  dockInto(dock);
  QSignalSpy changed(&dock, &DockWidget::isDockableChanged);
  dock.isDockableAction()->trigger();  // the user unticks "Dockable"
  EXPECT_TRUE(dock.isFloating());
  EXPECT_FALSE(dock.isDockable());
  EXPECT_EQ(dock.allowedAreas(), Qt::NoDockWidgetArea);
  // Already false after the trigger, so this call sends no signal. The two counted are the
  // trigger's false and the true from the next line.
  dock.setDockable(false);
  dock.setDockable(true);
  ASSERT_EQ(changed.size(), 2);
  EXPECT_TRUE(changed[1][0].toBool());
  EXPECT_TRUE(dock.isDockableAction()->isChecked());
  EXPECT_EQ(dock.property("dockable"), QVariant(true));
}
}
