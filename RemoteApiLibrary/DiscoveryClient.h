#ifndef KORV_REMOTEAPILIBRARY_DISCOVERYCLIENT_H
#define KORV_REMOTEAPILIBRARY_DISCOVERYCLIENT_H

// The client side of the remote-control protocol, for programs that drive the
// host: DiscoveryClient opens and closes sessions on the server's discovery
// port; Client holds one open session, sends commands on its command/reply
// stream and encodes the host's own data records as commands. Both belong to one
// thread and block it for up to their time-outs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zmq {
class context_t;
}

namespace RemoteApi {
class Command;
class Response;
namespace Connection {
class Command;
class Response;
}  // namespace Connection
namespace PIData {
namespace ReferenceFrame {
class Frame;
}
}  // namespace PIData
}  // namespace RemoteApi

namespace PIData {
struct PIBeamHeader;
struct PIBeamPoint;
struct PICategoryDataPoint;
struct PICoordReferenceFrame;
struct PIGateHeader;
struct PIGatePoint;
struct PIGenericDataPoint;
struct PIPlatformHeader;
struct PIPlatformPoint;
}  // namespace PIData

namespace UTILS {
class CommandReplyClient;
}

namespace RemoteApiLibrary {

class Client;

// What an open request may say of its client's host: the one rule of the server's
// check and of what the client library sends. A host name is any name a client's
// system can have (a kernel's "(none)", a 64-byte label, "büro-pc", "my host"):
// 1 to MAX_CLIENT_HOST_NAME_BYTES bytes without a NUL, quoted wherever it is shown.
// An IP address is an IPv4 address in dotted decimal or an IPv6 address (with an
// interface after '%').
constexpr std::size_t MAX_CLIENT_HOST_NAME_BYTES = 255;  // POSIX systems' longest host name
// Why the host name or the IP address cannot be a client's, or empty when it can.
std::string impossibleClientHostName(const std::string& name);
std::string impossibleClientIpAddress(const std::string& address);

class DiscoveryClient {
public:
  static constexpr unsigned short DEFAULT_DISCOVERY_PORT = 8482;
  static constexpr int DEFAULT_TIMEOUT_MS = 2500;

  explicit DiscoveryClient(zmq::context_t& context);

  void setAddress(const std::string& address);
  void setDescription(const std::string& description);
  void setHostname(const std::string& hostname);
  void setIpAddress(const std::string& ipAddress);
  void setDiscoveryPort(unsigned short port);
  void setTimeout(int milliseconds);
  std::string getLastError() const;

  // Whether a discovery server answers: an empty request (a heartbeat), answered
  // empty. 0 when it answered, 1 when not (see getLastError).
  int heartbeat();
  // Opens a session: a new client the caller owns, or null (see getLastError:
  // "The server refused the session: " and its reason when it said no). A host
  // name or an IP address that the server would refuse (a machine without an
  // address of its own, a name set by the caller past the bound) is left out of
  // the request, as the protocol allows.
  std::unique_ptr<Client> createClient();
  // Closes that session on the server: 0 closed, 1 failed.
  int closeClient(unsigned int serverId, unsigned int clientId);

private:
  int sendRequest_(const RemoteApi::Connection::Command& command, RemoteApi::Connection::Response& response);

  zmq::context_t& context_;
  std::string address_ = "localhost";
  unsigned short discoveryPort_ = DEFAULT_DISCOVERY_PORT;
  int timeoutMs_ = DEFAULT_TIMEOUT_MS;
  std::string description_;
  std::string hostname_;
  std::string ipAddress_;
  std::string lastError_;
};

// Results are RemoteApi::ReturnCode values: the stream's through translateCodes,
// RETURN_INVALID_MESSAGE (100) for a command that cannot be sent and
// RETURN_INVALID_RESPONSE (101) for a reply that cannot be read.
class Client {
public:
  // The largest command sent, the largest the server takes.
  static constexpr std::size_t MAX_COMMAND_BYTES = 64u * 1024u * 1024u;
  // How long createPlatform and addPlatformData wait for their replies.
  static constexpr unsigned int REPLY_TIMEOUT_MS = 5000;

  // Connects and negotiates (up to 5 s).
  Client(zmq::context_t& context, const std::string& address, unsigned short commandPort, unsigned short responsePort);
  virtual ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool isValid() const;
  std::string address() const;
  unsigned short commandPort() const;
  unsigned short responsePort() const;
  unsigned short discoveryPort() const;
  unsigned int clientId() const;
  unsigned int serverId() const;
  void setId(unsigned int serverId, unsigned int clientId);
  void setDiscoveryPort(unsigned short port);

  // Closes the session on the server and drops the stream in every case; true
  // when something failed (the text in `error` when given). Waits for the
  // server's answer for the longer of `timeoutMs` and the discovery client's
  // default time-out. Never throws.
  bool gracefulClose(int timeoutMs, std::string* error);

