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
#include <map>
#include <sstream>
#include <unordered_map>

#include "core/FileRead.h"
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
// writing failed or the file is no longer what `options` says was read; the old file
// stays either way. `result` (when given) takes the writer's answer.
FileIOCodes writeWhole(const std::string& path, const std::string& contents, std::string* error,
                       const korvCore::FileWriteOptions& options = korvCore::FileWriteOptions(),
                       korvCore::FileWriteResult* result = nullptr)
{
  korvCore::FileWriteResult written = korvCore::writeFileWhole(path, contents, options);
  const bool done = written.written();
  if (!done && error != nullptr)
    *error = written.error;
  const bool changed = written.failure == korvCore::FileWriteFailure::CHANGED_ON_DISK;
  if (result != nullptr)
    *result = std::move(written);
  if (done)
    return FIO_NO_ERROR;
  if (changed)
    return FIO_READ_WRITE;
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
  if (code == FIO_FILE_NOT_FOUND)
  {
    // Something there that is no file to read (a folder, a named pipe, a file that
    // may not be read) is named with what it is.
    std::vector<std::string> there{found};
    if (found.empty())
      there = places;
    for (const std::string& place : there)
    {
      const std::string why = NotAReadableFile(place);
      if (!why.empty() && why != "no such file")
        return "Error with file " + quotedForMessage(place) + ": " + why;
    }
  }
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
  std::vector<std::string> lines;    // the file line and its "Folder:" line, as read
  std::vector<std::size_t> rows;     // of a racket report: its "Rows:" lines' numbers
  bool rowsRead = true;              // false when a "Rows:" line held anything else
  std::string folder(std::size_t i) const { return i < folders.size() ? folders[i] : std::string(); }
};

// Why a session file could not be opened, for the person: what the file is instead,
// or the system's reason.
std::string whyNotOpened(const std::string& path, FileIOCodes code)
{
  if (code == FIO_TYPE_NOT_SUPPORTED)
    return "a session file is a .csv file";
  const std::string reason = NotAReadableFile(path);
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

// The "Rows:" lines after a racket report's file line: for the report's entries in
// their order, the number of the row line of the table part (from 1) that is the
// entry's, 0 for an entry without one (those at the end left out). Runs of numbers
// one apart are written "first-last" (the last may be the smaller), the items
// parted by blanks, a thousand items to a line.
std::string rowsLines(std::vector<std::size_t> numbers)
{
  while (!numbers.empty() && numbers.back() == 0)
    numbers.pop_back();
  std::string out;
  std::string line;
  std::size_t items = 0;
  const auto flush = [&] {
    if (items > 0)
      out += "Rows: ,\"" + line + "\"\n";
    line.clear();
    items = 0;
  };
  for (std::size_t i = 0; i < numbers.size();)
  {
    const auto stepAt = [&numbers](std::size_t k) {
      return numbers[k] == 0 || numbers[k + 1] == 0
                 ? 0L
                 : static_cast<long>(numbers[k + 1]) - static_cast<long>(numbers[k]);
    };
    std::size_t last = i;
    if (i + 1 < numbers.size() && (stepAt(i) == 1 || stepAt(i) == -1))
    {
      const long step = stepAt(i);
      while (last + 1 < numbers.size() && stepAt(last) == step)
        ++last;
    }
    line += (items == 0 ? "" : " ") + std::to_string(numbers[i]);
    if (last > i)
      line += "-" + std::to_string(numbers[last]);
    i = last + 1;
    if (++items == 1000)
      flush();
  }
  flush();
  return out;
}

// Adds the numbers of a "Rows:" line's text to `numbers`; false when it holds anything
// but numbers and runs of them, a number past `most` or more than `most` numbers
// (nothing is added then).
bool readRows(std::string_view text, std::size_t most, std::vector<std::size_t>& numbers)
{
  std::vector<std::size_t> read;
  std::size_t at = 0;
  const auto number = [&](std::size_t& value) {
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 9)
      value = value * 10 + static_cast<std::size_t>(text[at++] - '0');
    return at > start && (at == text.size() || text[at] < '0' || text[at] > '9');
  };
  text = trimView(text);
  while (at < text.size())
  {
    std::size_t first = 0;
    if (!number(first))
      return false;
    std::size_t last = first;
    if (at < text.size() && text[at] == '-')
    {
      ++at;
      if (!number(last) || first == 0 || last == 0)
        return false;
    }
    if (at < text.size() && text[at] != ' ')
      return false;
    while (at < text.size() && text[at] == ' ')
      ++at;
    // A session's rows are its table's lines: a number past them, or a run longer than
    // they are, is no row of it.
    const std::size_t count = (last >= first ? last - first : first - last) + 1;
    if (first > most || last > most || count > most - read.size())
      return false;
    for (std::size_t n = first;; n = last >= first ? n + 1 : n - 1)
    {
      read.push_back(n);
      if (n == last)
        break;
    }
  }
  numbers.insert(numbers.end(), read.begin(), read.end());
  return true;
}

