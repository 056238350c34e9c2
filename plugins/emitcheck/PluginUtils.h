#ifndef KORV_PLUGINS_EMITCHECK_PLUGINUTILS_H
#define KORV_PLUGINS_EMITCHECK_PLUGINUTILS_H

// What every report reader of the validation shares: the result codes with their
// texts, the quoted comma tokenizer, header values, time validation against the
// scenario's time range, bearing arithmetic, the per-key day bookkeeping of the
// debrief reader and a set of texts already seen.
//
// Times are seconds since 1 January 00:00 of the scenario's reference year; -1 is
// a time that is unknown or did not parse. Bearings are true bearings in degrees;
// -999 (PLUGIN_UTILS::NO_BEARING) is a bearing that is not known.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace PLUGIN_UTILS
{
// The answer of every report reader's Open and of the session writer.
enum FileIOCodes : int
{
  FIO_NO_ERROR = 0,
  FIO_FILE_NOT_FOUND = 1,
  FIO_TYPE_NOT_SUPPORTED = 2,
  FIO_NOT_CLOSED = 3,
  FIO_NOT_RACKET = 4,
  FIO_NOT_EMITTER = 5,
  FIO_NOT_DEBRIEF = 6,
  FIO_NOT_BAND = 7,
  FIO_BAD_TIME_RANGE = 8,
  FIO_NO_VERSION = 9,
  FIO_NO_EVENT = 10,
  FIO_NO_COMEX = 11,
  FIO_NO_FINEX = 12,
  FIO_NO_CALL_SIGN = 13,
  FIO_NO_ENTRIES = 14,
  FIO_READ_WRITE = 15,
  FIO_CLOSE = 16
};

// The radar band of a debrief or band report.
enum BANDTYPE
{
  NO_BAND = 0,
  I_BAND = 1,
  J_BAND = 2
};

// The bearing that is not known.
constexpr double NO_BEARING = -999.0;
// What the window shows for a value that is not known.
constexpr const char* UNKNOWN_TEXT = "N/A";

// Splits `line` at every delimiter outside double quotes into the strings of
// `out` (whose elements are reused: reading many lines into one vector allocates
// only for the longest). A double quote flips the in-quotes state and is not
// copied; there is no escape; an unclosed quote runs to the end of the line. Every
// token ended by a delimiter is kept, even when empty; the last one only when it
// is not empty or `allowEmpty` is set. Nothing is trimmed.
void splitQuoted(std::string_view line, char delimiter, bool allowEmpty, std::vector<std::string>& out);

// The same as views: into `line` itself when it holds no double quote, else into
// `scratch`, which then holds the unquoted tokens one after the other. The views
// live as long as `line` and `scratch` stay unchanged.
void splitQuotedViews(std::string_view line, char delimiter, bool allowEmpty, std::vector<std::string_view>& out,
                      std::string& scratch);

// The same into any list with clear() and push_back(std::string); a null list is
// left alone.
template <class List>
void tokenizeQuoteAllowEmptyTokens(List* list, const std::string& line, char delimiter, bool allowEmpty)
{
  if (list == nullptr)
    return;
  std::vector<std::string> tokens;
  splitQuoted(line, delimiter, allowEmpty, tokens);
  list->clear();
  for (std::string& token : tokens)
    list->push_back(std::move(token));
}

// The text trimmed of blanks, line feeds, carriage returns and tabs at both ends.
std::string trim(std::string_view text);
std::string_view trimView(std::string_view text);

// The leading decimal number of the text ([+-]digits[.digits][e[+-]digits], at
// least one digit), as strtod reads that prefix; false (value untouched) when the
// text does not start with one or the number is not finite.
bool leadingDecimal(std::string_view text, double& value);

// Header item "key: value". When `key` does not occur in `text`: false, `value`
// unchanged. Otherwise the value is the text after the first ':' of `text`,
// trimmed (true, also when empty), or empty when there is no ':' (false).
bool ExtractOneValue(const std::string& key, const std::string& text, std::string* value);

// Parses a time text against the host's reference year (asked for on each call).
// On failure writes "Caught TimeException while validating time string: <why>"
// to standard error and answers false with time -1.
bool ValidateTime(const std::string& text, double* time);
// The same against a reference year the caller already has (a reader asks the
// host once per file).
bool ValidateTime(const std::string& text, int referenceYear, double* time);

// Both texts parse and the second time is strictly later than the first. Both
// times are written (-1 for a text that failed, and the first time is -1 too
// when the second text failed).
bool ValidateTimeRange(const std::string& firstText, const std::string& secondText, double* firstTime,
                       double* secondTime);
bool ValidateTimeRange(const std::string& firstText, const std::string& secondText, int referenceYear,
                       double* firstTime, double* secondTime);

// The text parses and its time lies in [begin, end]. The parsed time (-1 when it
// did not parse) is written whether or not it lies in the range.
bool ValidateTimePoint(double begin, double end, const std::string& text, double* time);
bool ValidateTimePoint(double begin, double end, const std::string& text, int referenceYear, double* time);

// The text after the extension dot of the last path component; empty when the
// last component has no dot.
std::string GetFileExtension(const std::string& path);

// a - b brought into [-180, 180] by at most one turn each way; -999 when either
// is -999.
double BearingDelta(double a, double b);
// -180..180 form to 0..360 form and back; -999 stays.
double Bearing180to360(double bearing);
double Bearing360to180(double bearing);

// Why the file at `path` is no report that can be read, for the person: "no such
// file", "it is a folder, not a file", "it is a named pipe, not a file", "it is a
// device, not a file", "it cannot be read (permission denied)", ...; empty when it is a
// regular file that can be opened for reading.
std::string NotAReadableFile(const std::string& path);

// "Could not process data in File = <file> at Line =  <line>": the message of a
// line that a reader had to drop.
std::string FormatGeneralErrorMessage(const std::string& file, int line);
// The tail of the "outside the scenario time" warnings:
// " is outside the scenario time.  File = <file> Line =  <line>".
std::string OutsideTimeTail(const std::string& file, int line);
}

// The texts of the result codes.
class FileIOErrorMessages
{
public:
  FileIOErrorMessages();
  // The code's text; "Error Code Not Found" outside 0 .. 16.
  std::string strerror(PLUGIN_UTILS::FileIOCodes code) const;

private:
  std::map<PLUGIN_UTILS::FileIOCodes, std::string> messages_;
};

// The day bookkeeping of one key of a debrief file.
struct TimeEntry
{
  double dayOffset = 0.0;  // seconds added to every time of the key (86400 after a roll-over)
  double lastTime = -1.0;  // the last adjusted time of the key; -1: none yet
};

// One TimeEntry per key (compared byte by byte), for the reading of one file.
class TimeTracker
{
public:
  virtual ~TimeTracker();
  // The key's entry, made on the first request; owned by the tracker.
  TimeEntry* GetTimeEntry(std::string key);

private:
  std::unordered_map<std::string, std::unique_ptr<TimeEntry>> entries_;
};

// Texts already offered, compared byte by byte.
class Unique
{
public:
  // True the first time a text is offered, false for every later equal text.
  bool oneOfAKind(std::string text);

private:
  std::set<std::string> seen_;
};

#endif
