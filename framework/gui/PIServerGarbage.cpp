/*
 * Enters and withdraws proxies with one catch-all request each. The second int goes out as 1 and
 * is read back, so 1 remains when nobody overwrites it.
 */
#include "framework/gui/PIServerGarbage.h"

#include "framework/binding/PIServiceCall.h"

namespace PIGUI
{
int AddObjectToServerGarbage(PIObject* object)
{
  return PICatchAllCall(PI_SERVICE_SERVER_GARBAGE).ints({0, 1}).pointers({object}).send().intAt(1, 1);
}

int RemoveObjectFromServerGarbage(PIObject* object)
{
  return PICatchAllCall(PI_SERVICE_SERVER_GARBAGE).ints({1, 1}).pointers({object}).send().intAt(1, 1);
}
}
