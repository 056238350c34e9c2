// The message processor: parsing, routing, the server's own replies, the
// observer, and the configuration command.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/ConfigurationProcessor.h"
#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/PIDataProcessor.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "RemoteApiLibrary/tests/DispatchTestSupport.h"

namespace {

using RemoteApiLibrary::MessageProcessor;
using RemoteApiTest::decodeResponse;
using RemoteApiTest::encode;
using Bytes = std::vector<unsigned char>;

// Drives a message processor end to end: encoded commands go in, then the reply and what an
// observer recorded are checked. The fixture builds a processor over test packages; later tests
// replace it with one over a table of plain getters, or over bodies that run a further command
// while one is running. Replies are often compared as bytes, so that leftovers of an earlier
// message, or a difference between the message form and the byte form of execute, show up. The
// last tests check which data table a command is offered to and what the standard packages answer
// without a host.
class MessageProcessorTest : public testing::Test {
protected:
  void SetUp() override
  {
    processor_ = std::make_unique<MessageProcessor>(RemoteApiTest::testPackages());
    observer_ = std::make_shared<RemoteApiTest::RecordingObserver>();
    // The observer is shared between fixture and processor, so a test can still read the record
    // after giving the processor another observer or none.
    processor_->setObserver(observer_);
  }
  RemoteApi::Response run(const Bytes& in)
  {
    // The buffer starts filled: a reply appended to it instead of replacing its content would
    // leave three foreign bytes in front and spoil the decoding. Client 9 and time 12.5 are fixed
    // so that a test can look for them in the observer's record.
    Bytes out{1, 2, 3};
    processor_->execute(in, out, 9, 12.5);
    return decodeResponse(out);
  }
  // The settings go through encoding and run, so a test covers their parsing and the reply as well
  // as their effect on the processor.
  RemoteApi::Response runConfiguration(const std::function<void(RemoteApi::Configuration::Command&)>& fill)
  {
    RemoteApi::Command command;
    fill(*command.mutable_configuration());
    return run(encode(command));
  }
  void expectCode(const RemoteApi::Response& reply, RemoteApi::ReturnCode code, const std::string& text)
  {
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // line.
    ASSERT_TRUE(reply.has_response());
    EXPECT_EQ(code, reply.response().returncode());
    EXPECT_EQ(text, reply.response().description());
  }

