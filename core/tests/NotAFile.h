#ifndef KORV_CORE_TESTS_NOTAFILE_H
#define KORV_CORE_TESTS_NOTAFILE_H

// What a reader is given in place of a file: a named pipe no one writes to, a device
// that never ends, a socket and a folder, made in a folder of the test's, each with the
// words by which the reader is to refuse it. A reader that opened one as a file would
// block for good (the pipe) or read for ever (the device), so each is tried in a child
// process that must answer within a second: a reader that hangs fails its case instead
// of holding the suite.
//
//   for (const korvTest::NotAFile& thing : korvTest::notFiles(folder)) {
//     const std::string said = korvTest::withinASecond([&] { return reader(thing.path); });
//     EXPECT_NE(said.find(thing.refusal), std::string::npos) << thing.kind << ": " << said;
//   }

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace korvTest {

struct NotAFile {
  std::string kind;     // for the test's messages
  std::string path;
  std::string refusal;  // the words a refusal names it by
};

// Made in `folder` (which exists): "pipe", "socket" and "folder", with /dev/zero as
// the device. A socket whose path would be too long is left out.
inline std::vector<NotAFile> notFiles(const std::string& folder) {
  std::vector<NotAFile> made;
  const std::string pipe = folder + "/pipe";
  if (::access(pipe.c_str(), F_OK) == 0 || ::mkfifo(pipe.c_str(), 0600) == 0) {
    made.push_back({"named pipe", pipe, "is a named pipe, not a file"});
  }
  made.push_back({"device", "/dev/zero", "is a device, not a file"});
  const std::string socketPath = folder + "/socket";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.size() < sizeof address.sun_path) {
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct stat info;
    const bool there = ::stat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
    if (there || (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)) {
      made.push_back({"socket", socketPath, "is a socket, not a file"});
    }
    if (fd >= 0) {
      ::close(fd);  // the socket file stays: a name with nothing listening behind it
    }
  }
  const std::string sub = folder + "/folder";
  ::mkdir(sub.c_str(), 0700);
  made.push_back({"folder", sub, "is a folder, not a file"});
  return made;
}

// Runs `tried` in a child process and gives back the text it returned, or a text
// saying it did not answer within `seconds` (the child is then killed).
inline std::string withinASecond(const std::function<std::string()>& tried, double seconds = 1.0) {
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) {
    return "(no pipe to the child)";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::alarm(10);  // never outlives the test should the parent be gone
    const std::string said = tried();
    std::size_t at = 0;
    while (at < said.size()) {
      const ssize_t put = ::write(channel[1], said.data() + at, said.size() - at);
      if (put <= 0) {
        break;
      }
      at += static_cast<std::size_t>(put);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    return "(no child process)";
  }
  std::string said;
  bool ended = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      break;
    }
    pollfd wait{channel[0], POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
      continue;
    }
    char block[4096];
    const ssize_t got = ::read(channel[0], block, sizeof block);
    if (got <= 0) {
      ended = true;
    } else {
      said.append(block, static_cast<std::size_t>(got));
    }
  }
  ::close(channel[0]);
  if (!ended) {
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!ended) {
    return "(no answer within " + std::to_string(seconds) + " s: the reader blocked or read without end)";
  }
  return said;
}

}  // namespace korvTest

#endif
