// The ravelin plug-in in the stand-in host: the plug-in class runs in the test's process
// with the framework bound to the host (a process that loaded libravelin.so beside the
// client library would hold the message schema twice), starts with a command line, runs
// its timeouts and periodic callback on the virtual clock and is driven through its menu
// item, actions, hot keys and both windows. Clients of the test connect over loopback
// from threads of their own while the test pumps the host's main loop (also run under
// ThreadSanitizer: label "threads").
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zmq.hpp>

#include "RemoteApiLibrary/DiscoveryClient.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/tests/TransportTestSupport.h"
#include "core/tests/ScopedLocale.h"
#include "framework/binding/PIBase.h"
#include "framework/binding/PIPluginExports.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/gui/PIFunctor.h"
#include "plugins/ravelin/RemoteApiServerPlugin.h"
#include "plugins/ravelin/ServerManager.h"
#include "plugins/ravelin/StatusGui.h"
#include "standin/host/CommandLine.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/Accelerators.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/notify/korvNotify.h"

namespace
{
using korvStandin::WidgetKind;

const char CONTROL_TITLE[] = "Remote API Server Controls";
const char STATUS_TITLE[] = "Remote API Status";
const char SHOW_DIALOG[] = "Show Remote API Server Plug-in";
const char SHOW_STATUS[] = "Remote API Status";
const char MENU_TEXT[] = "Remote API...\tx\tConfiguration for Remote API Server Plug-in";
const char START_LOGGING[] = "Start Logging...\tBegin logging all incoming commands to a single log file";
const char STOP_LOGGING[] = "Stop Logging\tFinish logging incoming commands";

// The running and logging states of the control window, as the user sees them.
struct ControlState
{
  bool start, stop, iface, port, startLogging, stopLogging;
  bool operator==(const ControlState& o) const
  {
    return start == o.start && stop == o.stop && iface == o.iface && port == o.port &&
           startLogging == o.startLogging && stopLogging == o.stopLogging;
  }
};

class RavelinPlugin : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/korv-ravelin-plugin-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    makeHost(korvStandin::Application::Korvid);
  }

  void TearDown() override
  {
    clients_.clear();
    stop();
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void makeHost(korvStandin::Application app)
  {
    host_ = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host_->setApplication(app);
    host_->journal().setEnabled(true);
    korvStandin::installServiceFamilies(*host_);
    driver_ = std::make_unique<korvStandin::WidgetDriver>(gui().widgets());
    // The host's events go to the plug-in as the program passes them on.
    host_->addEventListener([this](int event, void* data) {
      if (plugin_ != nullptr)
        plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(event), data);
    });
  }

  int start(const std::map<std::string, std::string>& options = {})
  {
    g_FunctionMap = host_.get();
    g_This = &token_;
    plugin_ = std::make_unique<RemoteApiPlugin::RemoteApiServerPlugin>();
    plugin_->ConfigureCommandLine(commandLine_);
    korvStandin::ParsedArguments arguments(options);
    return plugin_->StartUp(arguments);
  }

  // Started on loopback with autoStart on a free port (another when it was taken).
  void startServing(bool autoStart = true)
  {
    port_ = RemoteApiTest::freeLoopbackPort();
    std::map<std::string, std::string> options{{"iface", "127.0.0.1"}, {"port", std::to_string(port_)},
                                               {"logDir", dir_}};
    if (autoStart)
      options["autoStart"] = "";
    ASSERT_EQ(0, start(options));
  }

  void stop()
  {
    if (plugin_ == nullptr)
      return;
    // As the host closes and unloads a plug-in.
    plugin_->Close();
    plugin_.reset();
    PIBinding::cleanUp();
    host_->forgetPlugin(&token_);
    g_FunctionMap = nullptr;
    g_This = nullptr;
  }

  // One pass of the host's main loop: 10 ms of virtual time, the due timeouts, the
  // periodic callback.
  void pass()
  {
    clock().advance(0.010);
    core().runDueTimeouts();
    plugin_->Callback();
  }
  // Passes (with a real millisecond between them) until `done`, at most the
  // patience of the tests (a loaded machine under a sanitizer can be slow).
  template <class F>
  bool pumpUntil(F done)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(RemoteApiTest::PATIENCE_MS);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end)
        return false;
      pass();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Main-loop passes until the future is ready (its task waits at most the
  // patience of the tests too).
  template <class T>
  T pumpFor(std::future<T> future)
  {
    EXPECT_TRUE(pumpUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return future.get();
  }

  // A session opened from a thread of the test while the plug-in polls.
  RemoteApiLibrary::Client* connect(const std::string& description = "test client")
  {
    auto discovery = std::make_shared<RemoteApiLibrary::DiscoveryClient>(context_);
    discovery->setAddress("127.0.0.1");
    discovery->setDiscoveryPort(port_);
    discovery->setDescription(description);
    discovery->setHostname("peer-host");
    discovery->setIpAddress("127.0.0.1");
    discovery->setTimeout(RemoteApiTest::PATIENCE_MS);
    auto client = pumpFor(std::async(std::launch::async, [discovery] { return discovery->createClient(); }));
    EXPECT_NE(nullptr, client);
    clients_.push_back(std::move(client));
    return clients_.back().get();
  }
  // A configuration command; waits for the reply unless responses are being switched off.
  void configure(RemoteApiLibrary::Client* client, const std::function<void(RemoteApi::Configuration::Command&)>& fill,
                 bool waitForReply = true)
  {
    RemoteApi::Command command;
    fill(*command.mutable_configuration());
    std::uint16_t sequence = 0;
    ASSERT_EQ(0, client->sendMessage(command, sequence));
    if (!waitForReply)
      return;
    const int code = pumpFor(std::async(std::launch::async, [client, sequence] {
      RemoteApi::Response reply;
      return client->getResponse(sequence, reply, RemoteApiTest::PATIENCE_MS);
    }));
    EXPECT_EQ(0, code);
  }

  korvStandin::GuiFamily& gui() { return *host_->family<korvStandin::GuiFamily>(); }
  korvStandin::CommonViewFamily& view() { return *host_->family<korvStandin::CommonViewFamily>(); }
  korvStandin::CommonCoreFamily& core() { return *host_->family<korvStandin::CommonCoreFamily>(); }
  korvStandin::VirtualClock& clock() { return static_cast<korvStandin::VirtualClock&>(host_->clock()); }
  std::size_t pendingTimeouts() { return core().timeouts().pendingCount(); }

  void* dialog(const char* title) { return driver_->find(nullptr, WidgetKind::DialogBox, title); }
  const korvStandin::Widget* widget(void* handle) { return driver_->widget(handle); }
  void* button(const char* title, const std::string& text) { return driver_->find(dialog(title), WidgetKind::PushButton, text); }
  bool enabled(const char* title, const std::string& text)
  {
    void* b = button(title, text);
    EXPECT_NE(nullptr, b) << text;
    return b != nullptr && widget(b)->enabled;
  }
  void click(const char* title, const std::string& text)
  {
    void* b = button(title, text);
    ASSERT_NE(nullptr, b) << text;
    ASSERT_TRUE(driver_->click(b)) << driver_->lastError();
  }
  void* control(WidgetKind kind, const char* title = CONTROL_TITLE)
  {
    const auto all = driver_->findAll(dialog(title), kind);
    return all.empty() ? nullptr : all.front();
  }
  void* statusLabel() { return driver_->findAll(dialog(CONTROL_TITLE), WidgetKind::Label).at(3); }
  std::string labelText(void* label) { return gui().widgets().valueText(*widget(label)); }
  std::string clientsLabel() { return labelText(driver_->findAll(dialog(STATUS_TITLE), WidgetKind::Label).at(0)); }
  const std::vector<korvStandin::ListRow>& rows() { return widget(control(WidgetKind::List, STATUS_TITLE))->rows; }

  ControlState controlState()
  {
    return ControlState{enabled(CONTROL_TITLE, "Start"), enabled(CONTROL_TITLE, "Stop"),
                        widget(control(WidgetKind::OptionMenu))->enabled, widget(control(WidgetKind::Spinner))->enabled,
                        enabled(CONTROL_TITLE, START_LOGGING), enabled(CONTROL_TITLE, STOP_LOGGING)};
  }

  std::string dir_;
  unsigned short port_ = 0;
  zmq::context_t context_;
  std::vector<std::unique_ptr<RemoteApiLibrary::Client>> clients_;
  std::unique_ptr<korvStandin::Host> host_;
  int token_ = 0;
  std::unique_ptr<RemoteApiPlugin::RemoteApiServerPlugin> plugin_;
  std::unique_ptr<korvStandin::WidgetDriver> driver_;
  korvStandin::CommandLineRegistry commandLine_;
};

std::ostream& operator<<(std::ostream& out, const ControlState& s)
{
  return out << "start " << s.start << " stop " << s.stop << " iface " << s.iface << " port " << s.port
             << " startLogging " << s.startLogging << " stopLogging " << s.stopLogging;
}

const ControlState RUNNING_NOT_LOGGING{false, true, false, false, true, false};
const ControlState STOPPED_NOT_LOGGING{true, false, true, true, true, false};
const ControlState RUNNING_LOGGING{false, true, false, false, false, true};

/// A functor of the test itself, for another action
class NoAction : public FunctorTwoParams__
{
public:
  int operator()(PIObject*, void*) override { return 1; }
  int Call(PIObject*, void*) override { return 1; }
};
}  // namespace

