/*
 * Connects the remote-control server to the host: start-up options, menu and hot-key actions, two
 * windows and the polling that drives the server. StartUp creates the server manager, and a null
 * manager makes the commands and events do nothing. Polling runs on a chain of one-shot timeouts.
 * Callback starts that chain when it finds the server running with no timeout pending, so Start in
 * the control window needs no link to this class. Close takes everything down in reverse order of
 * use.
 */
#include "plugins/ravelin/RemoteApiServerPlugin.h"

#include <cstdint>
#include <exception>

#include "core/ValidNumber.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIIcon.h"
#include "plugins/ravelin/GUIIcons.h"
#include "plugins/ravelin/MainWindow.h"
#include "plugins/ravelin/PluginConstants.h"
#include "plugins/ravelin/ServerManager.h"
#include "plugins/ravelin/StatusGui.h"
#include "standin/notify/korvNotify.h"
#include "utils/FileBase.h"

namespace RemoteApiPlugin {

namespace {
// Gets the text by throwing the stored exception again and catching it by type. The pointer must
// not be null, so callers pass current_exception from inside a catch block.
std::string reasonOf(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// Makes a window, or reports why it could not be made; null then.
template <class Window>
Window* buildWindow(ServerManager& manager, PIGUI::PIIcon* icon)
{
  try {
    return new Window(manager, icon);
  } catch (...) {
    PICommon::debugPrint("Remote API: could not open the window: " + reasonOf(std::current_exception()) + "\n");
    return nullptr;
  }
}
}  // namespace

// Writes the port only on success, so the caller's default survives a bad text. Zero is refused
// although it is a valid number.
bool parsePortOption(const std::string& text, unsigned short& port)
{
  std::uint16_t value = 0;
  if (text.empty() || !korvCore::isValidNumber(text, value, true) || value == 0)
    return false;
  port = value;
  return true;
}

std::string badPortText(const std::string& text)
{
  return "Remote API: port \"" + text + "\" is not a port number from 1 to 65535; the server is not started.";
}

RemoteApiServerPlugin::RemoteApiServerPlugin() = default;

RemoteApiServerPlugin::~RemoteApiServerPlugin() = default;

std::string RemoteApiServerPlugin::Name() { return "RemoteAPI"; }

bool RemoteApiServerPlugin::LoadInKorvid() { return true; }
bool RemoteApiServerPlugin::LoadInTavlix() { return true; }
bool RemoteApiServerPlugin::LoadInFerlin() { return false; }
bool RemoteApiServerPlugin::LoadInQuembra() { return false; }

std::string RemoteApiServerPlugin::Description() const
{
  return "External applications can control KORVID using the Remote API.";
}

std::string RemoteApiServerPlugin::Author() const { return "Korvid Visualisation Group, Remote API Team"; }
std::string RemoteApiServerPlugin::Version() const { return "2.0.0"; }
std::string RemoteApiServerPlugin::URL() const { return "https://korvid.example.org/remote-api"; }
std::string RemoteApiServerPlugin::ContactInfo() const { return "korvid-remote-api@example.org"; }

bool RemoteApiServerPlugin::LoadInKorvid10() { return true; }

// The names registered here are the ones startUp_ reads back, so the two must change together.
// "autoStart" is a switch without a value, and the others carry text.
int RemoteApiServerPlugin::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerSwitch("autoStart", "Start Remote API Server");
  registration.registerOption("port", "Port for Remote API Discovery Service");
  registration.registerOption("iface", "Interface for Remote API network sockets");
  registration.registerOption("logDir", "Directory for command logs requested by remote clients");
  return 0;
}

// Returns 0 on every path, so a failed start is reported as text and leaves the plug-in loaded but
// idle.
int RemoteApiServerPlugin::StartUp(PIApp::CommandLineArguments const& arguments)
{
  if (PIKorvid::runningInKORVID10() && !PICommon::isNetworkEnabled()) {
    PICommon::debugPrint("Not initializing Remote API plug-in since network is not enabled.\n");
    enabled_ = false;
    return 0;
  }
  try {
    startUp_(arguments);
  } catch (...) {
    // Whatever was made stays until Close; without a server manager nothing runs.
    PICommon::debugPrint("Remote API: could not start: " + reasonOf(std::current_exception()) + "\n");
    // Setting the pointer to null is what turns the actions already created into no-ops, since
    // their handlers test it.
    delete serverManager_;
    serverManager_ = nullptr;
    enabled_ = false;
  }
  return 0;
}

void RemoteApiServerPlugin::startUp_(PIApp::CommandLineArguments const& arguments)
{
  // The server manager first: without a ZeroMQ context the plug-in stays inert and
  // offers nothing.
  serverManager_ = new ServerManager();

  // One icon serves the menu item and both windows, and the plug-in deletes it in Close.
  icon_ = new PIGUI::PIIcon(nullptr);
  icon_->loadPNGByArray(GUIIcons::g_Network_Workgroup_png_16_16, false);

  // Must exist before the server can run, because onTimeout arms each timeout with it.
  timerFunctor_ = makeCallbackFunctor(this, &RemoteApiServerPlugin::onTimeout);

  FunctorTwoParams__* showDialog = makeCallbackFunctor(this, &RemoteApiServerPlugin::onCmdShowDialog);
  auto* menuItem =
      new PIGUI::PIMenuItem(nullptr, "Remote API...\tx\tConfiguration for Remote API Server Plug-in", showDialog);
  menuItem->setIcon(icon_);
  PICommon::createAction("Remote API", SHOW_DIALOG_ACTION_NAME, showDialog);
  FunctorTwoParams__* showStatus = makeCallbackFunctor(this, &RemoteApiServerPlugin::onCmdShowStatusGui);
  PICommon::createAction("Remote API", SHOW_STATUSGUI_ACTION_NAME, showStatus);
  PICommon::initializeHotKey(SHOW_DIALOG_ACTION_NAME, PICommon::parseAccelerator("x"));
  PICommon::initializeHotKey(SHOW_STATUSGUI_ACTION_NAME, PICommon::parseAccelerator("Ctrl-x"));

  // A port that is given must be one: a server on another port than the one
  // asked for would be found by nobody (or by the wrong clients).
  const std::string portText = arguments.optionValue("port");
  // Stays in force when no port is given, since an empty text skips the parser and counts as
  // valid.
  unsigned short port = ServerManager::DEFAULT_DISCOVERY_PORT;
  const bool portValid = portText.empty() || parsePortOption(portText, port);
  // A bad port leaves the manager's own port untouched and also blocks autoStart below. The window
  // can still start the server later.
  if (portValid)
    serverManager_->setDiscoveryPort(port);
  else if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
    korvNotify::notify(korvNotify::NOTIFY_ERROR) << badPortText(portText) << std::endl;
  // Loopback unless an interface is named.
  const std::string iface = arguments.optionValue("iface");
  if (!iface.empty())
    serverManager_->setIface(iface);
  // A client's plain log name goes here: the given directory, else where the host
  // started.
  const std::string logDir = arguments.optionValue("logDir");
  serverManager_->setLogDirectory(!logDir.empty() ? logDir : UTILS::getCurrentDirectory());
  if (arguments.isOptionSet("autoStart") && portValid)
    serverManager_->start();
}

// Polls the server once and arms the next poll. The timer calls it, and so does Callback, with
// null arguments, to begin the chain.
int RemoteApiServerPlugin::onTimeout(PIObject*, void*)
{
  if (serverManager_ != nullptr && serverManager_->isRunning()) {
    // An exception is caught here so that the next timeout is still armed, and one failed poll
    // does not end the polling.
    try {
      serverManager_->processMessages();
    } catch (...) {
      PICommon::debugPrint("Remote API: polling failed: " + reasonOf(std::current_exception()) + "\n");
    }
    // The interval is chosen anew after each poll, so the rate follows the load from one tick to
    // the next.
    const int interval = serverManager_->isBusy() ? BUSY_POLL_INTERVAL_MS : POLL_INTERVAL_MS;
    pendingTimer_ = PICommon::createTimeout(interval, timerFunctor_);
  } else {
    PICommon::removeTimeout(pendingTimer_);
    // The server has stopped and the chain ends. Clearing the handle lets Callback begin a new
    // chain after the next start.
    pendingTimer_ = nullptr;
  }
  return 1;
}

// Runs at each periodic call of the host, deleting windows that were closed and starting the
// polling when needed.
int RemoteApiServerPlugin::Callback()
{
  if (!enabled_)
    return 0;
  // A closed window is only hidden until this point. Deleting it here, not in one of its own
  // handlers, means no window code is still running on it, and its destructor detaches its timer
  // and observer.
  if (mainWindow_ != nullptr && !mainWindow_->shown()) {
    delete mainWindow_;
    mainWindow_ = nullptr;
  }
  if (statusGui_ != nullptr && !statusGui_->shown()) {
    delete statusGui_;
    statusGui_ = nullptr;
  }
  // A pending timeout means the chain is alive. A second one would double the polling, and only
  // the latest handle could be cancelled.
  if (pendingTimer_ != nullptr)
    return 0;
  if (serverManager_ != nullptr && serverManager_->isRunning())
    onTimeout(nullptr, nullptr);
  return 0;
}

// Reuses the window while it exists. After Callback has deleted a closed one, the next command
// builds it afresh from the manager's current state.
int RemoteApiServerPlugin::onCmdShowDialog(PIObject*, void*)
{
  if (serverManager_ == nullptr)
    return 1;
  if (mainWindow_ == nullptr)
    mainWindow_ = buildWindow<MainWindow>(*serverManager_, icon_);
  if (mainWindow_ != nullptr)
    mainWindow_->show();
  return 1;
}

int RemoteApiServerPlugin::onCmdShowStatusGui(PIObject*, void*)
{
  if (serverManager_ == nullptr)
    return 1;
  if (statusGui_ == nullptr)
    statusGui_ = buildWindow<StatusGui>(*serverManager_, icon_);
  if (statusGui_ != nullptr)
    statusGui_->show();
  return 1;
}

// Passes host events on to the server manager. The null test covers events that arrive after a
// failed start or after Close.
void RemoteApiServerPlugin::listenToEvents(PIApplicationEvents_t event, void* data)
{
  if (serverManager_ != nullptr)
    serverManager_->processAppEvent(event, data);
}

int RemoteApiServerPlugin::Close()
{
  // The timer goes first, so that no poll can be triggered while the objects below are deleted.
  if (pendingTimer_ != nullptr)
    pendingTimer_ = PICommon::removeTimeout(pendingTimer_);
  // The windows must go before the manager, because the control window's destructor unregisters
  // its observer there.
  delete mainWindow_;
  mainWindow_ = nullptr;
  delete statusGui_;
  statusGui_ = nullptr;
  delete serverManager_;
  serverManager_ = nullptr;
  // Deleted after the windows, which were built with it.
  delete icon_;
  icon_ = nullptr;
  return 0;
}

}  // namespace RemoteApiPlugin
