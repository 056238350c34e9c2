// The GOG keyword handlers of GOGFileLoader: what each keyword's arguments are, their
// units and conversions, what they set and what they report.
//
// Numbers are decimal, read from the start of their token as strtod and strtol read them
// in the "C" locale, whatever the process locale (a decimal point, never a comma): trailing
// text is ignored and a token that does not start with a number reads as 0, silently.
// A line whose number argument is hexadecimal, an infinity or a NaN, does not fit a
// double, or is a size of less than a micrometre (which the writers cannot tell from
// none) is refused with its message before its keyword acts: the text a writer saves
// reads back the same.
// Latitudes, longitudes and box bounds are degree texts (korvCore::
// getAngleFromDegreeString). Word arguments compare without regard to case unless a
// handler says otherwise. After any message the handler stops; what it changed before
// that is said where it matters.

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_map>

#include "core/Angle.h"
#include "core/AngleString.h"
#include "core/Coordinate.h"
#include "core/CoordinateConverter.h"
#include "core/GeoConstants.h"
#include "core/MagneticVariance.h"
#include "core/Mgrs.h"
#include "core/NumberText.h"
#include "core/Seconds.h"
#include "core/String.h"
#include "core/TimeStamp.h"
#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "gog/GOGDistance.h"
#include "gog/GOGFileLoader.h"
#include "gog/GOGTokenizer.h"

namespace
{
// Converts the radians that the MGRS reader and the coordinate converter return into the degrees
// in which points, centres and the reference are kept here.
constexpr double kRadToDeg = 57.29577951308232;

// An annotation's name is written as its text, where underscores read back as blanks.
const char* const kAnnotationNameRefused =
    "Annotation name that would not read back as written (underscores read as blanks)";

// Number of arguments (the keyword not counted).
std::size_t argCount(const GOGFileLoader::Tokens& tokens)
{
  // The test for an empty line matters because size() is unsigned: 0 - 1 would wrap to a huge
  // count, and a handler would then index tokens that do not exist.
  return tokens.empty() ? 0 : tokens.size() - 1;
}

// The value of a plain decimal text, [+-]digits[.digits] with at most 15 digits,
// exactly as strtod rounds it: the digits form an integer below 2^53 and the power of
// ten is exact, so the one division rounds correctly (Clinger's fast path). False for
// any other text.
bool plainDecimal(const std::string& token, double& value)
{
  // Indexed by the number of digits after the point. The limit of 15 digits in the loop below also
  // bounds that index, so raising the limit needs a longer table as well as a new look at
  // exactness.
  static const double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = token.data();
  const char* const end = p + token.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-'))
  {
    negative = *p == '-';
    ++p;
  }
  std::uint64_t mantissa = 0;
  int digits = 0;
  int fractionDigits = 0;
  bool point = false;
  for (; p != end; ++p)
  {
    if (*p >= '0' && *p <= '9')
    {
      // Leading zeros count as digits too, so a long text such as "0000000000000001" (16 digits)
      // returns false here and goes through the slower strtod path, with the same value as a
      // result.
      if (++digits > 15)
        return false;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
      if (point)
        ++fractionDigits;
    }
    else if (*p == '.' && !point)
    {
      point = true;
    }
    else
    {
      return false;
    }
  }
  // A lone sign, a lone point or an empty token ends the loop without a digit and is no number.
  // One digit on either side of the point is enough: "5." and ".5" both pass.
  if (digits == 0)
    return false;
  // For "-12.50" the loop leaves mantissa 1250 and fractionDigits 2, so the magnitude is 1250 /
  // 100 = 12.5 and the value -12.5. The output is written only on success; callers keep their own
  // value otherwise.
  const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
  value = negative ? -magnitude : magnitude;
  return true;
}

// Folds ASCII letters only and does not ask the process locale, as tolower would, so that keywords
// and number spellings are recognised alike everywhere.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the token, after blanks and a sign, spells a number that is not decimal: a
// hexadecimal one ("0x..."), an infinity or a NaN, all of which strtod would take.
bool nonDecimal(const std::string& token)
{
  std::size_t i = 0;
  while (i < token.size() && (token[i] == ' ' || token[i] == '\t'))
    ++i;
  if (i < token.size() && (token[i] == '+' || token[i] == '-'))
    ++i;
  // Fewer than two characters after the sign cannot spell any of the three forms. This also guards
  // the two reads below.
  if (token.size() - i < 2)
    return false;
  const char a = lower(token[i]);
  const char b = lower(token[i + 1]);
  // Once the first character is a zero only the hexadecimal prefix matters: "0x1F" gives true,
  // "0.5" and "007" give false.
  if (a == '0')
    return b == 'x';
  if (token.size() - i < 3)
    return false;
  const char c = lower(token[i + 2]);
  return (a == 'i' && b == 'n' && c == 'f') || (a == 'n' && b == 'a' && c == 'n');
}

// Reads one number token in two stages: the exact fast path takes the usual short decimals, and
// the strtod path takes the rest, such as exponents, long digit strings or trailing text. A
// non-decimal form gives 0 here, but refuseNumbers_ can report such a token for the keywords in
// its table.
double number(const std::string& token)
{
  double value = 0.0;
  if (plainDecimal(token, value))
    return value;
  // Numbers are decimal: no other form is read as one.
  if (nonDecimal(token))
    return 0.0;
  return korvCore::cLocaleStrtod(token.c_str());
}

// The keywords whose arguments are numbers or degree texts: the first such argument, and
// whether the value is a size in range units (radius, axes) or in altitude units (height).
struct NumericArguments
{
  // Index into the token vector, where 0 is the keyword itself. It is 1 for most keywords and 2
  // for "extrude", whose first argument is a true/false word.
  std::size_t first;
  enum Size { NONE, RANGE, ALTITUDE } size;
};

// Table that refuseNumbers_ consults. The keys are lower case and looked up as they stand. A
// keyword missing here has its numbers accepted unchecked, so a new numeric keyword needs an
// entry, and a new size keyword also needs its first letter in the filter string of
// refuseNumbers_.
const std::unordered_map<std::string, NumericArguments, GOGFileLoader::KeywordHash>& numericKeywords()
{
  using N = NumericArguments;
  static const std::unordered_map<std::string, NumericArguments, GOGFileLoader::KeywordHash> table = {
      {"ll", {1, N::NONE}},          {"lla", {1, N::NONE}},          {"latlon", {1, N::NONE}},
      {"xy", {1, N::NONE}},          {"xyz", {1, N::NONE}},          {"centerll", {1, N::NONE}},
      {"centerlla", {1, N::NONE}},   {"centerlatlon", {1, N::NONE}}, {"centerxy", {1, N::NONE}},
      {"centerxyz", {1, N::NONE}},   {"ref", {1, N::NONE}},          {"referencepoint", {1, N::NONE}},
      {"anglestart", {1, N::NONE}},  {"angleend", {1, N::NONE}},     {"angledeg", {1, N::NONE}},
      {"latlonaltbox", {1, N::NONE}}, {"orient", {1, N::NONE}},      {"scale", {1, N::NONE}},
      {"fontsize", {1, N::NONE}},    {"linewidth", {1, N::NONE}},    {"pointsize", {1, N::NONE}},
      {"extrude", {2, N::NONE}},     {"radius", {1, N::RANGE}},      {"diameter", {1, N::RANGE}},
      {"innerradius", {1, N::RANGE}}, {"majoraxis", {1, N::RANGE}},  {"minoraxis", {1, N::RANGE}},
      {"semimajoraxis", {1, N::RANGE}}, {"semiminoraxis", {1, N::RANGE}}, {"height", {1, N::ALTITUDE}}};
  return table;
}

// Whether a token may spell a number that is not decimal or does not fit a double: it has
// one of the letters of "0x", "inf", "nan" or an exponent, or hundreds of characters.
bool mayNotReadBack(const std::string& token)
{
  // A decimal of at most 300 characters without an exponent stays below 1e300 and so fits a
  // double, whose limit is about 1.8e308. Only longer texts need to be converted to find out.
  if (token.size() > 300)
    return true;
  for (char c : token)
  {
    switch (c)
    {
      case 'x': case 'X': case 'e': case 'E': case 'i': case 'I': case 'n': case 'N':
        return true;
      default:
        break;
    }
  }
  return false;
}

// Tells refuseNumbers_ whether a short token can still overflow: "1e999" has five characters but
// no finite double value.
bool hasExponentMark(const std::string& token)
{
  for (char c : token)
    if (c == 'e' || c == 'E')
      return true;
  return false;
}

// The "3d" sub-keywords whose argument (token 2) is a number.
bool numeric3dKeyword(const std::string& word)
{
  // "name", "follow" and "billboard" are left out because they take text, letters or nothing; a
  // name such as "nancy" must not be refused as a NaN. A new numeric sub-keyword in threeDTable_
  // belongs in this list as well.
  static const char* const words[] = {"offsetalt", "offsetcourse", "offsetpitch", "offsetroll"};
  for (const char* w : words)
    if (korvCore::caseCompare(word, w) == 0)
      return true;
  return false;
}

// Reads a whole number and stops at the first character that is no digit, so "12.7" gives 12 and
// "abc" gives 0. Where long is wider than int the value is clamped to the int range instead of
// being cut to its low bits.
int integer(const std::string& token)
{
  const long value = std::strtol(token.c_str(), nullptr, 10);
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}

bool same(const std::string& word, const char* expected)
{
  return korvCore::caseCompare(word, expected) == 0;
}

// A degree text; false when it is none. Of a text that is no angle for more than its
// being none (minutes or seconds of 60 or more: "36,85" is no decimal), `why` gets the
// token and the reason, when it holds none yet.
bool angle(const std::string& token, double& degrees, std::string& why)
{
  // A plain decimal is its own degree value (the degree reader would strtod it alike).
  if (plainDecimal(token, degrees))
    return true;
  std::string reason;
  // The reader returns 0 for success. Its reason text is compared literally below, so a change of
  // the wording "is not an angle" in the reader would make the plain case show up in messages too.
  if (korvCore::getAngleFromDegreeString(token, false, degrees, reason) == 0)
    return true;
  // Only the first reason is kept: callers pass the same `why` for each angle of a line, and the
  // message names the token that failed first.
  if (why.empty() && reason != "is not an angle")
    why = "\"" + korvCore::quotedForMessage(token) + "\" " + reason;
  return false;
}

// A keyword's message of invalid values with the reason, when there is one:
// "CenterLL command has invalid values: \"36,85\" is not an angle: minutes 85 are not below 60."
std::string withReason(std::string message, const std::string& why)
{
  if (why.empty())
    return message;
  // The closing full stop is moved behind the reason. A message without one, such as that of
  // LatLonAltBox, gets none added.
  const bool stop = !message.empty() && message.back() == '.';
  if (stop)
    message.pop_back();
  return message + ": " + why + (stop ? "." : "");
}

// An angle brought into [0, 360).
double wrapDegrees(double value) { return korvCore::angFixDegrees(value, korvCore::ANGLEEXTENTS_TWOPI); }

// Tokens from `first` on, joined by single blanks.
std::string joined(const GOGFileLoader::Tokens& tokens, std::size_t first)
{
  // Blanks between tokens are reduced to one and whatever the tokenizer took away is not restored.
  // That is why texts built here are checked with readsBack_ before they are stored.
  std::string text;
  for (std::size_t i = first; i < tokens.size(); ++i)
  {
    if (i > first)
      text += ' ';
    text += tokens[i];
  }
  return text;
}

// A font size as an output stream writes a double by default (8, 12.5).
std::string sizeText(double size)
{
  // The default stream format keeps six significant digits and drops trailing zeros, so 12.50
  // becomes "12.5" in the font name.
  std::ostringstream text;
  text << size;
  return text.str();
}
}

