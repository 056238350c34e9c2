/*
 * Collects log lines from any thread and presents them as a four-column table. A channel hands its
 * text to addEntry on the model's thread, directly or queued; there it is split into lines,
 * checked for repeats, passed through the filters and announced with textAdded. Lines to be kept
 * wait in pendingAdds_ until a timer moves them into entries_ as one batch of rows and trims the
 * oldest. entries_ always runs from oldest to newest; showing the newest on top only changes how a
 * row maps to a position. storedByText_ points into both lists, so lines removed while the model
 * lives go through deleteEntry_.
 */
#include "qtutils/ConsoleDataModel.h"

#include "core/SystemTime.h"

#include <QColor>
#include <QDateTime>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <mutex>

namespace korvQt
{
const QString ConsoleDataModel::DEFAULT_TIME_FORMAT = QStringLiteral("M/d/yy h:mm:ss.zzz");
static const QString HOT_KEY_TAG = QStringLiteral("<hotkey />");

namespace
{
const int COLUMN_COUNT = 4;
// Lines arriving within this time of the first waiting one share a single row insertion, which
// spares the views during bursts.
const int BATCH_DELAY_MS = 250;
const int SEVERITY_ROLE = Qt::UserRole + 1;

// Time stamps far outside any calendar are held at this many seconds from 1970.
const double MAX_SECONDS = 1e14;

QDateTime utcDateTime(double seconds)
{
  // NaN and infinities pass for 1970, as they have no integer form.
  if (!std::isfinite(seconds))
    seconds = 0.0;
  const double clamped = std::fmax(-MAX_SECONDS, std::fmin(MAX_SECONDS, seconds));
  // The clamp keeps the product within 1e17, well inside qint64; converting a larger double would
  // be undefined. Fractions of a millisecond are cut: 1.2345 s becomes 1234 ms.
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(clamped * 1000.0), Qt::UTC);
}

QVariant severityColor(int severity)
{
  switch (severity)
  {
  case korvNotify::NOTIFY_FATAL:
    return QColor(255, 0, 0);
  case korvNotify::NOTIFY_ERROR:
    return QColor(128, 0, 0);
  case korvNotify::NOTIFY_WARN:
    return QColor(64, 64, 0);
  case korvNotify::NOTIFY_DEBUG_FP:
    return QColor(128, 128, 128);
  default:
    // An invalid variant lets the view use its normal text colour.
    return QVariant();
  }
}
}

QString formatTooltip(const QString& title, const QString& text)
{
  // The result is rich text, so markup in title or text takes effect. The arguments go in with one
  // arg call, so a "%1" inside the title is not replaced again.
  if (text.isEmpty())
    return QStringLiteral("<strong>%1%2</strong>").arg(title, HOT_KEY_TAG);
  return QStringLiteral("<strong>%1%2</strong><div style=\"margin-left: 1em; margin-right: 1em;\"><p>%3</p></div>")
    .arg(title, HOT_KEY_TAG, text);
}

ConsoleChannel::~ConsoleChannel() = default;
ConsoleDataModel::EntryFilter::~EntryFilter() = default;

// --- LineEntry

ConsoleDataModel::LineEntry::LineEntry(korvNotify::NotifySeverity severity, const QString& channel,
                                       const QString& text)
  : timeStamp_(currentTime()), severity_(severity), channel_(channel), text_(text)
{
}

double ConsoleDataModel::LineEntry::currentTime()
{
  return korvCore::getSystemTime();
}

// --- ChannelImpl

class ConsoleDataModel::ChannelImpl : public ConsoleChannel
{
public:
  ChannelImpl(ConsoleDataModel* model, const QString& name) : model_(model), name_(name) {}

