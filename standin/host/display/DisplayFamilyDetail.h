#ifndef KORV_STANDIN_HOST_DISPLAY_DISPLAYFAMILYDETAIL_H
#define KORV_STANDIN_HOST_DISPLAY_DISPLAYFAMILYDETAIL_H

// What the files of the display family share to register and decode their
// services. Included by the family's own .cpp files only.

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "framework/binding/PIRecords.h"
#include "standin/host/CatchAllArgs.h"
#include "standin/host/Host.h"

namespace korvStandin
{
namespace displayFamily
{
inline const char* const kFamily = "display";

// Calls a handler with the bounds-checked record, and with the plug-in handle
// presented with the call when it takes one.
template <class F>
void callHandler(F& f, ServiceRequest& r)
{
  CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
  if constexpr (std::is_invocable<F&, CatchAllArgs&, void*>::value)
    f(args, r.plugin);
  else
    f(args);
}

// A catch-all service.
template <class F>
void serveCatchAll(Host& host, int id, F f)
{
  host.serve(id, RecordKind::CatchAll,
             [f](ServiceRequest& r) mutable -> void* {
               callHandler(f, r);
               return nullptr;
             },
             kFamily);
}

// Sub-operations of a catch-all id shared with the data services.
template <class F>
void serveCatchAllOperations(Host& host, int id, std::initializer_list<int> operations, F f)
{
  for (int op : operations)
    host.serveOperation(id, op,
                        [f](ServiceRequest& r) mutable -> void* {
                          callHandler(f, r);
                          return nullptr;
                        },
                        kFamily);
}

// The value a catch-all request passes by address in pointers[i]; `fallback`
// when that pointer is null.
template <class T>
T valueAt(const CatchAllArgs& a, std::size_t i, T fallback = T())
{
  const auto* p = static_cast<const T*>(a.pointerAt(i));
  return p != nullptr ? *p : fallback;
}

// An entity id passed by address in pointers[i]; 0 when absent.
inline unsigned long idAt(const CatchAllArgs& a, std::size_t i) { return valueAt<unsigned long>(a, i, 0); }

// Writes through an out-pointer the plug-in passed in pointers[i], when it did.
template <class T>
void writeAt(const CatchAllArgs& a, std::size_t i, const T& value)
{
  if (auto* p = static_cast<T*>(a.pointerAt(i)))
    *p = value;
}

inline std::string operationText(const CatchAllArgs& a) { return "unknown operation " + std::to_string(a.subOperation()); }
}
}

#endif
