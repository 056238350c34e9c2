// The server manager with its sessions, driven by the client library on loopback.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

#include "core/tests/NotAFile.h"
#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/MessageProcessorInterface.h"
#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "framework/data/PIDataRecords.h"
#include "plugins/ravelin/tests/SessionTestSupport.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace {

using ravelinTest::ManagerFixture;
using RemoteApiPlugin::ServerManager;

// No fixture and no start() here, so these are the values set by construction alone: stopped, no
// clients, and a status whose return code and receive time are both zero.
TEST(ServerManagerTest, ANewManagerIsStoppedOnLoopbackAndTheDiscoveryPort)
{
  ServerManager manager;
  EXPECT_FALSE(manager.isRunning());
  EXPECT_EQ("127.0.0.1", manager.iface());
  EXPECT_EQ(8482, manager.discoveryPort());
  EXPECT_EQ(0u, manager.clientCount());
  EXPECT_EQ(0, manager.serverStatus()->lastReturnCode);
  EXPECT_EQ(0.0, manager.serverStatus()->lastReceiveTime);
}

TEST_F(ManagerFixture, ServerIdsAreFreshAtEveryStartAndNeverThePid)
{
  // The id is read while the pump runs, so the calls go through with(). Once stopPump() has
  // returned, the test calls manager_ directly.
  startServer();
  const std::uint32_t first = with([](ServerManager& m) { return m.serverId(); });
  // start() on a running manager answers 1 and keeps the id, while a real start answers 0, as the
  // loop below asserts. A caller that treats 1 as a new start would wrongly expect a new id.
  EXPECT_EQ(1, with([](ServerManager& m) { return m.start(); }));  // running: nothing changes
  EXPECT_EQ(first, with([](ServerManager& m) { return m.serverId(); }));
  stopPump();
  std::set<std::uint32_t> ids;
  // Every round must stop first, because start() answers 1 on a running manager and gives no new
  // id. The set drops duplicates, so a size of 100 after 100 rounds means that no id came twice.
  for (int i = 0; i < 100; ++i) {
    manager_->stop();
    ASSERT_EQ(0, manager_->start());
    ids.insert(manager_->serverId());
    EXPECT_NE(0u, manager_->serverId());
    EXPECT_NE(static_cast<std::uint32_t>(::getpid()), manager_->serverId());
  }
  EXPECT_EQ(100u, ids.size());
}

TEST_F(ManagerFixture, ClientIdsRunOnAcrossStops)
{
  startServer();
  auto discovery = this->discovery();
  auto a = discovery->createClient();
  auto b = discovery->createClient();
  ASSERT_NE(nullptr, a) << discovery->getLastError();
  ASSERT_NE(nullptr, b) << discovery->getLastError();
  // Ids count up from 1 in the order of the opens. stop() empties the session list but does not
  // reset the counter, so the first client after the restart gets 3 rather than 1. A client left
  // over from before the stop therefore cannot share its id with a new session.
  EXPECT_EQ(1u, a->clientId());
  EXPECT_EQ(2u, b->clientId());
  EXPECT_EQ(2u, clients());
  with([](ServerManager& m) { return m.stop(); });
  EXPECT_EQ(0u, clients());
  with([](ServerManager& m) { return m.start(); });
  auto c = discovery->createClient();
  ASSERT_NE(nullptr, c) << discovery->getLastError();
  EXPECT_EQ(3u, c->clientId());
}

TEST_F(ManagerFixture, ACloseRequestIsAnsweredAtOnceAndTheSessionGoesTenSecondsLater)
{
  startServer();
  auto discovery = this->discovery();
  auto client = discovery->createClient();
  ASSERT_NE(nullptr, client);
  // Both ids of a close request are checked, and each mismatch has its own reason. The first call
  // spoils the server id alone, the second the client id alone: 99 was never handed out, since
  // this server has opened a single session. closeClient() answers 1 for a refusal and leaves the
  // server's reason in getLastError().
  EXPECT_EQ(1, discovery->closeClient(client->serverId() + 1, client->clientId()));
  EXPECT_EQ("Server unable to close: Close request server ID does not match.", discovery->getLastError());
  EXPECT_EQ(1, discovery->closeClient(client->serverId(), 99));
  EXPECT_EQ("Server unable to close: Client ID not found.", discovery->getLastError());

  // An accepted close answers 0 but does not remove the session yet. It still counts after 5
  // seconds and is gone after 5.0 + 5.5 = 10.5, just past the ten-second delay.
  EXPECT_EQ(0, discovery->closeClient(client->serverId(), client->clientId()));
  advance(5.0);
  EXPECT_EQ(1u, clients());
  advance(5.5);
  EXPECT_EQ(0u, clients());
}

