/*
 * Loads the editor's settings from the host registry when constructed and stores them again when
 * destroyed. Units and precision live in the provider adapter, so the formatters that get
 * unitsProvider() see the same values as the getters; the coordinate system and the auto-delete
 * flag are plain members. Stored texts are checked while loading, whereas the setters take what
 * they are given. Code that reads a setting during its own shutdown, as QuickDrawManager does with
 * autoDelete(), must be destroyed before this object.
 */
#include "plugins/shapewright/Preferences.h"

#include <iostream>

#include "framework/gui/PIRegistry.h"
#include "utils/StringConvert.h"
#include "utils/TspiUnitsProvider.h"

namespace OverlayEditor
{
const char* const LLA_STRING = "LLA";
const char* const MGRS_STRING = "MGRS";
const char* const COORD_SYSTEM_KEY = "OverlayEditorCoordinateSystem";
const char* const AUTO_DELETE_KEY = "AutoDeleteGogFilesOnExit";

namespace
{
const char* const RANGE_UNITS_KEY = "RangeUnits";
const char* const ALTITUDE_UNITS_KEY = "AltitudeUnits";
const char* const ANGLE_UNITS_KEY = "AngleUnits";
const char* const GEODETIC_UNITS_KEY = "GeodeticUnits";
const char* const PRECISION_KEY = "Precision";

constexpr int DEFAULT_PRECISION = 2;
// What the editor dialog's precision spinner offers.
constexpr int MIN_PRECISION = 0;
constexpr int MAX_PRECISION = 10;

// The unit a stored text names when it names one of `kind`; the unknown unit for a
// text naming none (or a unit of another kind); `fallback` for an empty text.
UTILS::UnitType_t readUnits(const char* key, UTILS::UnitClass_t kind, UTILS::UnitType_t fallback)
{
  // An empty text and a wrong one are treated differently. An absent RangeUnits gives metres, but
  // an angle unit stored under that key gives the unknown unit, not the fallback.
  const std::string text = PIGUI::PIRegistry::getValue(key);
  if (text.empty())
    return fallback;
  const UTILS::UnitType_t units = UTILS::unitsGetTypeFromString(text.c_str());
  // The name test comes first, so the class is looked up only for a unit that has a name.
  if (UTILS::unitsGetTypeString(units) == nullptr || UTILS::unitsGetClass(units) != kind)
    return UTILS::UNITS_UNKNOWN;
  return units;
}

void writeUnits(const char* key, UTILS::UnitType_t units)
{
  // The NoNull variant matters because the unknown unit can be held here, and a null pointer could
  // not become a registry string.
  PIGUI::PIRegistry::setValue(key, UTILS::unitsGetTypeStringNoNull(units));
}
}

Preferences::Preferences() : provider_(new UTILS::TspiUnitsProviderAdapter)
{
  system_ = LLA;
  setCoordinateSystem(getSystemFromString(PIGUI::PIRegistry::getValue(COORD_SYSTEM_KEY)));
  setRangeUnits(readUnits(RANGE_UNITS_KEY, UTILS::UNITS_CLASS_DISTANCE, UTILS::UNITS_METERS));
  setAltitudeUnits(readUnits(ALTITUDE_UNITS_KEY, UTILS::UNITS_CLASS_DISTANCE, UTILS::UNITS_METERS));
  setAngleUnits(readUnits(ANGLE_UNITS_KEY, UTILS::UNITS_CLASS_ANGLE, UTILS::UNITS_DEGREES));
  setGeodeticUnits(readUnits(GEODETIC_UNITS_KEY, UTILS::UNITS_CLASS_ANGLE, UTILS::UNITS_DEGREES_MINUTES_SECONDS));

  const std::string precisionText = PIGUI::PIRegistry::getValue(PRECISION_KEY);
  int precision = DEFAULT_PRECISION;
  if (!precisionText.empty())
  {
    // Both ends are allowed: "0" and "10" are kept, while "11" is reported and becomes 2. The
    // check has to happen here because setPrecision does not make one.
    precision = UTILS::stringConvertToInt(precisionText);
    if (precision < MIN_PRECISION || precision > MAX_PRECISION)
    {
      std::cerr << "OverlayEditor: registry value " << PRECISION_KEY << " \"" << precisionText << "\" not in ["
                << MIN_PRECISION << ", " << MAX_PRECISION << "]; using " << DEFAULT_PRECISION << std::endl;
      precision = DEFAULT_PRECISION;
    }
  }
  setPrecision(precision);

  const std::string autoDeleteText = PIGUI::PIRegistry::getValue(AUTO_DELETE_KEY);
  // An absent key leaves auto-delete off, so files are removed at exit only when the user has
  // asked for it.
  setAutoDelete(!autoDeleteText.empty() && UTILS::stringIsTrueToken(autoDeleteText));
}

Preferences::~Preferences()
{
  // The provider is deleted last because the unit getters and the precision below still read from
  // it.
  PIGUI::PIRegistry::setValue(COORD_SYSTEM_KEY, getStringFromSystem(system_));
  PIGUI::PIRegistry::setValue(AUTO_DELETE_KEY, autoDelete_ ? "TRUE" : "FALSE");
  writeUnits(RANGE_UNITS_KEY, rangeUnits());
  writeUnits(ALTITUDE_UNITS_KEY, altitudeUnits());
  writeUnits(ANGLE_UNITS_KEY, angleUnits());
  writeUnits(GEODETIC_UNITS_KEY, geodeticUnits());
  PIGUI::PIRegistry::setValue(PRECISION_KEY, UTILS::stringConvertToString(provider_->precision()));
  delete provider_;
}

std::string Preferences::getStringFromSystem(CoordinateSystem system) const
{
  return system == MGRS ? MGRS_STRING : LLA_STRING;
}

Preferences::CoordinateSystem Preferences::getSystemFromString(const std::string& text) const
{
  // This compares characters, not pointers, and is case-sensitive: "mgrs" gives LLA, as does the
  // empty text of an absent key.
  return text == MGRS_STRING ? MGRS : LLA;
}

UTILS::UnitType_t Preferences::rangeUnits() const { return provider_->distanceUnits(); }
void Preferences::setRangeUnits(UTILS::UnitType_t units) { provider_->setDistanceUnits(units); }
UTILS::UnitType_t Preferences::altitudeUnits() const { return provider_->altitudeUnits(); }
void Preferences::setAltitudeUnits(UTILS::UnitType_t units) { provider_->setAltitudeUnits(units); }
UTILS::UnitType_t Preferences::angleUnits() const { return provider_->angleUnits(); }
void Preferences::setAngleUnits(UTILS::UnitType_t units) { provider_->setAngleUnits(units); }
UTILS::UnitType_t Preferences::geodeticUnits() const { return provider_->geodeticUnits(); }
void Preferences::setGeodeticUnits(UTILS::UnitType_t units) { provider_->setGeodeticUnits(units); }
int Preferences::precision() const { return static_cast<int>(provider_->precision()); }
// The value must not be negative: the cast would turn -1 into a huge unsigned count.
void Preferences::setPrecision(int precision) { provider_->setPrecision(static_cast<unsigned int>(precision)); }

const UTILS::TspiUnitsProvider* Preferences::unitsProvider() const { return provider_; }
}
