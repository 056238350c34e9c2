#ifndef KORV_STANDIN_VIEW_TESTS_VIEWTESTSUPPORT_H
#define KORV_STANDIN_VIEW_TESTS_VIEWTESTSUPPORT_H

// Test support of the plan view: the stand-in host bound to the test's framework
// (HostFixture), helpers that build scenario content through the data and display
// services as a plug-in would, and a plug-in port that records what the view sent.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/binding/PIFunctionParams.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/gui/PIMouseEvent.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/testing/HostFixture.h"
#include "standin/view/PlanViewController.h"

namespace viewTest
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

class ViewTest : public korvStandin::HostFixture
{
protected:
  korvStandin::DisplayFamily& display() { return *host().family<korvStandin::DisplayFamily>(); }
  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }

  // A platform made through the data services, with a point (degrees, metres;
  // heading in degrees) at `time`.
  unsigned long platform(const std::string& name, double latDeg, double lonDeg, double time = 0.0,
                         double headingDeg = 0.0, double alt = 0.0)
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    const PIData::PIPlatformPoint p = point(latDeg, lonDeg, time, headingDeg, alt);
    return PIData::createPlatform(&header, &p);
  }
  static PIData::PIPlatformPoint point(double latDeg, double lonDeg, double time, double headingDeg = 0.0,
                                       double alt = 0.0)
  {
    PIData::PIPlatformPoint p;
    p.position = PIData::PIPoint{latDeg * kRad, lonDeg * kRad, alt};
    p.orientation = PIData::PIPoint{headingDeg * kRad, 0.0, 0.0};
    p.velocity = PIData::PIPoint{0.0, 0.0, 0.0};
    p.time = time;
    p.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    return p;
  }
  void move(unsigned long id, double latDeg, double lonDeg, double time, double headingDeg = 0.0)
  {
    const PIData::PIPlatformPoint p = point(latDeg, lonDeg, time, headingDeg);
    ASSERT_EQ(PIData::addDataPoint(id, &p), 0);
  }
  void setTime(double t) { scenario().clock().setTime(t); }
};

// A plug-in stand-in: records the messages the view sends it and answers mouse
// events as the test says.
struct RecordingPort
{
  std::string name;
  int answer = 0;  // to mouse events
  std::vector<std::string>* log = nullptr;
  int token = 0;   // its address is the handle

  korvStandinView::PluginPort port()
  {
    return korvStandinView::PluginPort{&token, [this](int message, PIFunctionParams_t* params) {
                                         std::string entry = name + ":" + std::to_string(message);
                                         if (message == PI_CLIENT_HANDLE_MOUSE_EVENT)
                                         {
                                           const auto* e = static_cast<const PIGUI::PIMouseEvent*>(
                                               params->pointers[PI_PARAM_EVENT_DATA]);
                                           entry += "/" + std::to_string(params->numbers[PI_PARAM_EVENT_KIND]) + "@" +
                                                    std::to_string(e->x) + "," + std::to_string(e->y);
                                           params->numbers[PI_PARAM_RESULT] = static_cast<unsigned long>(answer);
                                         }
                                         else
                                           entry += "/" + std::to_string(params->numbers[PI_PARAM_DRAW_FIRST]) + "x" +
                                                    std::to_string(params->numbers[PI_PARAM_DRAW_SECOND]);
                                         if (log != nullptr)
                                           log->push_back(entry);
                                         return 0;
                                       }};
  }
};
}

#endif
