#ifndef KORV_STANDIN_HOST_DISPLAY_VIEWS_H
#define KORV_STANDIN_HOST_DISPLAY_VIEWS_H

// The stand-in's cameras and named views. Every viewport has a camera: a centre
// (latitude and longitude in radians, altitude in metres), a range (metres), an
// azimuth and an elevation (radians) about the centre, fields of view (degrees),
// the frustum values a plug-in set, and the entities it is tethered to. A view is
// a camera saved under a name; views travel as text, one line per view.
//
// The stand-in's screen is kScreenWidth x kScreenHeight pixels; a viewport covers
// its extents of it (percent or pixels, as created), "MainView" the whole screen.
// Screen positions are viewport pixels from the top-left corner, y downwards.

#include <map>
#include <string>
#include <vector>

namespace korvStandin
{
typedef unsigned long EntityId;

struct Camera
{
  double latitude = 0.0;
  double longitude = 0.0;
  double altitude = 0.0;
  double range = 20000000.0;
  double azimuth = 0.0;
  double elevation = -1.5707963267948966;  // looking straight down
  double fovDeg = 45.0;                     // vertical
  bool useFovX = false;
  double fovXDeg = 0.0;
  std::vector<double> frustum;  // the four values last set; empty when none
  bool frustumFlag = false;
  std::vector<EntityId> tether;  // empty: not tethered
};

// The last view motion asked of a viewport. The stand-in moves at once.
struct ViewMotion
{
  std::string view;
  bool byFrames = false;
  unsigned int frames = 0;
  double duration = 0.0;
  bool stopped = false;
};

// A geodetic position: radians, radians, metres.
struct GeoPosition
{
  double latitude = 0.0;
  double longitude = 0.0;
  double altitude = 0.0;
};

// Pixel size of a viewport.
struct ScreenSize
{
  double width = 0.0;
  double height = 0.0;
};

constexpr double kScreenWidth = 1280.0;
constexpr double kScreenHeight = 1024.0;

// Whether the centre, range and angles can be used (finite, latitude and
// elevation within [-pi/2, pi/2], range positive); the reason when not.
bool validCentre(double lat, double lon, double alt, std::string& why);
bool validRae(double range, double azimuth, double elevation, std::string& why);
// A field of view in degrees: finite, in (0, 180).
bool validFov(double degrees);

// Where the eye of `camera` is, seen from a centre `centre` (the camera's own,
// or the tethered entities').
GeoPosition eyePosition(const Camera& camera, const GeoPosition& centre);
// The viewport pixel a position falls on; false when it is behind the eye, off the
// viewport or hidden by the earth.
bool projectToScreen(const Camera& camera, const GeoPosition& centre, const ScreenSize& size,
                     const GeoPosition& point, double& x, double& y);
// The point of the earth's surface (the WGS-84 ellipsoid) at a viewport pixel;
// false when the pixel is off the viewport or shows no earth.
bool screenToEarth(const Camera& camera, const GeoPosition& centre, const ScreenSize& size, double x, double y,
                   GeoPosition& out);

class Views
{
public:
  // The camera of a viewport, made on first use with the default camera.
  Camera& camera(const std::string& viewport) { return cameras_[viewport]; }
  const Camera* findCamera(const std::string& viewport) const;
  const std::map<std::string, Camera>& cameras() const { return cameras_; }
  void forgetCamera(const std::string& viewport) { cameras_.erase(viewport); }

  // Saves `camera` as a view; a view of that name is replaced. Refused for an
  // empty name.
  bool save(const std::string& name, const Camera& camera);
  bool remove(const std::string& name);
  const Camera* find(const std::string& name) const;
  const std::map<std::string, Camera>& all() const { return views_; }
  // The view after (or before) `from` in name order, wrapping round; empty when
  // there is none.
  std::string neighbour(const std::string& from, bool forward) const;

  // One line of text for a view: "view", the name and the camera's numbers, as
  // tab-separated fields (TextFiles.h).
  static std::string line(const std::string& name, const Camera& camera);
  // Every view, a header line first.
  std::string text() const;
  // Adds (or replaces) the views of a text made by text(); false, changing
  // nothing, with the reason, when a line is malformed.
  bool load(const std::string& text, std::string& why);

  std::map<std::string, ViewMotion>& motions() { return motions_; }
  const std::map<std::string, ViewMotion>& motions() const { return motions_; }
  // The view file last loaded or saved.
  const std::string& viewFile() const { return viewFile_; }
  void setViewFile(const std::string& name) { viewFile_ = name; }
  // The view the eye cycle stands on.
  std::string& cycleView() { return cycleView_; }

private:
  std::map<std::string, Camera> cameras_;
  std::map<std::string, Camera> views_;
  std::map<std::string, ViewMotion> motions_;
  std::string viewFile_;
  std::string cycleView_;
};
}

#endif
