// The RF-propagation and antenna commands end to end (application id 5).

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RemoteApiLibrary/display/tests/HostCaptureSupport.h"
#include "core/NumberText.h"
#include "framework/display/PIDisplayServices.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace rfPropAntennaCommandsTestFile
{

namespace {

using namespace PIKorvid;
using commandTest::CaptureTest;
using commandTest::Row;

const char* const OK = R"(response { returnCode: RETURN_OK })";

class RadioCommandTest : public CaptureTest {
protected:
  void SetUp() override
  {
    CaptureTest::SetUp();
    host().setApplication(korvStandin::Application::Korvid10);
    send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1 } } })");
    send(R"(piData { beam { create { hostPlatform: 1 header { name: "b1" } suppliedId: 10 } } })");
    b1_ = hostNamed("b1");
    ASSERT_NE(0u, b1_);
  }
  void runRows(std::vector<Row> rows)
  {
    for (Row& row : rows)
      row.app = korvStandin::Application::Korvid10;
    CaptureTest::runRows(rows);
  }
  // The requests of the RF service with these sub-operations.
  static std::vector<std::string> rf(std::initializer_list<int> operations)
  {
    std::vector<std::string> out;
    for (int op : operations)
      out.push_back("433." + std::to_string(op));
    return out;
  }

  unsigned long b1_ = 0;
};

TEST_F(RadioCommandTest, SetRFStopsAtTheFirstRefusedStep)
{
  // The display step fails: the transparency is never asked for.
  capture(PI_SERVICE_RFPROP, PI_RFPROP_SET_DISPLAY, [](PI_DATA_CATCHALL& r) { r.ints[1] = 1; });
  runRows({
      {R"(piKorvid { rfprop { setRF { beamId: 10 display: true transparency: 50 } } })", rf({PI_RFPROP_SET_DISPLAY}),
       R"(response { returnCode: RETURN_COMMAND_FAILED
            description: "Command Set failed to set display, check console for error messages." })"},
      // Only the beam: nothing to set, no call.
      {R"(piKorvid { rfprop { setRF { beamId: 10 } } })", {}, OK},
      // The height alone is not applied; thickness and history reach no call.
      {R"(piKorvid { rfprop { setRF { beamId: 10 aglHeight: 5 thickness: 3 history: 4 } } })", {}, OK},
      {R"(piKorvid { rfprop { setRF { display: true } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a Unique ID." })"},
      {R"(piKorvid { rfprop { setRF { beamId: 11 display: true } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
  });

  // The option goes with the height, 100 m when the client gave none.
  std::vector<double> agl;
  capture(PI_SERVICE_RFPROP, PI_RFPROP_SET_AGL_HEIGHT, [&](PI_DATA_CATCHALL& r) {
    agl = r.doubles;
    r.ints[1] = 0;
  });
  capture(PI_SERVICE_RFPROP, PI_RFPROP_SET_TRANSPARENCY, [](PI_DATA_CATCHALL& r) { r.ints[1] = 0; });
  runRows({{R"(piKorvid { rfprop { setRF { beamId: 10 aglHeightOption: true transparency: 20 } } })",
            rf({PI_RFPROP_SET_AGL_HEIGHT, PI_RFPROP_SET_TRANSPARENCY}), OK}});
  EXPECT_EQ(std::vector<double>{100.0}, agl);
}

