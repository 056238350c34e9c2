/*
 * Presents one branch of a parent store as a store of its own by translating names on the way in
 * and on the way back. Calls go through getFullPath_ to the parent, which holds the values.
 * Changes come back through wrapper observers that strip the path. The group keeps each wrapper it
 * makes, because the parent knows only the wrapper while callers know only their own observer, and
 * removal has to get from one to the other. With an empty path nothing is wrapped and observers go
 * straight to the parent.
 */
#include "qtutils/SettingsGroup.h"

#include <QStringList>

namespace korvQt
{
namespace
{
// Wraps an observer registered for one name: names inside the group come back
// without the path, others as absolute names.
class LocalWrappedObserver : public Settings::Observer
{
public:
  // The path is copied, so the wrapper does not refer back to the group. Sharing the observer
  // keeps it alive for as long as the wrapper exists.
  LocalWrappedObserver(const QString& path, Settings::ObserverPtr observer)
    : path_(path), observer_(std::move(observer))
  {
  }
  ~LocalWrappedObserver() override = default;

  void onSettingChange(const QString& name, const QVariant& value) override
  {
    // With path "Dock/", "Dock/A" is reported as "A" and "Other/B" as "/Other/B". The second case
    // arises when the observer was registered under an absolute name; the added slash makes the
    // reported name resolve to the same setting when passed back to the group.
    if (name.startsWith(path_, Qt::CaseSensitive))
      observer_->onSettingChange(name.mid(path_.size()), value);
    else
      observer_->onSettingChange("/" + name, value);
  }

  // Lets the group find the wrapper that belongs to a caller's observer.
  const Settings::ObserverPtr& wrapped() const { return observer_; }

private:
  QString path_;
  Settings::ObserverPtr observer_;
};

// Wraps an all-names observer: it hears only of names inside the group.
class GlobalWrappedObserver : public Settings::Observer
{
public:
  GlobalWrappedObserver(const QString& path, Settings::ObserverPtr observer)
    : path_(path), observer_(std::move(observer))
  {
  }
  ~GlobalWrappedObserver() override = default;

  void onSettingChange(const QString& name, const QVariant& value) override
  {
    // The parent reports changes of all its names here, so those outside the branch are dropped.
    // As the path ends in a slash, "Dockyard/A" does not pass for a member of "Dock/".
    if (name.startsWith(path_, Qt::CaseSensitive))
      observer_->onSettingChange(name.mid(path_.size()), value);
  }

