/*
 * Paints segments, odd-even fills, stamps and pictures into an RGBA pixel array on the CPU and
 * shows it through one GL texture. Rows run bottom up and colours are stored premultiplied by
 * alpha. bandPainters_() splits the rows into bands whose Painters write to the same array without
 * meeting; each tracks the rectangle it touched, and painted_() joins these afterwards. clear()
 * restores just that rectangle and remembers it as stale, for the texture may still hold it;
 * drawGL() uploads what was painted, plus the stale part when a base picture lies beneath.
 */
#include "standin/view/PixelLayer.h"

#include <GL/gl.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

namespace korvStandinView
{
// Drops the base, whose size would no longer fit, and wipes the pixels even if the size is
// unchanged. The texture is left to drawGL(), which compares sizes, so no GL call is made here.
void PixelLayer::resize(int width, int height)
{
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  base_.clear();
  baseOn_ = false;
  reset_();
}

// Refills every pixel, from the base when it is on. The whole view becomes stale, since nothing
// the texture holds can be relied on any more.
void PixelLayer::reset_()
{
  if (baseOn_)
    pixels_ = base_;
  else
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0);
  left_ = right_ = bottom_ = top_ = 0;
  staleLeft_ = staleBottom_ = 0;
  staleRight_ = width_;
  staleTop_ = height_;
}

// Costs only the area painted. This rests on the painted rectangle covering every changed pixel:
// one outside it would survive into the next frame.
void PixelLayer::clear()
{
  if (empty())
    return;
  const std::size_t row = static_cast<std::size_t>(width_) * 4u;
  const std::size_t from = static_cast<std::size_t>(left_) * 4u, bytes = static_cast<std::size_t>(right_ - left_) * 4u;
  for (int y = bottom_; y < top_; ++y)
  {
    std::uint8_t* to = &pixels_[static_cast<std::size_t>(y) * row + from];
    if (baseOn_)
      std::memcpy(to, &base_[static_cast<std::size_t>(y) * row + from], bytes);
    else
      std::memset(to, 0, bytes);
  }
  // An empty stale rectangle is replaced, not joined, as its zeros would stretch the result to the
  // corner. Otherwise clears without a drawGL() between them add up: columns 10 to 20, then 50 to
  // 60, leave 10 to 60 stale.
  if (staleRight_ <= staleLeft_)
  {
    staleLeft_ = left_;
    staleRight_ = right_;
    staleBottom_ = bottom_;
    staleTop_ = top_;
  }
  else
  {
    staleLeft_ = std::min(staleLeft_, left_);
    staleRight_ = std::max(staleRight_, right_);
    staleBottom_ = std::min(staleBottom_, bottom_);
    staleTop_ = std::max(staleTop_, top_);
  }
  left_ = right_ = bottom_ = top_ = 0;
}

// Copies width x height x 4 bytes, rows bottom up like the pixels. It does not switch the base on;
// if it is on already, whatever was painted is lost and the new base shows. Null drops the base.
void PixelLayer::setBase(const std::uint8_t* pixels)
{
  if (pixels == nullptr)
  {
    forgetBase();
    return;
  }
  base_.assign(pixels, pixels + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u);
  if (baseOn_)
    reset_();
}

// Switched off before it is emptied, so that baseOn_ is never set over an empty base_, which
// reset_() and clear() read without checking.
void PixelLayer::forgetBase()
{
  useBase(false);
  base_.clear();
}

// A request for a base that is not there counts as off. A real change wipes what was painted, so
// the switch belongs before a frame's painting; asking for the present state costs nothing.
void PixelLayer::useBase(bool on)
{
  on = on && hasBase();
  if (on == baseOn_)
    return;
  baseOn_ = on;
  reset_();
}

