/*
 * Records feedback calls in counters and lists that can be read back. Waits are only counted,
 * while overrides form a stack of shapes; an end without a begin of either kind goes into the one
 * unmatchedEnds counter.
 */
#include "standin/host/common_view/UserFeedback.h"

namespace korvStandin
{
void UserFeedback::beginWait()
{
  ++cursor_.waitBegins;
  ++cursor_.waitDepth;
}

void UserFeedback::endWait()
{
  ++cursor_.waitEnds;
  // The depth stops at 0: one begin and two ends leave waitEnds 2, waitDepth 0 and unmatchedEnds
  // 1.
  if (cursor_.waitDepth > 0)
    --cursor_.waitDepth;
  else
    ++cursor_.unmatchedEnds;
}

void UserFeedback::beginOverride(int shape)
{
  ++cursor_.overrideBegins;
  cursor_.overrideShapes.push_back(shape);
}

void UserFeedback::endOverride()
{
  ++cursor_.overrideEnds;
  if (!cursor_.overrideShapes.empty())
    cursor_.overrideShapes.pop_back();
  else
    ++cursor_.unmatchedEnds;
}

int UserFeedback::drawPriority(void* plugin, int fallback) const
{
  auto it = drawPriorities_.find(plugin);
  return it == drawPriorities_.end() ? fallback : it->second;
}

bool UserFeedback::showToast(const std::string& text, int duration)
{
  if (duration != 0 && duration != 1)
    return false;
  toasts_.push_back(Toast{text, duration});
  return true;
}
}
