// The GOG reader and the GOG file: blocks and their replay, the keyword handlers, the
// reported errors, positions (against GeographicLib's CartConvert and GeoConvert,
// tests/data), the file's loads, bounds and fonts, and malformed input.

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "core/tests/ScopedLocale.h"
#include "core/MagneticVariance.h"
#include "core/String.h"
#include "core/TimeStamp.h"
#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "gog/FontGLFonts.h"
#include "gog/GOGFileLoader.h"
#include "gog/tests/GogTestSupport.h"
#include "core/NumberText.h"

// The program's operator new counts the heap bytes live (each block as the allocator
// gives it) and, while a test watches, the most that were live at once.
namespace
{
// Running total of usable heap bytes: countAllocation adds a block's size and countRelease takes
// the same size off. It is atomic because the replaced operators can run on several threads at
// once, and it is constant-initialised, so static constructors that allocate early find it ready.
std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_peakBytes{0};
// While this is false countAllocation returns right after updating the live total, so the peak
// stays as it was outside a watched stretch.
std::atomic<bool> g_watching{false};

// Counts what the allocator really gave, read back from the block, not the size asked for.
// countRelease gets nothing but the pointer, so this is the one size both sides can agree on;
// counting the requested size would make the total drift.
void countAllocation(void* p)
{
  // The atomic += returns the total just after this thread's own addition, so the value compared
  // with the peak is one that was really reached, even when other threads allocate meanwhile.
  const long long now = g_liveBytes += static_cast<long long>(malloc_usable_size(p));
  if (!g_watching)
    return;
  long long peak = g_peakBytes;
  // Raises the peak without a lock. A failed exchange reloads peak with the stored value, so the
  // loop ends either when this total is stored or when another thread has stored one at least as
  // large; a spurious failure just goes round again.
  while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now))
  {
  }
}
void countRelease(void* p)
{
  // Deleting a null pointer is legal and was not counted, so nothing is taken off for it. For
  // other pointers the size must be read while the block is still allocated.
  if (p != nullptr)
    g_liveBytes -= static_cast<long long>(malloc_usable_size(p));
}

// Bytes live now; watch() starts counting the most from now on, peak() answers it.
struct HeldBytes
{
  static long long live() { return g_liveBytes; }
  // Starts the peak from the bytes live now, so that an earlier watch leaves no trace. The peak is
  // set before the flag goes up: in the other order an allocation in between could raise the old
  // peak and then be overwritten.
  static void watch()
  {
    g_peakBytes = g_liveBytes.load();
    g_watching = true;
  }
  // Ends the watch and answers the total at its highest, which still includes what was live before
  // watch(). The tests take live() first and subtract it, which leaves the bytes added by the code
  // under test.
  static long long peak()
  {
    g_watching = false;
    return g_peakBytes;
  }
};
}

namespace
{
// Common to the four operator new forms below. It reports failure as null, which the nothrow forms
// pass on and the throwing forms turn into bad_alloc.
void* allocate(std::size_t size) noexcept
{
  // malloc may answer null for a size of 0, which would look like a failure, while operator new
  // must give a non-null pointer; so a request for 0 bytes asks for 1.
  void* p = std::malloc(size != 0 ? size : 1);
  if (p != nullptr)
    countAllocation(p);
  return p;
}
void release(void* p) noexcept
{
  // Counting comes before free, because malloc_usable_size may be asked about a live block but not
  // about a freed one.
  countRelease(p);
  std::free(p);
}
}

// Every form but the aligned ones (left to the library, which pairs them itself).
void* operator new(std::size_t size)
{
  if (void* p = allocate(size))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
  if (void* p = allocate(size))
    return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
// The size the compiler passes is ignored: the count uses the allocator's own figure for the
// block, the same one that was added when it was allocated.
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace
{
// Metres in a yard, to the digits the expected values need. EXPECT_DOUBLE_EQ allows four units in
// the last place, so the rounder 0.9144, about 3e-8 away, would fail the comparisons. kFoot is a
// third of it: 3 * 0.30479999 = 0.91439997.
constexpr double kYard = 0.91439997;
constexpr double kFoot = 0.30479999;
constexpr double kDegToRad = 0.017453292519943295;

// What one load gives: the file, the code the load returned and the text it wrote to standard
// error. Pointers from object() and as() point into the file, so they are used while the Loaded
// that owns it is alive.
struct Loaded
{
  std::unique_ptr<CPGOGFile> file;
  // Starts at a value other than the 0 of a finished load, so a result that was not set cannot
  // pass for success.
  int result = -1;
  std::string errors;  // standard error of the load

  // An index past the end gives null and not undefined behaviour, so a load that made too few
  // objects shows up as a failed assertion. The file itself must be set, since it is read without
  // a check.
  CPGOGObject* object(std::size_t i) const { return i < file->objects.size() ? file->objects[i] : nullptr; }
  template <class T>
  T* as(std::size_t i) const
  {
    // Null both for an object of another type and for a missing one, because dynamic_cast of a
    // null pointer is null. Where a test goes on to use the result after ASSERT_NE, a wrong type
    // stops it there.
    return dynamic_cast<T*>(object(i));
  }
  // The messages of the error reports, in order.
  std::vector<std::string> messages() const
  {
    std::vector<std::string> found;
    const std::string prefix = "CPGOGFile ERROR <t.gog>: ";
    std::istringstream lines(errors);
    std::string line;
    while (std::getline(lines, line))
    {
      if (line.compare(0, prefix.size(), prefix) == 0)
        found.push_back(line.substr(prefix.size()));
    }
    return found;
  }
};

enum class World
{
  Absolute,
  Relative
};

// Loads a text the way a caller would, by one of three entry points. A factory takes precedence
// and the world then goes along as a flag; without one, the world picks the relative or the
// absolute entry point. Errors in the text do not throw here: they end up in errors and
// messages().
Loaded load(const std::string& text, World world = World::Absolute, GOGFactory* factory = nullptr)
{
  Loaded loaded;
  loaded.file.reset(new CPGOGFile("arialbd.ttf 8"));
  std::istringstream in(text);
  // GoogleTest allows one capture of standard error at a time, so load() must not be called while
  // another capture is open. GetCapturedStderr below closes this one.
  testing::internal::CaptureStderr();
  if (factory)
    loaded.result = loaded.file->loadWithFac(in, world == World::Relative, "t.gog", factory);
  else if (world == World::Relative)
    loaded.result = loaded.file->loadRelativeGOGFile(in, "t.gog");
  else
    loaded.result = loaded.file->loadAbsoluteGOGFile(in, "t.gog");
  loaded.errors = testing::internal::GetCapturedStderr();
  return loaded;
}

// Annotations look their fonts up: every test has the DejaVu stand-ins.
class GogReader : public testing::Test
{
protected:
  gogTest::FontDir fonts_;
};

// ---------------------------------------------------------------------------
// Blocks

TEST_F(GogReader, KeywordsMatchInAnyCaseAndHandlersSeeTokensAsWritten)
{
  // Three blocks with keywords in mixed case. The name keeps the case it was written in, and the
  // radius of 10 is stored in metres as 9.1439997, since sizes are in yards when no unit is given.
  const Loaded l = load("START\nCircle\n3D Name Big Circle\nRADIUS 10\nEnD\nstart\nSPHERE\nend\nstart\nsphere\nend\n");
  EXPECT_EQ(l.errors, "");
  EXPECT_EQ(l.result, 0);
  ASSERT_EQ(l.file->objects.size(), 3u);
  ASSERT_NE(l.as<CPGOGCircle>(0), nullptr);
  EXPECT_EQ(l.object(0)->name, "Big Circle");
  EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(0)->records[0].semiMajor, 10 * kYard);
  // The shape keyword reaches its handler as written: "SPHERE" is no sphere.
  ASSERT_NE(l.as<CPGOGEllipsoid>(1), nullptr);
  EXPECT_FALSE(l.as<CPGOGEllipsoid>(1)->spheres[0]->sphere);
  EXPECT_TRUE(l.as<CPGOGEllipsoid>(2)->spheres[0]->sphere);
  EXPECT_EQ(l.file->cleanBlocks, 3);
  EXPECT_EQ(l.file->faultyBlocks, 0);
}

TEST_F(GogReader, Comments)
{
  // Comments go where they stand: outside a block to the file, inside one to the object the block
  // makes, in file order and without trailing blanks. The last block names no shape, so it makes
  // no object and its comment goes with it.
  const Loaded l = load(
      "# file comment  \n// another\ncomment third\n/x not a comment\nstart\n# before the shape\ncircle\n"
      "// after the shape\nend\nstart\n# dropped with its block\nend\n");
  // A single "/" does not start a comment: that line is a keyword no table knows.
  EXPECT_EQ(l.errors, "CPGOGFile ERROR <t.gog>: Unknown command\n  Line 4: /x not a comment\n");
  EXPECT_EQ(l.file->comments, (std::vector<std::string>{"# file comment", "// another", "comment third"}));
  ASSERT_EQ(l.file->objects.size(), 1u);
  EXPECT_EQ(l.object(0)->comments, (std::vector<std::string>{"# before the shape", "// after the shape"}));
}

// Units and colour act on the whole block, wherever their lines stand in it, and the block's "end"
// puts them back. The two blocks have the same radius, so the difference in size comes from the
// units alone: 100 metres against 100 yards, or 91.439997 metres.
TEST_F(GogReader, FileKeywordsInABlockActBeforeItsObjectKeywords)
{
  const Loaded l = load(
      "rangeunits meters\nstart\ncircle\nradius 100\nlinecolor blue\nend\n"
      "start\ncircle\nradius 100\nend\n");
  ASSERT_EQ(l.file->objects.size(), 2u);
  // A line colour after the shape keyword still colours the block, fill too.
  EXPECT_EQ(l.object(0)->lineColor.word(), 0xffff0000u);
  // Colour words hold alpha in the high byte, then blue, green and red: blue reads 0xffff0000 and
  // red 0xff0000ff. Red is also what an object gets when no colour line applies, as in the second
  // block.
  EXPECT_EQ(l.object(0)->fillColor.word(), 0xffff0000u);
  EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(0)->records[0].semiMajor, 100.0);
  // The first block's end reset the units and the colour.
  EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(1)->records[0].semiMajor, 100 * kYard);
  EXPECT_EQ(l.object(1)->lineColor.word(), 0xff0000ffu);
}

// Each report is a message line and then the offending line with its number. A name is given with
// "3d name", so a bare "name" is an unknown keyword.
TEST_F(GogReader, ErrorsHaveTheTwoLineForm)
{
  const Loaded l = load("end\nstart\ncircle\nname x\nbogus 1 2\nend\n");
  EXPECT_EQ(l.errors,
            "CPGOGFile ERROR <t.gog>: Found \"end\" without a \"start\"\n"
            "  Line 1: end\n"
            "CPGOGFile ERROR <t.gog>: Unknown command\n"
            "  Line 4: name x\n"
            "CPGOGFile ERROR <t.gog>: Unknown command\n"
            "  Line 5: bogus 1 2\n");
  // Lines that are not understood do not fail the load: the circle is made and the result stays 0.
  // The block has two bad lines and counts once as faulty; the stray "end" before it counts for no
  // block.
  EXPECT_EQ(l.result, 0);
  ASSERT_EQ(l.file->objects.size(), 1u);
  EXPECT_EQ(l.file->faultyBlocks, 1);
  EXPECT_EQ(l.file->cleanBlocks, 0);
}

TEST_F(GogReader, StartAndEndGuards)
{
  // Calls the handlers directly, with no stream behind them. No line is being read at that moment,
  // so the second line of the reports comes out as two blanks with nothing after them.
  CPGOGFile file;
  GOGFileLoader loader("g.gog", &file, false);
  EXPECT_EQ(gogTest::stderrOf([&] {
              loader.startCommand_({"start"});
              loader.startCommand_({"start"});
            }),
            "CPGOGFile ERROR <g.gog>: Nested start command not allowed\n  \n");
  // The nested start was refused but left its error behind, so the block that ends here counts as
  // faulty although the end itself is in order.
  loader.endCommand_({"end"});
  EXPECT_EQ(loader.faultyBlocks(), 1);
  EXPECT_EQ(gogTest::stderrOf([&] { loader.endCommand_({"end"}); }),
            "CPGOGFile ERROR <g.gog>: End command encountered before start\n  \n");
  // A missing block and one without lines both answer 1, the failure code, and need no stream or
  // object to do so.
  EXPECT_EQ(loader.readBlock_(nullptr), 1);
  const GOGBlock empty;
  EXPECT_EQ(loader.readBlock_(&empty), 1);
  // With line number 0 and no message the report leaves out both parts, the "Line n:" and the text
  // after the colon, and quotes the line alone.
  const std::string text = "text";
  EXPECT_EQ(gogTest::stderrOf([&] { loader.printError_(0, &text, nullptr); }),
            "CPGOGFile ERROR <g.gog>:\n  text\n");
}

