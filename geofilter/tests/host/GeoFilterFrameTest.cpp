// The zone list and editor frame: its inputs, the zones it builds and refuses, rows
// that follow the manager's reports, enabling, the right-click menu and sorting.
#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "core/AngleString.h"
#include "foxwidgets/FUCheckIconList.h"
#include "foxwidgets/FUListBox.h"
#include "foxwidgets/tests/FoxTestHarness.h"
#include "geofilter/FUGeoFilterFrame.h"
#include "geofilter/GeoFilterClient.h"
#include "geofilter/GeoFilterManagerLocal.h"
#include "geofilter/RefusalBox.h"
#include "geofilter/tests/host/GeoFilterHostTest.h"

namespace
{
using namespace FX;
using geoHostTest::circle;
using geoHostTest::EventLog;
using geoHostTest::rad;

using Strings = std::vector<std::string>;

// The callback of the frame, as text.
class StateLog : public FUGeoFilterFrame::EnableStateCallback
{
public:
  void enableStateChanged(const UTILS::GeoFilter* zone, bool enabled) override
  {
    // Both kinds of report go into one list, so a test can also check the order in which they
    // came.
    events.push_back(geoHostTest::nameOf(zone) + (enabled ? " on" : " off"));
  }
  void removeState(const UTILS::GeoFilter* zone) override { events.push_back(geoHostTest::nameOf(zone) + " gone"); }
  Strings events;
};

// A local manager that notes the zones it is asked to remove.
class NotingManager : public UTILS::GeoFilterManagerLocal
{
public:
  // The name is noted before the call goes on to the base class, because the zone may no longer
  // exist once the manager has removed it.
  void removeFilter(const UTILS::GeoFilter* zone) override
  {
    removals.push_back(geoHostTest::nameOf(zone));
    UTILS::GeoFilterManagerLocal::removeFilter(zone);
  }
  Strings removals;
};

// Puts the sort shared by every frame back to its start.
struct SortReset : FUGeoFilterFrame
{
  // The struct derives from the frame only to reach its static sort members. The function is
  // static too, so no frame is built. Column 1 is the one the tests click for Name, here in
  // ascending order.
  static void reset()
  {
    sortColumn_ = 1;
    sortDescending_ = false;
  }
};

// Searches depth first: the window itself, then its descendants, then its later siblings in the
// same way. The first widget with both the class and the selector wins, and null means that none
// was found. As siblings are searched too, a start at a frame looks inside that frame first and
// may then go on to windows after it.
template <class W>
W* child(FXWindow* w, FXuint id)
{
  for (; w != nullptr; w = w->getNext())
  {
    // The class check is what makes the static_cast valid, since a selector alone does not tell
    // which class of widget carries it.
    if (w->isMemberOf(FXMETACLASS(W)) && w->getSelector() == id)
      return static_cast<W*>(w);
    if (W* inner = child<W>(w->getFirst(), id))
      return inner;
  }
  return nullptr;
}

// Gives each row as its raw item text, with the columns separated by tabs. The zone list's first
// column holds only the check box, so a row there starts with a tab, as in "\tHarbour\tCircle".
Strings rows(const FXIconList* list)
{
  Strings out;
  for (FXint i = 0; i < list->getNumItems(); ++i)
    out.push_back(list->getItemText(i).text());
  return out;
}

// Each test gets its own stage, and through manager() and makeFrame() its own managers and frames.
// The helpers drive a frame by sending it the messages its widgets would send, and states records
// what the frame reports back.
class GeoFilterFrameTest : public geoHostTest::GeoFilterHostTest
{
protected:
  void SetUp() override
  {
    GeoFilterHostTest::SetUp();
    // The sort is static and outlives a test, so a test that left it descending would otherwise
    // change the row order seen by the next one.
    SortReset::reset();
    stage = std::make_unique<foxtest::Stage>(700, 700);
  }
  void TearDown() override
  {
    stage.reset();  // the frames go before their managers
    managers.clear();
    GeoFilterHostTest::TearDown();
  }

  // A manager that lives until the frames are gone.
  template <class M>
  M& manager()
  {
    // Each manager sits behind its own pointer, so references handed out earlier stay valid when
    // the vector grows. The cast back is valid because the last element was made as an M just
    // above.
    managers.push_back(std::make_unique<M>());
    return static_cast<M&>(*managers.back());
  }

  // Makes a frame as a child of the stage's window. FOX parents delete their children, so the
  // frame goes with the stage and nobody deletes the returned pointer.
  FUGeoFilterFrame* makeFrame(UTILS::GeoFilterManager* manager, bool menu = true)
  {
    auto* frame = new FUGeoFilterFrame(stage->window(), manager, LAYOUT_FILL, true, menu);
    // The callback is installed only after the constructor has listed the manager's zones, so
    // states hears nothing about zones added before the frame was made.
    frame->installCallback(&states);
    stage->show();
    return frame;
  }

  // Types into a field of the frame and presses Enter.
  static void type(FUGeoFilterFrame* frame, FXuint id, const char* text)
  {
    // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
    // press().
    auto* field = child<FXTextField>(frame, id);
    ASSERT_NE(nullptr, field) << id;
    // setText does not notify the target by default, so the two messages are sent by hand:
    // SEL_CHANGED as for typing, then SEL_COMMAND as for Enter.
    field->setText(text);
    frame->handle(field, FXSEL(SEL_CHANGED, id), const_cast<char*>(text));
    frame->handle(field, FXSEL(SEL_COMMAND, id), const_cast<char*>(text));
  }
  // Sends the command straight to the frame instead of clicking, so the handler runs even when the
  // button is disabled. Tests use this to check that the handler itself refuses what the button
  // would not offer.
  static void press(FUGeoFilterFrame* frame, FXuint id)
  {
    auto* button = child<FXButton>(frame, id);
    ASSERT_NE(nullptr, button) << id;
    frame->handle(button, FXSEL(SEL_COMMAND, id), nullptr);
  }
  static void chooseShape(FUGeoFilterFrame* frame, int shape)
  {
    // Setting the current item sends nothing by itself. The command that follows carries the new
    // index in its pointer argument, the way a FOX list box reports a choice, and it is sent even
    // if that shape was already chosen.
    frame->shapeBox()->setCurrentItem(shape);
    frame->handle(frame->shapeBox(), FXSEL(SEL_COMMAND, FUGeoFilterFrame::ID_SHAPE),
                  reinterpret_cast<void*>(static_cast<FXival>(shape)));
  }
  // Adds vertices through the page's fields and Add button (degrees, metres).
  static void addPolygonVertex(FUGeoFilterFrame* frame, const char* lat, const char* lon)
  {
    type(frame, FUGeoFilterFrame::ID_POLY_LAT, lat);
    type(frame, FUGeoFilterFrame::ID_POLY_LON, lon);
    // A refused point opens a modal box inside this call, so a test that expects a refusal must
    // queue the responder's answer first.
    press(frame, FUGeoFilterFrame::ID_POLY_ADD);
  }
  static void addVolumeVertex(FUGeoFilterFrame* frame, const char* lat, const char* lon, const char* alt)
  {
    type(frame, FUGeoFilterFrame::ID_VOL_LAT, lat);
    type(frame, FUGeoFilterFrame::ID_VOL_LON, lon);
    type(frame, FUGeoFilterFrame::ID_VOL_ALT, alt);
    press(frame, FUGeoFilterFrame::ID_VOL_ADD);
  }
  // Is the frame's widget with that id enabled after FOX's update pass?
  static bool enabled(FUGeoFilterFrame* frame, FXuint id)
  {
    // FOX widgets are enabled and disabled in the update pass; without a refresh the answer would
    // describe the state before the last input.
    foxtest::app()->forceRefresh();
    FXWindow* w = child<FXWindow>(frame, id);
    // This is an EXPECT because ASSERT cannot be used in a function that returns a value; the
    // return below therefore checks for null again.
    EXPECT_NE(nullptr, w) << id;
    return w != nullptr && w->isEnabled();
  }
  // Replaces the selection and makes the first index given the current row, or none (-1) for an
  // empty list. {3, 0, 2} selects rows 0, 2 and 3 with row 3 current. Nothing is notified, so a
  // test that wants the row loaded into the inputs must send SEL_COMMAND itself.
  static void selectRows(FUCheckIconList* list, std::vector<FXint> indexes)
  {
    list->killSelection(false);
    for (FXint i : indexes)
      list->selectItem(i, false);
    list->setCurrentItem(indexes.empty() ? -1 : indexes.front(), false);
  }
  // A circle named `name` through the inputs and the Add button.
  static void addCircle(FUGeoFilterFrame* frame, const char* name)
  {
    // The position and radius are values a zone may hold, so a refusal after this helper comes
    // from the name.
    type(frame, FUGeoFilterFrame::ID_NAME, name);
    type(frame, FUGeoFilterFrame::ID_CIRCLE_LAT, "10");
    type(frame, FUGeoFilterFrame::ID_CIRCLE_LON, "20");
    type(frame, FUGeoFilterFrame::ID_CIRCLE_RADIUS, "300");
    press(frame, FUGeoFilterFrame::ID_FILTER_ADD);
  }

