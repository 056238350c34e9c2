/*
 * Turns the host's mouse events into edits of a circle, polygon or volume and mirrors the edited
 * values as host graphics. A press, motion or release goes through handleMouseEvent to the handler
 * for shapeType_, which changes the circle fields or a vertex list; updateTempLines_ then replaces
 * the preview and, in Draw mode, the handles. drawing_ gates this work, while grab_, buttonDown_
 * and dragIndex_ carry one drag from press to release. The ids of drawn graphics are kept in
 * previewIds_ and handleIds_, because a redraw removes the former graphics by id.
 */
#include "geofilter/PUGeoFilterFrame.h"

// The core headers before fx.h, which defines PI as a macro.
#include "core/Calculations.h"
#include "core/NumberText.h"
#include "core/Vec3.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUFoxUtils.h"

#include "foxwidgets/FUCheckIconList.h"
#include "foxwidgets/FUColorWell.h"
#include "foxwidgets/FUToggleButton.h"
#include "framework/binding/PIApplication.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataRecords.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/display/PIKorvidGraphics.h"
#include "framework/display/PIKorvidViews.h"
#include "framework/gui/PIRegistry.h"
#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterIcons.h"

namespace
{
using namespace FX;

// Mouse events of the host's view.
constexpr int MOUSE_LEFT_PRESS = 0;
constexpr int MOUSE_LEFT_RELEASE = 1;
constexpr int MOUSE_MOTION = 6;
constexpr int MOUSE_WHEEL = 9;

constexpr unsigned int WHITE = 0xffffffff;
// The edited shape is drawn about 40 % opaque.
constexpr unsigned int PREVIEW_ALPHA_MASK = 0xffffff66;
constexpr double PREVIEW_ALTITUDE = 1.0;  // metres
constexpr double ZONE_HANDLE_ALTITUDE = 2.0;
constexpr double PREVIEW_WIDTH = 2.0;
constexpr double HANDLE_WIDTH = 2.0;
constexpr double HIGHLIGHT_HANDLE_WIDTH = 4.0;
constexpr double RIM_WIDTH = 5.0;
constexpr double SELECTED_ZONE_WIDTH = 3.0;
constexpr double ZONE_WIDTH = 2.0;
// A handle's radius is the distance to the eye divided by this.
constexpr double HANDLE_SCALE = 150.0;
constexpr double DEFAULT_TOP_ALTITUDE = 1000.0;  // metres

// Zone colours (0xRRGGBBAA) and FOX colours (0xAABBGGRR) are byte-swapped.
unsigned int swapBytes(unsigned int c)
{
  // Reverses the four bytes, so 0x11223344 becomes 0x44332211. Applying it twice gives the input
  // back, which is why the same function converts in both directions.
  return ((c & 0xffu) << 24) | ((c & 0xff00u) << 8) | ((c >> 8) & 0xff00u) | (c >> 24);
}

double groundDistance(double lat1, double lon1, double lat2, double lon2)
{
  // Both altitudes are zero, so the height of a vertex has no influence on hit tests or on a drawn
  // radius.
  return korvCore::calculateGroundDist(korvCore::Vec3(lat1, lon1, 0.0), korvCore::Vec3(lat2, lon2, 0.0),
                                       korvCore::WGS_84, nullptr);
}

void append(std::vector<int>& to, const std::vector<int>& ids) { to.insert(to.end(), ids.begin(), ids.end()); }
}

// FOX searches this map before the base frame's, so an id listed here hides the base handler
// unless the method calls it. The FXMAPFUNCS entries cover every id between their two ends and so
// rely on the order of the base frame's ids.
FXDEFMAP(PUGeoFilterFrame) PUGeoFilterFrameMap[] = {
    FXMAPFUNC(SEL_COMMAND, PUGeoFilterFrame::ID_FILTER_COLOR, PUGeoFilterFrame::onCmdFilterColor),
    FXMAPFUNC(SEL_UPDATE, PUGeoFilterFrame::ID_FILTER_COLOR, PUGeoFilterFrame::onUpdFilterColor),
    FXMAPFUNC(SEL_COMMAND, PUGeoFilterFrame::ID_DRAW, PUGeoFilterFrame::onCmdDraw),
    FXMAPFUNC(SEL_UPDATE, PUGeoFilterFrame::ID_DRAW, PUGeoFilterFrame::onUpdDraw),
    FXMAPFUNC(SEL_COMMAND, PUGeoFilterFrame::ID_GEOFILTER_LIST, PUGeoFilterFrame::onCmdList),
    FXMAPFUNC(SEL_DOUBLECLICKED, PUGeoFilterFrame::ID_GEOFILTER_LIST, PUGeoFilterFrame::onDblClickList),
    FXMAPFUNC(SEL_COMMAND, PUGeoFilterFrame::ID_SHAPE, PUGeoFilterFrame::onCmdShape),
    FXMAPFUNCS(SEL_COMMAND, PUGeoFilterFrame::ID_CIRCLE_LAT, PUGeoFilterFrame::ID_CIRCLE_RADIUS,
               PUGeoFilterFrame::onCmdRedrawAfter),
    FXMAPFUNCS(SEL_COMMAND, PUGeoFilterFrame::ID_POLY_ADD, PUGeoFilterFrame::ID_POLY_CLEAR,
               PUGeoFilterFrame::onCmdRedrawAfter),
    FXMAPFUNCS(SEL_COMMAND, PUGeoFilterFrame::ID_VOL_ADD, PUGeoFilterFrame::ID_VOL_CLEAR,
               PUGeoFilterFrame::onCmdRedrawAfter),
    FXMAPFUNCS(SEL_UPDATE, PUGeoFilterFrame::ID_VOL_ADD, PUGeoFilterFrame::ID_VOL_REMOVE,
               PUGeoFilterFrame::onUpdVolButtons),
};
FXIMPLEMENT(PUGeoFilterFrame, FUGeoFilterFrame, PUGeoFilterFrameMap, ARRAYNUMBER(PUGeoFilterFrameMap))

