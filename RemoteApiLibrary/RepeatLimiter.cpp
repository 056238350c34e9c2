/*
 * Keeps one record per pair of kind and source in a map and decides from its counters whether a
 * line is printed or counted. admit() fills the records through run_(); due(), take() and
 * takeAll() turn held counts into results and erase records. There is no timer: a held count stays
 * until one of those three collects it.
 */
#include "RemoteApiLibrary/RepeatLimiter.h"

#include <algorithm>

namespace RemoteApiLibrary {

const char* const RepeatLimiter::OTHER_SOURCES = "other sources";

RepeatLimiter::RepeatLimiter(unsigned int shown, double quietSeconds, double intervalSeconds, std::size_t maxRuns)
    : shown_(shown), quiet_(quietSeconds), interval_(intervalSeconds), maxRuns_(std::max<std::size_t>(maxRuns, 1))
{
}

RepeatLimiter::Run& RepeatLimiter::run_(const std::string& kind, const std::string& source, double now)
{
  auto found = runs_.find(Key(kind, source));
  if (found == runs_.end()) {
    // Past the bound, new sources share one run per kind.
    const Key key = runs_.size() < maxRuns_ ? Key(kind, source) : Key(kind, OTHER_SOURCES);
    // The shared run may exist already, hence the second lookup. It is added even past the bound,
    // so the map can reach maxRuns_ plus one run per kind.
    found = runs_.find(key);
    if (found == runs_.end()) {
      found = runs_.emplace(key, Run()).first;
      found->second.last = now;
      found->second.countSince = now;
    }
  }
  return found->second;
}

bool RepeatLimiter::admit(const std::string& kind, const std::string& source, double now)
{
  Run& run = run_(kind, source, now);
  // A run quiet that long with nothing held has ended: this line begins the next.
  if (run.held == 0 && now - run.last >= quiet_)
    run.printed = 0;
  // Must follow the quiet test, which needs the time of the previous line.
  run.last = now;
  if (run.printed < shown_) {
    ++run.printed;
    return true;
  }
  if (run.held == 0)
    run.countSince = now;
  ++run.held;
  return false;
}

std::vector<RepeatLimiter::Count> RepeatLimiter::due(double now)
{
  std::vector<Count> counts;
  for (auto it = runs_.begin(); it != runs_.end();) {
    Run& run = it->second;
    // A clock that went back starts the waits again from now.
    run.last = std::min(run.last, now);
    run.countSince = std::min(run.countSince, now);
    const bool quiet = now - run.last >= quiet_;
    // With the default 5 and 60 seconds, a run held from second 0 is due at 60 if lines keep
    // coming, but at 25 if the last came at 20.
    if (run.held > 0 && (quiet || now - run.countSince >= interval_)) {
      counts.push_back({it->first.first, it->first.second, run.held});
      run.held = 0;
      run.countSince = now;
    }
    if (quiet && run.held == 0)
      it = runs_.erase(it);
    else
      ++it;
  }
  return counts;
}

// Lines counted under OTHER_SOURCES are not found by their own source's name.
std::vector<RepeatLimiter::Count> RepeatLimiter::take(const std::string& source)
{
  std::vector<Count> counts;
  for (auto it = runs_.begin(); it != runs_.end();) {
    if (it->first.second != source) {
      ++it;
      continue;
    }
    if (it->second.held > 0)
      counts.push_back({it->first.first, it->first.second, it->second.held});
    it = runs_.erase(it);
  }
  return counts;
}

std::vector<RepeatLimiter::Count> RepeatLimiter::takeAll()
{
  std::vector<Count> counts;
  for (const auto& entry : runs_)
    if (entry.second.held > 0)
      counts.push_back({entry.first.first, entry.first.second, entry.second.held});
  runs_.clear();
  return counts;
}

std::size_t RepeatLimiter::runs() const { return runs_.size(); }

std::string andMoreText(std::uint64_t more)
{
  std::string digits = std::to_string(more);
  // Going from the right keeps the positions still to come valid: 1234567 becomes 1234,567, then
  // 1,234,567.
  for (std::size_t at = digits.size(); at > 3; at -= 3)
    digits.insert(at - 3, ",");
  return "... and " + digits + " more";
}

}  // namespace RemoteApiLibrary
