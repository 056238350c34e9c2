#include "standin/app/QtEventLoop.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/FileWrite.h"

// GLib first: Qt's keyword macros (signals, slots) would rewrite its declarations.
#include <glib.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QThread>
#include <QtGlobal>
#include <QTimer>
#include <QWindow>

// Last: Xlib's macros (Bool, Status, ...) clash with Qt's headers.
#include <X11/Xlib.h>

namespace korvStandin
{
namespace
{
const char* const kProgramName = "korvid-standin";
const char* const kMainWindowTitle = "Korvid (stand-in): Qt windows";
// The heartbeat's period inside a modal loop, and outside one (where it only looks
// at the docked windows and for a modal loop that started).
const int kHeartbeatMs = 20;
const int kIdleHeartbeatMs = 100;

std::function<void()>& heartbeat()
{
  static std::function<void()> beat;
  return beat;
}
// From the heartbeat timer: only inside a modal loop (an event loop that exec()
// runs; the host's own passes never start one). Also inside a modal loop that a beat
// itself started: the beat ends the loops when the run is over, and keeps itself
// from turning inside itself.
void beatIfBlocked()
{
  if (!heartbeat() || QThread::currentThread()->loopLevel() == 0)
    return;
  const std::function<void()> call = heartbeat();
  call();
}
}

namespace
{
// Qt wants XDG_RUNTIME_DIR to name a folder of this user's with mode 0700.
bool usableRuntimeDir(const char* path)
{
  struct stat st;
  return path != nullptr && *path == '/' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700;
}

// The private runtime folders of runs: "korvid-standin-runtime-XXXXXX" in the
// temporary folder, each held locked by its run while it lives (the whole-file
// writer's rule for its temporaries). One whose lock can be taken was left by a run
// that is gone (killed): the next run removes it.
const char kRuntimePrefix[] = "korvid-standin-runtime-";

bool isRuntimeName(const char* name)
{
  const std::size_t prefix = sizeof kRuntimePrefix - 1;
  if (std::strncmp(name, kRuntimePrefix, prefix) != 0 || std::strlen(name) != prefix + 6)
    return false;
  return std::all_of(name + prefix, name + prefix + 6, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

// The folder at `path`, opened and locked when it is one of this user's that no
// process holds (never through a link); -1 otherwise.
int lockedFolder(const std::string& path)
{
  struct stat named;
  if (::lstat(path.c_str(), &named) != 0 || !S_ISDIR(named.st_mode) || named.st_uid != ::geteuid())
    return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return -1;
  struct stat held;
  if (::fstat(fd, &held) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino ||
      !korvCore::lockIfFree(fd))
  {
    ::close(fd);
    return -1;
  }
  return fd;
}

void removeLeftRuntimeDirs(const std::string& temporary)
{
  DIR* dir = ::opendir(temporary.c_str());
  if (dir == nullptr)
    return;
  while (const dirent* entry = ::readdir(dir))
  {
    if (!isRuntimeName(entry->d_name))
      continue;
    const std::string path = temporary + "/" + entry->d_name;
    const int fd = lockedFolder(path);
    if (fd < 0)
      continue;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    ::close(fd);
  }
  ::closedir(dir);
}

// The private runtime folder made for this run, locked while it lives; removed when
// the program ends.
struct PrivateRuntimeDir
{
  std::string path;
  int lock = -1;
  ~PrivateRuntimeDir()
  {
    if (path.empty())
      return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    if (lock >= 0)
      ::close(lock);
  }
};

void provideRuntimeDir()
{
  static PrivateRuntimeDir made;
  if (!made.path.empty())
    return;
  const char* tmp = std::getenv("TMPDIR");
  const std::string temporary = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
  removeLeftRuntimeDirs(temporary);
  if (usableRuntimeDir(std::getenv("XDG_RUNTIME_DIR")))
    return;
  // Locked at once; one that another run's clean-up took meanwhile (it saw it unlocked)
  // is left to it, and another is made.
  for (int attempt = 0; attempt < 8 && made.path.empty(); ++attempt)
  {
    std::string pattern = temporary + "/" + kRuntimePrefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)  // mode 0700
      return;  // Qt says what it misses then
    made.lock = lockedFolder(pattern);
    if (made.lock >= 0)
      made.path = pattern;
  }
  if (!made.path.empty())
    setenv("XDG_RUNTIME_DIR", made.path.c_str(), 1);
}

QtMessageHandler g_previousHandler = nullptr;

void filterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  // Qt's offscreen platform cannot do what a window system does for a window (pass
  // size hints on, raise it, ...) and says so for every window every time.
  if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")) &&
      message.endsWith(QLatin1String("()")))
    return;
  if (g_previousHandler != nullptr)
    g_previousHandler(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
}

void setQtModalHeartbeat(std::function<void()> beat) { heartbeat() = std::move(beat); }

void endQtModalLoops()
{
  if (QCoreApplication::instance() == nullptr)
    return;
  while (QWidget* popup = QApplication::activePopupWidget())
  {
    if (!popup->close())
      break;
  }
  for (QWidget* w : QApplication::topLevelWidgets())
  {
    auto* dialog = qobject_cast<QDialog*>(w);
    if (dialog != nullptr && dialog->isVisible() && dialog->isModal())
      dialog->reject();
  }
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
  provideRuntimeDir();
  if (g_previousHandler == nullptr)
    g_previousHandler = qInstallMessageHandler(filterQtMessages);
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

bool qtWindowsOnScreen()
{
  if (QCoreApplication::instance() == nullptr || QGuiApplication::platformName() == QLatin1String("offscreen"))
    return false;
  // Asked at every turn of the loop: the window system's windows are few, where the
  // list of top-level widgets is made anew from every widget there is. A widget that
  // is shown has its window shown.
  const QWindowList windows = QGuiApplication::topLevelWindows();
  for (const QWindow* w : windows)
  {
    if (w->isVisible())
      return true;
  }
  return false;
}

namespace
{
bool isEventFd(int fd)
{
  char target[64] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  return n > 0 && std::strcmp(target, "anon_inode:[eventfd]") == 0;
}
}

const std::vector<int>& qtWakeFds()
{
  static std::vector<int> fds;
  static const QCoreApplication* askedFor = nullptr;
  QCoreApplication* application = QCoreApplication::instance();
  if (application == askedFor)
    return fds;
  askedFor = application;
  fds.clear();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (application == nullptr || dispatcher == nullptr || !dispatcher->inherits("QEventDispatcherGlib"))
    return fds;
  // One iteration's preparation, without its poll: the context's sources prepared,
  // asked for their descriptors, checked with nothing seen on them (so that Qt's next
  // iteration starts afresh).
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context))
    return fds;
  gint priority = 0;
  (void)g_main_context_prepare(context, &priority);
  constexpr gint kMostFds = 64;
  GPollFD polled[kMostFds];
  gint timeout = -1;
  const gint count = std::min(g_main_context_query(context, priority, &timeout, polled, kMostFds), kMostFds);
  for (gint i = 0; i < count; ++i)
    polled[i].revents = 0;
  (void)g_main_context_check(context, priority, polled, count);
  g_main_context_release(context);
  // Only the context's own wake-up (an eventfd), which lives as long as the context:
  // a socket Qt watches for someone may be closed later, and a wait on a closed
  // descriptor would fail.
  for (gint i = 0; i < count; ++i)
  {
    if ((polled[i].events & G_IO_IN) != 0 && polled[i].fd >= 0 && isEventFd(polled[i].fd))
      fds.push_back(polled[i].fd);
  }
  return fds;
}

void pumpQtEventsWithoutInput(int maxMilliseconds)
{
  if (QCoreApplication::instance() == nullptr)
    return;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, maxMilliseconds);
}

