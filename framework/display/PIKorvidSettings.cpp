/*
 * Reads and writes the host's options, named settings and overlay format, each call being one
 * record sent to the options or overlay service. Numbered options travel as doubles, and their int
 * and bool forms are conversions on top of getKorvOption and setKorvOption. Named int, bool and
 * colour settings share one pair of int helpers, while strings and doubles use their own slots.
 * Getters preset the answer with the default or zero, so an unanswered call gives that back;
 * nothing is cached here.
 */
#include "framework/display/PIKorvidSettings.h"

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
using detail::flag;

namespace
{
void overlayRequest(int operation, int value)
{
  // The record is dropped after sending, so callers get no sign of whether the host took the
  // value.
  PICatchAllCall(PI_SERVICE_OVERLAY_FORMAT).ints({operation, value}).send();
}

int overlayValue(int operation)
{
  // The overlay answer comes back through this pointer, not through a slot of the record; the zero
  // is what callers see if nothing is written.
  int value = 0;
  PICatchAllCall(PI_SERVICE_OVERLAY_FORMAT).ints({operation}).pointers({&value}).send();
  return value;
}

// Integer, boolean and colour settings: the value, then the status slot.
int setIntSetting(int operation, const std::string& name, int value)
{
  // The value takes index 1, which pushes the status to index 2: setting 5 sends {operation, 5,
  // 1}. Reading index 1 here, as the string and double setters do, would return the 5 as a status.
  return PICatchAllCall(PI_SERVICE_OPTIONS).ints({operation, value, 1}).strings({name}).send().intAt(2, 1);
}

// Integer, boolean and colour settings: the caller's default is the slot read back.
int getIntSetting(int operation, const std::string& name, int defaultValue)
{
  return PICatchAllCall(PI_SERVICE_OPTIONS)
      .ints({operation, defaultValue})
      .strings({name})
      .send()
      .intAt(1, defaultValue);
}
}

double getKorvOption(KorvOptionName_t option)
{
  return PICatchAllCall(PI_SERVICE_OPTIONS).ints({PI_OPTION_GET, option}).doubles({0.0}).send().doubleAt(0, 0.0);
}

void setKorvOption(KorvOptionName_t option, double value)
{
  PICatchAllCall(PI_SERVICE_OPTIONS).ints({PI_OPTION_SET, option}).doubles({value}).send();
}

int getKorvOptionInt(KorvOptionName_t option) { return detail::toInt(getKorvOption(option)); }
bool getKorvOptionBool(KorvOptionName_t option) { return getKorvOption(option) != 0.0; }
// A double holds a 32-bit int exactly, so the widening loses nothing.
void setKorvOptionInt(KorvOptionName_t option, int value) { setKorvOption(option, static_cast<double>(value)); }
void setKorvOptionBool(KorvOptionName_t option, bool value) { setKorvOption(option, value ? 1.0 : 0.0); }

int setSettingsValueStr(const std::string& name, const std::string& value)
{
  return PICatchAllCall(PI_SERVICE_OPTIONS).ints({PI_SETTING_SET_STR, 1}).strings({name, value}).send().intAt(1, 1);
}

int setSettingsValueInt(const std::string& name, int value) { return setIntSetting(PI_SETTING_SET_INT, name, value); }

int setSettingsValueDouble(const std::string& name, double value)
{
  return PICatchAllCall(PI_SERVICE_OPTIONS)
      .ints({PI_SETTING_SET_DOUBLE, 1})
      .doubles({value})
      .strings({name})
      .send()
      .intAt(1, 1);
}

int setSettingsValueBool(const std::string& name, bool value)
{
  return setIntSetting(PI_SETTING_SET_BOOL, name, flag(value));
}

int setSettingsValueColor(const std::string& name, unsigned int value)
{
  // Only the reading of the bits changes: 0xFF0000FF goes out as -16776961, and
  // getSettingsValueColor casts it back to the same colour.
  return setIntSetting(PI_SETTING_SET_COLOR, name, static_cast<int>(value));
}

std::string getSettingsValueStr(const std::string& name, const std::string& defaultValue)
{
  PICatchAllCall call(PI_SERVICE_OPTIONS);
  call.ints({PI_SETTING_GET_STR}).strings({name, defaultValue}).send();
  // The name stays at index 0 and the default at index 1 is the slot the host may replace. The
  // size test covers a record that comes back with fewer strings. The call is a named variable
  // because its record is read after sending.
  return call.record.strings.size() > 1 ? call.record.strings[1] : defaultValue;
}

int getSettingsValueInt(const std::string& name, int defaultValue)
{
  return getIntSetting(PI_SETTING_GET_INT, name, defaultValue);
}

double getSettingsValueDouble(const std::string& name, double defaultValue)
{
  return PICatchAllCall(PI_SERVICE_OPTIONS)
      .ints({PI_SETTING_GET_DOUBLE})
      .doubles({defaultValue})
      .strings({name})
      .send()
      .doubleAt(0, defaultValue);
}

bool getSettingsValueBool(const std::string& name, bool defaultValue)
{
  return getIntSetting(PI_SETTING_GET_BOOL, name, flag(defaultValue)) != 0;
}

unsigned int getSettingsValueColor(const std::string& name, unsigned int defaultValue)
{
  return static_cast<unsigned int>(getIntSetting(PI_SETTING_GET_COLOR, name, static_cast<int>(defaultValue)));
}

bool doesSettingExist(const std::string& name)
{
  return PICatchAllCall(PI_SERVICE_OPTIONS).ints({PI_SETTING_EXISTS, 0}).strings({name}).send().intAt(1, 0) != 0;
}

void setKorvOverlayFormat(PIKorvOverlayInfo_t info) { overlayRequest(PI_OVERLAY_SET_FORMAT, info); }
void setKorvOverlayTimeFormat(PIKorvOverlayTimeFormat_t format) { overlayRequest(PI_OVERLAY_SET_TIME_FORMAT, format); }
void showHeadingCompass(bool show) { overlayRequest(PI_OVERLAY_SHOW_HEADING_COMPASS, flag(show)); }
void showWindCompass(bool show) { overlayRequest(PI_OVERLAY_SHOW_WIND_COMPASS, flag(show)); }

PIKorvOverlayInfo_t getKorvOverlayFormat()
{
  // The enum has int as its fixed underlying type, so a host value without an enumerator can be
  // cast and passed back unchanged.
  return static_cast<PIKorvOverlayInfo_t>(overlayValue(PI_OVERLAY_GET_FORMAT));
}

PIKorvOverlayTimeFormat_t getKorvOverlayTimeFormat()
{
  return static_cast<PIKorvOverlayTimeFormat_t>(overlayValue(PI_OVERLAY_GET_TIME_FORMAT));
}
}
