// Binding bound settings to Qt widgets: the metadata first (tool tip, limits,
// steps, choices), then the cached value pushed into the widget, then the two
// connections, so that the first push is not written back.

#include "qtutils/BoundSettings.h"

#include "qtutils/ColorWidget.h"
#include "qtutils/NotifyText.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <limits>

namespace korvQt
{
namespace
{
// The metadata of name, when the store has some.
bool readMetaData(const Settings& settings, const QString& name, Settings::MetaData& metaData)
{
  // The store answers 0 when it filled metaData. Any other result counts as no metadata, and the
  // callers then leave the widget's tool tip, limits and items as they are.
  return settings.metaData(name, metaData) == 0;
}

// Tool tip and integer limits of a slider or spin box.
template <class Widget>
void applyIntegerMetaData(const Settings& settings, const QString& name, Widget* widget, bool populateToolTip,
                          bool populateLimits)
{
  if (!populateToolTip && !populateLimits)
    return;
  Settings::MetaData metaData;
  if (!readMetaData(settings, name, metaData))
    return;
  if (populateToolTip)
    widget->setToolTip(metaData.toolTip());
  if (!populateLimits)
    return;
  // An absent limit is an invalid variant; toInt would turn it into 0, hence the test. Qt keeps
  // the range valid while only one end is set: a slider at 0..99 given the limits 200..300 passes
  // through 200..200 before it reaches 200..300.
  if (metaData.minValue().isValid())
    widget->setMinimum(metaData.minValue().toInt());
  if (metaData.maxValue().isValid())
    widget->setMaximum(metaData.maxValue().toInt());
}

// About a thousandth of the range as a power of ten, never below one unit of the
// last decimal; 0 for an empty range.
double singleStep(double minimum, double maximum, int decimals)
{
  const double range = maximum - minimum;
  // Written as a negation so that a NaN range is turned away here too, before it reaches log10.
  if (!(range > 0) || decimals < 0)
    return 0.0;
  // The range is rounded up to a power of ten first. 0..50 gives 100 / 1000 = 0.1. 0..1 gives
  // 0.001, which with two decimals is below the unit 0.01, so 0.01 is returned: a smaller step
  // would vanish when the box rounds.
  const double step = std::pow(10.0, std::ceil(std::log10(range))) / 1000.0;
  const double unit = 1.0 / std::pow(10.0, decimals);
  return step > unit ? step : unit;
}
}

// Without metadata a tool tip set elsewhere, for example in a form, stays.
void BoundSetting::setToolTip_(QWidget* widget) const
{
  Settings::MetaData metaData;
  if (readMetaData(settings_, variableName_, metaData))
    widget->setToolTip(metaData.toolTip());
}

void BoundSetting::setToolTip_(QAction* action) const
{
  Settings::MetaData metaData;
  if (readMetaData(settings_, variableName_, metaData))
    action->setToolTip(metaData.toolTip());
}

void BoundBooleanSetting::bindTo(QAbstractButton* button, bool populateToolTip)
{
  if (populateToolTip)
    setToolTip_(button);
  // Qt ignores setChecked on a button that is not checkable, and this overload does not make it
  // so: the caller passes a checkable one.
  button->setChecked(value());
  // The circle through the store ends at the widget: setChecked with the state the button already
  // has emits no toggled. Both connections end by themselves when the button or the setting is
  // destroyed.
  connect(button, &QAbstractButton::toggled, this, &BoundBooleanSetting::setValue);
  connect(this, &BoundBooleanSetting::valueChanged, button, &QAbstractButton::setChecked);
}

void BoundBooleanSetting::bindTo(QAction* action, bool populateToolTip)
{
  if (populateToolTip)
    setToolTip_(action);
  // Has to come before setChecked, which shows no effect on an action that is not checkable.
  action->setCheckable(true);
  action->setChecked(value());
  connect(action, &QAction::toggled, this, &BoundBooleanSetting::setValue);
  // setChecked only: a change from elsewhere reaches listeners through toggled,
  // and triggered stays what the user did.
  connect(this, &BoundBooleanSetting::valueChanged, action, &QAction::setChecked);
}

void BoundStringSetting::bindTo(QLineEdit* edit, bool populateToolTip)
{
  if (populateToolTip)
    setToolTip_(edit);
  edit->setText(value());
  // textChanged, unlike textEdited, also fires when code sets the text, so such a change is
  // written to the store as well.
  connect(edit, &QLineEdit::textChanged, this, &BoundStringSetting::setValue);
  connect(this, &BoundStringSetting::valueChanged, edit, &QLineEdit::setText);
}

void BoundColorSetting::bindTo(ColorWidget* widget, bool populateToolTip)
{
  if (populateToolTip)
    setToolTip_(widget);
  // setColor emits nothing, so the way back to the store starts with a colour picked in the
  // dialog.
  widget->setColor(value());
  connect(widget, &ColorWidget::colorChanged, this, &BoundColorSetting::setValue);
  connect(this, &BoundColorSetting::valueChanged, widget, &ColorWidget::setColor);
}

void BoundIntegerSetting::bindTo(QSlider* slider, bool populateToolTip, bool populateLimits)
{
  applyIntegerMetaData(settings_, variableName_, slider, populateToolTip, populateLimits);
  // The limits have to be in place by now: a slider still at its default 0..99 would cut a value
  // of 150 to 99. A cached value outside the limits is shown clamped, while the store keeps its
  // own, as nothing is connected yet.
  slider->setValue(value());
  connect(slider, &QSlider::valueChanged, this, &BoundIntegerSetting::setValue);
  connect(this, &BoundIntegerSetting::valueChanged, slider, &QSlider::setValue);
}

void BoundIntegerSetting::bindTo(QSpinBox* box, bool populateToolTip, bool populateLimits)
{
  applyIntegerMetaData(settings_, variableName_, box, populateToolTip, populateLimits);
  box->setValue(value());
  // QOverload picks the int signal; where Qt also declares valueChanged with a QString, the bare
  // name would be ambiguous.
  connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &BoundIntegerSetting::setValue);
  connect(this, &BoundIntegerSetting::valueChanged, box, &QSpinBox::setValue);
}

