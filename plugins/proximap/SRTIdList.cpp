/*
 * Implements the change notices of the id lists, the filter poll that can run in slices, and the
 * switch between hand-picked and filtered ids. A poll gathers its matches apart and swaps them in
 * at the end, so readers see the previous set until then. A member's change goes through its
 * CompositeListener to the composite's own listeners if that member is active. The forget calls
 * stay silent, so a notice after them is up to the caller.
 */
#include "plugins/proximap/SRTIdList.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/ValidNumber.h"
#include "pluginutils/CategoryAndNameFilter.h"

int srtLoadFilterText(PUCategoryFilter::CategoryAndNameFilter& filter, const std::string& text)
{
  return filter.loadFromStringWithoutChecks(text) ? 1 : 0;
}

SRTAbstractIdList::Listener::~Listener() = default;

SRTAbstractIdList::~SRTAbstractIdList() = default;

void SRTAbstractIdList::addListener(std::shared_ptr<Listener> listener)
{
  if (listener)
    listeners_.push_back(std::move(listener));
}

void SRTAbstractIdList::removeListener(const std::shared_ptr<Listener>& listener)
{
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void SRTAbstractIdList::fireIdListChanged_() const
{
  // A copy: a listener that adds or removes listeners does not upset this walk, and
  // every listener told stays alive while it is told.
  const std::vector<std::shared_ptr<Listener>> listeners = listeners_;
  for (const auto& listener : listeners)
    listener->idListChanged(*this);
}

void SRTIdList::insert(std::uint64_t id)
{
  if (ids_.insert(id).second)
    fireIdListChanged_();
}

void SRTIdList::erase(std::uint64_t id)
{
  if (ids_.erase(id) != 0)
    fireIdListChanged_();
}

FilteredIdList::FilteredIdList(CategoryManager& manager)
    : filter_(std::make_shared<PUCategoryFilter::CategoryAndNameFilter>(manager))
{
}

FilteredIdList::~FilteredIdList() = default;

void FilteredIdList::pollScenario(const std::vector<std::uint64_t>& ids)
{
  startPoll(ids);
  // A limit of time_point::max turns off the clock checks, so the first step already finishes the
  // poll.
  while (!pollStep(std::chrono::steady_clock::time_point::max()))
  {
  }
}

void FilteredIdList::startPoll(const std::vector<std::uint64_t>& ids)
{
  polling_ = true;
  pollIds_ = ids;
  pollNext_ = 0;
  pollPassed_.clear();
  pollGone_.clear();
}

bool FilteredIdList::pollStep(std::chrono::steady_clock::time_point until)
{
  if (!polling_)
    return true;
  // The clock is read every few platforms.
  constexpr std::size_t kBetweenLooks = 32;
  const bool timed = until != std::chrono::steady_clock::time_point::max();
  std::size_t looked = 0;
  while (pollNext_ < pollIds_.size())
  {
    // The count restarts with each call and is tested only after some work, so even a limit
    // already past makes progress: 100 platforms then take steps of 32, 32, 32 and 4.
    if (timed && looked != 0 && looked % kBetweenLooks == 0 && std::chrono::steady_clock::now() >= until)
      return false;
    const std::uint64_t id = pollIds_[pollNext_++];
    ++looked;
    // The set lookups come first because the filter is the costly test. pollGone_ keeps out a
    // platform that was forgotten during the poll but is still in the copied list.
    if (id != ignoredId_ && pollPassed_.count(id) == 0 && pollGone_.count(id) == 0 && filter_->doesPlatformMatch(id))
      pollPassed_.insert(id);
  }
  // The poll is closed and the new set in place before anyone is told, so a listener can read the
  // list or start another poll from its callback.
  polling_ = false;
  pollIds_.clear();
  pollIds_.shrink_to_fit();
  pollGone_.clear();
  std::set<std::uint64_t> passed;
  passed.swap(pollPassed_);
  if (passed == ids_)
    return true;
  ids_.swap(passed);
  fireIdListChanged_();
  return true;
}

bool FilteredIdList::forget(std::uint64_t id)
{
  if (polling_)
  {
    // Erasing alone would not do: the id may still lie ahead in pollIds_ and pass the filter
    // later.
    pollPassed_.erase(id);
    pollGone_.insert(id);
  }
  return ids_.erase(id) != 0;
}

void FilteredIdList::forgetAll()
{
  ids_.clear();
  polling_ = false;
  pollIds_.clear();
  pollPassed_.clear();
  pollGone_.clear();
}

void CompositeIdList::CompositeListener::idListChanged(const SRTAbstractIdList& list)
{
  // Compares addresses, not contents, to tell which member spoke. A change of the inactive member
  // ends here.
  if (&list == &owner_.active_())
    owner_.fireIdListChanged_();
}

CompositeIdList::CompositeIdList(CategoryManager& manager)
    : filtered_(manager),
      handPickedListener_(std::make_shared<CompositeListener>(*this)),
      filteredListener_(std::make_shared<CompositeListener>(*this))
{
  handPicked_.addListener(handPickedListener_);
  filtered_.addListener(filteredListener_);
}

CompositeIdList::~CompositeIdList()
{
  handPicked_.removeListener(handPickedListener_);
  filtered_.removeListener(filteredListener_);
}

void CompositeIdList::setFiltering(bool filtering)
{
  if (filtering == filtering_)
    return;
  filtering_ = filtering;
  // Told on every mode change, even if both members happen to hold the same ids.
  fireIdListChanged_();
}

bool CompositeIdList::forget(std::uint64_t id)
{
  // Must be asked before the two calls below, which take the id out of the active member as well.
  const bool active = contains(id);
  handPicked_.forget(id);
  filtered_.forget(id);
  return active;
}

bool CompositeIdList::forgetAll()
{
  const bool active = !empty();
  handPicked_.forgetAll();
  filtered_.forgetAll();
  return active;
}

std::string CompositeIdList::saveToString() const
{
  return (filtering_ ? "1" : "0") + filtered_.filter()->saveToString();
}

int CompositeIdList::loadFromString(const std::string& text)
{
  if (text.empty())
    return 0;
  int mode = 0;
  if (!korvCore::isValidNumber(text.substr(0, 1), mode, false) || (mode != 0 && mode != 1))
    return 1;
  // Set directly rather than through setFiltering, which would notify before the filter has its
  // new text. For "1abc" the mode becomes filtered and "abc" goes to the filter; the mode stays
  // set even if the filter then fails.
  filtering_ = mode == 1;
  const int result = srtLoadFilterText(*filtered_.filter(), text.substr(1));
  fireIdListChanged_();
  return result;
}
