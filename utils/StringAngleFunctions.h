#ifndef KORV_UTILS_STRINGANGLEFUNCTIONS_H
#define KORV_UTILS_STRINGANGLEFUNCTIONS_H

// Angles and geodetic positions as text: latitude and longitude in the geodetic
// form a unit code chooses, angle-unit names, and a general angle writer with
// wrapping, degree-minute(-second) fields, marks and hexadecimal digits.
// Latitudes, longitudes and radian angles are radians. Nothing throws.

#include <string>

#include "utils/TextFormatCodes.h"
#include "utils/UnitConvenienceFunctions.h"

namespace korvCore
{
enum DegreeSymbolFormat : int;
}

namespace UTILS
{
// Angle-unit names (one copy per translation unit).
const std::string CU_ANGLE_STRING_UNKNOWN = "unknown";
const std::string CU_ANGLE_STRING_RADIANS = "radians";
const std::string CU_ANGLE_STRING_DEGREES = "degrees";
const std::string CU_ANGLE_STRING_BAM = "bam";
const std::string CU_ANGLE_STRING_MIL = "mils";
const std::string CU_ANGLE_STRING_MILLIRADIANS = "milliradians";

// korvCore::printLatitude / printLongitude in the geodetic form of the unit:
// Radians and UTM radians, Degrees degrees, Degrees Minutes and Degrees Minutes
// Seconds those forms, BAM, mils and milliradians theirs; any other unit radians.
std::string getStringFromLatitude(double latitude, UnitType_t units, bool allNumerics, unsigned long precision,
                                  korvCore::DegreeSymbolFormat symbol);
std::string getStringFromLongitude(double longitude, UnitType_t units, bool allNumerics, unsigned long precision,
                                   korvCore::DegreeSymbolFormat symbol);
// The latitude text, two blanks, the longitude text.
std::string getStringFromGeodeticPos(double latitude, double longitude, UnitType_t units, bool allNumerics,
                                     unsigned long precision, korvCore::DegreeSymbolFormat symbol);

// "radians", "degrees", "bam", "mils", "milliradians" (any letter case) to their
// codes; any other name gives 0 after a "WARNING:  " line on standard error.
UnitType_t str2AngleUnitsValue(const std::string& name);
// The name of Radians, Degrees, BAM, Angular Mil or Milliradians; "unknown" for
// any other code.
std::string angleUnitsValue2Str(UnitType_t units);

// The angle `value` (in inUnits; Degrees Minutes (Seconds) values are decimal
// degrees, any non-angle unit counts as radians) written in outUnits after
// wrapping by `format`, with min(precision, 16) decimals in its last field.
// Degrees Minutes carries minutes that round to 60 into the degrees (and 360 to
// 0); Degrees Minutes Seconds carries nothing. withMarks adds the minute and
// second marks (' and "); the degree mark comes from `symbol` alone. Hexadecimal
// digits write the whole parts. UTM and non-angle outputs give
// "FORMAT_NOT_RECOGNIZED".
std::string getAngleStringFromValue(UnitType_t inUnits, double value, UnitType_t outUnits, unsigned long precision,
                                    AngleFormat_t format, NumericBase_t base, korvCore::DegreeSymbolFormat symbol,
                                    bool withMarks);
}

#endif
