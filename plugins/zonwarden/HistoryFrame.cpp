/*
 * Shows the run's violations as rows of a list. The constructor fills the list from the run's
 * history and then attaches a log, whose messages are formatted by RunHistory::rowText and
 * inserted at the top. Each new row also passes through the column fitting, which can measure text
 * only once the font exists, so the rows loaded earlier are fitted in create. Clearing empties
 * both the list and the run's history.
 */
#include "plugins/zonwarden/HistoryFrame.h"

#include <algorithm>

#include "core/TimeStamp.h"
#include "foxwidgets/FUWindowFit.h"

using namespace FX;

namespace GeoAlerts
{
namespace
{
// The room a cell's text needs beside its width, and a title's beside its own (the
// header's arrow of a sort).
const FXint CELL_ROOM = 12;
}

// Routes the "Clear" button, whose target is this frame, to its handler.
FXDEFMAP(HistoryFrame) HistoryFrameMap[] = {
    FXMAPFUNC(SEL_COMMAND, HistoryFrame::ID_CLEAR_HISTORY, HistoryFrame::onCmdClearHistory),
};

FXIMPLEMENT(HistoryFrame, FXVerticalFrame, HistoryFrameMap, ARRAYNUMBER(HistoryFrameMap))

HistoryFrame::GuiHistoryLog::GuiHistoryLog(Monitor& monitor, DataCollector& collector, HistoryFrame* frame)
    : LoggableEventMonitor(monitor, collector), frame_(frame)
{
}

HistoryFrame::GuiHistoryLog::~GuiHistoryLog() = default;

void HistoryFrame::GuiHistoryLog::logMessage_(const korvCore::TimeStamp& systemTime, const std::string& fault,
                                              const std::string& platform, const std::string& zone, bool keepIn,
                                              const std::string& reason, const korvCore::TimeStamp& dataTime)
{
  frame_->insertAndLimitText_(RunHistory::rowText(systemTime, fault, platform, zone, keepIn, reason, dataTime));
}

HistoryFrame::HistoryFrame(Monitor& monitor, DataCollector& collector, FXComposite* parent, FXuint options,
                           RunHistory* history)
    : FXVerticalFrame(parent, options, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4), history_(history)
{
  auto* holder =
      new FXVerticalFrame(this, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  list_ = new FXIconList(holder, nullptr, 0,
                         FRAME_SUNKEN | FRAME_THICK | ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X |
                             LAYOUT_FILL_Y);
  list_->appendHeader("System Time", nullptr, 120);
  list_->appendHeader("Fault", nullptr, 50);
  list_->appendHeader("Platform", nullptr, 100);
  list_->appendHeader("Zone", nullptr, 100);
  list_->appendHeader("Type", nullptr, 60);
  list_->appendHeader("Reason", nullptr, 110);
  list_->appendHeader("Data Time", nullptr, 120);
  // The starting widths count as fitted, so a later difference means that the person moved the
  // column.
  for (FXint i = 0; i < list_->getNumHeaders(); ++i)
    fitted_.push_back(list_->getHeaderSize(i));
  new FXButton(this, "Clear\tClears the history", nullptr, this, ID_CLEAR_HISTORY,
               BUTTON_NORMAL | LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  // The alerts of the run so far, newest on top, then the page's own log from now on.
  if (history_ != nullptr)
    for (const std::string& row : history_->rows())
      list_->appendItem(row.c_str());
  // Attached last, because a message inserts into list_ and the rows already loaded must stay
  // below the new ones.
  log_.reset(new GuiHistoryLog(monitor, collector, this));
}

// The log holds a plain pointer to this frame, so it must go before the frame's members and
// widgets do.
HistoryFrame::~HistoryFrame() { log_.reset(); }

void HistoryFrame::create()
{
  FXVerticalFrame::create();
  for (FXint i = 0; i < list_->getNumItems(); ++i)
    fitColumns_(list_->getItemText(i));
}

void HistoryFrame::fitColumns_(const FXString& row)
{
  FXFont* font = list_->getFont();
  FXHeader* header = list_->getHeader();
  // A font has no id until it is created and cannot be measured before that; create fits the rows
  // skipped here.
  if (font == nullptr || font->id() == 0)
    return;
  for (FXint c = 0; c < list_->getNumHeaders() && c < static_cast<FXint>(fitted_.size()); ++c)
  {
    const FXint now = list_->getHeaderSize(c);
    // A column the person sized keeps its width.
    if (fitted_[static_cast<std::size_t>(c)] < 0 || now != fitted_[static_cast<std::size_t>(c)])
    {
      // The -1 is permanent: later rows stop at the test above, even if the column returns to its
      // fitted width.
      fitted_[static_cast<std::size_t>(c)] = -1;
      continue;
    }
    const FXint title = UTILS::columnTitleWidth(header, c);
    // Including the present width means that columns only grow. In a column 50 wide with a
    // narrower title, a 61 wide text gives 61 + 12 = 73, and a later 40 wide text leaves it at 73.
    const FXint wanted = std::max({now, title, font->getTextWidth(row.section('\t', c)) + CELL_ROOM});
    if (wanted != now)
      list_->setHeaderSize(c, wanted);
    fitted_[static_cast<std::size_t>(c)] = wanted;
  }
}

long HistoryFrame::onCmdClearHistory(FXObject*, FXSelector, void*)
{
  if (list_ != nullptr)
    list_->clearItems(FALSE);
  // Without this, a page built later from the same history would bring the cleared rows back.
  if (history_ != nullptr)
    history_->clear();
  return 1;
}

void HistoryFrame::insertAndLimitText_(const std::string& row)
{
  if (list_ == nullptr)
    return;
  list_->insertItem(0, row.c_str());
  // Rows leave from the bottom, where the oldest are: an insert into a full list removes the last
  // one.
  while (list_->getNumItems() > MAX_ROWS)
    list_->removeItem(list_->getNumItems() - 1);
  fitColumns_(FXString(row.c_str()));
}
}
