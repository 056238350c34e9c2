/*
 * Connects the range dialog to the host application: it adds a menu item, owns the preferences and
 * their icons, and passes scenario events on. StartUp creates the preferences, the menu command
 * builds the dialog on first use, and listenToEvents then keeps the dialog's chooser and rows in
 * step with the scenario. Close tears everything down in dependency order. The dialog borrows the
 * preferences, so they must outlive it.
 */
#include "plugins/pairmeter/TavenRangeLoader.h"

#include <cstdint>

#include <fox-1.6/fx.h>
#include <fox-1.6/FXGIFIcon.h>
#include <fox-1.6/FXPNGIcon.h>

#include "framework/binding/Kelbrin.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIIcon.h"
#include "plugins/pairmeter/EntityNames.h"
#include "plugins/pairmeter/PairmeterIcons.h"
#include "plugins/pairmeter/RangePairDialog.h"
#include "plugins/pairmeter/TavenPrefs.h"
#include "plugins/pairmeter/TavenRangeDialog.h"

namespace
{
// Host application events the tool follows.
constexpr int EVENT_SCENARIO_LOADED = 2;
constexpr int EVENT_SCENARIO_CLEARED = 3;
constexpr int EVENT_ENTITY_REMOVED = 4;
constexpr int EVENT_PLATFORM_HEADER = 5;
constexpr int EVENT_BEAM_HEADER = 6;
constexpr int EVENT_GATE_HEADER = 7;
constexpr int EVENT_LASER_HEADER = 12;
// The highest event number handled; listenToEvents uses it as its upper limit, so a new event with
// a larger number has to raise that limit too.
constexpr int EVENT_LOB_HEADER = 14;
constexpr FX::FXColor ICON_CLEAR_COLOR = 0xffc0c0c0;
constexpr FX::FXint SMALL_ICON_SIZE = 16;
}

TavenRangeLoader::TavenRangeLoader() = default;

TavenRangeLoader::~TavenRangeLoader() = default;

std::string TavenRangeLoader::Name() { return "Range_Data_Tool"; }

int TavenRangeLoader::Callback() { return 0; }

// The dialog goes first because it uses the preferences and their icons. Saving comes after that,
// when the window geometry has already been recorded, and before the preferences are deleted. Both
// pointers end up null, so a second call does nothing.
int TavenRangeLoader::Close()
{
  delete dialog_;
  dialog_ = nullptr;
  if (prefs_ != nullptr)
  {
    delete prefs_->largeOptionsIcon;
    delete prefs_->smallOptionsIcon;
    delete prefs_->largeRangeIcon;
    delete prefs_->smallRangeIcon;
    prefs_->largeOptionsIcon = prefs_->smallOptionsIcon = nullptr;
    prefs_->largeRangeIcon = prefs_->smallRangeIcon = nullptr;
    prefs_->saveValues();
    delete prefs_;
    prefs_ = nullptr;
  }
  return 0;
}

// Ignores everything until the dialog exists. The data pointer is read as an entity id only in the
// entity events, and only when it is not null; the scenario events do not touch it.
void TavenRangeLoader::listenToEvents(PIApplicationEvents_t event, void* data)
{
  const int number = static_cast<int>(event);
  if (dialog_ == nullptr || dialog_->pairDialog() == nullptr || number > EVENT_LOB_HEADER)
    return;
  RangePairDialog* chooser = dialog_->pairDialog();
  const auto* id = static_cast<const std::uint64_t*>(data);
  PIData::PIScenarioObjectType_t kind = PIData::PI_OBJECT_NONE;
  switch (number)
  {
  case EVENT_SCENARIO_LOADED: chooser->initEntityMap(); return;
  case EVENT_SCENARIO_CLEARED:
    chooser->flushEntityMap();
    dialog_->flushRangeList();
    return;
  case EVENT_ENTITY_REMOVED:
    if (id != nullptr)
    {
      // An action of 0 takes the entity out of the chooser; the next call removes each row that
      // has it at either end.
      chooser->modifyEntity(*id, 0, std::string());
      dialog_->removeEntity(*id);
    }
    return;
  case EVENT_PLATFORM_HEADER: kind = PIData::PI_OBJECT_PLATFORM; break;
  case EVENT_BEAM_HEADER: kind = PIData::PI_OBJECT_BEAM; break;
  case EVENT_GATE_HEADER: kind = PIData::PI_OBJECT_GATE; break;
  case EVENT_LASER_HEADER: kind = PIData::PI_OBJECT_LASER; break;
  case EVENT_LOB_HEADER: kind = PIData::PI_OBJECT_LOB; break;
  default: return;
  }
  // Reached only by the header events. Number 6 for id 42, for example, looks up the name of 42 as
  // a beam and passes it with action 1, which adds the entity to the chooser or renames it there.
  if (id != nullptr)
    chooser->modifyEntity(*id, 1, pairmeter::headerName(*id, kind));
}

