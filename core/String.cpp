#include "core/String.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <istream>
#include <iterator>
#include <limits>
#include <sstream>

namespace korvCore {

namespace {

// White space that keeps a "$(...)" group from naming a variable.
const char* const ENV_NAME_BREAKERS = " \t\n\v\f\r";
// Characters that may not appear in a file name.
const char* const FORBIDDEN_FILENAME_CHARS = ":?*<>|";

constexpr std::size_t MAX_PRECISION = 16;
constexpr double MAX_UPPER_LIMIT = 1e80;

}  // namespace

const char* const UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

int caseCompare(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(asciiLower(a[i]));
    const unsigned char y = static_cast<unsigned char>(asciiLower(b[i]));
    if (x != y) {
      return x < y ? -1 : 1;
    }
    if (x == 0) {
      return 0;
    }
  }
  return 0;
}

int caseCompare(const std::string& a, const std::string& b) {
  if (a.empty()) {
    return b.empty() ? 0 : -1;
  }
  if (b.empty()) {
    return 1;
  }
  // As strcasecmp: the texts end at their first NUL.
  return caseCompare(a.c_str(), b.c_str(), std::numeric_limits<std::size_t>::max());
}

bool caseEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

bool caseStartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && caseEqual(text.substr(0, prefix.size()), prefix);
}

std::string lowerCase(const std::string& text) {
  std::string out(text);
  for (char& c : out) {
    c = asciiLower(c);
  }
  return out;
}

std::string upperCase(const std::string& text) {
  std::string out(text);
  for (char& c : out) {
    c = asciiUpper(c);
  }
  return out;
}

bool stripByteOrderMark(std::string& text) {
  if (text.compare(0, 3, UTF8_BYTE_ORDER_MARK) == 0) {
    text.erase(0, 3);
    return true;
  }
  return false;
}

bool skipByteOrderMark(std::istream& in) {
  static const char mark[] = "\xEF\xBB\xBF";
  std::size_t matched = 0;
  while (matched < 3 && in.peek() == static_cast<unsigned char>(mark[matched])) {
    in.get();
    ++matched;
  }
  if (matched == 0 || matched == 3) {
    return matched == 3;
  }
  // A partial mark is text: put back what was taken.
  in.clear();
  while (matched-- > 0) {
    in.unget();
  }
  return false;
}

std::size_t utf8SequenceLength(const std::string& text, std::size_t at) {
  const std::size_t n = text.size();
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const auto continuation = [&](std::size_t k) { return k < n && (byte(k) & 0xC0) == 0x80; };
  const unsigned char c = byte(at);
  if (c < 0x80) {
    return 1;
  }
  if (c >= 0xC2 && c <= 0xDF) {
    return continuation(at + 1) ? 2 : 0;
  }
  if (c >= 0xE0 && c <= 0xEF && continuation(at + 1) && continuation(at + 2)) {
    const unsigned char d = byte(at + 1);
    const bool overlong = c == 0xE0 && d < 0xA0;
    const bool surrogate = c == 0xED && d >= 0xA0;
    return overlong || surrogate ? 0 : 3;
  }
  if (c >= 0xF0 && c <= 0xF4 && continuation(at + 1) && continuation(at + 2) && continuation(at + 3)) {
    const unsigned char d = byte(at + 1);
    const bool overlong = c == 0xF0 && d < 0x90;
    const bool beyond = c == 0xF4 && d >= 0x90;
    return overlong || beyond ? 0 : 4;
  }
  return 0;
}

bool isValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = utf8SequenceLength(text, i);
    if (length == 0) {
      return false;
    }
    i += length;
  }
  return true;
}

