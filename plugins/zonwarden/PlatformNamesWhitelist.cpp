#include "plugins/zonwarden/PlatformNamesWhitelist.h"

#include <algorithm>
#include <cstdint>

#include "core/String.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/Platform.h"
#include "plugins/zonwarden/WrittenName.h"

namespace GeoAlerts
{
namespace
{
// The order of the names as compared: their written forms (WrittenName.h) byte for
// byte, or (without regard to case) with the ASCII letters alone folded, whatever the
// locale; whole names, NUL bytes and all. Both texts are written forms already.
bool writtenLess(const std::string& a, const std::string& b, bool caseSensitive)
{
  if (caseSensitive)
    return a < b;
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(korvCore::asciiLower(x)) < static_cast<unsigned char>(korvCore::asciiLower(y));
  });
}

// The written form of a listed name, made only where it differs from the name.
class Written
{
public:
  explicit Written(const std::string& name)
      : text_(writtenAsItStands(name) ? &name : nullptr), made_(text_ == nullptr ? writtenName(name) : std::string())
  {
  }
  explicit Written(std::string&&) = delete;  // it may refer to the name
  const std::string& text() const { return text_ != nullptr ? *text_ : made_; }

private:
  const std::string* text_;
  std::string made_;
};

bool nameLess(const std::string& a, const std::string& b, bool caseSensitive)
{
  return writtenLess(Written(a).text(), Written(b).text(), caseSensitive);
}

// A listed name against a written form, in the order of writtenLess (-1, 0, 1): byte
// by byte as long as the listed name is written as it stands, so that the listed name's
// written form is made only when a byte of it may be written otherwise (`asItStands`:
// every listed name is known to be written as it stands).
int compareListed(const std::string& listed, const std::string& written, bool caseSensitive, bool asItStands)
{
  const auto fold = [caseSensitive](char c) {
    return static_cast<unsigned char>(caseSensitive ? c : korvCore::asciiLower(c));
  };
  const std::size_t common = std::min(listed.size(), written.size());
  if (asItStands)
  {
    if (caseSensitive)
    {
      const int order = listed.compare(written);
      return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    for (std::size_t i = 0; i < common; ++i)
    {
      const unsigned char a = fold(listed[i]), b = fold(written[i]);
      if (a != b)
        return a < b ? -1 : 1;
    }
    return listed.size() < written.size() ? -1 : listed.size() > written.size() ? 1 : 0;
  }
  const auto whole = [&] {
    const Written mine(listed);
    return writtenLess(mine.text(), written, caseSensitive) ? -1
           : writtenLess(written, mine.text(), caseSensitive) ? 1
                                                               : 0;
  };
  for (std::size_t i = 0; i < common; ++i)
  {
    if (!writtenAsItStands(listed[i]))
      return whole();
    const unsigned char a = fold(listed[i]), b = fold(written[i]);
    if (a != b)
      return a < b ? -1 : 1;
  }
  for (std::size_t i = common; i < listed.size(); ++i)
  {
    if (!writtenAsItStands(listed[i]))
      return whole();
  }
  return listed.size() < written.size() ? -1 : listed.size() > written.size() ? 1 : 0;
}

// A name's place in the sort of the index: its written form (folded unless
// case-sensitive) made once, its first 16 bytes held as two numbers that compare as
// the bytes do, its length, and where the name is.
struct SortKey
{
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  std::uint32_t length = 0;
  std::uint32_t index = 0;
};
const std::uint32_t KEY_BYTES = 16;

SortKey sortKey(const std::string& written, bool caseSensitive, std::uint32_t index)
{
  SortKey key;
  key.index = index;
  key.length = static_cast<std::uint32_t>(std::min<std::size_t>(written.size(), 0xFFFFFFFFu));
  for (std::uint32_t k = 0; k < KEY_BYTES; ++k)
  {
    const unsigned char b = k < written.size() ? static_cast<unsigned char>(caseSensitive ? written[k]
                                                                                         : korvCore::asciiLower(written[k]))
                                               : 0;
    std::uint64_t& half = k < 8 ? key.high : key.low;
    half = (half << 8) | b;
  }
  return key;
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
    : Whitelist(other), names_(other.names_), order_(other.order_), asItStands_(other.asItStands_),
      caseSensitive_(other.caseSensitive_), zone_(other.zone_)
{
}

PlatformNamesWhitelist::~PlatformNamesWhitelist() = default;

void PlatformNamesWhitelist::reindex_()
{
  // Each name's written form is made (and folded) once, into its key; the keys sort
  // by their numbers, and only names alike in their first 16 bytes and longer are
  // compared again, by their whole written forms.
  std::vector<SortKey> keys;
  keys.reserve(names_.size());
  asItStands_ = true;
  for (std::size_t i = 0; i < names_.size(); ++i)
  {
    const Written written(names_[i]);
    asItStands_ = asItStands_ && &written.text() == &names_[i];
    keys.push_back(sortKey(written.text(), caseSensitive_, static_cast<std::uint32_t>(i)));
  }
  const bool caseSensitive = caseSensitive_;
  std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
    if (a.high != b.high)
      return a.high < b.high;
    if (a.low != b.low)
      return a.low < b.low;
    if (a.length <= KEY_BYTES || b.length <= KEY_BYTES)
      return a.length < b.length;
    return nameLess(names_[a.index], names_[b.index], caseSensitive);
  });
  order_.clear();
  order_.shrink_to_fit();
  order_.reserve(keys.size());
  for (const SortKey& key : keys)
    order_.push_back(key.index);
}

bool PlatformNamesWhitelist::isApproved(const Platform& platform, const UTILS::GeoFilter& zone) const
{
  if (zone_ == nullptr || zone_ != &zone || names_.empty())
    return false;
  const std::string platformName = platform.name();
  const Written wanted(platformName);
  const std::string& name = wanted.text();
  const auto found = std::lower_bound(order_.begin(), order_.end(), name, [&](std::uint32_t listed, const std::string& n) {
    return compareListed(names_[listed], n, caseSensitive_, asItStands_) < 0;
  });
  return found != order_.end() && compareListed(names_[*found], name, caseSensitive_, asItStands_) == 0;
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
  const Written added(name);
  asItStands_ = asItStands_ && writtenAsItStands(name);
  const auto at = std::upper_bound(order_.begin(), order_.end(), added.text(),
                                   [&](const std::string& n, std::uint32_t listed) {
                                     return compareListed(names_[listed], n, caseSensitive_, asItStands_) > 0;
                                   });
  order_.insert(at, static_cast<std::uint32_t>(names_.size() - 1));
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
  asItStands_ = other.asItStands_;
  fireSettingsChanged_(*this);
  return *this;
}
}
