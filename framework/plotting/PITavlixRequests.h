#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXREQUESTS_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXREQUESTS_H

// The shape of every request of the plotting host (services 502 to 514): one row per
// request in PITavlixRequests.def. The wrappers lay out their records from a row
// (PITavlixCall.h) and the stand-in host reads them and writes its answers with the
// same row, so the two sides cannot drift apart.
//
// Every request is a catch-all record: the sub-operation is ints[0]; the arguments
// follow in argument order, each in the list of its type; the answer slot, preset,
// sits at the row's index of its list.

#include <cstddef>

namespace PITavlix
{
enum PITavlixService_t
{
  PI_SERVICE_PLOT_DATA = 502,        // data objects and columns
  PI_SERVICE_PLOT_ARRAYS = 503,      // arrays and three-dimensional arrays
  PI_SERVICE_PLOT_SCRIPTS = 504,     // script files
  PI_SERVICE_PLOT_SETTINGS = 505,    // plot settings
  PI_SERVICE_PAIR_SETTINGS = 506,    // plot-pair settings
  PI_SERVICE_PLOTS = 507,            // plots, cursor queries, scrolling pairs, column widths
  PI_SERVICE_PLOT_OVERLAYS = 508,    // GOG overlays on plots
  PI_SERVICE_PLOT_PAIRS = 509,       // plot pairs
  PI_SERVICE_DATA_OBJECT_LOOK = 510, // data-object colour and icon
  PI_SERVICE_TABS = 511,             // tabs
  PI_SERVICE_PLOT_GRAPHICS = 512,    // graphics on plots
  PI_SERVICE_TS_EVENTS = 513,        // time-series events
  PI_SERVICE_PYTHON = 514            // running Python code
};

// Where a request's answer comes back.
enum class AnswerSlot
{
  None,      // no answer
  Int,       // ints[slotIndex]
  Double,    // doubles[slotIndex]
  String,    // strings[slotIndex], preset empty
  Pointer,   // pointers[slotIndex], preset null
  ResultInt, // an int of the wrapper's, whose address is pointers[slotIndex]
  ResultId,  // an unsigned 64-bit id of the wrapper's, whose address is pointers[slotIndex]
  ListSize   // no slot: the wrapper answers the size of the caller's list after the call
};

enum class Request
{
#define KORV_TAVLIX_REQUEST(name, service, op, i, d, s, p, slot, index, preset) name,
#include "framework/plotting/PITavlixRequests.def"
#undef KORV_TAVLIX_REQUEST
};

struct RequestForm
{
  Request request;
  const char* name;  // the wrapper's name
  int service;
  int subOperation;
  // Arguments per list, without the sub-operation and the answer slot.
  std::size_t ints;
  std::size_t doubles;
  std::size_t strings;
  std::size_t pointers;
  AnswerSlot slot;
  std::size_t slotIndex;
  double preset;  // every preset (ints, ids, doubles) is exact as a double

  bool hasPointerSlot() const
  {
    return slot == AnswerSlot::Pointer || slot == AnswerSlot::ResultInt || slot == AnswerSlot::ResultId;
  }
  // The index in its list of argument `k` of that list (ints: after the sub-operation).
  std::size_t intIndex(std::size_t k) const { return place(1 + k, slot == AnswerSlot::Int); }
  std::size_t doubleIndex(std::size_t k) const { return place(k, slot == AnswerSlot::Double); }
  std::size_t stringIndex(std::size_t k) const { return place(k, slot == AnswerSlot::String); }
  std::size_t pointerIndex(std::size_t k) const { return place(k, hasPointerSlot()); }
  // How long each list is as sent.
  std::size_t intCount() const { return 1 + ints + (slot == AnswerSlot::Int ? 1 : 0); }
  std::size_t doubleCount() const { return doubles + (slot == AnswerSlot::Double ? 1 : 0); }
  std::size_t stringCount() const { return strings + (slot == AnswerSlot::String ? 1 : 0); }
  std::size_t pointerCount() const { return pointers + (hasPointerSlot() ? 1 : 0); }

private:
  // An argument's position moves up by one when the slot sits in its list before it.
  std::size_t place(std::size_t position, bool slotInList) const
  {
    return slotInList && slotIndex <= position ? position + 1 : position;
  }
};

inline const RequestForm kRequestForms[] = {
#define KORV_TAVLIX_REQUEST(name, service, op, i, d, s, p, slot, index, preset) \
  {Request::name, #name, service, op, i, d, s, p, AnswerSlot::slot, index, preset},
#include "framework/plotting/PITavlixRequests.def"
#undef KORV_TAVLIX_REQUEST
};

constexpr std::size_t kRequestCount = sizeof(kRequestForms) / sizeof(kRequestForms[0]);

inline const RequestForm& requestForm(Request r) { return kRequestForms[static_cast<std::size_t>(r)]; }

// The request a service and sub-operation name; null for none.
inline const RequestForm* findRequest(int service, int subOperation)
{
  for (const RequestForm& form : kRequestForms)
  {
    if (form.service == service && form.subOperation == subOperation)
      return &form;
  }
  return nullptr;
}
}

#endif
