/*
 * Connects the satellite feed to the host: connectToTLE loads the element file, starts the
 * propagation thread, sets up or joins a scenario and makes a platform per satellite. From then on
 * idle swaps the thread's batch into data_ and adds each position to the platform that satellites_
 * holds for its id. Both sides meet only in prop_, so the thread has to be joined before prop_ is
 * disconnected. Satellite times count from the year of connecting and pass through normalizeTime_
 * on their way to the host. The settings are read from TLEPrefGlobals::g_Prefs at each use, not
 * copied.
 */
#include "plugins/orbitar/TLEPluginEngine.h"

#include <cmath>
#include <exception>
#include <iostream>
#include <vector>

#include <OpenThreads/ScopedLock>

#include "core/Seconds.h"
#include "core/SystemTime.h"
#include "core/TimeStamp.h"
#include "framework/binding/PIBase.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidPrefRules.h"
#include "framework/display/PIKorvidViews.h"
#include "plugins/orbitar/TLEPrefs.h"
#include "standin/notify/korvNotify.h"

namespace
{
  constexpr double SPEED_OF_LIGHT = 299792458.0;  ///< m/s
  constexpr double DEG_PER_RAD = 57.29577951308232;
  constexpr double RAD_PER_DEG = 0.017453292519943295;
  /// A footprint's field of view is sent again when the width moved by this much (rad)
  constexpr double FOV_CHANGE = 0.1;
  /// Seconds without a batch after which the host is told the feed went quiet
  constexpr double QUIET_SECONDS = 60.0;
  constexpr unsigned int BEAM_COLOR = 0xFFFFFF0A;
  constexpr int BEAM_TYPE_BODY_AXIS = 10;

  /// Wavelength (m) of the radar frequency setting (MHz)
  double wavelength(const TLEPrefs& prefs)
  {
    // The setting is in MHz, so it is multiplied by a million first: 5500 MHz gives 299792458 /
    // 5.5e9, about 0.0545 m.
    return SPEED_OF_LIGHT / (prefs.radarFreq * 1000000.0);
  }

  /// Horizontal beam width (rad) of the antenna: wavelength over its length
  double horizontalWidth(const TLEPrefs& prefs)
  {
    // The antenna length is in centimetres. With 5500 MHz and 550 cm this is 0.0545 / 5.5, about
    // 0.0099 rad or 0.57 degrees.
    return wavelength(prefs) / (prefs.antLen / 100.0);
  }

  void reportError(const std::string& text)
  {
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      korvNotify::notify(korvNotify::NOTIFY_ERROR) << text << std::endl;
  }
}

// latestDataTime_ starts far below any satellite time, so the first position added to a platform
// replaces it. The quiet period is counted from construction until a first batch arrives.
TLEPluginEngine::TLEPluginEngine()
  : lastIdleTime_(korvCore::getSystemTime()), lastBatchTime_(lastIdleTime_), latestDataTime_(-999999999.0),
    seenDataTime_(0.0), tleReferenceYear_(1970), scenarioReferenceYear_(1970), createdScenario_(false),
    thread_(nullptr)
{
}

TLEPluginEngine::~TLEPluginEngine()
{
  // The thread works on prop_, a member of this object, so it must have ended before the members
  // are destroyed.
  disconnect();
  data_.clearData();
}

void TLEPluginEngine::statusText_(const std::string& text)
{
  // The host service takes a pointer to non-const characters, hence the cast.
  handle(PICommon::SERVICE_STATUS_TEXT, const_cast<char*>(text.c_str()));
}

