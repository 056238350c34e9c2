#ifndef KORV_PLUGINS_PROXIMAP_SMARTRANGETOOL_H
#define KORV_PLUGINS_PROXIMAP_SMARTRANGETOOL_H

// The heart of the smart range associations. It owns the settings, the
// calculation cache and engine, the association graphics and the category filter
// manager, and keeps the fenced tracks: the platforms within the set ground range
// of the reference platform that pass the auto-populate filter.
//
// calculateFence (once per scenario second, and at once when the reference or the
// preset list changes) scans the scenario; update (before every redraw) joins the
// fenced tracks with the reference and the presets, drops platforms the host does
// not draw, refreshes the cache and hands the set to the graphics.
//
// Default settings file: $KORVID_HOME + "/SmartRangeTool.prefs", read when the tool
// is built and written (whole or not at all) when it is deleted. Without KORVID_HOME
// (or with it empty) no default file is read or written. A default file that is there
// but cannot be loaded, or that loaded without some of its lines or values, is told
// once and left as it is: the end of the run does not write over it (unless the
// person saved to it meanwhile). Keys it holds that this version does not know are
// written back as they were.
//
// Host main thread only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/FileReadRecord.h"
#include "plugins/proximap/SRTCache.h"

namespace FX
{
class FXIcon;
}

namespace PUCategoryFilter
{
class Manager;
}

class SRTCalcEngine;
class SRTGraphics;
class SRTSettings;

class SmartRangeTool
{
public:
  SmartRangeTool();
  SmartRangeTool(const SmartRangeTool&) = delete;
  SmartRangeTool& operator=(const SmartRangeTool&) = delete;
  ~SmartRangeTool();

  // Recomputes the watched set, refreshes the cache and the graphics.
  void update();
  // Recomputes the fenced tracks, then update().
  void calculateFence();
  const std::set<std::uint64_t>& fencedTracks() const { return fencedTracks_; }
  // The cache entry of a platform; null when there is none.
  const SRTCache::CacheEntry* getPlatform(std::uint64_t id) const { return cache_->get(id); }
  double toMagnetic(double trueAngle) const { return cache_->toMagnetic(trueAngle); }
  // A platform the host removed (or every platform, when the scenario goes): out of
  // the fence, the lists, the reference and the cache, its line gone; nothing asks the
  // host about it again. The removal of an entity the tool does not hold (a beam)
  // asks the host nothing. What follows from a removal (the lists' listeners told,
  // the fence made again when a preset went, the watched set made again) waits for
  // catchUp, so that a burst of 50,000 removals does it once; every platform going
  // does it at once.
  void forgetPlatform(std::uint64_t id);
  void forgetEveryPlatform();
  // Does what the removals since the last call left to do, once; answers whether
  // there was something (update() then ran).
  bool catchUp();
  // Fills the category manager from the scenario without clearing it first.
  void synchronizeCategoryManager();
  // The same when the scenario's categories may have changed since (the periodic poll).
  void pollCategoryManager();

  SRTSettings* settings() const { return settings_; }
  SRTCache* cache() const { return cache_; }
  SRTGraphics* graphics() const { return graphics_; }
  PUCategoryFilter::Manager* categoryFilterManager() const { return categoryFilterManager_; }
  // 16x16 and 32x32 icons of the dialogs; the tool owns what it is given.
  FX::FXIcon* smallIcon() const { return smallIcon_; }
  FX::FXIcon* largeIcon() const { return largeIcon_; }
  void setIcons(FX::FXIcon* small, FX::FXIcon* large);

  // The default settings file; empty without KORVID_HOME.
  static std::string defaultSettingsFile();
  // Tells a person that a settings file was not loaded and why (`problem`, as
  // SRTSettings::loadFromFile gives it): on standard error and as a host warning.
  static void reportUnreadSettings(const std::string& file, const std::string& problem);
  // Tells that the default settings file loaded without some of its lines or values
  // and is therefore not written at the end: on standard error and as a host warning.
  static void reportPartlyReadSettings(const std::string& file);
  // Tells that a save failed (`error` as SRTSettings::saveToFile gives it): on standard
  // error and as a host error.
  static void reportUnsavedSettings(const std::string& error);
  // Saves the settings to a file the person chose: 0 on success, else 1 with the
  // reason in `error`. Saving to the default file lets the end of the run write it again.
  int saveSettings(const std::string& file, std::string& error);
  // The default settings file is there but could not be loaded: the run leaves it as it is.
  bool keepsDefaultFile() const { return keepDefaultFile_; }

private:
  std::string getPrefsFilename_() const { return defaultSettingsFile(); }

  SRTSettings* settings_ = nullptr;
  FX::FXIcon* smallIcon_ = nullptr;
  FX::FXIcon* largeIcon_ = nullptr;
  SRTCache* cache_ = nullptr;
  SRTCalcEngine* engine_ = nullptr;
  SRTGraphics* graphics_ = nullptr;
  PUCategoryFilter::Manager* categoryFilterManager_ = nullptr;
  std::set<std::uint64_t> fencedTracks_;
  bool behind_ = false;           // removals since catchUp left something to do
  std::uint64_t updates_ = 0;     // update() calls
  bool keepDefaultFile_ = false;
  // What was read of the default settings file at the start (or written there since).
  korvCore::FileReadRecord defaultRead_;
};

#endif
