/*
 * Turns a platform's category data into call-sign points by merging two time-ordered sequences,
 * the filter changes and the name points. setFilter has to come before apply, which can then run
 * for one platform after another. apply walks both sequences and decides when a name is due;
 * addNameToScenario_ drops repeats and does the writing, with lastName_ and callSignCleared_
 * carrying its state through one platform.
 */
#include "plugins/rulesmith/PlatformName.h"

#include <algorithm>

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "pluginutils/Manager.h"
#include "plugins/rulesmith/PlatformConfigKeywords.h"

namespace PlatformConfigPlugin
{
PlatformName::PlatformName(const PUCategoryFilter::Manager& manager) : matchFilter_(*manager.categoryManager())
{
  matchFilter_.synchronize();
}

PlatformName::~PlatformName() = default;

void PlatformName::setFilter(const std::string& nameCategory, const std::multimap<std::string, Entry>& selections)
{
  nameCategory_ = nameCategory;
  // Starts from nothing checked, so the selections decide. An entry with checked false still
  // enters its category in filterCategories_.
  matchFilter_.checkAll(false);
  for (const auto& selection : selections)
  {
    matchFilter_.checkValue(selection.first, selection.second.value, selection.second.checked);
    filterCategories_.insert(selection.first);
  }
}

std::string PlatformName::getName_(double time, const Points& names) const
{
  // upper_bound finds the first point later than time, so the one before it is in force: with
  // names at 5 and 10, time 10 gives the second and time 4 gives an empty string. This relies on
  // names being sorted by time.
  const auto after = std::upper_bound(names.begin(), names.end(), time,
                                      [](double t, const PIData::PICategoryDataPoint& p) { return t < p.time; });
  return after == names.begin() ? std::string() : std::prev(after)->value;
}

void PlatformName::addNameToScenario_(unsigned long platformId, double time, const Points& names)
{
  const std::string name = getName_(time, names);
  // lastName_ starts empty for each platform, so a time before the first name point writes
  // nothing.
  if (name == lastName_)
    return;
  // The old call-sign data go only when a first new name is ready, so a platform that never passes
  // the filter keeps what it had.
  if (!callSignCleared_)
  {
    PIData::deleteGenericData(platformId, KORVID_GD_CALLSIGN);
    callSignCleared_ = true;
  }
  lastName_ = name;
  PIData::PIGenericDataPoint point;
  point.time = time;
  point.expireTime = -1.0;
  point.tag = KORVID_GD_CALLSIGN;
  point.data = name;
  PIData::createGenericData(platformId, &point);
}

void PlatformName::apply(unsigned long platformId)
{
  callSignCleared_ = false;
  Points points;
  PIData::retrieveAllCategoryData(platformId, &points);
  if (points.empty())
    return;

  // Filter changes by time (equal times in the host's order), and the name points.
  std::multimap<double, const PIData::PICategoryDataPoint> changes;
  Points names;
  for (const PIData::PICategoryDataPoint& point : points)
  {
    if (filterCategories_.count(point.category) != 0)
      changes.emplace(point.time, point);
    if (point.category == nameCategory_)
      names.push_back(point);
  }
  if (changes.empty() || names.empty())
    return;
  // The name in force is looked up by time: keep the names in time order.
  std::stable_sort(names.begin(), names.end(),
                   [](const PIData::PICategoryDataPoint& a, const PIData::PICategoryDataPoint& b) {
                     return a.time < b.time;
                   });

  lastName_.clear();
  std::map<std::string, std::string> current;
  bool matching = false;
  auto change = changes.begin();
  auto name = names.begin();
  while (change != changes.end() && name != names.end())
  {
    const double group = change->first;
    if (name->time < group)
    {
      if (matching)
        addNameToScenario_(platformId, name->time, names);
      ++name;
    }
    else if (name->time == group)
    {
      ++name;  // the group at this time writes the name in force then
    }
    else
    {
      // The whole group of one time is taken in before the filter is asked. With names A at 5 and
      // B at 12 and a filter that passes from 10, A is written at 10 and B at 12.
      for (; change != changes.end() && change->first == group; ++change)
        current[change->second.category] = change->second.value;
      matching = matchFilter_.doesCategoryMatch(current);
      if (matching)
        addNameToScenario_(platformId, group, names);
    }
  }
  if (change == changes.end())
  {
    // No filter change is left, so the last result holds for all remaining names.
    for (; matching && name != names.end(); ++name)
      addNameToScenario_(platformId, name->time, names);
    return;
  }
  // No later name exists, but a change that makes the filter pass still writes the last name at
  // its own time.
  for (; change != changes.end(); ++change)
  {
    current[change->second.category] = change->second.value;
    matching = matchFilter_.doesCategoryMatch(current);
    if (matching)
      addNameToScenario_(platformId, change->first, names);
  }
}
}
