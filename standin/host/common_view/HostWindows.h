#ifndef KORV_STANDIN_HOST_COMMON_VIEW_HOSTWINDOWS_H
#define KORV_STANDIN_HOST_COMMON_VIEW_HOSTWINDOWS_H

#include <memory>
#include <string>

namespace korvStandin
{
// The host's own windowing toolkit: one application object and one main window
// that plug-ins build their dialogs and icons on. The host owns them all.
class HostToolkit
{
public:
  virtual ~HostToolkit() = default;
  virtual void* application() = 0;       // FX::FXApp*
  virtual void* mainWindow() = 0;        // FX::FXWindow*, shown
  virtual void* pluginToolbar() = 0;     // opaque to plug-ins
  virtual void* pluginMenuPane() = 0;    // opaque to plug-ins
  virtual void* mainWindowHandle() = 0;  // the main window's system id, pointer-sized
  // Handles the events, timers and chores that are due, without waiting.
  virtual void pumpEvents() = 0;
  // Writes the toolkit's own settings (FOX's application registry: remembered dialog
  // geometry and directories) to the user's files. Apart from the host registry.
  virtual void saveSettings() {}
};

// The real toolkit: a FOX application and main window on `display` (the DISPLAY
// variable when empty). Null, with the reason in `error`, when the display cannot be
// opened, the stand-in was built without FOX, or another toolkit is open. A process
// has one FOX application: made by the first open and kept until the process ends,
// it is handed out again (main window shown anew) once the previous toolkit closed.
std::unique_ptr<HostToolkit> openFoxToolkit(const std::string& display, std::string& error);
// True when the stand-in was built with FOX.
bool foxToolkitBuiltIn();

// The windows the host serves (services 10 to 14). Without a toolkit every one of
// them is null and nothing else changes.
class HostWindows
{
public:
  // Takes the toolkit; replaces (and closes) one opened before.
  void open(std::unique_ptr<HostToolkit> toolkit) { toolkit_ = std::move(toolkit); }
  void close() { toolkit_.reset(); }
  bool isOpen() const { return toolkit_ != nullptr; }

  void* application() const { return toolkit_ ? toolkit_->application() : nullptr; }
  void* mainWindow() const { return toolkit_ ? toolkit_->mainWindow() : nullptr; }
  void* pluginToolbar() const { return toolkit_ ? toolkit_->pluginToolbar() : nullptr; }
  void* pluginMenuPane() const { return toolkit_ ? toolkit_->pluginMenuPane() : nullptr; }
  void* mainWindowHandle() const { return toolkit_ ? toolkit_->mainWindowHandle() : nullptr; }
  void pumpEvents()
  {
    if (toolkit_)
      toolkit_->pumpEvents();
  }
  void saveSettings()
  {
    if (toolkit_)
      toolkit_->saveSettings();
  }

private:
  std::unique_ptr<HostToolkit> toolkit_;
};
}

#endif
