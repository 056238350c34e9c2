#ifndef KORV_PLUGINS_ZONWARDEN_ALERTSFRAME_H
#define KORV_PLUGINS_ZONWARDEN_ALERTSFRAME_H

// The Alerts page of the alerts window: pick a zone, set it keep-in or keep-out,
// tick the effects its violations set off; below, every zone that has alerts with
// its effects. The page edits the alert manager and the zone objects and follows
// both through observers. Zones are never owned.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

namespace UTILS
{
class GeoFilter;
class GeoFilterManager;
}

namespace GeoAlerts
{
class AlertManager;
class Effect;
class EffectRegistry;

// The history effect's check box: a check button of its own class.
class InstaTipTextCheck : public FX::FXCheckButton
{
  FXDECLARE(InstaTipTextCheck)

public:
  InstaTipTextCheck(FX::FXComposite* parent, const FX::FXString& text, FX::FXObject* target, FX::FXSelector sel,
                    FX::FXuint options, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl,
                    FX::FXint pr, FX::FXint pt, FX::FXint pb);

protected:
  InstaTipTextCheck() = default;
};

class AlertsFrame : public FX::FXVerticalFrame
{
  FXDECLARE(AlertsFrame)

public:
  enum
  {
    ID_ZONE_LIST = FX::FXVerticalFrame::ID_LAST,
    ID_ZONE_HEADER,
    ID_REMOVE,
    ID_ALERTS_LIST,
    ID_ALERTS_HEADER,
    ID_KEEP_IN,
    ID_KEEP_OUT,
    ID_EFFECT,
    ID_HISTORY,
    ID_LAST
  };

  class ZoneAlertObserver;
  class FilterManagerObserver;

  AlertsFrame(AlertManager& alerts, UTILS::GeoFilterManager& zones, const EffectRegistry& effects,
              FX::FXComposite* parent, FX::FXuint options);
  ~AlertsFrame() override;
  // Creates the widgets, then widens each list's columns to their titles.
  void create() override;

  long onSelectZoneList(FX::FXObject*, FX::FXSelector, void*);
  long onDeselectZoneList(FX::FXObject*, FX::FXSelector, void*);
  long onUpdListHeader(FX::FXObject*, FX::FXSelector, void*);
  long onCmdListHeader(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRemove(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRemove(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAlertsList(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRadio(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCheckbox(FX::FXObject*, FX::FXSelector, void*);
  long onUpdOptions(FX::FXObject*, FX::FXSelector, void*);

  FX::FXIconList* zoneList() const { return zoneList_; }
  FX::FXIconList* alertsList() const { return alertsList_; }
  FX::FXRadioButton* keepInButton() const { return keepIn_; }
  FX::FXRadioButton* keepOutButton() const { return keepOut_; }
  FX::FXButton* removeButton() const { return remove_; }
  FX::FXToolTip* toolTip() const { return toolTip_; }
  // The check box of the effect of that description; null when none.
  FX::FXCheckButton* checkBox(const std::string& description) const;
  const std::vector<const UTILS::GeoFilter*>& selectedZones() const { return selected_; }

  // Class-wide sort state of the two lists (column 1 is "Zone").
  static int sortColumn_;
  static bool sortDescending_;
  static int sortZonesColumn_;
  static bool sortZonesDescending_;

protected:
  AlertsFrame() = default;

private:
  static FX::FXint zonesSort_(const FX::FXIconItem* a, const FX::FXIconItem* b);
  static FX::FXint alertsSort_(const FX::FXIconItem* a, const FX::FXIconItem* b);
  static bool isHistoryEffect_(const std::shared_ptr<Effect>& effect);

  std::string zoneListItemText_(const UTILS::GeoFilter* zone) const;
  std::string listItemText_(const UTILS::GeoFilter* zone) const;
  bool zoneHasAutoHistory_(const UTILS::GeoFilter* zone) const;
  const UTILS::GeoFilter* currentZone_() const;
  void init_();
  void addZone_(const UTILS::GeoFilter* zone);
  void addToAlertList_(const UTILS::GeoFilter* zone);
  void updateAlertList_(const UTILS::GeoFilter* zone);
  void updateZoneList_(const UTILS::GeoFilter* zone);
  void checkOnZoneRemoved_(const UTILS::GeoFilter* zone);
  void checkOnZoneReplaced_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone);
  void checkOnZoneUpdated_(const UTILS::GeoFilter* zone);
  static FX::FXint rowOf_(FX::FXIconList* list, const UTILS::GeoFilter* zone);
  // Whether an option (radio button or effect box) can be used now and whether it is
  // ticked, for the first selected zone; false / false without one.
  void optionState_(FX::FXWindow* option, FX::FXuint id, bool& enabled, bool& checked) const;
  // Every option as optionState_ says, at once: a click on a zone shows its options
  // without waiting for the toolkit's update pass.
  void showOptions_();

  FX::FXRadioButton* keepIn_ = nullptr;
  FX::FXRadioButton* keepOut_ = nullptr;
  FX::FXIconList* zoneList_ = nullptr;
  FX::FXIconList* alertsList_ = nullptr;
  FX::FXButton* remove_ = nullptr;
  std::vector<const UTILS::GeoFilter*> selected_;
  FX::FXToolTip* toolTip_ = nullptr;
  AlertManager* alerts_ = nullptr;
  UTILS::GeoFilterManager* zones_ = nullptr;
  FilterManagerObserver* zonesObserver_ = nullptr;
  std::shared_ptr<ZoneAlertObserver> alertObserver_;
  std::map<FX::FXCheckButton*, std::shared_ptr<Effect>> checkBoxes_;
};
}

#endif