PUGeoFilterFrame::PUGeoFilterFrame() = default;

PUGeoFilterFrame::PUGeoFilterFrame(FXComposite* parent, UTILS::GeoFilterManager* manager, FXuint opts, bool inRegion)
    : FUGeoFilterFrame(parent, manager, opts, inRegion, PIKorvid::runningInKORVID10())
{
  // The base frame was told only about the version-10 line; this flag is true in either host and
  // gates the drawing code below.
  inHost_ = PIKorvid::runningInKORVID() || PIKorvid::runningInKORVID10();
  // Outside the host the colour well, the button and the icon stay null.
  if (!inHost_)
    return;
  editIcon_ = geoFilterIcons::newEditIcon(getApp());
  auto* row = new FXHorizontalFrame(settingsHolder_, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXLabel(row, "Color:\tDouble-click to change the color of the zone", nullptr, LAYOUT_CENTER_Y);
  colorWell_ = new FUColorWell(row, swapBytes(color_), this, ID_FILTER_COLOR, 0);
  drawButton_ = new FUToggleButton(
      row, "Draw\tUse the mouse to draw zones within KORVID\tUse the mouse to draw zones within KORVID", editIcon_,
      this, ID_DRAW, BUTTON_NORMAL);
  drawFilters();
  if (manager_ != nullptr && !manager_->getGeoFilters().empty())
    PICommon::forceOpenGLRedraw();
}

PUGeoFilterFrame::~PUGeoFilterFrame()
{
  if (!inHost_)
    return;
  // A FOX button does not delete its icon, so the frame that created it has to.
  delete editIcon_;
  removeAnimatedLines_(handleIds_);
  removeAnimatedLines_(previewIds_);
}

// ---- host drawing ----

int PUGeoFilterFrame::drawCircleInKORVID_(double lat, double lon, double radius, double alt, unsigned int colour,
                                          double width)
{
  // A circle of no size (a preview before its radius is drawn, a handle while the eye
  // is unknown) is not asked for: the host would refuse it.
  if (!inHost_ || !(radius > 0.0 && std::isfinite(radius)))
    return PIKorvid::PI_NO_GRAPHIC;
  // The host takes the altitude before the radius, the reverse of this method's own parameters.
  return PIKorvid::createCircle(lat, lon, alt, radius, colour, width, 0.0, -1.0, false);
}

namespace
{
int drawLine(double lat1, double lon1, double alt1, double lat2, double lon2, double alt2, unsigned int colour,
             double width)
{
  return PIKorvid::createAnimatedLine(lat1, lon1, alt1, lat2, lon2, alt2, 0xffff, 0xffff, colour, colour, width, 50,
                                      0.0, 0.0, -1.0, false);
}

void keep(std::vector<int>& ids, int id)
{
  // Dropping refused ids here means the id lists hold only graphics that can be removed later.
  if (id != PIKorvid::PI_NO_GRAPHIC)
    ids.push_back(id);
}
}

std::vector<int> PUGeoFilterFrame::drawPolygonInKORVID_(const std::vector<BoundsData>& points, double alt,
                                                        unsigned int colour, double width)
{
  std::vector<int> ids;
  if (!inHost_)
    return ids;
  for (std::size_t i = 0; i < points.size(); ++i)
  {
    const BoundsData& a = points[i];
    // The modulo closes the outline: three points give the edges 0-1, 1-2 and 2-0. An empty list
    // never enters the loop, so there is no division by zero.
    const BoundsData& b = points[(i + 1) % points.size()];
    keep(ids, drawLine(a.lat, a.lon, alt, b.lat, b.lon, alt, colour, width));
  }
  return ids;
}

std::vector<int> PUGeoFilterFrame::drawVolumeInKORVID_(const std::vector<BoundsData>& points, unsigned int colour,
                                                       double width)
{
  std::vector<int> ids;
  if (!inHost_)
    return ids;
  const std::size_t n = points.size();
  // The list holds one face in its first half and the other in its second, in the same order, so
  // vertex i belongs with vertex i + h.
  const std::size_t h = n / 2;
  auto line = [&](std::size_t i, std::size_t j) {
    keep(ids, drawLine(points[i].lat, points[i].lon, points[i].alt, points[j].lat, points[j].lon, points[j].alt,
                       colour, width));
  };
  // A closed solid needs three vertices per face. With six points h is 3: the first face is
  // 0-1-2-0, the second 3-4-5-3, and the uprights are 0-3, 1-4 and 2-5, nine lines in all.
  if (n >= 6)
  {
    for (std::size_t i = 0; i < h; ++i)
      line(i, i + 1 < h ? i + 1 : 0);
    for (std::size_t i = h; i < n; ++i)
      line(i, i + 1 < n ? i + 1 : h);
    for (std::size_t i = 0; i < h; ++i)
      line(i, i + h);
  }
  else if (n >= 2)
  {
    for (std::size_t k = 0; k < h; ++k)
      line(k, k + 1);
  }
  return ids;
}

int PUGeoFilterFrame::drawHandleInKORVID_(double lat, double lon, double alt, unsigned int colour, double width)
{
  // An unknown eye position gives a radius of -1, which drawCircleInKORVID_ turns into no graphic.
  return drawCircleInKORVID_(lat, lon, getHandleRadius_(lat, lon), alt, colour, width);
}

void PUGeoFilterFrame::removeAnimatedLines_(std::vector<int>& ids)
{
  for (int id : ids)
    PIKorvid::removeAnimatedLine(id);
  // Emptying the list keeps a later call from removing the same ids a second time.
  ids.clear();
}

// ---- handles ----

double PUGeoFilterFrame::getHandleRadius_(double lat, double lon) const
{
  double eyeLat = 0.0;
  double eyeLon = 0.0;
  double eyeAlt = 0.0;
  // The host reports success as 0.
  if (!inHost_ || PIKorvid::getEyePosition(&eyeLat, &eyeLon, &eyeAlt) != 0)
    return -1.0;
  // Measured from the ground point of the handle to the eye in space: an eye 15000 m away gives a
  // radius of 100 m. Drawing and hit testing share this value, so the area that can be grabbed
  // grows with the visible circle.
  return korvCore::calculateSlant(korvCore::Vec3(lat, lon, 0.0), korvCore::Vec3(eyeLat, eyeLon, eyeAlt),
                                  korvCore::WGS_84, nullptr) /
         HANDLE_SCALE;
}

std::vector<PUGeoFilterFrame::BoundsData> PUGeoFilterFrame::getFilterBounds_(const UTILS::GeoFilter* zone) const
{
  std::vector<BoundsData> bounds;
  if (!inHost_)
    return bounds;
  if (zone != nullptr)
  {
    if (const auto* polygon = dynamic_cast<const UTILS::GeoFilter2DPolygon*>(zone))
    {
      for (const korvCore::Vec3& v : polygon->getVertices())
        bounds.push_back({v.x(), v.y(), 0.0});
    }
    else if (const auto* volume = dynamic_cast<const UTILS::GeoFilter3DVolume*>(zone))
    {
      for (const korvCore::Vec3& v : volume->getVertices())
        bounds.push_back({v.x(), v.y(), v.z()});
    }
    else if (const auto* circle = dynamic_cast<const UTILS::GeoFilterCircle*>(zone))
    {
      bounds.push_back({circle->getRefLat(), circle->getRefLon(), circle->getRefAlt()});
      bounds.push_back({circle->getRadius(), 0.0, 0.0});
    }
    // A zone of another class leaves the list empty, and so gets no handles and no hits.
    return bounds;
  }
  switch (shapeType_)
  {
    case SHAPE_POLYGON:
      for (FXint i = 0; i < polyList_->getNumItems(); ++i)
      {
        const double* v = vertex_(polyList_, i);
        bounds.push_back({v[0], v[1], 0.0});
      }
      break;
    case SHAPE_VOLUME:
      for (FXint i = 0; i < volList_->getNumItems(); ++i)
      {
        const double* v = vertex_(volList_, i);
        bounds.push_back({v[0], v[1], v[2]});
      }
      break;
    case SHAPE_CIRCLE:
      bounds.push_back({circleLat_, circleLon_, 0.0});
      bounds.push_back({radius_, 0.0, 0.0});
      break;
    default:
      break;
  }
  return bounds;
}

int PUGeoFilterFrame::getClosestHandleInRange_(double lat, double lon, const UTILS::GeoFilter* zone) const
{
  // The hit test below follows shapeType_, so a zone of another type cannot be grabbed until the
  // editor is switched to that type.
  if (!inHost_ || (zone != nullptr && zone->getType() != shapeType_))
    return -1;
  const std::vector<BoundsData> bounds = getFilterBounds_(zone);
  if (shapeType_ == SHAPE_POLYGON || shapeType_ == SHAPE_VOLUME)
  {
    int closest = -1;
    double closestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < bounds.size(); ++i)
    {
      const double r = getHandleRadius_(bounds[i].lat, bounds[i].lon);
      const double d = groundDistance(bounds[i].lat, bounds[i].lon, lat, lon);
      // The grab area is twice the drawn radius. With an unknown eye position r is -1, and no
      // distance is below -2. The strict comparison keeps the lower index on a tie, as between two
      // volume vertices that lie one above the other.
      if (d < 2.0 * r && d < closestDistance)
      {
        closest = static_cast<int>(i);
        closestDistance = d;
      }
    }
    return closest;
  }
  if (shapeType_ == SHAPE_CIRCLE && bounds.size() == 2)
  {
    const double r = getHandleRadius_(bounds[0].lat, bounds[0].lon);
    const double d = groundDistance(bounds[0].lat, bounds[0].lon, lat, lon);
    // bounds[1].lat holds the circle's radius, so e is the distance from the point to the rim.
    const double e = std::fabs(bounds[1].lat - d);
    // The rim wins only where it is nearer than the centre, which keeps the centre of a small
    // circle reachable. With a circle of 80 m and a handle of 50 m, a point 60 m out is 20 m from
    // the rim and gives 1; a point 30 m out is 50 m from the rim and gives 0.
    if (e < 2.0 * r && d > e)
      return 1;
    if (d < 2.0 * r)
      return 0;
  }
  return -1;
}

