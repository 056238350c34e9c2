/*
 * Reads time through a replaceable function pointer shared by all threads, falling back to the
 * steady clock while it is null.
 */
#include "RemoteApiLibrary/PassClock.h"

#include <atomic>

namespace RemoteApiLibrary {
namespace {

std::atomic<PassClockSource> g_source{nullptr};

}  // namespace

std::chrono::steady_clock::time_point passNow()
{
  // Loaded once, so the null test and the call see the same pointer.
  const PassClockSource source = g_source.load(std::memory_order_acquire);
  return source != nullptr ? source() : std::chrono::steady_clock::now();
}

PassClockSource setPassClockSource(PassClockSource source)
{
  return g_source.exchange(source, std::memory_order_acq_rel);
}

}  // namespace RemoteApiLibrary
