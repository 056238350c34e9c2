#include "standin/view/GogPointLists.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"

namespace korvStandinView
{
namespace
{
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// A point of an object as drawn flat: x, y in the file's frame (longitude and
// latitude, or metres east and north), turned by the object's fixed orientation about
// its reference point as the GOG library turns it (course about the vertical, then
// pitch and roll, the height dropped).
struct Orientation
{
  bool turned = false;
  double refX = 0.0, refY = 0.0;
  double cosCourse = 1.0, sinCourse = 0.0, cosPitch = 1.0, sinPitch = 0.0, cosRoll = 1.0, sinRoll = 0.0;

  explicit Orientation(const CPGOGObject& o)
  {
    turned = o.offsetCourse != 0.0 || o.offsetPitch != 0.0 || o.offsetRoll != 0.0;
    refX = o.refLon;
    refY = o.refLat;
    cosCourse = std::cos(o.offsetCourse * kDegrees);
    sinCourse = std::sin(o.offsetCourse * kDegrees);
    cosPitch = std::cos(o.offsetPitch * kDegrees);
    sinPitch = std::sin(o.offsetPitch * kDegrees);
    cosRoll = std::cos(o.offsetRoll * kDegrees);
    sinRoll = std::sin(o.offsetRoll * kDegrees);
  }
  GeoPoint operator()(double x, double y) const
  {
    if (!turned)
      return GeoPoint{y, x};
    const double dx = x - refX, dy = y - refY;
    // About z (course), then x (pitch), then y (roll), as glRotated applies them.
    const double x1 = dx * cosCourse - dy * sinCourse, y1 = dx * sinCourse + dy * cosCourse;
    const double y2 = y1 * cosPitch, z2 = y1 * sinPitch;
    const double x3 = x1 * cosRoll + z2 * sinRoll;
    return GeoPoint{refY + y2, refX + x3};
  }
};

double distance(const GeoPoint& a, const GeoPoint& b)
{
  return std::hypot(a.lon - b.lon, a.lat - b.lat);
}
}

GogPointLists::GogPointLists() = default;
GogPointLists::~GogPointLists() = default;

void GogPointLists::take(CPGOGFile& file)
{
  std::vector<CPGOGObject*> others;
  for (CPGOGObject* object : file.objects)
  {
    auto* points = object->kind >= GOG::KIND_POINTS && object->kind <= GOG::KIND_POLYGON
                       ? dynamic_cast<CPGOGPoints*>(object)
                       : nullptr;
    if (points == nullptr)
    {
      others.push_back(object);
      continue;
    }
    owned_.emplace_back(object);
    // As the GOG library does, a list switched off is drawn all the same.
    if (points->pointCount == 0 || points->getPoint_(0) == nullptr)
      continue;
    Shape shape;
    shape.source = points;
    switch (points->kind)
    {
      case GOG::KIND_POINTS:
        shape.mode = GL_POINTS;
        break;
      case GOG::KIND_LINESEGS:
        shape.mode = GL_LINES;
        break;
      case GOG::KIND_POLYGON:
        shape.mode = GL_LINE_LOOP;
        shape.filled = points->filled;
        break;
      default:
        shape.mode = GL_LINE_STRIP;
        break;
    }
    const OpenGLColor& c = points->lineColor;
    shape.rgba = (std::uint32_t(c.red()) << 24) | (std::uint32_t(c.green()) << 16) | (std::uint32_t(c.blue()) << 8) |
                 c.alpha();
    shape.lineWidth = static_cast<float>(points->lineWidth);
    shape.pointSize = static_cast<float>(points->pointSize);
    shape.stipple = GOG::lineStipplePattern(points->lineStyle);
    points_ += points->pointCount;
    fills_ += shape.filled ? 1 : 0;
    shapes_.push_back(std::move(shape));
  }
  file.objects.swap(others);
  asked_ = -1.0;
}

bool GogPointLists::prepare(double tolerance)
{
  if (!(tolerance > 0.0) || !std::isfinite(tolerance))
    return false;
  if (asked_ > 0.0 && asked_ <= tolerance && asked_ > tolerance / 2.0)
    return false;
  asked_ = tolerance;
  // Made ready at half a pixel unless that gives more than a frame may draw (a
  // scribble that covers the view): then coarser, and at last every k-th point.
  double at = tolerance;
  for (int tries = 0; tries < 12; ++tries)
  {
    prepareAt_(at, 1);
    if (vertices_ <= kMaxVertices)
      return true;
    at *= 2.0;
  }
  prepareAt_(at, vertices_ / kMaxVertices + 1);
  return true;
}

void GogPointLists::prepareAt_(double tolerance, std::size_t keepEvery)
{
  vertices_ = 0;
  for (Shape& shape : shapes_)
  {
    shape.vertices.clear();
    shape.starts.clear();
    shape.counts.clear();
    shape.ring.clear();
    const CPGOGPoints& source = *shape.source;
    const Orientation orient(source);
    const bool absolute = !source.relative;
    const unsigned int n = source.pointCount;
    // The point i as drawn: absolute lists have longitude as x (the stored second
    // value), relative ones east (the first).
    const auto at = [&](unsigned int i) {
      const double* p = source.getPoint_(i);
      return absolute ? orient(p[1], p[0]) : orient(p[0], p[1]);
    };
    const auto endRun = [&shape](std::vector<GeoPoint>& run) {
      if (run.empty())
        return;
      shape.starts.push_back(static_cast<int>(shape.vertices.size() / 2));
      shape.counts.push_back(static_cast<int>(run.size()));
      for (const GeoPoint& g : run)
      {
        shape.vertices.push_back(static_cast<float>(g.lon));
        shape.vertices.push_back(static_cast<float>(g.lat));
      }
    };
    if (shape.mode == GL_LINES)
    {
      // Segments, thinned as a line is where they join end to end (a track of many
      // short ones): one is left out only when it is shorter than the tolerance and
      // starts within the tolerance of the last point kept, the next going on from
      // that point; the last end of such a chain is kept. A segment that does not join
      // the one before is drawn whole, however short (an absolute one crossing the
      // date line is never drawn, as the library does not).
      run_.clear();
      bool chained = false;  // a chain is open: `kept` its last point kept
      bool pending = false;  // its last end read was left out: `dropped`
      GeoPoint kept{}, dropped{};
      const auto closeChain = [&] {
        if (chained && pending)
        {
          run_.push_back(kept);
          run_.push_back(dropped);
        }
        chained = pending = false;
      };
      for (unsigned int i = 0; i + 1 < n; i += 2)
      {
        const GeoPoint a = at(i), b = at(i + 1);
        if (absolute && std::fabs(b.lon - a.lon) > 180.0)
        {
          closeChain();
          continue;
        }
        if (!chained || !(distance(a, kept) < tolerance))
        {
          closeChain();
          chained = true;
          kept = a;
        }
        if (distance(b, kept) < tolerance)
        {
          pending = true;
          dropped = b;
          continue;
        }
        run_.push_back(kept);
        run_.push_back(b);
        kept = b;
        pending = false;
      }
      closeChain();
      if (keepEvery > 1)
      {
        std::size_t out = 0;
        for (std::size_t k = 0; k + 1 < run_.size(); k += 2 * keepEvery)
        {
          run_[out++] = run_[k];
          run_[out++] = run_[k + 1];
        }
        run_.resize(out);
      }
      endRun(run_);
      vertices_ += run_.size();
      continue;
    }
    // Points, lines and outlines: thinned (a point closer than the tolerance to the
    // last one kept left out, the last of a run kept), lines and outlines then
    // simplified; an absolute line breaks where it crosses the date line.
    std::vector<GeoPoint> kept;
    const auto finishRun = [&](bool simplify) {
      if (run_.empty())
        return;
      if (keepEvery > 1)
      {
        std::size_t k = 0;
        for (std::size_t i = 0; i < run_.size(); i += keepEvery)
          run_[k++] = run_[i];
        if ((run_.size() - 1) % keepEvery != 0)
          run_[k++] = run_.back();
        run_.resize(k);
      }
      kept.clear();
      if (simplify && run_.size() > 2)
        simplifier_.simplify(run_.data(), run_.size(), tolerance, kept);
      else
        kept = run_;
      vertices_ += kept.size();
      if (shape.filled)
        shape.ring.insert(shape.ring.end(), kept.begin(), kept.end());
      else
        endRun(kept);
      run_.clear();
    };
    const bool simplify = shape.mode != GL_POINTS;
    run_.clear();
    GeoPoint last{};
    for (unsigned int i = 0; i < n; ++i)
    {
      const GeoPoint g = at(i);
      if (!run_.empty() && shape.mode == GL_LINE_STRIP && absolute && std::fabs(g.lon - last.lon) > 180.0)
      {
        if (!(run_.back().lat == last.lat && run_.back().lon == last.lon))
          run_.push_back(last);
        finishRun(simplify);
      }
      if (run_.empty() || distance(g, run_.back()) >= tolerance)
        run_.push_back(g);
      last = g;
    }
    if (!run_.empty() && !(run_.back().lat == last.lat && run_.back().lon == last.lon) && n > 1)
      run_.push_back(last);
    finishRun(simplify);
  }
}

std::vector<std::vector<GeoPoint>> GogPointLists::runs() const
{
  std::vector<std::vector<GeoPoint>> out;
  for (const Shape& shape : shapes_)
  {
    if (shape.filled)
    {
      out.push_back(shape.ring);
      continue;
    }
    for (std::size_t r = 0; r < shape.starts.size(); ++r)
    {
      std::vector<GeoPoint> run;
      for (int k = shape.starts[r]; k < shape.starts[r] + shape.counts[r]; ++k)
        run.push_back(GeoPoint{shape.vertices[2 * static_cast<std::size_t>(k) + 1],
                               shape.vertices[2 * static_cast<std::size_t>(k)]});
      out.push_back(std::move(run));
    }
  }
  return out;
}

void GogPointLists::drawGL() const
{
  for (const Shape& shape : shapes_)
  {
    if (shape.filled || shape.vertices.empty())
      continue;
    glColor4ub(static_cast<GLubyte>(shape.rgba >> 24), static_cast<GLubyte>(shape.rgba >> 16),
               static_cast<GLubyte>(shape.rgba >> 8), static_cast<GLubyte>(shape.rgba));
    glLineWidth(shape.lineWidth);
    glPointSize(shape.mode == GL_POINTS ? shape.pointSize : shape.lineWidth);
    const bool stippled = shape.stipple != 0xFFFF;
    if (stippled)
    {
      glEnable(GL_LINE_STIPPLE);
      glLineStipple(GOG::LINE_STIPPLE_FACTOR, shape.stipple);
    }
    glVertexPointer(2, GL_FLOAT, 0, shape.vertices.data());
    for (std::size_t r = 0; r < shape.starts.size(); ++r)
      glDrawArrays(shape.mode, shape.starts[r], shape.counts[r]);
    if (stippled)
      glDisable(GL_LINE_STIPPLE);
  }
  glLineWidth(1.0f);
  glPointSize(1.0f);
}

std::size_t GogPointLists::fill_(PixelLayer::Painter& painter, const Shape& shape, std::vector<double>& xy)
{
  // The rows the edges span in the layer; past the bound, every k-th corner.
  const double low = painter.bottom(), high = painter.top();
  const std::size_t corners = xy.size() / 2;
  double rows = 0.0;
  for (std::size_t k = 0; k < corners; ++k)
  {
    const double y0 = xy[2 * k + 1], y1 = xy[2 * ((k + 1) % corners) + 1];
    rows += std::max(0.0, std::min(std::max(y0, y1), high) - std::max(std::min(y0, y1), low));
  }
  if (rows > static_cast<double>(kMaxFillRows))
  {
    const std::size_t every = static_cast<std::size_t>(rows / static_cast<double>(kMaxFillRows)) + 1;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < corners; k += every)
    {
      xy[2 * kept] = xy[2 * k];
      xy[2 * kept + 1] = xy[2 * k + 1];
      ++kept;
    }
    xy.resize(2 * kept);
    rows /= static_cast<double>(every);
  }
  painter.fillOddEven(xy.data(), xy.size() / 2, shape.rgba);
  return static_cast<std::size_t>(rows);
}
}
