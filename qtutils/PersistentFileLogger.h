#ifndef KORV_QTUTILS_PERSISTENTFILELOGGER_H
#define KORV_QTUTILS_PERSISTENTFILELOGGER_H

// One plain-text log file per logger and run, in the per-user folder
// HOME/.config/ORGANISATION/logs (see FileUtilities). The file is named
// NAME_yyyy-MM-dd_hh-mm-ss_PID.log: the logger's name without the characters
// \ / : * ? " < > |, the time the logger was made (UTC) and the process id. When
// that name is taken, ".1", ".2", ... is appended; an existing file is never
// truncated or appended to. Every text is flushed to disk before addText returns.
//
// Failures are result codes (0 success, 1 failure) and, once each, a message at
// korvNotify severity 3 starting "Unable to open: ": a log folder that cannot be
// made (the logs then go to the home folder itself), a file that cannot be
// created, and the first text that cannot be written. Without a known home folder
// nothing is written anywhere.
//
// Used from the thread that owns it; calls are not locked.

#include <QDateTime>
#include <QObject>
#include <QString>

class QDir;
class QFile;
class QTextStream;

namespace korvQt
{
class DetermineRemovable;

class PersistentFileLogger : public QObject
{
  Q_OBJECT

public:
  explicit PersistentFileLogger(const QString& name, QObject* parent = nullptr);
  // Closes the file (the log stays on disk).
  ~PersistentFileLogger() override;

  // The file is open and its stream in good state.
  bool isOpen() const;
  // Full path of the log file; empty before open chose one.
  QString filename() const;
  // The log folder; empty before the first open.
  QString filePath() const;

  // Removes the files of this logger (exactly NAME_<stamp>_<pid>.log[.N], never
  // another logger's) that the policy chooses, never the file being written. 0 when
  // every chosen file was removed; 1 when the folder is missing or a removal failed
  // (each failure reported at severity 3). Creates the log folder when it is not
  // there yet.
  int clean(const DetermineRemovable& removable);

public slots:
  // Opens the log file once: 0 when open, 1 otherwise. A failed open is not retried.
  int open();
  // Writes the text as it is (no line end added) and flushes: 0 on success.
  int addText(const QString& text);

protected:
  QString createFilePath_() const;
  QString expectedFileName_() const;
  QString makeFileName_(const QDir& dir) const;
  QString sanitizeFilename_(const QString& name) const;

private:
  void reportOnce_(bool& reported, const QString& text);

  QString name_;
  QDateTime startTime_;
  QFile* file_ = nullptr;
  QTextStream* stream_ = nullptr;
  bool openAttempted_ = false;
  QString filename_;
  QString filePath_;
  bool writeFailureReported_ = false;
};
}

#endif