TEST_F(GogReader, BlocksThatDoNotEnd)
{
  // A start inside an open block drops the lines so far; an open block at the end of
  // the stream is dropped: each is told at its "start" and counted as a line left out,
  // without making the next block faulty.
  const Loaded l = load("start\ncircle\nradius 5\nstart\nline\nll 1 2\nend\nstart\ncircle\nradius 9\n");
  EXPECT_EQ(l.errors,
            "CPGOGFile ERROR <t.gog>: Found \"start\" without an \"end\"\n  Line 1: start\n"
            "CPGOGFile ERROR <t.gog>: Found \"start\" without an \"end\"\n  Line 8: start\n");
  ASSERT_EQ(l.file->objects.size(), 1u);
  EXPECT_EQ(l.object(0)->kind, GOG::KIND_LINE);
  EXPECT_EQ(l.file->errorCount, 2u);
  EXPECT_EQ(l.file->cleanBlocks, 1);
  EXPECT_EQ(l.file->faultyBlocks, 0);
}

// Every line a load does not take is told and counted (CPGOGFile::errorCount), inside a
// block or outside one: text of another format or encoding never reads as an empty
// file read whole.
TEST_F(GogReader, EveryLineNotTakenIsCounted)
{
  // Each row gives a text, the messages expected in order and the number of objects made. The
  // count in errorCount is compared with the length of the message list, so a line that is counted
  // without being told, or told without being counted, fails the row.
  const struct
  {
    const char* what;
    std::string text;
    std::vector<std::string> messages;
    std::size_t objects;
  } cases[] = {
      {"a shape's lines outside a block", "circle\nradius 10\nll 1 2\n",
       {"Not inside a \"start\" ... \"end\" block", "Not inside a \"start\" ... \"end\" block",
        "Not inside a \"start\" ... \"end\" block"},
       0},
      {"a keyword no table knows, between blocks",
       "start\ncircle\nend\nbogus 1\nstart\ncircle\nend\n", {"Unknown command"}, 2},
      {"KML", "<?xml version=\"1.0\"?>\n<kml>\n<Placemark><name>A</name></Placemark>\n</kml>\n",
       {"Unknown command", "Unknown command", "Unknown command", "Unknown command"}, 0},
      {"a file cut inside a block", "start\ncircle\nend\nstart\nline\nll 1 2\n",
       {"Found \"start\" without an \"end\""}, 1},
      {"comments, file keywords and blanks only", "# a note\nversion 2\n\n  \nrangeunits nm\n", {}, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    const Loaded l = load(c.text);
    EXPECT_EQ(l.messages(), c.messages) << l.errors;
    EXPECT_EQ(l.file->errorCount, c.messages.size());
    EXPECT_EQ(l.file->objects.size(), c.objects);
    // Lines outside blocks do not make the blocks after them faulty.
    EXPECT_EQ(l.file->faultyBlocks, 0);
  }
  // The file keeps the first of them with their lines, for a window to show.
  const Loaded kml = load("<kml>\n<Placemark/>\n");
  EXPECT_EQ(kml.file->firstErrors,
            (std::vector<std::string>{"Line 1: Unknown command: <kml>", "Line 2: Unknown command: <Placemark/>"}));
  // A line holding a NUL or another control byte is quoted whole, the byte as \xNN, in
  // the file's list and on standard error.
  const Loaded nul = load(std::string("start\ncircle\nend\nbo\0gus \x1B[2J 1\n", 31));
  EXPECT_EQ(nul.file->firstErrors, std::vector<std::string>{"Line 4: Unknown command: bo\\x00gus \\x1B[2J 1"});
  EXPECT_EQ(nul.errors, "CPGOGFile ERROR <t.gog>: Unknown command\n  Line 4: bo\\x00gus \\x1B[2J 1\n");
}

// UTF-16 text (with its byte-order mark, as Notepad's "Unicode" saves it), either byte
// order, reads as the UTF-8 text it holds; what is not UTF-16 in it is counted.
TEST_F(GogReader, Utf16TextReadsAsItsCharacters)
{
  // The text holds a two-byte character, one beyond U+FFFF that needs a surrogate pair in UTF-16,
  // CR LF line ends and a last line without an end, so that these are all decoded in one go.
  const std::string text = "version 2\r\nstart\r\nannotation Caf\u00e9 \U0001F6A2\r\nll 36.86 -75.98\r\nend\r\n"
                           "start\r\ncircle\r\ncenterll 36.85 -75.98\r\nradius 5\r\nend";
  // UTF-8 to UTF-16 code units.
  std::vector<std::uint32_t> units;
  for (std::size_t i = 0; i < text.size();)
  {
    const std::size_t length = korvCore::utf8SequenceLength(text, i);
    // A length of 0 would leave i where it is and the loop would not end; the assertion stops the
    // test first.
    ASSERT_GT(length, 0u);
    // Keeps the payload bits of the lead byte, 7, 5, 4 or 3 of them by sequence length; the loop
    // below adds six bits for each further byte. The bytes C3 A9 give 3 from the lead, then (3 <<
    // 6) | 0x29 = 0xE9.
    std::uint32_t c = static_cast<unsigned char>(text[i]) & (length == 1 ? 0x7F : length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    if (c >= 0x10000)
    {
      // Splits a character beyond U+FFFF into two units of ten bits each. For U+1F6A2 the rest
      // after taking off 0x10000 is 0xF6A2: its high bits 0x3D give 0xD83D and its low bits 0x2A2
      // give 0xDEA2.
      units.push_back(0xD800 + ((c - 0x10000) >> 10));
      units.push_back(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    else
      units.push_back(c);
  }
  // Writes the shared units as bytes, with or without the byte-order mark and with extra units put
  // at the end. The extras are passed in as raw units because lone surrogates have no UTF-8 form
  // the loop above could start from.
  const auto encoded = [&units](bool big, const std::vector<std::uint32_t>& extra, bool oddByte, bool marked) {
    std::string bytes = !marked ? "" : big ? "\xFE\xFF" : "\xFF\xFE";
    std::vector<std::uint32_t> all = units;
    all.insert(all.end(), extra.begin(), extra.end());
    for (const std::uint32_t u : all)
    {
      const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
      // The braces build a string of exactly two bytes. Most units here have a zero high byte,
      // which a C string would take for its end.
      bytes += big ? std::string{high, low} : std::string{low, high};
    }
    if (oddByte)
      bytes += 'x';
    return bytes;
  };
  // One row for each form of the same text. marked comes last with a default of true, so the rows
  // with a byte-order mark leave it out. Bad units give one message with their number for the
  // whole text, not one message each.
  const struct
  {
    const char* what;
    bool big;
    std::vector<std::uint32_t> extra;
    bool oddByte;
    std::vector<std::string> messages;
    bool marked = true;
  } cases[] = {
      {"little-endian", false, {}, false, {}},
      {"big-endian", true, {}, false, {}},
      // In a comment after the last "end": a lone high surrogate, a lone low one, an odd
      // last byte.
      {"with a lone surrogate", false, {'\n', '#', 0xD83D, '#', 0xDE00, '\n'}, false,
       {"UTF-16 text with 2 characters that are not UTF-16 (read as U+FFFD)"}},
      {"with an odd last byte", true, {'\n', '#'}, true, {"UTF-16 text with 1 character that is not UTF-16 (read as U+FFFD)"}},
      // An editor's "UTF-16 LE" or "BE" without the mark: the NUL beside the first
      // character tells it.
      {"little-endian without a mark", false, {}, false, {}, false},
      {"big-endian without a mark", true, {}, false, {}, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // The same two objects are expected from each form. The annotation's name is compared with the
    // UTF-8 text, so a swapped byte order or a surrogate pair decoded as two characters would show
    // here.
    const std::string bytes = encoded(c.big, c.extra, c.oddByte, c.marked);
    const Loaded l = load(bytes);
    EXPECT_EQ(l.messages(), c.messages) << l.errors;
    ASSERT_EQ(l.file->objects.size(), 2u);
    EXPECT_EQ(l.object(0)->name, "Caf\u00e9 \U0001F6A2");
    EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(1)->records.at(0).semiMajor, 5 * kYard);
  }
  // A long text: lines and characters cut between the decoder's reads come out whole.
  std::string many;
  for (int i = 0; i < 3000; ++i)
    many += "start\r\nannotation \u00e9t\u00e9 " + std::to_string(i) + "\r\nll 1 2\r\nend\r\n";
  // Only ASCII and U+00E9 here: one unit each.
  std::string bytes = "\xFF\xFE";
  // Encodes by hand in little-endian order: a byte below 0x80 is a unit by itself, any other
  // begins the two bytes of U+00E9. The 3000 blocks come to about 240 KB, more than fits in one
  // read.
  for (std::size_t i = 0; i < many.size();)
  {
    const unsigned char b = static_cast<unsigned char>(many[i]);
    const std::uint32_t u = b < 0x80 ? b : ((b & 0x1F) << 6) | (static_cast<unsigned char>(many[i + 1]) & 0x3F);
    i += b < 0x80 ? 1 : 2;
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  const Loaded l = load(bytes);
  EXPECT_EQ(l.errors, "");
  // The last name is checked as well as the count, since a character cut in two would spoil a name
  // without losing a block.
  ASSERT_EQ(l.file->objects.size(), 3000u);
  EXPECT_EQ(l.object(2999)->name, "\u00e9t\u00e9 2999");
}

TEST_F(GogReader, AnErrorBetweenBlocksCountsForTheNextBlock)
{
  // "linecolor" is a file keyword, so it is carried out between blocks and its error is charged to
  // the block that follows. A line no keyword table knows does not do this. The third block is
  // clean again and the bad colour falls back to 0xffffff00.
  const Loaded l = load("start\ncircle\nend\nlinecolor color9\nstart\ncircle\nend\nstart\ncircle\nend\n");
  EXPECT_EQ(l.messages(), std::vector<std::string>{"Only color1 through color7 are supported"});
  EXPECT_EQ(l.file->cleanBlocks, 2);
  EXPECT_EQ(l.file->faultyBlocks, 1);
  EXPECT_EQ(l.object(1)->lineColor.word(), 0xffffff00u);
}

// ---------------------------------------------------------------------------
// Keywords

struct KeywordCase
{
  const char* name;
  std::string text;
  std::vector<std::string> messages;
  std::function<void(const Loaded&)> check;
  World world = World::Absolute;
};

TEST_F(GogReader, Keywords)
{
  // Rows are independent: each text gets a file of its own, so units, fonts and colours set by one
  // row do not reach the next. Indexes passed to object() and as() count the objects made, not the
  // blocks written, as some blocks make none.
  const std::vector<KeywordCase> cases = {
      {"radius in yards, height from it",
       "start\ncylinder\nradius 100\nend\n",
       {},
       [](const Loaded& l) {
         // A cylinder without a height line takes the radius as its half height. In the next row
         // "height 100" is the full height in feet, so the half height is 50 feet.
         const CPGOGCylData& r = l.as<CPGOGCylinder>(0)->records.at(0);
         EXPECT_DOUBLE_EQ(r.semiMajor, 100 * kYard);
         EXPECT_DOUBLE_EQ(r.semiMinor, 100 * kYard);
         EXPECT_DOUBLE_EQ(r.halfHeight, 100 * kYard);
       }},
      {"height after radius",
       "start\ncylinder\nradius 100\nheight 100\nend\n",
       {},
       [](const Loaded& l) { EXPECT_DOUBLE_EQ(l.as<CPGOGCylinder>(0)->records.at(0).halfHeight, 50 * kFoot); }},
      {"diameter and axes",
       "start\nellipse\nmajoraxis 200\nminoraxis 100\nend\nstart\ncircle\ndiameter 10\nend\n",
       {},
       [](const Loaded& l) {
         // The axis and diameter keywords give full widths and the records hold halves: 200 yards
         // across becomes 100, and a diameter of 10 becomes 5.
         EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(0)->records.at(0).semiMajor, 100 * kYard);
         EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(0)->records.at(0).semiMinor, 50 * kYard);
         EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(1)->records.at(0).semiMajor, 5 * kYard);
       }},
      {"numbered colours",
       "start\ncircle\nlinecolor color3\nend\nstart\ncircle\nlinecolor color8\nend\n",
       {"Only color1 through color7 are supported"},
       [](const Loaded& l) {
         // Numbered colours run from 1 to 7. Number 8 is reported and gives the fallback
         // 0xffffff00 for line and fill alike, so the object does not keep its red default.
         EXPECT_EQ(l.object(0)->lineColor.word(), 0xff00ff00u);
         EXPECT_EQ(l.object(1)->lineColor.word(), 0xffffff00u);
         EXPECT_EQ(l.object(1)->fillColor.word(), 0xffffff00u);
       }},
      {"named and hex colours",
       "start\ncircle\nlinecolor Red\nend\nstart\ncircle\nlinecolor hex 0xff00ff00\nend\n"
       "start\ncircle\nlinecolor hex ff00ff00\nend\nstart\ncircle\nlinecolor 0xff00ff00\nend\n"
       "start\ncircle\nlinecolor\nend\n",
       {"Unknown color value", "Command requires 2 or 3 parameters"},
       [](const Loaded& l) {
         EXPECT_EQ(l.object(0)->lineColor.word(), 0xff0000ffu);
         // After the word "hex" the digits may carry 0x or not. Without that word "0xff00ff00" is
         // looked up as a colour name and is unknown, and a missing argument is reported too; both
         // then take the fallback colour.
         EXPECT_EQ(l.object(1)->lineColor.word(), 0xff00ff00u);
         EXPECT_EQ(l.object(2)->lineColor.word(), 0xff00ff00u);
         EXPECT_EQ(l.object(3)->lineColor.word(), 0xffffff00u);
         EXPECT_EQ(l.object(4)->lineColor.word(), 0xffffff00u);
       }},
      {"fill colour",
       "start\ncircle\nlinecolor blue\nend\nstart\ncircle\nfillcolor green\nlinecolor blue\nend\n",
       {},
       [](const Loaded& l) {
         // The fill follows the line colour until a fill colour is given. The second block shows
         // that the order does not matter: "fillcolor green" stands even though "linecolor blue"
         // comes after it.
         EXPECT_EQ(l.object(0)->fillColor.word(), 0xffff0000u);
         EXPECT_EQ(l.object(1)->fillColor.word(), 0xff00ff00u);
         EXPECT_EQ(l.object(1)->lineColor.word(), 0xffff0000u);
       }},
      {"angles",
       "start\narc\nanglestart 10\nangledeg -30\nend\nstart\narc\nangledeg 720\nend\n"
       "start\narc\nanglestart -90\nangleend 90\nend\nstart\narc\nanglestart 90\nangleend 90\nend\n"
       "start\narc\nangledeg 0\nend\n",
       {"Arc angledeg larger than 360 detected", "AngleEnd cannot be the same value as AngleStart.",
        "Arc angledeg cannot be 0.0"},
       [](const Loaded& l) {
         // A negative sweep is turned round so that the start stays below the end: from 10 by -30
         // degrees is stored as -20 to 10. A sweep of 720 is reported and cut to 360.
         EXPECT_NEAR(l.as<CPGOGArc>(0)->records.at(0).startAngle, -20 * kDegToRad, 1e-12);
         EXPECT_NEAR(l.as<CPGOGArc>(0)->records.at(0).endAngle, 10 * kDegToRad, 1e-12);
         EXPECT_NEAR(l.as<CPGOGArc>(1)->records.at(0).endAngle, 360 * kDegToRad, 1e-12);
         // A negative start is brought into the circle, so -90 becomes 270. The end of 90 is left
         // below the start, and whoever draws the arc has to expect an end smaller than the start.
         EXPECT_NEAR(l.as<CPGOGArc>(2)->records.at(0).startAngle, 270 * kDegToRad, 1e-12);
         EXPECT_NEAR(l.as<CPGOGArc>(2)->records.at(0).endAngle, 90 * kDegToRad, 1e-12);
         EXPECT_NEAR(l.as<CPGOGArc>(3)->records.at(0).endAngle, 90 * kDegToRad, 1e-12);
       }},
      {"cylinder angles are radians",
       "start\ncylinder\nanglestart 90\nend\n",
       {},
       [](const Loaded& l) {
         EXPECT_DOUBLE_EQ(l.as<CPGOGCylinder>(0)->records.at(0).startAngle, M_PI / 2);
         // No end was given, so it stays at a full turn. The start is turned from degrees into
         // radians.
         EXPECT_DOUBLE_EQ(l.as<CPGOGCylinder>(0)->records.at(0).endAngle, 2 * M_PI);
       }},
      {"follow flags and rotate",
       "start\ncircle\n3d follow CR\nend\nstart\ncircle\n3d follow x\nrotate\nend\n",
       {"Rotate command in absolute GOG files is ignored."},
       [](const Loaded& l) {
         // The letters are bits: C and R together make 5, which leaves 2 for P. A letter outside
         // the three, such as x, sets nothing and is not reported. In a relative file "rotate"
         // sets all three, giving 7; in an absolute file it is reported and changes nothing.
         EXPECT_EQ(l.object(0)->followFlags, 5);
         EXPECT_EQ(l.object(1)->followFlags, 0);
       }},
      {"rotate in a relative file",
       "start\ncircle\n3d follow p\nrotate\nend\n",
       {},
       [](const Loaded& l) { EXPECT_EQ(l.object(0)->followFlags, 7); },
       World::Relative},
      {"outline",
       "start\ncircle\noutline True\nend\nstart\ncircle\noutline true\nend\nstart\noutline true\ncircle\nend\n",
       {"Outline command encountered before object is created."},
       [](const Loaded& l) {
         // The word is matched exactly: "True" leaves the outline off although keywords themselves
         // match in any case. In the third block the line comes before the shape and is reported,
         // yet the object still ends up with its outline on.
         EXPECT_FALSE(l.object(0)->outline);
         EXPECT_TRUE(l.object(1)->outline);
         EXPECT_TRUE(l.object(2)->outline);
       }},
      {"boxes",
       "start\nlatlonaltbox 20 10 40 30 0\nend\nstart\nlatlonaltbox 20 10 40 30 0 100\nend\n"
       "start\nlatlonaltbox 1 2 3\nend\nstart\nlatlonaltbox x 2 3 4 0 1\nend\n",
       {"LatLonAltBox requires args: n s e w minA", "LatLonAltBox has invalid lat and lon bounds"},
       [](const Loaded& l) {
         ASSERT_EQ(l.file->objects.size(), 1u);
         const LatLonAltBox* box = l.as<LatLonAltBox>(0);
         ASSERT_NE(box, nullptr);
         ASSERT_EQ(box->boxes.size(), 1u);
         // The arguments run north, south, east, west, lowest and highest altitude. The angles are
         // stored in degrees as written, and the altitudes are turned from feet into metres.
         EXPECT_EQ(box->boxes[0].north, 20.0);
         EXPECT_EQ(box->boxes[0].south, 10.0);
         EXPECT_EQ(box->boxes[0].east, 40.0);
         EXPECT_EQ(box->boxes[0].west, 30.0);
         EXPECT_EQ(box->boxes[0].lower, 0.0);
         EXPECT_DOUBLE_EQ(box->boxes[0].upper, 100 * kFoot);
         EXPECT_NE(box->internals, nullptr);
       }},
      {"annotation words",
       "start\nannotation Hello_big world\nll 1 2\nend\n",
       {},
       [](const Loaded& l) {
         // An annotation is listed twice, in objects and in texts. Its words are joined with
         // blanks and an underscore reads as a blank, so "Hello_big world" has three words.
         ASSERT_EQ(l.file->texts.size(), 1u);
         EXPECT_EQ(l.object(0)->name, "Hello big world");
         EXPECT_EQ(l.as<CPGOGText>(0)->position[1], 2.0);
         EXPECT_EQ(l.object(0)->fontName, "arialbd.ttf 8");
         EXPECT_NE(l.object(0)->bitmapFont, nullptr);
       }},
      {"two annotations in one block",
       "start\nannotation A\nll 1 2\nannotation \"B b\"\nll 3 4\noff\nend\n",
       {},
       [](const Loaded& l) {
         ASSERT_EQ(l.file->objects.size(), 2u);
         ASSERT_EQ(l.file->texts.size(), 2u);
         // Both lists hold the same pointer, not two copies.
         EXPECT_EQ(l.file->texts[0], l.object(0));
         EXPECT_EQ(l.object(0)->name, "A");
         EXPECT_TRUE(l.object(0)->drawFlag);  // handed over before the end of the block
         // Quotes are part of the name and stay in it. The "off" line comes after the second
         // annotation and acts on that one alone.
         EXPECT_EQ(l.object(1)->name, "\"B b\"");
         EXPECT_FALSE(l.object(1)->drawFlag);
       }},
      {"3d name on annotations",
       "start\n3d name first\nannotation X\nend\nstart\nannotation Y\n3d name second\nend\n",
       {},
       [](const Loaded& l) {
         // The name from "3d name" wins over the annotation's own text whether it comes before or
         // after it.
         EXPECT_EQ(l.object(0)->name, "first");
         EXPECT_EQ(l.object(1)->name, "second");
       }},
      {"annotation guards",
       "start\nannotation\nend\nstart\ncircle\nannotation x\nend\n",
       {"Annotation object requires at least 2 parameters",
        "Annotation object encountered inside another object's start/end."},
       [](const Loaded& l) {
         // An annotation without text makes no object. One inside another shape's block is
         // refused, and the circle around it is made as if the line were absent.
         ASSERT_EQ(l.file->objects.size(), 1u);
         EXPECT_EQ(l.object(0)->kind, GOG::KIND_CIRCLE);
       }},
      {"fonts",
       "fontname arial.ttf\nfontsize 12.5\nstart\nannotation a\nend\n",
       {},
       [](const Loaded& l) {
         // The file's font is one text, the name and the size with a blank between them. Objects
         // made later take it over, and the font lists look fonts up by it.
         EXPECT_EQ(l.file->fontName, "arial.ttf 12.5");
         EXPECT_EQ(l.object(0)->fontName, "arial.ttf 12.5");
       }},
      {"filled, projection, depth buffer, altitude mode",
       "start\ncircle\nfilled false\nlineprojection greatcircle\nlineprojection rhumbline\ndepthbuffer false\n"
       "altitudemode clamptoground\ntessellate true\nextrude true 100\ncenterll 1 2 500\nend\n",
       {},
       [](const Loaded& l) {
         const CPGOGCircle* c = l.as<CPGOGCircle>(0);
         // The keyword alone fills the shape: the word "false" after it has no effect. In the same
         // way "rhumbline" does not undo an earlier "greatcircle" in this block.
         EXPECT_TRUE(c->filled);
         EXPECT_TRUE(c->greatCircle);
         EXPECT_FALSE(c->depthBuffer);
         EXPECT_TRUE(c->relativeToGround);
         EXPECT_TRUE(c->tessellate);
         EXPECT_TRUE(c->extrude);
         EXPECT_TRUE(c->extrudeHeightSet);
         EXPECT_DOUBLE_EQ(c->extrudeHeight, 100 * kFoot);
         EXPECT_EQ(c->records.at(0).third, 0.0);  // clamped to the ground
       }},
      {"line attributes",
       "start\nline\nlinewidth thick\nlinestyle dashed\nll 1 2\nend\nstart\nline\nlinewidth 0\nend\n"
       "start\npoints\nlinewidth abc\npointsize 0\nlinestyle zigzag\nend\n",
       {"Unknown linestyle value"},
       [](const Loaded& l) {
         // "thick" stands for a width of 4. Widths and point sizes of 0, and a width that is no
         // number, become 1 without a message, while an unknown line style is reported and falls
         // back to 0.
         EXPECT_EQ(l.object(0)->lineWidth, 4);
         EXPECT_EQ(l.object(0)->lineStyle, 1);
         EXPECT_EQ(l.object(1)->lineWidth, 1);
         EXPECT_EQ(l.object(2)->lineWidth, 1);
         EXPECT_EQ(l.object(2)->pointSize, 1);
         EXPECT_EQ(l.object(2)->lineStyle, 0);
       }},
      {"inner radius",
       "start\ncircle\ninnerradius 50\nradius 60\nend\n",
       {},
       [](const Loaded& l) { EXPECT_EQ(l.as<CPGOGCircle>(0)->records.at(0).innerRadius, 0.0); }},
      {"inner radius, relative",
       "start\ncircle\ninnerradius 50\nradius 60\nend\n",
       {},
       [](const Loaded& l) { EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(0)->records.at(0).innerRadius, 50 * kYard); },
       World::Relative},
      {"centres",
       "start\ncircle\ncenterll 1 2 100\nend\nstart\ncircle\ncenterll 1 2 100 9\nend\n"
       "start\ncircle\nref 5 6 10\ncenterll 1 2\nend\n",
       {},
       [](const Loaded& l) {
         EXPECT_EQ(l.as<CPGOGCircle>(0)->records.at(0).first, 1.0);
         EXPECT_EQ(l.as<CPGOGCircle>(0)->records.at(0).second, 2.0);
         EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(0)->records.at(0).third, 100 * kFoot);
         // Three arguments after the keyword give latitude, longitude and altitude; a fourth makes
         // the altitude count as absent, so it is 0 without a message.
         EXPECT_EQ(l.as<CPGOGCircle>(1)->records.at(0).third, 0.0);
         // A centre without an altitude takes that of the reference, here 10 feet.
         EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(2)->records.at(0).third, 10 * kFoot);
         EXPECT_EQ(l.object(2)->refLat, 5.0);
       }},
      {"relative positions and scale",
       "start\ncircle\ncenterxy 10 20 30\nradius 1\nend\nstart\nline\nscale 2 3 4\nxy 1 1 1\nend\n"
       "start\nline\nll 1 2\nend\n",
       {"Latlon command in relative GOG files is ignored."},
       [](const Loaded& l) {
         const CPGOGCircleData& c = l.as<CPGOGCircle>(0)->records.at(0);
         EXPECT_DOUBLE_EQ(c.first, 10 * kYard);
         EXPECT_DOUBLE_EQ(c.second, 20 * kYard);
         EXPECT_DOUBLE_EQ(c.third, 30 * kFoot);
         const CPGOGPoints* line = l.as<CPGOGPoints>(1);
         ASSERT_EQ(line->pointCount, 1u);
         // The scale works axis by axis on the position: 1 times 2 yards, 1 times 3 yards and 1
         // times 4 feet. X and y are in range units and z in altitude units, which is why the
         // factors differ.
         EXPECT_DOUBLE_EQ(line->getPoint_(0)[0], 2 * kYard);
         EXPECT_DOUBLE_EQ(line->getPoint_(0)[1], 3 * kYard);
         EXPECT_DOUBLE_EQ(line->getPoint_(0)[2], 4 * kFoot);
         // The refused "ll" adds no point, but the line object is still made, without points.
         EXPECT_EQ(l.as<CPGOGPoints>(2)->pointCount, 0u);
       },
       World::Relative},
      {"sphere sizes scale only in relative files",
       "scale 2 2 2\nstart\nsphere\nradius 10\nend\n",
       {},
       [](const Loaded& l) { EXPECT_DOUBLE_EQ(l.as<CPGOGEllipsoid>(0)->records.at(0).axis1, 10 * kYard); }},
      {"sphere sizes scale in relative files",
       "scale 2 2 2\nstart\nsphere\nradius 10\nend\n",
       {},
       [](const Loaded& l) { EXPECT_DOUBLE_EQ(l.as<CPGOGEllipsoid>(0)->records.at(0).axis1, 20 * kYard); },
       World::Relative},
      {"units",
       "altitudeunits meters\nrangeunits km\nstart\ncylinder\nradius 1\nheight 10\nend\n"
       "angleunits radians\nstart\narc\nanglestart 1\nend\nrangeunits degrees\nstart\ncircle\nend\n",
       {"Unit type is not distance unit; interpreted parameter as Degrees."},
       [](const Loaded& l) {
         // Range and altitude units are separate: the radius of 1 is a kilometre and the height of
         // 10 is in metres, halved to 5. An angle unit given as a range unit is reported and taken
         // as degrees.
         EXPECT_DOUBLE_EQ(l.as<CPGOGCylinder>(0)->records.at(0).semiMajor, 1000.0);
         EXPECT_DOUBLE_EQ(l.as<CPGOGCylinder>(0)->records.at(0).halfHeight, 5.0);
         EXPECT_NEAR(l.as<CPGOGArc>(1)->records.at(0).startAngle, 1.0, 1e-12);
       }},
      {"settings that change nothing",
       "version 3\nverticaldatum egm2008\ntimeunits minutes\nstart\nline\nll 1 2 100\nend\n",
       {},
       [](const Loaded& l) {
         // There is no factory in this load, hence no datum converter, so naming a datum leaves
         // the altitude at 100 feet.
         EXPECT_DOUBLE_EQ(l.as<CPGOGPoints>(0)->getPoint_(0)[2], 100 * kFoot);
       }},
      {"messages of bad arguments",
       "start\ncircle\nradius\nll 1\nxy 1\ncenterll 1\ncenterxy 2\n3d\n3d spin\n3d name\n3d offsetalt\n3d follow\n"
       "linegroup\nnext\norient\nlineprojection\nlinewidth\nend\n",
       {"Command requires 1 argument (size in yards)", "Command latlon requires 2 or 3 arguments.",
        "Command xy requires 2 or 3 arguments.", "CenterLL command requires either 2 or 3 arguments (l/l or l/l/a).",
        "CenterXY command requires either 2 or 3 arguments (x/y or x/y/z).",
        "3D command requires 2+ argument (angle in degrees)", "Unrecognized 3D command",
        "Name command requires at least one argument", "Offset command requires one argument.",
        "Follow command requires one argument: (C|P|R) flags to follow.", "Unsupported command",
        "Unsupported command", "Orient command requires at 1-3 arguments, degrees clockwise.",
        "LineProjection command requires 'rhumbline' or 'greatcircle' argument.", "Command requires 2 parameters"},
       [](const Loaded& l) { EXPECT_EQ(l.file->faultyBlocks, 1); }},
      {"keywords before the shape",
       "start\nradius 1\nll 1 2\nxy 1 2\ncenterll 1 2\nanglestart 1\nend\n",
       {"Radius command encountered before object is created.", "Encountered latlon before object is created.",
        "Encountered xy before object is created.", "CenterLL command encountered before object is created.",
        "AngleStart command encountered before object is created."},
       [](const Loaded& l) { EXPECT_TRUE(l.file->objects.empty()); }},
      {"second shape in a block",
       "start\ncircle\nline\narc\nend\n",
       {"Line object being created before ending another object.",
        "Arc object being created before ending another object."},
       [](const Loaded& l) { ASSERT_EQ(l.file->objects.size(), 1u); }},
      {"file settings",
       "altitudemode sideways\ntessellate maybe\nverticaldatum nad27\nextrude\nscale 1 2\npriority\n"
       "start\ncircle\nend\n",
       {"Unrecognized altitudeMode", "Unrecognized tessellate bool value",
        "VerticalDatum must be WGS84, EGM1984, EGM1996 or EGM2008.", "Extrude command requires one argument.",
        "Scale command requires x, y and z arguments.", "Priority command requires one argument."},
       [](const Loaded& l) { EXPECT_EQ(l.file->faultyBlocks, 1); }},
      {"orientation and priority",
       "priority high\nstart\ncircle\norient 10 20 30\n3d offsetalt 100\n3d billboard\nend\n",
       {},
       [](const Loaded& l) {
         // "orient" gives course, pitch and roll in that order and in degrees. The priority was
         // set before the block and is handed to the object as a text, not as a number.
         EXPECT_EQ(l.object(0)->offsetCourse, 10.0);
         EXPECT_EQ(l.object(0)->offsetPitch, 20.0);
         EXPECT_EQ(l.object(0)->offsetRoll, 30.0);
         EXPECT_DOUBLE_EQ(l.object(0)->offsetAlt, 100 * kFoot);
         EXPECT_TRUE(l.object(0)->billboard);
         EXPECT_EQ(l.object(0)->priority, "high");
       }},
      {"line segments keep repeated points",
       "start\nlinesegs\nll 1 2\nll 1 2\nend\nstart\nline\nll 1 2\nll 1 2\nend\n",
       {},
       [](const Loaded& l) {
         // "linesegs" keeps a point equal to the one before it, while "line" drops it. Tests that
         // count points use distinct positions or "linesegs" for this reason.
         EXPECT_EQ(l.as<CPGOGPoints>(0)->pointCount, 2u);
         EXPECT_EQ(l.as<CPGOGPoints>(1)->pointCount, 1u);
       }},
      {"points take the line colour as fill",
       "start\npoints\nlinecolor green\nfillcolor blue\nll 1 2\nend\n",
       {},
       [](const Loaded& l) { EXPECT_EQ(l.object(0)->fillColor.word(), 0xff00ff00u); }},
      {"degree texts",
       "start\npoints\nll \"22 30 0 N\" 159W\nll 10:30 -20:15\nend\n",
       {},
       [](const Loaded& l) {
         // A quoted text is one argument even with blanks in it, so "22 30 0 N" is 22.5. W makes a
         // longitude negative, and a leading minus covers the minutes too: -20:15 is -20.25, not
         // -19.75.
         const CPGOGPoints* p = l.as<CPGOGPoints>(0);
         ASSERT_EQ(p->pointCount, 2u);
         EXPECT_DOUBLE_EQ(p->getPoint_(0)[0], 22.5);
         EXPECT_DOUBLE_EQ(p->getPoint_(0)[1], -159.0);
         EXPECT_DOUBLE_EQ(p->getPoint_(1)[0], 10.5);
         EXPECT_DOUBLE_EQ(p->getPoint_(1)[1], -20.25);
       }},
  };
  for (const KeywordCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A row expects a result of 0 whatever its messages: faults in a line do not make the load
    // fail.
    const Loaded l = load(c.text, c.world);
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.messages(), c.messages);
    c.check(l);
  }
}