TEST_F(RavelinPlugin, OptionsMenuItemActionsAndHotKeys)
{
  ASSERT_EQ(0, start());
  const auto& entries = commandLine_.entries();
  ASSERT_EQ(4u, entries.size());
  const std::vector<std::pair<std::string, bool>> expected{
      {"autoStart", false}, {"port", true}, {"iface", true}, {"logDir", true}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].first, entries[i].name);
    EXPECT_EQ(expected[i].second, entries[i].takesValue) << entries[i].name;
  }
  EXPECT_EQ("Directory for command logs requested by remote clients", entries[3].description);

  void* item = driver_->find(nullptr, WidgetKind::MenuItem, MENU_TEXT);
  ASSERT_NE(nullptr, item);
  const korvStandin::Icon* icon = gui().widgets().icon(widget(item)->icon);
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ("png", icon->format);
  EXPECT_EQ(16, icon->width);
  EXPECT_TRUE(view().actions().exists(SHOW_DIALOG));
  EXPECT_TRUE(view().actions().exists(SHOW_STATUS));
  EXPECT_EQ(korvStandin::parseAcceleratorText("x"), view().actions().hotKey(SHOW_DIALOG, 0));
  EXPECT_EQ(korvStandin::parseAcceleratorText("Ctrl-x"), view().actions().hotKey(SHOW_STATUS, 0));
  // Without autoStart nothing runs and no timer is armed, whatever the callbacks.
  for (int i = 0; i < 5; ++i)
    pass();
  EXPECT_EQ(0u, pendingTimeouts());
  // The menu item opens the control window; twice shows the same one.
  ASSERT_TRUE(driver_->click(item)) << driver_->lastError();
  ASSERT_EQ(0, view().actions().execute(SHOW_DIALOG));
  EXPECT_EQ(1u, driver_->findAll(nullptr, WidgetKind::DialogBox, CONTROL_TITLE).size());
}