// ---------------------------------------------------------------------------
// Helpers

bool GOGFileLoader::positionRefused_(double first, double second, double third) const
{
  // Every number of a line can be finite and the result still not be, since unit conversion,
  // scaling or the change of coordinates may overflow. True means that the message has been given
  // and the caller must drop the position without storing any part of it.
  if (std::isfinite(first) && std::isfinite(second) && std::isfinite(third))
    return false;
  error_("Position out of range: it has no finite value");
  return true;
}

// Common end of the point keywords. The caller must have checked currentObject_, which is used
// here without a test. The first two values are degrees in absolute files and scaled metres in
// relative ones; the third is in the file's altitude units.
void GOGFileLoader::addPoint_(double first, double second, double third)
{
  if (!positionRefused_(first, second, third))
    currentObject_->addPoint(first, second, third, skipRepeatedPoints_);
}

// Simulates saving and loading: the keyword and the text are put on one line, split again and
// joined from token `first`. The text passes only if it comes out identical. With two blanks in "a
// b" the split gives a and b, the join "a b", and the text is refused.
bool GOGFileLoader::readsBack_(const char* keyword, std::size_t first, const std::string& text,
                               bool underscores) const
{
  Tokens tokens;
  const std::string line = keyword + text;
  // The loader's own tokenizer is preferred, so that the check splits the line as loading does; a
  // fresh one stands in when none is set.
  if (tokenizer_ != nullptr)
    tokenizer_->split(line, tokens);
  else
    GOG::Tokenizer().split(line, tokens);
  std::string again = joined(tokens, first);
  // Annotation texts turn underscores into blanks on loading, so the same step is repeated here
  // before comparing. Names given by "3d name" keep their underscores and pass false.
  if (underscores)
    for (char& c : again)
      if (c == '_')
        c = ' ';
  return again == text;
}

bool GOGFileLoader::annotationCarries_(const std::string& name) const
{
  // An annotation's name is its text: the writer writes it on the annotation line, and
  // after it on the name line. The annotation line has to read back first.
  Tokens tokens;
  const std::string line = "annotation " + name;
  if (tokenizer_ != nullptr)
    tokenizer_->split(line, tokens);
  else
    GOG::Tokenizer().split(line, tokens);
  // A name that yields no argument would leave an annotation line without text, which
  // annotationCommand_ refuses.
  if (argCount(tokens) < 1)
    return false;
  std::string text = joined(tokens, 1);
  for (char& c : text)
    if (c == '_')
      c = ' ';
  // The first pass above turned the name into the text a load would give; this second pass asks
  // whether that text survives being written and read once more. Both have to hold, for the saved
  // annotation to be stable.
  return readsBack_("annotation ", 1, text, true);
}

