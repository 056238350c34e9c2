#ifndef KORVCORE_ANGLESTRING_H
#define KORVCORE_ANGLESTRING_H

#include <cstddef>
#include <string>

namespace korvCore
{

/// Notation of an angle, latitude or longitude text. The values are stored in unit contexts.
enum GeodeticFormat : int
{
  FMT_DEGREES = 0,                  ///< decimal degrees
  FMT_DEGREES_MINUTES = 1,          ///< whole degrees and decimal minutes
  FMT_DEGREES_MINUTES_SECONDS = 2,  ///< whole degrees, whole minutes and decimal seconds
  FMT_RADIANS = 3,                  ///< radians
  FMT_BAM = 4,                      ///< binary angle measurement (Units::BAM)
  FMT_MILS = 5,                     ///< angular mils (Units::MIL)
  FMT_MILLIRADIANS = 6              ///< milliradians (Units::MILLIRADIANS)
};

/// Encoding of the degree mark.
enum DegreeSymbolFormat : int
{
  DEG_SYM_NONE = 0,     ///< no mark
  DEG_SYM_ASCII = 1,    ///< the single byte 0xB0
  DEG_SYM_UNICODE = 2,  ///< the UTF-8 bytes 0xC2 0xB0
  DEG_SYM_UTF8 = 3      ///< the UTF-8 bytes 0xC2 0xB0
};

/// The degree mark of that format; the empty text for DEG_SYM_NONE and any unknown value.
std::string getDegreeSymbol(DegreeSymbolFormat format);

/**
 * Writes an angle as text.
 * @param angle angle in radians
 * @param format notation; unknown values are written as FMT_DEGREES
 * @param allNumerics no degree, minute or second marks and no hemisphere
 *   letter; a negative angle then keeps its "-"
 * @param precision decimals of the last written field (limited to 16)
 * @param symbol degree mark
 * @param positiveLetter letter appended (after a blank) for angles of 0 or
 *   more; 0 means none
 * @param negativeLetter letter appended for negative angles, whose number is
 *   then written without a sign; 0 means none (the "-" is written instead)
 */
std::string getAngleString(double angle, GeodeticFormat format, bool allNumerics, size_t precision,
  DegreeSymbolFormat symbol, char positiveLetter, char negativeLetter);

/// Latitude text (radians in) with N or S; values beyond the poles are folded back.
std::string printLatitude(double latitude, GeodeticFormat format, bool allNumerics, size_t precision,
  DegreeSymbolFormat symbol);

/// Longitude text (radians in) with E or W; values are wrapped into [-pi, pi].
std::string printLongitude(double longitude, GeodeticFormat format, bool allNumerics, size_t precision,
  DegreeSymbolFormat symbol);

/**
 * Reads a degree text: a plain number, or up to three fields (degrees,
 * minutes, seconds) separated by blanks, tabs, newlines, commas, colons,
 * quote marks, degree marks or hemisphere letters. S, W or "-" anywhere
 * makes the angle negative. Minutes and seconds must be below 60: "36,85" is
 * refused (the comma separates fields), "48,5" is 48 degrees 5 minutes.
 * @param text the degree text
 * @param radians when true the angle is returned in radians, else in degrees
 * @param angle receives the angle, or 0 on failure
 * @return 0 success, 1 failure
 */
int getAngleFromDegreeString(const std::string& text, bool radians, double& angle);

/**
 * The same; minutes or seconds of 60 or more are no angle ("36,85", "12 30 75").
 * On failure `why` says what is wrong with the text, worded to follow the text in a
 * message: "is not an angle", or "is not an angle: minutes 85 are not below 60"
 * (with a note on the comma when the text has one); empty on success.
 */
int getAngleFromDegreeString(const std::string& text, bool radians, double& angle, std::string& why);

}

#endif
