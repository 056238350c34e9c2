#ifndef KORV_STANDIN_HOST_DATA_ENTITYREPORTJSON_H
#define KORV_STANDIN_HOST_DATA_ENTITYREPORTJSON_H

// The parts of the scenario dump that tell an entity's attributes, display
// settings, category data and the extra series of its kind, and the data
// callbacks registered with the scenario. Used by the scenario report.

#include <nlohmann/json_fwd.hpp>

namespace korvStandin
{
class Entity;
class Scenario;

// Adds "attributes", "categoryData" and, per kind, "laserWidths",
// "laserMaxRanges", "laserOffsets", "drawStyles", "projectorOnOff",
// "rasterFileName" and "rasterId" to an entity's object.
void addEntityDetailsJson(nlohmann::json& entity, const Entity& e);
// The registered callbacks: kind and entity, in registration order.
nlohmann::json dataCallbacksJson(const Scenario& scenario);
}

#endif
