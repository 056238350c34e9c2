/*
 * Keeps typed settings in a map of variants, where the type stored first decides what later calls
 * may store.
 */
#include "standin/host/display/DisplaySettings.h"

namespace korvStandin
{
const char* settingTypeName(const SettingValue& value)
{
  // The order must match the alternatives of SettingValue, because index() selects the name.
  static const char* const names[] = {"string", "int", "double", "bool", "color"};
  return names[value.index()];
}

double DisplaySettings::option(int number) const
{
  auto it = options_.find(number);
  return it == options_.end() ? 0.0 : it->second;
}

bool DisplaySettings::set(const std::string& name, const SettingValue& value, std::string& why)
{
  if (name.empty())
  {
    why = "a setting needs a name";
    return false;
  }
  auto it = settings_.find(name);
  // Equal types overwrite; an int 1 offered for a stored double is refused.
  if (it != settings_.end() && it->second.index() != value.index())
  {
    why = "setting \"" + name + "\" holds a value of type " + settingTypeName(it->second) + ", not " +
          settingTypeName(value);
    return false;
  }
  settings_[name] = value;
  return true;
}
}