// ---------------------------------------------------------------------------
// Positions

TEST_F(GogReader, XyWithoutReferenceUsesTheFactoryPoint)
{
  const Loaded l = load("start\npoints\nxy 100 200\nxy 0 0\nend\nstart\nline\nxy 1 1\nend\n");
  EXPECT_EQ(l.errors,
            "CPGOGFile WARNING <t.gog>: Default reference origin will be used\nLine 3: xy 100 200\n"
            "CPGOGFile WARNING <t.gog>: Default reference origin will be used\nLine 8: xy 1 1\n");
  EXPECT_EQ(l.file->cleanBlocks, 2);  // a warning is no error
  const auto rows = gogTest::readNumberTable("tangent_plane.csv");
  const std::vector<double>* row = nullptr;
  for (const auto& r : rows)
  {
    // Finds the table row for 100 by 200 yards from the origin, which is 91.439997 by 182.879994
    // metres, at a reference altitude of 0. Columns 6 to 8 hold the expected latitude, longitude
    // and altitude.
    if (r[3] == 91.439997 && r[4] == 182.879994 && r[2] == 0.0)
      row = &r;
  }
  ASSERT_NE(row, nullptr);
  const CPGOGPoints* points = l.as<CPGOGPoints>(0);
  ASSERT_EQ(points->pointCount, 2u);
  EXPECT_NEAR(points->getPoint_(0)[0], (*row)[6], 1e-9);
  EXPECT_NEAR(points->getPoint_(0)[1], (*row)[7], 1e-9);
  EXPECT_NEAR(points->getPoint_(0)[2], (*row)[8], 1e-6);
  // An offset of zero gives back the origin itself, which shows the reference point that is used
  // when a text names none.
  EXPECT_NEAR(points->getPoint_(1)[0], 22.1194392, 1e-12);
  EXPECT_NEAR(points->getPoint_(1)[1], -159.9194988, 1e-12);
}

