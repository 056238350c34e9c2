#include "plugins/orbitar/TLEParser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>
#include <set>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/FileRead.h"
#include "core/RepeatLimiter.h"
#include "core/String.h"
#include "plugins/orbitar/CatalogueNumber.h"
#include "standin/notify/korvNotify.h"

namespace ParseTLE
{

namespace
{
  constexpr size_t READ_BUFFER = 1 << 15;
  /// Messages of one kind shown in full; the rest of that kind are counted and told in one line
  /// at the end of the file (a catalogue repeated 200,000 times is not 200,000 lines)
  constexpr size_t MESSAGES_SHOWN_PER_KIND = 5;
  const char* const UTF8_MARK = "\xEF\xBB\xBF";

  const char* const NAME_ERROR = "Error processing satellite name";
  const char* const FIRST_LINE_MISSING = "Error processing first line of TLE";
  const char* const SECOND_LINE_MISSING = "Error processing second line of TLE";
  const char* const FIRST_LINE_SIZE = "Error processing TLE file, incorrect size (must == 69 chars) in first TLE line";
  const char* const SECOND_LINE_SIZE = "Error processing TLE file, incorrect size (must == 69 chars) in second TLE line";
  const char* const STRAY_LINE2 = "Error processing TLE file, second TLE line without a first TLE line";
  const char* const DUPLICATE =
    "Warning during processing TLE file, two entries with the same ID - the second will be ignored.";
  const char* const DUPLICATE_COUNTED = "Warning during processing TLE file, two entries with the same ID";
  const char* const UTF16_TEXT = "Error processing TLE file, it is UTF-16 text; save it as UTF-8";

  /// One line of input: the text without its end and trailing white space
  struct Line
  {
    std::string text;
    size_t number = 0;     ///< from 1
    bool tooLong = false;  ///< longer than MAX_LINE_LENGTH: text is empty
  };

  bool isWhite(char c)
  {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
  }

  bool startsWith(const Line& line, char digit)
  {
    return line.text.size() >= 2 && line.text[0] == digit && line.text[1] == ' ';
  }

  /// Where a LineReader takes its bytes from: a stream, or a file descriptor
  class ByteSource
  {
  public:
    explicit ByteSource(std::istream& in) : stream_(in.rdbuf()) {}
    explicit ByteSource(int fd) : fd_(fd) {}

    /// Up to size bytes into buffer; 0 at the end (or on an error)
    size_t read(char* buffer, size_t size)
    {
      if (stream_)
      {
        const std::streamsize got = stream_->sgetn(buffer, static_cast<std::streamsize>(size));
        return got > 0 ? static_cast<size_t>(got) : 0;
      }
      for (;;)
      {
        const ssize_t got = ::read(fd_, buffer, size);
        if (got < 0 && errno == EINTR)
          continue;
        return got > 0 ? static_cast<size_t>(got) : 0;
      }
    }

  private:
    std::streambuf* stream_ = nullptr;
    int fd_ = -1;
  };

  /// Lines through a buffer of its own (on the stack: no heap block for the reading itself); a
  /// line longer than MAX_LINE_LENGTH is skipped to its end without being held
  class LineReader
  {
  public:
    explicit LineReader(ByteSource source) : source_(source) {}

    /// Whether the input begins with a UTF-16 byte-order mark (asked before the first line)
    bool startsAsUtf16()
    {
      if (count_ == 0 && pos_ == end_)
        fill();
      return count_ == 0 && korvCore::utf16ByteOrder(buffer_ + pos_, end_ - pos_) != korvCore::Utf16Mark::NONE;
    }

    bool next(Line& line)
    {
      line.text.clear();
      line.tooLong = false;
      size_t length = 0;
      bool any = false;
      for (;;)
      {
        if (pos_ == end_ && !fill())
        {
          if (!any)
            return false;
          break;
        }
        any = true;
        const char* start = buffer_ + pos_;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        const size_t n = newline ? static_cast<size_t>(newline - start) : end_ - pos_;
        length += n;
        if (length > MAX_LINE_LENGTH)
        {
          line.tooLong = true;
          line.text.clear();
        }
        else
        {
          line.text.append(start, n);
        }
        pos_ += n;
        if (newline)
        {
          ++pos_;
          break;
        }
      }
      size_t keep = line.text.size();
      while (keep > 0 && isWhite(line.text[keep - 1]))
        --keep;
      line.text.resize(keep);
      // An editor's UTF-8 byte-order mark in front of the first line is no part of a name
      if (count_ == 0 && line.text.compare(0, 3, UTF8_MARK) == 0)
        line.text.erase(0, 3);
      line.number = ++count_;
      return true;
    }