// Whether a row line of a session is that of the row: the same unit, time and
// assessed emitter (letter case ignored) and the assessed bearing as the writer
// writes it.
bool lineIsOf(const std::string& line, const ValidationEntry& row)
{
  std::vector<std::string_view> columns;
  std::string scratch;
  splitQuotedViews(line, ',', true, columns, scratch);
  const auto same = [](std::string_view column, const FX::FXString& text) {
    const std::string_view value = trimView(column);
    return value.size() == static_cast<std::size_t>(text.length()) &&
           korvCore::caseEqual(std::string(value), std::string(text.text(), value.size()));
  };
  return columns.size() >= 4 && same(columns[0], row.unit) && same(columns[1], row.timeText) &&
         same(columns[2], row.assessedEmitter) && trim(columns[3]) == SessionBearingText(row.assessedBearing);
}

// The lines of a session file as the reader gives them (a UTF-8 byte-order mark at
// the start and every line's trailing white space dropped); empty when the file was
// read whole as text of this kind, else why not, for the person.
std::string readSessionLines(const std::string& path, std::vector<std::string>& lines,
                             korvCore::FileReadRecord& seen)
{
  InputReader reader;
  const FileIOCodes opened = reader.Open(path);
  if (opened != FIO_NO_ERROR)
    return whyNotOpened(path, opened);
  std::string line;
  while (reader.ReadRawLine(line))
    lines.push_back(line);
  const bool failed = reader.Failed();
  seen = reader.Record();
  reader.Close();
  if (failed)
    return "it could not be read to its end (a read error)";
  // Text saved as UTF-16 (Notepad's "Unicode"), with its mark or without.
  if (!lines.empty() && korvCore::utf16ByteOrder(lines.front()) != korvCore::Utf16Mark::NONE)
    return "it is UTF-16 text; save it as UTF-8";
  return std::string();
}
}

std::string SessionBearingText(double bearing)
{
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << Bearing180to360(bearing);
  return out.str();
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
    out << SessionRowLine(*row) << "\n";
  for (const HeldRow& held : heldRows)
    out << held.line << "\n";
  for (const std::string& line : unreadLines)
    out << line << "\n";
  out << "\n\n" << classification << "\n\n";
  return out.str();
}

std::string SessionRowLine(const ValidationEntry& row)
{
  std::string line = quoted(row.unit) + "," + quoted(row.timeText) + "," + quoted(row.assessedEmitter) + ",";
  line += SessionBearingText(row.assessedBearing) + "," + yesNo(row.racketTrackPoint) + ",";
  line += quoted(row.emitterName) + "," + quoted(row.opforCallSign) + "," + yesNo(!row.automatic) + ",";
  line += SessionBearingText(row.calculatedBearing) + "," + yesNo(row.emitterTrackPoint) + ",";
  line += std::string(trueFalse(row.validRadar)) + "," + trueFalse(row.validBearing) + "," +
          trueFalse(row.validOverall) + "," + quoted(row.comment);
  return line;
}

