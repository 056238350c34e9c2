#include "standin/host/common_view/HostWindows.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

namespace korvStandin
{
bool waitOnWakeFd(double seconds, int wakeFd, const std::vector<int>& watched)
{
  // Milliseconds, rounded up: a wait that ends a little early would turn the loop for nothing.
  const double milliseconds = std::ceil(std::min(std::max(seconds, 0.0), 3600.0) * 1000.0);
  if (milliseconds <= 0.0)
    return false;
  std::vector<pollfd> fds;
  fds.reserve(watched.size() + 1);
  for (const int fd : watched)
    fds.push_back(pollfd{fd, POLLIN, 0});
  if (wakeFd >= 0)
    fds.push_back(pollfd{wakeFd, POLLIN, 0});
  // A signal ends the wait (EINTR) as its byte in the pipe would.
  (void)::poll(fds.data(), static_cast<nfds_t>(fds.size()), static_cast<int>(milliseconds));
  drainWakeUps(wakeFd);
  for (std::size_t i = 0; i < watched.size(); ++i)
  {
    if (fds[i].revents != 0)
      return true;
  }
  return false;
}

void drainWakeUps(int wakeFd)
{
  if (wakeFd < 0)
    return;
  char bytes[64];
  for (;;)
  {
    const ssize_t n = ::read(wakeFd, bytes, sizeof bytes);
    if (n > 0)
      continue;
    if (n < 0 && errno == EINTR)
      continue;
    return;  // empty (EAGAIN: the pipe does not block), closed, or not readable
  }
}
}
