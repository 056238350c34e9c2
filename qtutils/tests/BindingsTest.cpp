/*
 * Binds settings over a MemorySettings store to real Qt widgets and checks both directions: a
 * store write must show in the widget, and a user's change must reach the store. It also checks
 * what metadata gives a widget at binding time, such as range, step, tooltip and combo box items,
 * and what stays as the widget had it. The store's write count reveals needless writes, and a
 * CaptureSink collects the reported errors.
 */
#include "qtutils/BoundSettings.h"
#include "qtutils/ColorWidget.h"
#include "qtutils/testing/MemorySettings.h"
#include "qtutils/testing/QtTestSupport.h"

#include "standin/notify/korvNotify.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace
{
using MetaData = korvQt::Settings::MetaData;
using korvQt::BoundBooleanSetting;
using korvQt::BoundColorSetting;
using korvQt::BoundDoubleSetting;
using korvQt::BoundIntegerSetting;
using korvQt::BoundStringSetting;
using korvQt::Settings;
using korvQt::testing::MemorySettings;

TEST(Bindings, DoubleSpinBoxStepsFollowTheRange)
{
  struct Case
  {
    double minimum;
    double maximum;
    int decimals;
    double step;
  };
  // The step depends on the range and not on the decimals alone: with two decimals, 0 to 100
  // expects 0.1 while 0 to 1 expects 0.01. Equal limits, 5 to 5, expect a step of 0.
  const Case cases[] = {{0, 100, 2, 0.1}, {0, 1, 2, 0.01}, {-180, 180, 1, 1}, {0, 0.5, 3, 0.001}, {5, 5, 2, 0}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.minimum << " " << c.maximum << " " << c.decimals);
    MemorySettings store;
    BoundDoubleSetting bound(nullptr, store, "Value",
                             MetaData::makeDouble(c.minimum, "tip", Settings::DEFAULT, c.minimum, c.maximum, c.decimals));
    QDoubleSpinBox box;
    bound.bindTo(&box);
    EXPECT_DOUBLE_EQ(box.singleStep(), c.step);
    EXPECT_EQ(box.decimals(), c.decimals);
    EXPECT_DOUBLE_EQ(box.minimum(), c.minimum);
    EXPECT_DOUBLE_EQ(box.maximum(), c.maximum);
    EXPECT_EQ(box.toolTip(), "tip");
  }
}

TEST(Bindings, AnAbsentLimitLeavesTheWidgetsOwn)
{
  MemorySettings store;
  // The invalid QVariant stands for a missing maximum. The box then keeps its own 50 and its step
  // of 0.5, while the minimum of -2 and the three decimals are still applied.
  BoundDoubleSetting bound(nullptr, store, "Value", MetaData::makeDouble(1.0, "", Settings::DEFAULT, -2.0, QVariant(), 3));
  QDoubleSpinBox box;
  box.setMaximum(50);
  box.setSingleStep(0.5);
  bound.bindTo(&box);
  EXPECT_DOUBLE_EQ(box.minimum(), -2.0);
  EXPECT_DOUBLE_EQ(box.maximum(), 50.0);
  EXPECT_DOUBLE_EQ(box.singleStep(), 0.5);
  EXPECT_EQ(box.decimals(), 3);

  BoundIntegerSetting integer(nullptr, store, "Count", MetaData::makeInteger(3, "count", Settings::DEFAULT, 1, 10));
  QSlider slider;
  slider.setRange(0, 99);
  // With these two flags the tooltip is taken over but the range is not: the slider stays at 0 to
  // 99 instead of 1 to 10. The spin box below is bound without flags and gets both.
  integer.bindTo(&slider, true, false);
  EXPECT_EQ(slider.minimum(), 0);
  EXPECT_EQ(slider.maximum(), 99);
  EXPECT_EQ(slider.toolTip(), "count");
  QSpinBox spin;
  integer.bindTo(&spin);
  EXPECT_EQ(spin.minimum(), 1);
  EXPECT_EQ(spin.maximum(), 10);
  EXPECT_EQ(spin.value(), 3);
}

