/*
 * Receives a DIS feed on one thread and turns it into host scenario data on another. connectToDIS
 * starts the reception thread. Each idle call then swaps the decoded records over, works through
 * entity states within a time budget, and only afterwards handles emissions, engagements and the
 * removal of silent objects. The conversion engines call back for times and for scenario set-up,
 * so systemTime_ has to be current before records are processed. Work cut off by the budget stays
 * in waitingStates_ or in the entity engine for a later turn. disconnect joins the thread before
 * it empties the shared container.
 */
#include "plugins/kestrix/DISPluginEngine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <vector>

#include <pthread.h>

#include "core/FreedHeap.h"
#include "core/SystemTime.h"
#include "core/TimeStamp.h"
#include "framework/binding/IPv4Utils.h"
#include "framework/binding/PIBase.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PICommonNotify.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidPrefRules.h"
#include "framework/display/PIKorvidSettings.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DataTimeManager.h"
#include "plugins/kestrix/ElectronicEmissionEngine.h"
#include "plugins/kestrix/EngagementMessageEngine.h"
#include "plugins/kestrix/EntityStateEngine.h"

namespace DISPlugin
{
namespace
{
// The host's status text (a plain C string as the whole record).
constexpr int kStatusTextService = 307;
// The host's live data window, seconds, set when joining a live scenario.
constexpr int kLiveWindowOption = 15;
constexpr double kLiveWindow = 86400.0;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
// The time-data notice: data older than this (s), at most once per this (s).
constexpr double kTimeDataAge = 10.0;
constexpr double kTimeDataPeriod = 60.0;

// The host's entry point takes a non-const pointer, hence the cast, which lets callers pass
// literals.
void statusText(const char* text)
{
  handle(static_cast<PIServerFunctions_t>(kStatusTextService), const_cast<char*>(text));
}

// Drops the oldest entries of `list` beyond `cap`; answers how many went.
template <class T>
std::size_t dropOldest(std::vector<T>& list, std::size_t cap, bool owned)
{
  // With a cap of 10000 and 10003 entries, excess is 3 and the three at the front go; a list at or
  // below the cap is untouched.
  if (list.size() <= cap)
    return 0;
  const std::size_t excess = list.size() - cap;
  // Lists of plain ids skip this block at compile time, since delete would not compile for them.
  // For pointers, `owned` decides whether the dropped records are deleted too.
  if constexpr (std::is_pointer_v<T>)
  {
    if (owned)
    {
      for (std::size_t i = 0; i < excess; ++i)
        delete list[i];
    }
  }
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(excess));
  return excess;
}

// "Entity state engine: 2 records failed".
std::string failureText(const char* engine, int failures)
{
  return std::string(engine) + ": " + std::to_string(failures) + (failures == 1 ? " record failed" : " records failed");
}
}

// Worked case: a burst peaks at 8000, so turns of up to 2000 with nothing waiting count as quiet.
// If the largest quiet turn took 300, the answer after two seconds is max(1024, 600) = 1024. most_
// then becomes 300, and later turns answer 0 until one takes more than 1024.
std::size_t BurstEnd::turn(double now, std::size_t taken, bool waiting)
{
  // A clock set back would make now - quietSince_ negative and delay the answer until the clock
  // caught up, so the quiet period starts again from the new time.
  if (!started_ || now < quietSince_)
  {
    started_ = true;
    quietSince_ = now;
  }
  most_ = std::max(most_, taken);
  // most_ already includes this turn, so a new peak always lands here and restarts the quiet
  // period.
  if (waiting || taken > most_ / 4)
  {
    quietSince_ = now;
    quietMost_ = 0;
    return 0;
  }
  quietMost_ = std::max(quietMost_, taken);
  // Both conditions must hold: the burst was larger than kLeastKept, and the quiet has lasted
  // kQuietAfter seconds.
  if (most_ <= kLeastKept || now - quietSince_ < kQuietAfter)
    return 0;
  most_ = quietMost_;
  return std::max(kLeastKept, 2 * quietMost_);
}

