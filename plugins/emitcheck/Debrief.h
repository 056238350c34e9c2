#ifndef KORV_PLUGINS_EMITCHECK_DEBRIEF_H
#define KORV_PLUGINS_EMITCHECK_DEBRIEF_H

// Debrief reports: for one flight of one platform (call sign, takeoff, landing),
// when each numbered signal was switched on and off. A debrief file is
// comma-separated text ("csv" extension in any letter case):
//
//   line 1      at least 3 columns, column 1 holding "DEBRIEF" in any letter case,
//               optionally "(<call sign>)"
//   header      "DATE, 12-MAR" (a date without year gets the year of the data),
//               "CALLSIGN, x", "TAKEOFF, t", "LANDING, t" (names in any letter
//               case), up to the "SIGNAL..." title line of the signal table
//   signals     designator (optional 2-character band prefix, "I-12", then the
//               signal number), on time, off time; times are completed with the
//               date ("0050z 12MAR2020")
//
// A signal's times that step back in the day are taken as the next day once (a
// day roll-over, reported); a second step back is reported and not moved again.
// A signal line that cannot be used is dropped with "Could not process data in
// File = <path> at Line =  <n>".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/emitcheck/PluginUtils.h"

class Band;

struct DebriefEntry
{
  std::string onText;
  double onTime = -1.0;   // parsed on time plus the signal's day offset
  std::string offText;
  double offTime = -1.0;
  std::int32_t signal = 0;  // never 0 once read
  std::int32_t lineNumber = 0;
};

typedef std::vector<std::unique_ptr<DebriefEntry>> DebriefEntryList;

class Debrief
{
public:
  // Reads the report at `path` (stored in fileName). begin, end: the clock's time
  // range, used for takeoff and landing (which fall back to begin and end);
  // yearOfData: the year (decimal text) given to dates without one; roll-over and
  // dropped-line messages are appended to `messages` (not null). Answers 0, the
  // opening codes 1 to 3, 6 not a debrief report (also an empty file), 13 no call
  // sign, 14 no signal line.
  PLUGIN_UTILS::FileIOCodes Open(std::string path, double begin, double end, std::string yearOfData,
                                 std::vector<std::string>* messages);

  std::string takeoffText;         // the TAKEOFF value, " " and the date; empty without one
  double takeoffTime = -1.0;
  std::string landingText;
  double landingTime = -1.0;
  std::string callSign;
  DebriefEntryList entries;
  std::string date;
  PLUGIN_UTILS::BANDTYPE bandType = PLUGIN_UTILS::NO_BAND;
  Band* band = nullptr;            // the mapped band report; not owned
  std::string fileName;
};

typedef std::vector<std::unique_ptr<Debrief>> DebriefList;

namespace PLUGIN_UTILS
{
// "Multiple day rollovers detected in File = <file> Line =  <line> for beam <beam>".
std::string FormatMultipleRolloverMessage(const std::string& file, int line, const std::string& beam);
// "Day rollover detected in File = <file> Line =  <line> for beam <beam>".
std::string FormatDayRolloverMessage(const std::string& file, int line, const std::string& beam);
}

#endif
