#ifndef KORV_PLUGINS_EMITCHECK_ENGINE_H
#define KORV_PLUGINS_EMITCHECK_ENGINE_H

// The validation engine: it holds the reports, builds the emitters from debrief and
// band reports, binds reports to the host platforms of the same names and validates
// every racket entry against the platforms' tracks and the emitters' on/off periods.
// It also draws in the host's view: emitter beams, on/off and assessment labels,
// bearing lines, the camera on a report line.
//
// Units: times are scenario seconds (from the start of the reference year); the
// maximum time difference arrives in seconds, the maximum bearing difference in
// degrees; bearings are true degrees in the -180..180 form (-999: none); bearing
// times -1 when none; beam lengths in nautical miles (1852 m); host positions are
// latitude and longitude in radians and altitude in metres (LLA frame).
//
// Every operation runs on the host's main thread. Messages are appended to the
// caller's list, never cleared.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "core/FileReadRecord.h"
#include "framework/data/PIDataRecords.h"
#include "plugins/emitcheck/Band.h"
#include "plugins/emitcheck/Debrief.h"
#include "plugins/emitcheck/Emitter.h"
#include "plugins/emitcheck/Racket.h"
#include "plugins/emitcheck/Validation.h"
#include "pluginutils/EntityStringsManager.h"

class Engine
{
public:
  Engine();
  // Removes the bearing lines; emitter beams stay (ClearEmitterBeams removes them).
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- platforms and reports ----------------------------------------------
  // Rebuilds `platforms` from the host; false (with a message) when there is none.
  // A platform whose header the host does not fill is left out.
  bool GetPlatforms(std::vector<std::string>* messages);
  // The host removed the entity `id`: the engine forgets it and never asks about it
  // again. A platform of reports makes them invalid (no more validation, labels,
  // beams or bearing lines for them until the report is generated again); a beam is
  // no longer the emitter's. Answers the units of the reports that lost their
  // platform.
  std::vector<std::string> EntityRemoved(unsigned long id);
  // The id of the platform with that name (letter case ignored), 0 when none.
  unsigned long FindPlatform(const std::string& name);
  // The named platform's LLA point at `time`, when it has data then.
  bool GetPlatformPoint(double time, const std::string& name, PIData::PIPlatformPoint* point);
  // The calendar year of the scenario's data, as text; "2008" when no platform has data.
  std::string getYearOfData();
  // Bind the reports to their platforms; false when none is usable.
  bool ValidateRackets(std::vector<std::string>* messages);
  bool ValidateEmitters(std::vector<std::string>* messages);

  // ---- emitters -------------------------------------------------------------
  // The first band report of that type in `bands`, null when none.
  Band* FindBand(PLUGIN_UTILS::BANDTYPE type);
  bool FindRadarName(const DebriefEntry* entry, const Band* band, BandEntry** found);
  bool FindEmitterToUpdate(const Debrief* debrief, const DebriefEntry* entry, Emitter** found);
  // Rebuilds `emitters` from the debriefs mapped to band reports; false (nothing
  // changed) without debrief reports. The beams of the emitters it discards are
  // removed from the host and the rows (which point at them) are emptied, what the
  // person gave them put aside for a report made with Values::Kept.
  bool GetEmittersFromDebriefAndBand();

  // ---- matching -------------------------------------------------------------
  // The true bearing from platform `from` to platform `to` at `time`, in the
  // -180..180 form, not rounded; false when the host has no point of either.
  bool TrackBearing(double time, unsigned long from, unsigned long to, double* bearing);
  // The track bearing sampled once a second over [start, end] that best matches
  // `reported` (or `reported` itself where the track crosses it), truncated to a
  // tenth of a degree; `bearingTime` gets its time. -999 with time -1 when the
  // window is empty (end before start) or the first sample has no points.
  double CalculateBestBearing(double start, double end, unsigned long from, double reported, unsigned long to,
                              double* bearingTime);
  // The emitter period matching a racket entry, null when none.
  EmitterEntry* FindBestEmitter(const Racket* racket, const RacketEntry* entry, double maxTimeDiff,
                                double maxBearingDiff, double* bearing, double* bearingTime, Emitter** emitter);
  // The period of the emitter the user named on the row, null when none.
  EmitterEntry* FindNamedEmitter(ValidationEntry* row, double maxTimeDiff, double* bearing, Emitter** emitter);
  // Rebuilds the rows from the valid rackets.
  void CalculateReport(double maxTimeDiff, double maxBearingDiff);
  // Recomputes one row after the user changed it.
  void ReCalculateOneEntry(ValidationEntry* row, double maxTimeDiff, double maxBearingDiff);