std::vector<int> PUGeoFilterFrame::drawGeoFilterHandles_(const UTILS::GeoFilter* zone, int highlight)
{
  std::vector<int> ids;
  if (!inHost_)
    return ids;
  // A zone's handles take its own colour and a greater altitude, which sets them apart from those
  // of the translucent edited shape.
  const unsigned int colour = zone != nullptr ? zone->getColor() : (color_ & PREVIEW_ALPHA_MASK);
  const double alt = zone != nullptr ? ZONE_HANDLE_ALTITUDE : PREVIEW_ALTITUDE;
  const std::vector<BoundsData> bounds = getFilterBounds_(zone);
  if (shapeType_ == SHAPE_CIRCLE)
  {
    if (bounds.size() != 2)
      return ids;
    const BoundsData& centre = bounds[0];
    double width = HANDLE_WIDTH;
    if (highlight == 0)
    {
      width = HIGHLIGHT_HANDLE_WIDTH;
    }
    else if (highlight == 1 && !grab_)
    {
      // The rim has no handle circle of its own; the whole rim is drawn thick while the mouse
      // hovers over it. During a drag this is left out.
      keep(ids, drawCircleInKORVID_(centre.lat, centre.lon, bounds[1].lat, alt, colour, RIM_WIDTH));
    }
    keep(ids, drawHandleInKORVID_(centre.lat, centre.lon, alt, colour, width));
  }
  else if (shapeType_ == SHAPE_POLYGON || shapeType_ == SHAPE_VOLUME)
  {
    for (std::size_t i = 0; i < bounds.size(); ++i)
    {
      // The index is cast to int so that a highlight of -1 matches no vertex.
      const double width = static_cast<int>(i) == highlight ? HIGHLIGHT_HANDLE_WIDTH : HANDLE_WIDTH;
      keep(ids, drawHandleInKORVID_(bounds[i].lat, bounds[i].lon, alt, colour, width));
    }
  }
  return ids;
}