int TLEPluginEngine::connectToTLE()
{
  // A loss reported for the former connection must not end the new one.
  scenarioLost_ = false;
  const TLEPrefs* prefs = TLEPrefGlobals::g_Prefs;
  if (!prefs)
  {
    data_.errorText = "The TLE settings are not loaded\n";
    return 1;
  }

  // Admission: append only to a running live scenario; never replace one
  if (PIData::isScenarioInitialized())
  {
    const PIData::PIClockMode_t mode = PIData::clockGetMode();
    // Freewheel and simulation are the two clock modes that count as live. Appending needs one of
    // them; without append, a scenario in one of them is left alone and the connection is refused.
    const bool live = mode == PIData::PI_CLOCKMODE_FREEWHEEL || mode == PIData::PI_CLOCKMODE_SIMULATION;
    if (prefs->append && !live)
    {
      data_.errorText = "Can only append to an active scenario\n";
      return 1;
    }
    if (!prefs->append)
    {
      if (live)
      {
        data_.errorText = "Must append to an active scenario\n";
        return 1;
      }
      // Reached only for a scenario that is not live, with append off: it makes way for the new
      // one.
      PIData::deleteScenario();
    }
  }

  std::vector<TLE::SatHeader> headers;
  try
  {
    // Ends a former connection before prop_ is loaded again: its thread is joined and its
    // satellites are forgotten, so ids of the old file cannot receive positions of the new one.
    disconnect();
    statusText_("Connecting to TLE Feed...");
    const int loaded = prop_.connectTLE(prefs->tleFile, &headers);
    statusText_("");
    if (loaded != 0)
    {
      // What failed and where, for the message box: the file, and its first bad line
      const std::string& fault = prop_.propagator().loadFault();
      data_.errorText = "No satellite could be read from the element-set file \"" + prefs->tleFile + "\"" +
        (prefs->tleFile.empty() ? std::string(": no file is named (TLE_TLEFile)") : ": " + fault) + "\n";
      // The reader's own code is passed on, so callers must test for any value other than 0, not
      // for 1.
      return loaded;
    }
    if (headers.empty())
    {
      // Nothing to place the scenario at, nothing to show
      disconnect();
      data_.errorText = "No satellite of " + prefs->tleFile + " could be propagated\n";
      return 1;
    }

    std::cout << "Starting the TLE thread" << std::endl;
    // The thread starts before the platforms exist. Its positions wait in prop_ until idle fetches
    // them, and idle runs on this same host thread, so no tick comes between here and the end of
    // the loop below.
    thread_ = new PluginThread;
    thread_->setTLEProp(&prop_);
    // The replacement pause has to be in place before the thread runs.
    if (threadSleep_)
      thread_->setSleep(threadSleep_);
    thread_->start();
    std::cout << "Started the TLE thread" << std::endl;

    // The first satellite gives a new scenario its origin. On failure errorText is already set,
    // and the thread just started must be joined again.
    if (processScenarioData_(headers.front()) != 0)
    {
      disconnect();
      return 1;
    }
    for (const TLE::SatHeader& header : headers)
    {
      const std::uint64_t platform = processPlatformHeaderData_(header);
      // The camera follows the first satellite of the list, and only if the host accepted it; the
      // others never take the view over.
      if (prefs->centerSatellite && &header == &headers.front() && platform != 0)
        PIKorvid::tetherCamera("MainView", platform);
    }
    return 0;
  }
  catch (const std::exception& e)
  {
    reportError(std::string("\n< connectToTLE EXC > The following std::exception was raised:\n") + e.what());
    data_.errorText = e.what();
  }
  catch (...)
  {
    reportError("\n< connectToTLE EXC > An unexpected exception was raised!");
    data_.errorText = "An unexpected exception was raised";
  }
  return 1;
}