// Lays a colour over one pixel; `premultiplied` holds channel x alpha (0 to 65025) and `keep` is
// 255 - alpha. White at alpha 128 over 100 gives (32640 + 12700 + 127) / 255 = 178. As the two
// weights add up to 255, the result fits a byte. Nothing is clipped here: callers keep x and y
// inside the view and their band.
inline void PixelLayer::Painter::blend_(int x, int y, const std::uint32_t premultiplied[4], std::uint32_t keep)
{
  std::uint8_t* p = pixels_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
  for (int k = 0; k < 4; ++k)
    p[k] = static_cast<std::uint8_t>((premultiplied[k] + keep * p[k] + 127u) / 255u);
}

// Grows the painter's rectangle, right and top exclusive; an empty one is replaced so that its
// zeros do not count.
void PixelLayer::Painter::painted_(int left, int right, int bottom, int top)
{
  if (right_ <= left_)
  {
    left_ = left;
    right_ = right;
    bottom_ = bottom;
    top_ = top;
    return;
  }
  left_ = std::min(left_, left);
  right_ = std::max(right_, right);
  bottom_ = std::min(bottom_, bottom);
  top_ = std::max(top_, top);
}

// The Painters are kept between calls, so their work arrays and tinted stamp can be used again,
// but the pixel pointer is set afresh because the array may have moved. No band is empty, as there
// are at most as many as rows: 10 rows in 3 bands give [0, 3), [3, 6) and [6, 10).
std::vector<PixelLayer::Painter>& PixelLayer::bandPainters_(int bands)
{
  bands = std::clamp(bands, 1, height_);
  painters_.resize(static_cast<std::size_t>(bands));
  for (int k = 0; k < bands; ++k)
  {
    Painter& p = painters_[static_cast<std::size_t>(k)];
    p.pixels_ = pixels_.data();
    p.width_ = width_;
    p.height_ = height_;
    p.rowLow_ = static_cast<int>(static_cast<long>(height_) * k / bands);
    p.rowHigh_ = static_cast<int>(static_cast<long>(height_) * (k + 1) / bands);
    p.left_ = p.right_ = p.bottom_ = p.top_ = 0;
  }
  return painters_;
}

// Writes the layer's shared rectangle, so it is to run once the painters have finished. Bands that
// painted nothing are passed over.
void PixelLayer::painted_(const std::vector<Painter>& painters)
{
  for (const Painter& p : painters)
  {
    if (p.right_ <= p.left_)
      continue;
    if (empty())
    {
      left_ = p.left_;
      right_ = p.right_;
      bottom_ = p.bottom_;
      top_ = p.top_;
      continue;
    }
    left_ = std::min(left_, p.left_);
    right_ = std::max(right_, p.right_);
    bottom_ = std::min(bottom_, p.bottom_);
    top_ = std::max(top_, p.top_);
  }
}

// Runs body(0) on the calling thread and the others on threads of their own, returning when all
// are done. `count` must be at least 1, and body must not throw: an exception leaving a thread
// ends the program. `refused` makes a start fail as if the system had no thread to give.
void PixelLayer::inParallel(int count, const std::function<void(int)>& body, const std::function<bool(int)>& refused)
{
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(count - 1));
  int started = 1;
  try
  {
    for (; started < count; ++started)
    {
      if (refused && refused(started))
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      threads.emplace_back(body, started);
    }
  }
  catch (const std::system_error&)
  {
    // No thread to be had: the rest runs here.
  }
  body(0);
  // `started` is the first index without a thread. With 4 bodies and the start of 2 refused, 1 has
  // a thread while 0, 2 and 3 run here in turn.
  for (int k = started; k < count; ++k)
    body(k);
  for (std::thread& t : threads)
    t.join();
}

// Counts the processors this thread may run on, which can be fewer than the machine has. If the
// system does not say, the answer is one band.
int PixelLayer::bandsAvailable()
{
  cpu_set_t set;
  CPU_ZERO(&set);
  int cpus = 1;
  if (::sched_getaffinity(0, sizeof set, &set) == 0)
    cpus = CPU_COUNT(&set);
  return std::clamp(cpus, 1, 4);
}

