#include "standin/view/PlanRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include <FTGL/ftgl.h>

#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/FontGLFonts.h"
#include "standin/host/display/GogOverlays.h"
#include "utils/FontUtils.h"

namespace korvStandinView
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kLabelSize = 11;       // points, at 72 dpi
constexpr double kLabelCellX = 90.0;  // label declutter cell, pixels
constexpr double kLabelCellY = 16.0;

void colour(std::uint32_t rgba)
{
  glColor4ub(static_cast<GLubyte>(rgba >> 24), static_cast<GLubyte>(rgba >> 16), static_cast<GLubyte>(rgba >> 8),
             static_cast<GLubyte>(rgba));
}

bool isFile(const std::string& path)
{
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The longitude extent of a list of points.
template <class Points>
void extend(const Points& points, double& lo, double& hi)
{
  for (const GeoPoint& p : points)
  {
    lo = std::min(lo, p.lon);
    hi = std::max(hi, p.lon);
  }
}

// The copies (whole turns k: longitude + 360 k) of a longitude extent that the view
// shows.
void copiesShown(const PlanProjection& p, double lo, double hi, int& first, int& last)
{
  first = static_cast<int>(std::ceil((p.west() - hi) / 360.0));
  last = static_cast<int>(std::floor((p.east() - lo) / 360.0));
}

// Vertex arrays of degrees for one line.
void drawLine(const GeoLine& line, std::vector<double>& vertices)
{
  vertices.clear();
  for (const GeoPoint& p : line.points)
  {
    vertices.push_back(p.lon);
    vertices.push_back(p.lat);
  }
  glVertexPointer(2, GL_DOUBLE, 0, vertices.data());
  glDrawArrays(line.closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(line.points.size()));
}

std::uint16_t rotated(std::uint16_t pattern, int shift)
{
  shift &= 15;
  return static_cast<std::uint16_t>((pattern << shift) | (pattern >> ((16 - shift) & 15)));
}
}

