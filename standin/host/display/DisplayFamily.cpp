/*
 * Connects the display services to the host and supplies the lookups their handlers share.
 * Installing stores the host, registers each group of services and adds a listener that drops
 * per-entity state when entities or the scenario go. The scenario and the viewports are fetched
 * from their own families at each call, so the lookups have fallbacks for when those families are
 * absent. Positions and camera centres are worked out afresh from the current scenario time.
 */
#include "standin/host/display/DisplayFamily.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/PointRetrieval.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;

void DisplayFamily::install(Host& host)
{
  // Stored before anything is registered, because refuse_ uses host_ without a null test.
  host_ = &host;
  serveApplication_(host);
  serveViews_(host);
  serveFiles_(host);
  serveSettings_(host);
  serveEntityPreferences_(host);
  serveRules_(host);
  serveLandmarks_(host);
  serveGraphics_(host);
  serveTextures_(host);
  serveGogs_(host);
  serveUserInterface_(host);
  serveHud_(host);
  serveTerrain_(host);
  serveAntennas_(host);
  serveRfProp_(host);
  // An entity that goes is no longer hooked; the plug-ins hear of it as a removal
  // (the entity is gone by then: an unhook would have them ask about it). A scenario
  // that goes takes every hook along. What was kept for an entity goes with it.
  host.addEventListener([this](int event, void* data) {
    if (event == kEventEntityRemoved && data != nullptr)
    {
      const EntityId id = *static_cast<const std::uint64_t*>(data);
      setHooked_(id, false, false);
      forgetEntity_(id);
    }
    else if (event == kEventScenarioDeleting)
    {
      // A copy, since unhooking changes the list that this loop would otherwise be walking.
      const std::vector<EntityId> hooked = ui_.hooked();
      for (EntityId id : hooked)
        setHooked_(id, false, false);
      forgetEveryEntity_();
    }
  });
}

// Erasing an id with no record does nothing, so this suits entities that never had display
// settings. A new per-entity store has to be added both here and in forgetEveryEntity_, or its
// records would outlive their entities.
void DisplayFamily::forgetEntity_(EntityId id)
{
  entities_.forget(id);
  scene_.forgetEntity(id);
  radio_.antennas.erase(id);
  radio_.crossSections.erase(id);
  radio_.propagation.erase(id);
}

void DisplayFamily::forgetEveryEntity_()
{
  entities_.clear();
  scene_.forgetEveryEntity();
  radio_.antennas.clear();
  radio_.crossSections.clear();
  radio_.propagation.clear();
}

void DisplayFamily::refuse_(const std::string& what, const std::string& reason) const
{
  host_->refuse(what, reason);
}

// Null before install or when the host has no data family, so callers must test the result.
Scenario* DisplayFamily::scenario_() const
{
  DataFamily* data = host_ != nullptr ? host_->family<DataFamily>() : nullptr;
  return data != nullptr ? &data->scenario() : nullptr;
}

bool DisplayFamily::entityExists_(EntityId id) const
{
  const Scenario* s = scenario_();
  return id != 0 && s != nullptr && s->entity(id) != nullptr;
}

EntityDisplay* DisplayFamily::entityDisplay_(EntityId id, const char* what)
{
  // The check comes before of(), which makes a record on first use; otherwise a mistyped id would
  // leave a record for an entity that does not exist.
  if (!entityExists_(id))
  {
    refuse_(what, "unknown entity " + std::to_string(id));
    return nullptr;
  }
  return &entities_.of(id);
}

const EntityDisplay* DisplayFamily::entityDisplayToRead_(EntityId id, const char* what) const
{
  if (!entityExists_(id))
  {
    refuse_(what, "unknown entity " + std::to_string(id));
    return nullptr;
  }
  return &entities_.read(id);
}

std::string DisplayFamily::currentViewport() const
{
  CommonViewFamily* view = host_ != nullptr ? host_->family<CommonViewFamily>() : nullptr;
  return view != nullptr ? view->viewports().current() : std::string(Viewports::kMainView);
}

bool DisplayFamily::viewportExists(const std::string& name) const
{
  CommonViewFamily* view = host_ != nullptr ? host_->family<CommonViewFamily>() : nullptr;
  if (view == nullptr)
    return name == Viewports::kMainView;
  return view->viewports().find(name) != nullptr;
}

ScreenSize DisplayFamily::viewportSize(const std::string& name) const
{
  CommonViewFamily* view = host_ != nullptr ? host_->family<CommonViewFamily>() : nullptr;
  const Viewports::Viewport* v = view != nullptr ? view->viewports().find(name) : nullptr;
  // The main view fills the screen whatever extents are stored for it, and an unknown name gets
  // the same size. For others in percent mode, a width of 50 and a height of 25 give half the
  // screen's width and a quarter of its height.
  if (v == nullptr || name == Viewports::kMainView)
    return ScreenSize{kScreenWidth, kScreenHeight};
  // Percent mode: extents in percent of the screen; else in pixels.
  if (v->percentMode != 0)
    return ScreenSize{v->width / 100.0 * kScreenWidth, v->height / 100.0 * kScreenHeight};
  return ScreenSize{v->width, v->height};
}

bool DisplayFamily::entityPosition(EntityId id, GeoPosition& out) const
{
  const Scenario* s = scenario_();
  const Entity* e = s != nullptr ? s->entity(id) : nullptr;
  // Beams, gates and the others stand where their platform stands.
  while (e != nullptr && e->kind() != EntityKind::Platform)
    e = s->entity(e->hostId());
  if (e == nullptr)
    return false;
  PIData::PICoordReferenceFrame lla;
  lla.coordSystem = PIData::PI_COORDSYS_LLA;
  PIData::PIPlatformPoint point;
  std::string why;
  // The cast to PlatformData holds because the loop above ended on a platform, whose points and
  // interpolation setting are used even when the caller asked about a beam. The reason text is
  // dropped, since having no position now is a normal answer, and out is left untouched.
  if (retrievePointInFrame(e->as<PlatformData>()->points, PIData::PI_RETRIEVE_CURRENT, s->now(), s->now(),
                           e->attributes().interpolate, &lla, point, why) != FrameAnswer::Found)
    return false;
  out = GeoPosition{point.position.x, point.position.y, point.position.z};
  return true;
}

GeoPosition DisplayFamily::cameraCentre(const Camera& camera) const
{
  GeoPosition centre{camera.latitude, camera.longitude, camera.altitude};
  // The centroid of the tethered entities, averaged on the ellipsoid's surface
  // directions and heights (good enough for a group seen from afar).
  double lat = 0.0, lon = 0.0, alt = 0.0;
  // Longitudes are averaged as directions because they wrap. For 179 and -179 degrees a plain mean
  // gives 0, the wrong side of the earth; here the sines cancel, the cosines add up to a negative
  // number and atan2 gives 180.
  double sinLon = 0.0, cosLon = 0.0;
  std::size_t found = 0;
  for (EntityId id : camera.tether)
  {
    GeoPosition p;
    if (!entityPosition(id, p))
      continue;
    lat += p.latitude;
    sinLon += std::sin(p.longitude);
    cosLon += std::cos(p.longitude);
    alt += p.altitude;
    ++found;
  }
  // Also keeps the division by n below from dividing by zero. Entities without a position were not
  // counted, so they do not pull the mean towards 0.
  if (found == 0)
    return centre;
  lon = std::atan2(sinLon, cosLon);
  const double n = static_cast<double>(found);
  return GeoPosition{lat / n, lon, alt / n};
}
}
