#ifndef KORV_STANDIN_HOST_SERVICERECORD_H
#define KORV_STANDIN_HOST_SERVICERECORD_H

// How the stand-in host reads the record a plug-in passes with a service call.
// Every service is registered with the kind of record it takes; the host checks the
// record's dynamic type against that kind before reading it, so a plug-in that
// passes the wrong record gets a refusal instead of a corrupted read.

#include <string>
#include <vector>

class PI_DATA_BASE_CLASS;
class FunctorTwoParams__;

namespace korvStandin
{
enum class RecordKind
{
  Bare,  // the record pointer is itself the value (a handle, or the address of one value)
  CatchAll,
  PointerAndPointer,
  PointerIntAndFunction,
  PointerPointerAndInt,
  PointerAndOpts,
  PointerAndBool,
  PointerAndInt,
  PointerAndDouble,
  PointerAndFunction,
  PointerIntAndBool,
  PointerStringAndFunction,
  PointerAndString,
  PointerIntAndString,
  PointerStringAndString,
  RegisterHandler,
  DataStruct,  // PIData::PI_DATA_STRUCT, the entity record
  Other  // a record of a family's own (checked and read by that family)
};

const char* recordKindName(RecordKind kind);

// True when `record` really is a record of `kind` (always true for Bare and Other).
bool recordMatches(RecordKind kind, const void* record);

// A copy of what a plug-in sent, taken before the service ran. Only the fields of
// the record's kind are filled.
struct RecordSnapshot
{
  RecordKind kind = RecordKind::Bare;
  std::vector<int> options;  // the record's options block (empty for Bare)
  // catch-all lists
  std::vector<double> doubles;
  std::vector<int> ints;
  std::vector<std::string> strings;
  std::vector<void*> pointers;
  // fixed records
  void* pointer = nullptr;  // for Bare: the record pointer itself
  void* secondPointer = nullptr;
  int intValue = 0;
  double doubleValue = 0.0;
  bool boolValue = false;
  std::string text;
  std::string secondText;
  unsigned int number = 0;
  FunctorTwoParams__* function = nullptr;
  // the entity record (DataStruct): name in `text`, firstPointer in `pointer`,
  // secondPointer in `secondPointer`
  unsigned long id = 0;
  unsigned long secondId = 0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  int status = 0;
  unsigned int color = 0;
  double time = 0.0;
  int objectType = 0;
};

RecordSnapshot snapshotRecord(RecordKind kind, const void* record);
}

#endif
