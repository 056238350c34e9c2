#ifndef KORV_STANDIN_VIEW_PIXELLAYER_H
#define KORV_STANDIN_VIEW_PIXELLAYER_H

// A layer of the frame made on the CPU and laid over it in one draw: the plan view's
// trails, thousands of short segments a frame, cost a software GL renderer far
// more as GL lines (each segment set up, binned and shaded apart) than drawn here
// pixel by pixel and given to GL as one picture.
//
// Pixels are the GL window's: x to the right, y upwards from the bottom row, a
// pixel's centre at (i + 0.5, j + 0.5). The layer holds premultiplied RGBA;
// painting a colour of alpha a over a pixel gives a * colour + (1 - a) * pixel, so
// the layer laid over the frame (source factor 1, destination factor 1 - alpha)
// blends each segment over the frame as GL blends one (source alpha, one minus
// source alpha), within the rounding of eight bits.
//
// Segments are rasterized one pixel wide as GL rasterizes lines (the diamond-exit
// rule): along the major axis, the pixels whose centres lie in [start, end) of the
// segment, each in the row (or column) the segment crosses at that centre; a
// segment shorter than the distance between two centres may draw nothing, and the
// end pixel of one segment is the start pixel of the next, so a polyline blends
// each pixel once per segment crossing it.

#include <cstdint>
#include <functional>
#include <vector>

namespace korvStandinView
{
class PixelLayer
{
public:
  // The layer's size (at least 1 x 1); the layer is clear afterwards.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Clears what was painted since the last clear: back to clear pixels, or to the
  // base while it is used.
  void clear();

  // A base: the pixels (window rows, the bottom one first, RGBA, width() x height())
  // the layer holds when clear, e.g. the map under the scene kept from frame to
  // frame. While it is used, what is painted blends over it, and drawGL() replaces
  // the frame's pixels with the layer's instead of blending it over them, so that
  // the frame takes the map and what lies on it in one draw.
  void setBase(const std::uint8_t* pixels);
  void forgetBase();
  bool hasBase() const { return !base_.empty(); }
  // Uses the base (when there is one) or not; the layer is clear afterwards if
  // that changed anything.
  void useBase(bool on);
  bool basedOn() const { return baseOn_; }

  // Paints into the layer's pixels, within rows [bottom, top) of it (a band).
  class Painter
  {
  public:
    // Paints the segment (x0, y0)-(x1, y1) (window pixels, see above) in `rgba`
    // (0xRRGGBBAA, not premultiplied), `width` pixels wide as GL draws a wide line
    // (across the major axis, the pixels whose centres lie within width / 2 of the
    // segment); what lies off the layer (or the band) is left out. Answers how many
    // pixels it painted.
    std::size_t segment(double x0, double y0, double x1, double y1, std::uint32_t rgba, int width = 1);

    // Paints a picture of size x size texels (RGBA, not premultiplied, the top row
    // first) centred on (x, y), its texels multiplied by `rgba`, as GL draws a
    // point sprite of that size: the pixels whose centres lie in the square, one
    // texel each; texels that come out clear are left out.
    void stamp(double x, double y, const std::uint8_t* picture, int size, std::uint32_t rgba);
    // Lays an RGBA picture (not premultiplied; `width` x `height` texels, top row
    // first, rows `stride` texels apart) over the layer, blended as GL blends a source
    // by its alpha, its top-left texel on pixel (left, top) and its rows going down.
    void picture(int left, int top, int width, int height, const std::uint8_t* texels, int stride);
    // Fills the polygon of `count` corners (x, y pairs at xy, window pixels, closed
    // from the last corner back to the first) by the odd-even rule in `rgba` (not
    // premultiplied): the pixels whose centres an odd number of its edges lie to the
    // left of, each painted once however often the outline crosses itself. The cost
    // is the rows each edge spans (within the band) and the pixels filled, never the
    // crossings. Answers how many pixels it painted.
    std::size_t fillOddEven(const double* xy, std::size_t count, std::uint32_t rgba);

    // The band's rows.
    int bottom() const { return rowLow_; }
    int top() const { return rowHigh_; }

  private:
    friend class PixelLayer;
    void blend_(int x, int y, const std::uint32_t premultiplied[4], std::uint32_t keep);
    void painted_(int left, int right, int bottom, int top);

