// The command log: time-stamped file names that never truncate a file, the file
// format checked with dd and protoc, a client's log in the log directory, and the
// replay of command logs and legacy command files.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/RemoteApiLibrary.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "RemoteApiLibrary/tests/DispatchTestSupport.h"
#include "core/SystemTimeSource.h"
#include "plugins/ravelin/LogFilePlayer.h"
#include "plugins/ravelin/MessageLogger.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/testing/HostFixture.h"
#include "standin/notify/korvNotify.h"

namespace {

using RemoteApiPlugin::MessageLogger;
using Bytes = std::vector<unsigned char>;

constexpr double FRIDAY_13TH = 1584109501.0;  // 2020-03-13 14:25:01 UTC

// A file that can't be opened reads as an empty string, so the comparison in the calling test
// fails instead of the helper.
std::string readAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Collects only what the command writes to its standard output. The exit status is dropped and a
// pipe that can't be opened gives an empty string, so callers have to compare the text itself to
// notice a failure.
std::string run(const std::string& command)
{
  std::string output;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
      output.append(buffer, read);
    ::pclose(pipe);
  }
  return output;
}

// Builds the four length bytes, most significant first: 10 becomes 00 00 00 0A. The braces make a
// string of exactly four characters, so zero bytes stay in it.
std::string bigEndian(std::uint32_t value)
{
  return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                     static_cast<char>(value)};
}

// A temporary folder, the current directory while the test runs, and a clock
// stopped at 2020-03-13 14:25:01 UTC.
class CommandLogTest : public korvStandin::HostFixture {
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/ravelin_log_XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    dir_ = pattern;
    // Taken before the chdir below, since TearDown needs it to find the way back.
    char cwd[4096];
    ASSERT_NE(nullptr, ::getcwd(cwd, sizeof cwd));
    previousDir_ = cwd;
    ASSERT_EQ(0, ::chdir(dir_.c_str()));
  }
  void TearDown() override
  {
    // Leaves the temporary folder before it is deleted, so that later tests don't start in a
    // directory that no longer exists.
    ASSERT_EQ(0, ::chdir(previousDir_.c_str()));
    run("rm -rf '" + dir_ + "'");
    HostFixture::TearDown();
  }
  const std::vector<korvStandin::UserFeedback::Toast>& toasts()
  {
    return host().family<korvStandin::CommonViewFamily>()->feedback().toasts();
  }

  korvNotify::CaptureSink sink_;
  // The clock below reads this member through the captured pointer, so it is declared first: it is
  // set before the clock is built and outlives it.
  double now_ = FRIDAY_13TH;
  korvCore::ScopedSystemTimeSource clock_{[this] { return korvCore::SystemClockReading::fromSeconds(now_); }};
  std::string dir_;
  std::string previousDir_;
};

TEST_F(CommandLogTest, AStartWritesTheHeaderIntoAStampedFile)
{
  MessageLogger logger;
  ASSERT_EQ(0, logger.setEnabled(true));
  EXPECT_EQ("messages_20200313-142501.log", logger.currentFile());
  EXPECT_EQ(0, logger.setEnabled(true));  // already on: the same file
  EXPECT_EQ("messages_20200313-142501.log", logger.currentFile());
  ASSERT_EQ(0, logger.setEnabled(false));
  // Exactly five bytes: the header once and no record, so the second setEnabled(true) above wrote
  // no further header.
  EXPECT_EQ(std::string("\x3F\x1A\x5B\x0C\x01", 5), readAll("messages_20200313-142501.log"));
  // The stamp is the one `date` gives for that moment.
  EXPECT_EQ("20200313-142501\n", run("date -u -d @1584109501 +%Y%m%d-%H%M%S"));
}

