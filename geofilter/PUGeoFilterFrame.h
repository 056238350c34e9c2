#ifndef KORV_GEOFILTER_PUGEOFILTERFRAME_H
#define KORV_GEOFILTER_PUGEOFILTERFRAME_H

// The zone frame inside the host display application: a colour for new zones and a
// "Draw" mode in which the user draws and reshapes circles, polygons and volumes
// with the mouse in the host's view. The zone being edited is previewed with host
// lines and circles; its vertices (a circle's centre, and its rim) carry circular
// handles whose radius is the distance to the eye / 150, so that they keep their
// size on screen, and dragging a handle moves it. The selected zone is drawn wider,
// and a double click centres the camera on a zone. The zones themselves are drawn
// by the shared geo-filter service.
//
// Every display call and drawing happens only inside the host display application
// (Korvid, or Korvid of the version-10 line); elsewhere the frame is the plain zone
// frame: no colour row, no Draw button, no menu, nothing drawn. Only setDrawing asks
// for the mouse grab in any host. The owner forwards the host's mouse events
// (handleMouseEvent) and calls drawFilters on every draw-on-refresh.
//
// Colours are 0xRRGGBBAA, as the host's drawing services take them; the colour well
// shows them byte-swapped (FOX keeps red in the low byte). Host main thread only.

#include <vector>

#include "geofilter/FUGeoFilterFrame.h"

class FUColorWell;
class FUToggleButton;

namespace PIGUI
{
enum PIMouseEventType_t : int;
struct PIMouseEvent;
}

class PUGeoFilterFrame : public FUGeoFilterFrame
{
  FXDECLARE(PUGeoFilterFrame)

public:
  // One handle position: latitude, longitude (radians), altitude (metres).
  struct BoundsData
  {
    double lat;
    double lon;
    double alt;
  };

  enum
  {
    ID_FILTER_COLOR = FUGeoFilterFrame::ID_LAST,
    ID_DRAW,
    ID_LAST
  };

  // The right-click menu is offered in Korvid of the version-10 line only.
  PUGeoFilterFrame(FX::FXComposite* parent, UTILS::GeoFilterManager* manager, FX::FXuint opts, bool inRegion);
  // Removes the preview and the handles from the host.
  ~PUGeoFilterFrame() override;

  // Emphasises the selected zone and redraws the preview (every draw-on-refresh).
  void drawFilters();
  // Removes the handles; the preview stays only in Draw mode.
  void undrawFilters();
  // Off also ends Draw mode.
  void activate(bool active);
  // Draw mode; asks the host for the mouse (or gives it back), in any host.
  void setDrawing(bool on);
  bool drawing() const { return drawing_; }
  bool active() const { return active_; }
  unsigned int color() const { return color_; }

  // The host's mouse hook: 1 when the frame used the event.
  int handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event);

  // The zones of every row, in row order.
  std::vector<const UTILS::GeoFilter*> getAllFilters() const;

  // Host ids of the preview lines (or circle) and of the handle circles.
  const std::vector<int>& previewIds() const { return previewIds_; }
  const std::vector<int>& handleIds() const { return handleIds_; }
  FUColorWell* colorWell() const { return colorWell_; }
  FUToggleButton* drawButton() const { return drawButton_; }

  void resetInputFields() override;
  void filterAdded(const UTILS::GeoFilter* zone) override;
  void filterRemoved(const UTILS::GeoFilter* zone) override;

  long onCmdFilterColor(FX::FXObject*, FX::FXSelector, void*);
  long onUpdFilterColor(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDraw(FX::FXObject*, FX::FXSelector, void*);
  long onUpdDraw(FX::FXObject*, FX::FXSelector, void*);
  long onCmdList(FX::FXObject*, FX::FXSelector, void*);
  long onDblClickList(FX::FXObject*, FX::FXSelector, void*);
  long onCmdShape(FX::FXObject*, FX::FXSelector, void*);
  // The base frame's command, then the preview redrawn.
  long onCmdRedrawAfter(FX::FXObject*, FX::FXSelector, void*);
  long onUpdVolButtons(FX::FXObject*, FX::FXSelector, void*);

protected:
  PUGeoFilterFrame();

  void clearBoundsInputs_() override;
  void updateBoundsFrame_() override;
  void setBoundsInputs_() override;
  UTILS::GeoFilter* createGeoFilter_() override;

  // Host drawing; an id the host refused (2147483647) is not kept.
  int drawCircleInKORVID_(double lat, double lon, double radius, double alt, unsigned int colour, double width);
  std::vector<int> drawPolygonInKORVID_(const std::vector<BoundsData>& points, double alt, unsigned int colour,
                                        double width);
  std::vector<int> drawVolumeInKORVID_(const std::vector<BoundsData>& points, unsigned int colour, double width);
  int drawHandleInKORVID_(double lat, double lon, double alt, unsigned int colour, double width);
  void removeAnimatedLines_(std::vector<int>& ids);

  // Distance to the eye / 150 (m); -1 when the eye position is not known.
  double getHandleRadius_(double lat, double lon) const;
  // Handle positions of a zone, or of the edited shape for null; a circle gives its
  // centre and then (radius, 0, 0).
  std::vector<BoundsData> getFilterBounds_(const UTILS::GeoFilter* zone) const;
  // The handle of the zone (or of the edited shape) that the point grabs, or -1.
  int getClosestHandleInRange_(double lat, double lon, const UTILS::GeoFilter* zone) const;
  std::vector<int> drawGeoFilterHandles_(const UTILS::GeoFilter* zone, int highlight);
  void updateAllGeoFilterHandles_(bool force);
  void updateTempLines_();
  void updateGeoFilterLines_(FX::FXint row);
  void updateAllGeoFilterLines_();

  int handleCircleMouseEvent_(int type);
  int handlePolygonMouseEvent_(int type);
  void updateCircleBoundsFromMouse_();
  void updatePolygonBoundsFromMouse_();
  void addMousePointToShape_(double lat, double lon);
  void updateShapePoint_(int index, double lat, double lon);
  // The volume "Alt (m):" value, or 1000 m when it is 0.
  double getTopAltitude_() const;
  // The position under the mouse; false when the host has none.
  bool cursorPosition_(double& lat, double& lon) const;

  bool active_ = true;
  bool drawing_ = false;
  unsigned int color_ = 0xffffffff;
  bool buttonDown_ = false;
  bool grab_ = false;
  bool movingCenter_ = false;
  int dragIndex_ = -1;
  FX::FXIcon* editIcon_ = nullptr;
  const UTILS::GeoFilter* lastHoverFilter_ = nullptr;
  int lastHoverHandle_ = -1;
  FX::FXint highlightedRow_ = -1;
  std::vector<int> previewIds_;
  std::vector<int> handleIds_;
  bool inHost_ = false;  // inside the host display application
  FUColorWell* colorWell_ = nullptr;
  FUToggleButton* drawButton_ = nullptr;
};

#endif
