// The array commands against the stand-in plotting host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemoteApiLibrary/plotting/tests/PlottingTestSupport.h"

namespace {

using namespace plottingTest;

class ArrayCommandsTest : public PlottingCommandTest {
protected:
  // Runs before each test, so arrays made by one test are not counted on by another.
  void SetUp() override
  {
    // The base set-up has to come before the first command is sent.
    PlottingCommandTest::SetUp();
    // The supplied id 5 is what commands use; in the model the same object is found by position,
    // as dataObjects().at(0).
    send("piTavlix { createDataObject { name: \"Spectrum\" suppliedId: 5 } }");
  }
};

// Follows one array from creation through rows and a gate to the final count.
TEST_F(ArrayCommandsTest, TwoDimensionalArrays)
{
  // The refused empty name uses up no number, so the count at the end is 1. Data rows lie at times
  // 1 and 2: asking for 1.5 with RETRIEVE_PREVIOUS steps back to time 1 and its three values,
  // while asking for 2 finds the empty row, answered with its start and step but no values.
  runRows(inTavlix({
      // Index 0 is an array like any other.
      {"piTavlix { createArray { dataObject: 5 array { arrayName: \"power\" xUnitType: CU_METERS valueUnitType: "
       "CU_DEGREES xDescription: \"x\" yDescription: \"y\" } } }",
       {"503.0"}, "piTavlix { ids: 0 }"},
      {"piTavlix { createArray { dataObject: 5 array { arrayName: \"\" } } }", {"503.0"}, hostFailed("CreateArray")},
      // The descriptions are not answered.
      {"piTavlix { getArray { dataObject: 5 arrayNum: 0 } }", {"503.1", "503.6"},
       "piTavlix { array { arrayName: \"power\" xUnitType: CU_METERS valueUnitType: CU_DEGREES } }"},
      {"piTavlix { getArray { dataObject: 5 arrayNum: 3 } }", {"503.1", "503.6"}, hostFailed("GetArray")},
      {"piTavlix { addArrayData { dataObject: 5 arrayNum: 0 time: 1 startX: 10 stepX: 2 dataVec: [1, 2, 3] } }",
       {"503.4"}, OK},
      // An empty row still reaches the host.
      {"piTavlix { addArrayData { dataObject: 5 arrayNum: 0 time: 2 startX: 0 stepX: 1 } }", {"503.4"}, OK},
      {"piTavlix { getArrayData { dataObject: 5 arrayNum: 0 time: 1.5 method: RETRIEVE_PREVIOUS } }", {"503.5"},
       "piTavlix { arrayData { startX: 10 stepX: 2 time: 1 dataVec: [1, 2, 3] } }"},
      {"piTavlix { getArrayData { dataObject: 5 arrayNum: 0 time: 2 } }", {"503.5"},
       "piTavlix { arrayData { startX: 0 stepX: 1 time: 2 } }"},
      {"piTavlix { getArrayData { dataObject: 5 arrayNum: 3 time: 2 } }", {"503.5"}, hostFailed("GetArrayData")},
      {"piTavlix { addArrayGate { dataObject: 5 arrayNum: 0 time: 1 description: \"peak\" start: 11 end: 13 "
       "center: 12 color: 255 drawSolid: true } }",
       {"503.3"}, OK},
      {"piTavlix { getNumArrays: 5 }", {"502.12"}, "piTavlix { number: 1 }"},
  }));
  // The first array of the first object, the one that was answered as index 0.
  const korvStandin::PlotArray& array = model().dataObjects().at(0).arrays.at(0);
  // The row without values counts as well: one row at time 1 and one at time 2.
  EXPECT_EQ(2u, array.rows.size());
  // An assertion that ends the test, because front() on an empty list below would be undefined.
  ASSERT_EQ(1u, array.gates.size());
  EXPECT_EQ("peak", array.gates.points().front().description);
  // Start 11, end 13 and center 12 all differ, so a mix-up of the three on the way to the host
  // would show here.
  EXPECT_EQ(13.0, array.gates.points().front().endX);
  EXPECT_TRUE(array.gates.points().front().drawSolid);
}

// Covers reading and writing of three-dimensional arrays, then two host answers that are forced
// from the test.
TEST_F(ArrayCommandsTest, ThreeDimensionalArraysAndTheirGates)
{
  // Takes number 0, so the grid below becomes 1: both kinds of array are numbered and counted
  // together. It also serves as the array that cannot be read as three-dimensional.
  send("piTavlix { createArray { dataObject: 5 array { arrayName: \"flat\" } } }");
  // Asking at 4.5 for the previous row or gate goes back to time 4, giving 2 columns, or the gate
  // with timeRetrieved 4. Asking at time 1 finds nothing earlier, yet is answered with zeros and
  // not as a failure.
  runRows(inTavlix({
      {"piTavlix { create3DArray { dataObject: 5 array { arrayName: \"grid\" xUnitType: CU_METERS yUnitType: "
       "CU_SECONDS valueUnitType: CU_DEGREES xDescription: \"range\" yDescription: \"time\" } } }",
       {"503.8"}, "piTavlix { ids: 1 }"},
      {"piTavlix { get3DArray { dataObject: 5 arrayNum: 1 } }", {"503.7", "503.12", "503.1"},
       "piTavlix { array3d { arrayName: \"grid\" xUnitType: CU_METERS yUnitType: CU_SECONDS valueUnitType: "
       "CU_DEGREES xDescription: \"range\" yDescription: \"time\" } }"},
      // A two-dimensional array has no y unit.
      {"piTavlix { get3DArray { dataObject: 5 arrayNum: 0 } }", {"503.7"}, hostFailed("Get3dArray")},
      // The column count goes to the host as sent.
      {"piTavlix { add3DArrayData { dataObject: 5 arrayNum: 1 time: 4 startX: 0 stepX: 1 startY: 10 stepY: 5 "
       "numColumns: 2 dataVec: [1, 2, 3, 4] } }",
       {"503.9"}, OK},
      {"piTavlix { add3DArrayData { dataObject: 5 arrayNum: 1 time: 5 startX: 0 stepX: 1 startY: 10 stepY: 5 "
       "numColumns: 3 dataVec: [1, 2, 3, 4] } }",
       {"503.9"}, OK},
      {"piTavlix { get3dInfo { dataObject: 5 arrayNum: 1 time: 4.5 method: RETRIEVE_PREVIOUS } }", {"503.11"},
       "piTavlix { additionalInfo { numColumns: 2 startY: 10 stepY: 5 } }"},
      // Nothing to pick: the host writes nothing, and the answer holds zeros.
      {"piTavlix { get3dInfo { dataObject: 5 arrayNum: 1 time: 1 method: RETRIEVE_PREVIOUS } }", {"503.11"},
       "piTavlix { additionalInfo { numColumns: 0 startY: 0 stepY: 0 } }"},
      {"piTavlix { get3DArrayGate { dataObject: 5 arrayNum: 1 time: 4 } }", {"503.13"}, hostFailed("Get3dArrayGate")},
      {"piTavlix { add3dArrayGate { dataObject: 5 arrayNum: 1 time: 4 description: \"storm\" startX: 1 endX: 3 "
       "centerX: 2 startY: 10 endY: 20 centerY: 15 color: 65280 drawSolid: false } }",
       {"503.10"}, OK},
      {"piTavlix { get3DArrayGate { dataObject: 5 arrayNum: 1 time: 4.5 method: RETRIEVE_PREVIOUS } }", {"503.13"},
       "piTavlix { gateData { timeRetrieved: 4 gates { start_X: 1 end_X: 3 center_X: 2 start_Y: 10 end_Y: 20 "
       "center_Y: 15 colorValue: 65280 drawSolidFlag: false description: \"storm\" } } }"},
      {"piTavlix { getNumArrays: 5 }", {"502.12"}, "piTavlix { number: 2 }"},
  }));
  // Both adds were answered OK, so only the model shows that the second one left no row.
  EXPECT_EQ(1u, model().dataObjects().at(0).arrays.at(1).rows.size());  // 4 values do not fill rows of 3
  // The description query fails after the unit query succeeded: only the failure is answered.
  answerNothing(503, 12);
  // The unit query 503.7 still succeeds, but its units are not answered, and the name query 503.1
  // is not made after the failure.
  runRows(inTavlix(
      {{"piTavlix { get3DArray { dataObject: 5 arrayNum: 1 } }", {"503.7", "503.12"}, hostFailed("Get3dArray")}}));
  // A host that finds no gate at the time still answers the time it retrieved.
  answerInt(503, 13, 1, 0);
  // The gate made at time 4 plays no part. The answer has a gateData part without gates, whereas
  // the same query failed earlier when the host reported a failure.
  runRows(inTavlix({{"piTavlix { get3DArrayGate { dataObject: 5 arrayNum: 1 time: 9 } }", {"503.13"},
                     "piTavlix { gateData { timeRetrieved: 0 } }"}}));
}

// Checks that a number too large for the host is refused and not cut down to a smaller one.
TEST_F(ArrayCommandsTest, ArrayNumbersBeyondTheHostsIntAreRefused)
{
  // Array 0 must exist: 4294967296 is 2 to the power 32, whose low 32 bits are 0, so a cut-down
  // number would reach this array.
  send("piTavlix { createArray { dataObject: 5 array { arrayName: \"flat\" } } }");
  // The empty call list means that the refusal comes before the host is asked.
  runRows(inTavlix({
      {"piTavlix { addArrayData { dataObject: 5 arrayNum: 4294967296 time: 1 startX: 0 stepX: 1 dataVec: 1 } }", {},
       "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Command failed, invalid value for argument: "
       "arrayNum\" }"},
  }));
  // Confirms from the host's side that the value 1 did not land in array 0.
  EXPECT_EQ(0u, model().dataObjects().at(0).arrays.at(0).rows.size());
}

}  // namespace
