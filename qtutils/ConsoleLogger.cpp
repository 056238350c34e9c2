/*
 * Copies announced console lines into a persistent log and drops lines that contain unwanted
 * texts. A bound model's signal carries a line to addEntry, which formats it and passes it to the
 * file logger opened in the constructor. The text filter acts earlier: registered with a model, it
 * is asked before a line is announced, so a line it refuses is not logged.
 */
#include "qtutils/ConsoleLogger.h"

#include "qtutils/NotifyText.h"
#include "qtutils/PersistentFileLogger.h"

#include <QDir>

namespace korvQt
{
static const QString OUTPUT_FORMAT = QStringLiteral("[%1]\t[%2]\t[%3]\t%4\n");

ConsoleLogger::ConsoleLogger(const QString& name, QObject* parent)
  : QObject(parent), logger_(new PersistentFileLogger(name, nullptr))
{
  if (logger_->open() == 0)
  {
    detail::notifyText(korvNotify::NOTIFY_INFO,
                       "Opened console log file: " + QDir::toNativeSeparators(logger_->filename()));
    return;
  }
  // After a failed open the file name can be empty; the warning then names filePath() instead.
  const QString place = logger_->filename().isEmpty()
                          ? tr("in [%1]").arg(logger_->filePath())
                          : QDir::toNativeSeparators(logger_->filename());
  detail::notifyText(korvNotify::NOTIFY_WARN, "Unable to open console log file " + place);
}

ConsoleLogger::~ConsoleLogger()
{
  delete logger_;
}

void ConsoleLogger::bindTo(ConsoleDataModel* model)
{
  // QOverload picks the four-argument textAdded, since the signal also exists with the severity
  // alone. Binding the same model twice writes its lines twice.
  connect(model,
          QOverload<double, korvNotify::NotifySeverity, const QString&, const QString&>::of(
            &ConsoleDataModel::textAdded),
          this, &ConsoleLogger::addEntry);
}

int ConsoleLogger::clean(const DetermineRemovable& removable) const
{
  return logger_->clean(removable);
}

void ConsoleLogger::addEntry(double timeStamp, korvNotify::NotifySeverity severity, const QString& channel,
                             const QString& text)
{
  // One arg() call fills the four places in a single pass, so a text containing "%1" is written
  // unchanged; chained calls would replace it.
  logger_->addText(OUTPUT_FORMAT.arg(ConsoleDataModel::dateTimeString(timeStamp),
                                     QString::fromUtf8(korvNotify::severityToString(severity).c_str()),
                                     channel, text));
}

SimpleConsoleTextFilter::SimpleConsoleTextFilter() = default;
SimpleConsoleTextFilter::~SimpleConsoleTextFilter() = default;

void SimpleConsoleTextFilter::addFilter(const QString& text)
{
  filters_.push_back(text);
}

void SimpleConsoleTextFilter::setShowInDebugMode(bool)
{
}

bool SimpleConsoleTextFilter::acceptEntry(ConsoleDataModel::ConsoleEntry& entry) const
{
  // The first matching text decides; with no texts registered the entry passes.
  for (const QString& filter : filters_)
  {
    if (entry.text.contains(filter, Qt::CaseSensitive))
      return false;
  }
  return true;
}

void SimpleConsoleTextFilter::addCommonOsgEarthFilters()
{
  addFilter(QStringLiteral("[osgEarth]* [MGRSGraticule] Empty SQID geom at "));
  addFilter(QStringLiteral("[osgEarth]  SQID100kmCell SW="));
}

void SimpleConsoleTextFilter::addCommonQtPngFilters()
{
  addFilter(QStringLiteral("swapBuffers() called with non-exposed window, behavior is undefined"));
  addFilter(QStringLiteral("QWindowsWindow::setGeometryDp: Attempt to set a size ("));
  addFilter(QStringLiteral("Warning: detected OpenGL error 'invalid enumerant' at "));
  addFilter(QStringLiteral("libpng warning: iCCP: known incorrect sRGB profile"));
  addFilter(QStringLiteral("Interlace handling should be turned on when using png_read_image"));
  addFilter(QStringLiteral("QXcbConnection: XCB error: 8 (BadMatch),"));
}
}
