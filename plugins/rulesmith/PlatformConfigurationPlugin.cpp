/*
 * Connects the host's callbacks to a settings window, a hook manager, a rule manager and a map of
 * killed platforms. StartUp settles the settings, registers the commands and creates the two
 * managers, which the window borrows by reference, so they have to exist before it and outlast it.
 * The right-click menu and the hot key both leave the platform's id in selectedPlatform_, where
 * the kill and rebirth commands pick it up. Host events first clear what the plug-in remembers
 * about vanished platforms and then go on to the window. Close writes the settings back and takes
 * the objects down in dependency order.
 */
#include "plugins/rulesmith/PlatformConfigurationPlugin.h"

#include <iostream>

#include "core/String.h"
#include "core/ValidNumber.h"
#include "framework/binding/Kelbrin.h"
#include "framework/binding/PIBase.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIRegistry.h"
#include "plugins/rulesmith/HookManager.h"
#include "plugins/rulesmith/KeptRules.h"
#include "plugins/rulesmith/PlatformConfigurationDialog.h"
#include "plugins/rulesmith/PrefRuleManager.h"
#include "utils/FileBase.h"

namespace
{
// These four serve as registry key suffixes, and the first two also as command line option names.
// Renaming one cuts the plug-in off from values stored under the former key.
const char* const kConfigFile = "configFile";
const char* const kKillIcon = "killIcon";
const char* const kPrimaryColor = "primaryColor";
const char* const kSecondaryColor = "secondaryColor";
const char* const kShowAction = "Show Platform Configuration Plug-in";
const char* const kToggleAction = "Toggle Hover Kill Platform";
constexpr int kSceneDeletedEvent = 3;
constexpr int kEntityRemovedEvent = 4;  // its data: the id, as an unsigned 64-bit value
constexpr int kMenuItemWeight = 150;
const char* const kNoPlatformUnderCursor = "Toggle Hover Kill Platform failed to select a platform";

// The host's status text (an empty text clears it): where the person looks after a
// key press.
void statusText(const std::string& text)
{
  handle(PICommon::SERVICE_STATUS_TEXT, const_cast<char*>(text.c_str()));
}

// A setting read from the registry as an unsigned 32-bit decimal ("+255" too).
bool registryColor(const std::string& key, unsigned int& color)
{
  std::uint32_t value = 0;
  // The result is written only on success, so a missing or malformed entry leaves the caller's
  // variable as it was and StartUp skips the setter.
  if (!korvCore::isValidNumber(PIGUI::PIRegistry::getValue(key), value, true))
    return false;
  color = value;
  return true;
}

}

// Constructor and destructor are defined here because the header only forward declares the classes
// its unique_ptr members hold, and deleting them needs the complete types included above.
PlatformConfigurationPlugin::PlatformConfigurationPlugin() = default;

PlatformConfigurationPlugin::~PlatformConfigurationPlugin() = default;

// This name also forms the registry prefix and the group under which the actions are created, so
// changing it loses the stored settings.
std::string PlatformConfigurationPlugin::Name() { return "Platform_Configuration_Plugin"; }

int PlatformConfigurationPlugin::Callback() { return 0; }

bool PlatformConfigurationPlugin::LoadInKorvid() { return true; }
bool PlatformConfigurationPlugin::LoadInTavlix() { return false; }
bool PlatformConfigurationPlugin::LoadInFerlin() { return false; }
bool PlatformConfigurationPlugin::LoadInQuembra() { return false; }
bool PlatformConfigurationPlugin::LoadInKorvid10() { return true; }

std::string PlatformConfigurationPlugin::Description() const
{
  return "Configure Platforms using category data pref rules";
}

std::string PlatformConfigurationPlugin::Author() const { return Kelbrin::companyName(); }
std::string PlatformConfigurationPlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string PlatformConfigurationPlugin::URL() const { return Kelbrin::companyInfo(); }
std::string PlatformConfigurationPlugin::ContactInfo() const { return Kelbrin::companyContact(); }