  const Settings::ObserverPtr& wrapped() const { return observer_; }

private:
  QString path_;
  Settings::ObserverPtr observer_;
};
}

SettingsGroup::SettingsGroup(Settings* settings, const QString& name)
  : settings_(settings), path_(name)
{
  // "Dock" becomes "Dock/". An empty path stays empty, because the other methods test for it to
  // decide whether observers need wrapping.
  if (!path_.isEmpty() && !path_.endsWith(QLatin1Char('/')))
    path_ += QLatin1Char('/');
}

// The parent shares ownership of the wrappers and would go on calling them after the group is
// gone, so they are taken off here. This calls into the parent, which therefore must still exist.
// With an empty path both lists are empty, and observers remain registered with the parent until
// the caller removes them.
SettingsGroup::~SettingsGroup()
{
  if (settings_ == nullptr)
    return;
  for (auto it = localObservers_.constBegin(); it != localObservers_.constEnd(); ++it)
  {
    // The keys are names as the caller gave them, so they are resolved again to the name the
    // parent was given.
    for (const ObserverPtr& wrapper : it.value())
      settings_->removeObserver(getFullPath_(it.key()), wrapper);
  }
  for (const ObserverPtr& wrapper : qAsConst(globalObservers_))
    settings_->removeObserver(wrapper);
}

// In a group with path "Dock/", "A" gives "Dock/A" and "/Other/B" gives "Other/B". Only one slash
// is dropped, so when the parent is itself a group, an absolute name is relative to that parent.
QString SettingsGroup::getFullPath_(const QString& name) const
{
  if (name.startsWith(QLatin1Char('/')))
    return name.mid(1);
  return path_ + name;
}

// The lookup uses the spelling from registration: an observer added for "A" is not found under
// "/Dock/A", although both mean the same setting. wrapper is left untouched when the result is 1.
int SettingsGroup::getObserver_(const QString& name, ObserverPtr observer, ObserverPtr& wrapper) const
{
  const auto found = localObservers_.constFind(name);
  if (found == localObservers_.constEnd())
    return 1;
  for (const ObserverPtr& candidate : found.value())
  {
    // The cast relies on addObserver putting nothing but LocalWrappedObserver objects into this
    // map.
    if (static_cast<const LocalWrappedObserver*>(candidate.get())->wrapped() == observer)
    {
      wrapper = candidate;
      return 0;
    }
  }
  return 1;
}

// No path is involved, so this reaches the whole parent and not just the branch; resetDefaults()
// without a name does the same.
void SettingsGroup::clear()
{
  if (settings_ != nullptr)
    settings_->clear();
}

void SettingsGroup::resetDefaults()
{
  if (settings_ != nullptr)
    settings_->resetDefaults();
}

void SettingsGroup::resetDefaults(const QString& name)
{
  if (settings_ != nullptr)
    settings_->resetDefaults(getFullPath_(name));
}

void SettingsGroup::setValue(const QString& name, const QVariant& value)
{
  if (settings_ != nullptr)
    settings_->setValue(getFullPath_(name), value);
}

void SettingsGroup::setValue(const QString& name, const QVariant& value, const MetaData& metaData,
                             ObserverPtr observer)
{
  if (settings_ == nullptr)
    return;
  // The parent gets a null observer, since passing the caller's own would register it unwrapped
  // and it would hear full names. addObserver then registers the wrapper, after the value has been
  // stored.
  settings_->setValue(getFullPath_(name), value, metaData, ObserverPtr());
  addObserver(name, std::move(observer));
}

void SettingsGroup::setValue(const QString& name, const QVariant& value, ObserverPtr observer)
{
  if (settings_ == nullptr)
    return;
  // Without a path the observer was registered unwrapped, so the parent recognises it as it is.
  if (path_.isEmpty())
  {
    settings_->setValue(name, value, std::move(observer));
    return;
  }
  ObserverPtr wrapper;
  if (observer == nullptr || getObserver_(name, observer, wrapper) != 0)
  {
    // Not one of this group's observers: the value is still stored.
    settings_->setValue(getFullPath_(name), value);
    return;
  }
  // The parent has to be given the wrapper, the only form in which it knows this observer.
  settings_->setValue(getFullPath_(name), value, wrapper);
}

QVariant SettingsGroup::value(const QString& name) const
{
  return settings_ != nullptr ? settings_->value(getFullPath_(name)) : QVariant();
}

QVariant SettingsGroup::value(const QString& name, const MetaData& metaData, ObserverPtr observer)
{
  if (settings_ == nullptr)
    return QVariant();
  // As in setValue, the observer is held back from the parent here and registered in wrapped form
  // by addObserver.
  const QVariant result = settings_->value(getFullPath_(name), metaData, ObserverPtr());
  addObserver(name, std::move(observer));
  return result;
}

QVariant SettingsGroup::value(const QString& name, ObserverPtr observer)
{
  if (settings_ == nullptr)
    return QVariant();
  const QVariant result = settings_->value(getFullPath_(name));
  addObserver(name, std::move(observer));
  return result;
}

bool SettingsGroup::contains(const QString& name) const
{
  return settings_ != nullptr && settings_->contains(getFullPath_(name));
}

void SettingsGroup::saveWidget(QWidget* widget)
{
  if (settings_ != nullptr)
    settings_->saveWidget(widget);
}

void SettingsGroup::loadWidget(QWidget* widget)
{
  if (settings_ != nullptr)
    settings_->loadWidget(widget);
}

// The names come back unstripped. To use one with this group, put "/" in front: "Dock/A" passed as
// it is would resolve to "Dock/Dock/A".
QStringList SettingsGroup::allNames() const
{
  return settings_ != nullptr ? settings_->allNames() : QStringList();
}

int SettingsGroup::setMetaData(const QString& name, const MetaData& metaData)
{
  return settings_ != nullptr ? settings_->setMetaData(getFullPath_(name), metaData) : 1;
}

int SettingsGroup::metaData(const QString& name, MetaData& metaData) const
{
  return settings_ != nullptr ? settings_->metaData(getFullPath_(name), metaData) : 1;
}

int SettingsGroup::addObserver(const QString& name, ObserverPtr observer)
{
  if (settings_ == nullptr)
    return 1;
  // A null observer counts as success, which lets the setValue and value overloads pass theirs on
  // unchecked.
  if (observer == nullptr)
    return 0;
  if (path_.isEmpty())
    return settings_->addObserver(name, std::move(observer));
  // Each call makes a new wrapper, so an observer added twice for a name has two registrations and
  // needs two removals.
  ObserverPtr wrapper = std::make_shared<LocalWrappedObserver>(path_, std::move(observer));
  localObservers_[name].append(wrapper);
  return settings_->addObserver(getFullPath_(name), wrapper);
}

int SettingsGroup::removeObserver(const QString& name, ObserverPtr observer)
{
  if (settings_ == nullptr || observer == nullptr)
    return 1;
  if (path_.isEmpty())
    return settings_->removeObserver(name, std::move(observer));
  ObserverPtr wrapper;
  if (getObserver_(name, observer, wrapper) != 0)
    return 1;
  // The local pointer keeps the wrapper alive through both removals. The list entry goes whatever
  // status the parent returns; an empty list may stay behind under the name, which the loops
  // simply pass over.
  const int status = settings_->removeObserver(getFullPath_(name), wrapper);
  localObservers_[name].removeOne(wrapper);
  return status;
}

void SettingsGroup::addObserver(ObserverPtr observer)
{
  if (settings_ == nullptr)
    return;
  if (path_.isEmpty())
  {
    settings_->addObserver(std::move(observer));
    return;
  }
  if (observer == nullptr)
    return;
  ObserverPtr wrapper = std::make_shared<GlobalWrappedObserver>(path_, std::move(observer));
  globalObservers_.append(wrapper);
  settings_->addObserver(wrapper);
}

int SettingsGroup::removeObserver(ObserverPtr observer)
{
  if (settings_ == nullptr)
    return 1;
  if (path_.isEmpty())
    return settings_->removeObserver(std::move(observer));
  // Takes off the first match only and returns at once, so the index shift caused by removeAt does
  // not matter. A null observer matches nothing, because addObserver never wraps one.
  for (int i = 0; i < globalObservers_.size(); ++i)
  {
    const ObserverPtr wrapper = globalObservers_[i];
    if (static_cast<const GlobalWrappedObserver*>(wrapper.get())->wrapped() == observer)
    {
      const int status = settings_->removeObserver(wrapper);
      globalObservers_.removeAt(i);
      return status;
    }
  }
  return 1;
}

QString SettingsGroup::fileName() const
{
  return settings_ != nullptr ? settings_->fileName() : QString();
}

Settings::Memento* SettingsGroup::createMemento() const
{
  // Created before the parent is checked, so the caller gets an object in either case; without a
  // parent it is empty and its restore writes nothing.
  auto* memento = new SettingsGroupMemento;
  if (settings_ == nullptr)
    return memento;
  // A group named "/Dock" has the path "/Dock/", but the parent's names are compared without a
  // leading slash. An empty prefix matches every name.
  const QString prefix = path_.startsWith(QLatin1Char('/')) ? path_.mid(1) : path_;
  for (const QString& name : settings_->allNames())
  {
    // The leading slash marks the key as absolute, so restoring through a group turns "/Dock/A"
    // into "Dock/A" instead of adding the path a second time.
    if (name.startsWith(prefix, Qt::CaseSensitive))
      memento->values_.insert("/" + name, settings_->value(name));
  }
  return memento;
}

SettingsGroupMemento::SettingsGroupMemento() = default;
SettingsGroupMemento::~SettingsGroupMemento() = default;

// Only writes what was captured: names that were added since then are not removed.
int SettingsGroupMemento::restore(Settings& settings) const
{
  for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
    settings.setValue(it.key(), it.value());
  return 0;
}
}
