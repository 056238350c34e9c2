/*
 * Writes error replies and offers a command to child processors, in the order they were added,
 * until one answers 0.
 */
#include "RemoteApiLibrary/MessageProcessorInterface.h"

#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

void MessageProcessorInterface::setErrorCode(RemoteApi::Response& response, RemoteApi::ReturnCode code,
                                             const std::string& text)
{
  // Anything else already in the reply stays beside the code and text.
  RemoteApi::ReturnCodeOnlyResponse* result = response.mutable_response();
  result->set_returncode(code);
  result->set_description(text);
}

CompositeProcessor::CompositeProcessor() = default;
CompositeProcessor::~CompositeProcessor()
{
  // A vector's own destruction order is unspecified, hence the explicit resets.
  for (auto& child : children_)  // in list order
    child.reset();
}

int CompositeProcessor::execute(const RemoteApi::Command& command, RemoteApi::Response& response, IdMaps& idMaps)
{
  for (const auto& child : children_)
    if (child->execute(command, response, idMaps) == 0)
      return 0;
  // Also the answer when there are no children.
  return 1;
}

void CompositeProcessor::addChild_(std::unique_ptr<MessageProcessorInterface> child)
{
  // Null is dropped here because execute calls its children unchecked.
  if (child)
    children_.push_back(std::move(child));
}

}  // namespace RemoteApiLibrary
