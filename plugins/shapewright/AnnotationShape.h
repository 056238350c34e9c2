#ifndef KORV_PLUGINS_SHAPEWRIGHT_ANNOTATIONSHAPE_H
#define KORV_PLUGINS_SHAPEWRIGHT_ANNOTATIONSHAPE_H

// A text placed at one position: the shape's name is the text shown, written as a
// GOG "annotation" with its colour, font and size. A new annotation has no
// position and draws nothing until placed with the mouse (or given a position by
// a reader of stored overlays).

#include <string>

#include "core/Vec3.h"
#include "plugins/shapewright/BaseMouseTool.h"
#include "plugins/shapewright/BaseShapeGui.h"
#include "plugins/shapewright/Shape.h"

namespace OverlayEditor
{
class AnnotationGui;
class AnnotationShape;

// Places the annotation where the left button is released; afterwards its handle
// can be grabbed and moved, and the wheel over the handle changes its altitude.
class AnnotationMouseTool : public BaseMouseTool
{
public:
  AnnotationMouseTool(const Preferences& prefs, AnnotationShape& shape);
  ~AnnotationMouseTool() override;

  // EDITING on a placed annotation (handle shown), else DRAWING.
  void activate() override;
  // Drops the handles, releases the mouse, reports the end of drawing.
  void deactivate() override;

  const PluginUtils::PUDrawPoint* positionHandle() const { return positionPt_; }

protected:
  void drawTempGraphics_(const korvCore::Vec3&) override {}
  void finishEditing_() override;
  std::string getPointText_(const korvCore::Vec3& position) const override;
  void handleStartDrag_(const korvCore::Vec3&) override {}
  void handleFinishDrag_(const korvCore::Vec3& position) override;
  void handleAbortDrag_() override {}
  void handleAltitudeChange_() override;
  void handleMovePoint_(const korvCore::Vec3& position) override;
  PluginUtils::PUDrawPoint* pointNearMouse_(const korvCore::Vec3& position) override;
  void redrawPointsForViewChange_() override;
  void removeTempGraphics_() override {}

private:
  PluginUtils::PUDrawPoint* positionPt_ = nullptr;
  AnnotationShape& shape_;
};

class AnnotationShape : public Shape
{
public:
  // Reads the panel back into the shape.
  class GuiChange : public BaseShapeGui::ChangeCallback
  {
  public:
    explicit GuiChange(AnnotationShape& shape) : shape_(shape) {}
    void operator()() override;

  private:
    AnnotationShape& shape_;
  };

  // "Text", opaque red, "arialbd.ttf" at size 8; not placed.
  explicit AnnotationShape(const Preferences& prefs);
  // Position, colour and font; no panel.
  AnnotationShape(const AnnotationShape& other);
  // The panel goes with deleteGui (or here, when still there).
  ~AnnotationShape() override;

  Shape* clone() const override;
  // A clone; the position is not applied.
  Shape* cloneAndMove(const korvCore::Vec3& position) override;
  // Nothing (1) until placed.
  int serialize(Serializer& serializer) override;
  BaseShapeGui* createGui(Preferences* prefs, PIGUI::PICanvas* canvas) override;
  void notifyPrefsUpdate() override;
  void fillGui() override;
  void deleteGui() override;
  // Attaching with `centerOnHost` moves a placed annotation onto the platform.
  void setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool centerOnHost) override;
  // The text changes: redraws.
  void setName(const std::string& name) override;
  Bounds boundingBox() const override;

  bool hasPoint() const { return hasPoint_; }
  const korvCore::Vec3& position() const { return position_; }
  // Places the annotation; no redraw.
  void setPosition(const korvCore::Vec3& position);
  // Places the annotation, shows the position in the panel and redraws.
  void mouseSetPosition(const korvCore::Vec3& position);
  // Stored without a redraw.
  void setColor(unsigned int color) { color_ = color; }
  unsigned int color() const { return color_; }
  void setFontName(const std::string& font) { fontName_ = font; }
  const std::string& fontName() const { return fontName_; }
  void setFontSize(int size) { fontSize_ = size; }
  int fontSize() const { return fontSize_; }

  AnnotationGui* gui() const { return gui_; }
  GuiChange& changeCallback() const { return *change_; }
  AnnotationMouseTool& annotationTool() const { return *static_cast<AnnotationMouseTool*>(mouseTool_); }

private:
  void refreshFromGui_();

  GuiChange* change_;
  bool hasPoint_ = false;
  korvCore::Vec3 position_;
  unsigned int color_ = 0xFF0000FFu;
  int fontSize_ = 8;
  std::string fontName_ = "arialbd.ttf";
  AnnotationGui* gui_ = nullptr;
};
}

#endif
