/*
 * Builds the display texts and model-mapping keys of a seven-field DIS entity type. Lookups of
 * names go to UTILS, and the numbers are written out here.
 */
#include "plugins/kestrix/EntityTypeRecord.h"

#include "plugins/kestrix/DISEnumerations.h"

namespace DISPlugin
{
EntityTypeRecord::EntityTypeRecord(unsigned char kind, unsigned char domain, unsigned short country,
                                   unsigned char category, unsigned char subcategory, unsigned char specific,
                                   unsigned char extra)
    : kind_(kind), domain_(domain), country_(country), category_(category), subcategory_(subcategory),
      specific_(specific), extra_(extra)
{
}

std::string EntityTypeRecord::getKindString() const { return UTILS::getKindStringDIS(kind_); }

std::string EntityTypeRecord::getDomainString() const
{
  return kind_ == 2 ? UTILS::getMunitionDomainStringDIS(domain_) : UTILS::getPlatformDomainStringDIS(domain_);
}

std::string EntityTypeRecord::getCountryString() const { return UTILS::getCountryStringDIS(country_); }

std::string EntityTypeRecord::getETString() const
{
  // to_string promotes the unsigned char fields to int, so they appear as numbers and not as
  // characters.
  return "K:" + std::to_string(kind_) + " D:" + std::to_string(domain_) + " C:" + std::to_string(country_) +
         " C:" + std::to_string(category_) + " S:" + std::to_string(subcategory_) + " S:" + std::to_string(specific_) +
         " E:" + std::to_string(extra_);
}

std::string EntityTypeRecord::entityTypeString(unsigned int level) const
{
  // Fields after the kind, most general first; the last `level` of them are 0.
  const unsigned values[6] = {domain_, country_, category_, subcategory_, specific_, extra_};
  static const char* const labels[6] = {"D:", "C:", "C:", "S:", "S:", "E:"};
  // For type 1.2.225.1.3.5.7, level 2 keeps 4 fields and gives "K:1D:2C:225C:1S:3S:0E:0". The test
  // for 6 matters: 6 - 7 would wrap to a huge unsigned value and keep every field.
  const unsigned kept = level >= 6 ? 0 : 6 - level;
  std::string key = "K:" + std::to_string(kind_);
  for (unsigned i = 0; i < 6; ++i)
    key += labels[i] + std::to_string(i < kept ? values[i] : 0u);
  return key;
}
}
