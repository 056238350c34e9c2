#include "pluginutils/Manager.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/FreedHeap.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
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
  bool dropped = false;
  if (PIData::isScenarioInitialized())
  {
    // The sets are the host's gift: ours to delete whatever the answer was.
    std::map<std::string, std::set<std::string>*> categories;
    const int answered = PIData::retrieveScenarioCategories(&categories);
    // The scenario's values the manager holds.
    std::size_t listed = 0;
    if (answered != 0)
    {
      if (clearFirst)
      {
        categoryManager_->clear();
        staleKept_ = 0;
      }
      for (const auto& category : categories)
      {
        if (category.second == nullptr)
          continue;
        for (const std::string& value : *category.second)
        {
          int valueInt = CATEGORY_NONE_INT;
          if (categoryManager_->addAndGetCategoryNameAndValue(category.first, value, nullptr, &valueInt) &&
              valueInt >= 0)
            ++listed;
        }
      }
    }
    // A scenario whose platforms all went has no categories to give: it lists
    // none of the values held. A value that goes while a platform holds it would
    // let that platform pass its category until the next fill, so an answer
    // without categories counts only when the scenario holds no entity at all.
    if (!clearFirst && (answered != 0 || categories.empty()))
    {
      const std::size_t held = valueCount_();
      const std::size_t stale = held > listed ? held - listed : 0;
      const std::size_t fresh = stale > staleKept_ ? stale - staleKept_ : 0;
      if (fresh >= STALE_VALUES_BOUND && fresh >= listed && (answered != 0 || scenarioHoldsNoEntity_()))
      {
        staleKept_ = dropStaleValues_(categories);
        dropped = true;
      }
      else if (stale < staleKept_)
        staleKept_ = stale;
    }
    for (auto& category : categories)
      delete category.second;
  }
  fireSyncedToScenario_();
  // The values, their checks and the frames' rows of a burst were many small blocks
  // among the platforms' own: the heap gives the pages they kept back.
  if (dropped)
    korvCore::giveBackFreedHeap();
}

bool Manager::scenarioHoldsNoEntity_()
{
  std::vector<unsigned long> ids;
  PIData::getObjectList(&ids);
  return ids.empty();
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

std::size_t Manager::dropStaleValues_(const std::map<std::string, std::set<std::string>*>& listed)
{
  CategoryManager& manager = *categoryManager_;
  std::size_t kept = 0;
  for (std::size_t category = 0; category < manager.size(); ++category)
  {
    const int categoryInt = static_cast<int>(category);
    const CategoryStrings* strings = manager.getCategoryStrings(categoryInt);
    if (strings == nullptr)
      continue;
    const std::string& name = strings->getCategoryNameString();
    const auto found = listed.find(name);
    const std::set<std::string>* values = found == listed.end() ? nullptr : found->second;
    const std::vector<int> checked = manager.keptCategoryValues(categoryInt);
    auto nextChecked = checked.begin();
    std::vector<int> gone;
    const std::vector<std::string>& texts = strings->values();
    for (std::size_t value = 0; value < texts.size(); ++value)
    {
      const int valueInt = static_cast<int>(value);
      while (nextChecked != checked.end() && *nextChecked < valueInt)
        ++nextChecked;
      if (values != nullptr && values->count(texts[value]) != 0)
        continue;
      const bool checkedOtherwise = nextChecked != checked.end() && *nextChecked == valueInt;
      if (checkedOtherwise || CategoryManager::isSeededValue(name, texts[value]))
        ++kept;
      else
        gone.push_back(valueInt);
    }
    manager.removeCategoryValues(categoryInt, std::move(gone));
  }
  return kept;
}

std::size_t Manager::valueCount_() const
{
  std::size_t count = 0;
  for (const auto& category : categoryManager_->categoryLists())
    if (category.second != nullptr)
      count += category.second->size();
  return count;
}

std::size_t Manager::heldCount_() const { return categoryManager_->size() + valueCount_(); }

void Manager::fireSyncedToScenario_()
{
  // A listener may remove itself (or another) while it is told.
  const std::vector<Listener*> listeners = listeners_;
  for (Listener* listener : listeners)
    listener->syncedToScenario();
}
}
