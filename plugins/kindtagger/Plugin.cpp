/*
 * Turns host events into category data by cutting each platform's icon path to a bare name and
 * handing it to the EntityStringsManager. Three pieces of state steer this: entityStrings_ exists
 * from StartUp to Close, live_ gates the platform events, and trackedPlatforms_ holds the ids
 * apply_ will serve. StartUp has to come first, because events are dropped while there is no
 * manager. When live mode ends, manager and set are emptied, so the next live start sends every
 * name afresh.
 */
#include "plugins/kindtagger/Plugin.h"

#include <vector>

#include "framework/binding/Kelbrin.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "pluginutils/EntityStringsManager.h"

namespace ModelInCD
{
namespace
{
const char* const MODEL_CATEGORY = "Model Name";

// Host events this plug-in follows.
enum : int
{
  EVENT_SCENARIO_DELETED = 3,
  EVENT_ENTITY_REMOVED = 4,
  EVENT_PLATFORM_ADDED = 5,
  EVENT_LIVE_ENDED = 15,
  EVENT_LIVE_STARTED = 16,
  EVENT_PLATFORMS_LISTED = 17
};
}

Plugin::Plugin() = default;

Plugin::~Plugin()
{
  entityStrings_.reset();
  trackedPlatforms_.clear();
}

std::string Plugin::Name() { return "Model_In_Category_Data"; }

int Plugin::Callback() { return 0; }

int Plugin::Close()
{
  // Without the manager, listenToEvents and apply_ return at once, so events arriving after this
  // do nothing.
  entityStrings_.reset();
  return 0;
}

std::string Plugin::Description() const
{
  return "Automatically adds platform model name as category data for filtering purposes.  Only operates in "
         "live mode.";
}

std::string Plugin::Author() const { return Kelbrin::companyName(); }
std::string Plugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string Plugin::URL() const { return Kelbrin::companyInfo(); }
std::string Plugin::ContactInfo() const { return Kelbrin::companyContact(); }

int Plugin::StartUp(PIApp::CommandLineArguments const&)
{
  entityStrings_ = std::make_unique<PUEntityStrings::EntityStringsManager>();
  trackedPlatforms_.clear();
  // The scenario may already be live, in which case no start event need follow; its platforms are
  // tagged here.
  live_ = scenarioInLiveMode_();
  if (live_)
    applyToAll_();
  return 0;
}

void Plugin::listenToEvents(PIApplicationEvents_t event, void* data)
{
  if (entityStrings_ == nullptr)
    return;
  switch (static_cast<int>(event))
  {
    case EVENT_SCENARIO_DELETED:
    case EVENT_LIVE_ENDED:
      // Forgetting the values sent makes the next live start send them again, even unchanged ones.
      entityStrings_->clearAll();
      trackedPlatforms_.clear();
      live_ = false;
      break;
    case EVENT_ENTITY_REMOVED:
      if (data != nullptr && live_)
      {
        const std::uint64_t id = *static_cast<const std::uint64_t*>(data);
        entityStrings_->removeEntity(id);
        trackedPlatforms_.erase(id);
      }
      break;
    case EVENT_PLATFORM_ADDED:
      if (data != nullptr && live_)
      {
        const std::uint64_t id = *static_cast<const std::uint64_t*>(data);
        // Must precede apply_, which passes over ids that are not tracked.
        trackedPlatforms_.insert(id);
        apply_(id);
      }
      break;
    case EVENT_LIVE_STARTED:
      live_ = true;
      applyToAll_();
      break;
    case EVENT_PLATFORMS_LISTED:
      if (data != nullptr && live_)
      {
        // Listed ids are not added to the tracked set, so one removed earlier stays untagged.
        for (std::uint64_t id : *static_cast<const std::set<std::uint64_t>*>(data))
          apply_(id);
      }
      break;
    default:
      break;
  }
}

bool Plugin::scenarioInLiveMode_() const
{
  if (!PIData::isScenarioInitialized())
    return false;
  const int mode = PIData::clockGetMode();
  return mode == PIData::PI_CLOCKMODE_FREEWHEEL || mode == PIData::PI_CLOCKMODE_SIMULATION;
}

std::string Plugin::nameForFilename_(const std::string& path)
{
  // The folder goes first: cutting at the last dot first would turn "dir.old/boat" into "dir"
  // instead of "boat". A name such as ".png" ends up empty.
  std::string name = path;
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos)
    name.erase(0, slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos)
    name.erase(dot);
  return name;
}

void Plugin::apply_(unsigned long id)
{
  if (entityStrings_ == nullptr || trackedPlatforms_.count(id) == 0)
    return;
  PIData::PIPlatformHeader header;
  header.name = "Unknown";
  header.iconName = "UnknownV.png";
  header.originalId = 0;
  // A non-zero result means the host gave no header; returning here keeps the placeholder icon
  // name from being sent.
  if (PIData::getHeader(id, &header))
    return;
  entityStrings_->sendCD(id, -1.0, MODEL_CATEGORY, nameForFilename_(header.iconName));
}

void Plugin::applyToAll_()
{
  std::vector<unsigned long> ids;
  PIData::getPlatformList(&ids);
  for (unsigned long id : ids)
  {
    trackedPlatforms_.insert(id);
    apply_(id);
  }
}
}
