#ifndef KORV_PLUGINS_SHAPEWRIGHT_PREFERENCES_H
#define KORV_PLUGINS_SHAPEWRIGHT_PREFERENCES_H

// The overlay editor's user settings: the units distances ("range"), altitudes,
// angles and geodetic positions are shown and typed in, the number of decimals, the
// coordinate system points are entered in, and whether GOG files the editor saved on
// its own are deleted when the plug-in closes. One object per plug-in: built at
// start-up, which reads the host registry once, and destroyed at close, which writes
// it back once. The setters change only the values held here.
//
// Registry values are outside input: a unit text naming no unit of the key's kind
// reads as the unknown unit (written back "Unknown"); a precision outside 0 .. 10 is
// reported on standard error and the default 2 is kept.

#include <string>

#include "utils/UnitConvenienceFunctions.h"

namespace UTILS
{
class TspiUnitsProvider;
class TspiUnitsProviderAdapter;
}

namespace OverlayEditor
{
extern const char* const LLA_STRING;        // "LLA"
extern const char* const MGRS_STRING;       // "MGRS"
extern const char* const COORD_SYSTEM_KEY;  // "OverlayEditorCoordinateSystem"
extern const char* const AUTO_DELETE_KEY;   // "AutoDeleteGogFilesOnExit"

class Preferences
{
public:
  // How points are entered.
  enum CoordinateSystem : int
  {
    LLA = 0,
    MGRS = 1
  };

  // Reads the registry (defaults where a key is absent or empty).
  Preferences();
  // Writes the registry.
  virtual ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  CoordinateSystem coordinateSystem() const { return system_; }
  void setCoordinateSystem(CoordinateSystem system) { system_ = system; }
  // "MGRS" for MGRS, "LLA" for every other value.
  std::string getStringFromSystem(CoordinateSystem system) const;
  // Exactly "MGRS" gives MGRS, anything else LLA.
  CoordinateSystem getSystemFromString(const std::string& text) const;

  UTILS::UnitType_t rangeUnits() const;
  void setRangeUnits(UTILS::UnitType_t units);
  UTILS::UnitType_t altitudeUnits() const;
  void setAltitudeUnits(UTILS::UnitType_t units);
  UTILS::UnitType_t angleUnits() const;
  void setAngleUnits(UTILS::UnitType_t units);
  UTILS::UnitType_t geodeticUnits() const;
  void setGeodeticUnits(UTILS::UnitType_t units);
  // Decimals of shown values and of written GOG angles.
  int precision() const;
  void setPrecision(int precision);

  bool autoDelete() const { return autoDelete_; }
  void setAutoDelete(bool autoDelete) { autoDelete_ = autoDelete; }

  // Every unit and precision setting, for the utility library's formatters.
  const UTILS::TspiUnitsProvider* unitsProvider() const;

private:
  UTILS::TspiUnitsProviderAdapter* provider_;
  CoordinateSystem system_ = LLA;
  bool autoDelete_ = false;
};
}

#endif