TEST_F(RadioCommandTest, ColorMapAndThresholds)
{
  std::map<float, unsigned int> colors;
  int mapType = -1;
  capture(PI_SERVICE_RFPROP, PI_RFPROP_SET_COLOR_MAP, [&](PI_DATA_CATCHALL& r) {
    colors = *static_cast<const std::map<float, unsigned int>*>(r.pointers[1]);
    mapType = r.ints.size() > 2 ? r.ints[2] : -1;
    r.ints[1] = 0;
  });
  runRows({{R"(piKorvid { rfprop { setColorMap { beamId: 10 mapType: RFP_THRESH_LOSS
               threshToColor { threshold: 10 color: 255 } threshToColor { threshold: 5 color: 65280 }
               threshToColor { threshold: 10 color: 16711680 } } } })",
            rf({PI_RFPROP_SET_COLOR_MAP}), OK}});
  // The last colour for a threshold wins.
  EXPECT_EQ((std::map<float, unsigned int>{{5.0f, 65280u}, {10.0f, 16711680u}}), colors);

  // A float threshold travels as the float nearest the client's number:
  //   /usr/bin/python3 -c "import struct; from decimal import Decimal;
  //                        print(Decimal(struct.unpack('<f', struct.pack('<f', 0.1))[0]))"
  // prints 0.100000001490116119384765625.
  runRows({{R"(piKorvid { rfprop { setColorMap { beamId: 10 threshToColor { threshold: 0.1 color: 1 } } } })",
            rf({PI_RFPROP_SET_COLOR_MAP}), OK}});
  ASSERT_EQ(1u, colors.size());
  EXPECT_EQ("0.100000001490116119384765625", korvCore::realText(static_cast<double>(colors.begin()->first), 'f', 27));
}