  // What the rows made again take from what the person gave the rows before.
  enum class Values
  {
    // Only the engine's: what was given by hand to rows of the reports read is
    // dropped (the held rows of reports not read stay held).
    Made,
    // Each row gets back what the person gave it: its emitter named by hand, the
    // flags and the comment marked given (ValidationEntry::given), or the values of
    // a held row that is its.
    Kept,
  };
  // The whole run: platforms, emitters (labels and beams), rackets, rows, metrics,
  // assessment labels; stops (false) at the first step that fails. In one go: the
  // same as StartReport, ContinueReport until done, FinishReport.
  bool GenerateReport(double maxTimeDiff, double maxBearingDiff, double beamLengthNm,
                      std::vector<std::string>* messages, Values values = Values::Made);
  // A run made in slices. StartReport does the steps before the matching (platforms,
  // emitters, their labels and beams, rackets) and makes every row, not matched yet,
  // with the person's values put aside for it; false (no run) at the first step that
  // fails, the rows there then as they were. ContinueReport matches rows in order
  // until `deadline` has passed (one row at least) and answers whether every row is
  // matched; FinishReport counts the metrics and writes the assessment labels;
  // CancelReport ends the run with the rows matched so far, the others gone (what
  // the person gave them held, see HeldRow).
  bool StartReport(double maxTimeDiff, double maxBearingDiff, double beamLengthNm, Values values,
                   std::vector<std::string>* messages);
  bool ContinueReport(std::chrono::steady_clock::time_point deadline);
  void FinishReport();
  // FinishReport until `deadline` has passed: true once it is finished.
  bool FinishReport(std::chrono::steady_clock::time_point deadline);
  void CancelReport();
  // CancelReport but the finish, left to FinishReport.
  void StopReport();
  bool ReportRunning() const { return run_.running; }
  // The rows of the run matched so far, and all of its rows.
  std::size_t RowsMatched() const { return run_.next; }
  std::size_t RowsToMatch() const { return run_.running ? validation.entries.size() : 0; }
  // The distinct emitter names (with ", " and the unit when `withUnit`), letter case ignored.
  void GetCrossReference(std::vector<std::string>* names, bool withUnit);
  // The first row with these texts (letter case ignored), null when none.
  ValidationEntry* FindValidationEntry(const std::string& unit, const std::string& timeText,
                                       const std::string& assessedEmitter);

