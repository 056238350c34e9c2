#ifndef KORV_PLUGINS_PROXIMAP_SRTGRAPHICS_H
#define KORV_PLUGINS_PROXIMAP_SRTGRAPHICS_H

// The associations in the host's scene: for every watched platform whose cache
// entry has its draw-association flag set, an animated two-colour line from the
// reference platform to the platform and, half-way along it, a label with the
// bearing, the range and optionally the altitude, e.g. "45<deg> T 13 nm 1234.6 ft
// MSL" (the degree sign is the single byte 0xB0, the host's label encoding).
//
// Lines are made anew at every update; labels are kept and updated in place. An
// association not drawn in an update (the platform left the set, lost its entry
// or its flag, the reference has no entry, or the host refused its line) is
// deleted with its host objects at the end of that update. Works only inside the
// display host.
//
// Host main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/display/PIKorv3dLandmark.h"
#include "plugins/proximap/SRTCache.h"

class SRTSettings;

class SRTGraphics
{
public:
  // The id of no host line or landmark.
  static constexpr int NO_ID = 2147483647;

  class Association
  {
  public:
    Association(std::uint64_t platformId, std::uint64_t referenceId);
    Association(const Association&) = delete;
    Association& operator=(const Association&) = delete;
    // Removes the line and the landmark it still has.
    ~Association();

    int lineId = NO_ID;
    int landmarkId = NO_ID;
    std::uint64_t platformId;
    std::uint64_t referenceId;
    PIKorvid::PIKorv3dLandmark label;
    // What the label's text and position were made from; equal inputs keep them.
    std::vector<double> labelInputs;
    std::string labelFont;
  };

  // Both must outlive the graphics.
  SRTGraphics(const SRTSettings& settings, const SRTCache& cache);
  SRTGraphics(const SRTGraphics&) = delete;
  SRTGraphics& operator=(const SRTGraphics&) = delete;
  ~SRTGraphics();

  // Brings the host objects in line with `ids` (the set the cache was updated with).
  void update(const std::set<std::uint64_t>& ids);
  // A platform that went: its association goes at once, with its host objects.
  void forget(std::uint64_t platformId) { associations_.erase(platformId); }

  // The label text of a platform's entry relative to the reference (tests, dialog).
  std::string labelText(const SRTCache::CacheEntry& entry) const;
  const std::map<std::uint64_t, std::unique_ptr<Association>>& associations() const { return associations_; }
  // The unit label the association labels use for a UTILS::UnitType_t code.
  static std::string unitAbbreviation(int unitCode);

private:
  void drawAssociation_(const SRTCache::CacheEntry* platform, const SRTCache::CacheEntry* reference);

  bool inHost_;
  std::map<std::uint64_t, std::unique_ptr<Association>> associations_;
  const SRTSettings& settings_;
  const SRTCache& cache_;
};

#endif
