/*
 * Builds the control window and turns its buttons into calls on the server manager. The manager
 * holds the real state of server and log, and the widgets are set from it when the window is built
 * and after each start or stop. While the server runs, a timer that each tick arms again refreshes
 * the connection label. The logging buttons follow the log through an observer, so a log switched
 * elsewhere, such as by a client, shows here too. The manager must outlive the window, because the
 * destructor still calls it.
 */
#include "plugins/ravelin/MainWindow.h"

#include <vector>

#include "framework/binding/IPv4Utils.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/PIFileDialogs.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "plugins/ravelin/PluginConstants.h"
#include "plugins/ravelin/ServerManager.h"

namespace RemoteApiPlugin {

namespace {
constexpr int STATUS_INTERVAL_MS = 1000;
constexpr const char* ANY_INTERFACE = "Any/All";
}

// Keeps plain pointers and owns neither button, so it must be unregistered before the window's
// buttons go away.
GuiLoggerObserver::GuiLoggerObserver(PIGUI::PIButton* startLogging, PIGUI::PIButton* stopLogging)
  : startLogging_(startLogging), stopLogging_(stopLogging)
{
}

GuiLoggerObserver::~GuiLoggerObserver() = default;

// Exactly one of the two buttons is usable at a time: Start while the log is off, Stop while it is
// on.
void GuiLoggerObserver::enabledChanged(bool enabled)
{
  if (startLogging_ != nullptr)
    startLogging_->setEnabled(!enabled);
  if (stopLogging_ != nullptr)
    stopLogging_->setEnabled(enabled);
}

// The window can be opened at any time, also while the server is already running, so the last part
// brings the fresh widgets in line with the manager.
MainWindow::MainWindow(ServerManager& manager, PIGUI::PIIcon* icon)
  : PIGUI::PIDialogBox("Remote API Server Controls", icon, 0, 260, 160, 15, 15, 5, 5, 2, 2), manager_(manager)
{
  using namespace PIGUI;
  // Binds a handler to this window. The handlers share one signature, so the same helper serves
  // the buttons and the status timer.
  const auto functor = [this](int (MainWindow::*handler)(PIObject*, void*)) {
    return makeCallbackFunctor(this, handler);
  };
  auto* frame = new PIVerticalFrame(this, 3075, 0, 0, 2, 2, 2, 2, 2, 2);
  auto* matrix = new PIHorizontalMatrix(frame, 2, 1025, 0, 0, 2, 2, 2, 2, 2, 2);
  new PILabel(matrix, "Interface:\tListen for connections on this interface", 33793, 0, 0, 2, 2, 2, 2);
  ifaceMenu_ = new PIOptionMenu(matrix, nullptr, 21505, 0, 0, 2, 2, 2, 2);
  new PILabel(matrix, "Discovery Port:\tListen port for new connections", 33793, 0, 0, 2, 2, 2, 2);
  portSpinner_ = new PISpinner(matrix, 5, 1, 0xffff, nullptr, 21505, 0, 0, 2, 2, 2, 2);
  new PILabel(matrix, "Connection:", 33793, 0, 0, 2, 2, 2, 2);
  statusLabel_ = new PILabel(matrix, "Closed", 68611, 0, 0, 2, 2, 2, 2);

  auto* buttons = new PIHorizontalMatrix(frame, 2, 3075, 0, 0, 0, 0, 0, 0, 2, 2);
  start_ = new PIButton(buttons, "Start", functor(&MainWindow::onCmdStart), 3075, 60, 20, 2, 2, 2, 2);
  stop_ = new PIButton(buttons, "Stop", functor(&MainWindow::onCmdStop), 3075, 60, 20, 2, 2, 2, 2);
  startLogging_ = new PIButton(buttons, "Start Logging...\tBegin logging all incoming commands to a single log file",
                               functor(&MainWindow::onCmdStartLogging), 3075, 60, 20, 2, 2, 2, 2);
  stopLogging_ = new PIButton(buttons, "Stop Logging\tFinish logging incoming commands",
                              functor(&MainWindow::onCmdStopLogging), 3075, 60, 20, 2, 2, 2, 2);
  loadFile_ = new PIButton(buttons, "Load From File...\tLoad serialized message data from a file",
                           functor(&MainWindow::onCmdLoadFile), 1025, 0, 0, 2, 2, 2, 2);
  new PIButton(buttons, "Detailed Status...\tShow detailed status on server", functor(&MainWindow::onCmdShowStatusGui),
               1025, 0, 0, 2, 2, 2, 2);

  // The interfaces: any, loopback, then this machine's addresses.
  ifaceMenu_->appendOption(ANY_INTERFACE);
  ifaceMenu_->appendOption(LOOPBACK_INTERFACE);
  const std::vector<std::string> addresses = NET::UTILS::IPv4Utils::generateInterfaceList(false);
  for (const std::string& address : addresses)
    ifaceMenu_->appendOption(address);
  const std::string iface = manager_.iface();
  // Entry 0 stands for any interface. It also stays selected when the manager's interface is not
  // in the list, as with "*".
  int selected = 0;
  if (iface == LOOPBACK_INTERFACE)
    selected = 1;
  // Two fixed entries come before the addresses, so addresses[0] is menu entry 2 and addresses[3]
  // is entry 5.
  for (std::size_t i = 0; i < addresses.size(); ++i)
    if (addresses[i] == iface)
      selected = static_cast<int>(i) + 2;
  ifaceMenu_->setValue(selected);
  portSpinner_->setValue(static_cast<int>(manager_.discoveryPort()));

  // Kept in a member because each new status timeout uses the same functor.
  updateFunctor_ = functor(&MainWindow::onCmdUpdateStatus);
  if (manager_.isRunning()) {
    ifaceMenu_->disable();
    portSpinner_->disable();
    start_->disable();
    statusTimer_ = PICommon::createTimeout(STATUS_INTERVAL_MS, updateFunctor_);
  } else {
    stop_->disable();
  }
  // The observer hears only of later changes, so the current state of the log has to be read once
  // here.
  followLogging_();
  loggerObserver_ = std::make_shared<GuiLoggerObserver>(startLogging_, stopLogging_);
  manager_.addLoggerObserver(loggerObserver_);
  updateStatus_();
}

// Both the timer and the observer lead back into this window, so they are detached before its
// members are gone.
MainWindow::~MainWindow()
{
  if (statusTimer_ != nullptr)
    statusTimer_ = PICommon::removeTimeout(statusTimer_);
  manager_.removeLoggerObserver(loggerObserver_);
  loggerObserver_.reset();
}

void MainWindow::followLogging_()
{
  const bool logging = manager_.isLoggingEnabled();
  startLogging_->setEnabled(!logging);
  stopLogging_->setEnabled(logging);
}

// Shared by Stop and by a failed start. Cancelling the timer matters because each tick would
// otherwise arm the next one, even with the server stopped.
void MainWindow::showStopped_()
{
  start_->enable();
  stop_->disable();
  ifaceMenu_->enable();
  portSpinner_->enable();
  statusLabel_->setValue(std::string("Closed"));
  if (statusTimer_ != nullptr)
    statusTimer_ = PICommon::removeTimeout(statusTimer_);
}

int MainWindow::onCmdStart(PIObject*, void*)
{
  // Returns before any widget or setting is touched, so a second Start cannot change the interface
  // or port of a running server.
  if (manager_.isRunning())
    return 1;
  stop_->enable();
  start_->disable();
  ifaceMenu_->disable();
  portSpinner_->disable();
  const int index = ifaceMenu_->getValueInt();
  // The menu shows "Any/All" for entry 0, but the manager is given "*". The other entries are
  // passed on as their text.
  manager_.setIface(index == 0 ? std::string("*") : ifaceMenu_->getValueText());
  const int port = portSpinner_->getValueInt();
  // The check keeps the cast to unsigned short from wrapping: 65536 would become 0. A value out of
  // range leaves the manager's port as it was.
  if (port >= 1 && port <= 0xffff)
    manager_.setDiscoveryPort(static_cast<unsigned short>(port));
  if (manager_.start() != 0 || !manager_.isRunning()) {
    // The port is taken (or the interface unusable): back to the stopped state.
    showStopped_();
    return 1;
  }
  updateStatus_();
  // Drops a timer that is still pending, so that only one chain of status updates runs.
  if (statusTimer_ != nullptr)
    PICommon::removeTimeout(statusTimer_);
  statusTimer_ = PICommon::createTimeout(STATUS_INTERVAL_MS, updateFunctor_);
  return 1;
}

int MainWindow::onCmdStop(PIObject*, void*)
{
  manager_.stop();
  showStopped_();
  return 1;
}

// The timeout fires once, so each tick arms the next. Storing the new handle lets Stop and the
// destructor cancel it.
int MainWindow::onCmdUpdateStatus(PIObject*, void*)
{
  updateStatus_();
  statusTimer_ = PICommon::createTimeout(STATUS_INTERVAL_MS, updateFunctor_);
  return 1;
}

void MainWindow::updateStatus_()
{
  // Leaves the label alone while stopped, so the "Closed" set by showStopped_ or the constructor
  // stays.
  if (!manager_.isRunning())
    return;
  const RemoteApiLibrary::ServerStatus* status = manager_.serverStatus();
  // A missing status counts as code 0 and so shows "Open". Codes 0 and 1 both read as open, and a
  // code such as 2 or -1 shows "Connection not valid".
  const int code = status != nullptr ? status->lastReturnCode : 0;
  statusLabel_->setValue(std::string(code == 0 || code == 1 ? "Open" : "Connection not valid"));
}

int MainWindow::onCmdStartLogging(PIObject*, void*)
{
  // Not asked about a file of that name: the log goes to a new file named after it and
  // the time (name_YYYYMMDD-HHMMSS.raf), which never replaces one.
  const std::string name = PICommon::showFileSaveDialog("Save Remote API Log", "RemoteApiLogFile",
                                                        REMOTE_API_FILE_TYPE, false, "SETTINGS", this, "");
  // An empty name means that no file was chosen, and a log already running goes on untouched.
  if (name.empty())
    return 1;
  manager_.logToFile(name);
  // The buttons show what the log did, also when the file could not be made.
  followLogging_();
  return 1;
}

int MainWindow::onCmdStopLogging(PIObject*, void*)
{
  manager_.stopLogging();
  followLogging_();
  return 1;
}

int MainWindow::onCmdLoadFile(PIObject*, void*)
{
  const std::string name = PICommon::showFileLoadDialog("Load Data From File", "RemoteApiLoadFile",
                                                        REMOTE_API_FILE_TYPE, "SETTINGS", false, nullptr, "");
  if (!name.empty())
    manager_.loadFile(name);
  return 1;
}

// Goes through the host action rather than building the window here, so the plug-in keeps the one
// status window and its lifetime.
int MainWindow::onCmdShowStatusGui(PIObject*, void*)
{
  PICommon::executeAction(SHOW_STATUSGUI_ACTION_NAME);
  return 1;
}

}  // namespace RemoteApiPlugin
