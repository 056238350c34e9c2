/*
 * Keeps the shared effects in a list and finds one by comparing descriptions in registration
 * order, passing over null entries.
 */
#include "plugins/zonwarden/EffectRegistry.h"

#include "plugins/zonwarden/Effect.h"

namespace GeoAlerts
{
void EffectRegistry::registerAlertEffect(std::shared_ptr<Effect> effect) { effects_.push_back(std::move(effect)); }

std::shared_ptr<Effect> EffectRegistry::effect(const std::string& name) const
{
  for (const auto& e : effects_)
  {
    if (e != nullptr && e->description() == name)
      return e;
  }
  return nullptr;
}
}