bool PUGeoFilterFrame::cursorPosition_(double& lat, double& lon) const
{
  return PIKorvid::getMouseCursorLLA(&lat, &lon, nullptr, PIData::PI_VERTDATUM_WGS84) == 0;
}

void PUGeoFilterFrame::updateAllGeoFilterHandles_(bool force)
{
  if (!inHost_)
    return;
  const UTILS::GeoFilter* selected = rowFilter_(selectedCurrentRow_());
  int hoverHandle = -1;
  const UTILS::GeoFilter* hoverZone = nullptr;
  double lat = 0.0;
  double lon = 0.0;
  // During a drag no handle is looked up, so hoverHandle stays -1 and no handle is highlighted.
  if (!grab_ && cursorPosition_(lat, lon))
  {
    if (selected != nullptr && selected->isVisible())
    {
      hoverHandle = getClosestHandleInRange_(lat, lon, selected);
      if (hoverHandle >= 0)
        hoverZone = selected;
    }
    // The edited shape is tried only after the selected zone, so where both have a handle under
    // the mouse the zone's one is taken.
    if (hoverZone == nullptr)
      hoverHandle = getClosestHandleInRange_(lat, lon, nullptr);
  }
  // Plain mouse motion redraws nothing until the hovered handle changes. With the button down the
  // positions may have moved, so the redraw is done regardless.
  if (!force && !buttonDown_ && hoverHandle == lastHoverHandle_ && hoverZone == lastHoverFilter_)
    return;
  // Removal comes before the test of drawing_, so that leaving Draw mode takes the handles off the
  // view.
  removeAnimatedLines_(handleIds_);
  if (!drawing_)
    return;
  lastHoverHandle_ = hoverHandle;
  // This pointer is only compared with later hover results, never followed.
  lastHoverFilter_ = hoverZone;
  if (selected != nullptr && selected->getType() == shapeType_ && selected->isVisible())
    append(handleIds_, drawGeoFilterHandles_(selected, hoverZone == selected ? hoverHandle : -1));
  append(handleIds_, drawGeoFilterHandles_(nullptr, hoverZone == nullptr ? hoverHandle : -1));
}

