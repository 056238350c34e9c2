/*
 * Shows the server's sessions as rows of a list and keeps them current in two ways: observer calls
 * add and remove rows as sessions come and go, and a repeating one-second timeout rewrites the
 * text of those present. Each row carries the address of its ServerHandle as item data, which ties
 * a row to its session for refresh, removal and Disconnect. The handles belong to the manager, so
 * a row has to go during the deletingServer call, before its handle is destroyed. The constructor
 * registers the observer, fills in the sessions already open and starts the timeout; the
 * destructor undoes the timeout and the registration.
 */
#include "plugins/ravelin/StatusGui.h"

#include <cstdio>
#include <vector>

#include "core/String.h"
#include "core/SystemTime.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"

namespace RemoteApiPlugin {

namespace {
constexpr int REFRESH_INTERVAL_MS = 1000;

// One decimal, rounded: 12.34 gives "12.3". snprintf cuts a very long number to 63 characters
// instead of running past the buffer.
std::string fixed1(double value)
{
  char text[64];
  std::snprintf(text, sizeof(text), "%.1f", value);
  return text;
}

struct Column {
  const char* title;
  int width;
};
// The order here must match the order of the fields in rowText, since text and headers are paired
// only by position. The first entry goes to the list's constructor, the others through
// appendHeader.
constexpr Column COLUMNS[] = {{"ID", 25},          {"IP", 85},          {"Host", 110},   {"Description", 160},
                              {"Last RX", 50},     {"Rate", 40},        {"Message ID", 50}, {"Missed", 40},
                              {"C-Port", 55},      {"R-Port", 55},      {"Responses", 70}};
}  // namespace

StatusGui::ServerObserver::ServerObserver(StatusGui* window) : window_(window) {}
StatusGui::ServerObserver::~ServerObserver() = default;

void StatusGui::ServerObserver::newClient(const ServerHandle& handle)
{
  window_->appendClient_(handle, korvCore::getSystemTime());
  window_->updateNumClientsLabel_();
}

void StatusGui::ServerObserver::deletingServer(const ServerHandle& handle)
{
  window_->removeClient_(handle);
  window_->updateNumClientsLabel_();
}

// The argument is ignored because the label asks the manager for its state.
void StatusGui::ServerObserver::isRunningChanged(bool) { window_->updateNumClientsLabel_(); }

StatusGui::StatusGui(ServerManager& manager, PIGUI::PIIcon* icon)
  : PIGUI::PIDialogBox("Remote API Status", icon, 0, 0, 0, 0, 0, 0, 0, 2, 2), manager_(manager)
{
  using namespace PIGUI;
  auto* frame = new PIVerticalFrame(this, 3075, 0, 0, 0, 0, 0, 0, 0, 0);
  list_ = new PIList(frame, COLUMNS[0].title, COLUMNS[0].width, 23555, 0, 200);
  for (std::size_t i = 1; i < sizeof(COLUMNS) / sizeof(COLUMNS[0]); ++i)
    list_->appendHeader(COLUMNS[i].title, COLUMNS[i].width);
  auto* bottom = new PIHorizontalFrame(frame, 1025, 0, 0, 2, 2, 2, 2, 2, 2);
  clientsLabel_ = new PILabel(bottom, "0 clients connected", 0, 0, 0, 2, 2, 2, 2);
  new PIHorizontalFrame(bottom, 3075, 0, 0, 2, 2, 2, 2, 2, 2);
  disconnect_ = new PIButton(bottom, "Disconnect", makeCallbackFunctor(this, &StatusGui::onCmdDisconnect), 0x4000, 0,
                             0, 2, 2, 2, 2);
  list_->mapFunction(makeCallbackFunctor(this, &StatusGui::onListClick));
  list_->setSelectionMode(PIList::SingleSelection);
  list_->setMinimumSize(0, 0);
  setMinimumSize(0, 100);

  observer_ = std::make_shared<ServerObserver>(this);
  manager_.addObserver(observer_);
  timerFunctor_ = makeCallbackFunctor(this, &StatusGui::onTimeout);
  enableDisableDisconnect_();
  updateNumClientsLabel_();
  initializeList_();
  // Called directly once to arm the first timeout; from then on each call arms the next.
  onTimeout(nullptr, nullptr);
}

StatusGui::~StatusGui()
{
  // A timeout still pending would call onTimeout on a destroyed window.
  if (timer_ != nullptr)
    timer_ = PICommon::removeTimeout(timer_);
  // The manager shares ownership of the observer, which holds a plain pointer to this window, so
  // resetting our own pointer alone would not stop its calls.
  manager_.removeObserver(observer_);
  observer_.reset();
}

// `now` must come from the clock that lastRxTime uses, as their difference is shown: 105.5 against
// 103.0 reads "2.5". Without a status or server the numbers read 0.
std::string StatusGui::rowText(const ServerHandle& handle, double now)
{
  const RemoteApiLibrary::ServerStatus* status = handle.status();
  const RemoteApiLibrary::Server* server = handle.server();
  std::string text;
  const auto field = [&text](const std::string& value) {
    text += value;
    text += '\t';
  };
  field(std::to_string(handle.clientId()));
  // What the client said of itself is any text (a host name may hold spaces,
  // tabs or escape sequences): quoted, so that it stays in its column and shows
  // as the bytes it is.
  field(korvCore::quotedForMessage(handle.ipAddress()));
  field(korvCore::quotedForMessage(handle.hostname(), RemoteApiLibrary::MAX_CLIENT_HOST_NAME_BYTES));
  field(korvCore::quotedForMessage(handle.description()));
  field(fixed1(now - handle.lastRxTime()));
  field(fixed1(status != nullptr ? status->messageRate : 0.0));
  field(std::to_string(status != nullptr ? status->lastMessageId : 0));
  field(std::to_string(status != nullptr ? status->missedMessages : 0));
  field(std::to_string(server != nullptr ? server->commandPort() : 0));
  field(std::to_string(server != nullptr ? server->responsePort() : 0));
  field(server != nullptr && server->isFireAndForget() ? "Disabled" : "Enabled");
  return text;
}

std::string StatusGui::getListText_(const ServerHandle& handle, double now) const { return rowText(handle, now); }

void StatusGui::appendClient_(const ServerHandle& handle, double now)
{
  // The cast only fits the list's untyped item data; the pointer is read back as const.
  list_->appendItem(getListText_(handle, now), const_cast<ServerHandle*>(&handle));
}

void StatusGui::removeClient_(const ServerHandle& handle)
{
  const int rows = list_->getNumItems();
  for (int row = 0; row < rows; ++row) {
    if (list_->getItemData(row) == &handle) {
      list_->removeItem(row);
      enableDisableDisconnect_();
      // Stops here because the row count taken before the loop no longer holds after a removal.
      return;
    }
  }
}

void StatusGui::initializeList_()
{
  if (manager_.clientCount() == 0)
    return;
  const double now = korvCore::getSystemTime();
  std::vector<const ServerHandle*> clients;
  manager_.getClients(clients);
  for (const ServerHandle* handle : clients)
    appendClient_(*handle, now);
}

void StatusGui::updateList_()
{
  // One time for all rows, so that their ages compare.
  const double now = korvCore::getSystemTime();
  const int rows = list_->getNumItems();
  for (int row = 0; row < rows; ++row) {
    const auto* handle = static_cast<const ServerHandle*>(list_->getItemData(row));
    if (handle != nullptr)
      list_->setItemText(row, getListText_(*handle, now));
  }
}

void StatusGui::updateNumClientsLabel_()
{
  if (!manager_.isRunning()) {
    clientsLabel_->setValue(std::string("Inactive"));
    return;
  }
  // Includes sessions waiting out their close, so the count matches the rows rather than the
  // open-session cap.
  const std::size_t count = manager_.clientCount();
  clientsLabel_->setValue(std::to_string(count) + " client" + (count == 1 ? "" : "s") + " connected");
}

// Turns any index outside the list into -1: with 3 rows, 0 to 2 pass and 3 does not.
int StatusGui::selectedRow_()
{
  const int row = list_->getSelectedItem(0);
  return row >= 0 && row < list_->getNumItems() ? row : -1;
}

void StatusGui::enableDisableDisconnect_() { disconnect_->setEnabled(selectedRow_() >= 0); }

int StatusGui::onCmdDisconnect(PIObject*, void*)
{
  const int row = selectedRow_();
  // The row is not removed here; that happens when the manager announces the deletion to the
  // observer.
  if (row >= 0)
    manager_.disconnectClient(static_cast<const ServerHandle*>(list_->getItemData(row)));
  return 1;
}

int StatusGui::onListClick(PIObject*, void*)
{
  enableDisableDisconnect_();
  return 1;
}

int StatusGui::onTimeout(PIObject*, void*)
{
  updateList_();
  timer_ = PICommon::createTimeout(REFRESH_INTERVAL_MS, timerFunctor_);
  return 1;
}

}  // namespace RemoteApiPlugin