  std::unique_ptr<MessageProcessor> processor_;
  std::shared_ptr<RemoteApiTest::RecordingObserver> observer_;
};

// Three ways to fail before a command exists: no bytes, bytes that are no message, and a
// well-formed message that lacks a required field. The last two share one text, and the observer
// hears of none of them.
TEST_F(MessageProcessorTest, EmptyAndUnparsableMessagesAreRefusedUntold)
{
  expectCode(run({}), RemoteApi::RETURN_INVALID_MESSAGE, "The message is empty.");
  expectCode(run({0xFF, 0xFF, 0xFF}), RemoteApi::RETURN_INVALID_MESSAGE,
             "The message is invalid, most likely missing a required field.");
  RemoteApi::Command missingRequired;  // a beam without its host platform
  // The header is given a name so that the message has content. It must be encoded although
  // incomplete, since otherwise the reply would be the one for an empty message.
  missingRequired.mutable_pidata()->mutable_beam()->mutable_create()->mutable_header()->set_name("b");
  expectCode(run(encode(missingRequired)), RemoteApi::RETURN_INVALID_MESSAGE,
             "The message is invalid, most likely missing a required field.");
  EXPECT_TRUE(observer_->commands.empty());
}

TEST_F(MessageProcessorTest, ACommandNoProcessorTakesIsRefusedAndStillTold)
{
  // The tag bytes F8 06 give 0x78 + (6 << 7) = 888, which is 111 * 8 + 0: field 111 as a varint,
  // and 05 is its value. Protobuf accepts unknown fields, so this parses, but no part is set that
  // a package could claim.
  const RemoteApi::Response reply = run({0xF8, 0x06, 0x05});  // only the unknown field 111
  expectCode(reply, RemoteApi::RETURN_INVALID_MESSAGE, "The requested message format has not been implemented.");
  ASSERT_EQ(1u, observer_->commands.size());
  // The unknown field comes back byte for byte, so a recorded command loses nothing that this
  // build can't interpret.
  EXPECT_EQ(std::string("\xF8\x06\x05"), observer_->commands[0].command);
  EXPECT_EQ(9u, observer_->commands[0].clientId);
  EXPECT_EQ(12.5, observer_->commands[0].time);

  // An empty command (a heartbeat's zero bytes parse as one) is taken by nobody.
  RemoteApi::Command empty;
  // The message form reports "taken by nobody" as return value 1; the byte form turns the same
  // outcome into the refusal text above. The temporary response lives until the end of the full
  // expression, long enough for the call.
  EXPECT_EQ(1, processor_->execute(empty, *std::make_unique<RemoteApi::Response>(), 0, 0));
}

TEST_F(MessageProcessorTest, AHandledCommandWithAnEmptyResponseGetsReturnCodeZeroOnly)
{
  RemoteApi::Command command;
  // Calling the mutable accessor is enough to mark the part as present, even with nothing in it,
  // and presence is what lets the data processor take the command.
  command.mutable_pidata();
  const RemoteApi::Response reply = run(encode(command));
  ASSERT_TRUE(reply.has_response());
  EXPECT_EQ(RemoteApi::RETURN_OK, reply.response().returncode());
  // An absent description differs from an empty one: the success reply must not carry the field at
  // all.
  EXPECT_FALSE(reply.response().has_description());
  EXPECT_FALSE(reply.has_pidata());
  EXPECT_EQ(1u, observer_->commands.size());
}

TEST_F(MessageProcessorTest, AFilledResponseIsSentAsTheProcessorLeftIt)
{
  // With this argument the test data processor fills in a platform id, 7, instead of leaving the
  // response empty. The return code is added for empty responses, so has_response must stay false
  // here.
  processor_ = std::make_unique<MessageProcessor>(RemoteApiTest::testPackages(RemoteApiTest::TestDataProcessor::PLATFORM_ID));
  RemoteApi::Command command;
  command.mutable_pidata();
  const RemoteApi::Response reply = run(encode(command));
  EXPECT_FALSE(reply.has_response());
  EXPECT_EQ(7u, reply.pidata().platform().uniqueid());
}

TEST_F(MessageProcessorTest, OneConfigurationCommandAppliesOneSetting)
{
  // Two settings in one command: the timeout is applied and the stop is not, which the stop count
  // of 0 shows. A client that wants both has to send two commands.
  const RemoteApi::Response reply = runConfiguration([](auto& c) {
    c.set_timeout(60);
    c.set_stoplogging(true);
  });
  EXPECT_EQ(RemoteApi::RETURN_OK, reply.response().returncode());
  EXPECT_EQ(60, processor_->timeoutInSeconds());
  EXPECT_EQ(0, observer_->stops);

  // The presence of stopLogging decides, not its value: sending false stops the log just as true
  // would.
  runConfiguration([](auto& c) { c.set_stoplogging(false); });
  EXPECT_EQ(1, observer_->stops);

  // An empty name doesn't reach the observer, so no log file is asked for.
  runConfiguration([](auto& c) { c.set_logtofile(""); });
  EXPECT_TRUE(observer_->logFiles.empty());

  // Zero and negative timeouts are stored as they come, without clamping. Whoever reads
  // timeoutInSeconds has to cope with them.
  runConfiguration([](auto& c) { c.set_timeout(0); });
  EXPECT_EQ(0, processor_->timeoutInSeconds());
  runConfiguration([](auto& c) { c.set_timeout(-5); });
  EXPECT_EQ(-5, processor_->timeoutInSeconds());

  // A configuration part with no setting in it counts as not handled, and gets the same refusal as
  // a command that no processor takes.
  expectCode(runConfiguration([](auto&) {}), RemoteApi::RETURN_INVALID_MESSAGE,
             "The requested message format has not been implemented.");
}

TEST_F(MessageProcessorTest, ResponsesOffAndOnAgain)
{
  const RemoteApi::Response off =
      runConfiguration([](auto& c) { c.set_responsesetting(RemoteApi::Configuration::NO_RESPONSES); });
  EXPECT_EQ(RemoteApi::RETURN_OK, off.response().returncode());  // the reply is still produced
  EXPECT_FALSE(processor_->returnResponses());
  // This command arrives while responses are off and still has to be run, or a client could not
  // turn them on again.
  runConfiguration([](auto& c) { c.set_responsesetting(RemoteApi::Configuration::ALL_RESPONSES); });
  EXPECT_TRUE(processor_->returnResponses());
}

TEST_F(MessageProcessorTest, LogToFileTakesAPlainFileNameOnly)
{
  const std::string refused = "logToFile takes a file name only; the log is written in the log directory.";
  // Names with either kind of slash, the two dot names, a dollar expression, control characters,
  // and one that is a character too long: 256 against the accepted 255.
  const std::string names[] = {"logs/run.raf", "..\\run.raf", "/tmp/run.raf", ".", "..", "$(HOME).raf",
                               std::string("run\x01.raf"), std::string("run\n.raf"), std::string(256, 'a')};
  for (const std::string& name : names) {
    const RemoteApi::Response reply = runConfiguration([&](auto& c) { c.set_logtofile(name); });
    expectCode(reply, RemoteApi::RETURN_INVALID_ARGUMENTS, refused);
  }
  EXPECT_TRUE(observer_->logFiles.empty());

  const std::string longest(255, 'a');
  // The near misses of the refused list: a leading dot and two dots inside a name are fine,
  // because only the whole names "." and ".." are refused, and 255 characters is the longest
  // accepted.
  for (const std::string& name : {std::string("run.raf"), std::string(".hidden"), std::string("a..b"), longest}) {
    const RemoteApi::Response reply = runConfiguration([&](auto& c) { c.set_logtofile(name); });
    EXPECT_EQ(RemoteApi::RETURN_OK, reply.response().returncode()) << name;
  }
  EXPECT_EQ((std::vector<std::string>{"run.raf", ".hidden", "a..b", longest}), observer_->logFiles);

  // The name is valid this time, so the failure comes from the observer: its nonzero result
  // becomes an internal error, not an argument error.
  observer_->logToFileResult = 1;
  expectCode(runConfiguration([](auto& c) { c.set_logtofile("run.raf"); }), RemoteApi::RETURN_INTERNAL_ERROR,
             "Could not open log file.");
}

TEST_F(MessageProcessorTest, AnEmptyObserverDoesNothing)
{
  // The fixture keeps its own pointer to the old observer, so the last check can show that the
  // detached one was not called. The command itself still succeeds with nobody listening.
  processor_->setObserver(nullptr);
  EXPECT_EQ(RemoteApi::RETURN_OK, runConfiguration([](auto& c) { c.set_logtofile("run.raf"); }).response().returncode());
  EXPECT_TRUE(observer_->logFiles.empty());
}

TEST_F(MessageProcessorTest, EachReplyAndEachCommandStartsEmpty)
{
  // Small commands reuse the processor's messages, larger ones an arena of their
  // own: nothing of one command or its reply reaches the next, either way.
  processor_ = std::make_unique<MessageProcessor>(RemoteApiTest::testPackages(RemoteApiTest::TestDataProcessor::PLATFORM_ID));
  // The processor was just replaced, so the observer set in SetUp went with the old one and has to
  // be set again.
  processor_->setObserver(observer_);
  RemoteApi::Command data;
  data.mutable_pidata()->mutable_platform()->mutable_create()->mutable_header()->set_name("p");
  RemoteApi::Command large = data;
  // The name alone is as long as REUSED_MESSAGE_BYTES, so the encoded command, with its tags and
  // lengths, is larger than that limit and takes the arena path.
  large.mutable_pidata()->mutable_platform()->mutable_create()->mutable_header()->set_name(
      std::string(MessageProcessor::REUSED_MESSAGE_BYTES, 'n'));
  RemoteApi::Command timeout;
  timeout.mutable_configuration()->set_timeout(30);
  RemoteApi::Response ok;
  ok.mutable_response()->set_returncode(RemoteApi::RETURN_OK);
  RemoteApi::Response platform;
  platform.mutable_pidata()->mutable_platform()->set_uniqueid(7);
  RemoteApi::Response invalid;
  invalid.mutable_response()->set_returncode(RemoteApi::RETURN_INVALID_MESSAGE);
  invalid.mutable_response()->set_description("The message is invalid, most likely missing a required field.");
  struct Step {
    Bytes in;
    // A reference: the expected replies above must outlive the steps, and several steps share one
    // of them.
    const RemoteApi::Response& reply;
  };
  // The order matters: it puts a failed parse between two good commands, and a large command
  // between small ones, so that leftovers would show on either change of path.
  const Step steps[] = {{encode(data), platform},  {encode(timeout), ok},    {{0xFF, 0xFF}, invalid},
                        {encode(timeout), ok},     {encode(large), platform}, {encode(timeout), ok},
                        {encode(data), platform}};
  Bytes out(100, 0xEE);  // a longer reply before: only the new one is left
  for (std::size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    processor_->execute(steps[i].in, out, 1, 0.0);
    EXPECT_EQ(steps[i].reply.SerializeAsString(), std::string(out.begin(), out.end())) << "step " << i;
  }
  // Every command that parsed reached the observer whole.
  ASSERT_EQ(6u, observer_->commands.size());
  EXPECT_EQ(encode(timeout), Bytes(observer_->commands[1].command.begin(), observer_->commands[1].command.end()));
  EXPECT_EQ(encode(large), Bytes(observer_->commands[3].command.begin(), observer_->commands[3].command.end()));
  EXPECT_EQ(encode(data), Bytes(observer_->commands[5].command.begin(), observer_->commands[5].command.end()));
}

TEST(MessageProcessorArenaTest, ABurstOfLargeCommandsKeepsNoMoreBlocksThanTheCap)
{
  // A batch of points parses into far more arena blocks than are kept; when it is answered
  // they all come back at once.
  RemoteApi::Command batch;
  auto* add = batch.mutable_pidata()->mutable_platform()->mutable_adddata();
  add->set_id(1);
  for (int i = 0; i < 200000; ++i) {
    auto* point = add->add_points();
    point->set_time(i);
    point->mutable_position()->set_x(i);
    point->mutable_position()->set_y(-i);
    point->mutable_position()->set_z(0.5 * i);
  }
  // Guards the test itself: the batch must need well over the cap, counted here at 64 KiB a block,
  // or the check below would prove little about trimming.
  ASSERT_GT(batch.SpaceUsedLong(), 2 * MessageProcessor::ARENA_KEPT_BLOCKS * 64u * 1024u);
  const Bytes in = encode(batch);
  // The extra parentheses keep this from being read as a function declaration. With no packages
  // the batch is declined, but it has been parsed by then, and that is what fills the arena.
  MessageProcessor processor((RemoteApiLibrary::PackageProcessors()));
  Bytes out;
  for (int burst = 0; burst < 3; ++burst) {
    processor.execute(in, out, 1, 0.0);
    // Equality, not an upper bound: after a burst the kept blocks are exactly at the cap, and
    // further bursts neither add to them nor drain them.
    EXPECT_EQ(MessageProcessor::ARENA_KEPT_BLOCKS, MessageProcessor::keptArenaBlocks()) << "burst " << burst;
  }
}

// A body that runs another command through its own processor while it runs:
// "outer..." platforms run an "inner..." one first and answer id 1, others answer 2.
class NestingProcessor : public RemoteApiLibrary::MessageProcessorInterface {
public:
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, RemoteApiLibrary::IdMaps&) override
  {
    if (!command.has_pidata())
      return 1;
    // A copy, so that the comparison after the nested run does not depend on the command's memory.
    const std::string name = command.pidata().platform().create().header().name();
    if (name.rfind("outer", 0) == 0) {
      RemoteApi::Command nested;
      // As large as the outer one: a small outer runs a small inner, a large a large.
      nested.mutable_pidata()->mutable_platform()->mutable_create()->mutable_header()->set_name("inner" + name.substr(5));
      processor->execute(encode(nested), inner, 0, 0);
      // Read from the command again and not from the copy: if the nested run had reused the outer
      // message, the inner name would be recorded here.
      names.push_back(command.pidata().platform().create().header().name());  // the outer command, intact
    }
    response.mutable_pidata()->mutable_platform()->set_uniqueid(name.rfind("outer", 0) == 0 ? 1 : 2);
    return 0;
  }
  // Set by the test after construction, because the processor needs this body first. It is not
  // owned, and must be set before a command runs.
  MessageProcessor* processor = nullptr;
  Bytes inner;
  std::vector<std::string> names;
};