TEST_F(CommandLogTest, NoStartTruncatesAFile)
{
  MessageLogger logger;
  ASSERT_EQ(0, logger.setEnabled(true));
  logger.newMessage({1, 2, 3}, {});
  ASSERT_EQ(0, logger.setEnabled(false));
  // The clock stands still, so the stamp is the same again and only a counter can keep the names
  // apart: _2 here, _3 on the next start.
  ASSERT_EQ(0, logger.setEnabled(true));  // the same second
  EXPECT_EQ("messages_20200313-142501_2.log", logger.currentFile());
  ASSERT_EQ(0, logger.setEnabled(false));
  ASSERT_EQ(0, logger.setEnabled(true));
  EXPECT_EQ("messages_20200313-142501_3.log", logger.currentFile());
  logger.setEnabled(false);
  // Five header bytes, the length 00 00 00 03, then the three message bytes: 12 in all. The size
  // is passed because the literal contains zero bytes, at which a plain C string would end. The
  // record is still there after two more starts under the same name.
  EXPECT_EQ(std::string("\x3F\x1A\x5B\x0C\x01\x00\x00\x00\x03\x01\x02\x03", 12),
            readAll("messages_20200313-142501.log"));
}

TEST_F(CommandLogTest, TheStampGoesBeforeTheLastDotOfTheFileName)
{
  struct Case {
    const char* name;
    const char* stamped;
  };
  // In "logs.d/session" the last dot belongs to the folder, so the stamp goes to the end of the
  // path and the folder name stays whole.
  const Case cases[] = {{"messages.log", "messages_20200313-142501.log"},
                        {"logs.d/session", "logs.d/session_20200313-142501"},
                        {"logs.d/run.raf", "logs.d/run_20200313-142501.raf"},
                        {"plain", "plain_20200313-142501"}};
  for (const Case& c : cases)
    EXPECT_EQ(c.stamped, RemoteApiPlugin::stampedLogName(c.name, FRIDAY_13TH)) << c.name;
  EXPECT_EQ("a_20200313-142501_2.b", RemoteApiPlugin::stampedLogName("a.b", FRIDAY_13TH, 2));

  // The folder is made first because a start in a missing folder fails, as
  // StartFailuresLeaveLoggingOff shows.
  ASSERT_EQ(0, ::mkdir("logs.d", 0700));
  MessageLogger logger;
  ASSERT_EQ(0, logger.logToPath("logs.d/session"));
  EXPECT_EQ("logs.d/session_20200313-142501", logger.currentFile());
}

TEST_F(CommandLogTest, StartFailuresLeaveLoggingOff)
{
  MessageLogger logger;
  auto observer = std::make_shared<int>(0);
  logger.setFilename("");
  EXPECT_EQ(1, logger.setEnabled(true));
  logger.setFilename("no/such/folder/x.log");
  EXPECT_EQ(1, logger.setEnabled(true));
  EXPECT_FALSE(logger.isEnabled());
  // One message for each failed start, in the order of the attempts.
  ASSERT_EQ(2u, sink_.messages().size());
  EXPECT_EQ("Remote API Server: Could not log without a filename", sink_.messages()[0].text);
  EXPECT_EQ("Remote API Server: Could not open log file no/such/folder/x.log", sink_.messages()[1].text);
}

