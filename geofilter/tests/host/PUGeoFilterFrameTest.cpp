// The zone frame inside the host display application: drawing and reshaping zones
// with the mouse, the preview and its handles, Draw mode, and the frame outside it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The core headers before fx.h, which defines PI as a macro.
#include "core/Calculations.h"
#include "core/Vec3.h"

#include <fox-1.6/fx.h>

#include "foxwidgets/FUCheckIconList.h"
#include "foxwidgets/FUColorWell.h"
#include "foxwidgets/FUListBox.h"
#include "foxwidgets/FUToggleButton.h"
#include "foxwidgets/tests/FoxTestHarness.h"
#include "framework/binding/PIApplication.h"
#include "framework/display/PIKorvidViews.h"
#include "geofilter/GeoFilterClient.h"
#include "geofilter/GeoFilterSerializer.h"
#include "geofilter/PUGeoFilterFrame.h"
#include "geofilter/tests/host/GeoFilterHostTest.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/gui/GuiFamily.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace pUGeoFilterFrameTestFile
{

namespace
{
using namespace FX;
using geoHostTest::circle;
using geoHostTest::rad;

constexpr int PRESS = 0;
constexpr int RELEASE = 1;
constexpr int MOTION = 6;
constexpr int WHEEL = 9;
constexpr int NO_GRAPHIC = 2147483647;
// Metres per radian of latitude, near enough to place test points.
constexpr double METRES_PER_RAD = 6371000.0;

template <class W>
W* child(FXWindow* w, FXuint id)
{
  for (; w != nullptr; w = w->getNext())
  {
    if (w->isMemberOf(FXMETACLASS(W)) && w->getSelector() == id)
      return static_cast<W*>(w);
    if (W* inner = child<W>(w->getFirst(), id))
      return inner;
  }
  return nullptr;
}

std::vector<std::vector<double>> readDrags()
{
  std::vector<std::vector<double>> rows;
  const char* dir = std::getenv("KORV_GEOFILTER_TESTDATA");
  std::ifstream in(std::string(dir ? dir : "geofilter/tests/data") + "/circle_drags.csv");
  std::string line;
  bool header = true;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    if (header)
    {
      header = false;
      continue;
    }
    std::vector<double> row;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, ','))
      row.push_back(std::stod(field));
    rows.push_back(row);
  }
  return rows;
}

class PUGeoFilterFrameTest : public geoHostTest::GeoFilterHostTest
{
protected:
  void SetUp() override
  {
    GeoFilterHostTest::SetUp();
    stage = std::make_unique<foxtest::Stage>(700, 700);
  }
  void TearDown() override
  {
    stage.reset();
    manager.reset();
    GeoFilterHostTest::TearDown();
  }

  PUGeoFilterFrame* makeFrame()
  {
    if (!manager)
      manager = std::make_unique<PluginUtils::GeoFilterManagerService>();
    auto* frame = new PUGeoFilterFrame(stage->window(), manager.get(), LAYOUT_FILL, true);
    stage->show();
    return frame;
  }

  korvStandin::DisplayFamily& display() { return *host().family<korvStandin::DisplayFamily>(); }
  korvStandin::UserView& user() { return display().user(); }
  korvStandin::SceneObjects& scene() { return display().scene(); }
  korvStandin::Camera& camera() { return display().views().camera(display().currentViewport()); }
  int mouseGrabs() { return host().family<korvStandin::GuiFamily>()->widgets().mouseGrabs(); }

