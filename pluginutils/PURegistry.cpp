/*
 * Converts typed values to registry texts and back, and stores one coordinate reference frame with
 * them. The typed writers end in the string writer, and the readers fetch the text through
 * stored(), taking an empty one as nothing stored. The C++ type of the argument picks the overload
 * and thereby the text form, so a key should be read with the type it was written with. The frame
 * class relies on this: it passes its own fields as values when saving and as defaults when
 * loading.
 */
#include "pluginutils/PURegistry.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "core/NumberText.h"
#include "framework/gui/PIRegistry.h"

namespace PURegistry
{
namespace
{
const char KEY_TAG[] = "COORD_REFERENCE_FRAME_TAG";
const char KEY_SYSTEM[] = "COORD_REFERENCE_FRAME_SYSTEM";
const char KEY_LAT[] = "COORD_REFERENCE_FRAME_LAT";
const char KEY_LON[] = "COORD_REFERENCE_FRAME_LON";
const char KEY_ALT[] = "COORD_REFERENCE_FRAME_ALT";
const char KEY_VERT_DATUM[] = "COORD_REFERENCE_FRAME_VERT_DATUM";
const char KEY_VERT_OFFSET[] = "COORD_REFERENCE_FRAME_VERT_OFFSET_VALUE";
const char KEY_MAG_VAR[] = "COORD_REFERENCE_FRAME_MAG_VAR";
const char KEY_MAG_VAR_VALUE[] = "COORD_REFERENCE_FRAME_MAG_VAR_VALUE";
const char KEY_TP_X[] = "COORD_REFERENCE_FRAME_TP_X_OFFSET";
const char KEY_TP_Y[] = "COORD_REFERENCE_FRAME_TP_Y_OFFSET";
const char KEY_TP_ANGLE[] = "COORD_REFERENCE_FRAME_TP_ANGLE";
const char KEY_REF_TIME_ECI[] = "COORD_REFERENCE_FRAME_REF_TIME_ECI";

std::string stored(const std::string& key) { return PIGUI::PIRegistry::getValue(key); }
}

void saveReg(const std::string& key, const std::string& value) { PIGUI::PIRegistry::setValue(key, value); }

// Without this overload a string literal would go to the bool writer, since C++ prefers the
// built-in pointer-to-bool conversion to constructing a std::string.
void saveReg(const std::string& key, const char* value) { saveReg(key, std::string(value ? value : "")); }

void saveReg(const std::string& key, bool value) { saveReg(key, std::string(value ? "1" : "0")); }

void saveReg(const std::string& key, int value) { saveReg(key, std::to_string(value)); }

void saveReg(const std::string& key, double value)
{
  char text[64];
  // Plain to_chars ignores the locale and writes the shortest exact form, 0.1 as "0.1". The
  // longest double takes 24 characters, so the buffer always suffices. No terminating null is
  // written, hence the string built up to r.ptr.
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  saveReg(key, std::string(text, r.ptr));
}

void saveReg(const std::string& key, unsigned int value, bool hex)
{
  if (!hex)
  {
    saveReg(key, std::to_string(value));
    return;
  }
  char text[16];
  // 255 becomes "0x000000ff": ten characters and the null, within the 16 available.
  std::snprintf(text, sizeof text, "0x%08x", value);
  saveReg(key, std::string(text));
}

bool loadReg(const bool& defaultValue, const std::string& key)
{
  const std::string text = stored(key);
  // "1" and "-3" read as true, "0" as false; a word such as "true" holds no number and reads as
  // false.
  return text.empty() ? defaultValue : std::strtol(text.c_str(), nullptr, 10) != 0;
}

int loadReg(const int& defaultValue, const std::string& key)
{
  const std::string text = stored(key);
  return text.empty() ? defaultValue : static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

int loadReg(const int& defaultValue, const std::string& key, int minimum, int maximum)
{
  // A default of 50 with the range 0 to 10 returns 10. The maximum is applied last, so it wins if
  // the bounds are crossed.
  return std::min(std::max(loadReg(defaultValue, key), minimum), maximum);
}

unsigned int loadReg(const unsigned int& defaultValue, const std::string& key, bool hex)
{
  const std::string text = stored(key);
  // The flag has to match the one used for writing: "0x000000ff" read as decimal stops at the x
  // and gives 0, and "255" read as hex gives 597.
  return text.empty() ? defaultValue : static_cast<unsigned int>(std::strtoul(text.c_str(), nullptr, hex ? 16 : 10));
}

double loadReg(const double& defaultValue, const std::string& key)
{
  const std::string text = stored(key);
  return text.empty() ? defaultValue : korvCore::cLocaleStrtod(text.c_str());
}

std::string loadReg(const std::string& defaultValue, const std::string& key)
{
  const std::string text = stored(key);
  // A saved empty text cannot be told from a missing one: both return the default.
  return text.empty() ? defaultValue : text;
}

std::string loadReg(const char* defaultValue, const std::string& key)
{
  // As with the writers, a literal default would otherwise select the bool reader.
  return loadReg(std::string(defaultValue ? defaultValue : ""), key);
}

// ---------------------------------------------------------------------------

PURegistryCoordReferenceFrame::PURegistryCoordReferenceFrame(const PIData::PICoordReferenceFrame& frame)
{
  // The fields have no initialisers of their own, so this call gives all twelve their first
  // values, which loadValues() later uses as defaults.
  setCoordReferenceFrame(frame);
}

PURegistryCoordReferenceFrame::~PURegistryCoordReferenceFrame() = default;

std::string PURegistryCoordReferenceFrame::loadValues()
{
  // The tag does not select what is loaded; it is handed back for the caller to judge whose frame
  // this is, and is empty when none was stored.
  const std::string tag = loadReg(std::string(), KEY_TAG);
  coordSystem_ = loadReg(coordSystem_, KEY_SYSTEM);
  verticalDatum_ = loadReg(verticalDatum_, KEY_VERT_DATUM);
  magneticVariance_ = loadReg(magneticVariance_, KEY_MAG_VAR);
  originLat_ = loadReg(originLat_, KEY_LAT);
  originLon_ = loadReg(originLon_, KEY_LON);
  originAlt_ = loadReg(originAlt_, KEY_ALT);
  verticalOffset_ = loadReg(verticalOffset_, KEY_VERT_OFFSET);
  magneticVarianceValue_ = loadReg(magneticVarianceValue_, KEY_MAG_VAR_VALUE);
  tpXOffset_ = loadReg(tpXOffset_, KEY_TP_X);
  tpYOffset_ = loadReg(tpYOffset_, KEY_TP_Y);
  tpAngle_ = loadReg(tpAngle_, KEY_TP_ANGLE);
  referenceTimeEci_ = loadReg(referenceTimeEci_, KEY_REF_TIME_ECI);
  return tag;
}

// Each key needs the same field type here and in loadValues(). A new field also has to be added to
// the comparison and to both frame conversions.
void PURegistryCoordReferenceFrame::saveValues(const std::string& tag) const
{
  saveReg(KEY_TAG, tag);
  saveReg(KEY_SYSTEM, coordSystem_);
  saveReg(KEY_LAT, originLat_);
  saveReg(KEY_LON, originLon_);
  saveReg(KEY_ALT, originAlt_);
  saveReg(KEY_VERT_DATUM, verticalDatum_);
  saveReg(KEY_VERT_OFFSET, verticalOffset_);
  saveReg(KEY_MAG_VAR, magneticVariance_);
  saveReg(KEY_MAG_VAR_VALUE, magneticVarianceValue_);
  saveReg(KEY_TP_X, tpXOffset_);
  saveReg(KEY_TP_Y, tpYOffset_);
  saveReg(KEY_TP_ANGLE, tpAngle_);
  saveReg(KEY_REF_TIME_ECI, referenceTimeEci_);
}

bool PURegistryCoordReferenceFrame::operator==(const PURegistryCoordReferenceFrame& o) const
{
  // Exact comparison suits the stored form, as finite doubles survive saving and loading
  // unchanged. A NaN in any field makes a frame unequal even to itself.
  return coordSystem_ == o.coordSystem_ && originLat_ == o.originLat_ && originLon_ == o.originLon_ &&
         originAlt_ == o.originAlt_ && verticalDatum_ == o.verticalDatum_ && verticalOffset_ == o.verticalOffset_ &&
         magneticVariance_ == o.magneticVariance_ && magneticVarianceValue_ == o.magneticVarianceValue_ &&
         tpXOffset_ == o.tpXOffset_ && tpYOffset_ == o.tpYOffset_ && tpAngle_ == o.tpAngle_ &&
         referenceTimeEci_ == o.referenceTimeEci_;
}

void PURegistryCoordReferenceFrame::getCoordReferenceFrame(PIData::PICoordReferenceFrame* frame) const
{
  if (!frame)
    return;
  frame->coordSystem = coordSystem_;
  // The origin travels as x = latitude, y = longitude, z = altitude; setCoordReferenceFrame()
  // reads it back in the same order.
  frame->originLla.x = originLat_;
  frame->originLla.y = originLon_;
  frame->originLla.z = originAlt_;
  frame->verticalDatum = verticalDatum_;
  frame->userVertOffsetValue = verticalOffset_;
  frame->magneticVariance = magneticVariance_;
  frame->userMagVarValue = magneticVarianceValue_;
  frame->tpXOffset = tpXOffset_;
  frame->tpYOffset = tpYOffset_;
  frame->tpAngle = tpAngle_;
  frame->referenceTimeEci = referenceTimeEci_;
}

void PURegistryCoordReferenceFrame::setCoordReferenceFrame(const PIData::PICoordReferenceFrame& frame)
{
  coordSystem_ = frame.coordSystem;
  originLat_ = frame.originLla.x;
  originLon_ = frame.originLla.y;
  originAlt_ = frame.originLla.z;
  verticalDatum_ = frame.verticalDatum;
  verticalOffset_ = frame.userVertOffsetValue;
  magneticVariance_ = frame.magneticVariance;
  magneticVarianceValue_ = frame.userMagVarValue;
  tpXOffset_ = frame.tpXOffset;
  tpYOffset_ = frame.tpYOffset;
  tpAngle_ = frame.tpAngle;
  referenceTimeEci_ = frame.referenceTimeEci;
}
}
