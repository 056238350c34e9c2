// The element-set file reader: layouts it accepts, the bad sets it refuses (each with its line
// number, the good sets kept), Alpha-5 numbers and the limits on huge input.
#include <algorithm>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/tests/NotAFile.h"
#include "plugins/orbitar/PropagatorAIAA.h"
#include "plugins/orbitar/SGP4.h"
#include "plugins/orbitar/TLEParser.h"
#include "plugins/orbitar/tests/OrbitarTestSupport.h"
#include "standin/notify/korvNotify.h"

using orbitarTest::ElementSet;
using orbitarTest::numberedSet;
using orbitarTest::setText;
using ParseTLE::TwoLineElement;

namespace
{

/// Captures standard output (the help text) while it lives
class CoutCapture
{
public:
  CoutCapture() : previous_(std::cout.rdbuf(text_.rdbuf())) {}
  ~CoutCapture() { std::cout.rdbuf(previous_); }
  std::string text() const { return text_.str(); }
  /// How many times the help text was written
  int helps() const
  {
    int count = 0;
    const std::string heading = "Example Format:";
    for (size_t at = text_.str().find(heading); at != std::string::npos; at = text_.str().find(heading, at + 1))
      ++count;
    return count;
  }

private:
  std::ostringstream text_;
  std::streambuf* previous_;
};

struct Result
{
  int status = 0;
  ParseTLE::ElementSets elements;
  std::vector<korvNotify::Message> messages;
  int helps = 0;
};

Result parse(const std::string& content)
{
  Result r;
  korvNotify::CaptureSink sink;
  CoutCapture out;
  const orbitarTest::TempDir dir;
  r.status = ParseTLE::parseTLEFile(dir.write("sets.tle", content), &r.elements);
  r.messages = sink.messages();
  r.helps = out.helps();
  return r;
}

std::string replaceColumns(std::string line, size_t first, const std::string& text)
{
  line.replace(first - 1, text.size(), text);
  return line;
}

}

TEST(TLEParser, AcceptedLayouts)
{
  const ElementSet a = numberedSet(25544, "ISS (ZARYA)");
  const ElementSet b = numberedSet(5, "VANGUARD 1");

  // Two named sets with a blank line between them, in ascending order whatever the file's order
  Result r = parse(setText(a) + "\n" + setText(b));
  EXPECT_EQ(0, r.status);
  ASSERT_EQ(2u, r.elements.size());
  EXPECT_EQ(5, r.elements.begin()->number);
  EXPECT_EQ("VANGUARD 1", r.elements.at(5).name);
  EXPECT_EQ(a.line1, r.elements.at(25544).line1());
  EXPECT_EQ(a.line2, r.elements.at(25544).line2());
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(0, r.helps);

  // CR LF line ends and trailing blanks
  r = parse(a.name + "  \r\n" + a.line1 + " \t\r\n" + a.line2 + "\r\n");
  EXPECT_EQ(0, r.status);
  ASSERT_EQ(1u, r.elements.size());
  EXPECT_EQ("ISS (ZARYA)", r.elements.at(25544).name);
  EXPECT_EQ(a.line1, r.elements.at(25544).line1());

  // Without name lines; the last line without its line feed
  r = parse(a.line1 + "\n" + a.line2 + "\n" + b.line1 + "\n" + b.line2);
  EXPECT_EQ(0, r.status);
  ASSERT_EQ(2u, r.elements.size());
  EXPECT_EQ("OIN 25544U", r.elements.at(25544).name);
  EXPECT_EQ("OIN 00005U", r.elements.at(5).name);

  // A duplicate warns once, and the first wins
  ElementSet again = numberedSet(25544, "SECOND");
  r = parse(setText(a) + setText(again) + setText(b));
  EXPECT_EQ(0, r.status);
  ASSERT_EQ(2u, r.elements.size());
  EXPECT_EQ("ISS (ZARYA)", r.elements.at(25544).name);
  ASSERT_EQ(1u, r.messages.size());
  EXPECT_EQ(korvNotify::NOTIFY_WARN, r.messages[0].severity);
  EXPECT_EQ("Warning during processing TLE file, two entries with the same ID - the second will be ignored.",
    r.messages[0].text);
}