TEST_F(RavelinPlugin, AHotKeyAnotherActionHoldsStaysWithIt)
{
  int token = 0;
  g_FunctionMap = host_.get();
  g_This = &token;
  NoAction other;
  ASSERT_EQ(0, PICommon::createAction("Other", "Other action", &other));
  ASSERT_EQ(0, PICommon::setHotKey("Other action", PICommon::parseAccelerator("x"), 0));
  ASSERT_EQ(0, start());
  const unsigned int x = korvStandin::parseAcceleratorText("x");
  EXPECT_EQ("Other action", view().actions().actionForKey(x));
  EXPECT_EQ(0u, view().actions().hotKey(SHOW_DIALOG, 0));
  EXPECT_EQ(korvStandin::parseAcceleratorText("Ctrl-x"), view().actions().hotKey(SHOW_STATUS, 0));
  host_->forgetPlugin(&token);
}

TEST_F(RavelinPlugin, PortOptionAndInterface)
{
  struct Case
  {
    const char* port;
    int expected;  // 0: refused
  };
  for (const Case& c : {Case{"9000", 9000}, Case{"+9000", 9000}, Case{"65535", 65535}, Case{"", 8482},
                        Case{"70000", 0}, Case{"-1", 0}, Case{"9000x", 0}, Case{"abc", 0}, Case{"0", 0}})
  {
    SCOPED_TRACE(c.port);
    korvNotify::CaptureSink sink;
    makeHost(korvStandin::Application::Korvid);
    // Refused ports also with autoStart: no server on a port nobody asked for.
    std::map<std::string, std::string> options{{"port", c.port}, {"iface", "10.1.2.3"}};
    if (c.expected == 0)
      options["autoStart"] = "";
    ASSERT_EQ(0, start(options));
    const std::string refusal = "Remote API: port \"" + std::string(c.port) +
                                "\" is not a port number from 1 to 65535; the server is not started.";
    const auto messages = sink.messages();
    const bool refused = std::any_of(messages.begin(), messages.end(), [&](const korvNotify::Message& m) {
      return m.severity == korvNotify::NOTIFY_ERROR && m.text == refusal;
    });
    EXPECT_EQ(c.expected == 0, refused);
    EXPECT_FALSE(plugin_->serverManager()->isRunning());
    pass();
    EXPECT_EQ(0u, pendingTimeouts());
    ASSERT_EQ(0, view().actions().execute(SHOW_DIALOG));
    EXPECT_EQ(c.expected == 0 ? 8482 : c.expected, gui().widgets().valueInt(*widget(control(WidgetKind::Spinner))));
    // Any non-empty interface reaches the manager as given; one the machine does not
    // list shows as "Any/All".
    EXPECT_EQ("10.1.2.3", plugin_->serverManager()->iface());
    EXPECT_EQ(0, gui().widgets().valueInt(*widget(control(WidgetKind::OptionMenu))));
    stop();
  }
}

