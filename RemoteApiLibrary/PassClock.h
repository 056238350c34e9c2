#ifndef KORV_REMOTEAPILIBRARY_PASSCLOCK_H
#define KORV_REMOTEAPILIBRARY_PASSCLOCK_H

// The clock that the server's polling passes measure their budgets by (the session
// polls' and the discovery port's deadlines, the server manager's pass): the steady
// clock, or a test's source in its place, so that a test decides exactly when a
// budget runs out. Installing a source is not for product code; reading it is safe
// from every thread.

#include <chrono>

namespace RemoteApiLibrary {

using PassClockSource = std::chrono::steady_clock::time_point (*)();

// The installed source's reading (the steady clock's by default).
std::chrono::steady_clock::time_point passNow();

// Installs a source (null: the steady clock); answers the one installed before.
PassClockSource setPassClockSource(PassClockSource source);

}  // namespace RemoteApiLibrary

#endif
