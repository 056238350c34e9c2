/*
 * Holds the plug-in's settings and moves them between memory, the registry and a commented text
 * file of "key value" lines. The registry and the file use the same keys, and a configuration file
 * named in the registry is read last, so that it overrides. A file is first judged as a whole by
 * refusalOf, then readLines_ passes its lines to applyConfigLine_, with the ranged numbers going
 * through the setters. The place and record of the file last read or written are kept, so that a
 * later save can notice changes made by others.
 */
#include "plugins/orbitar/TLEPrefs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>


#include <fxver.h>
#include <fxdefs.h>
#include <FXString.h>
#include <FXStat.h>

#include "core/Constants.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/NumberText.h"
#include "core/String.h"
#include "framework/common/PICommonCore.h"
#include "framework/gui/PIRegistry.h"
#include "pluginutils/PURegistry.h"
#include "utils/FileBase.h"
#include "utils/StringConvert.h"

// Null until settings are installed; the engine refuses to connect while it is.
TLEPrefs* TLEPrefGlobals::g_Prefs = nullptr;

namespace
{
  const char SEPARATOR[] = "#################################################";

  /// One section of the configuration file: its key and the comment lines above the setting
  struct Section
  {
    // Also the word that applyConfigLine_ compares with, so a saved file reads back with the same
    // keys.
    const char* key;
    std::vector<const char*> comments;
    bool boolean;  ///< booleans close their comment with "# "
  };

  /// The words of a line, split at blanks, tabs, carriage returns and line feeds
  std::vector<std::string> splitWords(const std::string& line)
  {
    std::vector<std::string> words;
    const std::string& blanks = korvCore::STR_WHITE_SPACE_CHARS;
    std::string::size_type start = line.find_first_not_of(blanks);
    while (start != std::string::npos)
    {
      // A run of blanks counts as one break and gives no empty word: "a  b" becomes "a" and "b".
      // An empty or blank line gives no words at all.
      const std::string::size_type end = line.find_first_of(blanks, start);
      words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
      start = end == std::string::npos ? end : line.find_first_not_of(blanks, end);
    }
    return words;
  }

  /// A whole number of the file: strtol, brought into [low, high]
  int clampedInt(const std::string& text, int low, int high)
  {
    // Reading stops at the first character that is no digit, so "2.9" gives 2. Digits beyond the
    // range of long give its limit, which the next line brings into range before the cast to int.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > high ? high : (value < low ? low : static_cast<int>(value));
  }

  /// A colour of the file: strtoul base 16 ("0x" optional); beyond 32 bits gives 0xffffffff
  unsigned int hexColor(const std::string& text)
  {
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
    // The comparison matters where long has 64 bits; with 32 bits strtoul itself already returns
    // the largest value on overflow.
    return value > std::numeric_limits<unsigned int>::max() ? std::numeric_limits<unsigned int>::max()
                                                            : static_cast<unsigned int>(value);
  }

  bool isTrueText(const std::string& text)
  {
    // Upper and lower case are alike, so "true" and "True" count. Any other word, "yes" and "1"
    // included, reads as false.
    return korvCore::caseCompare(text, "TRUE") == 0;
  }

  std::string hexText(unsigned int value)
  {
    std::ostringstream text;
    // Padded to all eight digits, so that leading zero components stay visible: 0x00FF0032 shows
    // as 00ff0032.
    text << std::hex << std::setw(8) << std::setfill('0') << value;
    return text.str();
  }

  /// Longest part of a line echoed back (characters, after escaping)
  const size_t MOST_ECHOED = 80;

