#ifndef KORV_QTUTILS_QTAPPLICATIONPROXY_H
#define KORV_QTUTILS_QTAPPLICATIONPROXY_H

// Qt widgets inside a host that may or may not run Qt itself.
//
// PluginUtils::QtApplicationProxy makes sure a QApplication exists before a plug-in
// builds Qt widgets (creating one, named "korvid9", when the host has none) and
// finds the host's main window for plug-in windows to dock into. Build and delete
// it on the host's main thread; every widget of the plug-in must be gone before the
// proxy that created the application is deleted.
//
// korvQt::NoDisabledStyle draws disabled icons exactly like normal ones.

#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>

#include <memory>

class QApplication;
class QMainWindow;
class QStyle;
class QStyleOption;

namespace PluginUtils
{
class QtApplicationProxy
{
public:
  // Creates the application when none exists, then takes the first QMainWindow of
  // the application's top-level widgets (in Qt's order) as the main window.
  QtApplicationProxy();
  // Deletes the application it created; one that existed before is never touched.
  virtual ~QtApplicationProxy();
  QtApplicationProxy(const QtApplicationProxy&) = delete;
  QtApplicationProxy& operator=(const QtApplicationProxy&) = delete;

  // The main window found at construction, or null (not searched again).
  QMainWindow* mainWindow() const { return mainWindow_; }

private:
  static const int PROGRAM_NAME_SIZE = 32;

  std::unique_ptr<char[]> programName_;  // "korvid9"; only with an own application
  // QApplication keeps references to both for its whole life.
  int argc_ = 0;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> application_;
  QMainWindow* mainWindow_ = nullptr;
};
}

namespace korvQt
{
class NoDisabledStyle : public QProxyStyle
{
public:
  // The application's style when style is null (this takes ownership of style).
  explicit NoDisabledStyle(QStyle* style = nullptr);
  ~NoDisabledStyle() override;

  // A disabled icon is the pixmap unchanged; other modes as the base style makes them.
  QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;
};
}

#endif