  // The eye straight above (lat, lon) at `height` metres.
  void eyeAbove(double lat, double lon, double height)
  {
    camera().latitude = lat;
    camera().longitude = lon;
    camera().altitude = 0.0;
    camera().range = height;
  }
  void cursorAt(double lat, double lon)
  {
    user().cursorOnEarth = true;
    user().cursor = korvStandin::GeoPosition{lat, lon, 0.0};
  }
  // A point `north` and `east` metres from (lat, lon), near enough.
  static std::pair<double, double> offset(double lat, double lon, double north, double east)
  {
    return {lat + north / METRES_PER_RAD, lon + east / (METRES_PER_RAD * std::cos(lat))};
  }
  static int mouse(PUGeoFilterFrame* frame, int type)
  {
    static const int opaque = 0;  // the frame reads nothing of the event record
    return frame->handleMouseEvent(static_cast<PIGUI::PIMouseEventType_t>(type),
                                   *reinterpret_cast<const PIGUI::PIMouseEvent*>(&opaque));
  }
  void drag(PUGeoFilterFrame* frame, double lat1, double lon1, double lat2, double lon2)
  {
    cursorAt(lat1, lon1);
    mouse(frame, PRESS);
    cursorAt(lat2, lon2);
    mouse(frame, MOTION);
    mouse(frame, RELEASE);
  }
  static double handleRadius(double lat, double lon)
  {
    double eyeLat = 0.0;
    double eyeLon = 0.0;
    double eyeAlt = 0.0;
    EXPECT_EQ(0, PIKorvid::getEyePosition(&eyeLat, &eyeLon, &eyeAlt));
    return korvCore::calculateSlant(korvCore::Vec3(lat, lon, 0.0), korvCore::Vec3(eyeLat, eyeLon, eyeAlt),
                                    korvCore::WGS_84, nullptr) /
           150.0;
  }
  const korvStandin::Circle* circleOf(int id) const
  {
    const auto& circles = const_cast<PUGeoFilterFrameTest*>(this)->scene().circles();
    const auto it = circles.find(id);
    return it == circles.end() ? nullptr : &it->second;
  }
  static std::vector<std::vector<double>> vertexRows(FXIconList* list)
  {
    std::vector<std::vector<double>> out;
    for (FXint i = 0; i < list->getNumItems(); ++i)
    {
      const auto* v = static_cast<const double*>(list->getItemData(i));
      out.push_back(list->getNumHeaders() == 3 ? std::vector<double>{v[0], v[1], v[2]}
                                               : std::vector<double>{v[0], v[1]});
    }
    return out;
  }
  static void chooseShape(PUGeoFilterFrame* frame, int shape)
  {
    frame->shapeBox()->setCurrentItem(shape);
    frame->handle(frame->shapeBox(), FXSEL(SEL_COMMAND, FUGeoFilterFrame::ID_SHAPE),
                  reinterpret_cast<void*>(static_cast<FXival>(shape)));
  }
  static void clickRow(PUGeoFilterFrame* frame, FXint row)
  {
    FUCheckIconList* list = frame->filterList();
    list->killSelection(false);
    list->selectItem(row, false);
    list->setCurrentItem(row, false);
    frame->handle(list, FXSEL(SEL_COMMAND, FUGeoFilterFrame::ID_GEOFILTER_LIST), nullptr);
  }

  std::unique_ptr<PluginUtils::GeoFilterManagerService> manager;
  std::unique_ptr<foxtest::Stage> stage;
};

TEST_F(PUGeoFilterFrameTest, OutsideTheDisplayHostNothingIsDrawn)
{
  host().setApplication(korvStandin::Application::Tavlix);
  ASSERT_EQ(0, service().addFilter(circle("Harbour")));
  journal().clear();
  PUGeoFilterFrame* frame = makeFrame();
  EXPECT_EQ(nullptr, frame->colorWell());
  EXPECT_EQ(nullptr, frame->drawButton());
  FXEvent right = foxtest::buttonEvent(SEL_RIGHTBUTTONPRESS, 30, 40, RIGHTBUTTON);
  EXPECT_EQ(0, frame->handle(frame->filterList(), FXSEL(SEL_RIGHTBUTTONPRESS, FUGeoFilterFrame::ID_GEOFILTER_LIST),
                             &right));
  frame->drawFilters();
  frame->undrawFilters();
  frame->setDrawing(true);
  EXPECT_TRUE(frame->drawing());
  cursorAt(0.1, 0.1);
  EXPECT_EQ(0, mouse(frame, PRESS));
  EXPECT_EQ(0.0, frame->circleLatitude());
  frame->setDrawing(false);
  delete frame;
  for (int id : journal().ids())
  {
    EXPECT_FALSE(id >= 400 && id <= 446) << "display call " << id;
    EXPECT_NE(316, id) << "redraw";
  }
  std::vector<int> grabs;
  for (const auto& entry : journal().withId(155))
    grabs.push_back(entry.sent.ints.empty() ? -1 : entry.sent.ints[0]);
  EXPECT_EQ((std::vector<int>{0, 1}), grabs);
  EXPECT_TRUE(scene().circles().empty());
}