// An editor's UTF-8 byte-order mark in front of the first line is no part of the name (a
// satellite was once named "\ufeffVANGUARD 1") nor of a line 1 without a name line
TEST(TLEParser, AByteOrderMarkAtTheStartIsSkipped)
{
  const ElementSet a = numberedSet(25544, "ISS (ZARYA)");
  const ElementSet b = numberedSet(5, "VANGUARD 1");
  const std::string mark = "\xEF\xBB\xBF";
  struct Row
  {
    const char* what;
    std::string file;
    const char* firstName;
  };
  const Row rows[] = {
    { "named, LF", mark + setText(b) + setText(a), "VANGUARD 1" },
    { "named, CRLF", mark + b.name + "\r\n" + b.line1 + "\r\n" + b.line2 + "\r\n" + setText(a), "VANGUARD 1" },
    { "without a name line", mark + b.line1 + "\r\n" + b.line2 + "\r\n" + setText(a), "OIN 00005U" },
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    const Result r = parse(row.file);
    EXPECT_EQ(0, r.status);
    ASSERT_EQ(2u, r.elements.size());
    EXPECT_EQ(row.firstName, r.elements.at(5).name);
    EXPECT_EQ(b.line1, r.elements.at(5).line1());
    EXPECT_EQ("ISS (ZARYA)", r.elements.at(25544).name);
    EXPECT_TRUE(r.messages.empty());
  }
  // A mark later in the file is part of its line
  const Result r = parse(setText(a) + mark + setText(b));
  ASSERT_EQ(2u, r.elements.size());
  EXPECT_EQ(mark + "VANGUARD 1", r.elements.at(5).name);
}

// A message repeated for many element sets is shown a few times, then counted in one line at
// the end of the file: 200 repeats of one catalogue number are not 200 lines
TEST(TLEParser, RepeatedMessagesAreShownAFewTimesThenCounted)
{
  const ElementSet a = numberedSet(25544, "ISS (ZARYA)");
  std::string file = setText(a);
  for (int i = 0; i < 200; ++i)
    file += setText(numberedSet(25544, "AGAIN " + std::to_string(i)));
  ElementSet bad = numberedSet(7, "BAD");
  bad.line1[68] = bad.line1[68] == '9' ? '0' : static_cast<char>(bad.line1[68] + 1);
  for (int i = 0; i < 1234; ++i)
    file += setText(bad);
  const Result r = parse(file);
  EXPECT_EQ(0, r.status);
  ASSERT_EQ(1u, r.elements.size());
  EXPECT_EQ("ISS (ZARYA)", r.elements.at(25544).name);
  size_t duplicates = 0;
  size_t checksums = 0;
  std::vector<std::string> counted;
  for (const korvNotify::Message& m : r.messages)
  {
    if (m.text == "Warning during processing TLE file, two entries with the same ID - the second will be ignored.")
      ++duplicates;
    else if (m.text.rfind("Error processing TLE file, wrong checksum (column 69) in first TLE line at line ", 0) == 0)
      ++checksums;
    else
      counted.push_back(m.text);
  }
  EXPECT_EQ(5u, duplicates);
  EXPECT_EQ(5u, checksums);
  EXPECT_EQ((std::vector<std::string>{
              "Error processing TLE file, wrong checksum (column 69) in first TLE line ... and 1,229 more",
              "Warning during processing TLE file, two entries with the same ID ... and 195 more" }),
    counted);
  EXPECT_EQ(12u, r.messages.size());
  EXPECT_EQ(1, r.helps);
}

TEST(TLEParser, SetsInAnyOrderComeOutAscendingEachNumberOnce)
{
  std::string file;
  for (int n : { 30, 7, 339999, 7, 12, 100001, 30 })
    file += setText(numberedSet(n, "SET " + std::to_string(n) + (file.find("SET " + std::to_string(n) + "\n") ==
      std::string::npos ? "" : " AGAIN")));
  const Result r = parse(file);
  EXPECT_EQ(0, r.status);
  std::vector<int> numbers;
  for (const TwoLineElement& set : r.elements)
    numbers.push_back(set.number);
  EXPECT_EQ((std::vector<int>{ 7, 12, 30, 100001, 339999 }), numbers);
  EXPECT_EQ("SET 7", r.elements.at(7).name);
  EXPECT_EQ("SET 30", r.elements.at(30).name);
  EXPECT_EQ(2u, r.messages.size());
  EXPECT_EQ(1u, r.elements.count(12));
  EXPECT_EQ(0u, r.elements.count(13));
  EXPECT_THROW(r.elements.at(13), std::out_of_range);
  EXPECT_EQ(numberedSet(12, "SET 12").line2, r.elements.at(12).line2());
}