  // Members are destroyed in reverse order: the stage with its frames first, then the managers,
  // then this log, whose address the frames hold. TearDown keeps to the same order, so new members
  // that frames refer to belong above the stage.
  StateLog states;
  std::vector<std::unique_ptr<UTILS::GeoFilterManager>> managers;
  std::unique_ptr<foxtest::Stage> stage;
};

// Changing the shape resets the inputs and takes back the pending-change label, but the name
// carries over. The accessors read the frame's own values, while the widgets show them only after
// an update pass.
TEST_F(GeoFilterFrameTest, OpensOnTheCircleAndAPolygonKeepsOnlyTheName)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  foxtest::app()->forceRefresh();
  EXPECT_EQ(0, frame->shapeBox()->getCurrentItem());
  EXPECT_EQ("Circle", std::string(frame->shapeBox()->getItem(0).text()));
  EXPECT_EQ(0, frame->shapeSwitcher()->getCurrent());
  EXPECT_FALSE(frame->filterChangeLabel()->shown());

  type(frame, FUGeoFilterFrame::ID_NAME, "Harbour");
  type(frame, FUGeoFilterFrame::ID_CIRCLE_LAT, "12.5");
  type(frame, FUGeoFilterFrame::ID_CIRCLE_RADIUS, "750");
  EXPECT_TRUE(frame->filterChangeLabel()->shown());
  EXPECT_NEAR(rad(12.5), frame->circleLatitude(), 1e-12);
  EXPECT_DOUBLE_EQ(750.0, frame->radius());

  chooseShape(frame, FUGeoFilterFrame::SHAPE_POLYGON);
  EXPECT_EQ(1, frame->shapeSwitcher()->getCurrent());
  EXPECT_EQ(0.0, frame->circleLatitude());
  EXPECT_EQ(0.0, frame->radius());
  EXPECT_EQ("Harbour", frame->name());
  EXPECT_FALSE(frame->filterChangeLabel()->shown());
  // The name field and shape box are filled from the frame's values in the update pass, so they
  // are compared only after a refresh.
  foxtest::app()->forceRefresh();
  EXPECT_EQ(1, frame->shapeBox()->getCurrentItem());
  EXPECT_EQ("Harbour", std::string(frame->nameField()->getText().text()));
}

// Checks each text twice: for exact equality with the core parser's result, which shows that the
// frame adds no arithmetic of its own, and against a value worked out by hand.
TEST_F(GeoFilterFrameTest, AngleTextIsReadByTheCoreAngleParser)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  struct Case
  {
    const char* text;
    double degrees;
  };
  // 33 45 36 is 33 + 45/60 + 36/3600 = 33.76 degrees, and S or W makes the value negative. The
  // last text lies beyond a pole, yet the field takes it, because the range is checked when a zone
  // or point is made and not while typing.
  const Case cases[] = {{"33 45 36 N", 33.76}, {"33:45:36 S", -33.76}, {"-12.25", -12.25}, {"118 30 W", -118.5}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    type(frame, FUGeoFilterFrame::ID_CIRCLE_LAT, c.text);
    double expected = 0.0;
    ASSERT_EQ(0, korvCore::getAngleFromDegreeString(c.text, true, expected));
    EXPECT_EQ(expected, frame->circleLatitude());
    EXPECT_NEAR(rad(c.degrees), frame->circleLatitude(), 1e-12);
  }
  // Shown back in degrees, six significant digits.
  foxtest::app()->forceRefresh();
  // The field shows the last case: "118 30 W" was typed, and the update pass writes its value back
  // as -118.5.
  EXPECT_EQ("-118.5", std::string(child<FXTextField>(frame, FUGeoFilterFrame::ID_CIRCLE_LAT)->getText().text()));
}