namespace
{
// Whether another address of the loopback network can take the port: not when
// the server listens on every interface.
bool portFreeOn127_0_0_2(unsigned short port)
{
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(0x7F000002);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}
}  // namespace

TEST_F(RavelinPlugin, ListensOnLoopbackUnlessAnInterfaceIsNamed)
{
  korvNotify::CaptureSink sink;
  port_ = RemoteApiTest::freeLoopbackPort();
  ASSERT_EQ(0, start({{"autoStart", ""}, {"port", std::to_string(port_)}, {"logDir", dir_}}));
  ASSERT_TRUE(plugin_->serverManager()->isRunning());
  EXPECT_EQ("127.0.0.1", plugin_->serverManager()->iface());
  const std::string bound = "Successfully bound Remote API Connection Server to tcp://127.0.0.1:" + std::to_string(port_);
  const auto messages = sink.messages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const korvNotify::Message& m) { return m.text == bound; }));
  EXPECT_TRUE(portFreeOn127_0_0_2(port_));
  // The sessions' ports too.
  RemoteApiLibrary::Client* client = connect();
  ASSERT_NE(nullptr, client);
  EXPECT_TRUE(portFreeOn127_0_0_2(client->commandPort()));
  EXPECT_TRUE(portFreeOn127_0_0_2(client->responsePort()));
  // The control window shows the loopback entry.
  ASSERT_EQ(0, view().actions().execute(SHOW_DIALOG));
  EXPECT_EQ(1, gui().widgets().valueInt(*widget(control(WidgetKind::OptionMenu))));
  clients_.clear();
  stop();

  // "*" names every interface.
  makeHost(korvStandin::Application::Korvid);
  ASSERT_EQ(0, start({{"autoStart", ""}, {"port", std::to_string(port_)}, {"iface", "*"}, {"logDir", dir_}}));
  ASSERT_TRUE(plugin_->serverManager()->isRunning());
  EXPECT_FALSE(portFreeOn127_0_0_2(port_));
}

