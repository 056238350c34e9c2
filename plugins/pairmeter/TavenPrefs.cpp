/*
 * Keeps the tool's settings as plain fields and converts them to and from the text the host
 * registry stores. The constructor sets defaults only; loadValues() then lays the stored values
 * over them, and saveValues() writes every field back under the same keys. Small helpers do the
 * conversions, so each kind of value has a matching way in and out: decimal integers, an unsigned
 * 64-bit mask, a real number and FOX colour names.
 */
#include "plugins/pairmeter/TavenPrefs.h"

#include <cctype>
#include <limits>

#include <fox-1.6/fx.h>

#include "core/NumberText.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/gui/PIRegistry.h"

// Changing one of these texts orphans the values users have stored: the lookup finds nothing and
// the field keeps its default.
const char* const TavenPrefs::CALCULATION_MASK = "CalculationMask";
const char* const TavenPrefs::RANGE_COLUMNWIDTH = "ColumnWidth";
const char* const TavenPrefs::ANGLE_UNITS = "AngleUnits";
const char* const TavenPrefs::DISTANCE_UNITS = "DistanceUnits";
const char* const TavenPrefs::ALTITUDE_UNITS = "AltitudeUnits";
const char* const TavenPrefs::SPEED_UNITS = "SpeedUnits";
const char* const TavenPrefs::UNITS_PRECISION = "Precision";
const char* const TavenPrefs::EARTH_MODEL = "EarthModel";
const char* const TavenPrefs::MAGNETIC_STYLE = "MagneticStyle";
const char* const TavenPrefs::MAGNETIC_NORTH = "MagneticNorth";
const char* const TavenPrefs::RANGE_REFRESHRATE = "RangeRefreshRate";
const char* const TavenPrefs::ONTOP_RANGEDATA = "OnTopRangeData";
const char* const TavenPrefs::ONTOP_ADDPAIR = "OnTopAddPair";
const char* const TavenPrefs::ONTOP_OPTIONS = "OnTopOptions";
const char* const TavenPrefs::PREFS_FONTDESCRIPTION = "FontDesc";
const char* const TavenPrefs::PREFS_LISTFOREGROUND = "ListForeground";
const char* const TavenPrefs::PREFS_LISTBACKGROUND = "ListBackground";
const char* const TavenPrefs::PREFS_POSITION_X = "WindowX";
const char* const TavenPrefs::PREFS_POSITION_Y = "WindowY";
const char* const TavenPrefs::PREFS_POSITION_WIDTH = "WindowWidth";
const char* const TavenPrefs::PREFS_POSITION_HEIGHT = "WindowHeight";

namespace
{
// Index 7 gives "ColumnWidth7"; the 25 columns use 0 to 24.
std::string widthKey(int index) { return TavenPrefs::RANGE_COLUMNWIDTH + std::to_string(index); }

// The leading unsigned decimal number after blanks; 0 when there is none. A number
// too large for 64 bits reads as the largest.
std::uint64_t readMask(const std::string& text)
{
  std::size_t k = 0;
  // The cast matters: std::isspace and std::isdigit are undefined for negative char values.
  while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k])))
    ++k;
  std::uint64_t value = 0;
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  for (; k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); ++k)
  {
    const unsigned digit = static_cast<unsigned>(text[k] - '0');
    // Tests for overflow before multiplying. At 1844674407370955161 a next digit of 5 still fits
    // and gives exactly the largest value, while 6 lowers the limit to 1844674407370955160 and the
    // largest value is returned.
    if (value > (most - digit) / 10)
      return most;
    value = value * 10 + digit;
  }
  return value;
}

// Text that doesn't start with a number reads as 0, so callers for which 0 is unsuitable check the
// result.
int readInt(const std::string& text) { return FX::FXIntVal(FX::FXString(text.c_str()), 10); }

// The registry's text for `key`; false when there is none.
bool lookUp(const char* key, std::string& text)
{
  // The text is overwritten even when the answer is false, so callers use it only after true. A
  // key stored with empty text counts as absent.
  text = PIGUI::PIRegistry::getValue(key);
  return !text.empty();
}
bool lookUp(const std::string& key, std::string& text) { return lookUp(key.c_str(), text); }

