#include "utils/FUHTMLLaunch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace UTILS
{
namespace
{
const char* const kOpener = "xdg-open";
const char* const kPlayers[] = {"korvidMediaPlayerQt", "korvidMediaPlayer", "firefox"};

// The program file a name stands for, found the way FOX's FXPath::search finds it
// on the executable search path: a name that begins with '/' as it stands,
// otherwise the first directory of PATH (empty pieces skipped) that holds an entry
// of that name. "" when there is none. Without PATH the system's default list is
// searched.
std::string searchPath(const std::string& program)
{
  struct stat info;
  if (program.empty())
    return std::string();
  if (program[0] == '/')
    return stat(program.c_str(), &info) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  const std::string list = path != nullptr ? path : "/bin:/usr/bin";
  std::size_t begin = 0;
  while (begin < list.size())
  {
    std::size_t end = list.find(':', begin);
    if (end == std::string::npos)
      end = list.size();
    if (end > begin)
    {
      const std::string candidate = list.substr(begin, end - begin) + "/" + program;
      if (stat(candidate.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        return candidate;
    }
    begin = end + 1;
  }
  return std::string();
}

// In the viewer's process, before exec: its own session, no blocked signals, the
// signals a host may ignore back to their defaults, and none of the host's file
// descriptors but the error pipe (which closes on exec). Only async-signal-safe
// calls: the host may run threads.
void prepareViewerProcess(int errorPipe)
{
  setsid();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP})
    sigaction(signal, &standard, nullptr);
  if (errorPipe > 3)
    close_range(3, static_cast<unsigned int>(errorPipe) - 1, 0);
  close_range(static_cast<unsigned int>(errorPipe) + 1, ~0u, 0);
}

void writeError(int fd, int error)
{
  ssize_t written;
  do
    written = write(fd, &error, sizeof(error));
  while (written < 0 && errno == EINTR);
}

// Starts the program file with argv[0] = name and argv[1] = argument, detached:
// an intermediate process starts the viewer and exits at once, so the viewer is
// never the host's child. Returns 0 once the viewer runs, else the errno of the
// failed step.
int startDetached(const std::string& file, const std::string& name, const std::string& argument)
{
  if (file.empty())
    return ENOENT;
  // Everything the child processes need is made here: after fork they only make
  // system calls.
  std::string argv0 = name;
  std::string argv1 = argument;
  char* argv[] = {&argv0[0], &argv1[0], nullptr};
  const char* path = file.c_str();

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    return errno;
  const pid_t intermediate = fork();
  if (intermediate < 0)
  {
    const int error = errno;
    close(fds[0]);
    close(fds[1]);
    return error;
  }
  if (intermediate == 0)
  {
    close(fds[0]);
    const pid_t viewer = fork();
    if (viewer < 0)
    {
      writeError(fds[1], errno);
      _exit(1);
    }
    if (viewer == 0)
    {
      prepareViewerProcess(fds[1]);
      execve(path, argv, environ);
      writeError(fds[1], errno);
      _exit(127);
    }
    _exit(0);
  }
  close(fds[1]);
  int status = 0;
  while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR)
  {
  }
  // The pipe reports an error, or closes without one when the viewer's exec ran.
  int error = 0;
  ssize_t got;
  do
    got = read(fds[0], &error, sizeof(error));
  while (got < 0 && errno == EINTR);
  close(fds[0]);
  return got == static_cast<ssize_t>(sizeof(error)) ? error : 0;
}

std::string slashes(std::string text)
{
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}
}

std::string LaunchUrl::launchUrl(const std::string& url)
{
  const int error = startDetached(searchPath(kOpener), kOpener, url);
  if (error == 0)
    return std::string();
  return "Failed to launch '" + std::string(kOpener) + " " + url + "'; error code: " + std::to_string(error);
}

std::string LaunchUrl::launchPdfFile(const std::string& path, const std::string& anchor)
{
  std::string url = "file://" + path;
  if (!anchor.empty())
    url += "#" + anchor;
  return launchUrl(url);
}

std::string LaunchHtmlFile(const std::string& url) { return LaunchUrl::launchUrl(url); }

std::string OpenPdfFile(const std::string& path, std::string anchor) { return LaunchUrl::launchPdfFile(path, anchor); }

std::string LaunchHelpFile(const std::string& variable, const std::string& relativePath)
{
  const char* value = std::getenv(variable.c_str());
  if (value == nullptr)
    return "Environment Variable" + variable + " not set correctly.";
  const std::string url = "file://" + slashes(value) + "/" + slashes(relativePath);
  const std::string message = LaunchHtmlFile(url);
  if (message.empty())
    return std::string();
  return "Error Loading Help Documentation\nThe file: " + url + "\nThe Error Message: " + message;
}

std::string LaunchVideoFile(const std::string& fileName)
{
  for (const char* player : kPlayers)
  {
    const std::string file = searchPath(player);
    if (!file.empty() && startDetached(file, player, fileName) == 0)
      return std::string();
  }
  std::string message = "Failed to execute a video player program to view\nthe following file:\n\n    " + fileName +
                        ".\n\nThe following players were tried (either by direct\nexecution, or searching the "
                        "\"PATH\" environment variable):\n\n    ";
  for (const char* player : kPlayers)
    message += std::string("\n    ") + player;
  return message + "\n";
}
}
