/*
 * Turns the element sets of a file into platform states that follow a running clock. A load starts
 * the clock, works out for each satellite how far the clock's zero lies from its epoch, and keeps
 * an initialised record; each pass then adds that offset to one clock reading and propagates.
 * States pile up in one list until a hand-over swaps the list out. The wrapper class puts passes
 * and hand-overs under one mutex, and the thread class repeats passes while a flag, guarded by a
 * second mutex, stays set. The load must be finished before the thread starts, because it takes no
 * lock.
 */
#include "plugins/orbitar/SatellitePropagator.h"

#include <exception>
#include <iomanip>
#include <limits>
#include <ostream>
#include <sstream>

#include <OpenThreads/ScopedLock>

#include "core/SystemTime.h"
#include "plugins/orbitar/DateTime.h"
#include "plugins/orbitar/PropagatorAIAA.h"
#include "standin/notify/korvNotify.h"
#include "utils/TimeStringFunctions.h"

namespace TLE
{
  DataSwapContainer::~DataSwapContainer()
  {
    clearData();
  }

  void DataSwapContainer::clearData()
  {
    // The vector keeps its capacity, and the next swapData gives that memory back to the
    // propagator for the coming passes.
    positions.clear();
  }
}

/// A loaded satellite: its propagator, its initialised record and its epoch offset
struct SatellitePropagator::Satellite
{
  int number = 0;
  std::unique_ptr<PropagatorAIAA> propagator;
  AIAA::elsetrec record{};
  double offset = 0.0;
};

// Constructor and destructor are defined here because Satellite and PropagatorAIAA are complete
// types only in this file, and destroying the vector and its unique_ptr members needs that.
SatellitePropagator::SatellitePropagator() = default;

SatellitePropagator::~SatellitePropagator() = default;

// The offset is the start of the clock's year minus the epoch, both in seconds since 1900. For an
// epoch at noon on 1 January of the clock's year it is -43200, so a clock time of 50000 s lies
// 6800 s after the epoch.
bool SatellitePropagator::offsetOf_(const PropagatorAIAA& propagator, int number, double referenceTime,
  double& offset)
{
  // Widening through the signed type first gives a negative number the same key here and in
  // epochOffset.
  const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::int64_t>(number));
  const auto known = epochOffsets_.find(key);
  if (known != epochOffsets_.end())
  {
    offset = known->second;
    return true;
  }
  try
  {
    const DateTime yearStart(propagator.epochYear(), 1, 1, 0, 0, 0.0, 0.0, false);
    offset = referenceTime - (yearStart.getReference1900() + propagator.epochTime());
  }
  catch (const std::exception&)
  {
    // Nothing has been stored yet, so the next call for this number tries again.
    return false;  // the exception has reported itself
  }
  epochOffsets_[key] = offset;
  return true;
}

void SatellitePropagator::fillPoint_(PIData::PIPlatformPoint& point, const double* lla, const double* orientation,
  const double* velocity, double time)
{
  point.position = PIData::PIPoint{ lla[0], lla[1], lla[2] };
  point.orientation = PIData::PIPoint{ orientation[0], orientation[1], orientation[2] };
  point.velocity = PIData::PIPoint{ velocity[0], velocity[1], velocity[2] };
  point.extraPoint = PIData::PI_INVALID_POINT;
  point.time = time;
  // The default frame is copied first; copied later, it would overwrite the system and origin set
  // below.
  point.frame = PIData::PI_DEFAULT_REFFRAME;
  point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
  point.frame.originLla = PIData::PIPoint{ 0.0, 0.0, 0.0 };
}

void SatellitePropagator::fillHeader_(TLE::SatHeader& header, const PropagatorAIAA& propagator,
  const std::string& name, double propagationTime)
{
  header.name = name;
  // One stream serves all the numeric texts, so str("") must empty it before each new one.
  std::ostringstream text;
  text << propagator.idNumber();
  header.satelliteNumber = text.str();
  text.str("");
  text << propagator.launchYear();
  header.launchYear = text.str();
  text.str("");
  text << propagator.epochYear() << ' ' << UTILS::getJdayStringFromSeconds(propagator.epochTime());
  header.epoch = text.str();
  text.str("");
  // fixed and the precision stay set on the stream; the error is the last text written, so they
  // reach no other field.
  text << std::fixed << std::setprecision(6) << propagator.estimatedError(propagationTime);
  header.estimatedError = text.str();
}

