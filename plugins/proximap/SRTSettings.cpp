#include "plugins/proximap/SRTSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <system_error>

#include <fox-1.6/fx.h>

#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/NumberText.h"
#include "core/RepeatLimiter.h"
#include "core/String.h"
#include "core/ValidNumber.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/data/PIDataEntities.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/FilterFrame.h"
#include "plugins/proximap/SRTSettingsFile.h"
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

// Every key of the file, in the order written.
const char* const OTHER_KEYS[] = {"Range", "DrawLines", "AutoEnableGraphics", "IncludeAltitude",
                                  "IncludeVerticalDatum", "Stipple1", "Stipple2", "TextColor", "Font",
                                  "DistanceUnits", "AltitudeUnits", "Precision", "UseToRefHeading", "UseMagVar",
                                  "UseMslAlt", "WindowOntop", "ListSplit", "ReferenceTrackFilter",
                                  "PresetTrackFilter", "DialogFont", "DialogTextColor", "DialogBackgroundColor",
                                  "ReferenceFilter", "PresetFilter", "AutoPopulateFilter", "HotKey"};

bool isKnownKey(const std::string& key)
{
  for (const char* known : OTHER_KEYS)
    if (key == known)
      return true;
  for (int c = 0; c < SRTSettings::LIST_COLUMNS; ++c)
    if (key == PRESET_WIDTH_KEYS[c] || key == AUTO_WIDTH_KEYS[c])
      return true;
  return false;
}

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

bool SRTSettings::forgetPlatform(std::uint64_t id)
{
  if (id == 0)
    return false;
  const bool referenceListChanged = referenceList.forget(id);
  const bool presetListChanged = presetList.forget(id);
  const bool wasReference = reference_ == id;
  referenceListForgot_ = referenceListForgot_ || referenceListChanged;
  presetListForgot_ = presetListForgot_ || presetListChanged;
  if (wasReference)
    setReference(0);
  return referenceListChanged || presetListChanged || wasReference;
}

void SRTSettings::tellForgotten()
{
  const bool reference = referenceListForgot_, preset = presetListForgot_;
  referenceListForgot_ = presetListForgot_ = false;
  if (reference)
    referenceList.notifyChanged();
  if (preset)
    presetList.notifyChanged();
}

void SRTSettings::forgetEveryPlatform()
{
  const bool referenceListChanged = referenceList.forgetAll() || referenceListForgot_;
  const bool presetListChanged = presetList.forgetAll() || presetListForgot_;
  referenceListForgot_ = presetListForgot_ = false;
  setReference(0);
  if (referenceListChanged)
    referenceList.notifyChanged();
  if (presetListChanged)
    presetList.notifyChanged();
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

int SRTSettings::saveToFile(const std::string& fileName, std::string* error,
                            const korvCore::FileReadRecord* readBefore, korvCore::FileReadRecord* written,
                            std::string* notice) const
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
  // What this version does not know goes back as it was read (a later version's keys).
  for (const auto& section : keptEntries_)
    for (const auto& entry : section.second)
      file.writeStringEntry(section.first.c_str(), entry.first.c_str(), entry.second.c_str());
  // The text FOX's writer would write, written whole or not at all.
  korvCore::KeptOrBeside done;
  if (readBefore != nullptr)
    done = korvCore::writeFileWholeOrBeside(fileName, srtSettingsFile::unparse(file), *readBefore);
  else
    done.result = korvCore::writeFileWhole(fileName, srtSettingsFile::unparse(file), korvCore::FileWriteOptions());
  if (done.result.written())
  {
    if (written != nullptr && done.beside.empty())
      *written = done.result.record;
    if (notice != nullptr)
      *notice = done.result.notice;
    return 0;
  }
  if (error != nullptr)
    *error = done.result.error;
  return 1;
}

