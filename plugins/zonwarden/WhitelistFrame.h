#ifndef KORV_PLUGINS_ZONWARDEN_WHITELISTFRAME_H
#define KORV_PLUGINS_ZONWARDEN_WHITELISTFRAME_H

// The Whitelist page of the alerts window: builds whitelist entries (platform names
// typed in or picked in the view, or a category-data filter) for the selected zones,
// and updates and removes the entries of the whitelist group. Its zone list and
// entry list follow the zone manager and the group.

#include <memory>

#include <fox-1.6/fx.h>

#include "framework/binding/PIApplication.h"

class FUListBox;

namespace PUCategoryFilter
{
class FilterFrame;
class Manager;
}

namespace UTILS
{
class GeoFilter;
class GeoFilterManager;
}

namespace GeoAlerts
{
class Whitelist;
class WhitelistGroup;

class WhitelistFrame : public FX::FXVerticalFrame
{
  FXDECLARE(WhitelistFrame)

public:
  static constexpr int MAX_ZONE_ROWS = 10;
  // The entries list shows as many rows as there are entries, at least the first and
  // at most the second number (more scroll); the editors above give the room up.
  static constexpr int MIN_ENTRY_ROWS = 3;
  static constexpr int MAX_ENTRY_ROWS = 8;

  enum
  {
    ID_ADD = FX::FXVerticalFrame::ID_LAST,
    ID_REMOVE,
    ID_UPDATE,
    ID_TYPE,
    ID_ADD_PLATFORM,
    ID_REMOVE_PLATFORM,
    ID_PICK_PLATFORM,
    ID_WHITELIST,
    ID_WHITELIST_HEADER,
    ID_NAME_FIELD,
    ID_ZONE_LIST,
    ID_NAME_LIST,
    ID_LAST
  };
  enum
  {
    KIND_PLATFORMS = 0,
    KIND_CATEGORIES = 1
  };

  class ZonesUpdater;
  class EntryUpdater;

  WhitelistFrame(UTILS::GeoFilterManager& zones, WhitelistGroup& group, PUCategoryFilter::Manager& categories,
                 FX::FXComposite* parent, FX::FXuint options);
  ~WhitelistFrame() override;

  // A mouse press while a pick is armed adds the platform under the cursor; answers
  // whether the event was consumed (every press while armed).
  int handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event);
  // Disarms a pending pick and gives the mouse back.
  void releaseMouse();
  bool picking() const { return picking_; }

  long onUpdAdd(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAdd(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRemove(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRemove(FX::FXObject*, FX::FXSelector, void*);
  long onUpdUpdate(FX::FXObject*, FX::FXSelector, void*);
  long onCmdUpdate(FX::FXObject*, FX::FXSelector, void*);
  long onCmdType(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAddPlatform(FX::FXObject*, FX::FXSelector, void*);
  long onUpdAddPlatform(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRemovePlatform(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRemovePlatform(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPickPlatform(FX::FXObject*, FX::FXSelector, void*);
  long onUpdPickPlatform(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDblClickItem(FX::FXObject*, FX::FXSelector, void*);
  long onSelWhiteList(FX::FXObject*, FX::FXSelector, void*);
  long onUpdWhitelistHeader(FX::FXObject*, FX::FXSelector, void*);
  long onCmdWhitelistHeader(FX::FXObject*, FX::FXSelector, void*);
  // A name typed (each change) or chosen, a zone or a name selected: the buttons
  // follow at once. Enter in the name field lists the name, as its button does.
  long onChgInputs(FX::FXObject*, FX::FXSelector, void*);
  long onCmdNameField(FX::FXObject*, FX::FXSelector, void*);

  FX::FXList* zoneList() const { return zoneList_; }
  FUListBox* typeBox() const { return typeBox_; }
  FX::FXList* nameList() const { return nameList_; }
  FX::FXTextField* nameField() const { return nameField_; }
  FX::FXIconList* entryList() const { return entryList_; }
  FX::FXSwitcher* editors() const { return switcher_; }
  PUCategoryFilter::FilterFrame* filterFrame() const { return filterFrame_; }

  static int sortColumn_;
  static bool sortDescending_;

  void create() override;

protected:
  WhitelistFrame() = default;

private:
  static FX::FXint whitelistSort_(const FX::FXIconItem* a, const FX::FXIconItem* b);
  void addZones_();
  void addEntries_();
  void addZone_(const UTILS::GeoFilter* zone);
  void removeZone_(const UTILS::GeoFilter* zone);
  void replaceZone_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone);
  void updateZone_(const UTILS::GeoFilter* zone);
  void fitZoneList_();
  // The entries list's pane as high as its rows (within the bounds above) need.
  void fitEntryList_();
  void addEntry_(const std::shared_ptr<Whitelist>& entry);
  void removeEntry_(const std::shared_ptr<Whitelist>& entry);
  void updateEntry_(const std::shared_ptr<Whitelist>& entry);
  FX::FXint entryRow_(const Whitelist* entry) const;
  void addName_(const FX::FXString& name);
  std::shared_ptr<Whitelist> createEntryFromGui_(FX::FXint zoneRow) const;
  void updateGuiWithEntry_(const std::shared_ptr<Whitelist>& entry);
  void clearEntryRows_();
  // The name typed in the field, without blanks around it; empty when none.
  std::string typedName_() const;
  bool nameListed_(const std::string& name) const;
  // Whether each button can act now (the update pass asks the same).
  bool canAddPlatform_() const;
  bool canRemovePlatform_() const;
  bool canAdd_() const;
  bool canUpdate_() const;
  bool canRemove_() const;
  // Every button enabled or not as it can act, without waiting for an update pass.
  void updateButtons_();

  FX::FXList* zoneList_ = nullptr;
  FUListBox* typeBox_ = nullptr;
  FX::FXList* nameList_ = nullptr;
  FX::FXTextField* nameField_ = nullptr;
  FX::FXIconList* entryList_ = nullptr;
  FX::FXVerticalFrame* entryPane_ = nullptr;    // the splitter's lower pane: buttons and list
  FX::FXVerticalFrame* entryHolder_ = nullptr;  // the list's frame
  FX::FXSwitcher* switcher_ = nullptr;
  FX::FXButton* addPlatformButton_ = nullptr;
  FX::FXButton* removePlatformButton_ = nullptr;
  FX::FXButton* addButton_ = nullptr;
  FX::FXButton* updateButton_ = nullptr;
  FX::FXButton* removeButton_ = nullptr;
  FX::FXIcon* addIcon_ = nullptr;
  FX::FXIcon* removeIcon_ = nullptr;
  FX::FXIcon* pickIcon_ = nullptr;
  PUCategoryFilter::FilterFrame* filterFrame_ = nullptr;
  UTILS::GeoFilterManager* zones_ = nullptr;
  WhitelistGroup* group_ = nullptr;
  PUCategoryFilter::Manager* categories_ = nullptr;
  bool picking_ = false;
  int selectedCount_ = 0;
  std::shared_ptr<Whitelist> current_;
  int currentKind_ = KIND_PLATFORMS;
  ZonesUpdater* zonesUpdater_ = nullptr;
  std::shared_ptr<EntryUpdater> entryUpdater_;
};
}

#endif
