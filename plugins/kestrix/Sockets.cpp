/*
 * Wraps IPv4 sockets, UDP ones above all, behind objects that own one descriptor and remember its
 * local and remote address. A concrete constructor first stores the addresses through its base
 * classes, then opens the descriptor with its own create(), binds it, and finally attaches or
 * connects it when a remote is given. A step that fails there leaves descriptor_ at -1 instead of
 * throwing, so validity has to be tested after construction. Later calls report failure as false
 * or -1 with the cause in errno, while unusable address arguments throw. Once open, read() and
 * write() choose their system call by attached_.
 */
#include "plugins/kestrix/Sockets.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace DISPlugin
{
namespace
{
bool hasText(const char* text) { return text != nullptr && text[0] != '\0'; }
}

// --- SockAddrInet --------------------------------------------------------------

SockAddrInet::SockAddrInet() { address_.sin_family = AF_INET; }

// Delegates first so that the family is already set; a null or empty address means the wildcard.
SockAddrInet::SockAddrInet(std::uint16_t port, const char* address) : SockAddrInet()
{
  setPort(port);
  setAddress(address);
}

void SockAddrInet::setPort(std::uint16_t port)
{
  // The port is kept twice: port_ in host order, sin_port in network order. Port 3000 (0x0BB8) is
  // stored in sin_port as the bytes 0B B8. Both must change together.
  port_ = port;
  address_.sin_port = htons(port);
}

void SockAddrInet::setAddress(const char* address)
{
  if (!hasText(address))
  {
    text_[0] = '\0';
    address_.sin_addr.s_addr = 0;
    return;
  }
  // strncpy does not terminate a text that fills the space, hence the explicit terminator.
  // inet_addr reads numeric addresses only; host names are not resolved.
  std::strncpy(text_, address, sizeof text_ - 1);
  text_[sizeof text_ - 1] = '\0';
  address_.sin_addr.s_addr = ::inet_addr(text_);
}

char* SockAddrInet::getAddress(char* buffer, int length) const
{
  if (buffer == nullptr)
  {
    errno = EFAULT;
    throw SockValueException("address pointer is NULL");
  }
  // With no room even for the terminator the buffer is left untouched.
  if (length < 1)
    return buffer;
  std::strncpy(buffer, text_, static_cast<std::size_t>(length - 1));
  buffer[length - 1] = '\0';
  return buffer;
}

// Takes over an address filled in by the kernel or a caller. Everything is checked before the
// first write, so a throw leaves this object as it was; errno is set as well, for callers that
// look there.
void SockAddrInet::copy(const sockaddr* address, socklen_t length)
{
  if (address == nullptr)
  {
    errno = EFAULT;
    throw SockValueException("socket address pointer is NULL");
  }
  if (length != sizeof(sockaddr_in))
  {
    errno = EFAULT;
    throw SockValueException("socket address structure is wrong size");
  }
  if (address->sa_family != AF_INET)
  {
    errno = EINVAL;
    throw SockValueException("address families do not match");
  }
  std::memcpy(&address_, address, sizeof address_);
  port_ = ntohs(address_.sin_port);
  text_[0] = '\0';
  if (address_.sin_addr.s_addr != 0 && ::inet_ntop(AF_INET, &address_.sin_addr, text_, sizeof text_) == nullptr)
    text_[0] = '\0';
}

void SockAddrInet::copy(const SockAddrInet* other)
{
  if (other == nullptr)
  {
    errno = EFAULT;
    throw SockValueException("socket address pointer is NULL");
  }
  if (other->getFamily() != AF_INET)
  {
    errno = EINVAL;
    throw SockValueException("address families do not match");
  }
  port_ = other->port_;
  std::memcpy(text_, other->text_, sizeof text_);
  address_ = other->address_;
}

// The caller owns the result; SockInet and SockUDP delete theirs in their destructors.
SockAddrInet* SockAddrFactory::create(int family)
{
  if (family != AF_INET)
  {
    errno = EAFNOSUPPORT;
    throw SockSupportException("unsupported address family");
  }
  return new SockAddrInet;
}

// --- SockIO ----------------------------------------------------------------------

int SockIO::writeAll(const void* data, int length, int flags) const
{
  if (!isValid())
    return 0;
  const char* bytes = static_cast<const char*>(data);
  int offset = 0;
  for (;;)
  {
    // A write that returns 0 need not set errno. Without this reset a stale EINTR would pass the
    // test below and the loop would try again for no reason.
    errno = 0;
    const int n = write(bytes + offset, length - offset, flags);
    if (n != 0 && n != -1)
    {
      // A short write moves on by what was taken: with length 10 and a first write of 4, the next
      // one offers 6 bytes from offset 4.
      offset += n;
      if (offset >= length)
        return length;
      continue;
    }
    // Returns 0 or -1 as write() gave it, even when earlier rounds already sent some bytes; only
    // an interruption is retried.
    if (errno != EINTR)
      return n;
    if (offset >= length)
      return length;  // interrupted with nothing left to write
  }
}

// --- SockInet --------------------------------------------------------------------

SockInet::SockInet() : local_(SockAddrFactory::create(AF_INET)) {}

SockInet::SockInet(std::uint16_t port, const char* address) : SockInet()
{
  local_->setPort(port);
  local_->setAddress(address);
}

// Because the delegated constructor has finished, a throw from copy() still runs the destructor,
// which frees local_.
SockInet::SockInet(const SockAddrInet* local) : SockInet() { local_->copy(local); }

// Takes ownership of an open descriptor, which the destructor will close; -1 gives an object
// without a socket.
SockInet::SockInet(int descriptor) : SockInet()
{
  if (descriptor == -1)
    return;
  descriptor_ = descriptor;
  refreshLocal();
  // The mode of a foreign descriptor is unknown. setBlockingIO() does nothing when the flag
  // already matches, so the flag is first set to the opposite to force the ioctl.
  blocking_ = false;
  setBlockingIO(true);
}

SockInet::~SockInet()
{
  if (isValid())
    ::close(descriptor_);
  delete local_;
}

bool SockInet::setBlockingIO(bool blocking)
{
  if (blocking == blocking_)
    return true;
  if (isValid())
  {
    int nonBlocking = blocking ? 0 : 1;
    if (::ioctl(descriptor_, FIONBIO, &nonBlocking) == -1)
      return false;
  }
  // Recorded only after the ioctl succeeded, so a failed change can be tried again.
  blocking_ = blocking;
  return true;
}

bool SockInet::close()
{
  if (::close(descriptor_) == -1)
    return false;
  descriptor_ = -1;
  // A newly opened socket blocks, so the flag goes back to that state along with the descriptor.
  blocking_ = true;
  return true;
}

bool SockInet::ready(short events, short answers, std::uint32_t seconds, std::uint32_t microseconds) const
{
  if (!isValid())
    return false;
  pollfd p{descriptor_, events, 0};
  timespec timeout{};
  // Whole seconds in the microseconds are carried over, since ppoll rejects a nanosecond part of a
  // second or more: 1 s and 2500000 us become 3 s and 500000000 ns.
  timeout.tv_sec = static_cast<time_t>(seconds + microseconds / 1000000u);
  timeout.tv_nsec = static_cast<long>(microseconds % 1000000u) * 1000L;
  // A failed wait (a signal, among others) answers false: the caller looks again.
  const int n = ::ppoll(&p, 1, &timeout, nullptr);
  // The kernel reports errors and hang-ups even when they were not asked for; the mask decides
  // whether they count. For errorCheck() a lone POLLERR therefore answers false.
  return n > 0 && (p.revents & answers) != 0;
}

// As select's read, write and exceptional sets: an error or hang-up makes a socket
// readable and writable.
bool SockInet::readReady(std::uint32_t seconds, std::uint32_t microseconds) const
{
  return ready(POLLIN, POLLIN | POLLERR | POLLHUP, seconds, microseconds);
}

bool SockInet::writeReady(std::uint32_t seconds, std::uint32_t microseconds) const
{
  return ready(POLLOUT, POLLOUT | POLLERR | POLLHUP, seconds, microseconds);
}

bool SockInet::errorCheck(std::uint32_t seconds, std::uint32_t microseconds) const
{
  return ready(POLLPRI, POLLPRI, seconds, microseconds);
}

int SockInet::read(void* buffer, int size, int flags) const
{
  return static_cast<int>(::recv(descriptor_, buffer, static_cast<std::size_t>(size), flags));
}

int SockInet::write(const void* data, int length, int flags) const
{
  return static_cast<int>(::send(descriptor_, data, static_cast<std::size_t>(length), flags));
}

bool SockInet::shutdown(int how) { return ::shutdown(descriptor_, how) != -1; }

bool SockInet::bind(const SockAddrInet* local)
{
  // Copied before the system call, so local_ keeps the requested address even when the bind fails.
  local_->copy(local);
  if (::bind(descriptor_, local_->getSockAddr(), local_->getSockAddrLen()) == -1)
    return false;
  refreshLocal();
  return true;
}

bool SockInet::bind(std::uint16_t port, const char* address)
{
  // The temporary may die on return because the other overload copies it into local_.
  SockAddrInet local(port, address);
  return bind(&local);
}

// Reads back what the kernel really assigned, such as the port it chose when port 0 was requested.
// If getsockname fails, local_ stays as it was; a socket of another family makes copy() throw.
void SockInet::refreshLocal()
{
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
    local_->copy(reinterpret_cast<const sockaddr*>(&bound), length);
}

bool SockInet::getSockOpt(int level, int option, void* value, socklen_t* length) const
{
  return ::getsockopt(descriptor_, level, option, value, length) != -1;
}

bool SockInet::setSockOpt(int level, int option, const void* value, socklen_t length)
{
  return ::setsockopt(descriptor_, level, option, value, length) != -1;
}

int SockInet::increaseRcvBufferSize(int bytes)
{
  int current = 0;
  socklen_t length = sizeof current;
  if (!getSockOpt(SOL_SOCKET, SO_RCVBUF, &current, &length))
    return -1;
  // Never shrinks the buffer: a smaller request changes nothing and returns the negative
  // difference. With 200000 bytes in place, asking for 65536 returns -134464.
  if (bytes < current)
    return bytes - current;
  if (!setSockOpt(SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes))
    return -1;
  // Read back because the kernel may settle on another size; Linux doubles the request and caps it
  // at a system limit.
  int now = 0;
  length = sizeof now;
  return getSockOpt(SOL_SOCKET, SO_RCVBUF, &now, &length) ? now : bytes;
}

// errno belongs to the calling thread and later calls may overwrite it, so ask right after the
// failure.
int SockInet::getLastError() const { return errno; }

void SockInet::setLastError(int error) { errno = error; }

// --- SockUDP ---------------------------------------------------------------------

SockUDP::SockUDP() : remote_(SockAddrFactory::create(AF_INET)) {}

SockUDP::SockUDP(std::uint16_t port, const char* address)
    : SockInet(port, address), remote_(SockAddrFactory::create(AF_INET))
{
}

SockUDP::SockUDP(const SockAddrInet* local) : SockInet(local), remote_(SockAddrFactory::create(AF_INET)) {}

// Only records both addresses and the mode. No descriptor exists yet; the concrete class opens it
// and carries out the attach or connect.
SockUDP::SockUDP(std::uint16_t remotePort, const char* remoteAddress, std::uint16_t localPort,
                 const char* localAddress, bool attach)
    : SockInet(localPort, localAddress), attached_(attach), connected_(!attach),
      remote_(SockAddrFactory::create(AF_INET))
{
  remote_->setPort(remotePort);
  remote_->setAddress(remoteAddress);
}

SockUDP::SockUDP(const SockAddrInet* remote, const SockAddrInet* local, bool attach)
    : SockInet(local), attached_(attach), connected_(!attach), remote_(SockAddrFactory::create(AF_INET))
{
  remote_->copy(remote);
}

SockUDP::SockUDP(int descriptor) : SockInet(descriptor), remote_(SockAddrFactory::create(AF_INET))
{
  if (descriptor == -1)
    return;
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  // getpeername succeeds only on a connected socket, so a descriptor without a peer keeps an empty
  // remote_ and stays marked unconnected.
  if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) == 0)
  {
    remote_->copy(reinterpret_cast<const sockaddr*>(&peer), length);
    connected_ = true;
  }
}

