#include "plugins/emitcheck/Band.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/String.h"
#include "plugins/emitcheck/InputReader.h"

using namespace PLUGIN_UTILS;

FileIOCodes Band::Open(std::string path, double, double, std::vector<std::string>* messages)
{
  fileName = path;
  InputReader reader;
  const FileIOCodes opened = reader.Open(path);
  if (opened != FIO_NO_ERROR)
    return opened;

  std::vector<std::string_view> columns;
  int lineNumber = 0;
  while (reader.ReadLine(columns))
  {
    ++lineNumber;
    if (lineNumber == 1)
    {
      // A first line with a single column gives an empty title, which ends the read as not a band
      // report.
      const std::string title = columns.size() >= 2 ? korvCore::upperCase(trim(columns[1])) : std::string();
      if (title.find("I BAND") != std::string::npos || title.find("I-BAND") != std::string::npos)
        bandType = I_BAND;
      else if (title.find("J BAND") != std::string::npos || title.find("J-BAND") != std::string::npos)
        bandType = J_BAND;
      else if (title.find("BAND") == std::string::npos)
      {
        reader.Close();
        return FIO_NOT_BAND;
      }
      continue;
    }

    const std::string key = trim(columns[0]);
    if (key.empty())
      continue;
    errno = 0;
    const long number = std::strtol(key.c_str(), nullptr, 10);
    // strtol answers 0 for text without a leading number, so a column-title line and a signal 0
    // both drop out here without a message.
    if (number == 0)
      continue;
    // strtol clamps a number too large for long, so where long has 32 bits only ERANGE shows the
    // overflow.
    if (columns.size() < 3 || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
    {
      messages->push_back(FormatGeneralErrorMessage(path, lineNumber));
      continue;
    }
    auto entry = std::make_unique<BandEntry>();
    entry->signal = static_cast<std::int32_t>(number);
    entry->radarName.assign(trimView(columns[1]));
    entry->lineNumber = lineNumber;
    if (columns.size() >= 4)
      entry->pri.assign(trimView(columns[3]));
    if (columns.size() >= 5)
      entry->pw.assign(trimView(columns[4]));
    if (columns.size() >= 6)
      entry->rf.assign(trimView(columns[5]));
    if (columns.size() >= 7)
      entry->scan.assign(trimView(columns[6]));
    entries.push_back(std::move(entry));
  }
  reader.Close();

  if (lineNumber == 0)
    return FIO_NOT_BAND;
  if (entries.empty())
    return FIO_NO_ENTRIES;
  return FIO_NO_ERROR;
}
