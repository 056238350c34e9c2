#ifndef KORV_QTUTILS_SETTINGS_H
#define KORV_QTUTILS_SETTINGS_H

// The settings store interface of the Qt building blocks. A setting is a QVariant
// under a "/"-separated name; a name may carry metadata (kind, default, tool tip,
// level, range, decimals, file filter, enumeration texts). Observers hear of every
// change of the names they are registered for (or of all names), with the name in
// the store's own naming. A memento captures values to write them back later.
//
// The library holds one implementation, the prefixing SettingsGroup; the store
// that keeps the values is supplied by the code that builds the widgets, and must
// outlive every group, bound setting and dock window built on it. Every int status
// is 0 for success and 1 for failure. Used on the GUI thread; nothing is locked.

#include <QMap>
#include <QString>
#include <QVariant>
#include <QtCore/qcontainerfwd.h>

#include <memory>

class QDataStream;
class QWidget;

namespace korvQt
{
// The prefix of the names a dock window keeps for itself: "WindowsSettings/".
extern const QString WINDOWS_SETTINGS;

class Settings
{
public:
  // Kinds of value; the numbers are part of the stream form. 9 has no name: no
  // factory makes it, and it is carried through copies and streams unchanged.
  enum DataTypes : int
  {
    INTEGER = 0,
    DOUBLE = 1,
    BOOLEAN = 2,
    STRING = 3,
    FILENAME = 4,
    COLOR = 5,
    POINT = 6,
    SIZE = 7,
    ENUMERATION = 8,
    DIRECTORY = 10,
    FONT = 11,
    HEX = 12
  };

  // How a settings editor ranks a setting; stored and compared, never interpreted
  // here. The dock windows use ADVANCED for what applies to all windows and PRIVATE
  // for what each window keeps for itself.
  enum DataLevel : int
  {
    DEFAULT = 0,
    ADVANCED = 1,
    PRIVATE = 2
  };

  class MetaData
  {
  public:
    // An empty record: STRING, no default, no tool tip, level 0, no limits, 2
    // decimals, no filter.
    MetaData();
    MetaData(DataTypes type, const QVariant& defaultValue, const QString& toolTip, DataLevel level,
             const QVariant& minValue, const QVariant& maxValue, int numDecimals, QVariant filenameFilter);

    DataTypes type() const { return type_; }
    QVariant defaultValue() const { return defaultValue_; }
    QString toolTip() const { return toolTip_; }
    DataLevel level() const { return level_; }
    QVariant minValue() const { return minValue_; }  // invalid: unbounded
    QVariant maxValue() const { return maxValue_; }  // invalid: unbounded
    int numDecimals() const { return numDecimals_; }
    QVariant filenameFilter() const { return filenameFilter_; }
    QMap<int, QString> enumValues() const { return enumValues_; }

    // Sets (adds or replaces) the text of one enumeration value.
    MetaData& addEnumeration(int value, const QString& text);

    bool operator==(const MetaData& other) const;
    bool operator!=(const MetaData& other) const { return !(*this == other); }

    // The fields in order: type (qint32), default (QVariant), tool tip (QString),
    // level (qint32), minimum and maximum (QVariant), decimals (qint32), filter
    // (QVariant), enumeration texts (Qt's QMap<int, QString> form, highest key
    // first). Reading checks nothing itself: the caller looks at the stream's
    // status.
    QDataStream& serialize(QDataStream& stream) const;
    QDataStream& deserialize(QDataStream& stream);