// A comma separates degrees, minutes and seconds: the line under a page's fields says
// what the field last typed on it was read as ("48,5" is 48 degrees 5 minutes, not
// 48.5), or why its text makes no zone; a plain decimal read as typed needs no line.
// The line follows the field: a refused text typed over a reading replaces it, a
// latitude's line speaks of the latitude, and each page keeps its own line.
TEST_F(GeoFilterFrameTest, TheLineUnderTheFieldsSaysWhatTheFieldLastTypedWasReadAs)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  const char* const commaNote = " (a comma separates degrees, minutes and seconds; a decimal is written with a point).";
  // The rows run in order on one frame and build on each other, so they cannot be reordered
  // freely. The refused "36,85" expects 48.5 degrees because "48.5" was the last latitude read
  // before it.
  const struct
  {
    FXuint field;
    int page;
    const char* text;
    double degrees;     // what a circle's angle field holds after (NAN: not an angle of the circle)
    // The degree sign is written as its two UTF-8 bytes. The blank after \xB0 also ends the
    // escape, which would otherwise take in any hex digit that followed.
    std::string shown;  // the page's line
  } cases[] = {
      {FUGeoFilterFrame::ID_CIRCLE_LAT, FUGeoFilterFrame::SHAPE_CIRCLE, "48,5", 48.0 + 5.0 / 60.0,
       "Lat 48,5 is 48\xC2\xB0 05' 00.00\" N"},
      {FUGeoFilterFrame::ID_CIRCLE_LAT, FUGeoFilterFrame::SHAPE_CIRCLE, "-12,30,30", -(12.5 + 30.0 / 3600.0),
       "Lat -12,30,30 is 12\xC2\xB0 30' 30.00\" S"},
      {FUGeoFilterFrame::ID_CIRCLE_LAT, FUGeoFilterFrame::SHAPE_CIRCLE, "48.5", 48.5, ""},
      {FUGeoFilterFrame::ID_CIRCLE_LON, FUGeoFilterFrame::SHAPE_CIRCLE, "7,5 E", 7.0 + 5.0 / 60.0,
       "Lon 7,5 E is 7\xC2\xB0 05' 00.00\" E"},
      // A refused text over a reading: the line says why, the value stays as it was.
      {FUGeoFilterFrame::ID_CIRCLE_LAT, FUGeoFilterFrame::SHAPE_CIRCLE, "36,85", 48.5,
       std::string("Latitude \"36,85\" is not an angle: minutes 85 are not below 60") + commaNote},
      {FUGeoFilterFrame::ID_CIRCLE_LAT, FUGeoFilterFrame::SHAPE_CIRCLE, "95", 95.0,
       "Latitude 95 is not between -90 and 90 degrees."},
      {FUGeoFilterFrame::ID_CIRCLE_LAT, FUGeoFilterFrame::SHAPE_CIRCLE, "36 51 N", 36.85,
       "Lat 36 51 N is 36\xC2\xB0 51' 00.00\" N"},
      {FUGeoFilterFrame::ID_CIRCLE_RADIUS, FUGeoFilterFrame::SHAPE_CIRCLE, "abc", NAN,
       "Radius \"abc\" is not a number."},
      {FUGeoFilterFrame::ID_CIRCLE_RADIUS, FUGeoFilterFrame::SHAPE_CIRCLE, "-5", NAN, "Radius -5 m is not above 0."},
      {FUGeoFilterFrame::ID_CIRCLE_RADIUS, FUGeoFilterFrame::SHAPE_CIRCLE, "500", NAN, ""},
      {FUGeoFilterFrame::ID_POLY_LAT, FUGeoFilterFrame::SHAPE_POLYGON, "10,59,59.5", NAN,
       "Lat 10,59,59.5 is 10\xC2\xB0 59' 59.50\" N"},
      {FUGeoFilterFrame::ID_POLY_LON, FUGeoFilterFrame::SHAPE_POLYGON, "75,30 W", NAN,
       "Lon 75,30 W is 75\xC2\xB0 30' 00.00\" W"},
      // The volume's latitude after its longitude: the line is the latitude's.
      {FUGeoFilterFrame::ID_VOL_LON, FUGeoFilterFrame::SHAPE_VOLUME, "120 30 W", NAN,
       "Lon 120 30 W is 120\xC2\xB0 30' 00.00\" W"},
      {FUGeoFilterFrame::ID_VOL_LAT, FUGeoFilterFrame::SHAPE_VOLUME, "36,51", NAN,
       "Lat 36,51 is 36\xC2\xB0 51' 00.00\" N"},
      {FUGeoFilterFrame::ID_VOL_LAT, FUGeoFilterFrame::SHAPE_VOLUME, "36,85", NAN,
       std::string("Latitude \"36,85\" is not an angle: minutes 85 are not below 60") + commaNote},
      {FUGeoFilterFrame::ID_VOL_LAT, FUGeoFilterFrame::SHAPE_VOLUME, "36.85", NAN, ""},
      {FUGeoFilterFrame::ID_VOL_ALT, FUGeoFilterFrame::SHAPE_VOLUME, "ten", NAN, "Altitude \"ten\" is not a number."},
  };
  // held is the latitude and longitude the circle should have, in degrees, and lines is the text
  // expected on each page; both carry over from row to row.
  double held[2] = {0, 0};
  std::string lines[3];
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.text);
    type(frame, c.field, c.text);
    // Only the circle's angle fields move the expected angles. Rows for the radius, the polygon
    // and the volume leave them alone, which is why their NAN is never compared.
    if (c.field == FUGeoFilterFrame::ID_CIRCLE_LAT || c.field == FUGeoFilterFrame::ID_CIRCLE_LON)
      held[c.field == FUGeoFilterFrame::ID_CIRCLE_LAT ? 0 : 1] = c.degrees;
    EXPECT_NEAR(rad(held[0]), frame->circleLatitude(), 1e-12);
    EXPECT_NEAR(rad(held[1]), frame->circleLongitude(), 1e-12);
    lines[c.page] = c.shown;
    // All three pages are compared after each row, so a reading written to the wrong page, or one
    // that wiped another page's line, would show up.
    for (int page = 0; page < 3; ++page)
      EXPECT_EQ(lines[page], frame->readingLabel(page)->getText().text()) << "page " << page;
  }
  // A new shape clears the inputs and what they were read as.
  chooseShape(frame, FUGeoFilterFrame::SHAPE_CIRCLE);
  // The circle was the current shape already; choosing it again still clears the lines of all
  // three pages, not just its own.
  for (int page = 0; page < 3; ++page)
    EXPECT_EQ(std::string(), frame->readingLabel(page)->getText().text()) << page;
}

