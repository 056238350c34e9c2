#ifndef KORV_REMOTEAPILIBRARY_DATA_TESTS_COMMANDTESTSUPPORT_H
#define KORV_REMOTEAPILIBRARY_DATA_TESTS_COMMANDTESTSUPPORT_H

// Command tables run end to end: commands in protobuf text format go through a
// message processor (one per client, each with its own id maps) into the
// framework wrappers and the stand-in host; each row names the host requests it
// expects, in order, and the reply in text format.
//
// A row whose command holds every required field travels as bytes (the server's
// own road: checking parse, routing, default reply, serialization); one that
// lacks a required field is a message built in the process and goes through the
// parsed-command road, with the server's default reply added the same way.
//
// Requests are written "<service>" for an entity record, "<service> <kind>" when
// the record names an object kind ("248 platform"), "<service>.<sub-operation>"
// for a catch-all record ("246.16"); the binding's own queries, and the
// application-id question that the display tree asks, are left out.

#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/MessageProcessorInterface.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/binding/PIBase.h"
#include "framework/binding/PIRecords.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/data/PIDataRecords.h"
#include "framework/data/PIDataServices.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace commandTest {

struct Row {
  std::string command;                // RemoteApi.Command, text format
  std::vector<std::string> requests;  // the host requests, in order
  std::string reply;                  // RemoteApi.Response, text format
  korvStandin::Application app = korvStandin::Application::Korvid;
};

inline RemoteApi::Command commandOf(const std::string& text)
{
  google::protobuf::TextFormat::Parser parser;
  parser.AllowPartialMessage(true);
  RemoteApi::Command command;
  EXPECT_TRUE(parser.ParseFromString(text, &command)) << text;
  return command;
}

inline RemoteApi::Response responseOf(const std::string& text)
{
  RemoteApi::Response response;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &response)) << text;
  return response;
}

inline std::string textOf(const google::protobuf::Message& message)
{
  std::string text;
  google::protobuf::TextFormat::Printer printer;
  printer.SetSingleLineMode(true);
  printer.PrintToString(message, &text);
  return text;
}

inline std::string objectName(int type)
{
  switch (type) {
  case PIData::PI_OBJECT_PLATFORM: return "platform";
  case PIData::PI_OBJECT_BEAM: return "beam";
  case PIData::PI_OBJECT_GATE: return "gate";
  case PIData::PI_OBJECT_ALL: return "all";
  case PIData::PI_OBJECT_GENERICDATA: return "generic";
  case PIData::PI_OBJECT_LASER: return "laser";
  case PIData::PI_OBJECT_LOB: return "lob";
  case PIData::PI_OBJECT_PROJECTOR: return "projector";
  case PIData::PI_OBJECT_CUSTOMRENDERING: return "customRendering";
  default: return std::to_string(type);
  }
}

class CommandTest : public korvStandin::HostFixture {
protected:
  // The message processor of client n (made on first use).
  RemoteApiLibrary::MessageProcessor& client(int n = 0)
  {
    auto& slot = clients_[n];
    if (!slot)
      slot = std::make_unique<RemoteApiLibrary::MessageProcessor>();
    return *slot;
  }

  // Runs one command of client n and answers the reply.
  RemoteApi::Response send(const RemoteApi::Command& command, int n = 0)
  {
    RemoteApi::Response response;
    if (command.IsInitialized()) {
      const std::string bytes = command.SerializeAsString();
      std::vector<unsigned char> in(bytes.begin(), bytes.end()), out;
      client(n).execute(in, out, 1, 0.0);
      EXPECT_TRUE(response.ParseFromArray(out.data(), static_cast<int>(out.size())));
    } else if (client(n).execute(command, response, 1, 0.0) != 0) {
      RemoteApiLibrary::MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_INVALID_MESSAGE,
                                                                RemoteApiLibrary::MESSAGE_NOT_IMPLEMENTED);
    } else if (response.ByteSizeLong() == 0) {
      response.mutable_response()->set_returncode(RemoteApi::RETURN_OK);
    }
    return response;
  }
  RemoteApi::Response send(const std::string& text, int n = 0) { return send(commandOf(text), n); }

  // The host requests since the journal was last cleared.
  std::vector<std::string> requests() const
  {
    std::vector<std::string> out;
    for (const korvStandin::JournalEntry& entry : const_cast<CommandTest*>(this)->journal().entries()) {
      if (entry.serviceId == PI_SERVICE_OVERRIDE_THIS || entry.serviceId == PICommon::SERVICE_APPLICATION_ID)
        continue;
      std::string text = std::to_string(entry.serviceId);
      const korvStandin::RecordSnapshot& sent = entry.sent;
      if (sent.kind == korvStandin::RecordKind::CatchAll && !sent.ints.empty())
        text += "." + std::to_string(sent.ints[0]);
      else if (sent.kind == korvStandin::RecordKind::DataStruct && sent.objectType != 0)
        text += " " + objectName(sent.objectType);
      out.push_back(text);
    }
    return out;
  }

  // Each row in order, by client n: the journal cleared, the command sent, the
  // requests and the reply compared.
  void runRows(const std::vector<Row>& rows, int n = 0)
  {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.command);
      host().setApplication(row.app);
      journal().clear();
      const RemoteApi::Response reply = send(row.command, n);
      EXPECT_EQ(row.requests, requests());
      const RemoteApi::Response expected = responseOf(row.reply);
      EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(expected, reply))
          << "expected: " << textOf(expected) << "\n  actual: " << textOf(reply);
    }
  }

  const korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  korvStandin::Scenario& mutableScenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  const korvStandin::Entity& entity(unsigned long hostId)
  {
    const korvStandin::Entity* e = scenario().entity(hostId);
    if (e == nullptr)
      throw std::runtime_error("no entity " + std::to_string(hostId));
    return *e;
  }
  // The host id of the entity of that name (the first created); 0 when none.
  unsigned long hostNamed(const std::string& name) { return scenario().findByName(std::nullopt, name); }

  // Makes the wrapper's requests with this service id (and sub-operation, -1
  // every one) answer nothing, as with no host.
  void answerNothing(int serviceId, int subOperation = -1) { host().setTestAnswer(serviceId, subOperation, nullptr); }
  // Makes them answer a non-null result (the failure of the calls that report
  // one so) and change nothing.
  void answerFailure(int serviceId, int subOperation = -1)
  {
    static int token = 0;
    host().setTestAnswer(serviceId, subOperation, [](korvStandin::ServiceRequest&) -> void* { return &token; });
  }
  // Makes them write `value` into ints[slot] of their catch-all record.
  void answerInt(int serviceId, int subOperation, std::size_t slot, int value)
  {
    host().setTestAnswer(serviceId, subOperation, [slot, value](korvStandin::ServiceRequest& request) -> void* {
      auto& ints = request.as<PI_DATA_CATCHALL>().ints;
      if (ints.size() > slot)
        ints[slot] = value;
      return nullptr;
    });
  }

private:
  std::map<int, std::unique_ptr<RemoteApiLibrary::MessageProcessor>> clients_;
};

}  // namespace commandTest

#endif
