#ifndef KORV_REMOTEAPILIBRARY_PEERREPORTS_H
#define KORV_REMOTEAPILIBRARY_PEERREPORTS_H

// Lines about what a peer sent (frames out of sequence, refused requests) are kept
// readable when a peer misbehaves: of a run of one kind from one source the first
// three are printed, then one count once the run has been quiet for five seconds,
// or once a minute while it goes on.

#include "core/RepeatLimiter.h"

namespace RemoteApiLibrary {

constexpr double PEER_REPORT_QUIET_SECONDS = 5.0;

inline korvCore::RepeatLimiter peerReportLimiter()
{
  return korvCore::RepeatLimiter(korvCore::RepeatLimiter::DEFAULT_SHOWN, korvCore::RepeatLimiter::DEFAULT_INTERVAL_SECONDS,
                                 korvCore::RepeatLimiter::DEFAULT_MAX_RUNS, PEER_REPORT_QUIET_SECONDS);
}

}  // namespace RemoteApiLibrary

#endif