TEST(TLEParser, Alpha5CatalogueNumbers)
{
  const ElementSet first = numberedSet(100001, "ALPHA ONE");   // A0001
  const ElementSet second = numberedSet(339999, "ALPHA LAST");  // Z9999
  const ElementSet third = numberedSet(234567, "ALPHA MID");    // P4567
  EXPECT_EQ("A0001", first.line1.substr(2, 5));
  EXPECT_EQ("Z9999", second.line1.substr(2, 5));
  EXPECT_EQ("P4567", third.line1.substr(2, 5));
  const Result r = parse(setText(first) + setText(second) + setText(third));
  EXPECT_EQ(0, r.status);
  ASSERT_EQ(3u, r.elements.size());
  EXPECT_EQ("ALPHA ONE", r.elements.at(100001).name);
  EXPECT_EQ("ALPHA LAST", r.elements.at(339999).name);
  EXPECT_EQ("ALPHA MID", r.elements.at(234567).name);

  for (const ElementSet& set : { first, second, third })
  {
    const PropagatorAIAA propagator(set.name, set.line1, set.line2);
    AIAA::elsetrec satrec;
    ASSERT_TRUE(propagator.initialise(satrec)) << set.line1;
    EXPECT_EQ(propagator.idNumber(), satrec.satnum);
    // The orbit is the ISS's
    const PropagatorAIAA iss("ISS", orbitarTest::ISS_LINE1, orbitarTest::ISS_LINE2);
    double lla[3], ori[3], vel[3], issLla[3];
    ASSERT_EQ(0, propagator.propagate(600.0, lla, ori, vel));
    ASSERT_EQ(0, iss.propagate(600.0, issLla, ori, vel));
    EXPECT_EQ(issLla[0], lla[0]);
  }
  EXPECT_EQ(100001, PropagatorAIAA("", first.line1, first.line2).idNumber());
  EXPECT_EQ(339999, PropagatorAIAA("", second.line1, second.line2).idNumber());
}

