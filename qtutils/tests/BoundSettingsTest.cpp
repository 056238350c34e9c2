/*
 * Checks the typed settings without widgets: each one reads its variable from a store, follows it
 * through an observer and emits valueChanged. MemorySettings counts writes even when the value
 * stays the same, so an unchanged count proves that a setter stopped before it reached the store.
 * The last tests cover lifetime: a destroyed setting must leave no observer behind, and must not
 * be reached if the store keeps one.
 */
#include "qtutils/BoundSettings.h"
#include "qtutils/SettingsGroup.h"
#include "qtutils/testing/MemorySettings.h"
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
using korvQt::BoundColorSetting;
using korvQt::BoundDoubleSetting;
using korvQt::BoundIntegerSetting;
using korvQt::BoundStringListSetting;
using korvQt::BoundStringSetting;
using korvQt::BoundVariantMapSetting;
using korvQt::Settings;
using korvQt::testing::MemorySettings;

TEST(BoundSettings, EverySettingOfANameFollowsEveryChange)
{
  MemorySettings store;
  BoundIntegerSetting first(nullptr, store, "Count");
  BoundIntegerSetting second(nullptr, store, "Count");
  QSignalSpy firstChanged(&first, &BoundIntegerSetting::valueChanged);
  QSignalSpy secondChanged(&second, &BoundIntegerSetting::valueChanged);

  // The second setting gets the 5 through the store, as the two objects share nothing but the
  // store and the name.
  first.setValue(5);
  ASSERT_EQ(firstChanged.size(), 1);
  ASSERT_EQ(secondChanged.size(), 1);
  EXPECT_EQ(firstChanged[0][0].toInt(), 5);
  EXPECT_EQ(second.value(), 5);

  store.setValue("Count", 9);
  EXPECT_EQ(first.value(), 9);
  EXPECT_EQ(second.value(), 9);
  EXPECT_EQ(secondChanged.size(), 2);

  const int writes = store.writeCount();
  // Both settings already hold 9, so the setter must return without calling the store.
  second.setValue(9);
  EXPECT_EQ(store.writeCount(), writes);
  EXPECT_EQ(secondChanged.size(), 2);
}

TEST(BoundSettings, ReadsTheVariableAndDeclaresItsMetaData)
{
  MemorySettings store;
  const auto metaData = Settings::MetaData::makeInteger(42, "tip", Settings::DEFAULT, 0, 100);
  BoundIntegerSetting bound(nullptr, store, "Answer", metaData);
  EXPECT_EQ(bound.value(), 42);  // the store's default
  Settings::MetaData declared;
  EXPECT_EQ(store.metaData("Answer", declared), 0);
  EXPECT_TRUE(declared == metaData);
  // The 42 comes from the declared metadata alone; construction must not store it.
  EXPECT_EQ(store.writeCount(), 0);
  EXPECT_EQ(bound.variableName(), "Answer");
  EXPECT_EQ(&bound.settings(), &store);
}

TEST(BoundSettings, NotANumberIsAlwaysAChange)
{
  MemorySettings store;
  BoundDoubleSetting bound(nullptr, store, "Ratio");
  QSignalSpy changed(&bound, &BoundDoubleSetting::valueChanged);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN is unequal even to itself, so neither the setting nor the store can take the second call
  // for a repeat: two writes and two signals. The two calls with 0.5 further down add only one
  // write, which makes three.
  bound.setValue(nan);
  bound.setValue(nan);
  EXPECT_EQ(store.writeCount(), 2);
  EXPECT_EQ(changed.size(), 2);
  EXPECT_TRUE(std::isnan(bound.value()));
  bound.setValue(0.5);
  bound.setValue(0.5);
  EXPECT_EQ(store.writeCount(), 3);
}

TEST(BoundSettings, ColoursAreStoredAsUnsignedNumbers)
{
  MemorySettings store;
  BoundColorSetting bound(nullptr, store, "Colour");
  EXPECT_EQ(bound.value(), QColor(0, 0, 0, 0));  // nothing stored: transparent black
  QSignalSpy changed(&bound, &BoundColorSetting::valueChanged);

  bound.setValue(QColor(255, 0, 0, 128));
  const QVariant stored = store.value("Colour");
  EXPECT_EQ(stored.userType(), QMetaType::UInt);
  // Alpha 128 is 0x80 in the highest byte and red 255 is 0xFF in the next. The type is checked as
  // well, since a signed int could not hold this number as a positive value.
  EXPECT_EQ(stored.toUInt(), 0x80FF0000u);
  EXPECT_EQ(bound.value(), QColor(255, 0, 0, 128));
  EXPECT_EQ(changed.size(), 1);

  // Created after the write, so it must read the colour from the store rather than from a signal.
  BoundColorSetting reader(nullptr, store, "Colour");
  EXPECT_EQ(reader.value(), QColor(255, 0, 0, 128));

  struct Case
  {
    const char* what;
    QVariant stored;
    QColor read;
  };
  // Whatever gives no number reads as 0, which is transparent black and not an invalid QColor.
  const Case cases[] = {{"a number", QVariant(0xFF00FF00u), QColor(0, 255, 0, 255)},
                        {"text that is no number", QVariant("red"), QColor(0, 0, 0, 0)},
                        {"a type without a number", QVariant(QStringList{"x"}), QColor(0, 0, 0, 0)},
                        {"invalid", QVariant(), QColor(0, 0, 0, 0)}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    store.setValue("Colour", c.stored);
    EXPECT_EQ(reader.value(), c.read);
  }
}

