/*
 * Writes one log file per logger object and removes older ones by policy. open settles the folder
 * through createFilePath_, picks a free name through makeFileName_ and creates the file, after
 * which addText writes and flushes through the stream. clean needs no earlier open: it resolves
 * the folder itself, lists this logger's files by wildcard, lets the policy choose, and checks
 * each chosen name again before removing it.
 */
#include "qtutils/PersistentFileLogger.h"

#include "qtutils/FileUtilitiesDetail.h"
#include "qtutils/NotifyText.h"
#include "qtutils/RemovableFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <memory>

namespace korvQt
{
static const QString LOGS_SUBDIRECTORY = QStringLiteral("logs");
static const QString FILENAME_PATTERN = QStringLiteral("%1_%2_%3.log");
static const QString DATETIME_STRING_FORMAT = QStringLiteral("yyyy-MM-dd_hh-mm-ss");
static const QString ILLEGAL_FILENAME_CHARS = QStringLiteral("\\/:*?\"<>|");
// Static objects of one source file are built from top to bottom, so this must stay below the
// character list it reads. The escape keeps the backslash in that list from acting as an escape
// inside the brackets.
static const QRegularExpression ILLEGAL_REGEXP(
  QStringLiteral("[%1]").arg(QRegularExpression::escape(ILLEGAL_FILENAME_CHARS)));

namespace
{
// A process id has at most this many digits; a suffix ".N" at most this many.
const int MAX_PID_DIGITS = 10;
// MAX_SUFFIX is the largest number with this many digits. Change both together, or clean will not
// list the files with longer suffixes.
const int MAX_SUFFIX_DIGITS = 6;
const int MAX_SUFFIX = 999999;
// Names taken by another writer between the choice and the open are chosen again
// at most this often.
const int MAX_OPEN_ATTEMPTS = 10;

// Wildcards have no repeat count, so digits(2) spells out "[0-9][0-9]".
QString digits(int count)
{
  return QStringLiteral("[0-9]").repeated(count);
}

// Name filters that list exactly this logger's files: NAME_<stamp>_<pid>.log and
// NAME_<stamp>_<pid>.log.<N>. The logger "a" must not take "a_b"'s files.
QStringList logFileNameFilters(const QString& name)
{
  QString literalName;
  // A "[" would open a character set in a wildcard, so the name "a[1]" becomes "a[[]1]". The star
  // and the question mark need no such care, because sanitizeFilename_ has taken them out of
  // name_.
  for (const QChar c : name)
    literalName += (c == QLatin1Char('[')) ? QStringLiteral("[[]") : QString(c);
  const QString stamp = digits(4) + "-" + digits(2) + "-" + digits(2) + "_" + digits(2) + "-" +
                        digits(2) + "-" + digits(2);
  QStringList filters;
  // Each filter matches one fixed number of digits, so every length of process id is paired with
  // no suffix and with each suffix length: 10 * (1 + 6) = 70 filters.
  for (int pidDigits = 1; pidDigits <= MAX_PID_DIGITS; ++pidDigits)
  {
    const QString base = literalName + "_" + stamp + "_" + digits(pidDigits) + ".log";
    filters << base;
    for (int suffixDigits = 1; suffixDigits <= MAX_SUFFIX_DIGITS; ++suffixDigits)
      filters << base + "." + digits(suffixDigits);
  }
  return filters;
}

// The same naming rule as the filters, used on the policy's answer, which may hold names that were
// not listed. Escaping lets a dot in the logger's name match only a dot.
QRegularExpression logFileNameExpression(const QString& name)
{
  return QRegularExpression(
    QStringLiteral("^%1_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}_[0-9]+\\.log(\\.[0-9]+)?$")
      .arg(QRegularExpression::escape(name)));
}

// Any directory entry, a dangling symbolic link included, takes a name.
bool entryExists(const QString& path)
{
  // exists() follows a link to its target and is false for a dangling one, hence the second test.
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}
}

// The time is taken here and not in open, so the stamp in the file name does not depend on when
// open is called. sanitizeFilename_ reads no member, so it can run while the members are still
// being set up.
PersistentFileLogger::PersistentFileLogger(const QString& name, QObject* parent)
  : QObject(parent), name_(sanitizeFilename_(name)), startTime_(QDateTime::currentDateTimeUtc())
{
}

PersistentFileLogger::~PersistentFileLogger()
{
  // The stream goes first because its destructor may still flush into the file.
  delete stream_;
  delete file_;
}

bool PersistentFileLogger::isOpen() const
{
  return file_ != nullptr && stream_ != nullptr && stream_->status() == QTextStream::Ok;
}

QString PersistentFileLogger::filename() const
{
  return filename_;
}

QString PersistentFileLogger::filePath() const
{
  return filePath_;
}

int PersistentFileLogger::open()
{
  // A stream exists only after a successful open, so a repeated call just reports its state.
  if (stream_ != nullptr)
    return stream_->status() == QTextStream::Ok ? 0 : 1;
  if (file_ != nullptr || openAttempted_)
    return 1;
  // Set before the first step that can fail, so that each failure below is final and is reported
  // by only one call.
  openAttempted_ = true;
  filePath_ = createFilePath_();
  if (filePath_.isEmpty())
  {
    detail::notifyText(korvNotify::NOTIFY_WARN,
                       "Unable to open: the log " + name_ +
                         ": the home folder is unknown (HOME is not set to an absolute path)");
    return 1;
  }
  const QDir dir(filePath_);
  if (!dir.exists())
  {
    detail::notifyText(korvNotify::NOTIFY_WARN,
                       "Unable to open: " + filePath_ + " (the folder does not exist)");
    return 1;
  }

  QString reason;
  // Another process can take the name between the choice and the open. NewOnly then makes the open
  // fail instead of truncating that file, and the next round picks a new name.
  for (int attempt = 0; attempt < MAX_OPEN_ATTEMPTS; ++attempt)
  {
    filename_ = dir.filePath(makeFileName_(dir));
    auto file = std::make_unique<QFile>(filename_);
    if (file->open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly))
    {
      // Ownership passes to the members only on success; a failed attempt is deleted at the end of
      // its round.
      file_ = file.release();
      stream_ = new QTextStream(file_);
      return 0;
    }
    reason = file->errorString();
    if (!entryExists(filename_))
      break;  // not a name taken meanwhile: the file cannot be created
  }
  detail::notifyText(korvNotify::NOTIFY_WARN,
                     "Unable to open: " + QDir::toNativeSeparators(filename_) + " (" + reason + ")");
  return 1;
}