    // Every factory but makeDouble sets 2 decimals; limits and filter not named
    // are invalid.
    static MetaData makeInteger(const QVariant& defaultValue, const QString& toolTip, DataLevel level,
                                const QVariant& minValue, const QVariant& maxValue);
    static MetaData makeDouble(const QVariant& defaultValue, const QString& toolTip, DataLevel level,
                               const QVariant& minValue, const QVariant& maxValue, int numDecimals);
    static MetaData makeHex(const QVariant& defaultValue, const QString& toolTip, DataLevel level,
                            const QVariant& minValue, const QVariant& maxValue);
    static MetaData makeFilename(const QVariant& defaultValue, const QString& toolTip, DataLevel level,
                                 QVariant filenameFilter);
    static MetaData makeBoolean(const QVariant& defaultValue, const QString& toolTip, DataLevel level);
    static MetaData makeString(const QVariant& defaultValue, const QString& toolTip, DataLevel level);
    static MetaData makeDirectory(const QVariant& defaultValue, const QString& toolTip, DataLevel level);
    static MetaData makePoint(const QVariant& defaultValue, const QString& toolTip, DataLevel level);
    static MetaData makeSize(const QVariant& defaultValue, const QString& toolTip, DataLevel level);
    static MetaData makeFont(const QVariant& defaultValue, const QString& toolTip, DataLevel level);
    static MetaData makeEnumeration(const QVariant& defaultValue, const QString& toolTip, DataLevel level);
    static MetaData makeEnumeration(const QVariant& defaultValue, const QMap<int, QString>& enumValues,
                                    const QString& toolTip, DataLevel level);
    // A QColor default is kept as its rgba() (0xAARRGGBB, unsigned 32 bits); any
    // other default as given.
    static MetaData makeColor(const QVariant& defaultValue, const QString& toolTip, DataLevel level);

  private:
    DataTypes type_;
    QVariant defaultValue_;
    QString toolTip_;
    DataLevel level_;
    QVariant minValue_;
    QVariant maxValue_;
    int numDecimals_;
    QVariant filenameFilter_;
    QMap<int, QString> enumValues_;
  };

  class Observer
  {
  public:
    virtual ~Observer();
    // A registered name changed (the store's own naming) to value.
    virtual void onSettingChange(const QString& name, const QVariant& value) = 0;
  };
  using ObserverPtr = std::shared_ptr<Observer>;

  class Memento
  {
  public:
    virtual ~Memento();
    // Writes the captured values into settings; 0 on success.
    virtual int restore(Settings& settings) const = 0;
  };

  virtual ~Settings();

  virtual void clear() = 0;
  virtual void resetDefaults() = 0;
  virtual void resetDefaults(const QString& name) = 0;
  virtual void setValue(const QString& name, const QVariant& value) = 0;
  // Stores the value with its metadata and registers observer for name (a null
  // observer registers nothing).
  virtual void setValue(const QString& name, const QVariant& value, const MetaData& metaData,
                        ObserverPtr observer) = 0;
  // Stores the value; observer is one registered for name.
  virtual void setValue(const QString& name, const QVariant& value, ObserverPtr observer) = 0;
  virtual QVariant value(const QString& name) const = 0;
  // The value; also declares the metadata and registers observer (when not null).
  virtual QVariant value(const QString& name, const MetaData& metaData, ObserverPtr observer) = 0;
  // The value; also registers observer (when not null).
  virtual QVariant value(const QString& name, ObserverPtr observer) = 0;
  virtual bool contains(const QString& name) const = 0;
  virtual void saveWidget(QWidget* widget) = 0;
  virtual void loadWidget(QWidget* widget) = 0;
  virtual QStringList allNames() const = 0;
  virtual int setMetaData(const QString& name, const MetaData& metaData) = 0;
  // Copies the metadata of name into metaData; use it only when the result is 0.
  virtual int metaData(const QString& name, MetaData& metaData) const = 0;
  virtual int addObserver(const QString& name, ObserverPtr observer) = 0;
  // 0 when removed, 1 when it was not registered for name.
  virtual int removeObserver(const QString& name, ObserverPtr observer) = 0;
  // For all names.
  virtual void addObserver(ObserverPtr observer) = 0;
  virtual int removeObserver(ObserverPtr observer) = 0;
  virtual QString fileName() const = 0;
  // A new memento, owned by the caller.
  virtual Memento* createMemento() const = 0;
};

QDataStream& operator<<(QDataStream& stream, const Settings::MetaData& metaData);
QDataStream& operator>>(QDataStream& stream, Settings::MetaData& metaData);
}

#endif