// Chooses the reference years that normalizeTime_ relies on, so it must run before any platform is
// made. When appending it changes nothing in the host; otherwise it creates and describes the
// scenario and starts its clock. Returns 1 with errorText when the append is refused.
int TLEPluginEngine::processScenarioData_(const TLE::SatHeader& first)
{
  const TLEPrefs& prefs = *TLEPrefGlobals::g_Prefs;
  tleReferenceYear_ = korvCore::currentYear();
  scenarioReferenceYear_ = tleReferenceYear_;

  if (prefs.append && PIData::isScenarioInitialized())
  {
    scenarioReferenceYear_ = PIData::getReferenceYear();
    // Times are only carried forward from an older scenario year to the present one. A scenario
    // whose reference year lies in the future is refused.
    if (tleReferenceYear_ < scenarioReferenceYear_)
    {
      data_.errorText = "Failed to append TLE Reference Year = " + std::to_string(tleReferenceYear_) +
        " Scenario Reference Year = " + std::to_string(scenarioReferenceYear_) + "\n";
      return 1;
    }
    return 0;
  }

  // Remembered for stop, which halts the clock only of a scenario made here.
  createdScenario_ = true;
  PIData::initializeScenario(prefs.tleFile, 0, PIData::PINetworkProtocol_t(0), true);
  PIData::setDescription("Two Line Element (TLE) plug-in");
  PIData::setClassification(prefs.classification);
  PIData::setClassificationColor(prefs.classificationColor);
  PIData::setOriginLLA(first.point.position.x, first.point.position.y, first.point.position.z);
  seenDataTime_ = first.point.time;
  PICommon::setServerStatus(2);
  PIData::setReferenceYear(tleReferenceYear_);
  // The clock runs freely from the present moment, in seconds since the start of the year, the
  // same count the satellite times use.
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, korvCore::systemTimeToSecsBgnYr());
  if (!prefs.ruleFile.empty())
    PIKorvid::loadPrefRuleFile(prefs.ruleFile, nullptr);
  return 0;
}

double TLEPluginEngine::normalizeTime_(double time) const
{
  // With equal years the count is already right. Otherwise the time is rebased: second 0 of 2024
  // in a scenario of 2023 becomes 31536000, the 365 days of 2023.
  if (tleReferenceYear_ <= scenarioReferenceYear_)
    return time;
  const korvCore::TimeStamp stamp(tleReferenceYear_, korvCore::Seconds(time));
  return stamp.secondsSinceRefYear(scenarioReferenceYear_).convert_();
}

