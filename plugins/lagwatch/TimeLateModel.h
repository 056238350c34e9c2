#ifndef KORV_PLUGINS_LAGWATCH_TIMELATEMODEL_H
#define KORV_PLUGINS_LAGWATCH_TIMELATEMODEL_H

// The time-late models: for each platform named in a light box (a track), how long
// ago its latest data point lies behind the scenario clock (its time late),
// classed against the warn, late and inactive thresholds, as a Qt list model. Each
// model asks the host every 500 ms; the host's platform-added, entity-removed and
// scenario-deleted events bind and release tracks. The model manager owns the models of all light
// boxes, each behind a sorting proxy (file order or time late).
//
// Host's main (GUI) thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QVariant>

#include "framework/binding/PIApplication.h"

class QSortFilterProxyModel;
class QTimer;

namespace XML
{
class XmlTree;
}

namespace TimeLate
{
// The colour of one status class and the time late (seconds) at which it begins.
struct ColorAndTime
{
  QColor color;
  double time = 0.0;
};

enum TimeLateStatus
{
  STATUS_GOOD = 0,      // below the warn threshold
  STATUS_WARN = 1,      // at or above the warn threshold
  STATUS_LATE = 2,      // at or above the late threshold
  STATUS_INACTIVE = 3,  // at or above the inactive threshold, or the platform was removed
  STATUS_NO_DATA = 4    // no platform of the name when the track was made
};

// Size of a status light.
extern const QSize LIGHT_SIZE;
// After the time text of each row.
extern const QString ITEM_PADDING_STR;
// The time text of a track without data (translated, context QObject).
extern const QString OVRA_NO_DATA;
// The time text of a new bound track.
extern const QString OVRA_ZERO_TIME;
// Element of an entity list naming one platform.
extern const char* const XML_ENTITY;

// Item data roles besides the display, decoration, font and foreground roles.
enum TimeLateRole
{
  ROW_ROLE = Qt::UserRole + 1,       // the track's row (file order), int
  TIME_LATE_ROLE = Qt::UserRole + 2  // the time late in seconds, double
};

class TimeLateModel : public QAbstractListModel
{
  Q_OBJECT

public:
  // One platform name of the light box.
  class OvraTrack
  {
  public:
    virtual ~OvraTrack();

    QString name;             // as written in the configuration file
    std::uint64_t id = 0;     // the host platform bound to the track; 0 when none
    QString timeLateText;     // the time late as shown
    double timeLate = 0.0;    // seconds
    TimeLateStatus status = STATUS_NO_DATA;
    bool unread = false;      // newly come to life, until marked as read
  };

  // Exactly four entries: good (its time unused), warn, late, inactive. Starts the
  // 500 ms timer.
  explicit TimeLateModel(const std::vector<ColorAndTime>& colorsAndTimes);
  ~TimeLateModel() override;

  // Appends a track for the name, bound to `id` (0: no platform has the name). A
  // name the model has already is reported and dropped.
  void createTrack(const QString& name, std::uint64_t id);
  // Clears every unread mark.
  void markTracksAsRead();
  // Event 5 (platform added) binds a track of the platform's name; event 4
  // (entity removed) releases the track of the id, and event 3 (the scenario is
  // deleted) every bound track: a released track keeps its last time, shows as
  // inactive and is not asked about again. Others, and events 4 and 5 with null
  // data, are ignored.
  void listenToEvents(PIApplicationEvents_t event, void* data);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private slots:
  // One pass over the bound tracks: time late, status and text from the host.
  void updateTracks_();
  TimeLateStatus trackStatus_(double delta);
  QIcon createIcon_(QColor color);

private:
  void setColorsAndTimes_(const std::vector<ColorAndTime>& colorsAndTimes);
  void activateTrack_(std::uint64_t id);
  void deactivateTrack_(std::uint64_t id);
  void deactivateEveryTrack_();

  std::vector<std::unique_ptr<OvraTrack>> tracks_;  // file order; a row never changes
  std::map<QString, int> nameToRow_;
  std::map<std::uint64_t, int> idToRow_;  // the ids bound now
  QIcon goodIcon_;
  QIcon warnIcon_;
  QIcon lateIcon_;
  QColor goodColor_;
  QColor warnColor_;
  QColor lateColor_;
  QColor inactiveColor_;
  double warnTime_ = 0.0;
  double lateTime_ = 0.0;
  double inactiveTime_ = 0.0;
  QFont unreadFont_;
  QTimer* timer_ = nullptr;  // child of the model
};

// The models of all light boxes.
class ModelManager
{
public:
  ModelManager();
  virtual ~ModelManager();
  ModelManager(const ModelManager&) = delete;
  ModelManager& operator=(const ModelManager&) = delete;

  // A model of the entity list's "Entity" elements (other children are reported
  // and skipped), each bound to the platform of that name when there is one,
  // behind a sorting proxy in file order. The manager keeps both.
  QSortFilterProxyModel* createModel(const XML::XmlTree* entityList, const std::vector<ColorAndTime>& colorsAndTimes);
  // The same for platform names already read, in file order.
  QSortFilterProxyModel* createModel(const std::vector<std::string>& entities,
                                     const std::vector<ColorAndTime>& colorsAndTimes);
  // Deletes every model and its proxy.
  void clearModels();
  // Every list sorted by time late (smallest first, no data last), else in file order.
  void setSortByTimeLate(bool byTimeLate);
  void markTracksAsRead();
  void listenToEvents(PIApplicationEvents_t event, void* data);

  // The proxies, in creation order.
  const std::vector<QSortFilterProxyModel*>& models() const { return models_; }

private:
  std::vector<QSortFilterProxyModel*> models_;  // owned, with their source models
};
}

#endif
