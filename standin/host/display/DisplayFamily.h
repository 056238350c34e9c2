#ifndef KORV_STANDIN_HOST_DISPLAY_DISPLAYFAMILY_H
#define KORV_STANDIN_HOST_DISPLAY_DISPLAYFAMILY_H

// The scenario display services of the stand-in host:
//   400-403, 424  application queries: overhead mode, cursor, selection, magnetic
//                 variance, the entity under the cursor, altitudes, screen positions
//   418           views and the cameras of the viewports
//   417 (1-6), 434, 439  data files, loaded-file lists, stream transfers
//   421, 423      overlay format, global options, named settings
//   404, 405, 413, 415, 416, 422, 426, 427, 437, 441, 275, 280
//                 entity display preferences, by service and by field path
//   431, 432      preference rules and screen texts
//   425           landmarks
//   407, 408, 411, 419, 420, 442, 443  lines, circles, the range tool, entity calculations
//   435           textures
//   428           GOG overlays and WVS files, with their observers
//   440, 444, 445, 265 (2, 3)  context menus, bookmarks, hooks, entity status
//   446           heads-up windows
//   430           terrain: spheres, raster sets, texture and altitude layers
//   429, 264 (2-6), 433  antennas, radar cross sections, RF propagation
// The family calls plug-in code (observers, menu callbacks, item functors) on the
// caller's thread; what such code throws is caught and reported, never passed on.
// Sub-operations of 264, 265 and 417 that the data services do not serve are
// routed here by the host. The family decodes the records and acts on the models
// below; a request it cannot use changes nothing, answers a failure where the
// service has a status (else leaves the answer slot as the plug-in preset it) and
// is reported on the host's console. Tests read and drive the models directly.

#include <string>

#include "standin/host/Host.h"
#include <functional>
#include <map>
#include <vector>

#include "standin/host/display/DisplaySettings.h"
#include "standin/host/display/EntityDisplays.h"
#include "standin/host/display/GogOverlays.h"
#include "standin/host/display/PixelMap.h"
#include "standin/host/display/PreferenceRules.h"
#include "standin/host/display/RadioSettings.h"
#include "standin/host/display/SceneObjects.h"
#include "standin/host/display/Terrain.h"
#include "standin/host/display/UserInterface.h"
#include "standin/host/display/Views.h"

namespace PIKorvid
{
class ContextMenuData;
}

namespace PIData
{
struct PIPlatformPoint;
}

namespace korvStandin
{
class Scenario;
class Viewports;
class CatchAllArgs;

// What a test (or the program) says of the user's mouse and view.
struct UserView
{
  bool overheadMode = false;
  bool cursorOnEarth = false;   // the mouse points at the earth
  GeoPosition cursor;           // where, when it does (altitude WGS-84)
  EntityId entityUnderCursor = 0;
  EntityId selection = 0;
  // Where the mouse is in the view, as the last mouse event sent said (pixels).
  int mouseX = 0;
  int mouseY = 0;
  // Tests: when enabled, the position under a pixel and the platform or entity
  // under the mouse come from this map instead of the camera and the fields above.
  PixelMap pixels;
};

// Files the plug-ins had the host load or write, beyond the scenario's data files.
struct LoadedFiles
{
  std::vector<std::string> media;       // in load order; the last is the current one
  std::string soundFile;
  double soundValue1 = 0.0;
  double soundValue2 = 0.0;
  std::vector<std::string> discn;
  std::string itConfigFile;
  std::vector<std::string> written;     // files the host wrote on request
  std::string earthConfiguration;       // earth configuration text
  std::string rangeConfiguration;       // range-tool configuration text
};

class DisplayFamily : public ServiceFamily
{
public:
  const char* name() const override { return "display"; }
  void install(Host& host) override;
  std::string reportJson() const override;

  UserView& user() { return user_; }
  const UserView& user() const { return user_; }
  Views& views() { return views_; }
  const Views& views() const { return views_; }
  DisplaySettings& settings() { return settings_; }
  const DisplaySettings& settings() const { return settings_; }
  EntityDisplays& entities() { return entities_; }
  const EntityDisplays& entities() const { return entities_; }
  PreferenceRules& rules() { return rules_; }
  const PreferenceRules& rules() const { return rules_; }
  IdTable<std::string>& screenTexts() { return screenTexts_; }
  const IdTable<std::string>& screenTexts() const { return screenTexts_; }
  LoadedFiles& files() { return files_; }
  const LoadedFiles& files() const { return files_; }
  SceneObjects& scene() { return scene_; }
  const SceneObjects& scene() const { return scene_; }
  GogOverlays& gogs() { return gogs_; }
  const GogOverlays& gogs() const { return gogs_; }
  UserInterface& ui() { return ui_; }
  const UserInterface& ui() const { return ui_; }
  Terrain& terrain() { return terrain_; }
  const Terrain& terrain() const { return terrain_; }
  RadioSettings& radio() { return radio_; }
  const RadioSettings& radio() const { return radio_; }

