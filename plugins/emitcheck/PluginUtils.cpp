/*
 * Turns the raw text of reports into fields, numbers, times and bearings, and supplies the texts
 * for what went wrong. Lines are cut by splitQuotedViews, which splitQuoted wraps with copies; the
 * range and point checks both build on ValidateTime. The time overloads without a reference year
 * fetch it from the host and pass it to those that take one. The parsing helpers report failure by
 * their answer, while TimeTracker and Unique carry state from call to call, so one object has to
 * serve a whole pass.
 */
#include "plugins/emitcheck/PluginUtils.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

#include "core/Exception.h"
#include "core/NumberText.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/TimeText.h"
#include "utils/FileBase.h"
#include "utils/TimeStringFunctions.h"

namespace PLUGIN_UTILS
{
namespace
{
bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}

void splitQuoted(std::string_view line, char delimiter, bool allowEmpty, std::vector<std::string>& out)
{
  std::vector<std::string_view> views;
  std::string scratch;
  splitQuotedViews(line, delimiter, allowEmpty, views, scratch);
  // Strings already in the vector survive the resize, so assign can reuse their buffers.
  out.resize(views.size());
  for (std::size_t i = 0; i < views.size(); ++i)
    out[i].assign(views[i]);
}

void splitQuotedViews(std::string_view line, char delimiter, bool allowEmpty, std::vector<std::string_view>& out,
                      std::string& scratch)
{
  out.clear();
  const char* data = line.data();
  const std::size_t size = line.size();
  // Without a quote nothing has to be removed, so the tokens can point straight into the line.
  if (std::memchr(data, '"', size) == nullptr)
  {
    std::size_t start = 0;
    for (;;)
    {
      const void* found = std::memchr(data + start, delimiter, size - start);
      if (found == nullptr)
        break;
      const std::size_t at = static_cast<const char*>(found) - data;
      out.emplace_back(data + start, at - start);
      start = at + 1;
    }
    // `start` equals `size` after a trailing delimiter or for an empty line: "a,,b" gives "a", ""
    // and "b", while "a," gives a second, empty token only with allowEmpty.
    if (start < size || allowEmpty)
      out.emplace_back(data + start, size - start);
    return;
  }
  // Quotes: the unquoted tokens are gathered in scratch, which never grows past
  // the line's length, so the views into it stay put.
  scratch.clear();
  scratch.reserve(size);
  // Holds the offset in scratch at which each delimited token ends. Delimiters are not copied, so
  // a token begins where the one before it ended: "a,b",c with its quotes leaves a,bc in scratch
  // and one end at 3, giving a,b and c.
  std::vector<std::size_t> ends;
  bool inQuotes = false;
  for (std::size_t i = 0; i < size; ++i)
  {
    const char c = data[i];
    if (c == '"')
      inQuotes = !inQuotes;
    else if (c == delimiter && !inQuotes)
      ends.push_back(scratch.size());
    else
      scratch.push_back(c);
  }
  std::size_t begin = 0;
  for (std::size_t end : ends)
  {
    out.emplace_back(scratch.data() + begin, end - begin);
    begin = end;
  }
  if (scratch.size() > begin || allowEmpty)
    out.emplace_back(scratch.data() + begin, scratch.size() - begin);
}

// The result points into the caller's characters, which must outlive it. The second loop stops at
// `first`, so a text of blanks alone gives an empty view.
std::string_view trimView(std::string_view text)
{
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isBlank(text[first]))
    ++first;
  while (last > first && isBlank(text[last - 1]))
    --last;
  return text.substr(first, last - first);
}

std::string trim(std::string_view text) { return std::string(trimView(text)); }

