// The stand-in host's data store: time series lookups and windows, blending of
// points, the category text, the data callbacks' rules, and what the scenario
// dump shows of points, attributes, categories and callbacks. Also the requests
// the host must refuse without harm.

#include <cmath>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/tests/DataServicesTest.h"
#include "standin/host/data/CategoryQuery.h"
#include "standin/host/data/PointRetrieval.h"
#include "standin/host/data/ScenarioReport.h"

namespace
{
using namespace korvStandin;
using namespace PIData;
using nlohmann::json;

// The smallest element for a TimeSeries: a time to order by, and a tag that tells apart elements
// with equal times.
struct Stamped
{
  double time;
  int tag;
};

// Turns a lookup result into text, so that finding nothing, a null pointer, compares like any
// other expected answer.
std::string tagOf(const Stamped* p) { return p == nullptr ? "none" : std::to_string(p->tag); }

TEST(TimeSeriesLookup, FindsAroundATimeWithEqualTimesInArrivalOrder)
{
  TimeSeries<Stamped> s;
  // Tags 2 and 3 share the time 20.0, which is what makes the order of arrival visible in the
  // lookups.
  for (const Stamped& p : {Stamped{10.0, 1}, Stamped{20.0, 2}, Stamped{20.0, 3}, Stamped{30.0, 4}})
    s.add(p);
  struct Case
  {
    double t;
    std::string atOrBefore, before, atOrAfter, after;
  };
  // At 20.0 the two equal elements separate the four lookups: atOrBefore gives the last of them
  // (3), atOrAfter the first (2), while before and after skip both and give 1 and 4. At 25.0,
  // between elements, the strict and the inclusive lookups agree.
  for (const Case& c : {Case{5.0, "none", "none", "1", "1"}, Case{10.0, "1", "none", "1", "2"},
                        Case{20.0, "3", "1", "2", "4"}, Case{25.0, "3", "3", "4", "4"},
                        Case{30.0, "4", "3", "4", "none"}, Case{35.0, "4", "4", "none", "none"}})
  {
    EXPECT_EQ(tagOf(s.atOrBefore(c.t)), c.atOrBefore) << c.t;
    EXPECT_EQ(tagOf(s.before(c.t)), c.before) << c.t;
    EXPECT_EQ(tagOf(s.atOrAfter(c.t)), c.atOrAfter) << c.t;
    EXPECT_EQ(tagOf(s.after(c.t)), c.after) << c.t;
  }
  // Both ends are inclusive: tags 2, 3 and 4 make three elements.
  const auto window = s.between(20.0, 30.0);
  EXPECT_EQ(window.second - window.first, 3);
  const auto reversed = s.between(30.0, 20.0);
  EXPECT_EQ(reversed.first, reversed.second) << "an end before the start holds nothing";
  // NaN compares false with every number, so a search by order alone has no meaningful place for
  // it; an empty window is expected.
  const auto notANumber = s.between(std::nan(""), 30.0);
  EXPECT_EQ(notANumber.first, notANumber.second);
}

// The azimuths lie 0.1 on either side of half a turn, so the short way between them is 0.2 and its
// middle is at pi. A plain average of the two numbers would give 0, the opposite direction.
TEST(PointBlending, AnglesGoTheShorterWayAndUnknownValuesStayUnknown)
{
  PIBeamPoint a, b, out;
  a.time = 0.0;
  a.azimuth = M_PI - 0.1;
  a.length = 100.0;
  b.time = 10.0;
  b.azimuth = -M_PI + 0.1;
  b.length = PI_INVALID_DOUBLE;
  ASSERT_TRUE(interpolatePoint(a, b, 5.0, out));
  // The absolute value is taken because pi and -pi are the same direction and either may come out.
  EXPECT_NEAR(std::fabs(out.azimuth), M_PI, 1e-12) << "through the back, not through 0";
  EXPECT_EQ(out.length, 100.0) << "a value the later point lacks is the earlier one's";
  // Elevation is set on neither point, so there is nothing to carry over, unlike length.
  EXPECT_EQ(out.elevation, PI_INVALID_DOUBLE);
  EXPECT_EQ(out.time, 5.0);
}

TEST(PointBlending, PlatformPointsInDifferentFramesAreNotBlended)
{
  PIPlatformPoint a, b, out;
  a.time = 0.0;
  b.time = 10.0;
  a.position = PIPoint{0.0, 0.0, 0.0};
  b.position = PIPoint{10.0, 10.0, 10.0};
  // 2.5 is a quarter of the way from 0.0 to 10.0, so x is a quarter of 10.0.
  ASSERT_TRUE(interpolatePoint(a, b, 2.5, out));
  EXPECT_EQ(out.position.x, 2.5);
  // Only the later point changes its frame, which is enough to make the pair unfit for blending.
  b.frame.coordSystem = PI_COORDSYS_LLA;
  EXPECT_FALSE(interpolatePoint(a, b, 2.5, out));
  TimeSeries<PIPlatformPoint> s;
  s.add(a);
  s.add(b);
  // Retrieval does not fail when blending is refused; it falls back to the earlier point, so the
  // time that comes out is 0.0 and not the 2.5 asked for.
  ASSERT_TRUE(retrievePoint(s, PI_RETRIEVE_INTERPOLATE, 2.5, 0.0, true, out));
  EXPECT_EQ(out.time, 0.0) << "the point before, as it is";
  EXPECT_FALSE(retrievePoint(s, 8, 2.5, 0.0, true, out)) << "no such method";
}

TEST(PointBlending, LatitudeAndLongitudeAreAngles)
{
  PIPlatformPoint a, b, out;
  // Both frames must be set alike, or the blend would be refused before any angle is looked at.
  a.frame.coordSystem = b.frame.coordSystem = PI_COORDSYS_LLA;
  a.time = 0.0;
  b.time = 1.0;
  a.position = PIPoint{0.5, M_PI - 0.2, 100.0};
  b.position = PIPoint{0.5, -M_PI + 0.2, 300.0};
  ASSERT_TRUE(interpolatePoint(a, b, 0.5, out));
  // The y values lie 0.4 apart across pi, so halfway is pi with either sign. The z value is no
  // angle and blends linearly: (100 + 300) / 2 = 200.
  EXPECT_NEAR(std::fabs(out.position.y), M_PI, 1e-12) << "across the date line";
  EXPECT_EQ(out.position.z, 200.0);
}

TEST(CategoryText, ParsesClausesAndRefusesMalformedText)
{
  std::vector<CategoryClause> clauses;
  std::string error;
  // Blanks around names and values are dropped, and the semicolon at the end adds no third clause.
  ASSERT_TRUE(parseCategoryText(" Platform Type = Aircraft ; Data Format ;", clauses, error)) << error;
  ASSERT_EQ(clauses.size(), 2u);
  EXPECT_EQ(clauses[0].category, "Platform Type");
  // The fallback "?" keeps a missing value distinct from an empty one, which matters for the Note
  // clause below.
  EXPECT_EQ(clauses[0].value.value_or("?"), "Aircraft");
  EXPECT_EQ(clauses[1].category, "Data Format");
  EXPECT_FALSE(clauses[1].value.has_value());
  // The vector still holds two clauses from the parse above; finding Note's value at index 0 shows
  // that a successful parse replaces the contents instead of appending.
  ASSERT_TRUE(parseCategoryText("Note=", clauses, error));
  EXPECT_EQ(clauses[0].value.value_or("?"), "") << "an empty value is a value";

  // Nothing at all, only separators, a value without a name, and a good clause followed by a bad
  // one. The last would leave a partial result if clauses were stored as they are read.
  for (const char* bad : {"", " ; ", "=Aircraft", "Platform Type=Aircraft; =x"})
  {
    // A clause put in beforehand shows whether a failed parse touched the caller's vector.
    std::vector<CategoryClause> untouched{CategoryClause{"kept", std::nullopt}};
    EXPECT_FALSE(parseCategoryText(bad, untouched, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    EXPECT_EQ(untouched.size(), 1u) << "nothing half-parsed: " << bad;
  }

  std::vector<CategoryClause> both;
  ASSERT_TRUE(parseCategoryText("A=1;B", both, error));
  // A clause with a value needs that exact value, while B, given without one, only has to be
  // present. So a missing B fails, and so does A with the value 2.
  EXPECT_TRUE(categoryClausesHold(both, {{"A", "1"}, {"B", "anything"}}));
  EXPECT_FALSE(categoryClausesHold(both, {{"A", "1"}}));
  EXPECT_FALSE(categoryClausesHold(both, {{"A", "2"}, {"B", ""}}));
}

// Callbacks for the rules below: each records into a counter given as user data.
struct Calls
{
  // Counts the calls; count and removeOther both add to it.
  int n = 0;
  // Used only by removeOther, as is toRemove; both have to be set before a change is announced.
  DataCallbacks* callbacks = nullptr;
  void* toRemove = nullptr;
};

// Dereferences its user data without a check, so it must be given a live Calls whenever it can be
// called.
void count(unsigned long, void* user) { ++static_cast<Calls*>(user)->n; }
// Removes another registration while the callbacks are being run, the case in which a careless
// loop over the list would go wrong.
void removeOther(unsigned long, void* user)
{
  auto* calls = static_cast<Calls*>(user);
  ++calls->n;
  calls->callbacks->remove(DataCallbacks::Kind::CategoryChange, calls->toRemove);
}
void throwing(unsigned long, void*) { throw std::runtime_error("boom"); }
// Has the signature of a pre-authorization callback but leaves by an exception, so the caller gets
// no return value to decide by.
int refuseByThrowing(unsigned long, PIPlatformPoint*, void*) { throw std::runtime_error("boom"); }

// Three callbacks on entity 5 are registered in a deliberate order: the first removes the third,
// the second throws. The throw must not escape to the caller, and the removal must take effect
// within the same round.
TEST(DataCallbackRules, ARemovedRegistrationIsNotCalledAndAThrowIsReported)
{
  DataCallbacks callbacks;
  std::vector<std::string> reports;
  callbacks.setReporter([&](const std::string& text) { reports.push_back(text); });
  Calls first, second;
  first.callbacks = &callbacks;
  // Functions are passed as void*, so the compiler cannot check them against the kind; a function
  // with the wrong signature would compile and fail only when called.
  void* h1 = callbacks.add(DataCallbacks::Kind::CategoryChange, 5, reinterpret_cast<void*>(&removeOther), &first);
  callbacks.add(DataCallbacks::Kind::CategoryChange, 5, reinterpret_cast<void*>(&throwing), nullptr);
  void* h3 = callbacks.add(DataCallbacks::Kind::CategoryChange, 5, reinterpret_cast<void*>(&count), &second);
  // The third handle exists only after its registration, so the first callback learns here, before
  // the change is announced, what to remove.
  first.toRemove = h3;
  ASSERT_NE(h1, nullptr);
  callbacks.categoryChanged(5);
  EXPECT_EQ(first.n, 1);
  EXPECT_EQ(second.n, 0) << "removed by the first callback before its turn";
  ASSERT_EQ(reports.size(), 1u);
  // The text of the exception has to reach the report, not just the fact that something was
  // thrown.
  EXPECT_NE(reports[0].find("boom"), std::string::npos) << reports[0];
  callbacks.categoryChanged(6);
  EXPECT_EQ(first.n, 1) << "another entity's change";

  // A null function is turned down at registration and yields no handle.
  EXPECT_EQ(callbacks.add(DataCallbacks::Kind::PreAuthorize, 5, nullptr, nullptr), nullptr);
  callbacks.add(DataCallbacks::Kind::PreAuthorize, 5, reinterpret_cast<void*>(&refuseByThrowing), nullptr);
  PIPlatformPoint p;
  EXPECT_FALSE(callbacks.preAuthorize(5, p)) << "a throwing callback refuses";
  EXPECT_TRUE(callbacks.preAuthorize(6, p)) << "no callback: taken";
  EXPECT_FALSE(callbacks.remove(DataCallbacks::Kind::PreAuthorize, h1)) << "a handle of the other kind";
  EXPECT_FALSE(callbacks.remove(DataCallbacks::Kind::CategoryChange, h3)) << "already removed";
}

class DataStoreReportTest : public dataTest::DataServicesTest
{
};

// Gives a platform one of each kind of data, adds a laser, a lob and a projector, and reads
// everything back from the JSON text. The checks use indices, so the order of creation matters.
TEST_F(DataStoreReportTest, TheDumpShowsPointsAttributesCategoriesAndCallbacks)
{
  PIPlatformHeader header;
  header.name = "Viper 1";
  const unsigned long platform = createPlatform(&header, nullptr);
  PIPlatformPoint p;
  p.time = 2.0;
  addDataPoint(platform, &p);
  setColor(platform, 0xff00ffu, 1.0);
  setStatus(platform, PI_STATUS_ON, 0.0);
  setTarget(platform, platform, 3.0);
  setPlatformScale(platform, 2.0, 3.0, 4.0);
  setHistoryLengthPoints(platform, 40);
  setPlatformRCSPatternFileName(platform, "f18.rcs");
  PICategoryDataPoint c;
  c.time = -1.0;
  c.category = "Platform Type";
  c.value = "Aircraft";
  addCategoryData(platform, &c);
  PILaserHeader laserHeader;
  const unsigned long laser = createLaser(platform, &laserHeader, 9);
  addLaserWidthDataPoint(laser, 1.0, 4);
  PILobHeader lobHeader;
  const unsigned long lob = createLob(platform, &lobHeader);
  const PILobDrawStyle style{1.0, 1u, 2u, 3u, 4u, 5};
  addLobDrawStyle(lob, &style);
  unsigned long projector = 0;
  // Refers to the platform by the name given in its header, so the two strings must stay the same.
  // The new handle comes back through the last argument.
  addProjector("lamp", "Viper 1", &projector);
  addProjectorOnOff(projector, 1.0, true);
  // count would dereference the null user data given here, so no category change may follow this
  // registration.
  regCBCategoryDataChange(platform, &count, nullptr);

  const json dump = json::parse(dumpScenarioJson(scenario()));
  // Entities appear in the order they were created: platform 0, laser 1, lob 2, projector 3.
  // Creating another one in between shifts the indices below.
  const json& e = dump["entities"][0];
  EXPECT_EQ(e["points"][0]["time"], 2.0);
  EXPECT_EQ(e["attributes"]["colors"][0]["value"], 0xff00ffu);
  EXPECT_EQ(e["attributes"]["statuses"][0]["time"], 0.0);
  EXPECT_EQ(e["attributes"]["targets"][0]["value"], platform);
  EXPECT_EQ(e["attributes"]["scale"], json::array({2.0, 3.0, 4.0}));
  EXPECT_EQ(e["attributes"]["historyPoints"], 40);
  EXPECT_EQ(e["attributes"]["rcsPatternFile"], "f18.rcs");
  // Nothing above sets this, so the check shows the default.
  EXPECT_EQ(e["attributes"]["interpolate"], true);
  EXPECT_EQ(e["categoryData"][0]["value"], "Aircraft");
  EXPECT_EQ(dump["entities"][1]["laserWidths"][0]["value"], 4);
  EXPECT_EQ(dump["entities"][2]["drawStyles"][0]["pixelWidth"], 5);
  EXPECT_EQ(dump["entities"][3]["projectorOnOff"][0]["value"], true);
  ASSERT_EQ(dump["dataCallbacks"].size(), 1u);
  EXPECT_EQ(dump["dataCallbacks"][0]["kind"], "categoryChange");
  EXPECT_EQ(dump["dataCallbacks"][0]["entity"], platform);
}

// Requests no wrapper sends but a plug-in could: each is refused on the console,
// answers a failure where the service has a status, and changes nothing.
TEST_F(DataStoreReportTest, MalformedRequestsAreRefusedWithoutHarm)
{
  PIPlatformHeader header;
  // Not const, because the cases below pass its address as a plain void*.
  unsigned long platform = createPlatform(&header, nullptr);
  // Taken as a baseline, to be compared after all the requests have been refused.
  const std::size_t pointsBefore = scenario().entity(platform)->pointCount();
  struct Case
  {
    const char* name;
    int service;
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<void*> pointers;
    std::vector<std::string> strings;
    int answerSlot;  // the ints slot that must read failure afterwards, or -1
    // The slot usually starts out at this value, and the check then shows that the host wrote no
    // success into it. In "category point missing" it starts at 0 and the host itself must write
    // the 1.
    int failure;
  };
  const Case cases[] = {
      {"batch without a vector", PI_SERVICE_ADD_DATA_POINTS, {0, 1}, {}, {&platform}, {}, 1, 1},
      {"batch without anything", PI_SERVICE_ADD_DATA_POINTS, {1, 1}, {}, {}, {}, 1, 1},
      {"batch of an unknown kind", PI_SERVICE_ADD_DATA_POINTS, {7, 1}, {}, {&platform}, {}, 1, 1},
      {"window without times", PI_SERVICE_DATA_POINTS_BETWEEN, {0, 1}, {}, {&platform, &platform}, {}, 1, 1},
      {"window with a time that is not a number", PI_SERVICE_DATA_POINTS_BETWEEN, {1, 1}, {std::nan(""), 1.0},
       {&platform, &platform}, {}, 1, 1},
      {"window of an unknown kind", PI_SERVICE_DATA_POINTS_BETWEEN, {12, 1}, {0.0, 1.0}, {&platform, &platform}, {},
       1, 1},
      {"laser data for a platform", PI_SERVICE_LASER_DATA, {2, 1}, {1.0, 2.0}, {&platform}, {}, 1, 1},
      {"flush without an entity", PI_SERVICE_FLUSH_ENTITY_DATA, {0, 1, 0}, {}, {}, {}, 1, 1},
      {"category point missing", PI_SERVICE_CATEGORY_DATA, {0, 0}, {}, {&platform}, {}, 1, 1},
      {"category search without a vector", PI_SERVICE_CATEGORY_DATA, {8, 1, 1}, {}, {}, {"a", "b"}, 1, 1},
      {"category operation unknown", PI_SERVICE_CATEGORY_DATA, {42, 0}, {}, {}, {}, 1, 0},
      {"projector without names", PI_SERVICE_PROJECTOR, {1, 0}, {}, {&platform}, {}, 1, 0},
      {"pre-authorisation without a function", PI_SERVICE_PRE_AUTHORIZE, {0}, {}, {nullptr, &platform, nullptr,
                                                                                   nullptr}, {}, -1, 0},
      {"interpolation without the flag", PI_SERVICE_INTERPOLATION, {1}, {}, {&platform}, {}, -1, 0},
      {"scale with too few factors", PI_SERVICE_SET_PLATFORM_SCALE, {}, {1.0}, {&platform}, {}, -1, 0},
      {"orientation offset without a point", PI_SERVICE_ORIENTATION_OFFSET, {1}, {}, {&platform}, {}, -1, 0},
  };
  std::ostringstream console;
  // Sends the refusals to a string, whose growth is how the loop notices each one.
  host().setConsole(&console);
  for (const Case& c : cases)
  {
    // A new record for every case, so nothing the host writes into one can reach the next.
    PI_DATA_CATCHALL r;
    r.ints = c.ints;
    r.doubles = c.doubles;
    r.pointers = c.pointers;
    r.strings = c.strings;
    const std::size_t said = console.str().size();
    // Goes straight to the host's handler, since the wrappers would not build records like these.
    handle(c.service, &r);
    // Has to come before the size check, or a refusal identical to the last one might not have
    // shown on the console yet.
    host().tellRepeatedRefusals(true);  // a refusal like the one before is said as a count
    EXPECT_GT(console.str().size(), said) << c.name << ": refused on the console";
    // Services without a status are marked -1; for them the console text is the only sign of
    // refusal.
    if (c.answerSlot >= 0)
    {
      EXPECT_EQ(r.ints.at(c.answerSlot), c.failure) << c.name;
    }
  }
  // The state that the refused requests aimed at: no points from the batches, interpolation still
  // on, no callback from the null function, and no further entity.
  EXPECT_EQ(scenario().entity(platform)->pointCount(), pointsBefore);
  EXPECT_TRUE(scenario().entity(platform)->attributes().interpolate);
  EXPECT_EQ(scenario().entity(platform)->attributes().scale.x, 1.0);
  EXPECT_TRUE(scenario().callbacks().registrations().empty());
  EXPECT_EQ(scenario().count(), 1u);

  // A PI_DATA_STRUCT service refuses a catch-all record before it reads it.
  PI_DATA_CATCHALL wrong;
  handle(PI_SERVICE_ADD_DATA_POINT, &wrong);
  // The count is 1 although the loop has refused many requests: those came in the right kind of
  // record and were refused for their contents, which is not counted here.
  EXPECT_EQ(host().refusedRecords(), 1u);
  // A point read with an unknown retrieval method fails.
  PIBeamPoint point;
  PIBeamHeader beamHeader;
  const unsigned long beam = createBeam(platform, &beamHeader, nullptr, true);
  // getDataPoint reports failure by a non-zero return, so true is the expected refusal.
  EXPECT_TRUE(getDataPoint(beam, 0.0, &point, static_cast<PIDataRetrievalMethod_t>(9)));
  // A first point whose time is not a number stays out of the time order.
  PIPlatformPoint odd;
  odd.time = std::nan("");
  // Only the point is turned down; the platform itself is still created, with a valid handle and
  // no points.
  const unsigned long made = createPlatform(&header, &odd);
  ASSERT_NE(made, 0u);
  EXPECT_EQ(getNumberDataPoints(made), 0);
}
}
