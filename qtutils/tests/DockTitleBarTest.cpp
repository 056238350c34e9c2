/*
 * Tests the title bar of a dock window: which buttons it shows, how it is coloured, where an
 * owner's widgets go and what double clicks do. The tests use the shown main window of the
 * DockTest fixture, bring dock windows into states such as docked, floating or maximised, and read
 * the outcome from the title bar's widgets, layout and style sheet. Part of Qt's work on focus and
 * docking runs in the event loop, so such checks come after processEvents().
 */
#include "DockTestSupport.h"

#include "qtutils/SearchLineEdit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTabBar>
#include <QTest>

#include <vector>

namespace
{
using korvQt::DockWidget;
using korvQt::testing::DockTest;

// The expected visibility of the five buttons in one window state. Rows are written as bare
// braces, so the order of the fields matters.
struct ButtonRow
{
  const char* state;
  bool maximize, restore, dock, undock, close;
};

// shown() reports a failure of its own when a button does not exist, so an expected false means
// present but hidden, never missing.
void expectButtons(const DockWidget& dock, const ButtonRow& row)
{
  SCOPED_TRACE(row.state);
  EXPECT_EQ(korvQt::testing::DockTest::shown(dock, "Maximize"), row.maximize);
  EXPECT_EQ(korvQt::testing::DockTest::shown(dock, "Restore"), row.restore);
  EXPECT_EQ(korvQt::testing::DockTest::shown(dock, "Dock"), row.dock);
  EXPECT_EQ(korvQt::testing::DockTest::shown(dock, "Undock"), row.undock);
  EXPECT_EQ(korvQt::testing::DockTest::shown(dock, "Close"), row.close);
}

// Looks at direct children only. QObject keeps non-widget children in the order they were added,
// and the check on the Close button's icon relies on that by taking the last one.
std::vector<DockWidget::MonochromeIcon*> monochromeIcons(const DockWidget& dock)
{
  std::vector<DockWidget::MonochromeIcon*> icons;
  for (QObject* child : dock.children())
  {
    if (auto* icon = dynamic_cast<DockWidget::MonochromeIcon*>(child))
      icons.push_back(icon);
  }
  return icons;
}

// An equal total before and after a step means that no icon was drawn anew in between.
int renders(const DockWidget& dock)
{
  int total = 0;
  for (const DockWidget::MonochromeIcon* icon : monochromeIcons(dock))
    total += icon->renderCount();
  return total;
}

TEST_F(DockTest, TheButtonsFollowTheWindowsState)
{
  DockWidget dock("T", &store_, &main_);
  dock.setWidget(new QLabel);
  dockInto(dock);
  expectButtons(dock, {"docked", true, false, false, true, true});
  call(dock, "undock_");
  expectButtons(dock, {"floating", true, false, true, false, true});
  call(dock, "maximize_");
  expectButtons(dock, {"maximised", false, true, true, false, true});
  EXPECT_TRUE(dock.isDockableAction()->isVisible());

  // Only the hint goes; the window stays maximised. Restore therefore disappears and Maximize does
  // not come back in its place.
  dock.setExtraFeatures(dock.extraFeatures() & ~DockWidget::ExtraFeatures(DockWidget::DockRestoreHint));
  expectButtons(dock, {"maximised without the restore hint", false, false, true, false, true});
  // Losing the floatable and closable features does not dock the window. It still floats, so Dock
  // stays as the way back, while Close and the dockable action disappear.
  dock.setFeatures(QDockWidget::DockWidgetMovable);
  expectButtons(dock, {"neither floatable nor closable", false, false, true, false, false});
  EXPECT_FALSE(dock.isDockableAction()->isVisible());
}

TEST_F(DockTest, TheDockButtonHonoursTheGlobalSwitchAndTheOwnState)
{
  DockWidget dock("T", &store_, &main_);
  dock.setWidget(new QLabel);
  ASSERT_TRUE(dock.isFloating());
  EXPECT_TRUE(button(dock, "Dock")->isEnabled());
  // The button follows the store as soon as the value changes. The global switch hides it, whereas
  // setDockable(false) below leaves it visible but disabled.
  store_.setValue(DockWidget::DISABLE_DOCKING_SETTING, true);
  EXPECT_FALSE(shown(dock, "Dock"));
  store_.setValue(DockWidget::DISABLE_DOCKING_SETTING, false);
  dock.setDockable(false);
  EXPECT_TRUE(shown(dock, "Dock"));
  EXPECT_FALSE(button(dock, "Dock")->isEnabled());
}

TEST_F(DockTest, FocusInsideColoursTheTitleBarWithCachedIcons)
{
  // Distinct title colours for the focused and the unfocused title bar.
  const QPalette applicationPalette = QApplication::palette();
  QPalette distinct = applicationPalette;
  distinct.setColor(QPalette::Active, QPalette::HighlightedText, QColor(255, 255, 0));
  distinct.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 255, 255));
  QApplication::setPalette(distinct);
  DockWidget dock("T", &store_, &main_);
  // The application palette goes back right after construction, yet the checks below expect the
  // distinct colours: the title bar keeps the palette it was built with.
  QApplication::setPalette(applicationPalette);
  auto* content = new QLineEdit;
  dock.setWidget(content);
  dockInto(dock);
  QWidget* titleBar = dock.titleBarWidget();
  const QPalette colours = distinct;
  const auto rgb = [](const QColor& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
  };
  // Both strings stop right after the colour, so the rest of the style sheet can change without
  // breaking the comparison.
  const QString active = "#titleBar {background: " + rgb(colours.color(QPalette::Active, QPalette::Highlight));
  const QString inactive = "#titleBar {background: " + rgb(colours.color(QPalette::Inactive, QPalette::Highlight));
  ASSERT_EQ(monochromeIcons(dock).size(), 5u);

  // Focus starts outside the dock window, so the later change to the active colours must come from
  // the focus entering its content.
  main_.centralWidget()->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(titleBar->styleSheet().startsWith(inactive)) << titleBar->styleSheet().toStdString();
  content->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(content->hasFocus());
  EXPECT_TRUE(titleBar->styleSheet().startsWith(active)) << titleBar->styleSheet().toStdString();
  EXPECT_TRUE(titleBar->styleSheet().contains(
    "#titleBarTitle {color: " + rgb(colours.color(QPalette::Active, QPalette::HighlightedText))));
  const int rendered = renders(dock);
  EXPECT_EQ(rendered, 10);  // five buttons, two colours

  main_.centralWidget()->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(titleBar->styleSheet().startsWith(inactive));
  content->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(titleBar->styleSheet().startsWith(active));
  // Both colours have been drawn by now, so a second trip through the two states has to be served
  // from the cache.
  EXPECT_EQ(renders(dock), rendered);

  // The hint removes the style sheet altogether, and a later focus change must not bring it back.
  dock.setExtraFeatures(dock.extraFeatures() | DockWidget::DockNoTitleStylingHint);
  EXPECT_TRUE(titleBar->styleSheet().isEmpty());
  main_.centralWidget()->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(titleBar->styleSheet().isEmpty());
  const auto icons = monochromeIcons(dock);
  // Equal cache keys mean that the button uses the source icon itself and not a tinted copy.
  EXPECT_EQ(button(dock, "Close")->icon().cacheKey(), icons.back()->source().cacheKey());
  dock.setExtraFeatures(dock.extraFeatures() & ~DockWidget::ExtraFeatures(DockWidget::DockNoTitleStylingHint));
  // Focus left the window while styling was off, so the colours have to match where the focus is
  // now, not where it was when styling stopped.
  EXPECT_TRUE(titleBar->styleSheet().startsWith(inactive));
}

