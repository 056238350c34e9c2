#ifndef KORV_REMOTEAPILIBRARY_DISPLAY_DISPLAYCOMMANDSUPPORT_H
#define KORV_REMOTEAPILIBRARY_DISPLAY_DISPLAYCOMMANDSUPPORT_H

// What the display command tables share (included by their sources only): the
// paths of the display package and its sub-packages in a command and a reply,
// and the conversion of key/value lists into the host's option maps.

#include <map>
#include <string>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

// The display package `piKorvid` of a command (null when absent).
inline const google::protobuf::Message* korvidCommand(const RemoteApi::Command& command)
{
  return command.has_pikorvid() ? &command.pikorvid() : nullptr;
}

// Its reply part, created on demand.
inline google::protobuf::Message* korvidReply(RemoteApi::Response& response) { return response.mutable_pikorvid(); }

// The sub-package `piKorvid.<name>` of a command (null when absent), with its
// has-bit and accessor: korvidPart<&RemoteApi::PIKorvid::Command::has_file,
// &RemoteApi::PIKorvid::Command::file>.
template <auto Has, auto Get>
const google::protobuf::Message* korvidPart(const RemoteApi::Command& command)
{
  if (!command.has_pikorvid())
    return nullptr;
  const RemoteApi::PIKorvid::Command& display = command.pikorvid();
  return (display.*Has)() ? &(display.*Get)() : nullptr;
}

// The sub-package `piKorvid.<name>` of a reply, created with its package.
template <auto Mutable>
google::protobuf::Message* korvidPartReply(RemoteApi::Response& response)
{
  return (response.mutable_pikorvid()->*Mutable)();
}

// A list of key/value pairs (or tag/value options) as the host's option map, in
// list order: a key given twice keeps its last value.
template <class List, class Key, class Value>
std::map<std::string, std::string> optionMap(const List& list, Key key, Value value)
{
  std::map<std::string, std::string> options;
  for (const auto& entry : list)
    options[(entry.*key)()] = (entry.*value)();
  return options;
}

// The reply text of a command that lost no context of its own.
inline constexpr char TEXT_CHECK_CONSOLE_PERIOD[] = "Command failed, check console for error messages.";
inline constexpr char TEXT_CHECK_CONSOLE[] = "Command failed, check console for error messages";

}  // namespace RemoteApiLibrary

#endif
