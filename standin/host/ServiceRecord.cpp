#include "standin/host/ServiceRecord.h"

#include <typeinfo>

#include "framework/binding/PIRecords.h"
#include "framework/data/PIDataRecords.h"

namespace korvStandin
{
const char* recordKindName(RecordKind kind)
{
  switch (kind)
  {
  case RecordKind::Bare: return "bare value";
  case RecordKind::CatchAll: return "PI_DATA_CATCHALL";
  case RecordKind::PointerAndPointer: return "PI_DATA_POINTER_AND_POINTER";
  case RecordKind::PointerIntAndFunction: return "PI_DATA_POINTER_INT_AND_FUNCTION";
  case RecordKind::PointerPointerAndInt: return "PI_DATA_POINTER_POINTER_AND_INT";
  case RecordKind::PointerAndOpts: return "PI_DATA_POINTER_AND_OPTS";
  case RecordKind::PointerAndBool: return "PI_DATA_POINTER_AND_BOOL";
  case RecordKind::PointerAndInt: return "PI_DATA_POINTER_AND_INT";
  case RecordKind::PointerAndDouble: return "PI_DATA_POINTER_AND_DOUBLE";
  case RecordKind::PointerAndFunction: return "PI_DATA_POINTER_AND_FUNCTION";
  case RecordKind::PointerIntAndBool: return "PI_DATA_POINTER_INT_AND_BOOL";
  case RecordKind::PointerStringAndFunction: return "PI_DATA_POINTER_STRING_AND_FUNCTION";
  case RecordKind::PointerAndString: return "PI_DATA_POINTER_AND_STRING";
  case RecordKind::PointerIntAndString: return "PI_DATA_POINTER_INT_AND_STRING";
  case RecordKind::PointerStringAndString: return "PI_DATA_POINTER_STRING_AND_STRING";
  case RecordKind::RegisterHandler: return "PI_REGISTER_HANDLER_DATA";
  case RecordKind::DataStruct: return "PIData::PI_DATA_STRUCT";
  case RecordKind::Other: return "family record";
  }
  return "?";
}

namespace
{
const std::type_info* typeOf(RecordKind kind)
{
  switch (kind)
  {
  case RecordKind::CatchAll: return &typeid(PI_DATA_CATCHALL);
  case RecordKind::PointerAndPointer: return &typeid(PI_DATA_POINTER_AND_POINTER);
  case RecordKind::PointerIntAndFunction: return &typeid(PI_DATA_POINTER_INT_AND_FUNCTION);
  case RecordKind::PointerPointerAndInt: return &typeid(PI_DATA_POINTER_POINTER_AND_INT);
  case RecordKind::PointerAndOpts: return &typeid(PI_DATA_POINTER_AND_OPTS);
  case RecordKind::PointerAndBool: return &typeid(PI_DATA_POINTER_AND_BOOL);
  case RecordKind::PointerAndInt: return &typeid(PI_DATA_POINTER_AND_INT);
  case RecordKind::PointerAndDouble: return &typeid(PI_DATA_POINTER_AND_DOUBLE);
  case RecordKind::PointerAndFunction: return &typeid(PI_DATA_POINTER_AND_FUNCTION);
  case RecordKind::PointerIntAndBool: return &typeid(PI_DATA_POINTER_INT_AND_BOOL);
  case RecordKind::PointerStringAndFunction: return &typeid(PI_DATA_POINTER_STRING_AND_FUNCTION);
  case RecordKind::PointerAndString: return &typeid(PI_DATA_POINTER_AND_STRING);
  case RecordKind::PointerIntAndString: return &typeid(PI_DATA_POINTER_INT_AND_STRING);
  case RecordKind::PointerStringAndString: return &typeid(PI_DATA_POINTER_STRING_AND_STRING);
  case RecordKind::RegisterHandler: return &typeid(PI_REGISTER_HANDLER_DATA);
  case RecordKind::DataStruct: return &typeid(PIData::PI_DATA_STRUCT);
  case RecordKind::Bare:
  case RecordKind::Other: return nullptr;
  }
  return nullptr;
}

template <class R>
const R& as(const void* record)
{
  return *static_cast<const R*>(static_cast<const PI_DATA_BASE_CLASS*>(record));
}
}

bool recordMatches(RecordKind kind, const void* record)
{
  const std::type_info* expected = typeOf(kind);
  if (expected == nullptr)
    return true;
  if (record == nullptr)
    return false;
  // Type names compare by text, so a record built in a plug-in library matches
  // the host's own definition.
  return typeid(*static_cast<const PI_DATA_BASE_CLASS*>(record)) == *expected;
}

RecordSnapshot snapshotRecord(RecordKind kind, const void* record)
{
  RecordSnapshot s;
  s.kind = kind;
  if (kind == RecordKind::Bare || kind == RecordKind::Other)
  {
    s.pointer = const_cast<void*>(record);
    return s;
  }
  if (!recordMatches(kind, record))
    return s;
  const auto& base = *static_cast<const PI_DATA_BASE_CLASS*>(record);
  s.options.assign(base.options, base.options + PI_OPT_COUNT);
  switch (kind)
  {
  case RecordKind::CatchAll:
  {
    const auto& r = as<PI_DATA_CATCHALL>(record);
    s.doubles = r.doubles;
    s.ints = r.ints;
    s.strings = r.strings;
    s.pointers = r.pointers;
    break;
  }
  case RecordKind::PointerAndPointer:
  {
    const auto& r = as<PI_DATA_POINTER_AND_POINTER>(record);
    s.pointer = r.pointer;
    s.secondPointer = r.secondPointer;
    break;
  }
  case RecordKind::PointerIntAndFunction:
  {
    const auto& r = as<PI_DATA_POINTER_INT_AND_FUNCTION>(record);
    s.pointer = r.pointer;
    s.intValue = r.intValue;
    s.function = r.function;
    break;
  }
  case RecordKind::PointerPointerAndInt:
  {
    const auto& r = as<PI_DATA_POINTER_POINTER_AND_INT>(record);
    s.pointer = r.pointer;
    s.secondPointer = r.secondPointer;
    s.intValue = r.intValue;
    break;
  }
  case RecordKind::PointerAndOpts: s.pointer = as<PI_DATA_POINTER_AND_OPTS>(record).pointer; break;
  case RecordKind::PointerAndBool:
  {
    const auto& r = as<PI_DATA_POINTER_AND_BOOL>(record);
    s.pointer = r.pointer;
    s.boolValue = r.boolValue;
    break;
  }
  case RecordKind::PointerAndInt:
  {
    const auto& r = as<PI_DATA_POINTER_AND_INT>(record);
    s.pointer = r.pointer;
    s.intValue = r.intValue;
    break;
  }
  case RecordKind::PointerAndDouble:
  {
    const auto& r = as<PI_DATA_POINTER_AND_DOUBLE>(record);
    s.pointer = r.pointer;
    s.doubleValue = r.doubleValue;
    break;
  }
  case RecordKind::PointerAndFunction:
  {
    const auto& r = as<PI_DATA_POINTER_AND_FUNCTION>(record);
    s.pointer = r.pointer;
    s.function = r.function;
    break;
  }
  case RecordKind::PointerIntAndBool:
  {
    const auto& r = as<PI_DATA_POINTER_INT_AND_BOOL>(record);
    s.pointer = r.pointer;
    s.intValue = r.intValue;
    s.boolValue = r.boolValue;
    break;
  }
  case RecordKind::PointerStringAndFunction:
  {
    const auto& r = as<PI_DATA_POINTER_STRING_AND_FUNCTION>(record);
    s.pointer = r.pointer;
    s.text = r.text;
    s.function = r.function;
    break;
  }
  case RecordKind::PointerAndString:
  {
    const auto& r = as<PI_DATA_POINTER_AND_STRING>(record);
    s.pointer = r.pointer;
    s.text = r.text;
    break;
  }
  case RecordKind::PointerIntAndString:
  {
    const auto& r = as<PI_DATA_POINTER_INT_AND_STRING>(record);
    s.pointer = r.pointer;
    s.intValue = r.intValue;
    s.text = r.text;
    break;
  }
  case RecordKind::PointerStringAndString:
  {
    const auto& r = as<PI_DATA_POINTER_STRING_AND_STRING>(record);
    s.pointer = r.pointer;
    s.text = r.text;
    s.secondText = r.secondText;
    break;
  }
  case RecordKind::RegisterHandler:
  {
    const auto& r = as<PI_REGISTER_HANDLER_DATA>(record);
    s.text = r.text;
    s.secondText = r.secondText;
    s.number = r.number;
    break;
  }
  case RecordKind::DataStruct:
  {
    const auto& r = as<PIData::PI_DATA_STRUCT>(record);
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
    break;
  }
  case RecordKind::Bare:
  case RecordKind::Other: break;
  }
  return s;
}
}
