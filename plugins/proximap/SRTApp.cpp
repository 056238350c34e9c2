/*
 * Ties the range tool to the host's life cycle and paces its work. StartUp builds the tool, and
 * the other entry points share it through tool_, which is null until then and again after Close,
 * so they test it before use. listenToEvents only marks that the platforms changed; Callback later
 * turns that mark into a poll of the reference and preset lists, spread over several callbacks.
 * The dialog is built on demand, deleted by Callback once hidden, and always deleted before the
 * tool it was given.
 */
#include "plugins/proximap/SRTApp.h"

#include <chrono>
#include <cstdint>
#include <iostream>
#include <vector>

#include <fox-1.6/fx.h>
#include <fox-1.6/FXPNGIcon.h>

#include "framework/binding/Kelbrin.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataRecords.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIIcon.h"
#include "plugins/proximap/SRTIcons.h"
#include "plugins/proximap/SRTService.h"
#include "plugins/proximap/SRTSettings.h"
#include "plugins/proximap/SmartRangeDialog.h"
#include "plugins/proximap/SmartRangeTool.h"
#include "pluginutils/Manager.h"

namespace
{
// Host application events that change the scenario's platforms.
constexpr int EVENT_SCENARIO_LOADED = 2;
constexpr int EVENT_SCENARIO_DELETING = 3;
constexpr int EVENT_ENTITY_REMOVED = 4;
constexpr int EVENT_PLATFORM_ADDED = 5;
// Scenario seconds between fences and between polls.
constexpr double FENCE_PERIOD = 1.0;
constexpr double POLL_PERIOD = 5.0;
// Of a callback, the lists' poll of the scenario takes at most this.
constexpr std::chrono::milliseconds POLL_SLICE(30);
// FOX's defaults for icons made from image files.
constexpr FXColor ICON_CLEAR_COLOR = 0xffc0c0c0;
}

// ACTION_NAME is passed both to createAction and to setHotKey, so the two calls must keep using
// the same text.
const char* const SRTApp::ACTION_GROUP = "TAVEN";
const char* const SRTApp::ACTION_NAME = "Show Smart Range Tool";

// Both times start at the same value that Callback puts back when scenario time runs backwards.
SRTApp::SRTApp() : fenceTime_(PIData::PI_INVALID_DOUBLE), pollTime_(PIData::PI_INVALID_DOUBLE) {}

// Close released everything.
SRTApp::~SRTApp() = default;

std::string SRTApp::Name() { return "SmartRangeTool"; }

// Only Korvid and Korvid10 get a yes, the same two hosts that SRTCache::inKorvid tests for.
bool SRTApp::LoadInKorvid() { return true; }
bool SRTApp::LoadInTavlix() { return false; }
bool SRTApp::LoadInFerlin() { return false; }
bool SRTApp::LoadInQuembra() { return false; }
bool SRTApp::LoadInKorvid10() { return true; }

std::string SRTApp::Description() const
{
  return "Create Range Tool-like associations between reference platform and all platforms within a given "
         "range.  Ability to specify multiple reference platforms, presets that are always shown, and ignore "
         "filters.";
}

std::string SRTApp::Author() const { return Kelbrin::companyName(); }
std::string SRTApp::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string SRTApp::URL() const { return Kelbrin::companyInfo(); }
std::string SRTApp::ContactInfo() const { return Kelbrin::companyContact(); }

int SRTApp::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  // StartUp reads the option under this same name.
  registration.registerOption("prefs", "Loads SRT prefs");
  return 0;
}

// Returns 1 before anything is built when the FOX version cannot be registered; tool_ then stays
// null and the later entry points do nothing with it. The tool comes first because the settings,
// the service and the icons all hang on it.
int SRTApp::StartUp(PIApp::CommandLineArguments const& arguments)
{
  if (PICommon::registerFoxVersion(1, 6) != 0)
    return 1;
  tool_ = new SmartRangeTool;
  scenarioChanged_ = false;

  // The menu item and the action share this one functor, so both end in onCmdShowDialog.
  FunctorTwoParams__* functor = makeCallbackFunctor(this, &SRTApp::onCmdShowDialog);
  auto* item = new PIGUI::PIMenuItem(nullptr, "Smart Range Tool...", functor);
  auto* icon = new PIGUI::PIIcon(nullptr);
  icon->loadPNGByArray(VirtualLNK_16x16::Brain_Search_Search_png, false);
  item->setIcon(icon);
  PICommon::createAction(ACTION_GROUP, ACTION_NAME, functor);

  // Read before the hot key is bound below, so that a key set by this file is the one used. A file
  // that fails to load is reported and start-up goes on.
  const std::string prefs = arguments.optionValue("prefs");
  if (!prefs.empty())
  {
    std::cout << "Loading SRT Prefs: " << prefs << std::endl;
    std::string problem;
    if (tool_->settings()->loadFromFile(prefs, &problem) != 0)
      SmartRangeTool::reportUnreadSettings(prefs, problem);
  }

  serviceBinder_ = new SRTServiceBinder(new SRTPluginService(this, tool_->settings()));
  serviceBinder_->registerSelf();

  const std::string& hotKey = tool_->settings()->hotKey;
  if (!hotKey.empty())
    PICommon::setHotKey(ACTION_NAME, PICommon::parseAccelerator(hotKey), 0);

  if (FX::FXApp* app = PICommon::getApplication())
  {
    tool_->setIcons(new FX::FXPNGIcon(app, VirtualLNK_16x16::Brain_Search_Search_png, ICON_CLEAR_COLOR, 0, 1, 1),
                    new FX::FXPNGIcon(app, VirtualLNK_32x32::Brain_Search_Search_png, ICON_CLEAR_COLOR, 0, 1, 1));
  }
  return 0;
}

