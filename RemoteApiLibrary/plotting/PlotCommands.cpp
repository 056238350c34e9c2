// The plot commands: find, create, describe, list and delete plots, and set or
// read the width of a plot's layout columns. The client knows a plot by the id
// of the plot Map; the host by its int.

#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/plotting/PITavlixPairs.h"
#include "framework/plotting/PITavlixPlots.h"

namespace RemoteApiLibrary {

namespace {
using PT = RemoteApi::PITavlix::Command;
using PR = RemoteApi::PITavlix::Response;

constexpr char TEXT_INVALID_PLOT_ID[] = "Invalid Plot ID.";
// Field number of Plot.type, for a host value that the schema may not declare.
constexpr int PLOT_TYPE_FIELD = 2;
// The host's answer when it made no plot.
constexpr int NO_PLOT = -1;
}  // namespace

bool plotOf(Call& call, std::uint64_t clientId, int& hostId)
{
  hostId = call.ids().plotInterface(clientId);
  if (hostId == 0) {
    call.refuse(TEXT_INVALID_PLOT_ID);
    return false;
  }
  return true;
}

void setColumnWidth(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::SetColumnWidth>();
  int plot = 0;
  if (plotOf(call, a.plotid(), plot))
    PITavlix::setColumnWidth(plot, a.column(), a.value(), a.ispct());
}

void getColumnWidth(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::GetColumnWidth>();
  int plot = 0;
  if (plotOf(call, a.plotid(), plot))
    call.reply<PR>().set_value(PITavlix::getColumnWidth(plot, a.column()));
}

void findPlot(Call& call)
{
  const int plot = PITavlix::findPlot(call.command<PT>().findplot());
  if (plot < 0) {
    call.failed("Failed to execute FindPlot; could not find specified plot");
    return;
  }
  call.reply<PR>().add_ids(call.ids().plotPlugin(plot));
}

// A plot the host did not make is reported, and no id is recorded for it.
void createPlot(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::Plot>();
  if (!a.has_name() || a.name().empty()) {
    call.failed("Failed to execute CreatePlot; must specify a plot name");
    return;
  }
  const int plot = PITavlix::createPlot(a.name(), static_cast<PITavlix::PIPlotType_t>(a.type()));
  if (plot == NO_PLOT) {
    call.failed("Failed to execute CreatePlot; check console and/or Plug-in console for error messages");
    return;
  }
  call.reply<PR>().add_ids(call.ids().plotCreateId(a.has_suppliedid(), a.suppliedid(), plot));
}

// The name tells whether the host has the plot: it answers none for a plot it
// does not have.
void getPlot(Call& call)
{
  int plot = 0;
  if (!plotOf(call, call.command<PT>().getplot(), plot))
    return;
  const std::string name = PITavlix::getPlotOptionString(plot, PITavlix::PLOTSET_NAME);
  if (name.empty()) {
    call.failed("Failed to execute GetPlot; must specify a valid plot id");
    return;
  }
  const PITavlix::PIPlotType_t type = PITavlix::getPlotType(plot);
  RemoteApi::PITavlix::Plot& reply = *call.reply<PR>().mutable_getplot();
  reply.set_name(name);
  Call::setEnum(reply, PLOT_TYPE_FIELD, static_cast<int>(type));
}

// A failed deletion leaves the plot paired.
void deletePlot(Call& call)
{
  const std::uint64_t clientId = call.command<PT>().deleteplot();
  int plot = 0;
  if (!plotOf(call, clientId, plot))
    return;
  if (PITavlix::deletePlot(plot) != 0) {
    call.failed("Failed to execute DeletePlot; check console and/or Plug-in console for error messages");
    return;
  }
  if (call.ids().plotRemoveByPluginId(clientId) != 0)
    call.failed("Failed to remove Plot ID from internal mappings; check console and/or Plug-in console for error "
                "messages");
}

void retrievePlotList(Call& call)
{
  std::vector<int> plots;
  PITavlix::retrievePlotList(&plots);
  auto& reply = call.reply<PR>();  // present even without a plot
  for (const int plot : plots)
    reply.add_ids(call.ids().plotPlugin(plot));
}

}  // namespace RemoteApiLibrary