  // Any thread. The lock keeps the model from going away while a line is handed
  // to it: the model's destructor detaches every channel first.
  void addText(korvNotify::NotifySeverity severity, const QString& text) override
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Copied under the lock, because the own-thread branch below goes on after unlocking.
    ConsoleDataModel* model = model_;
    if (model == nullptr)
      return;
    if (QThread::currentThread() == model->thread())
    {
      // The model's own thread cannot destroy it meanwhile; unlocked, a slot may
      // send on this channel again.
      lock.unlock();
      model->addEntry(severity, name_, text);
      return;
    }
    // Called by name, so addEntry has to be invokable and the severity type registered, which the
    // model's constructor does. Posting merely copies the arguments into the event queue, so the
    // lock is held briefly, and detach waits for it.
    QMetaObject::invokeMethod(model, "addEntry", Qt::QueuedConnection,
                              Q_ARG(korvNotify::NotifySeverity, severity), Q_ARG(QString, name_),
                              Q_ARG(QString, text));
  }

  const QString& name() const override { return name_; }

  // Holders may keep a channel longer than the model lives; from here on its addText drops the
  // text silently.
  void detach()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    model_ = nullptr;
  }

private:
  std::mutex mutex_;
  ConsoleDataModel* model_;  // guarded by mutex_
  const QString name_;
};

// --- ConsoleDataModel

ConsoleDataModel::ConsoleDataModel(QObject* parent)
  : QAbstractItemModel(parent), timeFormatString_(DEFAULT_TIME_FORMAT), pendingTimer_(new QTimer)
{
  // Without this a queued call could not copy its severity argument, and lines from other threads
  // would be lost.
  qRegisterMetaType<korvNotify::NotifySeverity>("korvNotify::NotifySeverity");
  pendingTimer_->setSingleShot(true);
  pendingTimer_->setInterval(BATCH_DELAY_MS);
  connect(pendingTimer_, &QTimer::timeout, this, &ConsoleDataModel::processPendingAdds_);
}

ConsoleDataModel::~ConsoleDataModel()
{
  // Channels first: after this no other thread can queue a line for this object,
  // and the lines already queued are discarded with it.
  for (const std::shared_ptr<ConsoleChannel>& channel : channels_)
    static_cast<ChannelImpl*>(channel.get())->detach();
  // The timer has no parent, so it is deleted by hand.
  delete pendingTimer_;
  // A line sits in exactly one of the two lists, so nothing is deleted twice. storedByText_ owns
  // nothing and is not read again.
  qDeleteAll(entries_);
  qDeleteAll(pendingAdds_);
}

QModelIndex ConsoleDataModel::index(int row, int column, const QModelIndex& parent) const
{
  if (!hasIndex(row, column, parent))
    return QModelIndex();
  return createIndex(row, column, entryAtRow_(row));
}

QModelIndex ConsoleDataModel::parent(const QModelIndex&) const
{
  return QModelIndex();
}

int ConsoleDataModel::rowCount(const QModelIndex& parent) const
{
  // Lines still in pendingAdds_ are not counted: a view may learn of rows only between
  // beginInsertRows and endInsertRows.
  return parent.isValid() ? 0 : entries_.size();
}

int ConsoleDataModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : COLUMN_COUNT;
}

Qt::ItemFlags ConsoleDataModel::flags(const QModelIndex& index) const
{
  return index.isValid() ? (Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags;
}

QVariant ConsoleDataModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.model() != this || index.parent().isValid())
    return QVariant();
  const LineEntry* entry = entryAtRow_(index.row());
  if (entry == nullptr || index.column() < 0 || index.column() >= COLUMN_COUNT)
    return QVariant();

  switch (role)
  {
  case Qt::DisplayRole:
    switch (index.column())
    {
    case 0:
      return utcDateTime(entry->timeStamp()).toString(timeFormatString_);
    case 1:
      return QString::fromUtf8(korvNotify::severityToString(entry->severity()).c_str());
    case 2:
      return entry->channel();
    default:
      return entry->text();
    }
  case Qt::ForegroundRole:
    return colorizeText_ ? severityColor(entry->severity()) : QVariant();
  // The severity as a number, the same for all columns of a row, so that code reading the model
  // need not parse the text.
  case SEVERITY_ROLE:
    return static_cast<int>(entry->severity());
  default:
    return QVariant();
  }
}

