#ifndef KORV_PLUGINS_PROXIMAP_SRTIDLIST_H
#define KORV_PLUGINS_PROXIMAP_SRTIDLIST_H

// Lists of platform ids that the smart range tool works on: the reference tracks
// and the preset tracks. A CompositeIdList is either a hand-picked set of ids or
// the scenario platforms that pass a category-and-name filter, re-evaluated by
// pollScenario. Every list holds unique ids and iterates them in ascending order.
//
// Listeners hear of every change of a list's content, synchronously and in
// registration order. A composite passes on the changes of its active member only.
//
// Text form of a composite (the settings file keeps it):
//   "0" or "1" (hand-picked or filtered mode), then at once the filter's own text
//   (PUCategoryFilter::CategoryAndNameFilter::saveToString). Hand-picked ids are
//   not part of it: they last as long as the plug-in runs.
//
// Host main thread only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CategoryManager;

namespace PUCategoryFilter
{
class CategoryAndNameFilter;
}

// Reads a filter's text into `filter`: 0 on success, 1 when the filter cannot read
// it. The filter itself refuses a blank check text, which is what it writes for
// checks that pass every platform; such a text still brings its name expression and
// case flag back (and empties the checks).
int srtLoadFilterText(PUCategoryFilter::CategoryAndNameFilter& filter, const std::string& text);

class SRTAbstractIdList
{
public:
  typedef std::set<std::uint64_t>::const_iterator const_iterator;

  class Listener
  {
  public:
    virtual ~Listener();
    // `list` is the list whose content changed.
    virtual void idListChanged(const SRTAbstractIdList& list) = 0;
  };

  SRTAbstractIdList() = default;
  SRTAbstractIdList(const SRTAbstractIdList&) = delete;
  SRTAbstractIdList& operator=(const SRTAbstractIdList&) = delete;
  virtual ~SRTAbstractIdList();

  virtual const_iterator begin() const = 0;
  virtual const_iterator end() const = 0;
  virtual bool empty() const = 0;
  virtual bool contains(std::uint64_t id) const = 0;

  // The same listener may be added twice and is then told twice.
  void addListener(std::shared_ptr<Listener> listener);
  // Removes every entry holding that listener object; the others keep their order.
  void removeListener(const std::shared_ptr<Listener>& listener);

protected:
  // Tells every listener, in registration order. A listener added or removed while
  // the list notifies takes effect from the next notification.
  void fireIdListChanged_() const;

private:
  std::vector<std::shared_ptr<Listener>> listeners_;
};

// The hand-picked ids.
class SRTIdList : public SRTAbstractIdList
{
public:
  const_iterator begin() const override { return ids_.begin(); }
  const_iterator end() const override { return ids_.end(); }
  bool empty() const override { return ids_.empty(); }
  bool contains(std::uint64_t id) const override { return ids_.count(id) != 0; }

  // Both notify only when the set changes.
  void insert(std::uint64_t id);
  void erase(std::uint64_t id);
  // Takes the id out without telling anyone; true when it was there.
  bool forget(std::uint64_t id) { return ids_.erase(id) != 0; }
  void forgetAll() { ids_.clear(); }

private:
  std::set<std::uint64_t> ids_;
};

// The platforms that passed the filter at the last poll, never the ignored id.
class FilteredIdList : public SRTAbstractIdList
{
public:
  // The filter is built on `manager`, which must outlive it.
  explicit FilteredIdList(CategoryManager& manager);
  ~FilteredIdList() override;

  const_iterator begin() const override { return ids_.begin(); }
  const_iterator end() const override { return ids_.end(); }
  bool empty() const override { return ids_.empty(); }
  bool contains(std::uint64_t id) const override { return ids_.count(id) != 0; }

