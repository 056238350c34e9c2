#ifndef KORV_STANDIN_HOST_HOST_H
#define KORV_STANDIN_HOST_HOST_H

// The stand-in host: it implements the host side of the plug-in interface over
// models of its own. Service families (binding, common, data, display, gui,
// plotting) register the ids they serve; callService dispatches by id. A few
// catch-all ids are shared by families, each serving its own sub-operations
// (ints[0]): those are routed by (id, sub-operation). An id or sub-operation that
// nothing serves leaves the record untouched and answers null, exactly what a
// plug-in sees with no host, and is reported once on standard error.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/RepeatLimiter.h"
#include "framework/binding/PIServerFunctionMap.h"
#include "standin/host/HostClock.h"
#include "standin/host/RequestJournal.h"
#include "standin/host/ServiceRecord.h"

namespace korvStandin
{
class Host;

// The applications a plug-in can be asked to load in.
enum class Application
{
  Korvid,
  Tavlix,
  Korvid10,
  Tavlix10
};

const char* applicationName(Application app);
// Parses "Korvid", "Tavlix", "Korvid 10", "Tavlix 10" (case and blanks ignored).
bool parseApplication(const std::string& text, Application& app);
// The client message that asks whether a plug-in loads in `app`.
int loadInMessage(Application app);

// The application events the host sends its plug-ins, with their data; an id is
// passed as the address of an unsigned 64-bit copy, valid during the call.
enum HostEvent : int
{
  kEventScenarioLoaded = 2,     // a new scenario exists (started or read from a file); no data
  kEventScenarioDeleting = 3,   // the scenario and every entity are about to go; no data
  kEventEntityRemoved = 4,      // an entity went: its id
  kEventPlatformAdded = 5,      // the new platform's id
  kEventBeamAdded = 6,          // the new beam's id
  kEventGateAdded = 7,          // the new gate's id
  kEventLaserAdded = 12,        // the new laser's id
  kEventDataFlushed = 13,       // an entity's data were flushed: its id
  kEventLobAdded = 14,          // the new line of bearing's id
  kEventLiveEnded = 15,         // the clock left live mode (free-wheel or simulation); no data
  kEventLiveStarted = 16,       // the initialised scenario's clock entered live mode; no data
  kEventPlatformsChanged = 17   // platforms whose headers changed: a std::set<std::uint64_t> of ids
};

// One service call being served.
struct ServiceRequest
{
  Host& host;
  void* plugin;  // the plug-in handle presented with the call
  int serviceId;
  void* record;

  template <class R>
  R& as() const
  {
    return *static_cast<R*>(record);
  }
};

typedef std::function<void*(ServiceRequest&)> ServiceHandler;

// A family of services: registers its handlers with the host.
class ServiceFamily
{
public:
  virtual ~ServiceFamily() = default;
  virtual const char* name() const = 0;
  virtual void install(Host& host) = 0;
  // What the family holds, as a JSON object text for the program's scenario dump
  // (under the family's name); empty when it has nothing to show.
  virtual std::string reportJson() const { return std::string(); }
  // Before a plug-in is unloaded: drops every callback, observer and handler of its
  // code that the family keeps, so nothing calls into a library that is gone.
  virtual void forgetPlugin(void* plugin) {}
  // Before a plug-in's library is closed: drops the objects the family keeps whose
  // code is in that library (an address of its code given), while that code is there
  // to destroy them.
  virtual void forgetPluginCode(const void* codeInLibrary) {}
};

// Handles of host objects: allocation, liveness and destruction (service 142).
class HostObjects
{
public:
  typedef std::function<void(void* handle, const std::string& kind)> DestroyListener;

  void* allocate(const std::string& kind);
  bool isLive(void* handle) const;
  std::string kind(void* handle) const;
  // Destroys a live handle and tells the listeners; false for an unknown handle.
  bool destroy(void* handle);
  std::size_t liveCount() const { return live_.size(); }
  std::size_t destroyedCount() const { return destroyed_; }
  void onDestroy(DestroyListener listener) { listeners_.push_back(std::move(listener)); }

private:
  std::uintptr_t next_ = 0x10000;
  std::map<void*, std::string> live_;
  std::size_t destroyed_ = 0;
  std::vector<DestroyListener> listeners_;
};

class Host final : public PIServerFunctionMap
{
public:
  // A host with the binding family installed, on `clock` (a real-time clock when null).
  explicit Host(std::unique_ptr<HostClock> clock = nullptr);
  ~Host();