// Paces the work by scenario time, so a paused scenario brings no new fence or poll, while a poll
// already running still advances with each callback.
int SRTApp::Callback()
{
  if (tool_ == nullptr)
    return 0;
  tool_->catchUp();
  // A hidden dialog is deleted here, outside its own handlers, and showDialog builds a new one
  // when next asked.
  if (dialog_ != nullptr && !dialog_->shown())
  {
    delete dialog_;
    dialog_ = nullptr;
  }
  const double now = PIData::clockGetTime();
  // With a last poll at 100, the threshold is 105: a callback at 104 skips the poll and one at 105
  // runs it.
  double pollThreshold = pollTime_ + POLL_PERIOD;
  if (lastTime_ > now)
  {
    // The scenario time went back: both jobs at once.
    fenceTime_ = PIData::PI_INVALID_DOUBLE;
    pollTime_ = PIData::PI_INVALID_DOUBLE;
    // The threshold was computed from the old pollTime_ and has to be replaced too. After a jump
    // from 200 back to 50, a poll time of 198 would otherwise hold the next poll until 203.
    pollThreshold = PIData::PI_INVALID_DOUBLE + POLL_PERIOD;
  }
  lastTime_ = now;
  CompositeIdList& references = tool_->settings()->referenceList;
  CompositeIdList& presets = tool_->settings()->presetList;
  // If a list is still polling, scenarioChanged_ stays set and the start is tried again a period
  // later. The category manager is polled each period, whether or not the scenario changed.
  if (now >= pollThreshold)
  {
    // A poll that still runs ends before the next starts.
    if (scenarioChanged_ && !references.polling() && !presets.polling())
    {
      std::vector<unsigned long> platforms;
      PIData::getPlatformList(&platforms);
      references.startPoll(platforms);
      presets.startPoll(platforms);
      scenarioChanged_ = false;
    }
    tool_->pollCategoryManager();
    pollTime_ = now;
  }
  // The lists' poll looks at the platforms a slice a callback.
  if (references.polling() || presets.polling())
  {
    // One deadline serves both lists, and the presets get a turn only when the references' step
    // returns true. If the references use 12 ms, the presets have 18 ms left.
    const auto until = std::chrono::steady_clock::now() + POLL_SLICE;
    if (references.pollStep(until))
      presets.pollStep(until);
  }
  if (now >= fenceTime_ + FENCE_PERIOD)
  {
    tool_->calculateFence();
    fenceTime_ = now;
  }
  return 0;
}

void SRTApp::listenToEvents(PIApplicationEvents_t event, void* data)
{
  const int number = static_cast<int>(event);
  // A platform that is gone leaves the tool first, so that neither the tool nor the
  // dialog's refresh asks the host about it again.
  if (tool_ != nullptr && number == EVENT_ENTITY_REMOVED && data != nullptr)
    tool_->forgetPlatform(*static_cast<const std::uint64_t*>(data));
  else if (tool_ != nullptr && number == EVENT_SCENARIO_DELETING)
    tool_->forgetEveryPlatform();
  if (dialog_ != nullptr)
    dialog_->listenToPIAppEvents(event, data);
  if (tool_ != nullptr)
    tool_->categoryFilterManager()->scenarioEvent(number);
  // Setting a flag instead of polling here lets a burst of events, say 50 added platforms, end in
  // a single poll.
  if (number == EVENT_SCENARIO_LOADED || number == EVENT_ENTITY_REMOVED || number == EVENT_PLATFORM_ADDED)
    scenarioChanged_ = true;
}

void SRTApp::preDrawOnRefresh(int, int)
{
  // When catchUp returns true, the update is skipped for this redraw.
  if (tool_ != nullptr && !tool_->catchUp())
    tool_->update();
}

void SRTApp::showDialog()
{
  if (tool_ == nullptr || PICommon::getApplication() == nullptr)
    return;
  // Leaves dialog_ set in every case, so it can be used below without a test.
  createRangeDialog_();
  dialog_->show();
  dialog_->setFocus();
  tool_->synchronizeCategoryManager();
}

int SRTApp::onCmdShowDialog(PIObject*, void*)
{
  showDialog();
  return 1;
}

// Keeps an existing dialog that has no owner. An owned one is deleted and rebuilt so that its
// owner follows the current windowOnTop setting, with its visibility and focus carried over.
void SRTApp::createRangeDialog_()
{
  bool wasShown = false;
  bool hadFocus = false;
  if (dialog_ != nullptr)
  {
    if (!dialog_->isOwned())
      return;
    wasShown = dialog_->shown() != FALSE;
    hadFocus = dialog_->hasFocus() != FALSE;
    delete dialog_;
    dialog_ = nullptr;
  }
  // A null main window also leads to the dialog without an owner.
  FX::FXWindow* owner = tool_->settings()->windowOnTop() ? PICommon::getMainWindow() : nullptr;
  if (owner != nullptr)
    dialog_ = new SmartRangeDialog(owner, tool_);
  else
    dialog_ = new SmartRangeDialog(PICommon::getApplication(), tool_);
  // FOX needs the window's server-side resources created before it can be shown.
  dialog_->create();
  if (wasShown)
  {
    dialog_->show();
    if (hadFocus)
      dialog_->setFocus();
  }
}

// Takes things down in reverse order of dependence: the service holds the tool's settings and the
// dialog holds the tool, so both go first. Clearing each pointer makes a second call, or a late
// callback, do nothing.
int SRTApp::Close()
{
  if (serviceBinder_ != nullptr)
  {
    serviceBinder_->unregisterSelf();
    delete serviceBinder_;
    serviceBinder_ = nullptr;
  }
  delete dialog_;
  dialog_ = nullptr;
  delete tool_;
  tool_ = nullptr;
  return 0;
}
