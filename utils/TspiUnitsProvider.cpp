/*
 * Keeps a set of TSPI display settings in plain fields and supplies a converter that yields zero.
 * Setters and getters touch one field each, without checks or side effects, so they may be called
 * in any order. Copying from another provider goes through its virtual getters, while the
 * converter object stays shared between the copies.
 */
#include "utils/TspiUnitsProvider.h"

#include "core/Coordinate.h"
#include "core/MagneticVariance.h"
#include "core/TimeFormatter.h"

namespace UTILS
{
// The parameters are unnamed because they are unread. The bearing passed in is not echoed: 1.2 rad
// in gives 0.0 out.
double NullDatumConvert::convertMagneticDatum(const korvCore::Vec3&, const korvCore::TimeStamp&, double,
                                              korvCore::CoordinateSystem, korvCore::MagneticVariance,
                                              korvCore::MagneticVariance, double) const
{
  return 0.0;
}

// Not const, unlike the magnetic call, because the interface declares it so; a const reference to
// a converter cannot call it.
double NullDatumConvert::convertVerticalDatum(const korvCore::Vec3&, const korvCore::TimeStamp&,
                                              korvCore::CoordinateSystem, korvCore::VerticalDatum,
                                              korvCore::VerticalDatum, double)
{
  return 0.0;
}

// Sets just the four members whose enums the header only forward declares, since their enumerators
// are not visible there. The other settings take their in-class defaults, and the converter
// pointer starts null.
TspiUnitsProviderAdapter::TspiUnitsProviderAdapter()
  : timeFormat_(korvCore::FMT_ORDINAL),
    coordinateSystem_(korvCore::COORD_SYS_ECEF),
    verticalDatum_(korvCore::VERTDATUM_WGS84),
    magneticVariance_(korvCore::MAGVAR_TRUE)
{
}

// Takes a snapshot: later changes to the other provider's settings do not show here. A setting
// added to the class needs a line here too, or copies would silently get its in-class default.
TspiUnitsProviderAdapter::TspiUnitsProviderAdapter(const TspiUnitsProvider& other)
  : timeFormat_(other.timeFormat()),
    geodeticPrecision_(other.geodeticPrecision()),
    geodeticUnits_(other.geodeticUnits()),
    angleUnits_(other.angleUnits()),
    altitudeUnits_(other.altitudeUnits()),
    distanceUnits_(other.distanceUnits()),
    speedUnits_(other.speedUnits()),
    coordinateSystem_(other.coordinateSystem()),
    verticalDatum_(other.verticalDatum()),
    magneticVariance_(other.magneticVariance()),
    precision_(other.precision()),
    referenceYear_(other.referenceYear()),
    datumConvert_(other.datumConvert())
{
}

// The cast selects the overload above; without it the constructor would delegate to itself. What
// gets copied is what the getters return, whereas the defaulted assignment copies the fields
// directly.
TspiUnitsProviderAdapter::TspiUnitsProviderAdapter(const TspiUnitsProviderAdapter& other)
  : TspiUnitsProviderAdapter(static_cast<const TspiUnitsProvider&>(other))
{
}

TspiUnitsProviderAdapter::~TspiUnitsProviderAdapter() = default;

void TspiUnitsProviderAdapter::setTimeFormat(korvCore::TimeFormat format) { timeFormat_ = format; }
void TspiUnitsProviderAdapter::setGeodeticPrecision(unsigned int precision) { geodeticPrecision_ = precision; }
void TspiUnitsProviderAdapter::setGeodeticUnits(UnitType_t units) { geodeticUnits_ = units; }
void TspiUnitsProviderAdapter::setAngleUnits(UnitType_t units) { angleUnits_ = units; }
void TspiUnitsProviderAdapter::setAltitudeUnits(UnitType_t units) { altitudeUnits_ = units; }
void TspiUnitsProviderAdapter::setDistanceUnits(UnitType_t units) { distanceUnits_ = units; }
void TspiUnitsProviderAdapter::setSpeedUnits(UnitType_t units) { speedUnits_ = units; }
void TspiUnitsProviderAdapter::setCoordinateSystem(korvCore::CoordinateSystem system) { coordinateSystem_ = system; }
void TspiUnitsProviderAdapter::setVerticalDatum(korvCore::VerticalDatum datum) { verticalDatum_ = datum; }
void TspiUnitsProviderAdapter::setMagneticVariance(korvCore::MagneticVariance reference)
{
  magneticVariance_ = reference;
}
void TspiUnitsProviderAdapter::setPrecision(unsigned int precision) { precision_ = precision; }
void TspiUnitsProviderAdapter::setReferenceYear(int year) { referenceYear_ = year; }
// Passing null removes the converter. The previous one is destroyed here if nothing else owns it.
void TspiUnitsProviderAdapter::setDatumConvert(std::shared_ptr<DatumConvertInterface> converter)
{
  datumConvert_ = std::move(converter);
}

korvCore::TimeFormat TspiUnitsProviderAdapter::timeFormat() const { return timeFormat_; }
unsigned int TspiUnitsProviderAdapter::geodeticPrecision() const { return geodeticPrecision_; }
UnitType_t TspiUnitsProviderAdapter::geodeticUnits() const { return geodeticUnits_; }
UnitType_t TspiUnitsProviderAdapter::angleUnits() const { return angleUnits_; }
UnitType_t TspiUnitsProviderAdapter::altitudeUnits() const { return altitudeUnits_; }
UnitType_t TspiUnitsProviderAdapter::distanceUnits() const { return distanceUnits_; }
UnitType_t TspiUnitsProviderAdapter::speedUnits() const { return speedUnits_; }
korvCore::CoordinateSystem TspiUnitsProviderAdapter::coordinateSystem() const { return coordinateSystem_; }
korvCore::VerticalDatum TspiUnitsProviderAdapter::verticalDatum() const { return verticalDatum_; }
korvCore::MagneticVariance TspiUnitsProviderAdapter::magneticVariance() const { return magneticVariance_; }
unsigned int TspiUnitsProviderAdapter::precision() const { return precision_; }
int TspiUnitsProviderAdapter::referenceYear() const { return referenceYear_; }
// Null until a converter is set. The returned pointer shares ownership, so the converter survives
// a later setDatumConvert call while the caller holds it.
std::shared_ptr<DatumConvertInterface> TspiUnitsProviderAdapter::datumConvert() const { return datumConvert_; }
}
