/*
 * Opens, uses and closes a client's session with a remote server. DiscoveryClient sends single
 * protobuf requests to the server's discovery port and turns a successful open reply into a Client
 * bound to its own command and response ports. Client sends commands over that stream, fetches
 * each reply by the sequence number the send produced, and goes back through a temporary
 * DiscoveryClient to close. Its encode methods touch no socket: they check enumeration values,
 * then fill a Command from PIData records for the caller to send. Client reports failures as
 * RemoteApi return codes, DiscoveryClient as 1 or a null pointer with a text in getLastError().
 */
#include "RemoteApiLibrary/DiscoveryClient.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <google/protobuf/descriptor.h>
#include <zmq.hpp>

#include <algorithm>
#include <climits>
#include <exception>
#include <set>

#include "RemoteApiLibrary/CommandReplyStream.h"
#include "RemoteApiLibrary/Multipart.h"
#include "RemoteApiLibrary/RemoteApiLibrary.h"
#include "RemoteApiLibrary/ZeroMQLibrary.h"
#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/schema/SchemaFiles.h"
#include "core/String.h"
#include "framework/binding/IPv4Utils.h"
#include "framework/data/PIDataRecords.h"
#include "utils/ProtobufUtils.h"

namespace RemoteApiLibrary {
namespace {

// An interface name after an IPv6 address's '%': letters, digits, '-', '_' and
// '.', shorter than the system's bound.
bool isInterfaceName(const std::string& name)
{
  // IF_NAMESIZE includes the terminating NUL, hence >= and not >: where it is 16, the longest name
  // is 15 characters.
  if (name.empty() || name.size() >= IF_NAMESIZE)
    return false;
  // Explicit ranges do not depend on the locale and are well defined for negative char values,
  // which std::isalnum is not.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
  });
}

std::string quotedClientField(const std::string& text) { return "\"" + korvCore::quotedForMessage(text, 80) + "\""; }

}  // namespace

// Returns the reason the name is refused, or an empty string when it is acceptable; createClient()
// tests the result with empty().
std::string impossibleClientHostName(const std::string& name)
{
  if (name.empty())
    return "Impossible client host name: empty.";
  // The message gives the length and not the name, so an oversized name is not copied into it.
  if (name.size() > MAX_CLIENT_HOST_NAME_BYTES)
    return "Impossible client host name: " + std::to_string(name.size()) + " bytes (at most " +
           std::to_string(MAX_CLIENT_HOST_NAME_BYTES) + ").";
  if (name.find('\0') != std::string::npos)
    return "Impossible client host name " + quotedClientField(name) + ": it holds a NUL byte.";
  return std::string();
}

// Same convention as impossibleClientHostName(): an empty result means the address is acceptable.
std::string impossibleClientIpAddress(const std::string& address)
{
  if (address.empty())
    return "Impossible client IP address: empty.";
  bool possible = false;
  if (address.find('\0') == std::string::npos) {
    in_addr v4{};
    in6_addr v6{};
    const std::size_t percent = address.find('%');
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
      possible = true;
    else if (percent == std::string::npos || isInterfaceName(address.substr(percent + 1)))
      possible = inet_pton(AF_INET6, address.substr(0, percent).c_str(), &v6) == 1;
  }
  return possible ? std::string() : "Impossible client IP address " + quotedClientField(address) + ": not an IPv4 or IPv6 address.";
}

// ---------------------------------------------------------------------------
// DiscoveryClient

DiscoveryClient::DiscoveryClient(zmq::context_t& context)
    : context_(context),
      description_("Client Factory PID " + std::to_string(::getpid())),
      hostname_(NET::UTILS::IPv4Utils::getHostname()),
      ipAddress_(NET::UTILS::IPv4Utils::getDefaultInterface())
{
}

void DiscoveryClient::setAddress(const std::string& address) { address_ = address; }
void DiscoveryClient::setDescription(const std::string& description) { description_ = description; }
void DiscoveryClient::setHostname(const std::string& hostname) { hostname_ = hostname; }
void DiscoveryClient::setIpAddress(const std::string& ipAddress) { ipAddress_ = ipAddress; }
void DiscoveryClient::setDiscoveryPort(unsigned short port) { discoveryPort_ = port; }
void DiscoveryClient::setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
std::string DiscoveryClient::getLastError() const { return lastError_; }