TEST_F(ManagerFixture, SessionsTimeOutAsTheirClientsSet)
{
  startServer();
  auto discovery = this->discovery();
  auto quick = discovery->createClient();
  auto never = discovery->createClient();
  ASSERT_NE(nullptr, quick);
  ASSERT_NE(nullptr, never);
  // Each client sets its own session's timeout by command: 1 for quick, 0 for never. Waiting for
  // the reply matters, because it shows that the server has run the configuration before the clock
  // is moved; otherwise the advance could be measured against the old timeout.
  for (auto* client : {quick.get(), never.get()}) {
    RemoteApi::Command command;
    command.mutable_configuration()->set_timeout(client == quick.get() ? 1 : 0);
    std::uint16_t sequence = 0;
    ASSERT_EQ(0, client->sendMessage(command, sequence));
    RemoteApi::Response reply;
    ASSERT_EQ(0, client->getResponse(sequence, reply, RemoteApiTest::PATIENCE_MS));
  }
  // Three seconds are past the timeout of 1, so quick's session goes. A timeout of 0 switches
  // expiry off instead of expiring at once, so the other one outlasts even the next 100000
  // seconds.
  advance(3.0);
  EXPECT_EQ(1u, clients());
  advance(100000.0);
  EXPECT_EQ(1u, clients());
  // The count alone would not tell which session survived, so the id of the one left is compared
  // too.
  const std::vector<Session> left = sessions();
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(never->clientId(), left[0].clientId);
}

TEST_F(ManagerFixture, HostEventsForgetIds)
{
  startServer();
  auto client = discovery()->createClient();
  ASSERT_NE(nullptr, client);
  PIData::PIPlatformHeader header;
  PIData::PIPlatformPoint point;
  std::uint64_t first = 0, second = 0;
  ASSERT_EQ(0, client->createPlatform(header, point, first));
  ASSERT_EQ(0, client->createPlatform(header, point, second));
  // The two creations show both sources of ids: the first platform gets 7, the second the first
  // number of the automatic range. Behind them stand the host's own ids 500 and 501, which the
  // events below refer to.
  EXPECT_EQ(7u, first);
  EXPECT_EQ(RemoteApiLibrary::IdMaps::FIRST_AUTOMATIC_ID, second);
  // Asks the server for the header of a platform by its client-side id and returns the host's
  // unique id from the reply. A reply without that header reads as 0, the default of an unset
  // field, so 0 stands for an id that the session no longer maps.
  const auto hostIdOf = [&](std::uint64_t id) {
    RemoteApi::Command command;
    command.mutable_pidata()->mutable_platform()->set_getheader(id);
    std::uint16_t sequence = 0;
    EXPECT_EQ(0, client->sendMessage(command, sequence));
    RemoteApi::Response reply;
    EXPECT_EQ(0, client->getResponse(sequence, reply, RemoteApiTest::PATIENCE_MS));
    return reply.pidata().platform().uniqueid();
  };
  EXPECT_EQ(500u, hostIdOf(first));
  with([](ServerManager& m) {
    m.processAppEvent(static_cast<PIApplicationEvents_t>(4), nullptr);  // no data: nothing
    return 0;
  });
  EXPECT_EQ(500u, hostIdOf(first));
  // Event 4 takes a pointer to the host's id, not the client's: 500 is the host id behind `first`.
  // That one mapping goes, while `second` still resolves to 501.
  std::uint64_t removed = 500;
  with([&](ServerManager& m) {
    m.processAppEvent(static_cast<PIApplicationEvents_t>(4), &removed);
    return 0;
  });
  EXPECT_EQ(0u, hostIdOf(first));
  EXPECT_EQ(501u, hostIdOf(second));
  with([](ServerManager& m) {
    // Event 3 needs no data and drops the mappings that are left, so `second` now reads 0 as well.
    // With null data, event 4 did nothing at all.
    m.processAppEvent(static_cast<PIApplicationEvents_t>(3), nullptr);
    return 0;
  });
  EXPECT_EQ(0u, hostIdOf(second));
}

TEST_F(ManagerFixture, TheSessionCapRefusesAnOpenWithItsReason)
{
  // The cap is set before the server starts. With a limit of 2, a and b fill it, and the third
  // open gets null along with a reason that names the limit.
  manager_->setMaxSessions(2);
  startServer();
  auto discovery = this->discovery();
  auto a = discovery->createClient();
  auto b = discovery->createClient();
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(nullptr, discovery->createClient()) << "an open at the cap took a connected client's session";
  EXPECT_EQ("The server refused the session: Too many sessions (limit 2).",
            discovery->getLastError());
  std::string error;
  // gracefulClose() returns true on failure, so EXPECT_FALSE is the success case here.
  EXPECT_FALSE(a->gracefulClose(RemoteApiTest::PATIENCE_MS, &error)) << error;
  // The closed session keeps its place under the cap until the ten-second delay has run out. After
  // 10.5 seconds one session remains, and a new open fits under the limit of 2 again.
  advance(10.5);
  EXPECT_EQ(1u, clients());
  EXPECT_NE(nullptr, discovery->createClient()) << discovery->getLastError();
}

// Records the name of every platform it is asked to create, in the order the
// commands run, in a log that every session's processor shares. A platform named
// "slow" takes three times a pass's budget (of a pass clock standing still).
class NameRecorder : public RemoteApiLibrary::MessageProcessorInterface {
public:
  // The log is shared, not owned: the recorders and the test hold the same vector. It has no lock,
  // so a test that reads or clears it stops the pump first and runs the passes on its own thread.
  explicit NameRecorder(std::shared_ptr<std::vector<std::string>> names) : names_(std::move(names)) {}
  int execute(const RemoteApi::Command& command, RemoteApi::Response&, RemoteApiLibrary::IdMaps&) override
  {
    // A command that creates no platform answers 1 and leaves no trace in the log, so the log's
    // size counts creations and nothing else.
    if (!command.has_pidata() || !command.pidata().platform().has_create())
      return 1;
    names_->push_back(command.pidata().platform().create().header().name());
    // The name is logged before the clock moves. A slow command therefore counts as run, and the
    // pass finds its budget spent when it next looks at the clock.
    if (names_->back() == "slow")
      ravelinTest::StillPassClock::advance(3 * ServerManager::PASS_BUDGET);
    return 0;
  }

private:
  std::shared_ptr<std::vector<std::string>> names_;
};

