/*
 * Checks IPv4 texts and lists the addresses of the machine's interfaces. The system's list goes
 * through a filter in detail, and the default address is the first one left, with loopback as the
 * fallback. Numbers stay in network byte order throughout and are swapped only to test their
 * leading bits; the text functions build on the numeric ones.
 */
#include "framework/binding/IPv4Utils.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NET
{
namespace UTILS
{
namespace
{
// The first octet of an address in network byte order.
unsigned int firstOctet(unsigned int address) { return ntohl(address) >> 24; }
}

bool IPv4Utils::isValidAddress(const std::string& address)
{
  if (address.empty())
    return false;
  // inet_addr cannot tell the limited broadcast address from its error value.
  if (address == LIMITED_BROADCAST_ADDRESS || address == LOCALHOST_IP_STR)
    return true;
  const in_addr_t parsed = inet_addr(address.c_str());
  return parsed != 0 && parsed != INADDR_NONE;
}

bool IPv4Utils::isMulticastAddress(const std::string& address)
{
  const in_addr_t parsed = inet_addr(address.c_str());
  return (ntohl(parsed) & 0xF0000000u) == 0xE0000000u;
}

std::string IPv4Utils::getHostname()
{
  char name[1024] = {};
  // One byte is held back from the zeroed buffer, so the name stays terminated even if it is cut
  // short.
  if (gethostname(name, sizeof(name) - 1) == -1)
    return std::string();
  return std::string(name);
}

std::string IPv4Utils::convertIpToString(unsigned int address)
{
  // inet_ntop gives the same dotted text as inet_ntoa without its shared buffer.
  in_addr a{};
  a.s_addr = address;
  char text[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &a, text, sizeof(text)) == nullptr)
    return std::string();
  return std::string(text);
}

std::vector<unsigned int> detail::interfaceIps(const struct ifaddrs* list, bool includeLoopback)
{
  std::vector<unsigned int> addresses;
  for (const struct ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
  {
    // An interface may have no address at all, and the cast below is valid only for AF_INET
    // entries.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
      continue;
    const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    const unsigned int address = inet->sin_addr.s_addr;
    if (address == 0)
      continue;
    if (!includeLoopback && firstOctet(address) == 127)
      continue;
    addresses.push_back(address);
  }
  return addresses;
}

unsigned int detail::defaultInterfaceIp(const std::vector<unsigned int>& nonLoopback)
{
  // The constant is in host order, hence the swap.
  return nonLoopback.empty() ? htonl(INADDR_LOOPBACK) : nonLoopback.front();
}

std::vector<unsigned int> IPv4Utils::generateInterfaceIpList(bool includeLoopback)
{
  struct ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0 || list == nullptr)
    return {};
  std::vector<unsigned int> addresses = detail::interfaceIps(list, includeLoopback);
  // The addresses were copied out as plain numbers, so the system's list can go.
  freeifaddrs(list);
  return addresses;
}

unsigned int IPv4Utils::getDefaultInterfaceIp() { return detail::defaultInterfaceIp(generateInterfaceIpList(false)); }

std::string IPv4Utils::getDefaultInterface()
{
  const unsigned int address = getDefaultInterfaceIp();
  return address == 0 ? std::string() : convertIpToString(address);
}

std::vector<std::string> IPv4Utils::generateInterfaceList(bool includeLoopback)
{
  std::vector<std::string> texts;
  for (unsigned int address : generateInterfaceIpList(includeLoopback))
    texts.push_back(convertIpToString(address));
  return texts;
}
}
}
