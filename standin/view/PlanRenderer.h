#ifndef KORV_STANDIN_VIEW_PLANRENDERER_H
#define KORV_STANDIN_VIEW_PLANRENDERER_H

// Draws one frame of the plan view with OpenGL (fixed-function, as the GOG library
// draws) into the caller's current GL context: the sea, the latitude/longitude grid,
// the coastlines, then the scene of a SceneSnapshot (fills, lines, GOG overlays drawn
// by the GOG library itself, trails, platform symbols with their labels, range
// labels, screen and overlay texts). Geographic layers are drawn in a degree frame
// (x longitude, y latitude) once per copy of the earth the view shows, so that
// everything stays continuous across the date line; symbols and texts are drawn in
// pixels.
//
// The renderer owns GL objects (font textures, the GOG overlays' display lists): make, use and destroy
// it with the same context current. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "standin/view/Coastlines.h"
#include "standin/view/PlanProjection.h"
#include "standin/view/SceneSnapshot.h"

class CPGOGFile;
class FTFont;
class FontGLFontList;

namespace korvStandinView
{
// Half the size (pixels) of a platform symbol; a platform is picked within it.
constexpr int kSymbolRadius = 6;

struct RenderStats
{
  std::size_t platforms = 0;  // symbols drawn
  std::size_t labels = 0;     // platform labels drawn (the others were in the way)
  std::size_t gogs = 0;       // overlays drawn
};

class PlanRenderer
{
public:
  PlanRenderer();
  ~PlanRenderer();
  PlanRenderer(const PlanRenderer&) = delete;
  PlanRenderer& operator=(const PlanRenderer&) = delete;

  // Takes the coastlines to draw (null: none).
  void setCoastlines(std::shared_ptr<const Coastlines> coastlines);
  // The font file of the view's texts (TrueType); empty: the default lookup (the
  // utility library's font path for arial.ttf, then DejaVu Sans).
  void setFontFile(const std::string& path);

  RenderStats render(const PlanProjection& projection, const SceneSnapshot& scene);

private:
  struct GogEntry;
  void drawGrid_(const PlanProjection& p);
  void drawCoastlines_(const PlanProjection& p);
  void drawGeoLayers_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats);
  void drawGogs_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats);
  void drawPixelLayers_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats);
  // Text at a pixel (x from the left, y the baseline from the top).
  void text_(const std::string& text, double x, double y, std::uint32_t colour);
  double textWidth_(const std::string& text);
  FTFont* font_();

  std::shared_ptr<const Coastlines> coastlines_;
  struct CoastStrip
  {
    int first = 0;
    int count = 0;
    int level = 1;
    double west, east, south, north;
  };
  std::vector<float> coastVertices_;  // the shores' points, longitude and latitude
  std::vector<CoastStrip> coastStrips_;
  std::string fontFile_;
  std::unique_ptr<FTFont> textFont_;
  bool fontTried_ = false;
  std::unique_ptr<FontGLFontList> gogFonts_;
  std::vector<float> trailVertices_;  // reused from frame to frame
  std::vector<std::uint8_t> trailColours_;
  std::map<void*, std::unique_ptr<GogEntry>> gogs_;
};

// The text font the view finds when none is set; empty when there is none.
std::string defaultFontFile();
}

#endif
