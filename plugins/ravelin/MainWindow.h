#ifndef KORV_PLUGINS_RAVELIN_MAINWINDOW_H
#define KORV_PLUGINS_RAVELIN_MAINWINDOW_H

// The control window of the remote-control server: interface and discovery port,
// Start and Stop with the connection state, the command log's Start Logging and
// Stop Logging, replay of a command file, and the way to the status window. A host
// dialog; every change goes through the server manager. Main thread only.

#include <memory>
#include <string>

#include "framework/gui/PIDialogBox.h"
#include "plugins/ravelin/MessageLogger.h"

class PIObject;
class FunctorTwoParams__;

namespace PIGUI {
class PIButton;
class PIIcon;
class PILabel;
class PIOptionMenu;
class PISpinner;
}

namespace RemoteApiPlugin {

class ServerManager;

// Keeps the two logging buttons in line with the command log, whoever switches it.
class GuiLoggerObserver : public MessageLogger::LoggerObserver {
public:
  GuiLoggerObserver(PIGUI::PIButton* startLogging, PIGUI::PIButton* stopLogging);
  ~GuiLoggerObserver() override;
  void enabledChanged(bool enabled) override;

private:
  PIGUI::PIButton* startLogging_;
  PIGUI::PIButton* stopLogging_;
};

class MainWindow : public PIGUI::PIDialogBox {
public:
  MainWindow(ServerManager& manager, PIGUI::PIIcon* icon);
  ~MainWindow() override;

  int onCmdStart(PIObject* sender, void* data);
  int onCmdStop(PIObject* sender, void* data);
  int onCmdStartLogging(PIObject* sender, void* data);
  int onCmdStopLogging(PIObject* sender, void* data);
  int onCmdLoadFile(PIObject* sender, void* data);
  int onCmdShowStatusGui(PIObject* sender, void* data);
  int onCmdUpdateStatus(PIObject* sender, void* data);

private:
  void updateStatus_();
  void showStopped_();
  void followLogging_();

  ServerManager& manager_;
  PIGUI::PIOptionMenu* ifaceMenu_ = nullptr;
  PIGUI::PISpinner* portSpinner_ = nullptr;
  PIGUI::PILabel* statusLabel_ = nullptr;
  PIGUI::PIButton* start_ = nullptr;
  PIGUI::PIButton* stop_ = nullptr;
  PIGUI::PIButton* loadFile_ = nullptr;
  PIGUI::PIButton* startLogging_ = nullptr;
  PIGUI::PIButton* stopLogging_ = nullptr;
  void* statusTimer_ = nullptr;
  FunctorTwoParams__* updateFunctor_ = nullptr;
  std::shared_ptr<GuiLoggerObserver> loggerObserver_;
};

}  // namespace RemoteApiPlugin

#endif
