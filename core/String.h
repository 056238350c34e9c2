#ifndef KORV_CORE_STRING_H
#define KORV_CORE_STRING_H

// Text and file-name helpers. Texts are byte strings: one character is one
// byte; letter case follows the process locale byte by byte. No function keeps
// state; getEnvVar and expandEnv read the process environment.

#include <cstddef>
#include <iosfwd>
#include <string>

namespace korvCore {

// Case-insensitive comparison (strcasecmp); only the sign of the result is
// meaningful. An empty first text gives 0 when the second is empty too, else
// -1; a non-empty first text against an empty second gives 1.
int caseCompare(const std::string& a, const std::string& b);

// Every byte through tolower / toupper of the current locale.
std::string lowerCase(const std::string& text);
std::string upperCase(const std::string& text);

// Position of the first case-insensitive occurrence of sought in text, or
// std::string::npos. An empty sought text is found at 0.
std::size_t stringCaseFind(const std::string& text, const std::string& sought);

// Reads one line (up to '\n', which is consumed and not stored) and erases its
// trailing blanks, newlines, carriage returns and tabs. False when nothing
// could be read (end of input, stream error); a last line without '\n' is read.
bool getStrippedLine(std::istream& in, std::string& line);

// The lower-case text from the last '.' of the whole path to its end, dot
// included ("Map.GOG" -> ".gog"), or the empty text when there is no dot. The
// last dot counts even inside a directory name ("data.old/readme" ->
// ".old/readme").
std::string getExtension(const std::string& path);

// True when getExtension(path) equals the extension (given with its dot) in
// lower case.
bool hasExtension(const std::string& path, std::string extension);

// prefix + number + suffix. "NaN", "inf" or "-inf" for values that are not
// finite (no width, precision or fill). Otherwise the value is written with
// `precision` decimals (at most 16) in a field of at least `width` characters,
// filled on the left with blanks, or with '0' after the sign when padZeros is
// set ("-001.5"). Scientific notation (d.ddde+XX) is used when |value| exceeds
// upperLimit (itself capped at 1e80), or when the value is not 0 and lies
// strictly between -lowerLimit and lowerLimit; fixed notation otherwise.
std::string buildString(const std::string& prefix, double value, std::size_t width,
                        std::size_t precision, const std::string& suffix, bool padZeros,
                        double upperLimit, double lowerLimit);

// A number text that reads as zero loses its minus sign: "-0.000" and "-0"
// become "0.000" and "0" (at the first "-0", when only '0' follows its point);
// any other text comes back unchanged.
std::string withoutNegativeZero(const std::string& text);

// "0x" and red, green, blue, alpha as two lower-case hexadecimal digits each;
// a part above 255 is written as ff.
std::string rgbaHexText(unsigned red, unsigned green, unsigned blue, unsigned alpha);

// Removes ':', '?', '*', '<', '>' and '|' from the last path component (after
// turning backslashes into '/'); the directory part is kept as it is.
std::string sanitizeFilename(const std::string& path);

// True when the text holds "$(" with a ")" at or after it.
bool hasEnv(const std::string& text);

// The value of the environment variable without trailing carriage returns, or
// the empty text when it is not set.
std::string getEnvVar(const std::string& name);

// Replaces each "$(NAME)" by getEnvVar(NAME); an unset variable gives nothing.
// A reference whose name is empty or holds white space stays as written, and
// an inserted value is never expanded again.
std::string expandEnv(const std::string& text);

// Backslashes become '/', and runs of '/' collapse to one, except that a
// leading "//" stays. A text containing "://" (a URL) is returned unchanged.
std::string toNativeSeparators(const std::string& path);

}  // namespace korvCore

#endif