void PUGeoFilterFrame::updateTempLines_()
{
  if (!inHost_)
    return;
  // The old preview goes first, even when Draw mode is off, so a call after drawing_ was cleared
  // serves as the clean-up.
  removeAnimatedLines_(previewIds_);
  if (!drawing_)
    return;
  const unsigned int colour = color_ & PREVIEW_ALPHA_MASK;
  switch (shapeType_)
  {
    case SHAPE_CIRCLE:
      // While the radius is still 0 no circle comes back, and only the centre handle marks the
      // shape.
      keep(previewIds_, drawCircleInKORVID_(circleLat_, circleLon_, radius_, PREVIEW_ALTITUDE, colour, PREVIEW_WIDTH));
      break;
    case SHAPE_POLYGON:
      previewIds_ = drawPolygonInKORVID_(getFilterBounds_(nullptr), PREVIEW_ALTITUDE, colour, PREVIEW_WIDTH);
      break;
    case SHAPE_VOLUME:
      previewIds_ = drawVolumeInKORVID_(getFilterBounds_(nullptr), colour, PREVIEW_WIDTH);
      break;
    default:
      break;
  }
  // The handles sit on the values just redrawn, so they are forced to follow even if the hovered
  // handle is the same.
  updateAllGeoFilterHandles_(true);
}

void PUGeoFilterFrame::updateGeoFilterLines_(FXint row)
{
  if (!inHost_ || row < 0 || row >= filterList_->getNumItems())
    return;
  auto* zone = const_cast<UTILS::GeoFilter*>(rowFilter_(row));
  if (zone == nullptr)
    return;
  const bool checked = filterList_->isItemChecked(row) != 0;
  // The selected row gets the wide line if the frame is active or the row is checked. Another row
  // gets the normal width only when checked; an unchecked one keeps the width it has.
  if (row == selectedCurrentRow_())
  {
    if (active_ || checked)
      zone->setWidth(SELECTED_ZONE_WIDTH);
  }
  else if (checked)
  {
    zone->setWidth(ZONE_WIDTH);
  }
  if (drawing_)
    updateAllGeoFilterHandles_(true);
}

void PUGeoFilterFrame::updateAllGeoFilterLines_()
{
  for (FXint row = 0; row < filterList_->getNumItems(); ++row)
    updateGeoFilterLines_(row);
  // The preview comes last, once the widths of all rows are set.
  updateTempLines_();
}

void PUGeoFilterFrame::drawFilters() { updateAllGeoFilterLines_(); }

void PUGeoFilterFrame::undrawFilters()
{
  if (!inHost_)
    return;
  removeAnimatedLines_(handleIds_);
  if (drawing_)
    updateTempLines_();
  else
    removeAnimatedLines_(previewIds_);
}

void PUGeoFilterFrame::activate(bool active)
{
  if (active)
  {
    active_ = true;
    return;
  }
  // Activating again does not bring Draw mode back; it has to be switched on anew.
  setDrawing(false);
  active_ = false;
}

void PUGeoFilterFrame::setDrawing(bool on)
{
  // The flag is set before the two refreshes below, since both read it to decide between drawing
  // and only removing.
  drawing_ = on;
  if (on)
    PIGUI::grabMouse();
  else
    PIGUI::ungrabMouse();
  // When Draw mode ends, updateTempLines_ returns before it reaches the handles, so this call is
  // the one that removes them.
  updateAllGeoFilterHandles_(true);
  updateTempLines_();
}

std::vector<const UTILS::GeoFilter*> PUGeoFilterFrame::getAllFilters() const
{
  std::vector<const UTILS::GeoFilter*> zones;
  for (FXint i = 0; i < filterList_->getNumItems(); ++i)
    zones.push_back(rowFilter_(i));
  return zones;
}

// ---- mouse editing ----

