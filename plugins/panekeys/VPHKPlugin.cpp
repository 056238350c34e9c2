/*
 * Registers ten host actions and a status menu item at start-up, then reads the action file named
 * on the command line into ten slots. Pressing a bound hot key runs one handler, which replays the
 * steps of its slot as view and viewport requests to the host. The actions are created before the
 * file is read, since reading it binds their hot keys. The slots and the file name are shared with
 * the status box, while the current viewport is scratch state for a single activation.
 */
#include "plugins/panekeys/VPHKPlugin.h"

#include <fstream>
#include <iostream>
#include <limits>

#include "core/FileRead.h"
#include "core/String.h"
#include "framework/binding/Kelbrin.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PIHostWindows.h"
#include "framework/common/PIViewports.h"
#include "framework/display/PIKorvidViews.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "standin/notify/korvNotify.h"
#include "utils/FileBase.h"

namespace
{
// ConfigureCommandLine registers this name and StartUp looks it up, so both must use it; the
// status text in onCmdAbout spells it out separately.
const char* const FILE_OPTION = "file";
const char* const ACTION_GROUP = "Viewport HotKeys";
const char* const MAIN_VIEW = "MainView";
const char* const STATUS_ITEM = "VPHK Status...\t\tDisplays status of the Viewport HotKey plug-in.";
const char* const STATUS_TITLE = "Viewport HotKey Plug-in";

typedef int (VPHKPlugin::*Handler)(PIObject*, void*);
// The handlers get no action id, so each slot has its own method. Entry id - 1 must be the handler
// of that id: StartUp pairs "Viewport Action 3" with entry 2, which runs slot 2.
const Handler HOT_KEY_HANDLERS[VPHotKey::ACTION_COUNT] = {
    &VPHKPlugin::onCmdHotKey1, &VPHKPlugin::onCmdHotKey2, &VPHKPlugin::onCmdHotKey3, &VPHKPlugin::onCmdHotKey4,
    &VPHKPlugin::onCmdHotKey5, &VPHKPlugin::onCmdHotKey6, &VPHKPlugin::onCmdHotKey7, &VPHKPlugin::onCmdHotKey8,
    &VPHKPlugin::onCmdHotKey9, &VPHKPlugin::onCmdHotKey10};

// A frame count: the value cut toward zero, kept within the unsigned range.
unsigned int frameCount(double value)
{
  // Written as a negated test so that NaN, for which every ordering comparison is false, also
  // gives 0.
  if (!(value > 0.0))
    return 0;
  const double most = static_cast<double>(std::numeric_limits<unsigned int>::max());
  // Converting a double beyond the unsigned range is undefined, so large values are capped before
  // the cast: 1e10 gives 4294967295, while 2.9 gives 2.
  return value >= most ? std::numeric_limits<unsigned int>::max() : static_cast<unsigned int>(value);
}
}

VPHKPlugin::VPHKPlugin() = default;

VPHKPlugin::~VPHKPlugin() = default;

std::string VPHKPlugin::Name() { return "VPHotKey"; }

int VPHKPlugin::Callback() { return 0; }

// The actions, their hot keys and the menu item stay with the host until unload.
int VPHKPlugin::Close() { return 0; }

bool VPHKPlugin::LoadInKorvid() { return true; }
bool VPHKPlugin::LoadInTavlix() { return false; }
bool VPHKPlugin::LoadInFerlin() { return false; }
bool VPHKPlugin::LoadInQuembra() { return false; }

std::string VPHKPlugin::Description() const
{
  return "Loads TOLV-related safety contact files with a user-provided Python script.  Must load configuration "
         "file over command line using the -file parameter.";
}

std::string VPHKPlugin::Author() const { return Kelbrin::companyName(); }
std::string VPHKPlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string VPHKPlugin::URL() const { return Kelbrin::companyInfo(); }
std::string VPHKPlugin::ContactInfo() const { return Kelbrin::companyContact(); }

