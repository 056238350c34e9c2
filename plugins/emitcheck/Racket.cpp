/*
 * Fills a Racket from a comma-separated report, one line at a time. After the first line has
 * identified the report, lines starting with '#' set the header fields and the remaining ones
 * become entries. The COMEX item supplies the year text that later entry times need, so the order
 * of the lines matters. Doubtful times and bearings add a message and reading goes on; a wrong
 * first line or a bad COMEX line closes the reader and ends it. Missing header fields are judged
 * after the last line.
 */
#include "plugins/emitcheck/Racket.h"

#include <cstdio>

#include "core/Exception.h"
#include "core/NumberText.h"
#include "core/String.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/InputReader.h"
#include "plugins/emitcheck/TimeText.h"
#include "utils/TimeStringFunctions.h"

using namespace PLUGIN_UTILS;

namespace
{
// The bearings a report may give (degrees): 0..360, and the -180..180 form it is held in.
const double MIN_BEARING = -180.0;
const double MAX_BEARING = 360.0;

// The year of a COMEX value as " <year>"; false when the value names no year.
bool comexYearText(const std::string& comex, std::string& yearText)
{
  // A std::exception while reading the year becomes false, and yearText keeps its earlier value.
  try
  {
    char text[32];
    // The leading blank lets the result be appended as it stands: "123 10:15:00" with " 2020"
    // gives "123 10:15:00 2020".
    std::snprintf(text, sizeof(text), " %d", UTILS::getYearFromTimeString(comex, true));
    yearText = text;
    return true;
  }
  catch (const std::exception&)
  {
    return false;
  }
}
}

FileIOCodes Racket::Open(std::string path, double begin, double end, std::vector<std::string>* messages)
{
  fileName = path;
  InputReader reader;
  const FileIOCodes opened = reader.Open(path);
  if (opened != FIO_NO_ERROR)
    return opened;
  const int referenceYear = PIData::getReferenceYear();

  std::vector<std::string_view> columns;
  std::string header;
  std::string timeWithYear;
  int lineNumber = 0;
  while (reader.ReadLine(columns))
  {
    // Counted before the line is judged, so that skipped lines also move the number used in
    // messages.
    ++lineNumber;
    const std::string_view first = columns[0];
    if (lineNumber == 1)
    {
      if (korvCore::upperCase(std::string(first)).find("RACKET") == std::string::npos)
      {
        reader.Close();
        return FIO_NOT_RACKET;
      }
      continue;
    }

    // The '#' must be the very first character; after a blank the line is treated as an entry.
    if (!first.empty() && first[0] == '#')
    {
      header = korvCore::upperCase(std::string(first));
      ExtractOneValue("# VERSION", header, &version);
      ExtractOneValue("# EVENT", header, &event);
      if (ExtractOneValue("# COMEX", header, &comexText))
      {
        if (!comexYearText(comexText, yearText))
        {
          reader.Close();
          messages->push_back(FormatGeneralErrorMessage(path, lineNumber));
          return FIO_NO_COMEX;
        }
        // Without a second column nothing is reported here; finexText then stays as it was and is
        // checked after the loop.
        if (columns.size() >= 2)
        {
          if (!ExtractOneValue("FINEX", std::string(columns[1]), &finexText))
          {
            reader.Close();
            return FIO_NO_FINEX;
          }
          if (!ValidateTimePoint(begin, end, comexText, referenceYear, &comexTime))
            messages->push_back("The COMEX time of " + korvCore::quotedForMessage(comexText) + OutsideTimeTail(path, lineNumber));
          if (!ValidateTimePoint(begin, end, finexText, referenceYear, &finexTime))
            messages->push_back("The FINEX time of " + korvCore::quotedForMessage(finexText) + OutsideTimeTail(path, lineNumber));
        }
      }
      ExtractOneValue("# UNIT", header, &unit);
      continue;
    }

    const std::string_view timeText = trimView(first);
    if (timeText.empty())
      continue;
    // Columns up to index 7 are read below.
    if (columns.size() < 8)
    {
      messages->push_back(FormatGeneralErrorMessage(path, lineNumber));
      continue;
    }

    auto entry = std::make_unique<RacketEntry>();
    entry->timeText.assign(timeText);
    timeWithYear.assign(timeText).append(yearText);
    double time = -1.0;
    const bool quick = EmitcheckTime::parseCommonForm(timeWithYear, referenceYear, time);
    // The quick reading leaves the range test to this line, both ends included; for other forms
    // ValidateTimePoint reads the time and tests it. A failure only warns, and the entry is kept.
    if (quick ? time < begin || time > end : !ValidateTimePoint(begin, end, timeWithYear, referenceYear, &time))
      messages->push_back("The assessment time of " + korvCore::quotedForMessage(timeWithYear) + OutsideTimeTail(path, lineNumber));
    entry->time = time;
    entry->column2.assign(trimView(columns[1]));
    entry->assessedEmitter.assign(trimView(columns[2]));
    entry->column4.assign(trimView(columns[3]));
    entry->column5.assign(trimView(columns[4]));
    entry->column6.assign(trimView(columns[5]));
    const std::string_view bearing = trimView(columns[6]);
    double degrees = 0.0;
    // A blank column is accepted silently. "-45" fails the plain reading, which wants a digit
    // first, and goes on to leadingDecimal.
    if (bearing.empty())
      entry->assessedBearing = NO_BEARING;
    else if (!EmitcheckTime::parsePlainDecimal(bearing, degrees) && !leadingDecimal(bearing, degrees))
    {
      entry->assessedBearing = NO_BEARING;
      messages->push_back(FormatGeneralErrorMessage(path, lineNumber));
    }
    else if (degrees >= MIN_BEARING && degrees <= MAX_BEARING)
      entry->assessedBearing = Bearing360to180(degrees);
    else
    {
      // Refused, not wrapped: 390 is a typing error more often than a bearing of 30.
      entry->assessedBearing = NO_BEARING;
      messages->push_back(FormatGeneralErrorMessage(path, lineNumber) + ": bearing " +
                          korvCore::realText(degrees, 'g', 6) + " not in [0, 360]");
    }
    entry->comment.assign(columns[7]);
    entry->lineNumber = static_cast<std::uint32_t>(lineNumber);
    entries.push_back(std::move(entry));
  }
  reader.Close();

  if (lineNumber == 0)
    return FIO_NOT_RACKET;
  // The first empty field decides the code, so a report lacking both version and unit answers
  // FIO_NO_VERSION.
  if (version.empty())
    return FIO_NO_VERSION;
  if (event.empty())
    return FIO_NO_EVENT;
  if (comexText.empty())
    return FIO_NO_COMEX;
  if (finexText.empty())
    return FIO_NO_FINEX;
  if (unit.empty())
    return FIO_NO_CALL_SIGN;
  if (entries.empty())
    return FIO_NO_ENTRIES;
  return FIO_NO_ERROR;
}