  void reservedOperation() override {}

  void* callService(void* pluginHandle, int serviceId, void* record) override;

  // Registers the handler of one service id; a later registration replaces it.
  void serve(int serviceId, RecordKind kind, ServiceHandler handler, const char* family);
  // Registers the handler of one sub-operation of a catch-all id that several
  // families share; a later registration replaces it. An id is served either whole
  // (serve) or by sub-operation, never both: the later kind of registration wins.
  void serveOperation(int serviceId, int subOperation, ServiceHandler handler, const char* family);
  bool serves(int serviceId) const;
  // The family serving a sub-operation of a shared id; empty when none.
  std::string operationFamily(int serviceId, int subOperation) const;
  void addFamily(std::unique_ptr<ServiceFamily> family);
  // Tells every family that a plug-in is about to be unloaded.
  void forgetPlugin(void* plugin);
  // Tells every family that the library holding that code is about to be closed.
  void forgetPluginCode(const void* codeInLibrary);
  const std::vector<std::unique_ptr<ServiceFamily>>& families() const { return families_; }
  template <class F>
  F* family() const
  {
    for (const auto& f : families_)
    {
      if (auto* typed = dynamic_cast<F*>(f.get()))
        return typed;
    }
    return nullptr;
  }

  RequestJournal& journal() { return journal_; }
  HostClock& clock() { return *clock_; }
  HostObjects& objects() { return objects_; }

  Application application() const { return application_; }
  void setApplication(Application app) { application_ = app; }
  // The host's build number, compared with a plug-in's minimum version.
  int buildNumber() const { return 12800; }

  // Test hook, off until a test sets it: the service id (with `subOperation` -1
  // every request of it; else only the requests whose catch-all record carries
  // that sub-operation in ints[0]) is answered by `handler` instead of the
  // family that serves it, so that a test can make a request fail. The handler
  // writes the answer it wants where the wrapper reads it and returns the call's
  // result; a null handler answers nothing (the record stays untouched and the
  // result is null, what a plug-in sees when no host answers). The request is
  // journalled as served. A later setting for the same id and sub-operation
  // replaces the earlier one; clearTestAnswers() ends them all.
  void setTestAnswer(int serviceId, int subOperation, ServiceHandler handler);
  void clearTestAnswers() { testAnswers_.clear(); }

  // A number that grows whenever the host's models may have changed: at every served
  // call but the frequent ones that only read or only touch timers, the handle stack
  // and widgets (a test's answer counts too), every application event sent, and a
  // plug-in forgotten. While it stays the same, so does what the scenario, the
  // display services and the overlays hold (the clock's time aside, and the zones,
  // which plug-ins change directly: UTILS::GeoFilter::revision). The plan view reads
  // its scene again only when it, the time, a zone or the view changed.
  std::uint64_t changes() const { return changes_; }

  // The program's loop tells here when it turns, and when it turns again at once
  // because work is due (a plug-in's burst handled a slice a turn, which asks for its
  // next turn at once) rather than waiting for what comes next. While every turn goes
  // straight on the plan view leaves more of the core to that work. Without a loop
  // (tests that drive the host themselves) neither moves.
  void noteLoopTurn() { ++loopTurns_; }
  void noteLoopStraightOn() { ++loopStraightOn_; }
  std::uint64_t loopTurns() const { return loopTurns_; }
  std::uint64_t loopStraightOn() const { return loopStraightOn_; }

  // Ids asked for that nothing serves, with how often.
  const std::map<int, std::size_t>& unservedCalls() const { return unserved_; }
  // (id, sub-operation) asked for of shared ids that nothing serves, with how often.
  const std::map<std::pair<int, int>, std::size_t>& unservedOperations() const { return unservedOperations_; }
  // Records refused because they were not of the kind the service takes.
  std::size_t refusedRecords() const { return refused_; }
  // When false, unserved ids and refused records are not reported on standard error.
  void setReportGaps(bool on) { reportGaps_ = on; }