// Add and Update refuse, by name, a value no zone may hold (the rule the zone files'
// readers follow): a radius never typed after a reset (0), one below 0, a text that is
// no number (kept in its field as typed), a latitude beyond the poles. A longitude of
// the convention 0 .. 360 degrees is a zone's.
TEST_F(GeoFilterFrameTest, AddAndUpdateRefuseAValueNoZoneMayHoldByName)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  const struct
  {
    const char* what;
    const char* lat;
    const char* lon;
    const char* radius;  // null: none typed after the reset
    const char* told;    // empty: the zone is made
  } cases[] = {
      {"no radius typed", "10", "20", nullptr, "Radius 0 m is not above 0."},
      {"a radius below 0", "10", "20", "-5", "Radius -5 m is not above 0."},
      {"a latitude that is no angle", "abc", "20", "300", "Latitude \"abc\" is not an angle."},
      {"a decimal written with a comma", "36,85", "20", "300",
       "Latitude \"36,85\" is not an angle: minutes 85 are not below 60 (a comma separates degrees, minutes and "
       "seconds; a decimal is written with a point)."},
      {"seconds of 60", "10 30 60", "20", "300", "Latitude \"10 30 60\" is not an angle: seconds 60 are not below 60."},
      {"a latitude beyond the pole", "95", "20", "300", "Latitude 95 is not between -90 and 90 degrees."},
      {"a longitude beyond a turn", "10", "400", "300", "Longitude 400 is not between -360 and 360 degrees."},
      {"a latitude emptied", "", "20", "300", "Latitude is empty."},
      {"a longitude east of 180", "10", "229.183", "300", ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Each row starts without zones and with reset inputs, so the name Harbour is free again and a
    // radius that is not typed is 0. The zone made by the last row is left for the part after the
    // loop.
    manager.clearFilters();
    frame->resetInputFields();
    type(frame, FUGeoFilterFrame::ID_NAME, "Harbour");
    type(frame, FUGeoFilterFrame::ID_CIRCLE_LAT, c.lat);
    type(frame, FUGeoFilterFrame::ID_CIRCLE_LON, c.lon);
    if (c.radius != nullptr)
      type(frame, FUGeoFilterFrame::ID_CIRCLE_RADIUS, c.radius);
    foxtest::Responder responder;
    // The answer is queued before the button is pressed, because the box is modal and press()
    // returns only after it has been closed. A row that should make its zone queues nothing.
    if (*c.told != '\0')
      responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
    press(frame, FUGeoFilterFrame::ID_FILTER_ADD);
    if (*c.told == '\0')
    {
      EXPECT_TRUE(responder.seen().empty());
      const auto* zone = dynamic_cast<const UTILS::GeoFilterCircle*>(manager.geoFilter("Harbour"));
      ASSERT_NE(nullptr, zone);
      // The zone holds the longitude one turn lower: 229.183 - 360 = -130.817 degrees. Adding 2 pi
      // gives back the angle that was typed.
      EXPECT_NEAR(rad(229.183), zone->getRefLon() + 2 * M_PI, 1e-9);
      EXPECT_EQ("", frame->name()) << "the inputs were reset";
      continue;
    }
    ASSERT_EQ(1u, responder.seen().size());
    EXPECT_EQ("Unable to create geofilter", responder.seen()[0].title);
    EXPECT_EQ(c.told, responder.seen()[0].text);
    EXPECT_TRUE(manager.getGeoFilters().empty());
    EXPECT_EQ("Harbour", frame->name()) << "the inputs stay";
    // The update pass would write the frame's value into the field; the refresh shows that a
    // refused text, even an empty one, survives it.
    foxtest::app()->forceRefresh();
    EXPECT_EQ(std::string(c.lat), child<FXTextField>(frame, FUGeoFilterFrame::ID_CIRCLE_LAT)->getText().text())
        << "the field shows what was typed";
  }

  // Update of a listed zone refuses as Add does, and the zone stays as it was.
  ASSERT_EQ(1u, manager.getGeoFilters().size());
  // This is the Harbour made by the table's last row, so a row that makes a zone has to stay last
  // there.
  const UTILS::GeoFilter* listed = manager.getGeoFilters()[0];
  selectRows(frame->filterList(), {0});
  // selectRows notifies nobody, so the click is sent by hand; it loads the zone into the inputs,
  // and the update then differs from the zone only in its radius.
  frame->handle(frame->filterList(), FXSEL(SEL_COMMAND, FUGeoFilterFrame::ID_GEOFILTER_LIST), nullptr);
  type(frame, FUGeoFilterFrame::ID_CIRCLE_RADIUS, "0");
  foxtest::Responder responder;
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  press(frame, FUGeoFilterFrame::ID_FILTER_UPDATE);
  ASSERT_EQ(1u, responder.seen().size());
  EXPECT_EQ("Radius 0 m is not above 0.", responder.seen()[0].text);
  ASSERT_EQ(1u, manager.getGeoFilters().size());
  // An accepted update puts a new object in the zone's place, so the same pointer together with
  // the old radius of 300 shows that nothing was replaced.
  EXPECT_EQ(listed, manager.getGeoFilters()[0]);
  EXPECT_EQ(300.0, dynamic_cast<const UTILS::GeoFilterCircle&>(*listed).getRadius());

  // A corner is refused when it is added, and a polygon's rows are checked at Add.
  chooseShape(frame, FUGeoFilterFrame::SHAPE_POLYGON);
  // The responder from the update is used again, so its list already holds one box and the refused
  // corner's box is the second.
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  addPolygonVertex(frame, "91", "1");
  ASSERT_EQ(2u, responder.seen().size());
  EXPECT_EQ("Unable to Add Point", responder.seen()[1].title);
  EXPECT_EQ("Latitude 91 is not between -90 and 90 degrees.", responder.seen()[1].text);
  EXPECT_EQ(0, frame->polygonList()->getNumItems());
  EXPECT_EQ(0, responder.unexpected());
}

// Three refusals on one frame, each leaving the manager empty. The shape changes in between clear
// the vertices but keep the name, so the name is never the reason for a refusal.
TEST_F(GeoFilterFrameTest, InvalidShapesShowTheirReasonAndBuildNothing)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  type(frame, FUGeoFilterFrame::ID_NAME, "Lagoon");
  chooseShape(frame, FUGeoFilterFrame::SHAPE_POLYGON);
  addPolygonVertex(frame, "1", "1");
  addPolygonVertex(frame, "1", "2");
  foxtest::Responder responder;
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  press(frame, FUGeoFilterFrame::ID_FILTER_ADD);

  chooseShape(frame, FUGeoFilterFrame::SHAPE_VOLUME);
  // Five vertices are both too few and odd in number; the box expected for them names the minimum
  // of 6, so that rule is checked before the even count.
  for (int k = 0; k < 5; ++k)
    addVolumeVertex(frame, k % 2 ? "1" : "2", k < 3 ? "1" : "2", "100");
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  press(frame, FUGeoFilterFrame::ID_FILTER_ADD);
  // Two more make seven vertices, which meets the minimum but is odd, so now the other rule is the
  // one reported.
  addVolumeVertex(frame, "3", "3", "0");
  addVolumeVertex(frame, "3", "4", "0");
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  press(frame, FUGeoFilterFrame::ID_FILTER_ADD);

  ASSERT_EQ(3u, responder.seen().size());
  EXPECT_EQ(0, responder.unexpected());
  const Strings texts = {responder.seen()[0].text, responder.seen()[1].text, responder.seen()[2].text};
  EXPECT_EQ((Strings{"The polygon must have at least 3 vertices.", "The volume must have at least 6 vertices.",
                     "The volume must have an even number of vertices."}),
            texts);
  for (const auto& seen : responder.seen())
    EXPECT_EQ("Unable to create geofilter", seen.title);
  EXPECT_TRUE(manager.getGeoFilters().empty());
  // The 5 + 2 vertices are still listed after both refusals, so the user can correct them without
  // typing them again.
  EXPECT_EQ(7, frame->volumeList()->getNumItems());  // the inputs stay
  EXPECT_EQ("Lagoon", frame->name());
}

