#ifndef KORV_PLUGINS_SHAPEWRIGHT_FREEDRAWGUI_H
#define KORV_PLUGINS_SHAPEWRIGHT_FREEDRAWGUI_H

// The property panel of a free-draw shape: line style, the Draw check and the pixel
// precision (1 to 20) of the next line drawn. Every change calls the shape's change
// callback, which reads the panel back. There is no points list.

#include "plugins/shapewright/BaseShapeGui.h"

class PIObject;

namespace PIGUI
{
class PICanvas;
class PICheckButton;
class PISpinner;
class PIVerticalFrame;
}

namespace OverlayEditor
{
class LineStyleGUI;
class Preferences;

class FreeDrawGui : public BaseShapeGui
{
public:
  // The preferences are not used.
  FreeDrawGui(Preferences* prefs, PIGUI::PICanvas* canvas, BaseShapeGui::ChangeCallback& callback);
  // The host frame is left to destroy().
  ~FreeDrawGui() override;
  FreeDrawGui(const FreeDrawGui&) = delete;
  FreeDrawGui& operator=(const FreeDrawGui&) = delete;

  void setShape(Shape*) override {}
  void setPointConverter(PointConverter*) override {}
  void notifyPrefsUpdate() override {}

  int onCmdChange(PIObject* sender, void* data);

  void setDrawCheck(bool draw);
  bool drawCheck() const;
  void setPixelPrecision(int pixels);
  int pixelPrecision() const;
  void setLineStyle(int width, unsigned int color);
  void getLineStyle(int& width, unsigned int& color) const;
  LineStyleGUI* lineStyle() { return lineStyle_; }
  const LineStyleGUI* lineStyle() const { return lineStyle_; }
  PIGUI::PIVerticalFrame* frame() const { return frame_; }
  PIGUI::PICheckButton* drawButton() const { return drawCheck_; }
  PIGUI::PISpinner* precisionSpinner() const { return precision_; }

  // Removes the panel's widgets, deletes the panel and clears the holder.
  static void destroy(FreeDrawGui** holder);

private:
  PIGUI::PIVerticalFrame* frame_;
  BaseShapeGui::ChangeCallback& callback_;
  PIGUI::PICheckButton* drawCheck_;
  PIGUI::PISpinner* precision_;
  LineStyleGUI* lineStyle_;
};
}

#endif
