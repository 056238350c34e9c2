#ifndef KORV_FRAMEWORK_DATA_PIENTITYCALL_H
#define KORV_FRAMEWORK_DATA_PIENTITYCALL_H

// A catch-all request about one entity: the leading ints (sub-operation, result
// slot with its preset, further ints), then the entity's id by address as
// pointers[0]. The address is the wrapper's own parameter, valid during the call.
//
//   int PIData::removeProjector(unsigned long id)
//   {
//     return PIEntityCall(PI_SERVICE_PROJECTOR, {PI_PROJECTOR_REMOVE, 0}, &id).send().intAt(1, 0);
//   }

#include <initializer_list>

#include "framework/binding/PIServiceCall.h"

class PIEntityCall : public PICatchAllCall
{
public:
  PIEntityCall(PIServerFunctions_t id, std::initializer_list<int> leadingInts, unsigned long* entity)
      : PICatchAllCall(id)
  {
    ints(leadingInts);
    pointers({entity});
  }
};

#endif