TEST_F(PUGeoFilterFrameTest, DraggingOnEmptyGroundDrawsACircle)
{
  PUGeoFilterFrame* frame = makeFrame();
  ASSERT_NE(nullptr, frame->drawButton());
  frame->handle(frame->drawButton(), FXSEL(SEL_COMMAND, PUGeoFilterFrame::ID_DRAW), nullptr);
  ASSERT_TRUE(frame->drawing());
  EXPECT_EQ(1, mouseGrabs());
  EXPECT_EQ(STATE_ENGAGED, frame->drawButton()->getState());
  const auto drags = readDrags();
  ASSERT_FALSE(drags.empty()) << "circle_drags.csv not found: set KORV_GEOFILTER_TESTDATA (ctest does)";
  for (const auto& row : drags)
  {
    const double pressLat = rad(row[0]);
    const double pressLon = rad(row[1]);
    SCOPED_TRACE(row[0]);
    eyeAbove(pressLat, pressLon, 20000.0);
    drag(frame, pressLat, pressLon, rad(row[4]), rad(row[5]));
    EXPECT_EQ(pressLat, frame->circleLatitude());
    EXPECT_EQ(pressLon, frame->circleLongitude());
    EXPECT_NEAR(row[3], frame->radius(), 0.01);

    // The preview: the circle at 1 m, width 2, the frame colour about 40 % opaque.
    ASSERT_EQ(1u, frame->previewIds().size());
    const korvStandin::Circle* preview = circleOf(frame->previewIds()[0]);
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(2.0, preview->lineWidth);
    EXPECT_EQ(1.0, preview->alt);
    EXPECT_EQ(0xffffff66u, preview->color);
    EXPECT_NEAR(row[3], preview->radius, 0.01);
    // The centre's handle: the distance to the eye / 150.
    ASSERT_FALSE(frame->handleIds().empty());
    const korvStandin::Circle* handle = circleOf(frame->handleIds().back());
    ASSERT_NE(nullptr, handle);
    EXPECT_NEAR(handleRadius(pressLat, pressLon), handle->radius, 1e-6);
    EXPECT_NEAR(20000.0 / 150.0, handle->radius, 1.0);
    EXPECT_EQ(1.0, handle->alt);
  }
  // A colour from the well: the preview follows, byte-swapped back.
  frame->colorWell()->setRGBA(FXRGBA(255, 0, 0, 255));
  frame->handle(frame->colorWell(), FXSEL(SEL_COMMAND, PUGeoFilterFrame::ID_FILTER_COLOR), nullptr);
  EXPECT_EQ(0xff0000ffu, frame->color());
  EXPECT_EQ(0xff000066u, circleOf(frame->previewIds()[0])->color);
  EXPECT_TRUE(frame->filterChangeLabel()->shown());
}

