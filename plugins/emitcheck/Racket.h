#ifndef KORV_PLUGINS_EMITCHECK_RACKET_H
#define KORV_PLUGINS_EMITCHECK_RACKET_H

// Racket reports: what one reporting unit heard during an exercise. A racket file
// is comma-separated text ("csv" extension in any letter case):
//
//   line 1      a first column holding "RACKET" in any letter case
//   "#" lines   header items "# VERSION: v", "# EVENT: e", "# UNIT: u" and
//               "# COMEX: <time with year>" whose second column is "FINEX: <time>";
//               keys in any letter case (FINEX in capitals), values upper-cased;
//               they may stand anywhere after line 1, a later item replacing an
//               earlier one; a "#" line without a key is a comment
//   entries     at least 8 columns: time without year (the COMEX year is appended),
//               column2, assessed emitter, column4, column5, column6, bearing in
//               degrees (0..360; -180..0 is also taken), comment; further columns
//               are ignored. A bearing that is no number or out of range is
//               reported with its line and the entry kept without a bearing.
//
// Lines count from 1, every line included. Blank lines and lines whose first
// column is blank are skipped silently; any other line that is neither header
// nor entry is dropped with "Could not process data in File = <path> at Line =
// <n>".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/emitcheck/PluginUtils.h"

struct RacketEntry
{
  std::string timeText;          // column 1, trimmed: the time without a year
  double time = -1.0;            // timeText + the report's year text in seconds; -1 when it did not parse
  std::string column2;           // columns 2, 4, 5, 6 trimmed: kept, not interpreted
  std::string assessedEmitter;   // column 3, trimmed
  std::string column4;
  std::string column5;
  std::string column6;
  double assessedBearing = PLUGIN_UTILS::NO_BEARING;  // column 7, -180..180 form; -999: blank, no number, out of range
  std::string comment;           // column 8 as read
  std::uint32_t lineNumber = 0;  // the entry's line, from 1
};

typedef std::vector<std::unique_ptr<RacketEntry>> RacketEntryList;

class Racket
{
public:
  // Reads the report at `path` (stored in fileName whatever the outcome). begin,
  // end: the scenario's time range; times outside it (or that do not parse) are
  // warned about in `messages` (appended to, never cleared; not null) and kept.
  // Answers 0, the opening codes 1 to 3, 4 not a racket report (also an empty
  // file), 9 to 14 for a header item missing (in that order) or no entries; 11 for
  // a COMEX time without a year and 12 at once for a COMEX line whose second
  // column is no "FINEX:" item. The racket is expected freshly constructed.
  PLUGIN_UTILS::FileIOCodes Open(std::string path, double begin, double end, std::vector<std::string>* messages);

  // Set by the validation engine.
  bool valid = false;              // the unit's platform exists and has data
  bool labelled = false;           // the assessment labels have been sent
  std::size_t labelsSent = 0;      // of its entries, while they are being sent
  unsigned long platformId = 0;    // host id of the unit's platform
  double trackBegin = -1.0;        // first and last data time of that platform
  double trackEnd = -1.0;

  std::string yearText;            // " <COMEX year>", appended to every entry time
  std::string version;
  std::string event;
  std::string comexText;
  double comexTime = -1.0;
  std::string finexText;
  double finexTime = -1.0;
  std::string unit;                // the reporting unit: the name of its platform
  RacketEntryList entries;
  std::string fileName;
};

typedef std::vector<std::unique_ptr<Racket>> RacketList;

#endif
