// The point editor and the points list panel, driven through the stand-in host's
// widgets: the LLA, MGRS and offset pages, the units, refused texts, and walking
// through a shape's vertices.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/PointEditGui.h"
#include "plugins/shapewright/PointsContainer.h"
#include "plugins/shapewright/PointsGui.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"

namespace
{
using OverlayEditor::PointEditGui;
using OverlayEditor::Preferences;
using swTest::kDegToRad;

// Receives the editor's change callback through makeCallbackFunctor. Both arguments are ignored,
// so only the number of calls can be checked. The fixture holds the counter as a member, so it
// outlives the editor that TearDown resets.
struct ChangeCounter
{
  int count = 0;
  int onChange(PIObject*, void*)
  {
    ++count;
    return 1;
  }
};

// A vertex list kept in a vector.
class VectorContainer : public OverlayEditor::PointsContainer
{
public:
  unsigned long getNumPoints() const override { return static_cast<unsigned long>(points.size()); }
  korvCore::Vec3 pointAtIndex(unsigned long index) const override
  {
    // An index past the end gives a default Vec3, because reading the vector out of range would be
    // undefined.
    return index < points.size() ? points[index] : korvCore::Vec3();
  }
  void setPointAtIndex(unsigned long index, const korvCore::Vec3& point) override
  {
    // Any index past the end appends, whatever its value: index 9 on a list of two points stores
    // the new one at index 2.
    if (index < points.size())
      points[index] = point;
    else
      points.push_back(point);
  }
  void insertPointAtIndex(unsigned long index, const korvCore::Vec3& point) override
  {
    // The index is clamped to the size, so a larger one inserts at the end instead of forming an
    // iterator beyond it.
    points.insert(points.begin() + static_cast<long>(std::min<std::size_t>(index, points.size())), point);
  }
  void deletePointAtIndex(unsigned long index) override
  {
    // Out-of-range deletes are ignored, since erasing at end() is undefined.
    if (index < points.size())
      points.erase(points.begin() + static_cast<long>(index));
  }
  std::vector<korvCore::Vec3> points;
};

// Builds the preferences and a dialog for each test. The widgets under test are made on demand by
// editor() and points(), so a test can set units or the coordinate system before they are
// constructed.
class PointEntryTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new Preferences);
    dialog_.reset(new PIGUI::PIDialogBox("Points", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    dialog_->show();
  }
  void TearDown() override
  {
    // The editor and the points panel were given raw pointers to the dialog and the preferences,
    // so they are destroyed first. The base class is torn down last, in the reverse order of
    // SetUp.
    editor_.reset();
    points_.reset();
    dialog_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }

  // Creates the editor on the first call and returns the same one afterwards. Preferences that
  // must hold at construction therefore have to be set before the first call in a test.
  PointEditGui& editor()
  {
    if (!editor_)
      editor_.reset(new PointEditGui(prefs_.get(), dialog_.get(), makeCallbackFunctor(&changes_, &ChangeCounter::onChange)));
    return *editor_;
  }
  // Unlike editor(), each call builds a new panel and destroys the one before it, so a reference
  // from an earlier call must not be used after the next one. The container is passed as a raw
  // pointer and stays the caller's.
  OverlayEditor::PointsGui& points(OverlayEditor::PointsContainer* container)
  {
    points_.reset(new OverlayEditor::PointsGui(prefs_.get(), dialog_.get(), container));
    return *points_;
  }
  std::string text(PIGUI::PIWindow* widget) { return widget->getValueText(); }
  bool type(PIGUI::PIWindow* field, const std::string& value) { return driver().typeText(field->hostObject, value); }
  bool enabled(PIGUI::PIWindow* widget) { return driver().widget(widget->hostObject)->enabled; }
  // Reads the title from the host's group box. It dereferences points_, so points() must have been
  // called first.
  std::string title() { return driver().widget(points_->groupBox()->hostObject)->text; }

  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<PIGUI::PIDialogBox> dialog_;
  std::unique_ptr<PointEditGui> editor_;
  std::unique_ptr<OverlayEditor::PointsGui> points_;
  ChangeCounter changes_;
};

