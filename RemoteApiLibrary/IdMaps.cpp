/*
 * Translates between the host's own values (integer ids and pointers) and the 64-bit ids that
 * clients use, with a separate two-way map for each kind of object. The public id methods are
 * thin: they widen the host value to 64 bits, hand it with their map to a shared private helper,
 * and narrow what comes back. A create method, or the first host-side lookup of a value, adds a
 * pair; the remove and clear methods drop pairs. The two conversions at the end keep no state and
 * turn a calculation type into a bit mask and back.
 */
#include "RemoteApiLibrary/IdMaps.h"

#include "RemoteApiLibrary/schema/Constants.pb.h"

namespace RemoteApiLibrary {
namespace {

// A null handle is stored as 0, which is also what a lookup of an unknown id yields, so the handle
// getters return null for an id they do not know.
std::uint64_t fromHandle(void* handle) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle)); }
void* toHandle(std::uint64_t value) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value)); }
// Sign-extends, so -1 is stored as 0xFFFFFFFFFFFFFFFF, and toInt gets -1 back from the low 32
// bits. Storing and looking up must widen the same way, because the widened value is the key in
// toClient.
std::uint64_t fromInt(int value) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(value)); }
int toInt(std::uint64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }

constexpr int CALCULATIONS = 40;  // RANGECALC_GROUND (1) to RANGECALC_VELAZIMGEODESICCROSSRANGE (40)

}  // namespace

IdMaps::IdMaps() = default;
IdMaps::~IdMaps() = default;

// The client's wish for an id is honoured only when it is free: if 5 is already taken in this map,
// a second request for 5 gets an automatic id instead. Callers must therefore pass on the returned
// id, not the one that was asked for.
std::uint64_t IdMaps::pluginId_(bool hasSuppliedId, std::uint32_t suppliedId, std::uint64_t hostValue, Map& map)
{
  std::uint64_t clientId = 0;
  // The insert comes last so that it runs only for a usable id; its result both tests for a
  // duplicate and reserves the id. Zero is turned down because it stands for "none".
  if (hasSuppliedId && suppliedId != 0 && map.supplied.insert(suppliedId).second)
    clientId = suppliedId;
  else
    clientId = FIRST_AUTOMATIC_ID + map.counter++;
  map.toHost[clientId] = hostValue;
  // A value registered twice keeps both ids in toHost, but host-side lookups now give the newer
  // one.
  map.toClient[hostValue] = clientId;
  return clientId;
}

// Returns 0 for an unknown id, so a stored host value of 0 cannot be told from a missing one.
std::uint64_t IdMaps::pluginToInterface_(std::uint64_t clientId, const Map& map)
{
  const auto found = map.toHost.find(clientId);
  return found == map.toHost.end() ? 0 : found->second;
}

// A lookup that can write: a value not seen before gets an automatic id on the spot, and later
// calls return that same id. This is why the host-to-client methods are not const.
std::uint64_t IdMaps::interfaceToPlugin_(std::uint64_t hostValue, Map& map)
{
  const auto found = map.toClient.find(hostValue);
  return found != map.toClient.end() ? found->second : pluginId_(false, 0, hostValue, map);
}

int IdMaps::removeByPluginId_(std::uint64_t clientId, Map& map)
{
  const auto found = map.toHost.find(clientId);
  if (found == map.toHost.end())
    return 1;
  // Frees a supplied id for use again. The comparison is the only mark of an id's kind, so
  // supplied ids must lie below FIRST_AUTOMATIC_ID. Automatic ids are not reused, since the
  // counter does not go back here.
  if (clientId < FIRST_AUTOMATIC_ID)
    map.supplied.erase(static_cast<std::uint32_t>(clientId));
  // With value 9 registered as 5 and then as 6, toClient holds 9 -> 6, so removing 5 must leave
  // that entry alone. The toHost entry goes last because its value is the key needed here.
  const auto back = map.toClient.find(found->second);
  if (back != map.toClient.end() && back->second == clientId)  // a newer id of the value keeps its entry
    map.toClient.erase(back);
  map.toHost.erase(found);
  return 0;
}

int IdMaps::removeByInterfaceId_(std::uint64_t hostValue, Map& map)
{
  const auto found = map.toClient.find(hostValue);
  if (found == map.toClient.end())
    return 1;
  // Takes the id that toClient holds for the value, which is the latest one registered.
  const std::uint64_t clientId = found->second;
  if (clientId < FIRST_AUTOMATIC_ID)
    map.supplied.erase(static_cast<std::uint32_t>(clientId));
  map.toHost.erase(clientId);
  map.toClient.erase(found);
  return 0;
}