TEST_F(RavelinPlugin, HostsAndTheNetworkingSwitch)
{
  // Korvid 10 with networking off: one line, nothing made.
  makeHost(korvStandin::Application::Korvid10);
  core().server().setNetworkEnabled(false);
  ASSERT_EQ(0, start({{"autoStart", ""}}));
  const auto& lines = core().notifications().debugLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("Not initializing Remote API plug-in since network is not enabled.\n", lines[0].text);
  EXPECT_EQ(nullptr, driver_->find(nullptr, WidgetKind::MenuItem, MENU_TEXT));
  EXPECT_FALSE(view().actions().exists(SHOW_DIALOG));
  EXPECT_FALSE(view().actions().exists(SHOW_STATUS));
  pass();
  EXPECT_EQ(0u, pendingTimeouts());
  stop();

  // Tavlix asks nothing and starts.
  makeHost(korvStandin::Application::Tavlix);
  core().server().setNetworkEnabled(false);
  ASSERT_NO_FATAL_FAILURE(startServing());
  EXPECT_NE(nullptr, driver_->find(nullptr, WidgetKind::MenuItem, MENU_TEXT));
  pass();
  EXPECT_EQ(1u, pendingTimeouts());
  EXPECT_NE(nullptr, connect());
}

TEST_F(RavelinPlugin, TheTimeoutChain)
{
  ASSERT_NO_FATAL_FAILURE(startServing());
  // Start-up arms nothing; the first periodic callback polls and arms 10 ms.
  EXPECT_EQ(0u, pendingTimeouts());
  const auto creations = [this] {
    std::vector<int> intervals;
    for (const auto& entry : host_->journal().withId(PICommon::SERVICE_TIMEOUTS))
      if (entry.sent.ints.size() >= 2 && entry.sent.ints[0] == 0)
        intervals.push_back(entry.sent.ints[1]);
    return intervals;
  };
  plugin_->Callback();
  ASSERT_EQ(1u, pendingTimeouts());
  EXPECT_EQ(std::vector<int>{10}, creations());
  // Each pass re-arms; the callback adds no second chain.
  for (int i = 0; i < 3; ++i) {
    clock().advance(0.010);
    EXPECT_EQ(1u, core().runDueTimeouts());
    plugin_->Callback();
    EXPECT_EQ(1u, pendingTimeouts());
  }
  EXPECT_EQ(std::vector<int>(4, 10), creations());

  // After Stop the pending timeout fires once more and the chain ends there.
  ASSERT_EQ(0, view().actions().execute(SHOW_DIALOG));
  click(CONTROL_TITLE, "Stop");
  EXPECT_EQ(1u, pendingTimeouts());
  clock().advance(0.010);
  EXPECT_EQ(1u, core().runDueTimeouts());
  EXPECT_EQ(0u, pendingTimeouts());
  plugin_->Callback();
  EXPECT_EQ(0u, pendingTimeouts());

  // Start from the window: the next callback starts the chain again.
  click(CONTROL_TITLE, "Start");
  EXPECT_EQ(1u, pendingTimeouts());  // the window's one-second status refresh
  plugin_->Callback();
  EXPECT_EQ(2u, pendingTimeouts());
}

TEST_F(RavelinPlugin, TheChainHurriesWhileCommandsFlow)
{
  using Plugin = RemoteApiPlugin::RemoteApiServerPlugin;
  ASSERT_NO_FATAL_FAILURE(startServing());
  const auto creations = [this] {
    std::vector<int> intervals;
    for (const auto& entry : host_->journal().withId(PICommon::SERVICE_TIMEOUTS))
      if (entry.sent.ints.size() >= 2 && entry.sent.ints[0] == 0)
        intervals.push_back(entry.sent.ints[1]);
    return intervals;
  };
  RemoteApiLibrary::Client* client = connect();
  ASSERT_NE(nullptr, client);
  // Opening a session is no command traffic: the chain stays at 10 ms.
  pass();
  std::vector<int> intervals = creations();
  EXPECT_EQ(std::vector<int>(intervals.size(), Plugin::POLL_INTERVAL_MS), intervals);
  // The pass that answers a command arms the next one at 0 ms.
  configure(client, [](RemoteApi::Configuration::Command& c) { c.set_timeout(300); });
  const std::vector<int> later = creations();
  EXPECT_NE(later.end(), std::find(later.begin() + static_cast<std::ptrdiff_t>(intervals.size()), later.end(),
                                   Plugin::BUSY_POLL_INTERVAL_MS));
  EXPECT_EQ(1u, pendingTimeouts());
  // Quiet for longer than the hold: back to 10 ms.
  std::this_thread::sleep_for(RemoteApiPlugin::ServerManager::BUSY_HOLD + std::chrono::milliseconds(5));
  pass();
  EXPECT_EQ(Plugin::POLL_INTERVAL_MS, creations().back());
  EXPECT_EQ(1u, pendingTimeouts());
}

