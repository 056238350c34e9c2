// Association lines and labels on the stand-in host's scene: label texts, the
// lines' look, the label point against CartConvert, and the lifecycle of the host
// objects.

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "core/Calculations.h"
#include "pluginutils/CategoryData.h"
#include "plugins/proximap/SRTCache.h"
#include "plugins/proximap/SRTFormat.h"
#include "plugins/proximap/SRTGraphics.h"
#include "plugins/proximap/SRTSettings.h"
#include "plugins/proximap/tests/ProximapTestSupport.h"

namespace
{
using proximapTest::DEG;
using proximapTest::ProximapTest;

constexpr double NM = 1852.0;
constexpr double FT = 0.3048;
constexpr double EARTH_RADIUS = 6371000.0;

class GraphicsTest : public ProximapTest
{
protected:
  void SetUp() override
  {
    ProximapTest::SetUp();
    cachePtr = std::make_unique<SRTCache>();
    settings = std::make_unique<SRTSettings>(foxtest::app(), manager);
    // The graphics is built last because it works on these same settings and cache objects: the
    // tests change them afterwards and expect the next update to follow.
    graphics = std::make_unique<SRTGraphics>(*settings, cache());
  }
  void TearDown() override
  {
    // The graphics goes first, because its destructor removes its lines and labels from the host,
    // which must still exist.
    graphics.reset();
    settings.reset();
    cachePtr.reset();
    ProximapTest::TearDown();
  }

  // A platform `distance` metres from the reference (at 20 N, 30 E, altitude 0) along
  // the geodesic of `azimuthDeg`, at altitude `alt`.
  std::uint64_t platformFromReference(const std::string& name, double azimuthDeg, double distance, double alt)
  {
    double lat = 0.0;
    double lon = 0.0;
    // The direct geodesic gives radians, while platform() takes degrees.
    korvCore::sodanoDirect(20.0 * DEG, 30.0 * DEG, 0.0, distance, azimuthDeg * DEG, &lat, &lon);
    return platform(name, lat / DEG, lon / DEG, alt);
  }

  // Sets the reference, refreshes the cache with `ids`, flags every other id and
  // draws.
  void draw(std::uint64_t reference, const std::set<std::uint64_t>& ids, bool flag = true)
  {
    settings->setReference(reference);
    // The order matters: setDrawAssociationFlag does nothing for an id without an entry, so the
    // cache is refreshed before the flags are set, and the graphics reads both afterwards.
    cache().update(reference, ids, settings->useMslAlt);
    // With flag set to false, the flags of an earlier draw stay as they are for ids still in the
    // set.
    if (flag)
    {
      for (auto id : ids)
        cache().setDrawAssociationFlag(id, true);
    }
    graphics->update(ids);
  }

  const korvStandin::SceneObjects& scene() { return display().scene(); }

  std::string onlyLabel()
  {
    // ASSERT cannot be used in a function that returns a value, so the check goes on after a
    // failure and the next line has to handle an empty scene.
    EXPECT_EQ(1u, scene().landmarks().size());
    return scene().landmarks().empty() ? "" : scene().landmarks().begin()->second.record.labelString;
  }

  SRTCache& cache() { return *cachePtr; }

