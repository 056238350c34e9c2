#ifndef KORV_REMOTEAPILIBRARY_IDMAPS_H
#define KORV_REMOTEAPILIBRARY_IDMAPS_H

// Client ids and host ids of every kind of object a remote client creates or
// finds, both ways, one IdMaps per session (each replay has its own).
//
// A client may supply its own 32-bit non-zero id at creation; it is used when it
// is free in that kind's map. Otherwise the map hands out automatic ids from
// 0x100000000 up, one counter per map, so the two never collide. Host values of
// every kind are stored as unsigned 64-bit numbers: ids as they are, handles by
// their address, int ids sign-extended, unsigned ids zero-extended; lookups that
// answer a 32-bit type answer the low 32 bits.

#include <cstdint>
#include <map>
#include <set>

namespace RemoteApi {
namespace Constants {
enum RangeCalculationType : int;
}
}  // namespace RemoteApi

namespace RemoteApiLibrary {

// One kind of object.
struct Map {
  std::uint64_t counter = 0;                       // automatic ids handed out
  std::set<std::uint32_t> supplied;                // supplied ids in use
  std::map<std::uint64_t, std::uint64_t> toHost;   // client id -> host value
  std::map<std::uint64_t, std::uint64_t> toClient; // host value -> client id
};

class IdMaps {
public:
  // The first automatic id of every map.
  static constexpr std::uint64_t FIRST_AUTOMATIC_ID = 0x100000000ull;

  IdMaps();
  virtual ~IdMaps();

  // Record a created object (flag: the client sent a supplied id) and answer its
  // client id; lookups by client id answer 0 or null when unknown and create
  // nothing; lookups by host value mint an automatic id for a value not yet
  // known; removals answer 0 when removed, 1 when the id was not recorded.
  std::uint64_t entityCreateId(bool hasSuppliedId, std::uint32_t suppliedId, std::uint64_t hostId);
  std::uint64_t entityInterface(std::uint64_t clientId) const;
  std::uint64_t entityPlugin(std::uint64_t hostId);
  int entityRemoveByInterfaceId(std::uint64_t hostId);

  std::uint64_t tableCreateId(bool hasSuppliedId, std::uint32_t suppliedId, std::int64_t hostId);
  std::int64_t tableInterface(std::uint64_t clientId) const;
  std::uint64_t tablePlugin(std::int64_t hostId);
  int tableRemoveByPluginId(std::uint64_t clientId);

  std::uint64_t gogCreateId(bool hasSuppliedId, std::uint32_t suppliedId, void* handle);
  void* gogInterface(std::uint64_t clientId) const;
  std::uint64_t gogPlugin(void* handle);
  int gogRemoveByPluginId(std::uint64_t clientId);

  // Graphics of the display host (int ids) and of the plotting host (handles)
  // share one map: one counter and one set of supplied ids.
  std::uint64_t graphicsCreateId(bool hasSuppliedId, std::uint32_t suppliedId, int hostId);
  int graphicsInterface(std::uint64_t clientId) const;
  int graphicsRemoveByPluginId(std::uint64_t clientId);
  std::uint64_t tavlixGraphicsCreateId(bool hasSuppliedId, std::uint32_t suppliedId, void* handle);
  void* tavlixGraphicsInterface(std::uint64_t clientId) const;
  std::uint64_t tavlixGraphicsPlugin(void* handle);
  int tavlixGraphicsRemoveByPluginId(std::uint64_t clientId);

  std::uint64_t prefRuleCreateId(bool hasSuppliedId, std::uint32_t suppliedId, unsigned int hostId);
  unsigned int prefRuleInterface(std::uint64_t clientId) const;
  int prefRuleRemoveByPluginId(std::uint64_t clientId);
  void prefRuleClear();

  std::uint64_t plotCreateId(bool hasSuppliedId, std::uint32_t suppliedId, int hostId);
  int plotInterface(std::uint64_t clientId) const;
  std::uint64_t plotPlugin(int hostId);
  int plotRemoveByPluginId(std::uint64_t clientId);

  std::uint64_t tsEventCreateId(bool hasSuppliedId, std::uint32_t suppliedId, void* handle);
  void* tsEventInterface(std::uint64_t clientId) const;
  std::uint64_t tsEventPlugin(void* handle);
  int tsEventRemoveByPluginId(std::uint64_t clientId);
  // Forgets the client id of a host event (mints none); 1 when it had none.
  int tsEventRemoveByInterfaceId(void* handle);
  void tsEventClear();

  std::uint64_t plotPairCreateId(bool hasSuppliedId, std::uint32_t suppliedId, void* handle);
  void* plotPairInterface(std::uint64_t clientId) const;
  std::uint64_t plotPairPlugin(void* handle);
  int plotPairRemoveByPluginId(std::uint64_t clientId);

  std::uint64_t bookmarkCreateId(bool hasSuppliedId, std::uint32_t suppliedId, void* handle);
  void* bookmarkInterface(std::uint64_t clientId) const;
  std::uint64_t bookmarkPlugin(void* handle);
  int bookmarkRemoveByPluginId(std::uint64_t clientId);
  void bookmarkClear();

  std::uint64_t textureCreateId(bool hasSuppliedId, std::uint32_t suppliedId, std::int64_t hostId);
  std::int64_t textureInterface(std::uint64_t clientId) const;
  int textureRemoveByPluginId(std::uint64_t clientId);

  // Forgets every id of all ten maps and restarts every counter.
  void clear();

private:
  static std::uint64_t pluginId_(bool hasSuppliedId, std::uint32_t suppliedId, std::uint64_t hostValue, Map& map);
  static std::uint64_t pluginToInterface_(std::uint64_t clientId, const Map& map);
  static std::uint64_t interfaceToPlugin_(std::uint64_t hostValue, Map& map);
  static int removeByPluginId_(std::uint64_t clientId, Map& map);
  static int removeByInterfaceId_(std::uint64_t hostValue, Map& map);
  static void clear_(Map& map);

  Map entity_;
  Map table_;
  Map gog_;
  Map graphics_;
  Map prefRule_;
  Map plot_;
  Map tsEvent_;
  Map plotPair_;
  Map bookmark_;
  Map texture_;
};

// Range-calculation types between the protocol and the host's 64-bit mask:
// value n of 1 to 40 is bit n - 1, RANGECALC_ALL (41) every bit, anything else no
// bit; the inverse takes a mask of exactly one of the bits 0 to 39, or all bits.
class ConvertTypes {
public:
  static std::uint64_t toPiCalculationType(const RemoteApi::Constants::RangeCalculationType& type);
  static RemoteApi::Constants::RangeCalculationType fromPiCalculationType(const std::uint64_t& mask);
};

}  // namespace RemoteApiLibrary

#endif