// Degrees, minutes and seconds with commas: "48,5" is 48 degrees 5 minutes, "10,30,59.5"
// 10 degrees 30 minutes 59.5 seconds, as the zone form and the point editor read them.
TEST_F(GogReader, LatitudesAndLongitudesWithCommasAreDegreesAndMinutes)
{
  const Loaded l = load("start\nline\nll 48,5 7,5\nll 10,30,59.5 -120,59,59.9\nll 48.5 7.5\nend\n");
  EXPECT_EQ(l.messages(), std::vector<std::string>{});
  const CPGOGPoints* points = l.as<CPGOGPoints>(0);
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->pointCount, 3u);
  EXPECT_NEAR(points->getPoint_(0)[0], 48.0 + 5.0 / 60.0, 1e-12);
  EXPECT_NEAR(points->getPoint_(0)[1], 7.0 + 5.0 / 60.0, 1e-12);
  EXPECT_NEAR(points->getPoint_(1)[0], 10.0 + 30.0 / 60.0 + 59.5 / 3600.0, 1e-12);
  // The minus applies to the whole angle, minutes and seconds included, so it stands outside the
  // brackets here.
  EXPECT_NEAR(points->getPoint_(1)[1], -(120.0 + 59.0 / 60.0 + 59.9 / 3600.0), 1e-12);
  EXPECT_NEAR(points->getPoint_(2)[0], 48.5, 1e-12);
  EXPECT_NEAR(points->getPoint_(2)[1], 7.5, 1e-12);
}

TEST_F(GogReader, XyAboveAReferenceAltitudeAgreesWithCartConvert)
{
  const auto rows = gogTest::readNumberTable("tangent_plane.csv");
  const std::vector<double>* row = nullptr;
  for (const auto& r : rows)
  {
    // Takes the row with a reference altitude of 100. The text below is in metres, so the numbers
    // on its lines are those of the row with no conversion between.
    if (r[3] == 91.439997 && r[2] == 100.0)
      row = &r;
  }
  ASSERT_NE(row, nullptr);
  // Units in metres (the unit lines run when read, before the block's other lines).
  std::ostringstream text;
  text.precision(17);
  text << "start\npoints\naltitudeunits meters\nrangeunits meters\nref 22.1194392 -159.9194988 100\n"
       << "xy 91.439997 182.879994 30.479999\nend\n"
       << "start\ncircle\naltitudeunits meters\nrangeunits meters\nref 22.1194392 -159.9194988 100\n"
       << "centerxy 91.439997 182.879994 30.479999\nend\n";
  const Loaded l = load(text.str());
  EXPECT_EQ(l.errors, "");
  const CPGOGPoints* points = l.as<CPGOGPoints>(0);
  ASSERT_EQ(points->pointCount, 1u);
  EXPECT_NEAR(points->getPoint_(0)[0], (*row)[6], 1e-9);
  EXPECT_NEAR(points->getPoint_(0)[1], (*row)[7], 1e-9);
  EXPECT_NEAR(points->getPoint_(0)[2], (*row)[8], 1e-6);
  // "centerxy" must agree with "xy" for the same numbers, as both turn a tangent plane offset into
  // a position.
  const CPGOGCircle* circle = l.as<CPGOGCircle>(1);
  EXPECT_NEAR(circle->records.at(0).first, (*row)[6], 1e-9);
  EXPECT_NEAR(circle->records.at(0).second, (*row)[7], 1e-9);
  EXPECT_NEAR(circle->records.at(0).third, (*row)[8], 1e-6);
}