// Performs one complete exchange: connect, send, wait, receive, parse. Returns 0 with `response`
// filled, or 1 with the reason in lastError_. The 0 only means that a reply arrived and could be
// parsed; whether the server agreed is for the caller to read from `response`.
int DiscoveryClient::sendRequest_(const RemoteApi::Connection::Command& command,
                                  RemoteApi::Connection::Response& response)
{
  lastError_.clear();
  // Each request gets a new socket. A REQ socket must alternate send and receive, so one whose
  // reply never came could not simply be used for the next request.
  UTILS::ZmqSocketFactory factory(context_);
  factory.setSocketType(ZMQ_REQ);
  factory.setAddress(address_);
  factory.setPort(discoveryPort_);
  factory.setBindMode(UTILS::ZmqSocketFactory::CONNECT);
  std::unique_ptr<zmq::socket_t> socket = factory.create();  // closed (linger 0) whatever happens
  if (!socket) {
    lastError_ = "Failed to create REQ socket.";
    return 1;
  }
  std::string bytes;
  if (!command.SerializeToString(&bytes)) {
    lastError_ = "Failed to serialize request data.";
    return 1;
  }
  try {
    UTILS::MultipartSender sender;
    sender.addPart(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    // ZMQ_DONTWAIT keeps the send from blocking; the only intended wait is the poll below, which
    // timeoutMs_ bounds.
    if (sender.send(*socket, ZMQ_DONTWAIT) != 0) {
      lastError_ = "Failed to send() Connection command.";
      return 1;
    }
    zmq::pollitem_t item{socket->handle(), 0, ZMQ_POLLIN, 0};
    // poll() returns 0 when the time ran out with nothing to read. Its errors arrive as
    // zmq::error_t and are caught below.
    if (zmq::poll(&item, 1, std::chrono::milliseconds(timeoutMs_)) == 0) {
      lastError_ = "Failed to receive response from discovery server.";
      return 1;
    }
  } catch (const zmq::error_t& error) {
    lastError_ = std::string("Failed waiting for response from discovery server: ") + error.what();
    return 1;
  }
  UTILS::MultipartReceiver receiver;
  // The poll has already reported a message, so this read need not wait. A result of 1 is treated
  // as "would have blocked" and 2 as a failure. A 0 without any part also counts as a failure,
  // which guarantees that part 0 exists when it is read below.
  const int received = receiver.receive(*socket, ZMQ_DONTWAIT);
  if (received == 2 || (received == 0 && receiver.size() == 0)) {
    lastError_ = "REQ/REP receive() failed";
    return 1;
  }
  if (received == 1) {
    lastError_ = "REQ/REP receive() blocked when it should not have.";
    return 1;
  }
  const std::vector<unsigned char> reply = receiver.readBytes(0);
  // The length is compared with INT_MAX before the cast, since a larger one would not fit the
  // parser's int. Only the first part of the reply is parsed.
  if (reply.size() > static_cast<size_t>(INT_MAX) || !checkedParse(response, reply.data(), static_cast<int>(reply.size()))) {
    lastError_ = "Failed to deserialize response from server.";
    return 1;
  }
  return 0;
}

// Succeeds when any parsable reply comes back in time; the content of the response is not looked
// at.
int DiscoveryClient::heartbeat()
{
  // A command with nothing set is sent as an empty request; the reply is empty.
  const RemoteApi::Connection::Command empty;
  RemoteApi::Connection::Response response;
  return sendRequest_(empty, response);
}

// Asks the server for a session and connects a Client to the two ports it assigns. Returns null on
// failure, with the reason in lastError_. A session that was granted but cannot be used is closed
// again before returning.
std::unique_ptr<Client> DiscoveryClient::createClient()
{
  RemoteApi::Connection::Command command;
  RemoteApi::Connection::OpenConnection* open = command.mutable_open();
  open->set_clientdescription(description_);
  // Only what the server's check takes: the server refuses a session to a request
  // whose host fields cannot be, and both may be left out.
  if (impossibleClientHostName(hostname_).empty())
    open->set_clienthostname(hostname_);
  if (impossibleClientIpAddress(ipAddress_).empty())
    open->set_clientipaddress(ipAddress_);
  RemoteApi::Connection::Response response;
  if (sendRequest_(command, response) != 0)
    return nullptr;
  const RemoteApi::Connection::ClientPorts& ports = response.ports();
  // An unset port reads as 0 and is refused. The upper bound protects the casts to unsigned short
  // below: 70000 would otherwise silently become port 4464.
  const bool usable = ports.commandport() != 0 && ports.responseport() != 0 && ports.commandport() <= 0xFFFF &&
                      ports.responseport() <= 0xFFFF;
  if (!usable) {
    // A server that said no says why; one that answered without usable ports and
    // without a reason could not make them.
    if (response.has_response() && response.response().has_returncode())
      lastError_ = "The server refused the session: " +
                   (response.response().description().empty()
                        ? "code " + std::to_string(response.response().returncode()) + "."
                        : korvCore::quotedForMessage(response.response().description(), 400));
    else
      lastError_ = "Server is unable to allocate command and response ports.";
    return nullptr;
  }
  auto client = std::make_unique<Client>(context_, address_, static_cast<unsigned short>(ports.commandport()),
                                         static_cast<unsigned short>(ports.responseport()));
  // gracefulClose() needs both ids and the discovery port to name the session to the server, so
  // they are set before the Client is handed out.
  client->setId(ports.serverid(), ports.clientid());
  client->setDiscoveryPort(discoveryPort_);
  if (!client->isValid()) {
    // Destroying an invalid Client sends nothing, because gracefulClose() stops at its isValid()
    // test. The close request therefore has to be made explicitly here.
    client.reset();
    closeClient(ports.serverid(), ports.clientid());  // the session opened on the server goes at once
    // Set after closeClient(), which clears lastError_ and may put its own failure there; in the
    // other order this message would be lost.
    lastError_ = "Failed to negotiate. Are you attempting to reuse ports?";
    return nullptr;
  }
  return client;
}

// Ends a session by its pair of ids. Returns 1 both when the exchange fails and when the server
// answers with anything but RETURN_OK; lastError_ tells the two apart.
int DiscoveryClient::closeClient(unsigned int serverId, unsigned int clientId)
{
  RemoteApi::Connection::Command command;
  command.mutable_close()->set_closeclientid(clientId);
  command.mutable_close()->set_closeserverid(serverId);
  RemoteApi::Connection::Response response;
  if (sendRequest_(command, response) != 0)
    return 1;
  if (response.response().returncode() != RemoteApi::RETURN_OK) {
    lastError_ = "Server unable to close: " + response.response().description();
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Client

Client::Client(zmq::context_t& context, const std::string& address, unsigned short commandPort,
               unsigned short responsePort)
    : stream_(std::make_unique<UTILS::CommandReplyClient>(context, address, commandPort, responsePort))
{
}

Client::~Client()
{
  // gracefulClose() turns exceptions into text, so a failed close request does not throw out of
  // the destructor. If the caller has already closed the session, stream_ is null and no second
  // request is sent. The 500 is a minimum request that gracefulClose() raises to
  // DEFAULT_TIMEOUT_MS if that is larger.
  gracefulClose(500, nullptr);
  stream_.reset();
}

// Becomes false for good once gracefulClose() has dropped the stream. From then on the address
// reads as empty, both stream ports as 0, and sends and receives return RETURN_INVALID.
bool Client::isValid() const { return stream_ && stream_->isValid(); }
std::string Client::address() const { return stream_ ? stream_->address() : std::string(); }
unsigned short Client::commandPort() const { return stream_ ? stream_->commandPort() : 0; }
unsigned short Client::responsePort() const { return stream_ ? stream_->responsePort() : 0; }
unsigned short Client::discoveryPort() const { return discoveryPort_; }
unsigned int Client::clientId() const { return clientId_; }
unsigned int Client::serverId() const { return serverId_; }

void Client::setId(unsigned int serverId, unsigned int clientId)
{
  serverId_ = serverId;
  clientId_ = clientId;
}

void Client::setDiscoveryPort(unsigned short port) { discoveryPort_ = port; }

// Asks the server to end the session, then drops the stream whatever the answer was. The result is
// true when there is a failure to report and false when the server confirmed the close. `error`
// may be null; otherwise it receives the failure text, or an empty string on success.
bool Client::gracefulClose(int timeoutMs, std::string* error)
{
  std::string text;
  try {
    if (!isValid()) {
      text = "Client is not connected.";
    } else if (discoveryPort_ == 0) {
      text = "Discovery port is not configured.";
    } else {
      // The request runs on a context of its own and does not need the one this Client was
      // constructed with. It is declared before `discovery`, which refers to it, and so is
      // destroyed after it.
      zmq::context_t context;
      DiscoveryClient discovery(context);
      discovery.setAddress(stream_->address());
      discovery.setDiscoveryPort(discoveryPort_);
      // A caller can lengthen the wait but not shorten it below the default.
      discovery.setTimeout(std::max(timeoutMs, DiscoveryClient::DEFAULT_TIMEOUT_MS));
      if (discovery.closeClient(serverId_, clientId_) != 0)
        text = discovery.getLastError();
    }
  } catch (const std::exception& failure) {
    text = std::string("Could not close the session: ") + failure.what();
  } catch (...) {
    text = "Could not close the session.";
  }
  // This comes after the request because the address is read from the stream. A second call then
  // finds no stream and reports "Client is not connected."
  stream_.reset();
  if (error != nullptr)
    *error = text;
  return !text.empty();
}

// Sends bytes that are already serialized. On success `sequence` is the number to pass to
// getResponse() or flushResponse() for this command.
int Client::sendMessage(const std::vector<unsigned char>& command, std::uint16_t& sequence)
{
  if (!isValid())
    return RemoteApi::RETURN_INVALID;
  // Accepted sizes run from 1 to MAX_COMMAND_BYTES inclusive.
  if (command.empty() || command.size() > MAX_COMMAND_BYTES)
    return RemoteApi::RETURN_INVALID_MESSAGE;
  return translateCodes(stream_->sendMessage(sequence, command, 0));
}

int Client::sendMessage(const RemoteApi::Command& command, std::uint16_t& sequence)
{
  if (!isValid())
    return RemoteApi::RETURN_INVALID;
  // The size is checked before the buffer is allocated. It is 0 for a command with nothing set,
  // such as one that encodePlatformData() left untouched because there were no points.
  const size_t size = command.ByteSizeLong();
  if (size == 0 || size > MAX_COMMAND_BYTES)
    return RemoteApi::RETURN_INVALID_MESSAGE;
  std::vector<unsigned char> bytes(size);
  try {
    if (!command.SerializeToArray(bytes.data(), static_cast<int>(size)))
      return RemoteApi::RETURN_INVALID_MESSAGE;
  } catch (const std::exception&) {
    return RemoteApi::RETURN_INVALID_MESSAGE;
  }
  return sendMessage(bytes, sequence);
}

// Hands back the reply unparsed. `reply` is emptied before waiting, so old bytes do not survive a
// time-out, but it is left alone when the client is not valid.
int Client::getResponse(std::uint16_t sequence, std::vector<unsigned char>& reply, unsigned int timeoutMs)
{
  if (!isValid())
    return RemoteApi::RETURN_INVALID;
  reply.clear();
  return translateCodes(stream_->getResponse(sequence, reply, timeoutMs));
}

// Fetches and parses a reply. `reply` keeps its previous content when the client is invalid or the
// stream reports a failure; it is cleared only once bytes have been received. An empty payload is
// valid and gives an empty Response with RETURN_OK.
int Client::getResponse(std::uint16_t sequence, RemoteApi::Response& reply, unsigned int timeoutMs)
{
  if (!isValid())
    return RemoteApi::RETURN_INVALID;
  std::vector<unsigned char> bytes;
  const UTILS::ConnectionState state = stream_->getResponse(sequence, bytes, timeoutMs);
  if (state != UTILS::CONNECTION_OK)
    return translateCodes(state);
  reply.Clear();
  if (!bytes.empty() &&
      (bytes.size() > static_cast<size_t>(INT_MAX) || !checkedParse(reply, bytes.data(), static_cast<int>(bytes.size())))) {
    // A failed parse can leave some fields filled, so they are wiped and the caller does not see
    // half a reply.
    reply.Clear();
    return RemoteApi::RETURN_INVALID_RESPONSE;
  }
  return RemoteApi::RETURN_OK;
}

int Client::flushResponse(std::uint16_t sequence)
{
  return isValid() ? translateCodes(stream_->flushResponse(sequence)) : RemoteApi::RETURN_INVALID;
}

int Client::flushAllResponses(unsigned int timeoutMs)
{
  return isValid() ? translateCodes(stream_->flushAllResponses(timeoutMs)) : RemoteApi::RETURN_INVALID;
}

// Keeps two results apart: the return value says whether a usable reply was read, while the
// server's own verdict goes to *returnCode. A 0 here can therefore accompany a refusal by the
// server. Either pointer may be null when the caller does not need that value.
int Client::getReturnCodeOnlyResponse_(std::uint16_t sequence, std::string* description, int* returnCode)
{
  RemoteApi::Response reply;
  const int result = getResponse(sequence, reply, REPLY_TIMEOUT_MS);
  if (result != 0)
    return result;
  // dynamic_cast yields null for a null pointer as well as for a message of another type, so the
  // single test below covers both.
  const auto* found = dynamic_cast<const RemoteApi::ReturnCodeOnlyResponse*>(UTILS::protobuf::getMessage(reply, "response"));
  if (found == nullptr || !found->has_returncode())
    return RemoteApi::RETURN_INVALID_RESPONSE;
  if (description != nullptr)
    *description = found->description();
  if (returnCode != nullptr)
    *returnCode = found->returncode();
  return 0;
}

// Sends the create command and waits up to REPLY_TIMEOUT_MS for the reply carrying the new
// platform's id. Returns 0 on success, otherwise the code of the first step that failed.
int Client::createPlatform(const PIData::PIPlatformHeader& header, const PIData::PIPlatformPoint& point,
                           std::uint64_t& id)
{
  // Cleared first so that `id` is 0 on every failure path and does not keep a value from an
  // earlier call.
  id = 0;
  RemoteApi::Command command;
  if (const int refused = encodePlatform(header, point, command))
    return refused;
  std::uint16_t sequence = 0;
  int result = sendMessage(command, sequence);
  if (result != 0)
    return result;
  RemoteApi::Response reply;
  result = getResponse(sequence, reply, REPLY_TIMEOUT_MS);
  if (result != 0)
    return result;
  const auto* platform =
      dynamic_cast<const RemoteApi::PIData::Platform::Response*>(UTILS::protobuf::getMessage(reply, "piData.platform"));
  // The presence test matters because an absent uniqueid would read as 0 and look like a real
  // answer.
  if (platform == nullptr || !platform->has_uniqueid())
    return RemoteApi::RETURN_INVALID_RESPONSE;
  id = platform->uniqueid();
  return 0;
}

// Sends points for an existing platform and waits for the server's verdict. With an empty list the
// encoder succeeds but leaves the command empty, so on a valid client sendMessage() answers
// RETURN_INVALID_MESSAGE and nothing is sent.
int Client::addPlatformData(std::uint64_t id, const std::vector<PIData::PIPlatformPoint>& points)
{
  RemoteApi::Command command;
  if (const int refused = encodePlatformData(id, points, command))
    return refused;
  std::uint16_t sequence = 0;
  const int result = sendMessage(command, sequence);
  if (result != 0)
    return result;
  int returnCode = 0;
  const int read = getReturnCodeOnlyResponse_(sequence, nullptr, &returnCode);
  // A failure to read the reply takes precedence; only a reply that was read passes on the
  // server's code.
  return read != 0 ? read : returnCode;
}

// ---------------------------------------------------------------------------
// Encoders

namespace {

// Writes one platform point. Time and position are sent unconditionally, orientation and velocity
// only when present, so the receiver can tell "not given" from zero.
void encodePoint(const PIData::PIPlatformPoint& point, RemoteApi::PIData::Platform::Point* out)
{
  out->set_time(point.time);
  out->mutable_position()->set_x(point.position.x);
  out->mutable_position()->set_y(point.position.y);
  out->mutable_position()->set_z(point.position.z);
  // Only x is tested, and it stands for the whole group: if it is PI_INVALID_DOUBLE, y and z are
  // dropped too, and if it is valid, y and z are sent as they are. The casts reduce the angles to
  // float precision.
  if (point.orientation.x != PIData::PI_INVALID_DOUBLE) {
    out->mutable_orientation()->set_psi_yaw(static_cast<float>(point.orientation.x));
    out->mutable_orientation()->set_theta_pitch(static_cast<float>(point.orientation.y));
    out->mutable_orientation()->set_phi_roll(static_cast<float>(point.orientation.z));
  }
  if (point.velocity.x != PIData::PI_INVALID_DOUBLE) {
    out->mutable_velocity()->set_vx(static_cast<float>(point.velocity.x));
    out->mutable_velocity()->set_vy(static_cast<float>(point.velocity.y));
    out->mutable_velocity()->set_vz(static_cast<float>(point.velocity.z));
  }
  // The record's fourth group is not part of the protocol.
}

void encodeBeamPoint(const PIData::PIBeamPoint& point, RemoteApi::PIData::Beam::Point* out)
{
  out->set_time(point.time);
  out->set_azimuth(point.azimuth);
  out->set_elevation(point.elevation);
  out->set_length(point.length);
}

void encodeGatePoint(const PIData::PIGatePoint& point, RemoteApi::PIData::Gate::Point* out)
{
  out->set_time(point.time);
  out->set_azimuth(point.azimuth);
  out->set_elevation(point.elevation);
  out->set_width(point.width);
  out->set_height(point.height);
  out->set_minrange(point.minRange);
  out->set_maxrange(point.maxRange);
  out->set_centroid(point.centroid);
}

}  // namespace

namespace {

// Whether `value` is a number the enumeration declares; when not, `error` says
// which value of which field, and the numbers the protocol has.
bool declared(const google::protobuf::EnumDescriptor* type, int value, const char* field, std::string& error)
{
  if (type->FindValueByNumber(value) != nullptr)
    return true;
  // A set lists each number once and in ascending order, even if the enumeration has aliases or
  // declares its values out of order. With declared numbers 0, 1 and 3, a beam type of 2 gives
  // "Beam type 2 is not one of the protocol's values (0, 1, 3)."
  std::set<int> numbers;
  for (int i = 0; i < type->value_count(); ++i)
    numbers.insert(type->value(i)->number());
  std::string list;
  for (int number : numbers)
    list += (list.empty() ? "" : ", ") + std::to_string(number);
  error = std::string(field) + " " + std::to_string(value) + " is not one of the protocol's values (" + list + ").";
  return false;
}

bool frameDeclared(const PIData::PICoordReferenceFrame& frame, std::string& error)
{
  namespace RF = RemoteApi::PIData::ReferenceFrame;
  // Evaluation stops at the first bad value, so `error` describes that one alone.
  return declared(RF::CoordSystem_descriptor(), frame.coordSystem, "Coordinate system", error) &&
         declared(RF::VerticalDatum_descriptor(), frame.verticalDatum, "Vertical datum", error) &&
         declared(RF::MagneticVariance_descriptor(), frame.magneticVariance, "Magnetic variance", error);
}

// The frame, every value of it already checked.
void fillFrame(const PIData::PICoordReferenceFrame& frame, RemoteApi::PIData::ReferenceFrame::Frame* out)
{
  namespace RF = RemoteApi::PIData::ReferenceFrame;
  // The casts to enumeration types do not check anything themselves, which is why frameDeclared()
  // must have accepted the frame first.
  out->set_system(static_cast<RF::CoordSystem>(frame.coordSystem));
  out->mutable_originlla()->set_x(frame.originLla.x);
  out->mutable_originlla()->set_y(frame.originLla.y);
  out->mutable_originlla()->set_z(frame.originLla.z);
  out->set_vertical(static_cast<RF::VerticalDatum>(frame.verticalDatum));
  out->set_uservertoffsetvalue(frame.userVertOffsetValue);
  out->set_magneticvariance(static_cast<RF::MagneticVariance>(frame.magneticVariance));
  out->set_usermagvarvalue(frame.userMagVarValue);
  out->set_tpxoffset(frame.tpXOffset);
  out->set_tpyoffset(frame.tpYOffset);
  out->set_tpangle(frame.tpAngle);
  out->set_referencetimeeci(frame.referenceTimeEci);
}

}  // namespace

// Describes the latest encode call and is empty if that call was accepted. Send and receive
// failures are not recorded here; they are reported by return code, and gracefulClose() has its
// own error string.
std::string Client::getLastError() const { return lastError_; }

// On a refusal `out` is not touched.
int Client::encodeCoordReferenceFrame(const PIData::PICoordReferenceFrame& frame,
                                      RemoteApi::PIData::ReferenceFrame::Frame* out) const
{
  lastError_.clear();
  if (!frameDeclared(frame, lastError_))
    return RemoteApi::RETURN_INVALID_ARGUMENTS;
  fillFrame(frame, out);
  return RemoteApi::RETURN_OK;
}

// Builds the command that creates a platform, with its first points. The message carries one frame
// for all points, taken from the first; the frames of later points are neither checked nor sent,
// so the caller must pass points that share a frame.
int Client::encodePlatform(const PIData::PIPlatformHeader& header, const std::vector<PIData::PIPlatformPoint>& points,
                           RemoteApi::Command& command) const
{
  lastError_.clear();
  // Checked before any mutable_ call, because those create the submessages. A refused frame thus
  // leaves `command` as it was.
  if (!points.empty() && !frameDeclared(points.front().frame, lastError_))
    return RemoteApi::RETURN_INVALID_ARGUMENTS;
  auto* create = command.mutable_pidata()->mutable_platform()->mutable_create();
  create->mutable_header()->set_name(header.name);
  create->mutable_header()->set_iconname(header.iconName);
  create->mutable_header()->set_originalid(header.originalId);
  // With no point to take a frame from, the platform is created with the LLA coordinate system and
  // no other frame field set.
  if (points.empty())
    create->mutable_frame()->set_system(RemoteApi::PIData::ReferenceFrame::COORDSYS_LLA);
  else
    fillFrame(points.front().frame, create->mutable_frame());
  // Points are appended and `command` is not cleared first, so encoding twice into the same
  // command keeps the earlier points as well. The other encoders append in the same way.
  for (const PIData::PIPlatformPoint& point : points)
    encodePoint(point, create->add_points());
  return RemoteApi::RETURN_OK;
}

// The single-record overloads wrap their argument in a one-element vector, so checks and field
// mapping exist only once, in the vector versions.
int Client::encodePlatform(const PIData::PIPlatformHeader& header, const PIData::PIPlatformPoint& point,
                           RemoteApi::Command& command) const
{
  return encodePlatform(header, std::vector<PIData::PIPlatformPoint>{point}, command);
}

// Builds the command that adds points to the platform `id`. As in encodePlatform(), the first
// point's frame is sent for all of them.
int Client::encodePlatformData(std::uint64_t id, const std::vector<PIData::PIPlatformPoint>& points,
                               RemoteApi::Command& command) const
{
  lastError_.clear();
  // Nothing to add is not an error, but `command` stays untouched; if it was empty, sendMessage()
  // will refuse it.
  if (points.empty())
    return RemoteApi::RETURN_OK;
  if (!frameDeclared(points.front().frame, lastError_))
    return RemoteApi::RETURN_INVALID_ARGUMENTS;
  auto* add = command.mutable_pidata()->mutable_platform()->mutable_adddata();
  add->set_id(id);
  fillFrame(points.front().frame, add->mutable_frame());
  for (const PIData::PIPlatformPoint& point : points)
    encodePoint(point, add->add_points());
  return RemoteApi::RETURN_OK;
}

int Client::encodePlatformData(std::uint64_t id, const PIData::PIPlatformPoint& point, RemoteApi::Command& command) const
{
  return encodePlatformData(id, std::vector<PIData::PIPlatformPoint>{point}, command);
}

// Builds the command that creates a beam on a host platform. An empty point list is accepted and
// creates the beam from its header alone. Of the header, only the type is checked.
int Client::encodeBeam(std::int64_t hostPlatform, const PIData::PIBeamHeader& header,
                       const std::vector<PIData::PIBeamPoint>& points, RemoteApi::Command& command) const
{
  lastError_.clear();
  if (!declared(RemoteApi::PIData::Beam::Type_descriptor(), header.type, "Beam type", lastError_))
    return RemoteApi::RETURN_INVALID_ARGUMENTS;
  auto* create = command.mutable_pidata()->mutable_beam()->mutable_create();
  // The conversion keeps the bit pattern, so a negative host is not refused: -1 is sent as
  // 18446744073709551615.
  create->set_hostplatform(static_cast<std::uint64_t>(hostPlatform));
  auto* out = create->mutable_header();
  out->set_name(header.name);
  out->set_azimuthoffset(header.azimuthOffset);
  out->set_elevationoffset(header.elevationOffset);
  out->set_horizontalbeamwidth(header.horizontalBeamWidth);
  out->set_verticalbeamwidth(header.verticalBeamWidth);
  out->set_targetplatform(header.targetPlatform);
  out->set_type(static_cast<RemoteApi::PIData::Beam::Type>(header.type));
  out->set_missileoffset(header.missileOffset);
  out->set_originalid(header.originalId);
  for (const PIData::PIBeamPoint& point : points)
    encodeBeamPoint(point, create->add_points());
  return RemoteApi::RETURN_OK;
}

int Client::encodeBeam(std::int64_t hostPlatform, const PIData::PIBeamHeader& header, const PIData::PIBeamPoint& point,
                       RemoteApi::Command& command) const
{
  return encodeBeam(hostPlatform, header, std::vector<PIData::PIBeamPoint>{point}, command);
}

// Beam points carry neither a frame nor an enumeration, so nothing can be refused here and the
// result is RETURN_OK in every case.
int Client::encodeBeamData(std::uint64_t id, const std::vector<PIData::PIBeamPoint>& points,
                           RemoteApi::Command& command) const
{
  // Cleared even though this method sets no error, so that an earlier refusal is not mistaken for
  // the outcome of this call.
  lastError_.clear();
  if (points.empty())
    return RemoteApi::RETURN_OK;
  auto* add = command.mutable_pidata()->mutable_beam()->mutable_adddata();
  add->set_id(id);
  for (const PIData::PIBeamPoint& point : points)
    encodeBeamPoint(point, add->add_points());
  return RemoteApi::RETURN_OK;
}

int Client::encodeBeamData(std::uint64_t id, const PIData::PIBeamPoint& point, RemoteApi::Command& command) const
{
  return encodeBeamData(id, std::vector<PIData::PIBeamPoint>{point}, command);
}

// Follows encodeBeam(): the type is checked before `command` is touched, a negative host keeps its
// bit pattern when made unsigned, and an empty list creates a gate without points.
int Client::encodeGate(std::int64_t hostBeam, const PIData::PIGateHeader& header,
                       const std::vector<PIData::PIGatePoint>& points, RemoteApi::Command& command) const
{
  lastError_.clear();
  if (!declared(RemoteApi::PIData::Gate::Type_descriptor(), header.type, "Gate type", lastError_))
    return RemoteApi::RETURN_INVALID_ARGUMENTS;
  auto* create = command.mutable_pidata()->mutable_gate()->mutable_create();
  create->set_hostbeam(static_cast<std::uint64_t>(hostBeam));
  create->mutable_header()->set_name(header.name);
  create->mutable_header()->set_originalid(header.originalId);
  create->mutable_header()->set_type(static_cast<RemoteApi::PIData::Gate::Type>(header.type));
  for (const PIData::PIGatePoint& point : points)
    encodeGatePoint(point, create->add_points());
  return RemoteApi::RETURN_OK;
}

int Client::encodeGate(std::int64_t hostBeam, const PIData::PIGateHeader& header, const PIData::PIGatePoint& point,
                       RemoteApi::Command& command) const
{
  return encodeGate(hostBeam, header, std::vector<PIData::PIGatePoint>{point}, command);
}

// As with encodeBeamData(), an empty list returns RETURN_OK and leaves `command` alone.
int Client::encodeGateData(std::uint64_t id, const std::vector<PIData::PIGatePoint>& points,
                           RemoteApi::Command& command) const
{
  lastError_.clear();
  if (points.empty())
    return RemoteApi::RETURN_OK;
  auto* add = command.mutable_pidata()->mutable_gate()->mutable_adddata();
  add->set_id(id);
  for (const PIData::PIGatePoint& point : points)
    encodeGatePoint(point, add->add_points());
  return RemoteApi::RETURN_OK;
}

int Client::encodeGateData(std::uint64_t id, const PIData::PIGatePoint& point, RemoteApi::Command& command) const
{
  return encodeGateData(id, std::vector<PIData::PIGatePoint>{point}, command);
}

// Adds category values to the object `id`. Unlike the platform, beam and gate data encoders, it
// has no early return for an empty list: the addcategory message is still created, so the command
// is not empty and sendMessage() does not refuse it as such.
int Client::encodeCategory(std::uint64_t id, const std::vector<PIData::PICategoryDataPoint>& points,
                           RemoteApi::Command& command) const
{
  lastError_.clear();
  auto* add = command.mutable_pidata()->mutable_scenario()->mutable_addcategory();
  add->set_id(id);
  for (const PIData::PICategoryDataPoint& point : points) {
    auto* out = add->add_points();
    out->set_time(point.time);
    out->set_category(point.category);
    out->set_value(point.value);
  }
  return RemoteApi::RETURN_OK;
}

int Client::encodeCategory(std::uint64_t id, const PIData::PICategoryDataPoint& point, RemoteApi::Command& command) const
{
  return encodeCategory(id, std::vector<PIData::PICategoryDataPoint>{point}, command);
}

// Adds tagged data, each item with its own expire time next to its time. An empty list still
// produces a command that holds the id, as in encodeCategory(). Neither tag nor data is checked
// here.
int Client::encodeGeneric(std::uint64_t id, const std::vector<PIData::PIGenericDataPoint>& points,
                          RemoteApi::Command& command) const
{
  lastError_.clear();
  auto* add = command.mutable_pidata()->mutable_scenario()->mutable_addgeneric();
  add->set_hostobjectorscenario(id);
  for (const PIData::PIGenericDataPoint& point : points) {
    auto* out = add->add_points();
    out->set_time(point.time);
    out->set_expiretime(point.expireTime);
    out->set_tag(point.tag);
    out->set_data(point.data);
  }
  return RemoteApi::RETURN_OK;
}

int Client::encodeGeneric(std::uint64_t id, const PIData::PIGenericDataPoint& point, RemoteApi::Command& command) const
{
  return encodeGeneric(id, std::vector<PIData::PIGenericDataPoint>{point}, command);
}

}  // namespace RemoteApiLibrary
