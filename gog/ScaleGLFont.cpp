/*
 * Draws and measures text with FTGL fonts built from one face file: a texture font for the glyphs
 * and, per outline width, an outline font for the halo behind them. The texture font has to exist
 * first, because outline fonts copy its face size; without it, measuring returns 0 and nothing is
 * drawn. The rotating and centring methods only set up the matrix and then call print at the
 * origin, which does the drawing inside its own saved GL state.
 */
#include "gog/ScaleGLFont.h"

#include <iostream>

#include <GL/gl.h>

#include "core/String.h"
#include "gog/FTGLTextureOutlineFont.h"
#include "gog/FontGLFonts.h"
#include "gog/GLFunctions.h"
#include "utils/FontUtils.h"

ScaleGLFont::ScaleGLFont(const std::string& name, int size)
  : faceName_(UTILS::getTrueTypeFontFace(name)), size_(size < 1 ? 12 : size)
{
  const std::string path = locateGlFontFile(faceName_);
  if (path.empty())
  {
    std::cerr << "ScaleGLFont(): Unable to locate ttf file: <" << faceName_ << ">" << std::endl;
    return;
  }
  try
  {
    textureFont_ = new FTTextureFont(path.c_str());
    if (textureFont_->Error() != 0 || !textureFont_->FaceSize(glFontFaceSize(size_), 72))
    {
      std::cerr << "ScaleGLFont(): Unable to create font: <" << faceName_ << ">" << std::endl;
      delete textureFont_;
      textureFont_ = nullptr;
      return;
    }
    // The outline font copies the texture font's face size.
    currentOutline_ = getOutlineFont_(outlineWidth_);
  }
  catch (...)
  {
    // The exception ends here, so the object counts as constructed and its destructor will still
    // run; emptying the map and nulling the pointers keeps it from deleting the same fonts twice.
    std::cerr << "ScaleGLFont(): Unable to create font, unknown error: <" << faceName_ << ">" << std::endl;
    for (auto& entry : outlineFonts_)
      delete entry.second;
    outlineFonts_.clear();
    currentOutline_ = nullptr;
    delete textureFont_;
    textureFont_ = nullptr;
  }
}

ScaleGLFont::~ScaleGLFont()
{
  // currentOutline_ points to a font held in this map, so it must not be deleted separately.
  for (auto& entry : outlineFonts_)
    delete entry.second;
  delete textureFont_;
}

void ScaleGLFont::setOutlineWidth(int width)
{
  outlineWidth_ = width;
  currentOutline_ = getOutlineFont_(width);
}

FTGLTextureOutlineFont* ScaleGLFont::getOutlineFont_(int width)
{
  if (width <= 0)
    return nullptr;
  // A font stays in the map once made, so returning to an earlier width reuses it. A width that
  // failed is not stored and is tried again on the next request.
  const auto found = outlineFonts_.find(width);
  if (found != outlineFonts_.end())
    return found->second;
  // Without a texture font there is no face size to copy.
  if (!textureFont_)
    return nullptr;
  const std::string path = locateGlFontFile(faceName_);
  if (path.empty())
  {
    std::cerr << "getOutlineFont_(): Unable to locate ttf file for outline: <" << faceName_ << ">" << std::endl;
    return nullptr;
  }
  FTGLTextureOutlineFont* font = new FTGLTextureOutlineFont(path.c_str());
  if (font->Error() != 0 || !font->FaceSize(textureFont_->FaceSize(), 72))
  {
    delete font;
    return nullptr;
  }
  font->OutlineSize(static_cast<unsigned int>(width));
  outlineFonts_[width] = font;
  return font;
}

int ScaleGLFont::getBaseHeight() const
{
  return textureFont_ ? static_cast<int>(textureFont_->Ascender()) : 0;
}

int ScaleGLFont::getDescent() const
{
  // FTGL reports the descender as a negative number: -3.7 becomes 3 here.
  return textureFont_ ? static_cast<int>(-textureFont_->Descender()) : 0;
}

