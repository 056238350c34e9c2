// The terrain commands (the `terrain` part of the display Command): raster sets,
// texture and altitude layers on the globe's spheres, the layers' activity,
// transparency and altitude, and the layer list. Spheres, layers and raster sets
// travel as the host's own int ids, sign-widened to 64 bits; an id that is no
// such widened int is refused rather than cut to another one.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorvidTerrain.h"

namespace RemoteApiLibrary {
namespace {

namespace Terrain = RemoteApi::PIKorvid::Terrain;
using TC = Terrain::Command;
using TR = Terrain::Response;

// The sphere the messages without one address.
constexpr int DEFAULT_SPHERE = 0;

// The sign is carried into the upper 32 bits: 5 stays 5, and -1 becomes 18446744073709551615.
// Going through a 32-bit unsigned type instead would give 4294967295 for -1, which hostInt
// refuses.
std::uint64_t widened(int hostId) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(hostId)); }

// A client's 64-bit id as the host's int; refused (naming `field`) unless it is
// an int widened with its sign.
bool hostInt(Call& call, std::uint64_t clientId, const char* field, int& hostId)
{
  // The id is cut to 32 bits and widened again; only an id that survives the round trip is a host
  // id. 4294967301 is cut to 5, widens to 5 and is refused, where a plain cast would have
  // addressed layer 5. 18446744073709551615 is cut to -1, widens back to itself and is accepted.
  const int narrowed = static_cast<int>(clientId);
  if (widened(narrowed) != clientId) {
    call.refuseInvalidValue(field);
    return false;
  }
  // Written only on success. After a refusal the caller's variable keeps its old value, so callers
  // have to return without using it.
  hostId = narrowed;
  return true;
}

// A 32-bit layer id of the setters: every value is an int's bit pattern.
int layerOf(std::uint32_t layerId) { return static_cast<int>(layerId); }

// The layer setters share this one text, so the answer does not name the setting that failed. On
// success no reply field is filled.
void setterResult(Call& call, int status)
{
  if (status != 0)
    call.failed(TEXT_CHECK_CONSOLE_PERIOD);
}

// A creator's answer: the new id, or the failure text.
void created(Call& call, int status, int id, const char* failed)
{
  // The id counts only with status 0; otherwise it may still be the caller's initial 0 and must
  // not reach the client as a real id.
  if (status != 0) {
    call.failed(failed);
    return;
  }
  // Widened in the same way hostInt checks, so a client can send the id back unchanged, even a
  // negative one.
  call.reply<TR>().set_id(widened(id));
}

// For host calls that yield nothing but a status. Despite the name, setRasterSetExtents answers
// through it as well.
void removed(Call& call, int status, const char* failed)
{
  if (status != 0)
    call.failed(failed);
}

// ---- layer settings

void setTextureLayerActive(Call& call)
{
  const Terrain::SetTextureLayerActive& set = call.argument<Terrain::SetTextureLayerActive>();
  // The setters carry 32-bit layer ids, so layerOf has nothing to refuse. Layer -1 is 4294967295
  // in this message but 18446744073709551615 in the 64-bit ones such as RemoveTextureLayer; a
  // client converts by keeping the low 32 bits of the listed id. The message names no sphere, so
  // the layer is looked for on DEFAULT_SPHERE.
  setterResult(call, PIKorvid::setTextureLayerActive(DEFAULT_SPHERE, layerOf(set.layerid()), set.active()));
}

void setTextureLayerTransparency(Call& call)
{
  const Terrain::SetTextureLayerTransparency& set = call.argument<Terrain::SetTextureLayerTransparency>();
  setterResult(call, PIKorvid::setTextureLayerTransparency(DEFAULT_SPHERE, layerOf(set.layerid()), set.scalar()));
}