// A refusal box is at least as wide as a window manager's title bar needs to show its
// whole title beside its buttons (titleBarWidth), where FOX's box of the same short
// text is narrower: its title was cut ("Unable to... geofilter").
TEST_F(GeoFilterFrameTest, ARefusalBoxIsWideEnoughForItsWholeTitle)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  type(frame, FUGeoFilterFrame::ID_NAME, "Lagoon");
  chooseShape(frame, FUGeoFilterFrame::SHAPE_POLYGON);
  addPolygonVertex(frame, "1", "1");
  addPolygonVertex(frame, "1", "2");
  struct Shown
  {
    std::string title;
    int width = 0;
    int plainWidth = 0;  // FOX's own box of the same title, text and an icon as large
  };
  std::vector<Shown> shown;
  FXIcon icon(foxtest::app(), nullptr, 0, 0, 32, 32);
  // Runs while the refusal box is open. It has to end by clicking OK, as the call that opened the
  // box does not return before that.
  const auto measure = [&](FXWindow* modal) {
    auto* box = static_cast<FXMessageBox*>(modal);
    Shown s;
    s.title = box->getTitle().text();
    s.width = box->getWidth();
    // The comparison box takes its title and text from the box on screen, so the two differ only
    // in how their width is chosen. It is never shown.
    FXMessageBox plain(foxtest::mainWindow(), box->getTitle(), foxtest::labelText(box).c_str(), &icon,
                       MBOX_OK | DECOR_TITLE | DECOR_BORDER);
    // The box is created first so that its fonts and icon are realised before its default width is
    // asked for.
    plain.create();
    s.plainWidth = plain.getDefaultWidth();
    shown.push_back(s);
    foxtest::click(FXMessageBox::ID_CLICKED_OK)(modal);
  };
  foxtest::Responder responder;
  responder.then(measure);
  press(frame, FUGeoFilterFrame::ID_FILTER_ADD);
  // Every title of the zone windows over a short text.
  for (const char* title : {"Unable to create geofilter", "Unable to Add Geo-Filter ", "Unable to Rename Geo-Filter ",
                            "Unable to Add Point", "Geo Alerts Configuration"})
  {
    responder.then(measure);
    UTILS::showRefusal(frame, title, "The polygon must be convex.");
  }
  // One box from the Add button and one for each of the five titles. shown[0] is the real refusal,
  // and shown[1] has the same title over the shorter text.
  ASSERT_EQ(6u, shown.size());
  EXPECT_EQ(0, responder.unexpected());
  EXPECT_EQ("Unable to create geofilter", shown[0].title);
  for (const Shown& s : shown)
  {
    SCOPED_TRACE(s.title);
    EXPECT_GE(s.width, UTILS::titleBarWidth(foxtest::app(), s.title));
    EXPECT_GE(s.width, s.plainWidth) << "never narrower than FOX's own";
  }
  // Guards the test itself: if FOX's own box were already wide enough for this title, the width
  // checks above would pass without showing anything.
  EXPECT_LT(shown[1].plainWidth, UTILS::titleBarWidth(foxtest::app(), shown[1].title))
      << "FOX's box of this short text is too narrow for its title";
}

TEST_F(GeoFilterFrameTest, ARefusedNameIsShownAndTheZoneDestroyed)
{
  // Through the shared service, which refuses a name already used.
  ASSERT_EQ(0, service().addFilter(circle("Harbour")));
  // The frame's manager stands in front of the shared service: Harbour was added to the service
  // directly and is listed as soon as the frame opens.
  auto& manager = this->manager<PluginUtils::GeoFilterManagerService>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  ASSERT_EQ((Strings{"\tHarbour\tCircle"}), rows(frame->filterList()));
  foxtest::Responder responder;
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
  addCircle(frame, "Harbour");
  ASSERT_EQ(1u, responder.seen().size());
  EXPECT_EQ("Unable to Add Geo-Filter ", responder.seen()[0].title);
  EXPECT_EQ("The name \"Harbour\" already used.", responder.seen()[0].text);
  EXPECT_EQ(1u, service().getGeoFilters().size());
  EXPECT_EQ("Harbour", frame->name());  // the inputs stay
}

// A name the zones' keyword text cannot carry (it would not read back) is refused
// where zones are named, by Add and by Update.
TEST_F(GeoFilterFrameTest, NamesTheKeywordTextCannotCarryAreRefused)
{
  struct Case
  {
    const char* name;
    bool update;  // else Add
  };
  const Case cases[] = {
      {"Say \"hi\"", false}, {"C:\\dir\\", false}, {"\"", true}, {"Port\\", true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Each case gets a new manager and frame while those of earlier cases stay on the stage until
    // TearDown. The fixture therefore keeps the managers, as one local to the loop would die
    // before its frame.
    auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
    ASSERT_EQ(0, manager.addFilter(circle("Harbour")));
    FUGeoFilterFrame* frame = makeFrame(&manager);
    foxtest::Responder responder;
    responder.then(foxtest::click(FXMessageBox::ID_CLICKED_OK));
    if (c.update)
    {
      // Update acts on the selected zone, so Harbour is selected and loaded before its name is
      // typed over.
      selectRows(frame->filterList(), {0});
      frame->handle(frame->filterList(), FXSEL(SEL_COMMAND, FUGeoFilterFrame::ID_GEOFILTER_LIST), nullptr);
      type(frame, FUGeoFilterFrame::ID_NAME, c.name);
      press(frame, FUGeoFilterFrame::ID_FILTER_UPDATE);
      EXPECT_TRUE(frame->filterChangeLabel()->shown());  // the change is still pending
    }
    else
      addCircle(frame, c.name);
    ASSERT_EQ(1u, responder.seen().size());
    EXPECT_EQ(c.update ? "Unable to Rename Geo-Filter " : "Unable to Add Geo-Filter ", responder.seen()[0].title);
    EXPECT_EQ("The name \"" + std::string(c.name) +
                  "\" cannot be saved: a name may hold no double quote and no line break, and may not end in a "
                  "backslash.",
              responder.seen()[0].text);
    // Holds for both ways: a refused Add leaves no second row, and a refused Update leaves the old
    // name in the row.
    EXPECT_EQ((Strings{"\tHarbour\tCircle"}), rows(frame->filterList()));
    EXPECT_EQ(c.name, frame->name());  // the inputs stay
  }
}

TEST_F(GeoFilterFrameTest, RowsFollowOnlyTheManagersReports)
{
  auto& manager = this->manager<PluginUtils::GeoFilterManagerService>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  FUCheckIconList* list = frame->filterList();

  addCircle(frame, "Harbour");
  ASSERT_EQ((Strings{"\tHarbour\tCircle"}), rows(list));
  EXPECT_TRUE(list->isItemChecked(0));
  const UTILS::GeoFilter* harbour = service().geoFilter("Harbour");
  // Each row carries its zone's address as item data, so a replacement must change this pointer as
  // well as the text.
  EXPECT_EQ(harbour, list->getItemData(0));
  EXPECT_EQ((Strings{"Harbour on", "Harbour on"}), states.events);  // the report, then the Add

  // Update: the row is re-pointed at the replacement, then relabelled.
  selectRows(list, {0});
  frame->handle(list, FXSEL(SEL_COMMAND, FUGeoFilterFrame::ID_GEOFILTER_LIST), nullptr);
  EXPECT_EQ("Harbour", frame->name());
  EXPECT_NEAR(rad(10.0), frame->circleLatitude(), 1e-12);
  type(frame, FUGeoFilterFrame::ID_NAME, "Port");
  type(frame, FUGeoFilterFrame::ID_CIRCLE_RADIUS, "900");
  EXPECT_TRUE(frame->filterChangeLabel()->shown());
  press(frame, FUGeoFilterFrame::ID_FILTER_UPDATE);
  // The zone is looked up again because the update replaced the object; harbour is not to be used
  // from here on.
  const UTILS::GeoFilter* port = service().geoFilter("Port");
  ASSERT_NE(nullptr, port);
  EXPECT_EQ(port, list->getItemData(0));
  EXPECT_EQ((Strings{"\tPort\tCircle"}), rows(list));
  EXPECT_FALSE(frame->filterChangeLabel()->shown());

  // The service clears: the rows go, the callback hears nothing.
  states.events.clear();
  addCircle(frame, "Bay");
  // Drops what adding Bay reported, so that the check below sees only what the clear causes.
  states.events.clear();
  // The clear is made on the service, not through the frame, so the frame can learn of it only
  // from the manager's report.
  service().clearFilters();
  EXPECT_EQ(0, list->getNumItems());
  EXPECT_TRUE(states.events.empty());
}

TEST_F(GeoFilterFrameTest, RemovingSelectedRowsAsksInRowOrder)
{
  auto& manager = this->manager<NotingManager>();
  for (const char* name : {"A", "B", "C", "D"})
    ASSERT_EQ(0, manager.addFilter(circle(name)));
  FUGeoFilterFrame* frame = makeFrame(&manager);
  FUCheckIconList* list = frame->filterList();
  ASSERT_EQ(4, list->getNumItems());
  // Selected out of order, with D as the current row, to show that the removal follows the rows
  // and not the order of selection.
  selectRows(list, {3, 0, 2});
  press(frame, FUGeoFilterFrame::ID_FILTER_REMOVE);
  // Rows move up as others go: once A is removed, C is no longer at index 2. The names show that
  // the zones selected at the start were the ones removed.
  EXPECT_EQ((Strings{"A", "C", "D"}), manager.removals);
  EXPECT_EQ((Strings{"\tB\tCircle"}), rows(list));
  // The callback (installed after the rows were listed) heard the rows go.
  EXPECT_EQ((Strings{"A gone", "C gone", "D gone"}), states.events);
}

// Add needs a name, Remove a selection, and Update both a name and exactly one selected row.
TEST_F(GeoFilterFrameTest, TheButtonsFollowTheSelectionAndTheName)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  for (const char* name : {"A", "B"})
    ASSERT_EQ(0, manager.addFilter(circle(name)));
  FUGeoFilterFrame* frame = makeFrame(&manager);
  FUCheckIconList* list = frame->filterList();
  EXPECT_FALSE(enabled(frame, FUGeoFilterFrame::ID_FILTER_ADD));
  EXPECT_FALSE(enabled(frame, FUGeoFilterFrame::ID_FILTER_REMOVE));
  type(frame, FUGeoFilterFrame::ID_NAME, "Harbour");
  EXPECT_TRUE(enabled(frame, FUGeoFilterFrame::ID_FILTER_ADD));
  EXPECT_FALSE(enabled(frame, FUGeoFilterFrame::ID_FILTER_UPDATE));

  selectRows(list, {0});
  EXPECT_TRUE(enabled(frame, FUGeoFilterFrame::ID_FILTER_UPDATE));
  EXPECT_TRUE(enabled(frame, FUGeoFilterFrame::ID_FILTER_REMOVE));
  selectRows(list, {0, 1});
  EXPECT_FALSE(enabled(frame, FUGeoFilterFrame::ID_FILTER_UPDATE));
  // Back to one selected row, so that only the blank name can be what disables Update.
  selectRows(list, {1});
  // Spaces and tabs alone count as no name for the buttons, although the frame keeps the text
  // unchanged.
  type(frame, FUGeoFilterFrame::ID_NAME, " \t ");
  EXPECT_FALSE(enabled(frame, FUGeoFilterFrame::ID_FILTER_UPDATE));
  EXPECT_FALSE(enabled(frame, FUGeoFilterFrame::ID_FILTER_ADD));
  EXPECT_EQ(" \t ", frame->name());  // stored as typed
}