// Gives every session of the manager a NameRecorder sharing one log, which it returns.
std::shared_ptr<std::vector<std::string>> recordCreatedNames(ServerManager& manager)
{
  auto names = std::make_shared<std::vector<std::string>>();
  // The factory builds a new recorder at every call, since a unique_ptr cannot be shared between
  // sessions. It captures `names` by value, which keeps the log alive as long as the manager holds
  // the factory. The tests install it before startServer(), so that the sessions they open get a
  // recorder.
  manager.setPackageProcessorFactory([names] {
    RemoteApiLibrary::PackageProcessors packages;
    packages.data = std::make_unique<NameRecorder>(names);
    return packages;
  });
  return names;
}

TEST_F(ManagerFixture, CommandsThatArriveTogetherRunInTheOrderTheSessionsOpened)
{
  auto names = recordCreatedNames(*manager_);
  startServer();
  auto discovery = this->discovery();
  auto first = discovery->createClient();
  auto second = discovery->createClient();
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  // The pump has to run until the clients exist, because createClient() waits for an answer from
  // the server. After this call, a pass happens when the test calls processMessages() and at no
  // other time.
  stopPump();  // the passes are the test's own from here
  const auto send = [](RemoteApiLibrary::Client& client, const char* name) {
    RemoteApi::Command command;
    command.mutable_pidata()->mutable_platform()->mutable_create()->mutable_header()->set_name(name);
    std::uint16_t sequence = 0;
    EXPECT_EQ(0, client.sendMessage(command, sequence));
  };
  // The later session sends first. Both commands are read in one pass once both have
  // arrived: until then, the next try waits longer before its pass.
  constexpr int PAIRS = 10;
  int together = 0;
  auto delivery = std::chrono::milliseconds(1);
  // Only a try whose two commands were read by the same pass says something about their order, so
  // only those count towards PAIRS. The predicate returns false after the other tries, and
  // waitFor() calls it again until ten have counted or its patience ends.
  ASSERT_TRUE(RemoteApiTest::waitFor([&] {
    names->clear();
    send(*second, "second");
    send(*first, "first");
    std::this_thread::sleep_for(delivery);
    manager_->processMessages();
    if (names->size() == 2) {
      EXPECT_EQ((std::vector<std::string>{"first", "second"}), *names) << "pair " << together;
      ++together;
    } else {
      // The wait doubles after a try that missed, from 1 ms to 2, 4 and so on up to 512, then
      // stays at 1000. A quick machine thus loses little time, and a slow one still gets there.
      delivery = std::min(2 * delivery, std::chrono::milliseconds(1000));
      // Reads what is left of the missed pair before the next try. Without this, a late command
      // would land in the log after the next clear() and be taken for part of the new pair.
      EXPECT_TRUE(RemoteApiTest::waitFor([&] {
        manager_->processMessages();
        return names->size() == 2;
      }));
    }
    return together == PAIRS;
  }));
  startPump();  // for the clients' close requests
}

TEST_F(ManagerFixture, APassCutShortIsFollowedByOneFromTheFirstSessionItLeftOut)
{
  // While this object lives, the pass clock moves only when advance() is called. A pass then runs
  // out of budget because of the "slow" command and not because the machine was busy.
  ravelinTest::StillPassClock passClock;
  auto names = recordCreatedNames(*manager_);
  startServer();
  auto discovery = this->discovery();
  auto a = discovery->createClient();
  auto b = discovery->createClient();
  auto c = discovery->createClient();
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  ASSERT_NE(nullptr, c);
  stopPump();  // the passes are the test's own from here
  const auto send = [](RemoteApiLibrary::Client& client, const char* name) {
    RemoteApi::Command command;
    command.mutable_pidata()->mutable_platform()->mutable_create()->mutable_header()->set_name(name);
    std::uint16_t sequence = 0;
    EXPECT_EQ(0, client.sendMessage(command, sequence));
  };
  // The first session's slow command cuts its pass short before the other two sessions.
  // Their commands are then read by the next pass when both have arrived by then (until
  // then, the next try waits longer): from the second session on, in order.
  constexpr int TRIES_READ_TOGETHER = 3;
  int together = 0;
  auto delivery = std::chrono::milliseconds(1);
  ASSERT_TRUE(RemoteApiTest::waitFor([&] {
    manager_->processMessages();  // a pass with nothing to read: the next begins with the first session
    names->clear();
    send(*a, "slow");
    // Passes are run until the slow command has been read, as it may take a while to arrive. It
    // uses three budgets, so the pass that reads it ends with the first session and the next one
    // has to begin with the second.
    EXPECT_TRUE(RemoteApiTest::waitFor([&] {
      manager_->processMessages();
      return !names->empty();
    }));
    EXPECT_EQ((std::vector<std::string>{"slow"}), *names);
    send(*b, "b");
    send(*c, "c");
    std::this_thread::sleep_for(delivery);
    // This single pass is the one under test. It must start at b and go on to c; had it started at
    // the third session, c would stand before b in the log. The check is made only when both
    // commands had arrived, which a log of three names shows.
    manager_->processMessages();
    if (names->size() == 3) {
      EXPECT_EQ((std::vector<std::string>{"slow", "b", "c"}), *names) << "try " << together;
      ++together;
    } else {
      delivery = std::min(2 * delivery, std::chrono::milliseconds(1000));
      // Collects the late commands of a missed try, so that the next one starts with nothing
      // waiting in the sockets.
      EXPECT_TRUE(RemoteApiTest::waitFor([&] {
        manager_->processMessages();
        return names->size() == 3;
      }));
    }
    return together == TRIES_READ_TOGETHER;
  }));
  startPump();  // for the clients' close requests
}