TEST_F(RavelinPlugin, ControlWindowStates)
{
  ASSERT_NO_FATAL_FAILURE(startServing());
  ASSERT_EQ(0, view().actions().execute(SHOW_DIALOG));
  // Opened while running: disabled Start, interface and port, and the label at once.
  EXPECT_EQ(RUNNING_NOT_LOGGING, controlState());
  EXPECT_EQ("Open", labelText(statusLabel()));
  EXPECT_EQ(1, gui().widgets().valueInt(*widget(control(WidgetKind::OptionMenu))));  // 127.0.0.1
  EXPECT_EQ(port_, gui().widgets().valueInt(*widget(control(WidgetKind::Spinner))));

  click(CONTROL_TITLE, "Stop");
  EXPECT_EQ(STOPPED_NOT_LOGGING, controlState());
  EXPECT_EQ("Closed", labelText(statusLabel()));

  // "Any/All" is "*": a client reaches the server over loopback.
  ASSERT_TRUE(driver_->choose(control(WidgetKind::OptionMenu), 0)) << driver_->lastError();
  click(CONTROL_TITLE, "Start");
  EXPECT_EQ(RUNNING_NOT_LOGGING, controlState());
  EXPECT_EQ("Open", labelText(statusLabel()));
  EXPECT_NE(nullptr, connect());

  // A busy port: Start gives up and the window is back in the stopped state.
  click(CONTROL_TITLE, "Stop");
  zmq::context_t other;
  unsigned short busy = 0;
  zmq::socket_t holder = RemoteApiTest::bindLoopback(other, zmq::socket_type::rep, busy);
  ASSERT_TRUE(driver_->choose(control(WidgetKind::OptionMenu), 1)) << driver_->lastError();
  ASSERT_TRUE(driver_->setNumber(control(WidgetKind::Spinner), busy)) << driver_->lastError();
  click(CONTROL_TITLE, "Start");
  EXPECT_EQ(STOPPED_NOT_LOGGING, controlState());
  EXPECT_EQ("Closed", labelText(statusLabel()));
  // The poll chain fires once more and ends; the window armed no refresh.
  clock().advance(0.010);
  core().runDueTimeouts();
  plugin_->Callback();
  EXPECT_EQ(0u, pendingTimeouts());
}

TEST_F(RavelinPlugin, AFrameWithoutItsHeaderShowsConnectionNotValid)
{
  ASSERT_NO_FATAL_FAILURE(startServing());
  RemoteApiLibrary::Client* client = connect();
  ASSERT_NE(nullptr, client);
  // The window opens 5 ms after a polling pass, so every refresh (each second from
  // then) comes 5 ms after one pass and shows what that pass saw.
  clock().advance(0.005);
  double refresh = clock().now() + 1.0;
  ASSERT_EQ(0, view().actions().execute(SHOW_DIALOG));
  EXPECT_EQ("Open", labelText(statusLabel()));
  // A one-byte frame, with no room for its sequence number, from a raw socket of its
  // own to the session's command port, sent before the last pass ahead of a refresh.
  // A frame that was not there yet is read by a later pass: the next second tries
  // again, giving the frame longer to arrive.
  zmq::socket_t push = RemoteApiTest::connectLoopback(context_, zmq::socket_type::push, client->commandPort());
  auto delivery = std::chrono::milliseconds(1);
  const auto attempt = [&] {
    while (clock().now() < refresh - 0.0105)
      pass();
    RemoteApiTest::sendRaw(push, {0x01});
    std::this_thread::sleep_for(delivery);
    delivery = std::min(2 * delivery, std::chrono::milliseconds(1000));
    pass();  // the pass that reads it, then the refresh
    refresh += 1.0;
    return labelText(statusLabel()) == "Connection not valid";
  };
  ASSERT_TRUE(RemoteApiTest::waitFor(attempt)) << labelText(statusLabel());
  // The next refresh shows the pass before it, which read nothing amiss.
  while (clock().now() < refresh - 0.0005)
    pass();
  EXPECT_EQ("Open", labelText(statusLabel()));
}