int PUGeoFilterFrame::handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent&)
{
  if (!inHost_ || !drawing_)
    return 0;
  const int kind = static_cast<int>(type);
  int result = 0;
  // The shape's handler runs before the flags change below. At a press it therefore still sees
  // buttonDown_ false, and at the release it still sees buttonDown_, grab_ and dragIndex_ as they
  // were during the drag. updateCircleBoundsFromMouse_ depends on this.
  if (shapeType_ == SHAPE_CIRCLE)
    result = handleCircleMouseEvent_(kind);
  else if (shapeType_ == SHAPE_POLYGON || shapeType_ == SHAPE_VOLUME)
    result = handlePolygonMouseEvent_(kind);
  switch (kind)
  {
    case MOUSE_LEFT_PRESS:
      buttonDown_ = true;
      updateAllGeoFilterHandles_(false);
      return 1;
    case MOUSE_LEFT_RELEASE:
      dragIndex_ = -1;
      buttonDown_ = false;
      grab_ = false;
      // With the remembered handle reset, a handle under the mouse counts as newly hovered and is
      // highlighted again right after the drag.
      lastHoverHandle_ = -1;
      updateAllGeoFilterHandles_(false);
      return 1;
    case MOUSE_MOTION:
      updateAllGeoFilterHandles_(false);
      // Motion with the button held is claimed whatever the shape, so the host does not act on the
      // drag too.
      return buttonDown_ ? 1 : result;
    case MOUSE_WHEEL:
      // The wheel can change the distance to the eye, on which the handle radii depend. Returning
      // 0 leaves the event to the host.
      updateAllGeoFilterHandles_(true);
      return 0;
    default:
      return result;
  }
}

int PUGeoFilterFrame::handleCircleMouseEvent_(int type)
{
  switch (type)
  {
    case MOUSE_LEFT_PRESS:
    {
      double lat = 0.0;
      double lon = 0.0;
      if (!cursorPosition_(lat, lon))
        return 1;
      const UTILS::GeoFilter* selected = rowFilter_(selectedCurrentRow_());
      int hit = -1;
      if (selected != nullptr)
      {
        hit = getClosestHandleInRange_(lat, lon, selected);
        if (hit >= 0)
          setBoundsInputs_();
        else
          hit = getClosestHandleInRange_(lat, lon, nullptr);
      }
      else
      {
        hit = getClosestHandleInRange_(lat, lon, nullptr);
      }
      // Hit 0 is the centre and 1 the rim, as in getFilterBounds_.
      if (hit == 0 || hit == 1)
      {
        grab_ = true;
        movingCenter_ = hit == 0;
      }
      else
      {
        // A press beside all handles starts a new circle: the old values are cleared, and the
        // update below puts the centre under the mouse.
        clearBoundsInputs_();
        grab_ = false;
        movingCenter_ = false;
      }
      updateCircleBoundsFromMouse_();
      return 1;
    }
    case MOUSE_MOTION:
      if (!buttonDown_)
        return 0;
      updateCircleBoundsFromMouse_();
      return 1;
    case MOUSE_LEFT_RELEASE:
      updateCircleBoundsFromMouse_();
      // Cleared only after the last update, which still needs it to know what is being dragged.
      movingCenter_ = false;
      return 1;
    default:
      return 0;
  }
}

void PUGeoFilterFrame::updateCircleBoundsFromMouse_()
{
  double lat = 0.0;
  double lon = 0.0;
  if (cursorPosition_(lat, lon))
  {
    // A grabbed handle moves either the centre or the rim. Without a grab the press arrives with
    // buttonDown_ still false and sets the centre; the motions and the release after it arrive
    // with buttonDown_ true and set the radius. One press, drag and release thus draws a whole
    // circle.
    const bool setRadius = grab_ ? !movingCenter_ : buttonDown_;
    // What the mouse sets replaces a text typed before that was no number.
    if (setRadius)
    {
      radius_ = groundDistance(circleLat_, circleLon_, lat, lon);
      unreadTexts_.erase(ID_CIRCLE_RADIUS);
    }
    else
    {
      circleLat_ = lat;
      circleLon_ = lon;
      unreadTexts_.erase(ID_CIRCLE_LAT);
      unreadTexts_.erase(ID_CIRCLE_LON);
      setReading_(SHAPE_CIRCLE, std::string());
    }
  }
  updateTempLines_();
}