TEST_F(GeoFilterFrameTest, VerticesMoveOnlyWhereThereIsRoom)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  chooseShape(frame, FUGeoFilterFrame::SHAPE_POLYGON);
  FXIconList* vertices = frame->polygonList();
  addPolygonVertex(frame, "1", "1");
  addPolygonVertex(frame, "2", "2");
  addPolygonVertex(frame, "3", "3");
  ASSERT_EQ((Strings{"1.000000\t1.000000", "2.000000\t2.000000", "3.000000\t3.000000"}), rows(vertices));

  EXPECT_FALSE(enabled(frame, FUGeoFilterFrame::ID_POLY_UP));  // nothing selected
  // The current row and the selection are separate in FOX, so both are set to match what a click
  // on the row would leave.
  vertices->setCurrentItem(0);
  vertices->selectItem(0);
  EXPECT_FALSE(enabled(frame, FUGeoFilterFrame::ID_POLY_UP));
  EXPECT_TRUE(enabled(frame, FUGeoFilterFrame::ID_POLY_DOWN));
  press(frame, FUGeoFilterFrame::ID_POLY_UP);  // asked anyway: nothing moves
  EXPECT_EQ("1.000000\t1.000000", std::string(vertices->getItemText(0).text()));

  vertices->killSelection();
  vertices->setCurrentItem(2);
  vertices->selectItem(2);
  EXPECT_TRUE(enabled(frame, FUGeoFilterFrame::ID_POLY_UP));
  EXPECT_FALSE(enabled(frame, FUGeoFilterFrame::ID_POLY_DOWN));
  press(frame, FUGeoFilterFrame::ID_POLY_DOWN);
  // The last row cannot go further down, so the press leaves it where it was; the Up that follows
  // swaps it with the row above, giving 1, 3, 2.
  EXPECT_EQ("3.000000\t3.000000", std::string(vertices->getItemText(2).text()));
  press(frame, FUGeoFilterFrame::ID_POLY_UP);
  EXPECT_EQ((Strings{"1.000000\t1.000000", "3.000000\t3.000000", "2.000000\t2.000000"}), rows(vertices));

  // A row click loads the point; Update and Remove act on the current row.
  vertices->setCurrentItem(0);
  // The message loads the row's point, 1 and 1, into the fields. Only the longitude is then typed,
  // so the updated row keeps its latitude.
  frame->handle(vertices, FXSEL(SEL_COMMAND, FUGeoFilterFrame::ID_POLY_LIST), nullptr);
  type(frame, FUGeoFilterFrame::ID_POLY_LON, "5");
  EXPECT_TRUE(frame->polygonPointLabel()->shown());
  press(frame, FUGeoFilterFrame::ID_POLY_UPDATE);
  EXPECT_EQ("1.000000\t5.000000", std::string(vertices->getItemText(0).text()));
  EXPECT_FALSE(frame->polygonPointLabel()->shown());
  press(frame, FUGeoFilterFrame::ID_POLY_REMOVE);
  EXPECT_EQ(2, vertices->getNumItems());
  press(frame, FUGeoFilterFrame::ID_POLY_CLEAR);
  EXPECT_EQ(0, vertices->getNumItems());
}

