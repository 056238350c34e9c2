#ifndef KORV_PLUGINS_EMITCHECK_BAND_H
#define KORV_PLUGINS_EMITCHECK_BAND_H

// Band reports: the signal list of one radar band. A band file is comma-separated
// text ("csv" extension in any letter case):
//
//   line 1      column 2 is the title: "I BAND"/"I-BAND" (I band), "J BAND"/"J-BAND"
//               (J band) or another title with "BAND" (unknown band), any letter case
//   signals     signal number, radar name, (unused), PRI, PW, RF, SCAN; lines whose
//               first column reads as no number (a column-title line) are skipped
//
// A numbered line with fewer than 3 columns is dropped with "Could not process
// data in File = <path> at Line =  <n>".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/emitcheck/PluginUtils.h"

struct BandEntry
{
  std::string radarName;
  std::int32_t signal = 0;  // never 0 once read
  std::int32_t lineNumber = 0;
  std::string pri;
  std::string pw;
  std::string rf;
  std::string scan;
};

typedef std::vector<std::unique_ptr<BandEntry>> BandEntryList;

class Band
{
public:
  // Reads the report at `path` (stored in fileName). begin and end are not used;
  // dropped lines are reported in `messages` (not null). Answers 0, the opening
  // codes 1 to 3, 7 not a band report (also an empty file), 14 no signal line.
  PLUGIN_UTILS::FileIOCodes Open(std::string path, double begin, double end, std::vector<std::string>* messages);

  BandEntryList entries;
  PLUGIN_UTILS::BANDTYPE bandType = PLUGIN_UTILS::NO_BAND;
  std::string fileName;
};

typedef std::vector<std::unique_ptr<Band>> BandList;

#endif
