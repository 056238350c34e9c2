#ifndef KORV_REMOTEAPILIBRARY_MESSAGEPROCESSORINTERFACE_H
#define KORV_REMOTEAPILIBRARY_MESSAGEPROCESSORINTERFACE_H

// The node interface of the remote-control processor tree: every package
// processor, sub-processor and command class answers execute with 0 when it took
// the command (also when it answered with an error) and 1 when the command is
// not its business (the response is then untouched).

#include <memory>
#include <string>
#include <vector>

namespace RemoteApi {
class Command;
class Response;
enum ReturnCode : int;
}  // namespace RemoteApi

namespace RemoteApiLibrary {

class IdMaps;

class MessageProcessorInterface {
public:
  virtual ~MessageProcessorInterface() = default;
  virtual int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) = 0;

  // Creates the reply's `response` part when absent and sets its return code and
  // description (always marked present, also when empty), replacing earlier
  // ones; nothing else of the reply changes.
  static void setErrorCode(RemoteApi::Response& response, RemoteApi::ReturnCode code, const std::string& text);
};

// A node with an ordered list of owned children, filled by the subclass's
// constructor: execute offers the command to each child in order and answers 0
// at the first child that took it, 1 when none did (or there is none).
class CompositeProcessor : public MessageProcessorInterface {
public:
  CompositeProcessor();
  ~CompositeProcessor() override;
  CompositeProcessor(const CompositeProcessor&) = delete;
  CompositeProcessor& operator=(const CompositeProcessor&) = delete;

  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps) override;

protected:
  // For constructors only: appends a child, owned from then on.
  void addChild_(std::unique_ptr<MessageProcessorInterface> child);

private:
  std::vector<std::unique_ptr<MessageProcessorInterface>> children_;
};

}  // namespace RemoteApiLibrary

#endif
