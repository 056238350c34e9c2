/*
 * A global test environment, registered during static initialisation, points the home variables at
 * a temporary folder and sends Qt's messages into one shared list before a test runs. A second
 * static holds the one QApplication and its window, made on demand and dropped by the
 * environment's tear-down before the folder goes. The take functions empty the shared list, so a
 * message is handed out once.
 */
#include "plugins/lagwatch/tests/LagwatchTestSupport.h"

#include <memory>

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTemporaryDir>

namespace lagwatchTesting
{
namespace
{
std::vector<QString>& warnings()
{
  static std::vector<QString> list;
  return list;
}

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
  // Debug and information messages are dropped here, not printed.
  if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
    warnings().push_back(QString::fromLatin1(context.category != nullptr ? context.category : "default") +
                         QStringLiteral(": ") + text);
}

struct Application
{
  // QApplication keeps a reference to argc and uses argv for its whole life, so both live beside
  // it and are declared before it.
  int argc = 1;
  char name[16] = "lagwatch-tests";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> application;
  std::unique_ptr<QMainWindow> window;
};

Application& application()
{
  static Application a;
  return a;
}

class Environment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    home_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(home_->isValid());
    const QByteArray path = home_->path().toLocal8Bit();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("KORVID_HOME", path);
    qInstallMessageHandler(collect);
  }
  void TearDown() override
  {
    // Done while the collector is installed and the folder exists, as deleting widgets can still
    // warn or save settings.
    dropApplication();
    qInstallMessageHandler(nullptr);
    home_.reset();
  }

  static std::unique_ptr<QTemporaryDir> home_;
};

std::unique_ptr<QTemporaryDir> Environment::home_;

const ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new Environment);
}

std::string homeDir() { return Environment::home_ ? Environment::home_->path().toStdString() : std::string(); }

void ensureApplication()
{
  if (QCoreApplication::instance() != nullptr)
    return;
  Application& a = application();
  a.application = std::make_unique<QApplication>(a.argc, a.argv);
  a.window = std::make_unique<QMainWindow>();
  a.window->setWindowTitle(QStringLiteral("Korvid (stand-in)"));
}

void dropApplication()
{
  Application& a = application();
  a.window.reset();
  if (a.application)
  {
    // No event loop will run again for this application, so pending deleteLater calls are carried
    // out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    a.application.reset();
  }
}

QMainWindow* hostWindow() { return application().window.get(); }

std::vector<QString> takeQtWarnings()
{
  std::vector<QString> out;
  out.swap(warnings());
  return out;
}

std::vector<QString> takeModelTesterFailures()
{
  // Takes the whole list: warnings of other categories are discarded, not left for takeQtWarnings.
  std::vector<QString> out;
  for (const QString& warning : takeQtWarnings())
    if (warning.startsWith(QStringLiteral("qt.modeltest")))
      out.push_back(warning);
  return out;
}

void pump(int milliseconds)
{
  if (QCoreApplication::instance() == nullptr)
    return;
  QElapsedTimer timer;
  timer.start();
  do
  {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents can leave deleteLater requests made outside an event loop pending; this
    // carries them out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } while (timer.elapsed() < milliseconds);
}

std::vector<QString> rows(const QAbstractItemModel& model)
{
  std::vector<QString> out;
  for (int row = 0; row < model.rowCount(); ++row)
    out.push_back(model.data(model.index(row, 0)).toString());
  return out;
}
}
