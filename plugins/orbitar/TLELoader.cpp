/*
 * Ties the satellite feed to the host: it starts the plug-in, offers its window, connects and
 * disconnects, and tears everything down. The shared state is TLEPrefGlobals::g_Prefs, which holds
 * the settings and the running engine; a null engine means no feed. StartUp creates the settings,
 * the window and the first timeout, and from then on each onCallback tick refreshes the window and
 * drives the engine. openLocation and closeLocation replace or end the engine between ticks, and
 * Close releases what StartUp made.
 */
#include "plugins/orbitar/TLELoader.h"

#include <iostream>

#include "core/String.h"
#include "framework/binding/Kelbrin.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIButton.h"
#include "framework/plotting/PITavlixData.h"
#include "plugins/orbitar/TLEDialog.h"
#include "plugins/orbitar/TLEPluginEngine.h"
#include "plugins/orbitar/TLEPrefs.h"
#include "standin/notify/korvNotify.h"

TLELoader::TLELoader() = default;

TLELoader::~TLELoader() = default;

std::string TLELoader::Name() { return "TLE"; }

int TLELoader::Callback() { return 0; }

std::string TLELoader::Description() const { return "Real-time Two Line Element (TLE) propagator"; }
std::string TLELoader::Author() const { return Kelbrin::companyName(); }
std::string TLELoader::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string TLELoader::URL() const { return Kelbrin::companyInfo(); }
std::string TLELoader::ContactInfo() const { return Kelbrin::companyContact(); }

int TLELoader::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerOption("configFile", "Loads TLE configuration file");
  registration.registerSwitch("autoStart", "Start TLE on start-up");
  return 0;
}

