#ifndef KORV_PLUGINS_RULESMITH_CATEGORYSOURCE_H
#define KORV_PLUGINS_RULESMITH_CATEGORYSOURCE_H

// The scenario's category names and values as the configuration dialog shares
// them with its tabs: one dictionary that the filters are built on, refilled from
// the scenario on request. The dialog owns the one source; tabs, value lists and
// renamers only borrow it.

class CategoryManager;

namespace PlatformConfigPlugin
{
class CategorySource
{
public:
  virtual ~CategorySource() = default;
  // The shared dictionary; it outlives every borrower.
  virtual CategoryManager& categoryManager() const = 0;
  // Refills the dictionary from the scenario, emptied first when asked.
  virtual void syncListsToScenario(bool clearFirst) = 0;
};
}

#endif
