// ravelin-client: drives a host that runs ravelin, through the project's client
// library (RemoteApiLibrary/DiscoveryClient.h). It finds the server on its
// discovery port, opens a session, lists the scenario's platforms, creates a
// platform of the name it is given (or, when one of that name is there, moves it
// 0.01 degrees north, at the scenario's time: the map shows the move at once)
// and closes the session.
//
//   ravelin-client [--address HOST] [--port N] [--name NAME] [--timeout MS]
//
// Exit status 0 when all went well, 1 when the server could not be reached or
// refused something (the reason on standard error), 2 for wrong arguments.

#include <zmq.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RemoteApiLibrary/DiscoveryClient.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "core/NumberText.h"
#include "core/ValidNumber.h"
#include "framework/data/PIDataRecords.h"

namespace {

const char* const USAGE =
    "usage: ravelin-client [--address HOST] [--port N] [--name NAME] [--timeout MS]\n"
    "  --address HOST  where the host runs (default localhost)\n"
    "  --port N        ravelin's discovery port, 1-65535 (default 8482)\n"
    "  --name NAME     the platform to create, or to move when it is there (default \"Remote example\")\n"
    "  --timeout MS    how long to wait for each answer (default 2500)\n";

// Where a new platform starts: the harbour of examples/gog/harbour.gog.
constexpr double START_LATITUDE_DEG = 36.85;
constexpr double START_LONGITUDE_DEG = -75.98;
constexpr double MOVE_NORTH_DEG = 0.01;
constexpr double DEG = 3.14159265358979323846 / 180.0;

struct Options {
  std::string address = "localhost";
  unsigned short port = RemoteApiLibrary::DiscoveryClient::DEFAULT_DISCOVERY_PORT;
  std::string name = "Remote example";
  int timeoutMs = RemoteApiLibrary::DiscoveryClient::DEFAULT_TIMEOUT_MS;
};

// False, with the reason on standard error, for arguments that are not the options.
bool parse(int argc, char** argv, Options& options)
{
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << USAGE;
      std::exit(0);
    }
    if (option != "--address" && option != "--port" && option != "--name" && option != "--timeout") {
      std::cerr << "ravelin-client: unknown argument \"" << option << "\"\n" << USAGE;
      return false;
    }
    if (i + 1 >= argc) {
      std::cerr << "ravelin-client: " << option << " needs a value\n" << USAGE;
      return false;
    }
    const std::string value = argv[++i];
    std::uint16_t port = 0;
    std::int32_t timeout = 0;
    if (option == "--address" && !value.empty()) {
      options.address = value;
    } else if (option == "--port" && korvCore::isValidNumber(value, port, false) && port != 0) {
      options.port = port;
    } else if (option == "--name" && !value.empty()) {
      options.name = value;
    } else if (option == "--timeout" && korvCore::isValidNumber(value, timeout, false) && timeout > 0) {
      options.timeoutMs = timeout;
    } else {
      std::cerr << "ravelin-client: " << option << " \"" << value << "\" is not understood\n" << USAGE;
      return false;
    }
  }
  return true;
}

// "36.86000 N, 75.98000 W, 0 m".
std::string positionText(double latitudeRad, double longitudeRad, double altitudeM)
{
  const double lat = latitudeRad / DEG;
  const double lon = longitudeRad / DEG;
  return korvCore::realText(std::fabs(lat), 'f', 5) + (lat < 0 ? " S, " : " N, ") +
         korvCore::realText(std::fabs(lon), 'f', 5) + (lon < 0 ? " W, " : " E, ") +
         korvCore::realText(altitudeM, 'f', 0) + " m";
}

// One command and its reply. False, with `error` set, when no reply came or the
// server refused the command.
bool ask(RemoteApiLibrary::Client& client, const RemoteApi::Command& command, RemoteApi::Response& reply,
         unsigned int timeoutMs, std::string& error)
{
  std::uint16_t sequence = 0;
  int code = client.sendMessage(command, sequence);
  if (code == 0)
    code = client.getResponse(sequence, reply, timeoutMs);
  if (code != 0) {
    error = "no reply from the server (code " + std::to_string(code) + ")";
    return false;
  }
  if (reply.has_response() && reply.response().returncode() != RemoteApi::RETURN_OK) {
    error = "refused (code " + std::to_string(reply.response().returncode()) + "): " + reply.response().description();
    return false;
  }
  return true;
}