SockUDP::~SockUDP()
{
  // A successful close leaves descriptor_ at -1, which keeps the base destructor from closing the
  // same number again.
  if (isValid())
    SockUDP::close();
  delete remote_;
}

bool SockUDP::close()
{
  // The remote and both mode flags are cleared first, whatever the outcome of the close.
  remote_->setPort(0);
  remote_->setAddress(nullptr);
  attached_ = false;
  connected_ = false;
  return SockInet::close();
}

int SockUDP::read(void* buffer, int size, int flags) const
{
  return attached_ ? readFrom(buffer, size, flags, nullptr, nullptr) : SockInet::read(buffer, size, flags);
}

// An attached socket has no peer in the kernel, so each write names remote_ as its destination.
// Otherwise send() relies on the peer set by connect().
int SockUDP::write(const void* data, int length, int flags) const
{
  return attached_ ? writeTo(data, length, flags, remote_->getSockAddr(), remote_->getSockAddrLen())
                   : SockInet::write(data, length, flags);
}

// Returns the size of one datagram. 0 is an empty datagram, not an end of stream, and bytes beyond
// `size` are normally discarded.
int SockUDP::readFrom(void* buffer, int size, int flags, sockaddr* from, socklen_t* fromLength) const
{
  return static_cast<int>(::recvfrom(descriptor_, buffer, static_cast<std::size_t>(size), flags, from, fromLength));
}

