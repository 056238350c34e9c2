#ifndef KORV_STANDIN_HOST_COMMON_CORE_COMMONCOREFAMILY_H
#define KORV_STANDIN_HOST_COMMON_CORE_COMMONCOREFAMILY_H

#include <cstddef>
#include <functional>
#include <memory>

#include "standin/host/Host.h"
#include "standin/host/common_core/ApplicationIdentity.h"
#include "standin/host/common_core/LiveDataState.h"
#include "standin/host/common_core/NotificationLog.h"
#include "standin/host/common_core/ServiceBroker.h"
#include "standin/host/common_core/TimeoutSchedule.h"

namespace korvStandin
{
// The host's core common services:
//   15 FOX release agreement, 300-304 identity and unload request, 305 debug print,
//   307 status-line text, 309 server status and networking switch, 317 timeouts, 322 named services,
//   323 recording (sub-operations 1 and 2), 325 notification log, 326 interface
//   version triple, 436 range calculations, 438 earth-eclipse test.
// Notifications, debug prints and unload requests are shown on the host's console.
class CommonCoreFamily : public ServiceFamily
{
public:
  CommonCoreFamily();
  ~CommonCoreFamily() override;

  const char* name() const override { return "common-core"; }
  void install(Host& host) override;

  // Fires the timeouts that are due on the host's clock. The program's main loop
  // calls it on every pass (serving the window system's input between the handlers,
  // TimeoutSchedule::runDue); tests call it after advancing the virtual clock.
  std::size_t runDueTimeouts(const std::function<void()>& betweenHandlers = {});
  // Drops what a plug-in left with the host (its timeouts, services and bindings),
  // for a plug-in unloaded while others keep running. Not needed at shut-down,
  // when nothing fires after the plug-ins have closed.
  void forgetPlugin(void* plugin) override;

  ApplicationIdentity& identity() { return identity_; }
  NotificationLog& notifications() { return notifications_; }
  Recorder& recorder() { return recorder_; }
  ServerState& server() { return server_; }
  StatusLine& statusLine() { return statusLine_; }
  ServiceBroker& services() { return services_; }
  // The schedule exists once the family is installed (its handles are host objects).
  TimeoutSchedule& timeouts() { return *timeouts_; }

  // Service 323 also carries the file-open and file-export registrations (every
  // sub-operation other than 1 and 2). Whoever serves them hands their handler here.
  void setFileRegistrationHandler(ServiceHandler handler) { fileRegistrations_ = std::move(handler); }

  // The scenario's answers to range calculations and earth-eclipse tests. Until one
  // is set, both services answer "not available" (the callers' presets stay).
  // A calculator answers false when it cannot compute the value.
  typedef std::function<bool(unsigned long begin, unsigned long end, unsigned long calculation, int earthModel,
                             double& value)>
      RangeCalculator;
  typedef std::function<bool(unsigned long entity, bool& eclipsed)> EclipseTest;
  void setRangeCalculator(RangeCalculator calculator) { rangeCalculator_ = std::move(calculator); }
  void setEclipseTest(EclipseTest test) { eclipseTest_ = std::move(test); }

private:
  void* serveToolkit(ServiceRequest& request);
  void* serveIdentity(ServiceRequest& request);
  void* serveDebugPrint(ServiceRequest& request);
  void* serveStatusText(ServiceRequest& request);
  void* serveServerState(ServiceRequest& request);
  void* serveTimeouts(ServiceRequest& request);
  void* serveNamedServices(ServiceRequest& request);
  void* serveRecording(ServiceRequest& request);
  void* serveNotifications(ServiceRequest& request);
  void* serveVersionTriple(ServiceRequest& request);
  void* serveRangeCalculation(ServiceRequest& request);
  void* serveEarthEclipse(ServiceRequest& request);

  Host* host_ = nullptr;
  ApplicationIdentity identity_;
  NotificationLog notifications_;
  Recorder recorder_;
  ServerState server_;
  StatusLine statusLine_;
  ServiceBroker services_;
  std::unique_ptr<TimeoutSchedule> timeouts_;
  ServiceHandler fileRegistrations_;
  RangeCalculator rangeCalculator_;
  EclipseTest eclipseTest_;
};
}

#endif
