#include "standin/view/PlanRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <istream>
#include <sstream>
#include <streambuf>
#include <vector>

#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/FontGLFonts.h"
#include "gog/GOGFileLoader.h"
#include "standin/host/data/ShrinkTable.h"
#include "standin/host/display/GogOverlays.h"
#include "utils/FontUtils.h"

namespace korvStandinView
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kLabelSize = 11;       // points, at 72 dpi
constexpr int kSymbolSprite = 2 * kSymbolRadius + 3;  // texels (and pixels) a side of a symbol's picture
constexpr std::uint32_t kPlateColour = 0x04081090u;  // behind platform labels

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

// A text read in place as a stream.
class TextBuffer : public std::streambuf
{
public:
  explicit TextBuffer(const std::string& text)
  {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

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

// A GOG overlay read by the GOG library, kept while the host holds the same text.
struct PlanRenderer::GogEntry
{
  const char* textData = nullptr;  // the text read: the host's, not a copy
  std::size_t textSize = 0;
  bool relative = false;
  std::unique_ptr<CPGOGFile> file;
  GogPointLists lists;  // its points, lines and polygons, drawn at the view's scale
  bool listsByView = true;  // the lists were taken from the file (else it draws them)
  std::uint64_t serial = 0;  // which read of an overlay this is
  bool seen = false;
};

bool PlanRenderer::FillKey::operator==(const FillKey& o) const
{
  if (width != o.width || height != o.height || west != o.west || north != o.north || scale != o.scale ||
      overlays.size() != o.overlays.size())
    return false;
  for (std::size_t i = 0; i < overlays.size(); ++i)
  {
    const Overlay& a = overlays[i];
    const Overlay& b = o.overlays[i];
    if (a.serial != b.serial || a.lat != b.lat || a.lon != b.lon || a.first != b.first || a.last != b.last)
      return false;
  }
  return true;
}

// The coastlines simplified at one tolerance (degrees), in a GL buffer once drawn.
struct PlanRenderer::CoastLevel
{
  struct Strip
  {
    int first = 0;
    int count = 0;
    int level = 1;
    double west, east, south, north;
  };
  double tolerance = 0.0;
  bool built = false;
  std::vector<float> vertices;  // longitude, latitude
  std::vector<Strip> strips;
  GLuint buffer = 0;

  ~CoastLevel()
  {
    if (buffer != 0)
      glDeleteBuffers(1, &buffer);
  }
};

PlanRenderer::PlanRenderer() : gogFonts_(std::make_unique<FontGLFontList>()) {}

PlanRenderer::~PlanRenderer()
{
  // The overlays borrow the font list: they go first.
  gogs_.clear();
  layer_.releaseGL();
  fillLayer_.releaseGL();
  if (mapFramebuffer_ != 0)
  {
    glDeleteFramebuffers(1, &mapFramebuffer_);
    glDeleteTextures(1, &mapColours_);
  }
}

void PlanRenderer::setCoastlines(std::shared_ptr<const Coastlines> coastlines)
{
  coastlines_ = std::move(coastlines);
  mapValid_ = false;
  coastLevels_.clear();
}

void PlanRenderer::setFontFile(const std::string& path)
{
  fontFile_ = path;
  fontTried_ = false;
  fontLoaded_ = false;
}

TextAtlas* PlanRenderer::font_()
{
  if (!fontTried_)
  {
    fontTried_ = true;
    const std::string path = fontFile_.empty() ? defaultFontFile() : fontFile_;
    fontLoaded_ = !path.empty() && text_.load(path, static_cast<int>(kLabelSize * 1.333));
  }
  return fontLoaded_ ? &text_ : nullptr;
}

void PlanRenderer::giveBackRoom()
{
  for (auto* v : {&bodies_, &ticks_, &rings_, &plates_, &shown_})
    korvStandin::shrinkVector(*v);
  for (auto* v : {&bodyColours_, &tickColours_, &ringColours_, &plateColours_})
    korvStandin::shrinkVector(*v);
  korvStandin::shrinkVector(bodySymbols_);
  korvStandin::shrinkVector(labelImages_);
  korvStandin::shrinkVector(labelBoxes_);
  labels_.giveBackRoom();
  trails_.giveBackRoom();
}

void PlanRenderer::heldRoom(HeldRoom& out) const
{
  out.emplace_back("symbols' pixels", bodies_.capacity());
  out.emplace_back("symbols' pictures", bodySymbols_.capacity());
  out.emplace_back("symbols' colours", bodyColours_.capacity());
  out.emplace_back("heading ticks", ticks_.capacity());
  out.emplace_back("heading ticks' colours", tickColours_.capacity());
  out.emplace_back("highlight rings", rings_.capacity());
  out.emplace_back("highlight rings' colours", ringColours_.capacity());
  out.emplace_back("platforms shown", shown_.capacity());
  out.emplace_back("label pictures laid", labelImages_.capacity());
  out.emplace_back("labels drawn", labelBoxes_.capacity());
  labels_.heldRoom(out);
  trails_.heldRoom(out);
}

RenderStats PlanRenderer::render(const PlanProjection& p, const SceneSnapshot& scene)
{
  RenderStats stats;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glViewport(0, 0, p.width(), p.height());
  if (layer_.width() != p.width() || layer_.height() != p.height())
    layer_.resize(p.width(), p.height());
  else
    layer_.clear();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // A scene of platforms alone goes over the kept map in the layer (see drawMap_).
  drawMap_(p, scene.fans.empty() && scene.lines.empty() && scene.gogs.empty(), stats);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The degree frame: the view's edges, pixel centres as PlanProjection places them.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(p.west(), p.east(), p.south(), p.north(), -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnableClientState(GL_VERTEX_ARRAY);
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

bool PlanRenderer::MapKey::operator==(const MapKey& o) const
{
  return width == o.width && height == o.height && west == o.west && north == o.north && scale == o.scale &&
         coastlines == o.coastlines;
}

void PlanRenderer::drawMap_(const PlanProjection& p, bool plain, RenderStats& stats)
{
  const MapKey key{p.width(), p.height(), p.west(), p.north(), p.scale(), coastlines_.get()};
  // The frame is drawn where the caller's frame buffer binding says (the window's
  // own, 0, for the view).
  if (!mapChecked_)
  {
    // Frame buffer objects: GL 3.0, or the extension on older ones.
    mapChecked_ = true;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    mapCacheFailed_ = !((version != nullptr && std::atoi(version) >= 3) ||
                        (extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr));
  }
  GLint target = 0;
  if (!mapCacheFailed_)
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  frameTarget_ = static_cast<unsigned int>(target);
  if (mapValid_ && key == mapKey_)
  {
    // Under a scene that the layer draws whole (trails and symbols), the kept map
    // is the layer's base: the frame takes both in one draw.
    if (plain && !layer_.hasBase())
    {
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(p.width()) * static_cast<std::size_t>(p.height()) * 4u);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, mapFramebuffer_);
      glPixelStorei(GL_PACK_ALIGNMENT, 4);
      glReadPixels(0, 0, p.width(), p.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
      layer_.setBase(pixels.data());
    }
    layer_.useBase(plain);
    if (!plain)
      showMap_(p);
    stats.mapFromCache = true;
    stats.coastPointsShown = mapCoastPoints_;
    return;
  }
  // A map that stays as it was in the last frame is kept; one that moves is drawn
  // straight into the frame (keeping it would only add a copy).
  const bool still = key == lastMapKey_;
  lastMapKey_ = key;
  mapValid_ = false;
  layer_.forgetBase();
  if (still && mapTarget_(p.width(), p.height()))
  {
    drawMapLayers_(p, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
    mapValid_ = true;
    mapKey_ = key;
    mapCoastPoints_ = stats.coastPoints;
    stats.coastPointsShown = stats.coastPoints;
    showMap_(p);
    return;
  }
  drawMapLayers_(p, stats);
  stats.coastPointsShown = stats.coastPoints;
}

bool PlanRenderer::mapTarget_(int width, int height)
{
  if (mapCacheFailed_)
    return false;
  if (mapFramebuffer_ == 0)
  {
    glGenFramebuffers(1, &mapFramebuffer_);
    glGenTextures(1, &mapColours_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, mapFramebuffer_);
  if (width != mapWidth_ || height != mapHeight_)
  {
    glBindTexture(GL_TEXTURE_2D, mapColours_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mapColours_, 0);
    mapWidth_ = width;
    mapHeight_ = height;
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
  {
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
    mapCacheFailed_ = true;
    return false;
  }
  return true;
}

void PlanRenderer::showMap_(const PlanProjection& p)
{
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mapFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameTarget_);
  glBlitFramebuffer(0, 0, p.width(), p.height(), 0, 0, p.width(), p.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_);
}

void PlanRenderer::drawMapLayers_(const PlanProjection& p, RenderStats& stats)
{
  // The earth's extent in [-90, 90] on the sea, by clears (which fill without shading
  // a pixel where they fill the whole frame): the colour of most rows clears the whole
  // frame, the other's rows then by scissored clears.
  {
    // A row is the earth's when its centre lies between the poles, as a rectangle
    // drawn there would cover it.
    const double top = (p.north() - 90.0) / p.scale(), bottom = (p.north() + 90.0) / p.scale();
    const int h = p.height();
    const int first = static_cast<int>(std::clamp(std::ceil(top - 0.5), 0.0, static_cast<double>(h)));
    const int end = std::max(first, static_cast<int>(std::clamp(std::ceil(bottom - 0.5), 0.0, static_cast<double>(h))));
    const float sea[] = {0.04f, 0.09f, 0.16f};
    const float land[] = {0x0e / 255.0f, 0x1a / 255.0f, 0x2a / 255.0f};
    const bool mostlyLand = 2 * (end - first) >= h;
    const float* all = mostlyLand ? land : sea;
    glClearColor(all[0], all[1], all[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Rows [from, to) from the top in the other colour.
    const auto rows = [&p, h](int from, int to, const float* c) {
      if (to <= from)
        return;
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, h - to, p.width(), to - from);
      glClearColor(c[0], c[1], c[2], 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    };
    if (mostlyLand)
    {
      rows(0, first, sea);
      rows(end, h, sea);
    }
    else
      rows(first, end, land);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The degree frame: the view's edges, pixel centres as PlanProjection places them.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(p.west(), p.east(), p.south(), p.north(), -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnableClientState(GL_VERTEX_ARRAY);
  drawGrid_(p);
  drawCoastlines_(p, stats);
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
  std::vector<double>& v = gridVertices_;
  v.clear();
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

void PlanRenderer::buildCoastLevel_(CoastLevel& level)
{
  level.built = true;
  std::vector<GeoPoint> thin;
  for (const Coastline& line : coastlines_->lines())
  {
    if (line.points.empty())
      continue;
    CoastLevel::Strip strip;
    strip.level = line.level;
    strip.west = strip.south = 1e9;
    strip.east = strip.north = -1e9;
    for (const GeoPoint& point : line.points)
    {
      strip.west = std::min(strip.west, point.lon);
      strip.east = std::max(strip.east, point.lon);
      strip.south = std::min(strip.south, point.lat);
      strip.north = std::max(strip.north, point.lat);
    }
    // A shore smaller than the tolerance (a pixel) would be a dot at most.
    if (level.tolerance > 0.0 && std::max(strip.east - strip.west, strip.north - strip.south) < level.tolerance)
      continue;
    thin.clear();
    simplifier_.simplify(line.points.data(), line.points.size(), level.tolerance, thin);
    strip.first = static_cast<int>(level.vertices.size() / 2);
    strip.count = static_cast<int>(thin.size());
    for (const GeoPoint& point : thin)
    {
      level.vertices.push_back(static_cast<float>(point.lon));
      level.vertices.push_back(static_cast<float>(point.lat));
    }
    level.strips.push_back(strip);
  }
}

void PlanRenderer::drawCoastlines_(const PlanProjection& p, RenderStats& stats)
{
  if (!coastlines_ || coastlines_->lines().empty())
    return;
  if (coastLevels_.empty())
  {
    // Every point, then tolerances growing by a factor of the square root of two from
    // 5 thousandths of a degree (about half a kilometre) to about two and a half
    // degrees; each level is made when first drawn.
    for (int k = -1; k <= 18; ++k)
    {
      coastLevels_.push_back(std::make_unique<CoastLevel>());
      coastLevels_.back()->tolerance = k < 0 ? 0.0 : 0.005 * std::pow(2.0, k / 2.0);
    }
  }
  // The coarsest level within a pixel.
  CoastLevel* level = coastLevels_.front().get();
  for (const auto& candidate : coastLevels_)
  {
    if (candidate->tolerance <= p.scale())
      level = candidate.get();
  }
  if (!level->built)
    buildCoastLevel_(*level);
  if (level->vertices.empty())
    return;
  if (level->buffer == 0)
  {
    glGenBuffers(1, &level->buffer);
    glBindBuffer(GL_ARRAY_BUFFER, level->buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(level->vertices.size() * sizeof(float)),
                 level->vertices.data(), GL_STATIC_DRAW);
  }
  else
    glBindBuffer(GL_ARRAY_BUFFER, level->buffer);
  int first = 0, last = 0;
  copiesShown(p, 0.0, 360.0, first, last);
  glLineWidth(1.0f);
  glVertexPointer(2, GL_FLOAT, 0, nullptr);
  for (int k = first; k <= last; ++k)
  {
    // Only the lines the view shows.
    const double west = p.west() - 360.0 * k, east = p.east() - 360.0 * k;
    for (auto& v : coastStarts_)
      v.clear();
    for (auto& v : coastCounts_)
      v.clear();
    for (const CoastLevel::Strip& strip : level->strips)
    {
      if (strip.east < west || strip.west > east || strip.north < p.south() || strip.south > p.north())
        continue;
      const int kind = strip.level == 1 ? 0 : 1;
      coastStarts_[kind].push_back(strip.first);
      coastCounts_[kind].push_back(strip.count);
      stats.coastPoints += static_cast<std::size_t>(strip.count);
    }
    glPushMatrix();
    glTranslated(360.0 * k, 0.0, 0.0);
    glColor4ub(0xB8, 0xC8, 0x9A, 0xFF);
    if (!coastStarts_[0].empty())
      glMultiDrawArrays(GL_LINE_STRIP, coastStarts_[0].data(), coastCounts_[0].data(),
                        static_cast<GLsizei>(coastStarts_[0].size()));
    glColor4ub(0x70, 0xA0, 0xD0, 0xC0);
    if (!coastStarts_[1].empty())
      glMultiDrawArrays(GL_LINE_STRIP, coastStarts_[1].data(), coastCounts_[1].data(),
                        static_cast<GLsizei>(coastStarts_[1].size()));
    glPopMatrix();
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void PlanRenderer::drawGeoLayers_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats)
{
  double lo = 1e300, hi = -1e300;
  for (const GeoFan& f : scene.fans)
    extend(f.points, lo, hi);
  for (const GeoLine& l : scene.lines)
    extend(l.points, lo, hi);
  int first = 1, last = 0;  // the fills' and lines' copies of the earth
  if (lo <= hi)
    copiesShown(p, lo, hi, first, last);
  // The trails the view shows, simplified to half a pixel (each kept until the
  // reader makes it again or the scale changes), painted into the layer (window
  // pixels) on every copy of the earth they show on. Many platforms are made ready
  // in parts side by side, the platforms of each part in order.
  const int parts = scene.platforms.size() >= 400 ? PixelLayer::bandsAvailable() : 1;
  trails_.place(p, scene, parts, kSymbolRadius - 1.5);
  stats.trailPoints += trails_.points();
  stats.trailsSimplified = trails_.simplified();
  // Painted in bands of rows side by side when there is much to paint.
  const int bands = trails_.pointsOnEveryCopy() > 10000 ? PixelLayer::bandsAvailable() : 1;
  layer_.paint(bands, [this, &scene](PixelLayer::Painter& painter) {
    const double low = painter.bottom(), high = painter.top();
    for (int k = 0; k < trails_.parts(); ++k)
    {
      for (const TrailLayout::Run& run : trails_.runs(k))
      {
        if (run.high < low || run.low > high)
          continue;
        const std::uint32_t c = (scene.platforms[run.platform].trailColour & 0xFFFFFF00u) | 0xA0u;
        const double* xy = run.xy;
        double x0 = xy[0] + run.dx, y0 = xy[1] + run.dy;
        for (std::size_t i = 1; i <= run.count; ++i)
        {
          const double x1 = i < run.count ? xy[2 * i] + run.dx : run.endX;
          const double y1 = i < run.count ? xy[2 * i + 1] + run.dy : run.endY;
          if (!((y0 < low - 1.0 && y1 < low - 1.0) || (y0 > high + 1.0 && y1 > high + 1.0)))
            painter.segment(x0, y0, x1, y1, c);
          x0 = x1;
          y0 = y1;
        }
      }
    }
  });
  std::vector<double>& v = lineVertices_;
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
      v.clear();
      for (const GeoPoint& point : line.points)
        v.insert(v.end(), {point.lon, point.lat});
      glVertexPointer(2, GL_DOUBLE, 0, v.data());
      glDrawArrays(line.closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(line.points.size()));
      if (line.stipple != 0xFFFF)
        glDisable(GL_LINE_STIPPLE);
    }
    glPopMatrix();
  }
  // The trails go over the fills and lines with the symbols (drawPixelLayers_), in
  // one draw, unless overlays come between them.
  if (!scene.gogs.empty() && !layer_.empty())
  {
    layer_.drawGL();
    layer_.clear();
  }
}

void PlanRenderer::drawGogs_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats)
{
  for (auto& entry : gogs_)
    entry.second->seen = false;
  // Where each overlay is drawn this frame.
  struct Placed
  {
    GogEntry* entry;
    bool relative;
    GeoPoint anchor;
    double metresPerDegreeLon;
    int first, last;  // the copies of the earth it shows on
  };
  std::vector<Placed> placed;
  bool fills = false;
  for (const GogMark& mark : scene.gogs)
  {
    std::unique_ptr<GogEntry>& entry = gogs_[mark.handle];
    // Overlays attached to an entity are read as relative files, the others as
    // absolute ones, and read again whenever their text changes (the host keeps the
    // text; the entry only knows which it read).
    const bool relative = mark.overlay->host != 0;
    const std::string& text = mark.overlay->text;
    if (!entry || entry->textData != text.data() || entry->textSize != text.size() || entry->relative != relative ||
        entry->listsByView != listsByView_)
    {
      entry = std::make_unique<GogEntry>();
      entry->serial = ++gogReads_;
      ++stats.gogsRead;
      entry->textData = text.data();
      entry->textSize = text.size();
      entry->relative = relative;
      entry->file = std::make_unique<CPGOGFile>();
      // One font list for every overlay: each font is looked up (and a missing one
      // reported) once.
      entry->file->setFontList(gogFonts_.get());
      // Read from the host's text where it lies, not from a copy of it; a run that
      // is ending (a signal, File > Quit) stops a long read.
      TextBuffer buffer(text);
      std::istream in(&buffer);
      GOGFileLoader::StopQuery outer = GOGFileLoader::setStopQuery(
          [this](const GOGFileLoader::Progress&) { return stopQuery_ && stopQuery_(); });
      const std::string name = mark.overlay->fileName.empty() ? std::string("overlay") : mark.overlay->fileName;
      if (relative)
        entry->file->loadRelativeGOGFile(in, name);
      else
        entry->file->loadAbsoluteGOGFile(in, name);
      GOGFileLoader::setStopQuery(std::move(outer));
      // Points, lines and polygons are drawn by the view at its scale; the rest by
      // the GOG library.
      entry->listsByView = listsByView_;
      if (listsByView_)
        entry->lists.take(*entry->file);
    }
    entry->seen = true;
    CPGOGFile& file = *entry->file;
    if (file.objects.empty() && entry->lists.empty())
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
    const double metresPerDegreeLon = std::max(1e-6, kMetresPerDegree * std::cos(anchor.lat * kPi / 180.0));
    // Half a pixel, in the file's units (metres across the narrower side of a pixel).
    if (!entry->lists.empty() && entry->lists.prepare(relativeFile ? 0.5 * p.scale() * metresPerDegreeLon
                                                                   : 0.5 * p.scale()))
      ++stats.gogListsPrepared;
    stats.gogPoints += entry->lists.vertices();
    fills = fills || entry->lists.hasFills();
    placed.push_back(Placed{entry.get(), relativeFile, anchor, metresPerDegreeLon, first, last});
  }

  // The filled polygons, painted on the CPU and laid under the overlays' lines: painted
  // again only when the view or the overlays changed (a fill of a polygon crossing
  // itself thousands of times costs tens of milliseconds), else laid again as painted.
  if (fills)
  {
    FillKey key{p.width(), p.height(), p.west(), p.north(), p.scale(), {}};
    for (const Placed& o : placed)
    {
      if (o.entry->lists.hasFills())
        key.overlays.push_back({o.entry->serial, o.anchor.lat, o.anchor.lon, o.first, o.last});
    }
    if (!(key == fillKey_))
    {
      fillKey_ = key;
      if (fillLayer_.width() != p.width() || fillLayer_.height() != p.height())
        fillLayer_.resize(p.width(), p.height());
      else
        fillLayer_.clear();
      const double h = p.height();
      const double cx = (p.width() - 1) / 2.0, cy = (p.height() - 1) / 2.0;
      const GeoPoint centre = p.centre();
      const double scale = p.scale();
      std::size_t rows = 0;
      fillLayer_.paint(1, [&](PixelLayer::Painter& painter) {
        for (const Placed& o : placed)
        {
          if (!o.entry->lists.hasFills())
            continue;
          for (int k = o.first; k <= o.last; ++k)
          {
            rows += o.entry->lists.paintFills(painter, [&](double x, double y) {
              double lon = x, lat = y;
              if (o.relative)
              {
                lon = o.anchor.lon + x / o.metresPerDegreeLon;
                lat = o.anchor.lat + y / kMetresPerDegree;
              }
              lon += 360.0 * k;
              const double px = cx + (lon - centre.lon) / scale, py = cy - (lat - centre.lat) / scale;
              return std::make_pair(px + 0.5, h - (py + 0.5));
            });
          }
        }
      });
      fillRows_ = rows;
      stats.gogFillsPainted = true;
    }
    stats.gogFillRows = fillRows_;
    fillLayer_.drawGL();
  }
  else if (!fillKey_.overlays.empty())
  {
    fillKey_ = FillKey();
    fillLayer_.clear();
  }

  for (const Placed& o : placed)
  {
    CPGOGFile& file = *o.entry->file;
    // Annotations the file's own font cannot draw (its font file is not on the
    // font path) are written with the view's font.
    const bool ownTexts = file.bitmapFont == nullptr || file.bitmapFont->ftglFont() == nullptr;
    for (int k = o.first; k <= o.last; ++k)
    {
      glPushMatrix();
      glTranslated(360.0 * k, 0.0, 0.0);
      if (o.relative)
      {
        // Metres east and north of the anchor.
        glTranslated(o.anchor.lon, o.anchor.lat, 0.0);
        glScaled(1.0 / o.metresPerDegreeLon, 1.0 / kMetresPerDegree, 1.0);
      }
      if (!file.objects.empty())
        file.drawGOG(false, true, !ownTexts);
      o.entry->lists.drawGL();
      glPopMatrix();
    }
    ++stats.gogs;
    if (!ownTexts || file.texts.empty())
      continue;
    TextAtlas* font = font_();
    if (font == nullptr)
      continue;
    for (const CPGOGObject* object : file.texts)
    {
      const auto* text = dynamic_cast<const CPGOGText*>(object);
      if (text == nullptr)
        continue;
      GeoPoint at{text->position[0], text->position[1]};
      if (o.relative)
        at = GeoPoint{o.anchor.lat + text->position[1] / kMetresPerDegree,
                      o.anchor.lon + text->position[0] / o.metresPerDegreeLon};
      const auto pixel = p.toPixel(at);
      const OpenGLColor& c = text->lineColor;
      font->add(text->name, pixel.first, pixel.second,
                (std::uint32_t(c.red()) << 24) | (std::uint32_t(c.green()) << 16) | (std::uint32_t(c.blue()) << 8) |
                    c.alpha());
    }
  }
  // Overlays the host holds hidden keep what was read of them while their text is
  // the one read; those it no longer holds go.
  for (const GogMark& mark : scene.hiddenGogs)
  {
    const auto it = gogs_.find(mark.handle);
    if (it != gogs_.end() && it->second->textData == mark.overlay->text.data() &&
        it->second->textSize == mark.overlay->text.size() && it->second->relative == (mark.overlay->host != 0))
      it->second->seen = true;
  }
  for (auto it = gogs_.begin(); it != gogs_.end();)
    it = it->second->seen ? std::next(it) : gogs_.erase(it);
  stats.gogsKept = gogs_.size();
}

const std::vector<std::uint8_t>& PlanRenderer::symbolPicture_(PlatformSymbol symbol)
{
  std::vector<std::uint8_t>& texels = symbolTexels_[static_cast<int>(symbol)];
  if (!texels.empty())
    return texels;
  texels.assign(kSymbolSprite * kSymbolSprite * 4, 0);
  const int middle = kSymbolSprite / 2;
  const auto set = [&texels](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* t = &texels[static_cast<std::size_t>((y * kSymbolSprite + x) * 4)];
    t[0] = r;
    t[1] = g;
    t[2] = b;
    t[3] = 0xFF;
  };
  const auto edge = [&set](int x, int y) { set(x, y, 0x05, 0x0a, 0x10); };
  if (symbol != PlatformSymbol::JollyRoger)
  {
    // A diamond of radius kSymbolRadius around the middle texel (a square of half
    // its size for another icon): white inside (the colour it is drawn in), a dark
    // edge one texel wide, clear outside.
    const int radius = symbol == PlatformSymbol::Normal ? kSymbolRadius : kSymbolRadius - 1;
    for (int y = 0; y < kSymbolSprite; ++y)
    {
      for (int x = 0; x < kSymbolSprite; ++x)
      {
        const int dx = std::abs(x - middle), dy = std::abs(y - middle);
        const int d = symbol == PlatformSymbol::Normal ? dx + dy : std::max(dx, dy);
        if (d < radius)
          set(x, y, 0xFF, 0xFF, 0xFF);
        else if (d == radius)
          edge(x, y);
      }
    }
    return texels;
  }
  // A skull over two crossed bones, bone white with dark eyes and a dark outline,
  // drawn in its own colours whatever the platform's.
  const auto skull = [](int x, int y) {
    const double hx = (x - 7.0) / 4.6, hy = (y - 5.6) / 4.1;
    return hx * hx + hy * hy <= 1.0 || (x >= 5 && x <= 9 && y >= 8 && y <= 11);
  };
  const auto hole = [](int x, int y) {
    const auto near = [x, y](double cx, double cy) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 1.3; };
    return near(5.0, 6.0) || near(9.0, 6.0) || (x == 7 && y == 8) || (y == 11 && (x == 6 || x == 8));
  };
  const auto bone = [](int x, int y) { return x >= 1 && x <= 13 && (std::abs(x - y) <= 1 || std::abs(x + y - 14) <= 1); };
  const auto any = [](int x, int y, const auto& what) {
    for (int v = y - 1; v <= y + 1; ++v)
      for (int u = x - 1; u <= x + 1; ++u)
        if (u >= 0 && v >= 0 && u < kSymbolSprite && v < kSymbolSprite && what(u, v))
          return true;
    return false;
  };
  for (int y = 0; y < kSymbolSprite; ++y)
  {
    for (int x = 0; x < kSymbolSprite; ++x)
    {
      if (skull(x, y))
      {
        if (hole(x, y))
          edge(x, y);
        else
          set(x, y, 0xF2, 0xEE, 0xE0);
      }
      else if (bone(x, y) && !any(x, y, skull))
        set(x, y, 0xF2, 0xEE, 0xE0);
      else if (any(x, y, skull) || any(x, y, bone))
        edge(x, y);
    }
  }
  return texels;
}

void PlanRenderer::drawPixelLayers_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats)
{
  const double w = p.width(), h = p.height();
  const double r = kSymbolRadius;
  for (auto* v : {&bodies_, &ticks_, &rings_, &plates_})
    v->clear();
  bodySymbols_.clear();
  for (auto* v : {&bodyColours_, &tickColours_, &ringColours_, &plateColours_})
    v->clear();
  const auto push = [](std::vector<std::uint8_t>& to, std::uint32_t c, int times) {
    for (int k = 0; k < times; ++k)
      to.insert(to.end(), {std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
  };
  // Symbols: a diamond in the platform's colour with a dark edge (a texture drawn in
  // the platform's colour), a heading tick.
  shown_.assign(scene.platforms.size() * 2, std::numeric_limits<float>::quiet_NaN());
  for (std::size_t i = 0; i < scene.platforms.size(); ++i)
  {
    const PlatformMark& m = scene.platforms[i];
    const auto px = p.toPixel(m.at);
    const double x = px.first + 0.5, y = px.second + 0.5;
    if (x < -r - 100 || y < -r - 20 || x > w + r || y > h + r)
      continue;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    shown_[2 * i] = fx;
    shown_[2 * i + 1] = fy;
    ++stats.platforms;
    // The picture centred on the pixel: one point sprite of the picture's size.
    bodies_.insert(bodies_.end(), {fx, fy});
    bodySymbols_.push_back(m.symbol);
    // The jolly roger in its own colours.
    push(bodyColours_, m.symbol == PlatformSymbol::JollyRoger ? 0xFFFFFFFFu : m.colour | 0xFFu, 1);
    if (m.hasHeading)
    {
      const double a = m.headingDeg * kPi / 180.0;
      ticks_.insert(ticks_.end(), {fx, fy, static_cast<float>(x + 2.2 * r * std::sin(a)),
                                   static_cast<float>(y - 2.2 * r * std::cos(a))});
      push(tickColours_, m.colour | 0xFFu, 2);
    }
    if (m.highlight)
    {
      for (int k = 0; k < 24; ++k)
      {
        for (int e = 0; e < 2; ++e)
        {
          const double a = 2.0 * kPi * (k + e) / 24.0;
          rings_.insert(rings_.end(), {static_cast<float>(x + 2.0 * r * std::cos(a)),
                                       static_cast<float>(y + 2.0 * r * std::sin(a))});
        }
      }
      push(ringColours_, m.highlightColour | 0xFFu, 48);
    }
  }
  const auto plate = [this, &push](double left, double top, double right, double bottom, std::uint32_t c) {
    const float l = static_cast<float>(left), t = static_cast<float>(top), rr = static_cast<float>(right),
                b = static_cast<float>(bottom);
    plates_.insert(plates_.end(), {l, t, rr, t, rr, b, l, b});
    push(plateColours_, c, 4);
  };
  // Labels right of their symbols, each on a dark plate that keeps it readable over
  // anything, where the plate overlaps no label placed before it: one picture of
  // plate and text, made once and painted into the layer over the symbols; where
  // the pictures are full, the plate and the text's glyphs drawn after it.
  //
  // A label is drawn whole, as a map draws its names: one that would run past the
  // view's right edge goes to the left of its symbol, and one that would cross another
  // edge is moved inside, so that only a label larger than the view is cut (at the
  // right and the bottom). A symbol the view does not show has no label.
  TextAtlas* font = font_();
  labelImages_.clear();
  labelBoxes_.clear();
  if (font != nullptr)
  {
    labels_.reset(p.width(), p.height());
    font->beginFrame();
    // The plate reaches a row above the font's tallest letters (accented capitals too).
    const int padTop = font->ascent() + 1;
    constexpr double kPadLeft = 2.0, kPadRight = 2.0, kPadBottom = 4.0;
    const double padAbove = padTop;
    for (std::size_t i = 0; i < scene.platforms.size(); ++i)
    {
      const PlatformMark& m = scene.platforms[i];
      if (!m.showLabel || m.label.empty() || std::isnan(shown_[2 * i]))
        continue;
      const double sx = shown_[2 * i], sy = shown_[2 * i + 1];
      if (sx <= -r || sy <= -r || sx >= w + r || sy >= h + r)
        continue;
      // The text's pen (x) and baseline (y); the plate spans the pads around them.
      double x = std::floor(sx + r + 3.0), y = std::floor(sy + 4.0);
      if (y + kPadBottom > h)
        y = std::floor(h - kPadBottom);
      if (y - padAbove < 0.0)
        y = padAbove;
      // Where labels crowd, most are left out before their width is measured.
      if (labels_.covered(x - kPadLeft, y - padAbove) || labels_.covered(x - kPadLeft, y + kPadBottom - 1.0))
        continue;
      const double width = std::floor(font->advance(m.label));
      if (x + width + kPadRight > w)
      {
        const double other = std::floor(sx - r - 3.0 - width);
        x = other - kPadLeft >= 0.0 ? other : std::floor(w - kPadRight - width);
      }
      if (x - kPadLeft < 0.0)
        x = kPadLeft;
      const double left = x - kPadLeft, top = y - padAbove, right = x + width + kPadRight, bottom = y + kPadBottom;
      if (!labels_.place(left, top, right, bottom))
        continue;
      labelBoxes_.push_back(LabelBox{m.id, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                     static_cast<int>(bottom)});
      TextAtlas::LabelImage image;
      if (font->labelImage(m.label, x, y, m.labelColour, kPlateColour, 2, padTop, 2, 4, image))
        labelImages_.push_back(image);
      else
      {
        plate(left, top, right, bottom, kPlateColour);
        font->add(m.label, x, y, m.labelColour);
      }
      ++stats.labels;
    }
  }
  // Painted into the layer over the trails (window pixels, y up): the rings, the
  // ticks, then the symbols' pictures, each centred on its pixel.
  const auto colourAt = [](const std::vector<std::uint8_t>& colours, std::size_t vertex) {
    const std::uint8_t* c = &colours[vertex * 4];
    return (std::uint32_t(c[0]) << 24) | (std::uint32_t(c[1]) << 16) | (std::uint32_t(c[2]) << 8) | c[3];
  };
  const std::uint8_t* pictures[3];
  for (const PlatformSymbol symbol : {PlatformSymbol::Normal, PlatformSymbol::OtherIcon, PlatformSymbol::JollyRoger})
    pictures[static_cast<int>(symbol)] = symbolPicture_(symbol).data();
  const int bands = bodies_.size() > 1000 ? PixelLayer::bandsAvailable() : 1;
  layer_.paint(bands, [&](PixelLayer::Painter& painter) {
    const double low = painter.bottom() - 2.0 * r - 4.0, high = painter.top() + 2.0 * r + 4.0;
    for (const auto* lines : {&rings_, &ticks_})
    {
      const std::vector<std::uint8_t>& colours = lines == &rings_ ? ringColours_ : tickColours_;
      const std::vector<float>& v = *lines;
      for (std::size_t k = 0; k + 3 < v.size(); k += 4)
      {
        const double y0 = h - v[k + 1], y1 = h - v[k + 3];
        if ((y0 < low && y1 < low) || (y0 > high && y1 > high))
          continue;
        painter.segment(v[k], y0, v[k + 2], y1, colourAt(colours, k / 2), 2);
      }
    }
    for (std::size_t k = 0; k + 1 < bodies_.size(); k += 2)
    {
      const double y = h - bodies_[k + 1];
      if (y < low || y > high)
        continue;
      painter.stamp(bodies_[k], y, pictures[static_cast<int>(bodySymbols_[k / 2])], kSymbolSprite,
                    colourAt(bodyColours_, k / 2));
    }
    // The labels' pictures (their rows from the top of the window).
    for (const TextAtlas::LabelImage& image : labelImages_)
      painter.picture(image.left, p.height() - 1 - image.top, image.width, image.height, image.texels,
                      TextAtlas::labelStride());
  });
  layer_.drawGL();
  glEnableClientState(GL_VERTEX_ARRAY);
  const auto draw = [](GLenum mode, const std::vector<float>& vertices, const std::vector<std::uint8_t>& colours) {
    if (vertices.empty())
      return;
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size() / 2));
  };

  if (font == nullptr)
  {
    text_.clearQueue();
    return;
  }
  for (const GeoText& t : scene.texts)
  {
    const auto px = p.toPixel(t.at);
    font->add(t.text, px.first + 4.0, px.second - 4.0, t.colour);
  }
  for (const ScreenText& t : scene.screenTexts)
  {
    double x = t.percent ? t.x / 100.0 * w : t.x;
    double yUp = t.percent ? t.y / 100.0 * h : t.y;
    if (!t.percent && t.y < 0.0)
      yUp = h + t.y;  // negative: from the top
    const double width = font->advance(t.text);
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
      plate(x - 3.0, baseline - height, x + width + 3.0, baseline + 4.0, t.background);
    font->add(t.text, x, baseline - 3.0, t.colour);
  }
  // The plates, then the labels and every text of the frame (the overlays' too).
  if (!plates_.empty())
  {
    glEnableClientState(GL_COLOR_ARRAY);
    draw(GL_QUADS, plates_, plateColours_);
    glDisableClientState(GL_COLOR_ARRAY);
  }
  font->draw();
}
}