// Paints with a single band covering all the rows, as the two methods below do, and passes on the
// count of pixels painted.
std::size_t PixelLayer::segment(double x0, double y0, double x1, double y1, std::uint32_t rgba, int width)
{
  std::size_t n = 0;
  paint(1, [&](Painter& p) { n = p.segment(x0, y0, x1, y1, rgba, width); });
  return n;
}

void PixelLayer::stamp(double x, double y, const std::uint8_t* picture, int size, std::uint32_t rgba)
{
  paint(1, [&](Painter& p) { p.stamp(x, y, picture, size, rgba); });
}

std::size_t PixelLayer::fillOddEven(const double* xy, std::size_t count, std::uint32_t rgba)
{
  std::size_t n = 0;
  paint(1, [&](Painter& p) { n = p.fillOddEven(xy, count, rgba); });
  return n;
}

// Walks the rows upwards with the list of edges that cross the current one, and fills between
// pairs of crossings, so a self-crossing outline needs no special care. Edges are cut to the band,
// so each band fills its own share of the polygon. Answers the pixels painted; a single corner
// that is not finite drops the whole polygon.
std::size_t PixelLayer::Painter::fillOddEven(const double* xy, std::size_t count, std::uint32_t rgba)
{
  const std::uint32_t a = rgba & 0xFFu;
  if (pixels_ == nullptr || count < 3 || a == 0)
    return 0;
  // The edges, each spanning the rows whose centres c = j + 0.5 lie in [its lower y,
  // its upper y): a corner between two edges counts once, a level edge never.
  fillEdges_.clear();
  for (std::size_t k = 0; k < count; ++k)
  {
    const double* from = xy + 2 * k;
    // The last corner joins back to the first. A ring that repeats its first corner at the end
    // does no harm: the extra edge has no height and is skipped.
    const double* to = xy + 2 * ((k + 1) % count);
    if (!std::isfinite(from[0]) || !std::isfinite(from[1]) || !std::isfinite(to[0]) || !std::isfinite(to[1]))
      return 0;
    if (from[1] == to[1])
      continue;
    const double* low = from[1] < to[1] ? from : to;
    const double* high = from[1] < to[1] ? to : from;
    // An edge from y = 2.3 to 4.5 spans rows 2 and 3: centre 2.5 lies above its low end, while
    // centre 4.5 is its high end and belongs to the next edge. Limits are applied as doubles, so
    // far-off corners fit an int afterwards.
    const double first = std::max(std::ceil(low[1] - 0.5), static_cast<double>(rowLow_));
    const double end = std::min(std::ceil(high[1] - 0.5), static_cast<double>(rowHigh_));
    if (first >= end)
      continue;
    // The slope is the change in x per row; the stored x is taken at the centre of the first row
    // within the band.
    const double slope = (high[0] - low[0]) / (high[1] - low[1]);
    fillEdges_.push_back(FillEdge{static_cast<int>(first), static_cast<int>(end),
                                  low[0] + (first + 0.5 - low[1]) * slope, slope});
  }
  if (fillEdges_.empty())
    return 0;
  // In order of first row, so `next` only moves forward as the rows go up.
  std::sort(fillEdges_.begin(), fillEdges_.end(),
            [](const FillEdge& l, const FillEdge& r) { return l.firstRow < r.firstRow; });
  const std::uint32_t premultiplied[4] = {((rgba >> 24) & 0xFFu) * a, ((rgba >> 16) & 0xFFu) * a,
                                          ((rgba >> 8) & 0xFFu) * a, a * 255u};
  const std::uint32_t keep = 255u - a;
  std::size_t painted = 0;
  int left = width_, right = 0, bottom = rowHigh_, top = rowLow_;
  fillActive_.clear();
  std::size_t next = 0;
  for (int row = fillEdges_.front().firstRow; row < rowHigh_; ++row)
  {
    while (next < fillEdges_.size() && fillEdges_[next].firstRow == row)
      fillActive_.push_back(next++);
    // Edges that ended above the row go.
    fillActive_.erase(std::remove_if(fillActive_.begin(), fillActive_.end(),
                                     [&](std::size_t e) { return fillEdges_[e].endRow <= row; }),
                      fillActive_.end());
    if (fillActive_.empty())
    {
      if (next == fillEdges_.size())
        break;
      // One row short, because the loop's own step follows. It must land exactly on the edge's
      // first row: edges are taken up only on that row, and one passed over would be lost.
      row = fillEdges_[next].firstRow - 1;
      continue;
    }
    fillCrossings_.clear();
    for (std::size_t e : fillActive_)
    {
      const FillEdge& edge = fillEdges_[e];
      // Worked out from the edge's first row instead of added up row by row, so rounding does not
      // build up along a tall edge.
      fillCrossings_.push_back(edge.x + (row - edge.firstRow) * edge.slope);
    }
    // Sorted anew on each row, since edges may cross between rows.
    std::sort(fillCrossings_.begin(), fillCrossings_.end());
    // Between the first and the second crossing, the third and the fourth, ...: the
    // pixels whose centres lie in [from, to).
    for (std::size_t k = 0; k + 1 < fillCrossings_.size(); k += 2)
    {
      // Crossings at 2.2 and 5.5 fill pixels 2, 3 and 4. Because the right end is left out, two
      // polygons sharing an edge do not both paint the pixels along it.
      const int from = static_cast<int>(std::max(std::ceil(fillCrossings_[k] - 0.5), 0.0));
      const int to = static_cast<int>(std::min(std::ceil(fillCrossings_[k + 1] - 0.5), static_cast<double>(width_)));
      for (int i = from; i < to; ++i)
        blend_(i, row, premultiplied, keep);
      if (from < to)
      {
        painted += static_cast<std::size_t>(to - from);
        left = std::min(left, from);
        right = std::max(right, to);
        bottom = std::min(bottom, row);
        top = std::max(top, row + 1);
      }
    }
  }
  // With nothing painted the limits are still inside out and must not reach the rectangle.
  if (painted > 0)
    painted_(left, right, bottom, top);
  return painted;
}

