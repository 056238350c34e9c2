// The calculation cache: entries of the watched platforms relative to the source,
// their names, the datum of their altitudes, the magnetic variance and toMagnetic.

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "framework/binding/PIRecords.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidPreferences.h"
#include "plugins/proximap/SRTCache.h"
#include "plugins/proximap/SRTPoint.h"
#include "plugins/proximap/tests/ProximapTestSupport.h"

namespace
{
using proximapTest::DEG;
using proximapTest::ProximapTest;

constexpr double TWO_PI = 6.283185307179586;

// Each test drives one SRTCache with update() and reads the entries back with get(). The two fakes
// replace host services with handlers that capture this fixture, so a test can change what the
// next update sees.
class CacheTest : public ProximapTest
{
protected:
  // The host's magnetic variance (service 403) answers `variance` from now on.
  void fakeVariance(double variance)
  {
    // The value goes into a member because the handler runs long after this call has returned; it
    // reads the member anew at each request.
    variance_ = variance;
    host().serve(
        403, korvStandin::RecordKind::CatchAll,
        [this](korvStandin::ServiceRequest& r) -> void* {
          auto& record = r.as<PI_DATA_CATCHALL>();
          // The handler writes the answer over the first double of the request, so a record
          // without doubles is left alone.
          if (!record.doubles.empty())
            record.doubles[0] = variance_;
          return nullptr;
        },
        "test");
  }

  // The host's points (service 256) come from `geoid`: ellipsoid altitudes, and 30 m
  // lower above mean sea level, as a host with a geoid model answers.
  void fakeGeoid()
  {
    host().serve(
        256, korvStandin::RecordKind::DataStruct,
        [this](korvStandin::ServiceRequest& r) -> void* {
          // A non-null return tells the caller that the request failed. The variable is static so
          // that its address stays valid after the handler has returned.
          static int failed = 0;
          auto& record = r.as<PIData::PI_DATA_STRUCT>();
          const auto found = geoid_.find(record.id);
          if (found == geoid_.end() || record.secondPointer == nullptr || record.firstPointer == nullptr)
            return &failed;
          const auto* frame = static_cast<const PIData::PICoordReferenceFrame*>(record.firstPointer);
          // This has to be a copy: lowering the stored point itself would take another 30 m off at
          // every request above mean sea level.
          PIData::PIPlatformPoint point = found->second;
          if (frame->verticalDatum == PIData::PI_VERTDATUM_MSL)
            point.position.z -= 30.0;
          // The answer carries the frame that was asked for, so the altitude and the datum it is
          // labelled with agree.
          point.frame = *frame;
          *static_cast<PIData::PIPlatformPoint*>(record.secondPointer) = point;
          return nullptr;
        },
        "test");
  }

  void SetUp() override
  {
    // The base fixture comes first because the SRTCache constructor already asks the host for the
    // magnetic variance.
    ProximapTest::SetUp();
    cachePtr = std::make_unique<SRTCache>();
  }
  void TearDown() override
  {
    // The cache goes while the base fixture's host is still up, the reverse of the order in SetUp.
    cachePtr.reset();
    ProximapTest::TearDown();
  }