  CategoryManager manager;
  std::unique_ptr<SRTCache> cachePtr;
  std::unique_ptr<SRTSettings> settings;
  std::unique_ptr<SRTGraphics> graphics;
};

TEST_F(GraphicsTest, TheLabelGivesBearingRangeAndAltitudeInTheChosenUnits)
{
  const auto reference = platform("Ref", 20.0, 30.0);
  const auto target = platformFromReference("Target", 45.4, 12.6 * NM, 1234.56 * FT);
  settings->distanceUnits = 26;
  settings->altitudeUnits = 24;
  settings->useMslAlt = true;  // the stand-in has no geoid: the altitude stays the ellipsoid's
  draw(reference, {reference, target});
  // Bearing and range are rounded to whole numbers, 45.4 to 45 and 12.6 to 13, and the altitude to
  // one decimal, 1234.56 to 1234.6. The degree sign is the single byte B0, and the space after it
  // ends the hex escape.
  EXPECT_EQ("45\xB0 T 13 nm 1234.6 ft MSL", onlyLabel());

  struct Row
  {
    const char* name;
    bool includeAltitude, includeDatum, msl, toReference;
    const char* label;
  };
  // The datum is shown only together with the altitude: the first row asks for it and gets
  // neither. The last row turns the bearing round, 45.4 + 180 = 225.4, shown as 225.
  const Row rows[] = {
      {"no altitude", false, true, true, false, "45\xB0 T 13 nm"},
      {"no datum", true, false, true, false, "45\xB0 T 13 nm 1234.6 ft"},
      {"ellipsoid", true, true, false, false, "45\xB0 T 13 nm 1234.6 ft HAE"},
      {"to the reference", false, false, false, true, "225\xB0 T 13 nm"},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.name);
    settings->includeAltitude = row.includeAltitude;
    settings->includeVerticalDatum = row.includeDatum;
    settings->useMslAlt = row.msl;
    settings->useToRefHeading = row.toReference;
    // The target keeps the flag from the first draw, so its label is updated and not lost.
    draw(reference, {reference, target}, false);
    EXPECT_EQ(row.label, onlyLabel());
  }
}

TEST_F(GraphicsTest, BearingsAndRangesRoundHalfAwayFromZero)
{
  const auto reference = platform("Ref", 20.0, 30.0);
  settings->includeAltitude = false;
  settings->distanceUnits = 20;
  struct Row
  {
    double azimuth;
    double distance;
    const char* label;
  };
  // Rounding comes after the bearing has been brought into one turn, so 359.6 is shown as 360 and
  // not as 0.
  const Row rows[] = {{359.6, 1000.0, "360\xB0 T 1000 m"},
                      {359.4, 1000.0, "359\xB0 T 1000 m"},
                      {0.2, 1000.6, "0\xB0 T 1001 m"},
                      {90.0, 1000.4, "90\xB0 T 1000 m"}};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.label);
    const auto target = platformFromReference("T", row.azimuth, row.distance, 0.0);
    draw(reference, {reference, target});
    EXPECT_EQ(row.label, onlyLabel());
    draw(reference, {reference});  // clears it
  }
  settings->distanceUnits = 26;
  // The extra centimetre keeps the geodesic's small error from pushing the distance below one
  // half, where it would round to 0.
  const auto half = platformFromReference("Half", 10.0, 0.5 * NM + 0.01, 0.0);
  draw(reference, {reference, half});
  EXPECT_EQ("10\xB0 T 1 nm", onlyLabel());
}

TEST_F(GraphicsTest, MagneticBearingsCarryTheLetterM)
{
  // Ottawa, where the variance is some 13 degrees west.
  const auto reference = platform("Ref", 45.0, -75.0);
  double lat = 0.0;
  double lon = 0.0;
  korvCore::sodanoDirect(45.0 * DEG, -75.0 * DEG, 0.0, 5000.0, 100.0 * DEG, &lat, &lon);
  const auto target = platform("T", lat / DEG, lon / DEG);
  settings->includeAltitude = false;
  settings->useMagVar = true;
  draw(reference, {reference, target});
  // The expected text is built from the cache's own magnetic bearing, so this test covers the
  // choice of bearing and its letter, not the variance itself.
  const double magnetic = cache().toMagnetic(cache().get(target)->bearingFromSource) / DEG;
  EXPECT_GT(std::fabs(magnetic - 100.0), 1.0);  // the variance there is a few degrees
  // The range uses the default unit of fresh settings: 5000 m is 5.47 thousand yards, shown as 5.
  EXPECT_EQ(std::to_string(srtRoundHalfAway(magnetic)) + "\xB0 M 5 kyd", onlyLabel());
}

