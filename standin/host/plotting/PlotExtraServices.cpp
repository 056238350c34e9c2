// Tabs (511), script files (504), Python code (514) and time-series events (513).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>
#include <vector>

#include "core/FileRead.h"
#include "standin/host/plotting/PlotFamilyDetail.h"
#include "standin/host/plotting/PlottingFamily.h"

namespace korvStandin
{
using namespace plotFamily;
using PITavlix::Request;

// The tab requests pass straight to the model, whose true or false becomes the status 0 or 1.
// Scripts and Python code are kept in the model and never run. Events are addressed by the handle
// createTSEvent gives out, which the later requests pass back as pointer argument 0.
void PlottingFamily::serveExtras_()
{
  PlotModel& m = model_;

  // Tabs.
  on_(Request::getTabNames, [this, &m](PlotArgs& a) {
    auto* names = a.out<std::vector<std::string>>(0);
    if (names == nullptr)
    {
      refuse_(a, "no list to fill");
      return a.status(false);
    }
    // Appends in the model's tab order; names already in the list stay.
    names->insert(names->end(), m.tabs().begin(), m.tabs().end());
    a.status(true);
  });
  on_(Request::setCurrentTab, [&m](PlotArgs& a) { a.status(m.setCurrentTab(a.stringArg(0))); });
  on_(Request::getCurrentTab, [&m](PlotArgs& a) { a.setText(m.currentTab()); });
  on_(Request::createTab, [&m](PlotArgs& a) { a.status(m.createTab(a.stringArg(0))); });
  on_(Request::removeTab, [&m](PlotArgs& a) { a.status(m.removeTab(a.stringArg(0))); });
  on_(Request::renameTab, [&m](PlotArgs& a) { a.status(m.renameTab(a.stringArg(0), a.stringArg(1))); });

  // Scripts: recorded; a load answers whether the script could be read.
  on_(Request::saveVQMLScript, [this, &m](PlotArgs& a) {
    if (a.stringArg(0).empty())
      return refuse_(a, "no file name");
    ScriptRequest s;
    s.kind = ScriptRequest::Kind::Save;
    s.filename = a.stringArg(0);
    // Keeps each int argument of the request as a 1 or 0. The request's row says how many there
    // are, so 3, 0 is recorded as 1, 0.
    for (std::size_t k = 0; k < a.form().ints; ++k)
      s.flags.push_back(a.intArg(k) != 0 ? 1 : 0);
    m.scripts().push_back(std::move(s));
  });
  on_(Request::loadVQMLScript, [&m](PlotArgs& a) {
    ScriptRequest s;
    s.kind = ScriptRequest::Kind::Load;
    s.filename = a.stringArg(0);
    // An empty refusal text means the file could be read. The request is recorded either way, with
    // `loaded` telling the two apart.
    s.loaded = korvCore::fileReadRefusal(s.filename).empty();
    // Here 1 means success, the reverse of the status answers, where 0 does.
    a.setInt(s.loaded ? 1 : 0);
    m.scripts().push_back(std::move(s));
  });
  on_(Request::loadVQMLScriptStream, [this, &m](PlotArgs& a) {
    // The pointer comes back from void*, which adjusts nothing, so the plug-in must have passed
    // the address as a std::istream* and not as a pointer to a derived stream. The stream stays
    // the plug-in's; it is read but not closed.
    auto* stream = a.out<std::istream>(0);
    if (stream == nullptr)
      return refuse_(a, "no stream");
    ScriptRequest s;
    s.kind = ScriptRequest::Kind::LoadStream;
    s.filename = a.stringArg(0);
    // Read in pieces, at most the cap and one character more, to tell an over-long script.
    if (stream->good())
    {
      char piece[65536];
      std::string text;
      // The last piece is usually short, which sets the stream's fail flag, yet gcount still
      // reports its bytes and they are appended. If the cap allows, 70000 bytes arrive as 65536
      // and 4464, and the next read gets 0 and ends the loop. A text of exactly the cap goes round
      // once more, which shows whether anything follows.
      while (text.size() <= kMaxScriptBytes && stream->read(piece, sizeof piece).gcount() > 0)
        text.append(piece, static_cast<std::size_t>(stream->gcount()));
      // Tests bad() and not fail(), because reaching the end of the input sets the fail flag too
      // and is no error here.
      if (stream->bad())
        refuse_(a, "the stream failed while the script was read");
      else if (text.size() > kMaxScriptBytes)
        refuse_(a, "the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes");
      else
      {
        s.text = std::move(text);
        s.loaded = true;
      }
    }
    // A stream that was not good at the start ends up here as not loaded and without a refusal,
    // whereas a good but empty one counts as loaded with an empty text.
    a.setInt(s.loaded ? 1 : 0);
    m.scripts().push_back(std::move(s));
  });
  on_(Request::runPythonCode, [this, &m](PlotArgs& a) {
    m.pythonCode().push_back(a.stringArg(0));
    host_->say("Python code recorded, not run");
    // Answers failure because nothing was run.
    a.status(false);
  });

  // Time-series events.
  const auto plotOf = [this, &m](PlotArgs& a) {
    const Plot* p = m.plot(a.intArg(0));
    if (p == nullptr)
      refuse_(a, "unknown plot " + std::to_string(a.intArg(0)));
    return p;
  };
  // The event pointer argument 0 names (on plot `plot`, unless -1).
  const auto event = [this, &m](PlotArgs& a, int plot) -> TimeSeriesEvent* {
    // The handle is looked up before use, so one that was never given out or whose event is gone
    // yields null and not a stray access.
    TimeSeriesEvent* e = m.events().find(a.pointerArg(0));
    if (e == nullptr)
      refuse_(a, "unknown event " + handleText(a.pointerArg(0)));
    else if (plot != -1 && e->plot != plot)
    {
      refuse_(a, "the event " + handleText(a.pointerArg(0)) + " is not on plot " + std::to_string(plot));
      e = nullptr;
    }
    return e;
  };
  on_(Request::getTSEventTime, [event](PlotArgs& a) {
    if (const TimeSeriesEvent* e = event(a, -1))
      a.setDouble(e->time);
  });
  on_(Request::setTSEventTime, [this, event](PlotArgs& a) {
    TimeSeriesEvent* e = event(a, -1);
    if (e == nullptr)
      return;
    // Together with the same test in createTSEvent this keeps NaN out of the stored times; the
    // sort in retrieveTSEvents needs that, since NaN has no consistent order.
    if (!finite(a.doubleArg(0)))
      return refuse_(a, "the time must be a finite number");
    e->time = a.doubleArg(0);
  });
  on_(Request::getTSEventText, [event](PlotArgs& a) {
    if (const TimeSeriesEvent* e = event(a, -1))
      a.setText(e->text);
  });
  on_(Request::setTSEventText, [event](PlotArgs& a) {
    if (TimeSeriesEvent* e = event(a, -1))
      e->text = a.stringArg(0);
  });
  on_(Request::retrieveTSEvents, [this, plotOf, &m](PlotArgs& a) {
    const Plot* p = plotOf(a);
    auto* list = a.out<std::vector<void*>>(0);
    if (p != nullptr && list == nullptr)
      refuse_(a, "no list to fill");
    if (p == nullptr || list == nullptr)
      return a.status(false);
    // In time order; events of one time in the order they were made.
    const int id = p->id;
    std::vector<void*> handles = m.events().handles([id](const TimeSeriesEvent& e) { return e.plot == id; });
    // Dereferencing find() is fine without a test: the handles were just taken from the same store
    // and nothing is removed in between. Events made in the order A, B, C at times 5, 3, 5 come
    // out as B, A, C.
    std::stable_sort(handles.begin(), handles.end(),
                     [&m](void* x, void* y) { return m.events().find(x)->time < m.events().find(y)->time; });
    list->insert(list->end(), handles.begin(), handles.end());
    a.status(true);
  });
  on_(Request::createTSEvent, [this, plotOf, &m](PlotArgs& a) {
    const Plot* p = plotOf(a);
    if (p == nullptr)
      return;
    if (!finite(a.doubleArg(0)))
      return refuse_(a, "the time must be a finite number");
    a.setPointer(m.events().add(TimeSeriesEvent{p->id, a.doubleArg(0), a.stringArg(0)}));
  });
  on_(Request::removeTSEvent, [event, &m](PlotArgs& a) {
    // Int argument 0 is the plot the event must be on. The value -1 turns that test off, so the
    // event is then removed whichever plot it is on.
    const bool found = event(a, a.intArg(0)) != nullptr;
    if (found)
      m.events().remove(a.pointerArg(0));
    a.status(found);
  });
  on_(Request::clearTSEvents, [plotOf, &m](PlotArgs& a) {
    const Plot* p = plotOf(a);
    if (p != nullptr)
    {
      const int id = p->id;
      m.events().removeIf([id](const TimeSeriesEvent& e) { return e.plot == id; });
    }
    // Success depends on the plot alone; a plot without events is cleared successfully too.
    a.status(p != nullptr);
  });
}
}