int VPHKPlugin::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerOption(FILE_OPTION, "Loads VPHK configuration file on start-up");
  return 0;
}

int VPHKPlugin::StartUp(PIApp::CommandLineArguments const& arguments)
{
  // Comes first so that a refused release leaves no action or menu item behind.
  if (PICommon::registerFoxVersion(1, 6) != 0)
    return 1;

  new PIGUI::PIMenuItem(nullptr, STATUS_ITEM, makeCallbackFunctor(this, &VPHKPlugin::onCmdAbout));
  currentViewport_.clear();
  for (int id = 1; id <= VPHotKey::ACTION_COUNT; ++id)
    PICommon::createAction(ACTION_GROUP, VPHotKey::actionName(id),
                           makeCallbackFunctor(this, HOT_KEY_HANDLERS[id - 1]));

  const std::string file = arguments.optionValue(FILE_OPTION);
  if (!file.empty())
  {
    // The result is ignored: a file that cannot be read does not fail the start-up, and the status
    // box still shows what went wrong.
    loadFile_(file);
  }
  else if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_DEBUG_INFO))
  {
    korvNotify::notify(korvNotify::NOTIFY_DEBUG_INFO)
        << Name() << ": no VPHK action file was given (option --file), so the viewport hot keys are off."
        << std::endl;
  }
  return 0;
}

int VPHKPlugin::loadFile_(const std::string& path)
{
  // Recorded before the file is opened, so the status box can name a refused file too; each
  // refusal below appends its own suffix.
  configFileName_ = path;
  std::cout << "[VPHotKey] Loading configuration file: " << path << std::endl;
  // The file is named with what is wrong with it, so that a person sees at once why
  // no hot key works.
  const auto refuse = [&path](const std::string& what) {
    std::cerr << "[VPHotKey] Cannot read the configuration file " << path << ": " << what << std::endl;
  };
  // Opened as every file is read: a folder, a pipe or a device is refused by name.
  korvCore::InputFile in(path);
  const std::string why = in.isOpen() ? std::string() : in.reason();
  if (!in.isOpen())
  {
    refuse(why.empty() ? "it cannot be read" : why);
    // The suffix depends on the exact wording of the reason, so a change to that text in InputFile
    // must be matched here.
    configFileName_ += why == "no such file" ? " (not found)" : " (not a readable file)";
    return 1;
  }
  // Text in UTF-16 has a NUL byte in every character: no line of it could be read, and
  // one sentence says so instead of a warning for each line.
  if (korvCore::utf16ByteOrderAtStart(in) != korvCore::Utf16Mark::NONE)
  {
    refuse("it is UTF-16 text; save it as UTF-8");
    configFileName_ += " (UTF-16 text)";
    return 1;
  }
  // Runs only once the file is accepted, so a refusal leaves the slots untouched; readActionFile
  // expects them empty.
  reset_();
  const VPHotKey::ReadCounts counts = VPHotKey::readActionFile(in, actions_, std::cerr);
  if (counts.dropped != 0)
  {
    std::size_t bound = 0;
    // A slot counts as bound by its hot key alone, even without steps. Four lines with two bad
    // ones and one good action line report "2 of 4 lines dropped" and "1 hot key bound".
    for (const VPHotKey::ActionSlot& slot : actions_)
      bound += slot.hotKey.empty() ? 0 : 1;
    std::cerr << "[VPHotKey] " << path << ": " << counts.dropped << " of " << counts.lines
              << (counts.lines == 1 ? " line" : " lines") << " dropped (see the warnings above); " << bound
              << (bound == 1 ? " hot key" : " hot keys") << " bound" << std::endl;
  }
  return 0;
}

void VPHKPlugin::reset_()
{
  for (VPHotKey::ActionSlot& slot : actions_)
  {
    slot.hotKey.clear();
    slot.steps.clear();
  }
}

