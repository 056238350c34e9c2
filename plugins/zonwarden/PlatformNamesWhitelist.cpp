#include "plugins/zonwarden/PlatformNamesWhitelist.h"

#include <algorithm>

#include "core/String.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/Platform.h"

namespace GeoAlerts
{
namespace
{
// The order of the names as compared: byte for byte, or (without regard to case) with
// the ASCII letters alone folded, whatever the locale; whole names, NUL bytes and all.
bool nameLess(const std::string& a, const std::string& b, bool caseSensitive)
{
  if (caseSensitive)
    return a < b;
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(korvCore::asciiLower(x)) < static_cast<unsigned char>(korvCore::asciiLower(y));
  });
}
}

PlatformNamesWhitelist::PlatformNamesWhitelist(std::vector<std::string> names, const UTILS::GeoFilter* zone)
    : names_(std::move(names)), zone_(zone)
{
  reindex_();
}

PlatformNamesWhitelist::PlatformNamesWhitelist(const std::string& name, const UTILS::GeoFilter* zone)
    : names_{name}, zone_(zone)
{
  reindex_();
}

PlatformNamesWhitelist::PlatformNamesWhitelist(const PlatformNamesWhitelist& other)
    : Whitelist(other), names_(other.names_), order_(other.order_), caseSensitive_(other.caseSensitive_),
      zone_(other.zone_)
{
}

PlatformNamesWhitelist::~PlatformNamesWhitelist() = default;

void PlatformNamesWhitelist::reindex_()
{
  order_.resize(names_.size());
  for (std::size_t i = 0; i < order_.size(); ++i)
    order_[i] = i;
  std::sort(order_.begin(), order_.end(),
            [&](std::size_t a, std::size_t b) { return nameLess(names_[a], names_[b], caseSensitive_); });
}

bool PlatformNamesWhitelist::isApproved(const Platform& platform, const UTILS::GeoFilter& zone) const
{
  if (zone_ == nullptr || zone_ != &zone || names_.empty())
    return false;
  const std::string name = platform.name();
  const auto found = std::lower_bound(order_.begin(), order_.end(), name, [&](std::size_t listed, const std::string& n) {
    return nameLess(names_[listed], n, caseSensitive_);
  });
  return found != order_.end() && !nameLess(name, names_[*found], caseSensitive_);
}

bool PlatformNamesWhitelist::isApproved(const Platform& platform, std::vector<const UTILS::GeoFilter*>& zones) const
{
  if (zone_ != nullptr && isApproved(platform, *zone_))
  {
    zones.push_back(zone_);
    return true;
  }
  zones.clear();
  return false;
}

bool PlatformNamesWhitelist::isZoneReferenced(const UTILS::GeoFilter* zone) const { return zone_ == zone; }

void PlatformNamesWhitelist::updateZonePointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  if (zone_ == oldZone)
    zone_ = newZone;
}

void PlatformNamesWhitelist::processZoneUpdate(const UTILS::GeoFilter* zone)
{
  if (zone_ == zone)
    fireSettingsChanged_(*this);
}

std::string PlatformNamesWhitelist::listText() const
{
  std::string text = zone_ != nullptr ? zone_->getName() : std::string("N/A");
  text += '\t';
  for (std::size_t i = 0; i < names_.size(); ++i)
  {
    if (i != 0)
      text += ", ";
    text += names_[i];
  }
  return text;
}

void PlatformNamesWhitelist::setZone(const UTILS::GeoFilter* zone)
{
  if (zone_ == zone)
    return;
  zone_ = zone;
  fireSettingsChanged_(*this);
}

void PlatformNamesWhitelist::setCaseSensitive(bool caseSensitive)
{
  if (caseSensitive_ == caseSensitive)
    return;
  caseSensitive_ = caseSensitive;
  reindex_();
  fireSettingsChanged_(*this);
}

void PlatformNamesWhitelist::setNames(const std::vector<std::string>& names)
{
  if (names_ == names)
    return;
  names_ = names;
  reindex_();
  fireSettingsChanged_(*this);
}

void PlatformNamesWhitelist::addName(const std::string& name)
{
  names_.push_back(name);
  const auto at = std::upper_bound(order_.begin(), order_.end(), name, [&](const std::string& n, std::size_t listed) {
    return nameLess(n, names_[listed], caseSensitive_);
  });
  order_.insert(at, names_.size() - 1);
  fireSettingsChanged_(*this);
}

void PlatformNamesWhitelist::removeName(const std::string& name)
{
  const std::size_t before = names_.size();
  names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
  if (names_.size() != before)
    reindex_();
  fireSettingsChanged_(*this);
}

bool PlatformNamesWhitelist::operator==(const PlatformNamesWhitelist& other) const
{
  return zone_ == other.zone_ && caseSensitive_ == other.caseSensitive_ && names_ == other.names_;
}

PlatformNamesWhitelist& PlatformNamesWhitelist::operator=(const PlatformNamesWhitelist& other)
{
  if (this == &other || *this == other)
    return *this;
  caseSensitive_ = other.caseSensitive_;
  zone_ = other.zone_;
  names_ = other.names_;
  order_ = other.order_;
  fireSettingsChanged_(*this);
  return *this;
}
}
