#ifndef KORV_FRAMEWORK_BINDING_IPV4UTILS_H
#define KORV_FRAMEWORK_BINDING_IPV4UTILS_H

// IPv4 address checks and the machine's interface addresses. Numeric addresses are
// unsigned 32-bit values in network byte order, as the socket functions give them:
// 127.0.0.1 is stored as the bytes 127, 0, 0, 1.

#include <string>
#include <vector>

struct ifaddrs;

namespace NET
{
namespace UTILS
{
const std::string LIMITED_BROADCAST_ADDRESS = "255.255.255.255";
const std::string LOCALHOST_IP_STR = "127.0.0.1";

class IPv4Utils
{
public:
  // A text the inet_addr rules accept (one to four parts, decimal, octal with a
  // leading 0 or hexadecimal with 0x) that is neither 0.0.0.0 nor all ones;
  // 255.255.255.255 and 127.0.0.1 are valid. The empty text is not.
  static bool isValidAddress(const std::string& address);
  // Whether the text parses to an address in 224.0.0.0/4. Unparsable texts are not.
  static bool isMulticastAddress(const std::string& address);
  // This machine's host name; empty when it cannot be read.
  static std::string getHostname();
  // Dotted text of an address in network byte order.
  static std::string convertIpToString(unsigned int address);
  // The IPv4 addresses of the machine's interfaces in the order the system lists
  // them, without 0.0.0.0 and, unless asked for, without 127.x.x.x. The same
  // address may appear more than once. Empty when the system cannot tell.
  static std::vector<unsigned int> generateInterfaceIpList(bool includeLoopback);
  // The first non-loopback interface address; 127.0.0.1 when there is none.
  static unsigned int getDefaultInterfaceIp();
  // Dotted text of getDefaultInterfaceIp(); empty when that is 0.
  static std::string getDefaultInterface();
  // Dotted texts of generateInterfaceIpList(includeLoopback), in the same order.
  static std::vector<std::string> generateInterfaceList(bool includeLoopback);
};

namespace detail
{
// The address filter of generateInterfaceIpList over a given interface list.
std::vector<unsigned int> interfaceIps(const struct ifaddrs* list, bool includeLoopback);
// getDefaultInterfaceIp's choice from a list of non-loopback addresses.
unsigned int defaultInterfaceIp(const std::vector<unsigned int>& nonLoopback);
}
}
}

#endif
