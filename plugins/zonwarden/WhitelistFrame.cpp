/*
 * Lets the user edit the whitelist entries of a group in one page: editors for zones, platform
 * names and a category filter above, the list of entries below. Add and Update read the editors
 * and hand the result to the group or to the entry itself, while the rows below follow from what
 * the group tells EntryUpdater, not from the button handlers. ZonesUpdater keeps the zone list in
 * step with the zone manager in the same way. Buttons are enabled by the can... methods, asked
 * both by updateButtons_ after a change and by FOX's update messages. An entry row owns a
 * heap-held shared pointer, which has to be deleted before its row goes, and the page has to leave
 * both managers before it is destroyed.
 */
#include "plugins/zonwarden/WhitelistFrame.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include <fox-1.6/FXPNGIcon.h>
#include <vector>

#include "core/String.h"
#include "foxwidgets/FUFoxUtils.h"
#include "foxwidgets/FUListBox.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/gui/PIRegistry.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/CategoryFilterWhitelist.h"
#include "plugins/zonwarden/GeoAlertsIcons.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/FilterFrame.h"
#include "pluginutils/Manager.h"

using namespace FX;

namespace GeoAlerts
{
namespace
{
// Handed to the three button icons as their transparency colour.
const FXColor TRANSPARENT = FXRGB(0xc0, 0xc0, 0xc0);
// The event type value handleMouseEvent acts on; with another type it answers 0.
const int MOUSE_PRESS = 0;

// True in either of the two host variants. Picking a platform asks the host for the one under the
// cursor, so both the pick button and the mouse handler check this first.
bool inDisplayHost() { return PIKorvid::runningInKORVID() || PIKorvid::runningInKORVID10(); }

// The entry a row holds (the row owns a heap-held shared pointer to it).
// An entry's row: its list text, and of a long list of names their count first (where
// the List column shows it, whatever its width), then the first names and a count of
// the others (a row is painted in one piece: a whitelist of thousands of names would
// be one text of hundreds of kilobytes).
std::string rowText(const Whitelist& entry)
{
  // Counted in bytes of the whole row text, zone name and tab included.
  constexpr std::size_t MOST_SHOWN = 400;
  std::string text = entry.listText();
  if (text.size() <= MOST_SHOWN)
    return text;
  // Null for a category whitelist, whose text has no names to count and takes the plain cut below.
  const auto* names = dynamic_cast<const PlatformNamesWhitelist*>(&entry);
  const std::size_t tab = text.find('\t');
  // The last separator starting at or before byte 400, so the cut falls between two names. One
  // found before the tab belongs to the zone's name and is not used.
  std::size_t cut = text.rfind(", ", MOST_SHOWN);
  if (names == nullptr || tab == std::string::npos || cut == std::string::npos || cut < tab)
  {
    // Cut before a character, not inside one.
    std::size_t end = MOST_SHOWN;
    // UTF-8 continuation bytes have the form 10xxxxxx. With a three-byte character at bytes 399 to
    // 401, text[400] is a continuation byte, end steps back to 399, the character's first byte,
    // and the whole character is left out. text[400] exists because the text is longer than 400
    // bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;
    return text.substr(0, end) + "...";
  }
  // Counts the names that stay: one more than the separators before the cut. For "Z\tA, B, C, D"
  // cut before D, two separators lie before the cut, so three names are shown and, of four, "1
  // more" is told.
  std::size_t shown = 1;
  for (std::size_t at = text.find(", ", tab); at != std::string::npos && at < cut; at = text.find(", ", at + 2))
    ++shown;
  // The tab is kept in front of the count, since it parts the Zone column from the List column.
  text.resize(cut);
  const std::size_t total = names->names().size();
  return text.substr(0, tab + 1) + korvCore::groupedCount(total) + " names: " + text.substr(tab + 1) + ", ... and " +
         korvCore::groupedCount(total - shown) + " more";
}

// The cast relies on the row's data being what addEntry_ put there. The row must exist, and the
// pointer returned dies with the row's holder: copy the shared pointer out before anything that
// may remove the row.
std::shared_ptr<Whitelist>* holderOf(FXIconList* list, FXint row)
{
  return static_cast<std::shared_ptr<Whitelist>*>(list->getItemData(row));
}

// The names of an entry, which may be every platform's: the list counts its selected
// rows and the rows of each name as they are made, changed, selected and deleted, so
// that the buttons' update handlers (which FOX runs again and again while the window is
// shown) and each name added ask without going over every row. Rows handed to it from
// elsewhere are asked one by one.
class NameList : public FXList
{
public:
  // The counters are right only for rows made through createItem, which FXList calls when it is
  // given a text instead of a ready item.
  NameList(FXComposite* parent, FXObject* target, FXSelector message, FXuint options)
      : FXList(parent, target, message, options)
  {
  }
  // The rows tell this list when they go: they go before it.
  ~NameList() override { clearItems(FALSE); }
  NameList(const NameList&) = delete;
  NameList& operator=(const NameList&) = delete;