std::string defaultFontFile()
{
  if (const char* chosen = std::getenv("KORV_VIEW_FONT"))
  {
    if (isFile(chosen))
      return chosen;
  }
  const std::string arial = UTILS::fontLocateFontInPath("arial.ttf", nullptr);
  if (!arial.empty())
    return arial;
  for (const char* candidate : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"})
  {
    if (isFile(candidate))
      return candidate;
  }
  return std::string();
}

// A GOG overlay read by the GOG library, kept while its text stays the same.
struct PlanRenderer::GogEntry
{
  std::string text;
  bool relative = false;
  std::unique_ptr<CPGOGFile> file;
  bool seen = false;
};

PlanRenderer::PlanRenderer() : gogFonts_(std::make_unique<FontGLFontList>()) {}

PlanRenderer::~PlanRenderer()
{
  // The overlays borrow the font list: they go first.
  gogs_.clear();
}

void PlanRenderer::setCoastlines(std::shared_ptr<const Coastlines> coastlines)
{
  coastlines_ = std::move(coastlines);
  coastVertices_.clear();
  coastStrips_.clear();
}

void PlanRenderer::setFontFile(const std::string& path)
{
  fontFile_ = path;
  textFont_.reset();
  fontTried_ = false;
}

FTFont* PlanRenderer::font_()
{
  if (!fontTried_)
  {
    fontTried_ = true;
    const std::string path = fontFile_.empty() ? defaultFontFile() : fontFile_;
    if (!path.empty())
    {
      auto made = std::make_unique<FTTextureFont>(path.c_str());
      if (!made->Error() && made->FaceSize(static_cast<unsigned int>(kLabelSize * 1.333), 72))
        textFont_ = std::move(made);
    }
  }
  return textFont_.get();
}

double PlanRenderer::textWidth_(const std::string& text)
{
  FTFont* f = font_();
  return f != nullptr ? f->Advance(text.c_str()) : 0.0;
}

void PlanRenderer::text_(const std::string& text, double x, double y, std::uint32_t rgba)
{
  FTFont* f = font_();
  if (f == nullptr || text.empty())
    return;
  glPushMatrix();
  glTranslated(std::floor(x), std::floor(y), 0.0);
  glScaled(1.0, -1.0, 1.0);  // the font draws y up; the pixel frame runs y down
  colour(rgba);
  f->Render(text.c_str());
  glPopMatrix();
}

RenderStats PlanRenderer::render(const PlanProjection& p, const SceneSnapshot& scene)
{
  RenderStats stats;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glViewport(0, 0, p.width(), p.height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0.04f, 0.09f, 0.16f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The degree frame: the view's edges, pixel centres as PlanProjection places them.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(p.west(), p.east(), p.south(), p.north(), -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnableClientState(GL_VERTEX_ARRAY);

  // The land's extent: drawn once in [-90, 90] where the earth is.
  glColor4ub(0x0e, 0x1a, 0x2a, 0xFF);
  glRectd(p.west(), -90.0, p.east(), 90.0);
  drawGrid_(p);
  drawCoastlines_(p);
  drawGeoLayers_(p, scene, stats);
  drawGogs_(p, scene, stats);

  // The pixel frame: x right, y down, pixel centres at half pixels.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, p.width(), p.height(), 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  drawPixelLayers_(p, scene, stats);

  glPopClientAttrib();
  glPopAttrib();
  return stats;
}

void PlanRenderer::drawGrid_(const PlanProjection& p)
{
  // A spacing that leaves at least 70 pixels between lines.
  static const double kSpacings[] = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.25,
                                     0.5,    1.0,    2.0,    5.0,   10.0,  15.0,  30.0, 45.0, 90.0};
  double spacing = 90.0;
  for (double s : kSpacings)
  {
    if (s / p.scale() >= 70.0)
    {
      spacing = s;
      break;
    }
  }
  std::vector<double> v;
  const double south = std::max(-90.0, p.south()), north = std::min(90.0, p.north());
  for (double lon = std::ceil(p.west() / spacing) * spacing; lon <= p.east(); lon += spacing)
  {
    v.insert(v.end(), {lon, south, lon, north});
  }
  for (double lat = std::ceil(south / spacing) * spacing; lat <= north; lat += spacing)
  {
    v.insert(v.end(), {p.west(), lat, p.east(), lat});
  }
  glColor4ub(0x40, 0x60, 0x80, 0x70);
  glLineWidth(1.0f);
  glVertexPointer(2, GL_DOUBLE, 0, v.data());
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 2));
  // The equator and the prime meridian a little stronger.
  const double axes[] = {p.west(), 0.0, p.east(), 0.0};
  glColor4ub(0x50, 0x78, 0xa0, 0xA0);
  glVertexPointer(2, GL_DOUBLE, 0, axes);
  glDrawArrays(GL_LINES, 0, 2);
}

