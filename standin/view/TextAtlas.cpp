/*
 * Decodes texts into characters, has FreeType render each one on first use into an alpha atlas
 * held in memory, and queues a quad for each visible glyph. Labels take a second path: plate and
 * glyphs are blended into one RGBA picture, looked up again by text, colours and paddings, then
 * queued as one quad or handed out as texels. Both paths touch GL only in draw(), which uploads
 * changed texels and empties the queues. A frame runs beginFrame(), the text and label calls, then
 * draw(); beginFrame() may wipe pictures that queued quads still point at.
 */
#include "standin/view/TextAtlas.h"

#include <GL/gl.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/String.h"

namespace korvStandinView
{
namespace
{
// Calls f(code point) for each character of a UTF-8 text; a malformed sequence reads
// as U+FFFD (only where the text reaching it was not made valid first).
template <class F>
void eachValidCodePoint(const std::string& text, F&& f)
{
  // Bytes are read unsigned, since a signed char of 0x80 or more would be negative and pass the
  // ASCII test.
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
      // A continuation byte (0x80 to 0xBF) or one from 0xF8 up cannot start a sequence.
      f(U'\uFFFD');
      ++i;
      continue;
    }
    // The last byte of the sequence must lie inside the text: a two-byte lead at index n - 1 gives
    // n < n, so it is malformed and nothing past the end is read.
    bool ok = i + static_cast<std::size_t>(extra) < n;
    for (int k = 1; ok && k <= extra; ++k)
    {
      const unsigned char t = s[i + static_cast<std::size_t>(k)];
      ok = (t & 0xC0) == 0x80;
      c = (c << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // Here extra is 1 to 3. The bytes C0 80 decode to 0, below the least value 0x80 for two bytes,
    // and are refused.
    if (!ok || c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    {
      f(U'\uFFFD');
      // Only the lead byte is skipped, so the bytes after it are looked at again: E2 82 41 gives
      // U+FFFD twice and then "A", which is not swallowed.
      ++i;
      continue;
    }
    f(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

// Calls f(code point) for each character of a text from outside: valid UTF-8 as it
// is, a text that is not (an older file's Windows-1252 or Latin-1 name) made valid
// first, each byte that starts no sequence read as Windows-1252.
template <class F>
void eachCodePoint(const std::string& text, F&& f)
{
  if (korvCore::isValidUtf8(text))
    eachValidCodePoint(text, f);
  else
    eachValidCodePoint(korvCore::drawableUtf8(text), f);
}
}

std::u32string decodeUtf8(const std::string& text)
{
  std::u32string out;
  eachCodePoint(text, [&](char32_t c) { out.push_back(c); });
  return out;
}

// Owns the FreeType handles. The null tests let a load that stopped halfway be cleaned up by the
// same destructor.
struct TextAtlas::Face
{
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face()
  {
    // The face goes before its library, because FT_Done_FreeType also frees the faces still open
    // in it.
    if (face != nullptr)
      FT_Done_Face(face);
    if (library != nullptr)
      FT_Done_FreeType(library);
  }
};

TextAtlas::TextAtlas() = default;

// Texture names stay 0 until draw() needs them, so an atlas that never drew makes no GL call here.
TextAtlas::~TextAtlas()
{
  if (texture_ != 0)
    glDeleteTextures(1, &texture_);
  if (labelTexture_ != 0)
    glDeleteTextures(1, &labelTexture_);
}

// Drops everything of the former font before trying the new one, so after a failure face_ is null,
// advance() gives 0 and nothing is queued. GL textures already made are kept and refilled by a
// later draw().
bool TextAtlas::load(const std::string& fontFile, int pixelSize)
{
  face_.reset();
  ascent_ = 0;
  others_.clear();
  // Clearing the flags is enough for ASCII, as glyph_() resets an entry before rendering it again.
  std::fill(std::begin(asciiKnown_), std::end(asciiKnown_), false);
  texels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
  // Starting at 1 leaves an empty texel along the atlas's left and top edges.
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  dirty_ = true;
  labelsFull_ = true;  // the pictures go at the next frame
  beginFrame();
  // Quads queued earlier hold texture coordinates of the old atlas and would show wrong glyphs.
  clearQueue();
  auto face = std::make_unique<Face>();
  // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: 12 pixels are
  // passed as 768.
  if (fontFile.empty() || FT_Init_FreeType(&face->library) != 0 ||
      FT_New_Face(face->library, fontFile.c_str(), 0, &face->face) != 0 ||
      FT_Set_Char_Size(face->face, pixelSize * 64, pixelSize * 64, 72, 72) != 0)
    return false;
  // The letters' top: the ascender, and the accented capitals where they go higher.
  FT_Face f = face->face;
  // The ascender is in 64ths of a pixel and is rounded up: 705 gives (705 + 63) / 64 = 12 rows.
  ascent_ = static_cast<int>((f->size->metrics.ascender + 63) / 64);
  const auto reach = [&](char32_t c) {
    if (FT_Load_Char(f, c, FT_LOAD_RENDER) == 0 && f->glyph->bitmap.rows > 0)
      ascent_ = std::max(ascent_, f->glyph->bitmap_top);
  };
  for (char32_t c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7)  // the multiplication sign
      reach(c);
  for (char32_t c : {U'\u0152', U'\u0160', U'\u0178', U'\u017D'})  // Œ Š Ÿ Ž
    reach(c);
  // The face is handed over last, so loaded() turns true only when every step has succeeded.
  face_ = std::move(face);
  return true;
}

bool TextAtlas::loaded() const { return face_ != nullptr; }

// Fills g, which comes in with its defaults. The advance is set before the tests for room, so a
// glyph that finds no place still moves the pen.
void TextAtlas::render_(char32_t c, Glyph& g)
{
  FT_Face face = face_->face;
  // A character the font lacks is no error: FreeType loads the font's missing-glyph sign for it.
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
    // With shelfX_ at 500 a glyph 11 wide still fits (500 + 11 + 1 = 512), while one 12 wide opens
    // a new shelf below the tallest glyph of this one.
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  // The glyph stays undrawn until the next load(), since glyph_() keeps the result; a shorter one
  // met later may still fit.
  if (shelfY_ + g.height + 1 > kSize)
    return;  // full
  for (int row = 0; row < g.height; ++row)
  {
    // Rows in FreeType's bitmap lie pitch bytes apart, which can differ from the width, so they
    // are copied one by one.
    const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::memcpy(&texels_[static_cast<std::size_t>(shelfY_ + row) * kSize + static_cast<std::size_t>(shelfX_)], from,
                static_cast<std::size_t>(g.width));
  }
  // Coordinates run from edge to edge of the glyph's texels: 10 texels from column 1 span 1/512 to
  // 11/512. picture_() multiplies them back to find the texels.
  g.u0 = static_cast<float>(shelfX_) / kSize;
  g.v0 = static_cast<float>(shelfY_) / kSize;
  g.u1 = static_cast<float>(shelfX_ + g.width) / kSize;
  g.v1 = static_cast<float>(shelfY_ + g.height) / kSize;
  g.drawn = true;
  shelfX_ += g.width + 1;
  shelfHeight_ = std::max(shelfHeight_, g.height);
  dirty_ = true;
}

// Returns the glyph, rendering it on first use. The reference outlives later insertions, as
// unordered_map does not move its elements; load() ends it.
const TextAtlas::Glyph& TextAtlas::glyph_(char32_t c)
{
  if (c < 128)
  {
    if (!asciiKnown_[c])
    {
      // Marked before rendering, so a character that fails is not tried again for each text.
      asciiKnown_[c] = true;
      ascii_[c] = Glyph();
      render_(c, ascii_[c]);
    }
    return ascii_[c];
  }
  auto found = others_.find(c);
  if (found != others_.end())
    return found->second;
  // The lookup inserts a default glyph that stays even when rendering fails, so the failure is
  // remembered too.
  Glyph& g = others_[c];
  render_(c, g);
  return g;
}

// Sums the unrounded advances, without kerning. Measuring also renders characters not met before,
// and so can use up room in the atlas.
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
  // Bytes go in the order red, green, blue, alpha that glColorPointer reads: 0xFF800040 becomes
  // 255, 128, 0, 64.
  const std::uint8_t rgba[4] = {std::uint8_t(colour >> 24), std::uint8_t(colour >> 16), std::uint8_t(colour >> 8),
                                std::uint8_t(colour)};
  // The pen starts on a whole pixel and keeps the fractions of the advances; only each glyph's
  // place is rounded down. From x = 10.7 with advances of 6.5 the pen columns are 10, 16 and 23.
  // picture_() steps the same way, so a label's letters fall on the same pixels.
  double pen = std::floor(x);
  const float base = static_cast<float>(std::floor(baseline));
  eachCodePoint(text, [&](char32_t c) {
    const Glyph& g = glyph_(c);
    if (g.drawn)
    {
      // FreeType counts a glyph's top upwards from the baseline, the pixel frame counts down,
      // hence the subtraction.
      const float left = static_cast<float>(std::floor(pen) + g.left), top = base - static_cast<float>(g.top);
      const float right = left + static_cast<float>(g.width), bottom = top + static_cast<float>(g.height);
      vertices_.insert(vertices_.end(), {left, top, g.u0, g.v0, right, top, g.u1, g.v0, right, bottom, g.u1, g.v1,
                                         left, bottom, g.u0, g.v1});
      // Each corner needs its own colour, so a glyph adds 16 bytes here and 16 floats above;
      // queuedCharacters() relies on that.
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
  labelVertices_.clear();
}

void TextAtlas::beginFrame()
{
  // Pictures outlive the frame until one finds no room. The wipe waits for this call because quads
  // already queued, and texels handed out by labelImage(), still refer to them.
  if (!labelsFull_)
    return;
  labelsFull_ = false;
  labelPictures_.clear();
  labelTexels_.assign(static_cast<std::size_t>(kLabelWidth) * kLabelHeight * 4, 0);
  labelShelfX_ = labelShelfY_ = labelShelfHeight_ = 0;
  // The whole texture is marked for upload, as all its rows have just been cleared.
  labelDirtyTop_ = 0;
  labelDirtyBottom_ = kLabelHeight;
}

// Finds or composes a label's picture, working on the memory copies without any GL call. Returns
// null when there is no room or the size is unusable; otherwise the pointer holds until the
// pictures are cleared.
const TextAtlas::Picture* TextAtlas::picture_(const std::string& text, std::uint32_t colour, std::uint32_t plate,
                                              int padLeft, int padTop, int padRight, int padBottom)
{
  // The key is the raw bytes of colours and paddings, then the text. The fixed-size values come
  // first, so no text can be mistaken for part of them.
  labelKey_.assign(reinterpret_cast<const char*>(&colour), sizeof colour);
  labelKey_.append(reinterpret_cast<const char*>(&plate), sizeof plate);
  for (int pad : {padLeft, padTop, padRight, padBottom})
    labelKey_.append(reinterpret_cast<const char*>(&pad), sizeof pad);
  labelKey_ += text;
  auto found = labelPictures_.find(labelKey_);
  if (found != labelPictures_.end())
    return &found->second;
  // Pictures already made are still found above when the texture is full; only new ones are
  // refused for the rest of the frame.
  if (labelsFull_ || labelTexels_.empty())
    return nullptr;
  // The plate's size, as the caller will place it: whole pixels from the pen.
  const int width = padLeft + static_cast<int>(std::floor(advance(text))) + padRight;
  // The paddings alone set the height: 12 above and 3 below make 15 rows, whatever the glyphs
  // reach.
  const int height = padTop + padBottom;
  // A plate too large for the texture is refused without setting labelsFull_, or it would have
  // every picture dropped frame after frame.
  if (width <= 0 || height <= 0 || width > kLabelWidth || height > kLabelHeight)
    return nullptr;
  if (labelShelfX_ + width > kLabelWidth)
  {
    labelShelfX_ = 0;
    labelShelfY_ += labelShelfHeight_;
    labelShelfHeight_ = 0;
  }
  if (labelShelfY_ + height > kLabelHeight)
  {
    labelsFull_ = true;
    return nullptr;
  }
  Picture pic;
  pic.x = labelShelfX_;
  pic.y = labelShelfY_;
  pic.width = width;
  pic.height = height;
  // The pen sits padLeft columns and padTop rows inside the picture, so the corner is placed back
  // by as much.
  pic.left = -padLeft;
  pic.top = -padTop;
  labelShelfX_ += width;
  labelShelfHeight_ = std::max(labelShelfHeight_, height);
  // The plate, then each glyph's ink over it in the text's colour, composed as
  // drawing the plate and then the text would compose them (straight alpha).
  const float plateRgb[3] = {static_cast<float>(plate >> 24), static_cast<float>((plate >> 16) & 0xFFu),
                             static_cast<float>((plate >> 8) & 0xFFu)};
  const float textAlpha = static_cast<float>(colour & 0xFFu) / 255.0f;
  const float textRgb[3] = {static_cast<float>(colour >> 24), static_cast<float>((colour >> 16) & 0xFFu),
                            static_cast<float>((colour >> 8) & 0xFFu)};
  const auto texel = [&](int x, int y) {
    return &labelTexels_[(static_cast<std::size_t>(pic.y + y) * kLabelWidth + static_cast<std::size_t>(pic.x + x)) * 4];
  };
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x)
    {
      std::uint8_t* t = texel(x, y);
      t[0] = static_cast<std::uint8_t>(plateRgb[0]);
      t[1] = static_cast<std::uint8_t>(plateRgb[1]);
      t[2] = static_cast<std::uint8_t>(plateRgb[2]);
      t[3] = static_cast<std::uint8_t>(plate & 0xFFu);
    }
  }
  double pen = padLeft;
  eachCodePoint(text, [&](char32_t c) {
    const Glyph& g = glyph_(c);
    if (g.drawn)
    {
      // The baseline is row padTop of the picture: with padTop 12, a glyph whose top is 9 starts
      // at row 3.
      const int gx = static_cast<int>(std::floor(pen)) + g.left, gy = padTop - g.top;
      const int sx = static_cast<int>(std::lround(g.u0 * kSize)), sy = static_cast<int>(std::lround(g.v0 * kSize));
      for (int y = 0; y < g.height; ++y)
      {
        for (int x = 0; x < g.width; ++x)
        {
          const int px = gx + x, py = gy + y;
          // Ink beyond the plate is cut off; written, it would land in a neighbouring picture or
          // outside the buffer.
          if (px < 0 || py < 0 || px >= width || py >= height)
            continue;
          const std::size_t from = static_cast<std::size_t>(sy + y) * kSize + static_cast<std::size_t>(sx + x);
          const float ink = texels_[from] / 255.0f;
          const float a = ink * textAlpha;
          // Besides saving work, this keeps out above 0 for the division below.
          if (a <= 0.0f)
            continue;
          std::uint8_t* t = texel(px, py);
          const float below = t[3] / 255.0f;
          // With a = 0.5 over a plate of alpha 0.5, out is 0.75, and white text on black gives 255
          // * 0.5 / 0.75 = 170. Dividing by out keeps the colour free of its alpha.
          const float out = a + below * (1.0f - a);
          for (int k = 0; k < 3; ++k)
            t[k] = static_cast<std::uint8_t>(std::lround((textRgb[k] * a + t[k] * below * (1.0f - a)) / out));
          t[3] = static_cast<std::uint8_t>(std::lround(out * 255.0f));
        }
      }
    }
    pen += g.advance;
  });
  labelDirtyTop_ = std::min(labelDirtyTop_, pic.y);
  labelDirtyBottom_ = std::max(labelDirtyBottom_, pic.y + height);
  return &labelPictures_.emplace(labelKey_, pic).first->second;
}

// Also false without a font, or when the plate is empty or larger than the pictures' texture.
bool TextAtlas::addLabel(const std::string& text, double x, double baseline, std::uint32_t colour,
                         std::uint32_t plate, int padLeft, int padTop, int padRight, int padBottom)
{
  if (face_ == nullptr)
    return false;
  const Picture* pic = picture_(text, colour, plate, padLeft, padTop, padRight, padBottom);
  if (pic == nullptr)
    return false;
  // x is rounded down before the offset is added, as in add(): x = 100.8 with padLeft 3 puts the
  // left edge at 97.
  const float left = static_cast<float>(std::floor(x) + pic->left);
  const float top = static_cast<float>(std::floor(baseline) + pic->top);
  const float right = left + static_cast<float>(pic->width), bottom = top + static_cast<float>(pic->height);
  const float u0 = static_cast<float>(pic->x) / kLabelWidth, v0 = static_cast<float>(pic->y) / kLabelHeight;
  const float u1 = static_cast<float>(pic->x + pic->width) / kLabelWidth,
              v1 = static_cast<float>(pic->y + pic->height) / kLabelHeight;
  labelVertices_.insert(labelVertices_.end(),
                        {left, top, u0, v0, right, top, u1, v0, right, bottom, u1, v1, left, bottom, u0, v1});
  return true;
}

bool TextAtlas::labelImage(const std::string& text, double x, double baseline, std::uint32_t colour,
                           std::uint32_t plate, int padLeft, int padTop, int padRight, int padBottom, LabelImage& out)
{
  if (face_ == nullptr)
    return false;
  const Picture* pic = picture_(text, colour, plate, padLeft, padTop, padRight, padBottom);
  if (pic == nullptr)
    return false;
  out.left = static_cast<int>(std::floor(x)) + pic->left;
  out.top = static_cast<int>(std::floor(baseline)) + pic->top;
  out.width = pic->width;
  out.height = pic->height;
  // Points into the shared texel buffer, which later labels do not move; load() wipes it just as a
  // full beginFrame() does.
  out.texels = &labelTexels_[(static_cast<std::size_t>(pic->y) * kLabelWidth + static_cast<std::size_t>(pic->x)) * 4];
  return true;
}

void TextAtlas::draw()
{
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!labelVertices_.empty())
  {
    if (labelTexture_ == 0)
    {
      glGenTextures(1, &labelTexture_);
      glBindTexture(GL_TEXTURE_2D, labelTexture_);
      // Nearest sampling matters because pictures lie on their shelves without a gap; linear
      // filtering could mix in a neighbour's edge.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kLabelWidth, kLabelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   labelTexels_.data());
      // The upload above took every row, so the range is set to empty: top at the height and
      // bottom at 0, from which min and max start afresh.
      labelDirtyTop_ = kLabelHeight;
      labelDirtyBottom_ = 0;
    }
    else
      glBindTexture(GL_TEXTURE_2D, labelTexture_);
    // One span covers all new pictures: rows 40 to 55 and 100 to 115 go up as 40 to 115. Without
    // queued labels the span waits for a later draw().
    if (labelDirtyBottom_ > labelDirtyTop_)
    {
      // Only the rows of new pictures.
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, labelDirtyTop_, kLabelWidth, labelDirtyBottom_ - labelDirtyTop_, GL_RGBA,
                      GL_UNSIGNED_BYTE, &labelTexels_[static_cast<std::size_t>(labelDirtyTop_) * kLabelWidth * 4]);
      labelDirtyTop_ = kLabelHeight;
      labelDirtyBottom_ = 0;
    }
    glEnable(GL_TEXTURE_2D);
    // The picture already holds its final colour and alpha, so the current GL colour must not tint
    // it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Each corner is four floats, x, y, u, v, hence the stride and the offset of 2 for the texture
    // coordinates.
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), labelVertices_.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), labelVertices_.data() + 2);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(labelVertices_.size() / 4));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Emptied here because the return below, taken when no texts are queued, skips clearQueue().
    labelVertices_.clear();
  }
  if (vertices_.empty())
    return;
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
    // New glyphs send the whole atlas again, 512 x 512 bytes, but only in a draw that has texts
    // queued.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_ALPHA, GL_UNSIGNED_BYTE, texels_.data());
    dirty_ = false;
  }
  glEnable(GL_TEXTURE_2D);
  // The texture holds alpha only, so the colour comes from the corners and their alpha is
  // multiplied by the glyph's ink.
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
