#ifndef KORV_FRAMEWORK_COMMON_PICOMMONTIMEOUTS_H
#define KORV_FRAMEWORK_COMMON_PICOMMONTIMEOUTS_H

// One-shot host timeouts and the two host calculations that need the scenario.
//
// A timeout fires once, on the host's main thread, by calling its functor; a handler
// that wants to run again creates the next timeout and keeps the new handle. The
// functor belongs to g_FunctorList and may serve any number of timeouts.

class FunctorTwoParams__;

namespace PICommon
{
// The earth model of a range calculation (the remote-control protocol's numbers).
enum PIEarthModelCalculations_t : int
{
  EARTHMODEL_WGS84 = 0,
  EARTHMODEL_FLATEARTH = 1,
  EARTHMODEL_TANGENTPLANEWGS84 = 2,
  EARTHMODEL_PERFECTSPHERE = 3
};

// Service 317, sub-operation 0. `interval` in milliseconds. Answers the host's
// handle of the new timeout; null when the host made none (no callback will come).
void* createTimeout(int interval, FunctorTwoParams__* callback);
// Service 317, sub-operation 1. Always answers null; a null handle sends nothing.
// The host accepts handles whose timeout has already fired.
void* removeTimeout(void* timeout);

// Service 436: one range calculation between two entities. `calculation` is a mask
// with one bit set: bit n-1 for calculation n (1 ground range, 2 slant range ...).
// -999999999.0 when nothing was computed.
double rangeCalculateValue(unsigned long beginEntity, unsigned long endEntity, unsigned long calculation,
                           PIEarthModelCalculations_t earthModel);
// Service 438: 1 when the entity is eclipsed by the earth, 0 when not, -1 when the
// host did not answer or refused.
int checkEarthEclipse(unsigned long entity);
}

#endif