void PlanRenderer::drawCoastlines_(const PlanProjection& p)
{
  if (!coastlines_ || coastlines_->lines().empty())
    return;
  if (coastVertices_.empty())
  {
    // One vertex array for every shore, each line a strip of it with its extent.
    for (const Coastline& line : coastlines_->lines())
    {
      CoastStrip strip;
      strip.first = static_cast<int>(coastVertices_.size() / 2);
      strip.count = static_cast<int>(line.points.size());
      strip.level = line.level;
      strip.west = strip.south = 1e9;
      strip.east = strip.north = -1e9;
      for (const GeoPoint& point : line.points)
      {
        coastVertices_.push_back(static_cast<float>(point.lon));
        coastVertices_.push_back(static_cast<float>(point.lat));
        strip.west = std::min(strip.west, point.lon);
        strip.east = std::max(strip.east, point.lon);
        strip.south = std::min(strip.south, point.lat);
        strip.north = std::max(strip.north, point.lat);
      }
      coastStrips_.push_back(strip);
    }
  }
  int first = 0, last = 0;
  copiesShown(p, 0.0, 360.0, first, last);
  glLineWidth(1.0f);
  glVertexPointer(2, GL_FLOAT, 0, coastVertices_.data());
  std::vector<GLint> starts[2];
  std::vector<GLsizei> counts[2];
  for (int k = first; k <= last; ++k)
  {
    // Only the lines the view shows.
    const double west = p.west() - 360.0 * k, east = p.east() - 360.0 * k;
    for (auto& v : starts)
      v.clear();
    for (auto& v : counts)
      v.clear();
    for (const CoastStrip& strip : coastStrips_)
    {
      if (strip.east < west || strip.west > east || strip.north < p.south() || strip.south > p.north())
        continue;
      const int kind = strip.level == 1 ? 0 : 1;
      starts[kind].push_back(strip.first);
      counts[kind].push_back(strip.count);
    }
    glPushMatrix();
    glTranslated(360.0 * k, 0.0, 0.0);
    glColor4ub(0xB8, 0xC8, 0x9A, 0xFF);
    if (!starts[0].empty())
      glMultiDrawArrays(GL_LINE_STRIP, starts[0].data(), counts[0].data(), static_cast<GLsizei>(starts[0].size()));
    glColor4ub(0x70, 0xA0, 0xD0, 0xC0);
    if (!starts[1].empty())
      glMultiDrawArrays(GL_LINE_STRIP, starts[1].data(), counts[1].data(), static_cast<GLsizei>(starts[1].size()));
    glPopMatrix();
  }
}

void PlanRenderer::drawGeoLayers_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats&)
{
  double lo = 1e300, hi = -1e300;
  for (const GeoFan& f : scene.fans)
    extend(f.points, lo, hi);
  for (const GeoLine& l : scene.lines)
    extend(l.points, lo, hi);
  for (const PlatformMark& m : scene.platforms)
    extend(m.trail, lo, hi);
  if (lo > hi)
    return;
  int first = 0, last = 0;
  copiesShown(p, lo, hi, first, last);
  // The trails as line segments, relative to the view's centre (floats keep a
  // hundredth of a metre there).
  const double originLon = p.centre().lon, originLat = p.centre().lat;
  std::vector<float>& trailVertices = trailVertices_;
  std::vector<std::uint8_t>& trailColours = trailColours_;
  trailVertices.clear();
  trailColours.clear();
  for (const PlatformMark& m : scene.platforms)
  {
    if (m.trail.size() < 2)
      continue;
    const std::uint32_t c = (m.trailColour & 0xFFFFFF00u) | 0xA0u;
    const std::uint8_t rgba[4] = {std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)};
    for (std::size_t i = 1; i < m.trail.size(); ++i)
    {
      trailVertices.insert(trailVertices.end(),
                           {static_cast<float>(m.trail[i - 1].lon - originLon), static_cast<float>(m.trail[i - 1].lat - originLat),
                            static_cast<float>(m.trail[i].lon - originLon), static_cast<float>(m.trail[i].lat - originLat)});
      trailColours.insert(trailColours.end(), {rgba[0], rgba[1], rgba[2], rgba[3], rgba[0], rgba[1], rgba[2], rgba[3]});
    }
  }
  std::vector<double> v;
  for (int k = first; k <= last; ++k)
  {
    glPushMatrix();
    glTranslated(360.0 * k, 0.0, 0.0);
    for (const GeoFan& fan : scene.fans)
    {
      v.clear();
      for (const GeoPoint& point : fan.points)
        v.insert(v.end(), {point.lon, point.lat});
      colour(fan.colour);
      glVertexPointer(2, GL_DOUBLE, 0, v.data());
      glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(fan.points.size()));
    }
    for (const GeoLine& line : scene.lines)
    {
      colour(line.colour);
      glLineWidth(line.width);
      if (line.stipple != 0xFFFF)
      {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, rotated(line.stipple, line.stippleShift));
      }
      drawLine(line, v);
      if (line.stipple != 0xFFFF)
        glDisable(GL_LINE_STIPPLE);
    }
    // Every trail in one draw: segments with their colours.
    if (!trailVertices.empty())
    {
      glPushMatrix();
      glTranslated(originLon, originLat, 0.0);
      glLineWidth(1.0f);
      glEnableClientState(GL_COLOR_ARRAY);
      glVertexPointer(2, GL_FLOAT, 0, trailVertices.data());
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, trailColours.data());
      glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(trailVertices.size() / 2));
      glDisableClientState(GL_COLOR_ARRAY);
      glPopMatrix();
    }
    glPopMatrix();
  }
}

