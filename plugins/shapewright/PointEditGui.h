#ifndef KORV_PLUGINS_SHAPEWRIGHT_POINTEDITGUI_H
#define KORV_PLUGINS_SHAPEWRIGHT_POINTEDITGUI_H

// The entry widgets the shape panels share: a number field with its units
// (ValueUnitEntry), and the point editor (PointEditGui) that shows one of three
// entry panels at a time: latitude, longitude and altitude; east, north and up
// offsets from an attached platform; or MGRS with altitude.
//
// A point handed in or out is always geodetic (latitude and longitude in radians,
// altitude in metres); the preferences decide the units shown and typed. A
// latitude, longitude or MGRS text that does not parse is refused: the point keeps
// the value the panel last showed or read, and the field shows that value again. A
// comma separates degrees, minutes and seconds as a blank does; minutes or seconds of
// 60 or more are no angle. Under the latitude and longitude a line says what a typed
// angle of degrees, minutes and seconds was read as ("Lat 48,5 is 48\u00b0 05' 00.00\"
// N"), or why a typed one was refused; under the MGRS fields a line says why a typed
// text was refused. The line stays while the panel shows the position it speaks of
// (the owner reading the panel back and showing what it read again), until the next
// text typed or another position shown.
//
// The widgets are host proxies; the owner learns of an edit through the change
// functor, which every field carries, and then reads the point.

#include <string>

#include "core/Vec3.h"

class FunctorTwoParams__;
class PIObject;

namespace PIGUI
{
class PICanvas;
class PIHorizontalFrame;
class PIHorizontalMatrix;
class PILabel;
class PIOptionMenu;
class PISwitcher;
class PITextField;
}

namespace OverlayEditor
{
class PointConverter;
class Preferences;

// One number field between an optional label and a units label. It neither formats
// nor converts: the owner writes formatted texts and converts what it reads.
class ValueUnitEntry
{
public:
  ValueUnitEntry(PIGUI::PICanvas* parent, const std::string& unitsText, const std::string& labelText,
                 FunctorTwoParams__* change);
  virtual ~ValueUnitEntry();
  ValueUnitEntry(const ValueUnitEntry&) = delete;
  ValueUnitEntry& operator=(const ValueUnitEntry&) = delete;

  void setValue(const std::string& text);
  // As the host reads the field.
  double getValue() const;
  void setUnitsText(const std::string& text);

  PIGUI::PITextField* field() const { return field_; }
  PIGUI::PILabel* unitsLabel() const { return units_; }

private:
  PIGUI::PITextField* field_;
  PIGUI::PILabel* units_;
};

class LlaEditGUI
{
public:
  LlaEditGUI(const Preferences* prefs, PIGUI::PICanvas* parent, FunctorTwoParams__* change);
  virtual ~LlaEditGUI();
  LlaEditGUI(const LlaEditGUI&) = delete;
  LlaEditGUI& operator=(const LlaEditGUI&) = delete;

  // The typed point; a latitude or longitude that does not parse keeps its last value.
  void getLlaPoint(korvCore::Vec3& point) const;
  // Shows the point; the note under the fields stays only while the fields show the
  // latitude and longitude it speaks of.
  void updateValue(const korvCore::Vec3& point);
  // Relabels the units; the numbers stay.
  void notifyPrefsUpdate();

  PIGUI::PITextField* latitudeField() const { return latField_; }
  PIGUI::PITextField* longitudeField() const { return lonField_; }
  PIGUI::PITextField* altitudeField() const { return altField_; }
  // The line under the fields: what the typed angles were read as, or why one was
  // refused; empty when the fields hold what the panel showed or plain decimals.
  PIGUI::PILabel* noteLabel() const { return note_; }
  const std::string& noteText() const { return noteText_; }

private:
  const Preferences* prefs_;
  PIGUI::PILabel* note_ = nullptr;
  PIGUI::PILabel* latUnits_;
  PIGUI::PILabel* lonUnits_;
  PIGUI::PILabel* altUnits_;
  PIGUI::PITextField* latField_;
  PIGUI::PITextField* lonField_;
  PIGUI::PITextField* altField_;
  // The point last shown or read.
  mutable korvCore::Vec3 last_;
  // The texts the panel last wrote into the angle fields (any other was typed), the
  // note's text, and the latitude and longitude texts of the position it speaks of.
  mutable std::string shownLat_;
  mutable std::string shownLon_;
  mutable std::string noteText_;
  mutable std::string noteLat_;
  mutable std::string noteLon_;
};

class XyzEditGUI
{
public:
  XyzEditGUI(const Preferences* prefs, PIGUI::PICanvas* parent, FunctorTwoParams__* change);
  virtual ~XyzEditGUI();
  XyzEditGUI(const XyzEditGUI&) = delete;
  XyzEditGUI& operator=(const XyzEditGUI&) = delete;

