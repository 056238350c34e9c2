#ifndef KORV_STANDIN_HOST_GUI_GUIFAMILY_H
#define KORV_STANDIN_HOST_GUI_GUIFAMILY_H

// The GUI services of the stand-in host, over its widget model and its registry:
// 100 proxy registration; 101, 102 the registry; the widget creations 103 to 106,
// 108 to 114 and 118 to 126; 115 show a dialog; 143 to 154 and 156 widget state and
// value; 155 mouse grab and cursor override; 157 coordinates from the main window;
// 158 icons; 166 size limits and style sheet. And the widget kinds' own requests
// (GuiFamilyKinds.cpp): 127 to 138 and 167 lists, 139 and 159 option menus, 140
// spinner range, 141 switcher page, 160 and 161 dialog close observers and docking,
// 162 progress dialogs, 164 placeholder text, 165 tab widgets (whose add-tab
// request calls the plug-in's page factory). Destruction (142) and the garbage
// list (168) are the binding family's; destroyed handles leave the model through
// Host::objects(), and destroyed proxies (withdrawn from the garbage list) stop
// being the senders of their widgets' events.
//
// Requests that name a handle the model does not know leave the record untouched
// and answer null, exactly as no host would; creations it refuses (a missing or
// unsuitable parent) answer null and say why on standard error.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "standin/host/Host.h"
#include "standin/host/gui/HostRegistry.h"
#include "standin/host/gui/WidgetModel.h"

namespace korvStandin
{
class GuiFamily : public ServiceFamily
{
public:
  const char* name() const override { return "gui"; }
  void install(Host& host) override;

  WidgetModel& widgets() { return *widgets_; }
  HostRegistry& registry() { return registry_; }
  // Creations refused, with the reason, in order.
  const std::vector<std::string>& refusals() const { return refusals_; }

  // When on, every dialog the plug-ins show (115) is printed as its widget tree on
  // the host's console, so a person sees what a plug-in built: printed by
  // printShownDialogs, which the host's loop calls once the plug-ins had their next
  // periodic callback (where plug-ins fill a dialog they showed).
  void setPrintShownDialogs(bool on) { printShownDialogs_ = on; }
  // Prints the dialogs shown since the last call that are still shown.
  void printShownDialogs();
  bool dialogsToPrint() const { return !shownToPrint_.empty(); }

  // What a progress dialog's "run the pending events" (162, sub-operation 3) does
  // besides counting: `run` gets the dialog's handle. The program hands the events to
  // its windows there, while the plug-in's long work waits for the call to return.
  // Null (a run without windows, a test): nothing more.
  void setProgressEvents(std::function<void(void* progressDialog)> run) { progressEvents_ = std::move(run); }

private:
  void* create_(ServiceRequest& request);
  void installKinds_(Host& host);
  // 165, sub-operations 7 and 8: a page at `index` (appended for -1), whose proxy the
  // plug-in's page factory makes during the request.
  void* addTab_(ServiceRequest& request, Widget& tabs, int index);
  // The widget `h` names when it is of `kind`; null otherwise (an unknown handle is
  // counted).
  Widget* widgetOf_(void* h, WidgetKind kind);
  // Records a refused creation and says why on standard error.
  void refuse_(int serviceId, const std::string& error);

  std::unique_ptr<WidgetModel> widgets_;
  HostRegistry registry_;
  std::vector<std::string> refusals_;
  bool printShownDialogs_ = false;
  std::vector<void*> shownToPrint_;
  std::function<void(void*)> progressEvents_;
  Host* host_ = nullptr;
};
}

#endif
