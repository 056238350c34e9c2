#ifndef KORV_KESTRIX_DISPREFS_H
#define KORV_KESTRIX_DISPREFS_H

// Every setting of the DIS plug-in, with its default, its key in the host registry
// and its keyword in the configuration file; the table that maps DIS entity types to
// host models.
//
// Persistence: the host registry only (loadFromRegistry / saveToRegistry). Two text
// files are read, never written: the configuration file (loadConfigFile, one
// "KEYWORD value" line per setting) and the entity-type model mapping file
// (loadModels, "DIS <type> <model>" lines).
//
// Units: time-outs and persistence in seconds; the reference position in degrees
// (latitude, longitude) and the host's altitude unit; offsetTime in seconds since
// 1970-01-01 00:00:00 UTC.
//
// Threads: the host's main thread only. The reception thread never reads these: the
// engine hands the parser copies of what it needs.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "plugins/kestrix/EntityTypeRecord.h"

namespace DISPlugin
{
class DISPluginEngine;

// Registry keys; all but DP_CONFIGURATION_FILE and DP_DISPLAY_ANIMATED_LINES are also
// configuration-file keywords.
extern const std::string DP_NNS_IP;                    // "DIS_Ip"
extern const std::string DP_NNS_PORT;                  // "DIS_Port"
extern const std::string DP_DIS_IFACE;                 // "DIS_IFace"
extern const std::string DP_DIS_TTL;                   // "DIS_TTL"
extern const std::string DP_PLATFORM_TIMEOUT;          // "DIS_PlatformTimeout"
extern const std::string DP_EMISSION_TIMEOUT;          // "DIS_EmissionTimeout"
extern const std::string DP_PLATFORM_DATA_LIMIT;       // "DIS_PlatformDataLimit"
extern const std::string DP_EXERCISE_ID_FILTER;        // "DIS_ExerciseIdFilter"
extern const std::string DP_CONFIGURATION_FILE;        // "DIS_ConfigurationFile"
extern const std::string DP_RULE_FILE;                 // "RuleFile"
extern const std::string DP_MODEL_FILE;                // "DIS_ModelFile"
extern const std::string DP_DEBUG_OUTPUT;              // "DIS_DebugOutput"
extern const std::string DP_PUBLISHER_TIMEOUT;         // "DIS_PublisherTimeout"
extern const std::string DP_USE_TIME_OF_ARRIVAL;       // "DIS_UseTimeOfArrival"
extern const std::string DP_REFERENCE_YEAR;            // "DIS_ReferenceYear"
extern const std::string DP_CLASSIFICATION;            // "DIS_Classification"
extern const std::string DP_CLASSIFICATION_COLOR;      // "DIS_ClassificationColor"
extern const std::string DP_DEFAULT_MODEL;             // "DIS_DefaultModel"
extern const std::string DP_DEFAULT_GROUND_MODEL;      // "DIS_DefaultGroundModel"
extern const std::string DP_DEFAULT_AIR_MODEL;         // "DIS_DefaultAirModel"
extern const std::string DP_DEFAULT_SURFACE_MODEL;     // "DIS_DefaultSurfaceModel"
extern const std::string DP_DEFAULT_SUBSURFACE_MODEL;  // "DIS_DefaultSubsurfaceModel"
extern const std::string DP_DEFAULT_SPACE_MODEL;       // "DIS_DefaultSpaceModel"
extern const std::string DP_DEFAULT_DETONATION_MODEL;  // "DIS_DefaultDetonationModel"
extern const std::string DP_DISPLAY_ANIMATED_LINES;    // "DIS_DisplayAnimatedLines"
extern const std::string DP_ANIMATED_LINE_SPEED;       // "DIS_AnimatedLineSpeed"
extern const std::string DP_ANIMATED_LINE_WIDTH;       // "DIS_AnimatedLineWidth"
extern const std::string DP_ANIMATED_LINE_SEGMENTS;    // "DIS_AnimatedLineSegments"
extern const std::string DP_ANIMATED_LINE_DISTANCE;    // "DIS_AnimatedLineDistance"
extern const std::string DP_REFERENCE_LATITUDE;        // "DIS_ReferenceLatitude"
extern const std::string DP_REFERENCE_LONGITUDE;       // "DIS_ReferenceLongitude"
extern const std::string DP_REFERENCE_ALTITUDE;        // "DIS_ReferenceAltitude"
extern const std::string DP_THREAD_TIMER;              // "DIS_ThreadTimer"
extern const std::string DP_MESSAGE_OVERLAY;           // "DIS_MessageOverlay"
extern const std::string DP_OFFSET_TIME;               // "DIS_OffsetTime"
extern const std::string DP_WEAPON_PERSISTENCE;        // "DIS_WeaponPersistence"
extern const std::string DP_APPEND_SCENARIO;           // "DIS_AppendScenario"

// Default texts.
extern const std::string DIS_ADDRESS;       // "127.0.0.1"
extern const std::string CLASSIFICATION;    // "UNCLASSIFIED"
extern const std::string DEFAULT_3D_MODEL;  // "UnknownV_U.png"

// The timer rate's range, Hz: the host timer's period is 1000 / threadTimer ms.
constexpr std::uint32_t kMinimumThreadTimer = 1;
constexpr std::uint32_t kMaximumThreadTimer = 100;
// `rate` limited to [kMinimumThreadTimer, kMaximumThreadTimer].
std::uint32_t limitThreadTimer(std::uint32_t rate);

class DISPrefs
{
public:
  // No mappings, no model file, no engine; every other member at its default.
  DISPrefs();
  // Forgets the engine (never deletes it).
  virtual ~DISPrefs();
  DISPrefs(const DISPrefs&) = delete;
  DISPrefs& operator=(const DISPrefs&) = delete;