TEST(MessageProcessorNestingTest, ACommandRunWhileAnotherRunsHasMessagesOfItsOwn)
{
  auto nesting = std::make_unique<NestingProcessor>();
  // Taken before the move below. Moving the unique_ptr hands over ownership without moving the
  // object, so the reference stays valid as long as the processor keeps its package.
  NestingProcessor& body = *nesting;
  RemoteApiLibrary::PackageProcessors packages;
  packages.data = std::move(nesting);
  MessageProcessor processor(std::move(packages));
  body.processor = &processor;
  RemoteApi::Response two;
  two.mutable_pidata()->mutable_platform()->set_uniqueid(2);
  // The first name keeps the command small, the second exceeds the reuse limit on its own, so the
  // nesting is tried with reused messages and with arenas.
  for (const std::string& name : {std::string("outer"), "outer" + std::string(MessageProcessor::REUSED_MESSAGE_BYTES, 'x')}) {
    RemoteApi::Command outer;
    outer.mutable_pidata()->mutable_platform()->mutable_create()->mutable_header()->set_name(name);
    Bytes reply;
    processor.execute(encode(outer), reply, 0, 0);
    EXPECT_EQ(1u, decodeResponse(reply).pidata().platform().uniqueid()) << name.size();
    EXPECT_EQ(two.SerializeAsString(), std::string(body.inner.begin(), body.inner.end())) << name.size();
    ASSERT_FALSE(body.names.empty());
    EXPECT_EQ(name, body.names.back());
  }
}