TEST_F(CommandLogTest, AClientsLogLandsInTheLogDirectoryAndItsRecordsDecode)
{
  ASSERT_EQ(0, ::mkdir("logdir", 0700));
  auto logger = std::make_shared<MessageLogger>();
  logger->setLogDirectory("logdir");
  // The CommandInfoLogger gets the address of this vector, so the vector is declared before the
  // processor and outlives it.
  std::vector<std::shared_ptr<RemoteApiLibrary::Server::MessageObserver>> observers{logger};
  RemoteApiLibrary::MessageProcessor processor(RemoteApiTest::testPackages());
  processor.setObserver(std::make_shared<RemoteApiLibrary::Server::CommandInfoLogger>(&observers));

  RemoteApi::Command start;
  start.mutable_configuration()->set_logtofile("run.raf");
  Bytes reply;
  // The client id 4 and the time passed here are what the decoded record has to show further down.
  processor.execute(RemoteApiTest::encode(start), reply, 4, FRIDAY_13TH);
  EXPECT_EQ(RemoteApi::RETURN_OK, RemoteApiTest::decodeResponse(reply).response().returncode());
  EXPECT_EQ("logdir/run_20200313-142501.raf", logger->currentFile());
  RemoteApi::Command platform;
  platform.mutable_pidata()->mutable_platform()->set_getheader(7);
  processor.execute(RemoteApiTest::encode(platform), reply, 4, FRIDAY_13TH + 0.5);
  RemoteApi::Command stop;
  stop.mutable_configuration()->set_stoplogging(true);
  processor.execute(RemoteApiTest::encode(stop), reply, 4, FRIDAY_13TH + 1);
  EXPECT_FALSE(logger->isEnabled());

  // The file: header, then the records of the start command itself (logged after
  // it ran), the platform command and the stop command.
  const std::string file = readAll("logdir/run_20200313-142501.raf");
  // Five header bytes and four length bytes come before the first payload, so offset 9 must exist
  // before the length is read.
  ASSERT_GT(file.size(), 9u);
  // The first record's length, from offsets 5 to 8. Without the casts to unsigned char, a byte of
  // 0x80 or more would be sign-extended and spoil the sum.
  const std::uint32_t first = (static_cast<unsigned char>(file[5]) << 24) | (static_cast<unsigned char>(file[6]) << 16) |
                              (static_cast<unsigned char>(file[7]) << 8) | static_cast<unsigned char>(file[8]);
  // Both variables must be set by whatever runs the test: the path of protoc and the root of the
  // source tree with the schema.
  const char* protoc = std::getenv("KORV_PROTOC");
  const char* source = std::getenv("KORV_SOURCE_DIR");
  ASSERT_NE(nullptr, protoc);
  ASSERT_NE(nullptr, source);
  const std::string decoded =
      run("dd if=logdir/run_20200313-142501.raf bs=1 skip=9 count=" + std::to_string(first) + " status=none | '" +
          protoc + "' -I '" + source + "/RemoteApiLibrary/schema' --decode=RemoteApi.CommandLog RemoteApi.proto");
  EXPECT_EQ("command {\n  configuration {\n    logToFile: \"run.raf\"\n  }\n}\nclientId: 4\ntime: 1584109501\n", decoded);
  // The second length field fills offsets 9 + first to 12 + first, so its payload starts at 13 +
  // first. Only the lowest length byte is used as the count, which is enough while this record
  // stays under 256 bytes.
  const std::string second =
      run("dd if=logdir/run_20200313-142501.raf bs=1 skip=" + std::to_string(13 + first) + " count=" +
          std::to_string(static_cast<unsigned char>(file[12 + first])) + " status=none | '" + protoc + "' -I '" +
          source + "/RemoteApiLibrary/schema' --decode=RemoteApi.CommandLog RemoteApi.proto");
  EXPECT_EQ("command {\n  piData {\n    platform {\n      getHeader: 7\n    }\n  }\n}\nclientId: 4\ntime: 1584109501.5\n",
            second);
}

// Replays through a processor whose observer records what ran.
class ReplayTest : public CommandLogTest {
protected:
  // Each call gets a new observer and processor, so observer_ holds only the commands of the
  // latest replay. Notifications and toasts, however, add up over the whole test. The result is
  // the player's count of commands.
  int replay(RemoteApiPlugin::FilePlayer& player, const std::string& bytes)
  {
    std::istringstream stream(bytes);
    observer_ = std::make_shared<RemoteApiTest::RecordingObserver>();
    RemoteApiLibrary::MessageProcessor processor(RemoteApiTest::testPackages());
    processor.setObserver(observer_);
    return player.readData(stream, processor);
  }
  // Length and payload, the framing shared by command logs and legacy files. Only the command log
  // has the header in front.
  static std::string record(const google::protobuf::Message& message)
  {
    const std::string bytes = message.SerializeAsString();
    return bigEndian(static_cast<std::uint32_t>(bytes.size())) + bytes;
  }
  static RemoteApi::CommandLog logged(std::uint64_t id)
  {
    RemoteApi::CommandLog log;
    log.mutable_command()->mutable_pidata()->mutable_platform()->set_getheader(id);
    // Client id and time differ on purpose from the 0 and -1 expected after a replay, so a player
    // that passed on the recorded values would fail the test.
    log.set_clientid(9);
    log.set_time(123.0);
    return log;
  }
  static std::string header() { return std::string("\x3F\x1A\x5B\x0C\x01", 5); }

