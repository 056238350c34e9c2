/*
 * Implements a dock window with its own title bar, actions for docking and maximising, and a
 * remembered position. init_ builds the actions first, then the title bar whose buttons show them;
 * setWidget later restores the saved state, and closing or destroying the window saves it. Changes
 * of docking state, features, position or size lead to updateTitleBar_, which derives the visible
 * actions and buttons from the current state. Two switches decide about docking: the window's own
 * dockable_ and a global setting bound by applyGlobalSettings_, which overrides it. Focus changes
 * recolour the title bar through hasFocus_.
 */
#include "qtutils/DockWidget.h"

#include "qtutils/BoundSettings.h"
#include "qtutils/ConsoleDataModel.h"
#include "qtutils/Resources.h"
#include "qtutils/SearchLineEdit.h"
#include "qtutils/SettingsGroup.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace korvQt
{
const QString DockWidget::DISABLE_DOCKING_SETTING = QStringLiteral("Windows/Disable All Docking");
const Settings::MetaData DockWidget::DISABLE_DOCKING_METADATA = Settings::MetaData::makeBoolean(
  false, QObject::tr("Disables docking on all windows. Overrides individual windows' dockable state"),
  Settings::ADVANCED);

namespace
{
const QString DOCK_BORDER_THICKNESS = QStringLiteral("Windows/Undocked Border Thickness");
const QString DOCKABLE_SETTING = QStringLiteral("DockWidgetDockable");
const QString DOCK_WIDGET_GEOMETRY = QStringLiteral("DockWidgetGeometry");

Settings::MetaData dockBorderMetaData()
{
  return Settings::MetaData::makeInteger(3, QObject::tr("Set border thickness of dock widgets, in pixels"),
                                         Settings::ADVANCED, 1, 10);
}

Settings::MetaData dockableMetaData()
{
  return Settings::MetaData::makeBoolean(
    true, QObject::tr("Toggles whether the window can be docked into the main window or not"), Settings::PRIVATE);
}

Settings::MetaData geometryMetaData()
{
  return Settings::MetaData(Settings::SIZE, QVariant(), QString(), Settings::PRIVATE, QVariant(), QVariant(), 2,
                            QVariant());
}

// The places are numbered by the argument order in titleBarStyle: 1 to 3 background, 4 to 6 text,
// 7 to 9 border. The selectors match the object names set in createTitleBar_, so renaming either
// side loses the styling.
const QString TITLE_BAR_STYLE = QStringLiteral(
  "#titleBar {background: rgb(%1,%2,%3); border: 1px solid rgb(%7,%8,%9);} #titleBarTitle {color: rgb(%4,%5,%6);} ");

const QSize BUTTON_ICON_SIZE(8, 8);
const int FIRST_ICON_SIZE = 16;
const int TITLE_LAYOUT_OFFSET = 2;  // the icon and the title come first

QString titleBarStyle(const QColor& background, const QColor& text)
{
  // darker(200) halves the brightness: a background of (200,100,0) gets a border of about
  // (100,50,0).
  const QColor border = background.darker(200);
  // The arg() overload that takes several values at once accepts strings, not integers, hence the
  // conversion.
  const auto n = [](int value) { return QString::number(value); };
  return TITLE_BAR_STYLE.arg(n(background.red()), n(background.green()), n(background.blue()), n(text.red()),
                             n(text.green()), n(text.blue()), n(border.red()), n(border.green()), n(border.blue()));
}
}

// --- the title bar's parts

DockWidget::DoubleClickFrame::DoubleClickFrame(DockWidget* dockWidget) : dockWidget_(dockWidget) {}

void DockWidget::DoubleClickFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
  // A docked window leaves the event to the base class, which ignores it, so it travels on to the
  // dock widget and QDockWidget's own double-click handling applies.
  if (!dockWidget_->isFloating())
  {
    QFrame::mouseDoubleClickEvent(event);
    return;
  }
  if (dockWidget_->isMaximized_())
    dockWidget_->restore_();
  else
    dockWidget_->maximize_();
  event->accept();
}

DockWidget::DoubleClickIcon::DoubleClickIcon(DockWidget* dockWidget) : dockWidget_(dockWidget) {}

void DockWidget::DoubleClickIcon::mouseDoubleClickEvent(QMouseEvent* event)
{
  dockWidget_->closeWindow_();
  // Accepted so that the same double-click does not also reach the frame around the icon, which
  // would maximise or restore the window.
  event->accept();
}

DockWidget::MonochromeIcon::MonochromeIcon(const QIcon& source, QObject* parent)
  : QObject(parent), source_(source), size_(BUTTON_ICON_SIZE)
{
}

DockWidget::MonochromeIcon::~MonochromeIcon()
{
  cache_.clear();
}

