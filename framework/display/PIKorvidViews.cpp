/*
 * Sends view and camera requests to the view service, one catch-all record per request. Integer
 * slot 0 is the operation; where a status is returned, slot 1 is preloaded with the failure value
 * that comes back if the host writes nothing: 2 for position reads, -1 for saving a view file and
 * setting the field of view, 1 for tethers. Text queries preload string slot 0 in the same way.
 * The void requests drop the host's answer, so their callers cannot see a refusal.
 */
#include "framework/display/PIKorvidViews.h"

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
using detail::addressOf;
using detail::flag;

namespace
{
// Carries the requests that consist of an operation and names; the order of the names is part of
// the request, as in changeView, where the view comes before the viewport.
void viewRequest(int operation, std::initializer_list<std::string> names)
{
  PICatchAllCall(PI_SERVICE_VIEWS).ints({operation}).strings(names).send();
}

// The host writes straight into the caller's three doubles, so they keep their earlier values when
// nothing answers and the preset status 2 is returned.
int positionRequest(int operation, double* a, double* b, double* c)
{
  return PICatchAllCall(PI_SERVICE_VIEWS).ints({operation, 2}).pointers({a, b, c}).send().intAt(1, 2);
}
}

void cycleEyeView(bool forward) { PICatchAllCall(PI_SERVICE_VIEWS).ints({PI_VIEW_CYCLE_EYE, flag(forward)}).send(); }

void createView(const std::string& name) { viewRequest(PI_VIEW_CREATE, {name}); }

void changeView(const std::string& viewName, const std::string& viewport)
{
  viewRequest(PI_VIEW_CHANGE, {viewName, viewport});
}

void deleteView(const std::string& name) { viewRequest(PI_VIEW_DELETE, {name}); }

void changeFrustum(double frustum1, double frustum2, double frustum3, double frustum4, const std::string& viewport,
                   bool flagValue)
{
  PICatchAllCall(PI_SERVICE_VIEWS)
      .ints({PI_VIEW_CHANGE_FRUSTUM, flag(flagValue)})
      .doubles({frustum1, frustum2, frustum3, frustum4})
      .strings({viewport})
      .send();
}

// Slot 1 holds the frame count here, not a status preset, as nothing is read back.
void motionFrame(const std::string& newView, unsigned int frames, const std::string& viewport)
{
  PICatchAllCall(PI_SERVICE_VIEWS)
      .ints({PI_VIEW_MOTION_FRAME, static_cast<int>(frames)})
      .strings({newView, viewport})
      .send();
}

void motionTime(const std::string& newView, double duration, const std::string& viewport)
{
  PICatchAllCall(PI_SERVICE_VIEWS)
      .ints({PI_VIEW_MOTION_TIME})
      .doubles({duration})
      .strings({newView, viewport})
      .send();
}

void motionStop(const std::string& viewport) { viewRequest(PI_VIEW_MOTION_STOP, {viewport}); }

// "MainView" goes out in the slot the answer is read from, so it is also the result when the host
// leaves the slot alone.
std::string getCurrentViewport()
{
  return PICatchAllCall(PI_SERVICE_VIEWS).ints({PI_VIEW_CURRENT_VIEWPORT}).strings({"MainView"}).send().stringAt(0);
}

std::string getCurrentViewPort() { return getCurrentViewport(); }

// The name doubles as the preset answer: getting the same name back can mean that the host wrote
// nothing.
std::string getViewString(const std::string& viewName)
{
  return PICatchAllCall(PI_SERVICE_VIEWS).ints({PI_VIEW_STRING}).strings({viewName}).send().stringAt(0);
}

void loadViewFile(const std::string& fileName) { viewRequest(PI_VIEW_LOAD_FILE, {fileName}); }

int saveViewFile(const std::string& fileName)
{
  return PICatchAllCall(PI_SERVICE_VIEWS).ints({PI_VIEW_SAVE_FILE, -1}).strings({fileName}).send().intAt(1, -1);
}

// Both angles are sent in either case; the flag in slot 2 tells the host whether the horizontal
// one counts.
int setViewportFov(const std::string& viewport, double fovDeg, bool useFovX, double fovXDeg)
{
  return PICatchAllCall(PI_SERVICE_VIEWS)
      .ints({PI_VIEW_SET_FOV, -1, flag(useFovX)})
      .doubles({fovDeg, fovXDeg})
      .strings({viewport})
      .send()
      .intAt(1, -1);
}

int tetherCamera(const std::string& viewport, unsigned long id)
{
  return PICatchAllCall(PI_SERVICE_VIEWS)
      .ints({PI_VIEW_TETHER, 1})
      .pointers({&id})
      .strings({viewport})
      .send()
      .intAt(1, 1);
}

void setCameraCenterPos(double lat, double lon, double alt)
{
  PICatchAllCall(PI_SERVICE_VIEWS).ints({PI_VIEW_SET_CENTER}).doubles({lat, lon, alt}).send();
}

void setCameraRAE(double range, double azimuth, double elevation)
{
  PICatchAllCall(PI_SERVICE_VIEWS).ints({PI_VIEW_SET_RAE}).doubles({range, azimuth, elevation}).send();
}

int getCameraCenterPos(double* lat, double* lon, double* alt) { return positionRequest(PI_VIEW_GET_CENTER, lat, lon, alt); }

int getCameraRAE(double* range, double* azimuth, double* elevation)
{
  return positionRequest(PI_VIEW_GET_RAE, range, azimuth, elevation);
}

int getEyePosition(double* lat, double* lon, double* alt) { return positionRequest(PI_VIEW_GET_EYE, lat, lon, alt); }

unsigned long getCameraTetherId(const std::string& viewport)
{
  // Starts at 0 so that an unanswered request reads the same as a camera without a tether.
  unsigned long id = 0;
  PICatchAllCall(PI_SERVICE_VIEWS).ints({PI_VIEW_GET_TETHER_ID}).pointers({&id}).strings({viewport}).send();
  return id;
}

int tetherCamera(const std::string& viewport, const std::vector<unsigned long>& ids)
{
  return PICatchAllCall(PI_SERVICE_VIEWS)
      .ints({PI_VIEW_TETHER_IDS, 1})
      .pointers({addressOf(ids)})
      .strings({viewport})
      .send()
      .intAt(1, 1);
}

// The host fills the caller's vector object through its address, so both sides must share the same
// std::vector layout.
int getCameraTetherIds(std::vector<unsigned long>& ids, const std::string& viewport)
{
  return PICatchAllCall(PI_SERVICE_VIEWS)
      .ints({PI_VIEW_GET_TETHER_IDS, 1})
      .pointers({&ids})
      .strings({viewport})
      .send()
      .intAt(1, 1);
}
}
