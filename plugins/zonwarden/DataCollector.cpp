/*
 * Turns the host's entity events and data callbacks into notifications for registered observers. A
 * created id waits in pending_ until processPendingPlatforms passes it to addPlatform_, which
 * builds a record and registers the host callback. Points then come through newDataCallback_ to
 * addDataPoint, which converts them to LLA and stores them before the observers hear of them.
 * Records are shared pointers, so a platform being reported stays alive even when an observer
 * causes its removal.
 */
#include "plugins/zonwarden/DataCollector.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "core/Coordinate.h"
#include "core/CoordinateConverter.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/zonwarden/Platform.h"
#include "utils/PUCoordConvert.h"

namespace GeoAlerts
{
namespace
{
// The event numbers that listenToEvents acts on. Its switch compares the host's event as a plain
// int, so these values have to equal the host's.
enum Event
{
  SCENARIO_DELETED = 3,
  ENTITY_REMOVED = 4,
  ENTITY_CREATED = 5,
  DATA_FLUSHED = 13,
  SCENARIO_UNLOADED = 15
};

// The host's invalid marker, NaN and both infinities all count as unknown.
bool isKnown(double value) { return value != PIData::PI_INVALID_DOUBLE && std::isfinite(value); }
}

// ---------------------------------------------------------------------------
DataCollector::DataPointObserver::~DataPointObserver() = default;
DataCollector::~DataCollector() = default;

void DataCollector::addDataPointObserver(std::shared_ptr<DataPointObserver> observer)
{
  // Null is dropped here because the notification loops call each entry without a check.
  if (observer != nullptr)
    observers_.push_back(std::move(observer));
}

void DataCollector::removeDataPointObserver(std::shared_ptr<DataPointObserver> observer)
{
  // A notification already under way walks its own copy of the list, so an observer removed
  // meanwhile can still be told once more; the copy's shared pointer keeps it alive for that.
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Each notification walks a copy of the list, so an observer that registers or
// unregisters while it is told disturbs nobody's notification.
void DataCollector::firePlatformAdded_(const Platform& platform) const
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->platformAdded(platform);
}

void DataCollector::firePlatformRemoved_(const Platform& platform) const
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->platformRemoved(platform);
}

void DataCollector::firePlatformFlushed_(const Platform& platform) const
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->platformFlushed(platform);
}

void DataCollector::firePositionUpdated_(const Platform& platform) const
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->positionUpdated(platform);
}

void DataCollector::fireScenarioPredelete_() const
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->scenarioPredelete();
}

void DataCollector::fireScenarioDeleted_() const
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->scenarioDeleted();
}

// ---------------------------------------------------------------------------
// One known platform. Destroying the record tells the observers that the platform
// goes, then deletes it (which removes its host callback).
class LiveModeDataCollector::PlatformAndCallback
{
public:
  // Takes ownership of the platform. The collector is not owned and must still exist when the
  // record is destroyed, since the destructor notifies through it.
  PlatformAndCallback(Platform* platform, LiveModeDataCollector* collector)
      : platform_(platform), collector_(collector)
  {
  }
  ~PlatformAndCallback()
  {
    // Told before the delete, so that observers receive a platform they can still read.
    collector_->firePlatformRemoved_(*platform_);
    delete platform_;
  }
  // A copy would report the removal and delete the platform a second time.
  PlatformAndCallback(const PlatformAndCallback&) = delete;
  PlatformAndCallback& operator=(const PlatformAndCallback&) = delete;

  Platform* platform() const { return platform_; }

  // Handed to the host: `user` is the collector.
  static int newDataCallback_(unsigned long id, PIData::PIPlatformPoint* point, void* user)
  {
    if (user == nullptr || point == nullptr)
      return 0;
    // Whatever the conversion or an observer throws ends here with a line on stderr, so that no
    // exception unwinds into the host that made the call. The host gets 0 either way.
    try
    {
      static_cast<LiveModeDataCollector*>(user)->addDataPoint(id, *point);
    }
    catch (const std::exception& e)
    {
      std::cerr << "Geo Alerts: data point of platform " << id << " not handled: " << e.what() << "\n";
    }
    catch (...)
    {
      std::cerr << "Geo Alerts: data point of platform " << id << " not handled\n";
    }
    return 0;
  }

private:
  Platform* platform_;  // owned
  LiveModeDataCollector* collector_;
};

LiveModeDataCollector::LiveModeDataCollector(PlatformFactory& factory) : factory_(factory) {}

// Emptied in the body, while all members still stand: an observer told of a removal may call
// platforms(), which would otherwise read a map in the middle of its own destruction.
LiveModeDataCollector::~LiveModeDataCollector() { removeAll_(); }

