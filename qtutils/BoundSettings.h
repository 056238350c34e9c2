#ifndef KORV_QTUTILS_BOUNDSETTINGS_H
#define KORV_QTUTILS_BOUNDSETTINGS_H

// A bound setting mirrors one named variable of a settings store as a typed value:
// it reads the variable when it is built, keeps a cached copy that follows every
// later change (whoever made it), writes new values through the store and
// announces each real change with valueChanged. The cached value changes only when
// the store reports a value back, so it always follows the store; setValue with
// the cached value writes nothing, which keeps widgets bound both ways (bindTo)
// from echoing. The store must report changes from its setValue and outlive the
// bound setting. GUI thread only.
//
// Stored forms: bool, int, double, a colour as the unsigned number 0xAARRGGBB,
// QString, QStringList, QVariantMap.

#include "qtutils/Settings.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QAbstractButton;
class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSlider;
class QSpinBox;
class QWidget;

namespace korvQt
{
class ColorWidget;

class BoundSetting : public QObject
{
  Q_OBJECT

public:
  // Unregisters from the store.
  ~BoundSetting() override;

  Settings& settings() { return settings_; }
  QString variableName() const { return variableName_; }

  // Calls updateValue_ of its bound setting with every value the store reports.
  class SettingsObserver : public Settings::Observer
  {
  public:
    explicit SettingsObserver(BoundSetting* boundSetting);
    ~SettingsObserver() override;
    void onSettingChange(const QString& name, const QVariant& value) override;
    // The bound setting is gone: reports reach nothing any more.
    void detach();

  private:
    BoundSetting* boundSetting_;
  };

protected:
  BoundSetting(QObject* parent, Settings& settings, const QString& variableName);

  // The variable's value; declares metaData (when given) and registers the observer.
  QVariant readInitial_(const Settings::MetaData* metaData);
  // The store's tool tip of the variable, when it has metadata.
  void setToolTip_(QWidget* widget) const;
  void setToolTip_(QAction* action) const;

  virtual void updateValue_(const QVariant& value) = 0;

  Settings& settings_;
  const QString variableName_;
  std::shared_ptr<SettingsObserver> observer_;
};

class BoundBooleanSetting : public BoundSetting
{
  Q_OBJECT

public:
  BoundBooleanSetting(QObject* parent, Settings& settings, const QString& variableName,
                      const Settings::MetaData& metaData);
  BoundBooleanSetting(QObject* parent, Settings& settings, const QString& variableName);

  bool value() const { return value_; }

  // The button's toggled(bool) writes the setting; its changes check the button.
  void bindTo(QAbstractButton* button, bool populateToolTip = true);
  // Makes the action checkable; its toggled(bool) writes the setting, whose changes
  // check the action (changes from anywhere reach listeners through toggled(bool);
  // triggered(bool) stays the user's).
  void bindTo(QAction* action, bool populateToolTip = true);

public slots:
  void setValue(bool v);

signals:
  void valueChanged(bool v);

protected:
  void updateValue_(const QVariant& value) override;

private:
  bool value_ = false;
};

class BoundIntegerSetting : public BoundSetting
{
  Q_OBJECT

public:
  BoundIntegerSetting(QObject* parent, Settings& settings, const QString& variableName,
                      const Settings::MetaData& metaData);
  BoundIntegerSetting(QObject* parent, Settings& settings, const QString& variableName);

  int value() const { return value_; }