FileIOCodes Validation::SaveFile(const std::string& path, int maxTimeDiffMinutes, int maxBearingDiffDegrees,
                                 const std::string& classification, unsigned int, std::string* error) const
{
  if (!HasRowsToSave())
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
  // The lines of reports the opened session listed and that were not read stand
  // where they stood, unless a report of that name has been read since.
  const auto listed = [&](const std::string& key, const std::string& path) {
    bool found = false;
    if (key == "RACKET:")
      for (const auto& racket : rackets)
        found = found || racket->fileName == path;
    else
      for (const auto& debrief : debriefs)
        found = found || debrief->fileName == path;
    return found;
  };
  // Which row line of the table part (rows first, then the held rows) is each racket
  // entry's, by report.
  const ValidationEntryList& rows = validation.entries;
  std::unordered_map<const Racket*, std::vector<std::size_t>> numbersOf;
  std::map<std::string, std::vector<std::size_t>> heldNumbersOf;
  const auto number = [](std::vector<std::size_t>& numbers, std::size_t entry, std::size_t n) {
    if (numbers.size() <= entry)
      numbers.resize(entry + 1, 0);
    if (numbers[entry] == 0)
      numbers[entry] = n;
  };
  for (std::size_t k = 0; k < rows.size(); ++k)
    if (rows[k]->racket != nullptr)
      number(numbersOf[rows[k]->racket], rows[k]->entryIndex, k + 1);
  for (std::size_t j = 0; j < validation.heldRows.size(); ++j)
  {
    const HeldRow& row = validation.heldRows[j];
    if (row.report.empty())
      continue;
    const Racket* racket = racketNamed_(row.report);
    number(racket != nullptr ? numbersOf[racket] : heldNumbersOf[row.report], row.entry, rows.size() + j + 1);
  }
  const auto held = [&](const std::string& key, const std::string& after) {
    for (const HeldFile& file : heldFiles_)
    {
      const bool here = after.empty() ? file.after.empty() || !listed(key, file.after) : file.after == after;
      if (file.key != key || !here)
        continue;
      bool readSince = false;
      if (key == "RACKET:")
        for (const auto& racket : rackets)
          readSince = readSince || baseName(racket->fileName) == file.name;
      else
        for (const auto& debrief : debriefs)
          readSince = readSince || baseName(debrief->fileName) == file.name;
      if (readSince)
        continue;
      for (const std::string& line : file.lines)
        out << line << "\n";
      if (key == "RACKET:")
        out << rowsLines(heldNumbersOf[file.name]);
    }
  };
  held("RACKET:", std::string());
  for (const auto& racket : rackets)
  {
    out << "Racket: ," << quoted(baseName(racket->fileName)) << "\n" << folderLine({racket->fileName});
    const auto numbers = numbersOf.find(racket.get());
    if (numbers != numbersOf.end())
      out << rowsLines(numbers->second);
    held("RACKET:", racket->fileName);
  }
  held("DEBRIEF:", std::string());
  for (const auto& debrief : debriefs)
  {
    out << "Debrief: ," << quoted(baseName(debrief->fileName));
    const auto heldBand = heldBands_.find(debrief->fileName);
    if (debrief->band != nullptr)
      out << ", " << quoted(baseName(debrief->band->fileName)) << "\n"
          << folderLine({debrief->fileName, debrief->band->fileName});
    else if (heldBand != heldBands_.end())
    {
      // Its band report was not read when the session was opened: named as it was.
      out << ", " << quoted(heldBand->second.name) << "\n";
      const std::string folder = folderOf(debrief->fileName);
      if (writableFolder(folder))
        out << "Folder: ," << quoted(folder)
            << (writableFolder(heldBand->second.folder) ? ", " + quoted(heldBand->second.folder) : std::string())
            << "\n";
    }
    else
      out << ", NONE\n" << folderLine({debrief->fileName});
    held("DEBRIEF:", debrief->fileName);
  }
  char colour[16];
  std::snprintf(colour, sizeof(colour), "%08X", classificationColour);
  out << "Classification: ," << quoted(classification) << ", 0x" << colour << "\n";
  for (const std::string& line : unreadFileLines_)
    out << line << "\n";
  out << "\n" << classification << "\n\n";
  return out.str();
}

bool Engine::SaveConfiguration(const std::string& path, const std::string& classification,
                               unsigned int classificationColour, std::string* error)
{
  // The file list goes after what the file holds, and the whole is written again. What
  // is no file (a folder, a FIFO, a device) is refused at once, never waited on.
  std::string held, why;
  korvCore::FileReadRecord read;
  if (korvCore::readFileWhole(path, held, why, &read) != korvCore::FileReadFailure::NONE)
  {
    if (error != nullptr)
      *error = "cannot write \"" + path + "\": " + why;
    return false;
  }
  // What another program writes there meanwhile is not written over.
  korvCore::FileWriteOptions options;
  options.readBefore = &read;
  korvCore::FileWriteResult written;
  if (writeWhole(path, held + SessionFilesText(classification, classificationColour), error, options, &written) !=
      FIO_NO_ERROR)
    return false;
  if (UTILS::filePlaceOf(path) == sessionPlace_)
    recordSession_(path, written.record);
  return true;
}

