#ifndef KORV_GOG_SCALEGLFONT_H
#define KORV_GOG_SCALEGLFONT_H

// Texture-mapped text that scales with the view and can carry a coloured outline
// (a halo drawn behind the text with FTGLTextureOutlineFont). See FontGLFonts.h for
// descriptions, face sizes and the cache that makes these fonts. Texts are UTF-8; one
// that is not (Latin-1 or Windows-1252 from an older file) is measured and drawn as
// korvCore::drawableUtf8 makes it.

#include <map>
#include <string>

#include "gog/OpenGLColor.h"

class FTTextureFont;
class FTGLTextureOutlineFont;

class ScaleGLFont
{
public:
  // Locates the face file (UTILS::getTrueTypeFontFace of the name) and makes its
  // texture font with the face size of the point size (below 1: 12), and the outline
  // font of width 1. Failures leave a font without texture font, which draws nothing
  // and measures 0; each is one line on standard error.
  ScaleGLFont(const std::string& name, int size);
  virtual ~ScaleGLFont();
  // The FTGL fonts are owned by exactly one scale font: no copies.
  ScaleGLFont(const ScaleGLFont&) = delete;
  ScaleGLFont& operator=(const ScaleGLFont&) = delete;

  // Stores the outline width (pixels of the face size) and makes the outline font of
  // that width current; 0 (or less) leaves no outline font current.
  void setOutlineWidth(int width);
  int outlineWidth() const { return outlineWidth_; }
  // Colour of the outline; opaque black at construction. Alpha 0 draws no outline.
  void setOutlineColor(OpenGLColor color) { outlineColor_ = color; }
  OpenGLColor outlineColor() const { return outlineColor_; }

  // Measures (truncated to whole units), 0 without a texture font: the ascender, minus
  // the descender, the line height plus 2, and the advance of the text.
  int getBaseHeight() const;
  int getDescent() const;
  int getHeight() const;
  int getStringWidth(const std::string& text) const;

  // Draw the text in the current GL model-view frame (nothing without a texture font).
  // print: at (x, y), raised by getDescent() + 1 when descent is set; the outline
  // first (when its alpha and width are not 0), then the text (when its alpha is not 0).
  void print(OpenGLColor color, const std::string& text, double x, double y, bool descent) const;
  // At (x, y, z), turned by the angle (degrees) about z.
  void rotPrint(OpenGLColor color, const std::string& text, double x, double y, double z, double angle,
                bool descent) const;
  // Centred horizontally on (x, y, z), scaled by scale in x and y.
  void centerX(OpenGLColor color, const std::string& text, double x, double y, double z, double scale) const;
  // Centred horizontally and vertically (on the base height) on (x, y, z).
  void centerXY(OpenGLColor color, const std::string& text, double x, double y, double z) const;

  FTTextureFont* textureFont() const { return textureFont_; }
  FTGLTextureOutlineFont* currentOutlineFont() const { return currentOutline_; }
  const std::string& faceName() const { return faceName_; }
  int size() const { return size_; }

private:
  // The outline font of the width, made on first use; null for width 0, without a
  // texture font, or when it cannot be made.
  FTGLTextureOutlineFont* getOutlineFont_(int width);

  int outlineWidth_ = 1;
  OpenGLColor outlineColor_{0xff000000u};
  FTTextureFont* textureFont_ = nullptr;
  FTGLTextureOutlineFont* currentOutline_ = nullptr;
  std::map<int, FTGLTextureOutlineFont*> outlineFonts_;
  std::string faceName_;
  int size_ = 12;
};

#endif