int PlatformConfigurationPlugin::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerOption(kConfigFile, "Configuration file for defining the display elements");
  registration.registerOption(kKillIcon, "Icon to display on platform kill");
  return 0;
}

int PlatformConfigurationPlugin::StartUp(PIApp::CommandLineArguments const& arguments)
{
  const std::string prefix = Name() + "_";
  const std::string storedFile = PIGUI::PIRegistry::getValue(prefix + kConfigFile);
  if (!storedFile.empty())
    configFileName_ = storedFile;
  // The command line is looked at after the registry, so it wins: with "a.tab" stored and "b.tab"
  // given, "b.tab" is used, and Close then stores it for the next start.
  const std::string optionFile = arguments.optionValue(kConfigFile);
  if (!optionFile.empty())
    configFileName_ = optionFile;
  const std::string whyNot = configFileName_.empty() ? std::string() : UTILS::fileUnreadableReason(configFileName_);
  if (!whyNot.empty())
  {
    const std::string text = "ERROR: could not open file " + configFileName_ + ": " + whyNot +
                             "; the built-in configuration is used";
    PICommon::debugPrint(text + "\n");
    std::cerr << text << std::endl;
    // With the name emptied, buildDisplay takes the built-in configuration, and Close leaves the
    // stored name untouched because it writes only non-empty ones.
    configFileName_.clear();
  }

  const std::string storedIcon = PIGUI::PIRegistry::getValue(prefix + kKillIcon);
  if (!storedIcon.empty())
    killIconName_ = storedIcon;
  const std::string optionIcon = arguments.optionValue(kKillIcon);
  // When neither source names an icon, the default from the member's initializer stays.
  if (!optionIcon.empty())
    killIconName_ = optionIcon;

  FunctorTwoParams__* show = makeCallbackFunctor(this, &PlatformConfigurationPlugin::onCmdShowSettings);
  new PIGUI::PIMenuItem(nullptr, "Platform Configuration...", show);
  PICommon::createAction(Name(), kShowAction, show);

  PICommon::createAction(Name(), kToggleAction,
                         makeCallbackFunctor(this, &PlatformConfigurationPlugin::onCmdToggleKillPlatform));
  // The hot key finds its action by name, so this text must be the one passed to createAction.
  PICommon::setHotKey(kToggleAction, PICommon::parseAccelerator("k"), 0);

  hookManager_ = std::make_unique<PlatformConfigPlugin::HookManager>();
  unsigned int color = 0;
  if (registryColor(prefix + kPrimaryColor, color))
    hookManager_->setPrimaryColor(color);
  if (registryColor(prefix + kSecondaryColor, color))
    hookManager_->setSecondaryColor(color);

  prefRuleManager_ = std::make_unique<PlatformConfigPlugin::PrefRuleManager>();

  // Made once and reused for every menu; the callbacks carry no platform id, which is why
  // menuRequested stores it in the plug-in.
  killFunctor_ = makeCallbackFunctor(this, &PlatformConfigurationPlugin::onCmdKillPlatform);
  unkillFunctor_ = makeCallbackFunctor(this, &PlatformConfigurationPlugin::onCmdUnkillPlatform);
  rightClickObserver_ = std::make_unique<RightClickObserver>(this);
  PIKorvid::registerContextMenuCallback(rightClickObserver_.get());

  // A named tab file is read now, so that its problems are told at start and not
  // only when the window first opens; the window reads the scenario again then.
  if (!configFileName_.empty())
  {
    // This comes last because the window binds to both managers and to the icon name, which must
    // be set up by now.
    buildSettingsDialog_();
    refreshOnShow_ = true;
  }
  return 0;
}

