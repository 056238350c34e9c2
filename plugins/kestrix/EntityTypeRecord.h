#ifndef KORV_KESTRIX_ENTITYTYPERECORD_H
#define KORV_KESTRIX_ENTITYTYPERECORD_H

// A DIS entity type: kind, domain, country, category, subcategory, specific and
// extra, in the order of the DIS record, with its texts for display and the keys
// under which the model mapping looks a type up. A value, copied by assignment.

#include <string>

namespace DISPlugin
{
class EntityTypeRecord
{
public:
  // All seven fields 0.
  EntityTypeRecord() = default;
  EntityTypeRecord(unsigned char kind, unsigned char domain, unsigned short country, unsigned char category,
                   unsigned char subcategory, unsigned char specific, unsigned char extra);
  virtual ~EntityTypeRecord() = default;
  EntityTypeRecord(const EntityTypeRecord&) = default;
  EntityTypeRecord& operator=(const EntityTypeRecord&) = default;

  unsigned char getKind() const { return kind_; }
  unsigned char getDomain() const { return domain_; }
  unsigned short getCountry() const { return country_; }
  unsigned char getCategory() const { return category_; }
  unsigned char getSubcategory() const { return subcategory_; }
  unsigned char getSpecific() const { return specific_; }
  unsigned char getExtra() const { return extra_; }

  std::string getKindString() const;
  // A munition's domain (kind 2) or a platform's (every other kind).
  std::string getDomainString() const;
  std::string getCountryString() const;
  // "K:1 D:2 C:225 C:1 S:3 S:5 E:7".
  std::string getETString() const;
  // The model-mapping key at a level of generality: "K:1D:2C:225C:1S:3S:5E:7" with
  // the last `level` fields written as 0 (the kind always written; 6 and above
  // keep the kind alone).
  std::string entityTypeString(unsigned int level) const;

private:
  unsigned char kind_ = 0;
  unsigned char domain_ = 0;
  unsigned short country_ = 0;
  unsigned char category_ = 0;
  unsigned char subcategory_ = 0;
  unsigned char specific_ = 0;
  unsigned char extra_ = 0;
};
}

#endif
