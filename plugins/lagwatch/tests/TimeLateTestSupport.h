#ifndef KORV_PLUGINS_LAGWATCH_TESTS_TIMELATETESTSUPPORT_H
#define KORV_PLUGINS_LAGWATCH_TESTS_TIMELATETESTSUPPORT_H

// The fixture of the in-process time-late tests: a stand-in host bound to the
// framework, an initialised scenario whose clock stands at kNow, and a Qt
// application; helpers to make platforms with points, run a model's update pass
// and describe a row as a user sees it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QMetaObject>
#include <QSortFilterProxyModel>
#include <QString>

#include "framework/data/PIDataRecords.h"
#include "plugins/lagwatch/TimeLateDialog.h"
#include "plugins/lagwatch/TimeLateModel.h"
#include "plugins/lagwatch/tests/LagwatchTestSupport.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace lagwatchTesting
{
// 2^25 s: above every time late of the tests, and every difference is exact.
constexpr double kNow = 33554432.0;

class TimeLateTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    ensureApplication();
    takeQtWarnings();
    scenario().initialize(korvStandin::ScenarioSource{});
    setNow(kNow);
  }
  void TearDown() override
  {
    EXPECT_EQ(takeModelTesterFailures(), std::vector<QString>{});
    HostFixture::TearDown();
  }

  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  void setNow(double time) { scenario().clock().setTime(time); }

  std::uint64_t platform(const std::string& name)
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    return scenario().create(0, korvStandin::PlatformData{header, {}});
  }
  // A point of the platform at `time` (a position on the equator, ECEF).
  void point(std::uint64_t id, double time)
  {
    PIData::PIPlatformPoint p;
    p.position = {6378137.0, 0.0, 0.0};
    p.velocity = {0.0, 0.0, 0.0};
    p.orientation = {0.0, 0.0, 0.0};
    p.time = time;
    ASSERT_EQ(scenario().addPlatformPoint(id, p), korvStandin::PointResult::Taken);
  }
  // A platform whose latest point is `late` seconds before the clock.
  std::uint64_t platformLate(const std::string& name, double late)
  {
    const std::uint64_t id = platform(name);
    point(id, kNow - late);
    return id;
  }

  // Host notifications since the last call, as "<severity> <text>".
  std::vector<std::string> notices()
  {
    auto& log = host().family<korvStandin::CommonCoreFamily>()->notifications();
    std::vector<std::string> out;
    for (const auto& n : log.notifications())
      out.push_back(std::to_string(n.severity) + " " + n.text);
    log.clear();
    return out;
  }

  // Entries of a model in the order good, warn, late, inactive.
  static std::vector<TimeLate::ColorAndTime> thresholds(double warn, double late, double inactive)
  {
    return {{TimeLate::GOOD_COLOR, 0.0}, {TimeLate::WARN_COLOR, warn}, {TimeLate::LATE_COLOR, late},
            {TimeLate::INACTIVE_COLOR, inactive}};
  }

  // One update pass of a model, as its timer runs it.
  static void update(QAbstractItemModel& model)
  {
    QAbstractItemModel* source = &model;
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(source))
      source = proxy->sourceModel();
    ASSERT_TRUE(QMetaObject::invokeMethod(source, "updateTracks_", Qt::DirectConnection));
  }

  // A row as the user sees it: "<text> | <colour> | <light> <font>", the colour
  // and the light named good, warn, late or inactive ("+" for the lighter colour
  // of an unread track), the font "bold" for an unread track.
  static std::string row(const QAbstractItemModel& model, int r)
  {
    const QModelIndex index = model.index(r, 0);
    std::string text = model.data(index, Qt::DisplayRole).toString().toStdString();
    const QColor colour = model.data(index, Qt::ForegroundRole).value<QColor>();
    const QFont font = model.data(index, Qt::FontRole).value<QFont>();
    const bool bold = model.data(index, Qt::FontRole).isValid();
    if (bold)
    {
      EXPECT_EQ(font.weight(), 87);
    }
    text += " | " + colourName(colour, bold);
    const QIcon icon = model.data(index, Qt::DecorationRole).value<QIcon>();
    const QColor centre = icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    text += " | " + colourName(centre, false);
    return bold ? text + " bold" : text;
  }
  static std::vector<std::string> rows(const QAbstractItemModel& model)
  {
    std::vector<std::string> out;
    for (int r = 0; r < model.rowCount(); ++r)
      out.push_back(row(model, r));
    return out;
  }
  static std::string colourName(const QColor& colour, bool lighter)
  {
    const std::pair<const char*, QColor> known[] = {{"good", TimeLate::GOOD_COLOR},
                                                    {"warn", TimeLate::WARN_COLOR},
                                                    {"late", TimeLate::LATE_COLOR},
                                                    {"inactive", TimeLate::INACTIVE_COLOR}};
    for (const auto& k : known)
    {
      if (colour.rgb() == k.second.rgb())
        return k.first;
      if (lighter && colour.rgb() == k.second.lighter(135).rgb())
        return std::string(k.first) + "+";
    }
    return colour.name().toStdString();
  }
};
}

#endif
