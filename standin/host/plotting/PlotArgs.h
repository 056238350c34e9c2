#ifndef KORV_STANDIN_HOST_PLOTTING_PLOTARGS_H
#define KORV_STANDIN_HOST_PLOTTING_PLOTARGS_H

// A plotting request as the stand-in host reads it: the arguments by their place
// among the arguments of their list, and the answer written into the slot, both
// found through the request's row (framework/plotting/PITavlixRequests.def) that
// the wrappers laid the record out with.

#include <cstddef>
#include <string>

#include "framework/binding/PIRecords.h"
#include "framework/plotting/PITavlixRequests.h"

namespace korvStandin
{
class PlotArgs
{
public:
  PlotArgs(const PITavlix::RequestForm& form, PI_DATA_CATCHALL& record) : form_(form), r_(record) {}

  const PITavlix::RequestForm& form() const { return form_; }
  const char* name() const { return form_.name; }

  // Whether every list holds at least what the row lays out.
  bool complete() const
  {
    return r_.ints.size() >= form_.intCount() && r_.doubles.size() >= form_.doubleCount() &&
           r_.strings.size() >= form_.stringCount() && r_.pointers.size() >= form_.pointerCount();
  }

  // Argument `k` of its list (bounds-checked: a missing one reads as 0, empty or null).
  int intArg(std::size_t k) const { return at(r_.ints, form_.intIndex(k), 0); }
  double doubleArg(std::size_t k) const { return at(r_.doubles, form_.doubleIndex(k), 0.0); }
  std::string stringArg(std::size_t k) const { return at(r_.strings, form_.stringIndex(k), std::string()); }
  void* pointerArg(std::size_t k) const { return at<void*>(r_.pointers, form_.pointerIndex(k), nullptr); }
  // A pointer argument as the type the request fixes for it.
  template <class T>
  T* out(std::size_t k) const
  {
    return static_cast<T*>(pointerArg(k));
  }
  // The value an argument passed by address points at; false when it is null.
  template <class T>
  bool read(std::size_t k, T& value) const
  {
    const T* p = out<const T>(k);
    if (p == nullptr)
      return false;
    value = *p;
    return true;
  }

  // The answer, into the row's slot (an &result address the plug-in left null is
  // not written through).
  void setInt(int v)
  {
    if (form_.slot == PITavlix::AnswerSlot::ResultInt)
      writeThrough<int>(v);
    else if (form_.slot == PITavlix::AnswerSlot::Int)
      put(r_.ints, v);
  }
  void setDouble(double v)
  {
    if (form_.slot == PITavlix::AnswerSlot::Double)
      put(r_.doubles, v);
  }
  void setText(const std::string& v)
  {
    if (form_.slot == PITavlix::AnswerSlot::String)
      put(r_.strings, v);
  }
  void setPointer(void* v)
  {
    if (form_.slot == PITavlix::AnswerSlot::Pointer)
      put(r_.pointers, v);
  }
  void setId(unsigned long v)
  {
    if (form_.slot == PITavlix::AnswerSlot::ResultId)
      writeThrough<unsigned long>(v);
  }
  // A status answer: 0 for success, 1 for failure.
  void status(bool ok) { setInt(ok ? 0 : 1); }

private:
  template <class T>
  static T at(const std::vector<T>& list, std::size_t i, T fallback)
  {
    return i < list.size() ? list[i] : fallback;
  }
  template <class T>
  void put(std::vector<T>& list, const T& v)
  {
    if (form_.slotIndex < list.size())
      list[form_.slotIndex] = v;
  }
  template <class T>
  void writeThrough(T v)
  {
    if (form_.slotIndex < r_.pointers.size() && r_.pointers[form_.slotIndex] != nullptr)
      *static_cast<T*>(r_.pointers[form_.slotIndex]) = v;
  }

  const PITavlix::RequestForm& form_;
  PI_DATA_CATCHALL& r_;
};
}

#endif