  /// A line as it can be shown: bytes other than printable ASCII as \xNN, cut after
  /// MOST_ECHOED characters with "..."
  std::string printable(const std::string& line)
  {
    static const char HEX[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : line)
    {
      // Plain char may be signed; without the cast a byte such as 0xE9 would be negative and index
      // outside HEX.
      const unsigned char byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F)
        text += c;
      else if (c == '\t')
        text += "\\t";
      else
        text += std::string("\\x") + HEX[byte >> 4] + HEX[byte & 0xF];
      // Tested after a whole character or escape was added, so an escape is never cut in two. The
      // text may therefore reach 83 characters before the dots.
      if (text.size() >= MOST_ECHOED)
        return text + "...";
    }
    return text;
  }

  /// A line of a two-line element set: 69 characters beginning "1 " or "2 "
  bool isElementLine(const std::string& line)
  {
    std::string text = line;
    // Files with CR LF line ends leave a carriage return behind, and trailing blanks do not make a
    // line another kind of line.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
      text.pop_back();
    // The length is tested first, which also makes the two index accesses valid. Checksum and
    // fields are not looked at: the line only has to look like an element line.
    return text.size() == 69 && (text[0] == '1' || text[0] == '2') && text[1] == ' ';
  }

  /// What a configuration file holds that is no configuration: the first line with bytes that
  /// are not text (control characters other than tab and carriage return), and the number of
  /// element-set lines
  struct Contents
  {
    size_t binaryLine = 0;  ///< from 1; 0 when every line is text
    size_t elementLines = 0;
  };

  // Reads to the end of the stream or to the first line that is not text. In the latter case the
  // count of element lines covers only the lines before it, which does no harm because refusalOf
  // tests binaryLine first.
  Contents examine(std::istream& in)
  {
    Contents contents;
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number)
    {
      for (const char c : line)
      {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 names and comments are text.
        if ((byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7F)
        {
          contents.binaryLine = number;
          return contents;
        }
      }
      if (isElementLine(line))
        ++contents.elementLines;
    }
    return contents;
  }
}

namespace
{
  /// What makes a file's text no configuration at all
  struct Refusal
  {
    // The order of the tests in refusalOf decides between these when a file would fit more than
    // one.
    enum Kind
    {
      NONE,
      UTF16,
      NOT_TEXT,      ///< `line` holds bytes that are not text
      ELEMENT_SETS,  ///< a TLE file given in place of a configuration
    } kind = NONE;
    size_t line = 0;
  };

  /// Looks at a file's text as a whole; the stream is left at its start
  Refusal refusalOf(std::istream& in)
  {
    // UTF-16 with its byte-order mark or without one (told by its first characters)
    Refusal refusal;
    // Must come before examine: UTF-16 text holds zero bytes for plain letters and would otherwise
    // be reported as bytes that are not text.
    if (korvCore::utf16ByteOrderAtStart(in) != korvCore::Utf16Mark::NONE)
      refusal.kind = Refusal::UTF16;
    else
    {
      const Contents contents = examine(in);
      if (contents.binaryLine != 0)
        refusal = { Refusal::NOT_TEXT, contents.binaryLine };
      else if (contents.elementLines >= 2)
        refusal.kind = Refusal::ELEMENT_SETS;
    }
    // Reading to the end leaves the stream in a failed state in which seekg would do nothing, so
    // the state is cleared before going back to the start.
    in.clear();
    in.seekg(0);
    return refusal;
  }

  /// Where the lines of a file read only to be looked at are echoed: nowhere
  std::ostream& quietStream()
  {
    // A stream without a buffer is in a bad state from the start and drops whatever is written to
    // it. Being static, it outlives the references handed out.
    static std::ostream nowhere(nullptr);
    return nowhere;
  }
}

// The initialisers only give the numbers and flags a defined value; the defaults come from
// resetPrefs. The setters called there leave a member alone on a NaN, so none may start undefined.
TLEPrefs::TLEPrefs()
  : platformDataLimit(0.0), threadTimer(0), classificationColor(0), debugOutput(false), centerSatellite(false),
    append(false), addFootprint(false), radarFreq(0.0), antHgt(0.0), antLen(0.0), antAzim(0.0), antElev(0.0),
    engine(nullptr)
{
  resetPrefs();
}

TLEPrefs::~TLEPrefs()
{
  // The engine is only let go of here, not deleted.
  engine = nullptr;
}

// Puts defaults into the settings without touching the registry or a file. The radar and antenna
// values go through their setters, so the defaults obey the same ranges as values that are read.
void TLEPrefs::resetPrefs()
{
  platformDataLimit = 3600.0;
  // In passes per second: 2 gives a timer period of 500 ms.
  threadTimer = 2;
  classification = CLASSIFICATION;
  // Stored as 0xRRGGBBAA: no red, full green, no blue and an alpha of 0x32, which is 50 of 255.
  classificationColor = 0x00FF0032;
  debugOutput = false;
  centerSatellite = true;
  tleFile.clear();
  configFile.clear();
  ruleFile.clear();
  append = false;
  defaultModel = DEFAULT_3D_MODEL;
  addFootprint = false;
  setRadarFreq(5500.0);
  setAntHgt(150.0);
  setAntLen(550.0);
  setAntAzim(90.0);
  setAntElev(-40.0);
}