  // Where the host shows what a person would see (notifications, toasts, message
  // boxes, debug prints): the program sets standard output; tests leave it unset.
  void setConsole(std::ostream* console) { console_ = console; }
  // Writes one line "korvid-standin: <text>" to the console, if there is one.
  void say(const std::string& text);
  // A request the host refused: "<what> refused: <reason>" on the console (or on
  // `stream`, when given). A refusal that repeats (the same text: the same service
  // and reason) is said once; the later ones are only counted, and the count is said
  // by tellRepeatedRefusals, at most once a minute of the host's clock per refusal.
  void refuse(const std::string& what, const std::string& reason, std::ostream* stream = nullptr);
  // Says the counts of repeated refusals that are due ("<refusal> ... and 1,234
  // more"): those counted for a minute or more, or with `all` every count (the end
  // of the run). The program's loop calls it once a turn.
  void tellRepeatedRefusals(bool all = false);
  // A problem the person must know of that no request caused (a file that could not
  // be written): one line on standard error and an error in the host's notification
  // log. The caller says it once, not once per attempt.
  void reportProblem(const std::string& text);
  // A file a plug-in asked the host to write (its preferences, hot keys, views, rules,
  // a data file, bookmarks) was not written; `error` names the file and the reason.
  // Told as reportProblem tells it, the same text once a run, and counted: the run's
  // exit status is then 1, as for the host's own files.
  void reportFileNotWritten(const std::string& error);
  std::size_t filesNotWritten() const { return filesNotWritten_; }

  // Host application events (PIApplicationEvents_t, HostEvent below) for the
  // plug-ins. Whoever dispatches the plug-ins' client messages (the program, a test)
  // listens and passes each event on as the listen-to-events message; listeners
  // hear events in the order they were added.
  typedef std::function<void(int event, void* data)> EventListener;
  void addEventListener(EventListener listener) { eventListeners_.push_back(std::move(listener)); }
  void sendEvent(int event, void* data = nullptr);

  // Whether the run is ending: whoever runs the host's loop (the program's runner)
  // answers it, true from when the end was asked for (a signal, File > Quit, the
  // main window's close, the end of --duration) or the plug-ins are being closed. A
  // plug-in's long work learns of it through its progress dialog, which answers as
  // cancelled, so that the work stops and the run can end. Without a query: false.
  void setRunEndingQuery(std::function<bool()> query) { runEnding_ = std::move(query); }
  bool runEnding() const { return runEnding_ && runEnding_(); }

private:
  struct Service
  {
    RecordKind kind;
    ServiceHandler handler;
    std::string family;
  };

  void* dispatch_(const Service& service, void* pluginHandle, int serviceId, void* record);
  void journalUnserved_(void* pluginHandle, int serviceId, void* record);
  // True when a test answer took the call (its result in `result`).
  bool testAnswer_(void* pluginHandle, int serviceId, void* record, void*& result);

  std::unique_ptr<HostClock> clock_;
  std::map<int, Service> services_;
  std::map<int, std::map<int, Service>> operations_;  // shared ids: sub-operation -> service
  std::vector<std::unique_ptr<ServiceFamily>> families_;
  RequestJournal journal_;
  HostObjects objects_;
  Application application_ = Application::Korvid;
  std::map<std::pair<int, int>, ServiceHandler> testAnswers_;  // (id, sub-operation or -1)
  std::map<int, std::size_t> unserved_;
  std::map<std::pair<int, int>, std::size_t> unservedOperations_;
  std::size_t refused_ = 0;
  std::uint64_t changes_ = 0;
  std::uint64_t loopTurns_ = 0;
  std::uint64_t loopStraightOn_ = 0;
  bool reportGaps_ = true;
  std::ostream* console_ = nullptr;
  std::vector<EventListener> eventListeners_;
  std::function<bool()> runEnding_;
  // Repeated refusals, those said on the console and those said on another stream.
  struct RefusalGuard
  {
    korvCore::RepeatLimiter limiter{1, 60.0};
    std::ostream* stream = nullptr;  // null: the console
  };
  std::vector<RefusalGuard> refusalGuards_;
  std::size_t filesNotWritten_ = 0;
  std::set<std::string> notWrittenSaid_;
};
}

#endif
