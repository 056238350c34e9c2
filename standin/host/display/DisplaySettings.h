#ifndef KORV_STANDIN_HOST_DISPLAY_DISPLAYSETTINGS_H
#define KORV_STANDIN_HOST_DISPLAY_DISPLAYSETTINGS_H

// The stand-in's global options (doubles by number), its named settings and its
// on-screen overlay. A named setting keeps the type it was first set with: a
// setter of another type is refused, and a getter of another type finds nothing.

#include <map>
#include <string>
#include <variant>

namespace korvStandin
{
struct SettingColor
{
  unsigned int value = 0;
};

// string, int, double, bool or colour
typedef std::variant<std::string, int, double, bool, SettingColor> SettingValue;

const char* settingTypeName(const SettingValue& value);

struct OverlayFormat
{
  int info = 0;
  int timeFormat = 0;
  bool headingCompass = false;
  bool windCompass = false;
};

class DisplaySettings
{
public:
  // Options never set read as 0.0.
  double option(int number) const;
  void setOption(int number, double value) { options_[number] = value; }
  const std::map<int, double>& options() const { return options_; }

  // False, changing nothing, with the reason, for an empty name or a name that
  // holds a value of another type.
  bool set(const std::string& name, const SettingValue& value, std::string& why);
  // The value when the setting exists with type T; null otherwise.
  template <class T>
  const T* get(const std::string& name) const
  {
    auto it = settings_.find(name);
    return it == settings_.end() ? nullptr : std::get_if<T>(&it->second);
  }
  bool exists(const std::string& name) const { return settings_.count(name) != 0; }
  const std::map<std::string, SettingValue>& settings() const { return settings_; }

  OverlayFormat& overlay() { return overlay_; }
  const OverlayFormat& overlay() const { return overlay_; }

private:
  std::map<int, double> options_;
  std::map<std::string, SettingValue> settings_;
  OverlayFormat overlay_;
};
}

#endif