// Returns the source icon's shape painted in one colour. Source and size are fixed for the
// object's lifetime, so the colour alone, including its alpha, is the cache key; a second request
// for the same colour does no painting.
QIcon DockWidget::MonochromeIcon::icon(const QColor& color)
{
  const QRgb key = color.rgba();
  const auto found = cache_.constFind(key);
  if (found != cache_.constEnd())
    return found.value();
  QImage image(size_, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(image.rect(), color);
    // DestinationIn keeps the colour already painted in proportion to the icon's alpha: where the
    // icon is transparent nothing remains, where it is opaque the full colour stays. The icon's
    // own colours have no influence.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    source_.paint(&painter, image.rect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
  }
  ++renderCount_;
  const QIcon result(QPixmap::fromImage(image));
  cache_.insert(key, result);
  return result;
}

// --- construction

DockWidget::DockWidget(QWidget* parent, Qt::WindowFlags flags) : QDockWidget(parent, flags)
{
  // Null when the parent is not a main window; the dock action then stays disabled until
  // setMainWindow supplies one. This constructor sets no object name, and without a name or a
  // settings group no state is read or saved.
  mainWindow_ = qobject_cast<QMainWindow*>(parent);
  init_();
}

DockWidget::DockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
  : QDockWidget(title, parent, flags)
{
  // The object name becomes part of the settings key in path_, so windows need distinct titles
  // here to keep their states apart.
  setObjectName(title);
  mainWindow_ = qobject_cast<QMainWindow*>(parent);
  init_();
}

DockWidget::DockWidget(const QString& title, Settings* settings, QMainWindow* mainWindow, Qt::WindowFlags flags)
  : QDockWidget(title, mainWindow, flags)
{
  setObjectName(title);
  mainWindow_ = mainWindow;
  globalSettings_ = settings;
  // Without settings there is no group, and the window's state goes through a plain QSettings
  // instead.
  if (settings != nullptr)
    settingsGroup_ = std::make_shared<SettingsGroup>(settings, title);
  init_();
}

DockWidget::DockWidget(const QString& title, Settings* settings, QWidget* parent, Qt::WindowFlags flags)
  : QDockWidget(title, parent, flags)
{
  setObjectName(title);
  mainWindow_ = qobject_cast<QMainWindow*>(parent);
  globalSettings_ = settings;
  if (settings != nullptr)
    settingsGroup_ = std::make_shared<SettingsGroup>(settings, title);
  init_();
}

DockWidget::~DockWidget()
{
  // Saving comes first, while the content widget, the actions and the settings group still exist.
  saveSettings_();
  disconnect(qApp, &QApplication::focusChanged, this, &DockWidget::changeTitleColorsFromFocusChange_);
  // Events during the rest of the destruction must not reach the title bar.
  delete titleBar_;
  // The null pointer makes updateTitleBar_ and updateTitleBarColors_ return early if they are
  // still called.
  titleBar_ = nullptr;
  delete emptyTitleBar_;
  emptyTitleBar_ = nullptr;
  settingsGroup_.reset();
}

void DockWidget::init_()
{
  detail::initResources();
  titlePointSize_ = QApplication::font().pointSize();
  hasFocus_ = false;
  dockable_ = true;
  extraFeatures_ = DockMaximizeAndRestoreHint | DockUndockAndRedockHint | DockWidgetCloseOnEscapeKey;

  // Must run before the first updateTitleBar_, which applies these sheets and colours.
  createStylesheets_();
  connect(this, &QDockWidget::dockLocationChanged, this, &DockWidget::fixTabIcon_);
  connect(this, &QDockWidget::topLevelChanged, this, &DockWidget::fixTabIcon_);
  connect(this, &QDockWidget::topLevelChanged, this, &DockWidget::verifyDockState_);
  setAllowedAreas(Qt::AllDockWidgetAreas);

  createActions_();

  // The cast holds because createTitleBar_ builds a DoubleClickFrame. The actions must exist by
  // now, since the buttons and their icons are made from them.
  titleBar_ = static_cast<DoubleClickFrame*>(createTitleBar_());
  // Stand-by bar for setTitleBarVisible(false): installing a custom widget is what keeps
  // QDockWidget from drawing its native title bar, and this one takes almost no room.
  emptyTitleBar_ = new QWidget;
  auto* emptyLayout = new QHBoxLayout(emptyTitleBar_);
  emptyLayout->setContentsMargins(0, 0, 0, 0);
  emptyTitleBar_->setMinimumSize(1, 1);
  setTitleBarWidget(titleBar_);

  connect(this, &QDockWidget::topLevelChanged, this, &DockWidget::updateTitleBar_);
  updateTitleBar_();

  // A right click on the title bar lists the actions added below. Actions that updateTitleBar_
  // hides are missing from the menu as well.
  titleBar_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  titleBar_->addActions({dockableAction_, maximizeAction_, restoreAction_, dockAction_, undockAction_, separator,
                         closeAction_});
  connect(this, &QDockWidget::featuresChanged, this, &DockWidget::updateTitleBar_);
  connect(qApp, &QApplication::focusChanged, this, &DockWidget::changeTitleColorsFromFocusChange_);
  connect(this, &QWidget::windowTitleChanged, this, &DockWidget::updateTitleBarText_);
  connect(this, &QWidget::windowIconChanged, this, &DockWidget::updateTitleBarIcon_);

  updateTitleBarColors_(false);
}

