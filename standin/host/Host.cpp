/*
 * Routes each service call of a plug-in to the handler registered for it, and keeps the records
 * around that: live handles, refusals, unserved calls, a journal and a counter of changes.
 * Families register handlers through serve or serveOperation as they are added. A call then goes
 * through callService, which tries test answers, whole services and shared ids in that order, and
 * dispatch_, which checks the record's kind, journals it, counts a change and runs the handler.
 * Diagnostics go to the console or a given stream, with repeated refusals held back by a limiter
 * per stream.
 */
#include "standin/host/Host.h"

#include <algorithm>
#include <iostream>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIFunctionParams.h"
#include "framework/binding/PIRecords.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/data/PIDataServices.h"
#include "framework/display/PIDisplayServices.h"
#include "framework/gui/PIGuiServices.h"
#include "core/String.h"
#include "standin/host/BindingFamily.h"
#include "standin/host/common_core/CommonCoreFamily.h"

namespace korvStandin
{
namespace
{
// Whether a served call changes nothing the host's models hold that a view of the
// scenario shows: the frequent calls that only read, or that only touch the plug-ins'
// timers, the binding's stack of plug-in handles or the plug-ins' widgets. Any other
// call counts as a change (Host::changes).
bool changesNothingShown(int serviceId, const void* record, RecordKind kind)
{
  // Stays -1 for an empty list or another kind of record, which matches none of the operations
  // numbered from 0 below, so such a call counts as a change.
  int operation = -1;
  if (kind == RecordKind::CatchAll)
  {
    // The cast relies on dispatch_ having matched the record against this kind beforehand.
    const auto& ints = static_cast<const PI_DATA_CATCHALL*>(record)->ints;
    operation = ints.empty() ? -1 : ints[0];
  }
  switch (serviceId)
  {
  // The handle stack that says which plug-in a call comes from (current, push, pop).
  case PI_SERVICE_OVERRIDE_THIS: return true;
  // A timeout made or removed (ravelin re-arms one every 10 ms); what its handler
  // changes is counted by the calls the handler makes.
  case PICommon::SERVICE_TIMEOUTS: return operation == 0 || operation == 1;
  case PICommon::SERVICE_APPLICATION_ID: return true;
  // The live-server indicator's status, colour and network flag read.
  case PICommon::SERVICE_SERVER_STATUS: return operation == 1 || operation == 3 || operation == 4;
  // "Is a scenario started?" (the one int of the question; a start carries more).
  case PIData::PI_SERVICE_SCENARIO_START:
  {
    if (kind != RecordKind::CatchAll)
      return false;
    const auto& r = *static_cast<const PI_DATA_CATCHALL*>(record);
    return r.ints.size() == 1 && r.strings.empty();
  }
  case PIData::PI_SERVICE_CLOCK:
    switch (operation)
    {
    case PIData::PI_CLOCK_GET_MODE:
    case PIData::PI_CLOCK_GET_TIME:
    case PIData::PI_CLOCK_GET_TALO:
    case PIData::PI_CLOCK_IS_PLAYING:
    case PIData::PI_CLOCK_GET_BEGIN:
    case PIData::PI_CLOCK_GET_END:
    case PIData::PI_CLOCK_GET_STEP:
    case PIData::PI_CLOCK_GET_USER_CONTROLS_DISABLED:
    case PIData::PI_CLOCK_GET_TIME_FORMAT:
    case PIData::PI_CLOCK_CONVERT_TIME:
    case PIData::PI_CLOCK_CONVERT_TO_SCENARIO_TIME: return true;
    default: return false;
    }
  case PIData::PI_SERVICE_GET_REFERENCE_YEAR:
  case PIData::PI_SERVICE_GET_HEADER:
  case PIData::PI_SERVICE_GET_DATA_POINT: return true;
  case PIData::PI_SERVICE_CATEGORY_DATA:
    return operation == PIData::PI_CATEGORY_ALL_OF_ENTITY || operation == PIData::PI_CATEGORY_SCENARIO_CATEGORIES ||
           operation == PIData::PI_CATEGORY_CURRENT_OF_ENTITY || operation == PIData::PI_CATEGORY_ENTITIES_BY_TEXT ||
           operation == PIData::PI_CATEGORY_ENTITIES_BY_VALUE;
  // Read: the entity's display record it may make on the way holds the defaults,
  // which show as no record does.
  case PIKorvid::PI_SERVICE_USE_ALIAS: return operation == PIKorvid::PI_USE_ALIAS_GET;
  // A plug-in's widgets, in its own windows.
  case PI_GUI_ENABLE:
  case PI_GUI_HAS_FOCUS:
  case PI_GUI_SHOWN:
  case PI_GUI_GET_VALUE_INT:
  case PI_GUI_GET_VALUE_DOUBLE:
  case PI_GUI_GET_VALUE_TEXT:
  case PI_GUI_SET_VALUE_INT:
  case PI_GUI_SET_VALUE_DOUBLE:
  case PI_GUI_SET_VALUE_TEXT: return true;
  // Leaving out a service that only reads merely raises the counter too often; listing one that
  // changes something would hide the change.
  default: return false;
  }
}
}

const char* applicationName(Application app)
{
  switch (app)
  {
  case Application::Korvid: return "Korvid";
  case Application::Tavlix: return "Tavlix";
  case Application::Korvid10: return "Korvid 10";
  case Application::Tavlix10: return "Tavlix 10";
  }
  return "?";
}

bool parseApplication(const std::string& text, Application& app)
{
  std::string key;
  // Blanks are dropped wherever they stand and letters lowered as ASCII, so " Tavlix 10" becomes
  // "tavlix10" and the names given by applicationName are read back. On failure app keeps its
  // value.
  for (char c : text)
  {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
      key += korvCore::asciiLower(c);
  }
  static const std::pair<const char*, Application> names[] = {
      {"korvid", Application::Korvid},
      {"tavlix", Application::Tavlix},
      {"korvid10", Application::Korvid10},
      {"tavlix10", Application::Tavlix10},
  };
  for (const auto& n : names)
  {
    if (key == n.first)
    {
      app = n.second;
      return true;
    }
  }
  return false;
}

int loadInMessage(Application app)
{
  switch (app)
  {
  case Application::Korvid: return PI_CLIENT_LOAD_IN_KORVID;
  case Application::Tavlix: return PI_CLIENT_LOAD_IN_TAVLIX;
  case Application::Korvid10: return PI_CLIENT_LOAD_IN_KORVID10;
  case Application::Tavlix10: return PI_CLIENT_LOAD_IN_TAVLIX10;
  }
  return PI_CLIENT_LOAD_IN_KORVID;
}

void* HostObjects::allocate(const std::string& kind)
{
  // A handle is a number from a counter, not the address of an object, so it must never be
  // dereferenced. The counter only moves forward here, so a destroyed handle is not given out
  // again.
  void* handle = reinterpret_cast<void*>(next_);
  next_ += 0x10;
  live_[handle] = kind;
  return handle;
}

bool HostObjects::isLive(void* handle) const { return live_.count(handle) != 0; }

std::string HostObjects::kind(void* handle) const
{
  auto it = live_.find(handle);
  return it == live_.end() ? std::string() : it->second;
}

bool HostObjects::destroy(void* handle)
{
  auto it = live_.find(handle);
  if (it == live_.end())
    return false;
  // The kind is copied because the erase frees it and the listeners still need it. Erasing first
  // means a listener finds the handle no longer live, and a second destroy from inside one returns
  // false instead of looping.
  const std::string kind = it->second;
  live_.erase(it);
  ++destroyed_;
  for (const DestroyListener& listener : listeners_)
    listener(handle, kind);
  return true;
}

Host::Host(std::unique_ptr<HostClock> clock) : clock_(std::move(clock))
{
  // Tests the member, since the parameter has been moved from. The binding family is added last,
  // when the host already has a clock.
  if (!clock_)
    clock_ = std::make_unique<RealTimeClock>();
  addFamily(std::make_unique<BindingFamily>());
}

Host::~Host() = default;

void Host::say(const std::string& text)
{
  if (console_ != nullptr)
    *console_ << "korvid-standin: " << text << std::endl;
}

void Host::refuse(const std::string& what, const std::string& reason, std::ostream* stream)
{
  // Each stream has its own limiter, so a line held back on one can still appear on another. A
  // null stream is an entry of its own and stands for the console.
  auto guard = std::find_if(refusalGuards_.begin(), refusalGuards_.end(),
                            [stream](const RefusalGuard& g) { return g.stream == stream; });
  if (guard == refusalGuards_.end())
  {
    refusalGuards_.emplace_back();
    refusalGuards_.back().stream = stream;
    // Looked up again because adding an element invalidates the iterator found above.
    guard = refusalGuards_.end() - 1;
  }
  // The whole line is what the limiter compares, so the same service refused for another reason is
  // a different line.
  const std::string line = what + " refused: " + reason;
  if (!guard->limiter.admit(line, clock_->now()))
    return;
  if (stream != nullptr)
    *stream << "korvid-standin: " << line << std::endl;
  else
    say(line);
}

void Host::tellRepeatedRefusals(bool all)
{
  const double now = clock_->now();
  for (RefusalGuard& guard : refusalGuards_)
  {
    // With all set, every pending summary is taken, whether due or not; otherwise only those due
    // by now.
    for (const korvCore::RepeatLimiter::Summary& s : all ? guard.limiter.takeAll() : guard.limiter.due(now))
    {
      const std::string line =
          (s.kind == korvCore::RepeatLimiter::OTHER_KINDS ? std::string("other refusals") : s.kind) + " " +
          korvCore::RepeatLimiter::moreText(s.suppressed);
      if (guard.stream != nullptr)
        *guard.stream << "korvid-standin: " << line << std::endl;
      else
        say(line);
    }
  }
}

void Host::reportProblem(const std::string& text)
{
  std::cerr << "korvid-standin: " << text << std::endl;
  // Before the common core family is added there is nowhere to put a notification, and the text
  // goes to the error stream alone.
  if (auto* core = family<CommonCoreFamily>())
    core->notifications().add(NotificationLog::Notification{text, 2, "korvid-standin", nullptr});
}

void Host::reportFileNotWritten(const std::string& error)
{
  // Every failure is counted but each text is reported once: three failures with the same error
  // add 3 here and give one report.
  ++filesNotWritten_;
  if (notWrittenSaid_.insert(error).second)
    reportProblem(error);
}

void Host::sendEvent(int event, void* data)
{
  // The host's own changes (a scenario file opened from its menu) come with an event.
  ++changes_;
  // A listener may add listeners while it runs: each event goes to those there now.
  const std::vector<EventListener> listeners = eventListeners_;
  for (const EventListener& listener : listeners)
    listener(event, data);
}

void Host::serve(int serviceId, RecordKind kind, ServiceHandler handler, const char* family)
{
  // An id is either served whole or split by sub-operation, never both: this drops its split
  // handlers, and serveOperation drops the whole one. After serve(7) and then serveOperation(7,
  // 1), operation 2 of service 7 is unserved.
  operations_.erase(serviceId);
  services_[serviceId] = Service{kind, std::move(handler), family ? family : ""};
}

void Host::serveOperation(int serviceId, int subOperation, ServiceHandler handler, const char* family)
{
  services_.erase(serviceId);
  // The kind is fixed because the sub-operation is read from the first int of a catch-all record.
  operations_[serviceId][subOperation] = Service{RecordKind::CatchAll, std::move(handler), family ? family : ""};
}

bool Host::serves(int serviceId) const { return services_.count(serviceId) != 0 || operations_.count(serviceId) != 0; }

std::string Host::operationFamily(int serviceId, int subOperation) const
{
  // An id served whole has no entry here, so it gives an empty name just as an unknown one does.
  auto id = operations_.find(serviceId);
  if (id == operations_.end())
    return std::string();
  auto op = id->second.find(subOperation);
  return op == id->second.end() ? std::string() : op->second.family;
}

void Host::forgetPlugin(void* plugin)
{
  ++changes_;
  for (const auto& family : families_)
    family->forgetPlugin(plugin);
}

void Host::forgetPluginCode(const void* codeInLibrary)
{
  // Null points into no library, so there is nothing to forget and no change to count.
  if (codeInLibrary == nullptr)
    return;
  ++changes_;
  for (const auto& family : families_)
    family->forgetPluginCode(codeInLibrary);
}

void Host::addFamily(std::unique_ptr<ServiceFamily> family)
{
  // Has to come before the move, which empties the pointer. While install runs, the family is not
  // yet in families_.
  family->install(*this);
  families_.push_back(std::move(family));
}

void Host::journalUnserved_(void* pluginHandle, int serviceId, void* record)
{
  if (!journal_.enabled())
    return;
  JournalEntry entry;
  entry.plugin = pluginHandle;
  entry.serviceId = serviceId;
  entry.record = record;
  // No snapshot is taken for an unserved call: an unknown service has no known kind to read the
  // record by.
  entry.served = false;
  journal_.add(std::move(entry));
}

void Host::setTestAnswer(int serviceId, int subOperation, ServiceHandler handler)
{
  // A sub-operation of -1 answers whatever has no answer of its own, and an empty handler answers
  // null. Setting the same pair again replaces the earlier answer.
  testAnswers_[{serviceId, subOperation}] = std::move(handler);
}

bool Host::testAnswer_(void* pluginHandle, int serviceId, void* record, void*& result)
{
  // The record's kind: the one its service takes, else (a shared id) a catch-all.
  auto served = services_.find(serviceId);
  const RecordKind kind = served != services_.end() ? served->second.kind : RecordKind::CatchAll;
  int subOperation = -1;
  // The record is checked before its ints are read, since nothing has matched it yet at this
  // point.
  if (kind == RecordKind::CatchAll && recordMatches(RecordKind::CatchAll, record))
  {
    const auto& ints = static_cast<const PI_DATA_CATCHALL*>(record)->ints;
    subOperation = ints.empty() ? -1 : ints[0];
  }
  // The exact pair wins over the general one: with answers for (5, 2) and (5, -1), operation 2
  // gets the first and operation 3 the second.
  auto answer = testAnswers_.find({serviceId, subOperation});
  if (answer == testAnswers_.end())
    answer = testAnswers_.find({serviceId, -1});
  if (answer == testAnswers_.end())
    return false;
  if (journal_.enabled())
  {
    JournalEntry entry;
    entry.plugin = pluginHandle;
    entry.serviceId = serviceId;
    entry.record = record;
    entry.served = true;
    entry.sent = snapshotRecord(kind, record);
    journal_.add(std::move(entry));
  }
  result = nullptr;
  if (answer->second)
  {
    ServiceRequest request{*this, pluginHandle, serviceId, record};
    // Copied so that a handler which sets a new answer for its own pair does not destroy itself
    // while running.
    ServiceHandler handler = answer->second;
    result = handler(request);
  }
  return true;
}

void* Host::callService(void* pluginHandle, int serviceId, void* record)
{
  // Test answers come before the tables, so they can replace a served call or supply one nobody
  // serves. Each counts as a change, even where the real service would only read.
  if (!testAnswers_.empty())
  {
    void* result = nullptr;
    if (testAnswer_(pluginHandle, serviceId, record, result))
    {
      ++changes_;
      return result;
    }
  }
  auto it = services_.find(serviceId);
  if (it != services_.end())
    return dispatch_(it->second, pluginHandle, serviceId, record);

  auto shared = operations_.find(serviceId);
  if (shared == operations_.end())
  {
    journalUnserved_(pluginHandle, serviceId, record);
    // The increment stands first so that misses are counted with reporting off too. Only the first
    // miss prints; if reporting was off at that time, later ones stay silent.
    if (unserved_[serviceId]++ == 0 && reportGaps_)
      std::cerr << "korvid-standin: service " << serviceId << " is not served by the stand-in host" << std::endl;
    return nullptr;
  }
  // A shared id: the sub-operation in ints[0] names the family that serves it.
  if (!recordMatches(RecordKind::CatchAll, record))
  {
    ++refused_;
    if (reportGaps_)
      refuse("service " + std::to_string(serviceId),
             std::string("a record that is not a ") + recordKindName(RecordKind::CatchAll), &std::cerr);
    return nullptr;
  }
  const auto& ints = static_cast<const PI_DATA_CATCHALL*>(record)->ints;
  // An empty list becomes -1 and is unserved unless a family registered that number.
  const int subOperation = ints.empty() ? -1 : ints[0];
  auto op = shared->second.find(subOperation);
  if (op == shared->second.end())
  {
    journalUnserved_(pluginHandle, serviceId, record);
    // Counted per pair, so each missing operation of a shared id gets its own first message.
    if (unservedOperations_[{serviceId, subOperation}]++ == 0 && reportGaps_)
      std::cerr << "korvid-standin: service " << serviceId << " operation " << subOperation
                << " is not served by the stand-in host" << std::endl;
    return nullptr;
  }
  return dispatch_(op->second, pluginHandle, serviceId, record);
}

void* Host::dispatch_(const Service& service, void* pluginHandle, int serviceId, void* record)
{
  // A mismatched record must not reach the handler, which reads it as the registered kind. It is
  // counted as refused and leaves no trace in the journal or in changes_.
  if (!recordMatches(service.kind, record))
  {
    ++refused_;
    if (reportGaps_)
      refuse("service " + std::to_string(serviceId),
             std::string("a record that is not a ") + recordKindName(service.kind), &std::cerr);
    return nullptr;
  }
  if (journal_.enabled())
  {
    JournalEntry entry;
    entry.plugin = pluginHandle;
    entry.serviceId = serviceId;
    entry.record = record;
    entry.served = true;
    // Taken before the handler runs, because handlers write their answers into the same record.
    entry.sent = snapshotRecord(service.kind, record);
    journal_.add(std::move(entry));
  }
  // Counted before the handler runs, and whether or not it changes anything in the end.
  if (!changesNothingShown(serviceId, record, service.kind))
    ++changes_;
  ServiceRequest request{*this, pluginHandle, serviceId, record};
  // Copy: a handler may register services and so move the map entry.
  ServiceHandler handler = service.handler;
  return handler(request);
}
}
