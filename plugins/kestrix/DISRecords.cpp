#include "plugins/kestrix/DISRecords.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>

#include "core/SystemTime.h"

namespace DISPlugin
{
namespace
{
template <class R>
void deleteAll(std::vector<R*>& list)
{
  for (R* r : list)
    delete r;
  list.clear();
}

// Appends a record the list takes over and lets `heard` note it; anything thrown
// meanwhile is reported on standard error under `who`, and the record is then
// neither kept nor leaked.
template <class R, class Heard>
void keep(const char* who, std::vector<R*>& list, R* record, Heard heard)
{
  bool appended = false;
  try
  {
    list.push_back(record);
    appended = true;
    heard(*record);
    return;
  }
  catch (const std::exception& e)
  {
    std::cerr << "\n< " << who << "::process EXC > The following exception was raised:\n\t " << e.what()
              << std::endl;
  }
  catch (...)
  {
    std::cerr << "\n< " << who << "::process EXC > An unexpected exception was raised!" << std::endl;
  }
  if (appended)
    list.pop_back();
  delete record;
}

// Appends the ids not heard for more than `timeout` seconds to `zombies`, in
// ascending order, and forgets them.
template <class Map>
void cull(Map& lastHeard, std::vector<std::uint64_t>& zombies, double now, double timeout)
{
  const std::size_t first = zombies.size();
  for (auto it = lastHeard.begin(); it != lastHeard.end();)
  {
    if (now - it->second > timeout)
    {
      zombies.push_back(it->first);
      it = lastHeard.erase(it);
    }
    else
      ++it;
  }
  std::sort(zombies.begin() + static_cast<std::ptrdiff_t>(first), zombies.end());
}

// Gives up the room of `list` beyond `keep` entries when it holds more than twice
// what it needs (its entries or `keep`).
template <class T>
void shrinkList(std::vector<T>& list, std::size_t keep)
{
  const std::size_t need = std::max(list.size(), keep);
  if (list.capacity() <= 2 * need)
    return;
  std::vector<T> fitted;
  fitted.reserve(need);
  fitted.assign(list.begin(), list.end());
  list.swap(fitted);
}

void appendTo(std::vector<EngagementMessage*>& messages, DataSwapContainer* container)
{
  container->engagements.insert(container->engagements.end(), messages.begin(), messages.end());
  messages.clear();
}
}

DataSwapContainer::~DataSwapContainer() { clearData(); }

void DataSwapContainer::clearData()
{
  deleteAll(entityStates);
  deleteAll(spentEntityStates);
  deleteAll(emissions);
  deleteAll(engagements);
}

void DataSwapContainer::releaseSpent() { deleteAll(spentEntityStates); }

void DataSwapContainer::shrink(std::size_t keep)
{
  shrinkList(entityStates, keep);
  shrinkList(spentEntityStates, keep);
  shrinkList(emissions, keep);
  shrinkList(engagements, keep);
  shrinkList(entityZombies, keep);
  shrinkList(emissionZombies, keep);
}

void DataSwapContainer::syncData(DataSwapContainer* other)
{
  entityStates.swap(other->entityStates);
  emissions.swap(other->emissions);
  engagements.swap(other->engagements);
  other->errorText = errorText;
}

EntityStatePduProcessor::~EntityStatePduProcessor()
{
  deleteAll(records);
  deleteAll(spare);
}

IncomingESPDU* EntityStatePduProcessor::take()
{
  if (spare.empty())
    return new IncomingESPDU;
  IncomingESPDU* record = spare.back();
  spare.pop_back();
  return record;
}

void EntityStatePduProcessor::giveBack(IncomingESPDU* record)
{
  if (record == nullptr)
    return;
  if (spare.size() >= kSpareEntityStates)
  {
    delete record;
    return;
  }
  try
  {
    spare.push_back(record);
  }
  catch (...)
  {
    delete record;
  }
}

void EntityStatePduProcessor::process(IncomingESPDU* record)
{
  if (record == nullptr)
    return;
  const auto heard = [this](const IncomingESPDU& r) {
    if (r.deadReckoningAlgorithm == 1)
    {
      // A static entity refreshes the time it was last heard, if it is being heard
      // at all; an entity static from its first record is never listed as silent.
      auto it = lastHeard.find(r.uniqueId);
      if (it != lastHeard.end())
        it->second = korvCore::getSystemTime();
      return;
    }
    lastHeard[r.uniqueId] = korvCore::getSystemTime();
  };
  if (records.size() + waiting >= maxQueued_)
  {
    // The main thread is far behind: the entity is alive, its record goes.
    ++overflowed;
    try
    {
      heard(*record);
    }
    catch (...)
    {
    }
    giveBack(record);
    return;
  }
  keep("EntityStatePduProcessor", records, record, heard);
}

void EntityStatePduProcessor::cullZombies(double now, double timeout) { cull(lastHeard, zombies, now, timeout); }

void EntityStatePduProcessor::swapData(DataSwapContainer* container)
{
  records.swap(container->entityStates);
  zombies.swap(container->entityZombies);
  // The spent records come back; their lists keep their capacity, so this
  // allocates nothing once the stream is steady.
  std::vector<IncomingESPDU*>& spent = container->spentEntityStates;
  const std::size_t room = kSpareEntityStates > spare.size() ? kSpareEntityStates - spare.size() : 0;
  const std::size_t back = std::min(room, spent.size());
  spare.insert(spare.end(), spent.end() - static_cast<std::ptrdiff_t>(back), spent.end());
  spent.resize(spent.size() - back);
}

void EntityStatePduProcessor::trimSpare(std::size_t keep, std::vector<IncomingESPDU*>& gone)
{
  if (spare.size() > keep)
  {
    // The records kept are those lowest in memory: a burst's records come back in any
    // order, and a few kept ones scattered over its pages would hold every page that
    // holds one resident after the others went.
    const auto kept = spare.begin() + static_cast<std::ptrdiff_t>(keep);
    std::nth_element(spare.begin(), kept, spare.end(), std::less<IncomingESPDU*>());
    gone.insert(gone.end(), kept, spare.end());
    spare.resize(keep);
  }
  shrinkList(spare, keep);
  shrinkList(records, keep);
  shrinkList(zombies, keep);
  // The table's buckets stay at the most entities it held (a burst's) until asked.
  if (lastHeard.bucket_count() > 2 * std::max(keep, lastHeard.size()))
    lastHeard.rehash(0);
}

ElectronicEmissionsPduProcessor::~ElectronicEmissionsPduProcessor() { deleteAll(records); }

void ElectronicEmissionsPduProcessor::process(IncomingEEPDU* record)
{
  if (record == nullptr)
    return;
  keep("ElectronicEmissionsPduProcessor", records, record, [this](const IncomingEEPDU& r) {
    if (r.beams.empty())
      return;
    const double now = korvCore::getSystemTime();
    for (const EEBeamData& beam : r.beams)
      lastHeard[beam.beamId] = now;
  });
}

void ElectronicEmissionsPduProcessor::cullZombies(double now, double timeout)
{
  cull(lastHeard, zombies, now, timeout);
}

void ElectronicEmissionsPduProcessor::swapData(DataSwapContainer* container)
{
  records.swap(container->emissions);
  zombies.swap(container->emissionZombies);
}

FirePduProcessor::~FirePduProcessor() { deleteAll(messages); }

void FirePduProcessor::process(EngagementMessage* message)
{
  if (message != nullptr)
    keep("FirePduProcessor", messages, message, [](const EngagementMessage&) {});
}

void FirePduProcessor::swapData(DataSwapContainer* container) { appendTo(messages, container); }

DetonationPduProcessor::~DetonationPduProcessor() { deleteAll(messages); }

void DetonationPduProcessor::process(EngagementMessage* message)
{
  if (message != nullptr)
    keep("DetonationPduProcessor", messages, message, [](const EngagementMessage&) {});
}

void DetonationPduProcessor::swapData(DataSwapContainer* container) { appendTo(messages, container); }
}