TEST_F(PointEntryTest, ChoosingMgrsCarriesThePointOverAndBack)
{
  prefs_->setGeodeticUnits(UTILS::UNITS_DEGREES);
  // A null converter makes the editor choose its page from the shared coordinate system
  // preference.
  editor().setPointConverter(nullptr);
  EXPECT_EQ(PointEditGui::LLA_PAGE, editor().currentPage());
  const korvCore::Vec3 point(34.1 * kDegToRad, -117.2 * kDegToRad, 50.0);
  editor().setPoint(point);
  EXPECT_EQ("34.100000 N", text(editor().llaPanel().latitudeField()));
  EXPECT_EQ("117.200000 W", text(editor().llaPanel().longitudeField()));

  // Entry 1 of the system menu is MGRS and entry 0 is LLA. The choice is also written to the
  // preferences, not just to this editor.
  ASSERT_TRUE(driver().choose(editor().systemMenu()->hostObject, 1));
  EXPECT_EQ(Preferences::MGRS, prefs_->coordinateSystem());
  EXPECT_EQ(PointEditGui::MGRS_PAGE, editor().currentPage());
  EXPECT_EQ("11SMT", text(editor().mgrsPanel().zoneField()));
  // Five digits of easting, 81552, are followed by five of northing, 73261. Typing 8155373261
  // below makes the easting 81553, which is one metre further east.
  EXPECT_EQ("8155273261", text(editor().mgrsPanel().eastingNorthingField()));
  EXPECT_EQ("50.00", text(editor().mgrsPanel().altitudeField()));

  // Back: the MGRS point (1 m squares) shows in the LLA panel.
  type(editor().mgrsPanel().eastingNorthingField(), "8155373261");
  ASSERT_TRUE(driver().choose(editor().systemMenu()->hostObject, 0));
  EXPECT_EQ(Preferences::LLA, prefs_->coordinateSystem());
  EXPECT_EQ(PointEditGui::LLA_PAGE, editor().currentPage());
  korvCore::Vec3 back;
  editor().getPoint(back);
  // The text holds whole metres only, so the latitude cannot come back exactly. 2e-7 radians is
  // about 1.3 m on the ground.
  EXPECT_NEAR(point.lat(), back.lat(), 2e-7);
  // One metre east is 1 / (radius * cos(latitude)) radians of longitude, about 1.9e-7 at 34.1
  // degrees.
  EXPECT_NEAR(point.lon() + 1.0 / (6378137.0 * std::cos(point.lat())), back.lon(), 2e-7);
  EXPECT_DOUBLE_EQ(50.0, back.alt());
  // A later editor starts in the shared system.
  prefs_->setCoordinateSystem(Preferences::MGRS);
  // This is still the same editor: setting the converter again makes it take up the changed
  // preference.
  editor().setPointConverter(nullptr);
  EXPECT_EQ(PointEditGui::MGRS_PAGE, editor().currentPage());
}

TEST_F(PointEntryTest, MgrsFieldsAsGeoConvertWritesThem)
{
  prefs_->setCoordinateSystem(Preferences::MGRS);
  editor().setPointConverter(nullptr);
  const auto rows = swTest::fixtureRows("mgrs_cursor.txt");
  // Without a minimum row count, an empty fixture would let the loop pass without checking
  // anything.
  ASSERT_GE(rows.size(), 8u);
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row[2]);
    editor().setPoint(korvCore::Vec3(swTest::number(row[0]) * kDegToRad, swTest::number(row[1]) * kDegToRad, 0.0));
    // The fixture has the reference as one string, while the panel splits it into zone with square
    // letters and digits, so the two fields are joined before comparing.
    EXPECT_EQ(row[2], text(editor().mgrsPanel().zoneField()) + text(editor().mgrsPanel().eastingNorthingField()));
  }
}

