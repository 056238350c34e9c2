#ifndef KORV_PLUGINS_RAVELIN_TESTS_SESSIONTESTSUPPORT_H
#define KORV_PLUGINS_RAVELIN_TESTS_SESSIONTESTSUPPORT_H

// A server manager on 127.0.0.1 pumped by a thread of its own every 2 ms, a test
// processor for `piData.platform`, and a clock that runs with real time plus an
// offset the test moves forward (korvCore's replaceable time source), so the
// 2 s, 10 s and time-out delays pass without sleeping. The clock can also be
// stopped, so that no delay passes while the test waits for something else.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "RemoteApiLibrary/DiscoveryClient.h"
#include "RemoteApiLibrary/MessageProcessorInterface.h"
#include "RemoteApiLibrary/PassClock.h"
#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/tests/TransportTestSupport.h"
#include "core/SystemTimeSource.h"
#include "plugins/ravelin/ServerManager.h"
#include "plugins/ravelin/tests/ServerStart.h"
#include "standin/notify/korvNotify.h"

namespace ravelinTest {

// Platforms only: `create` records host id 500, 501, ... under the supplied id 7
// when free (else an automatic id) and answers it; `getHeader` answers the host
// id of a client id (0 when forgotten); `addData` is refused with 200.
class PlatformProcessor : public RemoteApiLibrary::MessageProcessorInterface {
public:
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, RemoteApiLibrary::IdMaps& ids) override
  {
    if (!command.has_pidata() || !command.pidata().has_platform())
      return 1;
    const auto& platform = command.pidata().platform();
    auto* reply = response.mutable_pidata()->mutable_platform();
    if (platform.has_create())
      reply->set_uniqueid(ids.entityCreateId(true, 7, 500 + created_++));
    else if (platform.has_getheader())
      reply->set_uniqueid(ids.entityInterface(platform.getheader()));
    else if (platform.has_adddata())
      setErrorCode(response, RemoteApi::RETURN_INVALID_ARGUMENTS, "Refused by the test.");
    else
      return 1;
    return 0;
  }

private:
  std::uint64_t created_ = 0;
};

inline RemoteApiLibrary::PackageProcessors platformPackages()
{
  RemoteApiLibrary::PackageProcessors packages;
  packages.data = std::make_unique<PlatformProcessor>();
  return packages;
}

// The pass clock (what the passes' budgets are measured by) standing still while the
// object lives: only advance() moves it, so a test decides when a budget runs out.
class StillPassClock {
public:
  StillPassClock()
  {
    now_ = std::chrono::steady_clock::now().time_since_epoch().count();
    previous_ = RemoteApiLibrary::setPassClockSource(&read);
  }
  ~StillPassClock() { RemoteApiLibrary::setPassClockSource(previous_); }
  StillPassClock(const StillPassClock&) = delete;
  StillPassClock& operator=(const StillPassClock&) = delete;
  static void advance(std::chrono::steady_clock::duration by) { now_ += by.count(); }

private:
  static std::chrono::steady_clock::time_point read()
  {
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(now_.load()));
  }
  inline static std::atomic<std::chrono::steady_clock::rep> now_{0};
  RemoteApiLibrary::PassClockSource previous_ = nullptr;
};

class ManagerFixture : public testing::Test {
protected:
  void SetUp() override
  {
    manager_ = std::make_unique<RemoteApiPlugin::ServerManager>();
    manager_->setIface("127.0.0.1");
    manager_->setPackageProcessorFactory(platformPackages);
  }
  void TearDown() override
  {
    stopPump();
    manager_.reset();
  }

  // Starts on a free loopback port (another when it was taken meanwhile) and
  // begins pumping.
  void startServer()
  {
    ASSERT_TRUE(startOnAFreePort(*manager_));
    startPump();
  }
  void startPump()
  {
    pumping_ = true;
    pump_ = std::thread([this] {
      while (pumping_) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          if (manager_->isRunning())
            manager_->processMessages();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  void stopPump()
  {
    pumping_ = false;
    if (pump_.joinable())
      pump_.join();
  }
  // Runs `f` on the manager between two passes.
  template <class F>
  auto with(F f)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return f(*manager_);
  }
  std::size_t clients()
  {
    return with([](RemoteApiPlugin::ServerManager& m) { return m.clientCount(); });
  }
  // What the sessions are, copied between two passes (the pump may free a session's
  // handle right after).
  struct Session
  {
    unsigned int clientId;
    std::string hostname;
    std::string ipAddress;
  };
  std::vector<Session> sessions()
  {
    return with([](RemoteApiPlugin::ServerManager& m) {
      std::vector<const RemoteApiPlugin::ServerHandle*> handles;
      m.getClients(handles);
      std::vector<Session> copied;
      for (const RemoteApiPlugin::ServerHandle* handle : handles)
        copied.push_back({handle->clientId(), handle->hostname(), handle->ipAddress()});
      return copied;
    });
  }
  // Moves the clock on and waits for a pass that saw it.
  void advance(double seconds)
  {
    offset_ = offset_ + seconds;
    with([](RemoteApiPlugin::ServerManager& m) { return m.processMessages(); });
  }
  // Stops the clock where it is; only advance moves it then. (The client
  // library's time-outs then never run out: only for waits that end.)
  void stopClock()
  {
    stoppedAt_ = realSeconds();
    stopped_ = true;
  }
  static double realSeconds()
  {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  // Opens a session by a raw request on the discovery port, as a peer of any kind
  // would, and gives its command and response ports.
  void openRawSession(const std::string& description, unsigned short& commandPort, unsigned short& responsePort)
  {
    commandPort = 0;
    responsePort = 0;
    zmq::socket_t req = RemoteApiTest::connectLoopback(context_, zmq::socket_type::req, manager_->discoveryPort());
    RemoteApi::Connection::Command open;
    open.mutable_open()->set_clientdescription(description);
    const std::string request = open.SerializeAsString();
    RemoteApiTest::sendRaw(req, RemoteApiTest::Bytes(request.begin(), request.end()));
    RemoteApiTest::Bytes reply;
    ASSERT_TRUE(RemoteApiTest::receiveRaw(req, reply));
    RemoteApi::Connection::Response response;
    ASSERT_TRUE(response.ParseFromArray(reply.data(), static_cast<int>(reply.size())));
    commandPort = static_cast<unsigned short>(response.ports().commandport());
    responsePort = static_cast<unsigned short>(response.ports().responseport());
    ASSERT_NE(0, commandPort);
  }
  std::unique_ptr<RemoteApiLibrary::DiscoveryClient> discovery()
  {
    auto client = std::make_unique<RemoteApiLibrary::DiscoveryClient>(context_);
    client->setAddress("127.0.0.1");
    client->setDiscoveryPort(manager_->discoveryPort());
    client->setTimeout(RemoteApiTest::PATIENCE_MS);  // a loaded machine can be slow to answer
    return client;
  }

  korvNotify::CaptureSink quiet_;
  std::atomic<double> offset_{0.0};
  std::atomic<bool> stopped_{false};
  std::atomic<double> stoppedAt_{0.0};
  korvCore::ScopedSystemTimeSource clock_{[this] {
    const double base = stopped_ ? stoppedAt_.load() : realSeconds();
    return korvCore::SystemClockReading::fromSeconds(base + offset_.load());
  }};
  zmq::context_t context_;
  std::unique_ptr<RemoteApiPlugin::ServerManager> manager_;
  std::mutex mutex_;
  std::thread pump_;
  std::atomic<bool> pumping_{false};
};

}  // namespace ravelinTest

#endif