void PlatformConfigurationPlugin::buildSettingsDialog_()
{
  // The window gets the icon name by reference, so an icon picked there is used by the next kill
  // and saved by Close.
  settingsDialog_ = std::make_unique<PlatformConfigPlugin::PlatformConfigurationDialog>(*hookManager_,
                                                                                        *prefRuleManager_, killIconName_);
  if (settingsDialog_->buildDisplay(configFileName_) != 0)
    PICommon::debugPrint("ERROR: Failed to build display from configuration file " +
                         korvCore::quotedForMessage(configFileName_) + ": " + settingsDialog_->openRefusal() + "\n");
}

int PlatformConfigurationPlugin::Close()
{
  const std::string prefix = Name() + "_";
  if (!configFileName_.empty())
    PIGUI::PIRegistry::setValue(prefix + kConfigFile, configFileName_);
  if (!killIconName_.empty())
    PIGUI::PIRegistry::setValue(prefix + kKillIcon, killIconName_);
  if (hookManager_ != nullptr)
  {
    // Stored as decimal text, the form registryColor reads back at the next start.
    PIGUI::PIRegistry::setValue(prefix + kPrimaryColor, std::to_string(hookManager_->primaryColor()));
    PIGUI::PIRegistry::setValue(prefix + kSecondaryColor, std::to_string(hookManager_->secondaryColor()));
  }
  if (rightClickObserver_ != nullptr)
  {
    // The host was given a raw pointer to the observer, so it is unregistered before the object is
    // destroyed.
    PIKorvid::removeContextMenuCallback(rightClickObserver_.get());
    rightClickObserver_.reset();
  }
  // The window goes before the managers because it holds references to them.
  settingsDialog_.reset();
  hookManager_.reset();
  prefRuleManager_.reset();
  return 0;
}

void PlatformConfigurationPlugin::listenToEvents(PIApplicationEvents_t event, void* data)
{
  if (static_cast<int>(event) == kSceneDeletedEvent)
  {
    if (prefRuleManager_ != nullptr)
    {
      // The rules go with the scenario; first those Apply would not give again are kept.
      if (prefRuleManager_->groupCount() != 0)
      {
        // A hidden or missing window cannot serve as parent, so null is passed then.
        PIGUI::PIWindow* parent =
            settingsDialog_ != nullptr && settingsDialog_->shown() ? settingsDialog_.get() : nullptr;
        // This has to run before removeAllPrefRules, while the rules are still there, and before
        // the window hears of the event. Without a window no page can give a rule, hence the empty
        // map.
        keepRulesApplyWouldNotGive(*prefRuleManager_,
                                   settingsDialog_ != nullptr ? settingsDialog_->rulesOfPages()
                                                              : std::map<std::string, std::set<std::string>>(),
                                   parent);
      }
      prefRuleManager_->removeAllPrefRules();
    }
    // Every platform went with it, and is no longer killed, picked or hooked here.
    killedPlatforms_.clear();
    // Zero stands for no platform, as in the menu and cursor checks below.
    selectedPlatform_ = 0;
    if (hookManager_ != nullptr)
      hookManager_->scenarioDeleted();
  }
  if (static_cast<int>(event) == kEntityRemovedEvent && data != nullptr)
  {
    // A platform that is gone is no longer killed, picked or hooked here: nothing is
    // asked about it again.
    const auto id = static_cast<unsigned long>(*static_cast<const std::uint64_t*>(data));
    // Erasing an id that was never killed does nothing, so no check is needed.
    killedPlatforms_.erase(id);
    if (selectedPlatform_ == id)
      selectedPlatform_ = 0;
    if (hookManager_ != nullptr)
      hookManager_->entityRemoved(id);
  }
  if (settingsDialog_ != nullptr)
    settingsDialog_->listenToEvents(event, data);
}

int PlatformConfigurationPlugin::handleMouseEvent(PIGUI::PIMouseEventType_t kind, PIGUI::PIMouseEvent const& event)
{
  return hookManager_ != nullptr ? hookManager_->handleMouseEvent(kind, event) : 0;
}