TEST_F(GogReader, MgrsAgreesWithGeoConvert)
{
  std::ifstream in(gogTest::testDataDir() + "/mgrs_points.csv");
  std::string line;
  int rows = 0;
  // Comments, blank lines and the header row are passed over. If the file cannot be opened the
  // loop does not run at all, and the count of rows after it is what fails.
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#' || line.compare(0, 5, "mgrs,") == 0)
      continue;
    std::istringstream cells(line);
    std::string mgrs, lat, lon;
    std::getline(cells, mgrs, ',');
    std::getline(cells, lat, ',');
    std::getline(cells, lon, ',');
    const Loaded l = load("start\npoints\nmgrs " + mgrs + " 100\nend\n");
    EXPECT_EQ(l.errors, "") << mgrs;
    const CPGOGPoints* points = l.as<CPGOGPoints>(0);
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->pointCount, 1u) << mgrs;
    // The expected numbers are parsed with the C locale's decimal point, so the test does not
    // depend on the locale it runs under.
    EXPECT_NEAR(points->getPoint_(0)[0], korvCore::cLocaleStrtod(lat), 1e-9) << mgrs;
    EXPECT_NEAR(points->getPoint_(0)[1], korvCore::cLocaleStrtod(lon), 1e-9) << mgrs;
    // The number after the coordinate is an altitude in feet.
    EXPECT_DOUBLE_EQ(points->getPoint_(0)[2], 100 * kFoot);
    ++rows;
  }
  EXPECT_GE(rows, 5);
  const Loaded bad = load("start\npoints\nmgrs 99ZZZ\nend\n");
  EXPECT_EQ(bad.messages(), std::vector<std::string>{"mgrs command has invalid values."});
  const Loaded relative = load("start\npoints\nmgrs 4QFJ1234567890\nend\n", World::Relative);
  EXPECT_EQ(relative.messages(), std::vector<std::string>{"mgrs command in relative GOG files is ignored."});
}

// A datum converter that raises every altitude by the year's last two digits.
class YearDatum : public korvCore::DatumConvert
{
public:
  double convertMagneticDatum(const korvCore::Vec3&, const korvCore::TimeStamp&, double bearing,
                              korvCore::CoordinateSystem, korvCore::MagneticVariance, korvCore::MagneticVariance,
                              double) const override
  {
    return bearing;
  }
  // Checks how the reader asks for a conversion: geodetic positions, from WGS84 to mean sea level,
  // without an offset. The answer is the altitude plus the last two digits of the year in the time
  // passed, so the test can tell from the altitude which model was asked for: 1996 adds 96 and
  // 2008 adds 8.
  double convertVerticalDatum(const korvCore::Vec3& position, const korvCore::TimeStamp& time,
                              korvCore::CoordinateSystem system, korvCore::VerticalDatum from,
                              korvCore::VerticalDatum to, double userOffset) override
  {
    ++calls;
    EXPECT_EQ(system, korvCore::COORD_SYS_LLA);
    EXPECT_EQ(from, korvCore::VERTDATUM_WGS84);
    EXPECT_EQ(to, korvCore::VERTDATUM_MSL);
    EXPECT_EQ(userOffset, 0.0);
    // Kept in radians, the unit in which the position arrives.
    lastLat = position[0];
    return position[2] + time.referenceYear() % 100;
  }
  int calls = 0;
  double lastLat = 0.0;
};

class DatumFactory : public GOGBaseFactory
{
public:
  // Gives the reference point in degrees. Its latitude of 10 differs from the latitudes in the
  // test's text, so the test can tell which of them reaches the converter.
  void getRefLLA(double* lla) override
  {
    lla[0] = 10.0;
    lla[1] = 20.0;
    lla[2] = 0.0;
  }
  // Lends a pointer to a member, so the factory has to live as long as the load that uses it.
  korvCore::DatumConvert* getDatumConvert() override { return &datum; }
  YearDatum datum;
};

TEST_F(GogReader, VerticalDatumsCorrectAltitudesThroughTheFactory)
{
  DatumFactory factory;
  const Loaded l = load(
      "verticaldatum egm1996\nstart\npoints\nll 45 10 0\nend\nverticaldatum wgs84\nstart\npoints\nll 1 1 0\nend\n"
      "verticaldatum EGM2008\nstart\npoints\nxy 0 0\nend\n",
      World::Absolute, &factory);
  EXPECT_EQ(l.result, 0);
  // The written altitude of 0 comes back as 96, the correction for 1996. The latitude checked next
  // is 10 and not the 45 of the line: the correction is worked out at the reference point.
  EXPECT_DOUBLE_EQ(l.as<CPGOGPoints>(0)->getPoint_(0)[2], 96.0);
  EXPECT_NEAR(factory.datum.lastLat, 10 * kDegToRad, 1e-6);  // the factory's reference point
  EXPECT_EQ(l.as<CPGOGPoints>(1)->getPoint_(0)[2], 0.0);
  EXPECT_NEAR(l.as<CPGOGPoints>(2)->getPoint_(0)[2], 8.0, 1e-6);
  EXPECT_NEAR(l.as<CPGOGPoints>(2)->getPoint_(0)[0], 10.0, 1e-9);
  // Three blocks but two conversions, because the block under wgs84 needs none and keeps its
  // altitude of 0.
  EXPECT_EQ(factory.datum.calls, 2);
  EXPECT_EQ(l.object(0)->refLat, 10.0);
}

TEST_F(GogReader, NumbersReadExactlyAsStrtodReadsThem)
{
  // Decimal texts of every length up to 17 digits, the point anywhere, either sign.
  std::vector<std::string> texts;
  // A fixed start value makes the same 3000 texts on every run, so a failure can be repeated.
  unsigned long long state = 12345;
  for (int i = 0; i < 3000; ++i)
  {
    // The product runs over 64 bits on purpose; unsigned arithmetic wraps round, which is what
    // keeps the sequence going.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const int digits = 1 + static_cast<int>((state >> 33) % 17);
    // The point may fall at 0 up to the number of digits. At either end no point is written, so
    // whole numbers are among the texts.
    const int point = static_cast<int>((state >> 40) % (digits + 1));
    std::string text = (state >> 62) & 1 ? "-" : "";
    unsigned long long d = state;
    for (int k = 0; k < digits; ++k)
    {
      if (k == point && k > 0)
        text += '.';
      text += static_cast<char>('0' + (d % 10));
      // Mixes in high bits of the state, so that the digits do not run out into zeros when d has
      // been divided down.
      d = d / 10 + (state >> 17);
    }
    texts.push_back(text);
  }
  texts.insert(texts.end(), {"-0", "+7.5", ".5", "5.", "00000000000000001", "0.1", "89.99999999999999"});
  // Metres in a relative file leave a number unscaled, so the stored value is the parsed one and
  // can be compared exactly. "linesegs" keeps equal neighbours, which the count of points relies
  // on.
  std::string gog = "start\nlinesegs\nrangeunits meters\n";
  for (const std::string& t : texts)
    gog += "xy " + t + " " + t + "\n";
  gog += "end\n";
  const Loaded l = load(gog, World::Relative);
  const CPGOGPoints* points = l.as<CPGOGPoints>(0);
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->pointCount, texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
  {
    const double expected = korvCore::cLocaleStrtod(texts[i]);
    EXPECT_EQ(points->getPoint_(i)[0], expected) << texts[i];
    // -0.0 and 0.0 compare equal, so the sign of "-0" needs a check of its own.
    EXPECT_EQ(std::signbit(points->getPoint_(i)[0]), std::signbit(expected)) << texts[i];
  }
}

// ---------------------------------------------------------------------------
// The file

TEST_F(GogReader, ASecondAbsoluteLoadIsRefused)
{
  CPGOGFile file;
  std::istringstream first("start\ncircle\nend\n");
  ASSERT_EQ(file.loadAbsoluteGOGFile(first, "a.gog"), 0);
  std::istringstream second("start\nline\nend\n");
  int result = 0;
  EXPECT_EQ(gogTest::stderrOf([&] { result = file.loadAbsoluteGOGFile(second, "b.gog"); }),
            "ERROR GOG File already loaded; cannot load another GOG file.\n");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(file.fileName, "a.gog");
  std::istringstream third("start\nline\nend\n");
  EXPECT_EQ(gogTest::stderrOf([&] { result = file.loadRelativeGOGFile(third, "c.gog"); }),
            "ERROR GOG File already loaded; cannot load another GOG file.\n");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(file.objects.size(), 1u);
}

// loadWithFac adds objects and comments to those already there, with or without a factory. The
// file name and the relative flag are replaced and describe the latest load.
TEST_F(GogReader, LoadWithFactoryAppends)
{
  CPGOGFile file;
  std::istringstream first("# one\nstart\ncircle\nend\n");
  std::istringstream second("# two\nstart\nline\nend\n");
  GOGBaseFactory factory;
  EXPECT_EQ(file.loadWithFac(first, false, "a.gog", &factory), 0);
  EXPECT_EQ(file.loadWithFac(second, false, "b.gog", nullptr), 0);
  ASSERT_EQ(file.objects.size(), 2u);
  EXPECT_EQ(file.comments, (std::vector<std::string>{"# one", "# two"}));
  EXPECT_EQ(file.fileName, "b.gog");
  EXPECT_EQ(file.altitudeUnits, UTILS::UNITS_METERS);
  EXPECT_EQ(file.firstCoordUnits, UTILS::UNITS_DEGREES);
  EXPECT_FALSE(file.isRelativeGOGFile());
  std::istringstream third("start\nline\nend\n");
  EXPECT_EQ(file.loadWithFac(third, true, "c.gog", nullptr), 0);
  EXPECT_TRUE(file.isRelativeGOGFile());
}

TEST_F(GogReader, AnEmptyOrFailedStreamGivesAnEmptyFile)
{
  const Loaded empty = load("");
  EXPECT_EQ(empty.result, 0);
  EXPECT_EQ(empty.errors, "");
  EXPECT_TRUE(empty.file->objects.empty());
  EXPECT_TRUE(empty.file->hasNoValidBounds_());
  // The empty bounds are inverted, with the minimum at the largest double and the maximum at the
  // smallest, so that the first real extent replaces both. Callers have to ask hasNoValidBounds_
  // before they use them.
  EXPECT_EQ(empty.file->getMinDrawnY(), DBL_MAX);
  EXPECT_EQ(empty.file->getMaxDrawnY(), -DBL_MAX);
  EXPECT_EQ(empty.file->getCurrentColor().word(), 0u);
  EXPECT_TRUE(empty.file->displayListStale);

  CPGOGFile file;
  std::istringstream broken("start\ncircle\nend\n");
  // A stream that is already bad gives no lines, which counts as a finished load of nothing: the
  // result is 0 and no object is made.
  broken.setstate(std::ios::badbit);
  EXPECT_EQ(file.loadAbsoluteGOGFile(broken, "bad.gog"), 0);
  EXPECT_TRUE(file.objects.empty());
}

