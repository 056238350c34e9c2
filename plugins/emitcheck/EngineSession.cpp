// The session file: the table part (Validation::SessionTableText), the file list part
// (Engine::SessionFilesText), their writing in one piece (Engine::SaveSession) and the
// reading of a session (Engine::OpenConfiguration).
//
// A session file is comma-separated text:
//   the classification, the title, "Max Time Diff (min): ,T", "Max Bearing Diff
//   (deg): ,B", the counters and shares, "Event: ,<event>...", the table header and
//   one line of 14 columns per row (texts in double quotes); then "Files:",
//   "Scenario: ,\"<name>\"", "Racket: ,\"<name>\"" per racket report, "Debrief:
//   ,\"<name>\", \"<band name>\"" (or ", NONE") per debrief report, each file line
//   followed by "Folder: ,\"<folder>\"" (two folders after a debrief line with its
//   band) telling where the files were when the session was saved, and
//   "Classification: ,\"<text>\", 0x<RRGGBBAA>". File names carry no directory: a
//   file is looked for in the session file's own folder first, then in its folder
//   of the "Folder:" line.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include "core/FileWrite.h"
#include "core/String.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/PIDataClock.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/InputReader.h"
#include "utils/FileBase.h"

using namespace PLUGIN_UTILS;
using korvCore::quotedForMessage;

