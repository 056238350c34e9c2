#ifndef KORV_PLUGINS_ZONWARDEN_ZONESFRAME_H
#define KORV_PLUGINS_ZONWARDEN_ZONESFRAME_H

// The Zones page of the alerts window: the zone editing frame, plus the option
// "Auto-Whitelist on Draw": a zone built from the page's inputs (Add or Update)
// then gets a platform-name whitelist of the platforms that violate it at that
// moment, once the zone manager has accepted the zone. Mouse events and drawing in
// the view act only inside the display host.

#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include "framework/binding/PIApplication.h"
#include "geofilter/PUGeoFilterFrame.h"

namespace GeoAlerts
{
class WhitelistGroup;

class ZonesFrame : public PUGeoFilterFrame
{
  FXDECLARE(ZonesFrame)

public:
  // Fills its parent whatever `options` say; new zones start as keep-out zones.
  ZonesFrame(WhitelistGroup* whitelist, UTILS::GeoFilterManager* zones, FX::FXComposite* parent, FX::FXuint options);
  ~ZonesFrame() override;

  // Add and Update of the zone frame; a pending whitelist ends with the command.
  long onCmdAddOrUpdate(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
  // Only inside the display host: the zone frame's answer; else 0.
  int handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event);
  // Only inside the display host: redraws every zone outline.
  void drawOnRefresh(int first, int second);

  FX::FXCheckButton* autoWhitelistButton() const { return autoWhitelist_; }

  void filterAdded(const UTILS::GeoFilter* zone) override;
  void filterPointerChange(const UTILS::GeoFilter* old, const UTILS::GeoFilter* replacement) override;

protected:
  ZonesFrame() = default;
  UTILS::GeoFilter* createGeoFilter_() override;

private:
  static bool inDisplayHost_();
  // The whitelist of a zone just built, added once the manager takes that zone.
  void addPendingWhitelist_(const UTILS::GeoFilter* zone);

  WhitelistGroup* whitelist_ = nullptr;
  FX::FXCheckButton* autoWhitelist_ = nullptr;
  const UTILS::GeoFilter* pendingZone_ = nullptr;
  std::vector<std::string> pendingNames_;
};
}

#endif
