/*
 * Manages the host's terrain: spheres, texture and altitude layers, and the raster sets that
 * layers are built from. Most functions only sort their arguments into ints, doubles, strings and
 * pointers for terrain(), which sends one record and returns its status; new ids come back through
 * the caller's pointers. A raster set id goes into addTextureLayer or addAltitudeLayer, and the
 * layer id obtained there into the layer functions. Overloads without a sphere id forward to the
 * full form with sphere 0. Getters use their own records, where the answer takes the place of a
 * status.
 */
#include "framework/display/PIKorvidTerrain.h"

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
using detail::flag;

namespace
{
// ints {operation, 1, values...}: the status in ints[1].
int terrain(std::initializer_list<int> ints, std::initializer_list<double> doubles = {},
            std::initializer_list<std::string> strings = {}, std::initializer_list<void*> pointers = {})
{
  // Callers pass the operation first and then the values; the status slot is slipped in between,
  // so values begin at index 2. {operation, 0, 7, 1} is sent as {operation, 1, 0, 7, 1}. The 1
  // counts as failure until the host overwrites it.
  PICatchAllCall call(PI_SERVICE_TERRAIN);
  // The list must hold at least the operation, because its first element is read without a check.
  const int operation = *ints.begin();
  call.ints({operation, 1});
  // Inserted straight into the record because the tail of the list is a pair of iterators. With
  // the operation alone the range is empty and nothing is added.
  call.record.ints.insert(call.record.ints.end(), ints.begin() + 1, ints.end());
  return call.doubles(doubles).strings(strings).pointers(pointers).send().intAt(1, 1);
}

// The getters that carry their answer elsewhere: ints {operation, layerId}.
std::string layerText(int operation, int layerId)
{
  // Index 1 is the layer id here, not a status, so a failed lookup cannot be told apart from its
  // text; the single string is the slot for the answer.
  return PICatchAllCall(PI_SERVICE_TERRAIN).ints({operation, layerId}).strings({std::string()}).send().stringAt(0);
}

double layerValue(int operation, int layerId)
{
  // The answer slot starts at 1.0, and this is also what the caller gets when the host leaves it
  // alone.
  return PICatchAllCall(PI_SERVICE_TERRAIN).ints({operation, layerId}).doubles({1.0}).send().doubleAt(0, 1.0);
}
}

int loadTerrainConfiguration(const std::string& file) { return terrain({PI_TERRAIN_LOAD_CONFIGURATION}, {}, {file}); }

int createSphere(const std::string& name, int* sphereId)
{
  // The id is written through the caller's pointer by the host and not set here, so check the
  // status before using it.
  return terrain({PI_TERRAIN_CREATE_SPHERE}, {}, {name}, {sphereId});
}

int deleteSphere(int sphereId) { return terrain({PI_TERRAIN_DELETE_SPHERE, sphereId}); }
int deleteAllSpheres() { return terrain({PI_TERRAIN_DELETE_ALL_SPHERES}); }

int setSphereRadius(int sphereId, double radius)
{
  return terrain({PI_TERRAIN_SET_SPHERE_RADIUS, sphereId}, {radius});
}

int setSphereHorizonCullingRadius(int sphereId, double radius)
{
  return terrain({PI_TERRAIN_SET_SPHERE_HORIZON_CULLING_RADIUS, sphereId}, {radius});
}

int setSphereFacingMode(int sphereId, PISphereFacingMode_t mode)
{
  return terrain({PI_TERRAIN_SET_SPHERE_FACING_MODE, sphereId, mode});
}

int setSphereSemiTransparent(int sphereId, bool semiTransparent)
{
  return terrain({PI_TERRAIN_SET_SPHERE_SEMI_TRANSPARENT, sphereId, flag(semiTransparent)});
}

int addSphereToViewport(const std::string& viewport, int sphereId)
{
  // The viewport comes first in the signature, but it travels as a string while the sphere id goes
  // to ints[2]; the order of the two arguments does not reach the host.
  return terrain({PI_TERRAIN_ADD_SPHERE_TO_VIEWPORT, sphereId}, {}, {viewport});
}

int removeSphereFromViewport(const std::string& viewport, int sphereId)
{
  return terrain({PI_TERRAIN_REMOVE_SPHERE_FROM_VIEWPORT, sphereId}, {}, {viewport});
}

int findSphere(const std::string& name, int* sphereId)
{
  return terrain({PI_TERRAIN_FIND_SPHERE}, {}, {name}, {sphereId});
}

int addTextureLayer(int sphereId, int rasterSetId, const std::string& layerName, int* layerId)
{
  // Sphere id and raster set id are plain ints at index 2 and 3, so swapping them compiles and
  // addresses the wrong objects.
  return terrain({PI_TERRAIN_ADD_TEXTURE_LAYER, sphereId, rasterSetId}, {}, {layerName}, {layerId});
}