bool leadingDecimal(std::string_view text, double& value)
{
  std::size_t i = 0;
  const std::size_t size = text.size();
  auto digits = [&]() {
    const std::size_t from = i;
    while (i < size && text[i] >= '0' && text[i] <= '9')
      ++i;
    return i - from;
  };
  if (i < size && (text[i] == '+' || text[i] == '-'))
    ++i;
  std::size_t count = digits();
  if (i < size && text[i] == '.')
  {
    ++i;
    count += digits();
  }
  if (count == 0)
    return false;
  // An exponent joins the number only if it has a digit; otherwise `end` stays before the "e", so
  // "12e+" reads as 12 and "12.5e3x" as 12500.
  std::size_t end = i;
  if (i < size && (text[i] == 'e' || text[i] == 'E'))
  {
    ++i;
    if (i < size && (text[i] == '+' || text[i] == '-'))
      ++i;
    if (digits() > 0)
      end = i;
  }
  // Copying the checked prefix gives strtod its terminating null and hides what follows: "0x10" is
  // cut to "0" and reads as 0, not as a hexadecimal 16.
  const std::string prefix(text.substr(0, end));
  const double read = korvCore::cLocaleStrtod(prefix.c_str());
  if (!std::isfinite(read))
    return false;
  value = read;
  return true;
}

bool ExtractOneValue(const std::string& key, const std::string& text, std::string* value)
{
  if (text.find(key) == std::string::npos)
    return false;
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos)
  {
    if (value != nullptr)
      value->clear();
    return false;
  }
  // Later colons stay in the value, so "Start: 10:30" gives "10:30".
  if (value != nullptr)
    *value = trim(std::string_view(text).substr(colon + 1));
  return true;
}

bool ValidateTime(const std::string& text, double* time)
{
  return ValidateTime(text, PIData::getReferenceYear(), time);
}

bool ValidateTime(const std::string& text, int referenceYear, double* time)
{
  // The two specific forms are tried in order, and the general parser, which reports failure by
  // throwing, runs only when both decline.
  double seconds = -1.0;
  bool parsed = EmitcheckTime::parseCommonForm(text, referenceYear, seconds) ||
                EmitcheckTime::parseClockDateForm(text, referenceYear, seconds);
  if (!parsed)
  {
    try
    {
      seconds = UTILS::parseTimeString(text, referenceYear, 0.0);
      parsed = true;
    }
    catch (const korvCore::TimeException& e)
    {
      std::cerr << "Caught TimeException while validating time string: " << e.rawDescription() << std::endl;
    }
    catch (const std::exception& e)
    {
      std::cerr << "Caught TimeException while validating time string: " << e.what() << std::endl;
    }
    // Whatever a failed attempt left in `seconds` is replaced, so callers see -1.
    if (!parsed)
      seconds = -1.0;
  }
  if (time != nullptr)
    *time = seconds;
  return parsed;
}

bool ValidateTimeRange(const std::string& firstText, const std::string& secondText, double* firstTime,
                       double* secondTime)
{
  return ValidateTimeRange(firstText, secondText, PIData::getReferenceYear(), firstTime, secondTime);
}

bool ValidateTimeRange(const std::string& firstText, const std::string& secondText, int referenceYear,
                       double* firstTime, double* secondTime)
{
  double first = -1.0;
  double second = -1.0;
  bool ok = ValidateTime(firstText, referenceYear, &first);
  if (ok)
  {
    // The second text is parsed only after the first succeeds, so a bad first text leaves both
    // times at -1.
    ok = ValidateTime(secondText, referenceYear, &second);
    if (!ok)
      first = -1.0;
  }
  if (firstTime != nullptr)
    *firstTime = first;
  if (secondTime != nullptr)
    *secondTime = second;
  // Times that parse but are equal or reversed have already been written; only the answer is
  // false.
  return ok && second > first;
}

bool ValidateTimePoint(double begin, double end, const std::string& text, double* time)
{
  return ValidateTimePoint(begin, end, text, PIData::getReferenceYear(), time);
}

bool ValidateTimePoint(double begin, double end, const std::string& text, int referenceYear, double* time)
{
  double t = -1.0;
  const bool parsed = ValidateTime(text, referenceYear, &t);
  if (time != nullptr)
    *time = t;
  // The parse result is tested as well as the range, because the -1 of a failed parse would lie
  // inside a range that begins below zero.
  return parsed && t >= begin && t <= end;
}

std::string GetFileExtension(const std::string& path)
{
  // Scans backwards and stops at a separator of either kind, so "x.tar.gz" gives "gz" and
  // "dir.d/file" gives nothing. Counting from size down to 1 keeps the unsigned index from
  // wrapping.
  for (std::size_t i = path.size(); i > 0; --i)
  {
    const char c = path[i - 1];
    if (c == '.')
      return path.substr(i);
    if (c == '/' || c == '\\')
      break;
  }
  return std::string();
}