FileIOCodes Engine::SaveSession(const std::string& path, int maxTimeDiffMinutes, int maxBearingDiffDegrees,
                                const std::string& classification, unsigned int classificationColour,
                                std::string* error, bool replaceChanged, bool* changedOnDisk)
{
  if (changedOnDisk != nullptr)
    *changedOnDisk = false;
  if (!validation.HasRowsToSave())
    return FIO_NO_ENTRIES;
  // The session this engine read or wrote last is replaced only while it is what was
  // read then: another run's or a person's changes since are kept unless the person
  // said otherwise.
  korvCore::FileWriteOptions options;
  if (!replaceChanged && sessionRecord_.taken && UTILS::filePlaceOf(path) == sessionPlace_)
    options.readBefore = &sessionRecord_;
  korvCore::FileWriteResult written;
  const FileIOCodes code =
      writeWhole(path,
                 validation.SessionTableText(maxTimeDiffMinutes, maxBearingDiffDegrees, classification) +
                     SessionFilesText(classification, classificationColour),
                 error, options, &written);
  if (code == FIO_NO_ERROR)
    recordSession_(path, written.record);
  else if (changedOnDisk != nullptr)
    *changedOnDisk = written.failure == korvCore::FileWriteFailure::CHANGED_ON_DISK;
  return code;
}

void Engine::KeepSessionFileOf(const Engine& other)
{
  sessionPlace_ = other.sessionPlace_;
  sessionRecord_ = other.sessionRecord_;
}