TEST(Bindings, WithoutMetaDataTheBindingIsSilent)
{
  korvNotify::CaptureSink sink;
  MemorySettings store;
  store.setValue("Count", 4);
  BoundIntegerSetting bound(nullptr, store, "Count");
  QSpinBox spin;
  // Set before binding, since a spin box clamps its value to its range and the stored 4 has to
  // fit.
  spin.setRange(0, 20);
  spin.setToolTip("own");
  QComboBox combo;
  // Five items give the indexes 0 to 4, so the stored 4 can be selected.
  combo.addItems({"a", "b", "c", "d", "e"});
  bound.bindTo(&spin);
  bound.bindTo(&combo);
  EXPECT_EQ(spin.toolTip(), "own");
  EXPECT_EQ(spin.maximum(), 20);
  EXPECT_EQ(combo.count(), 5);
  // Binding a combo box to a setting whose metadata is no enumeration is reported as an error, but
  // a setting declared without metadata must report nothing.
  EXPECT_TRUE(sink.messages().empty());

  store.setValue("Count", 2);
  EXPECT_EQ(spin.value(), 2);
  EXPECT_EQ(combo.currentIndex(), 2);
  // The change travels from the spin box into the store and from there to the combo box, which is
  // bound to the same setting.
  spin.setValue(3);
  EXPECT_EQ(store.value("Count"), QVariant(3));
  EXPECT_EQ(combo.currentIndex(), 3);
}

TEST(Bindings, TheFirstPushIsNotWrittenBack)
{
  MemorySettings store;
  store.setValue("On", true);
  store.setValue("Text", "abc");
  store.setValue("Count", 7);
  store.setValue("Ratio", 0.25);
  // Taken after the four seeding writes, so that a write made by a constructor or by bindTo shows
  // up. The store counts writes of an unchanged value too, so even a harmless echo would be
  // caught.
  const int writes = store.writeCount();
  BoundBooleanSetting on(nullptr, store, "On");
  BoundStringSetting text(nullptr, store, "Text");
  BoundIntegerSetting count(nullptr, store, "Count", MetaData::makeInteger(0, "", Settings::DEFAULT, 0, 10));
  BoundDoubleSetting ratio(nullptr, store, "Ratio");
  QCheckBox check;
  QLineEdit edit;
  QSlider slider;
  QDoubleSpinBox box;
  on.bindTo(&check);
  text.bindTo(&edit);
  count.bindTo(&slider);
  ratio.bindTo(&box);
  EXPECT_TRUE(check.isChecked());
  EXPECT_EQ(edit.text(), "abc");
  EXPECT_EQ(slider.value(), 7);
  // 0.25 fits the default two decimals of a QDoubleSpinBox, so it is shown without rounding.
  EXPECT_DOUBLE_EQ(box.value(), 0.25);
  EXPECT_EQ(store.writeCount(), writes);
}

TEST(Bindings, ComboBoxItemsComeFromAnEnumeration)
{
  struct Case
  {
    const char* what;
    MetaData metaData;
    int items;           // -1: left as it was
    const char* report;  // after "Unable to populate combo box for Mode"
  };
  // The first case lists its keys as 2, 0, 1 and still expects the items in key order, a, b, c.
  // Item positions serve as the setting's values, so keys that start at 1 or leave a gap are
  // refused.
  const Case cases[] = {
    {"keys 0, 1, 2", MetaData::makeEnumeration(0, {{2, "c"}, {0, "a"}, {1, "b"}}, "", Settings::DEFAULT), 3, nullptr},
    {"keys 1, 2", MetaData::makeEnumeration(0, {{1, "b"}, {2, "c"}}, "", Settings::DEFAULT), -1,
     ", enumeration values not strictly increasing from 0."},
    {"keys 0, 2", MetaData::makeEnumeration(0, {{0, "a"}, {2, "c"}}, "", Settings::DEFAULT), -1,
     ", enumeration values not strictly increasing from 0."},
    {"no keys", MetaData::makeEnumeration(0, "", Settings::DEFAULT), -1, ", no valid enumeration values."},
    {"no enumeration", MetaData::makeInteger(0, "", Settings::DEFAULT, 0, 3), -1, ", not an enumeration setting."},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    korvNotify::CaptureSink sink;
    MemorySettings store;
    BoundIntegerSetting bound(nullptr, store, "Mode", c.metaData);
    QComboBox combo;
    combo.addItems({"x", "y"});
    bound.bindTo(&combo);
    // A refused enumeration must leave the two items x and y in place and report exactly one
    // error.
    if (c.items < 0)
    {
      EXPECT_EQ(combo.count(), 2);
      EXPECT_EQ(combo.itemText(0), "x");
    }
    else
    {
      ASSERT_EQ(combo.count(), c.items);
      EXPECT_EQ(combo.itemText(0), "a");
      EXPECT_EQ(combo.itemText(2), "c");
    }
    const auto messages = sink.messages();
    if (c.report == nullptr)
    {
      EXPECT_TRUE(messages.empty());
    }
    else
    {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].severity, korvNotify::NOTIFY_ERROR);
      EXPECT_EQ(messages[0].text, std::string("Unable to populate combo box for Mode") + c.report);
    }
  }
}

