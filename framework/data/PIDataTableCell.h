#ifndef KORV_FRAMEWORK_DATA_PIDATATABLECELL_H
#define KORV_FRAMEWORK_DATA_PIDATATABLECELL_H

// One cell of a host data table. A cell stores one value as one of four kinds
// (64-bit double, signed or unsigned 64-bit integer, text) and converts it to and
// from twelve value types. Cells cross the host interface by address inside rows:
// the host reads the cells a plug-in passes and makes the cells it hands back, so
// the order of the virtual operations below and the binary form are part of the
// host interface.
//
// Conversions (every getValue / setValue answers 0):
// - number cell -> integer: truncation toward zero for a double cell, the low bits
//   for the integer cells. A double that is NaN gives 0; one outside the target's
//   range gives the nearest limit of the target.
// - text cell -> unsigned/signed char: strtol in base 10, then the low 8 bits.
// - text cell -> the other integers: UTILS::convertStringToVal of the text (blank
//   text leaves the target as it was).
// - text cell -> float/double, and text -> double cell: "nan", "infinity", "inf",
//   "-infinity", "-inf" in any case are the quiet NaN and the infinities; any other
//   text goes through UTILS::convertStringToVal.
// - number -> text: UTILS::convertValToString (doubles in fixed notation with six
//   decimals; bytes through int, so 65 becomes "65").
// - text given to a cell through setValue has its escapes removed first
//   (DataTableUtils::removeEscapeSlashes).
// - blob: a number cell reads / writes its 8 bytes in host byte order (a blob of
//   fewer than 8 bytes gives 0); a text cell gives its bytes without the zero and
//   takes any blob as the text "blob".
//
// Binary form: 8 bytes, most significant first, for the number cells (the IEEE-754
// pattern of a double, two's complement for signed); the text's bytes and one zero
// byte for a text cell.

#include <string>
#include <vector>

namespace UTILS
{
class Blob;
}

class DataTableCell
{
public:
  virtual ~DataTableCell() = default;

  // False for a null cell, a cell of another kind, or a different value (a NaN
  // equals nothing, itself included).
  virtual bool equals(const DataTableCell* other) = 0;
  // 8 for number cells, length + 1 for text.
  virtual unsigned int getBinaryFormatSize() const = 0;
  // Resizes `buffer` to offset + size, writes the binary form at `offset` and
  // advances `offset` past it.
  virtual void getBinaryFormatValue(unsigned int& offset, std::vector<unsigned char>& buffer) const = 0;
  // Reads the binary form from the `size` bytes at `bytes` (nothing for null). A
  // text ends at its zero byte or at the end of the bytes given, whichever comes
  // first; a number cell given fewer than 8 bytes holds 0.
  virtual void getValueFromBinaryFormat(const unsigned char* bytes, unsigned int size) = 0;

  virtual int getValue(unsigned char& value) const = 0;
  virtual int getValue(signed char& value) const = 0;
  virtual int getValue(unsigned short& value) const = 0;
  virtual int getValue(short& value) const = 0;
  virtual int getValue(unsigned int& value) const = 0;
  virtual int getValue(int& value) const = 0;
  virtual int getValue(unsigned long& value) const = 0;
  virtual int getValue(long& value) const = 0;
  virtual int getValue(float& value) const = 0;
  virtual int getValue(double& value) const = 0;
  virtual int getValue(std::string& value) const = 0;
  virtual int getValue(UTILS::Blob& value) const = 0;

  virtual int setValue(const unsigned char& value) = 0;
  virtual int setValue(const signed char& value) = 0;
  virtual int setValue(const unsigned short& value) = 0;
  virtual int setValue(const short& value) = 0;
  virtual int setValue(const unsigned int& value) = 0;
  virtual int setValue(const int& value) = 0;
  virtual int setValue(const unsigned long& value) = 0;
  virtual int setValue(const long& value) = 0;
  virtual int setValue(const float& value) = 0;
  virtual int setValue(const double& value) = 0;
  virtual int setValue(const std::string& value) = 0;
  virtual int setValue(const UTILS::Blob& value) = 0;

  // A new cell of the same kind holding an equal value; the caller deletes it.
  virtual DataTableCell* createCopy() const = 0;
};

// The cell kinds: T is double, long, unsigned long or std::string (instantiated in
// PIDataTableCell.cpp for exactly these four).
template <class T>
class DataTableCellTyped : public DataTableCell
{
public:
  // Stores the value unchanged (no escape removal, no conversion).
  explicit DataTableCellTyped(const T& value) : value_(value) {}
  ~DataTableCellTyped() override = default;

  bool equals(const DataTableCell* other) override;
  unsigned int getBinaryFormatSize() const override;
  void getBinaryFormatValue(unsigned int& offset, std::vector<unsigned char>& buffer) const override;
  void getValueFromBinaryFormat(const unsigned char* bytes, unsigned int size) override;

  int getValue(unsigned char& value) const override;
  int getValue(signed char& value) const override;
  int getValue(unsigned short& value) const override;
  int getValue(short& value) const override;
  int getValue(unsigned int& value) const override;
  int getValue(int& value) const override;
  int getValue(unsigned long& value) const override;
  int getValue(long& value) const override;
  int getValue(float& value) const override;
  int getValue(double& value) const override;
  int getValue(std::string& value) const override;
  int getValue(UTILS::Blob& value) const override;

  int setValue(const unsigned char& value) override;
  int setValue(const signed char& value) override;
  int setValue(const unsigned short& value) override;
  int setValue(const short& value) override;
  int setValue(const unsigned int& value) override;
  int setValue(const int& value) override;
  int setValue(const unsigned long& value) override;
  int setValue(const long& value) override;
  int setValue(const float& value) override;
  int setValue(const double& value) override;
  int setValue(const std::string& value) override;
  int setValue(const UTILS::Blob& value) override;

  DataTableCell* createCopy() const override;

  // The stored value, and storing one unchanged (as the constructor does).
  const T& value() const { return value_; }
  void store(const T& value) { value_ = value; }

private:
  T value_;
};

extern template class DataTableCellTyped<double>;
extern template class DataTableCellTyped<long>;
extern template class DataTableCellTyped<unsigned long>;
extern template class DataTableCellTyped<std::string>;

namespace DataTableUtils
{
// Undoes the escapes of a text given to a cell, in three passes over the whole
// text, each on the result of the one before: two backslashes become one; a
// backslash and a double quote become the quote; a backslash followed by "0xA"
// becomes a newline. Within a pass the scan resumes after each replacement.
std::string removeEscapeSlashes(const std::string& text);
}

#endif
