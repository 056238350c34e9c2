/*
 * Reads and writes display preferences of single entities, and moves preferences to and from
 * streams. Most requests name the entity by the address of its id and fall into a few record
 * shapes, each with a helper: getters that answer a value in ints[1], setters without a status,
 * whole settings records, and stream transfers. Functions whose status slot sits elsewhere, or
 * which also send strings, build their record themselves. The values live in the host, so a getter
 * asks it afresh on each call.
 */
#include "framework/display/PIKorvidPreferences.h"

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
using detail::flag;

namespace
{
// ints {operation, 0}, the entity's address: the getters of flags, colours and counts.
int entityValue(PIServerFunctions_t service, int operation, unsigned long id)
{
  // &id is the address of this function's own copy, valid only during the call. The 0 is what an
  // unanswered request returns: false, colour 0 or a count of 0.
  return PICatchAllCall(service).ints({operation, 0}).pointers({&id}).send().intAt(1, 0);
}

// ints {operation, values...}, the entity's address: the setters without a status.
void entityUpdate(PIServerFunctions_t service, std::initializer_list<int> ints, unsigned long id)
{
  // Nothing is read back; a caller who must know whether the change took effect has to ask the
  // matching getter.
  PICatchAllCall(service).ints(ints).pointers({&id}).send();
}

// ints {operation, 1, extra...}, pointers {&id, record}.
int settingsRequest(PIServerFunctions_t service, int operation, unsigned long id, const void* settings,
                    std::initializer_list<int> extra)
{
  // One helper serves both directions, so const is cast away even for setters. The record's type
  // is lost in the void*: the compiler will not notice text settings sent to the label service, so
  // service and record must be paired by the caller.
  PICatchAllCall call(service);
  return call.ints({operation, 1}).ints(extra).pointers({&id, const_cast<void*>(settings)}).send().intAt(1, 1);
}

int preferenceRequest(int operation, std::initializer_list<void*> pointers)
{
  return PICatchAllCall(PI_SERVICE_PREFERENCES).ints({operation, 1}).pointers(pointers).send().intAt(1, 1);
}
}

bool getAlphaVolume(unsigned long id)
{
  // This service takes no operation number and answers through the second pointer. The target is
  // an int, not a bool, and any non-zero value counts as on.
  int on = 0;
  PICatchAllCall(PI_SERVICE_GET_ALPHA_VOLUME).pointers({&id, &on}).send();
  return on != 0;
}

void setAlphaVolume(unsigned long id, bool on)
{
  PICatchAllCall(PI_SERVICE_SET_ALPHA_VOLUME).pointers({&id}).ints({flag(on)}).send();
}

int getTextSettings(unsigned long id, PIKorvTextSettings* settings)
{
  return settingsRequest(PI_SERVICE_TEXT_SETTINGS, PI_SETTINGS_GET, id, settings, {});
}

int setTextSettings(unsigned long id, const PIKorvTextSettings* settings, bool flagValue)
{
  // The flag lands in ints[2], behind the status slot; the getter sends no third int.
  return settingsRequest(PI_SERVICE_TEXT_SETTINGS, PI_SETTINGS_SET, id, settings, {flag(flagValue)});
}

bool getLabelVisibility(unsigned long id)
{
  return entityValue(PI_SERVICE_LABEL_VISIBILITY, PI_LABEL_VISIBILITY_GET, id) != 0;
}

void setLabelVisibility(unsigned long id, bool visible, bool flagValue)
{
  entityUpdate(PI_SERVICE_LABEL_VISIBILITY, {PI_LABEL_VISIBILITY_SET, flag(visible), flag(flagValue)}, id);
}

void setPrefDrawFlag(unsigned long id, bool draw, bool flagValue)
{
  entityUpdate(PI_SERVICE_DRAW_FLAG, {PI_DRAW_FLAG_SET, flag(draw), flag(flagValue)}, id);
}

bool getPrefDrawFlag(unsigned long id) { return entityValue(PI_SERVICE_DRAW_FLAG, PI_DRAW_FLAG_GET, id) != 0; }

int setEntityAcceptsProjector(unsigned long entityId, unsigned long projectorId, bool drawOnTop)
{
  // Shares the draw-flag service but has its own operation. Both ids go by address, the entity
  // first and the projector second.
  const int status = PICatchAllCall(PI_SERVICE_DRAW_FLAG)
                         .ints({PI_DRAW_FLAG_ACCEPTS_PROJECTOR, 1, flag(drawOnTop)})
                         .pointers({&entityId, &projectorId})
                         .send()
                         .intAt(1, 1);
  // Folds the host's failure codes into one: a status of 5 becomes 1, and 0 stays 0.
  return status == 0 ? 0 : 1;
}

int setPlatformAcceptsProjector(unsigned long entityId, unsigned long projectorId, bool drawOnTop)
{
  // Platforms get no treatment of their own: the same request is sent under another name.
  return setEntityAcceptsProjector(entityId, projectorId, drawOnTop);
}

int setCircleHighlight(unsigned long id, bool enable, unsigned int color, bool flagValue)
{
  // The status slot comes last, after the three values, hence index 4.
  return PICatchAllCall(PI_SERVICE_CIRCLE_HIGHLIGHT)
      .ints({PI_HIGHLIGHT_SET, flag(enable), static_cast<int>(color), flag(flagValue), 1})
      .pointers({&id})
      .send()
      .intAt(4, 1);
}

