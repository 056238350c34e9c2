#ifndef KORV_KESTRIX_SOCKETS_H
#define KORV_KESTRIX_SOCKETS_H

// IPv4 UDP sockets over the Linux socket interface: an address record, an I/O
// interface, an IPv4 socket base, a UDP socket with a remote address and two ways
// of sending (connected, or attached: every datagram addressed), and unicast,
// broadcast and multicast sockets that differ in their options and set-up.
//
// Socket failures never throw: operations answer false or the system call's result
// and leave the system's error number in errno (getLastError). A socket whose
// creation, binding, joining or connection failed has no descriptor (isValid false).
// Only the address record and its factory throw (SockException).
//
// Waiting (readReady, writeReady, errorCheck) uses poll, so descriptors of any
// number work; a wait the system cuts short (a signal) answers false, and the
// caller asks again.
//
// A socket is used by one thread at a time. Ports are in host byte order.

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <exception>

namespace DISPlugin
{
// What the address record and its factory throw; the message is a constant text.
class SockException : public std::exception
{
public:
  explicit SockException(const char* message) : message_(message) {}
  ~SockException() override = default;
  const char* what() const noexcept override { return message_; }

private:
  const char* message_;
};
class SockSupportException : public SockException
{
public:
  using SockException::SockException;
};
class SockValueException : public SockException
{
public:
  using SockException::SockException;
};

// An IPv4 address and port, both as text and as the socket address the system uses.
class SockAddrInet
{
public:
  // Port 0, any address.
  SockAddrInet();
  SockAddrInet(std::uint16_t port, const char* address);

  void setPort(std::uint16_t port);
  std::uint16_t getPort() const { return port_; }
  // Null or empty: any address. Otherwise the first 15 characters, and their
  // inet_addr value (all ones for a text that does not parse).
  void setAddress(const char* address);
  // Copies at most length - 1 characters of the text, terminated; throws
  // SockValueException (errno EFAULT) for a null buffer.
  char* getAddress(char* buffer, int length) const;
  int getFamily() const { return AF_INET; }
  const sockaddr* getSockAddr() const { return reinterpret_cast<const sockaddr*>(&address_); }
  socklen_t getSockAddrLen() const { return sizeof address_; }
  // Takes an address the system returned; throws SockValueException for a null
  // address (EFAULT), a length other than 16 (EFAULT) or another family (EINVAL).
  void copy(const sockaddr* address, socklen_t length);
  void copy(const SockAddrInet* other);

private:
  std::uint16_t port_ = 0;
  char text_[16] = {};
  sockaddr_in address_{};
};

class SockAddrFactory
{
public:
  // A new record for AF_INET, owned by the caller; SockSupportException (errno
  // EAFNOSUPPORT) for any other family.
  static SockAddrInet* create(int family);
};

class SockIO
{
public:
  virtual ~SockIO() = default;
  virtual bool isValid() const { return false; }
  virtual bool isBlockingIO() const = 0;
  virtual bool setBlockingIO(bool blocking) = 0;
  virtual bool open() = 0;
  virtual bool close() = 0;
  // Whether the socket can be read / written within the time given.
  virtual bool readReady(std::uint32_t seconds, std::uint32_t microseconds) const = 0;
  virtual bool writeReady(std::uint32_t seconds, std::uint32_t microseconds) const = 0;
  virtual int read(void* buffer, int size, int flags) const = 0;
  virtual int write(const void* data, int length, int flags) const = 0;
  // Writes until everything is written; the length, 0 when the socket is not valid,
  // or the failing write's result. Interrupted writes are tried again.
  virtual int writeAll(const void* data, int length, int flags) const;
};

class SockInet : public SockIO
{
public:
  SockInet();
  SockInet(std::uint16_t port, const char* address);
  explicit SockInet(const SockAddrInet* local);
  // Adopts an open descriptor (made blocking); -1 as the constructor without arguments.
  explicit SockInet(int descriptor);
  ~SockInet() override;
  SockInet(const SockInet&) = delete;
  SockInet& operator=(const SockInet&) = delete;

  bool isValid() const override { return descriptor_ != -1; }
  bool isBlockingIO() const override { return blocking_; }
  bool setBlockingIO(bool blocking) override;
  bool close() override;
  bool readReady(std::uint32_t seconds, std::uint32_t microseconds) const override;
  bool writeReady(std::uint32_t seconds, std::uint32_t microseconds) const override;
  int read(void* buffer, int size, int flags) const override;
  int write(const void* data, int length, int flags) const override;
  virtual bool shutdown(int how);
  // Binds to the record's address (copied into the local address) and reads the
  // bound address back.
  virtual bool bind(const SockAddrInet* local);
  // Whether an exceptional condition (out-of-band data) is pending within the time.
  virtual bool errorCheck(std::uint32_t seconds, std::uint32_t microseconds) const;

