/*
 * Builds a page with two synchronized zone lists and an options box, and turns clicks on them into
 * edits of the alert manager and the zones. Both lists keep the zone's address as item data, so
 * rows, selection and observer callbacks are matched by pointer. An edit goes to the alert
 * manager; its observers then rewrite, add or drop the rows. The options follow selected_ through
 * optionState_, which serves both the immediate refresh and the toolkit's update pass. Widgets and
 * first rows must exist before the observers are registered, and the observers must be gone before
 * the page is.
 */
#include "plugins/zonwarden/AlertsFrame.h"

#include <algorithm>

#include "core/String.h"
#include "foxwidgets/FUFoxUtils.h"
#include "foxwidgets/FUWindowFit.h"
#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/AlertManager.h"
#include "plugins/zonwarden/Effect.h"
#include "plugins/zonwarden/EffectRegistry.h"

using namespace FX;

namespace GeoAlerts
{
namespace
{
// Closes the effect text of every alert row. It is a fixed text, not the description of the
// history effect, which listItemText_ leaves out.
const char* const HISTORY = "History Log";

// Gives back the zone address stored with the row when it was appended. The row must exist;
// callers check the range first. The result is borrowed from the zone manager.
const UTILS::GeoFilter* zoneOf(FXIconList* list, FXint row)
{
  return static_cast<const UTILS::GeoFilter*>(list->getItemData(row));
}
}

// No message map of its own: all messages go on to FXCheckButton. The separate class only gives
// the history box its own type.
FXIMPLEMENT(InstaTipTextCheck, FXCheckButton, nullptr, 0)

InstaTipTextCheck::InstaTipTextCheck(FXComposite* parent, const FXString& text, FXObject* target, FXSelector sel,
                                     FXuint options, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr,
                                     FXint pt, FXint pb)
    : FXCheckButton(parent, text, target, sel, options, x, y, w, h, pl, pr, pt, pb)
{
}

// ---------------------------------------------------------------------------
class AlertsFrame::ZoneAlertObserver : public AlertManager::ZoneAlertObserver
{
public:
  // Follows the alert manager for the lower list. Only an added effect may create a row, so it
  // alone goes to addToAlertList_; the other events rewrite or drop a row that is already there.
  explicit ZoneAlertObserver(AlertsFrame* page) : page_(page) {}
  void zoneEffectAdded(const UTILS::GeoFilter* z, std::shared_ptr<Effect>) override { page_->addToAlertList_(z); }
  void zoneEffectRemoved(const UTILS::GeoFilter* z, std::shared_ptr<Effect>) override { page_->updateAlertList_(z); }
  // Nothing to do here: FilterManagerObserver hears of the same kind of change from the zone
  // manager and moves the stored pointers in both lists and in the selection.
  void zonePointerChanged(const UTILS::GeoFilter*, const UTILS::GeoFilter*) override {}
  void zoneWentHot(const UTILS::GeoFilter*) override {}
  void hotZoneUpdated(const UTILS::GeoFilter* z) override { page_->updateAlertList_(z); }
  void zoneWentCold(const UTILS::GeoFilter* z) override { page_->updateAlertList_(z); }

private:
  AlertsFrame* page_;
};

// One object listens to two sources, the zone manager and the enable states, so it is registered
// twice and must be removed twice.
class AlertsFrame::FilterManagerObserver : public UTILS::GeoFilterManagerListener,
                                           public GeoFilterEnableState::StateCallback
{
public:
  explicit FilterManagerObserver(AlertsFrame* page) : page_(page) {}
  void filterAdded(const UTILS::GeoFilter* z) override { page_->addZone_(z); }
  void filterRemoved(const UTILS::GeoFilter* z) override { page_->checkOnZoneRemoved_(z); }
  void clearedAll() override {}
  void filterPointerChange(const UTILS::GeoFilter* o, const UTILS::GeoFilter* n) override
  {
    page_->checkOnZoneReplaced_(o, n);
  }
  void filterUpdated(const UTILS::GeoFilter* z) override { page_->checkOnZoneUpdated_(z); }
  // The new state is not taken from the argument: the row texts read it again from the enable
  // state object.
  void enableStateChanged(const UTILS::GeoFilter* z, bool) override { filterUpdated(z); }

private:
  AlertsFrame* page_;
};

// ---------------------------------------------------------------------------
FXDEFMAP(AlertsFrame) AlertsFrameMap[] = {
    FXMAPFUNC(SEL_SELECTED, AlertsFrame::ID_ZONE_LIST, AlertsFrame::onSelectZoneList),
    FXMAPFUNC(SEL_DESELECTED, AlertsFrame::ID_ZONE_LIST, AlertsFrame::onDeselectZoneList),
    FXMAPFUNC(SEL_UPDATE, AlertsFrame::ID_ZONE_HEADER, AlertsFrame::onUpdListHeader),
    FXMAPFUNC(SEL_COMMAND, AlertsFrame::ID_ZONE_HEADER, AlertsFrame::onCmdListHeader),
    FXMAPFUNC(SEL_UPDATE, AlertsFrame::ID_REMOVE, AlertsFrame::onUpdRemove),
    FXMAPFUNC(SEL_COMMAND, AlertsFrame::ID_REMOVE, AlertsFrame::onCmdRemove),
    FXMAPFUNC(SEL_COMMAND, AlertsFrame::ID_ALERTS_LIST, AlertsFrame::onCmdAlertsList),
    FXMAPFUNC(SEL_UPDATE, AlertsFrame::ID_ALERTS_HEADER, AlertsFrame::onUpdListHeader),
    FXMAPFUNC(SEL_COMMAND, AlertsFrame::ID_ALERTS_HEADER, AlertsFrame::onCmdListHeader),
    FXMAPFUNCS(SEL_COMMAND, AlertsFrame::ID_KEEP_IN, AlertsFrame::ID_KEEP_OUT, AlertsFrame::onCmdRadio),
    FXMAPFUNCS(SEL_COMMAND, AlertsFrame::ID_EFFECT, AlertsFrame::ID_HISTORY, AlertsFrame::onCmdCheckbox),
    FXMAPFUNCS(SEL_UPDATE, AlertsFrame::ID_KEEP_IN, AlertsFrame::ID_HISTORY, AlertsFrame::onUpdOptions),
};

// The ranges in the map above depend on the enum order ID_KEEP_IN, ID_KEEP_OUT, ID_EFFECT,
// ID_HISTORY. An ID inserted between them would be sent to the radio, check box or update handler
// of that range.
FXIMPLEMENT(AlertsFrame, FXVerticalFrame, AlertsFrameMap, ARRAYNUMBER(AlertsFrameMap))

int AlertsFrame::sortColumn_ = 1;
bool AlertsFrame::sortDescending_ = false;
int AlertsFrame::sortZonesColumn_ = 1;
bool AlertsFrame::sortZonesDescending_ = false;

// The alert manager and the zone manager are kept as plain pointers and used again in the
// destructor, so both must outlive the page. The effect registry is read only here; the page keeps
// shared pointers to the effects themselves.
AlertsFrame::AlertsFrame(AlertManager& alerts, UTILS::GeoFilterManager& zones, const EffectRegistry& effects,
                         FXComposite* parent, FXuint options)
    : FXVerticalFrame(parent, options, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4), alerts_(&alerts), zones_(&zones)
{
  // The tip window is a shell of its own and no child of this page. The page's create() would not
  // create it and the page's destruction would not delete it, so both are done by hand.
  toolTip_ = new FXToolTip(getApp(), TOOLTIP_PERMANENT);
  toolTip_->create();

  auto* splitter = new FXSplitter(this, SPLITTER_VERTICAL | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto* upper = new FXHorizontalFrame(splitter, LAYOUT_FILL_X);
  auto* zoneHolder = new FXVerticalFrame(upper, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                                         0, 0, 0, 0, 0);
  // Single selection: the options box edits one zone at a time. The lower list allows several
  // rows, since Remove works on all selected ones.
  zoneList_ = new FXIconList(zoneHolder, this, ID_ZONE_LIST,
                             ICONLIST_DETAILED | ICONLIST_SINGLESELECT | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X |
                                 LAYOUT_FILL_Y);
  // The columns must stay in the order of the tab-separated fields that zoneListItemText_ writes.
  zoneList_->appendHeader("Enabled", nullptr, 45);
  zoneList_->appendHeader("Zone", nullptr, 200);
  // Both headers report to this page under different IDs, by which the shared header handlers tell
  // which list to sort.
  zoneList_->getHeader()->setTarget(this);
  zoneList_->getHeader()->setSelector(ID_ZONE_HEADER);
  zoneList_->setSortFunc(zonesSort_);

  auto* optionsBox = new FXGroupBox(upper, "Options", GROUPBOX_NORMAL | FRAME_GROOVE, 0, 0, 0, 0, 4, 4, 4, 4);
  auto* radios = new FXHorizontalFrame(optionsBox, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  keepIn_ = new FXRadioButton(radios, "Keep In\tKeep in zone, alert on any platform outside of this zone", this,
                              ID_KEEP_IN, RADIOBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  keepOut_ = new FXRadioButton(radios, "Keep Out\tKeep out zone, alert on any platform inside of this zone", this,
                               ID_KEEP_OUT, RADIOBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  // One box for each effect known now; effects registered later get no box on this page. The
  // parent widget owns the boxes.
  for (const std::shared_ptr<Effect>& effect : effects.currentEffects())
  {
    FXCheckButton* box = nullptr;
    if (isHistoryEffect_(effect))
    {
      box = new InstaTipTextCheck(optionsBox, effect->description().c_str(), this, ID_HISTORY, CHECKBUTTON_NORMAL, 0, 0,
                                  0, 0, 2, 2, 2, 2);
      const std::string tip = "History is auto-checked if any other effect is also checked.\n"
                              "To remove, remove other effects first.  Logs are saved at:\n" +
                              korvCore::getEnvVar("HOME") + "/.config/Brenhold/logs";
      box->setTipText(tip.c_str());
    }
    else
    {
      box = new FXCheckButton(optionsBox, effect->description().c_str(), this, ID_EFFECT, CHECKBUTTON_NORMAL, 0, 0, 0, 0,
                              2, 2, 2, 2);
      box->setTipText("Enable or disable the effect for this zone.");
    }
    // Keyed by the widget, so that a handler gets from the sender of a message straight to its
    // effect.
    checkBoxes_[box] = effect;
  }

  auto* alertsHolder = new FXVerticalFrame(splitter, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                                           0, 0, 0, 0, 0, 0);
  alertsList_ = new FXIconList(alertsHolder, this, ID_ALERTS_LIST,
                               ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // Four columns, in the order of the fields that listItemText_ writes.
  alertsList_->appendHeader("Enabled", nullptr, 45);
  alertsList_->appendHeader("Zone", nullptr, 70);
  alertsList_->appendHeader("Type", nullptr, 70);
  alertsList_->appendHeader("Alert Effect(s)", nullptr, 250);
  alertsList_->getHeader()->setTarget(this);
  alertsList_->getHeader()->setSelector(ID_ALERTS_HEADER);
  alertsList_->setSortFunc(alertsSort_);

  remove_ = new FXButton(this, "Remove\tRemoves the selected alert item from the list.", nullptr, this, ID_REMOVE,
                         BUTTON_NORMAL | LAYOUT_FILL_X);

  // Fills the lists before the observers are registered, so no callback can add a zone that init_
  // then adds a second time.
  init_();
  zonesObserver_ = new FilterManagerObserver(this);
  zones_->addListener(zonesObserver_);
  alerts_->geoFilterEnableState().addCallback(zonesObserver_);
  alertObserver_ = std::make_shared<ZoneAlertObserver>(this);
  alerts_->addZoneAlertObserver(alertObserver_);
}

void AlertsFrame::create()
{
  FXVerticalFrame::create();
  // No column title cut: each column as wide as its title and a sort arrow.
  UTILS::fitColumnTitles(zoneList_);
  UTILS::fitColumnTitles(alertsList_);
}

// The null checks matter for a page made by the protected default constructor, which registers
// nothing and leaves alerts_ and zones_ null.
AlertsFrame::~AlertsFrame()
{
  if (zonesObserver_ != nullptr)
  {
    // Leaves both sources before the delete; otherwise they would keep calling a destroyed
    // observer and, through it, this page.
    zones_->removeListener(zonesObserver_);
    alerts_->geoFilterEnableState().removeCallback(zonesObserver_);
    delete zonesObserver_;
  }
  if (alertObserver_ != nullptr)
    alerts_->removeZoneAlertObserver(alertObserver_);
  delete toolTip_;
  checkBoxes_.clear();
  alertObserver_.reset();
}

// Compares the whole description, case included.
FXCheckButton* AlertsFrame::checkBox(const std::string& description) const
{
  for (const auto& entry : checkBoxes_)
  {
    if (entry.second != nullptr && entry.second->description() == description)
      return entry.first;
  }
  return nullptr;
}

// FOX takes a plain function that gets just the two items, so the sort column and direction have
// to come from static members. All pages therefore share them, and they outlast a closed page.
FXint AlertsFrame::zonesSort_(const FXIconItem* a, const FXIconItem* b)
{
  return UTILS::listCompareFunction(a, b, sortZonesColumn_, sortZonesDescending_);
}

FXint AlertsFrame::alertsSort_(const FXIconItem* a, const FXIconItem* b)
{
  return UTILS::listCompareFunction(a, b, sortColumn_, sortDescending_);
}

// Decides by type, not by description: an effect derived from LogOnlyEffect counts as history too,
// and null does not.
bool AlertsFrame::isHistoryEffect_(const std::shared_ptr<Effect>& effect)
{
  return effect != nullptr && dynamic_cast<const LogOnlyEffect*>(effect.get()) != nullptr;
}

// A detailed icon list splits the item text at tabs, one field for each column.
std::string AlertsFrame::zoneListItemText_(const UTILS::GeoFilter* zone) const
{
  return std::string(alerts_->geoFilterEnableState().enableState(zone) ? "Yes" : "No") + "\t" + zone->getName();
}

// Effects named Sound and Flash plus the history effect on an enabled keep-in zone called Port
// give the fields "Yes", "Port", "Keep In" and "Flash, Sound, History Log". Sorting makes the text
// independent of the order in which the effects were added. History Log is appended after the sort
// so that it stays last; callers write a row only for a zone that has an alert.
std::string AlertsFrame::listItemText_(const UTILS::GeoFilter* zone) const
{
  std::vector<std::shared_ptr<Effect>> effects;
  alerts_->effectsForZone(*zone, effects);
  std::vector<std::string> names;
  for (const auto& effect : effects)
  {
    if (!isHistoryEffect_(effect))
      names.push_back(effect->description());
  }
  std::sort(names.begin(), names.end());
  names.push_back(HISTORY);
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return std::string(alerts_->geoFilterEnableState().enableState(zone) ? "Yes" : "No") + "\t" + zone->getName() +
         "\t" + (zone->getInsideRegion() ? "Keep In" : "Keep Out") + "\t" + text;
}

// True as soon as one effect other than history is set. The history box then shows ticked and
// cannot be unticked.
bool AlertsFrame::zoneHasAutoHistory_(const UTILS::GeoFilter* zone) const
{
  std::vector<std::shared_ptr<Effect>> effects;
  alerts_->effectsForZone(*zone, effects);
  return std::any_of(effects.begin(), effects.end(), [](const auto& e) { return !isHistoryEffect_(e); });
}

// The list's current row, which is not the same thing as selected_: the handlers edit the current
// zone, while the options display the first selected one. Null when the list has no current row.
const UTILS::GeoFilter* AlertsFrame::currentZone_() const
{
  const FXint row = zoneList_->getCurrentItem();
  return row >= 0 && row < zoneList_->getNumItems() ? zoneOf(zoneList_, row) : nullptr;
}

// Compares addresses only and never reads the zone, so it can be asked about a zone that is going
// away. Gives -1 when no row holds it.
FXint AlertsFrame::rowOf_(FXIconList* list, const UTILS::GeoFilter* zone)
{
  for (FXint i = 0; i < list->getNumItems(); ++i)
  {
    if (zoneOf(list, i) == zone)
      return i;
  }
  return -1;
}

// Every zone gets a row in the upper list; addToAlertList_ adds one below only when the zone has
// an alert.
void AlertsFrame::init_()
{
  for (const UTILS::GeoFilter* zone : zones_->getGeoFilters())
  {
    addZone_(zone);
    addToAlertList_(zone);
  }
}

// The cast is needed because item data is an untyped non-const pointer; zoneOf gives it back as
// const.
void AlertsFrame::addZone_(const UTILS::GeoFilter* zone)
{
  if (zone != nullptr)
    zoneList_->appendItem(zoneListItemText_(zone).c_str(), nullptr, nullptr, const_cast<UTILS::GeoFilter*>(zone));
}

// Brings the zone's row in line with its alerts, so repeated calls do no harm. A second effect for
// a zone already at row 2 finds row 2 and rewrites its text instead of appending a duplicate. A
// zone with neither row nor alert is left out.
void AlertsFrame::addToAlertList_(const UTILS::GeoFilter* zone)
{
  if (zone == nullptr)
    return;
  const FXint row = rowOf_(alertsList_, zone);
  const bool hasAlert = alerts_->zoneHasAlert(*zone);
  if (row < 0 && hasAlert)
    alertsList_->appendItem(listItemText_(zone).c_str(), nullptr, nullptr, const_cast<UTILS::GeoFilter*>(zone));
  else if (row >= 0 && !hasAlert)
    alertsList_->removeItem(row);
  else if (row >= 0)
    alertsList_->setItemText(row, listItemText_(zone).c_str());
}

// Never adds a row: renaming or enabling a zone without alerts must not bring it into the lower
// list. A row whose last alert has gone is removed.
void AlertsFrame::updateAlertList_(const UTILS::GeoFilter* zone)
{
  const FXint row = rowOf_(alertsList_, zone);
  if (row < 0)
    return;
  if (alerts_->zoneHasAlert(*zone))
    alertsList_->setItemText(row, listItemText_(zone).c_str());
  else
    alertsList_->removeItem(row);
}

void AlertsFrame::updateZoneList_(const UTILS::GeoFilter* zone)
{
  for (FXint i = 0; i < zoneList_->getNumItems(); ++i)
  {
    if (zoneOf(zoneList_, i) == zone)
      zoneList_->setItemText(i, zoneListItemText_(zone).c_str());
  }
}

// The zone is only compared, never read. It must be out of selected_ before showOptions_ runs,
// because optionState_ reads the first selected zone.
void AlertsFrame::checkOnZoneRemoved_(const UTILS::GeoFilter* zone)
{
  const FXint row = rowOf_(zoneList_, zone);
  if (row >= 0)
    zoneList_->removeItem(row);
  // Runs from the end, so that a removal shifts only rows already visited.
  for (FXint i = alertsList_->getNumItems() - 1; i >= 0; --i)
  {
    if (zoneOf(alertsList_, i) == zone)
      alertsList_->removeItem(i);
  }
  selected_.erase(std::remove(selected_.begin(), selected_.end(), zone), selected_.end());
  showOptions_();
}

// Swaps the address everywhere the page stores it: upper list, selection and lower list. The old
// zone is only compared, not read.
void AlertsFrame::checkOnZoneReplaced_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  const FXint row = rowOf_(zoneList_, oldZone);
  if (row >= 0)
    zoneList_->setItemData(row, const_cast<UTILS::GeoFilter*>(newZone));
  const auto selected = std::find(selected_.begin(), selected_.end(), oldZone);
  if (selected != selected_.end())
    *selected = newZone;
  for (FXint i = 0; i < alertsList_->getNumItems(); ++i)
  {
    if (zoneOf(alertsList_, i) == oldZone)
      alertsList_->setItemData(i, const_cast<UTILS::GeoFilter*>(newZone));
  }
  if (newZone != nullptr)
  {
    // Only after the swap, since both updates look the rows up by the new address.
    updateAlertList_(newZone);
    updateZoneList_(newZone);
  }
}

void AlertsFrame::checkOnZoneUpdated_(const UTILS::GeoFilter* zone)
{
  if (zone == nullptr)
    return;
  updateAlertList_(zone);
  updateZoneList_(zone);
}

// ---------------------------------------------------------------------------
long AlertsFrame::onSelectZoneList(FXObject*, FXSelector, void*)
{
  // The list selects one row at most, so selected_ never holds more than one zone.
  selected_.clear();
  if (const UTILS::GeoFilter* zone = currentZone_())
    selected_.push_back(zone);
  showOptions_();
  return 1;
}

long AlertsFrame::onDeselectZoneList(FXObject*, FXSelector, void*)
{
  // The zone to drop is taken from the current row. If that zone is not in selected_, the
  // selection stays as it is.
  const UTILS::GeoFilter* zone = currentZone_();
  const auto it = std::find(selected_.begin(), selected_.end(), zone);
  if (it != selected_.end())
    selected_.erase(it);
  showOptions_();
  return 1;
}

long AlertsFrame::onUpdListHeader(FXObject*, FXSelector sel, void*)
{
  if (FXSELID(sel) == ID_ZONE_HEADER)
    return UTILS::onUpdListHeader(zoneList_, sortZonesColumn_, sortZonesDescending_);
  return UTILS::onUpdListHeader(alertsList_, sortColumn_, sortDescending_);
}

long AlertsFrame::onCmdListHeader(FXObject*, FXSelector sel, void* data)
{
  // The helper gets the addresses of the sort settings because a click on a title changes them;
  // the update handler passes plain values.
  if (FXSELID(sel) == ID_ZONE_HEADER)
    return UTILS::onCmdListHeader(zoneList_, data, &sortZonesColumn_, &sortZonesDescending_);
  return UTILS::onCmdListHeader(alertsList_, data, &sortColumn_, &sortDescending_);
}

long AlertsFrame::onUpdRemove(FXObject* sender, FXSelector, void*)
{
  // Remove is usable while at least one row is selected; the scan stops at the first one found.
  bool any = false;
  for (FXint i = 0; i < alertsList_->getNumItems() && !any; ++i)
    any = alertsList_->isItemSelected(i) != FALSE;
  sender->handle(this, FXSEL(SEL_COMMAND, any ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long AlertsFrame::onCmdRemove(FXObject*, FXSelector, void*)
{
  // The zones are gathered before any alert is removed, since the observers may delete rows in
  // response. With rows 1 and 2 selected, deleting row 1 during the walk would move the other to
  // row 1, and index 2 would miss it.
  std::vector<const UTILS::GeoFilter*> zones;
  for (FXint i = 0; i < alertsList_->getNumItems(); ++i)
  {
    if (alertsList_->isItemSelected(i))
      zones.push_back(zoneOf(alertsList_, i));
  }
  // No row is touched here; the lower list changes through the alert observer.
  for (const UTILS::GeoFilter* zone : zones)
  {
    if (zone != nullptr)
      alerts_->removeAlert(*zone);
  }
  return 1;
}

long AlertsFrame::onCmdAlertsList(FXObject*, FXSelector, void* data)
{
  // FOX passes the row index in the data pointer; an index outside the list is ignored.
  const FXint index = static_cast<FXint>(reinterpret_cast<FXival>(data));
  if (index < 0 || index >= alertsList_->getNumItems())
    return 1;
  const FXint row = rowOf_(zoneList_, zoneOf(alertsList_, index));
  if (row < 0)
    return 1;
  // The order of these three calls matters. The old selection is cleared while its row is still
  // current, because onDeselectZoneList finds the zone to drop through the current row. Then the
  // current row moves, and only then is the new row selected with notification, because
  // onSelectZoneList reads the current row as well.
  zoneList_->killSelection(TRUE);
  zoneList_->setCurrentItem(row, FALSE);
  zoneList_->selectItem(row, TRUE);
  return 1;
}

long AlertsFrame::onCmdRadio(FXObject*, FXSelector sel, void*)
{
  const UTILS::GeoFilter* zone = currentZone_();
  if (zone == nullptr)
    return 1;
  // The flag is the zone object's own and the zone manager offers no change call:
  // the change is told here, so that the rows show the new type and every platform
  // is tested against the zone again at once.
  auto* editable = const_cast<UTILS::GeoFilter*>(zone);
  // The other button is cleared by hand to keep the two exclusive.
  if (FXSELID(sel) == ID_KEEP_IN)
  {
    keepOut_->setCheck(FALSE);
    editable->setInsideRegion(true);
  }
  else
  {
    keepIn_->setCheck(FALSE);
    editable->setInsideRegion(false);
  }
  // The flag has to be set by now: the row text and the radio buttons read it back from the zone
  // in the two calls that follow.
  alerts_->zoneChanged(*zone);
  checkOnZoneUpdated_(zone);
  showOptions_();
  return 1;
}

long AlertsFrame::onCmdCheckbox(FXObject* sender, FXSelector sel, void*)
{
  const UTILS::GeoFilter* zone = currentZone_();
  if (zone == nullptr)
    return 1;
  auto* box = dynamic_cast<FXCheckButton*>(sender);
  // The box has already flipped when this message arrives. With Sound also set on the zone,
  // unticking the history changes no alert: the tip is shown, and showOptions_ puts the tick back.
  if (FXSELID(sel) == ID_HISTORY && zoneHasAutoHistory_(zone))
  {
    // The history goes only with the last other effect: its tip says so at once.
    if (box != nullptr)
    {
      // The text goes in first, then the message the tip's own timer would send, so it appears
      // without the usual hover delay.
      toolTip_->setText(box->getTipText());
      toolTip_->handle(box, FXSEL(SEL_TIMEOUT, FXToolTip::ID_TIP_SHOW), nullptr);
    }
    showOptions_();
    return 1;
  }
  // A sender that is no check box gives a null key, which is never in the map, so box can be used
  // below.
  const auto it = checkBoxes_.find(box);
  if (it == checkBoxes_.end() || it->second == nullptr)
    return 1;
  // The tick is already the new state: ticked adds the effect to the zone, unticked removes that
  // one effect and leaves the others.
  if (box->getCheck() == TRUE)
    alerts_->addAlert(*zone, it->second);
  else
    alerts_->removeAlert(*zone, it->second);
  showOptions_();
  return 1;
}

void AlertsFrame::optionState_(FXWindow* option, FXuint id, bool& enabled, bool& checked) const
{
  // Both results are set before the early return, so the caller always gets defined values.
  enabled = !selected_.empty();
  checked = false;
  if (!enabled)
    return;
  const UTILS::GeoFilter* zone = selected_.front();
  switch (id)
  {
  case ID_KEEP_IN:
    checked = zone->getInsideRegion();
    break;
  case ID_KEEP_OUT:
    checked = !zone->getInsideRegion();
    break;
  // Effect boxes and the history box. History counts as ticked when it is set itself or when any
  // other effect is; a box not in the map reads as unticked.
  default:
  {
    const auto it = checkBoxes_.find(dynamic_cast<FXCheckButton*>(option));
    if (it != checkBoxes_.end())
      checked = (id == ID_HISTORY && zoneHasAutoHistory_(zone)) || alerts_->zoneHasAlert(*zone, it->second);
    break;
  }
  }
}

void AlertsFrame::showOptions_()
{
  const auto show = [this](FXWindow* option, FXuint id) {
    // The radio buttons are null in a page made by the default constructor.
    if (option == nullptr)
      return;
    bool enabled = false;
    bool checked = false;
    optionState_(option, id, enabled, checked);
    if (enabled && !option->isEnabled())
      option->enable();
    else if (!enabled && option->isEnabled())
      option->disable();
    // Setting the check without asking for notification sends no command, so refreshing the
    // options does not come back as an edit through onCmdRadio or onCmdCheckbox.
    if (auto* radio = dynamic_cast<FXRadioButton*>(option))
      radio->setCheck(checked ? TRUE : FALSE);
    else if (auto* box = dynamic_cast<FXCheckButton*>(option))
      box->setCheck(checked ? TRUE : FALSE);
  };
  show(keepIn_, ID_KEEP_IN);
  show(keepOut_, ID_KEEP_OUT);
  // The selector is the ID given at construction, ID_EFFECT or ID_HISTORY, by which optionState_
  // recognizes the history box.
  for (const auto& entry : checkBoxes_)
    show(entry.first, entry.first->getSelector());
}

// Runs during the toolkit's update pass for each option and gives the same answer as showOptions_,
// so a change made elsewhere shows up here without a click.
long AlertsFrame::onUpdOptions(FXObject* sender, FXSelector sel, void*)
{
  bool enabled = false;
  bool checked = false;
  optionState_(dynamic_cast<FXWindow*>(sender), FXSELID(sel), enabled, checked);
  sender->handle(this, FXSEL(SEL_COMMAND, enabled ? ID_ENABLE : ID_DISABLE), nullptr);
  if (!enabled)
    return 1;
  // A sender that is neither a radio button nor a known effect box is enabled or disabled, but its
  // tick is left alone.
  if (FXSELID(sel) != ID_KEEP_IN && FXSELID(sel) != ID_KEEP_OUT &&
      checkBoxes_.find(dynamic_cast<FXCheckButton*>(sender)) == checkBoxes_.end())
    return 1;
  sender->handle(this, FXSEL(SEL_COMMAND, checked ? ID_CHECK : ID_UNCHECK), nullptr);
  return 1;
}
}