void DockWidget::createActions_()
{
  const auto tooltip = [](const QString& text, const QString& description) {
    return formatTooltip(text, description);
  };
  dockableAction_ = new QAction(tr("Dockable"), this);
  dockableAction_->setCheckable(true);
  dockableAction_->setChecked(dockable_);
  dockableAction_->setToolTip(tooltip(tr("Dockable"), tr("Window may be docked to main window")));
  // Connected after the initial setChecked, so building the action does not run setDockable.
  connect(dockableAction_, &QAction::toggled, this, &DockWidget::setDockable);

  auto* separator = new QAction(this);
  separator->setSeparator(true);

  struct Row
  {
    // A reference to the member pointer, so that the loop below fills maximizeAction_ and its
    // siblings directly.
    QAction*& action;
    // QT_TR_NOOP only marks the text for the translation tools; the loop translates it with tr().
    const char* text;
    const char* image;
    const char* description;
    void (DockWidget::*slot)();
  };
  const Row rows[] = {
    {maximizeAction_, QT_TR_NOOP("Maximize"), ":/korvQt/images/Maximize.png",
     QT_TR_NOOP("Expand window to maximum size"), &DockWidget::maximize_},
    {restoreAction_, QT_TR_NOOP("Restore"), ":/korvQt/images/Restore.png",
     QT_TR_NOOP("Restore window to original size"), &DockWidget::restore_},
    {dockAction_, QT_TR_NOOP("Dock"), ":/korvQt/images/Dock.png", QT_TR_NOOP("Dock the window to the main window"),
     &DockWidget::dock_},
    {undockAction_, QT_TR_NOOP("Undock"), ":/korvQt/images/Undock.png",
     QT_TR_NOOP("Undock the window from the main window"), &DockWidget::undock_},
    {closeAction_, QT_TR_NOOP("Close"), ":/korvQt/images/Close.png", QT_TR_NOOP("Close the window"),
     &DockWidget::closeWindow_},
  };
  for (const Row& row : rows)
  {
    row.action = new QAction(QIcon(QString::fromLatin1(row.image)), tr(row.text), this);
    row.action->setToolTip(tooltip(tr(row.text), tr(row.description)));
    connect(row.action, &QAction::triggered, this, row.slot);
  }
  closeAction_->setShortcuts(QKeySequence::Close);
}

QWidget* DockWidget::createTitleBar_()
{
  auto* frame = new DoubleClickFrame(this);
  frame->setObjectName(QStringLiteral("titleBar"));
  frame->setFrameShape(QFrame::StyledPanel);

  titleBarIcon_ = new DoubleClickIcon(this);
  titleBarIcon_->setObjectName(QStringLiteral("titleBarIcon"));
  titleBarIcon_->setPixmap(windowIcon().pixmap(FIRST_ICON_SIZE, FIRST_ICON_SIZE, QIcon::Normal, QIcon::Off));
  titleBarIcon_->setScaledContents(true);
  titleBarIcon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  titleBarTitle_ = new QLabel;
  titleBarTitle_->setObjectName(QStringLiteral("titleBarTitle"));
  titleBarTitle_->setText(windowTitle());
  titleBarTitle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  titleBarTitle_->setContentsMargins(4, 0, 0, 0);

  restoreButton_ = newToolButton_(restoreAction_);
  maximizeButton_ = newToolButton_(maximizeAction_);
  dockButton_ = newToolButton_(dockAction_);
  undockButton_ = newToolButton_(undockAction_);
  closeButton_ = newToolButton_(closeAction_);
  // These icons belong to the dock widget, not to the frame, so they outlive the title bar when
  // the destructor deletes it.
  restoreIcon_ = new MonochromeIcon(restoreAction_->icon(), this);
  maximizeIcon_ = new MonochromeIcon(maximizeAction_->icon(), this);
  dockIcon_ = new MonochromeIcon(dockAction_->icon(), this);
  undockIcon_ = new MonochromeIcon(undockAction_->icon(), this);
  closeIcon_ = new MonochromeIcon(closeAction_->icon(), this);

  titleLayout_ = new QHBoxLayout(frame);
  titleLayout_->setContentsMargins(5, 0, 0, 0);
  titleLayout_->setSpacing(1);
  // The order matters: TITLE_LAYOUT_OFFSET counts on the icon and the title being the first two
  // entries. Adding the parts also makes them children of the frame, which therefore deletes them
  // with itself.
  for (QWidget* part : std::initializer_list<QWidget*>{titleBarIcon_, titleBarTitle_, restoreButton_, maximizeButton_,
                                                       dockButton_, undockButton_, closeButton_})
    titleLayout_->addWidget(part);
  return frame;
}

