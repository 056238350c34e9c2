#ifndef KORV_GOG_FTGLTEXTUREOUTLINEFONT_H
#define KORV_GOG_FTGLTEXTUREOUTLINEFONT_H

// An FTGL texture font whose glyphs are the stroke of their outline, drawn behind
// ordinary text as a halo (ScaleGLFont). Each glyph is stroked with FreeType's stroker
// (round caps and joins) at a radius of 2 x outline size x face size in 26.6 units,
// and packed into the font's textures by FTGL's texture font.

#include <cstddef>

#include <FTGL/ftgl.h>

class FTGLTextureOutlineFont : public FTTextureFont
{
public:
  explicit FTGLTextureOutlineFont(const char* fontFilePath);
  FTGLTextureOutlineFont(const unsigned char* bytes, std::size_t byteCount);
  ~FTGLTextureOutlineFont() override;

  using FTFont::FaceSize;
  // FTGL's face size; also remembers the resolution for OutlineSize.
  bool FaceSize(const unsigned int size, const unsigned int resolution = 72) override;

  // Sets the outline size. The same size as now keeps every glyph and texture and
  // answers true; another one drops the glyph textures and glyphs (they are made again
  // at the next render) and answers whether re-applying the face size worked.
  virtual bool OutlineSize(unsigned int size);
  unsigned int outlineSize() const { return outlineSize_; }

protected:
  // Called by FTGL with the loaded glyph slot when a glyph is first needed: strokes
  // the outline and lets the texture font place the stroke. Null when FreeType cannot
  // copy the glyph.
  FTGlyph* MakeGlyph(FT_GlyphSlot slot) override;

private:
  unsigned int outlineSize_ = 1;
  unsigned int resolution_ = 72;
};

#endif
