#ifndef KORV_CORE_TESTS_LOOPBACKPORT_H
#define KORV_CORE_TESTS_LOOPBACKPORT_H

// A loopback port for a test's server: one that nothing holds now and that the
// system does not hand out by itself. A port the system picks for bind(0) comes
// from the range it also gives to every outgoing connection, so under parallel
// tests that open many connections such a port can be taken again before the
// server binds it; a port below that range is only ever taken by a bind that
// names it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>

namespace korvTest
{
inline bool loopbackBindable(int type, std::uint16_t port)
{
  const int fd = ::socket(AF_INET, type, 0);
  if (fd < 0)
    return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return bound;
}

// A port from 10000 up to the start of the system's own range that binds on
// 127.0.0.1 for TCP and UDP alike, with the next one free too (a server may take
// a second port after its first); 0 if none is found.
inline std::uint16_t unusedLoopbackPort()
{
  unsigned first = 32768;
  {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    unsigned low = 0;
    if (range >> low && low > 12000 && low <= 65535)
      first = low;
  }
  const unsigned low = 10000;
  const unsigned span = first - low - 1;
  std::mt19937 pick(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    static_cast<unsigned>(::getpid()) * 2654435761u);
  for (int attempt = 0; attempt < 200; ++attempt)
  {
    const auto port = static_cast<std::uint16_t>(low + pick() % span);
    if (loopbackBindable(SOCK_STREAM, port) && loopbackBindable(SOCK_DGRAM, port) &&
        loopbackBindable(SOCK_STREAM, port + 1) && loopbackBindable(SOCK_DGRAM, port + 1))
      return port;
  }
  return 0;
}
}

#endif