// FOX sets the numeric locale to "C" when its application starts, a host's Qt
// application sets the user's (a decimal comma under de_DE): either way the fields and
// the vertex list show and read numbers with a decimal point, as the zone files hold them.
TEST_F(GeoFilterFrameTest, FieldsAndVerticesKeepTheirDecimalPointsUnderADecimalCommaLocale)
{
  // Copied into a string at once, because a later setlocale call may overwrite the text its result
  // points to.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) << "no de_DE.UTF-8 locale: run scripts/install-deps.sh";
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  type(frame, FUGeoFilterFrame::ID_CIRCLE_LAT, "-12.25");
  type(frame, FUGeoFilterFrame::ID_CIRCLE_RADIUS, "2.5");
  // Reading "2.5" by the rules of a decimal comma would stop at the point and give 2; the value is
  // taken while that locale is still in force.
  const double radiusRead = frame->radius();
  foxtest::app()->forceRefresh();
  const std::string latitude = child<FXTextField>(frame, FUGeoFilterFrame::ID_CIRCLE_LAT)->getText().text();
  const std::string radius = child<FXTextField>(frame, FUGeoFilterFrame::ID_CIRCLE_RADIUS)->getText().text();
  chooseShape(frame, FUGeoFilterFrame::SHAPE_VOLUME);
  addVolumeVertex(frame, "1.5", "2", "1000.5");
  const Strings vertices = rows(frame->volumeList());
  // Everything is collected first and compared only after the locale is restored. An ASSERT placed
  // before this line could return early and leave the decimal comma to the tests that follow.
  std::setlocale(LC_NUMERIC, previous.c_str());

  EXPECT_EQ(2.5, radiusRead);
  EXPECT_EQ("-12.25", latitude);
  EXPECT_EQ("2.5", radius);
  EXPECT_EQ((Strings{"1.500000\t2.000000\t1000.500000"}), vertices);
}

TEST_F(GeoFilterFrameTest, ValidShapesAreAddedWithTheirVertices)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  FUGeoFilterFrame* frame = makeFrame(&manager);
  type(frame, FUGeoFilterFrame::ID_NAME, "Lagoon");
  chooseShape(frame, FUGeoFilterFrame::SHAPE_POLYGON);
  addPolygonVertex(frame, "0", "0");
  addPolygonVertex(frame, "0", "1");
  addPolygonVertex(frame, "1", "1");
  press(frame, FUGeoFilterFrame::ID_FILTER_ADD);
  // A successful Add resets the inputs, so the second zone needs its name typed again.
  type(frame, FUGeoFilterFrame::ID_NAME, "Box");
  chooseShape(frame, FUGeoFilterFrame::SHAPE_VOLUME);
  const char* corners[][2] = {{"0", "0"}, {"0", "1"}, {"1", "1"}};
  // The same three corners at 1000 m and then at 0 m give 3 + 3 = 6 vertices, the smallest count a
  // volume may have.
  for (const char* alt : {"1000", "0"})
  {
    for (const auto& c : corners)
      addVolumeVertex(frame, c[0], c[1], alt);
  }
  press(frame, FUGeoFilterFrame::ID_FILTER_ADD);
  EXPECT_EQ((Strings{"\tLagoon\tPolygon", "\tBox\tVolume"}), rows(frame->filterList()));
  const auto* box = dynamic_cast<const UTILS::GeoFilter3DVolume*>(manager.geoFilter("Box"));
  ASSERT_NE(nullptr, box);
  ASSERT_EQ(6u, box->getVertices().size());
  EXPECT_DOUBLE_EQ(1000.0, box->getVertices()[0].z());
  // Vertices hold latitude, longitude and altitude as x, y and z, with the angles in radians. The
  // second corner is at latitude 0 and longitude 1 degree.
  EXPECT_DOUBLE_EQ(rad(1.0), box->getVertices()[1].y());

  // Selecting the volume's row loads its vertices.
  selectRows(frame->filterList(), {1});
  frame->handle(frame->filterList(), FXSEL(SEL_COMMAND, FUGeoFilterFrame::ID_GEOFILTER_LIST), nullptr);
  EXPECT_EQ(FUGeoFilterFrame::SHAPE_VOLUME, frame->shapeType());
  EXPECT_EQ(2, frame->shapeSwitcher()->getCurrent());
  EXPECT_EQ(6, frame->volumeList()->getNumItems());
  EXPECT_EQ("Box", frame->name());
}

// The menu a right click opens, as seen by the responder: the texts of its
// commands ("-" before a disabled one).
foxtest::Responder::Answer readMenu(Strings& items, const char* choose = nullptr)
{
  // The answer runs later, when the menu opens, so items is held by reference and must outlive the
  // responder's use of it. Texts are appended, so a caller that reads a second menu clears the
  // list first.
  return [&items, choose](FXWindow* modal) {
    EXPECT_TRUE(modal->isMemberOf(FXMETACLASS(FXMenuPane))) << modal->getClassName();
    FXMenuCommand* chosen = nullptr;
    for (FXWindow* w = modal->getFirst(); w != nullptr; w = w->getNext())
    {
      // Separators and other children of the pane are passed over; only commands are listed.
      if (!w->isMemberOf(FXMETACLASS(FXMenuCommand)))
        continue;
      auto* command = static_cast<FXMenuCommand*>(w);
      items.push_back(std::string(command->isEnabled() ? "" : "-") + command->getText().text());
      if (choose != nullptr && command->getText() == choose)
        chosen = command;
    }
    // The menu is closed before the chosen command is sent, and the command goes straight to its
    // target, so no pointer has to be moved over the items. If no text matches, the menu just
    // closes.
    static_cast<FXPopup*>(modal)->popdown();
    if (chosen != nullptr)
      chosen->getTarget()->handle(chosen, FXSEL(SEL_COMMAND, chosen->getSelector()), nullptr);
  };
}

// Right-clicks at window height y of the list; the handler's answer.
long rightClick(FUGeoFilterFrame* frame, FXint y)
{
  // The position lies 30 pixels from the left edge, the same column heightOfRow() probes. The
  // result is 1 when the frame opened its menu and 0 when it did not.
  FXEvent event = foxtest::buttonEvent(SEL_RIGHTBUTTONPRESS, 30, y, RIGHTBUTTON);
  return frame->handle(frame->filterList(), FXSEL(SEL_RIGHTBUTTONPRESS, FUGeoFilterFrame::ID_GEOFILTER_LIST), &event);
}

// A window height inside row `row` (or below the rows for -1).
FXint heightOfRow(FUCheckIconList* list, FXint row)
{
  // Walks down the list one pixel at a time and returns a height 2 pixels past the first match,
  // clear of the row's edge. The list must have been laid out before. The result is -1 when there
  // is no such place, for example when the rows leave no room below them.
  for (FXint y = 0; y < list->getHeight(); ++y)
  {
    const FXint at = list->getItemAt(30, y);
    if (row >= 0 && at == row)
      return y + 2;
    // The header has to be passed first, since a height within it belongs to no row either.
    if (row < 0 && y > list->getHeader()->getHeight() && at < 0)
      return y + 2;
  }
  return -1;
}

