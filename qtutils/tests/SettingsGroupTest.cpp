/*
 * Checks how a SettingsGroup translates names between its callers and the parent store, here a
 * MemorySettings that records the calls it receives. Tests act through the group or directly on
 * the store, then compare the store's values, observer counts and journal with what the observers
 * heard. The journal is cleared after the setup where only later calls matter. A store is declared
 * before the groups that use it, because a group still removes its observers from the store when
 * it is destroyed.
 */
#include "qtutils/SettingsGroup.h"
#include "qtutils/testing/MemorySettings.h"
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using korvQt::Settings;
using korvQt::SettingsGroup;
using korvQt::testing::MemorySettings;

// Keeps names and values side by side, one entry per call, so a test sees the name exactly as the
// observer was given it and how often it was called.
class RecordingObserver : public Settings::Observer
{
public:
  void onSettingChange(const QString& name, const QVariant& value) override
  {
    names << name;
    values << value;
  }
  QStringList names;
  QVariantList values;
};

TEST(SettingsGroup, PutsItsPathBeforeRelativeNames)
{
  struct Case
  {
    const char* group;
    const char* name;
    const char* parentName;
  };
  // A trailing slash in the group's path is not doubled: "Dock/" and "Width" give "Dock/Width". A
  // leading slash in the name leaves the group and is dropped: "/Global/Width" in "Dock" gives
  // "Global/Width".
  const Case cases[] = {{"Dock", "Width", "Dock/Width"},   {"Dock/", "Width", "Dock/Width"},
                        {"", "Width", "Width"},            {"Dock", "/Global/Width", "Global/Width"},
                        {"", "/A", "A"},                   {"Dock", "a/b", "Dock/a/b"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.group) + " " + c.name);
    // A fresh store for each case, so that allNames can hold only the name just written.
    MemorySettings store;
    SettingsGroup group(&store, c.group);
    group.setValue(c.name, 7);
    EXPECT_EQ(store.allNames(), QStringList{c.parentName});
    EXPECT_EQ(group.value(c.name), QVariant(7));
    EXPECT_TRUE(group.contains(c.name));
  }
}

TEST(SettingsGroup, WithoutAPathObserverCallsPassNamesUnchanged)
{
  MemorySettings store;
  SettingsGroup group(&store, "");
  auto observer = std::make_shared<RecordingObserver>();
  group.addObserver("/A", observer);
  // Here the slash of "/A" reaches the store, unlike in the plain setValue, which writes "A" for
  // the same group and name.
  group.setValue("/A", 1, observer);
  group.addObserver(observer);
  EXPECT_EQ(store.journal(), (QStringList{"addObserver /A", "setValue /A", "addObserver *"}));
  store.clearJournal();
  {
    SettingsGroup other(&store, "");
    other.addObserver("B", observer);
    // Cleared inside the scope, so that anything in the journal afterwards comes from the
    // destructor.
    store.clearJournal();
  }
  EXPECT_TRUE(store.journal().isEmpty());  // no records, no removals
}

TEST(SettingsGroup, ObserversHearTheirOwnNaming)
{
  MemorySettings store;
  SettingsGroup group(&store, "Dock");
  auto relative = std::make_shared<RecordingObserver>();
  auto absolute = std::make_shared<RecordingObserver>();
  auto all = std::make_shared<RecordingObserver>();
  EXPECT_EQ(group.addObserver("Width", relative), 0);
  EXPECT_EQ(group.addObserver("/Global/Width", absolute), 0);
  // Hears only names below "Dock", with the path taken off: of the three writes that follow, just
  // the first arrives, as "Width".
  group.addObserver(all);

  store.setValue("Dock/Width", 10);
  store.setValue("Global/Width", 20);
  store.setValue("Other/C", 30);
  EXPECT_EQ(relative->names, QStringList{"Width"});
  EXPECT_EQ(relative->values, QVariantList{10});
  EXPECT_EQ(absolute->names, QStringList{"/Global/Width"});
  EXPECT_EQ(all->names, QStringList{"Width"});
}