int PUGeoFilterFrame::handlePolygonMouseEvent_(int type)
{
  switch (type)
  {
    case MOUSE_LEFT_PRESS:
    {
      double lat = 0.0;
      double lon = 0.0;
      if (!cursorPosition_(lat, lon))
        return 1;
      const UTILS::GeoFilter* selected = rowFilter_(selectedCurrentRow_());
      // The index may come from the selected zone but is applied to the editor's vertex list, so
      // both must hold the vertices in the same order.
      dragIndex_ = selected != nullptr ? getClosestHandleInRange_(lat, lon, selected) : -1;
      if (dragIndex_ < 0)
        dragIndex_ = getClosestHandleInRange_(lat, lon, nullptr);
      grab_ = true;
      // A press beside all handles adds a vertex. dragIndex_ stays -1, so moving the mouse before
      // the release does not shift the new point.
      if (dragIndex_ < 0)
      {
        addMousePointToShape_(lat, lon);
        updateTempLines_();
      }
      updatePolygonBoundsFromMouse_();
      return 1;
    }
    case MOUSE_MOTION:
      if (!buttonDown_)
        return 0;
      updatePolygonBoundsFromMouse_();
      return 1;
    case MOUSE_LEFT_RELEASE:
      updatePolygonBoundsFromMouse_();
      return 1;
    default:
      return 0;
  }
}

void PUGeoFilterFrame::updatePolygonBoundsFromMouse_()
{
  FXIconList* list = shapeType_ == SHAPE_POLYGON ? polyList_ : volList_;
  double lat = 0.0;
  double lon = 0.0;
  // The index is checked against the list on each event, since a negative or outdated one must not
  // reach updateShapePoint_.
  if (list->getNumItems() > 0 && cursorPosition_(lat, lon) && grab_ && dragIndex_ >= 0 &&
      dragIndex_ < list->getNumItems())
    updateShapePoint_(dragIndex_, lat, lon);
  updateTempLines_();
}

double PUGeoFilterFrame::getTopAltitude_() const
{
  const double altitude = korvCore::cLocaleStrtod(volAltField_->getText().text());
  return altitude == 0.0 ? DEFAULT_TOP_ALTITUDE : altitude;
}

void PUGeoFilterFrame::addMousePointToShape_(double lat, double lon)
{
  if (shapeType_ == SHAPE_POLYGON)
  {
    appendVertex_(polyList_, lat, lon, 0.0);
    return;
  }
  // One click adds a vertex to both faces, which keeps the count even. With T0 T1 B0 B1 the new
  // top goes in at index 2 and the new bottom at the end, giving T0 T1 T2 B0 B1 B2, where partners
  // are three apart.
  insertVertex_(volList_, volList_->getNumItems() / 2, lat, lon, getTopAltitude_());
  appendVertex_(volList_, lat, lon, 0.0);
}

void PUGeoFilterFrame::updateShapePoint_(int index, double lat, double lon)
{
  if (shapeType_ == SHAPE_POLYGON)
  {
    replaceVertex_(polyList_, index, lat, lon, 0.0);
    return;
  }
  const FXint count = volList_->getNumItems();
  if (index < 0 || index >= count)
    return;
  // The vertex and its partner in the other face move together. The partner of a
  // vertex in the second half lies half the list back.
  const FXint half = count / 2;
  // With six vertices half is 3: vertex 1 has partner 4, and vertex 4, for which 4 + 3 is past the
  // end, has partner 1.
  const FXint partner = index + half < count ? index + half : index - half;
  for (FXint row : {static_cast<FXint>(index), partner})
  {
    // Only latitude and longitude change; each vertex keeps its own altitude, so the volume stays
    // upright and its height is untouched.
    if (const double* v = vertex_(volList_, row))
      replaceVertex_(volList_, row, lat, lon, v[2]);
  }
}

// ---- the editor's state ----

void PUGeoFilterFrame::clearBoundsInputs_()
{
  // The base call comes first here and in the next two overrides, because the preview is drawn
  // from the values it changes.
  FUGeoFilterFrame::clearBoundsInputs_();
  updateTempLines_();
}

void PUGeoFilterFrame::updateBoundsFrame_()
{
  FUGeoFilterFrame::updateBoundsFrame_();
  updateTempLines_();
}

void PUGeoFilterFrame::setBoundsInputs_()
{
  FUGeoFilterFrame::setBoundsInputs_();
  updateTempLines_();
}

UTILS::GeoFilter* PUGeoFilterFrame::createGeoFilter_()
{
  UTILS::GeoFilter* zone = FUGeoFilterFrame::createGeoFilter_();
  // The base frame may return null, in which case there is no zone to colour.
  if (zone != nullptr)
    zone->setColor(color_);
  return zone;
}

void PUGeoFilterFrame::resetInputFields()
{
  FUGeoFilterFrame::resetInputFields();
  color_ = WHITE;
  if (inHost_ && highlightedRow_ >= 0)
  {
    // Run after the base reset, so that a checked row which is no longer the selected one goes
    // back to the normal width.
    updateGeoFilterLines_(highlightedRow_);
    highlightedRow_ = -1;
  }
}

void PUGeoFilterFrame::filterAdded(const UTILS::GeoFilter* zone)
{
  FUGeoFilterFrame::filterAdded(zone);
  setEnableState(zone, true);
}

