// The head-up-display window commands (the `hudWindow` part of the display
// Command, served by the miscellaneous commands): windows named by their text,
// positions in percent of the view, sizes in pixels.

#include <string>
#include <vector>

#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorvidHud.h"

namespace RemoteApiLibrary {
namespace {

namespace Hud = RemoteApi::PIKorvid::HudWindow;
using HC = Hud::Command;
using HR = Hud::Response;

// Every host call answers 0 on success; anything else is this one failure.
bool succeeded(Call& call, int status)
{
  // Success leaves the call untouched. Any other status, say 1 or -1, records the failure and
  // gives false, on which a handler with a reply to fill has to return; handlers with nothing to
  // answer ignore the result.
  if (status == 0)
    return true;
  call.failed(TEXT_CHECK_CONSOLE_PERIOD);
  return false;
}

void registerHudWindow(Call& call)
{
  // An absent position reads as the message's default one, so the host is still called, with the
  // default percentages.
  const Hud::HudNameAndPosition& at = call.argument<Hud::HudNameAndPosition>();
  succeeded(call, PIKorvid::registerHudWindow(at.name(), at.position().xpercent(), at.position().ypercent()));
}

// The claimed field is the window's name itself, so there is no argument message to unpack.
void removeHudWindow(Call& call) { succeeded(call, PIKorvid::removeHudWindow(call.command<HC>().removehudwindow())); }

void getAllHudWindows(Call& call)
{
  // Names are gathered in a local list first, so a failed host call puts none of them into the
  // reply.
  std::vector<std::string> names;
  if (!succeeded(call, PIKorvid::getAllHudWindows(&names)))
    return;
  // The part is answered also when it holds no name.
  auto& out = *call.reply<HR>().mutable_names();
  // The loop variable is a non-const reference so that each string can be moved out; the local
  // list is not read again.
  for (std::string& name : names)
    out.Add(std::move(name));
}

void getHudWindowPosition(Call& call)
{
  // The host fills these through pointers; they are copied to the reply after the status check, so
  // the zeros are not answered for a failed call.
  double x = 0.0;
  double y = 0.0;
  if (!succeeded(call, PIKorvid::getHudWindowPosition(call.command<HC>().gethudwindowposition(), &x, &y)))
    return;
  Hud::HudPosition& out = *call.reply<HR>().mutable_position();
  out.set_xpercent(x);
  out.set_ypercent(y);
}

void setHudWindowPosition(Call& call)
{
  // Takes the same message as registering a window, and an absent position falls back to the
  // defaults in the same way.
  const Hud::HudNameAndPosition& at = call.argument<Hud::HudNameAndPosition>();
  succeeded(call, PIKorvid::setHudWindowPosition(at.name(), at.position().xpercent(), at.position().ypercent()));
}

void resetHudWindowPosition(Call& call)
{
  succeeded(call, PIKorvid::resetHudWindowPosition(call.command<HC>().resethudwindowposition()));
}

// The claim alone is the request: no field of the command is read.
void resetAllHudWindowPositions(Call& call) { succeeded(call, PIKorvid::resetAllHudWindowPositions()); }

void getHudWindowSize(Call& call)
{
  // The edges are declared, passed and answered in the order left, bottom, right, top. All four
  // have the same type, so the compiler would not notice two of them swapped.
  double left = 0.0;
  double bottom = 0.0;
  double right = 0.0;
  double top = 0.0;
  if (!succeeded(call, PIKorvid::getHudWindowSize(call.command<HC>().gethudwindowsize(), &left, &bottom, &right, &top)))
    return;
  Hud::HudSize& out = *call.reply<HR>().mutable_size();
  out.set_leftpixel(left);
  out.set_bottompixel(bottom);
  out.set_rightpixel(right);
  out.set_toppixel(top);
}

void setHudWindowSize(Call& call)
{
  const Hud::SetHudWindowSize& set = call.argument<Hud::SetHudWindowSize>();
  const Hud::HudSize& size = set.size();
  // The same edge order as in reading the size, so a size that was read can be sent back field by
  // field.
  succeeded(call, PIKorvid::setHudWindowSize(set.name(), size.leftpixel(), size.bottompixel(), size.rightpixel(),
                                             size.toppixel()));
}

// No row checks its arguments, so an empty or unknown window name reaches the host, whose status
// decides the outcome.
constexpr CommandRow HUD_WINDOW_ROWS[] = {
    {"RegisterHudWindow", claim<&HC::has_registerhudwindow>, {}, registerHudWindow},
    {"RemoveHudWindow", claim<&HC::has_removehudwindow>, {}, removeHudWindow},
    {"GetAllHudWindows", claim<&HC::has_getallhudwindows>, {}, getAllHudWindows},
    {"GetHudWindowPosition", claim<&HC::has_gethudwindowposition>, {}, getHudWindowPosition},
    {"SetHudWindowPosition", claim<&HC::has_sethudwindowposition>, {}, setHudWindowPosition},
    {"ResetHudWindowPosition", claim<&HC::has_resethudwindowposition>, {}, resetHudWindowPosition},
    {"ResetAllHudWindowPositions", claim<&HC::has_resetallhudwindowpositions>, {}, resetAllHudWindowPositions},
    {"GetHudWindowSize", claim<&HC::has_gethudwindowsize>, {}, getHudWindowSize},
    {"SetHudWindowSize", claim<&HC::has_sethudwindowsize>, {}, setHudWindowSize},
};

}  // namespace

const CommandTable& hudWindowCommands()
{
  // The table carries the same name as the one from miscellaneousCommands(), but its rows look
  // into the hudWindow part and answer in that part of the Response.
  static const CommandTable table(
      "Miscellaneous", korvidPart<&RemoteApi::PIKorvid::Command::has_hudwindow, &RemoteApi::PIKorvid::Command::hudwindow>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_hudwindow>, HC::default_instance(), HUD_WINDOW_ROWS,
      firstClaimed<HUD_WINDOW_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
