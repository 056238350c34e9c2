#ifndef KORV_PLUGINS_SHAPEWRIGHT_CYLINDERGUI_H
#define KORV_PLUGINS_SHAPEWRIGHT_CYLINDERGUI_H

// The property panel of the round shapes: line and fill style, the Draw check, the
// centre, and by subtype one radius or X and Y radii, a height and start and end
// angles, each in the preference units. Any change re-shows every number as the
// preferences format it and then has the shape read the panel back, so the shape
// gets the values the panel shows.

#include "plugins/shapewright/BaseShapeGui.h"
#include "plugins/shapewright/CylinderShape.h"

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
class PointEditGui;
class Preferences;
class ValueUnitEntry;

class CylinderGui : public BaseShapeGui
{
public:
  CylinderGui(Preferences* prefs, CylinderShape::Subtype subtype, PIGUI::PICanvas* parent,
              BaseShapeGui::ChangeCallback& callback);
  // The host frame is left to destroy().
  ~CylinderGui() override;
  CylinderGui(const CylinderGui&) = delete;
  CylinderGui& operator=(const CylinderGui&) = delete;

  // Nothing: the shape fills the panel.
  void setShape(Shape* shape) override;
  void setPointConverter(PointConverter* converter) override;
  // Relabels the units; the numbers follow when the shape refills the panel.
  void notifyPrefsUpdate() override;

  int onCmdChange(PIObject* sender, void* data);

  // Metres and radians; 0 for an entry the subtype does not have.
  double xRadius() const;
  double yRadius() const;
  double height() const;
  double startAngle() const;
  double endAngle() const;
  void setXradius(double metres);
  void setYradius(double metres);
  void setHeight(double metres);
  // Not wrapped: 400 degrees shows 400.
  void setStartEndAngles(double start, double end);
  void setCenterLla(const korvCore::Vec3& position);
  korvCore::Vec3 centerLla() const;
  void setDrawCheck(bool draw);
  bool drawCheck() const;
  void setLineStyle(int width, unsigned int color);
  void setFillStyle(bool filled, unsigned int color);
  LineStyleGUI* lineStyle() { return lineStyle_; }
  const LineStyleGUI* lineStyle() const { return lineStyle_; }
  FillStyleGUI* fillStyle() { return fillStyle_; }
  const FillStyleGUI* fillStyle() const { return fillStyle_; }
  PointEditGui& centerEdit() const { return *centerEdit_; }
  ValueUnitEntry* xRadiusEntry() const { return xRadiusEntry_; }
  ValueUnitEntry* yRadiusEntry() const { return yRadiusEntry_; }
  ValueUnitEntry* heightEntry() const { return heightEntry_; }
  ValueUnitEntry* startAngleEntry() const { return startAngleEntry_; }
  ValueUnitEntry* endAngleEntry() const { return endAngleEntry_; }
  PIGUI::PIVerticalFrame* frame() const { return frame_; }
  PIGUI::PICheckButton* drawButton() const { return drawCheck_; }

  // Removes the panel's widgets, deletes the panel and clears the holder.
  static void destroy(CylinderGui** holder);

private:
  PIGUI::PIVerticalFrame* frame_;
  Preferences* prefs_;
  BaseShapeGui::ChangeCallback& changeCallback_;
  PIGUI::PICheckButton* drawCheck_;
  LineStyleGUI* lineStyle_;
  FillStyleGUI* fillStyle_;
  PointEditGui* centerEdit_;
  ValueUnitEntry* xRadiusEntry_;
  ValueUnitEntry* yRadiusEntry_ = nullptr;
  ValueUnitEntry* startAngleEntry_ = nullptr;
  ValueUnitEntry* endAngleEntry_ = nullptr;
  ValueUnitEntry* heightEntry_ = nullptr;
};
}

#endif
