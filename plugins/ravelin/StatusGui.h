#ifndef KORV_PLUGINS_RAVELIN_STATUSGUI_H
#define KORV_PLUGINS_RAVELIN_STATUSGUI_H

// The client status window: one row per open session (identity, traffic and
// settings), refreshed once a second, the number of clients, and Disconnect for the
// selected one. Learns of sessions through a server-manager observer. Main thread
// only.

#include <memory>
#include <string>

#include "framework/gui/PIDialogBox.h"
#include "plugins/ravelin/ServerManager.h"

class PIObject;
class FunctorTwoParams__;

namespace PIGUI {
class PIButton;
class PIIcon;
class PILabel;
class PIList;
}

namespace RemoteApiPlugin {

class StatusGui : public PIGUI::PIDialogBox {
public:
  class ServerObserver : public ServerManager::Observer {
  public:
    explicit ServerObserver(StatusGui* window);
    ~ServerObserver() override;
    void newClient(const ServerHandle& handle) override;
    void deletingServer(const ServerHandle& handle) override;
    void isRunningChanged(bool running) override;

  private:
    StatusGui* window_;
  };

  StatusGui(ServerManager& manager, PIGUI::PIIcon* icon);
  ~StatusGui() override;

  int onCmdDisconnect(PIObject* sender, void* data);
  int onListClick(PIObject* sender, void* data);
  int onTimeout(PIObject* sender, void* data);

  // One row: the eleven fields, each followed by a tab.
  static std::string rowText(const ServerHandle& handle, double now);

private:
  std::string getListText_(const ServerHandle& handle, double now) const;
  void appendClient_(const ServerHandle& handle, double now);
  void removeClient_(const ServerHandle& handle);
  void initializeList_();
  void updateList_();
  void updateNumClientsLabel_();
  void enableDisableDisconnect_();
  int selectedRow_();

  ServerManager& manager_;
  PIGUI::PIList* list_ = nullptr;
  PIGUI::PILabel* clientsLabel_ = nullptr;
  void* timer_ = nullptr;
  FunctorTwoParams__* timerFunctor_ = nullptr;
  PIGUI::PIButton* disconnect_ = nullptr;
  std::shared_ptr<ServerObserver> observer_;
};

}  // namespace RemoteApiPlugin

#endif