TEST_F(PUGeoFilterFrameTest, PressesNearTheRimOrTheCentreGrabThem)
{
  PUGeoFilterFrame* frame = makeFrame();
  frame->setDrawing(true);
  const double lat = rad(30.0);
  const double lon = rad(10.0);
  eyeAbove(lat, lon, 20000.0);  // handles of about 133 m: a press within 267 m grabs
  const auto rim = offset(lat, lon, 0.0, 1000.0);
  drag(frame, lat, lon, rim.first, rim.second);
  ASSERT_NEAR(1000.0, frame->radius(), 10.0);  // the offsets are spherical

  // 950 m out: nearer the rim than the centre, and within reach of it.
  const auto nearRim = offset(lat, lon, 950.0, 0.0);
  const auto farther = offset(lat, lon, 1500.0, 0.0);
  drag(frame, nearRim.first, nearRim.second, farther.first, farther.second);
  EXPECT_EQ(lat, frame->circleLatitude());
  EXPECT_NEAR(1500.0, frame->radius(), 10.0);

  // 100 m from the centre: the centre moves, the radius stays.
  const auto nearCentre = offset(lat, lon, 100.0, 0.0);
  const auto moved = offset(lat, lon, 3000.0, 3000.0);
  const double radius = frame->radius();
  drag(frame, nearCentre.first, nearCentre.second, moved.first, moved.second);
  EXPECT_EQ(moved.first, frame->circleLatitude());
  EXPECT_EQ(moved.second, frame->circleLongitude());
  EXPECT_EQ(radius, frame->radius());

  // Hovering the rim emphasises it with a circle of the full radius, width 5.
  const auto hover = offset(moved.first, moved.second, 0.0, radius - 50.0);
  cursorAt(hover.first, hover.second);
  mouse(frame, MOTION);
  bool rimShown = false;
  for (int id : frame->handleIds())
    rimShown = rimShown || (circleOf(id) != nullptr && circleOf(id)->lineWidth == 5.0 &&
                            std::fabs(circleOf(id)->radius - radius) < 1e-9);
  EXPECT_TRUE(rimShown);
}

TEST_F(PUGeoFilterFrameTest, WithoutTheEyeOrTheCursorNothingIsGrabbed)
{
  PUGeoFilterFrame* frame = makeFrame();
  frame->setDrawing(true);
  const double lat = rad(30.0);
  const double lon = rad(10.0);
  eyeAbove(lat, lon, 20000.0);
  const auto rim = offset(lat, lon, 0.0, 1000.0);
  drag(frame, lat, lon, rim.first, rim.second);

  // No eye position: handles have radius -1; a press by the centre starts anew.
  display().setWithholdEyePosition(true);
  const auto nearCentre = offset(lat, lon, 50.0, 0.0);
  cursorAt(nearCentre.first, nearCentre.second);
  mouse(frame, PRESS);
  EXPECT_EQ(nearCentre.first, frame->circleLatitude());
  EXPECT_EQ(0.0, frame->radius());
  mouse(frame, RELEASE);
  display().setWithholdEyePosition(false);

  // No cursor position: a press changes nothing.
  user().cursorOnEarth = false;
  const double before = frame->circleLatitude();
  EXPECT_EQ(1, mouse(frame, PRESS));
  EXPECT_EQ(before, frame->circleLatitude());
  EXPECT_EQ(1, mouse(frame, RELEASE));
  EXPECT_EQ(0, mouse(frame, MOTION));  // no button down
  EXPECT_EQ(0, mouse(frame, WHEEL));
}

TEST_F(PUGeoFilterFrameTest, PolygonPressesAddVerticesAndDragsMoveThem)
{
  PUGeoFilterFrame* frame = makeFrame();
  chooseShape(frame, FUGeoFilterFrame::SHAPE_POLYGON);
  frame->setDrawing(true);
  const double lat = rad(-20.0);
  const double lon = rad(140.0);
  eyeAbove(lat, lon, 20000.0);
  const auto a = offset(lat, lon, 0.0, 0.0);
  const auto b = offset(lat, lon, 0.0, 3000.0);
  const auto c = offset(lat, lon, 3000.0, 3000.0);
  for (const auto& p : {a, b, c})
  {
    cursorAt(p.first, p.second);
    mouse(frame, PRESS);
    mouse(frame, RELEASE);
  }
  EXPECT_EQ((std::vector<std::vector<double>>{{a.first, a.second}, {b.first, b.second}, {c.first, c.second}}),
            vertexRows(frame->polygonList()));
  EXPECT_EQ(3u, frame->previewIds().size());  // a closed ring
  EXPECT_EQ(3u, frame->handleIds().size());

  const auto moved = offset(lat, lon, -1000.0, -1000.0);
  drag(frame, a.first + 1e-6, a.second, moved.first, moved.second);
  EXPECT_EQ((std::vector<std::vector<double>>{{moved.first, moved.second}, {b.first, b.second}, {c.first, c.second}}),
            vertexRows(frame->polygonList()));
}