// A session whose poll the budget cut short has frames left in its command socket,
// of which its descriptor does not tell again: the passes that follow read them
// without the client sending anything more.
TEST_F(ManagerFixture, ASessionCutShortByTheBudgetIsReadOnWithoutAnotherFrame)
{
  ravelinTest::StillPassClock passClock;
  auto names = recordCreatedNames(*manager_);
  startServer();
  auto discovery = this->discovery();
  auto client = discovery->createClient();
  ASSERT_NE(nullptr, client);
  stopPump();  // the passes are the test's own from here
  const auto send = [&](const std::string& name) {
    RemoteApi::Command command;
    command.mutable_pidata()->mutable_platform()->mutable_create()->mutable_header()->set_name(name);
    std::uint16_t sequence = 0;
    EXPECT_EQ(0, client->sendMessage(command, sequence));
  };
  // The slow command first: the poll looks at the clock again only after
  // CLOCK_FRAMES frames, and stops there with the last few waiting. A try whose
  // frames had not all come by the pass is made again with a longer wait.
  constexpr std::size_t FRAMES = RemoteApiLibrary::Server::CLOCK_FRAMES + 4;
  bool cut = false;
  auto delivery = std::chrono::milliseconds(50);
  // At most five tries, waiting 50, 100, 200, 400 and 800 ms for the frames to arrive. The loop
  // ends with the first try whose poll was cut short.
  for (int attempt = 0; attempt < 5 && !cut; ++attempt, delivery *= 2) {
    names->clear();
    send("slow");
    for (std::size_t i = 1; i < FRAMES; ++i)
      send("p" + std::to_string(i));
    std::this_thread::sleep_for(delivery);
    manager_->processMessages();
    // A log of exactly CLOCK_FRAMES names is the sign that the poll stopped at its look at the
    // clock. A full log of CLOCK_FRAMES + 4 would mean that the budget did not stop it.
    cut = names->size() == RemoteApiLibrary::Server::CLOCK_FRAMES;
    int passes = 1;
    // Nothing is sent from here on, so the remaining names can come only from frames already sent.
    // The limit of 200 passes turns a session that is never read again into a failed assertion
    // instead of an endless loop.
    for (; names->size() < FRAMES && passes < 200; ++passes) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      manager_->processMessages();
    }
    ASSERT_EQ(FRAMES, names->size()) << "after " << passes << " passes the frames left by a poll cut short were "
                                     << (cut ? "never read" : "not all read");
  }
  EXPECT_TRUE(cut) << "no poll was cut short with frames waiting";
  startPump();  // for the client's close request
}

// A stream of opens takes at most half a pass's budget, so that the sessions have
// the rest: with opens of an eighth of the budget each, a pass answers four of those
// waiting and leaves the others to the next passes.
TEST_F(ManagerFixture, TheDiscoveryPortAnswersWithinHalfAPassesBudget)
{
  ravelinTest::StillPassClock passClock;
  // The cost of an open is simulated: the factory below moves the still clock by an eighth of the
  // budget for every session it makes. Four opens come to 4/8, the half that opens may take, hence
  // HALF = 4.
  const auto eighth = ServerManager::PASS_BUDGET / 8;
  auto made = std::make_shared<std::size_t>(0);  // sessions made, on the passes' thread
  manager_->setPackageProcessorFactory([eighth, made] {
    ravelinTest::StillPassClock::advance(eighth);  // once for each session made
    ++*made;
    return ravelinTest::platformPackages();
  });
  constexpr std::size_t OPENS = 12;
  constexpr std::size_t HALF = 4;
  // The cap must not interfere. No session is closed during the test, so five attempts of 12 opens
  // could make 60 sessions, well below 8 * 12 = 96.
  manager_->setMaxSessions(8 * OPENS);
  startServer();
  stopPump();  // the passes are the test's own from here
  // One socket per open, because a REQ socket may not send again before it has received its reply.
  // Twelve requests waiting at once therefore need twelve sockets.
  std::vector<zmq::socket_t> requests;
  for (std::size_t i = 0; i < OPENS; ++i)
    requests.push_back(RemoteApiTest::connectLoopback(context_, zmq::socket_type::req, manager_->discoveryPort()));
  RemoteApi::Connection::Command open;
  open.mutable_open()->set_clientdescription("one of a stream");
  const std::string request = open.SerializeAsString();
  bool cut = false;
  auto delivery = std::chrono::milliseconds(50);
  for (int attempt = 0; attempt < 5 && !cut; ++attempt, delivery *= 2) {
    for (zmq::socket_t& req : requests)
      RemoteApiTest::sendRaw(req, RemoteApiTest::Bytes(request.begin(), request.end()));
    std::this_thread::sleep_for(delivery);
    const std::size_t before = *made;
    manager_->processMessages();
    // The difference in `made` over one pass is the number of opens it answered. More than 4 is a
    // failure in any attempt; fewer can simply mean that the requests had not all arrived, so the
    // attempt is repeated with a longer wait.
    const std::size_t first = *made - before;
    EXPECT_LE(first, HALF) << "a pass answered opens past half its budget";
    cut = first == HALF;
    // The opens left out must still be answered by later passes: all 12 of this attempt have to
    // become sessions.
    ASSERT_TRUE(RemoteApiTest::waitFor([&] {
      manager_->processMessages();
      return *made == before + OPENS;
    }));
    // Taking every reply also returns the REQ sockets to the state in which they may send, which
    // the next attempt relies on.
    for (zmq::socket_t& req : requests) {
      RemoteApiTest::Bytes reply;
      ASSERT_TRUE(RemoteApiTest::receiveRaw(req, reply));
    }
  }
  EXPECT_TRUE(cut) << "never were more than half a pass's worth of opens waiting at a pass";
}

