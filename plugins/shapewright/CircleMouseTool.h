#ifndef KORV_PLUGINS_SHAPEWRIGHT_CIRCLEMOUSETOOL_H
#define KORV_PLUGINS_SHAPEWRIGHT_CIRCLEMOUSETOOL_H

// Draws and edits the shapes of a centre and one radius (circle, sphere,
// hemisphere, cone): a press places the centre, a drag shows an orange preview and
// the release away from the centre places the radius handle. Once complete, the
// centre handle moves the shape and the radius handle changes the radius; the wheel
// over a handle changes the shape's altitude.

#include <string>

#include "plugins/shapewright/RoundMouseTool.h"

namespace OverlayEditor
{
class CylinderShape;

class CircleMouseTool : public RoundMouseTool
{
public:
  CircleMouseTool(const Preferences& prefs, CylinderShape& shape);
  ~CircleMouseTool() override;

  void activate() override;
  void deactivate() override;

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
};
}

#endif