// The fresh Map also resets the counter, so automatic ids handed out before a clear can come up
// again for other objects.
void IdMaps::clear_(Map& map) { map = Map(); }

// Entities
std::uint64_t IdMaps::entityCreateId(bool has, std::uint32_t supplied, std::uint64_t hostId)
{
  return pluginId_(has, supplied, hostId, entity_);
}
std::uint64_t IdMaps::entityInterface(std::uint64_t clientId) const { return pluginToInterface_(clientId, entity_); }
std::uint64_t IdMaps::entityPlugin(std::uint64_t hostId) { return interfaceToPlugin_(hostId, entity_); }
int IdMaps::entityRemoveByInterfaceId(std::uint64_t hostId) { return removeByInterfaceId_(hostId, entity_); }

// Data tables
std::uint64_t IdMaps::tableCreateId(bool has, std::uint32_t supplied, std::int64_t hostId)
{
  return pluginId_(has, supplied, static_cast<std::uint64_t>(hostId), table_);
}
// The cast to unsigned and back keeps negative host ids intact; an unknown id gives 0.
std::int64_t IdMaps::tableInterface(std::uint64_t clientId) const
{
  return static_cast<std::int64_t>(pluginToInterface_(clientId, table_));
}
std::uint64_t IdMaps::tablePlugin(std::int64_t hostId) { return interfaceToPlugin_(static_cast<std::uint64_t>(hostId), table_); }
int IdMaps::tableRemoveByPluginId(std::uint64_t clientId) { return removeByPluginId_(clientId, table_); }

// GOG overlays
std::uint64_t IdMaps::gogCreateId(bool has, std::uint32_t supplied, void* handle)
{
  return pluginId_(has, supplied, fromHandle(handle), gog_);
}
void* IdMaps::gogInterface(std::uint64_t clientId) const { return toHandle(pluginToInterface_(clientId, gog_)); }
std::uint64_t IdMaps::gogPlugin(void* handle) { return interfaceToPlugin_(fromHandle(handle), gog_); }
int IdMaps::gogRemoveByPluginId(std::uint64_t clientId) { return removeByPluginId_(clientId, gog_); }

// Graphics of both hosts, one map
std::uint64_t IdMaps::graphicsCreateId(bool has, std::uint32_t supplied, int hostId)
{
  return pluginId_(has, supplied, fromInt(hostId), graphics_);
}
// Integer ids and handles share one counter and one set of supplied ids here, so an id is unique
// across both. The map does not record which kind a value is: read an id with the getter that
// matches its create method, as this one would cut a handle to 32 bits.
int IdMaps::graphicsInterface(std::uint64_t clientId) const { return toInt(pluginToInterface_(clientId, graphics_)); }
int IdMaps::graphicsRemoveByPluginId(std::uint64_t clientId) { return removeByPluginId_(clientId, graphics_); }
std::uint64_t IdMaps::tavlixGraphicsCreateId(bool has, std::uint32_t supplied, void* handle)
{
  return pluginId_(has, supplied, fromHandle(handle), graphics_);
}
void* IdMaps::tavlixGraphicsInterface(std::uint64_t clientId) const
{
  return toHandle(pluginToInterface_(clientId, graphics_));
}
std::uint64_t IdMaps::tavlixGraphicsPlugin(void* handle) { return interfaceToPlugin_(fromHandle(handle), graphics_); }
int IdMaps::tavlixGraphicsRemoveByPluginId(std::uint64_t clientId) { return removeByPluginId_(clientId, graphics_); }

// Preference rules
std::uint64_t IdMaps::prefRuleCreateId(bool has, std::uint32_t supplied, unsigned int hostId)
{
  return pluginId_(has, supplied, static_cast<std::uint64_t>(hostId), prefRule_);
}
unsigned int IdMaps::prefRuleInterface(std::uint64_t clientId) const
{
  return static_cast<unsigned int>(pluginToInterface_(clientId, prefRule_));
}
int IdMaps::prefRuleRemoveByPluginId(std::uint64_t clientId) { return removeByPluginId_(clientId, prefRule_); }
void IdMaps::prefRuleClear() { clear_(prefRule_); }

// Plots
std::uint64_t IdMaps::plotCreateId(bool has, std::uint32_t supplied, int hostId)
{
  return pluginId_(has, supplied, fromInt(hostId), plot_);
}
int IdMaps::plotInterface(std::uint64_t clientId) const { return toInt(pluginToInterface_(clientId, plot_)); }
std::uint64_t IdMaps::plotPlugin(int hostId) { return interfaceToPlugin_(fromInt(hostId), plot_); }
int IdMaps::plotRemoveByPluginId(std::uint64_t clientId) { return removeByPluginId_(clientId, plot_); }

