#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDPREFERENCES_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDPREFERENCES_H

// How the host draws one entity: alpha volume, text and label settings, label
// visibility, draw flag, projector textures, circle highlight, alias, track
// history and colours, and any display preference addressed by field path, with
// the preference sets of the scenario or of one entity moved to and from streams.
// Colours are the host's 32-bit values. The trailing `flag` arguments pass to the
// host unchanged.

#include <iosfwd>
#include <string>

#include "framework/display/PIKorvTextSettings.h"

namespace PIData
{
// A platform's track draw mode; its values are the host's.
typedef int PITrackStyle_t;
}

namespace PIKorvid
{
// False without a host.
bool getAlphaVolume(unsigned long id);
void setAlphaVolume(unsigned long id, bool on);

// Status (1 without a host); the host fills `settings`.
int getTextSettings(unsigned long id, PIKorvTextSettings* settings);
int setTextSettings(unsigned long id, const PIKorvTextSettings* settings, bool flag);
// False without a host.
bool getLabelVisibility(unsigned long id);
void setLabelVisibility(unsigned long id, bool visible, bool flag);
void setPrefDrawFlag(unsigned long id, bool draw, bool flag);
// Whether the entity is drawn; false without a host.
bool getPrefDrawFlag(unsigned long id);
// Lets the projector's texture fall on the entity. 0 success, else 1 (also without a host).
int setEntityAcceptsProjector(unsigned long entityId, unsigned long projectorId, bool drawOnTop);
int setPlatformAcceptsProjector(unsigned long entityId, unsigned long projectorId, bool drawOnTop);

// Status; 1 without a host.
int setCircleHighlight(unsigned long id, bool enable, unsigned int color, bool flag);
// False / 0 without a host.
bool getCircleHighlightEnabled(unsigned long id);
unsigned int getCircleHighlightColor(unsigned long id);
bool getUseAlias(unsigned long id);
// Status; 1 without a host.
int setUseAlias(unsigned long id, bool use);

void setTrackHistory(unsigned long id, int points);
int getTrackHistory(unsigned long id);
void setTrackOverrideColor(unsigned long id, unsigned int color, bool use);
unsigned int getTrackOverrideColor(unsigned long id);
bool getUseTrackOverrideColor(unsigned long id);
void setOverrideColor(unsigned long id, unsigned int color, bool use);
unsigned int getOverrideColor(unsigned long id);
bool getUseOverrideColor(unsigned long id);

// Status; 1 without a host. The host fills `settings`.
int getLabelSettings(unsigned long id, PIKorvLabelSettings* settings);
int setLabelSettings(unsigned long id, const PIKorvLabelSettings* settings, bool flag);
// Status; 1 without a host.
int setPlatformTrackDrawMode(unsigned long id, PIData::PITrackStyle_t style);

// One preference by field path ("drawCircleHilight", "circleHilightColor", ...)
// as text. Status; 1 without a host, `value` then left as it was.
int getPreference(unsigned long id, const std::string& fieldPath, std::string* value);
int setPreference(unsigned long id, const std::string& fieldPath, const std::string& value);
// The preferences of every entity / of one entity, in the host's text format.
// Status; 1 without a host.
int savePreferencesStream(std::ostream& out);
int loadPreferencesStream(std::istream& in);
int saveEntityPreferencesStream(unsigned long id, std::ostream& out);
int loadEntityPreferencesStream(unsigned long id, std::istream& in);
}

#endif