int SatellitePropagator::loadTLE(const std::string& fileName, std::vector<TLE::SatHeader>* headers)
{
  // Tested before anything is cleared, so a null argument leaves the earlier satellites running. A
  // reader failure further down comes after the clearing and leaves no satellites.
  if (!headers)
    return -1;
  headers->clear();
  positions_.clear();
  elements_.clear();
  satellites_.clear();

  const int read = ParseTLE::parseTLEFile(fileName, &elements_, &loadFault_);
  if (read != 0)
    return read;

  // The reference and the clock must start from the same 1 January, since the offsets are measured
  // from one and added to the other.
  const DateTime yearStart(korvCore::currentYear(), 1, 1, 0, 0, 0.0, 0.0, false);
  const double referenceTime = yearStart.getReference1900();
  clock_.start(korvCore::systemTimeToSecsBgnYr());
  const double time = clock_.getTime();

  satellites_.reserve(elements_.size());
  for (const ParseTLE::TwoLineElement& set : elements_)
  {
    Satellite satellite;
    satellite.propagator =
      std::make_unique<PropagatorAIAA>(set.name, std::string(set.line1()), std::string(set.line2()));
    satellite.number = satellite.propagator->idNumber();
    if (!offsetOf_(*satellite.propagator, satellite.number, referenceTime, satellite.offset))
      continue;
    if (!satellite.propagator->initialise(satellite.record))
      continue;  // reported by the propagator; lines that do not read never propagate

    const double propagationTime = time + satellite.offset;
    double lla[3], orientation[3], velocity[3];
    if (satellite.propagator->propagateRecord(satellite.record, propagationTime, lla, orientation, velocity) == 0)
    {
      TLE::SatHeader header;
      // Number 25544, for example, becomes id 4025544.
      header.id = static_cast<std::uint64_t>(static_cast<std::int64_t>(satellite.number)) + TLE::SATELLITE_ID_OFFSET;
      fillPoint_(header.point, lla, orientation, velocity, time);
      fillHeader_(header, *satellite.propagator, set.name, propagationTime);
      headers->push_back(std::move(header));
    }
    // A satellite that failed at this moment gets no header but is still kept, so every pass tries
    // it again.
    satellites_.push_back(std::move(satellite));
  }
  return 0;
}

// Works apart from the loaded satellites: the propagator lives for this call only, and just the
// epoch offset is shared with them. A position made here leaves with the next swapData, among
// those of the passes.
int SatellitePropagator::propSat(const std::string& name, const std::string& line1, const std::string& line2,
  double clockTime, double referenceTime, std::vector<TLE::SatHeader>* headers)
{
  const PropagatorAIAA propagator(name, line1, line2);
  const int number = propagator.idNumber();
  double offset = 0.0;
  if (!offsetOf_(propagator, number, referenceTime, offset))
    return AIAA::UNREADABLE_ELEMENTS;
  const double propagationTime = clockTime + offset;
  double lla[3], orientation[3], velocity[3];
  const int result = propagator.propagate(propagationTime, lla, orientation, velocity);
  if (result != 0)
    return result;
  const std::uint64_t id = static_cast<std::uint64_t>(static_cast<std::int64_t>(number)) + TLE::SATELLITE_ID_OFFSET;
  if (headers)
  {
    TLE::SatHeader header;
    header.id = id;
    fillPoint_(header.point, lla, orientation, velocity, clockTime);
    fillHeader_(header, propagator, name, propagationTime);
    headers->push_back(std::move(header));
  }
  else
  {
    TLE::SatPos position;
    position.id = id;
    fillPoint_(position.point, lla, orientation, velocity, clockTime);
    positions_.push_back(position);
  }
  return 0;
}