  private:
    bool fill()
    {
      pos_ = 0;
      end_ = source_.read(buffer_, sizeof buffer_);
      return end_ > 0;
    }

    char buffer_[READ_BUFFER];
    ByteSource source_;
    size_t pos_ = 0;
    size_t end_ = 0;
    size_t count_ = 0;
  };

  /// Words of a line: their count (up to 4 is enough here) and the second one
  void words(const std::string& text, int& count, std::string* second)
  {
    count = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && count < 4)
    {
      while (i < n && isWhite(text[i]))
        ++i;
      if (i == n)
        break;
      const size_t start = i;
      while (i < n && !isWhite(text[i]))
        ++i;
      ++count;
      if (count == 2 && second)
        second->assign(text, start, i - start);
    }
  }

  /// A line taken as line 1 of an element set without a name line
  bool isNamelessLine1(const Line& line)
  {
    if (line.text.size() <= ELEMENT_LINE_LENGTH - 1)
      return false;
    int count = 0;
    words(line.text, count, nullptr);
    return count >= 4;
  }

  /// Modulo-10 checksum of columns 1-68: digits count their value, minus signs 1, all else 0
  /// (branch-free, so that it vectorises)
  bool checksumMatches(const std::string& line)
  {
    const unsigned char* c = reinterpret_cast<const unsigned char*>(line.data());
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < ELEMENT_LINE_LENGTH; ++i)
    {
      const unsigned d = static_cast<unsigned>(c[i]) - '0';
      sum += static_cast<unsigned>(d <= 9u) * d + static_cast<unsigned>(c[i] == '-');
    }
    const char check = line[ELEMENT_LINE_LENGTH - 1];
    return check >= '0' && check <= '9' && sum % 10 == static_cast<unsigned>(check - '0');
  }

  bool isDigit(char c)
  {
    return c >= '0' && c <= '9';
  }

  /// Columns first..last (from 1): blanks around an optional sign, digits and at most one point,
  /// with at least one digit
  bool isDecimal(const std::string& line, size_t first, size_t last)
  {
    size_t i = first - 1;
    size_t end = last;
    while (i < end && line[i] == ' ')
      ++i;
    while (end > i && line[end - 1] == ' ')
      --end;
    if (i < end && (line[i] == '+' || line[i] == '-'))
      ++i;
    bool digit = false;
    bool point = false;
    for (; i < end; ++i)
    {
      if (isDigit(line[i]))
        digit = true;
      else if (line[i] == '.' && !point)
        point = true;
      else
        return false;
    }
    return digit;
  }

  /// Columns first..last hold digits or blanks only (the reader turns these blanks into zeros)
  bool isDigitsOrBlanks(const std::string& line, size_t first, size_t last)
  {
    for (size_t i = first - 1; i < last; ++i)
      if (!isDigit(line[i]) && line[i] != ' ')
        return false;
    return true;
  }

  /// Columns 3-7: a number right-aligned in blanks, or Alpha-5
  bool isCatalogueNumber(const std::string& line)
  {
    int number = 0;
    if (decodeAlpha5(line.c_str() + 2, number))
      return true;
    size_t i = 2;
    while (i < 7 && line[i] == ' ')
      ++i;
    if (i == 7)
      return false;
    for (; i < 7; ++i)
      if (!isDigit(line[i]))
        return false;
    return true;
  }

  /// An implied-decimal field with its exponent: sign, five mantissa digits (blanks allowed
  /// when the reader turns them into zeros), exponent sign, exponent digit
  bool isExponential(const std::string& line, size_t first, bool blanksAllowed)
  {
    const size_t i = first - 1;
    if (line[i] != ' ' && line[i] != '+' && line[i] != '-')
      return false;
    for (size_t k = i + 1; k <= i + 5; ++k)
      if (!isDigit(line[k]) && !(blanksAllowed && line[k] == ' '))
        return false;
    const char sign = line[i + 6];
    const char digit = line[i + 7];
    return (sign == '+' || sign == '-' || sign == ' ') && (isDigit(digit) || (blanksAllowed && digit == ' '));
  }

  /// The first field of line 1 that the SGP4 reader takes and that is not a number, or null
  const char* badFieldOfLine1(const std::string& l)
  {
    if (!isCatalogueNumber(l))
      return "catalogue number (columns 3-7)";
    if (!isDigitsOrBlanks(l, 19, 20) || (l[18] == ' ' && l[19] == ' '))
      return "epoch year (columns 19-20)";
    if (!isDecimal(l, 21, 32))
      return "epoch day (columns 21-32)";
    if (!isDecimal(l, 34, 43))
      return "first derivative of the mean motion (columns 34-43)";
    if (!isExponential(l, 45, true))
      return "second derivative of the mean motion (columns 45-52)";
    if (!isExponential(l, 54, false))
      return "drag term (columns 54-61)";
    if (!isDigitsOrBlanks(l, 63, 63))
      return "ephemeris type (column 63)";
    if (!isDigitsOrBlanks(l, 65, 68))
      return "element number (columns 65-68)";
    return nullptr;
  }

  const char* badFieldOfLine2(const std::string& l)
  {
    if (!isCatalogueNumber(l))
      return "catalogue number (columns 3-7)";
    if (!isDecimal(l, 9, 16))
      return "inclination (columns 9-16)";
    if (!isDecimal(l, 18, 25))
      return "right ascension of the node (columns 18-25)";
    if (!isDigitsOrBlanks(l, 27, 33))
      return "eccentricity (columns 27-33)";
    if (!isDecimal(l, 35, 42))
      return "argument of perigee (columns 35-42)";
    if (!isDecimal(l, 44, 51))
      return "mean anomaly (columns 44-51)";
    if (!isDecimal(l, 53, 63))
      return "mean motion (columns 53-63)";
    if (!isDigitsOrBlanks(l, 64, 68))
      return "revolution number (columns 64-68)";
    return nullptr;
  }

  /**
   * The usual layout of an element line, from its picture: 'N' digit, 'b' digit or blank (the
   * reader turns blanks into zeros), 'L' integer part (blanks, then digits), 's' sign or blank,
   * '.' point, '#' the line's digit, '_' blank, '?' anything (not read as a number). One byte
   * per column (0xFF where allowed), padded to 80 columns.
   */
  struct Layout
  {
    static constexpr size_t WIDTH = 80;
    unsigned char digit[WIDTH] = {};
    unsigned char blank[WIDTH] = {};
    unsigned char sign[WIDTH] = {};
    unsigned char point[WIDTH] = {};
    unsigned char any[WIDTH] = {};
    unsigned char leading[WIDTH] = {};  ///< no blank after a digit here (inside an integer part)
    unsigned char summed[WIDTH] = {};   ///< columns 1-68, counted by the checksum
    constexpr explicit Layout(const char* picture)
    {
      for (size_t i = 0; i < WIDTH; ++i)
      {
        const char p = i < ELEMENT_LINE_LENGTH ? picture[i] : '?';
        digit[i] = (p == 'N' || p == '#' || p == 'b' || p == 'L') ? 0xFF : 0;
        blank[i] = (p == 'b' || p == 'L' || p == 's' || p == '_') ? 0xFF : 0;
        sign[i] = p == 's' ? 0xFF : 0;
        point[i] = p == '.' ? 0xFF : 0;
        any[i] = p == '?' ? 0xFF : 0;
        leading[i] = (i > 0 && p == 'L' && picture[i - 1] == 'L') ? 0xFF : 0;
        summed[i] = i + 1 < ELEMENT_LINE_LENGTH ? 0xFF : 0;
      }
    }
  };

  //                                     1         2         3         4         5         6
  //                                    123456789012345678901234567890123456789012345678901234567890123456789
  constexpr Layout LINE1_LAYOUT("#_NNNNN???????????NNNNN.NNNNNNNN?s.NNNNNNNN?sbbbbbsb?sNNNNNsN?b?bbbbN");
  constexpr Layout LINE2_LAYOUT("#_NNNNN?LLL.NNNN?LLL.NNNN?bbbbbbb?LLL.NNNN?LLL.NNNN?LL.NNNNNNNNbbbbbN");

  /**
   * True when a line of 69 characters follows the usual layout, with a number wherever the reader
   * takes one, and its checksum matches: the common case, accepted 16 columns at a time. A line
   * it does not accept is examined field by field (the rest of lineFault), which accepts
   * everything this accepts.
   */
  bool followsLayout(const std::string& line, const Layout& layout, char lineNumber)
  {
#if defined(__SSE2__)
    // The line at offset 16 of a zeroed buffer: the column before each column is one load away
    alignas(16) unsigned char buffer[16 + Layout::WIDTH] = {};
    std::memcpy(buffer + 16, line.data(), ELEMENT_LINE_LENGTH);
    if (buffer[16] != static_cast<unsigned char>(lineNumber))
      return false;
    const __m128i zeroChar = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i blankChar = _mm_set1_epi8(' ');
    const __m128i plus = _mm_set1_epi8('+');
    const __m128i minus = _mm_set1_epi8('-');
    const __m128i pointChar = _mm_set1_epi8('.');
    const __m128i one = _mm_set1_epi8(1);
    __m128i sum = _mm_setzero_si128();
    int bad = 0;
    for (size_t o = 0; o < Layout::WIDTH; o += 16)
    {
      const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(buffer + 16 + o));
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + 15 + o));
      const __m128i d = _mm_sub_epi8(v, zeroChar);
      const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(d, nine), d);
      const __m128i db = _mm_sub_epi8(before, zeroChar);
      const __m128i beforeDigit = _mm_cmpeq_epi8(_mm_min_epu8(db, nine), db);
      const __m128i isBlank = _mm_cmpeq_epi8(v, blankChar);
      const __m128i isMinus = _mm_cmpeq_epi8(v, minus);
      const __m128i isSign = _mm_or_si128(_mm_cmpeq_epi8(v, plus), isMinus);
      const __m128i isPoint = _mm_cmpeq_epi8(v, pointChar);
      const auto mask = [o](const unsigned char* m) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + o)); };
      __m128i ok = _mm_and_si128(isDigit, mask(layout.digit));
      ok = _mm_or_si128(ok, _mm_and_si128(isBlank, mask(layout.blank)));
      ok = _mm_or_si128(ok, _mm_and_si128(isSign, mask(layout.sign)));
      ok = _mm_or_si128(ok, _mm_and_si128(isPoint, mask(layout.point)));
      ok = _mm_or_si128(ok, mask(layout.any));
      const __m128i blankAfterDigit = _mm_and_si128(_mm_and_si128(beforeDigit, isBlank), mask(layout.leading));
      bad |= (_mm_movemask_epi8(ok) ^ 0xFFFF) | _mm_movemask_epi8(blankAfterDigit);
      // Checksum: the digit values plus one per minus sign, over columns 1-68
      const __m128i weight = _mm_add_epi8(_mm_and_si128(d, isDigit), _mm_and_si128(isMinus, one));
      sum = _mm_add_epi64(sum, _mm_sad_epu8(_mm_and_si128(weight, mask(layout.summed)), _mm_setzero_si128()));
    }
    const unsigned total = static_cast<unsigned>(_mm_cvtsi128_si32(sum)) +
      static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(sum, 8)));
    const unsigned check = static_cast<unsigned>(buffer[16 + ELEMENT_LINE_LENGTH - 1]) - '0';
    return bad == 0 && check <= 9u && total % 10 == check;