TEST_F(RavelinPlugin, LoggingButtonsFollowTheLog)
{
  ASSERT_NO_FATAL_FAILURE(startServing());
  ASSERT_EQ(0, view().actions().execute(SHOW_DIALOG));
  // A cancelled dialog changes nothing.
  view().fileDialogs().scriptCancel();
  click(CONTROL_TITLE, START_LOGGING);
  EXPECT_EQ(RUNNING_NOT_LOGGING, controlState());
  // A file in a folder that does not exist: the log stays off and so do the buttons.
  view().fileDialogs().scriptAnswer(dir_ + "/missing/commands.raf");
  click(CONTROL_TITLE, START_LOGGING);
  EXPECT_EQ(RUNNING_NOT_LOGGING, controlState());
  view().fileDialogs().scriptAnswer(dir_ + "/commands.raf");
  click(CONTROL_TITLE, START_LOGGING);
  EXPECT_EQ(RUNNING_LOGGING, controlState());
  click(CONTROL_TITLE, STOP_LOGGING);
  EXPECT_EQ(RUNNING_NOT_LOGGING, controlState());

  // A client's configuration command switches the log; the buttons follow.
  RemoteApiLibrary::Client* client = connect();
  ASSERT_NE(nullptr, client);
  configure(client, [](RemoteApi::Configuration::Command& c) { c.set_logtofile("client.raf"); });
  EXPECT_EQ(RUNNING_LOGGING, controlState());
  configure(client, [](RemoteApi::Configuration::Command& c) { c.set_stoplogging(true); });
  EXPECT_EQ(RUNNING_NOT_LOGGING, controlState());

  // A closed window is deleted at the next callback and hears nothing after.
  ASSERT_TRUE(driver_->closeDialog(dialog(CONTROL_TITLE))) << driver_->lastError();
  plugin_->Callback();
  EXPECT_EQ(nullptr, dialog(CONTROL_TITLE));
  configure(client, [](RemoteApi::Configuration::Command& c) { c.set_logtofile("again.raf"); });
  configure(client, [](RemoteApi::Configuration::Command& c) { c.set_stoplogging(true); });
  // The next opening builds a new one.
  ASSERT_EQ(0, view().actions().execute(SHOW_DIALOG));
  EXPECT_EQ(RUNNING_NOT_LOGGING, controlState());
}

TEST_F(RavelinPlugin, StatusWindow)
{
  ASSERT_NO_FATAL_FAILURE(startServing(false));
  ASSERT_EQ(0, view().actions().execute(SHOW_STATUS));
  EXPECT_EQ("Inactive", clientsLabel());
  EXPECT_TRUE(rows().empty());
  EXPECT_FALSE(enabled(STATUS_TITLE, "Disconnect"));
  const auto* list = widget(control(WidgetKind::List, STATUS_TITLE));
  ASSERT_EQ(11u, list->columns.size());
  EXPECT_EQ("Responses", list->columns[10].header);

  // "Detailed Status..." of the control window runs the status action: the same window.
  ASSERT_EQ(0, view().actions().execute(SHOW_DIALOG));
  click(CONTROL_TITLE, "Start");
  click(CONTROL_TITLE, "Detailed Status...\tShow detailed status on server");
  EXPECT_EQ(1u, driver_->findAll(nullptr, WidgetKind::DialogBox, STATUS_TITLE).size());
  EXPECT_EQ("0 clients connected", clientsLabel());

  RemoteApiLibrary::Client* first = connect("first");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ("1 client connected", clientsLabel());
  RemoteApiLibrary::Client* second = connect("second");
  ASSERT_NE(nullptr, second);
  EXPECT_EQ("2 clients connected", clientsLabel());
  ASSERT_EQ(2u, rows().size());

  // Eleven tab-ended fields; responses off shows after the next refresh.
  configure(second, [](RemoteApi::Configuration::Command& c) {
    c.set_responsesetting(RemoteApi::Configuration::NO_RESPONSES);
  }, false);
  ASSERT_TRUE(pumpUntil([&] {
    clock().advance(1.0);
    return rows().size() == 2 && rows()[1].text.find("\tDisabled\t") != std::string::npos;
  })) << rows()[1].text;
  for (const auto& row : rows()) {
    std::vector<std::string> fields;
    std::string::size_type begin = 0;
    for (std::string::size_type tab; (tab = row.text.find('\t', begin)) != std::string::npos; begin = tab + 1)
      fields.push_back(row.text.substr(begin, tab - begin));
    EXPECT_EQ(row.text.size(), begin) << "the text ends with a tab";
    ASSERT_EQ(11u, fields.size()) << row.text;
    EXPECT_EQ("127.0.0.1", fields[1]);
    EXPECT_EQ("peer-host", fields[2]);
  }
  EXPECT_NE(std::string::npos, rows()[0].text.find("\tfirst\t"));
  EXPECT_NE(std::string::npos, rows()[0].text.find("\tEnabled\t"));
  EXPECT_EQ(std::to_string(first->clientId()) + "\t", rows()[0].text.substr(0, rows()[0].text.find('\t') + 1));

  // Disconnect the selected row: the row goes and the button is disabled again.
  void* listHandle = control(WidgetKind::List, STATUS_TITLE);
  ASSERT_TRUE(driver_->selectRow(listHandle, 0)) << driver_->lastError();
  EXPECT_TRUE(enabled(STATUS_TITLE, "Disconnect"));
  click(STATUS_TITLE, "Disconnect");
  ASSERT_EQ(1u, rows().size());
  EXPECT_NE(std::string::npos, rows()[0].text.find("\tsecond\t"));
  EXPECT_FALSE(enabled(STATUS_TITLE, "Disconnect"));
  EXPECT_EQ("1 client connected", clientsLabel());

  click(CONTROL_TITLE, "Stop");
  EXPECT_EQ("Inactive", clientsLabel());
  EXPECT_TRUE(rows().empty());
}

