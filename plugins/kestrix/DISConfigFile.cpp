// The DIS configuration file: one "KEYWORD value..." line per setting, applied in
// file order; '#' in the first token makes a comment line. Every accepted line is
// echoed on standard output ("<label><new value>"); a line that is not understood is
// shown there too and skipped.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <type_traits>
#include <variant>

#include "core/FileRead.h"
#include "core/Constants.h"
#include "core/NumberText.h"
#include "core/String.h"
#include "core/ValidNumber.h"
#include "framework/common/PICommonCore.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DISUtilities.h"
#include "pluginutils/PURegistry.h"
#include "utils/FileBase.h"

namespace DISPlugin
{
namespace
{
// A line that is not understood is quoted up to this many bytes (control bytes and
// bytes that are not UTF-8 as \xNN): a file of another kind puts no escape sequence
// or NUL on the terminal.
constexpr std::size_t QUOTED_CONFIG_LINE_BYTES = 200;

// How many tokens (keyword included) a keyword takes.
enum class Tokens
{
  Exactly2,
  AtLeast1,
  AtLeast2
};

// How the value tokens become the member's value.
enum class Conversion
{
  Text,         // the second token
  Integer,      // strtol, base 10, low bits of the member
  ThreadTimer,  // as an unsigned integer, limited to 1..100
  Real,         // strtod (of the "C" locale, as every number here)
  StrictReal,   // a decimal number or the line is dropped, then strtod
  Boolean,      // "TRUE" in any case
  Hexadecimal,  // strtoul, base 16
  Joined,       // the value tokens joined by one blank
  Interface,    // nothing: empty; else the second token
  RuleFile,     // joined, no echo
  ModelFile     // joined, loaded as a model mapping file, no echo
};

typedef std::variant<std::string DISPrefs::*, std::uint16_t DISPrefs::*, std::int32_t DISPrefs::*,
                     std::uint32_t DISPrefs::*, double DISPrefs::*, bool DISPrefs::*>
    Member;

struct Keyword
{
  const std::string* name;
  Tokens tokens;
  Conversion conversion;
  Member member;
  const char* echo;  // null: no echo line
};

const Keyword kKeywords[] = {
    {&DP_NNS_IP, Tokens::Exactly2, Conversion::Text, &DISPrefs::ipAddress, " DIS IP: "},
    {&DP_NNS_PORT, Tokens::Exactly2, Conversion::Integer, &DISPrefs::port, " DIS Port: "},
    {&DP_DIS_IFACE, Tokens::AtLeast1, Conversion::Interface, &DISPrefs::networkInterface, " DIS IFace: "},
    {&DP_DIS_TTL, Tokens::Exactly2, Conversion::Integer, &DISPrefs::ttl, " DIS TTL: "},
    {&DP_PUBLISHER_TIMEOUT, Tokens::Exactly2, Conversion::Real, &DISPrefs::publisherTimeout, " Publisher Timeout: "},
    {&DP_PLATFORM_TIMEOUT, Tokens::Exactly2, Conversion::Real, &DISPrefs::platformTimeout, " Platform Timeout: "},
    {&DP_EMISSION_TIMEOUT, Tokens::Exactly2, Conversion::Real, &DISPrefs::emissionTimeout, " Emission Timeout: "},
    {&DP_PLATFORM_DATA_LIMIT, Tokens::Exactly2, Conversion::Real, &DISPrefs::platformDataLimit,
     " Platform Data Limit: "},
    {&DP_EXERCISE_ID_FILTER, Tokens::Exactly2, Conversion::Integer, &DISPrefs::exerciseIdFilter,
     " Exercise ID Filter: "},
    {&DP_THREAD_TIMER, Tokens::Exactly2, Conversion::ThreadTimer, &DISPrefs::threadTimer, " Thread Timer: "},
    {&DP_DEBUG_OUTPUT, Tokens::Exactly2, Conversion::Boolean, &DISPrefs::debugOutput, " Debug Output: "},
    {&DP_APPEND_SCENARIO, Tokens::Exactly2, Conversion::Boolean, &DISPrefs::appendScenario, " Append Scenario: "},
    {&DP_USE_TIME_OF_ARRIVAL, Tokens::Exactly2, Conversion::Boolean, &DISPrefs::useTimeOfArrival,
     " Use Time Of Arrival: "},
    {&DP_MESSAGE_OVERLAY, Tokens::Exactly2, Conversion::Boolean, &DISPrefs::messageOverlay, " Message Overlay: "},
    {&DP_REFERENCE_LATITUDE, Tokens::Exactly2, Conversion::StrictReal, &DISPrefs::referenceLatitude,
     " Reference Latitude: "},
    {&DP_REFERENCE_LONGITUDE, Tokens::Exactly2, Conversion::StrictReal, &DISPrefs::referenceLongitude,
     " Reference Longitude: "},
    {&DP_REFERENCE_ALTITUDE, Tokens::Exactly2, Conversion::StrictReal, &DISPrefs::referenceAltitude,
     " Reference Altitude: "},
    {&DP_OFFSET_TIME, Tokens::Exactly2, Conversion::StrictReal, &DISPrefs::offsetTime, " Offset Time: "},
    {&DP_REFERENCE_YEAR, Tokens::Exactly2, Conversion::Integer, &DISPrefs::referenceYear, " Reference Year: "},
    {&DP_CLASSIFICATION_COLOR, Tokens::Exactly2, Conversion::Hexadecimal, &DISPrefs::classificationColor,
     " Classification Color: "},
    {&DP_CLASSIFICATION, Tokens::AtLeast2, Conversion::Joined, &DISPrefs::classification, " Classification: "},
    {&DP_ANIMATED_LINE_SPEED, Tokens::Exactly2, Conversion::Integer, &DISPrefs::animatedLineSpeed,
     " Animated Line Speed: "},
    {&DP_ANIMATED_LINE_WIDTH, Tokens::Exactly2, Conversion::Integer, &DISPrefs::animatedLineWidth,
     " Animated Line Width: "},
    {&DP_ANIMATED_LINE_SEGMENTS, Tokens::Exactly2, Conversion::Integer, &DISPrefs::animatedLineSegments,
     " Animated Line Arc Segments: "},
    {&DP_ANIMATED_LINE_DISTANCE, Tokens::Exactly2, Conversion::Integer, &DISPrefs::animatedLineDistance,
     " Max Display Distance: "},
    {&DP_WEAPON_PERSISTENCE, Tokens::Exactly2, Conversion::Integer, &DISPrefs::weaponPersistence,
     " Weapon Persistence: "},
    {&DP_DEFAULT_MODEL, Tokens::AtLeast2, Conversion::Joined, &DISPrefs::defaultModel, " Default Model: "},
    {&DP_DEFAULT_GROUND_MODEL, Tokens::AtLeast2, Conversion::Joined, &DISPrefs::defaultGroundModel,
     " Default Ground Model: "},
    {&DP_DEFAULT_AIR_MODEL, Tokens::AtLeast2, Conversion::Joined, &DISPrefs::defaultAirModel,
     " Default Air Model: "},
    {&DP_DEFAULT_SURFACE_MODEL, Tokens::AtLeast2, Conversion::Joined, &DISPrefs::defaultSurfaceModel,
     " Default Surface Model: "},
    {&DP_DEFAULT_SUBSURFACE_MODEL, Tokens::AtLeast2, Conversion::Joined, &DISPrefs::defaultSubsurfaceModel,
     " Default Subsurface Model: "},
    {&DP_DEFAULT_SPACE_MODEL, Tokens::AtLeast2, Conversion::Joined, &DISPrefs::defaultSpaceModel,
     " Default Space Model: "},
    {&DP_DEFAULT_DETONATION_MODEL, Tokens::AtLeast2, Conversion::Joined, &DISPrefs::defaultDetonationModel,
     " Default Detonation Model: "},
    {&DP_RULE_FILE, Tokens::AtLeast2, Conversion::RuleFile, &DISPrefs::ruleFile, nullptr},
    {&DP_MODEL_FILE, Tokens::AtLeast2, Conversion::ModelFile, &DISPrefs::modelFile, nullptr},
};

const Keyword* findKeyword(const std::string& name)
{
  for (const Keyword& k : kKeywords)
  {
    if (*k.name == name)
      return &k;
  }
  return nullptr;
}

bool acceptsCount(Tokens rule, std::size_t count)
{
  switch (rule)
  {
    case Tokens::Exactly2:
      return count == 2;
    case Tokens::AtLeast1:
      return count >= 1;
    case Tokens::AtLeast2:
      return count >= 2;
  }
  return false;
}

// The member's new value as the echo line shows it.
std::string echoText(const DISPrefs& prefs, const Keyword& k)
{
  if (k.conversion == Conversion::Hexadecimal)
  {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08" PRIx32, prefs.*std::get<std::uint32_t DISPrefs::*>(k.member));
    return text;
  }
  return std::visit(
      [&prefs](auto member) -> std::string {
        const auto& value = prefs.*member;
        typedef std::decay_t<decltype(value)> T;
        if constexpr (std::is_same_v<T, std::string>)
          return value;
        else if constexpr (std::is_same_v<T, bool>)
          return value ? "TRUE" : "FALSE";
        else if constexpr (std::is_same_v<T, double>)
        {
          std::ostringstream text;
          text << value;
          return text.str();
        }
        else
          return std::to_string(value);
      },
      k.member);
}

// Stores an integer in the member's width (the low bits).
void storeInteger(DISPrefs& prefs, const Member& member, long value)
{
  std::visit(
      [&prefs, value](auto m) {
        typedef std::decay_t<decltype(prefs.*m)> T;
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
          prefs.*m = static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<unsigned long>(value)));
      },
      member);
}

