// The data-table cell and row model: the conversion tables of the four cell kinds,
// the binary forms checked against Python's struct.pack, escape removal, equality,
// and the sorted rows.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/NumberText.h"
#include "core/tests/ScopedLocale.h"
#include "framework/data/PIDataTable.h"
#include "framework/data/PIDataTableCell.h"
#include "framework/data/PIDataTableRow.h"
#include "utils/Blob.h"

namespace
{
// Pins down the conversions, byte forms and row behaviour of the data-table cells. Most conversion
// tests go through get() or set(), which build a cell, make one call and turn the result into text
// with show(), so check() can compare results of different types in one list. The binary tests
// write cells into a shared buffer with a running offset and read them back. The row tests then
// check that cells stay sorted by column, and when a cell is updated, replaced or found missing.
typedef DataTableCellTyped<double> DoubleCell;
typedef DataTableCellTyped<long> LongCell;
typedef DataTableCellTyped<unsigned long> ULongCell;
typedef DataTableCellTyped<std::string> TextCell;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values as text, so one table holds results of every type. Floating values show
// their bit pattern when they are NaN, so the quiet NaN is told from others.
std::string show(unsigned char v) { return std::to_string(v); }
// The character types are promoted to int for std::to_string, so the value 44 shows as "44" and
// not as a comma.
std::string show(signed char v) { return std::to_string(v); }
std::string show(unsigned short v) { return std::to_string(v); }
std::string show(short v) { return std::to_string(v); }
std::string show(unsigned int v) { return std::to_string(v); }
std::string show(int v) { return std::to_string(v); }
std::string show(unsigned long v) { return std::to_string(v); }
std::string show(long v) { return std::to_string(v); }
std::string show(double v)
{
  // NaN compares unequal to itself, so the bits are turned into text that can be compared. memcpy
  // reads them without breaking the aliasing rules.
  if (std::isnan(v))
  {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "nan:%016llX", static_cast<unsigned long long>(bits));
    return buffer;
  }
  // Seventeen significant digits tell any two different doubles apart, so a result that is off by
  // one bit does not pass.
  return korvCore::realText(v, 'g', 17);
}
std::string show(float v)
{
  if (std::isnan(v))
  {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "nan:%08X", bits);
    return buffer;
  }
  // Widening a float to double is exact. The suffix marks the type, which is why an infinite float
  // is expected as "inff".
  return show(static_cast<double>(v)) + "f";
}
std::string show(const std::string& v) { return "\"" + v + "\""; }
std::string show(const UTILS::Blob& b)
{
  // The size comes first, so an empty blob still has a visible form, "blob[0]".
  std::string out = "blob[" + std::to_string(b.size) + "]";
  for (std::uint32_t i = 0; i < b.size; ++i)
  {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", b.data[i]);
    out += hex;
  }
  return out;
}

// A cell of kind S holding `stored`, read as U into a variable preset to `preset`.
template <class U, class S>
std::string get(const S& stored, U preset = U())
{
  DataTableCellTyped<S> cell(stored);
  // The preset shows whether the cell wrote to the target: a row expecting the preset back proves
  // that it was left alone. The call must answer 0 even then.
  U value = preset;
  EXPECT_EQ(cell.getValue(value), 0);
  return show(value);
}

// A cell of kind S holding `initial`, given `in` through setValue; what it then holds.
template <class S, class U>
std::string set(const U& in, S initial = S())
{
  // The constructor keeps `initial` as given, so what changes afterwards is the work of setValue()
  // alone.
  DataTableCellTyped<S> cell(initial);
  EXPECT_EQ(cell.setValue(in), 0);
  return show(cell.value());
}

