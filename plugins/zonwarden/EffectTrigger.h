#ifndef KORV_PLUGINS_ZONWARDEN_EFFECTTRIGGER_H
#define KORV_PLUGINS_ZONWARDEN_EFFECTTRIGGER_H

// Turns violations into running effects: one command per (platform, zone, effect)
// that it started. Making a command starts the effect for the pair, destroying it
// ends the effect, so every start has exactly one end however often the same
// violation or effect is reported. Destroying the trigger ends every running
// effect. Platforms and zones are known by address and not owned. Host main thread
// only.

#include <map>
#include <memory>
#include <utility>

namespace UTILS
{
class GeoFilter;
}

namespace GeoAlerts
{
class Effect;
class Platform;

class EffectTrigger
{
public:
  // One running effect; its destruction ends the effect for its pair.
  class TriggeredEffectCmd
  {
  public:
    TriggeredEffectCmd(const Platform* platform, const UTILS::GeoFilter* zone, std::shared_ptr<Effect> effect);
    virtual ~TriggeredEffectCmd();
    TriggeredEffectCmd(const TriggeredEffectCmd&) = delete;
    TriggeredEffectCmd& operator=(const TriggeredEffectCmd&) = delete;

    const Platform* platform;
    const UTILS::GeoFilter* zone;
    std::shared_ptr<Effect> effect;
  };

  typedef std::pair<const Platform*, const UTILS::GeoFilter*> Key;
  typedef std::map<std::shared_ptr<Effect>, std::shared_ptr<TriggeredEffectCmd>> Commands;

  EffectTrigger() = default;
  ~EffectTrigger();
  EffectTrigger(const EffectTrigger&) = delete;
  EffectTrigger& operator=(const EffectTrigger&) = delete;

  // Starts the effect for the pair unless it already runs for it.
  void startAlert(const Platform& platform, const UTILS::GeoFilter& zone, std::shared_ptr<Effect> effect);
  // Ends every effect running for the pair.
  void stopAlert(const Platform& platform, const UTILS::GeoFilter& zone);
  // Ends the effect for every platform on the zone.
  void stopAlerts(const UTILS::GeoFilter& zone, std::shared_ptr<Effect> effect);
  // Moves the pair's running effects from the old zone object to the new one. A
  // flashing zone keeps its phase; every other effect ends for the old zone and
  // starts again for the new one.
  void swapZonePointers(const Platform& platform, const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone);

  const std::map<Key, Commands>& running() const { return map_; }

private:
  std::map<Key, Commands> map_;
};
}

#endif