void BoundIntegerSetting::bindTo(QComboBox* comboBox, bool populateToolTip, bool populateItems)
{
  if (populateToolTip || populateItems)
  {
    Settings::MetaData metaData;
    if (readMetaData(settings_, variableName_, metaData))
    {
      if (populateToolTip)
        comboBox->setToolTip(metaData.toolTip());
      // Filling has to precede the connections below: clear and the first addItem move the current
      // index, and once connected those moves would overwrite the setting.
      if (populateItems)
        populateCombo_(metaData, comboBox);
    }
  }
  // A value without an item, such as 5 in a box of three, leaves nothing selected (index -1).
  comboBox->setCurrentIndex(value());
  connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &BoundIntegerSetting::setValue);
  connect(this, &BoundIntegerSetting::valueChanged, comboBox, &QComboBox::setCurrentIndex);
}

int BoundIntegerSetting::populateCombo_(const Settings::MetaData& metaData, QComboBox* comboBox) const
{
  const QString prefix = "Unable to populate combo box for " + variableName_;
  if (metaData.type() != Settings::ENUMERATION)
  {
    detail::notifyText(korvNotify::NOTIFY_ERROR, prefix + ", not an enumeration setting.");
    return 1;
  }
  const QMap<int, QString> values = metaData.enumValues();
  if (values.isEmpty())
  {
    detail::notifyText(korvNotify::NOTIFY_ERROR, prefix + ", no valid enumeration values.");
    return 1;
  }
  // QMap keys are sorted and unique, so a first key of 0 and a last key of n-1 among n keys leave
  // no room for a gap. Keys 0, 1, 3 fail: the last is 3, but the size less one is 2.
  if (values.firstKey() != 0 || values.lastKey() != values.size() - 1)
  {
    detail::notifyText(korvNotify::NOTIFY_ERROR, prefix + ", enumeration values not strictly increasing from 0.");
    return 1;
  }
  // Reached after all checks have passed, so a refusal keeps the old items. The loop runs in key
  // order, which is what makes the item index equal the value.
  comboBox->clear();
  for (const QString& text : values)
    comboBox->addItem(text);
  return 0;
}

void BoundDoubleSetting::bindTo(QDoubleSpinBox* box, bool populateToolTip, bool populateLimits)
{
  if (populateToolTip || populateLimits)
  {
    Settings::MetaData metaData;
    if (readMetaData(settings_, variableName_, metaData))
    {
      if (populateToolTip)
        box->setToolTip(metaData.toolTip());
      if (populateLimits)
      {
        // The two extremes stand for "no limit given" and are not passed to the box.
        const double lowest = -std::numeric_limits<double>::max();
        const double highest = std::numeric_limits<double>::max();
        double minimum = lowest;
        double maximum = highest;
        if (metaData.minValue().isValid())
        {
          minimum = metaData.minValue().toDouble();
          box->setMinimum(minimum);
        }
        if (metaData.maxValue().isValid())
        {
          maximum = metaData.maxValue().toDouble();
          box->setMaximum(maximum);
        }
        box->setDecimals(metaData.numDecimals());
        // With one end open there is no meaningful range, so the box keeps its own step.
        if (minimum != lowest && maximum != highest)
          box->setSingleStep(singleStep(minimum, maximum, metaData.numDecimals()));
      }
    }
  }
  // Comes after setDecimals because the box rounds to its current decimals: at Qt's default of
  // two, 0.1234 would be shown as 0.12.
  box->setValue(value());
  connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &BoundDoubleSetting::setValue);
  connect(this, &BoundDoubleSetting::valueChanged, box, &QDoubleSpinBox::setValue);
}
}