  // populateLimits: minimum and maximum from the metadata (an absent one is left).
  void bindTo(QSlider* slider, bool populateToolTip = true, bool populateLimits = true);
  void bindTo(QSpinBox* box, bool populateToolTip = true, bool populateLimits = true);
  // populateItems: the enumeration texts, one item per value 0..n-1; the item index
  // is the value.
  void bindTo(QComboBox* comboBox, bool populateToolTip = true, bool populateItems = true);

public slots:
  void setValue(int v);

signals:
  void valueChanged(int v);

protected:
  void updateValue_(const QVariant& value) override;
  // 0 when the combo box was filled; 1 (reported at severity 2, box unchanged) when
  // the metadata is no enumeration, has no values or its values are not 0..n-1.
  int populateCombo_(const Settings::MetaData& metaData, QComboBox* comboBox) const;

private:
  int value_ = 0;
};

class BoundDoubleSetting : public BoundSetting
{
  Q_OBJECT

public:
  BoundDoubleSetting(QObject* parent, Settings& settings, const QString& variableName,
                     const Settings::MetaData& metaData);
  BoundDoubleSetting(QObject* parent, Settings& settings, const QString& variableName);

  double value() const { return value_; }

  // populateLimits: minimum, maximum, decimals and, with both limits, a single
  // step of about a thousandth of the range (never below one unit of the last
  // decimal).
  void bindTo(QDoubleSpinBox* box, bool populateToolTip = true, bool populateLimits = true);

public slots:
  // NaN always counts as a change.
  void setValue(double v);

signals:
  void valueChanged(double v);

protected:
  void updateValue_(const QVariant& value) override;

private:
  double value_ = 0.0;
};

class BoundColorSetting : public BoundSetting
{
  Q_OBJECT

public:
  BoundColorSetting(QObject* parent, Settings& settings, const QString& variableName,
                    const Settings::MetaData& metaData);
  BoundColorSetting(QObject* parent, Settings& settings, const QString& variableName);

  QColor value() const { return value_; }

  void bindTo(ColorWidget* widget, bool populateToolTip = true);

public slots:
  void setValue(const QColor& v);

signals:
  void valueChanged(const QColor& v);

protected:
  void updateValue_(const QVariant& value) override;
  // A number as 0xAARRGGBB; anything else (invalid, not a number) is transparent
  // black.
  QColor toColor_(const QVariant& value) const;
  QVariant toVariant_(const QColor& color) const;

private:
  QColor value_;
};

class BoundStringSetting : public BoundSetting
{
  Q_OBJECT

public:
  BoundStringSetting(QObject* parent, Settings& settings, const QString& variableName,
                     const Settings::MetaData& metaData);
  BoundStringSetting(QObject* parent, Settings& settings, const QString& variableName);

  QString value() const { return value_; }

  // Every edit (textChanged) writes the setting.
  void bindTo(QLineEdit* edit, bool populateToolTip = true);

public slots:
  void setValue(const QString& v);

signals:
  void valueChanged(const QString& v);

protected:
  void updateValue_(const QVariant& value) override;

private:
  QString value_;
};

class BoundStringListSetting : public BoundSetting
{
  Q_OBJECT

public:
  BoundStringListSetting(QObject* parent, Settings& settings, const QString& variableName,
                         const Settings::MetaData& metaData);
  BoundStringListSetting(QObject* parent, Settings& settings, const QString& variableName);

  QStringList value() const { return value_; }

public slots:
  void setValue(const QStringList& v);

signals:
  void valueChanged(const QStringList& v);

protected:
  void updateValue_(const QVariant& value) override;

private:
  QStringList value_;
};

class BoundVariantMapSetting : public BoundSetting
{
  Q_OBJECT

public:
  BoundVariantMapSetting(QObject* parent, Settings& settings, const QString& variableName,
                         const Settings::MetaData& metaData);
  BoundVariantMapSetting(QObject* parent, Settings& settings, const QString& variableName);

  QVariantMap value() const { return value_; }

public slots:
  void setValue(const QVariantMap& v);
  // Sets the given keys over the cached map (no key is removed) and writes the
  // result, even when nothing changed.
  void mergeValues(const QVariantMap& v);

signals:
  void valueChanged(const QVariantMap& value);

protected:
  void updateValue_(const QVariant& value) override;

private:
  QVariantMap value_;
};
}

#endif