TEST_F(PUGeoFilterFrameTest, VolumePressesAddATopAndABottomVertex)
{
  PUGeoFilterFrame* frame = makeFrame();
  chooseShape(frame, FUGeoFilterFrame::SHAPE_VOLUME);
  frame->setDrawing(true);
  foxtest::app()->forceRefresh();  // the "Alt (m):" field shows 0
  const double lat = rad(51.0);
  const double lon = rad(-1.0);
  eyeAbove(lat, lon, 20000.0);
  std::vector<std::pair<double, double>> points = {offset(lat, lon, 0, 0), offset(lat, lon, 0, 3000),
                                                   offset(lat, lon, 3000, 3000)};
  for (const auto& p : points)
  {
    cursorAt(p.first, p.second);
    mouse(frame, PRESS);
    mouse(frame, RELEASE);
  }
  std::vector<std::vector<double>> expected;
  for (double alt : {1000.0, 0.0})
  {
    for (const auto& p : points)
      expected.push_back({p.first, p.second, alt});
  }
  EXPECT_EQ(expected, vertexRows(frame->volumeList()));
  EXPECT_EQ(9u, frame->previewIds().size());  // two rings and three verticals

  // Volume buttons are off while drawing; the Draw button is off for a volume with
  // rows once Draw mode is off.
  auto* add = child<FXButton>(frame, FUGeoFilterFrame::ID_VOL_ADD);
  ASSERT_NE(nullptr, add);
  foxtest::app()->forceRefresh();
  EXPECT_FALSE(add->isEnabled());
  frame->setDrawing(false);
  foxtest::app()->forceRefresh();
  EXPECT_TRUE(add->isEnabled());
  EXPECT_FALSE(frame->drawButton()->isEnabled());
  frame->handle(frame->volumeList(), FXSEL(SEL_COMMAND, FUGeoFilterFrame::ID_VOL_CLEAR), nullptr);
  foxtest::app()->forceRefresh();
  EXPECT_TRUE(frame->drawButton()->isEnabled());
}

// A volume read from zone text whose bottom face lies apart from its top face.
const char AIR_SPACE[] =
    "GeoFilter 0 \"Air space\" Volume\n"
    "GeoFilterColor 0 11223344\n"
    "GeoFilterBounds 0 0.5000 0.2000 1000\n"
    "GeoFilterBounds 0 0.5000 0.2010 1000\n"
    "GeoFilterBounds 0 0.5010 0.2010 1000\n"
    "GeoFilterBounds 0 0.5020 0.2030 0\n"
    "GeoFilterBounds 0 0.5020 0.2040 0\n"
    "GeoFilterBounds 0 0.5030 0.2040 0\n";

TEST_F(PUGeoFilterFrameTest, DraggingAVertexOfTheSecondFaceMovesItsPartnerInTheFirst)
{
  std::istringstream text(AIR_SPACE);
  ASSERT_EQ(0, UTILS::GeoFilterDeserializer(service()).readFromStream(text, &service()));
  PUGeoFilterFrame* frame = makeFrame();
  ASSERT_EQ(1, frame->filterList()->getNumItems());
  clickRow(frame, 0);
  ASSERT_EQ(FUGeoFilterFrame::SHAPE_VOLUME, frame->shapeType());
  const std::vector<std::vector<double>> before = vertexRows(frame->volumeList());
  ASSERT_EQ(6u, before.size());
  eyeAbove(0.5020, 0.2040, 20000.0);
  frame->setDrawing(true);
  // The selected zone's handles: its own colour, at 2 m; the edited shape's (the
  // zone's vertices too, in the frame colour that the row click took from the zone,
  // alpha ANDed with 0x66) at 1 m.
  int zoneHandles = 0;
  int shapeHandles = 0;
  for (int id : frame->handleIds())
  {
    const korvStandin::Circle* handle = circleOf(id);
    ASSERT_NE(nullptr, handle);
    zoneHandles += handle->color == 0x11223344u && handle->alt == 2.0 ? 1 : 0;
    shapeHandles += handle->color == (0x11223344u & 0xffffff66u) && handle->alt == 1.0 ? 1 : 0;
  }
  EXPECT_EQ(6, zoneHandles);
  EXPECT_EQ(6, shapeHandles);

  const auto moved = offset(0.5020, 0.2040, 500.0, 500.0);
  drag(frame, 0.5020, 0.2040, moved.first, moved.second);  // handle 4
  std::vector<std::vector<double>> expected = before;
  expected[4] = {moved.first, moved.second, 0.0};
  expected[1] = {moved.first, moved.second, 1000.0};
  EXPECT_EQ(expected, vertexRows(frame->volumeList()));
}