void PUGeoFilterFrame::filterRemoved(const UTILS::GeoFilter* zone)
{
  if (!inHost_)
  {
    FUGeoFilterFrame::filterRemoved(zone);
    return;
  }
  // The rows are read before the base call, so a zone that this frame does not list is ignored
  // without touching the editor.
  const std::vector<const UTILS::GeoFilter*> zones = getAllFilters();
  if (std::find(zones.begin(), zones.end(), zone) == zones.end())
    return;
  FUGeoFilterFrame::filterRemoved(zone);
  highlightedRow_ = -1;
  updateTempLines_();
  // The base version is called by name on purpose of effect: the override would also set color_
  // back to white.
  FUGeoFilterFrame::resetInputFields();
}

// ---- messages ----

long PUGeoFilterFrame::onCmdFilterColor(FXObject* sender, FXSelector, void*)
{
  color_ = swapBytes(static_cast<FXColorWell*>(sender)->getRGBA());
  updateTempLines_();
  // The label is shown once and stays; recalc makes the layout find room for it.
  if (!filterChangeLabel_->shown())
  {
    filterChangeLabel_->show();
    filterChangeLabel_->recalc();
  }
  return 1;
}

long PUGeoFilterFrame::onUpdFilterColor(FXObject* sender, FXSelector, void*)
{
  // The false argument suppresses the notification, so this refresh does not come back as a colour
  // command.
  static_cast<FXColorWell*>(sender)->setRGBA(swapBytes(color_), false);
  return 1;
}

long PUGeoFilterFrame::onCmdDraw(FXObject* sender, FXSelector, void*)
{
  setDrawing(!drawing_);
  // Only the engaged look is set here; onUpdDraw sets the button back once drawing_ is false.
  if (drawing_)
    static_cast<FXButton*>(sender)->setState(STATE_ENGAGED);
  return 1;
}

long PUGeoFilterFrame::onUpdDraw(FXObject* sender, FXSelector, void*)
{
  static_cast<FXButton*>(sender)->setState(drawing_ ? STATE_ENGAGED : STATE_UP);
  // A volume that already has vertices cannot be taken into Draw mode. While Draw mode is on the
  // button stays enabled, so that it can be switched off.
  UTILS::setSenderEnabled(sender, !(shapeType_ == SHAPE_VOLUME && !drawing_ && volList_->getNumItems() > 0));
  return 1;
}

long PUGeoFilterFrame::onCmdList(FXObject* sender, FXSelector sel, void* data)
{
  FUGeoFilterFrame::onCmdList(sender, sel, data);
  setDrawing(false);
  if (!inHost_)
    return 1;
  const FXint row = filterList_->getCurrentItem();
  // A click on the row already highlighted leaves color_ alone, so a colour picked since the first
  // click is not overwritten.
  if (row != highlightedRow_)
  {
    if (const UTILS::GeoFilter* zone = rowFilter_(row))
      color_ = zone->getColor();
  }
  // A current row that is not selected does not count as highlighted, so clicking it next loads
  // its colour again.
  highlightedRow_ = row >= 0 && row == selectedCurrentRow_() ? row : -1;
  return 1;
}

long PUGeoFilterFrame::onDblClickList(FXObject*, FXSelector, void* data)
{
  // FOX passes the row index itself in the data pointer.
  const FXint row = static_cast<FXint>(reinterpret_cast<FXival>(data));
  const UTILS::GeoFilter* zone = rowFilter_(row);
  if (zone == nullptr)
    return 1;
  filterList_->selectItem(row, false);
  if (inHost_)
    PIKorvid::setCameraCenterPos(zone->getRefLat(), zone->getRefLon(), zone->getRefAlt());
  return 1;
}

long PUGeoFilterFrame::onCmdShape(FXObject* sender, FXSelector sel, void* data)
{
  FUGeoFilterFrame::onCmdShape(sender, sel, data);
  // Choosing the volume shape ends Draw mode; the user can start it again with the button as long
  // as the volume has no vertices.
  if (drawing_ && shapeType_ == SHAPE_VOLUME)
    setDrawing(false);
  return 1;
}

long PUGeoFilterFrame::onCmdRedrawAfter(FXObject* sender, FXSelector sel, void* data)
{
  // The qualified call searches the base frame's own message map, so the message reaches the base
  // handler and does not come back here.
  const long handled = FUGeoFilterFrame::handle(sender, sel, data);
  updateTempLines_();
  return handled;
}

long PUGeoFilterFrame::onUpdVolButtons(FXObject* sender, FXSelector sel, void* data)
{
  // In Draw mode the mouse edits the vertex list, so the volume's buttons in this range are
  // disabled.
  if (drawing_)
  {
    UTILS::setSenderEnabled(sender, false);
    return 1;
  }
  if (FXSELID(sel) == ID_VOL_ADD)
  {
    UTILS::setSenderEnabled(sender, true);
    return 1;
  }
  // The remaining buttons follow the base frame's own rule.
  return FUGeoFilterFrame::onUpdVolVertexUpdateRemove(sender, sel, data);
}
