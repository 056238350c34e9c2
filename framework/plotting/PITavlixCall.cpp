/*
 * Builds and sends one request record for the plotting wrappers. The constructor looks up the
 * request's row and puts the sub-operation first, the list methods append arguments, and send adds
 * the answer slot and makes the host call. The answer methods then read that slot, so they are
 * useful only after send, and send belongs at the end of the arguments and runs once per object.
 */
#include "framework/plotting/PITavlixCall.h"

#include <cassert>

#include "framework/binding/PIBase.h"

namespace PITavlix
{
namespace
{
template <class T>
void insertAt(std::vector<T>& list, std::size_t index, T value)
{
  // The index may equal the size, which appends. Without asserts a larger index is clamped to the
  // end.
  assert(index <= list.size() && "the request's row places its slot past the arguments");
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index <= list.size() ? index : list.size()),
              std::move(value));
}
}

PITavlixCall::PITavlixCall(Request request) : form_(requestForm(request))
{
  record_.ints.push_back(form_.subOperation);
}

PITavlixCall& PITavlixCall::ints(std::initializer_list<int> values)
{
  record_.ints.insert(record_.ints.end(), values);
  return *this;
}

PITavlixCall& PITavlixCall::doubles(std::initializer_list<double> values)
{
  record_.doubles.insert(record_.doubles.end(), values);
  return *this;
}

PITavlixCall& PITavlixCall::strings(std::initializer_list<std::string> values)
{
  record_.strings.insert(record_.strings.end(), values);
  return *this;
}

PITavlixCall& PITavlixCall::pointers(std::initializer_list<const void*> values)
{
  // The host only reads what an argument points at, or fills the caller's container.
  for (const void* p : values)
    record_.pointers.push_back(const_cast<void*>(p));
  return *this;
}

PITavlixCall& PITavlixCall::send()
{
  // Counted before the slot goes in, so the row's numbers cover arguments only; the extra 1 is the
  // sub-operation.
  assert(record_.ints.size() == 1 + form_.ints && record_.doubles.size() == form_.doubles &&
         record_.strings.size() == form_.strings && record_.pointers.size() == form_.pointers &&
         "a wrapper's arguments differ from its request's row");
  const std::size_t at = form_.slotIndex;
  switch (form_.slot)
  {
  // The index counts the sub-operation too: with ints 7 and 5, index 1 and preset -1, the list
  // becomes 7, -1, 5.
  case AnswerSlot::Int: insertAt(record_.ints, at, static_cast<int>(form_.preset)); break;
  case AnswerSlot::Double: insertAt(record_.doubles, at, form_.preset); break;
  case AnswerSlot::String: insertAt(record_.strings, at, std::string()); break;
  // The type is spelled out because nullptr alone would not deduce to void*.
  case AnswerSlot::Pointer: insertAt<void*>(record_.pointers, at, nullptr); break;
  case AnswerSlot::ResultInt:
    // The host writes through the address of this member, so the object must stay in place; a
    // copy's record would still point into the original.
    resultInt_ = static_cast<int>(form_.preset);
    insertAt<void*>(record_.pointers, at, &resultInt_);
    break;
  case AnswerSlot::ResultId:
    resultId_ = static_cast<unsigned long>(form_.preset);
    insertAt<void*>(record_.pointers, at, &resultId_);
    break;
  case AnswerSlot::None:
  case AnswerSlot::ListSize: break;
  }
  handle(form_.service, &record_);
  return *this;
}

int PITavlixCall::intAnswer() const
{
  const int preset = static_cast<int>(form_.preset);
  // Here the slot index refers to the pointer list, so using it on the ints would read an
  // unrelated value.
  if (form_.slot == AnswerSlot::ResultInt)
    return resultInt_;
  return form_.slotIndex < record_.ints.size() ? record_.ints[form_.slotIndex] : preset;
}

double PITavlixCall::doubleAnswer() const
{
  return form_.slotIndex < record_.doubles.size() ? record_.doubles[form_.slotIndex] : form_.preset;
}

std::string PITavlixCall::textAnswer() const
{
  return form_.slotIndex < record_.strings.size() ? record_.strings[form_.slotIndex] : std::string();
}

void* PITavlixCall::pointerAnswer() const
{
  return form_.slotIndex < record_.pointers.size() ? record_.pointers[form_.slotIndex] : nullptr;
}

unsigned long PITavlixCall::idAnswer() const { return resultId_; }
}