int SockUDP::readMany(mmsghdr* messages, unsigned int count, int flags) const
{
  if (!isValid())
  {
    errno = EBADF;
    return -1;
  }
  // Returns the number of datagrams received, not bytes. There is no timeout: on a blocking socket
  // it waits for all `count` messages unless the flags say otherwise, for instance MSG_WAITFORONE.
  return ::recvmmsg(descriptor_, messages, count, flags, nullptr);
}

int SockUDP::writeTo(const void* data, int length, int flags, const sockaddr* to, socklen_t toLength) const
{
  return static_cast<int>(::sendto(descriptor_, data, static_cast<std::size_t>(length), flags, to, toLength));
}

bool SockUDP::connect(std::uint16_t port, const char* address)
{
  remote_->setPort(port);
  remote_->setAddress(address);
  if (::connect(descriptor_, remote_->getSockAddr(), remote_->getSockAddrLen()) == -1)
    return false;
  connected_ = true;
  // Connecting makes the kernel pick a concrete local address for a wildcard-bound socket, so
  // local_ has to be read again. From then on only datagrams from this peer are delivered.
  refreshLocal();
  return true;
}

// Sets a default destination without any system call: unlike connect(), it cannot fail and does
// not restrict who may send to this socket.
bool SockUDP::attach(std::uint16_t port, const char* address)
{
  remote_->setPort(port);
  remote_->setAddress(address);
  attached_ = true;
  return true;
}

