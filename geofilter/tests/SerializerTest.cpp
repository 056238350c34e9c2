// The zone keyword text: the writer's exact form, the reader's reports on bad
// lines, the two ways of handing zones over, and round trips.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geofilter/GeoFilterSerializer.h"
#include "geofilter/tests/GeoFilterTest.h"
#include "standin/notify/korvNotify.h"
#include "core/NumberText.h"

namespace
{
using geoTest::ListManager;
using geoTest::ListService;

// Comment lines the writer puts in front of the first zone.
// EmptyManagerGivesTheHeaderAndOneEmptyLine ties it to the writer: 33 of these and one empty line
// make 34. A header that gains or loses a line needs this number changed too.
constexpr int HEADER_LINES = 33;

// Lets the tests of the zone lines compare exact text without repeating the header in each of
// them.
std::string afterHeader(const std::string& text)
{
  std::size_t at = 0;
  for (int i = 0; i < HEADER_LINES; ++i)
    at = text.find('\n', at) + 1;
  return text.substr(at);
}

// Writes a manager that is expected to save without any refusal. The result is checked with
// EXPECT, as ASSERT returns without a value and does not compile in a function that returns a
// string.
std::string write(const ListManager& manager)
{
  std::ostringstream out;
  EXPECT_EQ(0, UTILS::GeoFilterSerializer().writeToStream(manager, out));
  return out.str();
}

// Fixes the form byte by byte: the kind is followed by a blank, the colour has eight hexadecimal
// digits, and 5000.0 is written as 5000. The last two line ends are the empty line after the zone
// and the one that closes the text.
TEST(ZoneWriter, HarbourCircleAsTheExample)
{
  ListManager manager;
  auto* harbour = new UTILS::GeoFilterCircleImpl("Harbour");
  // The third number is an altitude, which the bounds line of a circle does not carry: its three
  // values are latitude, longitude and radius.
  harbour->setOrigin(0.5, -1.2, 0.0);
  harbour->setRadius(5000.0);
  harbour->setColor(0xff0000ffu);
  manager.addFilter(harbour);
  EXPECT_EQ("GeoFilter 0 \"Harbour\" Circle \n"
            "GeoFilterEnabled 0 true\n"
            "GeoFilterVisible 0 true\n"
            "GeoFilterColor 0 ff0000ff\n"
            "GeoFilterInRegion 0 true\n"
            "GeoFilterBounds 0 0.5 -1.2 5000\n"
            "\n"
            "\n",
            afterHeader(write(manager)));
}

// Spot checks of the header by line position. A line moved within the header fails here even when
// the number of lines stays the same.
TEST(ZoneWriter, EmptyManagerGivesTheHeaderAndOneEmptyLine)
{
  const std::string text = write(ListManager());
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line))
    all.push_back(line);
  // getline returns an empty last line only if that line has its own line end. Reaching 34 lines
  // therefore shows that the empty line is closed as well. ASSERT stops the test before the fixed
  // positions below could reach past the end.
  ASSERT_EQ(static_cast<std::size_t>(HEADER_LINES + 1), all.size());
  EXPECT_EQ("# ", all[0]);
  EXPECT_EQ("# 2. Color (in hex: aabbggrr) of the geo-filter when drawn in KORVID", all[18]);
  EXPECT_EQ("# GeoFilterRegion has 2 values in this order:", all[21]);
  EXPECT_EQ("# 4. For Circles, this is the radius (meters); For Volumes, this is altitude (meters); Polygons don't "
            "use a third value",
            all[31]);
  EXPECT_EQ("# ", all[32]);
  EXPECT_EQ("", all[33]);
  EXPECT_EQ('\n', text.back());
}

// A null service answers -1, apart from the 1 that a refused zone gives, and not even the header
// reaches the stream.
TEST(ZoneWriter, NullServiceWritesNothing)
{
  std::ostringstream out;
  EXPECT_EQ(-1, UTILS::GeoFilterSerializer().writeToStream(nullptr, out));
  EXPECT_EQ("", out.str());
}

// Covers what the circle test does not: several corners to a zone, flags that are false, a colour
// with leading zeros, and the index that counts zones in the order the service lists them.
TEST(ZoneWriter, PolygonsVolumesAndDisabledZones)
{
  ListService service;
  // p and v are raw pointers, but the service owns the zones after addFilter. They can still be
  // used for the enable list further down because the service lives to the end of the test.
  auto* p = new UTILS::GeoFilter2DPolygonImpl("Lagoon");
  p->setOrigin(0.1, 0.2, 0.0);
  p->addVertex(0.1, 0.2);
  p->addVertex(0.1, 0.2001);
  p->addVertex(0.1001, 0.2001);
  p->setVisible(false);
  p->setInsideRegion(false);
  p->setColor(0x0000ff00u);
  auto* v = new UTILS::GeoFilter3DVolumeImpl("Air space");
  v->addVertex(0.3, 0.4, 1000.0);
  // Needs eleven decimals and a negative altitude, so a writer that rounded to fewer digits would
  // show it in the last bounds line.
  v->addVertex(0.3, 0.40000001234, -2.5);
  service.addFilter(p);
  service.addFilter(v);
  std::ostringstream out;
  // Whether a zone is enabled comes from the list given here and not from the zone. p is in the
  // list and is written with GeoFilterEnabled 0 false; v is not and gets true. The corners of the
  // polygon have no altitude, so their third value is written as 0.
  EXPECT_EQ(0, UTILS::ExternalEnableStateSerializer({p}).writeToStream(&service, out));
  EXPECT_EQ("GeoFilter 0 \"Lagoon\" Polygon \n"
            "GeoFilterEnabled 0 false\n"
            "GeoFilterVisible 0 false\n"
            "GeoFilterColor 0 0000ff00\n"
            "GeoFilterInRegion 0 false\n"
            "GeoFilterBounds 0 0.1 0.2 0\n"
            "GeoFilterBounds 0 0.1 0.2001 0\n"
            "GeoFilterBounds 0 0.1001 0.2001 0\n"
            "\n"
            "GeoFilter 1 \"Air space\" Volume \n"
            "GeoFilterEnabled 1 true\n"
            "GeoFilterVisible 1 true\n"
            "GeoFilterColor 1 ffffffff\n"
            "GeoFilterInRegion 1 true\n"
            "GeoFilterBounds 1 0.3 0.4 1000\n"
            "GeoFilterBounds 1 0.3 0.40000001234 -2.5\n"
            "\n"
            "\n",
            afterHeader(out.str()));
}

// Stands in front of the lines under test as zone 0. Rows that use index 0 therefore aim at this
// zone, and its values show whether a rejected line changed anything. The keywords it leaves out
// keep their defaults.
const char GOOD_ZONE[] = "GeoFilter 0 \"Good\" Circle\nGeoFilterBounds 0 0.5 -1.2 750\n";

// One row of the table: the lines added after GOOD_ZONE, the messages expected in order, the names
// that reach the manager, and the result, which stays 0 unless a row gives another.
struct BadLine
{
  const char* what;
  std::string lines;
  std::vector<korvNotify::Message> messages;
  std::vector<std::string> loaded;
  int result = 0;
};

// Each row is a complete reading with its own reader, manager and sink, so no message or zone of
// one row can reach the next.
TEST(ZoneReader, BadLinesAreReportedAndSkipped)
{
  using korvNotify::NOTIFY_ERROR;
  using korvNotify::NOTIFY_NOTICE;
  // The result tells a line that was skipped from a zone that was lost. An unknown type on a new
  // index creates no zone and leaves 0. The same type on index 3, which already had a circle,
  // deletes that circle and leaves the index without a zone: its GeoFilterVisible line draws no
  // message, but the hand-over reports index 3 as invalid and the result is 1.
  const std::vector<BadLine> cases = {
      {"no index", "GeoFilterVisible\n", {{NOTIFY_ERROR, "Ignoring GeoFilterVisible keyword with no index."}}, {"Good"}},
      {"bad index", "GeoFilterColor x1 ff\n",
       {{NOTIFY_ERROR, "Ignoring GeoFilterColor keyword with bad index x1."}},
       {"Good"}},
      {"negative index", "GeoFilterColor -1 ff\n",
       {{NOTIFY_ERROR, "Ignoring GeoFilterColor keyword with bad index -1."}},
       {"Good"}},
      // The circle is left without its centre and radius: it is no zone.
      {"bounds before their zone", "GeoFilterBounds 7 0.1 0.2 100\nGeoFilter 7 \"Late\" Circle\n",
       {{NOTIFY_ERROR, "Ignoring GeoFilterBounds keyword referencing geo-filter index 7."},
        {NOTIFY_ERROR, "  Geo-filter 7 has not been created yet."},
        {NOTIFY_ERROR, "Ignoring invalid geo-filter 7."},
        {NOTIFY_ERROR, "  Geo-filter 7 \"Late\" is a circle without a GeoFilterBounds line of its centre and radius "
                       "that could be read."}},
       {"Good"},
       1},
      {"duplicate index", "GeoFilter 3 \"First\" Circle\nGeoFilter 3 \"Second\" Circle\nGeoFilterBounds 3 0.1 0.2 100\n",
       {{NOTIFY_ERROR, "Found new geo-filter with the same index (3) as a previous geo-filter."},
        {NOTIFY_ERROR, "  Deleting previous geo-filter."}},
       {"Good", "Second"}},
      {"unknown type", "GeoFilter 2 \"Hex\" Hexagon\nGeoFilterVisible 2 true\n",
       {{NOTIFY_ERROR, "Ignoring unknown geo-filter type (Hexagon)."},
        {NOTIFY_ERROR, "Ignoring GeoFilterVisible keyword referencing geo-filter index 2."},
        {NOTIFY_ERROR, "  Geo-filter 2 has not been created yet."}},
       {"Good"}},
      {"duplicate index of an unknown type", "GeoFilter 3 \"First\" Circle\nGeoFilter 3 \"Second\" Hexagon\n"
       "GeoFilterVisible 3 true\n",
       {{NOTIFY_ERROR, "Found new geo-filter with the same index (3) as a previous geo-filter."},
        {NOTIFY_ERROR, "  Deleting previous geo-filter."},
        {NOTIFY_ERROR, "Ignoring unknown geo-filter type (Hexagon)."},
        {NOTIFY_ERROR, "Ignoring invalid geo-filter 3."}},
       {"Good"},
       1},
      {"missing type", "GeoFilter 2 \"NoType\"\n",
       {{NOTIFY_ERROR, "Ignoring GeoFilter (index 2). Missing argument(s)."}},
       {"Good"}},
      {"missing value", "GeoFilterColor 0\n", {{NOTIFY_ERROR, "Ignoring GeoFilterColor (index 0). Missing argument."}},
       {"Good"}},
      {"invalid number", "GeoFilterBounds 0 0.1 abc 100\n",
       {{NOTIFY_ERROR, "Ignoring GeoFilterBounds with index 0.  Invalid number detected."}},
       {"Good"}},
      {"comment where the radius should be", "GeoFilterBounds 0 0.1 0.2 # 100\n",
       {{NOTIFY_ERROR, "Ignoring GeoFilterBounds with index 0.  Invalid number detected."}},
       {"Good"}},
      {"no longer supported", "ShowFilters true\n",
       {{NOTIFY_NOTICE, "Ignoring ShowFilters, keyword no longer supported."}},
       {"Good"}},
      {"other keywords are not the zone text's", "ShowLabels 1\nGeoFilterWhatever 0 x\n", {}, {"Good"}},
  };
  for (const BadLine& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Collects what is reported while it exists. It is made before the reading so that the first
    // message is caught too.
    korvNotify::CaptureSink sink;
    UTILS::FileReaderHelper factory;
    UTILS::GeoFilterDeserializer reader(factory);
    ListManager manager;
    std::istringstream in(std::string(GOOD_ZONE) + c.lines);
    EXPECT_EQ(c.result, reader.readFromStream(in, manager));
    const auto messages = sink.messages();
    // Has to stop the row on a difference: the loop below runs over the messages received and uses
    // the same position in the expected list.
    ASSERT_EQ(c.messages.size(), messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i)
    {
      EXPECT_EQ(c.messages[i].severity, messages[i].severity);
      EXPECT_EQ(c.messages[i].text, messages[i].text);
    }
    EXPECT_EQ(c.loaded, manager.names());
    // The zone has to come through the bad lines unchanged. In the row with "0.1 abc 100" the
    // latitude is readable, yet the line must be dropped whole: 0.5 and 750 show that no part of
    // it was applied.
    const auto* good = dynamic_cast<const UTILS::GeoFilterCircle*>(manager.geoFilter("Good"));
    ASSERT_NE(nullptr, good);
    EXPECT_EQ(750.0, good->getRadius());
    EXPECT_EQ(0.5, good->getRefLat());
  }
}

