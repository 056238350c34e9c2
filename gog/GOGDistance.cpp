#include "gog/GOGDistance.h"

namespace UTILS
{
namespace
{
bool isLengthUnit(UnitType_t unit)
{
  return unit > UNITS_METERS && unit <= UNITS_KILOFEET;
}
}

double convertDistance(UnitType_t from, UnitType_t to, double value)
{
  // Into and out of metres through the catalogue: the metre's own factors are 1.
  const double metres = isLengthUnit(from) ? unitsConvertValue(from, UNITS_METERS, value) : value;
  return isLengthUnit(to) ? unitsConvertValue(UNITS_METERS, to, metres) : metres;
}
}
