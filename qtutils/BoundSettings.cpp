/*
 * Keeps a typed copy of one stored setting in a QObject and carries changes both ways.
 * Construction reads the first value and hands the store an observer; setValue only writes to the
 * store, and the copy changes when the store calls that observer, which leads to updateValue_ and
 * the valueChanged signal. Macros generate this flow for each value type around a pair of
 * conversions from and to QVariant.
 */
#include "qtutils/BoundSettings.h"

namespace korvQt
{
// --- BoundSetting

BoundSetting::SettingsObserver::SettingsObserver(BoundSetting* boundSetting) : boundSetting_(boundSetting) {}

BoundSetting::SettingsObserver::~SettingsObserver() = default;

// The name is ignored because the observer serves a single variable. With a stored 5, setValue(5)
// stops early, while setValue(7) writes 7 and leaves value_ at 5; once 7 is reported here,
// updateValue_ stores it and emits valueChanged. A repeated report of 7 emits nothing.
void BoundSetting::SettingsObserver::onSettingChange(const QString&, const QVariant& value)
{
  if (boundSetting_ != nullptr)
    boundSetting_->updateValue_(value);
}

void BoundSetting::SettingsObserver::detach()
{
  boundSetting_ = nullptr;
}

// The first read is left to the typed constructors, since the conversion and updateValue_ belong
// to the derived class, which does not exist yet while this base is being built.
BoundSetting::BoundSetting(QObject* parent, Settings& settings, const QString& variableName)
  : QObject(parent), settings_(settings), variableName_(variableName), observer_(std::make_shared<SettingsObserver>(this))
{
}

BoundSetting::~BoundSetting()
{
  // A store that keeps a share of the observer after all reaches nothing.
  observer_->detach();
  // The name and shared pointer must be the ones readInitial_ passed on. Because detaching came
  // first, a notification raised during removal finds a null pointer and is dropped.
  settings_.removeObserver(variableName_, observer_);
}

// Both overloads receive the observer along with the read, so no separate registration step
// follows. A null metaData selects the overload without it; otherwise the pointer is only used
// during this call.
QVariant BoundSetting::readInitial_(const Settings::MetaData* metaData)
{
  if (metaData != nullptr)
    return settings_.value(variableName_, *metaData, observer_);
  return settings_.value(variableName_, observer_);
}

// --- the typed settings

#define KORV_BOUND_CONSTRUCTORS(Class, read)                                                               \
  Class::Class(QObject* parent, Settings& settings, const QString& variableName,                          \
               const Settings::MetaData& metaData)                                                         \
    : BoundSetting(parent, settings, variableName)                                                         \
  {                                                                                                        \
    value_ = read(readInitial_(&metaData));                                                                \
  }                                                                                                        \
  Class::Class(QObject* parent, Settings& settings, const QString& variableName)                          \
    : BoundSetting(parent, settings, variableName)                                                         \
  {                                                                                                        \
    value_ = read(readInitial_(nullptr));                                                                  \
  }

namespace
{
// Text counts as true unless it is empty, "0" or "false"; an invalid variant gives false.
bool readBool(const QVariant& v)
{
  return v.toBool();
}
// A value that cannot be converted becomes 0, indistinguishable here from a stored 0.
int readInt(const QVariant& v)
{
  return v.toInt();
}
double readDouble(const QVariant& v)
{
  return v.toDouble();
}
QString readString(const QVariant& v)
{
  return v.toString();
}
// A plain string becomes a list with one entry.
QStringList readStringList(const QVariant& v)
{
  return v.toStringList();
}
// Anything that is not convertible to a map yields an empty one.
QVariantMap readMap(const QVariant& v)
{
  return v.toMap();
}
}

// The first value is assigned directly, without valueChanged, so users of the object must read it
// after construction rather than wait for the signal. Each reader is expanded inside the class's
// own constructor, which is why the member function toColor_ can stand beside the free functions.
KORV_BOUND_CONSTRUCTORS(BoundBooleanSetting, readBool)
KORV_BOUND_CONSTRUCTORS(BoundIntegerSetting, readInt)
KORV_BOUND_CONSTRUCTORS(BoundDoubleSetting, readDouble)
KORV_BOUND_CONSTRUCTORS(BoundColorSetting, toColor_)
KORV_BOUND_CONSTRUCTORS(BoundStringSetting, readString)
KORV_BOUND_CONSTRUCTORS(BoundStringListSetting, readStringList)
KORV_BOUND_CONSTRUCTORS(BoundVariantMapSetting, readMap)
#undef KORV_BOUND_CONSTRUCTORS

// setValue writes only a changed value; updateValue_ announces only a changed one.
#define KORV_BOUND_VALUE_FLOW(Class, Type, read, write)                                                    \
  void Class::setValue(Type v)                                                                             \
  {                                                                                                        \
    if (!(v != value_))                                                                                    \
      return;                                                                                              \
    settings_.setValue(variableName_, write(v));                                                           \
  }                                                                                                        \
  void Class::updateValue_(const QVariant& value)                                                         \
  {                                                                                                        \
    const auto reported = read(value);                                                                     \
    if (!(reported != value_))                                                                             \
      return;                                                                                              \
    value_ = reported;                                                                                     \
    emit valueChanged(value_);                                                                             \
  }

#define KORV_AS_VARIANT(v) QVariant(v)
KORV_BOUND_VALUE_FLOW(BoundBooleanSetting, bool, readBool, KORV_AS_VARIANT)
KORV_BOUND_VALUE_FLOW(BoundIntegerSetting, int, readInt, KORV_AS_VARIANT)
// A NaN on either side is unequal, so it is always written and announced.
KORV_BOUND_VALUE_FLOW(BoundDoubleSetting, double, readDouble, KORV_AS_VARIANT)
KORV_BOUND_VALUE_FLOW(BoundColorSetting, const QColor&, toColor_, toVariant_)
KORV_BOUND_VALUE_FLOW(BoundStringSetting, const QString&, readString, KORV_AS_VARIANT)
KORV_BOUND_VALUE_FLOW(BoundStringListSetting, const QStringList&, readStringList, KORV_AS_VARIANT)
KORV_BOUND_VALUE_FLOW(BoundVariantMapSetting, const QVariantMap&, readMap, KORV_AS_VARIANT)
#undef KORV_AS_VARIANT
#undef KORV_BOUND_VALUE_FLOW

QColor BoundColorSetting::toColor_(const QVariant& value) const
{
  // canConvert looks at the type only, so text such as "abc" gets this far. fromRgba keeps the
  // alpha byte, which the plain QColor constructor from a QRgb would discard: 0x80FF0000 becomes
  // red with alpha 128.
  if (value.isValid() && value.canConvert<uint>())
    return QColor::fromRgba(value.toUInt());  // 0 (transparent black) when not a number
  return QColor(0, 0, 0, 0);
}

// Storage holds 8 bits per channel in RGB, while QColor comparison also considers the colour
// model. Setting an HSV red over a stored RGB red therefore writes again, but the value read back
// equals value_ and no signal follows.
QVariant BoundColorSetting::toVariant_(const QColor& color) const
{
  return QVariant(static_cast<uint>(color.rgba()));
}

// Keys in v replace existing ones and the rest stay, so this cannot remove a key: {a:1, b:2}
// merged with {b:3, c:4} gives {a:1, b:3, c:4}. The base is the local copy, not a fresh read, so
// an earlier write has to be reported back before the next merge can build on it.
void BoundVariantMapSetting::mergeValues(const QVariantMap& v)
{
  QVariantMap merged = value_;
  for (auto it = v.constBegin(); it != v.constEnd(); ++it)
    merged.insert(it.key(), it.value());
  // Unlike setValue, this writes even when the merge changed nothing; updateValue_ still
  // suppresses the signal for an equal map.
  settings_.setValue(variableName_, QVariant(merged));
}
}
