#ifndef KORV_KESTRIX_DISENUMERATIONS_H
#define KORV_KESTRIX_DISENUMERATIONS_H

// Texts of DIS enumeration values (the values are IEEE 1278.1's and the SISO
// enumerations'; the texts are the plug-in's own, shown to users and attached to
// entities), the colour of an emitter function, a beam's scan angle and the time of
// a DIS time stamp. Pure functions, safe from any thread. A value a table does not
// hold gives the table's default text.

#include <cstdint>
#include <string>

namespace UTILS
{
// 0 "Other"; otherwise by force % 3: 1 "Friendly", 2 "Opposing", 0 "Neutral".
std::string getForceStringDIS(std::uint16_t force);
std::string getKindStringDIS(std::uint8_t kind);                    // default "Other"
std::string getPlatformDomainStringDIS(std::uint8_t domain);        // default "Other"
std::string getMunitionDomainStringDIS(std::uint8_t domain);        // default "Other"
std::string getCountryStringDIS(std::uint16_t country);             // default "Other"
std::string getDetonationWarheadStringDIS(std::uint32_t warhead);   // default "Other"
std::string getDetonationResultStringDIS(std::uint16_t result);     // default "Other"
// 0 is "Other"; values without a function "Unknown".
std::string getEmitterFunction(std::uint8_t function);
// 0xRRGGBBAA, alpha always 0x37; 0x00000037 for values without a colour.
std::uint32_t getEmitterColor(std::uint8_t function);
// width * sync / 100 + centre, in single precision in that order (angles in
// radians, the sweep sync in percent).
float getScanAngle(float width, float center, float sweepSync);
// Bits 3 and 4 of an entity appearance: "No damage", "Slight damage", "Moderate
// damage", "Destroyed".
std::string getDamageStringDIS(std::int32_t appearance);
// Bit 23 of an entity appearance: 1 for a deactivated entity.
int getDeactivatedState(std::int32_t appearance);
// The seconds past the hour of a DIS time stamp (its upper 31 bits times
// 1.676380635082242e-6); `*absolute` receives bit 0 (true: absolute time).
double convertTimeFromDIS(std::uint32_t timeStamp, bool* absolute);

// Seconds past the hour per unit of a DIS time value.
constexpr double DIS_TIME_UNIT_SECONDS = 1.676380635082242e-6;
}

#endif
