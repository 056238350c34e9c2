// IPv4 address checks and interface lists. Expected answers are cross-checked with
// the C library's own parser (inet_aton) and the multicast range 224.0.0.0/4.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/utsname.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/binding/IPv4Utils.h"

namespace
{
using NET::UTILS::IPv4Utils;

// inet_aton's verdict: parsed, and neither 0.0.0.0 nor all ones (all ones only as
// the literal limited broadcast text, which inet_addr cannot tell from its error).
bool referenceValid(const std::string& text)
{
  in_addr a{};
  // inet_aton returns 0 when it cannot parse the text, and the address is then not looked at.
  if (text.empty() || inet_aton(text.c_str(), &a) == 0)
    return false;
  return a.s_addr != 0 && (a.s_addr != INADDR_NONE || text == "255.255.255.255");
}

bool referenceMulticast(const std::string& text)
{
  in_addr a{};
  if (inet_aton(text.c_str(), &a) == 0)
    return false;
  // s_addr is in network order, so it is turned into host order before the shift; otherwise a
  // little-endian machine would yield the last octet. A /4 range fixes the top four bits, here
  // 1110, which makes the first octet run from 224 to 239.
  const unsigned int first = ntohl(a.s_addr) >> 24;
  return first >= 224 && first <= 239;
}

unsigned int fromBytes(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
  const unsigned char bytes[4] = {a, b, c, d};
  unsigned int address = 0;
  std::memcpy(&address, bytes, sizeof(address));
  return address;
}

TEST(CoreServicesIpv4, IsValidAddress)
{
  struct Row
  {
    std::string text;
    bool valid;
  };
  const Row rows[] = {
      {"", false},
      {"255.255.255.255", true},
      {"127.0.0.1", true},
      {"0.0.0.0", false},
      {"192.168.1.20", true},
      {"10.1", true},  // 10.0.0.1
      {"256.1.1.1", false},
      {"host.example.com", false},
      {"0x7f.1", true},      // hexadecimal part
      {"010.0.0.1", true},   // octal part: 8.0.0.1
      {"4294967295", false}, // all ones, but not the literal broadcast text
      {"1.2.3.4.5", false},
      {"0", false},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.text);
    // This first check tests the table and the second one the code under test. If this one fails,
    // correct the row before looking at IPv4Utils.
    EXPECT_EQ(referenceValid(row.text), row.valid) << "the table disagrees with inet_aton";
    EXPECT_EQ(IPv4Utils::isValidAddress(row.text), row.valid);
  }
}

TEST(CoreServicesIpv4, IsMulticastAddress)
{
  struct Row
  {
    std::string text;
    bool multicast;
  };
  const Row rows[] = {
      {"224.0.0.1", true},   {"239.255.255.250", true}, {"223.255.255.255", false},
      {"240.0.0.1", false},  {"not an address", false}, {"", false},
      {"0xe0.1", true},  // 224.0.0.1 in another form
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(referenceMulticast(row.text), row.multicast) << "the table disagrees with 224.0.0.0/4";
    EXPECT_EQ(IPv4Utils::isMulticastAddress(row.text), row.multicast);
  }
}

TEST(CoreServicesIpv4, ConvertIpToStringReadsNetworkByteOrder)
{
  for (unsigned int address : {fromBytes(127, 0, 0, 1), fromBytes(192, 0, 2, 2), fromBytes(255, 255, 255, 255)})
  {
    in_addr a{};
    a.s_addr = address;
    EXPECT_EQ(IPv4Utils::convertIpToString(address), inet_ntoa(a));
  }
  EXPECT_EQ(IPv4Utils::convertIpToString(fromBytes(127, 0, 0, 1)), NET::UTILS::LOCALHOST_IP_STR);
}

TEST(CoreServicesIpv4, GetHostnameIsTheNodeName)
{
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  EXPECT_EQ(IPv4Utils::getHostname(), names.nodename);
}

