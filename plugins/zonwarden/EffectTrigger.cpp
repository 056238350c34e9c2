/*
 * Keeps a map from each platform and zone pair to the commands of the effects running for it.
 * Starting an alert calls the effect and stores a command; stopping one takes the command out of
 * the map and destroys it, and its destructor ends the effect. Replacing a zone object moves the
 * commands to a new key.
 */
#include "plugins/zonwarden/EffectTrigger.h"

#include "plugins/zonwarden/Effect.h"

namespace GeoAlerts
{
// Only records the pair and the effect; startAlert calls the effect's start itself.
EffectTrigger::TriggeredEffectCmd::TriggeredEffectCmd(const Platform* p, const UTILS::GeoFilter* z,
                                                      std::shared_ptr<Effect> e)
    : platform(p), zone(z), effect(std::move(e))
{
}

// Dereferences the platform, so a platform must outlive its commands: stop its alerts before
// destroying it.
EffectTrigger::TriggeredEffectCmd::~TriggeredEffectCmd()
{
  if (effect != nullptr && platform != nullptr)
    effect->end(*platform, zone);
}

EffectTrigger::~EffectTrigger()
{
  // Ends every effect; the map is emptied first so that nothing it held is seen
  // while the effects end.
  std::map<Key, Commands> running;
  running.swap(map_);
  running.clear();
}

void EffectTrigger::startAlert(const Platform& platform, const UTILS::GeoFilter& zone, std::shared_ptr<Effect> effect)
{
  if (effect == nullptr)
    return;
  const Key key(&platform, &zone);
  auto entry = map_.find(key);
  // A violation reported again must not start the effect twice, as the single stored command would
  // give only one end.
  if (entry != map_.end() && entry->second.count(effect) != 0)
    return;
  auto command = std::make_shared<TriggeredEffectCmd>(&platform, &zone, effect);
  effect->start(platform, &zone);
  map_[key][effect] = std::move(command);
}

void EffectTrigger::stopAlert(const Platform& platform, const UTILS::GeoFilter& zone)
{
  auto entry = map_.find(Key(&platform, &zone));
  if (entry == map_.end())
    return;
  Commands ending;
  // The entry leaves the map before the effects end, so running() no longer lists the pair while
  // they do.
  ending.swap(entry->second);
  map_.erase(entry);
  ending.clear();  // each command ends its effect
}

void EffectTrigger::stopAlerts(const UTILS::GeoFilter& zone, std::shared_ptr<Effect> effect)
{
  std::shared_ptr<TriggeredEffectCmd> ending;
  for (auto entry = map_.begin(); entry != map_.end();)
  {
    if (entry->first.second != &zone)
    {
      ++entry;
      continue;
    }
    auto command = entry->second.find(effect);
    if (command != entry->second.end())
    {
      // Holding the command here delays the effect's end until the map and the iterator are
      // settled.
      ending = std::move(command->second);
      entry->second.erase(command);
    }
    if (entry->second.empty())
      entry = map_.erase(entry);
    else
      ++entry;
    ending.reset();  // ends the effect for that platform
  }
}

void EffectTrigger::swapZonePointers(const Platform& platform, const UTILS::GeoFilter* oldZone,
                                     const UTILS::GeoFilter* newZone)
{
  if (oldZone == newZone)
    return;
  auto entry = map_.find(Key(&platform, oldZone));
  if (entry == map_.end())
    return;
  Commands moved;
  moved.swap(entry->second);
  map_.erase(entry);
  for (auto& item : moved)
  {
    TriggeredEffectCmd& command = *item.second;
    if (command.zone != oldZone)
      continue;
    // Flashing is kept per zone, so for a second platform on the same zone swapPointer finds no
    // old entry. The command's zone must still change, or its later end would look for the old
    // object.
    if (auto* flash = dynamic_cast<FlashEffect*>(command.effect.get()))
    {
      flash->swapPointer(oldZone, newZone);
      command.zone = newZone;
    }
    else
    {
      command.effect->end(platform, oldZone);
      command.zone = newZone;
      command.effect->start(platform, newZone);
    }
  }
  // Commands the new pair held before are replaced (and end, when nothing else
  // holds them).
  Commands replaced;
  replaced.swap(map_[Key(&platform, newZone)]);
  map_[Key(&platform, newZone)] = std::move(moved);
  replaced.clear();
}
}