void Engine::recordSession_(const std::string& path, const korvCore::FileReadRecord& record)
{
  sessionPlace_ = UTILS::filePlaceOf(path);
  sessionRecord_ = record;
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
                               std::vector<std::string>* messages, bool* nothingChanged, bool finish)
{
  if (nothingChanged != nullptr)
    *nothingChanged = true;
  const auto refuse = [&](const std::string& why) {
    messages->push_back("Could not open session " + quotedForMessage(path) + ": " + why);
    return false;
  };
  std::vector<std::string> lines;
  korvCore::FileReadRecord seen;
  const std::string unread = readSessionLines(path, lines, seen);
  if (!unread.empty())
    return refuse(unread);

  // What the session holds, read whole before anything changes.
  int timeDifference = *maxTimeDiffMinutes;
  int bearingDifference = *maxBearingDiffDegrees;
  std::vector<std::string> limitMessages;
  bool sessionLines = false;   // a line only a session has before its file list
  std::size_t filesAt = lines.size();
  std::size_t tableAt = lines.size();
  std::vector<std::string_view> columns;
  std::string scratch;
  for (std::size_t i = 0; i < lines.size() && filesAt == lines.size(); ++i)
  {
    splitQuotedViews(lines[i], ',', true, columns, scratch);
    const std::string key = korvCore::upperCase(trim(columns[0]));
    if (key == "MAX TIME DIFF (MIN):")
      timeDifference = limitValue(columns, 5, 0, 20, "Max Time Diff (min):", &limitMessages);
    else if (key == "MAX BEARING DIFF (DEG):")
      bearingDifference = limitValue(columns, 10, 1, 20, "Max Bearing Diff (deg):", &limitMessages);
    else if (key == "FILES:")
      filesAt = i;
    else if (key == "UNIT" && tableAt == lines.size())
      tableAt = i;
    sessionLines = sessionLines || key == "MAX TIME DIFF (MIN):" || key == "MAX BEARING DIFF (DEG):" ||
                   key == "UNIT" || korvCore::caseStartsWith(key, "RACKET VALIDATION SESSION FILE");
  }
  if (filesAt == lines.size())
  {
    bool blank = true;
    for (const std::string& line : lines)
      blank = blank && trim(line).empty();
    if (blank)
      return refuse("it is empty");
    return refuse(sessionLines ? "it is cut short: it ends before its list of files (no \"Files:\" line)"
                               : "it is not a session file (it has no list of files, no \"Files:\" line)");
  }
  // The file list: each file line with the "Folder:" line that may follow it (and,
  // after a racket report's, its "Rows:" lines). The lines that are none of these,
  // of the list nor of the table part, are not read: named, and written back.
  std::vector<ListedFile> listed;
  bool folderMayFollow = false;
  bool rowsMayFollow = false;
  bool classified = false;
  std::string classificationRead = *classification;
  unsigned int colourRead = *classificationColour;
  std::vector<std::pair<std::size_t, const char*>> unreadListLines;  // line number, why
  for (std::size_t i = filesAt + 1; i < lines.size(); ++i)
  {
    splitQuotedViews(lines[i], ',', true, columns, scratch);
    const std::string key = korvCore::upperCase(trim(columns[0]));
    const bool fileLine = (columns.size() == 2 && (key == "SCENARIO:" || key == "RACKET:")) ||
                          (columns.size() == 3 && key == "DEBRIEF:");
    const bool folderLine = key == "FOLDER:" && folderMayFollow;
    const bool rowsLine = key == "ROWS:" && rowsMayFollow && columns.size() == 2;
    if (fileLine)
    {
      ListedFile file;
      file.key = key;
      for (std::size_t c = 1; c < columns.size(); ++c)
        file.columns.emplace_back(columns[c]);
      file.lines.push_back(lines[i]);
      listed.push_back(std::move(file));
    }
    else if (folderLine)
    {
      for (std::size_t c = 1; c < columns.size(); ++c)
        listed.back().folders.push_back(trim(columns[c]));
      listed.back().lines.push_back(lines[i]);
    }
    else if (rowsLine)
    {
      // A line of rows that cannot be read is named and written back as it is.
      const std::size_t tableLines = tableAt < filesAt ? filesAt - tableAt : 0;
      if (!readRows(columns[1], tableLines, listed.back().rows))
      {
        listed.back().rowsRead = false;
        unreadListLines.emplace_back(i, "rows that are not rows of the table");
      }
    }
    else if (columns.size() == 3 && key == "CLASSIFICATION:")
    {
      classificationRead = std::string(columns[1]);
      colourRead = static_cast<unsigned int>(std::strtoul(std::string(columns[2]).c_str(), nullptr, 16));
      classified = true;
    }
    else if (!trimView(lines[i]).empty())
      unreadListLines.emplace_back(i, "no line of the list of files");
    folderMayFollow = fileLine;
    rowsMayFollow = (fileLine && key == "RACKET:") || (rowsMayFollow && (folderLine || rowsLine));
  }
  if (!classified)
    return refuse("it is cut short: it ends in its list of files (no \"Classification:\" line after \"Files:\")");

  // The scenario is found before anything changes: without it the session stops, and
  // the current scenario and work stay as they are.
  const std::string base = folderOf(path);
  struct ScenarioPlace
  {
    std::string file;  // the file to load; empty: the open scenario serves
  };
  std::vector<ScenarioPlace> scenarios;
  for (const ListedFile& file : listed)
  {
    if (file.key != "SCENARIO:")
      continue;
    const std::string name = trim(file.columns[0]);
    std::vector<std::string> places = placesOf(base, name, file.folder(0));
    // The scenario that is open, when it has that name, is the one the session was
    // made with wherever it was opened from; when its file is gone, it stays as it is.
    const std::string open = PIData::isScenarioInitialized() ? PIData::getScenarioFileName() : std::string();
    const bool openHasTheName = !name.empty() && !namesADirectory(name) && baseName(open) == name;
    if (openHasTheName && std::find(places.begin(), places.end(), open) == places.end())
      places.push_back(open);
    const std::string scenario = firstFileOf(places);
    if (scenario.empty() && !openHasTheName)
    {
      messages->push_back("Could not find scenario: " + quotedForMessage(places.front()) + alsoLookedFor(places));
      return false;
    }
    scenarios.push_back(ScenarioPlace{scenario});
  }

  if (nothingChanged != nullptr)
    *nothingChanged = false;
  recordSession_(path, seen);
  *maxTimeDiffMinutes = timeDifference;
  *maxBearingDiffDegrees = bearingDifference;
  *classification = classificationRead;
  *classificationColour = colourRead;
  messages->insert(messages->end(), limitMessages.begin(), limitMessages.end());
  CancelReport();
  // The rows still point at the reports: they go only once the rows are rebuilt.
  retireReports_();

  // A listed report that was not read (its message names it) takes rows with it (a
  // racket report its own, a debrief or band report the emitters of every row): their
  // hand-made values have no row to go to. Its line is kept, to be written back.
  bool reportMissing = false;
  std::vector<HeldFile> heldFiles;
  std::map<std::string, HeldBand> heldBands;
  std::string lastRacket;
  std::string lastDebrief;
  const auto hold = [&](const ListedFile& file, const std::string& after) {
    HeldFile kept{file.key, trim(file.columns[0]), file.lines, after};
    // A line without a folder keeps the folder it was looked for in.
    if (file.lines.size() == 1 && writableFolder(base))
    {
      const bool withBand = file.columns.size() > 1 && korvCore::upperCase(trim(file.columns[1])) != "NONE";
      kept.lines.push_back("Folder: ," + quoted(base) + (withBand ? ", " + quoted(base) : std::string()));
    }
    heldFiles.push_back(std::move(kept));
    reportMissing = true;
  };
  std::size_t scenarioIndex = 0;
  for (const ListedFile& file : listed)
  {
    const double begin = PIData::clockGetBegin();
    const double end = PIData::clockGetEnd();
    if (file.key == "SCENARIO:")
    {
      const std::string scenario = scenarios[scenarioIndex++].file;
      if (!scenario.empty())
      {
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
        hold(file, lastRacket);
        continue;
      }
      const std::vector<std::string> places = placesOf(base, name, file.folder(0));
      const std::string found = firstFileOf(places);
      auto racket = std::make_unique<Racket>();
      const FileIOCodes code = racket->Open(found.empty() ? places.front() : found, begin, end, messages);
      if (code == FIO_NO_ERROR)
      {
        lastRacket = racket->fileName;
        rackets.push_back(std::move(racket));
      }
      else
      {
        messages->push_back(fileError(found, places, code, FIO_NOT_RACKET));
        hold(file, lastRacket);
      }
    }
    else if (file.key == "DEBRIEF:")
    {
      const std::string name = trim(file.columns[0]);
      if (namesADirectory(name))
      {
        messages->push_back("Error with file " + quotedForMessage(file.columns[0]) +
                            ": File name must not contain a directory");
        hold(file, lastDebrief);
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
        hold(file, lastDebrief);
        continue;
      }
      Debrief* held = debrief.get();
      lastDebrief = debrief->fileName;
      debriefs.push_back(std::move(debrief));
      const std::string bandName = trim(file.columns[1]);
      if (korvCore::upperCase(bandName) == "NONE")
      {
        held->band = nullptr;
        held->bandType = NO_BAND;
        continue;
      }
      const std::string bandFolder = file.folder(1).empty() ? base : file.folder(1);
      if (namesADirectory(bandName))
      {
        messages->push_back("Error with file " + quotedForMessage(file.columns[1]) +
                            ": File name must not contain a directory");
        heldBands[held->fileName] = HeldBand{bandName, bandFolder};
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
        heldBands[held->fileName] = HeldBand{bandName, bandFolder};
        reportMissing = true;
      }
    }
  }

  // The lines of the table, after its header: every line of 13 or 14 columns is a
  // row's, numbered from 1 in their order, and is its racket report's when that
  // report's "Rows:" lines name it. The others (but blank lines and the classification)
  // are not read: named, and written back as they were.
  // The writer's own lines there (the classification text) are not rows; a line is
  // a row's when it has the columns to find one by (unit, time, emitter, bearing).
  const std::string classificationLine = trim(classificationRead);
  const std::string firstLine = lines.empty() ? std::string() : trim(lines.front());
  const auto writersText = [&](const std::string& line) {
    const std::string text = trim(line);
    return text.empty() || text == classificationLine || text == firstLine;
  };
  std::vector<HeldRow> savedRows;
  std::vector<std::string> unreadRows;
  std::vector<std::pair<std::size_t, std::string>> notRead;  // line number (from 0), why
  for (std::size_t i = tableAt + 1; i < filesAt; ++i)
  {
    splitQuotedViews(lines[i], ',', true, columns, scratch);
    if (columns.size() == 13 || columns.size() == 14)
      savedRows.push_back(HeldRow{std::move(lines[i]), std::string(), 0});
    else if (columns.size() >= 4 && !writersText(lines[i]))
    {
      notRead.emplace_back(i, "a row of " + std::to_string(columns.size()) + " columns; a row has 13 or 14");
      unreadRows.push_back(lines[i]);
    }
  }
  std::vector<std::string> unreadList;
  for (const auto& [i, why] : unreadListLines)
  {
    if (writersText(lines[i]))
      continue;
    notRead.emplace_back(i, why);
    unreadList.push_back(lines[i]);
  }
  for (const ListedFile& file : listed)
  {
    if (file.key != "RACKET:" || !file.rowsRead)
      continue;
    const std::string name = trim(file.columns[0]);
    for (std::size_t entry = 0; entry < file.rows.size(); ++entry)
    {
      const std::size_t n = file.rows[entry];
      if (n >= 1 && n <= savedRows.size() && savedRows[n - 1].report.empty())
      {
        savedRows[n - 1].report = name;
        savedRows[n - 1].entry = entry;
      }
    }
  }
  if (!notRead.empty())
  {
    std::sort(notRead.begin(), notRead.end());
    std::string text = "Error with file " + quotedForMessage(path) + ": line " + std::to_string(notRead.front().first + 1) +
                       " (" + notRead.front().second + ")";
    if (notRead.size() > 1)
      text += " and " + std::to_string(notRead.size() - 1) + (notRead.size() == 2 ? " other line" : " other lines");
    messages->push_back(text + " not read; Save Session writes " + (notRead.size() == 1 ? "it" : "them") +
                        " back as " + (notRead.size() == 1 ? "it is." : "they are."));
  }

  validation.entries.clear();
  GetEmittersFromDebriefAndBand();
  keptRows_.clear();  // the rows of the session before are not this one's
  validation.heldRows = std::move(savedRows);
  validation.unreadLines = std::move(unreadRows);
  unreadFileLines_ = std::move(unreadList);
  heldFiles_ = std::move(heldFiles);
  heldBands_ = std::move(heldBands);
  StartReport(60.0 * *maxTimeDiffMinutes, *maxBearingDiffDegrees, beamLengthNm, Values::Kept, messages);
  releaseRetired_();
  // Without a report that was not read the row is not there, and that report was
  // named already; with every report read, the session's line is at fault.
  if (!reportMissing)
    for (std::size_t i = 0; i < validation.heldRows.size(); ++i)
      messages->push_back("Error with file " + path + ": Could not process manual value.");
  if (finish && run_.running)
  {
    ContinueReport(std::chrono::steady_clock::time_point::max());
    FinishReport();
  }
  return true;
}

