#ifndef KORV_PLUGINS_SHAPEWRIGHT_RECTANGLEMOUSETOOL_H
#define KORV_PLUGINS_SHAPEWRIGHT_RECTANGLEMOUSETOOL_H

// Draws and edits a rectangle or triangle: a press sets the first corner, a drag
// shows an orange preview, the release sets the last corner. Afterwards either
// corner's handle can be grabbed and moved; the wheel over a handle changes that
// corner's altitude.

#include <string>

#include "plugins/shapewright/BaseMouseTool.h"

namespace OverlayEditor
{
class RectangleShape;

class RectangleMouseTool : public BaseMouseTool
{
public:
  RectangleMouseTool(const Preferences& prefs, RectangleShape& shape);
  ~RectangleMouseTool() override;

  // EDITING on a complete shape (both handles shown), else DRAWING.
  void activate() override;
  // Drops the handles and the preview, releases the mouse, reports the end of drawing.
  void deactivate() override;
  // The shape's plain corner setters: the handle follows while the tool is active.
  void setFirstCorner(const korvCore::Vec3& corner);
  void setLastCorner(const korvCore::Vec3& corner);

  const PluginUtils::PUDrawPoint* firstHandle() const { return firstPt_; }
  const PluginUtils::PUDrawPoint* lastHandle() const { return lastPt_; }
  RectangleShape* preview() const { return preview_; }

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

private:
  PluginUtils::PUDrawPoint* firstPt_ = nullptr;
  PluginUtils::PUDrawPoint* lastPt_ = nullptr;
  RectangleShape& shape_;
  RectangleShape* preview_ = nullptr;
};
}

#endif