TEST(SettingsGroup, EachRegistrationIsItsOwn)
{
  MemorySettings store;
  SettingsGroup group(&store, "Dock");
  auto observer = std::make_shared<RecordingObserver>();
  group.addObserver("Width", observer);
  // The second registration is not merged with the first, so one change calls the observer twice,
  // and each removal takes away a single registration: 2, 1, 0.
  group.addObserver("Width", observer);
  EXPECT_EQ(store.observerCount("Dock/Width"), 2);
  store.setValue("Dock/Width", 1);
  EXPECT_EQ(observer->names.size(), 2);

  EXPECT_EQ(group.removeObserver("Width", observer), 0);
  EXPECT_EQ(store.observerCount("Dock/Width"), 1);
  EXPECT_EQ(group.removeObserver("Width", observer), 0);
  EXPECT_EQ(store.observerCount("Dock/Width"), 0);

  store.clearJournal();
  // Removing what is not registered returns 1 without reaching the store, as the empty journal
  // shows.
  EXPECT_EQ(group.removeObserver("Width", observer), 1);
  EXPECT_EQ(group.removeObserver("Height", observer), 1);
  EXPECT_EQ(group.removeObserver(observer), 1);
  EXPECT_EQ(group.removeObserver("Width", nullptr), 1);
  EXPECT_TRUE(store.journal().isEmpty());

  // Adding a null observer reports success but registers nothing, whereas removing one above
  // returned 1.
  EXPECT_EQ(group.addObserver("Width", nullptr), 0);
  EXPECT_EQ(store.observerCount("Dock/Width"), 0);
}

TEST(SettingsGroup, ValueAndMetaDataFormsRegisterOnEveryCall)
{
  MemorySettings store;
  SettingsGroup group(&store, "Dock");
  auto observer = std::make_shared<RecordingObserver>();
  const auto metaData = Settings::MetaData::makeInteger(3, "tip", Settings::DEFAULT, 0, 9);
  group.setValue("Width", 4, metaData, observer);
  EXPECT_EQ(group.value("Width", metaData, observer), QVariant(4));
  EXPECT_EQ(group.value("Width", observer), QVariant(4));
  group.value("Width", metaData, nullptr);
  group.value("Width", nullptr);
  // One registration for each of the three calls that passed an observer, though it was the same
  // one; the two null calls add none.
  EXPECT_EQ(store.observerCount("Dock/Width"), 3);

  Settings::MetaData read;
  EXPECT_EQ(group.metaData("Width", read), 0);
  EXPECT_TRUE(read == metaData);
  EXPECT_EQ(group.setMetaData("Height", metaData), 0);
  EXPECT_EQ(store.metaData("Dock/Height", read), 0);
}

TEST(SettingsGroup, SetValueWithAnObserverAlwaysStores)
{
  MemorySettings store;
  SettingsGroup group(&store, "Dock");
  auto registered = std::make_shared<RecordingObserver>();
  auto stranger = std::make_shared<RecordingObserver>();
  group.addObserver("A", registered);
  group.setValue("A", 1, registered);
  group.setValue("B", 2, stranger);
  group.setValue("C", 3, nullptr);
  EXPECT_EQ(store.value("Dock/A"), QVariant(1));
  EXPECT_EQ(store.value("Dock/B"), QVariant(2));
  EXPECT_EQ(store.value("Dock/C"), QVariant(3));
  // The observer passed to setValue still hears of its own write, and once only.
  EXPECT_EQ(registered->names, QStringList{"A"});
}

TEST(SettingsGroup, DestructionUnregistersPerNameWrappersFirst)
{
  MemorySettings store;
  auto observer = std::make_shared<RecordingObserver>();
  {
    SettingsGroup group(&store, "Dock");
    group.addObserver(observer);
    group.addObserver("B", observer);
    group.addObserver("A", observer);
    store.clearJournal();
  }
  // Names are removed in sorted order, not in the order they were added (B before A), and the
  // group-wide registration goes last although it was made first.
  EXPECT_EQ(store.journal(), (QStringList{"removeObserver Dock/A", "removeObserver Dock/B", "removeObserver *"}));
  EXPECT_EQ(store.observerCount("Dock/A"), 0);
  EXPECT_EQ(store.globalObserverCount(), 0);
  store.setValue("Dock/A", 1);
  EXPECT_TRUE(observer->names.isEmpty());
}

