/*
 * Keeps the rows of each light box current and hands them to Qt views through sorting proxies.
 * ModelManager builds one TimeLateModel per entity list and passes host events and user commands
 * on to each of them. Inside a model, events decide which platform id a track is bound to, while a
 * timer pass asks the host for the latest point of each bound track and derives age, status and
 * text from it. The name and id maps lead from an event to a row, which works because rows are
 * only ever appended. Changes reach the proxies through dataChanged, so a list sorted by time late
 * reorders itself as ages grow.
 */
#include "plugins/lagwatch/TimeLateModel.h"

#include <limits>
#include <string>

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSortFilterProxyModel>
#include <QTimer>

#include "core/HoursTimeFormatter.h"
#include "core/Seconds.h"
#include "core/TimeStamp.h"
#include "framework/common/PICommonCore.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "pluginutils/XmlTree.h"

namespace TimeLate
{
const QSize LIGHT_SIZE(16, 16);
const QString ITEM_PADDING_STR = QStringLiteral("    ");
const QString OVRA_NO_DATA = QObject::tr("No Data");
const QString OVRA_ZERO_TIME = QStringLiteral("0:00:00");
const char* const XML_ENTITY = "Entity";

namespace
{
const int UPDATE_INTERVAL_MS = 500;
const int UNREAD_WEIGHT = 87;
// QColor percentages: 135 makes a colour 35 percent brighter, and 200 below halves its brightness.
const int UNREAD_LIGHTER = 135;
const int LIGHT_RIM_DARKER = 200;

enum : int
{
  EVENT_SCENARIO_DELETING = 3,
  EVENT_ENTITY_REMOVED = 4,
  EVENT_PLATFORM_ADDED = 5
};

void notify(const std::string& text, PICommon::NotifySeverity severity)
{
  PICommon::notify(text, severity, std::string());
}

std::string duplicateMessage(const QString& name)
{
  return "Ignoring duplicate entity \"" + name.toStdString() + "\".\n";
}
}

TimeLateModel::OvraTrack::~OvraTrack() = default;

TimeLateModel::TimeLateModel(const std::vector<ColorAndTime>& colorsAndTimes) : QAbstractListModel(nullptr)
{
  // The colours have to be set before the icons are made, since each icon is painted once here and
  // then reused for every row.
  setColorsAndTimes_(colorsAndTimes);
  goodIcon_ = createIcon_(goodColor_);
  warnIcon_ = createIcon_(warnColor_);
  lateIcon_ = createIcon_(lateColor_);
  unreadFont_.setWeight(UNREAD_WEIGHT);
  timer_ = new QTimer(this);
  timer_->setSingleShot(false);
  timer_->setInterval(UPDATE_INTERVAL_MS);
  connect(timer_, &QTimer::timeout, this, &TimeLateModel::updateTracks_);
  timer_->start();
}

TimeLateModel::~TimeLateModel()
{
  timer_->stop();
  delete timer_;
  timer_ = nullptr;
}

void TimeLateModel::setColorsAndTimes_(const std::vector<ColorAndTime>& colorsAndTimes)
{
  // The dialog always passes four; missing entries keep the defaults.
  const ColorAndTime none;
  // Returns a reference to the local fallback entry, which is fine because each member below
  // copies from it before the function ends. A missing entry gives an invalid colour and a
  // threshold of 0.
  auto entry = [&](std::size_t i) -> const ColorAndTime& {
    return i < colorsAndTimes.size() ? colorsAndTimes[i] : none;
  };
  goodColor_ = entry(0).color;
  warnColor_ = entry(1).color;
  lateColor_ = entry(2).color;
  inactiveColor_ = entry(3).color;
  warnTime_ = entry(1).time;
  lateTime_ = entry(2).time;
  inactiveTime_ = entry(3).time;
}

// Paints two discs on a transparent square: a darkened one filling all 16 pixels, then the plain
// colour inset by 1.75. As 1.75 + 12.5 + 1.75 = 16, the inner disc is centred and leaves an even
// dark rim.
QIcon TimeLateModel::createIcon_(QColor color)
{
  QImage image(LIGHT_SIZE, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setPen(QPen(Qt::transparent));
  painter.setBrush(QBrush(color.darker(LIGHT_RIM_DARKER), Qt::SolidPattern));
  painter.drawEllipse(QRect(0, 0, LIGHT_SIZE.width(), LIGHT_SIZE.height()));
  painter.setBrush(QBrush(color, Qt::SolidPattern));
  painter.drawEllipse(QRectF(1.75, 1.75, 12.5, 12.5));
  // The painter must let go of the image before the image is converted.
  painter.end();
  return QIcon(QPixmap::fromImage(image));
}

// Tests the highest threshold first, so the thresholds are expected to ascend from warn to
// inactive. With 180, 300 and 86400, a delta of 250 gives warn and exactly 300 gives late. A
// negative delta, from a point ahead of the clock, falls through to good when the thresholds are
// not negative.
TimeLateStatus TimeLateModel::trackStatus_(double delta)
{
  if (delta >= inactiveTime_)
    return STATUS_INACTIVE;
  if (delta >= lateTime_)
    return STATUS_LATE;
  if (delta >= warnTime_)
    return STATUS_WARN;
  return STATUS_GOOD;
}

void TimeLateModel::createTrack(const QString& name, std::uint64_t id)
{
  // Names are unique within one model because events find their track by name; the first
  // occurrence keeps the row.
  if (nameToRow_.count(name) != 0)
  {
    notify(duplicateMessage(name), PICommon::NOTIFY_ERROR);
    return;
  }
  // The new row equals the current count, so with two tracks present the third gets row 2. Both
  // maps store this number, so removing or reordering tracks would make them point at the wrong
  // rows.
  const int row = static_cast<int>(tracks_.size());
  beginInsertRows(QModelIndex(), row, row);
  auto track = std::make_unique<OvraTrack>();
  track->name = name;
  track->id = id;
  track->unread = false;
  if (id != 0)
  {
    track->status = STATUS_GOOD;
    track->timeLateText = OVRA_ZERO_TIME;
    track->timeLate = 0.0;
  }
  else
  {
    track->status = STATUS_NO_DATA;
    track->timeLateText = OVRA_NO_DATA;
    // The largest double puts a track without data behind all measured ones in an ascending sort
    // by time late.
    track->timeLate = std::numeric_limits<double>::max();
  }
  tracks_.push_back(std::move(track));
  endInsertRows();
  nameToRow_[name] = row;
  if (id != 0)
    idToRow_[id] = row;
}

void TimeLateModel::updateTracks_()
{
  for (const std::unique_ptr<OvraTrack>& track : tracks_)
  {
    // Unbound tracks are skipped, which is what freezes the last time of a released track.
    if (track->status == STATUS_NO_DATA || track->id == 0)
      continue;
    const double now = PIData::clockGetTime();
    PIData::PIPlatformPoint point;
    // The host receives a fully initialised point and frame; the frame asks for geodetic
    // coordinates, though only the time of the point is used below.
    point.position = PIData::PI_INVALID_POINT;
    point.orientation = PIData::PI_INVALID_POINT;
    point.velocity = PIData::PI_INVALID_POINT;
    point.extraPoint = PIData::PI_INVALID_POINT;
    point.time = PIData::PI_INVALID_DOUBLE;
    point.frame = PIData::PI_DEFAULT_REFFRAME;
    PIData::PICoordReferenceFrame frame;
    frame.coordSystem = PIData::PI_COORDSYS_LLA;
    frame.originLla = PIData::PI_INVALID_POINT;
    frame.verticalDatum = PIData::PI_VERTDATUM_WGS84;
    frame.userVertOffsetValue = 0.0;
    frame.magneticVariance = PI_MAGVAR_TRUE;
    frame.userMagVarValue = 0.0;
    frame.tpXOffset = 0.0;
    frame.tpYOffset = 0.0;
    frame.tpAngle = 0.0;
    frame.referenceTimeEci = 0.0;
    // A platform without a point at or before now keeps its last values this pass;
    // the other tracks are still brought up to date.
    if (PIData::getDataPoint(track->id, now, &point, PIData::PI_RETRIEVE_PREVIOUS_INCLUSIVE, frame))
      continue;

    const double delta = now - point.time;
    const TimeLateStatus status = trackStatus_(delta);
    // Only the step from inactive back to good counts as coming to life. A track that returns as
    // warn or late is not marked, nor is one that goes from late to good.
    if ((track->status == STATUS_INACTIVE || track->status == STATUS_NO_DATA) && status == STATUS_GOOD)
      track->unread = true;
    track->status = status;
    const int year = PIData::getReferenceYear();
    // The age is formatted as a time stamp that many seconds into the reference year, with the
    // same year given as reference.
    track->timeLateText = QString::fromStdString(korvCore::HoursTimeFormatter().toString(
        korvCore::TimeStamp(year, korvCore::Seconds(delta)), year, 0));
    track->timeLate = delta;
  }
  // One signal covers all rows rather than one per track. It also carries changes made since the
  // last pass without a signal of their own, such as a release in deactivateTrack_. The guard
  // avoids building a range that ends at row -1.
  if (!tracks_.empty())
    emit dataChanged(index(0), index(static_cast<int>(tracks_.size()) - 1));
}

// The event brings only an id, so the platform's name is fetched from the host and looked up among
// the configured names; a platform that no row names is ignored. Time and text keep their old
// values until the next timer pass measures the new platform.
void TimeLateModel::activateTrack_(std::uint64_t id)
{
  PIData::PIPlatformHeader header;
  header.name = "Unknown";
  header.iconName = "UnknownV.png";
  header.originalId = 0;
  PIData::getHeader(id, &header);
  const QString name = QString::fromStdString(header.name);
  const auto found = nameToRow_.find(name);
  if (found == nameToRow_.end())
    return;
  const int row = found->second;
  OvraTrack& track = *tracks_[static_cast<std::size_t>(row)];
  // A track still in use keeps its platform, so a second platform of the same name is reported and
  // dropped.
  if (track.status != STATUS_INACTIVE && track.status != STATUS_NO_DATA)
  {
    notify(duplicateMessage(name), PICommon::NOTIFY_WARN);
    return;
  }
  // A platform that went quiet past the inactive threshold is still bound: the
  // new one takes the track over, and the old id no longer leads to it.
  if (track.id != 0)
  {
    const auto old = idToRow_.find(track.id);
    // The entry is erased only if it still leads to this row. Left in place, a later removal of
    // the old platform would release the track from its new one.
    if (old != idToRow_.end() && old->second == row)
      idToRow_.erase(old);
  }
  track.unread = true;
  track.status = STATUS_GOOD;
  track.id = id;
  idToRow_[id] = row;
  emit dataChanged(index(row), index(row));
}

// Ids without a track are normal here, since removal events also arrive for entities this model
// does not list.
void TimeLateModel::deactivateTrack_(std::uint64_t id)
{
  const auto found = idToRow_.find(id);
  if (found == idToRow_.end())
    return;
  OvraTrack& track = *tracks_[static_cast<std::size_t>(found->second)];
  track.id = 0;
  track.status = STATUS_INACTIVE;
  idToRow_.erase(found);
}

void TimeLateModel::deactivateEveryTrack_()
{
  bool changed = false;
  for (const std::unique_ptr<OvraTrack>& track : tracks_)
  {
    if (track->id == 0)
      continue;
    track->id = 0;
    track->status = STATUS_INACTIVE;
    changed = true;
  }
  idToRow_.clear();
  if (changed)
    emit dataChanged(index(0), index(static_cast<int>(tracks_.size()) - 1));
}

void TimeLateModel::markTracksAsRead()
{
  if (tracks_.empty())
    return;
  for (const std::unique_ptr<OvraTrack>& track : tracks_)
    track->unread = false;
  emit dataChanged(index(0), index(static_cast<int>(tracks_.size()) - 1));
}

void TimeLateModel::listenToEvents(PIApplicationEvents_t event, void* data)
{
  // The scenario goes with every platform in it (another one is loaded, or a plug-in
  // starts its own): no removal event follows for them, and their ids lead nowhere.
  if (static_cast<int>(event) == EVENT_SCENARIO_DELETING)
  {
    deactivateEveryTrack_();
    return;
  }
  if (data == nullptr)
    return;
  const std::uint64_t id = *static_cast<const std::uint64_t*>(data);
  if (static_cast<int>(event) == EVENT_PLATFORM_ADDED)
    activateTrack_(id);
  else if (static_cast<int>(event) == EVENT_ENTITY_REMOVED)
    deactivateTrack_(id);
}

int TimeLateModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : static_cast<int>(tracks_.size());
}

QVariant TimeLateModel::data(const QModelIndex& index, int role) const
{
  if (index.row() < 0 || index.column() < 0 || index.model() == nullptr ||
      index.row() >= static_cast<int>(tracks_.size()))
    return QVariant();
  const OvraTrack& track = *tracks_[static_cast<std::size_t>(index.row())];
  switch (role)
  {
    case Qt::DisplayRole:
      // The three-argument form of arg() substitutes in a single pass, so a platform name that
      // itself contains "%2" stays as written. A row reads as name, tab, time, then the padding.
      return QStringLiteral("%1\t%2%3")
          .arg(track.name, track.status == STATUS_NO_DATA ? OVRA_NO_DATA : track.timeLateText, ITEM_PADDING_STR);
    case Qt::DecorationRole:
      if (track.status == STATUS_GOOD)
        return goodIcon_;
      // Late, inactive and no-data rows share the late light; their text colour tells late from
      // the other two.
      return track.status == STATUS_WARN ? warnIcon_ : lateIcon_;
    case Qt::FontRole:
      return track.unread ? QVariant(unreadFont_) : QVariant();
    case Qt::ForegroundRole:
    {
      QColor color;
      switch (track.status)
      {
        case STATUS_GOOD: color = goodColor_; break;
        case STATUS_WARN: color = warnColor_; break;
        case STATUS_LATE: color = lateColor_; break;
        // Inactive and no-data rows return here, so the unread brightening below does not apply to
        // them.
        default: return inactiveColor_;
      }
      return track.unread ? color.lighter(UNREAD_LIGHTER) : color;
    }
    case ROW_ROLE:
      return index.row();
    case TIME_LATE_ROLE:
      return track.timeLate;
    default:
      return QVariant();
  }
}

QVariant TimeLateModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  return QAbstractListModel::headerData(section, orientation, role);
}

