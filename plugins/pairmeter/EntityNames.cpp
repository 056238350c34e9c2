/*
 * Turns an object id into the name held in its PIData header, looking up the object's kind first
 * when the caller has not supplied it.
 */
#include "plugins/pairmeter/EntityNames.h"

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"

namespace pairmeter
{
namespace
{
// Header needs a getHeader overload and a name member that converts to std::string.
template <class Header>
std::string nameOf(unsigned long id)
{
  Header header;
  PIData::getHeader(id, &header);
  return header.name;
}
}

std::string headerName(unsigned long id, PIData::PIScenarioObjectType_t kind)
{
  switch (kind)
  {
  case PIData::PI_OBJECT_PLATFORM: return nameOf<PIData::PIPlatformHeader>(id);
  case PIData::PI_OBJECT_BEAM: return nameOf<PIData::PIBeamHeader>(id);
  case PIData::PI_OBJECT_GATE: return nameOf<PIData::PIGateHeader>(id);
  case PIData::PI_OBJECT_LASER: return nameOf<PIData::PILaserHeader>(id);
  case PIData::PI_OBJECT_LOB: return nameOf<PIData::PILobHeader>(id);
  // Any kind not listed above yields an empty name, and no header is read.
  default: return std::string();
  }
}

std::string entityName(unsigned long id) { return headerName(id, PIData::getObjectType(id)); }
}
