#ifndef KORV_PLUGINS_ZONWARDEN_PLATFORMNAMESWHITELIST_H
#define KORV_PLUGINS_ZONWARDEN_PLATFORMNAMESWHITELIST_H

// The whitelist by platform names: approves, in its zone, every platform whose name
// is one of the listed names, compared whole as the configuration writes them (a name
// in Windows-1252 and the same letters in UTF-8 are one name, as a person is shown
// them and as a saved whitelist reads back: WrittenName.h), without regard to the case
// of ASCII letters unless case-sensitive. No patterns. A name is looked up in O(log n)
// in an index of the names as compared (kept in step with every change of the names or
// of the flag; each name's compared form made once to build it), so a check over
// 100,000 names costs a handful of comparisons. At most 2^32 - 1 names (far more than
// any memory holds).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/zonwarden/Whitelist.h"

namespace GeoAlerts
{
class PlatformNamesWhitelist : public Whitelist
{
public:
  // No names, not case-sensitive, no zone.
  PlatformNamesWhitelist() = default;
  PlatformNamesWhitelist(std::vector<std::string> names, const UTILS::GeoFilter* zone);
  PlatformNamesWhitelist(const std::string& name, const UTILS::GeoFilter* zone);
  PlatformNamesWhitelist(const PlatformNamesWhitelist& other);
  ~PlatformNamesWhitelist() override;

  bool isApproved(const Platform& platform, const UTILS::GeoFilter& zone) const override;
  bool isApproved(const Platform& platform, std::vector<const UTILS::GeoFilter*>& zones) const override;
  bool isZoneReferenced(const UTILS::GeoFilter* zone) const override;
  // Takes the new zone without notifying.
  void updateZonePointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone) override;
  void processZoneUpdate(const UTILS::GeoFilter* zone) override;
  // "<zone>\t<name>, <name>, ...".
  std::string listText() const override;

  const UTILS::GeoFilter* zone() const { return zone_; }
  // Each setter notifies only when it changes something.
  void setZone(const UTILS::GeoFilter* zone);
  bool isCaseSensitive() const { return caseSensitive_; }
  void setCaseSensitive(bool caseSensitive);
  void getNames(std::vector<std::string>& names) const { names = names_; }
  // The names themselves, without a copy (a whitelist may hold millions).
  const std::vector<std::string>& names() const { return names_; }
  void setNames(const std::vector<std::string>& names);
  // Appends the name (also when listed already); always notifies.
  void addName(const std::string& name);
  // Removes every name equal to it, byte for byte; always notifies.
  void removeName(const std::string& name);

  // Same zone object, same flag, same names in the same order.
  bool operator==(const PlatformNamesWhitelist& other) const;
  bool operator!=(const PlatformNamesWhitelist& other) const { return !(*this == other); }
  // Copies the flag, the zone and the names, and notifies, unless already equal.
  PlatformNamesWhitelist& operator=(const PlatformNamesWhitelist& other);

private:
  // The index again, after the names or the flag changed.
  void reindex_();

  std::vector<std::string> names_;
  // The positions in names_, in the order of the names as compared (folded unless
  // case-sensitive).
  std::vector<std::uint32_t> order_;
  // Every name is written as it stands (WrittenName.h): compared as it is.
  bool asItStands_ = true;
  bool caseSensitive_ = false;
  const UTILS::GeoFilter* zone_ = nullptr;
};
}

#endif