double BearingDelta(double a, double b)
{
  // Tested before the subtraction, since -999 minus 10 would otherwise come out as -649 and no
  // longer be recognizable as unknown.
  if (a == NO_BEARING || b == NO_BEARING)
    return NO_BEARING;
  // For two bearings in 0..360 one turn is enough: 350 - 10 = 340 becomes -20, and 10 - 350 = -340
  // becomes 20. Exactly 180 or -180 stays as it is.
  double d = a - b;
  if (d > 180.0)
    d -= 360.0;
  if (d < -180.0)
    d += 360.0;
  return d;
}

double Bearing180to360(double bearing)
{
  // The unknown bearing is negative too, so without this test it would become -639. A known -90
  // becomes 270.
  if (bearing == NO_BEARING || bearing >= 0.0)
    return bearing;
  return bearing + 360.0;
}

double Bearing360to180(double bearing)
{
  // 270 becomes -90, while 180 stays 180; a bearing of -180 sent to the other form and back
  // therefore returns as 180.
  if (bearing == NO_BEARING || bearing <= 180.0)
    return bearing;
  return bearing - 360.0;
}

std::string NotAReadableFile(const std::string& path) { return UTILS::fileUnreadableReason(path); }

std::string FormatGeneralErrorMessage(const std::string& file, int line)
{
  char number[64];
  std::snprintf(number, sizeof(number), " %d", line);
  return "Could not process data in File = " + file + " at Line = " + number;
}

std::string OutsideTimeTail(const std::string& file, int line)
{
  char number[64];
  std::snprintf(number, sizeof(number), " %d", line);
  return " is outside the scenario time.  File = " + file + " Line = " + number;
}
}

FileIOErrorMessages::FileIOErrorMessages()
{
  using namespace PLUGIN_UTILS;
  // A result code added to the enum needs a row here, or strerror answers its fallback text.
  messages_ = {{FIO_NO_ERROR, "No Error"},
               {FIO_FILE_NOT_FOUND, "File not found or permission denied"},
               {FIO_TYPE_NOT_SUPPORTED, "File type not supported; verify first line of file"},
               {FIO_NOT_CLOSED, "Internal Error - Previous file not closed properly"},
               {FIO_NOT_RACKET, "Not a Racket Report File"},
               {FIO_NOT_EMITTER, "Not a Emitter Report File"},
               {FIO_NOT_DEBRIEF, "Not a Debrief Report File"},
               {FIO_NOT_BAND, "Not a Band Report File"},
               {FIO_BAD_TIME_RANGE, "Time Range in header invalid"},
               {FIO_NO_VERSION, "Header lacks version number"},
               {FIO_NO_EVENT, "Header lacks event"},
               {FIO_NO_COMEX, "Header lacks COMEX"},
               {FIO_NO_FINEX, "Header lacks FINEX"},
               {FIO_NO_CALL_SIGN, "Header lacks Call Sign"},
               {FIO_NO_ENTRIES, "File lacks entries"},
               {FIO_READ_WRITE, "Could not Read or Write to file"},
               {FIO_CLOSE, "Could not close file"}};
}

std::string FileIOErrorMessages::strerror(PLUGIN_UTILS::FileIOCodes code) const
{
  const auto it = messages_.find(code);
  return it == messages_.end() ? std::string("Error Code Not Found") : it->second;
}

TimeTracker::~TimeTracker() = default;

TimeEntry* TimeTracker::GetTimeEntry(std::string key)
{
  // Indexing adds an empty pointer for a new key, which is then filled. Entries are separate heap
  // objects and are not removed singly, so the answered pointer stays valid until the tracker is
  // destroyed.
  std::unique_ptr<TimeEntry>& entry = entries_[std::move(key)];
  if (!entry)
    entry = std::make_unique<TimeEntry>();
  return entry.get();
}

// The insertion both tests and records the text in one lookup; its second result is true only if
// the text was not yet in the set.
bool Unique::oneOfAKind(std::string text) { return seen_.insert(std::move(text)).second; }
