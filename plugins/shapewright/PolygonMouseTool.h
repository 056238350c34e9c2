#ifndef KORV_PLUGINS_SHAPEWRIGHT_POLYGONMOUSETOOL_H
#define KORV_PLUGINS_SHAPEWRIGHT_POLYGONMOUSETOOL_H

// Draws and edits one line or polygon with the mouse: a press on an empty shape
// places the first point and a drag shows an orange rubber band from the last point
// to the cursor (closed back to the first point for a polygon); a release away
// from every handle appends a point, one on a handle adds nothing (and takes back a
// first point placed by the same press). Every point is an edit handle that can be
// hovered, grabbed and dragged; the wheel changes the altitude of the hovered point
// and of the points placed next. A right press ends drawing.

#include <string>

#include "plugins/shapewright/BaseMouseTool.h"

namespace PluginUtils
{
class PUDrawPoints;
}

namespace OverlayEditor
{
class PolygonShape;

class PolygonMouseTool : public BaseMouseTool
{
public:
  PolygonMouseTool(const Preferences& prefs, PolygonShape& shape);
  ~PolygonMouseTool() override;

  // Shows the shape, builds the handles, grabs the mouse; state DRAWING.
  void activate() override;
  // Drops the handles, the rubber band and the cursor handle, releases the mouse
  // and reports the end of drawing; nothing on an inactive tool. The shape stays shown.
  void deactivate() override;
  // Rebuilds the handles from the shape's points (nothing while inactive). A handle
  // the base still held as hovered or grabbed is forgotten first.
  void resetPoints();

  int currentIndex() const { return currentIndex_; }
  PluginUtils::PUDrawPoints* handles() const { return handles_; }
  PolygonShape* rubberBand() const { return rubberBand_; }

protected:
  void drawTempGraphics_(const korvCore::Vec3& position) override;
  void finishEditing_() override;
  std::string getPointText_(const korvCore::Vec3& position) const override;
  void handleStartDrag_(const korvCore::Vec3& position) override;
  void handleFinishDrag_(const korvCore::Vec3& position) override;
  void handleAbortDrag_() override;
  void handleAltitudeChange_() override;
  void handleMovePoint_(const korvCore::Vec3& position) override;
  PluginUtils::PUDrawPoint* pointNearMouse_(const korvCore::Vec3& position) override;
  void redrawPointsForViewChange_() override;
  void removeTempGraphics_() override;
  bool followsTheMouse_() const override;
  void handleClicked_() override;
  // Whether a click on the handle at the index ends the drawing: the last corner, or a
  // polygon's first (closing it), of a shape of two corners or more.
  bool endsTheDrawing_(int index) const;

private:
  int handleCount_() const;

  PolygonShape& shape_;
  PluginUtils::PUDrawPoints* handles_ = nullptr;
  int currentIndex_ = -1;
  PolygonShape* rubberBand_ = nullptr;
  bool firstPointPlaced_ = false;
  // The handle under the press that started the click or drag being made; -1 none.
  int pressedHandle_ = -1;
};
}

#endif
