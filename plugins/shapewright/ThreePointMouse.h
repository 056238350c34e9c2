#ifndef KORV_PLUGINS_SHAPEWRIGHT_THREEPOINTMOUSE_H
#define KORV_PLUGINS_SHAPEWRIGHT_THREEPOINTMOUSE_H

// Draws and edits the shapes with two radii (ellipse, cylinder, ellipsoid): a press
// places the centre, the first release the major (X) radius handle, the second the
// minor (Y) radius handle (a cylinder or ellipsoid then gets 500 m of height).
// Handles: centre (moves the shape), major and minor (the radii).

#include <string>

#include "plugins/shapewright/RoundMouseTool.h"

namespace OverlayEditor
{
class CylinderShape;

class ThreePointMouse : public RoundMouseTool
{
public:
  ThreePointMouse(const Preferences& prefs, CylinderShape& shape);
  ~ThreePointMouse() override;

  void activate() override;
  void deactivate() override;

protected:
  void drawTempGraphics_(const korvCore::Vec3& position) override;
  void finishEditing_() override;
  std::string getPointText_(const korvCore::Vec3& position) const override;
  void handleStartDrag_(const korvCore::Vec3& position) override;
  void handleFinishDrag_(const korvCore::Vec3& position) override;
  void handleAbortDrag_() override;
  void handleMovePoint_(const korvCore::Vec3& position) override;
  PluginUtils::PUDrawPoint* pointNearMouse_(const korvCore::Vec3& position) override;
  void redrawPointsForViewChange_() override;
  void removeTempGraphics_() override;

private:
  bool centerPlaced_ = false;
};
}

#endif
