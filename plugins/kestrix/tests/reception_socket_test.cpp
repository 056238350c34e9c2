// The UDP socket classes on the loop-back interface: addresses, the three kinds of
// socket, waiting (descriptors above 1024 and interrupted waits included), sending
// modes, the receive buffer, and multicast where the machine allows it.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "plugins/kestrix/Sockets.h"
#include "plugins/kestrix/tests/ReceptionTest.h"

namespace
{
using namespace DISPlugin;
using namespace receptionTest;

// Gives the text of the local address the socket is bound to. Sixteen bytes hold the longest
// dotted IPv4 text, 15 characters and the terminator. An empty string stands for a socket bound to
// any address.
std::string localText(const SockInet& s)
{
  char text[16];
  return s.getIface(text, sizeof text);
}

// Waits up to 30 s for one datagram, so a slow machine doesn't fail a test. The two bracketed
// texts keep a time-out and a read error apart from an empty datagram, which comes back as "".
std::string received(const SockUDP& s)
{
  char buffer[100] = {};
  if (!s.readReady(30, 0))
    return "(nothing)";
  const int n = s.readFrom(buffer, sizeof buffer, 0, nullptr, nullptr);
  return n < 0 ? "(error)" : std::string(buffer, static_cast<std::size_t>(n));
}

TEST(SockAddresses, TextNumericFormAndRefusals)
{
  SockAddrInet a(3000, "127.0.0.1");
  char four[4];
  EXPECT_STREQ(a.getAddress(four, sizeof four), "127");
  EXPECT_EQ(a.getPort(), 3000);
  // getPort answers in host byte order while the system structure holds network order, hence the
  // ntohs on this side only.
  EXPECT_EQ(ntohs(reinterpret_cast<const sockaddr_in*>(a.getSockAddr())->sin_port), 3000);
  EXPECT_EQ(a.getSockAddrLen(), 16u);
  EXPECT_EQ(a.getFamily(), AF_INET);

  SockAddrInet any;
  char text[16] = "x";
  EXPECT_STREQ(any.getAddress(text, sizeof text), "");
  EXPECT_EQ(reinterpret_cast<const sockaddr_in*>(any.getSockAddr())->sin_addr.s_addr, 0u);
  // Text that is no dotted address is not refused here: it is kept as text, and the numeric form
  // becomes INADDR_NONE.
  any.setAddress("not an address at all");
  EXPECT_STREQ(any.getAddress(text, sizeof text), "not an address ") << "15 characters kept";
  EXPECT_EQ(reinterpret_cast<const sockaddr_in*>(any.getSockAddr())->sin_addr.s_addr, INADDR_NONE);

  // One refused call per row: `act` must throw SockValueException with exactly the text `what` and
  // leave `error` in errno.
  struct Refusal
  {
    const char* what;
    std::function<void()> act;
    int error;
  };
  // An IPv6 structure is 28 bytes instead of 16 and also has another family. The expected text
  // shows that the size is checked before the family.
  sockaddr_in6 six{};
  six.sin6_family = AF_INET6;
  // This one has the right size, 16 bytes, so only its family can be the reason for the refusal.
  sockaddr_in wrong{};
  wrong.sin_family = AF_UNIX;
  const Refusal refusals[] = {
      {"address pointer is NULL", [&a] { a.getAddress(nullptr, 4); }, EFAULT},
      {"socket address pointer is NULL", [&a] { a.copy(static_cast<const sockaddr*>(nullptr), 16); }, EFAULT},
      {"socket address structure is wrong size",
       [&a, &six] { a.copy(reinterpret_cast<const sockaddr*>(&six), sizeof six); }, EFAULT},
      {"address families do not match",
       [&a, &wrong] { a.copy(reinterpret_cast<const sockaddr*>(&wrong), sizeof wrong); }, EINVAL},
      {"socket address pointer is NULL", [&a] { a.copy(static_cast<const SockAddrInet*>(nullptr)); }, EFAULT},
  };
  for (const Refusal& r : refusals)
  {
    // Cleared for each row, since several rows in turn expect EFAULT and a value left by the row
    // before would pass for this one's.
    errno = 0;
    try
    {
      r.act();
      ADD_FAILURE() << "not refused: " << r.what;
    }
    catch (const SockValueException& e)
    {
      EXPECT_STREQ(e.what(), r.what);
      EXPECT_EQ(errno, r.error) << r.what;
    }
  }
  errno = 0;
  EXPECT_THROW(SockAddrFactory::create(10), SockSupportException);
  EXPECT_EQ(errno, EAFNOSUPPORT);
  std::unique_ptr<SockAddrInet> made(SockAddrFactory::create(AF_INET));
  EXPECT_EQ(made->getPort(), 0);

  sockaddr_in system{};
  system.sin_family = AF_INET;
  system.sin_port = htons(4000);
  // The bytes 0A 00 00 07 read as 10.0.0.7. The copy must replace both the text and the port 3000
  // given at construction.
  system.sin_addr.s_addr = htonl(0x0A000007);
  a.copy(reinterpret_cast<const sockaddr*>(&system), sizeof system);
  EXPECT_STREQ(a.getAddress(text, sizeof text), "10.0.0.7");
  EXPECT_EQ(a.getPort(), 4000);
}

TEST(SockUnicastTest, BindsReceivesAndWaits)
{
  const std::uint16_t port = freePort();
  SockUnicast s(port, "127.0.0.1");
  ASSERT_TRUE(s.isValid());
  EXPECT_EQ(s.getLocalPort(), port);
  EXPECT_EQ(localText(s), "127.0.0.1");

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(s.readReady(0, 0)) << "nothing waiting";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "no wait (room for a loaded machine)";
  EXPECT_TRUE(s.writeReady(0, 0));
  EXPECT_FALSE(s.errorCheck(0, 0));

  Sender sender;
  ASSERT_TRUE(sender.send(std::string("hello"), port));
  EXPECT_EQ(received(s), "hello");

  SockUnicast closed(port, "127.0.0.1");
  ASSERT_TRUE(closed.close());
  EXPECT_FALSE(closed.isValid());
  EXPECT_FALSE(closed.readReady(0, 0)) << "no descriptor, no wait";
  EXPECT_FALSE(closed.writeReady(0, 0));
  // Without a descriptor the two calls report differently: writeAll answers 0 bytes sent, readMany
  // answers -1 with EBADF in errno.
  EXPECT_EQ(closed.writeAll("x", 1, 0), 0);
  mmsghdr message{};
  EXPECT_EQ(closed.readMany(&message, 1, MSG_DONTWAIT), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST(SockUnicastTest, AClosedSocketAnswersAtOnceWhateverTheWait)
{
  // Asked to wait 30 s, a socket without a descriptor answers at once: nothing could
  // ever come (a wait on no descriptor would only end with its time-out).
  SockUnicast closed(freePort(), "127.0.0.1");
  ASSERT_TRUE(closed.close());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(closed.readReady(30, 0));
  EXPECT_FALSE(closed.writeReady(30, 0));
  // This wait is given wholly in the microseconds argument: 30000000 µs are the same 30 s as
  // above.
  EXPECT_FALSE(closed.errorCheck(0, 30000000));
  // Half of a single wait, so even one of the three calls sitting out its 30 s fails the test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

TEST(SockUnicastTest, ReadManyTakesEveryDatagramWaitingInOneCall)
{
  const std::uint16_t port = freePort();
  SockUnicast s(port, "127.0.0.1");
  ASSERT_TRUE(s.isValid());
  mmsghdr messages[4] = {};
  iovec vectors[4];
  char buffers[4][16];
  // Each header gets its own vector and its own 16-byte buffer, so the datagrams of one call can't
  // overwrite each other. There is one slot more than datagrams sent, so the answer 3 is what
  // arrived and not the capacity.
  for (int i = 0; i < 4; ++i)
  {
    vectors[i] = iovec{buffers[i], sizeof buffers[i]};
    messages[i].msg_hdr.msg_iov = &vectors[i];
    messages[i].msg_hdr.msg_iovlen = 1;
  }
  EXPECT_EQ(s.readMany(messages, 4, MSG_DONTWAIT), -1) << "nothing waiting";
  EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);

  Sender sender;
  // The empty datagram goes in the middle to show that a length of 0 doesn't end the batch.
  for (const char* text : {"one", "", "three"})
    ASSERT_TRUE(sender.send(std::string(text), port));
  ASSERT_TRUE(s.readReady(30, 0));
  ASSERT_EQ(s.readMany(messages, 4, MSG_DONTWAIT), 3);
  // The buffers carry no terminator from the sender, so the text is built from msg_len.
  EXPECT_EQ(std::string(buffers[0], messages[0].msg_len), "one");
  EXPECT_EQ(messages[1].msg_len, 0u) << "an empty datagram is one too";
  EXPECT_EQ(std::string(buffers[2], messages[2].msg_len), "three");
}

TEST(SockUnicastTest, ConnectedAndAttachedSending)
{
  const std::uint16_t port = freePort();
  SockUnicast receiver(port, "127.0.0.1");
  ASSERT_TRUE(receiver.isValid());

  // Remote port and address come first, then the local ones. Local port 0 lets the system choose,
  // and the last argument selects connected (false) or attached (true).
  SockUnicast connected(port, "127.0.0.1", 0, "127.0.0.1", false);
  ASSERT_TRUE(connected.isValid());
  EXPECT_TRUE(connected.isConnected());
  EXPECT_FALSE(connected.isAttached());
  EXPECT_NE(connected.getLocalPort(), 0) << "the ephemeral port read back";
  EXPECT_EQ(connected.writeAll("connected", 9, 0), 9);
  EXPECT_EQ(received(receiver), "connected");
  EXPECT_TRUE(connected.disconnect());
  EXPECT_FALSE(connected.isConnected());
  EXPECT_EQ(connected.getPort(), 0);
  char text[16];
  EXPECT_STREQ(connected.getAddress(text, sizeof text), "");

  SockAddrInet remote(port, "127.0.0.1"), local(0, "127.0.0.1");
  SockUnicast attached(&remote, &local, true);
  ASSERT_TRUE(attached.isValid());
  EXPECT_TRUE(attached.isAttached());
  EXPECT_FALSE(attached.isConnected());
  // An attached socket remembers its destination without a system-level connection, so plain write
  // needs no address and isConnected stays false.
  EXPECT_EQ(attached.write("attached", 8, 0), 8);
  EXPECT_EQ(received(receiver), "attached");
  EXPECT_TRUE(attached.detatch());
  EXPECT_FALSE(attached.isAttached());
  EXPECT_EQ(attached.getPort(), 0);

  EXPECT_TRUE(attached.attach(port, "127.0.0.1"));
  // The result 0 alone would not show that anything was sent; the receiver getting "" and not
  // "(nothing)" does.
  EXPECT_EQ(attached.writeAll("", 0, 0), 0) << "one empty datagram";
  EXPECT_EQ(received(receiver), "");
  // Shutting down a datagram socket without a peer may fail with ENOTCONN, so either outcome is
  // accepted.
  EXPECT_TRUE(attached.shutdown(SHUT_RDWR) || errno == ENOTCONN);
}

TEST(SockUnicastTest, BlockingModeAndAdoptedDescriptors)
{
  const std::uint16_t port = freePort();
  SockUnicast s(port, "127.0.0.1");
  ASSERT_TRUE(s.isValid());
  EXPECT_TRUE(s.isBlockingIO());
  // Must come before the read below: nothing is ever sent to this socket, and a blocking read
  // would not return.
  ASSERT_TRUE(s.setBlockingIO(false));
  EXPECT_FALSE(s.isBlockingIO());
  char buffer[8];
  EXPECT_EQ(s.read(buffer, sizeof buffer, 0), -1);
  EXPECT_EQ(s.getLastError(), EAGAIN);
  s.setLastError(0);
  EXPECT_EQ(errno, 0);

  // An open, non-blocking descriptor adopted: made blocking, its address read.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // The bind asked for port 0, so the port the system chose has to be read back into `a` before
  // the connect uses it.
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length), 0);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << "connected to itself";
  SockUnicast adopted(fd);
  EXPECT_TRUE(adopted.isValid());
  EXPECT_TRUE(adopted.isBlockingIO());
  // Asks the system for the flag, so the adopted descriptor itself must have changed and not just
  // the object's own record.
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(localText(adopted), "127.0.0.1");
  EXPECT_EQ(adopted.getLocalPort(), ntohs(a.sin_port));
  EXPECT_TRUE(adopted.isConnected()) << "the peer read back";
  EXPECT_EQ(adopted.getPort(), ntohs(a.sin_port));

  SockUnicast none(-1);
  EXPECT_FALSE(none.isValid());
  EXPECT_TRUE(none.setBlockingIO(false)) << "no descriptor: the flag alone";
  EXPECT_FALSE(none.isBlockingIO());
}

TEST(SockUnicastTest, DescriptorsAbove1024AreWaitedOn)
{
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  // A process may raise its soft limit as far as the hard one without privileges. Descriptor 1500
  // needs a limit of at least 1501, hence the comparisons with <= and >.
  if (limit.rlim_cur <= 1500 && limit.rlim_max > 1500)
  {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  if (limit.rlim_cur <= 1500)
    GTEST_SKIP() << "the descriptor limit " << limit.rlim_cur << " is too low for a descriptor above 1500";
  const std::uint16_t port = freePort();
  SockUnicast low(port, "127.0.0.1");
  ASSERT_TRUE(low.isValid());
  // The duplicate is the lowest free descriptor from 1500 up and refers to the same socket as
  // `low`, so a datagram sent to that port can be read through it. A number this high lies beyond
  // the 1024 entries of an fd_set.
  const int high = ::fcntl(low.getDescriptor(), F_DUPFD_CLOEXEC, 1500);
  ASSERT_GE(high, 1500);
  SockUnicast adopted(high);
  EXPECT_FALSE(adopted.readReady(0, 1000));
  Sender sender;
  ASSERT_TRUE(sender.send(std::string("high"), port));
  EXPECT_EQ(received(adopted), "high");
}

std::atomic<int> gSignals{0};
// Having a handler at all matters: the default action of SIGUSR1 would end the test program.
void onSignal(int) { ++gSignals; }

TEST(SockUnicastTest, AnInterruptedWaitAnswersFalse)
{
  struct sigaction action{};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart
  struct sigaction previous{};
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
  const std::uint16_t port = freePort();
  SockUnicast s(port, "127.0.0.1");
  ASSERT_TRUE(s.isValid());
  // Taken here and not inside the lambda, where it would name the interrupting thread instead of
  // the waiting one.
  const pthread_t waiter = ::pthread_self();
  std::atomic<bool> done{false};
  std::thread interrupter([&] {
    // The signal is repeated every 20 ms because a single one could arrive before the wait has
    // begun and interrupt nothing.
    while (!done)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ::pthread_kill(waiter, SIGUSR1);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  const bool ready = s.readReady(5, 0);
  const auto waited = std::chrono::steady_clock::now() - start;
  done = true;
  // Joined before the previous action is restored, so that no late SIGUSR1 meets that action.
  interrupter.join();
  ::sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_FALSE(ready);
  EXPECT_GT(gSignals.load(), 0);
  // An uninterrupted wait would take the full 5 s, so less than 4 s means that it was cut short.
  EXPECT_LT(waited, std::chrono::seconds(4)) << "the wait ended at the signal";
}

TEST(SockUnicastTest, TheReceiveBufferIsRaisedOnlyWhenSmaller)
{
  SockUnicast s(freePort(), "127.0.0.1");
  ASSERT_TRUE(s.isValid());
  int size = 0;
  socklen_t length = sizeof size;
  // Linux keeps twice the size asked for.
  const int small = 4096;
  ASSERT_TRUE(s.setSockOpt(SOL_SOCKET, SO_RCVBUF, &small, sizeof small));
  ASSERT_TRUE(s.getSockOpt(SOL_SOCKET, SO_RCVBUF, &size, &length));
  EXPECT_EQ(size, 2 * small);
  // The buffer now stands at 8192, below 131072, so the larger size is asked for and Linux doubles
  // it to 262144.
  const int raised = s.increaseRcvBufferSize(131072);
  ASSERT_TRUE(s.getSockOpt(SOL_SOCKET, SO_RCVBUF, &size, &length));
  EXPECT_EQ(raised, size) << "the size read back";
  EXPECT_EQ(size, 262144);
  // When nothing is changed the answer is the size asked for minus the present one, here -131072.
  // A negative answer is therefore not always a failure.
  EXPECT_EQ(s.increaseRcvBufferSize(131072), 131072 - 262144) << "already larger: nothing changes";
  ASSERT_TRUE(s.getSockOpt(SOL_SOCKET, SO_RCVBUF, &size, &length));
  EXPECT_EQ(size, 262144);

  // A fresh socket has the system's default (212992 on Debian), larger than 131072.
  SockUnicast fresh(freePort(), "127.0.0.1");
  int initial = 0;
  ASSERT_TRUE(fresh.getSockOpt(SOL_SOCKET, SO_RCVBUF, &initial, &length));
  const int answer = fresh.increaseRcvBufferSize(131072);
  ASSERT_TRUE(fresh.getSockOpt(SOL_SOCKET, SO_RCVBUF, &size, &length));
  // The default depends on the machine, so both outcomes are covered. With 212992 the answer is
  // 131072 - 212992 = -81920 and the size stays as it was.
  if (initial > 131072)
  {
    EXPECT_EQ(answer, 131072 - initial);
    EXPECT_EQ(size, initial);
  }
  else
  {
    EXPECT_EQ(answer, size);
  }

  SockUnicast none(-1);
  EXPECT_EQ(none.increaseRcvBufferSize(131072), -1);
}

TEST(SockBroadcastTest, BindsToAnyAddressAndHearsTheLoopBackBroadcast)
{
  const std::uint16_t port = freePort();
  SockBroadcast s(port, nullptr);
  ASSERT_TRUE(s.isValid());
  EXPECT_EQ(s.getLocalPort(), port);
  EXPECT_EQ(localText(s), "") << "any address";
  int on = 0;
  socklen_t length = sizeof on;
  ASSERT_TRUE(s.getSockOpt(SOL_SOCKET, SO_BROADCAST, &on, &length));
  EXPECT_EQ(on, 1);
  Sender sender;
  ASSERT_TRUE(sender.send(std::string("everyone"), port, "127.255.255.255"));
  EXPECT_EQ(received(s), "everyone");
}

TEST(SockMulticastTest, WithoutArgumentsNotBoundWithTtl8)
{
  SockMulticast s;
  ASSERT_TRUE(s.isValid());
  EXPECT_EQ(s.getTTL(), 8);
  EXPECT_EQ(s.getLocalPort(), 0);
  unsigned char ttl = 0;
  socklen_t length = sizeof ttl;
  // Reads the system's value, while getTTL answers for the object; the two must agree.
  ASSERT_TRUE(s.getSockOpt(IPPROTO_IP, IP_MULTICAST_TTL, &ttl, &length));
  EXPECT_EQ(ttl, 8);
  EXPECT_TRUE(s.setTTL(3));
  EXPECT_EQ(s.getTTL(), 3);

  SockMulticast bound(freePort(), static_cast<std::int8_t>(2));
  ASSERT_TRUE(bound.isValid());
  EXPECT_EQ(bound.getTTL(), 2);
  EXPECT_EQ(localText(bound), "");
}

TEST(SockMulticastTest, JoinsTheGroupOnAnyOrOneInterface)
{
  const char* group = "239.1.2.3";
  // Empty when multicast works here, otherwise the reason it doesn't. The skip waits until the
  // end, so the checks still run for whichever sockets turn out valid.
  const std::string why = multicastProbe(group);
  const std::uint16_t port = freePort();
  {
    SockMulticast any(port, group, nullptr, 1, true);
    if (why.empty())
    {
      ASSERT_TRUE(any.isValid());
    }
    if (any.isValid())
    {
      // The socket is bound to the group address itself and not to any address, so datagrams sent
      // to the port at other addresses don't reach it.
      EXPECT_EQ(localText(any), group);
      EXPECT_EQ(any.getLocalPort(), port);
      char text[16];
      ASSERT_NE(any.getMcastIface(text, sizeof text), nullptr);
      EXPECT_STREQ(text, "0.0.0.0") << "the outgoing interface left alone";
      EXPECT_TRUE(igmpLists(group));
      if (why.empty())
      {
        Sender sender;
        // A TTL of 0 keeps the test datagram on this machine.
        const unsigned char ttl = 0;
        ::setsockopt(sender.fd(), IPPROTO_IP, IP_MULTICAST_TTL, &ttl, 1);
        ASSERT_TRUE(sender.send(std::string("group"), port, group));
        EXPECT_EQ(received(any), "group");
      }
      EXPECT_TRUE(any.leaveGroup(group));
    }
  }
  const std::string own = ownAddress();
  if (!own.empty())
  {
    // The same join with an interface named: outgoing multicast must now use that address, where
    // the socket above reported 0.0.0.0.
    SockMulticast one(port, group, own.c_str(), 1, true);
    if (why.empty())
    {
      ASSERT_TRUE(one.isValid());
    }
    if (one.isValid())
    {
      char text[16];
      ASSERT_NE(one.getMcastIface(text, sizeof text), nullptr);
      EXPECT_EQ(std::string(text), own) << "outgoing multicast through the interface";
      EXPECT_TRUE(igmpLists(group));
    }
  }
  if (!why.empty())
    GTEST_SKIP() << "multicast is not available here: " << why;
}
}