TEST_F(RadioCommandTest, SlotData)
{
  runRows({
      // A negative azimuth would ask for every slot: refused before any call.
      {R"(piKorvid { rfprop { getSlotData { beamId: 10 trueAzimuth: -0.1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS
            description: "Due to network message size constraints the getting all slots not supported." })"},
      // Azimuth 0 is a direction like any other: the host is asked (it has no slot yet).
      {R"(piKorvid { rfprop { getSlotData { beamId: 10 trueAzimuth: 0 } } })", rf({PI_RFPROP_GET_SLOT_DATA}),
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Command GetSlotData failed, check console for error messages." })"},
      {R"(piKorvid { rfprop { setSlotData { beamId: 10 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "No slot data." })"},
      // The ids come first.
      {R"(piKorvid { rfprop { setSlotData { beamId: 11 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      {R"(piKorvid { rfprop { getPOD { beamId: 11 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Beam ID." })"},
  });
  // A slot sent and read back: every field, the ground heights in range order.
  const char* const slot =
      R"(time: 2 inUse: true fWaterSlot: false nrout: 2 nzout: 1 minRange: 1 maxRange: 9 minHeight: 0.5
         maxHeight: 7 antHeight: 12 az: 0.25 el: 0.125
         gndHgtMap { groundRange: 1 heightHae: 10 } gndHgtMap { groundRange: 2 heightHae: 20 }
         grazeAng: 1 grazeAng: 1.5 cnrDb: 2 cnrDb: 3 loss1m: 4 loss1m: 4.5 ppf1m: 5 ppf1m: 5.5 ppf: 6 ppf: 6.5 ploss: 7 ploss: 7.5 ppfEl: 8)";
  const char* const unsorted =
      R"(time: 2 inUse: true fWaterSlot: false nrout: 2 nzout: 1 minRange: 1 maxRange: 9 minHeight: 0.5
         maxHeight: 7 antHeight: 12 az: 0.25 el: 0.125
         gndHgtMap { groundRange: 2 heightHae: 20 } gndHgtMap { groundRange: 1 heightHae: 10 }
         grazeAng: 1 grazeAng: 1.5 cnrDb: 2 cnrDb: 3 loss1m: 4 loss1m: 4.5 ppf1m: 5 ppf1m: 5.5 ppf: 6 ppf: 6.5 ploss: 7 ploss: 7.5 ppfEl: 8)";
  runRows({
      {std::string("piKorvid { rfprop { setSlotData { beamId: 10 data { ") + unsorted + " } } } }",
       rf({PI_RFPROP_SET_SLOT_DATA}), OK},
      {R"(piKorvid { rfprop { getSlotData { beamId: 10 trueAzimuth: 0.25 } } })", rf({PI_RFPROP_GET_SLOT_DATA}),
       std::string("piKorvid { rfprop { getSlotData { ") + slot + " } } }"},
  });
}

// A value the host does not give is a failure, never the wrapper's preset read as
// a value (1.0 would be certain detection).
TEST_F(RadioCommandTest, ValuesTheHostDoesNotGiveAreFailures)
{
  const char* const failed =
      R"(response { returnCode: RETURN_COMMAND_FAILED description: "Command failed, check console for error messages" })";
  const char* const at = "beamId: 10 azimRad: 0.5 gndRngMeters: 2000 hgtMeters: 100";
  runRows({
      {std::string("piKorvid { rfprop { getPOD { ") + at + " } } }", rf({PI_RFPROP_GET_POD}), failed},
      {std::string("piKorvid { rfprop { getLoss { ") + at + " } } }", rf({PI_RFPROP_GET_LOSS}), failed},
      {R"(piKorvid { rfprop { getSNR { beamId: 10 azimRad: 0.5 slantRngMeters: 2001 hgtMeters: 100 } } })",
       rf({PI_RFPROP_GET_SNR}), failed},
      {R"(piKorvid { rfprop { getCNR { beamId: 10 azimRad: 0.5 gndRngMeters: 1000 } } })", rf({PI_RFPROP_GET_CNR}),
       failed},
      {R"(piKorvid { rfprop { getReceivedPower { beamId: 10 azimRad: 0.5 slantRngMeters: 2001 } } })",
       rf({PI_RFPROP_GET_RECEIVED_POWER}), failed},
  });
  // A value the host gives is the answer.
  capture(PI_SERVICE_RFPROP, PI_RFPROP_GET_POD, [](PI_DATA_CATCHALL& r) { r.doubles[0] = 0.25; });
  runRows({{std::string("piKorvid { rfprop { getPOD { ") + at + " } } }", rf({PI_RFPROP_GET_POD}),
            R"(piKorvid { rfprop { calculatedValue: 0.25 } })"}});
}

TEST_F(RadioCommandTest, AntennaSettersAndGetters)
{
  const char* const missingInfo =
      R"(response { returnCode: RETURN_INVALID_ARGUMENTS description:
           "Command failed, missing argument. One of: beamId, name, algo, polarity, filename, gain, power, freq" })";
  int polarity = -1;
  capture(PI_SERVICE_ANTENNA, -1, [&](PI_DATA_CATCHALL& r) {
    if (r.ints.size() > 2)
      polarity = r.ints[2];
    if (r.ints.size() > 1)
      r.ints[1] = 0;
  });
  runRows({
      // Every field is needed, before the beam is looked at.
      {R"(piKorvid { antenna { setAntennaInfo { beamId: 10 name: ANTNAME_TABLE algo: ANTALGO_GAUSS
             polarity: POLARITY_VERTICAL gain: 1 power: 2 freq: 3 } } })", {}, missingInfo},
      {R"(piKorvid { antenna { setAntennaInfo { beamId: 99 name: ANTNAME_TABLE algo: ANTALGO_GAUSS
             polarity: POLARITY_VERTICAL gain: 1 power: 2 freq: 3 } } })", {}, missingInfo},
      {R"(piKorvid { antenna { setAntennaInfo { beamId: 10 name: ANTNAME_TABLE algo: ANTALGO_GAUSS
             polarity: POLARITY_VERTICAL filename: "a.ant" power: 2 freq: 3 } } })", {}, missingInfo},
      {R"(piKorvid { antenna { setAntennaPolarity { beamId: 10 polarity: POLARITY_CIRCULAR } } })", {"429.12"}, OK},
      {R"(piKorvid { antenna { setAntennaGain { beamId: 10 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, missing argument. One of: beamId, gain" })"},
      {R"(piKorvid { antenna { getAntennaPatternGain { beamId: 10 azRad: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS
            description: "Command failed, missing arguments. One of: beamId, azRad, elRad" })"},
      {R"(piKorvid { antenna { clearAntennaInfo: 0 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Beam ID." })"},
  });
  EXPECT_EQ(3, polarity);

  // With no host answering, there is no pattern gain (not the azimuth the record still holds).
  host().clearTestAnswers();
  answerNothing(PI_SERVICE_ANTENNA);
  runRows({{R"(piKorvid { antenna { getAntennaPatternGain { beamId: 10 azRad: 0.75 elRad: 0.5 } } })", {"429.11"},
            R"(response { returnCode: RETURN_COMMAND_FAILED description: "Command failed, check console for error messages" })"},
           {R"(piKorvid { antenna { getAntennaGain: 10 } })", {"429.8"}, R"(piKorvid { antenna { doubleValue: 0 } })"}});
}

}  // namespace

}  // namespace rfPropAntennaCommandsTestFile
