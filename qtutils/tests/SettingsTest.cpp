/*
 * Checks the MetaData record of Settings: its binary form in a QDataStream, what its factory
 * functions fill in, and its equality. The stream tests share two helpers, one that builds a
 * record with every field set and one that turns a record into bytes. They read those bytes back
 * whole, compare their tail with Qt's own map format, and cut them at every length. The remaining
 * tests build records through the factories and read the fields back.
 */
#include "qtutils/Settings.h"
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QPoint>

namespace
{
using MetaData = korvQt::Settings::MetaData;
using korvQt::Settings;

// Writer and readers all use QDataStream's default version, so the two sides agree on the format.
QByteArray bytesOf(const MetaData& record)
{
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << record;
  return bytes;
}

// Every field set, the unnamed kind 9 included.
MetaData fullRecord()
{
  // The default and the limits hold different types (a point, a double, a string), so fields read
  // back in the wrong order would not compare equal.
  MetaData record(static_cast<Settings::DataTypes>(9), QVariant(QPoint(3, -4)), "tip", Settings::PRIVATE,
                  QVariant(-1.5), QVariant(QStringLiteral("max")), 7, QVariant(QStringLiteral("*.txt")));
  // Keys are added out of order and one is negative, which tests both the sorting and the sign.
  record.addEnumeration(2, "two").addEnumeration(-5, "minus five").addEnumeration(40, "forty");
  return record;
}

TEST(SettingsMetaData, StreamRoundTripKeepsEveryField)
{
  // The double has a lower limit of 0.0 but no upper one, so an unset limit has to survive the
  // trip as well.
  for (const MetaData& record :
       {fullRecord(), MetaData(), MetaData::makeColor(QColor(Qt::red), "c", Settings::ADVANCED),
        MetaData::makeDouble(1.25, "d", Settings::DEFAULT, 0.0, QVariant(), 4)})
  {
    const QByteArray bytes = bytesOf(record);
    QDataStream in(bytes);
    MetaData read;
    in >> read;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    // The reader must use up exactly what the writer wrote, or a value that follows in the same
    // stream would be misread.
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(read == record);
    EXPECT_EQ(read.type(), record.type());
    EXPECT_EQ(read.enumValues(), record.enumValues());
  }
}

// The enumeration texts are Qt's own QMap<int, QString> form: highest key first.
TEST(SettingsMetaData, EnumerationTextsAreQtsMapForm)
{
  const MetaData record = fullRecord();
  QByteArray mapBytes;
  {
    QDataStream out(&mapBytes, QIODevice::WriteOnly);
    out << record.enumValues();
  }
  const QByteArray bytes = bytesOf(record);
  // Asking right() for more bytes than there are returns them all, so the record must be longer
  // than the map for the next comparison to say something about its tail.
  ASSERT_GT(bytes.size(), mapBytes.size());
  EXPECT_EQ(bytes.right(mapBytes.size()), mapBytes);

  // The map form begins with a 32-bit count and then the first key: for the keys -5, 2 and 40 that
  // is 3, then 40.
  QDataStream in(mapBytes);
  quint32 count = 0;
  qint32 firstKey = 0;
  in >> count >> firstKey;
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(firstKey, 40);
}

TEST(SettingsMetaData, ACutStreamIsNeverOk)
{
  const QByteArray bytes = bytesOf(fullRecord());
  // Stops one byte short of the full length, since the whole record reads without error. As the
  // texts come last, the longest cuts fall inside them.
  for (int size = 0; size < bytes.size(); ++size)
  {
    SCOPED_TRACE(size);
    // The stream keeps its own copy of the bytes, so the temporary may go.
    QDataStream in(bytes.left(size));
    MetaData read;
    in >> read;
    EXPECT_NE(in.status(), QDataStream::Ok);
  }
}

TEST(SettingsMetaData, FactoriesSetKindDecimalsAndLimits)
{
  struct Case
  {
    const char* what;
    MetaData record;
    Settings::DataTypes type;
    int decimals;
  };
  // The number of decimals is 2 wherever the factory takes none; only the double passes its own,
  // 5.
  const Case cases[] = {
    {"integer", MetaData::makeInteger(1, "t", Settings::DEFAULT, 0, 9), Settings::INTEGER, 2},
    {"double", MetaData::makeDouble(1.0, "t", Settings::DEFAULT, 0.0, 9.0, 5), Settings::DOUBLE, 5},
    {"hex", MetaData::makeHex(1, "t", Settings::DEFAULT, 0, 255), Settings::HEX, 2},
    {"file name", MetaData::makeFilename("a", "t", Settings::DEFAULT, "*.x"), Settings::FILENAME, 2},
    {"boolean", MetaData::makeBoolean(true, "t", Settings::DEFAULT), Settings::BOOLEAN, 2},
    {"string", MetaData::makeString("s", "t", Settings::DEFAULT), Settings::STRING, 2},
    {"directory", MetaData::makeDirectory("/", "t", Settings::DEFAULT), Settings::DIRECTORY, 2},
    {"point", MetaData::makePoint(QPoint(), "t", Settings::DEFAULT), Settings::POINT, 2},
    {"size", MetaData::makeSize(QVariant(), "t", Settings::DEFAULT), Settings::SIZE, 2},
    {"font", MetaData::makeFont("Sans", "t", Settings::DEFAULT), Settings::FONT, 2},
    {"enumeration", MetaData::makeEnumeration(0, "t", Settings::DEFAULT), Settings::ENUMERATION, 2},
    {"colour", MetaData::makeColor(0, "t", Settings::DEFAULT), Settings::COLOR, 2},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.record.type(), c.type);
    EXPECT_EQ(c.record.numDecimals(), c.decimals);
    EXPECT_EQ(c.record.toolTip(), "t");
    // Limits are expected only for the three number kinds, whose rows pass both; elsewhere they
    // must be invalid, not zero.
    const bool bounded = c.type == Settings::INTEGER || c.type == Settings::DOUBLE || c.type == Settings::HEX;
    EXPECT_EQ(c.record.minValue().isValid(), bounded);
    EXPECT_EQ(c.record.maxValue().isValid(), bounded);
    EXPECT_EQ(c.record.filenameFilter().isValid(), c.type == Settings::FILENAME);
    EXPECT_TRUE(c.record.enumValues().isEmpty());
  }
  const QMap<int, QString> texts{{0, "off"}, {1, "on"}};
  EXPECT_EQ(MetaData::makeEnumeration(0, texts, "t", Settings::DEFAULT).enumValues(), texts);
}

