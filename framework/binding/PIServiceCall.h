#ifndef KORV_FRAMEWORK_BINDING_PISERVICECALL_H
#define KORV_FRAMEWORK_BINDING_PISERVICECALL_H

// The funnel every catch-all wrapper goes through: append the inputs in the order
// the service fixes (sub-operation first, the result slot with its preset where the
// service reads it), make the one host call, read the answer back. With no host
// bound nothing is written, so every read returns the preset the wrapper placed.
//
//   int PICommon::isRecording()
//   {
//     return PICatchAllCall(323).ints({1, 0}).send().intAt(1, 0);
//   }

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIRecords.h"

class PICatchAllCall
{
public:
  explicit PICatchAllCall(PIServerFunctions_t id) : id_(id) {}
  PICatchAllCall(const PICatchAllCall&) = delete;
  PICatchAllCall& operator=(const PICatchAllCall&) = delete;

  PICatchAllCall& ints(std::initializer_list<int> values)
  {
    append(record.ints, values);
    return *this;
  }
  PICatchAllCall& doubles(std::initializer_list<double> values)
  {
    append(record.doubles, values);
    return *this;
  }
  PICatchAllCall& strings(std::initializer_list<std::string> values)
  {
    append(record.strings, values);
    return *this;
  }
  PICatchAllCall& pointers(std::initializer_list<void*> values)
  {
    append(record.pointers, values);
    return *this;
  }

  // Makes the host call once; the host's return value is kept in result().
  PICatchAllCall& send()
  {
    result_ = handle(id_, &record);
    return *this;
  }
  void* result() const { return result_; }

  // Reads back a slot; `fallback` when the host shrank the list below it.
  int intAt(std::size_t i, int fallback) const { return i < record.ints.size() ? record.ints[i] : fallback; }
  double doubleAt(std::size_t i, double fallback) const
  {
    return i < record.doubles.size() ? record.doubles[i] : fallback;
  }
  std::string stringAt(std::size_t i) const { return i < record.strings.size() ? record.strings[i] : std::string(); }
  void* pointerAt(std::size_t i) const { return i < record.pointers.size() ? record.pointers[i] : nullptr; }

  PI_DATA_CATCHALL record;

private:
  // Element by element: GCC 12 mistakes a range insert into these vectors, inlined
  // into hundreds of wrappers, for an overflow (-Wstringop-overflow false positive).
  template <class T>
  static void append(std::vector<T>& list, std::initializer_list<T> values)
  {
    list.reserve(list.size() + values.size());
    for (const T& v : values)
      list.push_back(v);
  }

  PIServerFunctions_t id_;
  void* result_ = nullptr;
};

#endif
