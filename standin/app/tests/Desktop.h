#ifndef KORV_STANDIN_APP_TESTS_DESKTOP_H
#define KORV_STANDIN_APP_TESTS_DESKTOP_H

// Test support for korvid-standin driven as a person drives it: the program runs on
// the tests' X server, and real X input (xdotool: pointer moves, clicks, keys,
// typing) operates its windows. Where a host-drawn widget is comes from the
// program's --layout-file; whether a window is on the screen from the X server.
// With KORV_SCREENSHOT_DIR set, screenshots of what the tests open are written
// there (the documentation's screenshots).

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

// Runs a program to its end (no shell, its output dropped); its exit status.
inline int call(const std::vector<std::string>& args)
{
  const pid_t pid = fork();
  if (pid == 0)
  {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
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

// korvid-standin run in the background, its output in files.
class Program
{
public:
  // With `withMap` the plan view draws its map (for tests that look at it); the
  // leak checker is then off in the program.
  explicit Program(std::vector<std::string> args, bool withMap = false)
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
  bool clickOn(const std::string& kind, const std::string& text, const std::string& title) const
  {
    Place p;
    if (!find(kind, text, title, p))
      return false;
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
}

#endif
