#ifndef KORV_PLUGINS_ZONWARDEN_MAINWINDOW_H
#define KORV_PLUGINS_ZONWARDEN_MAINWINDOW_H

// The alerts window: four pages (zones, whitelist, alerts, history) behind a
// switcher, a tool bar and a pop-up menu for the configuration files, the user
// guide and the About box; banners in file mode; host mouse events and redraws
// routed to the pages that use them; the last page remembered in the FOX registry.

#include <functional>
#include <string>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUDialogBox.h"
#include "framework/binding/PIApplication.h"

namespace GeoAlerts
{
class AlertsFacade;
class WhitelistFrame;
class ZonesFrame;

class MainWindow : public FUDialogBox
{
  FXDECLARE(MainWindow)

public:
  enum
  {
    ID_OPEN = FUDialogBox::ID_LAST,
    ID_SAVE_AS,
    ID_SAVE_TAVEN,
    ID_HELP,
    ID_ABOUT,
    ID_PAGE_ZONES,
    ID_PAGE_WHITELIST,
    ID_PAGE_ALERTS,
    ID_PAGE_HISTORY,
    ID_LAST
  };
  enum
  {
    PAGE_ZONES = 0,
    PAGE_WHITELIST = 1,
    PAGE_ALERTS = 2,
    PAGE_HISTORY = 3
  };

  // Opens a URL in the user's viewer; answers an error text, empty on success.
  using Launcher = std::function<std::string(const std::string& url)>;
  // Replaces the viewer launcher (tests); an empty function restores the default.
  static void setLauncher(Launcher launcher);

  MainWindow(AlertsFacade& facade, FX::FXWindow* owner, const FX::FXString& title);
  MainWindow(AlertsFacade& facade, FX::FXApp* app, const FX::FXString& title);
  ~MainWindow() override;

  // Creates the window at its stored size, then grows it (never shrinks it) until
  // every page shows its texts and its lists' columns whole, within the screen.
  void create() override;
  // The zones page is active while the window is shown.
  void show() override;
  void hide() override;

  void listenToEvents(PIApplicationEvents_t event, void* data);
  void drawOnRefresh(int first, int second);
  int handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event);

  long onCmdLoad(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSave(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSaveTaven(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHelp(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAbout(FX::FXObject*, FX::FXSelector, void*);
  long onUpdPage(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPage(FX::FXObject*, FX::FXSelector, void*);

  FX::FXSwitcher* switcher() const { return switcher_; }
  ZonesFrame* zonesPage() const { return zones_; }
  WhitelistFrame* whitelistPage() const { return whitelist_; }
  FX::FXDialogBox* aboutBox() const { return about_; }
  FX::FXLabel* topBanner() const { return topBanner_; }
  FX::FXLabel* bottomBanner() const { return bottomBanner_; }
  FX::FXMenuPane* menu() const { return menu_; }

protected:
  MainWindow() = default;

private:
  void constructUserInterface_(AlertsFacade& facade);
  static bool inLiveMode_();
  void showFileModeBanner_(bool show);
  void createHelpAbout_();
  // The page of a page command's identifier; -1 for any other identifier.
  static int selectorToPage_(FX::FXSelector sel);

  FX::FXIcon* whiteFlagIcon_ = nullptr;
  FX::FXIcon* alertsIcon_ = nullptr;
  FX::FXIcon* shapesIcon_ = nullptr;
  FX::FXIcon* historyIcon_ = nullptr;
  FX::FXIcon* helpIcon_ = nullptr;
  FX::FXIcon* folderIcon_ = nullptr;
  FX::FXIcon* saveIcon_ = nullptr;
  FX::FXIcon* menuIcon_ = nullptr;
  FX::FXMenuPane* menu_ = nullptr;
  FX::FXSwitcher* switcher_ = nullptr;
  ZonesFrame* zones_ = nullptr;
  WhitelistFrame* whitelist_ = nullptr;
  FX::FXDialogBox* about_ = nullptr;
  FX::FXLabel* topBanner_ = nullptr;
  FX::FXLabel* bottomBanner_ = nullptr;
  AlertsFacade* facade_ = nullptr;
};

// The content of the About box.
class AboutFrame : public FX::FXVerticalFrame
{
  FXDECLARE(AboutFrame)

public:
  AboutFrame(FX::FXComposite* parent, FX::FXuint options);
  ~AboutFrame() override;

protected:
  AboutFrame() = default;

private:
  FX::FXIcon* icon_ = nullptr;
};
}

#endif
