#ifndef KORV_PLUGINS_SHAPEWRIGHT_FREEDRAWSHAPE_H
#define KORV_PLUGINS_SHAPEWRIGHT_FREEDRAWSHAPE_H

// Free-hand lines sketched with the mouse. Unlike the other shapes it is not drawn
// through GOG while edited: every segment is a host animated line at the shape's
// drawing altitude, added one at a time as the mouse records points. GOG text (one
// "line" per free-hand line of two points or more) is written only when the shape
// is serialized.

#include <vector>

#include "core/Vec3.h"
#include "plugins/shapewright/BaseMouseTool.h"
#include "plugins/shapewright/BaseShapeGui.h"
#include "plugins/shapewright/Shape.h"

namespace OverlayEditor
{
class FreeDrawGui;
class FreeDrawShape;

// Records a point whenever the held mouse has moved the shape's pixel precision
// since the last one; each press starts a new line. The wheel is not used.
class FreeDrawMouseTool : public BaseMouseTool
{
public:
  FreeDrawMouseTool(const Preferences& prefs, FreeDrawShape& shape);
  ~FreeDrawMouseTool() override;

  // EDITING (waiting for a press); grabs the mouse.
  void activate() override;
  // Releases the mouse, IDLE, reports the end of drawing (on every call).
  void deactivate() override;

protected:
  int leftPress_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  int leftRelease_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  int rightPress_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  int mouseWheel_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;
  int mouseMotion_(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event) override;

  void drawTempGraphics_(const korvCore::Vec3&) override {}
  void finishEditing_() override {}
  std::string getPointText_(const korvCore::Vec3&) const override { return std::string(); }
  void handleStartDrag_(const korvCore::Vec3&) override {}
  void handleFinishDrag_(const korvCore::Vec3&) override {}
  void handleAbortDrag_() override {}
  void handleAltitudeChange_() override {}
  void handleMovePoint_(const korvCore::Vec3&) override {}
  PluginUtils::PUDrawPoint* pointNearMouse_(const korvCore::Vec3&) override { return nullptr; }
  void redrawPointsForViewChange_() override {}
  void removeTempGraphics_() override {}

private:
  FreeDrawShape& shape_;
  double lastRecordedX_ = 0.0;
  double lastRecordedY_ = 0.0;
};

class FreeDrawShape : public BaseLineShape
{
public:
  // Reads the panel back into the shape.
  class GuiChange : public BaseShapeGui::ChangeCallback
  {
  public:
    explicit GuiChange(FreeDrawShape& shape) : shape_(shape) {}
    void operator()() override;

  private:
    FreeDrawShape& shape_;
  };

  // Named "Free Draw"; precision 5 pixels, altitude 0, no lines.
  explicit FreeDrawShape(const Preferences& prefs);
  // Style, precision, altitude and lines; nothing drawn until the next redraw.
  FreeDrawShape(const FreeDrawShape& other);
  // Removes the animated lines from the host.
  ~FreeDrawShape() override;

  Shape* clone() const override;
  // A clone; the position is not applied.
  Shape* cloneAndMove(const korvCore::Vec3& position) override;
  // One GOG line per line of two points or more; 1 when none was written.
  int serialize(Serializer& serializer) override;
  BaseShapeGui* createGui(Preferences* prefs, PIGUI::PICanvas* canvas) override;
  void notifyPrefsUpdate() override;
  void fillGui() override;
  void deleteGui() override;
  bool canAttach() const override { return false; }
  void setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool centerOnHost) override;
  Bounds boundingBox() const override;
  // Removes the animated lines and every line; no redraw.
  void clear() override;

  // All lines' points together; the point at an overall position (the converter's
  // reference, or (0, 0, 0), beyond the end). Points are not edited one by one: the
  // setters are accepted and ignored.
  unsigned long getNumPoints() const;
  korvCore::Vec3 pointAtIndex(unsigned long index) const;
  void setPointAtIndex(unsigned long, const korvCore::Vec3&) {}
  void insertPointAtIndex(unsigned long, const korvCore::Vec3&) {}
  void deletePointAtIndex(unsigned long) {}

  int pixelPrecision() const { return pixelPrecision_; }
  // Read at each mouse motion; no redraw.
  void setPixelPrecision(int pixels) { pixelPrecision_ = pixels; }
  double altitude() const { return altitude_; }
  // The altitude the segments are drawn at (the points keep theirs); redraws.
  void setAltitude(double metres);
  // Reuses a last line of at most one point, else appends an empty line.
  void startNewLine();
  // Appends to the last line, drawing the segment from its last point; 1 (and
  // nothing added) with no line or when the host refuses the segment.
  int addPoint(const korvCore::Vec3& point);

  const std::vector<std::vector<korvCore::Vec3>>& lines() const { return lines_; }
  const std::vector<int>& animatedLines() const { return animatedLines_; }
  FreeDrawGui* gui() const { return gui_; }
  GuiChange& changeCallback() const { return *change_; }
  FreeDrawMouseTool& freeDrawTool() const { return *static_cast<FreeDrawMouseTool*>(mouseTool_); }

protected:
  // Replaces every animated line; draws them while shown.
  void dirty_() override;
  // Removes every animated line.
  void hide_() override;
  // Its lines go: drawn again from its points when it is activated.
  void conceal_() override { hide_(); }

private:
  int createAnimatedLine_(const korvCore::Vec3& from, const korvCore::Vec3& to);
  void clearAnimatedLines_();

  int pixelPrecision_ = 5;
  double altitude_ = 0.0;
  std::vector<std::vector<korvCore::Vec3>> lines_;
  std::vector<int> animatedLines_;
  const Preferences* prefs_;
  FreeDrawGui* gui_ = nullptr;
  GuiChange* change_;
};
}

#endif