// Check of a whole line before its handler runs; true means that a message was given and the line
// must not be carried out. A cheap filter comes first, then the table gives the arguments to test,
// and the first bad token ends the search.
bool GOGFileLoader::refuseNumbers_(const std::string& keyword, const Tokens& tokens) const
{
  // Most lines are positions of plain decimals: nothing to look at closely.
  bool closer = keyword.empty() || std::strchr("rdimsh", keyword[0]) != nullptr;  // the size keywords' letters
  for (std::size_t i = 1; i < tokens.size() && !closer; ++i)
    closer = mayNotReadBack(tokens[i]);
  if (!closer)
    return false;
  NumericArguments arguments{0, NumericArguments::NONE};
  if (keyword.size() == 2 && keyword[0] == '3' && keyword[1] == 'd')
  {
    // Too few tokens is not reported here: the sub-keyword's handler has its own message for a
    // missing argument.
    if (tokens.size() < 3 || !numeric3dKeyword(tokens[1]))
      return false;
    arguments.first = 2;
  }
  else
  {
    const auto found = numericKeywords().find(keyword);
    if (found == numericKeywords().end())
      return false;
    arguments = found->second;
  }
  for (std::size_t i = arguments.first; i < tokens.size(); ++i)
  {
    const std::string& token = tokens[i];
    const char* problem = nullptr;
    // Degree texts with a hemisphere letter go through: "36N" gets past the filter because of its
    // N, but starts with a digit and is no NaN. "nan", "-inf" and "0x10" are refused.
    if (nonDecimal(token))
    {
      problem = "Not a decimal number: ";
    }
    // Only an exponent or hundreds of digits take a decimal beyond a double; sizes are
    // read here to see that they are not below a micrometre.
    else if (arguments.size != NumericArguments::NONE || token.size() > 300 || hasExponentMark(token))
    {
      const double value = number(token);
      if (!std::isfinite(value))
        problem = "Number out of range: ";
      else if (arguments.size != NumericArguments::NONE)
      {
        // The comparison is made in metres, so the units in force on this line decide: the same
        // figure may pass in kilometres and fail in millimetres. The absolute value is taken so
        // that negative sizes are judged alike, and an exact 0 passes as "no size".
        const double metres = std::fabs(arguments.size == NumericArguments::ALTITUDE ? altitudeToMetres_(value)
                                                                                      : rangeToMetres_(value));
        if (metres > 0.0 && metres < MIN_SIZE_METRES)
          problem = "Size below a micrometre: ";
      }
    }
    if (problem)
    {
      error_((problem + token).c_str());
      return true;
    }
  }
  return false;
}

// Uses the range units in force when the line is read. A later units keyword therefore does not
// rescale values that were stored before it.
double GOGFileLoader::rangeToMetres_(double value) const
{
  return UTILS::unitsConvertValue(rangeUnits_, UTILS::UNITS_METERS, value);
}

// Two altitude units meet here: altitudeUnits_ is what the lines are written in and can change
// from line to line, while file_->altitudeUnits is what positions are stored in. Heights and
// centre altitudes are stored in the second one.
double GOGFileLoader::altitudeToFile_(double value) const
{
  return UTILS::unitsConvertValue(altitudeUnits_, file_->altitudeUnits, value);
}

double GOGFileLoader::altitudeToMetres_(double value) const
{
  return UTILS::unitsConvertValue(altitudeUnits_, UTILS::UNITS_METERS, value);
}

// Last step of the altitude path used by the positions: line units to metres, vertical datum shift
// in metres, then metres to the file's units. The datum shift must stay in the middle, since
// convertHeight is fed metres.
double GOGFileLoader::metresToFile_(double value) const
{
  return UTILS::unitsConvertValue(UTILS::UNITS_METERS, file_->altitudeUnits, value);
}

double GOGFileLoader::fileToMetres_(double value) const
{
  return UTILS::unitsConvertValue(file_->altitudeUnits, UTILS::UNITS_METERS, value);
}

// A shape may start only inside a block that holds no shape yet. True means the message was given
// and the handler must return before it resets sizes or angles, because those still belong to the
// open shape.
bool GOGFileLoader::refuseShape_(const char* message) const
{
  if (inBlock_ && !currentObject_)
    return false;
  error_(message);
  return true;
}

// Makes the new object the target of the keywords that follow. If the factory gave null,
// currentObject_ stays null and later position and size keywords report that no object was
// created.
void GOGFileLoader::startShape_(CPGOGObject* object)
{
  currentObject_ = object;
  initializeGogObject_(object);
}

// Shifts an altitude from WGS84 to mean sea level under the chosen gravity model. The altitude is
// in metres, latitude and longitude in radians. With WGS84 chosen, or without a factory or
// converter, it comes back unchanged, so callers can apply it to every altitude.
double GOGFileLoader::convertHeight(double altitude, double lat, double lon)
{
  if (verticalDatum_ < 2 || verticalDatum_ > 4)
    return altitude;
  korvCore::DatumConvert* converter = factory_ ? factory_->getDatumConvert() : nullptr;
  if (!converter)
    return altitude;
  // The model is picked by the year of the time passed to the converter. verticalDatumCommand_
  // stores 2, 3 or 4 for the EGM names, hence the offset of 2: EGM1996 is 3, index 1, year 1996.
  static const int kYears[] = {1984, 1996, 2008};
  const korvCore::TimeStamp time(kYears[verticalDatum_ - 2], korvCore::Seconds());
  return converter->convertVerticalDatum(korvCore::Vec3(lat, lon, altitude), time, korvCore::COORD_SYS_LLA,
                                         korvCore::VERTDATUM_WGS84, korvCore::VERTDATUM_MSL, 0.0);
}

// Turns a colour keyword's arguments into a colour. One argument is color1 to color7 or a name;
// with two, the second is a hexadecimal word and the first is not looked at. Each failing path
// reports and assigns default colour 1, so the target is set whatever the input.
void GOGFileLoader::getGOGcolor(const Tokens& tokens, OpenGLColor* color)
{
  const std::size_t count = argCount(tokens);
  if (count == 1)
  {
    const std::string& word = tokens[1];
    // Splits off the last character as the digit: "color3" gives "color" and 3. A bare "color"
    // leaves "colo", does not match and falls through to the name table, where it is unknown.
    if (!word.empty() && same(word.substr(0, word.size() - 1), "color"))
    {
      const int n = integer(word.substr(word.size() - 1));
      if (n >= 1 && n <= 7)
      {
        *color = cpGogDefaultColor[n];
      }
      else
      {
        error_("Only color1 through color7 are supported");
        *color = cpGogDefaultColor[1];
      }
      return;
    }
    static const struct
    {
      const char* name;
      // Red sits in the lowest byte, then green, blue and, on top, alpha: orange 0xff0080ff is red
      // ff, green 80, blue 00, alpha ff. A new name has to follow this order, not the RRGGBB order
      // of web colours.
      std::uint32_t word;
    } kNames[] = {{"red", 0xff0000ffu},    {"green", 0xff00ff00u}, {"blue", 0xffff0000u},
                  {"yellow", 0xff00ffffu}, {"orange", 0xff0080ffu}, {"white", 0xffffffffu},
                  {"cyan", 0xffffff00u},   {"black", 0xff000000u}, {"magenta", 0xffff00ffu}};
    for (const auto& entry : kNames)
    {
      if (same(word, entry.name))
      {
        *color = OpenGLColor(entry.word);
        return;
      }
    }
    error_("Unknown color value");
    *color = cpGogDefaultColor[1];
  }
  else if (count == 2)
  {
    *color = OpenGLColor(static_cast<std::uint32_t>(std::strtoul(tokens[2].c_str(), nullptr, 16)));
  }
  else
  {
    error_("Command requires 2 or 3 parameters");
    *color = cpGogDefaultColor[1];
  }
}

// The font is one string of name and size, such as "arial 12.5", so it is rebuilt from both
// members whenever either keyword appears.
void GOGFileLoader::setFileFont_()
{
  file_->setFontName(fontName_ + " " + sizeText(fontSize_));
}

// Shared by the four units keywords. The unit is replaced only when the word names a unit of the
// wanted class; a missing argument or a unit of another class leaves the previous one in force,
// and the message shows how the word was understood.
void GOGFileLoader::unitsCommand_(const Tokens& tokens, UTILS::UnitType_t& unit, int unitClass,
                                  const char* missing, const char* wrongClassPrefix)
{
  if (argCount(tokens) < 1)
  {
    error_(missing);
    return;
  }
  const UTILS::UnitType_t code = UTILS::unitsGetTypeFromString(tokens[1].c_str());
  if (UTILS::unitsGetClass(code) == unitClass)
  {
    unit = code;
    return;
  }
  const std::string message = std::string(wrongClassPrefix) + UTILS::unitsGetTypeStringNoNull(code) + ".";
  error_(message.c_str());
}

// Common opening of the size and angle keywords: first the open shape, then the argument. On false
// the message has been given and `value` is untouched, so the caller just returns.
bool GOGFileLoader::sizeArgument_(const Tokens& tokens, const char* noObject, const char* noArgument,
                                  double& value) const
{
  if (!inBlock_ || !currentObject_)
  {
    error_(noObject);
    return false;
  }
  if (argCount(tokens) < 1)
  {
    error_(noArgument);
    return false;
  }
  value = number(tokens[1]);
  return true;
}

