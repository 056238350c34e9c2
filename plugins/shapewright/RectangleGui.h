#ifndef KORV_PLUGINS_SHAPEWRIGHT_RECTANGLEGUI_H
#define KORV_PLUGINS_SHAPEWRIGHT_RECTANGLEGUI_H

// The property panel of rectangles and triangles: line and fill style, the Draw
// check, the anchor (the box's centre or its first corner) and the box's extent,
// as width and height or as the second corner. Any value change has the shape read
// the whole panel back; switching the mode alone changes nothing.
//
// And the two geodesic helpers of boxes: the east and north offsets from one point
// to another, and the point at east and north offsets from an origin.

#include "core/Vec3.h"
#include "plugins/shapewright/BaseShapeGui.h"

class PIObject;

namespace PIGUI
{
class PICanvas;
class PICheckButton;
class PIOptionMenu;
class PIRadioButton;
class PISwitcher;
class PIVerticalFrame;
}

namespace OverlayEditor
{
class FillStyleGUI;
class LineStyleGUI;
class PointEditGui;
class Preferences;
class ValueUnitEntry;

class RectangleGui : public BaseShapeGui
{
public:
  RectangleGui(Preferences* prefs, PIGUI::PICanvas* canvas, BaseShapeGui::ChangeCallback& callback);
  // The host frame is left to destroy().
  ~RectangleGui() override;
  RectangleGui(const RectangleGui&) = delete;
  RectangleGui& operator=(const RectangleGui&) = delete;

  // Signed east and north offsets (m) of `to` from `from` along the geodesic.
  static void calcWidthHeight(const korvCore::Vec3& from, const korvCore::Vec3& to, double& width, double& height);
  // The point at signed east and north offsets (m) from an origin, at its altitude.
  static korvCore::Vec3 calcCornerPoint(const korvCore::Vec3& origin, double east, double north);

  void setShape(Shape* shape) override;
  void setPointConverter(PointConverter* converter) override;
  // Relabels the entries; their numbers are not converted.
  void notifyPrefsUpdate() override;

  double getWidth() const;
  double getHeight() const;
  bool isAnchorCenter() const;
  void setAnchorCenter(bool center);
  korvCore::Vec3 getFirstCorner() const;
  korvCore::Vec3 getLastCorner() const;
  // The shape's first corner; shown as the centre or the corner by the anchor.
  void setAnchor(const korvCore::Vec3& firstCorner);
  void setLastCorner(const korvCore::Vec3& firstCorner, const korvCore::Vec3& lastCorner);
  // The entries from the corners.
  void updateWidthHeight();
  void setDrawCheck(bool draw);
  bool drawCheck() const;
  LineStyleGUI* lineStyle() { return lineStyle_; }
  FillStyleGUI* fillStyle() { return fillStyle_; }
  bool cornerMode() const;

  int onCmdChange(PIObject* sender, void* data);
  int onCmdAnchor(PIObject* sender, void* data);
  int onCmdCornerOffset(PIObject* sender, void* data);
  int onCmdCornerCorner(PIObject* sender, void* data);

  PIGUI::PIVerticalFrame* frame() const { return frame_; }
  PIGUI::PIOptionMenu* anchorMenu() const { return anchorMenu_; }
  PIGUI::PIRadioButton* widthHeightRadio() const { return offsetRadio_; }
  PIGUI::PIRadioButton* cornerRadio() const { return cornerRadio_; }
  PIGUI::PICheckButton* drawButton() const { return drawCheck_; }
  PointEditGui& anchorEdit() const { return *anchorEdit_; }
  PointEditGui& cornerEdit() const { return *cornerEdit_; }
  ValueUnitEntry& widthEntry() const { return *widthEntry_; }
  ValueUnitEntry& heightEntry() const { return *heightEntry_; }

  static void destroy(RectangleGui** holder);

private:
  korvCore::Vec3 calcFirstCorner_() const;
  korvCore::Vec3 calcLastCorner_(bool centred) const;
  korvCore::Vec3 anchorPoint_() const;
  korvCore::Vec3 cornerPoint_() const;
  void showMode_(bool corner);

  PIGUI::PIVerticalFrame* frame_;
  Preferences* prefs_;
  BaseShapeGui::ChangeCallback& callback_;
  PIGUI::PIOptionMenu* anchorMenu_;
  PIGUI::PISwitcher* switcher_;
  PIGUI::PIRadioButton* offsetRadio_;
  PIGUI::PIRadioButton* cornerRadio_;
  PointEditGui* anchorEdit_;
  ValueUnitEntry* widthEntry_;
  ValueUnitEntry* heightEntry_;
  PointEditGui* cornerEdit_;
  PIGUI::PICheckButton* drawCheck_;
  LineStyleGUI* lineStyle_;
  FillStyleGUI* fillStyle_;
  // The mode the radios show (corner: page 1); the host keeps their check marks.
  bool cornerMode_ = true;
};
}

#endif