int PlatformConfigurationPlugin::onCmdShowSettings(PIObject*, void*)
{
  if (hookManager_ == nullptr || prefRuleManager_ == nullptr)
    return 1;  // before start-up: nothing to configure yet
  if (settingsDialog_ == nullptr)
  {
    buildSettingsDialog_();
  }
  else if (refreshOnShow_)
  {
    // A window built at start-up may show an older scenario. The flag is cleared below, so later
    // openings skip this and rely on the events passed on by listenToEvents.
    settingsDialog_->refreshFromScenario();
  }
  refreshOnShow_ = false;
  settingsDialog_->show();
  return 1;
}

void PlatformConfigurationPlugin::RightClickObserver::menuRequested(PIKorvid::WhatWasClicked clicked,
                                                                   unsigned long id, void* menu)
{
  // Stored before the type check, so a click on something else also replaces the earlier choice.
  plugin_->selectedPlatform_ = id;
  if (id == 0 || clicked != PIKorvid::CLICKED_ENTITY || PIData::getObjectType(id) != PIData::PI_OBJECT_PLATFORM)
    return;
  if (plugin_->killedPlatforms_.count(id) == 0)
    PIKorvid::addContextMenuItem(menu, "Kill", plugin_->killFunctor_, kMenuItemWeight, nullptr, true);
  else
    PIKorvid::addContextMenuItem(menu, "Rebirth", plugin_->unkillFunctor_, kMenuItemWeight, nullptr, true);
}

int PlatformConfigurationPlugin::onCmdKillPlatform(PIObject*, void*)
{
  PIData::PIPlatformHeader header;
  // A non-zero answer means the header could not be read; nothing is recorded, so the platform
  // does not count as killed.
  if (PIData::getHeader(selectedPlatform_, &header))
    return 1;
  // The old icon must be saved before it is overwritten. A platform showing "tank" gets "tank" in
  // the map and the kill icon in its header, and rebirth puts "tank" back. Killing it a second
  // time would save the kill icon instead, so the menu and the toggle look in the map first.
  killedPlatforms_[selectedPlatform_] = header.iconName;
  header.iconName = killIconName_;
  PIData::updateHeader(selectedPlatform_, &header);
  return 1;
}

int PlatformConfigurationPlugin::onCmdUnkillPlatform(PIObject*, void*)
{
  const auto killed = killedPlatforms_.find(selectedPlatform_);
  if (killed == killedPlatforms_.end())
  {
    PICommon::debugPrint("ERROR: trying to rebirth platform that wasn't killed\n");
    return 1;
  }
  PIData::PIPlatformHeader header;
  if (!PIData::getHeader(selectedPlatform_, &header))
  {
    header.iconName = killed->second;
    PIData::updateHeader(selectedPlatform_, &header);
  }
  // The entry goes even when the header could not be read. It is erased last because the iterator
  // supplies the icon above.
  killedPlatforms_.erase(killed);
  return 1;
}

int PlatformConfigurationPlugin::onCmdToggleKillPlatform(PIObject* sender, void* data)
{
  const unsigned long id = PIKorvid::getMouseCursorPlatform();
  if (id == 0)
  {
    // Told in the host's log and in its status text, which the person sees.
    PICommon::notify(std::string(kNoPlatformUnderCursor) + "\n", PICommon::NOTIFY_WARN, "");
    statusText(kNoPlatformUnderCursor);
    // Remembered so that the next successful press clears only a message this command put there.
    missShown_ = true;
    return 1;
  }
  // A press that found its platform takes the word of the one that missed away.
  if (missShown_)
  {
    statusText("");
    missShown_ = false;
  }
  // Both commands act on this member, so it must be set before either is called.
  selectedPlatform_ = id;
  if (killedPlatforms_.count(id) != 0)
    return onCmdUnkillPlatform(sender, data);
  return onCmdKillPlatform(sender, data);
}
