// File and network handlers, file delegates and the export-delegate adapter.

#include "framework/binding/PIBase.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PIHandlers.h"
#include "framework/common/tests/host_services_table.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace hostServicesHandlersTestFile
{

namespace
{
using hostServicesTest::HostServicesTest;
using hostServicesTest::none;
using hostServicesTest::kAnyAddress;
using hostServicesTest::text;
using hostServicesTest::WrapperCase;
using korvStandin::RecordKind;
using korvStandin::RecordSnapshot;
using Options = std::map<std::string, std::string>;

// Delegates that count how many are alive and record what was asked of them.
int g_alive = 0;
// Log of delegate calls, in the order they were made; tests compare the whole vector, so it has to
// start empty.
std::vector<std::string> g_calls;

// Plain export delegate whose answers are easy to recognise: 5 is neither the 0 nor the 1 that
// registrations and failures give, so a 5 can only have come from here.
struct Export : PICommon::FileExportDelegate
{
  Export() { ++g_alive; }
  ~Export() override { --g_alive; }
  int processFile(const std::string& file, const QWidget*) const override
  {
    g_calls.push_back("processFile " + file);
    return 5;
  }
  // Hands the parent straight back, so a caller can tell by comparing pointers that the argument
  // and the result both passed through unchanged.
  QWidget* createEditor(QWidget* parent) const override
  {
    g_calls.push_back("createEditor");
    return parent;
  }
};

struct ExportV2 : PICommon::FileExportDelegateV2
{
  ExportV2() { ++g_alive; }
  ~ExportV2() override { --g_alive; }
  // Unlike processFileWithOptions below, this leaves no trace in g_calls, so a call that landed
  // here by mistake would show up as a missing log entry.
  int processFile(const std::string&, const QWidget*) const override { return 0; }
  QWidget* createEditor(QWidget*) const override { return nullptr; }
  int processFileWithOptions(const std::string& file, const Options& options) const override
  {
    // The first key is read without looking at the size, so the map must hold at least one option.
    // With {APPEND, "1"} the entry reads "processFileWithOptions b.gog Append".
    g_calls.push_back("processFileWithOptions " + file + " " + options.begin()->first);
    return 7;
  }
};

struct ImportExport : PICommon::FileImportExportDelegate
{
  ImportExport() { ++g_alive; }
  ~ImportExport() override { --g_alive; }
  QWidget* createEditor(QWidget*) const override { return nullptr; }
  int processFileWithWidget(const std::string&, const QWidget*) const override { return 0; }
  int processFileWithOptions(const std::string& file, const Options&) const override
  {
    // The "import " prefix differs from the "import v2 " of ImportExportV2, so the log tells which
    // of the two delegates was reached.
    g_calls.push_back("import " + file);
    return 0;
  }
};

struct ImportExportV2 : PICommon::FileImportExportDelegateV2
{
  ImportExportV2() { ++g_alive; }
  ~ImportExportV2() override { --g_alive; }
  QWidget* createEditor(QWidget*) const override { return nullptr; }
  int processFileWithWidget(const std::string&, const QWidget*) const override { return 0; }
  int processFileWithOptions(const std::string& file, const Options&) const override
  {
    g_calls.push_back("import v2 " + file);
    return 0;
  }
};

// Builds the extra check of a RegisterHandler row, whose payload sits in two texts and a number
// instead of the lists a CatchAll row compares.
std::function<void(const RecordSnapshot&)> handlerRecord(const std::string& text, const std::string& secondText,
                                                         unsigned int number)
{
  // Captured by value: the arguments are often temporaries made from literals and are gone by the
  // time the row is run.
  return [=](const RecordSnapshot& sent) {
    EXPECT_EQ(sent.text, text);
    EXPECT_EQ(sent.secondText, secondText);
    EXPECT_EQ(sent.number, number);
  };
}

// One row per wrapper: the call, the service number, the record kind, the expected contents, then
// the answer with a host and the preset without one. In the delegate rows the first int is the
// sub-operation, 3 or 5 for opening and 0 or 4 for exporting, and the 1 after it is the preset
// answer that the host overwrites with 0. Delegates are created inside the lambdas, so building
// the table leaves g_alive alone and each run of a row makes a fresh one.
std::vector<WrapperCase> handlerRows()
{
  return {
      {"registerNetworkHandler", none([] { PICommon::registerNetworkHandler("DIS"); }), 501,
       RecordKind::RegisterHandler, {}, {}, {}, {}, "", "", handlerRecord("", "DIS", 0)},
      {"registerFileHandler", none([] { PICommon::registerFileHandler("GOG", "*.gog", 3u); }), 500,
       RecordKind::RegisterHandler, {}, {}, {}, {}, "", "", handlerRecord("GOG", "*.gog", 3u)},
      {"registerFileOpenAdvancedGui(FileExportDelegate)",
       [] { return text(PICommon::registerFileOpenAdvancedGui("Open", "*.x", new Export)); }, 323,
       RecordKind::CatchAll, {3, 1}, {}, {"Open", "*.x"}, {kAnyAddress}, "0", "1"},
      {"registerFileOpenAdvancedGui(FileImportExportDelegate)",
       [] {
         // The cast gives the argument the exact base pointer type, so overload resolution picks
         // the FileImportExportDelegate version named by the row.
         return text(PICommon::registerFileOpenAdvancedGui("Open", "*.y", static_cast<PICommon::FileImportExportDelegate*>(
                                                                           new ImportExport)));
       },
       323, RecordKind::CatchAll, {5, 1}, {}, {"Open", "*.y"}, {kAnyAddress}, "0", "1"},
      {"registerFileOpenAdvancedGui(FileImportExportDelegateV2, number)",
       [] { return text(PICommon::registerFileOpenAdvancedGui("Open", "*.z", new ImportExportV2, 7)); }, 323,
       RecordKind::CatchAll, {5, 1, 7}, {}, {"Open", "*.z"}, {kAnyAddress}, "0", "1"},
      {"registerFileExportHandler(FileExportDelegate)",
       [] { return text(PICommon::registerFileExportHandler("Export", "*.x", new Export, 2)); }, 323,
       RecordKind::CatchAll, {0, 1, 2}, {}, {"Export", "*.x"}, {kAnyAddress}, "0", "1"},
      {"registerFileExportHandler(FileImportExportDelegate)",
       [] {
         return text(PICommon::registerFileExportHandler(
             "Export", "*.y", static_cast<PICommon::FileImportExportDelegate*>(new ImportExport), 2));
       },
       323, RecordKind::CatchAll, {4, 1, 2}, {}, {"Export", "*.y"}, {kAnyAddress}, "0", "1"},
      {"registerFileExportHandler(FileImportExportDelegateV2)",
       [] { return text(PICommon::registerFileExportHandler("Export", "*.z", new ImportExportV2, 2)); }, 323,
       RecordKind::CatchAll, {4, 1, 2}, {}, {"Export", "*.z"}, {kAnyAddress}, "0", "1"},
  };
}

// Adds leak counting to the host fixture: each test starts with zeroed counters and must end with
// no delegate alive, whichever side deleted it.
class HandlersTest : public HostServicesTest
{
protected:
  void SetUp() override
  {
    HostServicesTest::SetUp();
    g_alive = 0;
    g_calls.clear();
  }
  void TearDown() override
  {
    // The base goes first because a test may end with delegates still held by the host, six of
    // them after the request test; counting before the host side is taken down would report those
    // as leaks.
    HostServicesTest::TearDown();
    EXPECT_EQ(g_alive, 0) << "every delegate is deleted by the host or the plug-in";
  }
};

TEST_F(HandlersTest, HandlerWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // Two of the eight rows register handlers and six register delegates, which gives the sizes
  // checked below.
  expectRequests(handlerRows());
  const korvStandin::Handlers& h = view().handlers();
  ASSERT_EQ(h.networkHandlers().size(), 1u);
  EXPECT_EQ(h.networkHandlers()[0].name, "DIS");
  ASSERT_EQ(h.fileHandlers().size(), 1u);
  EXPECT_EQ(h.fileHandlers()[0].number, 3u);
  EXPECT_EQ(h.delegates().size(), 6u);
  EXPECT_EQ(g_alive, 6) << "the host keeps what it accepted";
}

TEST_F(HandlersTest, HandlerWrappersAnswerTheirPresetsWithNoHostAndDeleteTheDelegates)
{
  // Here no host takes ownership, so each wrapper has to delete the delegate it was given as well
  // as answer "1".
  expectPresets(handlerRows());
  EXPECT_EQ(g_alive, 0);
}

TEST_F(HandlersTest, TheHostCanUseTheDelegatesItKeeps)
{
  // Registration order matters: the export entry becomes delegates[0] and the open entry
  // delegates[1].
  ASSERT_EQ(PICommon::registerFileExportHandler("Export", "*.z", new ImportExportV2, 2), 0);
  ASSERT_EQ(PICommon::registerFileOpenAdvancedGui("Open", "*.x", new Export), 0);
  const auto& delegates = view().handlers().delegates();
  ASSERT_EQ(delegates.size(), 2u);
  // An entry fills the pointer that matches its delegate's type, so the two are checked through
  // different members.
  ASSERT_NE(delegates[0].importExportDelegate, nullptr);
  EXPECT_EQ(delegates[0].importExportDelegate->processFileWithOptions("out.z", {}), 0);
  EXPECT_TRUE(delegates[0].hasNumber);
  EXPECT_EQ(delegates[0].number, 2);
  ASSERT_NE(delegates[1].exportDelegate, nullptr);
  // This overload was called without a number, and the host must record that as absent, not as a
  // number of 0.
  EXPECT_FALSE(delegates[1].hasNumber);
  EXPECT_EQ(delegates[1].exportDelegate->processFile("in.x", nullptr), 5);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"import v2 out.z", "processFile in.x"}));
}

