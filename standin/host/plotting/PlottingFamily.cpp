/*
 * Turns a plotting service request into a call of one handler. Installing fills a handler slot for
 * each request the serve steps know, then registers one dispatch function with the host under
 * every distinct service id of the request table. Dispatch picks the table row from the service id
 * and the record's first integer, wraps the record as arguments, and passes these to the row's
 * handler. Handlers answer through those arguments, so dispatch itself returns null on every path.
 * Installation has to come first, since dispatch, refusals and the clock lookup use the host
 * pointer it stores.
 */
#include "standin/host/plotting/PlottingFamily.h"

#include "standin/host/data/DataFamily.h"
#include "standin/host/plotting/PlotArgs.h"

namespace korvStandin
{
using PITavlix::kRequestCount;
using PITavlix::kRequestForms;
using PITavlix::RequestForm;

const PlotModel* plotModelOf(const Host& host)
{
  const PlottingFamily* family = host.family<PlottingFamily>();
  return family != nullptr ? &family->model() : nullptr;
}

void PlottingFamily::install(Host& host)
{
  host_ = &host;
  // Sized before the serve steps run, because on_ indexes the table without a bounds check.
  handlers_.assign(kRequestCount, Handler());
  serveDataObjects_();
  serveArrays_();
  servePlots_();
  serveExtras_();
  // Several rows can share a service id; the set makes each id register once.
  std::set<int> services;
  for (const RequestForm& form : kRequestForms)
    services.insert(form.service);
  for (int id : services)
    host.serve(id, RecordKind::CatchAll, [this](ServiceRequest& r) { return dispatch_(r); }, name());
}

std::vector<std::string> PlottingFamily::unhandled() const
{
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kRequestCount; ++i)
  {
    if (i >= handlers_.size() || !handlers_[i])
      out.push_back(kRequestForms[i].name);
  }
  return out;
}

void PlottingFamily::on_(PITavlix::Request request, Handler handler)
{
  handlers_[static_cast<std::size_t>(request)] = std::move(handler);
}

void* PlottingFamily::dispatch_(ServiceRequest& request)
{
  const Application app = host_->application();
  if (app != Application::Tavlix && app != Application::Tavlix10)
  {
    if (reportedElsewhere_.insert(request.serviceId).second)
      host_->say("service " + std::to_string(request.serviceId) + " is a plotting service, not served by " +
                 applicationName(app));
    return nullptr;
  }
  auto& record = request.as<PI_DATA_CATCHALL>();
  // An empty record gives -1, so the lookup and the refusal text still have a number to work with.
  const int op = record.ints.empty() ? -1 : record.ints[0];
  const RequestForm* form = PITavlix::findRequest(request.serviceId, op);
  if (form == nullptr)
  {
    refusals_.push_back("service " + std::to_string(request.serviceId) + ": no sub-operation " + std::to_string(op));
    host_->refuse("plotting service " + std::to_string(request.serviceId), "no sub-operation " + std::to_string(op));
    return nullptr;
  }
  PlotArgs args(*form, record);
  // Checked before the handler is chosen, so no handler starts on a record short of inputs.
  if (!args.complete())
  {
    refuse_(args, "the record lacks inputs");
    return nullptr;
  }
  const Handler& handler = handlers_[static_cast<std::size_t>(form->request)];
  if (handler)
    handler(args);
  return nullptr;
}

void PlottingFamily::refuse_(const PlotArgs& args, const std::string& reason)
{
  refusals_.push_back(std::string(args.name()) + ": " + reason);
  host_->refuse(args.name(), reason);
}

double PlottingFamily::now_() const
{
  const Scenario* scenario = scenarioOf(*host_);
  return scenario != nullptr ? scenario->clock().time() : 0.0;
}
}
