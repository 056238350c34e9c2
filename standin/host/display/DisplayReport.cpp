// The display family's part of the program's scenario dump.

#include <nlohmann/json.hpp>

#include "standin/host/display/DisplayFamily.h"

namespace korvStandin
{
using nlohmann::json;

namespace
{
json cameraJson(const Camera& c)
{
  json j = {{"latRad", c.latitude},     {"lonRad", c.longitude},   {"altMeters", c.altitude},
            {"rangeMeters", c.range},   {"azimuthRad", c.azimuth}, {"elevationRad", c.elevation},
            {"fovDeg", c.fovDeg},       {"useFovX", c.useFovX},    {"fovXDeg", c.fovXDeg},
            {"tether", c.tether}};
  if (!c.frustum.empty())
    j["frustum"] = {{"values", c.frustum}, {"flag", c.frustumFlag}};
  return j;
}

json settingJson(const SettingValue& v)
{
  json value;
  std::visit(
      [&value](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same<T, SettingColor>::value)
          value = x.value;
        else
          value = x;
      },
      v);
  return {{"type", settingTypeName(v)}, {"value", value}};
}

json entityJson(const EntityDisplay& d)
{
  json fields = json::object();
  for (const auto& f : preferenceFields(d))
    fields[f.first] = f.second;
  json j = {{"preferences", fields}};
  if (d.acceptsProjector != 0)
    j["acceptsProjector"] = {{"projector", d.acceptsProjector}, {"drawOnTop", d.projectorOnTop}};
  return j;
}
}

std::string DisplayFamily::reportJson() const
{
  json cameras = json::object();
  for (const auto& c : views_.cameras())
    cameras[c.first] = cameraJson(c.second);
  json views = json::object();
  for (const auto& v : views_.all())
    views[v.first] = cameraJson(v.second);
  json motions = json::object();
  for (const auto& m : views_.motions())
    motions[m.first] = {{"view", m.second.view},
                        {"byFrames", m.second.byFrames},
                        {"frames", m.second.frames},
                        {"duration", m.second.duration},
                        {"stopped", m.second.stopped}};
  json options = json::object();
  for (const auto& o : settings_.options())
    options[std::to_string(o.first)] = o.second;
  json settings = json::object();
  for (const auto& s : settings_.settings())
    settings[s.first] = settingJson(s.second);
  json entities = json::object();
  for (const auto& e : entities_.all())
    entities[std::to_string(e.first)] = entityJson(e.second);
  json rules = json::array();
  for (const auto& r : rules_.rules().all())
    rules.push_back({{"id", r.first}, {"text", r.second.text}, {"fileVersion", r.second.fileVersion}});
  json texts = json::array();
  for (const auto& t : screenTexts_.all())
    texts.push_back({{"id", t.first}, {"text", t.second}});
  const OverlayFormat& o = settings_.overlay();

  const json j = {
      {"user",
       {{"overheadMode", user_.overheadMode},
        {"cursor", user_.cursorOnEarth ? json{{"latRad", user_.cursor.latitude},
                                               {"lonRad", user_.cursor.longitude},
                                               {"altMeters", user_.cursor.altitude}}
                                        : json()},
        {"entityUnderCursor", user_.entityUnderCursor},
        {"selection", user_.selection}}},
      {"cameras", cameras},
      {"views", views},
      {"viewMotions", motions},
      {"viewFile", views_.viewFile()},
      {"options", options},
      {"settings", settings},
      {"overlay",
       {{"info", o.info}, {"timeFormat", o.timeFormat}, {"headingCompass", o.headingCompass},
        {"windCompass", o.windCompass}}},
      {"entities", entities},
      {"preferenceRules", rules},
      {"ruleFile", rules_.ruleFile()},
      {"forcedRuleApplications", rules_.forcedApplications()},
      {"screenTexts", texts},
      {"files",
       {{"media", files_.media},
        {"sound", {{"file", files_.soundFile}, {"value1", files_.soundValue1}, {"value2", files_.soundValue2}}},
        {"discn", files_.discn},
        {"wvs", files_.wvs},
        {"gog", files_.gog},
        {"itConfig", files_.itConfigFile},
        {"written", files_.written},
        {"earthConfiguration", files_.earthConfiguration},
        {"rangeConfiguration", files_.rangeConfiguration}}}};
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}
}