int addTextureLayer(int rasterSetId, const std::string& layerName, int* layerId)
{
  // The overloads differ in the number of arguments: leaving out the sphere id selects this one,
  // which means sphere 0.
  return addTextureLayer(0, rasterSetId, layerName, layerId);
}

int removeTextureLayer(int sphereId, int layerId)
{
  return terrain({PI_TERRAIN_REMOVE_TEXTURE_LAYER, sphereId, layerId});
}

int removeTextureLayer(int layerId) { return removeTextureLayer(0, layerId); }

int setTextureLayerActive(int sphereId, int layerId, bool active)
{
  return terrain({PI_TERRAIN_SET_TEXTURE_LAYER_ACTIVE, sphereId, layerId, flag(active)});
}

int setTextureLayerActive(int layerId, bool active) { return setTextureLayerActive(0, layerId, active); }

int setTextureLayerTransparency(int sphereId, int layerId, double scalar)
{
  return terrain({PI_TERRAIN_SET_TEXTURE_LAYER_TRANSPARENCY, sphereId, layerId}, {scalar});
}

int setTextureLayerTransparency(int layerId, double scalar) { return setTextureLayerTransparency(0, layerId, scalar); }

int setTextureLayerCloudTransparency(int sphereId, int layerId, bool useCloudTransparency, int opaqueThreshold,
                                     int clearThreshold)
{
  // The flag is at index 4 and the thresholds at 5 and 6, opaque before clear; they are passed on
  // without a check of range or order.
  return terrain({PI_TERRAIN_SET_TEXTURE_LAYER_CLOUD_TRANSPARENCY, sphereId, layerId, flag(useCloudTransparency),
                  opaqueThreshold, clearThreshold});
}

int setTextureLayerCloudTransparency(int layerId, bool useCloudTransparency, int opaqueThreshold,
                                     int clearThreshold)
{
  // Four arguments select this form and five the one with a sphere. As int and bool convert to
  // each other, a forgotten argument can silently pick this overload and shift the meaning of the
  // others.
  return setTextureLayerCloudTransparency(0, layerId, useCloudTransparency, opaqueThreshold, clearThreshold);
}

int setTextureLayerWaterMask(int sphereId, int layerId, bool waterMask)
{
  return terrain({PI_TERRAIN_SET_TEXTURE_LAYER_WATER_MASK, sphereId, layerId, flag(waterMask)});
}

int addAltitudeLayer(int sphereId, int rasterSetId, const std::string& layerName, int* layerId)
{
  return terrain({PI_TERRAIN_ADD_ALTITUDE_LAYER, sphereId, rasterSetId}, {}, {layerName}, {layerId});
}

int addAltitudeLayer(int rasterSetId, const std::string& layerName, int* layerId)
{
  return addAltitudeLayer(0, rasterSetId, layerName, layerId);
}

int removeAltitudeLayer(int sphereId, int layerId)
{
  return terrain({PI_TERRAIN_REMOVE_ALTITUDE_LAYER, sphereId, layerId});
}

int removeAltitudeLayer(int layerId) { return removeAltitudeLayer(0, layerId); }

int setAltitudeLayerActive(int sphereId, int layerId, bool active)
{
  return terrain({PI_TERRAIN_SET_ALTITUDE_LAYER_ACTIVE, sphereId, layerId, flag(active)});
}

int setAltitudeLayerActive(int layerId, bool active) { return setAltitudeLayerActive(0, layerId, active); }

int setTextureLayerAltitude(int layerId, double altitude)
{
  // No sphere id is sent, so the layer id sits at index 2, where the other texture layer setters
  // put the sphere.
  return terrain({PI_TERRAIN_SET_TEXTURE_LAYER_ALTITUDE, layerId}, {altitude});
}

// The host gets the address of the caller's vector, which is not emptied here; pass an empty one
// if old ids must not remain.
int getTerrainLayers(std::vector<int>& layerIds) { return terrain({PI_TERRAIN_GET_LAYERS}, {}, {}, {&layerIds}); }

std::string getLayerName(int layerId) { return layerText(PI_TERRAIN_GET_LAYER_NAME, layerId); }

// Built without terrain(), whose preset 1 would read as "active" here. The layer id still goes to
// index 2, behind the answer. Only an exact 1 counts as active, so an answer of 2 gives false.
bool getTextureLayerActive(int layerId)
{
  // Preset "off", so that no answer is not taken for an active layer.
  return PICatchAllCall(PI_SERVICE_TERRAIN)
             .ints({PI_TERRAIN_GET_TEXTURE_LAYER_ACTIVE, 0, layerId})
             .send()
             .intAt(1, 0) == 1;
}

