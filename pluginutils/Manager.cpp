#include "pluginutils/Manager.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataScenario.h"
#include "pluginutils/CategoryData.h"

namespace PUCategoryFilter
{
Manager::Listener::~Listener() = default;

Manager::Manager() : categoryManager_(new CategoryManager) {}

Manager::~Manager() { delete categoryManager_; }

void Manager::addListener(Listener* listener) { listeners_.push_back(listener); }

void Manager::removeListener(Listener* listener)
{
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Manager::syncListsToScenario(bool clearFirst)
{
  if (PIData::isScenarioInitialized())
  {
    // The sets are the host's gift: ours to delete whatever the answer was.
    std::map<std::string, std::set<std::string>*> categories;
    const int answered = PIData::retrieveScenarioCategories(&categories);
    if (answered != 0)
    {
      if (clearFirst)
        categoryManager_->clear();
      for (const auto& category : categories)
      {
        if (category.second == nullptr)
          continue;
        for (const std::string& value : *category.second)
          categoryManager_->addAndGetCategoryNameAndValue(category.first, value, nullptr, nullptr);
      }
    }
    for (auto& category : categories)
      delete category.second;
  }
  fireSyncedToScenario_();
}

void Manager::fireSyncedToScenario_()
{
  // A listener may remove itself (or another) while it is told.
  const std::vector<Listener*> listeners = listeners_;
  for (Listener* listener : listeners)
    listener->syncedToScenario();
}
}
