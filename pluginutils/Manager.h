#ifndef KORV_PLUGINUTILS_MANAGER_H
#define KORV_PLUGINUTILS_MANAGER_H

// The filter manager of a plug-in: it owns the one category manager that every
// category filter of the plug-in shares, fills it from the scenario's category
// data on request and then tells its listeners (the filter frames, which bring
// their filters in line). Host main thread only.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

class CategoryManager;

namespace PUCategoryFilter
{
class Manager
{
public:
  // Told after every synchronisation with the scenario, successful or not.
  class Listener
  {
  public:
    virtual ~Listener();
    virtual void syncedToScenario() = 0;
  };

  // A new category manager (holding the seeded platform types); no listeners.
  Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;
  virtual ~Manager();

  // Never null; lives as long as this manager.
  CategoryManager* categoryManager() const { return categoryManager_; }

  // Listeners are not owned and must be removed before they go. The same listener
  // may be added twice and is then told twice; removal drops every occurrence.
  void addListener(Listener* listener);
  void removeListener(Listener* listener);

  // Adds every category name and value of the scenario to the category manager
  // (existing pairs keep their ints); with `clearFirst` the manager is emptied
  // first, which renumbers every category and value. Nothing is cleared or added
  // when no scenario is loaded or the host gives no categories; the listeners are
  // told in every case.
  //
  // Without `clearFirst`, the values of platforms that went are let go once
  // they are many: when the manager holds at least STALE_VALUES_BOUND values
  // the scenario does not list, and at least as many as it lists (both counted
  // beyond those the last such pass kept), every value is removed that the
  // scenario does not list, that is not one the manager was seeded with and that
  // no filter on the manager checks otherwise than its category's "Unlisted
  // Value" (so no match changes; a value that comes back is a new value). The
  // filters' checks follow the renumbering; categories stay. A host that gives
  // no categories lists none of the values when it holds no entity at all. A
  // small scenario never gets there, and a burst's values go in one pass once
  // it is over; the heap then gives back the pages they kept.
  void syncListsToScenario(bool clearFirst);

  static constexpr std::size_t STALE_VALUES_BOUND = 4096;

  // The same, for callers that poll: nothing is asked and no listener is told
  // when nothing that could change the answer happened since the last
  // synchronisation — no category data added or removed in the scenario (heard
  // through the host's category change callback for every entity), no
  // scenario event that adds, removes or clears entities (see scenarioEvent),
  // and the category manager holds as many categories and values as the last
  // synchronisation left in it. Where the host takes no category change
  // callback, every call synchronises.
  void syncListsToScenarioWhenChanged(bool clearFirst);

  // The host's application events as the owner forwards them: a scenario
  // loaded (2) or cleared (3) and an entity removed (4) change the scenario's
  // categories without a category change callback.
  void scenarioEvent(int event);

protected:
  void fireSyncedToScenario_();

private:
  static void categoryDataChanged_(unsigned long id, void* self);
  // Categories plus values the category manager holds.
  std::size_t heldCount_() const;
  // Values the category manager holds.
  std::size_t valueCount_() const;
  // The host lists no entity of any kind.
  static bool scenarioHoldsNoEntity_();
  // Removes the values the scenario does not list (see syncListsToScenario); the
  // number of those it kept.
  std::size_t dropStaleValues_(const std::map<std::string, std::set<std::string>*>& listed);

  CategoryManager* categoryManager_;
  std::vector<Listener*> listeners_;
  // The host's registration of categoryDataChanged_ (null while not registered).
  void* changeRegistration_ = nullptr;
  // Something may have changed since the last synchronisation.
  bool changed_ = true;
  std::size_t heldAfterSync_ = 0;
  // Values the scenario did not list that the last removal pass kept.
  std::size_t staleKept_ = 0;
};
}

#endif
