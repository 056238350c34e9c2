/*
 * Fills a two-column list from the host and hands back the row the user picked. Each attached row
 * carries a pointer to its own heap copy of the platform id, owned by rowIds_, while an absolute
 * row carries null; getSelection reads the id from the row's data and the file name from its text.
 * The observer, the Refresh button and show all run the same rebuild.
 */
#include "plugins/shapewright/SelectExistingGOGDialog.h"

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataRecords.h"
#include "framework/display/PIKorvidFiles.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIList.h"

namespace OverlayEditor
{
namespace
{
constexpr int FILL_OPTIONS = 3075;  // FOX: fill both ways
constexpr int ROW_OPTIONS = 24;     // FOX: packed at the bottom right
}

void SelectExistingGOGDialog::GOGEventObserver::newGOG(void*) { dialog_.refreshGOGList(); }

void SelectExistingGOGDialog::GOGEventObserver::removedGOG(void*) { dialog_.refreshGOGList(); }

SelectExistingGOGDialog::SelectExistingGOGDialog(FunctorTwoParams__* ok)
  : PIGUI::PIDialogBox("Select Existing GOG\tDisplays all the GOGs currently loaded in KORVID", nullptr, FILL_OPTIONS,
                       210, 200, 2, 2, 2, 2, 2, 2)
{
  auto* frame = new PIGUI::PIVerticalFrame(this, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  list_ = new PIGUI::PIList(frame, "GOG File Name", 125, FILL_OPTIONS, 0, 0);
  list_->appendHeader("Platform", 50);
  auto* buttons = new PIGUI::PIHorizontalFrame(frame, ROW_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  new PIGUI::PIButton(buttons, "OK\tLoad the selected existing GOG", ok, 0, 60, 20, 2, 2, 2, 2);
  new PIGUI::PIButton(buttons, "Refresh\tUpdate the GOG list",
                      makeCallbackFunctor(this, &SelectExistingGOGDialog::onCmdRefresh), 0, 60, 20, 2, 2, 2, 2);
  observer_ = new GOGEventObserver(*this);
  // Registered last, because from here on the host may trigger refreshGOGList, which needs list_.
  PIKorvid::registerGOGObserver(observer_);
}

SelectExistingGOGDialog::~SelectExistingGOGDialog()
{
  // Unregistered before anything is freed, so that no host event rebuilds the list of a
  // half-destroyed dialog.
  PIKorvid::removeGOGObserver(observer_);
  delete observer_;
  cleanUp_();
}

void SelectExistingGOGDialog::show()
{
  refreshGOGList();
  PIGUI::PIDialogBox::show();
}

int SelectExistingGOGDialog::onCmdRefresh(PIObject*, void*)
{
  refreshGOGList();
  return 1;
}

void SelectExistingGOGDialog::cleanUp_()
{
  for (unsigned long* id : rowIds_)
    delete id;
  rowIds_.clear();
}

void SelectExistingGOGDialog::refreshGOGList()
{
  // The rows go first: they point at the ids freed next.
  list_->clearItems();
  cleanUp_();
  std::vector<unsigned long> platforms;
  PIData::getPlatformList(&platforms);
  PIData::PIPlatformHeader header;
  for (unsigned long id : platforms)
  {
    PIData::getHeader(id, &header);
    std::vector<std::string> files;
    PIKorvid::getAttachedGOGFiles(id, &files);
    for (const std::string& file : files)
    {
      // One id per row, even when several files share a platform, so cleanUp_ deletes each pointer
      // once.
      rowIds_.push_back(new unsigned long(id));
      // The tab parts the two columns, and getSelection cuts the text at it.
      list_->appendItem(file + "\t" + header.name, rowIds_.back());
    }
  }
  std::vector<std::string> files;
  PIKorvid::getGOGFiles(&files);
  for (const std::string& file : files)
    list_->appendItem(file + "\tAbsolute", nullptr);
}

void SelectExistingGOGDialog::getSelection(std::string& name, unsigned long& hostId)
{
  const int row = list_->getSelectedItem(0);
  if (row < 0)
    return;
  const auto* id = static_cast<const unsigned long*>(list_->getItemData(row));
  // Null data marks an absolute overlay, reported as 0.
  hostId = id != nullptr ? *id : 0;
  const std::string text = list_->getItemText(row);
  // A row of "track.gog", a tab and "Alpha" gives "track.gog".
  name = text.substr(0, text.find('\t'));
}
}