double getTextureLayerTransparency(int layerId) { return layerValue(PI_TERRAIN_GET_TEXTURE_LAYER_TRANSPARENCY, layerId); }
double getTextureLayerAltitude(int layerId) { return layerValue(PI_TERRAIN_GET_TEXTURE_LAYER_ALTITUDE, layerId); }

std::string getTextureLayerFilenameOrUrl(int layerId)
{
  return layerText(PI_TERRAIN_GET_TEXTURE_LAYER_SOURCE, layerId);
}

int addSqliteDbFileRasterSet(const std::string& dbFileName, int* rasterSetId, const std::string& name)
{
  // In the record the name follows the file name directly, although the id pointer stands between
  // them in the signature.
  return terrain({PI_TERRAIN_ADD_SQLITE_RASTER_SET}, {}, {dbFileName, name}, {rasterSetId});
}

int addOgcWmsRasterSet(const std::string& source, double a, double b, double c, double d, int* rasterSetId)
{
  // The four numbers are sent as doubles 0 to 3 in parameter order, with no check on their values.
  return terrain({PI_TERRAIN_ADD_OGC_WMS_RASTER_SET}, {a, b, c, d}, {source}, {rasterSetId});
}

int addProjectedTextureRasterSet(const std::string& projectorName, int* rasterSetId)
{
  return terrain({PI_TERRAIN_ADD_PROJECTED_TEXTURE_RASTER_SET}, {}, {projectorName}, {rasterSetId});
}

int addGeoreferencedFileRasterSet(const std::string& filename, bool srcAlpha, bool dstAlpha,
                                  const std::string& srcSrs, int* rasterSetId)
{
  // The source alpha flag is at index 2 and the destination one at 3; the strings are the file
  // name, then the reference system.
  return terrain({PI_TERRAIN_ADD_GEOREFERENCED_FILE_RASTER_SET, flag(srcAlpha), flag(dstAlpha)}, {},
                 {filename, srcSrs}, {rasterSetId});
}

int addTimedGroupRasterSet(const std::string& name, int* rasterSetId)
{
  return terrain({PI_TERRAIN_ADD_TIMED_GROUP_RASTER_SET}, {}, {name}, {rasterSetId});
}

int addSimpleWaveRasterSet(double a, double b, double c, double d, int* rasterSetId)
{
  return terrain({PI_TERRAIN_ADD_SIMPLE_WAVE_RASTER_SET}, {a, b, c, d}, {}, {rasterSetId});
}

int addSqliteDbFileRasterSetCache(const std::string& dbFileName, int* rasterSetId, int value)
{
  return terrain({PI_TERRAIN_ADD_SQLITE_RASTER_SET_CACHE, value}, {}, {dbFileName}, {rasterSetId});
}

int addPluginRasterSet(const std::string& first, const std::string& second, int* rasterSetId)
{
  return terrain({PI_TERRAIN_ADD_PLUGIN_RASTER_SET}, {}, {first, second}, {rasterSetId});
}

int addInMemoryGeographicRasterSet(long textureId, double minLat, double maxLat, double minLon, double maxLon,
                                   bool spansLon180, int* rasterSetId)
{
  // The texture id goes by address because a long may not fit an int slot. This makes the output
  // id the second pointer, while the other functions that add a raster set have it first. The
  // address is that of a parameter and ends with the call.
  return terrain({PI_TERRAIN_ADD_IN_MEMORY_GEOGRAPHIC_RASTER_SET, flag(spansLon180)}, {minLat, maxLat, minLon, maxLon},
                 {}, {&textureId, rasterSetId});
}

int addOrUpdateGeographicRaster(long* rasterId, const std::string& name, double* values, bool flagValue, void* data,
                                int i1, int i2, int i3, unsigned int u1, unsigned int u2)
{
  // The ints are the flag at index 2, i1 to i3 at 3 to 5, and u1 and u2 at 6 and 7, cast with
  // their bits kept. The three pointers go out in the order id, values, data, without a null check
  // and without an element count of their own, so the caller must supply arrays as large as the
  // host expects.
  return terrain({PI_TERRAIN_ADD_OR_UPDATE_GEOGRAPHIC_RASTER, flag(flagValue), i1, i2, i3, static_cast<int>(u1),
                  static_cast<int>(u2)},
                 {}, {name}, {rasterId, values, data});
}

int setRasterSetExtents(int rasterSetId, double minLat, double maxLat, double minLon, double maxLon,
                        bool spansLon180)
{
  // The bounds use the same order as addInMemoryGeographicRasterSet: both latitudes first, then
  // both longitudes, minimum before maximum. The flag follows the raster set id at index 3.
  return terrain({PI_TERRAIN_SET_RASTER_SET_EXTENTS, rasterSetId, flag(spansLon180)}, {minLat, maxLat, minLon, maxLon});
}

int removeRasterSet(int rasterSetId) { return terrain({PI_TERRAIN_REMOVE_RASTER_SET, rasterSetId}); }
}