// Values below 1 become 1, which keeps the frequency a usable divisor for the wavelength. There is
// no upper limit, and a NaN leaves the former value in place.
void TLEPrefs::setRadarFreq(double value)
{
  if (!std::isnan(value))
    radarFreq = value < 1.0 ? 1.0 : value;
}

// The height in centimetres divides the wavelength in the vertical beam width, so it too is kept
// at 1 or more; a NaN changes nothing.
void TLEPrefs::setAntHgt(double value)
{
  if (!std::isnan(value))
    antHgt = value < 1.0 ? 1.0 : value;
}

// Same rule as for the height: the horizontal beam width is divided by this length.
void TLEPrefs::setAntLen(double value)
{
  if (!std::isnan(value))
    antLen = value < 1.0 ? 1.0 : value;
}

// Values outside the range are brought to its nearest end, not wrapped round: 370 becomes 359, not
// 10, and -10 becomes 0.
void TLEPrefs::setAntAzim(double value)
{
  if (!std::isnan(value))
    antAzim = value < 0.0 ? 0.0 : (value > 359.0 ? 359.0 : value);
}

// The antenna looks level or down, from 0 to -90 degrees. A positive angle becomes 0, so 40 does
// not turn into -40.
void TLEPrefs::setAntElev(double value)
{
  if (!std::isnan(value))
    antElev = value < -90.0 ? -90.0 : (value > 0.0 ? 0.0 : value);
}

// The rate is limited again here because the member can hold a value that did not come through the
// file or registry limits, and a 0 must not reach the division. The division is whole: a rate of 3
// gives 333 ms.
int TLEPrefs::timerPeriodMs() const
{
  const int rate = threadTimer < MIN_THREAD_TIMER ? MIN_THREAD_TIMER
                                                  : (threadTimer > MAX_THREAD_TIMER ? MAX_THREAD_TIMER : threadTimer);
  return 1000 / rate;
}

void TLEPrefs::saveToRegistry()
{
  PURegistry::saveReg(DP_PLATFORM_DATA_LIMIT, platformDataLimit);
  PURegistry::saveReg(DP_DEBUG_OUTPUT, debugOutput);
  PURegistry::saveReg(DP_APPEND, append);
  PURegistry::saveReg(DP_CENTER_SATELLITE, centerSatellite);
  // The colour is saved and loaded with the same true flag; the two calls have to agree on it.
  PURegistry::saveReg(DP_CLASSIFICATION_COLOR, classificationColor, true);
  PURegistry::saveReg(DP_CLASSIFICATION, classification);
  PURegistry::saveReg(DP_THREAD_TIMER, static_cast<unsigned int>(threadTimer), false);
  PURegistry::saveReg(DP_DEFAULT_MODEL, defaultModel);
  PURegistry::saveReg(DP_RULE_FILE, ruleFile);
  PURegistry::saveReg(DP_CONFIGURATION_FILE, configFile);
  PURegistry::saveReg(DP_TLE_FILE, tleFile);
  PURegistry::saveReg(DP_ADD_FOOTPRINT, addFootprint);
  PURegistry::saveReg(DP_FOOTPRINT_FILE, footprintFile);
  PURegistry::saveReg(DP_RADAR_FREQ, radarFreq);
  PURegistry::saveReg(DP_ANT_HGT, antHgt);
  PURegistry::saveReg(DP_ANT_LEN, antLen);
  PURegistry::saveReg(DP_ANT_AZIM, antAzim);
  PURegistry::saveReg(DP_ANT_ELEV, antElev);
  if (!configFile.empty())
    PICommon::notify("Saved TLE config file to registry: " + configFile + "\n", PICommon::NOTIFY_DEBUG_INFO, "");
}