#else
    (void)line;
    (void)layout;
    (void)lineNumber;
    return false;
#endif
  }

  std::string fieldFault(const std::string& text, int which);

  /// What is wrong with an element line (1 or 2), or an empty text
  std::string lineFault(const Line& line, int which)
  {
    const char* size = which == 1 ? FIRST_LINE_SIZE : SECOND_LINE_SIZE;
    const char* ordinal = which == 1 ? "first" : "second";
    if (line.tooLong)
      return std::string("Error processing TLE file, line longer than ") + std::to_string(MAX_LINE_LENGTH) +
        " characters in " + ordinal + " TLE line";
    if (line.text.size() != ELEMENT_LINE_LENGTH)
      return size;
    if (followsLayout(line.text, which == 1 ? LINE1_LAYOUT : LINE2_LAYOUT, which == 1 ? '1' : '2'))
      return std::string();
    return fieldFault(line.text, which);
  }

  /// What is wrong with an element line of 69 characters, examined field by field
  std::string fieldFault(const std::string& text, int which)
  {
    const char* ordinal = which == 1 ? "first" : "second";
    if (text.size() < 2 || text[0] != (which == 1 ? '1' : '2') || text[1] != ' ')
      return std::string("Error processing TLE file, ") + ordinal + " TLE line must begin with \"" +
        (which == 1 ? "1" : "2") + " \"";
    if (!checksumMatches(text))
      return std::string("Error processing TLE file, wrong checksum (column 69) in ") + ordinal + " TLE line";
    const char* field = which == 1 ? badFieldOfLine1(text) : badFieldOfLine2(text);
    if (field)
      return std::string("Error processing TLE file, ") + field + " is not a number in " + ordinal + " TLE line";
    return std::string();
  }

  class Parser
  {
  public:
    Parser(ByteSource source, ElementSets& elements, std::string* firstFault)
      : reader_(source), elements_(elements), firstFault_(firstFault)
    {
      if (firstFault_)
        firstFault_->clear();
    }

    int run()
    {
      elements_.clear();
      // Text saved as UTF-16 (Notepad's "Unicode") has a NUL in every character: no line of
      // it is an element line, and one sentence says so
      if (reader_.startsAsUtf16())
      {
        if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
          korvNotify::notify(korvNotify::NOTIFY_ERROR) << UTF16_TEXT << std::endl;
        if (firstFault_)
          *firstFault_ = UTF16_TEXT;
        return -2;
      }
      // The lines keep their texts' blocks from set to set: reading allocates nothing per set
      Line name;
      Line line1;
      Line line2;
      Line first;
      bool previousBad = false;
      for (;;)
      {
        // Name line, or line 1 of a set without one; blank lines between sets are skipped
        do
        {
          if (!get(first))
            return finish();
        } while (first.text.empty() && !first.tooLong);

        if (first.tooLong)
        {
          bad(std::string("Error processing TLE file, line longer than ") + std::to_string(MAX_LINE_LENGTH) +
            " characters", first.number);
          previousBad = true;
          continue;
        }
        // The rest of a set already refused
        if (previousBad && startsWith(first, '2') && first.text.size() == ELEMENT_LINE_LENGTH)
          continue;
        // A line 2 where a set begins, after a complete set: refused at its line, and the set
        // after it read as it stands (a name line may begin "2 " too, but its line 1 follows it)
        if (startsWith(first, '2') && isStrayLine2(first))
        {
          bad(STRAY_LINE2, first.number);
          previousBad = false;
          continue;
        }
        previousBad = true;

        if (isNamelessLine1(first))
        {
          std::string second;
          int count = 0;
          words(first.text, count, &second);
          name.text.assign("OIN ").append(second);
          std::swap(line1, first);
        }
        else
        {
          std::swap(name, first);
          if (!get(line1))
          {
            bad(FIRST_LINE_MISSING, name.number + 1);
            return finish();
          }
        }

        const std::string fault1 = lineFault(line1, 1);
        if (!get(line2))
        {
          bad(fault1.empty() ? SECOND_LINE_MISSING : fault1, fault1.empty() ? line1.number + 1 : line1.number);
          return finish();
        }
        if (startsSet(line2))
        {
          // Line 2 is missing: the line read in its place starts the next set
          bad(fault1.empty() ? SECOND_LINE_MISSING : fault1, fault1.empty() ? line2.number : line1.number);
          unget(line2);
          continue;
        }
        if (!fault1.empty())
        {
          bad(fault1, line1.number);
          continue;
        }
        const std::string fault2 = lineFault(line2, 2);
        if (!fault2.empty())
        {
          bad(fault2, line2.number);
          continue;
        }
        const int number = catalogueNumber(line1.text.data(), line1.text.size());
        if (number != catalogueNumber(line2.text.data(), line2.text.size()))
        {
          bad("Error processing TLE file, the catalogue numbers of the two TLE lines differ", line2.number);
          continue;
        }
        previousBad = false;

        if (read_ == MAX_ELEMENT_SETS)
        {
          bad(std::string("Error processing TLE file, more than ") + std::to_string(MAX_ELEMENT_SETS) +
            " element sets", line1.number);
          return finish();
        }
        ++read_;
        if (!firstOf(number))
        {
          if (limiter_.admit(DUPLICATE) && korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN))
            korvNotify::notify(korvNotify::NOTIFY_WARN) << DUPLICATE << std::endl;
          continue;
        }
        elements_.append(number, name.text, line1.text, line2.text);
      }
    }

  private:
    bool get(Line& line)
    {
      if (pendingCount_ > 0)
      {
        std::swap(line, pending_[--pendingCount_]);
        return true;
      }
      return reader_.next(line);
    }

    void unget(Line& line)
    {
      std::swap(pending_[pendingCount_++], line);
    }

    /// False when the catalogue number was read before (numbers of five digits or Alpha-5, as
    /// element lines hold, are marked in a table; any other in a set)
    bool firstOf(int number)
    {
      if (number >= 0 && number < SEEN_TABLE)
      {
        if (seen_.empty())
          seen_.resize(SEEN_TABLE);
        if (seen_[static_cast<size_t>(number)])
          return false;
        seen_[static_cast<size_t>(number)] = true;
        return true;
      }
      return otherSeen_.insert(number).second;
    }

    /// Whether a line beginning "2 " where a set begins is a line 2 without its line 1: one of an
    /// element line's length, or one that no line 1 follows
    bool isStrayLine2(const Line& candidate)
    {
      if (candidate.text.size() == ELEMENT_LINE_LENGTH)
        return true;
      Line after;
      if (!get(after))
        return true;
      const bool line1Follows = startsWith(after, '1');
      unget(after);
      return !line1Follows;
    }

    /// A line read where line 2 belongs that begins the next element set instead: a line 1, or
    /// a name line (not 69 characters long) followed by a line 1
    bool startsSet(Line& candidate)
    {
      if (candidate.tooLong || startsWith(candidate, '2'))
        return false;
      if (startsWith(candidate, '1'))
        return true;
      if (candidate.text.empty() || candidate.text.size() == ELEMENT_LINE_LENGTH)
        return false;
      Line after;
      if (!get(after))
        return false;
      const bool line1Follows = startsWith(after, '1');
      unget(after);
      return line1Follows;
    }

    void bad(const std::string& text, size_t lineNumber)
    {
      ++bad_;
      if (limiter_.admit(text) && korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
        korvNotify::notify(korvNotify::NOTIFY_ERROR) << text << " at line " << lineNumber << std::endl;
      if (firstFault_ && bad_ == 1)
        *firstFault_ = text + " at line " + std::to_string(lineNumber);
      helpOnce();
    }

    void helpOnce()
    {
      if (helped_)
        return;
      helped_ = true;
      correctTLEFormat(std::cout);
    }

    /// One line per kind of message that was only counted: its text and how many more there were
    void tellCounted()
    {
      for (const korvCore::RepeatLimiter::Summary& counted : limiter_.takeAll())
      {
        const bool duplicate = counted.kind == DUPLICATE;
        const korvNotify::NotifySeverity severity = duplicate ? korvNotify::NOTIFY_WARN : korvNotify::NOTIFY_ERROR;
        if (korvNotify::isNotifyEnabled(severity))
          korvNotify::notify(severity) << (duplicate ? DUPLICATE_COUNTED : counted.kind) << " "
                                       << korvCore::RepeatLimiter::moreText(counted.suppressed) << std::endl;
      }
    }

    int finish()
    {
      tellCounted();
      if (firstFault_ && bad_ > 1)
        *firstFault_ += " (and " + std::to_string(bad_ - 1) + " more bad element set" + (bad_ > 2 ? "s" : "") + ")";
      elements_.sortByNumber();
      if (read_ > 0)
        return 0;
      if (bad_ == 0)
      {
        // Nothing but blank lines
        if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
          korvNotify::notify(korvNotify::NOTIFY_ERROR) << NAME_ERROR << std::endl;
        if (firstFault_)
          *firstFault_ = "no element set in the file";
        helpOnce();
      }
      return -2;
    }

    /// Alpha-5 numbers reach 339999
    static constexpr int SEEN_TABLE = 340000;

    LineReader reader_;
    korvCore::RepeatLimiter limiter_{ MESSAGES_SHOWN_PER_KIND };
    ElementSets& elements_;
    std::vector<bool> seen_;
    std::set<int> otherSeen_;
    Line pending_[2];
    int pendingCount_ = 0;
    size_t read_ = 0;
    size_t bad_ = 0;
    bool helped_ = false;
    std::string* firstFault_;
  };
}