UTILS::Blob blobOf(std::vector<unsigned char> bytes)
{
  UTILS::Blob b;
  b.assign(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return b;
}

// The 8 bytes of a value in host byte order.
template <class T>
std::vector<unsigned char> hostBytes(T v)
{
  // T must be 8 bytes wide, or memcpy would read past it. The callers pass double and long, which
  // relies on a platform with a 64-bit long.
  std::vector<unsigned char> out(8);
  std::memcpy(out.data(), &v, 8);
  return out;
}

struct Case
{
  // The `actual` texts are computed while the list is being built, so every conversion in a table
  // has run before check() compares the first row.
  const char* what;
  std::string actual;
  std::string expected;
};

void check(const std::vector<Case>& cases)
{
  // EXPECT rather than ASSERT reports every wrong row of a table in one run, with `what` naming
  // the row.
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(DataTableCell, TextCellReadsNumbers)
{
  const std::string s300 = "300";
  // Narrow targets keep the low bits: 300 is 0x12C, whose low byte 0x2C is 44, and -200 + 256
  // gives 56. Parsing stops at the first character that does not fit, so "1e3" as long is 1. Empty
  // text differs by target: unsigned char becomes 0 in spite of the preset 9, while int keeps its
  // 7. Text without digits such as "abc" counts as 0, not as empty.
  check({
      {"300 as unsigned char: strtol, low 8 bits", get<unsigned char>(s300), "44"},
      {"300 as signed char", get<signed char>(s300), "44"},
      {"300 as unsigned short", get<unsigned short>(s300), "300"},
      {"300 as short", get<short>(s300), "300"},
      {"12abc as unsigned char", get<unsigned char>(std::string("12abc")), "12"},
      {"12abc as unsigned short", get<unsigned short>(std::string("12abc")), "12"},
      {"abc as unsigned char", get<unsigned char>(std::string("abc")), "0"},
      {"abc as unsigned short", get<unsigned short>(std::string("abc"), 9), "0"},
      {"empty as unsigned char", get<unsigned char>(std::string(), 9), "0"},
      {"empty as int keeps the target", get<int>(std::string(), 7), "7"},
      {"blank as long keeps the target", get<long>(std::string("  "), -3), "-3"},
      {"-200 as signed char", get<signed char>(std::string("-200")), "56"},
      {"-5 as int", get<int>(std::string(" -5")), "-5"},
      {"1e3 as long", get<long>(std::string("1e3")), "1"},
      {"18446744073709551615 as unsigned long", get<unsigned long>(std::string("18446744073709551615")),
       "18446744073709551615"},
      {"4000000000 as unsigned int", get<unsigned int>(std::string("4000000000")), "4000000000"},
  });
}

// The special words in any letter case, under every locale (the Turkish C library
// folds no 'I': "INF" and "Infinity" once read as 0).
TEST(DataTableCell, TextCellReadsFloatingValuesWithTheSpecialWords)
{
  korvTest::underCAndTurkish([] {
    // A special word has to be the whole text. A leading blank or a longer word such as "infinite"
    // falls through to ordinary number parsing and gives 0, and the preset 5.0 proves that this 0
    // was really written.
    check({
        {"NaN", get<double>(std::string("NaN")), "nan:7FF8000000000000"},
        {"nan", get<double>(std::string("nan")), "nan:7FF8000000000000"},
        {"NAN as float", get<float>(std::string("NAN")), "nan:7FC00000"},
        {"blank then nan", get<double>(std::string(" nan"), 5.0), "0"},
        {"-Infinity", get<double>(std::string("-Infinity")), "-inf"},
        {"-INF", get<double>(std::string("-INF")), "-inf"},
        {"Infinity", get<double>(std::string("Infinity")), "inf"},
        {"inf as float", get<float>(std::string("inf")), "inff"},
        {"-infinity as float", get<float>(std::string("-infinity")), "-inff"},
        {"infinite is no special word", get<double>(std::string("infinite"), 5.0), "0"},
        {"1e3", get<double>(std::string("1e3")), "1000"},
        {"2.5 as float", get<float>(std::string("2.5")), "2.5f"},
        {"empty keeps the target", get<double>(std::string(), 4.25), "4.25"},
        {"INFINITY", get<double>(std::string("INFINITY")), "inf"},
        {"INF as float", get<float>(std::string("INF")), "inff"},
    });
  });
}

TEST(DataTableCell, TextCellReadsTextAndBlobs)
{
  // Reading a text cell does not touch escapes: the literal holds two backslashes and both come
  // back. The blob gets just the characters, unlike the binary form, which ends with a zero byte.
  // Empty text clears the three preset bytes instead of keeping them, as a number target would.
  check({
      {"text", get<std::string>(std::string("a\\\\b")), "\"a\\\\b\""},
      {"ab as blob: no zero byte", get<UTILS::Blob>(std::string("ab")), "blob[2] 61 62"},
      {"empty text empties the blob", get<UTILS::Blob>(std::string(), blobOf({1, 2, 3})), "blob[0]"},
  });
}

TEST(DataTableCell, NumberCellsReadEveryType)
{
  // Doubles are cut toward zero, while integers wrap to the width of the target: 70000 - 65536 =
  // 4464. 2^53+1 lies midway between two doubles and rounds to the even one, 9007199254740992.
  // Doubles become text with six decimals. A blob gets the bytes as they lie in memory, so these
  // rows expect a little-endian host, whereas the binary form below is big-endian.
  check({
      {"double 3.9 as int", get<int>(3.9), "3"},
      {"double -3.9 as int", get<int>(-3.9), "-3"},
      {"double 200.5 as unsigned char", get<unsigned char>(200.5), "200"},
      {"double -100.7 as signed char", get<signed char>(-100.7), "-100"},
      {"double 65535 as unsigned short", get<unsigned short>(65535.0), "65535"},
      {"double 2^63 as unsigned long", get<unsigned long>(9223372036854775808.0), "9223372036854775808"},
      {"double 1.5e19 as unsigned long", get<unsigned long>(1.5e19), "15000000000000000000"},
      {"double -2^63 as long", get<long>(-9223372036854775808.0), "-9223372036854775808"},
      {"double 2.5 as float", get<float>(2.5), "2.5f"},
      {"double 2.5 as text", get<std::string>(2.5), "\"2.500000\""},
      {"double inf as text", get<std::string>(kInf), "\"inf\""},
      {"double -inf as text", get<std::string>(-kInf), "\"-inf\""},
      {"double NaN as text", get<std::string>(kNaN), "\"nan\""},
      {"double 1.0 as blob: host byte order", get<UTILS::Blob>(1.0), "blob[8] 00 00 00 00 00 00 F0 3F"},
      {"long -1 as unsigned char", get<unsigned char>(-1L), "255"},
      {"long 300 as signed char", get<signed char>(300L), "44"},
      {"long -1 as unsigned short", get<unsigned short>(-1L), "65535"},
      {"long 70000 as short", get<short>(70000L), "4464"},
      {"long -1 as unsigned int", get<unsigned int>(-1L), "4294967295"},
      {"long -1 as unsigned long", get<unsigned long>(-1L), "18446744073709551615"},
      {"long -7 as double", get<double>(-7L), "-7"},
      {"long 2^53+1 as double: nearest", get<double>(9007199254740993L), "9007199254740992"},
      {"long -7 as text", get<std::string>(-7L), "\"-7\""},
      {"long 1 as blob", get<UTILS::Blob>(1L), "blob[8] 01 00 00 00 00 00 00 00"},
      {"unsigned long max as long", get<long>(18446744073709551615UL), "-1"},
      {"unsigned long max as double", get<double>(18446744073709551615UL), "1.8446744073709552e+19"},
      {"unsigned long max as text", get<std::string>(18446744073709551615UL), "\"18446744073709551615\""},
      {"unsigned long 258 as unsigned char", get<unsigned char>(258UL), "2"},
  });
}

// Conversions the language leaves undefined are defined here: NaN gives 0, values
// out of range the nearest limit.
TEST(DataTableCell, DoubleCellOutOfRangeOrNaNGivesALimitOrZero)
{
  // Doubles stop at the limit where longs wrap: 300.7 gives 255 here, but the long 300 gave 44 as
  // signed char. 2^64 is one past the largest unsigned long and also ends at the limit. The
  // presets of 9 show that the zero for NaN is written and not left over.
  check({
      {"NaN as int", get<int>(kNaN, 9), "0"},
      {"NaN as unsigned long", get<unsigned long>(kNaN, 9UL), "0"},
      {"300.7 as unsigned char", get<unsigned char>(300.7), "255"},
      {"-1.0 as unsigned int", get<unsigned int>(-1.0), "0"},
      {"1e20 as long", get<long>(1e20), "9223372036854775807"},
      {"-1e20 as long", get<long>(-1e20), "-9223372036854775808"},
      {"2^64 as unsigned long", get<unsigned long>(18446744073709551616.0), "18446744073709551615"},
      {"-inf as short", get<short>(-kInf), "-32768"},
  });
}

TEST(DataTableCell, NumberCellsStoreEveryType)
{
  // Blank text keeps the old value, but text without a number stores 0. In the escape row the cell
  // is given two backslashes and 0xA5: the pair shrinks to one, \0xA becomes a newline, and
  // parsing skips that newline as white space and reads 5. A float beyond the range of long ends
  // at the limit, while the largest unsigned long keeps its bits and reads as -1.
  check({
      {"double from unsigned char", set<double>(static_cast<unsigned char>(200)), "200"},
      {"double from long", set<double>(-5L), "-5"},
      {"double from float", set<double>(0.5f), "0.5"},
      {"double from text inf", set<double>(std::string("inf")), "inf"},
      {"double from text -Infinity", set<double>(std::string("-Infinity")), "-inf"},
      {"double from text nAn", set<double>(std::string("nAn")), "nan:7FF8000000000000"},
      {"double from text 1.5", set<double>(std::string("1.5")), "1.5"},
      {"double from blank text keeps its value", set<double>(std::string(" "), 2.5), "2.5"},
      {"double from text abc", set<double>(std::string("abc"), 2.5), "0"},
      {"double from text \\\\0xA5: unescaped to a newline and 5", set<double>(std::string("\\\\0xA5")), "5"},
      {"long from double 3.99", set<long>(3.99), "3"},
      {"long from double -3.99", set<long>(-3.99), "-3"},
      {"long from float 1e20: nearest limit", set<long>(1e20f), "9223372036854775807"},
      {"long from unsigned long max", set<long>(18446744073709551615UL), "-1"},
      {"long from text  42xyz", set<long>(std::string("  42xyz")), "42"},
      {"long from empty text keeps its value", set<long>(std::string(), 9L), "9"},
      {"long from text abc", set<long>(std::string("abc"), 9L), "0"},
      {"unsigned long from double 2^63", set<unsigned long>(9223372036854775808.0), "9223372036854775808"},
      {"unsigned long from signed char -1", set<unsigned long>(static_cast<signed char>(-1)),
       "18446744073709551615"},
      {"unsigned long from text", set<unsigned long>(std::string("18446744073709551615")), "18446744073709551615"},
  });
}

TEST(DataTableCell, NumberCellsTakeBlobsOfEightBytesOrMore)
{
  std::vector<unsigned char> twelve = hostBytes(2.5);
  // The four extra bytes must be ignored: the number comes from the first eight alone.
  twelve.insert(twelve.end(), {9, 9, 9, 9});
  // A blob that is too short stores 0 over the old value, here 7.0 and 5; it does not keep it as
  // blank text does. The bytes are taken in host order, matching what hostBytes() produces.
  check({
      {"double from a 4-byte blob", set<double>(blobOf({1, 2, 3, 4}), 7.0), "0"},
      {"double from a 12-byte blob: its first 8", set<double>(blobOf(twelve)), "2.5"},
      {"long from an 8-byte blob", set<long>(blobOf(hostBytes(-9L))), "-9"},
      {"unsigned long from an empty blob", set<unsigned long>(UTILS::Blob(), 5UL), "0"},
  });
}

TEST(DataTableCell, TextCellStoresNumbersTextsAndBlobs)
{
  // An unsigned char is written as its number, not as the letter it encodes. The six decimals hide
  // the rounding of 0.1f. setValue() removes escapes but the constructor does not, so the same
  // literal ends with one backslash in one row and two in the other. The bytes of a blob are not
  // kept, only the word.
  check({
      {"unsigned char 65: as a number", set<std::string>(static_cast<unsigned char>(65)), "\"65\""},
      {"signed char -1", set<std::string>(static_cast<signed char>(-1)), "\"-1\""},
      {"unsigned short 65535", set<std::string>(static_cast<unsigned short>(65535)), "\"65535\""},
      {"short -2", set<std::string>(static_cast<short>(-2)), "\"-2\""},
      {"unsigned int", set<std::string>(4000000000u), "\"4000000000\""},
      {"int -5", set<std::string>(-5), "\"-5\""},
      {"unsigned long max", set<std::string>(18446744073709551615UL), "\"18446744073709551615\""},
      {"long min", set<std::string>(std::numeric_limits<long>::min()), "\"-9223372036854775808\""},
      {"float 0.1", set<std::string>(0.1f), "\"0.100000\""},
      {"double 1e20", set<std::string>(1e20), "\"100000000000000000000.000000\""},
      {"double -0.25", set<std::string>(-0.25), "\"-0.250000\""},
      {"text: escapes removed", set<std::string>(std::string("a\\\\b")), "\"a\\b\""},
      {"any blob is \"blob\"", set<std::string>(blobOf({0, 1}), std::string("x")), "\"blob\""},
      {"constructed text is kept as given", show(TextCell("a\\\\b").value()), "\"a\\\\b\""},
  });
}

TEST(DataTableCell, DoubleWrittenAsTextReadsBackTheSameValue)
{
  // Infinities and NaN make the trip as words. The finite values are chosen to fit in six
  // decimals; one that needs more digits would not come back the same.
  for (double v : {kInf, -kInf, kNaN, 2.5, -0.25})
  {
    std::string text;
    DoubleCell(v).getValue(text);
    DoubleCell back(0.0);
    back.setValue(text);
    // Comparing the shown texts lets NaN pass, which a direct comparison of the doubles could not.
    EXPECT_EQ(show(back.value()), show(v)) << text;
  }
}

TEST(DataTableCell, RemoveEscapeSlashes)
{
  // Removal runs in three passes: backslash pairs become one, then backslash-quote becomes a
  // quote, then the four characters \0xA become a newline. The order shows in the result: two
  // backslashes and 0xA end as a lone newline, while a newline pass run first would leave a
  // backslash in front of it. A pass does not rescan its own output, so three backslashes give
  // two.
  const struct
  {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\\\\b", "a\\b"},                          // a, two backslashes, b
      {"say \\\"hi\\\"", "say \"hi\""},            // backslash-quote pairs
      {"one\\0xAtwo", "one\ntwo"},
      {"\\\\\\\\", "\\\\"},                        // four backslashes give two
      {"\\\\\"", "\""},                            // pass 1 leaves \" for pass 2
      {"\\\\0xA", "\n"},                           // pass 1 leaves \0xA for pass 3
      {"\\\\\\", "\\\\"},                          // three: one pair, one left over
      {"\\0xB", "\\0xB"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DataTableUtils::removeEscapeSlashes(c.in), c.out) << c.in;
}

TEST(DataTableCell, Equality)
{
  // Equality needs the same kind as well as the same value: 1.0, 1L and 1UL are all different. "x"
  // against "xy" guards against comparing only a common prefix, and a null argument is an ordinary
  // unequal case.
  DoubleCell nan(kNaN);
  DoubleCell one(1.0);
  DoubleCell alsoOne(1.0);
  LongCell longOne(1);
  LongCell longTwo(2);
  ULongCell ulongOne(1);
  TextCell x("x");
  TextCell alsoX("x");
  TextCell y("y");
  TextCell xy("xy");
  EXPECT_FALSE(nan.equals(&nan)) << "NaN equals nothing, itself included";
  EXPECT_TRUE(one.equals(&alsoOne));
  EXPECT_FALSE(one.equals(&longOne));
  EXPECT_FALSE(longOne.equals(&ulongOne)) << "another kind is never equal";
  EXPECT_FALSE(longOne.equals(&longTwo));
  EXPECT_TRUE(x.equals(&alsoX));
  EXPECT_FALSE(x.equals(&y));
  EXPECT_FALSE(x.equals(&xy));
  EXPECT_FALSE(x.equals(nullptr));
}

TEST(DataTableCell, CreateCopyMakesAnEqualCellOfTheSameKind)
{
  const TextCell text("copy me");
  // createCopy() returns a raw pointer that the caller has to delete, so it goes straight into a
  // unique_ptr.
  std::unique_ptr<DataTableCell> copy(text.createCopy());
  // ASSERT stops the test here on a null or wrong kind, before the next line dereferences the
  // copy.
  ASSERT_NE(dynamic_cast<TextCell*>(copy.get()), nullptr);
  EXPECT_TRUE(copy->equals(&text));
  // The largest unsigned long would not survive a detour through double, which rounds it to 2^64.
  const ULongCell big(18446744073709551615UL);
  std::unique_ptr<DataTableCell> bigCopy(big.createCopy());
  EXPECT_TRUE(bigCopy->equals(&big));
}

// --- binary form -------------------------------------------------------------

struct DoubleBinaryCase
{
  double value;
  // Upper-case digits, two to a byte and without separators, as hexOf() writes them; the
  // comparison is plain text.
  const char* hex;
};
// The case types have to be declared before the include below, whose tables are made of them.
struct LongBinaryCase
{
  long value;
  const char* hex;
};
struct ULongBinaryCase
{
  unsigned long value;
  const char* hex;
};
struct TextBinaryCase
{
  const char* value;
  const char* hex;
};

// Generated once by data/gen_data_table_binary_cases.py (Python's struct.pack).
#include "framework/data/tests/data/data_table_binary_cases.inc"

std::string hexOf(const std::vector<unsigned char>& bytes)
{
  std::string out;
  char hex[3];
  for (unsigned char b : bytes)
  {
    // The fixed width of two digits keeps byte boundaries in place: without it, 01 23 and 12 03
    // would both print as 123.
    std::snprintf(hex, sizeof hex, "%02X", b);
    out += hex;
  }
  return out;
}

// The binary form of `cell`, and the value read back from it into `back`.
template <class T>
void checkBinaryForm(const T& value, const char* hex)
{
  const DataTableCellTyped<T> cell(value);
  std::vector<unsigned char> buffer;
  unsigned int offset = 0;
  // Writing starts at offset 0 and moves the offset past the cell, so offset, buffer size and the
  // reported size must all agree.
  cell.getBinaryFormatValue(offset, buffer);
  EXPECT_EQ(hexOf(buffer), hex);
  EXPECT_EQ(offset, cell.getBinaryFormatSize());
  EXPECT_EQ(buffer.size(), cell.getBinaryFormatSize());

  // The braces matter: with parentheses, T() would make this the declaration of a function.
  DataTableCellTyped<T> back{T()};
  back.getValueFromBinaryFormat(buffer.data(), static_cast<unsigned int>(buffer.size()));
  std::vector<unsigned char> again;
  unsigned int offsetAgain = 0;
  // The value read back is checked by writing it again and comparing bytes, which also works for
  // values such as NaN that are not equal to themselves.
  back.getBinaryFormatValue(offsetAgain, again);
  EXPECT_EQ(hexOf(again), hex) << "read back";
}

TEST(DataTableCellBinary, NumberAndTextFormsMatchPythonStructPack)
{
  for (const DoubleBinaryCase& c : kDoubleBinaryCases)
  {
    // Adds the value to any failure message, since checkBinaryForm() itself reports only hex.
    SCOPED_TRACE(show(c.value));
    checkBinaryForm(c.value, c.hex);
  }
  for (const LongBinaryCase& c : kLongBinaryCases)
  {
    SCOPED_TRACE(c.value);
    checkBinaryForm(c.value, c.hex);
  }
  for (const ULongBinaryCase& c : kULongBinaryCases)
  {
    SCOPED_TRACE(c.value);
    checkBinaryForm(c.value, c.hex);
  }
  for (const TextBinaryCase& c : kTextBinaryCases)
  {
    SCOPED_TRACE(c.value);
    // Without the std::string, T would be deduced as const char* and no text cell would be tested.
    checkBinaryForm(std::string(c.value), c.hex);
  }
}

TEST(DataTableCellBinary, TheIssuesThreeForms)
{
  std::vector<unsigned char> buffer;
  unsigned int offset = 0;
  DoubleCell(1.0).getBinaryFormatValue(offset, buffer);
  EXPECT_EQ(hexOf(buffer), "3FF0000000000000");
  // The buffer is reused. With the offset back at 0 the next cell overwrites the old bytes, and
  // the text cell also shrinks the buffer from 8 bytes to 3.
  offset = 0;
  LongCell(1).getBinaryFormatValue(offset, buffer);
  EXPECT_EQ(hexOf(buffer), "0000000000000001");
  offset = 0;
  TextCell("ab").getBinaryFormatValue(offset, buffer);
  EXPECT_EQ(hexOf(buffer), "616200");
  EXPECT_EQ(TextCell("ab").getBinaryFormatSize(), 3u);
  // Even an empty text takes one byte, its closing zero.
  EXPECT_EQ(TextCell("").getBinaryFormatSize(), 1u);
}

TEST(DataTableCellBinary, WritingResizesTheBufferToJustPastTheCell)
{
  std::vector<unsigned char> buffer(20, 0xEE);
  unsigned int offset = 4;
  // The four bytes before the offset stay, the cell takes the next eight, and the rest is cut off:
  // 4 + 8 = 12, down from 20. -7 appears in two's complement with the high byte first.
  LongCell(-7).getBinaryFormatValue(offset, buffer);
  EXPECT_EQ(buffer.size(), 12u);
  EXPECT_EQ(offset, 12u);
  EXPECT_EQ(hexOf(buffer), "EEEEEEEEFFFFFFFFFFFFFFF9");

  // Cells laid end to end with one offset.
  std::vector<unsigned char> row;
  unsigned int at = 0;
  ULongCell(1).getBinaryFormatValue(at, row);
  TextCell("ab").getBinaryFormatValue(at, row);
  DoubleCell(-2.5).getBinaryFormatValue(at, row);
  // 8 bytes for the number, 3 for "ab" with its zero and 8 for the double make 19. The shared
  // offset is what keeps the cells from overwriting one another.
  EXPECT_EQ(at, 19u);
  EXPECT_EQ(hexOf(row), "0000000000000001616200C004000000000000");
}

TEST(DataTableCellBinary, ReadingStaysWithinTheBytesGiven)
{
  // Heap buffers of exactly the size given: a read past them is an ASan error.
  const std::vector<unsigned char> noZero = {'a', 'b', 'c'};
  TextCell text("old");
  text.getValueFromBinaryFormat(noZero.data(), 3);
  EXPECT_EQ(text.value(), "abc") << "no zero byte: the text ends with the bytes";
  const std::vector<unsigned char> early = {'a', 'b', 0, 'c', 'd'};
  text.getValueFromBinaryFormat(early.data(), 5);
  // The first zero byte ends the text, even though more bytes were given.
  EXPECT_EQ(text.value(), "ab");
  // A length of 0 with a valid pointer empties the text, whereas the null pointer further down
  // leaves the cell as it was.
  text.getValueFromBinaryFormat(noZero.data(), 0);
  EXPECT_EQ(text.value(), "");
  text.store("kept");
  text.getValueFromBinaryFormat(nullptr, 4);
  EXPECT_EQ(text.value(), "kept") << "null changes nothing";

  // These are the first four bytes of 1.0 in binary form. They must give 0, not a number pieced
  // together from half a value.
  const std::vector<unsigned char> four = {0x3F, 0xF0, 0, 0};
  DoubleCell number(5.0);
  number.getValueFromBinaryFormat(four.data(), 4);
  EXPECT_EQ(number.value(), 0.0) << "fewer than 8 bytes give 0";
  number.store(5.0);
  number.getValueFromBinaryFormat(nullptr, 8);
  EXPECT_EQ(number.value(), 5.0);
}

// --- layout -----------------------------------------------------------------

TEST(DataTableLayout, TheHostReadsTheseMembersByOffset)
{
  // Offset 8 assumes 64-bit pointers with the virtual-table pointer first. A new data member ahead
  // of the value, in the class or its base, would move it and break a host that reads by offset.
  // value() has to return a reference to the member itself, or its address would say nothing about
  // the layout.
  const DoubleCell d(1.0);
  const TextCell t("x");
  const auto offsetIn = [](const void* object, const void* member) {
    return static_cast<const char*>(member) - static_cast<const char*>(object);
  };
  EXPECT_EQ(offsetIn(&d, &d.value()), 8) << "the value directly after the virtual-table pointer";
  EXPECT_EQ(offsetIn(&t, &t.value()), 8);
  EXPECT_EQ(sizeof(DoubleCell), 16u);

  // In a row the time follows the virtual-table pointer and the cells follow at 16, so reordering
  // these members changes what the host reads.
  const DataTableRow row;
  EXPECT_EQ(offsetIn(&row, &row.time), 8);
  EXPECT_EQ(offsetIn(&row, &row.cells), 16);

  const PIData::TableColumnIterator iterator;
  EXPECT_EQ(sizeof(PIData::TableColumnIterator), 16u);
  // Reads the second pointer-sized word of the iterator by raw address and expects it to be null
  // in a freshly built one.
  EXPECT_EQ(*reinterpret_cast<void* const*>(reinterpret_cast<const char*>(&iterator) + 8), nullptr);
}

// --- rows -------------------------------------------------------------------

std::vector<unsigned long> columnsOf(const DataTableRow& row)
{
  std::vector<unsigned long> out;
  // Walks the cells in stored order without sorting, so a misplaced column shows in the
  // comparison.
  for (const auto& pair : row.cells)
    out.push_back(pair.first);
  return out;
}

TEST(DataTableRow, CellsStayInColumnOrderAndAColumnKeepsItsCell)
{
  DataTableRow row;
  row.setValue(5, 1.5);
  row.setValue(2, 7L);
  // The cells are sorted, so back() is column 5 although it was added first. The pointer is kept
  // to tell an update in place from a replacement.
  const DataTableCell* five = row.cells.back().second;
  row.setValue(5, 2.5);
  EXPECT_EQ(columnsOf(row), (std::vector<unsigned long>{2, 5}));
  EXPECT_EQ(row.cells.back().second, five) << "column 5's cell updated in place";
  double v = 0.0;
  EXPECT_EQ(row.getValue(5, v), 0);
  EXPECT_EQ(v, 2.5);

  // Column 3 goes into the middle, 9 at the end and 0 at the front, so each kind of insertion
  // position is covered.
  row.setValue(3, std::string("mid"));
  row.setValue(9, 9UL);
  row.setValue(0, 0L);
  EXPECT_EQ(columnsOf(row), (std::vector<unsigned long>{0, 2, 3, 5, 9}));
}

// The replaced cell is deleted: a leak would fail the test under LeakSanitizer.
TEST(DataTableRow, AValueOfAnotherKindReplacesTheCell)
{
  DataTableRow row;
  row.setValue(1, 1.5);
  row.setValue(4, std::string("x"));
  // A long cannot go into the double cell of column 1, so the cell is exchanged while the column
  // keeps its place and column 4 is untouched.
  row.setValue(1, 42L);
  ASSERT_EQ(columnsOf(row), (std::vector<unsigned long>{1, 4}));
  EXPECT_NE(dynamic_cast<LongCell*>(row.cells[0].second), nullptr);
  std::string text;
  EXPECT_EQ(row.getValue(1, text), 0);
  EXPECT_EQ(text, "42");

  // Adding to `cells` directly bypasses the sorting done by setValue(); the order still holds
  // because 7 is greater than 4.
  row.cells.emplace_back(7, nullptr);  // a column without a cell
  row.setValue(7, 3UL);
  ASSERT_EQ(columnsOf(row), (std::vector<unsigned long>{1, 4, 7}));
  EXPECT_NE(dynamic_cast<ULongCell*>(row.cells[2].second), nullptr);
}

// A text is stored as given whether its column is new or already has a text cell.
TEST(DataTableRow, TextIsStoredTheSameWayInNewAndExistingCells)
{
  DataTableRow row;
  row.setValue(0, std::string("C:\\\\temp \\\"q\\\""));
  std::string first;
  row.getValue(0, first);
  EXPECT_EQ(first, "C:\\\\temp \\\"q\\\"");
  // The second write meets an existing text cell. Going through that cell's setValue() would
  // remove escapes and leave a single backslash, so the row has to store the text unchanged.
  row.setValue(0, std::string("D:\\\\data"));
  std::string second;
  row.getValue(0, second);
  EXPECT_EQ(second, "D:\\\\data");
}

TEST(DataTableRow, AColumnWithoutACellLeavesTheTargetAlone)
{
  DataTableRow row;
  row.setValue(3, 1.0);
  row.cells.emplace_back(8, nullptr);
  int v = 77;
  // Column 2 lies before the first cell, 4 falls between two cells and 8 is present but null. Each
  // answers nonzero and leaves v at 77, so a caller can preset a default.
  EXPECT_NE(row.getValue(2, v), 0);
  EXPECT_NE(row.getValue(4, v), 0);
  EXPECT_NE(row.getValue(8, v), 0) << "a null cell";
  EXPECT_EQ(v, 77);
  // The same variable is then filled from column 3, which shows that 77 survived because nothing
  // was written and not because reading fails in general.
  EXPECT_EQ(row.getValue(3, v), 0);
  EXPECT_EQ(v, 1);
}
}
