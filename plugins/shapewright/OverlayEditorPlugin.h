#ifndef KORV_PLUGINS_SHAPEWRIGHT_OVERLAYEDITORPLUGIN_H
#define KORV_PLUGINS_SHAPEWRIGHT_OVERLAYEDITORPLUGIN_H

#include <string>

#include "framework/binding/PIApplication.h"

namespace OverlayEditor
{
// Entry class of the overlay editor: create and edit shapes in 3-D.
class OverlayEditorPlugin : public PIApp::PIApplication_v1_24
{
public:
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
};
}

#endif