TEST_F(HandlersTest, ARefusedRegistrationDeletesAnAdapterAndTheDelegateItWraps)
{
  // From here the host answers 1 to registrations, and the wrapper is left to clean up what it was
  // handed.
  view().handlers().setRefuseDelegates(true);
  auto* adapter = new PICommon::FileExportDelegateAdapter(new Export);
  // Only the wrapped Export is counted; the adapter has no counter, so the drop to 0 below proves
  // that deleting the adapter also deleted its delegate.
  EXPECT_EQ(g_alive, 1);
  EXPECT_EQ(PICommon::registerFileExportHandler("Export", "*.x", adapter, 0), 1);
  EXPECT_EQ(g_alive, 0);
  EXPECT_EQ(PICommon::registerFileOpenAdvancedGui("Open", "*.x", new Export), 1);
  EXPECT_EQ(g_alive, 0);
  EXPECT_TRUE(view().handlers().delegates().empty());
}

TEST_F(HandlersTest, ANullDelegateIsSentAsNullAndNothingIsDeleted)
{
  // Emptied so that onlyRequest(323) sees nothing but the call under test.
  journal().clear();
  // The typed null is needed to choose between the overloads, as a bare nullptr would fit more
  // than one.
  EXPECT_EQ(PICommon::registerFileExportHandler("Export", "*.x", static_cast<PICommon::FileExportDelegate*>(nullptr),
                                                0),
            1);
  const korvStandin::JournalEntry* call = onlyRequest(323);
  ASSERT_NE(call, nullptr);
  // One pointer that is null, not an empty list: the request still carries the delegate slot.
  EXPECT_EQ(call->sent.pointers, std::vector<void*>{nullptr});
  EXPECT_TRUE(view().handlers().delegates().empty());
}