void write(const char* key, const std::string& text) { PIGUI::PIRegistry::setValue(key, text); }
// Takes the int and enum fields alike, through their conversion to long long.
void write(const char* key, long long value) { write(key, std::to_string(value)); }

std::string colorName(FX::FXColor color)
{
  // FOX writes the name into this local buffer; the returned std::string copies it before the
  // buffer goes.
  FX::FXchar name[64];
  return FX::fxnamefromcolor(name, color);
}
}

// The application is stored before the body runs, because resetToDefaults() asks it for the normal
// font. Column widths need their own call, as resetToDefaults() leaves them alone.
TavenPrefs::TavenPrefs(FX::FXApp* application) : app(application)
{
  runningInKORVID = PIKorvid::runningInKORVID() || PIKorvid::runningInKORVID10();
  resetColumnWidths();
  resetToDefaults();
}

std::string TavenPrefs::normalFontDescription() const
{
  if (app == nullptr || app->getNormalFont() == nullptr)
    return std::string();
  return app->getNormalFont()->getFont().text();
}

// Changes the fields only; the registry keeps its old values until saveValues().
void TavenPrefs::resetToDefaults()
{
  calculationMask = 0;
  angleUnits = UTILS::UNITS_DEGREES;
  distanceUnits = UTILS::UNITS_NAUTICAL_MILES;
  altitudeUnits = UTILS::UNITS_FEET;
  speedUnits = UTILS::UNITS_KNOTS;
  precision = DEFAULT_PRECISION;
  earthModel = PICommon::EARTHMODEL_WGS84;
  magneticStyle = 1;
  magneticNorth = 0.0;
  refreshRate = DEFAULT_REFRESH_RATE;
  onTopRangeData = true;
  onTopAddPair = true;
  onTopOptions = true;
  fontDescription = normalFontDescription();
  // FOX colours hold alpha in the top byte, so these are opaque black and opaque white.
  listForeground = 0xFF000000;
  listBackground = 0xFFFFFFFF;
  windowX = 0;
  windowY = 0;
  windowWidth = 540;
  windowHeight = 200;
}

// Also gives the vector the size that loadValues() insists on before it reads any width.
void TavenPrefs::resetColumnWidths() { columnWidths.assign(NUM_COLUMNS, DEFAULT_COLUMN_WIDTH); }

int TavenPrefs::getColumnWidth(int index) const
{
  // The negative test comes first, since a negative index cast to std::size_t would turn into a
  // huge one.
  if (index < 0 || static_cast<std::size_t>(index) >= columnWidths.size())
    return DEFAULT_COLUMN_WIDTH;
  return columnWidths[static_cast<std::size_t>(index)];
}

void TavenPrefs::setColumnWidth(int index, int width)
{
  if (width != 0 && index >= 0 && static_cast<std::size_t>(index) < columnWidths.size())
    columnWidths[static_cast<std::size_t>(index)] = width;
}