QToolButton* DockWidget::newToolButton_(QAction* action) const
{
  auto* button = new QToolButton;
  // Without this a click could move the keyboard focus to the button, away from the content.
  button->setFocusPolicy(Qt::NoFocus);
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  button->setIconSize(BUTTON_ICON_SIZE);
  return button;
}

void DockWidget::createStylesheets_()
{
  // The palette is read once, during init_; the sheets and the icon colours are reused from then
  // on.
  const QPalette colours = palette();
  unfocusedTitleColor_ = colours.color(QPalette::Inactive, QPalette::HighlightedText);
  unfocusedStyleSheet_ = titleBarStyle(colours.color(QPalette::Inactive, QPalette::Highlight), unfocusedTitleColor_);
  focusedTitleColor_ = colours.color(QPalette::Active, QPalette::HighlightedText);
  focusedStyleSheet_ = titleBarStyle(colours.color(QPalette::Active, QPalette::Highlight), focusedTitleColor_);
}

// --- content and remembered state

void DockWidget::setWidget(QWidget* widget)
{
  // The dockable state is applied before the position is restored, because setDockable may float
  // the window and sets the areas it may occupy. A window with nothing stored counts as dockable.
  if (!objectName().isEmpty())
  {
    QVariant dockable;
    if (settingsGroup_)
      dockable = settingsGroup_->value(path_() + DOCKABLE_SETTING, dockableMetaData(), Settings::ObserverPtr());
    else
      dockable = QSettings().value(path_() + DOCKABLE_SETTING, true);
    setDockable(dockable.toBool());
  }
  QDockWidget::setWidget(widget);
  // A null widget removes the content and leaves the position alone.
  if (widget == nullptr)
    return;
  setWindowIcon(widget->windowIcon());
  normalGeometry_ = geometry();
  if (settingsGroup_)
    loadSettings_();
  else if (extraFeatures_.testFlag(DockWidgetIgnoreSettings) || objectName().isEmpty())
    restoreFloating_(QByteArray());
  else
    restoreFloating_(QSettings().value(path_() + DOCK_WIDGET_GEOMETRY).toByteArray());
  if (!isFloating())
    QTimer::singleShot(0, this, &DockWidget::fixTabIcon_);
}

QString DockWidget::path_() const
{
  // For an object name "Map" the group's key is WINDOWS_SETTINGS followed by "Map/". Without a
  // group, "Private/", the window title and a slash come in front. In that case a changed window
  // title leads to a different key, and the state saved under the old title is not found.
  const QString own = WINDOWS_SETTINGS + objectName();
  if (settingsGroup_)
    return own + "/";
  return QStringLiteral("Private/%1/%2/").arg(windowTitle(), own);
}

void DockWidget::loadSettings_()
{
  if (extraFeatures_.testFlag(DockWidgetIgnoreSettings))
    return;
  settingsGroup_->loadWidget(widget());
  const QVariant geometry =
    settingsGroup_->value(path_() + DOCK_WIDGET_GEOMETRY, geometryMetaData(), Settings::ObserverPtr());
  // Has to precede restoreFloating_, which asks allDockingDisabled(); that answers false as long
  // as the binding does not exist. Applying the settings may also float the window, so the normal
  // geometry is taken again afterwards.
  applyGlobalSettings_();
  normalGeometry_ = this->geometry();
  restoreFloating_(geometry.toByteArray());
}

// Runs on closing as well as on destruction, so the values may be written twice; the later call
// wins.
void DockWidget::saveSettings_()
{
  if (extraFeatures_.testFlag(DockWidgetIgnoreSettings))
    return;
  if (settingsGroup_)
  {
    settingsGroup_->saveWidget(widget());
    settingsGroup_->setValue(path_() + DOCKABLE_SETTING, dockableAction_->isChecked(), dockableMetaData(),
                             Settings::ObserverPtr());
    settingsGroup_->setValue(path_() + DOCK_WIDGET_GEOMETRY, saveGeometry(), geometryMetaData(),
                             Settings::ObserverPtr());
    return;
  }
  if (objectName().isEmpty())
    return;  // nothing names the window: its state could not be found again
  QSettings().setValue(path_() + DOCK_WIDGET_GEOMETRY, saveGeometry());
}

// Chooses the window's first place. A main window that remembers this dock has priority; otherwise
// the window floats with the given geometry, and one that cannot float is added on the right.
// Without a main window it floats if it may. restoreGeometry() rejects an empty array and leaves
// the geometry as it was.
void DockWidget::restoreFloating_(const QByteArray& geometry)
{
  const bool floatable = features().testFlag(QDockWidget::DockWidgetFloatable);
  if (mainWindow_ != nullptr)
  {
    if (!extraFeatures_.testFlag(DockWidgetIgnoreSettings) && mainWindow_->restoreDockWidget(this))
    {
      // With this flag set, a floating window on X11 would stay outside the window manager's
      // control.
      setWindowFlags(windowFlags() & ~Qt::X11BypassWindowManagerHint);
      return;
    }
    if (allDockingDisabled() || floatable)
    {
      setFloating(true);
      restoreGeometry(geometry);
    }
    else
      mainWindow_->addDockWidget(Qt::RightDockWidgetArea, this);
    return;
  }
  if (floatable)
  {
    setFloating(true);
    restoreGeometry(geometry);
  }
}

