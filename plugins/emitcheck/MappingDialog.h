#ifndef KORV_PLUGINS_EMITCHECK_MAPPINGDIALOG_H
#define KORV_PLUGINS_EMITCHECK_MAPPINGDIALOG_H

// The debrief-to-band mapping dialog: one row per debrief report, "<debrief>   is
// mapped with   <band>" (or "Nothing"); a double click on a row asks for a band file
// for that debrief.

#include <string>
#include <vector>

#include "foxwidgets/FUDialogBox.h"
#include "plugins/emitcheck/Band.h"
#include "plugins/emitcheck/Debrief.h"

namespace FX
{
class FXList;
class FXGIFIcon;
}

class MappingDialog : public FUDialogBox
{
  FXDECLARE(MappingDialog)

protected:
  MappingDialog() = default;

public:
  enum
  {
    ID_LIST = FUDialogBox::ID_LAST,
    ID_LAST
  };

  // Bands read through the dialog are appended to `chosenBands` (which owns them; the
  // engine keeps it apart from the bands it maps by type); what goes wrong with a
  // chosen file is appended to `messages`.
  MappingDialog(FX::FXWindow* owner, DebriefList* debriefs, BandList* chosenBands, std::vector<std::string>* messages);
  ~MappingDialog() override;

  // Runs the dialog modally under the mouse pointer.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;
  long onDblClick(FX::FXObject*, FX::FXSelector, void*);

  // Asks for a band file for the debrief and reads it: the band (held in the chosen
  // bands) or null when cancelled or not a band report.
  Band* GetNewBandFile(const std::string& debriefFileName);

  FX::FXList* getList() const { return list_; }

  // The row text of one debrief.
  static std::string rowText(const Debrief& debrief);

private:
  FX::FXGIFIcon* bigIcon_ = nullptr;
  FX::FXGIFIcon* miniIcon_ = nullptr;
  FX::FXList* list_ = nullptr;
  DebriefList* debriefs_ = nullptr;
  BandList* chosenBands_ = nullptr;
  std::vector<std::string>* messages_ = nullptr;
};

// Asks (with `owner` as the owner of the file dialog) for a band file for the debrief
// and reads it. A band is appended to `chosenBands` and answered; null when the user
// cancels or the file is no band report (then a message says why).
Band* chooseBandFile(FX::FXWindow* owner, const std::string& debriefFileName, BandList* chosenBands,
                     std::vector<std::string>* messages);

#endif
