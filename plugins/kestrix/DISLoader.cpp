/*
 * Ties the DIS plug-in to its host: it registers the menu entry, actions and command-line options,
 * and owns the preferences, the dialog and the engine of the current connection. StartUp() creates
 * the preferences first, since the dialog and the engine both refer to them. openLocation() builds
 * an engine and arms a one-shot timer; onCallback() lets the engine work and arms the timer again
 * until an error or closeLocation() ends the connection. A null prefs_ means not started, a null
 * engine not connected, and the methods test for these.
 */
#include "plugins/kestrix/DISLoader.h"

#include <algorithm>

#include "core/String.h"
#include "framework/binding/Kelbrin.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "framework/gui/PIButton.h"
#include "framework/plotting/PITavlixData.h"
#include "plugins/kestrix/DISDialog.h"
#include "plugins/kestrix/DISPluginEngine.h"
#include "plugins/kestrix/DISPrefs.h"

namespace DISPlugin
{
namespace
{
// The clock modes that count as live, compared as plain integers.
constexpr int kFreeWheel = 2;
constexpr int kSimulation = 3;

bool liveScenario()
{
  // Without an initialized scenario the answer is no, whatever the clock mode.
  if (!PIData::isScenarioInitialized())
    return false;
  const int mode = static_cast<int>(PIData::clockGetMode());
  return mode == kFreeWheel || mode == kSimulation;
}
}

DISLoader::DISLoader() = default;

DISLoader::~DISLoader() = default;

std::string DISLoader::Name() { return "DIS"; }

std::string DISLoader::Description() const
{
  return "DIS Plug-in, supports ES, Emission, Weapon Fire and Detonation PDUs.";
}

std::string DISLoader::Author() const { return Kelbrin::companyName(); }
std::string DISLoader::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string DISLoader::URL() const { return Kelbrin::companyInfo(); }
std::string DISLoader::ContactInfo() const { return Kelbrin::companyContact(); }

int DISLoader::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerSwitch(DIS_ARG_AUTO_START, "Automatically connect DIS Plug-in on start-up");
  registration.registerOption(DIS_ARG_CONFIG_FILE, "Loads DIS configuration file on start-up");
  registration.registerOption(DIS_ARG_MODEL_FILE, "Loads DIS entity type model mapping file on start-up");
  return 0;
}

int DISLoader::StartUp(PIApp::CommandLineArguments const& arguments)
{
  if (!PICommon::isNetworkEnabled())
  {
    PICommon::notify("Skipping DIS Plug-in initialization since networking is not enabled.\n",
                     PICommon::NOTIFY_INFO, "DIS Plug-in");
    return 0;
  }
  // A second start would otherwise replace the preferences that the dialog and engine still refer
  // to.
  if (prefs_)
    return 0;  // started already
  prefs_ = new DISPrefs;
  PITavlix::registerNetworkHandler(Name());

  CustomCallbackFunctor<DISLoader>* findServer = makeCallbackFunctor(this, &DISLoader::onCmdFindServer);
  new PIGUI::PIMenuItem(nullptr, "DIS...\t[", findServer);
  // Reads the registry, so it must come before the configuration files are loaded below.
  createLocateDialog_();

  const std::string show = "Show " + Name();
  PICommon::createAction("DIS", show, findServer);
  PICommon::initializeHotKey(show, PICommon::parseAccelerator("["));
  PICommon::createAction("DIS", "Start " + Name(), makeCallbackFunctor(this, &DISLoader::onCmdStartDis));
  PICommon::createAction("DIS", "Stop " + Name(), makeCallbackFunctor(this, &DISLoader::onCmdStopDis));

  const std::string configFile = arguments.optionValue(DIS_ARG_CONFIG_FILE);
  const std::string modelFile = arguments.optionValue(DIS_ARG_MODEL_FILE);
  const bool autoStart = arguments.isOptionSet(DIS_ARG_AUTO_START);
  // After the registry: the files' values win.
  if (!configFile.empty())
    prefs_->loadConfigFile(configFile);
  if (!modelFile.empty())
    prefs_->loadModels(modelFile);

  if (!timerFunctor_)
    timerFunctor_ = makeCallbackFunctor(this, &DISLoader::onCallback);
  if (autoStart)
    openLocation(prefs_->ipAddress, prefs_->port, static_cast<PIData::PINetworkProtocol_t>(2));
  return 0;
}

void DISLoader::createLocateDialog_()
{
  // Later calls return here, so the registry is read once and does not overwrite settings changed
  // since.
  if (dialog_ || !prefs_)
    return;
  prefs_->loadFromRegistry();
  dialog_ = new DISDialog(this, *prefs_, "DIS Plug-in");
}

int DISLoader::timerPeriod_() const
{
  // Turns a rate into a period: 20 gives 50, and 0 is raised to 1 and gives 1000, which avoids a
  // division by zero. Rates above 1000 give 0.
  return static_cast<int>(1000u / std::max<std::uint32_t>(1u, prefs_->threadTimer));
}

void DISLoader::cancelTimer_()
{
  if (timer_)
    timer_ = PICommon::removeTimeout(timer_);
  timer_ = nullptr;
}

void DISLoader::deleteEngine_()
{
  if (!prefs_)
    return;
  delete prefs_->engine;
  prefs_->engine = nullptr;
}

int DISLoader::Callback()
{
  // Needs no engine, so the dialog's append watch also runs while disconnected.
  if (dialog_)
    dialog_->idle();
  return 0;
}

