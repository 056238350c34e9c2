#include "plugins/zonwarden/Whitelist.h"

#include <algorithm>

namespace GeoAlerts
{
Whitelist::ChangeObserver::~ChangeObserver() = default;
Whitelist::~Whitelist() = default;

void Whitelist::addChangeObserver(std::shared_ptr<ChangeObserver> observer)
{
  if (observer != nullptr)
    observers_.push_back(std::move(observer));
}

void Whitelist::removeChangeObserver(std::shared_ptr<ChangeObserver> observer)
{
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Walks a copy: an observer that registers or leaves while it is told disturbs
// nobody's notification.
void Whitelist::fireSettingsChanged_(Whitelist& whitelist)
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->settingsChanged(whitelist);
}
}