TEST_F(HandlersTest, ForgettingAPluginDeletesTheDelegatesTheHostKept)
{
  // Only the address is used, as the handle of a second plug-in.
  int otherPlugin = 0;
  ASSERT_EQ(PICommon::registerFileOpenAdvancedGui("Open", "*.x", new Export), 0);
  PICommon::registerNetworkHandler("TLE");
  // Until the pop, registrations are made in the name of the other plug-in, so its "*.y" delegate
  // must survive when this one is forgotten.
  ASSERT_EQ(PIBase::pushOverrideThisPointer(&otherPlugin), 0);
  ASSERT_EQ(PICommon::registerFileOpenAdvancedGui("Open", "*.y", new Export), 0);
  ASSERT_EQ(PIBase::popOverrideThisPointer(), 0);
  EXPECT_EQ(g_alive, 2);
  view().forgetPlugin(pluginHandle());
  EXPECT_EQ(g_alive, 1);
  EXPECT_EQ(view().handlers().delegates().size(), 1u);
  EXPECT_TRUE(view().handlers().networkHandlers().empty());
}

TEST_F(HandlersTest, RecordingKeepsItsOwnSubOperationsOfTheSharedService)
{
  ASSERT_EQ(PICommon::registerFileExportHandler("Export", "*.x", new Export, 0), 0);
  // Stopping with no recording under way must answer just that and leave the delegate registered
  // above in place.
  EXPECT_EQ(PICommon::stopRecording(), PICommon::RECORDING_NOT_ACTIVE);
  EXPECT_EQ(view().handlers().delegates().size(), 1u);
}