// ---- the person's values, kept for the rows made again ---------------------------

const Racket* Engine::racketNamed_(const std::string& name) const
{
  for (const auto& racket : rackets)
    if (baseName(racket->fileName) == name)
      return racket.get();
  return nullptr;
}

bool Engine::HoldsRowsOfReportsRead() const
{
  for (const HeldRow& row : validation.heldRows)
    if (!row.report.empty() && racketNamed_(row.report) != nullptr)
      return true;
  return false;
}

void Engine::keepRows_()
{
  for (auto& row : validation.entries)
    if (row->racketEntry != nullptr)
      keptRows_.emplace(row->racketEntry, std::move(row));
  validation.entries.clear();
}

std::unique_ptr<Engine::GivenValues> Engine::valuesOfRow_(std::unique_ptr<ValidationEntry> row)
{
  auto given = std::make_unique<GivenValues>();
  given->manual = !row->automatic;
  given->emitterName = row->emitterName;
  given->callSign = row->opforCallSign;
  // What the engine made is left to the engine.
  const auto ifGiven = [](bool value, bool given) { return given ? std::optional<bool>(value) : std::nullopt; };
  given->racketTrackPoint = ifGiven(row->racketTrackPoint, row->given.racketTrackPoint);
  given->emitterTrackPoint = ifGiven(row->emitterTrackPoint, row->given.emitterTrackPoint);
  given->validRadar = ifGiven(row->validRadar, row->given.validRadar);
  given->validBearing = ifGiven(row->validBearing, row->given.validBearing);
  given->validOverall = ifGiven(row->validOverall, row->given.validOverall);
  if (row->given.comment)
    given->comment = row->comment;
  given->row = std::move(row);
  return given;
}

