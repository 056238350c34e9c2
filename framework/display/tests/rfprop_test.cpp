// RF propagation.

#include "framework/display/PIKorvidRFProp.h"
#include "framework/display/tests/DisplayServicesTest.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace rfpropTestFile
{

namespace
{
using namespace displayTest;
using namespace PIKorvid;

std::vector<float> gPodLoss{0.1f, 0.5f};
std::map<float, unsigned int> gColors{{-10.0f, 0xFF0000FF}, {10.0f, 0x00FF00FF}};
std::vector<std::string> gFiles{"a.ref", "b.ref"};
std::vector<std::string> gOutFiles;
// Holds plain pointers and owns nothing; the table points it at gSlot, which therefore has static
// storage as well.
std::vector<PIRFPropSlotData*> gSlotsIn;
std::vector<PIRFPropSlotData> gSlotsOut;
PIRFPropSlotData gSlot;

// A slot at azimuth 0.5 rad: 3 ranges from 1000 to 3000 m, 2 heights from 0 to 100 m.
PIRFPropSlotData makeSlot(float az)
{
  // Time and both flags are set to something other than their defaults, so a field forgotten in a
  // copy shows up in the round trip.
  PIRFPropSlotData s;
  s.time = 12.0;
  s.inUse = true;
  s.fWaterSlot = false;
  // Three ranges over 1000 to 3000 m lie 1000 m apart, and two heights over 0 to 100 m lie at the
  // ends. These counts fix the length of the lists below.
  s.nrout = 3;
  s.nzout = 2;
  s.minRange = 1000.0f;
  s.maxRange = 3000.0f;
  s.minHeight = 0.0f;
  s.maxHeight = 100.0f;
  s.antHeight = 20.0f;
  s.az = az;
  s.el = 0.01f;
  s.gndHgtMap = {{1000.0f, 5.0f}, {3000.0f, 7.0f}};
  // This list and the next three hold one value per range, so their length must equal nrout.
  s.grazeAng = {0.1f, 0.2f, 0.3f};
  s.cnrDb = {-3.0f, -6.0f, -9.0f};
  s.loss1m = {100.0f, 110.0f, 120.0f};
  s.ppf1m = {1.0f, 0.9f, 0.8f};
  // The grids hold nrout * nzout = 6 values, with the heights of one range next to each other. The
  // value for 2000 m and 100 m is at 1 * 2 + 1 = 3, which is 2.1; in ploss, 3000 m and 0 m is at 2
  // * 2 + 0 = 4, which is 121.
  s.ppf = {1.0f, 1.1f, 2.0f, 2.1f, 3.0f, 3.1f};
  s.ploss = {101.0f, 102.0f, 111.0f, 112.0f, 121.0f, 122.0f};
  // One value is enough: its length follows neither nrout nor nzout, and the slot is still
  // accepted.
  s.ppfEl = {0.5f};
  return s;
}

// Shares one table between the run with a host and the run without.
class RfPropTest : public DisplayServicesTest
{
protected:
  // Order matters here too: rfpropValid is false in an early row and true once data has been set,
  // and rfpropSlotExists turns false again after the cache is cleared.
  std::vector<WrapperCase> rows()
  {
    const unsigned long b = beam;
    const std::vector<const void*> id = {kAnyAddress};
    // Rows that look up a number carry kNaN as the first double: it is the answer preset in the
    // record and comes back when no host writes over it. Lookups beyond the grid, such as 9000 m,
    // give nan with a host as well, so for those the record is what proves the call.
    return {
        {"rfpropRegister", [] { return text(rfpropRegister()); }, 433, RecordKind::CatchAll, {0, 1}, {}, {}, {}, "0",
         "1"},
        {"rfpropValid before any data", [b] { return text(rfpropValid(b)); }, 433, RecordKind::CatchAll, {32, 0}, {}, {},
         id, "false", "false"},
        {"rfpropSetModelType", [b] { return text(rfpropSetModelType(b, RFP_MODEL_APMF)); }, 433, RecordKind::CatchAll,
         {1, 1, 2}, {}, {}, id, "0", "1"},
        {"rfpropSetRadarParams",
         [b] {
           // The nine floats travel among the doubles, while pattern and polarisation go with the
           // integers. Values such as 1.5 and 0.25 have an exact float form, so they compare equal
           // after widening to double.
           return text(rfpropSetRadarParams(b, 1.5f, 2.5f, 30.0f, 1000.0f, 9400.0f, 1200.0f, 0.25f, 3.0f, 4.5f,
                                            RFP_PAT_GAUSS, RFP_POL_VERT));
         },
         433, RecordKind::CatchAll, {2, 1, 2, 2}, {1.5, 2.5, 30.0, 1000.0, 9400.0, 1200.0, 0.25, 3.0, 4.5}, {}, id, "0",
         "1"},
        {"rfpropSetPODLossThreshold", [b] { return text(rfpropSetPODLossThreshold(b, &gPodLoss)); }, 433,
         RecordKind::CatchAll, {3, 1}, {}, {}, {kAnyAddress, &gPodLoss}, "0", "1"},
        {"rfpropSetColorMap", [b] { return text(rfpropSetColorMap(b, RFP_THRESH_SNR, &gColors)); }, 433,
         RecordKind::CatchAll, {4, 1, 3}, {}, {}, {kAnyAddress, &gColors}, "0", "1"},
        {"rfpropSetInputFiles", [b] { return text(rfpropSetInputFiles(b, &gFiles)); }, 433, RecordKind::CatchAll,
         {13, 1}, {}, {}, {kAnyAddress, &gFiles}, "0", "1"},
        {"rfpropGetInputFiles",
         [b] {
           // Emptied first so that the size reported is what this call delivered: two files from
           // the host, none without it.
           gOutFiles.clear();
           // Called before the size is read, since the evaluation order of arguments is not fixed.
           const int status = rfpropGetInputFiles(b, &gOutFiles);
           return texts(status, gOutFiles.size());
         },
         433, RecordKind::CatchAll, {31, 1}, {}, {}, {kAnyAddress, &gOutFiles}, "0 2", "1 0"},
        {"rfpropSetDisplay", [b] { return text(rfpropSetDisplay(b, true)); }, 433, RecordKind::CatchAll, {14, 1, 1}, {},
         {}, id, "0", "1"},
        {"rfpropSetPreCalc", [b] { return text(rfpropSetPreCalc(b, true)); }, 433, RecordKind::CatchAll, {15, 1, 1}, {},
         {}, id, "0", "1"},
        {"rfpropSetRangeTool", [b] { return text(rfpropSetRangeTool(b, false)); }, 433, RecordKind::CatchAll,
         {16, 1, 0}, {}, {}, id, "0", "1"},
        {"rfpropSetAGLHeight", [b] { return text(rfpropSetAGLHeight(b, true, 100.0)); }, 433, RecordKind::CatchAll,
         {17, 1, 1}, {100.0}, {}, id, "0", "1"},
        {"rfpropSetDrawSpace", [b] { return text(rfpropSetDrawSpace(b, RFP_3D)); }, 433, RecordKind::CatchAll,
         {18, 1, 3}, {}, {}, id, "0", "1"},
        {"rfpropSetDrawSpace out of range", [b] { return text(rfpropSetDrawSpace(b, static_cast<PIRFPropDrawSpaceType_t>(9))); },
         433, RecordKind::CatchAll, {18, 1, 9}, {}, {}, id, "1", "1"},
        {"rfpropSetHeight", [b] { return text(rfpropSetHeight(b, 50.0)); }, 433, RecordKind::CatchAll, {19, 1}, {50.0},
         {}, id, "0", "1"},
        {"rfpropSetThickness", [b] { return text(rfpropSetThickness(b, 4)); }, 433, RecordKind::CatchAll, {20, 1, 4},
         {}, {}, id, "0", "1"},
        {"rfpropSetHistory", [b] { return text(rfpropSetHistory(b, 6)); }, 433, RecordKind::CatchAll, {21, 1, 6}, {},
         {}, id, "0", "1"},
        {"rfpropSetTransparency", [b] { return text(rfpropSetTransparency(b, 40)); }, 433, RecordKind::CatchAll,
         {22, 1, 40}, {}, {}, id, "0", "1"},
        {"rfpropSetThresholdMode", [b] { return text(rfpropSetThresholdMode(b, RFP_ENTIRE_SPECTRUM)); }, 433,
         RecordKind::CatchAll, {23, 1, 3}, {}, {}, id, "0", "1"},
        {"rfpropSetThresholdType", [b] { return text(rfpropSetThresholdType(b, RFP_THRESH_LOSS)); }, 433,
         RecordKind::CatchAll, {24, 1, 1}, {}, {}, id, "0", "1"},
        {"rfpropSetThresholdValue", [b] { return text(rfpropSetThresholdValue(b, -90)); }, 433, RecordKind::CatchAll,
         {25, 1, -90}, {}, {}, id, "0", "1"},
        {"rfpropSetAboveColor", [b] { return text(rfpropSetAboveColor(b, 0xFF0000FF)); }, 433, RecordKind::CatchAll,
         {26, 1, -16776961}, {}, {}, id, "0", "1"},
        {"rfpropSetBelowColor", [b] { return text(rfpropSetBelowColor(b, 0x0000FFFF)); }, 433, RecordKind::CatchAll,
         {27, 1, 65535}, {}, {}, id, "0", "1"},
        {"rfpropSetSlotData",
         [b] {
           // Rebuilt on every run, because the global may have been used by an earlier test. The
           // azimuth 0.5 is the one the lookups below ask for.
           gSlot = makeSlot(0.5f);
           // The list must point at a slot that lives through the call, so it takes the address of
           // the global and not of a temporary.
           gSlotsIn = {&gSlot};
           return text(rfpropSetSlotData(b, &gSlotsIn));
         },
         433, RecordKind::CatchAll, {30, 1}, {}, {}, {kAnyAddress, &gSlotsIn}, "0", "1"},
        {"rfpropSlotExists", [b] { return text(rfpropSlotExists(b, 0.5)); }, 433, RecordKind::CatchAll, {29, 0}, {0.5},
         {}, id, "true", "false"},
        {"rfpropSlotExists elsewhere", [b] { return text(rfpropSlotExists(b, 1.5)); }, 433, RecordKind::CatchAll,
         {29, 0}, {1.5}, {}, id, "false", "false"},
        {"rfpropValid", [b] { return text(rfpropValid(b)); }, 433, RecordKind::CatchAll, {32, 0}, {}, {}, id, "true",
         "false"},
        {"rfpropGetSlotData",
         [b] {
           // Without a host the list stays empty and the row reports "1 0".
           gSlotsOut.clear();
           const int status = rfpropGetSlotData(b, &gSlotsOut, 0.5);
           return texts(status, gSlotsOut.size());
         },
         433, RecordKind::CatchAll, {33, 1}, {0.5}, {}, {kAnyAddress, &gSlotsOut}, "0 1", "1 0"},
        {"rfpropGetPPF", [b] { return text(rfpropGetPPF(b, 0.5f, 2000.0f, 100.0f)); }, 433, RecordKind::CatchAll, {8},
         {kNaN, 0.5, 2000.0, 100.0}, {}, id, "2.0999999046325684", "nan"},
        {"rfpropGetLoss", [b] { return text(rfpropGetLoss(b, 0.5f, 3000.0f, 0.0f)); }, 433, RecordKind::CatchAll, {7},
         {kNaN, 0.5, 3000.0, 0.0}, {}, id, "121", "nan"},
        {"rfpropGetCNR", [b] { return text(rfpropGetCNR(b, 0.5f, 1000.0f)); }, 433, RecordKind::CatchAll, {10},
         {kNaN, 0.5, 1000.0}, {}, id, "-3", "nan"},
        {"rfpropGetLoss beyond the grid", [b] { return text(rfpropGetLoss(b, 0.5f, 9000.0f, 0.0f)); }, 433,
         RecordKind::CatchAll, {7}, {kNaN, 0.5, 9000.0, 0.0}, {}, id, "nan", "nan"},
        {"rfpropGetPOD", [b] { return text(rfpropGetPOD(b, 0.5f, 2000.0f, 100.0f)); }, 433, RecordKind::CatchAll, {6},
         {kNaN, 0.5, 2000.0, 100.0}, {}, id, "nan", "nan"},
        {"rfpropGetSNR", [b] { return text(rfpropGetSNR(b, 0.5f, 2001.0f, 100.0f, 30.0f, 31.0f, 10.0f, 2000.0f)); }, 433,
         RecordKind::CatchAll, {9}, {kNaN, 0.5, 2001.0, 100.0, 30.0, 31.0, 10.0, 2000.0}, {}, id, "nan", "nan"},
        {"rfpropGetOneWayPower", [b] { return text(rfpropGetOneWayPower(b, 0.5f, 2001.0f, 100.0f, 30.0f, 2000.0f, 31.0f)); },
         433, RecordKind::CatchAll, {11}, {kNaN, 0.5, 2001.0, 100.0, 30.0, 2000.0, 31.0}, {}, id, "nan", "nan"},
        {"rfpropGetReceivedPower",
         [b] { return text(rfpropGetReceivedPower(b, 0.5f, 2001.0f, 100.0f, 30.0f, 31.0f, 10.0f, 2000.0f)); }, 433,
         RecordKind::CatchAll, {12}, {kNaN, 0.5, 2001.0, 100.0, 30.0, 31.0, 10.0, 2000.0}, {}, id, "nan", "nan"},
        {"rfpropClearCache", [b] { return text(rfpropClearCache(b, false)); }, 433, RecordKind::CatchAll, {28, 1, 0}, {},
         {}, id, "0", "1"},
        {"rfpropSlotExists after clearing", [b] { return text(rfpropSlotExists(b, 0.5)); }, 433, RecordKind::CatchAll,
         {29, 0}, {0.5}, {}, id, "false", "false"},
        {"rfpropSetModelType of a platform", [this] { return text(rfpropSetModelType(platform, RFP_MODEL_AREPS)); },
         433, RecordKind::CatchAll, {1, 1, 0}, {}, {}, id, "1", "1"},
    };
  }
};

TEST_F(RfPropTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // The last rows clear the cache with false and try to set a model on a platform; the checks
  // below show that neither disturbed the beam's configuration.
  expectRequests(rows());
  // at() throws if the beam has no entry, so a missing record fails the test instead of being
  // created by the lookup.
  const korvStandin::RfPropagation& rf = display().radio().propagation.at(beam);
  EXPECT_EQ(rf.model, RFP_MODEL_APMF);
  // The ninth and last float passed to rfpropSetRadarParams; finding 4.5 here means that none was
  // dropped on the way.
  EXPECT_EQ(rf.radar[8], 4.5);
  EXPECT_EQ(rf.colorMaps.at(RFP_THRESH_SNR), gColors);
  EXPECT_EQ(rf.podLoss, gPodLoss);
  // The table registers once, and counts from other tests must not carry over.
  EXPECT_EQ(display().radio().registrations, 1);
}

TEST_F(RfPropTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

TEST_F(RfPropTest, ADefaultSlotHoldsTheDefaults)
{
  // An unset slot has time -1 and no grid, with both counts at 0, so its empty lists fit its
  // counts.
  const PIRFPropSlotData s;
  EXPECT_EQ(texts(s.time, s.inUse, s.fWaterSlot, s.nrout, s.nzout), "-1 false true 0 0");
  EXPECT_EQ(texts(s.minRange, s.maxRange, s.minHeight, s.maxHeight, s.antHeight, s.az, s.el), "0 0 0 0 0 0 0");
  EXPECT_TRUE(s.gndHgtMap.empty());
  EXPECT_TRUE(s.grazeAng.empty() && s.cnrDb.empty() && s.loss1m.empty() && s.ppf1m.empty() && s.ppf.empty() &&
              s.ploss.empty() && s.ppfEl.empty());
}

TEST_F(RfPropTest, SlotDataSetThenGetRoundTripsEveryField)
{
  // Allocated on the heap so that the slots can be destroyed before the host is asked for them; a
  // host that kept only the pointers would then read freed memory.
  PIRFPropSlotData* in = new PIRFPropSlotData(makeSlot(1.25f));
  PIRFPropSlotData* other = new PIRFPropSlotData(makeSlot(2.0f));
  std::vector<PIRFPropSlotData*> slots{in, other};
  ASSERT_EQ(rfpropSetSlotData(beam, &slots), 0);
  // The caller deletes its slots after the call: the host kept copies.
  const PIRFPropSlotData expected = *in;
  delete in;
  delete other;
  std::vector<PIRFPropSlotData> out;
  // 1.25 has an exact form in float and in double, so the slot's float azimuth and the double
  // asked for compare equal.
  ASSERT_EQ(rfpropGetSlotData(beam, &out, 1.25), 0);
  // Must hold before out[0] is touched. It also shows that the slot at 2.0 was not returned along
  // with it.
  ASSERT_EQ(out.size(), 1u);
  // Refers into out, so it may not be used after out is cleared further down.
  const PIRFPropSlotData& s = out[0];
  EXPECT_EQ(texts(s.time, s.inUse, s.fWaterSlot, s.nrout, s.nzout), texts(expected.time, true, false, 3, 2));
  EXPECT_EQ(texts(s.minRange, s.maxRange, s.minHeight, s.maxHeight, s.antHeight, s.az, s.el),
            texts(expected.minRange, expected.maxRange, expected.minHeight, expected.maxHeight, expected.antHeight,
                  expected.az, expected.el));
  // The containers are compared whole, which covers their length and order as well as the values.
  EXPECT_EQ(s.gndHgtMap, expected.gndHgtMap);
  EXPECT_EQ(s.grazeAng, expected.grazeAng);
  EXPECT_EQ(s.cnrDb, expected.cnrDb);
  EXPECT_EQ(s.loss1m, expected.loss1m);
  EXPECT_EQ(s.ppf1m, expected.ppf1m);
  EXPECT_EQ(s.ppf, expected.ppf);
  EXPECT_EQ(s.ploss, expected.ploss);
  EXPECT_EQ(s.ppfEl, expected.ppfEl);
  // A slot at the same azimuth replaces it.
  PIRFPropSlotData again = makeSlot(1.25f);
  // Only the time differs from the slot already stored, 99 instead of 12, so it tells which of the
  // two is returned.
  again.time = 99.0;
  std::vector<PIRFPropSlotData*> one{&again};
  ASSERT_EQ(rfpropSetSlotData(beam, &one), 0);
  // Still two, at 1.25 and 2.0; a third would mean the new slot was added beside the old one.
  EXPECT_EQ(display().radio().propagation.at(beam).slots.size(), 2u);
  out.clear();
  ASSERT_EQ(rfpropGetSlotData(beam, &out, 1.25), 0);
  EXPECT_EQ(out[0].time, 99.0);
}

TEST_F(RfPropTest, SlotDataThatDoesNotFitIsRefusedWhole)
{
  PIRFPropSlotData good = makeSlot(0.5f);
  // Each case takes a valid slot and spoils one thing. With 3 ranges and 2 heights a grid needs 6
  // values, so 5 in ppf and 7 in ploss are both refused, as are 2 values in a list that needs 3.
  const struct
  {
    const char* name;
    std::function<void(PIRFPropSlotData&)> spoil;
  } cases[] = {
      {"grid too short", [](PIRFPropSlotData& s) { s.ppf.pop_back(); }},
      {"loss grid too long", [](PIRFPropSlotData& s) { s.ploss.push_back(1.0f); }},
      {"range list too short", [](PIRFPropSlotData& s) { s.cnrDb.pop_back(); }},
      {"negative count", [](PIRFPropSlotData& s) { s.nzout = -2; }},
      {"reversed ranges", [](PIRFPropSlotData& s) { std::swap(s.minRange, s.maxRange); }},
      {"time not a number", [](PIRFPropSlotData& s) { s.time = std::nan(""); }},
      {"infinite azimuth", [](PIRFPropSlotData& s) { s.az = std::numeric_limits<float>::infinity(); }},
  };
  for (const auto& c : cases)
  {
    // A fresh slot for each case, so that the damage does not add up. Its azimuth differs from
    // that of the good slot, which keeps the check below unambiguous.
    PIRFPropSlotData bad = makeSlot(1.0f);
    c.spoil(bad);
    // The good slot comes first: a host that stored slots while still checking the list would
    // already have taken it when it meets the bad one.
    std::vector<PIRFPropSlotData*> slots{&good, &bad};
    EXPECT_EQ(rfpropSetSlotData(beam, &slots), 1) << c.name;
    EXPECT_FALSE(rfpropSlotExists(beam, 0.5)) << c.name << ": the good slot is not taken either";
  }
  // A null entry in the list is refused like a bad slot, and a null list is refused too.
  std::vector<PIRFPropSlotData*> withNull{&good, nullptr};
  EXPECT_EQ(rfpropSetSlotData(beam, &withNull), 1);
  EXPECT_EQ(rfpropSetSlotData(beam, nullptr), 1);
}

TEST_F(RfPropTest, AFullResetForgetsTheConfiguration)
{
  ASSERT_EQ(rfpropSetInputFiles(beam, &gFiles), 0);
  // Input files alone make the beam valid; no slot data has been set in this test.
  EXPECT_TRUE(rfpropValid(beam));
  ASSERT_EQ(rfpropClearCache(beam, false), 0);
  EXPECT_TRUE(rfpropValid(beam)) << "clearing the cache keeps the input files";
  // The second argument decides how much goes: false drops the cached data and keeps the
  // configuration, true drops the input files as well, so nothing is left to make the beam valid.
  ASSERT_EQ(rfpropClearCache(beam, true), 0);
  EXPECT_FALSE(rfpropValid(beam));
}
}

}  // namespace rfpropTestFile