TEST(TLEParser, BadSetsAreSkippedWithTheirLineNumbers)
{
  const auto good = [](int n) { return numberedSet(n, "GOOD " + std::to_string(n)); };
  std::string file;
  size_t line = 0;
  std::vector<std::pair<std::string, size_t>> expected;  // message, line
  const auto add = [&](const std::string& text) {
    file += text;
    for (char c : text)
      line += c == '\n';
  };
  const auto addBad = [&](const ElementSet& set, const std::string& message, size_t offset) {
    expected.emplace_back(message, line + offset);
    add(setText(set));
  };

  add(setText(good(1)));
  ElementSet s = good(100);
  s.line1 += "0";  // 70 characters
  addBad(s, "Error processing TLE file, incorrect size (must == 69 chars) in first TLE line", 2);
  add(setText(good(2)));
  s = good(101);
  s.line2 = s.line2.substr(0, 68);
  addBad(s, "Error processing TLE file, incorrect size (must == 69 chars) in second TLE line", 3);
  add(setText(good(3)));
  s = good(102);
  s.line1[0] = '3';
  addBad(s, "Error processing TLE file, first TLE line must begin with \"1 \"", 2);
  s = good(103);
  s.line2[0] = '3';
  addBad(s, "Error processing TLE file, second TLE line must begin with \"2 \"", 3);
  s = good(112);
  s.line1 = orbitarTest::withChecksum(replaceColumns(s.line1, 2, "X"));
  addBad(s, "Error processing TLE file, first TLE line must begin with \"1 \"", 2);
  add(setText(good(4)));
  s = good(104);
  s.line1[68] = s.line1[68] == '9' ? '0' : static_cast<char>(s.line1[68] + 1);
  addBad(s, "Error processing TLE file, wrong checksum (column 69) in first TLE line", 2);
  add(setText(good(5)));
  s = good(105);
  s.line2 = orbitarTest::withChecksum(replaceColumns(s.line2, 9, " 5X.6416"));
  addBad(s, "Error processing TLE file, inclination (columns 9-16) is not a number in second TLE line", 3);
  s = good(106);
  s.line1 = orbitarTest::withChecksum(replaceColumns(s.line1, 21, "264.5178252A"));
  addBad(s, "Error processing TLE file, epoch day (columns 21-32) is not a number in first TLE line", 2);
  add(setText(good(6)));
  s = good(107);
  s.line2 = good(108).line2;
  addBad(s, "Error processing TLE file, the catalogue numbers of the two TLE lines differ", 3);
  add(setText(good(7)));
  // Line 2 missing: the next set's name line follows line 1
  s = good(109);
  expected.emplace_back("Error processing second line of TLE", line + 3);
  add(s.name + "\n" + s.line1 + "\n");
  add(setText(good(8)));
  // A bad line 1 and no line 2: the fault of line 1, at its line
  s = good(113);
  s.line1[68] = s.line1[68] == '9' ? '0' : static_cast<char>(s.line1[68] + 1);
  expected.emplace_back("Error processing TLE file, wrong checksum (column 69) in first TLE line", line + 2);
  add(s.name + "\n" + s.line1 + "\n");
  // Line 2 missing, the next set without a name line
  s = good(110);
  expected.emplace_back("Error processing second line of TLE", line + 3);
  add(s.name + "\n" + s.line1 + "\n");
  const ElementSet nameless = good(9);
  add(nameless.line1 + "\n" + nameless.line2 + "\n");
  add(setText(good(10)));
  // A stray line 2 after a complete set, before a named set, before a set without a name
  // line, and cut short: refused at its line, the sets around it kept as they are
  const std::string strayMessage = "Error processing TLE file, second TLE line without a first TLE line";
  expected.emplace_back(strayMessage, line + 1);
  add(good(10).line2 + "\n");
  add(setText(good(11)));
  expected.emplace_back(strayMessage, line + 1);
  add(good(11).line2 + "\n");
  const ElementSet namelessAfterStray = good(12);
  add(namelessAfterStray.line1 + "\n" + namelessAfterStray.line2 + "\n");
  expected.emplace_back(strayMessage, line + 1);
  add(good(12).line2.substr(0, 20) + "\n");
  add(setText(good(13)));
  // Line 2 missing at the end of the file
  s = good(111);
  expected.emplace_back("Error processing second line of TLE", line + 3);
  add(s.name + "\n" + s.line1 + "\n");

  const Result r = parse(file);
  EXPECT_EQ(0, r.status);
  ASSERT_EQ(13u, r.elements.size());
  for (int n = 1; n <= 13; ++n)
  {
    ASSERT_EQ(1u, r.elements.count(n)) << n;
    const std::string name = n == 9 ? "OIN 00009U" : n == 12 ? "OIN 00012U" : "GOOD " + std::to_string(n);
    EXPECT_EQ(name, r.elements.at(n).name);
    EXPECT_EQ(good(n).line2, r.elements.at(n).line2()) << n;
  }
  ASSERT_EQ(expected.size(), r.messages.size());
  for (size_t i = 0; i < expected.size(); ++i)
  {
    EXPECT_EQ(korvNotify::NOTIFY_ERROR, r.messages[i].severity);
    EXPECT_EQ(expected[i].first + " at line " + std::to_string(expected[i].second), r.messages[i].text);
  }
  EXPECT_EQ(1, r.helps);
}