// ---------------------------------------------------------------------------
// File keywords

void GOGFileLoader::altitudeModeCommand_(const Tokens& tokens)
{
  // Both flags are cleared before the argument is looked at. So at most one is ever set, and a
  // missing or unknown mode falls back to absolute altitudes.
  relativeToGround_ = false;
  clampToGround_ = false;
  if (argCount(tokens) < 1)
  {
    error_("altitudeMode command requires 1 argument");
    return;
  }
  if (same(tokens[1], "absolute"))
    return;
  if (same(tokens[1], "clamptoground"))
    clampToGround_ = true;
  else if (same(tokens[1], "relativetoground"))
    relativeToGround_ = true;
  else
    error_("Unrecognized altitudeMode");
}

void GOGFileLoader::altUnitsCommand_(const Tokens& tokens)
{
  unitsCommand_(tokens, altitudeUnits_, UTILS::UNITS_CLASS_DISTANCE, "AltitudeUnits command requires one argument.",
                "Unit type is not distance unit; interpreted parameter as ");
}

void GOGFileLoader::rangeUnitsCommand_(const Tokens& tokens)
{
  unitsCommand_(tokens, rangeUnits_, UTILS::UNITS_CLASS_DISTANCE, "DistanceUnits command requires one argument.",
                "Unit type is not distance unit; interpreted parameter as ");
}

void GOGFileLoader::angleUnitsCommand_(const Tokens& tokens)
{
  unitsCommand_(tokens, angleUnits_, UTILS::UNITS_CLASS_ANGLE, "AngleUnits command requires one argument.",
                "Unit type is not angle unit; interpreted parameter as ");
}

void GOGFileLoader::timeUnitsCommand_(const Tokens& tokens)
{
  unitsCommand_(tokens, timeUnits_, UTILS::UNITS_CLASS_TIME, "TimeUnits command requires one argument.",
                "Unit type is not time unit; interpreted parameter as ");
}

void GOGFileLoader::extrudeCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("Extrude command requires one argument.");
    return;
  }
  // Any word but "true" turns extrusion off, without a message.
  extrude_ = same(tokens[1], "true");
  if (argCount(tokens) >= 2)
  {
    extrudeHeightSet_ = true;
    extrudeHeight_ = altitudeToMetres_(number(tokens[2]));
  }
  else
  {
    // A line without a height also forgets the height of an earlier line. The separate flag tells
    // an explicit height of 0 from none.
    extrudeHeightSet_ = false;
    extrudeHeight_ = 0.0;
  }
}

void GOGFileLoader::colorCommand_(const Tokens& tokens)
{
  getGOGcolor(tokens, &lineColor_);
  // The fill follows the line colour until a fill colour is given. After that a later line colour
  // leaves the fill alone, whichever order the two keywords come in.
  if (!fillColorSet_)
    fillColor_ = lineColor_;
}

void GOGFileLoader::fillColorCommand_(const Tokens& tokens)
{
  getGOGcolor(tokens, &fillColor_);
  fillColorSet_ = true;
}

void GOGFileLoader::fontNameCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("FontName command requires name argument.");
    return;
  }
  // Only the first argument is used, so a font name with blanks has to reach this point as one
  // token.
  fontName_ = tokens[1];
  setFileFont_();
}

void GOGFileLoader::fontSizeCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("FontSize command requires name argument.");
    return;
  }
  double size = 0.0;
  std::istringstream text(tokens[1]);
  text >> size;
  fontSize_ = size;
  setFileFont_();
}

void GOGFileLoader::priorityCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("Priority command requires one argument.");
    return;
  }
  priority_ = tokens[1];
}

void GOGFileLoader::scaleCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 3)
  {
    error_("Scale command requires x, y and z arguments.");
    return;
  }
  // The factors are plain numbers without units. xyzCommand_ applies them to the points of
  // relative files only.
  scaleX_ = number(tokens[1]);
  scaleY_ = number(tokens[2]);
  scaleZ_ = number(tokens[3]);
}

void GOGFileLoader::tessellateCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("tessellate command requires 1 argument (true/false)");
    return;
  }
  if (same(tokens[1], "true"))
    tessellate_ = true;
  else if (same(tokens[1], "false"))
    tessellate_ = false;
  else
    error_("Unrecognized tessellate bool value");
}

void GOGFileLoader::verticalDatumCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("VerticalDatum command requires one argument.");
    return;
  }
  static const char* const kNames[] = {"wgs84", "egm1984", "egm1996", "egm2008"};
  for (int i = 0; i < 4; ++i)
  {
    if (same(tokens[1], kNames[i]))
    {
      // Stored from 1 upwards: WGS84 is 1 and EGM1984, EGM1996 and EGM2008 are 2 to 4.
      // convertHeight relies on these numbers, so the order of the names must not change.
      verticalDatum_ = i + 1;
      return;
    }
  }
  error_("VerticalDatum must be WGS84, EGM1984, EGM1996 or EGM2008.");
}

void GOGFileLoader::verCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("version command requires one argument.");
    return;
  }
  // An exact text comparison, not a numeric one: "2.0" does not count as version 2.
  version2_ = tokens[1] == "2";
}

// ---------------------------------------------------------------------------
// Shapes

void GOGFileLoader::pointsCommand_(const Tokens&)
{
  if (!refuseShape_("Point object being created before ending another object."))
    startShape_(factory_->makePoints(GOG::POINT_TYPE_POINTS, file_));
}

void GOGFileLoader::lineCommand_(const Tokens&)
{
  if (!refuseShape_("Line object being created before ending another object."))
    startShape_(factory_->makePoints(GOG::POINT_TYPE_LINE, file_));
}

void GOGFileLoader::lineSegsCommand_(const Tokens&)
{
  if (refuseShape_("LineSegs object being created before ending another object."))
    return;
  // Repeated points must be kept here. Segments are pairs of points, and two that touch, A-B and
  // B-C, list B twice in a row; dropping one would pair up the wrong points from there on.
  skipRepeatedPoints_ = false;
  startShape_(factory_->makePoints(GOG::POINT_TYPE_LINESEGS, file_));
}

void GOGFileLoader::polygonCommand_(const Tokens&)
{
  if (!refuseShape_("Polygon object being created before ending another object."))
    startShape_(factory_->makePoints(GOG::POINT_TYPE_POLYGON, file_));
}

void GOGFileLoader::circleCommand_(const Tokens&)
{
  if (refuseShape_("Circle object being created before ending another object."))
    return;
  // Sizes of an earlier shape must not carry over. The zero in height_ has a meaning of its own:
  // radiusCommand_ and diameterCommand_ take it as "no height given" and fill one in.
  semiMajor_ = semiMinor_ = innerRadius_ = height_ = 0.0;
  startShape_(factory_->makeCircle(file_));
}

void GOGFileLoader::ellipseCommand_(const Tokens&)
{
  if (refuseShape_("Ellipse object being created before ending another object."))
    return;
  semiMajor_ = semiMinor_ = innerRadius_ = height_ = 0.0;
  // An ellipse is made by the same factory call as a circle; the two differ only in the sizes that
  // follow, one radius for both axes or an axis each.
  startShape_(factory_->makeCircle(file_));
}

void GOGFileLoader::arcCommand_(const Tokens&)
{
  if (refuseShape_("Arc object being created before ending another object."))
    return;
  // With both angles at 0 the arc has no sweep until anglestart, angleend or angledeg supply one.
  angleStart_ = angleEnd_ = height_ = semiMajor_ = semiMinor_ = 0.0;
  startShape_(factory_->makeArc(file_));
}