// Places the plug-ins' top-level windows that nobody placed, once, as they are first
// shown (before they reach the screen).
class WindowPlacer : public QObject
{
public:
  explicit WindowPlacer(QWidget* hostWindow) : hostWindow_(hostWindow) {}
  QtHostWindow::Placer placer;

protected:
  bool eventFilter(QObject* object, QEvent* event) override
  {
    if (event->type() != QEvent::Show || !placer || !object->isWidgetType())
      return false;
    auto* widget = static_cast<QWidget*>(object);
    const Qt::WindowType type = widget->windowType();
    if (!widget->isWindow() || widget == hostWindow_ || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) ||
        widget->testAttribute(Qt::WA_Moved) || widget->property(kPlaced).toBool())
      return false;
    widget->setProperty(kPlaced, true);
    QPointer<QWidget> watched(widget);
    int x = 0, y = 0;
    placer(widget->width(), widget->height(), [watched] { return !watched.isNull() && watched->isVisible(); }, x, y);
    widget->move(x, y);
    return false;
  }

private:
  static constexpr const char* kPlaced = "korvidStandinPlaced";
  QWidget* hostWindow_;
};

struct QtHostWindow::Parts
{
  // QApplication keeps references to its argument count and vector.
  int argc = 1;
  char name[32] = {};
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> application;
  std::unique_ptr<QMainWindow> window;
  std::unique_ptr<QTimer> heartbeat;
  std::unique_ptr<WindowPlacer> placer;
};

QtHostWindow::QtHostWindow(bool showWindow) : parts_(std::make_unique<Parts>())
{
  std::strncpy(parts_->name, kProgramName, sizeof parts_->name - 1);
  parts_->application = std::make_unique<QApplication>(parts_->argc, parts_->argv);
  parts_->window = std::make_unique<QMainWindow>();
  parts_->window->setWindowTitle(QString::fromLatin1(kMainWindowTitle));
  parts_->window->resize(800, 600);
  parts_->heartbeat = std::make_unique<QTimer>();
  QMainWindow* window = parts_->window.get();
  QTimer* timer = parts_->heartbeat.get();
  QObject::connect(parts_->heartbeat.get(), &QTimer::timeout, [window, showWindow, timer] {
    // The window shows (on a display) while it holds a docked window of a plug-in.
    bool docked = false;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
      docked = docked || (!dock->isFloating() && dock->isVisibleTo(window));
    if (showWindow && docked != window->isVisible())
      window->setVisible(docked);
    beatIfBlocked();
    // Fast while a modal loop runs (the host's loop turns from the beat), else at the
    // pace at which the host's loop runs Qt's timers when nothing wakes it.
    const int period = QThread::currentThread()->loopLevel() > 0 ? kHeartbeatMs : kIdleHeartbeatMs;
    if (timer->interval() != period)
      timer->setInterval(period);
  });
  parts_->heartbeat->start(kIdleHeartbeatMs);
  parts_->placer = std::make_unique<WindowPlacer>(window);
  parts_->application->installEventFilter(parts_->placer.get());
}

void QtHostWindow::setPlacer(Placer placer) { parts_->placer->placer = std::move(placer); }

QtHostWindow::~QtHostWindow()
{
  parts_->application->removeEventFilter(parts_->placer.get());
  parts_->placer.reset();
  parts_->heartbeat.reset();
  parts_->window.reset();
  pumpQtEvents(0);
  parts_->application.reset();
}
}