TEST_F(PUGeoFilterFrameTest, DrawModeEndsOnAVolumeChoiceOrARowClick)
{
  auto* harbour = circle("Harbour", 12.0, 34.0, 800.0);
  harbour->setColor(0x11223344);
  ASSERT_EQ(0, service().addFilter(harbour));
  PUGeoFilterFrame* frame = makeFrame();
  frame->setDrawing(true);
  ASSERT_EQ(1, mouseGrabs());
  chooseShape(frame, FUGeoFilterFrame::SHAPE_VOLUME);
  EXPECT_FALSE(frame->drawing());
  EXPECT_EQ(0, mouseGrabs());

  chooseShape(frame, FUGeoFilterFrame::SHAPE_CIRCLE);
  frame->setDrawing(true);
  clickRow(frame, 0);
  EXPECT_FALSE(frame->drawing());
  EXPECT_EQ(0x11223344u, frame->color());
  foxtest::app()->forceRefresh();
  EXPECT_EQ(FXColor(0x44332211), frame->colorWell()->getRGBA());
  EXPECT_EQ(rad(12.0), frame->circleLatitude());

  // The selected row's zone is drawn wider while the frame is active.
  frame->drawFilters();
  EXPECT_EQ(3.0, harbour->getWidth());
  frame->activate(false);
  frame->filterList()->setItemCheck(0, 0, false);
  frame->drawFilters();
  EXPECT_EQ(3.0, harbour->getWidth());  // unchecked and inactive: left as it was

  // A double click centres the camera on the zone.
  frame->handle(frame->filterList(), FXSEL(SEL_DOUBLECLICKED, FUGeoFilterFrame::ID_GEOFILTER_LIST),
                reinterpret_cast<void*>(static_cast<FXival>(0)));
  EXPECT_EQ(rad(12.0), camera().latitude);
  EXPECT_EQ(rad(34.0), camera().longitude);
}

TEST_F(PUGeoFilterFrameTest, DestructionRemovesEveryPreviewAndHandle)
{
  PUGeoFilterFrame* frame = makeFrame();
  chooseShape(frame, FUGeoFilterFrame::SHAPE_POLYGON);
  frame->setDrawing(true);
  eyeAbove(0.3, 0.3, 20000.0);
  for (double east : {0.0, 3000.0})
  {
    const auto p = offset(0.3, 0.3, 0.0, east);
    cursorAt(p.first, p.second);
    mouse(frame, PRESS);
    mouse(frame, RELEASE);
  }
  std::set<int> ids(frame->previewIds().begin(), frame->previewIds().end());
  ids.insert(frame->handleIds().begin(), frame->handleIds().end());
  EXPECT_EQ(4u, ids.size());  // two lines, two handles
  for (int id : ids)
    EXPECT_TRUE(scene().lines().count(id) + scene().circles().count(id) == 1) << id;
  delete frame;
  EXPECT_TRUE(scene().lines().empty());
  EXPECT_TRUE(scene().circles().empty());
}

// A circle of no size is never asked for: not the preview before its radius is
// drawn (Draw switched on, a click without a drag), not a handle while the eye is
// unknown. The host would refuse each, once per redraw.
TEST_F(PUGeoFilterFrameTest, NoCircleOfNoSizeIsAskedFor)
{
  ASSERT_EQ(0, service().addFilter(circle("Harbour")));
  PUGeoFilterFrame* frame = makeFrame();
  eyeAbove(0.3, 0.3, 20000.0);
  journal().clear();
  frame->setDrawing(true);
  cursorAt(0.3, 0.3);
  mouse(frame, PRESS);
  mouse(frame, MOTION);
  mouse(frame, RELEASE);
  EXPECT_EQ(0.0, frame->radius());
  clickRow(frame, 0);
  frame->setDrawing(true);
  display().setWithholdEyePosition(true);
  cursorAt(0.31, 0.3);
  mouse(frame, PRESS);
  mouse(frame, RELEASE);
  frame->drawFilters();
  display().setWithholdEyePosition(false);
  std::size_t asked = 0;
  for (const auto& entry : journal().withId(420))
  {
    ++asked;
    ASSERT_GE(entry.sent.doubles.size(), 4u);
    EXPECT_GT(entry.sent.doubles[3], 0.0) << "a circle of radius " << entry.sent.doubles[3];
  }
  // The handles of known size were drawn all the same.
  EXPECT_GT(asked, 0u);
  frame->setDrawing(false);
}

