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
// A frame costs little however much the scenario holds (see LevelOfDetail.h):
// - the map under the scene (sea, land, grid, shores) is kept in a frame buffer
//   object while the view stands still and copied into each frame (drawn afresh in a
//   frame that moves it, or where GL has no frame buffer objects);
// - the coastlines sit in GL buffers at levels of detail, the coarsest one within a
//   pixel being drawn, and only the shores the view shows;
// - trails are simplified to half a pixel and left out where they are off the view
//   or hidden under their platform's symbol; a trail's simplification is kept until
//   its points or the scale change, the platform's place joined to it each frame
//   (TrailLayout, LevelOfDetail.h);
// - trails and symbols (rings, heading ticks, the symbol's picture: a diamond, a
//   square for a platform whose icon changed, a skull and crossbones for the jolly
//   roger; see PlatformSymbol) are painted on
//   the CPU into one layer of pixels (PixelLayer.h) and drawn in one go: a software
//   renderer spends far more on thousands of tiny GL primitives than on the pixels
//   they cover. Over a scene of platforms alone, the layer holds the kept map too,
//   and the frame takes map, trails and symbols in a single draw;
// - a label is one picture of plate and text made once and painted into the layer
//   over the symbols; texts go in a handful of draws, a character one quad from a
//   glyph atlas;
// - labels are drawn where they overlap no other label, whole inside the view (left
//   of the symbol where the right edge leaves no room, moved in at the top and the
//   bottom), and only for symbols the view shows;
// - the arrays are reused from frame to frame.
//
// The renderer owns GL objects (textures, the coastline buffers, the map's frame
// buffer, the GOG overlays' display lists): make, use and destroy it with the same
// context current. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "standin/view/Coastlines.h"
#include "standin/view/GogPointLists.h"
#include "standin/view/LevelOfDetail.h"
#include "standin/view/PixelLayer.h"
#include "standin/view/PlanProjection.h"
#include "standin/view/SceneSnapshot.h"
#include "standin/view/TextAtlas.h"

class CPGOGFile;
class FontGLFontList;

namespace korvStandinView
{
// Half the size (pixels) of a platform symbol.
constexpr int kSymbolRadius = 6;

struct RenderStats
{
  std::size_t platforms = 0;  // symbols drawn
  std::size_t labels = 0;     // platform labels drawn (the others were in the way)
  std::size_t gogs = 0;       // overlays drawn
  std::size_t trailPoints = 0;  // trail points drawn, after thinning
  std::size_t trailsSimplified = 0;  // trails simplified afresh (the others' kept)
  std::size_t coastPoints = 0;  // coastline points drawn (each copy of the earth counted)
  std::size_t coastPointsShown = 0;  // coastline points in the frame, drawn now or copied with the map
  std::size_t gogPoints = 0;         // the overlays' points, lines and polygons: vertices drawn (each copy once)
  std::size_t gogsRead = 0;          // overlays read afresh from their text (the others kept)
  std::size_t gogsKept = 0;          // overlays whose read is kept after the frame, shown or hidden
  std::size_t gogListsPrepared = 0;  // overlays whose lists were made ready afresh at the frame's scale
  std::size_t gogFillRows = 0;       // rows the filled polygons' edges spanned when last painted
  bool gogFillsPainted = false;      // the filled polygons painted afresh (else laid as kept)
  bool mapFromCache = false;    // the sea, grid and shores copied from the last frame's
  double readSeconds = 0.0;     // the scene's read from the host's models (wall clock; set by the view)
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
  // Asked while an overlay is read: true ends the read (the run is ending), the
  // overlay keeping what was read.
  void setStopQuery(std::function<bool()> query) { stopQuery_ = std::move(query); }

  // Whether the view draws the overlays' points, lines and polygons (GogPointLists:
  // the default) or leaves them to the GOG library with the other shapes, for tests
  // that hold the one against the other. The overlays are read again at the next
  // frame.
  void setListsDrawnByView(bool on) { listsByView_ = on; }