  // ---- session file -------------------------------------------------------------
  // The file list part of a session file: the names of the scenario, racket, debrief
  // and band files, each file line followed by a "Folder:" line with the folders they
  // were in, then the classification.
  std::string SessionFilesText(const std::string& classification, unsigned int classificationColour) const;
  // The session file, table and file list, written whole or not at all: the file
  // there stays as it was when the write fails. 14 without rows (nothing written), 1
  // when the file cannot be made there, 15 when the writing fails; `error` then
  // names the file and the reason.
  // The session this engine opened or last saved (under any name of it: "sub/..",
  // a link) is replaced only while it is still what was read or written then (its
  // bytes: a touch is no change): when another run or an editor changed it since, it
  // is kept, 15, *changedOnDisk set (when given) and the reason "cannot write
  // \"PATH\": it changed on disk since it was read". replaceChanged replaces it all
  // the same (once the person said so).
  PLUGIN_UTILS::FileIOCodes SaveSession(const std::string& path, int maxTimeDiffMinutes, int maxBearingDiffDegrees,
                                        const std::string& classification, unsigned int classificationColour,
                                        std::string* error = nullptr, bool replaceChanged = false,
                                        bool* changedOnDisk = nullptr);
  // Takes over the session file `other` opened or last saved, so that an engine made
  // afresh (New Session, the scenario cleared) still replaces that file only as it was.
  void KeepSessionFileOf(const Engine& other);
  // Adds the file list part to the session file at `path` (the whole file written
  // again, only while it is what was read); false (the file as it was) when it cannot
  // be read or written.
  bool SaveConfiguration(const std::string& path, const std::string& classification,
                         unsigned int classificationColour, std::string* error = nullptr);
  // Reads a session file: limits, scenario (loaded in the host), report files,
  // classification; then generates the report and puts back what the user had set
  // by hand. Each listed file is looked for in the session's own folder, then in the
  // folder it was in when the session was saved; the scenario also is the one open
  // when that has its name. The out-values take the session's values.
  // Rows of the same unit, time and assessed emitter take the saved values in their
  // order (the row of the same assessed bearing first). What the session holds that
  // this opening could not read (the lines of reports not read, the rows no report
  // gave, a debrief's band report not read) is kept and written back by SaveSession.
  // False when the file cannot be read as a session (another encoding, cut short,
  // no session at all) or its scenario cannot be found: nothing changes then
  // (`nothingChanged` set when given); false also when the scenario cannot be
  // loaded. Problems with single files or rows go to `messages`.
  // With `finish` false the report is left to be made in slices (StartReport has
  // run; ReportRunning tells whether it did).
  bool OpenConfiguration(const std::string& path, std::string* yearOfData, int* maxTimeDiffMinutes,
                         int* maxBearingDiffDegrees, std::string* classification, unsigned int* classificationColour,
                         double beamLengthNm, std::vector<std::string>* messages, bool* nothingChanged = nullptr,
                         bool finish = true);
  // Whether the session holds what this opening could not read (see OpenConfiguration).
  bool HoldsUnreadParts() const
  {
    return !validation.heldRows.empty() || !validation.unreadLines.empty() || !heldFiles_.empty() ||
           !heldBands_.empty() || !unreadFileLines_.empty();
  }
  // Whether a held row is one of a racket report that is read (one left by a run
  // that was cancelled).
  bool HoldsRowsOfReportsRead() const;

  // ---- drawing ----------------------------------------------------------------
  void DrawAllEmitterBeams(double beamLengthNm);
  void DrawOneEmitterBeam(const std::string& unit, const std::string& radarName, unsigned int colour,
                          double beamLengthNm);
  void ClearEmitterBeams();
  void UpdateEmitterLabels();
  void UpdateRacketLabels();
  // The same until `deadline` has passed; true when every label is sent.
  bool UpdateRacketLabels(std::chrono::steady_clock::time_point deadline);
  // Replaces the bearing lines by the line of each racket's entry nearest to `now`
  // within `window` seconds.
  void DrawAllBearings(double now, double window, double beamLengthNm);
  void DrawOneBearing(const std::string& unit, double entryTime, double bearing, const std::string& emitterUnit,
                      double now, double window);
  // A bearing line of `length` metres from `start` along `bearing` degrees.
  void DrawBearing(const PIData::PIPlatformPoint& start, double time, double length, double bearing);
  // Animated segments of at most 10 km along the earth; a distance or azimuth
  // (radians) of 0 is computed from the two points.
  void DrawEarthCurvedLine(const PIData::PIPlatformPoint& start, const PIData::PIPlatformPoint& end, double time,
                           double distance, double azimuth);
  // The centre of two points (the larger altitude; across +-180 degrees when the
  // longitudes are more than half a turn apart); answers their distance in metres.
  double getBoundingBox(const PIData::PIPlatformPoint& first, const PIData::PIPlatformPoint& second,
                        double centre[3]);
  void SetView(const std::string& unit, double time, const std::string& emitterUnit,
               std::vector<std::string>* messages);
  void ClearDrawing();

