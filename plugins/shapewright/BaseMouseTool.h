#ifndef KORV_PLUGINS_SHAPEWRIGHT_BASEMOUSETOOL_H
#define KORV_PLUGINS_SHAPEWRIGHT_BASEMOUSETOOL_H

// The common base of the shape tools: the mouse state machine, the geodetic
// position under the cursor, the cursor handle that follows the mouse while
// drawing, picking and highlighting edit handles, moving them with the mouse, and
// the drawing altitude the wheel changes. What a drag or a handle move means for a
// shape is the concrete tool's, through the hooks.
//
// The position under the cursor is the host's latitude and longitude at the pixel
// (radians; WGS-84 datum) with the tool's current altitude (metres): the host is
// never asked for an altitude.
//
// States: IDLE (every event ignored), EDITING (shape complete: presses are not
// consumed, motion still picks handles), DRAWING (presses and releases add to the
// shape through the drag hooks), MOVING (a grabbed handle follows the mouse),
// HOVERING (the mouse is over a handle). The concrete tools set IDLE, EDITING and
// DRAWING; the base sets MOVING and HOVERING.

#include <sstream>
#include <string>

#include "core/Vec3.h"
#include "plugins/shapewright/MouseManager.h"

namespace PluginUtils
{
class PUDrawPoint;
}

namespace OverlayEditor
{
class Preferences;

class BaseMouseTool : public MouseTool
{
public:
  enum State : int
  {
    IDLE = 0,
    EDITING = 1,
    DRAWING = 2,
    MOVING = 3,
    HOVERING = 4
  };

  explicit BaseMouseTool(const Preferences& prefs);
  // Deletes the cursor handle (the hovered one is the shape's).
  ~BaseMouseTool() override;
  BaseMouseTool(const BaseMouseTool&) = delete;
  BaseMouseTool& operator=(const BaseMouseTool&) = delete;

  int handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  void preDrawOnRefresh(int first, int second) override;
  bool isActive() const override { return state_ != IDLE; }
  void setShowPoints(bool showPoints) override;
  void setDrawDoneCallback(FunctorTwoParams__* callback) override { drawDone_ = callback; }

  int state() const { return state_; }
  bool showPoints() const { return showPoints_; }
  // The handle that follows the cursor while drawing, and the shape's handle under
  // the cursor (or being moved); null when none.
  const PluginUtils::PUDrawPoint* cursorPoint() const { return cursorPt_; }
  const PluginUtils::PUDrawPoint* hoverPoint() const { return hoverPt_; }

  // A new hidden handle at the position, owned by the caller: no depth test, with
  // the altimeter line, in the colour, without a description.
  static PluginUtils::PUDrawPoint* createEditPoint(const korvCore::Vec3& position, unsigned int color);

protected:
  int leftPress_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  int leftRelease_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  int rightPress_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  int mouseWheel_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  int mouseMotion_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;

  // Hooks.
  // Each pre-draw while drawing with the button held, with the cursor position.
  virtual void drawTempGraphics_(const korvCore::Vec3& position) = 0;
  // A handle move ended, or the cursor left every handle: sets EDITING, DRAWING or
  // HOVERING.
  virtual void finishEditing_() = 0;
  // The text beside the cursor handle and beside a handle under the cursor.
  virtual std::string getPointText_(const korvCore::Vec3& position) const = 0;
  // Left press while drawing.
  virtual void handleStartDrag_(const korvCore::Vec3& position) = 0;
  // Left release after such a press.
  virtual void handleFinishDrag_(const korvCore::Vec3& position) = 0;
  // Left release after such a press with no position under the cursor.
  virtual void handleAbortDrag_() = 0;
  // The wheel changed the current altitude.
  virtual void handleAltitudeChange_() = 0;
  // Each motion while a handle is moved.
  virtual void handleMovePoint_(const korvCore::Vec3& position) = 0;
  // The shape's handle within grabbing distance of the position, or null.
  virtual PluginUtils::PUDrawPoint* pointNearMouse_(const korvCore::Vec3& position) = 0;
  // Each pre-draw while active, and when show-points changes.
  virtual void redrawPointsForViewChange_() = 0;
  // Each pre-draw while active, and when a handle is grabbed.
  virtual void removeTempGraphics_() = 0;
  // Whether the drawing follows the mouse without the button held too (drawTempGraphics_
  // at every pre-draw while drawing): a shape drawn corner by corner. False by default.
  virtual bool followsTheMouse_() const { return false; }
  // A handle was pressed and released without moving (a click on it). Nothing by default.
  virtual void handleClicked_() {}

  double getCurrentAltitude_() const { return currentAltitude_; }
  // Calls the draw-done callback, when one is set.
  void notifyDrawDone_();
  // Appends the position in the preferences' coordinate system and units.
  void appendLLAText_(std::ostringstream& text, const korvCore::Vec3& position) const;
  // The altitude after a wheel turn of `delta`: times 1.25 per whole notch (120)
  // above 0; 0.01 m from 0, below, or from no number.
  double adjustAltitude_(int delta, double altitude) const;

  // The position under a pixel at the current altitude; false when the host gives none.
  bool positionAt_(int x, int y, korvCore::Vec3& position) const;
  // The concrete tool replaced its handles: a hovered or grabbed handle no longer
  // exists, so it is forgotten and a tool in HOVERING or MOVING goes back to DRAWING.
  void dropHoverPoint_();

  bool showPoints_ = true;
  const Preferences* prefs_;
  int state_ = IDLE;
  PluginUtils::PUDrawPoint* hoverPt_ = nullptr;   // the shape's
  PluginUtils::PUDrawPoint* cursorPt_ = nullptr;  // owned
  double currentAltitude_ = 0.0;
  int lastX_ = 0;
  int lastY_ = 0;
  bool pressed_ = false;
  bool movedSincePress_ = false;  // a grabbed handle moved since the press
  FunctorTwoParams__* drawDone_ = nullptr;
};
}

#endif
