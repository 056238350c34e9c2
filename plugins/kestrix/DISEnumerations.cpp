/*
 * Turns numeric DIS codes into display texts and emitter colours, and unpacks appearance bits,
 * scan angles and time stamps. Codes without gaps sit in plain arrays read by position through
 * indexed(); the sparse country and warhead codes sit in value-sorted tables searched by lookup();
 * emitter functions, which carry a colour too, are scanned by emitterFunction(). The public
 * functions at the end pick a table and hand the code on, so a code outside it ends as a default
 * text or colour, not as an error. The tables are constant and calls keep no state.
 */
#include "plugins/kestrix/DISEnumerations.h"

#include <algorithm>

#include "utils/CategoryTexts.h"

namespace UTILS
{
namespace
{
// One row of a table searched by lookup(). Rows must stay in ascending order of value, without
// duplicates, because the search is binary: a row added out of order can make itself or its
// neighbours impossible to find.
struct Named
{
  // Wide enough for the 32-bit warhead codes; the 16-bit country codes widen to it without loss.
  std::uint32_t value;
  const char* text;
};

// Countries of the DIS country enumeration (1 to 266 less five retired codes).
const Named kCountries[] = {
    {1, "Afghanistan"}, {2, "Albania"}, {3, "Algeria"}, {4, "American Samoa"}, {5, "Andorra"}, {6, "Angola"},
    {7, "Anguilla"}, {8, "Antarctica"}, {9, "Antigua and Barbuda"}, {10, "Argentina"}, {11, "Aruba"},
    {12, "Ashmore and Cartier Islands"}, {13, "Australia"}, {14, "Austria"}, {15, "Bahamas"}, {16, "Bahrain"},
    {17, "Baker Island"}, {18, "Bangladesh"}, {19, "Barbados"}, {20, "Bassas da India"}, {21, "Belgium"},
    {22, "Belize"}, {23, "Dahomey"}, {24, "Bermuda"}, {25, "Bhutan"}, {26, "Bolivia"}, {27, "Botswana"},
    {28, "Bouvet Island"}, {29, "Brazil"}, {30, "British Indian Ocean Territory"}, {31, "British Virgin Islands"},
    {32, "Brunei"}, {33, "Bulgaria"}, {34, "Burkina"}, {35, "Myanmar"}, {36, "Burundi"}, {37, "Cambodia"},
    {38, "Cameroon"}, {39, "Canada"}, {40, "Cape Verde"}, {41, "Cayman Islands"}, {42, "Central African Republic"},
    {43, "Chad"}, {44, "Chile"}, {45, "China"}, {46, "Christmas Island"}, {47, "Cocos Islands"}, {48, "Colombia"},
    {49, "Comoros"}, {50, "Congo"}, {51, "Cook Islands"}, {52, "Coral Sea Islands"}, {53, "Costa Rica"}, {54, "Cuba"},
    {55, "Cyprus"}, {56, "Czechoslovakia"}, {57, "Denmark"}, {58, "Djibouti"}, {59, "Dominica"},
    {60, "Dominican Republic"}, {61, "Ecuador"}, {62, "Egypt"}, {63, "El Salvador"}, {64, "Equatorial Guinea"},
    {65, "Ethiopia"}, {66, "Europa Island"}, {67, "Falkland Islands"}, {68, "Faroe Islands"}, {69, "Fiji"},
    {70, "Finland"}, {71, "France"}, {72, "French Guiana"}, {73, "French Polynesia"},
    {74, "French Southern and Antarctic Islands"}, {75, "Gabon"}, {76, "Gambia"}, {77, "Gaza Strip"}, {78, "Germany"},
    {79, "Ghana"}, {80, "Gibraltar"}, {81, "Glorioso Islands"}, {82, "Greece"}, {83, "Greenland"}, {84, "Grenada"},
    {85, "Guadaloupe"}, {86, "Guam"}, {87, "Guatemala"}, {88, "Guernsey"}, {89, "Guinea"}, {90, "Guinea-Bissau"},
    {91, "Guyana"}, {92, "Haiti"}, {93, "Heard Island and McDonald Islands"}, {94, "Honduras"}, {95, "Hong Kong"},
    {96, "Howland Island"}, {97, "Hungary"}, {98, "Iceland"}, {99, "India"}, {100, "Indonesia"}, {101, "Iran"},
    {102, "Iraq"}, {104, "Ireland"}, {105, "Israel"}, {106, "Italy"}, {107, "Ivory Coast"}, {108, "Jamaica"},
    {109, "Jan Mayen"}, {110, "Japan"}, {111, "Jarvis Island"}, {112, "Jersey"}, {113, "Johnston Atoll"},
    {114, "Jordan"}, {115, "Juan de Nova Island"}, {116, "Kenya"}, {117, "Kingman Reef"}, {118, "Kiribati"},
    {119, "North Korea"}, {120, "South Korea"}, {121, "Kuwait"}, {122, "Laos"}, {123, "Lebanon"}, {124, "Lesotho"},
    {125, "Liberia"}, {126, "Libya"}, {127, "Liechtenstein"}, {128, "Luxembourg"}, {129, "Madagascar"},
    {130, "Macau"}, {131, "Malawi"}, {132, "Malaysia"}, {133, "Maldives"}, {134, "Mali"}, {135, "Malta"},
    {136, "Isle of Man"}, {137, "Marshall Islands"}, {138, "Martinique"}, {139, "Mauritania"}, {140, "Mauritius"},
    {141, "Mayotte"}, {142, "Mexico"}, {143, "Micronesia"}, {144, "Monaco"}, {145, "Mongolia"}, {146, "Montserrat"},
    {147, "Morocco"}, {148, "Mozambique"}, {149, "Namibia"}, {150, "Nauru"}, {151, "Navassa Island"}, {152, "Nepal"},
    {153, "Netherlands"}, {154, "Netherlands Antilles"}, {155, "New Caledonia"}, {156, "New Zealand"},
    {157, "Nicaragua"}, {158, "Niger"}, {159, "Nigeria"}, {160, "Niue"}, {161, "Norfolk Island"},
    {162, "Northern Mariana Islands"}, {163, "Norway"}, {164, "Oman"}, {165, "Pakistan"}, {166, "Palmyra Atoll"},
    {168, "Panama"}, {169, "Papua New Guinea"}, {170, "Paracel Islands"}, {171, "Paraguay"}, {172, "Peru"},
    {173, "Philippines"}, {174, "Pitcairn Islands"}, {175, "Poland"}, {176, "Portugal"}, {177, "Puerto Rico"},
    {178, "Qatar"}, {179, "Reunion"}, {180, "Romania"}, {181, "Rwanda"}, {182, "St. Kitts and Nevis"},
    {183, "St. Helena"}, {184, "St. Lucia"}, {185, "St. Pierre and Miquelon"},
    {186, "St. Vincent and the Grenadines"}, {187, "San Marino"}, {188, "Sao Tome and Principe"},
    {189, "Saudi Arabia"}, {190, "Senegal"}, {191, "Seychelles"}, {192, "Sierra Leone"}, {193, "Singapore"},
    {194, "Solomon Islands"}, {195, "Somalia"}, {196, "South Georgia and the South Sandwich Islands"},
    {197, "South Africa"}, {198, "Spain"}, {199, "Spratly Islands"}, {200, "Sri Lanka"}, {201, "Sudan"},
    {202, "Suriname"}, {203, "Svalbard"}, {204, "Swaziland"}, {205, "Sweden"}, {206, "Switzerland"}, {207, "Syria"},
    {208, "Taiwanv"}, {209, "Tanzania"}, {210, "Thailand"}, {211, "Togo"}, {212, "Tokelau"}, {213, "Tonga"},
    {214, "Trinidad and Tobago"}, {215, "Tromelin Island"}, {216, "Palau"}, {217, "Tunisia"}, {218, "Turkey"},
    {219, "Turks and Caicos Islands"}, {220, "Tuvalu"}, {221, "Uganda"}, {222, "Commonwealth of Independent States"},
    {223, "United Arab Emirates"}, {224, "United Kingdom"}, {225, "United States"}, {226, "Uruguay"},
    {227, "Vanuatu"}, {228, "Vatican City"}, {229, "Venezuela"}, {230, "Vietnam"}, {231, "Virgin Islands"},
    {232, "Wake Island"}, {233, "Wallis and Futuna"}, {234, "Western Sahara"}, {235, "West Bank"},
    {236, "Western Samoa"}, {237, "Yemen"}, {241, "Zaire"}, {242, "Zambia"}, {243, "Zimbabwe"}, {244, "Armenia"},
    {245, "Azerbaijan"}, {246, "Belarus"}, {247, "Bosnia and Hercegovina"}, {248, "Clipperton Island"},
    {249, "Croatia"}, {250, "Estonia"}, {251, "Georgia"}, {252, "Kazakhstan"}, {253, "Kyrgyzstan"}, {254, "Latvia"},
    {255, "Lithuania"}, {256, "Macedonia"}, {257, "Midway Islands"}, {258, "Moldova"}, {259, "Montenegro"},
    {260, "Russia"}, {261, "Serbia"}, {262, "Slovenia"}, {263, "Tajikistan"}, {264, "Turkmenistan"}, {265, "Ukraine"},
    {266, "Uzbekistan"},
};

// Warheads of the munition descriptor.
const Named kWarheads[] = {
    {8, "Cargo (Variable Submunitions)"}, {16, "Fuel/Air Explosive"}, {24, "Glass Beads"}, {25, "1 um Glass Beads"},
    {26, "5 um Glass Beads"}, {27, "10 um Glass Beads"}, {1000, "High Explosive (HE)"}, {1100, "HE, Plastic"},
    {1200, "HE, Incendiary"}, {1300, "HE, Fragmentation"}, {1400, "HE, Antitank"}, {1500, "HE, Bomblets"},
    {1600, "HE, Shaped Charge"}, {1610, "HE, Continuous Rod"}, {1615, "HE, Tungsten Ball"},
    {1620, "HE, Blast Fragmentation"}, {1625, "HE, Steerable Darts with HE"}, {1630, "HE, Darts"},
    {1635, "HE, Flechettes"}, {1640, "HE, Directed Fragmentation"}, {1645, "HE, Semi-Armor Piercing (SAP)"},
    {1650, "HE, Shaped Charge Fragmentation"}, {1655, "HE, Semi-Armor Piercing, Fragmentation"},
    {1660, "HE, Hollow Charge"}, {1665, "HE, Double Hollow Charge"}, {1670, "HE, General Purpose"},
    {1675, "HE, Blast Penetrator"}, {1680, "HE, Rod Penetrator"}, {1685, "HE, Antipersonnel"}, {2000, "Smoke"},
    {3000, "Illumination"}, {4000, "Practice"}, {5000, "Kinetic"}, {6000, "Mines"}, {7000, "Nuclear"},
    {7010, "Nuclear, IMT"}, {8000, "Chemical, General"}, {8100, "Chemical, Blister Agent"}, {8110, "HD (Mustard)"},
    {8115, "Thickened HD (Mustard)"}, {8120, "Dusty HD (Mustard)"}, {8200, "Chemical, Blood Agent"},
    {8210, "AC (HCN)"}, {8215, "CK (CNCI)"}, {8220, "CG (Phosgene)"}, {8300, "Chemical, Nerve Agent"}, {8310, "VX"},
    {8315, "Thickened VX"}, {8320, "Dusty VX"}, {8325, "GA (Tabun)"}, {8330, "Thickened GA (Tabun)"},
    {8335, "Dusty GA (Tabun)"}, {8340, "GB (Sarin)"}, {8345, "Thickened GB (Sarin)"}, {8350, "Dusty GB (Sarin)"},
    {8355, "GD (Soman)"}, {8360, "Thickened GD (Soman)"}, {8365, "Dusty GD (Soman)"}, {8370, "GF"},
    {8375, "Thickened GF"}, {8380, "Dusty GF"}, {9000, "Biological"}, {9100, "Biological, Virus"},
    {9200, "Biological, Bacteria"}, {9300, "Biological, Rickettsia"},
    {9400, "Biological, Genetically Modified Micro-organisms"}, {9500, "Biological, Toxin"},
};

// The position is the code, so a text inserted in the middle would shift the later codes. Ten rows
// cover kinds 0 to 9, and row 0 doubles as the answer for larger values.
const char* const kKinds[] = {"Other",  "Platform",         "Munition", "Life Form", "Environmental",
                              "Cultural Feature", "Supply", "Radio", "Expendable", "Sensor-Emitter"};
// Domains 0 to 5 of a platform. The same number means something else for a munition: 3 is
// "Surface" here and "Anti-Guided Weapon" in the next table.
const char* const kPlatformDomains[] = {"Other", "Ground", "Air", "Surface", "Subsurface", "Space"};
// Domains 0 to 12 of a munition; 13 and above read as "Other".
const char* const kMunitionDomains[] = {"Other",         "Anti-Air",            "Anti-Armor", "Anti-Guided Weapon",
                                        "Antiradar",     "Antisatellite",       "Antiship",   "Antisubmarine",
                                        "Antipersonnel", "Battlefield Support", "Strategic",  "Tactical",
                                        "Directed Energy Weapon"};
// Results 0 to 33 by position: 5 is "Detonation", 33 the miss with both causes. A new text belongs
// at the end, and a skipped code would need a filler row to keep the later positions right.
const char* const kResults[] = {"Other",
                                "Entity Impact",
                                "Entity Proximate Detonation",
                                "Ground Impact",
                                "Ground Proximate Detonation",
                                "Detonation",
                                "None or No Detonation (Dud)",
                                "HE hit, small",
                                "HE hit, medium",
                                "HE hit, large",
                                "Armor-piercing hit",
                                "Dirt blast, small",
                                "Dirt blast, medium",
                                "Dirt blast, large",
                                "Water blast, small",
                                "Water blast, medium",
                                "Water blast, large",
                                "Air hit",
                                "Building hit, small",
                                "Building hit, medium",
                                "Building hit, large",
                                "Mine-clearing line charge",
                                "Environment object impact",
                                "Environment object proximate detonation",
                                "Water Impact",
                                "Air Burst",
                                "Kill with fragment type 1",
                                "Kill with fragment type 2",
                                "Kill with fragment type 3",
                                "Kill with fragment type 1 after fly-out failure",
                                "Kill with fragment type 2 after fly-out failure",
                                "Miss due to fly-out failure",
                                "Miss due to end-game failure",
                                "Miss due to fly-out and end-game failure"};

// Name and colour of one emitter function, kept in one row so that both getters answer from the
// same match. Rows are found by equality, so they need no order, but a repeated value would hide
// its later row.
struct EmitterFunction
{
  std::uint8_t value;
  const char* text;
  // Packed as 0xRRGGBBAA: 0xFF000037 for tracking is red FF, green 00, blue 00 and alpha 37, which
  // is 55 of 255 or about 22 percent opaque.
  std::uint32_t color;
};

// The codes jump from 16 to 64 and from 66 to 96, so the position cannot serve as the code here.
const EmitterFunction kEmitterFunctions[] = {
    {0, "Other", 0xFFFFFF37},
    {1, "Multi-function", 0xA0522D37},
    {2, "Early Warning/Surveillance", 0x3D59AB37},
    {3, "Height Finding", 0x7FFF0037},
    {4, "Fire Control", 0xED912137},
    {5, "Acquisition/Detection", 0xFFF8DC37},
    {6, "Tracking", 0xFF000037},
    {7, "Guidance/Illumination", 0xFFFF0037},
    {8, "Firing point/launch point location", 0xFF7F5037},
    {9, "Ranging", 0xFFD70037},
    {10, "Radar Altimeter", 0x87CEEB37},
    {11, "Imaging", 0xC0C0C037},
    {12, "Motion Detection", 0xF5DEB337},
    {13, "Navigation", 0x9ACD3237},
    {14, "Weather", 0x54FF9F37},
    {15, "Instrumentation", 0xE3CF5737},
    {16, "Identification/Classification", 0x5F9EA037},
    {64, "Jamming, noise", 0xA020F037},
    {65, "Jamming, deception", 0x87265737},
    {66, "Decoy", 0x00FF0037},
    {96, "Weapon, non-lethal", 0xD8BFD837},
    {97, "Weapon, lethal", 0x96000037},
};
// Black with the alpha of the table rows. Function 0 has its own row in white, so it differs from
// an unlisted function in colour as well as in text.
constexpr std::uint32_t kNoEmitterColor = 0x00000037;

// The text of `value` in a table sorted by value; `fallback` when it holds none.
template <std::size_t N>
std::string lookup(const Named (&table)[N], std::uint32_t value, const char* fallback)
{
  const Named* end = table + N;
  // Stops at the first row whose value is not below the wanted one. The lambda takes the row first
  // and the plain number second, the order in which lower_bound passes them.
  const Named* it = std::lower_bound(table, end, value, [](const Named& n, std::uint32_t v) { return n.value < v; });
  // The end test comes first, because a code above the last row leaves no row to read. Stopping on
  // a row is not yet a match: country 103 stops at the row of 104 and gives the fallback, while
  // 104 itself gives "Ireland".
  return it != end && it->value == value ? it->text : fallback;
}

// Reads a table whose positions are the codes. N is deduced from the array, so an added row widens
// the accepted range by itself.
template <std::size_t N>
std::string indexed(const char* const (&table)[N], unsigned value)
{
  // Row 0 must hold the default text. With the ten kinds, 9 gives "Sensor-Emitter" and 10 falls
  // back to "Other". The value is unsigned, so the upper test alone keeps the index inside the
  // table.
  return value < N ? table[value] : table[0];
}

// Gives the row of an emitter function, or null when there is none, which both callers test before
// use. The pointer leads into the constant table: it stays valid and must not be freed.
const EmitterFunction* emitterFunction(std::uint8_t function)
{
  for (const EmitterFunction& f : kEmitterFunctions)
  {
    if (f.value == function)
      return &f;
  }
  // Reached for codes in the gaps, such as 17 or 67, and for those above 97.
  return nullptr;
}
}

std::string getForceStringDIS(std::uint16_t force)
{
  // Zero must be caught before the remainder is taken: 0 % 3 is 0 and would come out as neutral,
  // like 3 and 6.
  if (force == 0)
    return AFFINITY_OTHER_VALUE;
  // Non-zero forces repeat in threes: 1, 4 and 7 are friendly, 2, 5 and 8 opposing, 3, 6 and 9
  // neutral.
  switch (force % 3)
  {
  case 1: return AFFINITY_FRIENDLY_VALUE;
  case 2: return AFFINITY_OPPOSING_VALUE;
  default: return AFFINITY_NEUTRAL_VALUE;
  }
}

std::string getKindStringDIS(std::uint8_t kind) { return indexed(kKinds, kind); }
// The kind is not checked here, so the caller must choose between this function and the munition
// one by the entity's kind.
std::string getPlatformDomainStringDIS(std::uint8_t domain) { return indexed(kPlatformDomains, domain); }
std::string getMunitionDomainStringDIS(std::uint8_t domain) { return indexed(kMunitionDomains, domain); }
// No country row has the text "Other", so that answer means the code is not listed.
std::string getCountryStringDIS(std::uint16_t country) { return lookup(kCountries, country, "Other"); }
// Needs an exact code: 1610 is "HE, Continuous Rod", but 1611 gives "Other" and not the text of
// its group, 1600.
std::string getDetonationWarheadStringDIS(std::uint32_t warhead) { return lookup(kWarheads, warhead, "Other"); }
// Result 0 and results from 34 up both read "Other", so the text does not tell a listed code from
// an unlisted one.
std::string getDetonationResultStringDIS(std::uint16_t result) { return indexed(kResults, result); }

std::string getEmitterFunction(std::uint8_t function)
{
  const EmitterFunction* f = emitterFunction(function);
  // Unlike the position tables, an unlisted code does not fall back to row 0, so "Other" here
  // means that function 0 was really given.
  return f != nullptr ? f->text : "Unknown";
}

std::uint32_t getEmitterColor(std::uint8_t function)
{
  const EmitterFunction* f = emitterFunction(function);
  return f != nullptr ? f->color : kNoEmitterColor;
}

// The sweep sync is the share of the width added to the centre: 0 gives the centre itself, 100 the
// centre plus the full width. Width 2, centre 0.5 and sync 25 give 50, then 0.5, then 1.0. The
// result is neither clamped nor wrapped to a full turn.
float getScanAngle(float width, float center, float sweepSync)
{
  // Each step is stored in a float of its own; merging or reordering them can change the last
  // digits of the result.
  const float product = width * sweepSync;
  const float share = product / 100.0f;
  return share + center;
}

std::string getDamageStringDIS(std::int32_t appearance)
{
  static const char* const kDamage[] = {"No damage", "Slight damage", "Moderate damage", "Destroyed"};
  // The cast to unsigned makes the shift bring in zeros for a negative appearance, and the mask
  // keeps the index within the four rows. Appearance 0x10 gives 2, "Moderate damage"; 0x18 gives
  // 3, "Destroyed".
  return kDamage[(static_cast<std::uint32_t>(appearance) >> 3) & 3u];
}

int getDeactivatedState(std::int32_t appearance)
{
  // 0x00800000 has just this bit set and gives 1. The mask drops the higher bits, so the answer is
  // 0 or 1 whatever else the appearance holds.
  return static_cast<int>((static_cast<std::uint32_t>(appearance) >> 23) & 1u);
}

double convertTimeFromDIS(std::uint32_t timeStamp, bool* absolute)
{
  // A caller that needs just the seconds may pass null.
  if (absolute != nullptr)
    *absolute = (timeStamp & 1u) != 0;
  // The shift drops the flag bit before scaling. 0x80000001 is absolute and holds 1073741824
  // units, about 1800 seconds or half an hour; the largest value comes to about 3600 seconds.
  return static_cast<double>(timeStamp >> 1) * DIS_TIME_UNIT_SECONDS;
}
}
