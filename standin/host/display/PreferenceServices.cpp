// Entity display preferences: alpha volume (404, 405), text and label settings
// (413, 437), label visibility (415), draw flag and projectors (416), circle
// highlight (422), alias (275), track history and colours (426), override colour
// (427), track draw mode (441), and preferences by field path and streams (280).

#include <istream>
#include <ostream>
#include <sstream>

#include "framework/display/PIDisplayServices.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
// An empty stream gives an empty text and true; only a stream in the bad state counts as a failed
// read.
bool readAll(std::istream& in, std::string& text)
{
  std::ostringstream content;
  if (in.peek() != std::char_traits<char>::eof())
    content << in.rdbuf();
  text = content.str();
  return !in.bad();
}
}

// Registers one handler per service, all working on the display records in entities_ and on the
// current scenario. Handlers with a success slot set it to 1 first and to 0 at the end, so an
// early return reports failure. Plain getters put the value itself in a slot and leave it alone
// when they fail.
void DisplayFamily::serveEntityPreferences_(Host& host)
{
  // 404: pointers {&id, &answer}.
  serveCatchAll(host, PI_SERVICE_GET_ALPHA_VOLUME, [this](CatchAllArgs& a) {
    // A stored record is not enough: the entity must exist as well. Otherwise nothing is written
    // and the caller's variable keeps its value.
    if (const EntityDisplay* d = entities_.find(idAt(a, 0)); d != nullptr && entityExists_(idAt(a, 0)))
      writeAt<int>(a, 1, d->alphaVolume ? 1 : 0);
  });
  // 405: pointers {&id}, ints {on}.
  serveCatchAll(host, PI_SERVICE_SET_ALPHA_VOLUME, [this](CatchAllArgs& a) {
    if (EntityDisplay* d = entityDisplay_(idAt(a, 0), "setAlphaVolume"); d != nullptr && a.hasInts(1))
      d->alphaVolume = a.intAt(0) != 0;
  });

  // 413 and 437: ints {op, answer, flag}, pointers {&id, record}.
  serveCatchAll(host, PI_SERVICE_TEXT_SETTINGS, [this](CatchAllArgs& a) {
    a.setInt(1, 1);
    auto* record = static_cast<PIKorvTextSettings*>(a.pointerAt(1));
    // The operation decides which lookup is used: a set needs a record it can change, everything
    // else gets a read-only one.
    if (a.subOperation() == PI_SETTINGS_SET)
    {
      EntityDisplay* d = entityDisplay_(idAt(a, 0), "text settings");
      if (d == nullptr || record == nullptr)
        return;
      d->textSettings = *record;
    }
    else
    {
      const EntityDisplay* d = entityDisplayToRead_(idAt(a, 0), "text settings");
      if (d == nullptr || record == nullptr)
        return;
      // Unknown operations take the read path, so they are refused here only once both the entity
      // and the record pointer have been found.
      if (a.subOperation() != PI_SETTINGS_GET)
        return refuse_("text settings service", operationText(a));
      *record = d->textSettings;
    }
    a.setInt(1, 0);
  });
  serveCatchAll(host, PI_SERVICE_LABEL_SETTINGS, [this](CatchAllArgs& a) {
    // Same protocol as the text settings: slot 1 stays 1 unless the whole record was copied in one
    // direction or the other.
    a.setInt(1, 1);
    auto* record = static_cast<PIKorvLabelSettings*>(a.pointerAt(1));
    if (a.subOperation() == PI_SETTINGS_SET)
    {
      EntityDisplay* d = entityDisplay_(idAt(a, 0), "label settings");
      if (d == nullptr || record == nullptr)
        return;
      d->labelSettings = *record;
    }
    else
    {
      const EntityDisplay* d = entityDisplayToRead_(idAt(a, 0), "label settings");
      if (d == nullptr || record == nullptr)
        return;
      if (a.subOperation() != PI_SETTINGS_GET)
        return refuse_("label settings service", operationText(a));
      *record = d->labelSettings;
    }
    a.setInt(1, 0);
  });

  serveCatchAll(host, PI_SERVICE_LABEL_VISIBILITY, [this](CatchAllArgs& a) {
    // Slot 1 is the input flag for a set and the output for a get. A set has no success slot, so
    // one without its flag changes nothing and leaves no answer.
    if (a.subOperation() == PI_LABEL_VISIBILITY_SET)
    {
      EntityDisplay* d = entityDisplay_(idAt(a, 0), "label visibility");
      if (d != nullptr && a.hasInts(2))
        d->labelVisible = a.intAt(1) != 0;
      return;
    }
    const EntityDisplay* d = entityDisplayToRead_(idAt(a, 0), "label visibility");
    if (d == nullptr)
      return;
    switch (a.subOperation())
    {
    case PI_LABEL_VISIBILITY_GET: a.setInt(1, d->labelVisible ? 1 : 0); break;
    default: refuse_("label visibility service", operationText(a));
    }
  });

  serveCatchAll(host, PI_SERVICE_DRAW_FLAG, [this](CatchAllArgs& a) {
    if (a.subOperation() == PI_DRAW_FLAG_ACCEPTS_PROJECTOR)
    {
      // ints {2, answer, drawOnTop}, pointers {&entity, &projector}
      a.setInt(1, 1);
      const Scenario* s = scenario_();
      // The projector is looked up in the scenario because its kind must be checked; without a
      // scenario it is null and is refused below like an unknown id.
      const Entity* projector = s != nullptr ? s->entity(idAt(a, 1)) : nullptr;
      EntityDisplay* d = entityDisplay_(idAt(a, 0), "setEntityAcceptsProjector");
      if (d == nullptr)
        return;
      if (projector == nullptr || projector->kind() != EntityKind::Projector)
        return refuse_("setEntityAcceptsProjector", "entity " + std::to_string(idAt(a, 1)) + " is not a projector");
      // The record holds a single projector id, so a second accepted call replaces the first. Both
      // fields are written after the checks, which keeps the earlier projector on refusal.
      d->acceptsProjector = projector->id();
      d->projectorOnTop = a.intAt(2) != 0;
      a.setInt(1, 0);
      return;
    }
    if (a.subOperation() == PI_DRAW_FLAG_SET)
    {
      EntityDisplay* d = entityDisplay_(idAt(a, 0), "draw flag");
      if (d != nullptr && a.hasInts(2))
        d->draw = a.intAt(1) != 0;
      return;
    }
    // Reached by the get and by unknown operations; the latter are refused in the switch, but only
    // for an entity whose display was found.
    const EntityDisplay* d = entityDisplayToRead_(idAt(a, 0), "draw flag");
    if (d == nullptr)
      return;
    switch (a.subOperation())
    {
    case PI_DRAW_FLAG_GET: a.setInt(1, d->draw ? 1 : 0); break;
    default: refuse_("draw flag service", operationText(a));
    }
  });

  serveCatchAll(host, PI_SERVICE_CIRCLE_HIGHLIGHT, [this](CatchAllArgs& a) {
    const bool set = a.subOperation() == PI_HIGHLIGHT_SET;
    if (set)
    {
      // The set reports in slot 4, since slots 1 to 3 carry its inputs; the gets below answer in
      // slot 1.
      a.setInt(4, 1);
      EntityDisplay* d = entityDisplay_(idAt(a, 0), "circle highlight");
      if (d == nullptr)
        return;
      // ints {0, enable, color, flag, answer}
      if (!a.hasInts(5))
        return refuse_("setCircleHighlight", "needs a flag, a colour and the answer slot");
      d->circleHighlight = a.intAt(1) != 0;
      // Colours pass through signed ints with their bits kept: 0xFF0000FF arrives as -16776961 and
      // the cast turns it back.
      d->circleHighlightColor = static_cast<unsigned int>(a.intAt(2));
      a.setInt(4, 0);
      return;
    }
    const EntityDisplay* d = entityDisplayToRead_(idAt(a, 0), "circle highlight");
    if (d == nullptr)
      return;
    switch (a.subOperation())
    {
    case PI_HIGHLIGHT_GET_ENABLED: a.setInt(1, d->circleHighlight ? 1 : 0); break;
    case PI_HIGHLIGHT_GET_COLOR: a.setInt(1, static_cast<int>(d->circleHighlightColor)); break;
    default: refuse_("circle highlight service", operationText(a));
    }
  });

  serveCatchAll(host, PI_SERVICE_USE_ALIAS, [this](CatchAllArgs& a) {
    const bool set = a.subOperation() == PI_USE_ALIAS_SET;
    if (set)
    {
      // The success slot is 2 here because slot 1 brings the flag in. A missing entity or a short
      // int list leaves it at 1.
      a.setInt(2, 1);
      EntityDisplay* d = entityDisplay_(idAt(a, 0), "use alias");
      // ints {1, use, answer}
      if (d == nullptr || !a.hasInts(3))
        return;
      d->useAlias = a.intAt(1) != 0;
      a.setInt(2, 0);
      return;
    }
    const EntityDisplay* d = entityDisplayToRead_(idAt(a, 0), "use alias");
    if (d == nullptr)
      return;
    switch (a.subOperation())
    {
    case PI_USE_ALIAS_GET: a.setInt(1, d->useAlias ? 1 : 0); break;
    default: refuse_("use alias service", operationText(a));
    }
  });

  serveCatchAll(host, PI_SERVICE_TRACK, [this](CatchAllArgs& a) {
    Scenario* s = scenario_();
    // Two sources are needed: the history length lives in the scenario entity, the track colours
    // in the display record. Both must be found, even for an operation that uses just one of them.
    Entity* e = s != nullptr ? s->entity(idAt(a, 0)) : nullptr;
    const EntityDisplay* d = entityDisplayToRead_(idAt(a, 0), "track");
    if (d == nullptr || e == nullptr)
      return;
    switch (a.subOperation())
    {
    case PI_TRACK_SET_HISTORY:
      // The entity's history length, the one the data services keep.
      if (!a.hasInts(2) || a.intAt(1) < 0)
        return refuse_("setTrackHistory", "needs a length that is not negative");
      e->attributes().historyPoints = a.intAt(1);
      break;
    case PI_TRACK_GET_HISTORY: a.setInt(1, e->attributes().historyPoints); break;
    case PI_TRACK_SET_OVERRIDE_COLOR:
      if (a.hasInts(3))
      {
        // The display found above is read-only, so the change goes through entities_ by id. Colour
        // and flag are set together, and a call with fewer than three ints changes neither.
        EntityDisplay& changed = entities_.of(e->id());
        changed.trackOverrideColor = static_cast<unsigned int>(a.intAt(1));
        changed.useTrackOverrideColor = a.intAt(2) != 0;
      }
      break;
    case PI_TRACK_GET_OVERRIDE_COLOR: a.setInt(1, static_cast<int>(d->trackOverrideColor)); break;
    case PI_TRACK_GET_USE_OVERRIDE_COLOR: a.setInt(1, d->useTrackOverrideColor ? 1 : 0); break;
    default: refuse_("track service", operationText(a));
    }
  });

  serveCatchAll(host, PI_SERVICE_OVERRIDE_COLOR, [this](CatchAllArgs& a) {
    if (a.subOperation() == PI_OVERRIDE_SET)
    {
      EntityDisplay* d = entityDisplay_(idAt(a, 0), "override colour");
      // Both ints must be present, so the colour cannot change without its flag. The colour is
      // kept even when the flag is 0.
      if (d != nullptr && a.hasInts(3))
      {
        d->overrideColor = static_cast<unsigned int>(a.intAt(1));
        d->useOverrideColor = a.intAt(2) != 0;
      }
      return;
    }
    const EntityDisplay* d = entityDisplayToRead_(idAt(a, 0), "override colour");
    if (d == nullptr)
      return;
    switch (a.subOperation())
    {
    case PI_OVERRIDE_GET_COLOR: a.setInt(1, static_cast<int>(d->overrideColor)); break;
    case PI_OVERRIDE_GET_USE: a.setInt(1, d->useOverrideColor ? 1 : 0); break;
    default: refuse_("override colour service", operationText(a));
    }
  });

  // 441: ints {0, style, answer}, pointers {&id}.
  serveCatchAll(host, PI_SERVICE_TRACK_DRAW_MODE, [this](CatchAllArgs& a) {
    a.setInt(2, 1);
    // This service knows one operation, so another operation and a short int list share the same
    // refusal, with slot 2 left at 1.
    if (a.subOperation() != PI_TRACK_DRAW_MODE_SET || !a.hasInts(3))
      return refuse_("setPlatformTrackDrawMode", "needs a style and the answer slot");
    const Scenario* s = scenario_();
    const Entity* e = s != nullptr ? s->entity(idAt(a, 0)) : nullptr;
    // The kind is checked before the display record is touched, so entities other than platforms
    // do not get a draw mode through this call.
    if (e == nullptr || e->kind() != EntityKind::Platform)
      return refuse_("setPlatformTrackDrawMode", "entity " + std::to_string(idAt(a, 0)) + " is not a platform");
    entities_.of(e->id()).trackDrawMode = a.intAt(1);
    a.setInt(2, 0);
  });

  serveCatchAll(host, PI_SERVICE_PREFERENCES, [this](CatchAllArgs& a) {
    const int op = a.subOperation();
    // The failure answer stands until the line after the switch. A case must therefore return on
    // every failure and break only on success.
    a.setInt(1, 1);
    std::string why;
    switch (op)
    {
    case PI_PREF_GET:
    {
      // pointers {&id, value}, strings {fieldPath}
      auto* value = static_cast<std::string*>(a.pointerAt(1));
      const EntityDisplay* d = entityDisplayToRead_(idAt(a, 0), "getPreference");
      if (d == nullptr || value == nullptr)
        return;
      // The value is read into a local string first, so an unknown field path leaves the caller's
      // string unchanged.
      std::string found;
      if (!getPreferenceField(*d, a.stringAt(0), found))
        return refuse_("getPreference", "entity " + std::to_string(idAt(a, 0)) + " has no preference \"" +
                                            a.stringAt(0) + "\"");
      *value = found;
      break;
    }
    case PI_PREF_SET:
    {
      // pointers {&id}, strings {fieldPath, value}
      EntityDisplay* d = entityDisplay_(idAt(a, 0), "setPreference");
      if (d == nullptr)
        return;
      // With fewer than two strings the setter is not run and why is still empty, hence the fixed
      // message in that case.
      if (!a.hasStrings(2) || !setPreferenceField(*d, a.stringAt(0), a.stringAt(1), why))
        return refuse_("setPreference", a.hasStrings(2) ? why : "needs a field path and a value");
      break;
    }
    case PI_PREF_SAVE_STREAM:
    case PI_PREF_SAVE_ENTITY_STREAM:
    {
      const bool one = op == PI_PREF_SAVE_ENTITY_STREAM;
      // The entity id takes pointer 0 when a single entity is saved, which moves the stream to
      // pointer 1. For the whole scenario the stream is pointer 0.
      auto* out = static_cast<std::ostream*>(a.pointerAt(one ? 1 : 0));
      if (out == nullptr)
        return refuse_("save preferences", "no stream");
      const Scenario* s = scenario_();
      if (one)
      {
        const EntityDisplay* d = entityDisplayToRead_(idAt(a, 0), "saveEntityPreferencesStream");
        if (d == nullptr)
          return;
        *out << entityPreferencesText(preferenceFields(*d));
      }
      else
      {
        // Every entity of the scenario, with the defaults where nothing was set.
        std::map<EntityId, PreferenceList> all;
        // Without a scenario the map stays empty, and the text for an empty map is still written.
        if (s != nullptr)
        {
          for (const auto& e : s->entities())
          {
            // Entities without a stored record are written from a temporary default one, so the
            // saved text names them too.
            const EntityDisplay* d = entities_.find(e.first);
            all[e.first] = preferenceFields(d != nullptr ? *d : EntityDisplay());
          }
        }
        *out << preferencesText(all);
      }
      // The stream state is tested after writing, so a failed write is reported, though part of
      // the text may already have gone out. A stream that had failed beforehand is refused here as
      // well.
      if (!*out)
        return refuse_("save preferences", "the stream could not be written");
      break;
    }
    case PI_PREF_LOAD_STREAM:
    case PI_PREF_LOAD_ENTITY_STREAM:
    {
      const bool one = op == PI_PREF_LOAD_ENTITY_STREAM;
      const char* what = one ? "loadEntityPreferencesStream" : "loadPreferencesStream";
      auto* in = static_cast<std::istream*>(a.pointerAt(one ? 1 : 0));
      std::string text;
      if (in == nullptr || !readAll(*in, text))
        return refuse_(what, "no stream to read");
      std::map<EntityId, PreferenceList> parsed;
      if (one)
      {
        if (!entityExists_(idAt(a, 0)))
          return refuse_(what, "unknown entity " + std::to_string(idAt(a, 0)));
        // Indexing the map creates the entry for this id, so the loop below handles the single
        // entity in the same way as a whole file.
        if (!parseEntityPreferencesText(text, parsed[idAt(a, 0)], why))
          return refuse_(what, why);
      }
      else if (!parsePreferencesText(text, parsed, why))
        return refuse_(what, why);
      // Every entity and every field checked first: all of it is taken, or nothing.
      EntityDisplays checked = entities_;
      for (const auto& e : parsed)
      {
        if (!entityExists_(e.first))
          return refuse_(what, "unknown entity " + std::to_string(e.first));
        if (!checked.apply(e.first, e.second, why))
          return refuse_(what, "entity " + std::to_string(e.first) + ": " + why);
      }
      // Replaces the records in one step, after the last check has passed. Pointers to records
      // taken from entities_ earlier should not be used beyond this point.
      entities_ = checked;
      break;
    }
    default: return refuse_("preference service", operationText(a));
    }
    // Reached by the cases that break, so it marks success for get, set, save and load alike.
    a.setInt(1, 0);
  });
}
}