void setTextureLayerCloudTransparency(Call& call)
{
  const Terrain::SetTextureLayerCloudTransparency& set = call.argument<Terrain::SetTextureLayerCloudTransparency>();
  // The argument order is the flag, the opaque threshold, then the clear one. Both thresholds
  // become ints, so swapping them would compile without a warning.
  setterResult(call, PIKorvid::setTextureLayerCloudTransparency(
                         DEFAULT_SPHERE, layerOf(set.layerid()), set.usecloudtransparency(),
                         static_cast<int>(set.opaquethreshold()), static_cast<int>(set.clearthreshold())));
}

void setTextureLayerAltitude(Call& call)
{
  const Terrain::SetTextureLayerAltitude& set = call.argument<Terrain::SetTextureLayerAltitude>();
  // Unlike the setters around it, this host function takes no sphere, only the layer.
  setterResult(call, PIKorvid::setTextureLayerAltitude(layerOf(set.layerid()), set.altitude()));
}

void setAltitudeLayerActive(Call& call)
{
  const Terrain::SetAltitudeLayerActive& set = call.argument<Terrain::SetAltitudeLayerActive>();
  setterResult(call, PIKorvid::setAltitudeLayerActive(DEFAULT_SPHERE, layerOf(set.layerid()), set.active()));
}

// ---- raster sets and layers

void addProjectedTextureRasterSet(Call& call)
{
  int id = 0;
  // The host call stands in its own statement because it writes `id`. Put directly into the
  // argument list of created(), it could run after `id` had been read, since C++ leaves the order
  // of evaluating arguments open, and the client would get 0. The other creators keep to the same
  // pattern.
  const int status =
      PIKorvid::addProjectedTextureRasterSet(call.argument<Terrain::AddProjectedTextureRasterSet>().projectorname(), &id);
  created(call, status, id, "Failed to AddProjectedTextureRasterSet; check console and/or Plug-in console for error messages");
}

void addTextureLayer(Call& call)
{
  const Terrain::AddTextureLayer& add = call.argument<Terrain::AddTextureLayer>();
  int sphere = 0, rasterSet = 0, id = 0;
  // The || stops at the first bad id: with both ids wrong, only sphereId is refused and
  // rasterSetId is not looked at. In either case the host is not called, so no layer is made from
  // a half-checked request.
  if (!hostInt(call, add.sphereid(), "sphereId", sphere) || !hostInt(call, add.rastersetid(), "rasterSetId", rasterSet))
    return;
  const int status = PIKorvid::addTextureLayer(sphere, rasterSet, add.layername(), &id);
  created(call, status, id, "Failed to AddTextureLayer; check console and/or Plug-in console for error messages");
}

void removeTextureLayer(Call& call)
{
  const Terrain::RemoveTextureLayer& remove = call.argument<Terrain::RemoveTextureLayer>();
  int sphere = 0, layer = 0;
  // Both ids are checked before the host is called, so an id that does not fit an int cannot
  // remove some other layer.
  if (!hostInt(call, remove.sphereid(), "sphereId", sphere) || !hostInt(call, remove.layerid(), "layerId", layer))
    return;
  removed(call, PIKorvid::removeTextureLayer(sphere, layer),
          "Failed to RemoveTextureLayer; check console and/or Plug-in console for error messages");
}

void findSphere(Call& call)
{
  int id = 0;
  // Nothing is created here, but the answer has the same shape: an id on success, a text on
  // failure.
  const int status = PIKorvid::findSphere(call.argument<Terrain::FindSphere>().name(), &id);
  created(call, status, id, "Failed to FindSphere; check console and/or Plug-in console for error messages");
}

void addSqliteDbFileRasterSet(Call& call)
{
  int id = 0;
  // The last argument is fixed to "default"; the message offers the client no way to choose
  // another.
  const int status =
      PIKorvid::addSqliteDbFileRasterSet(call.argument<Terrain::AddSqliteDbFileRasterSet>().dbfilename(), &id, "default");
  created(call, status, id, "Failed to AddSqliteDbFileRasterSet; check console and/or Plug-in console for error messages");
}