// A session whose sockets give no descriptors is read at every pass, drained or not:
// nothing would tell of its next command.
TEST_F(ManagerFixture, ASessionWithoutDescriptorsIsReadAtEveryPass)
{
  startServer();
  auto discovery = this->discovery();
  auto client = discovery->createClient();
  ASSERT_NE(nullptr, client);
  stopPump();  // the passes are the test's own from here
  // The handles are plain pointers to the manager's own sessions, so they are good only while the
  // session exists. With the pump stopped, no other thread runs passes while the test uses them.
  std::vector<const RemoteApiPlugin::ServerHandle*> handles;
  manager_->getClients(handles);
  ASSERT_EQ(1u, handles.size());
  handles[0]->server()->forgetWakeDescriptors();
  for (int pass = 0; pass < 3; ++pass)
    manager_->processMessages();  // drained
  // The session must be idle and drained at this point. If it still had known work, a later pass
  // would read it for that reason, and the test would say nothing about the missing descriptors.
  ASSERT_FALSE(handles[0]->server()->hasUnsignalledWork());
  std::uint16_t sequence = 0;
  ASSERT_EQ(0, client->sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence));
  RemoteApi::Response reply;
  EXPECT_TRUE(RemoteApiTest::waitFor([&] {
    manager_->processMessages();
    // The reply is asked for with no wait, since the server runs on this same thread: a blocking
    // call would hold up the very pass that has to produce the answer.
    return client->getResponse(sequence, reply, 0) == 0;
  }, 10000)) << "the command of a session without descriptors was never read";
  startPump();  // for the client's close request
}

TEST_F(ManagerFixture, PlatformCommandsOfTheClientLibrary)
{
  startServer();
  auto client = discovery()->createClient();
  ASSERT_NE(nullptr, client);
  PIData::PIPlatformHeader header;
  header.name = "p1";
  PIData::PIPlatformPoint point;
  point.time = 1;
  point.position = {1, 2, 3};
  std::uint64_t id = 0;
  EXPECT_EQ(0, client->createPlatform(header, point, id));
  EXPECT_EQ(7u, id);
  // The two refusals have different codes. A list with a point gives RETURN_INVALID_ARGUMENTS, an
  // empty list RETURN_INVALID_MESSAGE, the same code that an empty command gets below.
  EXPECT_EQ(RemoteApi::RETURN_INVALID_ARGUMENTS, client->addPlatformData(id, {point}));
  EXPECT_EQ(RemoteApi::RETURN_INVALID_MESSAGE, client->addPlatformData(id, {}));
  std::uint16_t sequence = 0;
  // sendMessage() refuses an empty byte list, a command with nothing set and one that is a single
  // byte over MAX_COMMAND_BYTES, each with the same code. The bytes of the last one do not matter,
  // only their number.
  EXPECT_EQ(RemoteApi::RETURN_INVALID_MESSAGE, client->sendMessage(std::vector<unsigned char>{}, sequence));
  EXPECT_EQ(RemoteApi::RETURN_INVALID_MESSAGE, client->sendMessage(RemoteApi::Command(), sequence));
  EXPECT_EQ(RemoteApi::RETURN_INVALID_MESSAGE,
            client->sendMessage(std::vector<unsigned char>(RemoteApiLibrary::Client::MAX_COMMAND_BYTES + 1, 0x0A),
                                sequence));
}

TEST_F(ManagerFixture, AClientWithoutADiscoveryPortStillDropsItsStream)
{
  startServer();
  auto client = discovery()->createClient();
  ASSERT_NE(nullptr, client);
  // Port 0 counts as not configured, so the client has nowhere to send its close request.
  client->setDiscoveryPort(0);
  std::string error;
  // The close reports failure by returning true, yet the stream is dropped all the same: the
  // client is no longer valid and sending answers RETURN_INVALID. The second close then fails for
  // another reason, as there is no connection left to close.
  EXPECT_TRUE(client->gracefulClose(500, &error));
  EXPECT_EQ("Discovery port is not configured.", error);
  EXPECT_FALSE(client->isValid());
  std::uint16_t sequence = 0;
  EXPECT_EQ(RemoteApi::RETURN_INVALID, client->sendMessage(std::vector<unsigned char>{1}, sequence));
  EXPECT_TRUE(client->gracefulClose(500, &error));
  EXPECT_EQ("Client is not connected.", error);
}