std::unique_ptr<Engine::GivenValues> Engine::valuesOfLine_(HeldRow held)
{
  // The columns the session's reader takes: 6, 7 and 8 (the emitter named by hand),
  // 11 to 13 (the flags) and 14 (the comment, when there).
  std::vector<std::string_view> columns;
  std::string scratch;
  splitQuotedViews(held.line, ',', true, columns, scratch);
  auto given = std::make_unique<GivenValues>();
  if (columns.size() == 13 || columns.size() == 14)
  {
    const auto fox = [](std::string_view text) { return FX::FXString(text.data(), static_cast<FX::FXint>(text.size())); };
    given->manual = korvCore::upperCase(trim(columns[7])) == "YES";
    if (given->manual)
    {
      given->emitterName = fox(trimView(columns[5]));
      given->callSign = fox(trimView(columns[6]));
    }
    given->validRadar = korvCore::upperCase(trim(columns[10])) == "TRUE";
    given->validBearing = korvCore::upperCase(trim(columns[11])) == "TRUE";
    given->validOverall = korvCore::upperCase(trim(columns[12])) == "TRUE";
    if (columns.size() == 14)
      given->comment = fox(columns[13]);
  }
  given->held = std::move(held);
  return given;
}

HeldRow Engine::heldRowOf_(GivenValues&& given, const ValidationEntry& row) const
{
  HeldRow held = given.row ? HeldRow{SessionRowLine(*given.row), std::string(), 0} : std::move(given.held);
  held.report = row.racket != nullptr ? baseName(row.racket->fileName) : std::string();
  held.entry = row.entryIndex;
  return held;
}

void Engine::holdKeptRows_()
{
  // In the order of the reports and their entries.
  for (const auto& racket : rackets)
    for (const auto& entry : racket->entries)
    {
      const auto kept = keptRows_.find(entry.get());
      if (kept == keptRows_.end() || !kept->second || kept->second->racket != racket.get())
        continue;
      validation.heldRows.push_back(
          HeldRow{SessionRowLine(*kept->second), baseName(racket->fileName), kept->second->entryIndex});
    }
  keptRows_.clear();
}

