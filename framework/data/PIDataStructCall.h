#ifndef KORV_FRAMEWORK_DATA_PIDATASTRUCTCALL_H
#define KORV_FRAMEWORK_DATA_PIDATASTRUCTCALL_H

// The funnel of the entity wrappers: a PI_DATA_STRUCT with its presets, the
// members a wrapper sets, one host call, and the answer read from the record.
// With no host bound nothing is written, so every read returns the preset.
//
//   unsigned long PIData::findPlatform(const std::string& name)
//   {
//     return PIDataStructCall(PI_SERVICE_FIND_OBJECT, PI_OBJECT_PLATFORM).name(name).send().record.id;
//   }

#include <string>

#include "framework/binding/PIBase.h"
#include "framework/data/PIDataRecords.h"

class PIDataStructCall
{
public:
  PIDataStructCall(PIServerFunctions_t id, int objectType) : id_(id) { record.objectType = objectType; }
  PIDataStructCall(const PIDataStructCall&) = delete;
  PIDataStructCall& operator=(const PIDataStructCall&) = delete;

  PIDataStructCall& id(unsigned long v) { record.id = v; return *this; }
  PIDataStructCall& secondId(unsigned long v) { record.secondId = v; return *this; }
  PIDataStructCall& name(const std::string& v) { record.name = v; return *this; }
  PIDataStructCall& offset(double x, double y, double z)
  {
    record.x = x;
    record.y = y;
    record.z = z;
    return *this;
  }
  // The host only reads what these point at, or fills the caller's container.
  PIDataStructCall& firstPointer(const void* p) { record.firstPointer = const_cast<void*>(p); return *this; }
  PIDataStructCall& secondPointer(const void* p) { record.secondPointer = const_cast<void*>(p); return *this; }
  PIDataStructCall& status(int v) { record.status = v; return *this; }
  PIDataStructCall& color(unsigned int v) { record.color = v; return *this; }
  PIDataStructCall& time(double v) { record.time = v; return *this; }

  PIDataStructCall& send()
  {
    result_ = handle(id_, &record);
    return *this;
  }
  void* result() const { return result_; }

  PIData::PI_DATA_STRUCT record;

private:
  PIServerFunctions_t id_;
  void* result_ = nullptr;
};

#endif
