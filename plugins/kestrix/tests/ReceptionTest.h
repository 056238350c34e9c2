#ifndef KORV_KESTRIX_TESTS_RECEPTIONTEST_H
#define KORV_KESTRIX_TESTS_RECEPTIONTEST_H

// Test support for the sockets and the receive loop: ports the system reports free,
// a plain sender, the machine's own interface address, and whether multicast works
// here (a probe that joins a group and receives its own datagram sent with TTL 0).

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/tests/LoopbackPort.h"

namespace receptionTest
{
// A UDP port nothing is bound to on 127.0.0.1 right now, outside the range the
// system hands to senders.
inline std::uint16_t freePort() { return korvTest::unusedLoopbackPort(); }

// Sends datagrams from an unbound socket (broadcast allowed).
class Sender
{
public:
  Sender() : fd_(::socket(AF_INET, SOCK_DGRAM, 0))
  {
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  }
  ~Sender() { ::close(fd_); }
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;

  bool send(const void* data, std::size_t size, std::uint16_t port, const char* address = "127.0.0.1") const
  {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = ::inet_addr(address);
    return ::sendto(fd_, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == static_cast<ssize_t>(size);
  }
  template <class Bytes>
  bool send(const Bytes& bytes, std::uint16_t port, const char* address = "127.0.0.1") const
  {
    return send(bytes.data(), bytes.size(), port, address);
  }
  int fd() const { return fd_; }

private:
  int fd_;
};

// The first IPv4 address of an interface that is up and not the loop-back; empty
// when there is none.
inline std::string ownAddress()
{
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0)
    return "";
  std::string found;
  for (ifaddrs* i = list; i != nullptr && found.empty(); i = i->ifa_next)
  {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK) ||
        !(i->ifa_flags & IFF_UP))
      continue;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
    found = text;
  }
  ::freeifaddrs(list);
  return found;
}

// Empty when a socket here can join `group` and receive its own datagram sent with
// TTL 0 (multicast works); otherwise why not.
inline std::string multicastProbe(const char* group)
{
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0)
    return "no socket";
  std::string why;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = ::inet_addr(group);
  socklen_t length = sizeof a;
  ip_mreq join{};
  join.imr_multiaddr.s_addr = ::inet_addr(group);
  const unsigned char ttl = 0, loop = 1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    why = std::string("cannot bind to the group: ") + std::strerror(errno);
  else if (::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof join) != 0)
    why = std::string("cannot join a multicast group: ") + std::strerror(errno);
  else if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, 1) != 0 ||
           ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, 1) != 0 ||
           ::sendto(fd, "probe", 5, 0, reinterpret_cast<sockaddr*>(&a), sizeof a) != 5)
    why = std::string("cannot send to a multicast group: ") + std::strerror(errno);
  else
  {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 1000) != 1)
      why = "a datagram sent to the group with TTL 0 did not come back";
  }
  ::close(fd);
  return why;
}

// Whether /proc/net/igmp lists `group` (dotted) as joined on some interface.
inline bool igmpLists(const char* group)
{
  std::FILE* f = std::fopen("/proc/net/igmp", "r");
  if (f == nullptr)
    return false;
  // The file shows each group as 8 hexadecimal digits of its bytes in memory order.
  in_addr address{};
  ::inet_pton(AF_INET, group, &address);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", address.s_addr);
  char line[256];
  bool found = false;
  while (std::fgets(line, sizeof line, f) != nullptr)
    found = found || std::strstr(line, hex) != nullptr;
  std::fclose(f);
  return found;
}
}

#endif
