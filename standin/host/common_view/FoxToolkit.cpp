// The FOX toolkit behind the host's windows. Compiled in only when the build links
// FOX 1.6 (KORV_WITH_FOX); otherwise the host has no windows and says so.

#include "standin/host/common_view/HostWindows.h"

#ifdef KORV_WITH_FOX

#include <cstdint>

#include <fox-1.6/fx.h>

namespace korvStandin
{
namespace
{
class FoxToolkit : public HostToolkit
{
public:
  ~FoxToolkit() override
  {
    // Deleting the application destroys its windows and closes the display.
    delete app_;
  }

  bool open(const std::string& display, std::string& error)
  {
    if (FX::FXApp::instance() != nullptr)
    {
      error = "a FOX application already exists in this process";
      return false;
    }
    app_ = new FX::FXApp("korvid-standin", "Korvid");
    int argc = 1;
    char name[] = "korvid-standin";
    char* argv[] = {name, nullptr};
    app_->init(argc, argv, false);
    // Opened by hand: FOX's own attempt ends the process when there is no display.
    if (!app_->openDisplay(display.empty() ? nullptr : display.c_str()))
    {
      error = "cannot open the display" + (display.empty() ? std::string() : " " + display);
      return false;
    }
    main_ = new FX::FXMainWindow(app_, "Korvid (stand-in)", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 800, 600);
    toolbar_ = new FX::FXToolBar(main_, FX::LAYOUT_SIDE_TOP | FX::LAYOUT_FILL_X);
    menuPane_ = new FX::FXMenuPane(main_);
    app_->create();
    main_->show(FX::PLACEMENT_SCREEN);
    app_->flush(true);
    return true;
  }

  void* application() override { return app_; }
  void* mainWindow() override { return static_cast<FX::FXWindow*>(main_); }
  void* pluginToolbar() override { return toolbar_; }
  void* pluginMenuPane() override { return menuPane_; }
  void* mainWindowHandle() override { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(main_->id())); }
  void pumpEvents() override { app_->runWhileEvents(); }

private:
  FX::FXApp* app_ = nullptr;
  FX::FXMainWindow* main_ = nullptr;
  FX::FXToolBar* toolbar_ = nullptr;
  FX::FXMenuPane* menuPane_ = nullptr;
};
}

std::unique_ptr<HostToolkit> openFoxToolkit(const std::string& display, std::string& error)
{
  auto toolkit = std::make_unique<FoxToolkit>();
  if (!toolkit->open(display, error))
    return nullptr;
  return toolkit;
}

bool foxToolkitBuiltIn() { return true; }
}

#else

namespace korvStandin
{
std::unique_ptr<HostToolkit> openFoxToolkit(const std::string&, std::string& error)
{
  error = "the stand-in was built without the FOX toolkit";
  return nullptr;
}

bool foxToolkitBuiltIn() { return false; }
}

#endif