// Getters whose answers the tests choose, one of each field type of the
// scenario reply that plain getters fill.
namespace raw {
// Globals, because the getters are template arguments of the rows and can't carry state of their
// own.
unsigned int year = 0;
int signedYear = 0;
bool flag = false;
double time = 0.0;
std::uint64_t id = 0;
unsigned int getYear() { return year; }
int getSignedYear() { return signedYear; }
bool getFlag() { return flag; }
double getTime() { return time; }
std::uint64_t getId() { return id; }

namespace SC = RemoteApi::PIData::Scenario;
using RemoteApiLibrary::answer;
using RemoteApiLibrary::claim;
// Each row pairs a command field that claims it with a getter and the reply field for its value.
// Some pairs are arbitrary: clockGetStep answers with signedYear in the reference year, only to
// send a signed host value through that setter.
constexpr RemoteApiLibrary::CommandRow ROWS[] = {
    {"Year", claim<&SC::Command::has_getreferenceyear>, {}, answer<getYear, &SC::Response::set_referenceyear>},
    {"SignedYear", claim<&SC::Command::has_clockgetstep>, {}, answer<getSignedYear, &SC::Response::set_referenceyear>},
    {"Flag", claim<&SC::Command::has_isscenarioinitialized>, {}, answer<getFlag, &SC::Response::set_isscenarioinitialized>},
    {"Time", claim<&SC::Command::has_gettime>, {}, answer<getTime, &SC::Response::set_time>},
    {"Id", claim<&SC::Command::has_clockgetbegin>, {}, answer<getId, &SC::Response::set_uniqueid>},
};

const RemoteApiLibrary::CommandTable& table()
{
  // Built once, on the first call, and shared by the processors made below and by a body that runs
  // the table directly.
  static const RemoteApiLibrary::CommandTable table(
      "RawGetters",
      [](const RemoteApi::Command& c) -> const google::protobuf::Message* {
        // A null pointer means the command has no scenario part, so the table has nothing to look
        // at.
        return c.pidata().has_scenario() ? &c.pidata().scenario() : nullptr;
      },
      [](RemoteApi::Response& r) -> google::protobuf::Message* { return r.mutable_pidata()->mutable_scenario(); },
      SC::Command::default_instance(), ROWS, RemoteApiLibrary::firstClaimed<ROWS>);
  return table;
}

RemoteApiLibrary::PackageProcessors packages()
{
  RemoteApiLibrary::PackageProcessors packages;
  packages.data = std::make_unique<RemoteApiLibrary::CommandTableProcessor>(table());
  return packages;
}
}  // namespace raw