TwoLineElement::TwoLineElement(int catalogueNumber, std::string nameLine, std::string_view elementLine1,
  std::string_view elementLine2)
  : number(catalogueNumber), name(std::move(nameLine))
{
  elementLine1.copy(lines_, ELEMENT_LINE_LENGTH);
  elementLine2.copy(lines_ + ELEMENT_LINE_LENGTH, ELEMENT_LINE_LENGTH);
}

const TwoLineElement& ElementSets::at(int number) const
{
  const auto found = std::lower_bound(sets_.begin(), sets_.end(), number,
    [](const TwoLineElement& set, int n) { return set.number < n; });
  if (found == sets_.end() || found->number != number)
    throw std::out_of_range("no element set of catalogue number " + std::to_string(number));
  return *found;
}

size_t ElementSets::count(int number) const
{
  const auto found = std::lower_bound(sets_.begin(), sets_.end(), number,
    [](const TwoLineElement& set, int n) { return set.number < n; });
  return found != sets_.end() && found->number == number ? 1 : 0;
}

void ElementSets::append(int number, const std::string& name, std::string_view line1, std::string_view line2)
{
  sets_.emplace_back(number, name, line1, line2);
}

void ElementSets::reserve(size_t sets)
{
  sets_.reserve(sets);
}

void ElementSets::sortByNumber()
{
  // Files are mostly in ascending order already
  const auto byNumber = [](const TwoLineElement& a, const TwoLineElement& b) { return a.number < b.number; };
  if (!std::is_sorted(sets_.begin(), sets_.end(), byNumber))
    std::sort(sets_.begin(), sets_.end(), byNumber);
}