// Each key is handled on its own, so a partly filled registry changes only the fields it names.
void TavenPrefs::loadValues()
{
  std::string text;
  if (lookUp(CALCULATION_MASK, text))
    calculationMask = readMask(text);
  if (lookUp(ANGLE_UNITS, text))
    angleUnits = static_cast<UTILS::UnitType_t>(readInt(text));
  if (lookUp(DISTANCE_UNITS, text))
    distanceUnits = static_cast<UTILS::UnitType_t>(readInt(text));
  if (lookUp(ALTITUDE_UNITS, text))
    altitudeUnits = static_cast<UTILS::UnitType_t>(readInt(text));
  if (lookUp(SPEED_UNITS, text))
    speedUnits = static_cast<UTILS::UnitType_t>(readInt(text));
  if (lookUp(UNITS_PRECISION, text))
  {
    // The precision goes into a printf format: only what the options dialog offers.
    const int value = readInt(text);
    // A stored 10 is kept; 12 or -1 falls back to 3 rather than to the nearest limit.
    precision = (value >= 0 && value <= MAX_PRECISION) ? value : DEFAULT_PRECISION;
  }
  if (lookUp(EARTH_MODEL, text))
    earthModel = static_cast<PICommon::PIEarthModelCalculations_t>(readInt(text));
  if (lookUp(MAGNETIC_STYLE, text))
    magneticStyle = readInt(text);
  if (lookUp(MAGNETIC_NORTH, text))
    magneticNorth = korvCore::cLocaleStrtod(text);
  if (lookUp(RANGE_REFRESHRATE, text))
  {
    // An interval below a millisecond would be a timer that never rests.
    const int value = readInt(text);
    // 250 stays 250, while 0, a negative number or text without a number gives 1000.
    refreshRate = value >= 1 ? value : DEFAULT_REFRESH_RATE;
  }
  // The vector is public and may have been resized; with any other size the stored widths are
  // skipped and the present ones stay.
  if (columnWidths.size() == static_cast<std::size_t>(NUM_COLUMNS))
  {
    for (int i = 0; i < NUM_COLUMNS; ++i)
    {
      if (lookUp(widthKey(i), text))
        columnWidths[static_cast<std::size_t>(i)] = readInt(text);
    }
  }
  // Any nonzero number counts as true, though saveValues() writes only "1" and "0".
  if (lookUp(ONTOP_RANGEDATA, text))
    onTopRangeData = readInt(text) != 0;
  if (lookUp(ONTOP_ADDPAIR, text))
    onTopAddPair = readInt(text) != 0;
  if (lookUp(ONTOP_OPTIONS, text))
    onTopOptions = readInt(text) != 0;
  if (lookUp(PREFS_FONTDESCRIPTION, text))
    fontDescription = text;
  if (lookUp(PREFS_LISTFOREGROUND, text))
    listForeground = FX::fxcolorfromname(text.c_str());
  if (lookUp(PREFS_LISTBACKGROUND, text))
    listBackground = FX::fxcolorfromname(text.c_str());
  if (lookUp(PREFS_POSITION_X, text))
    windowX = readInt(text);
  if (lookUp(PREFS_POSITION_Y, text))
    windowY = readInt(text);
  if (lookUp(PREFS_POSITION_WIDTH, text))
    windowWidth = readInt(text);
  if (lookUp(PREFS_POSITION_HEIGHT, text))
    windowHeight = readInt(text);
}

void TavenPrefs::saveValues() const
{
  // Turned into text here because the long long overload would make a mask with its top bit set
  // negative, and readMask() reads a leading minus sign as 0.
  write(CALCULATION_MASK, std::to_string(calculationMask));
  write(ANGLE_UNITS, angleUnits);
  write(DISTANCE_UNITS, distanceUnits);
  write(ALTITUDE_UNITS, altitudeUnits);
  write(SPEED_UNITS, speedUnits);
  write(UNITS_PRECISION, precision);
  write(EARTH_MODEL, earthModel);
  write(MAGNETIC_STYLE, magneticStyle);
  write(MAGNETIC_NORTH, korvCore::realText(magneticNorth, 'g', 6));
  write(RANGE_REFRESHRATE, refreshRate);
  // Writes as many widths as the vector holds, while loadValues() reads exactly NUM_COLUMNS keys.
  for (std::size_t i = 0; i < columnWidths.size(); ++i)
    write(widthKey(static_cast<int>(i)).c_str(), columnWidths[i]);
  write(ONTOP_RANGEDATA, onTopRangeData ? "1" : "0");
  write(ONTOP_ADDPAIR, onTopAddPair ? "1" : "0");
  write(ONTOP_OPTIONS, onTopOptions ? "1" : "0");
  write(PREFS_FONTDESCRIPTION, fontDescription);
  write(PREFS_LISTFOREGROUND, colorName(listForeground));
  write(PREFS_LISTBACKGROUND, colorName(listBackground));
  // No window is asked for its place here, so the caller has to put the current position and size
  // into the fields before saving.
  write(PREFS_POSITION_X, windowX);
  write(PREFS_POSITION_Y, windowY);
  write(PREFS_POSITION_WIDTH, windowWidth);
  write(PREFS_POSITION_HEIGHT, windowHeight);
}
