#include "plugins/zonwarden/PlatformNamesWhitelist.h"

#include <algorithm>

#include "core/String.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/Platform.h"

namespace GeoAlerts
{
namespace
{
// Without regard to case, the ASCII letters alone are folded, whatever the locale.
bool sameName(const std::string& a, const std::string& b, bool caseSensitive)
{
  return caseSensitive ? a == b : korvCore::caseEqual(a, b);
}
}

PlatformNamesWhitelist::PlatformNamesWhitelist(std::vector<std::string> names, const UTILS::GeoFilter* zone)
    : names_(std::move(names)), zone_(zone)
{
}

PlatformNamesWhitelist::PlatformNamesWhitelist(const std::string& name, const UTILS::GeoFilter* zone)
    : names_{name}, zone_(zone)
{
}

PlatformNamesWhitelist::PlatformNamesWhitelist(const PlatformNamesWhitelist& other)
    : Whitelist(other), names_(other.names_), caseSensitive_(other.caseSensitive_), zone_(other.zone_)
{
}

PlatformNamesWhitelist::~PlatformNamesWhitelist() = default;

bool PlatformNamesWhitelist::isApproved(const Platform& platform, const UTILS::GeoFilter& zone) const
{
  if (zone_ == nullptr || zone_ != &zone || names_.empty())
    return false;
  const std::string name = platform.name();
  return std::any_of(names_.begin(), names_.end(),
                     [&](const std::string& listed) { return sameName(listed, name, caseSensitive_); });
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
  fireSettingsChanged_(*this);
}

void PlatformNamesWhitelist::setNames(const std::vector<std::string>& names)
{
  if (names_ == names)
    return;
  names_ = names;
  fireSettingsChanged_(*this);
}

void PlatformNamesWhitelist::addName(const std::string& name)
{
  names_.push_back(name);
  fireSettingsChanged_(*this);
}

void PlatformNamesWhitelist::removeName(const std::string& name)
{
  names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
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
  fireSettingsChanged_(*this);
  return *this;
}
}
