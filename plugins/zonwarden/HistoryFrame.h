#ifndef KORV_PLUGINS_ZONWARDEN_HISTORYFRAME_H
#define KORV_PLUGINS_ZONWARDEN_HISTORYFRAME_H

// The History page of the alerts window: newest first, one row for every start and
// end of a violation since the window was built (at most 500), with a "Clear"
// button. Its event monitor is the on-screen twin of the disk log.

#include <memory>
#include <string>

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
  static constexpr int MAX_ROWS = 500;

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

  HistoryFrame(Monitor& monitor, DataCollector& collector, FX::FXComposite* parent, FX::FXuint options);
  // Detaches the log, then the widgets go.
  ~HistoryFrame() override;

  long onCmdClearHistory(FX::FXObject*, FX::FXSelector, void*);

  FX::FXIconList* list() const { return list_; }

protected:
  HistoryFrame() = default;

private:
  void insertAndLimitText_(const std::string& row);

  FX::FXIconList* list_ = nullptr;
  std::unique_ptr<GuiHistoryLog> log_;
};
}

#endif