TEST(TLEParser, FilesWithoutGoodSets)
{
  ElementSet s = numberedSet(7, "BAD");
  s.line1[68] = s.line1[68] == '9' ? '0' : static_cast<char>(s.line1[68] + 1);
  Result r = parse(setText(s) + setText(s));
  EXPECT_EQ(-2, r.status);
  EXPECT_TRUE(r.elements.empty());
  EXPECT_EQ(2u, r.messages.size());
  EXPECT_EQ(1, r.helps);

  r = parse("");
  EXPECT_EQ(-2, r.status);
  ASSERT_EQ(1u, r.messages.size());
  EXPECT_EQ("Error processing satellite name", r.messages[0].text);
  EXPECT_EQ(1, r.helps);

  r = parse("\n   \n\n");
  EXPECT_EQ(-2, r.status);
  ASSERT_EQ(1u, r.messages.size());
  EXPECT_EQ("Error processing satellite name", r.messages[0].text);

  // A name line alone
  r = parse("LONELY\n");
  EXPECT_EQ(-2, r.status);
  ASSERT_EQ(1u, r.messages.size());
  EXPECT_EQ("Error processing first line of TLE at line 2", r.messages[0].text);

  korvNotify::CaptureSink sink;
  ParseTLE::ElementSets elements;
  EXPECT_EQ(-2, ParseTLE::parseTLEFile("/nonexistent/orbitar/sets.tle", &elements));
  ASSERT_EQ(1u, sink.messages().size());
  EXPECT_EQ("Cannot open input TLE file </nonexistent/orbitar/sets.tle>", sink.messages()[0].text);
  EXPECT_EQ(-2, ParseTLE::parseTLEFile("/nonexistent", nullptr));
}

// Files that hold no element line for a reason of their own are refused in one
// message, without the format help: one saved as UTF-16, a folder, a pipe (never
// opened: it would keep the host waiting)
TEST(TLEParser, UnicodeTextAFolderOrAPipeIsOneMessage)
{
  const std::string sets = setText(numberedSet(11, "A")) + setText(numberedSet(12, "B"));
  for (const int form : { 0, 1, 2, 3 })
  {
    // With its byte-order mark, and without one (an editor's "UTF-16 LE" or "BE")
    const bool bigEndian = form % 2 == 1;
    const bool marked = form < 2;
    SCOPED_TRACE(std::string(bigEndian ? "UTF-16 big-endian" : "UTF-16 little-endian") + (marked ? "" : ", no mark"));
    std::string bytes = !marked ? "" : bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : sets)
      bytes += bigEndian ? std::string{ '\0', c } : std::string{ c, '\0' };
    const Result r = parse(bytes);
    EXPECT_EQ(-2, r.status);
    EXPECT_TRUE(r.elements.empty());
    ASSERT_EQ(1u, r.messages.size());
    EXPECT_EQ("Error processing TLE file, it is UTF-16 text; save it as UTF-8", r.messages[0].text);
    EXPECT_EQ(0, r.helps);
  }

  // What is no file (a pipe no one writes to, a device, a socket, a folder) is refused by
  // name at once: each is tried in a child process that must answer within a second.
  const orbitarTest::TempDir dir;
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir.path()))
  {
    SCOPED_TRACE(thing.kind);
    const std::string said = korvTest::withinASecond([&] {
      korvNotify::CaptureSink sink;
      CoutCapture out;
      ParseTLE::ElementSets elements;
      std::string fault;
      const int status = ParseTLE::parseTLEFile(thing.path, &elements, &fault);
      return std::to_string(status) + "|" + fault + "|" +
             (sink.messages().size() == 1 ? sink.messages()[0].text : std::string("messages: ") +
                                                                          std::to_string(sink.messages().size())) +
             "|" + std::to_string(out.helps());
    });
    EXPECT_EQ("-2|it " + thing.refusal + "|Cannot open input TLE file <" + thing.path + ">: it " + thing.refusal + "|0",
              said);
  }
}

