// The FOX toolkit behind the host's windows. Compiled in only when the build links
// FOX 1.6 (KORV_WITH_FOX); otherwise the host has no windows and says so.

#include "standin/host/common_view/HostWindows.h"

#ifdef KORV_WITH_FOX

#include <cstdint>
#include <cstdlib>

#include <fox-1.6/fx.h>

namespace korvStandin
{
namespace
{
// FOX keeps process-wide state (its application pointer, the X atoms it interned),
// so a second application after the first one's display was closed is not reliable.
// The process keeps its one application and main window once made; a toolkit handle
// borrows them, and returning the handle hides the main window again.
class FoxApplication
{
public:
  static FoxApplication* get(const std::string& display, std::string& error)
  {
    static std::unique_ptr<FoxApplication> instance;
    if (!instance)
    {
      if (FX::FXApp::instance() != nullptr)
      {
        error = "a FOX application exists in this process already";
        return nullptr;
      }
      auto made = std::unique_ptr<FoxApplication>(new FoxApplication);
      if (!made->open(display, error))
        return nullptr;
      instance = std::move(made);
    }
    else if (display != instance->display_)
    {
      error = "the FOX application of this process is on display \"" + instance->display_ + "\"";
      return nullptr;
    }
    return instance.get();
  }

  ~FoxApplication()
  {
    // Deleting the application destroys its windows and closes the display.
    delete app_;
  }

  bool borrow(std::string& error)
  {
    if (borrowed_)
    {
      error = "the FOX application is in use already";
      return false;
    }
    borrowed_ = true;
    main_->show(FX::PLACEMENT_SCREEN);
    app_->flush(true);
    return true;
  }

  void giveBack()
  {
    main_->hide();
    app_->runWhileEvents();
    borrowed_ = false;
  }

  FX::FXApp* app_ = nullptr;
  FX::FXMainWindow* main_ = nullptr;
  FX::FXToolBar* toolbar_ = nullptr;
  FX::FXMenuPane* menuPane_ = nullptr;

private:
  FoxApplication() = default;

  bool open(const std::string& display, std::string& error)
  {
    app_ = new FX::FXApp("korvid-standin", "Korvid");
    int argc = 1;
    char name[] = "korvid-standin";
    char* argv[] = {name, nullptr};
    app_->init(argc, argv, false);
    // Opened by hand: FOX's own attempt ends the process when there is no display.
    if (!app_->openDisplay(display.empty() ? nullptr : display.c_str()))
    {
      const char* named = display.empty() ? std::getenv("DISPLAY") : display.c_str();
      error = std::string("cannot open the display \"") + (named != nullptr ? named : "") + "\"";
      return false;
    }
    display_ = display;
    main_ = new FX::FXMainWindow(app_, "Korvid (stand-in)", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 800, 600);
    toolbar_ = new FX::FXToolBar(main_, FX::LAYOUT_SIDE_TOP | FX::LAYOUT_FILL_X);
    menuPane_ = new FX::FXMenuPane(main_);
    app_->create();
    return true;
  }

  std::string display_;
  bool borrowed_ = false;
};

class FoxToolkit : public HostToolkit
{
public:
  explicit FoxToolkit(FoxApplication& fox) : fox_(fox) {}
  ~FoxToolkit() override { fox_.giveBack(); }

  void* application() override { return fox_.app_; }
  void* mainWindow() override { return static_cast<FX::FXWindow*>(fox_.main_); }
  void* pluginToolbar() override { return fox_.toolbar_; }
  void* pluginMenuPane() override { return fox_.menuPane_; }
  void* mainWindowHandle() override
  {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(fox_.main_->id()));
  }
  void pumpEvents() override { fox_.app_->runWhileEvents(); }
  // FOX keeps the registry below $HOME/.foxrc/<vendor>/<application>.
  void saveSettings() override { fox_.app_->reg().write(); }

private:
  FoxApplication& fox_;
};
}

std::unique_ptr<HostToolkit> openFoxToolkit(const std::string& display, std::string& error)
{
  FoxApplication* fox = FoxApplication::get(display, error);
  if (fox == nullptr || !fox->borrow(error))
    return nullptr;
  return std::make_unique<FoxToolkit>(*fox);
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