  bool anySelected() const
  {
    // When the rows made here are as many as the rows in the list, the counters cover them all. A
    // row handed in ready-made raises getNumItems() alone, and the answer then comes from the loop
    // below.
    if (made_ == getNumItems())
      return selected_ > 0;
    for (FXint i = 0; i < getNumItems(); ++i)
    {
      if (isItemSelected(i))
        return true;
    }
    return false;
  }
  bool holds(const FXString& name) const
  {
    // The comparison is exact, in case and in blanks, here as in the loop below.
    if (made_ == getNumItems())
      return names_.count(name.text()) != 0;
    for (FXint i = 0; i < getNumItems(); ++i)
    {
      if (getItemText(i) == name)
        return true;
    }
    return false;
  }

protected:
  FXListItem* createItem(const FXString& text, FXIcon* icon, void* ptr) override
  {
    // The item keeps a reference to this list and enters itself in the counters, so nothing else
    // is needed when a row is appended.
    return new Name(*this, text, icon, ptr);
  }

private:
  // A row that reports its own making, renaming, selection and deletion to the list. FXList calls
  // these virtual methods itself, so changes made by mouse or keyboard are counted as well as
  // those made by code.
  class Name : public FXListItem
  {
  public:
    Name(NameList& list, const FXString& text, FXIcon* icon, void* ptr) : FXListItem(text, icon, ptr), list_(list)
    {
      ++list_.made_;
      list_.count_(label, 1);
    }
    ~Name() override
    {
      // A selected row can be deleted without being deselected first; its share of the count is
      // taken back here, or anySelected() would stay true after Remove.
      list_.selected_ -= isSelected() ? 1 : 0;
      list_.count_(label, -1);
      --list_.made_;
    }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;
    void setText(const FXString& text) override
    {
      // The old label is given up before the base class overwrites it; afterwards it could no
      // longer be found in the map.
      list_.count_(label, -1);
      FXListItem::setText(text);
      list_.count_(label, 1);
    }
    void setSelected(FXbool selected) override
    {
      // Adds the difference between the states before and after, so selecting a row twice counts
      // once: the first call adds 1 - 0, the second 1 - 1.
      const bool was = isSelected();
      FXListItem::setSelected(selected);
      list_.selected_ += (isSelected() ? 1 : 0) - (was ? 1 : 0);
    }

  private:
    NameList& list_;
  };

  void count_(const FXString& name, int sign)
  {
    // emplace leaves an existing count as it is and otherwise starts at 0. Two rows named "A" give
    // 2; deleting one leaves 1, and the name is still held.
    const auto found = names_.emplace(name.text(), 0).first;
    found->second += sign;
    // Names without rows leave the map, which is what lets holds() ask for the key alone without
    // looking at the count.
    if (found->second <= 0)
      names_.erase(found);
  }