QVariant ConsoleDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation == Qt::Horizontal && section >= 0 && section < COLUMN_COUNT)
  {
    static const char* const titles[COLUMN_COUNT] = {"Time", "Severity", "Category", "Text"};
    static const char* const descriptions[COLUMN_COUNT] = {
      QT_TR_NOOP("Time column is in Coordinated Universal Time (UTC)."),
      QT_TR_NOOP("Displays the severity of the console log entries."),
      QT_TR_NOOP("Displays the category of the console log entries."),
      QT_TR_NOOP("Displays the details of the console log entries.")};
    if (role == Qt::DisplayRole)
      return QString::fromLatin1(titles[section]);
    if (role == Qt::ToolTipRole)
      return formatTooltip(tr(titles[section]), tr(descriptions[section]));
  }
  return QAbstractItemModel::headerData(section, orientation, role);
}

int ConsoleDataModel::numLines() const
{
  return numLines_;
}

double ConsoleDataModel::spamFilterTimeout() const
{
  return spamFilterTimeout_;
}

bool ConsoleDataModel::colorizeText() const
{
  return colorizeText_;
}

bool ConsoleDataModel::newestOnTop() const
{
  return newestOnTop_;
}

void ConsoleDataModel::setTimeFormatString(const QString& format)
{
  // An empty format means back to the default.
  const QString newFormat = format.isEmpty() ? DEFAULT_TIME_FORMAT : format;
  if (newFormat == timeFormatString_)
    return;
  timeFormatString_ = newFormat;
  // Just the time column depends on the format, so column 0 alone is announced, over all rows.
  if (!entries_.isEmpty())
    emit dataChanged(index(0, 0), index(entries_.size() - 1, 0));
}

void ConsoleDataModel::addEntryFilter(std::shared_ptr<EntryFilter> filter)
{
  entryFilters_.append(std::move(filter));
}

void ConsoleDataModel::removeEntryFilter(std::shared_ptr<EntryFilter> filter)
{
  // Compares pointers and removes one occurrence: a filter added twice stays in the list once.
  for (int i = 0; i < entryFilters_.size(); ++i)
  {
    if (entryFilters_[i] == filter)
    {
      entryFilters_.removeAt(i);
      return;
    }
  }
}

std::shared_ptr<ConsoleChannel> ConsoleDataModel::registerChannel(const QString& name)
{
  // Asking again for a name returns the same channel. channels_ has no lock, unlike a channel's
  // own state, so registering belongs on the model's thread.
  auto found = channels_.constFind(name);
  if (found != channels_.constEnd())
    return found.value();
  auto channel = std::make_shared<ChannelImpl>(this, name);
  channels_.insert(name, channel);
  return channel;
}

QString ConsoleDataModel::dateTimeString(double seconds)
{
  return utcDateTime(seconds).toString(DEFAULT_TIME_FORMAT) + " UTC";
}

void ConsoleDataModel::addEntry(korvNotify::NotifySeverity severity, const QString& channel,
                                const QString& text)
{
  // "a\r\n\nb" gives the two lines "a" and "b": the carriage return is removed and the empty part
  // skipped.
  const QStringList parts = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
  for (QString line : parts)
  {
    line.remove(QLatin1Char('\r'));
    if (!line.isEmpty())
      addPlainEntry_(severity, channel, line);
  }
}