// The radius is the value under test because it is compared just as it was read. Zones are named
// z0, z1 and so on by the position of their text, which leads from a zone back to its text.
TEST(ZoneReader, NumbersReadExactlyAsStrtodReadsThem)
{
  // Decimal texts of up to 20 digits, leading zeros and the point anywhere, either sign, and
  // the forms only strtod reads; each the radius of a circle of its own.
  std::vector<std::string> texts = {"-0", "+7.5", ".5", "5.", "0.000000000000000001", "00000000000000000001.5",
                                    "1e3", "2.5E-3", "123456789012345678", "0.30017071067811865", "750"};
  // A fixed start value gives the same 2000 texts at each run, so a failure can be repeated. The
  // products below overflow by design: unsigned arithmetic wraps modulo 2 to the 64th.
  unsigned long long state = 54321;
  for (int i = 0; i < 2000; ++i)
  {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // 1 to 20 digits. That goes past the 17 significant digits that tell one double from another,
    // so rounding on long texts is tried as well.
    const int digits = 1 + static_cast<int>((state >> 33) % 20);
    // Lies between 0 and digits, both included. The loop sets a point only in front of a digit
    // other than the first, so 0 and digits both give a text without one. With 3 digits, 1 gives
    // the shape d.dd and 2 gives dd.d.
    const int point = static_cast<int>((state >> 40) % (digits + 1));
    std::string text = (state >> 62) & 1 ? "-" : "";
    unsigned long long d = state;
    for (int k = 0; k < digits; ++k)
    {
      if (k == point && k > 0)
        text += '.';
      // For about one text in three the first three digits are forced to 0, which gives leading
      // zeros such as 000.47 or 0.0081. A text of three digits or fewer then comes out as zero and
      // ends up among the refused radii.
      text += static_cast<char>('0' + (k < 3 && (state >> 20) % 3 == 0 ? 0 : d % 10));
      // Dividing by 10 alone would use up the number within 20 digits and leave zeros at the end.
      // Adding part of state back keeps the later digits varied.
      d = d / 10 + (state >> 17);
    }
    texts.push_back(text);
  }
  std::string zones;
  // Two lines to a zone: zone i has its GeoFilter line at 2 * i + 1 and its bounds at 2 * i + 2,
  // counted from 1. The lookup of the refusals below depends on this layout.
  for (std::size_t i = 0; i < texts.size(); ++i)
    zones += "GeoFilter " + std::to_string(i) + " \"z" + std::to_string(i) + "\" Circle\nGeoFilterBounds " +
             std::to_string(i) + " 0.5 -1.2 " + texts[i] + "\n";
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  ListManager manager;
  std::istringstream in(zones);
  // A radius not above 0 is refused, and the refusal names the number read.
  std::map<std::size_t, std::string> refused;
  // Stored by line number. A circle left without a radius is also reported as invalid, but with
  // the line that created it, so it does not overwrite the refusal of its bounds line.
  reader.setRefusalSink([&](std::size_t line, const std::string& text) { refused[line] = text; });
  // The result is not checked: the texts with a zero or negative radius leave invalid circles
  // behind, and those alone keep it from being 0.
  reader.readFromStream(in, manager);
  for (std::size_t i = 0; i < texts.size(); ++i)
  {
    const auto* circle = dynamic_cast<const UTILS::GeoFilterCircle*>(manager.geoFilter("z" + std::to_string(i)));
    // The reference value comes from a conversion that does not follow the locale of the process,
    // so a decimal comma set there cannot shift what is expected.
    const double expected = korvCore::cLocaleStrtod(texts[i]);
    if (expected > 0.0)
    {
      // EXPECT_EQ on doubles is exact equality. A reader off by one unit in the last place fails
      // here, which a comparison with a tolerance would hide.
      ASSERT_NE(nullptr, circle) << texts[i];
      EXPECT_EQ(expected, circle->getRadius()) << texts[i];
      continue;
    }
    // Its only bounds line refused, the circle has no radius: it is not taken.
    EXPECT_EQ(nullptr, circle) << texts[i];
    EXPECT_EQ("Ignoring GeoFilterBounds with index " + std::to_string(i) + ".  Radius " +
                  korvCore::realText(expected) + " is not above 0.",
              refused[2 * i + 2])
        << texts[i];
    // Minus zero equals zero in a comparison, so the sign needs a check of its own: signbit is
    // true for -0.0, and the message then has to show the minus.
    EXPECT_EQ(std::signbit(expected), refused[2 * i + 2].find("Radius -") != std::string::npos) << texts[i];
  }
}

// A reader keeps zones by index while it reads, and both texts use index 0. Were the first zone
// still known, the opening bounds line of the second text would be applied to it without a
// message.
TEST(ZoneReader, OneReaderReadsTwiceFromAFreshStart)
{
  // The second text's lines for zone 0 find no zone of the first text: that one is gone.
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  ListManager first;
  std::istringstream one(GOOD_ZONE);
  EXPECT_EQ(0, reader.readFromStream(one, first));
  ASSERT_EQ((std::vector<std::string>{"Good"}), first.names());

  korvNotify::CaptureSink sink;
  ListManager second;
  // The first two lines come before any GeoFilter line and have to be refused; the last two then
  // make a normal circle. Its radius of 200 and not 100 shows that the early bounds line was not
  // kept for later.
  std::istringstream two("GeoFilterBounds 0 0.1 0.2 100\nGeoFilterVisible 0 false\nGeoFilter 0 \"Late\" Circle\n"
                         "GeoFilterBounds 0 0.1 0.2 200\n");
  EXPECT_EQ(0, reader.readFromStream(two, second));
  const std::vector<korvNotify::Message> messages = sink.messages();
  // Two refused lines with two messages each: one names the keyword and the index, the other says
  // that the zone has not been created yet.
  ASSERT_EQ(4u, messages.size());
  EXPECT_EQ("Ignoring GeoFilterBounds keyword referencing geo-filter index 0.", messages[0].text);
  EXPECT_EQ("  Geo-filter 0 has not been created yet.", messages[1].text);
  EXPECT_EQ("Ignoring GeoFilterVisible keyword referencing geo-filter index 0.", messages[2].text);
  ASSERT_EQ((std::vector<std::string>{"Late"}), second.names());
  const auto* late = dynamic_cast<const UTILS::GeoFilterCircle*>(second.geoFilter("Late"));
  ASSERT_NE(nullptr, late);
  EXPECT_EQ(200.0, late->getRadius());
  // The zone of the first reading belongs to the first manager now. The second reading uses the
  // same index and must leave that zone at 750.
  const auto* good = dynamic_cast<const UTILS::GeoFilterCircle*>(first.geoFilter("Good"));
  ASSERT_NE(nullptr, good);
  EXPECT_EQ(750.0, good->getRadius());
}

// The zones stand in the text as 5, 1, 3 and arrive as 1, 3, 5. The hand-over therefore waits for
// the end of the text and goes by index, not by the order of the lines.
TEST(ZoneReader, ZonesReachTheManagerInIndexOrder)
{
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  ListManager manager;
  std::istringstream in("GeoFilter 5 \"five\" Circle\nGeoFilterBounds 5 0.1 0.2 100\n"
                        "GeoFilter 1 \"one\" Circle\nGeoFilterBounds 1 0.1 0.2 100\n"
                        "GeoFilter 3 \"three\" Circle\nGeoFilterBounds 3 0.1 0.2 100\n");
  EXPECT_EQ(0, reader.readFromStream(in, manager));
  EXPECT_EQ((std::vector<std::string>{"one", "three", "five"}), manager.names());
}

// Collects the tolerated variations of a line in one text: CR LF ends, blanks and tabs behind the
// values, a plus sign, a 0x prefix, flags in capitals or as "no", and comment marks that are part
// of a quoted name.
TEST(ZoneReader, ValuesAndLineEnds)
{
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  ListManager manager;
  std::istringstream in("# zones\r\n"
                        "GeoFilter 0 \"Caps # and // kept\" Circle \r\n"
                        "GeoFilterInRegion 0 TRUE\r\n"
                        "GeoFilterVisible 0 TRUE   // visible\r\n"
                        "GeoFilterColor 0 0xFF0000FF\r\n"
                        "GeoFilterBounds 0 +0.5 -1.2 5000\t\r\n"
                        "GeoFilter 1 \"\" Circle\r\n"
                        "GeoFilterInRegion 1 true\r\n"
                        "GeoFilterVisible 1 no\r\n"
                        "GeoFilterColor 1 zz\r\n"
                        "GeoFilterBounds 1 0.1 0.2 10\r\n");
  korvNotify::CaptureSink sink;
  EXPECT_EQ(0, reader.readFromStream(in, manager));
  // The pointers belong to the manager, which outlives this list. ASSERT on the size guards the
  // two positions used below.
  const auto zones = manager.getGeoFilters();
  ASSERT_EQ(2u, zones.size());
  EXPECT_EQ("Caps # and // kept", zones[0]->getName());
  // The in-region flag is "true" or "false" as written: "TRUE" changes nothing and is
  // told, as a colour that is no hexadecimal number is (both keep the zone's default).
  EXPECT_TRUE(zones[0]->getInsideRegion());
  EXPECT_TRUE(zones[0]->isVisible());
  EXPECT_EQ(0xFF0000FFu, zones[0]->getColor());
  // A cast to a reference throws if the zone is of another kind, which fails the test, so there is
  // no null to check as with the pointer casts.
  EXPECT_EQ(5000.0, dynamic_cast<UTILS::GeoFilterCircle&>(*zones[0]).getRadius());
  EXPECT_EQ("", zones[1]->getName());
  EXPECT_TRUE(zones[1]->getInsideRegion());
  // "no" is taken as false here, while the in-region flag above refuses "TRUE". The two keywords
  // do not accept the same spellings.
  EXPECT_FALSE(zones[1]->isVisible());
  EXPECT_EQ(0xFFFFFFFFu, zones[1]->getColor());
  // The comment behind a line's values is counted too (a save does not keep it), told
  // only to a sink.
  EXPECT_EQ(3u, reader.refusals());
  // Three refusals but two messages: the in-region flag of zone 0 and the colour of zone 1 are
  // reported, and the comment behind GeoFilterVisible is counted without one because this reader
  // has no refusal sink.
  ASSERT_EQ(2u, sink.messages().size());
  EXPECT_EQ("Ignoring GeoFilterInRegion (index 0). \"TRUE\" is not true or false.", sink.messages()[0].text);
  EXPECT_EQ("Ignoring GeoFilterColor (index 1). \"zz\" is not a colour rrggbbaa.", sink.messages()[1].text);
}