TEST(RavelinStatusRow, LastReceiveAndResponses)
{
  zmq::context_t context;
  RemoteApiPlugin::ServerHandle handle(context, "127.0.0.1");
  handle.setClientId(3);
  handle.setIpAddress("10.0.0.9");
  handle.setHostname("b\xC3\xBCro-pc\t(none)\x1B[2J");
  handle.setDescription("a peer");
  // The row is a window's text, which writes numbers as the person's locale does: the
  // texts below are the "C" locale's.
  korvTest::ScopedLocale c("C");
  const std::string row = RemoteApiPlugin::StatusGui::rowText(handle, handle.lastRxTime() + 2.53);
  const std::string ports =
      std::to_string(handle.server()->commandPort()) + "\t" + std::to_string(handle.server()->responsePort());
  EXPECT_EQ("3\t10.0.0.9\tb\xC3\xBCro-pc\\x09(none)\\x1B[2J\ta peer\t2.5\t0.0\t0\t0\t" + ports + "\tEnabled\t", row);
}

TEST_F(RavelinPlugin, HostEventsAndCloseOrder)
{
  ASSERT_NO_FATAL_FAILURE(startServing());
  plugin_->Callback();
  RemoteApiLibrary::Client* client = connect();
  ASSERT_NE(nullptr, client);
  ASSERT_EQ(0, view().actions().execute(SHOW_DIALOG));
  ASSERT_EQ(0, view().actions().execute(SHOW_STATUS));
  // Scenario reset and an entity removed reach the sessions without harm.
  std::uint64_t id = 42;
  host_->sendEvent(3);
  host_->sendEvent(4, &id);
  host_->sendEvent(4, nullptr);
  pass();

  // Close: the poll timer, the windows (with their refresh timers), the manager, the icon.
  const std::size_t before = host_->journal().entries().size();
  stop();
  EXPECT_EQ(0u, pendingTimeouts());
  std::vector<int> ids;
  const auto& entries = host_->journal().entries();
  for (std::size_t i = before; i < entries.size(); ++i)
    if (entries[i].serviceId != PI_SERVICE_OVERRIDE_THIS)  // the framework's own bookkeeping
      ids.push_back(entries[i].serviceId);
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(PICommon::SERVICE_TIMEOUTS, ids.front());
  // The discovery port is free again: nothing of the server is left.
  zmq::socket_t again(context_, zmq::socket_type::rep);
  again.set(zmq::sockopt::linger, 0);
  EXPECT_NO_THROW(again.bind("tcp://127.0.0.1:" + std::to_string(port_)));
}