// Steps one pixel at a time along the longer axis and paints `width` pixels across it. The width
// is measured along the other axis, not at right angles to the line, so a slanted line looks
// thinner. Answers the pixels painted.
std::size_t PixelLayer::Painter::segment(double x0, double y0, double x1, double y1, std::uint32_t rgba, int width)
{
  if (pixels_ == nullptr || width < 1 || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) ||
      !std::isfinite(y1))
    return 0;
  const std::uint32_t a = rgba & 0xFFu;
  if (a == 0)
    return 0;
  const std::uint32_t premultiplied[4] = {((rgba >> 24) & 0xFFu) * a, ((rgba >> 16) & 0xFFu) * a,
                                          ((rgba >> 8) & 0xFFu) * a, a * 255u};
  const std::uint32_t keep = 255u - a;
  const double dx = x1 - x0, dy = y1 - y0;
  // Along the major axis u (x or y), the pixels whose centres c = i + 0.5 lie in
  // [u0, u1) going from u0 to u1; across it, those whose centres lie within
  // width / 2 of the segment at c.
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double u0 = xMajor ? x0 : y0, u1 = xMajor ? x1 : y1, v0 = xMajor ? y0 : x0;
  const double du = u1 - u0;
  // The longer axis has no length, so both ends coincide: nothing is drawn, and the division below
  // is spared a zero.
  if (du == 0.0)
    return 0;
  const double slope = (xMajor ? dy : dx) / du;
  // The band's rows: across an x-major segment, along a y-major one.
  const int alongLow = xMajor ? 0 : rowLow_, alongHigh = xMajor ? width_ : rowHigh_;
  const int acrossLow = xMajor ? rowLow_ : 0, acrossHigh = xMajor ? rowHigh_ : width_;
  double first = 0.0, last = 0.0;
  // The start is included and the end left out, so a translucent line continued in the same
  // direction does not blend the joint twice. From 1.2 to 4.5 this gives pixels 1 to 3; from 4.5
  // back to 1.2, pixels 1 to 4.
  if (du > 0.0)
  {
    first = std::ceil(u0 - 0.5);
    last = std::ceil(u1 - 0.5) - 1.0;
  }
  else
  {
    first = std::floor(u1 - 0.5) + 1.0;
    last = std::floor(u0 - 0.5);
  }
  // Cut to the view before the loop, so a segment reaching far outside costs only its visible
  // steps.
  first = std::max(first, static_cast<double>(alongLow));
  last = std::min(last, static_cast<double>(alongHigh - 1));
  if (first > last)
    return 0;
  std::size_t painted = 0;
  int lowAcross = acrossHigh, highAcross = -1;
  const int from = static_cast<int>(first), to = static_cast<int>(last);
  const double half = width / 2.0;
  for (int i = from; i <= to; ++i)
  {
    // Measured from the true start, not from the cut one, so cutting to a band does not shift the
    // line and the bands agree where they meet.
    const double v = v0 + (i + 0.5 - u0) * slope;
    int j0 = 0, j1 = 0;
    if (width == 1)
    {
      // Tested before the cast, which rounds towards zero: -0.4 would become pixel 0 and be
      // painted although it lies outside.
      if (!(v >= acrossLow && v < acrossHigh))
        continue;
      j0 = j1 = static_cast<int>(v);
    }
    else
    {
      // For width 3 and v = 5.2 this gives pixels 4, 5 and 6.
      const double lo = std::max(std::ceil(v - half - 0.5), static_cast<double>(acrossLow));
      const double hi = std::min(std::ceil(v + half - 0.5) - 1.0, static_cast<double>(acrossHigh - 1));
      if (!(lo <= hi))
        continue;
      j0 = static_cast<int>(lo);
      j1 = static_cast<int>(hi);
    }
    for (int j = j0; j <= j1; ++j)
    {
      if (xMajor)
        blend_(i, j, premultiplied, keep);
      else
        blend_(j, i, premultiplied, keep);
      ++painted;
    }
    lowAcross = std::min(lowAcross, j0);
    highAcross = std::max(highAcross, j1);
  }
  if (painted == 0)
    return 0;
  // What was painted lies in [from, to] along and [lowAcross, highAcross] across.
  if (xMajor)
    painted_(from, to + 1, lowAcross, highAcross + 1);
  else
    painted_(lowAcross, highAcross + 1, from, to + 1);
  return painted;
}