bool LiveModeDataCollector::inLiveMode() const
{
  if (!PIData::isScenarioInitialized())
    return false;
  const int mode = PIData::clockGetMode();
  return mode == PIData::PI_CLOCKMODE_FREEWHEEL || mode == PIData::PI_CLOCKMODE_SIMULATION;
}

void LiveModeDataCollector::removeAll_()
{
  // The records leave the map before they are destroyed: observers told of a
  // removal see only the platforms that stay.
  std::map<unsigned long, std::shared_ptr<PlatformAndCallback>> gone;
  gone.swap(records_);
  while (!gone.empty())
  {
    // Platforms go one at a time in ascending id order. Each record is taken out of the local map
    // before its destructor runs the observers.
    std::shared_ptr<PlatformAndCallback> record = std::move(gone.begin()->second);
    gone.erase(gone.begin());
    record.reset();
  }
}

void LiveModeDataCollector::listenToEvents(PIApplicationEvents_t event, void* data)
{
  switch (static_cast<int>(event))
  {
  case SCENARIO_DELETED:
  case SCENARIO_UNLOADED:
    // The order matters: observers hear scenarioPredelete while the platforms still exist, then
    // platformRemoved for each, then scenarioDeleted. The event monitor in DiskLog.cpp mutes
    // itself between the first and the last, so alerts that end because of these removals are not
    // logged.
    fireScenarioPredelete_();
    removeAll_();
    // Ids left over from the old scenario would otherwise be set up at the next
    // processPendingPlatforms.
    pending_.clear();
    fireScenarioDeleted_();
    break;
  case ENTITY_REMOVED:
  {
    if (data == nullptr)
      return;
    const unsigned long id = *static_cast<const unsigned long*>(data);
    // An entity created and removed between two processPendingPlatforms calls is forgotten here,
    // and observers never hear of it.
    pending_.erase(id);
    auto it = records_.find(id);
    if (it == records_.end())
      return;
    // Taken out of the map before it is destroyed, so that platforms() no longer lists it while
    // observers hear platformRemoved.
    std::shared_ptr<PlatformAndCallback> record = std::move(it->second);
    records_.erase(it);
    // The host has it no more: what is told of its going asks the host nothing.
    record->platform()->setRemovedByHost();
    record.reset();
    break;
  }
  case ENTITY_CREATED:
    if (data != nullptr)
      pending_.insert(*static_cast<const unsigned long*>(data));
    break;
  case DATA_FLUSHED:
  {
    unsigned long only = 0;
    if (data != nullptr)
      only = *static_cast<const unsigned long*>(data);
    // Held while their observers are told, which may remove them.
    std::vector<std::shared_ptr<PlatformAndCallback>> flushed;
    for (const auto& entry : records_)
    {
      if (only == 0 || entry.first == only)
        flushed.push_back(entry.second);
    }
    // The blank point carries the LLA frame, the same system as the points that addDataPoint
    // stores.
    PIData::PICoordReferenceFrame frame = PIData::PI_DEFAULT_REFFRAME;
    frame.coordSystem = PIData::PI_COORDSYS_LLA;
    const PIData::PIPlatformPoint empty = invalidPoint(frame);
    for (const auto& record : flushed)
    {
      record->platform()->setLastPoint(empty);
      firePlatformFlushed_(*record->platform());
    }
    break;
  }
  default:
    break;
  }
}

// Bypasses the pending list and its time budget. A platform already known is replaced, which
// observers hear as platformRemoved followed by platformAdded.
void LiveModeDataCollector::addScenarioPlatforms()
{
  if (!PIData::isScenarioInitialized())
    return;
  std::vector<unsigned long> ids;
  PIData::getPlatformList(&ids);
  for (unsigned long id : ids)
    addPlatform_(id);
}

void LiveModeDataCollector::processPendingPlatforms(std::chrono::steady_clock::duration budget)
{
  // The clock is read every few platforms. A platform taken out of the list before it
  // is set up: one removed meanwhile (told while another was set up) is not set up.
  constexpr std::size_t kBetweenLooks = 16;
  const auto until = clock_() + budget;
  for (std::size_t done = 0; !pending_.empty(); ++done)
  {
    // The clock is looked at after 16, 32, 48 and so on. With 100 ids waiting and the budget spent
    // during the fifth, the call still sets up 16 and leaves 84; even a zero budget makes progress
    // this way.
    if (done != 0 && done % kBetweenLooks == 0 && clock_() >= until)
      break;
    const unsigned long id = *pending_.begin();
    pending_.erase(pending_.begin());
    addPlatform_(id);
  }
}

