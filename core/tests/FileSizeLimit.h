#ifndef KORV_CORE_TESTS_FILESIZELIMIT_H
#define KORV_CORE_TESTS_FILESIZELIMIT_H

// A limit on the size of the files a process writes, as a full disk looks to a writer:
// a write past it fails with EFBIG. SIGXFSZ is ignored under it, as the host does, so
// that the write fails instead of ending the process.
//
// In a child process, where the limit and the signal's handling are its own:
//   const int status = korvTest::exitStatusUnderFileSizeLimit(512, [&] {
//     return save(path, error) ? 1 : 0;  // no assertions in here: only the status counts
//   });
//   EXPECT_EQ(status, 0) << korvTest::describeExit(status) << " 1: the save was reported done";
// Or in this process, for as long as a FileSizeLimit lives (the soft limit only, so that
// it can be put back).

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

namespace korvTest {

// The exit status of `work` run in a child process whose files may grow to `bytes` at
// most. A child killed by a signal answers 128 + the signal; one that could not be
// started or waited for, -1.
inline int exitStatusUnderFileSizeLimit(rlim_t bytes, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child < 0) {
    return -1;
  }
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::_Exit(work());  // nothing of the parent's (its exit handlers, its tests) runs here
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// For a failure message: what a status of exitStatusUnderFileSizeLimit means beyond
// the work's own codes.
inline std::string describeExit(int status) {
  if (status < 0) {
    return "the child could not be run;";
  }
  if (status > 128) {
    return "the child was killed by signal " + std::to_string(status - 128) + ";";
  }
  return "exit status " + std::to_string(status) + ":";
}

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ok_ = ::getrlimit(RLIMIT_FSIZE, &previous_) == 0;
    struct rlimit limited = previous_;
    limited.rlim_cur = bytes;
    ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    if (ok_) {
      ::setrlimit(RLIMIT_FSIZE, &previous_);
    }
    ::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

private:
  struct rlimit previous_ = {};
  void (*previousHandler_)(int) = nullptr;
  bool ok_ = false;
};

}  // namespace korvTest

#endif