void GOGFileLoader::ellipsoidCommand_(const Tokens& tokens)
{
  if (refuseShape_("Ellipsoid/Sphere object being created before ending another object."))
    return;
  wholeBodyFlag_ = true;
  // One handler serves both keywords, and the keyword token itself tells them apart. The
  // comparison is exact, so the token has to be in lower case.
  sphereFlag_ = tokens[0] == "sphere";
  height_ = semiMajor_ = semiMinor_ = 0.0;
  startShape_(factory_->makeEllipsoid(file_));
}

void GOGFileLoader::hemisphereCommand_(const Tokens&)
{
  if (refuseShape_("Hemisphere object being created before ending another object."))
    return;
  wholeBodyFlag_ = false;
  sphereFlag_ = false;
  height_ = semiMajor_ = semiMinor_ = 0.0;
  startShape_(factory_->makeEllipsoid(file_));
}

void GOGFileLoader::cylinderCommand_(const Tokens&)
{
  if (refuseShape_("Cylinder object being created before ending another object."))
    return;
  semiMajor_ = semiMinor_ = height_ = 0.0;
  // Cylinder and cone start as full turns, so the angle keywords are needed only to cut a wedge
  // out of them.
  angleStart_ = 0.0;
  angleEnd_ = 360.0;
  startShape_(factory_->makeCylinder(file_));
}

void GOGFileLoader::coneCommand_(const Tokens&)
{
  if (refuseShape_("Cone object being created before ending another object."))
    return;
  semiMajor_ = semiMinor_ = height_ = 0.0;
  angleStart_ = 0.0;
  angleEnd_ = 360.0;
  startShape_(factory_->makeCone(file_));
}

// Unlike the other shapes, several annotations may share one block, so refuseShape_ is not used. A
// further annotation line finishes the previous one and hands it to the file before the new one
// starts.
void GOGFileLoader::annotationCommand_(const Tokens& tokens)
{
  if (!inBlock_)
  {
    error_("Annotation object being created before ending another object.");
    return;
  }
  if (argCount(tokens) < 1)
  {
    error_("Annotation object requires at least 2 parameters");
    return;
  }
  std::string written = joined(tokens, 1);
  for (char& c : written)
  {
    if (c == '_')
      c = ' ';
  }
  // Tested before the earlier annotation is closed, so that a refused line leaves the open
  // annotation and the block as they were.
  if (!readsBack_("annotation ", 1, written, true))
  {
    error_("Annotation text that would not read back as written (quotes or runs of blanks)");
    return;
  }
  if (currentObject_)
  {
    if (currentObject_->kind != GOG::KIND_ANNOTATION)
    {
      error_("Annotation object encountered inside another object's start/end.");
      return;
    }
    // An earlier annotation of the block goes to the file as it stands, in the file's
    // world (absolute or relative) as every object of the file.
    currentObject_->rangeUnits = rangeUnits_;
    currentObject_->altitudeUnits = altitudeUnits_;
    currentObject_->finishProcessing(relative_, refLat_, refLon_, refAlt_);
    file_->addText(currentObject_);
    file_->addGog(currentObject_);
    currentObject_ = nullptr;
  }
  if (!name_.empty() && !annotationCarries_(name_))
  {
    // The block's name would become this annotation's text, which could not be written back.
    error_(kAnnotationNameRefused);
    // Here the handler goes on after its message: only the name is dropped, and the annotation is
    // still made with its own text.
    name_.clear();
  }
  annotationText_ = written;
  CPGOGText* text = factory_->makeText(annotationText_, file_);
  startShape_(text);
  if (text)
  {
    text->setFontList(file_->fontList);
    // The font is given in the same "name size" form that setFileFont_ builds, from the values in
    // force on this line.
    text->setFontName(fontName_ + " " + sizeText(fontSize_));
  }
}

// Reads north, south, east, west and the two altitudes. The order of checks keeps a refused line
// free of effects: bounds first, then the limit on edge points, and only then are the total raised
// and the box made.
void GOGFileLoader::llboxCommand_(const Tokens& tokens)
{
  if (refuseShape_("LatLonAltBox object being created before ending another object."))
    return;
  if (argCount(tokens) < 5)
  {
    error_("LatLonAltBox requires args: n s e w minA");
    return;
  }
  if (argCount(tokens) != 6)
    return;
  double north = 0.0, south = 0.0, east = 0.0, west = 0.0;
  std::string why;
  if (!angle(tokens[1], north, why) || !angle(tokens[2], south, why) || !angle(tokens[3], east, why) ||
      !angle(tokens[4], west, why))
  {
    error_(withReason("LatLonAltBox has invalid lat and lon bounds", why).c_str());
    return;
  }
  // The boxes' traced edges cost memory of their own: a file holds a bounded number.
  const std::size_t points = LatLonAltBox::edgePoints(LatLonAltBox::Values(north, south, east, west, 0.0, 0.0));
  // Written as a subtraction so that no sum can overflow. It cannot wrap as long as the running
  // total stays at or below the limit, which this test ensures before each addition.
  if (points > MAX_BOX_EDGE_POINTS - boxEdgePoints_)
  {
    error_(("LatLonAltBox left out: the file's boxes would trace more than " + std::to_string(MAX_BOX_EDGE_POINTS) +
            " edge points")
               .c_str());
    return;
  }
  boxEdgePoints_ += points;
  LatLonAltBox* box = factory_->makeBox(file_);
  semiMajor_ = semiMinor_ = height_ = 0.0;
  startShape_(box);
  double lower = clampToGround_ ? 0.0 : altitudeToMetres_(number(tokens[5]));
  double upper = altitudeToMetres_(number(tokens[6]));
  // The datum shift depends on the place, and a box has no single one: the lower altitude uses the
  // south-west corner and the upper one the north-east corner.
  lower = metresToFile_(convertHeight(lower, south * korvCore::DEG2RAD, west * korvCore::DEG2RAD));
  upper = metresToFile_(convertHeight(upper, north * korvCore::DEG2RAD, east * korvCore::DEG2RAD));
  if (box)
    box->addBox(LatLonAltBox::Values(north, south, east, west, lower, upper));
}

// ---------------------------------------------------------------------------
// Positions

void GOGFileLoader::latLonCommand_(const Tokens& tokens)
{
  if (!currentObject_)
  {
    error_("Encountered latlon before object is created.");
    return;
  }
  if (argCount(tokens) < 2)
  {
    error_("Command latlon requires 2 or 3 arguments.");
    return;
  }
  if (relative_)
  {
    error_("Latlon command in relative GOG files is ignored.");
    return;
  }
  double lat = 0.0, lon = 0.0;
  std::string why;
  if (!angle(tokens[1], lat, why) || !angle(tokens[2], lon, why))
  {
    error_(withReason("Latlon command has invalid values.", why).c_str());
    return;
  }
  double alt = 0.0;
  // Line units to metres, datum shift, metres to file units: 100 ft with WGS84 in a file kept in
  // metres becomes 30.48. Without a third argument the altitude is a plain 0 and no shift is
  // applied.
  if (argCount(tokens) >= 3)
    alt = metresToFile_(convertHeight(altitudeToMetres_(number(tokens[3])), lat * korvCore::DEG2RAD, lon * korvCore::DEG2RAD));
  addPoint_(lat, lon, alt);
}

void GOGFileLoader::mgrsCommand_(const Tokens& tokens)
{
  if (!currentObject_)
  {
    error_("Encountered mgrs before object is created.");
    return;
  }
  if (argCount(tokens) < 1)
  {
    error_("Command mgrs requires 2 or 3 arguments.");
    return;
  }
  if (relative_)
  {
    error_("mgrs command in relative GOG files is ignored.");
    return;
  }
  double latRad = 0.0, lonRad = 0.0;
  // Takes the whole grid reference from one token; a following token is read as the altitude. The
  // converter returns 0 on success and gives radians.
  if (korvCore::Mgrs::convertMgrsToGeodetic(tokens[1], latRad, lonRad, nullptr) != 0)
  {
    error_("mgrs command has invalid values.");
    return;
  }
  const double lat = latRad * kRadToDeg;
  const double lon = lonRad * kRadToDeg;
  double alt = 0.0;
  if (argCount(tokens) >= 2)
    alt = metresToFile_(convertHeight(altitudeToMetres_(number(tokens[2])), lat * korvCore::DEG2RAD, lon * korvCore::DEG2RAD));
  addPoint_(lat, lon, alt);
}