// The processor set is read here, in the creating thread, because in run() the same call would
// describe the new thread instead. If the read fails, run() leaves the affinity alone.
PluginThread::PluginThread(DISParser* parser) : parser_(parser)
{
  CPU_ZERO(&processors_);
  haveProcessors_ = ::pthread_getaffinity_np(::pthread_self(), sizeof processors_, &processors_) == 0;
}

void PluginThread::run()
{
  // A failure leaves the thread where it is: it still receives.
  if (haveProcessors_)
    ::pthread_setaffinity_np(::pthread_self(), sizeof processors_, &processors_);
  // The flag is tested between receive steps only, so a join waits for the step in progress to
  // return.
  while (parser_->isActive())
    parser_->idleDIS();
}

// The entity engine is made first because the other two are given a plain pointer to it.
DISPluginEngine::DISPluginEngine(const DISPrefs& prefs) : prefs_(prefs)
{
  entityStateEngine_ = std::make_unique<EntityStateEngine>(*this, prefs);
  emissionEngine_ = std::make_unique<ElectronicEmissionEngine>(*this, entityStateEngine_.get(), prefs);
  engagementEngine_ = std::make_unique<EngagementMessageEngine>(*this, entityStateEngine_.get(), prefs);
}

DISPluginEngine::~DISPluginEngine()
{
  disconnect();
  dropWaitingStates_();
  swapContainer_.clearData();
  // The two engines that point to the entity engine go before it. Left to the implicit
  // destruction, which runs in reverse order of declaration, entityStateEngine_ would be deleted
  // first.
  emissionEngine_.reset();
  engagementEngine_.reset();
  entityStateEngine_.reset();
}

// Exceptions do not leave this method: they become result 1 with errorText set. The checks on
// address and port come before disconnect, so a refused setting leaves a running connection as it
// was.
int DISPluginEngine::connectToDIS()
{
  try
  {
    if (!NET::UTILS::IPv4Utils::isValidAddress(prefs_.ipAddress))
    {
      swapContainer_.errorText = "Invalid DIS IP address was specified";
      return 1;
    }
    // Port 1024 is still refused; 1025 is the lowest accepted.
    if (prefs_.port <= 1024)
    {
      swapContainer_.errorText = "Invalid DIS port was specified";
      return 1;
    }
    // The old reception thread must have ended before the times, engines and parser settings below
    // are reset for the new connection.
    disconnect();
    statusText("Connecting to DIS Feed...");
    systemTime_ = 0.0;
    lastDataTime_ = 0.0;
    latestPduTime_ = 0.0;
    previousPduTime_ = 0.0;
    lastTimeWarning_ = 0.0;
    dataTimeManager_ = std::make_unique<DataTimeManager>(prefs_);
    emissionEngine_->connect();
    engagementEngine_->connect();
    entityStateEngine_->connect();
    parser_.setDebugFlag(prefs_.debugOutput);
    parser_.setExerciseIdFilter(prefs_.exerciseIdFilter);
    parser_.setPlatformTimeout(prefs_.platformTimeout);
    parser_.setEmissionTimeout(prefs_.emissionTimeout);
    const int result = parser_.connectDIS(prefs_.ipAddress, prefs_.port, prefs_.networkInterface, prefs_.ttl);
    statusText("");
    if (result != 0)
      return result;
    lastTimeWarning_ = 0.0;
    if (prefs_.debugOutput)
      PICommon::Notify(PICommon::NOTIFY_NOTICE) << "Starting the DIS thread\n";
    thread_ = std::make_unique<PluginThread>(&parser_);
    // The flag goes up before the thread starts: run() loops only while it is set, and would
    // otherwise return at once.
    parser_.setActive(true);
    if (thread_->start() != 0)
    {
      // Undoes the activation and closes the socket, so that idle sees an inactive parser and
      // returns 0.
      parser_.setActive(false);
      thread_.reset();
      parser_.disconnectDIS();
      swapContainer_.errorText = "Unable to start the DIS thread";
      return 1;
    }
    if (prefs_.debugOutput)
      PICommon::Notify(PICommon::NOTIFY_NOTICE) << "Started the DIS thread on " << prefs_.ipAddress << ":"
                                                << prefs_.port << "\n";
    return 0;
  }
  catch (const std::exception& e)
  {
    std::cerr << "\n< connectToDIS EXC > The following std::exception was raised:\n" << e.what() << "\n";
    swapContainer_.errorText = e.what();
  }
  catch (...)
  {
    std::cerr << "\n< connectToDIS EXC > An unexpected exception was raised!\n"
              << "\n< ERR > Abnormal program termination\n";
    swapContainer_.errorText = "An unexpected exception was raised";
  }
  return 1;
}