// Replaces each setting by what the registry holds, handing in the present value with each key.
// The radar and antenna values pass through the setters, so an entry out of range is brought back
// into it.
void TLEPrefs::loadFromRegistry()
{
  platformDataLimit = PURegistry::loadReg(platformDataLimit, DP_PLATFORM_DATA_LIMIT);
  debugOutput = PURegistry::loadReg(debugOutput, DP_DEBUG_OUTPUT);
  append = PURegistry::loadReg(append, DP_APPEND);
  centerSatellite = PURegistry::loadReg(centerSatellite, DP_CENTER_SATELLITE);
  classificationColor = PURegistry::loadReg(classificationColor, DP_CLASSIFICATION_COLOR, true);
  classification = PURegistry::loadReg(classification, DP_CLASSIFICATION);
  defaultModel = PURegistry::loadReg(defaultModel, DP_DEFAULT_MODEL);
  // The timer's rate divides a second: kept in the range the file and the dialog allow
  threadTimer = PURegistry::loadReg(threadTimer, DP_THREAD_TIMER, MIN_THREAD_TIMER, MAX_THREAD_TIMER);
  ruleFile = PURegistry::loadReg(ruleFile, DP_RULE_FILE);
  tleFile = PURegistry::loadReg(tleFile, DP_TLE_FILE);
  addFootprint = PURegistry::loadReg(addFootprint, DP_ADD_FOOTPRINT);
  footprintFile = PURegistry::loadReg(footprintFile, DP_FOOTPRINT_FILE);
  setRadarFreq(PURegistry::loadReg(radarFreq, DP_RADAR_FREQ));
  setAntHgt(PURegistry::loadReg(antHgt, DP_ANT_HGT));
  setAntLen(PURegistry::loadReg(antLen, DP_ANT_LEN));
  setAntAzim(PURegistry::loadReg(antAzim, DP_ANT_AZIM));
  setAntElev(PURegistry::loadReg(antElev, DP_ANT_ELEV));

  // The file's settings override the registry's
  const std::string stored = PIGUI::PIRegistry::getValue(DP_CONFIGURATION_FILE);
  // Done last on purpose: lines of the file overwrite what was just loaded, while settings the
  // file does not mention keep the registry's value.
  if (!stored.empty())
    loadConfigFile(stored);
}

