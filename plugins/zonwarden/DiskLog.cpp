/*
 * Turns the start and end of each violation into a record for a file on disk or for a bounded list
 * in memory. The base class listens to the monitor; violation_ picks the data time,
 * logViolationText_ adds the system time and zone details, and the subclass's logMessage_ stores
 * the result. The data collector's scenario notifications set and clear deleting_, which
 * suppresses records in between. Both subclasses format times through the same two per-thread
 * caches.
 */
#include "plugins/zonwarden/DiskLog.h"

#include <QCoreApplication>
#include <QString>

#include "core/OrdinalTimeFormatter.h"
#include "core/String.h"
#include "core/SystemTime.h"
#include "core/TimeStamp.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/DataCollector.h"
#include "plugins/zonwarden/Platform.h"
#include "qtutils/PersistentFileLogger.h"
#include "qtutils/RemovableFiles.h"

namespace GeoAlerts
{
namespace
{
const int MAX_LOG_AGE_SECONDS = 1209600;  // 14 days
// The columns follow the order in which DiskLog::logMessage_ joins its fields, so the two have to
// change together.
const char* const HEADER = "#System Time,Fault,Platform,Zone,Type,Reason,Data Time\n";

// The ordinal text of a time at tenths of a second, as OrdinalTimeFormatter writes it:
// a text that depends on the time rounded to the tenth alone, kept for the last such
// time. The lines of a burst (50,000 platforms gone at once end their violations
// together, each told to the disk log and both histories) share a few times.
class TenthsText
{
public:
  // The returned reference holds until the next call on the same object, which may rewrite the
  // text.
  const std::string& of(const korvCore::TimeStamp& stamp)
  {
    const int year = stamp.referenceYear();
    // Times of 12.31 and 12.34 seconds both round to 12.3, so the second call returns the kept
    // text without formatting.
    const korvCore::TimeStamp rounded(year, stamp.secondsSinceRefYear(year).rounded(1));
    // made_ covers the first call, when tenth_ is merely default-constructed and might equal a
    // real time.
    if (!made_ || !(rounded == tenth_))
    {
      text_ = korvCore::OrdinalTimeFormatter().toString(stamp, year, 1);
      tenth_ = rounded;
      made_ = true;
    }
    return text_;
  }

private:
  bool made_ = false;
  korvCore::TimeStamp tenth_;
  std::string text_;
};

// One for the system times, one for the data times (Geo Alerts' main thread).
thread_local TenthsText systemTimeText;
// A line needs both times, so a single shared cache would be rewritten twice per line whenever
// they differ.
thread_local TenthsText dataTimeText;
}

class LoggableEventMonitor::ViolationObserver : public Monitor::AlertObserver
{
public:
  explicit ViolationObserver(LoggableEventMonitor& log) : log_(log) {}
  void alertStarted(const Platform& p, const UTILS::GeoFilter& z, Monitor::ChangeIndicator why) override
  {
    log_.violation_(p, z, why, true);
  }
  void alertEnded(const Platform& p, const UTILS::GeoFilter& z, Monitor::ChangeIndicator why) override
  {
    log_.violation_(p, z, why, false);
  }
  // A change of zone neither starts nor ends a violation, so it leaves no record.
  void alertZoneChanged(const Platform&, const UTILS::GeoFilter&, const UTILS::GeoFilter&) override {}

private:
  LoggableEventMonitor& log_;
};

class LoggableEventMonitor::ScenarioObserver : public DataCollector::DataPointObserver
{
public:
  explicit ScenarioObserver(LoggableEventMonitor& log) : log_(log) {}
  void platformAdded(const Platform&) override {}
  void platformRemoved(const Platform&) override {}
  void platformFlushed(const Platform&) override {}
  void positionUpdated(const Platform&) override {}
  // The collector removes all its platforms between these two calls; deleting_ keeps the
  // violations that end with them out of the logs.
  void scenarioPredelete() override { log_.preDelete_(); }
  void scenarioDeleted() override { log_.postDelete_(); }

private:
  LoggableEventMonitor& log_;
};

LoggableEventMonitor::LoggableEventMonitor(Monitor& monitor, DataCollector& collector)
    : monitor_(monitor), violationObserver_(std::make_shared<ViolationObserver>(*this)), collector_(collector),
      scenarioObserver_(std::make_shared<ScenarioObserver>(*this))
{
  monitor_.addAlertObserver(violationObserver_);
  collector_.addDataPointObserver(scenarioObserver_);
}

LoggableEventMonitor::~LoggableEventMonitor()
{
  // Both observers hold a plain reference to this object, so they must be unregistered before it
  // goes, or a later alert would call into a destroyed log.
  monitor_.removeAlertObserver(violationObserver_);
  collector_.removeDataPointObserver(scenarioObserver_);
}

void LoggableEventMonitor::violation_(const Platform& platform, const UTILS::GeoFilter& zone,
                                      Monitor::ChangeIndicator why, bool started)
{
  if (deleting_)
    return;
  // The scenario clock is the default, but a violation caused by movement belongs to the time of
  // the point that caused it. With the clock at 120 and a point at 118.5, a move is logged at
  // 118.5 and any other reason at 120; a point time of -1 counts as none and leaves 120.
  double seconds = PIData::clockGetTime();
  if (why == Monitor::PLATFORM_MOVED)
  {
    const double pointTime = platform.lastPoint().time;
    if (pointTime != -1.0)
      seconds = pointTime;
  }
  const korvCore::TimeStamp dataTime(PIData::getReferenceYear(), korvCore::Seconds(seconds));
  logViolationText_(zone, platform.name(), dataTime, Monitor::indicatorToText(why), started ? "Fault" : "OK");
}

void LoggableEventMonitor::logViolationText_(const UTILS::GeoFilter& zone, const std::string& platform,
                                             const korvCore::TimeStamp& dataTime, const std::string& reason,
                                             const std::string& fault)
{
  // Tested again because subclasses can call this function directly, without passing through
  // violation_.
  if (deleting_)
    return;
  // System time counts from 1970 and data time from the scenario's reference year, so each stamp
  // carries its own year.
  const korvCore::TimeStamp systemTime(1970, korvCore::Seconds(korvCore::getSystemTime()));
  logMessage_(systemTime, fault, platform, zone.getName(), zone.getInsideRegion(), reason, dataTime);
}

// ---------------------------------------------------------------------------
DiskLog::DiskLog(Monitor& monitor, DataCollector& collector) : LoggableEventMonitor(monitor, collector) {}

DiskLog::~DiskLog() { logger_.reset(); }

std::string DiskLog::csvField(const std::string& text)
{
  if (text.find_first_of(",\"\r\n") == std::string::npos)
    return text;
  std::string quoted = "\"";
  // The text Alpha, "B" comes out as "Alpha, ""B""": one quote on either side, and each inner
  // quote doubled.
  for (char c : text)
  {
    if (c == '"')
      quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string DiskLog::fileName() const { return logger_ != nullptr ? logger_->filename().toStdString() : std::string(); }

void DiskLog::logMessage_(const korvCore::TimeStamp& systemTime, const std::string& fault,
                          const std::string& platform, const std::string& zone, bool keepIn,
                          const std::string& reason, const korvCore::TimeStamp& dataTime)
{
  // Opening, cleaning and the header happen once, at the first record, so a run without violations
  // creates no file.
  if (logger_ == nullptr)
  {
    // The organisation name is part of the log folder's path, so it has to be set before the file
    // is opened. A name that is already set is kept.
    if (QCoreApplication::organizationName().isEmpty())
      QCoreApplication::setOrganizationName("Brenhold");
    logger_ = std::make_shared<korvQt::PersistentFileLogger>("geoalerts");
    logger_->open();
    logger_->clean(korvQt::RemovableFiles(true, MAX_LOG_AGE_SECONDS, false, 1048576, false, 10));
    logger_->addText(QString::fromUtf8(HEADER));
  }
  // Names come from outside: a field with a comma, a quote or a line break is
  // quoted, so that it cannot forge columns or lines.
  const std::string line = systemTimeText.of(systemTime) + "," + csvField(fault) + "," + csvField(platform) + "," +
                           csvField(zone) + "," + (keepIn ? "Keep In" : "Keep Out") + "," + csvField(reason) + "," +
                           dataTimeText.of(dataTime) + "\n";
  // A name that is not UTF-8 (a zone file's Windows-1252) is written as its letters by
  // the suite's one rule, not as Qt's replacement characters.
  const std::string text = korvCore::drawableUtf8(line);
  // The length is passed along so that a zero byte inside a name does not cut the line short.
  logger_->addText(QString::fromUtf8(text.c_str(), static_cast<int>(text.size())));
}

// ---------------------------------------------------------------------------
RunHistory::RunHistory(Monitor& monitor, DataCollector& collector) : LoggableEventMonitor(monitor, collector) {}

RunHistory::~RunHistory() = default;

std::string RunHistory::rowText(const korvCore::TimeStamp& systemTime, const std::string& fault,
                                const std::string& platform, const std::string& zone, bool keepIn,
                                const std::string& reason, const korvCore::TimeStamp& dataTime)
{
  // Goes through the same time caches as the disk log, so an event told to both within the same
  // tenth of a second has its times formatted once.
  return systemTimeText.of(systemTime) + "\t" + fault + "\t" + platform + "\t" + zone + "\t" +
         (keepIn ? "Keep In" : "Keep Out") + "\t" + reason + "\t" + dataTimeText.of(dataTime);
}

void RunHistory::logMessage_(const korvCore::TimeStamp& systemTime, const std::string& fault,
                             const std::string& platform, const std::string& zone, bool keepIn,
                             const std::string& reason, const korvCore::TimeStamp& dataTime)
{
  // The newest row goes to the front and the oldest drops off the back: at 500 rows a new one
  // makes 501, and the pop restores 500. One pop is enough, as each call adds one row.
  rows_.push_front(rowText(systemTime, fault, platform, zone, keepIn, reason, dataTime));
  if (rows_.size() > MAX_ROWS)
    rows_.pop_back();
}
}