namespace {

// Windows-1252's characters for the bytes 0x80-0x9F (0 where it defines none).
constexpr char32_t WINDOWS_1252_HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string drawableUtf8(const std::string& text) {
  if (isValidUtf8(text)) {
    return text;
  }
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = utf8SequenceLength(text, i);
    if (length > 0) {
      out.append(text, i, length);
      i += length;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t code = c;
    if (c < 0xA0) {
      code = WINDOWS_1252_HIGH[c - 0x80];
      if (code == 0) {
        code = 0xFFFD;
      }
    }
    appendUtf8(out, code);
    ++i;
  }
  return out;
}

Utf16Mark utf16ByteOrderMark(const char* bytes, std::size_t size) {
  if (size < 2) {
    return Utf16Mark::NONE;
  }
  const unsigned char a = static_cast<unsigned char>(bytes[0]);
  const unsigned char b = static_cast<unsigned char>(bytes[1]);
  if (a == 0xFF && b == 0xFE) {
    return Utf16Mark::LITTLE_ENDIAN_MARK;
  }
  if (a == 0xFE && b == 0xFF) {
    return Utf16Mark::BIG_ENDIAN_MARK;
  }
  return Utf16Mark::NONE;
}

Utf16Mark utf16ByteOrderMark(const std::string& text) { return utf16ByteOrderMark(text.data(), text.size()); }

Utf16Mark utf16ByteOrder(const char* bytes, std::size_t size) {
  const Utf16Mark mark = utf16ByteOrderMark(bytes, size);
  if (mark != Utf16Mark::NONE) {
    return mark;
  }
  const std::size_t units = std::min<std::size_t>(size, UTF16_LOOKED_AT) / 2;
  if (units == 0) {
    return Utf16Mark::NONE;
  }
  const auto byteAt = [bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  const auto control = [](unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; };
  // Text in UTF-16 has a NUL byte in each character below U+0100 (its line ends, blanks,
  // digits, ASCII words), on the same side in every one, the other byte no control
  // character; a character beyond (U+2019, Cyrillic) has none. Text of one byte a
  // character (UTF-8, Windows-1252) has no NUL at all. So: NULs on one side only (the
  // side of the order: 0 for big-endian, 1 for little-endian), none of them beside a
  // control character, and at least a quarter of the characters with one. Whatever the
  // first character is.
  std::size_t withNul[2] = {0, 0};
  // Characters of two printable ASCII bytes (U+2020 to U+7E7E: CJK, mostly): in text of
  // one byte a character they are every pair; as many as half the characters is that.
  std::size_t asciiPairs = 0;
  const auto printable = [](unsigned char c) { return c >= 0x20 && c < 0x7F; };
  for (std::size_t unit = 0; unit < units; ++unit) {
    asciiPairs += printable(byteAt(2 * unit)) && printable(byteAt(2 * unit + 1)) ? 1 : 0;
    for (std::size_t side = 0; side < 2; ++side) {
      if (byteAt(2 * unit + side) != 0) {
        continue;
      }
      if (control(byteAt(2 * unit + 1 - side))) {
        return Utf16Mark::NONE;  // two NULs (UTF-32, binary data), or a control
      }
      ++withNul[side];
    }
  }
  if ((withNul[0] != 0) == (withNul[1] != 0) || asciiPairs * 2 >= units) {
    return Utf16Mark::NONE;  // no NUL, NULs on both sides, or one-byte text
  }
  const std::size_t nul = withNul[1] != 0 ? 1 : 0;
  if (withNul[nul] * 4 < units) {
    return Utf16Mark::NONE;
  }
  return nul == 1 ? Utf16Mark::LITTLE_ENDIAN_MARK : Utf16Mark::BIG_ENDIAN_MARK;
}

Utf16Mark utf16ByteOrderAtStart(std::istream& in) {
  char head[UTF16_LOOKED_AT] = {};
  in.read(head, sizeof head);
  const auto got = static_cast<std::size_t>(in.gcount());
  in.clear();
  in.seekg(0);
  return utf16ByteOrder(head, got);
}

Utf16Mark utf16ByteOrder(const std::string& text) { return utf16ByteOrder(text.data(), text.size()); }

namespace {

// The code point of the valid UTF-8 sequence of `length` bytes at text[at].
char32_t codePointAt(const std::string& text, std::size_t at, std::size_t length) {
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  if (length == 1) {
    return byte(at);
  }
  char32_t code = byte(at) & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    code = (code << 6) | (byte(at + k) & 0x3F);
  }
  return code;
}

// Characters that show nothing, change the order in which the text around them is
// shown, or look like a blank: a quoted text holding one would look like another.
struct CodeRange {
  char32_t first;
  char32_t last;
};
constexpr CodeRange INVISIBLE_CHARACTERS[] = {
#include "core/InvisibleCharacters.inc"
};

bool invisibleOrReordering(char32_t code) {
  const auto after = std::upper_bound(std::begin(INVISIBLE_CHARACTERS), std::end(INVISIBLE_CHARACTERS), code,
                                      [](char32_t c, const CodeRange& r) { return c < r.first; });
  return after != std::begin(INVISIBLE_CHARACTERS) && code <= std::prev(after)->last;
}

}  // namespace

std::string quotedForMessage(const std::string& text, std::size_t maxBytes) {
  std::string out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < n) {
    const unsigned char c = byte(i);
    // The length of a valid UTF-8 sequence of a printable character, else 0.
    std::size_t length = utf8SequenceLength(text, i);
    if (length == 1 && (c < 0x20 || c == 0x7F)) {
      length = 0;
    } else if (length == 2 && c == 0xC2 && byte(i + 1) < 0xA0) {
      // U+0080..U+009F are C1 control characters.
      length = 0;
    }
    static const char digits[] = "0123456789ABCDEF";
    std::string piece;
    if (length == 1 && c == '\\') {
      piece = "\\\\";
    } else if (length > 1 && invisibleOrReordering(codePointAt(text, i, length))) {
      // Shown as what it is: "\u{FEFF}".
      const char32_t code = codePointAt(text, i, length);
      piece = "\\u{";
      // Four hexadecimal digits, five or six beyond U+FFFF ("\u{E0020}").
      const int top = code > 0xFFFFF ? 20 : (code > 0xFFFF ? 16 : 12);
      for (int shift = top; shift >= 0; shift -= 4) {
        piece += digits[(code >> shift) & 0x0F];
      }
      piece += "}";
    } else if (length > 0) {
      piece = text.substr(i, length);
    } else {
      piece = std::string("\\x") + digits[c >> 4] + digits[c & 0x0F];
      length = 1;
    }
    if (out.size() + piece.size() > maxBytes) {
      out += "...";
      return out;
    }
    out += piece;
    i += length;
  }
  return out;
}