bool TavenRangeLoader::LoadInQuembra() { return false; }

std::string TavenRangeLoader::Description() const { return "Shows the result of various range calculations."; }
std::string TavenRangeLoader::Author() const { return Kelbrin::companyName(); }
std::string TavenRangeLoader::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string TavenRangeLoader::URL() const { return Kelbrin::companyInfo(); }
std::string TavenRangeLoader::ContactInfo() const { return Kelbrin::companyContact(); }

// Returns 1 before anything is created if the FOX version cannot be registered, otherwise 0.
// Without an application the icons are left out, and the menu command later does nothing.
int TavenRangeLoader::StartUp(PIApp::CommandLineArguments const&)
{
  if (PICommon::registerFoxVersion(1, 6) != 0)
    return 1;
  FunctorTwoParams__* functor = makeCallbackFunctor(this, &TavenRangeLoader::onCmdRangeBearingDialog);
  auto* item = new PIGUI::PIMenuItem(nullptr, "Range Data List...", functor);

  FX::FXApp* app = PICommon::getApplication();
  prefs_ = new TavenPrefs(app);
  prefs_->loadValues();
  if (app != nullptr)
  {
    auto* smallOptions = new FX::FXGIFIcon(app, g_PrefsGIF, 0, FX::IMAGE_ALPHAGUESS);
    // The small and large option icons come from the same image data; only this one is scaled, to
    // 16 by 16. Close deletes all four icons.
    smallOptions->scale(SMALL_ICON_SIZE, SMALL_ICON_SIZE, 1);
    prefs_->smallOptionsIcon = smallOptions;
    prefs_->largeOptionsIcon = new FX::FXGIFIcon(app, g_PrefsGIF, 0, FX::IMAGE_ALPHAGUESS);
    prefs_->smallRangeIcon = new FX::FXPNGIcon(app, g_TapeMeasure_16x16_png, ICON_CLEAR_COLOR, 0);
    prefs_->largeRangeIcon = new FX::FXPNGIcon(app, g_TapeMeasure_32x32_png, ICON_CLEAR_COLOR, 0);
  }
  auto* icon = new PIGUI::PIIcon(nullptr);
  icon->loadPNGByArray(g_TapeMeasure_16x16_png, false);
  item->setIcon(icon);
  return 0;
}

int TavenRangeLoader::onCmdRangeBearingDialog(PIObject*, void*)
{
  if (prefs_ == nullptr || PICommon::getApplication() == nullptr)
    return 0;
  // Built on first use and again when the on-top preference differs from how the dialog was made.
  // Deleting the old dialog frees its pairs, so a rebuilt list starts empty.
  if (dialog_ == nullptr || dialog_->builtOnTop() != prefs_->onTopRangeData)
  {
    delete dialog_;
    FX::FXWindow* owner = prefs_->onTopRangeData ? PICommon::getMainWindow() : nullptr;
    if (owner != nullptr)
      dialog_ = new TavenRangeDialog(owner, prefs_);
    else
      dialog_ = new TavenRangeDialog(PICommon::getApplication(), prefs_);
    dialog_->create();
  }
  dialog_->show(FX::PLACEMENT_VISIBLE);
  dialog_->setFocus();
  return 0;
}