namespace
{
// A text between double quotes, without the double quotes it held (the reader drops
// them anyway).
std::string quoted(const std::string& text)
{
  std::string out = "\"";
  for (char c : text)
    if (c != '"')
      out.push_back(c);
  return out + "\"";
}

std::string quoted(const FX::FXString& text) { return quoted(std::string(text.text(), text.length())); }

// The last component of a path: the part after the last '/'.
std::string baseName(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder of a path, made absolute (a bare name: the working folder), without a
// trailing '/' unless it is the root.
std::string folderOf(const std::string& path)
{
  std::error_code ignored;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  folder = std::filesystem::absolute(folder.empty() ? std::filesystem::path(".") : folder, ignored);
  std::string text = folder.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  return text;
}

// `name` in `folder`.
std::string inFolder(const std::string& folder, const std::string& name)
{
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Whether a folder reads back from a "Folder:" line as written: the reader drops
// double quotes, ends a line at a line feed and trims blanks.
bool writableFolder(const std::string& folder)
{
  return !folder.empty() && folder.find_first_of("\"\n\r") == std::string::npos &&
         folder == trim(std::string_view(folder));
}

// The line that tells where the files of the file line above it were when the session
// was saved: "Folder: ," and the folder of each file, quoted. Older readers pass over
// it (they take only the keywords they know); nothing when a folder cannot be written.
std::string folderLine(const std::vector<std::string>& paths)
{
  std::string line = "Folder: ,";
  for (std::size_t i = 0; i < paths.size(); ++i)
  {
    if (paths[i].empty())
      return std::string();
    const std::string folder = folderOf(paths[i]);
    if (!writableFolder(folder))
      return std::string();
    line += (i == 0 ? "" : ", ") + quoted(folder);
  }
  return line + "\n";
}

// The session file written whole through the one writer of kept files: 1 when the
// file could not be made there (no such folder, not a regular file), 15 when the
// writing failed; the old file stays either way.
FileIOCodes writeWhole(const std::string& path, const std::string& contents, std::string* error)
{
  std::string why;
  if (korvCore::writeFileWhole(path, contents, why))
    return FIO_NO_ERROR;
  if (error != nullptr)
    *error = why;
  std::error_code ignored;
  const bool folderThere = std::filesystem::is_directory(folderOf(path), ignored);
  return !folderThere || !korvCore::replaceRefusal(path).empty() ? FIO_FILE_NOT_FOUND : FIO_READ_WRITE;
}

const char* yesNo(bool b) { return b ? "Yes" : "No"; }
const char* trueFalse(bool b) { return b ? "True" : "False"; }

// A session's file name names a file of the session's directory, nothing else.
bool namesADirectory(const std::string& name)
{
  return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
         name.find("..") != std::string::npos;
}

// " (also looked for B, C)" after the first of the places, nothing when there is one.
std::string alsoLookedFor(const std::vector<std::string>& places)
{
  std::string text;
  for (std::size_t i = 1; i < places.size(); ++i)
    text += (i == 1 ? " (also looked for " : ", ") + quotedForMessage(places[i]);
  return places.size() > 1 ? text + ")" : text;
}

// The message of a listed file that did not read: named by the path read, or, when
// it was nowhere, by every place looked at.
std::string fileError(const std::string& found, const std::vector<std::string>& places, FileIOCodes code,
                      FileIOCodes notThisKind)
{
  const std::string head =
      "Error with file " + quotedForMessage(found.empty() ? places.front() : found) + ": ";
  if (code == notThisKind)
    return head + "File format not recognized; verify first line of the file.";
  return head + FileIOErrorMessages().strerror(code) + (found.empty() ? alsoLookedFor(places) : std::string());
}

// Where a listed file is looked for, in order: the session's own folder, then the
// folder it was in when the session was saved.
std::vector<std::string> placesOf(const std::string& base, const std::string& name, const std::string& savedFolder)
{
  std::vector<std::string> places{inFolder(base, name)};
  if (!savedFolder.empty() && inFolder(savedFolder, name) != places.front())
    places.push_back(inFolder(savedFolder, name));
  return places;
}

// The first of the places that is a regular file; empty when none is.
std::string firstFileOf(const std::vector<std::string>& places)
{
  for (const std::string& place : places)
    if (UTILS::fileIsFile(place))
      return place;
  return std::string();
}

// A line of the file list, with the folders of the "Folder:" line after it.
struct ListedFile
{
  std::string key;                   // "SCENARIO:", "RACKET:" or "DEBRIEF:"
  std::vector<std::string> columns;  // the columns after the keyword, as read
  std::vector<std::string> folders;  // trimmed; empty when none was saved
  std::string folder(std::size_t i) const { return i < folders.size() ? folders[i] : std::string(); }
};

// Why a session file could not be opened, for the person: what the file is instead,
// or the system's reason.
std::string whyNotOpened(const std::string& path, FileIOCodes code)
{
  if (code == FIO_TYPE_NOT_SUPPORTED)
    return "a session file is a .csv file";
  const std::string reason = UTILS::fileUnreadableReason(path);
  return reason.empty() ? FileIOErrorMessages().strerror(code) : reason;
}

// The limit of a "Max ... :" line: column 2 as strtol reads it; `fallback` when it
// is missing or empty, or (with a message) outside [low, high].
int limitValue(const std::vector<std::string_view>& columns, int fallback, int low, int high, const char* what,
               std::vector<std::string>* messages)
{
  if (columns.size() < 2)
    return fallback;
  const std::string text = trim(columns[1]);
  if (text.empty())
    return fallback;
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < low || value > high)
  {
    messages->push_back(std::string(what) + " " + quotedForMessage(text) + " not in [" + std::to_string(low) + ", " +
                        std::to_string(high) + "]; " + std::to_string(fallback) + " used");
    return fallback;
  }
  return static_cast<int>(value);
}
}

std::string Validation::SessionTableText(int maxTimeDiffMinutes, int maxBearingDiffDegrees,
                                         const std::string& classification) const
{
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << classification << "\n\n"
      << "Racket Validation Session File.  DO NOT EDIT:  File automatically generated\n\n"
      << "Max Time Diff (min): ," << maxTimeDiffMinutes << "\n"
      << "Max Bearing Diff (deg): ," << maxBearingDiffDegrees << "\n\n"
      << "Rackets: ," << racketCount << "\n"
      << "With Track Data: ," << withTrackDataCount << "\n"
      << "With Emitter Data: ," << withEmitterDataCount << "\n"
      << "With Both: ," << withBothCount << "\n\n"
      << "Overall Valid: ," << PercentageFormat(overallValidCount, withBothCount) << "\n"
      << "Valid Emitter: ," << PercentageFormat(validEmitterCount, withBothCount) << "\n"
      << "Valid Bearing: ," << PercentageFormat(validBearingCount, withBothCount) << "\n\n"
      << "Event: ";
  Unique events;
  for (const auto& row : entries)
    if (row->racket != nullptr && events.oneOfAKind(row->racket->event))
      out << "," << row->racket->event;
  out << "\n\n"
      << "Unit, Time, Assessed Emitter, Assessed Bearing, Tracking Point, Emitter, OPFOR Call Sign, Manual, "
         "Calculated Bearing, Tracking Point, Valid Radar, Valid Bearing, Valid, Comment\n";
  for (const auto& row : entries)
  {
    out << quoted(row->unit) << "," << quoted(row->timeText) << "," << quoted(row->assessedEmitter) << ","
        << Bearing180to360(row->assessedBearing) << "," << yesNo(row->racketTrackPoint) << ","
        << quoted(row->emitterName) << "," << quoted(row->opforCallSign) << "," << yesNo(!row->automatic) << ","
        << Bearing180to360(row->calculatedBearing) << "," << yesNo(row->emitterTrackPoint) << ","
        << trueFalse(row->validRadar) << "," << trueFalse(row->validBearing) << "," << trueFalse(row->validOverall)
        << "," << quoted(row->comment) << "\n";
  }
  out << "\n\n" << classification << "\n\n";
  return out.str();
}

FileIOCodes Validation::SaveFile(const std::string& path, int maxTimeDiffMinutes, int maxBearingDiffDegrees,
                                 const std::string& classification, unsigned int, std::string* error) const
{
  if (entries.empty())
    return FIO_NO_ENTRIES;
  return writeWhole(path, SessionTableText(maxTimeDiffMinutes, maxBearingDiffDegrees, classification), error);
}

std::string Engine::SessionFilesText(const std::string& classification, unsigned int classificationColour) const
{
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << classification << "\n\n\nFiles:\n";
  const std::string scenario = PIData::getScenarioFileName();
  out << "Scenario: ," << quoted(baseName(scenario)) << "\n" << folderLine({scenario});
  for (const auto& racket : rackets)
    out << "Racket: ," << quoted(baseName(racket->fileName)) << "\n" << folderLine({racket->fileName});
  for (const auto& debrief : debriefs)
  {
    out << "Debrief: ," << quoted(baseName(debrief->fileName));
    if (debrief->band != nullptr)
      out << ", " << quoted(baseName(debrief->band->fileName)) << "\n"
          << folderLine({debrief->fileName, debrief->band->fileName});
    else
      out << ", NONE\n" << folderLine({debrief->fileName});
  }
  char colour[16];
  std::snprintf(colour, sizeof(colour), "%08X", classificationColour);
  out << "Classification: ," << quoted(classification) << ", 0x" << colour << "\n\n" << classification << "\n\n";
  return out.str();
}

bool Engine::SaveConfiguration(const std::string& path, const std::string& classification,
                               unsigned int classificationColour, std::string* error)
{
  // The file list goes after what the file holds, and the whole is written again. What
  // the writer would refuse (a folder, a FIFO, a device) is refused before it is opened:
  // opening a FIFO to read it would wait for a writer that never comes.
  const std::string refusal = korvCore::replaceRefusal(path);
  std::ifstream in;
  if (refusal.empty())
    in.open(path, std::ios::binary);
  if (!in.is_open())
  {
    if (error != nullptr)
      *error = "cannot write \"" + path + "\": " + (refusal.empty() ? std::string("it cannot be read") : refusal);
    return false;
  }
  std::ostringstream held;
  held << in.rdbuf();
  if (in.bad())
  {
    if (error != nullptr)
      *error = "cannot write \"" + path + "\": it cannot be read";
    return false;
  }
  return writeWhole(path, held.str() + SessionFilesText(classification, classificationColour), error) ==
         FIO_NO_ERROR;
}

FileIOCodes Engine::SaveSession(const std::string& path, int maxTimeDiffMinutes, int maxBearingDiffDegrees,
                                const std::string& classification, unsigned int classificationColour,
                                std::string* error) const
{
  if (validation.entries.empty())
    return FIO_NO_ENTRIES;
  return writeWhole(path,
                    validation.SessionTableText(maxTimeDiffMinutes, maxBearingDiffDegrees, classification) +
                        SessionFilesText(classification, classificationColour),
                    error);
}

void Engine::retireReports_()
{
  for (auto& r : rackets)
    retiredRackets_.push_back(std::move(r));
  rackets.clear();
  for (auto& d : debriefs)
    retiredDebriefs_.push_back(std::move(d));
  debriefs.clear();
  for (auto& b : bands)
    retiredBands_.push_back(std::move(b));
  bands.clear();
  for (auto& b : mappedBands)
    retiredBands_.push_back(std::move(b));
  mappedBands.clear();
}

void Engine::releaseRetired_()
{
  retiredRackets_.clear();
  retiredDebriefs_.clear();
  retiredBands_.clear();
}

bool Engine::OpenConfiguration(const std::string& path, std::string* yearOfData, int* maxTimeDiffMinutes,
                               int* maxBearingDiffDegrees, std::string* classification,
                               unsigned int* classificationColour, double beamLengthNm,
                               std::vector<std::string>* messages)
{
  InputReader reader;
  const FileIOCodes opened = reader.Open(path);
  if (opened != FIO_NO_ERROR)
  {
    messages->push_back("Could not open session " + quotedForMessage(path) + ": " + whyNotOpened(path, opened));
    return false;  // nothing changed
  }
  // The rows still point at the reports: they go only once the rows are rebuilt.
  retireReports_();
  const std::string base = folderOf(path);

  std::vector<std::string_view> columns;
  bool files = false;
  while (!files && reader.ReadLine(columns))
  {
    const std::string key = korvCore::upperCase(trim(columns[0]));
    if (key == "MAX TIME DIFF (MIN):")
      *maxTimeDiffMinutes = limitValue(columns, 5, 0, 20, "Max Time Diff (min):", messages);
    else if (key == "MAX BEARING DIFF (DEG):")
      *maxBearingDiffDegrees = limitValue(columns, 10, 1, 20, "Max Bearing Diff (deg):", messages);
    else if (key == "FILES:")
      files = true;
  }
  // The file list: each file line with the "Folder:" line that may follow it, read
  // whole first; then the files are found and read in the order of the list.
  std::vector<ListedFile> listed;
  bool folderMayFollow = false;
  // A listed report that was not read (its message names it) takes rows with it (a
  // racket report its own, a debrief or band report the emitters of every row): their
  // hand-made values have no row to go to.
  bool reportMissing = false;
  while (files && reader.ReadLine(columns))
  {
    const std::string key = korvCore::upperCase(trim(columns[0]));
    const bool fileLine = (columns.size() == 2 && (key == "SCENARIO:" || key == "RACKET:")) ||
                          (columns.size() == 3 && key == "DEBRIEF:");
    if (fileLine)
    {
      ListedFile file;
      file.key = key;
      for (std::size_t i = 1; i < columns.size(); ++i)
        file.columns.emplace_back(columns[i]);
      listed.push_back(std::move(file));
    }
    else if (key == "FOLDER:" && folderMayFollow)
    {
      for (std::size_t i = 1; i < columns.size(); ++i)
        listed.back().folders.push_back(trim(columns[i]));
    }
    else if (columns.size() == 3 && key == "CLASSIFICATION:")
    {
      *classification = std::string(columns[1]);
      *classificationColour = static_cast<unsigned int>(std::strtoul(std::string(columns[2]).c_str(), nullptr, 16));
    }
    folderMayFollow = fileLine;
  }
  reader.Close();

  for (const ListedFile& file : listed)
  {
    const double begin = PIData::clockGetBegin();
    const double end = PIData::clockGetEnd();
    if (file.key == "SCENARIO:")
    {
      const std::string name = trim(file.columns[0]);
      std::vector<std::string> places = placesOf(base, name, file.folder(0));
      // The scenario that is open, when it has that name, is the one the session was
      // made with wherever it was opened from.
      const std::string open = PIData::isScenarioInitialized() ? PIData::getScenarioFileName() : std::string();
      const bool openHasTheName = !name.empty() && !namesADirectory(name) && baseName(open) == name;
      if (openHasTheName && std::find(places.begin(), places.end(), open) == places.end())
        places.push_back(open);
      const std::string scenario = firstFileOf(places);
      if (scenario.empty() && openHasTheName)
      {
        // Its file is gone, but the scenario is there: it stays as it is.
        *yearOfData = getYearOfData();
        continue;
      }
      // The current scenario stays unless the session's one is there to replace it.
      if (scenario.empty())
      {
        messages->push_back("Could not find scenario: " + quotedForMessage(places.front()) + alsoLookedFor(places));
        return false;
      }
      if (PIData::isScenarioInitialized())
      {
        PIData::deleteScenario();
        entityStrings.clearAll();
      }
      PIData::loadDataFile(scenario);
      if (!PIData::isScenarioInitialized())
      {
        messages->push_back("Failed to load scenario: " + quotedForMessage(scenario));
        return false;
      }
      *yearOfData = getYearOfData();
    }
    else if (file.key == "RACKET:")
    {
      const std::string name = trim(file.columns[0]);
      if (namesADirectory(name))
      {
        messages->push_back("Error with file " + quotedForMessage(file.columns[0]) +
                            ": File name must not contain a directory");
        reportMissing = true;
        continue;
      }
      const std::vector<std::string> places = placesOf(base, name, file.folder(0));
      const std::string found = firstFileOf(places);
      auto racket = std::make_unique<Racket>();
      const FileIOCodes code = racket->Open(found.empty() ? places.front() : found, begin, end, messages);
      if (code == FIO_NO_ERROR)
        rackets.push_back(std::move(racket));
      else
      {
        messages->push_back(fileError(found, places, code, FIO_NOT_RACKET));
        reportMissing = true;
      }
    }
    else if (file.key == "DEBRIEF:")
    {
      const std::string name = trim(file.columns[0]);
      if (namesADirectory(name))
      {
        messages->push_back("Error with file " + quotedForMessage(file.columns[0]) +
                            ": File name must not contain a directory");
        reportMissing = true;
        continue;
      }
      const std::vector<std::string> places = placesOf(base, name, file.folder(0));
      const std::string found = firstFileOf(places);
      auto debrief = std::make_unique<Debrief>();
      const FileIOCodes code =
          debrief->Open(found.empty() ? places.front() : found, begin, end, *yearOfData, messages);
      if (code != FIO_NO_ERROR)
      {
        messages->push_back(fileError(found, places, code, FIO_NOT_DEBRIEF));
        reportMissing = true;
        continue;
      }
      Debrief* held = debrief.get();
      debriefs.push_back(std::move(debrief));
      const std::string bandName = trim(file.columns[1]);
      if (korvCore::upperCase(bandName) == "NONE")
      {
        held->band = nullptr;
        held->bandType = NO_BAND;
        continue;
      }
      if (namesADirectory(bandName))
      {
        messages->push_back("Error with file " + quotedForMessage(file.columns[1]) +
                            ": File name must not contain a directory");
        reportMissing = true;
        continue;
      }
      const std::vector<std::string> bandPlaces = placesOf(base, bandName, file.folder(1));
      const std::string bandFound = firstFileOf(bandPlaces);
      auto band = std::make_unique<Band>();
      const FileIOCodes bandCode = band->Open(bandFound.empty() ? bandPlaces.front() : bandFound, begin, end, messages);
      if (bandCode == FIO_NO_ERROR)
      {
        held->band = band.get();
        bands.push_back(std::move(band));
      }
      else
      {
        messages->push_back(fileError(bandFound, bandPlaces, bandCode, FIO_NOT_BAND));
        reportMissing = true;
      }
    }
  }

  validation.entries.clear();
  GetEmittersFromDebriefAndBand();
  GenerateReport(60.0 * *maxTimeDiffMinutes, *maxBearingDiffDegrees, beamLengthNm, messages);
  releaseRetired_();

  const FileIOCodes again = reader.Open(path);
  if (again != FIO_NO_ERROR)
  {
    messages->push_back("Could not open session " + quotedForMessage(path) + " again for its values entered by hand: " +
                        whyNotOpened(path, again));
    return false;
  }
  bool table = false;
  while (reader.ReadLine(columns))
  {
    if (!table)
    {
      table = korvCore::upperCase(trim(columns[0])) == "UNIT";
      continue;
    }
    if (columns.size() != 13 && columns.size() != 14)
      continue;
    ValidationEntry* row = FindValidationEntry(trim(columns[0]), trim(columns[1]), trim(columns[2]));
    if (row == nullptr)
    {
      // Without a report that was not read the row is not there, and that report was
      // named already; with every report read, the session's line is at fault.
      if (!reportMissing)
        messages->push_back("Error with file " + path + ": Could not process manual value.");
      continue;
    }
    if (korvCore::upperCase(trim(columns[7])) == "YES")
    {
      row->automatic = false;
      const std::string emitterName = trim(columns[5]);
      const std::string callSign = trim(columns[6]);
      row->emitterName = FX::FXString(emitterName.data(), static_cast<FX::FXint>(emitterName.size()));
      row->opforCallSign = FX::FXString(callSign.data(), static_cast<FX::FXint>(callSign.size()));
      ReCalculateOneEntry(row, 60.0 * *maxTimeDiffMinutes, *maxBearingDiffDegrees);
    }
    row->validRadar = korvCore::upperCase(trim(columns[10])) == "TRUE";
    row->validBearing = korvCore::upperCase(trim(columns[11])) == "TRUE";
    row->validOverall = korvCore::upperCase(trim(columns[12])) == "TRUE";
    if (columns.size() == 14)
      row->comment = FX::FXString(columns[13].data(), static_cast<FX::FXint>(columns[13].size()));
  }
  reader.Close();
  return true;
}
