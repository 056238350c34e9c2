#ifndef KORV_PLUGINS_SHAPEWRIGHT_ARCMOUSETOOL_H
#define KORV_PLUGINS_SHAPEWRIGHT_ARCMOUSETOOL_H

// Draws and edits arcs and wedges: a press places the centre; the first release
// fixes the radius and the start bearing, the second the end bearing and the radius
// of the whole arc. The shape stays hidden until it is complete. Handles: centre
// (moves the shape), start and end (bearing and radius).

#include <string>

#include "plugins/shapewright/RoundMouseTool.h"

namespace OverlayEditor
{
class CylinderShape;

class ArcMouseTool : public RoundMouseTool
{
public:
  ArcMouseTool(const Preferences& prefs, CylinderShape& shape);
  ~ArcMouseTool() override;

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