// The location passed in is ignored: the dialog shows the one in the preferences.
void DISLoader::findNetworkLocation(std::string, int, PIData::PINetworkProtocol_t)
{
  createLocateDialog_();
  if (dialog_)
    dialog_->show();
}

int DISLoader::onCmdFindServer(PIObject*, void*)
{
  findNetworkLocation("127.0.0.1", 3000, static_cast<PIData::PINetworkProtocol_t>(2));
  return 1;
}

int DISLoader::onCmdStartDis(PIObject*, void*)
{
  createLocateDialog_();
  // Uses the dialog's own Connect handler, so the action and the button take the same path, even
  // if the dialog is hidden.
  if (dialog_)
    dialog_->onCmdConnect(dialog_, nullptr);
  return 1;
}

int DISLoader::onCmdStopDis(PIObject*, void*)
{
  createLocateDialog_();
  if (dialog_)
    dialog_->onCmdCancel(dialog_, nullptr);
  return 1;
}

// Connects with the preferences; the parameters have no effect. A failure is shown in a message
// box and leaves no engine behind.
void DISLoader::openLocation(std::string, int, PIData::PINetworkProtocol_t)
{
  if (!prefs_)
    return;
  // A running connection ends first. The live scenario it set up itself does not stop
  // the new one.
  bool ownScenario = false;
  if (prefs_->engine)
  {
    cancelTimer_();
    // Must be read before the engine is deleted. The flag covers a scenario taken over from an
    // earlier connection, the engine's answer one of its own.
    ownScenario = ownLiveScenario_ || prefs_->engine->ownsScenario();
    prefs_->engine->disconnect();
    deleteEngine_();
  }

  ownLiveScenario_ = false;
  const bool live = liveScenario();
  if (live && !prefs_->appendScenario && !ownScenario)
  {
    PICommon::debugMsgBox("Live scenario detected",
                          "Unable to start DIS plug-in, either stop current scenario or attempt to append", nullptr);
    return;
  }
  // An appending connection takes over the year of the running scenario, before the engine is
  // built from the preferences.
  if (live && prefs_->appendScenario)
    prefs_->referenceYear = PIData::getReferenceYear();
  if (!live && prefs_->appendScenario)
  {
    PICommon::debugMsgBox("Unable to append DIS data", "A live scenario does not exist to which to append.", nullptr);
    return;
  }

  prefs_->engine = new DISPluginEngine(*prefs_);
  if (prefs_->engine->connectToDIS() == 0)
  {
    // Remembers that the scenario came from an earlier connection of this plug-in, so the next
    // reconnect is not refused either.
    ownLiveScenario_ = live && ownScenario;
    timer_ = PICommon::createTimeout(timerPeriod_(), timerFunctor_);
    prefs_->saveToRegistry();
    return;
  }
  // Copied first, because the engine is gone by the time the message is shown.
  const std::string error = prefs_->engine->errorText();
  deleteEngine_();
  PICommon::debugMsgBox("ERROR Connecting to DIS: ", korvCore::wrapForMessageBox(error), nullptr);
}

int DISLoader::onCallback(PIObject*, void*)
{
  timer_ = nullptr;  // it fired
  if (!prefs_ || !prefs_->engine)
    return 0;
  // Zero means the engine can go on. Otherwise the timer is not armed again and the connection
  // ends below.
  if (prefs_->engine->idle() == 0)
  {
    // Work left for another turn (a burst of entity states or removals) goes on at the
    // host's next pass, after the rest of its turn.
    timer_ = PICommon::createTimeout(prefs_->engine->workWaiting() ? 0 : timerPeriod_(), timerFunctor_);
    return 0;
  }
  const std::string error = prefs_->engine->errorText();
  PICommon::debugMsgBox("ERROR occurred: ", korvCore::wrapForMessageBox(error), nullptr);
  deleteEngine_();
  ownLiveScenario_ = false;
  return 0;
}

void DISLoader::closeLocation()
{
  if (!prefs_ || !prefs_->engine)
    return;
  cancelTimer_();
  deleteEngine_();
  ownLiveScenario_ = false;
  // When appending, the scenario was there before the connection, so its clock is left running.
  if (prefs_->appendScenario)
  {
    prefs_->saveToRegistry();
    return;
  }
  // The live scenario becomes a recorded one.
  PIData::clockSetMode(PIData::PI_CLOCKMODE_STEP, -1.0);
  if (PIData::isScenarioInitialized())
    PIData::clockAutoConfigureBeginEnd();
  PIData::clockStop();
  prefs_->saveToRegistry();
}

void DISLoader::listenToEvents(PIApplicationEvents_t event, void* data)
{
  const int kind = static_cast<int>(event);
  // Passes on just these two events, and only while an engine exists.
  if (prefs_ && prefs_->engine && (kind == kFlushEvent || kind == kEntityRemovedEvent))
    prefs_->engine->listenToEvents(event, data);
}

int DISLoader::Close()
{
  if (!prefs_)
    return 0;
  prefs_->saveToRegistry();
  if (prefs_->engine)
  {
    prefs_->engine->disconnect();
    deleteEngine_();
  }
  // The dialog refers to the preferences, so it goes before them.
  delete dialog_;
  dialog_ = nullptr;
  delete prefs_;
  prefs_ = nullptr;
  cancelTimer_();
  return 0;
}
}