// Adds a point given as offsets. In relative files the scaled offsets are the point itself. In
// absolute files they lie on a plane touching the earth at the reference position and are
// converted to latitude, longitude and altitude.
void GOGFileLoader::xyzCommand_(const Tokens& tokens)
{
  if (!currentObject_)
  {
    error_("Encountered xy before object is created.");
    return;
  }
  if (argCount(tokens) < 2)
  {
    error_("Command xy requires 2 or 3 arguments.");
    return;
  }
  const double x = rangeToMetres_(number(tokens[1]));
  const double y = rangeToMetres_(number(tokens[2]));
  double z = argCount(tokens) >= 3 ? altitudeToFile_(number(tokens[3])) : 0.0;
  // Clamping drops the altitude before any scaling or conversion uses it.
  if (clampToGround_)
    z = 0.0;
  if (relative_)
  {
    addPoint_(x * scaleX_, y * scaleY_, z * scaleZ_);
    return;
  }
  // State 1 stands for a default origin not yet reported: the warning is printed once and the
  // state moves to 2. A valid reference keyword sets 0, after which there is nothing to warn
  // about.
  if (refOriginState_ == 1)
  {
    std::cerr << "CPGOGFile WARNING <" << fileName_ << ">: Default reference origin will be used" << std::endl
              << "Line " << lineNumber_ << ": " << lineText_.c_str() << std::endl;
    refOriginState_ = 2;
  }
  const UTILS::UnitType_t fileUnits = file_->altitudeUnits;
  korvCore::CoordinateConverter converter;
  // The origin is given in degrees but altitudes must be in metres, so both the reference altitude
  // and z are converted from the file's units first.
  converter.setReferenceOriginDegrees(refLat_, refLon_, UTILS::convertDistance(fileUnits, UTILS::UNITS_METERS, refAlt_));
  const korvCore::Coordinate tangent(korvCore::COORD_SYS_XEAST,
                                     korvCore::Vec3(x, y, UTILS::convertDistance(fileUnits, UTILS::UNITS_METERS, z)));
  korvCore::Coordinate geodetic;
  converter.convert(tangent, geodetic, korvCore::COORD_SYS_LLA);
  // The converter's latitude and longitude are in radians: they go to convertHeight as they are
  // and are turned into degrees only for the stored point.
  const double alt = UTILS::convertDistance(UTILS::UNITS_METERS, fileUnits,
                                            convertHeight(geodetic.alt(), geodetic.lat(), geodetic.lon()));
  addPoint_(geodetic.lat() * kRadToDeg, geodetic.lon() * kRadToDeg, alt);
}

void GOGFileLoader::centerLLCommand_(const Tokens& tokens)
{
  if (!inBlock_ || !currentObject_)
  {
    error_("CenterLL command encountered before object is created.");
    return;
  }
  if (argCount(tokens) < 2)
  {
    error_("CenterLL command requires either 2 or 3 arguments (l/l or l/l/a).");
    return;
  }
  if (relative_)
  {
    error_("CenterLL command in relative GOG files is ignored.");
    return;
  }
  double lat = 0.0, lon = 0.0;
  std::string why;
  if (!angle(tokens[1], lat, why) || !angle(tokens[2], lon, why))
  {
    // Unreadable values move the centre to 0, 0 and leave its altitude, whereas a position without
    // a finite value, further down, leaves the whole centre as it was.
    centerX_ = 0.0;
    centerY_ = 0.0;
    error_(withReason("CenterLL command has invalid values.", why).c_str());
    return;
  }
  // Without a third argument the centre lies at the reference altitude. With one, the argument
  // counts from there: reference 100 and argument 50, in the same units, add up to 150 before the
  // datum shift.
  double alt = refAlt_;
  if (argCount(tokens) == 3)
  {
    const double sum = altitudeToFile_(number(tokens[3])) + refAlt_;
    alt = metresToFile_(convertHeight(fileToMetres_(sum), lat * korvCore::DEG2RAD, lon * korvCore::DEG2RAD));
  }
  if (positionRefused_(lat, lon, alt))
    return;
  centerX_ = lat;
  centerY_ = lon;
  centerAlt_ = alt;
}

void GOGFileLoader::centerXYCommand_(const Tokens& tokens)
{
  if (!inBlock_ || !currentObject_)
  {
    error_("CenterXY command encountered before object is created.");
    return;
  }
  if (argCount(tokens) < 2)
  {
    error_("CenterXY command requires either 2 or 3 arguments (x/y or x/y/z).");
    return;
  }
  const double x = rangeToMetres_(number(tokens[1]));
  const double y = rangeToMetres_(number(tokens[2]));
  const double z = argCount(tokens) == 3 ? altitudeToFile_(number(tokens[3])) : 0.0;
  if (relative_)
  {
    // In relative files the offsets are the centre: x and y in metres, z in the file's altitude
    // units. The scale factors are not applied here, unlike for points.
    if (positionRefused_(x, y, z))
      return;
    centerX_ = x;
    centerY_ = y;
    centerAlt_ = z;
    return;
  }
  // The tangent plane's origin lies at the reference altitude already: the third value
  // alone is the height above it.
  korvCore::CoordinateConverter converter;
  converter.setReferenceOriginDegrees(refLat_, refLon_, fileToMetres_(refAlt_));
  const korvCore::Coordinate tangent(korvCore::COORD_SYS_XEAST, korvCore::Vec3(x, y, fileToMetres_(z)));
  korvCore::Coordinate geodetic;
  converter.convert(tangent, geodetic, korvCore::COORD_SYS_LLA);
  const double alt = metresToFile_(convertHeight(geodetic.alt(), geodetic.lat(), geodetic.lon()));
  // All three values are tested before any member changes, so a refused line keeps the previous
  // centre complete. The radians do for this test, as only finiteness counts.
  if (positionRefused_(geodetic.lat(), geodetic.lon(), alt))
    return;
  centerX_ = geodetic.lat() * kRadToDeg;
  centerY_ = geodetic.lon() * kRadToDeg;
  centerAlt_ = alt;
}

// Sets the origin for the tangent plane of the xy keywords and for centre altitudes. Points
// already added were converted with the earlier origin, so the line has to come before the
// positions that depend on it. In relative files it is skipped silently.
void GOGFileLoader::referenceCommand_(const Tokens& tokens)
{
  if (!inBlock_)
  {
    error_("Reference command found before start");
    return;
  }
  if (argCount(tokens) < 2)
  {
    error_("Command requires 2 arguments (lat/lon)");
    return;
  }
  if (relative_)
    return;
  double lat = 0.0, lon = 0.0;
  std::string why;
  if (!angle(tokens[1], lat, why) || !angle(tokens[2], lon, why))
  {
    refLat_ = 0.0;
    refLon_ = 0.0;
    error_(withReason("Reference command has invalid values.", why).c_str());
    return;
  }
  double alt = refAlt_;
  if (argCount(tokens) >= 3)
    alt = metresToFile_(convertHeight(altitudeToMetres_(number(tokens[3])), lat * korvCore::DEG2RAD, lon * korvCore::DEG2RAD));
  if (positionRefused_(lat, lon, alt))
    return;
  refLat_ = lat;
  refLon_ = lon;
  refAlt_ = alt;
  refOriginState_ = 0;
  // The centre moves to the reference as well. A centre keyword therefore has to follow the
  // reference line, or its position is overwritten here.
  centerX_ = refLat_;
  centerY_ = refLon_;
  centerAlt_ = refAlt_;
}

