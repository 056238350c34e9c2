#ifndef KORV_REMOTEAPILIBRARY_TESTS_DISPATCHTESTSUPPORT_H
#define KORV_REMOTEAPILIBRARY_TESTS_DISPATCHTESTSUPPORT_H

// Helpers shared by the dispatch tests: a package processor that takes one field
// of the command, an observer that records what it is told, and encoding.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/MessageProcessorInterface.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiTest {

// Takes every command with a `piData` part. With a reply, answers with it (a
// created platform's id 7, or refuses with 200); without, leaves the response
// empty.
class TestDataProcessor : public RemoteApiLibrary::MessageProcessorInterface {
public:
  enum Answer { EMPTY, PLATFORM_ID, REFUSE };
  explicit TestDataProcessor(Answer answer = EMPTY) : answer_(answer) {}
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, RemoteApiLibrary::IdMaps&) override
  {
    if (!command.has_pidata())
      return 1;
    if (answer_ == PLATFORM_ID)
      response.mutable_pidata()->mutable_platform()->set_uniqueid(7);
    else if (answer_ == REFUSE)
      setErrorCode(response, RemoteApi::RETURN_INVALID_ARGUMENTS, "Refused by the test.");
    return 0;
  }

private:
  Answer answer_;
};

inline RemoteApiLibrary::PackageProcessors testPackages(TestDataProcessor::Answer answer = TestDataProcessor::EMPTY)
{
  RemoteApiLibrary::PackageProcessors packages;
  packages.data = std::make_unique<TestDataProcessor>(answer);
  return packages;
}

struct ObservedCommand {
  std::string command;  // encoded
  unsigned int clientId;
  double time;
};

class RecordingObserver : public RemoteApiLibrary::AbstractCommandObserver {
public:
  void logMessage(const RemoteApi::Command& command, unsigned int clientId, double time) override
  {
    commands.push_back({command.SerializePartialAsString(), clientId, time});
  }
  int logToFile(const std::string& fileName) override
  {
    logFiles.push_back(fileName);
    return logToFileResult;
  }
  void stopLogging() override { ++stops; }

  std::vector<ObservedCommand> commands;
  std::vector<std::string> logFiles;
  int stops = 0;
  int logToFileResult = 0;
};

inline std::vector<unsigned char> encode(const google::protobuf::Message& message)
{
  const std::string bytes = message.SerializePartialAsString();
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

inline RemoteApi::Response decodeResponse(const std::vector<unsigned char>& bytes)
{
  RemoteApi::Response response;
  EXPECT_TRUE(response.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
  return response;
}

}  // namespace RemoteApiTest

#endif
