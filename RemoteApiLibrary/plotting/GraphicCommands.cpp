// Drawings on plots: GOG overlay files the plotting host loads onto a plot, and
// the circles, geographic circles and animated lines it draws itself. The
// client knows an overlay by an id of the GOG map and a graphic by an id of the
// graphics map (both shared with the display host's commands); the host by
// their handles. Unknown plots, overlays and graphics never reach the host.

#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/plotting/PITavlixOverlays.h"

namespace RemoteApiLibrary {

namespace {
using PT = RemoteApi::PITavlix::Command;
using PR = RemoteApi::PITavlix::Response;
namespace TX = RemoteApi::PITavlix;

constexpr char TEXT_INVALID_GOG_ID[] = "Invalid GOG ID.";
constexpr char TEXT_INVALID_GRAPHIC_ID[] = "Invalid Graphic ID.";

// The host handle of a client overlay id (refused when unknown, null then).
void* gogOf(Call& call, std::uint64_t clientId)
{
  void* gog = call.ids().gogInterface(clientId);
  if (gog == nullptr)
    call.refuse(TEXT_INVALID_GOG_ID);
  return gog;
}

UTILS::UnitType_t unitOf(RemoteApi::Constants::UnitType unit) { return static_cast<UTILS::UnitType_t>(unit); }

// Pairs a drawn graphic with the supplied or an automatic id; a graphic the
// host did not draw is reported with the command's text.
template <class A>
void answerGraphic(Call& call, const A& argument, void* graphic, const char* failure)
{
  if (graphic == PITavlix::BAD_GRAPHIC) {
    call.failed(failure);
    return;
  }
  call.reply<PR>().add_ids(
      call.ids().tavlixGraphicsCreateId(argument.has_suppliedid(), argument.suppliedid(), graphic));
}
}  // namespace

void loadGogFile(Call& call)
{
  const auto& a = call.argument<TX::LoadGogFile>();
  int plot = 0;
  if (!plotOf(call, a.plotid(), plot))
    return;
  void* gog = PITavlix::loadGOGFile(plot, a.gogfilename(), a.relativegog());
  if (gog == nullptr) {
    call.failed("Failed to execute LoadGogFile; check console and/or Plug-in console for error messages");
    return;
  }
  call.reply<PR>().add_ids(call.ids().gogCreateId(a.has_suppliedid(), a.suppliedid(), gog));
}

// A refused unloading leaves the overlay paired; once unloaded its id is unknown.
void unloadGogFile(Call& call)
{
  const auto& a = call.argument<TX::UnloadGogFile>();
  int plot = 0;
  if (!plotOf(call, a.plotid(), plot))
    return;
  void* gog = gogOf(call, a.gogfile());
  if (gog == nullptr)
    return;
  if (PITavlix::unloadGOGFile(plot, gog) != 0) {
    call.failed("Failed to execute UnloadGogFile; check console and/or Plug-in console for error messages");
    return;
  }
  if (call.ids().gogRemoveByPluginId(a.gogfile()) != 0)
    call.failed("Failed to remove GOG ID from internal mappings; check console and/or Plug-in console for error "
                "messages");
}

void showGogFile(Call& call)
{
  const auto& a = call.argument<TX::ShowGogFile>();
  void* gog = gogOf(call, a.gogfile());
  if (gog != nullptr && PITavlix::showGOGFile(gog, a.show()) != 0)
    call.failed("Failed to execute ShowGogFile; check console and/or Plug-in console for error messages");
}

void isGogShown(Call& call)
{
  if (void* gog = gogOf(call, call.command<PT>().isgogshown()))
    call.reply<PR>().set_state(PITavlix::isGOGShown(gog));
}

void getGogFileName(Call& call)
{
  if (void* gog = gogOf(call, call.command<PT>().getgogfilename()))
    call.reply<PR>().set_filename(PITavlix::getGOGFilename(gog));
}

void retrieveGogList(Call& call)
{
  int plot = 0;
  if (!plotOf(call, call.command<PT>().retrievegoglist(), plot))
    return;
  std::vector<void*> gogs;
  PITavlix::retrieveGOGList(plot, &gogs);
  auto& reply = call.reply<PR>();  // present even without an overlay
  for (void* gog : gogs)
    reply.add_ids(call.ids().gogPlugin(gog));
}

void getGOGOverrideColor(Call& call)
{
  if (void* gog = gogOf(call, call.command<PT>().getgogoverridecolor()))
    call.reply<PR>().set_color(PITavlix::getGOGOverrideColor(gog));
}

void setGOGOverrideColor(Call& call)
{
  const auto& a = call.argument<TX::SetGOGOverrideColor>();
  void* gog = gogOf(call, a.gogfile());
  if (gog != nullptr && PITavlix::setGOGOverrideColor(gog, a.color()) != 0)
    call.failed("Failed to execute SetGOGOverrideColor; check console and/or Plug-in console for error messages");
}

void createCircle(Call& call)
{
  const auto& a = call.argument<TX::CreateCircle>();
  int plot = 0;
  if (!plotOf(call, a.plotid(), plot))
    return;
  answerGraphic(call, a,
                PITavlix::createCircle(plot, a.centerx(), a.centery(), a.radiusx(), a.radiusy(), unitOf(a.unitsx()),
                                       unitOf(a.unitsy()), a.color(), a.linewidth(), a.begintime(), a.endtime(),
                                       a.filled()),
                "Failed to execute CreateCircle; check console and/or Plug-in console for error messages");
}

void createGeoCircle(Call& call)
{
  const auto& a = call.argument<TX::CreateGeoCircle>();
  int plot = 0;
  if (!plotOf(call, a.plotid(), plot))
    return;
  answerGraphic(call, a,
                PITavlix::createGeoCircle(plot, a.latradians(), a.lonradians(), a.radiusmeters(), a.color(),
                                          a.linewidth(), a.begintime(), a.endtime(), a.filled()),
                "Failed to execute CreateGeoCircle; check console and/or Plug-in console for error messages");
}

void createAnimatedLine(Call& call)
{
  const auto& a = call.argument<TX::CreateAnimatedLine>();
  int plot = 0;
  if (!plotOf(call, a.plotid(), plot))
    return;
  answerGraphic(call, a,
                PITavlix::createAnimatedLine(plot, a.x1(), a.y1(), a.x2(), a.y2(), unitOf(a.unitsx()),
                                             unitOf(a.unitsy()), a.stipple1(), a.stipple2(), a.color1(), a.color2(),
                                             a.linewidth(), a.shiftspersecond(), a.begintime(), a.endtime()),
                "Failed to execute CreateAnimatedLine; check console and/or Plug-in console for error messages");
}

// An unknown graphic is refused before the host is asked; a refused removal
// leaves the graphic paired.
void removeGraphic(Call& call)
{
  const auto& a = call.argument<TX::RemoveGraphic>();
  int plot = 0;
  if (!plotOf(call, a.plotid(), plot))
    return;
  void* graphic = call.ids().tavlixGraphicsInterface(a.graphic());
  if (graphic == nullptr) {
    call.refuse(TEXT_INVALID_GRAPHIC_ID);
    return;
  }
  if (PITavlix::removeGraphic(plot, graphic) != 0) {
    call.failed("Failed to execute RemoveGraphic; check console and/or Plug-in console for error messages");
    return;
  }
  if (call.ids().tavlixGraphicsRemoveByPluginId(a.graphic()) != 0)
    call.failed("Failed to remove Plot Graphic ID from internal mappings; check console and/or Plug-in console for "
                "error messages");
}

}  // namespace RemoteApiLibrary