std::string groupedCount(unsigned long long count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) {
    digits.insert(at - 3, 1, ',');
  }
  return digits;
}

std::size_t stringCaseFind(const std::string& text, const std::string& sought) {
  return upperCase(text).find(upperCase(sought), 0);
}

bool getStrippedLine(std::istream& in, std::string& line) {
  // Only a line that starts with the mark's first byte asks where it is (a seek on
  // every line would cost a system call each).
  const bool atStart = in.good() && in.rdbuf() != nullptr && in.peek() == 0xEF && in.tellg() == std::streampos(0);
  std::getline(in, line);
  if (in.fail() || in.bad()) {
    return false;
  }
  if (atStart) {
    stripByteOrderMark(line);
  }
  const std::size_t last = line.find_last_not_of(" \n\r\t");
  line.erase(last == std::string::npos ? 0 : last + 1);
  return true;
}

std::string getExtension(const std::string& path) {
  if (path.empty()) {
    return std::string();
  }
  const std::string lower = lowerCase(path);
  const std::size_t dot = lower.rfind('.');
  return dot == std::string::npos ? std::string() : lower.substr(dot);
}

bool hasExtension(const std::string& path, std::string extension) {
  extension = lowerCase(extension);
  return getExtension(path) == extension;
}

std::string withoutNegativeZero(const std::string& text) {
  std::string out = text;
  const std::size_t minus = out.find("-0");
  if (minus != std::string::npos) {
    const std::size_t rest = minus + 3;
    if (rest >= out.size() || out.find_first_not_of('0', rest) == std::string::npos) {
      out.erase(minus, 1);
    }
  }
  return out;
}

std::string rgbaHexText(unsigned red, unsigned green, unsigned blue, unsigned alpha) {
  const auto part = [](unsigned v) { return v > 255 ? 255u : v; };
  char text[11];
  std::snprintf(text, sizeof(text), "0x%02x%02x%02x%02x", part(red), part(green), part(blue), part(alpha));
  return text;
}

std::string buildString(const std::string& prefix, double value, std::size_t width,
                        std::size_t precision, const std::string& suffix, bool padZeros,
                        double upperLimit, double lowerLimit) {
  std::string out(prefix);
  if (std::isnan(value)) {
    out += "NaN";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
  } else {
    if (upperLimit > MAX_UPPER_LIMIT) {
      upperLimit = MAX_UPPER_LIMIT;
    }
    bool scientific = false;
    if (value > upperLimit || value < -upperLimit) {
      scientific = true;
    } else if (value == 0.0) {
      scientific = false;
    } else if (value > -lowerLimit && value < lowerLimit) {
      scientific = true;
    }

    std::ostringstream number;
    number << (scientific ? std::scientific : std::fixed)
           << std::setprecision(static_cast<int>(std::min(precision, MAX_PRECISION)));
    if (width > 0) {
      const std::size_t maxWidth = static_cast<std::size_t>(std::numeric_limits<std::streamsize>::max());
      number << std::setw(static_cast<std::streamsize>(std::min(width, maxWidth)));
      if (padZeros) {
        // Zeros go between the sign and the digits: "-001.5", never "00-1.5".
        number << std::setfill('0') << std::internal;
      }
    }
    number << value;
    out += number.str();
  }
  out += suffix;
  return out;
}

