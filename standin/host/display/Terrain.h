#ifndef KORV_STANDIN_HOST_DISPLAY_TERRAIN_H
#define KORV_STANDIN_HOST_DISPLAY_TERRAIN_H

// The stand-in's terrain: spheres, raster sets and the texture and altitude
// layers that put raster sets on a sphere. Sphere 0 is the default sphere, there
// from the start and never deleted. Layers (texture and altitude alike) share one
// id space; ids start at 1 and are never given out twice. The stand-in loads no
// imagery: it keeps what each raster set was made from.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvStandin
{
struct Sphere
{
  std::string name;
  double radius = 6378137.0;
  double horizonCullingRadius = 0.0;
  int facingMode = 0;
  bool semiTransparent = false;
  std::set<std::string> viewports;
};

struct RasterSet
{
  std::string kind;     // "sqlite", "ogcWms", "projectedTexture", "georeferencedFile", ...
  std::string source;   // the file name, URL or name it comes from
  std::string name;
  std::vector<double> values;  // numbers it was made with, in argument order
  std::vector<int> settings;
  bool hasExtents = false;
  double minLat = 0.0, maxLat = 0.0, minLon = 0.0, maxLon = 0.0;
  bool spansLon180 = false;
  long textureId = 0;  // in-memory raster sets
  int updates = 0;     // geographic rasters updated in place
};

struct TerrainLayer
{
  bool altitude = false;  // an altitude layer, else a texture layer
  int sphere = 0;
  int rasterSet = 0;
  std::string name;
  bool active = true;
  double transparency = 1.0;
  bool cloudTransparency = false;
  int opaqueThreshold = 0;
  int clearThreshold = 0;
  bool waterMask = false;
  double layerAltitude = 0.0;
};

class Terrain
{
public:
  Terrain();

  std::map<int, Sphere>& spheres() { return spheres_; }
  const std::map<int, Sphere>& spheres() const { return spheres_; }
  int addSphere(const Sphere& s) { spheres_[nextSphere_] = s; return nextSphere_++; }
  // Deletes a sphere and its layers; false for sphere 0 and unknown ids.
  bool deleteSphere(int id);
  Sphere* sphere(int id);

  std::map<int, RasterSet>& rasterSets() { return rasterSets_; }
  const std::map<int, RasterSet>& rasterSets() const { return rasterSets_; }
  int addRasterSet(const RasterSet& r) { rasterSets_[nextRasterSet_] = r; return nextRasterSet_++; }
  RasterSet* rasterSet(int id);
  // Whether a layer shows the raster set.
  bool rasterSetInUse(int id) const;

  std::map<int, TerrainLayer>& layers() { return layers_; }
  const std::map<int, TerrainLayer>& layers() const { return layers_; }
  int addLayer(const TerrainLayer& l) { layers_[nextLayer_] = l; return nextLayer_++; }
  // The layer of that id on that sphere, of that kind; null otherwise.
  TerrainLayer* layer(int sphere, int id, bool altitude);
  TerrainLayer* layer(int id);

private:
  std::map<int, Sphere> spheres_;
  int nextSphere_ = 1;
  std::map<int, RasterSet> rasterSets_;
  int nextRasterSet_ = 1;
  std::map<int, TerrainLayer> layers_;
  int nextLayer_ = 1;
};
}

#endif
