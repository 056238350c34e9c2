// The session file: the table part (Validation::SaveFile), the file list part
// (Engine::SaveConfiguration) and the reading of a session (Engine::OpenConfiguration).
//
// A session file is comma-separated text:
//   the classification, the title, "Max Time Diff (min): ,T", "Max Bearing Diff
//   (deg): ,B", the counters and shares, "Event: ,<event>...", the table header and
//   one line of 14 columns per row (texts in double quotes); then "Files:",
//   "Scenario: ,\"<name>\"", "Racket: ,\"<name>\"" per racket report, "Debrief:
//   ,\"<name>\", \"<band name>\"" (or ", NONE") per debrief report and
//   "Classification: ,\"<text>\", 0x<RRGGBBAA>". File names carry no directory: they
//   are found in the session file's own directory.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>

#include "core/String.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/PIDataClock.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/InputReader.h"
#include "utils/FileBase.h"

using namespace PLUGIN_UTILS;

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

// Everything before the last '/' (empty for a bare name).
std::string directoryOf(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

const char* yesNo(bool b) { return b ? "Yes" : "No"; }
const char* trueFalse(bool b) { return b ? "True" : "False"; }

// A session's file name names a file of the session's directory, nothing else.
bool namesADirectory(const std::string& name)
{
  return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
         name.find("..") != std::string::npos;
}

std::string fileError(const std::string& name, FileIOCodes code, FileIOCodes notThisKind)
{
  if (code == notThisKind)
    return "Error with file " + name + ": File format not recognized; verify first line of the file.";
  return "Error with file " + name + ": " + FileIOErrorMessages().strerror(code);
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
    messages->push_back(std::string(what) + " " + text + " not in [" + std::to_string(low) + ", " +
                        std::to_string(high) + "]; " + std::to_string(fallback) + " used");
    return fallback;
  }
  return static_cast<int>(value);
}
}

FileIOCodes Validation::SaveFile(const std::string& path, int maxTimeDiffMinutes, int maxBearingDiffDegrees,
                                 const std::string& classification, unsigned int) const
{
  if (entries.empty())
    return FIO_NO_ENTRIES;
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out.is_open())
    return FIO_FILE_NOT_FOUND;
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
  out.flush();
  if (!out)
  {
    out.close();
    return FIO_READ_WRITE;
  }
  out.close();
  return out.fail() ? FIO_CLOSE : FIO_NO_ERROR;
}

bool Engine::SaveConfiguration(const std::string& path, const std::string& classification,
                               unsigned int classificationColour)
{
  std::ofstream out(path, std::ios::out | std::ios::app);
  if (!out.is_open())
    return false;
  out.imbue(std::locale::classic());
  out << classification << "\n\n\nFiles:\n"
      << "Scenario: ," << quoted(baseName(PIData::getScenarioFileName())) << "\n";
  for (const auto& racket : rackets)
    out << "Racket: ," << quoted(baseName(racket->fileName)) << "\n";
  for (const auto& debrief : debriefs)
  {
    out << "Debrief: ," << quoted(baseName(debrief->fileName));
    if (debrief->band != nullptr)
      out << ", " << quoted(baseName(debrief->band->fileName)) << "\n";
    else
      out << ", NONE\n";
  }
  char colour[16];
  std::snprintf(colour, sizeof(colour), "%08X", classificationColour);
  out << "Classification: ," << quoted(classification) << ", 0x" << colour << "\n\n" << classification << "\n\n";
  out.flush();
  const bool written = static_cast<bool>(out);
  out.close();
  return written && !out.fail();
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
  if (reader.Open(path) != FIO_NO_ERROR)
    return false;  // nothing changed
  // The rows still point at the reports: they go only once the rows are rebuilt.
  retireReports_();
  const std::string base = directoryOf(path) + "/";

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
  while (files && reader.ReadLine(columns))
  {
    const std::string key = korvCore::upperCase(trim(columns[0]));
    const double begin = PIData::clockGetBegin();
    const double end = PIData::clockGetEnd();
    if (columns.size() == 2 && key == "SCENARIO:")
    {
      const std::string scenario = base + trim(columns[1]);
      // The current scenario stays unless the session's one is there to replace it.
      if (!UTILS::fileIsFile(scenario))
      {
        messages->push_back("Could not find scenario: " + scenario);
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
        messages->push_back("Failed to load scenario: " + scenario);
        return false;
      }
      *yearOfData = getYearOfData();
    }
    else if (columns.size() == 2 && key == "RACKET:")
    {
      const std::string name(columns[1]);
      const std::string file = trim(name);
      if (namesADirectory(file))
      {
        messages->push_back("Error with file " + name + ": File name must not contain a directory");
        continue;
      }
      auto racket = std::make_unique<Racket>();
      const FileIOCodes code = racket->Open(base + file, begin, end, messages);
      if (code == FIO_NO_ERROR)
        rackets.push_back(std::move(racket));
      else
        messages->push_back(fileError(name, code, FIO_NOT_RACKET));
    }
    else if (columns.size() == 3 && key == "DEBRIEF:")
    {
      const std::string name(columns[1]);
      const std::string file = trim(name);
      if (namesADirectory(file))
      {
        messages->push_back("Error with file " + name + ": File name must not contain a directory");
        continue;
      }
      auto debrief = std::make_unique<Debrief>();
      const FileIOCodes code = debrief->Open(base + file, begin, end, *yearOfData, messages);
      if (code != FIO_NO_ERROR)
      {
        messages->push_back(fileError(name, code, FIO_NOT_DEBRIEF));
        continue;
      }
      Debrief* held = debrief.get();
      debriefs.push_back(std::move(debrief));
      const std::string bandName(columns[2]);
      const std::string bandFile = trim(bandName);
      if (korvCore::upperCase(bandFile) == "NONE")
      {
        held->band = nullptr;
        held->bandType = NO_BAND;
        continue;
      }
      if (namesADirectory(bandFile))
      {
        messages->push_back("Error with file " + bandName + ": File name must not contain a directory");
        continue;
      }
      auto band = std::make_unique<Band>();
      const FileIOCodes bandCode = band->Open(base + bandFile, begin, end, messages);
      if (bandCode == FIO_NO_ERROR)
      {
        held->band = band.get();
        bands.push_back(std::move(band));
      }
      else
        messages->push_back(fileError(bandName, bandCode, FIO_NOT_BAND));
    }
    else if (columns.size() == 3 && key == "CLASSIFICATION:")
    {
      *classification = std::string(columns[1]);
      *classificationColour = static_cast<unsigned int>(std::strtoul(std::string(columns[2]).c_str(), nullptr, 16));
    }
  }
  reader.Close();

  validation.entries.clear();
  GetEmittersFromDebriefAndBand();
  GenerateReport(60.0 * *maxTimeDiffMinutes, *maxBearingDiffDegrees, beamLengthNm, messages);
  releaseRetired_();

  if (reader.Open(path) != FIO_NO_ERROR)
    return false;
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
