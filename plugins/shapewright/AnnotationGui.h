#ifndef KORV_PLUGINS_SHAPEWRIGHT_ANNOTATIONGUI_H
#define KORV_PLUGINS_SHAPEWRIGHT_ANNOTATIONGUI_H

// The property panel of an annotation: the Draw check, the colour, the font and
// its size, and the position. Every change calls the shape's change callback,
// which reads the panel back.

#include <string>

#include "core/Vec3.h"
#include "plugins/shapewright/BaseShapeGui.h"

class PIObject;

namespace PIGUI
{
class PICanvas;
class PICheckButton;
class PIColorWell;
class PIOptionMenu;
class PISpinner;
class PIVerticalFrame;
}

namespace OverlayEditor
{
class PointEditGui;
class Preferences;

// The font menu and the size spinner; the host owns both widgets.
class FontSelector
{
public:
  virtual ~FontSelector() = default;
  PIGUI::PIOptionMenu* fontMenu = nullptr;
  PIGUI::PISpinner* sizeSpinner = nullptr;
};

class AnnotationGui : public BaseShapeGui
{
public:
  // The fonts the menu offers, in menu order.
  static const char* const FONTS[];
  static const int FONT_COUNT;

  AnnotationGui(Preferences* prefs, PIGUI::PICanvas* canvas, BaseShapeGui::ChangeCallback& callback);
  // The host frame is left to destroy().
  ~AnnotationGui() override;
  AnnotationGui(const AnnotationGui&) = delete;
  AnnotationGui& operator=(const AnnotationGui&) = delete;

  void setShape(Shape*) override {}
  void setPointConverter(PointConverter* converter) override;
  void notifyPrefsUpdate() override;

  int onCmdChange(PIObject* sender, void* data);

  void setDraw(bool draw);
  bool isDrawn() const;
  void setColor(unsigned int color);
  unsigned int color() const;
  // A name the menu does not offer is passed on unchanged.
  void setFontName(const std::string& font);
  std::string fontName() const;
  void setFontSize(int size);
  int fontSize() const;
  void setPosition(const korvCore::Vec3& position);
  korvCore::Vec3 position() const;

  PIGUI::PIVerticalFrame* frame() const { return frame_; }
  PIGUI::PICheckButton* drawButton() const { return drawCheck_; }
  PIGUI::PIColorWell* colorWell() const { return colorWell_; }
  const FontSelector& fontSelector() const { return *font_; }
  PointEditGui& pointEditor() const { return *position_; }

  // Removes the panel's widgets, deletes the panel and clears the holder.
  static void destroy(AnnotationGui** holder);

private:
  Preferences* prefs_;
  PIGUI::PIVerticalFrame* frame_;
  BaseShapeGui::ChangeCallback& callback_;
  PIGUI::PIColorWell* colorWell_;
  FontSelector* font_;
  PIGUI::PICheckButton* drawCheck_;
  PointEditGui* position_ = nullptr;
};
}

#endif
