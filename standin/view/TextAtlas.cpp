#include "standin/view/TextAtlas.h"

#include <GL/gl.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvStandinView
{
namespace
{
// Calls f(code point) for each character of a UTF-8 text.
template <class F>
void eachCodePoint(const std::string& text, F&& f)
{
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n)
  {
    const unsigned char b = s[i];
    if (b < 0x80)
    {
      f(static_cast<char32_t>(b));
      ++i;
      continue;
    }
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0)
    {
      extra = 1;
      c = b & 0x1F;
    }
    else if ((b & 0xF0) == 0xE0)
    {
      extra = 2;
      c = b & 0x0F;
    }
    else if ((b & 0xF8) == 0xF0)
    {
      extra = 3;
      c = b & 0x07;
    }
    else
    {
      f(U'\uFFFD');
      ++i;
      continue;
    }
    bool ok = i + static_cast<std::size_t>(extra) < n;
    for (int k = 1; ok && k <= extra; ++k)
    {
      const unsigned char t = s[i + static_cast<std::size_t>(k)];
      ok = (t & 0xC0) == 0x80;
      c = (c << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    {
      f(U'\uFFFD');
      ++i;
      continue;
    }
    f(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
}
}

std::u32string decodeUtf8(const std::string& text)
{
  std::u32string out;
  eachCodePoint(text, [&](char32_t c) { out.push_back(c); });
  return out;
}

struct TextAtlas::Face
{
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face()
  {
    if (face != nullptr)
      FT_Done_Face(face);
    if (library != nullptr)
      FT_Done_FreeType(library);
  }
};

TextAtlas::TextAtlas() = default;

TextAtlas::~TextAtlas()
{
  if (texture_ != 0)
    glDeleteTextures(1, &texture_);
}

bool TextAtlas::load(const std::string& fontFile, int pixelSize)
{
  face_.reset();
  others_.clear();
  std::fill(std::begin(asciiKnown_), std::end(asciiKnown_), false);
  texels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  dirty_ = true;
  clearQueue();
  auto face = std::make_unique<Face>();
  if (fontFile.empty() || FT_Init_FreeType(&face->library) != 0 ||
      FT_New_Face(face->library, fontFile.c_str(), 0, &face->face) != 0 ||
      FT_Set_Char_Size(face->face, pixelSize * 64, pixelSize * 64, 72, 72) != 0)
    return false;
  face_ = std::move(face);
  return true;
}

bool TextAtlas::loaded() const { return face_ != nullptr; }

void TextAtlas::render_(char32_t c, Glyph& g)
{
  FT_Face face = face_->face;
  if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
    return;
  const FT_GlyphSlot slot = face->glyph;
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  const FT_Bitmap& bitmap = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bitmap.width);
  g.height = static_cast<int>(bitmap.rows);
  if (g.width == 0 || g.height == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || g.width > kSize - 2 ||
      g.height > kSize - 2)
    return;
  // Shelves left to right, top to bottom, a texel of space around each glyph.
  if (shelfX_ + g.width + 1 > kSize)
  {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + g.height + 1 > kSize)
    return;  // full
  for (int row = 0; row < g.height; ++row)
  {
    const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::memcpy(&texels_[static_cast<std::size_t>(shelfY_ + row) * kSize + static_cast<std::size_t>(shelfX_)], from,
                static_cast<std::size_t>(g.width));
  }
  g.u0 = static_cast<float>(shelfX_) / kSize;
  g.v0 = static_cast<float>(shelfY_) / kSize;
  g.u1 = static_cast<float>(shelfX_ + g.width) / kSize;
  g.v1 = static_cast<float>(shelfY_ + g.height) / kSize;
  g.drawn = true;
  shelfX_ += g.width + 1;
  shelfHeight_ = std::max(shelfHeight_, g.height);
  dirty_ = true;
}

const TextAtlas::Glyph& TextAtlas::glyph_(char32_t c)
{
  if (c < 128)
  {
    if (!asciiKnown_[c])
    {
      asciiKnown_[c] = true;
      ascii_[c] = Glyph();
      render_(c, ascii_[c]);
    }
    return ascii_[c];
  }
  auto found = others_.find(c);
  if (found != others_.end())
    return found->second;
  Glyph& g = others_[c];
  render_(c, g);
  return g;
}

double TextAtlas::advance(const std::string& text)
{
  if (face_ == nullptr)
    return 0.0;
  double width = 0.0;
  eachCodePoint(text, [&](char32_t c) { width += glyph_(c).advance; });
  return width;
}

void TextAtlas::add(const std::string& text, double x, double baseline, std::uint32_t colour)
{
  if (face_ == nullptr || text.empty())
    return;
  const std::uint8_t rgba[4] = {std::uint8_t(colour >> 24), std::uint8_t(colour >> 16), std::uint8_t(colour >> 8),
                                std::uint8_t(colour)};
  double pen = std::floor(x);
  const float base = static_cast<float>(std::floor(baseline));
  eachCodePoint(text, [&](char32_t c) {
    const Glyph& g = glyph_(c);
    if (g.drawn)
    {
      const float left = static_cast<float>(std::floor(pen) + g.left), top = base - static_cast<float>(g.top);
      const float right = left + static_cast<float>(g.width), bottom = top + static_cast<float>(g.height);
      vertices_.insert(vertices_.end(), {left, top, g.u0, g.v0, right, top, g.u1, g.v0, right, bottom, g.u1, g.v1,
                                         left, bottom, g.u0, g.v1});
      for (int k = 0; k < 4; ++k)
        colours_.insert(colours_.end(), rgba, rgba + 4);
    }
    pen += g.advance;
  });
}

void TextAtlas::clearQueue()
{
  vertices_.clear();
  colours_.clear();
}

void TextAtlas::draw()
{
  if (vertices_.empty())
    return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (texture_ == 0)
  {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kSize, kSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels_.data());
    dirty_ = false;
  }
  else
    glBindTexture(GL_TEXTURE_2D, texture_);
  if (dirty_)
  {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_ALPHA, GL_UNSIGNED_BYTE, texels_.data());
    dirty_ = false;
  }
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), vertices_.data());
  glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), vertices_.data() + 2);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours_.data());
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices_.size() / 4));
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  clearQueue();
}
}
