/*
 * Shows which band report each debrief report is mapped with and lets the user change that
 * mapping. The constructor adds one row per debrief in list order, so a row's index is also its
 * debrief's index. A double click turns that index back into the debrief, asks for a file through
 * chooseBandFile, stores the band pointer and rewrites the row. The chosen-band list owns the
 * bands while debriefs hold plain pointers, so it must outlive their use.
 */
#include "plugins/emitcheck/MappingDialog.h"

#include <fox-1.6/fx.h>

#include "foxwidgets/FUFileSelect.h"
#include "framework/data/PIDataClock.h"
#include "plugins/emitcheck/GUIIcons.h"

using namespace FX;

FXDEFMAP(MappingDialog) MappingDialogMap[] = {
    FXMAPFUNC(SEL_DOUBLECLICKED, MappingDialog::ID_LIST, MappingDialog::onDblClick),
};

FXIMPLEMENT(MappingDialog, FUDialogBox, MappingDialogMap, ARRAYNUMBER(MappingDialogMap))

MappingDialog::MappingDialog(FXWindow* owner, DebriefList* debriefs, BandList* chosenBands,
                             std::vector<std::string>* messages)
  : FUDialogBox(owner, "Debrief Mapping to Band (double click)", DECOR_ALL, 0, 0, 1000, 200, 10, 10, 10, 10, 4, 4),
    debriefs_(debriefs), chosenBands_(chosenBands), messages_(messages)
{
  bigIcon_ = new FXGIFIcon(getApp(), GUIICONS::g_Racket3232, 0, IMAGE_KEEP | IMAGE_OWNED | IMAGE_ALPHAGUESS);
  miniIcon_ = new FXGIFIcon(getApp(), GUIICONS::g_Racket1616, 0, IMAGE_KEEP | IMAGE_OWNED | IMAGE_ALPHAGUESS);
  setIcon(bigIcon_);
  setMiniIcon(miniIcon_);
  auto* frame = new FXVerticalFrame(this, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0,
                                    0, 0, 0, 4, 4);
  list_ = new FXList(frame, this, ID_LIST, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  if (debriefs_ != nullptr)
    for (const auto& debrief : *debriefs_)
      list_->appendItem(rowText(*debrief).c_str());
}

MappingDialog::~MappingDialog()
{
  // FOX deletes child widgets with their parent, but icons are not children of the window and have
  // to be deleted here.
  delete bigIcon_;
  delete miniIcon_;
}

std::string MappingDialog::rowText(const Debrief& debrief)
{
  const std::string band = debrief.band != nullptr ? FXPath::name(debrief.band->fileName.c_str()).text() : "Nothing";
  return std::string(FXPath::name(debrief.fileName.c_str()).text()) + "   is mapped with   " + band;
}

FXuint MappingDialog::execute(FXuint placement) { return FUDialogBox::execute(placement); }

long MappingDialog::onDblClick(FXObject*, FXSelector, void* data)
{
  // FOX passes the item index in the pointer-sized data argument; it is -1 when the click hit no
  // item, so the range check has to come before the index is used.
  const int index = static_cast<int>(reinterpret_cast<FXival>(data));
  if (debriefs_ == nullptr || index < 0 || index >= static_cast<int>(debriefs_->size()))
    return 1;
  Debrief& debrief = *(*debriefs_)[static_cast<std::size_t>(index)];
  // A null answer is stored too, so a cancelled or failed choice leaves the debrief unmapped and
  // its row reads "Nothing".
  debrief.band = GetNewBandFile(debrief.fileName);
  list_->setItemText(index, rowText(debrief).c_str());
  return 1;
}

Band* MappingDialog::GetNewBandFile(const std::string& debriefFileName)
{
  return chooseBandFile(this, debriefFileName, chosenBands_, messages_);
}

Band* chooseBandFile(FXWindow* owner, const std::string& debriefFileName, BandList* chosenBands,
                     std::vector<std::string>* messages)
{
  if (chosenBands == nullptr)
    return nullptr;  // nobody to own the band
  const std::string title = "Select Band File for " + std::string(FXPath::name(debriefFileName.c_str()).text());
  std::string name;
  if (!UTILS::FURegFileOpen(&name, owner, "FileOpen", "CSV (*.csv)", title.c_str(), nullptr, "SETTINGS", nullptr, 0))
    return nullptr;
  auto band = std::make_unique<Band>();
  const double end = PIData::clockGetEnd();
  const double begin = PIData::clockGetBegin();
  std::vector<std::string> warnings;
  const PLUGIN_UTILS::FileIOCodes code = band->Open(name, begin, end, &warnings);
  if (code != PLUGIN_UTILS::FIO_NO_ERROR)
  {
    if (messages != nullptr)
      messages->push_back(code == PLUGIN_UTILS::FIO_NOT_BAND
                              ? "Error with file " + name + ": File format not recognized; verify first line of the file."
                              : "Error with file " + name + ": " + FileIOErrorMessages().strerror(code));
    return nullptr;
  }
  // The raw pointer is taken before the move, which empties `band`. The Band keeps its heap
  // address when the list grows, so the answered pointer holds as long as the list keeps the band.
  Band* held = band.get();
  chosenBands->push_back(std::move(band));
  return held;
}