// --- docking state

bool DockWidget::isDockable() const
{
  return allDockingDisabled() ? false : dockable_;
}

bool DockWidget::allDockingDisabled() const
{
  // False until applyGlobalSettings_ has made the binding.
  return disableDockingBinding_ != nullptr && disableDockingBinding_->value();
}

QAction* DockWidget::isDockableAction() const
{
  return dockableAction_;
}

// Applies the window's own choice, or the global ban when that is on. Under the ban dockable_ is
// left untouched, so the choice returns when the ban is lifted. A window that may not dock is
// floated and gets no allowed area.
void DockWidget::setDockable(bool dockable)
{
  bool changed = false;
  if (allDockingDisabled())
  {
    if (!isFloating())
      setFloating(true);
    setAllowedAreas(Qt::NoDockWidgetArea);
    dockable = false;
  }
  else
  {
    changed = dockable_ != dockable;
    dockable_ = dockable;
    if (dockable)
      setAllowedAreas(Qt::AllDockWidgetAreas);
    else
    {
      if (!isFloating())
        setFloating(true);
      setAllowedAreas(Qt::NoDockWidgetArea);
    }
  }
  updateTitleBar_();
  // setChecked emits toggled, which calls this method again. Going from true to false by code, the
  // outer call has already stored false, so the nested one finds no change and isDockableChanged
  // is emitted once, by the outer call.
  if (dockableAction_->isChecked() != dockable)
    dockableAction_->setChecked(dockable);
  if (changed)
    emit isDockableChanged(dockable_);
}

bool DockWidget::escapeClosesWidget() const
{
  return extraFeatures_.testFlag(DockWidgetCloseOnEscapeKey);
}

void DockWidget::setEscapeClosesWidget(bool escapeCloses)
{
  extraFeatures_.setFlag(DockWidgetCloseOnEscapeKey, escapeCloses);
}

DockWidget::ExtraFeatures DockWidget::extraFeatures() const
{
  return extraFeatures_;
}

void DockWidget::setExtraFeatures(korvQt::DockWidget::ExtraFeatures features)
{
  if (features == extraFeatures_)
    return;
  const ExtraFeatures old = extraFeatures_;
  if (features.testFlag(DockSearchHint) && !old.testFlag(DockSearchHint))
    setSearchEnabled(true);
  else if (!features.testFlag(DockSearchHint) && old.testFlag(DockSearchHint))
    setSearchEnabled(false);
  // Stored after setSearchEnabled, which compares against the current search box and edits the
  // flag itself, but before the styling steps, since updateTitleBarColors_ reads
  // DockNoTitleStylingHint from this member.
  extraFeatures_ = features;
  if (old.testFlag(DockNoTitleStylingHint) && !features.testFlag(DockNoTitleStylingHint))
  {
    // Focus changes were ignored while styling was off, so hasFocus_ may be outdated and is worked
    // out afresh.
    hasFocus_ = isChildWidget_(QApplication::focusWidget());
    updateTitleBarColors_(hasFocus_);
  }
  else if (!old.testFlag(DockNoTitleStylingHint) && features.testFlag(DockNoTitleStylingHint))
    removeTitleBarColors_();
  updateTitleBar_();
}

void DockWidget::setMainWindow(QMainWindow* mainWindow)
{
  if (mainWindow == mainWindow_)
    return;
  // Affects docking and tab icons from now on; the window is not added to the new main window
  // here.
  mainWindow_ = mainWindow;
  updateTitleBar_();
}

void DockWidget::setGlobalSettings(korvQt::Settings* globalSettings)
{
  if (globalSettings == globalSettings_)
    return;
  globalSettings_ = globalSettings;
  applyGlobalSettings_();
}

void DockWidget::applyGlobalSettings_()
{
  if (globalSettings_ == nullptr)
    return;
  // Deleting the old binding ends its connection, so changes in previously used settings no longer
  // reach this window.
  delete disableDockingBinding_;
  disableDockingBinding_ =
    new BoundBooleanSetting(this, *globalSettings_, DISABLE_DOCKING_SETTING, DISABLE_DOCKING_METADATA);
  connect(disableDockingBinding_, &BoundBooleanSetting::valueChanged, this, &DockWidget::setGlobalNotDockableFlag_);
  // The signal reports later changes; the present value has to be applied by hand.
  setGlobalNotDockableFlag_(disableDockingBinding_->value());

  delete borderBinding_;
  borderBinding_ = new BoundIntegerSetting(this, *globalSettings_, DOCK_BORDER_THICKNESS, dockBorderMetaData());
  connect(borderBinding_, &BoundIntegerSetting::valueChanged, this, &DockWidget::setBorderThickness_);
  setBorderThickness_(borderBinding_->value());
}