void addGeoreferencedFileRasterSet(Call& call)
{
  const Terrain::AddGeoreferencedFileRasterSet& add = call.argument<Terrain::AddGeoreferencedFileRasterSet>();
  int id = 0;
  const int status =
      PIKorvid::addGeoreferencedFileRasterSet(add.filename(), add.srcalpha(), add.dstalpha(), add.srcsrs(), &id);
  created(call, status, id,
          "Failed to AddGeoreferencedFileRasterSet; check console and/or Plug-in console for error messages");
}

void addInMemoryGeographicRasterSet(Call& call)
{
  const Terrain::AddInMemoryGeographicRasterSet& add = call.argument<Terrain::AddInMemoryGeographicRasterSet>();
  int id = 0;
  // hostTable() stands for the texture that the TEXTURE step in this command's row has looked up
  // from textureId. Without that step the handler would have no checked texture to pass on. The
  // extents go to the host as sent, latitudes before longitudes.
  const int status = PIKorvid::addInMemoryGeographicRasterSet(call.hostTable(), add.minlat(), add.maxlat(), add.minlon(),
                                                              add.maxlon(), add.spanslon180(), &id);
  created(call, status, id,
          "Failed to AddInMemoryGeographicRasterSet; check console and/or Plug-in console for error messages");
}

void setRasterSetExtents(Call& call)
{
  const Terrain::SetRasterSetExtents& set = call.argument<Terrain::SetRasterSetExtents>();
  int rasterSet = 0;
  if (!hostInt(call, set.rastersetid(), "rasterSetId", rasterSet))
    return;
  // The order is minimum and maximum latitude, then minimum and maximum longitude, as in
  // addInMemoryGeographicRasterSet. Only the raster set id is checked here; the extents are left
  // to the host, whose refusal comes back as a failure.
  removed(call,
          PIKorvid::setRasterSetExtents(rasterSet, set.minlat(), set.maxlat(), set.minlon(), set.maxlon(),
                                        set.spanslon180()),
          "Failed to SetRasterSetExtents; check console and/or Plug-in console for error messages");
}

void removeRasterSet(Call& call)
{
  int rasterSet = 0;
  // The claimed field is itself the id, so it is read from the command rather than from an
  // argument message, and a refusal names the command's own field.
  if (!hostInt(call, call.command<TC>().removerasterset(), "removeRasterSet", rasterSet))
    return;
  removed(call, PIKorvid::removeRasterSet(rasterSet),
          "Failed to RemoveRasterSet; check console and/or Plug-in console for error messages");
}

void addAltitudeLayer(Call& call)
{
  const Terrain::AddAltitudeLayer& add = call.argument<Terrain::AddAltitudeLayer>();
  int rasterSet = 0, id = 0;
  if (!hostInt(call, add.rastersetid(), "rasterSetId", rasterSet))
    return;
  // The message carries no sphere, unlike AddTextureLayer, so altitude layers go on
  // DEFAULT_SPHERE. removeAltitudeLayer uses the same sphere, which keeps the two a matching pair.
  const int status = PIKorvid::addAltitudeLayer(DEFAULT_SPHERE, rasterSet, add.layername(), &id);
  created(call, status, id, "Failed to AddAltitudeLayer; check console and/or Plug-in console for error messages");
}

void removeAltitudeLayer(Call& call)
{
  int layer = 0;
  if (!hostInt(call, call.argument<Terrain::RemoveAltitudeLayer>().layerid(), "layerId", layer))
    return;
  removed(call, PIKorvid::removeAltitudeLayer(DEFAULT_SPHERE, layer),
          "Failed to RemoveAltitudeLayer; check console and/or Plug-in console for error messages");
}

// ---- the layer list and the layer getters

void getTerrainLayers(Call& call)
{
  std::vector<int> layers;
  if (PIKorvid::getTerrainLayers(layers) != 0) {
    call.failed("Failed to GetTerrainLayers; check console and/or Plug-in console for error messages");
    return;
  }
  // Reached only on success, so an empty list means that the host has no layers to report. The ids
  // are widened so that the getters and removers below and above accept them as they are.
  auto& out = *call.reply<TR>().mutable_idlist();
  for (const int layer : layers)
    out.Add(widened(layer));
}

