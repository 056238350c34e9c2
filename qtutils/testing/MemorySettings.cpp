/*
 * Holds settings in maps and passes changes on synchronously, so a test sees the effects as soon
 * as a write returns. The three setValue forms, and through them resetDefaults and a memento's
 * restore, end in store_, which counts and journals the write before it looks for a change. Reads
 * try the stored values first and then the metadata, so declaring metadata gives a name a readable
 * value without a write.
 */
#include "qtutils/testing/MemorySettings.h"

namespace korvQt
{
namespace testing
{
namespace
{
class MemoryMemento : public Settings::Memento
{
public:
  explicit MemoryMemento(const QMap<QString, QVariant>& values) : values_(values) {}
  int restore(Settings& settings) const override
  {
    // Goes through setValue, so observers hear of restored values. Names stored after the snapshot
    // stay: with A=1 saved, then A=2 and B=3 set, a restore leaves A=1 and B=3.
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
      settings.setValue(it.key(), it.value());
    return 0;
  }

private:
  QMap<QString, QVariant> values_;
};
}

MemorySettings::MemorySettings() = default;
MemorySettings::~MemorySettings() = default;

void MemorySettings::clear()
{
  // Metadata and observers stay, and no observer is told.
  values_.clear();
}

void MemorySettings::resetDefaults()
{
  for (const QString& name : metaData_.keys())
    resetDefaults(name);
}

void MemorySettings::resetDefaults(const QString& name)
{
  // Stores the default as a real value, so contains() is true afterwards. A name without metadata
  // is left alone.
  if (metaData_.contains(name))
    setValue(name, metaData_.value(name).defaultValue());
}

void MemorySettings::store_(const QString& name, const QVariant& value)
{
  ++writeCount_;
  journal_ << "setValue " + name;
  // The contains test makes a first write count as a change even when the value is invalid or
  // equals the default.
  if (values_.contains(name) && values_.value(name) == value)
    return;
  values_.insert(name, value);
  // Copies: an observer may register or unregister while it is told.
  const QList<ObserverPtr> named = observers_.value(name);
  for (const ObserverPtr& observer : named)
    observer->onSettingChange(name, value);
  // Copied after the named observers ran, so an all-names observer that one of them registers
  // still hears of this change.
  const QList<ObserverPtr> global = globalObservers_;
  for (const ObserverPtr& observer : global)
    observer->onSettingChange(name, value);
}

void MemorySettings::setValue(const QString& name, const QVariant& value)
{
  store_(name, value);
}

void MemorySettings::setValue(const QString& name, const QVariant& value, const MetaData& metaData,
                              ObserverPtr observer)
{
  // Metadata goes in first, so observers told by the write can already read it. The new observer
  // joins last and does not hear of this write.
  metaData_.insert(name, metaData);
  store_(name, value);
  addObserver(name, std::move(observer));
}

void MemorySettings::setValue(const QString& name, const QVariant& value, ObserverPtr)
{
  store_(name, value);
}

QVariant MemorySettings::value(const QString& name) const
{
  if (values_.contains(name))
    return values_.value(name);
  return metaData_.contains(name) ? metaData_.value(name).defaultValue() : QVariant();
}

QVariant MemorySettings::value(const QString& name, const MetaData& metaData, ObserverPtr observer)
{
  metaData_.insert(name, metaData);
  addObserver(name, std::move(observer));
  return value(name);
}

QVariant MemorySettings::value(const QString& name, ObserverPtr observer)
{
  addObserver(name, std::move(observer));
  return value(name);
}

bool MemorySettings::contains(const QString& name) const
{
  return values_.contains(name);
}

void MemorySettings::saveWidget(QWidget*)
{
  ++savedWidgets_;
}

void MemorySettings::loadWidget(QWidget*)
{
  ++loadedWidgets_;
}

QStringList MemorySettings::allNames() const
{
  return values_.keys();
}

int MemorySettings::setMetaData(const QString& name, const MetaData& metaData)
{
  metaData_.insert(name, metaData);
  return 0;
}

int MemorySettings::metaData(const QString& name, MetaData& metaData) const
{
  const auto found = metaData_.constFind(name);
  if (found == metaData_.constEnd())
    return 1;
  metaData = found.value();
  return 0;
}

int MemorySettings::addObserver(const QString& name, ObserverPtr observer)
{
  if (observer == nullptr)
    return 0;
  journal_ << "addObserver " + name;
  observers_[name].append(std::move(observer));
  return 0;
}

int MemorySettings::removeObserver(const QString& name, ObserverPtr observer)
{
  journal_ << "removeObserver " + name;
  auto found = observers_.find(name);
  // Removes one entry only: an observer added twice needs two removals.
  if (found == observers_.end() || !found.value().removeOne(observer))
    return 1;
  if (found.value().isEmpty())
    observers_.erase(found);
  return 0;
}

void MemorySettings::addObserver(ObserverPtr observer)
{
  if (observer == nullptr)
    return;
  journal_ << QStringLiteral("addObserver *");
  globalObservers_.append(std::move(observer));
}

int MemorySettings::removeObserver(ObserverPtr observer)
{
  journal_ << QStringLiteral("removeObserver *");
  return globalObservers_.removeOne(observer) ? 0 : 1;
}

QString MemorySettings::fileName() const
{
  return QStringLiteral("memory");
}

Settings::Memento* MemorySettings::createMemento() const
{
  // The snapshot has its own map value, so later writes to the store do not reach it.
  return new MemoryMemento(values_);
}
}
}
