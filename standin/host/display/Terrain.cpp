/*
 * Holds spheres, raster sets and layers in maps keyed by id, with layers naming their sphere and
 * raster set by id. Lookups give null when nothing matches, and deleting a sphere takes its layers
 * along so that none is left naming a missing sphere.
 */
#include "standin/host/display/Terrain.h"

namespace korvStandin
{
Terrain::Terrain()
{
  Sphere earth;
  earth.name = "default";
  spheres_[0] = earth;
}

bool Terrain::deleteSphere(int id)
{
  // The test for 0 comes first, so the default sphere is never erased.
  if (id == 0 || spheres_.erase(id) == 0)
    return false;
  for (auto it = layers_.begin(); it != layers_.end();)
    it = it->second.sphere == id ? layers_.erase(it) : std::next(it);
  return true;
}

Sphere* Terrain::sphere(int id)
{
  auto it = spheres_.find(id);
  return it == spheres_.end() ? nullptr : &it->second;
}

RasterSet* Terrain::rasterSet(int id)
{
  auto it = rasterSets_.find(id);
  return it == rasterSets_.end() ? nullptr : &it->second;
}

bool Terrain::rasterSetInUse(int id) const
{
  for (const auto& l : layers_)
  {
    if (l.second.rasterSet == id)
      return true;
  }
  return false;
}

TerrainLayer* Terrain::layer(int sphere, int id, bool altitude)
{
  TerrainLayer* l = layer(id);
  // An id that exists on another sphere, or as the other kind of layer, counts as not found.
  return l != nullptr && l->sphere == sphere && l->altitude == altitude ? l : nullptr;
}

TerrainLayer* Terrain::layer(int id)
{
  auto it = layers_.find(id);
  return it == layers_.end() ? nullptr : &it->second;
}
}