TEST_F(GraphicsTest, LinesRunFromTheReferenceWithTheirStipplesColoursAndFiftySegments)
{
  const auto reference = platform("Ref", 20.0, 30.0, 50.0);
  const auto target = platformFromReference("T", 30.0, 3000.0, 900.0);
  // The three colours differ in every byte, so a swapped colour or byte order would show.
  settings->stipple1Color = 0x11223344;
  settings->stipple2Color = 0x55667788;
  settings->textColor = 0x99AABBCC;
  settings->font = "cour.ttf 9";
  draw(reference, {reference, target});
  ASSERT_EQ(1u, scene().lines().size());
  const korvStandin::AnimatedLine& line = scene().lines().begin()->second;
  EXPECT_DOUBLE_EQ(20.0 * DEG, line.latBegin);
  EXPECT_DOUBLE_EQ(30.0 * DEG, line.lonBegin);
  EXPECT_EQ(50.0, line.altBegin);
  // The end of the line must be exactly the cached point, hence the comparison without a
  // tolerance.
  EXPECT_EQ(cache().get(target)->point.position.x, line.latEnd);
  EXPECT_EQ(cache().get(target)->point.position.y, line.lonEnd);
  EXPECT_EQ(900.0, line.altEnd);
  EXPECT_EQ(0xFF00u, line.stipple1);
  // The two patterns have no bit in common and together fill all 16, so the two colours alternate
  // along the line without gaps or overlap.
  EXPECT_EQ(0x00FFu, line.stipple2);
  EXPECT_EQ(0x11223344u, line.color1);
  EXPECT_EQ(0x55667788u, line.color2);
  EXPECT_EQ(1.0, line.lineWidth);
  EXPECT_EQ(50, line.arcSegments);
  // With no shift the stipple pattern stands still.
  EXPECT_EQ(0.0, line.shiftsPerSecond);
  EXPECT_EQ(0.0, line.beginTime);
  EXPECT_EQ(-1.0, line.endTime);
  EXPECT_FALSE(line.disableDepth);

  ASSERT_EQ(1u, scene().landmarks().size());
  const PIKorvid::PIKorv3dLandmark& label = scene().landmarks().begin()->second.record;
  EXPECT_EQ(0x99AABBCCu, label.textSettings.color);
  EXPECT_EQ("cour.ttf 9", label.textSettings.fontName);
  EXPECT_EQ(0.0, label.scaleVolume.x + label.scaleVolume.y + label.scaleVolume.z);
  EXPECT_EQ(PIData::PI_COORDSYS_LLA, label.referenceFrame.coordSystem);
  EXPECT_EQ(475.0, label.position.z);  // the mean of the two altitudes
  // draw() flagged the reference as well, yet just the target has an association.
  EXPECT_EQ(1u, graphics->associations().size());
  EXPECT_EQ(reference, graphics->associations().at(target)->referenceId);
}

TEST_F(GraphicsTest, TheLabelSitsHalfWayAlongTheLineOfSightAsCartConvertPlacesIt)
{
  const auto rows = proximapTest::readCsv("geometry_geodsolve.csv");
  ASSERT_FALSE(rows.empty());
  const auto reference = platform("Ref", 0.0, 0.0);
  const auto target = platform("T", 0.0, 0.0);
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row[0] + " to " + row[3] + " " + row[4]);
    // The same two platforms are moved for each row, so one label is carried through the whole
    // file.
    move(reference, std::stod(row[1]), std::stod(row[2]));
    move(target, std::stod(row[3]), std::stod(row[4]));
    draw(reference, {reference, target});
    ASSERT_EQ(1u, scene().landmarks().size());
    const PIData::PIPoint& at = scene().landmarks().begin()->second.record.position;
    const double labelLat = std::stod(row[10]) * DEG;
    const double labelLon = std::stod(row[11]) * DEG;
    // The remainder lies between minus and plus half a turn, so a label near the 180 degree
    // meridian matches even if the two longitudes differ by a full turn.
    double dLon = std::remainder(at.y - labelLon, 2.0 * M_PI);
    // The cosine shrinks the longitude difference to its true width at this latitude. For such
    // small offsets, a flat triangle on a sphere is accurate enough.
    const double off = EARTH_RADIUS * std::hypot(at.x - labelLat, dLon * std::cos(labelLat));
    // 1 mm, plus half the geodesic's own tolerance (5e-8 of the distance).
    EXPECT_LT(off, 0.001 + 0.5 * 5e-8 * std::stod(row[5]));
    // The altitude is the mean of the two ends and not the depth of the straight line, which runs
    // below the surface between two points at altitude 0.
    EXPECT_EQ(0.0, at.z);
  }
}

