// The draw commands (the `draw` part of the display Command): animated lines and
// circles in the scene, and GOG overlays loaded from files or text, shown,
// recoloured, listed, written back out and attached to entities; and whether an
// entity takes a projector's image.

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorvidFiles.h"
#include "framework/display/PIKorvidGOG.h"
#include "framework/display/PIKorvidGraphics.h"
#include "framework/display/PIKorvidPreferences.h"

namespace RemoteApiLibrary {
namespace {

namespace Draw = RemoteApi::PIKorvid::Draw;
using DC = Draw::Command;
using DR = Draw::Response;

// The host's answer for a line or circle it did not make.
constexpr int HOST_NO_GRAPHIC = INT_MAX;

const char* const INVALID_GOG_ID = "Invalid GOG ID.";
const char* const UNDEFINED_ENTITY_ID = "Undefined entity ID.";

// The overlay a client id names; an unknown id is refused before any call.
bool gog(Call& call, std::uint64_t clientId, void*& handle)
{
  // The handle is overwritten even when the id is unknown, and is then null, so callers may use it
  // only after a true result.
  handle = call.ids().gogInterface(clientId);
  if (handle != nullptr)
    return true;
  // The refusal is written here, so a caller that gets false returns without touching the reply
  // again.
  call.refuse(INVALID_GOG_ID);
  return false;
}

// An entity to attach an overlay to: 0 (or none) attaches nothing; any other id
// must be known.
bool attachTo(Call& call, std::uint64_t clientId, std::uint64_t& hostId)
{
  // Set first, so that a client id of 0 gives the host id 0, which the load calls take as no
  // entity.
  hostId = 0;
  if (clientId == 0)
    return true;
  return call.entity(clientId, hostId, UNDEFINED_ENTITY_ID);
}

// ---- lines and circles

void recordGraphic(Call& call, int hostId, bool supplied, std::uint32_t suppliedId, const char* failed)
{
  // Only INT_MAX means failure. Any other number, 0 and negative ones included, is taken as the
  // host's id of a new graphic.
  if (hostId == HOST_NO_GRAPHIC) {
    call.failed(failed);
    return;
  }
  // An absent suppliedId still reads as a number, so the flag goes along to tell a chosen id from
  // a missing one.
  call.reply<DR>().set_id(call.ids().graphicsCreateId(supplied, suppliedId, hostId));
}

void createAnimatedLine(Call& call)
{
  // The row has no steps, so a field the client left out reaches the host as its default value.
  // The arguments go by position and many neighbours share a type: begin point, end point,
  // stipples, colours, then the rest. A swapped pair would still compile.
  const Draw::CreateAnimatedLine& l = call.argument<Draw::CreateAnimatedLine>();
  const int id = PIKorvid::createAnimatedLine(l.latbeginrad(), l.lonbeginrad(), l.altbeginmet(), l.latendrad(),
                                              l.lonendrad(), l.altendmet(), l.stipple1(), l.stipple2(), l.color1(),
                                              l.color2(), l.linewidth(), l.arcsegments(), l.shiftspersecond(),
                                              l.begintime(), l.endtime(), l.disabledepth());
  recordGraphic(call, id, l.has_suppliedid(), l.suppliedid(),
                "Failed to create animated line; check console and/or Plug-in console for error messages");
}

// Circles are recorded through recordGraphic like lines, so both draw their client ids from the
// same graphics map.
void createCircle(Call& call)
{
  const Draw::CreateCircle& c = call.argument<Draw::CreateCircle>();
  const int id = PIKorvid::createCircle(c.latcenterrad(), c.loncenterrad(), c.altcentermeters(), c.radiusmeters(),
                                        c.color(), c.linewidth(), c.begintime(), c.endtime(), c.disabledepth());
  recordGraphic(call, id, c.has_suppliedid(), c.suppliedid(),
                "Failed to create circle; check console and/or Plug-in console for error messages");
}

void removeAnimatedLine(Call& call)
{
  const std::uint64_t id = call.command<DC>().removeanimatedline();
  // Read before the mapping is dropped, since afterwards the id leads nowhere. With client id 3
  // mapped to host id 12, the 12 is fetched, 3 is removed from the map, and the host is asked to
  // remove 12.
  const int host = call.ids().graphicsInterface(id);
  // The mapping goes first: an id it does not hold names no line, and the host
  // is not asked to remove one.
  if (call.ids().graphicsRemoveByPluginId(id) == 1) {
    call.failed("Failed to remove Graphics ID from internal mappings; check console and/or Plug-in console for error "
                "messages");
    return;
  }
  PIKorvid::removeAnimatedLine(host);
}

// ---- overlays

void loadGogFile(Call& call)
{
  const Draw::LoadGogFile& load = call.argument<Draw::LoadGogFile>();
  std::uint64_t entity = 0;
  // The entity is resolved before the load, so an unknown id leaves no overlay behind in the host.
  if (!attachTo(call, load.id(), entity))
    return;
  void* handle = PIKorvid::loadGOGFile(load.file(), entity, load.finalized());
  if (handle == nullptr) {
    call.failed("Failed to load GOG file; check console and/or Plug-in console for error messages");
    return;
  }
  // The overlay gets its client id only now that the host has returned a handle; the other overlay
  // commands find it through that id.
  call.reply<DR>().set_id(call.ids().gogCreateId(load.has_suppliedid(), load.suppliedid(), handle));
}

void unloadGogFile(Call& call)
{
  const std::uint64_t id = call.command<DC>().unloadgogfile();
  void* handle = nullptr;
  if (!gog(call, id, handle))
    return;
  // Here the host goes first and the mapping second, the reverse of removeAnimatedLine: if the
  // unload fails, the client's id still names the overlay and can be used again.
  if (PIKorvid::unloadGOGFile(handle) != 0) {
    call.failed("Failed to unload GOG file; check console and/or Plug-in console for error messages");
    return;
  }
  // A return of 1 means the map did not drop the id. The overlay is already unloaded at this
  // point, so the reply reports a failure of the mapping alone.
  if (call.ids().gogRemoveByPluginId(id) == 1)
    call.failed("Failed to remove GOG ID from internal mappings; check console and/or Plug-in console for error "
                "messages");
}

void showGogFile(Call& call)
{
  const Draw::ShowGogFile& show = call.argument<Draw::ShowGogFile>();
  void* handle = nullptr;
  // The order within the condition matters: for an unknown id gog has already refused the command,
  // and the short circuit keeps the null handle from the host and the second text from the reply.
  // The two colour setters are built the same way.
  if (gog(call, show.id(), handle) && PIKorvid::showGOGFile(handle, show.show()) != 0)
    call.failed("Failed to show GOG file; check console and/or Plug-in console for error messages");
}

void setGogFillColor(Call& call)
{
  // The fill and line colour commands share this message type, so only the host call and the
  // failure text tell them apart.
  const Draw::GogColor& color = call.argument<Draw::GogColor>();
  void* handle = nullptr;
  if (gog(call, color.id(), handle) && PIKorvid::setGOGFillColor(handle, color.color()) != 0)
    call.failed("Failed to set GOG fill color; check console and/or Plug-in console for error messages");
}

void setGogLineColor(Call& call)
{
  const Draw::GogColor& color = call.argument<Draw::GogColor>();
  void* handle = nullptr;
  if (gog(call, color.id(), handle) && PIKorvid::setGOGLineColor(handle, color.color()) != 0)
    call.failed("Failed to set GOG line color; check console and/or Plug-in console for error messages");
}

void getGogObject(Call& call)
{
  // This lookup runs the other way from gog: the host finds the overlay and returns a handle,
  // which gogPlugin then turns into the client's id.
  void* handle = PIKorvid::getGOGObject(call.command<DC>().getgogobject());
  if (handle == nullptr) {
    call.failed("Failed to get GOG Object; check console and/or Plug-in console for error messages");
    return;
  }
  call.reply<DR>().set_id(call.ids().gogPlugin(handle));
}

void getGogFilename(Call& call)
{
  void* handle = nullptr;
  if (!gog(call, call.command<DC>().getgogfilename(), handle))
    return;
  std::string name;
  if (PIKorvid::getGOGFilename(handle, &name) != 0) {
    call.failed("Failed to get GOG filename; check console and/or Plug-in console for error messages");
    return;
  }
  // A single name still goes into the repeated filenames field, the one getGogFiles fills, so a
  // client reads both replies alike.
  call.reply<DR>().add_filenames(std::move(name));
}

void getGogFiles(Call& call)
{
  std::vector<std::string> names;
  if (PIKorvid::getGOGFiles(&names) != 0) {
    call.failed("Failed to get GOG files; check console and/or Plug-in console for error messages");
    return;
  }
  // Taken before the loop, so the draw part is in the reply even when no files are loaded. The
  // names are moved out of the local vector, which is not read again.
  auto& out = *call.reply<DR>().mutable_filenames();
  for (std::string& name : names)
    out.Add(std::move(name));
}

void getAllGogObjects(Call& call)
{
  std::vector<void*> handles;
  // The storage type is the command's own field, cast by number, so the protocol's values must
  // match GOGStorageType.
  if (PIKorvid::getAllGOGObjects(&handles, static_cast<PIKorvid::GOGStorageType>(call.command<DC>().getallgogobjects())) !=
      0) {
    call.failed("Failed to get All GOG Objects; check console and/or plugin console for error messages");
    return;
  }
  // The part comes with the first id.
  for (void* handle : handles)
    call.reply<DR>().add_idlist(call.ids().gogPlugin(handle));
}

void loadGogStream(Call& call)
{
  const Draw::LoadGogStream& load = call.argument<Draw::LoadGogStream>();
  std::uint64_t entity = 0;
  // As in loadGogFile, the entity is settled before the host loads anything; here the field is
  // called platformid, and 0 again attaches nothing.
  if (!attachTo(call, load.platformid(), entity))
    return;
  // The stream is a local that ends with this handler, so the host has to read the text during the
  // call and may not keep a reference to it.
  std::istringstream in(load.gogdata());
  void* handle = PIKorvid::loadGOGStream(in, entity);
  if (handle == nullptr) {
    call.failed("Failed to load GOG stream; check console and/or plugin console for error messages");
    return;
  }
  call.reply<DR>().set_id(call.ids().gogCreateId(load.has_suppliedid(), load.suppliedid(), handle));
}

void serializeGogToStream(Call& call)
{
  void* handle = nullptr;
  if (!gog(call, call.command<DC>().serializegogtostream(), handle))
    return;
  // Collects the text apart from the reply, so a serialisation that fails midway sends no partial
  // overlay.
  std::ostringstream out;
  if (PIKorvid::serializeGOGToStream(handle, out) != 0) {
    call.failed("Failed to serialize GOG to stream; check console and/or plugin console for error messages");
    return;
  }
  call.reply<DR>().set_data(out.str());
}

void setEntityAcceptsProjector(Call& call)
{
  const Draw::EntityAcceptsProjector& accepts = call.argument<Draw::EntityAcceptsProjector>();
  // host(0) and host(1) are the results of the row's two ENTITY steps in their order, entityId and
  // then projectorId. Reordering those steps would swap the entity and the projector without any
  // compile error.
  if (PIKorvid::setEntityAcceptsProjector(call.host(0), call.host(1), accepts.drawontop()) != 0)
    call.failed("Failed set entity accepts projector; check console and/or plugin console for error messages");
}

void getGogHost(Call& call)
{
  void* handle = nullptr;
  if (!gog(call, call.command<DC>().getgoghost(), handle))
    return;
  const unsigned long entity = PIKorvid::getGOGHost(handle);
  // An overlay attached to nothing is a normal answer: the host's 0 goes out as 0 without a map
  // lookup. Any other host id is translated into the client's entity id.
  call.reply<DR>().set_id(entity == 0 ? 0 : call.ids().entityPlugin(entity));
}

// Most rows have no steps, since graphics and overlay ids live in maps of their own and the
// handlers look them up. Only SetEntityAcceptsProjector takes nothing but entity ids to resolve,
// so it leaves the lookup to ENTITY steps. A new command that reads call.host() needs such steps
// too.
constexpr CommandRow DRAW_ROWS[] = {
    {"CreateAnimatedLine", claim<&DC::has_createanimatedline>, {}, createAnimatedLine},
    {"CreateCircle", claim<&DC::has_createcircle>, {}, createCircle},
    {"RemoveAnimatedLine", claim<&DC::has_removeanimatedline>, {}, removeAnimatedLine},
    {"LoadGogFile", claim<&DC::has_loadgogfile>, {}, loadGogFile},
    {"UnloadGogFile", claim<&DC::has_unloadgogfile>, {}, unloadGogFile},
    {"ShowGogFile", claim<&DC::has_showgogfile>, {}, showGogFile},
    {"SetGogFillColor", claim<&DC::has_setgogfillcolor>, {}, setGogFillColor},
    {"SetGogLineColor", claim<&DC::has_setgoglinecolor>, {}, setGogLineColor},
    {"GetGogObject", claim<&DC::has_getgogobject>, {}, getGogObject},
    {"GetGogFilename", claim<&DC::has_getgogfilename>, {}, getGogFilename},
    {"GetGogFiles", claim<&DC::has_getgogfiles>, {}, getGogFiles},
    {"GetAllGogObjects", claim<&DC::has_getallgogobjects>, {}, getAllGogObjects},
    {"LoadGogStream", claim<&DC::has_loadgogstream>, {}, loadGogStream},
    {"SerializeGogToStream", claim<&DC::has_serializegogtostream>, {}, serializeGogToStream},
    {"SetEntityAcceptsProjector", claim<&DC::has_setentityacceptsprojector>,
     {{Arg::ENTITY, "entityId", "Invalid Entity Unique ID."}, {Arg::ENTITY, "projectorId", "Invalid Projector Unique ID."}},
     setEntityAcceptsProjector},
    {"GetGOGHost", claim<&DC::has_getgoghost>, {}, getGogHost},
};

}  // namespace

const CommandTable& drawCommands()
{
  // Built on the first call and kept for the life of the program, so callers may hold on to the
  // reference.
  static const CommandTable table(
      "PIKorvidDraw", korvidPart<&RemoteApi::PIKorvid::Command::has_draw, &RemoteApi::PIKorvid::Command::draw>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_draw>, DC::default_instance(), DRAW_ROWS,
      firstClaimed<DRAW_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