bool getCircleHighlightEnabled(unsigned long id)
{
  return entityValue(PI_SERVICE_CIRCLE_HIGHLIGHT, PI_HIGHLIGHT_GET_ENABLED, id) != 0;
}

unsigned int getCircleHighlightColor(unsigned long id)
{
  return static_cast<unsigned int>(entityValue(PI_SERVICE_CIRCLE_HIGHLIGHT, PI_HIGHLIGHT_GET_COLOR, id));
}

bool getUseAlias(unsigned long id) { return entityValue(PI_SERVICE_USE_ALIAS, PI_USE_ALIAS_GET, id) != 0; }

int setUseAlias(unsigned long id, bool use)
{
  // With the flag in ints[1] the status sits in ints[2]; reading index 1 would give back `use`
  // itself.
  return PICatchAllCall(PI_SERVICE_USE_ALIAS).ints({PI_USE_ALIAS_SET, flag(use), 1}).pointers({&id}).send().intAt(2, 1);
}

void setTrackHistory(unsigned long id, int points)
{
  // The count is sent as given, with no range check here.
  entityUpdate(PI_SERVICE_TRACK, {PI_TRACK_SET_HISTORY, points}, id);
}

int getTrackHistory(unsigned long id) { return entityValue(PI_SERVICE_TRACK, PI_TRACK_GET_HISTORY, id); }

void setTrackOverrideColor(unsigned long id, unsigned int color, bool use)
{
  // Colour and switch travel in one request, so turning the override off still sends a colour.
  // setOverrideColor works the same way.
  entityUpdate(PI_SERVICE_TRACK, {PI_TRACK_SET_OVERRIDE_COLOR, static_cast<int>(color), flag(use)}, id);
}

unsigned int getTrackOverrideColor(unsigned long id)
{
  return static_cast<unsigned int>(entityValue(PI_SERVICE_TRACK, PI_TRACK_GET_OVERRIDE_COLOR, id));
}

bool getUseTrackOverrideColor(unsigned long id)
{
  return entityValue(PI_SERVICE_TRACK, PI_TRACK_GET_USE_OVERRIDE_COLOR, id) != 0;
}

void setOverrideColor(unsigned long id, unsigned int color, bool use)
{
  entityUpdate(PI_SERVICE_OVERRIDE_COLOR, {PI_OVERRIDE_SET, static_cast<int>(color), flag(use)}, id);
}

unsigned int getOverrideColor(unsigned long id)
{
  // The cast restores the unsigned colour: -1 in the slot becomes 0xFFFFFFFF.
  return static_cast<unsigned int>(entityValue(PI_SERVICE_OVERRIDE_COLOR, PI_OVERRIDE_GET_COLOR, id));
}

bool getUseOverrideColor(unsigned long id)
{
  return entityValue(PI_SERVICE_OVERRIDE_COLOR, PI_OVERRIDE_GET_USE, id) != 0;
}

int getLabelSettings(unsigned long id, PIKorvLabelSettings* settings)
{
  return settingsRequest(PI_SERVICE_LABEL_SETTINGS, PI_SETTINGS_GET, id, settings, {});
}

int setLabelSettings(unsigned long id, const PIKorvLabelSettings* settings, bool flagValue)
{
  return settingsRequest(PI_SERVICE_LABEL_SETTINGS, PI_SETTINGS_SET, id, settings, {flag(flagValue)});
}

int setPlatformTrackDrawMode(unsigned long id, PIData::PITrackStyle_t style)
{
  // The style fills ints[1], so the status is read from ints[2].
  return PICatchAllCall(PI_SERVICE_TRACK_DRAW_MODE)
      .ints({PI_TRACK_DRAW_MODE_SET, style, 1})
      .pointers({&id})
      .send()
      .intAt(2, 1);
}

int getPreference(unsigned long id, const std::string& fieldPath, std::string* value)
{
  // The entity's address comes first and the output string second; the path alone goes in the
  // strings.
  return PICatchAllCall(PI_SERVICE_PREFERENCES)
      .ints({PI_PREF_GET, 1})
      .pointers({&id, value})
      .strings({fieldPath})
      .send()
      .intAt(1, 1);
}

int setPreference(unsigned long id, const std::string& fieldPath, const std::string& value)
{
  // Here the value is input and travels as the second string, so the pointers hold only the
  // entity's address.
  return PICatchAllCall(PI_SERVICE_PREFERENCES)
      .ints({PI_PREF_SET, 1})
      .pointers({&id})
      .strings({fieldPath, value})
      .send()
      .intAt(1, 1);
}

// The address sent is that of the std::ostream itself, whatever stream class the caller has, so
// the receiver must cast the void* back to exactly that type.
int savePreferencesStream(std::ostream& out) { return preferenceRequest(PI_PREF_SAVE_STREAM, {&out}); }
int loadPreferencesStream(std::istream& in) { return preferenceRequest(PI_PREF_LOAD_STREAM, {&in}); }

int saveEntityPreferencesStream(unsigned long id, std::ostream& out)
{
  // The entity's address takes the first pointer slot, which moves the stream to the second; the
  // whole-set transfers above send the stream alone.
  return preferenceRequest(PI_PREF_SAVE_ENTITY_STREAM, {&id, &out});
}

int loadEntityPreferencesStream(unsigned long id, std::istream& in)
{
  return preferenceRequest(PI_PREF_LOAD_ENTITY_STREAM, {&id, &in});
}
}
