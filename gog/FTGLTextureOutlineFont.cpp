#include "gog/FTGLTextureOutlineFont.h"

#include <iostream>

#include FT_GLYPH_H
#include FT_STROKER_H

FTGLTextureOutlineFont::FTGLTextureOutlineFont(const char* fontFilePath) : FTTextureFont(fontFilePath)
{
  GlyphLoadFlags(FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
}

FTGLTextureOutlineFont::FTGLTextureOutlineFont(const unsigned char* bytes, std::size_t byteCount)
  : FTTextureFont(bytes, byteCount)
{
  GlyphLoadFlags(FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
}

FTGLTextureOutlineFont::~FTGLTextureOutlineFont() = default;

bool FTGLTextureOutlineFont::FaceSize(const unsigned int size, const unsigned int resolution)
{
  resolution_ = resolution;
  return FTTextureFont::FaceSize(size, resolution);
}

bool FTGLTextureOutlineFont::OutlineSize(unsigned int size)
{
  if (size == outlineSize_)
    return true;
  outlineSize_ = size;
  // FTGL's texture font deletes its glyph textures and resets its glyph-slot counts
  // when its face size is set, and the base font drops every glyph made so far.
  return FTTextureFont::FaceSize(FTFont::FaceSize(), resolution_);
}

FTGlyph* FTGLTextureOutlineFont::MakeGlyph(FT_GlyphSlot slot)
{
  if (!slot)
    return nullptr;
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(slot, &glyph) != 0)
    return nullptr;

  FT_Stroker stroker = nullptr;
  FT_Error error = FT_Stroker_New(slot->library, &stroker);
  if (error != 0)
  {
    std::cerr << "FT_Stroker_New error: " << error << std::endl;
  }
  else
  {
    // 2 x outline size x face size, read as a 26.6 fixed-point radius.
    const FT_Fixed radius = static_cast<FT_Fixed>(2) * outlineSize_ * FTFont::FaceSize();
    FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    error = FT_Glyph_Stroke(&glyph, stroker, 1);
    if (error != 0)
      std::cerr << "FT_Glyph_Stroke error: " << error << std::endl;
    FT_Stroker_Done(stroker);
  }

  // The texture font measures, renders and places the outline it finds in the slot:
  // give it the stroke for this one glyph, then put the glyph's own outline back.
  FTGlyph* made = nullptr;
  if (glyph->format == FT_GLYPH_FORMAT_OUTLINE && slot->format == FT_GLYPH_FORMAT_OUTLINE)
  {
    const FT_Outline own = slot->outline;
    slot->outline = reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    made = FTTextureFont::MakeGlyph(slot);
    slot->outline = own;
  }
  else
  {
    made = FTTextureFont::MakeGlyph(slot);
  }
  FT_Done_Glyph(glyph);
  return made;
}