TEST(TLEParser, HugeInput)
{
  // A line beyond 4096 characters is refused with its line number; the sets around it are read
  const ElementSet a = numberedSet(11, "A");
  const ElementSet b = numberedSet(12, "B");
  Result r = parse(setText(a) + std::string(5000000, 'x') + "\n" + setText(b));
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(2u, r.elements.size());
  ASSERT_EQ(1u, r.messages.size());
  EXPECT_EQ("Error processing TLE file, line longer than 4096 characters at line 4", r.messages[0].text);

  // A long line where line 1 belongs
  r = parse(a.name + "\n" + std::string(4097, '1') + "\n" + a.line2 + "\n" + setText(b));
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(1u, r.elements.size());
  ASSERT_EQ(1u, r.messages.size());
  EXPECT_EQ("Error processing TLE file, line longer than 4096 characters in first TLE line at line 2",
    r.messages[0].text);

  // Past 200,000 sets the reader stops and keeps what it has
  std::string file;
  file.reserve((ParseTLE::MAX_ELEMENT_SETS + 2) * 150);
  for (size_t n = 1; n <= ParseTLE::MAX_ELEMENT_SETS + 2; ++n)
  {
    const ElementSet s = numberedSet(static_cast<int>(n), "S");
    file += s.line1;
    file += '\n';
    file += s.line2;
    file += '\n';
  }
  korvNotify::CaptureSink sink;
  CoutCapture out;
  std::istringstream in(file);
  ParseTLE::ElementSets elements;
  EXPECT_EQ(0, ParseTLE::parseTLEStream(in, &elements));
  EXPECT_EQ(ParseTLE::MAX_ELEMENT_SETS, elements.size());
  ASSERT_EQ(1u, sink.messages().size());
  EXPECT_EQ("Error processing TLE file, more than 200000 element sets at line " +
    std::to_string(2 * ParseTLE::MAX_ELEMENT_SETS + 1), sink.messages()[0].text);
}

TEST(TLEParser, HelpText)
{
  std::ostringstream out;
  ParseTLE::correctTLEFormat(out);
  const std::string text = out.str();
  EXPECT_EQ(68, std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ('\n', text.back());
  EXPECT_NE(std::string::npos, text.find("\nExample Format:  (NOTE: More than one satellite is allowed in the file)\n"));
  EXPECT_NE(std::string::npos, text.find("\nCurrent Unclassified TLEs can be downloaded from:\n"));
  EXPECT_NE(std::string::npos, text.find("\nTwo-Line Element Set Format Definition, Line 1\nField  Column  Description\n"));
  EXPECT_NE(std::string::npos, text.find("\nThe format is described in detail at the following URLs:\n"));
  EXPECT_NE(std::string::npos, text.find("\nLine 0: AAAAAAAAAAAAAAAAAAAAAAAA\n"));

  // The two examples read as good sets
  const size_t start = text.find("ISS (ZARYA)");
  const Result r = parse(text.substr(start, text.find("\n\n", start) - start + 1));
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(2u, r.elements.size());
}

TEST(TLEParser, QuickLayoutCheckAcceptsOnlyWhatTheFieldsAccept)
{
  // Every line the quick check accepts passes the field-by-field examination; the usual lines
  // pass the quick check. Lines: the verification sets, the ISS, and 200,000 single and double
  // character changes of them (fixed seed), checksums fixed half of the time.
  std::vector<std::pair<std::string, int>> lines = { { orbitarTest::ISS_LINE1, 1 }, { orbitarTest::ISS_LINE2, 2 } };
  for (const auto& entry : orbitarTest::readSets("sgp4_wgs84.tle"))
  {
    lines.emplace_back(entry.second.line1, 1);
    lines.emplace_back(entry.second.line2, 2);
  }
  for (const auto& l : lines)
  {
    EXPECT_TRUE(ParseTLE::detail::followsLayout(l.first, l.second)) << l.first;
    EXPECT_EQ("", ParseTLE::detail::fieldFault(l.first, l.second)) << l.first;
  }
  const std::string alphabet = "0123456789 .+-AZ_x\t";
  std::mt19937 rng(20261217);
  int quick = 0;
  int refused = 0;
  for (int i = 0; i < 200000; ++i)
  {
    const auto& base = lines[rng() % lines.size()];
    std::string line = base.first;
    const int changes = 1 + static_cast<int>(rng() % 2);
    for (int k = 0; k < changes; ++k)
      line[rng() % 68] = alphabet[rng() % alphabet.size()];
    if (rng() % 2 == 0)
      line = orbitarTest::withChecksum(line);
    if (ParseTLE::detail::followsLayout(line, base.second))
    {
      ++quick;
      ASSERT_EQ("", ParseTLE::detail::fieldFault(line, base.second)) << line;
    }
    else if (!ParseTLE::detail::fieldFault(line, base.second).empty())
    {
      ++refused;
    }
  }
  EXPECT_GT(quick, 10000);
  EXPECT_GT(refused, 10000);
}
