// Terrain: spheres, raster sets and layers.

#include <fstream>

#include "framework/display/PIKorvidTerrain.h"
#include "framework/display/PIKorvidTextures.h"
#include "framework/display/tests/DisplayServicesTest.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace terrainTestFile
{

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// The output targets are globals so that their addresses are fixed when the table is built: a row
// can then name &gId as an expected pointer, and lambdas can use it without capturing.
int gId = -1;
// A long, apart from gId, because the geographic raster call takes a pointer to long and also
// reads the id it is given.
long gRasterId = 0;
std::vector<int> gLayers;
double gValues[2] = {};
int gData = 0;

// Runs a call that writes an id through gId, answering "status id".
template <class F>
std::string withId(F f)
{
  // Reset before each call, so a call that fails without writing an id answers "1 -1" and not the
  // id of an earlier row.
  gId = -1;
  // The status is stored first because the order in which function arguments are evaluated is
  // unspecified; texts(f(), gId) could read the id before the call wrote it.
  const int status = f();
  return texts(status, gId);
}

// Drives the terrain wrappers through one long table that builds up spheres, raster sets and
// layers and then takes them down again. Two further tests check the overloads that leave out the
// sphere and the in-memory raster set, which needs a real texture.
class TerrainTest : public DisplayServicesTest
{
protected:
  // The base set-up comes first because the scenario and its projector entity are used at the end.
  // The files must exist before the rows that load them run.
  void SetUp() override
  {
    DisplayServicesTest::SetUp();
    // This text is compared later with what the host kept, to show that the file was really read.
    std::ofstream(dir_.file("terrain.cfg")) << "earth configuration\n";
    std::ofstream(dir_.file("imagery.db")) << "db\n";
    std::ofstream(dir_.file("image.tif")) << "tif\n";
    // The projected texture row looks its projector up by name, so the entity must be called
    // "lamp" before that row runs.
    scenario().entity(projector)->as<korvStandin::ProjectorData>()->header.name = "lamp";
  }

  // Rows share one host and depend on the ids handed out before them. "moon" becomes sphere 1,
  // raster sets count from 1 to 9 and layers from 1 to 3. A refused call uses up no number: the
  // raster set with the unknown texture 99 fails after number 8, and the next one added still gets
  // 9.
  std::vector<WrapperCase> rows()
  {
    // The paths are captured by copy below, since the rows are run after this function has
    // returned and its locals are gone.
    const std::string cfg = dir_.file("terrain.cfg");
    const std::string db = dir_.file("imagery.db");
    const std::string tif = dir_.file("image.tif");
    // Status calls carry a preset 1 as their second int, which is the answer when no host changes
    // it. Layer changes put the sphere after it: {11, 1, 1, 2} adds a layer on sphere 1 from
    // raster set 2. A layer is found only on its own sphere, so the cloud transparency of layer 2
    // fails with sphere 0 and succeeds with sphere 1. Near the end, raster set 1 cannot be removed
    // while layer 1 shows it, so the same call fails first and succeeds once that layer is gone.
    return {
        {"loadTerrainConfiguration", [cfg] { return text(loadTerrainConfiguration(cfg)); }, 430, RecordKind::CatchAll,
         {1, 1}, {}, {cfg}, {}, "0", "1"},
        {"createSphere", [] { return withId([] { return createSphere("moon", &gId); }); }, 430, RecordKind::CatchAll,
         {2, 1}, {}, {"moon"}, {&gId}, "0 1", "1 -1"},
        {"createSphere of a taken name", [] { return withId([] { return createSphere("moon", &gId); }); }, 430,
         RecordKind::CatchAll, {2, 1}, {}, {"moon"}, {&gId}, "1 -1", "1 -1"},
        {"findSphere", [] { return withId([] { return findSphere("moon", &gId); }); }, 430, RecordKind::CatchAll,
         {28, 1}, {}, {"moon"}, {&gId}, "0 1", "1 -1"},
        {"setSphereRadius", [] { return text(setSphereRadius(1, 1737400.0)); }, 430, RecordKind::CatchAll, {5, 1, 1},
         {1737400.0}, {}, {}, "0", "1"},
        {"setSphereHorizonCullingRadius", [] { return text(setSphereHorizonCullingRadius(1, 1700000.0)); }, 430,
         RecordKind::CatchAll, {6, 1, 1}, {1700000.0}, {}, {}, "0", "1"},
        {"setSphereFacingMode", [] { return text(setSphereFacingMode(1, static_cast<PISphereFacingMode_t>(2))); }, 430,
         RecordKind::CatchAll, {7, 1, 1, 2}, {}, {}, {}, "0", "1"},
        {"setSphereSemiTransparent", [] { return text(setSphereSemiTransparent(1, true)); }, 430, RecordKind::CatchAll,
         {8, 1, 1, 1}, {}, {}, {}, "0", "1"},
        {"addSphereToViewport", [] { return text(addSphereToViewport("MainView", 1)); }, 430, RecordKind::CatchAll,
         {9, 1, 1}, {}, {"MainView"}, {}, "0", "1"},
        {"removeSphereFromViewport", [] { return text(removeSphereFromViewport("MainView", 1)); }, 430,
         RecordKind::CatchAll, {10, 1, 1}, {}, {"MainView"}, {}, "0", "1"},
        {"addSqliteDbFileRasterSet", [db] { return withId([db] { return addSqliteDbFileRasterSet(db, &gId, "default"); }); },
         430, RecordKind::CatchAll, {20, 1}, {}, {db, "default"}, {&gId}, "0 1", "1 -1"},
        {"addOgcWmsRasterSet", [] { return withId([] { return addOgcWmsRasterSet("http://maps", 1, 2, 3, 4, &gId); }); },
         430, RecordKind::CatchAll, {22, 1}, {1, 2, 3, 4}, {"http://maps"}, {&gId}, "0 2", "1 -1"},
        {"addProjectedTextureRasterSet", [] { return withId([] { return addProjectedTextureRasterSet("lamp", &gId); }); },
         430, RecordKind::CatchAll, {23, 1}, {}, {"lamp"}, {&gId}, "0 3", "1 -1"},
        {"addGeoreferencedFileRasterSet",
         [tif] { return withId([tif] { return addGeoreferencedFileRasterSet(tif, true, false, "EPSG:4326", &gId); }); },
         430, RecordKind::CatchAll, {24, 1, 1, 0}, {}, {tif, "EPSG:4326"}, {&gId}, "0 4", "1 -1"},
        {"addTimedGroupRasterSet", [] { return withId([] { return addTimedGroupRasterSet("group", &gId); }); }, 430,
         RecordKind::CatchAll, {25, 1}, {}, {"group"}, {&gId}, "0 5", "1 -1"},
        {"addSimpleWaveRasterSet", [] { return withId([] { return addSimpleWaveRasterSet(1, 2, 3, 4, &gId); }); }, 430,
         RecordKind::CatchAll, {26, 1}, {1, 2, 3, 4}, {}, {&gId}, "0 6", "1 -1"},
        {"addSqliteDbFileRasterSetCache", [db] { return withId([db] { return addSqliteDbFileRasterSetCache(db, &gId, 9); }); },
         430, RecordKind::CatchAll, {27, 1, 9}, {}, {db}, {&gId}, "0 7", "1 -1"},
        {"addPluginRasterSet", [] { return withId([] { return addPluginRasterSet("plug", "config", &gId); }); }, 430,
         RecordKind::CatchAll, {29, 1}, {}, {"plug", "config"}, {&gId}, "0 8", "1 -1"},
        {"addInMemoryGeographicRasterSet of an unknown texture",
         [] { return withId([] { return addInMemoryGeographicRasterSet(99, 0.1, 0.2, 0.3, 0.4, false, &gId); }); }, 430,
         RecordKind::CatchAll, {30, 1, 0}, {0.1, 0.2, 0.3, 0.4}, {}, {kAnyAddress, &gId}, "1 -1", "1 -1"},
        {"addOrUpdateGeographicRaster",
         [] {
           // An id of 0 on entry asks for a new raster, which gets number 9.
           gRasterId = 0;
           const int status = addOrUpdateGeographicRaster(&gRasterId, "grid", gValues, true, &gData, 1, 2, 3, 4u, 5u);
           return texts(status, gRasterId);
         },
         430, RecordKind::CatchAll, {31, 1, 1, 1, 2, 3, 4, 5}, {}, {"grid"}, {&gRasterId, gValues, &gData}, "0 9",
         "1 0"},
        {"addOrUpdateGeographicRaster again: an update",
         [] {
           // The id is not reset here: the 9 left by the row before goes in and makes this an
           // update, so the same id comes back. With no host it is still 0.
           const int status = addOrUpdateGeographicRaster(&gRasterId, "grid", gValues, false, &gData, 6, 7, 8, 9u, 10u);
           return texts(status, gRasterId);
         },
         430, RecordKind::CatchAll, {31, 1, 0, 6, 7, 8, 9, 10}, {}, {"grid"}, {&gRasterId, gValues, &gData},
         "0 9", "1 0"},
        {"setRasterSetExtents", [] { return text(setRasterSetExtents(2, 0.1, 0.2, 0.3, 0.4, false)); }, 430,
         RecordKind::CatchAll, {39, 1, 2, 0}, {0.1, 0.2, 0.3, 0.4}, {}, {}, "0", "1"},
        {"setRasterSetExtents with latitudes reversed", [] { return text(setRasterSetExtents(2, 0.2, 0.1, 0.3, 0.4, true)); },
         430, RecordKind::CatchAll, {39, 1, 2, 1}, {0.2, 0.1, 0.3, 0.4}, {}, {}, "1", "1"},
        {"addTextureLayer", [] { return withId([] { return addTextureLayer(1, "imagery", &gId); }); }, 430,
         RecordKind::CatchAll, {11, 1, 0, 1}, {}, {"imagery"}, {&gId}, "0 1", "1 -1"},
        {"addTextureLayer on a sphere", [] { return withId([] { return addTextureLayer(1, 2, "moon imagery", &gId); }); },
         430, RecordKind::CatchAll, {11, 1, 1, 2}, {}, {"moon imagery"}, {&gId}, "0 2", "1 -1"},
        {"addAltitudeLayer", [] { return withId([] { return addAltitudeLayer(4, "elevation", &gId); }); }, 430,
         RecordKind::CatchAll, {17, 1, 0, 4}, {}, {"elevation"}, {&gId}, "0 3", "1 -1"},
        {"addAltitudeLayer of an unknown raster set", [] { return withId([] { return addAltitudeLayer(77, "x", &gId); }); },
         430, RecordKind::CatchAll, {17, 1, 0, 77}, {}, {"x"}, {&gId}, "1 -1", "1 -1"},
        {"setTextureLayerActive", [] { return text(setTextureLayerActive(1, false)); }, 430, RecordKind::CatchAll,
         {13, 1, 0, 1, 0}, {}, {}, {}, "0", "1"},
        {"getTextureLayerActive", [] { return text(getTextureLayerActive(1)); }, 430, RecordKind::CatchAll, {35, 0, 1},
         {}, {}, {}, "false", "false"},
        {"getTextureLayerActive of an active layer", [] { return text(getTextureLayerActive(2)); }, 430,
         RecordKind::CatchAll, {35, 0, 2}, {}, {}, {}, "true", "false"},
        {"setTextureLayerTransparency", [] { return text(setTextureLayerTransparency(1, 0.25)); }, 430,
         RecordKind::CatchAll, {14, 1, 0, 1}, {0.25}, {}, {}, "0", "1"},
        {"getTextureLayerTransparency", [] { return text(getTextureLayerTransparency(1)); }, 430, RecordKind::CatchAll,
         {36, 1}, {1.0}, {}, {}, "0.25", "1"},
        {"setTextureLayerCloudTransparency", [] { return text(setTextureLayerCloudTransparency(2, true, 10, 200)); }, 430,
         RecordKind::CatchAll, {15, 1, 0, 2, 1, 10, 200}, {}, {}, {}, "1", "1"},
        {"setTextureLayerCloudTransparency on its sphere",
         [] { return text(setTextureLayerCloudTransparency(1, 2, true, 10, 200)); }, 430, RecordKind::CatchAll,
         {15, 1, 1, 2, 1, 10, 200}, {}, {}, {}, "0", "1"},
        {"setTextureLayerWaterMask", [] { return text(setTextureLayerWaterMask(0, 1, true)); }, 430,
         RecordKind::CatchAll, {16, 1, 0, 1, 1}, {}, {}, {}, "0", "1"},
        {"setTextureLayerAltitude", [] { return text(setTextureLayerAltitude(1, 500.0)); }, 430, RecordKind::CatchAll,
         {32, 1, 1}, {500.0}, {}, {}, "0", "1"},
        {"getTextureLayerAltitude", [] { return text(getTextureLayerAltitude(1)); }, 430, RecordKind::CatchAll,
         {37, 1}, {1.0}, {}, {}, "500", "1"},
        {"getLayerName", [] { return getLayerName(3); }, 430, RecordKind::CatchAll, {34, 3}, {}, {""}, {},
         "elevation", ""},
        {"getTextureLayerFilenameOrUrl", [db] { return text(getTextureLayerFilenameOrUrl(1) == db); }, 430,
         RecordKind::CatchAll, {38, 1}, {}, {""}, {}, "true", "false"},
        {"setAltitudeLayerActive", [] { return text(setAltitudeLayerActive(3, false)); }, 430, RecordKind::CatchAll,
         {19, 1, 0, 3, 0}, {}, {}, {}, "0", "1"},
        {"getTerrainLayers",
         [] {
           // The single 42 shows what happens to old contents. With a host the list ends with 3
           // entries, so 42 was replaced and not added to; without one it stays, giving size 1.
           gLayers = {42};
           const int status = getTerrainLayers(gLayers);
           return texts(status, gLayers.size());
         },
         430, RecordKind::CatchAll, {33, 1}, {}, {}, {&gLayers}, "0 3", "1 1"},
        {"removeRasterSet shown by a layer", [] { return text(removeRasterSet(1)); }, 430, RecordKind::CatchAll,
         {40, 1, 1}, {}, {}, {}, "1", "1"},
        {"removeTextureLayer of an altitude layer", [] { return text(removeTextureLayer(3)); }, 430,
         RecordKind::CatchAll, {12, 1, 0, 3}, {}, {}, {}, "1", "1"},
        {"removeAltitudeLayer", [] { return text(removeAltitudeLayer(3)); }, 430, RecordKind::CatchAll, {18, 1, 0, 3},
         {}, {}, {}, "0", "1"},
        {"removeTextureLayer", [] { return text(removeTextureLayer(1)); }, 430, RecordKind::CatchAll, {12, 1, 0, 1}, {},
         {}, {}, "0", "1"},
        {"removeRasterSet", [] { return text(removeRasterSet(1)); }, 430, RecordKind::CatchAll, {40, 1, 1}, {}, {}, {},
         "0", "1"},
        {"deleteSphere", [] { return text(deleteSphere(1)); }, 430, RecordKind::CatchAll, {3, 1, 1}, {}, {}, {}, "0",
         "1"},
        {"deleteSphere of the default sphere", [] { return text(deleteSphere(0)); }, 430, RecordKind::CatchAll,
         {3, 1, 0}, {}, {}, {}, "1", "1"},
        {"deleteAllSpheres", [] { return text(deleteAllSpheres()); }, 430, RecordKind::CatchAll, {4, 1}, {}, {}, {}, "0",
         "1"},
    };
  }

  // A member, so the directory exists before SetUp writes into it and lasts while the rows use its
  // paths.
  TempDir dir_;
};

// After the rows have run, the host's terrain is checked for what the statuses alone do not show.
TEST_F(TerrainTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(rows());
  const korvStandin::Terrain& t = display().terrain();
  // Deleting sphere 0 was refused, and deleting all spheres reported success yet left it in place.
  EXPECT_EQ(t.spheres().size(), 1u) << "the default sphere stays";
  // Layers 1 and 3 were removed by their own rows, while layer 2 went when sphere 1 was deleted.
  EXPECT_TRUE(t.layers().empty()) << "a deleted sphere takes its layers";
  EXPECT_EQ(display().files().earthConfiguration, "earth configuration\n");
  // Raster set 9 was added once and then updated once; adding it does not count as an update.
  EXPECT_EQ(t.rasterSets().at(9).updates, 1);
  // These are the ints of the update row {31, 1, 0, 6, 7, 8, 9, 10} without the operation and the
  // status, so the update replaced the values of the first call.
  EXPECT_EQ(t.rasterSets().at(9).settings, (std::vector<int>{0, 6, 7, 8, 9, 10}));
}

// No ids are handed out here, so the calls that create something answer "1 -1" and the active
// layer reads as false.
TEST_F(TerrainTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

// Only the records sent are checked. No layer 7 is created, and the statuses are ignored because
// they do not matter here.
TEST_F(TerrainTest, SpherelessOverloadsSendZeroInTheSpheresPlace)
{
  // The third int is the sphere. The pair removeTextureLayer(7) and removeTextureLayer(3, 7) shows
  // the difference: 0 in that place for the first, 3 for the second, with the layer after it in
  // both.
  const struct
  {
    const char* name;
    std::function<void()> call;
    std::vector<int> ints;
  } cases[] = {
      {"removeTextureLayer(7)", [] { removeTextureLayer(7); }, {12, 1, 0, 7}},
      {"removeTextureLayer(3, 7)", [] { removeTextureLayer(3, 7); }, {12, 1, 3, 7}},
      {"setTextureLayerActive(7, true)", [] { setTextureLayerActive(7, true); }, {13, 1, 0, 7, 1}},
      {"setTextureLayerTransparency(7, 0.5)", [] { setTextureLayerTransparency(7, 0.5); }, {14, 1, 0, 7}},
      {"removeAltitudeLayer(7)", [] { removeAltitudeLayer(7); }, {18, 1, 0, 7}},
      {"setAltitudeLayerActive(7, false)", [] { setAltitudeLayerActive(7, false); }, {19, 1, 0, 7, 0}},
  };
  for (const auto& c : cases)
  {
    // Cleared in each round, so the single call found below is the one just made.
    journal().clear();
    c.call();
    const auto calls = journal().withId(430);
    ASSERT_EQ(calls.size(), 1u) << c.name;
    // Only the ints are compared; the 0.5 of the transparency call is not among them.
    EXPECT_EQ(calls[0].sent.ints, c.ints) << c.name;
  }
}

// The table has only the refused form of this call, with an unknown texture; here it succeeds
// because a texture is added first.
TEST_F(TerrainTest, AnInMemoryRasterSetPlacesATextureOverABox)
{
  long texture = 0;
  // Four bytes for each pixel of a 2 by 2 image.
  unsigned char pixels[16] = {};
  ASSERT_EQ(addTexture(3553, 0, 6408, 2, 2, 0, 6408, 5121, pixels, "tile", &texture), 0);
  int raster = -1;
  // The minimum longitude 3.0 is above the maximum -3.0, which goes with the true flag: the box
  // runs across longitude 180. Latitudes have no such form and must be in order.
  ASSERT_EQ(addInMemoryGeographicRasterSet(texture, 0.1, 0.2, 3.0, -3.0, true, &raster), 0);
  // The id is looked up with count first because at() throws for a missing key; a null pointer
  // lets the next line fail as a plain assertion.
  const korvStandin::RasterSet* r = display().terrain().rasterSets().count(raster) != 0
                                        ? &display().terrain().rasterSets().at(raster)
                                        : nullptr;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->textureId, texture);
  // Doubles are written with 17 significant digits, which is why 0.1 appears as
  // 0.10000000000000001.
  EXPECT_EQ(texts(r->minLat, r->maxLat, r->minLon, r->maxLon, r->spansLon180), "0.10000000000000001 0.20000000000000001 3 -3 true");
  const auto calls = journal().withId(430);
  // Calling back() on an empty list is undefined, so the test stops here if nothing was recorded.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().sent.pointers[1], static_cast<void*>(&raster)) << "the id's pointer second";
}
}

}  // namespace terrainTestFile