// A text far larger than the pieces the reader takes from its stream at a time: lines
// that cross from one piece into the next, a name longer than a piece, line ends of
// both kinds and a last line without one all read as they would line by line.
TEST(ZoneReader, LongTextsReadWhole)
{
  // One name of 150000 characters makes up a large part of the text and forces a single line to be
  // put together from several pieces.
  const std::string longName(150000, 'n');
  std::string text;
  constexpr int kZones = 3000;
  for (int i = 0; i < kZones; ++i)
  {
    // The two kinds of line end alternate from zone to zone, so a carriage return has to be
    // dropped per line and not once for the whole text.
    const std::string end = i % 2 == 0 ? "\n" : "\r\n";
    const std::string name = i == 1234 ? longName : "Zone " + std::to_string(i);
    text += "GeoFilter " + std::to_string(i) + " \"" + name + "\" Circle" + end;
    text += "GeoFilterColor " + std::to_string(i) + " " + std::to_string(1000 + i) + end;
    text += "GeoFilterBounds " + std::to_string(i) + " 0.5 0.25 " + std::to_string(100 + i);
    // The last bounds line is left open. Zone 2999 still has to get its radius of 3099.
    if (i + 1 < kZones)
      text += end;
  }
  // Guards the purpose of the test: with a shorter name or fewer zones the text might fit into so
  // few pieces that the crossings are no longer tried.
  ASSERT_GT(text.size(), 300000u);

  korvNotify::CaptureSink sink;
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  ListManager manager;
  std::istringstream in(text);
  EXPECT_EQ(0, reader.readFromStream(in, manager));
  EXPECT_TRUE(sink.messages().empty());
  // A loop over getline leaves a stream with both flags set once it runs dry. Callers see the same
  // state from this reader, although it takes the text in larger pieces.
  EXPECT_TRUE(in.eof());
  EXPECT_TRUE(in.fail());
  const auto zones = manager.getGeoFilters();
  ASSERT_EQ(static_cast<std::size_t>(kZones), zones.size());
  for (int i = 0; i < kZones; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(i == 1234 ? longName : "Zone " + std::to_string(i), zones[i]->getName());
    // The colour was written as decimal digits but is read as hexadecimal, so the expected value
    // goes through base 16 too: zone 0 has the text "1000", which is 4096.
    EXPECT_EQ(static_cast<unsigned>(std::strtoul(std::to_string(1000 + i).c_str(), nullptr, 16)),
              zones[i]->getColor());
    EXPECT_EQ(100.0 + i, dynamic_cast<const UTILS::GeoFilterCircle&>(*zones[i]).getRadius());
  }

  // A stream already failed gives no line.
  std::istringstream failed(text);
  // The text is there and readable, but the failed state must be respected as getline would
  // respect it. Clearing the flag to read on would bring zones into the manager.
  failed.setstate(std::ios::failbit);
  ListManager none;
  reader.readFromStream(failed, none);
  EXPECT_TRUE(none.getGeoFilters().empty());
}

// A circle "ok", an invalid two-vertex polygon "bad" and a circle "refused",
// all three stored disabled.
const char HAND_OVER[] =
    "GeoFilter 0 \"ok\" Circle\nGeoFilterEnabled 0 false\nGeoFilterBounds 0 0.1 0.2 100\n"
    "GeoFilter 1 \"bad\" Polygon\nGeoFilterEnabled 1 false\n"
    "GeoFilterBounds 1 0.1 0.1 0\nGeoFilterBounds 1 0.1 0.11 0\n"
    "GeoFilter 2 \"refused\" Circle\nGeoFilterEnabled 2 off\nGeoFilterBounds 2 0.1 0.3 100\n";

// Runs the same text as the next test through the other kind of target. The two differ in which
// disabled marks remain and in what is reported, and each test holds one side of that.
TEST(ZoneReader, HandingOverToAManager)
{
  korvNotify::CaptureSink sink;
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  ListManager manager;
  // Makes the list turn down a zone that is valid in itself, so a refusal by the target can be
  // told apart from the invalid polygon.
  manager.refuse = {"refused"};
  std::istringstream in(HAND_OVER);
  // Takes what is printed to stderr during the reading out of the test's output. The captured text
  // is dropped; the messages that count are checked through the sink.
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, reader.readFromStream(in, manager));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ((std::vector<std::string>{"ok"}), manager.names());
  // The invalid zone loses its disabled mark; the refused one keeps it.
  EXPECT_EQ((std::vector<std::string>{"ok", "refused"}), reader.getDisabledFilters());
  // Just the invalid polygon is reported through the sink. The refusal by the manager shows in the
  // names and not in a message, unlike with the shared service below.
  ASSERT_EQ(1u, sink.messages().size());
  EXPECT_EQ("Ignoring invalid geo-filter 1.", sink.messages()[0].text);
}

// With the shared service the zones read take the place of those held, while the manager of the
// test before simply gets more.
TEST(ZoneReader, HandingOverToTheSharedService)
{
  korvNotify::CaptureSink sink;
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  ListService service;
  // Has to be gone afterwards: the one clearing removes it, and the names then hold "ok" alone.
  service.addFilter(new UTILS::GeoFilterCircleImpl("old"));
  service.zones.refuse = {"refused"};
  std::istringstream in(HAND_OVER);
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, reader.readFromStream(in, &service));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, service.clears);
  EXPECT_EQ((std::vector<std::string>{"ok"}), service.zones.names());
  // The invalid zone keeps its disabled mark; the refused one loses it.
  EXPECT_EQ((std::vector<std::string>{"ok", "bad"}), reader.getDisabledFilters());
  // The refused zone has a message of its own here, after that of the invalid one, following the
  // order of their indexes.
  ASSERT_EQ(2u, sink.messages().size());
  EXPECT_EQ("Ignoring invalid geo-filter 1.", sink.messages()[0].text);
  EXPECT_EQ("Failed to add geo-filter 2.", sink.messages()[1].text);
}

// Covers a target that is null and texts without a zone, where the two kinds of target answer
// differently.
TEST(ZoneReader, NoZonesAndNoTarget)
{
  korvNotify::CaptureSink sink;
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  std::istringstream untouched("GeoFilter 0 \"a\" Circle\n");
  // The null target is found before anything is taken from the stream. The position is still 0, so
  // the caller could read the same text again.
  EXPECT_EQ(-1, reader.readFromStream(untouched, static_cast<UTILS::GeoFilterInterface*>(nullptr)));
  EXPECT_EQ(0, untouched.tellg());

  ListService service;
  // A text without zones answers -1 and does not clear the service. Reading a wrong file by
  // mistake thus leaves the zones of the service as they were.
  std::istringstream none("# nothing\nOther 1 2\n");
  EXPECT_EQ(-1, reader.readFromStream(none, &service));
  EXPECT_EQ(0, service.clears);
  ASSERT_EQ(1u, sink.messages().size());
  EXPECT_EQ("No valid filters in the file.", sink.messages()[0].text);

  ListManager manager;
  // The same lack of zones is no failure for a manager: nothing is added and the result is 0.
  std::istringstream again("# nothing\n");
  EXPECT_EQ(0, reader.readFromStream(again, manager));
}

// This is the way in for a caller that splits lines itself: tokens go in one line at a time, and
// finishParsing then hands the zones over as the end of a stream would.
TEST(ZoneReader, AcceptLineTellsWhichLinesAreZoneText)
{
  korvNotify::CaptureSink sink;
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  EXPECT_FALSE(reader.acceptLine({}));
  EXPECT_FALSE(reader.acceptLine({"Platform", "1"}));
  // True means that the line belongs to the zone text, not that it had an effect: the obsolete
  // keyword is claimed although it is ignored. False, as for "Platform" or no tokens, leaves the
  // line to the caller.
  EXPECT_TRUE(reader.acceptLine({"ShowFilters"}));
  EXPECT_TRUE(reader.acceptLine({"GeoFilter", "4", "Fed", "Circle"}));
  EXPECT_TRUE(reader.acceptLine({"GeoFilterBounds", "4", "0.1", "0.2", "30"}));
  ListManager manager;
  // The circle has no place in a manager until this call. Its name came as a bare token, since the
  // quotes are a matter of the text and not of the tokens.
  EXPECT_EQ(0, reader.finishParsing(manager));
  ASSERT_EQ((std::vector<std::string>{"Fed"}), manager.names());
  EXPECT_EQ(30.0, dynamic_cast<UTILS::GeoFilterCircle&>(*manager.getGeoFilters()[0]).getRadius());
}

