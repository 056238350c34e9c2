// The view and camera commands (the `view` part of the display Command): eye
// views, named views and view files, the camera's tether, centre and range, the
// eye position, view motions, the field of view and the overhead mode. Commands
// that name a viewport make it current for their host calls and make the one
// that was current before current again on every path.

#include <cstdint>
#include <string>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/common/PIViewports.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/display/PIKorvidViews.h"

namespace RemoteApiLibrary {
namespace {

namespace View = RemoteApi::PIKorvid::View;
using VC = View::Command;
using VR = View::Response;

const char* const CHECK_CONSOLE_FULL_STOP = "Command failed. Check console for error messages.";

// The viewport that is current when it is made, current again when it goes.
class ViewportSwitch {
public:
  // The current name is copied out before a switch can happen, so saved() goes on naming the
  // original viewport even after to() has been called several times.
  ViewportSwitch() : saved_(PIKorvid::getCurrentViewport()) {}
  // Restoring here covers early returns after a host failure as well as the normal end. An object
  // on which to() was never called simply sets the viewport that was already current.
  ~ViewportSwitch() { PICommon::setViewport(saved_); }
  // A copy would restore the viewport a second time, possibly after another command had switched
  // it, so there is exactly one owner per switch.
  ViewportSwitch(const ViewportSwitch&) = delete;
  ViewportSwitch& operator=(const ViewportSwitch&) = delete;