TEST(DiscoveryClientTest, NoServerGivesNullAfterItsTimeOut)
{
  zmq::context_t context;
  RemoteApiLibrary::DiscoveryClient discovery(context);
  discovery.setAddress("127.0.0.1");
  discovery.setDiscoveryPort(RemoteApiTest::freeLoopbackPort());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(nullptr, discovery.createClient());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ("Failed to receive response from discovery server.", discovery.getLastError());
  // The lower limit shows that the client really waited for an answer and did not give up at once.
  EXPECT_GE(seconds, 2.4);
  EXPECT_LT(seconds, 30.0);  // not the test's patience: the client's own time-out
}

TEST(DiscoveryClientTest, AReplyThatDoesNotParse)
{
  zmq::context_t context;
  unsigned short port = 0;
  zmq::socket_t rep = RemoteApiTest::bindLoopback(context, zmq::socket_type::rep, port);
  // The port is already bound when the thread starts, so the request cannot come too early. From
  // then on the thread alone uses `rep`, since a ZeroMQ socket must not be used from two threads
  // at once, and it is joined before the socket is destroyed.
  std::thread server([&] {
    RemoteApiTest::Bytes request;
    if (RemoteApiTest::receiveRaw(rep, request))
      RemoteApiTest::sendRaw(rep, {0xFF, 0xFF, 0xFF});
  });
  RemoteApiLibrary::DiscoveryClient discovery(context);
  discovery.setAddress("127.0.0.1");
  discovery.setDiscoveryPort(port);
  EXPECT_EQ(nullptr, discovery.createClient());
  server.join();
  EXPECT_EQ("Failed to deserialize response from server.", discovery.getLastError());
}

TEST(ClientTest, AGarbageReplyFrameGives101)
{
  zmq::context_t context;
  // Both ports are given as 0 and the real ones are read back through commandPort() and
  // responsePort(), so the test needs no fixed port numbers.
  UTILS::CommandReplyServer server(context, "127.0.0.1", 0, 0);
  std::atomic<bool> serving{true};
  std::thread pump([&] {
    std::uint16_t sequence = 0;
    RemoteApiTest::Bytes payload;
    // getMessage() is polled with a short sleep, so the thread sees `serving` turn false within
    // about a millisecond and join() does not hang. Every command gets the same bytes, under its
    // own sequence number.
    while (serving) {
      if (server.getMessage(sequence, payload) == UTILS::CONNECTION_OK)
        server.sendResponse(sequence, {0xFF, 0xFF, 0xFF});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  RemoteApiLibrary::Client client(context, "127.0.0.1", server.commandPort(), server.responsePort());
  ASSERT_TRUE(client.isValid());
  std::uint16_t sequence = 0;
  ASSERT_EQ(0, client.sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence));
  RemoteApi::Response reply;
  // The reply matches the sequence number but does not parse. The caller gets
  // RETURN_INVALID_RESPONSE and an empty reply, with no half-read fields in it.
  EXPECT_EQ(RemoteApi::RETURN_INVALID_RESPONSE, client.getResponse(sequence, reply, RemoteApiTest::PATIENCE_MS));
  EXPECT_EQ(0u, reply.ByteSizeLong());
  // Nobody asks for the reply to this command, so it may still be waiting when addPlatformData()
  // looks for its own. That call waits for its answer internally and passes on the same error
  // code.
  ASSERT_EQ(0, client.sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence));
  PIData::PIPlatformPoint point;
  EXPECT_EQ(RemoteApi::RETURN_INVALID_RESPONSE, client.addPlatformData(7, {point}));
  serving = false;
  pump.join();
}

TEST(EncoderTest, PointsFramesAndWhatIsLeftOut)
{
  zmq::context_t context;
  RemoteApiLibrary::Client client(context, "127.0.0.1", 0, 0);  // no stream: encoders only
  PIData::PIPlatformHeader header;
  header.name = "p";
  RemoteApi::Command none;
  // A creation without points is still a complete command: it carries the header and the frame,
  // with an icon name filled in that the test did not set.
  client.encodePlatform(header, std::vector<PIData::PIPlatformPoint>{}, none);
  const auto& create = none.pidata().platform().create();
  EXPECT_EQ(0, create.points_size());
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::COORDSYS_LLA, create.frame().system());
  EXPECT_EQ(2u, create.frame().ByteSizeLong());  // the system alone
  EXPECT_EQ("p", create.header().name());
  EXPECT_EQ("UnknownV.png", create.header().iconname());

  PIData::PIPlatformPoint point;
  point.time = 2;
  point.position = {1, 2, 3};
  point.extraPoint = {7, 8, 9};
  point.frame.coordSystem = 3;
  RemoteApi::Command bare;
  client.encodePlatformData(5, point, bare);
  const auto& add = bare.pidata().platform().adddata();
  ASSERT_EQ(1, add.points_size());
  EXPECT_FALSE(add.points(0).has_orientation());  // yaw -999999999
  EXPECT_FALSE(add.points(0).has_velocity());     // vx -999999999
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::COORDSYS_LLA, add.frame().system());
  // The fourth group has no place on the wire: the point holds time and position only.
  RemoteApi::PIData::Platform::Point expected;
  expected.set_time(2);
  expected.mutable_position()->set_x(1);
  expected.mutable_position()->set_y(2);
  expected.mutable_position()->set_z(3);
  EXPECT_EQ(expected.SerializeAsString(), add.points(0).SerializeAsString());

  // Once yaw and vx hold real numbers, the optional groups are written. The values are sums of
  // powers of two, which a float holds exactly, so they can be compared with EXPECT_EQ.
  point.orientation = {0.5, -0.25, 0.125};
  point.velocity = {1, 2, 3};
  RemoteApi::Command full;
  client.encodePlatformData(5, point, full);
  EXPECT_EQ(0.5f, full.pidata().platform().adddata().points(0).orientation().psi_yaw());
  EXPECT_EQ(3.0f, full.pidata().platform().adddata().points(0).velocity().vz());

  RemoteApi::Command nothing;
  // Data commands without points write nothing, so the one command passed through three encoders
  // still has size 0. A category differs: its id goes out even with an empty point list.
  client.encodePlatformData(5, std::vector<PIData::PIPlatformPoint>{}, nothing);
  client.encodeBeamData(5, std::vector<PIData::PIBeamPoint>{}, nothing);
  client.encodeGateData(5, std::vector<PIData::PIGatePoint>{}, nothing);
  EXPECT_EQ(0u, nothing.ByteSizeLong());
  client.encodeCategory(6, std::vector<PIData::PICategoryDataPoint>{}, nothing);
  EXPECT_EQ(6u, nothing.pidata().scenario().addcategory().id());
}

