/*
 * Defines the shared category texts as strings built during static initialization, so a static
 * initializer in another source file cannot count on them being ready when it runs.
 */
#include "utils/CategoryTexts.h"

namespace UTILS
{
const std::string DATA_FORMAT_CATEGORY_NAME = "Data Format";
const std::string DATA_FORMAT_DIS_CATEGORY_VALUE = "DIS";
const std::string EVENT_TYPE_CATEGORY_NAME = "Event Type";
const std::string EVENT_TYPE_UPDATE_VALUE = "U";
const std::string EVENT_TYPE_EXPIRE_VALUE = "X";
const std::string AFFINITY_CATEGORY_NAME = "Affinity";
const std::string AFFINITY_OTHER_VALUE = "Other";
const std::string AFFINITY_FRIENDLY_VALUE = "Friendly";
const std::string AFFINITY_OPPOSING_VALUE = "Opposing";
const std::string AFFINITY_NEUTRAL_VALUE = "Neutral";
const std::string AFFINITY_HOSTILE_VALUE = "Hostile";
}
