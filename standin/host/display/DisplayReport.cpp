// The display family's part of the program's scenario dump.

#include <utility>

#include <nlohmann/json.hpp>

#include "standin/host/ReportJson.h"
#include "standin/host/display/DisplayFamily.h"

namespace korvStandin
{
using nlohmann::json;

namespace
{
// Serves both the live viewport cameras and the stored views, so the two appear in the same shape.
// The key names carry the units: position and direction angles are in radians, fields of view in
// degrees.
json cameraJson(const Camera& c)
{
  json j = {{"latRad", c.latitude},     {"lonRad", c.longitude},   {"altMeters", c.altitude},
            {"rangeMeters", c.range},   {"azimuthRad", c.azimuth}, {"elevationRad", c.elevation},
            {"fovDeg", c.fovDeg},       {"useFovX", c.useFovX},    {"fovXDeg", c.fovXDeg},
            {"tether", c.tether}};
  // The frustum keys appear only when values are set, so a missing key means an empty frustum.
  if (!c.frustum.empty())
    j["frustum"] = {{"values", c.frustum}, {"flag", c.frustumFlag}};
  return j;
}

// Writes the setting's type name beside its value, because a colour is reduced to its bare value
// and would otherwise look like an ordinary setting.
json settingJson(const SettingValue& v)
{
  json value;
  std::visit(
      [&value](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // SettingColor is a wrapper and has to be opened by hand. The other alternatives of the
        // variant are assigned directly, so a new one must either convert to json or get a branch
        // here, or this will not compile.
        if constexpr (std::is_same<T, SettingColor>::value)
          value = x.value;
        else
          value = x;
      },
      v);
  // A braced list whose elements are pairs starting with a string becomes a JSON object. The
  // reports below rely on the same rule, while lists of plain numbers become arrays.
  return {{"type", settingTypeName(v)}, {"value", value}};
}

json entityJson(const EntityDisplay& d)
{
  // Started as an explicit object because a default json is null: an entity with no preference
  // fields then shows {} and not null. The tables below start the same way.
  json fields = json::object();
  for (const auto& f : preferenceFields(d))
    fields[f.first] = f.second;
  json j = {{"preferences", fields}};
  if (d.acceptsProjector != 0)
    j["acceptsProjector"] = {{"projector", d.acceptsProjector}, {"drawOnTop", d.projectorOnTop}};
  return j;
}
}

// Builds the dump in two parts, first the user, views, settings, entities, rules and files, then
// the scene, terrain and radio state, and merges them into one flat object at the end. It only
// reads the models. Ids become string keys, and nlohmann's default object sorts keys as text, so
// id 10 is listed before id 9 and the order of the statements here does not show in the output.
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
  // The records of the scenario's entities (a record goes with its entity).
  for (const auto& e : entities_.all())
  {
    // Records can also be reached directly through entities(), so one may exist for an id the
    // scenario does not have; such records are left out.
    if (entityExists_(e.first))
      entities[std::to_string(e.first)] = entityJson(e.second);
  }
  json rules = json::array();
  for (const auto& r : rules_.rules().all())
  {
    json rule = {{"id", r.first}, {"text", r.second.text}, {"fileVersion", r.second.fileVersion}};
    RuleFields fields;
    std::string why;
    // The stored rule text is parsed again for the dump. A rule that does not parse is still
    // listed with its id, text and file version, only without "fields", and the parser's reason is
    // dropped.
    if (parseRuleText(r.second.text, fields, why))
    {
      json filters = json::array();
      for (const RuleCategoryFilter& f : fields.filters)
      {
        // A filter is matched either by expression or by a list of values, and only the key of the
        // form in use is written, so a reader can tell the two apart by which key is present.
        if (f.isExpression)
          filters.push_back({{"category", f.category}, {"expression", f.expression}});
        else
          filters.push_back({{"category", f.category}, {"values", f.values}});
      }
      rule["fields"] = {{"name", fields.name},
                        {"value", fields.value},
                        {"nameExpression", fields.nameExpression},
                        {"entityTypes", fields.entityTypes},
                        {"categoryFilters", filters}};
    }
    rules.push_back(rule);
  }
  json texts = json::array();
  for (const auto& t : screenTexts_.all())
    texts.push_back({{"id", t.first}, {"text", t.second}});
  const OverlayFormat& o = settings_.overlay();