  // Tests: refuse the next circle (420) or animated line (419), which then answers
  // no id (2147483647); withhold the eye position (418/16 answers 2) while set.
  void refuseNextCircle() { refuseNextCircle_ = true; }
  void refuseNextLine() { refuseNextLine_ = true; }
  void setWithholdEyePosition(bool withhold) { withholdEye_ = withhold; }

  // What the user does, for tests and the program. Opening a menu asks every
  // registered callback that has the matching form to add to a new menu, which
  // is answered (and kept until the next one).
  // A click on an entity in the view: the first form (what 0, the id).
  const Menu& openEntityMenu(EntityId id);
  // A click on several entities, with name/value data: callbacks with the second form.
  const Menu& openEntitiesMenu(const std::vector<EntityId>& ids, const std::map<std::string, std::string>& data);
  // A click in one of the host's lists: callbacks with the third form.
  const Menu& openListMenu(const std::string& menuName, PIKorvid::ContextMenuData* data);
  // A click in the host's overlay list with these overlays selected.
  const Menu& openGogListMenu(const std::vector<void*>& gogs);
  // Chooses the item of that text in the last menu (its submenus included): its
  // functor runs. False when there is no such enabled item.
  bool chooseMenuItem(const std::string& text);
  // Chooses the k-th item (from 0, separators and submenus not counted) of the
  // last menu, in the order it is shown.
  bool chooseMenuItem(std::size_t k);
  // Chooses the item at `entry` in the last menu (its submenus included), as the
  // view's menu on the screen does: its functor runs. False when no enabled item of
  // that menu is there.
  bool chooseMenuEntry(const MenuEntry* entry);
  // The user hooks or unhooks an entity: the hook observers hear of a change. An
  // entity that goes (removed, or with its scenario) leaves the hooks as it goes; the
  // plug-ins hear of that as its removal, not as an unhook, which would have them ask
  // about an entity that is no longer there.
  bool hookEntity(EntityId id, bool hooked);
  // Entity states changed: every entity-status callback hears of them.
  void fireEntityStatus(const std::map<unsigned long, bool>& statuses);
  // Before a plug-in is unloaded: drops its callbacks and observers.
  void forgetPlugin(void* plugin) override;

  // The current viewport ("MainView" when the host has no viewport services).
  std::string currentViewport() const;
  bool viewportExists(const std::string& name) const;
  ScreenSize viewportSize(const std::string& name) const;
  // Where a camera looks: the centroid of its tethered entities that have a
  // position now, else its own centre.
  GeoPosition cameraCentre(const Camera& camera) const;
  // The position of an entity now: a platform's, or for other kinds that of the
  // platform it hangs on. False when it has none.
  bool entityPosition(EntityId id, GeoPosition& out) const;

private:
  void serveApplication_(Host& host);
  void serveViews_(Host& host);
  void serveFiles_(Host& host);
  void serveSettings_(Host& host);
  void serveEntityPreferences_(Host& host);
  void serveRules_(Host& host);
  void serveLandmarks_(Host& host);
  void serveGraphics_(Host& host);
  void serveTextures_(Host& host);
  void serveGogs_(Host& host);
  void serveUserInterface_(Host& host);
  void serveHud_(Host& host);
  void serveTerrain_(Host& host);
  void serveAntennas_(Host& host);
  void serveRfProp_(Host& host);
  // A beam of the scenario; false (refused with `what`) otherwise.
  bool isBeam_(EntityId id, const char* what);
  // Runs plug-in code; what it throws is reported and dropped.
  void callPlugin_(const char* what, const std::function<void()>& call) const;
  bool runItem_(const MenuEntry& item);
  // The platform point of an entity (or its platform) at `time` (-1: now) in
  // latitude, longitude and altitude; false when there is none.
  bool platformPointAt_(EntityId id, double time, PIData::PIPlatformPoint& out) const;
  void refuse_(const std::string& what, const std::string& reason) const;
  Scenario* scenario_() const;
  bool entityExists_(EntityId id) const;
  // Hooks or unhooks an entity, telling the observers of a change when `tell`.
  void setHooked_(EntityId id, bool hooked, bool tell = true);
  // The display settings of an existing entity to change (its record made on first
  // use) or to read (its record or the defaults: a read makes none); null (refused
  // with `what`) for an entity that does not exist.
  EntityDisplay* entityDisplay_(EntityId id, const char* what);
  const EntityDisplay* entityDisplayToRead_(EntityId id, const char* what) const;
  // Drops what is kept for an entity that went (its display record, its texture icon,
  // its associations, its radio settings), or for every entity.
  void forgetEntity_(EntityId id);
  void forgetEveryEntity_();

  Host* host_ = nullptr;
  UserView user_;
  Views views_;
  DisplaySettings settings_;
  EntityDisplays entities_;
  PreferenceRules rules_;
  IdTable<std::string> screenTexts_;
  LoadedFiles files_;
  SceneObjects scene_;
  GogOverlays gogs_;
  UserInterface ui_;
  Terrain terrain_;
  RadioSettings radio_;
  bool refuseNextCircle_ = false;
  bool refuseNextLine_ = false;
  bool withholdEye_ = false;
};
}

#endif
