/*
 * Lets the first few messages of each run through, a run being one kind from one source, and holds
 * the rest as a number. run_ finds or creates the entry, admit decides on the message and updates
 * the entry, and due, take and takeAll turn held numbers into summaries. Held numbers leave only
 * through those three, so they stay untold until the owner calls one.
 */
#include "core/RepeatLimiter.h"

#include <algorithm>

#include "core/String.h"

namespace korvCore {

const char* const RepeatLimiter::OTHER_KINDS = "(other kinds)";
const char* const RepeatLimiter::OTHER_SOURCES = "other sources";

RepeatLimiter::RepeatLimiter(std::size_t shown, double interval, std::size_t maxRuns, double quietSeconds)
    : shown_(std::max<std::size_t>(shown, 1)),
      interval_(interval),
      maxRuns_(std::max<std::size_t>(maxRuns, 1)),
      quiet_(quietSeconds) {}

RepeatLimiter::Run& RepeatLimiter::run_(const std::string& kind, const std::string& source, double now) {
  auto found = runs_.find(Key(kind, source));
  if (found == runs_.end()) {
    // Past the bound, new sources share one run per kind, new kinds one run.
    Key key(kind, source);
    if (runs_.size() >= maxRuns_) {
      key = source.empty() ? Key(OTHER_KINDS, std::string()) : Key(kind, OTHER_SOURCES);
    }
    found = runs_.find(key);
    if (found == runs_.end()) {
      found = runs_.emplace(key, Run()).first;
      found->second.last = now;
      found->second.countSince = now;
    }
  }
  return found->second;
}

// While messages are held, silence alone does not restart the run; due has to report and drop it
// first. With 3 shown and a quiet time of 5, messages at 0, 1 and 2 pass and one at 3 is held; one
// at 20 is held too, unless due(20) ran before it.
bool RepeatLimiter::admit(const std::string& kind, const std::string& source, double now) {
  Run& run = run_(kind, source, now);
  // A run quiet that long with nothing held has ended: this message begins the next.
  if (run.held == 0 && now - run.last >= quiet_) {
    run.shown = 0;
  }
  run.last = now;
  if (run.shown < shown_) {
    ++run.shown;
    return true;
  }
  if (run.held == 0) {
    run.countSince = now;
  }
  ++run.held;
  return false;
}

std::vector<RepeatLimiter::Summary> RepeatLimiter::due(double now) {
  std::vector<Summary> out;
  for (auto it = runs_.begin(); it != runs_.end();) {
    Run& run = it->second;
    // A clock that went back starts the waits again from now.
    run.last = std::min(run.last, now);
    run.countSince = std::min(run.countSince, now);
    const bool quiet = now - run.last >= quiet_;
    if (run.held > 0 && (quiet || now - run.countSince >= interval_)) {
      out.push_back({it->first.first, it->first.second, run.held});
      // shown keeps its value, so a run that goes on continues to hold messages after its count is
      // told.
      run.held = 0;
      run.countSince = now;
    }
    if (quiet && run.held == 0) {
      it = runs_.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}

// Compares the stored source, so messages counted under OTHER_SOURCES are not found by their own
// source's name.
std::vector<RepeatLimiter::Summary> RepeatLimiter::take(const std::string& source) {
  std::vector<Summary> out;
  for (auto it = runs_.begin(); it != runs_.end();) {
    if (it->first.second != source) {
      ++it;
      continue;
    }
    if (it->second.held > 0) {
      out.push_back({it->first.first, it->first.second, it->second.held});
    }
    it = runs_.erase(it);
  }
  return out;
}

std::vector<RepeatLimiter::Summary> RepeatLimiter::takeAll() {
  std::vector<Summary> out;
  for (const auto& [key, run] : runs_) {
    if (run.held > 0) {
      out.push_back({key.first, key.second, run.held});
    }
  }
  runs_.clear();
  return out;
}

std::string RepeatLimiter::moreText(std::uint64_t suppressed) {
  return "... and " + groupedCount(suppressed) + " more";
}

}  // namespace korvCore