// An interface list as the system gives it, built by hand.
class FakeInterfaces
{
public:
  // The address is expected in network order, as fromBytes gives it. It is stored in the same step
  // as its entry, because list() pairs the first AF_INET entry with the first stored address, the
  // second with the second, and so on.
  void addIPv4(const char* name, unsigned int address)
  {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    v4_.push_back(a);
    add(name, AF_INET);
  }
  void addIPv6(const char* name) { add(name, AF_INET6); }
  // The family -1 matches neither branch in list(), so the entry gets a null ifa_addr, which
  // getifaddrs also reports for an interface that has no address.
  void addWithoutAddress(const char* name) { add(name, -1); }
  // The pointers are set only here, since a later push_back may move the vectors and leave earlier
  // pointers dangling. Call this after the last add, and again if more entries follow. The list
  // points into this object and is valid only while it lives.
  const ifaddrs* list()
  {
    std::size_t v4 = 0, v6 = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
    {
      ifaddrs& e = entries_[i];
      // ifa_name is not const in the system's struct, hence the cast. The names are not copied, so
      // they must outlive the list; the tests pass string literals.
      e.ifa_name = const_cast<char*>(names_[i]);
      if (families_[i] == AF_INET)
        e.ifa_addr = reinterpret_cast<sockaddr*>(&v4_[v4++]);
      else if (families_[i] == AF_INET6)
        e.ifa_addr = reinterpret_cast<sockaddr*>(&v6_[v6++]);
      else
        e.ifa_addr = nullptr;
      e.ifa_next = i + 1 < entries_.size() ? &entries_[i + 1] : nullptr;
    }
    return entries_.empty() ? nullptr : &entries_[0];
  }

private:
  void add(const char* name, int family)
  {
    if (family == AF_INET6)
    {
      sockaddr_in6 a{};
      a.sin6_family = AF_INET6;
      v6_.push_back(a);
    }
    // The entry starts zeroed and its flags are never filled in, so the code under test gets no
    // help from IFF_UP or IFF_LOOPBACK here.
    entries_.push_back(ifaddrs{});
    names_.push_back(name);
    families_.push_back(family);
  }
  std::vector<ifaddrs> entries_;
  std::vector<const char*> names_;
  std::vector<int> families_;
  std::vector<sockaddr_in> v4_;
  std::vector<sockaddr_in6> v6_;
};

TEST(CoreServicesIpv4, InterfaceListsSkipOtherFamiliesZeroAndOptionallyLoopback)
{
  const unsigned int loopback = fromBytes(127, 0, 0, 1);
  const unsigned int lan = fromBytes(192, 0, 2, 2);
  const unsigned int otherLoopback = fromBytes(127, 1, 2, 3);
  FakeInterfaces interfaces;
  interfaces.addIPv4("lo", loopback);
  interfaces.addIPv4("down", 0);
  interfaces.addIPv6("eth0");
  interfaces.addWithoutAddress("tun0");
  interfaces.addIPv4("eth0", lan);
  interfaces.addIPv4("lo:1", otherLoopback);
  interfaces.addIPv4("eth0:1", lan);
  const ifaddrs* list = interfaces.list();
  // The result keeps the order of the list and does not remove duplicates, so the address of eth0
  // and eth0:1 appears twice. The entry with address 0 is dropped even when loopback is wanted.
  EXPECT_EQ(NET::UTILS::detail::interfaceIps(list, true), (std::vector<unsigned int>{loopback, lan, otherLoopback, lan}));
  EXPECT_EQ(NET::UTILS::detail::interfaceIps(list, false), (std::vector<unsigned int>{lan, lan}));
  EXPECT_TRUE(NET::UTILS::detail::interfaceIps(nullptr, true).empty());
}

TEST(CoreServicesIpv4, AMachineWithOnlyLoopbackDefaultsTo127001)
{
  FakeInterfaces interfaces;
  interfaces.addIPv4("lo", fromBytes(127, 0, 0, 1));
  const ifaddrs* list = interfaces.list();
  const std::vector<unsigned int> nonLoopback = NET::UTILS::detail::interfaceIps(list, false);
  EXPECT_TRUE(nonLoopback.empty());
  const unsigned int fallback = NET::UTILS::detail::defaultInterfaceIp(nonLoopback);
  EXPECT_EQ(fallback, fromBytes(127, 0, 0, 1));
  EXPECT_EQ(IPv4Utils::convertIpToString(fallback), "127.0.0.1");
  EXPECT_EQ(NET::UTILS::detail::interfaceIps(list, true), std::vector<unsigned int>{fromBytes(127, 0, 0, 1)});
}

TEST(CoreServicesIpv4, ThisMachinesListsAgreeWithEachOther)
{
  // The addresses of the machine running the test are unknown, so only the relations between the
  // answers are checked, not fixed values.
  const std::vector<unsigned int> all = IPv4Utils::generateInterfaceIpList(true);
  const std::vector<unsigned int> outside = IPv4Utils::generateInterfaceIpList(false);
  std::vector<unsigned int> withoutLoopback;
  for (unsigned int address : all)
  {
    EXPECT_NE(address, 0u);
    if (ntohl(address) >> 24 != 127)
      withoutLoopback.push_back(address);
  }
  // This compares order as well as content: leaving out loopback must not rearrange the rest.
  EXPECT_EQ(outside, withoutLoopback);
  // The default is the first address outside loopback, which makes the order of the list part of
  // the behaviour.
  EXPECT_EQ(IPv4Utils::getDefaultInterfaceIp(), outside.empty() ? fromBytes(127, 0, 0, 1) : outside.front());
  EXPECT_EQ(IPv4Utils::getDefaultInterface(), IPv4Utils::convertIpToString(IPv4Utils::getDefaultInterfaceIp()));
  std::vector<std::string> texts;
  for (unsigned int address : all)
    texts.push_back(IPv4Utils::convertIpToString(address));
  EXPECT_EQ(IPv4Utils::generateInterfaceList(true), texts);
}
}