TEST(EncoderTest, NumbersTheProtocolDoesNotDeclareAreRefused)
{
  zmq::context_t context;
  RemoteApiLibrary::Client client(context, "127.0.0.1", 0, 0);  // no stream: encoders only
  enum class Part { FRAME, BEAM, GATE };
  struct Case {
    Part part;
    int value;
    const char* error;  // null: only the form of the text is checked
  };
  // The value 6 falls in the gap between 5 and 8 in the list of the full error text, so a plain
  // check for 0 to 9 would let it through. The others lie below or above their ranges.
  const Case cases[] = {
      {Part::FRAME, 6, "Coordinate system 6 is not one of the protocol's values (0, 1, 2, 3, 4, 5, 8, 9)."},
      {Part::FRAME, -1, nullptr},
      {Part::BEAM, 1000, nullptr},
      {Part::GATE, -5, nullptr},
  };
  // The frame's three enumerations, each spoilt alone.
  using Frame = PIData::PICoordReferenceFrame;
  // Pairs a setter with the words that the error must begin with. A new point is made for every
  // field, so exactly one number is wrong at a time and the text must name that one.
  const std::vector<std::pair<std::function<void(Frame&, int)>, const char*>> frameFields{
      {[](Frame& f, int v) { f.coordSystem = v; }, "Coordinate system"},
      {[](Frame& f, int v) { f.verticalDatum = v; }, "Vertical datum"},
      {[](Frame& f, int v) { f.magneticVariance = v; }, "Magnetic variance"},
  };
  // Takes the result codes of several calls at once and expects RETURN_INVALID_ARGUMENTS from
  // every one. The error text is read once, so it is the text left by the last of them; find() ==
  // 0 means that it begins with `start`.
  const auto check = [&](const std::vector<int>& results, const std::string& before, const RemoteApi::Command& command,
                         const std::string& start) {
    EXPECT_EQ(std::vector<int>(results.size(), RemoteApi::RETURN_INVALID_ARGUMENTS), results);
    EXPECT_EQ(before, command.SerializeAsString());  // whatever it held stays as it was
    EXPECT_EQ(0u, client.getLastError().find(start)) << client.getLastError();
    EXPECT_NE(std::string::npos, client.getLastError().find(" is not one of the protocol's values ("));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    RemoteApi::Command command;
    // The command holds a category before the encoders see it. An encoder that cleared or half
    // filled its output before refusing would change the serialized bytes, which an empty command
    // might not show.
    command.mutable_pidata()->mutable_scenario()->mutable_addcategory()->set_id(9);
    const std::string before = command.SerializeAsString();
    if (c.part == Part::FRAME) {
      for (const auto& field : frameFields) {
        SCOPED_TRACE(field.second);
        PIData::PIPlatformPoint point;
        field.first(point.frame, c.value);
        std::vector<int> results{client.encodePlatform(PIData::PIPlatformHeader(), point, command),
                                 client.encodePlatformData(5, point, command)};
        RemoteApi::PIData::ReferenceFrame::Frame frame;
        results.push_back(client.encodeCoordReferenceFrame(point.frame, &frame));
        EXPECT_EQ(0u, frame.ByteSizeLong());
        // Refused before anything is sent: without a stream, sending would answer 2.
        std::uint64_t id = 7;
        // `id` starts at 7 so that the reset to 0 is visible: a refused creation must not leave an
        // old id in the caller's variable.
        results.push_back(client.createPlatform(PIData::PIPlatformHeader(), point, id));
        EXPECT_EQ(0u, id);
        results.push_back(client.addPlatformData(5, {point}));
        check(results, before, command, field.second);
      }
    } else if (c.part == Part::BEAM) {
      PIData::PIBeamHeader beam;
      beam.type = c.value;
      check({client.encodeBeam(1, beam, PIData::PIBeamPoint(), command)}, before, command, "Beam type 1000 ");
    } else {
      PIData::PIGateHeader gate;
      gate.type = c.value;
      check({client.encodeGate(1, gate, PIData::PIGatePoint(), command)}, before, command, "Gate type -5 ");
    }
    // Only the row with a full text comes here. It compares the whole message, including the list
    // of permitted values, where check() looks at its form.
    if (c.error != nullptr) {
      PIData::PIPlatformPoint point;
      point.frame.coordSystem = c.value;
      RemoteApi::Command other;
      EXPECT_EQ(RemoteApi::RETURN_INVALID_ARGUMENTS, client.encodePlatformData(5, point, other));
      EXPECT_EQ(c.error, client.getLastError());
    }
  }

  // Every declared number goes as it is, and the error is cleared.
  PIData::PIPlatformPoint point;
  point.frame.coordSystem = 9;
  point.frame.verticalDatum = 13;
  point.frame.magneticVariance = 3;
  RemoteApi::Command command;
  EXPECT_EQ(0, client.encodePlatformData(5, point, command));
  EXPECT_EQ("", client.getLastError());
  const auto& frame = command.pidata().platform().adddata().frame();
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::COORDSYS_ECI, frame.system());
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::VERTDATA_USER, frame.vertical());
  EXPECT_EQ(RemoteApi::PIData::ReferenceFrame::MAGVAR_USER, frame.magneticvariance());
  PIData::PIBeamHeader beam;
  beam.type = 1;  // a number two names share
  EXPECT_EQ(0, client.encodeBeam(1, beam, std::vector<PIData::PIBeamPoint>{}, command));
  EXPECT_EQ(1, command.pidata().beam().create().header().type());
  std::uint64_t id = 0;
  // The same point with permitted numbers gets past the check and fails later, at sending, because
  // this client has no stream. The different code shows that the refusals above came before that
  // step.
  EXPECT_EQ(RemoteApi::RETURN_INVALID, client.createPlatform(PIData::PIPlatformHeader(), point, id));
}