TEST_F(DockTest, OwnerWidgetsGoAfterTheTitleAndTheSearchField)
{
  DockWidget dock("T", &store_, &main_);
  dock.setSearchEnabled(true);
  ASSERT_NE(dock.searchLineEdit(), nullptr);
  EXPECT_EQ(dock.searchLineEdit()->objectName(), "DockWidgetSearch");
  EXPECT_TRUE(dock.extraFeatures().testFlag(DockWidget::DockSearchHint));
  auto* layout = qobject_cast<QBoxLayout*>(dock.titleBarWidget()->layout());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->indexOf(dock.searchLineEdit()), 2);

  // Declared after dock and so destroyed before it. A dying widget detaches itself from its
  // parent, which keeps dock from deleting these stack objects.
  QLabel first("first");
  QLabel second("second");
  QLabel third("third");
  // Positions given by the owner count from the first place behind the search field. The field has
  // layout index 2, so position 0 is index 3.
  EXPECT_EQ(dock.insertTitleBarWidget(0, &first), 0);
  EXPECT_EQ(layout->indexOf(&first), 3);
  EXPECT_EQ(dock.addTitleBarWidget(&second), 0);
  EXPECT_EQ(layout->indexOf(&second), 4);
  EXPECT_EQ(dock.titleBarWidgetCount(), 2);
  dock.addTitleBarWidget(&third);
  EXPECT_EQ(layout->indexOf(&third), 5);
  // The window's own buttons stay behind the owner's widgets: three of those at 3 to 5 push
  // Restore to 6.
  EXPECT_EQ(layout->indexOf(button(dock, "Restore")), 6);

  dock.setSearchEnabled(false);
  EXPECT_EQ(dock.searchLineEdit(), nullptr);
  EXPECT_FALSE(dock.extraFeatures().testFlag(DockWidget::DockSearchHint));
  // The hint and the search switch are one state seen from two sides; setting either has to change
  // the other.
  dock.setExtraFeatures(dock.extraFeatures() | DockWidget::DockSearchHint);
  EXPECT_TRUE(dock.searchEnabled());
}