// Starts at firstWaiting_ because the earlier places still hold pointers to records already handed
// on; deleting those would free them a second time.
void DISPluginEngine::dropWaitingStates_()
{
  for (std::size_t k = firstWaiting_; k < waitingStates_.size(); ++k)
    delete waitingStates_[k];
  waitingStates_.clear();
  firstWaiting_ = 0;
}

std::size_t DISPluginEngine::takeArrivedStates_()
{
  std::vector<IncomingESPDU*>& arrived = swapContainer_.entityStates;
  const std::size_t came = arrived.size();
  if (came == 0)
    return 0;
  // The places of records handed on go once they are as many as those waiting: each
  // record's place is given up once, whatever the turns.
  const std::size_t waiting = waitingStates_.size() - firstWaiting_;
  // With 1000 places of which 600 are handed on, 400 wait and the 600 are erased. With 300 handed
  // on, 700 wait and the places stay, as moving 700 pointers to reclaim 300 is not worth it yet.
  // When nothing waits, the list becomes empty and the swap below applies.
  if (firstWaiting_ != 0 && firstWaiting_ >= waiting)
  {
    waitingStates_.erase(waitingStates_.begin(), waitingStates_.begin() + static_cast<std::ptrdiff_t>(firstWaiting_));
    firstWaiting_ = 0;
  }
  // Swapping copies no pointers, and gives the container the old list's room for the next
  // hand-over.
  if (waitingStates_.empty())
    waitingStates_.swap(arrived);
  else
  {
    waitingStates_.insert(waitingStates_.end(), arrived.begin(), arrived.end());
    // The pointers now belong to waitingStates_; left in the container as well, they would have
    // two owners.
    arrived.clear();
  }
  // A main thread that cannot keep up loses the oldest records, as the reception side
  // does when the main thread is far behind.
  const std::size_t now = waitingStates_.size() - firstWaiting_;
  if (now > maxWaitingStates_)
  {
    // If 700 wait and 500 may, the 200 oldest go to the spent list, not to delete, so the
    // reception side can use them again. Advancing firstWaiting_ by 200 marks their places as
    // handed on.
    const auto oldest = waitingStates_.begin() + static_cast<std::ptrdiff_t>(firstWaiting_);
    const std::size_t excess = now - maxWaitingStates_;
    swapContainer_.spentEntityStates.insert(swapContainer_.spentEntityStates.end(), oldest,
                                            oldest + static_cast<std::ptrdiff_t>(excess));
    firstWaiting_ += excess;
  }
  // Counts arrivals, including those just given up, so burst detection sees the real load.
  return came;
}

// Two backlogs count: entity states not yet processed, and silent platforms whose removal the
// budget cut short.
bool DISPluginEngine::workWaiting() const
{
  return waitingStates() != 0 || (entityStateEngine_ && entityStateEngine_->zombiesWaiting() != 0);
}