void DockWidget::setGlobalNotDockableFlag_(bool disallowDocking)
{
  dockableAction_->setEnabled(!disallowDocking);
  // Passing the stored choice makes setDockable re-evaluate it. With dockable_ true, switching the
  // ban on floats the window and unchecks the action; switching it off allows the areas and checks
  // it again, without isDockableChanged.
  setDockable(dockable_);
}

void DockWidget::setBorderThickness_(int thickness)
{
  // Replaces the dock widget's whole style sheet. The title bar keeps its colours because they are
  // set on titleBar_ itself.
  setStyleSheet(QStringLiteral("QDockWidget { border: %1px solid; }").arg(thickness));
}

// --- undock, dock, maximise, restore

void DockWidget::undock()
{
  undock_();
}

void DockWidget::undock_()
{
  if (isFloating() || !features().testFlag(QDockWidget::DockWidgetFloatable))
    return;
  // Taken before floating, so restore_ has a geometry to return to.
  normalGeometry_ = geometry();
  setFloating(true);
  updateTitleBar_();
}

void DockWidget::dock_()
{
  if (!isFloating() || !dockable_ || allDockingDisabled())
    return;
  setFloating(false);
  if (isFloating() && mainWindow_ != nullptr)
  {
    // Never docked: it gets a place on the right. QMainWindow keeps a floating
    // window floating there until it is unfloated again.
    mainWindow_->addDockWidget(Qt::RightDockWidgetArea, this);
    setFloating(false);
  }
  updateTitleBar_();
}

void DockWidget::maximize_()
{
  if (!features().testFlag(QDockWidget::DockWidgetFloatable))
    return;
  if (!isFloating())
  {
    normalGeometry_ = geometry();
    setFloating(true);
  }
  if (!isMaximized_())
  {
    // Overwrites the value stored above for a docked window: after floating, the floating geometry
    // is the one restore_ should bring back. When the window already fills the screen, the block
    // is skipped and the earlier normal geometry survives.
    normalGeometry_ = geometry();
    setGeometry(availableGeometry_());
    updateTitleBar_();
  }
}

void DockWidget::restore_()
{
  if (!features().testFlag(QDockWidget::DockWidgetFloatable))
    return;
  // A docked window is floated first and then given the geometry it had while docked.
  if (!isFloating())
  {
    normalGeometry_ = geometry();
    setFloating(true);
  }
  setGeometry(normalGeometry_);
  updateTitleBar_();
}

