#ifndef KORV_CORE_REPEATLIMITER_H
#define KORV_CORE_REPEATLIMITER_H

// Keeps a message that repeats readable: the first few of each kind are shown in
// full, the rest only counted, and the count is told in one line ("... and 199,997
// more") when the caller asks for it — at the end of a file, or at most once per
// interval while a live stream goes on. A kind is whatever key the caller makes of
// the message's sort and source ("bad frame/client 7"). The number of kinds held is
// capped: kinds beyond the cap share one count, so a peer inventing keys cannot grow
// it. Not thread-safe: each owner keeps its own.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvCore {

class RepeatLimiter {
public:
  // shownInFull: occurrences of a kind shown before counting starts (at least 1);
  // interval: seconds between two counts of the same kind told by due().
  explicit RepeatLimiter(std::size_t shownInFull = 3, double interval = 60.0, std::size_t maxKinds = 256);

  // True when this occurrence of the kind is to be shown in full; false when it is
  // only counted. `now` is any monotonic clock in seconds (tests give their own).
  bool admit(const std::string& kind, double now = 0.0);

  struct Summary {
    std::string kind;         // the key given to admit (OTHER_KINDS for the shared count)
    std::uint64_t suppressed;  // occurrences counted and not shown since the last summary
  };
  // The counts of kinds whose last summary (or first suppressed occurrence) is at least
  // `interval` seconds before now; each is reset, and the kind keeps being counted.
  std::vector<Summary> due(double now);
  // Every count not told yet (the end of a file, a stream or a run); each is reset.
  std::vector<Summary> takeAll();

  // "... and N more" with N grouped by thousands ("... and 199,997 more").
  static std::string moreText(std::uint64_t suppressed);

  static const char* const OTHER_KINDS;

private:
  struct Kind {
    std::uint64_t seen = 0;
    std::uint64_t suppressed = 0;
    double countingSince = 0.0;
  };
  Kind& kind_(const std::string& key);

  std::size_t shownInFull_;
  double interval_;
  std::size_t maxKinds_;
  std::map<std::string, Kind> kinds_;
};

}  // namespace korvCore

#endif