  int sendMessage(const std::vector<unsigned char>& command, std::uint16_t& sequence);
  int sendMessage(const RemoteApi::Command& command, std::uint16_t& sequence);
  int getResponse(std::uint16_t sequence, std::vector<unsigned char>& reply, unsigned int timeoutMs);
  // 101 when the reply's bytes do not parse as a RemoteApi::Response.
  int getResponse(std::uint16_t sequence, RemoteApi::Response& reply, unsigned int timeoutMs);
  int flushResponse(std::uint16_t sequence);
  int flushAllResponses(unsigned int timeoutMs);

  // Creates a platform from a header and its first point; `id` receives its id.
  // RETURN_INVALID_ARGUMENTS, nothing sent, when an encoder refused a value.
  int createPlatform(const PIData::PIPlatformHeader& header, const PIData::PIPlatformPoint& point, std::uint64_t& id);
  // Adds points to a platform: the reply's return code (0 when taken), 101 when
  // the reply has none.
  int addPlatformData(std::uint64_t id, const std::vector<PIData::PIPlatformPoint>& points);

  // Why the last encoder refused its values; empty after one that did not.
  std::string getLastError() const;

  // Encoders: each fills its part of `command` (creating what is absent) and
  // appends its points after those already there; RETURN_OK (0). A number that
  // the field's enumeration in the protocol does not declare (a reference
  // frame's coordinate system, vertical datum or magnetic variance, a beam or
  // gate type) is refused: RETURN_INVALID_ARGUMENTS (200), the command is left
  // as it was, and getLastError names the value. A server would otherwise read
  // the field as unset and use its default (a frame would become ECEF).
  int encodePlatform(const PIData::PIPlatformHeader& header, const std::vector<PIData::PIPlatformPoint>& points,
                     RemoteApi::Command& command) const;
  int encodePlatform(const PIData::PIPlatformHeader& header, const PIData::PIPlatformPoint& point,
                     RemoteApi::Command& command) const;
  int encodePlatformData(std::uint64_t id, const std::vector<PIData::PIPlatformPoint>& points,
                        RemoteApi::Command& command) const;
  int encodePlatformData(std::uint64_t id, const PIData::PIPlatformPoint& point, RemoteApi::Command& command) const;
  int encodeBeam(std::int64_t hostPlatform, const PIData::PIBeamHeader& header,
                const std::vector<PIData::PIBeamPoint>& points, RemoteApi::Command& command) const;
  int encodeBeam(std::int64_t hostPlatform, const PIData::PIBeamHeader& header, const PIData::PIBeamPoint& point,
                RemoteApi::Command& command) const;
  int encodeBeamData(std::uint64_t id, const std::vector<PIData::PIBeamPoint>& points, RemoteApi::Command& command) const;
  int encodeBeamData(std::uint64_t id, const PIData::PIBeamPoint& point, RemoteApi::Command& command) const;
  int encodeGate(std::int64_t hostBeam, const PIData::PIGateHeader& header,
                const std::vector<PIData::PIGatePoint>& points, RemoteApi::Command& command) const;
  int encodeGate(std::int64_t hostBeam, const PIData::PIGateHeader& header, const PIData::PIGatePoint& point,
                RemoteApi::Command& command) const;
  int encodeGateData(std::uint64_t id, const std::vector<PIData::PIGatePoint>& points, RemoteApi::Command& command) const;
  int encodeGateData(std::uint64_t id, const PIData::PIGatePoint& point, RemoteApi::Command& command) const;
  int encodeCategory(std::uint64_t id, const std::vector<PIData::PICategoryDataPoint>& points,
                     RemoteApi::Command& command) const;
  int encodeCategory(std::uint64_t id, const PIData::PICategoryDataPoint& point, RemoteApi::Command& command) const;
  int encodeGeneric(std::uint64_t id, const std::vector<PIData::PIGenericDataPoint>& points,
                   RemoteApi::Command& command) const;
  int encodeGeneric(std::uint64_t id, const PIData::PIGenericDataPoint& point, RemoteApi::Command& command) const;
  int encodeCoordReferenceFrame(const PIData::PICoordReferenceFrame& frame,
                               RemoteApi::PIData::ReferenceFrame::Frame* out) const;

private:
  int getReturnCodeOnlyResponse_(std::uint16_t sequence, std::string* description, int* returnCode);

  std::unique_ptr<UTILS::CommandReplyClient> stream_;
  unsigned int serverId_ = 0;
  unsigned int clientId_ = 0;
  unsigned short discoveryPort_ = 0;
  mutable std::string lastError_;  // the encoders' (const) refusals
};

}  // namespace RemoteApiLibrary

#endif