void PlanRenderer::drawGogs_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats)
{
  for (auto& entry : gogs_)
    entry.second->seen = false;
  for (const GogMark& mark : scene.gogs)
  {
    std::unique_ptr<GogEntry>& entry = gogs_[mark.handle];
    // Overlays attached to an entity are read as relative files, the others as
    // absolute ones, and read again whenever their text changes.
    const bool relative = mark.overlay->host != 0;
    if (!entry || entry->text != mark.overlay->text || entry->relative != relative)
    {
      entry = std::make_unique<GogEntry>();
      entry->text = mark.overlay->text;
      entry->relative = relative;
      entry->file = std::make_unique<CPGOGFile>();
      // One font list for every overlay: each font is looked up (and a missing one
      // reported) once.
      entry->file->setFontList(gogFonts_.get());
      std::istringstream in(entry->text);
      const std::string name = mark.overlay->fileName.empty() ? std::string("overlay") : mark.overlay->fileName;
      if (relative)
        entry->file->loadRelativeGOGFile(in, name);
      else
        entry->file->loadAbsoluteGOGFile(in, name);
    }
    entry->seen = true;
    CPGOGFile& file = *entry->file;
    if (file.objects.empty())
      continue;
    const bool relativeFile = file.isRelativeGOGFile();
    GeoPoint anchor = mark.anchor;
    if (relativeFile && !mark.anchored)
    {
      double lla[3] = {0.0, 0.0, 0.0};
      GOGBaseFactory().getRefLLA(lla);
      anchor = GeoPoint{lla[0], lla[1]};
    }
    double lo = -180.0, hi = 180.0;
    if (relativeFile)
      lo = hi = anchor.lon;
    else if (!file.hasNoValidBounds_())
    {
      lo = std::min(file.getMinDrawnY(), file.getMaxDrawnY());
      hi = std::max(file.getMinDrawnY(), file.getMaxDrawnY());
    }
    int first = 0, last = 0;
    copiesShown(p, lo - 1.0, hi + 1.0, first, last);
    // Annotations the file's own font cannot draw (its font file is not on the
    // font path) are written with the view's font.
    const bool ownTexts = file.bitmapFont == nullptr || file.bitmapFont->ftglFont() == nullptr;
    for (int k = first; k <= last; ++k)
    {
      glPushMatrix();
      glTranslated(360.0 * k, 0.0, 0.0);
      if (relativeFile)
      {
        // Metres east and north of the anchor.
        glTranslated(anchor.lon, anchor.lat, 0.0);
        const double metresPerDegreeLon = std::max(1e-6, kMetresPerDegree * std::cos(anchor.lat * kPi / 180.0));
        glScaled(1.0 / metresPerDegreeLon, 1.0 / kMetresPerDegree, 1.0);
      }
      file.drawGOG(false, true, !ownTexts);
      glPopMatrix();
    }
    ++stats.gogs;
    if (!ownTexts || file.texts.empty())
      continue;
    // Back to pixels for the texts, then to degrees again.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, p.width(), p.height(), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    for (const CPGOGObject* object : file.texts)
    {
      const auto* text = dynamic_cast<const CPGOGText*>(object);
      if (text == nullptr)
        continue;
      GeoPoint at{text->position[0], text->position[1]};
      if (relativeFile)
      {
        const double metresPerDegreeLon = std::max(1e-6, kMetresPerDegree * std::cos(anchor.lat * kPi / 180.0));
        at = GeoPoint{anchor.lat + text->position[1] / kMetresPerDegree,
                      anchor.lon + text->position[0] / metresPerDegreeLon};
      }
      const auto pixel = p.toPixel(at);
      const OpenGLColor& c = text->lineColor;
      text_(text->name, pixel.first, pixel.second,
            (std::uint32_t(c.red()) << 24) | (std::uint32_t(c.green()) << 16) | (std::uint32_t(c.blue()) << 8) | c.alpha());
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  // Overlays the host no longer shows.
  for (auto it = gogs_.begin(); it != gogs_.end();)
    it = it->second->seen ? std::next(it) : gogs_.erase(it);
}

void PlanRenderer::drawPixelLayers_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats)
{
  const double w = p.width(), h = p.height();
  const double r = kSymbolRadius;
  std::vector<float> outline, body, ticks, rings;
  std::vector<std::uint8_t> bodyColours, tickColours, ringColours;
  outline.reserve(scene.platforms.size() * 8);
  // Symbols: a diamond in the platform's colour with a dark edge, a heading tick.
  std::vector<std::pair<double, double>> shown(scene.platforms.size(), {-1e9, -1e9});
  for (std::size_t i = 0; i < scene.platforms.size(); ++i)
  {
    const PlatformMark& m = scene.platforms[i];
    const auto px = p.toPixel(m.at);
    const double x = px.first + 0.5, y = px.second + 0.5;
    if (x < -r - 100 || y < -r - 20 || x > w + r || y > h + r)
      continue;
    shown[i] = {x, y};
    ++stats.platforms;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fr = static_cast<float>(r);
    const float corners[] = {fx, fy - fr, fx + fr, fy, fx, fy + fr, fx - fr, fy};
    // Two triangles per diamond.
    const int order[] = {0, 1, 2, 0, 2, 3};
    for (int k : order)
    {
      body.push_back(corners[2 * k]);
      body.push_back(corners[2 * k + 1]);
      const std::uint32_t c = m.colour | 0xFFu;
      bodyColours.insert(bodyColours.end(), {std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), 0xFF});
    }
    for (int k = 0; k < 4; ++k)
    {
      outline.insert(outline.end(), {corners[2 * k], corners[2 * k + 1], corners[(2 * k + 2) % 8], corners[(2 * k + 3) % 8]});
    }
    if (m.hasHeading)
    {
      const double a = m.headingDeg * kPi / 180.0;
      ticks.insert(ticks.end(), {fx, fy, static_cast<float>(x + 2.2 * r * std::sin(a)),
                                 static_cast<float>(y - 2.2 * r * std::cos(a))});
      const std::uint32_t c = m.colour | 0xFFu;
      for (int k = 0; k < 2; ++k)
        tickColours.insert(tickColours.end(), {std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), 0xFF});
    }
    if (m.highlight)
    {
      const std::uint32_t c = m.highlightColour | 0xFFu;
      for (int k = 0; k < 24; ++k)
      {
        for (int e = 0; e < 2; ++e)
        {
          const double a = 2.0 * kPi * (k + e) / 24.0;
          rings.push_back(static_cast<float>(x + 2.0 * r * std::cos(a)));
          rings.push_back(static_cast<float>(y + 2.0 * r * std::sin(a)));
          ringColours.insert(ringColours.end(), {std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), 0xFF});
        }
      }
    }
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glLineWidth(2.0f);
  if (!rings.empty())
  {
    glVertexPointer(2, GL_FLOAT, 0, rings.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, ringColours.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(rings.size() / 2));
  }
  if (!ticks.empty())
  {
    glVertexPointer(2, GL_FLOAT, 0, ticks.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, tickColours.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(ticks.size() / 2));
  }
  if (!body.empty())
  {
    glVertexPointer(2, GL_FLOAT, 0, body.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, bodyColours.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(body.size() / 2));
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glLineWidth(1.0f);
  if (!outline.empty())
  {
    glColor4ub(0x05, 0x0a, 0x10, 0xFF);
    glVertexPointer(2, GL_FLOAT, 0, outline.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(outline.size() / 2));
  }

  // Labels right of their symbols, one per cell of a coarse grid so that a crowd of
  // platforms stays readable; the first platform of a cell wins.
  if (font_() != nullptr)
  {
    std::vector<bool> taken;
    const int columns = static_cast<int>(std::ceil(w / kLabelCellX)) + 2;
    const int rows = static_cast<int>(std::ceil(h / kLabelCellY)) + 2;
    taken.assign(static_cast<std::size_t>(columns * rows), false);
    struct Chosen
    {
      const PlatformMark* mark;
      double x, y;
    };
    std::vector<Chosen> chosen;
    std::vector<float> backs;
    for (std::size_t i = 0; i < scene.platforms.size(); ++i)
    {
      const PlatformMark& m = scene.platforms[i];
      if (!m.showLabel || m.label.empty() || shown[i].first < -1e8)
        continue;
      const double x = shown[i].first + r + 3.0, y = shown[i].second + 4.0;
      const int cx = static_cast<int>(std::floor(x / kLabelCellX)) + 1;
      const int cy = static_cast<int>(std::floor(y / kLabelCellY)) + 1;
      if (cx < 0 || cy < 0 || cx >= columns || cy >= rows)
        continue;
      const std::size_t cell = static_cast<std::size_t>(cy * columns + cx);
      if (taken[cell])
        continue;
      taken[cell] = true;
      chosen.push_back({&m, x, y});
      // A dark plate behind the label keeps it readable over anything.
      const float left = static_cast<float>(std::floor(x) - 2.0), right = static_cast<float>(std::floor(x) + textWidth_(m.label) + 2.0);
      const float top = static_cast<float>(std::floor(y) - kLabelSize - 1.0), bottom = static_cast<float>(std::floor(y) + 4.0);
      backs.insert(backs.end(), {left, top, right, top, right, bottom, left, bottom});
    }
    if (!backs.empty())
    {
      glColor4ub(0x04, 0x08, 0x10, 0x90);
      glVertexPointer(2, GL_FLOAT, 0, backs.data());
      glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(backs.size() / 2));
    }
    for (const Chosen& c : chosen)
    {
      text_(c.mark->label, c.x, c.y, c.mark->labelColour);
      ++stats.labels;
    }
    for (const GeoText& t : scene.texts)
    {
      const auto px = p.toPixel(t.at);
      text_(t.text, px.first + 4.0, px.second - 4.0, t.colour);
    }
    for (const ScreenText& t : scene.screenTexts)
    {
      double x = t.percent ? t.x / 100.0 * w : t.x;
      double yUp = t.percent ? t.y / 100.0 * h : t.y;
      if (!t.percent && t.y < 0.0)
        yUp = h + t.y;  // negative: from the top
      const double width = textWidth_(t.text);
      const double height = kLabelSize * 1.333;
      const int horizontal = t.alignment & 3;
      const int vertical = t.alignment & 12;
      if (horizontal == 1)
        x -= width;
      else if (horizontal == 2)
        x -= width / 2.0;
      double baseline = h - yUp;  // bottom of the text box, from the top
      if (vertical == 4)
        baseline += height;
      else if (vertical == 8)
        baseline += height / 2.0;
      if ((t.background & 0xFFu) != 0)
      {
        colour(t.background);
        glRectd(x - 3.0, baseline - height, x + width + 3.0, baseline + 4.0);
      }
      text_(t.text, x, baseline - 3.0, t.colour);
    }
  }
}
}
