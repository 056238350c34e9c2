#ifndef KORV_QTUTILS_DOCKWIDGET_H
#define KORV_QTUTILS_DOCKWIDGET_H

// The window of the Qt plug-ins: a QDockWidget that docks into the host's main
// window or floats, with a title bar of its own (icon, title, optional search
// field and owner widgets, restore / maximise / dock / undock / close buttons,
// coloured from the palette's highlight colours while the focus is inside), a
// dockable state of its own, a remembered geometry, a global switch that disables
// docking for every such window, a global border thickness, maximising a floating
// window to the screen's available area, and closing on Escape.
//
// Remembered state: with a settings store, in a group named after the title, as
// WindowsSettings/<object name>/DockWidgetDockable and .../DockWidgetGeometry;
// without one, the geometry in the application's QSettings under
// Private/<title>/WindowsSettings/<object name>/DockWidgetGeometry. It is read when
// the content widget is set and written when the window is closed or destroyed
// (not with DockWidgetIgnoreSettings). The global settings "Windows/Disable All
// Docking" and "Windows/Undocked Border Thickness" are followed for the window's
// life once applied. Every store given to a window must outlive it. GUI thread only.

#include "qtutils/Settings.h"

#include <QColor>
#include <QDockWidget>
#include <QFlags>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QAction;
class QBoxLayout;
class QByteArray;
class QCloseEvent;
class QHBoxLayout;
class QKeyEvent;
class QMainWindow;
class QMouseEvent;
class QMoveEvent;
class QResizeEvent;
class QShowEvent;
class QTabBar;
class QToolButton;

namespace korvQt
{
class BoundBooleanSetting;
class BoundIntegerSetting;
class SearchLineEdit;
class SettingsGroup;

class DockWidget : public QDockWidget
{
  Q_OBJECT
  Q_PROPERTY(bool dockable READ isDockable WRITE setDockable)
  Q_PROPERTY(bool searchEnabled READ searchEnabled WRITE setSearchEnabled)
  Q_PROPERTY(bool escapeClosesWidget READ escapeClosesWidget WRITE setEscapeClosesWidget)
  Q_PROPERTY(ExtraFeatures extraFeatures READ extraFeatures WRITE setExtraFeatures)

public:
  enum ExtraDockFlagHint
  {
    DockMaximizeHint = 0x01,            // the maximise button may be shown
    DockRestoreHint = 0x02,             // the restore button may be shown
    DockMaximizeAndRestoreHint = 0x03,
    DockUndockHint = 0x04,              // the undock button may be shown
    DockRedockHint = 0x08,              // the dock button may be shown
    DockUndockAndRedockHint = 0x0C,
    DockSearchHint = 0x10,              // the title bar holds a search field
    DockNoTitleStylingHint = 0x20,      // no title colours, no focus when shown
    DockWidgetCloseOnEscapeKey = 0x40,  // Escape closes the window
    DockWidgetIgnoreSettings = 0x80     // geometry neither read nor written
  };
  Q_DECLARE_FLAGS(ExtraFeatures, ExtraDockFlagHint)
  Q_FLAG(ExtraFeatures)

  // "Windows/Disable All Docking" and its metadata (boolean, default false).
  static const QString DISABLE_DOCKING_SETTING;
  static const Settings::MetaData DISABLE_DOCKING_METADATA;