// Writes all settings as a commented file and returns 0, or 1 when nothing was written. The reason
// goes into error when the caller gave one; otherwise it is shown through the host and on standard
// error. The members that describe the current file change only after a successful write.
int TLEPrefs::saveConfigFile(const std::string& fileName, std::string* error, bool replaceChanged,
                             bool* changedOnDisk)
{
  // Set at once, so that the caller's flag is defined on each way out.
  if (changedOnDisk)
    *changedOnDisk = false;
  if (fileName.empty())
    return 1;

  // The order here is the order in the file and must match values below, entry by entry.
  static const Section SECTIONS[] = {
    { DP_RULE_FILE, { "# Korvid preference rule file", "# units: string" }, false },
    { DP_TLE_FILE, { "# NORAD TLE file", "# units: string" }, false },
    { DP_CLASSIFICATION, { "# Data classification", "# units: string" }, false },
    { DP_CLASSIFICATION_COLOR,
      { "# Classification color", "# Plug-in colors are stored as 32 bits: 0xRRGGBBAA", "#",
        "# RR : red component,   00 - FF (0-255) in hex", "# GG : green component, 00 - FF (0-255) in hex",
        "# BB : blue component,  00 - FF (0-255) in hex", "# AA : alpha component, 00 - FF (0-255) in hex", "#",
        "# WHITE = 0xFFFFFFFF", "# GREEN = 0X00FF00FF", "# BLUE  = 0x0000FFFF", "# RED   = 0xFF0000FF",
        "# BLACK = 0x000000FF", "# GRAY  = 0x80808050  (semi-transparent)" },
      false },
    { DP_DEBUG_OUTPUT,
      { "# Verbose Output", "# Controls level of diagnostic output to console", "# Boolean:  TRUE or FALSE" }, true },
    { DP_APPEND,
      { "# Append to Scenario",
        "# Controls if a connect should start a new scenario or append to an existing scenario",
        "# Boolean:  TRUE or FALSE" },
      true },
    { DP_CENTER_SATELLITE,
      { "# Center Satellite", "# Centers view on first satellite found in TLE file", "# Boolean:  TRUE or FALSE" },
      true },
    { DP_DEFAULT_MODEL, { "# Default Model", "# Default Korvid model to use if one is not specified" }, false },
    { DP_PLATFORM_DATA_LIMIT,
      { "# Platform data limit for display, used for live mode", "# Controls how much history is stored in RAM",
        "# units:  # points (0 indicates no limit)" },
      false },
    { DP_THREAD_TIMER,
      { "# Thread poll rate", "# Controls the rate at which the TLE data is polled", "# units:  Hz (1-30)" },
      false },
    { DP_ADD_FOOTPRINT,
      { "# Add Footprint", "# Controls whether or not a footprint is added to each satellite",
        "# Boolean:  TRUE or FALSE" },
      true },
    { DP_FOOTPRINT_FILE, { "# Filename of the footprint graphic file", "# units: string" }, false },
    { DP_RADAR_FREQ, { "# Frequency of radar", "# units:  MHz" }, false },
    { DP_ANT_HGT, { "# Physical height dimension of the radar antenna (cm)", "# units:  cm" }, false },
    { DP_ANT_LEN, { "# Physical length dimension of the radar antenna (cm)", "# units:  cm" }, false },
    { DP_ANT_AZIM,
      { "# Antenna azimuth offset angle, relative to satellite track [0, 359]", "# units:  deg" }, false },
    { DP_ANT_ELEV, { "# Antenna elevation depression angle [-90, 0]", "# units:  deg" }, false },
  };
  // Doubles in fixed notation: asked for 16 decimals, the conversion writes its default six
  const auto number = [](double value) { return UTILS::stringConvertToString(value, 16, false); };
  // Paired with SECTIONS by position alone. The assertion below checks only the number of entries,
  // so a swapped pair would compile and write a setting under the wrong key.
  const std::string values[] = {
    ruleFile, tleFile, classification, UTILS::stringConvertHexToString(classificationColor, 8),
    boolStr(debugOutput), boolStr(append), boolStr(centerSatellite), defaultModel, number(platformDataLimit),
    UTILS::stringConvertToString(threadTimer), boolStr(addFootprint), footprintFile, number(radarFreq),
    number(antHgt), number(antLen), number(antAzim), number(antElev),
  };
  static_assert(sizeof(values) / sizeof(values[0]) == sizeof(SECTIONS) / sizeof(SECTIONS[0]),
    "one value per section");

  const auto write = [&values](std::ostream& out) {
    out << "# -*- Mode: sh -*-\n" << SEPARATOR << "\n#\n# Korvid TLE Plug-in Configuration File\n#\n"
        << "#  Lines with # are treated as comments\n#  and are ignored by the file parser\n#\n\n";
    // An entry ends with its key, one blank and the value, for example a boolean key followed by
    // TRUE. An empty text leaves the key alone on its line, which readLines_ does not count as a
    // fault.
    for (size_t i = 0; i < sizeof(SECTIONS) / sizeof(SECTIONS[0]); ++i)
    {
      out << SEPARATOR << "\n#\n";
      for (const char* comment : SECTIONS[i].comments)
        out << comment << '\n';
      out << (SECTIONS[i].boolean ? "# " : "#") << '\n' << SECTIONS[i].key << ' ' << values[i] << "\n\n";
    }
  };
  // The file this run read (or wrote) last is replaced only while it is what was read then:
  // another run's or a person's changes since are kept unless the person said otherwise.
  const std::string place = UTILS::filePlaceOf(fileName);
  korvCore::FileWriteOptions options;
  // Without a record to compare with, for another file or when replacing was agreed to, readBefore
  // is left unset.
  if (!replaceChanged && readRecord_.taken && place == readPlace_)
    options.readBefore = &readRecord_;
  const korvCore::FileWriteResult written = korvCore::writeFileWhole(fileName, write, options);
  if (!written.written())
  {
    // Tells a file changed by others from every other failure, so that the caller can ask and then
    // call again with replaceChanged.
    if (changedOnDisk)
      *changedOnDisk = written.failure == korvCore::FileWriteFailure::CHANGED_ON_DISK;
    if (error)
      *error = written.error;
    else
    {
      PICommon::notify("TLE: " + written.error + "\n", PICommon::NOTIFY_ERROR, "");
      std::cerr << "TLE: " << written.error << std::endl;
    }
    return 1;
  }
  configFile = fileName;
  readPlace_ = place;
  // The file just written becomes the new point of comparison; otherwise the next save would take
  // this run's own writing for a change by someone else.
  readRecord_ = written.record;
  std::cout << "Finished writing configuration file : " << fileName << std::endl;
  return 0;
}