TEST(SettingsMetaData, ColourDefaultsAreStoredAsUnsignedNumbers)
{
  const QVariant red = MetaData::makeColor(QColor(Qt::red), "", Settings::DEFAULT).defaultValue();
  // The type is checked too, because toUInt would also convert other number types.
  EXPECT_EQ(red.userType(), QMetaType::UInt);
  EXPECT_EQ(red.toUInt(), 0xFFFF0000u);
  // Alpha goes into the top byte and blue into the lowest: 128 is 0x80 and 255 is 0xFF, giving
  // 0x800000FF.
  EXPECT_EQ(MetaData::makeColor(QColor(0, 0, 255, 128), "", Settings::DEFAULT).defaultValue().toUInt(), 0x800000FFu);
  // A default that is not a QColor is kept as it is: the number stays a number and the colour name
  // stays text.
  EXPECT_EQ(MetaData::makeColor(QVariant(12), "", Settings::DEFAULT).defaultValue(), QVariant(12));
  EXPECT_EQ(MetaData::makeColor(QVariant("#ff0000"), "", Settings::DEFAULT).defaultValue(), QVariant("#ff0000"));
}

TEST(SettingsMetaData, EnumerationTextsAndEquality)
{
  MetaData record = MetaData::makeEnumeration(0, "", Settings::DEFAULT);
  MetaData& first = record.addEnumeration(1, "one");
  // Adding a key a second time replaces its text. Each call returns the record itself, which is
  // what allows the calls to be chained.
  MetaData& second = record.addEnumeration(1, "uno");
  EXPECT_EQ(&first, &record);
  EXPECT_EQ(&second, &record);
  EXPECT_EQ(record.enumValues(), (QMap<int, QString>{{1, "uno"}}));

  MetaData other = MetaData::makeEnumeration(0, "", Settings::DEFAULT);
  EXPECT_TRUE(other == MetaData::makeEnumeration(0, "", Settings::DEFAULT));
  other.addEnumeration(1, "one");
  // Both records have the key 1 but with "one" against "uno", so equality has to compare the texts
  // as well as the keys.
  EXPECT_FALSE(other == record);
  EXPECT_TRUE(other != record);
  other.addEnumeration(1, "uno");
  EXPECT_TRUE(other == record);
}
}