TEST_F(GraphicsTest, ARefusedLineDeletesItsAssociationAndLabelInTheSameUpdate)
{
  const auto reference = platform("Ref", 20.0, 30.0);
  const auto a = platformFromReference("A", 10.0, 1000.0, 0.0);
  const auto b = platformFromReference("B", 20.0, 1000.0, 0.0);
  draw(reference, {reference, a, b});
  ASSERT_EQ(2u, scene().landmarks().size());
  // Just one line is refused, and the test does not rely on which platform it hits: it checks
  // counts only.
  display().refuseNextLine();
  graphics->update({reference, a, b});
  EXPECT_EQ(1u, graphics->associations().size());
  EXPECT_EQ(1u, scene().landmarks().size());
  EXPECT_EQ(1u, scene().lines().size());
  // The flag in the cache has outlived the refusal, so the next update creates the association
  // again.
  graphics->update({reference, a, b});  // tried again
  EXPECT_EQ(2u, scene().landmarks().size());
}

TEST_F(GraphicsTest, DrawLinesOffRemovesEveryLineAndLabelAndKeepsTheFlags)
{
  const auto reference = platform("Ref", 20.0, 30.0);
  const auto a = platformFromReference("A", 10.0, 1000.0, 0.0);
  const auto b = platformFromReference("B", 20.0, 1000.0, 0.0);
  draw(reference, {reference, a, b});
  // This is a copy, because the scene's own map is emptied below and the old ids are needed for
  // the comparison at the end.
  const auto firstLabels = scene().landmarks();
  settings->drawLines = false;
  graphics->update({reference, a, b});
  EXPECT_TRUE(scene().lines().empty());
  EXPECT_TRUE(scene().landmarks().empty());
  // The associations stay while their host objects are gone, which lets the lines come back
  // without new flags.
  EXPECT_EQ(2u, graphics->associations().size());
  EXPECT_TRUE(cache().get(a)->drawAssociation && cache().get(b)->drawAssociation);
  settings->drawLines = true;
  graphics->update({reference, a, b});
  EXPECT_EQ(2u, scene().lines().size());
  ASSERT_EQ(2u, scene().landmarks().size());
  for (const auto& item : scene().landmarks())
    EXPECT_EQ(0u, firstLabels.count(item.first));  // new landmarks
}

TEST_F(GraphicsTest, LabelsStayInPlaceAndGoWithTheirFlagTheirEntryOrTheReference)
{
  const auto reference = platform("Ref", 20.0, 30.0);
  const auto a = platformFromReference("A", 10.0, 1000.0, 0.0);
  draw(reference, {reference, a});
  const int label = scene().landmarks().begin()->first;
  const int line = scene().lines().begin()->first;
  graphics->update({reference, a});
  ASSERT_EQ(1u, scene().landmarks().size());
  EXPECT_EQ(label, scene().landmarks().begin()->first);  // updated in place
  // The line is replaced at every update, so its id must not be kept from one update to the next,
  // unlike the label's.
  EXPECT_NE(line, scene().lines().begin()->first);       // a new line each update
  EXPECT_EQ(1u, scene().lines().size());

  cache().setDrawAssociationFlag(a, false);
  graphics->update({reference, a});
  EXPECT_TRUE(scene().landmarks().empty());
  EXPECT_TRUE(scene().lines().empty());
  cache().setDrawAssociationFlag(a, true);
  graphics->update({reference, a});
  ASSERT_EQ(1u, scene().landmarks().size());
  // Turning the flag off deleted the landmark, so turning it on again has to create one with a new
  // id.
  EXPECT_NE(label, scene().landmarks().begin()->first);

  // No entry for the reference: everything goes.
  cache().update(reference, {a}, false);
  graphics->update({a});
  EXPECT_TRUE(scene().landmarks().empty());
  EXPECT_TRUE(graphics->associations().empty());
  // The reference never has an association of its own.
  draw(reference, {reference});
  EXPECT_TRUE(scene().lines().empty());
}