TEST_F(GeoFilterFrameTest, TheRightClickMenuShowsAndHidesZones)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  for (const char* name : {"A", "B", "C"})
    ASSERT_EQ(0, manager.addFilter(circle(name)));
  FUGeoFilterFrame* frame = makeFrame(&manager);
  // Lets FOX lay the window out; until then the rows have no positions that a height could be
  // matched with.
  foxtest::pump();
  FUCheckIconList* list = frame->filterList();
  const FXint belowRows = heightOfRow(list, -1);
  ASSERT_GT(belowRows, 0);
  EXPECT_EQ(0, rightClick(frame, belowRows));

  foxtest::Responder responder;
  Strings items;
  responder.then(readMenu(items));
  EXPECT_EQ(1, rightClick(frame, heightOfRow(list, 1)));
  // The clicked zone is visible, so the first command offers Hide; with no zone hidden, Show All
  // has nothing to do and is disabled.
  EXPECT_EQ((Strings{"Hide", "-Show All", "Hide All"}), items);

  EventLog log;
  manager.addListener(&log);
  items.clear();
  responder.then(readMenu(items, "Hide All"));
  rightClick(frame, heightOfRow(list, 0));
  EXPECT_EQ((Strings{"updated A", "updated B", "updated C"}), log.events);
  for (const UTILS::GeoFilter* zone : manager.getGeoFilters())
    EXPECT_FALSE(zone->isVisible());

  items.clear();
  responder.then(readMenu(items, "Show"));
  rightClick(frame, heightOfRow(list, 2));
  // The texts were read before the choice took effect: all three zones were still hidden, so Hide
  // All is the disabled one here.
  EXPECT_EQ((Strings{"Show", "Show All", "-Hide All"}), items);
  EXPECT_TRUE(manager.geoFilter("C")->isVisible());
  EXPECT_EQ(0, responder.unexpected());
  // The log is local and dies before the manager, which the fixture keeps until TearDown, so it
  // must be taken off the manager's listeners.
  manager.removeListener(&log);

  // Without the menu allowed, nothing opens.
  FUGeoFilterFrame* plain = makeFrame(&manager, false);
  foxtest::pump();
  EXPECT_EQ(0, rightClick(plain, heightOfRow(plain->filterList(), 0)));
}

TEST_F(GeoFilterFrameTest, TheEnableHeaderSortsByCheckMarkForEveryFrame)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  for (const char* name : {"Delta", "Alpha", "Charlie", "Bravo"})
    ASSERT_EQ(0, manager.addFilter(circle(name)));
  FUGeoFilterFrame* first = makeFrame(&manager);
  FUGeoFilterFrame* second = makeFrame(&manager);
  foxtest::pump();
  FUCheckIconList* list = first->filterList();
  list->setItemCheck(1, 0, false);  // Alpha unchecked
  list->setItemCheck(3, 0, false);  // Bravo unchecked
  // Gives each row as its check mark and its name. Section 1 of the tab-separated text is the
  // name, so the second row starts out as "-Alpha".
  auto names = [](FUCheckIconList* l) {
    Strings out;
    for (FXint i = 0; i < l->getNumItems(); ++i)
      out.push_back(std::string(l->isItemChecked(i) ? "+" : "-") + l->getItemText(i).section('\t', 1).text());
    return out;
  };
  // Clicks the middle of a column's header. Both the press and the release are needed, as a FOX
  // header reports the click only on release.
  auto clickHeader = [](FUCheckIconList* l, FXint column) {
    FXHeader* header = l->getHeader();
    const FXint x = header->getItemOffset(column) + header->getItemSize(column) / 2;
    FXEvent press = foxtest::buttonEvent(SEL_LEFTBUTTONPRESS, x, 3);
    header->handle(header, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press);
    FXEvent release = foxtest::buttonEvent(SEL_LEFTBUTTONRELEASE, x, 3);
    header->handle(header, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &release);
  };

  clickHeader(list, 0);
  Strings order = names(list);
  // Only the marks are compared, so the order of rows with equal marks is left open. Unchecked
  // rows come first in ascending order.
  EXPECT_EQ((Strings{"-", "-", "+", "+"}), (Strings{order[0].substr(0, 1), order[1].substr(0, 1),
                                                    order[2].substr(0, 1), order[3].substr(0, 1)}));
  EXPECT_EQ(0, FUGeoFilterFrame::sortColumn());
  EXPECT_FALSE(FUGeoFilterFrame::sortDescending());
  clickHeader(list, 0);
  order = names(list);
  EXPECT_EQ("+", order[0].substr(0, 1));
  EXPECT_EQ("-", order[3].substr(0, 1));
  EXPECT_TRUE(FUGeoFilterFrame::sortDescending());

  // The other frame shares the state: its Name click starts ascending.
  clickHeader(second->filterList(), 1);
  EXPECT_EQ(1, FUGeoFilterFrame::sortColumn());
  EXPECT_FALSE(FUGeoFilterFrame::sortDescending());
  // The check marks belong to each frame, so Alpha and Bravo, unchecked in the first list, are
  // still checked here; only the sort column and direction are shared.
  EXPECT_EQ((Strings{"+Alpha", "+Bravo", "+Charlie", "+Delta"}), names(second->filterList()));
  clickHeader(list, 1);
  // This is the first click on Name in this list, yet it sorts descending, because the other frame
  // had already made Name the shared column in ascending order.
  EXPECT_TRUE(FUGeoFilterFrame::sortDescending());
  EXPECT_EQ((Strings{"+Delta", "+Charlie", "-Bravo", "-Alpha"}), names(list));
}

TEST_F(GeoFilterFrameTest, TheCheckBoxesReportToTheCallback)
{
  auto& manager = this->manager<UTILS::GeoFilterManagerLocal>();
  for (const char* name : {"A", "B"})
    ASSERT_EQ(0, manager.addFilter(circle(name)));
  FUGeoFilterFrame* frame = makeFrame(&manager);
  ASSERT_EQ(0, manager.addFilter(circle("C")));
  // A and B were listed before the callback was installed, so C is the only zone reported.
  EXPECT_EQ((Strings{"C on"}), states.events);  // a listed zone is reported enabled
  states.events.clear();
  // The second argument asks for the notification a real click would send, and it is through this
  // that the frame hears of the change.
  frame->filterList()->toggleCheckItem(1, true);  // the user clears B's box
  EXPECT_EQ((Strings{"B off"}), states.events);
  frame->filterList()->toggleCheckItem(1, true);
  EXPECT_EQ((Strings{"B off", "B on"}), states.events);

  // setEnableState: no report; an unknown zone changes nothing.
  states.events.clear();
  frame->setEnableState(manager.geoFilter("A"), false);
  EXPECT_FALSE(frame->filterList()->isItemChecked(0));
  // This zone is never given to the manager, so it has no row, and the test keeps ownership of it.
  std::unique_ptr<UTILS::GeoFilter> stranger(circle("Z"));
  frame->setEnableState(stranger.get(), false);
  EXPECT_TRUE(states.events.empty());
  // Null takes the callback away. The toggle below does change A's box, which was cleared above,
  // so the empty log shows that the report was dropped and not that nothing happened.
  frame->installCallback(nullptr);
  frame->filterList()->toggleCheckItem(0, true);
  EXPECT_TRUE(states.events.empty());
}
}
