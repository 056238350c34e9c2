#ifndef KORV_STANDIN_HOST_COMMON_CORE_TIMEOUTSCHEDULE_H
#define KORV_STANDIN_HOST_COMMON_CORE_TIMEOUTSCHEDULE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class FunctorTwoParams__;

namespace korvStandin
{
class HostClock;
class HostObjects;

// The host's one-shot timeouts. Each fires once, when the host's clock has passed
// its due time, by calling its functor with a null sender and the timeout's handle
// as data; it is gone before its functor runs, so removing it from its own handler,
// or later, is accepted like any unknown handle.
//
// Time runs on the host's clock (seconds), kept in whole microseconds so that
// repeated intervals add up exactly. While a timeout fires, the host's time is that
// timeout's due time: a handler that creates the next timeout schedules it from
// there, so a chain re-armed every 10 ms fires 10 times when the clock jumps 100 ms.
// An interval of 0 fires on the next pass, never in the pass that created it.
//
// A pass is bounded in the host's time too: once its handlers have taken
// passBudget() seconds, the timeouts they create wait for the next pass, while those
// pending when the pass began still fire, each once. A handler that does a slice of
// long work and re-arms itself (a chain behind the clock is due again at once) thus
// fires once a pass, not until its work is done, and the rest of the host's turn (its
// windows, its end) follows each slice.
class TimeoutSchedule
{
public:
  // Handles come from the host's objects, so they are never reused.
  explicit TimeoutSchedule(HostObjects& objects);

  // The new timeout's handle; null for a null functor or a negative interval.
  void* create(int intervalMs, FunctorTwoParams__* callback, void* plugin, double now);
  // True when the handle named a pending timeout (now removed).
  bool remove(void* handle);
  // One pass at the clock's time: fires the timeouts due then, earliest first
  // (creation order among equals), including those that handlers create in this pass
  // and that fall due by then, until the handlers have taken passBudget() of the
  // clock. Answers how many fired. A pass fires at most maxFiringsPerPass(); the rest
  // wait for the next pass. `betweenHandlers`, when given, runs after each handler
  // (the host's loop serves the window system's input there, between two plug-ins'
  // slices of work); no pass starts inside it.
  std::size_t runDue(const HostClock& clock, const std::function<void()>& betweenHandlers = {});
  // Drops the pending timeouts of a plug-in that is going away.
  std::size_t forgetPlugin(void* plugin);

  bool isPending(void* handle) const { return pending_.count(handle) != 0; }
  std::size_t pendingCount() const { return pending_.size(); }
  // Seconds on the host's clock when a pending timeout falls due; negative if unknown.
  double dueTime(void* handle) const;
  // Seconds on the host's clock when the earliest pending timeout falls due (a timeout of
  // 0 ms is due when it was made); negative when none is pending. A host's loop waits no
  // longer than this before its next pass.
  double nextDueTime() const;
  // Seconds a host's loop may wait at `now` before its next pass: until the earliest
  // pending timeout falls due, and `longest` at most (0 when one is due already).
  double waitBeforeNextPass(double now, double longest) const;
  void setMaxFiringsPerPass(std::size_t n) { maxPerPass_ = n == 0 ? 1 : n; }
  std::size_t maxFiringsPerPass() const { return maxPerPass_; }
  // Seconds of the host's clock after which a pass fires only the timeouts that were
  // pending when it began.
  static constexpr double kPassBudget = 0.1;
  void setPassBudget(double seconds) { passBudget_ = seconds; }
  double passBudget() const { return passBudget_; }
  // Messages of handlers that threw (the pass goes on with the next timeout).
  const std::vector<std::string>& handlerFailures() const { return failures_; }

private:
  struct Timeout
  {
    std::int64_t dueUs;
    int intervalMs;
    std::uint64_t sequence;
    std::uint64_t createdInPass;
    FunctorTwoParams__* callback;
    void* plugin;
  };

  void release(void* handle);

  HostObjects& objects_;
  std::map<void*, Timeout> pending_;
  std::uint64_t nextSequence_ = 0;
  std::uint64_t pass_ = 0;
  bool firing_ = false;
  bool betweenHandlers_ = false;  // in what runDue runs between two handlers
  std::int64_t firingDueUs_ = 0;
  std::size_t maxPerPass_ = 100000;
  double passBudget_ = kPassBudget;
  std::vector<std::string> failures_;
};
}

#endif
