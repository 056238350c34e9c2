#include "plugins/proximap/SRTSettings.h"

#include <algorithm>
#include <cmath>

#include <fox-1.6/fx.h>

#include "core/NumberText.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/data/PIDataEntities.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/FilterFrame.h"
#include "utils/FileBase.h"

// The settings file, section "SETTINGS", keys in the order written and read:
//   1 "Range" real (metres)              21 "ColWidthPreUDDD" int
//   2 "DrawLines" bool                   22 "ColWidthPreToFrom" int
//   3 "AutoEnableGraphics" bool          23 "ColWidthPreRng" int
//   4 "IncludeAltitude" bool             24-30 "ColWidthAuto..." (the same seven)
//   5 "IncludeVerticalDatum" bool        31 "ListSplit" int
//   6 "Stipple1" colour                  32 "ReferenceTrackFilter" int
//   7 "Stipple2" colour                  33 "PresetTrackFilter" int
//   8 "TextColor" colour                 34 "DialogFont" string
//   9 "Font" string                      35 "DialogTextColor" colour
//  10 "DistanceUnits" int                36 "DialogBackgroundColor" colour
//  11 "AltitudeUnits" int                37 "ReferenceFilter" string (id-list text)
//  12 "Precision" int                    38 "PresetFilter" string (id-list text)
//  13 "UseToRefHeading" bool             39 "AutoPopulateFilter" string (filter text)
//  14 "UseMagVar" bool                   40 "HotKey" string (accelerator text)
//  15 "UseMslAlt" bool
//  16 "WindowOntop" bool
//  17-20 "ColWidthPreTrack", "ColWidthPreCrs", "ColWidthPreSpd", "ColWidthPreAlt" int
// Colours are written in FOX's form (byte-reversed), so FOX's colour text in the
// file names the same colour. Keys 1 to 36 are read with the current value as the
// default, 37 to 40 with the empty text.

namespace
{
const char* const SECTION = "SETTINGS";

const char* const PRESET_WIDTH_KEYS[SRTSettings::LIST_COLUMNS] = {
    "ColWidthPreTrack", "ColWidthPreCrs",    "ColWidthPreSpd", "ColWidthPreAlt",
    "ColWidthPreUDDD",  "ColWidthPreToFrom", "ColWidthPreRng"};
const char* const AUTO_WIDTH_KEYS[SRTSettings::LIST_COLUMNS] = {
    "ColWidthAutoTrack", "ColWidthAutoCrs",    "ColWidthAutoSpd", "ColWidthAutoAlt",
    "ColWidthAutoUDDD",  "ColWidthAutoToFrom", "ColWidthAutoRng"};

// What the dialogs can set: a precision of 0 to 8 decimals, a length unit code.
constexpr int MIN_PRECISION = 0;
constexpr int MAX_PRECISION = 8;
constexpr int FIRST_LENGTH_UNIT = 20;  // metres
constexpr int LAST_LENGTH_UNIT = 32;   // kilofeet

bool isLengthUnit(int code) { return code >= FIRST_LENGTH_UNIT && code <= LAST_LENGTH_UNIT; }

// Keeps the host's platform list of one load: fetched when first needed, and again
// when the first fetch gave nothing.
class PlatformsOnce
{
public:
  const std::vector<unsigned long>& get()
  {
    if (ids_.empty())
      PIData::getPlatformList(&ids_);
    return ids_;
  }

private:
  std::vector<unsigned long> ids_;
};

// Empties the reference when the reference list empties.
class ChooseValidReferenceTrack : public SRTAbstractIdList::Listener
{
public:
  explicit ChooseValidReferenceTrack(SRTSettings* settings) : settings_(settings) {}
  void idListChanged(const SRTAbstractIdList& list) override
  {
    // A list that lost the reference but still holds others keeps the reference.
    if (!list.contains(settings_->reference()) && list.empty())
      settings_->setReference(0);
  }

private:
  SRTSettings* settings_;
};
}

const char* const SRTSettings::ACTION_NAME = "Show Smart Range Tool";

SRTSettings::Listener::~Listener() = default;

SRTSettings::SRTSettings(FX::FXApp* app, CategoryManager& manager)
    : referenceList(manager),
      presetList(manager),
      autoPopulateFilter(std::make_shared<PUCategoryFilter::CategoryAndNameFilter>(manager)),
      referenceChooser_(std::make_shared<ChooseValidReferenceTrack>(this))
{
  if (app != nullptr && app->getNormalFont() != nullptr)
    dialogFont_ = app->getNormalFont()->getFont().text();
  referenceList.addListener(referenceChooser_);
}

SRTSettings::~SRTSettings() { referenceList.removeListener(referenceChooser_); }

void SRTSettings::addListener(std::shared_ptr<Listener> listener)
{
  if (listener)
    listeners_.push_back(std::move(listener));
}

