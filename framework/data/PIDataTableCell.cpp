/*
 * Implements a table cell that stores a double, a long, an unsigned long or a text and can be read
 * or written as twelve value types. All those accessors go through two templates, read and write,
 * which choose the conversion at compile time from the stored kind and the requested type. Text
 * coming in has its escape sequences removed before it is stored or parsed. For the binary format,
 * numbers become 8 bytes with the highest first and texts their characters plus a closing zero.
 */
#include "framework/data/PIDataTableCell.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/String.h"
#include "utils/Blob.h"
#include "utils/StringConvert.h"

namespace
{
template <class T>
constexpr bool isText = std::is_same<T, std::string>::value;
template <class T>
constexpr bool isBlob = std::is_same<T, UTILS::Blob>::value;
// Byte types need branches of their own when text is involved, because standard streams treat them
// as characters: the number 65 would come out as the letter A.
template <class T>
constexpr bool isByte = std::is_same<T, unsigned char>::value || std::is_same<T, signed char>::value;

// A floating value as an integer of type I: truncation toward zero where the result
// fits, the nearest limit of I where it does not, 0 for a NaN (the language leaves
// those cases undefined).
template <class I>
I truncated(double v)
{
  // NaN has to be caught first, since it fails both range comparisons below and would reach the
  // cast.
  if (std::isnan(v))
    return 0;
  const double low = static_cast<double>(std::numeric_limits<I>::min());  // 0 or -2^n: exact
  // The largest 64-bit integers have no exact double, so the test uses the power of two just above
  // them, with >=. For unsigned char this is 256: 255.9 is cut to 255, while 256.0 and infinity
  // return the limit 255.
  const double pastHigh = std::ldexp(1.0, std::numeric_limits<I>::digits);  // max + 1: exact
  if (v < low)
    return std::numeric_limits<I>::min();
  if (v >= pastHigh)
    return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

// The ordinary conversion of number `v` to number type U, defined for every value.
template <class U, class S>
U convertNumber(S v)
{
  // Floating values are clamped, but integers narrowed to a smaller unsigned type wrap: 300.0 read
  // as unsigned char gives 255, the integer 300 gives 44.
  if constexpr (std::is_integral<U>::value && std::is_floating_point<S>::value)
    return truncated<U>(static_cast<double>(v));
  else
    return static_cast<U>(v);
}

// "nan", "infinity", "inf", "-infinity", "-inf" in any case; false for any other text.
template <class F>
bool specialWord(const std::string& text, F& out)
{
  // The whole text has to match, so surrounding blanks or a leading plus sign mean no match. `out`
  // is then left alone for the caller's next attempt.
  const std::string lower = korvCore::lowerCase(text);
  if (lower == "nan")
    out = std::numeric_limits<F>::quiet_NaN();
  else if (lower == "infinity" || lower == "inf")
    out = std::numeric_limits<F>::infinity();
  else if (lower == "-infinity" || lower == "-inf")
    out = -std::numeric_limits<F>::infinity();
  else
    return false;
  return true;
}

// Text to a floating value: the special words, else the stream conversion of the
// text itself (blank text leaves `out` unchanged).
template <class F>
void textToFloating(const std::string& text, F& out)
{
  if (!specialWord(text, out))
    UTILS::convertStringToVal<F>(text, &out);
}

// The 8 bytes of a number cell's value in host byte order.
template <class S>
std::uint64_t bitsOf(S v)
{
  static_assert(sizeof(S) == 8, "number cells hold 8 bytes");
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, 8);
  return bits;
}

// The reverse of bitsOf. Copying the bytes is the defined way to reinterpret them; a pointer cast
// would break the aliasing rules.
template <class S>
S fromBits(std::uint64_t bits)
{
  S v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// Reading a stored value into a value of type U.
template <class U, class S>
void read(const S& stored, U& out)
{
  if constexpr (isText<S>)
  {
    // Text without a leading number gives 0 here, and \"300\" gives 44 as unsigned char.
    if constexpr (isByte<U>)
      out = static_cast<U>(std::strtol(stored.c_str(), nullptr, 10));  // the low 8 bits
    else if constexpr (std::is_floating_point<U>::value)
      textToFloating(stored, out);
    else if constexpr (isText<U>)
      out = stored;
    else if constexpr (isBlob<U>)
    {
      // The blob's length is 32 bits wide, so longer text is cut at the maximum instead of letting
      // the count wrap to a small number.
      const std::size_t count = stored.size() > std::numeric_limits<std::uint32_t>::max()
                                    ? std::numeric_limits<std::uint32_t>::max()
                                    : stored.size();
      out.assign(reinterpret_cast<const unsigned char*>(stored.data()), static_cast<std::uint32_t>(count));
    }
    else
      UTILS::convertStringToVal<U>(stored, &out);
  }
  else
  {
    // A blob receives the number's 8 bytes in host order, unlike the fixed order of
    // getBinaryFormatValue; write takes them back in the same host order.
    if constexpr (isText<U>)
      UTILS::convertValToString<S>(stored, &out);
    else if constexpr (isBlob<U>)
      out.assign(reinterpret_cast<const unsigned char*>(&stored), 8);
    else
      out = convertNumber<U>(stored);
  }
}

// Storing a value of type U into a cell of kind S.
template <class S, class U>
void write(S& stored, const U& in)
{
  if constexpr (isText<S>)
  {
    // A blob's content is not kept in a text cell, only the word stored below. Bytes are widened
    // to int so that they are stored as digits.
    if constexpr (isText<U>)
      stored = DataTableUtils::removeEscapeSlashes(in);
    else if constexpr (isBlob<U>)
      stored = "blob";
    else if constexpr (isByte<U> || std::is_same<U, int>::value)
      UTILS::convertValToString<int>(static_cast<int>(in), &stored);
    else
      UTILS::convertValToString<U>(in, &stored);
  }
  else
  {
    if constexpr (isText<U>)
    {
      const std::string text = DataTableUtils::removeEscapeSlashes(in);
      if constexpr (std::is_floating_point<S>::value)
        textToFloating(text, stored);
      else
        UTILS::convertStringToVal<S>(text, &stored);
    }
    else if constexpr (isBlob<U>)
    {
      // Exactly 8 bytes are taken and further ones ignored; a shorter or null blob sets the cell
      // to 0.
      if (in.size >= 8 && in.data != nullptr)
        std::memcpy(&stored, in.data, 8);
      else
        stored = 0;
    }
    else
      stored = convertNumber<S>(in);
  }
}
}

template <class T>
bool DataTableCellTyped<T>::equals(const DataTableCell* other)
{
  // Only cells of the same stored kind can be equal, so a long 1 differs from a double 1.0. A null
  // `other` also fails the cast and gives false.
  if (dynamic_cast<const DataTableCellTyped<T>*>(other) == nullptr)
    return false;
  T theirs{};
  other->getValue(theirs);
  // For doubles this is the ordinary comparison, so two NaN cells are not equal.
  return value_ == theirs;
}

template <class T>
unsigned int DataTableCellTyped<T>::getBinaryFormatSize() const
{
  if constexpr (isText<T>)
    return static_cast<unsigned int>(value_.size() + 1);
  else
    return 8;
}

template <class T>
void DataTableCellTyped<T>::getBinaryFormatValue(unsigned int& offset, std::vector<unsigned char>& buffer) const
{
  const unsigned int size = getBinaryFormatSize();
  // The buffer ends right after this cell, even if it was longer before, so cells must be written
  // in ascending order. The address is taken afterwards because resizing can move the storage.
  buffer.resize(static_cast<std::size_t>(offset) + size);
  unsigned char* at = buffer.data() + offset;
  if constexpr (isText<T>)
  {
    std::memcpy(at, value_.data(), value_.size());
    at[value_.size()] = 0;
  }
  else
  {
    const std::uint64_t bits = bitsOf(value_);
    // Shifting makes the result independent of the host's byte order: a long 258 gives six zero
    // bytes, then 1 and 2.
    for (int i = 0; i < 8; ++i)
      at[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  }
  offset += size;
}

template <class T>
void DataTableCellTyped<T>::getValueFromBinaryFormat(const unsigned char* bytes, unsigned int size)
{
  // A null pointer leaves the old value in place, whereas too few bytes for a number reset it to 0
  // below.
  if (bytes == nullptr)
    return;
  if constexpr (isText<T>)
  {
    // The text ends at the first zero byte, or after `size` bytes if there is none, so the search
    // never runs past the input.
    const void* zero = std::memchr(bytes, 0, size);
    const std::size_t length = zero != nullptr ? static_cast<const unsigned char*>(zero) - bytes : size;
    value_.assign(reinterpret_cast<const char*>(bytes), length);
  }
  else
  {
    if (size < 8)
    {
      value_ = 0;
      return;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits = (bits << 8) | bytes[i];
    value_ = fromBits<T>(bits);
  }
}

// The twelve getValue / setValue pairs: each converts through read / write.
#define KORV_CELL_VALUE_TYPE(U)                                 \
  template <class T>                                            \
  int DataTableCellTyped<T>::getValue(U& value) const           \
  {                                                             \
    read(value_, value);                                        \
    return 0;                                                   \
  }                                                             \
  template <class T>                                            \
  int DataTableCellTyped<T>::setValue(const U& value)           \
  {                                                             \
    write(value_, value);                                       \
    return 0;                                                   \
  }

// Each pair returns 0 whatever happened in the conversion, so the result does not reveal text that
// could not be parsed.
KORV_CELL_VALUE_TYPE(unsigned char)
KORV_CELL_VALUE_TYPE(signed char)
KORV_CELL_VALUE_TYPE(unsigned short)
KORV_CELL_VALUE_TYPE(short)
KORV_CELL_VALUE_TYPE(unsigned int)
KORV_CELL_VALUE_TYPE(int)
KORV_CELL_VALUE_TYPE(unsigned long)
KORV_CELL_VALUE_TYPE(long)
KORV_CELL_VALUE_TYPE(float)
KORV_CELL_VALUE_TYPE(double)
KORV_CELL_VALUE_TYPE(std::string)
KORV_CELL_VALUE_TYPE(UTILS::Blob)
#undef KORV_CELL_VALUE_TYPE

template <class T>
DataTableCell* DataTableCellTyped<T>::createCopy() const
{
  // The copy has the same stored kind and is allocated with new, so the caller has to delete it.
  return new DataTableCellTyped<T>(value_);
}

// These must follow the member definitions above, since an explicit instantiation covers only
// members already defined. Other stored kinds would not link.
template class DataTableCellTyped<double>;
template class DataTableCellTyped<long>;
template class DataTableCellTyped<unsigned long>;
template class DataTableCellTyped<std::string>;

namespace DataTableUtils
{
namespace
{
// Replaces every occurrence of `from`, resuming the scan after each replacement.
void replaceAll(std::string& text, const char* from, const char* to)
{
  const std::size_t fromLength = std::strlen(from);
  const std::size_t toLength = std::strlen(to);
  // The search goes on behind the inserted text, so a replacement is not matched again in the same
  // pass: four backslashes become two. `from` must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + toLength))
    text.replace(at, fromLength, to);
}
}

std::string removeEscapeSlashes(const std::string& text)
{
  std::string out = text;
  // Each pass works on the result of the one before, so changing their order changes the outcome.
  // The last one turns the four characters backslash, 0, x, A into a line feed and is
  // case-sensitive.
  replaceAll(out, "\\\\", "\\");
  replaceAll(out, "\\\"", "\"");
  replaceAll(out, "\\0xA", "\n");
  return out;
}
}
