/*
 * Keeps service calls in arrival order and answers each query by walking the list, handing back
 * copies or counts. The formatter reads the snapshot in an entry and not the record pointer beside
 * it, so a line can still be written once the plug-in's record is gone.
 */
#include "standin/host/RequestJournal.h"

#include <sstream>
#include <utility>

#include "standin/host/QuotedText.h"

namespace korvStandin
{
void RequestJournal::add(JournalEntry entry)
{
  // While the journal is off a call is dropped, but entries added earlier stay until clear().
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

std::size_t RequestJournal::countWithId(int serviceId, std::size_t from) const
{
  std::size_t n = 0;
  // A size() noted before a step serves as `from` to count the calls made since; a `from` at or
  // past the end gives 0.
  for (std::size_t i = from; i < entries_.size(); ++i)
    n += entries_[i].serviceId == serviceId ? 1 : 0;
  return n;
}

std::vector<int> RequestJournal::ids() const
{
  std::vector<int> out;
  out.reserve(entries_.size());
  for (const JournalEntry& e : entries_)
    out.push_back(e.serviceId);
  return out;
}

namespace
{
template <class T>
void list(std::ostream& out, const char* name, const std::vector<T>& values)
{
  // An empty list leaves out its name as well.
  if (values.empty())
    return;
  out << ' ' << name << '[';
  // The ints 3 and 7 come out as " ints[3, 7]".
  for (std::size_t i = 0; i < values.size(); ++i)
    out << (i ? ", " : "") << values[i];
  out << ']';
}

void quotedList(std::ostream& out, const char* name, const std::vector<std::string>& values)
{
  if (values.empty())
    return;
  out << ' ' << name << '[';
  for (std::size_t i = 0; i < values.size(); ++i)
    out << (i ? ", " : "") << quotedOnOneLine(values[i]);
  out << ']';
}
}

std::string formatJournalEntry(const JournalEntry& entry)
{
  const RecordSnapshot& r = entry.sent;
  std::ostringstream out;
  out << entry.serviceId << ' ' << recordKindName(r.kind) << (entry.served ? "" : " (not served)");
  switch (r.kind)
  {
    case RecordKind::Bare:
    case RecordKind::Other:
      break;
    case RecordKind::CatchAll:
      list(out, "ints", r.ints);
      list(out, "doubles", r.doubles);
      quotedList(out, "strings", r.strings);
      // Only the number of pointers is written, not their addresses, which can differ from run to
      // run.
      if (!r.pointers.empty())
        out << " pointers[" << r.pointers.size() << ']';
      break;
    case RecordKind::DataStruct:
      out << " id " << r.id << " type " << r.objectType;
      if (!r.text.empty())
        out << " name " << quotedOnOneLine(r.text);
      break;
    default:
      // Written for each fixed kind, so a record without an int shows the snapshot's default, "int
      // 0".
      out << " int " << r.intValue;
      if (!r.text.empty())
        out << " text " << quotedOnOneLine(r.text);
      if (!r.secondText.empty())
        out << " text " << quotedOnOneLine(r.secondText);
      break;
  }
  return out.str();
}
}