TEST_F(GogReader, Bounds)
{
  // A point list keeps its longitudes as written: 179 and 181 (181 wraps to -179).
  Loaded l = load("start\nline\nll 10 179\nll 20 181\nend\n");
  EXPECT_EQ(l.file->minDrawnY, 179.0);
  EXPECT_EQ(l.file->maxDrawnY, -179.0);
  // The raw longitudes are 179 and -179, a minimum above the maximum. The getters then answer the
  // whole range of longitudes, and the latitudes are not touched by this.
  EXPECT_EQ(l.file->getMinDrawnY(), -180.0);
  EXPECT_EQ(l.file->getMaxDrawnY(), 180.0);
  EXPECT_EQ(l.file->getMinDrawnX(), 10.0);
  EXPECT_EQ(l.file->getMaxDrawnX(), 20.0);

  l = load("start\nline\nll 95 10 100\nll 95 12 200\nend\n");
  // The raw latitude of 95 is cut to the pole by the getters. Both ends become 90, while the
  // longitudes and altitudes stay as they were.
  EXPECT_EQ(l.file->getMinDrawnX(), 90.0);
  EXPECT_EQ(l.file->getMaxDrawnX(), 90.0);
  EXPECT_EQ(l.file->getMinDrawnY(), 10.0);
  EXPECT_EQ(l.file->getMaxDrawnY(), 12.0);
  EXPECT_DOUBLE_EQ(l.file->minDrawnZ, 100 * kFoot);
  EXPECT_DOUBLE_EQ(l.file->maxDrawnZ, 200 * kFoot);

  // A circle's extents lie in [0, 360): they come back into (-180, 180].
  l = load("start\ncircle\nradius 1000\nend\n");
  // The circle lies round the default origin at -159.9195. Its 1000 yards are 914 metres, about
  // 0.009 degrees of longitude at that latitude, which gives -159.928 and -159.911.
  EXPECT_NEAR(l.file->getMinDrawnY(), -159.93, 0.01);
  EXPECT_NEAR(l.file->getMaxDrawnY(), -159.91, 0.01);

  // An object without extents counts as the whole world.
  l = load("start\nline\nend\nstart\nline\nll 1 2\nend\n");
  EXPECT_EQ(l.file->getMinDrawnX(), -90.0);
  EXPECT_EQ(l.file->getMaxDrawnX(), 90.0);

  // Relative extents stay raw.
  l = load("start\nline\nxy 1000 -2000 5\nxy 400000 300 -5\nend\n", World::Relative);
  // Relative extents are metres, so they are neither wrapped nor cut at 90 or 180: 400,000 yards
  // come out as 365,759.988.
  EXPECT_DOUBLE_EQ(l.file->getMinDrawnX(), 1000 * kYard);
  EXPECT_DOUBLE_EQ(l.file->getMaxDrawnX(), 400000 * kYard);
  EXPECT_DOUBLE_EQ(l.file->getMinDrawnY(), -2000 * kYard);
  EXPECT_DOUBLE_EQ(l.file->getMaxDrawnY(), 300 * kYard);
}

// Wrapping adds or takes off the width of the range until the value lies in it. The lower end
// belongs to the range and the upper does not, so 180 becomes -180. The public modulatePoint
// returns its value unchanged until a range has been set.
TEST_F(GogReader, Modulation)
{
  CPGOGFile file;
  EXPECT_EQ(file.modulatePoint_(190, -180, 180), -170.0);
  EXPECT_EQ(file.modulatePoint_(180, -180, 180), -180.0);
  EXPECT_EQ(file.modulatePoint_(-190, -180, 180), 170.0);
  EXPECT_FALSE(file.shouldApplyModulation());
  EXPECT_EQ(file.modulatePoint(190), 190.0);
  file.setModulationRange(-90, 90);
  EXPECT_TRUE(file.shouldApplyModulation());
  // The range is 180 wide, so 100 becomes -80.
  EXPECT_EQ(file.modulatePoint(100), -80.0);
  // Wrapping makes sense for angles, so a first coordinate in metres switches it off even though
  // the range is still set.
  file.firstCoordUnits = UTILS::UNITS_METERS;
  EXPECT_FALSE(file.shouldApplyModulation());
}

TEST_F(GogReader, FollowAndColour)
{
  const Loaded l = load("start\ncircle\nlinecolor green\nend\nstart\ncircle\n3d follow c\nend\n");
  // One object that follows the course is enough, here the second. The colour is the green of the
  // first object, not the red default of the second.
  EXPECT_TRUE(l.file->hasFollowCourse());
  EXPECT_EQ(l.file->getCurrentColor().word(), 0xff00ff00u);
  EXPECT_FALSE(load("start\ncircle\n3d follow pr\nend\n").file->hasFollowCourse());
}

// Files are equal when their objects match in number, kind and attributes such as the line width.
// The radius, the coordinates and the file's comments differ between a and b and do not count.
TEST_F(GogReader, FilesCompareTheirObjects)
{
  const Loaded a = load("start\ncircle\nradius 5\nend\nstart\nline\nll 1 2\nend\n");
  const Loaded b = load("# other comment\nstart\ncircle\nradius 9\nend\nstart\nline\nll 3 4\nend\n");
  const Loaded c = load("start\ncircle\nend\n");
  const Loaded d = load("start\ncircle\nend\nstart\nline\nlinewidth 2\nend\n");
  EXPECT_TRUE(*a.file == *b.file);
  EXPECT_FALSE(*a.file == *c.file);
  EXPECT_TRUE(*a.file != *d.file);
}

TEST_F(GogReader, FontsOfTheFile)
{
  Loaded l = load("fontname arial.ttf\nfontsize 10\nstart\nannotation hi\nend\n");
  ASSERT_NE(l.file->bitmapFont, nullptr);
  // Asking the list for the same font text gives the same pointer, so fonts can be compared by
  // address here and below.
  EXPECT_EQ(l.file->bitmapFont, l.file->fontList->getGLBitmapFont("arial.ttf 10"));
  EXPECT_TRUE(l.file->displayListStale);

  // A borrowed list survives the file; fonts are looked up again in it.
  FontGLFontList borrowed;
  l.file->setFontList(&borrowed);
  EXPECT_FALSE(l.file->ownsFontList);
  // The old bitmap font belonged to the old list, so the file drops its pointer. The object has
  // looked its font up in the new list by name.
  EXPECT_EQ(l.file->bitmapFont, nullptr);
  EXPECT_EQ(l.object(0)->fontList, &borrowed);
  EXPECT_EQ(l.object(0)->bitmapFont, borrowed.getGLBitmapFont("arial.ttf 10"));
  l.file->setFontName("arialbd.ttf 11");
  EXPECT_EQ(l.file->bitmapFont, borrowed.getGLBitmapFont("arialbd.ttf 11"));
  // The file goes first because the borrowed list is destroyed before l at the end of the test,
  // being declared later. The list still holds the two fonts that were asked of it, arial at 10
  // and arialbd at 11.
  l.file.reset();
  EXPECT_EQ(borrowed.bitmapFonts().size(), 2u);

  // Handing a file its own list changes nothing.
  CPGOGFile file;
  FontGLFontList* own = file.fontList;
  file.setFontList(own);
  EXPECT_EQ(file.fontList, own);
  EXPECT_TRUE(file.ownsFontList);
  // Without a list, setting the font does nothing at all.
  file.setFontList(nullptr);
  file.setFontName("arial.ttf 20");
  EXPECT_EQ(file.fontName, "arialbd.ttf 8");
}

// ---------------------------------------------------------------------------
// Malformed input

// The bytes of a literal, NUL bytes included.
template <std::size_t N>
std::string bytes(const char (&literal)[N])
{
  // The length is taken from the array, less its closing NUL. A string made from the pointer alone
  // would end at the first NUL inside.
  return std::string(literal, N - 1);
}

TEST_F(GogReader, BadInputLosesNothing)
{
  std::string text = "start\ncircle\nradius 10\nend\n";                     // lines 1-4
  text += bytes("\x01\x02\xff\xfe junk\0with nul\x7f end?") + "\n";                  // line 5
  text += "start\nline\nll 1 2\n" + bytes("ll\0 3 4") + "\nll 5 6\nend\n";            // lines 6-11
  // A megabyte is long but below the reader's limit of 4,194,304 bytes for a line, so it counts as
  // one unknown line and reading goes on after it.
  text += std::string(1 << 20, 'x') + "\n";                                     // line 12
  text += "start\npoints\n" + std::string(1 << 20, 'y') + "\nll 1 1\nend\n";    // lines 13-17
  text += "\x80\x81\x82\n\n   \t\n";                                            // lines 18-20
  text += "start\ncircle\nradius 5\nend";                                       // lines 21-24, no newline
  const Loaded l = load(text);
  EXPECT_EQ(l.result, 0);
  ASSERT_EQ(l.file->objects.size(), 4u);
  EXPECT_EQ(l.object(0)->kind, GOG::KIND_CIRCLE);
  EXPECT_EQ(l.as<CPGOGPoints>(1)->pointCount, 2u);
  EXPECT_EQ(l.as<CPGOGPoints>(2)->pointCount, 1u);
  EXPECT_DOUBLE_EQ(l.as<CPGOGCircle>(3)->records.at(0).semiMajor, 5 * kYard);
  EXPECT_EQ(l.file->cleanBlocks, 2);
  EXPECT_EQ(l.file->faultyBlocks, 2);
  // Lines 5, 12 and 18 outside blocks, and lines 9 and 15 inside them, are not understood.
  EXPECT_EQ(l.messages(), (std::vector<std::string>(5, "Unknown command")));
  EXPECT_EQ(l.file->errorCount, 5u);
  EXPECT_NE(l.errors.find("  Line 9: ll\\x00 3 4\n"), std::string::npos) << "quoted whole, its NUL as \\x00";
  EXPECT_NE(l.errors.find("  Line 15: yyyy"), std::string::npos);
}

// A line with a refused number is dropped whole: the latitude and longitude of the second centre
// are not taken because its altitude is hexadecimal, and the radius stays at 10 yards because 1e-9
// is too small.
TEST_F(GogReader, RefusedNumbersChangeNothing)
{
  const Loaded l = load("start\ncircle\ncenterll 1 2 30\ncenterll 5 6 0x10\nradius 10\nradius 1e-9\nend\n");
  ASSERT_EQ(l.file->objects.size(), 1u);
  const CPGOGCircle* circle = l.as<CPGOGCircle>(0);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->records.at(0).semiMajor, 10 * kYard);
  EXPECT_EQ(circle->records.at(0).first, 1.0);
  EXPECT_EQ(circle->records.at(0).second, 2.0);
  EXPECT_EQ(l.file->faultyBlocks, 1);
}

TEST_F(GogReader, BoxesCostMemoryInProportionToTheirText)
{
  // A world-spanning box traces at most MAX_EDGE_POINTS points per edge.
  EXPECT_EQ(LatLonAltBox::edgePoints(LatLonAltBox::Values(90, -90, 180, -180, 0, 1)), 7200u);
  // A smaller box still traces 2000 points, so many small boxes use up the file's allowance as
  // well.
  EXPECT_EQ(LatLonAltBox::edgePoints(LatLonAltBox::Values(1, 0, 1, 0, 0, 1)), 2000u);
  // Edges whose span is beyond a double trace their first point only.
  EXPECT_EQ(LatLonAltBox::edgePoints(LatLonAltBox::Values(1.7e308, -1.7e308, 1.7e308, -1.7e308, 0, 1)), 2u);
  // The boxes of a file trace at most MAX_BOX_EDGE_POINTS: the rest are left out, each with its message.
  const std::size_t fit = GOGFileLoader::MAX_BOX_EDGE_POINTS / 7200;
  std::string text;
  // Each of these boxes costs 7200 points and the division rounds down, so exactly fit of them
  // stay within the limit and the last three are refused.
  for (std::size_t i = 0; i < fit + 3; ++i)
    text += "start\nlatlonaltbox 90 -90 180 -180 0 1000\nend\n";
  const Loaded l = load(text);
  EXPECT_EQ(l.file->objects.size(), fit);
  const std::string refused = "LatLonAltBox left out: the file's boxes would trace more than " +
                              std::to_string(GOGFileLoader::MAX_BOX_EDGE_POINTS) + " edge points";
  EXPECT_EQ(l.messages(), std::vector<std::string>(3, refused));
}

TEST_F(GogReader, AnAnnotationKeepsItsTextWhenItsNameIsRefused)
{
  // An underscore beside a blank would be read back as two blanks, so the name is refused and the
  // annotation keeps its own text. In "my_label" the underscore stands between letters and the
  // name is kept as written.
  const Loaded refused = load("start\n3d name a_ b\nannotation Label\nll 1 2\nend\n");
  ASSERT_EQ(refused.file->objects.size(), 1u);
  EXPECT_EQ(refused.object(0)->name, "Label");
  const Loaded kept = load("start\nannotation Label\n3d name my_label\nll 1 2\nend\n");
  ASSERT_EQ(kept.file->objects.size(), 1u);
  EXPECT_EQ(kept.object(0)->name, "my_label");
  EXPECT_EQ(kept.errors, "");
}

