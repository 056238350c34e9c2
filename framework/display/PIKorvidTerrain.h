#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDTERRAIN_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDTERRAIN_H

// The host's terrain: spheres (globe-like bodies shown in viewports), raster sets
// (imagery and elevation sources) and the texture and altitude layers that stack
// raster sets on a sphere. Ids are the host's ints; sphere 0 is the sphere meant
// when none is given, and the overloads without a sphere id send 0. New ids come
// back through the int* arguments. Statuses: 0 success, non-zero failure (1
// without a host, the outputs then left as they were).

#include <string>
#include <vector>

namespace PIKorvid
{
// How a sphere faces the viewer; its values are the host's.
enum PISphereFacingMode_t : int
{
};

int loadTerrainConfiguration(const std::string& file);
int createSphere(const std::string& name, int* sphereId);
int deleteSphere(int sphereId);
int deleteAllSpheres();
int setSphereRadius(int sphereId, double radius);
int setSphereHorizonCullingRadius(int sphereId, double radius);
int setSphereFacingMode(int sphereId, PISphereFacingMode_t mode);
int setSphereSemiTransparent(int sphereId, bool semiTransparent);
int addSphereToViewport(const std::string& viewport, int sphereId);
int removeSphereFromViewport(const std::string& viewport, int sphereId);
int findSphere(const std::string& name, int* sphereId);

int addTextureLayer(int sphereId, int rasterSetId, const std::string& layerName, int* layerId);
int addTextureLayer(int rasterSetId, const std::string& layerName, int* layerId);
int removeTextureLayer(int sphereId, int layerId);
int removeTextureLayer(int layerId);
int setTextureLayerActive(int sphereId, int layerId, bool active);
int setTextureLayerActive(int layerId, bool active);
int setTextureLayerTransparency(int sphereId, int layerId, double scalar);
int setTextureLayerTransparency(int layerId, double scalar);
int setTextureLayerCloudTransparency(int sphereId, int layerId, bool useCloudTransparency, int opaqueThreshold,
                                     int clearThreshold);
int setTextureLayerCloudTransparency(int layerId, bool useCloudTransparency, int opaqueThreshold,
                                     int clearThreshold);
int setTextureLayerWaterMask(int sphereId, int layerId, bool waterMask);
int addAltitudeLayer(int sphereId, int rasterSetId, const std::string& layerName, int* layerId);
int addAltitudeLayer(int rasterSetId, const std::string& layerName, int* layerId);
int removeAltitudeLayer(int sphereId, int layerId);
int removeAltitudeLayer(int layerId);
int setAltitudeLayerActive(int sphereId, int layerId, bool active);
int setAltitudeLayerActive(int layerId, bool active);
int setTextureLayerAltitude(int layerId, double altitude);
// Fills `layerIds` with every layer's id.
int getTerrainLayers(std::vector<int>& layerIds);
// Empty without a host.
std::string getLayerName(int layerId);
// True only when the host answers that the layer is on; false without a host.
bool getTextureLayerActive(int layerId);
// 1.0 without a host.
double getTextureLayerTransparency(int layerId);
double getTextureLayerAltitude(int layerId);
// The file name or URL the layer's raster set comes from; empty without a host.
std::string getTextureLayerFilenameOrUrl(int layerId);

// Raster sets; each writes the new id through `rasterSetId`.
int addSqliteDbFileRasterSet(const std::string& dbFileName, int* rasterSetId, const std::string& name);
int addOgcWmsRasterSet(const std::string& source, double a, double b, double c, double d, int* rasterSetId);
int addProjectedTextureRasterSet(const std::string& projectorName, int* rasterSetId);
int addGeoreferencedFileRasterSet(const std::string& filename, bool srcAlpha, bool dstAlpha,
                                  const std::string& srcSrs, int* rasterSetId);
int addTimedGroupRasterSet(const std::string& name, int* rasterSetId);
int addSimpleWaveRasterSet(double a, double b, double c, double d, int* rasterSetId);
int addSqliteDbFileRasterSetCache(const std::string& dbFileName, int* rasterSetId, int value);
int addPluginRasterSet(const std::string& first, const std::string& second, int* rasterSetId);
// A texture (PIKorvidTextures.h) over a latitude/longitude box; `spansLon180` when
// the box spans the 180-degree meridian.
int addInMemoryGeographicRasterSet(long textureId, double minLat, double maxLat, double minLon, double maxLon,
                                   bool spansLon180, int* rasterSetId);
// Adds a geographic raster, or updates the one `*rasterId` names; the host reads
// and writes `*rasterId`. The other arguments pass to the host unchanged.
int addOrUpdateGeographicRaster(long* rasterId, const std::string& name, double* values, bool flag, void* data,
                                int i1, int i2, int i3, unsigned int u1, unsigned int u2);
int setRasterSetExtents(int rasterSetId, double minLat, double maxLat, double minLon, double maxLon,
                        bool spansLon180);
int removeRasterSet(int rasterSetId);
}

#endif
