#ifndef KORV_QTUTILS_SETTINGSGROUP_H
#define KORV_QTUTILS_SETTINGSGROUP_H

// A named branch of another settings store, its parent. A relative name gets the
// group's path ("Dock/") in front; a name starting with "/" is absolute (the "/"
// is dropped). Every call is forwarded to the parent. Observers registered through
// a group with a path are wrapped so that they hear names in the group's naming;
// the group unregisters its wrappers when it goes. Without a parent every call is
// harmless and gives an empty answer. The parent must outlive the group.

#include "qtutils/Settings.h"

#include <QList>
#include <QMap>
#include <QString>

namespace korvQt
{
class SettingsGroup : public Settings
{
public:
  // The path is name with "/" appended (unless it ends with one); "" for "".
  SettingsGroup(Settings* settings, const QString& name);
  // Unregisters the per-name wrappers (in name order), then the all-names ones.
  ~SettingsGroup() override;
  SettingsGroup(const SettingsGroup&) = delete;
  SettingsGroup& operator=(const SettingsGroup&) = delete;

  void clear() override;
  void resetDefaults() override;
  void resetDefaults(const QString& name) override;
  void setValue(const QString& name, const QVariant& value) override;
  void setValue(const QString& name, const QVariant& value, const MetaData& metaData, ObserverPtr observer) override;
  // With a path, observer must be one this group registered for name for the
  // parent to hear of it; the value is stored in every case.
  void setValue(const QString& name, const QVariant& value, ObserverPtr observer) override;
  QVariant value(const QString& name) const override;
  QVariant value(const QString& name, const MetaData& metaData, ObserverPtr observer) override;
  QVariant value(const QString& name, ObserverPtr observer) override;
  bool contains(const QString& name) const override;
  void saveWidget(QWidget* widget) override;
  void loadWidget(QWidget* widget) override;
  // The parent's names, all of them.
  QStringList allNames() const override;
  int setMetaData(const QString& name, const MetaData& metaData) override;
  int metaData(const QString& name, MetaData& metaData) const override;
  int addObserver(const QString& name, ObserverPtr observer) override;
  int removeObserver(const QString& name, ObserverPtr observer) override;
  void addObserver(ObserverPtr observer) override;
  int removeObserver(ObserverPtr observer) override;
  QString fileName() const override;
  // The parent's values inside the group, under their absolute names ("/Dock/A").
  Memento* createMemento() const override;

protected:
  QString getFullPath_(const QString& name) const;
  // 0 and the first wrapper of observer registered for name exactly; else 1.
  int getObserver_(const QString& name, ObserverPtr observer, ObserverPtr& wrapper) const;

private:
  Settings* settings_;
  QString path_;
  QMap<QString, QList<ObserverPtr>> localObservers_;
  QList<ObserverPtr> globalObservers_;
};

// Values captured by SettingsGroup::createMemento, by absolute name.
class SettingsGroupMemento : public Settings::Memento
{
public:
  SettingsGroupMemento();
  ~SettingsGroupMemento() override;

  // setValue(name, value) for each entry in name order; 0.
  int restore(Settings& settings) const override;

private:
  friend class SettingsGroup;
  QMap<QString, QVariant> values_;
};
}

#endif
