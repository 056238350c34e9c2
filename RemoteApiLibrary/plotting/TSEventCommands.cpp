// The time-series event commands: timed text markers on a plot, made and removed
// in batches, changed and read one at a time, listed and cleared per plot. The
// client knows an event by the id of the event Map; the host by its handle.

#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/plotting/PITavlixEvents.h"

namespace RemoteApiLibrary {

namespace {
using PT = RemoteApi::PITavlix::Command;
using PR = RemoteApi::PITavlix::Response;

constexpr char TEXT_INVALID_EVENT_ID[] = "Invalid TS Event ID.";

// The host handle of a client event id (refused when unknown, null then).
void* eventOf(Call& call, std::uint64_t clientId)
{
  void* event = call.ids().tsEventInterface(clientId);
  if (event == nullptr)
    call.refuse(TEXT_INVALID_EVENT_ID);
  return event;
}
}  // namespace

// Stops at the first event the host does not make; the events made before it
// are answered with their ids as well, so that none is left on the plot unnamed.
void createTSEvent(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::CreateTSEvent>();
  int plot = 0;
  if (!plotOf(call, a.plotid(), plot))
    return;
  std::vector<void*> made;
  made.reserve(static_cast<std::size_t>(a.event_size()));
  int refused = -1;
  for (int i = 0; i < a.event_size(); ++i) {
    void* event = PITavlix::createTSEvent(plot, a.event(i).time(), a.event(i).text());
    if (event == nullptr) {
      refused = i;
      break;
    }
    made.push_back(event);
  }
  auto& reply = call.reply<PR>();  // present even for an empty list
  std::uint32_t requested = a.has_suppliedid() ? a.suppliedid() : 0;
  for (void* event : made) {
    reply.add_ids(call.ids().tsEventCreateId(a.has_suppliedid(), requested, event));
    if (a.has_suppliedid())
      ++requested;  // a taken number gives that one event an automatic id
  }
  if (refused >= 0)
    call.fail(RemoteApi::RETURN_COMMAND_FAILED,
              "Failed to complete CreateTSEvent; error at location" + convertToString(static_cast<unsigned>(refused)));
}

// Events removed before a failure stay removed and forgotten.
void removeTSEvent(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::RemoveTSEvent>();
  int plot = 0;
  if (!plotOf(call, a.plotid(), plot))
    return;
  for (int i = 0; i < a.tsevent_size(); ++i) {
    void* event = eventOf(call, a.tsevent(i));
    if (event == nullptr)
      return;
    if (PITavlix::removeTSEvent(plot, event) != 0) {
      call.fail(RemoteApi::RETURN_COMMAND_FAILED,
                "Failed to complete RemoveTSEvent; error at location" + convertToString(static_cast<unsigned>(i)));
      return;
    }
    if (call.ids().tsEventRemoveByPluginId(a.tsevent(i)) != 0) {
      call.failed("Failed to remove TS Event ID from internal mappings; check console and/or Plug-in console for "
                  "error messages");
      return;
    }
  }
}

// The text changes before the time; the host reports neither.
void setTSEvent(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::SetTSEvent>();
  void* event = eventOf(call, a.tsevent());
  if (event == nullptr)
    return;
  if (a.event().has_text())
    PITavlix::setTSEventText(event, a.event().text());
  if (a.event().has_time())
    PITavlix::setTSEventTime(event, a.event().time());
}

void getTSEvent(Call& call)
{
  void* event = eventOf(call, call.command<PT>().gettsevent());
  if (event == nullptr)
    return;
  const double time = PITavlix::getTSEventTime(event);
  const std::string text = PITavlix::getTSEventText(event);
  RemoteApi::PITavlix::TSEvent& reply = *call.reply<PR>().mutable_tsevent();
  reply.set_time(time);
  reply.set_text(text);
}

void retrieveTSEvents(Call& call)
{
  int plot = 0;
  if (!plotOf(call, call.command<PT>().retrievetsevents(), plot))
    return;
  std::vector<void*> events;
  if (PITavlix::retrieveTSEvents(plot, &events) != 0) {
    call.failed("Failed to execute RetrieveTSEvents; check console and/or Plug-in console for error messages");
    return;
  }
  auto& reply = call.reply<PR>();  // present even without an event
  for (void* event : events)
    reply.add_ids(call.ids().tsEventPlugin(event));
}

// Forgets the ids of this plot's events only (learnt from the host before the
// clearing): ids of events on other plots stay valid and no id is reused. When
// the plot's events cannot be listed, nothing is cleared.
void clearTSEvents(Call& call)
{
  int plot = 0;
  if (!plotOf(call, call.command<PT>().cleartsevents(), plot))
    return;
  std::vector<void*> events;
  if (PITavlix::retrieveTSEvents(plot, &events) != 0 || PITavlix::clearTSEvents(plot) != 0) {
    call.failed("Failed to execute ClearTSEvents; check console and/or Plug-in console for error messages");
    return;
  }
  for (void* event : events)
    call.ids().tsEventRemoveByInterfaceId(event);
}

}  // namespace RemoteApiLibrary