TEST_F(GraphicsTest, DeletingTheGraphicsRemovesItsHostObjects)
{
  const auto reference = platform("Ref", 20.0, 30.0);
  const auto a = platformFromReference("A", 10.0, 1000.0, 0.0);
  draw(reference, {reference, a});
  ASSERT_EQ(1u, scene().lines().size());
  // Settings and cache are still alive here. The pointer is null afterwards, so the reset in
  // TearDown does nothing.
  graphics.reset();
  EXPECT_TRUE(scene().lines().empty());
  EXPECT_TRUE(scene().landmarks().empty());
}

TEST_F(GraphicsTest, OutsideTheDisplayHostNothingIsDrawn)
{
  host().setApplication(korvStandin::Application::Tavlix);
  // The fixture's graphics was built while the host was still the display, so a second one is
  // built after the switch.
  SRTGraphics outside(*settings, cache());
  const auto reference = platform("Ref", 20.0, 30.0);
  const auto a = platformFromReference("A", 10.0, 1000.0, 0.0);
  settings->setReference(reference);
  cache().update(reference, {reference, a}, false);
  cache().setDrawAssociationFlag(a, true);
  outside.update({reference, a});
  EXPECT_TRUE(scene().lines().empty());
  EXPECT_TRUE(outside.associations().empty());
}

TEST_F(GraphicsTest, UnitLabelsOfTheLabelsOwnTableAndOtherwiseTheUtilityLibrarys)
{
  EXPECT_EQ("kyd", SRTGraphics::unitAbbreviation(29));
  EXPECT_EQ("sm", SRTGraphics::unitAbbreviation(23));
  EXPECT_EQ("dm", SRTGraphics::unitAbbreviation(30));
  EXPECT_EQ("kf", SRTGraphics::unitAbbreviation(32));
  EXPECT_EQ("m/sec", SRTGraphics::unitAbbreviation(40));
  EXPECT_EQ("secs", SRTGraphics::unitAbbreviation(1));
  // A code that no table knows gives an empty text.
  EXPECT_EQ("", SRTGraphics::unitAbbreviation(-7));
}
}

namespace
{
TEST_F(GraphicsTest, LabelsFollowMovesAndSettings)
{
  const auto reference = platform("Ref", 20.0, 30.0);
  const auto target = platformFromReference("T", 90.0, 1000.0, 0.0);
  settings->includeAltitude = false;
  settings->distanceUnits = 20;
  draw(reference, {reference, target});
  EXPECT_EQ("90\xB0 T 1000 m", onlyLabel());
  // The point is copied because the landmark is updated in place; a reference would change along
  // with it.
  const PIData::PIPoint before = scene().landmarks().begin()->second.record.position;
  // A degree of longitude at 20 N is about 104646 m, so the target is now 2000 m east of the
  // reference.
  move(target, 20.0, 30.0 + 2000.0 / 104646.0);
  draw(reference, {reference, target});
  EXPECT_EQ("90\xB0 T 2000 m", onlyLabel());
  EXPECT_NE(before.y, scene().landmarks().begin()->second.record.position.y);
  settings->distanceUnits = 21;
  settings->font = "other.ttf 8";
  draw(reference, {reference, target});
  // The change of unit needs no new association: the same 2000 m now reads 2 km.
  EXPECT_EQ("90\xB0 T 2 km", onlyLabel());
  EXPECT_EQ("other.ttf 8", scene().landmarks().begin()->second.record.textSettings.fontName);
}
}
