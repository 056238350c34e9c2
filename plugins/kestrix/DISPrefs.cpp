/*
 * Fills the plug-in's settings with defaults, reads them from the host registry and writes them
 * back. The constructor runs resetPrefs, so loadFromRegistry starts from defined values and
 * replaces only those the registry has a value for; the model file and then the configuration file
 * it names are applied on top. saveToRegistry writes the same keys from the members. Load and save
 * are two hand-kept lists that share the key constants: a new setting needs a default, a load line
 * and a save line with matching type and number format.
 */
#include "plugins/kestrix/DISPrefs.h"

#include "core/NumberText.h"
#include "framework/common/PICommonCore.h"
#include "framework/gui/PIRegistry.h"
#include "pluginutils/PURegistry.h"

namespace DISPlugin
{
// These texts are what is stored in users' registries: changing one makes the value saved under
// the old text unreachable, and the setting falls back to its default.
const std::string DP_NNS_IP = "DIS_Ip";
const std::string DP_NNS_PORT = "DIS_Port";
const std::string DP_DIS_IFACE = "DIS_IFace";
const std::string DP_DIS_TTL = "DIS_TTL";
const std::string DP_PLATFORM_TIMEOUT = "DIS_PlatformTimeout";
const std::string DP_EMISSION_TIMEOUT = "DIS_EmissionTimeout";
const std::string DP_PLATFORM_DATA_LIMIT = "DIS_PlatformDataLimit";
const std::string DP_EXERCISE_ID_FILTER = "DIS_ExerciseIdFilter";
const std::string DP_CONFIGURATION_FILE = "DIS_ConfigurationFile";
// The one key without the DIS_ prefix; adding it for uniformity would lose the stored rule file
// names.
const std::string DP_RULE_FILE = "RuleFile";
const std::string DP_MODEL_FILE = "DIS_ModelFile";
const std::string DP_DEBUG_OUTPUT = "DIS_DebugOutput";
const std::string DP_PUBLISHER_TIMEOUT = "DIS_PublisherTimeout";
const std::string DP_USE_TIME_OF_ARRIVAL = "DIS_UseTimeOfArrival";
const std::string DP_REFERENCE_YEAR = "DIS_ReferenceYear";
const std::string DP_CLASSIFICATION = "DIS_Classification";
const std::string DP_CLASSIFICATION_COLOR = "DIS_ClassificationColor";
const std::string DP_DEFAULT_MODEL = "DIS_DefaultModel";
const std::string DP_DEFAULT_GROUND_MODEL = "DIS_DefaultGroundModel";
const std::string DP_DEFAULT_AIR_MODEL = "DIS_DefaultAirModel";
const std::string DP_DEFAULT_SURFACE_MODEL = "DIS_DefaultSurfaceModel";
const std::string DP_DEFAULT_SUBSURFACE_MODEL = "DIS_DefaultSubsurfaceModel";
const std::string DP_DEFAULT_SPACE_MODEL = "DIS_DefaultSpaceModel";
const std::string DP_DEFAULT_DETONATION_MODEL = "DIS_DefaultDetonationModel";
const std::string DP_DISPLAY_ANIMATED_LINES = "DIS_DisplayAnimatedLines";
const std::string DP_ANIMATED_LINE_SPEED = "DIS_AnimatedLineSpeed";
const std::string DP_ANIMATED_LINE_WIDTH = "DIS_AnimatedLineWidth";
const std::string DP_ANIMATED_LINE_SEGMENTS = "DIS_AnimatedLineSegments";
const std::string DP_ANIMATED_LINE_DISTANCE = "DIS_AnimatedLineDistance";
const std::string DP_REFERENCE_LATITUDE = "DIS_ReferenceLatitude";
const std::string DP_REFERENCE_LONGITUDE = "DIS_ReferenceLongitude";
const std::string DP_REFERENCE_ALTITUDE = "DIS_ReferenceAltitude";
const std::string DP_THREAD_TIMER = "DIS_ThreadTimer";
const std::string DP_MESSAGE_OVERLAY = "DIS_MessageOverlay";
const std::string DP_OFFSET_TIME = "DIS_OffsetTime";
const std::string DP_WEAPON_PERSISTENCE = "DIS_WeaponPersistence";
const std::string DP_APPEND_SCENARIO = "DIS_AppendScenario";

// The constructor copies these three texts through resetPrefs. They are built at program start, in
// no fixed order relative to objects of other source files, so a DISPrefs must not be a global
// object elsewhere.
const std::string DIS_ADDRESS = "127.0.0.1";
const std::string CLASSIFICATION = "UNCLASSIFIED";
const std::string DEFAULT_3D_MODEL = "UnknownV_U.png";

namespace
{
using PURegistry::loadReg;
using PURegistry::saveReg;

// A double as the shortest text that reads back as the same double, whatever the
// locale: an origin restored from the registry stands where it was saved (six
// significant digits moved it by up to 5 m). Older six-digit values still read.
std::string exactDigits(double value) { return korvCore::realText(value); }

// Registry integers are read signed and kept in the member's 16 bits.
std::uint16_t loadLow16(std::uint16_t current, const std::string& key)
{
  // The cast keeps the low 16 bits and does not clamp: a stored 70000 gives 4464 (70000 - 65536),
  // and -1 gives 65535.
  return static_cast<std::uint16_t>(loadReg(static_cast<int>(current), key));
}

// For the plain unsigned settings. The false passed on is the same flag saveToRegistry gives
// saveReg for these keys; the two must stay equal so that a number is read in the form it was
// written.
std::uint32_t loadUnsigned(std::uint32_t current, const std::string& key)
{
  const unsigned int value = current;
  return loadReg(value, key, false);
}
}

// Out-of-range rates go to the nearer end instead of being refused: 0 gives 1 (a period of 1000
// ms), 250 gives 100 (10 ms), and 5 stays 5 (200 ms).
std::uint32_t limitThreadTimer(std::uint32_t rate)
{
  if (rate < kMinimumThreadTimer)
    return kMinimumThreadTimer;
  return rate > kMaximumThreadTimer ? kMaximumThreadTimer : rate;
}

// The numeric and bool members have no initializers of their own, so a member added to the class
// holds an indeterminate value until resetPrefs sets it too. The mappings and the model file's
// name and status start empty by their own constructors.
DISPrefs::DISPrefs() : engine(nullptr) { resetPrefs(); }

DISPrefs::~DISPrefs() { engine = nullptr; }

// modelFileStatus is left alone as well, since it describes the mappings and the model file name,
// which both survive a reset.
void DISPrefs::resetPrefs()
{
  ipAddress = DIS_ADDRESS;
  networkInterface.clear();
  port = 3000;
  ttl = 1;
  publisherTimeout = 60.0;
  platformTimeout = 900.0;
  emissionTimeout = 12.0;
  platformDataLimit = 600.0;
  exerciseIdFilter = 0;
  threadTimer = 5;
  // With 1970 scenario times count from the same instant as offsetTime; 0 would instead have the
  // engine take the year from the traffic.
  referenceYear = 1970;
  classification = CLASSIFICATION;
  classificationColor = 0x00FF0080u;
  configurationFile.clear();
  ruleFile.clear();
  referenceLatitude = 33.026669;
  referenceLongitude = -118.578636;
  referenceAltitude = 0.0;
  debugOutput = false;
  appendScenario = false;
  useTimeOfArrival = false;
  displayAnimatedLines = true;
  animatedLineSpeed = 10;
  animatedLineWidth = 2;
  animatedLineSegments = 5;
  animatedLineDistance = 1000;
  weaponPersistence = 10;
  messageOverlay = false;
  offsetTime = 0.0;
  defaultModel = DEFAULT_3D_MODEL;
  defaultGroundModel = "m1a2_abrams";
  defaultAirModel = "f-22a_raptor";
  defaultSurfaceModel = "uss_arleigh_burke_class_ddg";
  defaultSubsurfaceModel = "uss_los_angeles_ssn_688";
  defaultSpaceModel = "SBIRS";
  defaultDetonationModel = "explosion_0.png";
}

// Each member's present value is handed over as the fallback, so the result depends on what the
// object held before. On a fresh object a missing key yields the default; on one already changed
// it keeps the change, so call resetPrefs first where defaults are wanted.
void DISPrefs::loadFromRegistry()
{
  port = loadLow16(port, DP_NNS_PORT);
  ipAddress = loadReg(ipAddress, DP_NNS_IP);
  ttl = loadLow16(ttl, DP_DIS_TTL);
  networkInterface = loadReg(networkInterface, DP_DIS_IFACE);
  platformTimeout = loadReg(platformTimeout, DP_PLATFORM_TIMEOUT);
  emissionTimeout = loadReg(emissionTimeout, DP_EMISSION_TIMEOUT);
  platformDataLimit = loadReg(platformDataLimit, DP_PLATFORM_DATA_LIMIT);
  exerciseIdFilter = loadReg(static_cast<int>(exerciseIdFilter), DP_EXERCISE_ID_FILTER);
  debugOutput = loadReg(debugOutput, DP_DEBUG_OUTPUT);
  appendScenario = loadReg(appendScenario, DP_APPEND_SCENARIO);
  publisherTimeout = loadReg(publisherTimeout, DP_PUBLISHER_TIMEOUT);
  referenceYear = loadReg(static_cast<int>(referenceYear), DP_REFERENCE_YEAR);
  {
    // The colour is read with the flag true, unlike the other unsigned settings, to match the true
    // in saveToRegistry.
    const unsigned int color = classificationColor;
    classificationColor = loadReg(color, DP_CLASSIFICATION_COLOR, true);
  }
  classification = loadReg(classification, DP_CLASSIFICATION);
  useTimeOfArrival = loadReg(useTimeOfArrival, DP_USE_TIME_OF_ARRIVAL);
  defaultModel = loadReg(defaultModel, DP_DEFAULT_MODEL);
  defaultGroundModel = loadReg(defaultGroundModel, DP_DEFAULT_GROUND_MODEL);
  defaultAirModel = loadReg(defaultAirModel, DP_DEFAULT_AIR_MODEL);
  defaultSurfaceModel = loadReg(defaultSurfaceModel, DP_DEFAULT_SURFACE_MODEL);
  defaultSubsurfaceModel = loadReg(defaultSubsurfaceModel, DP_DEFAULT_SUBSURFACE_MODEL);
  defaultSpaceModel = loadReg(defaultSpaceModel, DP_DEFAULT_SPACE_MODEL);
  defaultDetonationModel = loadReg(defaultDetonationModel, DP_DEFAULT_DETONATION_MODEL);
  referenceLatitude = loadReg(referenceLatitude, DP_REFERENCE_LATITUDE);
  referenceLongitude = loadReg(referenceLongitude, DP_REFERENCE_LONGITUDE);
  referenceAltitude = loadReg(referenceAltitude, DP_REFERENCE_ALTITUDE);
  offsetTime = loadReg(offsetTime, DP_OFFSET_TIME);
  // The timer's period divides by the rate: a stored 0 (or a rate above the
  // configuration file's limit) is brought into range.
  threadTimer = limitThreadTimer(loadUnsigned(threadTimer, DP_THREAD_TIMER));
  displayAnimatedLines = loadReg(displayAnimatedLines, DP_DISPLAY_ANIMATED_LINES);
  animatedLineSpeed = loadUnsigned(animatedLineSpeed, DP_ANIMATED_LINE_SPEED);
  animatedLineWidth = loadUnsigned(animatedLineWidth, DP_ANIMATED_LINE_WIDTH);
  animatedLineSegments = loadUnsigned(animatedLineSegments, DP_ANIMATED_LINE_SEGMENTS);
  animatedLineDistance = loadUnsigned(animatedLineDistance, DP_ANIMATED_LINE_DISTANCE);
  weaponPersistence = loadUnsigned(weaponPersistence, DP_WEAPON_PERSISTENCE);
  messageOverlay = loadReg(messageOverlay, DP_MESSAGE_OVERLAY);
  ruleFile = loadReg(ruleFile, DP_RULE_FILE);

  // The model file first: a configuration file that names one replaces it.
  const std::string models = PIGUI::PIRegistry::getValue(DP_MODEL_FILE);
  // With no name stored the call is skipped, which leaves the mappings, modelFile and its status
  // as they were. The result is not used: a model file that fails to load does not stop the
  // configuration file below.
  if (!models.empty())
    loadModels(models);
  // Comes after every registry read, so that a setting in the configuration file wins over the
  // stored one; moved up, the reads above would overwrite it.
  const std::string configuration = PIGUI::PIRegistry::getValue(DP_CONFIGURATION_FILE);
  if (!configuration.empty())
    loadConfigFile(configuration);
}

// Empty texts are written too, but read back like a missing key: a classification saved empty
// comes back as the default on a fresh object.
void DISPrefs::saveToRegistry()
{
  saveReg(DP_NNS_IP, ipAddress);
  // An int holds the whole range 0 to 65535, so the port survives the trip through loadLow16
  // unchanged.
  saveReg(DP_NNS_PORT, static_cast<int>(port));
  saveReg(DP_DIS_IFACE, networkInterface);
  saveReg(DP_DIS_TTL, static_cast<int>(ttl));
  // Doubles go out as text made by exactDigits, not as numbers, and loadFromRegistry reads them
  // back as doubles; a new double setting should take the same way to keep its digits.
  saveReg(DP_PLATFORM_TIMEOUT, exactDigits(platformTimeout));
  saveReg(DP_EMISSION_TIMEOUT, exactDigits(emissionTimeout));
  saveReg(DP_PLATFORM_DATA_LIMIT, exactDigits(platformDataLimit));
  saveReg(DP_EXERCISE_ID_FILTER, static_cast<int>(exerciseIdFilter));
  saveReg(DP_DEBUG_OUTPUT, debugOutput);
  saveReg(DP_APPEND_SCENARIO, appendScenario);
  saveReg(DP_PUBLISHER_TIMEOUT, exactDigits(publisherTimeout));
  saveReg(DP_USE_TIME_OF_ARRIVAL, useTimeOfArrival);
  saveReg(DP_REFERENCE_YEAR, static_cast<int>(referenceYear));
  saveReg(DP_CLASSIFICATION_COLOR, static_cast<unsigned int>(classificationColor), true);
  saveReg(DP_CLASSIFICATION, classification);
  // Written as held, without limiting; the range is enforced when the value is read back.
  saveReg(DP_THREAD_TIMER, static_cast<unsigned int>(threadTimer), false);
  saveReg(DP_DEFAULT_MODEL, defaultModel);
  saveReg(DP_DEFAULT_GROUND_MODEL, defaultGroundModel);
  saveReg(DP_DEFAULT_AIR_MODEL, defaultAirModel);
  saveReg(DP_DEFAULT_SURFACE_MODEL, defaultSurfaceModel);
  saveReg(DP_DEFAULT_SUBSURFACE_MODEL, defaultSubsurfaceModel);
  saveReg(DP_DEFAULT_SPACE_MODEL, defaultSpaceModel);
  saveReg(DP_DEFAULT_DETONATION_MODEL, defaultDetonationModel);
  saveReg(DP_DISPLAY_ANIMATED_LINES, displayAnimatedLines);
  saveReg(DP_ANIMATED_LINE_SPEED, static_cast<unsigned int>(animatedLineSpeed), false);
  saveReg(DP_ANIMATED_LINE_WIDTH, static_cast<unsigned int>(animatedLineWidth), false);
  saveReg(DP_ANIMATED_LINE_SEGMENTS, static_cast<unsigned int>(animatedLineSegments), false);
  saveReg(DP_ANIMATED_LINE_DISTANCE, static_cast<unsigned int>(animatedLineDistance), false);
  saveReg(DP_WEAPON_PERSISTENCE, static_cast<unsigned int>(weaponPersistence), false);
  // At six significant digits the default position 33.026669, -118.578636 would come back as
  // 33.0267, -118.579.
  saveReg(DP_REFERENCE_LATITUDE, exactDigits(referenceLatitude));
  saveReg(DP_REFERENCE_LONGITUDE, exactDigits(referenceLongitude));
  saveReg(DP_REFERENCE_ALTITUDE, exactDigits(referenceAltitude));
  // Seconds since 1970 need ten digits before the point.
  saveReg(DP_OFFSET_TIME, exactDigits(offsetTime));
  saveReg(DP_MESSAGE_OVERLAY, messageOverlay);
  saveReg(DP_RULE_FILE, ruleFile);
  // Only the file's name is stored, not the mappings in entityModels: the next loadFromRegistry
  // reads the file again and so picks up edits made to it meanwhile.
  saveReg(DP_MODEL_FILE, modelFile);
  saveReg(DP_CONFIGURATION_FILE, configurationFile);
  if (!configurationFile.empty())
    PICommon::notify("Saved DIS config file to registry: " + configurationFile + "\n", PICommon::NOTIFY_DEBUG_INFO,
                     "");
}
}