  // Shared with whoever edits it (the category filter panel).
  std::shared_ptr<PUCategoryFilter::CategoryAndNameFilter> filter() const { return filter_; }
  // Takes effect at the next poll; notifies nobody.
  void setIgnoredId(std::uint64_t id) { ignoredId_ = id; }
  std::uint64_t ignoredId() const { return ignoredId_; }
  // Re-evaluates the set from the given platforms (the host's list); notifies only
  // when the set changed.
  void pollScenario(const std::vector<std::uint64_t>& ids);
  // The same in slices (the filter asks the host about each platform: 50,000 of them
  // take a good part of a second): startPoll takes the platforms, each pollStep looks
  // at them until `until` (at least one), and the one that looked at the last takes
  // the set (notifying when it changed) and answers true. A poll started while one
  // runs replaces it.
  void startPoll(const std::vector<std::uint64_t>& ids);
  bool pollStep(std::chrono::steady_clock::time_point until);
  bool polling() const { return polling_; }
  // Takes the id out without telling anyone (until the next poll), also out of the
  // poll that runs; true when it was in the set.
  bool forget(std::uint64_t id);
  // Every id out, and the poll that runs ended.
  void forgetAll();

private:
  std::shared_ptr<PUCategoryFilter::CategoryAndNameFilter> filter_;
  std::set<std::uint64_t> ids_;
  std::uint64_t ignoredId_ = 0;
  // The poll that runs: the platforms to look at, the next of them, what passed so
  // far and the platforms that went since it began.
  bool polling_ = false;
  std::vector<std::uint64_t> pollIds_;
  std::size_t pollNext_ = 0;
  std::set<std::uint64_t> pollPassed_;
  std::set<std::uint64_t> pollGone_;
};

class CompositeIdList : public SRTAbstractIdList
{
public:
  explicit CompositeIdList(CategoryManager& manager);
  ~CompositeIdList() override;

  // The active member: the filtered one in filtered mode, else the hand-picked one.
  const_iterator begin() const override { return active_().begin(); }
  const_iterator end() const override { return active_().end(); }
  bool empty() const override { return active_().empty(); }
  bool contains(std::uint64_t id) const override { return active_().contains(id); }

  // The hand-picked member, in either mode.
  void insert(std::uint64_t id) { handPicked_.insert(id); }
  void erase(std::uint64_t id) { handPicked_.erase(id); }
  // The hand-picked member, for listening to the hand-picked ids alone.
  SRTAbstractIdList* idList() { return &handPicked_; }

  // The filtered member, in either mode.
  std::shared_ptr<PUCategoryFilter::CategoryAndNameFilter> filter() const { return filtered_.filter(); }
  void setIgnoredId(std::uint64_t id) { filtered_.setIgnoredId(id); }
  void pollScenario(const std::vector<std::uint64_t>& ids) { filtered_.pollScenario(ids); }
  void startPoll(const std::vector<std::uint64_t>& ids) { filtered_.startPoll(ids); }
  bool pollStep(std::chrono::steady_clock::time_point until) { return filtered_.pollStep(until); }
  bool polling() const { return filtered_.polling(); }

  bool isFiltering() const { return filtering_; }
  // A platform the host removed: out of both members at once, without telling
  // anyone; true when the active member held it. The caller tells the listeners
  // (notifyChanged) once everything that could ask about the platform forgot it.
  bool forget(std::uint64_t id);
  // Every id out of both members (the scenario went); true when the active member held any.
  bool forgetAll();
  void notifyChanged() const { fireIdListChanged_(); }
  // Notifies once when the mode changes; nothing when it stays.
  void setFiltering(bool filtering);

  std::string saveToString() const;
  // 0 on success. An empty text changes nothing. A text whose first character is
  // not "0" or "1" answers 1 and changes nothing. Otherwise the mode is set, the
  // rest goes to the filter, the listeners are told once, and the filter's result
  // is answered (1 when it could not read its text). The filtered set is not
  // re-evaluated: the caller polls.
  int loadFromString(const std::string& text);

private:
  class CompositeListener : public SRTAbstractIdList::Listener
  {
  public:
    explicit CompositeListener(CompositeIdList& owner) : owner_(owner) {}
    void idListChanged(const SRTAbstractIdList& list) override;

  private:
    CompositeIdList& owner_;
  };

  const SRTAbstractIdList& active_() const
  {
    return filtering_ ? static_cast<const SRTAbstractIdList&>(filtered_) : handPicked_;
  }

  bool filtering_ = false;
  SRTIdList handPicked_;
  FilteredIdList filtered_;
  std::shared_ptr<CompositeListener> handPickedListener_;
  std::shared_ptr<CompositeListener> filteredListener_;
};

#endif