// Time-series events
std::uint64_t IdMaps::tsEventCreateId(bool has, std::uint32_t supplied, void* handle)
{
  return pluginId_(has, supplied, fromHandle(handle), tsEvent_);
}
void* IdMaps::tsEventInterface(std::uint64_t clientId) const { return toHandle(pluginToInterface_(clientId, tsEvent_)); }
std::uint64_t IdMaps::tsEventPlugin(void* handle) { return interfaceToPlugin_(fromHandle(handle), tsEvent_); }
int IdMaps::tsEventRemoveByPluginId(std::uint64_t clientId) { return removeByPluginId_(clientId, tsEvent_); }
// For an event known only by its handle; returns 1 when the handle has no id.
int IdMaps::tsEventRemoveByInterfaceId(void* handle) { return removeByInterfaceId_(fromHandle(handle), tsEvent_); }
void IdMaps::tsEventClear() { clear_(tsEvent_); }

// Plot pairs
std::uint64_t IdMaps::plotPairCreateId(bool has, std::uint32_t supplied, void* handle)
{
  return pluginId_(has, supplied, fromHandle(handle), plotPair_);
}
void* IdMaps::plotPairInterface(std::uint64_t clientId) const { return toHandle(pluginToInterface_(clientId, plotPair_)); }
std::uint64_t IdMaps::plotPairPlugin(void* handle) { return interfaceToPlugin_(fromHandle(handle), plotPair_); }
int IdMaps::plotPairRemoveByPluginId(std::uint64_t clientId) { return removeByPluginId_(clientId, plotPair_); }

// Bookmarks
std::uint64_t IdMaps::bookmarkCreateId(bool has, std::uint32_t supplied, void* handle)
{
  return pluginId_(has, supplied, fromHandle(handle), bookmark_);
}
void* IdMaps::bookmarkInterface(std::uint64_t clientId) const { return toHandle(pluginToInterface_(clientId, bookmark_)); }
std::uint64_t IdMaps::bookmarkPlugin(void* handle) { return interfaceToPlugin_(fromHandle(handle), bookmark_); }
int IdMaps::bookmarkRemoveByPluginId(std::uint64_t clientId) { return removeByPluginId_(clientId, bookmark_); }
void IdMaps::bookmarkClear() { clear_(bookmark_); }

// Textures
std::uint64_t IdMaps::textureCreateId(bool has, std::uint32_t supplied, std::int64_t hostId)
{
  return pluginId_(has, supplied, static_cast<std::uint64_t>(hostId), texture_);
}
std::int64_t IdMaps::textureInterface(std::uint64_t clientId) const
{
  return static_cast<std::int64_t>(pluginToInterface_(clientId, texture_));
}
int IdMaps::textureRemoveByPluginId(std::uint64_t clientId) { return removeByPluginId_(clientId, texture_); }

void IdMaps::clear()
{
  // A map added to the class must be listed here too, or its ids survive a full clear.
  for (Map* map : {&entity_, &table_, &gog_, &graphics_, &prefRule_, &plot_, &tsEvent_, &plotPair_, &bookmark_, &texture_})
    clear_(*map);
}

std::uint64_t ConvertTypes::toPiCalculationType(const RemoteApi::Constants::RangeCalculationType& type)
{
  const int value = static_cast<int>(type);
  // Tested before the range, since "all" sets all 64 bits and not just the 40 that have a type of
  // their own.
  if (value == RemoteApi::Constants::RANGECALC_ALL)
    return ~std::uint64_t{0};
  if (value >= 1 && value <= CALCULATIONS)
    return std::uint64_t{1} << (value - 1);
  return 0;
}

// Only exact masks convert back: 4 gives type 3, while 0, a combination such as 6, or a single bit
// above 39 gives RANGECALC_NONE.
RemoteApi::Constants::RangeCalculationType ConvertTypes::fromPiCalculationType(const std::uint64_t& mask)
{
  if (mask == ~std::uint64_t{0})
    return RemoteApi::Constants::RANGECALC_ALL;
  for (int bit = 0; bit < CALCULATIONS; ++bit)
    if (mask == (std::uint64_t{1} << bit))
      return static_cast<RemoteApi::Constants::RangeCalculationType>(bit + 1);
  return RemoteApi::Constants::RANGECALC_NONE;
}

}  // namespace RemoteApiLibrary
