/*
 * Checks which record a service call really carries and copies its fields into a snapshot. One
 * table, kRows, ties a record kind to a printable name, the C++ type expected and the function
 * that copies it, and the three public functions look their row up there. snapshotRecord has the
 * type checked before it copies, since the copying functions cast an untyped pointer without a
 * check of their own. A new checked kind needs an enumerator, a take overload above snapshotAs and
 * a row.
 */
#include "standin/host/ServiceRecord.h"

#include <typeinfo>

#include "framework/binding/PIRecords.h"
#include "framework/data/PIDataRecords.h"

namespace korvStandin
{
namespace
{
// What a snapshot keeps of each record type.
void take(RecordSnapshot& s, const PI_DATA_CATCHALL& r)
{
  s.doubles = r.doubles;
  s.ints = r.ints;
  s.strings = r.strings;
  s.pointers = r.pointers;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_AND_POINTER& r)
{
  // The addresses are copied, not what they point to, so a snapshot says nothing about whether the
  // targets still exist.
  s.pointer = r.pointer;
  s.secondPointer = r.secondPointer;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_INT_AND_FUNCTION& r)
{
  s.pointer = r.pointer;
  s.intValue = r.intValue;
  s.function = r.function;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_POINTER_AND_INT& r)
{
  s.pointer = r.pointer;
  s.secondPointer = r.secondPointer;
  s.intValue = r.intValue;
}
// The options are not read here: snapshotRecord copies them from the base class for every checked
// kind.
void take(RecordSnapshot& s, const PI_DATA_POINTER_AND_OPTS& r) { s.pointer = r.pointer; }
void take(RecordSnapshot& s, const PI_DATA_POINTER_AND_BOOL& r)
{
  s.pointer = r.pointer;
  s.boolValue = r.boolValue;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_AND_INT& r)
{
  s.pointer = r.pointer;
  s.intValue = r.intValue;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_AND_DOUBLE& r)
{
  s.pointer = r.pointer;
  s.doubleValue = r.doubleValue;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_AND_FUNCTION& r)
{
  s.pointer = r.pointer;
  s.function = r.function;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_INT_AND_BOOL& r)
{
  s.pointer = r.pointer;
  s.intValue = r.intValue;
  s.boolValue = r.boolValue;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_STRING_AND_FUNCTION& r)
{
  s.pointer = r.pointer;
  s.text = r.text;
  s.function = r.function;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_AND_STRING& r)
{
  s.pointer = r.pointer;
  s.text = r.text;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_INT_AND_STRING& r)
{
  s.pointer = r.pointer;
  s.intValue = r.intValue;
  s.text = r.text;
}
void take(RecordSnapshot& s, const PI_DATA_POINTER_STRING_AND_STRING& r)
{
  s.pointer = r.pointer;
  s.text = r.text;
  s.secondText = r.secondText;
}
void take(RecordSnapshot& s, const PI_REGISTER_HANDLER_DATA& r)
{
  s.text = r.text;
  s.secondText = r.secondText;
  // Goes to the unsigned field of its own, so intValue stays 0 for this kind.
  s.number = r.number;
}
void take(RecordSnapshot& s, const PIData::PI_DATA_STRUCT& r)
{
  s.id = r.id;
  s.secondId = r.secondId;
  s.text = r.name;
  s.x = r.x;
  s.y = r.y;
  s.z = r.z;
  s.pointer = r.firstPointer;
  s.secondPointer = r.secondPointer;
  s.status = r.status;
  s.color = r.color;
  s.time = r.time;
  s.objectType = r.objectType;
}

template <class R>
void snapshotAs(RecordSnapshot& s, const void* record)
{
  // The pointer is taken as the base class first, the way recordMatches and snapshotRecord read
  // it, and only then cast down to R. The downcast is unchecked: a record of another type would be
  // undefined behaviour, so recordMatches must have accepted it before.
  take(s, *static_cast<const R*>(static_cast<const PI_DATA_BASE_CLASS*>(record)));
}

// One row per record kind: its name, its type, and how a snapshot reads it.
struct KindRow
{
  RecordKind kind;
  const char* name;
  const std::type_info* type;  // null: not a checked record
  // Null where type is null too: snapshotRecord then keeps the pointer alone.
  void (*snapshot)(RecordSnapshot&, const void*);
};

// The type's own spelling becomes the printed name, so the row for PointerAndInt reads
// "PI_DATA_POINTER_AND_INT" in a journal line.
#define KORV_RECORD_ROW(kind, Type) {RecordKind::kind, #Type, &typeid(Type), &snapshotAs<Type>}

// Rows are found by their kind and not by position, so their order need not follow the enum.
const KindRow kRows[] = {
    {RecordKind::Bare, "bare value", nullptr, nullptr},
    KORV_RECORD_ROW(CatchAll, PI_DATA_CATCHALL),
    KORV_RECORD_ROW(PointerAndPointer, PI_DATA_POINTER_AND_POINTER),
    KORV_RECORD_ROW(PointerIntAndFunction, PI_DATA_POINTER_INT_AND_FUNCTION),
    KORV_RECORD_ROW(PointerPointerAndInt, PI_DATA_POINTER_POINTER_AND_INT),
    KORV_RECORD_ROW(PointerAndOpts, PI_DATA_POINTER_AND_OPTS),
    KORV_RECORD_ROW(PointerAndBool, PI_DATA_POINTER_AND_BOOL),
    KORV_RECORD_ROW(PointerAndInt, PI_DATA_POINTER_AND_INT),
    KORV_RECORD_ROW(PointerAndDouble, PI_DATA_POINTER_AND_DOUBLE),
    KORV_RECORD_ROW(PointerAndFunction, PI_DATA_POINTER_AND_FUNCTION),
    KORV_RECORD_ROW(PointerIntAndBool, PI_DATA_POINTER_INT_AND_BOOL),
    KORV_RECORD_ROW(PointerStringAndFunction, PI_DATA_POINTER_STRING_AND_FUNCTION),
    KORV_RECORD_ROW(PointerAndString, PI_DATA_POINTER_AND_STRING),
    KORV_RECORD_ROW(PointerIntAndString, PI_DATA_POINTER_INT_AND_STRING),
    KORV_RECORD_ROW(PointerStringAndString, PI_DATA_POINTER_STRING_AND_STRING),
    KORV_RECORD_ROW(RegisterHandler, PI_REGISTER_HANDLER_DATA),
    {RecordKind::DataStruct, "PIData::PI_DATA_STRUCT", &typeid(PIData::PI_DATA_STRUCT),
     &snapshotAs<PIData::PI_DATA_STRUCT>},
    {RecordKind::Other, "family record", nullptr, nullptr},
};

#undef KORV_RECORD_ROW

// Null for a kind without a row; each caller handles that itself.
const KindRow* rowOf(RecordKind kind)
{
  for (const KindRow& row : kRows)
  {
    if (row.kind == kind)
      return &row;
  }
  return nullptr;
}
}

const char* recordKindName(RecordKind kind)
{
  const KindRow* row = rowOf(kind);
  return row ? row->name : "?";
}

bool recordMatches(RecordKind kind, const void* record)
{
  const KindRow* row = rowOf(kind);
  // With no type to compare, any pointer passes, null included; the pointer is not read.
  if (row == nullptr || row->type == nullptr)
    return true;
  // Must come before typeid, which reads through the pointer to find the dynamic type.
  if (record == nullptr)
    return false;
  // Type names compare by text, so a record built in a plug-in library matches
  // the host's own definition.
  return typeid(*static_cast<const PI_DATA_BASE_CLASS*>(record)) == *row->type;
}

RecordSnapshot snapshotRecord(RecordKind kind, const void* record)
{
  RecordSnapshot s;
  s.kind = kind;
  const KindRow* row = rowOf(kind);
  if (row == nullptr || row->snapshot == nullptr)
  {
    // The address is kept and never followed here, as nothing is known of what it points to; the
    // options stay empty. The cast only drops const to fit the field.
    s.pointer = const_cast<void*>(record);
    return s;
  }
  // On a null or wrong record the snapshot carries the expected kind and otherwise defaults, so
  // nothing is read from memory of an unknown layout.
  if (!recordMatches(kind, record))
    return s;
  const auto& base = *static_cast<const PI_DATA_BASE_CLASS*>(record);
  // Copied by value, so a service that later changes the options block does not alter what the
  // snapshot says was sent.
  s.options.assign(base.options, base.options + PI_OPT_COUNT);
  row->snapshot(s, record);
  return s;
}
}