  std::unique_ptr<SRTCache> cachePtr;
  double variance_ = 0.0;
  std::map<std::uint64_t, PIData::PIPlatformPoint> geoid_;
};

TEST_F(CacheTest, TheSourceHasAnEntryAtDistanceZeroAndTheOthersLieRelativeToIt)
{
  const auto reference = platform("Reference", 30.0, 40.0, 100.0, 0.0, 10.0);
  // The last two arguments are the east and north velocity. The reference moves north at 10 m/s
  // and this platform south at 20 m/s from a place north of it, so the two approach each other.
  const auto other = platform("Other", 30.01, 40.0, 500.0, 0.0, -20.0);
  cachePtr->update(reference, {reference, other}, false);
  EXPECT_EQ(reference, cachePtr->getSourceID());
  const SRTCache::CacheEntry* source = cachePtr->get(reference);
  ASSERT_NE(nullptr, source);
  EXPECT_EQ(0.0, source->groundDistance);
  EXPECT_EQ(0, source->closingState);
  EXPECT_TRUE(source->hasSource);
  EXPECT_EQ("Reference", source->name);
  EXPECT_NEAR(10.0, source->speed, 1e-12);

  const SRTCache::CacheEntry* entry = cachePtr->get(other);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(other, entry->id);
  EXPECT_EQ("Other", entry->name);
  // 0.01 degrees of latitude near 30 N is about 1109 m.
  EXPECT_NEAR(1109.0, entry->groundDistance, 2.0);
  // A bearing of due north may come out just above 0 or just below a full turn. Adding 0.1 before
  // fmod moves both cases to about 0.1, and taking it off again gives about 0; without the shift,
  // 6.2831853 would fail.
  EXPECT_NEAR(0.0, std::fmod(entry->bearingFromSource + 0.1, TWO_PI) - 0.1, 1e-6);
  EXPECT_NEAR(M_PI, entry->bearingToSource, 1e-6);
  EXPECT_EQ(1, entry->closingState);
  EXPECT_NEAR(M_PI, entry->course, 1e-12);
  EXPECT_EQ(500.0, entry->altitude);
  EXPECT_EQ(500.0, entry->ellipsoidAltitude);
  EXPECT_FALSE(entry->drawAssociation);
  EXPECT_EQ(nullptr, cachePtr->get(12345));
}

TEST_F(CacheTest, NoScenarioNoIdsOrNoSourceEmptyTheCacheAndKeepTheVariance)
{
  const auto a = platform("A", 10.0, 10.0);
  fakeVariance(0.2);
  cachePtr->update(a, {a}, false);
  ASSERT_NE(nullptr, cachePtr->get(a));
  EXPECT_DOUBLE_EQ(0.2, cachePtr->magneticVariance());
  // The new value must arrive through a later update that has a scenario, a source and ids. The
  // last update below has no scenario, so a cache that reset its variance while emptying itself
  // would fail the final check.
  fakeVariance(0.5);

  cachePtr->update(a, {}, false);
  EXPECT_EQ(nullptr, cachePtr->get(a));
  cachePtr->update(a, {a}, false);
  // The update just before filled the cache again, so the entry that is missing after this one was
  // removed because of the zero source id.
  cachePtr->update(0, {a}, false);
  EXPECT_EQ(nullptr, cachePtr->get(a));
  EXPECT_EQ(0u, cachePtr->getSourceID());
  cachePtr->update(a, {a}, false);
  scenario().clear();
  cachePtr->update(a, {a}, false);
  EXPECT_EQ(nullptr, cachePtr->get(a));
  EXPECT_DOUBLE_EQ(0.5, cachePtr->magneticVariance());  // from the one update that computed
}

TEST_F(CacheTest, WithoutTheSourcesPointTheEntriesHoldOnlyTheirOwnValues)
{
  const auto a = platform("A", 10.0, 10.0, 0.0, 3.0, 4.0);
  // A header with a null point makes a platform that exists in the scenario but has no position.
  PIData::PIPlatformHeader header;
  header.name = "silent";
  const auto silent = PIData::createPlatform(&header, nullptr);
  cachePtr->update(silent, {a, silent}, false);
  EXPECT_EQ(nullptr, cachePtr->get(silent));  // the host has no point: no entry
  const SRTCache::CacheEntry* entry = cachePtr->get(a);
  ASSERT_NE(nullptr, entry);
  EXPECT_FALSE(entry->hasSource);
  // None of the three values can be negative, so a sum of zero means that each one is zero.
  EXPECT_EQ(0.0, entry->groundDistance + entry->bearingFromSource + entry->bearingToSource);
  // The speed comes from the platform's own velocity, 3 east and 4 north, and needs no source.
  EXPECT_EQ(5.0, entry->speed);
}

TEST_F(CacheTest, AltitudesAreAboveMeanSeaLevelOnlyWithTheOption)
{
  fakeGeoid();
  PIData::PIPlatformPoint p;
  // Positions are latitude and longitude in radians and altitude in metres. No platform is created
  // for ids 1 and 2; their points come from the map through the fake service.
  p.position = PIData::PIPoint{0.5, 0.5, 1000.0};
  p.velocity = PIData::PIPoint{0.0, 0.0, 0.0};
  geoid_[1] = p;
  p.position = PIData::PIPoint{0.5001, 0.5, 2000.0};
  geoid_[2] = p;

  cachePtr->update(1, {1, 2}, false);
  ASSERT_NE(nullptr, cachePtr->get(2));
  EXPECT_EQ(2000.0, cachePtr->get(2)->altitude);
  EXPECT_EQ(2000.0, cachePtr->get(2)->point.position.z);
  EXPECT_EQ(2000.0, cachePtr->get(2)->ellipsoidAltitude);

  cachePtr->update(1, {1, 2}, true);
  // 2000 m less the 30 m of the fake geoid. The altitude and the stored point change datum
  // together, while ellipsoidAltitude keeps the 2000 m whatever the option says.
  EXPECT_EQ(1970.0, cachePtr->get(2)->altitude);
  EXPECT_EQ(1970.0, cachePtr->get(2)->point.position.z);
  EXPECT_EQ(2000.0, cachePtr->get(2)->ellipsoidAltitude);
  EXPECT_TRUE(cachePtr->get(2)->hasSource);
}

TEST_F(CacheTest, AHostWithoutMeanSeaLevelGivesEllipsoidAltitudesAndKeepsTheRelations)
{
  // The stand-in has no geoid: it refuses points above mean sea level.
  const auto a = platform("A", 10.0, 10.0, 100.0);
  const auto b = platform("B", 10.01, 10.0, 700.0);
  cachePtr->update(a, {a, b}, true);
  ASSERT_NE(nullptr, cachePtr->get(b));
  EXPECT_EQ(700.0, cachePtr->get(b)->altitude);
  EXPECT_TRUE(cachePtr->get(b)->hasSource);
  // The platforms are 0.01 degrees of latitude apart, about 1106 m, so the refused datum has not
  // cost the entry its distance.
  EXPECT_GT(cachePtr->get(b)->groundDistance, 1000.0);
}

TEST_F(CacheTest, APlatformLeavingTheSetLosesItsDrawFlag)
{
  const auto a = platform("A", 10.0, 10.0);
  const auto b = platform("B", 10.0, 10.1);
  cachePtr->update(a, {a, b}, false);
  cachePtr->setDrawAssociationFlag(b, true);
  cachePtr->setDrawAssociationFlag(999, true);  // no entry: nothing
  // The flag belongs to the entry and has to survive an update that still contains the id, or
  // lines would vanish at every refresh.
  cachePtr->update(a, {a, b}, false);
  EXPECT_TRUE(cachePtr->get(b)->drawAssociation);
  cachePtr->update(a, {a}, false);
  EXPECT_EQ(nullptr, cachePtr->get(b));
  // The platform comes back with a new entry, whose flag starts as false.
  cachePtr->update(a, {a, b}, false);
  EXPECT_FALSE(cachePtr->get(b)->drawAssociation);
}

TEST_F(CacheTest, NamesComeFromTheAliasWhenInUseElseFromTheHeader)
{
  const auto a = platform("A", 10.0, 10.0);
  const auto b = platform("B", 10.0, 10.1);
  const auto c = platform("C", 10.0, 10.2);
  PIData::setObjectAlias(b, "Bee");
  PIKorvid::setUseAlias(b, true);
  PIKorvid::setUseAlias(c, true);  // in use, but empty
  cachePtr->update(a, {a, b, c}, false);
  EXPECT_EQ("A", cachePtr->get(a)->name);
  EXPECT_EQ("Bee", cachePtr->get(b)->name);
  // An alias that is in use but empty falls back to the header's name, so the label is not left
  // blank.
  EXPECT_EQ("C", cachePtr->get(c)->name);

  // A name once read stays, unless the alias is in use.
  PIData::PIPlatformHeader header;
  header.name = "A renamed";
  PIData::updateHeader(a, &header);
  PIData::setObjectAlias(b, "Bumble");
  cachePtr->update(a, {a, b, c}, false);
  EXPECT_EQ("A", cachePtr->get(a)->name);
  EXPECT_EQ("Bumble", cachePtr->get(b)->name);
}

TEST_F(CacheTest, ToMagneticAddsTheVarianceAndWrapsIntoOneTurn)
{
  const auto a = platform("A", 10.0, 10.0);
  fakeVariance(20.0 * DEG);
  cachePtr->update(a, {a}, false);
  // 350 + 20 = 370 degrees, which wraps to 10.
  EXPECT_NEAR(10.0 * DEG, cachePtr->toMagnetic(350.0 * DEG), 1e-12);
  EXPECT_NEAR(30.0 * DEG, cachePtr->toMagnetic(10.0 * DEG), 1e-12);

  fakeVariance(-20.0 * DEG);
  cachePtr->update(a, {a}, false);
  // 10 - 20 = -10 degrees, which wraps to 350.
  EXPECT_NEAR(350.0 * DEG, cachePtr->toMagnetic(10.0 * DEG), 1e-12);

  fakeVariance(0.0);
  cachePtr->update(a, {a}, false);
  struct Row
  {
    double in;
    double out;
  };
  // With a variance of zero only the wrapping is left. Angles very close to a whole turn must
  // become 0: plain wrapping would turn -1e-12 into just under a full turn and leave 1e-11 in the
  // third row, and both miss the tolerance of 1e-12.
  const Row rows[] = {{TWO_PI, 0.0}, {-1e-12, 0.0}, {2.0 * TWO_PI + 1e-11, 0.0}, {-0.5, TWO_PI - 0.5},
                      {1.0, 1.0},   {-3.0 * TWO_PI, 0.0}};
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.in);
    EXPECT_NEAR(row.out, cachePtr->toMagnetic(row.in), 1e-12);
    EXPECT_GE(cachePtr->toMagnetic(row.in), 0.0);
    // The upper bound is exclusive, so a full turn itself has to come out as 0.
    EXPECT_LT(cachePtr->toMagnetic(row.in), TWO_PI);
  }
}

