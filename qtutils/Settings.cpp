/*
 * Builds, compares and streams the records that describe settings, and defines the destructors of
 * the abstract store classes. The factories all end in the one full constructor, which takes an
 * invalid QVariant for whatever a kind does not use. Enumeration texts are not a constructor
 * argument, so they are added to a finished record. The stream operators hand over to serialize
 * and deserialize, which have to list the same fields in the same order. No setting's current
 * value is held here.
 */
#include "qtutils/Settings.h"

#include <QColor>
#include <QDataStream>

namespace korvQt
{
// The trailing slash is part of the prefix, so a window's own name can be appended directly.
const QString WINDOWS_SETTINGS = QStringLiteral("WindowsSettings/");

namespace
{
const int DEFAULT_DECIMALS = 2;
}

// Delegating gives the enum and int fields defined values, so a record made this way can serve as
// the target of operator>>.
Settings::MetaData::MetaData()
  : MetaData(STRING, QVariant(), QString(), DEFAULT, QVariant(), QVariant(), DEFAULT_DECIMALS, QVariant())
{
}

// The filter is taken by value so that it can be moved into place. enumValues_ is not in the list
// and starts empty.
Settings::MetaData::MetaData(DataTypes type, const QVariant& defaultValue, const QString& toolTip, DataLevel level,
                             const QVariant& minValue, const QVariant& maxValue, int numDecimals,
                             QVariant filenameFilter)
  : type_(type),
    defaultValue_(defaultValue),
    toolTip_(toolTip),
    level_(level),
    minValue_(minValue),
    maxValue_(maxValue),
    numDecimals_(numDecimals),
    filenameFilter_(std::move(filenameFilter))
{
}

// Returning the record itself lets calls be chained, as in addEnumeration(0,
// "Off").addEnumeration(1, "On").
Settings::MetaData& Settings::MetaData::addEnumeration(int value, const QString& text)
{
  enumValues_.insert(value, text);
  return *this;
}

// Every field counts, so two records that differ only in tool tip or enumeration texts are
// unequal. A field added to the class has to be added here and in both stream methods.
bool Settings::MetaData::operator==(const MetaData& other) const
{
  return type_ == other.type_ && defaultValue_ == other.defaultValue_ && toolTip_ == other.toolTip_ &&
         level_ == other.level_ && minValue_ == other.minValue_ && maxValue_ == other.maxValue_ &&
         numDecimals_ == other.numDecimals_ && filenameFilter_ == other.filenameFilter_ &&
         enumValues_ == other.enumValues_;
}

// The enums and the int are written as qint32 so that their width in the stream does not depend on
// the platform.
QDataStream& Settings::MetaData::serialize(QDataStream& stream) const
{
  stream << qint32(type_) << defaultValue_ << toolTip_ << qint32(level_) << minValue_ << maxValue_
         << qint32(numDecimals_) << filenameFilter_ << enumValues_;
  return stream;
}

QDataStream& Settings::MetaData::deserialize(QDataStream& stream)
{
  // The numbers are read into qint32 locals because the stream has no operator for the enum
  // fields, and their width has to match what serialize wrote.
  qint32 type = 0;
  qint32 level = 0;
  qint32 decimals = 0;
  stream >> type >> defaultValue_ >> toolTip_ >> level >> minValue_ >> maxValue_ >> decimals >> filenameFilter_ >>
    enumValues_;
  // DataTypes has int as its fixed underlying type, so the cast also keeps numbers without an
  // enumerator: a type written as 9 comes back as 9.
  type_ = static_cast<DataTypes>(type);
  level_ = static_cast<DataLevel>(level);
  numDecimals_ = decimals;
  return stream;
}

Settings::MetaData Settings::MetaData::makeInteger(const QVariant& defaultValue, const QString& toolTip,
                                                   DataLevel level, const QVariant& minValue,
                                                   const QVariant& maxValue)
{
  return MetaData(INTEGER, defaultValue, toolTip, level, minValue, maxValue, DEFAULT_DECIMALS, QVariant());
}

Settings::MetaData Settings::MetaData::makeDouble(const QVariant& defaultValue, const QString& toolTip,
                                                  DataLevel level, const QVariant& minValue, const QVariant& maxValue,
                                                  int numDecimals)
{
  return MetaData(DOUBLE, defaultValue, toolTip, level, minValue, maxValue, numDecimals, QVariant());
}

Settings::MetaData Settings::MetaData::makeHex(const QVariant& defaultValue, const QString& toolTip, DataLevel level,
                                               const QVariant& minValue, const QVariant& maxValue)
{
  return MetaData(HEX, defaultValue, toolTip, level, minValue, maxValue, DEFAULT_DECIMALS, QVariant());
}

Settings::MetaData Settings::MetaData::makeFilename(const QVariant& defaultValue, const QString& toolTip,
                                                    DataLevel level, QVariant filenameFilter)
{
  return MetaData(FILENAME, defaultValue, toolTip, level, QVariant(), QVariant(), DEFAULT_DECIMALS,
                  std::move(filenameFilter));
}

// Generates the factories that differ only in name and kind and take neither limits nor filter.
#define KORV_SIMPLE_FACTORY(function, kind)                                                                \
  Settings::MetaData Settings::MetaData::function(const QVariant& defaultValue, const QString& toolTip,   \
                                                  DataLevel level)                                        \
  {                                                                                                        \
    return MetaData(kind, defaultValue, toolTip, level, QVariant(), QVariant(), DEFAULT_DECIMALS, QVariant()); \
  }
KORV_SIMPLE_FACTORY(makeBoolean, BOOLEAN)
KORV_SIMPLE_FACTORY(makeString, STRING)
KORV_SIMPLE_FACTORY(makeDirectory, DIRECTORY)
KORV_SIMPLE_FACTORY(makePoint, POINT)
KORV_SIMPLE_FACTORY(makeSize, SIZE)
KORV_SIMPLE_FACTORY(makeFont, FONT)
KORV_SIMPLE_FACTORY(makeEnumeration, ENUMERATION)
#undef KORV_SIMPLE_FACTORY

Settings::MetaData Settings::MetaData::makeEnumeration(const QVariant& defaultValue,
                                                       const QMap<int, QString>& enumValues,
                                                       const QString& toolTip, DataLevel level)
{
  // The three-argument overload sets every other field; the map then replaces the still empty
  // texts as a whole.
  MetaData record = makeEnumeration(defaultValue, toolTip, level);
  record.enumValues_ = enumValues;
  return record;
}

Settings::MetaData Settings::MetaData::makeColor(const QVariant& defaultValue, const QString& toolTip,
                                                 DataLevel level)
{
  // Only a variant that really holds a QColor is converted. Opaque red becomes 0xFFFF0000, which
  // is 4294901760 and needs the unsigned type, as it would not fit a 32-bit int. A number or a
  // colour name given as a string stays what it is.
  QVariant stored = defaultValue;
  if (defaultValue.type() == QVariant::Color)
    stored = QVariant(static_cast<uint>(defaultValue.value<QColor>().rgba()));
  return MetaData(COLOR, stored, toolTip, level, QVariant(), QVariant(), DEFAULT_DECIMALS, QVariant());
}

// Defined out of line so that these otherwise abstract classes have a non-inline virtual member in
// one translation unit.
Settings::Observer::~Observer() = default;
Settings::Memento::~Memento() = default;
Settings::~Settings() = default;

// Placed in the namespace of MetaData so that argument-dependent lookup finds both operators from
// outside it.
QDataStream& operator<<(QDataStream& stream, const Settings::MetaData& metaData)
{
  return metaData.serialize(stream);
}

QDataStream& operator>>(QDataStream& stream, Settings::MetaData& metaData)
{
  return metaData.deserialize(stream);
}
}