int fail(const std::string& what, const std::string& why)
{
  std::cerr << "ravelin-client: " << what << ": " << why << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv)
{
  Options options;
  if (!parse(argc, argv, options))
    return 2;
  const std::string server = options.address + ":" + std::to_string(options.port);
  const auto timeoutMs = static_cast<unsigned int>(options.timeoutMs);

  zmq::context_t context;
  RemoteApiLibrary::DiscoveryClient discovery(context);
  discovery.setAddress(options.address);
  discovery.setDiscoveryPort(options.port);
  discovery.setTimeout(options.timeoutMs);
  discovery.setDescription("ravelin-client example");

  // 1. The server: its discovery port answers a heartbeat.
  if (discovery.heartbeat() != 0)
    return fail("no Remote API server at " + server,
                discovery.getLastError() + " (is the host running ravelin, started with --autoStart or its window?)");
  std::cout << "Found the Remote API server at " << server << ".\n";

  // 2. A session of its own: a command port and a response port.
  std::unique_ptr<RemoteApiLibrary::Client> client = discovery.createClient();
  if (client == nullptr)
    return fail("could not open a session", discovery.getLastError());
  std::cout << "Opened session " << client->clientId() << " (commands on port " << client->commandPort()
            << ", responses on port " << client->responsePort() << ").\n";

  // 3. The platforms, by id and name, and the scenario's time.
  std::string error;
  RemoteApi::Command list;
  list.mutable_pidata()->mutable_scenario()->set_getplatformlist(true);
  RemoteApi::Response reply;
  if (!ask(*client, list, reply, timeoutMs, error))
    return fail("could not list the platforms", error);
  const auto& ids = reply.pidata().scenario().getlist().uniqueid();
  std::cout << ids.size() << (ids.size() == 1 ? " platform" : " platforms") << (ids.empty() ? ".\n" : ":\n");
  std::uint64_t found = 0;
  for (const std::uint64_t id : ids) {
    RemoteApi::Command header;
    header.mutable_pidata()->mutable_platform()->set_getheader(id);
    if (!ask(*client, header, reply, timeoutMs, error))
      return fail("could not read platform " + std::to_string(id), error);
    const std::string& name = reply.pidata().platform().getheader().name();
    std::cout << "  " << id << "  " << name << "\n";
    if (found == 0 && name == options.name)
      found = id;
  }
  RemoteApi::Command time;
  time.mutable_pidata()->mutable_scenario()->set_gettime(true);
  if (!ask(*client, time, reply, timeoutMs, error))
    return fail("could not read the scenario's time", error);
  const double now = reply.pidata().scenario().time();

  // 4. A new point at the scenario's time, which is where the map shows the
  // platform now: where it starts, or 0.01 degrees north of where the map showed
  // it (its last point at or before that time; its first when all are later). A
  // point of the same time as one it has counts over that one.
  PIData::PIPlatformPoint point;
  point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
  point.position = {START_LATITUDE_DEG * DEG, START_LONGITUDE_DEG * DEG, 0.0};
  point.time = now;
  if (found != 0) {
    RemoteApi::Command points;
    auto* get = points.mutable_pidata()->mutable_platform()->mutable_getdata();
    get->set_id(found);
    get->set_starttime(-1e12);
    get->set_endtime(1e12);
    if (!ask(*client, points, reply, timeoutMs, error))
      return fail("could not read where \"" + options.name + "\" is", error);
    const auto& had = reply.pidata().platform().points();
    if (!had.empty()) {
      int shown = 0;  // the points come in time order
      for (int i = 0; i < had.size() && had[i].time() <= now; ++i)
        shown = i;
      const auto& where = had[shown];
      const double north = where.position().x() + MOVE_NORTH_DEG * DEG;
      point.position = {north <= 89.0 * DEG ? north : START_LATITUDE_DEG * DEG, where.position().y(),
                        where.position().z()};
    }
    const int code = client->addPlatformData(found, {point});
    if (code != 0)
      return fail("could not move \"" + options.name + "\"", "code " + std::to_string(code));
    std::cout << "Moved platform \"" << options.name << "\" (id " << found << ") to "
              << positionText(point.position.x, point.position.y, point.position.z) << " at "
              << korvCore::realText(point.time, 'f', 1) << " s.\n";
  } else {
    PIData::PIPlatformHeader header;
    header.name = options.name;
    std::uint64_t id = 0;
    const int code = client->createPlatform(header, point, id);
    if (code != 0)
      return fail("could not create \"" + options.name + "\"",
                  "code " + std::to_string(code) + (client->getLastError().empty() ? "" : ": " + client->getLastError()));
    std::cout << "Created platform \"" << options.name << "\" (id " << id << ") at "
              << positionText(point.position.x, point.position.y, point.position.z) << " at "
              << korvCore::realText(point.time, 'f', 1) << " s.\n";
  }

  // 5. The close request: the session ends on the server.
  const unsigned int session = client->clientId();
  if (client->gracefulClose(options.timeoutMs, &error))
    return fail("could not close session " + std::to_string(session), error);
  std::cout << "Closed session " << session << ".\n";
  return 0;
}