// Reads a configuration file over the present settings and returns 0, or 1 when the file is
// missing, unreadable or of another kind. Up to that decision no setting is touched. Lines that
// are not understood are reported but do not make the load fail, and settings the file does not
// name keep their values.
int TLEPrefs::loadConfigFile(const std::string& fileName)
{
  // An empty name means that no configuration file is wanted any more, so it is forgotten in the
  // registry as well.
  if (fileName.empty())
  {
    configFile.clear();
    PURegistry::saveReg(DP_CONFIGURATION_FILE, configFile);
    return 1;
  }

  const FX::FXString name(fileName.c_str());
  if (!FX::FXStat::exists(name))
  {
    // configFile still names the last file accepted, and that name goes to the registry instead of
    // the one that failed. The other refusals below do the same.
    PURegistry::saveReg(DP_CONFIGURATION_FILE, configFile);
    // A name of a single blank is turned down without a message.
    if (fileName != " ")
      std::cerr << "Error: Cannot find file: \"" << fileName << "\"" << std::endl;
    return 1;
  }
  korvCore::InputFile in(fileName);
  if (!in.isOpen())
  {
    PURegistry::saveReg(DP_CONFIGURATION_FILE, configFile);
    const std::string why = in.reason();
    std::cerr << "Error: Cannot read file: \"" << fileName << "\": " << (why.empty() ? "it cannot be read" : why)
              << std::endl;
    return 1;
  }

  // A file of another kind is refused as a whole, with one message saying what it is
  const Refusal refusal = refusalOf(in);
  if (refusal.kind != Refusal::NONE)
  {
    PURegistry::saveReg(DP_CONFIGURATION_FILE, configFile);
    // The name is shown through printable, so control characters in it cannot upset the console.
    std::cerr << "Error: \"" << printable(fileName) << "\" ";
    if (refusal.kind == Refusal::UTF16)
      std::cerr << "is UTF-16 text; save it as UTF-8";
    else if (refusal.kind == Refusal::NOT_TEXT)
      std::cerr << "is not a configuration file: line " << refusal.line << " holds bytes that are not text";
    else
      std::cerr << "is an element-set (TLE) file, not a configuration file: name it in a configuration file with "
                << "the line \"" << DP_TLE_FILE << " " << printable(fileName) << "\"";
    std::cerr << std::endl;
    return 1;
  }

  std::cout << "Loading configuration file: \"" << fileName << "\"" << std::endl;
  configFile = fileName;
  PURegistry::saveReg(DP_CONFIGURATION_FILE, configFile);
  readLines_(in);
  // Place and record belong together: saveConfigFile and changedSinceRead use the record only for
  // a file at this same place.
  readPlace_ = UTILS::filePlaceOf(fileName);
  readRecord_ = in.record();
  return 0;
}

// Applies the lines one by one and counts those that did not read. A bad line does not stop the
// reading, and what earlier lines set stays set.
TLEPrefs::LinesRead TLEPrefs::readLines_(std::istream& in)
{
  LinesRead read;
  std::string line;
  // Each line counts, blank ones and comments too, so that the number reported is the one an
  // editor shows.
  for (size_t number = 1; korvCore::getStrippedLine(in, line); ++number)
  {
    const std::vector<std::string> words = splitWords(line);
    // A "#" anywhere in the first word makes the line a comment. Later in the line it is part of
    // the value, so a file name such as "set #2.tle" stays whole.
    if (words.empty() || words[0].find('#') != std::string::npos)
      continue;
    std::string why;
    if (words.size() == 1 || !applyConfigLine_(words, &why))
    {
      // A file name or text key alone is how an empty name is written: told as the file
      // format has it, but nothing of the person's is left out.
      static const char* const TEXT_KEYS[] = { DP_CLASSIFICATION, DP_DEFAULT_MODEL, DP_RULE_FILE, DP_TLE_FILE,
        DP_FOOTPRINT_FILE };
      const bool emptyText = words.size() == 1 &&
        std::find(std::begin(TEXT_KEYS), std::end(TEXT_KEYS), words[0]) != std::end(TEXT_KEYS);
      if (!emptyText && read.notUnderstood++ == 0)
        read.firstNotUnderstood = number;
      if (echo_)
        std::cout << std::endl << "Did not understand: " << printable(line) << (why.empty() ? "" : ": " + why)
                  << std::endl;
    }
  }
  return read;
}

