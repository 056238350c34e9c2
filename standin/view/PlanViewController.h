#ifndef KORV_STANDIN_VIEW_PLANVIEWCONTROLLER_H
#define KORV_STANDIN_VIEW_PLANVIEWCONTROLLER_H

// What the plan view does apart from drawing and windowing, so that it can be driven
// and tested without either:
// - it keeps the view's projection and the host's camera of the main viewport in
//   step: a camera a plug-in moved (centre, range, tether) moves the view; a view the
//   user moved moves the camera; a tethered camera moves it by whole pixels (its
//   centre on the earth's grid of pixels at the view's scale);
// - it tells the host what lies under each pixel (the display family's pixel map):
//   positions, the rows beyond the poles that show none, and the platforms' symbols
//   and labels, so that the plug-ins' questions about the cursor (position under the
//   mouse, the platform under it) are answered for what the view shows. A platform
//   is under the mouse on its symbol or its label, or within kPickSlack pixels of
//   either: the symbol or label drawn on top under the mouse counts first, then the
//   symbols near it, then the labels near it;
// - a right click the plug-ins left opens the host's menu of the platform under the
//   mouse (contextMenu), built by the plug-ins' menu callbacks;
// - it delivers the user's mouse events to the plug-ins, in the host's order: the
//   plug-ins holding a mouse grab first (the latest grab first), then the others in
//   the order they were loaded; the first plug-in that answers non-zero has
//   consumed the event and later ones do not see it. An event no plug-in consumed
//   moves the view: a left drag pans, the wheel zooms about the cursor, a left
//   double click centres the view on the cursor (unless a plug-in consumed the
//   second press or its release: a double click that ends a drawing);
// - it sends the draw hooks: pre-draw before a frame is drawn, draw on refresh after,
//   each with the view's width and height.

#include <functional>
#include <string>
#include <vector>

#include "framework/binding/PIFunctionParams.h"
#include "standin/view/LevelOfDetail.h"
#include "standin/view/PlanProjection.h"
#include "standin/view/SceneSnapshot.h"

namespace korvStandin
{
class Host;
struct Menu;
}

namespace korvStandinView
{
// One plug-in as the view reaches it.
struct PluginPort
{
  void* handle = nullptr;  // the handle the host knows it by
  std::function<int(int message, PIFunctionParams_t* params)> dispatch;
};

// The plug-ins that take messages now, in load order.
typedef std::function<std::vector<PluginPort>()> PluginList;

// How far (pixels) round a platform's symbol or label the mouse picks it.
constexpr int kPickSlack = 3;

// Mouse event kinds the view sends (the host's PIGUI::PIMouseEventType_t values).
enum ViewMouseKind : int
{
  VIEW_LEFT_PRESS = 0,
  VIEW_LEFT_RELEASE = 1,
  VIEW_RIGHT_PRESS = 4,
  VIEW_MOTION = 6,
  VIEW_WHEEL = 9
};

// Keys the view acts on.
enum class ViewKey
{
  Left,
  Right,
  Up,
  Down,
  ZoomIn,
  ZoomOut,
  World,        // the whole earth
  CentreCursor  // centre on the cursor
};

class PlanViewController
{
public:
  PlanViewController(korvStandin::Host& host, PluginList plugins);

  PlanProjection& projection() { return projection_; }
  const PlanProjection& projection() const { return projection_; }

  // The view's size changed.
  void resize(int width, int height);
  // Before a frame: follows the host camera when a plug-in moved it (or it is
  // tethered), then sends pre-draw.
  void beforeFrame();
  // Follows the host camera as beforeFrame does, without the draw hook: between
  // frames, to see whether the view moved.
  void followCamera() { followCamera_(); }
  // After a frame was drawn from `scene` (with `labels`, the platforms' labels it
  // drew): sends draw on refresh and tells the host what lies under the pixels.
  void afterFrame(const SceneSnapshot& scene, const std::vector<LabelBox>& labels = {});

  // A mouse event at a pixel; `state` is the button and modifier word (bit 0 shift),
  // `delta` the wheel turn (120 per notch, positive away from the user). True when a
  // plug-in consumed it.
  bool mouse(int kind, int x, int y, unsigned int state = 0, int delta = 0);
  // A left double click (after its second press and release went their way):
  // centres the view on it, unless a plug-in consumed that press or release.
  void doubleClick(int x, int y);
  // A right click at a pixel that no plug-in consumed: the host's menu of the
  // platform under it (0 where there is none), built by the plug-ins' menu callbacks
  // and kept by the host until the next; null without the host's display services.
  const korvStandin::Menu* contextMenu(int x, int y);
  void key(ViewKey key);
  // The mouse left the view.
  void leave();

  // Centres the view on a position (degrees); the camera follows.
  void centreOn(const GeoPoint& p);

  // The cursor's position (false while it is outside the view or the earth).
  bool cursor(GeoPoint& out) const;
  // The status line: the cursor's latitude and longitude, the scale and the time.
  std::string statusText(double scenarioTime) const;

  // The plug-ins in the order the next mouse event reaches them.
  std::vector<PluginPort> deliveryOrder() const;

  // Once a burst is over: gives back the room of the last frame's symbols and labels,
  // and of the host's lists of what lies under the pixels, beyond what they hold.
  void giveBackRoom();
  void heldRoom(HeldRoom& out) const;

private:
  // Follows the host camera when a plug-in moved it or it is tethered.
  void followCamera_();
  void centreOnPixel_(int x, int y);
  void toCamera_();
  void publishPixels_();
  void sendDrawHook_(int message);

  korvStandin::Host& host_;
  PluginList plugins_;
  PlanProjection projection_;
  // The camera as the view last wrote or followed it; a change means a plug-in moved it.
  double cameraLat_ = 1e300, cameraLon_ = 1e300, cameraRange_ = -1.0;
  bool dragging_ = false;
  int dragX_ = 0, dragY_ = 0;
  // Whether a plug-in consumed the latest left press, and the latest left release.
  bool leftPressTaken_ = false, leftReleaseTaken_ = false;
  bool cursorIn_ = false;
  int cursorX_ = 0, cursorY_ = 0;
  // Platform symbols of the last frame: pixel and id, in drawing order; and its labels.
  std::vector<std::pair<std::pair<int, int>, EntityId>> symbols_;
  std::vector<LabelBox> labels_;
};
}

#endif