TEST(MessageProcessorRawReplyTest, AGetterAnswersTheBytesItsReplyMessageSerializesTo)
{
  MessageProcessor processor(raw::packages());
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<void(RemoteApi::PIData::Scenario::Command&)> ask;
  };
  using SC = RemoteApi::PIData::Scenario::Command;
  // set chooses what the getter returns, ask picks the row. Zero and false are included because a
  // field that was set must be written even with its default value.
  const Case cases[] = {
      {"year", [] { raw::year = 2024; }, [](SC& c) { c.set_getreferenceyear(true); }},
      {"year 0 (present all the same)", [] { raw::year = 0; }, [](SC& c) { c.set_getreferenceyear(true); }},
      {"largest year", [] { raw::year = 0xFFFFFFFFu; }, [](SC& c) { c.set_getreferenceyear(true); }},
      {"a negative host value", [] { raw::signedYear = -1; }, [](SC& c) { c.set_clockgetstep(true); }},
      {"true", [] { raw::flag = true; }, [](SC& c) { c.set_isscenarioinitialized(true); }},
      {"false", [] { raw::flag = false; }, [](SC& c) { c.set_isscenarioinitialized(true); }},
      {"time", [] { raw::time = -1234.5; }, [](SC& c) { c.set_gettime(true); }},
      {"NaN", [] { raw::time = std::nan(""); }, [](SC& c) { c.set_gettime(true); }},
      {"id", [] { raw::id = 0xFEDCBA9876543210ull; }, [](SC& c) { c.set_clockgetbegin(true); }},
  };
  for (const Case& c : cases) {
    c.set();
    RemoteApi::Command command;
    c.ask(*command.mutable_pidata()->mutable_scenario());
    RemoteApi::Response message;
    // The message form gives the expected reply, so the test needs no byte strings written by hand
    // and compares two paths of one processor.
    ASSERT_EQ(0, processor.execute(command, message, 0, 0.0)) << c.what;
    ASSERT_TRUE(message.pidata().has_scenario()) << c.what;
    // Prefilled with thirty bytes, so a reply that fails to shorten the buffer leaves nines behind
    // and differs.
    Bytes out{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    processor.execute(encode(command), out, 0, 0.0);
    // Comparing bytes also works for the NaN case, where comparing the values would fail because
    // NaN does not equal itself.
    EXPECT_EQ(message.SerializeAsString(), std::string(out.begin(), out.end())) << c.what;
  }
}