void ConsoleDataModel::addPlainEntry_(korvNotify::NotifySeverity severity, const QString& channel,
                                      const QString& line)
{
  const double now = LineEntry::currentTime();
  // A repeat dropped here is neither stored nor announced, so it does not extend the window. With
  // a timeout of 2.5 s and the same line once a second, the line at 0 s is kept, those at 1 s and
  // 2 s are dropped and the one at 3 s is kept again.
  if (spamFilterTimeout_ > 0 && isDuplicateEntry_(channel, line, now - spamFilterTimeout_))
    return;

  std::unique_ptr<LineEntry> entry;
  if (entryFilters_.isEmpty())
    entry = std::make_unique<LineEntry>(severity, channel, line);
  else
  {
    ConsoleEntry record{now, severity, channel, line};
    // A filter may remove filters: walk a copy.
    const QList<std::shared_ptr<EntryFilter>> filters = entryFilters_;
    for (const std::shared_ptr<EntryFilter>& filter : filters)
    {
      // Filters run in the order they were added; the first refusal ends the line, with no signal.
      if (!filter->acceptEntry(record))
        return;
    }
    // Built from the record after all filters have accepted it; the line takes its own time stamp
    // at this moment.
    entry = std::make_unique<LineEntry>(record.severity, record.channel, record.text);
  }

  // What the signals carry is copied first: a slot may clear or delete stored lines.
  const double timeStamp = entry->timeStamp();
  const korvNotify::NotifySeverity entrySeverity = entry->severity();
  const QString entryChannel = entry->channel();
  const QString entryText = entry->text();
  const bool keep = severity <= minimumSeverity_;
  // release passes ownership to the lists; a line that is not kept is freed when this method ends.
  if (keep)
    keepEntry_(entry.release());

  // Sent at once and also for lines that are not kept, so listeners see more, and sooner, than the
  // rows show.
  emit textAdded(entrySeverity);
  emit textAdded(timeStamp, entrySeverity, entryChannel, entryText);

  // A running timer is not restarted, otherwise a steady stream of lines would postpone the batch
  // for ever.
  if (keep && !pendingTimer_->isActive())
    pendingTimer_->start();
}

bool ConsoleDataModel::isDuplicateEntry_(const QString& channel, const QString& text, double windowStart) const
{
  // The same channel and text may be stored several times; one copy inside the window is enough.
  // Waiting lines are found too, so a burst is caught before its first row appears.
  const auto range = storedByText_.equal_range(RepeatKey(channel, text));
  for (auto it = range.first; it != range.second; ++it)
  {
    if (it.value()->timeStamp() >= windowStart)
      return true;
  }
  return false;
}

void ConsoleDataModel::keepEntry_(LineEntry* entry)
{
  pendingAdds_.append(entry);
  storedByText_.insert(RepeatKey(entry->channel(), entry->text()), entry);
}

void ConsoleDataModel::deleteEntry_(LineEntry* entry)
{
  // Has to happen before the delete, as the key is read from the entry. Passing the pointer as
  // well removes this entry alone and leaves other copies of the same text indexed.
  storedByText_.remove(RepeatKey(entry->channel(), entry->text()), entry);
  delete entry;
}

ConsoleDataModel::LineEntry* ConsoleDataModel::entryAtRow_(int row) const
{
  if (row < 0 || row >= entries_.size())
    return nullptr;
  // With five lines and the newest on top, row 0 is position 4 and row 4 is position 0.
  return entries_[newestOnTop_ ? entries_.size() - 1 - row : row];
}

void ConsoleDataModel::processPendingAdds_()
{
  if (pendingAdds_.isEmpty())
    return;
  const int count = pendingAdds_.size();
  const int shown = entries_.size();
  // With 10 rows shown and 3 waiting, the new rows are 0..2 on top or 10..12 at the bottom. The
  // append below is the same for both, since entryAtRow_ mirrors the order.
  if (newestOnTop_)
    beginInsertRows(QModelIndex(), 0, count - 1);
  else
    beginInsertRows(QModelIndex(), shown, shown + count - 1);
  entries_.append(pendingAdds_);
  pendingAdds_.clear();
  endInsertRows();
  // Trims after endInsertRows, because row changes must not be nested; for a moment the model may
  // hold more than numLines_ rows.
  limitData_();
}