int PersistentFileLogger::addText(const QString& text)
{
  if (stream_ == nullptr || stream_->status() != QTextStream::Ok)
  {
    const QString what = filename_.isEmpty() ? "the log " + name_ : QDir::toNativeSeparators(filename_);
    reportOnce_(writeFailureReported_, "Unable to open: " + what + " (the log file is not open)");
    return 1;
  }
  *stream_ << text;
  // Flushing here brings a write error, such as a full disk, into the status checked next. The
  // status stays bad afterwards, so later calls end in the first branch.
  stream_->flush();
  if (stream_->status() != QTextStream::Ok)
  {
    reportOnce_(writeFailureReported_, "Unable to open: " + QDir::toNativeSeparators(filename_) +
                                          " (writing failed: " + file_->errorString() + ")");
    return 1;
  }
  return 0;
}

int PersistentFileLogger::clean(const DetermineRemovable& removable)
{
  const QString path = createFilePath_();
  if (path.isEmpty() || !QDir(path).exists())
    return 1;
  QDir dir(path);
  dir.setNameFilters(logFileNameFilters(name_));
  // RemovableFiles takes the case flag over from this filter; without it the wildcards would also
  // match the files of a logger whose name differs only in case.
  dir.setFilter(QDir::Files | QDir::CaseSensitive);
  QStringList chosen;
  removable.calculate(dir, chosen);

  // A policy chooses among the listed files; whatever else it names is left alone.
  const QRegularExpression ownFile = logFileNameExpression(name_);
  int result = 0;
  for (const QString& name : chosen)
  {
    // Both paths come from QDir::filePath on the same folder text, so comparing strings is enough
    // to spare the current file. Before open, filename_ is empty and excludes nothing.
    if (!ownFile.match(name).hasMatch() || dir.filePath(name) == filename_)
      continue;
    if (!dir.remove(name))
    {
      detail::notifyText(korvNotify::NOTIFY_WARN, "Unable to remove " + name);
      result = 1;
    }
  }
  return result;
}

QString PersistentFileLogger::createFilePath_() const
{
  // Once open has stored the folder it stays fixed, so clean looks where the file was written even
  // if HOME or the organisation name changes later. Until then each call resolves the folder
  // again.
  if (!filePath_.isEmpty())
    return filePath_;
  QString path;
  QString problem;
  if (detail::createHomePath(LOGS_SUBDIRECTORY, path, problem) == 0)
    return path;
  // Without a known home folder there is no place for logs at all.
  const QString home = detail::knownHomePath();
  if (home.isEmpty())
    return QString();
  detail::notifyText(korvNotify::NOTIFY_WARN, "Unable to open: " + problem + "; the logs of " + name_ +
                                                " go to " + QDir::toNativeSeparators(home));
  return home;
}

QString PersistentFileLogger::expectedFileName_() const
{
  // The three texts are filled in by one call, so a "%2" inside the logger's name is not taken for
  // a placeholder. The name "a:b" gives, for example, ab_2024-05-01_10-20-30_4321.log.
  return FILENAME_PATTERN.arg(name_, startTime_.toString(DATETIME_STRING_FORMAT),
                              QString::number(QCoreApplication::applicationPid()));
}

QString PersistentFileLogger::makeFileName_(const QDir& dir) const
{
  const QString expected = expectedFileName_();
  if (!entryExists(dir.filePath(expected)))
    return expected;
  // Numbering goes on past 9 rather than overwrite a log.
  QString candidate;
  // With the plain name and ".1" taken, the loop stops at ".2".
  for (int suffix = 1; suffix <= MAX_SUFFIX; ++suffix)
  {
    candidate = expected + "." + QString::number(suffix);
    if (!entryExists(dir.filePath(candidate)))
      break;
  }
  return candidate;  // all taken: open then fails on it
}

QString PersistentFileLogger::sanitizeFilename_(const QString& name) const
{
  QString clean = name;
  return clean.remove(ILLEGAL_REGEXP);
}

void PersistentFileLogger::reportOnce_(bool& reported, const QString& text)
{
  // The flag belongs to the caller; both failure branches of addText share one, so only the first
  // lost text is reported.
  if (reported)
    return;
  reported = true;
  detail::notifyText(korvNotify::NOTIFY_WARN, text);
}
}
