#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXEVENTS_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXEVENTS_H

// Time-series events (service 513): markers the plotting host shows on a plot at a
// time, with a text. An event is an opaque handle the host gives out; null names
// none. With no host bound every request answers its preset (named beside it) and
// the caller's list keeps what it held. Status results are 0 for success.

#include <string>
#include <vector>

namespace PITavlix
{
double getTSEventTime(void* event);  // 0.0 with no host
void setTSEventTime(void* event, double time);
std::string getTSEventText(void* event);  // empty with no host
void setTSEventText(void* event, const std::string& text);
// Appends the handles of the plot's events. Status, 1 with no host.
int retrieveTSEvents(int plotId, std::vector<void*>* events);
// The new event's handle; null when not created (and with no host).
void* createTSEvent(int plotId, double time, const std::string& text);
int removeTSEvent(int plotId, void* event);  // status, 1 with no host
int clearTSEvents(int plotId);               // status, 1 with no host
}

#endif