  RenderStats render(const PlanProjection& projection, const SceneSnapshot& scene);
  // The platforms' labels the last frame drew, in the order drawn (none overlaps
  // another).
  const std::vector<LabelBox>& labelsShown() const { return labelBoxes_; }
  // Once a burst is over: gives back the room of the lists a frame fills (the
  // platforms' pixels, symbols, ticks, rings, labels; the trails' layout) beyond what
  // the last frame needed; what that frame drew stays as it was. No GL context needed.
  void giveBackRoom();
  void heldRoom(HeldRoom& out) const;

private:
  struct GogEntry;
  struct CoastLevel;
  // What the overlays' fills depend on: the view and, for each overlay with fills, its
  // read, its anchor and the copies of the earth it shows on.
  struct FillKey
  {
    struct Overlay
    {
      std::uint64_t serial;
      double lat, lon;
      int first, last;
    };
    int width = 0, height = 0;
    double west = 0.0, north = 0.0, scale = 0.0;
    std::vector<Overlay> overlays;
    bool operator==(const FillKey& o) const;
  };
  // What the map under the scene (sea, land, grid, shores) depends on.
  struct MapKey
  {
    int width = 0, height = 0;
    double west = 0.0, north = 0.0, scale = 0.0;
    const void* coastlines = nullptr;
    bool operator==(const MapKey& o) const;
  };
  void drawMap_(const PlanProjection& p, bool plain, RenderStats& stats);
  void drawMapLayers_(const PlanProjection& p, RenderStats& stats);
  bool mapTarget_(int width, int height);
  void showMap_(const PlanProjection& p);
  void drawGrid_(const PlanProjection& p);
  void buildCoastLevel_(CoastLevel& level);
  void drawCoastlines_(const PlanProjection& p, RenderStats& stats);
  void drawGeoLayers_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats);
  void drawGogs_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats);
  void drawPixelLayers_(const PlanProjection& p, const SceneSnapshot& scene, RenderStats& stats);
  TextAtlas* font_();
  const std::vector<std::uint8_t>& symbolPicture_(PlatformSymbol symbol);

  std::shared_ptr<const Coastlines> coastlines_;
  std::vector<std::unique_ptr<CoastLevel>> coastLevels_;  // finest first
  std::string fontFile_;
  std::function<bool()> stopQuery_;
  TextAtlas text_;
  bool fontTried_ = false;
  bool fontLoaded_ = false;
  std::unique_ptr<FontGLFontList> gogFonts_;
  std::map<void*, std::unique_ptr<GogEntry>> gogs_;
  std::uint64_t gogReads_ = 0;
  bool listsByView_ = true;
  // The overlays' filled polygons, kept while the view and the overlays stay as they
  // were.
  PixelLayer fillLayer_;
  FillKey fillKey_;
  std::size_t fillRows_ = 0;
  LabelPlacer labels_;
  // The map kept in a frame buffer object while the view stands still.
  unsigned int mapFramebuffer_ = 0;
  unsigned int mapColours_ = 0;
  unsigned int frameTarget_ = 0;  // the frame buffer the frame goes to
  int mapWidth_ = 0, mapHeight_ = 0;
  bool mapChecked_ = false;      // whether GL has frame buffer objects was asked
  bool mapCacheFailed_ = false;  // no frame buffer objects, or none that works
  bool mapValid_ = false;
  std::size_t mapCoastPoints_ = 0;  // the coastline points of the kept map
  MapKey mapKey_;
  MapKey lastMapKey_;
  PolylineSimplifier simplifier_;
  // Arrays reused from frame to frame.
  std::vector<double> gridVertices_;
  std::vector<int> coastStarts_[2];
  std::vector<int> coastCounts_[2];
  std::vector<double> lineVertices_;
  // The trails and the platforms' symbols, painted on the CPU and drawn in one go.
  PixelLayer layer_;
  // The trails drawn, in the layer's pixels, kept from frame to frame.
  TrailLayout trails_;
  std::vector<std::uint8_t> symbolTexels_[3];  // each symbol's picture (by PlatformSymbol), RGBA
  std::vector<float> bodies_;  // symbols' pixels, x then y
  std::vector<PlatformSymbol> bodySymbols_;
  std::vector<float> ticks_, rings_, plates_;
  std::vector<std::uint8_t> bodyColours_, tickColours_, ringColours_, plateColours_;
  std::vector<float> shown_;  // each platform's pixel, x then y (NaN: not on the view)
  std::vector<TextAtlas::LabelImage> labelImages_;  // the labels painted into the layer
  std::vector<LabelBox> labelBoxes_;
};

// The text font the view finds when none is set; empty when there is none.
std::string defaultFontFile();
}

#endif