bool SockUDP::disconnect()
{
  // Connecting to AF_UNSPEC is how a datagram socket drops its peer; an EAFNOSUPPORT answer is
  // taken as success too.
  sockaddr_in none{};
  none.sin_family = AF_UNSPEC;
  if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&none), sizeof none) == -1 && errno != EAFNOSUPPORT)
    return false;
  remote_->setPort(0);
  remote_->setAddress(nullptr);
  connected_ = false;
  return true;
}

bool SockUDP::detatch()
{
  remote_->setPort(0);
  remote_->setAddress(nullptr);
  attached_ = false;
  return true;
}

// Binding step of the constructors, which cannot return a result: on failure the descriptor is
// closed and set to -1.
void SockUDP::bindLocal()
{
  if (::bind(descriptor_, local_->getSockAddr(), local_->getSockAddrLen()) == -1)
  {
    ::close(descriptor_);
    descriptor_ = -1;
    return;
  }
  refreshLocal();
}

void SockUDP::attachOrConnect(bool attach)
{
  if (attach)
  {
    attached_ = true;
    return;
  }
  // After a failed bindLocal() the descriptor is already -1; connect then fails as well, and the
  // test below avoids closing it twice.
  if (::connect(descriptor_, remote_->getSockAddr(), remote_->getSockAddrLen()) == -1)
  {
    if (descriptor_ != -1)
      ::close(descriptor_);
    descriptor_ = -1;
    return;
  }
  refreshLocal();
  connected_ = true;
}