TEST_F(PointEntryTest, OffsetsInThePreferenceUnitsReadBackInMetres)
{
  prefs_->setRangeUnits(UTILS::UNITS_KILOMETERS);
  // Feet are set to show that the Z offset does not use the altitude unit: 1000 m must read 1.00
  // (km), not about 3280 (ft).
  prefs_->setAltitudeUnits(UTILS::UNITS_FEET);
  prefs_->setPrecision(2);
  editor().setXYZMode();
  editor().setPoint(korvCore::Vec3(-250.0, 1500.0, 1000.0));
  EXPECT_EQ("1.00", text(editor().xyzPanel().zField()));
  EXPECT_EQ("-0.25", text(editor().xyzPanel().xField()));
  korvCore::Vec3 back;
  editor().getPoint(back);
  EXPECT_DOUBLE_EQ(1000.0, back.z());
  EXPECT_DOUBLE_EQ(-250.0, back.x());
  EXPECT_DOUBLE_EQ(1500.0, back.y());

  // A unit change relabels only.
  prefs_->setRangeUnits(UTILS::UNITS_METERS);
  // The number in the field is not converted: 1.00 was kilometres before this call and stands
  // beside a metre label after it.
  editor().notifyPrefsUpdate();
  EXPECT_EQ("1.00", text(editor().xyzPanel().zField()));
  const auto units = driver().findAll(dialog_->hostObject, korvStandin::WidgetKind::Label, "m");
  EXPECT_EQ(3u, units.size());
}

TEST_F(PointEntryTest, WithAConverterTheSystemRowHidesAndOffsetsGiveTheGeodeticPoint)
{
  OverlayEditor::PointConverter converter;
  const korvCore::Vec3 platform(34.1 * kDegToRad, -117.2 * kDegToRad, 100.0);
  // The offsets are measured from this reference, so it is set before the editor gets the
  // converter.
  converter.setReferenceLla(platform, 7);
  editor().setPointConverter(&converter);
  EXPECT_EQ(PointEditGui::XYZ_PAGE, editor().currentPage());
  EXPECT_TRUE(driver().widget(editor().systemRow()->hostObject)->hidden);

  type(editor().xyzPanel().xField(), "300");
  type(editor().xyzPanel().yField(), "-400");
  type(editor().xyzPanel().zField(), "20");
  // One callback for each typed text. The exact count also shows that setting the converter and
  // switching to the offsets page fired none.
  EXPECT_EQ(3, changes_.count);
  korvCore::Vec3 point;
  editor().getPoint(point);
  korvCore::Vec3 expected;
  converter.convertXyzToLla(korvCore::Vec3(300.0, -400.0, 20.0), expected);
  EXPECT_DOUBLE_EQ(expected.lat(), point.lat());
  EXPECT_DOUBLE_EQ(expected.lon(), point.lon());
  EXPECT_DOUBLE_EQ(expected.alt(), point.alt());
  // The expected point comes from the same converter, so a swapped axis or sign there would go
  // unnoticed above. These two checks tie the directions down: Y of -400 must go south and X of
  // 300 must go east.
  EXPECT_LT(point.lat(), platform.lat());
  EXPECT_GT(point.lon(), platform.lon());

  // The shown point goes out as offsets.
  editor().setPoint(expected);
  EXPECT_EQ("300.00", text(editor().xyzPanel().xField()));
  EXPECT_EQ("-400.00", text(editor().xyzPanel().yField()));

  // Without a converter the editor falls back to the preference, which this test has left at its
  // default, and the system row returns.
  editor().setPointConverter(nullptr);
  EXPECT_FALSE(driver().widget(editor().systemRow()->hostObject)->hidden);
  EXPECT_EQ(PointEditGui::LLA_PAGE, editor().currentPage());
}