// Paints a square RGBA picture, tinted by a colour and centred on (x, y) to the nearest pixel. The
// tinted texels are kept for the next call, which makes many equal stamps in a row cheap and
// alternating ones dear. The picture is recognised by its address, so its texels must not change
// in place between calls.
void PixelLayer::Painter::stamp(double x, double y, const std::uint8_t* picture, int size, std::uint32_t rgba)
{
  if (pixels_ == nullptr || size < 1 || !std::isfinite(x) || !std::isfinite(y))
    return;
  // The pixels whose centres lie in [x - size / 2, x + size / 2) (and the same in y).
  const double half = size / 2.0;
  // Size 5 at x = 10 covers pixels 7 to 11.
  const double left = std::ceil(x - half - 0.5), bottom = std::ceil(y - half - 0.5);
  // Decided on doubles, before the casts, and it leaves a square with at least one pixel in the
  // band.
  if (left + size <= 0.0 || left >= width_ || bottom + size <= rowLow_ || bottom >= rowHigh_)
    return;
  const int l = static_cast<int>(left), b = static_cast<int>(bottom);
  const std::size_t texels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  if (picture != stampPicture_ || size != stampSize_ || rgba != stampColour_)
  {
    // Each texel times the colour, premultiplied: red, green, blue, alpha words.
    const std::uint32_t colour[4] = {(rgba >> 24) & 0xFFu, (rgba >> 16) & 0xFFu, (rgba >> 8) & 0xFFu, rgba & 0xFFu};
    stampTexels_.resize(texels * 4u);
    stampBytes_.resize(texels * 4u);
    for (std::size_t i = 0; i < texels; ++i)
    {
      const std::uint8_t* t = picture + i * 4u;
      std::uint32_t* out = &stampTexels_[i * 4u];
      const std::uint32_t a = (t[3] * colour[3] + 127u) / 255u;
      for (int k = 0; k < 3; ++k)
        out[k] = ((t[k] * colour[k] + 127u) / 255u) * a;
      out[3] = a * 255u;
      // The division is exact where alpha is 255, and only those texels are copied from these
      // bytes.
      for (int k = 0; k < 4; ++k)
        stampBytes_[i * 4u + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(out[k] / 255u);
    }
    // For each picture row, the first texel that is not clear and one past the last. A wholly
    // clear row keeps (size, 0), which makes its loop below run zero times.
    stampSpans_.assign(static_cast<std::size_t>(size) * 2u, 0);
    for (int r = 0; r < size; ++r)
    {
      int first = size, end = 0;
      for (int i = 0; i < size; ++i)
      {
        if (stampTexels_[(static_cast<std::size_t>(r) * static_cast<std::size_t>(size) + static_cast<std::size_t>(i)) * 4u + 3u] != 0)
        {
          first = std::min(first, i);
          end = i + 1;
        }
      }
      stampSpans_[static_cast<std::size_t>(r) * 2u] = first;
      stampSpans_[static_cast<std::size_t>(r) * 2u + 1u] = end;
    }
    stampPicture_ = picture;
    stampSize_ = size;
    stampColour_ = rgba;
  }
  const int x0 = std::max(l, 0), x1 = std::min(l + size, width_);
  const int y0 = std::max(b, rowLow_), y1 = std::min(b + size, rowHigh_);
  for (int j = y0; j < y1; ++j)
  {
    // The top row of the picture on the top row of the square; of a row, only its
    // texels from the first to the last that are not clear.
    const std::size_t r = static_cast<std::size_t>(size - 1 - (j - b));
    const int from = std::max(x0, l + stampSpans_[r * 2u]), to = std::min(x1, l + stampSpans_[r * 2u + 1u]);
    const std::size_t rowStart = r * static_cast<std::size_t>(size) * 4u;
    std::uint8_t* out = pixels_ + (static_cast<std::size_t>(j) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(std::max(from, 0))) * 4u;
    for (int i = from; i < to; ++i, out += 4)
    {
      const std::size_t texel = rowStart + static_cast<std::size_t>(i - l) * 4u;
      const std::uint32_t* t = &stampTexels_[texel];
      const std::uint32_t a = t[3] / 255u;
      if (a == 255u)
        std::memcpy(out, &stampBytes_[texel], 4);  // opaque: the texel as it is
      else if (a != 0)
        blend_(i, j, t, 255u - a);
    }
  }
  // Reports the whole clipped square, clear texels included: the rectangle may be larger than what
  // changed, but not smaller.
  painted_(x0, x1, y0, y1);
}

// Copies a picture unscaled and untinted, its first row on pixel row `top` and the rest below: top
// 9 and height 4 cover rows 6 to 9. Texels are RGBA, not premultiplied, and `stride` counts
// texels, not bytes.
void PixelLayer::Painter::picture(int left, int top, int width, int height, const std::uint8_t* texels, int stride)
{
  if (pixels_ == nullptr || texels == nullptr || width < 1 || height < 1)
    return;
  const int x0 = std::max(left, 0), x1 = std::min(left + width, width_);
  const int y0 = std::max(top - height + 1, rowLow_), y1 = std::min(top + 1, rowHigh_);
  if (x0 >= x1 || y0 >= y1)
    return;
  for (int j = y0; j < y1; ++j)
  {
    // Starts at the first texel that shows, past the columns cut off at the left; the row follows
    // from the distance to `top`.
    const std::uint8_t* t = texels + (static_cast<std::size_t>(top - j) * static_cast<std::size_t>(stride) +
                                      static_cast<std::size_t>(x0 - left)) * 4u;
    std::uint8_t* out = pixels_ + (static_cast<std::size_t>(j) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x0)) * 4u;
    for (int i = x0; i < x1; ++i, t += 4, out += 4)
    {
      const std::uint32_t a = t[3];
      if (a == 255u)
      {
        out[0] = t[0];
        out[1] = t[1];
        out[2] = t[2];
        out[3] = 255u;
      }
      else if (a != 0)
      {
        const std::uint32_t premultiplied[4] = {t[0] * a, t[1] * a, t[2] * a, a * 255u};
        blend_(i, j, premultiplied, 255u - a);
      }
    }
  }
  painted_(x0, x1, y0, y1);
}

