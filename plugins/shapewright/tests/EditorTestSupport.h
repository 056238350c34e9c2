#ifndef KORV_PLUGINS_SHAPEWRIGHT_TESTS_EDITORTESTSUPPORT_H
#define KORV_PLUGINS_SHAPEWRIGHT_TESTS_EDITORTESTSUPPORT_H

// Test support of the overlay editor: the stand-in host with a view whose pixels
// map linearly to positions (x east, y south; a sky band at the top shows none),
// an eye 10 km above the middle of the view (edit handles about 100 m across), the
// host's mouse events and pre-draw ticks reaching a mouse manager through the
// plug-in message path, and readers of what the host was given.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Vec3.h"
#include "framework/binding/PIApplication.h"
#include "framework/data/PIDataRecords.h"
#include "framework/gui/PIMouseEvent.h"
#include "plugins/shapewright/MouseManager.h"
#include "standin/host/MouseInput.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/host/testing/HostFixture.h"

namespace swTest
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

// The view: pixel (0, 0) at 34.1 N 117.2 W; 1e-5 degree per pixel both ways
// (about 1.1 m north-south, 0.92 m east-west). Rows above kSkyRows show no position.
constexpr double kOriginLatDeg = 34.1;
constexpr double kOriginLonDeg = -117.2;
constexpr double kDegPerPixel = 1e-5;
constexpr int kSkyRows = 10;
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 1024;

// A plug-in entry that hands mouse events and pre-draw ticks to a mouse manager.
class ToolHostEntry : public PIApp::PIApplication_v1_24
{
public:
  explicit ToolHostEntry(OverlayEditor::MouseManager& manager) : manager_(manager) {}
  void preDrawOnRefresh(int first, int second) override { manager_.preDrawOnRefresh(first, second); }
  int handleMouseEvent(PIGUI::PIMouseEventType_t kind, const PIGUI::PIMouseEvent& event) override
  {
    return manager_.handleMouseEvent(kind, event);
  }

private:
  OverlayEditor::MouseManager& manager_;
};

class EditorTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    korvStandin::PixelMap& map = display().user().pixels;
    map.enabled = true;
    map.originLat = kOriginLatDeg * kDegToRad;
    map.originLon = kOriginLonDeg * kDegToRad;
    map.latPerPixelY = -kDegPerPixel * kDegToRad;
    map.lonPerPixelX = kDegPerPixel * kDegToRad;
    map.noPosition.push_back(korvStandin::PixelRect{0, 0, kViewWidth, kSkyRows});
    korvStandin::Camera& camera = display().views().camera(display().currentViewport());
    const korvCore::Vec3 middle = at(kViewWidth / 2, kViewHeight / 2);
    camera.latitude = middle.lat();
    camera.longitude = middle.lon();
    camera.altitude = 0.0;
    camera.range = 10000.0;
    manager_.reset(new OverlayEditor::MouseManager);
    entry_ = new ToolHostEntry(*manager_);
    PI_FillClientMessageMap(entry_);
  }

  void TearDown() override
  {
    manager_.reset();
    delete entry_;
    entry_ = nullptr;
    HostFixture::TearDown();
  }

  korvStandin::DisplayFamily& display() { return *host().family<korvStandin::DisplayFamily>(); }
  korvStandin::GuiFamily& gui() { return *host().family<korvStandin::GuiFamily>(); }
  korvStandin::WidgetModel& widgets() { return gui().widgets(); }
  korvStandin::WidgetDriver driver() { return korvStandin::WidgetDriver(gui().widgets()); }
  OverlayEditor::MouseManager& manager() { return *manager_; }
  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  // A new platform of the scenario; its id.
  unsigned long platform(const std::string& name)
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    return static_cast<unsigned long>(scenario().create(0, korvStandin::PlatformData{header, {}}));
  }

  // The position under a pixel (altitude 0).
  static korvCore::Vec3 at(int x, int y)
  {
    // The stand-in's own arithmetic, to the last bit.
    return korvCore::Vec3(kOriginLatDeg * kDegToRad + y * (-kDegPerPixel * kDegToRad),
                          kOriginLonDeg * kDegToRad + x * (kDegPerPixel * kDegToRad), 0.0);
  }

  int mouse(int kind, int x, int y, unsigned int state = 0, int delta = 0)
  {
    return korvStandin::sendMouseEvent(host(), dispatch(), kind, x, y, state, delta);
  }
  int press(int x, int y) { return mouse(korvStandin::MOUSE_LEFT_PRESS, x, y); }
  int release(int x, int y) { return mouse(korvStandin::MOUSE_LEFT_RELEASE, x, y); }
  int move(int x, int y) { return mouse(korvStandin::MOUSE_MOTION, x, y); }
  int rightPress(int x, int y) { return mouse(korvStandin::MOUSE_RIGHT_PRESS, x, y); }
  int wheel(int delta, unsigned int state = 1) { return mouse(korvStandin::MOUSE_WHEEL, lastX_, lastY_, state, delta); }
  void preDraw(int width = kViewWidth, int height = kViewHeight)
  {
    korvStandin::sendPreDraw(dispatch(), width, height);
  }
  // Press, move and release: a drag from one pixel to another with a pre-draw
  // tick while the button is held.
  void drag(int x1, int y1, int x2, int y2)
  {
    move(x1, y1);
    press(x1, y1);
    move(x2, y2);
    preDraw();
    release(x2, y2);
  }

  // The texts of the GOG overlays in the scene, in load order.
  std::vector<std::string> overlayTexts()
  {
    std::vector<std::string> texts;
    for (void* handle : display().gogs().order())
      texts.push_back(display().gogs().find(handle)->text);
    return texts;
  }
  // The text of the overlay under a handle; empty when the host holds none.
  std::string overlayText(void* handle)
  {
    const korvStandin::GogOverlay* overlay = handle != nullptr ? display().gogs().find(handle) : nullptr;
    return overlay != nullptr ? overlay->text : std::string();
  }