// Applies one line; false when it is not understood.
bool applyLine(DISPrefs& prefs, const std::vector<std::string>& tokens)
{
  const Keyword* k = findKeyword(tokens[0]);
  if (k == nullptr || !acceptsCount(k->tokens, tokens.size()))
    return false;
  const std::string value = tokens.size() >= 2 ? tokens[1] : std::string();
  switch (k->conversion)
  {
    case Conversion::Text:
      prefs.*std::get<std::string DISPrefs::*>(k->member) = value;
      break;
    case Conversion::Interface:
      prefs.*std::get<std::string DISPrefs::*>(k->member) = value;
      break;
    case Conversion::Joined:
    case Conversion::RuleFile:
      prefs.*std::get<std::string DISPrefs::*>(k->member) = handleEmbeddedSpaces(tokens);
      break;
    case Conversion::ModelFile:
      prefs.loadModels(handleEmbeddedSpaces(tokens));
      break;
    case Conversion::Integer:
      storeInteger(prefs, k->member, std::strtol(value.c_str(), nullptr, 10));
      break;
    case Conversion::ThreadTimer:
      prefs.*std::get<std::uint32_t DISPrefs::*>(k->member) =
          limitThreadTimer(static_cast<std::uint32_t>(std::strtol(value.c_str(), nullptr, 10)));
      break;
    case Conversion::Real:
      prefs.*std::get<double DISPrefs::*>(k->member) = korvCore::cLocaleStrtod(value.c_str());
      break;
    case Conversion::StrictReal:
      // A value that is not a number leaves the member alone, silently.
      if (!korvCore::stringIsRealNumber(value, true, true))
        return true;
      prefs.*std::get<double DISPrefs::*>(k->member) = korvCore::cLocaleStrtod(value.c_str());
      break;
    case Conversion::Boolean:
      prefs.*std::get<bool DISPrefs::*>(k->member) = korvCore::caseCompare(value, "TRUE") == 0;
      break;
    case Conversion::Hexadecimal:
      prefs.*std::get<std::uint32_t DISPrefs::*>(k->member) =
          static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 16));
      break;
  }
  if (k->echo != nullptr)
    std::cout << k->echo << echoText(prefs, *k) << "\n" << std::flush;
  return true;
}
}

