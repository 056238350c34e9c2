#include "core/RepeatLimiter.h"

#include "core/String.h"

namespace korvCore {

const char* const RepeatLimiter::OTHER_KINDS = "(other kinds)";

RepeatLimiter::RepeatLimiter(std::size_t shownInFull, double interval, std::size_t maxKinds)
    : shownInFull_(shownInFull == 0 ? 1 : shownInFull), interval_(interval), maxKinds_(maxKinds == 0 ? 1 : maxKinds) {}

RepeatLimiter::Kind& RepeatLimiter::kind_(const std::string& key) {
  auto found = kinds_.find(key);
  if (found != kinds_.end()) {
    return found->second;
  }
  if (kinds_.size() + 1 >= maxKinds_) {
    return kinds_[OTHER_KINDS];
  }
  return kinds_[key];
}

bool RepeatLimiter::admit(const std::string& kind, double now) {
  Kind& k = kind_(kind);
  ++k.seen;
  if (k.seen <= shownInFull_) {
    return true;
  }
  if (k.suppressed == 0) {
    k.countingSince = now;
  }
  ++k.suppressed;
  return false;
}

std::vector<RepeatLimiter::Summary> RepeatLimiter::due(double now) {
  std::vector<Summary> out;
  for (auto& [key, k] : kinds_) {
    if (k.suppressed > 0 && now - k.countingSince >= interval_) {
      out.push_back({key, k.suppressed});
      k.suppressed = 0;
    }
  }
  return out;
}

std::vector<RepeatLimiter::Summary> RepeatLimiter::takeAll() {
  std::vector<Summary> out;
  for (auto& [key, k] : kinds_) {
    if (k.suppressed > 0) {
      out.push_back({key, k.suppressed});
      k.suppressed = 0;
    }
  }
  return out;
}

std::string RepeatLimiter::moreText(std::uint64_t suppressed) {
  return "... and " + groupedCount(suppressed) + " more";
}

}  // namespace korvCore