private:
  korvStandin::ClientDispatch dispatch()
  {
    return [this](int message, PIFunctionParams_t* params) {
      // Remember the pixel of the event for later wheel turns.
      auto it = params->pointers.find(PI_PARAM_EVENT_DATA);
      if (message == PI_CLIENT_HANDLE_MOUSE_EVENT && it != params->pointers.end())
      {
        const auto* event = static_cast<const PIGUI::PIMouseEvent*>(it->second);
        lastX_ = event->x;
        lastY_ = event->y;
      }
      return PI_DispatchClientMessage(message, params);
    };
  }

  std::unique_ptr<OverlayEditor::MouseManager> manager_;
  ToolHostEntry* entry_ = nullptr;
  int lastX_ = 0;
  int lastY_ = 0;
};

// The number at the start of a text (leading blanks and a '+' skipped), read as the C
// locale reads it whatever the process locale (std::stod follows it: "34.1" is 34 under
// tr_TR or de_DE); NaN when there is none.
inline double number(const std::string& text)
{
  const char* first = text.data();
  const char* const last = text.data() + text.size();
  while (first != last && (*first == ' ' || *first == '\t'))
    ++first;
  if (first != last && *first == '+')
    ++first;
  double value = std::nan("");
  std::from_chars(first, last, value);
  return value;
}

// A label's text as one line: the line breaks a label is given to fit its place read
// as the blanks they stand for.
inline std::string asOneLine(std::string text)
{
  for (char& c : text)
  {
    if (c == '\n')
      c = ' ';
  }
  return text;
}

// The lines of a text.
inline std::vector<std::string> lines(const std::string& text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    out.push_back(line);
  return out;
}

// The first line that starts with `word`, and the text after it and a blank; empty
// when none.
inline std::string valueOf(const std::string& text, const std::string& word)
{
  for (const std::string& line : lines(text))
  {
    if (line.compare(0, word.size() + 1, word + " ") == 0)
      return line.substr(word.size() + 1);
  }
  return std::string();
}

// A file of the committed test data (KORV_SHAPEWRIGHT_TESTDATA).
inline std::string dataFile(const std::string& name)
{
  const char* dir = std::getenv("KORV_SHAPEWRIGHT_TESTDATA");
  return (std::filesystem::path(dir ? dir : "plugins/shapewright/tests/data") / name).string();
}

// The rows of a committed fixture: lines not starting with '#', split at white space.
inline std::vector<std::vector<std::string>> fixtureRows(const std::string& name)
{
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(dataFile(name));
  std::string line;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream words(line);
    std::vector<std::string> row;
    std::string word;
    while (words >> word)
      row.push_back(word);
    rows.push_back(row);
  }
  return rows;
}
}

#endif
