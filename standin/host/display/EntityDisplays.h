#ifndef KORV_STANDIN_HOST_DISPLAY_ENTITYDISPLAYS_H
#define KORV_STANDIN_HOST_DISPLAY_ENTITYDISPLAYS_H

// How the stand-in would draw each entity: the settings of the display-preference
// services, each also addressable by a field path ("drawCircleHilight",
// "circleHilightColor", "textSettings.fontName", ...), plus any other field path
// a plug-in sets, kept as text. Preference sets travel as text:
//
//   # korvid-standin preferences 1
//   entity 3                      (only in the scenario's set)
//   drawCircleHilight=true
//   circleHilightColor=0xFFFFFFFF
//
// Values are written with "\\", "\n" and "\r" escaped. Flags read "true"/"false"
// (or 1/0), colours decimal or 0x hexadecimal 32-bit values.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/display/PIKorvTextSettings.h"
#include "standin/host/display/LabelSettings.h"

namespace korvStandin
{
typedef unsigned long EntityId;

struct EntityDisplay
{
  bool draw = true;
  bool alphaVolume = false;
  bool labelVisible = true;
  PIKorvid::PIKorvTextSettings textSettings;
  PIKorvid::PIKorvLabelSettings labelSettings;
  bool circleHighlight = false;
  unsigned int circleHighlightColor = 0;
  bool useAlias = false;
  unsigned int overrideColor = 0;
  bool useOverrideColor = false;
  unsigned int trackOverrideColor = 0;
  bool useTrackOverrideColor = false;
  int trackDrawMode = 0;
  EntityId acceptsProjector = 0;  // 0: none
  bool projectorOnTop = false;
  std::map<std::string, std::string> other;  // field paths the stand-in does not model
};

typedef std::vector<std::pair<std::string, std::string>> PreferenceList;

// The value of a field path; false when the entity has none of that name.
bool getPreferenceField(const EntityDisplay& d, const std::string& path, std::string& value);
// False, changing nothing, with the reason, for a field path that is empty or has
// blanks, '=' or line breaks, or a value that does not fit the field.
bool setPreferenceField(EntityDisplay& d, const std::string& path, const std::string& value, std::string& why);
// Every field path of the entity with its value, modelled fields first.
PreferenceList preferenceFields(const EntityDisplay& d);

// The text of a preference set: of several entities (with "entity" lines), or of one.
std::string preferencesText(const std::map<EntityId, PreferenceList>& entities);
std::string entityPreferencesText(const PreferenceList& fields);
// Reads a text made by the above. False with the reason when a line is malformed;
// field values are checked when they are set.
bool parsePreferencesText(const std::string& text, std::map<EntityId, PreferenceList>& entities, std::string& why);
bool parseEntityPreferencesText(const std::string& text, PreferenceList& fields, std::string& why);

// The settings of the entities something was set for; an entity without a record is
// drawn with the defaults. A record goes with its entity (the display family forgets it
// when the host removes the entity or the scenario).
class EntityDisplays
{
public:
  // The entity's settings to change, made with the defaults on first use.
  EntityDisplay& of(EntityId id) { return displays_[id]; }
  // Null when nothing was ever set for the entity.
  const EntityDisplay* find(EntityId id) const;
  // The entity's settings to read: its record, or the defaults (making no record).
  const EntityDisplay& read(EntityId id) const;
  const std::map<EntityId, EntityDisplay>& all() const { return displays_; }
  void forget(EntityId id) { displays_.erase(id); }
  void clear() { displays_.clear(); }

  // Sets every field of the list on a copy first: all of them, or (false, with the
  // reason) none.
  bool apply(EntityId id, const PreferenceList& fields, std::string& why);

private:
  std::map<EntityId, EntityDisplay> displays_;
};
}

#endif
