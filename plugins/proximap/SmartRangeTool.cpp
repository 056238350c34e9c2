#include "plugins/proximap/SmartRangeTool.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <fox-1.6/fx.h>

#include "framework/common/PICommonCore.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidPreferences.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/Manager.h"
#include "plugins/proximap/SRTCalcEngine.h"
#include "plugins/proximap/SRTGraphics.h"
#include "plugins/proximap/SRTSettings.h"

namespace
{
// Recalculates the fence when the reference or the preset list changes.
class RecalculateFence : public SRTSettings::Listener, public SRTAbstractIdList::Listener
{
public:
  explicit RecalculateFence(SmartRangeTool* tool) : tool_(tool) {}
  void referenceChanged() override { tool_->calculateFence(); }
  void foxWindowStyleChanged() override {}
  void idListChanged(const SRTAbstractIdList&) override { tool_->calculateFence(); }

private:
  SmartRangeTool* tool_;
};
}

std::string SmartRangeTool::defaultSettingsFile()
{
  const char* home = std::getenv("KORVID_HOME");
  if (home == nullptr || *home == '\0')
    return std::string();
  return std::string(home) + "/SmartRangeTool.prefs";
}

SmartRangeTool::SmartRangeTool()
{
  cache_ = new SRTCache;
  engine_ = new SRTCalcEngine;
  categoryFilterManager_ = new PUCategoryFilter::Manager;
  settings_ = new SRTSettings(PICommon::getApplication(), *categoryFilterManager_->categoryManager());
  const std::string file = getPrefsFilename_();
  std::string problem;
  std::error_code ignored;
  bool whole = false;
  // A first run has no settings file yet: only one that is there and cannot be used is
  // told, and it is kept as it is: the settings are not written over it at the end.
  // The same for one that loaded without some of its lines or values (each told by
  // the load): the end of the run would write it without them.
  if (!file.empty() && settings_->loadFromFile(file, &problem, nullptr, &whole) != 0)
  {
    if (std::filesystem::symlink_status(file, ignored).type() != std::filesystem::file_type::not_found)
    {
      keepDefaultFile_ = true;
      reportUnreadSettings(file, problem + "; it is left as it is and not written at the end of the run");
    }
  }
  else if (!file.empty() && !whole)
  {
    keepDefaultFile_ = true;
    reportPartlyReadSettings(file);
  }
  defaultRead_ = settings_->lastRead();
  graphics_ = new SRTGraphics(*settings_, *cache_);
  settings_->addListener(std::make_shared<RecalculateFence>(this));
  settings_->presetList.addListener(std::make_shared<RecalculateFence>(this));
}

SmartRangeTool::~SmartRangeTool()
{
  const std::string file = getPrefsFilename_();
  std::string error;
  // Another run's settings written since this one read the file are kept: this run's
  // go beside them, told.
  std::string notice;
  if (!file.empty() && !keepDefaultFile_ &&
      settings_->saveToFile(file, &error, &defaultRead_, &defaultRead_, &notice) != 0)
    reportUnsavedSettings(error);
  else if (!notice.empty())
  {
    std::cerr << "Smart Range Tool: " << notice << std::endl;
    PICommon::notify("Smart Range Tool: " + notice + "\n", PICommon::NOTIFY_WARN, std::string());
  }
  delete settings_;
  delete engine_;
  delete cache_;
  delete graphics_;
  delete categoryFilterManager_;
  delete smallIcon_;
  delete largeIcon_;
  fencedTracks_.clear();
}

void SmartRangeTool::reportUnreadSettings(const std::string& file, const std::string& problem)
{
  const std::string text =
      "Smart Range Tool: cannot load the settings file " + file + ": " + problem + "; the settings stay as they were.";
  std::cerr << text << std::endl;
  PICommon::notify(text + "\n", PICommon::NOTIFY_WARN, std::string());
}

