// Terrain (430): spheres, raster sets and layers. Every status goes in ints[1]
// except for the getters that carry their answer elsewhere.

#include <cmath>

#include "core/FileRead.h"
#include "framework/display/PIDisplayServices.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
// Opened as every reader opens a file: a named pipe or a device is not waited on.
bool readable(const std::string& path) { return korvCore::fileReadRefusal(path).empty(); }

bool finite(const std::vector<double>& values)
{
  // An empty list passes, so callers that need a number of values must check the count themselves.
  for (double v : values)
  {
    if (!std::isfinite(v))
      return false;
  }
  return true;
}

// Bounds as minimum and maximum latitude, then longitude; the latitudes in order.
bool usableExtents(double minLat, double maxLat, double minLon, double maxLon)
{
  // Longitudes are not ordered because a box may cross the 180 degree line: (-10, 10, 170, -170)
  // is usable, while (10, -10, 0, 5) is not.
  return finite({minLat, maxLat, minLon, maxLon}) && minLat <= maxLat;
}
}

void DisplayFamily::serveTerrain_(Host& host)
{
  serveCatchAll(host, PI_SERVICE_TERRAIN, [this](CatchAllArgs& a) {
    const int op = a.subOperation();
    std::string why;
    // The getters that answer in a slot of their own: ints {op, layerId}.
    switch (op)
    {
    case PI_TERRAIN_GET_LAYER_NAME:
    case PI_TERRAIN_GET_TEXTURE_LAYER_SOURCE:
    case PI_TERRAIN_GET_TEXTURE_LAYER_TRANSPARENCY:
    case PI_TERRAIN_GET_TEXTURE_LAYER_ALTITUDE:
    {
      // Layer ids start at 1, so an id of 0 finds no layer.
      const TerrainLayer* l = terrain_.layer(a.intAt(1, 0));
      if (l == nullptr || !a.hasInts(2))
        return refuse_("terrain layer", "unknown layer " + std::to_string(a.intAt(1, 0)));
      // Name and source are answered for both kinds of layer. Transparency and altitude are
      // answered for texture layers only, which is why the kind is tested after these two.
      if (op == PI_TERRAIN_GET_LAYER_NAME)
        a.setString(0, l->name);
      else if (op == PI_TERRAIN_GET_TEXTURE_LAYER_SOURCE)
      {
        const RasterSet* r = terrain_.rasterSet(l->rasterSet);
        a.setString(0, r != nullptr ? r->source : std::string());
      }
      else if (l->altitude)
        return refuse_("texture layer", "layer " + std::to_string(a.intAt(1)) + " is an altitude layer");
      else
        a.setDouble(0, op == PI_TERRAIN_GET_TEXTURE_LAYER_TRANSPARENCY ? l->transparency : l->layerAltitude);
      // Returning here skips the status writes below, which would overwrite the layer id the
      // caller put in ints[1].
      return;
    }
    case PI_TERRAIN_GET_TEXTURE_LAYER_ACTIVE:
    {
      // ints {35, answer, layerId}: the state itself is the answer.
      const TerrainLayer* l = terrain_.layer(a.intAt(2, 0));
      if (l == nullptr || l->altitude)
        return refuse_("getTextureLayerActive", "unknown texture layer " + std::to_string(a.intAt(2, 0)));
      // ints[1] carries the state, so this case too must leave before the status is written: a 0
      // here means inactive, not success.
      a.setInt(1, l->active ? 1 : 0);
      return;
    }
    default: break;
    }

    // Failure is assumed from here on. A case that returns leaves this 1 in place, and only a case
    // that breaks out of the switch reaches the 0 at the end. A new case must therefore return on
    // every failure and break on success.
    a.setInt(1, 1);
    // A new id through the plug-in's int* in pointers[i].
    auto answerId = [&](std::size_t i, int id) { writeAt(a, i, id); };
    // A new raster set; its id through pointers[slot].
    auto addRaster = [&](const RasterSet& r, std::size_t slot) { answerId(slot, terrain_.addRasterSet(r)); };
    // The layer ops of sub-operations 12 to 19: ints {op, 1, sphereId, layerId, ...}.
    auto layerAt = [&](bool altitude, const char* what) -> TerrainLayer* {
      // Sphere, id and kind must all match. The refusal is reported in here, so callers only need
      // to return on null.
      TerrainLayer* l = a.hasInts(4) ? terrain_.layer(a.intAt(2), a.intAt(3), altitude) : nullptr;
      if (l == nullptr)
        refuse_(what, std::string("no ") + (altitude ? "altitude" : "texture") + " layer " +
                          std::to_string(a.intAt(3)) + " on sphere " + std::to_string(a.intAt(2)));
      return l;
    };
    auto sphereAt = [&](std::size_t i, const char* what) -> Sphere* {
      // The slot must exist before it is read: for i = 2 the call needs at least three ints. Null
      // has already been reported when the caller sees it.
      Sphere* s = a.hasInts(i + 1) ? terrain_.sphere(a.intAt(i)) : nullptr;
      if (s == nullptr)
        refuse_(what, "unknown sphere " + std::to_string(a.intAt(i)));
      return s;
    };
    switch (op)
    {
    case PI_TERRAIN_LOAD_CONFIGURATION:
    {
      std::string text;
      if (!readTextFile(a.stringAt(0), text, why))
        return refuse_("loadTerrainConfiguration", why);
      // Replaced only after a full read, so a failed load keeps the earlier configuration.
      files_.earthConfiguration = text;
      break;
    }
    case PI_TERRAIN_CREATE_SPHERE:
    case PI_TERRAIN_FIND_SPHERE:
    {
      const std::string name = a.stringAt(0);
      // -1 means no match, since 0 is a real answer: looking for "default" finds the default
      // sphere, unless it has been renamed.
      int found = -1;
      for (const auto& s : terrain_.spheres())
      {
        if (s.second.name == name)
          found = s.first;
      }
      if (op == PI_TERRAIN_FIND_SPHERE)
      {
        if (found < 0)
          return refuse_("findSphere", "no sphere \"" + name + "\"");
        answerId(0, found);
        break;
      }
      // Names are kept unique here because finding a sphere goes by name alone. Creating a second
      // "default" is refused for that reason.
      if (name.empty() || found >= 0)
        return refuse_("createSphere", "needs a name no sphere has");
      Sphere s;
      s.name = name;
      answerId(0, terrain_.addSphere(s));
      break;
    }
    case PI_TERRAIN_DELETE_SPHERE:
      // An id of 0 is the default sphere and is refused like an unknown one. On success the
      // sphere's layers are gone as well, but their raster sets remain.
      if (!terrain_.deleteSphere(a.intAt(2, 0)))
        return refuse_("deleteSphere", "sphere " + std::to_string(a.intAt(2, 0)) + " cannot be deleted");
      break;
    case PI_TERRAIN_DELETE_ALL_SPHERES:
    {
      // The ids are copied first because deleteSphere erases from the very map this loop walks,
      // which would invalidate its iterator.
      std::vector<int> ids;
      for (const auto& s : terrain_.spheres())
        ids.push_back(s.first);
      for (int id : ids)
        terrain_.deleteSphere(id);  // the default sphere stays
      break;
    }
    case PI_TERRAIN_SET_SPHERE_RADIUS:
    case PI_TERRAIN_SET_SPHERE_HORIZON_CULLING_RADIUS:
    {
      Sphere* s = sphereAt(2, "sphere radius");
      if (s == nullptr)
        return;
      // Zero is accepted; negative numbers, NaN and infinities are refused before either radius is
      // touched.
      if (!a.hasDoubles(1) || !(std::isfinite(a.doubleAt(0)) && a.doubleAt(0) >= 0.0))
        return refuse_("sphere radius", "needs a finite radius not negative");
      (op == PI_TERRAIN_SET_SPHERE_RADIUS ? s->radius : s->horizonCullingRadius) = a.doubleAt(0);
      break;
    }
    case PI_TERRAIN_SET_SPHERE_FACING_MODE:
    case PI_TERRAIN_SET_SPHERE_SEMI_TRANSPARENT:
    {
      Sphere* s = sphereAt(2, "sphere");
      // An unknown sphere has been reported by sphereAt; a missing fourth int returns without a
      // report, with the status still 1.
      if (s == nullptr || !a.hasInts(4))
        return;
      if (op == PI_TERRAIN_SET_SPHERE_FACING_MODE)
        s->facingMode = a.intAt(3);
      else
        s->semiTransparent = a.intAt(3) != 0;
      break;
    }
    case PI_TERRAIN_ADD_SPHERE_TO_VIEWPORT:
    case PI_TERRAIN_REMOVE_SPHERE_FROM_VIEWPORT:
    {
      Sphere* s = sphereAt(2, "sphere viewports");
      if (s == nullptr)
        return;
      const std::string viewport = a.stringAt(0);
      if (op == PI_TERRAIN_ADD_SPHERE_TO_VIEWPORT)
      {
        // Only adding asks whether the viewport exists. Removing looks at the sphere's own set, so
        // a name can still be taken out after its viewport is gone.
        if (!viewportExists(viewport))
          return refuse_("addSphereToViewport", "unknown viewport \"" + viewport + "\"");
        s->viewports.insert(viewport);
      }
      else if (s->viewports.erase(viewport) == 0)
        return refuse_("removeSphereFromViewport", "the sphere is not in viewport \"" + viewport + "\"");
      break;
    }
    case PI_TERRAIN_ADD_TEXTURE_LAYER:
    case PI_TERRAIN_ADD_ALTITUDE_LAYER:
    {
      // ints {op, 1, sphereId, rasterSetId}, pointers {layerId}, strings {name}
      const char* what = op == PI_TERRAIN_ADD_TEXTURE_LAYER ? "addTextureLayer" : "addAltitudeLayer";
      // The sphere and the raster set are both checked before the layer is made, so a new layer
      // starts with valid references. Its remaining fields keep their defaults, such as active and
      // a transparency of 1.0.
      if (sphereAt(2, what) == nullptr)
        return;
      if (!a.hasInts(4) || terrain_.rasterSet(a.intAt(3)) == nullptr)
        return refuse_(what, "unknown raster set " + std::to_string(a.intAt(3)));
      TerrainLayer l;
      l.altitude = op == PI_TERRAIN_ADD_ALTITUDE_LAYER;
      l.sphere = a.intAt(2);
      l.rasterSet = a.intAt(3);
      l.name = a.stringAt(0);
      answerId(0, terrain_.addLayer(l));
      break;
    }
    case PI_TERRAIN_REMOVE_TEXTURE_LAYER:
    case PI_TERRAIN_REMOVE_ALTITUDE_LAYER:
    {
      const bool altitude = op == PI_TERRAIN_REMOVE_ALTITUDE_LAYER;
      if (layerAt(altitude, altitude ? "removeAltitudeLayer" : "removeTextureLayer") == nullptr)
        return;
      // The id alone is enough for the erase, since layerAt has just matched the sphere and the
      // kind. The raster set stays and may be used by other layers.
      terrain_.layers().erase(a.intAt(3));
      break;
    }
    case PI_TERRAIN_SET_TEXTURE_LAYER_ACTIVE:
    case PI_TERRAIN_SET_ALTITUDE_LAYER_ACTIVE:
    {
      const bool altitude = op == PI_TERRAIN_SET_ALTITUDE_LAYER_ACTIVE;
      TerrainLayer* l = layerAt(altitude, "layer active");
      if (l == nullptr || !a.hasInts(5))
        return;
      l->active = a.intAt(4) != 0;
      break;
    }
    case PI_TERRAIN_SET_TEXTURE_LAYER_TRANSPARENCY:
    {
      TerrainLayer* l = layerAt(false, "setTextureLayerTransparency");
      if (l == nullptr)
        return;
      if (!a.hasDoubles(1) || !std::isfinite(a.doubleAt(0)))
        return refuse_("setTextureLayerTransparency", "needs a finite scalar");
      l->transparency = a.doubleAt(0);
      break;
    }
    case PI_TERRAIN_SET_TEXTURE_LAYER_CLOUD_TRANSPARENCY:
    {
      TerrainLayer* l = layerAt(false, "setTextureLayerCloudTransparency");
      // Seven ints are needed because the flag is in ints[4] and the opaque and clear thresholds
      // follow in ints[5] and ints[6].
      if (l == nullptr || !a.hasInts(7))
        return;
      l->cloudTransparency = a.intAt(4) != 0;
      l->opaqueThreshold = a.intAt(5);
      l->clearThreshold = a.intAt(6);
      break;
    }
    case PI_TERRAIN_SET_TEXTURE_LAYER_WATER_MASK:
    {
      TerrainLayer* l = layerAt(false, "setTextureLayerWaterMask");
      if (l == nullptr || !a.hasInts(5))
        return;
      l->waterMask = a.intAt(4) != 0;
      break;
    }
    case PI_TERRAIN_SET_TEXTURE_LAYER_ALTITUDE:
    {
      // ints {32, 1, layerId}, doubles {altitude}
      TerrainLayer* l = terrain_.layer(a.intAt(2, 0));
      // This call names no sphere, so the layer is found by id alone and its kind has to be tested
      // here.
      if (l == nullptr || l->altitude)
        return refuse_("setTextureLayerAltitude", "unknown texture layer " + std::to_string(a.intAt(2, 0)));
      if (!a.hasDoubles(1) || !std::isfinite(a.doubleAt(0)))
        return refuse_("setTextureLayerAltitude", "needs a finite altitude");
      l->layerAltitude = a.doubleAt(0);
      break;
    }
    case PI_TERRAIN_GET_LAYERS:
    {
      auto* ids = static_cast<std::vector<int>*>(a.pointerAt(0));
      if (ids == nullptr)
        return refuse_("getTerrainLayers", "no list to fill");
      // The caller's list is replaced, not extended. The ids come out in ascending order, texture
      // and altitude layers mixed.
      ids->clear();
      for (const auto& l : terrain_.layers())
        ids->push_back(l.first);
      break;
    }
    case PI_TERRAIN_ADD_SQLITE_RASTER_SET:
    case PI_TERRAIN_ADD_SQLITE_RASTER_SET_CACHE:
    case PI_TERRAIN_ADD_GEOREFERENCED_FILE_RASTER_SET:
    {
      // A raster set read from a file named in strings[0].
      const std::string file = a.stringAt(0);
      // This only tests that the file can be opened. Its content is not read here; the raster set
      // keeps the path as its source.
      if (!readable(file))
        return refuse_("raster set", "cannot open \"" + file + "\"");
      RasterSet r;
      r.source = file;
      if (op == PI_TERRAIN_ADD_SQLITE_RASTER_SET)
      {
        r.kind = "sqlite";
        r.name = a.stringAt(1);
      }
      else if (op == PI_TERRAIN_ADD_SQLITE_RASTER_SET_CACHE)
      {
        r.kind = "sqliteCache";
        // The cache variant takes its one setting from ints[2] and leaves the name empty.
        r.settings = {a.intAt(2)};
      }
      else
      {
        r.kind = "georeferencedFile";
        r.name = a.stringAt(1);  // the source spatial reference
        r.settings = {a.intAt(2), a.intAt(3)};
      }
      addRaster(r, 0);
      break;
    }
    case PI_TERRAIN_ADD_OGC_WMS_RASTER_SET:
    case PI_TERRAIN_ADD_SIMPLE_WAVE_RASTER_SET:
    {
      const bool wms = op == PI_TERRAIN_ADD_OGC_WMS_RASTER_SET;
      // Every double passed must be finite, not just the four that are kept: a NaN in fifth place
      // refuses the call. Only the WMS kind needs a source as well.
      if (!a.hasDoubles(4) || !finite(a.r.doubles) || (wms && a.stringAt(0).empty()))
        return refuse_("raster set", wms ? "needs a source and four finite values" : "needs four finite values");
      RasterSet r;
      r.kind = wms ? "ogcWms" : "simpleWave";
      r.source = wms ? a.stringAt(0) : std::string();
      r.values.assign(a.r.doubles.begin(), a.r.doubles.begin() + 4);
      addRaster(r, 0);
      break;
    }
    case PI_TERRAIN_ADD_PROJECTED_TEXTURE_RASTER_SET:
    {
      const Scenario* s = scenario_();
      // Having no scenario is treated like an unknown projector; findByName gives 0 when no entity
      // has the name.
      if (s == nullptr || s->findByName(EntityKind::Projector, a.stringAt(0)) == 0)
        return refuse_("addProjectedTextureRasterSet", "no projector \"" + a.stringAt(0) + "\"");
      RasterSet r;
      r.kind = "projectedTexture";
      r.source = a.stringAt(0);
      addRaster(r, 0);
      break;
    }
    case PI_TERRAIN_ADD_TIMED_GROUP_RASTER_SET:
    case PI_TERRAIN_ADD_PLUGIN_RASTER_SET:
    {
      if (a.stringAt(0).empty())
        return refuse_("raster set", "needs a name");
      RasterSet r;
      r.kind = op == PI_TERRAIN_ADD_TIMED_GROUP_RASTER_SET ? "timedGroup" : "plugin";
      r.name = a.stringAt(0);
      r.source = op == PI_TERRAIN_ADD_PLUGIN_RASTER_SET ? a.stringAt(1) : std::string();
      addRaster(r, 0);
      break;
    }
    case PI_TERRAIN_ADD_IN_MEMORY_GEOGRAPHIC_RASTER_SET:
    {
      // ints {30, 1, spans180}, pointers {&textureId, &id}, doubles {bounds}
      const long texture = valueAt<long>(a, 0, 0);
      // Texture ids start at 1, so an id of 0 is refused here.
      if (scene_.texture(texture) == nullptr)
        return refuse_("addInMemoryGeographicRasterSet", "unknown texture " + std::to_string(texture));
      // The bounds come as minimum and maximum latitude, then minimum and maximum longitude.
      if (!a.hasDoubles(4) || !usableExtents(a.doubleAt(0), a.doubleAt(1), a.doubleAt(2), a.doubleAt(3)))
        return refuse_("addInMemoryGeographicRasterSet", "needs finite bounds with the latitudes in order");
      RasterSet r;
      r.kind = "inMemoryGeographic";
      r.textureId = texture;
      r.hasExtents = true;
      r.minLat = a.doubleAt(0), r.maxLat = a.doubleAt(1), r.minLon = a.doubleAt(2), r.maxLon = a.doubleAt(3);
      r.spansLon180 = a.intAt(2) != 0;
      // pointers[0] brought the texture id in, so the new raster set's id goes out through
      // pointers[1].
      addRaster(r, 1);
      break;
    }
    case PI_TERRAIN_ADD_OR_UPDATE_GEOGRAPHIC_RASTER:
    {
      // ints {31, 1, flag, i1, i2, i3, u1, u2}, pointers {&rasterId, values, data}, strings {name}
      auto* rasterId = static_cast<long*>(a.pointerAt(0));
      if (rasterId == nullptr || !a.hasInts(8))
        return refuse_("addOrUpdateGeographicRaster", "needs the raster id and five values");
      // The id arrives as a long, which can be wider than an int, so its range is tested before
      // the cast. Without that, 4294967297 would typically narrow to 1 and update raster set 1.
      // Ids out of range count as unknown and lead to a new raster set.
      RasterSet* known = *rasterId > 0 && *rasterId <= 2147483647 ? terrain_.rasterSet(static_cast<int>(*rasterId))
                                                                  : nullptr;
      // The kind is tested too, so an id that belongs to, say, a "sqlite" set is not overwritten;
      // the call then makes a new set and changes the caller's id to it.
      if (known != nullptr && known->kind == "geographic")
      {
        // Copies the six ints from index 2 up to and including 7: the flag, i1 to i3, u1 and u2.
        // An update keeps the set's name and id and leaves the caller's id as it was.
        known->settings.assign(a.r.ints.begin() + 2, a.r.ints.begin() + 8);
        ++known->updates;
      }
      else
      {
        RasterSet r;
        r.kind = "geographic";
        r.name = a.stringAt(0);
        r.settings.assign(a.r.ints.begin() + 2, a.r.ints.begin() + 8);
        *rasterId = terrain_.addRasterSet(r);
      }
      break;
    }
    case PI_TERRAIN_SET_RASTER_SET_EXTENTS:
    {
      // ints {39, 1, rasterSetId, spans180}, doubles {bounds}
      RasterSet* r = a.hasInts(4) ? terrain_.rasterSet(a.intAt(2)) : nullptr;
      if (r == nullptr)
        return refuse_("setRasterSetExtents", "unknown raster set " + std::to_string(a.intAt(2)));
      // The bounds are checked before any field is written, so a refused call keeps the earlier
      // extents whole.
      if (!a.hasDoubles(4) || !usableExtents(a.doubleAt(0), a.doubleAt(1), a.doubleAt(2), a.doubleAt(3)))
        return refuse_("setRasterSetExtents", "needs finite bounds with the latitudes in order");
      r->hasExtents = true;
      r->minLat = a.doubleAt(0), r->maxLat = a.doubleAt(1), r->minLon = a.doubleAt(2), r->maxLon = a.doubleAt(3);
      r->spansLon180 = a.intAt(3) != 0;
      break;
    }
    case PI_TERRAIN_REMOVE_RASTER_SET:
    {
      const int id = a.intAt(2, 0);
      if (terrain_.rasterSet(id) == nullptr)
        return refuse_("removeRasterSet", "unknown raster set " + std::to_string(id));
      // Layers refer to raster sets by id, so erasing one still in use would leave a layer without
      // its source. The layers have to be removed first.
      if (terrain_.rasterSetInUse(id))
        return refuse_("removeRasterSet", "raster set " + std::to_string(id) + " is shown by a layer");
      terrain_.rasterSets().erase(id);
      break;
    }
    // Returning instead of breaking keeps the failure status for an unknown sub-operation.
    default: return refuse_("terrain service", operationText(a));
    }
    // Reached only by the cases that broke out of the switch, which makes this the single place
    // where success is written.
    a.setInt(1, 0);
  });
}
}
