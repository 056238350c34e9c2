#ifndef KORV_PLUGINS_PAIRMETER_RANGEPAIRDIALOG_H
#define KORV_PLUGINS_PAIRMETER_RANGEPAIRDIALOG_H

// "Add Range Pair": picks a begin and an end entity for a new row of the range list.
// Keeps every platform, beam, gate, laser and line of bearing of the scenario with
// its name, shows two filtered lists of them and applies the host's entity events,
// queued by the entry object, on its next GUI update.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_set>

#include "foxwidgets/FUDialogBox.h"

namespace FX
{
class FXList;
class FXButton;
}
class CategoryManager;
class PlatFilterDialog;
class TavenPrefs;

class RangePairDialog : public FUDialogBox
{
  FXDECLARE(RangePairDialog)

protected:
  RangePairDialog();

public:
  struct ListDataElement
  {
    std::string name;
    std::uint64_t id = 0;
  };
  // kind 0: the entity was removed; 1: its header arrived.
  struct EventStructure
  {
    std::uint64_t id = 0;
    int kind = 0;
    std::string name;
  };

  enum
  {
    ID_ADD_PAIR = FUDialogBox::ID_LAST,
    ID_BEGIN_FILTER,
    ID_BEGIN_REFRESH,
    ID_BEGIN_SORT,
    ID_END_FILTER,
    ID_END_REFRESH,
    ID_END_SORT,
    ID_FILTER_TIMER,
    ID_LAST
  };
  // Milliseconds between refreshes of the filters' categories.
  static constexpr int FILTER_UPDATE_INTERVAL = 3000;

  RangePairDialog(FX::FXWindow* owner, TavenPrefs* prefs, FX::FXObject* target, unsigned int message);
  RangePairDialog(FX::FXApp* app, TavenPrefs* prefs, FX::FXObject* target, unsigned int message);
  ~RangePairDialog() override;

  void create() override;
  void show() override;
  using FUDialogBox::show;

  // The first selected item's id; 0 when nothing is selected.
  std::uint64_t getBeginEntity() const;
  std::uint64_t getEndEntity() const;

  // Rebuilds the map from the host's entity lists.
  void initEntityMap();
  // Empties the map and both lists; queued events stay.
  void flushEntityMap();
  // Queues an event, applied on the next GUI update.
  void modifyEntity(std::uint64_t id, int kind, const std::string& name);
  // Refills the chosen lists through their filters.
  void loadValues(bool begin, bool end);

  bool builtOnTop() const { return builtOnTop_; }
  FX::FXList* beginList() const { return beginList_; }
  FX::FXList* endList() const { return endList_; }
  PlatFilterDialog* beginFilter() const { return beginFilter_; }
  PlatFilterDialog* endFilter() const { return endFilter_; }
  std::size_t entityCount() const { return entities_.size(); }

  long onUpdControls(FX::FXObject*, FX::FXSelector, void*);
  long onCmdControls(FX::FXObject*, FX::FXSelector, void*);
  long onFilterUpdateTimeout(FX::FXObject*, FX::FXSelector, void*);

private:
  void build_(TavenPrefs* prefs);
  void processEvents_();
  bool passesFilter_(std::uint64_t id, const std::string& name, const PlatFilterDialog* filter) const;
  // Appends an item unless one with the element is there.
  void addItemToList_(const ListDataElement* element, FX::FXList* list);
  // Removes the item with the element.
  void removeItemFromList_(const ListDataElement* element, FX::FXList* list);
  // Removes the items of these elements in one pass (FOX's removeItem shifts the rest
  // of the list each time), the others keeping their order, selection and current item.
  void removeItemsFromList_(const std::unordered_set<const ListDataElement*>& elements, FX::FXList* list);
  // Empties a list.
  void clearList_(FX::FXList* list);
  // The elements that have an item in the list (one item each), so that no question of
  // membership walks the list.
  std::unordered_set<const ListDataElement*>& listed_(const FX::FXList* list);
  // Brings the element's item in `list` in line with `filter` (one item per element);
  // a listed item's text is set again only when the element was `renamed`.
  void refilter_(const ListDataElement* element, bool renamed, FX::FXList* list, const PlatFilterDialog* filter);
  void syncFilterTreeLists_();
  static std::uint64_t selectedId_(FX::FXList* list);

  FX::FXObject* target_ = nullptr;
  unsigned int message_ = 0;
  FX::FXList* beginList_ = nullptr;
  FX::FXList* endList_ = nullptr;
  std::unordered_set<const ListDataElement*> inBeginList_;
  std::unordered_set<const ListDataElement*> inEndList_;
  FX::FXButton* addButton_ = nullptr;
  PlatFilterDialog* beginFilter_ = nullptr;
  PlatFilterDialog* endFilter_ = nullptr;
  std::map<std::uint64_t, ListDataElement*> entities_;
  std::deque<EventStructure> events_;
  CategoryManager* categoryManager_ = nullptr;
  bool builtOnTop_ = false;
};

#endif