TEST_F(PointEntryTest, ATextThatIsNoPositionIsRefusedAndTheLastValueShownAgain)
{
  prefs_->setGeodeticUnits(UTILS::UNITS_DEGREES);
  editor().setPointConverter(nullptr);
  const korvCore::Vec3 point(34.1 * kDegToRad, -117.2 * kDegToRad, 50.0);
  editor().setPoint(point);

  // A typo in the latitude: the latitude stays, the longitude typed with it counts.
  type(editor().llaPanel().latitudeField(), "3x4..1");
  type(editor().llaPanel().longitudeField(), "-117.5");
  korvCore::Vec3 read;
  // Each field is judged on its own during the read: the bad latitude keeps its last value while
  // the new longitude is accepted.
  editor().getPoint(read);
  EXPECT_DOUBLE_EQ(point.lat(), read.lat());
  EXPECT_NEAR(-117.5 * kDegToRad, read.lon(), 1e-12);
  EXPECT_EQ("34.100000 N", text(editor().llaPanel().latitudeField()));

  // An MGRS text that does not convert keeps the position.
  prefs_->setCoordinateSystem(Preferences::MGRS);
  editor().setPointConverter(nullptr);
  // The accepted longitude moved the point to -117.5 degrees, so the original is set again as the
  // value to be kept.
  editor().setPoint(point);
  type(editor().mgrsPanel().zoneField(), "11SQQQ");
  editor().getPoint(read);
  // The comparison is exact on purpose. The kept position must be the one that was set, not one
  // converted back from the metre-wide MGRS text.
  EXPECT_DOUBLE_EQ(point.lat(), read.lat());
  EXPECT_DOUBLE_EQ(point.lon(), read.lon());
  EXPECT_EQ("11SMT", text(editor().mgrsPanel().zoneField()));
  // The line under the fields says why, until the next text typed reads.
  const std::string refused = editor().mgrsPanel().noteText();
  // rfind with position 0 tests for a prefix. The reason in the parentheses is left open, so its
  // wording can change without breaking this test.
  EXPECT_EQ(0u, refused.rfind("MGRS \"11SQQQ 8155273261\" is not a position (", 0)) << refused;
  EXPECT_NE(std::string::npos, refused.find("): it stays 11SMT 8155273261")) << refused;
  EXPECT_EQ(refused, swTest::asOneLine(driver().widget(editor().mgrsPanel().noteLabel()->hostObject)->text));
  // A refresh and a second read find the restored text, not a newly typed one, so the note has to
  // survive both.
  editor().refresh();
  editor().getPoint(read);
  EXPECT_EQ(refused, editor().mgrsPanel().noteText());
  type(editor().mgrsPanel().eastingNorthingField(), "8155373261");
  editor().getPoint(read);
  EXPECT_EQ("", editor().mgrsPanel().noteText());
  EXPECT_EQ("", swTest::asOneLine(driver().widget(editor().mgrsPanel().noteLabel()->hostObject)->text));
}

// A comma separates degrees, minutes and seconds: minutes or seconds of 60 or more are
// no angle and are refused by name, and the line under the fields says what a typed
// angle was read as ("48,5" is 48 degrees 5 minutes); plain decimals and the texts the
// panel wrote itself need no line.
TEST_F(PointEntryTest, CommaAndMinuteFormsAreReadOrRefusedAndTheReadingIsShown)
{
  editor().setPointConverter(nullptr);
  const korvCore::Vec3 start(34.1 * kDegToRad, -117.2 * kDegToRad, 50.0);
  editor().setPoint(start);
  EXPECT_EQ("", editor().llaPanel().noteText()) << "the panel's own texts";
  // The rows run in order on one editor and build on each other. The longitude "7,5 W" from the
  // second row stays in its field, and in the note, until the last row types "8". The latitude
  // 48.5 from the third row is what the two refused texts fall back to.
  const struct
  {
    const char* lat;
    const char* lon;      // null: the longitude field is left as it is
    // For a refused text this is the value held before it. For "10,30,59.5" it is 10 + 0.5 +
    // 0.016528, about 10.516528.
    double latDegrees;    // what the point holds after
    const char* note;     // the line under the fields; "...": what the latitude field shows again
  } cases[] = {
      {"48,5", nullptr, 48.0 + 5.0 / 60.0, "Lat 48,5 is 48\xC2\xB0 05' 00.00\" N"},
      {"10,30,59.5", "7,5 W", 10.0 + 30.0 / 60.0 + 59.5 / 3600.0,
       "Lat 10,30,59.5 is 10\xC2\xB0 30' 59.50\" N; Lon 7,5 W is 7\xC2\xB0 05' 00.00\" W"},
      {"48.5", nullptr, 48.5, "Lon 7,5 W is 7\xC2\xB0 05' 00.00\" W"},
      {"36,85", nullptr, 48.5,
       "Latitude \"36,85\" is not an angle: minutes 85 are not below 60 (a comma separates degrees, minutes and "
       "seconds; a decimal is written with a point): it stays ...; Lon 7,5 W is 7\xC2\xB0 05' 00.00\" W"},
      {"12 30 60", "8", 48.5, "Latitude \"12 30 60\" is not an angle: seconds 60 are not below 60: it stays ..."},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.lat);
    type(editor().llaPanel().latitudeField(), c.lat);
    if (c.lon != nullptr)
      type(editor().llaPanel().longitudeField(), c.lon);
    korvCore::Vec3 read;
    editor().getPoint(read);
    EXPECT_NEAR(c.latDegrees * kDegToRad, read.lat(), 1e-12);
    std::string note = c.note;
    const std::size_t dots = note.find("...");
    // The latitude field is read after getPoint has restored it, so the expected note follows the
    // panel's own format for the kept angle.
    if (dots != std::string::npos)
      note.replace(dots, 3, text(editor().llaPanel().latitudeField()));
    EXPECT_EQ(note, editor().llaPanel().noteText());
    EXPECT_EQ(note, swTest::asOneLine(driver().widget(editor().llaPanel().noteLabel()->hostObject)->text));
  }
  // A point shown by the panel clears the line.
  editor().setPoint(start);
  EXPECT_EQ("", editor().llaPanel().noteText());
}