// While a command runs in the byte form, a body runs a getter through the
// message form: the getter's answer goes into the message it was given, and the
// running command's own reply stays its own.
class GetterRunningProcessor : public RemoteApiLibrary::MessageProcessorInterface {
public:
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, RemoteApiLibrary::IdMaps& ids) override
  {
    if (!command.has_pidata() || !command.pidata().has_platform())
      return 1;
    RemoteApi::Command getter;
    getter.mutable_pidata()->mutable_scenario()->set_getreferenceyear(true);
    // Goes straight to the table with the caller's id maps, while the outer command is still being
    // answered. The year must land in inner, not in the reply under way.
    EXPECT_EQ(0, raw::table().execute(getter, inner, ids));
    response.mutable_pidata()->mutable_platform()->set_uniqueid(7);
    return 0;
  }
  RemoteApi::Response inner;
};

TEST(MessageProcessorRawReplyTest, AGetterRunInTheMessageFormMeanwhileAnswersInItsMessage)
{
  auto body = std::make_unique<GetterRunningProcessor>();
  GetterRunningProcessor& running = *body;
  RemoteApiLibrary::PackageProcessors packages;
  packages.data = std::move(body);
  MessageProcessor processor(std::move(packages));
  raw::year = 1999;
  RemoteApi::Command outer;
  outer.mutable_pidata()->mutable_platform()->mutable_create()->mutable_header()->set_name("p");
  Bytes out;
  processor.execute(encode(outer), out, 0, 0.0);
  RemoteApi::Response expected;
  expected.mutable_pidata()->mutable_platform()->set_uniqueid(7);
  // The outer reply holds the platform id and nothing of the scenario, so the inner getter left no
  // trace in it. The next line checks the other half, that 1999 reached the inner message.
  EXPECT_EQ(expected.SerializeAsString(), std::string(out.begin(), out.end()));
  EXPECT_EQ(1999u, running.inner.pidata().scenario().referenceyear());
}

