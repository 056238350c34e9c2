/*
 * Ties the shape editor to the host. StartUp builds the parts that live until Close, and the
 * host's later calls are passed on to them: mouse and redraw calls go to the mouse manager,
 * application events to the dialog once it exists. A right click on the GOG list leaves its
 * handles in the observer, and the menu command picks them up from there and loads them into the
 * dialog. The handlers test the pointers they use, so a call before StartUp or after Close finds
 * null and does nothing.
 */
#include "plugins/shapewright/OverlayEditorPlugin.h"

#include <cstdint>

#include "framework/binding/Kelbrin.h"
#include "framework/common/PIActions.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIIcon.h"
#include "plugins/shapewright/AnnotationShape.h"
#include "plugins/shapewright/CylinderShape.h"
#include "plugins/shapewright/FreeDrawShape.h"
#include "plugins/shapewright/MouseManager.h"
#include "plugins/shapewright/Overlay.h"
#include "plugins/shapewright/OverlayEditorDialog.h"
#include "plugins/shapewright/OverlayEditorIcon.h"
#include "plugins/shapewright/PolygonShape.h"
#include "plugins/shapewright/QuickDrawManager.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/RectangleShape.h"
#include "plugins/shapewright/ShapeRegistry.h"

namespace OverlayEditor
{
namespace
{
// The weight of "Send to Overlay Editor" in the GOG list's menu.
constexpr int SEND_TO_EDITOR_WEIGHT = 400;
}

void OverlayEditorPlugin::RightClickObserver::menuRequested(const std::string& menuName,
                                                            PIKorvid::ContextMenuData* data, void* menu)
{
  // The name is tested first and the type of the data second; a click elsewhere returns at one of
  // them and leaves the remembered handles as they were.
  if (menuName != PIKorvid::CLICKED_GUI_GOG_LIST_NAME)
    return;
  auto* gogData = dynamic_cast<PIKorvid::GogContextMenuData*>(data);
  if (gogData == nullptr)
    return;
  // Stored before the empty test, so a right click on the list with no overlays also forgets those
  // of the click before, and adds no menu item.
  clicked_ = gogData->gogs;
  if (clicked_.empty())
    return;
  FunctorTwoParams__* callback =
    owner_ != nullptr ? makeCallbackFunctor(owner_, &OverlayEditorPlugin::onCmdLoadKorvidGogs) : nullptr;
  PIKorvid::addContextMenuItem(menu, "Send to Overlay Editor", callback, SEND_TO_EDITOR_WEIGHT, nullptr, true);
}

OverlayEditorPlugin::OverlayEditorPlugin() = default;

// Frees nothing: the members are raw pointers, and Close is what deletes them.
OverlayEditorPlugin::~OverlayEditorPlugin() = default;

std::string OverlayEditorPlugin::Name() { return "OverlayEditor"; }

// No periodic work.
int OverlayEditorPlugin::Callback() { return 0; }

int OverlayEditorPlugin::StartUp(PIApp::CommandLineArguments const&)
{
  preferences_ = new Preferences;
  icon_ = new PIGUI::PIIcon(nullptr);
  icon_->loadPNGByArray(OVERLAY_EDITOR_ICON_PNG, false);
  // One functor serves both the menu item and the action, so either way in ends in
  // onCmdShowSettings.
  FunctorTwoParams__* show = makeCallbackFunctor(this, &OverlayEditorPlugin::onCmdShowSettings);
  // The framework's object list keeps the item's proxy.
  auto* item = new PIGUI::PIMenuItem(nullptr, "Overlay Editor...", show);
  PICommon::createAction(Name(), "Overlay Editor Dialog", show);
  item->setIcon(icon_);

  // The order matters: the quick-draw manager is given the preferences, mouse manager and registry
  // by dereferencing their pointers, so all three must exist before it.
  mouseManager_ = new MouseManager;
  registry_ = new ShapeRegistry;
  overlay_ = new Overlay;
  quickDraw_ = new QuickDrawManager(Name(), *preferences_, *mouseManager_, *registry_);

  // Prototypes, in the order of the dialog's shape menu.
  const Preferences& prefs = *preferences_;
  registry_->addPrototype(FreeDrawShape(prefs));
  registry_->addPrototype(AnnotationShape(prefs));
  registry_->addPrototype(PolygonShape(prefs, PolygonShape::LINE));
  registry_->addPrototype(PolygonShape(prefs, PolygonShape::POLYGON));
  registry_->addPrototype(RectangleShape(prefs, RectangleShape::RECTANGLE));
  registry_->addPrototype(RectangleShape(prefs, RectangleShape::TRIANGLE));
  // Six prototypes are added above, so the 15 that the header counts leave nine for this loop. It
  // relies on the subtypes from CIRCLE to CONE having consecutive values.
  for (unsigned int subtype = CylinderShape::CIRCLE; subtype <= CylinderShape::CONE; ++subtype)
    registry_->addPrototype(CylinderShape(prefs, static_cast<CylinderShape::Subtype>(subtype)));

  // Registered last, because the menu item it offers leads to onCmdLoadKorvidGogs, which needs the
  // parts made above to build the dialog.
  rightClick_ = new RightClickObserver(this);
  PIKorvid::registerContextMenuCallback(rightClick_);
  return 0;
}

// Each pointer is set to null after its delete, so a second Close has nothing left to free and the
// handlers see that the parts are gone.
int OverlayEditorPlugin::Close()
{
  // The host must drop the observer before it is deleted, or it would keep a pointer to freed
  // memory.
  if (rightClick_ != nullptr)
    PIKorvid::removeContextMenuCallback(rightClick_);
  delete rightClick_;
  rightClick_ = nullptr;
  // The dialog and the quick-draw manager were built from the parts deleted further down, so these
  // two go while those still exist.
  delete dialog_;
  dialog_ = nullptr;
  delete quickDraw_;
  quickDraw_ = nullptr;
  delete preferences_;
  preferences_ = nullptr;
  delete mouseManager_;
  mouseManager_ = nullptr;
  delete overlay_;
  overlay_ = nullptr;
  delete registry_;
  registry_ = nullptr;
  delete icon_;
  icon_ = nullptr;
  return 0;
}

int OverlayEditorPlugin::onCmdShowSettings(PIObject*, void*)
{
  if (dialog_ == nullptr)
  {
    // The registry stands for all the parts the dialog is built from, since StartUp makes them and
    // Close clears them together.
    if (registry_ == nullptr)
      return 1;  // before start-up or after close
    dialog_ = new OverlayEditorDialog(preferences_, mouseManager_, overlay_, registry_->getShapes());
    dialog_->setIcon(icon_);
  }
  dialog_->show();
  return 1;
}

int OverlayEditorPlugin::onCmdLoadKorvidGogs(PIObject*, void*)
{
  onCmdShowSettings(nullptr, nullptr);
  // onCmdShowSettings returns 1 whether or not it could make the dialog, so the pointer itself is
  // tested.
  if (dialog_ != nullptr && rightClick_ != nullptr)
  {
    // A copy: loading may run host code that right-clicks again.
    const std::vector<void*> handles = rightClick_->clickedOverlays();
    dialog_->loadGogs(handles);
  }
  return 1;
}

void OverlayEditorPlugin::listenToEvents(PIApplicationEvents_t event, void* data)
{
  if (dialog_ == nullptr)
    return;
  switch (static_cast<int>(event))
  {
  case 2:
  case 3:
  case 16:
    // The person's edits not yet saved are kept in a file of their own before they go.
    dialog_->keepUnsavedShapes();
    dialog_->onCmdClear(nullptr, nullptr);
    if (quickDraw_ != nullptr)
      quickDraw_->removeAllShapes();
    dialog_->scenarioPlatformsReset();
    break;
  // For this event and the next, data must point to a 64-bit id, which is cast to the unsigned
  // long passed to the dialog. A null pointer is skipped.
  case 4:
    if (data != nullptr)
      dialog_->scenarioEntityRemoved(static_cast<unsigned long>(*static_cast<const std::uint64_t*>(data)));
    break;
  case 5:
    if (data != nullptr)
      dialog_->scenarioPlatformAdded(static_cast<unsigned long>(*static_cast<const std::uint64_t*>(data)));
    break;
  default: break;
  }
}

// Of these three hosts only Korvid gets the plug-in; StartUp registers with Korvid's own context
// menus.
bool OverlayEditorPlugin::LoadInKorvid() { return true; }
bool OverlayEditorPlugin::LoadInTavlix() { return false; }
bool OverlayEditorPlugin::LoadInFerlin() { return false; }

void OverlayEditorPlugin::preDrawOnRefresh(int first, int second)
{
  if (mouseManager_ != nullptr)
    mouseManager_->preDrawOnRefresh(first, second);
}

int OverlayEditorPlugin::handleMouseEvent(PIGUI::PIMouseEventType_t kind, PIGUI::PIMouseEvent const& event)
{
  // Without a manager the answer is 0, the value PlatformMouseTool also gives for an event it does
  // not act on.
  return mouseManager_ != nullptr ? mouseManager_->handleMouseEvent(kind, event) : 0;
}

std::string OverlayEditorPlugin::Description() const
{
  return "Overlay Editor Plug-in lets you create and edit shapes in 3-D in KORVID.";
}

std::string OverlayEditorPlugin::Author() const { return Kelbrin::companyName(); }
std::string OverlayEditorPlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string OverlayEditorPlugin::URL() const { return Kelbrin::companyInfo(); }
std::string OverlayEditorPlugin::ContactInfo() const { return Kelbrin::companyContact(); }

bool OverlayEditorPlugin::LoadInKorvid10() { return true; }
}
