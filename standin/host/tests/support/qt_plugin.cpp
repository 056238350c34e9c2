// A Qt plug-in for the stand-in host's tests. At start-up it makes a Qt application
// proxy and a dock window in the host's main window, starts a 200 ms single-shot
// timer and hands an object to deleteLater; it records in the host registry
// (under "QtPlugin/") what it found and what ran. At close it deletes its window and
// the proxy.

#include <memory>
#include <string>

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QObject>
#include <QTimer>

#include "framework/binding/PIPluginExports.h"
#include "framework/gui/PIRegistry.h"
#include "qtutils/DockWidget.h"
#include "qtutils/QtApplicationProxy.h"

namespace
{
void record(const std::string& key, const QString& value)
{
  PIGUI::PIRegistry::setValue("QtPlugin/" + key, value.toStdString());
}

class QtPlugin : public PIApp::PIApplication_v1_24
{
public:
  ~QtPlugin() override { closeWindow_(); }

  std::string Name() override { return "QtWindowProbe"; }

  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const&) override
  {
    proxy_ = std::make_unique<PluginUtils::QtApplicationProxy>();
    QMainWindow* main = proxy_->mainWindow();
    record("MainWindow", main != nullptr ? main->windowTitle() : QStringLiteral("none"));
    record("Arguments", QCoreApplication::arguments().join(' '));

    dock_ = new korvQt::DockWidget(QStringLiteral("Qt probe"), main);
    dock_->setWidget(new QLabel(QStringLiteral("probe")));
    dock_->show();
    record("DockParent", main != nullptr && dock_->parent() == main ? QStringLiteral("main window")
                                                                     : QStringLiteral("none"));
    QTimer::singleShot(200, dock_, [] { record("Timer", QStringLiteral("fired")); });

    auto* deferred = new QObject;
    QObject::connect(deferred, &QObject::destroyed, [] { record("Deferred", QStringLiteral("deleted")); });
    deferred->deleteLater();
    return 0;
  }

  int Close() override
  {
    closeWindow_();
    return 0;
  }

private:
  void closeWindow_()
  {
    delete dock_;
    dock_ = nullptr;
    proxy_.reset();
  }

  std::unique_ptr<PluginUtils::QtApplicationProxy> proxy_;
  korvQt::DockWidget* dock_ = nullptr;
};
}

KORV_PLUGIN_EXPORTS(QtPlugin, 1.902, 20, 0, 1, 12000)
