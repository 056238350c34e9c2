#include "standin/host/common_view/HostWindows.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace korvStandin
{
void waitOnWakeFd(double seconds, int wakeFd)
{
  // Milliseconds, rounded up: a wait that ends a little early would turn the loop for nothing.
  const double milliseconds = std::ceil(std::min(std::max(seconds, 0.0), 3600.0) * 1000.0);
  if (milliseconds <= 0.0)
    return;
  pollfd watched{wakeFd, POLLIN, 0};
  // A signal ends the wait (EINTR) as its byte in the pipe would.
  (void)::poll(&watched, wakeFd >= 0 ? 1 : 0, static_cast<int>(milliseconds));
  drainWakeUps(wakeFd);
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