// Makes the platform, its descriptive data and, if asked for, a beam with a projector as
// footprint. Each step needs the id of the one before, so a refusal by the host ends the chain
// there and leaves the later ids at 0. Returns the platform's id, or 0 when it was refused.
std::uint64_t TLEPluginEngine::processPlatformHeaderData_(const TLE::SatHeader& header)
{
  const TLEPrefs& prefs = *TLEPrefGlobals::g_Prefs;
  const double t = normalizeTime_(header.point.time);

  PIData::PIPlatformHeader platformHeader;
  platformHeader.name = header.name;
  platformHeader.iconName = prefs.defaultModel;
  platformHeader.originalId = header.id;
  PIData::PIPlatformPoint point = header.point;
  // The header is const and keeps the satellite's own time; only this copy carries the scenario's
  // time.
  point.time = t;
  const std::uint64_t platform = PIData::createPlatform(&platformHeader, &point);

  SatInfo info;
  info.hostId = platform;
  // A refused platform has id 0, which would name the scenario itself: nothing goes to it
  if (platform != 0)
  {
    // The setting is a double, while the host takes a whole number of points; truncatedToInt also
    // copes with values beyond the range of int.
    PIData::setHistoryLengthPoints(platform, truncatedToInt(prefs.platformDataLimit));
    entityStrings_.sendGD(platform, t, -1.0, "Satellite Number", header.satelliteNumber);
    entityStrings_.sendGD(platform, t, -1.0, "Launch Year", header.launchYear);
    entityStrings_.sendGD(platform, t, -1.0, "Epoch Time", header.epoch);
    entityStrings_.sendGD(platform, t, -1.0, "Estimated Error (km)", header.estimatedError);
    entityStrings_.sendCD(platform, -1.0, "Platform Type", "Satellite");

    if (prefs.addFootprint)
    {
      const double lambda = wavelength(prefs);
      // Both widths are wavelength over antenna size in metres. At 5500 MHz, 550 cm by 150 cm
      // gives about 0.0099 rad across and 0.0363 rad up.
      const double horizontal = lambda / (prefs.antLen / 100.0);
      const double vertical = lambda / (prefs.antHgt / 100.0);

      PIData::PIBeamHeader beamHeader;
      beamHeader.name = header.name + " ProjBeam";
      beamHeader.azimuthOffset = 0.0;
      beamHeader.elevationOffset = 0.0;
      beamHeader.horizontalBeamWidth = horizontal;
      beamHeader.verticalBeamWidth = vertical;
      beamHeader.targetPlatform = 0;
      beamHeader.type = BEAM_TYPE_BODY_AXIS;
      beamHeader.missileOffset = false;
      beamHeader.originalId = 0;
      PIData::PIBeamPoint beamPoint;
      beamPoint.azimuth = prefs.antAzim * RAD_PER_DEG;
      beamPoint.elevation = prefs.antElev * RAD_PER_DEG;
      beamPoint.length = 0.01;
      beamPoint.time = t;
      const std::uint64_t beam = PIData::createBeam(platform, &beamHeader, &beamPoint, true);
      if (beam != 0)
      {
        PIData::setColor(beam, BEAM_COLOR, t);
        PIData::PIProjectorHeader projectorHeader;
        projectorHeader.name = header.name + " Footprint";
        projectorHeader.originalId = 0;
        const std::uint64_t projector = PIData::createProjector(beam, &projectorHeader);
        if (projector != 0)
        {
          // The projector takes degrees while SatInfo::fov keeps radians, so the conversion
          // belongs here and not in the stored value.
          PIData::addProjectorFOV(projector, t, horizontal * DEG_PER_RAD);
          PIData::setStatus(projector, PIData::PI_STATUS_ON, t);
          PIData::setProjectorRasterFileName(projector,
            prefs.footprintFile.empty() ? std::string("dot.png") : prefs.footprintFile);
          // Stored only once the projector exists: a projectorId of 0 is what keeps
          // processPlatformData_ from sending field-of-view updates.
          info.projectorId = projector;
          info.fov = horizontal;
        }
      }
    }
  }
  // A refused satellite is entered too, with hostId 0, so later positions for it are recognised
  // and dropped.
  satellites_[header.id] = info;
  return platform;
}

// Adds one position to its platform and returns the platform's id, or 0 when nothing was added.
// idle counts only nonzero results as fresh data.
std::uint64_t TLEPluginEngine::processPlatformData_(const TLE::SatPos& position)
{
  const auto entry = satellites_.find(position.id);
  if (entry == satellites_.end() || entry->second.hostId == 0)
    return 0;  // no platform: its propagation failed at load, or the host refused it
  SatInfo& info = entry->second;
  const double t = normalizeTime_(position.point.time);
  PIData::PIPlatformPoint point = position.point;
  point.time = t;
  PIData::addDataPoint(info.hostId, &point);

  const TLEPrefs& prefs = *TLEPrefGlobals::g_Prefs;
  if (prefs.addFootprint && info.projectorId != 0)
  {
    const double width = horizontalWidth(prefs);
    // Compared with the width last sent, not with the last tick's, so slow changes add up until
    // they count. From 0.0099 rad, shortening a 550 cm antenna to 40 cm at 5500 MHz gives 0.1363
    // rad: the difference of 0.126 is sent.
    if (std::fabs(width - info.fov) >= FOV_CHANGE)
    {
      PIData::addProjectorFOV(info.projectorId, t, width * DEG_PER_RAD);
      info.fov = width;
    }
  }
  return info.hostId;
}

void TLEPluginEngine::entityRemoved(std::uint64_t hostId)
{
  // Refused satellites hold hostId 0 and would all match an id of 0.
  if (hostId == 0)
    return;
  for (auto& entry : satellites_)
  {
    SatInfo& info = entry.second;
    if (info.hostId == hostId)
    {
      // What hung on the platform went with it
      info.hostId = 0;
      info.projectorId = 0;
      entityStrings_.removeEntity(hostId);
    }
    else if (info.projectorId == hostId)
      info.projectorId = 0;
  }
}