// ---------------------------------------------------------------------------
// Sizes and angles

void GOGFileLoader::radiusCommand_(const Tokens& tokens)
{
  double r = 0.0;
  if (!sizeArgument_(tokens, "Radius command encountered before object is created.",
                     "Command requires 1 argument (size in yards)", r))
    return;
  semiMajor_ = semiMinor_ = rangeToMetres_(r);
  // Gives the shape a height equal to its radius unless one was set already, so "height" wins
  // whether it comes before or after "radius".
  if (height_ == 0.0)
    height_ = UTILS::unitsConvertValue(rangeUnits_, file_->altitudeUnits, r);
}

void GOGFileLoader::diameterCommand_(const Tokens& tokens)
{
  double d = 0.0;
  if (!sizeArgument_(tokens, "Diameter command encountered before object is created.",
                     "Command requires 1 argument (size in yards)", d))
    return;
  // A diameter is halved and then handled like a radius: 200 gives semi axes of 100 range units,
  // in metres.
  semiMajor_ = semiMinor_ = rangeToMetres_(d / 2.0);
  if (height_ == 0.0)
    height_ = UTILS::unitsConvertValue(rangeUnits_, file_->altitudeUnits, d / 2.0);
}

void GOGFileLoader::majorAxisCommand_(const Tokens& tokens)
{
  double v = 0.0;
  if (sizeArgument_(tokens, "MajorAxis command encountered before object is created.",
                    "MajorAxis command requires 1 argument (size in yards)", v))
    semiMajor_ = rangeToMetres_(v / 2.0);
}

void GOGFileLoader::minorAxisCommand_(const Tokens& tokens)
{
  double v = 0.0;
  if (sizeArgument_(tokens, "MinorAxis command encountered before object is created.",
                    "MinorAxis command requires 1 argument (size in yards)", v))
    semiMinor_ = rangeToMetres_(v / 2.0);
}

void GOGFileLoader::semiMajorAxisCommand_(const Tokens& tokens)
{
  double v = 0.0;
  if (sizeArgument_(tokens, "SemiMajorAxis command encountered before object is created.",
                    "SemiMajorAxis command requires 1 argument (size in yards)", v))
    semiMajor_ = rangeToMetres_(v);
}

void GOGFileLoader::semiMinorAxisCommand_(const Tokens& tokens)
{
  double v = 0.0;
  if (sizeArgument_(tokens, "SemiMinorAxis command encountered before object is created.",
                    "SemiMinorAxis command requires 1 argument (size in yards)", v))
    semiMinor_ = rangeToMetres_(v);
}

void GOGFileLoader::innerradius_(const Tokens& tokens)
{
  double v = 0.0;
  if (sizeArgument_(tokens, "InnerRadius command encountered before object is created.",
                    "InnerRadius command requires 1 argument (size in yards)", v))
    innerRadius_ = rangeToMetres_(v);
}

void GOGFileLoader::heightCommand_(const Tokens& tokens)
{
  double h = 0.0;
  if (sizeArgument_(tokens, "Height command encountered before object is created.",
                    "Height command requires 1 argument (height in feet).", h))
    height_ = altitudeToFile_(h / 2.0);
}

void GOGFileLoader::angleStartCommand_(const Tokens& tokens)
{
  double a = 0.0;
  if (sizeArgument_(tokens, "AngleStart command encountered before object is created.",
                    "AngleStart command requires 1 argument (angle in degrees)", a))
    angleStart_ = wrapDegrees(UTILS::unitsConvertValue(angleUnits_, UTILS::UNITS_DEGREES, a));
}

void GOGFileLoader::angleEndCommand_(const Tokens& tokens)
{
  // The end is set to the start before anything can fail, so a refused line leaves no sweep rather
  // than an old end angle. It also means that the start angle has to be given first.
  angleEnd_ = angleStart_;
  double a = 0.0;
  if (!sizeArgument_(tokens, "AngleEnd command encountered before object is created.",
                     "AngleEnd command requires 1 argument (angle in degrees)", a))
    return;
  a = wrapDegrees(UTILS::unitsConvertValue(angleUnits_, UTILS::UNITS_DEGREES, a));
  // Wrapping turns an end of 360 into 0, which equals a start of 0 and is refused. A full turn is
  // asked for with angledeg instead. The tolerance is in radians.
  if (korvCore::areAnglesEqual(a * korvCore::DEG2RAD, angleStart_ * korvCore::DEG2RAD, 1e-6))
    error_("AngleEnd cannot be the same value as AngleStart.");
  else
    angleEnd_ = a;
}

// Sets the end angle from a sweep, signed and counted from the current start, so anglestart has to
// come first. The end is not wrapped afterwards: it lies above the start, beyond 360 if need be,
// as 350 plus 20 gives 370.
void GOGFileLoader::angleDegCommand_(const Tokens& tokens)
{
  angleEnd_ = angleStart_;
  double sweep = 0.0;
  if (!sizeArgument_(tokens, "AngleDeg command encountered before object is created.",
                     "AngleDeg command requires 1 argument (angle in degrees)", sweep))
    return;
  sweep = UTILS::unitsConvertValue(angleUnits_, UTILS::UNITS_DEGREES, sweep);
  if (sweep == 0.0)
  {
    error_("Arc angledeg cannot be 0.0");
    return;
  }
  if (std::fabs(sweep) > 360.0)
  {
    error_("Arc angledeg larger than 360 detected");
    // The message is only a notice here and the rest is still used: 400 goes on as 40. A multiple
    // such as 720 leaves 0, which the branch below turns into a full turn.
    sweep = std::fmod(sweep, 360.0);
  }
  const double start = angleStart_;
  if (std::fabs(sweep) < 1e-6)
  {
    angleEnd_ = start + 360.0;
  }
  else if (sweep < 0.0)
  {
    // A negative sweep is stored as a positive one by swapping the ends: start 90 and sweep -30
    // become 60 to 90. The start may fall below 0 in this way, as 10 and -30 give -20 to 10.
    angleStart_ = start + sweep;
    angleEnd_ = start;
  }
  else
  {
    angleEnd_ = start + sweep;
  }
}

// ---------------------------------------------------------------------------
// Attributes

void GOGFileLoader::depthBufferCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("depthBuffer command requires 1 argument (true/false)");
    return;
  }
  depthBufferSet_ = true;
  if (same(tokens[1], "true"))
    depthBuffer_ = true;
  else if (same(tokens[1], "false"))
    depthBuffer_ = false;
  else
    error_("Unrecognized depthBuffer bool value");
}

void GOGFileLoader::filledCommand_(const Tokens&)
{
  if (!inBlock_)
  {
    error_("Filled command encountered outside start/end block.");
    return;
  }
  // Needs a block but no open shape, so the line may also stand before the shape keyword. The same
  // goes for "off".
  filled_ = true;
}

void GOGFileLoader::offCommand_(const Tokens&)
{
  if (!inBlock_)
  {
    error_("Off command encountered outside of start/end pair");
    return;
  }
  off_ = true;
}

void GOGFileLoader::lineProjCommand_(const Tokens& tokens)
{
  if (argCount(tokens) >= 1 && same(tokens[1], "greatcircle"))
    greatCircle_ = true;
  else if (argCount(tokens) < 1 || !same(tokens[1], "rhumbline"))
    error_("LineProjection command requires 'rhumbline' or 'greatcircle' argument.");
}

void GOGFileLoader::lineStyleCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    lineStyle_ = GOG::LINE_STYLE_SOLID;
    error_("Command requires 2 parameters");
    return;
  }
  // Solid is the starting value, so an unknown word is reported and then replaces any earlier
  // style by solid.
  int style = GOG::LINE_STYLE_SOLID;
  const std::string& word = tokens[1];
  if (same(word, "dash") || same(word, "dashed"))
    style = GOG::LINE_STYLE_DASHED;
  else if (same(word, "dot") || same(word, "dotted"))
    style = GOG::LINE_STYLE_DOTTED;
  else if (!same(word, "solid"))
    error_("Unknown linestyle value");
  lineStyle_ = style;
  // The style is kept in the loader and also put into the open shape, if there is one. Most
  // attribute handlers below store their value twice in this way.
  if (currentObject_)
    currentObject_->lineStyle = style;
}

