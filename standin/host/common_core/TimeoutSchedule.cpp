/*
 * Keeps pending timeouts in a map keyed by handle and fires the due ones in passes. Creating a
 * timeout allocates its handle from the shared host objects, and firing or removing it takes out
 * the map entry and destroys that handle. The firing state and pass number set by a pass decide
 * how timeouts created meanwhile are dated and whether they may still run in it.
 */
#include "standin/host/common_core/TimeoutSchedule.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>

#include "framework/gui/PIFunctor.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"

namespace korvStandin
{
namespace
{
// Rounds to the nearest microsecond, so a double just under 0.01 still gives 10000.
std::int64_t toMicroseconds(double seconds) { return std::llround(seconds * 1e6); }
}

TimeoutSchedule::TimeoutSchedule(HostObjects& objects) : objects_(objects) {}

void* TimeoutSchedule::create(int intervalMs, FunctorTwoParams__* callback, void* plugin, double now)
{
  if (callback == nullptr || intervalMs < 0)
    return nullptr;
  // Example: a handler due at 1.000 s but run at 1.035 s that asks for 10 ms gets 1.010 s, which
  // is still due in the same pass.
  const std::int64_t baseUs = firing_ ? firingDueUs_ : toMicroseconds(now);
  void* handle = objects_.allocate("timeout");
  pending_[handle] = Timeout{baseUs + static_cast<std::int64_t>(intervalMs) * 1000, intervalMs, nextSequence_++,
                             pass_, callback, plugin};
  return handle;
}

void TimeoutSchedule::release(void* handle) { objects_.destroy(handle); }

bool TimeoutSchedule::remove(void* handle)
{
  // An unknown or already fired handle stops here, so its host object is not destroyed twice.
  if (pending_.erase(handle) == 0)
    return false;
  release(handle);
  return true;
}

double TimeoutSchedule::dueTime(void* handle) const
{
  auto it = pending_.find(handle);
  return it == pending_.end() ? -1.0 : static_cast<double>(it->second.dueUs) / 1e6;
}

double TimeoutSchedule::nextDueTime() const
{
  if (pending_.empty())
    return -1.0;
  std::int64_t earliest = pending_.begin()->second.dueUs;
  for (const auto& entry : pending_)
    earliest = std::min(earliest, entry.second.dueUs);
  return static_cast<double>(earliest) / 1e6;
}

double TimeoutSchedule::waitBeforeNextPass(double now, double longest) const
{
  const double due = nextDueTime();
  return due < 0.0 ? longest : std::min(longest, std::max(0.0, due - now));
}

std::size_t TimeoutSchedule::runDue(const HostClock& clock, const std::function<void()>& betweenHandlers)
{
  if (firing_ || betweenHandlers_)
    return 0;  // a pass never starts inside another
  ++pass_;
  // Read once: a timeout falling due while handlers run waits for the next pass.
  const double now = clock.now();
  const std::int64_t nowUs = toMicroseconds(now);
  std::size_t fired = 0;
  bool spent = false;  // the handlers took the pass's budget
  while (fired < maxPerPass_)
  {
    // The earliest timeout that may fire in this pass; handlers can add and remove
    // timeouts, so look again every time.
    auto next = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
    {
      const Timeout& t = it->second;
      const bool madeInPass = t.createdInPass >= pass_;
      if (t.dueUs > nowUs || (madeInPass && (t.intervalMs == 0 || spent)))
        continue;
      if (next == pending_.end() || t.dueUs < next->second.dueUs ||
          (t.dueUs == next->second.dueUs && t.sequence < next->second.sequence))
        next = it;
    }
    if (next == pending_.end())
      break;
    void* handle = next->first;
    // Copied because the entry is erased before the callback, which may itself change the map.
    const Timeout due = next->second;
    pending_.erase(next);
    release(handle);
    ++fired;
    firing_ = true;
    firingDueUs_ = due.dueUs;
    // A throw must not leave firing_ set, or later passes would return 0 at once.
    try
    {
      due.callback->Call(nullptr, handle);
    }
    catch (const std::exception& e)
    {
      failures_.push_back(e.what());
    }
    catch (...)
    {
      failures_.push_back("unknown exception");
    }
    firing_ = false;
    if (betweenHandlers)
    {
      // What is made there counts from now, as outside a handler.
      struct Between
      {
        bool& on;
        explicit Between(bool& flag) : on(flag) { on = true; }
        // Clears the flag even when betweenHandlers throws, since that exception leaves runDue.
        ~Between() { on = false; }
      } between(betweenHandlers_);
      betweenHandlers();
    }
    // Time spent in betweenHandlers counts too, and once spent the budget stays spent for this
    // pass.
    spent = spent || clock.now() - now >= passBudget_;
  }
  return fired;
}

std::size_t TimeoutSchedule::forgetPlugin(void* plugin)
{
  // Handles are gathered first because remove erases from the map being walked.
  std::vector<void*> own;
  for (const auto& entry : pending_)
  {
    if (entry.second.plugin == plugin)
      own.push_back(entry.first);
  }
  for (void* handle : own)
    remove(handle);
  return own.size();
}
}