// The points list reads what is typed as the editor does: "48,5" is 48 degrees 5 minutes.
TEST_F(PointEntryTest, APointTypedWithCommasReachesTheContainerAsDegreesAndMinutes)
{
  VectorContainer container;
  OverlayEditor::PointsGui& panel = points(&container);
  panel.setPointConverter(nullptr);
  // The list is empty, so a point has to be inserted before typing can edit one.
  ASSERT_TRUE(driver().click(panel.insertButton()->hostObject));
  type(panel.pointEditor().llaPanel().latitudeField(), "48,5");
  ASSERT_EQ(1u, container.points.size());
  EXPECT_NEAR((48.0 + 5.0 / 60.0) * kDegToRad, container.points[0].lat(), 1e-12);
  EXPECT_EQ("Lat 48,5 is 48\xC2\xB0 05' 00.00\" N", panel.pointEditor().llaPanel().noteText());
}

// A latitude or longitude that shows as zero reads north and east (a new shape starts
// a hair off 0); one that shows digits keeps its side.
TEST_F(PointEntryTest, AZeroLatitudeAndLongitudeReadNorthAndEast)
{
  prefs_->setGeodeticUnits(UTILS::UNITS_DEGREES);
  editor().setPointConverter(nullptr);
  // The values are radians. -1e-12 rounds to zero at six decimals, and -0.0 equals zero but
  // carries a minus sign, so neither may show S or W. -1e-6 is about -0.0000573 degrees, which
  // still shows digits and keeps its side.
  const struct
  {
    double lat, lon;
    const char* latText;
    const char* lonText;
  } cases[] = {
      {-1e-12, -1e-12, "0.000000 N", "0.000000 E"},
      {-0.0, -0.0, "0.000000 N", "0.000000 E"},
      {-1e-6, -1e-6, "0.000057 S", "0.000057 W"},
  };
  for (const auto& c : cases)
  {
    editor().setPoint(korvCore::Vec3(c.lat, c.lon, 0.0));
    EXPECT_EQ(c.latText, text(editor().llaPanel().latitudeField())) << c.lat;
    EXPECT_EQ(c.lonText, text(editor().llaPanel().longitudeField())) << c.lon;
  }
}