// Replays through the manager, with the stand-in host showing toasts and the wait cursor.
class LoadFileTest : public korvStandin::HostFixture {
protected:
  const korvStandin::UserFeedback& feedback() { return host().family<korvStandin::CommonViewFamily>()->feedback(); }
  // Declared before manager_, so it is constructed first and destroyed last and can take messages
  // during the manager's whole life.
  korvNotify::CaptureSink sink_;
  ServerManager manager_;
};

TEST_F(LoadFileTest, ANewerVersionRunsNothing)
{
  std::istringstream stream(std::string("\x3F\x1A\x5B\x0C\x02", 5));
  // The version is checked before any message is run: the last byte, 2, is above the highest
  // accepted version, 1. The refusal goes to the message sink without a toast.
  EXPECT_EQ(1, manager_.loadFile(stream));
  EXPECT_EQ("Unexpected version number found. Expected 1 or lower, received 2.", sink_.messages().back().text);
  EXPECT_TRUE(feedback().toasts().empty());
  // The wait cursor is begun and ended once on the refusal path too. An early return that skipped
  // the end would leave the depth at 1.
  EXPECT_EQ(1, feedback().cursor().waitBegins);
  EXPECT_EQ(1, feedback().cursor().waitEnds);
  EXPECT_EQ(0, feedback().cursor().waitDepth);
}

TEST_F(LoadFileTest, EmptyFilesProcessNothing)
{
  // The four opening bytes with nothing after them and a stream with no bytes at all are treated
  // alike. Both answer 1, the same code as a refusal, so it is the toast that tells the two
  // outcomes apart.
  for (const std::string& bytes : {std::string("\x3F\x1A\x5B\x0C", 4), std::string()}) {
    std::istringstream stream(bytes);
    EXPECT_EQ(1, manager_.loadFile(stream));
  }
  // The toasts of both loads add up in the one feedback record, hence two of them.
  ASSERT_EQ(2u, feedback().toasts().size());
  for (const auto& toast : feedback().toasts()) {
    EXPECT_EQ("Remote API Server: processed 0 messages", toast.text);
    EXPECT_EQ(1, toast.duration);
  }
  EXPECT_EQ(0, feedback().cursor().waitDepth);
}

// What is no file (a pipe no one writes to, a device that never ends, a socket, a
// folder) is refused by name at once, each tried in a child that must answer in a second.
TEST_F(LoadFileTest, WhatIsNoFileIsRefusedByNameAtOnce)
{
  char dir[] = "/tmp/korv-raf-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir)) {
    // The result code and the last message are joined into one string, because a string is what
    // comes back from the child. The expected text therefore begins with "1 ", the code for a
    // refusal.
    const std::string said = korvTest::withinASecond([&] {
      const int result = manager_.loadFile(thing.path);
      return std::to_string(result) + " " + sink_.messages().back().text;
    });
    EXPECT_EQ("1 Remote API Server: could not open file " + thing.path + ": it " + thing.refusal, said) << thing.kind;
  }
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

TEST_F(LoadFileTest, AnUnopenableFile)
{
  EXPECT_EQ(1, manager_.loadFile("/no/such/file.raf"));
  const std::string text = "Remote API Server: could not open file /no/such/file.raf: no such file";
  // A path that cannot be opened is reported twice with the same text, in the message sink and as
  // a toast, unlike the refused version above, which shows no toast.
  EXPECT_EQ(text, sink_.messages().back().text);
  ASSERT_EQ(1u, feedback().toasts().size());
  EXPECT_EQ(text, feedback().toasts()[0].text);
}

}  // namespace
