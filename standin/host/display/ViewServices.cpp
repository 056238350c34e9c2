// Views and cameras (418). Camera requests without a viewport name act on the
// current viewport.

#include <vector>

#include "framework/display/PIDisplayServices.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
// Applies a view to a camera, keeping what a view does not carry (the tether and
// the frustum).
void applyView(Camera& camera, const Camera& view)
{
  // The copies must be taken before the assignment, which overwrites the whole camera, tether and
  // frustum included.
  const std::vector<EntityId> tether = camera.tether;
  const std::vector<double> frustum = camera.frustum;
  const bool frustumFlag = camera.frustumFlag;
  camera = view;
  camera.tether = tether;
  camera.frustum = frustum;
  camera.frustumFlag = frustumFlag;
}
}

// Dispatches on the sub-operation. Operations that report a status in ints[1] mostly set it to 1
// first and to 0 at the end, so an early return through refuse_ leaves the failure standing.
// Checks come before changes: a refused request leaves the camera as it was.
void DisplayFamily::serveViews_(Host& host)
{
  serveCatchAll(host, PI_SERVICE_VIEWS, [this](CatchAllArgs& a) {
    const int op = a.subOperation();
    // The viewport a request names (strings[i]); refused when unknown.
    auto viewportAt = [&](std::size_t i, const char* what, std::string& out) -> bool {
      // Filled before the check so that the refusal can name the viewport that was asked for.
      out = a.stringAt(i);
      if (a.hasStrings(i + 1) && viewportExists(out))
        return true;
      refuse_(what, "unknown viewport \"" + out + "\"");
      return false;
    };
    std::string viewport;
    std::string why;
    switch (op)
    {
    case PI_VIEW_CYCLE_EYE:
    {
      // Steps from the name last cycled to, in name order and wrapping at the ends. A nonzero
      // ints[1] goes forward, zero goes back.
      const std::string next = views_.neighbour(views_.cycleView(), a.intAt(1, 1) != 0);
      if (next.empty())
        return refuse_("cycleEyeView", "there are no views");
      // Remembered so that the next request goes on from here. The name came from the stored views
      // just now, so the find below cannot return null.
      views_.cycleView() = next;
      applyView(views_.camera(currentViewport()), *views_.find(next));
      break;
    }
    case PI_VIEW_CREATE:
      // Saving under a name already in use replaces that view. The tether is dropped by save, so a
      // view made from a tethered camera is only a place to look from.
      if (!views_.save(a.stringAt(0), views_.camera(currentViewport())))
        return refuse_("createView", "a view needs a name");
      break;
    case PI_VIEW_CHANGE:
    case PI_VIEW_MOTION_FRAME:
    case PI_VIEW_MOTION_TIME:
    {
      const char* what = op == PI_VIEW_CHANGE ? "changeView" : op == PI_VIEW_MOTION_FRAME ? "motionFrame" : "motionTime";
      // The view is strings[0] and the viewport strings[1]; both must be known before the camera
      // is touched.
      const Camera* view = views_.find(a.stringAt(0));
      if (view == nullptr)
        return refuse_(what, "unknown view \"" + a.stringAt(0) + "\"");
      if (!viewportAt(1, what, viewport))
        return;
      // Tested ahead of applyView, so a motion with a bad duration does not move the camera.
      if (op == PI_VIEW_MOTION_TIME && !(a.hasDoubles(1) && std::isfinite(a.doubleAt(0)) && a.doubleAt(0) >= 0.0))
        return refuse_(what, "the duration must be finite and not negative");
      // A motion puts the camera at its final view at once, just as a plain change does; what
      // follows only records how the motion was asked for.
      applyView(views_.camera(viewport), *view);
      if (op != PI_VIEW_CHANGE)
      {
        ViewMotion motion;
        motion.view = a.stringAt(0);
        motion.byFrames = op == PI_VIEW_MOTION_FRAME;
        motion.frames = static_cast<unsigned int>(a.intAt(1));
        motion.duration = a.doubleAt(0);
        // Only the measure that was asked for is kept: a motion by frames has duration 0, and one
        // by time has 0 frames.
        if (motion.byFrames)
          motion.duration = 0.0;
        else
          motion.frames = 0;
        // One motion is kept per viewport, so this replaces an earlier one there, whether stopped
        // or not.
        views_.motions()[viewport] = motion;
      }
      break;
    }
    case PI_VIEW_DELETE:
      if (!views_.remove(a.stringAt(0)))
        return refuse_("deleteView", "unknown view \"" + a.stringAt(0) + "\"");
      break;
    case PI_VIEW_CHANGE_FRUSTUM:
    {
      if (!viewportAt(0, "changeFrustum", viewport))
        return;
      if (!a.hasDoubles(4))
        return refuse_("changeFrustum", "needs four values");
      Camera& camera = views_.camera(viewport);
      // Takes the first four values and ignores further ones; the count check above keeps the end
      // iterator within the list.
      camera.frustum.assign(a.r.doubles.begin(), a.r.doubles.begin() + 4);
      camera.frustumFlag = a.intAt(1) != 0;
      break;
    }
    case PI_VIEW_MOTION_STOP:
    {
      if (!viewportAt(0, "motionStop", viewport))
        return;
      // Stopping marks the recorded motion and keeps it. A viewport without a motion is not
      // refused, and the camera stays at the view it was already given.
      auto it = views_.motions().find(viewport);
      if (it != views_.motions().end())
        it->second.stopped = true;
      break;
    }
    case PI_VIEW_CURRENT_VIEWPORT: a.setString(0, currentViewport()); break;
    case PI_VIEW_STRING:
    {
      const Camera* view = views_.find(a.stringAt(0));
      if (view == nullptr)
        return refuse_("getViewString", "unknown view \"" + a.stringAt(0) + "\"");
      // The name arrives in strings[0] and the answer is written to strings[0], so the line is
      // built before the name is replaced.
      a.setString(0, Views::line(a.stringAt(0), *view));
      break;
    }
    case PI_VIEW_LOAD_FILE:
    {
      std::string text;
      // The text is parsed only once the file was read. A failed load changes no view, and the
      // view file's name is set only after both steps succeed.
      if (!readTextFile(a.stringAt(0), text, why) || !views_.load(text, why))
        return refuse_("loadViewFile", why);
      views_.setViewFile(a.stringAt(0));
      break;
    }
    case PI_VIEW_SAVE_FILE:
      a.setInt(1, 1);
      // A failed write is reported through the host rather than by refuse_, and ints[1] stays 1.
      if (!writeTextFile(a.stringAt(0), views_.text(), why))
        return host_->reportFileNotWritten("saveViewFile: " + why);
      views_.setViewFile(a.stringAt(0));
      a.setInt(1, 0);
      break;
    case PI_VIEW_SET_FOV:
    {
      // ints {19, answer, useFovX}, doubles {fov, fovX}
      a.setInt(1, 1);
      if (!viewportAt(0, "setViewportFov", viewport))
        return;
      const bool useX = a.intAt(2) != 0;
      // Both values must be passed, but the horizontal one is range-checked only when it is to be
      // used.
      if (!a.hasDoubles(2) || !validFov(a.doubleAt(0)) || (useX && !validFov(a.doubleAt(1))))
        return refuse_("setViewportFov", "a field of view must lie in (0, 180) degrees");
      Camera& camera = views_.camera(viewport);
      camera.fovDeg = a.doubleAt(0);
      camera.useFovX = useX;
      camera.fovXDeg = a.doubleAt(1);
      a.setInt(1, 0);
      break;
    }
    case PI_VIEW_TETHER:
    case PI_VIEW_TETHER_IDS:
    {
      a.setInt(1, 1);
      if (!viewportAt(0, "tetherCamera", viewport))
        return;
      std::vector<EntityId> ids;
      // The single form passes the address of one id, the list form a pointer to a vector; both
      // end in the same list, so the rules below apply to either.
      if (op == PI_VIEW_TETHER)
        ids.push_back(idAt(a, 0));
      else if (const auto* list = static_cast<const std::vector<unsigned long>*>(a.pointerAt(0)))
        ids.assign(list->begin(), list->end());
      else
        return refuse_("tetherCamera", "no list of entities");
      // Id 0 (or an empty list) unties the camera.
      if (ids.size() == 1 && ids[0] == 0)
        ids.clear();
      // Each id is checked before the tether is stored, so one unknown entity leaves the old
      // tether whole. Zero unties only when it stands alone: in {5, 0} it is looked up like
      // another id.
      for (EntityId id : ids)
      {
        if (!entityExists_(id))
          return refuse_("tetherCamera", "unknown entity " + std::to_string(id));
      }
      views_.camera(viewport).tether = ids;
      a.setInt(1, 0);
      break;
    }
    case PI_VIEW_SET_CENTER:
    {
      // The validator runs only when three values are present, so `why` is still empty when they
      // are not and the message is chosen to match.
      if (!a.hasDoubles(3) || !validCentre(a.doubleAt(0), a.doubleAt(1), a.doubleAt(2), why))
        return refuse_("setCameraCenterPos", a.hasDoubles(3) ? why : "needs a position");
      Camera& camera = views_.camera(currentViewport());
      // Latitude and longitude are in radians, as validCentre's limit of pi/2 shows, unlike the
      // fields of view, which are in degrees.
      camera.latitude = a.doubleAt(0);
      camera.longitude = a.doubleAt(1);
      camera.altitude = a.doubleAt(2);
      break;
    }
    case PI_VIEW_SET_RAE:
    {
      if (!a.hasDoubles(3) || !validRae(a.doubleAt(0), a.doubleAt(1), a.doubleAt(2), why))
        return refuse_("setCameraRAE", a.hasDoubles(3) ? why : "needs range, azimuth and elevation");
      Camera& camera = views_.camera(currentViewport());
      camera.range = a.doubleAt(0);
      camera.azimuth = a.doubleAt(1);
      camera.elevation = a.doubleAt(2);
      break;
    }
    case PI_VIEW_GET_CENTER:
    case PI_VIEW_GET_RAE:
    case PI_VIEW_GET_EYE:
    {
      // The centre comes from cameraCentre and not straight from the camera's fields, and the eye
      // is worked out from that same centre.
      const Camera& camera = views_.camera(currentViewport());
      const GeoPosition centre = cameraCentre(camera);
      if (op == PI_VIEW_GET_CENTER)
      {
        writeAt(a, 0, centre.latitude);
        writeAt(a, 1, centre.longitude);
        writeAt(a, 2, centre.altitude);
      }
      else if (op == PI_VIEW_GET_RAE)
      {
        writeAt(a, 0, camera.range);
        writeAt(a, 1, camera.azimuth);
        writeAt(a, 2, camera.elevation);
      }
      else
      {
        // Returns before anything is written: the plug-in's three values and ints[1] stay as they
        // were passed in.
        if (withholdEye_)
          return;
        const GeoPosition eye = eyePosition(camera, centre);
        writeAt(a, 0, eye.latitude);
        writeAt(a, 1, eye.longitude);
        writeAt(a, 2, eye.altitude);
      }
      a.setInt(1, 0);
      break;
    }
    case PI_VIEW_GET_TETHER_ID:
    {
      if (!viewportAt(0, "getCameraTetherId", viewport))
        return;
      const Camera& camera = views_.camera(viewport);
      // Answers 0 for an untethered camera, the same value that unties one. With several tethered
      // entities this gives the first.
      writeAt<unsigned long>(a, 0, camera.tether.empty() ? 0 : camera.tether.front());
      break;
    }
    case PI_VIEW_GET_TETHER_IDS:
    {
      a.setInt(1, 1);
      auto* list = static_cast<std::vector<unsigned long>*>(a.pointerAt(0));
      if (list == nullptr)
        return refuse_("getCameraTetherIds", "no list to fill");
      if (!viewportAt(0, "getCameraTetherIds", viewport))
        return;
      const Camera& camera = views_.camera(viewport);
      // Replaces what the plug-in's vector held; an untethered camera leaves it empty, still with
      // status 0.
      list->assign(camera.tether.begin(), camera.tether.end());
      a.setInt(1, 0);
      break;
    }
    default: refuse_("view service", operationText(a));
    }
  });
}
}