QRect DockWidget::availableGeometry_() const
{
  const QScreen* screen = this->screen();
  if (screen == nullptr)
    screen = QGuiApplication::primaryScreen();
  // The available area leaves out space reserved by the system, such as a task bar. Without a
  // screen the result is a null rectangle.
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

bool DockWidget::isMaximized_() const
{
  // Being maximised is not a window state here but an exact match of rectangles. With an available
  // area of 1920 x 1040 at (0,0), a window one pixel narrower counts as not maximised, which is
  // why move and resize events refresh the title bar.
  return geometry() == availableGeometry_();
}

void DockWidget::verifyDockState_(bool floating)
{
  // Undoes a docking that happened although no area is allowed.
  if (!floating && allowedAreas() == Qt::NoDockWidgetArea)
    setFloating(true);
}

// --- title bar

bool DockWidget::emptyTitleBarInstalled_() const
{
  return titleBarWidget() == emptyTitleBar_;
}

void DockWidget::updateTitleBar_()
{
  if (titleBar_ == nullptr)
    return;
  const bool floating = isFloating();
  const bool floatable = features().testFlag(QDockWidget::DockWidgetFloatable);
  const bool maximized = isMaximized_();
  const bool globalOff = allDockingDisabled();

  maximizeAction_->setVisible(floatable && extraFeatures_.testFlag(DockMaximizeHint) && !maximized);
  restoreAction_->setVisible(floating && maximized && extraFeatures_.testFlag(DockRestoreHint));
  undockAction_->setVisible(floatable && !floating && extraFeatures_.testFlag(DockUndockHint));
  dockAction_->setVisible(floating && extraFeatures_.testFlag(DockRedockHint) && !globalOff);
  // Depends on the window's own choice, so the action can be visible yet disabled; the global ban
  // hides it altogether.
  dockAction_->setEnabled(dockable_ && mainWindow_ != nullptr);
  closeAction_->setVisible(features().testFlag(QDockWidget::DockWidgetClosable));
  dockableAction_->setVisible(floatable);

  // A tool button does not follow the visibility of its default action, so it is copied over.
  maximizeButton_->setVisible(maximizeAction_->isVisible());
  restoreButton_->setVisible(restoreAction_->isVisible());
  undockButton_->setVisible(undockAction_->isVisible());
  dockButton_->setVisible(dockAction_->isVisible());
  closeButton_->setVisible(closeAction_->isVisible());

  updateTitleBarIcon_();
  titleBarTitle_->setText(windowTitle());
  // Must stay last: when an action changes, its tool button takes the action's icon again, which
  // would replace the coloured one.
  updateTitleBarColors_(hasFocus_);
}

void DockWidget::updateTitleBarColors_(bool focused)
{
  if (titleBar_ == nullptr || extraFeatures_.testFlag(DockNoTitleStylingHint) || emptyTitleBarInstalled_())
    return;
  titleBar_->setStyleSheet(focused ? focusedStyleSheet_ : unfocusedStyleSheet_);
  const QColor color = focused ? focusedTitleColor_ : unfocusedTitleColor_;
  restoreButton_->setIcon(restoreIcon_->icon(color));
  maximizeButton_->setIcon(maximizeIcon_->icon(color));
  dockButton_->setIcon(dockIcon_->icon(color));
  undockButton_->setIcon(undockIcon_->icon(color));
  closeButton_->setIcon(closeIcon_->icon(color));
}

void DockWidget::removeTitleBarColors_()
{
  titleBar_->setStyleSheet(QString());
  restoreButton_->setIcon(restoreIcon_->source());
  maximizeButton_->setIcon(maximizeIcon_->source());
  dockButton_->setIcon(dockIcon_->source());
  undockButton_->setIcon(undockIcon_->source());
  closeButton_->setIcon(closeIcon_->source());
}

void DockWidget::changeTitleColorsFromFocusChange_(QWidget*, QWidget* newFocus)
{
  if (extraFeatures_.testFlag(DockNoTitleStylingHint) || emptyTitleBarInstalled_())
    return;
  // A null newFocus, as when the application loses the focus, counts as outside. Focus moving
  // between two widgets inside the window gives the same answer as before, and the restyling is
  // skipped.
  const bool inside = isChildWidget_(newFocus);
  if (inside == hasFocus_)
    return;
  hasFocus_ = inside;
  updateTitleBarColors_(hasFocus_);
}

bool DockWidget::isChildWidget_(const QWidget* widget) const
{
  // The walk starts at the widget itself, so the dock widget counts as inside too, and a null
  // widget gives false.
  for (const QObject* object = widget; object != nullptr; object = object->parent())
  {
    if (object == this)
      return true;
  }
  return false;
}

void DockWidget::setTitleBarVisible(bool show)
{
  if (show)
  {
    if (emptyTitleBarInstalled_())
      setTitleBarWidget(titleBar_);
  }
  else
  {
    // The empty bar goes in before the colours are updated below; with it installed
    // updateTitleBarColors_ does nothing. In the other direction the real bar must be back first
    // for the same reason.
    if (!emptyTitleBarInstalled_())
      setTitleBarWidget(emptyTitleBar_);
    emptyTitleBar_->hide();
  }
  if (titleBar_->isVisible() != show)
  {
    titleBar_->setVisible(show);
    // Focus changes are not tracked while the empty bar is installed, hence the new look at the
    // focus widget.
    hasFocus_ = isChildWidget_(QApplication::focusWidget());
    updateTitleBarColors_(hasFocus_);
  }
}

void DockWidget::updateTitleBarText_()
{
  titleBarTitle_->setText(windowTitle());
}

void DockWidget::updateTitleBarIcon_()
{
  // The pixmap is twice the point size in pixels: a 9 point title gets an 18 pixel icon.
  const int side = 2 * titlePointSize_;
  titleBarIcon_->setPixmap(windowIcon().pixmap(side, side, QIcon::Normal, QIcon::Off));
}

void DockWidget::setTitleBarTextSize(int pointSize)
{
  if (pointSize == titlePointSize_)
    return;
  titlePointSize_ = pointSize;
  QFont font = titleBarTitle_->font();
  font.setPointSize(pointSize);
  titleBarTitle_->setFont(font);
  updateTitleBarIcon_();
}

bool DockWidget::searchEnabled() const
{
  return searchLineEdit_ != nullptr;
}

SearchLineEdit* DockWidget::searchLineEdit() const
{
  return searchLineEdit_;
}

void DockWidget::setSearchEnabled(bool enable)
{
  if (enable == searchEnabled())
    return;
  if (enable)
  {
    // Sets the flag here too, so extraFeatures() agrees with the search box when this method is
    // called directly.
    extraFeatures_ |= DockSearchHint;
    searchLineEdit_ = new SearchLineEdit(this);
    searchLineEdit_->setObjectName(QStringLiteral("DockWidgetSearch"));
    searchLineEdit_->setToolTip(tr("Search"));
    searchLineEdit_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    searchLineEdit_->setFixedHeight(restoreButton_->height() + 3);
    searchLineEdit_->setAutoFillBackground(true);
    // Goes right after the icon and the title, ahead of widgets added by insertTitleBarWidget.
    titleLayout_->insertWidget(TITLE_LAYOUT_OFFSET, searchLineEdit_);
  }
  else
  {
    extraFeatures_ &= ~ExtraFeatures(DockSearchHint);
    delete searchLineEdit_;
    searchLineEdit_ = nullptr;
  }
}

// The index counts inserted widgets, not layout entries. With a search box, index 0 becomes layout
// position 0 + 2 + 1 = 3. Returns 0 on success and 1 when there is no title bar layout.
int DockWidget::insertTitleBarWidget(int index, QWidget* widget)
{
  auto* layout = titleBar_ != nullptr ? qobject_cast<QBoxLayout*>(titleBar_->layout()) : nullptr;
  if (layout == nullptr)
    return 1;
  const int before = layout->count();
  layout->insertWidget(index + TITLE_LAYOUT_OFFSET + (searchLineEdit_ != nullptr ? 1 : 0), widget);
  // Counts by the layout's growth, so moving a widget that is already in this layout does not
  // count it again.
  titleBarWidgetCount_ += layout->count() - before;
  return 0;
}

int DockWidget::addTitleBarWidget(QWidget* widget)
{
  // The current count as index puts the widget behind those added before and in front of the
  // window buttons.
  return insertTitleBarWidget(titleBarWidgetCount_, widget);
}

int DockWidget::titleBarWidgetCount() const
{
  return titleBarWidgetCount_;
}

// Tabs are matched by their text, so with equal titles the first one found is taken. index is
// written only on success.
QTabBar* DockWidget::findTabWithTitle_(const QList<QTabBar*>& tabBars, const QString& title, int& index) const
{
  for (QTabBar* bar : tabBars)
  {
    for (int i = 0; i < bar->count(); ++i)
    {
      if (bar->tabText(i) == title)
      {
        index = i;
        return bar;
      }
    }
  }
  return nullptr;
}

void DockWidget::fixTabIcon_()
{
  if (isFloating() || mainWindow_ == nullptr)
    return;
  // The list leaves out this window, so it is empty when there is no tab group.
  const QList<QDockWidget*> tabbed = mainWindow_->tabifiedDockWidgets(this);
  if (tabbed.isEmpty())
    return;
  int index = -1;
  QTabBar* bar = findTabWithTitle_(mainWindow_->findChildren<QTabBar*>(), windowTitle(), index);
  if (bar == nullptr)
    return;
  bar->setTabIcon(index, widget() != nullptr ? widget()->windowIcon() : QIcon());
  // With exactly one partner the group has just two tabs, and the partner's icon is set as well.
  if (tabbed.size() != 1)
    return;
  auto* other = qobject_cast<DockWidget*>(tabbed.first());
  if (other == nullptr)
    return;
  // The partner sits in the other of positions 0 and 1. The title check below guards against a bar
  // whose tabs do not match this assumption.
  const int otherIndex = index != 1 ? 1 : 0;
  if (otherIndex < bar->count() && bar->tabText(otherIndex) == other->windowTitle())
    bar->setTabIcon(otherIndex, other->widget() != nullptr ? other->widget()->windowIcon() : QIcon());
}

// --- events

void DockWidget::show()
{
  QWidget::show();
  if (!extraFeatures_.testFlag(DockNoTitleStylingHint) && !emptyTitleBarInstalled_())
    setFocus(Qt::OtherFocusReason);
}

void DockWidget::showEvent(QShowEvent* event)
{
  QDockWidget::showEvent(event);
  // Raised from the event loop, after the current show handling has finished.
  QTimer::singleShot(0, this, &QWidget::raise);
  if (!extraFeatures_.testFlag(DockNoTitleStylingHint) && !emptyTitleBarInstalled_())
  {
    setFocus(Qt::OtherFocusReason);
    activateWindow();
  }
}

void DockWidget::setVisible(bool visible)
{
  QDockWidget::setVisible(visible);
  if (visible)
    raise();
}

void DockWidget::closeEvent(QCloseEvent* event)
{
  // The base class goes first, then the state is saved, so receivers of closedGui find it already
  // written.
  QDockWidget::closeEvent(event);
  saveSettings_();
  emit closedGui();
}

void DockWidget::closeWindow_()
{
  // Closing waits for the event loop, so the button, menu or icon event that asked for it can
  // finish before the window goes away.
  QTimer::singleShot(0, this, &QWidget::close);
}

void DockWidget::keyPressEvent(QKeyEvent* event)
{
  if (!escapeClosesWidget())
  {
    QWidget::keyPressEvent(event);
    return;
  }
  // Escape counts only without modifiers; other keys are ignored here so that they travel on to
  // the parent.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
    close();
  else
    event->ignore();
}

void DockWidget::moveEvent(QMoveEvent* event)
{
  QWidget::moveEvent(event);
  // A move can begin or end the match tested by isMaximized_, which switches between the maximise
  // and restore buttons.
  updateTitleBar_();
}

void DockWidget::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  updateTitleBar_();
}
}