void Engine::placeValues_()
{
  ValidationEntryList& rows = validation.entries;
  std::vector<std::unique_ptr<GivenValues>>& given = run_.values;
  std::unordered_map<const RacketEntry*, std::size_t> rowOf;
  rowOf.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    rowOf.emplace(rows[i]->racketEntry, i);

  // The rows there before: each on the row of its entry. The others (a report whose
  // platform went) are held.
  for (auto& [entry, row] : keptRows_)
  {
    const auto at = rowOf.find(entry);
    if (at != rowOf.end() && !given[at->second])
      given[at->second] = valuesOfRow_(std::move(row));
  }
  for (auto it = keptRows_.begin(); it != keptRows_.end();)
    it = it->second ? std::next(it) : keptRows_.erase(it);
  holdKeptRows_();

  // The held rows that say whose they are: on the row of their entry when their
  // report is read and the row is theirs; still held when their report is not read
  // (or has no rows, its platform gone).
  std::vector<HeldRow> held = std::move(validation.heldRows);
  validation.heldRows.clear();
  std::vector<HeldRow> byKey;
  for (HeldRow& row : held)
  {
    const Racket* racket = row.report.empty() ? nullptr : racketNamed_(row.report);
    if (racket == nullptr || !racket->valid)
    {
      (row.report.empty() ? byKey : validation.heldRows).push_back(std::move(row));
      continue;
    }
    const auto at = row.entry < racket->entries.size() ? rowOf.find(racket->entries[row.entry].get()) : rowOf.end();
    if (at != rowOf.end() && !given[at->second] && lineIsOf(row.line, *rows[at->second]))
    {
      given[at->second] = valuesOfLine_(std::move(row));
      continue;
    }
    row.report.clear();  // not that entry's: found by its texts
    byKey.push_back(std::move(row));
  }

  // The others by unit, time and assessed emitter (letter case ignored): the free
  // row of the same assessed bearing first; with every racket report listed read,
  // else the first free row of the key, so that the n-th saved row of a key goes to
  // the n-th row of it. While one is not read, a row there may be another's: a line
  // is then given to a row of its bearing only, or held with the report's.
  bool everyRacketRead = true;
  for (const HeldFile& file : heldFiles_)
    everyRacketRead = everyRacketRead && (file.key != "RACKET:" || racketNamed_(file.name) != nullptr);
  struct Group
  {
    std::vector<std::size_t> rows;  // free rows of the key, in their order
    std::size_t next = 0;           // no row before it is free
    std::unordered_map<std::string, std::pair<std::vector<std::size_t>, std::size_t>> byBearing;
  };
  const auto keyOf = [](std::string_view unit, std::string_view time, std::string_view emitter) {
    std::string key = korvCore::upperCase(std::string(unit));
    key += '\n';
    key += korvCore::upperCase(std::string(time));
    key += '\n';
    key += korvCore::upperCase(std::string(emitter));
    return key;
  };
  const auto view = [](const FX::FXString& s) { return std::string_view(s.text(), static_cast<std::size_t>(s.length())); };
  std::unordered_map<std::string, Group> groups;
  if (!byKey.empty())
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
      if (given[i])
        continue;
      const ValidationEntry& row = *rows[i];
      Group& group = groups[keyOf(view(row.unit), view(row.timeText), view(row.assessedEmitter))];
      group.byBearing[SessionBearingText(row.assessedBearing)].first.push_back(i);
      group.rows.push_back(i);
    }
  std::vector<std::string_view> columns;
  std::string scratch;
  for (HeldRow& row : byKey)
  {
    splitQuotedViews(row.line, ',', true, columns, scratch);
    std::size_t pick = rows.size();
    const auto group =
        columns.size() < 4 ? groups.end() : groups.find(keyOf(trimView(columns[0]), trimView(columns[1]), trimView(columns[2])));
    if (group != groups.end())
    {
      Group& g = group->second;
      const auto bearing = g.byBearing.find(trim(columns[3]));
      if (bearing != g.byBearing.end())
      {
        auto& [free, cursor] = bearing->second;
        while (cursor < free.size() && given[free[cursor]])
          ++cursor;
        if (cursor < free.size())
          pick = free[cursor];
      }
      if (pick == rows.size() && everyRacketRead)
      {
        while (g.next < g.rows.size() && given[g.rows[g.next]])
          ++g.next;
        if (g.next < g.rows.size())
          pick = g.rows[g.next];
      }
    }
    if (pick < rows.size())
      given[pick] = valuesOfLine_(std::move(row));
    else
      validation.heldRows.push_back(std::move(row));
  }
}
