/*
 * Wraps the host's timeout, range and Earth eclipse services, reading results from locals whose
 * addresses go into the record.
 */
#include "framework/common/PICommonTimeouts.h"

#include "framework/binding/PIServiceCall.h"
#include "framework/common/PICommonCoreServices.h"

namespace
{
// Marks a range value the host did not fill in.
constexpr double INVALID_DOUBLE = -999999999.0;
}

namespace PICommon
{
void* createTimeout(int interval, FunctorTwoParams__* callback)
{
  void* timeout = nullptr;
  PICatchAllCall(SERVICE_TIMEOUTS).ints({0, interval}).pointers({callback, &timeout}).send();
  return timeout;
}

void* removeTimeout(void* timeout)
{
  if (timeout == nullptr)
    return nullptr;
  void* held = timeout;
  PICatchAllCall(SERVICE_TIMEOUTS).ints({1}).pointers({&held}).send();
  // Null on every path, so a caller can write t = removeTimeout(t) and keep no stale handle.
  return nullptr;
}

double rangeCalculateValue(unsigned long beginEntity, unsigned long endEntity, unsigned long calculation,
                           PIEarthModelCalculations_t earthModel)
{
  double value = INVALID_DOUBLE;
  PICatchAllCall(SERVICE_RANGE_CALCULATION)
      .ints({0, earthModel})
      .pointers({&beginEntity, &endEntity, &calculation, &value})
      .send();
  return value;
}

int checkEarthEclipse(unsigned long entity)
{
  bool eclipsed = false;
  PICatchAllCall call(SERVICE_EARTH_ECLIPSE);
  // The second ints() call adds the status preset at ints[1]; unanswered, it stays -1 and is not
  // mistaken for "not eclipsed".
  call.ints({0}).pointers({&entity, &eclipsed}).ints({-1}).send();
  if (call.intAt(1, -1) != 0)
    return -1;
  return eclipsed ? 1 : 0;
}
}
