#ifndef KORV_STANDIN_HOST_REQUESTJOURNAL_H
#define KORV_STANDIN_HOST_REQUESTJOURNAL_H

#include <cstddef>
#include <string>
#include <vector>

#include "standin/host/ServiceRecord.h"

namespace korvStandin
{
// One service call as the host received it.
struct JournalEntry
{
  void* plugin = nullptr;  // the plug-in handle presented with the call
  int serviceId = 0;
  void* record = nullptr;
  bool served = false;     // false: no family serves the id
  RecordSnapshot sent;     // the record as it arrived, before the service ran
};

// The calls the host received, in order. Off unless enabled (tests enable it).
class RequestJournal
{
public:
  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  void add(JournalEntry entry);
  void clear() { entries_.clear(); }

  const std::vector<JournalEntry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  const JournalEntry& back() const { return entries_.back(); }
  // The calls with one service id, in order.
  std::vector<JournalEntry> withId(int serviceId) const;
  // How many calls with that id there were from entry `from` on.
  std::size_t countWithId(int serviceId, std::size_t from = 0) const;
  // The service ids in call order.
  std::vector<int> ids() const;

private:
  bool enabled_ = false;
  std::vector<JournalEntry> entries_;
};

// One line of text for a journal entry: the service id, the record kind, whether a
// family served it, and what the plug-in sent (lists of a catch-all record, the
// entity id and name of an entity record, the int and texts of a fixed record), each
// text quoted on the line (quotedOnOneLine: no text the plug-in sent splits the line).
std::string formatJournalEntry(const JournalEntry& entry);
}

#endif
