#ifndef KORV_STANDIN_HOST_DATA_DATACALLBACKS_H
#define KORV_STANDIN_HOST_DATA_DATACALLBACKS_H

// The plain function callbacks plug-ins register with the data services: category
// change (called after an entity's category data changed) and platform-data
// pre-authorisation (called with every point before a platform takes it). A
// registration is answered with an opaque handle and lives until it is removed
// with that handle; the plug-in's function and user data are kept as given.
//
// The stand-in's rules, where the host decides:
// - a category-change registration for entity 0 hears the changes of every entity;
// - a pre-authorisation callback that answers non-zero refuses the point, and the
//   point the platform takes is the callback's copy, changes included;
// - callbacks are called in the order they were registered; a registration
//   removed by an earlier callback is not called;
// - a change a callback makes while callbacks run (a category change from a
//   category callback, a point added from a pre-authorisation callback) is carried
//   out without calling the callbacks again, so a callback cannot recurse without end;
// - a registration made while callbacks run is first called at the next change;
// - a callback that throws is reported; a throwing pre-authorisation callback
//   refuses the point.
//
// Registrations are kept by entity (the catch-all ones of entity 0 apart), so a
// point or a change costs the callbacks of its own entity, however many entities
// have some.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/data/PIDataRecords.h"

namespace korvStandin
{
class DataCallbacks
{
public:
  enum class Kind
  {
    CategoryChange,
    PreAuthorize
  };

  struct Registration
  {
    Kind kind = Kind::CategoryChange;
    unsigned long entity = 0;
    void* function = nullptr;  // the plug-in's function, as registered
    void* userData = nullptr;
  };

  // Where problems with callbacks are told (the host's console).
  void setReporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }

  // Registers and answers the handle; null for a null function.
  void* add(Kind kind, unsigned long entity, void* function, void* userData);
  // False when `handle` is not a registration of that kind.
  bool remove(Kind kind, void* handle);

  // Calls the category-change callbacks of `entity`.
  void categoryChanged(unsigned long entity);
  // Asks the pre-authorisation callbacks of `platform` about `point`, which they
  // may change; false when one refused it.
  bool preAuthorize(unsigned long platform, PIData::PIPlatformPoint& point);
  bool hasPreAuthorize(unsigned long platform) const { return byEntity_[kPreAuthorize].count(platform) != 0; }

  // Every registration, in registration order.
  std::vector<Registration> registrations() const;

  // Gives back what the tables of registrations by entity grew to in a burst of
  // platforms (a registration each) once they hold far fewer.
  void shrinkAfterBurst();
  // The buckets those tables hold (for tests).
  std::size_t hashBuckets() const;

private:
  static constexpr int kCategoryChange = 0;
  static constexpr int kPreAuthorize = 1;
  static int slot(Kind kind) { return kind == Kind::PreAuthorize ? kPreAuthorize : kCategoryChange; }
  // Fills `out` with the handles of `kind` registered for `entity` (and, for
  // category changes, for every entity), in registration order.
  void handlesFor(Kind kind, unsigned long entity, std::vector<std::uintptr_t>& out) const;
  void report(const std::string& text) const;

  std::uintptr_t next_ = 0x5ca11000;
  std::map<std::uintptr_t, Registration> registrations_;  // ascending: registration order
  // Per kind, each entity's handles in registration order (ascending); an entity
  // without registrations has no entry.
  std::unordered_map<unsigned long, std::vector<std::uintptr_t>> byEntity_[2];
  // The handles of the dispatch under way, one list per kind (a kind's dispatch
  // does not nest), kept for their capacity.
  std::vector<std::uintptr_t> dispatching_[2];
  bool categoryRunning_ = false;
  bool preAuthorizeRunning_ = false;
  std::function<void(const std::string&)> reporter_;
};
}

#endif