std::vector<std::string> splitTokens(const std::string& line)
{
  std::vector<std::string> tokens;
  const std::string& separators = korvCore::STR_WHITE_SPACE_CHARS;
  std::size_t begin = line.find_first_not_of(separators);
  while (begin != std::string::npos)
  {
    const std::size_t end = line.find_first_of(separators, begin);
    tokens.push_back(line.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    begin = end == std::string::npos ? end : line.find_first_not_of(separators, end);
  }
  return tokens;
}

std::string handleEmbeddedSpaces(const std::vector<std::string>& tokens)
{
  if (tokens.size() < 2)
    return std::string();
  std::string joined = tokens[1];
  for (std::size_t i = 2; i < tokens.size(); ++i)
    joined += " " + tokens[i];
  return joined;
}

bool startsAsUtf16(std::istream& in) { return korvCore::utf16ByteOrderAtStart(in) != korvCore::Utf16Mark::NONE; }

int DISPrefs::loadConfigFile(const std::string& fileName)
{
  if (fileName.empty())
  {
    configurationFile.clear();
    PURegistry::saveReg(DP_CONFIGURATION_FILE, configurationFile);
    return 1;
  }
  // Missing is told as missing; a file that is there but cannot be read says why (a
  // folder, a device or a pipe is never opened: a pipe would block the host).
  korvCore::InputFile in;
  if (fileName != " ")
    in.open(fileName);
  const std::string why = fileName == " " || in.isOpen() ? std::string() : in.reason();
  if (!in.isOpen() || !in)
  {
    if (fileName == " ")
      return 1;
    if (why == "no such file")
      PICommon::notify("Cannot find file: \"" + fileName + "\"\n", PICommon::NOTIFY_ERROR, "");
    else
      PICommon::notify("Cannot read the DIS configuration file \"" + fileName + "\": " +
                           (why.empty() ? std::string("it cannot be read") : why) + "\n",
                       PICommon::NOTIFY_ERROR, "");
    return 1;
  }
  // Text in UTF-16 (Notepad's "Unicode") has a NUL byte in every character: no line of
  // it could be read, and one sentence says so instead of one line for each.
  if (startsAsUtf16(in))
  {
    PICommon::notify("Cannot read the DIS configuration file \"" + fileName +
                         "\": it is UTF-16 text; save it as UTF-8\n",
                     PICommon::NOTIFY_ERROR, "");
    return 1;
  }
  PICommon::notify("Loading configuration file: \"" + fileName + "\"\n", PICommon::NOTIFY_INFO, "");
  // The registry names the file once it has opened, never a file that was not read.
  configurationFile = fileName;
  PURegistry::saveReg(DP_CONFIGURATION_FILE, configurationFile);

  std::string line;
  while (korvCore::getStrippedLine(in, line))
  {
    const std::vector<std::string> tokens = splitTokens(line);
    if (tokens.empty() || tokens[0].find('#') != std::string::npos)
      continue;
    if (!applyLine(*this, tokens))
      std::cout << "\nDid not understand: " << korvCore::quotedForMessage(line, QUOTED_CONFIG_LINE_BYTES) << "\n"
                << std::flush;
  }
  return 0;
}
}
