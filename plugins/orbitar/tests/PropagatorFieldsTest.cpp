// Fields of the element lines: the columns that Propagator reads for the user, the reader's
// conversions (B*, the two mean-motion widths) and its refusal of lines that do not scan.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "plugins/orbitar/PropagatorAIAA.h"
#include "plugins/orbitar/SGP4.h"
#include "standin/notify/korvNotify.h"

namespace
{

// Both lines hold 69 characters, and the tests count columns from 1: launch year in 10-11, epoch
// year in 19-20, epoch day in 21-32, checksum in 69.
const std::string ISS1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const std::string ISS2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

/// Line 1 of the ISS with columns first..last (from 1) replaced
std::string withColumns(const std::string& line, size_t first, const std::string& text)
{
  std::string result = line;
  // The text overwrites as many characters as it holds, so the line keeps its 69 columns as long
  // as the text ends inside it. The checksum in column 69 is not recomputed.
  result.replace(first - 1, text.size(), text);
  return result;
}

/// Exposes the field readers
class FieldProbe : public PropagatorAIAA
{
public:
  FieldProbe(const std::string& l1, const std::string& l2 = ISS2) : PropagatorAIAA("PROBE", l1, l2) {}
  double getDouble(size_t first, size_t last, const std::string& line) const { return getDouble_(first, last, line); }
  int getInt(size_t first, size_t last, const std::string& line) const { return getInt_(first, last, line); }
};

}

TEST(PropagatorFields, ColumnsOfLineOne)
{
  struct Case
  {
    std::string line1;
    int id;
    int launchYear;
    int epochYear;
    // Day numbers start at 1, so this is 86400 * (day - 1): day 1.0 gives 0 and day 32.5 gives
    // 31.5 * 86400 = 2721600.
    double epochTime;  // s
  };
  // Two-digit years from 57 up belong to the 1900s and those below to the 2000s: 57 reads as 1957,
  // 56 as 2056. A blank year or catalogue number counts as 0, which makes the blank year 2000.
  const Case cases[] = {
    { ISS1, 25544, 1998, 2008, 86400.0 * 263.51782528 },
    { withColumns(ISS1, 3, "     "), 0, 1998, 2008, 86400.0 * 263.51782528 },       // blank number
    { withColumns(withColumns(ISS1, 10, "56"), 19, "57"), 25544, 2056, 1957, 86400.0 * 263.51782528 },
    { withColumns(withColumns(ISS1, 10, "00"), 19, "99"), 25544, 2000, 1999, 86400.0 * 263.51782528 },
    { withColumns(withColumns(ISS1, 10, "  "), 21, "001.00000000"), 25544, 2000, 2008, 0.0 },  // blank year
    { withColumns(ISS1, 21, "032.50000000"), 25544, 1998, 2008, 2721600.0 },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.line1);
    korvNotify::CaptureSink sink;
    const PropagatorAIAA p("ISS", c.line1, ISS2);
    EXPECT_EQ(c.id, p.idNumber());
    EXPECT_EQ(c.launchYear, p.launchYear());
    EXPECT_EQ(c.epochYear, p.epochYear());
    EXPECT_NEAR(c.epochTime, p.epochTime(), 1e-6);
    EXPECT_TRUE(sink.messages().empty());
  }

  const PropagatorAIAA p("ISS", ISS1, ISS2);
  // The error is the signed time from the epoch in days, one per 86400 s, so a time before the
  // epoch gives a negative value.
  EXPECT_EQ(1.0, p.estimatedError(86400.0));
  EXPECT_EQ(-0.5, p.estimatedError(-43200.0));
  EXPECT_DOUBLE_EQ(264.51782528, p.epochDay());
}

TEST(PropagatorFields, RefusedFieldRequests)
{
  // The line is cut after column 32, which makes the epoch day end on its last character. A reader
  // needs at least one character after the field, so both epoch calls below give minus infinity.
  const std::string shortLine = ISS1.substr(0, 32);
  korvNotify::CaptureSink sink;
  const FieldProbe p(shortLine);
  EXPECT_EQ(-std::numeric_limits<double>::infinity(), p.epochDay());
  EXPECT_EQ(-std::numeric_limits<double>::infinity(), p.epochTime());
  auto messages = sink.messages();
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ(korvNotify::NOTIFY_ERROR, messages[0].severity);
  EXPECT_EQ("Unable to get double [21, 32] from TLE line: " + shortLine, messages[0].text);
  sink.clear();

  // One-column fields, fields ending on the last character and column 0 are refused
  EXPECT_EQ(-2147483647, p.getInt(5, 5, ISS1));
  EXPECT_EQ(-2147483647, p.getInt(60, 69, ISS1));
  EXPECT_EQ(-2147483647, p.getInt(0, 3, ISS1));
  EXPECT_EQ(-std::numeric_limits<double>::infinity(), p.getDouble(68, 69, ISS1));
  messages = sink.messages();
  ASSERT_EQ(4u, messages.size());
  EXPECT_EQ("Unable to get int [5, 5] from TLE line: " + ISS1, messages[0].text);
  EXPECT_EQ(292, p.getInt(64, 68, ISS1));  // element number, without the checksum in column 69
  // Letters in a permitted range give 0, not the -2147483647 of a refused range.
  EXPECT_EQ(0, p.getInt(66, 68, "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  ABCD7"));
}

