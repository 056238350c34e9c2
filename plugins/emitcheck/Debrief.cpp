/*
 * Reads one debrief report in a single pass through three states: the first line proves the kind
 * of file, header lines collect date, call sign, takeoff and landing, and the SIGNAL title line
 * settles them before the table starts. A table line becomes a DebriefEntry once its signal number
 * and both times are read. A tracker holds the last time and day offset of each signal, so that
 * clock times, which carry no day of their own, can run on past midnight.
 */
#include "plugins/emitcheck/Debrief.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/String.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/InputReader.h"
#include "plugins/emitcheck/TimeText.h"

using namespace PLUGIN_UTILS;

namespace PLUGIN_UTILS
{
namespace
{
std::string lineText(int line)
{
  char number[64];
  std::snprintf(number, sizeof(number), " %d", line);
  return number;
}
}

std::string FormatMultipleRolloverMessage(const std::string& file, int line, const std::string& beam)
{
  return "Multiple day rollovers detected in File = " + file + " Line = " + lineText(line) + " for beam " + korvCore::quotedForMessage(beam);
}

std::string FormatDayRolloverMessage(const std::string& file, int line, const std::string& beam)
{
  return "Day rollover detected in File = " + file + " Line = " + lineText(line) + " for beam " + korvCore::quotedForMessage(beam);
}
}