  // Rows per label, then the selected rows and the living rows made by createItem. Rows write to
  // these while they are being deleted, so the rows have to go before these members do.
  std::unordered_map<std::string, int> names_;
  FXint selected_ = 0;
  FXint made_ = 0;
};

// The member is declared as a plain FXList; the cast is valid because the constructor makes that
// list as a NameList, and has to stay in step with it.
const NameList* nameRows(const FXList* list) { return static_cast<const NameList*>(list); }
}

// Passes the zone manager's news on to the page. It holds a bare pointer to the page, so the page
// takes it off the manager before deleting it.
class WhitelistFrame::ZonesUpdater : public UTILS::GeoFilterManagerListener
{
public:
  explicit ZonesUpdater(WhitelistFrame* page) : page_(page) {}
  void filterAdded(const UTILS::GeoFilter* z) override { page_->addZone_(z); }
  void filterRemoved(const UTILS::GeoFilter* z) override { page_->removeZone_(z); }
  void clearedAll() override {}
  void filterPointerChange(const UTILS::GeoFilter* o, const UTILS::GeoFilter* n) override { page_->replaceZone_(o, n); }
  void filterUpdated(const UTILS::GeoFilter* z) override { page_->updateZone_(z); }

private:
  WhitelistFrame* page_;
};

// The same for the whitelist group. The group is given a shared pointer and could keep this object
// longer than the page lives, so the page's destructor has to unregister it; dropping the page's
// own pointer would not be enough.
class WhitelistFrame::EntryUpdater : public WhitelistGroup::GroupObserver
{
public:
  explicit EntryUpdater(WhitelistFrame* page) : page_(page) {}
  void entryAdded(std::shared_ptr<Whitelist> e) override { page_->addEntry_(e); }
  void entryRemoved(std::shared_ptr<Whitelist> e) override { page_->removeEntry_(e); }
  void entryChanged(std::shared_ptr<Whitelist> e) override { page_->updateEntry_(e); }

private:
  WhitelistFrame* page_;
};

// Selecting and deselecting share a handler in each list, because the handlers work the state out
// anew from the rows instead of following the single change.
FXDEFMAP(WhitelistFrame) WhitelistFrameMap[] = {
    FXMAPFUNC(SEL_UPDATE, WhitelistFrame::ID_ADD, WhitelistFrame::onUpdAdd),
    FXMAPFUNC(SEL_COMMAND, WhitelistFrame::ID_ADD, WhitelistFrame::onCmdAdd),
    FXMAPFUNC(SEL_UPDATE, WhitelistFrame::ID_REMOVE, WhitelistFrame::onUpdRemove),
    FXMAPFUNC(SEL_COMMAND, WhitelistFrame::ID_REMOVE, WhitelistFrame::onCmdRemove),
    FXMAPFUNC(SEL_UPDATE, WhitelistFrame::ID_UPDATE, WhitelistFrame::onUpdUpdate),
    FXMAPFUNC(SEL_COMMAND, WhitelistFrame::ID_UPDATE, WhitelistFrame::onCmdUpdate),
    FXMAPFUNC(SEL_COMMAND, WhitelistFrame::ID_TYPE, WhitelistFrame::onCmdType),
    FXMAPFUNC(SEL_COMMAND, WhitelistFrame::ID_ADD_PLATFORM, WhitelistFrame::onCmdAddPlatform),
    FXMAPFUNC(SEL_UPDATE, WhitelistFrame::ID_ADD_PLATFORM, WhitelistFrame::onUpdAddPlatform),
    FXMAPFUNC(SEL_COMMAND, WhitelistFrame::ID_REMOVE_PLATFORM, WhitelistFrame::onCmdRemovePlatform),
    FXMAPFUNC(SEL_UPDATE, WhitelistFrame::ID_REMOVE_PLATFORM, WhitelistFrame::onUpdRemovePlatform),
    FXMAPFUNC(SEL_COMMAND, WhitelistFrame::ID_PICK_PLATFORM, WhitelistFrame::onCmdPickPlatform),
    FXMAPFUNC(SEL_UPDATE, WhitelistFrame::ID_PICK_PLATFORM, WhitelistFrame::onUpdPickPlatform),
    FXMAPFUNC(SEL_DOUBLECLICKED, WhitelistFrame::ID_WHITELIST, WhitelistFrame::onCmdDblClickItem),
    FXMAPFUNC(SEL_SELECTED, WhitelistFrame::ID_WHITELIST, WhitelistFrame::onSelWhiteList),
    FXMAPFUNC(SEL_DESELECTED, WhitelistFrame::ID_WHITELIST, WhitelistFrame::onSelWhiteList),
    FXMAPFUNC(SEL_UPDATE, WhitelistFrame::ID_WHITELIST_HEADER, WhitelistFrame::onUpdWhitelistHeader),
    FXMAPFUNC(SEL_COMMAND, WhitelistFrame::ID_WHITELIST_HEADER, WhitelistFrame::onCmdWhitelistHeader),
    FXMAPFUNC(SEL_CHANGED, WhitelistFrame::ID_NAME_FIELD, WhitelistFrame::onChgInputs),
    FXMAPFUNC(SEL_COMMAND, WhitelistFrame::ID_NAME_FIELD, WhitelistFrame::onCmdNameField),
    FXMAPFUNC(SEL_SELECTED, WhitelistFrame::ID_ZONE_LIST, WhitelistFrame::onChgInputs),
    FXMAPFUNC(SEL_DESELECTED, WhitelistFrame::ID_ZONE_LIST, WhitelistFrame::onChgInputs),
    FXMAPFUNC(SEL_SELECTED, WhitelistFrame::ID_NAME_LIST, WhitelistFrame::onChgInputs),
    FXMAPFUNC(SEL_DESELECTED, WhitelistFrame::ID_NAME_LIST, WhitelistFrame::onChgInputs),
};

FXIMPLEMENT(WhitelistFrame, FXVerticalFrame, WhitelistFrameMap, ARRAYNUMBER(WhitelistFrameMap))

int WhitelistFrame::sortColumn_ = 0;
// Both sort settings are static because FOX takes the sort function as a plain function pointer,
// which carries no page with it. All pages of this class therefore share one sort column and
// direction.
bool WhitelistFrame::sortDescending_ = false;

WhitelistFrame::WhitelistFrame(UTILS::GeoFilterManager& zones, WhitelistGroup& group,
                               PUCategoryFilter::Manager& categories, FXComposite* parent, FXuint options)
    : FXVerticalFrame(parent, options, 0, 0, 0, 0, 2, 2, 4, 4, 4, 4), zones_(&zones), group_(&group),
      categories_(&categories)
{
  // FOX buttons do not own their icons, so the three are kept in members and deleted in the
  // destructor.
  addIcon_ = new FXPNGIcon(getApp(), Icons::add, TRANSPARENT);
  removeIcon_ = new FXPNGIcon(getApp(), Icons::remove, TRANSPARENT);
  pickIcon_ = new FXPNGIcon(getApp(), Icons::globe_edit, TRANSPARENT);

  // The lower pane (the entries) keeps the height its rows need; the editors above take
  // what the window has beyond it (their lists scroll).
  auto* splitter = new FXSplitter(this, SPLITTER_VERTICAL | SPLITTER_REVERSED | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto* upper = new FXVerticalFrame(splitter, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto* choice = new FXVerticalFrame(upper, LAYOUT_FILL_X);
  auto* typeRow = new FXHorizontalFrame(choice, LAYOUT_FILL_X);
  new FXLabel(typeRow, "Type:\tSelect type of whitelist to add");
  typeBox_ = new FUListBox(typeRow, this, ID_TYPE, FRAME_SUNKEN | FRAME_THICK | LISTBOX_NORMAL);
  typeBox_->setTipText("Select type of whitelist to add");
  // The order of these items counts: their indices are compared with the KIND_ values, which also
  // number the switcher's pages (names first, categories second). A new kind has to take the same
  // place in all three.
  typeBox_->appendItem("Platforms");
  typeBox_->appendItem("Category Data");
  typeBox_->setNumVisible(2);
  new FXLabel(choice, "Zone:\tSelect a zone to add a whitelist to");
  auto* zoneHolder = new FXVerticalFrame(choice, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  // Several zones can be selected at once; Add then makes a separate entry for each of them.
  zoneList_ = new FXList(zoneHolder, this, ID_ZONE_LIST, LIST_MULTIPLESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);

  switcher_ = new FXSwitcher(upper, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* namesPage = new FXVerticalFrame(switcher_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXLabel(namesPage, "Platforms:\tList of platform names in the whitelist");
  auto* namesHolder =
      new FXVerticalFrame(namesPage, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // Has to be a NameList: nameRows() casts to that type without a check.
  nameList_ = new NameList(namesHolder, this, ID_NAME_LIST, LIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto* nameRow = new FXHorizontalFrame(namesPage, LAYOUT_FILL_X);
  // With TEXTFIELD_ENTER_ONLY the command comes on Enter alone; without it, leaving the field
  // would list a half-typed name too.
  nameField_ = new FXTextField(nameRow, 10, this, ID_NAME_FIELD,
                               TEXTFIELD_NORMAL | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_X | LAYOUT_CENTER_Y);
  nameField_->setTipText("A platform name: Enter or the button beside lists it");
  auto* buttons = new FXHorizontalFrame(nameRow, PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  addPlatformButton_ =
      new FXButton(buttons, "\tAdds the typed in platform name to the list", addIcon_, this, ID_ADD_PLATFORM);
  removePlatformButton_ = new FXButton(buttons, "\tRemoves the selected platform name from the list", removeIcon_,
                                       this, ID_REMOVE_PLATFORM);
  // No member is kept for this button: its handlers reach it as the sender of the message.
  new FXButton(buttons, "\tAllows users to left-click on a platform in KORVID to add it to the whitelist", pickIcon_,
               this, ID_PICK_PLATFORM, BUTTON_NORMAL | BUTTON_TOOLBAR);
  auto* categoryPage = new FXVerticalFrame(switcher_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  filterFrame_ = new PUCategoryFilter::FilterFrame(&categories, categoryPage, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y,
                                                   0, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  new FXHorizontalSeparator(upper, SEPARATOR_GROOVE | LAYOUT_FILL_X);

  // fitEntryList_ sets this pane's height from the number of entries.
  auto* lower = new FXVerticalFrame(splitter, LAYOUT_FILL_X | LAYOUT_FILL_Y | LAYOUT_FIX_HEIGHT, 0, 0, 0, 0, 2, 2);
  entryPane_ = lower;
  auto* matrix = new FXMatrix(lower, 3, MATRIX_BY_COLUMNS | PACK_UNIFORM_WIDTH | LAYOUT_FILL_X);
  addButton_ = new FXButton(matrix, "Add\tAdds a new whitelist entry", nullptr, this, ID_ADD,
                            BUTTON_NORMAL | LAYOUT_FILL_X);
  updateButton_ = new FXButton(matrix, "Update\tUpdates the selected whitelist entry", nullptr, this, ID_UPDATE,
                               BUTTON_NORMAL | LAYOUT_FILL_X);
  removeButton_ = new FXButton(matrix, "Remove\tRemoves the selected whitelist entries", nullptr, this, ID_REMOVE,
                               BUTTON_NORMAL | LAYOUT_FILL_X);
  auto* entryHolder = new FXVerticalFrame(lower, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                                          0, 0, 0, 0, 0, 0);
  entryHolder_ = entryHolder;
  entryList_ = new FXIconList(entryHolder, this, ID_WHITELIST,
                              ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  entryList_->appendHeader("Zone", nullptr, 100);
  entryList_->appendHeader("List", nullptr, 300);
  // Clicks on the column headers come to this page, whose message map sends them to the sorting
  // handlers.
  entryList_->getHeader()->setTarget(this);
  entryList_->getHeader()->setSelector(ID_WHITELIST_HEADER);
  entryList_->setSortFunc(whitelistSort_);

  // The rows are first filled from what the two managers hold now; the listeners registered next
  // carry on from there. Both fills need the lists made above, and updateButtons_ needs all the
  // editors and buttons, so it comes last.
  addZones_();
  addEntries_();
  zonesUpdater_ = new ZonesUpdater(this);
  zones_->addListener(zonesUpdater_);
  entryUpdater_ = std::make_shared<EntryUpdater>(this);
  group_->addGroupObserver(entryUpdater_);
  updateButtons_();
}

// The listeners go first, so that no news reaches a page being taken apart. The child widgets are
// still alive here, since the base class destroys them later, which is why the entry rows can
// still be walked to free their holders.
WhitelistFrame::~WhitelistFrame()
{
  if (zonesUpdater_ != nullptr)
    zones_->removeListener(zonesUpdater_);
  if (entryUpdater_ != nullptr)
    group_->removeGroupObserver(entryUpdater_);
  releaseMouse();
  clearEntryRows_();
  delete zonesUpdater_;
  delete addIcon_;
  delete removeIcon_;
  delete pickIcon_;
  entryUpdater_.reset();
  current_.reset();
}

FXint WhitelistFrame::whitelistSort_(const FXIconItem* a, const FXIconItem* b)
{
  return UTILS::listCompareFunction(a, b, sortColumn_, sortDescending_);
}

// ---------------------------------------------------------------------------
void WhitelistFrame::addZones_()
{
  for (const UTILS::GeoFilter* zone : zones_->getGeoFilters())
    addZone_(zone);
}

void WhitelistFrame::addEntries_()
{
  // The group fills a list of its own for the page, which is then walked without touching the
  // group.
  std::vector<std::shared_ptr<Whitelist>> entries;
  group_->entries(entries);
  for (const auto& entry : entries)
    addEntry_(entry);
}

void WhitelistFrame::addZone_(const UTILS::GeoFilter* zone)
{
  if (zone == nullptr)
    return;
  // The zone's address is the row's key, by which the listener's calls find the row again. FOX
  // stores a plain void*, hence the const_cast; the address is read back as a pointer to const.
  zoneList_->appendItem(zone->getName().c_str(), nullptr, const_cast<UTILS::GeoFilter*>(zone));
  fitZoneList_();
}

void WhitelistFrame::removeZone_(const UTILS::GeoFilter* zone)
{
  // From the last row to the first: removing a row moves those after it up, and a forward walk
  // would skip the next one.
  for (FXint i = zoneList_->getNumItems() - 1; i >= 0; --i)
  {
    if (zoneList_->getItemData(i) == zone)
      zoneList_->removeItem(i);
  }
  fitZoneList_();
  // The zone may have been the one selected, in which case Add has nothing left to add to.
  updateButtons_();
}

void WhitelistFrame::replaceZone_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  for (FXint i = 0; i < zoneList_->getNumItems(); ++i)
  {
    // The row stays in its place with the new address, so the selection is not lost when a zone
    // object is exchanged.
    if (zoneList_->getItemData(i) == oldZone)
    {
      zoneList_->setItemData(i, const_cast<UTILS::GeoFilter*>(newZone));
      if (newZone != nullptr)
        zoneList_->setItemText(i, newZone->getName().c_str());
    }
  }
}

void WhitelistFrame::updateZone_(const UTILS::GeoFilter* zone)
{
  for (FXint i = 0; i < zoneList_->getNumItems(); ++i)
  {
    // The null check keeps a null zone from matching a row whose data is null, and getName() from
    // being called on it.
    if (zoneList_->getItemData(i) == zone && zone != nullptr)
      zoneList_->setItemText(i, zone->getName().c_str());
  }
}

// The list grows with its zones up to MAX_ZONE_ROWS and scrolls beyond that.
void WhitelistFrame::fitZoneList_() { zoneList_->setNumVisible(std::min(zoneList_->getNumItems(), MAX_ZONE_ROWS)); }

void WhitelistFrame::create()
{
  // The base class creates the child windows first; until then the entry list's id is 0 and
  // fitEntryList_ does nothing.
  FXVerticalFrame::create();
  // The rows' height is known once the list's font is.
  fitEntryList_();
}

void WhitelistFrame::fitEntryList_()
{
  // The constructor's addEntries_ comes through here before the windows exist; create() repeats
  // the call once they do.
  if (entryList_ == nullptr || entryPane_ == nullptr || entryList_->id() == 0)
    return;
  // Held between the two bounds. If they were 3 and 8, one entry would take 3 rows, five would
  // take 5 and twenty would take 8, the rest being scrolled to.
  const FXint rows = std::max(MIN_ENTRY_ROWS, std::min(entryList_->getNumItems(), MAX_ENTRY_ROWS));
  // A row of the detailed list: its text's height and the item's padding (FOX's own
  // measure once there are rows).
  FXint rowHeight = entryList_->getFont()->getFontHeight() + 4;
  if (entryList_->getNumItems() > 0)
  {
    entryList_->getContentHeight();  // lays the rows out, measuring them
    rowHeight = std::max(rowHeight, entryList_->getItemHeight());
  }
  // With a header of 20, five rows of 18, a border of 4 and 50 for the rest of the pane, the list
  // takes 110 and the pane 164.
  const FXint listHeight = entryList_->getHeader()->getDefaultHeight() + rows * rowHeight;
  // What the sunken frame takes around the list as laid out now; a smaller value is raised to 4
  // below, the frame's two pixels above and below.
  const FXint border = entryHolder_->getHeight() - entryList_->getHeight();
  // What the pane needs apart from the entry list: the buttons, the padding and the spacing.
  // Subtracting the holder's default height from the pane's leaves just these.
  const FXint others = entryPane_->getDefaultHeight() - entryHolder_->getDefaultHeight();
  const FXint wanted = others + std::max(border, 4) + listHeight;
  // An unchanged height ends here, so adding entries beyond the upper bound does not lay the
  // window out each time.
  if (wanted == entryPane_->getHeight())
    return;
  entryPane_->setHeight(wanted);
  // The splitter shares the height out again, and the editors above get what is left.
  entryPane_->getParent()->recalc();
}

void WhitelistFrame::addEntry_(const std::shared_ptr<Whitelist>& entry)
{
  if (entry == nullptr)
    return;
  // The new shared pointer belongs to the row from here on. FOX does not delete item data:
  // removeEntry_ and clearEntryRows_ do.
  entryList_->appendItem(rowText(*entry).c_str(), nullptr, nullptr, new std::shared_ptr<Whitelist>(entry));
  fitEntryList_();
}

// Compares addresses, not contents, and gives -1 when no row holds the entry.
FXint WhitelistFrame::entryRow_(const Whitelist* entry) const
{
  for (FXint i = 0; i < entryList_->getNumItems(); ++i)
  {
    const std::shared_ptr<Whitelist>* holder = holderOf(entryList_, i);
    if (holder != nullptr && holder->get() == entry)
      return i;
  }
  return -1;
}

void WhitelistFrame::removeEntry_(const std::shared_ptr<Whitelist>& entry)
{
  // The row is looked up again after each removal, since the indices have shifted. The argument
  // must not be a row's own holder: that is deleted in the loop, while the entry is still read
  // afterwards. EntryUpdater passes its own copy.
  for (FXint row = entryRow_(entry.get()); row >= 0; row = entryRow_(entry.get()))
  {
    delete holderOf(entryList_, row);
    entryList_->removeItem(row);
  }
  // Without this the page would keep a removed entry alive, and Update could still write to it.
  if (current_ == entry)
    current_.reset();
  // removeItem is called without notifying, so onSelWhiteList does not run and the count has to be
  // taken anew here.
  selectedCount_ = 0;
  for (FXint i = 0; i < entryList_->getNumItems(); ++i)
    selectedCount_ += entryList_->isItemSelected(i) ? 1 : 0;
  updateButtons_();
  fitEntryList_();
}

void WhitelistFrame::updateEntry_(const std::shared_ptr<Whitelist>& entry)
{
  for (FXint i = 0; i < entryList_->getNumItems(); ++i)
  {
    const std::shared_ptr<Whitelist>* holder = holderOf(entryList_, i);
    if (holder != nullptr && *holder == entry)
      entryList_->setItemText(i, rowText(*entry).c_str());
  }
}

void WhitelistFrame::clearEntryRows_()
{
  // The holders are freed first, while their addresses can still be read from the rows; the rows
  // go right after, before anything can use the stale data.
  for (FXint i = 0; i < entryList_->getNumItems(); ++i)
    delete holderOf(entryList_, i);
  entryList_->clearItems(FALSE);
}

// ---------------------------------------------------------------------------
void WhitelistFrame::addName_(const FXString& name)
{
  // A name already listed is passed over silently, so a platform picked twice has one row.
  if (!nameRows(nameList_)->holds(name))
    nameList_->appendItem(name);
}

std::string WhitelistFrame::typedName_() const
{
  const std::string text = nameField_->getText().text();
  const char* const blanks = " \t";
  const std::size_t first = text.find_first_not_of(blanks);
  // A field of blanks alone gives an empty name; the substr below would throw with first at npos.
  if (first == std::string::npos)
    return std::string();
  // Blanks inside the name stay: for " AB 12" and a tab, the first kept character is at 1 and the
  // last at 5, so five characters, "AB 12", are returned.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool WhitelistFrame::nameListed_(const std::string& name) const
{
  return nameRows(nameList_)->holds(FXString(name.c_str()));
}

bool WhitelistFrame::canAddPlatform_() const
{
  const std::string name = typedName_();
  return !name.empty() && !nameListed_(name);
}

bool WhitelistFrame::canRemovePlatform_() const { return nameRows(nameList_)->anySelected(); }

// Asks the same questions as the SEL_UPDATE handlers, so the two cannot disagree; calling it after
// a change shows the result at once instead of at FOX's next update round.
void WhitelistFrame::updateButtons_()
{
  UTILS::setEnabled(addPlatformButton_, canAddPlatform_());
  UTILS::setEnabled(removePlatformButton_, canRemovePlatform_());
  UTILS::setEnabled(addButton_, canAdd_());
  UTILS::setEnabled(updateButton_, canUpdate_());
  UTILS::setEnabled(removeButton_, canRemove_());
}

long WhitelistFrame::onChgInputs(FXObject*, FXSelector, void*)
{
  updateButtons_();
  return 1;
}

long WhitelistFrame::onCmdNameField(FXObject*, FXSelector, void*)
{
  // On Enter with a name already listed nothing happens and the text stays in the field, whereas
  // onCmdAddPlatform empties the field in either case. That handler does not use its arguments, so
  // it can be called with nulls.
  if (canAddPlatform_())
    onCmdAddPlatform(nullptr, 0, nullptr);
  return 1;
}

long WhitelistFrame::onCmdAddPlatform(FXObject*, FXSelector, void*)
{
  const std::string name = typedName_();
  if (!name.empty())
    addName_(name.c_str());
  nameField_->setText("");
  updateButtons_();
  return 1;
}

long WhitelistFrame::onUpdAddPlatform(FXObject* sender, FXSelector, void*)
{
  // The sender is the widget asking for its state; it is answered with a FOX enable or disable
  // message. The other update handlers of the page work the same way.
  sender->handle(this, FXSEL(SEL_COMMAND, canAddPlatform_() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long WhitelistFrame::onCmdRemovePlatform(FXObject*, FXSelector, void*)
{
  // Backwards, so that a removal does not shift rows not yet looked at.
  for (FXint i = nameList_->getNumItems() - 1; i >= 0; --i)
  {
    if (nameList_->isItemSelected(i))
      nameList_->removeItem(i);
  }
  updateButtons_();
  return 1;
}

long WhitelistFrame::onUpdRemovePlatform(FXObject* sender, FXSelector, void*)
{
  sender->handle(this, FXSEL(SEL_COMMAND, canRemovePlatform_() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long WhitelistFrame::onCmdPickPlatform(FXObject* sender, FXSelector, void*)
{
  // The grab and picking_ change together: releaseMouse relies on the flag to know whether there
  // is a grab to give back.
  if (picking_)
    PIGUI::ungrabMouse();
  else
    PIGUI::grabMouse();
  picking_ = !picking_;
  if (sender != nullptr)
    sender->handle(this, FXSEL(SEL_COMMAND, picking_ ? ID_CHECK : ID_UNCHECK), nullptr);
  return 1;
}

long WhitelistFrame::onUpdPickPlatform(FXObject* sender, FXSelector, void*)
{
  // Picking needs both a running scenario and a display host to ask for the platform under the
  // cursor.
  const bool usable = PIData::isScenarioInitialized() && inDisplayHost();
  sender->handle(this, FXSEL(SEL_COMMAND, usable ? ID_ENABLE : ID_DISABLE), nullptr);
  // The button is drawn from picking_ at each update, because releaseMouse ends the picking
  // without telling the button.
  if (auto* button = dynamic_cast<FXButton*>(sender))
    button->setState(picking_ ? STATE_DOWN : STATE_UP);
  return 1;
}

int WhitelistFrame::handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent&)
{
  // Events are taken only while picking. A press does not end the picking, so several platforms
  // can be clicked one after the other.
  if (!picking_ || static_cast<int>(type) != MOUSE_PRESS)
    return 0;
  if (inDisplayHost())
  {
    const unsigned long id = PIKorvid::getMouseCursorPlatform();
    PIData::PIPlatformHeader header;
    // An id of 0 counts as no platform under the cursor, and a nonzero answer from getHeader as a
    // failure; in both cases nothing is listed, but the press is still taken.
    if (id != 0 && !PIData::getHeader(id, &header))
      addName_(header.name.c_str());
  }
  return 1;
}

void WhitelistFrame::releaseMouse()
{
  // Can be called at any time and more than once: without a grab of this page's own it does
  // nothing, so it does not release one it did not make.
  if (!picking_)
    return;
  PIGUI::ungrabMouse();
  picking_ = false;
}

// ---------------------------------------------------------------------------
long WhitelistFrame::onCmdType(FXObject*, FXSelector, void*)
{
  // Whatever is not the category item shows the names page. The buttons are asked again because
  // Add and Update both depend on the page shown.
  switcher_->setCurrent(typeBox_->getCurrentItem() == KIND_CATEGORIES ? KIND_CATEGORIES : KIND_PLATFORMS);
  updateButtons_();
  return 1;
}

// Builds an entry for one zone row from the page shown, without adding it to the group. The result
// is null for a row out of range and for an empty list of names, so callers have to check it.
std::shared_ptr<Whitelist> WhitelistFrame::createEntryFromGui_(FXint zoneRow) const
{
  if (zoneRow < 0 || zoneRow >= zoneList_->getNumItems())
    return nullptr;
  const auto* zone = static_cast<const UTILS::GeoFilter*>(zoneList_->getItemData(zoneRow));
  if (switcher_->getCurrent() == KIND_CATEGORIES)
  {
    auto entry = std::make_shared<CategoryFilterWhitelist>(*categories_->categoryManager(), zone);
    // When the filter frame has no filter, the entry keeps the one it was made with.
    if (std::shared_ptr<PUCategoryFilter::CategoryAndNameFilter> filter = filterFrame_->filter())
      entry->setFilter(*filter);
    return entry;
  }
  if (nameList_->getNumItems() == 0)
    return nullptr;
  std::vector<std::string> names;
  for (FXint i = 0; i < nameList_->getNumItems(); ++i)
    names.push_back(nameList_->getItemText(i).text());
  return std::make_shared<PlatformNamesWhitelist>(names, zone);
}

// A name typed and not yet listed counts as listed: Add takes it along.
bool WhitelistFrame::canAdd_() const
{
  bool zoneSelected = false;
  for (FXint i = 0; i < zoneList_->getNumItems() && !zoneSelected; ++i)
    zoneSelected = zoneList_->isItemSelected(i) != FALSE;
  // The category page is ready as it stands; the names page needs at least one name, listed or
  // typed.
  const bool editorReady =
      switcher_->getCurrent() == KIND_CATEGORIES || nameList_->getNumItems() > 0 || !typedName_().empty();
  return zoneSelected && editorReady;
}

long WhitelistFrame::onUpdAdd(FXObject* sender, FXSelector, void*)
{
  sender->handle(this, FXSEL(SEL_COMMAND, canAdd_() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long WhitelistFrame::onCmdAdd(FXObject*, FXSelector, void*)
{
  // Comes before the loop, since createEntryFromGui_ reads the listed names and not the field:
  // with one typed name and an empty list it would otherwise return null for each zone.
  if (switcher_->getCurrent() == KIND_PLATFORMS && canAddPlatform_())
    onCmdAddPlatform(nullptr, 0, nullptr);
  for (FXint i = 0; i < zoneList_->getNumItems(); ++i)
  {
    if (!zoneList_->isItemSelected(i))
      continue;
    // No row is added here: it comes through addEntry_ when the group tells EntryUpdater of the
    // new entry.
    if (std::shared_ptr<Whitelist> entry = createEntryFromGui_(i))
      group_->addEntry(entry);
  }
  updateButtons_();
  return 1;
}

long WhitelistFrame::onSelWhiteList(FXObject*, FXSelector, void*)
{
  selectedCount_ = 0;
  for (FXint i = 0; i < entryList_->getNumItems(); ++i)
  {
    if (entryList_->isItemSelected(i))
      ++selectedCount_;
  }
  const FXint current = entryList_->getCurrentItem();
  // The current row is the one with the keyboard focus, which in an extended selection need not be
  // selected; it is taken as the entry to update only when it is.
  if (current >= 0 && current < entryList_->getNumItems() && entryList_->isItemSelected(current))
  {
    if (std::shared_ptr<Whitelist>* holder = holderOf(entryList_, current))
    {
      current_ = *holder;
      // An entry that is not a list of names counts as a category whitelist. canUpdate_ compares
      // this kind with the page shown.
      currentKind_ = dynamic_cast<PlatformNamesWhitelist*>(current_.get()) != nullptr ? KIND_PLATFORMS : KIND_CATEGORIES;
    }
  }
  updateButtons_();
  return 1;
}

long WhitelistFrame::onCmdDblClickItem(FXObject*, FXSelector, void* data)
{
  // FOX passes the row's index in place of a pointer; a negative one means there is no row.
  const FXint row = static_cast<FXint>(reinterpret_cast<FXival>(data));
  if (row < 0 || row >= entryList_->getNumItems())
    return 1;
  if (std::shared_ptr<Whitelist>* holder = holderOf(entryList_, row))
    updateGuiWithEntry_(*holder);
  updateButtons_();
  return 1;
}

void WhitelistFrame::updateGuiWithEntry_(const std::shared_ptr<Whitelist>& entry)
{
  if (const auto* names = dynamic_cast<const PlatformNamesWhitelist*>(entry.get()))
  {
    switcher_->setCurrent(KIND_PLATFORMS);
    // FALSE keeps the box from sending its command, so onCmdType does not run; the page has been
    // switched directly above.
    typeBox_->setCurrentItem(KIND_PLATFORMS, FALSE);
    if (names->zone() != nullptr)
    {
      for (FXint i = 0; i < zoneList_->getNumItems(); ++i)
      {
        if (zoneList_->getItemText(i) == FXString(names->zone()->getName().c_str()))
        {
          zoneList_->setCurrentItem(i, FALSE);
          break;
        }
      }
    }
    std::vector<std::string> list;
    names->getNames(list);
    // The entry's names replace those in the editor, a list not yet added included.
    nameList_->clearItems(FALSE);
    for (const std::string& name : list)
      nameList_->appendItem(name.c_str());
  }
  else if (const auto* categories = dynamic_cast<const CategoryFilterWhitelist*>(entry.get()))
  {
    switcher_->setCurrent(KIND_CATEGORIES);
    typeBox_->setCurrentItem(KIND_CATEGORIES, FALSE);
    // The frame gets a filter object of its own, so edits made there do not touch the entry until
    // Update is pressed.
    filterFrame_->setFilter(std::make_shared<PUCategoryFilter::CategoryAndNameFilter>(categories->filter()));
  }
}

bool WhitelistFrame::canUpdate_() const
{
  // Update needs exactly one selected entry and the editor of its kind on show: with the other
  // page up, the values on screen would not be those Update writes.
  return selectedCount_ == 1 && current_ != nullptr && switcher_->getCurrent() == currentKind_;
}

bool WhitelistFrame::canRemove_() const { return selectedCount_ > 0; }

long WhitelistFrame::onUpdUpdate(FXObject* sender, FXSelector, void*)
{
  sender->handle(this, FXSEL(SEL_COMMAND, canUpdate_() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

// Update keeps the entry's own zone: only its names or its filter change. A name
// typed and not yet listed is taken along.
long WhitelistFrame::onCmdUpdate(FXObject*, FXSelector, void*)
{
  if (current_ == nullptr || switcher_->getCurrent() != currentKind_)
    return 1;
  if (currentKind_ == KIND_PLATFORMS && canAddPlatform_())
    onCmdAddPlatform(nullptr, 0, nullptr);
  if (auto* names = dynamic_cast<PlatformNamesWhitelist*>(current_.get()))
  {
    // An empty list leaves the entry as it is; taking an entry away is left to Remove.
    if (nameList_->getNumItems() == 0)
      return 1;
    // The new names are assigned into the existing object, not put in its place, so the group, the
    // row and current_ go on sharing the same entry. The base class's assignment leaves the
    // observers registered on it alone.
    std::vector<std::string> list;
    for (FXint i = 0; i < nameList_->getNumItems(); ++i)
      list.push_back(nameList_->getItemText(i).text());
    *names = PlatformNamesWhitelist(list, names->zone());
  }
  else if (auto* categories = dynamic_cast<CategoryFilterWhitelist*>(current_.get()))
  {
    // The replacement is completed, filter included, before the one assignment below, so the entry
    // does not pass through a state with its old filter half changed.
    CategoryFilterWhitelist replacement(*categories_->categoryManager(), categories->zone());
    if (std::shared_ptr<PUCategoryFilter::CategoryAndNameFilter> filter = filterFrame_->filter())
      replacement.setFilter(*filter);
    *categories = replacement;
  }
  return 1;
}

long WhitelistFrame::onUpdRemove(FXObject* sender, FXSelector, void*)
{
  sender->handle(this, FXSEL(SEL_COMMAND, canRemove_() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long WhitelistFrame::onCmdRemove(FXObject*, FXSelector, void*)
{
  // The entries are copied out before the first removal: removing one from the group leads back to
  // removeEntry_, which deletes rows and their holders and shifts the indices. The copies also
  // keep the entries alive until the loop is done.
  std::vector<std::shared_ptr<Whitelist>> chosen;
  for (FXint i = 0; i < entryList_->getNumItems(); ++i)
  {
    if (entryList_->isItemSelected(i))
      chosen.push_back(*holderOf(entryList_, i));
  }
  for (const auto& entry : chosen)
    group_->removeEntry(entry);
  // The selected entries are gone, so nothing is left to update or remove until the next
  // selection.
  selectedCount_ = 0;
  current_.reset();
  updateButtons_();
  return 1;
}

long WhitelistFrame::onUpdWhitelistHeader(FXObject*, FXSelector, void*)
{
  // The update passes the sort settings by value; the command below passes their addresses, so
  // that a click can change what whitelistSort_ reads.
  return UTILS::onUpdListHeader(entryList_, sortColumn_, sortDescending_);
}

long WhitelistFrame::onCmdWhitelistHeader(FXObject*, FXSelector, void* data)
{
  return UTILS::onCmdListHeader(entryList_, data, &sortColumn_, &sortDescending_);
}
}
