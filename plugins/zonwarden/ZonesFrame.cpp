/*
 * Builds the automatic whitelist of a drawn zone in two steps. createGeoFilter_ collects the
 * platform names while the zone is only a candidate, and filterAdded or filterPointerChange hands
 * them to the whitelist group once the manager reports that same zone. pendingZone_ and
 * pendingNames_ carry them across and live no longer than one Add or Update command.
 */
#include "plugins/zonwarden/ZonesFrame.h"

#include <cmath>
#include <memory>

#include "core/NumberText.h"
#include "core/String.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidApplication.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "plugins/zonwarden/WrittenName.h"

using namespace FX;

namespace GeoAlerts
{
FXDEFMAP(ZonesFrame) ZonesFrameMap[] = {
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_FILTER_ADD, ZonesFrame::onCmdAddOrUpdate),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_FILTER_UPDATE, ZonesFrame::onCmdAddOrUpdate),
};

FXIMPLEMENT(ZonesFrame, PUGeoFilterFrame, ZonesFrameMap, ARRAYNUMBER(ZonesFrameMap))

ZonesFrame::ZonesFrame(WhitelistGroup* whitelist, UTILS::GeoFilterManager* zones, FXComposite* parent, FXuint)
    : PUGeoFilterFrame(parent, zones, LAYOUT_FILL_X | LAYOUT_FILL_Y, false), whitelist_(whitelist)
{
  autoWhitelist_ = new FXCheckButton(settingsHolder_,
                                     "Auto-Whitelist on Draw\tWhitelist any platforms inside the zone at the time "
                                     "it's drawn\tWhitelist any platforms inside the zone at the time it's drawn",
                                     nullptr, 0, CHECKBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  // The configuration writes names as their letters: two names written alike would be
  // one zone in it.
  setNameKey(writtenName);
}

ZonesFrame::~ZonesFrame() = default;

// A zone built by Add or Update that the manager refused is deleted by the frame:
// its pending whitelist is dropped with the end of the command.
long ZonesFrame::onCmdAddOrUpdate(FXObject* sender, FXSelector sel, void* ptr)
{
  // The call names the base class, so the command is looked up in the base's message map; through
  // this class's map it would come back here without end. The zone is built and reported to the
  // manager's listeners inside this call.
  PUGeoFilterFrame::handle(sender, sel, ptr);
  pendingZone_ = nullptr;
  pendingNames_.clear();
  return 1;
}

bool ZonesFrame::inDisplayHost_() { return PIKorvid::runningInKORVID() || PIKorvid::runningInKORVID10(); }

int ZonesFrame::handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event)
{
  if (!inDisplayHost_())
    return 0;
  return PUGeoFilterFrame::handleMouseEvent(type, event);
}

void ZonesFrame::drawOnRefresh(int, int)
{
  if (inDisplayHost_())
    drawFilters();
}

UTILS::GeoFilter* ZonesFrame::createGeoFilter_()
{
  UTILS::GeoFilter* zone = PUGeoFilterFrame::createGeoFilter_();
  pendingZone_ = nullptr;
  pendingNames_.clear();
  if (zone == nullptr || whitelist_ == nullptr || autoWhitelist_ == nullptr || !autoWhitelist_->getCheck())
    return zone;
  std::vector<unsigned long> ids;
  PIData::getPlatformList(&ids);
  PIData::PICoordReferenceFrame lla = PIData::PI_DEFAULT_REFFRAME;
  lla.coordSystem = PIData::PI_COORDSYS_LLA;
  for (unsigned long id : ids)
  {
    PIData::PIPlatformPoint point;
    // A nonzero result means no data was retrieved, and the platform is skipped.
    if (PIData::getDataPoint(id, 0.0, &point, PIData::PI_RETRIEVE_CURRENT, lla))
      continue;
    // A platform that passes the filter does not violate the zone and needs no approval.
    if (zone->passesFilter(point.position.x, point.position.y, point.position.z))
      continue;
    PIData::PIPlatformHeader header;
    if (!PIData::getHeader(id, &header))
      pendingNames_.push_back(header.name);
  }
  // Set even when no name was found: the zone then gets a whitelist entry with an empty list.
  pendingZone_ = zone;
  return zone;
}

void ZonesFrame::addPendingWhitelist_(const UTILS::GeoFilter* zone)
{
  if (zone == nullptr || zone != pendingZone_ || whitelist_ == nullptr)
    return;
  // The pending state is emptied before addEntry, which calls observers, so that a further report
  // of the same zone during that call adds no second entry. A report of a different zone returns
  // above and leaves the pending names waiting.
  pendingZone_ = nullptr;
  std::vector<std::string> names;
  names.swap(pendingNames_);
  whitelist_->addEntry(std::make_shared<PlatformNamesWhitelist>(names, zone));
}

void ZonesFrame::filterAdded(const UTILS::GeoFilter* zone)
{
  PUGeoFilterFrame::filterAdded(zone);
  addPendingWhitelist_(zone);
}

void ZonesFrame::filterPointerChange(const UTILS::GeoFilter* old, const UTILS::GeoFilter* replacement)
{
  PUGeoFilterFrame::filterPointerChange(old, replacement);
  // Here the built zone takes the place of an existing one. Entries that named the old zone are
  // moved to the new one by the group, so this entry joins them and does not replace them.
  addPendingWhitelist_(replacement);
}
}
