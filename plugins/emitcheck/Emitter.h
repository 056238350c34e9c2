#ifndef KORV_PLUGINS_EMITCHECK_EMITTER_H
#define KORV_PLUGINS_EMITCHECK_EMITTER_H

// Emitters: radars carried by platforms of the scenario, with the periods they
// were on. The validation engine builds them from debrief and band reports; an
// emitter report fills the same records from a file of its own:
//
//   "#" lines   "# COMEX: <time with year>" whose second column is "FINEX: <time>",
//               and "# Unit: <platform name>" (keys exactly as written); anywhere,
//               a later item replacing an earlier one
//   periods     exactly 3 or 4 columns: name, on time, off time (without year:
//               the COMEX year is appended), optional comment
//
// Any other line (a blank one included) ends the read with 5.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/emitcheck/PluginUtils.h"

struct EmitterEntry
{
  std::string name;
  std::string onText;
  double onTime = -1.0;
  std::string offText;
  double offTime = -1.0;
  std::string comment;
  std::int32_t debriefLineNumber = 0;  // 0: not from a debrief report
  std::int32_t bandLineNumber = 0;     // 0: not from a band report
};

typedef std::vector<std::unique_ptr<EmitterEntry>> EmitterEntryList;

class Emitter
{
public:
  // Reads an emitter report (the path is not stored). begin, end: the scenario's
  // time range; on and off times outside it (or that do not parse) are warned
  // about in `messages` (appended to; not null) and kept. Answers 0, the opening
  // codes 1 to 3, 5 for a line of the wrong width (also an empty file), 12 at
  // once for a COMEX line without a "FINEX:" item, then 11, 12, 13, 8 (COMEX not
  // before FINEX) and 14 at the end; 11 also for a COMEX time without a year.
  PLUGIN_UTILS::FileIOCodes Open(std::string path, double begin, double end, std::vector<std::string>* messages);

  bool valid = false;              // the unit's platform exists and has data
  bool labelled = false;           // its on/off labels have been sent
  unsigned long platformId = 0;
  unsigned long beamId = 0;        // 0: no beam
  double trackBegin = -1.0;
  double trackEnd = -1.0;
  std::string radarName;
  std::string pri;
  std::string pw;
  std::string rf;
  std::string scan;
  PLUGIN_UTILS::BANDTYPE bandType = PLUGIN_UTILS::NO_BAND;
  std::uint32_t signal = 0;
  std::string comexText;
  double comexTime = -1.0;
  std::string finexText;
  double finexTime = -1.0;
  std::string unit;
  EmitterEntryList entries;
  std::string debriefFile;
  std::string bandFile;
};

typedef std::vector<std::unique_ptr<Emitter>> EmitterList;

#endif
