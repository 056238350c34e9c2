#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDVIEWS_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDVIEWS_H

// The host's named views and the camera of its viewports. Views and viewports are
// named by strings; "MainView" is the main viewport. Camera centre and eye:
// latitude and longitude in radians, altitude in metres; range in metres, azimuth
// and elevation in radians about the centre; fields of view in degrees. The camera
// requests without a viewport name act on the current viewport.

#include <string>
#include <vector>

namespace PIKorvid
{
void cycleEyeView(bool forward);
// Saves the current viewport's camera as a view of that name.
void createView(const std::string& name);
void changeView(const std::string& viewName, const std::string& viewport);
void deleteView(const std::string& name);
void changeFrustum(double frustum1, double frustum2, double frustum3, double frustum4, const std::string& viewport,
                   bool flag);
// Moves the viewport to the view over a number of frames / over `duration` seconds.
void motionFrame(const std::string& newView, unsigned int frames, const std::string& viewport);
void motionTime(const std::string& newView, double duration, const std::string& viewport);
void motionStop(const std::string& viewport);
// "MainView" without a host.
std::string getCurrentViewport();
std::string getCurrentViewPort();
// The host's text of the view; the name itself without a host.
std::string getViewString(const std::string& viewName);
void loadViewFile(const std::string& fileName);
// Status; -1 without a host.
int saveViewFile(const std::string& fileName);
// Vertical field of view, and the horizontal one when `useFovX`. Status; -1 without a host.
int setViewportFov(const std::string& viewport, double fovDeg, bool useFovX, double fovXDeg);

// Tethers the viewport's camera to the entity. Status; 1 without a host.
int tetherCamera(const std::string& viewport, unsigned long id);
void setCameraCenterPos(double lat, double lon, double alt);
void setCameraRAE(double range, double azimuth, double elevation);
// Status, 2 without a host; the outputs are written only on an answer.
int getCameraCenterPos(double* lat, double* lon, double* alt);
int getCameraRAE(double* range, double* azimuth, double* elevation);
int getEyePosition(double* lat, double* lon, double* alt);
// The entity the viewport's camera is tethered to; 0 when none.
unsigned long getCameraTetherId(const std::string& viewport);
// Tethers the camera to the centroid of the entities. Status; 1 without a host.
int tetherCamera(const std::string& viewport, const std::vector<unsigned long>& ids);
// Fills `ids` with the entities the camera is tethered to. Status; 1 without a host.
int getCameraTetherIds(std::vector<unsigned long>& ids, const std::string& viewport);
}

#endif