TEST(Bindings, ABoundActionIsTriggeredOnlyByTheUser)
{
  MemorySettings store;
  BoundBooleanSetting bound(nullptr, store, "Docking", MetaData::makeBoolean(false, "dock tip", Settings::DEFAULT));
  QAction action("Docking", nullptr);
  bound.bindTo(&action);
  EXPECT_TRUE(action.isCheckable());
  EXPECT_EQ(action.toolTip(), "dock tip");
  QSignalSpy triggered(&action, &QAction::triggered);
  QSignalSpy toggled(&action, &QAction::toggled);

  // Acts like a user's click: the checkable action flips to true and emits both triggered and
  // toggled.
  action.trigger();
  EXPECT_EQ(triggered.size(), 1);
  EXPECT_EQ(store.value("Docking"), QVariant(true));

  store.setValue("Docking", false);
  EXPECT_FALSE(action.isChecked());
  EXPECT_EQ(triggered.size(), 1);
  // One toggle came from the trigger and one from the store write, which must not emit triggered.
  EXPECT_EQ(toggled.size(), 2);
}

TEST(Bindings, ButtonsAndLineEditsWriteEveryChange)
{
  MemorySettings store;
  BoundBooleanSetting on(nullptr, store, "On");
  BoundStringSetting text(nullptr, store, "Text");
  QCheckBox check;
  QLineEdit edit;
  on.bindTo(&check);
  text.bindTo(&edit);

  check.click();
  EXPECT_EQ(store.value("On"), QVariant(true));
  store.setValue("On", false);
  EXPECT_FALSE(check.isChecked());

  const int writes = store.writeCount();
  // Two key presses give two writes, first "a" and then "ab".
  QTest::keyClicks(&edit, "ab");
  EXPECT_EQ(store.writeCount(), writes + 2);
  EXPECT_EQ(store.value("Text"), QVariant("ab"));
  store.setValue("Text", "xyz");
  EXPECT_EQ(edit.text(), "xyz");

  QPushButton plain;  // not checkable: bound in name only
  on.bindTo(&plain);
  EXPECT_FALSE(plain.isCheckable());
}

TEST(Bindings, ColourWidgetsFollowTheSetting)
{
  MemorySettings store;
  BoundColorSetting bound(nullptr, store, "Colour", MetaData::makeColor(QColor(Qt::blue), "colour tip", Settings::DEFAULT));
  korvQt::ColorWidget widget;
  bound.bindTo(&widget);
  EXPECT_EQ(widget.color(), QColor(Qt::blue));
  EXPECT_EQ(widget.toolTip(), "colour tip");

  // The number is laid out as alpha, red, green, blue: FF, 00, FF, 00 is opaque green.
  store.setValue("Colour", 0xFF00FF00u);
  EXPECT_EQ(widget.color(), QColor(0, 255, 0));

  // Queued before the click, because the click returns only after the dialog has closed.
  korvQt::testing::answerNextModal([](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(QColor(1, 2, 3, 4));
    dialog->accept();
  });
  QTest::mouseClick(widget.colorButton_(), Qt::LeftButton);
  // Alpha 4 takes the highest byte, followed by red 1, green 2 and blue 3.
  EXPECT_EQ(store.value("Colour").toUInt(), 0x04010203u);
}
}