// Brings the texture up to date and draws it over the view; needs the GL context current. With a
// base it draws the full view even if nothing was painted.
void PixelLayer::drawGL()
{
  if (empty() && !baseOn_)
    return;
  // What goes to GL: the pixels painted, and with the base the pixels the texture
  // holds of an earlier frame.
  int left = left_, right = right_, bottom = bottom_, top = top_;
  // Stale pixels matter only with the base, when the whole texture is shown. Without it the quad
  // covers just the painted rectangle, which is uploaded anew.
  if (baseOn_ && staleRight_ > staleLeft_)
  {
    if (empty())
    {
      left = staleLeft_;
      right = staleRight_;
      bottom = staleBottom_;
      top = staleTop_;
    }
    else
    {
      left = std::min(left, staleLeft_);
      right = std::max(right, staleRight_);
      bottom = std::min(bottom, staleBottom_);
      top = std::max(top, staleTop_);
    }
  }
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  if (texture_ == 0)
    glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // New storage has undefined contents, so with the base everything must be uploaded, even if
  // nothing is marked stale, as after releaseGL().
  if (textureWidth_ != width_ || textureHeight_ != height_)
  {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    textureWidth_ = width_;
    textureHeight_ = height_;
    if (baseOn_)
    {
      left = bottom = 0;
      right = width_;
      top = height_;
    }
  }
  if (right > left && top > bottom)
  {
    // The row length and skips let GL read the rectangle straight out of the full-width array,
    // with no copy in between.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, left);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, bottom);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, bottom, right - left, top - bottom, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels_.data());
  }
  // Can be emptied without the base too: switching the base on goes through reset_(), which marks
  // the whole view stale.
  staleLeft_ = staleRight_ = staleBottom_ = staleTop_ = 0;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel, given a viewport of the layer's size, so texels and pixels match one to
  // one.
  glOrtho(0.0, width_, 0.0, height_, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  if (baseOn_)
  {
    // The whole frame, as it is.
    glDisable(GL_BLEND);
    left = bottom = 0;
    right = width_;
    top = height_;
  }
  else
  {
    // Only the pixels painted.
    glEnable(GL_BLEND);
    // The colours already carry their alpha, so the source factor is one; multiplying by alpha
    // here would darken translucent pixels.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    left = left_;
    right = right_;
    bottom = bottom_;
    top = top_;
  }
  const double s0 = static_cast<double>(left) / width_, s1 = static_cast<double>(right) / width_;
  const double t0 = static_cast<double>(bottom) / height_, t1 = static_cast<double>(top) / height_;
  glBegin(GL_QUADS);
  glTexCoord2d(s0, t0);
  glVertex2i(left, bottom);
  glTexCoord2d(s1, t0);
  glVertex2i(right, bottom);
  glTexCoord2d(s1, t1);
  glVertex2i(right, top);
  glTexCoord2d(s0, t1);
  glVertex2i(left, top);
  glEnd();
  // The matrix stacks are not part of the saved attributes, so they are popped by hand; the matrix
  // mode comes back with glPopAttrib().
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}

// Needs the GL context that owns the texture. Zeroing the sizes makes the next drawGL() allocate
// storage again; the pixels themselves stay.
void PixelLayer::releaseGL()
{
  if (texture_ != 0)
    glDeleteTextures(1, &texture_);
  texture_ = 0;
  textureWidth_ = textureHeight_ = 0;
}
}
