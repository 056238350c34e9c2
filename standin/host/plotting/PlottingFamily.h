#ifndef KORV_STANDIN_HOST_PLOTTING_PLOTTINGFAMILY_H
#define KORV_STANDIN_HOST_PLOTTING_PLOTTINGFAMILY_H

// The plotting services of the stand-in host (502 to 514), served when the host
// stands in for Tavlix or Tavlix 10; standing in for Korvid it leaves their records
// untouched, as that application does, and says so once per service on the host's
// console. Dispatch is built from the request table the wrappers use
// (framework/plotting/PITavlixRequests.def): one handler per row.
//
// A request it cannot use (missing inputs, unknown data objects, columns, plots or
// handles, values out of range) changes nothing, answers a failure where the request
// has a status (else leaves the slot as the plug-in preset it), and is reported on
// the host's console and in refusals(). Scripts are recorded, never run; Python code
// is recorded, never run, and answered as not run (status 1).

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/plotting/PITavlixRequests.h"
#include "standin/host/Host.h"
#include "standin/host/plotting/PlotModel.h"

namespace korvStandin
{
class PlotArgs;

class PlottingFamily : public ServiceFamily
{
public:
  // The most script text read from a plug-in's stream.
  static constexpr std::size_t kMaxScriptBytes = 16u << 20;

  const char* name() const override { return "plotting"; }
  void install(Host& host) override;

  PlotModel& model() { return model_; }
  const PlotModel& model() const { return model_; }
  // Requests refused, "name: reason", in order.
  const std::vector<std::string>& refusals() const { return refusals_; }
  // Rows of the request table that no handler serves (none once installed).
  std::vector<std::string> unhandled() const;

private:
  typedef std::function<void(PlotArgs&)> Handler;

  void on_(PITavlix::Request request, Handler handler);
  void* dispatch_(ServiceRequest& request);
  // Data objects, columns, colours and icons (PlotDataServices.cpp).
  void serveDataObjects_();
  // Arrays (PlotArrayServices.cpp).
  void serveArrays_();
  // Plots, settings, pairs, overlays and graphics (PlotServices.cpp).
  void servePlots_();
  // Tabs, scripts, Python and time-series events (PlotExtraServices.cpp).
  void serveExtras_();
  void refuse_(const PlotArgs& args, const std::string& reason);
  // The scenario clock's time, for the "current" retrieval method.
  double now_() const;

  Host* host_ = nullptr;
  PlotModel model_;
  std::vector<Handler> handlers_;
  std::vector<std::string> refusals_;
  std::set<int> reportedElsewhere_;
};

// The plotting model of `host`; null when the family is not installed.
const PlotModel* plotModelOf(const Host& host);
}

#endif