// Tells what would be lost if the file were overwritten from the settings read out of it: a reason
// as text, or an empty string when every line reads. It goes through the same checks as
// loadConfigFile but changes neither these settings nor the registry.
std::string TLEPrefs::whyNotWhole(const std::string& fileName) const
{
  if (!UTILS::fileIsFile(fileName))
    return std::string();  // nothing there to lose (the writer refuses what is not a file)
  korvCore::InputFile in(fileName);
  if (!in.isOpen())
    return in.reason();
  const Refusal refusal = refusalOf(in);
  if (refusal.kind == Refusal::UTF16)
    return "it is UTF-16 text";
  if (refusal.kind == Refusal::NOT_TEXT)
    return "line " + std::to_string(refusal.line) + " holds bytes that are not text";
  if (refusal.kind == Refusal::ELEMENT_SETS)
    return "it is an element-set (TLE) file, not a configuration file";
  // A separate set of settings takes the values, and with echo_ off the trial reading prints
  // nothing.
  TLEPrefs scratch;
  scratch.echo_ = false;
  const LinesRead read = scratch.readLines_(in);
  if (read.notUnderstood == 0)
    return std::string();
  return std::to_string(read.notUnderstood) + (read.notUnderstood == 1 ? " line" : " lines") +
         " of it (the first: line " + std::to_string(read.firstNotUnderstood) + ") did not read";
}

std::string TLEPrefs::changedSinceRead(const std::string& fileName) const
{
  // The record says nothing about any other file, nor is there one before a first load or save;
  // the answer is then the empty string, as for an unchanged file.
  if (!readRecord_.taken || fileName.empty() || UTILS::filePlaceOf(fileName) != readPlace_)
    return std::string();
  return korvCore::fileChangedSinceRead(fileName, readRecord_);
}