int ScaleGLFont::getHeight() const
{
  return textureFont_ ? static_cast<int>(textureFont_->LineHeight()) + 2 : 0;
}

int ScaleGLFont::getStringWidth(const std::string& text) const
{
  return textureFont_ ? static_cast<int>(textureFont_->Advance(korvCore::drawableUtf8(text).c_str())) : 0;
}

void ScaleGLFont::print(OpenGLColor color, const std::string& text, double x, double y, bool descent) const
{
  if (!textureFont_)
    return;
  // FTGL takes UTF-8 only: a text that is not is drawn made valid.
  const std::string drawable = korvCore::drawableUtf8(text);
  const GOG::GLFunctions& g = GOG::gl();
  g.PushMatrix();
  g.Translated(x, y + (descent ? getDescent() + 1 : 0), 0.0);
  // GL_CURRENT_BIT is not in this mask, so the text colour set below stays current after print
  // returns, while the enables and the texture environment are restored.
  g.PushAttrib(GL_TEXTURE_BIT | GL_HINT_BIT | GL_ENABLE_BIT);
  g.Enable(GL_BLEND);
  g.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  g.Disable(GL_LIGHTING);
  g.Enable(GL_TEXTURE_2D);

  if (outlineColor_.alpha() != 0 && outlineWidth_ > 0 && currentOutline_)
  {
    g.PushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    g.Color4ub(outlineColor_.red(), outlineColor_.green(), outlineColor_.blue(), outlineColor_.alpha());
    g.Enable(GL_POLYGON_OFFSET_FILL);
    g.Enable(GL_POLYGON_OFFSET_LINE);
    g.Enable(GL_POLYGON_OFFSET_POINT);
    // Moves the halo back in depth, so that the text drawn afterwards at the same z can win the
    // depth test against it.
    g.PolygonOffset(0.0f, 2.0f);
    g.PushMatrix();
    currentOutline_->Render(drawable.c_str());
    g.PopMatrix();
    g.PopAttrib();
  }
  if (color.alpha() != 0)
  {
    g.Color4ub(color.red(), color.green(), color.blue(), color.alpha());
    textureFont_->Render(drawable.c_str());
  }
  g.PopAttrib();
  g.PopMatrix();
}

void ScaleGLFont::rotPrint(OpenGLColor color, const std::string& text, double x, double y, double z, double angle,
                           bool descent) const
{
  const GOG::GLFunctions& g = GOG::gl();
  g.PushMatrix();
  g.Translated(x, y, z);
  // Turning after the move makes (x, y, z) the pivot, and the descent lift inside print then
  // follows the turned axis.
  g.Rotated(angle, 0.0, 0.0, 1.0);
  print(color, text, 0.0, 0.0, descent);
  g.PopMatrix();
}

void ScaleGLFont::centerX(OpenGLColor color, const std::string& text, double x, double y, double z,
                          double scale) const
{
  const GOG::GLFunctions& g = GOG::gl();
  g.PushMatrix();
  g.Translated(x, y, z);
  g.Scaled(scale, scale, 0.0);
  // This shift comes after the scaling and so is in unscaled text units: a width of 40 at scale 2
  // moves back 20 units, which is 40 outside, half of the 80 drawn.
  g.Translated(-0.5 * getStringWidth(text), 0.0, 0.0);
  print(color, text, 0.0, 0.0, false);
  g.PopMatrix();
}

void ScaleGLFont::centerXY(OpenGLColor color, const std::string& text, double x, double y, double z) const
{
  const GOG::GLFunctions& g = GOG::gl();
  g.PushMatrix();
  g.Translated(x, y, z);
  g.Translated(-0.5 * getStringWidth(text), -0.5 * getBaseHeight(), 0.0);
  print(color, text, 0.0, 0.0, false);
  g.PopMatrix();
}
