#ifndef KORV_GEOFILTER_FUGEOFILTERFRAME_H
#define KORV_GEOFILTER_FUGEOFILTERFRAME_H

// A FOX panel that lists the zones of a zone manager, one checked row per zone
// ("\t" name "\t" shape), and edits them: a name, a shape (circle, 2-D polygon,
// 3-D volume) and its centre and radius or its vertex list; "Add" offers a new
// zone to the manager, "Update" replaces the selected zone, "Remove" removes the
// selected zones. The rows change only when the manager reports a change. A row's
// check box is the zone's enable state: the frame keeps it in the row only and
// reports every change to an installed EnableStateCallback. A right-click menu
// shows and hides zones.
//
// Inputs follow FOX's update pattern: the frame holds every value, its update pass
// writes them into the widgets and each command writes the widget text back. A text
// that is no number stays in its field as typed; Add and Update (of a zone or of a
// corner) refuse, naming the value, a text that is no number and a value no zone may
// hold (geofilter/ZoneValues.h: a radius not above 0, a latitude beyond the poles).
// Angles are held in radians and shown in degrees; lengths in metres. Independent
// of the host display; host main (FOX) thread only.

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "foxwidgets/FoxBase.h"

#include <fox-1.6/FXVerticalFrame.h>

namespace FX
{
class FXIcon;
class FXIconItem;
class FXIconList;
class FXLabel;
class FXSwitcher;
class FXTextField;
class FXHorizontalFrame;
}

class FUCheckIconList;
class FUListBox;

namespace UTILS
{
class GeoFilter;
class GeoFilterManager;
enum class ZoneValue;
}

class FUGeoFilterFrame : public FX::FXVerticalFrame
{
  FXDECLARE(FUGeoFilterFrame)

public:
  // A length in metres as the radius and altitude fields show it: fixed form with at
  // most two decimals, trailing zeros dropped ("2688400.5", never "2.6884e+06").
  static std::string lengthText(double metres);

  // Told of the enable state of the listed zones: a check box changed, a zone was
  // listed (enabled), or a row was selected again; removeState when a row went.
  class EnableStateCallback
  {
  public:
    virtual ~EnableStateCallback() = default;
    virtual void enableStateChanged(const UTILS::GeoFilter* zone, bool enabled) = 0;
    virtual void removeState(const UTILS::GeoFilter* zone) = 0;
  };

  enum
  {
    ID_GEOFILTER_LIST = FX::FXVerticalFrame::ID_LAST,
    ID_LIST_HEADER,
    ID_NAME,
    ID_SHAPE,
    ID_CIRCLE_LAT,
    ID_CIRCLE_LON,
    ID_CIRCLE_RADIUS,
    ID_POLY_LAT,
    ID_POLY_LON,
    ID_VOL_LAT,
    ID_VOL_LON,
    ID_VOL_ALT,
    ID_FILTER_ADD,
    ID_FILTER_UPDATE,
    ID_FILTER_REMOVE,
    ID_POLY_LIST,
    ID_POLY_ADD,
    ID_POLY_UPDATE,
    ID_POLY_REMOVE,
    ID_POLY_UP,
    ID_POLY_DOWN,
    ID_POLY_CLEAR,
    ID_VOL_LIST,
    ID_VOL_ADD,
    ID_VOL_UPDATE,
    ID_VOL_REMOVE,
    ID_VOL_UP,
    ID_VOL_DOWN,
    ID_VOL_CLEAR,
    ID_MENU_HIDE,
    ID_MENU_SHOW,
    ID_MENU_SHOW_ALL,
    ID_MENU_HIDE_ALL,
    ID_LAST
  };

  // Shape types: the index of the shape box item and of the switcher page.
  enum
  {
    SHAPE_CIRCLE = 0,
    SHAPE_POLYGON = 1,
    SHAPE_VOLUME = 2
  };

