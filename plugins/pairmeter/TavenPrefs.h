#ifndef KORV_PLUGINS_PAIRMETER_TAVENPREFS_H
#define KORV_PLUGINS_PAIRMETER_TAVENPREFS_H

// Every setting of the range data tool, read from the host registry when the
// plug-in starts and written back when it closes; the dialogs read and change the
// fields in between. Also holds the FOX icons the dialogs show (owned by the entry
// object, which creates and deletes them).

#include <cstdint>
#include <string>
#include <vector>

#include "foxwidgets/FoxBase.h"

#include "framework/common/PICommonTimeouts.h"
#include "utils/UnitConvenienceFunctions.h"

namespace FX
{
class FXApp;
class FXIcon;
}

class TavenPrefs
{
public:
  // Registry keys, passed to the host as written.
  static const char* const CALCULATION_MASK;
  static const char* const RANGE_COLUMNWIDTH;  // followed by the column index
  static const char* const ANGLE_UNITS;
  static const char* const DISTANCE_UNITS;
  static const char* const ALTITUDE_UNITS;
  static const char* const SPEED_UNITS;
  static const char* const UNITS_PRECISION;
  static const char* const EARTH_MODEL;
  static const char* const MAGNETIC_STYLE;
  static const char* const MAGNETIC_NORTH;
  static const char* const RANGE_REFRESHRATE;
  static const char* const ONTOP_RANGEDATA;
  static const char* const ONTOP_ADDPAIR;
  static const char* const ONTOP_OPTIONS;
  static const char* const PREFS_FONTDESCRIPTION;
  static const char* const PREFS_LISTFOREGROUND;
  static const char* const PREFS_LISTBACKGROUND;
  static const char* const PREFS_POSITION_X;
  static const char* const PREFS_POSITION_Y;
  static const char* const PREFS_POSITION_WIDTH;
  static const char* const PREFS_POSITION_HEIGHT;

  // Columns of the range list (names, then 23 calculations).
  static constexpr int NUM_COLUMNS = 25;
  static constexpr int DEFAULT_COLUMN_WIDTH = 100;
  // Decimals the options dialog offers.
  static constexpr int MAX_PRECISION = 10;
  static constexpr int DEFAULT_PRECISION = 3;
  static constexpr int DEFAULT_REFRESH_RATE = 1000;

  explicit TavenPrefs(FX::FXApp* app);

  // Every persistent field but the column widths back to its default.
  void resetToDefaults();
  void resetColumnWidths();
  // 100 for an index out of range.
  int getColumnWidth(int index) const;
  // A width of 0 or an index out of range changes nothing.
  void setColumnWidth(int index, int width);

  // Fields whose key is missing or empty keep their values.
  void loadValues();
  void saveValues() const;

  // The description of the application's normal font ("" without an application).
  std::string normalFontDescription() const;

  std::uint64_t calculationMask = 0;
  std::vector<int> columnWidths;
  UTILS::UnitType_t angleUnits = UTILS::UNITS_DEGREES;
  UTILS::UnitType_t distanceUnits = UTILS::UNITS_NAUTICAL_MILES;
  UTILS::UnitType_t altitudeUnits = UTILS::UNITS_FEET;
  UTILS::UnitType_t speedUnits = UTILS::UNITS_KNOTS;
  int precision = DEFAULT_PRECISION;  // decimals of the list's numbers, 0 to 10
  PICommon::PIEarthModelCalculations_t earthModel = PICommon::EARTHMODEL_WGS84;
  int magneticStyle = 1;      // 1: the host's World Magnetic Model; 0: magneticNorth
  double magneticNorth = 0.0;  // user-defined variation, degrees
  int refreshRate = DEFAULT_REFRESH_RATE;  // refresh interval of the list, milliseconds (at least 1)
  bool onTopRangeData = true;
  bool onTopAddPair = true;
  bool onTopOptions = true;
  std::string fontDescription;
  FX::FXColor listForeground = 0xFF000000;
  FX::FXColor listBackground = 0xFFFFFFFF;
  int windowX = 0;
  int windowY = 0;
  int windowWidth = 540;
  int windowHeight = 200;

  // Not persistent.
  FX::FXIcon* smallRangeIcon = nullptr;
  FX::FXIcon* largeRangeIcon = nullptr;
  FX::FXIcon* smallOptionsIcon = nullptr;
  FX::FXIcon* largeOptionsIcon = nullptr;
  FX::FXApp* app = nullptr;
  bool runningInKORVID = false;  // the World Magnetic Model may be used
};

#endif