TEST(BoundSettings, TextsAndListsFollowTheStore)
{
  MemorySettings store;
  BoundStringSetting text(nullptr, store, "Text");
  BoundStringListSetting list(nullptr, store, "List");
  // Null, not merely empty: nothing is stored and no metadata gives a default.
  EXPECT_TRUE(text.value().isNull());
  QSignalSpy textChanged(&text, &BoundStringSetting::valueChanged);
  QSignalSpy listChanged(&list, &BoundStringListSetting::valueChanged);
  text.setValue("abc");
  list.setValue({"a", "b"});
  // Repeats the list before it, so three calls give only two signals.
  list.setValue({"a", "b"});
  list.setValue({"a", "c"});
  EXPECT_EQ(store.value("Text"), QVariant("abc"));
  EXPECT_EQ(list.value(), (QStringList{"a", "c"}));
  EXPECT_EQ(textChanged.size(), 1);
  EXPECT_EQ(listChanged.size(), 2);
  // A number written by someone else is converted to text when the setting reads it.
  store.setValue("Text", 17);
  EXPECT_EQ(text.value(), "17");
}

TEST(BoundSettings, MergeSetsKeysAndAlwaysWrites)
{
  MemorySettings store;
  store.setValue("Map", QVariantMap{{"a", 1}, {"b", 1}});
  BoundVariantMapSetting bound(nullptr, store, "Map");
  QSignalSpy changed(&bound, &BoundVariantMapSetting::valueChanged);

  // Key b goes from 1 to 2, c is added and a stays.
  bound.mergeValues({{"b", 2}, {"c", 3}});
  EXPECT_EQ(store.value("Map").toMap(), (QVariantMap{{"a", 1}, {"b", 2}, {"c", 3}}));
  EXPECT_EQ(changed.size(), 1);

  const int writes = store.writeCount();
  // An empty merge still calls the store, which finds the same map and tells no observer. The
  // setValue below compares first and does not write.
  bound.mergeValues({});
  EXPECT_EQ(store.writeCount(), writes + 1);
  EXPECT_EQ(changed.size(), 1);
  bound.setValue(bound.value());
  EXPECT_EQ(store.writeCount(), writes + 1);
}

TEST(BoundSettings, ADestroyedSettingLeavesNoObserver)
{
  MemorySettings store;
  {
    BoundIntegerSetting bound(nullptr, store, "Count");
    EXPECT_EQ(store.observerCount("Count"), 1);
  }
  EXPECT_EQ(store.observerCount("Count"), 0);
  store.setValue("Count", 3);  // reaches nothing

  // The group puts its name in front, so Width is observed in the store as Dock/Width. Removing
  // the observer has to use the same full name.
  korvQt::SettingsGroup group(&store, "Dock");
  {
    BoundIntegerSetting bound(nullptr, group, "Width");
    EXPECT_EQ(store.observerCount("Dock/Width"), 1);
    group.setValue("Width", 4);
    EXPECT_EQ(bound.value(), 4);
  }
  EXPECT_EQ(store.observerCount("Dock/Width"), 0);
  store.setValue("Dock/Width", 5);
}

// A store that never lets an observer go: the bound setting must still be safe.
class StickyStore : public MemorySettings
{
public:
  using MemorySettings::removeObserver;
  // Returns 1 and leaves the observer registered. The using line keeps the one-argument overload
  // visible, which this override would otherwise hide.
  int removeObserver(const QString&, ObserverPtr) override { return 1; }
};

TEST(BoundSettings, AStoreThatKeepsTheObserverReachesNothing)
{
  StickyStore store;
  {
    BoundIntegerSetting bound(nullptr, store, "Count");
  }
  EXPECT_EQ(store.observerCount("Count"), 1);
  // Calls the observer that outlived its setting; it must not touch the destroyed object.
  store.setValue("Count", 3);
}
}