  // The cursor is null when it is off the earth, which keeps that case distinct from a real
  // position at latitude and longitude 0. Both branches of that choice are made json so that the
  // conditional has a single type.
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
        {"itConfig", files_.itConfigFile},
        {"written", files_.written},
        {"earthConfiguration", files_.earthConfiguration},
        {"rangeConfiguration", files_.rangeConfiguration}}}};
  json landmarks = json::object();
  for (const auto& l : scene_.landmarks())
  {
    // The position is written as the record holds it, without conversion, so its three numbers can
    // only be read together with coordSystem.
    const PIKorvid::PIKorv3dLandmark& r = l.second.record;
    landmarks[std::to_string(l.first)] = {
        {"position", {r.position.x, r.position.y, r.position.z}},
        {"coordSystem", r.referenceFrame.coordSystem},
        {"iconName", r.iconName},
        {"label", r.labelString},
        {"beginTime", r.beginTime},
        {"endTime", r.endTime},
        {"useOverrideColor", l.second.useOverrideColor},
        {"overrideColor", l.second.overrideColor},
        {"preferences", l.second.preferences}};
  }
  json lines = json::object();
  for (const auto& l : scene_.lines())
    lines[std::to_string(l.first)] = {{"begin", {l.second.latBegin, l.second.lonBegin, l.second.altBegin}},
                                      {"end", {l.second.latEnd, l.second.lonEnd, l.second.altEnd}},
                                      {"colors", {l.second.color1, l.second.color2}},
                                      {"stipples", {l.second.stipple1, l.second.stipple2}},
                                      {"arcSegments", l.second.arcSegments}};
  json circles = json::object();
  for (const auto& c : scene_.circles())
    circles[std::to_string(c.first)] = {
        {"centre", {c.second.lat, c.second.lon, c.second.alt}}, {"radius", c.second.radius}, {"color", c.second.color}};
  // Associations are a plain array because each is identified by its pair of entities and has no
  // id of its own to serve as a key.
  json associations = json::array();
  for (const auto& a : scene_.associations())
    associations.push_back({{"entities", {a.first, a.second}}, {"flag", a.flag}, {"earthModel", a.earthModel}});
  json textures = json::object();
  for (const auto& t : scene_.textures())
    textures[std::to_string(t.first)] = {{"name", t.second.name},     {"source", t.second.source},
                                         {"width", t.second.width},   {"height", t.second.height},
                                         {"updates", t.second.updates}};
  json gogs = json::array();
  // Overlays are keyed by pointer handles, which mean nothing outside the process, so the dump
  // lists them in their kept order and leaves the handles out.
  for (void* h : gogs_.order())
  {
    // at() throws for a handle that is in the order but not in the table, so the two must be kept
    // in step. Only the size of the overlay's text is reported, not the text itself.
    const GogOverlay& o = gogs_.all().at(h);
    gogs.push_back({{"kind", o.wvs ? "wvs" : "gog"},   {"file", o.fileName},         {"host", o.host},
                    {"finalized", o.finalized},          {"shown", o.shown},           {"lineColor", o.lineColor},
                    {"fillColor", o.fillColor},          {"bytes", o.text.size()}});
  }
  json bookmarks = json::array();
  // Follows the overlays: the order list drives the loop, and each handle in it must have an entry
  // in the bookmark table.
  for (void* h : ui_.bookmarkOrder())
  {
    const Bookmark& b = ui_.bookmarks().at(h);
    bookmarks.push_back({{"time", b.time}, {"category", b.category}, {"text", b.text}});
  }
  json huds = json::object();
  for (const auto& w : ui_.hudWindows())
    huds[w.first] = {{"position", {w.second.x, w.second.y}},
                     {"default", {w.second.defaultX, w.second.defaultY}},
                     {"size", {w.second.left, w.second.bottom, w.second.right, w.second.top}}};
  // Callbacks and observers are given as counts only, since they are code and have no useful text
  // form. The counts still show whether a plug-in's registrations were dropped.
  json scene = {{"landmarks", landmarks}, {"animatedLines", lines},   {"circles", circles},
                {"rangeAssociations", associations}, {"textures", textures}, {"gogOverlays", gogs},
                {"bookmarks", bookmarks}, {"hookedEntities", ui_.hooked()}, {"hudWindows", huds},
                {"contextMenuCallbacks", ui_.menuCallbacks().size()},
                {"gogObservers", gogs_.observerCount()},
                {"entityStatusCallbacks", ui_.statusCallbacks().size()}};
  json spheres = json::object();
  for (const auto& sp : terrain_.spheres())
    spheres[std::to_string(sp.first)] = {{"name", sp.second.name},
                                         {"radius", sp.second.radius},
                                         {"horizonCullingRadius", sp.second.horizonCullingRadius},
                                         {"facingMode", sp.second.facingMode},
                                         {"semiTransparent", sp.second.semiTransparent},
                                         {"viewports", sp.second.viewports}};
  json rasters = json::object();
  for (const auto& r : terrain_.rasterSets())
  {
    json raster = {{"kind", r.second.kind}, {"source", r.second.source}, {"name", r.second.name},
                   {"values", r.second.values}, {"settings", r.second.settings}};
    // The extents are written only when the set has them, so absent extents are not mistaken for
    // zeros. The array order is minimum and maximum latitude, minimum and maximum longitude, then
    // the flag for spanning longitude 180.
    if (r.second.hasExtents)
      raster["extents"] = {r.second.minLat, r.second.maxLat, r.second.minLon, r.second.maxLon, r.second.spansLon180};
    rasters[std::to_string(r.first)] = raster;
  }
  json layers = json::object();
  // The "altitude" key holds the layer's layerAltitude number; whether the layer is an altitude or
  // a texture layer is told by "kind".
  for (const auto& l : terrain_.layers())
    layers[std::to_string(l.first)] = {{"kind", l.second.altitude ? "altitude" : "texture"},
                                       {"sphere", l.second.sphere},
                                       {"rasterSet", l.second.rasterSet},
                                       {"name", l.second.name},
                                       {"active", l.second.active},
                                       {"transparency", l.second.transparency},
                                       {"altitude", l.second.layerAltitude}};
  json antennas = json::object();
  // Unlike the entity records above, the radio tables are written without an existence check, so
  // they rely on forgetEntity_ and forgetEveryEntity_ to remove entries of entities that have
  // gone.
  for (const auto& an : radio_.antennas)
    antennas[std::to_string(an.first)] = {{"name", an.second.name},         {"algorithm", an.second.algorithm},
                                          {"polarity", an.second.polarity}, {"file", an.second.filename},
                                          {"gain", an.second.gain},         {"power", an.second.power},
                                          {"frequency", an.second.frequency}};
  json rcs = json::object();
  for (const auto& c : radio_.crossSections)
    rcs[std::to_string(c.first)] = {{"polarity", c.second.polarity}, {"frequency", c.second.frequency}};
  json rfprop = json::object();
  // The radar is null until one has been set, and the slots are reduced to their number.
  for (const auto& p : radio_.propagation)
    rfprop[std::to_string(p.first)] = {{"model", p.second.model},
                                       {"radar", p.second.hasRadar ? json(p.second.radar) : json()},
                                       {"inputFiles", p.second.inputFiles},
                                       {"display", p.second.display},
                                       {"slots", p.second.slots.size()}};
  scene["terrain"] = {{"spheres", spheres}, {"rasterSets", rasters}, {"layers", layers}};
  scene["antennas"] = antennas;
  scene["radarCrossSections"] = rcs;
  scene["rfPropagation"] = rfprop;
  // Copied because j is const. update() merges top-level keys and lets the scene's value win when
  // a key is in both, so a new key in either part must not repeat one in the other or it would
  // silently replace it.
  json out = j;
  out.update(scene);
  return jsonText(std::move(out));
}
}
