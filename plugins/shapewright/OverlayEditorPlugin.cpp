#include "plugins/shapewright/OverlayEditorPlugin.h"

#include "framework/binding/Kelbrin.h"

namespace OverlayEditor
{
OverlayEditorPlugin::OverlayEditorPlugin() = default;

OverlayEditorPlugin::~OverlayEditorPlugin() = default;

std::string OverlayEditorPlugin::Name() { return "OverlayEditor"; }

// No periodic work.
int OverlayEditorPlugin::Callback() { return 0; }

// No dialog, mouse manager or observer exists yet: nothing to release or forward.
int OverlayEditorPlugin::Close() { return 0; }

void OverlayEditorPlugin::listenToEvents(PIApplicationEvents_t, void*) {}

bool OverlayEditorPlugin::LoadInKorvid() { return true; }
bool OverlayEditorPlugin::LoadInTavlix() { return false; }
bool OverlayEditorPlugin::LoadInFerlin() { return false; }

void OverlayEditorPlugin::preDrawOnRefresh(int, int) {}

int OverlayEditorPlugin::handleMouseEvent(PIGUI::PIMouseEventType_t, PIGUI::PIMouseEvent const&) { return 0; }

std::string OverlayEditorPlugin::Description() const
{
  return "Overlay Editor Plug-in lets you create and edit shapes in 3-D in KORVID.";
}

std::string OverlayEditorPlugin::Author() const { return Kelbrin::companyName(); }
std::string OverlayEditorPlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string OverlayEditorPlugin::URL() const { return Kelbrin::companyInfo(); }
std::string OverlayEditorPlugin::ContactInfo() const { return Kelbrin::companyContact(); }

bool OverlayEditorPlugin::LoadInKorvid10() { return true; }

int OverlayEditorPlugin::StartUp(PIApp::CommandLineArguments const&) { return 0; }
}
