#ifndef KORV_PLUGINS_ORBITAR_TLEPREFS_H
#define KORV_PLUGINS_ORBITAR_TLEPREFS_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/FileReadRecord.h"

class TLEPluginEngine;

/// Registry keys of the settings; the configuration file uses the same words (all but
/// DP_CONFIGURATION_FILE)
constexpr char DP_PLATFORM_DATA_LIMIT[] = "TLE_PlatformDataLimit";
constexpr char DP_CONFIGURATION_FILE[] = "TLE_ConfigurationFile";
constexpr char DP_TLE_FILE[] = "TLE_TLEFile";
constexpr char DP_RULE_FILE[] = "TLE_RuleFile";
constexpr char DP_DEBUG_OUTPUT[] = "TLE_DebugOutput";
constexpr char DP_APPEND[] = "TLE_Append";
constexpr char DP_CENTER_SATELLITE[] = "TLE_CenterSatellite";
constexpr char DP_CLASSIFICATION[] = "TLE_Classification";
constexpr char DP_CLASSIFICATION_COLOR[] = "TLE_ClassificationColor";
constexpr char DP_DEFAULT_MODEL[] = "TLE_DefaultModel";
constexpr char DP_THREAD_TIMER[] = "TLE_ThreadTimer";
constexpr char DP_ADD_FOOTPRINT[] = "TLE_AddFootprint";
constexpr char DP_FOOTPRINT_FILE[] = "TLE_FootprintFile";
constexpr char DP_RADAR_FREQ[] = "TLE_RadarFreq";
constexpr char DP_ANT_HGT[] = "TLE_AntHgt";
constexpr char DP_ANT_LEN[] = "TLE_AntLen";
constexpr char DP_ANT_AZIM[] = "TLE_AntAzim";
constexpr char DP_ANT_ELEV[] = "TLE_AntElev";

/// Default classification text and host model
constexpr char CLASSIFICATION[] = "UNCLASSIFIED";
constexpr char DEFAULT_3D_MODEL[] = "gps_satellite";

/**
 * The settings of the satellite plug-in: defaults and ranges, the host registry (18 keys)
 * and the KEY VALUE configuration file (17 keys). One object, reached through
 * TLEPrefGlobals::g_Prefs; used on the host's main thread only.
 */
class TLEPrefs
{
public:
  /// Lowest and highest poll rate (Hz) of the plug-in's timer
  static constexpr int MIN_THREAD_TIMER = 1;
  static constexpr int MAX_THREAD_TIMER = 30;

  TLEPrefs();
  /// Forgets the engine without deleting it
  ~TLEPrefs();
  TLEPrefs(const TLEPrefs&) = delete;
  TLEPrefs& operator=(const TLEPrefs&) = delete;

  /// Every setting but footprintFile (and the engine) back to its default
  void resetPrefs();

  /// MHz, cm: below 1 stores 1
  void setRadarFreq(double value);
  void setAntHgt(double value);
  void setAntLen(double value);
  /// Degrees, kept in [0, 359]
  void setAntAzim(double value);
  /// Degrees, kept in [-90, 0]
  void setAntElev(double value);

  /// Writes all 18 settings to the host registry
  void saveToRegistry();
  /**
   * Reads 17 settings from the host registry (a missing or empty key keeps the member; the
   * timer is brought into [1, 30]), then loads the configuration file the registry names
   */
  void loadFromRegistry();

  /**
   * 0 when the file was written, 1 when not (empty name, a write that failed). The file is
   * written whole or not at all: on any failure the old file stays as it was. The reason of a
   * failure ("cannot write \"PATH\": REASON") goes to *error when one is given (the caller tells
   * the person, e.g. in a message box), else to the host's notifications and standard error.
   * The file this run loaded or last saved is replaced only while it is still what was read or
   * written then: else it is kept, *changedOnDisk (when given) is set and the reason is "cannot
   * write \"PATH\": it changed on disk since it was read". replaceChanged replaces it all the same
   * (once the person said so).
   */
  int saveConfigFile(const std::string& fileName, std::string* error = nullptr, bool replaceChanged = false,
                     bool* changedOnDisk = nullptr);
  /**
   * 0 when the file was found and read; 1 for an empty name (which empties configFile and its
   * key), a missing file, one that cannot be read, one with bytes that are not text, or an
   * element-set file given in place of a configuration (nothing changes; one message on standard
   * error says which). Lines that do not read are reported on standard output, printable
   * characters only and cut short, and skipped.
   */
  int loadConfigFile(const std::string& fileName);
  /**
   * Why replacing the file would lose something the person wrote: "" when there is no regular file
   * of that name or when it loads whole; else a sentence (it cannot be read, is no configuration
   * text, or lines of it do not read). Nothing of these settings changes.
   */
  std::string whyNotWhole(const std::string& fileName) const;
  /**
   * Why replacing the file would lose what another run (or a person's editor) wrote there: "" when
   * it is not the file this run loaded or last saved (under any name for it), or when that file
   * is still what was read or written then (a touch is no change); else the sentence's end
   * ("it changed on disk since it was read", "it cannot be read to see whether ...").
   */
  std::string changedSinceRead(const std::string& fileName) const;

  /// The poll period of the plug-in's timer in milliseconds: 1000 / threadTimer, the rate
  /// brought into [1, 30] first
  int timerPeriodMs() const;

  double platformDataLimit;    ///< history points per satellite platform; 0 = no limit
  int threadTimer;             ///< poll rate (Hz)
  std::string classification;
  unsigned int classificationColor;  ///< 0xRRGGBBAA
  bool debugOutput;
  bool centerSatellite;
  std::string tleFile;
  std::string configFile;      ///< the configuration file last loaded or written
  std::string ruleFile;
  bool append;
  std::string defaultModel;
  bool addFootprint;
  std::string footprintFile;
  double radarFreq;            ///< MHz, at least 1
  double antHgt;               ///< cm, at least 1
  double antLen;               ///< cm, at least 1
  double antAzim;              ///< degrees relative to the track, [0, 359]
  double antElev;              ///< degrees, [-90, 0]
  TLEPluginEngine* engine;     ///< the running engine (not owned); null when not connected

private:
  /// The lines of a configuration file that did not read: how many, and the first (from 1)
  struct LinesRead
  {
    size_t notUnderstood = 0;
    size_t firstNotUnderstood = 0;
  };
  /// Applies every line of a configuration file; those that do not read are told (unless quiet)
  LinesRead readLines_(std::istream& in);
  /// Applies one line of a configuration file; false when it does not read, with the reason in
  /// *why where there is more to say than that
  bool applyConfigLine_(const std::vector<std::string>& words, std::string* why);

  /// Where the file this run loaded or last saved is, its name resolved ("" when none), and
  /// the record of that read or write
  std::string readPlace_;
  korvCore::FileReadRecord readRecord_;

  bool echo_ = true;  ///< what is read is told on standard output
};

namespace TLEPrefGlobals
{
  /// The one settings object, created at start-up and deleted at close
  extern TLEPrefs* g_Prefs;
}

/// A count setting as an int: truncated toward zero, kept inside the int range, NaN as 0
int truncatedToInt(double value);

/// "TRUE" or "FALSE"
std::string boolStr(bool value);

/// The value of a configuration line: empty for fewer than two words, else the second and all
/// further words joined by single blanks
std::string handleEmbeddedSpaces(const std::vector<std::string>& words);


#endif
