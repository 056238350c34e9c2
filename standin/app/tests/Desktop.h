#ifndef KORV_STANDIN_APP_TESTS_DESKTOP_H
#define KORV_STANDIN_APP_TESTS_DESKTOP_H

// Test support for korvid-standin driven as a person drives it: the program runs on
// the tests' X server, and real X input (xdotool: pointer moves, clicks, keys,
// typing) operates its windows. Where a host-drawn widget is comes from the
// program's --layout-file; whether a window is on the screen from the X server.
// With KORV_SCREENSHOT_DIR set, screenshots of what the tests open are written
// there (the documentation's screenshots).

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros clash with other headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace desktop
{
inline std::string env(const char* name)
{
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

inline std::string slurp(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Polls `done` until it holds; false when `seconds` passed first.
inline bool waitFor(const std::function<bool()>& done, double seconds = 30.0)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done())
  {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    pause(50);
  }
  return true;
}

// Runs a program to its end (no shell, its output read and dropped); its exit status.
inline int call(const std::vector<std::string>& args)
{
  int fds[2];
  if (pipe(fds) != 0)
    return 128;
  const pid_t pid = fork();
  if (pid == 0)
  {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  // The output is read as it comes, so that the program never waits on a full pipe,
  // until the program ends (something it started may keep the pipe open after it).
  int status = 0;
  pollfd in{fds[0], POLLIN, 0};
  char drop[4096];
  while (pid > 0)
  {
    if (poll(&in, 1, 50) > 0 && read(fds[0], drop, sizeof drop) <= 0)
    {
      // The pipe's end: the program has ended or is about to.
      waitpid(pid, &status, 0);
      break;
    }
    if (waitpid(pid, &status, WNOHANG) == pid)
      break;
  }
  close(fds[0]);
  return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

inline bool haveXdotool() { return call({"xdotool", "version"}) == 0; }

// ---- the person's hands ----
inline void moveTo(int x, int y)
{
  call({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
  pause(150);
}
inline void click(int x, int y)
{
  moveTo(x, y);
  call({"xdotool", "mousedown", "1"});
  pause(60);
  call({"xdotool", "mouseup", "1"});
  pause(250);
}
inline void key(const std::string& keys)
{
  call({"xdotool", "key", keys});
  pause(120);
}
inline void type(const std::string& text)
{
  call({"xdotool", "type", "--delay", "20", text});
  pause(150);
}
// Brings the window of that title in front of the others.
inline void raise(const std::string& title)
{
  call({"xdotool", "search", "--limit", "1", "--name", "^" + title + "$", "windowraise"});
  pause(150);
}
// Gives the keyboard to the window of that title (without a window manager no one else does).
inline bool focus(const std::string& title)
{
  return call({"xdotool", "search", "--sync", "--limit", "1", "--name", "^" + title + "$", "windowfocus", "--sync"}) ==
         0;
}

// ---- what the screen shows ----
inline bool viewableIn(Display* display, Window window, const std::string& title)
{
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
    return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; ++i)
  {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable)
      continue;
    char* name = nullptr;
    found = XFetchName(display, children[i], &name) != 0 && name != nullptr && title == name;
    if (name != nullptr)
      XFree(name);
    found = found || viewableIn(display, children[i], title);
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

// A window that goes while the tree is walked (a dialog closing, a window manager's
// frame) makes a request fail: that is no fault, the walk goes on without it.
inline int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Whether a window of that title is on the screen.
inline bool shown(const std::string& title)
{
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return false;
  const auto previous = XSetErrorHandler(ignoreXErrors);
  const bool found = viewableIn(display, DefaultRootWindow(display), title);
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return found;
}

inline void screenshot(const std::string& name, const std::vector<std::string>& titles = {})
{
  const std::string dir = env("KORV_SCREENSHOT_DIR");
  if (dir.empty())
    return;
  // On top, and drawn.
  for (const std::string& title : titles)
    call({"xdotool", "search", "--limit", "1", "--name", "^" + title + "$", "windowraise"});
  pause(1500);
  std::vector<std::string> args{env("KORV_SCREENSHOT_PROGRAM"), dir + "/" + name};
  args.insert(args.end(), titles.begin(), titles.end());
  call(args);
}

// A host-drawn widget as the program's layout file places it.
struct Place
{
  int x = 0, y = 0, width = 0, height = 0;
  int centerX() const { return x + width / 2; }
  int centerY() const { return y + height / 2; }
};

// A screen of a given size for the tests in its scope: an X server of its own
// (Xvfb), DISPLAY pointing at it until it goes.
class Screen
{
public:
  Screen(int width, int height)
  {
    char dir[] = "/tmp/korv-screenXXXXXX";
    if (mkdtemp(dir) == nullptr)
      return;
    dir_ = dir;
    // The server's messages go to a file of its own folder.
    const std::string log = dir_ + "/xvfb.log";
    int fds[2];
    if (pipe(fds) != 0)
      return;
    pid_ = fork();
    if (pid_ == 0)
    {
      close(fds[0]);
      freopen(log.c_str(), "w", stderr);
      const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd in{fds[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&in, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    if (number.empty())
      return;
    previous_ = env("DISPLAY");
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ok_ = true;
  }
  ~Screen()
  {
    if (ok_)
      setenv("DISPLAY", previous_.c_str(), 1);
    if (pid_ > 0)
    {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (!dir_.empty())
      call({"rm", "-rf", dir_});
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  bool ok() const { return ok_; }

private:
  pid_t pid_ = 0;
  std::string dir_;
  std::string previous_;
  bool ok_ = false;
};

// ---- windows the layout file does not give, asked of the X server ----
namespace x
{
// Where a window is on the screen.
inline Place placeOf(Display* display, Window window)
{
  XWindowAttributes a;
  Place p;
  if (XGetWindowAttributes(display, window, &a) == 0)
    return p;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &p.x, &p.y, &child);
  p.width = a.width;
  p.height = a.height;
  return p;
}

// The viewable window of that title below `window`, or 0.
inline Window named(Display* display, Window window, const std::string& title)
{
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
    return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i)
  {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable)
      continue;
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr && title == name)
      found = children[i];
    if (name != nullptr)
      XFree(name);
    if (found == 0)
      found = named(display, children[i], title);
  }
  if (children != nullptr)
    XFree(children);
  return found;
}
}

// Every viewable window of that title (a dialog and the question it asks may share
// one), in the order of the window tree.
inline std::vector<unsigned long> windowsNamed(const std::string& title)
{
  std::vector<unsigned long> found;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return found;
  const auto previous = XSetErrorHandler(ignoreXErrors);
  std::function<void(Window)> walk = [&](Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
      return;
    for (unsigned int i = 0; i < count; ++i)
    {
      XWindowAttributes a;
      if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable)
        continue;
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) != 0 && name != nullptr && title == name)
        found.push_back(children[i]);
      if (name != nullptr)
        XFree(name);
      walk(children[i]);
    }
    if (children != nullptr)
      XFree(children);
  };
  walk(DefaultRootWindow(display));
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return found;
}

// Gives the keyboard to that window.
inline bool focusWindow(unsigned long window)
{
  return call({"xdotool", "windowfocus", "--sync", std::to_string(window)}) == 0;
}

// Where the viewable window of that title is on the screen; false when there is none.
inline bool windowPlace(const std::string& title, Place& place)
{
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return false;
  const Window window = x::named(display, DefaultRootWindow(display), title);
  if (window != 0)
    place = x::placeOf(display, window);
  XCloseDisplay(display);
  return window != 0;
}

// A drop-down list or menu the program shows below `widget` (or above it, where
// there is no room below): a window of its own, which the layout file does not give.
// At least `leastHeight` high (by default three widgets: a long list, no tool tip).
inline bool popupBy(const Place& widget, Place& popup, double seconds = 10.0, int leastHeight = -1)
{
  const int least = leastHeight >= 0 ? leastHeight : 3 * widget.height;
  return waitFor(
      [&] {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
          return false;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        bool found = false;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
        {
          for (unsigned int i = 0; i < count && !found; ++i)
          {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable ||
                !a.override_redirect)
              continue;
            const Place p = x::placeOf(display, children[i]);
            // Near: the widget may have moved a little since the layout file was written.
            constexpr int kNear = 40;
            const bool below = p.y >= widget.y && p.y <= widget.y + widget.height + kNear;
            const bool above = p.y + p.height <= widget.y + widget.height && p.y + p.height >= widget.y - kNear;
            const bool across = p.x < widget.x + widget.width && widget.x < p.x + p.width;
            if ((below || above) && across && p.height >= least)
            {
              popup = p;
              found = true;
            }
          }
        }
        if (children != nullptr)
          XFree(children);
        XCloseDisplay(display);
        return found;
      },
      seconds);
}

// Chooses the last entry of the menu open at `menu` (File > Quit): the pointer moved
// onto it, the button pressed, then released. Answers when it was released, the moment
// the entry was given.
inline std::chrono::steady_clock::time_point chooseLastEntry(const Place& menu)
{
  moveTo(menu.centerX() - 5, menu.y + menu.height - 13);
  moveTo(menu.centerX(), menu.y + menu.height - 13);
  call({"xdotool", "mousedown", "1"});
  pause(60);
  const auto given = std::chrono::steady_clock::now();
  call({"xdotool", "mouseup", "1"});
  return given;
}

// Where the first list box (a field and the narrow button of its drop-down, FOX's
// FXListBox) inside the window of that title is; for the plug-ins' own FOX windows,
// which the layout file does not give.
inline bool listBoxIn(const std::string& title, Place& place)
{
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return false;
  std::function<bool(Window)> search = [&](Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
      return false;
    bool found = false;
    if (count == 2)
    {
      // XQueryTree lists children bottom first: the field, then the button.
      const Place field = x::placeOf(display, children[0]);
      const Place button = x::placeOf(display, children[1]);
      found = button.width > 0 && button.width <= 24 && field.width > 2 * button.width &&
              button.x >= field.x + field.width - 2 && std::abs(button.y - field.y) <= 3;
      if (found)
        place = x::placeOf(display, window);
    }
    for (unsigned int i = 0; i < count && !found; ++i)
      found = search(children[i]);
    if (children != nullptr)
      XFree(children);
    return found;
  };
  const Window top = x::named(display, DefaultRootWindow(display), title);
  const bool found = top != 0 && search(top);
  XCloseDisplay(display);
  return found;
}

// The window manager's close of the window of that title (what its close button
// sends).
inline bool closeWindow(const std::string& title)
{
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return false;
  const Window window = x::named(display, DefaultRootWindow(display), title);
  if (window != 0)
  {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
  }
  XCloseDisplay(display);
  return window != 0;
}

// Resizes the window of that title as a person does by its frame.
inline void resize(const std::string& title, int width, int height)
{
  call({"xdotool", "search", "--limit", "1", "--name", "^" + title + "$", "windowsize", std::to_string(width),
        std::to_string(height)});
  pause(300);
}

// One line of the program's layout file.
struct Line
{
  std::string kind, text, title, state;
  Place place;
};

// korvid-standin run in the background, its output in files.
class Program
{
public:
  // With `withMap` the plan view draws its map (for tests that look at it); the
  // leak checker is then off in the program. With a `home`, HOME and KORVID_HOME are
  // that folder in the program: no place a window remembered from an earlier run.
  explicit Program(std::vector<std::string> args, bool withMap = false, const std::string& home = std::string())
  {
    char dir[] = "/tmp/korv-desktopXXXXXX";
    dir_ = mkdtemp(dir) != nullptr ? dir : "/tmp";
    layout_ = dir_ + "/layout.txt";
    const std::string out = dir_ + "/out.txt";
    const std::string err = dir_ + "/err.txt";
    args.insert(args.begin(), {env("KORV_STANDIN_PROGRAM"), "--layout-file", layout_});
    // The map draws with OpenGL, whose software driver keeps blocks that the leak
    // checker cannot name; only the screenshots show it.
    if (!withMap && env("KORV_SCREENSHOT_DIR").empty())
      args.insert(args.begin() + 1, "--no-map");
    pid_ = fork();
    if (pid_ == 0)
    {
      freopen(out.c_str(), "w", stdout);
      freopen(err.c_str(), "w", stderr);
      // The program's Qt windows go to the test's X display, not to the offscreen
      // platform the other tests run on.
      unsetenv("QT_QPA_PLATFORM");
      if (!home.empty())
      {
        setenv("HOME", home.c_str(), 1);
        setenv("KORVID_HOME", home.c_str(), 1);
      }
      if (withMap)
      {
        const std::string asan = env("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", ((asan.empty() ? "" : asan + ":") + "detect_leaks=0").c_str(), 1);
      }
      std::vector<char*> argv;
      for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Program()
  {
    stop();
    call({"rm", "-rf", dir_});
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  const std::string& dir() const { return dir_; }
  std::string out() const { return slurp(dir_ + "/out.txt"); }
  std::string err() const { return slurp(dir_ + "/err.txt"); }
  bool said(const std::string& text) const { return out().find(text) != std::string::npos; }

  // Ends the run as SIGTERM does; its exit status.
  int stop()
  {
    if (pid_ <= 0)
      return status_;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }
  bool running() const
  {
    int status = 0;
    return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
  }

  // Waits until the run ends by itself: its exit status, or -1 when it has not
  // after `seconds`.
  int waitForEnd(double seconds)
  {
    if (pid_ <= 0)
      return status_;
    int status = 0;
    const bool ended = waitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, seconds);
    if (!ended)
      return -1;
    pid_ = 0;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }

  // Every line of the layout file as it is now.
  std::vector<Line> lines() const
  {
    std::vector<Line> out;
    std::istringstream text(slurp(layout_));
    std::string line;
    while (std::getline(text, line))
    {
      std::vector<std::string> f;
      std::istringstream fields(line);
      std::string field;
      while (std::getline(fields, field, '\t'))
        f.push_back(field);
      if (f.size() < 8)
        continue;
      out.push_back(Line{f[0], f[1], f[6], f[7],
                         Place{std::atoi(f[2].c_str()), std::atoi(f[3].c_str()), std::atoi(f[4].c_str()),
                               std::atoi(f[5].c_str())}});
    }
    return out;
  }

  // The widget of that kind and text in the window of that title, once shown.
  bool find(const std::string& kind, const std::string& text, const std::string& title, Place& place,
            double seconds = 30.0) const
  {
    std::string state;
    return find(kind, text, title, place, state, seconds);
  }
  // Also its state: "enabled" or "disabled", then ",checked" when checked.
  bool find(const std::string& kind, const std::string& text, const std::string& title, Place& place,
            std::string& state, double seconds = 30.0) const
  {
    return waitFor(
        [&] {
          std::istringstream lines(slurp(layout_));
          std::string line;
          while (std::getline(lines, line))
          {
            std::vector<std::string> f;
            std::istringstream fields(line);
            std::string field;
            while (std::getline(fields, field, '\t'))
              f.push_back(field);
            if (f.size() >= 8 && f[0] == kind && f[1] == text && f[6] == title)
            {
              state = f[7];
              place = Place{std::atoi(f[2].c_str()), std::atoi(f[3].c_str()), std::atoi(f[4].c_str()),
                            std::atoi(f[5].c_str())};
              return place.width > 0 && place.height > 0;
            }
          }
          return false;
        },
        seconds);
  }
  // Brings the window of that title to the front, then clicks the widget.
  bool clickOn(const std::string& kind, const std::string& text, const std::string& title) const
  {
    Place p;
    if (!find(kind, text, title, p))
      return false;
    raise(title);
    click(p.centerX(), p.centerY());
    return true;
  }

  // Opens entry `index` (1 first) of a menu of the main window's menu bar, by its
  // keys as a person can: Alt and the menu's underlined letter, then Down and Return.
  void menu(const std::string& altKey, int index) const
  {
    focus("Korvid \\(stand-in\\)");
    key("alt+" + altKey);
    for (int i = 0; i < index; ++i)
      key("Down");
    key("Return");
  }

private:
  std::string dir_;
  std::string layout_;
  pid_t pid_ = 0;
  int status_ = -1;
};

// A desktop test: skipped without an X display, the program or xdotool; a folder of its
// own for the files it writes, removed after it.
class DesktopTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (env("DISPLAY").empty() || env("KORV_STANDIN_PROGRAM").empty())
      GTEST_SKIP() << "needs an X display and the program";
    if (!haveXdotool())
      GTEST_SKIP() << "needs xdotool";
    char dir[] = "/tmp/korv-desktopXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override
  {
    if (!dir_.empty())
      call({"rm", "-rf", dir_});
  }
  // Writes `text` into the file `name` of the test's folder; its path.
  std::string file(const std::string& name, const std::string& text)
  {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::string dir_;
};
}

#endif