TEST(SettingsGroup, MementoRestoresTheGroupsValuesByAbsoluteName)
{
  MemorySettings store;
  store.setValue("Other/C", 3);
  store.setValue("Dock/B", 2);
  store.setValue("Dock/A", 1);
  SettingsGroup group(&store, "Dock");
  // The caller owns the memento that createMemento returns.
  std::unique_ptr<Settings::Memento> memento(group.createMemento());

  MemorySettings target;
  EXPECT_EQ(memento->restore(target), 0);
  // Only the names below "Dock" are kept, in sorted order. They carry a leading slash, which a
  // plain store keeps as part of the name.
  EXPECT_EQ(target.journal(), (QStringList{"setValue /Dock/A", "setValue /Dock/B"}));

  SettingsGroup elsewhere(&target, "Elsewhere");
  target.clearJournal();
  EXPECT_EQ(memento->restore(elsewhere), 0);
  // The leading slash makes the other group leave out its own path, so the values return to
  // "Dock/A" and not to "Elsewhere/Dock/A".
  EXPECT_EQ(target.journal(), (QStringList{"setValue Dock/A", "setValue Dock/B"}));

  SettingsGroup whole(&store, "");
  std::unique_ptr<Settings::Memento> all(whole.createMemento());
  MemorySettings copy;
  all->restore(copy);
  EXPECT_EQ(copy.allNames(), (QStringList{"/Dock/A", "/Dock/B", "/Other/C"}));
}

// With a null parent, reads give invalid or empty results, and the calls on metadata or a named
// observer return 1 instead of 0.
TEST(SettingsGroup, WithoutAParentEverythingIsHarmless)
{
  SettingsGroup group(nullptr, "Dock");
  auto observer = std::make_shared<RecordingObserver>();
  group.setValue("A", 1);
  group.setValue("A", 1, observer);
  group.setValue("A", 1, Settings::MetaData(), observer);
  group.clear();
  group.resetDefaults();
  group.resetDefaults("A");
  group.saveWidget(nullptr);
  group.loadWidget(nullptr);
  group.addObserver(observer);
  EXPECT_FALSE(group.value("A").isValid());
  EXPECT_FALSE(group.value("A", observer).isValid());
  EXPECT_FALSE(group.value("A", Settings::MetaData(), observer).isValid());
  EXPECT_FALSE(group.contains("A"));
  Settings::MetaData metaData;
  EXPECT_EQ(group.setMetaData("A", metaData), 1);
  EXPECT_EQ(group.metaData("A", metaData), 1);
  EXPECT_TRUE(group.allNames().isEmpty());
  EXPECT_TRUE(group.fileName().isEmpty());
  EXPECT_EQ(group.addObserver("A", observer), 1);
  EXPECT_EQ(group.removeObserver("A", observer), 1);
  EXPECT_EQ(group.removeObserver(observer), 1);
  // A memento is made even without a parent; it holds nothing, so restoring it succeeds and writes
  // nothing.
  std::unique_ptr<Settings::Memento> memento(group.createMemento());
  MemorySettings target;
  EXPECT_EQ(memento->restore(target), 0);
  EXPECT_TRUE(target.allNames().isEmpty());
}

TEST(SettingsGroup, ForwardsStoreWideCalls)
{
  MemorySettings store;
  store.setMetaData("Dock/A", Settings::MetaData::makeInteger(5, "", Settings::DEFAULT, QVariant(), QVariant()));
  store.setValue("Dock/A", 1);
  store.setValue("B", 2);
  SettingsGroup group(&store, "Dock");
  // The list is the parent's whole one with full names, so "B" from outside the group is in it.
  EXPECT_EQ(group.allNames(), (QStringList{"B", "Dock/A"}));
  EXPECT_EQ(group.fileName(), "memory");
  group.resetDefaults("A");
  // The written 1 gives way to the default 5 from the metadata, found under the group's path.
  EXPECT_EQ(store.value("Dock/A"), QVariant(5));
  group.saveWidget(nullptr);
  group.loadWidget(nullptr);
  EXPECT_EQ(store.savedWidgets(), 1);
  EXPECT_EQ(store.loadedWidgets(), 1);
  // Empties the whole parent store, "B" included, not just what lies below "Dock".
  group.clear();
  EXPECT_TRUE(store.allNames().isEmpty());
}
}