// A getter of one layer, the layer id named by the claimed field.
template <std::uint64_t (TC::*Get)() const>
bool layerArgument(Call& call, const char* field, int& layer)
{
  // The accessor is a template argument and `field` is only the name shown in a refusal; nothing
  // ties the two together, so callers have to keep them in step. The inner parentheses are needed
  // because a call binds tighter than .* does.
  return hostInt(call, (call.command<TC>().*Get)(), field, layer);
}

void getLayerName(Call& call)
{
  int layer = 0;
  // The host returns the name without a status, so there is no failure to report: whatever comes
  // back is the answer. When the id is refused, the host is not asked.
  if (layerArgument<&TC::getlayername>(call, "getLayerName", layer))
    call.reply<TR>().set_name(PIKorvid::getLayerName(layer));
}

void getTextureLayerActive(Call& call)
{
  int layer = 0;
  if (layerArgument<&TC::gettexturelayeractive>(call, "getTextureLayerActive", layer))
    call.reply<TR>().set_active(PIKorvid::getTextureLayerActive(layer));
}

void getTextureLayerFilenameOrUrl(Call& call)
{
  int layer = 0;
  // Answers in the reply field `name`, as getLayerName does; the client tells the two apart by the
  // command it sent.
  if (layerArgument<&TC::gettexturelayerfilenameorurl>(call, "getTextureLayerFilenameOrUrl", layer))
    call.reply<TR>().set_name(PIKorvid::getTextureLayerFilenameOrUrl(layer));
}

// A negative value (or none at all) is the host's failure.
void answerNonNegative(Call& call, double value, const char* failed)
{
  // Written as a negated >= and not as value < 0.0, because every comparison with NaN is false:
  // NaN >= 0.0 is false and the negation reports a failure, while NaN < 0.0 would let it through
  // as an answer. Exactly 0.0 passes.
  if (!(value >= 0.0)) {
    call.failed(failed);
    return;
  }
  call.reply<TR>().set_doubleval(value);
}

void getTextureLayerTransparency(Call& call)
{
  int layer = 0;
  if (layerArgument<&TC::gettexturelayertransparency>(call, "getTextureLayerTransparency", layer))
    answerNonNegative(call, PIKorvid::getTextureLayerTransparency(layer),
                      "Failed to GetTextureLayerTransparency; check console and/or Plug-in console for error messages");
}

void getTextureLayerAltitude(Call& call)
{
  int layer = 0;
  if (layerArgument<&TC::gettexturelayeraltitude>(call, "getTextureLayerAltitude", layer))
    answerNonNegative(call, PIKorvid::getTextureLayerAltitude(layer),
                      "Failed to GetTextureLayerAltitude; check console and/or Plug-in console for error messages");
}

// Each text lists all the arguments of its command, so the same one serves every REQUIRE step of
// the row, whichever argument is missing.
const char MISSING_ACTIVE[] = "Command failed, missing argument. One of: layerId, active";
const char MISSING_SCALAR[] = "Command failed, missing argument. One of: layerId, scalar";
const char MISSING_CLOUD[] =
    "Command failed, missing argument. One of: layerId, useCloudTransparency, opaqueThreshold, clearThreshold";
const char MISSING_ALTITUDE[] = "Command failed, missing argument.  One of: layerId, altitude";

