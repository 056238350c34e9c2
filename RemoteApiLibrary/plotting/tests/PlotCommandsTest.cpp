// The plot commands against the stand-in plotting host.

#include <gtest/gtest.h>

#include <google/protobuf/unknown_field_set.h>

#include <string>
#include <vector>

#include "RemoteApiLibrary/plotting/tests/PlottingTestSupport.h"
#include "framework/plotting/PITavlixPlots.h"

namespace {

using namespace plottingTest;

// Checks how plots are created, described, found, listed and deleted, and above all when a client
// id is recorded, reused or dropped. Most tests send text commands and compare the requests and
// the reply; some first make a plot directly in the host or replace one of its answers to reach
// cases that commands alone would not. An id is recorded only after the host has made the plot,
// and dropped only after the host has deleted it.
class PlotCommandsTest : public PlottingCommandTest {
protected:
  // Gives 0 when the reply has no ids. The tests expect 10, 11, 12 or at least AUTOMATIC, so a
  // failed command fails the check instead of reading past the end.
  std::uint64_t firstId(const RemoteApi::Response& r) { return r.pitavlix().ids_size() > 0 ? r.pitavlix().ids(0) : 0; }
};

TEST_F(PlotCommandsTest, CreateDescribeListAndDelete)
{
  // Describing a plot takes two requests, 505.1 for the name and 507.1 for the type. An empty name
  // and a missing one get the same reply, with no request to the host.
  runRows(inTavlix({
      {"piTavlix { createPlot { name: \"Speed\" type: PLOTTYPE_BAR suppliedId: 10 } }", {"507.2"},
       "piTavlix { ids: 10 }"},
      {"piTavlix { getPlot: 10 }", {"505.1", "507.1"}, "piTavlix { getPlot { name: \"Speed\" type: PLOTTYPE_BAR } }"},
      {"piTavlix { createPlot { name: \"\" } }", {}, failed("Failed to execute CreatePlot; must specify a plot name")},
      {"piTavlix { createPlot { type: PLOTTYPE_BAR } }", {},
       failed("Failed to execute CreatePlot; must specify a plot name")},
      {"piTavlix { getPlot: 77 }", {}, INVALID_PLOT},
      {"piTavlix { setColumnWidth { plotId: 10 column: 1 value: 25 } }", {"507.14"}, OK},
      {"piTavlix { getColumnWidth { plotId: 10 column: 1 } }", {"507.15"}, "piTavlix { value: 25 }"},
      {"piTavlix { getColumnWidth { plotId: 11 column: 1 } }", {}, INVALID_PLOT},
      {"piTavlix { deletePlot: 10 }", {"507.3"}, OK},
      {"piTavlix { deletePlot: 10 }", {}, INVALID_PLOT},
  }));
}
}  // namespace

namespace {
TEST_F(PlotCommandsTest, PlotsTheUserMadeGetOneAutomaticIdEachTime)
{
  // Calling the host directly bypasses the client's id map, so the first findPlot below has to
  // pair this plot with an id.
  const int hostPlot = PITavlix::createPlot("Made by hand", PITavlix::PLOTTYPE_SCATTER);
  ASSERT_GE(hostPlot, 0);
  const RemoteApi::Response found = send("piTavlix { findPlot: \"Made by hand\" }");
  const std::uint64_t id = firstId(found);
  EXPECT_GE(id, AUTOMATIC);
  EXPECT_EQ(id, firstId(send("piTavlix { findPlot: \"Made by hand\" }")));
  const RemoteApi::Response list = send("piTavlix { retrievePlotList: true }");
  bool listed = false;
  for (const auto listedId : list.pitavlix().ids())
    listed = listed || listedId == id;
  EXPECT_TRUE(listed);
  // Only the host can resolve a name, so the request goes out and the reply is a failed command,
  // not an invalid argument as for an unknown id.
  runRows(inTavlix({{"piTavlix { findPlot: \"Nobody\" }", {"507.0"},
                     failed("Failed to execute FindPlot; could not find specified plot")}}));
}

// A supplied id is used if it is free, in any order: 11, then 10, then 12. A second 11 falls back
// to an automatic id, and so does 0, which counts as no id supplied.
TEST_F(PlotCommandsTest, SuppliedIdsAndAutomaticIds)
{
  const std::uint64_t eleven = firstId(send("piTavlix { createPlot { name: \"a\" suppliedId: 11 } }"));
  EXPECT_EQ(11u, eleven);
  EXPECT_EQ(10u, firstId(send("piTavlix { createPlot { name: \"b\" suppliedId: 10 } }")));
  EXPECT_GE(firstId(send("piTavlix { createPlot { name: \"c\" suppliedId: 11 } }")), AUTOMATIC);
  EXPECT_EQ(12u, firstId(send("piTavlix { createPlot { name: \"d\" suppliedId: 12 } }")));
  EXPECT_GE(firstId(send("piTavlix { createPlot { name: \"e\" suppliedId: 0 } }")), AUTOMATIC);
}

TEST_F(PlotCommandsTest, HostFailuresAreReportedAndRecordNothing)
{
  send("piTavlix { createPlot { name: \"kept\" suppliedId: 5 } }");
  answerInt(507, 2, 2, -1);  // the host makes no plot
  // The getPlot row makes no request, which shows that id 6 was not recorded for the plot that
  // failed.
  runRows(inTavlix({{"piTavlix { createPlot { name: \"x\" suppliedId: 6 } }", {"507.2"},
                     failed("Failed to execute CreatePlot; check console and/or Plug-in console for error messages")},
                    {"piTavlix { getPlot: 6 }", {}, INVALID_PLOT}}));
  answerInt(507, 3, 2, 1);  // the host refuses the deletion: the id stays
  runRows(inTavlix({{"piTavlix { deletePlot: 5 }", {"507.3"},
                     failed("Failed to execute DeletePlot; check console and/or Plug-in console for error messages")},
                    {"piTavlix { getPlot: 5 }", {"505.1", "507.1"},
                     "piTavlix { getPlot { name: \"kept\" type: PLOTTYPE_SCATTER } }"}}));
  // A kind the host answers outside the known ones travels as it came (an
  // undeclared number of the closed enum: in the part's unknown fields).
  answerInt(507, 1, 2, 99);
  const RemoteApi::Response kind = send("piTavlix { getPlot: 5 }");
  ASSERT_TRUE(kind.pitavlix().has_getplot());
  EXPECT_EQ("kept", kind.pitavlix().getplot().name());
  const google::protobuf::UnknownFieldSet& unknown = kind.pitavlix().getplot().unknown_fields();
  // Checked before field(0) is read. Field number 2 is the plot type, and the number 99 must
  // arrive there unchanged.
  ASSERT_EQ(1, unknown.field_count());
  EXPECT_EQ(2, unknown.field(0).number());
  EXPECT_EQ(99u, unknown.field(0).varint());
  // A plot the host has removed meanwhile.
  answerNothing(505, 1);
  // With no name from the host the command ends after 505.1 and does not ask for the type.
  runRows(inTavlix({{"piTavlix { getPlot: 5 }", {"505.1"},
                     failed("Failed to execute GetPlot; must specify a valid plot id")}}));
}

TEST_F(PlotCommandsTest, AnEmptyPlotListStillAnswersThePlottingPart)
{
  answerNothing(507, 4);
  // The expected reply holds an empty piTavlix part, which a client can tell apart from a reply
  // without that part.
  runRows(inTavlix({{"piTavlix { retrievePlotList: true }", {"507.4"}, "piTavlix { }"}}));
}
}  // namespace