// Each kind carries settings that differ from the defaults, so a value lost on the way cannot come
// back right by chance. The names with # and // check that quoting protects them in both
// directions.
TEST(ZoneReader, RoundTripOfEachKind)
{
  ListManager written;
  auto* c = new UTILS::GeoFilterCircleImpl("Harbour inner basin");
  c->setOrigin(0.64317846123456, -1.3314789012345, 0.0);
  c->setRadius(1234.56789);
  c->setColor(0x80ff0010u);
  c->setVisible(false);
  written.addFilter(c);
  auto* p = new UTILS::GeoFilter2DPolygonImpl("Lagoon # 2");
  // Set to the first corner because the text has no line for the origin of a polygon. The
  // comparison of the reference points below expects the reader to arrive at that same corner; the
  // volume is set up in the same way.
  p->setOrigin(0.5, 0.5, 0.0);
  for (const auto& v : {std::pair<double, double>{0.5, 0.5}, {0.5001, 0.5}, {0.5001, 0.5001}, {0.5, 0.5001}})
    p->addVertex(v.first, v.second);
  p->setInsideRegion(false);
  written.addFilter(p);
  auto* v = new UTILS::GeoFilter3DVolumeImpl("Air // space");
  v->setOrigin(0.3, 0.3, 100.0);
  // Gives the same four corners at two altitudes, eight in all. The second altitude has six
  // decimals, to try the third value of the bounds lines.
  for (const double alt : {100.0, 2000.123456})
  {
    v->addVertex(0.3, 0.3, alt);
    v->addVertex(0.3, 0.3002, alt);
    v->addVertex(0.3002, 0.3002, alt);
    v->addVertex(0.3002, 0.3, alt);
  }
  written.addFilter(v);

  std::istringstream in(write(written));
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  ListManager read;
  EXPECT_EQ(0, reader.readFromStream(in, read));
  ASSERT_EQ(3u, read.getGeoFilters().size());
  for (std::size_t i = 0; i < 3; ++i)
  {
    // The lists returned here are temporary, but the zones belong to the managers, so both
    // references stay valid through the round.
    const UTILS::GeoFilter& a = *written.getGeoFilters()[i];
    const UTILS::GeoFilter& b = *read.getGeoFilters()[i];
    SCOPED_TRACE(a.getName());
    EXPECT_EQ(a.getName(), b.getName());
    EXPECT_EQ(a.getType(), b.getType());
    EXPECT_EQ(a.isVisible(), b.isVisible());
    EXPECT_EQ(a.getInsideRegion(), b.getInsideRegion());
    EXPECT_EQ(a.getColor(), b.getColor());
    // Exact equality again: the reference points must survive as text without losing a bit.
    EXPECT_EQ(a.getRefLat(), b.getRefLat());
    EXPECT_EQ(a.getRefLon(), b.getRefLon());
    EXPECT_EQ(a.getRefAlt(), b.getRefAlt());
  }
  EXPECT_EQ(1234.56789, dynamic_cast<const UTILS::GeoFilterCircle&>(*read.getGeoFilters()[0]).getRadius());
  const auto polygonVertices = dynamic_cast<const UTILS::GeoFilter2DPolygon&>(*read.getGeoFilters()[1]).getVertices();
  EXPECT_EQ(p->getVertices(), polygonVertices);
  const auto volumeVertices = dynamic_cast<const UTILS::GeoFilter3DVolume&>(*read.getGeoFilters()[2]).getVertices();
  const auto original = v->getVertices();
  // Stops the test if corners were lost, as the loop below uses the same position in both lists.
  ASSERT_EQ(original.size(), volumeVertices.size());
  for (std::size_t k = 0; k < original.size(); ++k)
  {
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(original[k][j], volumeVertices[k][j]);
  }
}

// A polygon with a corner within centimetres of the line of its neighbours: read, written
// and read again, it is the same polygon (corners rounded to fewer digits made it one the
// reader refuses as not convex: the zone was lost at the next load).
TEST(ZoneReader, APolygonSavedReadsBackAsSaved)
{
  // The step in latitude between corners 2, 3 and 4 is about 0.0000812 each time, and the
  // longitude moves by about 0.000085: corner 3 lies almost on the line from 2 to 4. A small
  // rounding of any of the three can turn the bend the other way.
  const std::string text = "GeoFilter 0 \"q\" Polygon\n"
                           "GeoFilterBounds 0 0.328863274785 -2.23997083236 0\n"
                           "GeoFilterBounds 0 0.329029502449 -2.23997461488 0\n"
                           "GeoFilterBounds 0 0.328948284478 -2.2398896054 0\n"
                           "GeoFilterBounds 0 0.328867057305 -2.2398046047 0\n";
  UTILS::FileReaderHelper factory;
  ListManager first;
  std::istringstream in(text);
  ASSERT_EQ(0, UTILS::GeoFilterDeserializer(factory).readFromStream(in, first));
  ASSERT_EQ(1u, first.getGeoFilters().size());
  const auto corners = dynamic_cast<const UTILS::GeoFilter2DPolygon&>(*first.getGeoFilters()[0]).getVertices();
  ASSERT_EQ(4u, corners.size());

  // Made after the first reading, so it covers the saving and the second reading and must stay
  // empty.
  korvNotify::CaptureSink capture;
  std::istringstream again(write(first));
  ListManager second;
  EXPECT_EQ(0, UTILS::GeoFilterDeserializer(factory).readFromStream(again, second));
  EXPECT_TRUE(capture.messages().empty());
  ASSERT_EQ(1u, second.getGeoFilters().size());
  // Compares the corners as held after the first reading with those after the second, so a drift
  // in any digit fails, not just a polygon that is refused.
  EXPECT_EQ(corners, dynamic_cast<const UTILS::GeoFilter2DPolygon&>(*second.getGeoFilters()[0]).getVertices());
}

// A UTF-8 byte-order mark in front of the text (an editor's) is no part of its first line.
TEST(ZoneReader, AByteOrderMarkInFrontIsSkipped)
{
  UTILS::FileReaderHelper factory;
  ListManager manager;
  // If the mark stayed on the first line, its keyword would not be recognised and the bounds line
  // after it would find no zone 0.
  std::istringstream in(std::string("\xEF\xBB\xBF") + GOOD_ZONE);
  EXPECT_EQ(0, UTILS::GeoFilterDeserializer(factory).readFromStream(in, manager));
  ASSERT_EQ(1u, manager.getGeoFilters().size());
  EXPECT_EQ("Good", manager.getGeoFilters()[0]->getName());
}
}