void ConsoleDataModel::limitData_()
{
  const int limit = numLines_ > 0 ? numLines_ : 1;
  const int excess = entries_.size() - limit;
  if (excess <= 0)
    return;
  // The oldest lines sit at the front of the list but at the bottom of a newest-on-top view: with
  // 103 lines and a limit of 100, the rows to go are 100..102 there and 0..2 otherwise.
  if (newestOnTop_)
    beginRemoveRows(QModelIndex(), entries_.size() - excess, entries_.size() - 1);
  else
    beginRemoveRows(QModelIndex(), 0, excess - 1);
  for (int i = 0; i < excess; ++i)
    deleteEntry_(entries_.takeFirst());
  endRemoveRows();
}

void ConsoleDataModel::clear()
{
  // Affects shown rows only; lines still waiting in pendingAdds_ appear with the next batch.
  if (entries_.isEmpty())
    return;
  beginRemoveRows(QModelIndex(), 0, entries_.size() - 1);
  // The list holds dangling pointers until the clear below, so nothing may read it in between.
  for (LineEntry* entry : qAsConst(entries_))
    deleteEntry_(entry);
  entries_.clear();
  endRemoveRows();
}

void ConsoleDataModel::setColorizeText(bool fl)
{
  if (fl == colorizeText_)
    return;
  // A reset makes views fetch all rows again, at the price of their selection.
  beginResetModel();
  colorizeText_ = fl;
  endResetModel();
  emit colorizeTextChanged(fl);
}

void ConsoleDataModel::setNewestOnTop(bool fl)
{
  if (fl == newestOnTop_)
    return;
  beginResetModel();
  // The stored order stays; flipping the flag renumbers the rows, hence the reset around it.
  newestOnTop_ = fl;
  endResetModel();
  emit newestOnTopChanged(fl);
}

void ConsoleDataModel::setMinimumSeverity(int severity)
{
  if (severity == minimumSeverity_)
    return;
  // Lowering the limit removes stored lines above it. Raising it affects later lines only, as
  // those dropped before are gone.
  if (severity < minimumSeverity_)
  {
    // Runs of rows to drop, from the bottom of the view up so that the rows still
    // to be announced keep their numbers.
    int row = entries_.size() - 1;
    while (row >= 0)
    {
      if (entryAtRow_(row)->severity() <= severity)
      {
        --row;
        continue;
      }
      const int last = row;
      while (row >= 0 && entryAtRow_(row)->severity() > severity)
        --row;
      const int first = row + 1;
      beginRemoveRows(QModelIndex(), first, last);
      // The run occupies list positions [first, last] oldest on top, or the mirror
      // of it newest on top.
      const int from = newestOnTop_ ? entries_.size() - 1 - last : first;
      // With 10 lines, newest on top, the run of rows 2..4 starts at position 10 - 1 - 4 = 5. The
      // list closes up after each removal, so taking from the same position three times removes 5,
      // 6 and 7.
      for (int i = 0; i < last - first + 1; ++i)
        deleteEntry_(entries_.takeAt(from));
      endRemoveRows();
    }
    // Waiting lines are not rows yet, so no row signals are needed. Going backwards keeps the
    // positions still to be visited valid.
    for (int i = pendingAdds_.size() - 1; i >= 0; --i)
    {
      if (pendingAdds_[i]->severity() > severity)
        deleteEntry_(pendingAdds_.takeAt(i));
    }
  }
  minimumSeverity_ = severity;
}

void ConsoleDataModel::setNumLines(int numLines)
{
  // Zero and negative counts are ignored, so the previous limit stays in force.
  if (numLines <= 0 || numLines == numLines_)
    return;
  numLines_ = numLines;
  entries_.reserve(numLines);
  // A smaller limit takes effect at once and drops the oldest rows.
  limitData_();
}

void ConsoleDataModel::setSpamFilterTimeout(double seconds)
{
  // 0 switches the repeat check off, and negative values count as 0. Lines already stored are
  // measured against the new window as well.
  spamFilterTimeout_ = seconds < 0 ? 0.0 : seconds;
}
}
