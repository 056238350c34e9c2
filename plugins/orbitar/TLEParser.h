#ifndef KORV_PLUGINS_ORBITAR_TLEPARSER_H
#define KORV_PLUGINS_ORBITAR_TLEPARSER_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

/**
 * Reader of two-line element files: for each satellite an optional name line, then the two
 * 69-character element lines. Blank lines may stand between element sets.
 */
namespace ParseTLE
{
  /// Characters of an element line
  constexpr size_t ELEMENT_LINE_LENGTH = 69;

  /// One element set as read: its catalogue number, its name line and its two element lines
  /// (without trailing white space). The element lines are held in the set itself: reading a
  /// set allocates nothing for them.
  class TwoLineElement
  {
  public:
    TwoLineElement() : lines_() {}
    /// The lines must be ELEMENT_LINE_LENGTH characters each
    TwoLineElement(int catalogueNumber, std::string nameLine, std::string_view elementLine1,
      std::string_view elementLine2);

    int number = 0;    ///< catalogue number (Alpha-5 decoded)
    std::string name;  ///< the name line; "OIN " and the second word of line 1 without one
    std::string_view line1() const { return std::string_view(lines_, ELEMENT_LINE_LENGTH); }
    std::string_view line2() const { return std::string_view(lines_ + ELEMENT_LINE_LENGTH, ELEMENT_LINE_LENGTH); }

  private:
    char lines_[2 * ELEMENT_LINE_LENGTH];
  };

  /// The element sets of a file in ascending catalogue number, each number once, in one block
  class ElementSets
  {
  public:
    using const_iterator = std::vector<TwoLineElement>::const_iterator;

    size_t size() const { return sets_.size(); }
    bool empty() const { return sets_.empty(); }
    const_iterator begin() const { return sets_.begin(); }
    const_iterator end() const { return sets_.end(); }
    void clear() { sets_.clear(); }
    /// The set of the catalogue number; std::out_of_range when there is none
    const TwoLineElement& at(int number) const;
    size_t count(int number) const;

    /// For the reader: adds a set whose number is not held yet (in any order), then puts the
    /// sets in order
    void append(int number, const std::string& name, std::string_view line1, std::string_view line2);
    void reserve(size_t sets);
    void sortByNumber();

  private:
    std::vector<TwoLineElement> sets_;
  };

  /// Longest line read (characters); a longer line is refused with its line number
  constexpr size_t MAX_LINE_LENGTH = 4096;
  /// Most element sets read from one file; reading stops past them
  constexpr size_t MAX_ELEMENT_SETS = 200000;

  /**
   * Reads a file into the sets (emptied first), by catalogue number (Alpha-5 decoded: "A0001" is
   * 100001), ascending. Sets the precision of standard output to 12 digits. A bad
   * element set is reported at error severity with its line number (" at line N") and skipped;
   * the good ones are kept. Bad: a line that is not 69 characters (or longer than
   * MAX_LINE_LENGTH), line 1 not starting "1 " or line 2 not starting "2 ", a wrong checksum
   * (column 69: the digits of columns 1-68 plus one per minus sign, modulo 10), a field that the
   * SGP4 reader takes that is not a number, different catalogue numbers on the two lines, a
   * missing line 2, a line 2 where a set begins (after a complete set). A catalogue number
   * already read is warned about and the first set
   * kept. The format help text goes to standard output once, after the first bad set.
   * @param firstFault when given, receives the first problem reported, with its line number
   *   ("... at line N"), and the number of bad sets after it; empty when there was none
   * A file saved as UTF-16 (a byte-order mark at its start) is refused in one message, and so
   * is a name that is a folder or no regular file (never opened: a pipe would block).
   * @return 0 when at least one element set was read, -2 when none was (or elements is null,
   *   or the file cannot be opened)
   */
  int parseTLEFile(const std::string& fileName, ElementSets* elements, std::string* firstFault = nullptr);

  /// The same from a stream (the precision of standard output is left alone)
  int parseTLEStream(std::istream& in, ElementSets* elements, std::string* firstFault = nullptr);

  /// Writes the format help text (68 lines) to out and flushes it
  std::ostream& correctTLEFormat(std::ostream& out);

  /// The two checks of a 69-character element line (1 or 2), for tests: the quick acceptance of
  /// the usual layout, and the field-by-field examination (empty text: accepted) that stands
  /// behind it
  namespace detail
  {
    bool followsLayout(const std::string& line, int which);
    std::string fieldFault(const std::string& line, int which);
  }
}

#endif
