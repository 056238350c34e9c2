#ifndef KORV_PLUGINS_PAIRMETER_ENTITYNAMES_H
#define KORV_PLUGINS_PAIRMETER_ENTITYNAMES_H

// Names of the entities the range data tool pairs, from their host headers.

#include <string>

#include "framework/data/PIDataRecords.h"

namespace pairmeter
{
// The name in the entity's header of the given kind (platform, beam, gate, laser,
// line of bearing); the header's preset name ("Unknown", "UNKNOWN" or empty) when the
// host fills none. Empty for any other kind.
std::string headerName(unsigned long id, PIData::PIScenarioObjectType_t kind);
// The same for the kind the host reports for the id.
std::string entityName(unsigned long id);
}

#endif
