// The data-object and column commands against the stand-in plotting host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemoteApiLibrary/plotting/tests/PlottingTestSupport.h"
#include "framework/data/PIDataTable.h"
#include "framework/plotting/PITavlixData.h"

namespace {

using namespace plottingTest;

// Adds nothing to the plotting fixture except a suite name. Unlike the array tests, each test
// makes the data objects it needs, because several depend on starting with none. Rows give a
// command, the host calls it should cause and the answer; the model is read afterwards for effects
// that no answer shows.
class DataObjectCommandsTest : public PlottingCommandTest {};

// Follows one object through creation, change and reading, then has the host deny knowing it.
TEST_F(DataObjectCommandsTest, CreateDescribeAndChangeDataObjects)
{
  // The expected calls show what each command skips. Creation with color and icon makes three
  // calls, without them only 502.0. A change first asks for the name with 502.6, to learn whether
  // the host still has the object, and then sends only the fields given. For getDataObject, id 0
  // and the unknown id 99 are refused with different texts.
  runRows(inTavlix({
      {"piTavlix { createDataObject { name: \"Radar\" color: 255 icon: \"dish.png\" suppliedId: 5 } }",
       {"502.0", "510.0", "510.2"}, "piTavlix { ids: 5 }"},
      {"piTavlix { getDataObject: 5 }", {"502.6", "510.1", "510.3"},
       "piTavlix { dataObject { name: \"Radar\" color: 255 icon: \"dish.png\" } }"},
      // The schema's default name does not count.
      {"piTavlix { createDataObject { color: 1 } }", {},
       failed("Failed to execute CreateDataObject; must specify a name")},
      {"piTavlix { createDataObject { name: \"\" } }", {},
       failed("Failed to execute CreateDataObject; must specify a name")},
      // Neither colour nor icon: only the object.
      {"piTavlix { createDataObject { name: \"Plain\" suppliedId: 6 } }", {"502.0"}, "piTavlix { ids: 6 }"},
      {"piTavlix { setDataObject { id: 5 object { name: \"Sonar\" color: 7 } } }", {"502.6", "502.5", "510.0"}, OK},
      // An empty name changes nothing; the icon does.
      {"piTavlix { setDataObject { id: 5 object { name: \"\" icon: \"ping.png\" } } }", {"502.6", "510.2"}, OK},
      {"piTavlix { getDataObject: 5 }", {"502.6", "510.1", "510.3"},
       "piTavlix { dataObject { name: \"Sonar\" color: 7 icon: \"ping.png\" } }"},
      {"piTavlix { getDataObject: 0 }", {}, failed("Failed to execute GetDataObject; must provide a valid ID")},
      {"piTavlix { getDataObject: 99 }", {}, INVALID_OBJECT},
      {"piTavlix { setDataObject { id: 99 object { name: \"x\" } } }", {}, INVALID_OBJECT},
  }));
  // A host that no longer knows the object answers no name.
  answerNothing(502, 6);
  // Client id 5 still resolves, so both commands get as far as the host. The forced answer holds
  // for both rows, and each command stops after that first query.
  runRows(inTavlix({
      {"piTavlix { getDataObject: 5 }", {"502.6"}, failed("Failed to execute GetDataObject; invalid ID")},
      {"piTavlix { setDataObject { id: 5 object { name: \"x\" } } }", {"502.6"},
       failed("Failed to execute SetDataObject; must provide a valid ID")},
  }));
  // The rename to "x" was not carried out. The model is read directly because the name query is
  // still forced to answer nothing.
  EXPECT_EQ("Sonar", model().dataObjects().at(0).name);
  // A host that makes no object.
  answerNothing(502, 0);
  // The command fails right after 502.0, with no further host call for an object that does not
  // exist.
  runRows(inTavlix({{"piTavlix { createDataObject { name: \"y\" } }", {"502.0"}, hostFailed("CreateDataObject")}}));
}

// Shows which id a new object gets, and that the list answers the same ids later.
TEST_F(DataObjectCommandsTest, SuppliedAndAutomaticIdsAndTheList)
{
  // Must run before an object is made. An empty list is still an answer with a piTavlix part, not
  // a failure.
  runRows(inTavlix({{"piTavlix { getDataObjectList: true }", {"502.7"}, "piTavlix { }"}}));
  // A free supplied id is used as it is and does not advance the automatic numbering: the next
  // automatic id is still the first one.
  EXPECT_EQ(std::vector<std::uint64_t>{5}, ids("piTavlix { createDataObject { name: \"a\" suppliedId: 5 } }"));
  // Number 5 is in use by now. The object is made all the same and gets an automatic id.
  const auto taken = ids("piTavlix { createDataObject { name: \"b\" suppliedId: 5 } }");
  // Ends the test if there is no id, since taken[0] would then read past the end.
  ASSERT_EQ(1u, taken.size());
  EXPECT_EQ(AUTOMATIC, taken[0]);
  // A supplied 0 counts as no wish at all, so this object gets an automatic id too.
  const auto zero = ids("piTavlix { createDataObject { name: \"c\" suppliedId: 0 } }");
  ASSERT_EQ(1u, zero.size());
  // One above the previous automatic id: each automatic id moves the numbering on by one.
  EXPECT_EQ(AUTOMATIC + 1, zero[0]);
  // One the client did not make is paired with the next automatic id, the same every time.
  PITavlix::createDataObject("made by the user");
  // In order of creation: the supplied 5, the object whose number was taken, the one that sent 0,
  // and the one made straight in the host.
  const std::vector<std::uint64_t> all = {5, AUTOMATIC, AUTOMATIC + 1, AUTOMATIC + 2};
  EXPECT_EQ(all, ids("piTavlix { getDataObjectList: true }"));
  // The second request shows that the pairing is remembered; a new id per request would end this
  // list with AUTOMATIC + 3.
  EXPECT_EQ(all, ids("piTavlix { getDataObjectList: true }"));
}

// Covers columns, conversion of units, the ways of picking a sample, and forced collection.
TEST_F(DataObjectCommandsTest, ColumnsAndTheirSamples)
{
  // Columns are numbered within their object, so the first one made below is column 0.
  send("piTavlix { createDataObject { name: \"Radar\" suppliedId: 5 } }");
  // The column keeps meters: 1 km at time 1 becomes 1000 and 3 km at time 2 becomes 3000. Reading
  // at 1.5 without a method gives the value halfway, 2000. Reading at 3 with the
  // previous-inclusive method takes time 2 and converts 3000 m back to 3 km. Each point costs one
  // host call, so a command without points makes none. A range without samples is OK, while a
  // column that does not exist fails.
  runRows(inTavlix({
      {"piTavlix { createColumn { id: 5 column { name: \"range\" type: CU_METERS } } }", {"502.1"},
       "piTavlix { ids: 0 }"},
      {"piTavlix { createColumn { id: 5 column { } } }", {"502.1"}, "piTavlix { ids: 1 }"},
      // The host refuses a column without a name.
      {"piTavlix { createColumn { id: 5 column { name: \"\" } } }", {"502.1"}, hostFailed("CreateColumn")},
      {"piTavlix { getColumn { dataObject: 5 columnNum: 0 } }", {"502.2", "502.13"},
       "piTavlix { column { name: \"range\" type: CU_METERS } }"},
      {"piTavlix { getColumn { dataObject: 5 columnNum: 1 } }", {"502.2", "502.13"},
       "piTavlix { column { name: \"None\" type: CU_UNKNOWN } }"},
      {"piTavlix { getColumn { dataObject: 5 columnNum: 7 } }", {"502.2", "502.13"}, hostFailed("GetColumn")},
      {"piTavlix { getNumColumns: 5 }", {"502.11"}, "piTavlix { number: 2 }"},
      // Kilometres into a column of metres; the samples arrive out of order.
      {"piTavlix { addColumnData { dataObject: 5 columnNum: 0 type: CU_KILOMETERS points { time: 2 value: 3 } "
       "points { time: 1 value: 1 } points { time: 4 } } }",
       {"502.3", "502.3", "502.3"}, OK},
      {"piTavlix { addColumnData { dataObject: 5 columnNum: 0 } }", {}, OK},
      {"piTavlix { getColumnData { dataObject: 5 columnNum: 0 time: 1.5 } }", {"502.4"},
       "piTavlix { points { time: 1.5 value: 2000 } }"},
      {"piTavlix { getColumnData { dataObject: 5 columnNum: 0 time: 3 method: RETRIEVE_PREVIOUS_INCLUSIVE type: CU_KILOMETERS } }",
       {"502.4"}, "piTavlix { points { time: 2 value: 3 } }"},
      // No sample: the host's invalid value, and no time.
      {"piTavlix { getColumnData { dataObject: 5 columnNum: 1 time: 1 } }", {"502.4"},
       "piTavlix { points { time: -999999999 value: -999999999 } }"},
      {"piTavlix { getRange { dataObject: 5 columnNum: 0 startTime: 1 endTime: 2 } }", {"502.10"},
       "piTavlix { points { time: 1 value: 1000 } points { time: 2 value: 3000 } }"},
      {"piTavlix { getRange { dataObject: 5 columnNum: 0 startTime: 5 endTime: 9 } }", {"502.10"}, OK},
      {"piTavlix { getRange { dataObject: 5 columnNum: 7 startTime: 0 endTime: 9 } }", {"502.10"},
       hostFailed("GetDataFromColumn")},
      {"piTavlix { force { id: 5 column: 0 } }", {"502.8"}, OK},
      {"piTavlix { force { id: 5 column: 7 } }", {"502.8"}, hostFailed("ForceDataCollection")},
  }));
  // Only the request for column 0 counted; the one for column 7 failed and left this number alone.
  EXPECT_EQ(1u, model().dataObjects().at(0).columns.at(0).collections);
}

// A number the host's int cannot hold would name another column: it is refused.
TEST_F(DataObjectCommandsTest, ColumnNumbersBeyondTheHostsIntAreRefused)
{
  // Object and column must exist, so that a number cut down to 0 would find a real column to
  // change.
  send("piTavlix { createDataObject { name: \"Radar\" suppliedId: 5 } }");
  send("piTavlix { createColumn { id: 5 column { name: \"range\" } } }");
  // The start of the expected answer shared by the three rows; each adds the argument's name and
  // closes the quote and the brace.
  const std::string invalid = "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Command failed, "
                              "invalid value for argument: ";
  // 2147483648 is one more than the largest 32-bit int, and 4294967296 would become 0 if cut to 32
  // bits. The answer names the field as that command spells it, "columnNum" or "column".
  runRows(inTavlix({
      {"piTavlix { addColumnData { dataObject: 5 columnNum: 4294967296 points { time: 1 } } }", {},
       invalid + "columnNum\" }"},
      {"piTavlix { getColumn { dataObject: 5 columnNum: 2147483648 } }", {}, invalid + "columnNum\" }"},
      {"piTavlix { force { id: 5 column: 4294967296 } }", {}, invalid + "column\" }"},
  }));
  // The point at time 1 did not reach column 0.
  EXPECT_EQ(0u, model().dataObjects().at(0).columns.at(0).samples.size());
}

// Every member refuses an unknown data object before any host call.
TEST_F(DataObjectCommandsTest, AnUnknownDataObjectNeverReachesTheHost)
{
  // The test makes no data object, so 99 is unknown in each line. The commands reach their id in
  // different ways, as a field "id", as a field "dataObject" or as the bare value of the command,
  // and all should end in the same refusal.
  const char* commands[] = {
      "setDataObject { id: 99 object { } }",
      "createColumn { id: 99 column { } }",
      "getColumn { dataObject: 99 columnNum: 0 }",
      "addColumnData { dataObject: 99 columnNum: 0 points { time: 1 } }",
      "getColumnData { dataObject: 99 columnNum: 0 time: 1 }",
      "getRange { dataObject: 99 columnNum: 0 startTime: 0 endTime: 1 }",
      "getNumColumns: 99",
      "force { id: 99 column: 0 }",
      "getDataObject: 99",
      "createArray { dataObject: 99 array { arrayName: \"a\" } }",
      "getArray { dataObject: 99 arrayNum: 0 }",
      "getNumArrays: 99",
      "create3DArray { dataObject: 99 array { arrayName: \"a\" } }",
      "get3DArray { dataObject: 99 arrayNum: 0 }",
      "addArrayData { dataObject: 99 arrayNum: 0 time: 1 startX: 0 stepX: 1 dataVec: 1 }",
      "add3DArrayData { dataObject: 99 arrayNum: 0 time: 1 startX: 0 stepX: 1 startY: 0 stepY: 1 numColumns: 1 }",
      "getArrayData { dataObject: 99 arrayNum: 0 time: 1 }",
      "get3dInfo { dataObject: 99 arrayNum: 0 time: 1 }",
      "addArrayGate { dataObject: 99 arrayNum: 0 time: 1 description: \"g\" start: 0 end: 1 center: 0.5 color: 1 "
      "drawSolid: true }",
      "add3dArrayGate { dataObject: 99 arrayNum: 0 time: 1 description: \"g\" startX: 0 endX: 1 centerX: 0.5 "
      "startY: 0 endY: 1 centerY: 0.5 color: 1 drawSolid: false }",
      "get3DArrayGate { dataObject: 99 arrayNum: 0 time: 1 }",
  };
  std::vector<Row> rows;
  // Wraps each body in the piTavlix part and expects no host call. A new command that takes a data
  // object needs just a line in the list above.
  for (const char* command : commands)
    rows.push_back({std::string("piTavlix { ") + command + " }", {}, INVALID_OBJECT});
  // Id 0 is no data object either.
  rows.push_back({"piTavlix { getNumColumns: 0 }", {}, INVALID_OBJECT});
  // Sent as one batch, together with the row for id 0.
  runRows(inTavlix(rows));
}

// Here the client names a data table, not a data object, and is answered with a column number of
// the plotting application.
TEST_F(DataObjectCommandsTest, TheColumnOfADataTableCell)
{
  // The client will know this table as 3; the host gives it a number of its own.
  send("piData { table { create { hostId: 0 name: \"fuel\" suppliedId: 3 } } }");
  long table = 0;
  // This host function answers non-zero on success. The test ends if the table is not found,
  // because the entries below need its host number.
  ASSERT_NE(0, PIData::findDataTable(0, "fuel", &table));
  model().tableColumns()[{table, 4}] = 0;
  // A second cell with another result, to show that the table column takes part in the choice.
  model().tableColumns()[{table, 5}] = 2;
  // Column 6 has no entry in the map, so the host is asked and fails. Table 8 is unknown to the
  // client's ids and is refused with no host call.
  runRows(inTavlix({
      // Column 0 is a column like any other.
      {"piTavlix { getColumnForDataTableCell { dataTableId: 3 dataColumnId: 4 } }", {"502.9"}, "piTavlix { ids: 0 }"},
      {"piTavlix { getColumnForDataTableCell { dataTableId: 3 dataColumnId: 5 } }", {"502.9"}, "piTavlix { ids: 2 }"},
      {"piTavlix { getColumnForDataTableCell { dataTableId: 3 dataColumnId: 6 } }", {"502.9"},
       hostFailed("GetColumnForDataTableCell")},
      {"piTavlix { getColumnForDataTableCell { dataTableId: 8 dataColumnId: 4 } }", {},
       "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Invalid Data Table ID.\" }"},
  }));
}

}  // namespace
