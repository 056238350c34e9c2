#include "standin/host/RequestJournal.h"

#include <utility>

namespace korvStandin
{
void RequestJournal::add(JournalEntry entry)
{
  if (enabled_)
    entries_.push_back(std::move(entry));
}

std::vector<JournalEntry> RequestJournal::withId(int serviceId) const
{
  std::vector<JournalEntry> out;
  for (const JournalEntry& e : entries_)
  {
    if (e.serviceId == serviceId)
      out.push_back(e);
  }
  return out;
}

std::vector<int> RequestJournal::ids() const
{
  std::vector<int> out;
  out.reserve(entries_.size());
  for (const JournalEntry& e : entries_)
    out.push_back(e.serviceId);
  return out;
}
}