  // Every member back to its default except entityModels, modelFile and engine.
  // Writes nothing to the registry.
  void resetPrefs();
  // Reads every key (an absent or empty value keeps the member's value), then loads
  // the model file and then the configuration file the registry names.
  void loadFromRegistry();
  // Writes every key.
  void saveToRegistry();

  // Applies a configuration file; echo lines go to standard output. 0 read, 1 not
  // (empty name, or a file that cannot be opened: then nothing changes).
  int loadConfigFile(const std::string& fileName);
  // Replaces the mappings with a mapping file's. The name is stored and written to the
  // registry even when the file cannot be read (the mappings then stay). 0 read, 1 not
  // (no name, a file that cannot be read, or one with no mapping line among lines that
  // are not comments: the mappings then stay). Problems are told to the host's
  // notifications and on standard error, naming the file.
  int loadModels(const std::string& fileName);
  // The model mapped to the type, widening from the exact type to coarser ones (a
  // platform stops at kind and domain); empty when none.
  std::string disIcon(const EntityTypeRecord& type) const;

  std::string ipAddress;
  std::string networkInterface;
  std::uint16_t port;
  std::uint16_t ttl;
  double publisherTimeout;   // s
  double platformTimeout;    // s
  double emissionTimeout;    // s
  double platformDataLimit;  // points; 0: no limit
  std::int32_t exerciseIdFilter;
  std::uint32_t threadTimer;  // Hz
  std::int32_t referenceYear;
  std::string classification;
  std::uint32_t classificationColor;
  std::string configurationFile;
  std::string ruleFile;
  double referenceLatitude;   // degrees
  double referenceLongitude;  // degrees
  double referenceAltitude;
  bool debugOutput;
  bool appendScenario;
  bool useTimeOfArrival;
  bool displayAnimatedLines;
  std::uint32_t animatedLineSpeed;
  std::uint32_t animatedLineWidth;
  std::uint32_t animatedLineSegments;
  std::uint32_t animatedLineDistance;
  std::uint32_t weaponPersistence;  // s
  std::map<std::string, std::string> entityModels;  // entity-type key -> model
  bool messageOverlay;
  double offsetTime;  // s since 1970
  std::string defaultModel;
  std::string defaultGroundModel;
  std::string defaultAirModel;
  std::string defaultSurfaceModel;
  std::string defaultSubsurfaceModel;
  std::string defaultSpaceModel;
  std::string defaultDetonationModel;
  std::string modelFile;
  // What the last load of modelFile did, as the Models page shows it: "Loaded 12
  // mappings", "Not loaded: no such file (3 mappings held are kept)", "Refused: ...";
  // empty when no file is named.
  std::string modelFileStatus;
  DISPluginEngine* engine;  // the running connection's engine; not owned
};

// The value tokens of a line (all but the first) joined by one blank; empty for fewer
// than two tokens.
std::string handleEmbeddedSpaces(const std::vector<std::string>& tokens);

// The tokens of a line: maximal runs of characters other than blank, line feed,
// carriage return and tab.
std::vector<std::string> splitTokens(const std::string& line);

// Whether a file opened at its start is UTF-16 text, with its byte-order mark or without
// one (korvCore::utf16ByteOrder); the stream is left at its start.
bool startsAsUtf16(std::istream& in);
}

#endif