namespace
{
// The writer leaves out a zone whose name would not read back (names are written
// between double quotes with nothing escaped), says so, and answers 1; other names
// come back as they were.
TEST(ZoneWriter, ANameThatWouldNotReadBackIsRefused)
{
  // The name to try and whether the writer is expected to accept it. isWritableName and the writer
  // itself are both held to this answer.
  struct Case
  {
    std::string name;
    bool writable;
  };
  // A backslash is accepted in the middle of a name and refused at its end, where it would stand
  // in front of the closing quote. Single quotes, a tab and a # do no harm between double quotes.
  const Case cases[] = {
      {"Say \"hi\"", false},   {"C:\\dir\\", false},  {"Two\nlines", false},   {"Cr\r", false},
      {"back\\slash", true}, {"it's 'quoted'", true}, {"tab\tand # mark", true}, {"\\\"escaped", false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.writable, UTILS::GeoFilterSerializer::isWritableName(c.name));
    ListManager written;
    // The second zone shows that a refused name costs that one zone: "Harbour" is still written
    // and read. A number that cannot be saved works differently and stops the whole text, as
    // NothingIsSavedThatItsReaderRefuses shows.
    for (const std::string& name : {c.name, std::string("Harbour")})
    {
      auto* zone = new UTILS::GeoFilterCircleImpl(name);
      zone->setOrigin(0.1, 0.2, 0.0);
      zone->setRadius(100.0);
      written.addFilter(zone);
    }
    std::ostringstream out;
    korvNotify::CaptureSink sink;
    EXPECT_EQ(c.writable ? 0 : 1, UTILS::GeoFilterSerializer().writeToStream(written, out));
    if (c.writable)
      EXPECT_TRUE(sink.messages().empty());
    else
    {
      ASSERT_EQ(1u, sink.messages().size());
      EXPECT_EQ(korvNotify::NOTIFY_ERROR, sink.messages()[0].severity);
      EXPECT_EQ("Not saving geo-filter \"" + c.name +
                    "\": a name with a double quote or a line break, or ending in a backslash, does not read back.",
                sink.messages()[0].text);
    }

    std::istringstream in(out.str());
    UTILS::FileReaderHelper factory;
    UTILS::GeoFilterDeserializer reader(factory);
    ListManager read;
    // What was written reads without trouble in either case, because the bad name was left out and
    // not written in a broken form.
    EXPECT_EQ(0, reader.readFromStream(in, read));
    EXPECT_EQ(c.writable ? (std::vector<std::string>{c.name, "Harbour"}) : std::vector<std::string>{"Harbour"},
              read.names());
  }
}

// ---------------------------------------------------------------------------
// Bounds lines of plain decimals are taken whole, without splitting them into tokens; every
// other line goes the general way. Both ways must give the zones the same calls with the same
// numbers and report the same messages, so each text of the table is read as a stream and,
// line by line, through acceptLine, and the two compared.

std::string bitsOf(double value)
{
  // Copying the bytes compares the exact representation: -0.0 and 0.0 give different texts, while
  // a NaN equals itself if its bits agree. A comparison of the doubles would get both the other
  // way round.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return std::to_string(bits);
}

// Zones that log each change of their geometry, in order, with the exact numbers.
struct GeometryLog
{
  std::vector<std::string> calls;
  // Puts a call and its numbers into one string, so two logs can be compared as plain lists and a
  // failure shows the call that differs.
  void add(const std::string& what, std::initializer_list<double> values)
  {
    std::string line = what;
    for (const double v : values)
      line += ' ' + bitsOf(v);
    calls.push_back(line);
  }
};

// Logs the numbers as the reader passes them, before the circle may adjust them. Held by
// reference, the log has to outlive the zone, which is why the readings below create the factory
// ahead of the manager.
class LoggedCircle : public UTILS::GeoFilterCircleImpl
{
public:
  explicit LoggedCircle(GeometryLog& log) : UTILS::GeoFilterCircleImpl(""), log_(log) {}
  void setOrigin(double lat, double lon, double alt) override
  {
    log_.add("circle origin", {lat, lon, alt});
    UTILS::GeoFilterCircleImpl::setOrigin(lat, lon, alt);
  }
  void setRadius(double metres) override
  {
    log_.add("circle radius", {metres});
    UTILS::GeoFilterCircleImpl::setRadius(metres);
  }

private:
  GeometryLog& log_;
};

// The corner of a polygon is logged with two numbers. What the reader did with the third value of
// the line cannot be seen in this log.
class LoggedPolygon : public UTILS::GeoFilter2DPolygonImpl
{
public:
  explicit LoggedPolygon(GeometryLog& log) : UTILS::GeoFilter2DPolygonImpl(""), log_(log) {}
  void setOrigin(double lat, double lon, double alt) override
  {
    log_.add("polygon origin", {lat, lon, alt});
    UTILS::GeoFilter2DPolygonImpl::setOrigin(lat, lon, alt);
  }
  void addVertex(double lat, double lon) override
  {
    log_.add("polygon vertex", {lat, lon});
    UTILS::GeoFilter2DPolygonImpl::addVertex(lat, lon);
  }

private:
  GeometryLog& log_;
};

// A corner has three numbers here, so for this kind the third value of each bounds line is
// compared as well.
class LoggedVolume : public UTILS::GeoFilter3DVolumeImpl
{
public:
  explicit LoggedVolume(GeometryLog& log) : UTILS::GeoFilter3DVolumeImpl(""), log_(log) {}
  void setOrigin(double lat, double lon, double alt) override
  {
    log_.add("volume origin", {lat, lon, alt});
    UTILS::GeoFilter3DVolumeImpl::setOrigin(lat, lon, alt);
  }
  void addVertex(double lat, double lon, double alt) override
  {
    log_.add("volume vertex", {lat, lon, alt});
    UTILS::GeoFilter3DVolumeImpl::addVertex(lat, lon, alt);
  }

private:
  GeometryLog& log_;
};

// Gives the reader zones that log, in place of the plain ones. It inherits from ListService just
// to fill in the rest of the interface; the zones themselves go to a separate manager.
class LoggingFactory : public ListService
{
public:
  GeometryLog log;
  UTILS::GeoFilter* createFilter(UTILS::GeoFilter::GeoFilterType_t type) override
  {
    // Logged ahead of the switch, so a request for a type that gets no zone would show up in the
    // comparison too.
    log.add("create " + std::to_string(static_cast<int>(type)), {});
    switch (type)
    {
    case UTILS::GeoFilter::GEO_FILTER_CIRCLE: return new LoggedCircle(log);
    case UTILS::GeoFilter::GEO_FILTER_2D_POLYGON: return new LoggedPolygon(log);
    case UTILS::GeoFilter::GEO_FILTER_3D_VOLUME: return new LoggedVolume(log);
    }
    return nullptr;
  }
};

// What one reading gave: the geometry calls, the messages, the result, the zones handed over.
struct Reading
{
  std::vector<std::string> calls;
  std::vector<std::string> messages;
  int result = 0;
  std::vector<std::string> zones;
  std::vector<std::string> disabled;
};

// Describes what the geometry log leaves out: name, kind, visibility, colour and the in-region
// flag. The order is that of the manager, so the order of the hand-over is compared too.
std::vector<std::string> describe(const ListManager& manager)
{
  std::vector<std::string> out;
  for (const UTILS::GeoFilter* zone : manager.getGeoFilters())
    out.push_back(zone->getName() + " " + std::to_string(static_cast<int>(zone->getType())) + " " +
                  std::to_string(zone->isVisible()) + " " + std::to_string(zone->getColor()) + " " +
                  std::to_string(zone->getInsideRegion()));
  return out;
}

// The severity goes in front of the text, so an error on one way and a notice on the other do not
// pass as equal.
std::vector<std::string> messageTexts(const korvNotify::CaptureSink& sink)
{
  std::vector<std::string> out;
  for (const korvNotify::Message& m : sink.messages())
    out.push_back(std::to_string(static_cast<int>(m.severity)) + " " + m.text);
  return out;
}

// Reads the text through the stream, where plain bounds lines may take their short cut. Its
// counterpart is readLineByLine, which has to fill the same Reading.
Reading readAsStream(const std::string& text)
{
  korvNotify::CaptureSink sink;
  // Created ahead of the manager and the reader, so it is destroyed after them: the logged zones
  // refer to the log inside it.
  LoggingFactory factory;
  ListManager manager;
  Reading r;
  {
    // The inner block ends the reader before the calls and messages are copied, so nothing can be
    // added to them afterwards. The disabled names have to be taken while it still exists.
    UTILS::GeoFilterDeserializer reader(factory);
    std::istringstream in(text);
    r.result = reader.readFromStream(in, manager);
    r.disabled = reader.getDisabledFilters();
  }
  r.calls = factory.log.calls;
  r.messages = messageTexts(sink);
  r.zones = describe(manager);
  return r;
}

// The tokens of a line without quotes as the reader splits it: cut at the first "#" or "//",
// split at blanks.
std::vector<std::string> plainTokens(std::string line)
{
  // npos is the largest value of its type, so the smaller of the two results is the first mark, or
  // npos if the line has neither. "GeoFilterBounds 1 0.5//-1.2 100" is cut to three tokens, the
  // last of them 0.5.
  const std::size_t mark = std::min(line.find('#'), line.find("//"));
  if (mark != std::string::npos)
    line.resize(mark);
  std::vector<std::string> tokens;
  std::size_t at = 0;
  const char* const blanks = " \t\r\n";
  // at may be npos after the last token. Searching from there finds nothing, which ends the loop.
  while ((at = line.find_first_not_of(blanks, at)) != std::string::npos)
  {
    const std::size_t end = line.find_first_of(blanks, at);
    tokens.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end;
  }
  return tokens;
}

// Splits the text without the reader's help and feeds it through acceptLine, so a bounds line can
// only take the general way. This result serves as the reference for the stream.
Reading readLineByLine(const std::string& text)
{
  korvNotify::CaptureSink sink;
  LoggingFactory factory;
  ListManager manager;
  Reading r;
  {
    UTILS::GeoFilterDeserializer reader(factory);
    std::size_t at = 0;
    while (at < text.size())
    {
      std::size_t end = text.find('\n', at);
      // The last line may have no line end and then runs to the end of the text. at ends up one
      // past that end, which stops the loop.
      if (end == std::string::npos)
        end = text.size();
      const std::vector<std::string> tokens = plainTokens(text.substr(at, end - at));
      // Blank lines and lines with just a comment have no tokens and are left out, as there is no
      // keyword to accept.
      if (!tokens.empty())
        reader.acceptLine(tokens);
      at = end + 1;
    }
    // Does the hand-over that readFromStream does by itself at the end of its text. Without it no
    // zone would arrive and no invalid zone would be reported.
    r.result = reader.finishParsing(manager);
    r.disabled = reader.getDisabledFilters();
  }
  r.calls = factory.log.calls;
  r.messages = messageTexts(sink);
  r.zones = describe(manager);
  return r;
}

TEST(ZoneReader, PlainBoundsLinesReadAsEveryOtherLine)
{
  // Each the third bounds line of a zone of each kind.
  const std::vector<std::string> lines = {
      "GeoFilterBounds 1 0.5 -1.2 100",
      "GeoFilterBounds 1 +0.5 -0 -0.0",
      "GeoFilterBounds 1 .5 -.5 +.5",
      "GeoFilterBounds 1 5. 0. 00012.5000",
      "GeoFilterBounds 1 1e3 2.5E-3 1e400",
      "GeoFilterBounds 1 0.5 -1.2 1e-400",
      "GeoFilterBounds 1 123456789012345 -123456789012345.0 1234567890123456",
      "GeoFilterBounds 1 0.123456789012345 -0.1234567890123456 0.0000000000000001",
      "GeoFilterBounds 1 0.000000000000001 000000000000000000001.5 99999999999999999999999",
      "GeoFilterBounds 1 0.30017071067811865 -1.1999292893218813 0",
      "  GeoFilterBounds 1 0.5 -1.2 100",
      "GeoFilterBounds   1    0.5   -1.2     100",
      "GeoFilterBounds\t1 0.5 -1.2 100",
      "GeoFilterBounds 1\t0.5 -1.2 100",
      "GeoFilterBounds 1 0.5\t-1.2 100",
      "GeoFilterBounds 1 0.5 -1.2 100   ",
      "GeoFilterBounds 1 0.5 -1.2 100\t",
      "GeoFilterBounds 1 0.5 -1.2 100\r",
      "GeoFilterBounds 1 0.5\r-1.2 100",
      "GeoFilterBounds 1 0.5 -1.2",
      "GeoFilterBounds 1 0.5",
      "GeoFilterBounds 1",
      "GeoFilterBounds 1 ",
      "GeoFilterBounds",
      "GeoFilterBounds ",
      "GeoFilterBounds 1 0.5 -1.",
      "GeoFilterBounds 1 0.5 -1.2 -",
      "GeoFilterBounds 1 0.5 -1.2 +",
      "GeoFilterBounds 1 0.5 -1.2 .",
      "GeoFilterBounds 1 0.5 -1.2 1-",
      "GeoFilterBounds 1 0.5 -1.2 1..2",
      "GeoFilterBounds 1 0.5 -1.2 --1",
      "GeoFilterBounds 1 0.5 -1.2 100 7",
      "GeoFilterBounds 1 0.5 -1.2 100 # a comment",
      "GeoFilterBounds 1 0.5 -1.2 100#x",
      "GeoFilterBounds 1 0.5 -1.2 100//x",
      "GeoFilterBounds 1 0.5//-1.2 100",
      "GeoFilterBounds 1 0.5 -1.2 1/2",
      "GeoFilterBounds 1 0.5x -1.2 100",
      "GeoFilterBounds 1 0x10 -1.2 100",
      "GeoFilterBounds 1 nan inf 100",
      "GeoFilterBounds 1 0,5 -1.2 100",
      "GeoFilterBounds 1 0.5 -1.2 abc",
      "GeoFilterBounds 01 0.5 -1.2 100",
      "GeoFilterBounds 000000001 0.5 -1.2 100",
      "GeoFilterBounds 0000000001 0.5 -1.2 100",
      "GeoFilterBounds 4294967297 0.5 -1.2 100",
      "GeoFilterBounds 1.0 0.5 -1.2 100",
      "GeoFilterBounds +1 0.5 -1.2 100",
      "GeoFilterBounds -1 0.5 -1.2 100",
      "GeoFilterBounds 2 0.5 -1.2 100",
      "GeoFilterBoundsX 1 0.5 -1.2 100",
      "GeoFilterbounds 1 0.5 -1.2 100",
      "GeoFilterBounds1 0.5 -1.2 100",
  };
  // Each line of the table gives twelve texts, three for each of four kinds. "Hexagon" creates no
  // zone, so there the same lines go through the refusal of an unknown index.
  std::vector<std::string> texts;
  for (const char* kind : {"Circle", "Polygon", "Volume", "Hexagon"})
  {
    for (const std::string& line : lines)
    {
      const std::string zone = std::string("GeoFilter 1 Z ") + kind + "\n";
      const std::string bounds = "GeoFilterBounds 1 0.25 -1.25 10\nGeoFilterBounds 1 0.2501 -1.25 20\n";
      // A good fourth corner follows the line under test, which shows that reading goes on
      // properly after it whether it was taken or refused.
      texts.push_back(zone + bounds + line + "\nGeoFilterBounds 1 0.2501 -1.2499 30\n");
      texts.push_back(zone + bounds + line);  // the last line without a line end
      // Another zone named in between, and the zone named again after it.
      texts.push_back("GeoFilter 2 Other Polygon\n" + zone + "GeoFilterBounds 2 0.1 0.2 0\n" + line + "\r\n" +
                      bounds);
    }
  }
  // Bounds with no zone, and after a zone whose line was refused.
  texts.push_back("GeoFilterBounds 1 0.5 -1.2 100\n");
  // The zone line has no type, so index 1 is never created and the bounds line is refused.
  texts.push_back("GeoFilter 1 Z\nGeoFilterBounds 1 0.5 -1.2 100\n");
  // The second circle takes index 1 from the first. Its bounds must reach the new zone: a pointer
  // kept from the first would lead to a zone already deleted.
  texts.push_back("GeoFilter 1 Z Circle\nGeoFilterVisible 1 false\nGeoFilterBounds 1 0.5 -1.2 100\n"
                  "GeoFilter 1 Y Circle\nGeoFilterBounds 1 0.5 -1.2 100\n");
  for (const std::string& text : texts)
  {
    SCOPED_TRACE(text);
    // plainTokens knows nothing of quotes. A text with one would be split differently from the
    // reader, and the comparison would fail for that reason alone.
    ASSERT_EQ(std::string::npos, text.find_first_of("\"'"));
    const Reading stream = readAsStream(text);
    const Reading lineByLine = readLineByLine(text);
    // The calls are compared with their bits, so both ways must turn a number into the same
    // double, down to the sign of a zero.
    EXPECT_EQ(lineByLine.calls, stream.calls);
    EXPECT_EQ(lineByLine.messages, stream.messages);
    EXPECT_EQ(lineByLine.result, stream.result);
    EXPECT_EQ(lineByLine.zones, stream.zones);
    EXPECT_EQ(lineByLine.disabled, stream.disabled);
  }
}
}