  // East, north and up in metres.
  void getXyzPoint(korvCore::Vec3& offsets) const;
  void updateValue(const korvCore::Vec3& offsets);
  void notifyPrefsUpdate();

  PIGUI::PITextField* xField() const { return xField_; }
  PIGUI::PITextField* yField() const { return yField_; }
  PIGUI::PITextField* zField() const { return zField_; }

private:
  const Preferences* prefs_;
  PIGUI::PILabel* xUnits_;
  PIGUI::PILabel* yUnits_;
  PIGUI::PILabel* zUnits_;
  PIGUI::PITextField* xField_;
  PIGUI::PITextField* yField_;
  PIGUI::PITextField* zField_;
};

class MgrsEditGUI
{
public:
  MgrsEditGUI(const Preferences* prefs, PIGUI::PICanvas* parent, FunctorTwoParams__* change);
  virtual ~MgrsEditGUI();
  MgrsEditGUI(const MgrsEditGUI&) = delete;
  MgrsEditGUI& operator=(const MgrsEditGUI&) = delete;

  // The typed point; an MGRS text that does not convert keeps the last position.
  void getLlaPoint(korvCore::Vec3& point) const;
  // A position without an MGRS form changes no field.
  void updateValue(const korvCore::Vec3& point);
  void notifyPrefsUpdate();

  PIGUI::PITextField* zoneField() const { return zoneField_; }
  PIGUI::PITextField* eastingNorthingField() const { return digitsField_; }
  PIGUI::PITextField* altitudeField() const { return altField_; }
  // The line under the fields: why a typed MGRS text was refused; empty otherwise.
  PIGUI::PILabel* noteLabel() const { return note_; }
  const std::string& noteText() const { return noteText_; }

private:
  // Shows the latitude and longitude in the two MGRS fields; false when the position
  // has no MGRS form.
  bool showPosition_(double latitude, double longitude) const;
  void setNote_(const std::string& text) const;

  const Preferences* prefs_;
  PIGUI::PILabel* note_ = nullptr;
  PIGUI::PILabel* altUnits_;
  PIGUI::PITextField* zoneField_;
  PIGUI::PITextField* digitsField_;
  PIGUI::PITextField* altField_;
  mutable korvCore::Vec3 last_;
  // The texts the panel last wrote into the two MGRS fields (any other was typed), the
  // note's text and the MGRS text of the position it speaks of.
  mutable std::string shownZone_;
  mutable std::string shownDigits_;
  mutable std::string noteText_;
  mutable std::string noteMgrs_;
};

class PointEditGui
{
public:
  enum Page : int
  {
    LLA_PAGE = 0,
    XYZ_PAGE = 1,
    MGRS_PAGE = 2
  };

  // Chooses no page: the owner calls setPointConverter or a mode next.
  PointEditGui(Preferences* prefs, PIGUI::PICanvas* parent, FunctorTwoParams__* change);
  ~PointEditGui();
  PointEditGui(const PointEditGui&) = delete;
  PointEditGui& operator=(const PointEditGui&) = delete;

  void setLLAMode();
  void setXYZMode();
  void setMGRSMode();
  // A converter (the shape is attached) hides the system row and shows offsets;
  // null shows the row and the preferences' system.
  void setPointConverter(PointConverter* converter);
  void getPoint(korvCore::Vec3& point) const;
  void setPoint(const korvCore::Vec3& point);
  // Reads the current page and shows the result again.
  void refresh();
  void notifyPrefsUpdate();
  int onCmdSystemSelected(PIObject* sender, void* data);

  int currentPage() const;
  PIGUI::PIOptionMenu* systemMenu() const { return systemMenu_; }
  PIGUI::PIHorizontalFrame* systemRow() const { return systemRow_; }
  LlaEditGUI& llaPanel() const { return *lla_; }
  XyzEditGUI& xyzPanel() const { return *xyz_; }
  MgrsEditGUI& mgrsPanel() const { return *mgrs_; }

private:
  Preferences* prefs_;
  PointConverter* converter_ = nullptr;
  PIGUI::PIHorizontalFrame* systemRow_;
  PIGUI::PIOptionMenu* systemMenu_;
  PIGUI::PISwitcher* switcher_;
  LlaEditGUI* lla_;
  XyzEditGUI* xyz_;
  MgrsEditGUI* mgrs_;
  int page_ = -1;
};
}

#endif
