/*
 * Connects the host application with the validation window. StartUp registers the menu item and
 * the action, which share one callback; the window itself is made when that callback first runs
 * with a host window present. From then on scenario events and the pre-draw hook are forwarded to
 * it, and before that they are dropped. mainWindow is the state these methods share: null means
 * there is no window, so code that deletes it while the plug-in lives on must reset it.
 */
#include "plugins/emitcheck/RacketValidationPlugin.h"

#include <cstdint>

#include <fox-1.6/fx.h>

#include "framework/binding/Kelbrin.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIIcon.h"
#include "plugins/emitcheck/GUIIcons.h"
#include "plugins/emitcheck/MainWindow.h"
#include "plugins/emitcheck/MainWindowDialogs.h"

RacketValidationPlugin::~RacketValidationPlugin() { delete mainWindow; }

std::string RacketValidationPlugin::Name() { return "RacketValidation_Plugin"; }

int RacketValidationPlugin::StartUp()
{
  // Done first, so that a refusal returns before the menu item or the action exists.
  if (PICommon::registerFoxVersion(1, 6) != 0)
    return 1;
  FunctorTwoParams__* functor = makeCallbackFunctor(this, &RacketValidationPlugin::onDisplayWindow);
  // Host-object proxies the framework releases at clean-up.
  auto* item = new PIGUI::PIMenuItem(nullptr, "Racket Validation...", functor);
  PICommon::createAction("TAVEN", "Racket Validation", functor);
  auto* icon = new PIGUI::PIIcon(nullptr);
  icon->loadGIFByArray(GUIICONS::g_Racket1616, true);
  item->setIcon(icon);
  mainWindow = nullptr;
  return 0;
}

int RacketValidationPlugin::Callback() { return 0; }

int RacketValidationPlugin::Close()
{
  delete mainWindow;
  // The reset keeps the destructor from deleting the window twice and lets a later callback make a
  // new one.
  mainWindow = nullptr;
  return 0;
}

void RacketValidationPlugin::listenToEvents(PIApplicationEvents_t event, void* data)
{
  if (mainWindow == nullptr)
    return;
  // For event 4 the data points to a 64-bit id, which is narrowed to the unsigned long handed to
  // the window.
  if (event == 2)
    mainWindow->newScenario();
  else if (event == 3)
    mainWindow->clearEverything();
  else if (event == 4 && data != nullptr)  // an entity removed: its id
    mainWindow->entityRemoved(static_cast<unsigned long>(*static_cast<const std::uint64_t*>(data)));
}

// Of the four hosts asked about, this is the one answered with true.
bool RacketValidationPlugin::LoadInKorvid() { return true; }
bool RacketValidationPlugin::LoadInTavlix() { return false; }
bool RacketValidationPlugin::LoadInFerlin() { return false; }
bool RacketValidationPlugin::LoadInQuembra() { return false; }

void RacketValidationPlugin::preDrawOnRefresh(int, int)
{
  if (mainWindow != nullptr)
    mainWindow->updateBearing();
}

std::string RacketValidationPlugin::Description() const { return RACKET_DESCRIPTION; }
std::string RacketValidationPlugin::Author() const { return Kelbrin::companyName(); }
std::string RacketValidationPlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string RacketValidationPlugin::URL() const { return Kelbrin::companyInfo(); }
std::string RacketValidationPlugin::ContactInfo() const { return Kelbrin::companyContact(); }

int RacketValidationPlugin::onDisplayWindow(PIObject*, void*)
{
  // A window made earlier is shown again instead of making a second one.
  if (mainWindow != nullptr)
  {
    mainWindow->show();
    return 0;
  }
  FX::FXWindow* owner = PICommon::getMainWindow();
  if (owner == nullptr)
    return 0;  // no host window to own ours
  mainWindow = new MainWindow(owner);
  // FOX needs create() before show(), since it makes the window's native resources.
  mainWindow->create();
  mainWindow->show();
  return 0;
}