  std::shared_ptr<RemoteApiTest::RecordingObserver> observer_;
  RemoteApiPlugin::LogInfoFilePlayer logPlayer_;
  RemoteApiPlugin::LegacyFilePlayer legacyPlayer_;
};

TEST_F(ReplayTest, CommandsRunWithClientIdZeroAndTimeMinusOne)
{
  EXPECT_EQ(2, replay(logPlayer_, header() + record(logged(1)) + record(logged(2))));
  ASSERT_EQ(2u, observer_->commands.size());
  for (const auto& command : observer_->commands) {
    EXPECT_EQ(0u, command.clientId);
    EXPECT_EQ(-1.0, command.time);
  }
  EXPECT_EQ(0, replay(logPlayer_, header()));
}

TEST_F(ReplayTest, ADamagedRecordStopsTheReplay)
{
  // The length is right but the payload isn't a valid message: each 0xFF announces another byte of
  // a number that never ends.
  const std::string damaged = bigEndian(3) + std::string("\xFF\xFF\xFF", 3);
  // Two, not three: the intact record behind the damaged one is not run.
  EXPECT_EQ(2, replay(logPlayer_, header() + record(logged(1)) + record(logged(2)) + damaged + record(logged(4))));
  EXPECT_EQ("Remote API Server: Could not parse message correctly.", sink_.messages().back().text);
  RemoteApi::CommandLog noCommand;
  // This record parses, but its command field is unset, so it is reported with a different text
  // and not counted.
  noCommand.set_clientid(1);
  EXPECT_EQ(0, replay(logPlayer_, header() + record(noCommand)));
  EXPECT_EQ("Remote API Server: Parsed message does not contain a command.", sink_.messages().back().text);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ReplayTest, ACutLegacyRecordReportsBothCountsAndAToast)
{
  RemoteApi::Command command;
  // Touching the submessage marks it as present, so the command encodes to a few bytes even though
  // it holds no values.
  command.mutable_pidata();
  // Announces ten bytes and supplies three, the two numbers expected in the message.
  const std::string cut = bigEndian(10) + "abc";
  EXPECT_EQ(2, replay(legacyPlayer_, record(command) + record(command) + cut));
  const std::string text = "Remote API Server: Did not read message correctly, should have read 10 actually read 3";
  EXPECT_EQ(text, sink_.messages().back().text);
  EXPECT_EQ(korvNotify::NOTIFY_ERROR, sink_.messages().back().severity);
  ASSERT_EQ(1u, toasts().size());
  EXPECT_EQ(text, toasts()[0].text);
  EXPECT_EQ(1, toasts()[0].duration);
}

TEST_F(ReplayTest, LegacyEdgeCases)
{
  EXPECT_EQ(1, replay(legacyPlayer_, bigEndian(0)));  // an empty message, counted
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(0, replay(legacyPlayer_, ""));
  EXPECT_EQ(0, replay(legacyPlayer_, std::string("\x00\x00", 2)));  // a trailing part of a length
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ReplayTest, AnImpossibleLengthStopsAtOnce)
{
  RemoteApi::Command command;
  command.mutable_pidata();
  // 0xFFFFFFF0 is 4294967280. 64 bytes follow, yet the message reports 0 read: the length is
  // refused before any payload is taken. The valid record before it still counts.
  EXPECT_EQ(1, replay(legacyPlayer_, record(command) + bigEndian(0xFFFFFFF0) + std::string(64, 'x')));
  EXPECT_EQ("Remote API Server: Did not read message correctly, should have read 4294967280 actually read 0",
            sink_.messages().back().text);
  // Above the largest command, even with enough bytes behind it.
  const std::uint32_t above = RemoteApiPlugin::MAX_RECORD_BYTES + 1;
  EXPECT_EQ(0, replay(legacyPlayer_, bigEndian(above) + std::string(above, '\0')));
  // One toast from each of the two replays in this test.
  EXPECT_EQ(2u, toasts().size());
}

}  // namespace
