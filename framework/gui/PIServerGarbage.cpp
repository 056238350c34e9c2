#include "framework/gui/PIServerGarbage.h"

#include "framework/binding/PIBase.h"
#include "framework/binding/PIRecords.h"

namespace
{
int serverGarbage(int subOperation, PIObject* object)
{
  PI_DATA_CATCHALL record;
  record.ints = {subOperation, 1};
  record.pointers.push_back(object);
  handle(PI_SERVICE_SERVER_GARBAGE, &record);
  return record.ints.size() > 1 ? record.ints[1] : 1;
}
}

namespace PIGUI
{
int AddObjectToServerGarbage(PIObject* object) { return serverGarbage(0, object); }
int RemoveObjectFromServerGarbage(PIObject* object) { return serverGarbage(1, object); }
}
