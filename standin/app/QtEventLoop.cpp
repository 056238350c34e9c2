#include "standin/app/QtEventLoop.h"

#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>

// Last: Xlib's macros (Bool, Status, ...) clash with Qt's headers.
#include <X11/Xlib.h>

namespace korvStandin
{
namespace
{
const char* const kProgramName = "korvid-standin";
const char* const kMainWindowTitle = "Korvid (stand-in)";
}

void initialiseXThreads()
{
  XInitThreads();
}

void chooseQtPlatform(bool headless, const std::string& display)
{
  // The host's Qt windows draw without OpenGL; Mesa's GLX driver, loaded otherwise,
  // keeps one-time state that no one frees.
  setenv("QT_XCB_GL_INTEGRATION", "none", 0);
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if (chosen != nullptr && *chosen != '\0')
    return;
  bool onDisplay = false;
  if (!headless)
  {
    if (Display* x = XOpenDisplay(display.empty() ? nullptr : display.c_str()))
    {
      onDisplay = true;
      XCloseDisplay(x);
    }
  }
  if (!onDisplay)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  else if (!display.empty())
    setenv("DISPLAY", display.c_str(), 1);  // Qt's X11 platform opens $DISPLAY
}

void pumpQtEvents(int maxMilliseconds)
{
  if (QCoreApplication::instance() == nullptr)
    return;
  QCoreApplication::processEvents(QEventLoop::AllEvents, maxMilliseconds);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct QtHostWindow::Parts
{
  // QApplication keeps references to its argument count and vector.
  int argc = 1;
  char name[32] = {};
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> application;
  std::unique_ptr<QMainWindow> window;
};

QtHostWindow::QtHostWindow(bool showWindow) : parts_(std::make_unique<Parts>())
{
  std::strncpy(parts_->name, kProgramName, sizeof parts_->name - 1);
  parts_->application = std::make_unique<QApplication>(parts_->argc, parts_->argv);
  parts_->window = std::make_unique<QMainWindow>();
  parts_->window->setWindowTitle(QString::fromLatin1(kMainWindowTitle));
  parts_->window->resize(800, 600);
  if (showWindow)
    parts_->window->show();
}

QtHostWindow::~QtHostWindow()
{
  parts_->window.reset();
  pumpQtEvents(0);
  parts_->application.reset();
}
}
