#ifndef KORV_STANDIN_HOST_BINDINGFAMILY_H
#define KORV_STANDIN_HOST_BINDINGFAMILY_H

#include <functional>
#include <set>
#include <vector>

#include "standin/host/Host.h"

namespace korvStandin
{
// Services of the binding itself: 16 the stack of plug-in handles that override the
// caller's own, 142 destroy a host object, 168 the host's garbage list of proxies.
class BindingFamily : public ServiceFamily
{
public:
  const char* name() const override { return "binding"; }
  void install(Host& host) override;

  const std::vector<void*>& overrideStack() const { return overrides_; }
  const std::set<void*>& garbage() const { return garbage_; }
  // Handles service 142 was asked to destroy, in order (known or not).
  const std::vector<void*>& destroyRequests() const { return destroyRequests_; }
  // When false, registrations on the garbage list are answered 0 (not collected).
  void setAcceptGarbage(bool accept) { acceptGarbage_ = accept; }
  // Called with each plug-in object withdrawn from the garbage list (168/1), which
  // every plug-in object does as it is destroyed: the host forgets it then.
  void onWithdraw(std::function<void(void* object)> listener) { withdrawListeners_.push_back(std::move(listener)); }

private:
  std::vector<void*> overrides_;
  std::set<void*> garbage_;
  std::vector<void*> destroyRequests_;
  bool acceptGarbage_ = true;
  std::vector<std::function<void(void*)>> withdrawListeners_;
};
}

#endif