// Returns 1 when the FOX version cannot be registered, before anything has been created, and 0
// otherwise.
int TLELoader::StartUp(PIApp::CommandLineArguments const& arguments)
{
  if (PICommon::registerFoxVersion(1, 6) != 0)
    return 1;
  if (!TLEPrefGlobals::g_Prefs)
    TLEPrefGlobals::g_Prefs = new TLEPrefs;
  TLEPrefs& prefs = *TLEPrefGlobals::g_Prefs;
  PITavlix::registerNetworkHandler(Name());

  // The menu item and the action share this functor, so both end in onCmdFindServer. The hot key
  // finds the action by its text, here "Show TLE", so both calls must get the same string.
  CustomCallbackFunctor<TLELoader>* findServer = makeCallbackFunctor(this, &TLELoader::onCmdFindServer);
  new PIGUI::PIMenuItem(nullptr, "TLE...\t[", findServer);
  // Also reads the registry, so it has to run before the configuration file is loaded below, or
  // the registry values would replace those of the file.
  createLocateDialog_();
  const std::string action = "Show " + Name();
  PICommon::createAction("TLE", action, findServer);
  PICommon::initializeHotKey(action, PICommon::parseAccelerator("["));

  // A configuration file on the command line overrides what the registry held
  const std::string configFile = arguments.optionValue("configFile");
  const bool autoStart = arguments.isOptionSet("autoStart");
  if (!configFile.empty())
    prefs.loadConfigFile(configFile);
  else if (arguments.isOptionSet("configFile") && korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
    korvNotify::notify(korvNotify::NOTIFY_ERROR) << Name() << ": --configFile needs the name of a configuration file"
                                                 << std::endl;

  if (!timerFunctor_)
    timerFunctor_ = makeCallbackFunctor(this, &TLELoader::onCallback);
  // Only the first timeout is made here; onCallback arms each later one with the same functor.
  timeout_ = PICommon::createTimeout(prefs.timerPeriodMs(), timerFunctor_);

  if (autoStart && !prefs.tleFile.empty())
    openLocation(prefs.tleFile, 0, PIData::PINetworkProtocol_t(2));
  return 0;
}

void TLELoader::createLocateDialog_()
{
  // With a window already there the registry is not read again, which would overwrite settings
  // changed since.
  if (dialog_ || !TLEPrefGlobals::g_Prefs)
    return;
  TLEPrefGlobals::g_Prefs->loadFromRegistry();
  dialog_ = new TLEDialog(this, "REAL TIME TLE");
}

// The arguments are unused. Before StartUp there are no settings, so no window is made and nothing
// is shown.
void TLELoader::findNetworkLocation(std::string, int, PIData::PINetworkProtocol_t)
{
  createLocateDialog_();
  if (dialog_)
    dialog_->show();
}

int TLELoader::onCmdFindServer(PIObject*, void*)
{
  findNetworkLocation("tle", 0, PIData::PINetworkProtocol_t(2));
  return 1;
}

// The arguments are unused here too. Connecting while connected starts afresh, because the old
// engine is deleted first.
void TLELoader::openLocation(std::string, int, PIData::PINetworkProtocol_t)
{
  TLEPrefs* prefs = TLEPrefGlobals::g_Prefs;
  if (!prefs)
    return;  // not started
  delete prefs->engine;
  prefs->engine = new TLEPluginEngine;
  if (prefs->engine->connectToTLE() == 0)
  {
    // Reached only after a successful connect, so a failed attempt stores nothing here.
    prefs->saveToRegistry();
    // The camera now follows the first satellite, at the view's centre: the window moves
    // off it rather than hide it
    if (prefs->centerSatellite && dialog_)
      dialog_->keepClearOfViewCentre();
    return;
  }
  // Copied out first, because the engine that supplies the text is deleted before the message
  // appears.
  const std::string error = prefs->engine->errorText();
  delete prefs->engine;
  prefs->engine = nullptr;
  PICommon::debugMsgBox("ERROR Connecting to TLE: ", korvCore::wrapForMessageBox(error), nullptr);
}

// Does nothing without an engine, so a second disconnect is harmless.
void TLELoader::closeLocation()
{
  TLEPrefs* prefs = TLEPrefGlobals::g_Prefs;
  if (!prefs || !prefs->engine)
    return;
  prefs->engine->stop();
  delete prefs->engine;
  prefs->engine = nullptr;
  prefs->saveToRegistry();
}

int TLELoader::onCallback(PIObject*, void*)
{
  TLEPrefs* prefs = TLEPrefGlobals::g_Prefs;
  // Checked before the window and the engine get their turn, so that in this same tick the window
  // finds no engine and the lost one is not driven again.
  if (prefs && prefs->engine && prefs->engine->scenarioLost())
  {
    // Another plug-in or the person replaced or closed the scenario: the satellites went
    // with it, and the feed stops until the person connects again
    delete prefs->engine;
    prefs->engine = nullptr;
    const std::string text = "TLE: the scenario was replaced or closed, and the satellites went with it; the "
      "TLE feed is stopped. Connect again in the TLE window to show them.";
    std::cerr << text << std::endl;
    PICommon::notify(text + "\n", PICommon::NOTIFY_WARN, "");
  }
  if (dialog_)
    dialog_->idle();
  // A nonzero result ends the feed but not the timer: the next tick is still armed, and the window
  // sees the missing engine then.
  if (prefs && prefs->engine && prefs->engine->idle() != 0)
  {
    const std::string error = prefs->engine->errorText();
    delete prefs->engine;
    prefs->engine = nullptr;
    PICommon::debugMsgBox("ERROR occurred: ", korvCore::wrapForMessageBox(error), nullptr);
  }
  // Every tick arms the next one, at the rate of the moment
  if (prefs)
    timeout_ = PICommon::createTimeout(prefs->timerPeriodMs(), timerFunctor_);
  return 0;
}

// Only passes the event on to the engine; deleting an engine that lost its scenario is left to
// onCallback. For a removed entity, data points to its 64-bit id, and a null pointer is ignored.
void TLELoader::listenToEvents(PIApplicationEvents_t event, void* data)
{
  constexpr int SCENARIO_DELETED = 3;
  constexpr int ENTITY_REMOVED = 4;
  TLEPrefs* prefs = TLEPrefGlobals::g_Prefs;
  if (!prefs || !prefs->engine)
    return;
  if (static_cast<int>(event) == ENTITY_REMOVED && data)
    prefs->engine->entityRemoved(*static_cast<const std::uint64_t*>(data));
  else if (static_cast<int>(event) == SCENARIO_DELETED)
    prefs->engine->scenarioDeleted();
}

int TLELoader::Close()
{
  TLEPrefs* prefs = TLEPrefGlobals::g_Prefs;
  if (prefs)
  {
    // Saving comes first, while the settings exist; they are deleted only after the engine they
    // point to and the window that works on them.
    prefs->saveToRegistry();
    delete prefs->engine;
    prefs->engine = nullptr;
  }
  delete dialog_;
  dialog_ = nullptr;
  delete prefs;
  TLEPrefGlobals::g_Prefs = nullptr;
  if (timeout_)
    timeout_ = PICommon::removeTimeout(timeout_);
  return 0;
}
