/*
 * Answers the host's core common services for plug-ins. install() registers one member handler
 * with the host for each service id, and a request then reaches its handler through that
 * registration. A handler unpacks the request's record, works on one of the family's state objects
 * (identity, log, recorder, server state, status line, broker, timeout schedule) and writes its
 * answer into the record or through an address the plug-in sent there. The handlers' own return
 * value is null, except where service 323 passes on the result of the file registration handler.
 * Timeouts fire outside these requests, when the host's loop calls runDueTimeouts().
 */
#include "standin/host/common_core/CommonCoreFamily.h"

#include <sstream>

#include "framework/binding/PIRecords.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/common/PINamedServices.h"
#include "standin/host/CatchAllArgs.h"

namespace korvStandin
{
namespace
{
// The answer for a request that could not be carried out, where 0 means success. Named services
// start from it, so a bind without a text is answered with 1.
constexpr int kRefused = 1;

// The address the plug-in sent in pointers[i], as the type the service fixes.
template <class T>
T* sentAddress(const CatchAllArgs& args, std::size_t i)
{
  // Nothing checks the cast: T has to match what the plug-in stored for this service id and
  // sub-operation.
  return static_cast<T*>(args.pointerAt(i));
}

std::string pluginText(void* plugin)
{
  std::ostringstream out;
  out << "plug-in " << plugin;
  return out.str();
}
}

CommonCoreFamily::CommonCoreFamily() = default;
CommonCoreFamily::~CommonCoreFamily() = default;

// The schedule is made before any handler is registered, so serveTimeouts can use it without a
// null test. The registered handlers hold this family's address, so the family has to stay alive
// for as long as the host may call them.
void CommonCoreFamily::install(Host& host)
{
  host_ = &host;
  timeouts_ = std::make_unique<TimeoutSchedule>(host.objects());
  // The inner handler outlives this call, so it copies the member pointer; the reference to the
  // host is used only while registering.
  const auto serveWith = [this, &host](int id, RecordKind kind, void* (CommonCoreFamily::*member)(ServiceRequest&)) {
    host.serve(id, kind, [this, member](ServiceRequest& request) { return (this->*member)(request); }, name());
  };
  serveWith(PICommon::SERVICE_TOOLKIT_VERSION, RecordKind::CatchAll, &CommonCoreFamily::serveToolkit);
  // These five ids share one handler, which tells them apart again by the request's service id.
  // Bare means the record pointer is the argument itself, not a catch-all structure with a
  // sub-operation.
  for (int id : {PICommon::SERVICE_APPLICATION_NAME, PICommon::SERVICE_APPLICATION_ID, PICommon::SERVICE_APPLICATION_VERSION,
                 PICommon::SERVICE_APPLICATION_PLUGIN_VERSION, PICommon::SERVICE_UNLOAD_SELF})
    serveWith(id, RecordKind::Bare, &CommonCoreFamily::serveIdentity);
  serveWith(PICommon::SERVICE_DEBUG_PRINT, RecordKind::Bare, &CommonCoreFamily::serveDebugPrint);
  serveWith(PICommon::SERVICE_STATUS_TEXT, RecordKind::Bare, &CommonCoreFamily::serveStatusText);
  serveWith(PICommon::SERVICE_SERVER_STATUS, RecordKind::CatchAll, &CommonCoreFamily::serveServerState);
  serveWith(PICommon::SERVICE_TIMEOUTS, RecordKind::CatchAll, &CommonCoreFamily::serveTimeouts);
  serveWith(PICommon::SERVICE_NAMED_SERVICES, RecordKind::CatchAll, &CommonCoreFamily::serveNamedServices);
  serveWith(PICommon::SERVICE_RECORDING, RecordKind::CatchAll, &CommonCoreFamily::serveRecording);
  serveWith(PICommon::SERVICE_NOTIFY, RecordKind::CatchAll, &CommonCoreFamily::serveNotifications);
  serveWith(PICommon::SERVICE_PLUGIN_VERSION_TRIPLE, RecordKind::CatchAll, &CommonCoreFamily::serveVersionTriple);
  serveWith(PICommon::SERVICE_RANGE_CALCULATION, RecordKind::CatchAll, &CommonCoreFamily::serveRangeCalculation);
  serveWith(PICommon::SERVICE_EARTH_ECLIPSE, RecordKind::CatchAll, &CommonCoreFamily::serveEarthEclipse);
}

std::size_t CommonCoreFamily::runDueTimeouts(const std::function<void()>& betweenHandlers)
{
  // Before install() there is neither a host nor a schedule, so nothing can be due.
  if (host_ == nullptr)
    return 0;
  // The failure list carries over from earlier passes. Remembering its length tells the new
  // entries from the old: with 3 failures before and 5 after, entries 3 and 4 are reported and the
  // first three are not repeated.
  const std::size_t failuresBefore = timeouts_->handlerFailures().size();
  const std::size_t fired = timeouts_->runDue(host_->clock(), betweenHandlers);
  const auto& failures = timeouts_->handlerFailures();
  for (std::size_t i = failuresBefore; i < failures.size(); ++i)
    host_->say("a timeout handler failed: " + failures[i]);
  return fired;
}

void CommonCoreFamily::forgetPlugin(void* plugin)
{
  // The schedule is missing until install() has run, while the broker is a plain member and can be
  // asked at any time.
  if (timeouts_)
    timeouts_->forgetPlugin(plugin);
  services_.forgetPlugin(plugin);
}

void* CommonCoreFamily::serveToolkit(ServiceRequest& request)
{
  CatchAllArgs args(request.as<PI_DATA_CATCHALL>());
  switch (args.subOperation())
  {
  case 0:  // register: ints [0, major, minor, answer]
    if (args.hasInts(4))
    {
      const bool accepted = identity_.registerToolkit(request.plugin, args.intAt(1), args.intAt(2));
      // Here 0 means accepted and 1 refused, the reverse of sub-operations 1 and 2 below, where 1
      // means yes.
      args.setInt(3, accepted ? 0 : 1);
      // The 1.6 in this text is written out by hand and has to change together with kFoxMajor and
      // kFoxMinor.
      if (!accepted)
        request.host.say("refused FOX " + std::to_string(args.intAt(1)) + "." + std::to_string(args.intAt(2)) +
                         " of " + pluginText(request.plugin) + " (the host uses FOX 1.6)");
    }
    break;
  case 1: args.setInt(1, identity_.toolkitAgreed(request.plugin) ? 1 : 0); break;
  case 2: args.setInt(1, identity_.directAccess(request.plugin) ? 1 : 0); break;
  default: break;
  }
  return nullptr;
}

void* CommonCoreFamily::serveIdentity(ServiceRequest& request)
{
  const Application app = request.host.application();
  // The record is the address the answer goes to, and its type depends on the id: a std::string
  // for the name, an int for the id, a double for either version. A null address is skipped.
  switch (request.serviceId)
  {
  case PICommon::SERVICE_APPLICATION_NAME:
    if (auto* name = static_cast<std::string*>(request.record))
      *name = ApplicationIdentity::name(app);
    break;
  case PICommon::SERVICE_APPLICATION_ID:
    if (auto* id = static_cast<int*>(request.record))
      *id = ApplicationIdentity::id(app);
    break;
  case PICommon::SERVICE_APPLICATION_VERSION:
    if (auto* version = static_cast<double*>(request.record))
      *version = ApplicationIdentity::version(app);
    break;
  case PICommon::SERVICE_APPLICATION_PLUGIN_VERSION:
    if (auto* version = static_cast<double*>(request.record))
      *version = ApplicationIdentity::interfaceVersionNumber(request.host.buildNumber());
    break;
  // This only notes the wish; nothing is unloaded during the call. Whoever runs the plug-ins finds
  // it in identity().unloadRequests(), where a plug-in that asks twice stands twice.
  case PICommon::SERVICE_UNLOAD_SELF:
    identity_.requestUnload(request.plugin);
    request.host.say(pluginText(request.plugin) + " asked to be unloaded");
    break;
  default: break;
  }
  return nullptr;
}

void* CommonCoreFamily::serveDebugPrint(ServiceRequest& request)
{
  const char* text = static_cast<const char*>(request.record);
  if (text == nullptr)
    return nullptr;
  // The log keeps the text as sent, line ends included. Only the copy for the console is trimmed,
  // so "ready\r\n" is logged whole and shown as "debug: ready".
  notifications_.addDebug(NotificationLog::DebugLine{text, request.plugin});
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  request.host.say("debug: " + line);
  return nullptr;
}

void* CommonCoreFamily::serveStatusText(ServiceRequest& request)
{
  if (const char* text = static_cast<const char*>(request.record))
  {
    statusLine_.show(text);
    // A plug-in clears the line with an empty text: nothing to tell.
    if (!statusLine_.text().empty())
      request.host.say("status: " + statusLine_.text());
  }
  return nullptr;
}

void* CommonCoreFamily::serveServerState(ServiceRequest& request)
{
  CatchAllArgs args(request.as<PI_DATA_CATCHALL>());
  switch (args.subOperation())
  {
  case 0:
    if (const int* status = sentAddress<int>(args, 0))
    {
      // Only a change is told, so a feed that repeats its status does not fill the console: from
      // 0, the statuses 2, 2, 0 give two lines.
      if (server_.setStatus(*status))
      {
        // The status indicator in words: 2 while a live feed delivers data, 0 once quiet.
        const std::string meaning = *status == 2   ? "live data arriving"
                                    : *status == 0 ? "no live data"
                                                   : "status " + std::to_string(*status);
        request.host.say("live server indicator: " + meaning);
      }
    }
    break;
  case 1:
    if (int* status = sentAddress<int>(args, 0))
      *status = server_.status();
    break;
  case 2:
    if (const unsigned int* color = sentAddress<unsigned int>(args, 0))
      server_.setColor(*color);
    break;
  case 3:
    if (unsigned int* color = sentAddress<unsigned int>(args, 0))
      *color = server_.color();
    break;
  // The networking switch is answered in the record's ints, unlike status and colour, which travel
  // through addresses.
  case 4: args.setInt(1, server_.networkEnabled() ? 1 : 0); break;
  default: break;
  }
  return nullptr;
}

void* CommonCoreFamily::serveTimeouts(ServiceRequest& request)
{
  CatchAllArgs args(request.as<PI_DATA_CATCHALL>());
  switch (args.subOperation())
  {
  case 0:  // create: ints [0, interval]; pointers [functor, address of the handle]
    if (args.hasInts(2) && args.hasPointers(2))
    {
      void** answer = sentAddress<void*>(args, 1);
      // Without a place for the handle no timeout is created, since the plug-in could not name it
      // later to remove it.
      if (answer == nullptr)
        break;
      *answer = timeouts_->create(args.intAt(1), sentAddress<FunctorTwoParams__>(args, 0), request.plugin,
                                  request.host.clock().now());
    }
    break;
  case 1:  // remove: pointers [address of the handle]; fired and unknown handles are accepted
    // The plug-in sends the address of its handle, not the handle, so it is read through one more
    // level. The plug-in's variable is not cleared here.
    if (void* const* held = sentAddress<void*>(args, 0))
      timeouts_->remove(*held);
    break;
  default: break;
  }
  return nullptr;
}

void* CommonCoreFamily::serveNamedServices(ServiceRequest& request)
{
  CatchAllArgs args(request.as<PI_DATA_CATCHALL>());
  // Slot 1 of the ints takes the answer and pointer 0 the object, so a record without them is left
  // untouched.
  if (!args.hasInts(2) || !args.hasPointers(1))
    return nullptr;
  void* object = args.pointerAt(0);
  const std::string text = args.stringAt(0);
  const bool hasText = args.hasStrings(1);
  int answer = kRefused;
  // The object's type follows the sub-operation: a client for bind and unbind, a service for the
  // registrations, a vector of strings for the names by type.
  switch (args.subOperation())
  {
  case PICommon::NAMED_BIND:
    if (hasText)
      answer = services_.bind(text, static_cast<PICommon::ServiceClient*>(object), request.plugin);
    break;
  case PICommon::NAMED_UNBIND:
    if (hasText)
      answer = services_.unbind(text, static_cast<PICommon::ServiceClient*>(object));
    break;
  case PICommon::NAMED_REGISTER: answer = services_.registerService(static_cast<PICommon::Service*>(object), request.plugin); break;
  case PICommon::NAMED_UNREGISTER: answer = services_.unregisterService(static_cast<PICommon::Service*>(object)); break;
  case PICommon::NAMED_REGISTER_TYPE:
    if (hasText)
      answer = services_.registerType(text, static_cast<PICommon::Service*>(object));
    break;
  case PICommon::NAMED_NAMES_BY_TYPE:
    // Here the object is where the result goes, and its previous contents are replaced. The answer
    // 0 says the list was written, even if it is empty.
    if (hasText && object != nullptr)
    {
      *static_cast<std::vector<std::string>*>(object) = services_.namesOfType(text);
      answer = 0;
    }
    break;
  // An unknown sub-operation leaves before the answer is written, so slot 1 keeps what the plug-in
  // put there.
  default: return nullptr;
  }
  args.setInt(1, answer);
  return nullptr;
}

void* CommonCoreFamily::serveRecording(ServiceRequest& request)
{
  CatchAllArgs args(request.as<PI_DATA_CATCHALL>());
  switch (args.subOperation())
  {
  case 1:  // start: ints [1, answer, force, interval, by date]; doubles [length, start, halt]; strings [name]
    if (args.hasInts(5) && args.hasDoubles(3) && args.hasStrings(1))
    {
      RecordingRequest r;
      r.fileName = args.stringAt(0);
      r.forceOverwrite = args.intAt(2) != 0;
      r.interval = args.intAt(3) != 0;
      r.organizeByDate = args.intAt(4) != 0;
      r.length = args.doubleAt(0);
      r.autoStartTime = args.doubleAt(1);
      r.autoHaltTime = args.doubleAt(2);
      // The recorder's code goes back unchanged. A start while a recording is active gives 1, for
      // example, and the console line is left out.
      const int code = recorder_.start(r);
      args.setInt(1, code);
      if (code == 0)
        request.host.say("recording to \"" + r.fileName + "\"");
    }
    break;
  case 2:
    if (args.hasInts(2))
    {
      const int code = recorder_.stop();
      args.setInt(1, code);
      if (code == 0)
        request.host.say("recording stopped");
    }
    break;
  default:
    // Sub-operations other than 1 and 2 belong to the file registrations, and their handler's
    // result is returned as it is. A start or stop with too few arguments does not come here; it
    // ends without an answer.
    if (fileRegistrations_)
      return fileRegistrations_(request);
    break;
  }
  return nullptr;
}

void* CommonCoreFamily::serveNotifications(ServiceRequest& request)
{
  CatchAllArgs args(request.as<PI_DATA_CATCHALL>());
  switch (args.subOperation())
  {
  case 0:
    // A level of 8, say, is refused and the old one stays; the plug-in gets no answer, only the
    // console tells.
    if (args.hasInts(2) && !notifications_.setLevel(args.intAt(1)))
      request.host.say("ignored notification level " + std::to_string(args.intAt(1)) + " (levels are 0 to 7)");
    break;
  case 1: args.setInt(1, notifications_.level()); break;
  case 2:  // ints [2, severity]; strings [text, channel]
    if (args.hasInts(2) && args.hasStrings(1))
    {
      NotificationLog::Notification message{args.stringAt(0), args.intAt(1), args.stringAt(1), request.plugin};
      // Showing comes before adding because the message is moved into the log and is not usable
      // afterwards. At the default level 5, severity 4 is shown and kept, while severity 6 is only
      // kept.
      if (notifications_.shown(message.severity))
        request.host.say(NotificationLog::describe(message));
      notifications_.add(std::move(message));
    }
    break;
  default: break;
  }
  return nullptr;
}

void* CommonCoreFamily::serveVersionTriple(ServiceRequest& request)
{
  CatchAllArgs args(request.as<PI_DATA_CATCHALL>());
  if (args.subOperation() != 0)
    return nullptr;
  int* major = sentAddress<int>(args, 0);
  int* minor = sentAddress<int>(args, 1);
  int* revision = sentAddress<int>(args, 2);
  // All three addresses are needed before anything is written, so a plug-in never receives part of
  // a version.
  if (major == nullptr || minor == nullptr || revision == nullptr)
  {
    args.setInt(0, kRefused);
    return nullptr;
  }
  const ApplicationIdentity::VersionTriple v = ApplicationIdentity::interfaceVersion(request.host.buildNumber());
  *major = v.major;
  *minor = v.minor;
  *revision = v.revision;
  // Slot 0 brought the sub-operation in and carries the answer out, so the sub-operation has to be
  // read before this point.
  args.setInt(0, 0);
  return nullptr;
}

void* CommonCoreFamily::serveRangeCalculation(ServiceRequest& request)
{
  // ints [0, earth model]; pointers [begin id, end id, calculation mask, answer]
  CatchAllArgs args(request.as<PI_DATA_CATCHALL>());
  // There is no status slot for this service: on any refusal the answer keeps the plug-in's
  // preset, which is how the caller can tell.
  if (!rangeCalculator_ || args.subOperation() != 0 || !args.hasInts(2) || !args.hasPointers(4))
    return nullptr;
  const auto* begin = sentAddress<unsigned long>(args, 0);
  const auto* end = sentAddress<unsigned long>(args, 1);
  // A mask, not a number: altitude, calculation 3, arrives as bit 2, the value 4.
  const auto* calculation = sentAddress<unsigned long>(args, 2);
  auto* answer = sentAddress<double>(args, 3);
  const int earthModel = args.intAt(1);
  if (begin == nullptr || end == nullptr || calculation == nullptr || answer == nullptr || earthModel < 0 ||
      earthModel > 3)
    return nullptr;
  // The calculator works on a local value, so one that fails after writing to it cannot disturb
  // the plug-in's preset.
  double value = 0.0;
  if (rangeCalculator_(*begin, *end, *calculation, earthModel, value))
    *answer = value;
  return nullptr;
}

void* CommonCoreFamily::serveEarthEclipse(ServiceRequest& request)
{
  // ints [0, status]; pointers [entity id, answer flag]
  CatchAllArgs args(request.as<PI_DATA_CATCHALL>());
  if (!eclipseTest_ || args.subOperation() != 0 || !args.hasInts(2) || !args.hasPointers(2))
    return nullptr;
  const auto* entity = sentAddress<unsigned long>(args, 0);
  auto* flag = sentAddress<bool>(args, 1);
  if (entity == nullptr || flag == nullptr)
    return nullptr;
  bool eclipsed = false;
  if (eclipseTest_(*entity, eclipsed))
  {
    *flag = eclipsed;
    // The status becomes 0 only when the test gave a result; otherwise both the status and the
    // flag stay as the plug-in set them.
    args.setInt(1, 0);
  }
  return nullptr;
}
}
