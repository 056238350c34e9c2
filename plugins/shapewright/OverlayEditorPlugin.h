#ifndef KORV_PLUGINS_SHAPEWRIGHT_OVERLAYEDITORPLUGIN_H
#define KORV_PLUGINS_SHAPEWRIGHT_OVERLAYEDITORPLUGIN_H

// Entry class of the overlay editor: create and edit shapes in 3-D. Start-up builds
// the editor's long-lived parts (preferences, mouse manager, the registry of the 15
// shape prototypes, the working overlay, quick drawing), a menu item and an action
// that open the editor dialog, and a right-click observer that offers "Send to
// Overlay Editor" on the host's GOG list. The dialog is made on first demand and
// lives until Close, which frees everything in a fixed order.

#include <map>
#include <string>
#include <vector>

#include "framework/binding/PIApplication.h"
#include "framework/display/PIKorvidContextMenus.h"

class PIObject;

namespace PIGUI
{
class PIIcon;
}

namespace OverlayEditor
{
class MouseManager;
class Overlay;
class OverlayEditorDialog;
class Preferences;
class QuickDrawManager;
class ShapeRegistry;

class OverlayEditorPlugin : public PIApp::PIApplication_v1_24
{
public:
  // Offers "Send to Overlay Editor" on the host's GOG list and remembers the overlays
  // of the last such click.
  class RightClickObserver : public PIKorvid::ContextMenuCallbackV3
  {
  public:
    explicit RightClickObserver(OverlayEditorPlugin* owner) : owner_(owner) {}
    ~RightClickObserver() override = default;
    void menuRequested(PIKorvid::WhatWasClicked, unsigned long, void*) override {}
    void menuRequested(PIKorvid::WhatWasClicked, const std::vector<unsigned long>&,
                       const std::map<std::string, std::string>&, void*) override
    {
    }
    void menuRequested(const std::string& menuName, PIKorvid::ContextMenuData* data, void* menu) override;
    const std::vector<void*>& clickedOverlays() const { return clicked_; }

  private:
    OverlayEditorPlugin* owner_;
    std::vector<void*> clicked_;
  };

  OverlayEditorPlugin();
  ~OverlayEditorPlugin() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  bool LoadInKorvid() override;
  bool LoadInTavlix() override;
  bool LoadInFerlin() override;
  void preDrawOnRefresh(int first, int second) override;
  int handleMouseEvent(PIGUI::PIMouseEventType_t kind, PIGUI::PIMouseEvent const& event) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  bool LoadInKorvid10() override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

  // Shows the editor dialog, making it first when needed.
  int onCmdShowSettings(PIObject* sender, void* data);
  // Shows the dialog and loads the overlays of the last GOG-list right click.
  int onCmdLoadKorvidGogs(PIObject* sender, void* data);

private:
  Preferences* preferences_ = nullptr;
  OverlayEditorDialog* dialog_ = nullptr;
  MouseManager* mouseManager_ = nullptr;
  ShapeRegistry* registry_ = nullptr;
  Overlay* overlay_ = nullptr;
  PIGUI::PIIcon* icon_ = nullptr;
  QuickDrawManager* quickDraw_ = nullptr;
  RightClickObserver* rightClick_ = nullptr;
};
}

#endif