// A variance the host does not give is unknown, and so is every magnetic angle,
// until a known one comes again: a stale or zero variance would show true angles
// as magnetic.
TEST_F(CacheTest, AnUnknownVarianceFromTheHostMakesMagneticAnglesUnknown)
{
  const auto a = platform("A", 10.0, 10.0);
  fakeVariance(0.25);
  cachePtr->update(a, {a}, false);
  EXPECT_EQ(0.25, cachePtr->magneticVariance());
  // The host's marker for an invalid number, NaN and infinity are three forms of unknown. The
  // cache turns each into NaN, so a caller needs only one test, and the sum in toMagnetic carries
  // the NaN on.
  for (double unknown : {PIData::PI_INVALID_DOUBLE, std::nan(""), HUGE_VAL})
  {
    SCOPED_TRACE(unknown);
    fakeVariance(unknown);
    cachePtr->update(a, {a}, false);
    EXPECT_TRUE(std::isnan(cachePtr->magneticVariance()));
    EXPECT_TRUE(std::isnan(cachePtr->toMagnetic(1.0)));
  }
  fakeVariance(0.25);
  cachePtr->update(a, {a}, false);
  EXPECT_NEAR(1.25, cachePtr->toMagnetic(1.0), 1e-15);

  // A host that leaves the record as it was (the latitude in the answer's place)
  // gives no variance either: at the scenario origin, and at a source without a point.
  host().serve(
      403, korvStandin::RecordKind::CatchAll, [](korvStandin::ServiceRequest&) -> void* { return nullptr; }, "test");
  // The handler above reports success, so the return value alone cannot show that the variance is
  // missing.
  SRTCache fresh;
  EXPECT_TRUE(std::isnan(fresh.magneticVariance()));
  PIData::PIPlatformHeader header;
  header.name = "silent";
  const auto silent = PIData::createPlatform(&header, nullptr);
  cachePtr->update(silent, {silent}, false);
  EXPECT_TRUE(std::isnan(cachePtr->magneticVariance()));
}