std::string sanitizeFilename(const std::string& path) {
  if (path.empty()) {
    return std::string();
  }
  std::string cleaned(path);
  std::replace(cleaned.begin(), cleaned.end(), '\\', '/');

  std::string directory;
  std::string name;
  const std::size_t slash = cleaned.rfind('/');
  if (slash == std::string::npos) {
    name = cleaned;
  } else {
    directory = cleaned.substr(0, slash + 1);
    name = cleaned.substr(slash + 1);
  }
  std::string kept;
  kept.reserve(name.size());
  for (char c : name) {
    if (std::char_traits<char>::find(FORBIDDEN_FILENAME_CHARS, 6, c) == nullptr) {
      kept += c;
    }
  }
  return directory + kept;
}

bool hasEnv(const std::string& text) {
  const std::size_t open = text.find("$(");
  return open != std::string::npos && text.find(')', open) != std::string::npos;
}

std::string getEnvVar(const std::string& name) {
  // getenv reads a C string: a name with an embedded NUL would silently look
  // up a different variable.
  if (name.find('\0') != std::string::npos) {
    return std::string();
  }
  const char* raw = std::getenv(name.c_str());
  if (raw == nullptr) {
    return std::string();
  }
  std::string value(raw);
  const std::size_t last = value.find_last_not_of('\r');
  value.erase(last == std::string::npos ? 0 : last + 1);
  return value;
}

std::string expandEnv(const std::string& text) {
  std::string result(text);
  std::string work(text);
  std::size_t open = work.find("$(", 0);
  while (open != std::string::npos) {
    const std::size_t close = work.find(')', open);
    if (close == std::string::npos) {
      break;
    }
    const std::string before = work.substr(0, open);
    const std::string name = work.substr(open + 2, close - open - 2);
    const std::string after = work.substr(close + 1);
    std::size_t next;
    if (!name.empty() && name.find_first_of(ENV_NAME_BREAKERS) == std::string::npos) {
      const std::string value = getEnvVar(name);
      result = before + value + after;
      next = open + value.size();  // never expand inserted text again
    } else {
      result = before + "$(" + name + ")" + after;
      next = open + 1;
    }
    work = result;
    open = work.find("$(", next);
  }
  return result;
}

std::string toNativeSeparators(const std::string& path) {
  if (path.find("://") != std::string::npos) {
    return path;  // a URL
  }
  std::string text(path);
  std::replace(text.begin(), text.end(), '\\', '/');

  std::string prefix;
  if (text.compare(0, 2, "//") == 0) {
    prefix = "//";  // network path: the leading pair stays
    text.erase(0, 2);
  }
  bool changed = true;
  while (changed) {
    changed = false;
    std::size_t pos = text.find("//");
    while (pos != std::string::npos) {
      text.replace(pos, 2, "/");
      changed = true;
      pos = text.find("//", pos + 1);
    }
  }
  return prefix + text;
}

namespace {

// Characters (not bytes) of a UTF-8 text.
std::size_t utf8Characters(const std::string& text, std::size_t from, std::size_t to) {
  std::size_t count = 0;
  for (std::size_t i = from; i < to; ++i) {
    count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  }
  return count;
}

// Where a line of more than `width` characters from `start` is broken: after the last
// blank within the width, else after the last '/' within it, else at the width (never
// inside a UTF-8 sequence).
std::size_t lineBreakAt(const std::string& line, std::size_t start, std::size_t width) {
  std::size_t limit = start;
  for (std::size_t seen = 0; limit < line.size(); ++limit) {
    if ((static_cast<unsigned char>(line[limit]) & 0xC0) != 0x80 && seen++ == width) {
      break;
    }
  }
  const std::size_t blank = line.rfind(' ', limit);
  if (blank != std::string::npos && blank > start) {
    return blank;
  }
  const std::size_t slash = line.rfind('/', limit - 1);
  if (slash != std::string::npos && slash > start) {
    return slash + 1;
  }
  return limit;
}

}  // namespace

std::string wrapForMessageBox(const std::string& text, std::size_t width) {
  if (width == 0) {
    width = 1;
  }
  std::string body = text;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
    body.pop_back();
  }
  std::string out;
  std::size_t begin = 0;
  while (begin <= body.size()) {
    std::size_t end = body.find('\n', begin);
    if (end == std::string::npos) {
      end = body.size();
    }
    const std::string line = body.substr(begin, end - begin);
    std::size_t start = 0;
    while (utf8Characters(line, start, line.size()) > width) {
      const std::size_t cut = lineBreakAt(line, start, width);
      out.append(line, start, cut - start);
      out += '\n';
      start = cut;
      while (start < line.size() && line[start] == ' ') {
        ++start;
      }
    }
    out.append(line, start, std::string::npos);
    if (end == body.size()) {
      break;
    }
    out += '\n';
    begin = end + 1;
  }
  return out;
}

}  // namespace korvCore