  // Lists the manager's zones at once and follows its reports until destroyed; the
  // manager must outlive the frame (a null manager lists nothing and refuses every
  // zone). `inRegion` is the sense given to created zones; `menuAllowed` switches
  // the right-click menu on.
  FUGeoFilterFrame(FX::FXComposite* parent, UTILS::GeoFilterManager* manager, FX::FXuint opts, bool inRegion,
                   bool menuAllowed);
  ~FUGeoFilterFrame() override;
  // Creates the widgets, then widens each column of the zone list to its title.
  void create() override;

  // Sets the check box of the zone's first row without notification.
  void setEnableState(const UTILS::GeoFilter* zone, bool enabled);
  // The callback is not owned; null removes it.
  void installCallback(EnableStateCallback* callback) { callback_ = callback; }
  // Names of one key are one name to the files the zones are saved in (a file that
  // writes names converted): Add and Update refuse a name with the key of a different
  // zone's. None by default.
  using NameKey = std::function<std::string(const std::string& name)>;
  void setNameKey(NameKey key) { nameKey_ = std::move(key); }

  // The inputs (radians, metres).
  const std::string& name() const { return name_; }
  int shapeType() const { return shapeType_; }
  bool inRegion() const { return inRegion_; }
  double circleLatitude() const { return circleLat_; }
  double circleLongitude() const { return circleLon_; }
  double radius() const { return radius_; }

  FUCheckIconList* filterList() const { return filterList_; }
  FX::FXIconList* polygonList() const { return polyList_; }
  FX::FXIconList* volumeList() const { return volList_; }
  FX::FXSwitcher* shapeSwitcher() const { return switcher_; }
  FUListBox* shapeBox() const { return shapeBox_; }
  FX::FXTextField* nameField() const { return nameField_; }
  FX::FXTextField* volumeAltitudeField() const { return volAltField_; }
  FX::FXLabel* filterChangeLabel() const { return filterChangeLabel_; }
  FX::FXLabel* polygonPointLabel() const { return polyPointLabel_; }
  FX::FXLabel* volumePointLabel() const { return volPointLabel_; }
  // The line under a shape page's fields that says what the field last typed on it was
  // read as (an angle typed as degrees, minutes and seconds) or why it makes no zone
  // (empty when it was read as typed); by shape type.
  FX::FXLabel* readingLabel(int shapeType) const
  {
    return shapeType >= 0 && shapeType < 3 ? readingLabels_[shapeType] : nullptr;
  }

  // The sort of the zone list, shared by every frame: column and direction.
  static int sortColumn() { return sortColumn_; }
  static bool sortDescending() { return sortDescending_; }