TEST(PropagatorFields, ReaderConversions)
{
  AIAA::elsetrec satrec;
  ASSERT_TRUE(PropagatorAIAA("ISS", ISS1, ISS2).initialise(satrec));
  EXPECT_EQ(25544, satrec.satnum);
  // B* is written without its decimal point: -11606-4 stands for -0.11606 * 10^-4.
  EXPECT_DOUBLE_EQ(-0.11606e-4, satrec.bstar);
  EXPECT_EQ(8, satrec.epochyr);
  EXPECT_DOUBLE_EQ(264.51782528, satrec.epochdays);

  // Mean motion in 11 columns (position 52 filled) and in 10 (position 52 blank)
  struct Case { std::string line2; double revsPerDay; };
  // Position 52 counts from 0 and is column 53. The revolution number follows the mean motion
  // without a gap, so the width decides the value: one character too many would turn 2.00491383
  // into 2.004913835.
  const Case cases[] = {
    { ISS2, 15.72125391 },
    { "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 10.82419157563537", 10.82419157 },
    { "2 25544  51.6416 247.4627 0006703 130.5360 325.0288  2.00491383563537", 2.00491383 },
  };
  for (const Case& c : cases)
  {
    AIAA::elsetrec r;
    ASSERT_TRUE(PropagatorAIAA("ISS", ISS1, c.line2).initialise(r)) << c.line2;
    double tumin, mu, re, xke, j2, j3, j4, j3oj2;
    AIAA::getgravconst(AIAA::wgs84, tumin, mu, re, xke, j2, j3, j4, j3oj2);
    // Revolutions per day * 2 pi / 1440 are radians per minute, and tumin turns them into radians
    // per time unit of the model. Kepler's third law then gives the semi-major axis in Earth radii
    // as n^(-2/3), about 1.055 for the ISS.
    const double expected = std::pow(c.revsPerDay * 2.0 * 3.14159265358979323846 / 1440.0 * tumin, -2.0 / 3.0);
    EXPECT_DOUBLE_EQ(expected, r.a) << c.line2;
  }
}

TEST(PropagatorFields, LinesThatDoNotScanAreRefused)
{
  struct Case { std::string line1; std::string line2; };
  const Case cases[] = {
    { withColumns(ISS1, 19, "AB264.51782528"), ISS2 },    // epoch
    { withColumns(ISS1, 34, "-.0000218X"), ISS2 },         // first derivative of the mean motion
    { withColumns(ISS1, 45, " 0000X-0"), ISS2 },           // second derivative
    { withColumns(ISS1, 54, "-1160X-4"), ISS2 },           // B*
    { withColumns(ISS1, 60, "-X"), ISS2 },                 // B* exponent
    { withColumns(ISS1, 63, "X"), ISS2 },                  // ephemeris type
    { withColumns(ISS1, 19, "08999.99999999"), ISS2 },     // epoch day beyond the year
    { ISS1, withColumns(ISS2, 3, "2554X") },               // catalogue number of line 2
    { ISS1, withColumns(ISS2, 9, "5X.6416") },             // inclination
    { ISS1, withColumns(ISS2, 18, "24?.4627") },           // node
    { ISS1, withColumns(ISS2, 27, "00O6703") },            // eccentricity
    { ISS1, withColumns(ISS2, 35, "13O.5360") },           // argument of perigee
    { ISS1, withColumns(ISS2, 44, "32#.0288") },           // mean anomaly
    { ISS1, withColumns(ISS2, 53, "1X.72125391") },        // mean motion
    { ISS1, std::string(69, ' ') },
    { std::string(69, ' '), ISS2 },
    { std::string(69, 'x'), std::string(69, '9') },
    { "", "" },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.line1 + " / " + c.line2);
    korvNotify::CaptureSink sink;
    const PropagatorAIAA p("BAD SAT", c.line1, c.line2);
    // The arrays start with distinct values, and the first of each is compared after the call: a
    // refused set must leave the caller's state as it was.
    double lla[3] = { 1.0, 2.0, 3.0 };
    double ori[3] = { 4.0, 5.0, 6.0 };
    double vel[3] = { 7.0, 8.0, 9.0 };
    EXPECT_EQ(AIAA::UNREADABLE_ELEMENTS, p.propagate(0.0, lla, ori, vel));
    EXPECT_EQ(1.0, lla[0]);
    EXPECT_EQ(4.0, ori[0]);
    EXPECT_EQ(7.0, vel[0]);
    const auto messages = sink.messages();
    // One message in all: the constructor accepts unreadable lines silently, and propagate reports
    // the fault under the satellite's name.
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Code [Element lines could not be read] occurred with BAD SAT in AIAA::sgp4", messages[0].text);
  }
}