TEST(FileExportDelegateAdapter, ForwardsToTheWrappedDelegate)
{
  // No fixture here, so the shared counters are reset by hand; an earlier test may have left
  // entries in the log.
  g_alive = 0;
  g_calls.clear();
  {
    PICommon::FileExportDelegateAdapter adapter(new Export);
    // A made-up address that is compared but never dereferenced.
    QWidget* parent = reinterpret_cast<QWidget*>(0x1234);
    EXPECT_EQ(adapter.createEditor(parent), parent);
    EXPECT_EQ(adapter.processFileWithWidget("a.gog", nullptr), 5);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"createEditor", "processFile a.gog"}));
    g_calls.clear();
    // The log was emptied just before, so the answer 1 together with an empty log shows that the
    // adapter refuses by itself and does not fall back to processFile.
    EXPECT_EQ(adapter.processFileWithOptions("a.gog", {{PICommon::FileImportExportDelegate::APPEND, "1"}}), 1)
        << "a plain export delegate has no options";
    EXPECT_TRUE(g_calls.empty());
  }
  EXPECT_EQ(g_alive, 0) << "the adapter deletes what it wraps";

  {
    PICommon::FileExportDelegateAdapter adapter(new ExportV2);
    // Around a V2 delegate the same call is forwarded, and its 7 comes back unchanged.
    EXPECT_EQ(adapter.processFileWithOptions("b.gog", {{PICommon::FileExportDelegateV2::APPEND, "1"}}), 7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"processFileWithOptions b.gog Append"}));
  }
  EXPECT_EQ(g_alive, 0);
}

TEST(FileExportDelegateAdapter, AroundNoDelegateEveryOperationAnswersFailure)
{
  PICommon::FileExportDelegateAdapter adapter(nullptr);
  // A non-null parent is passed so that a null answer cannot be mistaken for the parent handed
  // back.
  EXPECT_EQ(adapter.createEditor(reinterpret_cast<QWidget*>(0x1234)), nullptr);
  EXPECT_EQ(adapter.processFileWithWidget("a.gog", nullptr), 1);
  EXPECT_EQ(adapter.processFileWithOptions("a.gog", {}), 1);
}

TEST(FileDelegates, TheOneOptionNameIsAppend)
{
  EXPECT_EQ(PICommon::FileImportExportDelegate::APPEND, "Append");
  EXPECT_EQ(PICommon::FileExportDelegateV2::APPEND, "Append");
}
}

}  // namespace hostServicesHandlersTestFile
