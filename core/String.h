#ifndef KORV_CORE_STRING_H
#define KORV_CORE_STRING_H

// Text and file-name helpers. Texts are byte strings: one character is one
// byte. Letter case is folded for the ASCII letters A-Z / a-z only, whatever the
// process locale (under tr_TR the C library's tolower('I') is 'I', and a keyword,
// unit, colour or name of a file must read the same there); every other byte is
// kept as it is. No function keeps state; getEnvVar and expandEnv read the
// process environment.

#include <cstddef>
#include <iosfwd>
#include <string>

namespace korvCore {

// One byte folded: 'A'-'Z' to 'a'-'z' (asciiLower) or back (asciiUpper); any other
// byte comes back unchanged.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Case-insensitive comparison of the bytes folded by asciiLower (as strcasecmp
// in the "C" locale); only the sign of the result is meaningful. An empty first
// text gives 0 when the second is empty too, else -1; a non-empty first text
// against an empty second gives 1.
int caseCompare(const std::string& a, const std::string& b);
// The same for at most the first n bytes of each (strncasecmp in the "C" locale).
int caseCompare(const char* a, const char* b, std::size_t n);
// caseCompare(a, b) == 0.
bool caseEqual(const std::string& a, const std::string& b);
// True when text begins with prefix, letter case aside.
bool caseStartsWith(const std::string& text, const std::string& prefix);

// Every byte through asciiLower / asciiUpper.
std::string lowerCase(const std::string& text);
std::string upperCase(const std::string& text);

// Position of the first case-insensitive occurrence of sought in text, or
// std::string::npos. An empty sought text is found at 0.
std::size_t stringCaseFind(const std::string& text, const std::string& sought);

// Reads one line (up to '\n', which is consumed and not stored) and erases its
// trailing blanks, newlines, carriage returns and tabs. A UTF-8 byte-order mark
// in front of the first line of the input (read from position 0) is dropped.
// False when nothing could be read (end of input, stream error); a last line
// without '\n' is read.
bool getStrippedLine(std::istream& in, std::string& line);

// The UTF-8 byte-order mark (EF BB BF) that some editors write at a file's start.
extern const char* const UTF8_BYTE_ORDER_MARK;
// Removes a UTF-8 byte-order mark from the start of the text; true when there was one.
bool stripByteOrderMark(std::string& text);
// Consumes a UTF-8 byte-order mark at the stream's current position; any other
// bytes are left unread. True when there was one.
bool skipByteOrderMark(std::istream& in);

// A text from outside (a line of a file, a name, a value) made safe to quote in a
// message to a person or a terminal: valid UTF-8 is kept; control characters,
// DEL and bytes that are not UTF-8 are written as \xNN (and a backslash as \\),
// so no escape sequence, NUL or stray byte reaches a terminal or a window. Characters
// that show nothing, reorder the text around them or look like a blank are written as
// \u{XXXX} (\u{E0020} beyond U+FFFF), so a quoted text never looks like another: every
// character of Unicode's general category Cf (format characters: U+FEFF wherever it
// is, the zero-width space, joiner and non-joiner, the direction marks, embeddings,
// overrides and isolates, the soft hyphen, the tag characters, ...), every space but
// U+0020 (the no-break space, U+2000-U+200A, ...) and the line and paragraph
// separators U+2028 and U+2029 (core/InvisibleCharacters.inc, generated from Python's
// unicodedata by core/gen_invisible_characters.py). A text longer than maxBytes bytes
// is cut at a character boundary and ends in "...".
std::string quotedForMessage(const std::string& text, std::size_t maxBytes = 120);

// The length of the valid UTF-8 sequence that starts at text[at] (1 to 4), or 0 when
// the byte there does not start one (a stray continuation byte, an overlong form, a
// surrogate, a code point beyond U+10FFFF, a sequence cut short). at < text.size().
std::size_t utf8SequenceLength(const std::string& text, std::size_t at);
// True when the whole text is valid UTF-8.
bool isValidUtf8(const std::string& text);
// A text from outside made valid UTF-8 for a font, the X server or a widget: valid
// UTF-8 comes back unchanged; each byte that does not start a valid sequence is read
// as Windows-1252 (the encoding of many older files: 0xE9 is "é"), and the five
// bytes that code page leaves undefined become U+FFFD. The bytes a file held are not
// changed by this: keep the original where it is written back.
std::string drawableUtf8(const std::string& text);

// The UTF-16 byte-order mark at the text's start, if any.
enum class Utf16Mark { NONE, LITTLE_ENDIAN_MARK, BIG_ENDIAN_MARK };
// FF FE (little-endian) or FE FF (big-endian) in the first two bytes; a UTF-32
// little-endian mark (FF FE 00 00) counts as UTF-16's too, as no text file of this suite
// is either.
Utf16Mark utf16ByteOrderMark(const char* bytes, std::size_t size);
Utf16Mark utf16ByteOrderMark(const std::string& text);
// The byte order of a text that is UTF-16, told by its first bytes (the first
// UTF16_LOOKED_AT of those given, its first lines, are looked at): its byte-order mark,
// or, without one (an editor's "UTF-16 LE" or "BE"), the pattern of its NUL bytes: the
// first character an ASCII text character (a printable one, a tab or a line end) of a
// NUL byte and another, every NUL on that same side, no character of two NULs, and at
// least a quarter of the characters below U+0100 (so "# Kai\u2019s DIS settings" or a
// line of Cyrillic names is UTF-16 as well). NONE for any other text: a reader that
// takes UTF-8 refuses a UTF-16 file in one sentence when this is not NONE, instead of
// once for each of its lines.
constexpr std::size_t UTF16_LOOKED_AT = 512;
Utf16Mark utf16ByteOrder(const char* bytes, std::size_t size);
Utf16Mark utf16ByteOrder(const std::string& text);
// The same for a file being read: its first bytes looked at, then the stream put back
// at its start (its state cleared), ready for the reading.
Utf16Mark utf16ByteOrderAtStart(std::istream& in);

// A message for a message box, its lines wrapped at blanks (or after a '/', or hard,
// in a long path) so that none is longer than `width` characters (UTF-8 characters,
// never cut inside one): the box opens a readable size instead of as wide as its
// longest line. Line ends at the end are dropped.
std::string wrapForMessageBox(const std::string& text, std::size_t width = 72);

// A count with its thousands grouped by commas, as a message writes it ("199,997").
std::string groupedCount(unsigned long long count);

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