int VPHKPlugin::activateAction_(int index)
{
  if (index < 0 || index >= VPHotKey::ACTION_COUNT)
    return 1;
  const VPHotKey::ActionSlot& slot = actions_[static_cast<std::size_t>(index)];
  // An action that is undefined or has no steps ends here, so the current viewport stays as it is.
  if (slot.steps.empty())
    return 1;
  currentViewport_.clear();
  for (const IndividualAction& step : slot.steps)
    runAction_(step);
  // No candidate is left when the steps only hide viewports or change views, or when the last one
  // switched on was hidden again.
  if (currentViewport_.empty())
    currentViewport_ = MAIN_VIEW;
  PICommon::setViewport(currentViewport_);
  currentViewport_.clear();
  return 0;
}

int VPHKPlugin::runAction_(const IndividualAction& action)
{
  if (action.state == IndividualAction::STATE_OFF)
  {
    PICommon::toggleViewport(action.viewportName, false);
    // Hiding the candidate drops it without restoring an earlier one: A on, B on, B off ends on
    // the main view, not on A.
    if (currentViewport_ == action.viewportName)
      currentViewport_.clear();
    return 0;
  }

  // An empty view name is passed on as it is. Frame counts are cut to whole numbers, so 0.5 asks
  // for a motion of 0 frames, while seconds keep their fraction.
  switch (action.transition)
  {
    case IndividualAction::TRANSITION_FRAMES:
      PIKorvid::motionFrame(action.viewName, frameCount(action.value), action.viewportName);
      break;
    case IndividualAction::TRANSITION_TIME:
      PIKorvid::motionTime(action.viewName, action.value, action.viewportName);
      break;
    default:
      PIKorvid::changeView(action.viewName, action.viewportName);
      break;
  }
  // A change step stops short of this, leaving both visibility and candidate alone. Each later
  // "on" step replaces the candidate, so the last one wins.
  if (action.state == IndividualAction::STATE_ON)
  {
    PICommon::toggleViewport(action.viewportName, true);
    currentViewport_ = action.viewportName;
  }
  return 0;
}

// The result of activateAction_ is dropped, so the host gets 1 even when the slot had nothing to
// run.
int VPHKPlugin::onCmdHotKey1(PIObject*, void*) { activateAction_(0); return 1; }
int VPHKPlugin::onCmdHotKey2(PIObject*, void*) { activateAction_(1); return 1; }
int VPHKPlugin::onCmdHotKey3(PIObject*, void*) { activateAction_(2); return 1; }
int VPHKPlugin::onCmdHotKey4(PIObject*, void*) { activateAction_(3); return 1; }
int VPHKPlugin::onCmdHotKey5(PIObject*, void*) { activateAction_(4); return 1; }
int VPHKPlugin::onCmdHotKey6(PIObject*, void*) { activateAction_(5); return 1; }
int VPHKPlugin::onCmdHotKey7(PIObject*, void*) { activateAction_(6); return 1; }
int VPHKPlugin::onCmdHotKey8(PIObject*, void*) { activateAction_(7); return 1; }
int VPHKPlugin::onCmdHotKey9(PIObject*, void*) { activateAction_(8); return 1; }
int VPHKPlugin::onCmdHotKey10(PIObject*, void*) { activateAction_(9); return 1; }

int VPHKPlugin::onCmdAbout(PIObject*, void*)
{
  std::string text = "Accepted command line parameters:\n-" + Name() + ":file <filename.vfm>\n\nLoaded filename:\n  ";
  if (configFileName_.empty())
  {
    text += "(none)";
  }
  else
  {
    text += configFileName_ + "\n\nAvailable hotkeys:";
    bool any = false;
    for (const VPHotKey::ActionSlot& slot : actions_)
    {
      if (slot.hotKey.empty())
        continue;
      text += "\n" + slot.hotKey;
      any = true;
    }
    // Reached after a refused file as well, since its slots are still empty from construction.
    if (!any)
      text += "(none)";
  }
  PICommon::debugMsgBox(STATUS_TITLE, text, nullptr);
  return 1;
}