bool detail::followsLayout(const std::string& line, int which)
{
  return line.size() == ELEMENT_LINE_LENGTH &&
    ParseTLE::followsLayout(line, which == 1 ? LINE1_LAYOUT : LINE2_LAYOUT, which == 1 ? '1' : '2');
}

std::string detail::fieldFault(const std::string& line, int which)
{
  return line.size() == ELEMENT_LINE_LENGTH ? ParseTLE::fieldFault(line, which) : std::string("size");
}

int parseTLEStream(std::istream& in, ElementSets* elements, std::string* firstFault)
{
  if (!elements)
    return -2;
  return Parser(ByteSource(in), *elements, firstFault).run();
}

int parseTLEFile(const std::string& fileName, ElementSets* elements, std::string* firstFault)
{
  if (!elements)
    return -2;
  std::cout.precision(12);
  // A folder opens but reads nothing, and a pipe would keep the host waiting: neither is
  // taken for a file without element sets (opened as every file is read, never waited on)
  korvCore::FileReadFailure failure;
  std::string why;
  const int fd = korvCore::openFileForReading(fileName, failure, why);
  if (failure == korvCore::FileReadFailure::NOT_A_FILE)
  {
    elements->clear();
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      korvNotify::notify(korvNotify::NOTIFY_ERROR) << "Cannot open input TLE file <" << fileName << ">: " << why
                                                   << std::endl;
    if (firstFault)
      *firstFault = why;
    return -2;
  }
  if (fd < 0)
  {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      korvNotify::notify(korvNotify::NOTIFY_ERROR) << "Cannot open input TLE file <" << fileName << ">" << std::endl;
    if (firstFault)
      *firstFault = "the file cannot be opened";
    return -2;
  }
  // An element set takes at least two element lines: room for what the file can hold, read
  // into one block without growing it
  struct stat status;
  if (::fstat(fd, &status) == 0 && status.st_size > 0)
    elements->reserve(std::min(static_cast<size_t>(status.st_size) / (2 * ELEMENT_LINE_LENGTH) + 1, MAX_ELEMENT_SETS));
  const int result = Parser(ByteSource(fd), *elements, firstFault).run();
  ::close(fd);
  return result;
}