void SRTSettings::removeListener(const std::shared_ptr<Listener>& listener)
{
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void SRTSettings::fireReferenceChanged_() const
{
  const std::vector<std::shared_ptr<Listener>> listeners = listeners_;
  for (const auto& listener : listeners)
    listener->referenceChanged();
}

void SRTSettings::fireFoxWindowStyleChanged_() const
{
  const std::vector<std::shared_ptr<Listener>> listeners = listeners_;
  for (const auto& listener : listeners)
    listener->foxWindowStyleChanged();
}

void SRTSettings::setReference(std::uint64_t id)
{
  if (id == reference_)
    return;
  reference_ = id;
  fireReferenceChanged_();
  presetList.setIgnoredId(id);
  if (id != 0)
  {
    std::vector<unsigned long> platforms;
    PIData::getPlatformList(&platforms);
    presetList.pollScenario(platforms);
  }
}

void SRTSettings::setWindowOnTop(bool onTop)
{
  if (onTop == windowOnTop_)
    return;
  windowOnTop_ = onTop;
  fireFoxWindowStyleChanged_();
}

void SRTSettings::setDialogFont(const std::string& font)
{
  if (font == dialogFont_)
    return;
  dialogFont_ = font;
  fireFoxWindowStyleChanged_();
}

void SRTSettings::setDialogTextColor(unsigned int color)
{
  if (color == dialogTextColor_)
    return;
  dialogTextColor_ = color;
  fireFoxWindowStyleChanged_();
}

void SRTSettings::setDialogBackgroundColor(unsigned int color)
{
  if (color == dialogBackgroundColor_)
    return;
  dialogBackgroundColor_ = color;
  fireFoxWindowStyleChanged_();
}

unsigned int SRTSettings::toFoxColor(unsigned int c)
{
  return ((c & 0xFFu) << 24) | ((c & 0xFF00u) << 8) | ((c >> 8) & 0xFF00u) | (c >> 24);
}

int SRTSettings::saveToFile(const std::string& fileName) const
{
  FX::FXSettings file;
  // FOX writes and reads real entries in the process locale: the text is made here.
  file.writeStringEntry(SECTION, "Range", korvCore::realText(range, 'g', 16).c_str());
  file.writeBoolEntry(SECTION, "DrawLines", drawLines);
  file.writeBoolEntry(SECTION, "AutoEnableGraphics", autoEnableGraphics);
  file.writeBoolEntry(SECTION, "IncludeAltitude", includeAltitude);
  file.writeBoolEntry(SECTION, "IncludeVerticalDatum", includeVerticalDatum);
  file.writeColorEntry(SECTION, "Stipple1", toFoxColor(stipple1Color));
  file.writeColorEntry(SECTION, "Stipple2", toFoxColor(stipple2Color));
  file.writeColorEntry(SECTION, "TextColor", toFoxColor(textColor));
  file.writeStringEntry(SECTION, "Font", font.c_str());
  file.writeIntEntry(SECTION, "DistanceUnits", distanceUnits);
  file.writeIntEntry(SECTION, "AltitudeUnits", altitudeUnits);
  file.writeIntEntry(SECTION, "Precision", precision);
  file.writeBoolEntry(SECTION, "UseToRefHeading", useToRefHeading);
  file.writeBoolEntry(SECTION, "UseMagVar", useMagVar);
  file.writeBoolEntry(SECTION, "UseMslAlt", useMslAlt);
  file.writeBoolEntry(SECTION, "WindowOntop", windowOnTop());
  for (int c = 0; c < LIST_COLUMNS; ++c)
    file.writeIntEntry(SECTION, PRESET_WIDTH_KEYS[c], presetColumnWidths[c]);
  for (int c = 0; c < LIST_COLUMNS; ++c)
    file.writeIntEntry(SECTION, AUTO_WIDTH_KEYS[c], autoColumnWidths[c]);
  file.writeIntEntry(SECTION, "ListSplit", listSplit);
  file.writeIntEntry(SECTION, "ReferenceTrackFilter", referenceTrackFilter);
  file.writeIntEntry(SECTION, "PresetTrackFilter", presetTrackFilter);
  file.writeStringEntry(SECTION, "DialogFont", dialogFont().c_str());
  file.writeColorEntry(SECTION, "DialogTextColor", toFoxColor(dialogTextColor()));
  file.writeColorEntry(SECTION, "DialogBackgroundColor", toFoxColor(dialogBackgroundColor()));
  file.writeStringEntry(SECTION, "ReferenceFilter", referenceList.saveToString().c_str());
  file.writeStringEntry(SECTION, "PresetFilter", presetList.saveToString().c_str());
  file.writeStringEntry(SECTION, "AutoPopulateFilter", autoPopulateFilter->saveToString().c_str());
  // The key the host has bound now, not the text last read.
  const unsigned int key = PICommon::getHotKey(ACTION_NAME, 0);
  file.writeStringEntry(SECTION, "HotKey", key == 0 ? "" : PICommon::unparseAccelerator(key).c_str());
  return file.unparseFile(FX::FXString(fileName.c_str())) ? 0 : 1;
}

int SRTSettings::loadFromFile(const std::string& fileName, std::string* problem)
{
  const auto refuse = [problem](const std::string& why) {
    if (problem != nullptr)
      *problem = why;
    return 1;
  };
  if (fileName.empty())
    return refuse("no file named");
  const std::string why = UTILS::fileUnreadableReason(fileName);
  if (!why.empty())
    return refuse(why);
  FX::FXSettings file;
  if (!file.parseFile(FX::FXString(fileName.c_str()), true))
    return refuse("it cannot be read (permission denied?)");
  // Another kind of file, or bytes that are not text: nothing to take from it.
  if (!file.existingSection(SECTION))
    return refuse("it holds no [SETTINGS] section: no Smart Range Tool settings file");
  if (problem != nullptr)
    problem->clear();

  auto readBool = [&file](const char* key, bool current) {
    return file.readBoolEntry(SECTION, key, current) != FALSE;
  };
  auto readColor = [&file](const char* key, unsigned int current) {
    return fromFoxColor(file.readColorEntry(SECTION, key, toFoxColor(current)));
  };
  // An int the dialogs could not have set keeps the current value.
  auto readInt = [&file](const char* key, int current, bool (*valid)(int)) {
    const int value = file.readIntEntry(SECTION, key, current);
    return valid(value) ? value : current;
  };
  // The entity-state choices are values of their enum: another number is refused
  // with a message, and the current choice is kept.
  auto readFilterState = [&](const char* key, int current) {
    const int value = file.readIntEntry(SECTION, key, current);
    if (value >= PUCategoryFilter::FilterFrame::ACTIVE && value <= PUCategoryFilter::FilterFrame::ACTIVE_AND_NOT_ACTIVE)
      return value;
    PICommon::notify(fileName + ": " + key + "=" + std::to_string(value) +
                         " is not an entity-state choice (0, 1 or 2); keeping " + std::to_string(current) + ".\n",
                     PICommon::NOTIFY_WARN, std::string());
    return current;
  };
  auto notNegative = [](int v) { return v >= 0; };

  double readRange = range;
  if (korvCore::cLocaleSscanf(file.readStringEntry(SECTION, "Range", ""), "%lf", &readRange) != 1)
    readRange = range;
  if (std::isfinite(readRange) && readRange >= 0.0)
    range = readRange;
  drawLines = readBool("DrawLines", drawLines);
  autoEnableGraphics = readBool("AutoEnableGraphics", autoEnableGraphics);
  includeAltitude = readBool("IncludeAltitude", includeAltitude);
  includeVerticalDatum = readBool("IncludeVerticalDatum", includeVerticalDatum);
  stipple1Color = readColor("Stipple1", stipple1Color);
  stipple2Color = readColor("Stipple2", stipple2Color);
  textColor = readColor("TextColor", textColor);
  font = std::string(file.readStringEntry(SECTION, "Font", font.c_str()));
  distanceUnits = readInt("DistanceUnits", distanceUnits, isLengthUnit);
  altitudeUnits = readInt("AltitudeUnits", altitudeUnits, isLengthUnit);
  precision = readInt("Precision", precision, [](int v) { return v >= MIN_PRECISION && v <= MAX_PRECISION; });
  useToRefHeading = readBool("UseToRefHeading", useToRefHeading);
  useMagVar = readBool("UseMagVar", useMagVar);
  useMslAlt = readBool("UseMslAlt", useMslAlt);
  setWindowOnTop(readBool("WindowOntop", windowOnTop()));
  for (int c = 0; c < LIST_COLUMNS; ++c)
    presetColumnWidths[c] = readInt(PRESET_WIDTH_KEYS[c], presetColumnWidths[c], notNegative);
  for (int c = 0; c < LIST_COLUMNS; ++c)
    autoColumnWidths[c] = readInt(AUTO_WIDTH_KEYS[c], autoColumnWidths[c], notNegative);
  listSplit = readInt("ListSplit", listSplit, notNegative);
  referenceTrackFilter = readFilterState("ReferenceTrackFilter", referenceTrackFilter);
  presetTrackFilter = readFilterState("PresetTrackFilter", presetTrackFilter);

  setDialogFont(file.readStringEntry(SECTION, "DialogFont", dialogFont().c_str()));
  setDialogTextColor(readColor("DialogTextColor", dialogTextColor()));
  setDialogBackgroundColor(readColor("DialogBackgroundColor", dialogBackgroundColor()));

  PlatformsOnce platforms;
  if (referenceList.loadFromString(file.readStringEntry(SECTION, "ReferenceFilter", "")) == 0)
    referenceList.pollScenario(platforms.get());
  if (presetList.loadFromString(file.readStringEntry(SECTION, "PresetFilter", "")) == 0)
    presetList.pollScenario(platforms.get());
  srtLoadFilterText(*autoPopulateFilter, file.readStringEntry(SECTION, "AutoPopulateFilter", ""));
  hotKey = file.readStringEntry(SECTION, "HotKey", "");
  return 0;
}
