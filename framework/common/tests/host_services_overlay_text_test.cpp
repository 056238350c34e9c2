// Overlay texts: the description type, the wrappers' requests and the host's texts.

#include "framework/binding/PIRecords.h"
#include "framework/common/PIOverlayText.h"
#include "framework/common/tests/host_services_table.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace hostServicesOverlayTextTestFile
{

namespace
{
using hostServicesTest::HostServicesTest;
using hostServicesTest::kAnyAddress;
using hostServicesTest::text;
using hostServicesTest::WrapperCase;
using korvStandin::RecordKind;

// Sample text in which the fields differ from the defaults, except xyInPercent, which is true in
// both; a field lost on the way to the host or back therefore shows up in same().
PICommon::PIOverlayText banner()
{
  PICommon::PIOverlayText t;
  t.alignment = 4;
  t.color = 0xFF0000FFu;
  t.fontName = "arialbd.ttf 14";
  t.text = "Geo Alert Violation!";
  t.x = 1;
  t.y = 99;
  t.xyInPercent = true;
  return t;
}

// Compares field by field; a field added to PIOverlayText has to be added here too, or the
// round-trip tests will not notice it being dropped.
bool same(const PICommon::PIOverlayText& a, const PICommon::PIOverlayText& b)
{
  return a.alignment == b.alignment && a.color == b.color && a.fontName == b.fontName && a.text == b.text &&
         a.x == b.x && a.y == b.y && a.xyInPercent == b.xyInPercent;
}

// Passed by address: the host must receive these very objects.
PICommon::PIOverlayText g_first = banner();
// Filled in by the tests before the rows run; only its address goes into the table.
PICommon::PIOverlayText g_second;
PICommon::PIOverlayText g_readBack;
unsigned int g_background = 0;

// The rows depend on their order: the first creates the text with id 1, the next ones update,
// read, colour and remove it, and the second removal then answers "1". The 1 after the
// sub-operation is the preset answer and not the id, as the last row shows: it asks for id 7 and
// still sends {3, 1}. Colours travel as ints with the same bits, so 0x80402010 is sent as a
// negative number.
std::vector<WrapperCase> overlayRows()
{
  return {
      {"createOverlayText", [] { return text(PICommon::createOverlayText(&g_first)); }, 308, RecordKind::CatchAll,
       {0}, {}, {}, {kAnyAddress, &g_first}, "1", "0"},
      {"updateOverlayText", [] { return text(PICommon::updateOverlayText(1, &g_second)); }, 308,
       RecordKind::CatchAll, {1, 1}, {}, {}, {kAnyAddress, &g_second}, "0", "1"},
      {"getOverlayText", [] { return text(PICommon::getOverlayText(1, &g_readBack)); }, 308, RecordKind::CatchAll,
       {3, 1}, {}, {}, {kAnyAddress, &g_readBack}, "0", "1"},
      {"setOverlayTextBackgroundColor: the colour follows the result slot",
       [] { return text(PICommon::setOverlayTextBackgroundColor(1, 0x80402010u)); }, 308, RecordKind::CatchAll,
       {4, 1, static_cast<int>(0x80402010u)}, {}, {}, {kAnyAddress}, "0", "1"},
      {"getOverlayTextBackgroundColor", [] { return text(PICommon::getOverlayTextBackgroundColor(1, &g_background)); },
       308, RecordKind::CatchAll, {5, 1}, {}, {}, {kAnyAddress, &g_background}, "0", "1"},
      {"removeOverlayText: the id is not among the ints", [] { return text(PICommon::removeOverlayText(1)); }, 308,
       RecordKind::CatchAll, {2, 1}, {}, {}, {kAnyAddress}, "0", "1"},
      {"removeOverlayText of an unknown id", [] { return text(PICommon::removeOverlayText(1)); }, 308,
       RecordKind::CatchAll, {2, 1}, {}, {}, {kAnyAddress}, "1", "1"},
      {"getOverlayText of an unknown id", [] { return text(PICommon::getOverlayText(7, &g_readBack)); }, 308,
       RecordKind::CatchAll, {3, 1}, {}, {}, {kAnyAddress, &g_readBack}, "1", "1"},
  };
}

TEST(PIOverlayText, DefaultsAreWhiteArialTenAtTheBottomLeftInPercent)
{
  const PICommon::PIOverlayText t;
  EXPECT_EQ(t.alignment, 0);
  EXPECT_EQ(t.color, 0xFFFFFFFFu);
  EXPECT_EQ(t.fontName, "arial.ttf 10");
  EXPECT_EQ(t.text, "");
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_TRUE(t.xyInPercent);
  const PICommon::PIOverlayText copy = banner();
  EXPECT_TRUE(same(copy, banner()));
}

TEST_F(HostServicesTest, OverlayTextWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // The table points at globals that other tests also write, so they are set afresh before the
  // rows run.
  g_second = banner();
  g_second.text = "All clear";
  // Back to the defaults, so that a match with g_second below can only come from the host's
  // answer.
  g_readBack = PICommon::PIOverlayText();
  g_background = 0;
  expectRequests(overlayRows());
  // Still equal after the last row, which means the failed read of id 7 did not touch the caller's
  // object.
  EXPECT_TRUE(same(g_readBack, g_second));
  EXPECT_EQ(g_background, 0x80402010u);
  EXPECT_TRUE(view().overlayTexts().all().empty());
}

TEST_F(HostServicesTest, OverlayTextWrappersAnswerTheirPresetsWithNoHostAndLeaveTheCallersValues)
{
  // Recognisable values in both outputs: a wrapper that cleared or filled them without a host
  // would be caught.
  g_readBack = banner();
  g_background = 0x12345678u;
  expectPresets(overlayRows());
  EXPECT_TRUE(same(g_readBack, banner()));
  EXPECT_EQ(g_background, 0x12345678u);
}

TEST_F(HostServicesTest, TheIdTravelsAsTheAddressOfTheWrappersCopy)
{
  std::vector<int> seen;
  // Takes over service 308 for this test, to look at the raw record while the wrapper is still
  // waiting.
  host().serve(308, RecordKind::CatchAll,
               [&seen](korvStandin::ServiceRequest& r) -> void* {
                 auto& record = r.as<PI_DATA_CATCHALL>();
                 // Read and copied at once, because the pointer leads to the wrapper's own copy of
                 // the id, which need not outlive the call.
                 seen.push_back(*static_cast<int*>(record.pointers.at(0)));
                 return nullptr;
               },
               "test");
  PICommon::removeOverlayText(7);
  // A negative id shows that the value passes through with its sign.
  PICommon::setOverlayTextBackgroundColor(-3, 1u);
  EXPECT_EQ(seen, (std::vector<int>{7, -3}));
}

TEST_F(HostServicesTest, OverlayTextCreateUpdateGetAndRemoveRoundTrip)
{
  const PICommon::PIOverlayText first = banner();
  const int a = PICommon::createOverlayText(&first);
  const int b = PICommon::createOverlayText(&first);
  // 0 is what creation answers on failure, so it can never be a valid id.
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b) << "every text has an id of its own";

  // Changes four fields and keeps the rest of the banner, among them y at 99; xyInPercent gets its
  // non-default value here.
  PICommon::PIOverlayText changed = banner();
  changed.text = "Zone 3 clear";
  changed.alignment = 2 | 8;
  changed.xyInPercent = false;
  changed.x = 640;
  EXPECT_EQ(PICommon::updateOverlayText(a, &changed), 0);

  PICommon::PIOverlayText got;
  EXPECT_EQ(PICommon::getOverlayText(a, &got), 0);
  EXPECT_TRUE(same(got, changed));
  // got still holds the changed text from the read above, so this also proves that the host
  // overwrites the caller's object completely.
  EXPECT_EQ(PICommon::getOverlayText(b, &got), 0);
  EXPECT_TRUE(same(got, first)) << "updating one text leaves the other";

  // Starts at 99 so that the 0 below must have been written by the host.
  unsigned int background = 99;
  EXPECT_EQ(PICommon::getOverlayTextBackgroundColor(a, &background), 0);
  EXPECT_EQ(background, 0u) << "a new text has a transparent background";
  EXPECT_EQ(PICommon::setOverlayTextBackgroundColor(a, 0xFF202020u), 0);
  EXPECT_EQ(PICommon::getOverlayTextBackgroundColor(a, &background), 0);
  EXPECT_EQ(background, 0xFF202020u);

  EXPECT_EQ(PICommon::removeOverlayText(a), 0);
  // Once the id is gone, reading, updating and both colour calls answer 1.
  EXPECT_EQ(PICommon::getOverlayText(a, &got), 1);
  EXPECT_EQ(PICommon::updateOverlayText(a, &changed), 1);
  EXPECT_EQ(PICommon::setOverlayTextBackgroundColor(a, 1u), 1);
  EXPECT_EQ(PICommon::getOverlayTextBackgroundColor(a, &background), 1);
  EXPECT_EQ(view().overlayTexts().all().size(), 1u);
  // The id of the removed text must stay retired, otherwise a plug-in holding the old id would act
  // on someone else's text.
  EXPECT_NE(PICommon::createOverlayText(&first), a) << "ids are not reused";
}

TEST_F(HostServicesTest, NullDescriptionsAreRefusedByTheHost)
{
  EXPECT_EQ(PICommon::createOverlayText(nullptr), 0);
  const PICommon::PIOverlayText t = banner();
  const int id = PICommon::createOverlayText(&t);
  EXPECT_EQ(PICommon::updateOverlayText(id, nullptr), 1);
  EXPECT_EQ(PICommon::getOverlayText(id, nullptr), 1);
  EXPECT_EQ(PICommon::getOverlayTextBackgroundColor(id, nullptr), 1);
  // The refused creation left nothing behind and the refused calls did not remove the valid text.
  EXPECT_EQ(view().overlayTexts().all().size(), 1u);
}
}

}  // namespace hostServicesOverlayTextTestFile
