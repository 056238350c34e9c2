#ifndef KORV_GOG_GOGDISTANCE_H
#define KORV_GOG_GOGDISTANCE_H

#include "utils/UnitConvenienceFunctions.h"

namespace UTILS
{
// The distance in `to` units: the value times the length factor of `from` into
// metres, then times the factor of `to` out of metres, with the unit catalogue's
// length factors (feet into metres 0.30479999, out of metres 3.28084). Unlike
// unitsConvertValue no unit class is checked: every code that is not a length unit
// (21 to 32; metres too) uses the factor 1 on its side.
double convertDistance(UnitType_t from, UnitType_t to, double value);
}

#endif
