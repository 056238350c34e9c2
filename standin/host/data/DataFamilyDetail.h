#ifndef KORV_STANDIN_HOST_DATA_DATAFAMILYDETAIL_H
#define KORV_STANDIN_HOST_DATA_DATAFAMILYDETAIL_H

// What the files of the data family share to register and decode their services.
// Included by the family's own .cpp files only.

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/data/PIDataRecords.h"
#include "standin/host/CatchAllArgs.h"
#include "standin/host/Host.h"
#include "standin/host/data/Entity.h"
#include "standin/host/data/Scenario.h"

namespace korvStandin
{
namespace dataFamily
{
inline const char* const kFamily = "data";

// The kinds a find, list or category request covers: a kind's code, or
// PI_OBJECT_ALL for every kind.
inline bool kindFilterOf(int code, KindFilter& filter)
{
  if (code == PIData::PI_OBJECT_ALL)
  {
    filter = std::nullopt;
    return true;
  }
  EntityKind kind;
  if (!kindFromCode(code, kind))
    return false;
  filter = kind;
  return true;
}

// Appends found ids to the caller's list.
inline void append(std::vector<unsigned long>& to, const std::vector<EntityId>& ids)
{
  to.insert(to.end(), ids.begin(), ids.end());
}


// The non-null answer of the services whose wrappers read a failure from the
// value the host returns (getDataPoint, getHeader, the generic-data reads).
inline void* failedAnswer()
{
  static int failed = 0;
  return &failed;
}

// A catch-all service; the handler sees the bounds-checked record.
template <class F>
void serveCatchAll(Host& host, int id, F f)
{
  host.serve(id, RecordKind::CatchAll,
             [f](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               f(args);
               return nullptr;
             },
             kFamily);
}

// Sub-operations of a catch-all id shared with the display services: the host
// routes each of `operations` here, the others to their own family.
template <class F>
void serveCatchAllOperations(Host& host, int id, std::initializer_list<int> operations, F f)
{
  for (int op : operations)
    host.serveOperation(id, op,
                        [f](ServiceRequest& r) -> void* {
                          CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
                          f(args);
                          return nullptr;
                        },
                        kFamily);
}

// A PI_DATA_STRUCT service (the host checked the record's type and journalled
// it). A handler that returns bool answers true for a failure, which goes back
// as a non-null value.
template <class F>
void serveStruct(Host& host, int id, F f)
{
  host.serve(id, RecordKind::DataStruct,
             [f](ServiceRequest& r) -> void* {
               auto& record = r.as<PIData::PI_DATA_STRUCT>();
               if constexpr (std::is_same<decltype(f(record)), bool>::value)
                 return f(record) ? failedAnswer() : nullptr;
               else
               {
                 f(record);
                 return nullptr;
               }
             },
             kFamily);
}

// The entity id a catch-all request passes by address in pointers[i]; 0 when absent.
inline EntityId idAt(const CatchAllArgs& a, std::size_t i)
{
  const auto* p = static_cast<const unsigned long*>(a.pointerAt(i));
  return p != nullptr ? *p : 0;
}

// A time or value a plug-in sent: finite, and not PI_INVALID_DOUBLE.
inline bool known(double v) { return std::isfinite(v) && v != PIData::PI_INVALID_DOUBLE; }

inline std::string unknownEntity(EntityId id) { return "unknown entity " + std::to_string(id); }
}
}

#endif