  void to(const std::string& name) { PICommon::setViewport(name); }
  const std::string& saved() const { return saved_; }

private:
  std::string saved_;
};

// PIKorvid::cycleEyeView takes no viewport argument and works on the current one. An empty name
// therefore needs no switch, while a given name has to be made current for the length of the call.
void cycleEyeView(Call& call)
{
  const View::CycleEyeView& cycle = call.argument<View::CycleEyeView>();
  if (cycle.viewport().empty()) {
    PIKorvid::cycleEyeView(cycle.forwardcycle());
    return;
  }
  ViewportSwitch current;
  current.to(cycle.viewport());
  PIKorvid::cycleEyeView(cycle.forwardcycle());
}

void changeView(Call& call)
{
  const View::ChangeView& change = call.argument<View::ChangeView>();
  // The host call takes the viewport by name, so nothing is switched here; an empty name is
  // replaced by that of the current viewport.
  PIKorvid::changeView(change.viewname(), change.viewport().empty() ? PIKorvid::getCurrentViewport() : change.viewport());
}

void getCurrentViewport(Call& call) { call.reply<VR>().set_viewport(PIKorvid::getCurrentViewport()); }

void getViewString(Call& call)
{
  VR& out = call.reply<VR>();
  out.set_viewstring(PIKorvid::getViewString(call.command<VC>().getviewstring()));
}

void saveViewFile(Call& call)
{
  // This command has its own body instead of passText because the host reports a status, and a
  // nonzero one has to reach the client as a failure.
  if (PIKorvid::saveViewFile(call.command<VC>().saveviewfile()) != 0)
    call.failed(CHECK_CONSOLE_FULL_STOP);
}

// The entity ids of a centroid tether, all known, or a refusal.
bool centroidIds(Call& call, const View::CentroidTether& tether, std::vector<unsigned long>& hostIds)
{
  // Stops at the first unknown id, leaving the ids before it in hostIds. The caller must drop the
  // list when this returns false. An empty tether gives true and an empty list.
  for (const std::uint64_t id : tether.ids()) {
    std::uint64_t host = 0;
    if (!call.entity(id, host, "Command failed. An ID in centroidTether.ids is not a valid entity ID"))
      return false;
    hostIds.push_back(host);
  }
  return true;
}

// Works in two passes over the same oneof: the first validates and translates ids to the host's,
// the second makes the host calls. A new kind of camera position needs a case in both, or it falls
// into the centroid default.
void setCameraInfo(Call& call)
{
  const View::CameraInfo& info = call.argument<View::CameraInfo>();
  // Everything is checked before the first call: a refused command changes nothing.
  std::uint64_t tether = 0;
  std::vector<unsigned long> centroid;
  switch (info.CameraInfoOneof_case()) {
  case View::CameraInfo::kTetherId:
    if (!call.entity(info.tetherid(), tether, "Command failed. tetherId is not valid entity id"))
      return;
    break;
  case View::CameraInfo::kCameraCenterPos: {
    const View::CameraCenterPos& centre = info.cameracenterpos();
    if (!centre.has_latinradians() || !centre.has_loninradians() || !centre.has_altmeters()) {
      call.refuse("setCameraCenterPos command failed, missing argument. One of: latInRadians, lonInRadians, altMeters");
      return;
    }
    break;
  }
  // Reached for a centroid tether and also when no position was given. In the latter case
  // centroidtether() is the empty default message, so centroid stays empty and nothing is refused.
  default:
    if (!centroidIds(call, info.centroidtether(), centroid))
      return;
    break;
  }
  // Only the range is required. An absent azimuth or elevation is not refused and goes to the host
  // as the message's default value.
  if (info.has_camerarae() && !info.camerarae().has_rangemeters()) {
    call.refuse("setCameraRAE command failed, missing argument: rangeMeters");
    return;
  }

  // Made only after the last check, so a refusal returns without touching the current viewport. It
  // must outlive the host calls below, since setCameraCenterPos and setCameraRAE name no viewport
  // and act on the current one.
  ViewportSwitch current;
  if (info.has_viewport())
    current.to(info.viewport());
  // tetherCamera wants the viewport by name. The reference stays valid because both the message
  // and the switch object live until the function ends.
  const std::string& target = info.has_viewport() ? info.viewport() : current.saved();
  switch (info.CameraInfoOneof_case()) {
  case View::CameraInfo::kTetherId: PIKorvid::tetherCamera(target, tether); break;
  case View::CameraInfo::kCameraCenterPos: {
    const View::CameraCenterPos& centre = info.cameracenterpos();
    PIKorvid::setCameraCenterPos(centre.latinradians(), centre.loninradians(), centre.altmeters());
    break;
  }
  // With an empty centroid the present tether or centre is left alone. A command holding only
  // cameraRAE with rangeMeters 5000 thus skips every position call and changes just the range and
  // angles.
  default:
    if (!centroid.empty())
      PIKorvid::tetherCamera(target, centroid);
    break;
  }
  if (info.has_camerarae()) {
    const View::CameraRAE& rae = info.camerarae();
    PIKorvid::setCameraRAE(rae.rangemeters(), rae.azimuthrad(), rae.elevationrad());
  }
}

// Answers with the viewport, then one of three position forms, then range and angles. The tether
// lookup takes the viewport by name, but the centre and RAE queries read the current viewport, so
// the switch has to stay in force to the end.
void getCameraInfo(Call& call)
{
  const std::string& name = call.command<VC>().getcamerainfo();
  View::CameraInfo& out = *call.reply<VR>().mutable_camerainfo();
  ViewportSwitch current;
  if (!name.empty())
    current.to(name);
  const std::string target = name.empty() ? current.saved() : name;
  out.set_viewport(target);
  std::vector<unsigned long> tethered;
  if (PIKorvid::getCameraTetherIds(tethered, target) != 0) {
    call.failed("getCameraInfo command failed, check console for error messages.");
    return;
  }
  // The number of tethered ids picks the form of the answer: none gives the centre position, one
  // gives tetherId, and two or more give centroidTether with the ids in the host's order. Host ids
  // are translated through call.ids() before they go out.
  if (tethered.empty()) {
    double lat = 0.0, lon = 0.0, alt = 0.0;
    if (PIKorvid::getCameraCenterPos(&lat, &lon, &alt) != 0) {
      call.failed("getCameraCenterPos command failed, check console for error messages.");
      return;
    }
    View::CameraCenterPos& centre = *out.mutable_cameracenterpos();
    centre.set_latinradians(lat);
    centre.set_loninradians(lon);
    centre.set_altmeters(alt);
  } else if (tethered.size() == 1) {
    out.set_tetherid(call.ids().entityPlugin(tethered.front()));
  } else {
    View::CentroidTether& centroid = *out.mutable_centroidtether();
    for (const unsigned long id : tethered)
      centroid.add_ids(call.ids().entityPlugin(id));
  }
  double range = 0.0, azimuth = 0.0, elevation = 0.0;
  if (PIKorvid::getCameraRAE(&range, &azimuth, &elevation) != 0) {
    call.failed("getCameraRAE command failed, check console for error messages.");
    return;
  }
  View::CameraRAE& rae = *out.mutable_camerarae();
  rae.set_rangemeters(range);
  rae.set_azimuthrad(azimuth);
  rae.set_elevationrad(elevation);
}

// An empty name asks about the viewport that is already current. The reply's eye position is
// filled only once the host call has succeeded, and it reuses the CameraCenterPos message for its
// three coordinates.
void getEyePosition(Call& call)
{
  const std::string& name = call.command<VC>().geteyeposition();
  ViewportSwitch current;
  if (!name.empty())
    current.to(name);
  double lat = 0.0, lon = 0.0, alt = 0.0;
  if (PIKorvid::getEyePosition(&lat, &lon, &alt) != 0) {
    call.failed(CHECK_CONSOLE_FULL_STOP);
    return;
  }
  View::CameraCenterPos& eye = *call.reply<VR>().mutable_eyeposition();
  eye.set_latinradians(lat);
  eye.set_loninradians(lon);
  eye.set_altmeters(alt);
}

void viewMotion(Call& call)
{
  const View::ViewMotion& motion = call.argument<View::ViewMotion>();
  // Frames win when a client sends both frames and a duration. The else branch relies on
  // viewMotionChecked having made sure that a duration is there.
  if (motion.has_frames())
    PIKorvid::motionFrame(motion.newview(), motion.frames(), motion.viewport());
  else
    PIKorvid::motionTime(motion.newview(), motion.duration(), motion.viewport());
}

void setViewportFov(Call& call)
{
  const View::SetFov& fov = call.argument<View::SetFov>();
  // Whether fovXDeg was sent is passed beside its value, so the host can tell an absent horizontal
  // angle from one that equals the default.
  if (PIKorvid::setViewportFov(fov.viewport(), fov.fovdeg(), fov.has_fovxdeg(), fov.fovxdeg()) != 0)
    call.failed("Command SetViewportFov failed. Check console for error messages.");
}

void getOverheadMode(Call& call)
{
  const std::string& name = call.command<VC>().getoverheadmode();
  if (name.empty()) {
    call.reply<VR>().set_overheadmode(PIKorvid::getOverheadMode());
    return;
  }
  // The mode is read while the named viewport is current; the switch restores the earlier one
  // after the reply has been set.
  ViewportSwitch current;
  current.to(name);
  call.reply<VR>().set_overheadmode(PIKorvid::getOverheadMode());
}

// Body of a command that hands its one text to the host.
template <void (*Wrapper)(const std::string&), const std::string& (VC::*Get)() const>
void passText(Call& call)
{
  // Get is the accessor of the command's text field and Wrapper the host function. Wrapper returns
  // void, so commands built this way have no host status to report.
  Wrapper((call.command<VC>().*Get)());
}

const char* const MISSING_MOTION = "Command failed, missing argument. One of: newView, (frames || duration)";

bool motionIsComplete(Call& call)
{
  const View::ViewMotion& motion = call.argument<View::ViewMotion>();
  return motion.has_newview() && (motion.has_frames() || motion.has_duration());
}

// This is the handler to put in the table. Calling viewMotion directly would send an incomplete
// motion to the host: a newView with neither frames nor duration would end up in motionTime.
void viewMotionChecked(Call& call)
{
  if (!motionIsComplete(call)) {
    call.refuse(MISSING_MOTION);
    return;
  }
  viewMotion(call);
}

// The order matters when a client fills several fields, since the first claimed row is the one
// that runs: createView beside changeView runs CreateView. DisplayTreeTest compares these names
// and their order exactly, so a new row has to be added there too.
constexpr CommandRow VIEW_ROWS[] = {
    {"CycleEyeView", claim<&VC::has_cycleeyeview>,
     {{Arg::REQUIRE, "forwardCycle", "Command failed, missing argument: forwardCycle"}}, cycleEyeView},
    {"CreateView", claim<&VC::has_createview>, {}, passText<PIKorvid::createView, &VC::createview>},
    {"ChangeView", claim<&VC::has_changeview>, {{Arg::REQUIRE, "viewName", "Command failed, missing argument viewName"}},
     changeView},
    {"GetCurrentViewport", claim<&VC::has_getcurrentviewport>, {}, getCurrentViewport},
    {"GetViewString", claim<&VC::has_getviewstring>, {}, getViewString},
    {"DeleteView", claim<&VC::has_deleteview>, {}, passText<PIKorvid::deleteView, &VC::deleteview>},
    {"LoadViewFile", claim<&VC::has_loadviewfile>, {}, passText<PIKorvid::loadViewFile, &VC::loadviewfile>},
    {"SaveViewFile", claim<&VC::has_saveviewfile>, {}, saveViewFile},
    {"SetCameraInfo", claim<&VC::has_setcamerainfo>, {}, setCameraInfo},
    {"GetCameraInfo", claim<&VC::has_getcamerainfo>, {}, getCameraInfo},
    {"GetEyePosition", claim<&VC::has_geteyeposition>, {}, getEyePosition},
    {"ViewMotion", claim<&VC::has_viewmotion>, {}, viewMotionChecked},
    {"MotionStop", claim<&VC::has_motionstop>, {}, passText<PIKorvid::motionStop, &VC::motionstop>},
    {"SetViewportFov", claim<&VC::has_setfov>, {}, setViewportFov},
    {"GetOverheadMode", claim<&VC::has_getoverheadmode>, {}, getOverheadMode},
};

}  // namespace

const CommandTable& viewCommands()
{
  // Built on the first call and the same object ever after, so callers may keep the reference and
  // compare tables by address.
  static const CommandTable table(
      "PIKorvidView", korvidPart<&RemoteApi::PIKorvid::Command::has_view, &RemoteApi::PIKorvid::Command::view>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_view>, VC::default_instance(), VIEW_ROWS,
      firstClaimed<VIEW_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