TEST_F(DockTest, TheTitleIconFollowsTheTextSize)
{
  DockWidget dock("T", &main_);
  QPixmap picture(64, 64);
  picture.fill(Qt::green);
  dock.setWindowIcon(QIcon(picture));
  auto* icon = dock.titleBarWidget()->findChild<QLabel*>("titleBarIcon");
  ASSERT_NE(icon, nullptr);
  dock.setTitleBarTextSize(12);
  ASSERT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
  // The 64-pixel picture is scaled to the text: size 12 gives an icon of 24 by 24.
  EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).size(), QSize(24, 24));
  dock.setWindowTitle("Renamed");
  EXPECT_EQ(dock.titleBarWidget()->findChild<QLabel*>("titleBarTitle")->text(), "Renamed");
}

TEST_F(DockTest, DoubleClicksRestoreAndClose)
{
  DockWidget dock("T", &store_, &main_);
  dock.setWidget(new QLabel);
  dock.show();
  call(dock, "maximize_");
  ASSERT_EQ(dock.geometry(), available());
  // The same gesture works both ways. From the maximised state it restores the window, and the
  // next one fills the available screen area again.
  QTest::mouseDClick(dock.titleBarWidget(), Qt::LeftButton);
  EXPECT_NE(dock.geometry(), available());
  QTest::mouseDClick(dock.titleBarWidget(), Qt::LeftButton);
  EXPECT_EQ(dock.geometry(), available());

  // The icon has a double click of its own, which closes the window where the bar around it would
  // switch the size.
  auto* icon = dock.titleBarWidget()->findChild<QLabel*>("titleBarIcon");
  QTest::mouseDClick(icon, Qt::LeftButton);
  EXPECT_TRUE(dock.isVisible());  // closed from the event loop, after the click
  QApplication::processEvents();
  EXPECT_FALSE(dock.isVisible());
}

TEST_F(DockTest, AHiddenTitleBarLeavesAnEmptyOne)
{
  DockWidget dock("T", &store_, &main_);
  QWidget* titleBar = dock.titleBarWidget();
  dock.setTitleBarVisible(false);
  // A dock widget without a title bar widget falls back to Qt's own bar, so hiding puts another
  // widget in its place. The original has to live on, because showing it again must bring back the
  // same object.
  EXPECT_NE(dock.titleBarWidget(), titleBar);
  dock.setTitleBarVisible(true);
  EXPECT_EQ(dock.titleBarWidget(), titleBar);
}

TEST_F(DockTest, StackedWindowsShowTheirContentsIcons)
{
  DockWidget first("First", &store_, &main_);
  DockWidget second("Second", &store_, &main_);
  QPixmap red(16, 16);
  red.fill(Qt::red);
  QPixmap blue(16, 16);
  blue.fill(Qt::blue);
  auto* firstContent = new QLabel;
  // The icon is set on the content and not on the dock window, as the tab is expected to take it
  // from there.
  firstContent->setWindowIcon(QIcon(red));
  auto* secondContent = new QLabel;
  secondContent->setWindowIcon(QIcon(blue));
  first.setWidget(firstContent);
  second.setWidget(secondContent);
  dockInto(first);
  dockInto(second);
  main_.tabifyDockWidget(&first, &second);
  QApplication::processEvents();
  // QMainWindow manages the tab bar itself, so the icons have to be right after a move and a new
  // stacking too, not just after the first.
  main_.addDockWidget(Qt::LeftDockWidgetArea, &first);  // a location change
  main_.tabifyDockWidget(&second, &first);
  QApplication::processEvents();

  QTabBar* bar = nullptr;
  for (QTabBar* candidate : main_.findChildren<QTabBar*>())
  {
    // The main window may hold more than one tab bar after the restacking; the one wanted holds
    // both windows.
    if (candidate->count() == 2)
      bar = candidate;
  }
  ASSERT_NE(bar, nullptr);
  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(bar->tabText(i).toStdString());
    // The colour is chosen by the tab's text, so the test does not depend on the order of the
    // tabs.
    const QColor expected = bar->tabText(i) == "First" ? QColor(Qt::red) : QColor(Qt::blue);
    EXPECT_EQ(bar->tabIcon(i).pixmap(16, 16).toImage().pixelColor(8, 8), expected);
  }
}
}