namespace
{
// Every refusal of the reader is counted, and a reader given a sink tells it each
// one with its line: a caller that keeps a file it could not read whole learns of
// every line that would be lost, also those korvNotify is not told of (lines that
// are not zone text).
TEST(ZoneReader, EveryRefusalIsCountedAndToldWithItsLine)
{
  const std::string harbour = "# zones\n# of the harbour\nGeoFilter 0 \"Harbour\" Circle\nGeoFilterEnabled 0 true\n"
                              "GeoFilterBounds 0 0.64315383 -1.3261012 9260\n";
  const std::string anchorage = "GeoFilter 1 \"Anchorage\" Polygon\nGeoFilterBounds 1 0.644 -1.3247049 0\n"
                                "GeoFilterBounds 1 0.645 -1.3247049 0\nGeoFilterBounds 1 0.645 -1.3257 0\n";
  // The expected reports carry their line number in front, so a right message with a wrong line
  // fails too. The row "whole" expects none and lists what may stand in a text without being lost.
  const struct
  {
    const char* what;
    std::string text;
    std::vector<std::string> told;  // "line: text"
  } cases[] = {
      {"a misspelt type", "# zones\nGeoFilter 0 \"Harbour\" Circel\nGeoFilterBounds 0 0.6 -1.3 9260\n" + anchorage,
       {"2: Ignoring unknown geo-filter type (Circel).",
        "3: Ignoring GeoFilterBounds keyword referencing geo-filter index 0.",
        "3:   Geo-filter 0 has not been created yet."}},
      {"a byte-order mark before the first zone line after comments",
       "# zones\n\xEF\xBB\xBFGeoFilter 0 \"Harbour\" Circle\n" + anchorage,
       {"2: Ignoring a line behind a byte-order mark (one is skipped only at the start of the text): \"\\u{FEFF}"
        "GeoFilter 0 \"Harbour\" Circle\""}},
      {"a comma-decimal bound", harbour + "GeoFilterBounds 0 0.64315383 -1,3261012 9260\n",
       {"6: Ignoring GeoFilterBounds with index 0.  Invalid number detected."}},
      {"a polygon corner with a letter in it", harbour + anchorage + "GeoFilterBounds 1 0.644 -1.32470x49 0\n",
       {"10: Ignoring GeoFilterBounds with index 1.  Invalid number detected."}},
      {"another program's keyword", harbour + "ShowLabels 1\n", {"6: Ignoring a line that is not zone text: "
                                                                "\"ShowLabels 1\""}},
      {"an unknown zone keyword", harbour + "GeoFilterWidth 0 3\n", {"6: Ignoring unknown keyword GeoFilterWidth."}},
      // Values a keyword does not take, and values beyond those it takes.
      {"a flag that is no flag", harbour + "GeoFilterVisible 0 maybe\n",
       {"6: Ignoring GeoFilterVisible (index 0). \"maybe\" is not true or false."}},
      {"a switch that is no flag", harbour + "GeoFilterEnabled 0 2\n",
       {"6: Ignoring GeoFilterEnabled (index 0). \"2\" is not true or false."}},
      {"a colour that is no number", harbour + "GeoFilterColor 0 red\n",
       {"6: Ignoring GeoFilterColor (index 0). \"red\" is not a colour rrggbbaa."}},
      {"a colour of nine digits", harbour + "GeoFilterColor 0 1ff0000ff\n",
       {"6: Ignoring GeoFilterColor (index 0). \"1ff0000ff\" is not a colour rrggbbaa."}},
      {"a value after a flag", harbour + "GeoFilterInRegion 0 false keep-out\n",
       {"6: Ignoring the values after the first 1 of GeoFilterInRegion (index 0): \"keep-out\" ..."}},
      {"a value after the bounds", harbour + "GeoFilterBounds 0 0.6 -1.3 9260 metres\n",
       {"6: Ignoring the values after the first 3 of GeoFilterBounds (index 0): \"metres\" ..."}},
      {"a value after the type", "GeoFilter 0 \"Harbour\" Circle keep-out\nGeoFilterBounds 0 0.6 -1.3 9260\n",
       {"1: Ignoring the values after the first 2 of GeoFilter (index 0): \"keep-out\" ..."}},
      {"a latitude beyond the pole", harbour + "GeoFilterBounds 0 1.6 -1.3 9260\n",
       {"6: Ignoring GeoFilterBounds with index 0.  Latitude 1.6 is not between -pi/2 and pi/2 (radians)."}},
      {"a radius of 0", harbour + "GeoFilterBounds 0 0.6 -1.3 0\n",
       {"6: Ignoring GeoFilterBounds with index 0.  Radius 0 is not above 0."}},
      {"a longitude of 7 rad", anchorage + "GeoFilterBounds 1 0.644 7 0\n",
       {"5: Ignoring GeoFilterBounds with index 1.  Longitude 7 is not between -2 pi and 2 pi (radians)."}},
      {"an invalid polygon", harbour + "GeoFilter 1 \"Line\" Polygon\nGeoFilterBounds 1 0.6 -1.3 0\n",
       {"6: Ignoring invalid geo-filter 1."}},
      {"two zones of one index", harbour + "GeoFilter 0 \"Other\" Circle\nGeoFilterBounds 0 0.6 -1.3 100\n",
       {"6: Found new geo-filter with the same index (0) as a previous geo-filter.",
        "6:   Deleting previous geo-filter."}},
      // The writer writes each line of a zone itself: what stands behind the values is lost.
      {"a comment behind a colour", harbour + "GeoFilterColor 0 00ff00ff # green\n",
       {"6: Ignoring the comment behind the values of GeoFilterColor: \"# green\" (a comment is kept on a line of "
        "its own)."}},
      {"a comment behind a zone's name", "GeoFilter 0 \"Harbour\" Circle //keep out\n"
                                         "GeoFilterBounds 0 0.6 -1.3 9260\n",
       {"1: Ignoring the comment behind the values of GeoFilter: \"//keep out\" (a comment is kept on a line of its "
        "own)."}},
      // Read whole: a byte-order mark at the start, comment lines, blank lines, the
      // obsolete keyword, a longitude in the convention 0 .. 2 pi.
      {"whole", "\xEF\xBB\xBF" + harbour + "\n// more\n  # indented\nShowFilters true\n" + anchorage +
                    "GeoFilter 2 \"East # and // in a name\" Circle\nGeoFilterBounds 2 0.5 4.0 100\n"
                    "GeoFilterVisible 2 Off\nGeoFilterColor 2 00ff00ff\nGeoFilterEnabled 2 1\n",
       {}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    UTILS::FileReaderHelper factory;
    UTILS::GeoFilterDeserializer reader(factory);
    std::vector<std::string> told;
    // Captures told by reference, which is declared after the reader but lives to the end of the
    // round, past the one reading that fills it.
    reader.setRefusalSink(
        [&](std::size_t line, const std::string& text) { told.push_back(std::to_string(line) + ": " + text); });
    ListManager manager;
    std::istringstream in(c.text);
    korvNotify::CaptureSink notices;
    // The result is left unchecked, as it differs between the rows: an invalid polygon changes it,
    // a refused line does not.
    reader.readFromStream(in, manager);
    EXPECT_EQ(c.told, told);
    // The second line of a pair is no refusal of its own.
    const std::size_t pairs = std::count_if(told.begin(), told.end(), [](const std::string& t) {
      // The second message of a pair begins with two blanks, which together with the ": " put in
      // front gives a colon and three blanks. The misspelt type is told three times with one such
      // line, so 2 refusals are expected.
      return t.find(":   ") != std::string::npos;
    });
    EXPECT_EQ(c.told.size() - pairs, reader.refusals());
    // With a sink set, no error may go to korvNotify as well. Notices, such as the one for the
    // obsolete ShowFilters, still do.
    for (const korvNotify::Message& m : notices.messages())
      EXPECT_EQ(korvNotify::NOTIFY_NOTICE, m.severity) << "refusals go to the sink alone: " << m.text;

    // Without a sink the same refusals are counted, and korvNotify is told as before.
    UTILS::GeoFilterDeserializer quiet(factory);
    ListManager again;
    std::istringstream second(c.text);
    korvNotify::CaptureSink errors;
    quiet.readFromStream(second, again);
    EXPECT_EQ(reader.refusals(), quiet.refusals());
    EXPECT_EQ(manager.names(), again.names());
  }
}

// A zone saved as keyword text reads back as the very same numbers, also those that
// need all seventeen digits (0.1 + 0.2 is 0.30000000000000004), and a longitude of the
// convention 0 .. 2 pi (4 rad) is taken as it is.
// A zone the manager refuses because a different zone holds its name is left out: told
// with its line and counted, so that a text holding it does not count as read whole. The
// same zone already there loses nothing and is neither.
TEST(ZoneReader, AZoneWhoseNameADifferentZoneHoldsIsToldAndCounted)
{
  // The zone "Harbour" of this text has a radius of 750. Against a held one of 750 it is the same
  // zone, against 900 a different one of that name.
  const std::string text = "GeoFilter 0 \"Harbour\" Circle\nGeoFilterBounds 0 0.5 -1.2 750\n"
                           "GeoFilter 1 \"Reef\" Circle\nGeoFilterBounds 1 0.4 -1.2 300\n";
  for (const double heldRadius : {750.0, 900.0})
  {
    SCOPED_TRACE(heldRadius);
    ListManager manager;
    auto* held = new UTILS::GeoFilterCircleImpl("Harbour");
    held->setOrigin(0.5, -1.2, 0.0);
    held->setRadius(heldRadius);
    manager.addFilter(held);
    // Set after the held zone was added, as it would have kept that one out too. From here on the
    // list answers 1 to the zone read from the text.
    manager.refuse = {"Harbour"};  // one zone of a name
    UTILS::FileReaderHelper factory;
    UTILS::GeoFilterDeserializer reader(factory);
    std::vector<std::string> told;
    reader.setRefusalSink(
        [&](std::size_t line, const std::string& t) { told.push_back(std::to_string(line) + ": " + t); });
    std::istringstream in(text);
    // The result is 0 in both rounds. A caller that wants to know whether a zone was left out has
    // to look at refusals() or set a sink.
    EXPECT_EQ(0, reader.readFromStream(in, manager));
    EXPECT_EQ((std::vector<std::string>{"Harbour", "Reef"}), manager.names());
    // The zone held before is still the same object, neither replaced nor copied, and "Reef" was
    // added although the zone before it was turned down.
    EXPECT_EQ(held, manager.geoFilter("Harbour"));
    if (heldRadius == 750.0)
    {
      // The same zone is there already, so nothing of the text is lost and there is nothing to
      // tell.
      EXPECT_EQ(std::vector<std::string>{}, told);
      EXPECT_EQ(0u, reader.refusals());
      continue;
    }
    EXPECT_EQ((std::vector<std::string>{
                  "1: Geo-filter 0 \"Harbour\" is not taken: a different zone of that name is there already."}),
              told);
    EXPECT_EQ(1u, reader.refusals());
  }
}

TEST(ZoneReader, NumbersOfSeventeenDigitsAndLongitudesPastPiReadBackExactly)
{
  ListManager written;
  auto* c = new UTILS::GeoFilterCircleImpl("Seventeen");
  // Neither sum is the double nearest to its short decimal: 0.1 + 0.2 is not 0.3 and 0.7 + 0.1 is
  // not 0.8. A writer that shortened them would bring back other numbers.
  c->setOrigin(0.1 + 0.2, -(0.7 + 0.1), 0.0);
  c->setRadius(1000.0 / 3.0);
  written.addFilter(c);
  auto* east = new UTILS::GeoFilterCircleImpl("East");
  // 4 rad lies past pi but within the two turns a longitude may have, and stands for the meridian
  // at 4 - 2 pi, about -2.283.
  east->setOrigin(0.5, 4.0, 0.0);
  east->setRadius(500.0);
  written.addFilter(east);
  const std::string text = write(written);
  // The blank at the end of the pattern belongs to it: it shows that the longitude has no more
  // digits behind these.
  EXPECT_NE(std::string::npos, text.find("GeoFilterBounds 0 0.30000000000000004 -0.7999999999999999 "));

  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  ListManager read;
  std::istringstream in(text);
  korvNotify::CaptureSink sink;
  EXPECT_EQ(0, reader.readFromStream(in, read));
  EXPECT_EQ(0u, reader.refusals());
  ASSERT_EQ(2u, read.getGeoFilters().size());
  const auto& back = dynamic_cast<const UTILS::GeoFilterCircle&>(*read.getGeoFilters()[0]);
  // These three are compared exactly, whereas the longitude brought back by a full turn below gets
  // a tolerance for the rounding of that subtraction.
  EXPECT_EQ(0.1 + 0.2, back.getRefLat());
  EXPECT_EQ(-(0.7 + 0.1), back.getRefLon());
  EXPECT_EQ(1000.0 / 3.0, back.getRadius());
  // The zone holds it as the same meridian of the convention -pi .. pi.
  EXPECT_NEAR(4.0 - 2 * M_PI, read.getGeoFilters()[1]->getRefLon(), 1e-15);
  EXPECT_TRUE(read.getGeoFilters()[1]->inRegion(0.5, 4.0 - 2 * M_PI, 0.0));
}

// Nothing is saved that its reader refuses. Each row is a zone the reader refuses
// (a circle without a centre and a radius a zone may hold, a corner beyond the pole,
// a value that is no finite number): read beside a good zone, the first read refuses
// it, tells it and counts it; what was taken writes and reads back whole. The same
// zone made in memory holding the refused number is not saved: the writer writes
// nothing and names it.
TEST(ZoneRoundTrip, NothingIsSavedThatItsReaderRefuses)
{
  using Make = std::function<UTILS::GeoFilter*()>;
  // centred set to false leaves the origin unset, which is not the same as an origin at 0, 0. The
  // radius is still given, so the missing centre is the one thing the writer can object to.
  const auto circle = [](double lat, double lon, double radius, bool centred = true) {
    auto* zone = new UTILS::GeoFilterCircleImpl("Bad");
    if (centred)
      zone->setOrigin(lat, lon, 0.0);
    zone->setRadius(radius);
    return zone;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // text goes through the reader and make builds the same fault in memory for the writer. An empty
  // make skips the second half of the round.
  const struct
  {
    const char* what;
    std::string text;  // zone 1 of the file
    Make make;         // the zone in memory (none where a zone cannot hold the number)
    const char* named;  // what the writer's refusal says of it
  } cases[] = {
      {"a circle without bounds", "GeoFilter 1 \"Bad\" Circle\n",
       [&] { return circle(0, 0, 10000.0, false); }, "its centre is not set"},
      {"a circle's latitude beyond the pole", "GeoFilter 1 \"Bad\" Circle\nGeoFilterBounds 1 2.0 0.5 750\n",
       nullptr, ""},  // a circle's origin is held at the pole: it has no such zone
      {"a negative radius", "GeoFilter 1 \"Bad\" Circle\nGeoFilterBounds 1 0.5 0.5 -5\n",
       [&] { return circle(0.5, 0.5, -5.0); }, "its radius -5 is not above 0"},
      {"an infinite radius", "GeoFilter 1 \"Bad\" Circle\nGeoFilterBounds 1 0.5 0.5 inf\n",
       [&] { return circle(0.5, 0.5, inf); }, "its radius inf is not a finite number"},
      {"a longitude of no number", "GeoFilter 1 \"Bad\" Circle\nGeoFilterBounds 1 0.5 nan 750\n",
       [&] { return circle(0.5, nan, 750.0); }, "its longitude nan is not a finite number"},
      {"a polygon corner beyond the pole",
       "GeoFilter 1 \"Bad\" Polygon\nGeoFilterBounds 1 0.1 0.1 0\nGeoFilterBounds 1 0.1 0.2 0\n"
       "GeoFilterBounds 1 1.7 0.2 0\n",
       [] {
         auto* zone = new UTILS::GeoFilter2DPolygonImpl("Bad");
         zone->setOrigin(0.1, 0.1, 0.0);
         zone->addVertex(0.1, 0.1);
         zone->addVertex(0.1, 0.2);
         // Pi / 2 is about 1.5708, so 1.7 lies beyond the pole. The first two corners are good,
         // and the message has to count from 1 to name corner 3.
         zone->addVertex(1.7, 0.2);
         return zone;
       },
       "its corner 3: latitude 1.7 is not between -pi/2 and pi/2 (radians)"},
      // A corner whose latitude is good and whose longitude alone is not.
      {"a polygon corner beyond two turns of longitude",
       "GeoFilter 1 \"Bad\" Polygon\nGeoFilterBounds 1 0.1 0.1 0\nGeoFilterBounds 1 0.1 0.2 0\n"
       "GeoFilterBounds 1 0.2 7 0\n",
       [] {
         auto* zone = new UTILS::GeoFilter2DPolygonImpl("Bad");
         zone->setOrigin(0.1, 0.1, 0.0);
         zone->addVertex(0.1, 0.1);
         zone->addVertex(0.1, 0.2);
         // Two pi is about 6.2832, so 7 is just outside the range of a longitude while the
         // latitude 0.2 is within its own.
         zone->addVertex(0.2, 7.0);
         return zone;
       },
       "its corner 3: longitude 7 is not between -2 pi and 2 pi (radians)"},
      {"a polygon corner at no longitude",
       "GeoFilter 1 \"Bad\" Polygon\nGeoFilterBounds 1 0.1 0.1 0\nGeoFilterBounds 1 0.1 nan 0\n"
       "GeoFilterBounds 1 0.2 0.2 0\n",
       [&] {
         auto* zone = new UTILS::GeoFilter2DPolygonImpl("Bad");
         zone->setOrigin(0.1, 0.1, 0.0);
         zone->addVertex(0.1, 0.1);
         // The fault sits in the middle corner, so the check must look past the first corner and
         // not just at the last one.
         zone->addVertex(0.1, nan);
         zone->addVertex(0.2, 0.2);
         return zone;
       },
       "its corner 2: longitude nan is not a finite number"},
      {"a volume corner at an infinite longitude",
       "GeoFilter 1 \"Bad\" Volume\nGeoFilterBounds 1 0.1 0.1 0\nGeoFilterBounds 1 0.1 0.2 0\n"
       "GeoFilterBounds 1 0.2 -inf 0\nGeoFilterBounds 1 0.1 0.1 100\n",
       [&] {
         auto* zone = new UTILS::GeoFilter3DVolumeImpl("Bad");
         zone->setOrigin(0.1, 0.1, 0.0);
         zone->addVertex(0.1, 0.1, 0.0);
         zone->addVertex(0.1, 0.2, 0.0);
         zone->addVertex(0.2, -inf, 0.0);
         zone->addVertex(0.1, 0.1, 100.0);
         return zone;
       },
       "its corner 3: longitude -inf is not a finite number"},
      {"a volume corner at no altitude",
       "GeoFilter 1 \"Bad\" Volume\nGeoFilterBounds 1 0.1 0.1 0\nGeoFilterBounds 1 0.1 0.2 0\n"
       "GeoFilterBounds 1 0.2 0.2 0\nGeoFilterBounds 1 0.1 0.1 100\nGeoFilterBounds 1 0.1 0.2 100\n"
       "GeoFilterBounds 1 0.2 0.2 inf\n",
       [&] {
         auto* zone = new UTILS::GeoFilter3DVolumeImpl("Bad");
         zone->setOrigin(0.1, 0.1, 0.0);
         for (const double alt : {0.0, 100.0})
         {
           zone->addVertex(0.1, 0.1, alt);
           zone->addVertex(0.1, 0.2, alt);
           // Corners 1 to 3 lie at altitude 0 and 4 to 6 at 100, except that the last gets an
           // infinite altitude. The message therefore has to name corner 6.
           zone->addVertex(0.2, 0.2, alt == 0.0 ? 0.0 : inf);
         }
         return zone;
       },
       "its corner 6: altitude inf is not a finite number"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // The first read: the zone is refused, told and counted; the good one is taken.
    UTILS::FileReaderHelper factory;
    UTILS::GeoFilterDeserializer reader(factory);
    std::vector<std::string> told;
    reader.setRefusalSink([&](std::size_t, const std::string& text) { told.push_back(text); });
    ListManager first;
    std::istringstream in(std::string(GOOD_ZONE) + c.text);
    testing::internal::CaptureStderr();
    // The refused line alone would leave 0. The 1 comes from zone 1, which is left without enough
    // good values and is invalid at the hand-over.
    EXPECT_EQ(1, reader.readFromStream(in, first));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<std::string>{"Good"}), first.names());
    EXPECT_GT(reader.refusals(), 0u);
    // Looked up anywhere in the list, since in most rows the refusal of the bounds line is told as
    // well. On a failure the whole list is printed.
    EXPECT_NE(std::find(told.begin(), told.end(), "Ignoring invalid geo-filter 1."), told.end())
        << ::testing::PrintToString(told);

    // What was taken is written and read back whole, the same zones.
    const std::string text = write(first);
    // A new reader, so its count of refusals starts from this text and not from the bad one.
    UTILS::GeoFilterDeserializer again(factory);
    ListManager second;
    std::istringstream back(text);
    EXPECT_EQ(0, again.readFromStream(back, second));
    EXPECT_EQ(0u, again.refusals());
    ASSERT_EQ(first.names(), second.names());
    // Names alone could agree while the numbers differ; this compares the zones themselves.
    EXPECT_TRUE(first.getGeoFilters()[0]->areEqual(second.getGeoFilters()[0]));

    // The refused zone held in memory: no text is written of it, nor of the zones with
    // it, and the message names it.
    if (!c.make)
      continue;
    ListManager holding;
    // A copy is added because first still owns its zone and would otherwise delete it a second
    // time. It makes the point of the check: a good zone beside the bad one is not written either.
    holding.addFilter(first.getGeoFilters()[0]->clone());
    holding.addFilter(c.make());
    korvNotify::CaptureSink sink;
    std::ostringstream out;
    testing::internal::CaptureStderr();
    // Unlike a name that cannot be written, a number that cannot be saved gives an empty text,
    // without even the header, so no incomplete file can pass for a whole one.
    EXPECT_EQ(1, UTILS::GeoFilterSerializer().writeToStream(holding, out));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("", out.str());
    ASSERT_EQ(1u, sink.messages().size());
    EXPECT_EQ(std::string("Not saving the geo-filters: the zone \"Bad\" cannot be saved: ") + c.named +
                  " (a file of it would not load).",
              sink.messages()[0].text);
    // saveProblem gives the same words without the opening phrase and the full stop, so a caller
    // can ask before it opens a file.
    EXPECT_EQ(std::string("the zone \"Bad\" cannot be saved: ") + c.named + " (a file of it would not load)",
              UTILS::GeoFilterSerializer::saveProblem(holding.getGeoFilters()));
  }
}
}

namespace
{
// The text the reader's comment lines give when written with the zones read.
std::string writtenWithComments(const std::string& text, std::size_t* refusals = nullptr)
{
  // Reads and writes once, as a load followed by a save. Applied to its own result it must change
  // nothing, which the test below relies on.
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  // An empty sink keeps the refusals away from korvNotify; they are still counted and can be given
  // back through refusals.
  reader.setRefusalSink([](std::size_t, const std::string&) {});
  ListManager manager;
  std::istringstream in(text);
  // The result is ignored on purpose: one row holds an invalid polygon, and its comment has to be
  // written all the same.
  reader.readFromStream(in, manager);
  if (refusals != nullptr)
    *refusals = reader.refusals();
  std::ostringstream out;
  // The comments belong to the reader, not to the zones or the manager, so they have to be taken
  // from the reader that has just read this text.
  EXPECT_EQ(0, UTILS::GeoFilterSerializer().writeToStream(manager, out, reader.comments()));
  return out.str();
}

std::string header()
{
  const std::string text = write(ListManager());
  // An empty manager writes the 33 header lines and one empty line. Cutting the last character
  // drops that empty line and keeps the line end of the header.
  return text.substr(0, text.size() - 1);  // without the empty line after the zones
}

// The header as a person's comment lines are kept: without blanks at their ends.
std::string headerAsRead()
{
  std::string text = header();
  // Turns "# " into "#" at the end of a line. The search goes on from the place of the blank
  // removed, so one blank goes from each line that ends in one.
  for (std::size_t at = 0; (at = text.find(" \n", at)) != std::string::npos;)
    text.erase(at, 1);
  return text;
}

// A person's comment lines are written back: before the zone of the lines they stood
// before or among, and after the zones those that stood after them. The writer's own
// header, which every written text begins with, is read as the writer's: written once,
// not once more for each save. What is written reads back to the same text.
TEST(ZoneRoundTrip, CommentLinesAreWrittenBackWithTheirZones)
{
  // Written exactly as the writer does it, with each keyword and the blank behind the kind. The
  // same string can thus serve as input and as part of the expected text.
  const std::string harbour = "GeoFilter 0 \"Harbour\" Circle \nGeoFilterEnabled 0 true\nGeoFilterVisible 0 true\n"
                              "GeoFilterColor 0 ffffffff\nGeoFilterInRegion 0 true\nGeoFilterBounds 0 0.5 -1.2 750\n";
  const std::string reef = "GeoFilter 1 \"Reef\" Circle \nGeoFilterEnabled 1 true\nGeoFilterVisible 1 true\n"
                           "GeoFilterColor 1 ffffffff\nGeoFilterInRegion 1 true\nGeoFilterBounds 1 0.4 -1.2 300\n";
  const std::string mark = "# Geo-Filters that are used to filter out data by location.";
  // The text with one header line changed, as it goes into the reader, with the blanks at the line
  // ends still in place.
  std::string changed = header();
  changed.replace(changed.find(mark), mark.size(), "# Geo-Filters keep platforms out of places.");
  // The same change in the form expected back. Once one line differs the whole block counts as the
  // person's own, so it loses the blanks at its ends and stands after a fresh header.
  std::string changedAsRead = headerAsRead();
  changedAsRead.replace(changedAsRead.find(mark), mark.size(), "# Geo-Filters keep platforms out of places.");
  // Puts a line in front of the first place where before occurs. The zone is copied first, so
  // harbour and reef stay as they are for the other rows.
  const auto withLine = [](const std::string& zone, const std::string& before, const std::string& line) {
    std::string text = zone;
    return text.insert(text.find(before), line);
  };
  // In written, comments belong to a zone by name of their place: those among the lines of a zone
  // move up in front of it, and those of a refused zone go to the end.
  const struct
  {
    const char* what;
    std::string text;
    std::string written;
  } cases[] = {
      {"no comments", harbour + reef, header() + harbour + "\n" + reef + "\n\n"},
      {"the writer's own text", header() + harbour + "\n" + reef + "\n\n", header() + harbour + "\n" + reef + "\n\n"},
      {"comments before each zone", "# the harbour\n// keep out\n" + harbour + "\n# the reef\n\n" + reef,
       header() + "# the harbour\n// keep out\n" + harbour + "\n# the reef\n" + reef + "\n\n"},
      {"the writer's header, and comments of the person's after it",
       header() + "# mine\n" + harbour + "\n" + reef + "\n\n", header() + "# mine\n" + harbour + "\n" + reef + "\n\n"},
      {"a comment before the writer's header, and one like its first line beside it",
       "# mine\n" + header() + "#\n" + harbour + "\n" + reef,
       header() + "# mine\n#\n" + harbour + "\n" + reef + "\n\n"},
      {"a line of the header changed: the person's", changed + harbour, header() + changedAsRead + harbour + "\n\n"},
      {"the header twice: the second is the person's", header() + header() + harbour,
       header() + headerAsRead() + harbour + "\n\n"},
      {"comments among a zone's lines and after the zones, indented",
       withLine(harbour, "GeoFilterBounds", "  # centre, radius\n") + reef + "\n# end\n//\n",
       header() + "  # centre, radius\n" + harbour + "\n" + reef + "\n# end\n//\n\n"},
      {"a comment after a line not of zone text goes with the next zone",
       withLine(harbour, "GeoFilterColor", "ShowLabels 1\n# colour\n"),
       header() + "# colour\n" + harbour + "\n\n"},
      {"comments of a zone refused are written after the zones",
       "# a line\nGeoFilter 5 \"Line\" Polygon\nGeoFilterBounds 5 0.1 0.1 0\n" + harbour,
       header() + harbour + "\n# a line\n\n"},
      {"CR LF line ends and blanks behind", "# the harbour \t\r\n" + harbour,
       header() + "# the harbour\n" + harbour + "\n\n"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    korvNotify::CaptureSink quiet;
    testing::internal::CaptureStderr();
    const std::string written = writtenWithComments(c.text);
    // Starts at 1 so that the 0 expected below can only come from the second reading.
    std::size_t refusals = 1;
    // The first text may hold lines that are refused, such as "ShowLabels 1". What the writer made
    // of it must not: it reads without a refusal and comes out unchanged.
    const std::string again = writtenWithComments(written, &refusals);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.written, written);
    EXPECT_EQ(written, again) << "what the writer writes reads back to the same text";
    EXPECT_EQ(0u, refusals);
  }
}

// Each zone's comment lines keep their line in the text read; another text's are added
// after them, and the same text read again adds nothing.
TEST(ZoneRoundTrip, CommentsOfTwoTextsAreKeptOnce)
{
  UTILS::FileReaderHelper factory;
  UTILS::GeoFilterDeserializer reader(factory);
  ListManager manager;
  std::istringstream first("# the harbour\nGeoFilter 0 \"Harbour\" Circle\nGeoFilterBounds 0 0.5 -1.2 750\n# end\n");
  reader.readFromStream(first, manager);
  // A copy, because the next reading with this reader brings the comments of another text.
  UTILS::ZoneTextComments kept = reader.comments();
  // Checked first, as the operator in the next line would quietly add an empty entry for a name
  // that is missing.
  ASSERT_EQ(1u, kept.ofZone.count("Harbour"));
  EXPECT_EQ(1u, kept.ofZone["Harbour"].at(0).number);
  EXPECT_EQ(4u, kept.atEnd.at(0).number);
  // Its zone has index 0 again, in a text of its own. In the manager it is the second zone and is
  // therefore written as zone 1.
  std::istringstream second("\n# the reef\nGeoFilter 0 \"Reef\" Circle\nGeoFilterBounds 0 0.4 -1.2 300\n# more\n");
  reader.readFromStream(second, manager);
  kept.add(reader.comments());
  std::istringstream third("# the harbour\nGeoFilter 0 \"Harbour\" Circle\nGeoFilterBounds 0 0.5 -1.2 750\n# end\n");
  // The third text repeats the first. Its zone goes to a manager of its own, as the list would
  // take a second "Harbour" and the text written would have three zones.
  ListManager held;
  reader.readFromStream(third, held);
  // Zone comment and end comment are both known already from the first text, so kept stays as it
  // is. Adding them again would show as doubled lines in the output.
  kept.add(reader.comments());
  std::ostringstream out;
  EXPECT_EQ(0, UTILS::GeoFilterSerializer().writeToStream(manager, out, kept));
  const std::string text = afterHeader(out.str());
  // Cutting at the first GeoFilterEnabled leaves what stands up to the zone line: the comment
  // once, directly behind the header.
  EXPECT_EQ(text.substr(0, text.find("GeoFilterEnabled")), "# the harbour\nGeoFilter 0 \"Harbour\" Circle \n");
  EXPECT_NE(text.find("\n# the reef\nGeoFilter 1 \"Reef\" Circle \n"), std::string::npos) << text;
  // The tail from the last bounds line holds the end comments of both texts, first "# end" and
  // then "# more", each once, with an empty line on either side.
  EXPECT_EQ(text.substr(text.rfind("GeoFilterBounds")), "GeoFilterBounds 1 0.4 -1.2 300\n\n# end\n# more\n\n");
}
}