// --- Concrete sockets --------------------------------------------------------------

namespace
{
// The result is ignored on purpose of the flow: a refused option does not stop the socket from
// being opened.
void enable(int descriptor, int option)
{
  const int on = 1;
  ::setsockopt(descriptor, SOL_SOCKET, option, &on, sizeof on);
}
}

SockUnicast::SockUnicast(int descriptor) : SockUDP(descriptor) {}
SockUnicast::SockUnicast() { create(); }
SockUnicast::SockUnicast(std::uint16_t port, const char* address) : SockUDP(port, address)
{
  if (create())
    bindLocal();
}
SockUnicast::SockUnicast(std::uint16_t remotePort, const char* remoteAddress, std::uint16_t localPort,
                         const char* localAddress, bool attach)
    : SockUDP(remotePort, remoteAddress, localPort, localAddress, attach)
{
  if (!create())
    return;
  bindLocal();
  attachOrConnect(attach);
}
SockUnicast::SockUnicast(const SockAddrInet* local) : SockUDP(local)
{
  if (create())
    bindLocal();
}
SockUnicast::SockUnicast(const SockAddrInet* remote, const SockAddrInet* local, bool attach)
    : SockUDP(remote, local, attach)
{
  if (!create())
    return;
  bindLocal();
  attachOrConnect(attach);
}

bool SockUnicast::create()
{
  descriptor_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (descriptor_ != -1)
  {
    // Both options let several sockets share a port and must be set before the bind, which is why
    // create() sets them.
    enable(descriptor_, SO_REUSEPORT);
    enable(descriptor_, SO_REUSEADDR);
  }
  return descriptor_ != -1;
}

SockBroadcast::SockBroadcast(int descriptor) : SockUDP(descriptor) {}
SockBroadcast::SockBroadcast() { create(); }
SockBroadcast::SockBroadcast(std::uint16_t port, const char* address) : SockUDP(port, address)
{
  if (create())
    bindLocal();
}
SockBroadcast::SockBroadcast(std::uint16_t remotePort, const char* remoteAddress, std::uint16_t localPort,
                             const char* localAddress, bool attach)
    : SockUDP(remotePort, remoteAddress, localPort, localAddress, attach)
{
  if (!create())
    return;
  bindLocal();
  attachOrConnect(attach);
}
SockBroadcast::SockBroadcast(const SockAddrInet* local) : SockUDP(local)
{
  if (create())
    bindLocal();
}
SockBroadcast::SockBroadcast(const SockAddrInet* remote, const SockAddrInet* local, bool attach)
    : SockUDP(remote, local, attach)
{
  if (!create())
    return;
  bindLocal();
  attachOrConnect(attach);
}

