#ifndef KORV_PLUGINS_ZONWARDEN_EFFECTREGISTRY_H
#define KORV_PLUGINS_ZONWARDEN_EFFECTREGISTRY_H

#include <memory>
#include <string>
#include <vector>

namespace GeoAlerts
{
class Effect;

// The effects the alerts offer, in registration order.
class EffectRegistry
{
public:
  // Appends the effect (no check for repeats).
  void registerAlertEffect(std::shared_ptr<Effect> effect);
  std::vector<std::shared_ptr<Effect>> currentEffects() const { return effects_; }
  // The first effect whose description is exactly `name` (case counts); null when none.
  std::shared_ptr<Effect> effect(const std::string& name) const;

private:
  std::vector<std::shared_ptr<Effect>> effects_;
};
}

#endif
