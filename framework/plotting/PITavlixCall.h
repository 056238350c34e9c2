#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXCALL_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXCALL_H

// The funnel of the plotting wrappers: the arguments of one request in argument
// order, laid out by the request's row (PITavlixRequests.def) with the sub-operation
// first and the preset answer slot at its place, one host call, and the answer read
// from the slot. With no host bound nothing is written, so the answer is the preset.
//
//   int PITavlix::findPlot(const std::string& name)
//   {
//     return PITavlixCall(Request::findPlot).strings({name}).send().intAnswer();
//   }
//
// Addresses of ids and indices are those of the wrapper's own parameters, valid
// during the call.

#include <initializer_list>
#include <string>

#include "framework/binding/PIRecords.h"
#include "framework/plotting/PITavlixRequests.h"

namespace PITavlix
{
class PITavlixCall
{
public:
  explicit PITavlixCall(Request request);
  PITavlixCall(const PITavlixCall&) = delete;
  PITavlixCall& operator=(const PITavlixCall&) = delete;

  // Arguments, in argument order within each list.
  PITavlixCall& ints(std::initializer_list<int> values);
  PITavlixCall& doubles(std::initializer_list<double> values);
  PITavlixCall& strings(std::initializer_list<std::string> values);
  PITavlixCall& pointers(std::initializer_list<const void*> values);

  // Inserts the preset slot, makes the one host call.
  PITavlixCall& send();

  // The answer, read from the row's slot (the preset when the host shrank a list).
  int intAnswer() const;
  double doubleAnswer() const;
  std::string textAnswer() const;
  void* pointerAnswer() const;
  unsigned long idAnswer() const;

  const PI_DATA_CATCHALL& record() const { return record_; }

private:
  const RequestForm& form_;
  PI_DATA_CATCHALL record_;
  int resultInt_ = 0;
  unsigned long resultId_ = 0;
};
}

#endif
