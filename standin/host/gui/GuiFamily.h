#ifndef KORV_STANDIN_HOST_GUI_GUIFAMILY_H
#define KORV_STANDIN_HOST_GUI_GUIFAMILY_H

// The GUI services of the stand-in host, over its widget model and its registry:
// 100 proxy registration; 101, 102 the registry; the widget creations 103 to 106,
// 108 to 114 and 118 to 126; 115 show a dialog; 143 to 154 and 156 widget state and
// value; 155 mouse grab and cursor override; 157 coordinates from the main window;
// 158 icons; 166 size limits and style sheet. Destruction (142) and the garbage
// list (168) are the binding family's; destroyed handles leave the model through
// Host::objects(), and destroyed proxies (withdrawn from the garbage list) stop
// being the senders of their widgets' events.
//
// Requests that name a handle the model does not know leave the record untouched
// and answer null, exactly as no host would; creations it refuses (a missing or
// unsuitable parent) answer null and say why on standard error.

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

private:
  void* create_(ServiceRequest& request);

  std::unique_ptr<WidgetModel> widgets_;
  HostRegistry registry_;
  std::vector<std::string> refusals_;
};
}

#endif
