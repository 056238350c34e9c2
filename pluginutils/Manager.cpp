/*
 * Copies the scenario's category names and values into one shared category manager and then tells
 * the listeners. Callers that poll go through a check first: changed_, set by the host's callback
 * or a forwarded scenario event, and a count of the held entries decide whether the copying is
 * needed. Both ways in end in syncListsToScenario.
 */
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

Manager::~Manager()
{
  // The registration holds this object's address as its callback argument, so it has to go before
  // the object does.
  if (changeRegistration_ != nullptr)
    PIData::removeCBCategoryDataChange(changeRegistration_);
  delete categoryManager_;
}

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
      // Clearing waits for a non-zero answer, so a failed retrieval leaves the earlier categories
      // in place.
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

void Manager::syncListsToScenarioWhenChanged(bool clearFirst)
{
  if (changeRegistration_ == nullptr)
  {
    // Entity 0: every entity's changes. Asked again at every call until the host
    // takes it; until then every call synchronises.
    changeRegistration_ = PIData::regCBCategoryDataChange(0, &Manager::categoryDataChanged_, this);
    // Changes made before the registration were not heard, so a synchronisation is due whatever
    // the flag said.
    changed_ = true;
  }
  // The count notices entries put into or taken out of the category manager by other code, which
  // sets no flag here.
  if (!changed_ && changeRegistration_ != nullptr && heldCount_() == heldAfterSync_)
    return;
  // Reset before the work, not after it: a change reported while the listeners are being told
  // stays set and makes the next call synchronise again.
  changed_ = false;
  syncListsToScenario(clearFirst);
  // Counted after the listeners ran, so entries they add do not cause another synchronisation by
  // themselves.
  heldAfterSync_ = heldCount_();
}

void Manager::scenarioEvent(int event)
{
  constexpr int SCENARIO_LOADED = 2;
  constexpr int SCENARIO_CLEARED = 3;
  constexpr int ENTITY_REMOVED = 4;
  if (event == SCENARIO_LOADED || event == SCENARIO_CLEARED || event == ENTITY_REMOVED)
    changed_ = true;
}

void Manager::categoryDataChanged_(unsigned long, void* self) { static_cast<Manager*>(self)->changed_ = true; }

std::size_t Manager::heldCount_() const
{
  // Two categories with 3 and 4 values count as 2 + 3 + 4 = 9.
  std::size_t count = categoryManager_->size();
  for (const auto& category : categoryManager_->categoryLists())
    if (category.second != nullptr)
      count += category.second->size();
  return count;
}

void Manager::fireSyncedToScenario_()
{
  // A listener may remove itself (or another) while it is told.
  const std::vector<Listener*> listeners = listeners_;
  for (Listener* listener : listeners)
    listener->syncedToScenario();
}
}