  // The main window is parent when that is a QMainWindow.
  explicit DockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  // Title and object name title.
  explicit DockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  // With a store (may be null): the global settings, and a group named title for
  // the window's own state.
  DockWidget(const QString& title, Settings* settings, QMainWindow* mainWindow,
             Qt::WindowFlags flags = Qt::WindowFlags());
  DockWidget(const QString& title, Settings* settings, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  // Saves the window's state (unless ignored).
  ~DockWidget() override;

  // Installs the content widget and restores the window's remembered state.
  void setWidget(QWidget* widget);
  // Shows the window and gives it the focus (unless unstyled or without title bar).
  void show();
  void undock();

  // False while the global switch disables docking.
  bool isDockable() const;
  bool allDockingDisabled() const;
  QAction* isDockableAction() const;
  bool escapeClosesWidget() const;
  ExtraFeatures extraFeatures() const;
  void setMainWindow(QMainWindow* mainWindow);

  bool searchEnabled() const;
  SearchLineEdit* searchLineEdit() const;
  // Owner widgets in the title bar after the title (and the search field), before
  // the buttons: 0, or 1 when the title bar has no box layout.
  int insertTitleBarWidget(int index, QWidget* widget);
  int addTitleBarWidget(QWidget* widget);
  int titleBarWidgetCount() const;

  // A button image recoloured to the title text colour, rendered once per colour.
  class MonochromeIcon : public QObject
  {
  public:
    MonochromeIcon(const QIcon& source, QObject* parent);
    ~MonochromeIcon() override;
    const QIcon& source() const { return source_; }
    QIcon icon(const QColor& color);
    // Images rendered so far (a colour already used renders none).
    int renderCount() const { return renderCount_; }

  private:
    QIcon source_;
    QSize size_;
    QMap<QRgb, QIcon> cache_;
    int renderCount_ = 0;
  };

public slots:
  void setDockable(bool dockable);
  void setSearchEnabled(bool enable);
  void setTitleBarVisible(bool show);
  void setEscapeClosesWidget(bool escapeCloses);
  void setExtraFeatures(korvQt::DockWidget::ExtraFeatures features);
  void setTitleBarTextSize(int pointSize);
  void setGlobalSettings(korvQt::Settings* globalSettings);

signals:
  void closedGui();
  bool isDockableChanged(bool isDockable);

protected slots:
  void dock_();
  void maximize_();
  void restore_();
  void undock_();
  void updateTitleBarText_();
  void updateTitleBarIcon_();
  void verifyDockState_(bool floating);

private slots:
  void fixTabIcon_();
  void updateTitleBar_();
  void closeWindow_();
  void changeTitleColorsFromFocusChange_(QWidget* oldFocus, QWidget* newFocus);
  void setGlobalNotDockableFlag_(bool disallowDocking);
  void setBorderThickness_(int thickness);
  void applyGlobalSettings_();

protected:
  void setVisible(bool visible) override;
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

  QWidget* createTitleBar_();
  QToolButton* newToolButton_(QAction* action) const;
  void createStylesheets_();
  void updateTitleBarColors_(bool focused);
  bool isChildWidget_(const QWidget* widget) const;
  QTabBar* findTabWithTitle_(const QList<QTabBar*>& tabBars, const QString& title, int& index) const;

private:
  class DoubleClickFrame : public QFrame
  {
  public:
    explicit DoubleClickFrame(DockWidget* dockWidget);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    DockWidget* dockWidget_;
  };

  class DoubleClickIcon : public QLabel
  {
  public:
    explicit DoubleClickIcon(DockWidget* dockWidget);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    DockWidget* dockWidget_;
  };

  void init_();
  void createActions_();
  QString path_() const;
  void loadSettings_();
  void saveSettings_();
  void restoreFloating_(const QByteArray& geometry);
  bool isMaximized_() const;
  QRect availableGeometry_() const;
  bool emptyTitleBarInstalled_() const;
  void removeTitleBarColors_();

  std::shared_ptr<SettingsGroup> settingsGroup_;
  Settings* globalSettings_ = nullptr;
  int titlePointSize_ = 0;
  QAction* dockableAction_ = nullptr;
  QAction* restoreAction_ = nullptr;
  QAction* maximizeAction_ = nullptr;
  QAction* dockAction_ = nullptr;
  QAction* undockAction_ = nullptr;
  QAction* closeAction_ = nullptr;
  QMainWindow* mainWindow_ = nullptr;
  QToolButton* restoreButton_ = nullptr;
  QToolButton* maximizeButton_ = nullptr;
  QToolButton* dockButton_ = nullptr;
  QToolButton* undockButton_ = nullptr;
  QToolButton* closeButton_ = nullptr;
  DoubleClickFrame* titleBar_ = nullptr;
  QWidget* emptyTitleBar_ = nullptr;
  DoubleClickIcon* titleBarIcon_ = nullptr;
  QLabel* titleBarTitle_ = nullptr;
  QHBoxLayout* titleLayout_ = nullptr;
  SearchLineEdit* searchLineEdit_ = nullptr;
  MonochromeIcon* restoreIcon_ = nullptr;
  MonochromeIcon* maximizeIcon_ = nullptr;
  MonochromeIcon* dockIcon_ = nullptr;
  MonochromeIcon* undockIcon_ = nullptr;
  MonochromeIcon* closeIcon_ = nullptr;
  int titleBarWidgetCount_ = 0;
  QRect normalGeometry_;
  ExtraFeatures extraFeatures_;
  QString focusedStyleSheet_;
  QString unfocusedStyleSheet_;
  QColor focusedTitleColor_;
  QColor unfocusedTitleColor_;
  bool hasFocus_ = false;
  bool dockable_ = true;
  BoundBooleanSetting* disableDockingBinding_ = nullptr;
  BoundIntegerSetting* borderBinding_ = nullptr;
};
}

Q_DECLARE_OPERATORS_FOR_FLAGS(korvQt::DockWidget::ExtraFeatures)

#endif