bool SockBroadcast::create()
{
  descriptor_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (descriptor_ == -1)
    return false;
  // Without this option the kernel refuses sends to a broadcast address with EACCES.
  enable(descriptor_, SO_BROADCAST);
  enable(descriptor_, SO_REUSEPORT);
  enable(descriptor_, SO_REUSEADDR);
  return true;
}

SockMulticast::SockMulticast() { create(); }

SockMulticast::SockMulticast(std::uint16_t port, std::int8_t ttl) : SockUDP(port, nullptr), ttl_(ttl)
{
  if (create())
    bindLocal();
}

SockMulticast::SockMulticast(std::uint16_t port, const char* group, const char* interface, std::int8_t ttl,
                             bool attach)
    : SockUDP(port, group, port, nullptr, attach), ttl_(ttl)
{
  if (!create())
    return;
  // The base constructor left the local address empty. Binding to the group itself, rather than
  // the wildcard, keeps out datagrams sent to the same port at other addresses on Linux.
  local_->setAddress(group);
  bool ok = ::bind(descriptor_, local_->getSockAddr(), local_->getSockAddrLen()) != -1;
  if (ok)
  {
    refreshLocal();
    // Membership governs reception and setMcastIface() governs sending, so a named interface is
    // applied to both. Without one the kernel chooses, and a failure of either step gives up the
    // socket.
    ok = joinGroup(group, interface) && (!hasText(interface) || setMcastIface(interface));
  }
  if (!ok)
  {
    ::close(descriptor_);
    descriptor_ = -1;
  }
}

bool SockMulticast::create()
{
  descriptor_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (descriptor_ == -1)
    return false;
  enable(descriptor_, SO_REUSEPORT);
  enable(descriptor_, SO_REUSEADDR);
  // The option takes an unsigned byte, so a ttl_ of -1 is passed as 255. ttl_ is set by the
  // constructor before create() runs.
  const unsigned char ttl = static_cast<unsigned char>(ttl_);
  ::setsockopt(descriptor_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
  return true;
}

bool SockMulticast::setTTL(std::int8_t ttl)
{
  const unsigned char value = static_cast<unsigned char>(ttl);
  if (!setSockOpt(IPPROTO_IP, IP_MULTICAST_TTL, &value, sizeof value))
    return false;
  ttl_ = ttl;
  return true;
}

char* SockMulticast::getMcastIface(char* buffer, int length) const
{
  in_addr address{};
  socklen_t size = sizeof address;
  // An unusable buffer answers null here, whereas getAddress() throws for a null one.
  if (buffer == nullptr || length < 1 || !getSockOpt(IPPROTO_IP, IP_MULTICAST_IF, &address, &size))
    return nullptr;
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &address, text, sizeof text);
  std::strncpy(buffer, text, static_cast<std::size_t>(length - 1));
  buffer[length - 1] = '\0';
  return buffer;
}

bool SockMulticast::setMcastIface(const char* interface)
{
  in_addr address{};
  address.s_addr = ::inet_addr(interface != nullptr ? interface : "");
  return setSockOpt(IPPROTO_IP, IP_MULTICAST_IF, &address, sizeof address);
}

bool SockMulticast::joinGroup(const char* group, const char* interface)
{
  ip_mreq request{};
  request.imr_multiaddr.s_addr = ::inet_addr(group != nullptr ? group : "");
  // INADDR_ANY leaves the choice of the receiving interface to the kernel's routing.
  request.imr_interface.s_addr = hasText(interface) ? ::inet_addr(interface) : htonl(INADDR_ANY);
  return setSockOpt(IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request);
}

bool SockMulticast::leaveGroup(const char* group)
{
  ip_mreq request{};
  request.imr_multiaddr.s_addr = ::inet_addr(group != nullptr ? group : "");
  // Names the group alone, so the kernel picks the membership to end.
  request.imr_interface.s_addr = htonl(INADDR_ANY);
  return setSockOpt(IPPROTO_IP, IP_DROP_MEMBERSHIP, &request, sizeof request);
}
}