  int getDescriptor() const { return descriptor_; }
  int getFamily() const { return AF_INET; }
  std::uint16_t getLocalPort() const { return local_->getPort(); }
  char* getIface(char* buffer, int length) const { return local_->getAddress(buffer, length); }
  bool getSockOpt(int level, int option, void* value, socklen_t* length) const;
  bool setSockOpt(int level, int option, const void* value, socklen_t length);
  // Raises SO_RCVBUF to `bytes` unless it is already larger: the size the system
  // reads back (Linux keeps twice the request), the request minus the current size
  // (negative) when nothing changed, or -1 when an option cannot be read or set.
  int increaseRcvBufferSize(int bytes);
  int getLastError() const;
  void setLastError(int error);
  bool bind(std::uint16_t port, const char* address);

protected:
  // The local address as the system bound it.
  void refreshLocal();
  // Waits for `events` on the descriptor.
  bool ready(short events, short answers, std::uint32_t seconds, std::uint32_t microseconds) const;

  bool blocking_ = true;
  int descriptor_ = -1;
  SockAddrInet* local_;
};

class SockUDP : public SockInet
{
public:
  SockUDP();
  SockUDP(std::uint16_t port, const char* address);
  explicit SockUDP(const SockAddrInet* local);
  SockUDP(std::uint16_t remotePort, const char* remoteAddress, std::uint16_t localPort, const char* localAddress,
          bool attach);
  SockUDP(const SockAddrInet* remote, const SockAddrInet* local, bool attach);
  explicit SockUDP(int descriptor);
  ~SockUDP() override;

  // Clears the remote address and both flags, then closes.
  bool close() override;
  // Attached: every datagram to or from the remote address; else as connected.
  int read(void* buffer, int size, int flags) const override;
  int write(const void* data, int length, int flags) const override;
  virtual int readFrom(void* buffer, int size, int flags, sockaddr* from, socklen_t* fromLength) const;
  // Reads up to `count` datagrams in one call (recvmmsg): each message names its
  // buffers and gets the length read in msg_len. The number read, or -1 (errno set;
  // EAGAIN with MSG_DONTWAIT when nothing waits). -1 with EBADF when not valid.
  int readMany(mmsghdr* messages, unsigned int count, int flags) const;
  virtual int writeTo(const void* data, int length, int flags, const sockaddr* to, socklen_t toLength) const;

  bool isConnected() const { return connected_; }
  bool isAttached() const { return attached_; }
  std::uint16_t getPort() const { return remote_->getPort(); }
  char* getAddress(char* buffer, int length) const { return remote_->getAddress(buffer, length); }
  bool connect(std::uint16_t port, const char* address);
  bool attach(std::uint16_t port, const char* address);
  bool disconnect();
  bool detatch();

protected:
  // After a concrete socket's create: binds to the local address (closing the
  // descriptor on failure) and reads the bound address back.
  void bindLocal();
  // Then attaches, or connects to the remote address (closing on failure).
  void attachOrConnect(bool attach);

  bool attached_ = false;
  bool connected_ = false;
  SockAddrInet* remote_;
};

class SockUnicast : public SockUDP
{
public:
  explicit SockUnicast(int descriptor);
  SockUnicast();
  SockUnicast(std::uint16_t port, const char* address);
  SockUnicast(std::uint16_t remotePort, const char* remoteAddress, std::uint16_t localPort,
              const char* localAddress, bool attach);
  explicit SockUnicast(const SockAddrInet* local);
  SockUnicast(const SockAddrInet* remote, const SockAddrInet* local, bool attach);

  bool open() override { return create(); }
  // A datagram socket with address and port reuse; true when there is a descriptor.
  bool create();
};

class SockBroadcast : public SockUDP
{
public:
  explicit SockBroadcast(int descriptor);
  SockBroadcast();
  SockBroadcast(std::uint16_t port, const char* address);
  SockBroadcast(std::uint16_t remotePort, const char* remoteAddress, std::uint16_t localPort,
                const char* localAddress, bool attach);
  explicit SockBroadcast(const SockAddrInet* local);
  SockBroadcast(const SockAddrInet* remote, const SockAddrInet* local, bool attach);

  bool open() override { return create(); }
  // A datagram socket allowed to broadcast, with address and port reuse.
  bool create();
};

class SockMulticast : public SockUDP
{
public:
  // Not bound; TTL 8.
  SockMulticast();
  // Bound to any address and the port.
  SockMulticast(std::uint16_t port, std::int8_t ttl);
  // Bound to the group and port, the group joined on the interface (any when null
  // or empty), outgoing multicast with the TTL through that interface.
  SockMulticast(std::uint16_t port, const char* group, const char* interface, std::int8_t ttl, bool attach);

  bool open() override { return create(); }
  bool create();

  std::uint8_t getTTL() const { return static_cast<std::uint8_t>(ttl_); }
  bool setTTL(std::int8_t ttl);
  // The outgoing interface as dotted text; null when the option cannot be read.
  char* getMcastIface(char* buffer, int length) const;
  bool setMcastIface(const char* interface);
  bool joinGroup(const char* group, const char* interface);
  bool leaveGroup(const char* group);

private:
  std::int8_t ttl_ = 8;
};
}

#endif
