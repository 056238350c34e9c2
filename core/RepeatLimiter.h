#ifndef KORV_CORE_REPEATLIMITER_H
#define KORV_CORE_REPEATLIMITER_H

// Keeps a message that repeats readable: of a run of messages of one kind from one
// source, the first few are shown in full and the rest only counted; the count is
// told in one line ("... and 199,997 more") when the owner asks for it — at the end
// of a file (takeAll), when a source goes away (take), or now and then while a live
// stream goes on (due: at most once per interval, and once the run has been quiet
// for `quietSeconds`, which also ends the run, so that the next message of that kind
// from that source is shown in full again).
//
//   korvCore::RepeatLimiter limiter(3, 60.0, 256, 5.0);
//   if (limiter.admit("sequence", "client 7", now))
//     print("client 7 sent message 64237, expected 55833.");
//   ...
//   for (const auto& s : limiter.due(now))       // now and then
//     print(s.source + " sent messages out of sequence " + RepeatLimiter::moreText(s.suppressed));
//
// Times are seconds on any clock the owner chooses (tests give their own; a clock
// that goes back only delays the counts). Memory is bounded: past `maxRuns` runs at
// once, the messages of new sources are counted under OTHER_SOURCES, and new kinds
// without a source under OTHER_KINDS. Not thread-safe: each owner keeps its own.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korvCore {

class RepeatLimiter {
public:
  static constexpr std::size_t DEFAULT_SHOWN = 3;
  static constexpr double DEFAULT_INTERVAL_SECONDS = 60.0;
  static constexpr std::size_t DEFAULT_MAX_RUNS = 256;
  // Runs never end by silence alone (a file's messages; a run's refusals).
  static constexpr double NEVER_QUIET = std::numeric_limits<double>::infinity();
  // Where the runs past the bound are counted.
  static const char* const OTHER_KINDS;
  static const char* const OTHER_SOURCES;

  // shown: messages of a run shown before counting starts (at least 1); interval:
  // seconds between two counts of a run that goes on; quietSeconds: the silence that
  // ends a run.
  explicit RepeatLimiter(std::size_t shown = DEFAULT_SHOWN, double interval = DEFAULT_INTERVAL_SECONDS,
                         std::size_t maxRuns = DEFAULT_MAX_RUNS, double quietSeconds = NEVER_QUIET);

  // One more message of `kind` from `source` at `now`: true when it is to be shown in
  // full, false when it was counted instead.
  bool admit(const std::string& kind, const std::string& source, double now);
  bool admit(const std::string& kind, double now = 0.0) { return admit(kind, std::string(), now); }

  struct Summary {
    std::string kind;          // as given to admit (OTHER_KINDS for the shared count)
    std::string source;        // as given to admit ("" when none; OTHER_SOURCES for the shared count)
    std::uint64_t suppressed;  // messages counted and not shown since the last summary
  };
  // The counts due at `now`: those of runs quiet for `quietSeconds` (the run then
  // ends) and those not told for `interval` seconds while their run goes on.
  std::vector<Summary> due(double now);
  // Every count of one source (or of all), due or not; their runs end.
  std::vector<Summary> take(const std::string& source);
  std::vector<Summary> takeAll();

  // Runs held now (for tests of the bound).
  std::size_t runs() const { return runs_.size(); }

  // "... and N more" with N grouped by thousands ("... and 199,997 more").
  static std::string moreText(std::uint64_t suppressed);

private:
  struct Run {
    std::size_t shown = 0;
    std::uint64_t held = 0;
    double last = 0.0;        // the run's last message
    double countSince = 0.0;  // the first message held since the last summary
  };
  using Key = std::pair<std::string, std::string>;  // kind, source

  Run& run_(const std::string& kind, const std::string& source, double now);

  std::size_t shown_;
  double interval_;
  std::size_t maxRuns_;
  double quiet_;
  std::map<Key, Run> runs_;
};

}  // namespace korvCore

#endif