// Where every shown button of the frame lies, by its text, relative to the frame.
std::vector<std::string> buttonPlaces(FXWindow* frame)
{
  std::vector<std::string> out;
  std::vector<FXWindow*> open{frame};
  while (!open.empty())
  {
    FXWindow* w = open.back();
    open.pop_back();
    for (FXWindow* c = w->getFirst(); c != nullptr; c = c->getNext())
      if (c->shown())
        open.push_back(c);
    if (w == frame || !(w->isMemberOf(FXMETACLASS(FXButton)) || w->isMemberOf(FXMETACLASS(FXToggleButton))))
      continue;
    FXint x = 0;
    FXint y = 0;
    for (FXWindow* up = w; up != nullptr && up != frame; up = up->getParent())
    {
      x += up->getX();
      y += up->getY();
    }
    out.push_back(std::string(static_cast<FXLabel*>(w)->getText().section('\t', 0).text()) + " at " +
                  std::to_string(x) + "," + std::to_string(y));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The "Unsaved Changes" banners keep their space while hidden: when one appears,
// nothing of the frame moves, so a click aimed at Draw or Add lands on it.
TEST_F(PUGeoFilterFrameTest, ABannerThatAppearsMovesNothing)
{
  PUGeoFilterFrame* frame = makeFrame();
  const auto settle = [this] {
    stage->window()->layout();
    foxtest::pump();
  };
  const auto typeInto = [frame](FXuint id, const char* text) {
    auto* field = child<FXTextField>(frame, id);
    ASSERT_NE(nullptr, field) << id;
    field->setText(text);
    frame->handle(field, FXSEL(SEL_CHANGED, id), const_cast<char*>(text));
    frame->handle(field, FXSEL(SEL_COMMAND, id), const_cast<char*>(text));
  };
  const struct
  {
    int shape;
    FXuint field;
    FXLabel* banner;
  } rows[] = {{FUGeoFilterFrame::SHAPE_CIRCLE, FUGeoFilterFrame::ID_NAME, frame->filterChangeLabel()},
              {FUGeoFilterFrame::SHAPE_POLYGON, FUGeoFilterFrame::ID_POLY_LAT, frame->polygonPointLabel()},
              {FUGeoFilterFrame::SHAPE_VOLUME, FUGeoFilterFrame::ID_VOL_ALT, frame->volumePointLabel()}};
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.shape);
    chooseShape(frame, row.shape);
    frame->resetInputFields();
    settle();
    ASSERT_FALSE(row.banner->shown());
    const std::vector<std::string> before = buttonPlaces(frame);
    ASSERT_FALSE(before.empty());
    typeInto(row.field, "12");
    settle();
    ASSERT_TRUE(row.banner->shown());
    EXPECT_EQ(before, buttonPlaces(frame));
  }
}

TEST_F(PUGeoFilterFrameTest, RefusedDrawingsAreNotKept)
{
  PUGeoFilterFrame* frame = makeFrame();
  frame->setDrawing(true);
  eyeAbove(0.3, 0.3, 20000.0);
  display().refuseNextCircle();
  cursorAt(0.3, 0.3);
  mouse(frame, PRESS);  // the first preview circle is refused
  mouse(frame, RELEASE);
  for (int id : frame->previewIds())
    EXPECT_NE(NO_GRAPHIC, id);
  for (int id : frame->handleIds())
    EXPECT_NE(NO_GRAPHIC, id);
}
}

}  // namespace pUGeoFilterFrameTestFile
