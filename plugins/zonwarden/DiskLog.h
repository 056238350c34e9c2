#ifndef KORV_PLUGINS_ZONWARDEN_DISKLOG_H
#define KORV_PLUGINS_ZONWARDEN_DISKLOG_H

// Every start and end of a violation is one loggable record: system time (UTC),
// "Fault" or "OK", platform, zone, keep-in flag, reason and data time (scenario
// time). The event monitor listens to the violation monitor and the data
// collector and hands each record to its subclass; nothing is logged while the
// scenario is being deleted. The disk log writes the records as comma-separated
// lines into geoalerts_<UTC stamp>_<pid>.log in HOME/.config/<organisation>/logs,
// a new file per run, created at the first record. Host main thread only.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "plugins/zonwarden/Monitor.h"

namespace korvCore
{
class TimeStamp;
}

namespace korvQt
{
class PersistentFileLogger;
}

namespace UTILS
{
class GeoFilter;
}

namespace GeoAlerts
{
class DataCollector;

class LoggableEventMonitor
{
public:
  class ViolationObserver;
  class ScenarioObserver;

  // Listens to both until destroyed; neither is owned.
  LoggableEventMonitor(Monitor& monitor, DataCollector& collector);
  virtual ~LoggableEventMonitor();
  LoggableEventMonitor(const LoggableEventMonitor&) = delete;
  LoggableEventMonitor& operator=(const LoggableEventMonitor&) = delete;

protected:
  // One record. `systemTime` and `dataTime` carry their own reference years.
  virtual void logMessage_(const korvCore::TimeStamp& systemTime, const std::string& fault,
                           const std::string& platform, const std::string& zone, bool keepIn,
                           const std::string& reason, const korvCore::TimeStamp& dataTime) = 0;

  void logViolationText_(const UTILS::GeoFilter& zone, const std::string& platform,
                         const korvCore::TimeStamp& dataTime, const std::string& reason, const std::string& fault);
  void preDelete_() { deleting_ = true; }
  void postDelete_() { deleting_ = false; }

private:
  void violation_(const Platform& platform, const UTILS::GeoFilter& zone, Monitor::ChangeIndicator why,
                  bool started);

  Monitor& monitor_;
  std::shared_ptr<ViolationObserver> violationObserver_;
  DataCollector& collector_;
  std::shared_ptr<ScenarioObserver> scenarioObserver_;
  bool deleting_ = false;
};

class DiskLog : public LoggableEventMonitor
{
public:
  DiskLog(Monitor& monitor, DataCollector& collector);
  // Closes the file.
  ~DiskLog() override;

  // A field as written: as it stands, or quoted (with inner quotes doubled) when it
  // holds a comma, a double quote, a carriage return or a line feed.
  static std::string csvField(const std::string& text);
  // The log file's path; empty before the first record.
  std::string fileName() const;

protected:
  void logMessage_(const korvCore::TimeStamp& systemTime, const std::string& fault, const std::string& platform,
                   const std::string& zone, bool keepIn, const std::string& reason,
                   const korvCore::TimeStamp& dataTime) override;

private:
  std::shared_ptr<korvQt::PersistentFileLogger> logger_;
};

// The run's records as the History page shows them, newest first, at most MAX_ROWS:
// kept from the plug-in's start, so that a page built later shows the alerts it
// missed. Each row is the seven texts joined with tabs; the times as ordinal time
// texts against their own reference years, 1 decimal of seconds.
class RunHistory : public LoggableEventMonitor
{
public:
  static constexpr std::size_t MAX_ROWS = 500;

  RunHistory(Monitor& monitor, DataCollector& collector);
  ~RunHistory() override;

  static std::string rowText(const korvCore::TimeStamp& systemTime, const std::string& fault,
                             const std::string& platform, const std::string& zone, bool keepIn,
                             const std::string& reason, const korvCore::TimeStamp& dataTime);
  const std::deque<std::string>& rows() const { return rows_; }
  void clear() { rows_.clear(); }

protected:
  void logMessage_(const korvCore::TimeStamp& systemTime, const std::string& fault, const std::string& platform,
                   const std::string& zone, bool keepIn, const std::string& reason,
                   const korvCore::TimeStamp& dataTime) override;

private:
  std::deque<std::string> rows_;
};
}

#endif
