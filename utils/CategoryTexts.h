#ifndef KORV_UTILS_CATEGORYTEXTS_H
#define KORV_UTILS_CATEGORYTEXTS_H

// Category names and values that several plug-ins attach to the entities they feed,
// so that rules and filters written for one source work for all.

#include <string>

namespace UTILS
{
// Where an entity's data come from.
extern const std::string DATA_FORMAT_CATEGORY_NAME;        // "Data Format"
extern const std::string DATA_FORMAT_DIS_CATEGORY_VALUE;   // "DIS"
// Whether an entity is being updated or has expired.
extern const std::string EVENT_TYPE_CATEGORY_NAME;         // "Event Type"
extern const std::string EVENT_TYPE_UPDATE_VALUE;          // "U"
extern const std::string EVENT_TYPE_EXPIRE_VALUE;          // "X"
// The side an entity is on.
extern const std::string AFFINITY_CATEGORY_NAME;           // "Affinity"
extern const std::string AFFINITY_OTHER_VALUE;             // "Other"
extern const std::string AFFINITY_FRIENDLY_VALUE;          // "Friendly"
extern const std::string AFFINITY_OPPOSING_VALUE;          // "Opposing"
extern const std::string AFFINITY_NEUTRAL_VALUE;           // "Neutral"
extern const std::string AFFINITY_HOSTILE_VALUE;           // "Hostile"
}

#endif
