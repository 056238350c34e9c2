#ifndef KORV_PLUGINS_SHAPEWRIGHT_POLYGONGUI_H
#define KORV_PLUGINS_SHAPEWRIGHT_POLYGONGUI_H

// The property panel of a line or polygon: line style, fill style (polygons only),
// the Draw check and the points list. A change of a style or of the Draw check
// calls the shape's change callback, which reads the panel back; the points list
// edits the shape's points directly.

#include "plugins/shapewright/BaseShapeGui.h"
#include "plugins/shapewright/PolygonShape.h"

class PIObject;

namespace PIGUI
{
class PICanvas;
class PICheckButton;
class PIVerticalFrame;
}

namespace OverlayEditor
{
class FillStyleGUI;
class LineStyleGUI;
class PointsGui;
class Preferences;

class PolygonGui : public BaseShapeGui
{
public:
  PolygonGui(Preferences* prefs, PolygonShape::Subtype subtype, PIGUI::PICanvas* canvas,
             BaseShapeGui::ChangeCallback& callback);
  // The host frame is left to destroy().
  ~PolygonGui() override;
  PolygonGui(const PolygonGui&) = delete;
  PolygonGui& operator=(const PolygonGui&) = delete;

  // A polygon shape becomes the points list's container; any other shape, none.
  void setShape(Shape* shape) override;
  void setPointConverter(PointConverter* converter) override;
  void notifyPrefsUpdate() override;

  int onCmdChange(PIObject* sender, void* data);

  void setDrawCheck(bool draw);
  bool drawCheck() const;
  void setLineStyle(int width, unsigned int color);
  void getLineStyle(int& width, unsigned int& color) const;
  // Nothing for a line (no fill row).
  void setFillStyle(bool filled, unsigned int color);
  void getFillStyle(bool& filled, unsigned int& color) const;
  LineStyleGUI* lineStyle() { return lineStyle_; }
  const LineStyleGUI* lineStyle() const { return lineStyle_; }
  // Null for a line.
  FillStyleGUI* fillStyle() { return fillStyle_; }
  const FillStyleGUI* fillStyle() const { return fillStyle_; }
  PointsGui* points() const { return points_; }
  PIGUI::PIVerticalFrame* frame() const { return frame_; }
  PIGUI::PICheckButton* drawButton() const { return drawCheck_; }
  // The points list shows the point at the index.
  void refreshPoint(unsigned long index);

  // Removes the panel's widgets, deletes the panel and clears the holder.
  static void destroy(PolygonGui** holder);

private:
  PIGUI::PIVerticalFrame* frame_;
  BaseShapeGui::ChangeCallback& callback_;
  PIGUI::PICheckButton* drawCheck_;
  LineStyleGUI* lineStyle_;
  FillStyleGUI* fillStyle_ = nullptr;
  PointsGui* points_;
};
}

#endif