  RacketList rackets;
  DebriefList debriefs;
  BandList bands;
  EmitterList emitters;
  Validation validation;
  PlatformList platforms;
  std::vector<int> animatedLines;
  PUEntityStrings::EntityStringsManager entityStrings;
  // Band reports chosen by hand in the mapping dialog; FindBand does not search them.
  BandList mappedBands;

private:
  // Moves the report lists aside while the rows still point at them; they are
  // released once the rows are rebuilt (or the engine goes).
  void retireReports_();
  void releaseRetired_();
  RacketList retiredRackets_;
  DebriefList retiredDebriefs_;
  BandList retiredBands_;

  // A report line of the opened session whose report was not read, as it was, to be
  // written back where it stood: after the line of the report `after` (its file
  // name; empty: before every report of its kind).
  struct HeldFile
  {
    std::string key;                 // "RACKET:" or "DEBRIEF:"
    std::string name;                // the file name it lists, trimmed
    std::vector<std::string> lines;  // the file line and its "Folder:" line
    std::string after;
  };
  std::vector<HeldFile> heldFiles_;
  // The band report of a debrief (by the debrief's file name) that was not read: its
  // name and the folder it was in, as the session listed them.
  struct HeldBand
  {
    std::string name;
    std::string folder;
  };
  std::map<std::string, HeldBand> heldBands_;
  // Lines of the file list of the session opened that were not read, written back
  // as they were after its "Classification:" line.
  std::vector<std::string> unreadFileLines_;

  // The session file this engine opened or last wrote (its path made absolute, links
  // and ".." resolved) and the record of that read or write.
  std::string sessionPlace_;
  korvCore::FileReadRecord sessionRecord_;
  void recordSession_(const std::string& path, const korvCore::FileReadRecord& record);

  // What the person gave a row, for the row made again: from the row there before
  // (what its marks say was given) or from a held row (every value it holds).
  struct GivenValues
  {
    bool manual = false;  // the emitter named by hand
    FX::FXString emitterName;
    FX::FXString callSign;
    std::optional<bool> racketTrackPoint, emitterTrackPoint, validRadar, validBearing, validOverall;
    std::optional<FX::FXString> comment;
    std::unique_ptr<ValidationEntry> row;  // the row there before, when from it
    HeldRow held;                          // the held row, when from one
  };
  static std::unique_ptr<GivenValues> valuesOfRow_(std::unique_ptr<ValidationEntry> row);
  static std::unique_ptr<GivenValues> valuesOfLine_(HeldRow held);
  // The rows there now put aside by their entry, for the rows made next.
  void keepRows_();
  std::unordered_map<const RacketEntry*, std::unique_ptr<ValidationEntry>> keptRows_;
  // Gives the rows of the run the values of the kept rows and of the held rows that
  // are theirs.
  void placeValues_();
  // Holds what the person gave the kept rows that no row took (their report went
  // unread, or lost its platform).
  void holdKeptRows_();
  // The held row of what was given to `row` (whose report is read).
  HeldRow heldRowOf_(GivenValues&& given, const ValidationEntry& row) const;
  // The racket report of that file name (no folder) that is read, null when none.
  const Racket* racketNamed_(const std::string& name) const;

  struct Run
  {
    bool running = false;
    std::size_t next = 0;  // the first row not matched
    double maxTimeDiff = 0.0;
    double maxBearingDiff = 0.0;
    std::vector<std::unique_ptr<GivenValues>> values;  // by row; null: none given
    bool counted = false;  // the metrics counted (the labels follow)
  };
  Run run_;
  // The rows of the valid rackets, not matched yet.
  void makeRows_();
  // Matches one row, with what was given to it when it is given.
  void matchRow_(ValidationEntry* row, const GivenValues* given, double maxTimeDiff, double maxBearingDiff);

  // Fills a row from the answer of FindBestEmitter or FindNamedEmitter.
  void fillFromMatch_(ValidationEntry* row, EmitterEntry* match, Emitter* emitter, double bearing,
                      double maxBearingDiff);
};

#endif