void LiveModeDataCollector::addPlatform_(unsigned long id)
{
  auto record = std::make_shared<PlatformAndCallback>(factory_.createPlatform(id), this);
  record->platform()->registerDataCallback(&PlatformAndCallback::newDataCallback_, this);
  // Keeps a replaced record alive until the map holds the new one. Were it destroyed inside the
  // assignment, observers would be told of the removal while the map entry is being changed.
  std::shared_ptr<PlatformAndCallback> old;
  auto it = records_.find(id);
  if (it != records_.end())
  {
    old = std::move(it->second);
    it->second = record;
  }
  else
    records_.emplace(id, record);
  old.reset();  // tells platformRemoved for the replaced platform
  // The local record keeps the new platform alive here even if an observer of the old one's
  // removal took it out of the map.
  firePlatformAdded_(*record->platform());
}

void LiveModeDataCollector::addDataPoint(unsigned long id, const PIData::PIPlatformPoint& point)
{
  auto it = records_.find(id);
  if (it == records_.end())
    return;
  const std::shared_ptr<PlatformAndCallback> record = it->second;  // observers may remove it
  // The conversion works in place and the host's point is const, hence the copy. When it fails,
  // the platform keeps its previous last point and nobody is notified.
  PIData::PIPlatformPoint copy = point;
  if (!convertToLla_(copy))
    return;
  record->platform()->setLastPoint(copy);
  firePositionUpdated_(*record->platform());
}

std::vector<Platform*> LiveModeDataCollector::platforms() const
{
  std::vector<Platform*> out;
  out.reserve(records_.size());
  for (const auto& entry : records_)
    out.push_back(entry.second->platform());
  return out;
}

bool LiveModeDataCollector::convertToLla_(PIData::PIPlatformPoint& point) const
{
  PIData::PICoordReferenceFrame& frame = point.frame;
  if (frame.coordSystem == PIData::PI_COORDSYS_LLA)
    return true;
  // An unknown position has no place to convert to, and local systems need the
  // frame's origin.
  if (!hasPosition(point))
    return false;
  const korvCore::CoordinateSystem system =
      PUCoordConvert::convertKorvCore(static_cast<PIData::PICoordSystem_t>(frame.coordSystem));
  // ECEF and ECI are centred on the earth and need no origin; the remaining systems are measured
  // from a local one.
  const bool needsOrigin = system != korvCore::COORD_SYS_ECEF && system != korvCore::COORD_SYS_ECI &&
                           system != korvCore::COORD_SYS_LLA;
  if (system == korvCore::COORD_SYS_LLA && frame.coordSystem != PIData::PI_COORDSYS_LLA)
    return false;  // a system the converter does not know
  korvCore::CoordinateConverter converter;
  if (needsOrigin)
  {
    // The bound is half of pi, as the origin's x is a latitude in radians: an origin of 45 meant
    // as degrees is refused, while 0.785 passes.
    if (!isKnown(frame.originLla.x) || !isKnown(frame.originLla.y) || !isKnown(frame.originLla.z) ||
        std::fabs(frame.originLla.x) > 1.5707963267948966 || !isKnown(frame.tpXOffset) ||
        !isKnown(frame.tpYOffset) || !isKnown(frame.tpAngle))
      return false;
    converter.setReferenceOrigin(frame.originLla.x, frame.originLla.y, frame.originLla.z);
    converter.setTangentPlaneOffsets(frame.tpXOffset, frame.tpYOffset, frame.tpAngle);
  }
  // ECI axes do not turn with the earth, so the same position lies over another longitude at
  // another time, and the reference time is needed.
  if (system == korvCore::COORD_SYS_ECI && !isKnown(frame.referenceTimeEci))
    return false;
  const korvCore::Coordinate in(system, korvCore::Vec3(point.position.x, point.position.y, point.position.z),
                                frame.referenceTimeEci);
  korvCore::Coordinate out;
  if (converter.convert(in, out, korvCore::COORD_SYS_LLA) != 0)
    return false;
  const korvCore::Vec3& lla = out.position();
  if (!std::isfinite(lla.x()) || !std::isfinite(lla.y()) || !std::isfinite(lla.z()))
    return false;
  // Position and system change together, after the last test, which is why each false return
  // leaves the point as it came. The point's other fields are not converted.
  point.position.x = lla.x();
  point.position.y = lla.y();
  point.position.z = lla.z();
  frame.coordSystem = PIData::PI_COORDSYS_LLA;
  return true;
}
}