void SatellitePropagator::idle()
{
  // Read once, so all positions of a pass carry the same time.
  const double time = clock_.getTime();
  double lla[3], orientation[3], velocity[3];
  for (Satellite& satellite : satellites_)
  {
    if (observer_)
      observer_(satellite.number);
    if (satellite.propagator->propagateRecord(satellite.record, time + satellite.offset, lla, orientation, velocity) != 0)
      continue;
    // The entry is added only after a successful propagation, so the list holds no half-filled
    // positions.
    positions_.emplace_back();
    TLE::SatPos& position = positions_.back();
    position.id = static_cast<std::uint64_t>(static_cast<std::int64_t>(satellite.number)) + TLE::SATELLITE_ID_OFFSET;
    fillPoint_(position.point, lla, orientation, velocity, time);
  }
}

// Whatever the container still holds moves into the propagator's list and would come back with the
// next hand-over, so the caller empties it first with clearData. A null container leaves the
// positions waiting.
void SatellitePropagator::swapData(TLE::DataSwapContainer* container)
{
  if (container)
    positions_.swap(container->positions);
}

double SatellitePropagator::epochOffset(int satelliteNumber) const
{
  const auto known = epochOffsets_.find(static_cast<std::uint64_t>(static_cast<std::int64_t>(satelliteNumber)));
  return known == epochOffsets_.end() ? std::numeric_limits<double>::quiet_NaN() : known->second;
}

size_t SatellitePropagator::satelliteCount() const
{
  return satellites_.size();
}

double SatellitePropagator::clockTime() const
{
  return clock_.getTime();
}

// ---------------------------------------------------------------------------------------------

TLEProp::TLEProp() = default;

TLEProp::~TLEProp()
{
  disconnectTLE();
}

// Runs without the data mutex, although loadTLE rebuilds the lists that a pass walks through.
int TLEProp::connectTLE(const std::string& fileName, std::vector<TLE::SatHeader>* headers)
{
  const int result = propagator_.loadTLE(fileName, headers);
  if (result == 0)
    connected_ = true;  // before the thread exists: no lock
  return result;
}

// A lock that fails skips the pass and still answers 0. Exceptions end here, so none reaches the
// thread's loop; positions made before the throw stay in the list.
int TLEProp::idleTLE()
{
  if (dataMutex_.lock() != 0)
    return 0;
  int result = 0;
  try
  {
    propagator_.idle();
  }
  catch (const std::exception& e)
  {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      korvNotify::notify(korvNotify::NOTIFY_ERROR)
        << "\n< idleTLE EXC > The following exception was raised:\n\t " << e.what() << std::endl;
    result = -1;
  }
  catch (...)
  {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      korvNotify::notify(korvNotify::NOTIFY_ERROR) << "\n< idleTLE EXC > An unexpected exception was raised!" << std::endl;
    result = -1;
  }
  // Both handlers fall through to this point, so the mutex is released after a failed pass too.
  dataMutex_.unlock();
  return result;
}

int TLEProp::swapData(TLE::DataSwapContainer* container)
{
  if (dataMutex_.lock() != 0)
    return 0;
  propagator_.swapData(container);
  dataMutex_.unlock();
  return 0;
}

int TLEProp::disconnectTLE()
{
  return 0;
}

bool TLEProp::isConnected()
{
  OpenThreads::ScopedLock<OpenThreads::Mutex> lock(runMutex_);
  return connected_;
}

void TLEProp::setConnected(bool connected)
{
  OpenThreads::ScopedLock<OpenThreads::Mutex> lock(runMutex_);
  connected_ = connected;
}

// ---------------------------------------------------------------------------------------------

PluginThread::PluginThread() = default;

PluginThread::~PluginThread() = default;

// Returns at once when no TLEProp was set, so setTLEProp has to precede the start of the thread.
void PluginThread::run()
{
  if (!prop_)
    return;
  for (;;)
  {
    if (prop_->runMutex_.lock() != 0)
      return;
    // The flag is copied and the mutex released before the pass, so setConnected(false) need not
    // wait for a pass to end.
    const bool connected = prop_->connected_;
    prop_->runMutex_.unlock();
    if (!connected)
      return;
    // The result is ignored: a pass that threw is followed by the usual sleep and another try.
    prop_->idleTLE();
    if (sleep_)
      sleep_(PASS_INTERVAL_US);
    else
      OpenThreads::Thread::microSleep(PASS_INTERVAL_US);
  }
}
