#ifndef KORV_REMOTEAPILIBRARY_REPEATLIMITER_H
#define KORV_REMOTEAPILIBRARY_REPEATLIMITER_H

// Keeps the output a person reads short when the same thing keeps happening (a
// peer that sends a thousand bad frames): of a run of lines of one kind from one
// source, the first few are printed in full and the others only counted; the
// count comes out as one line ("... and 997 more") once the run has been quiet
// for a while, at most once per interval while it goes on, and when the owner
// says the source is gone. A run ends when its source has been quiet: the next
// line of that kind from it is printed in full again.
//
//   RepeatLimiter limiter;
//   if (limiter.admit("sequence", "client 7", now))
//     print("client 7 sent message 64237, expected 55833.");
//   ...
//   for (const RepeatLimiter::Count& c : limiter.due(now))   // now and then
//     print(c.source + " sent messages out of sequence " + andMoreText(c.more) + ".");
//
// Times are seconds on any clock the owner chooses (a clock that goes back only
// delays the counts). Memory is bounded: past `maxRuns` runs at once, the lines
// of new sources are counted under OTHER_SOURCES. Not thread-safe.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace RemoteApiLibrary {

class RepeatLimiter {
public:
  static constexpr unsigned int DEFAULT_SHOWN = 3;
  static constexpr double DEFAULT_QUIET_SECONDS = 5.0;
  static constexpr double DEFAULT_INTERVAL_SECONDS = 60.0;
  static constexpr std::size_t DEFAULT_MAX_RUNS = 256;
  // The source of the runs that did not fit in `maxRuns`.
  static const char* const OTHER_SOURCES;

  // Lines counted and not printed, of one kind from one source.
  struct Count {
    std::string kind;
    std::string source;
    std::uint64_t more = 0;
  };

  explicit RepeatLimiter(unsigned int shown = DEFAULT_SHOWN, double quietSeconds = DEFAULT_QUIET_SECONDS,
                         double intervalSeconds = DEFAULT_INTERVAL_SECONDS, std::size_t maxRuns = DEFAULT_MAX_RUNS);

  // One more line of `kind` from `source` at `now`: true when it is to be
  // printed, false when it was counted instead.
  bool admit(const std::string& kind, const std::string& source, double now);
  // The counts due at `now`: those of runs quiet for `quietSeconds` (the run then
  // ends) and those not printed for `intervalSeconds` while their run goes on.
  // Runs quiet that long with nothing counted end without a line.
  std::vector<Count> due(double now);
  // Every count of one source (or of all), due or not; their runs end.
  std::vector<Count> take(const std::string& source);
  std::vector<Count> takeAll();

  // Runs held now (for tests of the bound).
  std::size_t runs() const;

private:
  struct Run {
    unsigned int printed = 0;
    std::uint64_t held = 0;
    double last = 0.0;        // the run's last line
    double countSince = 0.0;  // the first line held since the last count line
  };
  using Key = std::pair<std::string, std::string>;  // kind, source

  Run& run_(const std::string& kind, const std::string& source, double now);

  unsigned int shown_;
  double quiet_;
  double interval_;
  std::size_t maxRuns_;
  std::map<Key, Run> runs_;
};

// "... and 199,997 more": the tail of a count line (digits grouped by three with
// commas, whatever the process locale).
std::string andMoreText(std::uint64_t more);

}  // namespace RemoteApiLibrary

#endif
