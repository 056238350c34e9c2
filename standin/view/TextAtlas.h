#ifndef KORV_STANDIN_VIEW_TEXTATLAS_H
#define KORV_STANDIN_VIEW_TEXTATLAS_H

// The plan view's texts: the glyphs of one TrueType font at one pixel size, each
// rendered once by FreeType into a texture (an atlas, filled as characters are first
// met), and the texts of a frame queued as textured quads that one draw puts on the
// screen. Texts are UTF-8; one that is not (a name from an older file in Windows-1252
// or Latin-1) is drawn as korvCore::drawableUtf8 makes it, each byte that starts no
// UTF-8 sequence read as Windows-1252. A character the atlas has no room for any
// more takes its width but is not drawn.
//
// Labels (a text on a plate, as platforms have) are also kept whole: each text, colour
// and plate is composed once into a picture in a second texture, and queued as one
// quad. When that texture is full, the pictures are dropped at the next frame and
// made again as they are drawn.
//
// The atlas owns a GL texture: draw and destroy it with the same context current.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvStandinView
{
class TextAtlas
{
public:
  TextAtlas();
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  // Opens the font at a size in pixels; false (drawing nothing) when it cannot.
  bool load(const std::string& fontFile, int pixelSize);
  bool loaded() const;

  // The rows above the baseline that the font's letters reach: its ascender, or, where
  // they reach higher, the capitals with accents of Windows-1252 ("É", "Å", "Ü", ...),
  // each row of them that FreeType lights. A label's plate reaches as high, so that
  // no capital's accent is cut (0 before a font is loaded).
  int ascent() const { return ascent_; }
  // The width of a text in pixels.
  double advance(const std::string& text);
  // Queues a text in the pixel frame (y down): x its left end, `baseline` the row of
  // its baseline, both rounded down to whole pixels. Colour 0xRRGGBBAA.
  void add(const std::string& text, double x, double baseline, std::uint32_t colour);
  // Queues a label: `text` as add() places it, on a plate of colour `plate` spanning
  // [x - padLeft, x + advance(text) + padRight) x [baseline - padTop, baseline +
  // padBottom) (whole pixels). False, queuing nothing, when the pictures' texture
  // has no room for it this frame (the caller draws it as plate and text).
  bool addLabel(const std::string& text, double x, double baseline, std::uint32_t colour, std::uint32_t plate,
                int padLeft, int padTop, int padRight, int padBottom);
  // A label's picture as addLabel() makes it, for the caller to lay down itself
  // (nothing is queued): its top-left pixel (pixel frame, y down), its size, and its
  // RGBA texels, not premultiplied, top row first, rows labelStride() texels apart;
  // good until the next beginFrame(). False where addLabel() would be.
  struct LabelImage
  {
    int left = 0, top = 0, width = 0, height = 0;
    const std::uint8_t* texels = nullptr;
  };
  bool labelImage(const std::string& text, double x, double baseline, std::uint32_t colour, std::uint32_t plate,
                  int padLeft, int padTop, int padRight, int padBottom, LabelImage& out);
  static constexpr int labelStride() { return kLabelWidth; }
  // Starts a frame's labels (empties a full pictures' texture).
  void beginFrame();
  // Draws the queued labels, then the queued texts, with the current matrices
  // (blending as set) and empties the queues.
  void draw();
  std::size_t queuedLabels() const { return labelVertices_.size() / 16; }
  std::size_t labelPictures() const { return labelPictures_.size(); }
  // Drops the queue without drawing it.
  void clearQueue();
  std::size_t queuedCharacters() const { return colours_.size() / 16; }

private:
  struct Glyph
  {
    float advance = 0.0f;
    int left = 0, top = 0, width = 0, height = 0;  // the bitmap, from the pen on the baseline
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool drawn = false;  // has a place in the atlas
  };
  const Glyph& glyph_(char32_t c);
  void render_(char32_t c, Glyph& g);

  struct Face;
  std::unique_ptr<Face> face_;
  int ascent_ = 0;
  static constexpr int kSize = 512;  // the atlas, kSize x kSize alpha texels
  std::vector<std::uint8_t> texels_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool dirty_ = false;
  unsigned int texture_ = 0;
  Glyph ascii_[128];
  bool asciiKnown_[128] = {};
  std::unordered_map<char32_t, Glyph> others_;
  std::vector<float> vertices_;  // x, y, u, v per corner
  std::vector<std::uint8_t> colours_;

  // Label pictures (RGBA, kLabelWidth x kLabelHeight texels) on shelves.
  struct Picture
  {
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;  // the picture's corner from the text's pen position
  };
  const Picture* picture_(const std::string& text, std::uint32_t colour, std::uint32_t plate, int padLeft,
                          int padTop, int padRight, int padBottom);
  static constexpr int kLabelWidth = 1024;
  static constexpr int kLabelHeight = 1024;
  std::vector<std::uint8_t> labelTexels_;
  std::unordered_map<std::string, Picture> labelPictures_;
  std::string labelKey_;
  int labelShelfX_ = 0, labelShelfY_ = 0, labelShelfHeight_ = 0;
  bool labelsFull_ = false;
  int labelDirtyTop_ = kLabelHeight, labelDirtyBottom_ = 0;  // rows to upload
  unsigned int labelTexture_ = 0;
  std::vector<float> labelVertices_;
};

// The code points of a text as the atlas draws it: UTF-8, or a text that is not made
// valid by korvCore::drawableUtf8 (its stray bytes read as Windows-1252).
std::u32string decodeUtf8(const std::string& text);
}

#endif