TEST_F(PointEntryTest, TitleAndButtonsFollowTheCurrentPoint)
{
  // The index may equal the number of points, which is the new-point position. Previous needs an
  // index above 0; Next and Delete need an index below the number of points.
  struct Case
  {
    int points;
    int index;  // reached with Next from 0
    const char* title;
    bool previous, next, remove;
  };
  const Case cases[] = {
      {0, 0, "New Point", false, false, false},
      {1, 0, "Point 1 of 1", false, true, true},
      {1, 1, "New Point", true, false, false},
      {3, 0, "Point 1 of 3", false, true, true},
      {3, 1, "Point 2 of 3", true, true, true},
      {3, 2, "Point 3 of 3", true, true, true},
      {3, 3, "New Point", true, false, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.points) + " points, index " + std::to_string(c.index));
    VectorContainer container;
    for (int i = 0; i < c.points; ++i)
      container.points.emplace_back(0.1 * i, 0.2, 10.0 * i);
    OverlayEditor::PointsGui& panel = points(&container);
    panel.setPointConverter(nullptr);
    // Stepping with the button instead of setting the index also proves that Next reaches the
    // new-point position after the last point.
    for (int i = 0; i < c.index; ++i)
      ASSERT_TRUE(driver().click(panel.nextButton()->hostObject));
    EXPECT_EQ(static_cast<unsigned long>(c.index), panel.currentIndex());
    EXPECT_EQ(c.title, title());
    EXPECT_EQ(c.previous, enabled(panel.previousButton()));
    EXPECT_EQ(c.next, enabled(panel.nextButton()));
    EXPECT_EQ(c.remove, enabled(panel.deleteButton()));
    EXPECT_TRUE(enabled(panel.insertButton()));
  }
}

TEST_F(PointEntryTest, InsertEditAndDeleteReachTheContainer)
{
  prefs_->setGeodeticUnits(UTILS::UNITS_DEGREES);
  VectorContainer container;
  OverlayEditor::PointsGui& panel = points(&container);
  panel.setPointConverter(nullptr);
  // The new-point position shows the eye's position at altitude 0.
  korvCore::Vec3 eye;
  OverlayEditor::Utils::getDefaultLla(eye);
  korvCore::Vec3 shown;
  panel.pointEditor().getPoint(shown);
  // Six decimals of a degree round by at most 5e-7 degrees, about 8.7e-9 radians, which fits the
  // tolerance.
  EXPECT_NEAR(eye.lat(), shown.lat(), 1e-8);

  ASSERT_TRUE(driver().click(panel.insertButton()->hostObject));
  ASSERT_EQ(1u, container.points.size());
  EXPECT_EQ("Point 1 of 1", title());

  type(panel.pointEditor().llaPanel().latitudeField(), "10.5");
  // Typing changes the current point in place, so the count must stay at one.
  ASSERT_EQ(1u, container.points.size());
  EXPECT_NEAR(10.5 * kDegToRad, container.points[0].lat(), 1e-12);

  // Insert goes before the current point, which the new one becomes.
  type(panel.pointEditor().llaPanel().latitudeField(), "-3");
  ASSERT_TRUE(driver().click(panel.insertButton()->hostObject));
  ASSERT_EQ(2u, container.points.size());
  EXPECT_NEAR(-3.0 * kDegToRad, container.points[0].lat(), 1e-12);
  EXPECT_EQ("Point 1 of 2", title());

  // Delete the last point: the index stays and is now the new-point position.
  ASSERT_TRUE(driver().click(panel.nextButton()->hostObject));
  ASSERT_TRUE(driver().click(panel.deleteButton()->hostObject));
  EXPECT_EQ(1u, container.points.size());
  // Two points with index 1 current become one point with index 1, and an index equal to the count
  // is the new-point position.
  EXPECT_EQ(1u, panel.currentIndex());
  EXPECT_EQ("New Point", title());

  // refresh beyond the points keeps the index; setPoints with the same container too.
  panel.refresh(0);
  EXPECT_EQ(0u, panel.currentIndex());
  panel.refresh(9);
  EXPECT_EQ(0u, panel.currentIndex());
  ASSERT_TRUE(driver().click(panel.nextButton()->hostObject));
  // Passing the same container again must not send the user back to the first point.
  panel.setPoints(&container);
  EXPECT_EQ(1u, panel.currentIndex());
  panel.setPoints(nullptr);
  EXPECT_EQ("New Point", title());
  EXPECT_FALSE(enabled(panel.deleteButton()));
}
}
