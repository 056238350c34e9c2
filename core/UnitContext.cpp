#include "core/UnitContext.h"

namespace korvCore
{

UnitContext::~UnitContext() = default;

UnitContextAdapter::UnitContextAdapter()
  : distanceUnits_(Units::METERS),
    altitudeUnits_(Units::METERS),
    angleUnits_(Units::DEGREES),
    speedUnits_(Units::METERS_PER_SECOND)
{
  datumConvert_ = std::make_shared<MagneticDatumConvert>();
}

// The members go in reverse order: the datum converter first, then the speed, angle, altitude and
// distance units.
UnitContextAdapter::~UnitContextAdapter() = default;

void UnitContextAdapter::setDatumConvert(std::shared_ptr<DatumConvert> convert)
{
  if (convert)
    datumConvert_ = std::move(convert);
  else
    datumConvert_ = std::make_shared<MagneticDatumConvert>();
}

}