namespace
{
constexpr double kDay = 86400.0;

// The signal number of a designator key as strtol reads it; false when the key
// names no number of the 32-bit range.
bool signalNumber(const std::string& key, std::int32_t& signal)
{
  // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
  // reject a good key.
  errno = 0;
  const long value = std::strtol(key.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
    return false;
  signal = static_cast<std::int32_t>(value);
  return true;
}
}

FileIOCodes Debrief::Open(std::string path, double begin, double end, std::string yearOfData,
                          std::vector<std::string>* messages)
{
  fileName = path;
  InputReader reader;
  const FileIOCodes opened = reader.Open(path);
  if (opened != FIO_NO_ERROR)
    return opened;
  const int referenceYear = PIData::getReferenceYear();
  TimeTracker tracker;

  enum class State
  {
    FirstLine,
    Header,
    Signals
  } state = State::FirstLine;
  std::string takeoffValue;
  std::string landingValue;
  double firstTime = -1.0;
  int lineNumber = 0;
  std::vector<std::string_view> columns;

  // The signal times are clock times of the header's date: the date is read once
  // (when it has the usual form) and each clock time alone; anything else goes to
  // the general reader with the date appended.
  bool dateRead = false;
  double dateDays = 0.0;
  auto timeOf = [&](const std::string& text, double& seconds) {
    int hours = 0;
    int minutes = 0;
    if (dateRead && EmitcheckTime::parseClockOfDay(text, hours, minutes))
    {
      seconds = EmitcheckTime::clockDateSeconds(hours, minutes, dateDays);
      return true;
    }
    return ValidateTime(text + " " + date, referenceYear, &seconds);
  };

  while (reader.ReadLine(columns))
  {
    ++lineNumber;
    const std::string designator = korvCore::upperCase(trim(columns[0]));

    if (state == State::FirstLine)
    {
      if (columns.size() < 3 || designator.find("DEBRIEF") == std::string::npos)
      {
        reader.Close();
        return FIO_NOT_DEBRIEF;
      }
      const std::size_t open = designator.find('(');
      const std::size_t close = designator.find(')');
      // "DEBRIEF (ALPHA 1)" gives "ALPHA 1". The designator was upper-cased, so this call sign is
      // too; a later CALLSIGN line replaces it in its own spelling.
      if (open != std::string::npos && close != std::string::npos)
      {
        const std::size_t from = open + 1;
        const std::size_t count = close > open ? close - from : std::string::npos;
        callSign = trim(std::string_view(designator).substr(from, count));
      }
      state = State::Header;
      continue;
    }

    if (state == State::Header)
    {
      if (columns.size() < 2)
        continue;
      const std::string value = trim(columns[1]);
      if (designator == "DATE")
      {
        // "12-MAR" becomes "12MAR", 5 characters, and gets the year: "12MAR2020" for 2020.
        // "1-MAR-20" becomes "1MAR20", 6 characters, and stays as it is.
        date.clear();
        for (char c : value)
          if (c != '-')
            date.push_back(c);
        if (date.size() < 6)
          date += yearOfData;
      }
      else if (designator == "CALLSIGN")
        callSign = value;
      else if (designator == "TAKEOFF")
        takeoffValue = value;
      else if (designator == "LANDING")
        landingValue = value;
      else if (designator.compare(0, 6, "SIGNAL") == 0)
      {
        // Takeoff and landing are completed with the date only here, so their lines may stand
        // above or below the DATE line, as long as all of them come before this title line.
        takeoffTime = begin;
        if (!takeoffValue.empty())
        {
          takeoffText = takeoffValue + " " + date;
          if (!ValidateTimePoint(begin, end, takeoffText, referenceYear, &takeoffTime))
            takeoffTime = begin;
        }
        landingTime = end;
        if (!landingValue.empty())
        {
          landingText = landingValue + " " + date;
          if (!ValidateTimePoint(begin, end, landingText, referenceYear, &landingTime))
            landingTime = end;
        }
        dateRead = EmitcheckTime::parseDayMonthYear(date, referenceYear, dateDays);
        state = State::Signals;
      }
      continue;
    }

    // Signal table.
    if (designator.empty())
      continue;
    if (columns.size() < 3)
    {
      if (designator[0] != '#')
        messages->push_back(FormatGeneralErrorMessage(path, lineNumber));
      continue;
    }
    if (bandType == NO_BAND)
    {
      if (designator[0] == 'I')
        bandType = I_BAND;
      else if (designator[0] == 'J')
        bandType = J_BAND;
    }
    const std::string key =
        bandType == NO_BAND ? designator : (designator.size() >= 2 ? designator.substr(2) : std::string());
    std::int32_t signal = 0;
    // A key such as "AB" reads as 0, so text without a number is reported here together with a
    // real 0.
    if (key.empty() || !signalNumber(key, signal) || signal == 0)
    {
      messages->push_back(FormatGeneralErrorMessage(path, lineNumber));
      continue;
    }

    auto entry = std::make_unique<DebriefEntry>();
    entry->signal = signal;
    entry->onText = trim(columns[1]);
    entry->offText = trim(columns[2]);
    double onTime = -1.0;
    double offTime = -1.0;
    if (!timeOf(entry->onText, onTime) || !timeOf(entry->offText, offTime))
    {
      messages->push_back(FormatGeneralErrorMessage(path, lineNumber));
      continue;
    }

    // The track is fetched only after both times were read, so a dropped line leaves the signal's
    // last time and offset as they were.
    TimeEntry* track = tracker.GetTimeEntry(key);
    onTime += track->dayOffset;
    // On at 23:50 (85800 s into the day) and off at 00:10 (600 s): the off time steps back, so the
    // offset becomes 86400 and the off time 87000. A later on time of 00:30 gets the offset when
    // it is read, 1800 + 86400 = 88200, and is in order again. Once the offset is set, a further
    // step back only adds a message and the time stays.
    auto rollOver = [&](double& time) {
      if (track->dayOffset != 0.0)
        messages->push_back(FormatMultipleRolloverMessage(path, lineNumber, designator));
      else
      {
        messages->push_back(FormatDayRolloverMessage(path, lineNumber, designator));
        track->dayOffset = kDay;
        time += kDay;
      }
    };
    if (track->lastTime != -1.0)
    {
      if (track->lastTime > onTime)
        rollOver(onTime);
    }
    else
    {
      // A signal seen for the first time has no earlier time of its own, so it is compared with
      // the first on time kept from the table. If that was 22:00 and this one is 01:00, the new
      // signal is taken to start on the next day; fmod strips whole days so that only the halves
      // of the day are compared.
      if (firstTime == -1.0)
        firstTime = onTime;
      if (std::fmod(onTime, kDay) < kDay / 2 && std::fmod(firstTime, kDay) > kDay / 2)
      {
        messages->push_back(FormatDayRolloverMessage(path, lineNumber, designator));
        track->dayOffset = kDay;
        onTime += kDay;
      }
    }
    // Stored before the off time is checked, so that the off time is measured against its own on
    // time, with any offset the on time has just caused.
    track->lastTime = onTime;

    offTime += track->dayOffset;
    if (track->lastTime > offTime)
      rollOver(offTime);
    track->lastTime = offTime;

    entry->onTime = onTime;
    entry->offTime = offTime;
    entry->lineNumber = lineNumber;
    entries.push_back(std::move(entry));
  }
  reader.Close();

  if (lineNumber == 0)
    return FIO_NOT_DEBRIEF;
  if (callSign.empty())
    return FIO_NO_CALL_SIGN;
  if (entries.empty())
    return FIO_NO_ENTRIES;
  return FIO_NO_ERROR;
}
