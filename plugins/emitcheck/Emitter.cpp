/*
 * Fills one Emitter from a report of its own. "#" lines set COMEX, FINEX and the unit, and other
 * lines become periods. A period time is completed with the COMEX year known at that moment, so a
 * period above the COMEX line is read without a year. Items that may stand anywhere can only be
 * found missing after the last line, hence the checks at the end.
 */
#include "plugins/emitcheck/Emitter.h"

#include <cstdio>

#include "core/String.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/InputReader.h"
#include "plugins/emitcheck/TimeText.h"
#include "utils/TimeStringFunctions.h"

using namespace PLUGIN_UTILS;

FileIOCodes Emitter::Open(std::string path, double begin, double end, std::vector<std::string>* messages)
{
  InputReader reader;
  const FileIOCodes opened = reader.Open(path);
  if (opened != FIO_NO_ERROR)
    return opened;
  const int referenceYear = PIData::getReferenceYear();

  std::string yearText;
  std::string timeWithYear;
  // The COMEX year is read once; each period time of the usual form is then read
  // alone, the same as with the year appended.
  bool yearRead = false;
  long long yearDays = 0;
  // Both ways answer false for a time outside begin to end, but the quick one has by then stored
  // the parsed time, so the entry keeps it.
  auto periodTime = [&](const std::string& text, double& time) {
    if (yearRead && EmitcheckTime::parseDayClock(text, yearDays, time))
      return time >= begin && time <= end;
    timeWithYear.assign(text).append(yearText);
    return ValidateTimePoint(begin, end, timeWithYear, referenceYear, &time);
  };
  std::vector<std::string_view> columns;
  int lineNumber = 0;
  while (reader.ReadLine(columns))
  {
    ++lineNumber;
    if (!columns[0].empty() && columns[0][0] == '#')
    {
      const std::string first(columns[0]);
      if (ExtractOneValue("# COMEX", first, &comexText))
      {
        // A COMEX text without a year makes getYearFromTimeString throw; without the year no
        // period time could be completed, so the read ends at once.
        try
        {
          char text[32];
          // The leading blank lets the year be appended straight to a period's text.
          std::snprintf(text, sizeof(text), " %d", UTILS::getYearFromTimeString(comexText, true));
          yearText = text;
          yearRead = EmitcheckTime::parseYearSuffix(yearText, referenceYear, yearDays);
        }
        catch (const std::exception&)
        {
          reader.Close();
          messages->push_back(FormatGeneralErrorMessage(path, lineNumber));
          return FIO_NO_COMEX;
        }
        if (columns.size() >= 2)
        {
          if (!ExtractOneValue("FINEX", std::string(columns[1]), &finexText))
          {
            reader.Close();
            return FIO_NO_FINEX;
          }
          // The answers are ignored because the pair is judged after the loop, where
          // ValidateTimeRange is given both time fields again.
          ValidateTimePoint(begin, end, comexText, referenceYear, &comexTime);
          ValidateTimePoint(begin, end, finexText, referenceYear, &finexTime);
        }
      }
      ExtractOneValue("# Unit", first, &unit);
      continue;
    }

    // A "#" line never gets here, so its number of columns is free.
    if (columns.size() != 3 && columns.size() != 4)
    {
      reader.Close();
      messages->push_back(FormatGeneralErrorMessage(path, lineNumber));
      return FIO_NOT_EMITTER;
    }
    auto entry = std::make_unique<EmitterEntry>();
    entry->name.assign(trimView(columns[0]));
    entry->onText.assign(trimView(columns[1]));
    // A bad time costs a warning only. The message quotes the text with the year added, as it was
    // read.
    if (!periodTime(entry->onText, entry->onTime))
      messages->push_back("The ON time of " + korvCore::quotedForMessage(entry->onText + yearText) + OutsideTimeTail(path, lineNumber));
    entry->offText.assign(trimView(columns[2]));
    if (!periodTime(entry->offText, entry->offTime))
      messages->push_back("The OFF time of " + korvCore::quotedForMessage(entry->offText + yearText) + OutsideTimeTail(path, lineNumber));
    if (columns.size() == 4)
      entry->comment.assign(columns[3]);
    entries.push_back(std::move(entry));
  }
  reader.Close();

  if (lineNumber == 0)
    return FIO_NOT_EMITTER;
  if (comexText.empty())
    return FIO_NO_COMEX;
  if (finexText.empty())
    return FIO_NO_FINEX;
  if (unit.empty())
    return FIO_NO_CALL_SIGN;
  // Runs last of the COMEX and FINEX checks, as it needs both texts to be present.
  if (!ValidateTimeRange(comexText, finexText, referenceYear, &comexTime, &finexTime))
    return FIO_BAD_TIME_RANGE;
  if (entries.empty())
    return FIO_NO_ENTRIES;
  return FIO_NO_ERROR;
}
