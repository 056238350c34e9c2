// The data family's services of category data, generic data reads and the two
// data callbacks (category change and platform-data pre-authorisation).

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/data/PIDataServices.h"
#include "standin/host/data/CategoryQuery.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/DataFamilyDetail.h"

namespace korvStandin
{
using namespace PIData;
using namespace dataFamily;

namespace
{
PIGenericDataPoint pointOf(const GenericDataItem& item)
{
  PIGenericDataPoint p;
  p.time = item.time;
  p.expireTime = item.expireTime;
  p.tag = item.tag;
  p.data = item.data;
  return p;
}

}

// 256 with objectType 16: `status` -1 and `time` -1.0 read every item, `status` 0
// the items in force at `time`; appended to the vector at `secondPointer`.
bool DataFamily::readGenericData_(PI_DATA_STRUCT& r)
{
  Scenario& s = *scenario_;
  auto* points = static_cast<std::vector<PIGenericDataPoint>*>(r.secondPointer);
  // The time matters only for status 0, so only then must it be finite. The function answers true
  // for a refused request and false for a served one, even if no item was found.
  if (points == nullptr || (r.status != -1 && r.status != 0) || (r.status == 0 && !std::isfinite(r.time)))
  {
    refuse_("getDataPoints", "a generic-data read needs a vector and status -1, or status 0 and a finite time");
    return true;
  }
  // Id 0 passes without a lookup, and the items are then read under id 0 itself.
  if (r.id != 0 && s.entity(r.id) == nullptr)
  {
    refuse_("getDataPoints", unknownEntity(r.id));
    return true;
  }
  if (r.status == -1)
  {
    for (const GenericDataItem& item : s.genericData(r.id))
      points->push_back(pointOf(item));
  }
  else
  {
    for (const GenericDataItem& item : s.genericDataAt(r.id, r.time))
      points->push_back(pointOf(item));
  }
  return false;
}

void DataFamily::serveCategories_(Host& host)
{
  Scenario& s = *scenario_;

  // 247: ints {op, answer[, kinds]}, pointers {&id, ...} or {...}.
  serveCatchAll(host, PI_SERVICE_CATEGORY_DATA, [this, &s](CatchAllArgs& a) {
    switch (a.subOperation())
    {
    case PI_CATEGORY_ADD:
    case PI_CATEGORY_REMOVE:
    {
      const bool adding = a.subOperation() == PI_CATEGORY_ADD;
      const char* what = adding ? "addCategoryData" : "removeCategoryData";
      const auto* point = static_cast<const PICategoryDataPoint*>(a.pointerAt(1));
      // Int 1 is the answer. It is set to 1 before the checks so that each refusal below leaves
      // failure standing, and goes to 0 only once the change is made.
      a.setInt(1, 1);
      if (point == nullptr)
        return refuse_(what, "no category data point");
      if (s.entity(idAt(a, 0)) == nullptr)
        return refuse_(what, unknownEntity(idAt(a, 0)));
      if (adding)
      {
        // Only a new point has its name and time checked. A removal needs no such test, because a
        // point that matches nothing gives a count of 0 and is refused for that.
        if (point->category.empty() || !std::isfinite(point->time))
          return refuse_(what, "a point needs a category name and a finite time");
        s.addCategoryData(idAt(a, 0), *point);
      }
      else if (s.removeCategoryData(idAt(a, 0), *point) == 0)
        return refuse_(what, "entity " + std::to_string(idAt(a, 0)) + " has no point \"" + point->category +
                                 "\" = \"" + point->value + "\" at that time");
      a.setInt(1, 0);
      break;
    }
    case PI_CATEGORY_ALL_OF_ENTITY:
    {
      // The answer is how many points were delivered.
      auto* points = static_cast<std::vector<PICategoryDataPoint>*>(a.pointerAt(1));
      const Entity* e = s.entity(idAt(a, 0));
      // Here the answer is a count, so 0 stands both for a refusal and for an entity without
      // points.
      a.setInt(1, 0);
      if (e == nullptr || points == nullptr)
        return refuse_("retrieveAllCategoryData", e == nullptr ? unknownEntity(idAt(a, 0)) : "no vector to fill");
      const auto& all = e->categoryData().points();
      // Appends behind what the vector already holds: with 2 entries before and 3 points on the
      // entity it ends with 5, and the answer is 3.
      points->insert(points->end(), all.begin(), all.end());
      a.setInt(1, static_cast<int>(all.size()));
      break;
    }
    case PI_CATEGORY_SCENARIO_CATEGORIES:
    {
      // The sets are the caller's from here on. A set the caller already holds
      // under a name is filled, not replaced, so nothing it owns is lost.
      auto* categories = static_cast<std::map<std::string, std::set<std::string>*>*>(a.pointerAt(0));
      a.setInt(1, 0);
      if (categories == nullptr)
        return refuse_("retrieveScenarioCategories", "no map to fill");
      const auto& names = s.categoryNamesAndValues();
      for (const auto& [name, values] : names)
      {
        // operator[] adds a null entry for a name the map does not have yet. `set` is a reference
        // to that entry, so assigning the new set below stores it in the caller's map.
        std::set<std::string>*& set = (*categories)[name];
        if (set == nullptr)
          set = new std::set<std::string>(values);
        else
          set->insert(values.begin(), values.end());
      }
      // In this operation 1 means that names were delivered, whereas for adding and removing 1
      // means failure.
      a.setInt(1, names.empty() ? 0 : 1);
      break;
    }
    case PI_CATEGORY_CURRENT_OF_ENTITY:
    {
      auto* values = static_cast<std::map<std::string, std::string>*>(a.pointerAt(1));
      const Entity* e = s.entity(idAt(a, 0));
      a.setInt(1, 1);
      if (e == nullptr || values == nullptr)
        return refuse_("retrieveCurrentCategoryData", e == nullptr ? unknownEntity(idAt(a, 0)) : "no map to fill");
      // Names already in the map are overwritten and others stay, so a map reused from another
      // entity keeps the categories this one lacks.
      for (const auto& [name, value] : e->categoryValuesAt(s.now()))
        (*values)[name] = value;
      a.setInt(1, 0);
      break;
    }
    case PI_CATEGORY_REGISTER_CHANGE_CALLBACK:
    {
      // pointers {answer, &id, function, user data}; entity 0 hears every entity.
      const EntityId id = idAt(a, 1);
      // Slot 0 is reserved for the answer, so the id comes second. A missing id is refused by
      // itself so that it cannot pass for entity 0, which would hear every entity.
      if (!a.hasPointers(4) || a.pointerAt(1) == nullptr || a.pointerAt(2) == nullptr)
        return refuse_("regCBCategoryDataChange", "needs an entity and a function");
      if (id != 0 && s.entity(id) == nullptr)
        return refuse_("regCBCategoryDataChange", unknownEntity(id));
      // The handle goes out in pointer 0, the same slot in which the removal below expects it
      // back.
      a.setPointer(0, s.callbacks().add(DataCallbacks::Kind::CategoryChange, id, a.pointerAt(2), a.pointerAt(3)));
      break;
    }
    case PI_CATEGORY_REMOVE_CHANGE_CALLBACK:
      a.setInt(1, 1);
      // The kind must match as well, so a handle from a pre-authorisation registration is refused
      // here and stays registered.
      if (!s.callbacks().remove(DataCallbacks::Kind::CategoryChange, a.pointerAt(0)))
        return refuse_("removeCBCategoryDataChange", "not a registration");
      a.setInt(1, 0);
      break;
    case PI_CATEGORY_ENTITIES_BY_TEXT:
    {
      auto* ids = static_cast<std::vector<unsigned long>*>(a.pointerAt(0));
      std::vector<CategoryClause> clauses;
      std::string error;
      a.setInt(1, 1);
      if (ids == nullptr || !a.hasStrings(1))
        return refuse_("getEntitiesByCategoryString", "needs a category text and a vector");
      // The text is parsed completely before the search, so a bad clause is refused with the
      // parser's message and the caller's vector stays as it was.
      if (!parseCategoryText(a.stringAt(0), clauses, error))
        return refuse_("getEntitiesByCategoryString", error);
      append(*ids, s.findByCategoryClauses(clauses));
      a.setInt(1, 0);
      break;
    }
    case PI_CATEGORY_ENTITIES_BY_VALUE:
    {
      auto* ids = static_cast<std::vector<unsigned long>*>(a.pointerAt(0));
      KindFilter kinds;
      a.setInt(1, 1);
      if (ids == nullptr || !a.hasStrings(2) || !a.hasInts(3))
        return refuse_("getEntitiesByCategoryAndValue", "needs kinds, a category, a value and a vector");
      // Int 2 holds the kinds because ints 0 and 1 are the operation and the answer. The filter is
      // used only when the conversion succeeds.
      if (!kindFilterOf(a.intAt(2), kinds))
        return refuse_("getEntitiesByCategoryAndValue", "object type " + std::to_string(a.intAt(2)) +
                                                            " is not an entity kind");
      append(*ids, s.findByCategoryValue(kinds, a.stringAt(0), a.stringAt(1)));
      a.setInt(1, 0);
      break;
    }
    default: refuse_("category data service", "unknown operation " + std::to_string(a.subOperation()));
    }
  });

  // 257: ints {0, answer}, pointers {&id, vector}: the items in force now.
  serveCatchAll(host, PI_SERVICE_CURRENT_GENERIC_DATA, [this, &s](CatchAllArgs& a) {
    auto* points = static_cast<std::vector<PIGenericDataPoint>*>(a.pointerAt(1));
    const EntityId id = idAt(a, 0);
    a.setInt(1, 1);
    // A null id pointer is refused, while an id of 0 is allowed and reads the items kept under 0.
    if (a.subOperation() != PI_GET_CURRENT_GENERIC_DATA || a.pointerAt(0) == nullptr || points == nullptr)
      return refuse_("getCurrentGenericData", "needs an entity and a vector");
    if (id != 0 && s.entity(id) == nullptr)
      return refuse_("getCurrentGenericData", unknownEntity(id));
    // Gives the same items as a read through readGenericData_ with status 0 and the scenario's
    // current time.
    for (const GenericDataItem& item : s.genericDataAt(id, s.now()))
      points->push_back(pointOf(item));
    a.setInt(1, 0);
  });

  // 265: sub-operations 0 and 1; the others are display services.
  serveCatchAllOperations(host, PI_SERVICE_PRE_AUTHORIZE, {PI_PRE_AUTHORIZE_REGISTER, PI_PRE_AUTHORIZE_REMOVE},
                          [this, &s](CatchAllArgs& a) {
    // No default is needed, since the handler is registered for these two operations only.
    switch (a.subOperation())
    {
    case PI_PRE_AUTHORIZE_REGISTER:
    {
      // pointers {answer, &id, function, user data}.
      const EntityId id = idAt(a, 1);
      const Entity* e = s.entity(id);
      if (!a.hasPointers(4) || a.pointerAt(2) == nullptr)
        return refuse_("regCBPreAuthorizePlatformData", "needs a platform and a function");
      // Entity 0 is no catch-all here: each registration must name an existing platform. A refusal
      // leaves pointer 0 as the caller passed it, since only a successful registration writes the
      // handle.
      if (e == nullptr || e->kind() != EntityKind::Platform)
        return refuse_("regCBPreAuthorizePlatformData", "entity " + std::to_string(id) + " is not a platform");
      a.setPointer(0, s.callbacks().add(DataCallbacks::Kind::PreAuthorize, id, a.pointerAt(2), a.pointerAt(3)));
      break;
    }
    case PI_PRE_AUTHORIZE_REMOVE:
      a.setInt(1, 1);
      // Answers as the category removal does: 1 stands unless a registration of this very kind was
      // found and removed.
      if (!s.callbacks().remove(DataCallbacks::Kind::PreAuthorize, a.pointerAt(0)))
        return refuse_("removeCBPreAuthorize", "not a registration");
      a.setInt(1, 0);
      break;
    }
  });
}
}