// Requires that no entity state waits: the list is cleared without deleting what its pointers
// refer to, so a waiting record would leak.
void DISPluginEngine::releaseAfterBurst_()
{
  const std::size_t keep = keepAfterBurst_;
  // A negative answer leaves keepAfterBurst_ set, which makes idle try again on a later turn.
  if (parser_.trimSpare(keep) < 0)
    return;  // a batch was being decoded
  keepAfterBurst_ = 0;
  // Called with no work waiting: the places of the records handed on go.
  waitingStates_.clear();
  firstWaiting_ = 0;
  // clear() keeps a vector's capacity; swapping with an empty temporary is what returns the
  // memory.
  if (waitingStates_.capacity() > 2 * keep)
    std::vector<IncomingESPDU*>().swap(waitingStates_);
  swapContainer_.shrink(keep);
  entityStateEngine_->releaseAfterBurst(keep);
  // The C library keeps what was freed in its heaps (the reception thread's too) for
  // the next allocations: a burst's records would stay resident.
  korvCore::giveBackFreedHeap();
}

// Also runs without an active connection: the thread part is skipped and the rest still clears
// what is left. connectToDIS and the destructor rely on this.
int DISPluginEngine::disconnect()
{
  dropWaitingStates_();
  keepAfterBurst_ = 0;
  if (parser_.isActive())
  {
    // Lowering the flag is what ends run(); joining first would wait forever.
    parser_.setActive(false);
    if (thread_)
      thread_->join();
    thread_.reset();
    if (prefs_.debugOutput)
      PICommon::Notify(PICommon::NOTIFY_NOTICE) << "Stopped the DIS thread\n";
  }
  parser_.disconnectDIS();
  // What this connection left for a later turn (emissions and engagements held while
  // entity states waited, ids of silent objects) is not the next connection's.
  swapContainer_.clearData();
  swapContainer_.entityZombies.clear();
  swapContainer_.emissionZombies.clear();
  emissionEngine_->disconnect();
  engagementEngine_->disconnect();
  entityStateEngine_->disconnect();
  // From here getPduTime falls back to the system time, as it has no time manager to ask.
  dataTimeManager_.reset();
  // The next connection's first Entity State record sets the scenario up again.
  scenarioReady_ = false;
  return 0;
}