void TLEPluginEngine::scenarioDeleted()
{
  // While connecting, the scenario this engine replaces holds none of its satellites yet
  if (satellites_.empty())
    return;
  // Every platform and footprint went with the scenario: nothing is sent to their ids again
  for (auto& entry : satellites_)
  {
    // The entries stay, with their ids at 0, so positions still coming from the thread are found
    // and dropped by processPlatformData_.
    entry.second.hostId = 0;
    entry.second.projectorId = 0;
  }
  entityStrings_.clearAll();
  // The next scenario's clock is not this engine's to stop
  createdScenario_ = false;
  scenarioLost_ = true;
}

int TLEPluginEngine::idle()
{
  try
  {
    // The swap hands over what the thread gathered since the last tick; without a connection there
    // is nothing to fetch.
    if (prop_.isConnected())
      prop_.swapData(&data_);
    lastIdleTime_ = korvCore::getSystemTime();

    if (!data_.positions.empty())
    {
      if (!PIData::isScenarioInitialized() || !TLEPrefGlobals::g_Prefs)
        return -1;
      try
      {
        for (const TLE::SatPos& position : data_.positions)
        {
          if (satellites_.count(position.id) == 0)
            continue;  // its propagation failed at load: no platform
          // Compared in the satellites' own time, before normalizeTime_, as seenDataTime_ is.
          if (processPlatformData_(position) != 0 && position.point.time > latestDataTime_)
            latestDataTime_ = position.point.time;
        }
      }
      catch (...)
      {
        reportError("EXC caught during processPlatformData_");
      }
      // Emptied even after an exception above, so a batch that failed half way is not added a
      // second time on the next tick.
      data_.positions.clear();
      lastBatchTime_ = korvCore::getSystemTime();
    }

    if (PIData::isScenarioInitialized())
    {
      // The feed is quiet when no newer data came and the last batch is at least 60 seconds old. A
      // new batch moves lastBatchTime_, which ends the quiet and lets the status go from 0 back to
      // 2.
      const bool quiet = latestDataTime_ == seenDataTime_ && lastIdleTime_ >= lastBatchTime_ + QUIET_SECONDS;
      if (!quiet && PICommon::getServerStatus() == 0)
        PICommon::setServerStatus(2);
      seenDataTime_ = latestDataTime_;
      // Strictly later than the test above: with the last batch at second 100, a tick at 160 no
      // longer raises the status, and one at 160.5 sets it to 0.
      if (lastIdleTime_ > lastBatchTime_ + QUIET_SECONDS)
        PICommon::setServerStatus(0);
    }
    return 0;
  }
  catch (const std::exception& e)
  {
    reportError(std::string("\n< idle EXC > The following exception was raised:\n\t ") + e.what());
    data_.errorText = e.what();
  }
  catch (...)
  {
    reportError("\n< idle EXC > An unexpected exception was raised!");
    data_.errorText = "An unexpected exception was raised";
  }
  return -1;
}

int TLEPluginEngine::disconnect()
{
  // The flag is cleared under the run mutex, which is released before the join: the thread
  // takes the same mutex to read the flag
  prop_.setConnected(false);
  // Without a thread this step is skipped, so the call also serves before a first connection and a
  // second time in a row.
  if (thread_)
  {
    thread_->join();
    delete thread_;
    thread_ = nullptr;
    std::cout << "Stopped the TLE thread" << std::endl;
  }
  prop_.disconnectTLE();
  // Only the engine's own records are dropped; no host entity is deleted.
  satellites_.clear();
  entityStrings_.clearAll();
  return 0;
}

int TLEPluginEngine::stop()
{
  disconnect();
  // After an append the scenario belongs to someone else and its clock runs on.
  if (createdScenario_)
  {
    PIData::clockSetMode(PIData::PI_CLOCKMODE_STEP, -1.0);
    PIData::clockAutoConfigureBeginEnd();
    PIData::clockStop();
  }
  return 0;
}
