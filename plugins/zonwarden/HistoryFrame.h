#ifndef KORV_PLUGINS_ZONWARDEN_HISTORYFRAME_H
#define KORV_PLUGINS_ZONWARDEN_HISTORYFRAME_H

// The History page of the alerts window: newest first, one row for every start and
// end of a violation of the run (at most 500), with a "Clear" button. Built with the
// run's history, the page starts with the alerts that came before it; its own event
// monitor, the on-screen twin of the disk log, adds the later ones. Each column is as
// wide as its title and its widest cell (a time's seconds, the alert's type), from
// when the page is created and as rows come, until the person sizes it.

#include <memory>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include "plugins/zonwarden/DiskLog.h"

namespace GeoAlerts
{
class DataCollector;
class Monitor;

class HistoryFrame : public FX::FXVerticalFrame
{
  FXDECLARE(HistoryFrame)

public:
  static constexpr int MAX_ROWS = static_cast<int>(RunHistory::MAX_ROWS);

  enum
  {
    ID_CLEAR_HISTORY = FX::FXVerticalFrame::ID_LAST,
    ID_LAST
  };

  // Writes the monitor's events as rows of its frame.
  class GuiHistoryLog : public LoggableEventMonitor
  {
  public:
    GuiHistoryLog(Monitor& monitor, DataCollector& collector, HistoryFrame* frame);
    ~GuiHistoryLog() override;

  protected:
    void logMessage_(const korvCore::TimeStamp& systemTime, const std::string& fault, const std::string& platform,
                     const std::string& zone, bool keepIn, const std::string& reason,
                     const korvCore::TimeStamp& dataTime) override;

  private:
    HistoryFrame* frame_;
  };

  // With `history` (the run's, outliving the page) the page starts with its rows, and
  // "Clear" empties it too.
  HistoryFrame(Monitor& monitor, DataCollector& collector, FX::FXComposite* parent, FX::FXuint options,
               RunHistory* history = nullptr);
  // Detaches the log, then the widgets go.
  ~HistoryFrame() override;

  void create() override;
  long onCmdClearHistory(FX::FXObject*, FX::FXSelector, void*);

  FX::FXIconList* list() const { return list_; }

protected:
  HistoryFrame() = default;

private:
  void insertAndLimitText_(const std::string& row);
  // Widens the columns to the row's cells (and their titles).
  void fitColumns_(const FX::FXString& row);

  FX::FXIconList* list_ = nullptr;
  std::unique_ptr<GuiHistoryLog> log_;
  RunHistory* history_ = nullptr;
  // Each column's width as last fitted; -1 once the person sized it.
  std::vector<FX::FXint> fitted_;
};
}

#endif