    std::uint8_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    int rowLow_ = 0, rowHigh_ = 0;
    // What it painted: [left_, right_) x [bottom_, top_).
    int left_ = 0, right_ = 0, bottom_ = 0, top_ = 0;
    // The last picture stamped, multiplied by its colour and premultiplied (as
    // blend_ takes it), for the next stamp of the same picture and colour.
    const std::uint8_t* stampPicture_ = nullptr;
    int stampSize_ = 0;
    std::uint32_t stampColour_ = 0;
    std::vector<std::uint32_t> stampTexels_;
    std::vector<std::uint8_t> stampBytes_;  // the same as bytes, as an opaque texel is written
    std::vector<int> stampSpans_;           // each row's first texel not clear and the one after its last
    // The fill's edges (by their first row) and the crossings of one row.
    struct FillEdge
    {
      int firstRow, endRow;  // the rows whose centres it spans: [firstRow, endRow)
      double x, slope;       // x at the first row's centre, and per row
    };
    std::vector<FillEdge> fillEdges_;
    std::vector<std::size_t> fillActive_;
    std::vector<double> fillCrossings_;
  };

  // Paints the segment or the picture over the whole layer (see Painter).
  std::size_t segment(double x0, double y0, double x1, double y1, std::uint32_t rgba, int width = 1);
  void stamp(double x, double y, const std::uint8_t* picture, int size, std::uint32_t rgba);
  std::size_t fillOddEven(const double* xy, std::size_t count, std::uint32_t rgba);

  // Calls `work` once for each of `bands` bands of rows that split the layer (at
  // most one per row), each with a painter of its band, on threads of their own but
  // the first band's; returns once all are done. The same work in every band paints
  // what it paints over the whole layer, pixel for pixel (each pixel lies in one
  // band, and sees the same paints in the same order).
  template <class Work>
  void paint(int bands, const Work& work);

  // The number of bands worth painting in on this machine: the processors this
  // process may run on, at most four.
  static int bandsAvailable();

  // Runs body(k) for k in [0, count): k = 0 on this thread, the others on threads of
  // their own (on this thread too where no thread can be had); returns once all are
  // done. `refused` (tests) tells which threads the system refuses to start: from
  // the first refused one on, the rest run on this thread.
  static void inParallel(int count, const std::function<void(int)>& body,
                         const std::function<bool(int)>& refused = nullptr);

  // Whether something was painted since the last clear, and the pixels that hold it:
  // [left, right) x [bottom, top).
  bool empty() const { return right_ <= left_; }
  int left() const { return left_; }
  int right() const { return right_; }
  int bottom() const { return bottom_; }
  int top() const { return top_; }

  // Pixel (x, y): premultiplied RGBA bytes.
  const std::uint8_t* pixel(int x, int y) const
  {
    return &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u];
  }
  const std::uint8_t* data() const { return pixels_.data(); }

  // GL: lays the painted pixels over the frame buffer bound now (or, while the base
  // is used, the whole layer in place of its pixels), through a texture
  // the layer keeps (made in the GL context current now, given back by
  // releaseGL() in the same context). Sets its own projection, texture and blending
  // and leaves the matrices, the bound texture, texturing and the blend function as
  // it found them.
  void drawGL();
  void releaseGL();

private:
  void reset_();
  // Painters for `bands` bands over the pixels as they are now.
  std::vector<Painter>& bandPainters_(int bands);
  // Takes what the painters painted into the layer's painted box.
  void painted_(const std::vector<Painter>& painters);

  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<Painter> painters_;
  int left_ = 0, right_ = 0, bottom_ = 0, top_ = 0;
  std::vector<std::uint8_t> base_;
  bool baseOn_ = false;
  // Pixels the texture holds that the layer no longer does (changed by clear() or a
  // new base since the last drawGL()): [staleLeft_, staleRight_) x [staleBottom_, staleTop_).
  int staleLeft_ = 0, staleRight_ = 0, staleBottom_ = 0, staleTop_ = 0;
  unsigned int texture_ = 0;
  int textureWidth_ = 0, textureHeight_ = 0;
};
template <class Work>
void PixelLayer::paint(int bands, const Work& work)
{
  std::vector<Painter>& painters = bandPainters_(bands);
  if (painters.size() == 1)
    work(painters[0]);
  else
    inParallel(static_cast<int>(painters.size()), [&painters, &work](int k) { work(painters[static_cast<std::size_t>(k)]); });
  painted_(painters);
}
}

#endif