TEST_F(GogReader, MalformedLinesFailCleanly)
{
  struct Case
  {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
  };
  // Each text holds exactly one block, which the check on the sum of clean and faulty blocks
  // relies on. Rows without messages are odd inputs that are taken in silence, such as a radius of
  // "abc", so their block counts as clean.
  const std::vector<Case> cases = {
      {"huge numbers", "start\ncircle\nradius 1e400\ncenterll 1e400 -1e400\nend\n",
       {"Number out of range: 1e400", "Number out of range: 1e400"}},
      // Numbers are decimal: what strtod reads besides is refused with its line.
      {"hexadecimal altitude", "start\ncone\ncenterll 1 2 0xa000ff00\nradius 10\nend\n",
       {"Not a decimal number: 0xa000ff00"}},
      {"hexadecimal size", "start\ncircle\nradius -0X10\nend\n", {"Not a decimal number: -0X10"}},
      {"infinity and NaN", "start\nline\nll inf 2\nll 1 -NaN\nll 1 2 Infinity\nend\n",
       {"Not a decimal number: inf", "Not a decimal number: -NaN", "Not a decimal number: Infinity"}},
      {"box beyond a double", "start\nlatlonaltbox 1 0 1 0 0 1e999\nend\n", {"Number out of range: 1e999"}},
      // A size the writers could not tell from none.
      {"size below a micrometre", "start\ncircle\nrangeunits meters\nradius 7e-10\nend\n",
       {"Size below a micrometre: 7e-10"}},
      {"height below a micrometre", "start\ncylinder\naltitudeunits meters\nheight 1e-7\nend\n",
       {"Size below a micrometre: 1e-7"}},
      // A position far off the tangent plane has no finite latitude, longitude or altitude.
      {"position out of range", "start\nline\nxy 0 4e34\nll 1 2\nend\n",
       {"Position out of range: it has no finite value"}},
      // Texts the writer writes on a line of their own, which would read back otherwise.
      {"annotation with a run of blanks", "start\nannotation a__b\nll 1 2\nend\n",
       {"Annotation text that would not read back as written (quotes or runs of blanks)",
        "Encountered latlon before object is created."}},
      {"annotation with an open quote and underscores", "start\nannotation \"Q__x\nll 1 2\nend\n",
       {"Annotation text that would not read back as written (quotes or runs of blanks)",
        "Encountered latlon before object is created."}},
      // An annotation's name is written as its text too, where underscores read as blanks.
      {"annotation named with an underscore beside a blank",
       "start\nannotation Label\n3d name Name_ first\nll 1 2\nend\n",
       {"Annotation name that would not read back as written (underscores read as blanks)"}},
      {"annotation named before its line with an underscore at an end",
       "start\n3d name _x\nannotation Label\nll 1 2\nend\n",
       {"Annotation name that would not read back as written (underscores read as blanks)"}},
      {"not numbers", "start\ncircle\nradius abc\nheight --\nend\n", {}},
      {"bad latitude", "start\nline\nll north east\nend\n", {"Latlon command has invalid values."}},
      {"bad centre", "start\ncircle\ncenterll x y\nend\n", {"CenterLL command has invalid values."}},
      {"bad reference", "start\ncircle\nref a b\nend\n", {"Reference command has invalid values."}},
      // A comma separates degrees, minutes and seconds: minutes or seconds of 60 or more
      // are no angle, and the message says which text and why.
      {"a centre's decimal written with a comma", "start\ncircle\ncenterll 36,85 -75,98\nend\n",
       {"CenterLL command has invalid values: \"36,85\" is not an angle: minutes 85 are not below 60 (a comma "
        "separates degrees, minutes and seconds; a decimal is written with a point)."}},
      {"seconds of 60", "start\nline\nll 10 20\nll 10:30:60 20\nend\n",
       {"Latlon command has invalid values: \"10:30:60\" is not an angle: seconds 60 are not below 60."}},
      // The longitude alone refused: the centre is not taken with a longitude of 0.
      {"a centre's longitude written with a comma", "start\ncircle\ncenterll 36.85 -75,98 0\nradius 5\nend\n",
       {"CenterLL command has invalid values: \"-75,98\" is not an angle: minutes 98 are not below 60 (a comma "
        "separates degrees, minutes and seconds; a decimal is written with a point)."}},
      {"a point's longitude alone", "start\nline\nll 10 20\nll 10 20:75\nll 11 21\nend\n",
       {"Latlon command has invalid values: \"20:75\" is not an angle: minutes 75 are not below 60."}},
      {"a reference's longitude", "start\ncircle\nref 10 20,75\nend\n",
       {"Reference command has invalid values: \"20,75\" is not an angle: minutes 75 are not below 60 (a comma "
        "separates degrees, minutes and seconds; a decimal is written with a point)."}},
      {"a box bound", "start\nlatlonaltbox 20 10 40,60 30 0 1\nend\n",
       {"LatLonAltBox has invalid lat and lon bounds: \"40,60\" is not an angle: minutes 60 are not below 60 (a "
        "comma separates degrees, minutes and seconds; a decimal is written with a point)"}},
      {"a megabyte of quotes", "start\nannotation " + std::string(1 << 20, '"') + "\nll 1 2\nend\n",
       {"Annotation object requires at least 2 parameters", "Encountered latlon before object is created."}},
      {"huge box", "start\nlatlonaltbox 1e300 -1e300 1e300 -1e300 0 1\nend\n", {}},
      {"box whose spans are beyond a double", "start\nlatlonaltbox 1.7e308 -1.7e308 1.7e308 -1.7e308 0 1\nend\n", {}},
      {"huge font size", "fontsize 1e30\nfontname arial.ttf\nstart\nannotation a\nend\n", {}},
      {"negative sizes", "start\nellipsoid\nradius -5\nend\n", {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const Loaded l = load(c.text);
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.messages(), c.messages);
    EXPECT_EQ(l.file->cleanBlocks + l.file->faultyBlocks, 1);
    // A refused line makes its block one not read whole.
    EXPECT_EQ(l.file->faultyBlocks, c.messages.empty() ? 0 : 1);
  }
  // What a refused longitude leaves: no point of it, and no centre at longitude 0.
  const Loaded line = load("start\nline\nll 10 20\nll 10 20:75\nll 11 21\nend\n");
  const CPGOGPoints* points = line.as<CPGOGPoints>(0);
  ASSERT_NE(points, nullptr);
  // The points are those of the first and third lines. Had the latitude of the refused line been
  // stored by itself, there would be three.
  EXPECT_EQ(points->pointCount, 2u);
  const Loaded circle = load("start\ncircle\ncenterll 36.85 -75,98 0\nradius 5\nend\n");
  const CPGOGCircle* round = circle.as<CPGOGCircle>(0);
  ASSERT_NE(round, nullptr);
  ASSERT_EQ(round->records.size(), 1u);
  // The latitude on the refused line was valid, but it must not be taken without its longitude.
  EXPECT_NE(round->records[0].first, 36.85);
}
}

namespace
{
using korvTest::ScopedLocale;

// A file written in capitals opens whole under a Turkish locale, where the C library's
// lower case of 'I' is 'I': every keyword, unit and colour is folded as ASCII.
TEST_F(GogReader, AFileInCapitalsReadsWholeUnderATurkishLocale)
{
  // The words circle and line both hold the letter in question, so folding them with the C
  // library's rules would leave them unknown.
  ScopedLocale turkish("tr_TR.UTF-8");
  ASSERT_TRUE(turkish.ok()) << "the locale tr_TR.UTF-8 is not installed (scripts/install-deps.sh generates it)";
  std::ifstream text(gogTest::testDataDir() + "/capitals.gog");
  ASSERT_TRUE(text) << "tests/data/capitals.gog";
  // load() takes a text, so the file is read into a string first; the name in its messages stays
  // t.gog.
  std::stringstream all;
  all << text.rdbuf();
  const Loaded l = load(all.str());
  EXPECT_EQ(l.errors, "");
  ASSERT_EQ(l.file->objects.size(), 4u);
  EXPECT_EQ(l.file->faultyBlocks, 0);
  EXPECT_EQ(l.file->comments.size(), 1u);

  const CPGOGCircle* circle = l.as<CPGOGCircle>(0);
  ASSERT_NE(circle, nullptr);
  EXPECT_DOUBLE_EQ(circle->records.at(0).semiMajor, 10000.0);  // 10 km, not 10 m
  EXPECT_EQ(circle->lineColor.word(), 0xffffffffu);           // WHITE
  EXPECT_TRUE(circle->filled);
  EXPECT_EQ(circle->lineWidth, 3);
  EXPECT_EQ(circle->name, "HARBOUR");

  const CPGOGPoints* line = l.as<CPGOGPoints>(1);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->kind, GOG::KIND_LINE);
  EXPECT_EQ(line->pointCount, 2u);
  EXPECT_EQ(line->lineColor.word(), 0xff0000ffu);  // RED
  EXPECT_EQ(line->lineStyle, GOG::LINE_STYLE_DASHED);

  const CPGOGArc* arc = l.as<CPGOGArc>(2);
  ASSERT_NE(arc, nullptr);
  EXPECT_DOUBLE_EQ(arc->records.at(0).semiMajor, 2 * 1609.344);  // miles
  EXPECT_NEAR(arc->records.at(0).endAngle, 1.0, 1e-9);           // 1000 milliradians

  const CPGOGPoints* polygon = l.as<CPGOGPoints>(3);
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->kind, GOG::KIND_POLYGON);
  EXPECT_EQ(polygon->pointCount, 3u);
  EXPECT_DOUBLE_EQ(polygon->getPoint_(0)[2], 100.0);  // METERS
  EXPECT_TRUE(polygon->filled);
  EXPECT_FALSE(polygon->outline);
}

// A UTF-8 byte-order mark in front of the first line (an editor's) is no part of it.
TEST_F(GogReader, AByteOrderMarkInFrontIsSkipped)
{
  // Both kinds of first line are tried, a keyword here and a comment below, since a mark left in
  // place would spoil either.
  const Loaded l = load("\xEF\xBB\xBFstart\ncircle\nradius 5\nend\n");
  EXPECT_EQ(l.errors, "");
  ASSERT_EQ(l.file->objects.size(), 1u);
  EXPECT_EQ(l.file->cleanBlocks, 1);
  const Loaded comment = load("\xEF\xBB\xBF# first\nstart\ncircle\nend\n");
  EXPECT_EQ(comment.file->comments, std::vector<std::string>{"# first"});
}

// Lines are read as getStrippedLine reads them, also those longer than the reader's
// chunk; a line longer than the bound (text without line ends) stops the reading there,
// told with its number, and what came before it is kept.
TEST_F(GogReader, ALineLongerThanAnyGogLineStopsTheReadingAndIsTold)
{
  const std::string longName(200000, 'n');  // longer than a chunk of the reader
  // Rows that must load without an error. In the last one "3d name " takes 8 bytes and the name
  // 65535 - 8, so the line is 65535 bytes and fills 65536 with its newline, the case where a line
  // ends right at a chunk's edge.
  const struct
  {
    const char* name;
    std::string text;
    std::size_t objects;
    std::string name0;
  } whole[] = {
      {"a long name", "start\ncircle\nradius 5\n3d name " + longName + "\nend\n", 1, longName},
      {"CR LF and no last line end", "start\r\ncircle\r\nradius 5\r\n3d name Last\r\nend", 1, "Last"},
      {"a name of exactly the chunk", "start\ncircle\n3d name " + std::string(65535 - 8, 'c') + "\nend\n", 1,
       std::string(65535 - 8, 'c')},
  };
  for (const auto& c : whole)
  {
    SCOPED_TRACE(c.name);
    const Loaded l = load(c.text);
    EXPECT_EQ(l.errors, "");
    ASSERT_EQ(l.file->objects.size(), c.objects);
    EXPECT_EQ(l.file->errorCount, 0u);
    EXPECT_EQ(l.object(0)->name, c.name0);
  }

  // 5 MB without a line end after a good block: the block is kept, the rest refused.
  std::string text = "start\ncircle\nradius 5\n3d name Kept\nend\n";
  // Builds "ll", 5,242,880 blanks and "1 2", which would be a good line but for its length. The
  // block before it takes five lines, hence the number 6 in the message.
  text += "ll";
  text.append(std::size_t(5) << 20, ' ');
  text += "1 2\nstart\ncircle\n3d name After\nend\n";
  const Loaded l = load(text);
  // The circle named "After" is missing too: reading ends at the long line and does not pick up
  // again at the next line end.
  ASSERT_EQ(l.file->objects.size(), 1u);
  EXPECT_EQ(l.object(0)->name, "Kept");
  EXPECT_EQ(l.file->errorCount, 1u);
  ASSERT_EQ(l.file->firstErrors.size(), 1u);
  EXPECT_EQ(0u, l.file->firstErrors[0].find("Line 6: Line longer than 4,194,304 bytes, which no GOG line is; the file "
                                            "is not read past it: ll"))
      << l.file->firstErrors[0];
  // The quoted line may be very long, so the failure text shows no more than its first 400
  // characters.
  EXPECT_NE(std::string::npos, l.errors.find("Line 6: ll")) << l.errors.substr(0, 400);
}

// Text without line ends (here 64 MB of it, made as it is read, so that only the reader
// holds any of it) costs the reader no more than the bound: it stops at the bound, and
// neither reads nor holds the rest.
class EndlessLine : public std::streambuf
{
public:
  explicit EndlessLine(std::size_t bytes) : left_(bytes) { std::fill(std::begin(chunk_), std::end(chunk_), 'x'); }
  std::size_t given() const { return given_; }

protected:
  // Called when the stream has used up the chunk. It offers the same 4096 bytes again, fewer at
  // the end, until the promised number has been given out. given_ counts bytes handed to the
  // stream, which may be more than the reader has looked at.
  int_type underflow() override
  {
    if (left_ == 0)
      return traits_type::eof();
    const std::size_t n = std::min(left_, sizeof chunk_);
    left_ -= n;
    given_ += n;
    setg(chunk_, chunk_, chunk_ + n);
    // The conversion keeps a character from being mistaken for the end-of-file value.
    return traits_type::to_int_type(chunk_[0]);
  }

private:
  char chunk_[4096];
  std::size_t left_;
  std::size_t given_ = 0;
};

