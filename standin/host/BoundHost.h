#ifndef KORV_STANDIN_HOST_BOUNDHOST_H
#define KORV_STANDIN_HOST_BOUNDHOST_H

// A stand-in host with every service family and an initialised scenario, on a clock
// that stands at 0, bound as the host of the plug-in code linked into the program
// while the object lives: what a benchmark drives plug-in code with without loading a
// plug-in. At its end the plug-in side's proxies and functors go (PI_CleanUpPlugin)
// and the binding is cleared. One at a time.

#include <memory>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIObject.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/data/DataFamily.h"

namespace korvStandin
{
class BoundHost
{
public:
  BoundHost() : host_(std::make_unique<Host>(std::make_unique<VirtualClock>(0.0)))
  {
    host_->setReportGaps(false);
    installServiceFamilies(*host_);
    g_FunctionMap = host_.get();
    g_This = &token_;
    scenario().initialize(ScenarioSource{});
  }
  ~BoundHost()
  {
    PI_CleanUpPlugin();
    g_FunctionMap = nullptr;
    g_This = nullptr;
  }
  BoundHost(const BoundHost&) = delete;
  BoundHost& operator=(const BoundHost&) = delete;

  Host& host() { return *host_; }
  Scenario& scenario() { return host_->family<DataFamily>()->scenario(); }

private:
  std::unique_ptr<Host> host_;
  int token_ = 0;
};
}

#endif
