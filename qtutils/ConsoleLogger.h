#ifndef KORV_QTUTILS_CONSOLELOGGER_H
#define KORV_QTUTILS_CONSOLELOGGER_H

// Companions of the console model: a logger that copies every line a model
// announces into a persistent log file, one line each:
//   [<time> UTC]\t[<severity>]\t[<channel>]\t<text>\n
// and an entry filter that drops lines containing any of a list of texts
// (case-sensitive), with ready-made lists of well-known harmless messages.

#include "qtutils/ConsoleDataModel.h"

#include <QObject>
#include <QString>

#include <vector>

namespace korvQt
{
class DetermineRemovable;
class PersistentFileLogger;

class ConsoleLogger : public QObject
{
  Q_OBJECT

public:
  // Opens the log file NAME_<stamp>_<pid>.log at once and reports where (severity
  // 5) or that it could not (severity 3); a failed log writes nothing later.
  explicit ConsoleLogger(const QString& name, QObject* parent = nullptr);
  ~ConsoleLogger() override;

  // Every line the model announces is written; several models may feed one logger.
  void bindTo(ConsoleDataModel* model);
  // Removes this log's old files as the policy chooses, never the current one.
  int clean(const DetermineRemovable& removable) const;

public slots:
  void addEntry(double timeStamp, korvNotify::NotifySeverity severity, const QString& channel,
                const QString& text);

private:
  PersistentFileLogger* logger_;
};

class SimpleConsoleTextFilter : public ConsoleDataModel::EntryFilter
{
public:
  SimpleConsoleTextFilter();
  ~SimpleConsoleTextFilter() override;

  // Appends a text (an empty text drops every line).
  void addFilter(const QString& text);
  // Has no effect.
  void setShowInDebugMode(bool show);
  // False when the entry's text contains one of the filter texts.
  bool acceptEntry(ConsoleDataModel::ConsoleEntry& entry) const override;

  // The osgEarth MGRS grid's messages.
  void addCommonOsgEarthFilters();
  // Qt platform, OpenGL error-check and PNG library messages.
  void addCommonQtPngFilters();

private:
  std::vector<QString> filters_;
};
}

#endif