namespace
{
// The largest file taken for a settings file (a settings file is a few kilobytes).
constexpr std::uintmax_t MAX_FILE_SIZE = 16u << 20;

std::string trimmed(const std::string& text)
{
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An int as FOX's readIntEntry takes it: decimal with a sign, or hexadecimal with 0x;
// blanks around it. False for anything else.
bool readIntText(const std::string& raw, int& value)
{
  const std::string text = trimmed(raw);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return korvCore::isValidHexNumber(text, value, true);
  return korvCore::isValidNumber(text, value, true);
}

// A bool as FOX writes it ("true", "false") or a person might ("yes", "on", "1"...).
bool readBoolText(const std::string& raw, bool& value)
{
  const std::string text = trimmed(raw);
  for (const char* word : {"true", "yes", "on", "1", "false", "no", "off", "0"})
  {
    if (korvCore::caseEqual(text, word))
    {
      value = word[0] == 't' || word[0] == 'y' || word[0] == '1' || (word[0] == 'o' && word[1] == 'n');
      return true;
    }
  }
  return false;
}

// A colour as FOX reads it (a name such as "Red", "#RRGGBB" or "#RRGGBBAA"); FOX
// answers 0 both for "None" and for a text it cannot read.
bool readColorText(const std::string& raw, FX::FXColor& value)
{
  const std::string text = trimmed(raw);
  if (text.empty())
    return false;
  value = FX::fxcolorfromname(text.c_str());
  if (value != 0 || korvCore::caseEqual(text, "None"))
    return true;
  return text.size() > 1 && text[0] == '#' && text.find_first_not_of('0', 1) == std::string::npos;
}

std::string colorName(FX::FXColor color)
{
  FX::FXchar name[64];
  return FX::fxnamefromcolor(name, color);
}
}

int SRTSettings::loadFromFile(const std::string& fileName, std::string* problem, std::vector<std::string>* warnings,
                              bool* whole)
{
  if (whole != nullptr)
    *whole = false;
  const auto refuse = [problem](const std::string& why) {
    if (problem != nullptr)
      *problem = why;
    return 1;
  };
  read_ = korvCore::FileReadRecord();
  if (fileName.empty())
    return refuse("no file named");
  const std::string why = UTILS::fileUnreadableReason(fileName);
  if (!why.empty())
    return refuse(why);
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(fileName, sizeError);
  if (!sizeError && size > MAX_FILE_SIZE)
    return refuse("it is " + korvCore::groupedCount(size) + " bytes long, far too long for a settings file");
  std::string text, unread;
  if (korvCore::readFileWhole(fileName, text, unread, &read_) != korvCore::FileReadFailure::NONE)
    return refuse(unread);
  // Another kind of file, or bytes that are not text: nothing to take from it, and one
  // sentence says so (not one line for each of its lines).
  if (korvCore::utf16ByteOrder(text) != korvCore::Utf16Mark::NONE)
    return refuse("it is UTF-16 text; save it as UTF-8");
  srtSettingsFile::Sections sections;
  std::vector<srtSettingsFile::BadLine> badLines;
  srtSettingsFile::parse(text, sections, badLines);
  const auto found = sections.find(SECTION);
  if (found == sections.end())
    return refuse("it holds no [SETTINGS] section: no Smart Range Tool settings file");
  const std::string kind = srtSettingsFile::notTextReason(text);
  if (!kind.empty())
    return refuse(kind + ": no Smart Range Tool settings file");
  const std::map<std::string, std::string>& entries = found->second;
  if (problem != nullptr)
    problem->clear();

  // What a person is told of the lines and values that are not taken: one line each
  // (the first few lines of one kind, then their count).
  std::vector<std::string> told;
  korvCore::RepeatLimiter limiter;
  for (const srtSettingsFile::BadLine& bad : badLines)
  {
    if (limiter.admit("line"))
      told.push_back(fileName + ":" + std::to_string(bad.line) + ": \"" + korvCore::quotedForMessage(bad.text) +
                     "\": " + bad.why + "; the line is left out.");
  }
  for (const korvCore::RepeatLimiter::Summary& more : limiter.takeAll())
    told.push_back(fileName + ": " + korvCore::RepeatLimiter::moreText(more.suppressed) +
                   " lines that are no setting, left out.");
  // Keys this version does not know (a later version may write them) and the other
  // sections are kept and written back as they are. FOX's writer takes no empty key
  // or section name: such an entry cannot be kept, and counts as a line not taken.
  bool tookEveryLine = badLines.empty();
  std::map<std::string, std::map<std::string, std::string>> unknown;
  for (const auto& section : sections)
  {
    for (const auto& entry : section.second)
    {
      if (section.first == SECTION && isKnownKey(entry.first))
        continue;
      if (section.first.empty() || entry.first.empty())
      {
        tookEveryLine = false;
        if (limiter.admit("empty"))
          told.push_back(fileName + ": " + (section.first.empty() ? "a setting in a section without a name"
                                                                  : "a setting without a name") +
                         " (\"" + korvCore::quotedForMessage(entry.first + "=" + entry.second) +
                         "\") cannot be kept; it is left out.");
        continue;
      }
      unknown[section.first][entry.first] = entry.second;
      if (section.first == SECTION && limiter.admit("key"))
        told.push_back(fileName + ": \"" + korvCore::quotedForMessage(entry.first) +
                       "\" is no Smart Range Tool setting of this version; it is kept and written back as it is.");
    }
  }
  for (const korvCore::RepeatLimiter::Summary& more : limiter.takeAll())
    told.push_back(fileName + ": " + korvCore::RepeatLimiter::moreText(more.suppressed) +
                   (more.kind == "key" ? " keys that are no setting of this version, kept."
                                       : " settings without a name, left out."));
  // A value that cannot be read, or one the dialogs could not have set, keeps the
  // current value, and the person is told.
  const auto refused = [&](const char* key, const std::string& raw, const std::string& what, const std::string& kept) {
    tookEveryLine = false;
    told.push_back(fileName + ": " + key + "=" + korvCore::quotedForMessage(raw) + " is not " + what + "; " + key +
                   " stays " + kept + ".");
  };
  // The raw text of a key; false when the file lacks it.
  const auto rawOf = [&entries](const char* key, std::string& raw) {
    const auto it = entries.find(key);
    if (it == entries.end())
      return false;
    raw = it->second;
    return true;
  };
  // A text value, or `fallback` when the file lacks the key.
  const auto textOf = [&rawOf](const char* key, const std::string& fallback) {
    std::string raw;
    return rawOf(key, raw) ? raw : fallback;
  };
  auto readBool = [&](const char* key, bool current) {
    std::string raw;
    bool value = current;
    if (rawOf(key, raw) && !readBoolText(raw, value))
    {
      refused(key, raw, "true or false", current ? "true" : "false");
      value = current;
    }
    return value;
  };
  auto readColor = [&](const char* key, unsigned int current) {
    std::string raw;
    FX::FXColor value = toFoxColor(current);
    if (rawOf(key, raw) && !readColorText(raw, value))
    {
      refused(key, raw, "a colour (a name such as Red, or #RRGGBB)", colorName(toFoxColor(current)));
      value = toFoxColor(current);
    }
    return fromFoxColor(value);
  };
  auto readInt = [&](const char* key, int current, bool (*valid)(int), const char* what) {
    std::string raw;
    int value = current;
    if (rawOf(key, raw) && (!readIntText(raw, value) || !valid(value)))
    {
      refused(key, raw, what, std::to_string(current));
      value = current;
    }
    return value;
  };
  const auto notNegative = [](int v) { return v >= 0; };
  const auto precisionOk = [](int v) { return v >= MIN_PRECISION && v <= MAX_PRECISION; };
  const auto filterStateOk = [](int v) {
    return v >= PUCategoryFilter::FilterFrame::ACTIVE && v <= PUCategoryFilter::FilterFrame::ACTIVE_AND_NOT_ACTIVE;
  };
  const char* const WIDTH = "a width in pixels (a whole number of 0 or more)";

  std::string rangeText;
  if (rawOf("Range", rangeText))
  {
    double value = 0.0;
    if (korvCore::isValidNumber(trimmed(rangeText), value, true) && std::isfinite(value) && value >= 0.0)
      range = value;
    else
      refused("Range", rangeText, "a range in metres (a number of 0 or more)", korvCore::realText(range));
  }
  drawLines = readBool("DrawLines", drawLines);
  autoEnableGraphics = readBool("AutoEnableGraphics", autoEnableGraphics);
  includeAltitude = readBool("IncludeAltitude", includeAltitude);
  includeVerticalDatum = readBool("IncludeVerticalDatum", includeVerticalDatum);
  stipple1Color = readColor("Stipple1", stipple1Color);
  stipple2Color = readColor("Stipple2", stipple2Color);
  textColor = readColor("TextColor", textColor);
  font = textOf("Font", font);
  const char* const LENGTH_UNIT = "a length unit code (20 to 32)";
  distanceUnits = readInt("DistanceUnits", distanceUnits, isLengthUnit, LENGTH_UNIT);
  altitudeUnits = readInt("AltitudeUnits", altitudeUnits, isLengthUnit, LENGTH_UNIT);
  precision = readInt("Precision", precision, precisionOk, "a number of decimals (0 to 8)");
  useToRefHeading = readBool("UseToRefHeading", useToRefHeading);
  useMagVar = readBool("UseMagVar", useMagVar);
  useMslAlt = readBool("UseMslAlt", useMslAlt);
  setWindowOnTop(readBool("WindowOntop", windowOnTop()));
  for (int c = 0; c < LIST_COLUMNS; ++c)
    presetColumnWidths[c] = readInt(PRESET_WIDTH_KEYS[c], presetColumnWidths[c], notNegative, WIDTH);
  for (int c = 0; c < LIST_COLUMNS; ++c)
    autoColumnWidths[c] = readInt(AUTO_WIDTH_KEYS[c], autoColumnWidths[c], notNegative, WIDTH);
  listSplit = readInt("ListSplit", listSplit, notNegative, WIDTH);
  const char* const FILTER_STATE = "an entity-state choice (0, 1 or 2)";
  referenceTrackFilter = readInt("ReferenceTrackFilter", referenceTrackFilter, filterStateOk, FILTER_STATE);
  presetTrackFilter = readInt("PresetTrackFilter", presetTrackFilter, filterStateOk, FILTER_STATE);

  setDialogFont(textOf("DialogFont", dialogFont()));
  setDialogTextColor(readColor("DialogTextColor", dialogTextColor()));
  setDialogBackgroundColor(readColor("DialogBackgroundColor", dialogBackgroundColor()));

  PlatformsOnce platforms;
  if (referenceList.loadFromString(textOf("ReferenceFilter", "")) == 0)
    referenceList.pollScenario(platforms.get());
  if (presetList.loadFromString(textOf("PresetFilter", "")) == 0)
    presetList.pollScenario(platforms.get());
  srtLoadFilterText(*autoPopulateFilter, textOf("AutoPopulateFilter", ""));
  hotKey = textOf("HotKey", "");
  for (const auto& section : unknown)
    for (const auto& entry : section.second)
      keptEntries_[section.first][entry.first] = entry.second;

  if (whole != nullptr)
    *whole = tookEveryLine;
  if (warnings != nullptr)
    warnings->insert(warnings->end(), told.begin(), told.end());
  else
    tellSettingsWarnings(told);
  return 0;
}

void SRTSettings::tellSettingsWarnings(const std::vector<std::string>& warnings)
{
  for (const std::string& warning : warnings)
  {
    const std::string text = "Smart Range Tool: " + warning;
    std::cerr << text << std::endl;
    PICommon::notify(text + "\n", PICommon::NOTIFY_WARN, std::string());
  }
}