int DISPluginEngine::idle()
{
  if (!parser_.isActive())
    return 0;
  try
  {
    parser_.swapData(&swapContainer_);
    // What the reception side had no room to keep again.
    swapContainer_.releaseSpent();
    // Taken before any record is processed: getPduTime uses it as the arrival time, so all records
    // of one tick share it.
    systemTime_ = korvCore::getSystemTime();
    int result = 0;
    std::string failures;
    const auto note = [&failures](const char* engine, int failed) {
      if (failed == 0)
        return;
      if (!failures.empty())
        failures += "; ";
      failures += failureText(engine, failed);
    };

    // Measured with the entity engine's own clock, so that the removals below can be given what
    // the entity states left of the budget.
    const auto turnStart = entityStateEngine_->clock()();
    std::size_t taken = takeArrivedStates_();
    // Tests what waits, not what arrived: records left from earlier turns are worked on, and count
    // as data, even when this swap brought none.
    if (waitingStates() != 0)
    {
      const int failed = entityStateEngine_->processFrom(waitingStates_, firstWaiting_,
                                                         &swapContainer_.spentEntityStates, statesBudget_);
      note("Entity state engine", failed);
      result += failed;
      lastDataTime_ = systemTime_;
    }
    // processScenarioData may have set the flag during the processing just above. While it is
    // unset, the turn ends here, before the server status and the removals.
    if (!scenarioReady_)
    {
      // Held until an Entity State record sets the scenario up.
      capHeldRecords_();
      if (result != 0)
        swapContainer_.errorText = failures;
      return result;
    }
    // Emissions and engagements wait while entity states do: theirs may be among them.
    const bool statesWaiting = waitingStates() != 0;
    // Zombie ids are not capped here because the removals further down take them in this same
    // turn.
    if (statesWaiting)
      capHeldRecords_(false);
    if (!statesWaiting && !swapContainer_.emissions.empty())
    {
      const int failed = emissionEngine_->process(swapContainer_.emissions);
      note("Emission engine", failed);
      result += failed;
      lastDataTime_ = systemTime_;
    }
    if (!statesWaiting && !swapContainer_.engagements.empty())
    {
      const int failed = engagementEngine_->process(swapContainer_.engagements);
      note("Engagement engine", failed);
      result += failed;
      lastDataTime_ = systemTime_;
    }

    // The publisher is silent when no newer PDU time came and nothing was handed over
    // for the publisher time-out.
    if (latestPduTime_ == previousPduTime_ && systemTime_ > lastDataTime_ + prefs_.publisherTimeout)
    {
      // The status is written only when it changes. With a time-out of 10 s and data last handed
      // over at 100 s, the publisher still counts as present at 110 s and as silent just after.
      if (PICommon::getServerStatus() != 0)
        PICommon::setServerStatus(static_cast<PICommon::PIServerStatus_t>(0));
    }
    else if (PICommon::getServerStatus() == 0)
      PICommon::setServerStatus(static_cast<PICommon::PIServerStatus_t>(2));
    // Updated after the comparison, so the next tick can tell whether a newer PDU time came in
    // between.
    previousPduTime_ = latestPduTime_;

    const double yearStart = referenceYearStart_();
    const double systemSeconds = systemTime_ - yearStart;
    // Absolute differences keep the notice working after the system clock is set back.
    if (prefs_.debugOutput && std::fabs(systemTime_ - lastDataTime_) > kTimeDataAge &&
        std::fabs(systemSeconds - lastTimeWarning_) > kTimeDataPeriod)
    {
      lastTimeWarning_ = systemSeconds;
      PICommon::Notify(PICommon::NOTIFY_NOTICE) << "Time Data: " << latestPduTime_ << "  Sys: " << systemSeconds
                                                << "  Pub: " << lastDataTime_ - yearStart
                                                << "  Diff : " << systemTime_ - lastDataTime_ << "\n";
    }

    // Silent objects; beams of silent platforms go before the platforms.
    engagementEngine_->removeZombies(latestPduTime_);
    emissionEngine_->removeZombies(latestPduTime_, swapContainer_.emissionZombies);
    // Needs the ids of silent platforms while those platforms still exist, hence before the entity
    // engine's removal.
    emissionEngine_->removeBeamsOnZombiePlatforms(swapContainer_.entityZombies);
    // The removals take what is left of the turn, a quarter of it at least.
    taken += swapContainer_.entityZombies.size();
    const auto spent = entityStateEngine_->clock()() - turnStart;
    const auto quarter = statesBudget_ / 4;
    // With a 40 ms budget the quarter is 10 ms. If 12 ms are spent, the removals get 28 ms; if 35
    // ms are spent, they get 10 ms instead of 5, so a steady flow of entity states cannot starve
    // them.
    entityStateEngine_->removeZombies(swapContainer_.entityZombies,
                                      spent < statesBudget_ - quarter ? statesBudget_ - spent : quarter);
    const std::size_t keep = burstEnd_.turn(systemTime_, taken, workWaiting());
    if (keep != 0)
      keepAfterBurst_ = keep;
    // A release may have been put off while a batch was being decoded, and by now new work may
    // wait; it must wait for that work to finish.
    if (keepAfterBurst_ != 0 && !workWaiting())
      releaseAfterBurst_();
    // Set only on failure, so a successful turn leaves the earlier error text in place.
    if (result != 0)
      swapContainer_.errorText = failures;
    return result;
  }
  catch (const std::exception& e)
  {
    std::cerr << "\n< idle EXC > The following exception was raised:\n\t " << e.what() << "\n";
    swapContainer_.errorText = e.what();
  }
  catch (...)
  {
    std::cerr << "\n< idle EXC > An unexpected exception was raised!\n"
              << "\n< ERR > Abnormal program termination\n";
    swapContainer_.errorText = "An unexpected exception was raised";
  }
  return -1;
}