TEST_F(GogReader, TextWithoutLineEndsIsHeldNoFurtherThanTheBound)
{
  constexpr std::size_t kBound = std::size_t(4) << 20;  // the reader's longest line
  EndlessLine endless(std::size_t(64) << 20);
  std::istream in(&endless);
  CPGOGFile file("arialbd.ttf 8");
  // Taken after the stream and the file exist, so the difference below holds what the load adds
  // and not what was there before it.
  const long long before = HeldBytes::live();
  HeldBytes::watch();
  testing::internal::CaptureStderr();
  {
    GOGFileLoader loader("t.gog", &file, false);
    EXPECT_EQ(loader.load(nullptr, in), 0);
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  const long long peak = HeldBytes::peak() - before;
  // The line and its copies as it grows (a string doubles its room): a few times the
  // bound, never the text.
  EXPECT_LE(peak, static_cast<long long>(3 * kBound)) << "bytes held at once";
  // Two chunks of 65536 bytes are allowed for reading ahead, which makes 4,325,376 bytes of the 64
  // MB on offer.
  EXPECT_LE(endless.given(), kBound + 2 * 65536) << "bytes read";
  EXPECT_EQ(file.errorCount, 1u);
  EXPECT_NE(std::string::npos, errors.find("Line longer than 4,194,304 bytes")) << errors.substr(0, 300);
}

// A block of many points is held until its end in about its own bytes (not a token
// list and a string a line), its point list is given room for them all before they
// come (no growth by doubling), and the points are those of the lines, in order.
TEST_F(GogReader, ABlockOfManyPointsIsHeldInAboutItsOwnBytes)
{
  constexpr int kPoints = 200000;
  std::string lines;
  for (int i = 0; i < kPoints; ++i)
  {
    // Six decimals keep steps of 0.00001 apart, so no point equals the one before it and none is
    // dropped. Each line is 24 bytes, and the limit below on the bytes held leaves half as much
    // again, 12 bytes a line.
    lines += "ll " + korvCore::realText(20.0 + i * 1e-5, 'f', 6) + " " + korvCore::realText(-60.0 - i * 1e-5, 'f', 6) + "\n";
  }
  const std::string text = "start\nline\n3d name long\n" + lines + "# last\nlinecolor yellow\nend\n";
  CPGOGFile file("arialbd.ttf 8");
  GOGFileLoader loader("t.gog", &file, false);
  std::istringstream in(text);
  EXPECT_EQ(loader.load(nullptr, in), 0);
  // The six others are "start", "line", the name, the comment, the colour and "end".
  EXPECT_EQ(loader.mostLinesHeld(), static_cast<std::size_t>(kPoints) + 6u);
  // The text and a few bytes a line for its number, length and tokens.
  EXPECT_LE(loader.mostBytesHeld(), lines.size() * 3 / 2 + GOGFileLoader::HELD_CHUNK_BYTES);
  ASSERT_EQ(file.objects.size(), 1u);
  const auto& points = dynamic_cast<const CPGOGPoints&>(*file.objects[0]);
  ASSERT_EQ(points.pointCount, static_cast<unsigned int>(kPoints));
  // The list holds three values a point, so this allows spare room for eight points. Growth by
  // doubling would usually leave far more.
  EXPECT_LE(points.points.capacity(), points.points.size() + 3 * 8u);
  EXPECT_EQ(points.comments, std::vector<std::string>{"# last"});
  // The ends and the middle are enough to show a lost or shifted point, as each value follows from
  // its index.
  for (int i : {0, 1, kPoints / 2, kPoints - 1})
  {
    EXPECT_NEAR(points.getPoint_(i)[0], 20.0 + i * 1e-5, 1e-9) << i;
    EXPECT_NEAR(points.getPoint_(i)[1], -60.0 - i * 1e-5, 1e-9) << i;
  }
}

// What reading a block of many points holds at its most: its held lines, in chunks of
// the room they were given (mostBytesHeld), and one room for its points given before
// they come (no list grown by doubling: 540,000 values would take 2^20 of them, twice
// the room of 2^19, at the end); after it, the points in their own room only, though
// the room was given for all the block's lines (what they did not use given back).
TEST_F(GogReader, ABlockOfManyPointsHoldsItsLinesAndOneRoomForItsPoints)
{
  constexpr int kPoints = 180000;
  // Room is given for one point a line, so these lines ask for 40,000 points that do not come. An
  // eighth of 180,000 is 22,500, well below that.
  constexpr int kOtherLines = 40000;  // more than an eighth of the points: room given back
  std::string text = "start\nline\n";
  // Lines of five lengths, so that the chunks' ends fall at every few bytes of a line.
  for (int i = 0; i < kPoints; ++i)
    text += "ll " + korvCore::realText(20.0 + i * 1e-5, 'f', 6) + " " + korvCore::realText(-60.0 - i * 1e-5, 'f', 6 + i % 4) +
            "\n";
  for (int i = 0; i < kOtherLines; ++i)
    text += "linecolor yellow\n";
  text += "end\n";
  std::istringstream in(text);
  auto file = std::make_unique<CPGOGFile>("arialbd.ttf 8");
  // The text, the stream and the file object are in place by now and are not part of the figures
  // below.
  const long long before = HeldBytes::live();
  long long peak = 0;
  HeldBytes::watch();
  {
    GOGFileLoader loader("t.gog", file.get(), false);
    EXPECT_EQ(loader.load(nullptr, in), 0);
    // Read before the counters are fetched, while the loader is alive, because its held lines are
    // part of the peak.
    peak = HeldBytes::peak() - before;
    const long long lines = static_cast<long long>(loader.mostLinesHeld());
    const long long held = static_cast<long long>(loader.mostBytesHeld());
    // The lines as the loader counts them, 24 bytes for the three values of a point for each line,
    // and 256 KB for the rest. A list that doubled would need its old and new room at once and go
    // past this.
    EXPECT_LE(peak, held + 24 * lines + 256 * 1024) << "held lines " << held << ", " << lines << " lines";
  }
  const long long after = HeldBytes::live() - before;
  ASSERT_EQ(file->objects.size(), 1u);
  const auto& points = dynamic_cast<const CPGOGPoints&>(*file->objects[0]);
  ASSERT_EQ(points.pointCount, static_cast<unsigned int>(kPoints));
  EXPECT_LE(points.points.capacity(), points.points.size() + 3 * 8u);
  // What stays is 24 bytes for each of the 180,000 points, 4,320,000 bytes, with 64 KB to spare.
  // Room kept for the other 40,000 lines would add 960,000 bytes and fail here.
  EXPECT_LE(after, 24LL * kPoints + 64 * 1024);
}

// A block's lines that no keyword knows are told when read and not kept: the reader
// holds the block's good lines only, however many bad ones it has. The first few of a
// message are told in full, the rest in one count; the file keeps the count and the
// first few for a window.
TEST_F(GogReader, UnknownLinesAreToldAndNotKept)
{
  constexpr int kBad = 20000;
  std::string text = "start\npolygon\nll 1 2\n";
  for (int i = 0; i < kBad; ++i)
    text += "bogus " + std::to_string(i) + "\n";
  text += "ll 3 4\nll 5 6\nend\nstart\ncircle\nend\n";
  CPGOGFile file("arialbd.ttf 8");
  GOGFileLoader loader("t.gog", &file, false);
  std::istringstream in(text);
  testing::internal::CaptureStderr();
  EXPECT_EQ(loader.load(nullptr, in), 0);
  // Made for its messages() alone, which needs the error text. It has no file, so object() and
  // as() must not be called on it.
  Loaded l;
  l.errors = testing::internal::GetCapturedStderr();
  // The six are "start", "polygon", three "ll" and "end"; the 20,000 bad lines are not among them.
  EXPECT_LE(loader.mostLinesHeld(), 6u);
  ASSERT_EQ(file.objects.size(), 2u);
  EXPECT_EQ(dynamic_cast<CPGOGPoints&>(*file.objects[0]).pointCount, 3u);
  EXPECT_EQ(file.faultyBlocks, 1);
  EXPECT_EQ(file.cleanBlocks, 1);
  std::vector<std::string> expected(GOGFileLoader::ERRORS_SHOWN_IN_FULL, "Unknown command");
  expected.push_back("Unknown command ... and " + korvCore::groupedCount(kBad - GOGFileLoader::ERRORS_SHOWN_IN_FULL) +
                     " more");
  EXPECT_EQ(l.messages(), expected);
  EXPECT_NE(l.errors.find("  Line 4: bogus 0\n"), std::string::npos);
  // The count covers the lines whose messages were gathered into one as well as those told in
  // full, while firstErrors stops at ERRORS_KEPT.
  EXPECT_EQ(file.errorCount, static_cast<std::uint64_t>(kBad));
  ASSERT_EQ(file.firstErrors.size(), GOGFileLoader::ERRORS_KEPT);
  EXPECT_EQ(file.firstErrors[0], "Line 4: Unknown command: bogus 0");
  // A block dropped unreplayed (a start before its end) counts nothing for the next.
  const Loaded dropped = load("start\ncircle\nbogus\nstart\ncircle\nend\n");
  EXPECT_EQ(dropped.file->faultyBlocks, 0);
  EXPECT_EQ(dropped.file->cleanBlocks, 1);
}

// A long load asks its stop query how far it is, every few thousand lines, and ends
// early when the query says so (cancelled, the run is ending), keeping what it finished.
TEST_F(GogReader, ALongLoadStopsWhenItsStopQuerySaysSo)
{
  std::vector<GOGFileLoader::Progress> asked;
  // The query is shared by later loads and not tied to one loader. It refers to the local list
  // asked, so it has to be taken out again before the test ends.
  const GOGFileLoader::StopQuery before = GOGFileLoader::setStopQuery([&asked](const GOGFileLoader::Progress& p) {
    asked.push_back(p);
    // The first call lets the load go on and the second stops it.
    return asked.size() >= 2;
  });
  EXPECT_FALSE(before);
  // Blocks of three lines, 17 bytes: "start\n" 6, "circle\n" 7, "end\n" 4.
  std::string text;
  // Three lines a block make six times STOP_CHECK_LINES, well past the second call at twice that
  // number, so the load cannot finish by itself first.
  for (std::uint64_t i = 0; i < GOGFileLoader::STOP_CHECK_LINES * 2; ++i)
    text += "start\ncircle\nend\n";
  const Loaded l = load(text);
  // The query it replaced is given back.
  EXPECT_TRUE(GOGFileLoader::setStopQuery(nullptr));
  ASSERT_EQ(asked.size(), 2u);
  const std::uint64_t n = GOGFileLoader::STOP_CHECK_LINES;
  EXPECT_EQ(asked[0].lines, n);
  EXPECT_EQ(asked[1].lines, 2 * n);
  // Bytes up to the end of line n: whole blocks of 17, then the lines of the next.
  const auto bytesThrough = [](std::uint64_t lines) {
    // Adds up whole blocks and then the lines begun after them. With 4096 lines between calls, the
    // first comes after 1365 blocks and one line, 23,205 + 6 = 23,211 bytes, and the second after
    // 2730 blocks and two lines, 46,410 + 13 = 46,423.
    const std::uint64_t lengths[] = {6, 7, 4};
    std::uint64_t bytes = lines / 3 * 17;
    for (std::uint64_t i = 0; i < lines % 3; ++i)
      bytes += lengths[i];
    return bytes;
  };
  EXPECT_EQ(asked[0].bytes, bytesThrough(n));
  EXPECT_EQ(asked[1].bytes, bytesThrough(2 * n));
  // A stopped load has a result of its own and sets loadStopped, so a caller can tell a partial
  // file from a whole one.
  EXPECT_EQ(l.result, GOGFileLoader::STOPPED);
  EXPECT_TRUE(l.file->loadStopped);
  // Lines 1 .. 2 * STOP_CHECK_LINES - 1 were read: every block ended by then is kept.
  EXPECT_EQ(l.file->objects.size(), static_cast<std::size_t>((2 * n - 1) / 3));
  EXPECT_NE(l.errors.find("loading stopped at line 8192"), std::string::npos);
  // Without a query every line is read.
  const Loaded whole = load(text);
  // The same text without a query gives all of its blocks, which shows that the stop came from the
  // query and not from the text.
  EXPECT_EQ(whole.result, 0);
  EXPECT_FALSE(whole.file->loadStopped);
  EXPECT_EQ(whole.file->objects.size(), static_cast<std::size_t>(n * 2));
}
}