void SmartRangeTool::reportPartlyReadSettings(const std::string& file)
{
  const std::string text = "Smart Range Tool: the settings file " + file +
                           " did not load whole; it is left as it is and not written at the end of the run "
                           "(the Preferences' Save Settings... writes it).";
  std::cerr << text << std::endl;
  PICommon::notify(text + "\n", PICommon::NOTIFY_WARN, std::string());
}

void SmartRangeTool::reportUnsavedSettings(const std::string& error)
{
  const std::string text = "Smart Range Tool: the settings are not saved: " + error + ".";
  std::cerr << text << std::endl;
  PICommon::notify(text + "\n", PICommon::NOTIFY_ERROR, std::string());
}

int SmartRangeTool::saveSettings(const std::string& file, std::string& error)
{
  korvCore::FileReadRecord written;
  if (settings_->saveToFile(file, &error, nullptr, &written) != 0)
    return 1;
  // The person wrote the default file themselves: it is theirs to keep up to date again.
  std::error_code ignored;
  const std::string defaultFile = getPrefsFilename_();
  if (!defaultFile.empty() && std::filesystem::equivalent(file, defaultFile, ignored))
  {
    keepDefaultFile_ = false;
    defaultRead_ = written;
  }
  return 0;
}

void SmartRangeTool::setIcons(FX::FXIcon* small, FX::FXIcon* large)
{
  if (small != smallIcon_)
    delete smallIcon_;
  if (large != largeIcon_)
    delete largeIcon_;
  smallIcon_ = small;
  largeIcon_ = large;
}

void SmartRangeTool::forgetPlatform(std::uint64_t id)
{
  if (id == 0)
    return;
  // The host takes a platform with what hangs on it (its beams, their gates) and then
  // tells each removal, what hung on it first. An entity the tool does not hold changes
  // nothing here; an update now would ask about its platform, gone already, whose own
  // removal is still to come.
  // Its entry and association go at once; the lists' listeners and the watched set
  // follow once for a burst of removals (catchUp), not for each.
  const bool fenced = fencedTracks_.erase(id) != 0;
  const bool listed = settings_->forgetPlatform(id);
  const bool cached = cache_->get(id) != nullptr;
  cache_->forget(id);
  graphics_->forget(id);
  behind_ = behind_ || fenced || listed || cached;
}

bool SmartRangeTool::catchUp()
{
  if (!behind_)
    return false;
  behind_ = false;
  const std::uint64_t updates = updates_;
  settings_->tellForgotten();
  if (updates_ == updates)
    update();
  return true;
}

void SmartRangeTool::forgetEveryPlatform()
{
  fencedTracks_.clear();
  settings_->forgetEveryPlatform();
  behind_ = false;
  update();
}

void SmartRangeTool::synchronizeCategoryManager() { categoryFilterManager_->syncListsToScenario(false); }

void SmartRangeTool::pollCategoryManager() { categoryFilterManager_->syncListsToScenarioWhenChanged(false); }

void SmartRangeTool::calculateFence()
{
  const SRTCache::CacheEntry* reference = cache_->get(settings_->reference());
  std::set<std::uint64_t> fenced;
  if (reference != nullptr)
  {
    for (const std::uint64_t id :
         engine_->geofence(reference->point.position.x, reference->point.position.y, settings_->range))
    {
      if (settings_->autoPopulateFilter->doesPlatformMatch(id))
        fenced.insert(id);
    }
  }
  fencedTracks_.swap(fenced);
  update();
}

void SmartRangeTool::update()
{
  ++updates_;
  std::set<std::uint64_t> watched = fencedTracks_;
  const std::uint64_t reference = settings_->reference();
  if (reference != 0)
    watched.insert(reference);
  watched.insert(settings_->presetList.begin(), settings_->presetList.end());
  if (SRTCache::inKorvid() && PIData::isScenarioInitialized())
  {
    for (auto it = watched.begin(); it != watched.end();)
    {
      if (!PIKorvid::getPrefDrawFlag(*it))
        it = watched.erase(it);
      else
        ++it;
    }
  }
  cache_->update(reference, watched, settings_->useMslAlt);
  graphics_->update(watched);
}