// Records are deleted as they are dropped, whereas zombie ids are simply erased. droppedHeld_
// counts both, even when debug output is off and no notice appears.
void DISPluginEngine::capHeldRecords_(bool zombieIds)
{
  std::size_t dropped = dropOldest(swapContainer_.emissions, kMaxHeldRecords, true);
  dropped += dropOldest(swapContainer_.engagements, kMaxHeldRecords, true);
  if (zombieIds)
  {
    dropped += dropOldest(swapContainer_.entityZombies, kMaxHeldRecords, false);
    dropped += dropOldest(swapContainer_.emissionZombies, kMaxHeldRecords, false);
  }
  if (dropped != 0 && prefs_.debugOutput)
    PICommon::Notify(PICommon::NOTIFY_WARN) << "Dropped " << dropped
                                            << " DIS records held while waiting for entity states\n";
  droppedHeld_ += dropped;
}

// A year set in the preferences wins over the traffic's year, and that over the system clock's.
int DISPluginEngine::referenceYear_() const
{
  if (prefs_.referenceYear != 0)
    return prefs_.referenceYear;
  if (trafficYear_ != 0)
    return trafficYear_;
  return korvCore::TimeStamp(1970, korvCore::Seconds(systemTime_)).referenceYear();
}

double DISPluginEngine::referenceYearStart_()
{
  const int year = referenceYear_();
  // The conversion is done only when the year changes; 0 marks the stored value as not yet
  // computed. For 2024 the start is 1704067200 s.
  if (yearStartFor_ != year || yearStartFor_ == 0)
  {
    yearStartFor_ = year;
    // A year before 1970 counts from 1970, as a time stamp does.
    yearStart_ = korvCore::TimeStamp(year, korvCore::Seconds()).secondsSinceRefYear(1970).convert_();
  }
  return yearStart_;
}

// Answers seconds from the start of the reference year: with 2024, a record placed at 1704070800 s
// since 1970 gets 3600.
double DISPluginEngine::getPduTime(double secondsPastHour, unsigned long disId, bool absolute)
{
  double since1970 = systemTime_;
  if (!prefs_.useTimeOfArrival && dataTimeManager_)
    since1970 = dataTimeManager_->getPduSeconds(secondsPastHour, disId, absolute);
  // Reference year 0 follows the traffic: the year its first time stamp falls in.
  if (prefs_.referenceYear == 0 && trafficYear_ == 0)
    trafficYear_ = korvCore::TimeStamp(1970, korvCore::Seconds(since1970)).referenceYear();
  const double time = since1970 - referenceYearStart_();
  // A late record gets its own time but does not pull latestPduTime_ back; the time-outs for
  // silent objects are measured against that value.
  if (time > latestPduTime_)
    latestPduTime_ = time;
  return time;
}

void DISPluginEngine::removeRollover(unsigned long disId)
{
  if (dataTimeManager_)
    dataTimeManager_->removeRollover(disId);
}

// Acts once per connection; later calls return at once.
void DISPluginEngine::processScenarioData(double time)
{
  if (scenarioReady_)
    return;
  if (!prefs_.appendScenario)
  {
    // Discards whatever scenario is live, which is why this branch is only for connections that do
    // not append.
    PIData::deleteScenario();
    PIData::initializeScenario(prefs_.ipAddress, prefs_.port, PIData::PI_MULTICAST, true);
    PIData::setDescription("DIS plug-in data");
    PIData::setClassification(prefs_.classification);
    PIData::setClassificationColor(prefs_.classificationColor);
    PIData::setOriginLLA(prefs_.referenceLatitude * kDegreesToRadians, prefs_.referenceLongitude * kDegreesToRadians,
                         prefs_.referenceAltitude);
    previousPduTime_ = time;
    PICommon::setServerStatus(static_cast<PICommon::PIServerStatus_t>(2));
    // Must be the year that `time` was counted from, or the clock set next would show another
    // date.
    PIData::setReferenceYear(referenceYear_());
    PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, time);
    ownsScenario_ = true;
    if (prefs_.debugOutput)
      PICommon::Notify(PICommon::NOTIFY_NOTICE) << "KORVID scenario initialized by DIS Plugin\n";
  }
  else
  {
    PIKorvid::setKorvOption(static_cast<PIKorvid::KorvOptionName_t>(kLiveWindowOption), kLiveWindow);
    if (prefs_.debugOutput)
      PICommon::Notify(PICommon::NOTIFY_NOTICE)
          << "Appending DIS data to current KORVID Scenario, reference year is: " << referenceYear_() << "\n";
  }
  if (!prefs_.ruleFile.empty())
  {
    std::vector<unsigned int> rules;
    // A rule file that fails to load is reported, but does not keep the scenario from becoming
    // ready.
    if (PIKorvid::loadPrefRuleFile(prefs_.ruleFile, &rules) != 0)
      PICommon::Notify(PICommon::NOTIFY_WARN) << "Failed to load rule file: " << prefs_.ruleFile << "\n";
  }
  // Set last: if a step above throws, the flag stays false and a later record tries the set-up
  // again.
  scenarioReady_ = true;
}

