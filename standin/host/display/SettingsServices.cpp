// Overlay format (421), global options and named settings (423).

#include "framework/display/PIDisplayServices.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

void DisplayFamily::serveSettings_(Host& host)
{
  serveCatchAll(host, PI_SERVICE_OVERLAY_FORMAT, [this](CatchAllArgs& a) {
    OverlayFormat& o = settings_.overlay();
    // Setters need the sub-operation and a value. A shorter list changes nothing and is not
    // reported.
    const bool hasValue = a.hasInts(2);
    switch (a.subOperation())
    {
    case PI_OVERLAY_SET_FORMAT:
      if (hasValue)
        o.info = a.intAt(1);
      break;
    case PI_OVERLAY_SET_TIME_FORMAT:
      if (hasValue)
        o.timeFormat = a.intAt(1);
      break;
    case PI_OVERLAY_SHOW_HEADING_COMPASS:
      if (hasValue)
        o.headingCompass = a.intAt(1) != 0;
      break;
    case PI_OVERLAY_SHOW_WIND_COMPASS:
      if (hasValue)
        o.windCompass = a.intAt(1) != 0;
      break;
    // Getters answer through pointers[0], so they do not depend on hasValue.
    case PI_OVERLAY_GET_FORMAT: writeAt(a, 0, o.info); break;
    case PI_OVERLAY_GET_TIME_FORMAT: writeAt(a, 0, o.timeFormat); break;
    default: refuse_("overlay format service", operationText(a));
    }
  });

  serveCatchAll(host, PI_SERVICE_OPTIONS, [this](CatchAllArgs& a) {
    const std::string name = a.stringAt(0);
    std::string why;
    // A setter's value into the named setting; the status into ints[slot].
    auto set = [&](const SettingValue& value, std::size_t slot, const char* what) {
      // Failure is written first and replaced by 0 only once the setting is stored, so the early
      // return leaves 1 behind. The slot varies because some setters already use ints[1] for the
      // value.
      a.setInt(slot, 1);
      if (!settings_.set(name, value, why))
        return refuse_(what, why);
      a.setInt(slot, 0);
    };
    switch (a.subOperation())
    {
    case PI_OPTION_GET:
      // The option number is in ints[1] and its value goes back in doubles[0].
      if (a.hasInts(2))
        a.setDouble(0, settings_.option(a.intAt(1)));
      break;
    case PI_OPTION_SET:
      if (!a.hasInts(2) || !a.hasDoubles(1))
        return refuse_("setKorvOption", "needs an option and a value");
      settings_.setOption(a.intAt(1), a.doubleAt(0));
      break;
    case PI_SETTING_SET_STR:
      if (!a.hasStrings(2))
        return refuse_("setSettingsValueStr", "needs a name and a value");
      set(a.stringAt(1), 1, "setSettingsValueStr");
      break;
    case PI_SETTING_SET_INT:
      // Three ints are needed: sub-operation, value and status. The value fills ints[1], so the
      // status moves to ints[2].
      if (a.hasInts(3))
        set(a.intAt(1), 2, "setSettingsValueInt");
      break;
    case PI_SETTING_SET_DOUBLE:
      // The value travels in doubles[0], so the status can use ints[1].
      if (a.hasDoubles(1))
        set(a.doubleAt(0), 1, "setSettingsValueDouble");
      break;
    case PI_SETTING_SET_BOOL:
      // Any nonzero int is stored as true, so 5 reads back as 1.
      if (a.hasInts(3))
        set(a.intAt(1) != 0, 2, "setSettingsValueBool");
      break;
    case PI_SETTING_SET_COLOR:
      // The wrapper marks the value as a color; a plain unsigned int would not be found again by
      // the getter, which asks for SettingColor.
      if (a.hasInts(3))
        set(SettingColor{static_cast<unsigned int>(a.intAt(1))}, 2, "setSettingsValueColor");
      break;
    // Getters leave the caller's default in place when the setting is missing or
    // of another type.
    case PI_SETTING_GET_STR:
      // strings[0] carries the name, so the answer goes into strings[1].
      if (const auto* v = settings_.get<std::string>(name))
        a.setString(1, *v);
      break;
    case PI_SETTING_GET_INT:
      if (const auto* v = settings_.get<int>(name))
        a.setInt(1, *v);
      break;
    case PI_SETTING_GET_DOUBLE:
      if (const auto* v = settings_.get<double>(name))
        a.setDouble(0, *v);
      break;
    case PI_SETTING_GET_BOOL:
      if (const auto* v = settings_.get<bool>(name))
        a.setInt(1, *v ? 1 : 0);
      break;
    case PI_SETTING_GET_COLOR:
      // The color returns through a signed slot with its bits unchanged: 0xFF0000FF shows as
      // -16776961 and casts back to the same color.
      if (const auto* v = settings_.get<SettingColor>(name))
        a.setInt(1, static_cast<int>(v->value));
      break;
    case PI_SETTING_EXISTS: a.setInt(1, settings_.exists(name) ? 1 : 0); break;
    default: refuse_("options service", operationText(a));
    }
  });
}
}
