#ifndef KORV_QTUTILS_TESTING_MEMORYSETTINGS_H
#define KORV_QTUTILS_TESTING_MEMORYSETTINGS_H

// A settings store in memory for tests: values, metadata, per-name and all-names
// observers. setValue calls the observers of the name and then the all-names
// observers synchronously, and only when the value changes. A value not stored
// reads as its metadata default. The store counts every write and keeps a journal
// of the calls that register, unregister and write ("setValue Dock/A",
// "addObserver Dock/A", "removeObserver Dock/A", "addObserver *",
// "removeObserver *").

#include "qtutils/Settings.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace korvQt
{
namespace testing
{
class MemorySettings : public Settings
{
public:
  MemorySettings();
  ~MemorySettings() override;

  void clear() override;
  void resetDefaults() override;
  void resetDefaults(const QString& name) override;
  void setValue(const QString& name, const QVariant& value) override;
  void setValue(const QString& name, const QVariant& value, const MetaData& metaData, ObserverPtr observer) override;
  void setValue(const QString& name, const QVariant& value, ObserverPtr observer) override;
  QVariant value(const QString& name) const override;
  QVariant value(const QString& name, const MetaData& metaData, ObserverPtr observer) override;
  QVariant value(const QString& name, ObserverPtr observer) override;
  bool contains(const QString& name) const override;
  void saveWidget(QWidget* widget) override;
  void loadWidget(QWidget* widget) override;
  QStringList allNames() const override;
  int setMetaData(const QString& name, const MetaData& metaData) override;
  int metaData(const QString& name, MetaData& metaData) const override;
  int addObserver(const QString& name, ObserverPtr observer) override;
  int removeObserver(const QString& name, ObserverPtr observer) override;
  void addObserver(ObserverPtr observer) override;
  int removeObserver(ObserverPtr observer) override;
  QString fileName() const override;
  Memento* createMemento() const override;

  // Every setValue call, whatever its form.
  int writeCount() const { return writeCount_; }
  QStringList journal() const { return journal_; }
  void clearJournal() { journal_.clear(); }
  // Observers registered for name, and for all names.
  int observerCount(const QString& name) const { return observers_.value(name).size(); }
  int globalObserverCount() const { return globalObservers_.size(); }
  int savedWidgets() const { return savedWidgets_; }
  int loadedWidgets() const { return loadedWidgets_; }

private:
  void store_(const QString& name, const QVariant& value);

  QMap<QString, QVariant> values_;
  QMap<QString, MetaData> metaData_;
  QMap<QString, QList<ObserverPtr>> observers_;
  QList<ObserverPtr> globalObservers_;
  int writeCount_ = 0;
  int savedWidgets_ = 0;
  int loadedWidgets_ = 0;
  QStringList journal_;
};
}
}

#endif
