// DIS enumeration texts, emitter colours, scan angles and time stamps; entity-type
// texts and keys; unique ids and the small DIS helpers.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/SystemTimeSource.h"
#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/DISUtilities.h"
#include "plugins/kestrix/EntityTypeRecord.h"
#include "utils/CategoryTexts.h"

namespace
{
using namespace UTILS;

// Checks the plugin's lookup and conversion helpers against tables of literal inputs and outputs.
// Most tests loop over such a table and add the input to the failure message, so a broken row can
// be found without a debugger. The rows favour the edges of each range, where a known value gives
// way to the default. The last tests cover entity-type keys, packed 64-bit ids and helpers that
// depend on the file system or the clock, for which a temporary file and a fixed time source are
// set up.
struct TextCase
{
  const char* function;
  // Gives lookups with different parameter widths one signature. The lambdas narrow the value by a
  // cast, so a row must stay within the target type: up to 255 for the 8-bit lookups and 65535 for
  // the 16-bit ones.
  std::function<std::string(unsigned)> text;
  unsigned value;
  const char* expected;
};

TEST(DisTexts, EnumerationValuesGiveTheirTextsAndOthersTheDefault)
{
  // Force values above 3 do not fall back to the default: 4 gives Friendly again and 65535, a
  // multiple of 3 like 3 itself, gives Neutral.
  const auto force = [](unsigned v) { return getForceStringDIS(static_cast<std::uint16_t>(v)); };
  const auto kind = [](unsigned v) { return getKindStringDIS(static_cast<std::uint8_t>(v)); };
  const auto platform = [](unsigned v) { return getPlatformDomainStringDIS(static_cast<std::uint8_t>(v)); };
  const auto munition = [](unsigned v) { return getMunitionDomainStringDIS(static_cast<std::uint8_t>(v)); };
  const auto country = [](unsigned v) { return getCountryStringDIS(static_cast<std::uint16_t>(v)); };
  const auto warhead = [](unsigned v) { return getDetonationWarheadStringDIS(v); };
  const auto result = [](unsigned v) { return getDetonationResultStringDIS(static_cast<std::uint16_t>(v)); };
  // Emitter functions tell 0 apart from an unlisted value: 0 is Other, but 17 and 200 are Unknown.
  // The other lookups use Other for both.
  const auto emitter = [](unsigned v) { return getEmitterFunction(static_cast<std::uint8_t>(v)); };
  const TextCase cases[] = {
      {"force", force, 0, "Other"},
      {"force", force, 1, "Friendly"},
      {"force", force, 2, "Opposing"},
      {"force", force, 3, "Neutral"},
      {"force", force, 4, "Friendly"},
      {"force", force, 65535, "Neutral"},
      {"kind", kind, 0, "Other"},
      {"kind", kind, 1, "Platform"},
      {"kind", kind, 9, "Sensor-Emitter"},
      {"kind", kind, 10, "Other"},
      {"platform domain", platform, 2, "Air"},
      {"platform domain", platform, 5, "Space"},
      {"platform domain", platform, 6, "Other"},
      {"munition domain", munition, 1, "Anti-Air"},
      {"munition domain", munition, 12, "Directed Energy Weapon"},
      {"munition domain", munition, 13, "Other"},
      {"country", country, 0, "Other"},
      {"country", country, 1, "Afghanistan"},
      {"country", country, 23, "Dahomey"},
      {"country", country, 85, "Guadaloupe"},
      {"country", country, 103, "Other"},
      {"country", country, 208, "Taiwanv"},
      {"country", country, 225, "United States"},
      {"country", country, 240, "Other"},
      {"country", country, 266, "Uzbekistan"},
      {"country", country, 267, "Other"},
      {"warhead", warhead, 8, "Cargo (Variable Submunitions)"},
      {"warhead", warhead, 26, "5 um Glass Beads"},
      {"warhead", warhead, 1000, "High Explosive (HE)"},
      {"warhead", warhead, 1001, "Other"},
      {"warhead", warhead, 8215, "CK (CNCI)"},
      {"warhead", warhead, 9500, "Biological, Toxin"},
      {"result", result, 0, "Other"},
      {"result", result, 1, "Entity Impact"},
      {"result", result, 6, "None or No Detonation (Dud)"},
      {"result", result, 33, "Miss due to fly-out and end-game failure"},
      {"result", result, 34, "Other"},
      {"emitter function", emitter, 0, "Other"},
      {"emitter function", emitter, 16, "Identification/Classification"},
      {"emitter function", emitter, 17, "Unknown"},
      {"emitter function", emitter, 64, "Jamming, noise"},
      {"emitter function", emitter, 97, "Weapon, lethal"},
      {"emitter function", emitter, 200, "Unknown"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(c.text(c.value), c.expected) << c.function << " " << c.value;

  // Counts the values with a text of their own over the full 16-bit range. This catches an entry
  // added or lost anywhere in the country or warhead tables, including values without a row above;
  // such a change must update the totals.
  int countries = 0, warheads = 0;
  for (unsigned v = 0; v <= 65535; ++v)
  {
    countries += country(v) != "Other" ? 1 : 0;
    warheads += warhead(v) != "Other" ? 1 : 0;
  }
  EXPECT_EQ(countries, 261);
  EXPECT_EQ(warheads, 67);
}

TEST(DisTexts, EmitterFunctionsHaveTheirColoursWithAlpha37)
{
  // The colours are packed as red, green, blue and alpha from the high byte down, so 0xFF000037 is
  // pure red with alpha 0x37. Functions without a colour, such as 17 and 67, give black with the
  // same alpha.
  const std::pair<unsigned, std::uint32_t> cases[] = {
      {0, 0xFFFFFF37u}, {1, 0xA0522D37u}, {6, 0xFF000037u}, {16, 0x5F9EA037u}, {17, 0x00000037u},
      {66, 0x00FF0037u}, {67, 0x00000037u}, {96, 0xD8BFD837u}, {97, 0x96000037u}, {98, 0x00000037u},
      {200, 0x00000037u}};
  for (const auto& c : cases)
    EXPECT_EQ(getEmitterColor(static_cast<std::uint8_t>(c.first)), c.second) << c.first;
}

TEST(DisTexts, ScanAnglesAppearanceAndTimeStamps)
{
  // Both rows fit the second argument plus the third as a percentage of the first: 10 + 60 * 50 /
  // 100 = 40, and -0.5 + 1 * 0 / 100 = -0.5.
  EXPECT_EQ(getScanAngle(60.0f, 10.0f, 50.0f), 40.0f);
  EXPECT_EQ(getScanAngle(1.0f, -0.5f, 0.0f), -0.5f);

  // Damage sits in bits 3 and 4, so 0x18 has both set and means Destroyed. Bit 23 alone must not
  // affect it, and -1, with all bits set, must still read as Destroyed.
  const std::pair<std::int32_t, const char*> damage[] = {
      {0x00000000, "No damage"}, {0x00000008, "Slight damage"}, {0x00000010, "Moderate damage"},
      {0x00000018, "Destroyed"}, {0x00800000, "No damage"},     {-1, "Destroyed"}};
  for (const auto& d : damage)
    EXPECT_EQ(getDamageStringDIS(d.first), d.second) << d.first;
  // Bit 23 comes back as exactly 1, not as the masked value 0x00800000.
  EXPECT_EQ(getDeactivatedState(0x00800000), 1);
  EXPECT_EQ(getDeactivatedState(0x00000018), 0);
  EXPECT_EQ(getDeactivatedState(-1), 1);

  struct Stamp
  {
    std::uint32_t raw;
    bool absolute;
    double seconds;
  };
  // The lowest bit marks an absolute time and the upper 31 bits count units of about 1.67638e-6 s.
  // So 2000000 is 1000000 units, or about 1.67638 s, and is relative because its lowest bit is 0.
  // The seconds are compared exactly, so even a change of rounding in the conversion fails.
  const Stamp stamps[] = {
      {0x00000001u, true, 0.0},
      {0xFFFFFFFFu, true, 3599.999999986589},
      {0xFFFFFFFEu, false, 3599.999999986589},
      {2000000u, false, 1.6763806350822419},
      {0x80000000u, false, 1800.0000008314848},
  };
  for (const Stamp& s : stamps)
  {
    // Starts as the opposite of the expected flag, so a conversion that never writes it is caught.
    bool absolute = !s.absolute;
    EXPECT_EQ(convertTimeFromDIS(s.raw, &absolute), s.seconds) << s.raw;
    EXPECT_EQ(absolute, s.absolute) << s.raw;
  }
}

TEST(DisTexts, TheSharedCategoryTexts)
{
  const std::pair<const std::string*, const char*> texts[] = {
      {&DATA_FORMAT_CATEGORY_NAME, "Data Format"}, {&DATA_FORMAT_DIS_CATEGORY_VALUE, "DIS"},
      {&EVENT_TYPE_CATEGORY_NAME, "Event Type"},   {&EVENT_TYPE_UPDATE_VALUE, "U"},
      {&EVENT_TYPE_EXPIRE_VALUE, "X"},             {&AFFINITY_CATEGORY_NAME, "Affinity"},
      {&AFFINITY_OTHER_VALUE, "Other"},            {&AFFINITY_FRIENDLY_VALUE, "Friendly"},
      {&AFFINITY_OPPOSING_VALUE, "Opposing"},      {&AFFINITY_NEUTRAL_VALUE, "Neutral"},
      {&AFFINITY_HOSTILE_VALUE, "Hostile"}};
  for (const auto& t : texts)
    EXPECT_EQ(*t.first, t.second);
}

TEST(DisEntityTypes, TextsAndModelKeysAtEveryLevel)
{
  const DISPlugin::EntityTypeRecord air(1, 2, 225, 1, 3, 5, 7);
  EXPECT_EQ(air.getETString(), "K:1 D:2 C:225 C:1 S:3 S:5 E:7");
  // The level is the number of fields set to 0 from the right: level 2 clears the last two and
  // leaves K:1D:2C:225C:1S:3S:0E:0. The kind is never cleared, so levels above 6 give the same key
  // as 6.
  const std::pair<unsigned, const char*> levels[] = {
      {0, "K:1D:2C:225C:1S:3S:5E:7"}, {1, "K:1D:2C:225C:1S:3S:5E:0"}, {2, "K:1D:2C:225C:1S:3S:0E:0"},
      {3, "K:1D:2C:225C:1S:0S:0E:0"}, {4, "K:1D:2C:225C:0S:0S:0E:0"}, {5, "K:1D:2C:0C:0S:0S:0E:0"},
      {6, "K:1D:0C:0C:0S:0S:0E:0"},   {7, "K:1D:0C:0C:0S:0S:0E:0"},   {1000, "K:1D:0C:0C:0S:0S:0E:0"}};
  for (const auto& l : levels)
    EXPECT_EQ(air.entityTypeString(l.first), l.second) << l.first;

  struct Domain
  {
    unsigned char kind, domain;
    const char* text;
  };
  // Kind 2 takes its domain text from the munition names, and the other kinds tested take theirs
  // from the platform names. Domain 1 is therefore Anti-Air for kind 2 but Ground for kind 3.
  const Domain domains[] = {{2, 1, "Anti-Air"}, {2, 6, "Antiship"}, {0, 2, "Air"}, {1, 3, "Surface"},
                            {3, 1, "Ground"},   {2, 13, "Other"},   {1, 6, "Other"}};
  for (const Domain& d : domains)
    EXPECT_EQ(DISPlugin::EntityTypeRecord(d.kind, d.domain, 0, 0, 0, 0, 0).getDomainString(), d.text);
  EXPECT_EQ(air.getKindString(), "Platform");
  EXPECT_EQ(air.getCountryString(), "United States");

  // A default record has zero in every field. The assignments below must then carry over all seven
  // values and keep them when source and target are the same object.
  DISPlugin::EntityTypeRecord copy;
  EXPECT_EQ(copy.entityTypeString(0), "K:0D:0C:0C:0S:0S:0E:0");
  copy = air;
  const DISPlugin::EntityTypeRecord& same = copy;
  copy = same;  // assigned to itself
  EXPECT_EQ(copy.getETString(), air.getETString());
}

TEST(DisUniqueIds, PackingPrintingAndTakingApart)
{
  // Exercise, application, entity and site take 16 bits each from the top down, so 65535 must fill
  // its part without spilling into the application.
  EXPECT_EQ(DISPlugin::uniqueID(3, 7, 65535, 1), 0x00030007FFFF0001ull);
  EXPECT_EQ(DISPlugin::uniqueIDToStr(0), "0 ex: 0 s: 0 a: 0 e: 0");
  EXPECT_EQ(DISPlugin::uniqueIDToStr(7), "7 ex: 0 s: 7 a: 0 e: 0");
  // The text lists the site before the application and the entity, which is not the packed order:
  // the lowest 16 bits, here 1, are printed second.
  EXPECT_EQ(DISPlugin::uniqueIDToStr(0x00030007FFFF0001ul), "844459289804801 ex: 3 s: 1 a: 7 e: 65535");
  unsigned short exercise = 0, application = 0, entity = 0, site = 0;
  DISPlugin::breakUniqueID(0xAB03000700110002ul, &exercise, &application, &entity, &site);
  EXPECT_EQ(exercise, 0xAB03) << "bits 48 to 63 whole";
  EXPECT_EQ(application, 7);
  EXPECT_EQ(entity, 0x11);
  EXPECT_EQ(site, 2);
}

TEST(DisHelpers, CategoryMatchesReadableFilesAndTheStartOfTheHour)
{
  // A null map or a missing key is no match, the comparison respects case, and an empty value
  // matches only because its key is present.
  const std::map<std::string, std::string> categories = {{"Force", "Friendly"}, {"Empty", ""}};
  EXPECT_FALSE(DISPlugin::doesCategoryMatch(nullptr, "Force", "Friendly"));
  EXPECT_FALSE(DISPlugin::doesCategoryMatch(&categories, "Kind", "Friendly"));
  EXPECT_FALSE(DISPlugin::doesCategoryMatch(&categories, "Force", "friendly"));
  EXPECT_TRUE(DISPlugin::doesCategoryMatch(&categories, "Force", "Friendly"));
  EXPECT_TRUE(DISPlugin::doesCategoryMatch(&categories, "Empty", ""));

  EXPECT_FALSE(DISPlugin::isReadableFile(""));
  EXPECT_FALSE(DISPlugin::isReadableFile("/nonexistent/korv/dis.cfg"));
  // A directory exists but does not count as a readable file.
  EXPECT_FALSE(DISPlugin::isReadableFile(std::filesystem::temp_directory_path().string()));
  const std::string file = (std::filesystem::temp_directory_path() / "korv_dis_readable.cfg").string();
  // Creates an empty file, since having no content must not make a file unreadable. It is closed
  // before the check and removed afterwards.
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(DISPlugin::isReadableFile(file));
  std::remove(file.c_str());

  // 2024-03-05 12:34:56.789 UTC is 1709642096.789 s since 1970.
  korvCore::ScopedSystemTimeSource clock(
      [] { return korvCore::SystemClockReading{1709642096, 789000}; });
  // The fixed time is 34 min 56.789 s past the hour. Taking 2096.789 from 1709642096.789 leaves
  // 1709640000. The tolerance allows for a double's spacing of about 2.4e-7 at this size.
  EXPECT_NEAR(DISPlugin::systemTimeOfCurrentHour(), 1709640000.0, 1e-6);
}
}