ModelManager::ModelManager() = default;

ModelManager::~ModelManager() { clearModels(); }

QSortFilterProxyModel* ModelManager::createModel(const XML::XmlTree* entityList,
                                                 const std::vector<ColorAndTime>& colorsAndTimes)
{
  std::vector<std::string> entities;
  if (entityList != nullptr)
  {
    for (const XML::XmlTree* child : entityList->children())
    {
      if (child->name() != XML_ENTITY)
      {
        notify("Ignoring unknown tag <" + child->name() + "> inside entity list. (Line #" +
                   std::to_string(child->line()) + ")\n",
               PICommon::NOTIFY_WARN);
        continue;
      }
      entities.push_back(child->text());
    }
  }
  return createModel(entities, colorsAndTimes);
}

QSortFilterProxyModel* ModelManager::createModel(const std::vector<std::string>& entities,
                                                 const std::vector<ColorAndTime>& colorsAndTimes)
{
  auto* model = new TimeLateModel(colorsAndTimes);
  // Tracks are added before the proxy is attached, and the timer cannot fire in between because it
  // needs the event loop of this same thread.
  for (const std::string& name : entities)
    model->createTrack(QString::fromStdString(name), PIData::findPlatform(name));
  auto* proxy = new QSortFilterProxyModel(nullptr);
  proxy->setSortRole(ROW_ROLE);
  proxy->setSourceModel(model);
  proxy->setDynamicSortFilter(true);
  // Choosing column 0 switches sorting on; without it the proxy would keep source order whatever
  // the sort role. Later role changes and data changes then re-sort by themselves.
  proxy->sort(0, Qt::AscendingOrder);
  models_.push_back(proxy);
  return proxy;
}

// Neither object has a parent, so both must be deleted here. Pointers obtained earlier from
// createModel or models() are dangling afterwards.
void ModelManager::clearModels()
{
  for (QSortFilterProxyModel* proxy : models_)
  {
    delete proxy->sourceModel();
    delete proxy;
  }
  models_.clear();
}

void ModelManager::setSortByTimeLate(bool byTimeLate)
{
  for (QSortFilterProxyModel* proxy : models_)
    proxy->setSortRole(byTimeLate ? TIME_LATE_ROLE : ROW_ROLE);
}

void ModelManager::markTracksAsRead()
{
  for (QSortFilterProxyModel* proxy : models_)
    if (auto* model = dynamic_cast<TimeLateModel*>(proxy->sourceModel()))
      model->markTracksAsRead();
}

// Every model sees the event, so a platform named in two light boxes is bound or released in both.
void ModelManager::listenToEvents(PIApplicationEvents_t event, void* data)
{
  for (QSortFilterProxyModel* proxy : models_)
    if (auto* model = dynamic_cast<TimeLateModel*>(proxy->sourceModel()))
      model->listenToEvents(event, data);
}
}