TEST(PIDataProcessorTest, EachTableIsOfferedTheCommandsOfItsOwnPart)
{
  // Each part of `piData` set alone: exactly one table's part is present, and it
  // is that table's own.
  const auto& tables = RemoteApiLibrary::dataStoreTables();
  const google::protobuf::Descriptor* type = RemoteApi::PIData::Command::descriptor();
  unsigned int reached = 0;
  for (int f = 0; f < type->field_count(); ++f) {
    RemoteApi::Command command;
    RemoteApi::PIData::Command* data = command.mutable_pidata();
    // Reflection creates the submessage and so marks it present, which lets the loop cover fields
    // added to the message later without a change here.
    data->GetReflection()->MutableMessage(data, type->field(f));
    const unsigned int parts = RemoteApiLibrary::PIDataProcessor::presentParts(command);
    // Exactly one bit has to be set before the next line counts trailing zeros, which is undefined
    // for 0. The bit's position is the index of the table: 0b100 means table 2.
    ASSERT_EQ(1, __builtin_popcount(parts)) << type->field(f)->name();
    const int bit = __builtin_ctz(parts);
    ASSERT_LT(static_cast<std::size_t>(bit), tables.size());
    for (std::size_t t = 0; t < tables.size(); ++t)
      EXPECT_EQ(static_cast<int>(t) == bit, tables[t]->commandOf(command) != nullptr)
          << type->field(f)->name() << ", table " << tables[t]->processorName();
    reached |= parts;
  }
  // No table is left without a field that leads to it: with three tables, for example, the mask
  // must be 0b111 = 7.
  EXPECT_EQ((1u << tables.size()) - 1, reached);
  EXPECT_EQ(0u, RemoteApiLibrary::PIDataProcessor::presentParts(RemoteApi::Command()));
}

TEST(MessageProcessorInterfaceTest, SetErrorCodeOverwritesBothAndTouchesNothingElse)
{
  RemoteApi::Response response;
  response.mutable_picommon()->set_intvalue(4);
  RemoteApiLibrary::MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_COMMAND_FAILED, "first");
  // An empty text replaces the earlier one and stays present, so "first" can't survive next to a
  // new code.
  RemoteApiLibrary::MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_INVALID_HOST, "");
  EXPECT_EQ(RemoteApi::RETURN_INVALID_HOST, response.response().returncode());
  EXPECT_TRUE(response.response().has_description());
  EXPECT_EQ("", response.response().description());
  EXPECT_EQ(4, response.picommon().intvalue());
}

TEST(MessageProcessorInterfaceTest, StandardPackageProcessorsTestTheirOwnFieldOnly)
{
  // Built without arguments, this one uses the standard packages, unlike the other processors
  // here.
  MessageProcessor processor;
  for (int field = 1; field <= 4; ++field) {
    RemoteApi::Command command;
    RemoteApi::Response response;
    switch (field) {
    case 1: command.mutable_picommon(); break;
    case 2: command.mutable_pidata(); break;
    case 3:
      // Outside the plotting application (here no host at all) the plotting
      // tree answers any plotting command itself.
      command.mutable_pitavlix();
      EXPECT_EQ(0, processor.execute(command, response, 0, 0));
      EXPECT_EQ(RemoteApi::RETURN_INVALID_HOST, response.response().returncode());
      // Continues the for loop, past the check below that expects the command to be declined.
      continue;
    case 4: command.mutable_pikorvid(); break;
    }
    if (field == 4) {
      // The display tree answers any display command outside the display
      // application (here no host at all) itself.
      EXPECT_EQ(0, processor.execute(command, response, 0, 0));
      EXPECT_EQ(RemoteApi::RETURN_INVALID_HOST, response.response().returncode());
      continue;
    }
    // Declining must also leave the response untouched: zero bytes, so that a later processor or
    // the refusal starts from an empty message.
    EXPECT_EQ(1, processor.execute(command, response, 0, 0)) << field;  // nothing to claim in an empty part
    EXPECT_EQ(0u, response.ByteSizeLong());
  }
}

}  // namespace
