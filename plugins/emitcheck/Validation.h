#ifndef KORV_PLUGINS_EMITCHECK_VALIDATION_H
#define KORV_PLUGINS_EMITCHECK_VALIDATION_H

// The validation rows: one row per racket entry with the emitter the engine matched
// to it, the bearing it calculated, the three validity flags and what the user set
// by hand; the seven counters over the rows; the engine's table of host platforms.
//
// Times are seconds since the start of the scenario's reference year; bearings are
// degrees in the -180..180 form, -999 when no bearing is known. Row texts are FOX
// strings (the table shows them as they are).

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include <fox-1.6/fxver.h>
#include <fox-1.6/fxdefs.h>
#include <fox-1.6/FXString.h>

#include "plugins/emitcheck/PluginUtils.h"

class Racket;
struct RacketEntry;
class Emitter;
struct EmitterEntry;

struct ValidationEntry
{
  Racket* racket = nullptr;              // the report the row comes from; not owned
  RacketEntry* racketEntry = nullptr;    // its line; not owned
  std::size_t entryIndex = 0;            // the place of that line among the racket's entries
  Emitter* emitter = nullptr;            // the matched emitter; null when none
  EmitterEntry* emitterEntry = nullptr;  // its matched on/off period; null when none
  FX::FXString unit;
  FX::FXString timeText;
  double time = 0.0;
  bool assessedEmitterEdited = false;
  FX::FXString assessedEmitter;
  double assessedBearing = 0.0;
  bool racketTrackPoint = false;   // the racket's platform has data at `time`
  bool automatic = true;           // the emitter comes from the engine's match (false: named by hand)
  FX::FXString emitterName;
  FX::FXString opforCallSign;
  double calculatedBearing = 0.0;  // -999: none
  double calculatedBearingTime = -1.0;
  bool emitterTrackPoint = false;  // the emitter's platform has data over the matched period
  bool validRadar = false;
  bool validBearing = false;
  bool validOverall = false;
  FX::FXString comment;
  FX::FXString originalComment;    // the comment as the engine made it
  // Which values the person gave the row (in the table, or by the session opened)
  // rather than the engine: they are kept when the rows are made again. An emitter
  // named by hand is told by `automatic`.
  struct Given
  {
    bool racketTrackPoint = false;
    bool emitterTrackPoint = false;
    bool validRadar = false;
    bool validBearing = false;
    bool validOverall = false;
    bool comment = false;
  } given;
};

// The rows, owned, in the engine's order until the window sorts them.
typedef std::vector<std::unique_ptr<ValidationEntry>> ValidationEntryList;

// A row line of a session that no row of the table has taken: the row of a report
// that was not read, one not validated yet, or one no report holds. `report` and
// `entry` say whose it is when that is known: the racket report's file name (no
// folder) and the place of its entry there, from 0; `report` is empty otherwise.
struct HeldRow
{
  std::string line;  // as the session holds it
  std::string report;
  std::size_t entry = 0;
};

class Validation
{
public:
  // Recounts the seven counters from the rows. The three valid counters count
  // every row, though they are shown as shares of withBothCount.
  void CalculateMetrics();

  // The table part of a session file: classification, title, limits, counters,
  // event names, the table header, one line per row, then the held rows, then the
  // lines of the table the session opened did not read, as they were.
  std::string SessionTableText(int maxTimeDiffMinutes, int maxBearingDiffDegrees,
                               const std::string& classification) const;
  // Writes a session file of the table part alone, whole or not at all (the file
  // there stays as it was when the write fails). 14 without rows (nothing written),
  // 1 when the file cannot be made there (no such folder, not a regular file), 15
  // when the writing fails; `error` then names the file and the reason.
  // Whether there are rows to save: those of the reports read, or those held for a
  // report that was not.
  bool HasRowsToSave() const { return !entries.empty() || !heldRows.empty() || !unreadLines.empty(); }
  PLUGIN_UTILS::FileIOCodes SaveFile(const std::string& path, int maxTimeDiffMinutes, int maxBearingDiffDegrees,
                                     const std::string& classification, unsigned int classificationColour,
                                     std::string* error = nullptr) const;

  int racketCount = 0;
  int withTrackDataCount = 0;
  int withEmitterDataCount = 0;
  int withBothCount = 0;
  int overallValidCount = 0;
  int validEmitterCount = 0;
  int validBearingCount = 0;
  ValidationEntryList entries;
  // Row lines of the session opened that no row took (see HeldRow): written back
  // after the rows.
  std::vector<HeldRow> heldRows;
  // Lines of the table part of the session opened that were not read (a row line of
  // another number of columns): written back after the held rows as they were.
  std::vector<std::string> unreadLines;
};

// The line of a row in a session file: 14 columns, the texts in double quotes.
std::string SessionRowLine(const ValidationEntry& row);

// A bearing as the session file's columns hold it: the 0..360 form in the stream's
// default format (six significant digits), -999 when not known.
std::string SessionBearingText(double bearing);

// "%5.1f%% (%d of %d)" of 100 * count / total (both taken through single
// precision first); "00.0% (0 of 0)" when total is 0.
std::string PercentageFormat(int count, int total);

// One host platform known to the engine.
struct Platform
{
  unsigned long id = 0;
  std::string name;   // the header's name up to its first ':'
  bool used = false;  // a report named it
};

typedef std::vector<std::unique_ptr<Platform>> PlatformList;

#endif