// Applies one line, already split, to the setting its first word names. The caller must pass at
// least one word. Keys must match exactly, including case. On false no setting was changed, and
// why, if given, is filled only for a number followed by other text.
bool TLEPrefs::applyConfigLine_(const std::vector<std::string>& words, std::string* why)
{
  const std::string& key = words[0];
  std::ostream& echo = echo_ ? std::cout : quietStream();

  // Texts take the rest of the line, blanks included
  std::string* const texts[] = { &classification, &defaultModel, &ruleFile, &tleFile, &footprintFile };
  // Runs parallel to texts above: the same index must mean the same setting in both.
  const char* const textKeys[] = { DP_CLASSIFICATION, DP_DEFAULT_MODEL, DP_RULE_FILE, DP_TLE_FILE,
    DP_FOOTPRINT_FILE };
  for (size_t i = 0; i < sizeof(textKeys) / sizeof(textKeys[0]); ++i)
  {
    // handleEmbeddedSpaces puts the words after the key together again, and environment variables
    // are expanded only in the joined text.
    if (key != textKeys[i])
      continue;
    *texts[i] = korvCore::expandEnv(handleEmbeddedSpaces(words));
    // Comparing addresses tells which setting was hit. Only these two are echoed here; the file
    // names are not.
    if (texts[i] == &classification)
      echo << " Classification: " << classification << std::endl;
    else if (texts[i] == &defaultModel)
      echo << " Default Model: " << defaultModel << std::endl;
    return true;
  }

  // Every other key takes exactly one value
  if (words.size() != 2)
    return false;
  const std::string& value = words[1];
  char* end = nullptr;
  // Reads with a decimal point whatever the locale of the process, and leaves end at the first
  // character not used. It runs for every key, but only the number keys look at the result.
  const double number = korvCore::cLocaleStrtod(value.c_str(), &end);
  // The keys whose value is a double. The timer rate is left out because it is a whole number,
  // read by clampedInt further down.
  const bool realKey = key == DP_PLATFORM_DATA_LIMIT || key == DP_RADAR_FREQ || key == DP_ANT_HGT ||
    key == DP_ANT_LEN || key == DP_ANT_AZIM || key == DP_ANT_ELEV;
  if (realKey && !std::isfinite(number))
    return false;  // "nan", "inf", 1e999: no setting takes them
  // A number followed by more ("9400,5" with a decimal comma, "45,9", "12x") is no value: read as
  // far as it goes, it would be another number than the one written.
  const bool numberKey = realKey || key == DP_THREAD_TIMER;
  if (numberKey && end != value.c_str() && *end != '\0')
  {
    // For "9400,5" the reading stops at the comma, so the hint joins "9400" and "5" with a point
    // and suggests 9400.5. For "12x" the message goes without a hint.
    if (why)
      *why = "\"" + printable(value) + "\" is not a number" +
             (*end == ',' ? std::string(" (decimals are written with a point: ") +
                              printable(value.substr(0, static_cast<size_t>(end - value.c_str()))) + "." +
                              printable(std::string(end + 1)) + ")"
                          : std::string());
    return false;
  }
  if (key == DP_CLASSIFICATION_COLOR)
  {
    classificationColor = hexColor(value);
    echo << " Classification Color: " << " = 0x" << hexText(classificationColor) << std::endl;
  }
  else if (key == DP_PLATFORM_DATA_LIMIT)
  {
    platformDataLimit = number;
    echo << " Platform Data Limit: " << platformDataLimit << std::endl;
  }
  else if (key == DP_THREAD_TIMER)
  {
    // Out of range is not refused but brought to the nearest limit, and the echo shows the rate
    // that is really used.
    threadTimer = clampedInt(value, MIN_THREAD_TIMER, MAX_THREAD_TIMER);
    echo << " Thread Timer: " << threadTimer << std::endl;
  }
  else if (key == DP_DEBUG_OUTPUT)
  {
    debugOutput = isTrueText(value);
    echo << " Debug Output: " << debugOutput << std::endl;
  }
  else if (key == DP_APPEND)
  {
    append = isTrueText(value);
    echo << " Append: " << append << std::endl;
  }
  else if (key == DP_CENTER_SATELLITE)
  {
    centerSatellite = isTrueText(value);
    echo << " Center Satellite: " << centerSatellite << std::endl;
  }
  else if (key == DP_ADD_FOOTPRINT)
  {
    addFootprint = isTrueText(value);
    echo << " Show Footprint: " << addFootprint << std::endl;
  }
  else if (key == DP_RADAR_FREQ)
  {
    // The setter may change the number, so the member is echoed and not the value read: 0.5 in the
    // file shows as 1.
    setRadarFreq(number);
    echo << " Radar Freq: " << radarFreq << std::endl;
  }
  else if (key == DP_ANT_HGT)
  {
    setAntHgt(number);
    echo << " Antenna Hgt: " << antHgt << std::endl;
  }
  else if (key == DP_ANT_LEN)
  {
    setAntLen(number);
    echo << " Antenna Len: " << antLen << std::endl;
  }
  else if (key == DP_ANT_AZIM)
  {
    // As with the other antenna settings, the echo shows the angle after limiting: 400 in the file
    // shows as 359.
    setAntAzim(number);
    echo << " Antenna Azim: " << antAzim << std::endl;
  }
  else if (key == DP_ANT_ELEV)
  {
    setAntElev(number);
    echo << " Antenna Elev: " << antElev << std::endl;
  }
  else
    return false;
  return true;
}

// Drops the fraction toward zero, 3600.9 to 3600 and -2.7 to -2. Casting a NaN or a double beyond
// the range of int is undefined in C++, so these are caught first: NaN gives 0, and 1e12 gives the
// largest int.
int truncatedToInt(double value)
{
  if (std::isnan(value))
    return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Writes the spelling that isTrueText recognises, so saved booleans read back unchanged.
std::string boolStr(bool value)
{
  return value ? "TRUE" : "FALSE";
}

// Joins the words after the key, which is words[0], with one blank between them: a key followed by
// "my" and "file.tle" gives "my file.tle". Several blanks in a row were already lost in splitWords
// and come back as one. A key alone gives an empty string.
std::string handleEmbeddedSpaces(const std::vector<std::string>& words)
{
  std::string value;
  for (size_t i = 1; i < words.size(); ++i)
  {
    if (i > 1)
      value += ' ';
    value += words[i];
  }
  return value;
}