  long onCmdList(FX::FXObject*, FX::FXSelector, void*);
  long onCheckListItem(FX::FXObject*, FX::FXSelector, void*);
  long onUncheckListItem(FX::FXObject*, FX::FXSelector, void*);
  long onListRightMouseClick(FX::FXObject*, FX::FXSelector, void*);
  long onCmdListHeader(FX::FXObject*, FX::FXSelector, void*);
  long onUpdListHeader(FX::FXObject*, FX::FXSelector, void*);
  long onChgListHeader(FX::FXObject*, FX::FXSelector, void*);
  long onCmdName(FX::FXObject*, FX::FXSelector, void*);
  long onChgFilter(FX::FXObject*, FX::FXSelector, void*);
  long onUpdInputs(FX::FXObject*, FX::FXSelector, void*);
  long onCmdShape(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCircle(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPolygon(FX::FXObject*, FX::FXSelector, void*);
  long onChgPolygon(FX::FXObject*, FX::FXSelector, void*);
  long onCmdVolume(FX::FXObject*, FX::FXSelector, void*);
  long onChgVolume(FX::FXObject*, FX::FXSelector, void*);
  long onCmdGeoFilterAdd(FX::FXObject*, FX::FXSelector, void*);
  long onCmdGeoFilterUpdate(FX::FXObject*, FX::FXSelector, void*);
  long onCmdGeoFilterRemove(FX::FXObject*, FX::FXSelector, void*);
  long onUpdAddUpdateRemove(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPolyVertexList(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPolyVertexAdd(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPolyVertexUpdate(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPolyVertexRemove(FX::FXObject*, FX::FXSelector, void*);
  long onUpdPolyVertexUpdateRemove(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPolyListUp(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPolyListDown(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPolyListClear(FX::FXObject*, FX::FXSelector, void*);
  long onUpdPolyListUp(FX::FXObject*, FX::FXSelector, void*);
  long onUpdPolyListDown(FX::FXObject*, FX::FXSelector, void*);
  long onCmdVolVertexList(FX::FXObject*, FX::FXSelector, void*);
  long onCmdVolVertexAdd(FX::FXObject*, FX::FXSelector, void*);
  long onCmdVolVertexUpdate(FX::FXObject*, FX::FXSelector, void*);
  long onCmdVolVertexRemove(FX::FXObject*, FX::FXSelector, void*);
  long onUpdVolVertexUpdateRemove(FX::FXObject*, FX::FXSelector, void*);
  long onCmdVolListUp(FX::FXObject*, FX::FXSelector, void*);
  long onCmdVolListDown(FX::FXObject*, FX::FXSelector, void*);
  long onCmdVolListClear(FX::FXObject*, FX::FXSelector, void*);
  long onUpdVolListUp(FX::FXObject*, FX::FXSelector, void*);
  long onUpdVolListDown(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHidePending(FX::FXObject*, FX::FXSelector, void*);
  long onCmdShowPending(FX::FXObject*, FX::FXSelector, void*);
  long onCmdShowAll(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHideAll(FX::FXObject*, FX::FXSelector, void*);

  // Empties the inputs and the name and deselects the current row (with
  // notification).
  virtual void resetInputFields();

  // The manager's reports.
  virtual void filterAdded(const UTILS::GeoFilter* zone);
  virtual void filterRemoved(const UTILS::GeoFilter* zone);
  virtual void filterPointerChange(const UTILS::GeoFilter* old, const UTILS::GeoFilter* replacement);
  virtual void filterUpdated(const UTILS::GeoFilter* zone);
  virtual void clearedAll();

protected:
  class Listener;

  FUGeoFilterFrame();

  // Coordinates to 0, both vertex lists emptied, the change labels hidden.
  virtual void clearBoundsInputs_();
  // The switcher shows the page of the shape type.
  virtual void updateBoundsFrame_();
  // The inputs from the zone of the zone list's current row.
  virtual void setBoundsInputs_();
  // A new zone from the inputs (the caller owns it), or null after showing why.
  virtual UTILS::GeoFilter* createGeoFilter_();

  // True, after an error box with that caption, when the zone's name cannot be saved,
  // or is written as a different zone's (but `replaced`'s) with the name key.
  bool refuseUnwritableName_(const UTILS::GeoFilter* zone, const char* caption,
                             const UTILS::GeoFilter* replaced = nullptr);
  // Why the value of a field (radians, metres; field 0: none, a vertex row's value)
  // makes no zone, as a sentence naming it ("Radius 0 m is not above 0."); empty when
  // it does.
  std::string inputProblem_(FX::FXuint field, double value, UTILS::ZoneValue kind) const;
  // True, after an error box with that caption, when one of the fields' values makes
  // no zone (checked in the order given).
  bool refuseInputs_(const char* caption, std::initializer_list<FX::FXuint> fields);
  // Why a vertex row makes no zone ("Point 3: Latitude 95 is not between -90 and 90
  // degrees."); empty when none.
  std::string vertexProblem_(const FX::FXIconList* list, bool withAltitude) const;
  // Reads a field's text into its value: a text that is no number is kept as typed,
  // the value left as it was.
  void readAngle_(FX::FXuint field, const std::string& text, double& value);
  void readLength_(FX::FXuint field, const std::string& text, double& value);
  void displayPolygonErrorDialog_(int result);
  void displayVolumeErrorDialog_(int result);
  // The zone's row text: "\t" name "\t" shape.
  static FX::FXString rowText_(const UTILS::GeoFilter* zone);
  const UTILS::GeoFilter* rowFilter_(FX::FXint row) const;
  // The selected current row of the zone list, or -1.
  FX::FXint selectedCurrentRow_() const;
  void updateActiveState_(FX::FXint row);
  // Appends a vertex row (latitude, longitude in radians; altitude in metres for the volume list).
  void appendVertex_(FX::FXIconList* list, double lat, double lon, double alt);
  void insertVertex_(FX::FXIconList* list, FX::FXint index, double lat, double lon, double alt);
  void replaceVertex_(FX::FXIconList* list, FX::FXint index, double lat, double lon, double alt);
  void removeVertex_(FX::FXIconList* list, FX::FXint index);
  void clearVertices_(FX::FXIconList* list);
  // The row's data: latitude, longitude (radians) and, in the volume list, altitude.
  static const double* vertex_(const FX::FXIconList* list, FX::FXint index);
  void hideChangeLabels_();

  static FX::FXint filtersSort_(const FX::FXIconItem* a, const FX::FXIconItem* b);
  static FX::FXint checkSort_(const FX::FXIconItem* a, const FX::FXIconItem* b);

  UTILS::GeoFilterManager* manager_ = nullptr;
  std::string name_;
  int shapeType_ = SHAPE_CIRCLE;
  bool inRegion_ = true;
  double circleLat_ = 0.0;
  double circleLon_ = 0.0;
  double radius_ = 0.0;
  double polyLat_ = 0.0;
  double polyLon_ = 0.0;
  double volLat_ = 0.0;
  double volLon_ = 0.0;
  double volAlt_ = 0.0;
  FX::FXIcon* upIcon_ = nullptr;
  FX::FXIcon* downIcon_ = nullptr;
  FUCheckIconList* filterList_ = nullptr;
  FX::FXIconList* polyList_ = nullptr;
  FX::FXIconList* volList_ = nullptr;
  FX::FXTextField* volAltField_ = nullptr;
  FX::FXSwitcher* switcher_ = nullptr;
  FX::FXTextField* nameField_ = nullptr;
  FX::FXLabel* filterChangeLabel_ = nullptr;
  Listener* listener_ = nullptr;
  FX::FXVerticalFrame* topHolder_ = nullptr;
  FX::FXVerticalFrame* circlePage_ = nullptr;
  FX::FXHorizontalFrame* polyClearRow_ = nullptr;
  FX::FXHorizontalFrame* volClearRow_ = nullptr;
  FX::FXVerticalFrame* settingsHolder_ = nullptr;
  FX::FXLabel* polyPointLabel_ = nullptr;
  FX::FXLabel* volPointLabel_ = nullptr;
  EnableStateCallback* callback_ = nullptr;
  bool menuAllowed_ = false;
  const UTILS::GeoFilter* pendingFilter_ = nullptr;
  FUListBox* shapeBox_ = nullptr;
  NameKey nameKey_;
  // The texts of the fields that did not read as a number, by field id.
  std::map<FX::FXuint, std::string> unreadTexts_;
  // Of each shape page, what the field last typed on it was read as: an angle typed
  // as degrees, minutes and seconds ("Lat 48,5 is 48\u00b0 05' 00.00\" N"), or why
  // its text makes no zone (inputProblem_); empty for a value read as typed, or when
  // the fields were filled otherwise (a point chosen, the mouse, a new shape).
  std::string readings_[3];
  // The reading line of the circle, polygon and volume pages.
  FX::FXLabel* readingLabels_[3] = {nullptr, nullptr, nullptr};
  // Sets a page's reading (by shape type) and shows it.
  void setReading_(int page, const std::string& text);
  // Writes each page's reading line from readings_.
  void showReadings_();

  static int sortColumn_;
  static bool sortDescending_;

private:
  void buildWidgets_();
  void buildVertexPage_(bool volume);
  long vertexListUp_(FX::FXIconList* list);
  long vertexListDown_(FX::FXIconList* list);
  long updVertexUp_(FX::FXIconList* list, FX::FXObject* sender);
  long updVertexDown_(FX::FXIconList* list, FX::FXObject* sender);
  void setAllVisible_(bool visible);
};

#endif