std::ostream& correctTLEFormat(std::ostream& out)
{
  static const char* const HELP[] = {
    "",
    "Example Format:  (NOTE: More than one satellite is allowed in the file)",
    "",
    "ISS (ZARYA)",
    "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537",
    "VANGUARD 1",
    "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753",
    "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667",
    "",
    "Current Unclassified TLEs can be downloaded from:",
    "\thttps://celestrak.org/NORAD/elements/",
    "\thttps://www.space-track.org/",
    "",
    "A two-line element set (TLE) consists of two 69-character lines of data which",
    "can be used together with the NORAD SGP4/SDP4 orbital model to determine the",
    "position and velocity of the associated satellite. The only valid characters",
    "are the numbers 0-9, the capital letters A-Z, the period, the space, and the",
    "plus and minus signs; no other characters are valid in a TLE.",
    "",
    "The format accepted by Korvid is a three-line element set (3LE), in which the",
    "first line holds the name of the object, followed by the two lines of the TLE.",
    "",
    "Line 0: AAAAAAAAAAAAAAAAAAAAAAAA",
    "Line 1: 1 NNNNNC NNNNNAAA NNNNN.NNNNNNNN +.NNNNNNNN +NNNNN-N +NNNNN-N N NNNNN",
    "Line 2: 2 NNNNN NNN.NNNN NNN.NNNN NNNNNNN NNN.NNNN NNN.NNNN NN.NNNNNNNNNNNNNN",
    "                 1         2         3         4         5         6         7",
    "        1234567890123456789012345678901234567890123456789012345678901234567890",
    "",
    "Two-Line Element Set Format Definition, Line 0",
    "Field  Column  Description",
    " 0.1   01-24   Satellite common name (24 characters)",
    "",
    "Two-Line Element Set Format Definition, Line 1",
    "Field  Column  Description",
    " 1.1   01      Line number of element data",
    " 1.2   03-07   Object identification number (catalogue number)",
    " 1.3   08      Classification (U = unclassified)",
    " 1.4   10-11   International designator (last two digits of launch year)",
    " 1.5   12-14   International designator (launch number of the year)",
    " 1.6   15-17   International designator (piece of the launch)",
    " 1.7   19-20   Epoch year (last two digits of year)",
    " 1.8   21-32   Epoch (day of the year and fractional portion of the day)",
    " 1.9   34-43   First time derivative of the mean motion divided by two",
    " 1.10  45-52   Second time derivative of the mean motion divided by six (decimal point assumed)",
    " 1.11  54-61   BSTAR drag term (decimal point assumed)",
    " 1.12  63      Ephemeris type",
    " 1.13  65-68   Element number",
    " 1.14  69      Checksum (modulo 10): letters, blanks, periods and plus signs count 0,",
    "               minus signs count 1, digits their value",
    "",
    "Two-Line Element Set Format Definition, Line 2",
    "Field  Column  Description",
    " 2.1   01      Line number of element data",
    " 2.2   03-07   Object identification number (catalogue number)",
    " 2.3   09-16   Inclination [degrees]",
    " 2.4   18-25   Right ascension of the ascending node [degrees]",
    " 2.5   27-33   Eccentricity (decimal point assumed)",
    " 2.6   35-42   Argument of perigee [degrees]",
    " 2.7   44-51   Mean anomaly [degrees]",
    " 2.8   53-63   Mean motion [revolutions per day]",
    " 2.9   64-68   Revolution number at epoch [revolutions]",
    " 2.10  69      Checksum (modulo 10)",
    "",
    "The format is described in detail at the following URLs:",
    "\thttps://celestrak.org/columns/v04n03/",
    "\thttps://www.space-track.org/documentation#tle",
    "",
  };
  for (const char* line : HELP)
    out << line << '\n';
  out.flush();
  return out;
}

}