// Other events are ignored. In both cases the entity engine is told last, after the two engines
// that hold a pointer to it.
void DISPluginEngine::listenToEvents(PIApplicationEvents_t event, void* data)
{
  if (static_cast<int>(event) == kEntityRemovedEvent)
  {
    // Nothing more is asked about an entity the host no longer has.
    if (data == nullptr)
      return;
    // This event's data is read as a 64-bit integer, the flush event's as unsigned long; the two
    // pointers are not interchangeable where those types differ in size.
    const unsigned long removed = static_cast<unsigned long>(*static_cast<const std::uint64_t*>(data));
    engagementEngine_->entityRemoved(removed);
    emissionEngine_->entityRemoved(removed);
    entityStateEngine_->entityRemoved(removed);
    return;
  }
  if (static_cast<int>(event) != kFlushEvent)
    return;
  // Null data becomes id 0, which stands for a flush that names no single entity.
  const unsigned long id = data != nullptr ? *static_cast<const unsigned long*>(data) : 0;
  engagementEngine_->processFlush(id);
  emissionEngine_->processFlush(id);
  entityStateEngine_->processFlush(id);
}

// This setter and the three below change the parser only, not the preferences, so the next
// connectToDIS puts the preferences' values back.
int DISPluginEngine::setDebugFlag(bool on)
{
  parser_.setDebugFlag(on);
  return 0;
}

int DISPluginEngine::setExerciseIdFilter(int exerciseId)
{
  parser_.setExerciseIdFilter(exerciseId);
  return 0;
}

int DISPluginEngine::setPlatformTimeout(double seconds)
{
  parser_.setPlatformTimeout(seconds);
  return 0;
}

int DISPluginEngine::setEmissionTimeout(double seconds)
{
  parser_.setEmissionTimeout(seconds);
  return 0;
}

// The engine pointers are null only during construction and destruction; this counter and the six
// below then answer 0.
std::uint64_t DISPluginEngine::discoveredPlatforms() const
{
  return entityStateEngine_ ? entityStateEngine_->discoveredPlatforms() : 0;
}
std::uint64_t DISPluginEngine::peakPlatforms() const
{
  return entityStateEngine_ ? entityStateEngine_->peakPlatforms() : 0;
}
std::uint64_t DISPluginEngine::totalPlatforms() const
{
  return entityStateEngine_ ? entityStateEngine_->totalPlatforms() : 0;
}
std::uint64_t DISPluginEngine::zombiePlatforms() const
{
  return entityStateEngine_ ? entityStateEngine_->zombiePlatforms() : 0;
}
std::uint64_t DISPluginEngine::totalEmissions() const
{
  return emissionEngine_ ? emissionEngine_->totalEmissions() : 0;
}
std::uint64_t DISPluginEngine::zombieEmissions() const
{
  return emissionEngine_ ? emissionEngine_->zombieEmissions() : 0;
}
std::uint64_t DISPluginEngine::totalMessages() const
{
  return engagementEngine_ ? engagementEngine_->totalMessages() : 0;
}
}
