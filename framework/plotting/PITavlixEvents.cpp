/*
 * Each event function is one chain: it names a row of the request table, queues its arguments by
 * type, sends, and reads the answer from the same call object. The answer is read only after
 * send(), and the setters drop it.
 */
#include "framework/plotting/PITavlixEvents.h"

#include "framework/plotting/PITavlixCall.h"

namespace PITavlix
{
double getTSEventTime(void* event)
{
  return PITavlixCall(Request::getTSEventTime).pointers({event}).send().doubleAnswer();
}

void setTSEventTime(void* event, double time)
{
  PITavlixCall(Request::setTSEventTime).doubles({time}).pointers({event}).send();
}

std::string getTSEventText(void* event)
{
  return PITavlixCall(Request::getTSEventText).pointers({event}).send().textAnswer();
}

void setTSEventText(void* event, const std::string& text)
{
  PITavlixCall(Request::setTSEventText).strings({text}).pointers({event}).send();
}

int retrieveTSEvents(int plotId, std::vector<void*>* events)
{
  // The vector goes to the host as it is, not through listedBy, so handles from an earlier call
  // stay in it; the result is a status, not a count.
  return PITavlixCall(Request::retrieveTSEvents).ints({plotId}).pointers({events}).send().intAnswer();
}

void* createTSEvent(int plotId, double time, const std::string& text)
{
  return PITavlixCall(Request::createTSEvent).ints({plotId}).doubles({time}).strings({text}).send().pointerAnswer();
}

int removeTSEvent(int plotId, void* event)
{
  return PITavlixCall(Request::removeTSEvent).ints({plotId}).pointers({event}).send().intAnswer();
}

int clearTSEvents(int plotId) { return PITavlixCall(Request::clearTSEvents).ints({plotId}).send().intAnswer(); }
}
