#ifndef KORV_QTUTILS_CONSOLEDATAMODEL_H
#define KORV_QTUTILS_CONSOLEDATAMODEL_H

// The item model behind a console log view: a flat, read-only table of log lines,
// one row per line, columns 0 time (UTC), 1 severity, 2 category (the channel) and
// 3 text. Severities are korvNotify's values, lower is more severe.
//
// A text is split into lines (carriage returns dropped, empty lines skipped). A
// line is dropped when the same text arrived on the same channel within the last
// spamFilterTimeout() seconds (0 switches that off), or when an entry filter
// refuses it. Every remaining line is announced by both textAdded signals; it is
// also stored when its severity is at most the minimum severity. Stored lines wait
// for at most 250 ms and are then inserted as one batch; afterwards the oldest
// lines beyond numLines() are removed.
//
// Threads: the model belongs to its thread. A channel's addText may be called from
// any thread; from another thread the line reaches the model as a queued call. A
// channel that outlives its model ignores text, also while the model is being
// destroyed on its own thread.

#include "standin/notify/korvNotify.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QPair>
#include <QString>

#include <memory>

class QTimer;

Q_DECLARE_METATYPE(korvNotify::NotifySeverity)

namespace korvQt
{
// The library's rich-text tooltip: the title and the hot-key tag "<hotkey />" in
// bold, then the text (when not empty) in an indented paragraph. The arguments are
// not expanded again: percent signs in them stay as they are.
QString formatTooltip(const QString& title, const QString& text = QString());

// A named source of console lines.
class ConsoleChannel
{
public:
  virtual ~ConsoleChannel();
  virtual void addText(korvNotify::NotifySeverity severity, const QString& text) = 0;
  virtual const QString& name() const = 0;
};

class ConsoleDataModel : public QAbstractItemModel
{
  Q_OBJECT

public:
  // The time column's format: "M/d/yy h:mm:ss.zzz".
  static const QString DEFAULT_TIME_FORMAT;

  // One stored line.
  class LineEntry
  {
  public:
    // Stamped with currentTime().
    LineEntry(korvNotify::NotifySeverity severity, const QString& channel, const QString& text);

    // korvCore::getSystemTime(): seconds since 1970-01-01 00:00 UTC.
    static double currentTime();

    double timeStamp() const { return timeStamp_; }
    korvNotify::NotifySeverity severity() const { return severity_; }
    QString channel() const { return channel_; }
    QString text() const { return text_; }

  private:
    double timeStamp_;
    korvNotify::NotifySeverity severity_;
    QString channel_;
    QString text_;
  };

  // What an entry filter sees; the stored line is built from the severity, channel
  // and text it holds after every filter ran.
  struct ConsoleEntry
  {
    double timeStamp;  // arrival, seconds since 1970 (UTC)
    korvNotify::NotifySeverity severity;
    QString channel;
    QString text;
  };

  class EntryFilter
  {
  public:
    virtual ~EntryFilter();
    // False drops the line.
    virtual bool acceptEntry(ConsoleEntry& entry) const = 0;
  };

  class ChannelImpl;

  explicit ConsoleDataModel(QObject* parent = nullptr);
  ~ConsoleDataModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // Display text per column, the severity colour as foreground (when colouring is
  // on), and the severity as int under Qt::UserRole + 1.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int numLines() const;
  double spamFilterTimeout() const;
  bool colorizeText() const;
  bool newestOnTop() const;

  // An empty format restores DEFAULT_TIME_FORMAT.
  void setTimeFormatString(const QString& format);
  void addEntryFilter(std::shared_ptr<EntryFilter> filter);
  // Removes the first registration of that filter object.
  void removeEntryFilter(std::shared_ptr<EntryFilter> filter);
  // The channel of that name, made on first use; the same object every time.
  std::shared_ptr<ConsoleChannel> registerChannel(const QString& name);

  // seconds (since 1970, UTC) in DEFAULT_TIME_FORMAT followed by " UTC".
  static QString dateTimeString(double seconds);

signals:
  void textAdded(korvNotify::NotifySeverity severity);
  void textAdded(double timeStamp, korvNotify::NotifySeverity severity, const QString& channel,
                 const QString& text);
  void colorizeTextChanged(bool colorize);
  void newestOnTopChanged(bool newestOnTop);

public slots:
  void addEntry(korvNotify::NotifySeverity severity, const QString& channel, const QString& text);
  // Removes the shown lines; a pending batch still arrives.
  void clear();
  void setColorizeText(bool fl);
  // Lowering it removes the lines (shown and pending) above the new minimum.
  void setMinimumSeverity(int severity);
  // Ignored unless positive.
  void setNumLines(int numLines);
  // Negative values count as 0 (no repeat filter).
  void setSpamFilterTimeout(double seconds);
  void setNewestOnTop(bool fl);

private slots:
  void processPendingAdds_();

private:
  using RepeatKey = QPair<QString, QString>;  // channel, text

  void addPlainEntry_(korvNotify::NotifySeverity severity, const QString& channel, const QString& line);
  bool isDuplicateEntry_(const QString& channel, const QString& text, double windowStart) const;
  void limitData_();
  LineEntry* entryAtRow_(int row) const;
  void keepEntry_(LineEntry* entry);
  void deleteEntry_(LineEntry* entry);

  QMap<QString, std::shared_ptr<ConsoleChannel>> channels_;
  bool newestOnTop_ = false;
  bool colorizeText_ = true;
  int numLines_ = 1000;
  double spamFilterTimeout_ = 5.0;
  int minimumSeverity_ = korvNotify::NOTIFY_INFO;
  QList<LineEntry*> entries_;      // shown, oldest first
  QList<LineEntry*> pendingAdds_;  // waiting for the next batch, oldest first
  QList<std::shared_ptr<EntryFilter>> entryFilters_;
  QString timeFormatString_;
  QTimer* pendingTimer_;
  // Every stored line (shown or pending) by channel and text, for the repeat test.
  QMultiHash<RepeatKey, LineEntry*> storedByText_;
};
}

#endif