// A REQUIRE step is what separates a missing argument from one sent with its default value, since
// the handlers read both alike. Rows with no steps leave the checking of 64-bit ids to hostInt in
// their handlers. The TEXTURE step has to stay with AddInMemoryGeographicRasterSet, whose handler
// relies on the texture it finds.
constexpr CommandRow TERRAIN_ROWS[] = {
    {"SetTextureLayerActive", claim<&TC::has_settexturelayeractive>,
     {{Arg::REQUIRE, "layerId", MISSING_ACTIVE}, {Arg::REQUIRE, "active", MISSING_ACTIVE}}, setTextureLayerActive},
    {"SetTextureLayerTransparency", claim<&TC::has_settexturelayertransparency>,
     {{Arg::REQUIRE, "layerId", MISSING_SCALAR}, {Arg::REQUIRE, "scalar", MISSING_SCALAR}}, setTextureLayerTransparency},
    {"SetTextureLayerCloudTransparency", claim<&TC::has_settexturelayercloudtransparency>,
     {{Arg::REQUIRE, "layerId", MISSING_CLOUD},
      {Arg::REQUIRE, "useCloudTransparency", MISSING_CLOUD},
      {Arg::REQUIRE, "opaqueThreshold", MISSING_CLOUD},
      {Arg::REQUIRE, "clearThreshold", MISSING_CLOUD}},
     setTextureLayerCloudTransparency},
    {"SetTextureLayerAltitude", claim<&TC::has_settexturelayeraltitude>,
     {{Arg::REQUIRE, "layerId", MISSING_ALTITUDE}, {Arg::REQUIRE, "altitude", MISSING_ALTITUDE}}, setTextureLayerAltitude},
    {"AddProjectedTextureRasterSet", claim<&TC::has_addset>, {}, addProjectedTextureRasterSet},
    {"AddTextureLayer", claim<&TC::has_addlayer>, {}, addTextureLayer},
    {"RemoveTextureLayer", claim<&TC::has_removelayer>, {}, removeTextureLayer},
    {"FindSphere", claim<&TC::has_findsphere>, {}, findSphere},
    {"AddSqliteDbFileRasterSet", claim<&TC::has_addsqlitedbfilerasterset>, {}, addSqliteDbFileRasterSet},
    {"AddGeoreferencedFileRasterSet", claim<&TC::has_addgeoreferencedfilerasterset>, {}, addGeoreferencedFileRasterSet},
    {"AddInMemoryGeographicRasterSet", claim<&TC::has_addinmemorygeographicrasterset>,
     {{Arg::TEXTURE, "textureId", "Invalid Texture ID."}}, addInMemoryGeographicRasterSet},
    {"SetRasterSetExtents", claim<&TC::has_setrastersetextents>, {}, setRasterSetExtents},
    {"RemoveRasterSet", claim<&TC::has_removerasterset>, {}, removeRasterSet},
    {"GetTerrainLayers", claim<&TC::has_getterrainlayers>, {}, getTerrainLayers},
    {"GetLayerName", claim<&TC::has_getlayername>, {}, getLayerName},
    {"GetTextureLayerActive", claim<&TC::has_gettexturelayeractive>, {}, getTextureLayerActive},
    {"GetTextureLayerTransparency", claim<&TC::has_gettexturelayertransparency>, {}, getTextureLayerTransparency},
    {"GetTextureLayerAltitude", claim<&TC::has_gettexturelayeraltitude>, {}, getTextureLayerAltitude},
    {"GetTextureLayerFilenameOrUrl", claim<&TC::has_gettexturelayerfilenameorurl>, {}, getTextureLayerFilenameOrUrl},
    {"AddAltitudeLayer", claim<&TC::has_addaltitudelayer>, {}, addAltitudeLayer},
    {"RemoveAltitudeLayer", claim<&TC::has_removealtitudelayer>, {}, removeAltitudeLayer},
    {"SetAltitudeLayerActive", claim<&TC::has_setaltitudelayeractive>, {}, setAltitudeLayerActive},
};

}  // namespace

const CommandTable& terrainCommands()
{
  // Made once, on first use, and never destroyed before the program ends, so callers may keep the
  // reference. The has_terrain, terrain and mutable_terrain accessors tie the rows to the terrain
  // part of the request and of the reply; they have to name the same part.
  static const CommandTable table(
      "PIKorvidTerrain", korvidPart<&RemoteApi::PIKorvid::Command::has_terrain, &RemoteApi::PIKorvid::Command::terrain>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_terrain>, TC::default_instance(), TERRAIN_ROWS,
      firstClaimed<TERRAIN_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