void GOGFileLoader::lineWidthCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    lineWidth_ = 1;
    error_("Command requires 2 parameters");
    return;
  }
  const std::string& word = tokens[1];
  int width = 0;
  if (same(word, "thin"))
    width = 1;
  else if (same(word, "med") || same(word, "medium"))
    width = 2;
  else if (same(word, "thick"))
    width = 4;
  else
    width = integer(word);
  if (width == 0)
    width = 1;
  lineWidth_ = width;
  if (currentObject_)
    currentObject_->lineWidth = width;
}

void GOGFileLoader::pointSizeCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("Command requires 2 parameters");
    return;
  }
  int size = integer(tokens[1]);
  // A size of 0, or a word that is no number, becomes 1.
  if (size == 0)
    size = 1;
  pointSize_ = size;
  if (currentObject_)
    currentObject_->pointSize = size;
}

void GOGFileLoader::outlineCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("Outline command requires one argument.");
    return;
  }
  if (!currentObject_)
  {
    error_("Outline command encountered before object is created.");
    return;
  }
  // Case matters here: only "true" keeps the outline.
  currentObject_->outline = tokens[1] == "true";
}

void GOGFileLoader::orientCommand_(const Tokens& tokens)
{
  const std::size_t count = argCount(tokens);
  if (count < 1)
  {
    error_("Orient command requires at 1-3 arguments, degrees clockwise.");
    return;
  }
  // Course, pitch and roll are taken as written; angleUnits_ is not applied to them. Arguments
  // left out keep the values of earlier lines. The "3d" offset keywords write the same members, so
  // the later line wins.
  offsetCourse_ = number(tokens[1]);
  if (currentObject_)
    currentObject_->offsetCourse = offsetCourse_;
  if (count >= 2)
  {
    offsetPitch_ = number(tokens[2]);
    if (currentObject_)
      currentObject_->offsetPitch = offsetPitch_;
  }
  if (count >= 3)
  {
    offsetRoll_ = number(tokens[3]);
    if (currentObject_)
      currentObject_->offsetRoll = offsetRoll_;
  }
}

void GOGFileLoader::rotateCommand_(const Tokens&)
{
  if (!relative_)
  {
    error_("Rotate command in absolute GOG files is ignored.");
    return;
  }
  // Sets all three flags at once, whatever a "3d follow" line chose before.
  followFlags_ |= GOG::FOLLOW_COURSE | GOG::FOLLOW_PITCH | GOG::FOLLOW_ROLL;
  if (currentObject_)
    currentObject_->followFlags = followFlags_;
}

void GOGFileLoader::threeDCommand_(const Tokens& tokens)
{
  if (argCount(tokens) < 1)
  {
    error_("3D command requires 2+ argument (angle in degrees)");
    return;
  }
  for (const auto& entry : threeDTable_())
  {
    if (same(tokens[1], entry.first.c_str()))
    {
      (this->*(entry.second))(tokens);
      return;
    }
  }
  error_("Unrecognized 3D command");
}

const std::vector<std::pair<std::string, GOGFileLoader::Handler>>& GOGFileLoader::threeDTable_()
{
  // Single source for both the dispatch and the list of sub-keywords that threeDKeywords_ returns,
  // so an entry added here shows up in both. It is built once, on first use.
  static const std::vector<std::pair<std::string, Handler>> table = {
      {"billboard", &GOGFileLoader::billboardCommand_},     {"name", &GOGFileLoader::nameCommand_},
      {"offsetalt", &GOGFileLoader::offsetAltCommand_},     {"offsetcourse", &GOGFileLoader::offsetCourseCommand_},
      {"offsetpitch", &GOGFileLoader::offsetPitchCommand_}, {"offsetroll", &GOGFileLoader::offsetRollCommand_},
      {"follow", &GOGFileLoader::followCommand_},
  };
  return table;
}

std::vector<std::string> GOGFileLoader::threeDKeywords_()
{
  std::vector<std::string> words;
  for (const auto& entry : threeDTable_())
    words.push_back(entry.first);
  return words;
}

void GOGFileLoader::unSupCmd_(const Tokens&)
{
  error_("Unsupported command");
}

// ---------------------------------------------------------------------------
// Sub-keywords of "3d"

void GOGFileLoader::billboardCommand_(const Tokens&)
{
  billboard_ = true;
  if (currentObject_)
    currentObject_->billboard = true;
}

// Stores the name only after all checks have passed; a refused name leaves the earlier one in
// place.
void GOGFileLoader::nameCommand_(const Tokens& tokens)
{
  if (tokens.size() < 3)
  {
    error_("Name command requires at least one argument");
    return;
  }
  const std::string name = joined(tokens, 2);
  if (!readsBack_("3d name ", 2, name, false))
  {
    error_("Name that would not read back as written (quotes or runs of blanks)");
    return;
  }
  // On an annotation the name doubles as its text, which is a stricter test than reading back as a
  // name: underscores are lost there.
  if (currentObject_ && currentObject_->kind == GOG::KIND_ANNOTATION && !annotationCarries_(name))
  {
    error_(kAnnotationNameRefused);
    return;
  }
  name_ = name;
  // An empty name is remembered by the loader but not handed to the shape, which keeps the name it
  // has.
  if (!name_.empty() && currentObject_)
    currentObject_->setName(name_);
}

void GOGFileLoader::offsetAltCommand_(const Tokens& tokens)
{
  if (tokens.size() < 3)
  {
    error_("Offset command requires one argument.");
    return;
  }
  // Kept in metres, unlike heights and positions, which use the file's altitude units.
  offsetAlt_ = altitudeToMetres_(number(tokens[2]));
  if (currentObject_)
    currentObject_->offsetAlt = offsetAlt_;
}

void GOGFileLoader::offsetCourseCommand_(const Tokens& tokens)
{
  if (tokens.size() < 3)
  {
    error_("Offset command requires one argument.");
    return;
  }
  offsetCourse_ = number(tokens[2]);
  if (currentObject_)
    currentObject_->offsetCourse = offsetCourse_;
}

void GOGFileLoader::offsetPitchCommand_(const Tokens& tokens)
{
  if (tokens.size() < 3)
  {
    error_("Offset command requires one argument.");
    return;
  }
  offsetPitch_ = number(tokens[2]);
  if (currentObject_)
    currentObject_->offsetPitch = offsetPitch_;
}

void GOGFileLoader::offsetRollCommand_(const Tokens& tokens)
{
  if (tokens.size() < 3)
  {
    error_("Offset command requires one argument.");
    return;
  }
  offsetRoll_ = number(tokens[2]);
  if (currentObject_)
    currentObject_->offsetRoll = offsetRoll_;
}

void GOGFileLoader::followCommand_(const Tokens& tokens)
{
  if (tokens.size() < 3)
  {
    error_("Follow command requires one argument: (C|P|R) flags to follow.");
    return;
  }
  // Starts from nothing, so the line replaces earlier flags instead of adding to them: "cr"
  // follows course and roll only. Letters other than c, p and r are ignored, and a word with none
  // of them switches following off.
  followFlags_ = 0;
  for (char c : tokens[2])
  {
    switch (korvCore::asciiLower(c))
    {
      case 'c':
        followFlags_ |= GOG::FOLLOW_COURSE;
        break;
      case 'p':
        followFlags_ |= GOG::FOLLOW_PITCH;
        break;
      case 'r':
        followFlags_ |= GOG::FOLLOW_ROLL;
        break;
      default:
        break;
    }
  }
  if (currentObject_)
    currentObject_->followFlags = followFlags_;
}