TEST_F(CacheTest, ANewCacheTakesTheVarianceAtTheScenarioOriginAndWithoutASourcePointAgain)
{
  fakeVariance(0.125);
  // The constructor fetches this value by itself; no update has run yet.
  SRTCache fresh;
  EXPECT_EQ(0.125, fresh.magneticVariance());
  PIData::PIPlatformHeader header;
  header.name = "silent";
  const auto silent = PIData::createPlatform(&header, nullptr);
  // The changed value shows that the update asks again even though its source has no point,
  // instead of keeping the constructor's 0.125.
  fakeVariance(0.375);
  fresh.update(silent, {silent}, false);
  EXPECT_EQ(0.375, fresh.magneticVariance());

  scenario().clear();
  fakeVariance(0.5);
  SRTCache beforeAnyScenario;
  // Without a scenario the variance is 0, neither NaN nor the 0.5 that the host would answer.
  EXPECT_EQ(0.0, beforeAnyScenario.magneticVariance());
}

TEST_F(CacheTest, TheRealHostsVarianceIsTheWorldMagneticModelsAtTheSource)
{
  const auto a = platform("A", 45.0, -75.0);
  cachePtr->update(a, {a}, false);
  // Ottawa: some 13 degrees west.
  EXPECT_LT(cachePtr->magneticVariance(), -5.0 * DEG);
  // No fake is installed here. West counts as negative, and the bounds are wide because only the
  // sign and the rough size matter.
  EXPECT_GT(cachePtr->magneticVariance(), -20.0 * DEG);
}
}

namespace
{
TEST_F(CacheTest, ResultsFollowEveryMoveOfThePlatformOrTheSource)
{
  const auto a = platform("A", 10.0, 10.0);
  const auto b = platform("B", 10.01, 10.0);
  cachePtr->update(a, {a, b}, false);
  const double first = cachePtr->get(b)->groundDistance;
  cachePtr->update(a, {a, b}, false);
  // Nothing has moved, so the result must be the same to the last bit.
  EXPECT_EQ(first, cachePtr->get(b)->groundDistance);
  move(b, 10.02, 10.0);
  cachePtr->update(a, {a, b}, false);
  // The platform went from 0.01 to 0.02 degrees north of the source, which doubles the distance.
  EXPECT_NEAR(2.0 * first, cachePtr->get(b)->groundDistance, 1.0);
  move(a, 10.03, 10.0);  // the source moves: every entry follows
  cachePtr->update(a, {a, b}, false);
  // The source is now at 10.03 and the platform at 10.02, so the gap is 0.01 degrees again, with
  // the source to the north this time.
  EXPECT_NEAR(first, cachePtr->get(b)->groundDistance, 1.0);
  EXPECT_NEAR(0.0, cachePtr->get(b)->bearingToSource, 1e-6);
}
}
